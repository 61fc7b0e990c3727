/*
 * Builds and runs the SELECT statements behind the purchase screens and shapes their rows for
 * display. Both searches pass the typed boxes through `search_conditions`, which turns them into
 * one filter over the header `s` and the line `sr`, or throws a refusal before a search statement
 * runs. Values travel in a bind list that has to be filled in the order the question marks stand
 * in the text: in the searches company, kinds, then the filter's values. Returns are stored
 * negated, so bounds, totals and some shown columns turn the sign on the way. No state is kept
 * between calls.
 */
#include "purchase/kharid_invoice_queries.h"

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "purchase/kharid_invoice_record.h"
#include "purchase/kharid_invoice_rules.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace purchase {

namespace {

// Thrown for a box whose number cannot be read, with the box's name as the second part of the
// refusal. Dates bring their own message from `jalali_date_error`.
const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;

// A date box left alone holds the mask of spaces and slashes, which trimming does not empty, so it
// is compared with the empty date as well.
bool blank_date(const QString& d) {
    return d.trimmed().isEmpty() || d == empty_jalali_date;
}

// "?, ?" for the kinds, whose values are appended to `b`.
QString kind_marks(const kharid_kinds& k, db::binds& b) {
    // The marks and the values are made in one pass so their counts agree. The values land at the
    // end of `b` at the moment of the call, so a caller binds whatever stands before the IN list
    // first and whatever stands after it later.
    QStringList marks;
    for (int kind : k.kinds) {
        marks << u"?"_s;
        b.push_back(kind);
    }
    return marks.join(u", "_s);
}

// The test that a line's quantity (the quoted column `quantity`) has the kinds' sign.
QString line_sign_test(const kharid_kinds& k, const QString& quantity) {
    // The cast matters where the quantity is kept as decimal text, which would not compare with 0
    // as a number. A `line_sign` of 0 would come out as "> 0" here, so callers leave the test out
    // in that case.
    return u"CAST(sr.%1 AS NUMERIC) %2 0"_s.arg(quantity, k.line_sign < 0 ? u"<"_s : u">"_s);
}

}  // namespace

std::optional<qint64> kharid_serial_near(db::connection& c, int company, qint64 serial, int direction,
                                         const kharid_kinds& kinds) {
    // The nearest serial is an aggregate over one side of `serial`: with serials 3, 5 and 9
    // stored, asking from 5 gives MIN over "> 5", 9, going forward and MAX over "< 5", 3, going
    // back. A direction of 0 counts as back.
    const db::dialect& d = c.sql();
    const QString col = d.quote(u"serial"_s);
    db::binds b{company};
    const QString marks = kind_marks(kinds, b);
    QString sql = db::named(d, u"SELECT %1(%2) FROM {sale_book} WHERE {company} = ? AND {no_sanad} IN (%3)")
                      .arg(direction > 0 ? u"MIN"_s : u"MAX"_s, col, marks);
    // Serial 0 means no starting point: without this bound MIN is the first serial of all and MAX
    // the last.
    if (serial != 0) {
        sql += u" AND %1 %2 ?"_s.arg(col, direction > 0 ? u">"_s : u"<"_s);
        b.push_back(serial);
    }
    const QVariant v = c.scalar(sql, b);
    // MIN and MAX over no rows still return one row, holding NULL; that is how the end of the run,
    // or a company without such documents, shows.
    if (v.isNull()) return std::nullopt;
    return v.toLongLong();
}

// The conditions of the search tab's filled-in boxes over the header `s` and its line `sr`, each value
// bound. A number or date that cannot be read is refused, naming its box.
static reports::report_filter search_conditions(int company, const kharid_search_filters& f) {
    using op = reports::report_filter::op;
    // Each column that `add` names further down appears in this list; keep the two in step when a
    // box is added.
    reports::report_filter where(
        {u"s.serial"_s,     u"s.factor"_s,        u"s.date"_s,          u"s.person"_s,       u"s.person_sale"_s,
         u"s.stock"_s,      u"s.in_out"_s,        u"s.attach"_s,        u"s.final"_s,        u"s.batel"_s,
         u"s.rasmi"_s,      u"s.taxid"_s,         u"s.control_green"_s, u"s.control_red"_s,  u"s.hasab"_s,
         u"s.sanad_stock"_s, u"s.no_sanad"_s,     u"s.station"_s,       u"s.name_driver"_s,  u"s.car_driver"_s,
         u"s.num_distribute"_s, u"s.date_distribute"_s, u"s.num_gomrok"_s, u"s.num_barnameh"_s, u"sr.part"_s,
         u"sr.quantity"_s,  u"sr.fee"_s,          u"sr.amount"_s,       u"sr.dollar"_s,      u"sr.center"_s,
         u"sr.projeh"_s,    u"sr.request_number"_s, u"sr.dish"_s,       u"sr.dish_serial"_s, u"sr.description"_s});
    // SQLite keeps the widened line quantity, fee and currency amount as decimal text: their
    // bounds compare them as numbers.
    where.compare_as_numbers({u"sr.quantity"_s, u"sr.fee"_s, u"sr.dollar"_s});
    // True for returns. It affects only the bounds that are passed as signed to `line_bound`.
    const bool negated = f.kinds.line_sign < 0;
    // A number is read strictly ("1,500" is 1500, text that is no number is refused) and, for the
    // line ranges, rounded to a whole number as the boxes show it. A return's lines are stored
    // negated: the bounds of the returned magnitude turn round.
    auto read_number = [&](const QString& text, const QString& box) -> std::optional<core::quantity> {
        // An empty box gives nullopt, which the callers read as "no condition"; it is not the same
        // as a typed 0.
        if (text.trimmed().isEmpty()) return std::nullopt;
        const auto q = core::quantity::parse(text);
        // The refusal leaves the whole search, so one unreadable box stops it instead of being
        // ignored and widening the result.
        if (!q) throw refusal(invalid_text, box);
        return q;
    };
    auto serial_bound = [&](const QString& text, op how, const QString& box) {
        // The serial is not rounded as the line ranges are: units are divided back into a
        // fraction, so a lower bound of "12.5" starts at serial 13 and an upper bound of "12.5"
        // ends at 12.
        if (const auto q = read_number(text, box)) where.add(u"s.serial"_s, how, double(q->units()) / core::quantity::one);
    };
    // Meant for `ge` and `le` only: the turned branch maps anything that is not `ge` to `ge`, so
    // an equality would be lost for returns.
    auto line_bound = [&](const QString& text, const QString& column, op how, const QString& box, bool signed_) {
        const auto q = read_number(text, box);
        if (!q) return;
        // Rounded half away from zero, as the box shows the value ("12.6" is 13).
        const qint64 whole = q->format(0, false).toLongLong();
        // Negating a number reverses its order, so both the value and the comparison turn. A
        // returned quantity from 5 to 10 is stored between -10 and -5: "from 5" becomes `<= -5`
        // and "to 10" becomes `>= -10`.
        if (signed_ && negated)
            where.add(column, how == op::ge ? op::le : op::ge, -whole);
        else
            where.add(column, how, whole);
    };
    // The date is checked before it is used and then compared as text, which follows the calendar
    // because year, month and day stand in that order with fixed widths, as in "1403/01/01".
    auto date_bound = [&](const QString& value, const QString& column, op how, const QString& box) {
        if (blank_date(value)) return;
        const QString message = jalali_date_error(value);
        if (!message.isEmpty()) throw refusal(message, box);
        where.add(column, how, value);
    };
    // Both sides of the blank test and the bound value are trimmed, so a box of spaces adds
    // nothing.
    auto equal = [&](const QString& value, const QString& column) {
        if (!value.trimmed().isEmpty()) where.add(column, op::eq, value.trimmed());
    };
    // The order is that of text, not of numbers: with "9" as the lower bound, "10" is left out
    // because "1" sorts before "9".
    auto text_bound = [&](const QString& value, const QString& column, op how) {
        if (!value.trimmed().isEmpty()) where.add(column, how, value.trimmed());
    };
    // A flag that is off adds no condition; it does not ask for the opposite value. That is why
    // each yes/no column has two flags, one for 1 and one for 0.
    auto flag = [&](bool on, const QString& column, int value) {
        if (on) where.add(column, op::eq, value);
    };
    serial_bound(f.serial_from, op::ge, u"mserial1"_s);
    serial_bound(f.serial_to, op::le, u"mserial2"_s);
    text_bound(f.factor_from, u"s.factor"_s, op::ge);
    text_bound(f.factor_to, u"s.factor"_s, op::le);
    date_bound(f.date_from, u"s.date"_s, op::ge, u"mdate1"_s);
    date_bound(f.date_to, u"s.date"_s, op::le, u"mdate2"_s);
    equal(f.person, u"s.person"_s);
    equal(f.person_sale, u"s.person_sale"_s);
    equal(f.stock, u"s.stock"_s);
    equal(f.nature, u"s.in_out"_s);
    text_bound(f.station_from, u"s.station"_s, op::ge);
    text_bound(f.station_to, u"s.station"_s, op::le);
    equal(f.part, u"sr.part"_s);
    // The box's default "%" would match any item, so it is dropped and takes up none of the
    // condition's permitted length.
    if (!f.part_pattern.trimmed().isEmpty() && f.part_pattern.trimmed() != u"%"_s)
        where.add(u"sr.part"_s, op::like, f.part_pattern.trimmed());
    line_bound(f.quantity_from, u"sr.quantity"_s, op::ge, u"mquantity1"_s, true);
    line_bound(f.quantity_to, u"sr.quantity"_s, op::le, u"mquantity2"_s, true);
    // The fee bounds are the only line ranges passed as unsigned: the fee of a return is compared
    // as stored, while its quantity, amount and currency amount are turned.
    line_bound(f.fee_from, u"sr.fee"_s, op::ge, u"mfee1"_s, false);
    line_bound(f.fee_to, u"sr.fee"_s, op::le, u"mfee2"_s, false);
    line_bound(f.amount_from, u"sr.amount"_s, op::ge, u"mamount1"_s, true);
    line_bound(f.amount_to, u"sr.amount"_s, op::le, u"mamount2"_s, true);
    line_bound(f.dollar_from, u"sr.dollar"_s, op::ge, u"mdollar1"_s, true);
    line_bound(f.dollar_to, u"sr.dollar"_s, op::le, u"mdollar2"_s, true);
    equal(f.center, u"sr.center"_s);
    equal(f.projeh, u"sr.projeh"_s);
    // A typed 0 is a real condition here and finds the lines whose request number is 0, unlike the
    // stock document and voucher numbers further down.
    if (const auto q = read_number(f.request, u"request_list1"_s))
        where.add(u"sr.request_number"_s, op::eq, q->format(0, false).toLongLong());
    equal(f.dish, u"sr.dish"_s);
    text_bound(f.dish_from, u"sr.dish_serial"_s, op::ge);
    text_bound(f.dish_to, u"sr.dish_serial"_s, op::le);
    if (!f.description.trimmed().isEmpty()) where.add(u"sr.description"_s, op::contains, f.description.trimmed());
    equal(f.name_driver, u"s.name_driver"_s);
    equal(f.car_driver, u"s.car_driver"_s);
    equal(f.num_distribute, u"s.num_distribute"_s);
    if (!blank_date(f.date_distribute)) date_bound(f.date_distribute, u"s.date_distribute"_s, op::eq, u"mdate_distribute1"_s);
    equal(f.num_gomrok, u"s.num_gomrok"_s);
    equal(f.num_barnameh, u"s.num_barnameh"_s);
    // A stock document or voucher number of 0 asks for nothing.
    for (const auto& [text, column, box] : {std::tuple{f.stock_issue, u"s.sanad_stock"_s, u"msanad_stock1"_s},
                                            std::tuple{f.voucher, u"s.hasab"_s, u"mhasab1"_s}}) {
        const auto q = read_number(text, box);
        if (q && q->units() != 0) where.add(column, op::eq, q->format(0, false).toLongLong());
    }
    if (!f.attach.trimmed().isEmpty()) where.add(u"s.attach"_s, op::contains, f.attach.trimmed());
    flag(f.only_final, u"s.final"_s, 1);
    flag(f.only_unfinal, u"s.final"_s, 0);
    flag(f.batel, u"s.batel"_s, 1);
    flag(f.un_batel, u"s.batel"_s, 0);
    flag(f.rasmi, u"s.rasmi"_s, 1);
    flag(f.not_rasmi, u"s.rasmi"_s, 0);
    // COALESCE makes a NULL taxpayer number count as missing, so with these two tests each header
    // falls on exactly one side.
    if (f.with_tax) where.add_fixed(u"TRIM(COALESCE(s.taxid, '')) <> ''"_s);
    if (f.without_tax) where.add_fixed(u"TRIM(COALESCE(s.taxid, '')) = ''"_s);
    flag(f.control_green, u"s.control_green"_s, 1);
    flag(f.uncontrol_green, u"s.control_green"_s, 0);
    flag(f.control_red, u"s.control_red"_s, 1);
    flag(f.uncontrol_red, u"s.control_red"_s, 0);
    // A header without a voucher or receipt holds 0 in these columns. Typing 0 in the number boxes
    // is ignored above, so these flags are the way to ask for it.
    flag(f.no_voucher, u"s.hasab"_s, 0);
    flag(f.no_receipt, u"s.sanad_stock"_s, 0);
    // The test is on a line, not on the document: an invoice with a total of 900 is found as long
    // as one of its lines, meeting the other line boxes too, has amount 0.
    if (f.without_money) where.add_fixed(u"sr.amount = 0"_s);
    flag(f.current_year_returns, u"s.no_sanad"_s, 8);
    flag(f.earlier_year_returns, u"s.no_sanad"_s, 6);
    // Referrals of the document in the office automation under its referral kind.
    if (f.referral_kind != 0) {
        // `%1` takes the test of the answer. The two marks before it are company and referral
        // kind, so the bind lists below start with those and any value of the inserted test
        // follows.
        const QString referred =
            u"s.serial IN (SELECT a.daftar_num FROM dabir_auto_arja a WHERE a.company = ? AND a.no = ? AND %1)"_s;
        const QString answered = u"TRIM(COALESCE(a.pasokh, '')) <> ''"_s;
        const db::binds kind{company, f.referral_kind};
        // Each option adds a subquery of its own, so with two of them chosen a document qualifies
        // when one referral meets the first and a different referral meets the second.
        if (f.ok_auto) where.add_fixed(referred.arg(answered + u" AND a.ok = 1"_s), kind);
        if (f.not_ok_auto) where.add_fixed(referred.arg(answered + u" AND a.ok = 0"_s), kind);
        if (f.not_pasokh_auto) where.add_fixed(referred.arg(u"TRIM(COALESCE(a.pasokh, '')) = '' AND a.ok = 0"_s), kind);
        if (!f.referral_user.trimmed().isEmpty())
            where.add_fixed(referred.arg(answered + u" AND TRIM(a.mahal) = ?"_s),
                            {company, f.referral_kind, f.referral_user.trimmed()});
    }

    return where;
}

namespace {

const QString condition_too_long =
    u" طول رشته ارسالي به SQL بسيار بزرگ شده است لطفا از بعضي انتخابها صرف نظر نماييد "_s;

// Refuses a condition longer than 1,000 characters as it would be written out with its values,
// after the kinds it always names; the values themselves stay bound.
void refuse_long_condition(const QString& kinds_written, const reports::report_filter& where) {
    // The 5 stands for the " and " that joins the kinds to the rest, counted only when there is a
    // rest. The invoice's kinds text has 35 characters, so a filter of 960 written characters just
    // passes (35 + 5 + 960 = 1000) and one of 961 is refused.
    if (kinds_written.size() + (where.empty() ? 0 : 5 + where.written_length()) > 1000)
        throw refusal(condition_too_long);
}

}  // namespace

db::row_set search_kharid_invoices(db::connection& c, int company, const kharid_search_filters& f) {
    // Built before anything else, so a refused box or an overlong condition ends the search
    // without a query.
    const reports::report_filter where = search_conditions(company, f);
    // The invoice search (not the received pro-forma's) holds its condition to 1,000 characters.
    if (f.kinds.kinds == QList<int>{2}) refuse_long_condition(u"s.no_sanad = 2 and sr.no_sanad = 2 "_s, where);
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    // NULL has to become '' before the parts are concatenated, since NULL joined to text gives
    // NULL and one missing part would blank the whole name.
    auto text = [&](const QString& alias, const char* n) { return u"TRIM(COALESCE(%1.%2, ''))"_s.arg(alias, q(n)); };
    // The full name of the person whose code is in the header's column `code`.
    auto person_of = [&](const char* code) {
        // MAX keeps the subquery to a single value even if a code occurs twice, and the outer
        // COALESCE turns the NULL of an unknown code into ''. The outer TRIM drops the spaces left
        // by an empty first or last part.
        return db::named(d,
                         u"COALESCE((SELECT MAX(TRIM(%1 || ' ' || %2 || ' ' || %3)) FROM {file_person} x WHERE "
                         u"x.{company} = s.{company} AND x.{serial} = s.%4), "
                         u"'')")
            .arg(text(u"x"_s, "family"), text(u"x"_s, "name"), text(u"x"_s, "laghab"), q(code));
    };
    const QString person_name = person_of("person");
    const QString person_sale_name = person_of("person_sale");
    const QString stock_name = db::named(d,
                                         u"COALESCE((SELECT MAX(%1) FROM {stock_stock} x WHERE x.{company} = "
                                         u"s.{company} AND x.{serial} = s.{stock}), '')")
                                   .arg(text(u"x"_s, "name"));
    // Company comes first because its mark is the first in the statement; the name subqueries in
    // the select list take their company from `s` and add no marks.
    db::binds values{company};
    const QString kinds = kind_marks(f.kinds, values);
    // A return's total is stored negated; the list shows it as the screen does.
    const QString total = (f.kinds.line_sign < 0 ? u"-s."_s : u"s."_s) + q("sum_amount_f");
    // The text ends in AND, so whoever uses it must supply a condition and the closing bracket.
    const QString lines_of = u"SELECT 1 FROM %1 sr WHERE sr.%2 = s.%2 AND sr.%3 = s.%3 AND sr.%4 = s.%4 AND "_s.arg(
        q("sale_book_radif"), q("company"), q("no_sanad"), q("serial"));
    // Lines are tested with EXISTS, not joined, so an invoice with three matching lines still
    // gives one row, and one without lines is not listed. The line boxes share one EXISTS and must
    // be met by the same line: quantity 5 on one line and the chosen item on another is no match.
    // The sign test is a separate EXISTS and may be met by another line.
    const QString sql =
        db::named(d,
                  u"SELECT s.{serial}, s.{date}, s.{factor}, s.{final}, %1 AS person_name, %2 AS stock_name, "
                  u"%3 AS sum_amount_f, s.{no_sanad}, %4 AS attach, %5 AS person_sale_name, %6 AS taxid FROM "
                  u"{sale_book} s WHERE s.{company} = ? AND s.{no_sanad} IN (%7) ")
            .arg(person_name, stock_name, total, text(u"s"_s, "attach"), person_sale_name, text(u"s"_s, "taxid"),
                 kinds) +
        (f.kinds.line_sign == 0 ? QString()
                                : u"AND EXISTS (%1%2) "_s.arg(lines_of, line_sign_test(f.kinds, q("quantity")))) +
        u"AND EXISTS (%1"_s.arg(lines_of) +
        where.where(d) + u") ORDER BY s.%1"_s.arg(q("serial"));
    // Appended last because the filter's text stands after the kinds in the statement.
    for (const QVariant& v : where.values()) values.push_back(v);
    return c.query(sql, values);
}

db::row_set search_kharid_return_lines(db::connection& c, int company, const kharid_search_filters& f) {
    // The same boxes as the invoice search, but joined to the lines, so each matching line is a
    // row. Quantities and amounts come out with their stored sign; `kharid_found_lines_totals`
    // takes them so and turns the sums.
    const reports::report_filter where = search_conditions(company, f);
    // The length is counted with the text of kinds 6 and 8 whatever `f.kinds` holds; its 37
    // characters leave 958 for the boxes.
    refuse_long_condition(u"( s.no_sanad = 6 or s.no_sanad = 8 ) "_s, where);
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    auto text = [&](const QString& alias, const char* n) { return u"TRIM(COALESCE(%1.%2, ''))"_s.arg(alias, q(n)); };
    // The name in `table`.`name_col` of the row whose `key` equals `alias`.`code`.
    auto name_of = [&](const char* table, const char* name_col, const char* key, const QString& alias,
                       const char* code) {
        // For the warehouse this reads the largest `name` of `stock_stock` where the company is
        // that of `s` and `serial` equals `s.stock`, or '' when no row fits. `%6` is the alias of
        // the outer row, which must be one the statement defines: `s` or `sr`.
        return u"COALESCE((SELECT MAX(%1) FROM %2 x WHERE x.%3 = %6.%3 AND x.%4 = %6.%5), '')"_s.arg(
            text(u"x"_s, name_col), q(table), q("company"), q(key), q(code), alias);
    };
    auto person_of = [&](const char* code) {
        return db::named(d,
                         u"COALESCE((SELECT MAX(TRIM(%1 || ' ' || %2 || ' ' || %3)) FROM {file_person} x WHERE "
                         u"x.{company} = s.{company} AND x.{serial} = s.%4), "
                         u"'')")
            .arg(text(u"x"_s, "family"), text(u"x"_s, "name"), text(u"x"_s, "laghab"), q(code));
    };
    db::binds values{company};
    const QString kinds = kind_marks(f.kinds, values);
    // Joined from pieces that each number their `%` placeholders from 1, so each is filled in
    // before it is added to the next. The question marks are all in the last piece and the filter.
    // The cost centre table is looked for first because naming a table that does not exist would
    // fail the whole statement.
    const QString sql =
        db::named(d,
                  u"SELECT sr.{amount}, sr.{takhfif}, sr.{fee}, sr.{quantity}, sr.{carton}, %1 AS center_name, "
                  u"TRIM(COALESCE(sr.{center}, '')) AS center, "
                  u"%2 AS person_sale_name, %3 AS person_name, ")
            .arg(  // A database without the cost centres names none.
                c.table_exists(u"center"_s) ? name_of("center", "center_name", "center_code", u"sr"_s, "center")
                                            : u"''"_s,
                person_of("person_sale"), person_of("person")) +
        u"TRIM(COALESCE(s.%1, '')) AS person, %2 AS stock_name, %3 AS part_name, TRIM(sr.%4) AS part, s.%5, s.%6, "
        "s.%7, sr.%8, s.%9 "_s.arg(q("person"), name_of("stock_stock", "name", "serial", u"s"_s, "stock"),
                                   db::named(d,
                                             u"COALESCE((SELECT MAX(%1) FROM {stock_part} t WHERE t.{company} = "
                                             u"sr.{company} AND t.{number} = TRIM(sr.{part})), '')")
                                       .arg(text(u"t"_s, "name")),
                                   q("part"), q("date"), q("factor"), q("serial"), q("radif"), q("no_sanad")) +
        db::named(d,
                  u"FROM {sale_book} s JOIN {sale_book_radif} sr ON sr.{company} = s.{company} AND sr.{no_sanad} = "
                  u"s.{no_sanad} AND sr.{serial} = s.{serial} "
                  u"WHERE s.{company} = ? AND s.{no_sanad} IN (%1) AND ")
            .arg(kinds) +
        where.where(d) + u" ORDER BY s.%1, sr.%2"_s.arg(q("serial"), q("radif"));
    // Company and kinds are already in the list, in the order of their marks; the filter's values
    // close it.
    for (const QVariant& v : where.values()) values.push_back(v);
    return c.query(sql, values);
}

kharid_found_totals kharid_found_lines_totals(const db::row_set& lines) {
    // An empty list keeps the struct's defaults, "0" in each field. Lines that add up to nothing
    // take the other path, where a zero amount shows as empty text.
    if (lines.record_count() == 0) return {};
    core::quantity quantity;
    core::money amount;
    for (int i = 0; i < lines.record_count(); ++i) {
        // A value that cannot be read as a number counts as 0, so one such line does not spoil the
        // totals of the others.
        quantity = quantity + core::quantity::from_db(lines.value_at(i, u"quantity"_s)).value_or(core::quantity());
        amount = amount + core::money::from_db(lines.value_at(i, u"amount"_s)).value_or(core::money());
    }
    // Magnitudes: a return's lines are stored negated. The quantity keeps one or two decimals
    // ("5.0", "2.25"); the amount and average price are whole and grouped, a half rounded away
    // from zero, and a zero among them shows empty.
    if (quantity.units() < 0) quantity = -quantity;
    // Quantity and amount are turned independently, each by its own sum, so the average below
    // divides two magnitudes and is not negative.
    if (amount.rials() < 0) amount = -amount;
    const auto grouped = [](core::money m) { return m.is_zero() ? QString() : m.format(true); };
    kharid_found_totals t;
    t.quantity = kharid_quantity_total(quantity);
    t.amount = grouped(amount);
    // The average is weighted: lines of -2 for -200 and -3 for -400 give quantity 5, amount 600
    // and a fee of 120, not the mean of the two unit prices. With no quantity there is no quotient
    // and `fee` keeps its default "0".
    if (const auto fee = amount.divided_by(quantity, core::rounding::half_away)) t.fee = grouped(*fee);
    return t;
}

// Without the table the result is an empty set with the same column names as the query's, so a
// list bound to those names needs no special case.
db::row_set kharid_request_choices(db::connection& c, int company) {
    // A company database without the purchase requests offers none.
    if (!c.table_exists(u"kharid_request"_s))
        return db::row_set({u"serial"_s, u"date"_s, u"person_name"_s, u"attach"_s, u"person_name_ok"_s, u"vahead"_s}, {});
    const db::dialect& d = c.sql();
    // Used twice, for the requester and the approver; `code` is the column of the request `r` that
    // holds the person's serial.
    auto person = [&](const char* code) {
        return db::named(d,
                         u"COALESCE((SELECT MAX(TRIM(TRIM(COALESCE(x.{family}, '')) || ' ' || TRIM(COALESCE(x.{name}, "
                         u"'')))) FROM {file_person} x WHERE x.{company} = r.{company} AND x.{serial} = r.%1), '')")
            .arg(db::quoter(d)(code));
    };
    // The approved requests, as the lines' request list offers them.
    return c.query(db::named(d, u"SELECT r.{serial}, r.{date}, "_s) + person("person") +
                       db::named(d, u" AS person_name, TRIM(COALESCE(r.{attach}, '')) AS attach, "_s) +
                       person("person_ok") +
                       db::named(d, u" AS person_name_ok, TRIM(COALESCE(r.{vahead}, '')) AS vahead "
                                    u"FROM {kharid_request} r WHERE r.{company} = ? AND r.{tayid} = 1 "
                                    u"ORDER BY r.{serial} DESC"),
                   {company});
}

// The result has at least one row in each case: a missing table, a blank item and an item nobody
// asked for all give the placeholder, which callers recognise by serial 0.
db::row_set kharid_requests_for_item(db::connection& c, int company, const QString& part) {
    const QStringList columns{u"serial"_s,      u"date"_s,        u"quantity_ok"_s,    u"quantity"_s,
                              u"mandeh"_s,      u"name_person"_s, u"name_person_ok"_s, u"vahead"_s};
    const std::vector<QVector<QVariant>> placeholder{{0, QString(), 0, 0, 0, QString(), QString(), QString()}};
    if (!c.table_exists(u"kharid_request"_s) || part.trimmed().isEmpty()) return db::row_set(columns, placeholder);
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    auto person = [&](const char* code) {
        return db::named(d,
                         u"COALESCE((SELECT MAX(TRIM(TRIM(COALESCE(x.{family}, '')) || ' ' || TRIM(COALESCE(x.{name}, "
                         u"'')))) FROM {file_person} x "
                         u"WHERE x.{company} = r.{company} AND x.{serial} = r.%1), '')")
            .arg(q(code));
    };
    // `bought` adds up the kind 2 lines that carry this request's number and the same item,
    // leaving out headers whose `batel` is set; a NULL there counts as not set. SUM over no lines
    // is NULL, hence the COALESCE to 0. The item is trimmed on both sides, so padding does not
    // break the match.
    const db::row_set r = c.query(
        db::named(
            d,
            u"SELECT r.{serial}, r.{date}, rr.{quantity_ok}, COALESCE((SELECT SUM(sr.{quantity}) FROM "
            u"{sale_book_radif} sr JOIN {sale_book} s ON s.{company} = sr.{company} AND s.{no_sanad} = sr.{no_sanad} "
            u"AND s.{serial} = sr.{serial} WHERE sr.{company} = r.{company} AND sr.{no_sanad} = 2 AND "
            u"COALESCE(s.{batel}, 0) = 0 AND TRIM(sr.{part}) = TRIM(rr.{part}) "
            u"AND sr.{request_number} = r.{serial}), 0) AS bought, ") +
            person("person") + u" AS name_person, "_s + person("person_ok") +
            db::named(
                d,
                u" AS name_person_ok, TRIM(COALESCE(r.{vahead}, '')) AS vahead FROM {kharid_request} r JOIN "
                u"{kharid_request_radif} rr ON rr.{company} = r.{company} AND rr.{serial} = "
                u"r.{serial} WHERE r.{company} = ? AND r.{tayid} = 1 AND TRIM(rr.{part}) = ? ORDER BY r.{serial}"),
        {company, part.trimmed()});
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < r.record_count(); ++i) {
        // The rows are read by position: 2 is the approved quantity, 3 what was bought, 4 to 6 the
        // two names and the unit. A change to the select list has to be carried through here.
        const core::quantity asked = core::quantity::from_db(r.value_at(i, 2)).value_or(core::quantity());
        const core::quantity bought = core::quantity::from_db(r.value_at(i, 3)).value_or(core::quantity());
        // What remains is computed here and not held at 0: 10 asked and 4 bought leaves 6, while
        // 12 bought leaves -2.
        rows.push_back({r.value_at(i, 0).toLongLong(), r.value_at(i, 1).toString().trimmed(), asked.format(-1, false),
                        bought.format(-1, false), (asked - bought).format(-1, false), r.value_at(i, 4).toString(),
                        r.value_at(i, 5).toString(), r.value_at(i, 6).toString()});
    }
    return db::row_set(columns, rows.empty() ? placeholder : rows);
}

// MAX works on the date's text, where a blank date sorts below a real one, so a document without a
// date does not hide the dated ones.
QString latest_kharid_date(db::connection& c, int company, const kharid_kinds& kinds) {
    const db::dialect& d = c.sql();
    db::binds b{company};
    const QString marks = kind_marks(kinds, b);
    const QVariant last = c.scalar(
        db::named(d, u"SELECT MAX({date}) FROM {sale_book} WHERE {company} = ? AND {no_sanad} IN (%1)").arg(marks), b);
    // NULL means no document of those kinds; a stored blank text is treated the same, so the
    // caller gets a value in the shape of a date mask either way.
    return last.isNull() || last.toString().trimmed().isEmpty() ? empty_jalali_date : last.toString();
}

// The approval is part of the WHERE clause, so an unapproved request looks the same as one that
// does not exist: no rows.
db::row_set approved_kharid_request_lines(db::connection& c, int company, qint64 serial) {
    const QStringList columns{u"part"_s, u"part_name"_s, u"quantity_ok"_s};
    if (!c.table_exists(u"kharid_request"_s)) return db::row_set(columns, {});
    const db::dialect& d = c.sql();
    return c.query(db::named(d,
                             u"SELECT TRIM(rr.{part}) AS part, COALESCE((SELECT MAX(TRIM(p.{name})) FROM {stock_part} "
                             u"p WHERE p.{company} = rr.{company} AND "
                             u"TRIM(p.{number}) = TRIM(rr.{part})), '') AS part_name, rr.{quantity_ok} AS quantity_ok "
                             u"FROM {kharid_request} r JOIN {kharid_request_radif} rr ON rr.{company} = r.{company} "
                             u"AND rr.{serial} = r.{serial} WHERE r.{company} = ? AND r.{serial} = ? AND r.{tayid} = 1 "
                             u"ORDER BY rr.{radif}"),
                   {company, serial});
}

db::row_set found_kharid_lines(db::connection& c, int company, qint64 serial, const kharid_kinds& kinds) {
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    // Serial stands before the kinds in this statement, so both company and serial are bound
    // before `kind_marks` appends its values.
    db::binds b{company, serial};
    const QString marks = kind_marks(kinds, b);
    const bool negated = kinds.line_sign < 0;
    // Only the displayed columns are negated, so a return stored as -3 shows as 3. The sign test
    // in the WHERE clause works on the stored quantity and still asks for values below 0. Fee and
    // discount columns are passed on as stored.
    const QString quantity = (negated ? u"-sr."_s : u"sr."_s) + q("quantity");
    const QString amount = (negated ? u"-sr."_s : u"sr."_s) + q("amount");
    return c.query(
        db::named(d,
                  u"SELECT sr.{radif}, TRIM(sr.{part}) AS part, COALESCE((SELECT MAX(TRIM(t.{name})) FROM "
                  u"{stock_part} t WHERE t.{company} = sr.{company} AND t.{number} = TRIM(sr.{part})), '') AS "
                  u"part_name, %1 AS quantity, sr.{fee}, %2 AS amount, sr.{takhfif}, sr.{request_number}, "
                  u"sr.{description} FROM "
                  u"{sale_book_radif} sr WHERE sr.{company} = ? AND sr.{serial} = ? AND sr.{no_sanad} IN (%3)%4 "
                  u"ORDER BY sr.{radif}")
            .arg(quantity, amount, marks,
                 kinds.line_sign == 0 ? QString() : u" AND "_s + line_sign_test(kinds, q("quantity"))),
        b);
}

// The reading is shared with the sales side; `purchase` on the link is what marks the serial as
// that of a purchase invoice.
sales::invoice_treasury_list kharid_treasury_documents(db::connection& c, int company, qint64 serial) {
    sales::treasury_link link;
    link.purchase = true;
    return sales::invoice_treasury_documents(c, company, QString::number(serial), link);
}

kharid_print_vendor read_kharid_print_vendor(db::connection& c, int company, const QString& person) {
    // For an unknown code `found` stays false and the header texts stay empty; the result is still
    // returned, with no refusal.
    kharid_print_vendor v;
    const db::dialect& d = c.sql();
    const db::row_set row =
        c.query(d.limit(db::named(d,
                                  u"SELECT {no_person}, {sex}, {name}, {family}, {laghab}, {address}, {hasab}, {fax1}, "
                                  u"{fax2}, {mobile} FROM {file_person} WHERE {company} = ? AND {serial} = ?"),
                        1),
                {company, person.trimmed()});
    if (!row.empty()) {
        v.found = true;
        // Positions follow the select list above: 1 `sex`, 2 `name`, 3 `family`, 4 `laghab`, then
        // address, account, the two faxes and the mobile. Inserting a column there shifts the
        // numbers here.
        auto t = [&](int i) { return row.value_at(0, i).toString().trimmed(); };
        // With `no_person` 2 the name is `laghab` then `family`; for other values, NULL read as 0
        // included, it is `sex`, `laghab`, `name` and `family` in that order.
        v.display_name = row.value_at(0, 0).toLongLong() == 2 ? t(4) + QLatin1Char(' ') + t(3)
                                                               : QStringList{t(1), t(4), t(2), t(3)}.join(QLatin1Char(' '));
        v.address = t(5);
        v.hasab = t(6);
        v.fax1 = t(7);
        v.fax2 = t(8);
        v.mobile = t(9);
    }
    // A vendor can have several telephone rows, so they are read by a query of their own; joining
    // them to the vendor's row would repeat it for each number.
    const db::row_set tels = c.query(
        db::named(d, u"SELECT {tel} FROM {file_person_tel} WHERE {company} = ? AND {serial} = ? ORDER BY {radif}"),
        {company, person.trimmed()});
    for (int i = 0; i < tels.record_count(); ++i) v.tels << tels.value_at(i, 0).toString().trimmed();
    return v;
}

std::optional<account_totals> hasab_taraz_az(db::connection& c, int company, const QString& detail_account) {
    // No account, no balance: an empty code would gather the lines that name no detail account.
    if (detail_account.trimmed().isEmpty()) return std::nullopt;
    const db::dialect& d = c.sql();
    // The count is read along with the sums because the COALESCEd sums alone cannot tell an
    // account without lines from one whose amounts are 0. Only vouchers whose `final` is '1' take
    // part.
    const db::row_set r = c.query(
        db::named(d,
                  u"SELECT COUNT(*), COALESCE(SUM(r.{debit}), 0), COALESCE(SUM(r.{credit}), 0) FROM "
                  u"{hasab_sanad_radif} r JOIN {hasab_sanad} s ON s.{company} = r.{company} AND "
                  u"s.{serial} = r.{serial} WHERE r.{company} = ? AND TRIM(s.{final}) = '1' AND TRIM(r.{number5}) = ?"),
        {company, detail_account.trimmed()});
    // The aggregate returns a row even when nothing matched, so the count decides. An account with
    // 500 debit and 500 credit is returned with both totals, although its balance is 0.
    if (r.empty() || r.value_at(0, 0).toLongLong() == 0) return std::nullopt;
    return account_totals{core::money::from_db(r.value_at(0, 1)).value_or(core::money()),
                          core::money::from_db(r.value_at(0, 2)).value_or(core::money())};
}

}  // namespace purchase
