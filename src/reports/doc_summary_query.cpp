#include "reports/doc_summary_query.h"

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/core/exact_total.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace reports {

report_filter sale_summary_condition(const summary_filters& f, int company) {
    report_filter r({u"s.person"_s, u"s.person_sale"_s, u"s.stock"_s, u"s.batel"_s, u"s.sum_arzesh"_s, u"s.rasmi"_s,
                     u"s.taxid"_s, u"s.tasviyeh"_s, u"s.inp"_s, u"s.inty"_s, u"s.date"_s});
    using op = report_filter::op;
    for (const auto& [date, box] : {std::pair{f.date_from, u"mdate1"_s}, std::pair{f.date_to, u"mdate2"_s}}) {
        const QString message = jalali_date_error(date);
        if (!message.isEmpty()) throw refusal(message, box);
    }
    r.add_fixed(u"s.final = 1 AND s.company = ?"_s, {company});
    r.add(u"s.date"_s, op::ge, f.date_from);
    r.add(u"s.date"_s, op::le, f.date_to);
    if (!f.person.trimmed().isEmpty()) r.add(u"s.person"_s, op::eq, f.person.trimmed());
    if (!f.agent.trimmed().isEmpty()) r.add(u"s.person_sale"_s, op::eq, f.agent.trimmed());
    if (!f.stock.trimmed().isEmpty()) r.add(u"s.stock"_s, op::eq, f.stock.trimmed());
    r.add(u"s.batel"_s, op::eq, f.batel ? 1 : 0);
    const bool sale = f.side == report_side::sale;
    r.add_fixed(f.returns ? (sale ? u"s.no_sanad IN (5, 7)"_s : u"s.no_sanad IN (6, 8)"_s)
                          : (sale ? u"s.no_sanad = 1"_s : u"s.no_sanad = 2"_s));
    if (f.with_arzesh) r.add(u"s.sum_arzesh"_s, op::ne, 0);
    if (f.without_arzesh) r.add(u"s.sum_arzesh"_s, op::eq, 0);
    if (f.rasmi) r.add(u"s.rasmi"_s, op::eq, 1);
    if (f.not_rasmi) r.add(u"s.rasmi"_s, op::eq, 0);
    if (f.with_tax) r.add_fixed(u"s.taxid <> ''"_s);
    if (f.without_tax) r.add_fixed(u"s.taxid = ''"_s);
    if (!f.tasviyeh.isEmpty()) r.add(u"s.tasviyeh"_s, op::eq, f.tasviyeh);
    if (!f.taxid.trimmed().isEmpty()) r.add(u"s.taxid"_s, op::eq, f.taxid.trimmed());
    if (!f.inp.isEmpty()) r.add(u"s.inp"_s, op::eq, f.inp);
    if (!f.inty.isEmpty()) r.add(u"s.inty"_s, op::eq, f.inty);
    return r;
}

db::row_set run_sale_summary(db::connection& c, int company, const summary_filters& f) {
    const report_filter where = sale_summary_condition(f, company);
    const db::dialect& d = c.sql();
    auto q = [&](const QString& n) { return d.quote(n); };
    auto text = [&](const QString& alias, const QString& n) { return u"TRIM(COALESCE(%1.%2, ''))"_s.arg(alias, q(n)); };
    auto name = [&](const QString& alias) {
        return u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(text(alias, u"family"_s), text(alias, u"name"_s),
                                                          text(alias, u"laghab"_s));
    };
    QStringList select;
    // The columns the grid, its totals, the order checks and the open-document button read.
    for (const char* h : {"serial", "no_sanad", "factor", "date", "person", "date_pool", "taxid", "tasviyeh", "inp",
                          "inty", "tax_gharar", "sum_amount_f", "sum_sayer", "sum_arzesh", "sum_takhfif_s",
                          "sum_takhfif", "sum_amount"})
        select << u"s."_s + q(QString::fromLatin1(h));
    select << name(u"f"_s) + u" AS person_name"_s << name(u"a"_s) + u" AS person_sale_name"_s
           << text(u"k"_s, u"name"_s) + u" AS stock_name"_s << text(u"cn"_s, u"center_name"_s) + u" AS center_name"_s;
    for (const char* p : {"ostan", "city", "address", "economy", "shenaseh"})
        select << text(u"f"_s, QString::fromLatin1(p)) + u" AS "_s + QString::fromLatin1(p);
    const QString sql = u"SELECT %1 FROM %2 s LEFT JOIN %3 cn ON cn.%4 = s.%4 AND cn.%5 = s.%6 "
                        "LEFT JOIN %7 f ON f.%4 = s.%4 AND f.%8 = s.%9 "
                        "LEFT JOIN %7 a ON a.%4 = s.%4 AND a.%8 = s.%10 "
                        "LEFT JOIN %11 k ON k.%4 = s.%4 AND k.%8 = s.%12 WHERE %13 ORDER BY s.%8"_s
                            .arg(select.join(u", "_s), q(u"sale_book"_s), q(u"center"_s), q(u"company"_s),
                                 q(u"center_code"_s), q(u"center"_s), q(u"file_person"_s), q(u"serial"_s),
                                 q(u"person"_s))
                            .arg(q(u"person_sale"_s), q(u"stock_stock"_s), q(u"stock"_s), where.where(d));
    return c.query(sql, where.values());
}

summary_totals summary_sums(const db::row_set& rows, bool returns) {
    const char* names[] = {"sum_amount_f", "sum_sayer", "sum_arzesh", "sum_takhfif_s", "sum_takhfif", "sum_amount"};
    QString out[6];
    for (int k = 0; k < 6; ++k) {
        core::exact_total t;
        const int column = rows.column_index(QString::fromLatin1(names[k]));
        for (int i = 0; column >= 0 && i < rows.record_count(); ++i) t.add(rows.row_at(i)[column]);
        QString text = t.decimal_text();
        if (returns && text != u"0"_s) text = text.startsWith(u'-') ? text.mid(1) : u"-"_s + text;
        out[k] = text;
    }
    return {out[0], out[1], out[2], out[3], out[4], out[5]};
}

db::row_set document_additions(db::connection& c, int company, qint64 serial, int kind) {
    const db::dialect& d = c.sql();
    auto q = [&](const QString& n) { return d.quote(n); };
    return c.query(u"SELECT m.%1, k.%2, k.%3, m.%9 FROM %4 m JOIN %5 k ON k.%3 = m.%3 AND k.%6 = m.%6 "
                   "WHERE m.%7 = ? AND m.%8 = ? AND m.%6 = ? ORDER BY k.%3"_s.arg(
                       q(u"amount"_s), q(u"name"_s), q(u"serial"_s), q(u"sale_sanad_add_menus"_s),
                       q(u"sale_add_menus"_s), q(u"company"_s), q(u"factor"_s), q(u"no_sanad"_s))
                       .arg(q(u"tik"_s)),
                   {serial, kind, company});
}

namespace {

qint64 leading_number(const QString& text) {
    const QString t = text.trimmed();
    int n = 0;
    while (n < t.size() && t[n].isDigit() && n < 18) ++n;
    return n == 0 ? 0 : t.left(n).toLongLong();
}

}  // namespace

order_fault check_order(const db::row_set& rows, int from, order_check kind) {
    order_fault out;
    const int start = from < 0 ? 0 : from;
    for (int i = start + 1; i < rows.record_count(); ++i) {
        bool fault = false;
        switch (kind) {
            case order_check::serial:
                fault = rows.value_at(i, u"serial"_s).toLongLong() != rows.value_at(i - 1, u"serial"_s).toLongLong() + 1;
                break;
            case order_check::date:
                fault = rows.value_at(i, u"date"_s).toString() < rows.value_at(i - 1, u"date"_s).toString();
                break;
            case order_check::factor:
                fault = leading_number(rows.value_at(i, u"factor"_s).toString()) !=
                        leading_number(rows.value_at(i - 1, u"factor"_s).toString()) + 1;
                break;
        }
        if (!fault) continue;
        out.row = i;
        const QString serial = rows.value_at(i, u"serial"_s).toString();
        switch (kind) {
            case order_check::serial:
                out.message = u" لطفا شماره سند "_s + serial + u" با شماره سند قبل آن كنترل گردد "_s;
                break;
            case order_check::date:
                out.message = u" لطفا تاريخ سند "_s + serial + u" با تاريخ سند قبل آن كنترل گردد "_s;
                break;
            case order_check::factor:
                out.message = u" لطفا شماره فاكتور "_s + rows.value_at(i, u"factor"_s).toString() +
                              u" با شماره فاكتور قبل آن كنترل گردد "_s;
                break;
        }
        return out;
    }
    out.message = kind == order_check::date ? u" مشكلي از نظر ترتيب تاريخ در محدوده انتخاب شده وجود ندارد  "_s
                                            : u" مشكلي از نظر ترتيب سند در محدوده انتخاب شده وجود ندارد  "_s;
    return out;
}

}  // namespace reports
