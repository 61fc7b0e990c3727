/*
 * Builds the marketing and score reports: the contact lists, the counts per marketer or per month,
 * and the scores by invoice, buyer or agent. Each constructor lays out filters and columns on the
 * shared report frame, loads the choice lists and sets the default dates. A calculation then runs
 * in two steps: prepare_calc reads the widgets into plain values and returns a pair of functions,
 * the first querying on the connection it is given and the second putting the result into grid 1
 * and its totals. The two functions share the rows through a shared pointer. Filter boxes that a
 * kind of screen does not have stay null, and the code that reads them relies on that.
 */
#include "salesmgmt/marketing_lists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/widgets_style.h"
#include "platform/core/exact_total.h"
#include "reports/report_lists.h"
#include "reports/report_period.h"
#include "salesmgmt/screen_parts.h"
#include "salesmgmt/target_store.h"

using namespace Qt::StringLiterals;

namespace salesmgmt {

namespace {

// A date box without a date holds the separators between blanks, ten characters as in yyyy/mm/dd,
// and not an empty string.
const QString empty_date = u"    /  /  "_s;

// `name` serves both as the screen's registered name and as the name given to the report frame;
// `caption` is the window title.
struct list_text {
    QString name, caption;
};

// The book's texts stand after the switch, so a value is returned on each path. Registration and
// the constructor both take the name from here, which keeps them equal.
list_text text_of(marketing_list k) {
    switch (k) {
    case marketing_list::paygir:
        return {u"sale_bazar_paygir"_s, u"پيگيريهاي انجام نشده & فروش"_s};
    case marketing_list::daily:
        return {u"sale_bazar_daily"_s, u"برنامه روزانه بازاريابها & فروش"_s};
    case marketing_list::book:
        break;
    }
    return {u"sale_bazar_book"_s, u"دفتر اطلاعات بازاريابي & فروش"_s};
}

// Returns the code behind the chosen entry, not the text shown. A box that this screen lacks, or
// one left blank, gives an empty string, meaning no choice. Typed text that matches no entry
// throws a refusal carrying `name`, so a calculation never starts with a misspelt agent or project
// taken as blank.
QString picked(widgets::lookup_combo* box, const QString& name) {
    if (!box || box->currentText().trimmed().isEmpty()) return {};
    if (box->position() < 0) throw refusal(not_in_list_text(), name);
    return box->value().toString().trimmed();
}

}  // namespace

// Builds one of three lists that share a grid but differ in filters: the book has two date windows
// and the text, result and project fields, `paygir` has the late check box, and `daily` has just
// the window and the agent.
marketing_list_screen::marketing_list_screen(session_state& s, marketing_list kind, QWidget* parent)
    : report_frame(s, text_of(kind).name, text_of(kind).caption, parent), kind_(kind) {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    auto checked = [this](widgets::jalali_date_edit* d) {
        check_date_on_leave(d, this);
    };
    // The next free row of the filter grid. The two lambdas below hold it by reference and move it
    // on, so the order of the calls is the order on screen.
    int row = 0;
    // A date window's two boxes stand side by side under its label.
    auto under_label = [g, &row] {
        // Expects the label in column 0 and the boxes in column 1 of the current row, as
        // add_date_range has just left them, so it must follow that call directly. Starting at row
        // 0, the label goes to row 0 and the boxes to row 1, both in column 1, and the next free
        // row is 2.
        QWidget* label = g->itemAtPosition(row, 0)->widget();
        QLayoutItem* boxes = g->itemAtPosition(row, 1);
        g->removeWidget(label);
        g->removeItem(boxes);
        QLayout* box = boxes->layout();
        // A layout that still has a parent cannot be added to another place, so it is detached
        // before addLayout takes it over again.
        box->setParent(nullptr);
        g->addWidget(label, row, 1);
        g->addLayout(box, row + 1, 1);
        row += 2;
    };
    const bool book = kind == marketing_list::book;
    if (book) {
        // The window on the contact's own date exists for the book alone; for the other kinds
        // date1_ and date2_ stay null and filters() leaves those two dates empty.
        std::tie(date1_, date2_) = add_date_range(row, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
        under_label();
        checked(date1_);
        checked(date2_);
    }
    // The window on the next contact exists for each kind. It starts at row 2 for the book, below
    // the first window, and at row 0 otherwise.
    std::tie(date3_, date4_) = add_date_range(row, 0,
                                              kind == marketing_list::paygir ? u"از تاريخ"_s
                                              : kind == marketing_list::daily ? u"تماس بعدي از"_s
                                                                              : u"تماس بعدي"_s,
                                              u"mdate3"_s, u"mdate4"_s);
    under_label();
    checked(date3_);
    checked(date4_);
    auto field = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, page);
        // The caption's object name is derived from the field's, so the field must have its name
        // before it is passed in: `result_list` gives `result_list_caption`.
        l->setObjectName(w->objectName() + u"_caption"_s);
        g->addWidget(l, row, 0);
        // The row moves on here, after the caption has been placed on the same row.
        g->addWidget(w, row++, 1);
    };
    agent_ = new widgets::lookup_combo(page);
    agent_->setObjectName(u"person_sale_list"_s);
    agent_->set_columns(
        {reports::report_column(u"serial"_s, u"سريال"_s, 70), reports::report_column(u"name"_s, u"نام شخص"_s, 220)});
    agent_->set_display_column(u"name"_s);
    agent_->set_value_column(u"serial"_s);
    agent_->setMinimumWidth(240);
    require_in_list(agent_, this);
    field(u"نماينده فروش"_s, agent_);
    if (kind == marketing_list::paygir) {
        late_ = new QCheckBox(u"محاسبه با تاخير"_s, page);
        late_->setObjectName(u"takhir"_s);
        // The check box carries its own text, so it takes a row without a caption label.
        g->addWidget(late_, row++, 1);
    }
    if (book) {
        customer_ = new QLineEdit(page);
        customer_->setObjectName(u"mperson_name"_s);
        field(u"نام مشتري"_s, customer_);
        attach_ = new QLineEdit(page);
        attach_->setObjectName(u"Mattach"_s);
        field(u"توضيحات"_s, attach_);
        result_ = new QComboBox(page);
        result_->setObjectName(u"result_list"_s);
        // The result may be typed freely: filters() takes the text of this box as it stands,
        // without the check against the list that the agent and the project go through.
        result_->setEditable(true);
        result_->setMinimumWidth(200);
        field(u"نتيجه"_s, result_);
        projeh_ = new widgets::lookup_combo(page);
        projeh_->setObjectName(u"projeh_list"_s);
        projeh_->setMinimumWidth(200);
        // Every project of the company, a finished one too: contacts of any project are listed.
        projeh_->set_columns({reports::report_column(u"projeh_code"_s, u"پروژه"_s, 70),
                              reports::report_column(u"projeh_name"_s, u"نام"_s, 200)});
        projeh_->set_display_column(u"projeh_name"_s);
        projeh_->set_value_column(u"projeh_code"_s);
        guarded(this, u"load"_s, [&] { projeh_->set_rows(marketing_projects(*session().conn, session().company)); });
        // No project is chosen at the start, so the list is not narrowed until the user picks one.
        projeh_->setCurrentIndex(-1);
        require_in_list(projeh_, this);
        field(u"پروژه"_s, projeh_);
    }
    // This is grid 1, the number under which the calculation binds its rows.
    widgets::data_grid* grid =
        add_grid(1, QString(),
                 {reports::report_column(u"attach"_s, u"توضيح"_s, 220),
                  reports::report_column(u"person_name"_s, u"نام مشتري"_s, 200),
                  reports::report_column(u"f_person"_s, u"نام نماينده فروش"_s, 180),
                  reports::report_column(u"result"_s, u"نتيجه"_s, 130),
                  reports::report_column(u"date_next"_s, u"تماس بعدي"_s, 85),
                  reports::report_column(u"time"_s, u"ساعت"_s, 60), reports::report_column(u"date"_s, u"تاريخ"_s, 85)});
    // Trims just the text about to be shown in the three name and text columns; the bound rows
    // keep their values.
    grid->set_row_look([](int, const QString& column, widgets::cell_look& look) {
        if (column == u"attach"_s || column == u"person_name"_s || column == u"f_person"_s)
            look.text = look.text.trimmed();
    });
    clear_button()->hide();
    // The fields and the list stand in the window itself: the screen has no tabs.
    filters_above_tabs(1);
    guarded(this, u"load"_s, [this] {
        session_state& st = session();
        // Saved layouts are applied once the grid exists, as they act on its columns.
        load_layouts();
        agent_->set_rows(marketing_list_agents(*st.conn, st.company));
        agent_->setCurrentIndex(-1);
        // The results box belongs to the book alone. Filling an empty combo box makes its first
        // entry current, so the choice and the edit text are cleared afterwards; otherwise the
        // first result would act as a filter nobody chose.
        if (result_) {
            result_->addItems(reports::coded_list(*st.conn, st.company, masterdata::coded_list_kind::marketing_results));
            result_->setCurrentIndex(-1);
            result_->setEditText(QString());
        }
        // Comes last in the load because it writes into the date boxes and the check box built
        // above.
        clear_filters();
    });
}

// Sets the default dates from the stored contacts. With contacts from 1402/01/05 to 1402/09/20 the
// book shows that whole span and leaves the next-contact window blank, while the other two kinds
// put 1402/09/20 into both ends of theirs.
void marketing_list_screen::clear_filters() {
    session_state& s = session();
    const auto [first, last] = marketing_date_range(*s.conn, s.company);
    // A blank last date means there is no range to offer; both ends are then blanked together, so
    // a window is never left with just one default end.
    const bool none = last.trimmed().isEmpty();
    if (kind_ == marketing_list::book) {
        date1_->set_date_text(none ? empty_date : first);
        date2_->set_date_text(none ? empty_date : last);
        date3_->set_date_text(empty_date);
        date4_->set_date_text(empty_date);
    } else {
        date3_->set_date_text(none ? empty_date : last);
        date4_->set_date_text(none ? empty_date : last);
    }
    if (late_) late_->setChecked(false);
}

// Gathers the screen's state into plain values. The null checks stand for boxes that this kind
// lacks; date3_, date4_ and agent_ are built for each kind and need none. It throws when the agent
// or project text is not in its list.
marketing_list_filters marketing_list_screen::filters() const {
    marketing_list_filters f;
    f.kind = kind_;
    if (date1_) f.date1 = date1_->date_text();
    if (date2_) f.date2 = date2_->date_text();
    f.date3 = date3_->date_text();
    f.date4 = date4_->date_text();
    f.agent = picked(agent_, u"person_sale_list"_s);
    f.late = late_ && late_->isChecked();
    if (customer_) f.customer = customer_->text();
    if (attach_) f.attach = attach_->text();
    if (result_) f.result = result_->currentText();
    f.projeh = picked(projeh_, u"projeh_list"_s);
    return f;
}

reports::report_frame::calc_job marketing_list_screen::prepare_calc() {
    // The filters are read before the job is made, so a refusal from picked() ends the call with
    // no query run.
    const marketing_list_filters f = filters();
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    // The query function captures copies and no widget; the second one captures the screen and may
    // touch the grid. `out` is shared because the first must fill what the second shows.
    return {[f, company, out](db::connection& c) { *out = marketing_list_rows(c, company, f); },
            [this, out] { grid(1)->bind(*out); }};
}

// ---- analyses ----

namespace {

// These names do three jobs: they choose the cells whose 0 is blanked, the columns that get a
// total, and the result fields that are summed. A new count column has to be added here as well as
// to the grid and the query.
const QStringList total_columns = {u"sale"_s, u"pish"_s, u"request"_s, u"col5"_s, u"col4"_s,
                                   u"col3"_s, u"col2"_s, u"col1"_s,   u"col_tel"_s};

// `sale` becomes `sum_sale` and `col5` becomes `sum_col5`, but the contact total `col_tel` becomes
// `sum_col`. Creating and filling the labels both go through this function, so they cannot drift
// apart.
QString total_name(const QString& column) {
    return column == u"col_tel"_s ? u"sum_col"_s : u"sum_"_s + column;
}

}  // namespace

// One class serves two comparisons. The monthly one filters by agent and has a line per month; the
// other filters by dates and has a line per marketer. The pointers of the filters not built stay
// null.
marketing_analysis_screen::marketing_analysis_screen(session_state& s, bool monthly, QWidget* parent)
    : report_frame(s, monthly ? u"sale_bazar_tahlil_month"_s : u"sale_bazar_tahlil"_s,
                   monthly ? u"تحليلي مقايسه ماهيانه & فروش"_s : u"تحليلي عملكرد بازاريابها & فروش"_s, parent),
      monthly_(monthly) {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    if (monthly) {
        agent_ = new widgets::lookup_combo(page);
        agent_->setObjectName(u"person_list_sale"_s);
        agent_->set_columns(
            {reports::report_column(u"serial"_s, u"سريال"_s, 70), reports::report_column(u"name"_s, u"نام"_s, 220)});
        agent_->set_display_column(u"name"_s);
        agent_->set_value_column(u"serial"_s);
        agent_->setMinimumWidth(240);
        require_in_list(agent_, this);
        g->addWidget(new QLabel(u"نام نماينده فروش"_s, page), 0, 0);
        g->addWidget(agent_, 0, 1);
    } else {
        // Just the per-marketer form has dates, so date1_ and date2_ are null on the monthly one.
        std::tie(date1_, date2_) = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
        for (widgets::jalali_date_edit* d : {date1_, date2_})
            check_date_on_leave(d, this);
        // The button is looked up by its object name `mdate1_to` and renamed; when none is found
        // nothing happens.
        if (QPushButton* copy = findChild<QPushButton*>(u"mdate1_to"_s)) copy->setObjectName(u"SSCommand1"_s);
    }
    guarded(this, u"load"_s, [this] {
        // The results list is read before the columns are made, since it supplies their captions.
        // At most five entries are used, and a shorter list is filled up with empty captions, so
        // results_[0] to results_[4] can be read below.
        results_ = reports::coded_list(*session().conn, session().company, masterdata::coded_list_kind::marketing_results).mid(0, 5);
    });
    while (results_.size() < 5) results_ << QString();
    // The monthly grid's counts stand at their designed width; the per-marketer grid's are
    // narrower, so that the nine counts and the marketer's name fit the window.
    const int w = monthly ? widgets::widgets_style::twips_to_pixels(1773, this) : 80;
    std::vector<widgets::grid_column> columns = {
        reports::report_column(u"sale"_s, u"فاكتور فروش"_s, w),
        reports::report_column(u"pish"_s, u"پيش فاكتور فروش"_s, w),
        reports::report_column(u"request"_s, monthly ? u"درخواست خريد مشتري"_s : u"درخواست خريد"_s, w)};
    // The result columns are added from `col5` down to `col1`, while the captions are stored from
    // index 0: `col5` takes results_[4] and `col1` takes results_[0].
    for (int k = 5; k >= 1; --k) columns.push_back(reports::report_column(u"col%1"_s.arg(k), results_[k - 1], w));
    columns.push_back(reports::report_column(u"col_tel"_s, u"جمع تماس"_s, w));
    columns.push_back(monthly ? reports::report_column(u"month"_s, u"ماه"_s, widgets::widgets_style::twips_to_pixels(3466, this))
                              : reports::report_column(u"person_name"_s, u"نام نماينده فروش"_s, 200));
    widgets::data_grid* grid = add_grid(1, QString(), std::move(columns));
    // Each count column gets a total label under the name that total_name() builds; the
    // calculation later finds the label by the same name.
    for (const QString& c : total_columns) add_total(grid, c, total_name(c));
    // The caption of the totals line, under the column beside the last total.
    QLabel* sum = add_total(grid, monthly ? u"month"_s : u"person_name"_s, u"Label1"_s);
    sum->setText(u"جمع"_s);
    sum->setFrameShape(QFrame::NoFrame);
    sum->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    // Counts of 0 show empty.
    grid->set_row_look([](int, const QString& column, widgets::cell_look& look) {
        // Just the shown text is cleared. The totals are added from the result rows, so blanking a
        // cell has no effect on them.
        if (total_columns.contains(column) && look.text.trimmed() == u"0"_s) look.text.clear();
    });
    clear_button()->hide();
    // The fields and the list stand in the window itself: the screen has no tabs.
    filters_above_tabs(1);
    guarded(this, u"load"_s, [this] {
        session_state& st = session();
        load_layouts();
        if (agent_) {
            agent_->set_rows(st.conn->query(
                u"SELECT f.no_person, f.serial, TRIM(TRIM(COALESCE(f.family, '')) || ' ' || TRIM(COALESCE(f.name, '')) ||"
                u" ' ' || TRIM(COALESCE(f.laghab, ''))) AS name FROM sale_visitor v JOIN file_person f ON f.company ="
                u" v.company AND f.serial = v.person WHERE v.company = ? AND v.no_sanad = 1 ORDER BY f.family, f.name,"
                u" f.laghab"_s,
                {st.company}));
            // Without a choice the monthly calculation gets an empty agent.
            agent_->setCurrentIndex(-1);
        }
        clear_filters();
    });
}

void marketing_analysis_screen::clear_filters() {
    // The monthly form has no date boxes, and the lines below would use null pointers.
    if (monthly_) return;
    session_state& s = session();
    const auto [first, last] = marketing_date_range(*s.conn, s.company);
    // Both ends depend on the last date alone: when it is blank both boxes are blanked, otherwise
    // they take the first and last contact dates.
    date1_->set_date_text(last.trimmed().isEmpty() ? empty_date : first);
    date2_->set_date_text(last.trimmed().isEmpty() ? empty_date : last);
}

reports::report_frame::calc_job marketing_analysis_screen::prepare_calc() {
    const int company = session().company;
    // Each result column counts the text its caption shows now: a saved layout may have put
    // captions of its own on the columns since the results list was read.
    QStringList results;
    // The list is built from `col1` upwards, so entry 0 belongs to `col1`, the reverse of the
    // order on screen. Captions are read here because the query function must not touch the grid.
    for (int k = 1; k <= 5; ++k) results << grid(1)->column(u"col%1"_s.arg(k)).caption.trimmed();
    // A local copy of the member, so that the query function below captures a plain value and not
    // the screen.
    const bool monthly = monthly_;
    // On the monthly form this may throw for a name not in the list; the other form has no agent
    // box and passes an empty agent.
    const QString agent = monthly ? picked(agent_, u"person_list_sale"_s) : QString();
    const QString from = date1_ ? date1_->date_text() : QString(), to = date2_ ? date2_->date_text() : QString();
    auto out = std::make_shared<db::row_set>();
    return {[=](db::connection& c) {
                *out = monthly ? monthly_marketing(c, company, agent, results)
                               : marketer_performance(c, company, from, to, results);
            },
            [this, out] {
                // The totals are summed from the same rows that the grid has just been given, one
                // pass per count column.
                grid(1)->bind(*out);
                for (const QString& c : total_columns) {
                    qint64 sum = 0;
                    // A null value converts to 0, so counts of 3, null and 4 add up to 7.
                    for (int i = 0; i < out->record_count(); ++i) sum += out->value_at(i, c).toLongLong();
                    set_total(total_name(c), QString::number(sum), u"###,###"_s);
                }
            }};
}

// ---- scores ----

score_report_screen::score_report_screen(session_state& s, kind k, QWidget* parent)
    : report_frame(s,
                   k == kind::factor   ? u"sale_amtiyaz_factor"_s
                   : k == kind::person ? u"sale_amtiyaz_person"_s
                                       : u"sale_amtiyaz_visitor"_s,
                   k == kind::factor   ? u"امتياز بتفكيك فاكتور فروش & فروش"_s
                   : k == kind::person ? u"امتياز بتفكيك خريدار & فروش"_s
                                       : u"امتياز بتفكيك نماينده فروش & فروش"_s,
                   parent),
      kind_(k) {
    // The date window is the one filter shared by the three score reports; it is built in the
    // constructor for each kind, so later code uses both boxes without a null check.
    std::tie(date1_, date2_) = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    for (widgets::jalali_date_edit* d : {date1_, date2_})
        check_date_on_leave(d, this);
    // One pattern for score and amount columns, grouping the digits in threes.
    const QString amounts = u"###,###"_s;
    widgets::data_grid* grid = nullptr;
    // The invoice report has more than the others: amounts, both names, the letter grid and two
    // buttons that work on the rows already read.
    if (k == kind::factor) {
        grid = add_grid(
            1, QString(),
            {reports::report_column(u"amtiyaz"_s, u"جمع امتياز"_s, 110, amounts),
             reports::report_column(u"sum_amount"_s, u"مبلغ فاكتور"_s, 110, amounts),
             reports::report_column(u"person_sale_name"_s, u"نام نماينده فروش"_s, 180),
             reports::report_column(u"person_name"_s, u"نام خريدار"_s, 200),
             reports::report_column(u"date"_s, u"تاريخ"_s, 85), reports::report_column(u"factor"_s, u"فاكتور"_s, 80)});
        // This label is `sum_amtiyaz` here and `sum_amtiyaz_col` in the other two kinds;
        // prepare_calc chooses between the names by the same test, so a change must be made in
        // both places.
        add_total(grid, u"amtiyaz"_s, u"sum_amtiyaz"_s);
        widgets::data_grid* letters = add_grid(3, QString(), {reports::report_column(u"letter"_s, QString(), 50)});
        // The letters keep their built-in layout: no file is written for them.
        letters->setProperty("layout saved only", true);
        // Choosing a letter calls filter_letter(), which works on the rows kept from the last
        // calculation and runs no query.
        fill_letter_grid(letters, 90, [this](const QString& l) { filter_letter(l); });
        auto* scored = add_open_button(u"فقط فاكتورهاي با امتياز"_s);
        scored->setObjectName(u"SSCommand2"_s);
        // Removes the connections already made from this button, so that a click runs the handler
        // connected next and nothing besides.
        disconnect(scored, nullptr, nullptr, nullptr);
        connect(scored, &QPushButton::clicked, this, [this] { only_scored(); });
        auto* open = add_open_button(u"فاكتور فروش"_s);
        disconnect(open, nullptr, nullptr, nullptr);
        // The connections are replaced here too, and the invoice is opened inside a guarded block,
        // unlike the button above, which just picks from rows in memory.
        connect(open, &QPushButton::clicked, this, [this] { guarded(this, u"m_sanad"_s, [this] { open_invoice(); }); });
        // A score of 0 shows empty.
        grid->set_row_look([](int, const QString& column, widgets::cell_look& look) {
            if (column == u"amtiyaz"_s && look.text.trimmed().isEmpty()) look.text.clear();
        });
    } else {
        // Buyers and agents share this two-column grid: `person_name` holds either, and just the
        // caption tells which.
        grid = add_grid(
            1, QString(),
            {reports::report_column(u"amtiyaz"_s, u"امتياز"_s, 110, amounts),
             reports::report_column(u"person_name"_s, k == kind::person ? u"نام خريدار"_s : u"نماينده فروش"_s, 240)});
        add_total(grid, u"amtiyaz"_s, u"sum_amtiyaz_col"_s);
    }
    clear_button()->hide();
    // The fields and the list stand in the window itself: the screen has no tabs.
    filters_above_tabs(1);
    guarded(this, u"load"_s, [this] {
        session_state& st = session();
        load_layouts();
        // The date setting must be read before clear_filters(), which passes it to default_period.
        date_report_ = reports::read_date_report(*st.conn, st.company, reports::report_side::sale);
        clear_filters();
    });
    // The invoice report calculates as soon as it opens, after the load above has set its dates;
    // the buyer and agent reports wait to be asked.
    if (k == kind::factor) calculate();
}

// Works out the default period from the first and last sale dates and the date setting read at
// load, then writes both ends, replacing what was typed.
void score_report_screen::clear_filters() {
    session_state& s = session();
    const reports::report_period p = reports::default_period(
        reports::first_and_last_dates(*s.conn, s.company, reports::report_side::sale), date_report_);
    date1_->set_date_text(p.from);
    date2_->set_date_text(p.to);
}

reports::report_frame::calc_job score_report_screen::prepare_calc() {
    const int company = session().company;
    const QString from = date1_->date_text(), to = date2_->date_text();
    // The kind is copied so that the query function needs no access to the screen. It selects the
    // invoice query or the person query, and for the latter whether agents or buyers are scored.
    const kind k = kind_;
    auto out = std::make_shared<db::row_set>();
    return {[=](db::connection& c) {
                *out = k == kind::factor ? invoice_scores(c, company, from, to)
                                         : person_scores(c, company, from, to, k == kind::visitor);
            },
            [this, out] {
                // The full result is kept in the screen, because filter_letter() and only_scored()
                // select from it without reading the database again.
                rows_ = *out;
                grid(1)->bind(rows_);
                // The rows' scores are added as they are and the sum alone is rounded for show.
                core::exact_total total;
                // Scores of 0.4, 0.4 and 0.4 add up to 1.2; rounding each one first would have
                // given 0.
                for (int i = 0; i < rows_.record_count(); ++i) total.add(rows_.value_at(i, u"amtiyaz"_s));
                const QString label = kind_ == kind::factor ? u"sum_amtiyaz"_s : u"sum_amtiyaz_col"_s;
                // With no invoice the per-invoice total reads 0; the others show empty.
                if (kind_ == kind::factor && rows_.record_count() == 0)
                    total_label(label)->setText(u"0"_s);
                else
                    set_total(label, total.decimal_text(), u"###,###"_s);
            }};
}

// Selects from the full result and not from the lines now shown, so a second letter replaces the
// first, and a letter chosen after only_scored() also brings back unscored invoices that match it.
void score_report_screen::filter_letter(const QString& letter) {
    if (kind_ != kind::factor) return;
    grid(1)->bind(rows_with_letter(rows_, letter, false));
}

// Shows the invoices whose score is not 0, again starting from the full result, so a letter chosen
// earlier no longer applies.
void score_report_screen::only_scored() {
    if (kind_ != kind::factor) return;
    std::vector<QVector<QVariant>> kept;
    for (int i = 0; i < rows_.record_count(); ++i) {
        // Text that is empty or not a number converts to 0 and is dropped as well; a negative
        // score is kept.
        if (rows_.value_at(i, u"amtiyaz"_s).toString().trimmed().toDouble() == 0) continue;
        QVector<QVariant> r;
        // The values are copied in the order of the result's columns, as the new rows are put
        // under those same columns.
        for (int c = 0; c < rows_.columns().size(); ++c) r.push_back(rows_.value_at(i, c));
        kept.push_back(r);
    }
    // The grid gets a new row set and rows_ stays whole, so a later letter can still choose among
    // all the invoices.
    grid(1)->bind(rows_.with_rows(kept));
}

QString score_report_screen::open_invoice() { return open_document(1); }

// Registers factories by name. Each one looks up the current session when its screen is opened, so
// registering needs no session.
void register_marketing_lists() {
    using score = score_report_screen::kind;
    for (const auto& [name, k] : std::vector<std::pair<QString, score>>{{u"sale_amtiyaz_factor"_s, score::factor},
                                                                         {u"sale_amtiyaz_person"_s, score::person},
                                                                         {u"sale_amtiyaz_visitor"_s, score::visitor}}) {
        // The factory outlives the loop, so it holds its own copy of the kind.
        const score kk = k;
        register_screen(name, [kk](QWidget* p) { return new score_report_screen(current_session(), kk, p); });
    }
    // The same class is registered twice; the flag selects the per-marketer form here and the
    // monthly one below.
    register_screen(u"sale_bazar_tahlil"_s,
                    [](QWidget* p) { return new marketing_analysis_screen(current_session(), false, p); });
    register_screen(u"sale_bazar_tahlil_month"_s,
                    [](QWidget* p) { return new marketing_analysis_screen(current_session(), true, p); });
    // The three contact lists take their names from text_of(), the same source their constructor
    // uses.
    for (marketing_list k : {marketing_list::paygir, marketing_list::daily, marketing_list::book})
        register_screen(text_of(k).name, [k](QWidget* p) { return new marketing_list_screen(current_session(), k, p); });
}

}  // namespace salesmgmt
