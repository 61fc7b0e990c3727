#pragma once

// The year of sales the report benchmarks read: final invoices of 5 lines (100,000 of them, or
// year_invoices()) spread evenly over 1403, over 10,000 items in 50 groups and 10,000 persons,
// each invoice with its accounting-final warehouse issue valued at four fifths of the sale and its
// value-added tax as an applied addition, and cash and cheque receipts settling three invoices in
// ten (30,000 treasury documents to 100,000 invoices). One item in five carries points, one
// invoice in fifty is in US dollars (half of those received in part in dollars) and one in fifty
// is returned in part (a third of the returns paid back in cash). Every value follows from the
// index, so two runs write the same rows on either back-end.
//
// scripts/bench writes the year once for all the programs that read it (make_sales_year) and
// names it to them as a database kept by an earlier run (reused_database); a program run alone
// writes its own.
//
//   const bench::trade_catalogue cat = bench::fill_sales_year(c, bench::year_invoices());

#include <QString>

#include <functional>
#include <string>

#include "report_timing.h"
#include "trade_data.h"

namespace db {
class connection;
}

namespace bench {

constexpr int sales_year_lines = 5;  // lines of every invoice

// The options of the year's base data (fill_trade_data).
trade_options sales_year_options();
// The catalogue the year's base data holds, made again without reading it: what a program that
// reads a year written by another finds in it.
trade_catalogue sales_year_catalogue();

// Writes the base data and `invoices` invoices with all they carry into a fiscal year the schema
// sequence has built, then gathers the statistics. On PostgreSQL `c` may not be inside a
// transaction.
trade_catalogue fill_sales_year(db::connection& c, qint64 invoices);

// The invoices of the year (`sales_year_invoices()` of a small run included): year_invoices(), or
// 300 in the test command's run.
qint64 sales_year_invoices();

// One back-end's run of a report benchmark over the year: the year written, or found on a database
// kept by an earlier run, then the reads `reads(c, cat)` makes timed as `timing` says; answers the
// slowest (run_on_database).
double time_sales_year(db::backend kind, const QString& folder, const std::string& prefix,
                       const report_timing& timing,
                       const std::function<report_reads(db::connection&, const trade_catalogue&)>& reads);

}  // namespace bench
