/*
 * Updates the named databases one after another and turns a failure into a result entry instead of
 * an exception, so the caller reads success and failure from one list. An empty name list gives an
 * empty result.
 */
#include "schema/admin/fiscal_year_databases.h"

namespace schema::admin {

std::vector<database_update> update_all_databases(const db::connection_params& server, const QStringList& names,
                                                  const update_progress& progress, int active_company,
                                                  const std::function<void(db::connection&)>& after_run) {
    std::vector<database_update> out;
    for (int i = 0; i < names.size(); ++i) {
        database_update r;
        r.name = names[i];
        if (progress.database) progress.database(r.name, i, int(names.size()));
        try {
            auto c = db::connection::open(session::database_params(server, r.name));
            r.report = schema::run_sequence(*c, schema::caller::update_all, progress.step, active_company);
            // A throw from here also counts as this database's failure, although its sequence has
            // run and r.report is already filled.
            if (after_run) after_run(*c);
            r.ok = true;
        } catch (const db::db_error& e) {
            r.message = e.message();
            r.error = std::current_exception();
        } catch (const std::exception& e) {
            r.message = QString::fromLocal8Bit(e.what());
            r.error = std::current_exception();
        }
        // Taken before r is moved away. With three names and a failure on the second, out ends
        // with two entries, the last with ok false.
        const bool failed = !r.ok;
        out.push_back(std::move(r));
        // The run stops at the database that failed: the later ones are not touched.
        if (failed) break;
    }
    return out;
}

}  // namespace schema::admin
