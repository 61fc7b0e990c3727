#include "reports/attribute_book_query.h"

#include <algorithm>
#include <memory>

#include "library/refusal.h"
#include "platform/db/sql_text.h"
#include "reports/comparison_query.h"

#include <tuple>

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "reports/book_input.h"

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

}  // namespace

report_filter attribute_book_condition(const attribute_book_kind& k, const attribute_book_filters& f, int company) {
    report_filter r(condition_columns());
    using op = report_filter::op;
    const bool sale = k.side == report_side::sale;
    r.add_fixed(sale ? u"s.final = 1 AND (s.no_sanad = 1 OR s.no_sanad = 7) AND s.company = ?"_s
                     : u"s.final = 1 AND (s.no_sanad = 2 OR s.no_sanad = 8) AND s.company = ?"_s,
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
    r.add(u"s.batel"_s, op::eq, f.batel ? 1 : 0);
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
    if (r.written_length() > attribute_book_max_condition)
        throw refusal(u" طول رشته ارسالي به SQL بسيار بزرگ شده است لطفا از بعضي انتخابها صرف نظر نماييد "_s);
    return r;
}

namespace {

// The totals of the lines: absolute quantity, amount and currency amount, and the average price.
attribute_book_totals totals_of(const db::row_set& lines) {
    core::exact_total quantity, amount, dollar;
    const int qn = lines.column_index(u"raw_quantity"_s), a = lines.column_index(u"raw_amount"_s),
              dl = lines.column_index(u"raw_dollar"_s);
    for (int i = 0; i < lines.record_count(); ++i) {
        const QVector<QVariant>& row = lines.row_at(i);
        quantity.add(row[qn]);
        amount.add(row[a]);
        dollar.add(row[dl]);
    }
    attribute_book_totals t;
    t.quantity = absolute_text(quantity.decimal_text());
    t.amount = absolute_text(amount.decimal_text());
    t.dollar = absolute_text(dollar.decimal_text());
    const QString fee = whole_ratio(t.amount, t.quantity, core::rounding::half_away);
    t.fee = fee.isEmpty() ? u"0"_s : fee;
    return t;
}

}  // namespace

attribute_book_result run_attribute_book(db::connection& c, int company, const attribute_book_kind& k,
                                     const attribute_book_filters& f) {
    const report_filter where = attribute_book_condition(k, f, company);
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    auto col = [&](const QString& alias, const QString& n) { return alias + u'.' + q(n); };
    auto text = [&](const QString& alias, const QString& n) { return u"TRIM(COALESCE(%1, ''))"_s.arg(col(alias, n)); };
    auto person_name = [&](const QString& alias) {
        return u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(text(alias, u"family"_s), text(alias, u"name"_s),
                                                           text(alias, u"laghab"_s));
    };
    // The line's date first, so that `date` is the line's; quantities and amounts absolute under
    // their names and signed under raw_ names for the totals.
    QStringList select = {col(u"sr"_s, u"date"_s),
                          u"ABS(sr.%1) AS %1"_s.arg(q(u"quantity"_s)),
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
           << u"%1 AS part_name"_s.arg(text(u"t"_s, u"name"_s)) << col(u"t"_s, u"number_latin"_s)
           << col(u"t"_s, u"name_latin"_s);
    QString serials;
    if (k.facet == book_facet::serial) {
        // Every unit serial of the line's item in its document gives one row.
        serials = u"JOIN %1 ss ON ss.%2 = s.%2 AND ss.%3 = s.%3 AND ss.%4 = sr.%4 AND ss.%5 = s.%5 "_s.arg(
            q(u"sale_book_serial"_s), q(u"serial"_s), q(u"no_sanad"_s), q(u"part"_s), q(u"company"_s));
        select << col(u"ss"_s, u"serial_in"_s) << col(u"ss"_s, u"serial_out"_s) << col(u"ss"_s, u"date1"_s)
               << col(u"ss"_s, u"date2"_s);
    }
    const QString sql =
        db::named(d,
                  u"SELECT %1 FROM {sale_book} s CROSS JOIN {sale_book_radif} sr JOIN {stock_part} t ON t.{number} = "
                  u"sr.{part} AND t.{company} = s.{company} %3"
                  u"LEFT JOIN {file_person} p ON p.{company} = s.{company} AND p.{serial} = s.{person} "
                  u"LEFT JOIN {file_person} a ON a.{company} = s.{company} AND a.{serial} = s.{person_sale} "
                  u"LEFT JOIN {stock_stock} w ON w.{company} = s.{company} AND w.{serial} = s.{stock} "
                  u"LEFT JOIN {center} cn ON cn.{company} = s.{company} AND cn.{center_code} = s.{center} "
                  u"WHERE sr.{serial} = s.{serial} AND sr.{no_sanad} = s.{no_sanad} AND sr.{company} = s.{company} AND "
                  u"%2 ORDER BY s.{date}, s.{serial}, sr.{radif}")
            .arg(select.join(u", "_s), where.where(d), serials);
    attribute_book_result out;
    out.lines = c.query(sql, where.values());
    out.totals = totals_of(out.lines);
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
    out.totals = totals_of(out.lines);
    return out;
}

}  // namespace reports
