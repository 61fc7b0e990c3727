#include "schema/admin/fiscal_year_databases.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <algorithm>

#include "schema/admin/backup_naming_rules.h"

namespace schema::admin {

bool is_fiscal_year_database(const QString& name) {
    if (!name.startsWith(QStringLiteral("account"), Qt::CaseInsensitive) || name.size() < 4) return false;
    const QString last4 = name.right(4);
    if (last4.isEmpty() || !last4[0].isDigit()) return false;
    const long long n = leading_number(last4);
    return n > 0 && n < 10000;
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
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) > 0; });
    return names;
}

db::connection_params database_params(const db::connection_params& server, const QString& name) {
    db::connection_params p = server;
    p.create_if_missing = false;
    if (server.kind == db::backend::sqlite) {
        if (p.folder.isEmpty()) p.folder = QFileInfo(server.sqlite_path()).absolutePath();
        p.database = name + QStringLiteral(".sqlite");
    } else {
        p.database = name;
    }
    return p;
}

std::vector<database_update> update_all_databases(const db::connection_params& server, const QStringList& names,
                                                  const update_progress& progress, const QString& own_database,
                                                  int active_company) {
    std::vector<database_update> out;
    for (int i = 0; i < names.size(); ++i) {
        database_update r;
        r.name = names[i];
        if (progress.database) progress.database(r.name, i, int(names.size()));
        try {
            auto c = db::connection::open(database_params(server, r.name));
            const bool own = r.name.compare(own_database, Qt::CaseInsensitive) == 0;
            r.report = schema::run_sequence(*c, schema::caller::update_all, progress.step, own ? active_company : 0);
            r.ok = true;
        } catch (const db::db_error& e) {
            r.message = e.message();
        } catch (const std::exception& e) {
            r.message = QString::fromLocal8Bit(e.what());
        }
        out.push_back(std::move(r));
    }
    return out;
}

QString failure_text(const std::vector<database_update>& results) {
    QStringList lines;
    for (const database_update& r : results)
        if (!r.ok)
            lines << QStringLiteral(" بروز آوري بانک اطلاعاتي %1 انجام نشد : %2").arg(r.name, r.message.trimmed());
    return lines.join(QLatin1Char('\r'));
}

}  // namespace schema::admin
