#include "masterdata/base_data/kharid_setup_screen.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "library/screen_guard.h"
#include "library/session_state.h"
#include "masterdata/base_data/base_queries.h"
#include "masterdata/base_data/kharid_setup_tools.h"
#include "masterdata/master_data_screen.h"
#include "masterdata/master_refusal.h"
#include "masterdata/screen_prompts.h"

namespace masterdata::base_data {

namespace {

const std::vector<setup_control>& controls() {
    static const std::vector<setup_control> all{
        {1, setup_control::ledger, "moein_list", "moein1", 0, QStringLiteral("حساب واسطه خريد"), QStringLiteral("")},
        {1, setup_control::detail, "TAF_LIST", "taf1", 0, QStringLiteral("تفصيلي"), QStringLiteral("")},
        {1, setup_control::ledger, "moein_list1", "moein2", 0, QStringLiteral("حساب واسطه برگشت خريد"),
         QStringLiteral("")},
        {1, setup_control::detail, "TAF_LIST1", "taf2", 0, QStringLiteral("تفصيلي دوم"), QStringLiteral("")},
        {1, setup_control::ledger, "moein_list2", "moein3", 0, QStringLiteral("تشخيص حساب فروشنده"),
         QStringLiteral("")},
        {1, setup_control::check, "control_date", "control_date", 0, QStringLiteral("كنترل ترتيب تاريخ"),
         QStringLiteral("")},
        {1, setup_control::check, "mkharid_information", "kharid_information", 0,
         QStringLiteral("اطلاعات قيمت خريد و فروش كالا آورده شود"), QStringLiteral("")},
        {1, setup_control::layout, "mform_factor", "form_factor", 0, QStringLiteral("فرم چاپي فاكتور "),
         layout_items({0, 1, 2, 3, 4})},
        {1, setup_control::layout, "mform_factor_return", "form_factor_return", 0, QStringLiteral("فرم چاپي مرجوعي "),
         layout_items({0, 1})},
        {1, setup_control::layout, "mform_factor_request", "form_factor_request", 0, QStringLiteral("فرم چاپي درخواست"),
         layout_items({0, 1, 2})},
        {1, setup_control::number, "first_request", "first_request", 0, QStringLiteral("شماره اولين برگه درخواست خريد"),
         QStringLiteral("")},
        {1, setup_control::check, "factor_repead", "factor_repead", 0, QStringLiteral("شماره فاكتور تكراري وارد نگردد"),
         QStringLiteral("")},
        {1, setup_control::check, "final_by_date", "final_by_date", 0,
         QStringLiteral("عمليات قطعي و غير قطعي بر اساس شمار ه سريال "), QStringLiteral("")},
        {1, setup_control::check, "dollar", "dollar", 0, QStringLiteral("ارزي"), QStringLiteral("")},
        {1, setup_control::check, "center", "center", 0, QStringLiteral("مركز هزينه"), QStringLiteral("")},
        {1, setup_control::check, "projeh", "projeh", 0, QStringLiteral("پروژه"), QStringLiteral("")},
        {1, setup_control::check, "gharar", "gharar", 0, QStringLiteral("قراردادها"), QStringLiteral("")},
        {1, setup_control::check, "expire_date", "expire_date", 0, QStringLiteral("تاريخ اعتبار"), QStringLiteral("")},
        {1, setup_control::check, "dabir", "dabir", 0, QStringLiteral("پيگيري مكاتبات"), QStringLiteral("")},
        {1, setup_control::check, "dish", "dish", 0, QStringLiteral("مشخصه"), QStringLiteral("")},
        {1, setup_control::check, "dish_serial", "dish_serial", 0, QStringLiteral("كنترل سريال مشخصه"),
         QStringLiteral("")},
        {1, setup_control::excl, "date_report1", "date_report", 1,
         QStringLiteral("در گزارشات تاريخ اولين و آخرين سند آورده شود"), QStringLiteral("")},
        {1, setup_control::excl, "date_report2", "date_report", 0,
         QStringLiteral("در گزارشات تاريخ  آخرين سند آورده شود"), QStringLiteral("")},
        {1, setup_control::check, "auto_final", "auto_final", 0, QStringLiteral("بعد از ثبت بطور خودكار قطعي گردد"),
         QStringLiteral("")},
        {1, setup_control::check, "auto_rasead", "auto_rasead", 0,
         QStringLiteral("بعد از ثبت بطور خودكار رسيد انبار آن صادر گردد"), QStringLiteral("")},
        {1, setup_control::check, "auto_hasab", "auto_hasab", 0,
         QStringLiteral("بعد از ثبت بطور خودكار سند مالي آن صادر گردد"), QStringLiteral("")},
        {1, setup_control::combo_fixed, "auto_in_out", "auto_in_out", 0, QStringLiteral("ماهيت"),
         QStringLiteral("خريدهاي داخلي")},
        {1, setup_control::text, "mserver_name", "server_name", 0, QStringLiteral("نام سرور"), QStringLiteral("")},
        {2, setup_control::heading, "", "", 0, QStringLiteral("پارامترهاي تکميلي 1 در فرم فاکتور "),
         QStringLiteral("")},
        {2, setup_control::text, "mtakmil1", "takmil1", 0, QStringLiteral("شماره بارنامه"), QStringLiteral("")},
        {2, setup_control::text, "mtakmil2", "takmil2", 0, QStringLiteral("شماره پخش"), QStringLiteral("")},
        {2, setup_control::text, "mtakmil3", "takmil3", 0, QStringLiteral("نام راننده"), QStringLiteral("")},
        {2, setup_control::text, "mtakmil4", "takmil4", 0, QStringLiteral("شماره گمرکي"), QStringLiteral("")},
        {2, setup_control::text, "mtakmil5", "takmil5", 0, QStringLiteral("تاريخ پخش"), QStringLiteral("")},
        {2, setup_control::text, "mtakmil6", "takmil6", 0, QStringLiteral("شماره خودرو"), QStringLiteral("")},
        {2, setup_control::check, "control_kharid", "control_kharid", 0,
         QStringLiteral("كنترل رسيد انبار و سند مالي از طريق فاكتور خريد آن صورت بگيرد"), QStringLiteral("")},
        {2, setup_control::check, "taf_person", "taf_person", 0,
         QStringLiteral("حساب تفصيلي فروشنده به جاي حساب تفصيلي واسطه خريد قرار گيرد"), QStringLiteral("")},
        {2, setup_control::check, "control_green", "control_green", 0,
         QStringLiteral("بعد از ثبت كنترل سبز يا قرمز امكان تغيير وجود نداشته باشد"), QStringLiteral("")},
        {2, setup_control::text, "mtitle_green", "title_green", 0, QStringLiteral("کنترل سبز"), QStringLiteral("")},
        {2, setup_control::text, "mtitle_red", "title_red", 0, QStringLiteral("کنترل قرمز"), QStringLiteral("")},
        {2, setup_control::check, "f2f5", "f2f5", 0, QStringLiteral("كليد f2 , f5 روي صفحه سند فعال گردد"),
         QStringLiteral("")},
        {2, setup_control::heading, "", "", 0, QStringLiteral("تاريخ سند جديد"), QStringLiteral("")},
        {2, setup_control::excl, "add_new_date1", "add_new_date", 1, QStringLiteral("تاريخ آخرين سند"),
         QStringLiteral("")},
        // The second box stands for every value but the first's.
        {2, setup_control::excl, "add_new_date2", "add_new_date", 2, QStringLiteral("تاريخ روز"), QStringLiteral(""),
         2},
        {2, setup_control::check, "tik_refresh", "tik_refresh", 0,
         QStringLiteral("به هنگام ثبت سند جديد صفحه پاک گردد"), QStringLiteral("")},
        {2, setup_control::check, "mproduct", "product", 0,
         QStringLiteral("صدور رسيد انبار بريز مواد اوليه صورت نگيرد"), QStringLiteral("")},
        {2, setup_control::check, "alzam_center_request", "alzam_center_request", 0,
         QStringLiteral("الزام در ثبت مركز در درخواست خريد"), QStringLiteral("")},
        {2, setup_control::check, "alzam_projeh_request", "alzam_projeh_request", 0,
         QStringLiteral("الزام در ثبت پروژه در درخواست خريد"), QStringLiteral("")},
        {2, setup_control::check, "alzam_gharar_request", "alzam_gharar_request", 0,
         QStringLiteral("الزام در ثبت قرارداد در درخواست خريد"), QStringLiteral("")},
        {2, setup_control::combo_fixed, "no_sanad", "no_sanad", 0, QStringLiteral(" نوع سند مالي خودکار"),
         QStringLiteral("نوع اول|نوع دوم|نوع سوم")},
        {3, setup_control::check, "taf_person2", "taf_person2", 0,
         QStringLiteral("حساب تفصيلي فروشنده به جاي حساب تفصيلي حسابهاي ارزش افزوده قرار گيرد"), QStringLiteral("")},
        {3, setup_control::check, "alzam_factor_kharid", "alzam_factor_kharid", 0,
         QStringLiteral("الزام ورود مشخصه در فاکتور خريد "), QStringLiteral("")},
        {3, setup_control::check, "alzam_factor_return", "alzam_factor_return", 0,
         QStringLiteral("الزام ورود مشخصه در مرجوع فاکتور خريد "), QStringLiteral("")},
        {3, setup_control::check, "alzam_kharid_request", "alzam_kharid_request", 0,
         QStringLiteral("الزام ورود مشخصه در درخواست خريد "), QStringLiteral("")},
        {3, setup_control::check, "alzam_factor_pish", "alzam_factor_pish", 0,
         QStringLiteral("الزام ورود مشخصه در پيش فاکتورهاي دريافتي "), QStringLiteral("")},
    };
    return all;
}

const field_binding<kharid_settings>& kharid_fields() {
    static const auto b = settings_binding<kharid_settings>(controls(), kharid_setting, set_kharid_setting);
    return b;
}

}  // namespace

kharid_setup_screen::kharid_setup_screen(session_state& s, QWidget* parent)
    : settings_screen(
          s,
          {"kharid_setup",
           QStringLiteral("تنظيمات سيستم خريد "),
           {QStringLiteral("صفحه اول"), QStringLiteral("صفحه دوم"), QStringLiteral("صفحه سوم")},
           controls(),
           {
               {"SSCommand21", QStringLiteral("اسناد متفرقه"), QStringLiteral("kharid_nameh")},
               {"SSCommand1", QStringLiteral("انواع ارز خارجي"), QStringLiteral("list_dollar")},
               {"SSCommand9", QStringLiteral("نرخ تبديل ارز"), QStringLiteral("list_dollar_change")},
               {"SSCommand6", QStringLiteral("قطعي نهايي"), QStringLiteral("kharid_final_final")},
               {"SSCommand3", QStringLiteral("عامل گذاري كالا"), QStringLiteral("kharid_part_factor")},
               {"SSCommand16", QStringLiteral("كنترل درخواست خريد كالا"), QStringLiteral("kharid_control_request")},
               {"SSCommand4", QStringLiteral("انتقال اسناد"), QStringLiteral("kharid_export")},
               {"SSCommand5", QStringLiteral("دريافت اسناد"), QStringLiteral("kharid_import")},
           },
           QStringLiteral("MENU_KHARID_UPDATEABLE"),
           4,
           QSize(900, 600)},
          parent) {
    for (const char* n : {"auto_final", "auto_rasead", "auto_hasab"}) {
        auto* box = static_cast<QCheckBox*>(form_->control(QString::fromLatin1(n)));
        connect(box, &QCheckBox::clicked, this, [this, box] { apply_option_rules(box); });
    }
    auto* pish_def = new QPushButton(QStringLiteral("مقادير پيش فرض"), this);
    pish_def->setObjectName(QStringLiteral("pish_def"));
    auto* update_part = new QPushButton(QStringLiteral("محاسبه مجدد آخرين و  بالاترين قيمت خريد كالاها"), this);
    update_part->setObjectName(QStringLiteral("update_part"));
    auto* purge = new QPushButton(QStringLiteral("حذف اطلاعات ثبت"), this);
    purge->setObjectName(QStringLiteral("SSCommand7"));
    connect(pish_def, &QPushButton::clicked, this, [this] { default_captions(); });
    connect(update_part, &QPushButton::clicked, this, [this] { recalculate(); });
    connect(purge, &QPushButton::clicked, this, [this] { purge_log(); });
    for (QPushButton* b : {pish_def, update_part, purge}) add_to_bottom_row(b);
    purge->setEnabled(s.has_right(QStringLiteral("MENU_KHARID_UPDATEABLE")));
    load(objectName(), [this, &s] {
        form_->set_account_lists(ledger_account_list(*s.conn, s.company), detail_account_list(*s.conn, s.company));
        loaded_ = kharid_settings_store::load(*s.conn, s.company);
        kharid_fields().load(this, loaded_);
    });
}

kharid_setup_screen::~kharid_setup_screen() = default;

void kharid_setup_screen::apply_option_rules(QWidget* clicked) {
    auto box = [this](const char* n) { return static_cast<QCheckBox*>(form_->control(QString::fromLatin1(n))); };
    if (!box("auto_final")->isChecked()) {
        // Clearing the automatic finalising clears its two steps; a step ticked without it is cleared at once.
        if (clicked == box("auto_final")) {
            box("auto_rasead")->setChecked(false);
            box("auto_hasab")->setChecked(false);
        } else if (auto* b = qobject_cast<QCheckBox*>(clicked)) {
            b->setChecked(false);
        }
    }
}

kharid_settings kharid_setup_screen::settings_from_controls() {
    kharid_settings st = loaded_;
    kharid_fields().read(this, st);
    st.auto_in_out = QStringLiteral("خريدهاي داخلي");
    return st;
}

void kharid_setup_screen::write_settings() {
    const kharid_settings st = settings_from_controls();
    if (const auto r = check_kharid_settings(*s_.conn, s_.company, st)) throw *r;
    kharid_settings_store::save(master_context::from(s_), st);
    loaded_ = kharid_settings_store::load(*s_.conn, s_.company);
}

void kharid_setup_screen::default_captions() {
    const QStringList captions{QStringLiteral("شماره بارنامه"), QStringLiteral("شماره پخش"),
                               QStringLiteral("نام راننده"),    QStringLiteral("شماره گمرکي"),
                               QStringLiteral("تاريخ پخش"),     QStringLiteral("شماره خودرو")};
    for (int i = 0; i < captions.size(); ++i)
        static_cast<QLineEdit*>(form_->control(QStringLiteral("mtakmil%1").arg(i + 1)))->setText(captions[i]);
}

void kharid_setup_screen::recalculate() {
    run_price_recalculation(this, QStringLiteral("update_part"),
                            [this] { recalculate_purchase_prices(*s_.conn, s_.company); });
}

void kharid_setup_screen::purge_log() {
    if (!prompts().yes_no(this, QStringLiteral(" اطلاعات ثبت مربوط به کليه فرمهاي سيستم خريد حذف ميگردند \r\r لطفا قبل "
                                               "از تاييد فايل پشتيبان تهيه نماييد\r\r ادامه .... ")))
        return;
    try {
        purge_purchase_action_log(master_context::from(s_), s_);
    } catch (const master_refusal& r) {
        prompts().message(this, r.message());
        return;
    } catch (...) {
        prompts().error(this, std::current_exception(), QStringLiteral("SSCommand7"));
        return;
    }
    prompts().notice(this, QStringLiteral(" حذف انجام شد "));
}

}  // namespace masterdata::base_data
