#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "platform/db/row_set.h"
#include "reports/report_period.h"

namespace db {
class connection;
}

// Due-date averaging of invoices: for every final invoice of a period, the days from the invoice
// to each treasury line that settles it (cash by its collection date, cheques by their due
// date), weighted by the part of the line that settles the invoice and divided by the invoice's
// net amount (its total less the five legal deductions). The sales side weighs receipts up and
// payments down, the purchase side the other way round. Days are counted by `ras_days` below;
// the purchase side counts each line of this year one day less.
namespace reports {

// Days from an invoice date to a settlement date, both "YYYY/MM/DD": within a year by the
// calendar; across a year end as the days to the 29th of the invoice year's last month, plus the
// days from the first of the settlement year, plus 365 for each whole year between; negative when
// the settlement comes first, 0 when either date is not a date.
int ras_days(const QString& invoice_date, const QString& settle_date);
// A line of the next fiscal year's database settling an invoice of `fiscal_year`: the days to
// that year's 29th of the last month plus the days from the first of the next year, less one.
int ras_next_year_days(int fiscal_year, const QString& invoice_date, const QString& settle_date);
// The days a settling line counts for its side: `ras_days`, one less on the purchase side; a line
// read from the next fiscal year's database (`next_year_of` the fiscal year of the invoices, 0 for
// a line of their own year) `ras_next_year_days` on either side.
int ras_line_days(report_side side, int next_year_of, const QString& invoice_date, const QString& settle_date);

// How a linked treasury line counts: on which side of the average, whether it pays the invoice
// in the settled test, and in which column of the details it stands. nullopt: not counted.
struct ras_line_kind {
    bool receipt = true;   // receipt side (else payment side)
    bool paid = false;     // settles the invoice for the settled test
    bool received = true;  // the details' received column (else paid)
};
// `no_sanad` 1 cash receipt, 2 cash payment, 3 cheque receipt, 4 cheque payment; `situation` the
// cheque's state; `vagozar` 1 for a received cheque passed on by endorsement. `next_year_details`
// admits the two further kinds the details list of the next year shows.
std::optional<ras_line_kind> ras_kind(int no_sanad, int situation, int vagozar, bool next_year_details = false);

struct ras_filters {
    report_side side = report_side::sale;
    QString date_from, date_to;
    QString person;  // buyer's (seller's) code, empty: all
    QString agent;   // agent's code, empty: all
    bool only_ok = false;  // sales: only the invoices whose paid lines equal their net amount
};

// The invoices of a calculation, worked out, made into the report's rows as they are asked for:
// made all at once, the rows of a long period took most of the report's time and memory.
class ras_listing {
public:
    ras_listing();
    ~ras_listing();
    ras_listing(const ras_listing&) = delete;
    ras_listing& operator=(const ras_listing&) = delete;

    int count() const;
    // `count` rows from the `from`th (count < 0: every one from there), as ras_result's rows.
    db::row_set rows(int from, int count) const;

    struct held;
    std::unique_ptr<held> d;
};

struct ras_result {
    // One row per invoice, by serial: serial, factor, date, person_name, date_pool, person,
    // diff_day, zarib, no_person, char_name, person_sale_name, sum_amount_f, ras, sum_menus
    // (the purchase side without diff_day and zarib), and the invoice's kind no_sanad. Figures as
    // exact decimal texts. A calculation asked for a first page holds only that page's rows.
    db::row_set rows;
    QString sum_ras = QStringLiteral("0"), sum_menus = QStringLiteral("0"), sum_factor = QStringLiteral("0");
    QString sum_zarib = QStringLiteral("0");  // Σras / Σ agreed days (sales)
    // Every row of the calculation, rows among them.
    std::shared_ptr<const ras_listing> listing;
};

// `next`: the next fiscal year's database, whose links of year -1 to this year's invoices also
// count (none: only this year's links). `page_rows` >= 0: the result's rows are the first
// `page_rows` only (the sums are of every row all the same).
inline constexpr int ras_page_rows = 500;
ras_result run_ras_factor(db::connection& c, int company, const ras_filters& f, int fiscal_year,
                          db::connection* next = nullptr, int page_rows = -1);

// The treasury lines behind one invoice (its printed number on the sales side, its serial on
// the purchase side), ordered by the line's date: year_sanad, sum_pay, sum_res, babat,
// situation_name, bank_name, resead_date, vosol_date, date, no, serial, no_sanad, person_name.
db::row_set run_ras_details(db::connection& c, int company, report_side side, const QString& invoice,
                            int fiscal_year, db::connection* next = nullptr);

// The name of a cheque situation 0-8 as the details show it.
QString situation_name(int situation);

}  // namespace reports
