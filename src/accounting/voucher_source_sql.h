#pragma once

// Helpers shared by the voucher builds' bulk statements: values read by column name or by
// position, and statements run over slices of many keys.

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <algorithm>
#include <vector>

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

}  // namespace accounting::source_sql
