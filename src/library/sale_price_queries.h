#pragma once

#include <QString>
#include <vector>

#include "platform/core/money.h"

namespace db {
class connection;
}

// Unit price and company discount of a document line from the company's announcements.

struct sale_line_query {
    QString agent;     // sales agent's person code, empty for none
    QString customer;  // customer's person code, empty for none
    QString item;      // item code
    core::quantity quantity;
    core::money line_amount;
    QString date;            // Solar Hijri date of the document
};

// The announced unit price for the line (the most specific announcement, then the latest and
// highest numbered), else the item's base price; 0 when the item is missing. The price is given
// exactly as stored: an announced fee keeps its decimals (1234.50 stays 1234.50).
core::quantity lookup_sale_price(db::connection& c, int company, const sale_line_query& line);

// The company discount of the whole line in rials: quantity × the announced amount per unit in
// whole rials as the line's cell shows and stores it (halves away from zero), or the line amount ×
// the announced percentage / 100 rounded with halves to the even neighbour; 0 when no
// announcement matches.
core::money lookup_discount(db::connection& c, int company, const sale_line_query& line);

// The same for the lines of one document at once: one reading of each table for all the lines,
// the result in the order of the lines. The single-line look-ups above are these with one line.
std::vector<core::quantity> lookup_sale_prices(db::connection& c, int company,
                                               const std::vector<sale_line_query>& lines);
std::vector<core::money> lookup_discounts(db::connection& c, int company, const std::vector<sale_line_query>& lines);

// The unit price of each line and its company discount on quantity × that price (the line's own
// `line_amount` is not used), as a document prices lines it has just been given: both
// announcement tables and the items' own prices in one reading.
struct priced_line {
    core::quantity fee;
    core::money discount;
};
std::vector<priced_line> lookup_priced_lines(db::connection& c, int company, const std::vector<sale_line_query>& lines);

// unit price × quantity in whole rials rounded half to even (0 if it leaves 64 bits).
core::money priced_amount(core::quantity fee, core::quantity quantity);

// amount × percent / 100 rounded half to even (exact; 0 if the product leaves 64 bits).
core::money percent_of_amount(core::money amount, core::rate percent);

// The same for the session's connection and active company (0 without a connection).
core::quantity lookup_sale_price(const sale_line_query& line);
core::money lookup_discount(const sale_line_query& line);
