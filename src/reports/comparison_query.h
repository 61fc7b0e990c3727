#pragma once

#include <QString>
#include <QStringList>
#include <array>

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
};
db::row_set scale_month_by_item(db::connection& c, int company, const month_filters& f);

// Opens the database of `year` on `server` for reading only; throws db::db_error when it cannot
// be opened (a missing year is never created).
std::unique_ptr<db::connection> open_year_read_only(const db::connection_params& server, int year);

}  // namespace reports
