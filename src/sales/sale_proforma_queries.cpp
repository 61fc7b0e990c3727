/*
 * Builds and runs the two reads behind the pro-forma search tab: the filtered list of pro-formas
 * and the lines of one of them. The list query grows clause by clause: small helpers turn a typed
 * box into a bound or into no condition, and the builder's lambdas append clause text and bound
 * value together, so question marks and binds stay in the same order. Line conditions gather apart
 * and end in one EXISTS clause. A written-out copy of the conditions is only measured, and a
 * search whose copy is too long is refused before the list query runs.
 */
#include "sales/sale_proforma_queries.h"

#include <cmath>

#include "documents/document_numbering.h"
#include "documents/document_restrictions.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "sales/sale_invoice_search.h"
#include "sales/sale_proforma_store.h"

namespace sales {

namespace {

constexpr auto q = &db::quoted;

// A box holding just slashes and spaces counts as empty: "    /  /  " loses its slashes and trims
// to nothing, while "1402/05/01" keeps its digits and sets a bound.
bool no_date(const QString& d) {
    return QString(d).remove(QLatin1Char('/')).trimmed().isEmpty();
}

const QString invalid_number = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// A serial bound typed in a box: a whole number, grouping commas ignored.
std::optional<qint64> serial_bound(const QString& text, const QString& box) {
    // 0 stays a real bound here, unlike in value_bound. "1,250" reads as 1250; "12.5" fails the
    // whole-number conversion and the refusal carries the name of the box.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok) throw refusal(invalid_number, box);
    return v;
}

// A line value bound: the typed number rounded to a whole number; empty or 0 sets no bound.
std::optional<qint64> value_bound(const QString& text, const QString& box) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) throw refusal(invalid_number, box);
    // llround takes halves away from zero: "2.5" gives 3 and "1,250.4" gives 1250. The zero test
    // follows the rounding, so "0.4" sets no bound either.
    const qint64 whole = std::llround(v);
    if (whole == 0) return std::nullopt;
    return whole;
}

// True when the text reads as the number 0, whatever its digits ("0", "00", "0,000").
bool is_zero(const QString& text) {
    // An empty text fails the conversion and so is not zero; the caller's equal() then skips it as
    // blank. A text such as "12a" is not zero either and is compared as typed.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v == 0;
}

// The full name of the company's person whose code is in column `code` of `s`.
QString name_of(db::connection& c, const char* code) {
    // MAX makes the subquery give one value even when several rows share the code, and NULL when
    // none does, which the outer COALESCE turns into ''. The %1 survives the naming step and is
    // filled with the quoted column afterwards.
    return db::named(c,
                     u"COALESCE((SELECT MAX(trim(trim(COALESCE(f.{family}, '')) || ' ' || trim(COALESCE(f.{name}, '')) "
                     u"|| ' ' || "
                     u"trim(COALESCE(f.{laghab}, '')))) FROM {file_person} f WHERE f.{company} = s.{company} AND "
                     u"f.{serial} = s.%1), '')")
        .arg(q(c, code));
}

}  // namespace

// Each clause added to the WHERE text must push its values at the same moment, because the
// placeholders are matched by position. Only quoted column names and fixed text enter the SQL;
// what the user typed goes in as a bind.
db::row_set sale_list_sanad_distinct(db::connection& c, int company, const documents::document_restrictions& r,
                                     const proforma_search_filter& f) {
    QString where = QStringLiteral("s.%1 = ? AND s.%2 = ?").arg(q(c, "company"), q(c, "no_sanad"));
    db::binds b{company, sale_proforma_kind};
    // The conditions written out with their values, which only measures the length limit.
    QString written = QStringLiteral("s.no_sanad=3");
    // Takes the condition by value because replace() changes it. For the bound 5, a clause ending
    // in ">= ?" is measured as ending in ">= '5'"; this text never reaches the database.
    auto write = [&](QString condition, const QVariant& v) {
        written += QStringLiteral(" and ") + condition.replace(QLatin1Char('?'), u'\'' + v.toString() + u'\'');
    };
    // The normal way to add a condition with one value: clause, bind and measured text in one
    // step.
    auto add = [&](const QString& condition, const QVariant& v) {
        where += QStringLiteral(" AND ") + condition;
        b.push_back(v);
        write(condition, v);
    };
    if (const auto lo = serial_bound(f.serial_from, QStringLiteral("mserial1")))
        add(QStringLiteral("s.%1 >= ?").arg(q(c, "serial")), *lo);
    if (const auto hi = serial_bound(f.serial_to, QStringLiteral("mserial2")))
        add(QStringLiteral("s.%1 <= ?").arg(q(c, "serial")), *hi);
    // Dates are compared as text, which orders them correctly as long as both sides are written
    // year first with leading zeros: '1402/09/30' comes before '1402/10/01'.
    if (!no_date(f.date_from)) add(QStringLiteral("s.%1 >= ?").arg(q(c, "date")), f.date_from);
    if (!no_date(f.date_to)) add(QStringLiteral("s.%1 <= ?").arg(q(c, "date")), f.date_to);
    // Both sides are trimmed, so padding in the stored code does not hide a match. A blank filter
    // adds nothing.
    auto equal = [&](const QString& value, const char* column) {
        if (!value.trimmed().isEmpty()) add(QStringLiteral("trim(s.%1) = ?").arg(q(c, column)), value.trimmed());
    };
    equal(f.person, "person");
    // The position in this array pairs with f.agents: agents[0] searches person_sale, which has no
    // digit, and agents[1] searches person_sale2.
    const char* agent_columns[] = {"person_sale", "person_sale2", "person_sale3", "person_sale4"};
    for (int k = 0; k < 4; ++k) equal(f.agents[k], agent_columns[k]);
    equal(f.stock, "stock");
    equal(f.center, "center");
    // An invoice number of 0 ("0", "00", ...) names no invoice and sets no bound.
    if (!is_zero(f.factor)) equal(f.factor, "factor");
    if (const auto request = value_bound(f.request, QStringLiteral("mrequest1")))
        add(QStringLiteral("s.%1 = ?").arg(q(c, "request")), *request);
    // The remark is matched anywhere in the text, and the ESCAPE clause makes the backslash the
    // pattern's escape character, so it has to stay together with contains_pattern.
    if (!f.attach.trimmed().isEmpty())
        add(QStringLiteral("s.%1 LIKE ? ESCAPE '\\'").arg(q(c, "attach")), db::contains_pattern(f.attach));
    // The user's own centre and agent bind every search; they are no condition the user chose and
    // do not count towards the length limit.
    auto bind_only = [&](const QString& condition, const QVariant& v) {
        where += QStringLiteral(" AND ") + condition;
        b.push_back(v);
    };
    // These come on top of a centre or agent typed in the filter. A user bound to centre 2 who
    // searches for centre 3 gets both conditions and therefore an empty list.
    if (!r.centre.trimmed().isEmpty()) bind_only(QStringLiteral("s.%1 = ?").arg(q(c, "center")), r.centre.trimmed());
    if (!r.marketer.trimmed().isEmpty())
        bind_only(QStringLiteral("s.%1 = ?").arg(q(c, "person_sale")), r.marketer.trimmed());
    // The pointers keep three states apart: no box ticked adds no condition, while a ticked yes or
    // no compares the column with 1 or 0.
    const std::pair<const std::optional<bool>*, const char*> flags[] = {
        {&f.final, "final"}, {&f.batel, "batel"}, {&f.control_red, "control_red"}, {&f.control_green, "control_green"}};
    for (const auto& [value, column] : flags)
        if (*value) add(QStringLiteral("s.%1 = ?").arg(q(c, column)), **value ? 1 : 0);
    // For conditions without a value: nothing may be pushed to the binds here, or each later
    // placeholder would take the wrong value.
    auto add_fixed = [&](const QString& condition) {
        where += QStringLiteral(" AND ") + condition;
        written += QStringLiteral(" and ") + condition;
    };
    if (f.invoice_issued)
        add_fixed(*f.invoice_issued ? QStringLiteral("trim(COALESCE(s.%1, '')) <> ''").arg(q(c, "factor"))
                                    : QStringLiteral("trim(COALESCE(s.%1, '')) = ''").arg(q(c, "factor")));
    // These links are numbers, so NULL and 0 both mean that nothing was issued; the invoice link
    // above is text and is tested for blank instead.
    for (const auto& [issued, column] :
         {std::pair{f.goods_request_issued, "request_stock"}, std::pair{f.purchase_request_issued, "request"}})
        if (issued)
            add_fixed(QStringLiteral("COALESCE(s.%1, 0) %2 0")
                          .arg(q(c, column), *issued ? QStringLiteral("<>") : QStringLiteral("=")));
    // Referred to the automation user and answered there.
    if (!f.auto_user.trimmed().isEmpty()) {
        where += db::named(c,
                           u" AND s.{serial} IN (SELECT a.{daftar_num} FROM {dabir_auto_arja} a WHERE a.{company} = ? "
                           u"AND a.{no} = ? AND trim(a.{mahal}) = ? "
                           u"AND trim(COALESCE(a.{pasokh}, '')) <> '')");
        // Three values in the order of the subquery's three placeholders, which is why this
        // condition does not go through add().
        b.push_back(company);
        b.push_back(proforma_automation_kind);
        b.push_back(f.auto_user.trimmed());
        written += QStringLiteral(" and s.serial in (select daftar_num from dabir_auto_arja where company=%1 and "
                                  "no=%2 and ltrim(rtrim(mahal))='%3' and ltrim(rtrim(pasokh))<>'')")
                       .arg(company)
                       .arg(proforma_automation_kind)
                       .arg(f.auto_user.trimmed());
    }
    // Line conditions: at least one line meets them all.
    QString lines;
    db::binds line_binds;
    // The twin of add() for the alias sr. Clause and value are kept aside until the EXISTS clause
    // is put together.
    auto line = [&](const QString& condition, const QVariant& v) {
        lines += QStringLiteral(" AND ") + condition;
        line_binds.push_back(v);
        write(condition, v);
    };
    if (!f.part.trimmed().isEmpty()) line(QStringLiteral("trim(sr.%1) = ?").arg(q(c, "part")), f.part.trimmed());
    if (!f.description.trimmed().isEmpty())
        line(QStringLiteral("sr.%1 LIKE ? ESCAPE '\\'").arg(q(c, "description")), db::contains_pattern(f.description));
    if (!f.dish.trimmed().isEmpty()) line(QStringLiteral("trim(sr.%1) = ?").arg(q(c, "dish")), f.dish.trimmed());
    if (!f.dish_serial.trimmed().isEmpty())
        line(QStringLiteral("trim(sr.%1) = ?").arg(q(c, "dish_serial")), f.dish_serial.trimmed());
    const std::tuple<const QString*, const QString*, const char*, const char*, const char*> ranges[] = {
        {&f.quantity_from, &f.quantity_to, "quantity", "mquantity1", "mquantity2"},
        {&f.fee_from, &f.fee_to, "fee", "mfee1", "mfee2"},
        {&f.amount_from, &f.amount_to, "amount", "mamount1", "mamount2"},
        {&f.dollar_from, &f.dollar_to, "dollar", "mdollar1", "mdollar2"},
        {&f.takhfif_from, &f.takhfif_to, "takhfif", "mtakhfif1", "mtakhfif2"},
        {&f.takhfif_s_from, &f.takhfif_s_to, "takhfif_s", "mtakhfif_s1", "mtakhfif_s2"}};
    // SQLite keeps the widened quantity, fee and currency amount as decimal text, which a bare
    // comparison with a bound number orders as text ("10" before "2"): the bounds compare numbers.
    for (const auto& [from, to, column, from_box, to_box] : ranges) {
        // The box names go along only for the refusal. A typed lower bound of 2.5 compares with 3,
        // and a range from 0 to 10 has just its upper bound.
        if (const auto lo = value_bound(*from, QString::fromLatin1(from_box)))
            line(QStringLiteral("CAST(sr.%1 AS NUMERIC) >= ?").arg(q(c, column)), *lo);
        if (const auto hi = value_bound(*to, QString::fromLatin1(to_box)))
            line(QStringLiteral("CAST(sr.%1 AS NUMERIC) <= ?").arg(q(c, column)), *hi);
    }
    // The build serial is held as text, so it is turned into a whole number before comparing. Its
    // bounds use serial_bound, where a typed 0 does count.
    const QString lot = documents::whole_number_expression(c, QStringLiteral("sr.") + q(c, "lot_number"));
    if (const auto lo = serial_bound(f.lot_from, QStringLiteral("mlot1"))) line(lot + QStringLiteral(" >= ?"), *lo);
    if (const auto hi = serial_bound(f.lot_to, QStringLiteral("mlot2"))) line(lot + QStringLiteral(" <= ?"), *hi);
    // NULL counts as amount 0. Like the other line conditions it must hold on the same line: with
    // an item chosen, that item's line has to be the one without money.
    if (f.without_money) line(QStringLiteral("COALESCE(sr.%1, 0) = ?").arg(q(c, "amount")), 0);
    // Tested once all the user's conditions are written out, and before the query is run.
    if (written.size() > invoice_search_max_condition) throw refusal(search_condition_too_long);
    // Only pro-formas with a line are listed, and with line conditions one line meets them all.
    where += db::named(c,
                       u" AND EXISTS (SELECT 1 FROM {sale_book_radif} sr WHERE sr.{company} = s.{company} AND "
                       u"sr.{no_sanad} = s.{no_sanad} AND sr.{serial} = s.{serial}%1)")
                 .arg(lines);
    // The EXISTS clause is the last part of the WHERE text, so its values have to follow all the
    // others.
    for (const QVariant& v : line_binds) b.push_back(v);
    // Names come from subqueries instead of joins, so a name row that occurs twice cannot list a
    // pro-forma twice. The three-argument arg() fills its places in one pass and does not look for
    // place marks inside the inserted texts.
    return c.query(
        db::named(c,
                  u"SELECT s.{serial} AS serial, s.{date} AS date, %1 AS person_name, %2 AS person_sale_name, "
                  u"trim(COALESCE((SELECT MAX(w.{name}) FROM {stock_stock} w WHERE w.{company} = s.{company} AND "
                  u"w.{serial} = s.{stock}), '')) AS stock_name, "
                  u"trim(COALESCE((SELECT MAX(k.{center_name}) FROM {center} k WHERE k.{company} = s.{company} AND "
                  u"k.{center_code} = s.{center}), '')) AS center_name, "
                  u"trim(COALESCE(s.{attach}, '')) AS attach, s.{sum_amount} AS sum_amount, "
                  u"s.{sum_amount_f} AS sum_amount_f FROM {sale_book} s WHERE %3 ORDER BY s.{serial}")
            .arg(name_of(c, "person"), name_of(c, "person_sale"), where),
        b);
}

// An item missing from the item table still gives its line, with an empty part_name. A serial
// without lines gives an empty set.
db::row_set proforma_search_lines(db::connection& c, int company, qint64 serial) {
    return c.query(db::named(c,
                             u"SELECT sr.{radif} AS radif, sr.{part} AS part, COALESCE((SELECT MAX(p.{name}) FROM "
                             u"{stock_part} p WHERE p.{company} = sr.{company} "
                             u"AND p.{number} = sr.{part}), '') AS part_name, sr.{quantity} AS quantity, sr.{fee} AS "
                             u"fee, sr.{amount} AS amount, "
                             u"sr.{takhfif} AS takhfif, sr.{takhfif_s} AS takhfif_s, sr.{expire_date} AS expire_date, "
                             u"sr.{dish} AS dish, "
                             u"sr.{dish_serial} AS dish_serial, sr.{tolid_date} AS tolid_date, sr.{lot_number} AS "
                             u"lot_number FROM {sale_book_radif} sr "
                             u"WHERE sr.{company} = ? AND sr.{no_sanad} = ? AND sr.{serial} = ? ORDER BY sr.{radif}"),
                   {company, sale_proforma_kind, serial});
}

}  // namespace sales
