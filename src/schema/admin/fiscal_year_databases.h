#pragma once

#include <QString>
#include <QStringList>
#include <exception>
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
    std::exception_ptr error;  // the failure itself, for the error report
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
// databases after it are not updated. Every database runs the sequence with the active company,
// as a login into it would. `after_run`, when given, is called with each database's connection
// once its sequence has run (the preparation of the users' roles on a server that has them).
std::vector<database_update> update_all_databases(const db::connection_params& server, const QStringList& names,
                                                  const update_progress& progress = {}, int active_company = 0,
                                                  const std::function<void(db::connection&)>& after_run = {});

}  // namespace schema::admin
