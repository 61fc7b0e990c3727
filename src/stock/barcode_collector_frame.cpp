/*
 * Gives the barcode collectors their common window and the steps that carry rows from its grid
 * into an invoice. A click reaches the virtual aggregate() or hand_over() of the concrete
 * collector, which can read the cells with grid_rows(), stop at refuse_row(), or go on through
 * confirm_hand_over(), append_to_invoice() and finish_hand_over(). The receiving invoice is not
 * stored but looked up through the parent widgets at each use, so the parent given at construction
 * decides where lines go.
 */
#include "stock/barcode_collector_frame.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/named_controls.h"
#include "stock/barcode/package_collector.h"
#include "stock/stock_barcode1.h"
#include "stock/stock_barcode3.h"
#include "stock/stock_barcode4.h"

namespace stock {

namespace {

// The invoice screen among the collector's parents: its name and line grid.
std::pair<QString, widgets::data_grid*> invoice_of(QWidget* w) {
    // The search starts with `w` itself and ends at the nearest match. An invoice without the grid
    // still gives its name, with a null grid, so the two halves of the result have to be tested
    // separately.
    for (; w; w = w->parentWidget()) {
        if (w->objectName() == QLatin1String("sale_sanad") || w->objectName() == QLatin1String("kharid_sanad"))
            return {w->objectName(), w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"))};
    }
    return {QString(), nullptr};
}

}  // namespace

void keep_collector_layout(const session_state& session, widgets::data_grid* grid, const QString& name,
                           missing_layout missing) {
    // Without a layout folder nothing is read or written, whichever `missing` is given.
    if (session.layout_report_folder.isEmpty()) return;
    const QString path = QDir(session.layout_report_folder).filePath(name + QStringLiteral(".grd"));
    if (QFileInfo::exists(path))
        grid->load_layout(path);
    else if (missing == missing_layout::saved)
        grid->save_layout(path);
}

void show_collector_pictures(QPushButton* insert_row, QPushButton* del_row, QPushButton* ok, QPushButton* close) {
    // The row buttons carry their pictures beside their captions; the hand-over and the close are
    // pictures alone, their words in the tool tip.
    widgets::show_list_picture(insert_row, {"ImageList1", 5});
    widgets::show_list_picture(del_row, {"ImageList1", 4});
    for (const auto& [b, number] : {std::pair{ok, 1}, std::pair{close, 2}}) {
        // The caption must be copied to the tool tip and the accessible name before it is cleared,
        // as it is the source of both.
        b->setToolTip(b->text());
        b->setAccessibleName(b->text());
        b->setText(QString());
        widgets::show_list_picture(b, {"ok", number});
    }
}

barcode_collector_frame::barcode_collector_frame(session_state& session, const QString& name,
                                                 std::vector<widgets::grid_column> columns, int top_divisor,
                                                 missing_layout missing, QWidget* parent)
    : QDialog(parent), session_(session), top_divisor_(top_divisor) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("جمع آوري اطلاعات از طريق باركد "));
    setLayoutDirection(Qt::RightToLeft);
    auto* outer = new QVBoxLayout(this);
    top_ = new QVBoxLayout;
    outer->addLayout(top_);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_columns(std::move(columns));
    grid_->set_enter_as_tab(true);
    grid_->set_allow_add_new(true);
    outer->addWidget(grid_, 1);
    // Comes after set_columns() because the grid may be saved here as it stands: with
    // missing_layout::saved and no file yet, these columns become the stored layout.
    keep_collector_layout(session_, grid_, name, missing);

    buttons_ = new QHBoxLayout;
    outer->addLayout(buttons_);
    auto button = [&](const char* object, const QString& caption) {
        auto* b = widgets::push_button(this, object, caption);
        // Push buttons in a QDialog are auto-default, so Enter could click one of them. Here Enter
        // has to stay with the grid, where it acts as Tab.
        b->setAutoDefault(false);
        buttons_->addWidget(b);
        return b;
    };
    QPushButton* aggregate_button = button("SSCommand1", QStringLiteral("تجميع اطلاعات"));
    QPushButton* insert_button = button("insert_row", QStringLiteral("درج رديف"));
    QPushButton* delete_button = button("del_row", QStringLiteral("حذف رديف"));
    QPushButton* ok = button("Command1", QStringLiteral("تاييد"));
    QPushButton* close_button = button("Command2", QStringLiteral("خروج"));
    show_collector_pictures(insert_button, delete_button, ok, close_button);
    buttons_->addStretch();
    auto* label = new QLabel(QStringLiteral("جمع تعداد"), this);
    label->setObjectName(QStringLiteral("Label1"));
    buttons_->addWidget(label);
    sum_quantity_ = new QLineEdit(QStringLiteral("0"), this);
    sum_quantity_->setObjectName(QStringLiteral("sum_quantity"));
    sum_quantity_->setReadOnly(true);
    sum_quantity_->setMaximumWidth(110);
    buttons_->addWidget(sum_quantity_);

    // The virtual call is made inside the lambda at click time, when the derived collector is
    // complete; a direct call from this constructor would not reach its override.
    connect(aggregate_button, &QPushButton::clicked, this, [this] { aggregate(); });
    connect(insert_button, &QPushButton::clicked, this,
            [this] {
                // With no current row the index may be negative; it is raised to 0, so the new row
                // goes to the top.
                grid_->insert_row(std::max(0, grid_->current_row()));
                rows_moved();
            });
    connect(delete_button, &QPushButton::clicked, this, &barcode_collector_frame::delete_chosen_rows);
    connect(ok, &QPushButton::clicked, this, [this] { hand_over(); });
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    grid_->add_row(QStringList(grid_->column_count()));  // where the first code is typed or scanned
    resize(900, 480);
}

// Placement is repeated at every show event, after the base class has handled it.
void barcode_collector_frame::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    place_centred(this, top_divisor_);
}

// Worked out from the parents at each call. The 0 also covers a collector opened without any
// parent.
int barcode_collector_frame::barcode_source() const {
    const QString name = invoice_of(parentWidget()).first;
    return name == QLatin1String("sale_sanad") ? 4 : name == QLatin1String("kharid_sanad") ? 3 : 0;
}

QString barcode_collector_frame::total_text() const {
    return sum_quantity_->text();
}

void barcode_collector_frame::set_total_text(const QString& text) {
    sum_quantity_->setText(text);
}

// Only rows at the end are dropped, so an index in the result is also the row number in the grid,
// which refuse_row() depends on. With rows 0, 1 and 3 filled and 2 and 4 blank, four rows come
// back and index 2 is the blank one.
std::vector<QStringList> barcode_collector_frame::grid_rows() const {
    std::vector<QStringList> out;
    const QStringList names = grid_->column_names();
    for (int r = 0; r < grid_->row_count(); ++r) {
        QStringList cells;
        for (const QString& n : names) cells << grid_->text(r, n);
        out.push_back(cells);
    }
    auto blank = [](const QStringList& cells) {
        return std::all_of(cells.cbegin(), cells.cend(), [](const QString& c) { return c.trimmed().isEmpty(); });
    };
    while (!out.empty() && blank(out.back())) out.pop_back();
    return out;
}

// Replaces the whole content and adds one blank row for further typing, which grid_rows() leaves
// out again. Neither the total nor rows_moved() is touched, so a caller that changes quantities
// has to set the total itself.
void barcode_collector_frame::set_grid_rows(const std::vector<QStringList>& rows) {
    grid_->set_redraw(false);
    grid_->clear_rows();
    for (const QStringList& r : rows) grid_->add_row(r);
    grid_->add_row(QStringList(grid_->column_count()));
    grid_->set_redraw(true);
    if (grid_->row_count() > 0) grid_->set_current(0, grid_->column_name(0));
}

// A session without a connection gives the same nullopt as a code that is not found; callers
// cannot tell the two apart. Spaces around the code are ignored.
barcode::found_item barcode_collector_frame::lookup(const QString& code) const {
    if (!session_.conn) return std::nullopt;
    return barcode::item_by_barcode(*session_.conn, session_.company, code.trimmed());
}

void barcode_collector_frame::delete_chosen_rows() {
    if (!active_prompts().yes_no(this, QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد ")))
        return;
    // Only the rows chosen whole go; the current cell alone chooses none.
    const QList<int> chosen = grid_->chosen_rows();
    // Goes from the last chosen row to the first, because each removal moves the rows below it up.
    // With 2 and 5 chosen, removing 2 first would turn row 5 into row 4. This counts on
    // chosen_rows() being in ascending order.
    for (auto r = chosen.crbegin(); r != chosen.crend(); ++r) grid_->remove_row(*r);
    // Runs after each confirmed question, even when no row was chosen, so an override must cope
    // with an unchanged grid.
    rows_moved();
}

// The row is made current before the message appears, so the user sees which one is meant. An
// index outside the grid moves nothing, but the message is still shown.
void barcode_collector_frame::refuse_row(const barcode::row_refusal& r) {
    // The rows checked are the grid's own from the first, so the refused row is the grid's row.
    if (r.row >= 0 && r.row < grid_->row_count()) grid_->set_current(r.row, grid_->column_name(0));
    active_prompts().message(this, r.message);
}

bool barcode_collector_frame::confirm_hand_over() {
    return active_prompts().yes_no(
        this, QStringLiteral("به اطلاعات جاري روي صفحه اضافه ميگردد آيا مطمئن هستيد ..... ادامه "));
}

// Adds the lines in the given order and leaves the collector's own rows in place. Without an
// invoice grid among the parents it returns before touching either grid.
void barcode_collector_frame::append_to_invoice(const QStringList& lines) {
    widgets::data_grid* target = invoice_of(parentWidget()).second;
    if (!target) return;
    grid_->set_redraw(false);
    target->set_redraw(false);
    for (const QString& l : lines) target->add_item(l);
    // Both grids had repainting switched off for the loop, and both have to be switched on again
    // before the current cell is set.
    target->set_redraw(true);
    grid_->set_redraw(true);
    if (grid_->row_count() > 0) grid_->set_current(0, grid_->column_name(0));
}

// Ends the dialog with the accepted result, whereas the close button ends it with the rejected
// one.
void barcode_collector_frame::finish_hand_over() {
    active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
    accept();
}

// Each entry holds a function, not a window: current_session() is asked when a screen is opened,
// so registering needs no session yet.
void register_unit_collectors() {
    screen_registry::add(QStringLiteral("stock_barcode1"),
                         [](QWidget* p) { return new stock_barcode1(current_session(), p); });
    screen_registry::add(QStringLiteral("stock_barcode3"),
                         [](QWidget* p) { return new stock_barcode3(current_session(), p); });
    screen_registry::add(QStringLiteral("stock_barcode4"),
                         [](QWidget* p) { return new stock_barcode4(current_session(), p); });
}

}  // namespace stock
