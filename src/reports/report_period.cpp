/*
 * Works out the dates a report screen starts with, and sorts date texts by month, season and
 * length of period. first_and_last_dates and read_date_report ask the database, and default_period
 * joins their results without touching it. Dates stay texts like 1403/01/01 throughout; fixed
 * width with the year first makes text order the same as date order, which MIN, MAX and
 * long_period rely on.
 */
#include "reports/report_period.h"

#include "library/jalali_calendar.h"
#include "platform/db/connection.h"

namespace reports {

document_dates first_and_last_dates(db::connection& c, int company, report_side side) {
    return first_and_last_dates(c, company, int(side));
}

document_dates first_and_last_dates(db::connection& c, int company, int no_sanad) {
    const db::dialect& d = c.sql();
    // Undated documents are left out, since their blank date would otherwise compete for the
    // minimum.
    QSqlQuery q = c.exec(QStringLiteral("SELECT MIN(%1), MAX(%1) FROM %2 WHERE %3 = ? AND %4 = ? AND %1 <> ?")
                             .arg(d.quote(QStringLiteral("date")), d.quote(QStringLiteral("sale_book")),
                                  d.quote(QStringLiteral("company")), d.quote(QStringLiteral("no_sanad"))),
                         {company, no_sanad, empty_jalali_date});
    document_dates out;
    // An aggregate without GROUP BY returns one row even when no document matches, so the null
    // test is what finds that case.
    if (q.next() && !q.value(0).isNull()) {
        out.min_date = q.value(0).toString();
        out.max_date = q.value(1).toString();
    }
    return out;
}

int read_date_report(db::connection& c, int company, report_side side) {
    const QString table = side == report_side::sale ? QStringLiteral("sale_setup") : QStringLiteral("kharid_setup");
    if (!c.table_exists(table) || !c.column_exists(table, QStringLiteral("date_report"))) return 1;
    const QVariant v = c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                    .arg(c.sql().quote(QStringLiteral("date_report")), c.sql().quote(table),
                                         c.sql().quote(QStringLiteral("company"))),
                                {company});
    return v.isValid() && !v.isNull() ? v.toInt() : 1;
}

report_period default_period(const document_dates& d, int date_report) {
    if (d.min_date.isEmpty()) return {empty_jalali_date, empty_jalali_date};
    // With documents from 1403/02/05 to 1403/09/20, setting 1 gives that whole span and setting 2
    // gives 1403/09/20 twice.
    return {date_report == 1 ? d.min_date : d.max_date, d.max_date};
}

int jalali_month_of(const QString& date) {
    if (!jalali_date_error(date).isEmpty()) return 0;
    const int m = date.mid(5, 2).toInt();
    return m >= 1 && m <= 12 ? m : 0;
}

int jalali_season_of(const QString& date) {
    const int m = jalali_month_of(date);
    // Month 7 gives 6 / 3 + 1 = 3. Month 0 is caught first, because -1 / 3 is 0 in C++ and would
    // make it season 1.
    return m == 0 ? 0 : (m - 1) / 3 + 1;
}

bool long_period(const QString& from, const QString& to) {
    constexpr int least_days = 28;
    // The empty date trims to four characters, so the length tells it from a full date of ten.
    if (to.trimmed().size() != 10) return false;
    if (from.trimmed().size() != 10) return true;
    // Across years no days are counted: 1402/12/29 to 1403/01/01 is long, and a reversed pair is
    // not.
    if (from.left(4) != to.left(4)) return from < to;
    QString first = from, second = to;
    return days_between_jalali(first, second) >= least_days;
}

}  // namespace reports
