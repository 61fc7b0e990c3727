/*
 * Loads one production card with the names behind its codes, and offers the project and machine
 * lookups separately. One joined query brings the card with its part, stores and centre;
 * load_production_card() then calls project_name() and machine_name() for the other two. A name
 * that cannot be found is left empty and does not stop the card from loading.
 */
#include "stock/production_card_queries.h"

#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

namespace stock {

namespace {

QString trimmed(const db::row_set& r, const char* column) {
    return r.text(QString::fromLatin1(column)).trimmed();
}

// A cost as "###,###": rounded half away from zero to whole units, empty for 0.
QString cost_text(const QVariant& v) {
    // A value that from_db() cannot give as money counts as zero. The test for zero comes after
    // rounding, so 0.4 gives an empty text, while 1234.5 gives "1,235".
    const core::money m = core::money::from_db(v, core::rounding::half_away).value_or(core::money());
    return m.rials() == 0 ? QString() : m.format(true);
}

// Expects a trimmed code; both an empty text and "0" stand for nothing chosen.
bool unset_code(const QString& code) {
    return code.isEmpty() || code == QLatin1String("0");
}

// The trimmed `name_column` of the one row that `sql` finds, else empty.
QString single_name(db::connection& c, const QString& sql, const db::binds& values, const char* name_column) {
    const db::row_set r = c.query(sql, values);
    // Two or more matches give an empty name, just as none does, so an ambiguous code never shows
    // an arbitrary name.
    if (r.record_count() != 1) return QString();
    // move_first() moves the cursor, which the const result does not allow, so a copy is moved.
    db::row_set first = r;
    first.move_first();
    return trimmed(first, name_column);
}

}  // namespace

// Looks the card up by `serial`, whereas load_production_card() goes by `tolid`; the two numbers
// are not interchangeable.
bool production_card_exists(db::connection& c, int company, qint64 serial) {
    return !c.query(
                 c.sql().limit(db::named(c, u"SELECT 1 FROM {tolid_generate} WHERE {company} = ? AND {serial} = ?"), 1),
                 {company, serial})
                .empty();
}

std::optional<production_card> load_production_card(db::connection& c, int company, qint64 tolid) {
    // The left joins keep the card when a code has no match. Three joined tables have a column
    // `name`, hence the aliases that the reads below rely on. If several rows fit, the limit keeps
    // the one with the lowest `serial`.
    db::row_set r = c.query(
        c.sql().limit(
            db::named(c,
                      u"SELECT T.*, i.{name} AS {part_name}, s.{name} AS {stock_name}, "
                      "sp.{name} AS {stock_pert_name}, ce.{center_name} AS {center_name} "
                      "FROM {tolid_generate} T "
                      "LEFT JOIN {stock_part} i ON i.{company} = T.{company} AND TRIM(i.{number}) = TRIM(T.{part}) "
                      "LEFT JOIN {stock_stock} s ON s.{company} = T.{company} AND TRIM(s.{serial}) = "
                      "TRIM(T.{stock}) "
                      "LEFT JOIN {stock_stock} sp ON sp.{company} = T.{company} AND TRIM(sp.{serial}) = "
                      "TRIM(T.{stock_pert}) "
                      "LEFT JOIN {center} ce ON ce.{company} = T.{company} AND TRIM(ce.{center_code}) = "
                      "TRIM(T.{center}) "
                      "WHERE T.{company} = ? AND T.{tolid} = ? ORDER BY T.{serial}"),
            1),
        {company, tolid});
    if (r.empty()) return std::nullopt;
    r.move_first();
    production_card p;
    p.serial = r.integer(QStringLiteral("serial"));
    p.tolid = r.integer(QStringLiteral("tolid"));
    p.quantity = r.integer(QStringLiteral("quantity"));
    p.pert = r.integer(QStringLiteral("pert"));
    p.choice = r.integer(QStringLiteral("choice"));
    // The dates, lot number and contract are passed on as stored, while the texts and names below
    // are trimmed.
    p.date = r.text(QStringLiteral("date"));
    p.expire_date = r.text(QStringLiteral("expire_date"));
    p.lot_number = r.text(QStringLiteral("lot_number"));
    p.gharar = r.text(QStringLiteral("gharar"));
    p.attach = trimmed(r, "attach");
    p.description = trimmed(r, "description");
    p.final = trimmed(r, "final");
    p.part_name = trimmed(r, "part_name");
    p.stock_name = trimmed(r, "stock_name");
    p.stock_pert_name = trimmed(r, "stock_pert_name");
    p.center_name = trimmed(r, "center_name");
    p.batel = r.integer(QStringLiteral("batel")) != 0;
    p.control_red = r.integer(QStringLiteral("control_red")) != 0;
    p.control_green = r.integer(QStringLiteral("control_green")) != 0;
    p.standard = cost_text(r.value(QStringLiteral("standard")));
    p.tamam = cost_text(r.value(QStringLiteral("tamam")));
    // Looked up apart from the joins because these codes have rules of their own: 0 means none,
    // and a name is given just for a single match.
    p.projeh_name = project_name(c, company, trimmed(r, "projeh"));
    p.machine_name = machine_name(c, company, trimmed(r, "machine"));
    return p;
}

QString project_name(db::connection& c, int company, const QString& code) {
    if (unset_code(code.trimmed())) return QString();
    return single_name(c,
                       db::named(c,
                                 u"SELECT {projeh_name} FROM {projeh} WHERE {company} = ? AND "
                                 "TRIM({projeh_code}) = ?"),
                       {company, code.trimmed()}, "projeh_name");
}

QString machine_name(db::connection& c, int company, const QString& code) {
    bool ok = false;
    // The machine's serial is compared as a number, so the code must be a whole one: " 12 " looks
    // up 12, while "12a", an empty text and "0" return an empty name without a query.
    const qint64 serial = code.trimmed().toLongLong(&ok);
    if (!ok || serial == 0) return QString();
    return single_name(c, db::named(c, u"SELECT {name} FROM {tolid_machine} WHERE {company} = ? AND {serial} = ?"),
                       {company, serial}, "name");
}

}  // namespace stock
