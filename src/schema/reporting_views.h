#pragma once

// Reporting views: 21 read-only views over the fiscal-year database (documents and master data)
// for an outside reporting tool, and on PostgreSQL a login `user_view` that may read them and
// nothing else. The views select every column of their source, so both dialects give the same
// columns. Each run drops and creates the views again, in one unit of work.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace db {
class connection;
}

namespace schema {

// View name and source table, in the order of creation.
const std::vector<std::pair<QString, QString>>& reporting_views();

// The fixed name of the reporting login.
QString reporting_login();

struct views_outcome {
    bool done = false;
    QString message;  // the notice to show (success, or why nothing was changed)
};

// Builds the views. `login_password` is the installation's setting for the reporting login
// (PostgreSQL only; the login is created once, when missing, and never given a password from
// the program's code). Refuses, changing nothing, while the reporting login is connected.
// Throws db::db_error when a statement fails (nothing is left half-done).
views_outcome publish_reporting_views(db::connection& c, const QString& login_password);

// The reporting views that read `table` (lower case), in the order of creation.
QStringList reporting_views_on(const QString& table);

// Creates one reporting view again after its source changed shape (inside the caller's unit of
// work), with the reporting login's right to read it where that login exists.
void recreate_reporting_view(db::connection& c, const QString& view);

}  // namespace schema
