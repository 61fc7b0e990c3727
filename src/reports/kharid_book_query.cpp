#include "reports/kharid_book_query.h"

#include <map>
#include <optional>

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "reports/book_input.h"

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
    equal(f.tabag, u"t.tabag"_s);
    equal(f.group, u"t.band"_s);
    if (f.batel) r.add(u"s.batel"_s, op::eq, 1);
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
    if (f.no_slip) r.add(u"s.sanad_stock"_s, op::eq, 0);
    if (f.no_voucher) r.add(u"s.hasab"_s, op::eq, 0);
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
    if (f.un_batel) r.add(u"s.batel"_s, op::eq, 0);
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

kharid_book_result run_kharid_book(db::connection& c, int company, const kharid_book_filters& f) {
    const report_filter where = kharid_book_condition(f, company);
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
                          u"ABS(sr.%1) AS %1"_s.arg(q(u"dollar"_s)),
                          u"sr.%1 AS raw_quantity"_s.arg(q(u"quantity"_s)),
                          u"sr.%1 AS raw_amount"_s.arg(q(u"amount"_s))};
    for (const char* h :
         {"serial",   "factor",      "in_out",     "no_sanad",    "attach",       "stock",          "center",
          "person",   "person_sale", "hasab",      "sanad_stock", "final",        "batel",          "nasab",
          "rasmi",    "name_driver", "car_driver", "num_gomrok",  "num_barnameh", "num_distribute", "date_distribute",
          "tasviyeh", "date_pool",   "taxid",      "sum_arzesh",  "company"})
        select << col(u"s"_s, QString::fromLatin1(h));
    for (const char* l : {"part", "fee", "radif", "expire_date", "tolid_date", "lot_number", "carton", "dabir",
                          "no_dabir", "projeh", "description", "gharar", "dish", "dish_serial", "request_number",
                          "takhfif", "sum_takhfif_row", "sum_arzesh_row"})
        select << col(u"sr"_s, QString::fromLatin1(l));
    select << u"s.%1 AS center_sale"_s.arg(q(u"center"_s)) << u"sr.%1 AS center_center"_s.arg(q(u"center"_s))
           << person_name(u"p"_s) + u" AS person_name"_s << u"p.%1 AS no_person"_s.arg(q(u"no_person"_s))
           << person_name(u"a"_s) + u" AS person_sale_name"_s << u"a.%1 AS no_person_sale"_s.arg(q(u"no_person"_s))
           << u"%1 AS stock_name"_s.arg(text(u"w"_s, u"name"_s))
           << u"%1 AS center_name"_s.arg(text(u"cn"_s, u"center_name"_s))
           << u"%1 AS part_name"_s.arg(text(u"t"_s, u"name"_s)) << col(u"t"_s, u"khadamat"_s)
           << col(u"t"_s, u"barcode"_s) << u"t.%1 AS unit"_s.arg(q(u"unit"_s));
    const QString sql =
        // The header first (see the sales book): its filters pick the invoices, their lines are
        // found by serial.
        db::named(d,
                  u"SELECT %1 FROM {sale_book} s CROSS JOIN {sale_book_radif} sr JOIN {stock_part} t ON t.{number} = "
                  u"sr.{part} AND t.{company} = s.{company} "
                  u"LEFT JOIN {file_person} p ON p.{company} = s.{company} AND p.{serial} = s.{person} "
                  u"LEFT JOIN {file_person} a ON a.{company} = s.{company} AND a.{serial} = s.{person_sale} "
                  u"LEFT JOIN {stock_stock} w ON w.{company} = s.{company} AND w.{serial} = s.{stock} "
                  u"LEFT JOIN {center} cn ON cn.{company} = s.{company} AND cn.{center_code} = sr.{center} "
                  u"WHERE sr.{serial} = s.{serial} AND sr.{no_sanad} = s.{no_sanad} AND sr.{company} = s.{company} AND "
                  u"%2 ORDER BY s.{date}, s.{serial}, sr.{radif}")
            .arg(select.join(u", "_s), where.where(d));
    kharid_book_result out;
    out.lines = c.query(sql, where.values());
    out.items = kharid_per_item_summary(out.lines);
    core::exact_total quantity, amount, takhfif;
    const int qn = out.lines.column_index(u"raw_quantity"_s), a = out.lines.column_index(u"raw_amount"_s),
              t = out.lines.column_index(u"takhfif"_s);
    for (int i = 0; i < out.lines.record_count(); ++i) {
        const QVector<QVariant>& row = out.lines.row_at(i);
        quantity.add(row[qn]);
        amount.add(row[a]);
        takhfif.add(row[t]);
    }
    out.totals.quantity = absolute_text(quantity.decimal_text());
    out.totals.amount = absolute_text(amount.decimal_text());
    out.totals.takhfif = absolute_text(takhfif.decimal_text());
    const QString fee = whole_ratio(out.totals.amount, out.totals.quantity, core::rounding::half_away);
    out.totals.fee = fee.isEmpty() ? u"0"_s : fee;
    return out;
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
        const QVector<QVariant>& row = lines.row_at(i);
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
std::optional<kharid_book_result>& last_book() {
    static std::optional<kharid_book_result> r;
    return r;
}
}  // namespace

const kharid_book_result* last_kharid_book() {
    return last_book() ? &*last_book() : nullptr;
}
void set_last_kharid_book(const kharid_book_result& r) {
    last_book() = r;
}

}  // namespace reports
