#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "library/refusal.h"
#include "masterdata/base_data/trade_settings.h"
#include "masterdata/master_context.h"

namespace db {
class connection;
}

namespace masterdata::base_data {

// The company's sales settings (`sale_setup`): the columns it shares with the purchase settings
// and its own, one member per column with the column's name and its default for a new row. Every sales screen reads its
// settings from here. The taxpayer system's private key is not part of it: only the taxpayer-system submission may read
// it.
struct sale_settings : trade_settings {
    qint64 form_factor = 1;
    qint64 form_return = 1;
    qint64 form_khadamat = 1;
    qint64 form_pish = 1;
    qint64 form_request = 1;
    qint64 control_zavlin = 1;
    qint64 control_inventory = 1;
    qint64 control_no_inventory = 1;
    qint64 control_factor_final = 0;
    qint64 factor_edit = 1;
    qint64 factor_tolid = 1;
    qint64 sale_information = 0;
    qint64 fee_edit = 0;
    QString no_fee;
    qint64 sale_hasab = 0;
    qint64 pish_number = 1;
    qint64 request_number = 1;
    QString moein4;
    QString moein5;
    qint64 no_factor = 1;
    qint64 no_pish = 1;
    qint64 no_darkhast = 1;
    qint64 fee_edit_request = 0;
    qint64 fee_edit_pish = 0;
    qint64 fee_edit_sale = 0;
    qint64 takhfif_edit_request = 0;
    qint64 takhfif_edit_pish = 0;
    qint64 takhfif_edit_sale = 0;
    qint64 control_atabar = 0;
    qint64 control_porsant = 0;
    QString moein_takhfif;
    QString taf_takhfif;
    qint64 takhfif_s = 0;
    QString arzesh;
    QString web;
    QString auto_center;
    qint64 summery = 0;
    QString taf_kosor1;
    QString taf_kosor2;
    QString taf_kosor3;
    QString taf_kosor4;
    QString taf_kosor5;
    QString moein_kosor1;
    QString moein_kosor2;
    QString moein_kosor3;
    QString moein_kosor4;
    QString moein_kosor5;
    qint64 alzam_factor_sale = 0;
    qint64 alzam_factor_request = 0;
    qint64 control_repeat_part = 0;
    qint64 alzam_center = 0;
    qint64 alzam_projeh = 0;
    qint64 alzam_gharar = 0;
    qint64 alzam_date = 0;
    QString takmil7;
    QString takmil8;
    QString takmil9;
    QString takmil10;
    QString takmil20;
    QString takmil71;
    QString takmil81;
    QString takmil91;
    QString takmil22;
    QString takmil101;
    QString takmil11;
    QString takmil21;
    QString takmil31;
    QString takmil41;
    QString takmil51;
    QString takmil61;
    qint64 rounding = 1;
    QString public_key;
    QString hafez_maliat;
    // The taxpayer system's signing key as stored: sealed under the installation's key, never
    // in the clear. Only the save replaces it, from `new_private_key`.
    QString private_key;
    // A key pasted into the settings screen (empty: the stored key is cleared); none when the
    // stored key stays.
    std::optional<QString> new_private_key;
    qint64 taf_person3 = 0;
};

// The extra-field captions a new company is offered (invoice `takmil1`...`takmil22`, pro-forma
// `takmil11`...`takmil101`).
void fill_default_captions(sale_settings& s);

// The option rules of the settings screen, applied before every save: the stock issue slip
// and the voucher are issued automatically only with automatic finalising; the columns the
// screen always stores with one value get it.
void apply_sale_settings_rules(sale_settings& s);

// The checks of the settings screen's save, in their order, on the settings as its controls
// stand (an exclusive group with no ticked box reads 0): automatic stock issue or voucher
// without automatic finalising or without a nature, no negative-stock choice, no level of the
// negative-stock check. The first that fails, with the control that takes the focus.
std::optional<refusal> check_sale_settings(const sale_settings& s);

// A setting by its column name (lower case): a number or a text; an invalid QVariant for a
// column the object does not hold. The settings screen binds its controls through these.
QVariant sale_setting(const sale_settings& s, const QString& column);
void set_sale_setting(sale_settings& s, const QString& column, const QVariant& value);

class sale_settings_store {
public:
    // The company's settings; a company without a row is given one with the defaults.
    static sale_settings load(db::connection& c, int company);

    // Writes the columns the settings screen owns (never `summery`, `control_red`, `moein4`,
    // `moein5`, `taf1`), after the option rules, with the update audit row, in one transaction.
    // A tax-memory identifier that differs from `loaded_hafez_maliat` (as the screen loaded it)
    // writes a further audit row that names the change, never the identifier. A new signing key
    // is sealed under `key` (the installation's) and a change of the key writes its own audit
    // row, which never holds the key; a key that cannot be sealed is refused and nothing is
    // written.
    static void save(const master_context& ctx, sale_settings s, const QString& loaded_hafez_maliat,
                     const QByteArray& key = {});
};

}  // namespace masterdata::base_data
