/*
 * Runs a list of prepared queries for one code and reports the first found row that counts as a
 * use. The helpers in `usage` supply the parts of a lookup: `simple` builds the SQL with its
 * matching bind letters, and the message builders make the verdict that turns a row into text.
 * find_first_use binds the values and asks the verdicts in list order, so that order decides which
 * use is reported when a code has several. Nothing is kept between calls.
 */
#include "masterdata/usage_check.h"

#include <QSet>

#include "masterdata/catalogue_probes.h"
#include "platform/db/connection.h"

namespace masterdata {

std::optional<usage_hit> find_first_use(db::connection& c, const std::vector<usage_lookup>& lookups,
                                        const QString& code, int company) {
    QStringList tables;
    for (const usage_lookup& l : lookups) tables << l.tables;
    // One probe covers the tables of the whole list. The names are compared in lower case below,
    // so the set has to hold them that way.
    const QSet<QString> relations = present_tables(c, tables);
    const QString key = code.trimmed();
    // `present` and `reads` grow together: index i means the same lookup in both, even after some
    // were skipped. The pointers refer into `lookups`, which must stay unchanged during the call.
    std::vector<const usage_lookup*> present;
    std::vector<std::pair<QString, db::binds>> reads;
    for (const usage_lookup& l : lookups) {
        bool all_there = true;
        for (const QString& t : l.tables) all_there = all_there && relations.contains(t.toLower());
        if (!all_there) continue;
        db::binds values;
        // One value per letter, in placeholder order: "ckk" gives company, key, key. A letter
        // other than 'k' or 'f' binds the company.
        for (const QChar b : l.binds) {
            if (b == QLatin1Char('k'))
                values.push_back(key);
            else if (b == QLatin1Char('f'))
                values.push_back(1);  // a flag compared with 1, whatever its column type
            else
                values.push_back(company);
        }
        present.push_back(&l);
        reads.emplace_back(l.sql, std::move(values));
    }
    // The first row of a lookup in order that is a use. On PostgreSQL every lookup is read in one
    // round trip (each reads one row at most); on SQLite, where a read costs no round trip, one
    // after another until the first use.
    const auto verdict_of = [](const usage_lookup& l, db::row_set& rows) -> std::optional<usage_hit> {
        if (rows.empty()) return std::nullopt;
        rows.move_first();
        // A lookup without a verdict function takes its row as a use with an empty message. The
        // inner QString() matters: an empty optional would mean "no use".
        std::optional<QString> verdict = l.verdict ? l.verdict(rows) : std::optional<QString>(QString());
        if (verdict) return usage_hit{l.tables.value(0), *verdict};
        return std::nullopt;
    };
    if (c.kind() == db::backend::postgres) {
        std::vector<db::row_set> all = c.query_all(reads);
        for (std::size_t i = 0; i < present.size(); ++i)
            if (auto hit = verdict_of(*present[i], all[i])) return hit;
        return std::nullopt;
    }
    for (std::size_t i = 0; i < present.size(); ++i) {
        db::row_set rows = c.query(reads[i].first, reads[i].second);
        if (auto hit = verdict_of(*present[i], rows)) return hit;
    }
    return std::nullopt;
}

namespace usage {

QString value_text(const db::row_set& row, const QString& column) {
    const QVariant v = row.value(column);
    // A text column (a document or contract number, a label) is named as it is stored, even when
    // it reads as a number.
    if (row.kind(column) == db::column_kind::text) return v.toString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    const QString s = v.toString().trimmed();
    // A whole number loses its decimal part, 12.0 giving "12". Values held as strings are passed
    // over, so "0012" keeps its zeros.
    if (ok && v.metaType().id() != QMetaType::QString && d == qint64(d)) return QString::number(qint64(d));
    // "12.500" becomes "12.5". Without the test for a point, "100" would be cut to "1".
    if (ok && s.contains(QLatin1Char('.'))) {
        // numeric text such as "12.000000" read from a decimal column
        QString t = s;
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
        return t;
    }
    return s;
}

// `columns` must include whatever column the verdict reads, and `code_columns` needs at least one
// name, since an empty list would leave invalid SQL.
usage_lookup simple(db::connection& c, const QString& table, const QStringList& columns,
                    const QStringList& code_columns,
                    std::function<std::optional<QString>(const db::row_set&)> verdict) {
    const auto& d = c.sql();
    QStringList ors;
    QString binds = QStringLiteral("c");
    for (const QString& col : code_columns) {
        ors << QStringLiteral("%1 = ?").arg(d.quote(col));
        binds += QLatin1Char('k');
    }
    // The parentheses keep the ORs within the company; without them a second code column would
    // match rows of other companies.
    const QString sql = d.limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND (%4)")
                                    .arg(d.quote_list(columns), d.quote(table), d.quote(QStringLiteral("company")),
                                         ors.join(QStringLiteral(" OR "))),
                                1);
    return usage_lookup{{table}, sql, binds, std::move(verdict)};
}

std::function<std::optional<QString>(const db::row_set&)> text(const QString& message) {
    // The message is captured by value because the function outlives this call inside its lookup.
    return [message](const db::row_set&) { return std::optional<QString>(message); };
}

std::function<std::optional<QString>(const db::row_set&)> labelled(const QString& message, const QString& label,
                                                                   const QString& column) {
    return [message, label, column](const db::row_set& r) {
        return std::optional<QString>(message + QStringLiteral("\r\r") + label + value_text(r, column));
    };
}

// Trimming makes a difference for text columns only, which value_text returns with their padding.
std::function<std::optional<QString>(const db::row_set&)> labelled_trimmed(const QString& message, const QString& label,
                                                                           const QString& column) {
    return [message, label, column](const db::row_set& r) {
        return std::optional<QString>(message + QStringLiteral("\r\r") + label + value_text(r, column).trimmed());
    };
}

// No separator is added, so the message must end with its own.
std::function<std::optional<QString>(const db::row_set&)> appended(const QString& message, const QString& column) {
    return [message, column](const db::row_set& r) { return std::optional<QString>(message + value_text(r, column)); };
}

}  // namespace usage

}  // namespace masterdata
