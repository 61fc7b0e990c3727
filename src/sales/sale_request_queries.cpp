/*
 * Turns the filters of the request search into SQL over requests joined with their lines, and also
 * finds neighbouring serials, item units and automation users. Both searches take their conditions
 * from request_where, and the company is bound ahead of the filter values because its placeholder
 * comes first in the text. The lot range is applied in memory to the lines fetched, so a search
 * for requests with such a range goes through the line search first. A filter that cannot be read
 * throws a refusal naming its box before any search query runs.
 */
#include "sales/sale_request_queries.h"

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "reports/report_filter.h"
#include "sales/sale_request_store.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;

// Two forms count as no date: blank text and the date box's own empty value. Either one leaves
// that side of the range open.
bool blank_date(const QString& d) {
    return d.trimmed().isEmpty() || d == empty_jalali_date;
}

// The conditions of the filters on `sale_request s` joined with `sale_request_radif sr`.
reports::report_filter request_where(const request_search_filters& f, int company) {
    using op = reports::report_filter::op;
    // Each column that a condition below names also stands in this list; keep the two together
    // when adding a filter.
    reports::report_filter where({u"s.serial"_s, u"s.date"_s, u"s.person"_s, u"s.person_sale"_s, u"s.stock"_s,
                                  u"s.center_sale"_s, u"s.attach"_s, u"s.final"_s, u"s.batel"_s, u"s.factor"_s,
                                  u"s.tasvihe1"_s, u"s.tasvihe2"_s, u"s.tasvihe3"_s, u"s.control_red"_s,
                                  u"s.control_green"_s, u"sr.part"_s, u"sr.quantity"_s, u"sr.amount"_s});
    // SQLite keeps the widened line quantity as decimal text: its bounds compare it as a number.
    where.compare_as_numbers({u"sr.quantity"_s});
    // Empty text adds no bound. For a whole-number bound the value is rounded, not cut, with
    // halves going away from zero: a typed 2.5 becomes 3, so "from 2.5" does not find a quantity
    // of 2.7.
    auto number = [&](const QString& text, const QString& column, op how, const QString& box, bool whole) {
        if (text.trimmed().isEmpty()) return;
        const auto q = core::quantity::parse(text);
        if (!q) throw refusal(invalid_text, box);
        const double v = double(q->units()) / core::quantity::one;
        where.add(column, how, whole ? QVariant(qint64(std::llround(v))) : QVariant(v));
    };
    // The date is checked before it becomes a condition, and the refusal carries the box so that
    // the user is led to the wrong end of the range.
    auto date_bound = [&](const QString& value, op how, const QString& box) {
        if (blank_date(value)) return;
        const QString message = jalali_date_error(value);
        if (!message.isEmpty()) throw refusal(message, box);
        where.add(u"s.date"_s, how, value);
    };
    auto equal = [&](const QString& value, const QString& column) {
        if (!value.trimmed().isEmpty()) where.add(column, op::eq, value.trimmed());
    };
    auto contains = [&](const QString& value, const QString& column) {
        if (!value.trimmed().isEmpty()) where.add(column, op::contains, value.trimmed());
    };
    // An unticked box adds nothing, so leaving both boxes of a pair unticked finds both kinds.
    auto flag = [&](bool on, const QString& column, op how, int value) {
        if (on) where.add(column, how, value);
    };
    number(f.serial_from, u"s.serial"_s, op::ge, u"mserial1"_s, true);
    number(f.serial_to, u"s.serial"_s, op::le, u"mserial2"_s, true);
    date_bound(f.date_from, op::ge, u"mdate1"_s);
    date_bound(f.date_to, op::le, u"mdate2"_s);
    equal(f.person, u"s.person"_s);
    equal(f.person_sale, u"s.person_sale"_s);
    equal(f.stock, u"s.stock"_s);
    equal(f.center, u"s.center_sale"_s);
    equal(f.part, u"sr.part"_s);
    // The user's own restrictions are added as further conditions on the same columns as the
    // chosen marketer and centre. They do not replace the choice and are not replaced by it.
    equal(f.scope.marketer, u"s.person_sale"_s);
    equal(f.scope.centre, u"s.center_sale"_s);
    number(f.quantity_from, u"sr.quantity"_s, op::ge, u"mquantity1"_s, true);
    number(f.quantity_to, u"sr.quantity"_s, op::le, u"mquantity2"_s, true);
    // Unlike the serial bounds, an invoice number of 0 counts as no bound, and a fraction is cut
    // off: 12.9 becomes 12.
    for (const auto& [text, how, box] : {std::tuple{f.factor_from, op::ge, u"mfactor3"_s},
                                         std::tuple{f.factor_to, op::le, u"mfactor4"_s}}) {
        if (text.trimmed().isEmpty()) continue;
        const auto q = core::quantity::parse(text);
        if (!q) throw refusal(invalid_text, box);
        if (!q->is_zero()) where.add(u"s.factor"_s, how, qint64(q->units() / core::quantity::one));
    }
    contains(f.attach, u"s.attach"_s);
    contains(f.tasvihe1, u"s.tasvihe1"_s);
    contains(f.tasvihe2, u"s.tasvihe2"_s);
    contains(f.tasvihe3, u"s.tasvihe3"_s);
    flag(f.final, u"s.final"_s, op::eq, 1);
    flag(f.unfinal, u"s.final"_s, op::eq, 0);
    flag(f.batel, u"s.batel"_s, op::eq, 1);
    flag(f.unbatel, u"s.batel"_s, op::eq, 0);
    // A request whose `factor` is 0 has no invoice yet; any other value counts as issued.
    flag(f.factor_issued, u"s.factor"_s, op::ne, 0);
    flag(f.factor_not_issued, u"s.factor"_s, op::eq, 0);
    flag(f.control_red, u"s.control_red"_s, op::eq, 1);
    flag(f.uncontrol_red, u"s.control_red"_s, op::eq, 0);
    flag(f.control_green, u"s.control_green"_s, op::eq, 1);
    flag(f.uncontrol_green, u"s.control_green"_s, op::eq, 0);
    // Tests the line's amount and not the request's total, so one line at zero is enough for its
    // request to be found.
    flag(f.without_money, u"sr.amount"_s, op::eq, 0);
    // Referrals of the request in the office automation.
    const QString referred =
        u"s.serial IN (SELECT a.daftar_num FROM dabir_auto_arja a WHERE a.company = ? AND a.no = ? AND %1)"_s;
    // A missing answer and one made of spaces both count as unanswered; without COALESCE a NULL
    // would satisfy neither the answered nor the unanswered test.
    const QString answered = u"TRIM(COALESCE(a.pasokh, '')) <> ''"_s;
    if (f.ok_auto) where.add_fixed(referred.arg(answered + u" AND a.ok = 1"_s), {company, request_automation_kind});
    if (f.not_ok_auto) where.add_fixed(referred.arg(answered + u" AND a.ok = 0"_s), {company, request_automation_kind});
    if (f.not_pasokh_auto)
        where.add_fixed(referred.arg(u"TRIM(COALESCE(a.pasokh, '')) = '' AND a.ok = 0"_s),
                        {company, request_automation_kind});
    // This condition has a third placeholder after company and kind, so the user's name has to be
    // bound last.
    if (!f.carbar_auto.trimmed().isEmpty())
        where.add_fixed(referred.arg(answered + u" AND TRIM(a.mahal) = ?"_s),
                        {company, request_automation_kind, f.carbar_auto.trimmed()});
    return where;
}

// Builds a subquery tied to the outer alias `s`, so it works only in a query that has sale_request
// under that name. MAX keeps it to a single value even if several persons match, and the outer
// COALESCE gives an empty text for none. Each name part has its own COALESCE because one NULL
// would make the whole joined name NULL.
QString person_name_sql(const db::dialect& d) {
    const db::quoter q(d);
    auto text = [&](const char* n) { return u"TRIM(COALESCE(x.%1, ''))"_s.arg(q(n)); };
    return db::named(d,
                     u"COALESCE((SELECT MAX(TRIM(%1 || ' ' || %2 || ' ' || %3)) FROM {file_person} x WHERE x.{company} "
                     u"= s.{company} AND x.{serial} = s.{person}), "
                     u"'')")
        .arg(text("family"), text("name"), text("laghab"));
}

// The customer's kind (`no_person`), empty when he is not in the person file.
QString person_kind_sql(const db::dialect& d) {
    // The kind is cast to text so that it can share a COALESCE with the empty string; some
    // databases refuse to mix a number and a text there.
    return db::named(d,
                     u"COALESCE(CAST((SELECT MAX(x.{no_person}) FROM {file_person} x WHERE x.{company} = s.{company} "
                     u"AND x.{serial} = s.{person}) AS TEXT), '')");
}

// Needs the outer alias `sr`. The line's item code is trimmed for the comparison, the item file's
// number is taken as stored.
QString part_name_sql(const db::dialect& d) {
    return db::named(d,
                     u"COALESCE((SELECT MAX(TRIM(t.{name})) FROM {stock_part} t WHERE t.{company} = sr.{company} AND "
                     u"t.{number} = TRIM(sr.{part})), '')");
}

// Appends to a copy, keeping the order, since the values are matched to the question marks by
// position.
db::binds with(const db::binds& first, const std::vector<QVariant>& more) {
    db::binds b = first;
    for (const QVariant& v : more) b.push_back(v);
    return b;
}

// The column `date` quoted as the dialect wants it (written `@date` in the texts below).
QString quoted(const db::dialect& d, QString sql) {
    return sql.replace(u"@date"_s, d.quote(u"date"_s));
}

}  // namespace

// Finds the next request for a positive direction and the previous one otherwise, within the
// marketer and centre the user is limited to. With serials 3, 7 and 9, going forward from 7 gives
// 9 and back gives 3. A serial of 0 means no starting point: forward then gives the first, 3, and
// back the last, 9.
std::optional<qint64> request_serial_near(db::connection& c, int company, const documents::document_restrictions& scope,
                                          qint64 serial, int direction) {
    const db::dialect& d = c.sql();
    const QString col = d.quote(u"serial"_s);
    QString sql = u"SELECT %1(%2) FROM %3 WHERE %4 = ?"_s.arg(direction > 0 ? u"MIN"_s : u"MAX"_s, col,
                                                             d.quote(u"sale_request"_s), d.quote(u"company"_s));
    db::binds b{company};
    if (serial != 0) {
        sql += u" AND %1 %2 ?"_s.arg(col, direction > 0 ? u">"_s : u"<"_s);
        b.push_back(serial);
    }
    if (!scope.marketer.trimmed().isEmpty()) {
        sql += u" AND %1 = ?"_s.arg(d.quote(u"person_sale"_s));
        b.push_back(scope.marketer.trimmed());
    }
    if (!scope.centre.trimmed().isEmpty()) {
        sql += u" AND %1 = ?"_s.arg(d.quote(u"center_sale"_s));
        b.push_back(scope.centre.trimmed());
    }
    const QVariant v = c.scalar(sql, b);
    // MIN and MAX over no rows still return one row holding NULL, which here means there is no
    // request in that direction.
    if (v.isNull()) return std::nullopt;
    return v.toLongLong();
}

namespace {

// The build-serial range: a line's `lot_number` is read as the number at the start of its text
// (none: 0), so it is compared here rather than in SQL, where a text that is not a number would
// fail the cast on one back-end.
struct lot_range {
    std::optional<core::quantity> from, to;
    bool set() const { return from || to; }
    // Both ends are included, and an open end lets everything through on its side. "12.5A" is
    // compared as 12.5, while "A12" counts as 0 and so fails a range that starts at 1.
    bool holds(const QString& lot) const {
        QString digits;
        for (const QChar ch : lot.trimmed()) {
            if (!ch.isDigit() && ch != u'.') break;
            digits += ch;
        }
        const core::quantity v = core::quantity::parse(digits).value_or(core::quantity{});
        return (!from || !(v < *from)) && (!to || !(*to < v));
    }
};

lot_range lot_range_of(const request_search_filters& f) {
    lot_range r;
    // Each tuple carries a pointer to the member of `r` it fills, so one loop serves both ends.
    // Group separators are dropped first: "1,200" is read as 1200.
    for (const auto& [text, bound, box] : {std::tuple{f.lot_from, &r.from, u"mlot1"_s}, std::tuple{f.lot_to, &r.to, u"mlot2"_s}}) {
        if (text.trimmed().isEmpty()) continue;
        const auto q = core::quantity::parse(QString(text).remove(u',').trimmed());
        if (!q) throw refusal(invalid_text, box);
        *bound = *q;
    }
    return r;
}

db::row_set lines_in_lot_range(const db::row_set& lines, const lot_range& lots) {
    std::vector<QVector<QVariant>> kept;
    // The line search selects this column by name and again through sr.*; both hold the same
    // value, so it does not matter which one is found.
    const int lot = lines.column_index(u"lot_number"_s);
    for (int i = 0; i < lines.record_count(); ++i) {
        if (!lots.holds(lines.value_at(i, lot).toString())) continue;
        QVector<QVariant> row;
        for (int k = 0; k < lines.columns().size(); ++k) row << lines.value_at(i, k);
        kept.push_back(row);
    }
    return lines.with_rows(std::move(kept));
}

}  // namespace

// Returns one row per line, ordered by serial and then by line number. Without a lot range the
// result goes back as the database gave it.
db::row_set search_request_lines(db::connection& c, int company, const request_search_filters& f) {
    const lot_range lots = lot_range_of(f);
    const db::dialect& d = c.sql();
    const reports::report_filter where = request_where(f, company);
    // The named columns come ahead of s.* and sr.*, which fixes their positions; search_requests
    // relies on the serial being column 0.
    const QString sql =
        u"SELECT s.serial, s.@date, s.person, %1 AS person_name, %2 AS no_person, TRIM(sr.part) AS part, %3 AS "
        "part_name, sr.quantity, sr.fee, sr.amount, sr.takhfif, sr.takhfif_s, sr.expire_date, sr.tolid_date, "
        "sr.lot_number, s.*, sr.* "
        "FROM sale_request s JOIN sale_request_radif sr ON sr.company = s.company AND sr.serial = s.serial "
        "WHERE s.company = ? AND %4 ORDER BY s.serial, sr.radif"_s.arg(person_name_sql(d), person_kind_sql(d),
                                                                       part_name_sql(d), where.where(d));
    const db::row_set lines = c.query(quoted(d, sql), with({company}, where.values()));
    return lots.set() ? lines_in_lot_range(lines, lots) : lines;
}

// Returns serial, batel and final, one row per request, on both of its paths. The join in either
// path means that a request without lines is not found.
db::row_set search_requests(db::connection& c, int company, const request_search_filters& f) {
    if (lot_range_of(f).set()) {
        // The requests of the lines within the range, each once, in serial order.
        const db::row_set lines = search_request_lines(c, company, f);
        QList<qint64> serials;
        for (int i = 0; i < lines.record_count(); ++i) {
            // A request with several lines in the range appears once for each of them, so its
            // serial is taken only the first time. The order of the line search is kept.
            const qint64 s = lines.value_at(i, 0).toLongLong();
            if (!serials.contains(s)) serials << s;
        }
        std::vector<QVector<QVariant>> rows;
        for (qint64 s : serials) {
            const db::row_set one = c.query(
                u"SELECT serial, batel, final FROM sale_request WHERE company = ? AND serial = ?"_s, {company, s});
            // A request that is gone by the time it is read again is left out.
            if (!one.empty()) rows.push_back({one.value_at(0, 0), one.value_at(0, 1), one.value_at(0, 2)});
        }
        return db::row_set({u"serial"_s, u"batel"_s, u"final"_s}, std::move(rows));
    }
    const db::dialect& d = c.sql();
    const reports::report_filter where = request_where(f, company);
    // Grouping by serial folds the joined lines into one row per request; MAX only carries batel
    // and final through the grouping, as they are the same on each of a request's lines.
    const QString sql =
        u"SELECT s.serial, MAX(s.batel) AS batel, MAX(s.final) AS final FROM sale_request s "
        "JOIN sale_request_radif sr ON sr.company = s.company AND sr.serial = s.serial "
        "WHERE s.company = ? AND %1 GROUP BY s.serial ORDER BY s.serial"_s.arg(where.where(d));
    return c.query(quoted(d, sql), with({company}, where.values()));
}

// Reads the unit once for each item code found, however many lines use it. The keys are trimmed
// codes, the form in which render_request_print looks them up, and a code without an item has no
// entry.
QHash<QString, QString> request_item_units(db::connection& c, int company, const QStringList& parts) {
    const db::dialect& d = c.sql();
    QHash<QString, QString> units;
    for (const QString& part : parts) {
        const QString code = part.trimmed();
        if (code.isEmpty() || units.contains(code)) continue;
        const db::row_set r = c.query(d.limit(u"SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?"_s.arg(
                                                  d.quote(u"unit"_s), d.quote(u"stock_part"_s),
                                                  d.quote(u"company"_s), d.quote(u"number"_s)),
                                              1),
                                      {company, code});
        if (!r.empty()) units.insert(code, r.value_at(0, 0).toString().trimmed());
    }
    return units;
}

// Takes the names whose `active` is 0. They are trimmed after reading, so the order is that of the
// stored text.
QStringList request_automation_users(db::connection& c, int company) {
    const db::dialect& d = c.sql();
    const db::row_set r = c.query(u"SELECT %1 FROM %2 WHERE %3 = ? AND %4 = 0 ORDER BY %1"_s.arg(
                                      d.quote(u"name"_s), d.quote(u"dabir_adari"_s), d.quote(u"company"_s),
                                      d.quote(u"active"_s)),
                                  {company});
    QStringList out;
    for (int i = 0; i < r.record_count(); ++i) out << r.value_at(i, 0).toString().trimmed();
    return out;
}

}  // namespace sales
