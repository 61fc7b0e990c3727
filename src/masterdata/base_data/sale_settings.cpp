#include "masterdata/base_data/sale_settings.h"

#include "masterdata/base_data/base_queries.h"
#include "masterdata/base_data/settings_row.h"
#include "library/account_queries.h"
#include "library/lookup_catalogue.h"
#include "platform/db/connection.h"
#include "platform/io/secret_box.h"

namespace masterdata::base_data {

namespace {

// The columns of the company's row: what the settings screen's save writes and what it leaves.
const table_map<sale_settings>& columns() {
    static const auto all = table_map<sale_settings>(QStringLiteral("sale_setup"))
                                 .scope(QStringLiteral("company"))
                                 .integer(QStringLiteral("dollar"), &sale_settings::dollar)
                                 .integer(QStringLiteral("center"), &sale_settings::center)
                                 .integer(QStringLiteral("projeh"), &sale_settings::projeh)
                                 .integer(QStringLiteral("form_factor"), &sale_settings::form_factor)
                                 .integer(QStringLiteral("form_return"), &sale_settings::form_return)
                                 .integer(QStringLiteral("form_khadamat"), &sale_settings::form_khadamat)
                                 .integer(QStringLiteral("form_pish"), &sale_settings::form_pish)
                                 .integer(QStringLiteral("form_request"), &sale_settings::form_request)
                                 .integer(QStringLiteral("expire_date"), &sale_settings::expire_date)
                                 .integer(QStringLiteral("gharar"), &sale_settings::gharar)
                                 .integer(QStringLiteral("dabir"), &sale_settings::dabir)
                                 .integer(QStringLiteral("dish"), &sale_settings::dish)
                                 .integer(QStringLiteral("dish_serial"), &sale_settings::dish_serial)
                                 .integer(QStringLiteral("control_date"), &sale_settings::control_date)
                                 .integer(QStringLiteral("control_zavlin"), &sale_settings::control_zavlin)
                                 .integer(QStringLiteral("control_factor"), &sale_settings::control_factor)
                                 .integer(QStringLiteral("control_inventory"), &sale_settings::control_inventory)
                                 .integer(QStringLiteral("control_no_inventory"), &sale_settings::control_no_inventory)
                                 .integer(QStringLiteral("company"), &sale_settings::company, not_owned)
                                 .integer(QStringLiteral("auto_final"), &sale_settings::auto_final)
                                 .integer(QStringLiteral("auto_rasead"), &sale_settings::auto_rasead)
                                 .integer(QStringLiteral("auto_hasab"), &sale_settings::auto_hasab)
                                 .integer(QStringLiteral("control_factor_final"), &sale_settings::control_factor_final)
                                 .integer(QStringLiteral("factor_edit"), &sale_settings::factor_edit)
                                 .integer(QStringLiteral("factor_tolid"), &sale_settings::factor_tolid)
                                 .text(QStringLiteral("auto_in_out"), &sale_settings::auto_in_out)
                                 .integer(QStringLiteral("control_green"), &sale_settings::control_green)
                                 .integer(QStringLiteral("control_red"), &sale_settings::control_red, not_owned)
                                 .text(QStringLiteral("moein1"), &sale_settings::moein1)
                                 .text(QStringLiteral("server_name"), &sale_settings::server_name)
                                 .integer(QStringLiteral("taf_person"), &sale_settings::taf_person)
                                 .text(QStringLiteral("taf1"), &sale_settings::taf1, not_owned)
                                 .integer(QStringLiteral("final_by_date"), &sale_settings::final_by_date)
                                 .integer(QStringLiteral("date_report"), &sale_settings::date_report)
                                 .integer(QStringLiteral("sale_information"), &sale_settings::sale_information)
                                 .integer(QStringLiteral("fee_edit"), &sale_settings::fee_edit)
                                 .text(QStringLiteral("no_fee"), &sale_settings::no_fee)
                                 .integer(QStringLiteral("sale_hasab"), &sale_settings::sale_hasab)
                                 .text(QStringLiteral("moein2"), &sale_settings::moein2)
                                 .integer(QStringLiteral("dish_serial_inv"), &sale_settings::dish_serial_inv)
                                 .integer(QStringLiteral("factor_repead"), &sale_settings::factor_repead)
                                 .integer(QStringLiteral("pish_number"), &sale_settings::pish_number)
                                 .integer(QStringLiteral("request_number"), &sale_settings::request_number)
                                 .integer(QStringLiteral("product"), &sale_settings::product)
                                 .text(QStringLiteral("title_red"), &sale_settings::title_red)
                                 .text(QStringLiteral("title_green"), &sale_settings::title_green)
                                 .text(QStringLiteral("moein3"), &sale_settings::moein3)
                                 .text(QStringLiteral("moein4"), &sale_settings::moein4, not_owned)
                                 .text(QStringLiteral("moein5"), &sale_settings::moein5, not_owned)
                                 .integer(QStringLiteral("no_factor"), &sale_settings::no_factor)
                                 .integer(QStringLiteral("no_pish"), &sale_settings::no_pish)
                                 .integer(QStringLiteral("no_darkhast"), &sale_settings::no_darkhast)
                                 .integer(QStringLiteral("fee_edit_request"), &sale_settings::fee_edit_request)
                                 .integer(QStringLiteral("fee_edit_pish"), &sale_settings::fee_edit_pish)
                                 .integer(QStringLiteral("fee_edit_sale"), &sale_settings::fee_edit_sale)
                                 .integer(QStringLiteral("takhfif_edit_request"), &sale_settings::takhfif_edit_request)
                                 .integer(QStringLiteral("takhfif_edit_pish"), &sale_settings::takhfif_edit_pish)
                                 .integer(QStringLiteral("takhfif_edit_sale"), &sale_settings::takhfif_edit_sale)
                                 .integer(QStringLiteral("control_atabar"), &sale_settings::control_atabar)
                                 .integer(QStringLiteral("control_porsant"), &sale_settings::control_porsant)
                                 .text(QStringLiteral("moein_takhfif"), &sale_settings::moein_takhfif)
                                 .text(QStringLiteral("taf_takhfif"), &sale_settings::taf_takhfif)
                                 .integer(QStringLiteral("takhfif_s"), &sale_settings::takhfif_s)
                                 .integer(QStringLiteral("tik_refresh"), &sale_settings::tik_refresh)
                                 .text(QStringLiteral("no_sanad"), &sale_settings::no_sanad)
                                 .text(QStringLiteral("arzesh"), &sale_settings::arzesh)
                                 .text(QStringLiteral("web"), &sale_settings::web)
                                 .text(QStringLiteral("auto_center"), &sale_settings::auto_center)
                                 .integer(QStringLiteral("taf_person2"), &sale_settings::taf_person2)
                                 .integer(QStringLiteral("summery"), &sale_settings::summery, not_owned)
                                 .text(QStringLiteral("taf_kosor1"), &sale_settings::taf_kosor1)
                                 .text(QStringLiteral("taf_kosor2"), &sale_settings::taf_kosor2)
                                 .text(QStringLiteral("taf_kosor3"), &sale_settings::taf_kosor3)
                                 .text(QStringLiteral("taf_kosor4"), &sale_settings::taf_kosor4)
                                 .text(QStringLiteral("taf_kosor5"), &sale_settings::taf_kosor5)
                                 .text(QStringLiteral("moein_kosor1"), &sale_settings::moein_kosor1)
                                 .text(QStringLiteral("moein_kosor2"), &sale_settings::moein_kosor2)
                                 .text(QStringLiteral("moein_kosor3"), &sale_settings::moein_kosor3)
                                 .text(QStringLiteral("moein_kosor4"), &sale_settings::moein_kosor4)
                                 .text(QStringLiteral("moein_kosor5"), &sale_settings::moein_kosor5)
                                 .integer(QStringLiteral("alzam_factor_sale"), &sale_settings::alzam_factor_sale)
                                 .integer(QStringLiteral("alzam_factor_return"), &sale_settings::alzam_factor_return)
                                 .integer(QStringLiteral("alzam_factor_request"), &sale_settings::alzam_factor_request)
                                 .integer(QStringLiteral("alzam_factor_pish"), &sale_settings::alzam_factor_pish)
                                 .integer(QStringLiteral("add_new_date"), &sale_settings::add_new_date)
                                 .integer(QStringLiteral("control_repeat_part"), &sale_settings::control_repeat_part)
                                 .integer(QStringLiteral("alzam_center"), &sale_settings::alzam_center)
                                 .integer(QStringLiteral("alzam_projeh"), &sale_settings::alzam_projeh)
                                 .integer(QStringLiteral("alzam_gharar"), &sale_settings::alzam_gharar)
                                 .integer(QStringLiteral("alzam_date"), &sale_settings::alzam_date)
                                 .integer(QStringLiteral("f2f5"), &sale_settings::f2f5)
                                 .text(QStringLiteral("takmil1"), &sale_settings::takmil1)
                                 .text(QStringLiteral("takmil2"), &sale_settings::takmil2)
                                 .text(QStringLiteral("takmil3"), &sale_settings::takmil3)
                                 .text(QStringLiteral("takmil4"), &sale_settings::takmil4)
                                 .text(QStringLiteral("takmil5"), &sale_settings::takmil5)
                                 .text(QStringLiteral("takmil6"), &sale_settings::takmil6)
                                 .text(QStringLiteral("takmil7"), &sale_settings::takmil7)
                                 .text(QStringLiteral("takmil8"), &sale_settings::takmil8)
                                 .text(QStringLiteral("takmil9"), &sale_settings::takmil9)
                                 .text(QStringLiteral("takmil10"), &sale_settings::takmil10)
                                 .text(QStringLiteral("takmil20"), &sale_settings::takmil20)
                                 .text(QStringLiteral("takmil71"), &sale_settings::takmil71)
                                 .text(QStringLiteral("takmil81"), &sale_settings::takmil81)
                                 .text(QStringLiteral("takmil91"), &sale_settings::takmil91)
                                 .text(QStringLiteral("takmil22"), &sale_settings::takmil22)
                                 .text(QStringLiteral("takmil101"), &sale_settings::takmil101)
                                 .text(QStringLiteral("takmil11"), &sale_settings::takmil11)
                                 .text(QStringLiteral("takmil21"), &sale_settings::takmil21)
                                 .text(QStringLiteral("takmil31"), &sale_settings::takmil31)
                                 .text(QStringLiteral("takmil41"), &sale_settings::takmil41)
                                 .text(QStringLiteral("takmil51"), &sale_settings::takmil51)
                                 .text(QStringLiteral("takmil61"), &sale_settings::takmil61)
                                 .integer(QStringLiteral("rounding"), &sale_settings::rounding)
                                 .text(QStringLiteral("public_key"), &sale_settings::public_key)
                                 .text(QStringLiteral("hafez_maliat"), &sale_settings::hafez_maliat)
                                 .text(QStringLiteral("private_key"), &sale_settings::private_key)
                                 .integer(QStringLiteral("taf_person3"), &sale_settings::taf_person3);
    return all;
}

}  // namespace

void fill_default_captions(sale_settings& s) {
    s.takmil1 = QStringLiteral("شماره بارنامه");
    s.takmil2 = QStringLiteral("شماره پخش");
    s.takmil3 = QStringLiteral("نام راننده");
    s.takmil4 = QStringLiteral("شماره گمرکي");
    s.takmil5 = QStringLiteral("تاريخ پخش");
    s.takmil6 = QStringLiteral("شماره خودرو");
    s.takmil7 = QStringLiteral("پيش پرداخت");
    s.takmil8 = QStringLiteral("تاريخ تسويه");
    s.takmil9 = QStringLiteral("نماينده فروش 1");
    s.takmil10 = QStringLiteral("نماينده فروش 2");
    s.takmil20 = QStringLiteral("نماينده فروش 3");
    s.takmil22 = QStringLiteral("نماينده فروش 4");
    s.takmil11 = QStringLiteral("نحوه پرداخت");
    s.takmil21 = QStringLiteral("زمان تحويل");
    s.takmil31 = QStringLiteral("محل تحويل");
    s.takmil41 = QStringLiteral("تاريخ اعتبار");
    s.takmil51 = QStringLiteral("تاريخ حمل");
    s.takmil61 = QStringLiteral("قيمت پايه");
    s.takmil71 = QStringLiteral("نماينده فروش 1");
    s.takmil81 = QStringLiteral("نماينده فروش 2");
    s.takmil91 = QStringLiteral("نماينده فروش 3");
    s.takmil101 = QStringLiteral("نماينده فروش 4");
}

void apply_sale_settings_rules(sale_settings& s) {
    if (s.auto_final != 1) {
        s.auto_rasead = 0;
        s.auto_hasab = 0;
    }
    s.dabir = 0;
    s.dish_serial = 0;
    s.control_factor_final = 0;
    s.auto_in_out = QStringLiteral("فروش");
    s.factor_repead = 1;
    s.takhfif_edit_request = 1;
    s.takhfif_edit_pish = 1;
    s.takhfif_edit_sale = 1;
}

QVariant sale_setting(const sale_settings& s, const QString& column) {
    return settings_value(s, column, columns());
}

void set_sale_setting(sale_settings& s, const QString& column, const QVariant& value) {
    set_settings_value(s, column, value, columns());
}

sale_settings sale_settings_store::load(db::connection& c, int company) {
    return load_titled_settings(c, company, columns());
}

std::optional<refusal> check_sale_settings(const sale_settings& s) {
    const bool automatic = s.auto_rasead == 1 || s.auto_hasab == 1;
    if (automatic && s.auto_final != 1)
        return refusal{QStringLiteral(" جهت صدور حواله انبار و سند مالي خودكار بايد سند بصورت خودكار قطعي "
                                               "گردد ..... ثبت امكان پذير نيست "),
                                QStringLiteral("auto_final")};
    if (automatic && s.auto_in_out.trimmed().isEmpty())
        return refusal{QStringLiteral(" جهت صدور حواله انبار و سند مالي خودكار بايد ماهيت و نوع سند مشخص "
                                               "گردد ..... ثبت امكان پذير نيست "),
                                QStringLiteral("auto_in_out")};
    if (s.control_inventory < 1 || s.control_inventory > 3)
        return refusal{
            QStringLiteral(" بايد يکي از انتخابهاي کنترل موجودي صورت گيرد ..... ثبت امكان پذير نيست "),
            QStringLiteral("control_inventory1")};
    if (s.control_inventory != 3 && s.control_no_inventory != 1 && s.control_no_inventory != 2)
        return refusal{
            QStringLiteral(" بايد يکي از انتخابهاي نوع کنترل موجودي صورت گيرد ..... ثبت امكان پذير نيست "),
            QStringLiteral("control_no_inventory1")};
    return std::nullopt;
}

void sale_settings_store::save(const master_context& ctx, sale_settings s, const QString& loaded_hafez_maliat,
                               const QByteArray& key) {
    // The right that opens the sales settings, checked here for any caller.
    ctx.rights.require(QStringLiteral("MENU_SALE_SETUP"));
    apply_sale_settings_rules(s);
    std::vector<settings_audit> more;
    if (s.new_private_key) {
        const QString typed = s.new_private_key->trimmed();
        const bool had_key = !s.private_key.trimmed().isEmpty();
        if (!typed.isEmpty() || had_key) {
            QString sealed;
            try {
                sealed = io::seal_secret(typed, key);
            } catch (const io::secret_error& e) {
                throw refusal(e.message(), QStringLiteral("mprivate_key"));
            }
            if (sealed.size() > 8000)
                throw refusal(QStringLiteral(" کليد خصوصي طولاني تر از حد مجاز ميباشد "), QStringLiteral("mprivate_key"));
            s.private_key = sealed;
            more.push_back({QStringLiteral("سامانه"), QStringLiteral("تغيير کليد خصوصي")});
        }
        s.new_private_key.reset();
    }
    if (s.hafez_maliat.trimmed() != loaded_hafez_maliat.trimmed())
        more.push_back({QStringLiteral("سامانه"), QStringLiteral("تغيير شناسه يکتاي مالياتي")});
    save_settings(ctx, s, columns(), QStringLiteral("sale_carbar_control"),
                  QStringLiteral(" تنظيمات سيستم فروش "), more);
}

}  // namespace masterdata::base_data
