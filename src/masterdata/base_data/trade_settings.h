#pragma once

#include <QString>
#include <QtGlobal>

namespace masterdata::base_data {

// The columns the sales and the purchase settings tables (`sale_setup`, `kharid_setup`) both
// have, one member per column with the column's name and its default for a new row.
struct trade_settings {
    qint64 dollar = 0;
    qint64 center = 0;
    qint64 projeh = 0;
    qint64 expire_date = 0;
    qint64 gharar = 0;
    qint64 dabir = 0;
    qint64 dish = 0;
    qint64 dish_serial = 0;
    qint64 control_date = 1;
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
    QString moein3;
    QString server_name;
    qint64 tik_refresh = 0;
    qint64 date_report = 1;
    qint64 taf_person = 0;
    qint64 dish_serial_inv = 0;
    qint64 control_green = 0;
    qint64 control_red = 0;
    qint64 product = 0;
    QString title_red = QStringLiteral("کوروند");
    QString title_green = QStringLiteral("مدير مالي");
    qint64 taf_person2 = 0;
    qint64 alzam_factor_return = 0;
    qint64 alzam_factor_pish = 0;
    qint64 add_new_date = 1;
    QString no_sanad;
    qint64 f2f5 = 0;
    QString takmil1;
    QString takmil2;
    QString takmil3;
    QString takmil4;
    QString takmil5;
    QString takmil6;
};

}  // namespace masterdata::base_data
