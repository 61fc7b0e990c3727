#include "schema/database_updater.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>

namespace schema {

bool is_year_database_name(const QString& name, db::backend kind) {
    static const QRegularExpression sqlite_re(QStringLiteral("^account(\\d{4})\\.sqlite$"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pg_re(QStringLiteral("^account(\\d{4})$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = (kind == db::backend::sqlite ? sqlite_re : pg_re).match(name);
    if (!m.hasMatch()) return false;
    const int year = m.captured(1).toInt();
    return year > 0 && year < 10000;
}

QStringList list_year_databases(const db::connection_params& server) {
    QStringList out;
    if (server.kind == db::backend::sqlite) {
        const QDir dir(server.folder);
        for (const QString& f : dir.entryList(QStringList{QStringLiteral("*.sqlite")}, QDir::Files))
            if (is_year_database_name(f, server.kind)) out << f;
    } else {
        db::connection_params p = server;
        p.database = QStringLiteral("postgres");
        auto c = db::connection::open(p);
        QSqlQuery q = c->exec(QStringLiteral("SELECT datname FROM pg_database WHERE NOT datistemplate"));
        while (q.next())
            if (is_year_database_name(q.value(0).toString(), server.kind)) out << q.value(0).toString();
    }
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.toLower() > b.toLower(); });
    return out;
}

std::vector<database_outcome> update_databases(const db::connection_params& server, const QStringList& databases,
                                               const database_progress_fn& progress, int active_company) {
    std::vector<database_outcome> out;
    for (int i = 0; i < databases.size(); ++i) {
        database_outcome o;
        o.database = databases[i];
        if (progress) progress(o.database, i, int(databases.size()));
        try {
            db::connection_params p = server;
            p.database = o.database;
            p.create_if_missing = false;
            auto c = db::connection::open(p);
            o.done = run_sequence(*c, caller::update_all, {}, active_company);
            o.ok = true;
        } catch (const db::db_error& e) {
            o.message = QStringLiteral("بروز آوري بانک اطلاعاتي %1 انجام نشد: %2").arg(o.database, e.message());
        } catch (const std::exception& e) {
            o.message = QStringLiteral("بروز آوري بانک اطلاعاتي %1 انجام نشد: %2").arg(o.database, QString::fromUtf8(e.what()));
        }
        out.push_back(std::move(o));
    }
    return out;
}

}  // namespace schema
