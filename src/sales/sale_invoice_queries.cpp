#include "sales/sale_invoice_queries.h"

#include "library/field_types.h"
#include "masterdata/lists/list_queries.h"
#include "platform/db/connection.h"

namespace sales {

namespace {

constexpr auto q = &db::quoted;

// The restriction conditions on `sale_book` (alias `s`), with their values appended to `b`.
QString restricted(db::connection& c, const documents::document_restrictions& r, db::binds& b) {
    QString w;
    if (!r.centre.trimmed().isEmpty()) {
        w += QStringLiteral(" AND trim(s.%1) = ?").arg(q(c, "center"));
        b.push_back(r.centre.trimmed());
    }
    if (!r.marketer.trimmed().isEmpty()) {
        w += QStringLiteral(" AND trim(s.%1) = ?").arg(q(c, "person_sale"));
        b.push_back(r.marketer.trimmed());
    }
    return w;
}

// Trade documents of the kind (sales invoices: 1) of the company within the restrictions:
// "FROM sale_book s WHERE ...".
QString invoices_where(db::connection& c, int company, const documents::document_restrictions& r, db::binds& b,
                       int kind = 1) {
    b.push_back(kind);
    b.push_back(company);
    QString sql = QStringLiteral(" FROM %1 s WHERE s.%2 = ? AND s.%3 = ?").arg(q(c, "sale_book"), q(c, "no_sanad"),
                                                                              q(c, "company"));
    return sql + restricted(c, r, b);
}

std::optional<qint64> serial_of(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toLongLong();
}

std::optional<qint64> aggregate(db::connection& c, int company, const documents::document_restrictions& r,
                                const char* fn, int kind) {
    db::binds b;
    const QString where = invoices_where(c, company, r, b, kind);
    return serial_of(c.scalar(QStringLiteral("SELECT %1(s.%2)").arg(QString::fromLatin1(fn), q(c, "serial")) + where, b));
}

std::optional<qint64> first_with(db::connection& c, int company, const documents::document_restrictions& r,
                                 const char* column, const QString& value) {
    db::binds b;
    QString sql = QStringLiteral("SELECT s.%1").arg(q(c, "serial")) + invoices_where(c, company, r, b);
    sql += QStringLiteral(" AND trim(s.%1) = ? ORDER BY s.%2").arg(q(c, column), q(c, "serial"));
    b.push_back(value.trimmed());
    return serial_of(c.scalar(c.sql().limit(sql, 1), b));
}

}  // namespace

documents::document_restrictions read_sale_restrictions(db::connection& c, int company, const QString& user_name,
                                                         const char* marketer_column) {
    documents::document_restrictions r;
    auto read = [&](const char* table, const char* column, const char* allows) -> QString {
        if (!c.table_exists(QString::fromLatin1(table))) return {};
        const db::row_set rows = c.query(
            c.sql().limit(QStringLiteral("SELECT %1, %2 FROM %3 WHERE trim(%4) = ? AND %5 = ? AND trim(%6) = ?")
                              .arg(q(c, column), q(c, "active"), q(c, table), q(c, "carbar"), q(c, "company"), q(c, allows)),
                          1),
            {user_name.trimmed(), company, QStringLiteral("دارد")});
        if (rows.empty() || rows.value_at(0, QStringLiteral("active")).toInt() != 0) return {};
        return rows.value_at(0, QString::fromLatin1(column)).toString().trimmed();
    };
    r.centre = read("sale_control_center", "center", "sale");
    r.marketer = read("sale_control_bazar", "person", marketer_column);
    return r;
}

std::optional<qint64> first_invoice_serial(db::connection& c, int company, const documents::document_restrictions& r,
                                           int kind) {
    return aggregate(c, company, r, "MIN", kind);
}

std::optional<qint64> last_invoice_serial(db::connection& c, int company, const documents::document_restrictions& r,
                                          int kind) {
    return aggregate(c, company, r, "MAX", kind);
}

std::optional<qint64> invoice_serial_before(db::connection& c, int company, const documents::document_restrictions& r,
                                            qint64 serial, int kind) {
    if (!r.any()) return serial - 1;
    db::binds b;
    QString sql = QStringLiteral("SELECT MAX(s.%1)").arg(q(c, "serial")) + invoices_where(c, company, r, b, kind);
    sql += QStringLiteral(" AND s.%1 < ?").arg(q(c, "serial"));
    b.push_back(serial);
    return serial_of(c.scalar(sql, b));
}

std::optional<qint64> invoice_serial_after(db::connection& c, int company, const documents::document_restrictions& r,
                                           qint64 serial, int kind) {
    if (!r.any()) return serial + 1;
    db::binds b;
    QString sql = QStringLiteral("SELECT MIN(s.%1)").arg(q(c, "serial")) + invoices_where(c, company, r, b, kind);
    sql += QStringLiteral(" AND s.%1 > ?").arg(q(c, "serial"));
    b.push_back(serial);
    return serial_of(c.scalar(sql, b));
}

bool invoice_visible(db::connection& c, int company, const documents::document_restrictions& r, qint64 serial,
                     int kind) {
    db::binds b;
    QString sql = QStringLiteral("SELECT COUNT(*)") + invoices_where(c, company, r, b, kind);
    sql += QStringLiteral(" AND s.%1 = ? AND EXISTS (SELECT 1 FROM %2 sr WHERE sr.%3 = s.%3 AND sr.%4 = s.%4 AND "
                          "sr.%1 = s.%1 AND CAST(sr.%5 AS NUMERIC) > 0)")
               .arg(q(c, "serial"), q(c, "sale_book_radif"), q(c, "company"), q(c, "no_sanad"), q(c, "quantity"));
    b.push_back(serial);
    return c.scalar(sql, b).toLongLong() > 0;
}

std::optional<qint64> invoice_by_factor(db::connection& c, int company, const documents::document_restrictions& r,
                                        const QString& factor) {
    return first_with(c, company, r, "factor", factor);
}

std::optional<qint64> invoice_by_taxid(db::connection& c, int company, const documents::document_restrictions& r,
                                       const QString& taxid) {
    return first_with(c, company, r, "taxid", taxid);
}

QString latest_final_date(db::connection& c, int company, int kind) {
    return c.scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %4 = ? AND %5 = 1")
                        .arg(q(c, "date"), q(c, "sale_book"), q(c, "no_sanad"), q(c, "company"), q(c, "final")),
                    {kind, company})
        .toString();
}

sale_max_min sale_max_min_date(db::connection& c, int company, int kind) {
    sale_max_min out;
    const db::row_set last = c.query(
        c.sql().limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %5 DESC")
                          .arg(q(c, "date"), q(c, "sale_book"), q(c, "no_sanad"), q(c, "company"), q(c, "serial")),
                      1),
        {kind, company});
    if (last.empty()) return out;
    out.any = true;
    // The latest date among the invoices (dates are ten-character texts that sort as they read).
    out.max_date = c.scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %4 = ?")
                                .arg(q(c, "date"), q(c, "sale_book"), q(c, "no_sanad"), q(c, "company")),
                            {kind, company})
                       .toString();
    // Printed numbers are texts; the greatest of those that are whole numbers.
    const db::row_set factors = c.query(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                            .arg(q(c, "factor"), q(c, "sale_book"), q(c, "no_sanad"), q(c, "company")),
                                        {kind, company});
    for (int i = 0; i < factors.record_count(); ++i) {
        const auto v = fields::parse_units(factors.value_at(i, 0).toString().trimmed(), 0, false);
        if (v && (!out.max_factor || *v > *out.max_factor)) out.max_factor = *v;
    }
    return out;
}

db::row_set sale_agent_list(db::connection& c, int company, const QString& marketer_restriction) {
    db::binds b{company, company};
    QString sql = QStringLiteral(
                      "SELECT p.%1, p.%2, trim(trim(p.%3) || ' ' || trim(p.%4) || ' ' || trim(p.%5)) AS %4 "
                      "FROM %6 v JOIN %7 p ON p.%2 = v.%8 AND p.%9 = v.%9 "
                      "WHERE v.%10 = 1 AND v.%9 = ? AND p.%9 = ?")
                      .arg(q(c, "no_person"), q(c, "serial"), q(c, "family"), q(c, "name"), q(c, "laghab"),
                           q(c, "sale_visitor"), q(c, "file_person"), q(c, "person"), q(c, "company"), q(c, "no_sanad"));
    if (!marketer_restriction.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND trim(v.%1) = ?").arg(q(c, "person"));
        b.push_back(marketer_restriction.trimmed());
    }
    sql += QStringLiteral(" ORDER BY p.%1, p.%2, p.%3").arg(q(c, "family"), q(c, "name"), q(c, "laghab"));
    return c.query(sql, b);
}

db::row_set sale_add_menus_list(db::connection& c, int company) {
    return c.query(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9 FROM %10 WHERE %11 = ? ORDER BY %1")
                       .arg(q(c, "serial"), q(c, "name"), q(c, "percent_add"), q(c, "num_add"), q(c, "no_add"),
                            q(c, "arzesh"), q(c, "mabna"), q(c, "mabna_takhfif"), q(c, "takhfif"),
                            q(c, "sale_add_menus"), q(c, "company")),
                   {company});
}

db::row_set sale_moein_list(db::connection& c, int company, int finding_kind) {
    return c.query(QStringLiteral("SELECT f.%1 AS %2, h.%3, h.%4 FROM %5 f JOIN %6 h ON h.%2 = f.%1 AND h.%7 = f.%7 "
                                  "WHERE h.%8 = 4 AND f.%9 = ? AND f.%7 = ? ORDER BY f.%1")
                       .arg(q(c, "moein"), q(c, "number"), q(c, "name"), q(c, "taf_ok"), q(c, "hasab_finding"),
                            q(c, "hasab_hasab"), q(c, "company"), q(c, "level_hasab"), q(c, "no_sanad")),
                   {finding_kind, company});
}

db::row_set sale_gharar_list(db::connection& c, int company) {
    return c.query(
        QStringLiteral("SELECT g.%1, g.%2, g.%3, g.%4, g.%5, "
                       "trim(trim(p.%6) || ' ' || trim(p.%7) || ' ' || trim(p.%8)) AS %9 "
                       "FROM %10 g JOIN %11 p ON p.%12 = g.%4 AND p.%13 = g.%13 "
                       "WHERE trim(g.%14) = '1' AND g.%13 = ? ORDER BY g.%2")
            .arg(q(c, "payman"), q(c, "number"), q(c, "date"), q(c, "person"), q(c, "mozoh"), q(c, "family"), q(c, "name"),
                 q(c, "laghab"), q(c, "person_name"), q(c, "gharar_sanad"), q(c, "file_person"), q(c, "serial"),
                 q(c, "company"), q(c, "final")),
        {company});
}

QStringList sale_in_out_list(db::connection& c, int company) {
    QStringList out;
    for (const QString& name : masterdata::lists::stock_list_in_out(c, 2, company))
        if (name.trimmed().left(4) == QStringLiteral("فروش")) out << name.trimmed();
    return out;
}

db::row_set sale_item_list(db::connection& c, int company) {
    return c.query(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9 FROM %10 "
                                  "WHERE %11 = ? AND %12 = 1 AND %13 = 1 ORDER BY %1")
                       .arg(q(c, "number"), q(c, "name"), q(c, "unit"), q(c, "quantity"), q(c, "f_quantity"),
                            q(c, "price"), q(c, "last_sale"), q(c, "max_sale"), q(c, "last_kharid"), q(c, "stock_part"),
                            q(c, "company"), q(c, "active"), q(c, "active_sale")),
                   {company});
}

db::row_set item_expiry_list(db::connection& c, int company, const QString& part) {
    return c.query(
        QStringLiteral("SELECT r.%1, "
                       "SUM(CASE WHEN b.%2 = 1 THEN 0 ELSE r.%3 - r.%4 END) AS %5, "
                       "SUM(CASE WHEN b.%2 = 1 THEN r.%3 - r.%4 ELSE 0 END) AS %6 "
                       "FROM %7 b JOIN %8 r ON r.%9 = b.%9 AND r.%10 = b.%10 AND r.%11 = b.%11 "
                       "WHERE b.%12 = 0 AND b.%11 = ? AND trim(r.%13) = ? GROUP BY r.%1 ORDER BY r.%1")
            .arg(q(c, "expire_date"), q(c, "final"), q(c, "i_quantity"), q(c, "o_quantity"), q(c, "quantity"),
                 q(c, "f_quantity"), q(c, "stock_book"), q(c, "stock_book_radif"), q(c, "serial"), q(c, "no_sanad"),
                 q(c, "company"), q(c, "batel"), q(c, "part")),
        {company, part.trimmed()});
}

void set_invoice_link(db::connection& c, int company, qint64 serial, bool voucher, qint64 value) {
    c.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = 1 AND %5 = ?")
               .arg(q(c, "sale_book"), q(c, voucher ? "hasab" : "sanad_stock"), q(c, "company"), q(c, "no_sanad"),
                    q(c, "serial")),
           {value, company, serial});
}

std::optional<QByteArray> invoice_picture(db::connection& c, int company, qint64 serial) {
    if (!c.table_exists(QStringLiteral("pictures"))) return std::nullopt;
    const QVariant v = c.scalar(c.sql().limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 17 AND %4 = ? AND %5 = ? ORDER BY %6")
                                                  .arg(q(c, "picture"), q(c, "pictures"), q(c, "no_sanad"), q(c, "sanad"),
                                                       q(c, "company"), q(c, "radif")),
                                              1),
                                {serial, company});
    const QByteArray bytes = v.toByteArray();
    if (!v.isValid() || v.isNull() || bytes.isEmpty()) return std::nullopt;
    return bytes;
}

db::row_set similar_items(db::connection& c, int company, const QString& part) {
    return c.query(QStringLiteral("SELECT p.%1, p.%2, p.%3, p.%4, p.%5, p.%6, p.%7, p.%8 FROM %9 s JOIN %10 p "
                                  "ON trim(p.%1) = trim(s.%11) AND p.%12 = s.%12 WHERE s.%12 = ? AND trim(s.%13) = ? "
                                  "ORDER BY p.%1")
                       .arg(q(c, "number"), q(c, "name"), q(c, "quantity"), q(c, "f_quantity"), q(c, "last_kharid"),
                            q(c, "max_kharid"), q(c, "last_sale"), q(c, "max_sale"), q(c, "stock_part_similar"),
                            q(c, "stock_part"), q(c, "part_similar"), q(c, "company"), q(c, "part")),
                   {company, part.trimmed()});
}

db::row_set item_sellers(db::connection& c, int company, const QString& part) {
    return c.query(QStringLiteral("SELECT f.%1 AS %2, trim(trim(p.%3) || ' ' || trim(p.%4)) AS %5, f.%6, f.%7 FROM %8 f "
                                  "LEFT JOIN %9 p ON trim(p.%1) = trim(f.%1) AND p.%10 = f.%10 "
                                  "WHERE f.%10 = ? AND trim(f.%11) = ? ORDER BY f.%1")
                       .arg(q(c, "serial"), q(c, "person"), q(c, "family"), q(c, "name"), q(c, "person_name"),
                            q(c, "fee"), q(c, "attach"), q(c, "file_person_part"), q(c, "file_person"), q(c, "company"),
                            q(c, "part")),
                   {company, part.trimmed()});
}

std::optional<person_name> find_person_name(db::connection& c, int company, const QString& serial) {
    const db::row_set rows = c.query(
        c.sql().limit(QStringLiteral("SELECT trim(trim(%1) || ' ' || trim(%2) || ' ' || trim(%3)) AS %2, %4 FROM %5 "
                                     "WHERE %6 = ? AND trim(%7) = ?")
                          .arg(q(c, "family"), q(c, "name"), q(c, "laghab"), q(c, "no_person"), q(c, "file_person"),
                               q(c, "company"), q(c, "serial")),
                      1),
        {company, serial.trimmed()});
    if (rows.empty()) return std::nullopt;
    return person_name{rows.value_at(0, 0).toString().trimmed(), rows.value_at(0, 1).toString().trimmed()};
}

std::optional<double> item_zarib1(db::connection& c, int company, const QString& part) {
    const QVariant v = c.scalar(c.sql().limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND trim(%4) = ?")
                                                  .arg(q(c, "zarib1"), q(c, "stock_part"), q(c, "company"), q(c, "number")),
                                              1),
                                {company, part.trimmed()});
    if (!v.isValid()) return std::nullopt;
    return v.isNull() ? 0.0 : v.toDouble();
}

db::row_set invoice_referrals(db::connection& c, int company, qint64 serial) {
    if (!c.table_exists(QStringLiteral("dabir_auto_arja"))) return {};
    return c.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = 24 AND %3 = ? AND %4 = ? ORDER BY %5")
                       .arg(q(c, "dabir_auto_arja"), q(c, "no"), q(c, "daftar_num"), q(c, "company"), q(c, "zaman_arja")),
                   {serial, company});
}

db::row_set invoice_history(db::connection& c, int company, qint64 serial) {
    if (!c.table_exists(QStringLiteral("zavlin_sanad_save"))) return {};
    return c.query(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = 20 AND %6 = ? AND %7 = ? ORDER BY %3")
                       .arg(q(c, "carbar"), q(c, "amal"), q(c, "datetime"), q(c, "zavlin_sanad_save"), q(c, "no_sanad"),
                            q(c, "sanad"), q(c, "company")),
                   {serial, company});
}

bool linked_document_exists(db::connection& c, int company, bool voucher, qint64 number) {
    const db::dialect& d = c.sql();
    const QString sql = voucher ? QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?")
                                      .arg(d.quote(QStringLiteral("hasab_sanad")), d.quote(QStringLiteral("company")),
                                           d.quote(QStringLiteral("paygir")))
                                : QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = 2 AND %4 = ?")
                                      .arg(d.quote(QStringLiteral("stock_book")), d.quote(QStringLiteral("company")),
                                           d.quote(QStringLiteral("no_sanad")), d.quote(QStringLiteral("serial")));
    return !c.query(sql, {company, number}).empty();
}

}  // namespace sales
