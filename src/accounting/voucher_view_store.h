#pragma once

// What the voucher view reads: one accounting voucher found by its tracking number (`paygir`),
// its header and lines with the names and flags of their accounts, the names of a line's account
// levels, centre and project, its referrals and action log, its pictures, and whether a source
// document a line names exists. Nothing here writes but the company's accounting settings row
// when it is missing. Every value is bound.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "platform/core/money.h"

namespace db {
class connection;
}

namespace accounting {

// One voucher line with what the view shows of it (`hasab_seek_sanad`).
struct voucher_view_line {
    qint64 radif = 0;
    QString hasab_name, taf_name;                     // names of the line's account and detail account
    QString number, number1, number2, number3, number4, number5;
    QString center, projeh, explain;
    core::money debit, credit;
    QString dollar, no_dollar, dollar_change, quantity, quantity_change;
    // The account's flags: "1" when it carries quantity, currency; its detail rules.
    QString c_quantity, c_dollar, c_group_taf, c_control_save, c_control_aghdam, taf_ok;
    // The source documents.
    QString kharid, sale, check_number, gharar;
    qint64 nagad = 0, anbar = 0, dabir = 0;
    int no_nagad = 0, no_anbar = 0, no_dabir = 0;
};

struct voucher_view {
    qint64 serial = 0, paygir = 0, radif_date = 0;
    QString date, attach, final, copy, station, number_ataf, date_ataf, desc_ataf;
    int control_red = 0, control_green = 0;
    std::vector<voucher_view_line> lines;  // by `radif`
};

// The side and size of a voucher's difference: '' when debits equal credits, "بد" when the
// debits are larger, "بس" when the credits are.
struct voucher_balance {
    core::money size;
    QString side;
};
voucher_balance balance_of(core::money debit, core::money credit);

// The settings the view reads: the captions of the marks and which optional columns show.
struct voucher_view_settings {
    QString title_red, title_green;
    bool gharar = false, center = false, projeh = false, control_check = false;
};

// The treasury kind a line's `no_nagad` names ("دريافت نقدي" ... "پرداخت چک"); '' for another value.
QString treasury_kind_text(int no_nagad);

struct voucher_referral {
    QString faras, zaman_arja, mahal, pasokh, zaman_pasokh, person_pasokh;
    bool ok = false, not_ok = false;  // both false while the referral is unanswered
};
struct voucher_action {
    QString carbar, amal, datetime;
};

// Which source document a line's link button opens: the table's kinds, the screen and the
// message when no such document exists.
enum class voucher_source { sale, sale_return, purchase, purchase_return, stock_receipt, stock_issue };

class voucher_view_store {
public:
    voucher_view_store(db::connection& c, int company) : c_(c), company_(company) {}

    // The company's settings row, inserted (with the table's defaults) when it is missing.
    voucher_view_settings settings();
    // The voucher with tracking number `paygir`; nothing when the company holds none.
    std::optional<voucher_view> load(qint64 paygir);
    // The name of the ledger account (level 3) with `number3`, of the centre and of the project;
    // '' for a blank code or one without a row.
    QString ledger_name(const QString& number3);
    QString center_name(const QString& code);
    QString projeh_name(const QString& code);
    // The voucher's referrals (kind 13) by their time and its action log by its time.
    std::vector<voucher_referral> referrals(qint64 paygir);
    std::vector<voucher_action> actions(qint64 serial);
    // Whether the source document of `serial` exists among the kinds of `source`.
    bool source_exists(voucher_source source, qint64 serial);
    // The pictures of voucher `serial`: the one numbered `radif` (nullopt when there is no such
    // row, empty bytes when the row holds no image), and the highest number (0 when the voucher
    // has none).
    std::optional<QByteArray> picture(qint64 serial, int radif);
    int last_picture(qint64 serial);

private:
    db::connection& c_;
    int company_;
};

// The message a source button shows when its document does not exist.
QString missing_source_text(voucher_source source);

}  // namespace accounting
