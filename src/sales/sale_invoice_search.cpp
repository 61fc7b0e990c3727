#include "sales/sale_invoice_search.h"

#include <QStringList>
#include <cmath>

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/reused_plans.h"
#include "platform/db/sql_text.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;

// The invoices of one buyer that the search reads on a plan made once for any buyer (see
// search_invoices); a buyer of more is searched on a plan made for his values.
constexpr int keyed_invoices_limit = 200;

// The base condition as the search writes it before the filters.
const QString base_condition = u" s.no_sanad = 1 and sr.no_sanad = 1 "_s;

const QStringList& header_columns() {
    static const QStringList cols = {
        u"s.serial"_s,         u"s.factor"_s,          u"s.date"_s,       u"s.person"_s,       u"s.person_sale"_s,
        u"s.stock"_s,          u"s.center"_s,          u"s.attach"_s,     u"s.name_driver"_s,  u"s.car_driver"_s,
        u"s.num_distribute"_s, u"s.date_distribute"_s, u"s.num_gomrok"_s, u"s.num_barnameh"_s, u"s.in_out"_s,
        u"s.final"_s,          u"s.batel"_s,           u"s.date_pool"_s,  u"s.rasmi"_s,        u"s.taxid"_s,
        u"s.tasviyeh"_s,       u"s.tax_gharar"_s,      u"s.inp"_s,        u"s.inty"_s,         u"s.shoab"_s,
        u"s.pish_par"_s};
    return cols;
}

const QStringList& line_columns() {
    static const QStringList cols = {u"sr.part"_s,   u"sr.quantity"_s,    u"sr.amount"_s,
                                     u"sr.projeh"_s, u"sr.description"_s, u"sr.dish"_s};
    return cols;
}

// A typed number as written into the condition: trimmed, without its digit grouping.
QString typed_text(const QString& text) {
    return text.trimmed().remove(u',').remove(u'٬');
}

// A typed number with its digit grouping ignored; refused when it is no number.
double typed_number(const QString& text, const QString& box) {
    const QString t = typed_text(text);
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Beyond what a whole 64-bit column can hold (or "inf") no number is meant.
    if (!ok || !std::isfinite(v) || std::abs(v) > 9e15) throw refusal(invalid_text, box);
    return v;
}

qint64 whole(double v) {
    return qint64(v < 0 ? v - 0.5 : v + 0.5);
}

bool blank_date(const QString& d) {
    return d.trimmed().isEmpty() || d == empty_jalali_date;
}

// The two conditions of a search (header and lines) and the condition as written out, which
// only measures the limit.
struct search_condition {
    reports::report_filter header{header_columns()};
    reports::report_filter lines{line_columns()};
    QString written = base_condition;
};

search_condition make_condition(const invoice_search_filters& f) {
    using op = reports::report_filter::op;
    search_condition out;
    // SQLite keeps the widened line quantity as decimal text: its bounds compare it as a number.
    out.lines.compare_as_numbers({u"sr.quantity"_s});
    auto filter_of = [&](const QString& column) -> reports::report_filter& {
        return column.startsWith(u"sr."_s) ? out.lines : out.header;
    };
    auto write = [&](const QString& column, const QString& how, const QString& value) {
        out.written += u" and "_s + column + u' ' + how + u' ' + value;
    };
    auto quoted = [](const QString& v) { return u"'"_s + QString(v).replace(u"'"_s, u"''"_s) + u"'"_s; };
    // A whole column compared with the typed value as it is: "at least 1.5" is "at least 2" and
    // "at most 1.5" is "at most 1". With `round`, the typed value is first rounded to a whole one.
    auto number = [&](const QString& text, const QString& column, op how, const QString& box, bool round) {
        if (text.trimmed().isEmpty()) return;
        const double v = typed_number(text, box);
        const qint64 n = round ? whole(v) : qint64(how == op::ge ? std::ceil(v) : std::floor(v));
        filter_of(column).add(column, how, n);
        write(column, how == op::ge ? u">="_s : u"<="_s, round ? QString::number(n) : typed_text(text));
    };
    auto text_bound = [&](const QString& value, const QString& column, op how) {
        if (value.trimmed().isEmpty()) return;
        filter_of(column).add(column, how, value.trimmed());
        write(column, how == op::ge ? u">="_s : u"<="_s, quoted(value.trimmed()));
    };
    auto date_bound = [&](const QString& value, const QString& column, op how, const QString& box) {
        if (blank_date(value)) return;
        const QString message = jalali_date_error(value);
        if (!message.isEmpty()) throw refusal(message, box);
        filter_of(column).add(column, how, value);
        write(column, how == op::ge ? u">="_s : how == op::le ? u"<="_s : u"="_s, quoted(value));
    };
    auto equal = [&](const QString& value, const QString& column) {
        if (value.trimmed().isEmpty()) return;
        filter_of(column).add(column, op::eq, value.trimmed());
        write(column, u"="_s, quoted(value.trimmed()));
    };
    auto contains = [&](const QString& value, const QString& column) {
        if (value.trimmed().isEmpty()) return;
        filter_of(column).add(column, op::contains, value.trimmed());
        write(column, u"like"_s, quoted(u"%"_s + value.trimmed() + u"%"_s));
    };
    auto flag = [&](bool on, const QString& column, int value) {
        if (!on) return;
        filter_of(column).add(column, op::eq, value);
        write(column, u"="_s, QString::number(value));
    };

    // In the order of the search tab's filter table.
    number(f.serial_from, u"s.serial"_s, op::ge, u"mserial1"_s, false);
    number(f.serial_to, u"s.serial"_s, op::le, u"mserial2"_s, false);
    text_bound(f.factor_from, u"s.factor"_s, op::ge);
    text_bound(f.factor_to, u"s.factor"_s, op::le);
    date_bound(f.date_from, u"s.date"_s, op::ge, u"mdate1"_s);
    date_bound(f.date_to, u"s.date"_s, op::le, u"mdate2"_s);
    equal(f.person, u"s.person"_s);
    equal(f.seller, u"s.person_sale"_s);
    equal(f.stock, u"s.stock"_s);
    equal(f.center, u"s.center"_s);
    equal(f.part, u"sr.part"_s);
    if (!f.part_pattern.trimmed().isEmpty() && f.part_pattern.trimmed() != u"%"_s) {
        out.lines.add(u"sr.part"_s, op::like, f.part_pattern.trimmed());
        write(u"sr.part"_s, u"like"_s, quoted(f.part_pattern.trimmed()));
    }
    number(f.quantity_from, u"sr.quantity"_s, op::ge, u"mquantity1"_s, true);
    number(f.quantity_to, u"sr.quantity"_s, op::le, u"mquantity2"_s, true);
    number(f.amount_from, u"sr.amount"_s, op::ge, u"mamount1"_s, true);
    number(f.amount_to, u"sr.amount"_s, op::le, u"mamount2"_s, true);
    contains(f.attach, u"s.attach"_s);
    contains(f.name_driver, u"s.name_driver"_s);
    equal(f.car_driver, u"s.car_driver"_s);
    equal(f.num_distribute, u"s.num_distribute"_s);
    date_bound(f.date_distribute, u"s.date_distribute"_s, op::eq, u"mdate_distribute1"_s);
    equal(f.num_gomrok, u"s.num_gomrok"_s);
    contains(f.num_barnameh, u"s.num_barnameh"_s);
    equal(f.in_out, u"s.in_out"_s);
    equal(f.projeh, u"sr.projeh"_s);
    contains(f.description, u"sr.description"_s);
    flag(f.only_final, u"s.final"_s, 1);
    flag(f.only_unfinal, u"s.final"_s, 0);
    flag(f.batel, u"s.batel"_s, 1);
    flag(f.un_batel, u"s.batel"_s, 0);
    equal(f.dish, u"sr.dish"_s);
    date_bound(f.date_pool_from, u"s.date_pool"_s, op::ge, u"mdate_pool1"_s);
    date_bound(f.date_pool_to, u"s.date_pool"_s, op::le, u"mdate_pool2"_s);
    flag(f.rasmi, u"s.rasmi"_s, 1);
    flag(f.not_rasmi, u"s.rasmi"_s, 0);
    // An empty text bound as a value may reach the server as null, so the two tax-number tests
    // compare with the literal empty text.
    if (f.with_tax) {
        out.header.add_fixed(u"COALESCE(s.taxid, '') <> ''"_s);
        write(u"s.taxid"_s, u"<>"_s, u"''"_s);
    }
    if (f.without_tax) {
        out.header.add_fixed(u"COALESCE(s.taxid, '') = ''"_s);
        write(u"s.taxid"_s, u"="_s, u"''"_s);
    }
    equal(f.tasviyeh, u"s.tasviyeh"_s);
    equal(f.tax_gharar, u"s.tax_gharar"_s);
    equal(f.inp, u"s.inp"_s);
    equal(f.inty, u"s.inty"_s);
    equal(f.shoab, u"s.shoab"_s);
    equal(f.taxid, u"s.taxid"_s);
    if (!f.pish_par.trimmed().isEmpty()) {
        // Compared as numbers, so that a typed fraction matches no whole stored amount.
        const double cash = typed_number(f.pish_par, u"MPISH_PAR1"_s);
        if (cash != 0) {
            out.header.compare_as_numbers({u"s.pish_par"_s});
            const bool whole_cash = cash == std::floor(cash);
            out.header.add(u"s.pish_par"_s, op::eq, whole_cash ? QVariant(qint64(cash)) : QVariant(cash));
            write(u"s.PISH_PAR"_s, u"="_s, typed_text(f.pish_par));
        }
    }
    return out;
}

}  // namespace

int invoice_search_condition_length(const invoice_search_filters& f) {
    return int(make_condition(f).written.size());
}

db::row_set search_invoices(db::connection& c, int company, const invoice_search_filters& f) {
    const search_condition cond = make_condition(f);
    if (cond.written.size() > invoice_search_max_condition) throw refusal(search_condition_too_long);
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    auto text = [&](const QString& alias, const QString& n) { return u"TRIM(COALESCE(%1.%2, ''))"_s.arg(alias, q(n)); };
    auto full_name = [&](const QString& alias) {
        return u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(text(alias, u"family"_s), text(alias, u"name"_s),
                                                           text(alias, u"laghab"_s));
    };
    // The first seller may have no person row: his name is then empty.
    const QString seller_name = db::named(d,
                                          u"COALESCE((SELECT %1 FROM {file_person} a WHERE a.{company} = s.{company} "
                                          u"AND a.{serial} = s.{person_sale}), '')")
                                    .arg(full_name(u"a"_s));
    QStringList select = {u"s.*"_s, full_name(u"p"_s) + u" AS person_name"_s, seller_name + u" AS person_sale_name"_s,
                          text(u"w"_s, u"name"_s) + u" AS stock_name"_s,
                          text(u"cn"_s, u"center_name"_s) + u" AS center_name"_s};
    for (const char* col : {"ostan", "city", "address", "economy", "shenaseh"})
        select << u"p.%1"_s.arg(q(QString::fromLatin1(col)));
    // One row per invoice however many of its lines match: the lines are a test, not a join.
    const bool postgres = d.kind() == db::backend::postgres;
    const QString lines_of = db::named(d, u"EXISTS (SELECT 1 FROM {sale_book_radif} sr WHERE sr.{serial} = s.{serial} AND "
                                          u"sr.{company} = s.{company} AND sr.{no_sanad} = 1 AND %1%2)");
    const QString lines_test =
        QString(lines_of).arg(cond.lines.where(d),
                 // Without a condition on the lines their test is asked of each invoice found
                 // (OFFSET 0 keeps it from being planned as a join); with one, the lines may be
                 // where the search best starts.
                 postgres && cond.lines.empty() ? u" OFFSET 0"_s : QString());
    const QString where = db::named(d, u"WHERE s.{company} = ? AND s.{no_sanad} = 1 AND %1 AND %2")
                              .arg(cond.header.where(d), lines_test);
    const QString names =
        db::named(d, u"JOIN {center} cn ON cn.{center_code} = s.{center} AND cn.{company} = s.{company} "
                     u"JOIN {file_person} p ON p.{serial} = s.{person} AND p.{company} = s.{company} "
                     u"JOIN {stock_stock} w ON w.{serial} = s.{stock} AND w.{company} = s.{company}");
    // On PostgreSQL the invoices are found first, on their own (OFFSET 0), and the names joined to
    // them, which keep the invoices' name: planned as one join, the search for the best order of
    // the tables cost several times the reading of the invoices, every time.
    const QString sql =
        postgres ? db::named(d, u"SELECT %1 FROM (SELECT s.* FROM {sale_book} s %2 OFFSET 0) s %3 ORDER BY s.{serial}")
                       .arg(select.join(u", "_s), where, names)
                 : db::named(d, u"SELECT %1 FROM {sale_book} s %2 %3 ORDER BY s.{serial}")
                       .arg(select.join(u", "_s), names, where);
    db::binds values{company};
    for (const QVariant& v : cond.header.values()) values.push_back(v);
    for (const QVariant& v : cond.lines.values()) values.push_back(v);
    if (postgres && !f.person.trimmed().isEmpty()) {
        // A buyer's invoices: even planned alone, the finding and the joins of the names cost the
        // server several times what the reading of a few invoices does, on every search. Keyed
        // by the buyer, a plan made once fits every search of a buyer of a few invoices: it finds
        // them by the buyer's index and tests the rest of the condition on each (asked as one
        // truth value, no other index is considered, such as the date's, whose period a plan made
        // once cannot weigh). A buyer of more invoices than that reads nothing here (the count
        // runs first, once), and the search is planned for its values, as it is when nothing is
        // found.
        const QString keyed_where =
            db::named(d, u"WHERE s.{company} = ? AND s.{person} = ? AND (SELECT COUNT(*) FROM (SELECT 1 FROM "
                         u"{sale_book} g WHERE g.{company} = ? AND g.{person} = ? LIMIT %1) g) <= %2 AND "
                         u"(s.{no_sanad} = 1) IS TRUE AND %3 AND (%4) IS TRUE")
                .arg(keyed_invoices_limit + 1)
                .arg(keyed_invoices_limit)
                .arg(cond.header.where_unindexed(d), QString(lines_of).arg(cond.lines.where_unindexed(d), QString()));
        // The invoices are found, named and put in order as narrow rows (their place in the table,
        // the serial and the columns the names join on), and each invoice's whole row is taken by
        // that place last: carried through every join and the sort, the hundred columns of an
        // invoice cost the server more to set up and copy, on every search, than the joins.
        QStringList named_columns;
        for (qsizetype i = 1; i < select.size(); ++i) {
            const QString& column = select[i];
            const qsizetype as = column.lastIndexOf(u" AS "_s);
            named_columns << u"k."_s + (as >= 0 ? column.mid(as + 4) : column.mid(column.indexOf(u'.') + 1));
        }
        const QString keyed =
            db::named(d, u"SELECT s.*, %1 FROM (SELECT s.ctid AS row_id, s.{serial}, %2 FROM (SELECT s.ctid, "
                         u"s.{serial}, s.{company}, s.{person}, s.{person_sale}, s.{center}, s.{stock} FROM "
                         u"{sale_book} s %3 OFFSET 0) s %4 ORDER BY s.{serial} OFFSET 0) k JOIN {sale_book} s ON "
                         u"s.ctid = k.row_id ORDER BY k.{serial}")
                .arg(named_columns.join(u", "_s), select.mid(1).join(u", "_s), keyed_where, names);
        const QString person = f.person.trimmed();
        db::binds keyed_values{company, person, company, person};
        keyed_values.insert(keyed_values.end(), values.begin() + 1, values.end());
        db::row_set rows = std::move(db::reused_plans::query_all(c, {{keyed, keyed_values}}).front());
        if (!rows.empty()) return rows;
    }
    return c.query(sql, values);
}

db::row_set found_invoice_lines(db::connection& c, int company, qint64 serial) {
    const db::dialect& d = c.sql();
    const QString sql = db::named(d,
                                  u"SELECT sr.{takhfif}, sr.{takhfif_s}, sr.{amount}, sr.{fee}, sr.{quantity} AS "
                                  u"o_quantity, TRIM(COALESCE(t.{name}, '')) AS part_name, sr.{part}, "
                                  u"sr.{radif} FROM {sale_book_radif} sr LEFT JOIN {stock_part} t ON t.{number} = "
                                  u"sr.{part} AND t.{company} = sr.{company} "
                                  u"WHERE sr.{company} = ? AND sr.{no_sanad} = 1 AND sr.{serial} = ? AND "
                                  u"CAST(sr.{quantity} AS NUMERIC) > 0 ORDER BY sr.{radif}");
    return c.query(sql, {company, serial});
}

}  // namespace sales
