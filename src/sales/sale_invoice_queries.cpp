/*
 * Builds and runs the SELECTs behind the sales invoice screen; nothing here writes. Navigation and
 * finding go through invoices_where, which fixes kind and company and adds the user's centre and
 * marketer limits, so a caller first gets the restrictions from read_sale_restrictions and passes
 * them on. The other reads stand alone and take the company as a bound value. Placeholders are
 * positional, so values must be pushed in the order their question marks appear in the text.
 * Tables that may not exist in a database are tested first and read as having no rows.
 */
#include "sales/sale_invoice_queries.h"

#include <algorithm>

#include "library/field_types.h"
#include "masterdata/lists/list_queries.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

namespace sales {

namespace {

// Quotes one table or column name for the connection's dialect; it is for identifiers, while
// values go through binds.
constexpr auto q = &db::quoted;

// The restriction conditions on `sale_book` (alias `s`), with their values appended to `b`.
QString restricted(db::connection& c, const documents::document_restrictions& r, db::binds& b) {
    // Each condition and its value are added together, which keeps text and binds in step. A blank
    // restriction adds neither and so limits nothing. Both sides are trimmed, so padding in the
    // stored code does not hide a row.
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
    // Kind and company are pushed before restricted() adds its values, matching the order of the
    // question marks. A caller that appends a further condition must push its value after this
    // call.
    b.push_back(kind);
    b.push_back(company);
    QString sql = QStringLiteral(" FROM %1 s WHERE s.%2 = ? AND s.%3 = ?").arg(q(c, "sale_book"), q(c, "no_sanad"),
                                                                              q(c, "company"));
    return sql + restricted(c, r, b);
}

// MIN and MAX over no rows give NULL, which toLongLong would turn into serial 0; the test keeps
// "none found" apart from a number.
std::optional<qint64> serial_of(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toLongLong();
}

// `fn` goes into the SQL as text and cannot be bound, so it must stay a constant from the code;
// the callers here pass MIN and MAX.
std::optional<qint64> aggregate(db::connection& c, int company, const documents::document_restrictions& r,
                                const char* fn, int kind) {
    db::binds b;
    const QString where = invoices_where(c, company, r, b, kind);
    return serial_of(c.scalar(QStringLiteral("SELECT %1(s.%2)").arg(QString::fromLatin1(fn), q(c, "serial")) + where, b));
}

// Takes no kind, so it searches sales invoices (kind 1) only. When several invoices carry the same
// value, the order by serial with a limit of 1 picks the lowest: serials 12 and 30 with one
// printed number give 12.
std::optional<qint64> first_with(db::connection& c, int company, const documents::document_restrictions& r,
                                 const char* column, const QString& value) {
    db::binds b;
    QString sql = QStringLiteral("SELECT s.%1").arg(q(c, "serial")) + invoices_where(c, company, r, b);
    sql += QStringLiteral(" AND trim(s.%1) = ? ORDER BY s.%2").arg(q(c, column), q(c, "serial"));
    b.push_back(value.trimmed());
    return serial_of(c.scalar(c.sql().limit(sql, 1), b));
}

}  // namespace

// The result feeds the `r` parameter of the navigation functions. An empty centre or marketer in
// it means no limit of that sort, so a user without rows in either table sees every invoice of the
// company.
documents::document_restrictions read_sale_restrictions(db::connection& c, int company, const QString& user_name,
                                                         const char* marketer_column) {
    documents::document_restrictions r;
    // One reader serves both tables: `column` is the code to return and `allows` the column that
    // must hold the permitting word. The names are set by arg() after named() has replaced the
    // braces, and the binds follow as user, company, word.
    auto read = [&](const char* table, const char* column, const char* allows) -> QString {
        if (!c.table_exists(QString::fromLatin1(table))) return {};
        const db::row_set rows = c.query(
            c.sql().limit(
                db::named(c, u"SELECT %1, {active} FROM %2 WHERE trim({carbar}) = ? AND {company} = ? AND trim(%3) = ?")
                    .arg(q(c, column), q(c, table), q(c, allows)),
                1),
            {user_name.trimmed(), company, QStringLiteral("دارد")});
        // Here 0 means active, the reverse of `active` in stock_part, where sale_item_list asks
        // for 1. A row with 1 is ignored and leaves the user unrestricted.
        if (rows.empty() || rows.value_at(0, QStringLiteral("active")).toInt() != 0) return {};
        return rows.value_at(0, QString::fromLatin1(column)).toString().trimmed();
    };
    r.centre = read("sale_control_center", "center", "sale");
    r.marketer = read("sale_control_bazar", "person", marketer_column);
    return r;
}

// Gives nullopt when the restrictions leave no document of the kind.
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
    // Without restrictions no query is made, so the number may belong to no invoice: from serial 1
    // the answer is 0, and gaps are not skipped.
    if (!r.any()) return serial - 1;
    db::binds b;
    QString sql = QStringLiteral("SELECT MAX(s.%1)").arg(q(c, "serial")) + invoices_where(c, company, r, b, kind);
    // Strictly below, so the current invoice is not returned again. With permitted serials 3, 7
    // and 12, the one before 7 is 3, and before 3 there is nullopt.
    sql += QStringLiteral(" AND s.%1 < ?").arg(q(c, "serial"));
    b.push_back(serial);
    return serial_of(c.scalar(sql, b));
}

std::optional<qint64> invoice_serial_after(db::connection& c, int company, const documents::document_restrictions& r,
                                           qint64 serial, int kind) {
    // Mirrors invoice_serial_before: past the last invoice an unrestricted user still gets a
    // number, while a restricted one gets nullopt.
    if (!r.any()) return serial + 1;
    db::binds b;
    QString sql = QStringLiteral("SELECT MIN(s.%1)").arg(q(c, "serial")) + invoices_where(c, company, r, b, kind);
    sql += QStringLiteral(" AND s.%1 > ?").arg(q(c, "serial"));
    b.push_back(serial);
    return serial_of(c.scalar(sql, b));
}

// The navigation functions do not look at lines, so a serial they return can still be refused
// here, for instance an invoice whose lines all have quantity 0.
bool invoice_visible(db::connection& c, int company, const documents::document_restrictions& r, qint64 serial,
                     int kind) {
    db::binds b;
    QString sql = QStringLiteral("SELECT COUNT(*)") + invoices_where(c, company, r, b, kind);
    // The line must match on company, kind and serial together, since documents of other kinds
    // share both tables and may have the same serial. The cast makes the comparison with 0
    // numeric.
    sql += db::named(c,
                     u" AND s.{serial} = ? AND EXISTS (SELECT 1 FROM {sale_book_radif} sr WHERE sr.{company} = "
                     u"s.{company} AND sr.{no_sanad} = s.{no_sanad} AND "
                     u"sr.{serial} = s.{serial} AND CAST(sr.{quantity} AS NUMERIC) > 0)");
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

// MAX works on the date texts, which sort in date order; with no final document it is NULL and
// becomes an empty string.
QString latest_final_date(db::connection& c, int company, int kind) {
    return c
        .scalar(
            db::named(c, u"SELECT MAX({date}) FROM {sale_book} WHERE {no_sanad} = ? AND {company} = ? AND {final} = 1"),
            {kind, company})
        .toString();
}

// A NULL setting reads as 0 too, the same as a missing row.
qint64 sale_add_new_date(db::connection& c, int company) {
    return c.scalar(db::named(c, u"SELECT {add_new_date} FROM {sale_setup} WHERE {company} = ?"), {company}).toLongLong();
}

sale_max_min sale_max_min_date(db::connection& c, int company, int kind, bool finalised_only) {
    sale_max_min out;
    // Both queries below share this condition and its two binds, so the printed numbers are taken
    // from the same documents as the dates and serials.
    const QString where = db::named(c, u"{no_sanad} = ? AND {company} = ?") +
                          (finalised_only ? db::named(c, u" AND {final} = 1") : QString());
    // Dates are ten-character texts that sort as they read.
    const db::row_set r = c.query(
        db::named(c, u"SELECT MAX({date}), MIN({date}), MAX({serial}), MIN({serial}), COUNT(*) FROM {sale_book} WHERE ") +
            where,
        {kind, company});
    // An aggregate without GROUP BY returns a row even when nothing matches, so the count decides.
    // On zero the defaults stand: `any` false, serials 0, no greatest number.
    if (r.empty() || r.value_at(0, 4).toLongLong() == 0) return out;
    out.any = true;
    out.max_date = r.value_at(0, 0).toString();
    out.min_date = r.value_at(0, 1).toString();
    out.max_serial = r.value_at(0, 2).toLongLong();
    out.min_serial = r.value_at(0, 3).toLongLong();
    // Printed numbers are texts; the greatest of those that are whole numbers.
    const db::row_set factors =
        c.query(db::named(c, u"SELECT DISTINCT {factor} FROM {sale_book} WHERE ") + where, {kind, company});
    // The maximum is taken on parsed numbers because texts compare by character: among "9" and
    // "10" SQL's MAX would give "9", this loop gives 10. Texts that do not parse are skipped, and
    // if none parses max_factor stays unset.
    for (int i = 0; i < factors.record_count(); ++i) {
        const auto v = fields::parse_units(factors.value_at(i, 0).toString().trimmed(), 0, false);
        if (v && (!out.max_factor || *v > *out.max_factor)) out.max_factor = *v;
    }
    return out;
}

// The company is bound twice, for the agent and for the person. The inner join drops an agent
// whose person record is missing.
db::row_set sale_agent_list(db::connection& c, int company, const QString& marketer_restriction) {
    db::binds b{company, company};
    QString sql = db::named(
        c,
        u"SELECT p.{no_person}, p.{serial}, trim(trim(p.{family}) || ' ' || trim(p.{name}) || ' ' || trim(p.{laghab})) "
        u"AS {name} "
        u"FROM {sale_visitor} v JOIN {file_person} p ON p.{serial} = v.{person} AND p.{company} = v.{company} "
        u"WHERE v.{no_sanad} = 1 AND v.{company} = ? AND p.{company} = ?");
    if (!marketer_restriction.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND trim(v.%1) = ?").arg(q(c, "person"));
        b.push_back(marketer_restriction.trimmed());
    }
    // The columns are qualified with `p` so that the list sorts by the stored family and first
    // name; a bare `name` could mean the joined full name selected above.
    sql += QStringLiteral(" ORDER BY p.%1, p.%2, p.%3").arg(q(c, "family"), q(c, "name"), q(c, "laghab"));
    return c.query(sql, b);
}

db::row_set sale_add_menus_list(db::connection& c, int company) {
    return c.query(db::named(c,
                             u"SELECT {serial}, {name}, {percent_add}, {num_add}, {no_add}, {arzesh}, {mabna}, "
                             u"{mabna_takhfif}, {takhfif} FROM {sale_add_menus} WHERE {company} = ? ORDER BY {serial}"),
                   {company});
}

// `finding_kind` selects which set of allowed accounts in hasab_finding is read. An entry is
// listed only if its account exists in the same company at level 4.
db::row_set sale_moein_list(db::connection& c, int company, int finding_kind) {
    return c.query(db::named(c,
                             u"SELECT f.{moein} AS {number}, h.{name}, h.{taf_ok} FROM {hasab_finding} f JOIN "
                             u"{hasab_hasab} h ON h.{number} = f.{moein} AND h.{company} = f.{company} "
                             u"WHERE h.{level_hasab} = 4 AND f.{no_sanad} = ? AND f.{company} = ? ORDER BY f.{moein}"),
                   {finding_kind, company});
}

// `final` is compared here as trimmed text with '1', unlike the numeric test on sale_book.
// COALESCE turns the NULL name left by an unmatched join into an empty text.
db::row_set sale_gharar_list(db::connection& c, int company) {
    return c.query(
        db::named(
            c,
            u"SELECT g.{payman}, g.{number}, g.{date}, g.{person}, g.{mozoh}, "
            u"COALESCE(trim(trim(p.{family}) || ' ' || trim(p.{name}) || ' ' || trim(p.{laghab})), '') AS {person_name} "
            // A contract whose party is gone from the persons is listed with no name.
            u"FROM {gharar_sanad} g LEFT JOIN {file_person} p ON p.{serial} = g.{person} AND p.{company} = g.{company} "
            u"WHERE trim(g.{final}) = '1' AND g.{company} = ? ORDER BY g.{number}"),
        {company});
}

QStringList sale_in_out_list(db::connection& c, int company) {
    QStringList out;
    // Kind 2 asks for the stock issues. The prefix is compared after trimming and is four
    // characters long, hence left(4).
    for (const QString& name : masterdata::lists::stock_list_in_out(c, 2, company))
        if (name.trimmed().left(4) == QStringLiteral("فروش")) out << name.trimmed();
    return out;
}

// A missing settings row or a NULL also reads as 0, so the columns are then hidden.
bool letter_columns_shown(db::connection& c, int company) {
    return c.scalar(db::named(c.sql(), u"SELECT {dabir} FROM {sale_setup} WHERE {company} = ?"), {company}).toLongLong() != 0;
}

QStringList sale_return_in_out_list(db::connection& c, int company) {
    QStringList out;
    // Kind 1 asks for the receipts, and the word may stand anywhere in the name, a wider test than
    // the prefix in sale_in_out_list.
    for (const QString& name : masterdata::lists::stock_list_in_out(c, 1, company))
        if (name.contains(QStringLiteral("فروش"))) out << name.trimmed();
    return out;
}

// An item needs both flags at 1; one that is active but not for sale is left out.
db::row_set sale_item_list(db::connection& c, int company) {
    return c.query(db::named(c,
                             u"SELECT {number}, {name}, {unit}, {quantity}, {f_quantity}, {price}, {last_sale}, "
                             u"{max_sale}, {last_kharid} FROM {stock_part} "
                             u"WHERE {company} = ? AND {active} = 1 AND {active_sale} = 1 ORDER BY {number}"),
                   {company});
}

// Stock is receipts less issues summed over the lines, without cancelled documents (`batel` other
// than 0). The two modes return different columns: `quantity` is absent when `final_only` is set,
// so a caller must not read it then.
db::row_set item_expiry_list(db::connection& c, int company, const QString& part, bool final_only) {
    // Final documents alone: their stock per date, a date found only on other documents not listed.
    if (final_only)
        return c.query(
            db::named(c,
                      u"SELECT r.{expire_date}, SUM(r.{i_quantity} - r.{o_quantity}) AS {f_quantity} "
                      u"FROM {stock_book} b JOIN {stock_book_radif} r ON r.{serial} = b.{serial} AND r.{no_sanad} = "
                      u"b.{no_sanad} AND r.{company} = b.{company} "
                      u"WHERE b.{final} = 1 AND b.{batel} = 0 AND b.{company} = ? AND trim(r.{part}) = ? "
                      u"GROUP BY r.{expire_date} ORDER BY r.{expire_date}"),
            {company, part.trimmed()});
    // Grouping by `final` as well as date can give two rows for one date. With final lines of 10
    // in and 4 out and a non-final line of 2 out, the rows are quantity -2 with f_quantity 0, then
    // quantity 0 with f_quantity 6. A caller wanting one figure per date has to add them up.
    return c.query(
        db::named(c,
                  u"SELECT r.{expire_date}, "
                  u"SUM(CASE WHEN b.{final} = 1 THEN 0 ELSE r.{i_quantity} - r.{o_quantity} END) AS {quantity}, "
                  u"SUM(CASE WHEN b.{final} = 1 THEN r.{i_quantity} - r.{o_quantity} ELSE 0 END) AS {f_quantity} "
                  u"FROM {stock_book} b JOIN {stock_book_radif} r ON r.{serial} = b.{serial} AND r.{no_sanad} = "
                  u"b.{no_sanad} AND r.{company} = b.{company} "
                  u"WHERE b.{batel} = 0 AND b.{company} = ? AND trim(r.{part}) = ? GROUP BY r.{expire_date}, b.{final} "
                  u"ORDER BY r.{expire_date}, b.{final}"),
        {company, part.trimmed()});
}

std::optional<QByteArray> invoice_picture(db::connection& c, int company, qint64 serial) {
    if (!c.table_exists(QStringLiteral("pictures"))) return std::nullopt;
    // Serial is bound before company here, following the order in the text. Ordering by `radif`
    // makes the single row the one with the lowest number.
    const db::row_set r = c.query(c.sql().limit(db::named(c,
                                                          u"SELECT {picture} FROM {pictures} WHERE {no_sanad} = 17 AND "
                                                          u"{sanad} = ? AND {company} = ? ORDER BY {radif}"),
                                                1),
                                  {serial, company});
    if (r.empty()) return std::nullopt;
    const QVariant v = r.value_at(0, 0);
    // A row with a NULL picture gives empty bytes, so the caller can tell it from an invoice that
    // has no row at all.
    return v.isNull() ? QByteArray() : v.toByteArray();
}

// The relation is read in one direction: a row naming B as similar to A lists B for A, but not A
// for B. Similar codes with no item in the company are dropped by the join.
db::row_set similar_items(db::connection& c, int company, const QString& part) {
    return c.query(
        db::named(c,
                  u"SELECT p.{number}, p.{name}, p.{quantity}, p.{f_quantity}, p.{last_kharid}, p.{max_kharid}, "
                  u"p.{last_sale}, p.{max_sale} FROM {stock_part_similar} s JOIN {stock_part} p "
                  u"ON trim(p.{number}) = trim(s.{part_similar}) AND p.{company} = s.{company} WHERE s.{company} = ? "
                  u"AND trim(s.{part}) = ? "
                  u"ORDER BY p.{number}"),
        {company, part.trimmed()});
}

// The left join keeps a price whose person no longer exists; `person_name` is then NULL, as there
// is no COALESCE here.
db::row_set item_sellers(db::connection& c, int company, const QString& part) {
    return c.query(
        db::named(c,
                  u"SELECT f.{serial} AS {person}, trim(trim(p.{family}) || ' ' || trim(p.{name})) AS {person_name}, "
                  u"f.{fee}, f.{attach} FROM {file_person_part} f "
                  u"LEFT JOIN {file_person} p ON trim(p.{serial}) = trim(f.{serial}) AND p.{company} = f.{company} "
                  u"WHERE f.{company} = ? AND trim(f.{part}) = ? ORDER BY f.{serial}"),
        {company, part.trimmed()});
}

std::optional<person_name> find_person_name(db::connection& c, int company, const QString& serial) {
    const db::row_set rows =
        c.query(c.sql().limit(db::named(c,
                                        u"SELECT trim(trim({family}) || ' ' || trim({name}) || ' ' || trim({laghab})) "
                                        u"AS {name}, {no_person} FROM {file_person} "
                                        u"WHERE {company} = ? AND trim({serial}) = ?"),
                              1),
                {company, serial.trimmed()});
    // Lets the caller tell an unknown code from a person whose name is blank, which comes back as
    // an empty `name`.
    if (rows.empty()) return std::nullopt;
    return person_name{rows.value_at(0, 0).toString().trimmed(), rows.value_at(0, 1).toString().trimmed()};
}

std::optional<double> item_zarib1(db::connection& c, int company, const QString& part) {
    const QVariant v = c.scalar(c.sql().limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND trim(%4) = ?")
                                                  .arg(q(c, "zarib1"), q(c, "stock_part"), q(c, "company"), q(c, "number")),
                                              1),
                                {company, part.trimmed()});
    // An invalid variant also counts as null in Qt, so validity is tested first: no row gives
    // nullopt, a stored NULL gives 0.0. A caller that divides by the result has to allow for zero.
    if (!v.isValid()) return std::nullopt;
    return v.isNull() ? 0.0 : v.toDouble();
}

// The invoice has a different kind number in each table: 24 here, 20 in the action log, 17 in
// `pictures` and 1 in `sale_book`. They are not interchangeable.
db::row_set invoice_referrals(db::connection& c, int company, qint64 serial) {
    if (!c.table_exists(QStringLiteral("dabir_auto_arja"))) return {};
    return c.query(db::named(c,
                             u"SELECT * FROM {dabir_auto_arja} WHERE {no} = 24 AND {daftar_num} = ? AND {company} = ? "
                             u"ORDER BY {zaman_arja}"),
                   {serial, company});
}

// Rows come oldest first; without the table the history is simply empty.
db::row_set invoice_history(db::connection& c, int company, qint64 serial) {
    if (!c.table_exists(QStringLiteral("zavlin_sanad_save"))) return {};
    return c.query(db::named(c,
                             u"SELECT {carbar}, {amal}, {datetime} FROM {zavlin_sanad_save} WHERE {no_sanad} = 20 AND "
                             u"{sanad} = ? AND {company} = ? ORDER BY {datetime}"),
                   {serial, company});
}

bool linked_document_exists(db::connection& c, int company, bool voucher, qint64 number) {
    const db::dialect& d = c.sql();
    // Both texts take company and then number, so one call with the same binds serves either. The
    // number means different things: a tracking number for a voucher, a serial for a stock slip.
    const QString sql = voucher ? QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?")
                                      .arg(d.quote(QStringLiteral("hasab_sanad")), d.quote(QStringLiteral("company")),
                                           d.quote(QStringLiteral("paygir")))
                                : QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = 2 AND %4 = ?")
                                      .arg(d.quote(QStringLiteral("stock_book")), d.quote(QStringLiteral("company")),
                                           d.quote(QStringLiteral("no_sanad")), d.quote(QStringLiteral("serial")));
    return !c.query(sql, {company, number}).empty();
}

tax_rates invoice_tax_rates(db::connection& c, int company, const std::vector<sale_invoice_addition>& additions) {
    tax_rates rates;
    // Only the first addition with `arzesh` 1 counts, in the order the caller passes them: with
    // serials 4, 7 and 9 having `arzesh` 0, 1 and 1, the rates of 7 are read.
    const auto vat = std::find_if(additions.begin(), additions.end(),
                                  [](const sale_invoice_addition& a) { return a.arzesh == 1; });
    if (vat == additions.end()) return rates;
    const db::row_set r = c.query(db::named(c,
                                            u"SELECT CAST({zarib24} AS TEXT), CAST({zarib36} AS TEXT) FROM "
                                            u"{sale_add_menus} WHERE {company} = ? AND {serial} = ?"),
                                  {company, vat->serial});
    if (!r.empty()) {
        // A value from_db cannot turn into a rate becomes the default rate, each of the two on its
        // own, so one bad column does not discard the other.
        rates.zarib24 = record_rate::from_db(r.value_at(0, 0)).value_or(record_rate{});
        rates.zarib36 = record_rate::from_db(r.value_at(0, 1)).value_or(record_rate{});
    }
    return rates;
}

}  // namespace sales
