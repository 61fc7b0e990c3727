#include "library/table_map.h"

#include <stdexcept>

#include "platform/db/value_text.h"

namespace fields {

QVariant bind_text(const QString& v) {
    // Text columns are NOT NULL with '' as their default: an empty field is '', never null.
    const QString t = v.trimmed();
    return QVariant(t.isNull() ? QStringLiteral("") : t);
}

QString read_text(const QVariant& v) {
    return v.isNull() ? QString() : db::value_text(v).trimmed();
}

QString read_typed_text(const QVariant& v) {
    return v.isNull() ? QString() : db::value_text(v);
}

QString read_date(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

qint64 read_integer(const QVariant& v) {
    if (v.isNull()) return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok) return n;
    // Whole numbers stored as decimal text ("12.0000").
    const auto u = parse_units(v.toString(), 0, true);
    return u ? *u : 0;
}

bool read_flag(const QVariant& v) {
    return read_integer(v) != 0;
}

qint64 read_units(const QVariant& v, int decimals, const QString& column) {
    if (v.isNull()) return 0;
    QString text = v.toString().trimmed();
    // SQLite writes a binary REAL of a narrow numeric column in exponent form when it is very
    // small or large ("1.0e-05"); such a value had no more digits than a double holds.
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (ok) text = QString::number(d, 'f', decimals);
    }
    const auto u = parse_units(text, decimals, true);
    if (!u)
        throw std::runtime_error(
            QStringLiteral("column %1 holds \"%2\", which is not a number").arg(column, text).toStdString());
    return *u;
}

QString select_expression(const db::dialect& d, const QString& column, field_kind kind) {
    const QString q = d.quote(column);
    switch (kind) {
        case field_kind::money:
        case field_kind::quantity:
        case field_kind::rate:
            return QStringLiteral("CAST(%1 AS TEXT) AS %1").arg(q);
        default:
            return q;
    }
}

QString number_expression(const db::dialect& d, const QString& column, field_kind kind) {
    const QString q = d.quote(column);
    const bool decimal = kind == field_kind::money || kind == field_kind::quantity || kind == field_kind::rate;
    if (decimal && d.kind() == db::backend::sqlite) return QStringLiteral("CAST(%1 AS NUMERIC)").arg(q);
    return q;
}

}  // namespace fields
