#include "reports/attribute_book_query.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/reads_beside.h"
#include "platform/db/sliced_read.h"
#include "platform/db/sql_text.h"
#include "platform/db/streamed_row.h"
#include "reports/book_input.h"
#include "reports/comparison_query.h"
#include "reports/line_sums.h"

using namespace Qt::StringLiterals;

namespace reports {

const std::vector<attribute_book_kind>& attribute_books() {
    static const std::vector<attribute_book_kind> books = {
        {u"sale_book_dish"_s, u"دفتر فروش مشخصه & فروش "_s, report_side::sale, book_facet::dish,
         u"sale_book_dish_REP"_s, u"sale_book_dish_comment"_s},
        {u"kharid_book_dish"_s, u"دفتر خريد با مشخصه & خريد "_s, report_side::kharid, book_facet::dish,
         u"kharid_BOOK_dish_REP"_s, u"kharid_book_dish_comment"_s},
        {u"sale_book_dollar"_s, u"دفتر فروش ارزي & فروش"_s, report_side::sale, book_facet::dollar,
         u"SALE_BOOK_DOLLAR_REP"_s, u"sale_book_dollar_comment"_s},
        {u"kharid_book_dollar"_s, u"دفتر خريدهاي ارزي & خريد"_s, report_side::kharid, book_facet::dollar,
         u"kharid_BOOK_DOLLAR_REP"_s, QString()},
        {u"sale_book_expire"_s, u"دفتر فروش با تاريخ اعتبار & فروش "_s, report_side::sale, book_facet::expire,
         u"sale_BOOK_EXPIRE_REP"_s, u"sale_book_expire_comment"_s},
        {u"kharid_book_expire"_s, u"دفتر خريد با تاريخ اعتبار & خريد "_s, report_side::kharid, book_facet::expire,
         u"kharid_BOOK_EXPIRE_REP"_s, u"kharid_book_expire_comment"_s},
        {u"sale_book_latin"_s, u"دفتر فروش با كد بين المللي & فروش "_s, report_side::sale, book_facet::latin,
         u"sale_book_latin_REP"_s, u"sale_book_latin_comment"_s},
        {u"sale_book_serial"_s, u"دفتر فروش با شماره سريال & فروش "_s, report_side::sale, book_facet::serial,
         u"sale_book_serial_REP"_s, u"sale_book_serial_comment"_s},
        {u"kharid_book_serial"_s, u"دفتر خريد با شماره سريال & خريد "_s, report_side::kharid, book_facet::serial,
         u"kharid_book_serial_REP"_s, u"kharid_book_serial_comment"_s},
    };
    return books;
}

const attribute_book_kind* find_attribute_book(const QString& screen) {
    for (const attribute_book_kind& k : attribute_books())
        if (k.screen.compare(screen, Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

namespace {

const QStringList& condition_columns() {
    static const QStringList cols = {u"s.serial"_s,       u"s.factor"_s,      u"s.person"_s,       u"s.person_sale"_s,
                                     u"s.stock"_s,        u"s.center"_s,      u"s.in_out"_s,       u"s.batel"_s,
                                     u"s.attach"_s,       u"sr.date"_s,       u"sr.quantity"_s,    u"sr.fee"_s,
                                     u"sr.amount"_s,      u"sr.dollar"_s,     u"sr.part"_s,        u"sr.center"_s,
                                     u"sr.projeh"_s,      u"sr.no_dollar"_s,  u"sr.description"_s, u"sr.dish"_s,
                                     u"sr.dish_serial"_s, u"sr.lot_number"_s, u"sr.expire_date"_s, u"sr.tolid_date"_s,
                                     u"t.tabag"_s,        u"t.band"_s,        u"t.number_latin"_s, u"t.name_latin"_s,
                                     u"ss.serial_in"_s,   u"ss.serial_out"_s, u"ss.date1"_s,       u"ss.date2"_s};
    return cols;
}

// The books that bound the document serial by number instead of the printed number by text.
bool serial_by_number(const attribute_book_kind& k) {
    return k.side == report_side::kharid && (k.facet == book_facet::dish || k.facet == book_facet::serial);
}

// The book's condition; `walked_by_date`: the final flag is written as an expression, which no
// index serves (see page_condition).
report_filter book_condition(const attribute_book_kind& k, const attribute_book_filters& f, int company,
                             bool walked_by_date) {
    report_filter r(condition_columns());
    using op = report_filter::op;
    const bool sale = k.side == report_side::sale;
    const QString final_flag = walked_by_date ? u"+s.final = 1"_s : u"s.final = 1"_s;
    r.add_fixed(final_flag + (sale ? u" AND (s.no_sanad = 1 OR s.no_sanad = 7) AND s.company = ?"_s
                                   : u" AND (s.no_sanad = 2 OR s.no_sanad = 8) AND s.company = ?"_s),
                {company});
    r.compare_as_numbers({u"sr.quantity"_s, u"sr.fee"_s, u"sr.dollar"_s});
    if (k.facet == book_facet::dollar) r.add(u"sr.dollar"_s, op::ne, 0);
    checked_date(f.date_from, u"mdate1"_s);
    checked_date(f.date_to, u"mdate2"_s);
    r.add(u"sr.date"_s, op::ge, f.date_from);
    r.add(u"sr.date"_s, op::le, f.date_to);
    auto text_bound = [&](const QString& text, const QString& column, op how) {
        if (!text.trimmed().isEmpty()) r.add(column, how, text.trimmed());
    };
    auto number = [&](const QString& text, const QString& column, op how, const QString& box) {
        if (text.trimmed().isEmpty()) return;
        r.add(column, how, whole_number(typed_number(text, box)));
    };
    // A quantity, fee or amount bound is read as a whole number, and one of 0 (or that rounds to
    // 0) reads as empty, so it sets no bound.
    auto figure = [&](const QString& text, const QString& column, op how, const QString& box) {
        if (text.trimmed().isEmpty()) return;
        const qint64 v = whole_number(typed_number(text, box));
        if (v != 0) r.add(column, how, v);
    };
    auto date_bound = [&](const QString& d, const QString& column, op how, const QString& box) {
        if (blank_date(d)) return;
        checked_date(d, box);
        r.add(column, how, d.trimmed());
    };
    auto equal = [&](const QString& value, const QString& column) {
        if (!value.trimmed().isEmpty()) r.add(column, op::eq, value.trimmed());
    };
    if (serial_by_number(k)) {
        number(f.serial_from, u"s.serial"_s, op::ge, u"mserial1"_s);
        number(f.serial_to, u"s.serial"_s, op::le, u"mserial2"_s);
    } else {
        text_bound(f.serial_from, u"s.factor"_s, op::ge);
        text_bound(f.serial_to, u"s.factor"_s, op::le);
    }
    text_bound(f.factor_from, u"s.factor"_s, op::ge);
    text_bound(f.factor_to, u"s.factor"_s, op::le);
    figure(f.quantity_from, u"sr.quantity"_s, op::ge, u"mquantity1"_s);
    figure(f.quantity_to, u"sr.quantity"_s, op::le, u"mquantity2"_s);
    figure(f.fee_from, u"sr.fee"_s, op::ge, u"mfee1"_s);
    figure(f.fee_to, u"sr.fee"_s, op::le, u"mfee2"_s);
    const QString amount = k.facet == book_facet::dollar ? u"sr.dollar"_s : u"sr.amount"_s;
    figure(f.amount_from, amount, op::ge, u"mamount1"_s);
    figure(f.amount_to, amount, op::le, u"mamount2"_s);
    equal(f.part, u"sr.part"_s);
    equal(f.person, u"s.person"_s);
    equal(f.agent, u"s.person_sale"_s);
    equal(f.stock, u"s.stock"_s);
    equal(f.tabag, u"t.tabag"_s);
    equal(f.group, u"t.band"_s);
    if (!f.part_pattern.trimmed().isEmpty() && f.part_pattern.trimmed() != u"%"_s)
        r.add(u"sr.part"_s, op::like, f.part_pattern.trimmed());
    equal(f.sale_center, u"s.center"_s);
    equal(f.in_out, u"s.in_out"_s);
    r.add_mark(u"s.batel"_s, f.batel ? 1 : 0);
    r.add(u"sr.quantity"_s, f.by_pass ? op::lt : op::gt, 0);
    if (!f.add_menu.trimmed().isEmpty())
        r.add_fixed(
            u"s.serial IN (SELECT m.factor FROM sale_sanad_add_menus m WHERE m.no_sanad = ? AND m.serial = ? "
            "AND m.company = ?)"_s,
            {int(k.side), f.add_menu.trimmed(), company});
    equal(f.center, u"sr.center"_s);
    equal(f.projeh, u"sr.projeh"_s);
    equal(f.no_dollar, u"sr.no_dollar"_s);
    if (!f.description.trimmed().isEmpty()) r.add(u"sr.description"_s, op::contains, f.description.trimmed());
    if (!f.attach.trimmed().isEmpty()) r.add(u"s.attach"_s, op::contains, f.attach.trimmed());
    text_bound(f.dish_from, u"sr.dish_serial"_s, op::ge);
    text_bound(f.dish_to, u"sr.dish_serial"_s, op::le);
    equal(f.dish, u"sr.dish"_s);
    text_bound(f.lot_from, u"sr.lot_number"_s, op::ge);
    text_bound(f.lot_to, u"sr.lot_number"_s, op::le);
    date_bound(f.expire_from, u"sr.expire_date"_s, op::ge, u"mexpire_date1"_s);
    date_bound(f.expire_to, u"sr.expire_date"_s, op::le, u"mexpire_date2"_s);
    date_bound(f.tolid_from, u"sr.tolid_date"_s, op::ge, u"mtolid_date1"_s);
    date_bound(f.tolid_to, u"sr.tolid_date"_s, op::le, u"mtolid_date2"_s);
    text_bound(f.latin_from, u"t.number_latin"_s, op::ge);
    text_bound(f.latin_to, u"t.number_latin"_s, op::le);
    if (!f.name_latin.trimmed().isEmpty()) r.add(u"t.name_latin"_s, op::like, f.name_latin.trimmed());
    text_bound(f.serial_in_from, u"ss.serial_in"_s, op::ge);
    text_bound(f.serial_in_to, u"ss.serial_in"_s, op::le);
    text_bound(f.serial_out_from, u"ss.serial_out"_s, op::ge);
    text_bound(f.serial_out_to, u"ss.serial_out"_s, op::le);
    date_bound(f.guarantee_start_from, u"ss.date1"_s, op::ge, u"mdate_in1"_s);
    date_bound(f.guarantee_start_to, u"ss.date1"_s, op::le, u"mdate_in2"_s);
    date_bound(f.guarantee_end_from, u"ss.date2"_s, op::ge, u"mdate_out1"_s);
    date_bound(f.guarantee_end_to, u"ss.date2"_s, op::le, u"mdate_out2"_s);
    // The flag written for the walk by date counts as the plain flag.
    if (r.written_length() - (walked_by_date ? 1 : 0) > attribute_book_max_condition)
        throw refusal(u" طول رشته ارسالي به SQL بسيار بزرگ شده است لطفا از بعضي انتخابها صرف نظر نماييد "_s);
    return r;
}

}  // namespace

report_filter attribute_book_condition(const attribute_book_kind& k, const attribute_book_filters& f, int company) {
    return book_condition(k, f, company, false);
}

namespace {

// The totals from the signed sums of the lines: absolute quantity, amount and currency amount,
// and the average price. The batch books divide the amount by the exact quantity; the others by
// the quantity as its total shows it, to two decimals.
attribute_book_totals totals_from(const attribute_book_kind& k, const core::exact_total& quantity,
                                  const core::exact_total& amount, const core::exact_total& dollar) {
    attribute_book_totals t;
    t.quantity = absolute_text(quantity.decimal_text());
    t.amount = absolute_text(amount.decimal_text());
    t.dollar = absolute_text(dollar.decimal_text());
    const QString divisor = k.facet == book_facet::expire ? t.quantity : absolute_text(quantity.format(0, 2, false));
    const QString fee = whole_ratio(t.amount, divisor, core::rounding::half_away);
    t.fee = fee.isEmpty() ? u"0"_s : fee;
    return t;
}

attribute_book_totals totals_of(const attribute_book_kind& k, const db::row_set& lines) {
    core::exact_total quantity, amount, dollar;
    const int qn = lines.column_index(u"raw_quantity"_s), a = lines.column_index(u"raw_amount"_s),
              dl = lines.column_index(u"raw_dollar"_s);
    for (int i = 0; i < lines.record_count(); ++i) {
        const QVector<QVariant>& row = lines.row_at(i);
        quantity.add(row[qn]);
        amount.add(row[a]);
        dollar.add(row[dl]);
    }
    return totals_from(k, quantity, amount, dollar);
}

// The sales serial book lists its lines by invoice serial, read whole; the other books by date,
// serial and line, page by page.
bool sorted_by_serial(const attribute_book_kind& k) {
    return k.facet == book_facet::serial && k.side == report_side::sale;
}

// The lines of the book, their invoices and items (and on the serial books their unit serials)
// that pass `where`: the FROM and WHERE of every read of the book, with `names` (the joins of the
// buyer's, agent's, warehouse's and centre's names) before the condition. `by_date`: SQLite walks
// the invoices by their date index (see page_condition).
QString lines_of(const db::dialect& d, const attribute_book_kind& k, const report_filter& where,
                 const QString& names = {}, bool by_date = false) {
    const QString serials =
        k.facet == book_facet::serial
            // Every unit serial of the line's item in its document gives one row.
            ? db::named(d,
                        u"JOIN {sale_book_serial} ss ON ss.{serial} = s.{serial} AND ss.{no_sanad} = s.{no_sanad} "
                        u"AND ss.{part} = sr.{part} AND ss.{company} = s.{company} ")
            : QString();
    const QString walk = by_date ? db::named(d, u" INDEXED BY {sale_book__date}") : QString();
    return db::named(d,
                     u"FROM {sale_book} s%1 CROSS JOIN {sale_book_radif} sr JOIN {stock_part} t ON t.{number} = "
                     u"sr.{part} AND t.{company} = s.{company} %2%3WHERE sr.{serial} = s.{serial} AND "
                     u"sr.{no_sanad} = s.{no_sanad} AND sr.{company} = s.{company} AND %4")
        .arg(walk, serials, names, where.where(d));
}

// The statement of the book's lines in its order: date, serial and line; `by_date` as lines_of.
QString book_sql(const db::dialect& d, const attribute_book_kind& k, const report_filter& where,
                 bool by_date = false) {
    const db::quoter q(d);
    auto col = [&](const QString& alias, const QString& n) { return alias + u'.' + q(n); };
    auto text = [&](const QString& alias, const QString& n) { return u"TRIM(COALESCE(%1, ''))"_s.arg(col(alias, n)); };
    auto person_name = [&](const QString& alias) {
        return u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(text(alias, u"family"_s), text(alias, u"name"_s),
                                                           text(alias, u"laghab"_s));
    };
    // The date first, so that `date` is the line's (on the sales serial book the invoice's);
    // quantities and amounts absolute under their names (the attribute books show a return's
    // quantity below zero) and signed under raw_ names for the totals.
    const bool by_serial = sorted_by_serial(k);
    QStringList select = {col(by_serial ? u"s"_s : u"sr"_s, u"date"_s),
                          k.facet == book_facet::dish ? col(u"sr"_s, u"quantity"_s)
                                                      : u"ABS(sr.%1) AS %1"_s.arg(q(u"quantity"_s)),
                          u"ABS(sr.%1) AS %1"_s.arg(q(u"amount"_s)),
                          u"ABS(CAST(sr.%1 AS NUMERIC)) AS %1"_s.arg(q(u"dollar"_s)),
                          u"sr.%1 AS raw_quantity"_s.arg(q(u"quantity"_s)),
                          u"sr.%1 AS raw_amount"_s.arg(q(u"amount"_s)),
                          u"sr.%1 AS raw_dollar"_s.arg(q(u"dollar"_s))};
    for (const char* h :
         {"serial", "factor", "no_sanad", "person", "person_sale", "stock", "center", "station", "in_out", "batel"})
        select << col(u"s"_s, QString::fromLatin1(h));
    for (const char* l : {"part", "fee", "radif", "no_dollar", "takhfif", "sum_takhfif_row", "carton", "dish",
                          "dish_serial", "lot_number", "tolid_date", "expire_date", "projeh", "description"})
        select << col(u"sr"_s, QString::fromLatin1(l));
    select << u"sr.%1 AS center_center"_s.arg(q(u"center"_s)) << person_name(u"p"_s) + u" AS person_name"_s
           << u"p.%1 AS no_person"_s.arg(q(u"no_person"_s)) << person_name(u"a"_s) + u" AS person_sale_name"_s
           << u"%1 AS stock_name"_s.arg(text(u"w"_s, u"name"_s))
           << u"%1 AS center_name"_s.arg(text(u"cn"_s, u"center_name"_s))
           << u"%1 AS sale_center_name"_s.arg(text(u"cn"_s, u"center_name"_s))
           << u"%1 AS part_name"_s.arg(text(u"t"_s, u"name"_s)) << col(u"t"_s, u"number_latin"_s)
           << col(u"t"_s, u"name_latin"_s);
    // A line's unit serials follow one another by their numbers and dates.
    QString serial_order;
    if (k.facet == book_facet::serial) {
        select << col(u"ss"_s, u"serial_in"_s) << col(u"ss"_s, u"serial_out"_s) << col(u"ss"_s, u"date1"_s)
               << col(u"ss"_s, u"date2"_s);
        serial_order = db::named(d, u", ss.{serial_in}, ss.{serial_out}, ss.{date1}, ss.{date2}");
    }
    const QString names =
        db::named(d,
                  u"LEFT JOIN {file_person} p ON p.{company} = s.{company} AND p.{serial} = s.{person} "
                  u"LEFT JOIN {file_person} a ON a.{company} = s.{company} AND a.{serial} = s.{person_sale} "
                  u"LEFT JOIN {stock_stock} w ON w.{company} = s.{company} AND w.{serial} = s.{stock} "
                  u"LEFT JOIN {center} cn ON cn.{company} = s.{company} AND cn.{center_code} = s.{center} ");
    // An invoice and the return of its serial on one date are told apart by their kind (1 and 7,
    // or 2 and 8), the invoice first, within the serial's key, so that every read of a page ends
    // at the same line: a key of its own for the kind made SQLite's planner sort all the lines of
    // the period again (the serial books' few lines are sorted whole anyway).
    // Lines alike in all of these (a line number given twice) follow in the order they were
    // stored, so that a page read after the one before it goes on where that one ended. SQLite
    // hands them to its sort in that order, walking the invoices by date and their lines by serial,
    // and keeps it for a page; a further key there made it sort every line of the period again.
    QString stored;
    if (d.kind() == db::backend::postgres) {
        stored = u", s.ctid, sr.ctid"_s;
        if (k.facet == book_facet::serial) stored += u", ss.ctid"_s;
    }
    return db::named(d, u"SELECT %1 %2 ORDER BY %5s.{date}, s.{serial} * 10 + s.{no_sanad}, sr.{radif}%3%4")
        .arg(select.join(u", "_s), lines_of(d, k, where, names, by_date), serial_order, stored,
             by_serial ? db::named(d, u"s.{serial}, ") : QString());
}

// The condition of the reads of a page of lines. SQLite, which keeps no statistics, takes the
// index of the final invoices of a kind for the flag and the two kinds, and then sorts every line
// of the period before it hands out the first; with the flag out of every index's reach it walks
// the invoices by their date index instead and sorts only the lines of one date at a time, so
// that a page stops after its lines. Where the database has statistics, SQLite reckoned the wide
// summary index, which holds every column the page reads, cheaper to scan whole than the date
// index, and sorted the year's lines again (1.6 s for the purchase books' first page, 50 ms by
// date); the page's statements name the date index (page_walk).
report_filter page_condition(const db::connection& c, const attribute_book_kind& k, const attribute_book_filters& f,
                             int company) {
    return book_condition(k, f, company, c.kind() == db::backend::sqlite);
}

// Whether the reads of a page name the date index of the invoices (SQLite; see page_condition):
// not when a filter picks the invoices by a column of an index of its own (the seller or buyer,
// the warehouse, the number or the serial), whose few invoices that index finds.
bool page_walk(const db::dialect& d, const attribute_book_filters& f) {
    if (d.kind() != db::backend::sqlite) return false;
    for (const QString* t : {&f.person, &f.stock, &f.factor_from, &f.factor_to, &f.serial_from, &f.serial_to})
        if (!t->trimmed().isEmpty()) return false;
    return true;
}

// The statement of the lines from..from+count of the book (all of them for a negative count).
std::pair<QString, db::binds> lines_read(const db::dialect& d, const attribute_book_kind& k, const report_filter& where,
                                         bool by_date, int from, int count) {
    db::binds values = where.values();
    values.push_back(count < 0 ? std::numeric_limits<qint64>::max() : qint64(count));
    values.push_back(qint64(from));
    return {book_sql(d, k, where, by_date) + u" LIMIT ? OFFSET ?"_s, values};
}

// The statement of `count` lines of the book from the `skip`th line (0 first) of the document
// whose date and key (serial * 10 + kind) are given, within its lines and those of the documents
// after it. On PostgreSQL, which lists the documents of no date last, `undated` gives those alone.
std::pair<QString, db::binds> lines_from_document(const db::dialect& d, const attribute_book_kind& k,
                                                  const report_filter& where, bool by_date, const QVariant& date,
                                                  qint64 document, int skip, int count, bool undated) {
    report_filter from = where;
    if (undated) {
        from.add_fixed(u"s.%1 IS NULL"_s.arg(d.quote(u"date"_s)), {});
    } else {
        // The date bound alone first, so that the walk by date starts at the document's date.
        from.add_fixed(db::named(d, u"s.{date} >= ? AND (s.{date} > ? OR s.{serial} * 10 + s.{no_sanad} >= ?)"),
                       {date, date, document});
    }
    db::binds values = from.values();
    values.push_back(count < 0 ? std::numeric_limits<qint64>::max() : qint64(count));
    values.push_back(qint64(skip));
    return {book_sql(d, k, from, by_date) + u" LIMIT ? OFFSET ?"_s, values};
}

// The reads of pages of the book on `c`, in one round trip. PostgreSQL weighed every order of a
// page's seven tables, the names' four left joins among them, before it read a page: ten
// milliseconds of planning for a page it then read in ten. The tables of the lines (the
// invoices, their lines, the items and on the serial books the unit serials) are still joined in
// whatever order it finds best, and the names joined to what they give, two at a time, as
// written: join_collapse_limit is the number of those tables while the reads run, and is put
// back in the same round trip (a read that fails undoes the change with the rest of it). The
// rows are the same whatever the order of the joins.
std::vector<db::row_set> page_reads(db::connection& c, const attribute_book_kind& k,
                                    const std::vector<std::pair<QString, db::binds>>& reads) {
    if (c.kind() != db::backend::postgres) return c.query_all(reads);
    const QString limit = u"join_collapse_limit"_s, kept = u"zavlin.join_collapse_limit_before"_s;
    const int line_tables = k.facet == book_facet::serial ? 4 : 3;
    std::vector<std::pair<QString, db::binds>> all;
    all.reserve(reads.size() + 2);
    // The inner read runs before the outer change.
    all.push_back(
        {u"SELECT set_config(?, b.setting, false), set_config(?, ?, false) FROM "
         "(SELECT current_setting(?) AS setting OFFSET 0) b"_s,
         {kept, limit, QString::number(line_tables), limit}});
    all.insert(all.end(), reads.begin(), reads.end());
    all.push_back({u"SELECT set_config(?, current_setting(?), false)"_s, {limit, kept}});
    std::vector<db::row_set> read = c.query_all(all);
    return std::vector<db::row_set>(std::make_move_iterator(read.begin() + 1), std::make_move_iterator(read.end() - 1));
}

// The ranges of serials whose lines a long book sums at once on PostgreSQL, each on a
// connection of its own.
constexpr int sum_parts = 12;

// The count and the signed sums of the lines that pass `where` (PostgreSQL); `serials`: only the
// invoices whose serial lies above the first bound and up to the second, and their lines.
std::pair<QString, db::binds> sums_read(const db::dialect& d, const attribute_book_kind& k, const report_filter& where,
                                        std::optional<std::pair<qint64, qint64>> serials = std::nullopt) {
    db::binds values = where.values();
    QString sql = db::named(d,
                            u"SELECT COUNT(*), SUM(sr.{quantity}), SUM(sr.{amount}), "
                            u"SUM(CAST(sr.{dollar} AS NUMERIC)) ") +
                  lines_of(d, k, where);
    if (serials) {
        // Bound on the lines too, so that their serial index finds them.
        sql += db::named(d, u" AND s.{serial} > ? AND s.{serial} <= ? AND sr.{serial} > ? AND sr.{serial} <= ?");
        values.insert(values.end(), {serials->first, serials->second, serials->first, serials->second});
    }
    return {sql, values};
}

struct book_sums {
    qint64 lines = 0;
    core::exact_total quantity, amount, dollar;
};

void add_sums(book_sums& to, const db::row_set& read) {
    if (read.record_count() == 0) return;
    to.lines += read.value_at(0, 0).toLongLong();
    to.quantity.add(read.value_at(0, 1));
    to.amount.add(read.value_at(0, 2));
    to.dollar.add(read.value_at(0, 3));
}

}  // namespace

attribute_book_result run_attribute_book(db::connection& c, int company, const attribute_book_kind& k,
                                         const attribute_book_filters& f) {
    const report_filter where = attribute_book_condition(k, f, company);
    attribute_book_result out;
    out.lines = c.query(book_sql(c.sql(), k, where), where.values());
    out.line_count = out.lines.record_count();
    out.totals = totals_of(k, out.lines);
    return out;
}

db::row_set attribute_book_lines(db::connection& c, int company, const attribute_book_kind& k,
                                 const attribute_book_filters& f, int from, int count) {
    const report_filter where = page_condition(c, k, f, company);
    const auto [sql, values] = lines_read(c.sql(), k, where, page_walk(c.sql(), f), from, count);
    return c.query(sql, values);
}

db::row_set attribute_book_lines_after(db::connection& c, int company, const attribute_book_kind& k,
                                       const attribute_book_filters& f, const db::row_set& read, int count) {
    const int n = read.record_count();
    if (n == 0) return attribute_book_lines(c, company, k, f, 0, count);
    // The list goes on within the document of the last line read, after the lines of it read
    // already, and then with the documents after it; a document's lines follow one another.
    const int serial_at = read.column_index(u"serial"_s), kind_at = read.column_index(u"no_sanad"_s);
    const bool keyed = serial_at >= 0 && kind_at >= 0;
    const QVariant serial = keyed ? read.value_at(n - 1, serial_at) : QVariant();
    const QVariant kind = keyed ? read.value_at(n - 1, kind_at) : QVariant();
    bool serial_ok = false, kind_ok = false;
    const qint64 document = serial.toLongLong(&serial_ok) * 10 + kind.toLongLong(&kind_ok);
    int skip = 0;
    if (serial_ok && kind_ok)
        while (skip < n && read.value_at(n - 1 - skip, serial_at) == serial &&
               read.value_at(n - 1 - skip, kind_at) == kind)
            ++skip;
    // The document's date, by which the list is ordered; a document stored twice, or with no
    // date, is found by counting the lines before it instead.
    const db::row_set dates =
        serial_ok && kind_ok
            ? c.query(db::named(c.sql(), u"SELECT s.{date} FROM {sale_book} s WHERE s.{company} = ? AND "
                                         u"s.{serial} = ? AND s.{no_sanad} = ?"),
                      {company, serial, kind})
            : db::row_set();
    if (dates.record_count() != 1 || dates.value_at(0, 0).isNull())
        return attribute_book_lines(c, company, k, f, n, count);
    const report_filter where = page_condition(c, k, f, company);
    const bool by_date = page_walk(c.sql(), f);
    const auto [sql, values] =
        lines_from_document(c.sql(), k, where, by_date, dates.value_at(0, 0), document, skip, count, false);
    db::row_set lines = std::move(page_reads(c, k, {{sql, values}}).front());
    if (c.kind() == db::backend::postgres && (count < 0 || lines.record_count() < count)) {
        const auto [rest, rest_values] =
            lines_from_document(c.sql(), k, where, by_date, {}, 0, 0, count < 0 ? -1 : count - lines.record_count(), true);
        const db::row_set undated = std::move(page_reads(c, k, {{rest, rest_values}}).front());
        for (int i = 0; i < undated.record_count(); ++i) lines.add_row(undated.row_at(i));
    }
    return lines;
}

attribute_book_result attribute_book_first_page(db::connection& c, int company, const attribute_book_kind& k,
                                                const attribute_book_filters& f, int page_rows) {
    if (sorted_by_serial(k)) return run_attribute_book(c, company, k, f);
    attribute_book_result out;
    book_sums sums;
    if (c.kind() == db::backend::sqlite) {
        // The lines are summed exactly while SQLite steps through them (its own SUM adds the
        // stored decimal texts as binary fractions), the year's invoices in parts at once, each
        // part on its own. They are summed before the page is read: a book of no line (the
        // currency book of a company that sells in rials alone) reads no page, where walking
        // the invoices by date for its first lines would step through the whole period on one
        // core and find none.
        const report_filter where = attribute_book_condition(k, f, company);
        const db::dialect& d = c.sql();
        std::vector<book_sums> parts(db::year_slices);
        db::each_row_in_slices(
            c, db::named(d, u"SELECT sr.{quantity}, sr.{amount}, sr.{dollar} ") + lines_of(d, k, where), where.values(),
            u"sale_book"_s, u"s.rowid"_s,
            [&](int slice, const db::streamed_row& r) {
                book_sums& mine = parts[size_t(slice)];
                ++mine.lines;
                __int128 v = 0;
                if (r.units(0, v)) mine.quantity.add_units(v);
                if (r.units(1, v)) mine.amount.add_units(v);
                if (r.units(2, v)) mine.dollar.add_units(v);
            },
            db::year_slices);
        for (const book_sums& p : parts) {
            sums.lines += p.lines;
            sums.quantity += p.quantity;
            sums.amount += p.amount;
            sums.dollar += p.dollar;
        }
        out.lines = attribute_book_lines(c, company, k, f, 0, sums.lines == 0 ? 0 : page_rows);
    } else {
        const report_filter where = attribute_book_condition(k, f, company);
        std::vector<db::reads> lists{{lines_read(c.sql(), k, where, false, 0, page_rows)}};
        if (long_period(f.date_from, f.date_to)) {
            // Most of a year's lines: summed in ranges of the invoices' serials at once, each on a
            // connection of its own, the first page read beside them. Each line lies in one range.
            // No range is summed on the book's own connection: the server plans a statement it
            // has run there five times once for any values, and for a range of serials it then
            // took each line by its index, a third slower.
            const auto [span, span_values] = serial_span(company, k.side == report_side::sale);
            const std::vector<qint64> bounds = serial_ranges(c.query(span, span_values), sum_parts);
            for (size_t n = 0; n + 1 < bounds.size(); ++n)
                lists.push_back({sums_read(c.sql(), k, where, std::pair{bounds[n], bounds[n + 1]})});
        } else {
            lists[0].push_back(sums_read(c.sql(), k, where));
        }
        std::vector<db::row_set> read = db::query_beside(c, lists);
        out.lines = std::move(read[0]);
        for (size_t n = 1; n < read.size(); ++n) add_sums(sums, read[n]);
    }
    out.line_count = int(sums.lines);
    out.totals = totals_from(k, sums.quantity, sums.amount, sums.dollar);
    return out;
}

attribute_book_result run_attribute_book_years(db::connection& own, int own_year, const db::connection_params& server,
                                               const QStringList& years, int company, const attribute_book_kind& k,
                                               const attribute_book_filters& f, QStringList* failed) {
    QStringList columns;
    std::vector<std::pair<qint64, QVector<QVariant>>> rows;
    for (const QString& text : distinct_years(years)) {
        const int year = text.toInt();
        attribute_book_result one;
        try {
            if (year == own_year) {
                one = run_attribute_book(own, company, k, f);
            } else {
                std::unique_ptr<db::connection> other = open_year_read_only(server, year);
                one = run_attribute_book(*other, company, k, f);
            }
        } catch (const db::db_error&) {
            if (failed) *failed << text;
            continue;
        }
        if (columns.isEmpty()) columns = one.lines.columns();
        const int serial = one.lines.column_index(u"serial"_s);
        for (int i = 0; i < one.lines.record_count(); ++i)
            rows.push_back({one.lines.value_at(i, serial).toLongLong(), one.lines.row_at(i)});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<QVector<QVariant>> lines;
    lines.reserve(rows.size());
    for (auto& r : rows) lines.push_back(std::move(r.second));
    attribute_book_result out;
    out.lines = db::row_set(columns, std::move(lines));
    out.line_count = out.lines.record_count();
    out.totals = totals_of(k, out.lines);
    return out;
}

}  // namespace reports
