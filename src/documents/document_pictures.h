#pragma once

// The scanned picture of a document: rows of the shared `pictures` table under the document's
// picture code (`no_sanad`), its serial (`sanad`) and the picture's number (`radif`). A screen keeps
// one picture per document (`radif` 1); storing replaces the document's rows and deleting removes
// them. The writes run inside the caller's transaction, after its own checks, so that a failure
// never leaves the document without its stored picture.

#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace db {
class connection;
}

namespace documents {

struct document_identity;
struct document_kind;

// The bytes of the document's first picture (lowest `radif`); nothing when there is none or it
// is empty.
std::optional<QByteArray> read_document_picture(db::connection& c, int company, int picture_kind, qint64 serial);

// Replaces the document's pictures by `image` as picture 1; an empty `image` leaves none. Call
// inside the write's transaction.
void replace_document_picture(db::connection& c, int company, int picture_kind, qint64 serial, const QByteArray& image);

// The picture buttons of a screen showing a loaded document: in one transaction, checks that the
// document is still stored as it was loaded (refused with the deleted-by-others message) and
// replaces its pictures by `image` (an empty image removes them).
void store_loaded_document_picture(db::connection& c, const document_kind& kind, int company,
                                   const document_identity& loaded, int picture_kind, qint64 serial,
                                   const QByteArray& image);

}  // namespace documents
