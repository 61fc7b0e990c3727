#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace db {
class connection;
}

// What a database holds of the tables and columns a batch of the master data writes to (the
// usage checks, the change of an item code): tables of other members of the suite may be
// missing. On PostgreSQL each name is looked up by itself, where the lists of every relation and
// column of the catalogue look: those lists, read and planned on the server, cost more than the
// work they guard.
namespace masterdata {

// Which of `tables` this database holds: lower-case names of tables and views of the
// database's schema and of the connection's own temporary ones. SQLite may answer with more
// names than asked.
QSet<QString> present_tables(db::connection& c, const QStringList& tables);

// Which of the columns `table_columns` (pairs of table and column) an update may change, as
// "table.column" in lower case: columns of tables, views and foreign tables of the database's
// schema and of the connection's own temporary ones that the user may see; on PostgreSQL only
// those of tables that hold rows. SQLite may answer with more names than asked.
QSet<QString> written_columns(db::connection& c, const std::vector<std::pair<QString, QString>>& table_columns);

}  // namespace masterdata
