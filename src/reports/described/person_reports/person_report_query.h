#pragma once

#include <QString>

#include "platform/db/row_set.h"
#include "reports/query/grouped_read.h"
#include "reports/report_period.h"

namespace db {
class connection;
}

// The person reports of the sales and purchase side: each person's final documents of a period
// drilled down to the document, its lines and its additions; and each person's lines analysed
// per item with the average price.
namespace reports {

// The operations detail: the side's invoices (sales 1, purchase 2) or, with `returns`, their
// returns of the current year (7, 8) of a period, final, not cancelled (or, with `cancelled`,
// cancelled only). Invoices are the documents of a positive total, returns of a negative one.
struct person_detail_filters {
    report_side side = report_side::sale;
    QString from, to;
    bool cancelled = false;   // " فقط باطل شده"
    bool returns = false;     // " فقط مرجوعي"
    bool only_agent = false;  // "فقط نمايندگي": buyers on the sales-agency list (sales only)
};

// One row per person: person, person_name, no_person, char_name, sum_amount_f (the exact total of
// the final amounts of the person's documents), ordered by name and code.
db::row_set person_detail_persons(db::connection& c, int company, const person_detail_filters& f);
// The person's documents by date and serial: serial, no_sanad, factor, date, sum_amount,
// sum_amount_sayer (the final amount less the invoice total: the other factors), sum_amount_f,
// attach.
db::row_set person_detail_documents(db::connection& c, int company, const person_detail_filters& f,
                                    const QString& person);
// The lines of one document (a quantity above 0, below 0 with `returns`), by line number, the
// figures as positive numbers: radif, center, part, fee, quantity, amount, sum_takhfif, sum_mandeh,
// part_name, center_name.
db::row_set person_detail_lines(db::connection& c, int company, const person_detail_filters& f, qint64 serial);
// The additions and deductions applied to one sales document (of the invoice kind, of the
// return kind with `returns`): amount, serial, name.
db::row_set person_detail_additions(db::connection& c, int company, const person_detail_filters& f, qint64 serial);

// The analytic person report: final, uncancelled invoice and return lines of a period.
struct person_analysis_filters {
    report_side side = report_side::sale;
    QString from, to;
    QString stock;                           // warehouse code; empty: every warehouse
    QString tabag, group;                    // item class and group texts; empty: all
    QString part_pattern = QStringLiteral("%");  // item-code LIKE pattern; "%" or empty: all
    bool only_agent = false;                 // sales only
    bool with_returns = false;               // " با مرجوعي": returns netted against the invoices
    bool only_returns = false;               // "فقط مرجوعي"
};

// One row per person with matching lines: person, person_name, no_person, char_name, quantity,
// amount (exact sums of the lines, signed), ordered by name and code.
db::row_set person_analysis_persons(db::connection& c, int company, const person_analysis_filters& f);
// The person's lines per item with a net quantity other than 0, by item code: quantity, amount,
// fee (the average: net amount over net quantity, two places, half away from zero; signed),
// takhfif, sum_mandeh (absolute sums), part, part_name, unit.
db::row_set person_analysis_items(db::connection& c, int company, const person_analysis_filters& f,
                                  const QString& person);

// The itemised person report: the items of the period's documents, the persons behind the current
// item and their lines of it.
struct person_item_filters {
    report_side side = report_side::sale;
    QString from, to;
    QString tabag, group;     // item class and group texts; empty: all
    bool returns = false;     // "فقط مرجوعي": return lines (quantity below 0) instead of sold ones
    bool only_agent = false;  // sales only
};

// The distinct items of the lines of uncancelled documents of the period (sales: invoices,
// final or not; purchases: invoices and returns, by the sign the returns box asks for), by code:
// number, name, unit.
db::row_set person_item_items(db::connection& c, int company, const person_item_filters& f);
// The grouped read person_item_items runs.
query::grouped_read person_item_items_read(const db::dialect& d, int company, const person_item_filters& f);
// The persons with final, uncancelled lines of the item: person, person_name, no_person,
// char_name, quantity, amount (exact signed sums), fee (amount over quantity, two places), by
// name and code.
db::row_set person_item_persons(db::connection& c, int company, const person_item_filters& f, const QString& part);
// The grouped read person_item_persons runs.
query::grouped_read person_item_persons_read(const db::dialect& d, int company, const person_item_filters& f,
                                             const QString& part);
// The person's lines of the item by date and serial: amount, fee, quantity, date, factor, serial,
// no_sanad.
db::row_set person_item_lines(db::connection& c, int company, const person_item_filters& f, const QString& part,
                              const QString& person);

}  // namespace reports
