/*
 * Reads the lists a request screen offers, the user's restrictions and the results of a request
 * search. Values reach the SQL as bound parameters, in the order of their question marks, so a
 * piece of condition text and its value must be added together. Restrictions read here come back
 * as the `only` lists of the centre, project and contract queries. For those an empty list matches
 * nothing, and the caller has to treat "no restriction" apart.
 */
#include "documents/request/request_queries.h"

#include "library/lookup_catalogue.h"
#include "library/refusal.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

namespace documents {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

// " IN (?, ?, ...)" for the values, appended to `values`; a list that can match nothing when
// there are none.
QString in_list(const QStringList& only, db::binds& values) {
    // A comparison with NULL is never true, so no row passes, and the statement stays valid where
    // empty brackets would not be. No value is added, as there is no mark for one.
    if (only.isEmpty()) return QStringLiteral(" IN (NULL)");
    QStringList marks;
    for (const QString& v : only) {
        // One mark and one value go in together. For "10" and "20" the text is " IN (?, ?)", and a
        // caller that began with the company ends with company, 10, 20.
        marks << QStringLiteral("?");
        values.push_back(v);
    }
    return QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QStringList distinct_texts(db::row_set r, const char* column) {
    QStringList out;
    for (r.move_first(); !r.eof(); r.move_next()) {
        // Values keep the order of their first appearance: "10 ", "", "10", "20" gives 10 and 20.
        const QString v = r.text(n(column)).trimmed();
        if (!v.isEmpty() && !out.contains(v)) out << v;
    }
    return out;
}

}  // namespace

// The sort column is a name and cannot be a bound value, so it is put into the text, chosen from
// two fixed names.
db::row_set request_coded_list(db::connection& c, int kind, int company, bool sorted) {
    return c.query(db::named(c,
                             u"SELECT TRIM({explain}) AS {explain} FROM {list_group} WHERE {code} = ? AND "
                             "{company} = ? ORDER BY %1")
                       .arg(db::quoted(c, sorted ? n("explain") : n("radif"))),
                   {kind, company});
}

request_restrictions read_request_restrictions(db::connection& c, int company, const QString& user, int kind) {
    // The order kind, company, user follows the marks of the statement below.
    const db::binds who{kind, company, user.trimmed()};
    const QString rows =
        db::named(c,
                  u"SELECT {center}, {projeh}, {gharar} FROM {control_request} WHERE {no_sanad} = ? AND "
                  "{company} = ? AND TRIM({carbar}) = ? ORDER BY {radif}");
    request_restrictions out;
    // The same query runs once for each column, as distinct_texts walks its rows to the end. The
    // three lists are independent: rows with centre 10 alone and with centre 10 and project 5 give
    // centres {10}, projects {5} and no contracts.
    out.centres = distinct_texts(c.query(rows, who), "center");
    out.projects = distinct_texts(c.query(rows, who), "projeh");
    out.contracts = distinct_texts(c.query(rows, who), "gharar");
    return out;
}

db::row_set request_centres(db::connection& c, int company, const QStringList& only) {
    db::binds v{company};
    // The company is already in `v`, so the codes land behind it, as their marks do in the
    // statement. An empty `only` gives no rows.
    const QString in = in_list(only, v);
    return c.query(db::named(c,
                             u"SELECT TRIM({center_code}) AS {center_code}, TRIM({center_name}) AS "
                             "{center_name} FROM {center} WHERE {company} = ? AND TRIM({center_code})") +
                       in + db::named(c, u" ORDER BY {center_name}"),
                   v);
}

db::row_set request_projects(db::connection& c, int company, const QStringList& only) {
    db::binds v{company};
    // This must run before the query, since it also completes `v`.
    const QString in = in_list(only, v);
    return c.query(db::named(c,
                             u"SELECT TRIM({projeh_code}) AS {projeh_code}, TRIM({projeh_name}) AS "
                             "{projeh_name} FROM {projeh} WHERE {company} = ? AND TRIM({projeh_code})") +
                       in + db::named(c, u" ORDER BY {projeh_name}"),
                   v);
}

db::row_set request_contracts(db::connection& c, int company, const std::optional<QStringList>& only) {
    db::binds v{company};
    // Nullopt adds no condition and gives all final contracts of the company; an empty list gives
    // none.
    const QString in = only ? db::named(c, u" AND TRIM(g.{number})") + in_list(*only, v) : QString();
    // The left join keeps a contract whose person has no record. COALESCE is needed because
    // joining text to NULL gives NULL: with only a family name stored, the parts make that name
    // and two spaces, which the outer TRIM removes.
    return c.query(db::named(c,
                             u"SELECT TRIM(g.{mozoh}) AS {mozoh}, TRIM(TRIM(COALESCE(p.{family}, '')) || ' ' || "
                             "TRIM(COALESCE(p.{name}, '')) || ' ' || TRIM(COALESCE(p.{laghab}, ''))) AS {person_name}, "
                             "g.{date}, TRIM(g.{number}) AS {number} FROM {gharar_sanad} g LEFT JOIN {file_person} p "
                             "ON p.{company} = g.{company} AND TRIM(p.{serial}) = TRIM(g.{person}) "
                             "WHERE g.{company} = ? AND g.{final} = '1'") +
                       in + db::named(c, u" ORDER BY g.{number}"),
                   v);
}

db::row_set request_search_items(db::connection& c, int company) {
    // The purchase list below tests neither `khadamat` nor `active_stock`, so the two lists can
    // differ in both directions.
    return c.query(db::named(c,
                             u"SELECT TRIM({number}) AS {number}, TRIM({name}) AS {name} FROM "
                             "{stock_part} WHERE {company} = ? AND {active} = 1 AND {khadamat} = 0 AND "
                             "{active_stock} = 1 ORDER BY {name}"),
                   {company});
}

db::row_set request_purchase_items(db::connection& c, int company) {
    return c.query(db::named(c,
                             u"SELECT TRIM({number}) AS {number}, TRIM({name}) AS {name} FROM "
                             "{stock_part} WHERE {company} = ? AND {active} = 1 AND {active_kharid} = 1 ORDER BY {name}"),
                   {company});
}

// The filter fields turn into conditions joined by AND, and blank ones are left out. Conditions on
// `r` are tested on one joined line at a time, so they must all hold for the same line: a request
// with item A at 5 and item B at 20 is not found by item A with a quantity from 10.
db::row_set search_goods_requests(db::connection& c, int company, const goods_request_filter& f, request_book book) {
    const QString empty_date = QStringLiteral("    /  /  ");
    QString where;
    db::binds v{company};
    auto add = [&](const QString& value, const char* condition, const QVariant& bound) {
        // A date without digits still holds its slashes, so trimming does not make it blank and it
        // needs its own comparison.
        if (value.trimmed().isEmpty() || value == empty_date) return;
        where += QStringLiteral(" AND ") + QString::fromLatin1(condition);
        // Each condition has exactly one mark and is added along with its value. That keeps `v` in
        // step with `where`, behind the company, whose mark comes first.
        v.push_back(bound);
    };
    auto text = [&](const QString& value, const char* condition) { add(value, condition, value.trimmed()); };
    // Dates are compared as text, which follows the calendar as long as they are written year
    // first with leading zeros: "1402/09/30" sorts before "1402/10/01".
    auto date = [&](const QString& value, const char* condition) { add(value, condition, value); };
    auto like = [&](const QString& value, const char* condition) {
        // The conditions used with this name the backslash as escape character, which has to be
        // the one the pattern is built with.
        add(value, condition, db::contains_pattern(value));
    };
    auto number = [&](const QString& value, const char* condition) {
        // A blank bound leaves before the parse, so it means no limit and not a refusal.
        if (value.trimmed().isEmpty()) return;
        const auto q = core::quantity::parse(QString(value).remove(QLatin1Char(',')).trimmed());
        // The refusal is thrown while the conditions are still being gathered, before any query
        // has run.
        if (!q) throw refusal(not_in_list_text());
        add(value, condition, q->to_sql_number());
    };
    // Both ends are included and either may stand alone; a start above the end finds nothing.
    number(f.serial_from, "s.\"serial\" >= ?");
    number(f.serial_to, "s.\"serial\" <= ?");
    date(f.date_from, "s.\"date\" >= ?");
    date(f.date_to, "s.\"date\" <= ?");
    text(f.name_person, "TRIM(s.\"name_person\") = ?");
    text(f.vahead, "TRIM(s.\"vahead\") = ?");
    text(f.part, "TRIM(r.\"part\") = ?");
    number(f.quantity_from, "r.\"quantity\" >= ?");
    number(f.quantity_to, "r.\"quantity\" <= ?");
    like(f.attach, "s.\"attach\" LIKE ? ESCAPE '\\'");
    // The purchase side finds its approver by part of the name, the goods side by the whole name.
    const bool purchase = book == request_book::purchase;
    if (purchase)
        like(f.name_person_ok, "s.\"name_person_ok\" LIKE ? ESCAPE '\\'");
    else
        text(f.name_person_ok, "TRIM(s.\"name_person_ok\") = ?");
    number(f.quantity_ok_from, "r.\"quantity_ok\" >= ?");
    number(f.quantity_ok_to, "r.\"quantity_ok\" <= ?");
    like(f.attach_ok, "s.\"attach_ok\" LIKE ? ESCAPE '\\'");
    date(f.tayid_date_from, "s.\"tayid_date\" >= ?");
    date(f.tayid_date_to, "s.\"tayid_date\" <= ?");
    text(f.center, "TRIM(r.\"center\") = ?");
    text(f.projeh, "TRIM(r.\"projeh\") = ?");
    text(f.gharar, "TRIM(r.\"gharar\") = ?");
    text(f.dish_serial_from, "r.\"dish_serial\" >= ?");
    text(f.dish_serial_to, "r.\"dish_serial\" <= ?");
    text(f.dish, "TRIM(r.\"dish\") = ?");
    // Purchase requests have no delivery fields.
    if (!purchase) {
        // These columns are named only for the goods tables, so a purchase search ignores whatever
        // the filter holds in these fields.
        like(f.name_driver, "s.\"name_driver\" LIKE ? ESCAPE '\\'");
        text(f.car_driver, "TRIM(s.\"car_driver\") = ?");
        text(f.num_distribute, "TRIM(s.\"num_distribute\") = ?");
        date(f.date_distribute, "s.\"date_distribute\" = ?");
        text(f.num_gomrok, "TRIM(s.\"num_gomrok\") = ?");
        like(f.num_barnameh, "s.\"num_barnameh\" LIKE ? ESCAPE '\\'");
        text(f.no_car, "TRIM(s.\"no_car\") = ?");
        like(f.name_barnameh, "s.\"name_barnameh\" LIKE ? ESCAPE '\\'");
    }
    // The join gives a row for each matching line, and DISTINCT brings them back to one: a request
    // with three matching lines is listed once. As it is an inner join, a request without lines is
    // not found even by an empty filter.
    return c.query(db::named(c,
                             u"SELECT DISTINCT s.{serial}, s.{date}, s.{name_person}, s.{vahead}, "
                             "s.{name_person_ok} FROM ") +
                       (purchase ? db::named(c, u"{kharid_request} s JOIN {kharid_request_radif} r ON ")
                                 : db::named(c, u"{stock_request} s JOIN {stock_request_radif} r ON ")) +
                       db::named(c, u"r.{company} = s.{company} AND r.{serial} = s.{serial} WHERE s.{company} = ?") +
                       where + db::named(c, u" ORDER BY s.{serial}"),
                   v);
}

}  // namespace documents
