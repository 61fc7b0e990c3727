#include "documents/document_pictures.h"

#include "documents/document_identity.h"
#include "documents/document_kind.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

using namespace Qt::StringLiterals;

namespace documents {

namespace {

constexpr auto q = &db::quoted;

}  // namespace

std::optional<QByteArray> read_document_picture(db::connection& c, int company, int picture_kind, qint64 serial) {
    const QVariant v =
        c.scalar(c.sql().limit(u"SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND %5 = ? ORDER BY %6"_s.arg(
                                   q(c, "picture"), q(c, "pictures"), q(c, "no_sanad"), q(c, "sanad"), q(c, "company"),
                                   q(c, "radif")),
                               1),
                 {picture_kind, serial, company});
    const QByteArray bytes = v.toByteArray();
    if (!v.isValid() || v.isNull() || bytes.isEmpty()) return std::nullopt;
    return bytes;
}

void replace_document_picture(db::connection& c, int company, int picture_kind, qint64 serial,
                              const QByteArray& image) {
    c.exec(u"DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?"_s.arg(q(c, "pictures"), q(c, "no_sanad"),
                                                                      q(c, "sanad"), q(c, "company")),
           {picture_kind, serial, company});
    if (image.isEmpty()) return;
    c.exec(u"INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, 1, ?, ?)"_s.arg(
               q(c, "pictures"), q(c, "no_sanad"), q(c, "sanad"), q(c, "radif"), q(c, "company"), q(c, "picture")),
           {picture_kind, serial, company, image});
}

void store_loaded_document_picture(db::connection& c, const document_kind& kind, int company,
                                   const document_identity& loaded, int picture_kind, qint64 serial,
                                   const QByteArray& image) {
    db::transaction tx(c);
    if (!identity_holds(c, kind, company, loaded)) throw refusal(u"سند فوق توسط كاربران ديگر حذف شده است ."_s);
    replace_document_picture(c, company, picture_kind, serial, image);
    tx.commit();
}

}  // namespace documents
