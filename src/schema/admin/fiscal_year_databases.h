#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/db/connection.h"
#include "schema/schema_sequence.h"
#include "session/fiscal_year_list.h"

// The update of every fiscal-year database of one server (session/fiscal_year_list.h) to the
// current schema.
namespace schema::admin {

struct database_update {
    QString name;
    bool ok = false;
    QString message;  // the Persian message of the failure
    schema::report report;
};

// Called before each database (index from 0) and, within one, with the schema sequence's own
// progress.
struct update_progress {
    std::function<void(const QString& name, int index, int count)> database;
    schema::progress_fn step;
};

// Runs the whole schema sequence on each database in turn, over a connection of its own, so the
// session's connection stays on the session's database whatever happens. A database that cannot
// be opened or upgraded ends the run: it is the last result, reported with its message, and the
// databases after it are not updated. `own_database` (the session's) gets
// the active company's corrections; the others get those of no company.
std::vector<database_update> update_all_databases(const db::connection_params& server, const QStringList& names,
                                                  const update_progress& progress = {},
                                                  const QString& own_database = {}, int active_company = 0);

// The Persian report of the databases that failed, one line each; empty when all succeeded.
QString failure_text(const std::vector<database_update>& results);

}  // namespace schema::admin
