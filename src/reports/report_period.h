#pragma once

#include <QString>

namespace db {
class connection;
}

namespace reports {

// The side of a report: its documents' kind in `sale_book` (1 sales invoices, 2 purchase
// invoices) and its settings table.
enum class report_side { sale = 1, kharid = 2 };

// A Solar Hijri period as the date boxes hold it ("1403/01/01"; the empty date "    /  /  ").
struct report_period {
    QString from;
    QString to;
};

// The first and last document date of the side's invoices in the company; both empty when the
// company has none.
struct document_dates {
    QString min_date;
    QString max_date;
};
document_dates first_and_last_dates(db::connection& c, int company, report_side side);
// The same for the documents of kind `no_sanad` in `sale_book` (3: the sales pro-formas).
document_dates first_and_last_dates(db::connection& c, int company, int no_sanad);

// The company's `date_report` setting of the side (1 when the settings row or table is missing):
// 1 starts the default period at the first document, anything else at the last.
int read_date_report(db::connection& c, int company, report_side side);

// The default period of a report screen: empty dates without documents; otherwise from the
// first (date_report 1) or the last document date to the last document date.
report_period default_period(const document_dates& d, int date_report);

// A period of more than some weeks (or of two years, or with no lower bound), which a book sums
// in ranges of serials at once on PostgreSQL; an empty end finds nothing.
bool long_period(const QString& from, const QString& to);

// The Solar Hijri month (1-12) and season (1-4: spring to winter) of a date text; 0 for a text
// that is no date.
int jalali_month_of(const QString& date);
int jalali_season_of(const QString& date);

}  // namespace reports
