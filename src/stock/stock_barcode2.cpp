/*
 * Collects scanned package codes in a grid and adds them as lines to the invoice screen that
 * opened the dialog. A change in a code cell runs `read_code`, which takes the code apart, looks
 * up the item by its reference and fills the other columns. `rows` and `set_rows` carry the grid
 * to and from `package_row` values, leaving out blank rows on the way out and adding one at the
 * end on the way in. `hand_over` needs a name in the rows, groups them and writes to the grid that
 * `invoice_of` finds among the parents.
 */
#include "stock/stock_barcode2.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "stock/barcode_collector_frame.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/named_controls.h"

namespace stock {

using barcode::package_row;

namespace {

// Same order as the grid's columns, the cells in `set_rows` and `values` in `read_code`. The first
// two are the scanned codes, and the seven from index 2 on are worked out from them.
const char* const columns[] = {"barcode1",   "barcode2", "refrence",  "lot_number", "expire_date",
                               "tolid_date", "part",     "part_name", "quantity"};

// The invoice screen among the collector's parents: its name and line grid.
std::pair<QString, widgets::data_grid*> invoice_of(QWidget* w) {
    // The nearest matching parent wins. The grid is null when that screen has no child of this
    // name, so the name and the grid have to be tested apart.
    for (; w; w = w->parentWidget()) {
        if (w->objectName() == QLatin1String("sale_sanad") || w->objectName() == QLatin1String("kharid_sanad"))
            return {w->objectName(), w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"))};
    }
    return {QString(), nullptr};
}

}  // namespace

stock_barcode2::stock_barcode2(session_state& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("stock_barcode2"));
    setWindowTitle(QStringLiteral("جمع آوري اطلاعات از طريق باركد "));
    setLayoutDirection(Qt::RightToLeft);
    auto* outer = new QVBoxLayout(this);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_columns({widgets::make_column("barcode1", QStringLiteral("باركد 1"), 200).with_max_length(50),
                        widgets::make_column("barcode2", QStringLiteral("باركد 2"), 200).with_max_length(50),
                        widgets::make_column("refrence", QStringLiteral("refrence code"), 110).read_only(),
                        widgets::make_column("lot_number", QStringLiteral("سريال ساخت"), 110).read_only(),
                        widgets::make_column("expire_date", QStringLiteral("تاريخ اعتبار"), 90).read_only(),
                        widgets::make_column("tolid_date", QStringLiteral("تاريخ توليد"), 90).read_only(),
                        widgets::make_column("part", QStringLiteral("كد كالا"), 110, false).read_only(),
                        widgets::make_column("part_name", QStringLiteral("نام كالا"), 160).read_only(),
                        widgets::make_column("quantity", QStringLiteral("تعداد"), 60)
                            .with_format(QStringLiteral("###,###"))
                            .read_only()});
    grid_->set_enter_as_tab(true);
    grid_->set_allow_add_new(true);
    outer->addWidget(grid_, 1);
    keep_collector_layout(session_, grid_, objectName(), missing_layout::saved);

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    auto button = [&](const char* name, const QString& caption) {
        auto* b = widgets::push_button(this, name, caption);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* aggregate_button = button("SSCommand1", QStringLiteral("تجميع اطلاعات"));
    QPushButton* insert_button = button("insert_row", QStringLiteral("درج رديف"));
    QPushButton* delete_button = button("del_row", QStringLiteral("حذف رديف"));
    QPushButton* ok = button("Command1", QStringLiteral("تاييد"));
    QPushButton* close_button = button("Command2", QStringLiteral("خروج"));
    show_collector_pictures(insert_button, delete_button, ok, close_button);
    buttons->addStretch();
    auto* label = new QLabel(QStringLiteral("جمع"), this);
    label->setObjectName(QStringLiteral("Label1"));
    buttons->addWidget(label);
    sum_quantity_ = new QLineEdit(QStringLiteral("0"), this);
    sum_quantity_->setObjectName(QStringLiteral("sum_quantity"));
    sum_quantity_->setReadOnly(true);
    sum_quantity_->setMaximumWidth(90);
    buttons->addWidget(sum_quantity_);

    // The other seven columns are filled by `read_code` itself, so a change in one of them is not
    // taken for a scanned code.
    connect(grid_, &widgets::data_grid::after_column_update, this, [this](int row, const QString& col) {
        if (col == QLatin1String("barcode1") || col == QLatin1String("barcode2")) read_code(row, col);
    });
    connect(grid_, &widgets::data_grid::left, this, &stock_barcode2::count_total);
    connect(aggregate_button, &QPushButton::clicked, this, &stock_barcode2::aggregate);
    // A negative current row, as when no cell is current, is raised to 0 and the new row goes to
    // the top.
    connect(insert_button, &QPushButton::clicked, this,
            [this] { grid_->insert_row(std::max(0, grid_->current_row())); });
    connect(delete_button, &QPushButton::clicked, this, [this] {
        if (!active_prompts().yes_no(this, QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد ")))
            return;
        // Only the rows chosen whole go; the current cell alone chooses none.
        const QList<int> chosen = grid_->chosen_rows();
        // Goes from the back, so that with ascending numbers a removal does not shift the rows
        // still to go: of rows 2 and 5, row 5 goes first and row 2 keeps its number.
        for (auto r = chosen.crbegin(); r != chosen.crend(); ++r) grid_->remove_row(*r);
    });
    connect(ok, &QPushButton::clicked, this, &stock_barcode2::hand_over);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    // One empty cell for each of the nine columns, so there is a row to scan into from the start.
    grid_->add_row(QStringList(9));
    resize(1000, 480);
}

void stock_barcode2::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    place_centred(this, 5);
}

// Depends on the parent's name alone, so the number is the same whether or not that screen has a
// line grid.
int stock_barcode2::barcode_source() const {
    const QString name = invoice_of(parentWidget()).first;
    return name == QLatin1String("sale_sanad") ? 4 : name == QLatin1String("kharid_sanad") ? 3 : 0;
}

std::vector<package_row> stock_barcode2::rows() const {
    std::vector<package_row> out;
    for (int r = 0; r < grid_->row_count(); ++r) {
        auto t = [&](const char* c) { return grid_->text(r, QString::fromLatin1(c)); };
        package_row p{t("barcode1"),   t("barcode2"), t("refrence"),  t("lot_number"), t("expire_date"),
                      t("tolid_date"), t("part"),     t("part_name"), t("quantity")};
        // The empty row that scanning goes on into is no package.
        if (p == package_row{} ||
            (p.barcode1.trimmed().isEmpty() && p.barcode2.trimmed().isEmpty() && p.refrence.trimmed().isEmpty() &&
             p.part.trimmed().isEmpty() && p.quantity.trimmed().isEmpty() && p.lot_number.trimmed().isEmpty()))
            continue;
        out.push_back(p);
    }
    return out;
}

void stock_barcode2::set_rows(const std::vector<package_row>& rows) {
    grid_->set_redraw(false);
    grid_->clear_rows();
    for (const package_row& p : rows)
        grid_->add_row({p.barcode1, p.barcode2, p.refrence, p.lot_number, p.expire_date, p.tolid_date, p.part,
                        p.part_name, p.quantity});
    grid_->add_row(QStringList(9));  // where the next package is scanned
    grid_->set_redraw(true);
    grid_->set_current(0, QString::fromLatin1(columns[0]));
}

void stock_barcode2::read_code(int row, const QString& column) {
    // The row number comes from a grid signal or a caller, and one outside the grid is ignored.
    if (row < 0 || row >= grid_->row_count()) return;
    const QString code = grid_->text(row, column);
    auto t = [&](const char* c) { return grid_->text(row, QString::fromLatin1(c)); };
    // Starts from what the row already holds, so that the second code of a package adds to what
    // the first one gave.
    package_row p{t("barcode1"),   t("barcode2"), t("refrence"),  t("lot_number"), t("expire_date"),
                  t("tolid_date"), t("part"),     t("part_name"), t("quantity")};
    // The item is set only when the code could be read. Without a connection or a reference
    // `set_item` still runs, with no item, and no query is made.
    if (barcode::read_package_code(p, code))
        barcode::set_item(p, session_.conn && !p.refrence.isEmpty()
                                 ? barcode::item_by_barcode(*session_.conn, session_.company, p.refrence)
                                 : std::nullopt);
    const QStringList values = {p.barcode1,   p.barcode2, p.refrence,  p.lot_number, p.expire_date,
                                p.tolid_date, p.part,     p.part_name, p.quantity};
    // Starts at 2, so the two code cells keep the text as it was scanned.
    for (int i = 2; i < 9; ++i) grid_->set_text(row, QString::fromLatin1(columns[i]), values[i]);
    // The scanner goes on below.
    if (row == grid_->row_count() - 1 && !code.trimmed().isEmpty()) grid_->add_row(QStringList(9));
}

void stock_barcode2::aggregate() {
    set_rows(barcode::group_packages(rows()));
}

void stock_barcode2::count_total() {
    grid_->set_redraw(false);
    qint64 sum = 0;
    for (const package_row& p : rows()) sum += barcode::leading_whole_number(p.quantity);
    grid_->set_redraw(true);
    // The pattern "###,###" shows no digit for zero.
    sum_quantity_->setText(sum == 0 ? QString() : QLocale(QLocale::English).toString(sum));
}

void stock_barcode2::hand_over() {
    // `rows` has already left out the blank row kept for scanning; its empty part name would
    // otherwise refuse every hand-over. A row whose item was not found stops it before the
    // question is asked.
    for (const package_row& p : rows())
        if (p.part_name.trimmed().isEmpty()) {
            active_prompts().message(this, QStringLiteral(" باركد شناسايي نشده است .... انتقال امكان پذير نيست "));
            return;
        }
    if (!active_prompts().yes_no(this,
                                 QStringLiteral("به اطلاعات جاري روي صفحه اضافه ميگردد آيا مطمئن هستيد ..... ادامه ")))
        return;
    // Comes after the confirmation, so a no leaves the rows ungrouped. The lines below are then
    // made from the grouped rows.
    aggregate();
    widgets::data_grid* target = invoice_of(parentWidget()).second;
    if (target) {
        grid_->set_redraw(false);
        target->set_redraw(false);
        // Rows are added to those the invoice already has. A row with a name but no item code
        // gives no line.
        for (const package_row& p : rows())
            if (!p.part.trimmed().isEmpty()) target->add_item(barcode::invoice_line(p, barcode_source()));
        target->set_redraw(true);
        grid_->set_redraw(true);
    }
    active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
    accept();
}

void register_barcode_screens() {
    // The session is fetched when the screen is made, not at registration. The parent passed in is
    // where `invoice_of` starts its search.
    screen_registry::add(QStringLiteral("stock_barcode2"),
                         [](QWidget* p) { return new stock_barcode2(current_session(), p); });
}

}  // namespace stock
