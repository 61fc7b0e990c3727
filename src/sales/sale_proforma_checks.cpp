#include "sales/sale_proforma_checks.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "sales/sale_invoice_rule_queries.h"

namespace sales {

namespace {

const QString no_save = QStringLiteral("  ثبت امكان پذير نيست");
const QString negative_total = QStringLiteral("مبلغ جمع نهايي فاكتور منفي شده است ....") + no_save;
const QString no_date = QStringLiteral("تاريخ وارد نشده است ....") + no_save;
const QString no_buyer = QStringLiteral("نام خريدار وارد نشده است ....") + no_save;
const QString no_item = QStringLiteral("كالايي مشخص نشده است ....") + no_save;
const QString line_error = QStringLiteral("خطا در خط ");
const QString bad_item = QStringLiteral("كالا بطور صحيح وارد نشده است .");
const QString no_quantity = QStringLiteral("تعداد وارد نشده است .");
const QString no_currency_kind = QStringLiteral("مقادير ارزي وارد شده است  ولي نوع ارز مشخص نشده است .");
const QString no_currency_rate = QStringLiteral("مقادير ارزي وارد شده است  ولي نرخ تبديل مشخص نشده است .");

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

void check_proforma(db::connection& c, int company, const sale_proforma& p) {
    const sale_invoice& d = p.document;
    if (d.sum_amount_f.rials() < 0) throw refusal(negative_total);
    if (d.date.trimmed().isEmpty() || d.date == empty_date()) throw refusal(no_date, n("MDATE"));
    if (d.person.trimmed().isEmpty() || d.person_name.trimmed().isEmpty())
        throw refusal(no_buyer, n("mperson_code"));
    bool any = false;
    for (const sale_invoice_line& l : d.lines) {
        if (l.part.trimmed().isEmpty()) continue;
        any = true;
        QString why;
        if (!find_item(c, company, l.part))
            why = bad_item;
        else if (l.quantity.units() == 0)
            why = no_quantity;
        else if (l.dollar.units() != 0 && l.no_dollar.trimmed().isEmpty())
            why = no_currency_kind;
        else if (l.dollar.units() != 0 && l.dollar_convert == 0)
            why = no_currency_rate;
        if (!why.isEmpty()) throw refusal(line_error + QString::number(l.radif) + QLatin1Char('\n') + why);
    }
    if (!any) throw refusal(no_item);
}

QString proforma_person_name(db::connection& c, int company, const QString& code) {
    if (code.trimmed().isEmpty()) return {};
    const db::dialect& d = c.sql();
    auto col = [&](const char* name) { return QStringLiteral("COALESCE(%1, '')").arg(d.quote(n(name))); };
    return c
        .scalar(QStringLiteral("SELECT TRIM(%1 || ' ' || %2 || ' ' || %3) FROM %4 WHERE %5 = ? AND %6 = ?")
                    .arg(col("family"), col("name"), col("laghab"), d.quote(n("file_person")), d.quote(n("company")),
                         d.quote(n("serial"))),
                {company, code.trimmed()})
        .toString()
        .trimmed();
}

std::optional<qint64> proforma_serial_near(db::connection& c, int company, qint64 serial, int direction) {
    const db::dialect& d = c.sql();
    QString sql = QStringLiteral("SELECT %1(%2) FROM %3 WHERE %4 = ? AND %5 = ?")
                      .arg(direction > 0 ? n("MIN") : n("MAX"), d.quote(n("serial")), d.quote(n("sale_book")),
                           d.quote(n("company")), d.quote(n("no_sanad")));
    db::binds b{company, sale_proforma_kind};
    if (serial != 0) {
        sql += QStringLiteral(" AND %1 %2 ?").arg(d.quote(n("serial")), direction > 0 ? n(">") : n("<"));
        b.push_back(serial);
    }
    const QVariant v = c.scalar(sql, b);
    if (v.isNull() || v.toLongLong() == 0) return std::nullopt;
    return v.toLongLong();
}

}  // namespace sales
