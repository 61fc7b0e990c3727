#pragma once

// A year of purchases for the purchase reports' benchmark, over the sales benchmarks' base data
// (items in groups, persons as sellers, warehouses, centres): final purchase invoices (`no_sanad`
// 2) of a few lines each, spread evenly over 1403, their lines carrying centres, projects and
// contracts, value-added tax, now and then a foreign currency, an expiry date and an attribute;
// the tax as an applied addition of every invoice; returns of this year (`no_sanad` 8) of the
// first line of every twentieth invoice; payments (cash and cheques) settling three invoices in
// ten in part; one invoice in ten bought against an approved purchase request of its items; the
// items open for purchases with their last purchase price and, the goods, their stock levels.
// Every value follows from the index, so two runs write the same rows on either back-end.
//
//   bench::purchase_year y = bench::fill_purchase_year(c, {100000, 5, 5000});

#include <QString>

#include "trade_data.h"

namespace db {
class connection;
}

namespace bench {

struct purchase_year_options {
    int invoices = 100000;
    int lines_per_invoice = 5;
    int returns = 5000;  // at most one in every invoice's place
    int projects = 20;
    int contracts = 20;
};

struct purchase_year {
    trade_catalogue cat;
    std::vector<QString> projects;   // `projeh.projeh_code`
    std::vector<QString> contracts;  // `gharar_sanad.number`
};

// Writes the base data and the year into a fiscal year the schema sequence has built, then
// gathers the statistics (ANALYZE). On PostgreSQL `c` may not be inside a transaction.
purchase_year fill_purchase_year(db::connection& c, const purchase_year_options& o);

// The codes of a year written by an earlier run (the company's items, projects and contracts).
purchase_year read_purchase_year(db::connection& c);

}  // namespace bench
