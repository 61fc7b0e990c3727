#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "reports/report_period.h"

// Month-by-month comparisons of sales and purchases. Each fiscal year is a database of its own:
// a comparison across years reads the other years' databases over connections of its own,
// opened read-only on the session's server, and names every year it could not read.
namespace reports {

// The twelve month totals of a fiscal year (month 1 = the first month of the Solar Hijri year):
// `f_amount` the documents' final totals, `amount` their goods totals (whole rials, exact
// decimal texts, "0" for a month without documents). Final, not cancelled invoices of the side;
// with `with_returns` also this year's returns (kind 7 sales, 8 purchases), whose stored
// amounts are negative.
struct month_totals {
    std::array<QString, 12> f_amount, amount;
};
month_totals scale_month_final(db::connection& c, int company, report_side side, bool with_returns);

// The stored month names (the eighth with its shadda sign) and the names the current-year grid
// shows (the first with a trailing blank).
QString stored_month_name(int month);
QString grid_month_name(int month);

// The fiscal years to compare, each once, ascending: four-character year texts; a text that is
// no year from 1 to 9999 is dropped.
QStringList distinct_years(const QStringList& years);

struct year_comparison {
    // One row per year read and month: f_amount, amount, month, month_name, year; ordered by
    // month, then year.
    db::row_set rows;
    QStringList failed;   // the years whose database could not be read
    QString message;      // the Persian notice naming them; empty when every year was read
};

// The month totals of every year of `years` (duplicates counted once): `own_year` from `own`,
// the others from their databases on `server`, each opened read-only for the run.
year_comparison compare_years(db::connection& own, int own_year, const db::connection_params& server,
                              const QStringList& years, int company, report_side side, bool with_returns);

// The month-by-month comparison of one fiscal year per item: one row per item with month1 ..
// month12 (quantities), sum_end, month1_1 .. month12_1 (amounts), sum_end_1, part and name, each
// figure the absolute value of its signed sum (exact decimal texts); rows ordered by name.
struct month_filters {
    report_side side = report_side::sale;
    QString tabag, group;
    QString part_pattern = QStringLiteral("%");
    QString mix;
    bool with_returns = false;  // returns netted against the invoices
    bool only_returns = false;  // return lines only
    bool with_takhfif = false;  // amounts net of the line discount
    // Purchases: the lines' cost centre and project, and the centre and project groups
    // (`center_collection`, `projeh_collection` numbers).
    QString center, projeh, center_group, projeh_group;
};
db::row_set scale_month_by_item(db::connection& c, int company, const month_filters& f);

// The same months per sales centre of the documents (`center`, `center_name` in place of `part`
// and `name`, ordered by centre code) or per buyer (`month1` .. `month12` and `sum_end` the
// amounts alone, then `person` and `person_name`, ordered by buyer code). A document whose centre
// or buyer has no row is not counted.
enum class month_key { part, center, person };
db::row_set scale_month_rows(db::connection& c, int company, const month_filters& f, month_key key);

// The sales of a period grouped by an attribute of the buyer or by the sales centre: final, not
// cancelled sales invoices and returns of this year's invoices (kinds 1 and 7) dated from `from`
// to `to`; without `with_returns` only documents whose goods total is above 0 (lines whose
// quantity is above 0).
struct buyer_attribute {
    QString caption;  // the entry of the attribute list
    QString column;   // the buyer's column
};
// The nine attributes, in the order of the list.
const std::vector<buyer_attribute>& buyer_attributes();
// One row per non-empty value of the attribute named by `caption` (one of buyer_attributes();
// any other text is refused with std::invalid_argument): sum_amount, sum_amount_f, city (the
// value), ordered by the value.
db::row_set scale_by_attribute(db::connection& c, int company, const QString& from, const QString& to,
                               const QString& caption, bool with_returns);
// The items sold to the buyers whose attribute is `value`: quantity, amount, fee (amount over
// quantity, 2 places), takhfif (the absolute line discounts), part, part_name, unit; items whose
// quantities net to 0 left out; ordered by item code.
db::row_set scale_attribute_items(db::connection& c, int company, const QString& from, const QString& to,
                                  const QString& caption, const QString& value, bool with_returns);
// One row per sales centre with a centre row: sum_amount, sum_amount_f, center, center_name,
// ordered by centre code.
db::row_set scale_by_center(db::connection& c, int company, const QString& from, const QString& to,
                            bool with_returns);

// The notice naming the fiscal years whose database could not be read, the run done without them.
QString years_not_read_text(const QStringList& failed);

// Opens the database of `year` on `server` for reading only; throws db::db_error when it cannot
// be opened (a missing year is never created).
std::unique_ptr<db::connection> open_year_read_only(const db::connection_params& server, int year);

}  // namespace reports
