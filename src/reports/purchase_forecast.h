#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <optional>
#include <vector>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

// The company's purchase forecast: one set of lines (item, optional centre and project, planned
// quantity, fee and amount) stored as the `bojeh_stock` rows of kind 2, read and replaced whole.
class rights_guard;

namespace reports {

struct forecast_line {
    QString projeh, center, part, part_name, quantity, fee, amount;
};

// The stored lines whose item exists: final, projeh, center, part, quantity, fee, amount,
// part_name (codes trimmed).
db::row_set load_forecast(db::connection& c, int company);

// A digest of the stored forecast rows, taken when the screen reads them.
QString forecast_fingerprint(db::connection& c, int company);

// The first line to be stored (by its index in `lines`) and its column ("quantity", "fee" or
// "amount") whose figure is not a number; nothing when every figure reads (an empty one reads 0).
std::optional<std::pair<int, QString>> first_unreadable_figure(const std::vector<forecast_line>& lines);

// Replaces the stored forecast by `lines` in one transaction, skipping lines without an item code
// or name, and logs the save in `bojeh_carbar_control`. A user without the right to change
// purchase data, or a figure that is not a number (`first_unreadable_figure`), is refused before
// anything is written. Nothing changes when a statement fails,
// nor when `seen` is given and the stored forecast no longer matches it (another user saved
// meanwhile): then nothing is returned. Otherwise returns the number of lines stored.
std::optional<int> save_forecast(db::connection& c, int company, const rights_guard& rights,
                                 const std::vector<forecast_line>& lines, qint64 user_serial, const QString& user_name, const QString& seen = {});

// The amount of a line: quantity × fee in whole rials, half to even; 0 beyond 999,999,999,999.
QString forecast_amount(const QString& quantity, const QString& fee);
// The fee of a line from its amount: amount ÷ quantity to two places, half to even; 0 beyond
// 999,999,999.99; empty when the quantity is 0 (the fee is left as it is).
QString forecast_fee(const QString& amount, const QString& quantity);
// A quantity as the grid rewrites it: no grouping, at most two decimals ("1234.5").
QString forecast_quantity_text(const QString& quantity);

}  // namespace reports

namespace reports {

// Purchases against the forecast up to a date: one row per item with a selected forecast row,
// by item code: quantity, amount (bought on final, uncancelled, not by-passed purchase invoices up
// to the date), part, name, f_quantity, f_amount (forecast), mandeh_quantity, mandeh_amount
// (forecast less bought), exact decimals. Without a centre only the company-wide forecast lines
// (empty centre) count, against the purchases of every centre; with one, the forecast lines and
// purchase lines of that centre. Projects likewise.
struct forecast_control_filters {
    QString date_to;
    QString part_pattern = QStringLiteral("%");
    QString tabag, group;
    QString center, projeh;  // codes; empty: none chosen
};
db::row_set forecast_against_purchases(db::connection& c, int company, const forecast_control_filters& f);

}  // namespace reports

namespace reports {

// The monthly purchase fees against the forecast fee: one row per forecast item and distinct
// forecast fee, by item code: month1 … month12 (the average unit price of the item's final,
// uncancelled purchase lines dated in that Solar Hijri month, two places; 0 without lines),
// sum_end (the average over all its lines), part, name, fee (the forecast fee).
struct forecast_fee_filters {
    QString tabag, group;
    QString part_pattern = QStringLiteral("%");
    qint64 mix = 0;  // item mix number; 0: none
};
db::row_set forecast_fees_by_month(db::connection& c, int company, const forecast_fee_filters& f);

}  // namespace reports

namespace reports {

// Approved purchase requests against purchases (`kharid_moghayer`): one row per approved request
// dated in the period (only the requester and unit given, when given) and requested item that
// final, not cancelled, not bypassed purchase invoice lines naming the request bought in another
// quantity than approved: `serial`, `number`, `quantity_ok` (approved, summed over the request's
// lines of the item), `kharid` (the purchase lines' quantities, each line once), `mandeh`
// (approved − bought), `name`; by request and item. An item never bought is not listed.
struct request_control_filters {
    QString date1, date2;
    QString person;  // requester name
    QString vahead;  // requesting unit
};
db::row_set requests_against_purchases(db::connection& c, int company, const request_control_filters& f);

// The first and last dates of the company's approved purchase requests; empty dates without any.
std::pair<QString, QString> approved_request_period(db::connection& c, int company);

// The company's requesters (`kharid_request_person`), by name.
QStringList request_persons(db::connection& c, int company);

}  // namespace reports
