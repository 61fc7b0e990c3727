#pragma once

// The identity of a loaded document. Serials are dense and a delete renumbers every later
// document, so a serial alone does not name a document for long: after another user's delete the
// serial a screen holds belongs to the next document. A screen therefore keeps the identity read
// with the document (its serial and a stamp of its stored rows) and every write by serial checks,
// inside its transaction and under the numbering lock, that the identity still holds before it
// touches a row. A document changed or moved by someone else since it was loaded no longer holds
// its identity, and the write is refused instead of landing on another document.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <utility>
#include <vector>

#include "documents/document_kind.h"

namespace db {
class connection;
class row_set;
}  // namespace db

namespace documents {

struct document_identity {
    qint64 serial = 0;
    QByteArray stamp;  // digest of the stored header and lines; empty when nothing was stored
    QByteArray content;  // the same without the serial: the document wherever renumbering moves it

    bool stored() const { return serial != 0 && !stamp.isEmpty(); }
    friend bool operator==(const document_identity&, const document_identity&) = default;
};

// Reads the identity of document `serial` of the kind as it is stored now (an empty stamp when
// the company has no such document).
document_identity read_document_identity(db::connection& c, const document_kind& kind, int company, qint64 serial);

// The same in two steps, for a save that runs the reads with its commit
// (db::transaction::commit_after): the reads, then the identity from the rows they gave.
std::vector<std::pair<QString, std::vector<QVariant>>> document_identity_reads(const db::connection& c,
                                                                               const document_kind& kind, int company,
                                                                               qint64 serial);
document_identity identity_from_reads(const document_kind& kind, qint64 serial, const std::vector<db::row_set>& read);

// The identity of document `serial` of a kind kept in its header rows alone (no lines table), from
// every column of its stored header rows as the caller holds them (read with SELECT *, or as an
// UPDATE ... RETURNING * gave them back): what read_document_identity would read, without
// reading again.
document_identity identity_from_rows(const document_kind& kind, qint64 serial, const db::row_set& header_rows);

// True when the document named by `loaded` is still stored under its serial, unchanged. Takes the
// kind's numbering lock first (call inside the write's transaction), so the answer holds until
// the transaction ends. `header_rows`, when given, receives the stored header rows the check read
// (every column), so that the write need not read them again.
bool identity_holds(db::connection& c, const document_kind& kind, int company, const document_identity& loaded,
                    db::row_set* header_rows = nullptr);

// The identity of the document named by `loaded` where it is stored now: the same when it still
// holds its serial; after deletes of earlier documents moved it down, its identity at the lower
// serial it holds now (the nearest below with the same content), so that a save writes it in place;
// otherwise `loaded` as it is (gone or changed: the checks below tell which). Call at the start of a
// save, before anything is read by the loaded serial; the locked check of the save confirms it.
document_identity follow_moves(db::connection& c, const document_kind& kind, int company,
                               const document_identity& loaded);

// Where the document named by `loaded` stands now, under the kind's numbering lock (call inside
// the write's transaction): still stored unchanged; gone from its serial (deleted), so that the
// screen's copy may only be stored as a new one; or changed where it stands by another user's save
// or mark or a review's reply (or moved again since follow_moves found it), so that the screen's
// copy is out of date and must not be written.
enum class identity_state { holds, gone, changed };
// `header_rows`, when given, receives the stored header rows the check read (every column).
identity_state identity_now(db::connection& c, const document_kind& kind, int company, const document_identity& loaded,
                            db::row_set* header_rows = nullptr);

// Nothing to write for a document changed since it was loaded: throws the refusal that says so;
// true when it is gone from its serial (the caller may offer to store the screen as new), false
// when it still holds. Call inside the write's transaction. `header_rows` as for identity_now.
bool gone_unless_changed(db::connection& c, const document_kind& kind, int company, const document_identity& loaded,
                         db::row_set* header_rows = nullptr);

// The refusal of a document changed by someone else since the screen loaded it.
extern const QString changed_by_others_text;

// The same check without taking a lock, for a caller that holds the kind's renumbering lock
// already (the checks of delete_with_renumbering).
bool identity_unchanged(db::connection& c, const document_kind& kind, int company, const document_identity& loaded,
                        db::row_set* header_rows = nullptr);

}  // namespace documents
