#pragma once

#include <QString>

namespace db {
class connection;
}

// Unit price and company discount of a document line from the company's announcements.

struct sale_line_query {
    QString agent;     // sales agent's person code, empty for none
    QString customer;  // customer's person code, empty for none
    QString item;      // item code
    double quantity = 0;
    double line_amount = 0;  // rials
    QString date;            // Solar Hijri date of the document
};

// The announced unit price for the line (the most specific announcement, then the latest and
// highest numbered), else the item's base price; 0 when the item is missing.
double lookup_sale_price(db::connection& c, int company, const sale_line_query& line);

// The company discount of the whole line in rials: quantity × the announced amount per unit, or
// the line amount × the announced percentage / 100 rounded to a whole number, halves to the even
// neighbour; 0 when no announcement matches.
double lookup_discount(db::connection& c, int company, const sale_line_query& line);

// Exact half-to-even rounding of amount × percent / 100, both given with up to two decimals.
qint64 percent_of_amount(double amount, double percent);

// The same for the session's connection and active company (0 without a connection).
double lookup_sale_price(const sale_line_query& line);
double lookup_discount(const sale_line_query& line);
