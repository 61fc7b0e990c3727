/*
 * Pages through the pictures of one warehouse document, keeping a position and not the pictures.
 * open picks the document and must come first; next and previous then query by the number beside
 * the current one. A step of nullopt means there is no new picture to show, while an empty byte
 * array, which only open returns, means the document has none to show.
 */
#include "stock/warehouse_document_pictures.h"

#include <exception>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "stock/warehouse_document_queries.h"

namespace stock {

namespace {

// The picture of number `radif` (the first in number order when `radif` is negative): its
// number and bytes; nullopt when there is no such row.
std::optional<std::pair<qint64, QByteArray>> picture_row(db::connection& c, int company, documents::slip_kind kind,
                                                         qint64 serial, qint64 radif) {
    QString sql = db::named(c,
                            u"SELECT {radif}, {picture} FROM {pictures} WHERE {company} = ? AND "
                            "{no_sanad} = ? AND {sanad} = ?");
    // The values must follow the order of the question marks; the optional number comes last in
    // both.
    db::binds values{company, picture_kind(kind), serial};
    if (radif >= 0) {
        sql += db::named(c, u" AND {radif} = ?");
        values.push_back(radif);
    } else {
        sql += db::named(c, u" ORDER BY {radif}");
    }
    db::row_set r = c.query(c.sql().limit(sql, 1), values);
    if (r.empty()) return std::nullopt;
    r.move_first();
    return std::make_pair(r.integer(QStringLiteral("radif")), r.value(QStringLiteral("picture")).toByteArray());
}

}  // namespace

// The position moves only when there are bytes to show, so a missing row or an empty picture
// leaves it where it was.
warehouse_picture_pager::step warehouse_picture_pager::show(
    const std::optional<std::pair<qint64, QByteArray>>& picture) {
    if (!picture || picture->second.isEmpty()) return std::nullopt;
    number_ = picture->first;
    return picture->second;
}

warehouse_picture_pager::step warehouse_picture_pager::open(db::connection& c, int company,
                                                            documents::slip_kind kind, qint64 serial) {
    if (serial == loaded_serial_ && serial != 0) return std::nullopt;
    shown_ = serial;
    const auto first = picture_row(c, company, kind, serial, -1);
    // A document without a picture row leaves 0 here, so opening it again repeats the query and
    // finds a picture added since.
    loaded_serial_ = first ? serial : 0;
    if (!first || first->second.isEmpty()) {
        number_ = 0;
        return QByteArray();
    }
    number_ = 1;
    return first->second;
}

warehouse_picture_pager::step warehouse_picture_pager::next(db::connection& c, int company,
                                                            documents::slip_kind kind) {
    try {
        auto p = picture_row(c, company, kind, shown_, number_ + 1);
        if (!p) {
            // With pictures 1, 2 and 5, a step from 2 looks for 3, finds none and goes to the
            // highest, 5; from 5 it looks for 6 and shows 5 again.
            const qint64 last = c.scalar(db::named(c,
                                                   u"SELECT COALESCE(MAX({radif}), 0) FROM {pictures} WHERE "
                                                   "{company} = ? AND {no_sanad} = ? AND {sanad} = ?"),
                                         {company, picture_kind(kind), shown_})
                                    .toLongLong();
            p = picture_row(c, company, kind, shown_, last);
        }
        return show(p);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

warehouse_picture_pager::step warehouse_picture_pager::previous(db::connection& c, int company,
                                                                documents::slip_kind kind) {
    // A failed query counts as no step, as in next; in open the exception reaches the caller.
    try {
        return show(picture_row(c, company, kind, shown_, number_ - 1));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace stock
