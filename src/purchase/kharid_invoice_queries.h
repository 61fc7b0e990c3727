#pragma once

// What the purchase invoice screen reads besides the invoice itself: the serials its navigation
// moves between, its search tab's list of found invoices and the lines of one of them, and the
// treasury documents settled against an invoice. Every value is bound; the search's conditions
// are typed clauses, never text.
//
//   auto last = purchase::kharid_serial_near(conn, company, 0, -1);
//   purchase::kharid_search_filters f;
//   f.date_from = QStringLiteral("1403/01/01");
//   db::row_set found = purchase::search_kharid_invoices(conn, company, f);  // throws refusal on bad input

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/core/money.h"
#include "platform/db/row_set.h"
#include "sales/sale_invoice_treasury.h"

namespace db {
class connection;
}

namespace purchase {

// The kinds a purchase-side screen walks: the invoice (kind 2), or the returns (kinds 6 and 8,
// one run of serials, their lines stored with negative quantities). The screens list only lines
// of that sign; a `line_sign` of 0 lists lines of either sign (a pro-forma keeps both).
struct kharid_kinds {
    QList<int> kinds = {2};
    int line_sign = 1;
};
inline const kharid_kinds kharid_return_kinds{{6, 8}, -1};

// The nearest serial of those kinds after (`direction` > 0) or before `serial`; with `serial`
// 0 the first (direction > 0) or the last. nullopt when there is none.
std::optional<qint64> kharid_serial_near(db::connection& c, int company, qint64 serial, int direction,
                                         const kharid_kinds& kinds = {});

// The latest date of the company's documents of those kinds, the date a new one is proposed;
// the empty date "    /  /  " when there is none.
QString latest_kharid_date(db::connection& c, int company, const kharid_kinds& kinds = {});

// The filters of the search tab, as typed (trimmed here). Empty means no condition; a date box
// holding the empty date is empty too.
struct kharid_search_filters {
    QString serial_from, serial_to;  // `mserial1`, `mserial2`
    QString factor_from, factor_to;  // the vendor's invoice numbers, compared as text
    QString date_from, date_to;      // `mdate1`, `mdate2`
    QString person, stock;           // codes of the rows picked in the tab's lists
    QString person_sale;             // the purchase agent's code
    QString nature;                  // `IN_OUT` as listed
    QString part;                    // the item picked in `part_list1`
    QString part_pattern = QStringLiteral("%");  // `mpart1`, a LIKE pattern as typed
    QString attach;                              // contained in the remark
    QString description;                         // contained in a line's description
    // Line ranges as typed, each compared with the value rounded to a whole number. A return's
    // lines are stored negated: their bounds apply to the returned (positive) magnitude.
    QString quantity_from, quantity_to, fee_from, fee_to, amount_from, amount_to, dollar_from, dollar_to;
    QString center, projeh;           // codes of the picked rows
    QString request;                  // a line's purchase request number
    QString dish, dish_from, dish_to;  // the attribute kind, and its serial range (text order)
    QString station_from, station_to;  // the request number of a pro-forma (text order)
    // Transport fields, each equal to the text typed.
    QString name_driver, car_driver, num_distribute, date_distribute, num_gomrok, num_barnameh;
    QString stock_issue, voucher;  // `msanad_stock1`, `mhasab1`: 0 or empty adds nothing
    bool only_final = false, only_unfinal = false;
    bool batel = false, un_batel = false;
    bool rasmi = false, not_rasmi = false;
    bool with_tax = false, without_tax = false;  // a taxpayer number stored or not
    bool control_green = false, uncontrol_green = false, control_red = false, uncontrol_red = false;
    bool no_voucher = false, no_receipt = false;
    bool without_money = false;  // lines of no amount
    // Returns only: of this year's purchases (kind 8) or of earlier years' (kind 6).
    bool current_year_returns = false, earlier_year_returns = false;
    // Referrals of the document in the office automation under `referral_kind` (0: none asked):
    // answered with approval, answered without, or not answered; referred to this user.
    int referral_kind = 0;
    bool ok_auto = false, not_ok_auto = false, not_pasokh_auto = false;
    QString referral_user;
    kharid_kinds kinds;
};

// One row per invoice that has a matching line, ordered by serial: `serial`, `date`, `factor`,
// `final`, `person_name`, `stock_name`, `sum_amount_f`, `no_sanad`, `attach`, `person_sale_name`
// (the purchase agent), `taxid`. A number or date that cannot be read is
// refused (the refusal names its box).
db::row_set search_kharid_invoices(db::connection& c, int company, const kharid_search_filters& f);

// One row per matching line of the documents of `f.kinds` (the return list), by serial and line:
// `amount`, `takhfif`, `fee`, `quantity`, `carton` as stored (a return's quantity and amount
// negative), the line's `center_name`, `center`, the header's `person_sale_name`, `person_name`,
// `person`, `stock_name`, the line's `part_name`, `part`, the header's `date`, `factor`, `serial`,
// the line's `radif` and the document's `no_sanad`. Refuses bad input as the invoice search does.
db::row_set search_kharid_return_lines(db::connection& c, int company, const kharid_search_filters& f);

// The totals shown under the return list: the magnitudes of the lines' total quantity ("5.0")
// and amount ("1,500", empty when 0), and their average price ("0" while the quantity is 0,
// empty when the amount is); "0" each for an empty list.
struct kharid_found_totals {
    QString quantity = QStringLiteral("0");
    QString fee = QStringLiteral("0");
    QString amount = QStringLiteral("0");
};
kharid_found_totals kharid_found_lines_totals(const db::row_set& lines);

// The company's approved purchase requests for the search tab's request list (none without their
// table), newest first: `serial`, `date`, `person_name` (the requester), `attach`,
// `person_name_ok` (the approver), `vahead` (the requesting unit).
db::row_set kharid_request_choices(db::connection& c, int company);

// The approved purchase requests (`tayid` 1) that ask for item `part`, one row per request line,
// by serial: `serial`, `date`, `quantity_ok` (asked), `quantity` (bought so far on purchase
// invoices that name the request), `mandeh` (what remains), `name_person`, `name_person_ok`,
// `vahead`. Without any, one placeholder row of serial 0.
db::row_set kharid_requests_for_item(db::connection& c, int company, const QString& part);

// The lines of purchase request `serial` when it is approved (`tayid` 1), by line number, as
// the invoice's copy of a request appends them: `part`, `part_name` (the item's name), the
// approved quantity `quantity_ok`. Empty when the request is not there, not approved, or the
// company database has no purchase requests.
db::row_set approved_kharid_request_lines(db::connection& c, int company, qint64 serial);

// The lines of document `serial` of those kinds with a quantity of their sign, by line number:
// `radif`, `part`, `part_name`, `quantity`, `fee`, `amount` (a return's shown positive), `takhfif`,
// `request_number`.
db::row_set found_kharid_lines(db::connection& c, int company, qint64 serial, const kharid_kinds& kinds = {});


// The cash and cheque documents settled against purchase invoice `serial` in this fiscal year,
// with the totals paid and received (the purchase side's payment list).
sales::invoice_treasury_list kharid_treasury_documents(db::connection& c, int company, qint64 serial);

// What the printed purchase invoice reads of its vendor (`file_person`, `file_person_tel`).
struct kharid_print_vendor {
    bool found = false;
    QString display_name;  // a legal person by title and family, anyone else with the form of address
    QString address, hasab, fax1, fax2, mobile;
    QStringList tels;  // in stored order
};
kharid_print_vendor read_kharid_print_vendor(db::connection& c, int company, const QString& person);

// The trial balance of one detail account over the final vouchers: the totals of its debit and
// credit; none when no final voucher line names the account.
struct account_totals {
    core::money debit, credit;
};
std::optional<account_totals> hasab_taraz_az(db::connection& c, int company, const QString& detail_account);

}  // namespace purchase
