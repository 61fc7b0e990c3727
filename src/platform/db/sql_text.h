#pragma once

#include <QAnyStringView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace db {

class connection;
class dialect;

// Quotes the many names of one statement as db::quoted does: `const db::quoter q(c);` and then
// `q("serial")`. Given a table alias, `db::quoter s(c, "s")` names `s."serial"`.
class quoter {
public:
    explicit quoter(const connection& c, QAnyStringView alias = {});
    explicit quoter(const dialect& d, QAnyStringView alias = {});
    QString operator()(QAnyStringView identifier) const;

private:
    const dialect& d_;
    QString prefix_;  // "alias." or empty
};

// A statement that names its tables and columns in place: every `{name}` (one plain name in
// braces) becomes that name quoted, so `named(c, u"SELECT {serial} FROM {sale_sanad} s WHERE
// s.{company} = ?")` needs no positional pasting. Other braces are left as they are. Values are
// never written into the text: they are bound.
QString named(const dialect& d, QStringView sql);
QString named(const connection& c, QStringView sql);

// Where a remark that starts at `at` of `sql` ends (just after it): a "--" remark at the end of its
// line, a "/*" remark at its close; `at` itself when no remark starts there. `nested`: block
// remarks nest, as the server reads them (the embedded database ends one at the first close).
int after_remark(QStringView sql, int at, bool nested);

// An SQL expression, the same on both back-ends, that joins the trimmed texts of `exprs` that are
// not empty with `separator` (a constant of the program, never typed text): an empty or NULL part
// leaves no separator behind, so a cash box without a branch shows "1,صندوق" and not "1,,صندوق".
inline QString join_present(const QStringList& exprs, const QString& separator) {
    QString sep = separator;
    sep.replace(QLatin1Char('\''), QStringLiteral("''"));
    QStringList parts;
    for (const QString& e : exprs) {
        const QString t = QStringLiteral("TRIM(COALESCE(%1, ''))").arg(e);
        parts << QStringLiteral("CASE WHEN %1 = '' THEN '' ELSE '%2' || %1 END").arg(t, sep);
    }
    if (parts.isEmpty()) return QStringLiteral("''");
    // Every present part carries the separator in front; the first one is cut off.
    return QStringLiteral("SUBSTR(%1, %2)").arg(parts.join(QStringLiteral(" || "))).arg(separator.size() + 1);
}

// The pattern of `LIKE ? ESCAPE '\'` that finds the trimmed `text` anywhere in a column, its
// wildcard characters "%" and "_" (and the escape itself) standing for themselves: a clerk who
// looks for "50%" finds "50%" and not "500".
inline QString contains_pattern(const QString& text) {
    QString pattern = text.trimmed();
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + pattern + QLatin1Char('%');
}

// The pattern of `LIKE ? ESCAPE '\'` that finds the trimmed `text` anywhere in a column, the
// user's own "%" and "_" keeping their meaning as wildcards ("50%off" finds "50% off"); only the
// escape character stands for itself.
inline QString wildcard_contains_pattern(const QString& text) {
    QString pattern = text.trimmed();
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('%') + pattern + QLatin1Char('%');
}

}  // namespace db
