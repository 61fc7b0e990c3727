#pragma once

#include <QString>
#include <QStringList>

namespace db {
class connection;
}

// Solar Hijri (Persian) calendar and the date operations every screen uses. Dates are held as
// ten-character text "YYYY/MM/DD"; the empty date is "    /  /  ".

struct jalali_date {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const jalali_date&, const jalali_date&) = default;
};

// The empty date as the date boxes show it.
inline const QString empty_jalali_date = QStringLiteral("    /  /  ");

// Converts a Gregorian date into the Solar Hijri calendar (the official calendar, with its
// leap years). Month 1..12; the day a valid day of that Gregorian month.
jalali_date gregorian_to_jalali(int year, int month, int day);
void gregorian_to_jalali(int year, int month, int day, int& jalali_year, int& jalali_month, int& jalali_day);

// True when month 12 of the Solar Hijri year has 30 days.
bool is_jalali_leap_year(int year);
// Days of a month of a Solar Hijri year: 31 (months 1-6), 30 (7-11), 29 or 30 (12).
int jalali_month_length(int year, int month);

// Days since 1970-01-01 of a Solar Hijri day (month 1..12, day 1..31), by the real calendar.
qint64 jalali_day_number(int year, int month, int day);

// "YYYY/MM/DD" with leading zeros.
QString jalali_date_text(const jalali_date& d);

// The check of a typed date: the empty text when the date is acceptable (or empty), otherwise
// the message to show. The messages are the system's own, blanks included.
QString jalali_date_error(const QString& text);

// Days from the first date to the second within one year: positive when the second is later.
// When the first is not lower than the second the two are exchanged in the caller's variables
// and the count is negative. Months 1-6 count 31 days, 7-11 count 30; years are not read.
int days_between_jalali(QString& first, QString& second);

// Where a period of more than one month is cut into the parts a long read takes at once: the
// first days of some of the months that begin inside it, evenly apart (at most `parts` − 1 of
// them), as the texts the dates are compared with; none for a period inside one month or for
// texts that are no period. The parts are the dates below the first, between two consecutive ones
// and from the last on.
QStringList month_starts_between(const QString& from, const QString& to, int parts);

// The date moved by `days` within its year, or unchanged when the result would leave the year.
// Month 12 counts 30 days in a leap year (when the year text is a year) and 29 otherwise.
QString add_days_to_jalali_date(const QString& date, int days);

// The Persian month name 1..12, the empty text for any other number.
QString month_name_variant(int month);

// Date-time text of the audit rows: the date, two blanks, hh:mm:ss and one blank (21 characters).
QString jalali_date_time_text(int gregorian_year, int gregorian_month, int gregorian_day, const QString& time_hh_mm_ss);

// The database server's clock as Solar Hijri date-time text (21 characters), date and time read
// in one query so that a stamp taken across midnight is never a day off.
QString server_now_jalali(db::connection& c);

// Tolerant number reading of a part of a date text: blanks ignored, reading stops at the first
// character that cannot continue a number, a part without digits reads as 0.
int read_date_number(const QString& part);

// The session connection's server clock (db::db_error without a connection).
QString server_now_jalali();
