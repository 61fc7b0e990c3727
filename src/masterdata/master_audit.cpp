#include "masterdata/master_audit.h"

#include "platform/db/connection.h"

#include <QDate>

namespace masterdata {

namespace {

// Solar Hijri calendar arithmetic after the break years of the official calendar (exact
// between 1178 and 3177 of the Persian era).
constexpr int breaks[] = {-61,  9,    38,   199,  426,  686,  756,  818,  1111, 1181, 1210,
                          1635, 2060, 2097, 2192, 2262, 2324, 2394, 2456, 3178};

struct jal_cal_result {
    int leap;
    int gy;
    int march;
};

int div_floor(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
int mod_floor(int a, int b) { return a - b * div_floor(a, b); }

jal_cal_result jal_cal(int jy) {
    const int bl = int(sizeof(breaks) / sizeof(breaks[0]));
    const int gy = jy + 621;
    int leap_j = -14;
    int jp = breaks[0];
    int jump = 0;
    for (int i = 1; i < bl; ++i) {
        const int jm = breaks[i];
        jump = jm - jp;
        if (jy < jm) break;
        leap_j = leap_j + div_floor(jump, 33) * 8 + div_floor(mod_floor(jump, 33), 4);
        jp = jm;
    }
    int n = jy - jp;
    leap_j = leap_j + div_floor(n, 33) * 8 + div_floor(mod_floor(n, 33) + 3, 4);
    if (mod_floor(jump, 33) == 4 && jump - n == 4) leap_j += 1;
    const int leap_g = div_floor(gy, 4) - div_floor((div_floor(gy, 100) + 1) * 3, 4) - 150;
    const int march = 20 + leap_j - leap_g;
    if (jump - n < 6) n = n - jump + div_floor(jump + 4, 33) * 33;
    int leap = mod_floor(mod_floor(n + 1, 33) - 1, 4);
    if (leap == -1) leap = 4;
    return {leap, gy, march};
}

}  // namespace

QString to_jalali_text(const QDate& d) {
    const qint64 jdn = d.toJulianDay();
    const int gy = d.year();
    int jy = gy - 621;
    const jal_cal_result r = jal_cal(jy);
    const qint64 jdn1f = QDate(gy, 3, r.march).toJulianDay();
    qint64 k = jdn - jdn1f;
    int jm = 0;
    int jd = 0;
    if (k >= 0) {
        if (k <= 185) {
            jm = 1 + int(k / 31);
            jd = int(k % 31) + 1;
            return QStringLiteral("%1/%2/%3").arg(jy, 4, 10, QChar('0')).arg(jm, 2, 10, QChar('0')).arg(jd, 2, 10, QChar('0'));
        }
        k -= 186;
    } else {
        jy -= 1;
        k += 179;
        if (r.leap == 1) k += 1;
    }
    jm = 7 + int(k / 30);
    jd = int(k % 30) + 1;
    return QStringLiteral("%1/%2/%3").arg(jy, 4, 10, QChar('0')).arg(jm, 2, 10, QChar('0')).arg(jd, 2, 10, QChar('0'));
}

QDateTime server_now(db::connection& c) {
    // Date and time in one read, so that a stamp taken across midnight is never a day off.
    const QVariant v = c.kind() == db::backend::postgres
                           ? c.scalar(QStringLiteral("SELECT CAST(LOCALTIMESTAMP AS TEXT)"))
                           : c.scalar(QStringLiteral("SELECT strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')"));
    QString text = v.toString().trimmed();
    text.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime t = QDateTime::fromString(text.left(23), Qt::ISODateWithMs);
    if (!t.isValid()) t = QDateTime::fromString(text.left(19), Qt::ISODate);
    if (!t.isValid()) t = QDateTime::currentDateTime();
    return t;
}

QString server_now_audit_text(db::connection& c) {
    const QDateTime t = server_now(c);
    return to_jalali_text(t.date()) + QStringLiteral("  ") + t.time().toString(QStringLiteral("hh:mm:ss")) +
           QLatin1Char(' ');
}

void write_audit_row(db::connection& c, const QString& audit_table, const master_context& ctx, const QString& action,
                     const QString& attach) {
    const auto& d = c.sql();
    c.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) VALUES (?, ?, ?, ?, ?, ?)")
               .arg(d.quote(audit_table), d.quote(QStringLiteral("datetime")), d.quote(QStringLiteral("serial")),
                    d.quote(QStringLiteral("name")), d.quote(QStringLiteral("amal")), d.quote(QStringLiteral("attach")),
                    d.quote(QStringLiteral("company"))),
           bound({server_now_audit_text(c), ctx.user_serial, ctx.user_name, action, attach.left(500), ctx.company}));
}

namespace {

QDateTime read_stamp(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    QString text = v.toString().trimmed();
    text.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid()) t = QDateTime::fromString(text.left(23), Qt::ISODateWithMs);
    if (!t.isValid()) t = QDateTime::fromString(text.left(19), Qt::ISODate);
    return t;
}

QString stamp_text(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")); }

}  // namespace

QDateTime get_table_status_time(db::connection& c, const QString& table, int company) {
    const auto& d = c.sql();
    return read_stamp(c.scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %4 = ?")
                                   .arg(d.quote(QStringLiteral("date_time")), d.quote(QStringLiteral("tables_status")),
                                        d.quote(QStringLiteral("table_name")), d.quote(QStringLiteral("company"))),
                               {table.toLower(), company}));
}

void update_tables_status(db::connection& c, const QString& table, int company) {
    const auto& d = c.sql();
    const QDateTime old = get_table_status_time(c, table, company);
    QDateTime now = server_now(c);
    if (old.isValid() && now <= old) now = old.addMSecs(1);
    const QString value = stamp_text(now);
    const QString cast = c.kind() == db::backend::postgres ? QStringLiteral("CAST(? AS TIMESTAMP)") : QStringLiteral("?");
    const int changed = c.exec_count(QStringLiteral("UPDATE %1 SET %2 = %5 WHERE %3 = ? AND %4 = ?")
                                         .arg(d.quote(QStringLiteral("tables_status")), d.quote(QStringLiteral("date_time")),
                                              d.quote(QStringLiteral("table_name")), d.quote(QStringLiteral("company")), cast),
                                     {value, table.toLower(), company});
    if (changed == 0) {
        c.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, %5)")
                   .arg(d.quote(QStringLiteral("tables_status")), d.quote(QStringLiteral("table_name")),
                        d.quote(QStringLiteral("company")), d.quote(QStringLiteral("date_time")), cast),
               {table.toLower(), company, value});
    }
}

bool lookup_is_stale(QHash<QString, QDateTime>& seen, db::connection& c, const QString& table, int company) {
    const QString key = table.toLower();
    const QDateTime stamp = get_table_status_time(c, table, company);
    const auto it = seen.constFind(key);
    const bool known = it != seen.constEnd();
    if (known && it.value() == stamp) return false;
    if (!known && !stamp.isValid()) return false;
    seen.insert(key, stamp);
    return true;
}

}  // namespace masterdata
