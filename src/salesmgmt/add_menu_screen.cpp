#include "salesmgmt/add_menu_screen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/document_screen.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "salesmgmt/screen_parts.h"

namespace salesmgmt {

namespace {

using documents::document_column;

const QString invalid_value = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// A typed number of a box: blank is 0, grouping commas are dropped, anything else is refused
// with the box focused.
template <class T>
T typed(const QLineEdit* box) {
    QString t = box->text().trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return T();
    const auto v = T::parse(t);
    if (!v) throw refusal(invalid_value, box->objectName());
    return *v;
}

QString shown_rate(core::rate r) {
    return r.is_zero() ? QString() : r.format();
}

}  // namespace

add_menu_screen::add_menu_screen(session_state& s, QWidget* parent)
    : record_screen(s, QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE"), parent),
      store_(*s.conn, s.company) {
    setObjectName(QStringLiteral("sale_add_menus"));
    setWindowTitle(QStringLiteral("فرم تعريف كسور / اضافات فاكتورهاي خريد و فروش"));
    setLayoutDirection(Qt::RightToLeft);
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    auto* entry = new QWidget;
    auto* v = new QVBoxLayout(entry);
    auto* g = new QGridLayout;
    serial_ = line_box(entry, "mserial", true, 3);
    name_ = line_box(entry, "mname", false, 30);
    deduct_ = new QRadioButton(QStringLiteral("كاهنده"), entry);
    deduct_->setObjectName(QStringLiteral("mno1"));
    add_ = new QRadioButton(QStringLiteral("افزاينده"), entry);
    add_->setObjectName(QStringLiteral("mno2"));
    percent_ = line_box(entry, "mpercent_add", false, 2);
    amount_ = line_box(entry, "mnum_add", false, 11);
    filter_number_keys(percent_, key_filter_kind::number);
    filter_number_keys(amount_, key_filter_kind::number);
    arzesh_ = check_box(entry, "marzesh", QStringLiteral("ارزش افزوده"));
    takhfif_ = check_box(entry, "mtakhfif", QStringLiteral("تخفيف ميباشد"));
    mabna1_ = check_box(entry, "mabna1", QStringLiteral("مبناي محاسبه ارزش كل فاكتور"));
    mabna2_ = check_box(entry, "mabna2", QStringLiteral("ارزش كل فاكتور بدون عوامل كاهنده"));
    mabna_takhfif1_ = check_box(entry, "mabna_takhfif1", QStringLiteral(" مبناي محاسبه قبل از اعمال تخفيفات رديفي"));
    mabna_takhfif2_ = check_box(entry, "mabna_takhfif2", QStringLiteral(" مبناي محاسبه بعد از اعمال تخفيفاف رديفي"));
    zarib24_ = line_box(entry, "mzarib24", false, 5);
    zarib36_ = line_box(entry, "mzarib36", false, 5);
    filter_number_keys(zarib24_, key_filter_kind::number);
    filter_number_keys(zarib36_, key_filter_kind::number);
    attach_ = line_box(entry, "mattach", false, 1000);

    g->addWidget(new QLabel(QStringLiteral("كد"), entry), 0, 0);
    g->addWidget(serial_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("نام"), entry), 0, 2);
    g->addWidget(name_, 0, 3, 1, 3);
    g->addWidget(deduct_, 1, 0);
    g->addWidget(add_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("درصد"), entry), 1, 2);
    g->addWidget(percent_, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("مبلغ"), entry), 1, 4);
    g->addWidget(amount_, 1, 5);
    g->addWidget(arzesh_, 2, 0);
    g->addWidget(takhfif_, 2, 1);
    g->addWidget(mabna1_, 3, 0, 1, 2);
    g->addWidget(mabna2_, 3, 2, 1, 2);
    g->addWidget(mabna_takhfif1_, 4, 0, 1, 2);
    g->addWidget(mabna_takhfif2_, 4, 2, 1, 2);
    v->addLayout(g);

    auto* accounts = new QGridLayout;
    levy_ = account_pair(entry, "moein_list", "taf_list");
    tax_ = account_pair(entry, "moein_list1", "taf_list1");
    accounts->addWidget(levy_.caption, 0, 0);
    accounts->addWidget(levy_.moein, 0, 1);
    accounts->addWidget(levy_.taf, 0, 2);
    accounts->addWidget(zarib24_, 0, 3);
    accounts->addWidget(tax_.caption, 1, 0);
    accounts->addWidget(tax_.moein, 1, 1);
    accounts->addWidget(tax_.taf, 1, 2);
    accounts->addWidget(zarib36_, 1, 3);
    v->addLayout(accounts);
    auto* returns = new QGroupBox(entry);
    auto* rg = new QGridLayout(returns);
    levy_return_ = account_pair(returns, "moein_list2", "taf_list2");
    tax_return_ = account_pair(returns, "moein_list3", "taf_list3");
    rg->addWidget(levy_return_.caption, 0, 0);
    rg->addWidget(levy_return_.moein, 0, 1);
    rg->addWidget(levy_return_.taf, 0, 2);
    rg->addWidget(tax_return_.caption, 1, 0);
    rg->addWidget(tax_return_.moein, 1, 1);
    rg->addWidget(tax_return_.taf, 1, 2);
    v->addWidget(returns);
    auto* remark = new QHBoxLayout;
    remark->addWidget(new QLabel(QStringLiteral("توضيحات"), entry));
    remark->addWidget(attach_, 1);
    v->addLayout(remark);
    v->addStretch();
    v->addWidget(record_buttons());
    tabs_->addTab(entry, QStringLiteral("ورود اطلاعات"));

    auto* list_page = new QWidget;
    auto* lv = new QVBoxLayout(list_page);
    auto* grid = new widgets::data_grid(list_page);
    grid->setObjectName(QStringLiteral("SSDBGrid1"));
    grid->set_columns({document_column(QStringLiteral("num_add"), QStringLiteral("مبلغ"), {}, 100),
                       document_column(QStringLiteral("percent_add"), QStringLiteral("درصد"), {}, 60),
                       document_column(QStringLiteral("no_add"), QStringLiteral("نوع"), {}, 80),
                       document_column(QStringLiteral("name"), QStringLiteral("نام"), {}, 220),
                       document_column(QStringLiteral("serial"), QStringLiteral("كد"), {}, 60)});
    lv->addWidget(grid);
    tabs_->addTab(list_page, QStringLiteral("ليست اطلاعات"));
    outer->addWidget(tabs_);
    use_list_tab(tabs_, entry, grid, QStringLiteral("serial"));
    use_saved_layout(grid, QStringLiteral("sale_add_menus.grd"));

    connect(arzesh_, &QCheckBox::toggled, this, [this] { show_tax_rows(); });
    for (QWidget* w : std::initializer_list<QWidget*>{name_, deduct_, add_, percent_, amount_, arzesh_, takhfif_, mabna1_,
                                                      mabna2_, mabna_takhfif1_, mabna_takhfif2_, zarib24_, zarib36_,
                                                      attach_, levy_.moein, levy_.taf, tax_.moein, tax_.taf,
                                                      levy_return_.moein, levy_return_.taf, tax_return_.moein,
                                                      tax_return_.taf})
        watch(w);
    resize(900, 600);
    // The screen opens on the item with the highest code.
    show_or_empty(store_.last_code());
}

add_menu_screen::account_row add_menu_screen::account_pair(QWidget* parent, const char* moein, const char* taf) {
    account_row r;
    r.caption = new QLabel(parent);
    r.moein = new widgets::lookup_combo(parent);
    r.moein->setObjectName(QString::fromLatin1(moein));
    bind_lookup(r.moein, lookups_, session(), QStringLiteral("list_hasab_moein"));
    require_in_list(r.moein, this, {}, invalid_value);
    r.taf = new widgets::lookup_combo(parent);
    r.taf->setObjectName(QString::fromLatin1(taf));
    bind_lookup(r.taf, lookups_, session(), QStringLiteral("list_hasab_taf"));
    require_in_list(r.taf, this, {}, invalid_value);
    for (widgets::lookup_combo* b : {r.moein, r.taf}) b->setMinimumWidth(160);
    return r;
}

void add_menu_screen::show_tax_rows() {
    const bool tax = arzesh_->isChecked();
    levy_.caption->setText(tax ? QStringLiteral("حساب و ضريب عوارض") : QStringLiteral("حساب عوارض"));
    levy_return_.caption->setText(tax ? QStringLiteral("حساب مرجوعي عوارض") : QStringLiteral("حساب مرجوعي"));
    tax_.caption->setText(QStringLiteral("حساب و ضريب ماليات"));
    tax_return_.caption->setText(QStringLiteral("حساب مرجوعي ماليات"));
    for (QWidget* w : std::initializer_list<QWidget*>{tax_.caption, tax_.moein, tax_.taf, tax_return_.caption,
                                                      tax_return_.moein, tax_return_.taf, zarib24_, zarib36_})
        w->setVisible(tax);
}

void add_menu_screen::show_account(widgets::lookup_combo* box, const QString& code) {
    if (code.trimmed().isEmpty() || !box->select_value(code.trimmed())) {
        box->setCurrentIndex(-1);
        box->setEditText(code.trimmed());
    }
}

add_menu add_menu_screen::on_screen() const {
    add_menu m;
    m.serial = adding() ? QString() : stored_code();
    m.name = name_->text().trimmed();
    m.no_add = add_->isChecked() ? 1 : deduct_->isChecked() ? 2 : 0;
    m.percent_add = typed<core::rate>(percent_);
    m.num_add = typed<core::money>(amount_);
    m.arzesh = arzesh_->isChecked();
    m.takhfif = takhfif_->isChecked();
    m.zarib24 = typed<core::rate>(zarib24_);
    m.zarib36 = typed<core::rate>(zarib36_);
    m.mabna = mabna1_->isChecked() ? 1 : 2;
    m.mabna_takhfif = mabna_takhfif1_->isChecked() ? 1 : 2;
    auto code = [](const widgets::lookup_combo* b) { return b->currentText().trimmed(); };
    m.moein = code(levy_.moein);
    m.taf = code(levy_.taf);
    m.moein1 = code(tax_.moein);
    m.taf1 = code(tax_.taf);
    m.moein2 = code(levy_return_.moein);
    m.taf2 = code(levy_return_.taf);
    m.moein3 = code(tax_return_.moein);
    m.taf3 = code(tax_return_.taf);
    m.attach = attach_->text().trimmed();
    return m;
}

bool add_menu_screen::load_record(const QString& code) {
    const std::optional<add_menu> m = store_.read(code);
    if (!m) return false;
    loaded_ = *m;
    set_stored_code(m->serial);
    copy_to_mem();
    return true;
}

void add_menu_screen::copy_to_mem() {
    const add_menu& m = loaded_;
    serial_->setText(m.serial);
    name_->setText(m.name);
    arzesh_->setChecked(m.arzesh);
    takhfif_->setChecked(m.takhfif);
    mabna1_->setChecked(m.mabna == 1);
    mabna2_->setChecked(m.mabna != 1);
    mabna_takhfif1_->setChecked(m.mabna_takhfif == 1);
    mabna_takhfif2_->setChecked(m.mabna_takhfif != 1);
    (m.no_add == 1 ? add_ : deduct_)->setChecked(true);
    amount_->setText(m.num_add.is_zero() ? QString() : m.num_add.format());
    percent_->setText(shown_rate(m.percent_add));
    attach_->setText(m.attach);
    show_account(levy_.moein, m.moein);
    show_account(levy_.taf, m.taf);
    show_account(tax_.moein, m.moein1);
    show_account(tax_.taf, m.taf1);
    show_account(levy_return_.moein, m.moein2);
    show_account(levy_return_.taf, m.taf2);
    show_account(tax_return_.moein, m.moein3);
    show_account(tax_return_.taf, m.taf3);
    zarib24_->setText(shown_rate(m.zarib24));
    zarib36_->setText(shown_rate(m.zarib36));
    show_tax_rows();
}

void add_menu_screen::empty_file() {
    loaded_ = add_menu{};
    set_stored_code(QString());
    for (QLineEdit* b : {serial_, name_, percent_, amount_, zarib24_, zarib36_, attach_}) b->clear();
    for (QCheckBox* b : {arzesh_, takhfif_, mabna1_, mabna2_, mabna_takhfif1_, mabna_takhfif2_}) b->setChecked(false);
    // Neither kind chosen: the radio buttons are released from their group's exclusivity to clear.
    for (QRadioButton* b : {deduct_, add_}) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    for (const account_row* r : {&levy_, &tax_, &levy_return_, &tax_return_})
        for (widgets::lookup_combo* b : {r->moein, r->taf}) show_account(b, QString());
    show_tax_rows();
}

void add_menu_screen::begin_new() {
    empty_file();
    mabna1_->setChecked(true);
    mabna_takhfif2_->setChecked(true);
    name_->setFocus();
}

bool add_menu_screen::chk_sanad() {
    // Every item is computed on the whole invoice value after the line discounts.
    mabna_takhfif1_->setChecked(false);
    mabna_takhfif2_->setChecked(true);
    mabna1_->setChecked(true);
    mabna2_->setChecked(false);
    const add_menu m = on_screen();
    check_add_menu(m);
    store_.check_accounts(m);
    if ((adding() || m.name != loaded_.name.trimmed()) && store_.name_taken(m.name, adding() ? QString() : stored_code()))
        throw refusal(QStringLiteral(" نام عوارض قبلا ثبت شده است ") + QStringLiteral("\r\r") +
                          QStringLiteral("امکان ثبت عوارض با نامهاي تکراري وجود ندارد"),
                      QStringLiteral("mname"));
    return true;
}

std::optional<QString> add_menu_screen::save_record() {
    const activity_user user{session().user_serial, session().user_name};
    if (!adding()) {
        if (const std::optional<QString> use = store_.first_use(stored_code())) {
            active_prompts().message(this, *use);
            if (!active_prompts().yes_no(this, QStringLiteral(" كد كسور/اضافات داراي سابقه ثبت ميباشد امكان تغيير نام و ماهيت وجود ندارد. ") +
                                                   QStringLiteral("\r\r") +
                                                   QStringLiteral(" در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ")))
                return std::nullopt;
            // The item keeps what the documents were computed with.
            name_->setText(loaded_.name);
            (loaded_.no_add == 1 ? add_ : deduct_)->setChecked(true);
            percent_->setText(shown_rate(loaded_.percent_add));
            amount_->setText(loaded_.num_add.is_zero() ? QString() : loaded_.num_add.format());
            check_add_menu_shares(on_screen());
        }
        add_menu m = on_screen();
        m.serial = stored_code();
        if (store_.save_existing(m, user)) return m.serial;
        // Deleted by another user since it was shown.
        if (!active_prompts().yes_no(this, QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ")))
            return std::nullopt;
    }
    const QString code = store_.save_new(on_screen(), user);
    serial_->setText(code);
    return code;
}

bool add_menu_screen::chk_exist() {
    const std::optional<QString> use = store_.first_use(stored_code());
    use_text_ = use.value_or(QString());
    return use.has_value();
}

void add_menu_screen::delete_record() {
    store_.remove(stored_code(), loaded_.name, {session().user_serial, session().user_name});
}

db::row_set add_menu_screen::list_rows() {
    db::row_set rows = store_.list();
    std::vector<QVector<QVariant>> out;
    for (int i = 0; i < rows.record_count(); ++i) {
        const core::money amount = core::money::from_db(rows.value_at(i, QStringLiteral("num_add"))).value_or(core::money());
        const core::rate percent = core::rate::from_db(rows.value_at(i, QStringLiteral("percent_add"))).value_or(core::rate());
        out.push_back({amount.is_zero() ? QString() : amount.format(), shown_rate(percent),
                       rows.value_at(i, QStringLiteral("no_add")).toInt() == 1 ? QStringLiteral("افزاينده")
                                                                                : QStringLiteral("كاهنده"),
                       rows.value_at(i, QStringLiteral("name")).toString().trimmed(),
                       rows.value_at(i, QStringLiteral("serial")).toString().trimmed()});
    }
    return db::row_set({QStringLiteral("num_add"), QStringLiteral("percent_add"), QStringLiteral("no_add"),
                        QStringLiteral("name"), QStringLiteral("serial")},
                       std::move(out));
}

void register_add_menu_screen() {
    register_screen(QStringLiteral("sale_add_menus"), [](QWidget* p) { return new add_menu_screen(current_session(), p); });
}

}  // namespace salesmgmt
