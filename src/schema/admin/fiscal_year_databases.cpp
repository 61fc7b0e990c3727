#include "schema/admin/fiscal_year_databases.h"

namespace schema::admin {

std::vector<database_update> update_all_databases(const db::connection_params& server, const QStringList& names,
                                                  const update_progress& progress, const QString& own_database,
                                                  int active_company) {
    std::vector<database_update> out;
    for (int i = 0; i < names.size(); ++i) {
        database_update r;
        r.name = names[i];
        if (progress.database) progress.database(r.name, i, int(names.size()));
        try {
            auto c = db::connection::open(session::database_params(server, r.name));
            const bool own = r.name.compare(own_database, Qt::CaseInsensitive) == 0;
            r.report = schema::run_sequence(*c, schema::caller::update_all, progress.step, own ? active_company : 0);
            r.ok = true;
        } catch (const db::db_error& e) {
            r.message = e.message();
        } catch (const std::exception& e) {
            r.message = QString::fromLocal8Bit(e.what());
        }
        const bool failed = !r.ok;
        out.push_back(std::move(r));
        // The run stops at the database that failed: the later ones are not touched.
        if (failed) break;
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
