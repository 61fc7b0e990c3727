/*
 * Supplies small building blocks for the sales screens: combo and letter-grid fillers, a look-up
 * catalogue entry, and two tools that copy values down a grid. Several functions just pass on to
 * the library or report modules under a name of this namespace. The copy tools share one pattern:
 * settle the source row, ask the user, write with redrawing off, then move to the first row. No
 * state is kept here apart from the catalogue entry, which is added to the shared catalogue at its
 * first use.
 */
#include "salesmgmt/screen_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "documents/document_screen.h"
#include "library/input_checks.h"
#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/lookup_stamp_queries.h"
#include "library/record_screen.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/report_lists.h"
#include "salesmgmt/announcement_store.h"

namespace salesmgmt {

using documents::document_column;

void use_saved_layout(const session_state& s, widgets::data_grid* grid, const QString& file) {
    use_saved_grid_layout(s.layout_report_folder, grid, file);
}

QComboBox* coded_box(QWidget* parent, const char* name, db::connection& c, int kind, int company, bool empty_entry) {
    auto* b = new QComboBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setEditable(true);
    for (const masterdata::coded_list_entry& e : masterdata::file_list_group(c, kind, company))
        b->addItem(e.explain.trimmed());
    // An empty list gets no empty entry, so a count of zero still tells that the coded list has no
    // entries.
    if (empty_entry && b->count() > 0) b->addItem(QString());
    // Qt makes the first item added to an empty combo current, so the selection and the edit text
    // are cleared after filling; otherwise the box would open on the first entry.
    b->setCurrentIndex(-1);
    b->setEditText(QString());
    return b;
}

bool number_key(QChar ch) {
    return ch.isDigit() || ch == u',' || ch == u'.';
}

QString open_person_record(QWidget* owner, const session_state& s, int kind, const QString& code) {
    // A blank code becomes an invalid QVariant instead of an empty string, which is how the person
    // screen is told that no code was given.
    return open_person_screen(owner, s, kind == 1, code.trimmed().isEmpty() ? QVariant() : QVariant(code.trimmed()));
}

QString sellable_items_kind() {
    static const QString kind = QStringLiteral("sale_price_part_list");
    // The catalogue is shared by the whole program, so the entry is added just when it is not
    // there yet; later calls return the name alone. The row source takes connection and company as
    // arguments, so one entry serves every company.
    if (!lookup_catalogue::shared().find(kind))
        lookup_catalogue::shared().add({kind,
                                        QStringLiteral("stock_part"),
                                        QStringLiteral("stock_part"),
                                        [](db::connection& c, int company) {
                                            return announcement_store(c, company, announcement_kind::price)
                                                .sellable_items();
                                        },
                                        {{QStringLiteral("number"), QStringLiteral("كد كالا"), 100},
                                         {QStringLiteral("name"), QStringLiteral("نام كالا"), 220},
                                         {QStringLiteral("tabag"), QStringLiteral("طبقه كالا"), 80},
                                         {QStringLiteral("band"), QStringLiteral("گروه كالا"), 80},
                                         {QStringLiteral("unit"), QStringLiteral("واحد"), 60}},
                                        QStringLiteral("number"),
                                        QStringLiteral("number")});
    return kind;
}

void copy_row_to_all(QWidget* screen, widgets::data_grid* grid, const QStringList& columns, const QString& focus) {
    if (grid->row_count() == 0) return;
    if (!active_prompts().yes_no(screen, QStringLiteral(" آيا شما مطمئن هستيد اطلاعات قبلي پاك ميگردد ..... ادامه ")))
        return;
    // Without a current row the grid reports a negative number, and the first row then serves as
    // the source. The row count was tested above, so row 0 exists.
    const int current = std::max(0, grid->current_row());
    QStringList values;
    for (const QString& c : columns) values << grid->text(current, c);
    grid->set_redraw(false);
    for (int r = 0; r < grid->row_count(); ++r)
        for (int i = 0; i < columns.size(); ++i) grid->set_text(r, columns[i], values[i]);
    grid->set_redraw(true);
    grid->set_current(0, focus);
}

void copy_cell_to_column(QWidget* screen, widgets::data_grid* grid, const QStringList& fixed, const QString& focus) {
    QStringList chosen;
    for (const QString& c : grid->column_names())
        if (grid->grid_model().column_selected(grid->column_index(c))) chosen << c;
    if (chosen.isEmpty()) {
        active_prompts().notice(screen, QStringLiteral(" لطفا يک ستون را انتخاب نماييد "));
        return;
    }
    const int current = std::max(0, grid->current_row());
    if (!active_prompts().yes_no(screen, QStringLiteral(" مقدار ") + grid->text(current, chosen.front()).trimmed() +
                                             QStringLiteral(" بر روي ستون انتخاب شده کپي ميگردد ") +
                                             QStringLiteral("\r\r") +
                                             QStringLiteral(" اطلاعات قبلي پاك ميگردد ..... ادامه ")))
        return;
    // Each chosen column takes its own value of the current row; after the first column the
    // first row is current, as the copy leaves it.
    int from = current;
    grid->set_redraw(false);
    for (const QString& c : chosen) {
        // A skipped column does not change `from`. With row 4 current and the columns part,
        // quantity and fee chosen, part being fixed, quantity is read from row 4 and fee from row
        // 0.
        if (fixed.contains(c)) continue;
        // The value is taken before the loop because the loop overwrites the source row too, which
        // ends up with the trimmed text.
        const QString value = grid->text(from, c).trimmed();
        for (int r = 0; r < grid->row_count(); ++r) grid->set_text(r, c, value);
        from = 0;
    }
    grid->set_redraw(true);
    grid->set_current(0, focus);
}

QStringList index_letters() { return reports::index_letters(); }

void fill_letter_grid(widgets::data_grid* letters, int max_width, std::function<void(const QString&)> picked) {
    std::vector<QVector<QVariant>> rows;
    for (const QString& l : index_letters()) rows.push_back({l});
    letters->bind(db::row_set({QStringLiteral("letter")}, rows));
    letters->setMaximumWidth(max_width);
    // The connection is made after bind(), so filling the grid does not call `picked`. The grid is
    // also the context object, which ends the connection, and the callback kept in it, together
    // with the grid.
    QObject::connect(letters, &widgets::data_grid::row_column_changed, letters, [letters, picked = std::move(picked)] {
        const int row = letters->current_row();
        // The grid can be left without a current row; nothing is handed on then.
        if (row >= 0) picked(letters->source().value_at(row, QStringLiteral("letter")).toString());
    });
}

db::row_set rows_with_letter(const db::row_set& rows, const QString& letter, bool both_kafs) {
    return reports::rows_with_letter(rows, letter, both_kafs);
}

}  // namespace salesmgmt
