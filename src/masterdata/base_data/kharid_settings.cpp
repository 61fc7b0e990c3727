#include "masterdata/base_data/kharid_settings.h"

#include "masterdata/base_data/settings_row.h"

namespace masterdata::base_data {

namespace {

const std::vector<settings_column<kharid_settings>>& columns() {
    static const std::vector<settings_column<kharid_settings>> all{
        number(QStringLiteral("dollar"), &kharid_settings::dollar, true),
        number(QStringLiteral("center"), &kharid_settings::center, true),
        number(QStringLiteral("projeh"), &kharid_settings::projeh, true),
        number(QStringLiteral("expire_date"), &kharid_settings::expire_date, true),
        number(QStringLiteral("gharar"), &kharid_settings::gharar, true),
        number(QStringLiteral("dabir"), &kharid_settings::dabir, true),
        number(QStringLiteral("dish"), &kharid_settings::dish, true),
        number(QStringLiteral("dish_serial"), &kharid_settings::dish_serial, true),
        number(QStringLiteral("control_date"), &kharid_settings::control_date, true),
        number(QStringLiteral("control_kharid"), &kharid_settings::control_kharid, true),
        number(QStringLiteral("control_factor"), &kharid_settings::control_factor, false),
        number(QStringLiteral("company"), &kharid_settings::company, false),
        number(QStringLiteral("auto_final"), &kharid_settings::auto_final, true),
        number(QStringLiteral("final_by_date"), &kharid_settings::final_by_date, true),
        number(QStringLiteral("factor_repead"), &kharid_settings::factor_repead, true),
        number(QStringLiteral("auto_rasead"), &kharid_settings::auto_rasead, true),
        number(QStringLiteral("auto_hasab"), &kharid_settings::auto_hasab, true),
        text(QStringLiteral("auto_in_out"), &kharid_settings::auto_in_out, true),
        text(QStringLiteral("moein1"), &kharid_settings::moein1, true),
        text(QStringLiteral("taf1"), &kharid_settings::taf1, true),
        text(QStringLiteral("moein2"), &kharid_settings::moein2, true),
        text(QStringLiteral("taf2"), &kharid_settings::taf2, true),
        number(QStringLiteral("form_factor_return"), &kharid_settings::form_factor_return, true),
        number(QStringLiteral("form_factor_request"), &kharid_settings::form_factor_request, true),
        text(QStringLiteral("moein3"), &kharid_settings::moein3, true),
        text(QStringLiteral("taf3"), &kharid_settings::taf3, false),
        text(QStringLiteral("server_name"), &kharid_settings::server_name, true),
        number(QStringLiteral("tik_refresh"), &kharid_settings::tik_refresh, true),
        number(QStringLiteral("date_report"), &kharid_settings::date_report, true),
        number(QStringLiteral("taf_person"), &kharid_settings::taf_person, true),
        number(QStringLiteral("kharid_information"), &kharid_settings::kharid_information, true),
        number(QStringLiteral("dish_serial_inv"), &kharid_settings::dish_serial_inv, false),
        number(QStringLiteral("control_green"), &kharid_settings::control_green, true),
        number(QStringLiteral("control_red"), &kharid_settings::control_red, false),
        number(QStringLiteral("product"), &kharid_settings::product, true),
        number(QStringLiteral("form_factor"), &kharid_settings::form_factor, true),
        text(QStringLiteral("title_red"), &kharid_settings::title_red, true),
        text(QStringLiteral("title_green"), &kharid_settings::title_green, true),
        number(QStringLiteral("taf_person2"), &kharid_settings::taf_person2, true),
        number(QStringLiteral("alzam_factor_kharid"), &kharid_settings::alzam_factor_kharid, true),
        number(QStringLiteral("alzam_factor_return"), &kharid_settings::alzam_factor_return, true),
        number(QStringLiteral("alzam_kharid_request"), &kharid_settings::alzam_kharid_request, true),
        number(QStringLiteral("alzam_factor_pish"), &kharid_settings::alzam_factor_pish, true),
        number(QStringLiteral("add_new_date"), &kharid_settings::add_new_date, true),
        text(QStringLiteral("no_sanad"), &kharid_settings::no_sanad, true),
        number(QStringLiteral("alzam_center_request"), &kharid_settings::alzam_center_request, true),
        number(QStringLiteral("alzam_projeh_request"), &kharid_settings::alzam_projeh_request, true),
        number(QStringLiteral("alzam_gharar_request"), &kharid_settings::alzam_gharar_request, true),
        number(QStringLiteral("f2f5"), &kharid_settings::f2f5, true),
        text(QStringLiteral("takmil1"), &kharid_settings::takmil1, true),
        text(QStringLiteral("takmil2"), &kharid_settings::takmil2, true),
        text(QStringLiteral("takmil3"), &kharid_settings::takmil3, true),
        text(QStringLiteral("takmil4"), &kharid_settings::takmil4, true),
        text(QStringLiteral("takmil5"), &kharid_settings::takmil5, true),
        text(QStringLiteral("takmil6"), &kharid_settings::takmil6, true),
        number(QStringLiteral("first_request"), &kharid_settings::first_request, true),
    };
    return all;
}

}  // namespace

QVariant kharid_setting(const kharid_settings& s, const QString& column) {
    return settings_value(s, column, columns());
}

void set_kharid_setting(kharid_settings& s, const QString& column, const QVariant& value) {
    set_settings_value(s, column, value, columns());
}

kharid_settings kharid_settings_store::load(db::connection& c, int company) {
    return load_titled_settings(c, QStringLiteral("kharid_setup"), company, columns());
}

void kharid_settings_store::save(const master_context& ctx, const kharid_settings& s) {
    save_settings(ctx, QStringLiteral("kharid_setup"), s, columns(), QStringLiteral("kharid_carbar_control"),
                  QStringLiteral(" تنظيمات سيستم خريد "));
}

}  // namespace masterdata::base_data
