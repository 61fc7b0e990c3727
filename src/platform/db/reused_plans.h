#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/reads_handed_on.h"
#include "platform/db/row_set.h"

namespace db {

class transaction;

// Lets PostgreSQL plan each statement run while it lives once, for any of its values, and run it
// on that plan again with new values, and puts the connection's own setting back when it ends:
// for the small reads of one document or one item that a person runs again and again with
// another key (an item's cardex, a buyer's statement, an invoice found by its number), whose
// joins of a few look-up tables cost the server more to plan than to run. Only for statements
// whose plan fits every value they are given (a selective key, no period whose width decides the
// plan). SQLite keeps its prepared statements' plans already: nothing changes there.
class reused_plans {
public:
    // Reads of connection::query_all run as while a reused_plans lives, in their one round trip:
    // the setting is changed before them and put back after them in the same round trip (a read
    // that fails undoes the change with the rest of that round trip).
    static std::vector<row_set> query_all(connection& c, const std::vector<std::pair<QString, binds>>& reads);
    // The same, each read handed to `each` as soon as it is read (see query_all_handed_on).
    static std::vector<row_set> query_all(connection& c, const std::vector<std::pair<QString, binds>>& reads,
                                          const read_handler& each);
    // The reads of transaction::commit_after (the unit's last reads, sent with its held writes and
    // its commit) run as while a reused_plans lives, in that one round trip.
    static std::vector<row_set> commit_after(connection& c, transaction& tx,
                                             const std::vector<std::pair<QString, binds>>& reads);
    // PostgreSQL: `reads` between the statements that change the setting and put it back, for a
    // caller that sends them in a round trip of its own; the rows of the first and the last of
    // what it answers are not the reads'.
    static std::vector<std::pair<QString, binds>> around(const std::vector<std::pair<QString, binds>>& reads);

    explicit reused_plans(connection& c);
    ~reused_plans();
    reused_plans(const reused_plans&) = delete;
    reused_plans& operator=(const reused_plans&) = delete;

private:
    connection& c_;
    QString before_;  // the setting before, empty when it was not changed
};

}  // namespace db
