#pragma once

#include <QString>
#include <QVariant>
#include <vector>

#include "masterdata/master_context.h"

namespace db {
class connection;
}

namespace masterdata::base_data {

// The company's purchase settings (`kharid_setup`), one member per column with the column's
// name and its default for a new row. Every purchase screen reads its settings from here.
struct kharid_settings {
    qint64 dollar = 0;
    qint64 center = 0;
    qint64 projeh = 0;
    qint64 expire_date = 0;
    qint64 gharar = 0;
    qint64 dabir = 0;
    qint64 dish = 0;
    qint64 dish_serial = 0;
    qint64 control_date = 1;
    qint64 control_kharid = 1;
    qint64 control_factor = 1;
    qint64 company = 0;
    qint64 auto_final = 0;
    qint64 final_by_date = 0;
    qint64 factor_repead = 0;
    qint64 auto_rasead = 0;
    qint64 auto_hasab = 0;
    QString auto_in_out;
    QString moein1;
    QString taf1;
    QString moein2;
    QString taf2;
    qint64 form_factor_return = 0;
    qint64 form_factor_request = 0;
    QString moein3;
    QString taf3;
    QString server_name;
    qint64 tik_refresh = 0;
    qint64 date_report = 1;
    qint64 taf_person = 0;
    qint64 kharid_information = 0;
    qint64 dish_serial_inv = 0;
    qint64 control_green = 0;
    qint64 control_red = 0;
    qint64 product = 0;
    qint64 form_factor = 0;
    QString title_red = QStringLiteral("کوروند");
    QString title_green = QStringLiteral("مدير مالي");
    qint64 taf_person2 = 0;
    qint64 alzam_factor_kharid = 0;
    qint64 alzam_factor_return = 0;
    qint64 alzam_kharid_request = 0;
    qint64 alzam_factor_pish = 0;
    qint64 add_new_date = 1;
    QString no_sanad;
    qint64 alzam_center_request = 0;
    qint64 alzam_projeh_request = 0;
    qint64 alzam_gharar_request = 0;
    qint64 f2f5 = 0;
    QString takmil1;
    QString takmil2;
    QString takmil3;
    QString takmil4;
    QString takmil5;
    QString takmil6;
    qint64 first_request = 0;
};

// A setting by its column name (lower case): a number or a text; an invalid QVariant for a
// column the object does not hold.
QVariant kharid_setting(const kharid_settings& s, const QString& column);
void set_kharid_setting(kharid_settings& s, const QString& column, const QVariant& value);

class kharid_settings_store {
public:
    // The company's settings; a company without a row is given one with the defaults.
    static kharid_settings load(db::connection& c, int company);

    // Writes the columns the settings screen owns (never `control_factor`, `taf3`,
    // `dish_serial_inv`, `control_red`) with the update audit row, in one transaction.
    static void save(const master_context& ctx, const kharid_settings& s);
};

}  // namespace masterdata::base_data
