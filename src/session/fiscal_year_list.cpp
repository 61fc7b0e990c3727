/*
 * Finds the fiscal-year databases beside a given connection and builds the parameters to open one
 * of them. The embedded store is searched as a folder of files and the PostgreSQL server through
 * its catalogue, and both pass their names through the same test before sorting.
 */
#include "session/fiscal_year_list.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <algorithm>

namespace session {

bool is_fiscal_year_database(const QString& name) {
    if (!name.startsWith(QStringLiteral("account"), Qt::CaseInsensitive) || name.size() < 4) return false;
    // The year: the digits the last four characters begin with.
    int year = 0;
    // Reading stops at the first character that is no digit. "Account1403" gives 1403 and
    // "Account12ab" gives 12, but "Account140" ends in "t140", stops at once and is refused with
    // year 0.
    for (const QChar ch : name.right(4)) {
        if (!ch.isDigit() || ch.digitValue() < 0) break;
        year = year * 10 + ch.digitValue();
    }
    return year > 0;
}

QStringList list_fiscal_year_databases(const db::connection_params& server) {
    QStringList names;
    if (server.kind == db::backend::sqlite) {
        QString folder = server.folder;
        if (folder.isEmpty()) folder = QFileInfo(server.sqlite_path()).absolutePath();
        const QDir dir(folder);
        for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("Account*.sqlite")}, QDir::Files)) {
            const QString base = f.completeBaseName();
            if (is_fiscal_year_database(base)) names << base;
        }
    } else {
        db::connection_params p = server;
        p.database = QStringLiteral("postgres");
        auto c = db::connection::open(p);
        QSqlQuery q = c->exec(QStringLiteral(
            "SELECT datname FROM pg_database WHERE lower(left(datname, 7)) = 'account' AND datallowconn"));
        while (q.next()) {
            const QString n = q.value(0).toString();
            if (is_fiscal_year_database(n)) names << n;
        }
    }
    // Names are compared as text, not by year: Account1403 comes before Account1402, as long as
    // the part before the year is the same.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) > 0; });
    return names;
}

db::connection_params database_params(const db::connection_params& server, const QString& name) {
    db::connection_params p = server;
    p.create_if_missing = false;
    if (server.kind == db::backend::sqlite) {
        if (p.folder.isEmpty()) p.folder = QFileInfo(server.sqlite_path()).absolutePath();
        // Puts back the extension that the listing cut off.
        p.database = name + QStringLiteral(".sqlite");
    } else {
        p.database = name;
    }
    return p;
}

}  // namespace session
