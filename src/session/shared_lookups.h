#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <map>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace session {

// The shared lookup lists of the master data (ledger and detail accounts, centres, projects,
// persons, warehouses, items), read once for the session's company and kept until a screen finds
// that a list's table changed (its stamp in `tables_status`).
class shared_lookups {
public:
    // Binds every list to the connection and the company and takes the eleven stamps.
    void bind(db::connection& conn, int company, QHash<QString, QDateTime>& stamps);
    // The cached list of that name (`list_part`, `list_file_person` ...); empty when unknown.
    const db::row_set& list(const QString& name) const;
    // The stamp protocol: when the table's stamp differs from the session's, the stamp is taken
    // and the list re-read. Returns true when it was re-read.
    bool refresh_if_changed(db::connection& conn, int company, const QString& table, QHash<QString, QDateTime>& stamps);
    // The `date_time` of the table's row in `tables_status`, invalid when there is none.
    static QDateTime table_status_time(db::connection& conn, const QString& table, int company);
    // The stamped tables, in the order their stamps are taken.
    static const QStringList& stamped_tables();

private:
    void load_list(db::connection& conn, int company, const QString& name);
    std::map<QString, db::row_set> lists_;
};

}  // namespace session
