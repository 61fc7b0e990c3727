#include "treasury/cash/cash_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <map>
#include <vector>

#include "documents/document_column.h"
#include "library/document_referral.h"
#include "library/input_checks.h"
#include "library/line_description.h"
#include "library/record_screen_rules.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/grid_totals.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "treasury/cash/cash_balance_screen.h"
#include "treasury/cash/description_list_dialog.h"
#include "treasury/review/review_reply_panel.h"
#include "treasury/review/review_store.h"
#include "treasury/treasury_final_dialog.h"
#include "treasury/treasury_screen_parts.h"

namespace treasury {

namespace {

// The lines of a settlement list of a cash document of `kind`: the invoice number or serial
// (as many digits as the numbers of its list hold), the amount, the earlier-year mark and, on the
// invoice lists, the return mark. Numbers and amounts take digits, "," and "." only.
line_description<cash_settlement> make_settlement_lines(int kind, cash_settlement::against what) {
    using L = cash_settlement;
    using against = cash_settlement::against;
    const bool receipt = kind == cash_receipt_kind;
    const bool invoices = what == against::sale || what == against::purchase;
    const int length = what == against::sale         ? 10
                       : what == against::purchase   ? 6
                       : what == against::statement  ? (receipt ? 5 : 6)
                                                     : (receipt ? 5 : 10);
    const QString caption = what == against::sale       ? QStringLiteral("شماره فاکتور")
                            : what == against::purchase ? QStringLiteral("سريال خريد")
                                                        : QStringLiteral("سريال");
    auto whole = [](int L::*m) {
        return std::pair{[m](const L& l) { return QString::number(l.*m); },
                         [m](L& l, const QString& t) { l.*m = t.trimmed().toInt(); }};
    };
    auto d = line_description<L>({}, {})
                 .text(invoices ? QStringLiteral("name") : QStringLiteral("serial"), caption, &L::number,
                       {.width = 110, .length = length, .number_keys = true})
                 .number(QStringLiteral("money"), QStringLiteral("مبلغ"), &L::amount,
                         {.width = 120,
                          .length = 12,
                          .format = what == against::sale ? QStringLiteral("####,####") : QStringLiteral("###,###"),
                          .total = true,
                          .number_keys = true,
                          .refusal = QStringLiteral(" عدد وارد شده معتبر نيست ")});
    const auto [year_shown, year_read] = whole(&L::year);
    d.custom(QStringLiteral("year"), QStringLiteral("سال قبل"), year_shown, year_read, {.width = 60});
    if (invoices) {
        const auto [shown, read] = whole(&L::no_kharid_zavlin);
        d.custom(QStringLiteral("no_kharid_zavlin"), QStringLiteral("مرجوعي"), shown, read, {.width = 60});
    }
    // The number on the other side of the same stored row, kept with the line so that a save
    // stores the row whole again.
    d.text(QStringLiteral("partner"), {}, &L::partner, {.width = 60, .visible = false});
    // A row with neither number nor amount is no line.
    d.no_line_when([](const L& l) { return l.number.isEmpty() && l.amount.rials() == 0; });
    return d;
}

const line_description<cash_settlement>& settlement_lines(int kind, cash_settlement::against what) {
    static const std::map<std::pair<int, int>, line_description<cash_settlement>> all = [] {
        std::map<std::pair<int, int>, line_description<cash_settlement>> m;
        for (int k : {cash_receipt_kind, cash_payment_kind})
            for (auto w : {cash_settlement::against::sale, cash_settlement::against::purchase,
                           cash_settlement::against::statement, cash_settlement::against::petty_cash})
                m.emplace(std::pair{k, int(w)}, make_settlement_lines(k, w));
        return m;
    }();
    return all.at({kind == cash_receipt_kind ? cash_receipt_kind : cash_payment_kind, int(what)});
}

}  // namespace

void register_cash_screens() {
    // Opened from another screen, the document chosen there (0 or none: the last one).
    screen_registry::add_keyed(QStringLiteral("nagad_sanad_res_nagad"), [](QWidget* p, const QVariant& key) {
        return new cash_screen(current_session(), cash_receipt_kind, key.toLongLong(), nullptr, p);
    });
    screen_registry::add_keyed(QStringLiteral("nagad_sanad_pay_nagad"), [](QWidget* p, const QVariant& key) {
        return new cash_screen(current_session(), cash_payment_kind, key.toLongLong(), nullptr, p);
    });
    register_cash_balance_screen();
    register_description_list_dialog();
}

cash_screen::cash_screen(session_state& s, int kind, qint64 open_serial, const review_context* review,
                         QWidget* parent)
    : treasury_screen_over(s, kind, parent) {
    // A review shows the document's codes trimmed from its first showing.
    reviewing_ = review != nullptr;
    guarded(QStringLiteral("open"), [this, review] {
        read_scope(review, [this](const account_choice& a) { return a.serial == scope_.bank; });
        settings_ = store().settings(kind_);  // a company without its settings row gets one
        settings_read_ = true;
    });
    build();
    open_at(open_serial);
    if (review) use_review_mode(*review);
    // The search list alone keeps the user's saved layout, taken before the first showing would
    // write over it; the other grids stay as designed.
    for (widgets::data_grid* g : findChildren<widgets::data_grid*>())
        if (g != results_ || review) keep_no_saved_layout(g);
    use_saved_grid_layouts();
    fit_to_work_area(QSize(1150, 760));
}

void cash_screen::use_review_mode(const review_context& review) {
    review_reply_panel* reply = start_review(review);
    setObjectName(review_kind_of(kind_).screen);
    // The review names its header as its own design does.
    if (QWidget* header = findChild<QWidget*>(QStringLiteral("SSFrame4"))) header->setObjectName(QStringLiteral("SSFrame2"));
    place_review_reply(reply, search_->page(), results_->parentWidget(), automation_.referrals->parentWidget());
    document_tabs()->setTabText(document_tabs()->indexOf(pictures_->page()), QStringLiteral("تصوير "));
    batel_->setText(QStringLiteral("باطل شده"));
    if (kind_ == cash_receipt_kind) align_left_while_focused(barg_);
    arrange_review();
    // The finality button stays enabled, showing by its picture whether the document is final,
    // but does nothing and takes no focus. The approval marks only show on a cash document's review.
    QObject::disconnect(final_, &QPushButton::clicked, nullptr, nullptr);
    final_->setFocusPolicy(Qt::NoFocus);
    use_read_only_mode({reply, final_});
}

cash_store cash_screen::store() {
    cash_store s(treasury_context::from(session()));
    s.set_scope(scope_);
    // The settings are those read when the screen opened.
    if (settings_read_) s.use_settings(settings_);
    return s;
}

cash_save_options cash_screen::save_options() {
    cash_save_options o;
    o.may_change_final = session().has_right(QStringLiteral("MENU_NAGAD_UPDATEABLE_FINAL"));
    o.no_linked_changes = session().has_right(QStringLiteral("MENU_NAGAD_ADAM_UPDATEABLE"));
    o.auto_final_off = auto_final_off_;
    o.user_center = scope_.center;
    return o;
}

void cash_screen::build() {
    const bool receipt = kind_ == cash_receipt_kind;
    setObjectName(receipt ? QStringLiteral("nagad_sanad_res_nagad") : QStringLiteral("nagad_sanad_pay_nagad"));
    setWindowTitle(receipt ? QStringLiteral(" اسناد دريافت نقدي & نقدينگي ")
                           : QStringLiteral(" اسناد پرداخت نقدي & نقدينگي "));
    QTabWidget* tabs = screen_tabs(this);

    auto* entry = new QWidget;
    auto* v = new QVBoxLayout(entry);
    v->addWidget(build_header(entry));
    v->addWidget(build_settlements(entry), 1);
    auto* buttons = new QHBoxLayout;
    record_bar_ = buttons;
    buttons->addWidget(record_buttons());
    // The document shown is not read again after the finalisation.
    final_ = add_document_buttons(*this, session(), buttons, kind_, {}, QStringLiteral("قطعي نمودن"));
    v->addLayout(buttons);

    tabs->addTab(entry, receipt ? QStringLiteral(" ورود اطلاعات") : QStringLiteral(" ورود اطلاعات "));
    arrange_pages();
    tabs->addTab(build_search_tab(), QStringLiteral(" جستجو "));
    auto* list_page = new QWidget;
    auto* lv = new QVBoxLayout(list_page);
    const QString place = receipt ? QStringLiteral("محل دريافت") : QStringLiteral("محل پرداخت");
    results_ =
        make_list_grid(list_page, QStringLiteral("SSDBGrid3"),
                       {documents::document_column(QStringLiteral("money_pay"), QStringLiteral("مبلغ پرداخت"),
                                                   QStringLiteral("###,###"), 110, !receipt),
                        documents::document_column(QStringLiteral("money_res"), QStringLiteral("مبلغ دريافت"),
                                                   QStringLiteral("###,###"), 110, receipt),
                        widgets::make_column(QStringLiteral("number_hasab"), QStringLiteral("شماره حساب"), 90, false),
                        widgets::make_column(QStringLiteral("check_hasab"), QStringLiteral("شماره چك"), 90, false),
                        widgets::make_column(QStringLiteral("shoab_hasab"), QStringLiteral("شعبه"), 90, false),
                        widgets::make_column(QStringLiteral("bank_hasab"), QStringLiteral("بانك"), 90, false),
                        widgets::make_column("hasab_finding", "تشخيص حساب", 90),
                        widgets::make_column("sorat", "صورت گردش وجوه نقد", 110),
                        widgets::make_column("daftar", "دفتر", 60),
                        widgets::make_column("fish", "ش فيش", 70),
                        widgets::make_column("gharar", "قرارداد", 80),
                        widgets::make_column("hasab", "سند مالي", 70),
                        widgets::make_column("projeh", "پروژه", 60),
                        widgets::make_column("center", "مركز", 60),
                        widgets::make_column(QStringLiteral("bank_name"), place, 150),
                        widgets::make_column(QStringLiteral("situation_name"), QStringLiteral("وضعيت چك"), 90, false),
                        widgets::make_column("babat", "بابت", 200),
                        widgets::make_column("person_name", "شخص", 150),
                        widgets::make_column(QStringLiteral("vosol_date"), QStringLiteral("وصول"), 90, false),
                        widgets::make_column(QStringLiteral("resead_date"), QStringLiteral("سررسيد"), 90, false),
                        widgets::make_column("date", "تاريخ", 90),
                        widgets::make_column("no", "نوع", 50),
                        widgets::make_column("serial", "سند", 60),
                        widgets::make_column("barg", "برگه", 60)});
    // The total stands under the shown amount column and follows it as the grid's rows load and
    // its columns move, resize or scroll.
    auto* under = new QVBoxLayout;
    under->setSpacing(0);
    under->addWidget(results_, 1);
    auto* strip = new QWidget(list_page);
    strip->setObjectName(QStringLiteral("totals"));
    sum_sum_res_ = new QLabel(QStringLiteral("0"), strip);
    sum_sum_res_->setObjectName(QStringLiteral("sum_sum_res"));
    under->addWidget(strip);
    lv->addLayout(under, 1);
    const std::vector<std::pair<QString, QLabel*>> totals{
        {receipt ? QStringLiteral("money_res") : QStringLiteral("money_pay"), sum_sum_res_}};
    place_total_ = [grid = results_, strip, totals, zoom = session().zoom] {
        widgets::place_under_columns(grid, strip, totals, widgets::common_totals_geometry(zoom, totals));
    };
    QHeaderView* header = results_->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, strip, place_total_);
    connect(header, &QHeaderView::sectionMoved, strip, place_total_);
    connect(header, &QHeaderView::geometriesChanged, strip, place_total_);
    connect(results_->horizontalScrollBar(), &QScrollBar::valueChanged, strip, place_total_);
    results_->viewport()->installEventFilter(this);
    place_total_();
    tabs->addTab(list_page, receipt ? QStringLiteral(" ليست اطلاعات") : QStringLiteral(" ليست اطلاعات "));
    pictures_ = new treasury_pictures(
        *this, {[this] { return mode() == screen_mode::shown ? identity_.serial : qint64(0); },
                [this](qint64 serial) { return store().picture_count(kind_, serial); },
                [this](qint64 serial, int radif) { return store().picture(kind_, serial, radif); },
                [this](int replace, const QByteArray& bytes) {
                    return store().keep_picture(kind_, identity_, replace, bytes, save_options());
                },
                [this](int radif) { store().remove_picture(kind_, identity_, radif, save_options()); },
                [this] { store().check_picture_locks(kind_, identity_.serial, save_options()); }});
    tabs->addTab(pictures_->page(), receipt ? QStringLiteral(" تصوير  ") : QStringLiteral("تصوير "));
    use_document_tabs(tabs, entry);
    // A save or a delete (which renumbers the later documents) fills the list again.
    use_search_results(results_, QStringLiteral("serial"), [this] { fill_results(); });
    // A shown document the list lacks: the list goes to its last row when the current row's
    // serial is above it, else to its first.
    unlisted_ = unlisted_shown::last_when_above;
    // First and last on a listed document that is gone meanwhile leave the screen empty.
    set_gone_listed(gone_listed::ends_clear);
    // The delete right alone opens the delete button, the empty screen's too; a new document
    // closes it.
    set_delete_button_rule(this, delete_button_rule::with_nothing_shown);
}

QWidget* cash_screen::build_settlements(QWidget* page) {
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName(QStringLiteral("SSTab2"));
    // A settlement list under its caption with its total box beside it; the total is counted
    // again when the focus leaves the list, and the invoice lists go back to their first row then.
    auto list = [&](QWidget* w, QVBoxLayout* l, cash_settlement::against what, const char* name, const char* caption,
                    const char* total_name, QLineEdit*& total) {
        const line_description<cash_settlement>& lines = settlement_lines(kind_, what);
        l->addWidget(new QLabel(QString::fromUtf8(caption), w));
        auto* grid = make_grid(w, QString::fromLatin1(name), lines.columns());
        grid->set_enter_as_tab(true);
        lines.attach(grid);
        for (const QString& flag : {QStringLiteral("year"), QStringLiteral("no_kharid_zavlin")})
            if (grid->column_index(flag) >= 0) widgets::show_as_check_box(grid, flag);
        total = new QLineEdit(w);
        total->setObjectName(QString::fromLatin1(total_name));
        total->setReadOnly(true);
        const bool invoices = what == cash_settlement::against::sale || what == cash_settlement::against::purchase;
        connect(grid, &widgets::data_grid::left, this, [this, grid, invoices] {
            show_totals();
            if (invoices && grid->row_count() > 0)
                grid->set_current(0, grid->column_name(std::max(0, grid->currentIndex().column())));
        });
        l->addWidget(grid, 1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(new QLabel(QStringLiteral("جمع"), w));
        row->addWidget(total);
        l->addLayout(row);
        return grid;
    };
    auto* invoices = new QWidget;
    auto* iv = new QVBoxLayout(invoices);
    sales_ = list(invoices, iv, cash_settlement::against::sale, "SSDBGrid4", "ليست فاكتورهاي فروش", "sum_zavlin",
                  sum_zavlin_);
    purchases_ = list(invoices, iv, cash_settlement::against::purchase, "SSDBGrid5", "ليست فاکتورهاي خريد", "sum_kharid",
                      sum_kharid_);
    auto* accounts = new QHBoxLayout;
    add_person_account_buttons(*this, session(), accounts, "", [this] { return person_->text(); });
    accounts->addStretch(1);
    iv->addLayout(accounts);
    tabs->addTab(invoices, QStringLiteral("فاکتورهاي خريد و فروش"));

    automation_.shaped_date = true;
    QWidget* automation = automation_.build(*this);
    tabs->addTab(automation, QStringLiteral("اتوماسيون و اطلاعات ثبت"));

    auto* others = new QWidget;
    auto* ov = new QVBoxLayout(others);
    statements_ = list(others, ov, cash_settlement::against::statement, "SSDBGrid9", "ليست صورت وضعيت", "sum_sorat",
                       sum_sorat_);
    petty_ = list(others, ov, cash_settlement::against::petty_cash, "SSDBGrid10", "ليست تنخواه", "sum_tankhah",
                   sum_tankhah_);
    // The list buttons of this page stay hidden and carry no action on the cash screens.
    auto* reports_row = new QHBoxLayout;
    for (const auto& [name, caption] :
         {std::pair{"sorat_hasab", "ليست صورت وضعيت"}, std::pair{"tankhah_hasab", "ليست تنخواه"}}) {
        auto* b = widgets::push_button(others, name, QString::fromUtf8(caption));
        b->hide();
        reports_row->addWidget(b);
    }
    reports_row->addStretch(1);
    ov->addLayout(reports_row);
    tabs->addTab(others, QStringLiteral("صورت وضعيت و تنخواه"));
    // The serial cells of the statement and petty-cash lists offer the company's statements and
    // advances.
    attach_statement_choices(*this, session(), statements_, true);
    attach_statement_choices(*this, session(), petty_, false);
    return tabs;
}

std::array<std::pair<cash_settlement::against, widgets::data_grid*>, 4> cash_screen::settlement_grids() const {
    return {{{cash_settlement::against::sale, sales_},
             {cash_settlement::against::purchase, purchases_},
             {cash_settlement::against::statement, statements_},
             {cash_settlement::against::petty_cash, petty_}}};
}

void cash_screen::show_totals() {
    const std::pair<widgets::data_grid*, QLineEdit*> lists[] = {
        {sales_, sum_zavlin_}, {purchases_, sum_kharid_}, {statements_, sum_sorat_}, {petty_, sum_tankhah_}};
    for (const auto& [grid, total] : lists) show_settlement_total(grid, QStringLiteral("money"), total);
}

void cash_screen::show_referrals(qint64 serial) {
    cash_store s = store();
    automation_.show(s.referrals(kind_, serial), s.history(kind_, serial));
}

void cash_screen::open_voucher() {
    guarded(QStringLiteral("SSCommand3"), [this] {
        open_voucher_of(*this, session(), hasab_->text().remove(QLatin1Char(',')).trimmed().toLongLong());
    });
}

void cash_screen::show_document(const cash_document& d) {
    quietly([&] {
        serial_->setText(QString::number(d.serial));
        barg_->setText(QString::number(d.barg));
        date_->set_date_text(d.date);
        vosol_date_->set_date_text(d.vosol_date);
        const auto code = [this](const QString& t) { return reviewing_ ? t.trimmed() : t; };
        person_->setText(code(d.person));
        bank_list_->setCurrentIndex(std::max(0, bank_list_->findData(d.bank)));
        money_->setText(money_text(d.amount));
        dollar_->setText(currency_text(d.dollar, true));
        show_currency(d.no_dollar);
        dollar_change_->setText(figure_text(d.dollar_change, 0));
        babat_->setEditText(d.babat.trimmed());
        attach_->setText(d.attach.trimmed());
        center_->setText(code(d.center));
        projeh_->setText(code(d.projeh));
        show_lookups();
        gharar_->setEditText(d.gharar);
        moein_->setText(d.hasab_finding);
        moein_list_->setEditText(d.hasab_finding);
        sorat_->setText(d.sorat);
        sorat_list_->setEditText(d.sorat);
        fish_->setText(d.fish);
        daftar_->setText(QString::number(d.daftar));
        dabir_->setText(QString::number(d.dabir));
        no_dabir_->setCurrentIndex(no_dabir_->findText(d.no_dabir.trimmed()));
        hasab_->setText(d.hasab == 0 ? QString() : QString::number(d.hasab));
        batel_->setChecked(d.batel);
        control_red_->setChecked(d.control_red == 1);
        control_green_->setChecked(d.control_green == 1);
        // The button keeps its caption; its picture says whether the document is final.
        widgets::show_list_picture(final_, {"ImageList1", d.final == 1 ? 2 : 3});
        for (QLineEdit* e : {sum_zavlin_, sum_kharid_, sum_sorat_, sum_tankhah_}) e->clear();
        for (const auto& [what, grid] : settlement_grids()) {
            std::vector<cash_settlement> shown;
            for (const cash_settlement& l : d.settlements)
                if (l.what == what) shown.push_back(l);
            settlement_lines(kind_, what).show(grid, shown);
        }
        show_totals();
        show_referrals(d.serial);
    });
}

cash_document cash_screen::read_document() const {
    cash_document d;
    d.kind = kind_;
    d.serial = identity_.serial;
    d.date = date_->date_text();
    d.vosol_date = vosol_date_->date_text();
    d.person = person_->text().trimmed();
    d.bank = bank_list_->currentData().toLongLong();
    d.amount = money_of(money_->text());
    d.dollar = figure_of(dollar_->text());
    d.no_dollar = no_dollar_->currentText().trimmed();
    d.dollar_change = figure_of(dollar_change_->text());
    // As shown: the voucher's description carries it so; the document stores it trimmed.
    d.babat = babat_->currentText();
    d.attach = attach_->text().trimmed();
    d.center = center_->text().trimmed();
    d.projeh = projeh_->text().trimmed();
    d.gharar = gharar_->currentText();  // stored trimmed, posted as typed
    d.hasab_finding = moein_->text().trimmed();
    d.sorat = sorat_->text().trimmed();
    d.fish = fish_->text().trimmed();
    d.barg = whole_number_of(barg_->text(), barg_->objectName());
    d.daftar = whole_number_of(daftar_->text(), daftar_->objectName());
    d.dabir = whole_number_of(dabir_->text(), dabir_->objectName());
    d.no_dabir = no_dabir_->currentText().trimmed();
    d.hasab = whole_number_of(hasab_->text(), hasab_->objectName());
    d.batel = batel_->isChecked();
    d.control_red = control_red_->isChecked() ? 1 : 0;
    d.control_green = control_green_->isChecked() ? 1 : 0;
    for (const auto& [what, grid] : settlement_grids()) {
        cash_settlement start;
        start.what = what;
        for (cash_settlement& l : settlement_lines(kind_, what).read(grid, start)) d.settlements.push_back(std::move(l));
    }
    return d;
}

bool cash_screen::chk_sanad() {
    const cash_document d = read_document();
    // The lists are checked in this order; each that passes is left on its first row, the one that
    // refuses on the row that failed.
    const std::pair<cash_settlement::against, widgets::data_grid*> checked[] = {
        {cash_settlement::against::statement, statements_},
        {cash_settlement::against::petty_cash, petty_},
        {cash_settlement::against::sale, sales_},
        {cash_settlement::against::purchase, purchases_}};
    const auto first_rows = [&](std::optional<cash_settlement::against> up_to) {
        for (const auto& [what, grid] : checked) {
            if (up_to && what == *up_to) return;
            if (grid->row_count() > 0)
                grid->set_current(0, grid->column_name(std::max(0, grid->currentIndex().column())));
        }
    };
    try {
        store().check(d, save_options());  // throws the refusal the frame shows
    } catch (const settlement_refusal& r) {
        if (r.line() < d.settlements.size()) {
            const cash_settlement::against what = d.settlements[r.line()].what;
            first_rows(what);
            // The failing line's place among the lines of its list, then its row in the grid.
            std::size_t nth = 0;
            for (std::size_t i = 0; i < r.line(); ++i)
                if (d.settlements[i].what == what) ++nth;
            for (const auto& [w, grid] : checked)
                if (w == what)
                    if (const int row = settlement_row(grid, what, nth); row >= 0)
                        grid->set_current(row, grid->column_name(0));
        }
        throw;
    }
    first_rows(std::nullopt);
    return true;
}

int cash_screen::settlement_row(const widgets::data_grid* grid, cash_settlement::against what, std::size_t nth) const {
    const line_description<cash_settlement>& lines = settlement_lines(kind_, what);
    std::size_t seen = 0;
    for (int r = 0; r < grid->row_count(); ++r) {
        cash_settlement l;
        lines.read_row(grid, r, l);
        // As the lists are read: a row with neither number nor amount is no line.
        if (l.number.isEmpty() && l.amount.rials() == 0) continue;
        if (seen++ == nth) return r;
    }
    return -1;
}

void cash_screen::empty_file() {
    identity_ = {};
    // The statement and petty-cash settlements, the invoice totals, the referrals and the action
    // log, the letter, the cash-flow category, the account, the contract and the currency stay as
    // they were shown; New starts a document without them.
    quietly([&] {
        // The receipt clears its slip number and keeps the bank slip and the ledger page; the
        // payment keeps its slip number and clears those two.
        const bool receipt = kind_ == cash_receipt_kind;
        for (QLineEdit* e : {serial_, barg_, person_, money_, attach_, center_, projeh_, fish_, daftar_, hasab_})
            if (e == barg_ ? receipt : (e == fish_ || e == daftar_) ? !receipt : true) e->clear();
        // No document, no person kind, no centre and no project are "0", as New leaves the
        // centre and the project and as the save stores them.
        for (QLineEdit* e : {serial_, mno_person_, center_, projeh_}) e->setText(QStringLiteral("0"));
        date_->clear_date();
        vosol_date_->clear_date();
        bank_list_->setCurrentIndex(0);
        babat_->setEditText(QString());
        for (QCheckBox* c : {batel_, control_red_, control_green_}) c->setChecked(false);
        widgets::show_list_picture(final_, {"ImageList1", 3});
        for (auto* g : {sales_, purchases_}) g->clear_rows();
        show_lookups();
    });
}

void cash_screen::begin_new() {
    // A run of documents of one cash box is entered quickly: the cash box and the dates stay, and
    // the person, the description and the amount too unless the settings clear them.
    // The settings as the screen opened, but the date rule as it stands now.
    const cash_settings& s = settings_;
    const bool today = cash_store(treasury_context::from(session())).settings(kind_).new_date_today;
    const QString date = date_->date_text(), vosol = vosol_date_->date_text(), person = person_->text(),
                  babat = babat_->currentText(), money = money_->text();
    const int bank = bank_list_->currentIndex();
    empty_file();
    quietly([&] {
        serial_->clear();
        barg_->clear();
        bank_list_->setCurrentIndex(bank);
        date_->set_date_text(today ? session().today : date);
        vosol_date_->set_date_text(today ? session().today : vosol);
        if (!s.clear_on_new) {
            person_->setText(person);
            babat_->setEditText(babat);
            money_->setText(money);
        } else {
            // No person chosen yet: its code is "0", as its kind.
            person_->setText(QStringLiteral("0"));
            if (kind_ == cash_payment_kind) money_->setText(QStringLiteral("0"));
        }
        daftar_->setText(QStringLiteral("0"));
        // What the empty screen kept of the document shown before is no part of the new one.
        gharar_->setEditText(QString());
        for (QLineEdit* e : {dabir_, moein_, sorat_, fish_, dollar_, dollar_change_, sum_zavlin_,
                             sum_kharid_, sum_sorat_, sum_tankhah_})
            e->clear();
        no_dabir_->setCurrentIndex(-1);
        moein_list_->setEditText(QString());
        sorat_list_->setEditText(QString());
        show_currency(QString());
        show_lookups();
        automation_.clear();
        for (auto* g : {sales_, purchases_, statements_, petty_}) {
            g->clear_rows();
            g->add_row({});
        }
    });
    date_->setFocus();
}

std::optional<QString> cash_screen::save_record() {
    return saved(store().save(read_document(), adding() ? documents::document_identity{} : identity_, save_options(),
                              [this](const QString& q) { return active_prompts().yes_no(this, q); }));
}

bool cash_screen::chk_exist() {
    delete_refused_ = store().delete_refusal(kind_, identity_.serial, save_options());
    return !delete_refused_.isEmpty();
}

void cash_screen::delete_record() {
    store().remove(kind_, identity_, save_options());
}

bool cash_screen::eventFilter(QObject* watched, QEvent* e) {
    if (results_ && watched == results_->viewport() && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
        place_total_();
    follow_amount_focus(watched, e, money_, dollar_, dollar_change_);
    return documents::document_screen::eventFilter(watched, e);
}

void cash_screen::keyPressEvent(QKeyEvent* e) {
    // With the settings' F2/F5 keys on, F2 saves and F5 starts a new document wherever the focus is.
    if (settings_.f2f5 && (e->key() == Qt::Key_F2 || e->key() == Qt::Key_F5)) {
        QPushButton* b = button(e->key() == Qt::Key_F2 ? "m_update" : "m_append");
        if (b && b->isEnabled()) b->click();
        e->accept();
        return;
    }
    documents::document_screen::keyPressEvent(e);
}

void cash_screen::mode_changed() {
    documents::document_screen::mode_changed();
    // Without a document the boxes of one are closed; the letter, the contract, the account, the
    // cash-flow category, the currency and the cancelled mark stay as they were, and so do the
    // slip numbers the kind does not clear (the receipt's deposit slip and ledger page, the
    // payment's slip). A document opens them all again.
    const bool receipt = kind_ == cash_receipt_kind;
    std::vector<QWidget*> closed = {mperson_, person_list_, date_,        vosol_date_, babat_,  money_,
                                    bank_list_, attach_,    mcenter_,     center_list_, mprojeh_, projeh_list_,
                                    hasab_,   sales_,       purchases_,   findChild<QWidget*>(QStringLiteral("mbank"))};
    for (QWidget* w : receipt ? std::vector<QWidget*>{barg_} : std::vector<QWidget*>{fish_, daftar_}) closed.push_back(w);
    const bool open = mode() != screen_mode::empty;
    if (open) set_fields_enabled(true);
    for (QWidget* w : closed)
        if (w) w->setEnabled(open);
    serial_->setReadOnly(true);
    // The voucher the document names is typed only by a user who may change document links.
    hasab_->setReadOnly(!session().has_right(QStringLiteral("MENU_NAGAD_ARTABAT_UPDATEABLE")));
    // The approval marks are shown, never set, on these screens.
    control_red_->setEnabled(false);
    control_green_->setEnabled(false);
    if (final_) final_->setEnabled(mode() == screen_mode::shown);
    // Storing a picture is a change of the document: without the right its button stays closed.
    if (!session().has_right(QStringLiteral("MENU_NAGAD_UPDATEABLE")))
        if (auto* b = findChild<QPushButton*>(QStringLiteral("picture_save"))) b->setEnabled(false);
}

}  // namespace treasury
