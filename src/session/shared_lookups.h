#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include "library/lookup_catalogue.h"

namespace db {
class connection;
}

namespace session {

// The session's shared look-up lists (ledger and detail accounts, centres, projects, persons,
// warehouses, items): the kinds of the library's look-up catalogue, each read when first asked
// for and again whenever its stamp in `tables_status` moves. Binding to a company forgets the
// lists of the company before and takes the stamps that screens compare to find a changed list
// (lookup_is_stale).
class shared_lookups {
public:
    // Forgets the lists and takes the eleven stamps of the company.
    void bind(db::connection& conn, int company, QHash<QString, QDateTime>& stamps);
    lookup_lists& lists() { return lists_; }
    // The stamped tables, in the order their stamps are taken.
    static const QStringList& stamped_tables();

private:
    lookup_lists lists_;
};

}  // namespace session
