/*
 * Reads sales returns from the database: finding and stepping through serials, working out what
 * may still be returned, searching return lines by many filters, and fetching the company and
 * buyer details for printing. Each query is limited to the company passed in, and nothing is kept
 * between calls. Returns come in two kinds, current year and earlier year; the serial lookups and
 * the search accept both, while the returnable quantities count the current-year kind alone. SQL
 * text and bound values are built side by side, so their order has to stay in step.
 */
#include "sales/sale_return_queries.h"

#include <cmath>

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "reports/report_filter.h"
#include "sales/sale_return_record.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;

bool blank_date(const QString& d) {
    return d.trimmed().isEmpty() || d == empty_jalali_date;
}

}  // namespace

// A positive direction gives the nearest higher serial, any other the nearest lower one; serial 0
// drops the bound and gives the first or last return. With returns 3, 7 and 9, (7, 1) gives 9, (7,
// -1) gives 3, (0, 1) gives 3, (0, -1) gives 9 and (9, 1) gives nothing.
std::optional<qint64> return_serial_near(db::connection& c, int company, qint64 serial, int direction) {
    const db::dialect& d = c.sql();
    const QString col = d.quote(u"serial"_s);
    QString sql = db::named(d, u"SELECT %1(%2) FROM {sale_book} WHERE {company} = ? AND {no_sanad} IN (?, ?)")
                      .arg(direction > 0 ? u"MIN"_s : u"MAX"_s, col);
    db::binds b{company, sale_return_earlier_kind, sale_return_kind};
    if (serial != 0) {
        sql += u" AND %1 %2 ?"_s.arg(col, direction > 0 ? u">"_s : u"<"_s);
        b.push_back(serial);
    }
    // MIN or MAX over no rows still returns one row holding NULL, so NULL means there is no such
    // return.
    const QVariant v = c.scalar(sql, b);
    if (v.isNull()) return std::nullopt;
    return v.toLongLong();
}

bool return_exists(db::connection& c, int company, qint64 serial) {
    return !c.scalar(db::named(c.sql(), u"SELECT {serial} FROM {sale_book} WHERE {company} = ? AND {no_sanad} IN (?, ?) "
                                        u"AND {serial} = ?"),
                     {company, sale_return_earlier_kind, sale_return_kind, serial})
                .isNull();
}

// If several returns carry the same factor number, MIN settles on the lowest serial.
std::optional<qint64> return_serial_by_factor(db::connection& c, int company, const QString& factor) {
    const QVariant v =
        c.scalar(db::named(c.sql(), u"SELECT MIN({serial}) FROM {sale_book} WHERE {company} = ? AND {no_sanad} IN (?, ?) "
                                    u"AND {factor} = ?"),
                 {company, sale_return_earlier_kind, sale_return_kind, factor.trimmed()});
    if (v.isNull()) return std::nullopt;
    return v.toLongLong();
}

// Gives, per item sold to this person under this factor number, what is left to return: an invoice
// line of 10 and a return stored as -3 leave 7. except_serial leaves one return out of the sum, so
// a return being edited does not count against itself. Documents with batel set are skipped, NULL
// counting as 0.
std::map<QString, core::quantity> returnable_quantities(db::connection& c, int company, const QString& factor,
                                                        const QString& person, qint64 except_serial) {
    // Invoices (kind 1) add their positive quantities; current-year returns (kind 7) are stored
    // negated, so their lines take back what they returned. Summed here, exactly.
    const db::row_set r = c.query(
        db::named(c, u"SELECT s.{no_sanad}, TRIM(r.{part}), r.{quantity} FROM {sale_book} s JOIN {sale_book_radif} r ON "
                     u"r.{company} = s.{company} AND r.{no_sanad} = s.{no_sanad} AND r.{serial} = s.{serial} "
                     u"WHERE s.{company} = ? AND s.{factor} = ? AND s.{person} = ? AND COALESCE(s.{batel}, 0) = 0 AND "
                     u"(s.{no_sanad} = 1 OR (s.{no_sanad} = 7 AND s.{serial} <> ?))"),
        {company, factor.trimmed(), person.trimmed(), except_serial});
    std::map<QString, core::quantity> sold, returned;
    for (int i = 0; i < r.record_count(); ++i) {
        // A quantity that cannot be read counts as zero, so its line has no effect on the sum.
        const core::quantity q = core::quantity::from_db(r.value_at(i, 2)).value_or(core::quantity());
        const QString part = r.value_at(i, 1).toString();
        if (r.value_at(i, 0).toLongLong() == 1) {
            if (q > core::quantity()) sold[part] = sold[part] + q;
        } else {
            returned[part] = returned[part] + q;
        }
    }
    // The walk goes over sold items, so an item found just in returns never enters the result. The
    // stored minus sign makes the plus a subtraction: 10 + (-3) = 7.
    for (auto& [part, q] : sold) {
        const auto back = returned.find(part);
        if (back != returned.end()) q = q + back->second;
    }
    return sold;
}

// Builds one filter from the search boxes, then a query with a row per return line. Blank boxes
// and unticked flags add no condition. A bad number or date throws a refusal carrying the box's
// name before the database is asked.
db::row_set search_returns(db::connection& c, int company, const return_search_filters& f) {
    using op = reports::report_filter::op;
    reports::report_filter where({u"s.serial"_s, u"s.factor"_s, u"s.date"_s, u"s.person"_s, u"s.stock"_s, u"s.center"_s,
                                  u"s.attach"_s, u"s.final"_s, u"s.batel"_s, u"s.no_sanad"_s, u"s.hasab"_s,
                                  u"s.sanad_stock"_s, u"sr.part"_s, u"sr.description"_s, u"sr.quantity"_s,
                                  u"sr.amount"_s, u"sr.dollar"_s, u"s.person_sale"_s, u"s.num_barnameh"_s,
                                  u"s.num_distribute"_s, u"s.name_driver"_s, u"s.num_gomrok"_s,
                                  u"s.date_distribute"_s, u"s.car_driver"_s, u"s.date_pool"_s, u"sr.fee"_s,
                                  u"sr.projeh"_s, u"sr.center"_s, u"sr.dish"_s, u"sr.dish_serial"_s, u"s.rasmi"_s,
                                  u"s.control_green"_s, u"s.control_red"_s});
    // SQLite keeps the widened line quantity and currency amount as decimal text: their bounds
    // compare them as numbers.
    where.compare_as_numbers({u"sr.quantity"_s, u"sr.dollar"_s, u"sr.fee"_s});
    // Numbers are read strictly: "1,500" is 1500, text that is no number is refused.
    auto number = [&](const QString& text, const QString& column, op how, const QString& box, bool negated) {
        if (text.trimmed().isEmpty()) return;
        const auto q = core::quantity::parse(text);
        if (!q) throw refusal(invalid_text, box);
        // A serial bound is taken as typed; the other bounds are rounded to whole numbers.
        double value = double(q->units()) / core::quantity::one;
        // With 2.6 typed, a quantity bound becomes 3 while a serial bound stays 2.6.
        if (column != u"s.serial"_s) value = std::round(value);
        // A returned quantity or amount is stored negated: its bounds turn round.
        if (negated)
            where.add(column, how == op::ge ? op::le : op::ge, -value);
        else
            where.add(column, how, value);
    };
    auto date_bound = [&](const QString& value, const QString& column, op how, const QString& box) {
        if (blank_date(value)) return;
        const QString message = jalali_date_error(value);
        if (!message.isEmpty()) throw refusal(message, box);
        where.add(column, how, value);
    };
    auto equal = [&](const QString& value, const QString& column) {
        if (!value.trimmed().isEmpty()) where.add(column, op::eq, value.trimmed());
    };
    // Pairs such as only_final and only_unfinal are two separate flags on one column; with both
    // off, the column is not restricted.
    auto flag = [&](bool on, const QString& column, int value) {
        if (on) where.add(column, op::eq, value);
    };
    number(f.serial_from, u"s.serial"_s, op::ge, u"mserial1"_s, false);
    number(f.serial_to, u"s.serial"_s, op::le, u"mserial2"_s, false);
    if (!f.factor_from.trimmed().isEmpty()) where.add(u"s.factor"_s, op::ge, f.factor_from.trimmed());
    if (!f.factor_to.trimmed().isEmpty()) where.add(u"s.factor"_s, op::le, f.factor_to.trimmed());
    date_bound(f.date_from, u"s.date"_s, op::ge, u"mdate1"_s);
    date_bound(f.date_to, u"s.date"_s, op::le, u"mdate2"_s);
    equal(f.person, u"s.person"_s);
    equal(f.stock, u"s.stock"_s);
    equal(f.center, u"s.center"_s);
    equal(f.agent, u"s.person_sale"_s);
    if (!f.num_barnameh.trimmed().isEmpty()) where.add(u"s.num_barnameh"_s, op::contains, f.num_barnameh.trimmed());
    if (!f.name_driver.trimmed().isEmpty()) where.add(u"s.name_driver"_s, op::contains, f.name_driver.trimmed());
    equal(f.num_distribute, u"s.num_distribute"_s);
    equal(f.num_gomrok, u"s.num_gomrok"_s);
    equal(f.car_driver, u"s.car_driver"_s);
    date_bound(f.date_distribute, u"s.date_distribute"_s, op::eq, u"mdate_distribute1"_s);
    date_bound(f.date_pool_from, u"s.date_pool"_s, op::ge, u"mdate_pool1"_s);
    date_bound(f.date_pool_to, u"s.date_pool"_s, op::le, u"mdate_pool2"_s);
    // A lone % asks for everything. Leaving the condition out also keeps lines whose part is NULL,
    // which LIKE would drop.
    if (!f.part_pattern.trimmed().isEmpty() && f.part_pattern.trimmed() != u"%"_s)
        where.add(u"sr.part"_s, op::like, f.part_pattern.trimmed());
    // Returned quantities are typed as positive numbers. From 5 becomes at most -5, so a line
    // stored as -8 is found and one stored as -3 is not; to 10 becomes at least -10.
    number(f.quantity_from, u"sr.quantity"_s, op::ge, u"mquantity1"_s, true);
    number(f.quantity_to, u"sr.quantity"_s, op::le, u"mquantity2"_s, true);
    number(f.amount_from, u"sr.amount"_s, op::ge, u"mamount1"_s, true);
    number(f.amount_to, u"sr.amount"_s, op::le, u"mamount2"_s, true);
    number(f.dollar_from, u"sr.dollar"_s, op::ge, u"mdollar1"_s, true);
    number(f.dollar_to, u"sr.dollar"_s, op::le, u"mdollar2"_s, true);
    number(f.fee_from, u"sr.fee"_s, op::ge, u"mfee1"_s, false);
    number(f.fee_to, u"sr.fee"_s, op::le, u"mfee2"_s, false);
    equal(f.part, u"sr.part"_s);
    equal(f.projeh, u"sr.projeh"_s);
    equal(f.cost_center, u"sr.center"_s);
    equal(f.dish, u"sr.dish"_s);
    if (!f.dish_from.trimmed().isEmpty()) where.add(u"sr.dish_serial"_s, op::ge, f.dish_from.trimmed());
    if (!f.dish_to.trimmed().isEmpty()) where.add(u"sr.dish_serial"_s, op::le, f.dish_to.trimmed());
    if (f.without_money) where.add_fixed(u"sr.amount = 0"_s);
    // Referrals of the return in the office automation (kind 25).
    const QString referred =
        u"s.serial IN (SELECT a.daftar_num FROM dabir_auto_arja a WHERE a.company = ? AND a.no = 25 AND %1)"_s;
    // NULL and blanks in pasokh both count as no answer. ok_auto and not_ok_auto need an answer
    // besides the ok value, while not_pasokh_auto takes ok = 0 without one.
    const QString answered = u"TRIM(COALESCE(a.pasokh, '')) <> ''"_s;
    // Each use of the referral text has a company placeholder of its own, so the company is passed
    // along each time, ahead of any further value.
    if (f.ok_auto) where.add_fixed(referred.arg(answered + u" AND a.ok = 1"_s), {company});
    if (f.not_ok_auto) where.add_fixed(referred.arg(answered + u" AND a.ok = 0"_s), {company});
    if (f.not_pasokh_auto) where.add_fixed(referred.arg(u"TRIM(COALESCE(a.pasokh, '')) = '' AND a.ok = 0"_s), {company});
    if (!f.carbar_auto.trimmed().isEmpty())
        where.add_fixed(referred.arg(answered + u" AND TRIM(a.mahal) = ?"_s), {company, f.carbar_auto.trimmed()});
    if (!f.attach.trimmed().isEmpty()) where.add(u"s.attach"_s, op::contains, f.attach.trimmed());
    if (!f.description.trimmed().isEmpty()) where.add(u"sr.description"_s, op::contains, f.description.trimmed());
    flag(f.only_final, u"s.final"_s, 1);
    flag(f.only_unfinal, u"s.final"_s, 0);
    flag(f.batel, u"s.batel"_s, 1);
    flag(f.un_batel, u"s.batel"_s, 0);
    flag(f.current_year, u"s.no_sanad"_s, sale_return_kind);
    flag(f.earlier_year, u"s.no_sanad"_s, sale_return_earlier_kind);
    flag(f.rasmi, u"s.rasmi"_s, 1);
    flag(f.not_rasmi, u"s.rasmi"_s, 0);
    flag(f.control_green, u"s.control_green"_s, 1);
    flag(f.uncontrol_green, u"s.control_green"_s, 0);
    flag(f.control_red, u"s.control_red"_s, 1);
    flag(f.uncontrol_red, u"s.control_red"_s, 0);
    // Number 0 stands for no linked document, as connect_links writes it for an emptied box.
    flag(f.no_voucher, u"s.hasab"_s, 0);
    flag(f.no_receipt, u"s.sanad_stock"_s, 0);

    const db::dialect& d = c.sql();
    const db::quoter q(d);
    // In standard SQL, joining text with NULL gives NULL, so each part is turned into '' first;
    // otherwise a person without a laghab would show no name at all.
    auto text = [&](const QString& alias, const char* n) { return u"TRIM(COALESCE(%1.%2, ''))"_s.arg(alias, q(n)); };
    // The name comes from a subquery in the column list rather than a join, so a missing or
    // repeated code neither drops nor doubles the return line. MAX picks one value from
    // duplicates, and the outer COALESCE gives '' when there is none.
    auto name_of = [&](const char* table, const char* name_col, const char* key, const char* code) {
        return db::named(d, u"COALESCE((SELECT MAX(%1) FROM %2 x WHERE x.{company} = s.{company} AND x.%3 = s.%4), '')")
            .arg(text(u"x"_s, name_col), q(table), q(key), q(code));
    };
    const auto full_name = [&](const char* code) {
        return db::named(d,
                         u"COALESCE((SELECT MAX(TRIM(%1 || ' ' || %2 || ' ' || %3)) FROM {file_person} x WHERE "
                         u"x.{company} = s.{company} AND x.{serial} = s.%4), "
                         u"'')")
            .arg(text(u"x"_s, "family"), text(u"x"_s, "name"), text(u"x"_s, "laghab"), q(code));
    };
    // The centre's name goes out twice, as station and as center_name, while the column named
    // center holds the line's own cost centre code, not the header's.
    const QString centre_name = name_of("center", "center_name", "center_code", "center");
    // One row per returned line, its columns named as the result list shows them: the buyer's
    // name and code, the agent's name, the warehouse and the sales centre by name beside the
    // line's cost centre code.
    const QString sql =
        db::named(d,
                  u"SELECT s.{serial}, s.{date}, s.{factor}, s.{no_sanad}, s.{final}, %1 AS person, "
                  u"TRIM(COALESCE(s.{person}, '')) AS person_code, "
                  u"%2 AS person_sale, %3 AS stock, ")
            .arg(full_name("person"), full_name("person_sale"), name_of("stock_stock", "name", "serial", "stock")) +
        u"%1 AS station, %1 AS center_name, TRIM(COALESCE(sr.%2, '')) AS center, sr.%3, sr.%4, sr.%5, "_s.arg(
            centre_name, q("center"), q("takhfif"), q("carton"), q("radif")) +
        db::named(d,
                  u"TRIM(sr.{part}) AS part, COALESCE((SELECT MAX(%1) FROM {stock_part} t WHERE t.{company} = "
                  u"sr.{company} AND t.{number} = TRIM(sr.{part})), '') "
                  u"AS part_name, sr.{quantity}, sr.{fee}, sr.{amount} ")
            .arg(text(u"t"_s, "name")) +
        db::named(d,
                  u"FROM {sale_book} s JOIN {sale_book_radif} sr ON sr.{company} = s.{company} AND sr.{serial} = "
                  u"s.{serial} AND sr.{no_sanad} = s.{no_sanad} "
                  u"WHERE s.{company} = ? AND s.{no_sanad} IN (?, ?) AND %1 "
                  u"ORDER BY s.{serial}, sr.{radif}")
            .arg(where.where(d));
    // The three values of the fixed conditions come before the filter's, because the filter text
    // stands after them in WHERE and the column list has no placeholders.
    db::binds values{company, sale_return_earlier_kind, sale_return_kind};
    for (const QVariant& v : where.values()) values.push_back(v);
    return c.query(sql, values);
}

// Up to three lookups fill one record: the company, the person and the person's phone. A missing
// row is no error; its fields stay as they were created, and the found flags tell the print what
// it has.
return_print_parties read_return_print_parties(db::connection& c, int company, const QString& person) {
    const db::dialect& d = c.sql();
    return_print_parties out;
    const db::row_set co = c.query(
        db::named(
            d, u"SELECT {description1}, {economy}, {post}, {tel}, {fax}, {address} FROM {company} WHERE {serial} = ?"),
        {company});
    if (!co.empty()) {
        out.company_found = true;
        // The index is the column's position in the SELECT above, so adding or moving a column
        // there means renumbering these calls.
        auto v = [&](int i) { return co.value_at(0, i).toString().trimmed(); };
        out.description1 = v(0);
        out.economy = v(1);
        out.post = v(2);
        out.tel = v(3);
        out.fax = v(4);
        out.address = v(5);
    }
    const QString code = person.trimmed();
    // Without a buyer code the company part is still returned, and the two person queries are
    // skipped.
    if (code.isEmpty()) return out;
    const db::row_set p =
        c.query(db::named(d,
                          u"SELECT {economy}, {fax1}, {fax2}, {post_code}, {no_person}, {sex}, {name}, {family}, "
                          u"{laghab}, {address} FROM {file_person} WHERE {serial} = ? AND {company} = ?"),
                {code, company});
    if (!p.empty()) {
        out.buyer_found = true;
        auto v = [&](int i) { return p.value_at(0, i).toString().trimmed(); };
        out.buyer_economy = v(0);
        out.fax1 = v(1);
        out.fax2 = v(2);
        out.post_code = v(3);
        // Kept as a number because render_return_print compares it with 2 to choose the form of
        // the buyer's name. NULL reads as 0 and so takes the longer form.
        out.no_person = p.value_at(0, 4).toLongLong();
        out.sex = v(5);
        out.name = v(6);
        out.family = v(7);
        out.laghab = v(8);
        out.buyer_address = v(9);
    }
    // A person may have several phone rows; ordering by radif before the limit picks the first
    // one. The lookup does not depend on the person row having been found.
    const db::row_set t = c.query(
        d.limit(
            db::named(d, u"SELECT {tel} FROM {file_person_tel} WHERE {serial} = ? AND {company} = ? ORDER BY {radif}"),
            1),
        {code, company});
    if (!t.empty()) out.buyer_tel = t.value_at(0, 0).toString().trimmed();
    return out;
}

}  // namespace sales
