/*
 * Reads the company's stored forecast into an editable grid, keeps quantity, fee and amount in
 * step as cells change, and writes the grid's lines back on request. swap() fills stored_ and the
 * grid and takes the fingerprint seen_, which save() hands back so that a change made by another
 * user in between is noticed. loaded_ gates saving. dirty_ drives the question before closing:
 * edits, inserts and deletes set it, a completed read or save clears it. Printing works from
 * stored_, so typed lines reach the printed list only once saved. The block at the end registers
 * the screen and its print layout by name.
 */
#include "reports/described/purchase_forecast/kharid_bojeh_screen.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <set>

#include "library/print_layouts.h"
#include "library/refusal.h"
#include "library/report_setup_rules.h"
#include "library/rights_guard.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "masterdata/base_data/list_fingerprint.h"
#include "masterdata/stock_part_queries.h"
#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/grid_totals.h"
#include "platform/widgets/named_controls.h"
#include "reports/book_input.h"
#include "reports/described_reports.h"
#include "reports/profit_printing.h"
#include "reports/purchase_forecast.h"
#include "documents/line_lookups.h"
#include "library/show_form.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Text that reads as zero becomes an empty cell: "0" and "0.00" give "", while "12.5" stays. Text
// that is no plain number, such as "1,000" with its comma, fails the conversion and is returned
// unchanged.
QString zero_empty(const QString& v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && d == 0 ? QString() : v;
}

}  // namespace

// The grid, the strip and the labels have to exist before the load at the end, because swap()
// writes into them and places the totals.
kharid_bojeh_screen::kharid_bojeh_screen(session_state& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(u"kharid_bojeh"_s);
    // Esc does not close this forecast.
    set_closes_on_escape(this, false);
    setWindowTitle(u"پيش بيني خريد & خريد"_s);
    setLayoutDirection(Qt::RightToLeft);
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(u"SSTab1"_s);
    outer->addWidget(tabs);
    auto* page = new QWidget(tabs);
    tabs->addTab(page, u" ورود اطلاعات "_s);
    auto* v = new QVBoxLayout(page);
    grid_ = new widgets::data_grid(page);
    grid_->setObjectName(u"SSDBGrid1"_s);
    // The column order is a contract with swap(), whose add_row passes its values by position:
    // project, centre, item code, item name, quantity, fee, amount. The other methods address
    // cells by column name. The lengths limit typing: thirteen digits keyed into the fee leave the
    // first twelve.
    grid_->set_columns(
        {widgets::make_column(u"projeh"_s, u"پروژه"_s, 80).with_max_length(5),
         widgets::make_column(u"center"_s, u"مركز"_s, 80).with_max_length(5),
         widgets::make_column(u"part"_s, u"كد كالا"_s, 140).with_max_length(20),
         widgets::make_column(u"part_name"_s, u"نام كالا"_s, 320).with_max_length(40),
         widgets::make_column(u"quantity"_s, u"تعداد"_s, 120).with_format(u"###,###.##"_s).with_max_length(12),
         widgets::make_column(u"fee"_s, u"في"_s, 140).with_format(u"###,###.##"_s).with_max_length(12),
         widgets::make_column(u"amount"_s, u"مبلغ"_s, 160).with_format(u"###,###"_s).with_max_length(12)});
    grid_->set_allow_add_new(true);
    grid_->set_enter_as_tab(true);
    grid_->set_shows_position(true);
    // The figures take digits and grouping commas; the quantity and the fee a decimal point too.
    const auto decimal = [](QChar c) { return c.isDigit() || c == u',' || c == u'.'; };
    // The filters drop single keys: "1a2.5" typed into the fee leaves "12.5", and "3b0.5" typed
    // into the amount leaves "305". They do not cover text set by code, which is why save() checks
    // the figures again.
    grid_->set_key_filter(u"quantity"_s, decimal);
    grid_->set_key_filter(u"fee"_s, decimal);
    grid_->set_key_filter(u"amount"_s, [](QChar c) { return c.isDigit() || c == u','; });
    // The totals are placed from the grid's bottom edge: the strip that holds them follows it
    // without spacing.
    auto* under = new QVBoxLayout;
    under->setSpacing(0);
    under->addWidget(grid_, 1);
    v->addLayout(under, 1);
    // The strip has no layout of its own; place_totals() positions the two labels in it by the
    // grid's columns.
    strip_ = new QWidget(page);
    sum_quantity_ = new QLabel(u"0"_s, strip_);
    sum_quantity_->setObjectName(u"sum_quantity"_s);
    sum_amount_ = new QLabel(u"0"_s, strip_);
    sum_amount_->setObjectName(u"sum_amount"_s);
    for (QLabel* l : {sum_quantity_, sum_amount_}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    under->addWidget(strip_);
    auto* buttons = new QHBoxLayout;
    // The row buttons with their captions and pictures; save and close are picture buttons, their
    // words in their tips.
    auto button = [&](const QString& name, const QString& caption, widgets::list_picture picture, const QString& tip) {
        auto* b = widgets::list_button(page, name, picture, caption, tip);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* insert = button(u"insert_row"_s, u"درج رديف"_s, {"ImageList1", 5}, {});
    QPushButton* remove = button(u"del_row"_s, u"حذف رديف"_s, {"ImageList1", 4}, {});
    buttons->addStretch();
    ok_ = button(u"ok"_s, {}, {"ok", 1}, u"ذخيره"_s);
    close_ = button(u"anseraf"_s, {}, {"ok", 2}, u"انصراف"_s);
    v->addLayout(buttons);
    // Wide enough for every column, so that the totals stand in sight under theirs.
    resize(1140, 560);
    connect(insert, &QPushButton::clicked, this, [this] { insert_line(); });
    connect(remove, &QPushButton::clicked, this, [this] { guarded(this, u"del_row"_s, [this] { delete_lines(); }); });
    connect(ok_, &QPushButton::clicked, this, [this] { save(); });
    // Unsaved edits are asked about first, and a "no" leaves the screen open. Clearing dirty_
    // after a "yes" keeps may_close_at_exit() from putting the same question again during the
    // close. Inside an MDI area the sub-window around the screen is closed, otherwise the screen
    // itself.
    connect(close_, &QPushButton::clicked, this, [this] {
        if (dirty_ && !may_close_at_exit()) return;
        dirty_ = false;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
    connect(grid_, &widgets::data_grid::after_column_update, this,
            [this](int row, const QString& column) { guarded(this, u"SSDBGrid1"_s, [&] { edited(row, column); }); });
    // Totals over the typed cells are summed again when the grid is left, not at each changed
    // cell.
    connect(grid_, &widgets::data_grid::left, this, [this] { update_totals(); });
    QHeaderView* h = grid_->horizontalHeader();
    // Column widths, header geometry and sideways scrolling all move the columns, so each of them
    // places the totals anew.
    connect(h, &QHeaderView::sectionResized, this, [this] { place_totals(); });
    connect(h, &QHeaderView::geometriesChanged, this, [this] { place_totals(); });
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place_totals(); });

    // An exception in this block is reported by guarded() and the screen still opens. If it comes
    // before swap() has finished reading, loaded_ stays false and saving is refused.
    guarded(this, u"load"_s, [this] {
        const QString folder = s_.layout_report_folder;
        if (!folder.isEmpty()) {
            // An existing layout file is applied to the grid. Where there is none, the built-in
            // columns are written as the first one; with no folder set, neither happens.
            const QString file = QDir(folder).filePath(u"kharid_bojeh.grd"_s);
            if (QFile::exists(file))
                grid_->load_layout(file);
            else if (QDir().mkpath(folder))
                grid_->save_layout(file);
        }
        // The item lists hold the active items that may be bought (the purchase documents' list,
        // declared here when no purchase document has declared it yet); centres and projects theirs.
        if (!lookup_catalogue::shared().find(u"kharid_part_list"_s))
            lookup_catalogue::shared().add({u"kharid_part_list"_s, u"stock_part"_s, u"stock_part"_s,
                                            [](db::connection& c, int company) { return masterdata::kharid_item_list(c, company); },
                                            {{u"number"_s, u"كد كالا"_s, 100}, {u"name"_s, u"نام كالا"_s, 220},
                                             {u"unit"_s, u"واحد کالا"_s, 60}},
                                            u"number"_s, u"number"_s});
        // The empty last argument leaves out a contract list, since these lines have no contract
        // column.
        const documents::line_lists lists =
            documents::installed_line_lookups().attach_line_lists(this, grid_, lookups_, s_, u"kharid_part_list"_s, {});
        // Each list shows its code and then its name, whatever else the shared kind holds.
        auto show = [](widgets::grid_drop_down* list, const QString& code, const QString& caption, const QString& name,
                       const QString& name_caption) {
            // A list that was not attached comes back null and is passed over.
            if (list)
                list->set_columns({widgets::make_column(code, caption, 90), widgets::make_column(name, name_caption, 220)});
        };
        show(lists.items_by_code, u"number"_s, u"كد كالا"_s, u"name"_s, u"نام كالا"_s);
        show(lists.items_by_name, u"number"_s, u"كد كالا"_s, u"name"_s, u"نام كالا"_s);
        show(lists.center, u"center_code"_s, u"كد"_s, u"center_name"_s, u"نام مركز"_s);
        show(lists.projeh, u"projeh_code"_s, u"كد"_s, u"projeh_name"_s, u"نام پروژه"_s);
        swap();
    });
    // Saving needs the purchase-edit right; without it the forecast can be viewed and printed. A
    // forecast that could not be read is never replaced by the grid.
    ok_->setEnabled(s_.has_right(u"MENU_KHARID_UPDATEABLE"_s) && loaded_);
}

void kharid_bojeh_screen::swap() {
    // The grid is emptied and loaded_ dropped before the read. If load_forecast or the fingerprint
    // throws, the screen is left with an empty grid that save() refuses to store, so a failed read
    // cannot wipe the stored forecast.
    grid_->clear_rows();
    loaded_ = false;
    stored_ = load_forecast(*s_.conn, s_.company);
    seen_ = forecast_fingerprint(*s_.conn, s_.company);
    loaded_ = true;
    core::exact_total quantity, amount;
    for (int i = 0; i < stored_.record_count(); ++i) {
        // A project or centre code stored as 0 means none was chosen and shows as an empty cell.
        auto code = [&](const QString& c) {
            const QString v = stored_.text_at(i, c).trimmed();
            return v == u"0"_s ? QString() : v;
        };
        auto figure = [&](const QString& c) { return zero_empty(stored_.text_at(i, c)); };
        grid_->add_row({code(u"projeh"_s), code(u"center"_s), stored_.text_at(i, u"part"_s),
                        stored_.text_at(i, u"part_name"_s), figure(u"quantity"_s), figure(u"fee"_s),
                        figure(u"amount"_s)});
        // The totals add the stored values rather than the cell texts, so blanked zeros and number
        // formats play no part here.
        quantity.add(stored_.value_at(i, u"quantity"_s));
        amount.add(stored_.value_at(i, u"amount"_s));
    }
    sum_quantity_->setText(quantity.format(1, 2));
    sum_amount_->setText(amount.format(1, 2));
    dirty_ = false;
    place_totals();
}

// Runs after a cell was changed. Quantity or fee works out the amount: 3 at 1250.5 gives 3751.5,
// shown as 3752. The amount works out the fee: 1000 over 3 gives 333.33. A change in another
// column leaves both figures alone.
void kharid_bojeh_screen::edited(int row, const QString& column) {
    if (row < 0 || row >= grid_->row_count()) return;
    dirty_ = true;
    // The quantity is put into its proper form first, because both calculations below take it from
    // the cell.
    grid_->set_text(row, u"quantity"_s, forecast_quantity_text(grid_->text(row, u"quantity"_s)));
    const QString quantity = grid_->text(row, u"quantity"_s);
    if (column == u"quantity"_s || column == u"fee"_s)
        grid_->set_text(row, u"amount"_s, forecast_amount(quantity, grid_->text(row, u"fee"_s)));
    else if (column == u"amount"_s) {
        // An empty result means no fee could be worked out, and the fee already in the cell is
        // kept.
        const QString fee = forecast_fee(grid_->text(row, u"amount"_s), quantity);
        if (!fee.isEmpty()) grid_->set_text(row, u"fee"_s, fee);
    }
}

void kharid_bojeh_screen::update_totals() {
    if (grid_->row_count() == 0) return;
    core::exact_total quantity, amount;
    for (int i = 0; i < grid_->row_count(); ++i) {
        // Cell texts may carry grouping commas, so "1,250" is added as "1250". The sums 6 and 4752
        // appear as "6.0" and "4,752.0".
        quantity.add_text(QString(grid_->text(i, u"quantity"_s)).remove(u','));
        amount.add_text(QString(grid_->text(i, u"amount"_s)).remove(u','));
    }
    sum_quantity_->setText(quantity.format(1, 2));
    sum_amount_->setText(amount.format(1, 2));
}

void kharid_bojeh_screen::place_totals() {
    const std::vector<std::pair<QString, QLabel*>> totals{{u"quantity"_s, sum_quantity_}, {u"amount"_s, sum_amount_}};
    // The labels are matched to columns by name, so they follow a column that was moved or
    // resized. The geometry takes the session's zoom into account.
    widgets::place_under_columns(grid_, strip_, totals, widgets::common_totals_geometry(s_.zoom, totals));
}

void kharid_bojeh_screen::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The placing done in the constructor ran before the window had its final layout, so it is
    // repeated once the screen is shown.
    place_totals();
}

void kharid_bojeh_screen::insert_line() {
    // A negative current row, as when no cell is current, is raised to 0, so the new line then
    // goes to the top.
    grid_->insert_row(std::max(grid_->current_row(), 0));
    dirty_ = true;
}

void kharid_bojeh_screen::delete_lines() {
    // The selection is a list of cells; the set reduces several selected cells of one line to a
    // single row number and sorts them.
    std::set<int> rows;
    for (const QModelIndex& i : grid_->selectionModel()->selectedIndexes()) rows.insert(i.row());
    if (rows.empty()) return;
    if (!active_prompts().yes_no(this, u" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد "_s)) return;
    // Rows go from the bottom up so that the numbers still to come stay right. With 1 and 3
    // selected, removing 1 first would turn 3 into 2. A number at or past row_count() has no line
    // to remove and is skipped.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it < grid_->row_count()) grid_->remove_row(*it);
    dirty_ = true;
}

// The order is: check the right, collect the lines, check the figures, write, then refresh what is
// remembered of the stored forecast.
bool kharid_bojeh_screen::save() {
    bool stored = false;
    const bool ok = guarded(this, u"ok"_s, [this, &stored] {
        // The right is checked here too, not only by the button's state.
        if (!s_.has_right(u"MENU_KHARID_UPDATEABLE"_s) || !loaded_)
            throw refusal(u"براي انجام اين عمل دسترسي لازم را نداريد"_s);
        std::vector<forecast_line> lines;
        for (int i = 0; i < grid_->row_count(); ++i) {
            auto t = [&](const QString& c) { return QString(grid_->text(i, c)).remove(u','); };
            lines.push_back({t(u"projeh"_s), t(u"center"_s), t(u"part"_s), t(u"part_name"_s), t(u"quantity"_s),
                             t(u"fee"_s), t(u"amount"_s)});
        }
        // Checked before anything is written, so one bad figure stores none of the lines. With
        // "12a" in the fee of the first line, that cell becomes current and the refusal is shown.
        if (const auto bad = first_unreadable_figure(lines)) {
            grid_->set_current(bad->first, bad->second);
            throw refusal(invalid_number_text(), u"SSDBGrid1"_s);
        }
        // seen_ makes the write conditional: false means the stored forecast no longer matches it
        // and nothing was replaced. Answering "no" returns with dirty_ still set and the typed
        // lines in the grid; "yes" writes again without the fingerprint, which replaces whatever
        // is stored.
        if (!save_forecast(*s_.conn, s_.company, rights_guard::of(s_), lines, s_.user_serial, s_.user_name, seen_)) {
            // Another user saved the forecast since it was read: replace it only when asked to.
            if (!active_prompts().yes_no(this, masterdata::base_data::changed_meanwhile_refusal())) return;
            save_forecast(*s_.conn, s_.company, rights_guard::of(s_), lines, s_.user_serial, s_.user_name);
        }
        // Without a new fingerprint the next save here would take this one for another user's
        // change.
        seen_ = forecast_fingerprint(*s_.conn, s_.company);
        dirty_ = false;
        stored = true;
        active_prompts().notice(this, u" ذخيره شد "_s);
        // The printed list shows the saved set; the grid stays as it is.
        stored_ = load_forecast(*s_.conn, s_.company);
    });
    // guarded() also succeeds when the user declined the replacement and the block returned early,
    // so stored is needed to tell that case from a real save.
    return ok && stored;
}

bool kharid_bojeh_screen::may_close_at_exit() {
    // With nothing unsaved the question is skipped and closing is allowed at once.
    return !dirty_ ||
           active_prompts().yes_no(this, u" تغييرات ذخيره نشده است ..... آيا مايليد از آنها صرف نظر شود "_s);
}

}  // namespace reports

ZAVLIN_DESCRIBED(purchase_forecast) {
    using namespace reports;
    register_screen(u"kharid_bojeh"_s, [](QWidget* p) { return new kharid_bojeh_screen(current_session(), p); });
    print_layouts::add({u"kharid_bojeh_rep"_s,
                        [](QWidget* w) {
                            auto* screen = qobject_cast<kharid_bojeh_screen*>(w);
                            // An empty grid prints nothing, although the lines printed are those
                            // of stored().
                            if (!screen || screen->lines()->row_count() == 0) return;
                            guarded(screen, u"kharid_bojeh_rep"_s, [&] {
                                session_state& st = current_session();
                                profit_print_texts t;
                                // Without a connection the title stays empty, and the headings
                                // keep only their fixed words.
                                const QString title =
                                    st.conn ? get_report_title(*st.conn, st.company, u"kharid_bojeh"_s) : QString();
                                t.title = u" گزارش "_s + title;
                                printed_profit p = print_profit(u"kharid_bojeh_rep"_s, screen->stored(), t, st);
                                p.document.title = u" گزارش چاپي "_s + title + u" & خريد "_s;
                                preview_printed(screen, u"kharid_bojeh_rep"_s, std::move(p));
                            });
                        },
                        u"kharid_bojeh"_s, u"SSDBGrid1"_s});
}
