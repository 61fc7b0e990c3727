#include "platform/widgets/grid_drop_down.h"

namespace widgets {

grid_drop_down::grid_drop_down(QObject* parent) : QObject(parent), model_(new row_set_model(this)) {}

bool grid_drop_down::validate(const QString& text) {
    reopen_text_.reset();
    accepted_text_.reset();
    if (!validate_) return true;
    try {
        // A typed text is checked against the rows the list would drop down with: a list whose
        // rows are read when it opens reads them now, so that an entry typed without opening the
        // list is found as one picked from it.
        if (!text.trimmed().isEmpty()) emit opened();
        return validate_(text);
    } catch (...) {
        return true;  // a failing check must not lock the cell
    }
}

QVariant grid_drop_down::value(const QString& column) const {
    const int c = model_->rows().column_index(column);
    if (position_ < 0 || c < 0) return {};
    return model_->rows().value_at(position_, c);
}

bool grid_drop_down::find_equal(const QString& column, const QString& text) {
    const db::row_set& rs = model_->rows();
    const int c = rs.column_index(column);
    const QString t = text.trimmed();
    if (c >= 0)
        for (int r = 0; r < rs.record_count(); ++r)
            if (rs.text_at(r, c).trimmed() == t) {
                position_ = r;
                return true;
            }
    position_ = rs.record_count() > 0 ? 0 : -1;
    return false;
}

}  // namespace widgets
