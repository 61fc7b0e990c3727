#include "reports/attribute_book_query.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "reports/book_input.h"
#include "reports/comparison_query.h"
#include "reports/line_sums.h"
#include "reports/query/line_list.h"
#include "reports/report_period.h"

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

// The book's condition, the final flag written as `final_flag` (out of every index's reach for
// the walk by date, see page_condition).
report_filter book_condition(const attribute_book_kind& k, const attribute_book_filters& f, int company,
                             const QString& final_flag = u"s.final"_s) {
    report_filter r(condition_columns());
    using op = report_filter::op;
    const bool sale = k.side == report_side::sale;
    r.add_fixed(final_flag + u" = 1"_s + (sale ? u" AND (s.no_sanad = 1 OR s.no_sanad = 7) AND s.company = ?"_s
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
    if (r.written_length() - (final_flag.size() - qsizetype(u"s.final"_s.size())) > attribute_book_max_condition)
        throw refusal(u" طول رشته ارسالي به SQL بسيار بزرگ شده است لطفا از بعضي انتخابها صرف نظر نماييد "_s);
    return r;
}

}  // namespace

report_filter attribute_book_condition(const attribute_book_kind& k, const attribute_book_filters& f, int company) {
    return book_condition(k, f, company);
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

// The book's lines in its order (date, serial and line) with their invoices, items, the names of
// their buyers, agents, warehouses and centres, and on the serial books their unit serials.
// `f` picks the index the pages walk the invoices by.
query::line_list book_list(const db::dialect& d, const attribute_book_kind& k, const attribute_book_filters& f,
                           int company) {
    const db::quoter q(d);
    auto col = [&](const QString& alias, const QString& n) { return alias + u'.' + q(n); };
    auto text = [&](const QString& alias, const QString& n) { return u"TRIM(COALESCE(%1, ''))"_s.arg(col(alias, n)); };
    auto person_name = [&](const QString& alias) {
        return u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(text(alias, u"family"_s), text(alias, u"name"_s),
                                                           text(alias, u"laghab"_s));
    };
    query::line_list l;
    // The date first, so that `date` is the line's (on the sales serial book the invoice's);
    // quantities and amounts absolute under their names (the attribute books show a return's
    // quantity below zero) and signed under raw_ names for the totals.
    const bool by_serial = sorted_by_serial(k);
    QStringList& select = l.columns;
    select = QStringList{col(by_serial ? u"s"_s : u"sr"_s, u"date"_s),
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
    for (const char* ln : {"part", "fee", "radif", "no_dollar", "takhfif", "sum_takhfif_row", "carton", "dish",
                           "dish_serial", "lot_number", "tolid_date", "expire_date", "projeh", "description"})
        select << col(u"sr"_s, QString::fromLatin1(ln));
    select << u"sr.%1 AS center_center"_s.arg(q(u"center"_s)) << person_name(u"p"_s) + u" AS person_name"_s
           << u"p.%1 AS no_person"_s.arg(q(u"no_person"_s)) << person_name(u"a"_s) + u" AS person_sale_name"_s
           << u"%1 AS stock_name"_s.arg(text(u"w"_s, u"name"_s))
           << u"%1 AS center_name"_s.arg(text(u"cn"_s, u"center_name"_s))
           << u"%1 AS sale_center_name"_s.arg(text(u"cn"_s, u"center_name"_s))
           << u"%1 AS part_name"_s.arg(text(u"t"_s, u"name"_s)) << col(u"t"_s, u"number_latin"_s)
           << col(u"t"_s, u"name_latin"_s);
    const bool serials = k.facet == book_facet::serial;
    if (serials)
        select << col(u"ss"_s, u"serial_in"_s) << col(u"ss"_s, u"serial_out"_s) << col(u"ss"_s, u"date1"_s)
               << col(u"ss"_s, u"date2"_s);

    using query::list_join;
    l.tables = {{u"sale_book"_s, u"s"_s, list_join::first},
                {u"sale_book_radif"_s, u"sr"_s, list_join::cross},
                {u"stock_part"_s, u"t"_s, list_join::inner,
                 db::named(d, u"t.{number} = sr.{part} AND t.{company} = s.{company}")}};
    if (serials)
        // Every unit serial of the line's item in its document gives one row.
        l.tables.push_back({u"sale_book_serial"_s, u"ss"_s, list_join::inner,
                            db::named(d, u"ss.{serial} = s.{serial} AND ss.{no_sanad} = s.{no_sanad} AND "
                                         u"ss.{part} = sr.{part} AND ss.{company} = s.{company}")});
    for (const auto& [table, alias, on] :
         {std::tuple{u"file_person"_s, u"p"_s, u"p.{company} = s.{company} AND p.{serial} = s.{person}"_s},
          std::tuple{u"file_person"_s, u"a"_s, u"a.{company} = s.{company} AND a.{serial} = s.{person_sale}"_s},
          std::tuple{u"stock_stock"_s, u"w"_s, u"w.{company} = s.{company} AND w.{serial} = s.{stock}"_s},
          std::tuple{u"center"_s, u"cn"_s, u"cn.{company} = s.{company} AND cn.{center_code} = s.{center}"_s}})
        l.tables.push_back({table, alias, list_join::left, db::named(d, on), true});
    // The planner joins the tables of the lines in whatever order it finds best, and the names to
    // what they give (see query::line_list::planned): weighing every order of a page's seven
    // tables, the names' four left joins among them, cost ten milliseconds for a page it then
    // read in ten.
    l.planned = serials ? 4 : 3;

    const QString line_keys =
        db::named(d, u"sr.{serial} = s.{serial} AND sr.{no_sanad} = s.{no_sanad} AND sr.{company} = s.{company} AND ");
    const report_filter where = book_condition(k, f, company);
    // A serial book lists the lines of the documents that hold unit serials: those documents are
    // found from the serials' table, which holds few rows (none where no item carries serials),
    // instead of every line of the period being joined to it first. SQLite, which knows nothing
    // of an empty table's size, stepped through a year's five million lines to find none.
    const QString with_serials =
        serials ? db::named(d, u" AND s.{serial} IN (SELECT x.{serial} FROM {sale_book_serial} x WHERE x.{company} = ?)")
                : QString();
    auto bound = [&](const report_filter& r) {
        db::binds values = r.values();
        if (serials) values.push_back(company);
        return query::bound_filter{line_keys + r.where(d) + with_serials, std::move(values)};
    };
    l.where = bound(where);
    // A page on SQLite, which keeps no statistics, would take the index of the final invoices of
    // a kind for the flag and the two kinds, and then sort every line of the period before it
    // hands out the first; with the flag out of every index's reach it walks the invoices by
    // their date index instead and sorts only the lines of one date at a time, so that a page
    // stops after its lines. Where the database has statistics, SQLite reckoned the wide summary
    // index, which holds every column the page reads, cheaper to scan whole than the date index,
    // and sorted the year's lines again (1.6 s for the purchase books' first page, 50 ms by
    // date); the page names the date index, unless a filter picks the invoices by a column of an
    // index of its own (the seller or buyer, the warehouse, the number or the serial), whose few
    // invoices that index finds.
    // A serial book's page is found from the serials too, not by walking the period's dates.
    const report_filter walked = book_condition(k, f, company, d.unindexed(u"s.final"_s));
    l.walked = bound(walked);
    bool walk = !serials;
    for (const QString* t : {&f.person, &f.stock, &f.factor_from, &f.factor_to, &f.serial_from, &f.serial_to})
        if (!t->trimmed().isEmpty()) walk = false;
    if (walk) l.walk_index = u"sale_book__date"_s;

    // An invoice and the return of its serial on one date are told apart by their kind (1 and 7,
    // or 2 and 8), the invoice first, within the serial's key, so that every read of a page ends
    // at the same line: a key of its own for the kind made SQLite's planner sort all the lines of
    // the period again (the serial books' few lines are sorted whole anyway). A line's unit
    // serials follow one another by their numbers and dates.
    if (by_serial) l.order.push_back(db::named(d, u"s.{serial}"));
    l.order.push_back(db::named(d, u"s.{date}"));
    l.order.push_back(db::named(d, u"s.{serial} * 10 + s.{no_sanad}"));
    l.order.push_back(db::named(d, u"sr.{radif}"));
    if (serials)
        for (const char* n : {"serial_in", "serial_out", "date1", "date2"}) l.order.push_back(col(u"ss"_s, QString::fromLatin1(n)));
    return l;
}

// The count and the signed sums of the lines, summed in ranges of the invoices' serials at once
// over most of a year on PostgreSQL.
query::list_sums book_sums(const db::dialect& d, const attribute_book_kind& k, const attribute_book_filters& f,
                           int company) {
    query::list_sums s;
    s.values = {{db::named(d, u"sr.{quantity}")}, {db::named(d, u"sr.{amount}")}, {db::named(d, u"sr.{dollar}"), true}};
    s.long_read = long_period(f.date_from, f.date_to);
    s.span = serial_span(company, k.side == report_side::sale);
    s.serial = db::named(d, u"s.{serial}");
    s.line_serial = db::named(d, u"sr.{serial}");
    return s;
}

}  // namespace

query::line_list attribute_book_list(const db::dialect& d, int company, const attribute_book_kind& k,
                                     const attribute_book_filters& f) {
    return book_list(d, k, f, company);
}

query::list_sums attribute_book_sums(const db::dialect& d, int company, const attribute_book_kind& k,
                                     const attribute_book_filters& f) {
    return book_sums(d, k, f, company);
}

attribute_book_result run_attribute_book(db::connection& c, int company, const attribute_book_kind& k,
                                         const attribute_book_filters& f) {
    attribute_book_result out;
    out.lines = query::run(c, book_list(c.sql(), k, f, company));
    out.line_count = out.lines.record_count();
    out.totals = totals_of(k, out.lines);
    return out;
}

db::row_set attribute_book_lines(db::connection& c, int company, const attribute_book_kind& k,
                                 const attribute_book_filters& f, int from, int count) {
    return query::run(c, book_list(c.sql(), k, f, company), query::list_page{from, count});
}

db::row_set attribute_book_lines_after(db::connection& c, int company, const attribute_book_kind& k,
                                       const attribute_book_filters& f, const db::row_set& read, int count) {
    const int n = read.record_count();
    query::list_mark mark;
    mark.read = n;
    // The list goes on within the document of the last line read, after the lines of it read
    // already, and then with the documents after it; a document's lines follow one another. The
    // sales serial book, in the order of its serials, goes on by counting the lines before.
    const int serial_at = read.column_index(u"serial"_s), kind_at = read.column_index(u"no_sanad"_s);
    if (n > 0 && serial_at >= 0 && kind_at >= 0 && !sorted_by_serial(k)) {
        const QVariant serial = read.value_at(n - 1, serial_at);
        const QVariant kind = read.value_at(n - 1, kind_at);
        bool serial_ok = false, kind_ok = false;
        const qint64 document = serial.toLongLong(&serial_ok) * 10 + kind.toLongLong(&kind_ok);
        if (serial_ok && kind_ok) {
            while (mark.skip < n && read.value_at(n - 1 - mark.skip, serial_at) == serial &&
                   read.value_at(n - 1 - mark.skip, kind_at) == kind)
                ++mark.skip;
            // The document's date, by which the list is ordered; a document stored twice, or with
            // no date, is found by counting the lines before it instead.
            const db::row_set dates = c.query(db::named(c.sql(), u"SELECT s.{date} FROM {sale_book} s WHERE "
                                                                 u"s.{company} = ? AND s.{serial} = ? AND s.{no_sanad} = ?"),
                                              {company, serial, kind});
            if (dates.record_count() == 1) mark.keys = {dates.value_at(0, 0), document};
        }
    }
    return query::run_after(c, book_list(c.sql(), k, f, company), mark, count);
}

namespace {

// A serial book's lines are those of the documents that hold unit serials, which most companies
// give to few items: summed in ranges of the serials at once (see book_sums) only where the
// serials' table holds this many rows of the company. Fewer are summed by one statement in a
// moment, where a connection for each range cost the server tens of milliseconds.
constexpr qint64 many_serials = 50000;

// The company's unit serials, counted up to many_serials.
qint64 serials_held(db::connection& c, int company) {
    return c.scalar(db::named(c.sql(), u"SELECT COUNT(*) FROM (SELECT 1 FROM {sale_book_serial} x "
                                       u"WHERE x.{company} = ? LIMIT ?) x"),
                    {company, many_serials})
        .toLongLong();
}

}  // namespace

attribute_book_result attribute_book_first_page(db::connection& c, int company, const attribute_book_kind& k,
                                                const attribute_book_filters& f, int page_rows) {
    if (sorted_by_serial(k)) return run_attribute_book(c, company, k, f);
    const query::line_list list = book_list(c.sql(), k, f, company);
    query::list_sums summed = book_sums(c.sql(), k, f, company);
    attribute_book_result out;
    if (k.facet == book_facet::serial) {
        const qint64 held = serials_held(c, company);
        if (held == 0) {
            // No document of the company holds a unit serial: the book lists no line, its page
            // is its columns alone and its totals are those of nothing.
            out.lines = query::run(c, list, query::list_page{0, 0});
            out.totals = totals_from(k, {}, {}, {});
            return out;
        }
        summed.long_read = summed.long_read && held >= many_serials;
    }
    auto [lines, sums] = query::run_with_sums(c, list, query::list_page{0, page_rows}, summed);
    out.lines = std::move(lines);
    out.line_count = int(sums.lines);
    out.totals = totals_from(k, sums.sums[0], sums.sums[1], sums.sums[2]);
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
