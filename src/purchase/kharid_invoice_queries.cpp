#include "purchase/kharid_invoice_queries.h"

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "purchase/kharid_invoice_record.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace purchase {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;

bool blank_date(const QString& d) {
    return d.trimmed().isEmpty() || d == empty_jalali_date;
}

// "?, ?" for the kinds, whose values are appended to `b`.
QString kind_marks(const kharid_kinds& k, db::binds& b) {
    QStringList marks;
    for (int kind : k.kinds) {
        marks << u"?"_s;
        b.push_back(kind);
    }
    return marks.join(u", "_s);
}

}  // namespace

qint64& open_kharid_serial() {
    static qint64 serial = 0;
    return serial;
}

std::optional<qint64> kharid_serial_near(db::connection& c, int company, qint64 serial, int direction,
                                         const kharid_kinds& kinds) {
    const db::dialect& d = c.sql();
    const QString col = d.quote(u"serial"_s);
    db::binds b{company};
    const QString marks = kind_marks(kinds, b);
    QString sql = u"SELECT %1(%2) FROM %3 WHERE %4 = ? AND %5 IN (%6)"_s.arg(
        direction > 0 ? u"MIN"_s : u"MAX"_s, col, d.quote(u"sale_book"_s), d.quote(u"company"_s),
        d.quote(u"no_sanad"_s), marks);
    if (serial != 0) {
        sql += u" AND %1 %2 ?"_s.arg(col, direction > 0 ? u">"_s : u"<"_s);
        b.push_back(serial);
    }
    const QVariant v = c.scalar(sql, b);
    if (v.isNull()) return std::nullopt;
    return v.toLongLong();
}

db::row_set search_kharid_invoices(db::connection& c, int company, const kharid_search_filters& f) {
    using op = reports::report_filter::op;
    reports::report_filter where({u"s.serial"_s, u"s.factor"_s, u"s.date"_s, u"s.person"_s, u"s.stock"_s,
                                  u"s.attach"_s, u"s.final"_s, u"s.hasab"_s, u"s.sanad_stock"_s, u"sr.part"_s,
                                  u"s.no_sanad"_s});
    // Numbers are read strictly: "1,500" is 1500, text that is no number is refused.
    auto number = [&](const QString& text, op how, const QString& box) {
        if (text.trimmed().isEmpty()) return;
        const auto q = core::quantity::parse(text);
        if (!q) throw refusal(invalid_text, box);
        where.add(u"s.serial"_s, how, double(q->units()) / core::quantity::one);
    };
    auto date_bound = [&](const QString& value, op how, const QString& box) {
        if (blank_date(value)) return;
        const QString message = jalali_date_error(value);
        if (!message.isEmpty()) throw refusal(message, box);
        where.add(u"s.date"_s, how, value);
    };
    auto equal = [&](const QString& value, const QString& column) {
        if (!value.trimmed().isEmpty()) where.add(column, op::eq, value.trimmed());
    };
    number(f.serial_from, op::ge, u"mserial1"_s);
    number(f.serial_to, op::le, u"mserial2"_s);
    if (!f.factor_from.trimmed().isEmpty()) where.add(u"s.factor"_s, op::ge, f.factor_from.trimmed());
    if (!f.factor_to.trimmed().isEmpty()) where.add(u"s.factor"_s, op::le, f.factor_to.trimmed());
    date_bound(f.date_from, op::ge, u"mdate1"_s);
    date_bound(f.date_to, op::le, u"mdate2"_s);
    equal(f.person, u"s.person"_s);
    equal(f.stock, u"s.stock"_s);
    if (!f.part_pattern.trimmed().isEmpty() && f.part_pattern.trimmed() != u"%"_s)
        where.add(u"sr.part"_s, op::like, f.part_pattern.trimmed());
    if (!f.attach.trimmed().isEmpty()) where.add(u"s.attach"_s, op::contains, f.attach.trimmed());
    if (f.only_final) where.add(u"s.final"_s, op::eq, 1);
    if (f.only_unfinal) where.add(u"s.final"_s, op::eq, 0);
    if (f.no_voucher) where.add(u"s.hasab"_s, op::eq, 0);
    if (f.no_receipt) where.add(u"s.sanad_stock"_s, op::eq, 0);
    if (f.current_year_returns) where.add(u"s.no_sanad"_s, op::eq, 8);
    if (f.earlier_year_returns) where.add(u"s.no_sanad"_s, op::eq, 6);

    const db::dialect& d = c.sql();
    auto q = [&](const char* n) { return d.quote(QString::fromLatin1(n)); };
    auto text = [&](const QString& alias, const char* n) { return u"TRIM(COALESCE(%1.%2, ''))"_s.arg(alias, q(n)); };
    const QString person_name =
        u"COALESCE((SELECT MAX(TRIM(%1 || ' ' || %2 || ' ' || %3)) FROM %4 x WHERE x.%5 = s.%5 AND x.%6 = s.%7), '')"_s
            .arg(text(u"x"_s, "family"), text(u"x"_s, "name"), text(u"x"_s, "laghab"), q("file_person"), q("company"),
                 q("serial"), q("person"));
    const QString stock_name = u"COALESCE((SELECT MAX(%1) FROM %2 x WHERE x.%3 = s.%3 AND x.%4 = s.%5), '')"_s.arg(
        text(u"x"_s, "name"), q("stock_stock"), q("company"), q("serial"), q("stock"));
    db::binds values{company};
    const QString kinds = kind_marks(f.kinds, values);
    const QString sign = f.kinds.line_sign < 0 ? u"<"_s : u">"_s;
    // A return's total is stored negated; the list shows it as the screen does.
    const QString total = (f.kinds.line_sign < 0 ? u"-s."_s : u"s."_s) + q("sum_amount_f");
    const QString lines_of = u"SELECT 1 FROM %1 sr WHERE sr.%2 = s.%2 AND sr.%3 = s.%3 AND sr.%4 = s.%4 AND "_s.arg(
        q("sale_book_radif"), q("company"), q("no_sanad"), q("serial"));
    const QString sql =
        u"SELECT s.%1, s.%2, s.%3, s.%4, %5 AS person_name, %6 AS stock_name, %7 AS sum_amount_f FROM %8 s "
        "WHERE s.%9 = ? AND s.%10 IN (%11) "_s.arg(q("serial"), q("date"), q("factor"), q("final"), person_name,
                                                  stock_name, total, q("sale_book"), q("company"))
            .arg(q("no_sanad"), kinds) +
        u"AND EXISTS (%1sr.%2 %3 0) AND EXISTS (%1"_s.arg(lines_of, q("quantity"), sign) + where.where(d) +
        u") ORDER BY s.%1"_s.arg(q("serial"));
    for (const QVariant& v : where.values()) values.push_back(v);
    return c.query(sql, values);
}

db::row_set found_kharid_lines(db::connection& c, int company, qint64 serial, const kharid_kinds& kinds) {
    const db::dialect& d = c.sql();
    auto q = [&](const char* n) { return d.quote(QString::fromLatin1(n)); };
    db::binds b{company, serial};
    const QString marks = kind_marks(kinds, b);
    const bool negated = kinds.line_sign < 0;
    const QString quantity = (negated ? u"-sr."_s : u"sr."_s) + q("quantity");
    const QString amount = (negated ? u"-sr."_s : u"sr."_s) + q("amount");
    return c.query(
        u"SELECT sr.%1, TRIM(sr.%2) AS part, COALESCE((SELECT MAX(TRIM(t.%3)) FROM %4 t WHERE t.%5 = sr.%5 AND "
        "t.%6 = TRIM(sr.%2)), '') AS part_name, %7 AS quantity, sr.%8, %9 AS amount FROM %10 sr WHERE sr.%5 = ? AND "
        "sr.%12 = ? AND sr.%11 IN (%13) AND sr.%14 %15 0 ORDER BY sr.%1"_s
            .arg(q("radif"), q("part"), q("name"), q("stock_part"), q("company"), q("number"), quantity, q("fee"),
                 amount)
            .arg(q("sale_book_radif"), q("no_sanad"), q("serial"), marks, q("quantity"), negated ? u"<"_s : u">"_s),
        b);
}

db::row_set kharid_item_list(db::connection& c, int company) {
    const db::dialect& d = c.sql();
    auto q = [&](const char* n) { return d.quote(QString::fromLatin1(n)); };
    return c.query(u"SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9 FROM %10 WHERE %11 = ? AND %12 = 1 AND %13 = 1 "
                   "ORDER BY %1"_s.arg(q("number"), q("name"), q("unit"), q("quantity"), q("f_quantity"),
                                       q("last_kharid"), q("max_kharid"), q("last_sale"), q("max_sale"))
                       .arg(q("stock_part"), q("company"), q("active"), q("active_kharid")),
                   {company});
}

sales::invoice_treasury_list kharid_treasury_documents(db::connection& c, int company, qint64 serial) {
    sales::treasury_link link;
    link.purchase = true;
    return sales::invoice_treasury_documents(c, company, QString::number(serial), link);
}

kharid_print_vendor read_kharid_print_vendor(db::connection& c, int company, const QString& person) {
    kharid_print_vendor v;
    const db::dialect& d = c.sql();
    auto q = [&](const char* n) { return d.quote(QString::fromLatin1(n)); };
    const db::row_set row = c.query(
        d.limit(u"SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9, %10 FROM %11 WHERE %12 = ? AND %13 = ?"_s
                    .arg(q("no_person"), q("sex"), q("name"), q("family"), q("laghab"), q("address"), q("hasab"),
                         q("fax1"), q("fax2"))
                    .arg(q("mobile"), q("file_person"), q("company"), q("serial")),
                1),
        {company, person.trimmed()});
    if (!row.empty()) {
        v.found = true;
        auto t = [&](int i) { return row.value_at(0, i).toString().trimmed(); };
        v.display_name = row.value_at(0, 0).toLongLong() == 2 ? t(4) + QLatin1Char(' ') + t(3)
                                                               : QStringList{t(1), t(4), t(2), t(3)}.join(QLatin1Char(' '));
        v.address = t(5);
        v.hasab = t(6);
        v.fax1 = t(7);
        v.fax2 = t(8);
        v.mobile = t(9);
    }
    const db::row_set tels = c.query(u"SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %5"_s.arg(
                                         q("tel"), q("file_person_tel"), q("company"), q("serial"), q("radif")),
                                     {company, person.trimmed()});
    for (int i = 0; i < tels.record_count(); ++i) v.tels << tels.value_at(i, 0).toString().trimmed();
    return v;
}

core::money kharid_vendor_balance(db::connection& c, int company, const QString& detail_account) {
    const db::dialect& d = c.sql();
    auto q = [&](const char* n) { return d.quote(QString::fromLatin1(n)); };
    const QVariant v = c.scalar(
        u"SELECT COALESCE(SUM(r.%1), 0) - COALESCE(SUM(r.%2), 0) FROM %3 r JOIN %4 s ON s.%5 = r.%5 AND s.%6 = r.%6 "
        "WHERE r.%5 = ? AND TRIM(s.%7) = '1' AND TRIM(r.%8) = ?"_s.arg(q("debit"), q("credit"), q("hasab_sanad_radif"),
                                                                     q("hasab_sanad"), q("company"), q("serial"),
                                                                     q("final"), q("number5")),
        {company, detail_account.trimmed()});
    return core::money::from_db(v).value_or(core::money());
}

}  // namespace purchase
