#include "treasury/cheque_screen.h"

#include <QCheckBox>
#include <QColor>
#include <QPalette>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/document_column.h"
#include "library/lookup_binding.h"
#include "library/path_rules.h"
#include "library/record_screen.h"
#include "library/record_screen_rules.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_totals.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "treasury/cash/cash_balance_screen.h"
#include "treasury/cash/cash_store.h"
#include "treasury/cash/description_list_dialog.h"
#include "treasury/cheque_checks.h"
#include "treasury/cheque_states.h"
#include "treasury/review/review_reply_panel.h"
#include "treasury/review/review_store.h"
#include "treasury/treasury_search_panel.h"
#include "library/show_form.h"

namespace treasury {

using namespace Qt::StringLiterals;

namespace {

// The cash kind whose lists (counter accounts, cash-flow categories) a cheque kind shares:
// receipts take those of money coming in, payments those of money going out.
int cash_side(int kind) {
    return kind == cheque_receipt_kind ? cash_receipt_kind : cash_payment_kind;
}

}  // namespace

void register_cheque_screens() {
    // Opened from another screen, the document chosen there (0 or none: the last one).
    screen_registry::add_keyed(QStringLiteral("nagad_sanad_res_check"), [](QWidget* p, const QVariant& key) {
        return new cheque_screen(current_session(), cheque_receipt_kind, key.toLongLong(), nullptr, p);
    });
    screen_registry::add_keyed(QStringLiteral("nagad_sanad_pay_check"), [](QWidget* p, const QVariant& key) {
        return new cheque_screen(current_session(), cheque_payment_kind, key.toLongLong(), nullptr, p);
    });
}

cheque_screen::cheque_screen(session_state& s, int kind, qint64 open_serial, const review_context* review,
                             QWidget* parent)
    : treasury_screen_over(s, kind, parent) {
    // A review builds its grids with its own columns.
    reviewing_ = review != nullptr;
    guarded(QStringLiteral("open"), [this, review] {
        // A cashier sees the company's bank accounts and of the cash boxes only his own.
        read_scope(review, [this](const account_choice& a) { return a.nature == 1 || a.serial == scope_.bank; });
        store().ensure_settings();
        settings_ = store().read_settings(kind_);
        f2f5_ = settings_->f2f5;
    });
    // The received cheque's review shapes the referrals' sending date.
    automation_.shaped_date = reviewing_ && receipt();
    build();
    // At each activation the entry screen's settlement, automation and history grids take the
    // frame's row height (a review keeps the frame's own list).
    QStringList row_grids{QStringLiteral("history"), QStringLiteral("SSDBGrid_auto"), QStringLiteral("SSDBGrid4"),
                          QStringLiteral("SSDBGrid5"), QStringLiteral("SSDBGrid9"), QStringLiteral("SSDBGrid10")};
    if (receipt()) row_grids << QStringLiteral("SSDBGrid7") << QStringLiteral("SSDBGrid8");
    if (!review) set_activation_row_grids(row_grids);
    if (!receipt() && !review) arrange_payment_entry();
    open_at(open_serial);
    if (review) {
        use_review_mode(*review);
        // The receipt review keeps saved layouts for its cheque and history grids only, the
        // payment review for none.
        for (widgets::data_grid* g : findChildren<widgets::data_grid*>())
            if (!receipt() || (g->objectName() != QStringLiteral("SSDBGrid1") && g->objectName() != QStringLiteral("SSDBGrid2")))
                keep_no_saved_layout(g);
    } else if (receipt()) {
        // Seven grids of the received cheques keep a saved layout.
        const QStringList kept{u"SSDBGrid1"_s, u"SSDBGrid2"_s, u"SSDBGrid3"_s, u"SSDBGrid4"_s,
                               u"SSDBGrid5"_s, u"SSDBGrid7"_s, u"SSDBGrid8"_s};
        for (widgets::data_grid* g : findChildren<widgets::data_grid*>())
            if (!kept.contains(g->objectName())) keep_no_saved_layout(g);
    }
    // Of the issued-cheque screen's grids only the list keeps a saved layout.
    if (!receipt() && !review)
        for (widgets::data_grid* g : findChildren<widgets::data_grid*>())
            if (g->objectName() != QStringLiteral("SSDBGrid3")) keep_no_saved_layout(g);
    // The grids take the user's saved layouts before the first showing would write over them.
    use_saved_grid_layouts();
    fit_to_work_area(QSize(1200, 780));
}

cheque_store cheque_screen::store() {
    cheque_store s(treasury_context::from(session()));
    s.set_scope(scope_);
    s.set_no_linked_changes(session().has_right(QStringLiteral("MENU_NAGAD_ADAM_UPDATEABLE")));
    if (settings_) s.use_settings(*settings_);
    return s;
}

cheque_save_options cheque_screen::save_options() {
    cheque_save_options o;
    o.may_change_final = session().has_right(QStringLiteral("MENU_NAGAD_UPDATEABLE_FINAL"));
    o.user_center = scope_.center;
    o.auto_final_off = auto_final_off_;
    return o;
}

void cheque_screen::build() {
    setObjectName(receipt() ? QStringLiteral("nagad_sanad_res_check") : QStringLiteral("nagad_sanad_pay_check"));
    // The cheque screens do not close on Esc (their reviews do).
    set_closes_on_escape(this, false);
    // The delete button follows the delete right alone, in every state.
    set_delete_button_rule(this, delete_button_rule::always);
    setWindowTitle(receipt() ? QStringLiteral("اسناد دريافت چک & نقدينگي ")
                             : QStringLiteral("اسناد پرداخت چک & نقدينگي "));
    QTabWidget* tabs = screen_tabs(this);

    auto* entry = new QWidget;
    auto* v = new QVBoxLayout(entry);
    v->addWidget(build_header(entry));
    auto* inner = new QTabWidget(entry);
    inner->setObjectName(QStringLiteral("SSTab2"));
    inner->addTab(receipt() ? build_receipt_fields(entry) : build_payment_fields(entry), QStringLiteral("اطلاعات چك"));
    inner->addTab(build_references(entry), QStringLiteral("فاکتورهاي خريد و فروش"));
    if (receipt()) inner->addTab(build_history_tab(), QStringLiteral("سابقه ثبتي چك"));
    automation_.fourth_column = true;
    inner->addTab(automation_.build(*this), QStringLiteral("اتوماسيون و اطلاعات ثبت"));
    inner->addTab(build_settlements(entry, true), QStringLiteral("صورت وضعيت و تنخواه"));
    v->addWidget(inner, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons());
    final_ = add_document_buttons(
        *this, session(), buttons, kind_, [this] { return identity_.serial; },
        receipt() ? QStringLiteral("قطعي نمو دن") : QStringLiteral("قطعي نمودن"));
    v->addLayout(buttons);

    if (receipt()) arrange_receipt_entry(entry);
    tabs->addTab(entry, receipt() ? QStringLiteral("ورود اطلاعات") : QStringLiteral(" ورود اطلاعات "));
    tabs->addTab(build_search_tab(), QStringLiteral(" جستجو "));
    auto* list_page = new QWidget;
    auto* lv = new QVBoxLayout(list_page);
    std::vector<widgets::grid_column> columns;
    const QString money = QStringLiteral("###,###");
    // The issued list carries the received list's cheque columns hidden, and the received list
    // the state's code.
    const bool shown = receipt();
    if (!receipt()) columns.push_back(documents::document_column("money_pay", "مبلغ پرداخت", money, 110));
    columns.push_back(documents::document_column("money_res", "مبلغ دريافت", money, 110));
    columns.back().visible = shown;
    if (receipt())
        for (auto c : {widgets::make_column("hasab_finding_vaghozar", "تشخيص حساب واگذاري", 100),
                       widgets::make_column("babat_trans", "بابت واگذاري", 150),
                       widgets::make_column("person_trans", "شخص واگذار شده", 90)})
            columns.push_back(c);
    for (auto c : {widgets::make_column("number_hasab", "شماره حساب", 90, shown),
                   widgets::make_column("check_hasab", "شماره چك", 90, shown),
                   widgets::make_column("shoab_hasab", "شعبه", 80, shown),
                   widgets::make_column("bank_hasab", "بانك", 80, shown)})
        columns.push_back(c);
    for (auto c :
         {widgets::make_column("hasab_finding", "تشخيص حساب", 90),
          widgets::make_column("sorat", "صورت گردش وجوه نقد", 110), widgets::make_column("daftar", "دفتر", 60)})
        columns.push_back(c);
    if (!receipt()) columns.push_back(widgets::make_column("vosol_hasab", "سند مالي", 70));
    for (auto c : {widgets::make_column("gharar", "قرارداد", 80),
                   widgets::make_column("hasab_sanad", "سند مالي", 70).with_field(QStringLiteral("hasab"))})
        columns.push_back(c);
    // The received list shows under `hamel` whether the cheque is of another city.
    columns.push_back(receipt() ? widgets::make_column("hamel", "شهرستان", 60).with_field(QStringLiteral("out_of_city"))
                                : widgets::make_column("hamel", "حامل", 60));
    for (auto c : {widgets::make_column("projeh", "پروژه", 60), widgets::make_column("center", "مركز", 60),
                   widgets::make_column(QStringLiteral("bank_name"),
                                        receipt() ? QStringLiteral("محل دريافت") : QStringLiteral("محل پرداخت"), 150),
                   widgets::make_column(QStringLiteral("situation_name"),
                                        receipt() ? QStringLiteral("وضعيت چك") : QStringLiteral("وضعيت چک"), 100),
                   widgets::make_column("babat", "بابت", 200), widgets::make_column("person_name", "شخص", 150)})
        columns.push_back(c);
    columns.push_back(receipt() ? widgets::make_column("situation_date", "واگذاري", 90)
                                : widgets::make_column("vosol_date", "وصول", 90));
    for (auto c : {widgets::make_column("resead_date", "سررسيد", 90), widgets::make_column("date", "تاريخ", 90),
                   widgets::make_column("no", "نوع", 50), widgets::make_column("serial", "سند", 60),
                   widgets::make_column("barg", "برگه", 60)})
        columns.push_back(c);
    if (receipt()) columns.push_back(widgets::make_column("situation", QString(), 50, false));
    results_ = make_list_grid(list_page, QStringLiteral("SSDBGrid3"), std::move(columns));
    // A shown document the list lacks: the received screen goes to the list's last row when the
    // current row's serial is below it, the issued screen when it is above it.
    unlisted_ = receipt() ? unlisted_shown::last_when_below : unlisted_shown::last_when_above;
    // The total stands under the amount column, following it as it is resized, moved or scrolled.
    lv->setSpacing(0);
    lv->addWidget(results_, 1);
    sum_strip_ = new QWidget(list_page);
    sum_strip_->setObjectName(QStringLiteral("totals_strip"));
    sum_sum_res_ = new QLabel(QStringLiteral("0"), sum_strip_);
    sum_sum_res_->setObjectName(QStringLiteral("sum_sum_res"));
    lv->addWidget(sum_strip_);
    QHeaderView* header = results_->horizontalHeader();
    for (auto moved : {&QHeaderView::sectionResized, &QHeaderView::sectionMoved})
        connect(header, moved, sum_strip_, [this] { place_list_total(); });
    connect(header, &QHeaderView::geometriesChanged, sum_strip_, [this] { place_list_total(); });
    connect(results_->horizontalScrollBar(), &QScrollBar::valueChanged, sum_strip_, [this] { place_list_total(); });
    results_->viewport()->installEventFilter(this);
    sum_strip_->installEventFilter(this);
    tabs->addTab(list_page, receipt() ? QStringLiteral("ليست اطلاعات") : QStringLiteral(" ليست اطلاعات  "));
    pictures_ = new treasury_pictures(
        *this, {[this] { return mode() == screen_mode::shown ? identity_.serial : qint64(0); },
                [this](qint64 serial) { return int(store().pictures(kind_, serial).size()); },
                [this](qint64 serial, int radif) {
                    const std::vector<QByteArray> all = store().pictures(kind_, serial);
                    return radif >= 1 && radif <= int(all.size()) ? all[size_t(radif - 1)] : QByteArray();
                },
                [this](int replace, const QByteArray& bytes) {
                    return store().keep_picture(kind_, identity_, replace, bytes,
                                                session().has_right(QStringLiteral("MENU_NAGAD_UPDATEABLE_FINAL")));
                },
                [this](int radif) {
                    store().remove_picture(kind_, identity_, radif,
                                           session().has_right(QStringLiteral("MENU_NAGAD_UPDATEABLE_FINAL")));
                },
                [this] {
                    store().check_picture_locks(kind_, identity_.serial,
                                                session().has_right(QStringLiteral("MENU_NAGAD_UPDATEABLE_FINAL")));
                }});
    tabs->addTab(pictures_->page(), receipt() ? QStringLiteral(" تصوير ") : QStringLiteral(" تصوير  "));
    use_document_tabs(tabs, entry);
    // A save or a delete (which renumbers the later documents) fills the list again.
    use_search_results(results_, QStringLiteral("serial"), [this] { fill_results(); });
    if (receipt()) {
        // A row change of the emptied list empties the end of the due-date filter.
        auto* due_end = search_->panel()->findChild<widgets::jalali_date_edit*>(QStringLiteral("mresead_date2"));
        const auto reset_due_end = [this, due_end] {
            if (results_->row_count() == 0) due_end->clear_date();
        };
        connect(results_, &widgets::data_grid::row_column_changed, this, reset_due_end);
        connect(results_, &widgets::data_grid::row_count_changed, this, reset_due_end);
    }
    // First and last on a listed document that is gone meanwhile leave the screen empty.
    set_gone_listed(gone_listed::ends_clear);
    // A confined user is shown the next of his documents after a delete; everyone else the
    // document that took the deleted serial.
    set_after_delete(after_delete::same_code, after_delete::next_code);
    bind_lookups();
}

void cheque_screen::bind_lookups() {
    bind_coded_box(*this, session(), lookups_, cheque_person_box(person_list_, mperson_, person_, mno_person_),
                   QStringLiteral("list_file_person"));
    filter_by_words_on_f9(person_list_, QStringLiteral("name"));
    bind_coded_box(*this, session(), lookups_, cheque_center_box(center_list_, mcenter_, center_),
                   QStringLiteral("list_center"), scope_.center);
    bind_coded_box(*this, session(), lookups_, cheque_projeh_box(projeh_list_, mprojeh_, projeh_),
                   QStringLiteral("list_projeh"));
    filter_by_text_on_f9(center_list_, QStringLiteral("center_name"));
    filter_by_text_on_f9(projeh_list_, QStringLiteral("projeh_name"));
    guarded(QStringLiteral("moein_list"), [this] {
        cash_store s(treasury_context::from(session()));
        // The accounts the company allows for the kind, else every ledger account.
        const db::row_set accounts = s.counter_accounts(cash_side(kind_));
        for (widgets::lookup_combo* box : {moein_list_, moein_vaghozar_}) {
            if (!box) continue;
            if (accounts.empty()) {
                bind_lookup(box, lookups_, session(), QStringLiteral("list_hasab_moein"));
            } else {
                box->set_columns({widgets::make_column("number", "معين", 90),
                                  widgets::make_column("name", "نام حساب", 200),
                                  widgets::make_column("taf_ok", "تفصيلي پذير", 80)});
                box->set_display_column(QStringLiteral("number"));
                box->set_rows(accounts);
            }
            box->setEditText(QString());
        }
        if (receipt()) bind_transfer_accounts(accounts);
        sorat_list_->set_columns(
            {widgets::make_column("name", "نام", 200), widgets::make_column("amal", "فعاليت", 100)});
        sorat_list_->set_display_column(QStringLiteral("name"));
        sorat_list_->set_rows(s.categories(cash_side(kind_)));
        sorat_list_->setEditText(QString());
        for (const QString& currency : s.currencies()) no_dollar_->addItem(currency);
    });
    // The category is set only by choosing a row; a typed text that was not chosen is refused.
    connect(sorat_list_, &widgets::lookup_combo::chosen, this,
            [this](int) { sorat_->setText(sorat_list_->currentText().trimmed()); });
    sorat_list_->set_leave_check([this] {
        const QString typed = sorat_list_->currentText().trimmed();
        if (typed.isEmpty()) {
            sorat_->clear();
            return true;
        }
        if (typed != sorat_->text().trimmed()) {
            active_prompts().message(this, not_in_list_text());
            return false;
        }
        return true;
    });
    if (receipt()) bind_cheque_drop_downs();
    bind_marks();
}

bool cheque_screen::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Resize && results_ && (watched == results_->viewport() || watched == sum_strip_))
        place_list_total();
    follow_amount_focus(watched, e, money_, dollar_, dollar_change_);
    return documents::document_screen::eventFilter(watched, e);
}

QWidget* cheque_screen::build_search_tab() {
    std::vector<QString> users;
    cash_store cash(treasury_context::from(session()));
    guarded(QStringLiteral("list_carbar_auto"), [&] { users = cash.automation_users(); });
    // The issued cheques are searched by the bank accounts they are drawn on, as the entry offers
    // them; the received ones by every place the screen knows.
    std::vector<account_choice> searched;
    for (const account_choice& a : accounts_)
        if (receipt() || (scope_.bank != 0 ? a.serial == scope_.bank : a.nature == 1)) searched.push_back(a);
    search_ = new treasury_search_panel(*this, session(), lookups_, kind_, searched, users, scope_.center);
    search_->on_search = [this] { run_search(); };
    search_->on_clear = [this] {
        // With the list emptied the navigation runs over every document of the kind again.
        results_->clear_rows();
        sum_sum_res_->setText(QStringLiteral("0"));
        // The list takes back the layout saved for it.
        use_saved_grid_layout(session().layout_report_folder, results_,
                              grid_layout_file_name(objectName(), results_->objectName()));
    };
    return search_->page();
}

void cheque_screen::run_search() {
    // A confined user names his centre (seller control) or else his account (cashier control).
    search_->check_scope(scope_);
    searched_ = search_->read();
    fill_results();
}

void cheque_screen::fill_results() {
    const cash_search_result found = cash_store(treasury_context::from(session())).search(kind_, searched_);
    // Each filling takes the layout the user saved for the list again.
    if (!keeps_no_saved_layout(results_))
        use_saved_grid_layout(session().layout_report_folder, results_,
                              grid_layout_file_name(objectName(), results_->objectName()));
    results_->fill(found.rows);
    sum_sum_res_->setText(found.total.format(true));
    place_list_total();
}

void cheque_screen::place_list_total() {
    if (!results_ || !sum_strip_) return;
    // The total stands under the list's first column (the amount in the designed order), wherever
    // a saved layout has put the columns.
    QString first = receipt() ? QStringLiteral("money_res") : QStringLiteral("money_pay");
    const QHeaderView* h = results_->horizontalHeader();
    for (int v = 0; v < results_->column_count(); ++v)
        if (const int logical = h->logicalIndex(v); !results_->isColumnHidden(logical)) {
            first = results_->column_name(logical);
            break;
        }
    const std::vector<std::pair<QString, QLabel*>> totals{{first, sum_sum_res_}};
    widgets::place_under_columns(results_, sum_strip_, totals,
                                 widgets::common_totals_geometry(session().zoom, totals));
}

QString cheque_screen::account_text(qint64 serial) const {
    for (const auto& a : accounts_)
        if (a.serial == serial) return a.text;
    return {};
}

QString cheque_screen::any_account_text(qint64 serial) const {
    for (const auto& a : all_accounts_)
        if (a.serial == serial) return a.text;
    return {};
}

qint64 cheque_screen::account_serial(const QString& text) const {
    return account_serial_of(accounts_, text);
}

void cheque_screen::show_document(const cheque_document& d) {
    quietly([&] {
        serial_->setText(QString::number(d.serial));
        barg_->setText(QString::number(d.barg));
        date_->set_date_text(d.date);
        person_->setText(d.person.trimmed());
        center_->setText(d.center.trimmed());
        projeh_->setText(d.projeh.trimmed());
        show_coded_boxes({{person_list_, mperson_, person_, mno_person_},
                          {center_list_, mcenter_, center_},
                          {projeh_list_, mprojeh_, projeh_}});
        babat_->setEditText(d.babat.trimmed());
        moein_list_->setEditText(d.hasab_finding.trimmed());
        sorat_->setText(d.sorat.trimmed());
        sorat_list_->setEditText(d.sorat.trimmed());
        gharar_->setEditText(d.gharar.trimmed());
        const int currency = no_dollar_->findText(d.no_dollar);
        if (currency < 0 && !d.no_dollar.trimmed().isEmpty()) no_dollar_->addItem(d.no_dollar);
        no_dollar_->setCurrentIndex(std::max(0, no_dollar_->findText(d.no_dollar)));
        dollar_->setText(currency_text(d.dollar, true));
        dollar_change_->setText(figure_text(d.dollar_change, 0));
        const qint64 account = receipt() ? d.pos : (d.cheques.empty() ? 0 : d.cheques.front().bank);
        account_list_->setCurrentIndex(std::max(0, account_list_->findData(account)));
        show_links(d.links);
        const qint64 paygir = d.cheques.empty() ? 0 : d.cheques.front().hasab;
        hasab_->setText(paygir == 0 ? QString() : QString::number(paygir));
        if (moein_vaghozar_)
            moein_vaghozar_->setEditText(d.cheques.empty() ? QString() : d.cheques.front().hasab_finding_vaghozar.trimmed());
        shown_final_ = d.final;
        // The button keeps its caption; its picture says whether the document is final.
        if (final_) widgets::show_list_picture(final_, {"ImageList1", d.final != 0 ? 2 : 3});
        if (cheques_) {
            cheques_->clear_rows();
            for (const cheque_row& r : d.cheques) {
                const auto st = received_state(r.situation);
                // The endorsee's code only when it names a person on record.
                const QString endorsee = r.person_name.trimmed().isEmpty() ? QString() : r.person_trans.trimmed();
                QStringList cells{r.check_hasab.trimmed(), r.resead_date, QString::number(r.amount.rials()),
                                  st ? st->name : QString(), r.situation_date.trimmed(), account_text(r.bank),
                                  r.bank_hasab.trimmed(), r.shoab_hasab.trimmed(), r.number_hasab.trimmed(),
                                  r.out_of_city ? QStringLiteral("-1") : QStringLiteral("0"), r.sorat_bank,
                                  r.attach.trimmed(), QString::number(r.hasab), r.person_name,
                                  r.babat_trans.trimmed()};
                // The entry screen's transfer account has no column on the review.
                if (!reviewing_) cells << r.hasab_finding_vaghozar.trimmed();
                cells << endorsee << QString::number(r.bank) << QString()
                      << QString::number(r.daftar) << r.check_hasab.trimmed();
                cheques_->add_row(cells);
            }
            history_->clear_rows();
            if (cheques_->row_count() > 0) cheques_->set_current(0, QStringLiteral("CHECK_NUMBER"));
            show_history();
            show_cheque_total();
        } else {
            const cheque_row r = d.cheques.empty() ? cheque_row{} : d.cheques.front();
            money_->setText(money_text(r.amount));
            number_->setText(r.check_hasab);
            due_->set_date_text(r.resead_date);
            hamel_->setChecked(d.hamel);
            other_->setChecked(false);
            attach_->setText(r.attach.trimmed());
            tahvil_->setChecked(d.tahvil);
            vosol_->setChecked(r.vosol);
            return_->setChecked(r.situation == 4);
            vosol_date_->set_date_text(r.vosol_date);
            sorat_bank_->setText(r.sorat_bank);
            vosol_hasab_->setText(QString::number(r.vosol_hasab));
            daftar_->setText(QString::number(r.daftar));
        }
        batel_->setChecked(d.batel != 0);
        control_red_->setChecked(d.control_red == 1);
        control_green_->setChecked(d.control_green == 1);
        cheque_store s = store();
        automation_.show(s.referrals(kind_, d.serial), s.actions(kind_, d.serial));
    });
}

cheque_document cheque_screen::read_document() const {
    cheque_document d;
    d.kind = kind_;
    d.serial = identity_.serial;
    d.barg = whole_number_of(barg_->text(), barg_->objectName());
    d.final = identity_.stored() ? shown_final_ : 0;
    d.date = date_->date_text();
    d.person = person_->text().trimmed();
    d.babat = babat_->currentText().trimmed();
    d.center = center_->text().trimmed();
    d.projeh = projeh_->text().trimmed();
    d.gharar = gharar_->currentText().trimmed();
    d.sorat = sorat_->text().trimmed();
    d.hasab_finding = moein_list_->currentText().trimmed();
    d.no_dollar = no_dollar_->currentText().trimmed();
    d.dollar = figure_of(dollar_->text());
    d.dollar_change = figure_of(dollar_change_->text());
    d.batel = batel_->isChecked() ? 1 : 0;
    d.control_red = control_red_->isChecked() ? 1 : 0;
    d.control_green = control_green_->isChecked() ? 1 : 0;
    const qint64 account = account_list_->currentData().toLongLong();
    cheque_rows_.clear();
    if (receipt()) {
        d.pos = account;
        for (int i = 0; i < cheques_->row_count(); ++i) {
            auto cell = [&](const char* c) { return cheques_->text(i, QString::fromLatin1(c)); };
            cheque_row r;
            r.check_hasab = cell("CHECK_NUMBER").trimmed();
            r.check_hasab_old = cell("check_number_old").trimmed();
            r.resead_date = cell("RASEAD_DATE");
            r.amount = money_of(cell("MONEY"));
            const auto st = received_state(cell("situation"));
            r.situation = st ? st->code : 0;
            r.situation_date = cell("date");
            const qint64 account = account_serial(cell("hasab"));
            r.bank = std::max<qint64>(0, account);
            r.account_unknown = account < 0;
            r.bank_hasab = cell("bank").trimmed();
            r.shoab_hasab = cell("shoab").trimmed();
            r.number_hasab = cell("number_hasab").trimmed();
            r.out_of_city =
                cell("city").trimmed() == QLatin1String("-1") || cell("city").trimmed() == QLatin1String("1");
            r.sorat_bank = cell("sorat").trimmed();
            r.attach = cell("desc").trimmed();
            r.hasab = cell("sanad").remove(QLatin1Char(',')).trimmed().toLongLong();
            r.person_trans = cell("person_code_trans").trimmed();
            r.babat_trans = cell("babat_trans").trimmed();
            // A cheque passed on without its own account takes the document's transfer account.
            r.hasab_finding_vaghozar = cell("moein_trans").trimmed();
            if (r.hasab_finding_vaghozar.isEmpty() && !r.person_trans.isEmpty())
                r.hasab_finding_vaghozar = moein_vaghozar_->currentText().trimmed();
            r.daftar = cell("daftar").trimmed().toLongLong();
            // A row left wholly blank is no cheque; one emptied takes its history with it.
            if (r.check_hasab.isEmpty() && r.amount.rials() == 0 && r.resead_date.trimmed().isEmpty()) {
                if (!r.check_hasab_old.isEmpty()) d.emptied_cheques.push_back(r.check_hasab_old);
                continue;
            }
            r.grid_row = i;
            d.cheques.push_back(r);
            cheque_rows_.push_back(i);
        }
    } else {
        cheque_row r;
        r.check_hasab = number_->text().trimmed();
        r.amount = money_of(money_->text());
        r.resead_date = due_->date_text();
        r.bank = account;
        r.bank_hasab = account_list_->currentText().section(QLatin1Char(','), 2);
        r.situation = vosol_->isChecked() ? 3 : (return_->isChecked() ? 4 : 0);
        r.vosol_date = vosol_date_->date_text();
        r.sorat_bank = sorat_bank_->text().trimmed();
        r.attach = attach_->text().trimmed();
        // The vouchers of the payment and of its collection, and the ledger book.
        r.hasab = whole_number_of(hasab_->text(), hasab_->objectName());
        r.vosol_hasab = whole_number_of(vosol_hasab_->text(), vosol_hasab_->objectName());
        r.daftar = whole_number_of(daftar_->text(), daftar_->objectName());
        d.hamel = hamel_->isChecked();
        d.tahvil = tahvil_->isChecked();
        d.cheques.push_back(r);
    }
    d.links = read_links(d.cheques.empty() ? QString() : d.cheques.front().check_hasab);
    return d;
}

bool cheque_screen::chk_sanad() {
    try {
        store().check(read_document(), save_options());  // throws the refusal the frame shows
    } catch (const cheque_refusal& r) {
        // The cheque grid stands on the refused cheque.
        if (cheques_ && r.cheque() >= 0 && r.cheque() < int(cheque_rows_.size()))
            cheques_->set_current(cheque_rows_[size_t(r.cheque())], QStringLiteral("CHECK_NUMBER"));
        // A date that is no date: the date checker speaks first, then the refusal.
        if (!r.date_message().isEmpty()) active_prompts().message(this, r.date_message());
        throw;
    }
    return true;
}

void cheque_screen::clear_document_details() {
    quietly([&] {
        for (QLineEdit* e : {sorat_, dollar_, dollar_change_}) e->clear();
        gharar_->setEditText(QString());
        moein_list_->setEditText(QString());
        if (moein_vaghozar_) moein_vaghozar_->setEditText(QString());
        sorat_list_->setEditText(QString());
        no_dollar_->setCurrentIndex(std::max(0, no_dollar_->findText(QString(20, QLatin1Char(' ')))));
        for (const settlement_grid& g : settlements_) g.grid->clear_rows();
        stored_links_.clear();
        for (const auto& [grid, total] : totals_) total->clear();
        if (daftar_) daftar_->clear();
    });
}

void cheque_screen::empty_file() {
    identity_ = {};
    // Cleared for no document, the approval marks stay disabled until a new document is begun.
    marks_cleared_ = true;
    // The issued-cheque screen's empty state leaves the accounts, contract, currency, book number
    // and the statement grids as they were (all locked), and empties the invoice grids; a new
    // document empties the rest.
    if (receipt()) {
        clear_document_details();
    } else {
        quietly([&] {
            for (const auto& [grid, total] : totals_)
                if (grid->objectName() == u"SSDBGrid4" || grid->objectName() == u"SSDBGrid5") {
                    grid->clear_rows();
                    total->clear();
                }
        });
    }
    quietly([&] {
        for (QLineEdit* e : {serial_, barg_, person_, center_, projeh_, hasab_}) e->clear();
        // No centre and no project are "0", as a picker left empty gives them and the save stores;
        // no document shows serial "0".
        for (QLineEdit* e : {center_, projeh_, serial_}) e->setText(QStringLiteral("0"));
        date_->clear_date();
        show_coded_boxes({{person_list_, mperson_, person_, mno_person_},
                          {center_list_, mcenter_, center_},
                          {projeh_list_, mprojeh_, projeh_}});
        babat_->setEditText(QString());
        account_list_->setCurrentIndex(0);
        for (QCheckBox* c : {batel_, control_red_, control_green_}) c->setChecked(false);
        automation_.clear();
        if (cheques_) {
            cheques_->clear_rows();
            history_->clear_rows();
            sum_money_->clear();
        } else {
            money_->clear();
            number_->clear();
            due_->clear_date();
            for (QCheckBox* c : {hamel_, other_, tahvil_, vosol_, return_}) c->setChecked(false);
            attach_->clear();
            vosol_date_->clear_date();
            sorat_bank_->clear();
            vosol_hasab_->clear();
        }
    });
}

void cheque_screen::begin_new() {
    // A run of documents is entered quickly: the date stays (or is today's when the settings say
    // so), and unless the settings clear them the person, the description and, for receipts, the
    // receiving place and accounts, for payments the amount and due date. A payment keeps its
    // bank account and bearer mark whatever the settings say.
    const cheque_new_settings s = store().new_document_settings(kind_);
    const QString date = date_->date_text(), person = person_->text(), babat = babat_->currentText(),
                  moein = moein_list_->currentText(),
                  vaghozar = moein_vaghozar_ ? moein_vaghozar_->currentText() : QString(),
                  money = money_ ? money_->text() : QString(), due = due_ ? due_->date_text() : QString();
    const int account = account_list_->currentIndex();
    const bool hamel = hamel_ && hamel_->isChecked();
    empty_file();
    marks_cleared_ = false;
    clear_document_details();
    quietly([&] {
        // A new document has no serial until it is stored; a payment's book number starts at 0.
        serial_->clear();
        if (!receipt()) daftar_->setText(QStringLiteral("0"));
        date_->set_date_text(s.new_date_today ? session().today : date);
        if (!receipt()) {
            account_list_->setCurrentIndex(account);
            hamel_->setChecked(hamel);
        }
        if (s.clear_on_new) {
            // No person is the code "0", of kind "0".
            person_->setText(QStringLiteral("0"));
            mno_person_->setText(QStringLiteral("0"));
        } else {
            person_->setText(person);
            show_coded_boxes({{person_list_, mperson_, person_, mno_person_}});
            babat_->setEditText(babat);
            if (receipt()) {
                account_list_->setCurrentIndex(account);
                moein_list_->setEditText(moein);
                moein_vaghozar_->setEditText(vaghozar);
            } else {
                money_->setText(money);
                due_->set_date_text(due);
            }
        }
        if (cheques_) cheques_->add_row({});
        for (const settlement_grid& g : settlements_) g.grid->add_row({});
        if (final_) widgets::show_list_picture(final_, {"ImageList1", 3});
    });
    date_->setFocus();
}

std::optional<QString> cheque_screen::save_record() {
    cheque_save_options options = save_options();
    // The warning is told before the writes and turns automatic finalisation off on this screen
    // even when the save then fails.
    options.auto_final_warned = [this](const QString& warning) {
        auto_final_off_ = true;
        active_prompts().message(this, warning);
    };
    // A document deleted meanwhile that the clerk agreed to save as new stays a new document when
    // a later step refuses: the next attempt does not ask again.
    bool as_new = false;
    try {
        save_outcome out = store().save(read_document(), adding() ? documents::document_identity{} : identity_,
                                        options, [this, &as_new](const QString& q) {
                                            as_new = active_prompts().yes_no(this, q);
                                            return as_new;
                                        });
        out.auto_final_warning.clear();  // told already
        return saved(out);
    } catch (...) {
        if (as_new && !adding()) {
            identity_ = {};
            set_mode(screen_mode::adding);
        }
        throw;
    }
}

bool cheque_screen::chk_exist() {
    delete_refused_ = store().delete_refusal(kind_, identity_.serial);
    return !delete_refused_.isEmpty();
}

void cheque_screen::delete_record() {
    store().remove(kind_, identity_);
}

void cheque_screen::keyPressEvent(QKeyEvent* e) {
    if (f2f5_ && save_and_new_keys(e)) return;
    documents::document_screen::keyPressEvent(e);
}

void cheque_screen::changeEvent(QEvent* e) {
    documents::document_screen::changeEvent(e);
    if (reviewing_ || !screen_activated(this, e)) return;
    // Each activation: the settlement, statement, petty-cash, referral and log grids take rows of
    // 300 twips; the received cheques' endorsee grids stand on light blue with black text.
    QStringList grids{u"SSDBGrid4"_s, u"SSDBGrid5"_s, u"SSDBGrid9"_s, u"SSDBGrid10"_s, u"SSDBGrid_auto"_s, u"history"_s};
    if (receipt()) grids << u"SSDBGrid7"_s << u"SSDBGrid8"_s;
    for (const QString& name : grids) set_row_height_twips(findChild<widgets::data_grid*>(name), 300);
    if (receipt())
        for (const char* name : {"SSDBGrid7", "SSDBGrid8"})
            if (auto* g = findChild<widgets::data_grid*>(QString::fromLatin1(name))) {
                QPalette p = g->palette();
                p.setColor(QPalette::Base, QColor(192, 192, 255));
                p.setColor(QPalette::Text, Qt::black);
                g->setPalette(p);
            }
    // Storing a picture is a change of the document: without the right its button stays closed.
    if (!session().has_right(u"MENU_NAGAD_UPDATEABLE"_s))
        if (auto* b = findChild<QPushButton*>(u"picture_save"_s)) b->setEnabled(false);
}

void cheque_screen::use_review_mode(const review_context& review) {
    review_reply_panel* reply = start_review(review);
    const review_kind& k = review_kind_of(kind_);
    setObjectName(k.screen);
    setWindowTitle(receipt() ? QStringLiteral("اسناد دريافت چک & نقدينگي ")
                             : QStringLiteral("اسناد پرداخت چك & نقدينگي "));
    // The review names a few controls as its own design does.
    const std::pair<const char*, const char*> names[] = {
        {"mno_dollar", "mNO_DOLLAR"}, {"moein_list_vaghozar", "moein_list_vagozar"}, {"SSFrame4", receipt() ? "SSFrame4" : "SSFrame5"}};
    for (const auto& [from, to] : names)
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(from))) w->setObjectName(QString::fromLatin1(to));
    place_review_reply(reply, search_->page(), results_->parentWidget(), automation_.referrals->parentWidget());
    QTabWidget* tabs = document_tabs();
    tabs->setTabText(0, receipt() ? QStringLiteral("ورود اطلاعات") : QStringLiteral(" ورود اطلاعات "));
    tabs->setTabText(tabs->indexOf(pictures_->page()), QStringLiteral(" تصوير "));
    if (!receipt()) findChild<QTabWidget*>(QStringLiteral("SSTab2"))->setTabText(0, QStringLiteral("اطلاعات پايه"));
    // A few labels read as the review's own design has them.
    const auto relabel = [this](const QString& from, const QString& to) {
        for (QLabel* l : findChildren<QLabel*>())
            if (l->text() == from) l->setText(to);
    };
    batel_->setText(QStringLiteral("باطل شده"));
    if (receipt()) {
        history_->set_caption(QStringLiteral("situation"), QStringLiteral("وضعيت "));
        arrange_receipt_review();
    } else {
        align_left_while_focused(barg_);  // the cheque number does so on every screen
        relabel(QStringLiteral("سند مالي"), QStringLiteral("حسابداري"));
        relabel(QStringLiteral("ارز"), QStringLiteral("مبلغ ارز"));
        arrange_payment_review();
    }
    // The entry screen's tools and its action log are not part of a review: the person and
    // voucher buttons, the balance, the description list, the cheque print, the cheque tools and
    // seek box, the history's write buttons, the person-account buttons beside the invoice lists;
    // the received cheque's review has no statement page.
    for (const char* name : {"SSCommand1", "SSCommand3", "SSCommand7", "SSCommand8", "SSCommand15", "SSCommand_babat",
                             "insert_row", "del_row", "Command1", "m_update1", "m_delete1", "history", "sale_person",
                             "kharid_person", "sale_person1", "kharid_person1"})
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name))) w->hide();
    delete findChild<QWidget*>(QStringLiteral("check_Frame"));
    if (receipt()) {
        for (const char* column : {"person_trans", "babat_trans", "radif"})
            history_->set_column_visible(QString::fromLatin1(column), false);
        for (QTabWidget* t : findChildren<QTabWidget*>())
            for (int i = 0; i < t->count(); ++i)
                if (t->tabText(i) == QStringLiteral("صورت وضعيت و تنخواه")) t->removeTab(i--);
    }
    // The reviewer of a cheque payment sets the approval marks and the delivery, each by its
    // right (the write checks it again); on a cheque receipt they only show.
    // The finality button stays enabled, showing by its picture whether the document is final,
    // but does nothing and takes no focus.
    QPushButton* final = findChild<QPushButton*>(QStringLiteral("final"));
    final->setText(QStringLiteral("قطعي نمودن"));
    QObject::disconnect(final, &QPushButton::clicked, nullptr, nullptr);
    final->setFocusPolicy(Qt::NoFocus);
    QList<QWidget*> kept{reply, final};
    if (!receipt()) kept << control_red_ << control_green_ << tahvil_;
    use_read_only_mode(kept);
}

void cheque_screen::mode_changed() {
    documents::document_screen::mode_changed();
    set_fields_enabled(mode() != screen_mode::empty);
    serial_->setReadOnly(true);
    // The payment's voucher numbers are typed only with the right over the linking fields.
    const bool may_link = !receipt() && session().has_right(QStringLiteral("MENU_NAGAD_ARTABAT_UPDATEABLE"));
    hasab_->setReadOnly(!may_link);
    if (vosol_hasab_) vosol_hasab_->setReadOnly(!may_link);
    if (tahvil_)
        tahvil_->setEnabled(mode() != screen_mode::empty && session().has_right(QStringLiteral("MENU_NAGAD_UPDATEABLE")));
    if (final_) final_->setEnabled(mode() == screen_mode::shown);
    if (!reviewing_ && !session().has_right(u"MENU_NAGAD_UPDATEABLE"_s))
        if (auto* b = findChild<QPushButton*>(u"picture_save"_s)) b->setEnabled(false);
    for (QCheckBox* mark : {control_red_, control_green_})
        mark->setEnabled(mode() != screen_mode::empty && !marks_cleared_ && may_set_mark(mark));
}

}  // namespace treasury
