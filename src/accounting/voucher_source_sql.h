#pragma once

// Helpers shared by the voucher builds' bulk statements: values read by column name or by
// position, and statements run over slices of many keys.

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <algorithm>
#include <vector>

#include "accounting/sale_voucher_build.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace accounting::source_sql {

constexpr int chunk_size = 900;

inline QString t(const db::row_set& r, const char* column) { return r.text(QString::fromLatin1(column)).trimmed(); }
inline core::money money_of(const db::row_set& r, const char* column) {
    return core::money::from_db(r.value(QString::fromLatin1(column))).value_or(core::money());
}
// Values of a forward-only result by position (many rows are read without a row set).
inline QString text_at(const QSqlQuery& q, int i) { return q.value(i).toString(); }
inline QString trimmed_at(const QSqlQuery& q, int i) { return q.value(i).toString().trimmed(); }
inline core::money money_at(const QSqlQuery& q, int i) { return core::money::from_db(q.value(i)).value_or(core::money()); }
inline core::rate rate_at(const QSqlQuery& q, int i) { return core::rate::from_db(q.value(i)).value_or(core::rate()); }

inline QString placeholders(int n) {
    QString s;
    s.reserve(n * 3);
    for (int i = 0; i < n; ++i) s += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return s;
}

// Runs `run(placeholder list, values)` for consecutive slices of `keys`.
template <typename T, typename F>
void in_chunks(const std::vector<T>& keys, F run) {
    for (size_t i = 0; i < keys.size(); i += chunk_size) {
        const size_t n = std::min<size_t>(chunk_size, keys.size() - i);
        db::binds values;
        values.reserve(n);
        for (size_t k = i; k < i + n; ++k) values.push_back(QVariant::fromValue(keys[k]));
        run(placeholders(int(n)), values);
    }
}

// The detail account (`hasab`) of each person code, from `file_person`.
inline QHash<QString, QString> read_person_details(db::connection& c, int company, const QSet<QString>& codes) {
    QHash<QString, QString> out;
    const std::vector<QString> keys(codes.begin(), codes.end());
    in_chunks(keys, [&](const QString& ph, db::binds values) {
        values.insert(values.begin(), company);
        db::row_set r = c.query(
            QStringLiteral("SELECT serial, hasab FROM file_person WHERE company = ? AND serial IN (%1)").arg(ph), values);
        for (r.move_first(); !r.eof(); r.move_next()) out.insert(t(r, "serial"), t(r, "hasab"));
    });
    return out;
}

// The additions and deductions applied to the documents of `kinds` whose serials are the
// placeholders `ph` (the values: the company, then the serials), with their definitions:
// `found(serial, addition)` for each.
template <typename F>
void read_additions(db::connection& c, const QString& kinds, const QString& ph, const db::binds& values, F found) {
    QSqlQuery a = c.exec(
        QStringLiteral("SELECT a.factor, a.amount, m.arzesh, m.percent_add, m.zarib24, a.tik, m.moein, m.taf, "
                       "m.moein1, m.taf1, m.moein2, m.taf2, m.moein3, m.taf3 "
                       "FROM sale_sanad_add_menus a JOIN sale_add_menus m ON m.company = a.company AND m.serial = a.serial "
                       "WHERE a.company = ? AND a.no_sanad IN (%1) AND a.factor IN (%2)")
            .arg(kinds, ph),
        values);
    while (a.next()) {
        source_addition x;
        x.amount = money_at(a, 1);
        x.arzesh = a.value(2).toInt() != 0;
        x.percent_add = rate_at(a, 3);
        x.zarib24 = rate_at(a, 4);
        x.tik = a.value(5).toInt() != 0;
        x.moein = trimmed_at(a, 6);
        x.taf = trimmed_at(a, 7);
        x.moein1 = trimmed_at(a, 8);
        x.taf1 = trimmed_at(a, 9);
        x.moein2 = trimmed_at(a, 10);
        x.taf2 = trimmed_at(a, 11);
        x.moein3 = trimmed_at(a, 12);
        x.taf3 = trimmed_at(a, 13);
        found(a.value(0).toLongLong(), std::move(x));
    }
}

}  // namespace accounting::source_sql
