#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "masterdata/base_data/trade_settings.h"
#include "masterdata/master_context.h"

namespace db {
class connection;
class row_set;
}  // namespace db

namespace masterdata::base_data {

// The company's purchase settings (`kharid_setup`): the columns it shares with the sales
// settings and its own, one member per column with the column's name and its default for a new
// row. Every purchase screen reads its settings from here.
struct kharid_settings : trade_settings {
    qint64 control_kharid = 1;
    QString taf2;
    qint64 form_factor_return = 0;
    qint64 form_factor_request = 0;
    QString taf3;
    qint64 kharid_information = 0;
    qint64 form_factor = 0;
    qint64 alzam_factor_kharid = 0;
    qint64 alzam_kharid_request = 0;
    qint64 alzam_center_request = 0;
    qint64 alzam_projeh_request = 0;
    qint64 alzam_gharar_request = 0;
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
    // The read of load, for a caller that runs it beside reads of its own, and load from the rows
    // it gave.
    static std::pair<QString, std::vector<QVariant>> load_read(const db::connection& c, int company);
    static kharid_settings load(db::connection& c, int company, db::row_set read);

    // Writes the columns the settings screen owns (never `control_factor`, `taf3`,
    // `dish_serial_inv`, `control_red`) with the update audit row, in one transaction.
    static void save(const master_context& ctx, const kharid_settings& s);
};

}  // namespace masterdata::base_data
