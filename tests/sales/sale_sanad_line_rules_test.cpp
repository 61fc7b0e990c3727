/*
 * Runs after_line_change on tables of line cells, before and after one column changes, and
 * compares the cells that depend on it; cell_micros and cell_rials, which read a cell's text as a
 * number, are checked on their own. context() supplies prices and carton factors from lambdas, so
 * neither a database nor a screen is needed. The same function is tried under three settings: the
 * default, plain, and plain together with proforma. They differ in rounding and in which typed
 * values are kept, so an expected row holds only for its own setting.
 */
#include <gtest/gtest.h>
#include <utility>

#include "sales/sale_sanad_line_rules.h"

using namespace sales;

namespace {

// Prices: every item costs 500, item "F" 1234.5; item "C12" holds 12 in a carton, "C0" has no carton factor and
// "none" is not in the item master.
line_context context(bool fee_locked = false) {
    line_context c;
    c.fee_locked = fee_locked;
    // Prices are in millionths: 1234500000 is 1234.5 and 500000000 is 500. Only the part decides
    // the price; the quantity is ignored.
    c.sale_price = [](const line_cells& l) { return l.part == u"F" ? qint64(1234500000) : qint64(500000000); };
    // An unknown item gives nullopt while a known one without a factor gives 0, so both cases can
    // be tried. Item "P" also falls under nullopt.
    c.zarib1 = [](const QString& part) -> std::optional<double> {
        if (part == u"C12") return 12.0;
        if (part == u"C0") return 0.0;
        return std::nullopt;
    };
    return c;
}

}  // namespace

// Covers the default setting, where a typed fee gives a rounded amount and is then worked out
// again from it. A typed amount stands: 100 on quantity 3 gives a fee of 33.33 and remains 100,
// not 99.99. Two cartons of twelve give a quantity of 24, and at a fee of 10 an amount of 240.
// With the fee locked, the typed 700 gives way to the price of 500, so quantity 4 comes to 2000.
TEST(sale_sanad_line_rules, a_changed_cell_sets_off_its_dependants) {
    struct row {
        const char* what;
        // Cells are listed as part, quantity, carton, fee, amount, takhfif, takhfif_s; a new row
        // has to keep this order.
        line_cells before;
        // Names the cell just changed, which selects the rules that run; the same cells can give
        // another result under another column.
        const char* column;
        bool fee_locked;
        line_cells after;
    } const rows[] = {
        {"10% of the amount", {"P", "1", "", "1000000", "1000000", "10%", ""}, "takhfif", false,
         {"P", "1", "", "1000000", "1000000", "100000", ""}},
        {"%10 of the amount", {"P", "1", "", "1000000", "1000000", "", "%10"}, "takhfif_s", false,
         {"P", "1", "", "1000000", "1000000", "", "100000"}},
        {"a plain number is rials", {"P", "1", "", "1000000", "1000000", "10", ""}, "takhfif", false,
         {"P", "1", "", "1000000", "1000000", "10", ""}},
        {"a discount of 0 shows empty", {"P", "1", "", "0", "0", "10%", ""}, "takhfif", false,
         {"P", "1", "", "0", "0", "", ""}},
        {"%10% is converted once", {"P", "1", "", "1000000", "1000000", "%10%", ""}, "takhfif", false,
         {"P", "1", "", "1000000", "1000000", "100000", ""}},
        {"grouped rials", {"P", "1", "", "1000000", "1000000", "1,500", ""}, "takhfif", false,
         {"P", "1", "", "1000000", "1000000", "1500", ""}},
        // The fee then follows the rounded amount: 8 / 2.5 and 4 / 1.5.
        {"7.5 rounds to the even 8", {"P", "2.5", "", "3", "", "", ""}, "fee", false, {"P", "2.5", "", "3.2", "8", "", ""}},
        {"4.5 rounds to the even 4", {"P", "1.5", "", "3", "", "", ""}, "fee", false, {"P", "1.5", "", "2.67", "4", "", ""}},
        {"fee 3 on quantity 7", {"P", "7", "", "3", "", "", ""}, "fee", false, {"P", "7", "", "3", "21", "", ""}},
        {"a fee on quantity 0 empties the fee", {"P", "0", "", "3", "", "", ""}, "fee", false,
         {"P", "0", "", "", "0", "", ""}},
        {"amount 100 on quantity 3", {"P", "3", "", "", "100", "", ""}, "amount", false,
         {"P", "3", "", "33.33", "100", "", ""}},
        {"an amount on quantity 0 keeps the fee", {"P", "", "", "8", "100", "", ""}, "amount", false,
         {"P", "", "", "8", "100", "", ""}},
        {"a quantity without a fee looks the price up", {"P", "4", "", "", "", "", ""}, "quantity", false,
         {"P", "4", "", "500", "2000", "", ""}},
        {"a looked-up price keeps its decimals", {"F", "2", "", "", "", "", ""}, "quantity", false,
         {"F", "2", "", "1234.5", "2469", "", ""}},
        {"a locked fee is looked up again", {"P", "4", "", "700", "2800", "", ""}, "quantity", true,
         {"P", "4", "", "500", "2000", "", ""}},
        {"a quantity with three decimals keeps two", {"P", "1.125", "", "100", "", "", ""}, "quantity", false,
         {"P", "1.12", "", "100", "112", "", ""}},
        {"two cartons of twelve", {"C12", "", "2", "10", "", "", ""}, "carton", false,
         {"C12", "24", "2", "10", "240", "", ""}},
        {"no carton factor changes nothing", {"C0", "5", "2", "10", "50", "", ""}, "carton", false,
         {"C0", "5", "2", "10", "50", "", ""}},
        {"an unknown item changes nothing", {"none", "5", "2", "10", "50", "", ""}, "carton", false,
         {"none", "5", "2", "10", "50", "", ""}},
        {"an amount beyond the limit is emptied", {"P", "10000000", "", "999999999", "5", "", ""}, "fee", false,
         {"P", "10000000", "", "999999999", "", "", ""}},
    };
    for (const row& r : rows) {
        // after_line_change edits the line in place, so each row works on a copy.
        line_cells l = r.before;
        after_line_change(l, QString::fromLatin1(r.column), context(r.fee_locked));
        // Cells are compared as text, so "3" and "3.0" would differ. The part and carton of the
        // expected line are not compared.
        EXPECT_EQ(l.quantity, r.after.quantity) << r.what;
        EXPECT_EQ(l.fee, r.after.fee) << r.what;
        EXPECT_EQ(l.amount, r.after.amount) << r.what;
        EXPECT_EQ(l.takhfif, r.after.takhfif) << r.what;
        EXPECT_EQ(l.takhfif_s, r.after.takhfif_s) << r.what;
    }
}

// The invoice's review: a typed fee gives only the amount, and amounts above 999,999,999,999 rials
// leave the cell empty.
TEST(sale_sanad_line_rules, the_review_works_a_line_out_more_plainly) {
    // With plain set, 2.5 times 3 is 7.5 and gives the amount 8, but the fee remains 3 and doesn't
    // become 3.2. The limit itself is allowed: 1 times 999,999,999,999 is shown, while 1000 times
    // 1,000,000,000 is one rial more and empties the amount, even where it held 5 before.
    struct row {
        const char* what;
        line_cells before;
        const char* column;
        line_cells after;
    } const rows[] = {
        {"the fee stays as typed", {"P", "2.5", "", "3", "", "", ""}, "fee", {"P", "2.5", "", "3", "8", "", ""}},
        {"a fee on quantity 0 stays", {"P", "0", "", "3", "", "", ""}, "fee", {"P", "0", "", "3", "0", "", ""}},
        {"a fee beyond the limit empties the amount", {"P", "1000", "", "1000000000", "5", "", ""}, "fee",
         {"P", "1000", "", "1000000000", "", "", ""}},
        {"a quantity beyond the limit empties the amount", {"P", "2000000000", "", "500", "", "", ""}, "quantity",
         {"P", "2000000000", "", "500", "", "", ""}},
        {"just at the limit", {"P", "1", "", "999999999999", "", "", ""}, "fee",
         {"P", "1", "", "999999999999", "999999999999", "", ""}},
    };
    for (const row& r : rows) {
        line_cells l = r.before;
        line_context c = context();
        // context() takes only the fee lock, so the other settings are switched on afterwards.
        c.plain = true;
        after_line_change(l, QString::fromLatin1(r.column), c);
        EXPECT_EQ(l.quantity, r.after.quantity) << r.what;
        EXPECT_EQ(l.fee, r.after.fee) << r.what;
        EXPECT_EQ(l.amount, r.after.amount) << r.what;
    }
}

// The result is in millionths, so "12.5 kg" gives 12,500,000. Grouping commas are passed over and
// Persian digits count as digits. Text without a number reads as 0, just as an empty cell does, so
// a caller can't tell these from a typed 0.
TEST(sale_sanad_line_rules, a_cell_is_read_as_the_number_at_its_start) {
    EXPECT_EQ(cell_micros(QStringLiteral("12.5 kg")), 12500000);
    EXPECT_EQ(cell_micros(QStringLiteral("1,250")), 1250000000);
    EXPECT_EQ(cell_micros(QStringLiteral("۱۲")), 12000000);
    EXPECT_EQ(cell_micros(QStringLiteral("abc")), 0);
    EXPECT_EQ(cell_micros(QString()), 0);
    // In whole rials, as a line's amount or discount is stored: halves away from zero.
    const std::pair<const char*, qint64> rials[] = {{"499.5", 500}, {"2.5", 3}, {"2.49", 2}, {"-0.5", -1},
                                                    {"1,250.4", 1250}, {"", 0}};
    for (const auto& [text, whole] : rials) EXPECT_EQ(cell_rials(QString::fromUtf8(text)), whole) << text;
}

// The pro-forma's grid: the quantity rounds its halves away from zero, a looked-up price of 0
// after the quantity is written as 0, and a discount typed as a number stays as typed.
TEST(sale_sanad_line_rules, the_proforma_keeps_its_own_cell_rules) {
    // The quantity is rounded before the amount is worked out: 2.345 becomes 2.35, and at a fee of
    // 100 the amount is 235. The second row shows that a changed fee rounds the quantity too,
    // 1.125 to 1.13, where the default setting gives 1.12. Among the discounts, only a percentage
    // or a 0 is rewritten: 10% of 1,000,000 becomes 100000, while "12.6" and "1,500" stay as they
    // are.
    struct row {
        const char* what;
        line_cells before;
        const char* column;
        line_cells after;
    } const rows[] = {
        {"2.345 rounds up to 2.35",
         {"P", "2.345", "", "100", "", "", ""},
         "quantity",
         {"P", "2.35", "", "100", "235", "", ""}},
        {"1.125 rounds up to 1.13",
         {"P", "1.125", "", "100", "", "", ""},
         "fee",
         {"P", "1.13", "", "100", "113", "", ""}},
        {"a price of 0 is written as 0", {"Z", "4", "", "", "", "", ""}, "quantity", {"Z", "4", "", "0", "0", "", ""}},
        {"a plain discount stays as typed",
         {"P", "1", "", "1000000", "1000000", "12.6", ""},
         "takhfif",
         {"P", "1", "", "1000000", "1000000", "12.6", ""}},
        {"grouped rials stay as typed",
         {"P", "1", "", "1000000", "1000000", "", "1,500"},
         "takhfif_s",
         {"P", "1", "", "1000000", "1000000", "", "1,500"}},
        {"a discount of 0 is emptied",
         {"P", "1", "", "1000000", "1000000", "0", ""},
         "takhfif",
         {"P", "1", "", "1000000", "1000000", "", ""}},
        {"a percentage is worked out",
         {"P", "1", "", "1000000", "1000000", "10%", ""},
         "takhfif",
         {"P", "1", "", "1000000", "1000000", "100000", ""}},
    };
    for (const row& r : rows) {
        line_cells l = r.before;
        line_context c = context();
        // Replaces the price lookup from context() so that item "Z" costs 0; here "F" costs 500
        // like the rest.
        c.sale_price = [](const line_cells& x) { return x.part == u"Z" ? qint64(0) : qint64(500000000); };
        c.plain = true;
        // Set on top of plain, not in its place; these rows are expected with both on.
        c.proforma = true;
        after_line_change(l, QString::fromLatin1(r.column), c);
        EXPECT_EQ(l.quantity, r.after.quantity) << r.what;
        EXPECT_EQ(l.fee, r.after.fee) << r.what;
        EXPECT_EQ(l.amount, r.after.amount) << r.what;
        EXPECT_EQ(l.takhfif, r.after.takhfif) << r.what;
        EXPECT_EQ(l.takhfif_s, r.after.takhfif_s) << r.what;
    }
}
