/*
 * Reads, checks and writes the cash desk's sales invoices as sale_book headers with
 * sale_book_radif lines, one unit of an item per line. The invoice statements are confined to the
 * context's company and to rows with no_sanad = 1. A loaded sale carries a document identity,
 * which comes back in the save or delete request so that changes by other users are noticed.
 * save() either inserts a new invoice or rewrites the header in place and replaces its lines, with
 * the audit row in the same transaction. Deletion, identities and the last serial are delegated to
 * sale_invoice_store, and new sales go through check_invoice_stock.
 */
#include "sales/sale_pos_store.h"

#include <QHash>

#include "platform/db/sql_text.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_settings.h"

#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "sales/sale_invoice_store_texts.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

const QString no_save_tail = u" ....  ثبت امكان پذير نيست "_s;
const QString deleted_meanwhile = u" اين اطلاعات توسط كاربر ديگري حذف شده است "_s;
const QString final_refused = u" سند قطعي شده ميباشد .... ثبت امكان پذير نيست "_s;
const QString kept_values_text =
    u" اين فاكتور از صفحه فاكتور فروش ثبت شده است .... تغيير آن از صندوق فروش امكان پذير نيست "_s;

// The audit row's text of a cash-desk save or deletion of the invoice with this serial.
QString pos_audit_text(qint64 serial) {
    return u" سريال فاكتور فروش به شماره "_s + QString::number(serial) + u" از صندوق فروش "_s;
}

// A number typed or stored as text ("12,345.60"), 0 when it is none.
double number_of(const QString& text) {
    QString t = text.trimmed();
    t.remove(u',');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

// Rounds half away from zero: the cast truncates, so half a unit is added in the direction of the
// sign first. 2.5 becomes 3.0 and gives 3; -2.5 becomes -3.0 and gives -3; -2.4 becomes -2.9 and
// gives -2.
qint64 whole(double v) {
    return qint64(v < 0 ? v - 0.5 : v + 0.5);
}

// Prices and amounts are added exactly, in millionths, and rounded once when shown or stored.
constexpr int exact_scale = core::quantity::scale;

// Parses typed text into millionths, dropping grouping commas first: "12,345.60" gives
// 12345600000. Text that does not parse counts as 0, so a blank price adds nothing to a total
// instead of stopping it.
qint64 exact_of(const QString& text) {
    QString t = text.trimmed();
    t.remove(u',');
    qint64 out = 0;
    return core::detail::parse_fixed(t, exact_scale, core::rounding::half_even, out, true) ? out : 0;
}

// The same conversion for a database value; one that cannot be converted counts as 0.
qint64 exact_of(const QVariant& v) {
    qint64 out = 0;
    return core::detail::fixed_from_db(v, exact_scale, core::rounding::half_even, out) ? out : 0;
}

QString exact_text(qint64 units) {
    return core::detail::format_fixed(units, exact_scale, -1, false);
}

// Turns millionths back into whole currency units, rounding half away from zero: 20500000 gives
// 21. The input is 128 bits wide so that a sum over many rows has room; a result that does not fit
// the 64-bit output raises amount_overflow rather than being cut.
qint64 whole_of_exact(__int128 units) {
    qint64 out = 0;
    if (!core::detail::divide_rounded(units, core::quantity::one, core::rounding::half_away, out))
        throw core::amount_overflow();
    return out;
}

// A text that binds as text even when empty (a null string would bind as NULL).
QString text(const QString& v) {
    return v.isNull() ? u""_s : v;
}

// The name decides whether a code counts: a code whose name is blank is stored as "0", as is a
// blank code. Code "12" with an empty name gives "0", while " 12 " with a name gives "12". Callers
// must therefore fill the name fields of a sale as well as its codes.
QString code_or_zero(const QString& code, const QString& name) {
    return name.trimmed().isEmpty() || code.trimmed().isEmpty() ? u"0"_s : code.trimmed();
}

}  // namespace

qint64 pos_total(const std::vector<pos_row>& rows) {
    __int128 total = 0;
    for (const pos_row& r : rows) total += exact_of(r.fee);
    return whole_of_exact(total);
}

// Throws at the first problem found, in the order final, date, warehouse, buyer, centre, rows. The
// second argument of the header refusals names the field concerned. The three texts are passed
// separately from the sale, and only their being non-blank is tested. save() does not call this
// function, so a caller has to run it beforehand.
void check_pos_sale(const pos_sale& s, const QString& stock_text, const QString& person_text,
                    const QString& center_text) {
    if (s.final) throw refusal(final_refused);
    // A date equal to empty_date() counts as missing too, not only blank text.
    if (s.date.trimmed().isEmpty() || s.date == empty_date())
        throw refusal(u" تاريخ وارد نشده است"_s + no_save_tail, u"MDATE"_s);
    if (stock_text.trimmed().isEmpty()) throw refusal(u" نام انبار وارد نشده است"_s + no_save_tail, u"stock_list"_s);
    if (person_text.trimmed().isEmpty()) throw refusal(u" نام خريدار وارد نشده است"_s + no_save_tail, u"person_list"_s);
    if (center_text.trimmed().isEmpty())
        throw refusal(u" نام مرکز فروش وارد نشده است"_s + no_save_tail, u"center_list"_s);
    int counted = 0;
    for (size_t i = 0; i < s.rows.size(); ++i) {
        const pos_row& r = s.rows[i];
        // Rows without a barcode are ignored, but they still count in the reported position: with
        // row 2 blank, a fault in the next row is reported as row 3.
        if (r.barcode.trimmed().isEmpty()) continue;
        ++counted;
        QString fault;
        // The price is tested after rounding, because the line is stored with a whole price: 0.4
        // rounds to 0 and is refused, 0.5 rounds to 1 and passes.
        if (whole(number_of(r.fee)) == 0)
            fault = u" في قيمت كالا وارد نشده است . "_s;
        else if (number_of(r.part) == 0)
            fault = u" كد كالا وارد نشده است . "_s;
        if (!fault.isEmpty()) throw refusal(u"خطا در خط "_s + QString::number(i + 1) + u"\r"_s + fault);
    }
    // This has its own exception type, so a caller can tell a sale without scanned items from the
    // other refusals.
    if (counted == 0) throw pos_no_row_refusal(u" كالايي با باركد مشخص نشده است ....  ثبت امكان پذير نيست "_s);
}

sale_pos_store::sale_pos_store(sale_invoice_context ctx) : ctx_(std::move(ctx)) {}

// Gives nullopt when the company has no such invoice. Otherwise it fills the header, the lines in
// radif order, the total and the identity that a later save or delete must present.
std::optional<pos_loaded> sale_pos_store::load(qint64 serial) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    // Builds SQL joining family, name and laghab with blanks. Each part is coalesced, since one
    // NULL would otherwise make the whole concatenation NULL; the outer TRIM removes the blanks
    // left at the ends by empty parts.
    auto name_of = [&](const QString& alias) {
        return u"TRIM(TRIM(COALESCE(%1.%2, '')) || ' ' || TRIM(COALESCE(%1.%3, '')) || ' ' || TRIM(COALESCE(%1.%4, '')))"_s
            .arg(alias, q("family"), q("name"), q("laghab"));
    };
    // The LEFT JOINs keep the invoice readable when its buyer, agent, warehouse or centre has no
    // matching record: the name then comes back empty instead of the invoice vanishing. The
    // aliases are needed because value_at looks columns up by name and several tables share names.
    const db::row_set head = c.query(
        db::named(d,
                  u"SELECT s.{serial}, s.{date}, s.{factor}, s.{attach}, s.{final}, s.{person}, s.{person_sale}, "
                  u"s.{stock}, s.{center}, ") +
            u"s.%1, s.%2, s.%3, s.%4, "_s.arg(q("person_save"), q("person_ok"), q("by_pass"), q("batel")) +
            name_of(u"p"_s) + u" AS person_name, p."_s + q("no_person") + u" AS no_person, "_s + name_of(u"a"_s) +
            u" AS person_sale_name, a."_s + q("no_person") + u" AS no_person_sale, w."_s + q("name") +
            u" AS stock_name, cn."_s + q("center_name") + u" AS center_name "_s +
            db::named(
                d,
                u"FROM {sale_book} s LEFT JOIN {file_person} p ON p.{company} = s.{company} AND p.{serial} = "
                u"s.{person} LEFT JOIN {file_person} a ON a.{company} = s.{company} AND a.{serial} = s.{person_sale} "
                u"LEFT JOIN {stock_stock} w ON w.{company} = s.{company} AND w.{serial} = s.{stock} LEFT JOIN {center} "
                u"cn ON cn.{company} = s.{company} AND ") +
            db::named(d,
                      u"cn.{center_code} = s.{center} WHERE s.{company} = ? AND s.{no_sanad} = 1 AND s.{serial} = ?"),
        {ctx_.company, serial});
    if (head.empty()) return std::nullopt;
    pos_loaded out;
    pos_sale& s = out.sale;
    auto h = [&](const char* n) { return head.value_at(0, QString::fromLatin1(n)); };
    auto t = [&](const char* n) { return h(n).toString().trimmed(); };
    s.serial = h("serial").toLongLong();
    s.date = h("date").toString();
    s.factor = t("factor");
    s.attach = t("attach");
    s.final = h("final").toLongLong() != 0;
    s.person = t("person");
    s.person_sale = t("person_sale");
    s.stock = t("stock");
    s.center = t("center");
    s.person_name = t("person_name");
    s.person_sale_name = t("person_sale_name");
    s.stock_name = t("stock_name");
    s.center_name = t("center_name");
    s.no_person = t("no_person");
    s.no_person_sale = t("no_person_sale");
    s.person_save = t("person_save");
    s.person_ok = t("person_ok");
    s.by_pass = h("by_pass").toLongLong() != 0;
    s.batel = h("batel").toLongLong() != 0;
    const db::row_set lines =
        c.query(db::named(d,
                          u"SELECT sr.{part}, sr.{fee}, sr.{quantity}, sr.{amount}, t.{barcode}, t.{name} AS part_name "
                          u"FROM {sale_book_radif} sr LEFT JOIN {stock_part} t ON t.{company} = sr.{company} AND "
                          u"t.{number} = sr.{part} ") +
                    u"WHERE sr.%1 = ? AND sr.%2 = 1 AND sr.%3 = ? ORDER BY sr.%4"_s.arg(q("company"), q("no_sanad"),
                                                                                        q("serial"), q("radif")),
                {ctx_.company, serial});
    __int128 total = 0;
    for (int i = 0; i < lines.record_count(); ++i) {
        auto l = [&](const char* n) { return lines.value_at(i, QString::fromLatin1(n)); };
        // Goes through a rounded number of millionths, so a quantity kept as the text "1.00"
        // becomes 1000000 units, the same as a numeric 1.
        const core::quantity quantity = core::quantity::from_units(whole(l("quantity").toDouble() * 1e6));
        s.rows.push_back({l("barcode").toString().trimmed(), l("part").toString().trimmed(),
                          l("part_name").toString().trimmed(), exact_text(exact_of(l("fee"))),
                          quantity.format(-1, false), exact_text(exact_of(l("amount")))});
        // The displayed total comes from the stored line amounts, not from the header's
        // sum_amount, and is rounded once after the loop.
        total += exact_of(l("amount"));
    }
    out.total = whole_of_exact(total);
    out.identity = sale_invoice_store(ctx_).identity(serial);
    return out;
}

// MIN over no rows still returns one row holding NULL, so the null test is what detects a company
// without invoices.
std::optional<qint64> sale_pos_store::first_serial() {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const db::row_set r =
        c.query(u"SELECT MIN(%1) FROM %2 WHERE %3 = ? AND %4 = 1"_s.arg(d.quote(u"serial"_s), d.quote(u"sale_book"_s),
                                                                        d.quote(u"company"_s), d.quote(u"no_sanad"_s)),
                {ctx_.company});
    if (r.empty() || r.value_at(0, 0).isNull()) return std::nullopt;
    return r.value_at(0, 0).toLongLong();
}

// The invoice store reports "no invoice" as 0, which is translated to nullopt here.
std::optional<qint64> sale_pos_store::last_serial() {
    const qint64 last = sale_invoice_store(ctx_).last_serial();
    return last == 0 ? std::nullopt : std::optional<qint64>(last);
}

// Returns a null string when there is no invoice to take a date from.
QString sale_pos_store::latest_date() {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const db::row_set r =
        c.query(u"SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %4 = 1"_s.arg(d.quote(u"date"_s), d.quote(u"sale_book"_s),
                                                                        d.quote(u"company"_s), d.quote(u"no_sanad"_s)),
                {ctx_.company});
    return r.empty() || r.value_at(0, 0).isNull() ? QString() : r.value_at(0, 0).toString();
}

// Looks for the trimmed barcode among the company's items and takes the first row returned. An
// unknown barcode gives nullopt.
std::optional<pos_row> sale_pos_store::item_by_barcode(const QString& barcode) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const db::row_set r = c.query(
        db::named(d, u"SELECT {name}, {number}, {price} FROM {stock_part} WHERE {company} = ? AND {barcode} = ?"),
        {ctx_.company, barcode.trimmed()});
    if (r.empty()) return std::nullopt;
    pos_row row;
    // The barcode is kept as it was passed in; only the search uses the trimmed form.
    row.barcode = barcode;
    row.part = r.value_at(0, u"number"_s).toString().trimmed();
    row.part_name = r.value_at(0, u"name"_s).toString().trimmed();
    const double price = r.value_at(0, u"price"_s).toDouble();
    // Decimals appear only when the price has a fraction: 1500 becomes "1500" and 1500.5 becomes
    // "1500.50".
    row.fee = QString::number(price, 'f', price == qint64(price) ? 0 : 2);
    return row;
}

// Several invoices may share a factor number; the one with the lowest serial is returned. The NULL
// that MIN gives for no match becomes nullopt.
std::optional<qint64> sale_pos_store::find_factor(const QString& factor) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const db::row_set r = c.query(
        db::named(d, u"SELECT MIN({serial}) FROM {sale_book} WHERE {company} = ? AND {no_sanad} = 1 AND {factor} = ?"),
        {ctx_.company, factor.trimmed()});
    if (r.empty() || r.value_at(0, 0).isNull()) return std::nullopt;
    return r.value_at(0, 0).toLongLong();
}

// Works in this order: right, still-there test, stock check for new sales, then one transaction
// for serial, lines, header and audit row. Refusals are thrown. A return with became_new unset and
// no serial assigned means that the user declined, or could not be asked, to store a deleted
// invoice anew.
pos_save_outcome sale_pos_store::save(const pos_save_request& request, const ask_user& ask) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    const documents::document_kind& kind = sale_invoice_document_kind();
    pos_save_outcome out;
    // The update right is required for new sales as well as for changes.
    ctx_.rights.require(kind.update_right);
    bool new_sale = request.new_sale;
    // The invoice shown must still be the one stored under its serial; when another user deleted
    // it or moved it by a delete, the sale may be stored as a new one. One changed where it stands
    // is refused.
    if (!new_sale) {
        bool gone = false;
        {
            // The probe transaction ends with this block, before the question is put, so it is not
            // held open while the user decides.
            db::transaction probe(c);
            gone = documents::gone_unless_changed(c, kind, ctx_.company, request.loaded);
        }
        if (gone) {
            // Without an ask callback the answer counts as no, and nothing is written.
            if (!ask || !ask(store_texts::deleted_by_others)) return out;
            new_sale = true;
            out.became_new = true;
        }
    }
    const pos_sale& s = request.sale;
    // A new sale takes goods from stock as the invoice screen's sales do: each item scanned, its
    // units together, is checked against the stock the settings count.
    if (new_sale) {
        sale_invoice taken;
        taken.stock = s.stock;
        // Maps an item code to its index in taken.lines. An index stays valid when push_back
        // reallocates the vector, which a pointer or reference to a line would not.
        QHash<QString, size_t> at;
        for (size_t i = 0; i < s.rows.size(); ++i) {
            const QString part = s.rows[i].part.trimmed();
            if (part.isEmpty()) continue;
            auto it = at.find(part);
            if (it == at.end()) {
                sale_invoice_line l;
                // The merged line carries the position of the item's first row. Rows with items 7,
                // 9, 7 give item 7 at position 1 with quantity 2, and item 9 at position 2 with
                // quantity 1.
                l.radif = qint64(i) + 1;
                l.part = part;
                at.insert(part, taken.lines.size());
                taken.lines.push_back(l);
                it = at.find(part);
            }
            sale_invoice_line& l = taken.lines[*it];
            l.quantity = l.quantity + *core::quantity::from_whole(1);
        }
        check_invoice_stock(c, ctx_.company, taken, load_sale_settings(c, ctx_.company).sale, check_context{});
    }
    // All writes below belong to this transaction. A refusal thrown from here on leaves before
    // commit(), so neither the deletion of the old lines nor a partial header is committed.
    db::transaction t(c);
    qint64 serial = s.serial;
    QString factor = s.factor.trimmed();
    if (new_sale) {
        serial = documents::next_document_serial(c, kind, ctx_.company);
        // An ordinary new sale gets its serial as factor number, whatever was in the request:
        // serial 57 gives "57". A deleted invoice stored anew takes a new serial but keeps the
        // factor number it was shown with.
        if (!out.became_new) factor = QString::number(serial);
    } else {
        db::row_set stored;
        // The identity is tested again inside the writing transaction, because the invoice may
        // have changed between the probe and this point. It also fetches the stored row that the
        // final test reads.
        if (!documents::identity_holds(c, kind, ctx_.company, request.loaded, &stored) || stored.empty())
            throw refusal(deleted_meanwhile);
        // Whoever calls, a final invoice is not rewritten (checked under the lock).
        if (stored.value_at(0, stored.column_index(u"final"_s)).toString().trimmed().toLongLong() == 1)
            throw refusal(final_refused);
        // The header is rewritten in place: the columns the cash desk does not show (agents, tax
        // number, taxpayer fields, marks, settlement and commission columns other work writes) stay.
        // The lines are written anew, so an invoice whose lines or amounts carry values the cash
        // desk does not write (a voucher or slip, discounts, tax, additions, unit serials, a line
        // other than one unit at its price, or a line column it leaves empty) is refused: they would
        // be lost or left to disagree with its total; a foreign-currency amount counts even when the
        // line names no currency or rate. SQLite keeps the widened line quantity as
        // decimal text ("1.00"): numbers are compared as numbers.
        const auto blank = [&](const char* column) {
            return u"TRIM(COALESCE(r.%1, '')) <> ''"_s.arg(q(column));
        };
        const auto no_date = [&](const char* column) {
            // Slashes and blanks are removed before comparing, so a date mask with no digits
            // counts as empty, while '1403/05/01' leaves '14030501' and counts as filled.
            return u"REPLACE(REPLACE(COALESCE(r.%1, ''), '/', ''), ' ', '') <> ''"_s.arg(q(column));
        };
        const auto nonzero = [&](const QString& alias, const char* column) {
            return u"COALESCE(%1.%2, 0) <> 0"_s.arg(alias, q(column));
        };
        // These conditions are joined with OR, so one is enough to refuse. A header with
        // sum_amount 1050 and sum_amount_f 1000 is refused, since this screen writes the same
        // total to both.
        QStringList header{u"h.%1 <> 0"_s.arg(q("hasab")), u"h.%1 <> 0"_s.arg(q("sanad_stock")),
                           u"CAST(h.%1 AS NUMERIC) <> CAST(h.%2 AS NUMERIC)"_s.arg(q("sum_amount_f"), q("sum_amount"))};
        for (const char* column : {"sum_takhfif", "sum_takhfif_s", "sum_arzesh", "sum_arzesh1", "sum_arzesh2", "sum_sayer"})
            header << nonzero(u"h"_s, column);
        // A line must look like one this store writes: quantity 1 and amount equal to fee. A line
        // of 2 units at 500 with amount 1000 meets both of the first two conditions and blocks the
        // save.
        QStringList line{u"CAST(r.%1 AS NUMERIC) <> 1"_s.arg(q("quantity")),
                         u"CAST(r.%1 AS NUMERIC) <> CAST(r.%2 AS NUMERIC)"_s.arg(q("amount"), q("fee")),
                         u"CAST(COALESCE(r.%1, 0) AS NUMERIC) <> 0"_s.arg(q("dollar"))};
        for (const char* column : {"carton", "dollar_convert", "dabir", "request_number", "return_q", "amtiyaz",
                                   "takhfif", "takhfif_s", "sum_takhfif_row", "sum_arzesh", "sum_arzesh1", "sum_arzesh2",
                                   "sum_arzesh_row", "sum_arzesh_row1", "sum_arzesh_row2"})
            line << nonzero(u"r"_s, column);
        for (const char* column :
             {"lot_number", "no_dollar", "no_dabir", "center", "projeh", "description", "gharar", "dish", "dish_serial"})
            line << blank(column);
        for (const char* column : {"expire_date", "tolid_date", "return_date"}) line << no_date(column);
        // Adds four counts: the header if it meets a condition, the offending lines, the unit
        // serials and the sale_sanad_add_menus rows. The last table is matched by comparing its
        // factor column with the invoice's serial. The company and serial pair is bound once for
        // each subquery, in the order they appear.
        const db::row_set kept =
            c.query(db::named(d, u"SELECT (SELECT COUNT(*) FROM {sale_book} h WHERE h.{company} = ? AND h.{no_sanad} = 1 "
                                 u"AND h.{serial} = ? AND (") +
                        header.join(u" OR "_s) +
                        db::named(d, u")) + (SELECT COUNT(*) FROM {sale_book_radif} r WHERE r.{company} = ? AND "
                                     u"r.{no_sanad} = 1 AND r.{serial} = ? AND (") +
                        line.join(u" OR "_s) +
                        db::named(d,
                                  u")) + (SELECT COUNT(*) FROM {sale_book_serial} x WHERE x.{company} = ? AND "
                                  u"x.{no_sanad} = 1 AND x.{serial} = ?) "
                                  u"+ (SELECT COUNT(*) FROM {sale_sanad_add_menus} m WHERE m.{company} = ? AND "
                                  u"m.{no_sanad} = 1 AND m.{factor} = ?)"),
                    {ctx_.company, serial, ctx_.company, serial, ctx_.company, serial, ctx_.company, serial});
        if (kept.value_at(0, 0).toLongLong() > 0) throw refusal(kept_values_text);
        // Must come after the kept-values count, which reads these lines, and before the inserts
        // below, which number the lines afresh from the screen's rows.
        c.exec(u"DELETE FROM %1 WHERE %2 = 1 AND %3 = ? AND %4 = ?"_s.arg(q("sale_book_radif"), q("no_sanad"),
                                                                          q("serial"), q("company")),
               {serial, ctx_.company});
    }
    const qint64 total = pos_total(s.rows);
    if (new_sale) {
        // Each fragment numbers its own placeholders from %1, as arg() applies only to the literal
        // it follows. In the second fragment the nine-argument call leaves %10, which the extra
        // arg() fills with moein. The literals in VALUES follow the column order: the sale starts
        // with final 0, no_sanad 1 and sanad_stock 0. A column added here needs its value at the
        // same place.
        c.exec(db::named(d,
                         u"INSERT INTO {sale_book} ({serial}, {factor}, {date}, {attach}, {person}, {person_sale}, "
                         u"{stock}, {center}, ") +
                   u"%1, %2, %3, %4, %5, %6, %7, %8, %9, "_s.arg(q("name_driver"), q("car_driver"), q("num_distribute"),
                                                                 q("date_distribute"), q("num_gomrok"), q("num_barnameh"),
                                                                 q("station"), q("batel"), q("by_pass")) +
                   u"%1, %2, %3, %4, %5, %6, %7, %8, %9, %10) "_s
                       .arg(q("final"), q("no_sanad"), q("sanad_stock"), q("company"), q("person_save"), q("sum_amount"),
                            q("sum_amount_f"), q("in_out"), q("person_ok"))
                       .arg(q("moein")) +
                   u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', '', '', ?, '', '', '', ?, ?, 0, 1, 0, ?, ?, ?, ?, '', '', '')"_s,
               {serial, text(factor), text(s.date), text(s.attach.trimmed()), code_or_zero(s.person, s.person_name),
                code_or_zero(s.person_sale, s.person_sale_name), code_or_zero(s.stock, s.stock_name),
                code_or_zero(s.center, s.center_name), empty_date(), s.batel ? 1 : 0, s.by_pass ? 1 : 0, ctx_.company,
                text(ctx_.user_name), total, total});
    } else {
        // Leaves final, person_ok and the other unnamed columns as stored, while person_save
        // becomes the user now saving. Serial and company are bound last, for the WHERE clause.
        c.exec(db::named(d, u"UPDATE {sale_book} SET {factor} = ?, {date} = ?, {attach} = ?, {person} = ?, "
                            u"{person_sale} = ?, {stock} = ?, {center} = ?, {batel} = ?, {by_pass} = ?, ") +
                   u"%1 = ?, %2 = ?, %3 = ? WHERE %4 = 1 AND %5 = ? AND %6 = ?"_s.arg(
                       q("person_save"), q("sum_amount"), q("sum_amount_f"), q("no_sanad"), q("serial"), q("company")),
               {text(factor), text(s.date), text(s.attach.trimmed()), code_or_zero(s.person, s.person_name),
                code_or_zero(s.person_sale, s.person_sale_name), code_or_zero(s.stock, s.stock_name),
                code_or_zero(s.center, s.center_name), s.batel ? 1 : 0, s.by_pass ? 1 : 0, text(ctx_.user_name), total,
                total, serial, ctx_.company});
    }
    // The fixed values have to keep passing the kept-values test of a later save: quantity 1, the
    // same fee bound to fee and amount, and zeros, blanks or empty dates elsewhere. A non-zero or
    // non-blank default in a tested column would make the cash desk refuse its own invoices.
    const QString line_sql =
        db::named(d,
                  u"INSERT INTO {sale_book_radif} ({serial}, {date}, {radif}, {part}, {expire_date}, {tolid_date}, "
                  u"{lot_number}, {dollar}, ") +
        u"%1, %2, %3, %4, %5, %6, %7, %8, %9, "_s.arg(q("no_dollar"), q("carton"), q("quantity"), q("fee"), q("amount"),
                                                      q("no_sanad"), q("company"), q("dollar_convert"),
                                                      q("description")) +
        u"%1, %2, %3, %4, %5) VALUES (?, ?, ?, ?, ?, ?, '', 0, '', 0, 1, ?, ?, 1, ?, 0, '', '', '', '', 0, '')"_s.arg(
            q("center"), q("projeh"), q("gharar"), q("dabir"), q("no_dabir"));
    for (size_t i = 0; i < s.rows.size(); ++i) {
        const pos_row& r = s.rows[i];
        // Skipped rows leave a gap in radif, which stays the screen position: rows 1 and 3 filled
        // with row 2 blank are stored as radif 1 and 3.
        if (r.barcode.trimmed().isEmpty()) continue;
        const qint64 fee = whole(number_of(r.fee));
        c.exec(line_sql, {serial, text(s.date), qint64(i + 1), text(r.part.trimmed()), empty_date(), empty_date(), fee,
                          fee, ctx_.company});
    }
    // Written before the commit, so the audit row and the invoice are stored together. A deleted
    // invoice saved anew is logged as an insert, since new_sale was switched on above.
    documents::write_document_audit(c, kind, {ctx_.company, ctx_.user_serial, ctx_.user_name},
                                    new_sale ? documents::amal::insert : documents::amal::update,
                                    pos_audit_text(serial));
    t.commit();
    out.serial = serial;
    out.factor = factor;
    // Read back after the commit, because the identity in the request describes the invoice as it
    // was before this save.
    out.identity = sale_invoice_store(ctx_).identity(serial);
    return out;
}

// Works on a copy of the request and replaces its question and audit text, so values the caller
// put there are not used. The audit text takes the serial from the loaded identity; the deletion
// itself and the use of ask are left to the invoice store.
delete_outcome sale_pos_store::remove(const delete_request& request, const ask_user& ask) {
    delete_request r = request;
    r.question = store_texts::delete_whole;
    r.audit_text = pos_audit_text(request.loaded.serial);
    return sale_invoice_store(ctx_).remove(r, ask);
}

}  // namespace sales
