/*
 * Builds two screens over the same twelve tabs, four scopes by three periods: one edits sales
 * targets, the other compares them with sales. build_tabs creates the tabs with their pickers and
 * period lists and calls back into each screen for the grid and buttons. A tab number from 1 to 12
 * ties everything together, as it indexes the control array and ends many object names by which
 * labels are found again. Picker and period list become a target_key, which goes to the store
 * functions; the rows that come back fill the grid and the totals. Printing works from the rows of
 * the last load or computation, not from the database.
 */
#include "salesmgmt/target_screens.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

#include "documents/document_screen.h"
#include "library/input_checks.h"
#include "library/jalali_calendar.h"
#include "library/key_filter_rules.h"
#include "library/lookup_catalogue.h"
#include "library/print_fill.h"
#include "library/print_layouts.h"
#include "library/refusal.h"
#include "library/report_layout_setup.h"
#include "library/report_setup_rules.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/core/money.h"
#include "platform/report/layout_store.h"
#include "platform/report/number_format.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/grid_totals.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "salesmgmt/announcement_store.h"
#include "salesmgmt/screen_parts.h"

namespace salesmgmt {

namespace {

// This and the two caption arrays below are indexed by scope or by period, so their order must
// match the scopes in target_tab_of and the period numbers 0 year, 1 month and 2 season.
const QString scope_captions[] = {QStringLiteral("اهداف كلي "), QStringLiteral("اهداف مراکز فروش "),
                                  QStringLiteral("اهداف نماينده هاي فروش"), QStringLiteral("اهداف مديريتهاي فروش")};
const QString control_captions[] = {QStringLiteral("کنترل اهداف كلي"), QStringLiteral("کنترل اهداف مراکز فروش"),
                                    QStringLiteral("کنترل اهداف نماينده هاي فروش"),
                                    QStringLiteral("کنترل اهداف مديريتهاي فروش")};
const QString period_captions[] = {QStringLiteral("اهداف ساليانه"), QStringLiteral("اهداف ماهيانه"),
                                   QStringLiteral("اهداف سه ماهه")};

// Joins a base name and a number without a separator: "SSDBGrid" and 8 give "SSDBGrid8". The
// findChild calls below rely on names built in this way.
QString n_name(const char* base, int n) {
    return QString::fromLatin1(base) + QString::number(n);
}

// For figures shown as whole numbers with thousands separators, such as the totals. The value
// counts hundredths, so 123400 stands for 1,234.
QString whole(hundredths v) {
    return report::format_value(QVariant(core::detail::format_fixed(v, 2, 2, false)), QStringLiteral("###,###"));
}

// A cell's number as typed, in millionths: the number at its start, 0 when there is none.
qint64 cell(const widgets::data_grid* g, int row, const QString& column) {
    return cell_micros(g->text(row, column));
}

// Zero becomes an empty cell, so an item without a fee shows a blank. cell() reads such a blank as
// 0 again, so nothing is lost on the way back.
QString cell_text(hundredths v) {
    return v == 0 ? QString() : core::detail::format_fixed(v, 2, -1, false);
}

// The picker's text is the name of its current entry. A text typed over it that names no entry
// leaves the list on some other row, whose targets must not be taken for the typed ones.
bool picker_names_entry(const widgets::lookup_combo* p) {
    const QString t = p->currentText().trimmed();
    // The position is tested before value() is asked, so the entry is read just when there is a
    // current one. Both sides are trimmed, so padding in a stored name does not make it differ
    // from the typed text.
    return !t.isEmpty() && p->position() >= 0 && p->value(p->display_column()).toString().trimmed() == t;
}

// The key column of tab n's picker; nothing when the picker is empty, and a refusal with the
// invalid-entry message when its text is not its current entry's name.
std::optional<QString> picker_key(const widgets::lookup_combo* p, target_scope scope) {
    if (p->currentText().trimmed().isEmpty()) return std::nullopt;
    if (!picker_names_entry(p)) throw refusal(not_in_list_text(), p->objectName());
    // The manager list has a name column and no code, so the name itself is the key; the centre
    // and agent lists give the value of their code column.
    return (scope == target_scope::manager ? p->currentText() : p->value().toString()).trimmed();
}

// The picker of a scope: centres, agents or managers.
widgets::lookup_combo* scope_picker(QWidget* parent, target_scope scope, int k, const db::row_set& rows) {
    // `k` is the period's number from 1 to 3, not the tab's number: the agent picker of the month
    // tab, tab 8, is named SSDBGrid_person2. Company tabs have no picker and build_tabs does not
    // call this for them, so the default branch serves the managers.
    auto* p = new widgets::lookup_combo(parent);
    using documents::document_column;
    switch (scope) {
    case target_scope::centre:
        p->setObjectName(n_name("SSDBGrid_center", k));
        // Widths are twips divided by 15 in whole numbers, so the fraction is dropped: 4683 / 15
        // gives 312 and 1058 / 15 gives 70.
        p->set_columns({document_column(QStringLiteral("center_name"), QStringLiteral("نام"), {}, 4683 / 15),
                        document_column(QStringLiteral("center_code"), QStringLiteral("مركز"), {}, 1058 / 15)
                            .with_alignment(widgets::cell_alignment::centre)});
        p->set_rows(rows);
        p->set_display_column(QStringLiteral("center_name"));
        p->set_value_column(QStringLiteral("center_code"));
        break;
    case target_scope::agent:
        p->setObjectName(n_name("SSDBGrid_person", k));
        p->set_columns({document_column(QStringLiteral("person_name"), QStringLiteral("نام"), {}, 4683 / 15),
                        document_column(QStringLiteral("person"), QStringLiteral("سريال"), {}, 1773 / 15)
                            .with_alignment(widgets::cell_alignment::centre)});
        p->set_rows(rows);
        p->set_display_column(QStringLiteral("person_name"));
        p->set_value_column(QStringLiteral("person"));
        break;
    default:
        p->setObjectName(n_name("SSDBGrid_collection", k));
        p->set_columns({document_column(QStringLiteral("person_name"), QStringLiteral("نام مدير"), {}, 4048 / 15)});
        p->set_rows(rows);
        p->set_display_column(QStringLiteral("person_name"));
        break;
    }
    // The box is as wide as the list's name column, so that a name can be read and typed.
    p->setMinimumWidth((scope == target_scope::manager ? 4048 : 4683) / 15);
    // Leaving the picker: an empty text or the name of the current entry passes; any other text
    // is refused and keeps the focus.
    p->set_leave_check([p] {
        // The test is the same one that picker_key applies when the tab is loaded or saved. Both
        // are needed, since an action can reach picker_key without the focus having left the box.
        if (p->currentText().trimmed().isEmpty() || picker_names_entry(p)) return true;
        active_prompts().message(p->window(), not_in_list_text());
        return false;
    });
    return p;
}

// The total labels of tab n's grid, named `name` + n and each standing under its column (a
// column drawn on a grid's second line puts its total on the second line under the column above
// it), in a strip right under the grid that `v` holds; they follow their columns when these are
// resized or moved and when the grid scrolls.
void totals_under(widgets::data_grid* grid, QWidget* page, QVBoxLayout* v, int n, int zoom,
                  std::initializer_list<std::pair<const char*, const char*>> totals_of) {
    // The strip is placed from the grid's bottom edge: it follows the grid without spacing.
    auto* under = new QVBoxLayout;
    under->setSpacing(0);
    under->addWidget(grid, 1);
    auto* strip = new QWidget(page);
    // The labels are children of the strip and are positioned by place_under_columns, not by a
    // layout, which is why each change of the header has to place them again.
    strip->setObjectName(n_name("totals", n));
    std::vector<std::pair<QString, QLabel*>> totals;
    for (const auto& [name, column] : totals_of) {
        auto* l = new QLabel(QStringLiteral("0"), strip);
        l->setObjectName(n_name(name, n));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        totals.emplace_back(QString::fromLatin1(column), l);
    }
    // The lambda outlives this function inside the connections, so it holds its own copies of the
    // pointers, the list and the zoom. The strip is the context object of each connection, so no
    // placing is attempted once the strip and its labels are gone.
    auto place = [grid, strip, totals, zoom] {
        widgets::place_under_columns(grid, strip, totals, widgets::common_totals_geometry(zoom, totals));
    };
    QHeaderView* header = grid->horizontalHeader();
    QObject::connect(header, &QHeaderView::sectionResized, strip, place);
    QObject::connect(header, &QHeaderView::sectionMoved, strip, place);
    QObject::connect(header, &QHeaderView::geometriesChanged, strip, place);
    QObject::connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, strip, place);
    // The first placing is called directly, as the connections above run it just when something
    // changes.
    place();
    under->addWidget(strip);
    v->addLayout(under, 1);
}

// Indexed by scope. The first entry is empty because the company scope has no picker to label.
const QString picker_labels[] = {QString(), QStringLiteral("مرکز فروش"), QStringLiteral("نماينده فروش"),
                                 QStringLiteral("مدير فروش")};

// Builds the four scope tabs with their three period tabs; `page` fills tab n's page. `front`
// names the period tab each scope opens on (year when none is given).
void build_tabs(QWidget* screen, session_state& s, std::array<target_tab_controls, 12>& tabs,
                const std::function<void(int, QWidget*, QVBoxLayout*, QGridLayout*)>& page,
                const QString* captions = scope_captions, const std::array<int, 4>& front = {0, 0, 0, 0}) {
    auto* outer = new QVBoxLayout(screen);
    auto* scopes = new QTabWidget(screen);
    scopes->setObjectName(QStringLiteral("SSTab1"));
    // The centres are the program's shared centre list.
    lookup_lists shared;
    // Read once and shared by the three period tabs of a scope. The array is indexed like the
    // scopes, which is why the company has an empty set in first place.
    const db::row_set lists[] = {db::row_set(), shared.rows(*s.conn, s.company, QStringLiteral("list_center")),
                                 target_agents(*s.conn, s.company),
                                 target_managers(*s.conn, s.company)};
    for (int sc = 0; sc < 4; ++sc) {
        auto* periods = new QTabWidget;
        periods->setObjectName(n_name("SSTab", sc + 2));
        for (int p = 0; p < 3; ++p) {
            // Numbers run through the periods of one scope before the next scope begins: scope 2
            // (agent) with period 1 (month) gives 2 * 3 + 1 + 1 = 8. target_tab_of turns 8 back
            // into the same pair.
            const int n = sc * 3 + p + 1;
            const target_tab t = target_tab_of(n);
            target_tab_controls& c = tabs[std::size_t(n - 1)];
            auto* w = new QWidget;
            auto* v = new QVBoxLayout(w);
            auto* head = new QGridLayout;
            if (sc > 0) {
                c.picker = scope_picker(w, t.scope, p + 1, lists[sc]);
                head->addWidget(new QLabel(picker_labels[sc], w), 0, 0);
                head->addWidget(c.picker, 0, 1);
            }
            if (p > 0) {
                c.period = new QComboBox(w);
                // These names end in the scope's number, not the tab's: the month list of the
                // agent scope, tab 8, is mmah3 and the season list of tab 9 is mfasl3.
                c.period->setObjectName(n_name(p == 1 ? "mmah" : "mfasl", sc + 1));
                c.period->addItems(p == 1 ? target_months() : target_seasons());
                c.period->setEditable(false);
                // A period is only chosen from its list: a typed letter or digit picks nothing.
                widgets::drop_typed_keys(c.period);
                head->addWidget(c.period, 0, 2);
            }
            // The empty column 3 takes the spare width. Picker and period list stay together at
            // the start, while whatever a screen puts in column 4, such as the control screen's
            // calculate button, moves to the far end.
            head->setColumnStretch(3, 1);
            v->addLayout(head);
            // The callback comes after the picker and the period list have been stored in the
            // tab's controls, because it connects to them where they are not null. Calling it
            // earlier would leave these lists without any effect.
            page(n, w, v, head);
            periods->addTab(w, period_captions[p]);
        }
        // The tab is chosen here, before the targets screen connects to currentChanged, so opening
        // the screen on this tab does not set off a load.
        periods->setCurrentIndex(front[std::size_t(sc)]);
        scopes->addTab(periods, captions[sc]);
    }
    outer->addWidget(scopes);
}

}  // namespace

// Takes 1 to 12; the scope is the whole part of (number - 1) / 3 and the period its remainder. For
// 6, 5 / 3 gives scope 1, the centres, and 5 % 3 gives period 2, the season. A number outside that
// range would read past the scope array.
target_tab target_tab_of(int number) {
    static const target_scope scopes[] = {target_scope::company, target_scope::centre, target_scope::agent,
                                          target_scope::manager};
    return {number, scopes[(number - 1) / 3], (number - 1) % 3};
}

// --- targets

sales_target_screen::sales_target_screen(session_state& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(QStringLiteral("sale_bojeh"));
    // Esc does not close this targets screen.
    set_closes_on_escape(this, false);
    setWindowTitle(QStringLiteral("اهداف فروش  & فروش"));
    setLayoutDirection(Qt::RightToLeft);
    using documents::document_column;
    // The item lists open on the items in use; once read again they hold the sellable ones.
    const db::row_set in_use = s.conn ? target_items(*s.conn, s.company) : db::row_set();
    // A second copy is sorted by name for the name column's list, while the code column's list
    // keeps the order in which the items were read.
    db::row_set in_use_by_name = in_use;
    in_use_by_name.sort(QStringLiteral("name"));
    // The item sets are captured by reference. That holds because build_tabs runs the callback for
    // all twelve tabs before it returns, while both sets still exist. The connections made inside
    // outlive the constructor and therefore capture just `this`, the tab number and the button
    // name.
    build_tabs(this, s, tabs_, [this, &in_use, &in_use_by_name](int n, QWidget* w, QVBoxLayout* v, QGridLayout*) {
        target_tab_controls& c = tabs_[std::size_t(n - 1)];
        c.grid = new widgets::data_grid(w);
        c.grid->setObjectName(n_name("SSDBGrid", n));
        // Widths as designed in twips, at 15 twips a pixel; the code stands on the left, the rest on
        // the right.
        const auto right = widgets::cell_alignment::leading;
        c.grid->set_columns(
            {document_column(QStringLiteral("part"), QStringLiteral("كد كالا"), {}, 3995 / 15)
                 .with_alignment(widgets::cell_alignment::trailing)
                 .with_max_length(20),
             document_column(QStringLiteral("part_name"), QStringLiteral("نام كالا"), {}, 6562 / 15).with_max_length(40),
             document_column(QStringLiteral("quantity"), QStringLiteral("تعداد"), QStringLiteral("###,###"), 2117 / 15)
                 .with_alignment(right)
                 .with_max_length(12),
             document_column(QStringLiteral("fee"), QStringLiteral("في"), QStringLiteral("###,###"), 2461 / 15)
                 .with_alignment(right)
                 .with_max_length(12),
             document_column(QStringLiteral("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###"), 2593 / 15)
                 .with_alignment(right)
                 .with_max_length(12)});
        c.grid->set_allow_add_new(true);
        c.grid->set_allow_delete(true);
        // A target may be negative: the cells take a minus sign.
        for (const char* col : {"quantity", "fee", "amount"})
            c.grid->set_key_filter(QString::fromLatin1(col), [](QChar ch) { return number_key(ch) || ch == u'-'; });
        // Each tab has its own pair of drop-downs, all working through the one lookups_ member of
        // the screen.
        const documents::item_drop_downs items =
            attach_item_drop_downs(this, c.grid, lookups_, s_, sellable_items_kind(), "SSDBDropDown1", "SSDBDropDown2",
                                   QStringLiteral("part"), QStringLiteral("part_name"),
                                   {.f9 = documents::item_drop_down_rules::narrowing::none, .names_by_name = true});
        // Both item lists show the code and the name alone, at their designed widths.
        for (widgets::grid_drop_down* list : {items.by_number, items.by_name})
            list->set_columns({document_column(QStringLiteral("number"), QStringLiteral("كد كالا"), {}, 2646 / 15),
                               document_column(QStringLiteral("name"), QStringLiteral("نام كالا"), {}, 5292 / 15)});
        if (s_.conn) {
            items.by_number->set_rows(in_use);
            items.by_name->set_rows(in_use_by_name);
        }
        // The totals stand right under the grid, the buttons under them.
        totals_under(c.grid, w, v, n, s_.zoom, {{"sum_quantity", "quantity"}, {"sum_amount", "amount"}});
        // The buttons keep their captions whole.
        auto* foot = new QGridLayout;
        int at = 0;
        for (const auto& [name, caption] : {std::pair{"m_calc", QStringLiteral("محاسبه")}, std::pair{"update", QStringLiteral("ذخيره")},
                                            std::pair{"copy_to_clip", QStringLiteral("کپي اطلاعات جاري به حافظه")},
                                            std::pair{"copy_from_clip", QStringLiteral("کپي اطلاعات حافظه بر روي اطلاعات جاري")}}) {
            auto* b = new QPushButton(caption, w);
            b->setObjectName(n_name(name, n));
            b->setMinimumWidth(b->sizeHint().width());
            const QString what = QString::fromLatin1(name);
            // One handler serves the four buttons and tells them apart by base name. Loading is
            // wrapped in guarded here because load_targets can throw a refusal from the picker;
            // save() does its own guarding.
            connect(b, &QPushButton::clicked, this, [this, n, what] {
                if (what == QStringLiteral("m_calc")) guarded(this, n_name("m_calc", n), [&] { load_targets(n); });
                if (what == QStringLiteral("update")) save(n);
                if (what == QStringLiteral("copy_to_clip")) copy_to_clip(n);
                if (what == QStringLiteral("copy_from_clip")) copy_from_clip(n);
            });
            // Load and save show the pictures of the main window's lists: calculate as on the
            // control screen, save as the record screens' save.
            if (what == QStringLiteral("m_calc")) widgets::show_list_picture(b, {"ImageList1", 6});
            if (what == QStringLiteral("update")) widgets::show_list_picture(b, {"MAIN_IMAGELIST", 7});
            // Tab 1 has neither a picker nor a period list, so the button is its means of loading
            // again. Each other tab has at least one of these lists, and choosing from it loads
            // the tab.
            if (what == QStringLiteral("m_calc") && n != 1) b->setVisible(false);
            // Calculate and save on the right; the two copy buttons side by side under the left
            // end of the grid, the copy button first.
            if (at < 2)
                foot->addWidget(b, 0, at);
            else
                foot->addWidget(b, 1, at + 1);
            // With the counter running from 0 to 3, calculate and save go to row 0, columns 0 and
            // 1, and the copy buttons to row 1, columns 3 and 4. Column 2 is left empty and
            // stretches, which keeps the two pairs apart.
            ++at;
        }
        foot->setColumnStretch(2, 1);
        v->addLayout(foot);
        connect(c.grid, &widgets::data_grid::after_column_update, this,
                [this, n](int row, const QString& column) { recompute(n, row, column); });
        if (c.period)
            connect(c.period, &QComboBox::activated, this, [this, n] {
                // Period choices are ignored until the window has been activated once; changeEvent
                // sets the flag. The picker's connection below has no such condition.
                if (activated_) guarded(this, tabs_[std::size_t(n - 1)].period->objectName(), [&] { load_targets(n); });
            });
        if (c.picker)
            connect(c.picker, &widgets::lookup_combo::chosen, this,
                    [this, n] { guarded(this, tabs_[std::size_t(n - 1)].picker->objectName(), [&] { load_targets(n); }); });
    }, scope_captions, {0, 2, 2, 1});  // the centre and agent scopes open on their quarters, the managers on a month
    // A period tab brought to the front loads when its grid is empty.
    for (int sc = 0; sc < 4; ++sc) {
        auto* periods = findChild<QTabWidget*>(n_name("SSTab", sc + 2));
        connect(periods, &QTabWidget::currentChanged, this, [this, sc](int index) {
            const int n = sc * 3 + index + 1;
            // A grid that holds rows is left as it is, so lines typed but not yet saved survive a
            // visit to another tab. A tab without rows is read again each time it comes to the
            // front.
            if (tabs_[std::size_t(n - 1)].grid->row_count() == 0) guarded(this, n_name("SSTab", sc + 2), [&] { load_targets(n); });
        });
    }
}

void sales_target_screen::changeEvent(QEvent* e) {
    // The flag is set at the first activation and is not cleared afterwards, so it means that the
    // screen has been active at least once, not that it is active now.
    if (screen_activated(this, e)) activated_ = true;
    QWidget::changeEvent(e);
}

// Three outcomes are possible: a key, nothing when the tab's picker is empty, or a refusal when
// the picker's text names no current entry. Fields that do not belong to the tab keep their
// defaults. Tab 8 fills person and month, tab 4 just the centre, and tab 1 nothing at all, which
// is the key of the company's yearly targets.
std::optional<target_key> sales_target_screen::key_of(int n) const {
    const target_tab t = target_tab_of(n);
    const target_tab_controls& c = tabs_[std::size_t(n - 1)];
    target_key k;
    if (c.picker) {
        const std::optional<QString> picked = picker_key(c.picker, t.scope);
        if (!picked) return std::nullopt;
        const QString v = *picked;
        if (t.scope == target_scope::centre) k.center = v;
        if (t.scope == target_scope::agent) k.person = v;
        if (t.scope == target_scope::manager) k.collection = v;
    }
    // Period 0 has no list and c.period is null there, so the text is read just under the matching
    // period number.
    if (t.period == 1) k.month = c.period->currentText().trimmed();
    if (t.period == 2) k.fasl = c.period->currentText().trimmed();
    return k;
}

void sales_target_screen::load_targets(int n) {
    // The key is settled before the grid is cleared. With an empty picker, or one that refuses its
    // text, the rows on the screen therefore stay as they were.
    const auto key = key_of(n);
    if (!key) return;
    const target_tab_controls& c = tabs_[std::size_t(n - 1)];
    c.grid->clear_rows();
    hundredths q = 0, a = 0;
    std::vector<QVector<QVariant>> printed;
    for (const target_line& l : salesmgmt::load_targets(*s_.conn, s_.company, *key)) {
        c.grid->add_row({l.part, l.part_name, cell_text(l.quantity), cell_text(l.fee), cell_text(l.amount)});
        // The printed row is built beside the grid row and differs from it in two ways: zeros are
        // written out instead of left blank, and a sixth column, CENTER, is added with an empty
        // text.
        printed.push_back({l.part, l.part_name, core::detail::format_fixed(l.quantity, 2, -1, false),
                           core::detail::format_fixed(l.fee, 2, -1, false),
                           core::detail::format_fixed(l.amount, 2, -1, false), QString()});
        q += l.quantity;
        a += l.amount;
    }
    // One set serves all twelve tabs, so it holds the tab loaded last, whichever tab is in front.
    // Edits in a grid do not reach it until save() loads the tab again.
    last_loaded_ = db::row_set({QStringLiteral("part"), QStringLiteral("part_name"), QStringLiteral("quantity"),
                                QStringLiteral("fee"), QStringLiteral("amount"), QStringLiteral("CENTER")},
                               std::move(printed));
    // The labels were named in totals_under with the same base name and number. They are filled
    // here and nowhere else in this screen, so typed or pasted rows count in the totals after the
    // next load.
    findChild<QLabel*>(n_name("sum_quantity", n))->setText(whole(q));
    findChild<QLabel*>(n_name("sum_amount", n))->setText(whole(a));
}

std::vector<target_line> sales_target_screen::lines_of(int n) const {
    const widgets::data_grid* g = tabs_[std::size_t(n - 1)].grid;
    std::vector<target_line> out;
    for (int r = 0; r < g->row_count(); ++r) {
        // Whether a quantity was given is decided on the number in millionths, before it is
        // reduced to hundredths: 0.001 reads as 1000 and counts as given, whatever remains of it
        // in hundredths. The flag travels with the line as its last field.
        const qint64 quantity = cell(g, r, QStringLiteral("quantity"));
        out.push_back({g->text(r, QStringLiteral("part")).trimmed(), g->text(r, QStringLiteral("part_name")).trimmed(),
                       stored_hundredths(quantity), stored_hundredths(cell(g, r, QStringLiteral("fee"))),
                       stored_hundredths(cell(g, r, QStringLiteral("amount"))), quantity != 0});
    }
    return out;
}

// Returns true just when the store has been written and the tab loaded again; a refusal, an error
// or the answer no leaves `saved` false. The checks come before the question, so the user is not
// asked to confirm something that cannot be saved.
bool sales_target_screen::save(int n) {
    bool saved = false;
    guarded(this, n_name("update", n), [&] {
        const std::vector<target_line> lines = lines_of(n);
        // The refusal names the grid of this tab, as the ones below name the picker, so that it
        // points at the control concerned.
        if (const auto dup = duplicate_target_item(lines)) throw refusal(duplicate_target_text(*dup), tabs_[std::size_t(n - 1)].grid->objectName());
        const auto key = key_of(n);
        // key_of returns nothing just for tabs with a picker, so the last message can stand for
        // the manager and c.picker is not null in the throw below.
        if (!key) {
            const target_scope scope = target_tab_of(n).scope;
            const QString what = scope == target_scope::centre  ? QStringLiteral(" مرکز مشخص نشده است ....  ثبت امكان پذير نيست ")
                                 : scope == target_scope::agent ? QStringLiteral(" نماينده فروش مشخص نشده است ....  ثبت امكان پذير نيست ")
                                                                : QStringLiteral(" مدير فروش مشخص نشده است ....  ثبت امكان پذير نيست ");
            throw refusal(what, tabs_[std::size_t(n - 1)].picker->objectName());
        }
        // This return leaves the lambda, not save(); the function still goes on to return `saved`.
        if (!active_prompts().yes_no(this, QStringLiteral("آيا شما مطمئن هستيد ؟ "))) return;
        save_targets(*s_.conn, s_.company, rights_guard::of(s_), *key, lines, {s_.user_serial, s_.user_name});
        // Loading again replaces the typed rows with the stored ones and brings the totals and the
        // printed rows up to date with them.
        load_targets(n);
        active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
        saved = true;
    });
    return saved;
}

void sales_target_screen::copy_to_clip(int n) {
    if (!active_prompts().yes_no(this, QStringLiteral(" اطلاعات جاري به حافظه موقت کپي ميگردد ") + QStringLiteral("\r\r") +
                                           QStringLiteral(" آيا شما مطمئن هستيد ؟ ")))
        return;
    widgets::data_grid* g = tabs_[std::size_t(n - 1)].grid;
    // The buffer belongs to the screen, not to a tab, which is what lets rows be carried from one
    // scope or period to another. Each copy replaces the previous one, and copying an empty grid
    // empties the buffer.
    clip_.clear();
    for (int r = 0; r < g->row_count(); ++r) {
        QStringList cells;
        // The cells are kept as the grid's text, in the order in which its columns were set up.
        // copy_from_clip passes the list straight to add_row, so this order and the column order
        // have to change together.
        for (const char* col : {"part", "part_name", "quantity", "fee", "amount"}) cells << g->text(r, QString::fromLatin1(col));
        clip_.push_back(cells);
    }
    if (g->row_count() > 0) g->set_current(0, g->column_name(0));  // the copy leaves the first row current
}

void sales_target_screen::copy_from_clip(int n) {
    if (!active_prompts().yes_no(this, QStringLiteral(" اطلاعات حافظه موقت به اطلاعات جاري کپي ميگردد ") +
                                           QStringLiteral("\r\r") + QStringLiteral(" آيا شما مطمئن هستيد ؟ ")))
        return;
    // The tab's own rows stay; the kept rows follow them.
    widgets::data_grid* grid = tabs_[std::size_t(n - 1)].grid;
    // Pasting neither merges nor compares items. If it leaves the same item twice, the duplicate
    // check in save() is what stops it. The buffer is kept, so it can be pasted into several tabs.
    for (const QStringList& cells : clip_) grid->add_row(cells);
}

// Keeps quantity, fee and amount in step after an edit. A change of quantity or fee rewrites the
// amount; a typed amount rewrites the fee instead and leaves the quantity alone. For quantity 10
// and amount 250, target_fee is given 250000000 and 10000000, both in millionths.
void sales_target_screen::recompute(int n, int row, const QString& column) {
    widgets::data_grid* g = tabs_[std::size_t(n - 1)].grid;
    const qint64 q = cell(g, row, QStringLiteral("quantity")), f = cell(g, row, QStringLiteral("fee")),
                 a = cell(g, row, QStringLiteral("amount"));
    if (column == QStringLiteral("quantity") || column == QStringLiteral("fee")) {
        const auto amount = target_amount(q, f);
        // When the function gives no value, the cell is emptied rather than left with a figure
        // that no longer fits the other two.
        g->set_text(row, QStringLiteral("amount"), amount ? cell_text(*amount) : QString());
    } else if (column == QStringLiteral("amount") && q != 0) {
        const auto fee = target_fee(a, q);
        g->set_text(row, QStringLiteral("fee"), fee ? cell_text(*fee) : QString());
    }
}

// --- control

target_control_screen::target_control_screen(session_state& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(QStringLiteral("sale_bojeh_part"));
    setWindowTitle(QStringLiteral("کنترل اهداف فروش & فروش"));
    setLayoutDirection(Qt::RightToLeft);
    using documents::document_column;
    build_tabs(this, s, tabs_, [this](int n, QWidget* w, QVBoxLayout* v, QGridLayout* head) {
        target_tab_controls& c = tabs_[std::size_t(n - 1)];
        const target_tab t = target_tab_of(n);
        if (t.period == 0) {
            // Year tabs alone get a date box, named by scope: tabs 1, 4, 7 and 10 give mdate1 to
            // mdate4. The temporary byte array lives until the call has finished, so the pointer
            // taken from it is valid for checked_date_box.
            c.to_date =
                checked_date_box(w, n_name("mdate", (n - 1) / 3 + 1).toLatin1().constData(), date_check::on_leave);
            // Today as the session read it from the server's clock.
            c.to_date->set_date_text(s_.today);
            head->addWidget(new QLabel(QStringLiteral("تا تاريخ"), w), 1, 0);
            head->addWidget(c.to_date, 1, 1);
        }
        auto* calc = new QPushButton(QStringLiteral("محاسبه"), w);
        // calculate() passes this same name to guarded, so the button and the operation it starts
        // are known under one name.
        calc->setObjectName(n_name("m_calc", n));
        widgets::show_list_picture(calc, {"ImageList1", 6});
        connect(calc, &QPushButton::clicked, this, [this, n] { calculate(n); });
        head->addWidget(calc, 0, 4);
        c.grid = new widgets::data_grid(w);
        c.grid->setObjectName(n_name("SSDBGrid", n));
        // Two-line rows: the amounts' line under the quantities', the code under the name; the widths
        // as designed in twips, at 15 twips a pixel, each second-line column as wide as the one above.
        c.grid->set_columns({document_column(QStringLiteral("percent_quantity"), QStringLiteral("درصد مانده"), {}, 2143 / 15),
                             document_column(QStringLiteral("mandeh_quantity"), QStringLiteral("تعداد مانده"), QStringLiteral("###,###.##"), 2646 / 15),
                             document_column(QStringLiteral("sale_quantity"), QStringLiteral("تعداد فروش رفته"), QStringLiteral("###,###.##"), 2646 / 15),
                             document_column(QStringLiteral("bojeh_quantity"), QStringLiteral("مصوب تعداد فروش"), QStringLiteral("###,###.##"), 2646 / 15),
                             document_column(QStringLiteral("part_name"), QStringLiteral("نام كالا"), {}, 7567 / 15),
                             document_column(QStringLiteral("percent_amount"), QStringLiteral("درصد مانده"), {}, 2143 / 15),
                             document_column(QStringLiteral("mandeh_amount"), QStringLiteral("مبلغ مانده"), QStringLiteral("###,###"), 2646 / 15),
                             document_column(QStringLiteral("sale_amount"), QStringLiteral("مبلغ فروش رفته"), QStringLiteral("###,###"), 2646 / 15),
                             document_column(QStringLiteral("bojeh_amount"), QStringLiteral("مصوب مبلغ فروش"), QStringLiteral("###,###"), 2646 / 15),
                             document_column(QStringLiteral("part"), QStringLiteral("کد کالا"), {}, 7567 / 15)});
        // Pairs the columns by position: column 5 goes under 0, and so on to 9 under 4. The list
        // above must therefore hold the five first-line columns and then their five partners in
        // the same order.
        for (int k = 0; k < 5; ++k) c.grid->stack_under(c.grid->column_name(k + 5), c.grid->column_name(k));
        c.grid->set_read_only(true);
        // The quantities' totals on the upper line under target, sold, remaining and percentage,
        // the amounts' on the line beneath.
        totals_under(c.grid, w, v, n, s_.zoom,
                     {{"quantity_bojeh", "bojeh_quantity"}, {"quantity_sale", "sale_quantity"},
                      {"quantity_mandeh", "mandeh_quantity"}, {"quantity_percent", "percent_quantity"},
                      {"amount_bojeh", "bojeh_amount"}, {"amount_sale", "sale_amount"},
                      {"amount_mandeh", "mandeh_amount"}, {"amount_percent", "percent_amount"}});
        // Choosing a month, a season or the tab's centre, agent or manager from its list
        // computes the tab again, as its button does.
        if (c.period) connect(c.period, &QComboBox::activated, this, [this, n](int) { calculate(n); });
        // A choice from either list starts the full calculation. calculate() refuses an empty
        // picker, so choosing a month before a centre brings up the message about the centre.
        if (c.picker)
            connect(c.picker, &widgets::lookup_combo::chosen, this, [this, n](int) { calculate(n); });
    }, control_captions);
    // The window holds a grid's first line whole, with the frames around it.
    int first_line = 0;
    // The first five columns are the upper line; the stacked ones take no width of their own. With
    // the designed widths this is 142 + 3 * 176 + 504 = 1174, so the window becomes 1274 wide. Tab
    // 1 can stand for the others, as the grids are set up alike.
    for (int k = 0; k < 5; ++k) first_line += tabs_[0].grid->column(tabs_[0].grid->column_name(k)).width;
    resize(first_line + 100, 640);
}

// Takes the full object name with its tab number, such as quantity_sale8, and gives null when no
// label bears it.
QLabel* target_control_screen::total(const QString& name) const {
    return findChild<QLabel*>(name);
}

// Works out the number of the tab in front from the two nested tab widgets, by the numbering of
// build_tabs: scope 1 with period 2 gives 1 * 3 + 2 + 1 = 6. Each scope remembers its own period
// tab, so the period has to be asked of the widget of the current scope.
int target_control_screen::active_tab() const {
    const int scope = findChild<QTabWidget*>(QStringLiteral("SSTab1"))->currentIndex();
    const int period = findChild<QTabWidget*>(n_name("SSTab", scope + 2))->currentIndex();
    return scope * 3 + period + 1;
}

// Gives the period as a line for the printed report. Each branch reads just the control its kind
// of tab owns, since the date box is null outside the year tabs and the period list is null on
// them.
QString target_control_screen::period_line(int n) const {
    const target_tab_controls& c = tabs_[std::size_t(n - 1)];
    switch (target_tab_of(n).period) {
    case 0:
        return QStringLiteral(" تا تاريخ : ") + c.to_date->date_text();
    case 1:
        return QStringLiteral(" ماه : ") + c.period->currentText();
    default:
        return c.period->currentText();
    }
}

QString target_control_screen::scope_line(int n) const {
    const target_tab_controls& c = tabs_[std::size_t(n - 1)];
    switch (target_tab_of(n).scope) {
    // The company tabs have a null picker, so this case has to return before any text is read from
    // it.
    case target_scope::company:
        return {};
    case target_scope::centre:
        return QStringLiteral(" مرکز : ") + c.picker->currentText();
    case target_scope::agent:
        return QStringLiteral(" نماينده فروش : ") + c.picker->currentText();
    case target_scope::manager:
        break;
    }
    return QStringLiteral(" مدير فروش : ") + c.picker->currentText();
}

namespace {

// A printed layout over `rows` with the company header and the title of `title_code`; `start`
// fills the screen's own header lines.
report::report_document print_rows(session_state& s, const QString& layout, const QString& title_code,
                                   const db::row_set& rows, QString* message,
                                   const std::function<void(report::report_run&)>& start) {
    report::loaded_layout loaded = load_print_layout(layout, s);
    // The message about the layout is passed out instead of shown here, so that the caller decides
    // when the user sees it.
    if (message) *message = loaded.message;
    report::report_run run(std::move(loaded.design));
    start_print_run(run, rows, s);
    const QString title =
        QStringLiteral(" گزارش ") + (s.conn ? get_report_title(*s.conn, s.company, title_code) : QString());
    // The hook refers to local variables by reference. This is sound because render() runs below,
    // before they go out of scope; the run must not be kept beyond this function.
    run.hooks.start = [&](report::report_run& r) {
        fill_company_header(r, s);
        r.ctl(QStringLiteral("Label11")).text = title;
        // The screen's own lines are filled last, after the company header and the title, so they
        // win if they write to the same control.
        if (start) start(r);
    };
    run.hooks.fetch = [](report::report_run& r) {
        // The row number is taken from the run while printing, so the rows themselves need no
        // number column.
        r.ctl(QStringLiteral("radif")).text = QString::number(r.record_number());
    };
    run.hooks.format = fill_page_number;
    return run.render();
}

void show_document(QWidget* screen, const QString& layout, const std::function<report::report_document(QString*)>& make) {
    guarded(screen, layout, [&] {
        QString message;
        // The document is rendered before the preview is constructed, so a failure in `make`
        // leaves no window behind. The notice about the layout follows the rendering because
        // rendering is what fills the message.
        auto* preview = new report::report_preview(make(&message));
        if (!message.isEmpty()) active_prompts().notice(screen, message);
        // The preview is created without a parent, so it deletes itself when it is closed.
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->setObjectName(layout);
        show_form(preview);
    });
}

}  // namespace

// Prints the rows of the last load, not the grid's present content, so edits made since then do
// not appear.
report::report_document sales_target_document(sales_target_screen& screen, QString* message) {
    return print_rows(current_session(), QStringLiteral("SALE_bojeh_rep"), QStringLiteral("SALE_bojeh"),
                      screen.last_loaded(), message, {});
}

report::report_document target_control_document(target_control_screen& screen, QString* message) {
    const int n = screen.active_tab();
    // The period and scope lines are the controls as they stand now; the rows are those of the
    // tab's last computation.
    const QString period = screen.period_line(n), scope = screen.scope_line(n);
    // A tab not computed since the screen opened prints an empty list.
    widgets::data_grid* g = screen.tab(n).grid;
    return print_rows(current_session(), QStringLiteral("sale_bojeh_part_rep"), QStringLiteral("sale_bojeh_part"),
                      g->bound() ? g->source() : db::row_set(), message, [&](report::report_run& r) {
                          r.ctl(QStringLiteral("text1")).text = period;
                          r.ctl(QStringLiteral("text2")).text = scope;
                      });
}

// Computes one tab and returns true just when the grid and all its totals have been filled. It
// builds its key itself rather than through a function like the targets screen's key_of, because
// here an empty picker is refused with a message naming what is missing instead of being passed
// over.
bool target_control_screen::calculate(int n) {
    bool done = false;
    guarded(this, n_name("m_calc", n), [&] {
        const target_tab t = target_tab_of(n);
        const target_tab_controls& c = tabs_[std::size_t(n - 1)];
        target_key k;
        if (c.picker) {
            const std::optional<QString> picked = picker_key(c.picker, t.scope);
            if (!picked) {
                const QString what = t.scope == target_scope::centre  ? QStringLiteral("مرکز مشخص نشده است ....  ثبت امكان پذير نيست")
                                     : t.scope == target_scope::agent ? QStringLiteral("نماينده فروش مشخص نشده است ....  ثبت امكان پذير نيست")
                                                                      : QStringLiteral("مدير فروش مشخص نشده است ....  ثبت امكان پذير نيست");
                throw refusal(what, c.picker->objectName());
            }
            const QString v = *picked;
            if (t.scope == target_scope::centre) k.center = v;
            if (t.scope == target_scope::agent) k.person = v;
            if (t.scope == target_scope::manager) k.collection = v;
        }
        // The year tabs run up to their date; the others over their month or season.
        date_window window;
        if (t.period == 0) {
            // Only the end of the window is set on a year tab; its start keeps the default value
            // of date_window.
            window.to = c.to_date->date_text();
        } else if (t.period == 1) {
            // The period is handed on in two forms: by name in the key and as dates in the window.
            // Both come from the same text, so they cannot point at different months; the
            // session's fiscal year supplies the year.
            k.month = c.period->currentText().trimmed();
            window = month_window(s_.fiscal_year, k.month);
        } else {
            k.fasl = c.period->currentText().trimmed();
            window = season_window(s_.fiscal_year, k.fasl);
        }
        // The guard object follows begin_busy, so end_busy runs exactly for a begin that
        // succeeded, and also when target_control throws.
        begin_busy();
        struct busy_end {
            ~busy_end() { end_busy(); }
        } busy;
        const target_control_result r = target_control(*s_.conn, s_.company, k, t.scope, window);
        // Binding replaces the previous rows. The bound set is also what target_control_document
        // prints, so screen and paper show the same computation.
        c.grid->bind(r.rows);
        // Fills one of the tab's eight totals; the names must match those given to totals_under,
        // as the label is used without a null check. The remainder is target minus sales and turns
        // negative once more is sold than planned: 100 against 130 gives -30.
        auto set = [&](const char* name, const QString& text) { total(n_name(name, n))->setText(text); };
        set("quantity_bojeh", whole(r.bojeh_quantity));
        set("quantity_sale", whole(r.sale_quantity));
        set("quantity_mandeh", whole(r.bojeh_quantity - r.sale_quantity));
        set("quantity_percent", remaining_percent(r.bojeh_quantity, r.sale_quantity));
        set("amount_bojeh", whole(r.bojeh_amount));
        set("amount_sale", whole(r.sale_amount));
        set("amount_mandeh", whole(r.bojeh_amount - r.sale_amount));
        set("amount_percent", remaining_percent(r.bojeh_amount, r.sale_amount));
        done = true;
    });
    return done;
}

// Has to run before the screens or their print layouts can be opened by name. Each factory and
// print action is called later and asks for the current session at that moment.
void register_target_screens() {
    register_screen(QStringLiteral("sale_bojeh"), [](QWidget* p) { return new sales_target_screen(current_session(), p); });
    register_screen(QStringLiteral("sale_bojeh_part"),
                    [](QWidget* p) { return new target_control_screen(current_session(), p); });
    print_layouts::add({QStringLiteral("SALE_bojeh_rep"),
                        [](QWidget* w) {
                            // The print action receives a plain widget. For anything but a targets
                            // screen the cast gives null and nothing happens; the control screen's
                            // entry below works the same way.
                            if (auto* screen = qobject_cast<sales_target_screen*>(w))
                                show_document(screen, QStringLiteral("SALE_bojeh_rep"),
                                              [screen](QString* m) { return sales_target_document(*screen, m); });
                        },
                        QStringLiteral("SALE_BOJEH")});
    print_layouts::add({QStringLiteral("sale_bojeh_part_rep"),
                        [](QWidget* w) {
                            if (auto* screen = qobject_cast<target_control_screen*>(w))
                                show_document(screen, QStringLiteral("sale_bojeh_part_rep"),
                                              [screen](QString* m) { return target_control_document(*screen, m); });
                        },
                        QStringLiteral("SALE_BOJEH_PART")});
}

}  // namespace salesmgmt
