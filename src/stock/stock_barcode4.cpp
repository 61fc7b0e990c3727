/*
 * Collects long codes with an item and a quantity a row, in one of two modes set by a check box.
 * While the box is checked the item columns are locked; unchecking it runs `enter_items`, which
 * unlocks them and attaches two drop-down lists, one by code and one by name. Both lists feed
 * `take_item`, which writes code and name together into the current row. Quantity edits move the
 * total by means of `quantities_`, and `hand_over` checks the rows and sends them one by one.
 */
#include "stock/stock_barcode4.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"

namespace stock {

using barcode::joined_row;

namespace {

const QString item_kind = QStringLiteral("barcode_part_list");

// The items a row may take, as a look-up kind read again whenever the items' stamp moves.
void add_item_kind() {
    // The catalogue is shared and the constructor calls this at each opening, so from the second
    // time on the kind is already there and is not added again.
    if (lookup_catalogue::shared().find(item_kind)) return;
    // The reader captures nothing and gets connection and company as arguments, so one entry
    // serves whichever company is open. The columns given width 0 are carried along but not shown.
    lookup_catalogue::shared().add({item_kind,
                                    QStringLiteral("stock_part"),
                                    QStringLiteral("stock_part"),
                                    [](db::connection& c, int company) { return barcode::collector_items(c, company); },
                                    {{QStringLiteral("number"), QStringLiteral("كد كالا"), 100},
                                     {QStringLiteral("name"), QStringLiteral("نام كالا"), 220},
                                     {QStringLiteral("tabag"), QString(), 0, false},
                                     {QStringLiteral("band"), QString(), 0, false},
                                     {QStringLiteral("unit"), QString(), 0, false},
                                     {QStringLiteral("quantity"), QStringLiteral("موجودي رزرو"), 90},
                                     {QStringLiteral("f_quantity"), QStringLiteral("موجودي قطعي"), 90}},
                                    QStringLiteral("number"),
                                    QStringLiteral("number")});
}

}  // namespace

stock_barcode4::stock_barcode4(session_state& session, QWidget* parent)
    : barcode_collector_frame(session, QStringLiteral("stock_barcode4"),
                              {widgets::make_column("barcode", QStringLiteral("باركد"), 300).with_max_length(1000),
                               widgets::make_column("part", QStringLiteral("كد كالا"), 110).read_only().with_max_length(20),
                               widgets::make_column("part_name", QStringLiteral("نام كالا"), 220)
                                   .read_only()
                                   .with_max_length(40),
                               widgets::make_column("quantity", QStringLiteral("تعداد"), 80)
                                   .with_format(QStringLiteral("###,###"))
                                   .read_only()
                                   .with_max_length(12)},
                              4, missing_layout::left, parent) {
    only_barcode_ = new QCheckBox(QStringLiteral("انتقال بارکدها"), this);
    only_barcode_->setObjectName(QStringLiteral("only_barcode"));
    only_barcode_->setChecked(true);
    top_->addWidget(only_barcode_);
    for (const char* c : {"barcode", "part", "part_name", "quantity"})
        grid()->set_column_alignment(QString::fromLatin1(c), widgets::cell_alignment::leading);

    // Has to come before the loop below, which uses the result of `find(item_kind)` without a
    // test.
    add_item_kind();
    by_code_ = new widgets::grid_drop_down(this);
    by_code_->setObjectName(QStringLiteral("SSDBDropDown1"));
    by_name_ = new widgets::grid_drop_down(this);
    by_name_->setObjectName(QStringLiteral("SSDBDropDown2"));
    for (widgets::grid_drop_down* l : {by_code_, by_name_}) {
        // The list by code in code order, the list by name in name order; names without their
        // outer blanks.
        if (session_.conn)
            bind_lookup(l, lists_, session_, item_kind,
                        lookup_view{.order_by = l == by_name_ ? QStringLiteral("name") : QString(),
                                    .trimmed = {QStringLiteral("name")}});
        std::vector<widgets::grid_column> cols;
        // The columns are set even without a connection, when the list itself is not bound. Both
        // `quantity` and `f_quantity` match the name test and get the number format.
        for (const lookup_column& lc : lists_.catalogue().find(item_kind)->columns)
            cols.push_back(
                widgets::make_column(lc.name.toLatin1().constData(), lc.caption, lc.width)
                    .with_format(lc.name.contains(QLatin1String("quantity")) ? QStringLiteral("###,###.##") : QString())
                    .read_only());
        // Width 0 in the look-up kind is what hides a column here, such as `unit`.
        for (widgets::grid_column& c : cols) c.visible = c.width > 0;
        l->set_columns(cols);
    }
    // This list serves the `part_name` column, so its value is the name and not the code.
    by_name_->set_value_column(QStringLiteral("name"));
    // Makes a callback that empties one cell of the current row. It keeps the bare pointer to the
    // column name, so it must be given a string that outlives the dialog, as the literals below
    // do.
    auto clear_cell = [this](const char* column) {
        return [this, column] {
            if (grid()->current_row() >= 0) grid()->set_text(grid()->current_row(), QString::fromLatin1(column), QString());
        };
    };
    // The list by code clears the name and the list by name clears the code, so that the other
    // half of a former item does not stay beside an entry that is not in the list.
    require_in_list(by_code_, QStringLiteral("number"), this, [this](int) { take_item(by_code_); }, clear_cell("part_name"));
    require_in_list(by_name_, QStringLiteral("name"), this, [this](int) { take_item(by_name_); }, clear_cell("part"));
    connect(by_code_, &widgets::grid_drop_down::chosen, this, [this](int) { take_item(by_code_); });
    connect(by_name_, &widgets::grid_drop_down::chosen, this, [this](int) { take_item(by_name_); });

    // The change goes one way: `enter_items` also disables the box, and nothing here enables it
    // again.
    connect(only_barcode_, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) enter_items();
    });
    connect(grid(), &widgets::data_grid::after_column_update, this, &stock_barcode4::cell_edited);
}

void stock_barcode4::enter_items() {
    // When the box is still checked, this emits `toggled` and so runs the method once more from
    // within. The inner call finds the box unchecked, emits nothing and ends; after a click the
    // box is already unchecked.
    only_barcode_->setChecked(false);
    only_barcode_->setEnabled(false);
    // Lifts the read-only state the constructor gave these three columns; the code column could be
    // edited from the start.
    for (const char* c : {"part", "part_name", "quantity"}) grid()->set_column_locked(QString::fromLatin1(c), false);
    grid()->attach_drop_down(QStringLiteral("part"), by_code_);
    grid()->attach_drop_down(QStringLiteral("part_name"), by_name_);
}

void stock_barcode4::take_item(widgets::grid_drop_down* list) {
    const int row = grid()->current_row();
    // Nothing is written without a current row or without a chosen entry in the list.
    if (row < 0 || list->position() < 0) return;
    const db::row_set& items = list->list().rows();
    // Both cells are filled from the same entry, whichever list was used, so code and name belong
    // to one item.
    grid()->set_text(row, QStringLiteral("part"),
                     items.value_at(list->position(), QStringLiteral("number")).toString().trimmed());
    grid()->set_text(row, QStringLiteral("part_name"),
                     items.value_at(list->position(), QStringLiteral("name")).toString().trimmed());
}

std::vector<joined_row> stock_barcode4::rows() const {
    std::vector<joined_row> out;
    for (const QStringList& r : grid_rows()) out.push_back({r[0], r[1], r[2], r[3]});
    return out;
}

void stock_barcode4::set_rows(const std::vector<joined_row>& rows) {
    std::vector<QStringList> cells;
    for (const joined_row& r : rows) cells.push_back({r.barcode, r.part, r.part_name, r.quantity});
    set_grid_rows(cells);
    // The row numbers now stand for other rows, so the remembered quantities are read again once
    // the grid is filled.
    rows_moved();
}

void stock_barcode4::rows_moved() {
    // Keys are row numbers: when row 1 of three goes, the old row 2 becomes row 1, and its next
    // edit would otherwise be measured against the wrong quantity.
    quantities_.clear();
    for (int r = 0; r < grid()->row_count(); ++r) quantities_[r] = grid()->text(r, QStringLiteral("quantity"));
}

void stock_barcode4::cell_edited(int row, const QString& column) {
    if (column != QLatin1String("quantity")) return;
    const QString now = grid()->text(row, column);
    // With a total of 100 and a remembered 10, typing 25 gives 115. As 25 is then remembered, a
    // further change to 20 gives 110.
    set_total_text(barcode::edited_total_text(total_text(), quantities_.value(row), now));
    quantities_[row] = now;
}

void stock_barcode4::aggregate() {
    // Runs apart from the hand-over, which does not group; rows not grouped before it go out as
    // they stand.
    set_rows(barcode::group_joined_rows(rows()));
}

void stock_barcode4::hand_over() {
    const std::vector<joined_row> list = rows();
    // The check and the lines use the same copy of the rows, so what was checked is what is sent.
    if (const auto refused = barcode::check_joined(list)) {
        refuse_row(*refused);
        return;
    }
    if (!confirm_hand_over()) return;
    QStringList lines;
    // A row that passed the check but has a blank name gives no line. The code text goes in the
    // place where the pair collector puts its unit serials.
    for (const joined_row& r : list)
        if (!r.part_name.trimmed().isEmpty())
            lines << barcode::unit_invoice_line(r.part.trimmed(), r.part_name.trimmed(), r.quantity.trimmed(),
                                                r.barcode.trimmed(), barcode_source());
    append_to_invoice(lines);
    finish_hand_over();
}

}  // namespace stock
