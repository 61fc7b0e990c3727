#pragma once

// The row sets of the customer request screens beside their store: navigation within the user's
// scope, the search tab's lines and requests (typed filters, bound values, never SQL text), and
// the units the printed request shows.
//
//   sales::request_search_filters f;
//   f.date_from = QStringLiteral("1403/01/01");
//   db::row_set lines = sales::search_request_lines(conn, company, f);   // throws refusal on bad input

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

#include "documents/document_restrictions.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace sales {

// The nearest request serial of the company within the scope after (`direction` 1) or before
// (-1) `serial`; with `serial` 0 the first (1) or the last (-1). Nothing when there is none.
std::optional<qint64> request_serial_near(db::connection& c, int company, const documents::document_restrictions& scope,
                                          qint64 serial, int direction);

// The filters of the request search tab, as typed; empty adds no condition. Numbers are read
// strictly (thousands separators dropped); text that is no number is refused naming its box. A
// date box holding the empty date adds nothing.
struct request_search_filters {
    QString serial_from, serial_to;      // `mserial1`, `mserial2`
    QString date_from, date_to;          // `mdate1`, `mdate2`
    QString person, person_sale;         // codes of the picked rows
    QString stock, center;               // codes of the picked rows
    QString part;                        // the picked item's code
    QString quantity_from, quantity_to;  // `mquantity1`, `mquantity2`
    QString factor_from, factor_to;      // `mfactor3`, `mfactor4`
    QString lot_from, lot_to;            // `mlot1`, `mlot2`: the lines' build serial read as a number
    QString attach, tasvihe1, tasvihe2, tasvihe3;  // contained in the column
    bool final = false, unfinal = false;
    bool batel = false, unbatel = false;
    bool factor_issued = false, factor_not_issued = false;
    bool control_red = false, uncontrol_red = false;
    bool control_green = false, uncontrol_green = false;
    bool ok_auto = false, not_ok_auto = false, not_pasokh_auto = false;
    QString carbar_auto;  // referred to this user
    bool without_money = false;
    documents::document_restrictions scope;  // the user's marketer and seller control
};

// One row per line of every request that matches, ordered by serial and line: `serial`, `date`,
// `person`, `person_name`, `part`, `part_name`, `quantity`, `fee`, `amount`, `takhfif`,
// `takhfif_s`, `expire_date`, `tolid_date`, `lot_number`.
db::row_set search_request_lines(db::connection& c, int company, const request_search_filters& f);

// One row per request that matches, in serial order: `serial`, `batel`, `final`.
db::row_set search_requests(db::connection& c, int company, const request_search_filters& f);

// The names of the company's active members of the office automation (`dabir_adari` rows with
// `active` 0), in name order: the list of the referral-user filter.
QStringList request_automation_users(db::connection& c, int company);

// The unit (`stock_part.unit`) of each of the items, by item code; items not found are left out.
QHash<QString, QString> request_item_units(db::connection& c, int company, const QStringList& parts);

}  // namespace sales
