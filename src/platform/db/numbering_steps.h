#pragma once

// The steps of next_serial (numbering.h) for a writer that numbers several things at once and
// reads their numbers together with its own values: on PostgreSQL each step of its own is a round
// trip to the server.

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "platform/db/numbering.h"

namespace db {

class row_set;

// The numbering locks a writer takes and what it reads once it holds them, as it hands them to
// lock_and_read.
struct locks_and_reads {
    std::vector<serial_key> keys;
    std::vector<std::pair<QString, std::vector<QVariant>>> reads;
    bool empty() const { return keys.empty() && reads.empty(); }
};

// Takes the numbering locks of `keys` (in their order, those this transaction does not hold yet),
// then runs `reads` once it has them, as connection::query_all runs them: one round trip on
// PostgreSQL. Answers the rows of `reads`. Inside the caller's transaction.
//
// `later`: on PostgreSQL, the locks and reads of writers this transaction runs afterwards (the
// voucher and the slip of a document), taken after the caller's own locks, in their order, in the
// same round trip. Each one's rows are kept to the end of the transaction, and that writer's own
// call with exactly those locks and reads answers them without a round trip (once). The caller
// writes nothing those reads read before the writer runs. Ignored on SQLite, where a statement
// costs no round trip.
std::vector<row_set> lock_and_read(connection& c, const std::vector<serial_key>& keys,
                                   const std::vector<std::pair<QString, std::vector<QVariant>>>& reads,
                                   const std::vector<locks_and_reads>& later = {});

// The same after the renumbering lock and the numbering lock of `key` (as
// lock_renumbering_and_serials takes them): for a write to a stored document or a save that
// takes both locks and reads its numbers at once.
std::vector<row_set> lock_renumbering_serials_and_read(connection& c, const serial_key& key,
                                                       const std::vector<std::pair<QString, std::vector<QVariant>>>& reads,
                                                       const std::vector<locks_and_reads>& later = {});
// PostgreSQL: the statement taking the advisory locks of (lock key, company), in their order,
// held to the end of the transaction.
std::pair<QString, std::vector<QVariant>> advisory_lock_statement(const std::vector<std::pair<QString, int>>& locks);

// What next_serial reads once it holds the lock: the statement reading the highest stored serial
// of `key` (run it with connection::query_all beside the writer's other reads), and the next
// serial from the rows it gave.
std::pair<QString, std::vector<QVariant>> last_serial_read(const connection& c, const serial_key& key);
qint64 next_serial_of(const row_set& last);

}  // namespace db
