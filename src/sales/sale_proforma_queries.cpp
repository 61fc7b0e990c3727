#include "sales/sale_proforma_queries.h"

#include <cmath>

#include "documents/document_numbering.h"
#include "documents/document_restrictions.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "sales/sale_proforma_store.h"

namespace sales {

namespace {

constexpr auto q = &db::quoted;

bool no_date(const QString& d) {
    return QString(d).remove(QLatin1Char('/')).trimmed().isEmpty();
}

const QString invalid_number = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// A serial bound typed in a box: a whole number, grouping commas ignored.
std::optional<qint64> serial_bound(const QString& text, const QString& box) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok) throw refusal(invalid_number, box);
    return v;
}

// A line value bound: the typed number rounded to a whole number; empty or 0 sets no bound.
std::optional<qint64> value_bound(const QString& text, const QString& box) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) throw refusal(invalid_number, box);
    const qint64 whole = std::llround(v);
    if (whole == 0) return std::nullopt;
    return whole;
}

// The full name of the company's person whose code is in column `code` of `s`.
QString name_of(db::connection& c, const char* code) {
    return QStringLiteral(
               "COALESCE((SELECT MAX(trim(trim(COALESCE(f.%1, '')) || ' ' || trim(COALESCE(f.%2, '')) || ' ' || "
               "trim(COALESCE(f.%3, '')))) FROM %4 f WHERE f.%5 = s.%5 AND f.%6 = s.%7), '')")
        .arg(q(c, "family"), q(c, "name"), q(c, "laghab"), q(c, "file_person"), q(c, "company"), q(c, "serial"),
             q(c, code));
}

}  // namespace

db::row_set sale_list_sanad_distinct(db::connection& c, int company, const documents::document_restrictions& r,
                                     const proforma_search_filter& f) {
    QString where = QStringLiteral("s.%1 = ? AND s.%2 = ?").arg(q(c, "company"), q(c, "no_sanad"));
    db::binds b{company, sale_proforma_kind};
    auto add = [&](const QString& condition, const QVariant& v) {
        where += QStringLiteral(" AND ") + condition;
        b.push_back(v);
    };
    if (const auto lo = serial_bound(f.serial_from, QStringLiteral("mserial1")))
        add(QStringLiteral("s.%1 >= ?").arg(q(c, "serial")), *lo);
    if (const auto hi = serial_bound(f.serial_to, QStringLiteral("mserial2")))
        add(QStringLiteral("s.%1 <= ?").arg(q(c, "serial")), *hi);
    if (!no_date(f.date_from)) add(QStringLiteral("s.%1 >= ?").arg(q(c, "date")), f.date_from);
    if (!no_date(f.date_to)) add(QStringLiteral("s.%1 <= ?").arg(q(c, "date")), f.date_to);
    auto equal = [&](const QString& value, const char* column) {
        if (!value.trimmed().isEmpty()) add(QStringLiteral("trim(s.%1) = ?").arg(q(c, column)), value.trimmed());
    };
    equal(f.person, "person");
    const char* agent_columns[] = {"person_sale", "person_sale2", "person_sale3", "person_sale4"};
    for (int k = 0; k < 4; ++k) equal(f.agents[k], agent_columns[k]);
    equal(f.stock, "stock");
    equal(f.center, "center");
    equal(f.factor, "factor");
    if (const auto request = value_bound(f.request, QStringLiteral("mrequest1")))
        add(QStringLiteral("s.%1 = ?").arg(q(c, "request")), *request);
    if (!f.attach.trimmed().isEmpty())
        add(QStringLiteral("s.%1 LIKE ?").arg(q(c, "attach")), QStringLiteral("%%1%").arg(f.attach.trimmed()));
    if (!r.centre.trimmed().isEmpty()) add(QStringLiteral("s.%1 = ?").arg(q(c, "center")), r.centre.trimmed());
    if (!r.marketer.trimmed().isEmpty())
        add(QStringLiteral("s.%1 = ?").arg(q(c, "person_sale")), r.marketer.trimmed());
    const std::pair<const std::optional<bool>*, const char*> flags[] = {
        {&f.final, "final"}, {&f.batel, "batel"}, {&f.control_red, "control_red"}, {&f.control_green, "control_green"}};
    for (const auto& [value, column] : flags)
        if (*value) add(QStringLiteral("s.%1 = ?").arg(q(c, column)), **value ? 1 : 0);
    if (f.invoice_issued)
        where += *f.invoice_issued ? QStringLiteral(" AND trim(COALESCE(s.%1, '')) <> ''").arg(q(c, "factor"))
                                   : QStringLiteral(" AND trim(COALESCE(s.%1, '')) = ''").arg(q(c, "factor"));
    for (const auto& [issued, column] :
         {std::pair{f.goods_request_issued, "request_stock"}, std::pair{f.purchase_request_issued, "request"}})
        if (issued)
            where += QStringLiteral(" AND COALESCE(s.%1, 0) %2 0")
                         .arg(q(c, column), *issued ? QStringLiteral("<>") : QStringLiteral("="));
    // Referred to the automation user and answered there.
    if (!f.auto_user.trimmed().isEmpty()) {
        where += QStringLiteral(
                     " AND s.%1 IN (SELECT a.%2 FROM %3 a WHERE a.%4 = ? AND a.%5 = ? AND trim(a.%6) = ? "
                     "AND trim(COALESCE(a.%7, '')) <> '')")
                     .arg(q(c, "serial"), q(c, "daftar_num"), q(c, "dabir_auto_arja"), q(c, "company"), q(c, "no"),
                          q(c, "mahal"), q(c, "pasokh"));
        b.push_back(company);
        b.push_back(proforma_automation_kind);
        b.push_back(f.auto_user.trimmed());
    }
    // Line conditions: at least one line meets them all.
    QString lines;
    db::binds line_binds;
    auto line = [&](const QString& condition, const QVariant& v) {
        lines += QStringLiteral(" AND ") + condition;
        line_binds.push_back(v);
    };
    if (!f.part.trimmed().isEmpty()) line(QStringLiteral("trim(sr.%1) = ?").arg(q(c, "part")), f.part.trimmed());
    if (!f.description.trimmed().isEmpty())
        line(QStringLiteral("sr.%1 LIKE ?").arg(q(c, "description")),
             QStringLiteral("%%1%").arg(f.description.trimmed()));
    if (!f.dish.trimmed().isEmpty()) line(QStringLiteral("trim(sr.%1) = ?").arg(q(c, "dish")), f.dish.trimmed());
    if (!f.dish_serial.trimmed().isEmpty())
        line(QStringLiteral("trim(sr.%1) = ?").arg(q(c, "dish_serial")), f.dish_serial.trimmed());
    const std::tuple<const QString*, const QString*, const char*, const char*, const char*> ranges[] = {
        {&f.quantity_from, &f.quantity_to, "quantity", "mquantity1", "mquantity2"},
        {&f.fee_from, &f.fee_to, "fee", "mfee1", "mfee2"},
        {&f.amount_from, &f.amount_to, "amount", "mamount1", "mamount2"},
        {&f.dollar_from, &f.dollar_to, "dollar", "mdollar1", "mdollar2"},
        {&f.takhfif_from, &f.takhfif_to, "takhfif", "mtakhfif1", "mtakhfif2"},
        {&f.takhfif_s_from, &f.takhfif_s_to, "takhfif_s", "mtakhfif_s1", "mtakhfif_s2"}};
    // SQLite keeps the widened quantity, fee and currency amount as decimal text, which a bare
    // comparison with a bound number orders as text ("10" before "2"): the bounds compare numbers.
    for (const auto& [from, to, column, from_box, to_box] : ranges) {
        if (const auto lo = value_bound(*from, QString::fromLatin1(from_box)))
            line(QStringLiteral("CAST(sr.%1 AS NUMERIC) >= ?").arg(q(c, column)), *lo);
        if (const auto hi = value_bound(*to, QString::fromLatin1(to_box)))
            line(QStringLiteral("CAST(sr.%1 AS NUMERIC) <= ?").arg(q(c, column)), *hi);
    }
    const QString lot = documents::whole_number_expression(c, QStringLiteral("sr.") + q(c, "lot_number"));
    if (const auto lo = serial_bound(f.lot_from, QStringLiteral("mlot1"))) line(lot + QStringLiteral(" >= ?"), *lo);
    if (const auto hi = serial_bound(f.lot_to, QStringLiteral("mlot2"))) line(lot + QStringLiteral(" <= ?"), *hi);
    if (f.without_money) line(QStringLiteral("COALESCE(sr.%1, 0) = ?").arg(q(c, "amount")), 0);
    if (!lines.isEmpty()) {
        where += QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 sr WHERE sr.%2 = s.%2 AND sr.%3 = s.%3 AND sr.%4 = s.%4%5)")
                     .arg(q(c, "sale_book_radif"), q(c, "company"), q(c, "no_sanad"), q(c, "serial"), lines);
        for (const QVariant& v : line_binds) b.push_back(v);
    }
    return c.query(
        QStringLiteral("SELECT s.%1 AS serial, s.%2 AS date, %3 AS person_name, %4 AS person_sale_name, "
                       "COALESCE((SELECT MAX(w.%5) FROM %6 w WHERE w.%7 = s.%7 AND w.%1 = s.%8), '') AS stock_name, "
                       "COALESCE((SELECT MAX(k.%9) FROM %10 k WHERE k.%7 = s.%7 AND k.%11 = s.%10), '') AS center_name, "
                       "s.%12 AS attach FROM %13 s WHERE %14 ORDER BY s.%1")
            .arg(q(c, "serial"), q(c, "date"), name_of(c, "person"), name_of(c, "person_sale"), q(c, "name"),
                 q(c, "stock_stock"), q(c, "company"), q(c, "stock"), q(c, "center_name"), q(c, "center"),
                 q(c, "center_code"), q(c, "attach"), q(c, "sale_book"), where),
        b);
}

db::row_set proforma_search_lines(db::connection& c, int company, qint64 serial) {
    return c.query(
        QStringLiteral("SELECT sr.%1 AS radif, sr.%2 AS part, COALESCE((SELECT MAX(p.%3) FROM %4 p WHERE p.%5 = sr.%5 "
                       "AND p.%6 = sr.%2), '') AS part_name, sr.%7 AS quantity, sr.%8 AS fee, sr.%9 AS amount, "
                       "sr.%10 AS takhfif, sr.%11 AS takhfif_s, sr.%12 AS expire_date, sr.%16 AS dish, "
                       "sr.%17 AS dish_serial, sr.%18 AS tolid_date, sr.%19 AS lot_number FROM %13 sr "
                       "WHERE sr.%5 = ? AND sr.%14 = ? AND sr.%15 = ? ORDER BY sr.%1")
            .arg(q(c, "radif"), q(c, "part"), q(c, "name"), q(c, "stock_part"), q(c, "company"), q(c, "number"),
                 q(c, "quantity"), q(c, "fee"), q(c, "amount"), q(c, "takhfif"), q(c, "takhfif_s"),
                 q(c, "expire_date"), q(c, "sale_book_radif"), q(c, "no_sanad"), q(c, "serial"), q(c, "dish"),
                 q(c, "dish_serial"), q(c, "tolid_date"), q(c, "lot_number")),
        {company, sale_proforma_kind, serial});
}

}  // namespace sales
