#pragma once

// Numbering and renumbering of a document kind, under the kind's two locks (db/numbering.h),
// inside the caller's transaction: the numbering lock, which a save of a new document holds from
// taking its serial to its commit, so a serial handed to one save is never handed to another;
// and the renumbering lock, which every write to a stored document and every delete that closes
// the gap takes before the numbering lock, so no write by serial meets a renumbering.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <utility>
#include <vector>

#include "documents/document_kind.h"

namespace db {
class connection;
}

namespace documents {

// The next serial of the kind in `company`: the highest stored + 1, read under the lock. Call
// inside the saving transaction and insert the header before committing.
qint64 next_document_serial(db::connection& c, const document_kind& kind, int company);

// Takes the kind's locks for a write to its stored documents, the renumbering lock and then the
// numbering lock, without reading a number (inside the caller's transaction). A save of a new
// document needs only next_document_serial, which takes the numbering lock alone.
void lock_document_serials(db::connection& c, const document_kind& kind, int company);

// The highest stored serial of the kind in `company` (0 when there is none).
qint64 last_document_serial(db::connection& c, const document_kind& kind, int company);

// Deletes document `serial` of the kind and closes the gap: for every reference of the kind, the
// rows of `serial` are removed (or unlinked) and every later serial moves down by one, in the
// order the kind lists them, inside the caller's transaction (commit or roll back as one unit of
// work). With `move_followers`, the later rows' follower columns (printed numbers that follow the
// serials) move down by one in the same statement; a follower that is not a whole number stays.
// `checks`, when given, runs under the kind's renumbering lock before any row is written (the
// caller's check that the document is still the one it means; it throws to refuse), and again
// when the work starts over. When the transaction returns, it holds both of the kind's locks.
//
// On PostgreSQL, unless the caller already holds the numbering lock, saves of new documents go
// on while the later documents move: the documents stored when the delete begins move under the
// renumbering lock alone, then the numbering lock is taken and the documents saved meanwhile
// move too. When the numbering lock does not come within a short wait, all that is undone and
// the work starts over under both locks.
void delete_with_renumbering(db::connection& c, const document_kind& kind, int company, qint64 serial,
                             bool move_followers = false, const std::function<void()>& checks = {});

// Gives documents of the kind new serials: every (old, new) pair moves document `old` with every
// row that carries its serial (the kind's references) to `new`. The pairs must form a
// permutation of the serials they name (the set of new serials equals the set of old ones), so
// that no document meets another; anything else throws db::db_error before a row is written.
// Each reference is one set-based statement through a session-private table of the pairs,
// whatever the number of documents or their spread, under the numbering lock, inside the
// caller's transaction. `progress` (when set) is told the references moved of the kind's
// references; whatever it throws leaves the caller's transaction to roll back.
void renumber_documents(db::connection& c, const document_kind& kind, int company,
                        const std::vector<std::pair<qint64, qint64>>& moves,
                        const std::function<void(qint64 done, qint64 total)>& progress = {});

// An SQL expression reading a text column as a whole number, NULL when its trimmed text is not
// one (digits only, at most 18 of them): for serials and printed numbers kept in text columns.
// `quoted_column` is a quoted (or alias-qualified) column name, never user text.
QString whole_number_expression(const db::connection& c, const QString& quoted_column);

}  // namespace documents
