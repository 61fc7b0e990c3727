#include "reports/kharid_book_query.h"

#include <QSet>
#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/sql_text.h"
#include "reports/book_input.h"
#include "reports/book_pages.h"
#include "reports/line_sums.h"
#include "reports/query/grouped_read.h"
#include "reports/query/line_list.h"
#include "reports/report_period.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QStringList& book_columns() {
    static const QStringList cols = {u"s.serial"_s,      u"s.factor"_s,          u"s.person"_s,
                                     u"s.person_sale"_s, u"s.stock"_s,           u"s.in_out"_s,
                                     u"s.attach"_s,      u"s.name_driver"_s,     u"s.num_barnameh"_s,
                                     u"s.car_driver"_s,  u"s.num_distribute"_s,  u"s.num_gomrok"_s,
                                     u"s.date_pool"_s,   u"s.date_distribute"_s, u"s.batel"_s,
                                     u"s.sanad_stock"_s, u"s.hasab"_s,           u"s.nasab"_s,
                                     u"s.rasmi"_s,       u"s.taxid"_s,           u"s.sum_arzesh"_s,
                                     u"sr.date"_s,       u"sr.quantity"_s,       u"sr.fee"_s,
                                     u"sr.amount"_s,     u"sr.part"_s,           u"sr.center"_s,
                                     u"sr.projeh"_s,     u"sr.description"_s,    u"t.tabag"_s,
                                     u"t.band"_s};
    return cols;
}

// The filters of the items' own columns: their class and group.
void add_item_filters(report_filter& r, const kharid_book_filters& f) {
    using op = report_filter::op;
    if (!f.tabag.trimmed().isEmpty()) r.add(u"t.tabag"_s, op::eq, f.tabag.trimmed());
    if (!f.group.trimmed().isEmpty()) r.add(u"t.band"_s, op::eq, f.group.trimmed());
}

}  // namespace

report_filter kharid_book_condition(const kharid_book_filters& f, int company) {
    report_filter r(book_columns());
    using op = report_filter::op;
    r.compare_as_numbers({u"sr.quantity"_s, u"sr.fee"_s});
    r.add_fixed(u"s.final = 1 AND s.company = ?"_s, {company});
    checked_date(f.date_from, u"mdate1"_s);
    checked_date(f.date_to, u"mdate2"_s);
    // The ten-character texts of the boxes, the empty date included: an empty "to" finds nothing
    // and an empty "from" sets no lower bound, as every stored date sorts after it.
    r.add(u"sr.date"_s, op::ge, f.date_from);
    r.add(u"sr.date"_s, op::le, f.date_to);
    auto number = [&](const QString& text, const QString& column, op how, const QString& box, bool round) {
        if (text.trimmed().isEmpty()) return;
        const double v = typed_number(text, box);
        r.add(column, how, round ? QVariant(whole_number(v)) : QVariant(qint64(v)));
    };
    number(f.serial_from, u"s.serial"_s, op::ge, u"mserial1"_s, false);
    number(f.serial_to, u"s.serial"_s, op::le, u"mserial2"_s, false);
    number(f.quantity_from, u"sr.quantity"_s, op::ge, u"mquantity1"_s, true);
    number(f.quantity_to, u"sr.quantity"_s, op::le, u"mquantity2"_s, true);
    number(f.fee_from, u"sr.fee"_s, op::ge, u"mfee1"_s, true);
    number(f.fee_to, u"sr.fee"_s, op::le, u"mfee2"_s, true);
    number(f.amount_from, u"sr.amount"_s, op::ge, u"mamount1"_s, true);
    number(f.amount_to, u"sr.amount"_s, op::le, u"mamount2"_s, true);
    auto equal = [&](const QString& value, const QString& column) {
        if (!value.trimmed().isEmpty()) r.add(column, op::eq, value.trimmed());
    };
    auto contains = [&](const QString& value, const QString& column) {
        if (!value.trimmed().isEmpty()) r.add(column, op::contains, value.trimmed());
    };
    equal(f.part, u"sr.part"_s);
    equal(f.person, u"s.person"_s);
    equal(f.agent, u"s.person_sale"_s);
    equal(f.stock, u"s.stock"_s);
    add_item_filters(r, f);
    if (f.batel) r.add_mark(u"s.batel"_s, 1);
    r.add(u"sr.quantity"_s, op::gt, 0);
    r.add_fixed(u"s.no_sanad = 2"_s);
    if (!f.add_menu.trimmed().isEmpty())
        r.add_fixed(
            u"s.serial IN (SELECT m.factor FROM sale_sanad_add_menus m WHERE m.no_sanad = 2 AND m.serial = ? "
            "AND m.company = ?)"_s,
            {f.add_menu.trimmed(), company});
    equal(f.center, u"sr.center"_s);
    equal(f.projeh, u"sr.projeh"_s);
    QVariantList serials;
    for (const QString& x : f.serials) {
        if (x.trimmed().isEmpty()) continue;
        serials << qint64(typed_number(x, u"SSDBGrid2"_s));
    }
    if (!serials.isEmpty()) {
        serials << qint64(0);
        r.add_in(u"s.serial"_s, serials);
    }
    if (f.no_slip) r.add_mark(u"s.sanad_stock"_s, 0);
    if (f.no_voucher) r.add_mark(u"s.hasab"_s, 0);
    auto date_bound = [&](const QString& d, const QString& column, op how, const QString& box) {
        if (blank_date(d)) return;
        checked_date(d, box);
        r.add(column, how, d);
    };
    date_bound(f.date_pool_from, u"s.date_pool"_s, op::ge, u"mdate_pool1"_s);
    date_bound(f.date_pool_to, u"s.date_pool"_s, op::le, u"mdate_pool2"_s);
    if (!f.part_pattern.trimmed().isEmpty() && f.part_pattern.trimmed() != u"%"_s)
        r.add(u"sr.part"_s, op::like, f.part_pattern.trimmed());
    equal(f.name_driver, u"s.name_driver"_s);
    equal(f.car_driver, u"s.car_driver"_s);
    equal(f.num_distribute, u"s.num_distribute"_s);
    date_bound(f.date_distribute, u"s.date_distribute"_s, op::eq, u"mdate_distribute1"_s);
    equal(f.num_gomrok, u"s.num_gomrok"_s);
    equal(f.num_barnameh, u"s.num_barnameh"_s);
    if (!f.factor_from.trimmed().isEmpty()) r.add(u"s.factor"_s, op::ge, f.factor_from.trimmed());
    if (!f.factor_to.trimmed().isEmpty()) r.add(u"s.factor"_s, op::le, f.factor_to.trimmed());
    if (f.un_batel) r.add_mark(u"s.batel"_s, 0);
    if (f.nasab) r.add(u"s.nasab"_s, op::eq, 1);
    if (const qint64 h = leading_number(f.hasab); h != 0) r.add(u"s.hasab"_s, op::eq, h);
    if (const qint64 k = leading_number(f.sanad_stock); k != 0) r.add(u"s.sanad_stock"_s, op::eq, k);
    contains(f.description, u"sr.description"_s);
    contains(f.attach, u"s.attach"_s);
    equal(f.in_out, u"s.in_out"_s);
    if (f.with_arzesh) r.add(u"s.sum_arzesh"_s, op::ne, 0);
    if (f.without_arzesh) r.add(u"s.sum_arzesh"_s, op::eq, 0);
    if (f.rasmi) r.add(u"s.rasmi"_s, op::eq, 1);
    if (f.not_rasmi) r.add(u"s.rasmi"_s, op::eq, 0);
    // An empty text bound as a value may reach the server as null, so the two tax-number tests
    // compare with the literal empty text.
    if (f.with_tax) r.add_fixed(u"s.taxid <> ''"_s);
    if (f.without_tax) r.add_fixed(u"s.taxid = ''"_s);
    return r;
}

namespace {

// The book's lines that pass `where` in date, serial and line order, with their invoices, items
// and the names of their sellers, agents, warehouses and centres.
query::line_list book_list(db::connection& c, const report_filter& where) {
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    auto col = [&](const QString& alias, const QString& n) { return alias + u'.' + q(n); };
    auto text = [&](const QString& alias, const QString& n) { return u"TRIM(COALESCE(%1, ''))"_s.arg(col(alias, n)); };
    auto person_name = [&](const QString& alias) {
        return u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(text(alias, u"family"_s), text(alias, u"name"_s),
                                                           text(alias, u"laghab"_s));
    };
    // The line's date comes first, so that `date` is the line's; the absolute quantity, amount
    // and currency amount stand under their own names, the signed ones under raw_ names for the
    // totals.
    QStringList select = {col(u"sr"_s, u"date"_s),
                          u"ABS(sr.%1) AS %1"_s.arg(q(u"quantity"_s)),
                          u"ABS(sr.%1) AS %1"_s.arg(q(u"amount"_s)),
                          u"ABS(sr.%1) AS %1"_s.arg(q(u"dollar"_s))};
    QStringList worked_out = {u"sr.%1 AS raw_quantity"_s.arg(q(u"quantity"_s)),
                              u"sr.%1 AS raw_amount"_s.arg(q(u"amount"_s))};
    worked_out << u"s.%1 AS center_sale"_s.arg(q(u"center"_s)) << u"sr.%1 AS center_center"_s.arg(q(u"center"_s))
           << person_name(u"p"_s) + u" AS person_name"_s << u"p.%1 AS no_person"_s.arg(q(u"no_person"_s))
           << person_name(u"a"_s) + u" AS person_sale_name"_s << u"a.%1 AS no_person_sale"_s.arg(q(u"no_person"_s))
           << u"%1 AS stock_name"_s.arg(text(u"w"_s, u"name"_s))
           << u"%1 AS center_name"_s.arg(text(u"cn"_s, u"center_name"_s))
           << u"%1 AS part_name"_s.arg(text(u"t"_s, u"name"_s)) << col(u"t"_s, u"khadamat"_s)
           << col(u"t"_s, u"barcode"_s) << u"t.%1 AS unit"_s.arg(q(u"unit"_s));
    // Every column of the header, then every column of the line, after the absolute figures. Each
    // name stands once, as its first occurrence: `date` is the line's, the line's serial, kind,
    // centre and company are the header's, and no column of the tables takes the name of one
    // worked out here.
    QSet<QString> taken = {u"date"_s, u"quantity"_s, u"amount"_s, u"dollar"_s, u"raw_quantity"_s, u"raw_amount"_s,
                           u"center_sale"_s, u"center_center"_s, u"person_name"_s, u"no_person"_s,
                           u"person_sale_name"_s, u"no_person_sale"_s, u"stock_name"_s, u"center_name"_s,
                           u"part_name"_s, u"khadamat"_s, u"barcode"_s, u"unit"_s};
    for (const auto& [alias, table] : {std::pair{u"s"_s, u"sale_book"_s}, std::pair{u"sr"_s, u"sale_book_radif"_s}})
        for (const QString& n : d.columns(c, table))
            if (!taken.contains(n)) {
                taken.insert(n);
                select << col(alias, n);
            }
    select << worked_out;
    query::line_list l;
    l.columns = select;
    // The header first (see the sales book): its filters pick the invoices, their lines are found
    // by serial.
    using query::list_join;
    l.tables = {{u"sale_book"_s, u"s"_s, list_join::first},
                {u"sale_book_radif"_s, u"sr"_s, list_join::cross},
                {u"stock_part"_s, u"t"_s, list_join::inner,
                 db::named(d, u"t.{number} = %1 AND t.{company} = s.{company}")
                     .arg(query::list_text(d, db::named(d, u"sr.{part}")))}};
    for (const auto& [table, alias, on] :
         {std::tuple{u"file_person"_s, u"p"_s, u"p.{company} = s.{company} AND p.{serial} = s.{person}"_s},
          std::tuple{u"file_person"_s, u"a"_s, u"a.{company} = s.{company} AND a.{serial} = s.{person_sale}"_s},
          std::tuple{u"stock_stock"_s, u"w"_s, u"w.{company} = s.{company} AND w.{serial} = s.{stock}"_s},
          std::tuple{u"center"_s, u"cn"_s, u"cn.{company} = s.{company} AND cn.{center_code} = sr.{center}"_s}})
        l.tables.push_back({table, alias, list_join::left, db::named(d, on), true});
    l.where = {db::named(d, u"sr.{serial} = s.{serial} AND sr.{no_sanad} = s.{no_sanad} AND sr.{company} = s.{company} "
                            u"AND ") +
                   where.where(d),
               where.values()};
    l.order = {db::named(d, u"s.{date}"), db::named(d, u"s.{serial}"), db::named(d, u"sr.{radif}")};
    // The invoices, their lines and their items planned freely, the names joined to what they give
    // (see query::line_list::planned).
    l.planned = 3;
    return l;
}

// The lines from..from+count of the book (all of them for a negative count).
db::row_set read_lines(db::connection& c, const report_filter& where, int from, int count) {
    return query::run(c, book_list(c, where), query::list_page{from, count});
}

// The four totals from the exact sums of the lines.
kharid_book_totals totals_of(const core::exact_total& quantity, const core::exact_total& amount,
                             const core::exact_total& takhfif) {
    kharid_book_totals out;
    out.quantity = absolute_text(quantity.decimal_text());
    out.amount = absolute_text(amount.decimal_text());
    out.takhfif = absolute_text(takhfif.decimal_text());
    const QString fee = whole_ratio(out.amount, out.quantity, core::rounding::half_away);
    out.fee = fee.isEmpty() ? u"0"_s : fee;
    return out;
}

}  // namespace

kharid_book_result run_kharid_book(db::connection& c, int company, const kharid_book_filters& f) {
    const report_filter where = kharid_book_condition(f, company);
    kharid_book_result out;
    out.lines = query::run(c, book_list(c, where));
    out.line_count = out.lines.record_count();
    out.items = kharid_per_item_summary(out.lines);
    core::exact_total quantity, amount, takhfif;
    const int qn = out.lines.column_index(u"raw_quantity"_s), a = out.lines.column_index(u"raw_amount"_s),
              t = out.lines.column_index(u"takhfif"_s);
    for (int i = 0; i < out.lines.record_count(); ++i) {
        const db::row_values row = out.lines.row_at(i);
        quantity.add(row[qn]);
        amount.add(row[a]);
        takhfif.add(row[t]);
    }
    out.totals = totals_of(quantity, amount, takhfif);
    return out;
}

namespace {

// The sums of the listed lines of one item code (trimmed): its item's name and unit, the lines
// and the exact sums of their absolute quantities and amounts, signed amounts, discounts, line
// discounts and tax.
struct code_sums {
    QString name, unit;
    int lines = 0;
    core::exact_total quantity, amount, raw_amount, takhfif, sum_takhfif, arzesh;
};
using sums_by_code = std::map<QString, code_sums>;

// The per-item groups of the book's lines (code, name, unit, lines, and the exact sums of the
// absolute quantities and amounts, the signed amounts, the discounts, the line discounts and the
// tax): each line counts once under each item row of its code that the items' own filters keep,
// a line of no item row not at all, as the book's join counts it.
query::grouped_read item_sums_read(const db::dialect& d, int company, const kharid_book_filters& f) {
    kharid_book_filters lines = f;
    lines.tabag.clear();
    lines.group.clear();
    const report_filter where = kharid_book_condition(lines, company);
    report_filter items(book_columns());
    add_item_filters(items, f);
    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.lines = u"sale_book_radif"_s;
    r.from.kinds = {2};
    r.from.fixed = {{where.where(d), where.values()}};
    r.keys = {{u"sr"_s, u"part"_s}};
    r.lookup = {u"stock_part"_s, u"number"_s, {u"t.name"_s, u"t.unit"_s}, {u"name"_s, u"unit"_s}, false,
                {items.empty() ? QString() : items.where(d), items.values()}};
    r.columns = {{u"k"_s, 0, -1}, {u"name"_s, -1, 0}, {u"unit"_s, -1, 1}};
    using query::figure_kind;
    r.figures = {{u"n"_s, figure_kind::count, u"1"_s, {}},
                 {u"q"_s, figure_kind::sum, u"ABS(sr.quantity)"_s, {}},
                 {u"a"_s, figure_kind::sum, u"ABS(sr.amount)"_s, {}},
                 {u"ra"_s, figure_kind::sum, u"sr.amount"_s, {}},
                 {u"tk"_s, figure_kind::sum, u"sr.takhfif"_s, {}},
                 {u"st"_s, figure_kind::sum, u"sr.sum_takhfif_row"_s, {}},
                 {u"z"_s, figure_kind::sum, u"sr.sum_arzesh_row"_s, {}}};
    return r;
}

// The sums by trimmed code of the groups of item_sums_read.
sums_by_code sums_of_groups(const db::row_set& groups) {
    sums_by_code out;
    for (int i = 0; i < groups.record_count(); ++i) {
        const QVector<QVariant>& row = groups.row_at(i);
        code_sums& x = out[row[0].toString().trimmed()];
        x.name = row[1].toString().trimmed();
        x.unit = row[2].toString().trimmed();
        x.lines += row[3].toInt();
        x.quantity.add(row[4]);
        x.amount.add(row[5]);
        x.raw_amount.add(row[6]);
        x.takhfif.add(row[7]);
        x.sum_takhfif.add(row[8]);
        x.arzesh.add(row[9]);
    }
    return out;
}

}  // namespace

namespace {

// The per-item summary, the totals and the line count of every line of the book, summed by the
// engine of grouped reads (in slices of the invoices on SQLite, in ranges of their serials at once
// on PostgreSQL); with `page_lines`, the book's first page of lines read first into it.
kharid_book_result summed_book(db::connection& c, int company, const kharid_book_filters& f, db::row_set* page_lines) {
    if (page_lines) *page_lines = kharid_book_lines(c, company, f, 0, kharid_book_page_rows);
    const sums_by_code sums = sums_of_groups(query::run(c, item_sums_read(c.sql(), company, f)));
    kharid_book_result out;
    std::vector<QVector<QVariant>> rows;
    core::exact_total quantity, amount, takhfif;
    for (const auto& [code, x] : sums) {
        out.line_count += x.lines;
        quantity += x.quantity;
        amount += x.raw_amount;
        takhfif += x.takhfif;
        const QString fee = whole_ratio(x.amount.decimal_text(), x.quantity.decimal_text(), core::rounding::half_away);
        rows.push_back({code, x.name, x.unit, x.quantity.decimal_text(), x.amount.decimal_text(),
                        fee.isEmpty() ? QVariant() : QVariant(fee), x.sum_takhfif.decimal_text(),
                        x.arzesh.decimal_text()});
    }
    out.items = db::row_set(
        {u"part"_s, u"part_name"_s, u"unit"_s, u"quantity"_s, u"amount"_s, u"fee"_s, u"sum_takhfif"_s, u"sum_arzesh"_s},
        std::move(rows));
    out.totals = totals_of(quantity, amount, takhfif);
    return out;
}

}  // namespace

kharid_book_result kharid_book_first_page(db::connection& c, int company, const kharid_book_filters& f) {
    db::row_set lines;
    kharid_book_result out = summed_book(c, company, f, &lines);
    out.lines = std::move(lines);
    return out;
}

db::row_set kharid_book_page(db::connection& c, int company, const kharid_book_filters& f) {
    return kharid_book_lines(c, company, f, 0, kharid_book_page_rows);
}

kharid_book_result kharid_book_sums(db::connection& c, int company, const kharid_book_filters& f) {
    return summed_book(c, company, f, nullptr);
}

query::grouped_read kharid_book_item_sums(const db::dialect& d, int company, const kharid_book_filters& f) {
    return item_sums_read(d, company, f);
}

query::line_list kharid_book_list(db::connection& c, int company, const kharid_book_filters& f) {
    return book_list(c, kharid_book_condition(f, company));
}

db::row_set kharid_book_lines(db::connection& c, int company, const kharid_book_filters& f, int from, int count) {
    return read_lines(c, kharid_book_condition(f, company), from, count);
}

db::row_set kharid_book_lines_after(db::connection& c, int company, const kharid_book_filters& f,
                                    const db::row_set& read, int count, int read_count) {
    const int n = read.record_count();
    const int serial_at = read.column_index(u"serial"_s), date_at = read.column_index(u"date"_s);
    query::list_mark mark;
    mark.read = read_count < 0 ? n : read_count;
    const QVariant serial = n > 0 && serial_at >= 0 && date_at >= 0 ? read.value_at(n - 1, serial_at) : QVariant();
    bool whole = false;
    serial.toLongLong(&whole);
    if (whole) {
        // `date` is the line's date, and the book is in the invoice's date order: the two are the
        // same on an invoice's lines, but the list goes on by the invoice's, read here with it.
        const QVariant date = c.scalar(db::named(c.sql(), u"SELECT s.{date} FROM {sale_book} s WHERE s.{company} = ? "
                                                          u"AND s.{no_sanad} = 2 AND s.{serial} = ?"),
                                       {company, serial});
        // The list goes on within the invoice of the last line read, after the lines of it read
        // already, and then with the invoices after it; an invoice's lines follow one another.
        while (mark.skip < n && read.value_at(n - 1 - mark.skip, serial_at) == serial) ++mark.skip;
        mark.keys = {date, serial};
    }
    return query::run_after(c, book_list(c, kharid_book_condition(f, company)), mark, count);
}

bool kharid_book_pages(db::connection& c, int company, const kharid_book_filters& f, int page_rows,
                       const std::function<bool(const db::row_set&)>& each) {
    return read_book_pages(
        [&](const db::row_set& tail, int read, int count) {
            return read == 0 ? kharid_book_lines(c, company, f, 0, count)
                             : kharid_book_lines_after(c, company, f, tail, count, read);
        },
        page_rows, each);
}

db::row_set kharid_per_item_summary(const db::row_set& lines) {
    struct item {
        QString name, unit;
        core::exact_total quantity, amount, takhfif, arzesh;
    };
    std::map<QString, item> items;  // ordered by item code
    const int p = lines.column_index(u"part"_s), n = lines.column_index(u"part_name"_s),
              u = lines.column_index(u"unit"_s), qn = lines.column_index(u"quantity"_s),
              a = lines.column_index(u"amount"_s), t = lines.column_index(u"sum_takhfif_row"_s),
              z = lines.column_index(u"sum_arzesh_row"_s);
    for (int i = 0; i < lines.record_count(); ++i) {
        const db::row_values row = lines.row_at(i);
        item& it = items[row[p].toString().trimmed()];
        it.name = row[n].toString().trimmed();
        it.unit = u >= 0 ? row[u].toString().trimmed() : QString();
        it.quantity.add(row[qn]);
        it.amount.add(row[a]);
        if (t >= 0) it.takhfif.add(row[t]);
        if (z >= 0) it.arzesh.add(row[z]);
    }
    std::vector<QVector<QVariant>> rows;
    for (const auto& [part, it] : items) {
        const QString fee =
            whole_ratio(it.amount.decimal_text(), it.quantity.decimal_text(), core::rounding::half_away);
        rows.push_back({part, it.name, it.unit, it.quantity.decimal_text(), it.amount.decimal_text(),
                        fee.isEmpty() ? QVariant() : QVariant(fee), it.takhfif.decimal_text(),
                        it.arzesh.decimal_text()});
    }
    return db::row_set(
        {u"part"_s, u"part_name"_s, u"unit"_s, u"quantity"_s, u"amount"_s, u"fee"_s, u"sum_takhfif"_s, u"sum_arzesh"_s},
        std::move(rows));
}

namespace {
std::optional<kharid_book_listing>& last_book() {
    static std::optional<kharid_book_listing> r;
    return r;
}
}  // namespace

const kharid_book_listing* last_kharid_book() {
    return last_book() ? &*last_book() : nullptr;
}
void set_last_kharid_book(int company, const kharid_book_filters& f) {
    last_book() = kharid_book_listing{company, f};
}
db::row_set last_kharid_book_lines(db::connection& c) {
    const kharid_book_listing* last = last_kharid_book();
    return last ? kharid_book_lines(c, last->company, last->filters, 0, -1) : db::row_set();
}

std::vector<qint64> kharid_listed_changed(db::connection& c, int company, const db::row_set& listed) {
    if (listed.empty() || !listed.has_column(u"serial"_s)) return {};
    // Each stored line's compared values, by invoice and line.
    const QStringList texts = {u"part"_s, u"person"_s, u"factor"_s, u"date"_s};
    const QStringList numbers = {u"quantity"_s, u"fee"_s, u"amount"_s, u"final"_s, u"batel"_s};
    std::vector<qint64> serials;
    for (int i = 0; i < listed.record_count(); ++i) serials.push_back(listed.value_at(i, u"serial"_s).toLongLong());
    std::sort(serials.begin(), serials.end());
    serials.erase(std::unique(serials.begin(), serials.end()), serials.end());
    std::map<std::pair<qint64, qint64>, QVector<QVariant>> stored;
    const db::dialect& d = c.sql();
    constexpr size_t chunk = 500;
    for (size_t from = 0; from < serials.size(); from += chunk) {
        const size_t to = std::min(serials.size(), from + chunk);
        db::binds values{company};
        QStringList marks;
        for (size_t i = from; i < to; ++i) {
            values.push_back(serials[i]);
            marks << u"?"_s;
        }
        // The values as the book reads them: the line's date, the absolute quantity and amount.
        const db::row_set rows = c.query(
            db::named(d, u"SELECT s.{serial}, sr.{radif}, sr.{part}, s.{person}, s.{factor}, sr.{date}, "
                         u"ABS(sr.{quantity}), sr.{fee}, ABS(sr.{amount}), s.{final}, s.{batel} "
                         u"FROM {sale_book} s JOIN {sale_book_radif} sr ON sr.{company} = s.{company} AND "
                         u"sr.{no_sanad} = s.{no_sanad} AND sr.{serial} = s.{serial} "
                         u"WHERE s.{company} = ? AND s.{no_sanad} = 2 AND s.{serial} IN (%1)")
                .arg(marks.join(u", "_s)),
            values);
        for (int i = 0; i < rows.record_count(); ++i) {
            QVector<QVariant> v;
            for (int col = 2; col < 11; ++col) v.push_back(rows.value_at(i, col));
            stored[{rows.value_at(i, 0).toLongLong(), rows.value_at(i, 1).toLongLong()}] = v;
        }
    }
    const auto number = [](const QVariant& v) { return core::quantity::from_db(v).value_or(core::quantity()); };
    const bool by_line = listed.has_column(u"radif"_s);
    std::vector<qint64> changed;
    for (int i = 0; i < listed.record_count(); ++i) {
        const qint64 serial = listed.value_at(i, u"serial"_s).toLongLong();
        const auto at = stored.lower_bound({serial, by_line ? listed.value_at(i, u"radif"_s).toLongLong()
                                                            : std::numeric_limits<qint64>::min()});
        bool same = at != stored.end() && at->first.first == serial &&
                    (!by_line || at->first.second == listed.value_at(i, u"radif"_s).toLongLong());
        for (int k = 0; same && k < texts.size(); ++k)
            if (listed.has_column(texts[k]))
                same = listed.text_at(i, texts[k]).trimmed() == at->second[k].toString().trimmed();
        for (int k = 0; same && k < numbers.size(); ++k)
            if (listed.has_column(numbers[k]))
                same = number(listed.value_at(i, numbers[k])) == number(at->second[texts.size() + k]);
        if (!same) changed.push_back(serial);
    }
    // A line added since to a listed invoice, that the book's calculation lists now, was not listed.
    const kharid_book_listing* last = last_kharid_book();
    if (by_line && last && last->company == company) {
        std::set<std::pair<qint64, qint64>> shown;
        for (int i = 0; i < listed.record_count(); ++i)
            shown.insert({listed.value_at(i, u"serial"_s).toLongLong(), listed.value_at(i, u"radif"_s).toLongLong()});
        const db::row_set now = kharid_book_lines(c, company, last->filters, 0, -1);
        for (int i = 0; i < now.record_count(); ++i) {
            const qint64 serial = now.value_at(i, u"serial"_s).toLongLong();
            if (std::binary_search(serials.begin(), serials.end(), serial) &&
                !shown.count({serial, now.value_at(i, u"radif"_s).toLongLong()}))
                changed.push_back(serial);
        }
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

QString kharid_listed_changed_text(const std::vector<qint64>& serials) {
    QStringList numbers;
    for (qint64 s : serials) numbers << QString::number(s);
    return u" فاكتورهاي خريد زير پس از محاسبه دفتر خريد تغيير كرده اند ..... لطفا دفتر خريد را مجددا محاسبه نماييد "_s +
           u"\r\r"_s + numbers.join(u"، "_s);
}

}  // namespace reports
