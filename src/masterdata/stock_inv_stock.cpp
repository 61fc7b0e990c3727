/*
 * Lists items in an upper grid and shows the stock of the current one in a lower grid. The check
 * box decides both which items are listed and what is computed for them: sums per warehouse, or a
 * single buildable quantity. Clicking it refills the upper grid, and a change of row there
 * recomputes the lower one, whose columns and saved layout are applied afresh at each refresh that
 * has a current item.
 */
#include "masterdata/stock_inv_stock.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QFrame>
#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

#include "masterdata/master_data_screen.h"
#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "masterdata/stock_inv_stock_queries.h"
#include "masterdata/stock_part_queries.h"
#include "masterdata/stock_part_record.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/text_format.h"

namespace masterdata {

namespace {
// A quantity as the grid shows it: grouped, up to two decimals, zero blank. A shortage shows in
// red with its minus sign (the sign is kept, so that it survives printing in black).
QString quantity_text(qint64 hundredths) {
    // The empty text also keeps a zero uncoloured, since the colour rule of the lower grid passes
    // over empty cells.
    if (hundredths == 0) return {};
    // 1234550 hundredths are 12345.5 and show as 12,345.5.
    return widgets::format_number(text::hundredths_literal(hundredths), QStringLiteral("###,##0.0#"));
}

// Rows are added by position, so the values given to the lower grid must follow this order:
// sum_inv, inv, inv_f, stock_name.
std::vector<widgets::grid_column> warehouse_columns() {
    return {widgets::make_column(QStringLiteral("sum_inv"), QStringLiteral("موجودي نهايي"), 100),
            widgets::make_column(QStringLiteral("inv"), QStringLiteral("موجودي رزرو"), 100),
            widgets::make_column(QStringLiteral("inv_f"), QStringLiteral("موجودي قطعي"), 100),
            widgets::make_column(QStringLiteral("stock_name"), QStringLiteral("انبار"), 100)};
}
}  // namespace

stock_inv_stock::stock_inv_stock(session_state& s, const QString& open_part_number, QWidget* parent)
    : QWidget(parent), session_(s) {
    setObjectName(QStringLiteral("stock_inv_stock"));
    setWindowTitle(QStringLiteral("موجودي كالا در انبارهاي مختلف "));
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    // The check box stands in its frame.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* framed = new QHBoxLayout(frame);
    products_only_ = new QCheckBox(QStringLiteral("فقط محصولات ( كالاي تركيبي )"), frame);
    products_only_->setObjectName(QStringLiteral("Check1"));
    framed->addWidget(products_only_);
    items_ = new widgets::data_grid(this);
    items_->setObjectName(QStringLiteral("SSDBGrid1"));
    items_->set_read_only(true);
    items_->set_columns({widgets::make_column(QStringLiteral("unit"), QStringLiteral("واحد"), 100),
                         widgets::make_column(QStringLiteral("name"), QStringLiteral("نام كالا"), 100),
                         widgets::make_column(QStringLiteral("number"), QStringLiteral("كد كالا"), 100)});
    figures_ = new widgets::data_grid(this);
    figures_->setObjectName(QStringLiteral("SSDBGrid2"));
    figures_->set_read_only(true);
    figures_->set_columns(warehouse_columns());
    v->addWidget(frame);
    v->addWidget(items_, 1);
    v->addWidget(figures_, 1);
    // The colour is chosen from the displayed text, not from the number, so it relies on the minus
    // sign standing first. The rule goes by column name and leaves the other columns as they are.
    figures_->set_row_look([](int, const QString& column, widgets::cell_look& look) {
        if (column != QLatin1String("sum_inv") || look.text.isEmpty()) return;
        look.fore = look.text.startsWith(QLatin1Char('-')) ? QColor(255, 0, 0) : QColor(0, 0, 255);
    });
    // The list switched, its first row is current and its figures are shown at once.
    connect(products_only_, &QCheckBox::clicked, this, [this] {
        fill_items();
        if (items_->row_count() > 0) items_->set_current(0, QStringLiteral("name"));
        // Called outright because selecting row 0 does not refresh when row 0 was already current,
        // and because an empty list still needs its old figures cleared.
        refresh_figures();
    });
    connect(items_, &widgets::data_grid::row_column_changed, this, [this](int old_row, const QString&) {
        // Moving between columns of one row keeps the same item, so the queries are not run again.
        if (old_row != items_->current_row()) refresh_figures();
    });
    // A grid of one row has no row change to wait for: a click recomputes.
    connect(items_, &QTableView::clicked, this, [this] {
        if (items_->row_count() == 1) refresh_figures();
    });
    // Without a layout folder the built-in columns stay. With one, a layout file that exists is
    // loaded, and a missing one is created from the columns just set.
    if (!s.layout_report_folder.isEmpty()) {
        for (auto [grid, file] : {std::pair{items_, QStringLiteral("stock_inv_stock.grd")},
                                  {figures_, QStringLiteral("stock_inv_stock1.grd")}}) {
            const QString path = QDir(s.layout_report_folder).filePath(file);
            if (QFileInfo::exists(path))
                grid->load_layout(path);
            else
                grid->save_layout(path);
        }
    }
    fill_items();
    const QString wanted = open_part_number.trimmed();
    // Row 0 stands when no number matches, so an unknown or omitted part number opens on the first
    // item. The search runs to the end of the list, so the last match would win.
    int row = 0;
    for (int i = 0; i < items_->row_count(); ++i)
        if (items_->text(i, QStringLiteral("number")).trimmed() == wanted) row = i;
    if (items_->row_count() > 0) items_->set_current(row, QStringLiteral("name"));
    // Needed even after the selection above: row 0 may already have been current, and then the row
    // handler does nothing.
    refresh_figures();
}

// Leaves the choice of the current row to its callers, which select one and then refresh the
// figures.
void stock_inv_stock::fill_items() {
    guarded(this, QStringLiteral("SSDBGrid1"), [&] {
        items_->clear_rows();
        if (products_only_->isChecked()) {
            // The order unit, name, number matches the columns set in the constructor, as it must
            // in the other branch too.
            for (const product_row& p : composite_products(*session_.conn, session_.company))
                items_->add_row({p.unit, p.name, p.number});
        } else {
            // The shared item list as stored, read again when the item table's stamp moved.
            const db::row_set& all = lookups_.rows(*session_.conn, session_.company, QStringLiteral("list_part"));
            for (int i = 0; i < all.record_count(); ++i)
                items_->add_row({all.value_at(i, QStringLiteral("unit")).toString(),
                                 all.value_at(i, QStringLiteral("name")).toString(),
                                 all.value_at(i, QStringLiteral("number")).toString()});
        }
    });
}

void stock_inv_stock::refresh_figures() {
    guarded(this, QStringLiteral("SSDBGrid2"), [&] {
        const int row = items_->current_row();
        // With no current item there is no code to query, so figures of an earlier item are
        // removed instead of being left on display.
        if (row < 0 || items_->row_count() == 0) {
            figures_->clear_rows();
            return;
        }
        const QString item = items_->text(row, QStringLiteral("number"));
        // Leaves the lower grid empty with its columns in place, so both branches below can simply
        // add rows.
        shape_figures(warehouse_columns());
        if (products_only_->isChecked()) {
            // The buildable quantity stands in the final-stock column of the warehouse grid, shown
            // and coloured as the figures are.
            const qint64 n = producible_quantity(*session_.conn, session_.company, item);
            // The count is in whole units while the formatter takes hundredths: 7 units become 700
            // and show as 7.0. A count of zero leaves the cell blank, like any zero figure.
            figures_->add_row({QString(), QString(), quantity_text(n * 100), QString()});
            return;
        }
        for (const warehouse_stock_row& r : stock_per_warehouse(*session_.conn, session_.company, item))
            figures_->add_row({quantity_text(r.sum_inv), quantity_text(r.inv), quantity_text(r.inv_f), r.stock_name});
    });
}

void stock_inv_stock::shape_figures(const std::vector<widgets::grid_column>& columns) {
    // The columns are set before the layout is loaded, since the saved layout shapes columns that
    // are already there.
    figures_->set_columns(columns);
    figures_->clear_rows();
    if (session_.layout_report_folder.isEmpty()) return;
    const QString path = QDir(session_.layout_report_folder).filePath(QStringLiteral("stock_inv_stock1.grd"));
    // Unlike the constructor, a refresh does not create a missing layout file; the columns just
    // set then remain.
    if (QFileInfo::exists(path)) figures_->load_layout(path);
}

}  // namespace masterdata
