#include "treasury/cheque_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/document_referral.h"
#include "library/input_checks.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/user_prompts.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "shell/shell_state.h"
#include "treasury/cheque_checks.h"
#include "treasury/cheque_leaf.h"
#include "treasury/cheque_states.h"
#include "treasury/review/review_screen.h"
#include "treasury/treasury_final_dialog.h"

namespace treasury {

namespace {

const QString update_right = QStringLiteral("MENU_NAGAD_UPDATEABLE");
const QString delete_right = QStringLiteral("MENU_NAGAD_DELETEABLE");

QLineEdit* text_box(QWidget* parent, const char* name, int max_length = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (max_length > 0) e->setMaxLength(max_length);
    return e;
}

widgets::jalali_date_edit* date_edit(QWidget* parent, const char* name) {
    auto* d = new widgets::jalali_date_edit(parent);
    d->setObjectName(QString::fromLatin1(name));
    // A date box takes a valid Solar Hijri date or the empty date; the check shows its message.
    QObject::connect(d, &QLineEdit::editingFinished, d, [d] {
        if (d->isEnabled() && !validate_jalali_date(d->date_text())) d->setFocus();
    });
    return d;
}

QCheckBox* check_box(QWidget* parent, const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// Amounts show with separators; typed text may carry them.
core::money amount_of(const QString& text) {
    const auto m = core::money::parse(QString(text).remove(QLatin1Char(',')).trimmed());
    return m ? *m : core::money();
}

QString amount_text(core::money m) {
    return m.rials() == 0 ? QString() : m.format(true);
}

QString state_name(int code) {
    const auto st = received_state(code);
    return st ? st->name : QString();
}

}  // namespace

qint64& open_cheque_serial(int kind) {
    static qint64 receipt = 0, payment = 0;
    return kind == cheque_receipt_kind ? receipt : payment;
}

void register_cheque_screens() {
    screen_registry::add(QStringLiteral("nagad_sanad_res_check"), [](QWidget* p) {
        return new cheque_screen(current_session(), cheque_receipt_kind, open_cheque_serial(cheque_receipt_kind), p);
    });
    screen_registry::add(QStringLiteral("nagad_sanad_pay_check"), [](QWidget* p) {
        return new cheque_screen(current_session(), cheque_payment_kind, open_cheque_serial(cheque_payment_kind), p);
    });
}

cheque_screen::cheque_screen(session_state& s, int kind, qint64 open_serial, QWidget* parent)
    : documents::document_screen(s, update_right, delete_right, parent), kind_(kind) {
    guarded(QStringLiteral("open"), [this] { accounts_ = store().accounts(); });
    build();
    guarded(objectName(), [this, open_serial] {
        std::optional<qint64> first = open_serial != 0 ? std::optional<qint64>(open_serial) : last_serial();
        show_serial(first);
        if (mode() != screen_mode::shown && open_serial != 0) show_serial(last_serial());
    });
    document_tabs()->setCurrentIndex(0);
    fit_to_work_area(QSize(1100, 720));
}

cheque_store cheque_screen::store() {
    return cheque_store(treasury_context::from(session()));
}

void cheque_screen::build() {
    const bool receipt = kind_ == cheque_receipt_kind;
    setObjectName(receipt ? QStringLiteral("nagad_sanad_res_check") : QStringLiteral("nagad_sanad_pay_check"));
    setWindowTitle(receipt ? QStringLiteral("اسناد دريافت چک & نقدينگي ")
                           : QStringLiteral("اسناد پرداخت چک & نقدينگي "));
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs);

    auto* entry = new QWidget;
    auto* v = new QVBoxLayout(entry);
    auto* header = new QWidget(entry);
    header->setObjectName(QStringLiteral("SSFrame4"));
    auto* g = new QGridLayout(header);
    serial_ = text_box(header, "mserial");
    serial_->setReadOnly(true);
    barg_ = text_box(header, "mbarg");
    barg_->setReadOnly(true);
    date_ = date_edit(header, "mdate");
    person_ = text_box(header, "mperson", 10);
    babat_ = text_box(header, "mbabat", 100);
    account_list_ = new QComboBox(header);
    account_list_->setObjectName(receipt ? QStringLiteral("pos_list") : QStringLiteral("bank_list"));
    account_list_->addItem(QString());
    for (const auto& a : accounts_)
        if (receipt || a.nature == 1) account_list_->addItem(a.text, a.serial);
    g->addWidget(new QLabel(QStringLiteral("شماره"), header), 0, 0);
    g->addWidget(serial_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("برگه"), header), 0, 2);
    g->addWidget(barg_, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("تاريخ"), header), 0, 4);
    g->addWidget(date_, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("شخص"), header), 1, 0);
    g->addWidget(person_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("بابت"), header), 1, 2);
    g->addWidget(babat_, 1, 3, 1, 3);
    g->addWidget(new QLabel(receipt ? QStringLiteral("محل تحويل") : QStringLiteral("محل پرداخت"), header), 2, 0);
    g->addWidget(account_list_, 2, 1, 1, 3);
    v->addWidget(header);
    v->addWidget(receipt ? build_receipt_fields(entry) : build_payment_fields(entry), 1);
    v->addWidget(build_settlements(entry), 1);
    for (QWidget* w : std::initializer_list<QWidget*>{date_, person_, babat_, account_list_}) watch(w);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons());
    final_ = new QPushButton(receipt ? QStringLiteral("قطعي نمو دن") : QStringLiteral("قطعي نمودن"), entry);
    final_->setObjectName(QStringLiteral("final"));
    buttons->addWidget(final_);
    auto* review = new QPushButton(QStringLiteral("بررسي سند"), entry);
    review->setObjectName(QStringLiteral("m_review"));
    buttons->addWidget(review);
    add_referral_button(this, buttons, session(), QStringLiteral("MENU_NAGAD_SEND2AUTO"), 13 + kind_);
    buttons->addStretch(1);
    connect(review, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("m_review"), [this] { open_review(kind_, identity_.serial); }); });
    connect(final_, &QPushButton::clicked, this, [this] {
        treasury_final_dialog dialog(session(), kind_, this);
        dialog.exec();
        // The document on the screen may have become final.
        if (mode() == screen_mode::shown) guarded(QStringLiteral("final"), [this] { show_serial(identity_.serial); });
    });
    v->addLayout(buttons);

    tabs->addTab(entry, QStringLiteral("ورود اطلاعات"));
    tabs->addTab(build_search_tab(), QStringLiteral(" جستجو "));
    auto* list_page = new QWidget;
    auto* lv = new QVBoxLayout(list_page);
    results_ = make_list_grid(
        list_page, QStringLiteral("SSDBGrid3"),
        {documents::document_column(QStringLiteral("serial"), QStringLiteral("شماره"), {}, 60),
         documents::document_column(QStringLiteral("date"), QStringLiteral("تاريخ"), {}, 90),
         documents::document_column(QStringLiteral("check_hasab"), QStringLiteral("شماره چک"), {}, 100),
         documents::document_column(QStringLiteral("bank_hasab"), QStringLiteral("بانک"), {}, 100),
         documents::document_column(QStringLiteral("resead_date"), QStringLiteral("سررسيد"), {}, 90),
         documents::document_column(QStringLiteral("money"), QStringLiteral("مبلغ"), QStringLiteral("###,###"), 110),
         documents::document_column(QStringLiteral("situation"), QStringLiteral("وضعيت"), {}, 60),
         documents::document_column(QStringLiteral("person"), QStringLiteral("شخص"), {}, 80)});
    lv->addWidget(results_);
    tabs->addTab(list_page, QStringLiteral("ليست اطلاعات"));
    use_document_tabs(tabs, entry);
    use_search_results(results_, QStringLiteral("serial"));
    button("m_exit")->show();
}

QWidget* cheque_screen::build_receipt_fields(QWidget* page) {
    auto* box = new QWidget(page);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    cheques_ = make_grid(
        box, QStringLiteral("SSDBGrid1"),
        {documents::document_column(QStringLiteral("check_number"), QStringLiteral("شماره چک"), {}, 100),
         documents::document_column(QStringLiteral("bank"), QStringLiteral("بانک"), {}, 90),
         documents::document_column(QStringLiteral("rasead_date"), QStringLiteral("سررسيد"), {}, 90),
         documents::document_column(QStringLiteral("money"), QStringLiteral("مبلغ"), QStringLiteral("###,###"), 110),
         documents::document_column(QStringLiteral("situation"), QStringLiteral("وضعيت"), {}, 120),
         documents::document_column(QStringLiteral("date"), QStringLiteral("تاريخ"), {}, 90),
         documents::document_column(QStringLiteral("hasab"), QStringLiteral("حساب"), {}, 170),
         documents::document_column(QStringLiteral("person_code_trans"), QStringLiteral("واگذار به"), {}, 80)});
    v->addWidget(cheques_, 3);
    v->addWidget(new QLabel(QStringLiteral("سابقه ثبتي چك"), box));
    history_ =
        make_list_grid(box, QStringLiteral("SSDBGrid2"),
                       {documents::document_column(QStringLiteral("radif"), QStringLiteral("رديف"), {}, 50),
                        documents::document_column(QStringLiteral("situation"), QStringLiteral("وضعيت "), {}, 120),
                        documents::document_column(QStringLiteral("date"), QStringLiteral("تاريخ"), {}, 90),
                        documents::document_column(QStringLiteral("sanad"), QStringLiteral("سند"), {}, 80)});
    v->addWidget(history_, 1);
    connect(cheques_, &widgets::data_grid::row_column_changed, this, [this](int, const QString&) { show_history(); });
    return box;
}

QWidget* cheque_screen::build_payment_fields(QWidget* page) {
    auto* box = new QWidget(page);
    auto* f = new QFormLayout(box);
    money_ = text_box(box, "mmoney_pay", 20);
    number_ = text_box(box, "mnumber_check", 20);
    due_ = date_edit(box, "mresead_date");
    hamel_ = check_box(box, "mhamel", QStringLiteral("حامل"));
    other_ = check_box(box, "mother", QStringLiteral("حذف حامل"));
    attach_ = text_box(box, "mattach", 1000);
    tahvil_ = check_box(box, "mtahvil", QStringLiteral("تحويل شده"));
    vosol_ = check_box(box, "mvosol", QStringLiteral("وصول شده"));
    return_ = check_box(box, "mreturn", QStringLiteral("برگشتي"));
    vosol_date_ = date_edit(box, "mvosol_date");
    sorat_bank_ = text_box(box, "msorat_bank", 10);
    f->addRow(QStringLiteral("مبلغ"), money_);
    f->addRow(QStringLiteral("ش چك "), number_);
    f->addRow(QStringLiteral("سررسيد"), due_);
    f->addRow(hamel_);
    f->addRow(other_);
    f->addRow(tahvil_);
    f->addRow(QStringLiteral("توضيحات"), attach_);
    auto* print = new QPushButton(QStringLiteral("چاپ چک"), box);
    print->setObjectName(QStringLiteral("SSCommand15"));
    print->setToolTip(QStringLiteral("چاپ چک"));
    f->addRow(print);
    connect(print, &QPushButton::clicked, this, [this] { print_leaf(); });
    auto* marks = new QHBoxLayout;
    marks->addWidget(vosol_);
    marks->addWidget(return_);
    f->addRow(marks);
    f->addRow(QStringLiteral("تاريخ"), vosol_date_);
    f->addRow(QStringLiteral("صورتحساب بانك"), sorat_bank_);
    for (QWidget* w :
         std::initializer_list<QWidget*>{money_, number_, due_, hamel_, vosol_, return_, vosol_date_, sorat_bank_})
        watch(w);
    // Collection and return exclude each other; unticking one leaves the other.
    connect(vosol_, &QCheckBox::clicked, this, [this](bool on) {
        if (on) return_->setChecked(false);
    });
    connect(return_, &QCheckBox::clicked, this, [this](bool on) {
        if (on) vosol_->setChecked(false);
    });
    // The delivery mark of a stored cheque is written at once.
    connect(tahvil_, &QCheckBox::clicked, this, [this](bool on) {
        if (adding() || mode() != screen_mode::shown) return;
        guarded(QStringLiteral("mtahvil"), [this, on] {
            store().set_delivered(identity_, on);
            identity_ = store().identity(kind_, identity_.serial);
        });
    });
    // Amounts show plain digits while edited and separators after.
    connect(money_, &QLineEdit::editingFinished, this,
            [this] { money_->setText(amount_text(amount_of(money_->text()))); });
    return box;
}

void cheque_screen::print_leaf() {
    // A failure of the print is reported and leaves the screen as it was.
    guarded(QStringLiteral("SSCommand15"), [this] {
        leaf_input in;
        in.account = account_list_->currentData().toLongLong();
        in.due_date = due_->date_text();
        in.amount = amount_of(money_->text());
        in.amount_text = money_->text().trimmed();
        in.no_payee = other_->isChecked();
        in.bearer = hamel_->isChecked();
        in.person = person_->text().trimmed();
        in.babat = babat_->text();
        in.attach = attach_->text();
        auto leaf = print_cheque_leaf(*session().conn, session().company, in, shell_session().month_names,
                                      session().layout_print_folder);
        if (!leaf) return;
        if (!leaf->message.isEmpty()) active_prompts().notice(this, leaf->message);
        auto* preview = new report::report_preview(std::move(leaf->document));
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->show();
    });
}

QWidget* cheque_screen::build_search_tab() {
    auto* page = new QWidget;
    auto* panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("SSPanel5"));
    auto* f = new QFormLayout(panel);
    due_from_ = date_edit(panel, "mresead_date1");
    due_to_ = date_edit(panel, "mresead_date2");
    state_filter_ = new QComboBox(panel);
    state_filter_->setObjectName(QStringLiteral("situation_list"));
    state_filter_->addItem(QString(), 0);
    if (kind_ == cheque_receipt_kind) {
        for (const auto& st : received_cheque_states()) state_filter_->addItem(st.name, st.code);
    } else {
        state_filter_->addItem(QStringLiteral("وصول شده"), 3);
        state_filter_->addItem(QStringLiteral("برگشتي"), 4);
    }
    f->addRow(QStringLiteral("از سررسيد"), due_from_);
    f->addRow(QStringLiteral("تا سررسيد"), due_to_);
    f->addRow(QStringLiteral("وضعيت"), state_filter_);
    auto* calc = new QPushButton(QStringLiteral("محاسبه"), panel);
    calc->setObjectName(QStringLiteral("m_calc"));
    f->addRow(calc);
    connect(calc, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("m_calc"), [this] { run_search(); }); });
    auto* v = new QVBoxLayout(page);
    v->addWidget(panel);
    v->addStretch(1);
    return page;
}

void cheque_screen::run_search() {
    cheque_search f;
    f.due_from = due_from_->date_text();
    f.due_to = due_to_->date_text();
    f.state = state_filter_->currentData().toInt();
    results_->fill(store().search(kind_, f));
    document_tabs()->setCurrentIndex(2);
}

QString cheque_screen::account_text(qint64 serial) const {
    for (const auto& a : accounts_)
        if (a.serial == serial) return a.text;
    return {};
}

qint64 cheque_screen::account_serial(const QString& text) const {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    for (const auto& a : accounts_)
        if (a.text == t) return a.serial;
    return -1;
}

std::optional<qint64> cheque_screen::first_serial() {
    return store().first_serial(kind_);
}
std::optional<qint64> cheque_screen::last_serial() {
    const qint64 s = store().last_serial(kind_);
    return s > 0 ? std::optional<qint64>(s) : std::nullopt;
}
std::optional<qint64> cheque_screen::serial_before(qint64 serial) {
    return store().serial_before(kind_, serial);
}
std::optional<qint64> cheque_screen::serial_after(qint64 serial) {
    return store().serial_after(kind_, serial);
}

bool cheque_screen::load_serial(qint64 serial) {
    const auto l = store().load(kind_, serial);
    if (!l) return false;
    identity_ = l->identity;
    show_document(l->document);
    set_stored_code(QString::number(serial));
    return true;
}

void cheque_screen::show_document(const cheque_document& d) {
    quietly([&] {
        serial_->setText(QString::number(d.serial));
        barg_->setText(QString::number(d.barg));
        date_->set_date_text(d.date);
        person_->setText(d.person);
        babat_->setText(d.babat);
        const qint64 account = kind_ == cheque_receipt_kind ? d.pos : (d.cheques.empty() ? 0 : d.cheques.front().bank);
        account_list_->setCurrentIndex(std::max(0, account_list_->findData(account)));
        show_links(d.links);
        if (cheques_) {
            cheques_->clear_rows();
            for (const cheque_row& r : d.cheques)
                cheques_->add_row({r.check_hasab, r.bank_hasab, r.resead_date, QString::number(r.amount.rials()),
                                   state_name(r.situation), r.situation_date, account_text(r.bank), r.person_trans});
            show_history();
        } else {
            const cheque_row r = d.cheques.empty() ? cheque_row{} : d.cheques.front();
            money_->setText(amount_text(r.amount));
            number_->setText(r.check_hasab);
            due_->set_date_text(r.resead_date);
            hamel_->setChecked(d.hamel);
            other_->setChecked(false);
            attach_->setText(r.attach);
            tahvil_->setChecked(d.tahvil);
            vosol_->setChecked(r.situation == 3);
            return_->setChecked(r.situation == 4);
            vosol_date_->set_date_text(r.vosol_date);
            sorat_bank_->setText(r.sorat_bank);
        }
    });
}

QWidget* cheque_screen::build_settlements(QWidget* page) {
    const bool receipt = kind_ == cheque_receipt_kind;
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName(QStringLiteral("SSTab2"));
    auto column = [](const char* name, const char* caption, int width, const QString& format = {}) {
        return documents::document_column(QString::fromLatin1(name), QString::fromUtf8(caption), format, width);
    };
    const QString money_format = QStringLiteral("###,###");
    auto add = [&](const char* name, const char* caption, bool statement_kind, bool sales_side, int vagozar) {
        std::vector<widgets::grid_column> columns;
        if (receipt) columns.push_back(column("check", "شماره چک", 100));
        if (statement_kind) {
            columns.push_back(column("serial", "سريال", 100));
            columns.push_back(column(receipt ? "money" : "MONEY", "مبلغ", 120, money_format));
            columns.push_back(column("year", "سال قبل", 60));
        } else {
            columns.push_back(column("NAME", sales_side ? "شماره فاکتور" : "سريال خريد", 100));
            columns.push_back(column("money", "مبلغ", 120, money_format));
            columns.push_back(column("year", "سال قبل", 60));
            columns.push_back(column("no_kharid_zavlin", "مرجوعي", 60));
        }
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        settlement_grid g;
        g.grid = make_grid(w, QString::fromLatin1(name), std::move(columns));
        g.statement_kind = statement_kind;
        g.sales_side = sales_side;
        g.vagozar = vagozar;
        l->addWidget(g.grid);
        tabs->addTab(w, QString::fromUtf8(caption));
        settlements_.push_back(g);
    };
    add("SSDBGrid4", "ليست فاكتورهاي فروش", false, true, 0);
    add("SSDBGrid5", "ليست فاکتورهاي خريد", false, false, 0);
    if (receipt) {
        add("SSDBGrid7", "فاكتورهاي فروش - واگذار شده", false, true, 1);
        add("SSDBGrid8", "فاکتورهاي خريد - واگذار شده", false, false, 1);
    }
    add("SSDBGrid9", "ليست صورت وضعيت", true, true, 0);
    add("SSDBGrid10", "ليست تنخواه", true, false, 0);
    return tabs;
}

void cheque_screen::show_links(const std::vector<settlement_link>& links) {
    for (const settlement_grid& g : settlements_) g.grid->clear_rows();
    const bool receipt = kind_ == cheque_receipt_kind;
    for (const settlement_link& l : links) {
        const bool sales_side = !l.zavlin.trimmed().isEmpty();
        for (const settlement_grid& g : settlements_) {
            if (g.statement_kind != l.statement_kind || g.sales_side != sales_side ||
                g.vagozar != (l.vagozar == 1 ? 1 : 0))
                continue;
            QStringList row;
            if (receipt) row << l.number_check;
            row << (sales_side ? l.zavlin : l.kharid) << QString::number(l.amount.rials()) << QString::number(l.year);
            if (!g.statement_kind) row << QString::number(l.no_kharid_zavlin);
            g.grid->add_row(row);
            break;
        }
    }
}

std::vector<settlement_link> cheque_screen::read_links(const QString& cheque) const {
    std::vector<settlement_link> out;
    const bool receipt = kind_ == cheque_receipt_kind;
    for (const settlement_grid& g : settlements_) {
        for (int i = 0; i < g.grid->row_count(); ++i) {
            settlement_link l;
            l.statement_kind = g.statement_kind;
            const QString number =
                g.grid->text(i, g.statement_kind ? QStringLiteral("serial") : QStringLiteral("NAME")).trimmed();
            (g.sales_side ? l.zavlin : l.kharid) = number;
            const QString money_column =
                g.grid->column_index(QStringLiteral("MONEY")) >= 0 ? QStringLiteral("MONEY") : QStringLiteral("money");
            l.amount = amount_of(g.grid->text(i, money_column));
            l.year = g.grid->text(i, QStringLiteral("year")).trimmed().toInt();
            if (!g.statement_kind)
                l.no_kharid_zavlin = g.grid->text(i, QStringLiteral("no_kharid_zavlin")).trimmed().toInt();
            l.vagozar = g.vagozar;
            // A received cheque's row names its cheque; an issued document is one cheque.
            l.number_check = receipt ? g.grid->text(i, QStringLiteral("check")).trimmed() : cheque;
            if (number.isEmpty() && l.amount.rials() == 0) continue;  // a blank row is no row
            out.push_back(l);
        }
    }
    return out;
}

void cheque_screen::show_history() {
    if (!history_) return;
    history_->clear_rows();
    const int row = cheques_->current_row();
    if (row < 0 || identity_.serial == 0 || adding()) return;
    const QString cheque = cheques_->text(row, QStringLiteral("check_number")).trimmed();
    if (cheque.isEmpty()) return;
    guarded(QStringLiteral("SSDBGrid2"), [&] {
        for (const history_row& h : store().history(identity_.serial, cheque))
            history_->add_row({QString::number(h.radif), h.name, h.date, QString::number(h.hasab)});
    });
}

cheque_document cheque_screen::read_document() const {
    cheque_document d;
    d.kind = kind_;
    d.serial = identity_.serial;
    d.date = date_->date_text();
    d.person = person_->text().trimmed();
    d.babat = babat_->text().trimmed();
    const qint64 account = account_list_->currentData().toLongLong();
    if (kind_ == cheque_receipt_kind) {
        d.pos = account;
        for (int i = 0; i < cheques_->row_count(); ++i) {
            cheque_row r;
            r.check_hasab = cheques_->text(i, QStringLiteral("check_number")).trimmed();
            r.bank_hasab = cheques_->text(i, QStringLiteral("bank")).trimmed();
            r.resead_date = cheques_->text(i, QStringLiteral("rasead_date"));
            r.amount = amount_of(cheques_->text(i, QStringLiteral("money")));
            const auto st = received_state(cheques_->text(i, QStringLiteral("situation")));
            r.situation = st ? st->code : 0;
            r.situation_date = cheques_->text(i, QStringLiteral("date"));
            r.bank = std::max<qint64>(0, account_serial(cheques_->text(i, QStringLiteral("hasab"))));
            r.person_trans = cheques_->text(i, QStringLiteral("person_code_trans")).trimmed();
            // A row left wholly blank is no cheque.
            if (r.check_hasab.isEmpty() && r.amount.rials() == 0 && r.resead_date.trimmed().isEmpty()) continue;
            d.cheques.push_back(r);
        }
    } else {
        cheque_row r;
        r.check_hasab = number_->text().trimmed();
        r.amount = amount_of(money_->text());
        r.resead_date = due_->date_text();
        r.bank = account;
        r.bank_hasab = account_list_->currentText().section(QLatin1Char(','), 2);
        r.situation = vosol_->isChecked() ? 3 : (return_->isChecked() ? 4 : 0);
        r.vosol_date = vosol_date_->date_text();
        r.sorat_bank = sorat_bank_->text().trimmed();
        r.attach = attach_->text().trimmed();
        d.hamel = hamel_->isChecked();
        d.tahvil = tahvil_->isChecked();
        d.cheques.push_back(r);
    }
    d.links = read_links(d.cheques.empty() ? QString() : d.cheques.front().check_hasab);
    return d;
}

bool cheque_screen::chk_sanad() {
    check_before_save(read_document());  // throws the refusal the frame shows
    return true;
}

void cheque_screen::empty_file() {
    identity_ = {};
    quietly([&] {
        serial_->clear();
        barg_->clear();
        date_->clear_date();
        person_->clear();
        babat_->clear();
        account_list_->setCurrentIndex(0);
        for (const settlement_grid& g : settlements_) g.grid->clear_rows();
        if (cheques_) {
            cheques_->clear_rows();
            history_->clear_rows();
        } else {
            money_->clear();
            number_->clear();
            due_->clear_date();
            for (QCheckBox* c : {hamel_, other_, tahvil_, vosol_, return_}) c->setChecked(false);
            attach_->clear();
            vosol_date_->clear_date();
            sorat_bank_->clear();
        }
    });
}

void cheque_screen::begin_new() {
    empty_file();
    if (cheques_) cheques_->add_row({});
    for (const settlement_grid& g : settlements_) g.grid->add_row({});
    date_->setFocus();
}

std::optional<QString> cheque_screen::save_record() {
    const save_outcome out = store().save(read_document(), adding() ? documents::document_identity{} : identity_);
    identity_ = out.identity;
    return QString::number(out.serial);
}

QString cheque_screen::delete_question_text() const {
    return QStringLiteral(
               " توجه داشته باشيد به هنگام حذف سند شماره سريال يك شماره كم  ميگردد .. بايد قبل از عمل حذف "
               "كليه كاربران از صفحه سند خارج شده باشند ") +
           QStringLiteral("\n\n") + QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
}

void cheque_screen::delete_record() {
    store().remove(kind_, identity_);
}

void cheque_screen::mode_changed() {
    documents::document_screen::mode_changed();
    set_fields_enabled(mode() != screen_mode::empty);
    serial_->setReadOnly(true);
    barg_->setReadOnly(true);
    if (tahvil_) tahvil_->setEnabled(mode() != screen_mode::empty);
    if (final_) final_->setEnabled(mode() == screen_mode::shown);
}

}  // namespace treasury
