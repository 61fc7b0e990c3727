#pragma once

// The row sets of the sales return screen beside its store: navigation over the returns of both
// kinds and the search tab's list of return lines (typed filters, bound values, never SQL text).
//
//   sales::return_search_filters f;
//   f.date_from = QStringLiteral("1403/01/01");
//   db::row_set lines = sales::search_returns(conn, company, f);   // throws refusal on bad input

#include <QString>
#include <QtGlobal>
#include <map>
#include <optional>

#include "platform/core/money.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace sales {

// The nearest return serial of the company after (`direction` 1) or before (-1) `serial`; with
// `serial` 0 the first (1) or the last (-1). Nothing when there is none.
std::optional<qint64> return_serial_near(db::connection& c, int company, qint64 serial, int direction);

// Whether the company holds a return (of either kind) numbered `serial`.
bool return_exists(db::connection& c, int company, qint64 serial);

// The serial of the company's first return (of either kind) whose invoice number `factor` is
// `factor`; nothing when there is none.
std::optional<qint64> return_serial_by_factor(db::connection& c, int company, const QString& factor);

// The filters of the return search tab, as typed; empty adds no condition. Numbers are read
// strictly (thousands separators dropped, "." the decimal point); text that is no number is
// refused naming its box. A date box holding the empty date adds nothing.
struct return_search_filters {
    QString serial_from, serial_to;  // `mserial1`, `mserial2`
    QString factor_from, factor_to;  // compared as text
    QString date_from, date_to;
    QString person, stock, center;               // codes of the picked rows
    QString part_pattern = QStringLiteral("%");  // `mpart1`, a LIKE pattern as typed
    QString quantity_from, quantity_to;          // returned quantity (shown positive)
    QString amount_from, amount_to;              // returned amount (shown positive)
    QString dollar_from, dollar_to;              // returned currency amount (shown positive)
    QString attach, description;                 // contained in the column
    QString part;                                // the picked item's code (`part_list1`)
    QString fee_from, fee_to;                    // the line's unit price
    QString projeh, cost_center;                 // the line's project and cost centre codes
    QString dish;                                // the line's container kind, as its list names it
    QString dish_from, dish_to;                  // the line's container serial, compared as text
    bool rasmi = false, not_rasmi = false;
    bool control_green = false, uncontrol_green = false;
    bool control_red = false, uncontrol_red = false;
    bool only_final = false, only_unfinal = false;
    bool batel = false, un_batel = false;
    bool current_year = false, earlier_year = false;  // `mby_pass` kind 7, `mby_pass_old` kind 5
    bool no_voucher = false, no_receipt = false;      // `sanad_ok`, `rasead_ok`
    bool without_money = false;                       // lines of no amount
    // Referrals in the office automation: answered and approved, answered and refused, unanswered.
    bool ok_auto = false, not_ok_auto = false, not_pasokh_auto = false;
    QString carbar_auto;  // the recipient who answered a referral of the return
    QString agent;        // the sales agent's code
    // The supplementary fields: bill of lading and driver contained, the others equal; the
    // settlement date within its bounds.
    QString num_barnameh, num_distribute, name_driver, num_gomrok, date_distribute, car_driver;
    QString date_pool_from, date_pool_to;
};

// What a current-year return may still take back of each item (by trimmed code) of the sales
// invoices numbered `factor` for the buyer `person`: what their lines sold, less what the other
// current-year returns of that number and buyer took back (all but the return `except_serial`,
// 0 none); cancelled documents count for nothing. An item the invoices did not sell is absent.
std::map<QString, core::quantity> returnable_quantities(db::connection& c, int company, const QString& factor,
                                                        const QString& person, qint64 except_serial);

// One row per line of every return that matches, ordered by serial and line: `serial`, `date`,
// `factor`, `no_sanad`, `final`, `person_name`, `stock_name`, `center_name`, `radif`, `part`,
// `part_name`, `quantity`, `fee`, `amount` (quantities and amounts positive, as shown).
db::row_set search_returns(db::connection& c, int company, const return_search_filters& f);

// What the printed return reads of the company and the buyer.
struct return_print_parties {
    bool company_found = false;
    QString description1, economy, post, tel, fax, address;  // of the company
    bool buyer_found = false;
    qint64 no_person = 0;  // 2 a legal person
    QString buyer_economy, fax1, fax2, post_code, sex, name, family, laghab, buyer_address;
    QString buyer_tel;  // the buyer's first telephone ('' none)
};
return_print_parties read_return_print_parties(db::connection& c, int company, const QString& person);

}  // namespace sales
