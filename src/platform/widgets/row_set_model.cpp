/*
 * Serves a row set to Qt views: a cell's text is read from the rows, formatted when its column's
 * description has a format, then handed to the look hook, which may replace it. Colours come from
 * the same hook, alignment and captions from the descriptions. Rows and descriptions meet by
 * column name, not by position, so either can be replaced without the other.
 */
#include "platform/widgets/row_set_model.h"

#include <QBrush>

#include "platform/widgets/text_format.h"

namespace widgets {

void row_set_model::set_rows(db::row_set rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// The rows have already changed when this runs, so the bracket is empty: it only makes views drop
// their indexes and read everything again.
void row_set_model::reset() {
    beginResetModel();
    endResetModel();
}

void row_set_model::set_columns(std::vector<grid_column> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

const grid_column* row_set_model::column(const QString& name) const {
    // Names match without regard to case and the first match wins. The pointer aims into columns_,
    // so it must not be kept past the next set_columns.
    for (const grid_column& c : columns_)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QString row_set_model::raw_text(int position, const QString& column) const {
    const int c = rows_.column_index(column);
    return c < 0 ? QString() : rows_.text_at(position, c);
}

QString row_set_model::shown_text(int position, int rs_column) const {
    const QString name = rows_.columns().value(rs_column);
    const grid_column* desc = column(name);
    const QString raw = rows_.text_at(position, rs_column);
    cell_look l;
    l.text = desc && !desc->format.isEmpty() ? format_number(raw, desc->format) : raw;
    if (hook_) {
        // The hook runs after formatting, so its text wins. If it throws, whatever it had set by
        // then is still shown.
        try {
            hook_(position, name, l);
        } catch (...) {
        }
    }
    return l.text;
}

QVariant row_set_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.record_count()) return {};
    const QString name = rows_.columns().value(index.column());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return shown_text(index.row(), index.column());
        case Qt::TextAlignmentRole: {
            const grid_column* d = column(name);
            return QVariant::fromValue(to_qt(d ? d->alignment : cell_alignment::leading));
        }
        case Qt::ForegroundRole:
        case Qt::BackgroundRole: {
            if (!hook_) return {};
            cell_look l;
            try {
                hook_(index.row(), name, l);
            } catch (...) {
            }
            const QColor c = role == Qt::ForegroundRole ? l.fore : l.back;
            return c.isValid() ? QVariant(QBrush(c)) : QVariant();
        }
        default:
            return {};
    }
}

QVariant row_set_model::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const QString name = rows_.columns().value(section);
    const grid_column* d = column(name);
    // A described column shows its caption, an empty one too: the field's name is no caption.
    return d ? d->caption : name;
}

}  // namespace widgets
