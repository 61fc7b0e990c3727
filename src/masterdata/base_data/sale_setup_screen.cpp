#include "masterdata/base_data/sale_setup_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "library/find_file.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "masterdata/base_data/base_queries.h"
#include "masterdata/base_data/sale_setup_tools.h"
#include "masterdata/lists/list_queries.h"
#include "masterdata/master_data_screen.h"
#include "masterdata/screen_prompts.h"
#include "platform/io/secret_box.h"

namespace masterdata::base_data {

namespace {

const std::vector<setup_control>& controls() {
    static const std::vector<setup_control> all{
        {1, setup_control::check, "auto_final", "auto_final", 0, QStringLiteral("بعد از ثبت بطور خودكار قطعي گردد"),
         QStringLiteral("")},
        {1, setup_control::check, "auto_rasead", "auto_rasead", 0,
         QStringLiteral("بعد از ثبت بطور خودكار حواله انبار آن صادر گردد"), QStringLiteral("")},
        {1, setup_control::check, "auto_hasab", "auto_hasab", 0,
         QStringLiteral("بعد از ثبت بطور خودكار سند مالي آن صادر گردد"), QStringLiteral("")},
        {1, setup_control::combo_fixed, "auto_in_out", "auto_in_out", 0, QStringLiteral("ماهيت"),
         QStringLiteral("فروش")},
        {1, setup_control::shown, "mcenter", "", 0, QStringLiteral("مركز فروش"), QStringLiteral("")},
        {1, setup_control::check, "takhfif_s", "takhfif_s", 0, QStringLiteral("تخفيفات شرکتي"), QStringLiteral("")},
        {1, setup_control::check, "dish_serial_inv", "dish_serial_inv", 0, QStringLiteral("كنترل موجودي كالا با مشخصه"),
         QStringLiteral("")},
        {1, setup_control::check, "dish", "dish", 0, QStringLiteral("مشخصه"), QStringLiteral("")},
        {1, setup_control::check, "gharar", "gharar", 0, QStringLiteral("قرارداد"), QStringLiteral("")},
        {1, setup_control::check, "expire_date", "expire_date", 0, QStringLiteral("تاريخ اعتبار"), QStringLiteral("")},
        {1, setup_control::check, "dollar", "dollar", 0, QStringLiteral("ارزي"), QStringLiteral("")},
        {1, setup_control::check, "center", "center", 0, QStringLiteral("مركز هزينه"), QStringLiteral("")},
        {1, setup_control::check, "projeh", "projeh", 0, QStringLiteral("پروژه"), QStringLiteral("")},
        {1, setup_control::heading, "", "", 0, QStringLiteral("كنترل موجودي منفي"), QStringLiteral("")},
        {1, setup_control::excl, "control_inventory1", "control_inventory", 1,
         QStringLiteral("كنترل موجودي منفي با موجودي قطعي كالا صورت گيرد"), QStringLiteral("")},
        {1, setup_control::excl, "control_inventory2", "control_inventory", 2,
         QStringLiteral("كنترل موجودي منفي باجمع موجودي رزرو  و موجودي قطعي كالا صورت گيرد"), QStringLiteral("")},
        {1, setup_control::excl, "control_inventory3", "control_inventory", 3,
         QStringLiteral("كنترل موجودي منفي صورت نگيرد"), QStringLiteral("")},
        {1, setup_control::heading, "", "", 0, QStringLiteral("نوع كنترل موجودي منفي"), QStringLiteral("")},
        {1, setup_control::excl, "control_no_inventory1", "control_no_inventory", 1,
         QStringLiteral("كنترل موجودي منفي در سطح موجودي انبار صورت گيرد"), QStringLiteral("")},
        {1, setup_control::excl, "control_no_inventory2", "control_no_inventory", 2,
         QStringLiteral("كنترل موجودي منفي در سطح موجودي كل سيستم صورت گيرد"), QStringLiteral("")},
        {1, setup_control::ledger, "moein_list1", "moein1", 0, QStringLiteral("تشخيص حساب خريدار"), QStringLiteral("")},
        {1, setup_control::ledger, "moein_list2", "moein2", 0, QStringLiteral("تشخيص حساب خريدار"), QStringLiteral("")},
        {1, setup_control::ledger, "moein_list3", "moein3", 0, QStringLiteral("حساب معين پيش دريافت"),
         QStringLiteral("")},
        {1, setup_control::heading, "", "", 0, QStringLiteral("حساب تخفيفات سطري"), QStringLiteral("")},
        {1, setup_control::ledger, "moein_takhfif", "moein_takhfif", 0, QStringLiteral("معين"), QStringLiteral("")},
        {1, setup_control::detail, "taf_takhfif", "taf_takhfif", 0, QStringLiteral("تفصيلي"), QStringLiteral("")},
        {1, setup_control::heading, "", "", 0, QStringLiteral("تاريخ سند جديد"), QStringLiteral("")},
        {1, setup_control::excl, "add_new_date1", "add_new_date", 1, QStringLiteral("تاريخ آخرين فاکتور فروش"),
         QStringLiteral("")},
        // The second box stands for every value but the first's.
        {1, setup_control::excl, "add_new_date2", "add_new_date", 2, QStringLiteral("تاريخ روز"), QStringLiteral(""),
         2},
        {1, setup_control::combo_fixed, "no_sanad", "no_sanad", 0, QStringLiteral(" نوع سند مالي خودکار"),
         QStringLiteral("نوع اول|نوع دوم|نوع سوم|نوع چهارم|نوع پنجم|نوع ششم")},
        {1, setup_control::check, "mrounding", "rounding", 0,
         QStringLiteral("مبلغ ارزش افزوده در فاکتور فروش روند گردد"), QStringLiteral("")},
        {2, setup_control::check, "control_repeat_part", "control_repeat_part", 0,
         QStringLiteral("ثبت كالاهاي تكراري در فاكتور فروش صورت نگيرد"), QStringLiteral("")},
        {2, setup_control::check, "control_green", "control_green", 0,
         QStringLiteral("بعد از ثبت كنترل سبز يا قرمز امكان تغيير وجود نداشته باشد"), QStringLiteral("")},
        {2, setup_control::check, "taf_person", "taf_person", 0,
         QStringLiteral("به هنگام توليد سند حسابداري حساب تفصيلي فروشنده به جاي حساب تفصيلي مراكز فروش قرار گيرد"),
         QStringLiteral("")},
        {2, setup_control::check, "final_by_date", "final_by_date", 0,
         QStringLiteral("عمليات قطعي و غير قطعي بر اساس شمار ه سريال "), QStringLiteral("")},
        {2, setup_control::locked, "factor_repead", "factor_repead", 0,
         QStringLiteral("شماره فاكتور تكراري وارد نگردد"), QStringLiteral("")},
        {2, setup_control::check, "control_zavlin", "control_zavlin", 0,
         QStringLiteral("كنترل حواله انبار و سند مالي از طريق فاكتور فروش آن صورت بگيرد"), QStringLiteral("")},
        {2, setup_control::check, "factor_edit", "factor_edit", 0, QStringLiteral("شماره فاكتور غير قابل تصحيح باشد"),
         QStringLiteral("")},
        {2, setup_control::check, "factor_tolid", "factor_tolid", 0, QStringLiteral("شماره فاكتور سريال صادر گردد"),
         QStringLiteral("")},
        {2, setup_control::layout, "mform_factor", "form_factor", 0, QStringLiteral("فرم چاپي فاكتور فروش"),
         layout_items({1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                       17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 36,
                       37, 39, 40, 41, 42, 43, 44, 45, 50, 51, 52, 53, 54, 56, 57, 58})},
        {2, setup_control::layout, "mform_pish", "form_pish", 0, QStringLiteral("فرم چاپي پيش فاكتور"),
         layout_items({1, 3, 4, 5, 6, 7, 9, 12, 13, 14, 20, 21, 22, 24, 27, 28})},
        {2, setup_control::layout, "mform_request", "form_request", 0, QStringLiteral("فرم چاپي درخواست"),
         layout_items({1, 2})},
        {2, setup_control::layout, "mform_return", "form_return", 0, QStringLiteral("فرم چاپي مرجوعي"),
         layout_items({1})},
        {2, setup_control::layout, "mform_khadamat", "form_khadamat", 0, QStringLiteral("چاپي در خواست خدمات"),
         layout_items({1})},
        {2, setup_control::number, "PISH_NUMBER", "pish_number", 1, QStringLiteral("اولين شماره پيش فاكتور"),
         QStringLiteral("")},
        {2, setup_control::number, "request_NUMBER", "request_number", 1, QStringLiteral("اولين شماره درخواست"),
         QStringLiteral("")},
        {2, setup_control::excl, "date_report1", "date_report", 1,
         QStringLiteral("در گزارشات تاريخ اولين و آخرين سند آورده شود"), QStringLiteral("")},
        {2, setup_control::excl, "date_report2", "date_report", 0,
         QStringLiteral("در گزارشات تاريخ  آخرين سند آورده شود"), QStringLiteral("")},
        {2, setup_control::check, "control_factor", "control_factor", 0, QStringLiteral("كنترل ترتيب شماره فاكتور"),
         QStringLiteral("")},
        {2, setup_control::check, "control_date", "control_date", 0, QStringLiteral("كنترل ترتيب تاريخ"),
         QStringLiteral("")},
        {2, setup_control::excl, "msale_information1", "sale_information", 1,
         QStringLiteral("اطلاعات قيمت خريد و فروش كالا آورده شود"), QStringLiteral("")},
        {2, setup_control::excl, "msale_information2", "sale_information", 2,
         QStringLiteral("اطلاعات قيمت فروش كالا آورده شود"), QStringLiteral("")},
        {3, setup_control::heading, "", "", 0, QStringLiteral("پارامترهاي تکميلي در فرم فاکتور فروش "),
         QStringLiteral("")},
        {3, setup_control::text, "mtakmil1", "takmil1", 0, QStringLiteral("پارامتر 1"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil2", "takmil2", 0, QStringLiteral("پارامتر 2"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil3", "takmil3", 0, QStringLiteral("پارامتر 3"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil4", "takmil4", 0, QStringLiteral("پارامتر 4"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil5", "takmil5", 0, QStringLiteral("پارامتر 5"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil6", "takmil6", 0, QStringLiteral("پارامتر 6"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil7", "takmil7", 0, QStringLiteral("پارامتر 7"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil8", "takmil8", 0, QStringLiteral("پارامتر 8"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil9", "takmil9", 0, QStringLiteral("پارامتر 9"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil10", "takmil10", 0, QStringLiteral("پارامتر 10"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil20", "takmil20", 0, QStringLiteral("پارامتر 11"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil22", "takmil22", 0, QStringLiteral("پارامتر 12"), QStringLiteral("")},
        {3, setup_control::heading, "", "", 0, QStringLiteral("پارامترهاي تکميلي در پيش فاکتور "), QStringLiteral("")},
        {3, setup_control::text, "mtakmil11", "takmil11", 0, QStringLiteral("پارامتر 1"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil21", "takmil21", 0, QStringLiteral("پارامتر 2"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil31", "takmil31", 0, QStringLiteral("پارامتر 3"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil41", "takmil41", 0, QStringLiteral("پارامتر 4"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil51", "takmil51", 0, QStringLiteral("پارامتر 5"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil61", "takmil61", 0, QStringLiteral("پارامتر 6"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil71", "takmil71", 0, QStringLiteral("پارامتر 7"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil81", "takmil81", 0, QStringLiteral("پارامتر 8"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil91", "takmil91", 0, QStringLiteral("پارامتر 9"), QStringLiteral("")},
        {3, setup_control::text, "mtakmil101", "takmil101", 0, QStringLiteral("پارامتر 10"), QStringLiteral("")},
        {3, setup_control::heading, "", "", 0, QStringLiteral("عنوان کنترلهاي سبز و قرمز"), QStringLiteral("")},
        {3, setup_control::text, "mtitle_green", "title_green", 0, QStringLiteral("کنترل سبز"), QStringLiteral("")},
        {3, setup_control::text, "mtitle_red", "title_red", 0, QStringLiteral("کنترل قرمز"), QStringLiteral("")},
        {3, setup_control::check, "mproduct", "product", 0,
         QStringLiteral("صدور حواله انبار بريز مواد اوليه صورت نگيرد"), QStringLiteral("")},
        {3, setup_control::check, "tik_refresh", "tik_refresh", 0,
         QStringLiteral("به هنگام ثبت سند جديد صفحه پاک گردد"), QStringLiteral("")},
        {3, setup_control::check, "f2f5", "f2f5", 0, QStringLiteral("كليد f2 , f5 روي صفحه سند فعال گردد"),
         QStringLiteral("")},
        {3, setup_control::combo_fixed, "mweb", "web", 0, QStringLiteral("Web Service"),
         QStringLiteral("|شرکت 1|شرکت 2|شرکت 3|شرکت 4|شرکت 5")},
        {4, setup_control::heading, "", "", 0, QStringLiteral("فرم درخواست خريد"), QStringLiteral("")},
        {4, setup_control::check, "mfee_edit_request", "fee_edit_request", 0,
         QStringLiteral("في فروش غير قابل تصحيح باشد"), QStringLiteral("")},
        {4, setup_control::locked, "mtakhfif_edit_request", "takhfif_edit_request", 0,
         QStringLiteral("في تخفيف شرکتي غير قابل تصحيح باشد"), QStringLiteral("")},
        {4, setup_control::heading, "", "", 0, QStringLiteral("فرم پيش فاکتور فروش"), QStringLiteral("")},
        {4, setup_control::check, "mfee_edit_pish", "fee_edit_pish", 0, QStringLiteral("في فروش غير قابل تصحيح باشد"),
         QStringLiteral("")},
        {4, setup_control::locked, "mtakhfif_edit_pish", "takhfif_edit_pish", 0,
         QStringLiteral("في تخفيف شرکتي غير قابل تصحيح باشد"), QStringLiteral("")},
        {4, setup_control::heading, "", "", 0, QStringLiteral("فرم فاکتور فروش"), QStringLiteral("")},
        {4, setup_control::check, "mfee_edit_sale", "fee_edit_sale", 0, QStringLiteral("في فروش غير قابل تصحيح باشد"),
         QStringLiteral("")},
        {4, setup_control::locked, "mtakhfif_edit_sale", "takhfif_edit_sale", 0,
         QStringLiteral("في تخفيف شرکتي غير قابل تصحيح باشد"), QStringLiteral("")},
        {4, setup_control::heading, "", "", 0, QStringLiteral("نحوه محاسبه پورسانت"), QStringLiteral("")},
        {4, setup_control::excl, "control_porsant1", "control_porsant", 1, QStringLiteral("بر اساس فقط قيمت کالاها"),
         QStringLiteral("")},
        {4, setup_control::excl, "control_porsant2", "control_porsant", 2, QStringLiteral("بر اساس مبلغ کل فاکتور"),
         QStringLiteral("")},
        {4, setup_control::heading, "", "", 0, QStringLiteral("نحوه كنترل اعتبار"), QStringLiteral("")},
        {4, setup_control::excl, "control_atabar1", "control_atabar", 1, QStringLiteral("اعتبار خريدار"),
         QStringLiteral("")},
        {4, setup_control::excl, "control_atabar2", "control_atabar", 2, QStringLiteral("اعتبار نماينده فروش"),
         QStringLiteral("")},
        {4, setup_control::excl, "control_atabar3", "control_atabar", 3, QStringLiteral("هر دو"), QStringLiteral("")},
        {4, setup_control::choice, "marzesh", "arzesh", 0, QStringLiteral("کد ارزش افزوده"), QStringLiteral("")},
        {4, setup_control::heading, "", "", 0, QStringLiteral("معين و تفصيلي کسورات قانوني"), QStringLiteral("")},
        {4, setup_control::ledger, "moein_kosor1", "moein_kosor1", 0, QStringLiteral("حسن انجام کار"),
         QStringLiteral("")},
        {4, setup_control::detail, "taf_kosor1", "taf_kosor1", 0, QStringLiteral("تفصيلي "), QStringLiteral("")},
        {4, setup_control::ledger, "moein_kosor2", "moein_kosor2", 0, QStringLiteral("سپرده بيمه"), QStringLiteral("")},
        {4, setup_control::detail, "taf_kosor2", "taf_kosor2", 0, QStringLiteral("تفصيلي "), QStringLiteral("")},
        {4, setup_control::ledger, "moein_kosor3", "moein_kosor3", 0, QStringLiteral("ماليات تکليفي"),
         QStringLiteral("")},
        {4, setup_control::detail, "taf_kosor3", "taf_kosor3", 0, QStringLiteral("تفصيلي "), QStringLiteral("")},
        {4, setup_control::ledger, "moein_kosor4", "moein_kosor4", 0, QStringLiteral("پيش دريافت"), QStringLiteral("")},
        {4, setup_control::detail, "taf_kosor4", "taf_kosor4", 0, QStringLiteral("تفصيلي "), QStringLiteral("")},
        {4, setup_control::ledger, "moein_kosor5", "moein_kosor5", 0, QStringLiteral("جرائم"), QStringLiteral("")},
        {4, setup_control::detail, "taf_kosor5", "taf_kosor5", 0, QStringLiteral("تفصيلي "), QStringLiteral("")},
        {4, setup_control::check, "taf_person3", "taf_person3", 0,
         QStringLiteral("به هنگام توليد سند حسابداري حساب تفصيلي خريدار به جاي حساب تفصيلي کسورات قانوني قرار گيرد "),
         QStringLiteral("")},
        {4, setup_control::check, "alzam_date", "alzam_date", 0,
         QStringLiteral("الزام در ثبت تاريخ تسويه در فاکتور فروش"), QStringLiteral("")},
        {4, setup_control::check, "alzam_projeh", "alzam_projeh", 0,
         QStringLiteral("الزام در ثبت پروژه در فاکتور فروش"), QStringLiteral("")},
        {4, setup_control::check, "alzam_center", "alzam_center", 0, QStringLiteral("الزام در ثبت مركز در فاکتور فروش"),
         QStringLiteral("")},
        {4, setup_control::check, "alzam_gharar", "alzam_gharar", 0,
         QStringLiteral("الزام در ثبت قرارداد در فاکتور فروش "), QStringLiteral("")},
        {4, setup_control::check, "taf_person2", "taf_person2", 0,
         QStringLiteral(
             "به هنگام توليد سند حسابداري حساب تفصيلي خريدار به جاي حساب تفصيلي حسابهاي ارزش افزوده قرار گيرد"),
         QStringLiteral("")},
        {5, setup_control::heading, "", "", 0, QStringLiteral("سامانه موديان"), QStringLiteral("")},
        {5, setup_control::text, "mhafez_maliat", "hafez_maliat", 0, QStringLiteral("شناسه يکتاي مالياتي"),
         QStringLiteral("")},
        // Write-only: it shows only that a key is stored (the screen fills it).
        {5, setup_control::shown, "mprivate_key", "", 0, QStringLiteral("کليد خصوصي"), QStringLiteral("")},
        {5, setup_control::check, "alzam_factor_sale", "alzam_factor_sale", 0,
         QStringLiteral("الزام ورود مشخصه در فاکتور فروش "), QStringLiteral("")},
        {5, setup_control::check, "alzam_factor_return", "alzam_factor_return", 0,
         QStringLiteral("الزام ورود مشخصه در مرجوع فاکتور فروش "), QStringLiteral("")},
        {5, setup_control::check, "alzam_factor_request", "alzam_factor_request", 0,
         QStringLiteral("الزام ورود مشخصه در درخواست خريد مشتري"), QStringLiteral("")},
        {5, setup_control::check, "alzam_factor_pish", "alzam_factor_pish", 0,
         QStringLiteral("الزام ورود مشخصه در پيش فاکتورهاي فروش "), QStringLiteral("")},
    };
    return all;
}

const field_binding<sale_settings>& sale_fields() {
    static const auto b = settings_binding<sale_settings>(controls(), sale_setting, set_sale_setting);
    return b;
}

}  // namespace

sale_setup_screen::sale_setup_screen(session_state& s, QWidget* parent)
    : settings_screen(
          s,
          {"sale_setup",
           QStringLiteral("تنظيمات سيستم فروش "),
           {QStringLiteral("صفحه اول"), QStringLiteral("صفحه دوم"), QStringLiteral("صفحه سوم"),
            QStringLiteral("صفحه چهارم"), QStringLiteral("صفحه پنجم")},
           controls(),
           {
               {"SSCommand20", QStringLiteral("عامل گذاري کالا"), QStringLiteral("sale_part_factor")},
               {"SSCommand3", QStringLiteral("عامل گذاري كالا"), QStringLiteral("sale_part_factor")},
               {"SSCommand21", QStringLiteral("اسناد متفرقه"), QStringLiteral("sale_nameh")},
               {"SSCommand13", QStringLiteral("كنترل مراكز فروش"), QStringLiteral("sale_control_center")},
               {"SSCommand1", QStringLiteral("انواع ارز خارجي"), QStringLiteral("list_dollar")},
               {"SSCommand9", QStringLiteral("نرخ تبديل ارز"), QStringLiteral("list_dollar_change")},
               {"SSCommand6", QStringLiteral("قطعي نهايي"), QStringLiteral("sale_final_final")},
               {"SSCommand8", QStringLiteral("كنترل بازارياب"), QStringLiteral("sale_control_bazar")},
               {"SSCommand14", QStringLiteral("كنترل اعتبارات"), QStringLiteral("sale_atabar_control")},
               {"SSCommand11", QStringLiteral("انتقال اسناد پيش فاکتور فروش"), QStringLiteral("sale_pish_export")},
               {"SSCommand2", QStringLiteral("دريافت اسناد پيش فاکتور فروش"), QStringLiteral("sale_pish_import")},
               {"SSCommand4", QStringLiteral("انتقال اسناد فروش"), QStringLiteral("sale_export")},
               {"SSCommand5", QStringLiteral("دريافت اسناد فروش"), QStringLiteral("sale_import")},
               {"SSCommand19", QStringLiteral("دريافت اسناد فروش از طريق فايل اکسل"),
                QStringLiteral("sale_import_excel")},
               {"SSCommand18", QStringLiteral("تغيير کد و نام کالا"), QStringLiteral("stock_rename_code")},
           },
           QStringLiteral("MENU_SALE_UPDATEABLE"),
           5,
           QSize(960, 600)},
          parent) {
    static_cast<QLineEdit*>(form_->control(QStringLiteral("mhafez_maliat")))->setMaxLength(10);
    // The signing key is pasted in and never shown back: a stored key stands as a mask that is
    // not the key; clearing the box clears the key, anything else pasted replaces it.
    auto* key_box = static_cast<QLineEdit*>(form_->control(QStringLiteral("mprivate_key")));
    key_box->setReadOnly(false);
    key_box->setMaxLength(6000);
    key_box->setEchoMode(QLineEdit::Password);
    key_box->setContextMenuPolicy(Qt::NoContextMenu);
    auto* hint =
        new QLabel(QStringLiteral("شناسه يکتاي مالياتي را تايپ نماييد و براي انتقال کليد خصوصي از کليدهاي "
                                  "ctrl + c و Ctrl + v استفاده نماييد"));
    hint->setObjectName(QStringLiteral("Label27"));
    hint->setWordWrap(true);
    auto* clear_key = new QPushButton(QStringLiteral("پاک نمودن کليد خصوصي"));
    clear_key->setObjectName(QStringLiteral("SSCommand16"));
    form_->page(5)->addRow(clear_key);
    form_->page(5)->addRow(hint);
    connect(clear_key, &QPushButton::clicked, this, [this, key_box] {
        const int length = key_length();
        const QString size = length >= 0 ? QStringLiteral(" طول کليد خصوصي ") + QString::number(length) +
                                               QStringLiteral(" کارکتر ميباشد ") + QStringLiteral("\n\n")
                                         : QString();
        if (prompts().yes_no(this, size + QStringLiteral(" کليد خصوصي پاک ميگردد "))) key_box->clear();
    });
    connect_option_rules();
    add_batch_tools();
    load(
        QStringLiteral("load"),
        [this, &s] {
            form_->set_account_lists(ledger_account_list(*s.conn, s.company), detail_account_list(*s.conn, s.company));
            form_->set_choice_rows(QStringLiteral("marzesh"), tax_kind_list(*s.conn, s.company),
                                   QStringLiteral("serial"), QStringLiteral("name"));
            auto* nature = static_cast<QComboBox*>(form_->control(QStringLiteral("auto_in_out")));
            nature->clear();
            nature->addItems(lists::stock_list_in_out(*s.conn, 2, s.company));
            nature->setCurrentText(QStringLiteral("فروش"));
            if (nature->currentText() != QStringLiteral("فروش")) {
                nature->addItem(QStringLiteral("فروش"));
                nature->setCurrentText(QStringLiteral("فروش"));
            }
            nature->setEnabled(false);
            loaded_ = sale_settings_store::load(*s.conn, s.company);
            show_settings(loaded_);
            show_stored_key();
        },
        s.has_right(QStringLiteral("MENU_SALE_UPDATEABLE")));
}

void sale_setup_screen::add_batch_tools() {
    // Each tool runs guarded: a failure is reported against its button and ends nothing else.
    auto tool = [this](int page, const char* name, const QString& caption, std::function<void()> work) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this,
                [this, source = b->objectName(), work = std::move(work)] { guarded(this, source, work); });
        form_->page(page)->addRow(b);
        return b;
    };
    QPushButton* prices =
        tool(2, "update_part", QStringLiteral("محاسبه مجدد آخرين و  بالاترين قيمت فروش كالاها"), [this] {
            run_price_recalculation(this, QStringLiteral("update_part"),
                                    [this] { recalculate_sale_prices(*s_.conn, s_.company); });
        });
    QPushButton* points = tool(2, "amtiyaz", QStringLiteral("امتياز"), [this] {
        if (!prompts().yes_no(this, QStringLiteral("توجه داشته باشيد تمامي امتيازات ثبت شده در فاكتورهاي فروش حذف شده "
                                                   "و مجدد از روي اطلاعات كالاها محاسبه و ثبت ميگردد ..... ادامه ")))
            return;
        recalculate_points(*s_.conn, s_.company);
        prompts().notice(this, QStringLiteral(" محاسبه پايان گرفت "));
    });
    tool(2, "m_calc", QStringLiteral("ساخت فايل استاندارد"), [this] {
        const QString folder = browse_folder(this, s_.export_folder);
        if (folder.isEmpty()) return;
        const QString path = write_sale_import_workbook(folder);
        prompts().notice(this,
                         QStringLiteral(" ذخيره بر روي كامپيوتر انجام گرديد به نام ") + QDir::toNativeSeparators(path));
    });
    // The default extra-field captions, offered for the invoice's fields or the pro-forma's.
    auto captions_tool = [&](const char* name, std::initializer_list<const char*> columns) {
        const std::vector<const char*> cols(columns);
        tool(3, name, QStringLiteral("مقادير پيش فرض"), [this, cols] {
            sale_settings d;
            fill_default_captions(d);
            for (const char* n : cols)
                static_cast<QLineEdit*>(form_->control(QStringLiteral("m") + QString::fromLatin1(n)))
                    ->setText(sale_setting(d, QString::fromLatin1(n)).toString());
        });
    };
    captions_tool("SSCommand10", {"takmil1", "takmil2", "takmil3", "takmil4", "takmil5", "takmil6", "takmil7",
                                  "takmil8", "takmil9", "takmil10", "takmil20", "takmil22"});
    captions_tool("pish_def", {"takmil11", "takmil21", "takmil31", "takmil41", "takmil51", "takmil61", "takmil71",
                               "takmil81", "takmil91", "takmil101"});
    QPushButton* recalc = tool(4, "SSCommand12", QStringLiteral("محاسبه مجدد اعتبارات"), [this] {
        if (sale_settings_store::load(*s_.conn, s_.company).control_atabar == 0)
            throw refusal(QStringLiteral(
                " در فرم تنظيمات سيستم فروش نحوه محاسبه اعتبار مشخص نشده است \r\r محاسبه امکان پذير نيست "));
        if (!prompts().yes_no(
                this,
                QStringLiteral(
                    "توجه داشته باشيد تمامي تاييد اعتبارات ثبت شده در فاكتورهاي فروش و پيش فاکتورهاي فروش حذف شده "
                    "و مجدد از روي اطلاعات مشتريان و اسناد محاسبه و ثبت ميگردد \r\r آيا شما مطمئن هستيد ")))
            return;
        begin_busy();
        struct busy_end {
            ~busy_end() { end_busy(); }
        } busy;
        const QString refused = recalculate_credit_approvals(master_context::from(s_));
        if (!refused.isEmpty()) throw refusal(refused);
        prompts().notice(this, QStringLiteral(" محاسبه پايان گرفت "));
    });
    QPushButton* approvals = tool(4, "SSCommand15", QStringLiteral("حذف کليه اعتبارات تاييد شده"), [this] {
        if (!prompts().yes_no(this, QStringLiteral("توجه داشته باشيد تمامي تاييد اعتبارات ثبت شده در فاكتورهاي فروش و "
                                                   "پيش فاکتورهاي فروش و همچنين اشخاص تامين کننده اعتبار حذف شده"
                                                   " و براي تامين اعتبار مجدد بايد فاکتور هاي فروش و پيش فاکتورها مجدد "
                                                   "تامين اعتبار گردند \r\r آيا شما مطمئن هستيد ")))
            return;
        delete_credit_approvals(master_context::from(s_));
        prompts().notice(this, QStringLiteral(" حذف پايان گرفت "));
    });
    // The tools that change documents need the right to change the sales settings.
    for (QPushButton* b : {prices, points, recalc, approvals})
        b->setEnabled(s_.has_right(QStringLiteral("MENU_SALE_UPDATEABLE")));
}

sale_setup_screen::~sale_setup_screen() = default;

QCheckBox* sale_setup_screen::box(const char* name) const {
    return static_cast<QCheckBox*>(form_->control(QString::fromLatin1(name)));
}

void sale_setup_screen::connect_option_rules() {
    // Without automatic finalising neither the stock issue nor the voucher is issued automatically.
    connect(box("auto_final"), &QCheckBox::toggled, this, [this](bool on) {
        if (on) return;
        box("auto_rasead")->setChecked(false);
        box("auto_hasab")->setChecked(false);
    });
    for (const char* n : {"auto_rasead", "auto_hasab"}) {
        QCheckBox* b = box(n);
        connect(b, &QCheckBox::toggled, this, [this, b](bool on) {
            if (on && !box("auto_final")->isChecked()) b->setChecked(false);
        });
    }
    // Pairs of which exactly one is ticked after any click.
    for (auto [a, b] : {std::pair{"control_no_inventory1", "control_no_inventory2"},
                        std::pair{"date_report1", "date_report2"}, std::pair{"add_new_date1", "add_new_date2"}}) {
        QCheckBox* first = box(a);
        QCheckBox* second = box(b);
        connect(first, &QCheckBox::clicked, this, [second](bool on) { second->setChecked(!on); });
        connect(second, &QCheckBox::clicked, this, [first](bool on) { first->setChecked(!on); });
    }
}

void sale_setup_screen::show_settings(const sale_settings& st) {
    // The automatic actions are set in this order, so that their rules apply while loading.
    sale_settings first = st;
    first.auto_rasead = 0;
    first.auto_hasab = 0;
    sale_fields().load(this, first);
    box("auto_rasead")->setChecked(st.auto_rasead == 1);
    box("auto_hasab")->setChecked(st.auto_hasab == 1);
    static_cast<QComboBox*>(form_->control(QStringLiteral("auto_in_out")))->setCurrentText(QStringLiteral("فروش"));
    static_cast<QLineEdit*>(form_->control(QStringLiteral("mcenter")))
        ->setText(center_name_of(*s_.conn, s_.company, st.auto_center));
}

namespace {

// What the key box holds while a stored key stays: a mask of no meaning, never the key.
const QString& stored_key_mask() {
    static const QString m(12, QChar(0x2022));
    return m;
}

}  // namespace

sale_settings sale_setup_screen::settings_from_controls() {
    sale_settings st = loaded_;
    sale_fields().read(this, st);
    const QString typed = static_cast<QLineEdit*>(form_->control(QStringLiteral("mprivate_key")))->text();
    const bool had_key = !loaded_.private_key.trimmed().isEmpty();
    if (typed != (had_key ? stored_key_mask() : QString())) st.new_private_key = typed;
    return st;
}

void sale_setup_screen::write_settings() {
    const sale_settings st = settings_from_controls();
    for (const auto& check : {check_sale_settings(st), check_sale_accounts(*s_.conn, s_.company, st)})
        if (check) throw *check;
    // The installation's key is read only for a new key, so that a client without the company's
    // key can save the other settings.
    QByteArray key;
    if (st.new_private_key && !st.new_private_key->trimmed().isEmpty()) {
        try {
            key = io::installation_secret_key(s_.program_folder);
        } catch (const io::secret_error& e) {
            throw refusal(e.message(), QStringLiteral("mprivate_key"));
        }
    }
    sale_settings_store::save(master_context::from(s_), st, loaded_.hafez_maliat, key);
    loaded_ = sale_settings_store::load(*s_.conn, s_.company);
    show_stored_key();
}

// The length of the key the box stands for: a key pasted in, or the stored one behind the mask;
// -1 when a stored key cannot be opened on this client.
int sale_setup_screen::key_length() const {
    const QString typed = static_cast<QLineEdit*>(form_->control(QStringLiteral("mprivate_key")))->text();
    if (loaded_.private_key.trimmed().isEmpty() || typed != stored_key_mask()) return int(typed.size());
    try {
        return int(io::open_secret(loaded_.private_key, io::installation_secret_key(s_.program_folder)).size());
    } catch (const io::secret_error&) {
        return -1;
    }
}

void sale_setup_screen::show_stored_key() {
    static_cast<QLineEdit*>(form_->control(QStringLiteral("mprivate_key")))
        ->setText(loaded_.private_key.trimmed().isEmpty() ? QString() : stored_key_mask());
}

}  // namespace masterdata::base_data
