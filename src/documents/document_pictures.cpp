/*
 * Reads, replaces and deletes the picture rows kept for a document, found by picture kind, serial
 * and company. The guarded store confirms that the loaded document still exists as the same one,
 * then replaces its picture in the same transaction.
 */
#include "documents/document_pictures.h"

#include "documents/document_identity.h"
#include "documents/document_kind.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

using namespace Qt::StringLiterals;

namespace documents {

namespace {

constexpr auto q = &db::quoted;

}  // namespace

// The row with the lowest `radif` wins. No row, a NULL and empty bytes all come back as nullopt.
std::optional<QByteArray> read_document_picture(db::connection& c, int company, int picture_kind, qint64 serial) {
    const QVariant v = c.scalar(c.sql().limit(db::named(c,
                                                        u"SELECT {picture} FROM {pictures} WHERE {no_sanad} = ? AND "
                                                        u"{sanad} = ? AND {company} = ? ORDER BY {radif}"),
                                              1),
                                {picture_kind, serial, company});
    const QByteArray bytes = v.toByteArray();
    if (!v.isValid() || v.isNull() || bytes.isEmpty()) return std::nullopt;
    return bytes;
}

// Clears every row of the key before inserting one with `radif` 1, so an empty `image` amounts to
// a delete. It opens no transaction itself; a direct caller needs one to keep the delete and the
// insert together.
void replace_document_picture(db::connection& c, int company, int picture_kind, qint64 serial,
                              const QByteArray& image) {
    c.exec(u"DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?"_s.arg(q(c, "pictures"), q(c, "no_sanad"),
                                                                      q(c, "sanad"), q(c, "company")),
           {picture_kind, serial, company});
    if (image.isEmpty()) return;
    c.exec(
        db::named(
            c, u"INSERT INTO {pictures} ({no_sanad}, {sanad}, {radif}, {company}, {picture}) VALUES (?, ?, 1, ?, ?)"),
        {picture_kind, serial, company, image});
}

void store_loaded_document_picture(db::connection& c, const document_kind& kind, int company,
                                   const document_identity& loaded, int picture_kind, qint64 serial,
                                   const QByteArray& image) {
    db::transaction tx(c);
    // The throw leaves before anything is written. `kind` serves this check alone; the rows are
    // chosen by `picture_kind`.
    if (!identity_holds(c, kind, company, loaded)) throw refusal(u"سند فوق توسط كاربران ديگر حذف شده است ."_s);
    replace_document_picture(c, company, picture_kind, serial, image);
    tx.commit();
}

}  // namespace documents
