#include "reports/sale_book_query.h"

#include <QSet>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "library/jalali_calendar.h"
#include "platform/db/sql_text.h"
#include "reports/book_input.h"
#include "reports/book_pages.h"
#include "reports/line_sums.h"
#include "reports/query/grouped_read.h"
#include "reports/query/line_list.h"
#include "reports/report_period.h"
#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QStringList& book_columns() {
    static const QStringList cols = {
        u"s.serial"_s, u"s.factor"_s, u"s.person"_s, u"s.person_sale"_s, u"s.person_sale2"_s, u"s.person_sale3"_s,
        u"s.person_sale4"_s, u"s.person_atabar"_s, u"s.person_sale_atabar"_s, u"s.stock"_s, u"s.center"_s,
        u"s.in_out"_s, u"s.tasviyeh"_s, u"s.ins"_s, u"s.attach"_s, u"s.name_driver"_s, u"s.num_barnameh"_s,
        u"s.car_driver"_s, u"s.num_distribute"_s, u"s.num_gomrok"_s, u"s.date_pool"_s, u"s.date_distribute"_s,
        u"s.batel"_s, u"s.sanad_stock"_s, u"s.hasab"_s, u"s.tayid"_s, u"s.rasmi"_s, u"s.taxid"_s, u"s.date"_s, u"sr.date"_s,
        u"sr.quantity"_s, u"sr.fee"_s, u"sr.amount"_s, u"sr.part"_s, u"sr.center"_s, u"sr.projeh"_s, u"sr.gharar"_s,
        u"sr.code_arzesh"_s, u"sr.description"_s, u"sr.sum_arzesh_row"_s, u"sr.dish"_s, u"sr.dish_serial"_s,
        u"t.tabag"_s, u"t.band"_s, u"t.khadamat"_s};
    return cols;
}

// The filters of the items' own columns: their class and group, goods or services.
void add_item_filters(report_filter& r, const sale_book_filters& f) {
    using op = report_filter::op;
    if (!f.tabag.trimmed().isEmpty()) r.add(u"t.tabag"_s, op::eq, f.tabag.trimmed());
    if (!f.group.trimmed().isEmpty()) r.add(u"t.band"_s, op::eq, f.group.trimmed());
    if (f.only_goods) r.add(u"t.khadamat"_s, op::eq, 0);
    if (f.only_services) r.add(u"t.khadamat"_s, op::eq, 1);
}

// The book's condition, the final flag written as `final_flag` (out of every index's reach for a
// walk, see book_list).
report_filter book_condition(const sale_book_filters& f, int company, const QString& final_flag = u"s.final"_s) {
    report_filter r(book_columns());
    using op = report_filter::op;
    r.compare_as_numbers({u"sr.quantity"_s, u"sr.fee"_s});
    r.add_fixed(final_flag + u" = 1 AND s.no_sanad = ? AND s.company = ?"_s,
                {f.kind, company});
    // The sales book lists the lines sold, by their own dates; the pro-forma book every line of
    // the pro-formas of the period, by the pro-forma's date.
    const bool proforma = f.kind == proforma_kind;
    if (!proforma) r.add(u"sr.quantity"_s, op::gt, 0);
    checked_date(f.date_from, u"mdate1"_s);
    checked_date(f.date_to, u"mdate2"_s);
    // The period compares the ten-character texts of the boxes, the empty date included: an empty
    // "to" finds nothing and an empty "from" sets no lower bound, as every stored date sorts after it.
    const QString dated = proforma ? u"s.date"_s : u"sr.date"_s;
    r.add(dated, op::ge, f.date_from);
    r.add(dated, op::le, f.date_to);
    auto number = [&](const QString& text, const QString& column, op how, const QString& box, bool round) {
        if (text.trimmed().isEmpty()) return;
        const double v = typed_number(text, box);
        r.add(column, how, round ? QVariant(whole_number(v)) : QVariant(qint64(v)));
    };
    number(f.serial_from, u"s.serial"_s, op::ge, u"mserial1"_s, false);
    number(f.serial_to, u"s.serial"_s, op::le, u"mserial2"_s, false);
    if (!f.factor_from.trimmed().isEmpty()) r.add(u"s.factor"_s, op::ge, f.factor_from.trimmed());
    if (!f.factor_to.trimmed().isEmpty()) r.add(u"s.factor"_s, op::le, f.factor_to.trimmed());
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
    if (!f.part_pattern.trimmed().isEmpty() && f.part_pattern.trimmed() != u"%"_s)
        r.add(u"sr.part"_s, op::like, f.part_pattern.trimmed());
    equal(f.person, u"s.person"_s);
    equal(f.agent, u"s.person_sale"_s);
    equal(f.agent2, u"s.person_sale2"_s);
    equal(f.agent3, u"s.person_sale3"_s);
    equal(f.agent4, u"s.person_sale4"_s);
    equal(f.credit_person, u"s.person_atabar"_s);
    equal(f.credit_agent, u"s.person_sale_atabar"_s);
    equal(f.stock, u"s.stock"_s);
    equal(f.center, u"s.center"_s);
    equal(f.line_center, u"sr.center"_s);
    equal(f.projeh, u"sr.projeh"_s);
    add_item_filters(r, f);
    equal(f.dish, u"sr.dish"_s);
    equal(f.dish_serial, u"sr.dish_serial"_s);
    if (!f.add_menu.trimmed().isEmpty())
        r.add_fixed(u"s.serial IN (SELECT m.factor FROM sale_sanad_add_menus m WHERE m.no_sanad = ? AND m.serial = ? "
                    "AND m.company = ?)"_s,
                    {f.kind, f.add_menu.trimmed(), company});
    equal(f.in_out, u"s.in_out"_s);
    equal(f.tasviyeh, u"s.tasviyeh"_s);
    equal(f.gharar, u"sr.gharar"_s);
    equal(f.ins, u"s.ins"_s);
    if (!f.code_arzesh.trimmed().isEmpty())
        r.add(u"sr.code_arzesh"_s, op::eq, typed_number(f.code_arzesh, u"mcode_arzesh"_s));
    contains(f.description, u"sr.description"_s);
    contains(f.attach, u"s.attach"_s);
    contains(f.name_driver, u"s.name_driver"_s);
    contains(f.num_barnameh, u"s.num_barnameh"_s);
    equal(f.car_driver, u"s.car_driver"_s);
    equal(f.num_distribute, u"s.num_distribute"_s);
    equal(f.num_gomrok, u"s.num_gomrok"_s);
    auto date_bound = [&](const QString& d, const QString& column, op how, const QString& box) {
        if (blank_date(d)) return;
        checked_date(d, box);
        r.add(column, how, d);
    };
    date_bound(f.date_pool_from, u"s.date_pool"_s, op::ge, u"mdate_pool1"_s);
    date_bound(f.date_pool_to, u"s.date_pool"_s, op::le, u"mdate_pool2"_s);
    date_bound(f.date_distribute_from, u"s.date_distribute"_s, op::ge, u"mdate_distribute1"_s);
    date_bound(f.date_distribute_to, u"s.date_distribute"_s, op::le, u"mdate_distribute2"_s);
    QVariantList factors;
    for (const QString& x : f.factors)
        if (!x.trimmed().isEmpty()) factors << x.trimmed();
    if (!factors.isEmpty()) {
        factors << u"0"_s;
        r.add_in(u"s.factor"_s, factors);
    }
    if (f.batel) r.add_mark(u"s.batel"_s, 1);
    if (f.un_batel) r.add_mark(u"s.batel"_s, 0);
    if (f.no_slip) r.add_mark(u"s.sanad_stock"_s, 0);
    if (f.no_voucher) r.add_mark(u"s.hasab"_s, 0);
    if (f.tayid) r.add_mark(u"s.tayid"_s, 1);
    if (f.un_tayid) r.add_mark(u"s.tayid"_s, 0);
    if (f.rasmi) r.add(u"s.rasmi"_s, op::eq, 1);
    if (f.not_rasmi) r.add(u"s.rasmi"_s, op::eq, 0);
    if (f.with_arzesh) r.add(u"sr.sum_arzesh_row"_s, op::ne, 0);
    if (f.without_arzesh) r.add(u"sr.sum_arzesh_row"_s, op::eq, 0);
    // An empty text bound as a value may reach the server as null, so the two tax-number tests
    // compare with the literal empty text.
    if (f.with_tax) r.add_fixed(u"s.taxid <> ''"_s);
    if (f.without_tax) r.add_fixed(u"s.taxid = ''"_s);
    if (f.invoiced) r.add_fixed(u"TRIM(COALESCE(s.factor, '')) <> ''"_s);
    if (f.not_invoiced) r.add_fixed(u"TRIM(COALESCE(s.factor, '')) = ''"_s);
    return r;
}

}  // namespace

report_filter sale_book_condition(const sale_book_filters& f, int company) {
    return book_condition(f, company);
}

namespace {

// The columns of the invoice header and of its line, in the tables' order, read from the
// catalogue once per listing.
struct book_tables {
    QStringList header, line;
};

book_tables book_tables_of(db::connection& c) {
    return {c.sql().columns(c, u"sale_book"_s), c.sql().columns(c, u"sale_book_radif"_s)};
}

// A column of the book: what the invoice, its line and its item give (with the name the column
// takes), or a name another table gives.
struct column {
    QString expr, name;
    bool named = false;  // from the buyer, the agent, the warehouse or the centre
};

// The book's columns in their order.
std::vector<column> line_columns(const db::dialect& d, const book_tables& tables) {
    const db::quoter q(d);
    auto col = [&](const QString& alias, const QString& n) { return alias + u'.' + q(n); };
    auto text = [&](const QString& alias, const QString& n) {
        return u"TRIM(COALESCE(%1, ''))"_s.arg(col(alias, n));
    };
    auto person_name = [&](const QString& alias, const QString& gap) {
        return u"TRIM(%1 || '%4' || %2 || '%4' || %3)"_s.arg(text(alias, u"family"_s), text(alias, u"name"_s),
                                                            text(alias, u"laghab"_s), gap);
    };
    std::vector<column> cols;
    auto own = [&](const QString& expr, const QString& name) { cols.push_back({expr, name, false}); };
    auto named = [&](const QString& expr, const QString& name) {
        cols.push_back({expr + u" AS "_s + name, name, true});
    };
    own(col(u"t"_s, u"iran_code"_s), u"iran_code"_s);
    for (const char* n : {"quantity", "amount", "dollar"})
        own(u"ABS(sr.%1) AS %1"_s.arg(q(QString::fromLatin1(n))), QString::fromLatin1(n));
    const auto tables_at = std::ptrdiff_t(cols.size());
    own(u"s.%1 AS center_sale"_s.arg(q(u"center"_s)), u"center_sale"_s);
    own(u"sr.%1 AS center_center"_s.arg(q(u"center"_s)), u"center_center"_s);
    named(text(u"p"_s, u"nagsh"_s), u"nagash1"_s);
    named(person_name(u"p"_s, u" "_s), u"person_name"_s);
    named(u"p.%1"_s.arg(q(u"no_person"_s)), u"no_person"_s);
    named(person_name(u"a"_s, u" "_s), u"person_sale_name"_s);
    named(u"a.%1"_s.arg(q(u"no_person"_s)), u"no_person_sale"_s);
    named(text(u"p"_s, u"post_code"_s), u"post_code"_s);
    named(text(u"p"_s, u"mobile"_s), u"mobile"_s);
    named(person_name(u"p"_s, u"  "_s), u"person_name2"_s);
    named(text(u"p"_s, u"family"_s), u"person_family"_s);
    named(text(u"p"_s, u"shenaseh"_s), u"shenaseh"_s);
    named(text(u"w"_s, u"name"_s), u"stock_name"_s);
    named(text(u"cn"_s, u"center_name"_s), u"center_name"_s);
    named(text(u"cn"_s, u"center_name"_s), u"station_name"_s);
    own(u"%1 AS part_name"_s.arg(text(u"t"_s, u"name"_s)), u"part_name"_s);
    own(col(u"t"_s, u"khadamat"_s), u"khadamat"_s);
    own(col(u"t"_s, u"barcode"_s), u"barcode"_s);
    own(u"t.%1 AS unit"_s.arg(q(u"unit"_s)), u"unit"_s);
    // The line's amount with its sign, which the book's amount total adds.
    own(u"sr.%1 AS raw_amount"_s.arg(q(u"amount"_s)), u"raw_amount"_s);
    // What the line comes to with its value-added tax, the book's final amount.
    own(u"sr.%1 + sr.%2 AS sum_final_row"_s.arg(q(u"sum_mandeh"_s), q(u"sum_arzesh_row"_s)), u"sum_final_row"_s);
    // Every column of the header, then every column of the line, after the absolute figures. Each
    // name stands once, as its first occurrence: the line's serial, date, kind, centre and company
    // are the header's, and no column of the tables takes the name of one worked out here.
    QSet<QString> taken;
    for (const column& c : cols) taken.insert(c.name);
    std::vector<column> stored;
    for (const auto& [alias, names] : {std::pair{u"s"_s, &tables.header}, std::pair{u"sr"_s, &tables.line}})
        for (const QString& n : *names)
            if (!taken.contains(n)) {
                taken.insert(n);
                stored.push_back({col(alias, n), n, false});
            }
    cols.insert(cols.begin() + tables_at, stored.begin(), stored.end());

    return cols;
}

// The joins of the names of the buyer, the agent, the warehouse and the centre of the invoice `h`.
const std::vector<std::tuple<QString, QString, QString>>& name_tables() {
    static const std::vector<std::tuple<QString, QString, QString>> all = {
        {u"file_person"_s, u"p"_s, u"p.{company} = %1.{company} AND p.{serial} = %1.{person}"_s},
        {u"file_person"_s, u"a"_s, u"a.{company} = %1.{company} AND a.{serial} = %1.{person_sale}"_s},
        {u"stock_stock"_s, u"w"_s, u"w.{company} = %1.{company} AND w.{serial} = %1.{stock}"_s},
        {u"center"_s, u"cn"_s, u"cn.{company} = %1.{company} AND cn.{center_code} = %1.{center}"_s}};
    return all;
}

// The pro-forma book lists its lines by the pro-forma's serial.
bool listed_by_serial(const sale_book_filters& f) {
    return f.kind == proforma_kind;
}

// Whether a page of the book listed by serial walks the invoices by their serial index: over most
// of a year, unless a filter picks the invoices by a column of an index of its own (the buyer, the
// warehouse, the printed number or the serial), whose few invoices that index finds.
bool walked_by_serial(const sale_book_filters& f) {
    if (!long_period(f.date_from, f.date_to)) return false;
    for (const QString* t : {&f.person, &f.stock, &f.factor_from, &f.factor_to, &f.serial_from, &f.serial_to})
        if (!t->trimmed().isEmpty()) return false;
    for (const QString& x : f.factors)
        if (!x.trimmed().isEmpty()) return false;
    return true;
}

// The book's lines that pass the filters in date, serial and line order (in serial and line order
// when `by_serial`: the pro-forma book). A page of the pro-forma book on PostgreSQL finds the
// places of its rows first (see query::line_list::by_places): sorted and cut to the page with
// every column of the header and the line, the rows of a year's lines cost twice the time of the
// places. The sales book's pages in date order are cut as the server walks the invoices by date,
// sorting only the lines of one date and invoice at a time: there the places, and each table's
// row read again at its place, cost half as much again as the page's rows read at once (a page
// of 10,000 lines deep in a year of a million invoices: 170–260 ms against 120–170 ms).
query::line_list book_list(const db::dialect& d, const book_tables& tables, const sale_book_filters& f, int company,
                           bool by_serial = false) {
    const report_filter where = sale_book_condition(f, company);
    query::line_list l;
    for (const column& c : line_columns(d, tables)) l.columns << c.expr;
    // The header comes first (CROSS JOIN fixes that order on SQLite, where the planner would
    // otherwise walk every line of the period through the line-date index), so the header's
    // filters pick the invoices and their lines are found by serial.
    using query::list_join;
    l.tables = {{u"sale_book"_s, u"s"_s, list_join::first},
                {u"sale_book_radif"_s, u"sr"_s, list_join::cross},
                {u"stock_part"_s, u"t"_s, list_join::inner,
                 db::named(d, u"t.{number} = %1 AND t.{company} = s.{company}")
                     .arg(query::list_text(d, db::named(d, u"sr.{part}")))}};
    for (const auto& [table, alias, on] : name_tables())
        l.tables.push_back({table, alias, list_join::left, db::named(d, on.arg(u"s"_s)), true});
    const QString line_keys =
        db::named(d, u"sr.{serial} = s.{serial} AND sr.{no_sanad} = s.{no_sanad} AND sr.{company} = s.{company} AND ");
    l.where = {line_keys + where.where(d), where.values()};
    // A page in serial order on SQLite, which keeps no statistics, took the summary index of the
    // final invoices of a kind for the flag, the kind and the period, and sorted every line of the
    // period before it handed out the first (5.5 s for the first page of a year of five million
    // lines); with the flag out of every index's reach it walks the invoices by their serial
    // index instead, sorts only the lines of one invoice at a time, and stops after the page's
    // lines. A short period is found by its dates, and its few lines sorted.
    if (by_serial && walked_by_serial(f)) {
        const report_filter walked = book_condition(f, company, d.unindexed(u"s.final"_s));
        l.walk_index = u"sale_book__serial"_s;
        l.walked = {line_keys + walked.where(d), walked.values()};
    }
    if (!by_serial) l.order.push_back(db::named(d, u"s.{date}"));
    l.order.push_back(db::named(d, u"s.{serial}"));
    l.order.push_back(db::named(d, u"sr.{radif}"));
    l.by_places = by_serial;
    // The invoices, their lines and their items planned freely, the names joined to what they give
    // (see query::line_list::planned).
    l.planned = 3;
    return l;
}

// The per-item rows and the totals of every line that passes the filters.
struct book_sums {
    db::row_set items;
    sale_book_totals totals;
    int lines = 0;
};

// The per-item groups of the book's lines (code, name, unit, lines, and the exact sums of the
// absolute quantities and amounts, the discounts, the tax, the net and the signed amounts): each
// line counts once under each item row of its code that the items' own filters keep, a line of
// no item row not at all, as the book's join counts it.
query::grouped_read item_sums_read(const db::dialect& d, int company, const sale_book_filters& f) {
    sale_book_filters lines = f;
    lines.tabag.clear();
    lines.group.clear();
    lines.only_goods = lines.only_services = false;
    const report_filter where = sale_book_condition(lines, company);
    report_filter items(book_columns());
    add_item_filters(items, f);
    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.lines = u"sale_book_radif"_s;
    r.from.kinds = {f.kind};
    r.from.fixed = {{where.where(d), where.values()}};
    r.keys = {{u"sr"_s, u"part"_s}};
    r.lookup = {u"stock_part"_s, u"number"_s, {u"t.name"_s, u"t.unit"_s}, {u"name"_s, u"unit"_s}, false,
                {items.empty() ? QString() : items.where(d), items.values()}};
    r.columns = {{u"k"_s, 0, -1}, {u"name"_s, -1, 0}, {u"unit"_s, -1, 1}};
    using query::figure_kind;
    r.figures = {{u"n"_s, figure_kind::count, u"1"_s, {}},
                 {u"q"_s, figure_kind::sum, u"ABS(sr.quantity)"_s, {}},
                 {u"a"_s, figure_kind::sum, u"ABS(sr.amount)"_s, {}},
                 {u"tk"_s, figure_kind::sum, u"sr.sum_takhfif_row"_s, {}},
                 {u"z"_s, figure_kind::sum, u"sr.sum_arzesh_row"_s, {}},
                 {u"m"_s, figure_kind::sum, u"sr.sum_mandeh"_s, {}},
                 {u"ra"_s, figure_kind::sum, u"sr.amount"_s, {}}};
    return r;
}

// The per-item sums of the book's lines, by the trimmed item code: the item's name and unit, and
// the lines counted with their sums.
struct items_summed {
    std::map<QString, item_figures> items;  // ordered by the trimmed item code
    core::exact_total mandeh;
    core::exact_total raw_amount;  // the lines' amounts with their signs
    int lines = 0;
};

// The per-item rows and the totals of the book from its sums per item.
book_sums book_sums_of(const items_summed& summed) {
    core::exact_total takhfif, quantity, arzesh;
    book_sums out;
    out.lines = summed.lines;
    for (const auto& [part, it] : summed.items) {
        quantity += it.quantity;
        takhfif += it.takhfif;
        arzesh += it.arzesh;
    }
    out.items = item_sum_rows(summed.items);
    core::exact_total final_amount = summed.mandeh;
    final_amount += arzesh;
    out.totals.mandeh = summed.mandeh.decimal_text();
    out.totals.takhfif = takhfif.decimal_text();
    out.totals.amount = absolute_text(summed.raw_amount.decimal_text());
    out.totals.quantity = quantity.decimal_text();
    out.totals.arzesh = arzesh.decimal_text();
    out.totals.final_amount = final_amount.decimal_text();
    out.totals.fee = whole_ratio(out.totals.amount, out.totals.quantity);
    return out;
}

// The per-item rows and totals from the groups of item_sums_read.
book_sums sums_of_groups(const db::row_set& groups) {
    items_summed summed;
    for (int i = 0; i < groups.record_count(); ++i) {
        item_figures& it = summed.items[groups.text_at(i, 0).trimmed()];
        it.name = groups.text_at(i, 1).trimmed();
        it.unit = groups.text_at(i, 2).trimmed();
        summed.lines += groups.value_at(i, 3).toInt();
        it.quantity.add(groups.value_at(i, 4));
        it.amount.add(groups.value_at(i, 5));
        it.takhfif.add(groups.value_at(i, 6));
        it.arzesh.add(groups.value_at(i, 7));
        summed.mandeh.add(groups.value_at(i, 8));
        summed.raw_amount.add(groups.value_at(i, 9));
    }
    return book_sums_of(summed);
}

// The statement of the lines from..from+count of the book (all of them for a negative count).
std::pair<QString, db::binds> book_lines_read(const db::dialect& d, const book_tables& tables,
                                              const sale_book_filters& f, int company, int from, int count) {
    return query::statement(d, book_list(d, tables, f, company, listed_by_serial(f)), query::list_page{from, count});
}

}  // namespace

query::grouped_read sale_book_item_sums(const db::dialect& d, int company, const sale_book_filters& f) {
    return item_sums_read(d, company, f);
}

query::line_list sale_book_list(db::connection& c, int company, const sale_book_filters& f) {
    return book_list(c.sql(), book_tables_of(c), f, company, listed_by_serial(f));
}

db::row_set sale_book_lines(db::connection& c, int company, const sale_book_filters& f, int from, int count) {
    const auto [sql, values] = book_lines_read(c.sql(), book_tables_of(c), f, company, from, count);
    return c.query(sql, values);
}

db::row_set sale_book_lines_after(db::connection& c, int company, const sale_book_filters& f, const db::row_set& read,
                                  int count, int read_count) {
    const int n = read.record_count();
    const int serial_at = read.column_index(u"serial"_s), date_at = read.column_index(u"date"_s);
    const bool by_serial = listed_by_serial(f);
    query::list_mark mark;
    mark.read = read_count < 0 ? n : read_count;
    if (n > 0 && serial_at >= 0 && date_at >= 0) {
        // The list goes on within the invoice of the last line read, after the lines of it read
        // already, and then with the invoices after it; an invoice's lines follow one another.
        const QVariant serial = read.value_at(n - 1, serial_at), date = read.value_at(n - 1, date_at);
        bool whole = false;
        serial.toLongLong(&whole);
        if (whole) {
            while (mark.skip < n && read.value_at(n - 1 - mark.skip, serial_at) == serial &&
                   (by_serial || read.value_at(n - 1 - mark.skip, date_at) == date))
                ++mark.skip;
            mark.keys = by_serial ? std::vector<QVariant>{serial} : std::vector<QVariant>{date, serial};
        }
    }
    return query::run_after(c, book_list(c.sql(), book_tables_of(c), f, company, by_serial), mark,
                            count);
}

bool sale_book_pages(db::connection& c, int company, const sale_book_filters& f, int page_rows,
                     const std::function<bool(const db::row_set&)>& each) {
    return read_book_pages(
        [&](const db::row_set& tail, int read, int count) {
            return read == 0 ? sale_book_lines(c, company, f, 0, count)
                             : sale_book_lines_after(c, company, f, tail, count, read);
        },
        page_rows, each);
}

namespace {

// The per-item summary, the totals and the line count of every line of the book, summed by the
// engine of grouped reads (in slices of the invoices on SQLite, in ranges of their serials at once
// on PostgreSQL); with `page`, the book's first page of lines read first into it.
sale_book_result summed_book(db::connection& c, int company, const sale_book_filters& f, db::row_set* page) {
    if (page) *page = sale_book_lines(c, company, f, 0, sale_book_page_rows);
    const book_sums sums = sums_of_groups(query::run(c, item_sums_read(c.sql(), company, f)));
    sale_book_result out;
    out.items = sums.items;
    out.totals = sums.totals;
    out.line_count = sums.lines;
    return out;
}

}  // namespace

sale_book_result sale_book_first_page(db::connection& c, int company, const sale_book_filters& f) {
    db::row_set lines;
    sale_book_result out = summed_book(c, company, f, &lines);
    out.lines = std::move(lines);
    return out;
}

db::row_set sale_book_page(db::connection& c, int company, const sale_book_filters& f) {
    return sale_book_lines(c, company, f, 0, sale_book_page_rows);
}

sale_book_result sale_book_sums(db::connection& c, int company, const sale_book_filters& f) {
    return summed_book(c, company, f, nullptr);
}

db::row_set sale_book_keys(db::connection& c, int company, const sale_book_filters& f) {
    const db::dialect& d = c.sql();
    query::line_list l = book_list(d, book_tables_of(c), f, company);
    l.columns = {db::named(d, u"s.{serial}"), db::named(d, u"s.{no_sanad}"), db::named(d, u"sr.{radif}"),
                 db::named(d, u"sr.{dish_serial}")};
    l.tables.resize(3);  // the invoices, their lines and their items: no names
    l.order = {db::named(d, u"s.{date}"), db::named(d, u"s.{serial}"), db::named(d, u"sr.{radif}")};
    return query::run(c, l);
}

namespace {

QStringList work_columns() {
    return {u"part"_s, u"part_name"_s, u"quantity"_s, u"fee"_s, u"amount"_s, u"takhfif"_s, u"stock"_s,
            u"sum_arzesh_row"_s};
}

// The book's figures added line by line in its order: the totals, the per-item rows (each item
// named as its last line names it) and the per-line rows of the batch stock slips. A book read in
// parts adds each part on its own (in the thread that read it) and joins the parts in order.
struct book_tally {
    using item = item_figures;
    core::exact_total mandeh, takhfif, quantity, arzesh, final_amount;
    core::exact_total raw_amount;  // the lines' amounts with their signs
    std::map<QString, item> items;  // ordered by item code
    // The per-line rows of the batch stock slips, kept compact as each part makes them.
    db::row_set work{work_columns(), {}};
    bool with_items = true, with_work = true;

    void add(const db::row_set& lines) {
        const int m = lines.column_index(u"sum_mandeh"_s), t = lines.column_index(u"sum_takhfif_row"_s),
                  a = lines.column_index(u"amount"_s), qn = lines.column_index(u"quantity"_s),
                  z = lines.column_index(u"sum_arzesh_row"_s), f = lines.column_index(u"sum_final_row"_s),
                  part = lines.column_index(u"part"_s), name = lines.column_index(u"part_name"_s),
                  unit = lines.column_index(u"unit"_s), fee = lines.column_index(u"fee"_s),
                  stock = lines.column_index(u"stock"_s), ra = lines.column_index(u"raw_amount"_s);
        const bool itemised = with_items && part >= 0 && name >= 0 && unit >= 0 && a >= 0 && qn >= 0 && t >= 0 && z >= 0;
        const bool worked = with_work && part >= 0 && name >= 0 && qn >= 0 && fee >= 0 && a >= 0 && t >= 0 &&
                            stock >= 0 && z >= 0;
        db::row_set::filler worked_rows(int(work_columns().size()));
        for (int i = 0; i < lines.record_count(); ++i) {
            const db::row_values row = lines.row_at(i);
            if (m >= 0) mandeh.add(row[m]);
            if (f >= 0) final_amount.add(row[f]);
            if (t >= 0) takhfif.add(row[t]);
            if (ra >= 0) raw_amount.add(row[ra]);
            if (qn >= 0) quantity.add(row[qn]);
            if (z >= 0) arzesh.add(row[z]);
            const QString code = part >= 0 ? row[part].toString().trimmed() : QString();
            const QString item_name = name >= 0 ? row[name].toString().trimmed() : QString();
            if (itemised) {
                item& it = items[code];
                it.name = item_name;
                it.unit = row[unit].toString().trimmed();
                it.quantity.add(row[qn]);
                it.amount.add(row[a]);
                it.takhfif.add(row[t]);
                it.arzesh.add(row[z]);
            }
            if (worked) {
                for (const QVariant& v : {QVariant(code), QVariant(item_name), row[qn], row[fee], row[a], row[t],
                                          QVariant(row[stock].toString().trimmed()), row[z]})
                    worked_rows.put(v);
                worked_rows.end_row();
            }
        }
        if (worked) work.append(worked_rows.done(work_columns()));
    }
    // The lines of `later` come after those added so far.
    void join(book_tally&& later) {
        mandeh += later.mandeh;
        final_amount += later.final_amount;
        takhfif += later.takhfif;
        raw_amount += later.raw_amount;
        quantity += later.quantity;
        arzesh += later.arzesh;
        for (auto& [code, it] : later.items) {
            item& to = items[code];
            to.name = std::move(it.name);
            to.unit = std::move(it.unit);
            to.quantity += it.quantity;
            to.amount += it.amount;
            to.takhfif += it.takhfif;
            to.arzesh += it.arzesh;
        }
        work.append(std::move(later.work));
    }
    sale_book_totals totals() const {
        sale_book_totals out;
        out.mandeh = mandeh.decimal_text();
        out.takhfif = takhfif.decimal_text();
        // The amounts' signed sum, as a whole: a line of a negative amount lessens it.
        out.amount = absolute_text(raw_amount.decimal_text());
        out.quantity = quantity.decimal_text();
        out.arzesh = arzesh.decimal_text();
        out.final_amount = final_amount.decimal_text();
        out.fee = whole_ratio(out.amount, out.quantity);
        return out;
    }
    db::row_set item_rows() const { return item_sum_rows(items); }
    db::row_set work_rows() { return std::move(work); }
};

}  // namespace

sale_book_result run_sale_book(db::connection& c, int company, const sale_book_filters& f) {
    const book_tables tables = book_tables_of(c);
    sale_book_result out;
    // The whole book of many buyers, read in parts at once over most of a year, each part's lines
    // added to their tally in the thread that read them; the tallies are joined in the book's
    // order. Read as one statement, the server sorted and sent a year's wide lines on one core,
    // and the client then made and summed them on one more: 5 s for 500,000 lines. One buyer's
    // book is a few dozen lines, read as one statement.
    query::list_parts parts;
    parts.long_read = f.person.trimmed().isEmpty() && long_period(f.date_from, f.date_to);
    parts.documents = {db::named(c.sql(), u"s.{company} = ? AND s.{no_sanad} = ?"), {company, f.kind}};
    std::vector<book_tally> tallies(size_t(parts.parts));
    out.lines = query::run_in_parts(c, book_list(c.sql(), tables, f, company), parts,
                                    [&](size_t part, const db::row_set& rows) { tallies[part].add(rows); });
    book_tally tally;
    for (book_tally& t : tallies) tally.join(std::move(t));
    out.line_count = out.lines.record_count();
    out.items = tally.item_rows();
    out.totals = tally.totals();
    // The per-line rows the batch stock-slip screen reads per item and warehouse.
    out.work = tally.work_rows();
    return out;
}

db::row_set per_item_summary(const db::row_set& lines) {
    book_tally t;
    t.with_work = false;
    t.add(lines);
    return t.item_rows();
}

namespace {
std::optional<sale_book_listing>& last_book() {
    static std::optional<sale_book_listing> r;
    return r;
}
}  // namespace

const sale_book_listing* last_sale_book() { return last_book() ? &*last_book() : nullptr; }
void set_last_sale_book(int company, const sale_book_filters& f) { last_book() = sale_book_listing{company, f}; }
void clear_last_sale_book() { last_book().reset(); }

db::row_set last_sale_book_keys(db::connection& c) {
    const sale_book_listing* last = last_sale_book();
    return last ? sale_book_keys(c, last->company, last->filters) : db::row_set();
}

}  // namespace reports
