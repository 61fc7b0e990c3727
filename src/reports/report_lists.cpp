/*
 * Reads the pick lists and the few settings that report screens need, one SELECT per call, bound
 * to the company. Before querying, the code asks the connection whether the table or column
 * exists, so a database without it gives an empty list, false or no captions instead of a failed
 * statement. Results come back as row sets with named columns or as plain text lists, and nothing
 * is kept between calls. The two letter functions at the end use no database: index_letters gives
 * the choices, and rows_with_letter narrows a row set already read to one of them.
 */
#include "reports/report_lists.h"

#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

using namespace Qt::StringLiterals;

namespace reports {

db::row_set agents(db::connection& c, int company, report_side side) {
    return agents(c, company, side, side == report_side::sale);
}

// The join to file_person is on person and company together, so an agent without a person row in
// the same company is left out. The side picks the table and its number is also bound as no_sanad,
// so the values of report_side must stay equal to the stored numbers.
db::row_set agents(db::connection& c, int company, report_side side, bool trimmed, bool trimmed_whole) {
    const QString table = side == report_side::sale ? u"sale_visitor"_s : u"sale_agent"_s;
    // The join needs both tables. Without either one the caller still gets the three column names,
    // with no rows under them.
    if (!c.table_exists(table) || !c.table_exists(u"file_person"_s))
        return db::row_set({u"no_person"_s, u"serial"_s, u"name"_s}, {});
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    auto t = [&](const QString& n) {
        // A null joined to a text makes the whole SQL result null, so COALESCE turns a missing
        // part into an empty one. Family 'A' without name and title gives 'A' and two blanks,
        // which the outer TRIM takes off; an empty part in the middle leaves two blanks inside the
        // name.
        return (trimmed ? u"TRIM(COALESCE(f.%1, ''))"_s : u"COALESCE(f.%1, '')"_s).arg(q(n));
    };
    const QString joined = trimmed_whole ? u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s : u"%1 || ' ' || %2 || ' ' || %3"_s;
    // Sorting goes by the stored columns and not by the built name, so neither trimming switch
    // changes the order.
    return c.query(db::named(d, u"SELECT f.{no_person}, f.{serial}, %1 AS {name} FROM %2 v JOIN {file_person} f ON "
                                u"f.{serial} = v.{person} AND f.{company} = v.{company} WHERE v.{no_sanad} = ? AND "
                                u"v.{company} = ? ORDER BY f.{family}, f.{name}, f.{laghab}"_s
                                    .arg(joined.arg(t(u"family"_s), t(u"name"_s), t(u"laghab"_s)), q(table))),
                   {int(side), company});
}

// Blank and repeated texts stay in the list, so entry i is row i in radif order; a null explain
// reads as an empty text.
QStringList coded_list(db::connection& c, int company, int kind, bool trimmed) {
    if (!c.table_exists(u"list_group"_s)) return {};
    const db::dialect& d = c.sql();
    QSqlQuery r =
        c.exec(db::named(d, u"SELECT {explain} FROM {list_group} WHERE {code} = ? AND {company} = ? ORDER BY {radif}"),
               {kind, company});
    QStringList out;
    while (r.next()) out << (trimmed ? r.value(0).toString().trimmed() : r.value(0).toString());
    return out;
}

db::row_set part_mixes(db::connection& c, int company) {
    if (!c.table_exists(u"stock_part_mix"_s)) return {};
    const db::dialect& d = c.sql();
    // Rows sharing a serial fold into one, and MAX picks which of their names is shown. MAX skips
    // nulls, so a name missing in some of the rows is still found; COALESCE gives an empty text
    // when it is null in all of them.
    return c.query(u"SELECT %1, TRIM(COALESCE(MAX(%2), '')) AS %2 FROM %3 WHERE %4 = ? GROUP BY %1 ORDER BY %1"_s.arg(
                       d.quote(u"serial"_s), d.quote(u"name"_s), d.quote(u"stock_part_mix"_s), d.quote(u"company"_s)),
                   {company});
}

db::row_set collections(db::connection& c, int company, bool projects) {
    const QString table = projects ? u"projeh_collection"_s : u"center_collection"_s;
    if (!c.table_exists(table)) return {};
    const db::dialect& d = c.sql();
    // DISTINCT works on the pair after trimming, so serial 4 stored once as 'North' and once as
    // 'North ' gives one row. ORDER BY 2 means the second output column, the trimmed name.
    return c.query(u"SELECT DISTINCT %1, TRIM(COALESCE(%2, '')) AS %2 FROM %3 WHERE %4 = ? ORDER BY 2"_s.arg(
                       d.quote(u"serial"_s), d.quote(u"name"_s), d.quote(table), d.quote(u"company"_s)),
                   {company});
}

QStringList issue_natures(db::connection& c, int company, const QString& prefix, int code) {
    if (!c.table_exists(u"stock_in_out"_s)) return {};
    const db::dialect& d = c.sql();
    QSqlQuery r = c.exec(u"SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %1"_s.arg(
                             d.quote(u"name"_s), d.quote(u"stock_in_out"_s), d.quote(u"code"_s), d.quote(u"company"_s)),
                         {code, company});
    QStringList out;
    while (r.next()) {
        const QString name = r.value(0).toString().trimmed();
        // The prefix is tested here on the trimmed text, so blanks before a stored name do not
        // hide it, and a percent sign or underscore has no special meaning as it would in LIKE.
        // Case counts, and an empty prefix lets every name through.
        if (name.startsWith(prefix)) out << name;
    }
    return out;
}

db::row_set addition_kinds(db::connection& c, int company) {
    // The empty result still carries the four column names, so code that looks columns up by name
    // meets the same shape with or without the table.
    if (!c.table_exists(u"sale_add_menus"_s))
        return db::row_set({u"serial"_s, u"name"_s, u"num_add"_s, u"percent_add"_s}, {});
    return c.query(db::named(c, u"SELECT {serial}, TRIM(COALESCE({name}, '')) AS {name}, {num_add}, {percent_add} "
                                u"FROM {sale_add_menus} WHERE {company} = ? ORDER BY {serial}"),
                   {company});
}

namespace {
// Reads the query to its end and keeps the first of equal texts, compared after trimming: '12' and
// '12 ' become one entry, and the order of the query stands. A null counts as an empty text and is
// kept once.
QStringList texts(QSqlQuery r) {
    QStringList out;
    while (r.next()) {
        const QString t = r.value(0).toString().trimmed();
        if (!out.contains(t)) out << t;
    }
    return out;
}
}  // namespace

QStringList contract_numbers(db::connection& c, int company) {
    // The check is for the column and not just the table, because the filter below names it. The
    // flag is compared as the text '1'.
    if (!c.column_exists(u"gharar_sanad"_s, u"final"_s)) return {};
    const db::dialect& d = c.sql();
    return texts(c.exec(u"SELECT %1 FROM %2 WHERE %3 = '1' AND %4 = ? ORDER BY %1"_s.arg(
                            d.quote(u"number"_s), d.quote(u"gharar_sanad"_s), d.quote(u"final"_s), d.quote(u"company"_s)),
                        {company}));
}

// The inner join drops a final contract whose party has no person row in the company, so this list
// can be shorter than contract_numbers. Repeated numbers stay here, as each row has its own date
// and party.
db::row_set final_contracts(db::connection& c, int company) {
    if (!c.column_exists(u"gharar_sanad"_s, u"final"_s))
        return db::row_set({u"number"_s, u"date"_s, u"person"_s, u"mozoh"_s, u"person_name"_s}, {});
    return c.query(db::named(c,
                             u"SELECT g.{number}, g.{date}, g.person, g.mozoh, "
                             "TRIM(COALESCE(p.family, '') || ' ' || COALESCE(p.name, '') || ' ' || "
                             "COALESCE(p.laghab, '')) AS person_name FROM gharar_sanad g JOIN file_person p ON "
                             "p.company = g.company AND p.serial = g.person WHERE g.company = ? AND "
                             "g.{final} = '1' ORDER BY g.{number}"),
                   {company});
}

QStringList tax_codes(db::connection& c, int company) {
    if (!c.column_exists(u"sale_book_radif"_s, u"code_arzesh"_s)) return {};
    const db::dialect& d = c.sql();
    QSqlQuery r = c.exec(u"SELECT DISTINCT %1 FROM %2 WHERE %3 = ? ORDER BY %1"_s.arg(
                             d.quote(u"code_arzesh"_s), d.quote(u"sale_book_radif"_s), d.quote(u"company"_s)),
                         {company});
    // Each code goes through a double and back to text, which drops trailing zeros: 9.00 becomes
    // '9' and 9.50 becomes '9.5'. A null code reads as '0'.
    QStringList out;
    while (r.next()) out << QString::number(r.value(0).toDouble());
    return out;
}

}  // namespace reports

namespace reports {

bool stocktaking_declared(db::connection& c, int company) {
    if (!c.column_exists(u"stock_setup"_s, u"anbar_gardan"_s)) return false;
    const db::dialect& d = c.sql();
    const db::row_set r = c.query(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(d.quote(u"anbar_gardan"_s),
                                                                          d.quote(u"stock_setup"_s), d.quote(u"company"_s)),
                                  {company});
    // No settings row, a null and any number other than 1 all count as not declared.
    return r.record_count() > 0 && r.value_at(0, 0).toInt() == 1;
}

}  // namespace reports

namespace reports {

std::pair<QString, QString> attribute_captions(db::connection& c, int company) {
    // One query reads both captions, so both columns must exist; with just one of them the caller
    // gets two empty texts.
    if (!c.column_exists(u"stock_setup"_s, u"dish_name"_s) || !c.column_exists(u"stock_setup"_s, u"dish_name2"_s))
        return {};
    const db::dialect& d = c.sql();
    const db::row_set r =
        c.query(u"SELECT %1, %2 FROM %3 WHERE %4 = ?"_s.arg(d.quote(u"dish_name"_s), d.quote(u"dish_name2"_s),
                                                           d.quote(u"stock_setup"_s), d.quote(u"company"_s)),
                {company});
    if (r.record_count() == 0) return {};
    return {r.text_at(0, 0).trimmed(), r.text_at(0, 1).trimmed()};
}

}  // namespace reports

namespace reports {

// The optional lets a caller tell a settings row with blank captions, which gives two empty texts,
// from a missing row or column, which gives nullopt. attribute_captions makes no such difference.
std::optional<std::pair<QString, QString>> shipping_captions(db::connection& c, int company) {
    if (!c.column_exists(u"sale_setup"_s, u"takmil1"_s) || !c.column_exists(u"sale_setup"_s, u"takmil3"_s))
        return std::nullopt;
    const db::dialect& d = c.sql();
    const db::row_set r =
        c.query(u"SELECT %1, %2 FROM %3 WHERE %4 = ?"_s.arg(d.quote(u"takmil1"_s), d.quote(u"takmil3"_s),
                                                           d.quote(u"sale_setup"_s), d.quote(u"company"_s)),
                {company});
    if (r.record_count() == 0) return std::nullopt;
    return std::pair{r.text_at(0, 0).trimmed(), r.text_at(0, 1).trimmed()};
}

// The first entry stands for all letters, and rows_with_letter compares with the same text, so the
// two must change together. The same holds for the kaf, which is matched there by its exact code
// point, U+0643.
QStringList index_letters() {
    return {QStringLiteral("همه"), QStringLiteral("آ"), QStringLiteral("ا"), QStringLiteral("ب"), QStringLiteral("پ"),
            QStringLiteral("ت"),   QStringLiteral("ث"), QStringLiteral("ج"), QStringLiteral("چ"), QStringLiteral("ح"),
            QStringLiteral("خ"),   QStringLiteral("د"), QStringLiteral("ذ"), QStringLiteral("ر"), QStringLiteral("ز"),
            QStringLiteral("ژ"),   QStringLiteral("س"), QStringLiteral("ش"), QStringLiteral("ص"), QStringLiteral("ض"),
            QStringLiteral("ط"),   QStringLiteral("ظ"), QStringLiteral("ع"), QStringLiteral("غ"), QStringLiteral("ف"),
            QStringLiteral("ق"),   QStringLiteral("ك"), QStringLiteral("گ"), QStringLiteral("ل"), QStringLiteral("م"),
            QStringLiteral("ن"),   QStringLiteral("و"), QStringLiteral("ه"), QStringLiteral("ي")};
}

// Copies the matching rows whole and in their old order into a new row set; the one passed in is
// not changed. It must have a char_name column unless all rows are asked for.
db::row_set rows_with_letter(const db::row_set& rows, const QString& letter, bool both_kafs) {
    if (letter.isEmpty() || letter == QStringLiteral("همه")) return rows;
    QStringList keep{letter};
    // The widening goes one way: the Arabic kaf also finds rows stored with the Persian one, while
    // the Persian letter finds just its own rows.
    if (both_kafs && letter == QStringLiteral("ك")) keep << QStringLiteral("ک");
    std::vector<QVector<QVariant>> kept;
    for (int i = 0; i < rows.record_count(); ++i) {
        // Just the stored value is trimmed, so a letter passed with blanks around it matches no
        // row.
        if (!keep.contains(rows.text_at(i, QStringLiteral("char_name")).trimmed())) continue;
        QVector<QVariant> r;
        for (int c = 0; c < rows.columns().size(); ++c) r.push_back(rows.value_at(i, c));
        kept.push_back(r);
    }
    return rows.with_rows(kept);
}

}  // namespace reports
