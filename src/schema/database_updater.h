#pragma once

// Update of all databases: lists the fiscal-year databases of the server (the `AccountYYYY.sqlite`
// files of the embedded store's folder, the `accountYYYY` databases of a PostgreSQL server) and
// runs the whole schema sequence on each over a connection of its own, so that the session's
// connection stays on its database. A database that cannot be opened or upgraded gets its own
// message and the others go on.

#include "schema/schema_sequence.h"

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace schema {

// Fiscal-year database names, newest year first: a name of the form account + four digits whose
// year is between 1 and 9999 (letters after `account` do not qualify).
QStringList list_year_databases(const db::connection_params& server);

// True for `AccountYYYY.sqlite` / `accountYYYY`, whatever the case.
bool is_year_database_name(const QString& name, db::backend kind);

struct database_outcome {
    QString database;
    bool ok = false;
    QString message;  // the Persian message of a failure
    report done;
};

// Called before each database: its name, its position (from 0) and the count.
using database_progress_fn = std::function<void(const QString& database, int index, int count)>;

std::vector<database_outcome> update_databases(const db::connection_params& server, const QStringList& databases,
                                               const database_progress_fn& progress = {}, int active_company = 0);

}  // namespace schema
