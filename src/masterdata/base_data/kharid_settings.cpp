/*
 * Ties the members of kharid_settings to the columns of the `kharid_setup` row, and sends loading,
 * access by column name and saving through that one map. The functions here are thin: each hands
 * the map, or its table name, to the shared settings helpers. Loading is done either in one call
 * or in two steps, where load_read gives the statement, the caller runs it and load takes the
 * rows. save demands the right first and then passes the same map on, whose not_owned marks tell
 * which columns stay untouched.
 */
#include "masterdata/base_data/kharid_settings.h"

#include "masterdata/base_data/settings_row.h"

namespace masterdata::base_data {

namespace {

// The columns of the company's row: what the settings screen's save writes and what it leaves.
const table_map<kharid_settings>& columns() {
    // Built at the first call and shared by all later ones. integer() goes with the qint64 members
    // and text() with the QString ones, as control_kharid and taf2 show, so a new setting needs
    // both a member and a matching entry here. The not_owned mark keeps a column out of the save:
    // a value put into taf3 in memory is not stored, while one put into moein3 beside it is.
    // `company` carries the mark too, as it is the scope that picks the row and not a setting.
    static const auto all = table_map<kharid_settings>(QStringLiteral("kharid_setup"))
                                 .scope(QStringLiteral("company"))
                                 .integer(QStringLiteral("dollar"), &kharid_settings::dollar)
                                 .integer(QStringLiteral("center"), &kharid_settings::center)
                                 .integer(QStringLiteral("projeh"), &kharid_settings::projeh)
                                 .integer(QStringLiteral("expire_date"), &kharid_settings::expire_date)
                                 .integer(QStringLiteral("gharar"), &kharid_settings::gharar)
                                 .integer(QStringLiteral("dabir"), &kharid_settings::dabir)
                                 .integer(QStringLiteral("dish"), &kharid_settings::dish)
                                 .integer(QStringLiteral("dish_serial"), &kharid_settings::dish_serial)
                                 .integer(QStringLiteral("control_date"), &kharid_settings::control_date)
                                 .integer(QStringLiteral("control_kharid"), &kharid_settings::control_kharid)
                                 .integer(QStringLiteral("control_factor"), &kharid_settings::control_factor, not_owned)
                                 .integer(QStringLiteral("company"), &kharid_settings::company, not_owned)
                                 .integer(QStringLiteral("auto_final"), &kharid_settings::auto_final)
                                 .integer(QStringLiteral("final_by_date"), &kharid_settings::final_by_date)
                                 .integer(QStringLiteral("factor_repead"), &kharid_settings::factor_repead)
                                 .integer(QStringLiteral("auto_rasead"), &kharid_settings::auto_rasead)
                                 .integer(QStringLiteral("auto_hasab"), &kharid_settings::auto_hasab)
                                 .text(QStringLiteral("auto_in_out"), &kharid_settings::auto_in_out)
                                 .text(QStringLiteral("moein1"), &kharid_settings::moein1)
                                 .text(QStringLiteral("taf1"), &kharid_settings::taf1)
                                 .text(QStringLiteral("moein2"), &kharid_settings::moein2)
                                 .text(QStringLiteral("taf2"), &kharid_settings::taf2)
                                 .integer(QStringLiteral("form_factor_return"), &kharid_settings::form_factor_return)
                                 .integer(QStringLiteral("form_factor_request"), &kharid_settings::form_factor_request)
                                 .text(QStringLiteral("moein3"), &kharid_settings::moein3)
                                 .text(QStringLiteral("taf3"), &kharid_settings::taf3, not_owned)
                                 .text(QStringLiteral("server_name"), &kharid_settings::server_name)
                                 .integer(QStringLiteral("tik_refresh"), &kharid_settings::tik_refresh)
                                 .integer(QStringLiteral("date_report"), &kharid_settings::date_report)
                                 .integer(QStringLiteral("taf_person"), &kharid_settings::taf_person)
                                 .integer(QStringLiteral("kharid_information"), &kharid_settings::kharid_information)
                                 .integer(QStringLiteral("dish_serial_inv"), &kharid_settings::dish_serial_inv, not_owned)
                                 .integer(QStringLiteral("control_green"), &kharid_settings::control_green)
                                 .integer(QStringLiteral("control_red"), &kharid_settings::control_red, not_owned)
                                 .integer(QStringLiteral("product"), &kharid_settings::product)
                                 .integer(QStringLiteral("form_factor"), &kharid_settings::form_factor)
                                 .text(QStringLiteral("title_red"), &kharid_settings::title_red)
                                 .text(QStringLiteral("title_green"), &kharid_settings::title_green)
                                 .integer(QStringLiteral("taf_person2"), &kharid_settings::taf_person2)
                                 .integer(QStringLiteral("alzam_factor_kharid"), &kharid_settings::alzam_factor_kharid)
                                 .integer(QStringLiteral("alzam_factor_return"), &kharid_settings::alzam_factor_return)
                                 .integer(QStringLiteral("alzam_kharid_request"), &kharid_settings::alzam_kharid_request)
                                 .integer(QStringLiteral("alzam_factor_pish"), &kharid_settings::alzam_factor_pish)
                                 .integer(QStringLiteral("add_new_date"), &kharid_settings::add_new_date)
                                 .text(QStringLiteral("no_sanad"), &kharid_settings::no_sanad)
                                 .integer(QStringLiteral("alzam_center_request"), &kharid_settings::alzam_center_request)
                                 .integer(QStringLiteral("alzam_projeh_request"), &kharid_settings::alzam_projeh_request)
                                 .integer(QStringLiteral("alzam_gharar_request"), &kharid_settings::alzam_gharar_request)
                                 .integer(QStringLiteral("f2f5"), &kharid_settings::f2f5)
                                 .text(QStringLiteral("takmil1"), &kharid_settings::takmil1)
                                 .text(QStringLiteral("takmil2"), &kharid_settings::takmil2)
                                 .text(QStringLiteral("takmil3"), &kharid_settings::takmil3)
                                 .text(QStringLiteral("takmil4"), &kharid_settings::takmil4)
                                 .text(QStringLiteral("takmil5"), &kharid_settings::takmil5)
                                 .text(QStringLiteral("takmil6"), &kharid_settings::takmil6)
                                 .integer(QStringLiteral("first_request"), &kharid_settings::first_request);
    // The reference is to a static that lives until the program ends, so callers neither copy nor
    // own the map.
    return all;
}

}  // namespace

// Works by the map's entries, so a member without an entry cannot be reached by name. The setup
// screen's field binding uses this as its getter, which ties the names in that binding to the
// column names above.
QVariant kharid_setting(const kharid_settings& s, const QString& column) {
    return settings_value(s, column, columns());
}

// The setter half of the same binding. It takes no connection and changes the object only; the row
// changes when save is called.
void set_kharid_setting(kharid_settings& s, const QString& column, const QVariant& value) {
    set_settings_value(s, column, value, columns());
}

// Not a pure read: a company without a row is given one here, so the connection must be one that
// may write.
kharid_settings kharid_settings_store::load(db::connection& c, int company) {
    return load_titled_settings(c, company, columns());
}

// Gives the statement text and its bind values for the caller to run. The table name comes from
// the map, so this read and the load that takes its rows cannot drift to different tables.
std::pair<QString, std::vector<QVariant>> kharid_settings_store::load_read(const db::connection& c, int company) {
    return settings_row_read(c, columns().table(), company);
}

// The second step after load_read: `read` must hold the rows of that statement, run for the same
// company. The rows are taken by value and moved on, so a caller that is done with them can move
// them in and spare a copy.
kharid_settings kharid_settings_store::load(db::connection& c, int company, db::row_set read) {
    return load_titled_settings(c, company, columns(), std::move(read));
}

// The values are stored as given, without a check of the accounts or of the automatic steps. The
// setup screen runs check_kharid_settings just before this call, and another caller has to do the
// same to keep those rules.
void kharid_settings_store::save(const master_context& ctx, const kharid_settings& s) {
    // Written by the holders of the screen's own right, whoever calls the save.
    ctx.rights.require(QStringLiteral("MENU_KHARID_SETUP"));
    // The last two arguments are the audit log and the text of its row. The purge of the purchase
    // action log writes its audit row to the same log, so both actions can be followed in one
    // place.
    save_settings(ctx, s, columns(), QStringLiteral("kharid_carbar_control"),
                  QStringLiteral(" تنظيمات سيستم خريد "));
}

}  // namespace masterdata::base_data
