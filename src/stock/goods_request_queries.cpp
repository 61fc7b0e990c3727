/*
 * Lookups for the goods request screens, written as free functions that take the connection and
 * company and keep no state between calls. A requester's shown name leads to a staff code through
 * requester_staff_code(), and staff_picture() takes such a code to find the picture. Not finding a
 * staff record or picture is a normal result, returned as nullopt.
 */
#include "stock/goods_request_queries.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

namespace stock {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

// Compares the trimmed first and family names, joined by one blank, with the trimmed `shown`: " A
// " and "B " match "A B". When several staff members share a name, the first by `person` is taken.
std::optional<QString> requester_staff_code(db::connection& c, int company, const QString& shown) {
    db::row_set r = c.query(db::named(c,
                                      u"SELECT {person} FROM {person_person} WHERE {company} = ? AND "
                                      "TRIM({name}) || ' ' || TRIM({family}) = ? ORDER BY {person}"),
                            {company, shown.trimmed()});
    if (r.record_count() == 0) return std::nullopt;
    return r.value_at(0, 0).toString().trimmed();
}

std::optional<QByteArray> staff_picture(db::connection& c, int company, const QString& person) {
    db::row_set r = c.query(db::named(c,
                                      u"SELECT {picture} FROM {pictures} WHERE {company} = ? AND "
                                      "{no_sanad} = 37 AND {person} = ? ORDER BY {radif}"),
                            {company, person.trimmed()});
    if (r.record_count() == 0) return std::nullopt;
    const QByteArray bytes = r.value_at(0, 0).toByteArray();
    // A picture row with no bytes counts as no picture, so a returned value is never empty. Later
    // rows are not tried.
    if (bytes.isEmpty()) return std::nullopt;
    return bytes;
}

QStringList request_persons(db::connection& c, int company) {
    db::row_set r = c.query(db::named(c,
                                      u"SELECT {person_name} FROM {stock_request_person} WHERE {company} = ? "
                                      "ORDER BY {person_name}"),
                            {company});
    QStringList out;
    for (r.move_first(); !r.eof(); r.move_next()) out << r.text(n("person_name")).trimmed();
    return out;
}

// Filters by kind as well as serial, because `sanad` numbers of different kinds share this log
// table; a request without actions gives an empty vector.
std::vector<warehouse_action> goods_request_history(db::connection& c, int company, qint64 serial, int kind) {
    db::row_set r = c.query(db::named(c,
                                      u"SELECT {carbar}, {amal}, {datetime} FROM {stock_sanad_save} WHERE "
                                      "{company} = ? AND {no_sanad} = ? AND {sanad} = ? ORDER BY {datetime}"),
                            {company, kind, serial});
    std::vector<warehouse_action> out;
    for (r.move_first(); !r.eof(); r.move_next())
        out.push_back({r.text(n("carbar")), r.text(n("amal")), r.text(n("datetime"))});
    return out;
}

}  // namespace stock
