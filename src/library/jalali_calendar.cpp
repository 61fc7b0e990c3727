#include "library/jalali_calendar.h"

#include <QVariant>
#include <algorithm>
#include <array>
#include <vector>

#include "library/server_clock.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/row_set.h"

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (month and day may run over; the
// arithmetic carries them into the next month or year).
qint64 days_from_civil(qint64 y, int m, int d) {
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Year starts (1 Farvardin) from the table of breaks of the Persian calendar: the years in which
// the pattern of 33-year cycles shifts, derived from the observed vernal equinox. Between the
// breaks the leap years follow the 33-year cycle; the table is valid for the years -61..3177.
constexpr std::array<int, 20> breaks = {-61,  9,    38,   199,  426,  686,  756,  818,  1111, 1181,
                                        1210, 1635, 2060, 2097, 2192, 2262, 2324, 2394, 2456, 3178};
constexpr int first_table_year = -61;
constexpr int last_table_year = 3177;

// Gregorian day in March of 1 Farvardin of the year (the Gregorian year is year + 621).
int march_day_of_year_start(int jy) {
    auto div = [](int a, int b) { return a / b; };
    auto mod = [](int a, int b) { return a - a / b * b; };
    const int gy = jy + 621;
    int leap_j = -14;
    int jp = breaks[0];
    int jump = 0;
    for (std::size_t i = 1; i < breaks.size(); ++i) {
        const int jm = breaks[i];
        jump = jm - jp;
        if (jy < jm) break;
        leap_j += div(jump, 33) * 8 + div(mod(jump, 33), 4);
        jp = jm;
    }
    const int n = jy - jp;
    leap_j += div(n, 33) * 8 + div(mod(n, 33) + 3, 4);
    if (mod(jump, 33) == 4 && jump - n == 4) ++leap_j;
    const int leap_g = div(gy, 4) - div((div(gy, 100) + 1) * 3, 4) - 150;
    return 20 + leap_j - leap_g;
}

struct year_table {
    std::vector<qint64> start;  // days since 1970 of 1 Farvardin, index year - first_table_year
    qint64 arithmetic_offset = 0;

    year_table() {
        start.resize(last_table_year - first_table_year + 2);
        for (int y = first_table_year; y <= last_table_year + 1; ++y) {
            if (y <= last_table_year)
                start[y - first_table_year] = days_from_civil(y + 621, 3, march_day_of_year_start(y));
        }
        // One year past the table, through the arithmetic rule aligned below.
        arithmetic_offset = start[1400 - first_table_year] - arithmetic_days(1400);
        start[last_table_year + 1 - first_table_year] = arithmetic_days(last_table_year + 1) + arithmetic_offset;
    }

    // Day count of 1 Farvardin under the 33-year arithmetic rule (8 leap years in 33), used
    // outside the table; aligned to the table at 1400.
    static qint64 arithmetic_days(qint64 y) {
        const qint64 a = 8 * y + 21;
        const qint64 floor_div = a >= 0 ? a / 33 : -((-a + 32) / 33);
        return 365 * (y - 1) + floor_div;
    }

    qint64 year_start(qint64 y) const {
        if (y >= first_table_year && y <= last_table_year + 1) return start[std::size_t(y - first_table_year)];
        return arithmetic_days(y) + arithmetic_offset;
    }
};

const year_table& years() {
    static const year_table t;
    return t;
}

QString two_digits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

const std::array<QString, 12>& month_names() {
    static const std::array<QString, 12> names = {
        QStringLiteral("فروردين"), QStringLiteral("ارديبهشت"), QStringLiteral("خرداد"), QStringLiteral("تير"),
        QStringLiteral("مرداد"),   QStringLiteral("شهريور"),   QStringLiteral("مهر"),   QStringLiteral("آبان"),
        QStringLiteral("آذر"),     QStringLiteral("دي"),       QStringLiteral("بهمن"),  QStringLiteral("اسفند")};
    return names;
}

// Month lengths of the in-year arithmetic: 31 for months 1-6, 30 for 7-11, 29 for 12.
int plain_month_length(int month) {
    return month <= 6 ? 31 : (month <= 11 ? 30 : 29);
}

// The year of a date text when its first four characters are a four-digit year.
bool year_of_text(const QString& date, int& year) {
    const QString y = date.left(4);
    if (y.size() != 4) return false;
    for (QChar ch : y)
        if (!ch.isDigit() || ch.unicode() > '9') return false;
    year = y.toInt();
    return true;
}

}  // namespace

int read_date_number(const QString& part) {
    qint64 value = 0;
    bool negative = false;
    bool started = false;
    for (QChar ch : part) {
        if (ch == QLatin1Char(' ')) continue;
        if (!started && (ch == QLatin1Char('-') || ch == QLatin1Char('+'))) {
            negative = ch == QLatin1Char('-');
            started = true;
            continue;
        }
        if (ch.unicode() < '0' || ch.unicode() > '9') break;
        started = true;
        value = value * 10 + (ch.unicode() - '0');
        if (value > 1000000000) break;
    }
    return int(negative ? -value : value);
}

jalali_date gregorian_to_jalali(int year, int month, int day) {
    const year_table& t = years();
    const qint64 days = days_from_civil(year, month, day);
    qint64 jy = qint64(year) - 621;
    if (days < t.year_start(jy)) --jy;
    int doy = int(days - t.year_start(jy));
    jalali_date out;
    out.year = int(jy);
    if (doy < 186) {
        out.month = 1 + doy / 31;
        out.day = 1 + doy % 31;
    } else {
        doy -= 186;
        out.month = 7 + doy / 30;
        out.day = 1 + doy % 30;
    }
    return out;
}

void gregorian_to_jalali(int year, int month, int day, int& jalali_year, int& jalali_month, int& jalali_day) {
    const jalali_date d = gregorian_to_jalali(year, month, day);
    jalali_year = d.year;
    jalali_month = d.month;
    jalali_day = d.day;
}

bool is_jalali_leap_year(int year) {
    const year_table& t = years();
    return t.year_start(qint64(year) + 1) - t.year_start(year) == 366;
}

int jalali_month_length(int year, int month) {
    if (month == 12) return is_jalali_leap_year(year) ? 30 : 29;
    return plain_month_length(month);
}

qint64 jalali_day_number(int year, int month, int day) {
    const int m = std::clamp(month, 1, 12);
    qint64 n = years().year_start(year);
    for (int k = 1; k < m; ++k) n += plain_month_length(k);
    return n + day - 1;
}

QString jalali_date_text(const jalali_date& d) {
    return QStringLiteral("%1/%2/%3").arg(d.year, 4, 10, QLatin1Char('0')).arg(two_digits(d.month), two_digits(d.day));
}

QString jalali_date_error(const QString& raw) {
    // Work on exactly ten characters, as the date mask holds them.
    const QString text = raw.leftJustified(10, QLatin1Char(' '), true);
    if (raw == empty_jalali_date || raw.trimmed().isEmpty()) return {};

    const QString year_part = text.mid(0, 4).trimmed();
    // A blank year is refused as well as a short one: a date without its year cannot be stored.
    if (year_part.size() < 4) return QStringLiteral(" خطا سال بايد چهار رقمي وارد گردد ");

    const int month = read_date_number(text.mid(5, 2));
    if (month > 12 || month <= 0) return QStringLiteral(" خطا ماه صحيح وارد نشده است ");

    const int day = read_date_number(text.mid(8, 2));
    int upper = month <= 6 ? 31 : 30;
    int year = 0;
    // The 30th of the last month exists only in a leap year.
    if (month == 12 && year_of_text(text, year) && !is_jalali_leap_year(year)) upper = 29;
    if (day <= 0 || day > upper) return QStringLiteral(" خطا روز صحيح وارد نشده است ");

    const QString day_part = text.mid(8, 2).trimmed();
    if (!day_part.isEmpty() && day_part.size() < 2) return QStringLiteral(" خطا روز بايد دو رقمي وارد گردد ");
    const QString month_part = text.mid(5, 2).trimmed();
    if (!month_part.isEmpty() && month_part.size() < 2) return QStringLiteral(" خطا ماه بايد دو رقمي وارد گردد ");
    return {};
}

QStringList month_starts_between(const QString& from, const QString& to, int parts) {
    QStringList starts;
    if (from.size() != 10 || to.size() != 10 || to < from) return starts;
    int year = from.left(4).toInt(), month = from.mid(5, 2).toInt();
    const int last_year = to.left(4).toInt(), last_month = to.mid(5, 2).toInt();
    if (month < 1 || month > 12) return starts;
    for (;;) {
        if (++month > 12) {
            month = 1;
            ++year;
        }
        if (year > last_year || (year == last_year && month > last_month)) break;
        starts << QStringLiteral("%1/%2/01").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
    }
    const qsizetype count = std::min<qsizetype>(parts, starts.size() + 1);
    QStringList out;
    for (qsizetype k = 1; k < count; ++k) out << starts[k * (starts.size() + 1) / count - 1];
    return out;
}

int days_between_jalali(QString& first, QString& second) {
    int sign = 1;
    if (!(first < second)) {
        sign = -1;
        std::swap(first, second);
    }
    const int m1 = read_date_number(first.mid(5, 2));
    const int d1 = read_date_number(first.mid(8, 2));
    const int m2 = read_date_number(second.mid(5, 2));
    const int d2 = read_date_number(second.mid(8, 2));
    int count = 0;
    if (m1 == m2) {
        count = d2 - d1;
    } else {
        count = plain_month_length(m1) - d1;
        for (int m = m1 + 1; m < m2; ++m) count += plain_month_length(m);
        count += d2;
    }
    return sign * count;
}

QString add_days_to_jalali_date(const QString& date, int days) {
    const QString year_text = date.left(4);
    const int month = read_date_number(date.mid(5, 2));
    const int day = read_date_number(date.mid(8, 2).trimmed());
    int year = 0;
    const bool leap = year_of_text(date, year) && is_jalali_leap_year(year);
    auto length = [leap](int m) { return m == 12 && leap ? 30 : plain_month_length(m); };

    // A month outside 1–12 counts the months before it as any other does: month 00 none of them.
    qint64 n = day + qint64(days);
    int total = 0;
    for (int m = 1; m <= 12; ++m) {
        if (m < month) n += length(m);
        total += length(m);
    }
    if (n < 1 || n > total) return date;
    int m = 1;
    while (n > length(m)) {
        n -= length(m);
        ++m;
    }
    return year_text + QLatin1Char('/') + two_digits(m) + QLatin1Char('/') + two_digits(int(n));
}

QString month_name_variant(int month) {
    if (month < 1 || month > 12) return {};
    return month_names()[std::size_t(month - 1)];
}

QString jalali_date_time_text(int gy, int gm, int gd, const QString& time_hh_mm_ss) {
    return jalali_date_text(gregorian_to_jalali(gy, gm, gd)) + QStringLiteral("  ") + time_hh_mm_ss + QLatin1Char(' ');
}

namespace {

const QString clock_memo = QStringLiteral("clock:jalali");

// The Solar Hijri date-time text of the server's clock text `now` ("YYYY-MM-DD HH:MM:SS").
QString clock_text(const QString& now) {
    const int y = read_date_number(now.mid(0, 4));
    const int m = read_date_number(now.mid(5, 2));
    const int d = read_date_number(now.mid(8, 2));
    return jalali_date_time_text(y, m, d, now.mid(11, 8));
}

}  // namespace

std::pair<QString, std::vector<QVariant>> server_clock_read(const db::connection& c) {
    // Date and time of one reading of the server's clock, as local wall-clock text. PostgreSQL
    // gets the pattern as a value, so that the read is prepared once and run again by every save
    // (a statement without values is parsed anew each time it is sent).
    if (c.kind() == db::backend::sqlite)
        return {QStringLiteral("SELECT strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')"), {}};
    return {QStringLiteral("SELECT to_char(clock_timestamp(), ?)"), {QStringLiteral("YYYY-MM-DD HH24:MI:SS")}};
}

void keep_server_clock(db::connection& c, const db::row_set& read) {
    if (c.transaction_depth() == 0 || read.empty()) return;
    c.remember(clock_memo, clock_text(read.text_at(0, 0)));
}

QString server_now_jalali(db::connection& c) {
    // Inside a transaction the clock is read once: every row one save writes carries the same
    // moment.
    if (const QVariant kept = c.remembered(clock_memo); kept.isValid()) return kept.toString();
    const auto [sql, values] = server_clock_read(c);
    const QString text = clock_text(c.scalar(sql, values).toString());
    c.remember(clock_memo, text);
    return text;
}

QString server_now_jalali() {
    session_state& s = current_session();
    if (!s.conn) throw db::db_error(QStringLiteral("اتصال به پایگاه داده برقرار نیست."));
    return server_now_jalali(*s.conn);
}
