/*
 * Decides whether a sales invoice may be saved, and refuses by throwing a sale_check_refusal with
 * the message and the place to focus. chk_sanad is the full check: header first, then one combined
 * read of the items' facts, then each line that names an item. check_invoice_stock repeats only
 * the stock part, and add_taken_stock records an invoice's quantities in the context so that later
 * checks with that context count them as gone. The first failure ends the check, so the order of
 * the tests decides which message the user sees.
 */
#include "sales/sale_invoice_checks.h"

#include <QSet>

#include "platform/db/row_set.h"
#include "sales/sale_invoice_rule_queries.h"

namespace sales {

namespace {

using core::quantity;

const QString cr2 = QStringLiteral("\r\r");
const QString ending1 = QStringLiteral(" ثبت امكان پذير نيست ");   // one leading blank
const QString ending2 = QStringLiteral("  ثبت امكان پذير نيست ");  // two leading blanks
const QString line_error = QStringLiteral("خطا در خط ");
const QString line_error_blank = QStringLiteral(" خطا در خط ");  // with a leading blank

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// Never returns, which lets callers use a value right after refusing its absence. The two
// sentences are parted by an empty line; focus names the field to return to and may be left out.
[[noreturn]] void refuse(const QString& first, const QString& second, const QString& focus = {}) {
    throw sale_check_refusal(first + cr2 + second, focus);
}

// The index is the zero-based position in inv.lines, not the line number shown in the message,
// which the caller has already put into the text.
[[noreturn]] void refuse_line(int index, const QString& first, const QString& second) {
    throw sale_check_refusal(first + cr2 + second, QStringLiteral("SSDBGrid1"), index);
}

// Whether the number a text begins with is 0: an empty text, "0", or one that does not begin
// with digits.
bool leading_number_is_zero(const QString& text) {
    // Examples: "0012" and "0.05" give false at their first non-zero digit; "-0", "abc" and "0x7"
    // give true, the last because reading stops at the x.
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        // digitValue also knows the digits of other scripts, so a code typed in Persian digits is
        // read like one in Latin digits. Other characters, a second point among them, give -1 and
        // end the number.
        const int digit = ch.digitValue();
        if (digit < 0) break;
        if (digit != 0) return false;
    }
    return true;
}

void check_header(db::connection& c, int company, const sale_invoice& inv, const sale_setup& s,
                  const check_context& ctx, check_outcome& out) {
    // A new invoice has no stored flag to read. For an existing one the flag comes from the
    // database, not from inv, so an invoice finalised after it was opened is still refused.
    if (!ctx.new_invoice) {
        out.loaded_final = stored_final_flag(c, company, inv.serial);
        if (out.loaded_final == QLatin1String("1")) refuse(QStringLiteral(" سند قطعي شده ميباشد "), ending1);
    }
    if (s.control_green == 1 && (inv.control_green || inv.control_red))
        refuse(QStringLiteral(" سند تاييد كنترل شده است "), ending1);
    // A non-blank hafez_maliat switches on the fields needed for the tax system; the contract
    // identifier is asked for only with the fourth invoice pattern. That pattern is recognised by
    // its exact spelling, so the literal must match the text offered for inp letter for letter.
    if (!s.hafez_maliat.trimmed().isEmpty()) {
        if (blank(inv.tasviyeh)) refuse(QStringLiteral(" لطفا روش تسويه را براي سامانه موديان وارد نماييد "), ending2);
        if (blank(inv.inp)) refuse(QStringLiteral(" لطفا الگوي صورتحساب را براي سامانه موديان وارد نماييد "), ending2);
        if (inv.inp.trimmed() == QStringLiteral("الگوي چهارم") && blank(inv.tax_gharar))
            refuse(QStringLiteral("الگوي صورتحساب چهارم انتخاب شده ولي شماره شناسه قرارداد وارد نشده است ") + cr2 +
                       QStringLiteral("  در قسمت اطلاعات تکميلي 2 شماره شناسه قرارداد را وارد نماييد "),
                   ending2);
        if (blank(inv.inty)) refuse(QStringLiteral(" لطفا نوع صورتحساب را براي سامانه موديان وارد نماييد "), ending2);
    }
    // Only a negative total is refused; a total of zero passes.
    if (ctx.sum_final < core::money()) refuse(QStringLiteral(" مبلغ جمع نهايي فاكتور منفي شده است "), ending2);
    if (s.factor_tolid == 0 && blank(inv.factor))
        refuse(QStringLiteral(" شماره فاكتور وارد نشده است "), ending2, QStringLiteral("mfactor"));
    if (inv.date == empty_date()) refuse(QStringLiteral(" تاريخ وارد نشده است "), ending1, QStringLiteral("MDATE"));
    if (blank(inv.stock_name))
        refuse(QStringLiteral(" نام انبار وارد نشده است "), ending1, QStringLiteral("stock_list"));
    // A buyer is named only with the code behind the name: a name left over without its code
    // would store an invoice of nobody.
    if (blank(inv.person_name) || blank(inv.person))
        refuse(QStringLiteral(" نام خريدار وارد نشده است "), ending1, QStringLiteral("person_list"));
    if (blank(inv.center_name))
        refuse(QStringLiteral(" نام مرکز فروش وارد نشده است "), ending1, QStringLiteral("center_list"));
    if (blank(inv.person_sale_name) && !ctx.marketer_restriction.trimmed().isEmpty())
        refuse(QStringLiteral(" نام نماينده فروش مشخص نشده است "), ending1, QStringLiteral("person_sale_list"));
    if (s.alzam_date != 0 && inv.date_pool == empty_date())
        refuse(QStringLiteral(" الزام تاريخ تسويه فعال شده ولي تاريخ تسويه وارد نشده است "), ending2,
               QStringLiteral("mdate_pool"));
}

// What the checks read of the invoice's items, in one round trip per kind of fact rather than
// one per line: the item rows, which items are products, their stock in the invoice's
// warehouse and their points, each read only where the settings use it.
struct invoice_items {
    // The maps are keyed by trimmed item code. An empty products, stock or points can mean that
    // the settings did not ask for that read, not only that nothing was found.
    std::map<QString, item_facts> items;
    QSet<QString> products;
    std::map<QString, warehouse_movement> stock;
    std::map<QString, qint64> points;

    std::optional<item_facts> item(const QString& part) const {
        const auto it = items.find(part);
        return it == items.end() ? std::nullopt : std::optional<item_facts>(it->second);
    }
};

invoice_items read_invoice_items(db::connection& c, int company, const sale_invoice& inv, const sale_setup& s,
                                 const check_context& ctx) {
    // Codes are trimmed here because the later look-ups trim too; a code kept with its blanks
    // would not be found again.
    QStringList parts;
    for (const sale_invoice_line& line : inv.lines)
        if (!blank(line.part)) parts << line.part.trimmed();
    invoice_items out;
    const bool stock_checked = s.control_inventory == 1 || s.control_inventory == 2;
    // With control_no_inventory at 2 stock is counted for the whole company from the item rows
    // themselves, so the warehouse's movements are not needed.
    const bool by_warehouse = stock_checked && s.control_no_inventory != 2;
    // Every read at once (one round trip on PostgreSQL); the warehouse's stock is read for every
    // item and kept for those that are not products.
    std::map<QString, warehouse_movement> moved;
    // Each read is given its destination now, but the codes arrive only in
    // for_item_codes_together, so out and moved must outlive that call.
    std::vector<item_code_read> reads{items_read(c, company, out.items)};
    if (stock_checked) reads.push_back(products_read(c, company, out.products));
    if (by_warehouse) reads.push_back(warehouse_stocks_read(c, company, inv.stock.trimmed(), moved));
    if (ctx.new_invoice) reads.push_back(points_read(c, company, out.points));
    // Each a look-up of the items through their index, whatever the items: planned once.
    for_item_codes_together(c, reads, parts, {}, true);
    // Has to wait for the combined read, since only then is it known which items are products.
    // Products are left out because check_item_stock judges them by what can be produced.
    for (auto& [part, m] : moved)
        if (!out.products.contains(part)) out.stock.emplace(part, m);
    return out;
}

// The stock an item would go below: through its bill of materials, in the whole company or in
// the invoice's warehouse, by the settings.
void check_item_stock(db::connection& c, int company, const sale_invoice& inv, const sale_invoice_line& line, int index,
                      const QString& n, const sale_setup& s, const check_context& ctx, const invoice_items& known) {
    // With 1 the stock is the f_ quantities alone; with 2 the other quantities are added to them.
    // Any other value turns the check off.
    const qint64 ci = s.control_inventory;
    if (ci != 1 && ci != 2) return;
    const QString part = line.part.trimmed();
    // The key must be built exactly as add_taken_stock builds it, with the warehouse left empty
    // when stock is company-wide; otherwise the quantities already taken are silently missed.
    const auto earlier = ctx.taken.find({part, s.control_no_inventory == 2 ? QString() : inv.stock.trimmed()});
    const quantity taken = earlier == ctx.taken.end() ? quantity() : earlier->second;
    const quantity q = line.quantity + taken;
    // What this save adds to what is already taken.
    const quantity q_new = (ctx.new_invoice ? line.quantity : line.quantity - line.quantity_first) + taken;
    // A product is compared by its whole quantity q with what its materials allow, and that figure
    // is queried anew for each line. It returns here in every case, so the item stock below is
    // never applied to a product.
    if (known.products.contains(part)) {
        if (s.control_no_inventory == 1 || s.control_no_inventory == 2) {
            const quantity p = producible_quantity(c, company, part, ci == 1 ? 1 : 2);
            if (q > p)
                refuse_line(index, (!ctx.new_invoice && ci == 2 ? line_error_blank : line_error) + n,
                            QStringLiteral(" موجودي محصول منفي ميشود "));
        }
        return;
    }
    const QString first = (!ctx.new_invoice && ci == 2 ? line_error_blank : line_error) + n;
    if (s.control_no_inventory == 2) {
        // The item's stock as it stands now; another user may have removed the item since.
        const std::optional<item_facts> now = known.item(part);
        if (!now) refuse_line(index, line_error + n, QStringLiteral(" اين كالا موجود نميباشد "));
        const quantity available = ci == 1 ? now->f_quantity : now->f_quantity + now->quantity;
        // Taking exactly what is available is allowed: 5 out of 5 passes and leaves zero.
        if (q_new > available)
            refuse_line(index, first,
                        ctx.new_invoice && ci == 1 ? QStringLiteral(" موجودي كالا منفي ميشود  . ")
                                                   : QStringLiteral(" موجودي كالا منفي ميشود "));
        return;
    }
    // An item with no movement in this warehouse counts as having none in stock, so any positive
    // q_new is refused.
    const auto moved = known.stock.find(part);
    const warehouse_movement m = moved == known.stock.end() ? warehouse_movement{} : moved->second;
    quantity available = m.f_i_quantity - m.f_o_quantity;
    // Example: 20 in and 15 out among the f_ quantities give 5; with setting 2, a further 2 in and
    // 4 out bring it to 3. Selling 4 then passes under 1 and is refused under 2.
    if (ci == 2) available += m.i_quantity - m.o_quantity;
    if (q_new > available || (!ctx.new_invoice && ci == 2 && m.none()))
        refuse_line(index, first,
                    ctx.new_invoice && ci == 1 ? QStringLiteral(" موجودي كالا در اين انبار منفي ميشود  ")
                                               : QStringLiteral(" موجودي كالا در اين انبار منفي ميشود "));
}

void check_line(db::connection& c, int company, sale_invoice& inv, int index, const QSet<QString>& repeated,
                const sale_settings& settings, const check_context& ctx, const invoice_items& known,
                check_outcome& out) {
    const sale_setup& s = settings.sale;
    sale_invoice_line& line = inv.lines[std::size_t(index)];
    const QString part = line.part.trimmed();
    const QString n = QString::number(line.radif > 0 ? line.radif : index + 1);

    if (s.control_repeat_part == 1 && repeated.contains(part))
        refuse_line(index, line_error + n, QStringLiteral(" كالا تكراري وارد شده است . "));
    if (line.quantity.is_zero()) refuse_line(index, line_error + n, QStringLiteral(" تعداد فروش وارد نشده است . "));
    if (s.alzam_projeh != 0 && leading_number_is_zero(line.projeh))
        refuse_line(index, QStringLiteral(" الزام ثبت پروژه فعال شده ولي پروژه وارد نشده است "), ending2);
    if (s.alzam_center != 0 && leading_number_is_zero(line.center))
        refuse_line(index, QStringLiteral(" الزام ثبت مرکز فعال شده ولي مرکز هزينه وارد نشده است "), ending2);
    // Only a blank contract counts as missing here, while project and center above also count as
    // missing when they read as zero.
    if (s.alzam_gharar != 0 && blank(line.gharar))
        refuse_line(index, QStringLiteral(" الزام ثبت قرارداد فعال شده ولي قرارداد وارد نشده است "), ending2);
    if (s.alzam_factor_sale != 0 && blank(line.dish) && blank(line.dish_serial))
        refuse_line(index, line_error + n, QStringLiteral(" مشخصه وارد نشده است اجبار در ورود مشخصه وجود دارد "));
    // The limit itself passes. The dereference relies on the literal being a valid number, so keep
    // it parseable when changing it.
    if (line.carton > *quantity::parse(u"999999999999.999"))
        refuse_line(index, line_error + n,
                    QStringLiteral(" کارتن / وزن نميتواند بيشتر از 999.999.999.999 باشد لطفا تصحيح نماييد "));
    if (!line.dollar.is_zero() && blank(line.no_dollar))
        refuse_line(index, line_error + n, QStringLiteral(" مقادير ارزي وارد شده است  ولي نوع ارز مشخص نشده است "));
    if (!line.dollar.is_zero() && line.dollar_convert == 0)
        refuse_line(index, line_error + n, QStringLiteral(" مقادير ارزي وارد شده است  ولي نرخ تبديل مشخص نشده است "));

    const std::optional<item_facts> item = known.item(part);
    // An item code that the combined read did not find is refused before item is dereferenced
    // below.
    if (!item) refuse_line(index, line_error + n, QStringLiteral(" كالا بطور صحيح وارد نشده است "));
    // One entry per line with an item, in line order. Lines without an item add none, so positions
    // differ from inv.lines: for A, blank, B the entry of B is at 1, not 2.
    out.khadamat.push_back(QString::number(item->khadamat));

    if (settings.stock.lot_number == 1 && !blank(line.lot_number) && !lot_on_receipt(c, company, line.lot_number))
        refuse_line(index, line_error + n, QStringLiteral(" شماره سريال ساخت اعتبار ندارد وارده آن ثبت نشده است "));

    if (s.dish_serial_inv == 1 && (!blank(line.dish) || !blank(line.dish_serial))) {
        const std::optional<QString> warehouse =
            s.control_no_inventory == 2 ? std::nullopt : std::optional<QString>(inv.stock.trimmed());
        const quantity available = stock_by_characteristics(c, company, part, line.dish, line.dish_serial, warehouse);
        const bool same_line =
            line.part_first.trimmed() == part && line.dish_serial_first.trimmed() == line.dish_serial.trimmed();
        // An unchanged item and serial already hold the stored quantity, so going from 10 to 12
        // needs only 2 more. If either was changed, the full 12 must be available under the new
        // one.
        const quantity compared = !ctx.new_invoice && same_line ? line.quantity - line.quantity_first : line.quantity;
        if (compared > available)
            refuse_line(index, line_error_blank + n,
                        QStringLiteral("موجودي كالا بر روي اين مشخصه ها") +
                            (ctx.new_invoice ? QStringLiteral(" در انبار مورد نظر منفي ميشود . ")
                                             : QStringLiteral(" در انبار مورد نظر منفي ميشود  . ")));
    }

    // The company is asked first whether it has contracts at all, so one that keeps none can still
    // write a contract number on a line.
    if (!blank(line.gharar) && company_has_contracts(c, company) && !contract_exists(c, company, line.gharar))
        refuse_line(index, line_error + n, QStringLiteral(" شماره قرارداد ثبت نشده ميباشد "));

    check_item_stock(c, company, inv, line, index, n, s, ctx, known);

    // Points are written into the invoice only when it is new; an existing line keeps the points
    // it has. This is why inv is not const here.
    if (ctx.new_invoice) {
        const auto points = known.points.find(part);
        line.amtiyaz = points == known.points.end() ? 0 : points->second;
    }
}

}  // namespace

void check_invoice_stock(db::connection& c, int company, const sale_invoice& inv, const sale_setup& s,
                         const check_context& ctx) {
    if (s.control_inventory != 1 && s.control_inventory != 2) return;
    // Affects only what read_invoice_items fetches. The stock checks below still get the caller's
    // ctx, which holds the true new_invoice and the quantities taken.
    check_context no_points;  // the items' points are not needed here
    no_points.new_invoice = false;
    const invoice_items known = read_invoice_items(c, company, inv, s, no_points);
    for (int i = 0; i < int(inv.lines.size()); ++i) {
        const sale_invoice_line& line = inv.lines[std::size_t(i)];
        // Lines without a known item are passed over, not refused as in check_line; the next line
        // depends on this when it dereferences the item.
        if (blank(line.part) || !known.item(line.part.trimmed())) continue;
        if (known.item(line.part.trimmed())->khadamat == 1) continue;  // a service holds no stock
        const QString n = QString::number(line.radif > 0 ? line.radif : i + 1);
        check_item_stock(c, company, inv, line, i, n, s, ctx, known);
    }
}

// Call it after an invoice has been checked and before the next one; called earlier, it would
// count the invoice's own lines twice. Lines of 3 and 4 of one item leave 7 taken, so a new line
// of 5 is then checked as 12.
void add_taken_stock(const sale_invoice& inv, const sale_setup& s, check_context& ctx) {
    for (const sale_invoice_line& line : inv.lines) {
        if (blank(line.part)) continue;
        quantity& t = ctx.taken[{line.part.trimmed(), s.control_no_inventory == 2 ? QString() : inv.stock.trimmed()}];
        t = t + line.quantity;
    }
}

// A refusal on a later line leaves the points already written to the earlier lines of a new
// invoice in inv.
check_outcome chk_sanad(db::connection& c, int company, sale_invoice& inv, const sale_settings& settings,
                        const check_context& ctx) {
    check_outcome out;
    check_header(c, company, inv, settings.sale, ctx, out);

    // Items standing on more than one line.
    QSet<QString> seen, repeated;
    // For A, B, A the set repeated holds A, and with the setting on it is the first A that is
    // refused, since lines are checked in order.
    for (const sale_invoice_line& line : inv.lines) {
        const QString part = line.part.trimmed();
        if (part.isEmpty()) continue;
        if (seen.contains(part)) repeated.insert(part);
        seen.insert(part);
    }

    const invoice_items known = read_invoice_items(c, company, inv, settings.sale, ctx);
    int with_item = 0;
    for (int i = 0; i < int(inv.lines.size()); ++i) {
        if (blank(inv.lines[std::size_t(i)].part)) continue;
        ++with_item;
        check_line(c, company, inv, i, repeated, settings, ctx, known, out);
    }
    // Counted during the loop because an invoice may have lines that are all blank, which is
    // refused just like one with no lines.
    if (with_item == 0) refuse(QStringLiteral(" كالايي مشخص نشده است "), ending2);
    return out;
}

}  // namespace sales
