/*
 * Builds the tabbed dashboard window and fills its lists and total boxes from one computed set of
 * figures. The constructor creates the controls, takes the date and company from the session,
 * writes the heading, loads the company list and runs calc(); choosing another company rewrites
 * the heading and runs calc() again. build() has to come first, because calc() finds the grids and
 * boxes by object name, and those names are the only link between the two. A double click on one
 * of the larger lists passes through eventFilter() to toggle_enlarged(), which lays the list over
 * its tab or puts it back.
 */
#include "accounting/hasab_dashbord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPlainTextEdit>
#include <QSpacerItem>
#include <QTabWidget>
#include <QLocale>
#include <QTime>
#include <QVBoxLayout>
#include <memory>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/db/connection.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "reports/next_year_database.h"

namespace accounting {

namespace {

// Decodes the literal as UTF-8, so the Persian captions come out right only while this source is
// stored in that encoding.
QString n(const char* s) {
    return QString::fromUtf8(s);
}

const QString money = QStringLiteral("###,###");

// In calendar order from index 0; the month box and the month comparison grid both take their
// twelve entries straight from it.
const char* month_names[] = {"فروردين", "ارديبهشت", "خرداد", "تير", "مرداد", "شهريور",
                             "مهر",     "آبان",     "آذر",   "دي",  "بهمن",  "اسفند"};

// A zero amount gives an empty text, so a total box stays blank instead of showing 0. The text is
// formatted here because a line edit has no column format to do it.
QString amount_text(core::money m) {
    return m.is_zero() ? QString() : m.format(true);
}

}  // namespace

// The session is fetched inside the factory, when the screen is opened, not when it is registered.
void register_dashboard_screens() {
    screen_registry::add(n("hasab_dashbord"),
                         [](QWidget* p) -> QWidget* { return new hasab_dashbord(current_session(), p); });
}

hasab_dashbord::hasab_dashbord(session_state& s, QWidget* parent) : QWidget(parent), session_(s) {
    setObjectName(n("hasab_dashbord"));
    setWindowTitle(n("داشبورد مديريت مالي -  داشبورد مديريتي متناسب با نياز کاربران طراحي ميگردد"));
    // Closing destroys the window with all its child controls, so a pointer to it must not be used
    // after close().
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    // The date and company must be set before show_heading() and calc(): the first prints the
    // date, the second computes with both.
    date_ = session_.today;
    company_ = session_.company;
    show_heading(session_.company_name);
    // The result is not tested: when the companies cannot be read the constructor still goes on to
    // compute the figures.
    guarded(this, n("list_company"), [this] {
        // Every company of the database; the box names the one of the lowest code.
        const db::row_set companies =
            session_.conn->query(n("SELECT name, serial FROM company ORDER BY serial"), {});
        companies_->set_rows(companies);
        if (!companies.empty()) companies_->setEditText(companies.value_at(0, 0).toString());
    });
    calc();
    resize(1300, 800);
}

// Creates every control and connects the signals but reads no database. The tab pages are made
// without a parent; addTab() hands them to the tab widget, which then owns them.
void hasab_dashbord::build() {
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(n("SSTab1"));
    outer->addWidget(tabs_);
    // The event filter sits on the viewport because a scrolling widget gets its mouse events
    // there, not on itself. Every grid gets the filter; eventFilter() decides by name which of
    // them can be enlarged.
    auto grid = [&](QWidget* parent, const char* name, std::vector<widgets::grid_column> columns) {
        auto* g = new widgets::data_grid(parent);
        g->setObjectName(QString::fromLatin1(name));
        g->set_columns(std::move(columns));
        g->set_read_only(true);
        g->viewport()->installEventFilter(this);
        return g;
    };
    // Puts a caption and a widget into a box of their own and places the box in the tab's grid.
    // toggle_enlarged() relies on this nesting, grid in box in page, and moves the box, so the
    // caption travels with its list. The widget must already have its object name, since the
    // label's name is made from it: SSDBGrid11 gives SSDBGrid11_caption.
    auto titled = [&](QGridLayout* l, QWidget* parent, const char* caption, QWidget* w, int row, int col,
                      int rows = 1, int cols = 1) {
        auto* box = new QWidget(parent);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        auto* title = new QLabel(QString::fromUtf8(caption), box);
        title->setObjectName(w->objectName() + QStringLiteral("_caption"));
        v->addWidget(title);
        v->addWidget(w, 1);
        l->addWidget(box, row, col, rows, cols);
    };

    // The tabs carry pictures only: the ledger, sales, items, persons and the help search.
    // Tab 0: money.
    auto* money_tab = new QWidget;
    auto* mg = new QGridLayout(money_tab);
    auto* chooser = new QHBoxLayout;
    company_label_ = new QLabel(n("نام شركت"), money_tab);
    company_label_->setObjectName(n("Label1"));
    chooser->addWidget(company_label_);
    companies_ = new widgets::lookup_combo(money_tab);
    companies_->setObjectName(n("list_company"));
    companies_->set_columns({widgets::make_column("name", "نام شركت", 200).read_only(),
                             widgets::make_column("serial", "كد شركت", 80).read_only()});
    companies_->set_display_column(n("name"));
    require_in_list(companies_, this);
    chooser->addWidget(companies_, 1);
    mg->addLayout(chooser, 0, 0);
    heading_ = new QLabel(money_tab);
    heading_->setObjectName(n("Label7"));
    heading_->setAutoFillBackground(true);
    heading_->setStyleSheet(n("background: white;"));
    // Rows 1 and 2 of the left column; with the chooser in row 0 they stand beside the cash list,
    // which spans rows 0 to 2.
    mg->addWidget(heading_, 1, 0, 2, 1);
    // calc() fills this list by position, amount and then text, so a change in the column order
    // must be made there too.
    titled(mg, money_tab, "موجودي نقدي بانک و صندوق",
           grid(money_tab, "SSDBGrid1",
                {widgets::make_column("amount", "مبلغ", 120).with_format(money).read_only(),
                 widgets::make_column("text", "نام بانک و صندوق", 220).read_only()}),
           0, 1, 3, 1);
    titled(mg, money_tab, "اسناد دريافتني , اسناد نزد بانک و صندوق",
           grid(money_tab, "SSDBGrid2",
                {widgets::make_column("money_res", "مبلغ", 110).with_format(money).read_only(),
                 widgets::make_column("resead_date", "سررسيد", 90).read_only(),
                 widgets::make_column("person_name", "نام شخص", 180).read_only()}),
           3, 0);
    titled(mg, money_tab, "اسناد پرداختني",
           grid(money_tab, "SSDBGrid3",
                {widgets::make_column("money_pay", "مبلغ ", 110).with_format(money).read_only(),
                 widgets::make_column("resead_date", "سررسيد", 90).read_only(),
                 widgets::make_column("person_name", "شخص", 180).read_only()}),
           3, 1);
    titled(mg, money_tab, "",
           grid(money_tab, "SSDBGrid10",
                {widgets::make_column("mandeh_credit", "مانده بستانكار", 110).with_format(money).read_only(),
                 widgets::make_column("mandeh_debit", "مانده بدهكار", 110).with_format(money).read_only(),
                 widgets::make_column("credit", "جمع بستانكار", 110).with_format(money).read_only(),
                 widgets::make_column("debit", "جمع بدهكار", 110).with_format(money).read_only(),
                 widgets::make_column("name", "نام تفصيلي - فقط اشخاص", 200).read_only(),
                 widgets::make_column("number", "کد تفصيلي", 90).read_only()}),
           4, 0, 1, 2);
    // The area an enlarged list takes: an empty grid that no layout places, never shown.
    area_ = new widgets::data_grid(money_tab);
    area_->setObjectName(n("SSDBGrid8"));
    area_->set_read_only(true);
    area_->hide();
    shadow_ = new QLabel(money_tab);
    shadow_->setObjectName(n("Label13"));
    shadow_->setAutoFillBackground(true);
    shadow_->hide();
    tabs_->addTab(money_tab, widgets::list_icon({"ImageList1", 9}), QString());

    // Tab 1: sales and purchases.
    auto* trade = new QWidget;
    auto* tg = new QGridLayout(trade);
    // Each name makes two boxes: "sale" gives sale_final, the total with value added tax, above
    // sale, the total without it. calc() looks up all eight by these names.
    const std::pair<const char*, const char*> totals[] = {{"sale", "جمع کل فروش"},
                                                          {"sale_return", "برگشت از فروش"},
                                                          {"kharid", "جمع کل خريد"},
                                                          {"kharid_return", "برگشت از خريد"}};
    int col = 0;
    for (const auto& [name, caption] : totals) {
        auto* box = new QWidget(trade);
        auto* v = new QVBoxLayout(box);
        v->addWidget(new QLabel(QString::fromUtf8(caption), box));
        auto* with = new QLineEdit(box);
        with->setObjectName(QString::fromLatin1(name) + QStringLiteral("_final"));
        with->setToolTip(n("با ارزش افزوده"));
        with->setReadOnly(true);
        auto* without = widgets::text_box(box, name);
        without->setToolTip(n("بدون ارزش افزوده"));
        without->setReadOnly(true);
        v->addWidget(with);
        v->addWidget(without);
        tg->addWidget(box, 0, col++);
    }
    // Shared by the last sales and last purchases lists; grid() takes its columns by value, so
    // each list gets its own copy.
    const std::vector<widgets::grid_column> invoices = {
        widgets::make_column("sum_amount_f", "مبلغ", 120).with_format(money).read_only(),
        widgets::make_column("mtax", "سامانه موديان", 100).read_only(),
        widgets::make_column("factor", "شماره فاکتور", 100).read_only()};
    titled(tg, trade, "بيست فاکتور آخر فروش", grid(trade, "SSDBGrid7", invoices), 1, 0, 1, 2);
    titled(tg, trade, "بيست فاکتور آخر خريد", grid(trade, "SSDBGrid9", invoices), 1, 2, 1, 2);
    titled(tg, trade, "ليست بدهکارن - فاکتورهاي فروش ",
           grid(trade, "SSDBGrid5",
                {widgets::make_column("sum_mandeh", "مانده", 120).with_format(money).read_only(),
                 widgets::make_column("sum_amount_f", "مبلغ فاکتور", 120).with_format(money).read_only(),
                 widgets::make_column("person_name", "نام خريدار", 200).read_only()}),
           2, 0, 1, 2);
    titled(tg, trade, "ليست بستانکارن - فاکتورهاي خريد",
           grid(trade, "SSDBGrid6",
                {widgets::make_column("sum_mandeh", "مانده", 120).with_format(money).read_only(),
                 widgets::make_column("sum_amount_f", "مبلغ فاکتور", 120).with_format(money).read_only(),
                 widgets::make_column("person_name", "نام فروشنده", 200).read_only()}),
           2, 2, 1, 2);
    tabs_->addTab(trade, widgets::list_icon({"ImageList1", 12}), QString());

    // Tab 2: production choosers and their grids (captions only change).
    auto* making = new QWidget;
    auto* pg = new QGridLayout(making);
    pg->addWidget(new QLabel(n("نام محصول"), making), 0, 0);
    products_ = new widgets::lookup_combo(making);
    products_->setObjectName(n("tolid_list"));
    products_->set_columns({widgets::make_column("number", "کد محصول", 90).read_only(),
                            widgets::make_column("name", "نام محصول", 200).read_only()});
    products_->set_display_column(n("name"));
    require_in_list(products_, this);
    pg->addWidget(products_, 0, 1);
    pg->addWidget(new QLabel(n("ماه"), making), 0, 2);
    months_ = new QComboBox(making);
    months_->setObjectName(n("mmonth"));
    for (const char* m : month_names) months_->addItem(QString::fromUtf8(m));
    months_->setCurrentIndex(-1);  // no month chosen yet
    pg->addWidget(months_, 0, 3);
    auto* today = new QCheckBox(n("توليد امروز"), making);
    today->setObjectName(n("amroz2"));
    pg->addWidget(today, 0, 4);
    auto* year_grid = grid(making, "SSDBGrid11",
                           {widgets::make_column("c1", "درصد اختلاف", 90).read_only(),
                            widgets::make_column("c2", "تعداد اختلاف", 90).read_only(),
                            widgets::make_column("c3", "برنامه توليد", 90).read_only(),
                            widgets::make_column("c4", "ميزان توليد", 90).read_only(),
                            widgets::make_column("c5", "نام محصول", 160).read_only(),
                            widgets::make_column("c6", "کد محصول", 90).read_only()});
    titled(pg, making, "توليد از ابتداي سال", year_grid, 1, 0, 1, 5);
    auto* report = grid(making, "SSDBGrid12",
                        {widgets::make_column("amount", "ميزان توليد", 110).with_format(money).read_only(),
                         widgets::make_column("text", "نام", 220).read_only()});
    // The labels of the last two rows are worked out once, when the window is built: fiscal year
    // 1403 names 1402 and 1401.
    const int year = session_.fiscal_year;
    for (const QString& t : {n("ميزان توليد از اول ماه"), n("برنامه توليد اين ماه"), n("ميانگين توليد ماههاي گذشته"),
                             n("کل ميزان توليد سال جاري"), n("ميزان توليد سال ") + QString::number(year - 1),
                             n(" ميزان توليد سال ") + QString::number(year - 2)})
        report->add_row({QStringLiteral("0"), t});
    titled(pg, making, "گزارش توليد براي محصول", report, 2, 0, 1, 2);
    auto* compare = grid(making, "SSDBGrid13",
                         {widgets::make_column("c1", "درصد اختلاف", 90).read_only(),
                          widgets::make_column("c2", "تعداد اختلاف", 90).read_only(),
                          widgets::make_column("c3", "برنامه توليد", 90).read_only(),
                          widgets::make_column("c4", "ميزان توليد", 90).read_only(),
                          widgets::make_column("c5", "ماه", 100).read_only()});
    for (const char* m : month_names)
        compare->add_row({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                          QString::fromUtf8(m)});
    titled(pg, making, "مقايسه توليد در ماههاي سال براي محصول ", compare, 2, 2, 1, 3);
    // Finds a caption label at the moment a signal arrives, by the name titled() gave it. The
    // handlers hold a copy of this lambda, because the local one is gone once build() returns. The
    // result is used without a test, so the grid names here and in the titled() calls must agree.
    auto caption_of = [this](const char* grid_name) {
        return findChild<QLabel*>(QString::fromLatin1(grid_name) + QStringLiteral("_caption"));
    };
    // The product's name goes in front of each caption; the blank that begins the fixed text keeps
    // the two apart.
    connect(products_, &widgets::lookup_combo::chosen, this, [this, caption_of](int) {
        const QString name = products_->currentText();
        caption_of("SSDBGrid13")->setText(name + n(" مقايسه توليد در ماههاي سال براي محصول "));
        caption_of("SSDBGrid12")->setText(name + n(" گزارش توليد براي محصول "));
    });
    // With no month the caption falls back to the wording for the whole year; otherwise the
    // month's name is appended to the fixed text.
    connect(months_, &QComboBox::currentTextChanged, this, [caption_of](const QString& m) {
        caption_of("SSDBGrid11")->setText(m.trimmed().isEmpty() ? n("توليد از ابتداي سال") : n("توليدات ماه ") + m);
    });
    // Uses clicked, so only the user's own click changes the caption. It writes to the same label
    // as the month box, and whichever was used last words it.
    connect(today, &QCheckBox::clicked, this, [caption_of](bool on) {
        caption_of("SSDBGrid11")->setText(on ? n("توليدات امروز") : n("توليد از ابتداي سال"));
    });
    tabs_->addTab(making, widgets::list_icon({"ImageList1", 16}), QString());

    // Tab 3: payroll.
    auto* staff = new QWidget;
    auto* sg = new QGridLayout(staff);
    titled(sg, staff, "کل حقوق و مزاياي پرداختي تا امروز",
           grid(staff, "SSDBGrid4",
                {widgets::make_column("amount", "مبلغ", 130).with_format(money).read_only(),
                 widgets::make_column("text", "نام", 220).read_only()}),
           0, 0);
    // These eight columns are filled by position in calc(), so their order must match the values
    // of its add_row() call.
    titled(sg, staff, "مقايسه حقوق و مزاياي پرداختي در ماههاي مختلف ",
           grid(staff, "SSDBGrid14",
                {widgets::make_column("sum_adding", "مزاياي پرداختي", 110).with_format(money).read_only(),
                 widgets::make_column("sum_add_work", "اضافه کار پرداختي", 110).with_format(money).read_only(),
                 widgets::make_column("bimeh23", "بيمه 23 درصد", 100).with_format(money).read_only(),
                 widgets::make_column("bimeh30", "بيمه 30 درصد", 100).with_format(money).read_only(),
                 widgets::make_column("maliat", "ماليات پرداختي", 100).with_format(money).read_only(),
                 widgets::make_column("khales", "حقوق پرداختي", 110).with_format(money).read_only(),
                 widgets::make_column("count_person", "تعداد پرسنل", 80).with_format(money).read_only(),
                 widgets::make_column("month", "نام ماه", 90).read_only()}),
           0, 1);
    tabs_->addTab(staff, widgets::list_icon({"ImageList1", 14}), QString());

    // Tab 4: help.
    auto* help = new QPlainTextEdit;
    help->setObjectName(n("mhelp"));
    help->setReadOnly(true);
    help->setPlainText(n("آرزوي روز و روزگار خوبي را برايتان داريم"));
    tabs_->addTab(help, widgets::list_icon({"ImageList1", 35}), QString());

    // The tabs carry no captions; once a tab is clicked the control's tool tip names it.
    connect(tabs_, &QTabWidget::tabBarClicked, this, [this](int index) {
        static const char* names[] = {"اطلاعات مالي", "خريد و فروش", "ساخت و توليد", "پرسنلي و حقوق دستمزد",
                                      "راهنما"};
        if (index >= 0 && index < 5) tabs_->setToolTip(QString::fromUtf8(names[index]));
    });
    // The code comes from the chosen row, while the heading takes its name from the text in the
    // box.
    connect(companies_, &widgets::lookup_combo::chosen, this, [this](int) {
        choose_company(companies_->value(n("serial")).toInt(), companies_->currentText().trimmed());
    });
}

// Composes the heading from the given name, the stored date and the time of the call. The clock
// does not run on by itself: it changes when a company is chosen. A doubled break leaves an empty
// line between the parts.
void hasab_dashbord::show_heading(const QString& company_name) {
    const QChar cr(13);
    QString block = QString(cr) + company_name + cr + cr + n("امروز ") + date_ + cr + cr +
                    QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat) + cr + cr +
                    n("پرسنل حاضر 00 نفر غايب 00 نفر");
    // A label breaks its lines only at a line feed.
    heading_->setText(block.replace(cr, QChar(u'\n')));
}

// The company must be stored before calc(), which reads it. The heading changes first, so if the
// calculation fails the emptied lists already stand under the new company's name.
void hasab_dashbord::choose_company(int company, const QString& name) {
    company_ = company;
    show_heading(name);
    calc();
}

// Works in two steps: the guarded part computes all figures into figures_, then the controls are
// filled from them, whether or not the run succeeded. Lists filled row by row are cleared first,
// since add_row() would otherwise stack the new company's rows under the old ones.
void hasab_dashbord::calc() {
    const bool computed = guarded(this, n("calc_dashbord"), [this] {
        // The next fiscal year's database, when there is one, adds its returns and settlements.
        std::unique_ptr<db::connection> next;
        if (const auto params = reports::next_year_database(session_)) next = db::connection::open(*params);
        figures_ = calc_dashbord(*session_.conn, company_, date_, next.get());
    });
    // After a failed run no figure is known: the controls are emptied rather than left showing
    // the figures of the run before, which may be another company's.
    if (!computed) figures_ = dashboard_figures{};
    const dashboard_figures& f = figures_;
    products_->set_rows(f.products);
    auto find = [this](const char* name) { return findChild<widgets::data_grid*>(QString::fromLatin1(name)); };
    find("SSDBGrid10")->bind(f.person_balances);
    find("SSDBGrid2")->bind(f.cheques_receivable);
    find("SSDBGrid3")->bind(f.cheques_payable);
    auto* payroll = find("SSDBGrid4");
    payroll->clear_rows();
    // Amounts go in as plain digits; the column's own format adds the thousands separators.
    for (const dashboard_amount& a : f.payroll) payroll->add_row({QString::number(a.amount.rials()), a.text});
    auto* months = find("SSDBGrid14");
    months->clear_rows();
    // The test of the flag keeps the list empty after a failed run, where the loop would otherwise
    // add twelve named months of blank figures. The sums count from 0 and the month names from 1,
    // so m = 0 pairs payroll_months[0] with month 1.
    for (int m = 0; computed && m < 12; ++m) {
        const payroll_sums& p = f.payroll_months[size_t(m)];
        months->add_row({QString::number(p.sum_adding.rials()), QString::number(p.sum_add_work.rials()),
                         QString::number(p.bimeh23.rials()), QString::number(p.bimeh30.rials()),
                         QString::number(p.maliat.rials()), QString::number(p.khales.rials()),
                         QString::number(p.count_person), month_name_variant(m + 1)});
    }
    find("SSDBGrid7")->bind(f.last_sales);
    find("SSDBGrid9")->bind(f.last_purchases);
    // These names must equal the ones build() makes from its totals table; the boxes found are
    // used without a test, so rename in both places.
    const std::pair<const char*, core::money> boxes[] = {
        {"sale_final", f.sale_final},         {"sale", f.sale},     {"sale_return_final", f.sale_return_final},
        {"sale_return", f.sale_return},       {"kharid_final", f.kharid_final},
        {"kharid", f.kharid},                 {"kharid_return_final", f.kharid_return_final},
        {"kharid_return", f.kharid_return}};
    for (const auto& [name, amount] : boxes) findChild<QLineEdit*>(QString::fromLatin1(name))->setText(amount_text(amount));
    auto* cash = find("SSDBGrid1");
    cash->clear_rows();
    // A zero balance leaves the amount cell empty but keeps the row, so the bank or cash box is
    // still listed; the payroll list above does print its zeros.
    for (const dashboard_amount& a : f.cash)
        cash->add_row({a.amount.is_zero() ? QString() : QString::number(a.amount.rials()), a.text});
    find("SSDBGrid5")->bind(f.debtors);
    find("SSDBGrid6")->bind(f.creditors);
}

// Acts only when the event activates the screen; other changes go no further than the base class.
// The column widths are set here and not in build() because they are read from the placed
// controls, which have their real width only after the layout has run.
void hasab_dashbord::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (!screen_activated(this, e)) return;
    shadow_->setPalette([this] {
        QPalette p = shadow_->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::Shadow));
        return p;
    }());
    // The company list as wide as its box: the name over the box, the code over its label.
    companies_->set_columns({widgets::make_column("name", "نام شركت", companies_->width()).read_only(),
                             widgets::make_column("serial", "كد شركت", company_label_->width()).read_only()});
}

bool hasab_dashbord::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick) {
        // The payroll and production lists are not named here, so a double click on them keeps its
        // ordinary effect.
        static const QStringList large = {n("SSDBGrid1"), n("SSDBGrid2"), n("SSDBGrid3"), n("SSDBGrid5"),
                                          n("SSDBGrid6"), n("SSDBGrid7"), n("SSDBGrid9"), n("SSDBGrid10")};
        for (auto* g : findChildren<widgets::data_grid*>()) {
            // The event names the viewport as its object, so the grid is recognised by its
            // viewport and not by itself.
            if (g->viewport() != watched || !large.contains(g->objectName())) continue;
            toggle_enlarged(g);
            // Ends the event here, so the grid does not act on the same double click as well.
            return true;
        }
    }
    // An enlarged list follows the place it keeps in its tab's layout.
    if (e->type() == QEvent::Resize || e->type() == QEvent::Move) {
        auto* place = qobject_cast<QWidget*>(watched);
        if (auto* box = place ? place->property("enlarged_box").value<QWidget*>() : nullptr) place_enlarged(box, place);
    }
    return QWidget::eventFilter(watched, e);
}

// A double click enlarges a list in front of the others of its tab, over the top and height of
// SSDBGrid8 (SSDBGrid7 keeps its top), with its own left and width; a second one puts it back.
// While enlarged an empty stand-in of the list's size holds its cell, so nothing else moves.
void hasab_dashbord::toggle_enlarged(widgets::data_grid* g) {
    // The parent is the box made by titled() and its parent is the tab page, whose grid layout
    // holds the box's cell.
    QWidget* box = g->parentWidget();
    QWidget* page = box->parentWidget();
    auto* layout = qobject_cast<QGridLayout*>(page->layout());
    if (!layout) return;
    if (auto* place = box->property("normal_place").value<QWidget*>()) {
        delete layout->replaceWidget(place, box);
        box->setGeometry(place->geometry());
        // An invalid value removes the property, so the next double click enlarges the list again.
        box->setProperty("normal_place", QVariant());
        delete place;
        return;
    }
    auto* place = new QWidget(page);
    auto* v = new QVBoxLayout(place);
    v->setContentsMargins(0, 0, 0, 0);
    const QSize hint = box->sizeHint();
    const Qt::Orientations grows = box->layout()->expandingDirections();
    auto policy = [&](Qt::Orientation o) { return grows & o ? QSizePolicy::Expanding : QSizePolicy::Preferred; };
    v->addSpacerItem(new QSpacerItem(hint.width(), hint.height(), policy(Qt::Horizontal), policy(Qt::Vertical)));
    place->setMinimumSize(box->minimumSizeHint());
    QLayoutItem* item = layout->replaceWidget(box, place);
    if (!item) {
        delete place;
        return;
    }
    delete item;
    place->setGeometry(box->geometry());
    box->setProperty("normal_place", QVariant::fromValue<QWidget*>(place));
    place->setProperty("enlarged_box", QVariant::fromValue<QWidget*>(box));
    place->installEventFilter(this);
    // A child made while its page is showing starts hidden, and a layout gives hidden widgets no
    // room, so the cell would close up.
    place->show();
    box->raise();
    place_enlarged(box, place);
}

void hasab_dashbord::place_enlarged(QWidget* box, const QWidget* place) {
    // Every tab page has the same size; the area is the page's inside.
    const QWidget* page = box->parentWidget();
    const QMargins margins = page->layout() ? page->layout()->contentsMargins() : QMargins();
    area_->setGeometry(page->rect().marginsRemoved(margins));
    // The box has no name of its own, so it is recognised by the grid inside it.
    const bool keeps_top = box->findChild<widgets::data_grid*>(n("SSDBGrid7")) != nullptr;
    box->setGeometry(place->x(), keeps_top ? place->y() : area_->y(), place->width(), area_->height());
    // Repeated on each placing, so with several lists enlarged in a tab the one placed last lies
    // in front.
    box->raise();
}

// Escape closes the screen. Inside an MDI area the parent is the frame around it, and then the
// frame is closed; without such a frame the window closes itself. Other keys go to the base class.
void hasab_dashbord::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace accounting
