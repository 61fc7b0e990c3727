#pragma once

#include <QString>
#include <QStringList>

#include "library/lookup_catalogue.h"

namespace db {
class connection;
}

namespace session {

// The binding of the session's shared look-up lists (ledger and detail accounts, centres,
// projects, persons, warehouses, items) to the session connection and the active company: the
// login and the company and fiscal-year changes call it. The lists and stamps themselves are the
// library's session_lists of the connection.
class shared_lookups {
public:
    // Takes the eleven stamps of the company and reads the shared lists; the lists of a connection
    // bound before (a fiscal-year change) are dropped.
    void bind(db::connection& conn, int company);
    // Copies of the session's lists, for those that read them outside a screen.
    lookup_lists& lists() { return lists_; }
    // The stamped tables, in the order their stamps are taken.
    static const QStringList& stamped_tables() { return lookup_stamped_tables(); }

private:
    lookup_lists lists_;
    QString bound_;  // the connection bound last
};

}  // namespace session
