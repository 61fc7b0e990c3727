#pragma once

// Updates that rewrite many rows of a table on PostgreSQL while most of its indexes keep their
// keys (the renumbering after a delete, the widening and the change of a code).
//
// A row version that finds no room on its page is written elsewhere, with a new entry in every
// index of the table. When the statement names no column of an index, the server takes that
// entry for a copy beside an old version about to die, and before it splits a full index page it
// visits the table rows behind the page's entries to remove the dead ones. In one statement that
// moves thousands of rows the old versions are the statement's own and none is dead, so each
// visit finds nothing: a third of the time of moving a year's invoice lines. Setting the index's
// columns to themselves (`"part" = "part"`) tells the server the entries are new and skips the
// visits; the rows written are the same. SQLite rewrites only the indexes of the columns a
// statement names, so there nothing is added.

#include <QHash>
#include <QString>
#include <QStringList>

namespace db {

class connection;
class dialect;

class index_columns {
public:
    // The plain columns of the indexes of `tables`, from the catalogue in one round trip on
    // PostgreSQL (nothing is read on SQLite).
    index_columns(connection& c, const QStringList& tables);

    // ", "a" = "a", ..." for every indexed column of `table` that `changed` does not name, to
    // append to the SET list of an update of that table; empty on SQLite.
    QString restated(const QString& table, const QStringList& changed) const;

private:
    const dialect& d_;
    QHash<QString, QStringList> by_table_;  // lower-case names
};

}  // namespace db
