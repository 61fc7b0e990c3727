/*
 * Turns plain names into SQL identifiers through the dialect's quote(), and finds where a remark
 * ends. The overloads taking a connection only pass on its dialect.
 */
#include "platform/db/sql_text.h"

#include <QRegularExpression>

#include "platform/db/connection.h"

namespace db {

quoter::quoter(const connection& c, QAnyStringView alias) : quoter(c.sql(), alias) {}

// The alias goes in unquoted, and the dialect is held by reference, so it must outlive the quoter.
quoter::quoter(const dialect& d, QAnyStringView alias)
    : d_(d), prefix_(alias.isEmpty() ? QString() : alias.toString() + QLatin1Char('.')) {}

QString quoter::operator()(QAnyStringView identifier) const {
    return prefix_ + d_.quote(identifier.toString());
}

QString named(const dialect& d, QStringView sql) {
    static const QRegularExpression name(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
    const QString text = sql.toString();
    QString out;
    out.reserve(text.size() + 16);
    qsizetype from = 0;
    for (auto it = name.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += d.quote(m.captured(1));
        from = m.capturedEnd();
    }
    // Text after the last match: for "{a} = 1" the loop leaves `from` at 3, and " = 1" is added
    // here.
    out += QStringView(text).mid(from);
    return out;
}

QString named(const connection& c, QStringView sql) {
    return named(c.sql(), sql);
}

int after_remark(QStringView sql, int at, bool nested) {
    const int n = int(sql.size());
    if (sql.mid(at, 2) == u"--") {
        int i = at;
        while (i < n && sql.at(i) != u'\n') ++i;
        return i;
    }
    if (sql.mid(at, 2) != u"/*") return at;
    int depth = 1, i = at + 2;
    while (i < n && depth > 0) {
        if (nested && sql.mid(i, 2) == u"/*") {
            ++depth;
            i += 2;
        } else if (sql.mid(i, 2) == u"*/") {
            --depth;
            i += 2;
        } else {
            ++i;
        }
    }
    return i;
}

}  // namespace db
