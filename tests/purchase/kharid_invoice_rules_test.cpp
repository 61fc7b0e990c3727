// The purchase invoice's arithmetic without a database: the cell rule, the totals, the spreading
// of open additions and what the save writes, each against hand-computed figures.

#include "purchase/kharid_invoice_rules.h"

#include <gtest/gtest.h>

namespace {

using core::money;
using core::quantity;
using core::rate;

// Amounts here are whole rials; a fraction of a rial has to travel as a quantity instead, which is
// why the exact shares further down are compared through q().
money rials(qint64 n) {
    return money::from_rials(n);
}
// The text must be a well-formed number, because the parse result is dereferenced without a check.
// The same holds for percent().
quantity q(const char* text) {
    return *quantity::parse(QString::fromLatin1(text));
}
rate percent(const char* text) {
    return *rate::parse(QString::fromLatin1(text));
}

// The fee is a placeholder of 1, not amount over quantity: line("T", "3", 3000) gets a fee of 1,
// not 1,000. A test whose result depends on the fee has to set it itself, as the spreading tests
// do.
purchase::kharid_line line(const char* part, const char* qty, qint64 amount) {
    purchase::kharid_line l;
    l.part = QString::fromLatin1(part);
    l.quantity = q(qty);
    l.amount = rials(amount);
    // A line without an amount or without a quantity has no meaningful fee, so it gets the empty
    // quantity.
    l.fee = amount == 0 || l.quantity.is_zero() ? quantity() : q("1");
    return l;
}

// Builds an addition row as typed. A no_add of 1 adds and 2 deducts, so a deduction is passed in
// positive and the code under test turns it negative. The arzesh, takhfif and tik marks are not
// set here; a test that needs them sets them on the result. A tax row built this way is known as
// tax through its serial, looked up in facts().
sales::sale_invoice_addition row(const char* serial, qint64 amount, qint64 no_add, const char* pct = "0") {
    sales::sale_invoice_addition a;
    a.serial = QString::fromLatin1(serial);
    a.name = QStringLiteral("عامل ") + a.serial;
    a.amount = rials(amount);
    a.no_add = no_add;
    a.percent_add = percent(pct);
    return a;
}

// Items: T taxed at the invoice rate, O with its own rate of 9, X exempt. Kinds: 1 the tax,
// 2 a discount, 3 a plain addition, 4 a deduction.
purchase::kharid_facts facts() {
    // In item_facts the second value marks an exempt item and the third is the item's own rate,
    // where an empty rate means the invoice's rate applies. Item Z, used by several tests, is left
    // out on purpose: it plays the unknown item.
    purchase::kharid_facts f;
    f.items[QStringLiteral("T")] = sales::item_facts{0, 0, rate(), {}, {}};
    f.items[QStringLiteral("O")] = sales::item_facts{0, 0, percent("9"), {}, {}};
    f.items[QStringLiteral("X")] = sales::item_facts{0, 1, rate(), {}, {}};
    // The tax kind alone carries rates, 9 and 3 percent; the others get empty ones. Kinds 3 and 4
    // end up with the same flags, so whether a row adds or deducts comes from its no_add and not
    // from its kind.
    auto kind = [&](const char* serial, qint64 arzesh, qint64 takhfif) {
        salesmgmt::add_menu_kind k;
        k.serial = QString::fromLatin1(serial);
        k.arzesh = arzesh;
        k.takhfif = takhfif;
        k.zarib24 = arzesh == 1 ? percent("9") : rate();
        k.zarib36 = arzesh == 1 ? percent("3") : rate();
        f.kinds[k.serial] = k;
    };
    kind("1", 1, 0);
    kind("2", 0, 1);
    kind("3", 0, 0);
    kind("4", 0, 0);
    return f;
}

// In each case the final sum is items + other additions + tax. For the discount case the base is
// 100,000 - 20,000 = 80,000, 9 percent of it is 7,200, and 100,000 - 20,000 + 7,200 = 87,200. For
// the own-rate case the tax is 9 percent of 100,000, and the tax row's 12 percent is not applied
// to that line.
TEST(kharid_totals, a_table_of_invoices) {
    struct totals_case {
        const char* what;
        std::vector<purchase::kharid_line> lines;
        std::vector<sales::sale_invoice_addition> additions;
        qint64 sum_amount, sum_sayer, sum_arzesh, sum_amount_f;
        const char* sum_quantity;
    };
    // Typed as a positive 20,000; the no_add of 2 makes it count as -20,000 in sum_sayer.
    sales::sale_invoice_addition discount = row("2", 20000, 2);
    discount.takhfif = 1;
    sales::sale_invoice_addition spread = row("3", 5000, 1);
    // A tik of -1 marks a row whose amount has already been put into the lines. Counting its 5,000
    // again would charge it twice.
    spread.tik = -1;
    const totals_case cases[] = {
        {"lines only", {line("T", "3", 3000), line("X", "2.5", 2500)}, {}, 5500, 0, 0, 5500, "5.5"},
        {"tax on the taxed lines",
         {line("T", "1", 100000), line("X", "1", 50000)},
         {row("1", 0, 1, "12")},
         150000,
         0,
         12000,
         162000,
         "2"},
        {"a discount lowers the tax base",
         {line("T", "1", 100000)},
         {discount, row("1", 0, 1, "9")},
         100000,
         -20000,
         7200,
         87200,
         "1"},
        {"an own rate adds its tax to the tax row",
         {line("O", "1", 100000)},
         {row("1", 0, 1, "12")},
         100000,
         0,
         9000,
         109000,
         "1"},
        {"a typed deduction turns negative", {line("T", "1", 10000)}, {row("4", 5000, 2)}, 10000, -5000, 0, 5000, "1"},
        {"a typed addition keeps its sign", {line("T", "1", 10000)}, {row("3", -5000, 1)}, 10000, -5000, 0, 5000, "1"},
        {"a percent deduction of the items total",
         {line("T", "1", 10000)},
         {row("4", 0, 2, "10")},
         10000,
         -1000,
         0,
         9000,
         "1"},
        {"a spread row counts nowhere", {line("T", "1", 10000)}, {spread}, 10000, 0, 0, 10000, "1"},
        {"an unknown item adds nothing to the base",
         {line("Z", "1", 10000)},
         {row("1", 0, 1, "12")},
         10000,
         0,
         0,
         10000,
         "1"},
    };
    const purchase::kharid_facts f = facts();
    for (const totals_case& c : cases) {
        // A fresh invoice for each case, because computing the totals also writes into the invoice
        // it is given.
        purchase::kharid_invoice inv;
        inv.lines = c.lines;
        inv.header.additions = c.additions;
        const purchase::kharid_totals t = purchase::compute_kharid_totals(inv, f);
        EXPECT_EQ(t.sum_amount.rials(), c.sum_amount) << c.what;
        EXPECT_EQ(t.sum_sayer.rials(), c.sum_sayer) << c.what;
        EXPECT_EQ(t.sum_arzesh.rials(), c.sum_arzesh) << c.what;
        EXPECT_EQ(t.sum_amount_f.rials(), c.sum_amount_f) << c.what;
        EXPECT_EQ(t.sum_quantity, q(c.sum_quantity)) << c.what;
        // The final sum has to reach the header as well as the returned totals, or the two would
        // disagree.
        EXPECT_EQ(inv.header.sum_amount_f, t.sum_amount_f) << c.what;
    }
}

// The same document by each screen's rules: the invoice taxes an item with its own rate at that
// rate and lowers the base by an open discount; the return taxes it at the invoice's row (class 1)
// and lowers the base; the review of either does neither. Lines O (own rate 9) and T of 100,000
// each, an open discount of 20,000 and a tax row of 10 percent.
TEST(kharid_totals, each_screen_follows_its_own_rules) {
    // The same discount row goes through all three rule sets, so a difference in tax comes from
    // the screen's rules and not from the input.
    sales::sale_invoice_addition discount = row("2", 20000, 2);
    discount.takhfif = 1;
    // On the invoice the whole discount comes off the part taxed at the row's rate: 100,000 -
    // 20,000 = 80,000 at 10 percent is 8,000, plus 9 percent of the undiscounted 100,000 for O,
    // makes 17,000. own_rate_class is the class expected on line O: its own rate negated, or 1
    // when it is taxed like any other line.
    const struct {
        purchase::kharid_totals_for of;
        const char* what;
        qint64 sum_arzesh;
        rate own_rate_class;
    } cases[] = {
        {purchase::kharid_totals_for::entry, "invoice: 10% of 80,000 + 9,000", 17000, percent("-9")},
        {purchase::kharid_totals_for::returns, "return: 10% of 180,000", 18000, percent("1")},
        {purchase::kharid_totals_for::review, "review: 10% of 200,000", 20000, percent("1")},
    };
    for (const auto& c : cases) {
        purchase::kharid_invoice inv;
        inv.lines = {line("O", "1", 100000), line("T", "1", 100000)};
        inv.header.additions = {discount, row("1", 0, 1, "10")};
        const purchase::kharid_totals t = purchase::compute_kharid_totals(inv, facts(), c.of);
        EXPECT_EQ(t.sum_arzesh.rials(), c.sum_arzesh) << c.what;
        // The discount counts in full among the other additions under all three rules, even in the
        // review, where it leaves the tax base alone.
        EXPECT_EQ(t.sum_sayer.rials(), -20000) << c.what;
        EXPECT_EQ(t.sum_amount_f.rials(), 200000 - 20000 + c.sum_arzesh) << c.what;
        EXPECT_EQ(inv.lines[0].sample2, c.own_rate_class) << c.what;
    }
}

// The received pro-forma keeps each percentage share unrounded and rounds the totals once, a half
// away from zero as they are shown: two shares of half a rial make one rial, not two zeros.
TEST(kharid_pish_totals, shares_are_kept_unrounded_and_the_totals_rounded_once) {
    // A row with a percentage and a non-zero amount has that amount replaced by its share, so the
    // typed 1, 9 and 7 vanish. A zero amount stays 0 despite its 10 percent, unlike in
    // compute_kharid_totals, where such a row is worked out. The two totals are rounded separately
    // from exact values: three shares of 0.5 give 1.5, shown as 2, while 1 + 1.5 = 2.5 is shown as
    // 3.
    const struct {
        const char* what;
        qint64 items;
        std::vector<sales::sale_invoice_addition> rows;
        std::vector<const char*> exact;  // each row's amount afterwards
        std::vector<qint64> stored;      // each row's whole amount
        qint64 sum_sayer, sum_amount_f;
    } cases[] = {
        {"two 10% deductions of 5", 5, {row("4", 1, 2, "10"), row("4", 1, 2, "10")}, {"-0.5", "-0.5"}, {0, 0}, -1, 4},
        {"three 50% additions of 1", 1, {row("3", 9, 1, "50"), row("3", 9, 1, "50"), row("3", 9, 1, "50")},
         {"0.5", "0.5", "0.5"}, {0, 0, 0}, 2, 3},
        {"5% off 10: the final 9.5 shows 10", 10, {row("4", 7, 2, "5")}, {"-0.5"}, {0}, -1, 10},
        {"2.5% of 1,234", 1234, {row("3", 1, 1, "2.5")}, {"30.85"}, {31}, 31, 1265},
        {"a zero row stays 0, a typed deduction turns negative", 100, {row("4", 0, 2, "10"), row("4", 40, 2)},
         {"0", "-40"}, {0, -40}, -40, 60},
    };
    for (const auto& c : cases) {
        purchase::kharid_invoice inv;
        inv.lines = {line("T", "1", c.items)};
        inv.header.additions = c.rows;
        const purchase::kharid_totals t = purchase::compute_pish_totals(inv);
        // This must stop the test on a mismatch, since the loop below indexes the additions by the
        // number of expected amounts.
        ASSERT_EQ(inv.header.additions.size(), c.exact.size()) << c.what;
        for (size_t k = 0; k < c.exact.size(); ++k) {
            EXPECT_EQ(purchase::exact_amount(inv.header.additions[k]), q(c.exact[k])) << c.what << " row " << k;
            // The whole amount stored beside the exact one is rounded row by row: 0.5 is stored as
            // 0 and 30.85 as 31. Adding up these stored amounts would lose the halves, so the
            // totals must come from the exact ones.
            EXPECT_EQ(inv.header.additions[k].amount.rials(), c.stored[k]) << c.what << " row " << k;
        }
        EXPECT_EQ(t.sum_sayer.rials(), c.sum_sayer) << c.what;
        EXPECT_EQ(t.sum_amount_f.rials(), c.sum_amount_f) << c.what;
        EXPECT_EQ(inv.header.sum_amount_f.rials(), c.sum_amount_f) << c.what;
    }
}

// A kind picked on the pro-forma proposes its share unrounded; a fixed amount wins over it; a kind
// with neither leaves the typed amount.
TEST(kharid_pish_totals, a_picked_kind_proposes_its_unrounded_share) {
    // Shares are taken of an items total of 5, so 12.5 percent gives 0.625. Both a share and a
    // fixed amount take their sign from no_add, but a typed amount that stays is left as it is:
    // 7.25 remains positive on a deduction.
    const struct {
        const char* what;
        qint64 no_add;
        const char* pct;
        qint64 num_add;
        const char* typed;
        const char* exact;
    } cases[] = {
        {"10% deduction of 5", 2, "10", 0, "0", "-0.5"},
        {"12.5% addition of 5", 1, "12.5", 0, "0", "0.625"},
        {"a fixed deduction wins", 2, "10", 300, "0", "-300"},
        {"a fixed addition wins", 1, "10", 300, "0", "300"},
        {"neither: the typed amount stays", 2, "0", 0, "7.25", "7.25"},
    };
    for (const auto& c : cases) {
        sales::sale_invoice_addition a = row("4", 0, c.no_add, c.pct);
        a.num_add = rials(c.num_add);
        // The typed amount has to be in place before the proposal runs, otherwise the last case
        // could not show that it survives.
        purchase::set_exact_amount(a, q(c.typed));
        purchase::propose_pish_addition_amount(a, rials(5));
        EXPECT_EQ(purchase::exact_amount(a), q(c.exact)) << c.what;
    }
}

// The class left in sample2 tells later steps how to tax the line: 1 for the invoice's rate, the
// negated own rate for an item that has one, 0 for an exempt item.
TEST(kharid_totals, tax_class_of_each_line) {
    purchase::kharid_invoice inv;
    inv.lines = {line("T", "1", 1), line("O", "1", 1), line("X", "1", 1), line("Z", "1", 1)};
    inv.lines[3].sample2 = percent("7");  // an unknown item keeps its class
    // Called for its effect on the lines; the returned totals do not matter here.
    purchase::compute_kharid_totals(inv, facts());
    EXPECT_EQ(inv.lines[0].sample2, percent("1"));
    EXPECT_EQ(inv.lines[1].sample2, percent("-9"));
    EXPECT_EQ(inv.lines[2].sample2, percent("0"));
    EXPECT_EQ(inv.lines[3].sample2, percent("7"));
}

// An open addition raises the lines in proportion to their amounts. Here 1,000 over 4,000 raises
// everything by a quarter: the fee goes from 1,000 to 1,250, and the amounts to 3 × 1,250 = 3,750
// and 1,250.
TEST(kharid_spread, open_additions_go_into_the_lines) {
    purchase::kharid_invoice inv;
    purchase::kharid_line a = line("T", "3", 3000);
    a.fee = q("1000");
    purchase::kharid_line b = line("T", "1", 1000);
    b.fee = q("1000");
    inv.lines = {a, b};
    inv.header.additions = {row("3", 1000, 1), row("1", 0, 1, "12")};
    const purchase::kharid_facts f = facts();
    purchase::compute_kharid_totals(inv, f);
    // The last argument is the items total before spreading, the base of the shares, so it has to
    // match the lines: 3,000 + 1,000.
    ASSERT_EQ(purchase::spread_open_additions(inv, f, rials(4000)), purchase::spread_result::spread);
    EXPECT_EQ(inv.lines[0].amount.rials(), 3750);
    EXPECT_EQ(inv.lines[0].fee, q("1250"));
    EXPECT_EQ(inv.lines[1].amount.rials(), 1250);
    // The spread row stays in the list, marked, so that it is still on record but no longer counts
    // in the totals.
    EXPECT_EQ(inv.header.additions[0].tik, -1);
    EXPECT_EQ(inv.header.additions[1].tik, 0);  // the tax row stays open and is recomputed
    // 12 percent of the raised 5,000. The final sum is then 5,000 + 600, with the spread 1,000
    // already inside the lines.
    EXPECT_EQ(inv.header.additions[1].amount.rials(), 600);
    EXPECT_EQ(inv.header.sum_amount_f.rials(), 5600);

    // Whole parts that miss the total: the first line absorbs the difference.
    purchase::kharid_invoice odd;
    // The fee of 1 that line() sets plays no part in the result: the new fee comes from the raised
    // amount over the quantity. Each line's share is 1,000.5, or 333.5 a unit, and the whole part
    // 333 is kept.
    purchase::kharid_line c = line("T", "3", 1000);
    odd.lines = {c, line("T", "3", 1000)};
    odd.header.additions = {row("3", 1, 1)};
    ASSERT_EQ(purchase::spread_open_additions(odd, f, rials(2000)), purchase::spread_result::spread);
    // The lines must add up to 2,000 + 1 exactly. With 999 on the second line, the first one ends
    // at 1,002.
    EXPECT_EQ(odd.lines[0].amount.rials() + odd.lines[1].amount.rials(), 2001);
    EXPECT_EQ(odd.lines[1].amount.rials(), 999);  // fee 333, 3 × 333

    purchase::kharid_invoice none;
    none.lines = {line("T", "1", 1000)};
    // A tax row is never spread, so an invoice that has no other addition reports nothing_open,
    // even though the row carries an amount.
    none.header.additions = {row("1", 120, 1, "12")};
    EXPECT_EQ(purchase::spread_open_additions(none, f, rials(1000)), purchase::spread_result::nothing_open);
    none.header.additions.push_back(row("3", 10, 1));
    // With an items total of zero there is nothing to take a share of, so the call reports that
    // instead of dividing by it.
    EXPECT_EQ(purchase::spread_open_additions(none, f, rials(0)), purchase::spread_result::no_items_total);
    EXPECT_EQ(none.lines[0].amount.rials(), 1000);
}

// Returns spread their additions with the same rule: a line with an amount but no quantity is
// never divided by; it keeps its fee and takes the whole part of its raised amount.
TEST(kharid_spread, a_line_without_quantity_keeps_its_fee) {
    purchase::kharid_invoice inv;
    purchase::kharid_line a = line("T", "2", 2000);
    a.fee = q("1000");
    // Without a quantity line() leaves the fee empty, so a recognisable 500 is set below to show
    // that it is kept.
    purchase::kharid_line b = line("T", "0", 2000);
    b.fee = q("500");
    inv.lines = {a, b};
    inv.header.additions = {row("3", 400, 1)};
    const purchase::kharid_facts f = facts();
    ASSERT_EQ(purchase::spread_open_additions(inv, f, rials(4000)), purchase::spread_result::spread);
    EXPECT_EQ(inv.lines[1].fee, q("500"));
    // 400 over 4,000 is a tenth, so this line goes from 2,000 to 2,200 straight from its amount,
    // with no fee times quantity behind it.
    EXPECT_EQ(inv.lines[1].amount.rials(), 2200);
    EXPECT_EQ(inv.lines[0].amount.rials() + inv.lines[1].amount.rials(), 4400);
}

TEST(kharid_cells, a_table_of_edits) {
    // Cells hold text in the order part, quantity, cartons, fee, amount, and column is the one
    // just edited. Editing the amount recomputes the fee to two decimals but keeps the amount as
    // typed, although 3 × 3,333.33 is only 9,999.99. When a product is too large, the old amount
    // is cleared so that a stale 5 does not stay beside the new fee.
    struct cell_case {
        const char* what;
        int column;
        purchase::kharid_cells in;
        purchase::kharid_cells out;
    };
    const cell_case cases[] = {
        {"quantity × fee", purchase::cell_quantity, {"A", "3", "", "1000", ""}, {"A", "3", "", "1000", "3000"}},
        {"the fee from the amount",
         purchase::cell_amount,
         {"A", "3", "", "1000", "10000"},
         {"A", "3", "", "3333.33", "10000"}},
        {"a half goes to the even neighbour",
         purchase::cell_fee,
         {"A", "2.5", "", "1", ""},
         {"A", "2.5", "", "1", "2"}},
        {"and upward", purchase::cell_fee, {"A", "3.5", "", "1", ""}, {"A", "3.5", "", "1", "4"}},
        {"too large an amount is left empty",
         purchase::cell_fee,
         {"A", "1000000", "", "1000000000", "5"},
         {"A", "1000000", "", "1000000000", ""}},
        {"cartons × units per carton", purchase::cell_carton, {"A", "1", "4", "10", ""}, {"A", "48", "4", "10", "480"}},
        {"no units per carton: nothing changes",
         purchase::cell_carton,
         {"B", "1", "4", "10", "10"},
         {"B", "1", "4", "10", "10"}},
        {"an amount with no quantity: nothing changes",
         purchase::cell_amount,
         {"A", "", "", "7", "100"},
         {"A", "", "", "7", "100"}},
    };
    // Units per carton for a part: 12 for A, so 4 cartons make 48 units, zero for B, and no value
    // for a part that is not known. The return type is spelled out because the returns have
    // different types.
    auto zarib1 = [](const QString& part) -> std::optional<quantity> {
        if (part == QLatin1String("A")) return q("12");
        if (part == QLatin1String("B")) return quantity();
        return std::nullopt;
    };
    for (const cell_case& c : cases) {
        // The rule edits the cells in place, so it works on a copy of the constant case.
        purchase::kharid_cells cells = c.in;
        purchase::after_kharid_cell(cells, c.column, zarib1);
        EXPECT_EQ(cells.quantity, c.out.quantity) << c.what;
        EXPECT_EQ(cells.fee, c.out.fee) << c.what;
        EXPECT_EQ(cells.amount, c.out.amount) << c.what;
    }
}

// A taxable line's levy and tax are worked out from its amount as typed, before the amount is
// rounded to whole rials, each rounded half to even; a line read from no screen uses its amount.
TEST(kharid_written, a_lines_levy_and_tax_take_its_amount_as_typed) {
    // The last case mirrors the second: rounding to even treats both signs alike, so -90,001.485
    // becomes -90,001.
    struct tax_case {
        const char* typed;  // nullptr: no typed value
        qint64 amount;      // stored, rounded
        qint64 levy, tax;
    };
    const tax_case cases[] = {
        {"1000050.4", 1000050, 90005, 30002},  // 90,004.536 and 30,001.512
        {"1000016.5", 1000017, 90001, 30000},  // 90,001.485 and 30,000.495 (the rounded amount gives 90,002 and 30,001)
        {"1000050", 1000050, 90004, 30002},    // 90,004.5 to the even neighbour
        {nullptr, 1000050, 90004, 30002},
        {"-1000016.5", -1000017, -90001, -30000},
    };
    for (const tax_case& c : cases) {
        // Names the case in every failure below. The null pointer is replaced by a text because it
        // must not be printed as a string.
        SCOPED_TRACE(c.typed ? c.typed : "no typed value");
        purchase::kharid_invoice s;
        s.header.person = QStringLiteral("2001");
        purchase::kharid_line l = line("T", "1", c.amount);
        l.radif = 1;
        // Class 1 is what makes the line taxable at the rates passed in below. No totals are
        // computed in this test, so it is set by hand.
        l.sample2 = percent("1");
        if (c.typed) l.amount_typed = q(c.typed);
        s.lines = {l};
        const purchase::kharid_invoice w =
            purchase::written_kharid_invoice(s, true, QStringLiteral("کاربر"), {percent("9"), percent("3")});
        ASSERT_EQ(w.lines.size(), 1u);
        EXPECT_EQ(w.lines[0].amount.rials(), c.amount);
        EXPECT_EQ(w.lines[0].sum_arzesh1.rials(), c.levy);
        EXPECT_EQ(w.lines[0].sum_arzesh2.rials(), c.tax);
        // The line's tax is the sum of the two rounded parts, not 12 percent rounded once. For
        // 1,000,050.4 the parts give 90,005 + 30,002 = 120,007, while 12 percent in one step would
        // give 120,006.
        EXPECT_EQ(w.lines[0].sum_arzesh.rials(), c.levy + c.tax);
    }
}

TEST(kharid_written, header_sums_line_tax_and_unit_serials) {
    purchase::kharid_invoice s;
    s.header.person = QStringLiteral("2001");
    s.header.person_name = QStringLiteral("فروشنده");
    s.header.person_sale = QStringLiteral("9");  // no agent chosen: no code written
    purchase::kharid_line taxed = line("T", "1", 1000050);
    taxed.radif = 1;
    taxed.sample2 = percent("1");
    // Each field is a list split by semicolons, with one place for each unit: the third entries,
    // s3, o3 and c, belong to the same unit. An empty place is kept as in ";;", or later entries
    // would move to the wrong unit.
    taxed.serials = {QStringLiteral("s1;s2;s3"), QStringLiteral("o1;o2;o3"), QStringLiteral(";;"),
                     QStringLiteral(";;"),       QStringLiteral("a;b;c"),    {}};
    // A line without a part is dropped on saving, but it still takes up a place in the numbering.
    purchase::kharid_line blank;
    blank.radif = 2;
    purchase::kharid_line own = line("O", "2", 500);
    own.radif = 3;
    own.sample2 = percent("-9");
    own.no_dollar = QStringLiteral("دلار");  // no currency amount: no kind written
    own.dollar_convert = 42;
    own.serials.serial_in = QStringLiteral("x");
    s.lines = {taxed, blank, own};
    sales::sale_invoice_addition tax = row("1", 90000, 1);
    tax.arzesh = 1;
    sales::sale_invoice_addition discount = row("2", -100000, 2);
    discount.takhfif = 1;
    sales::sale_invoice_addition spread = row("3", 700, 1);
    spread.tik = -1;
    sales::sale_invoice_addition carriage = row("4", 0, 1);  // an amount of 0 is not stored
    // Five rows go in and four come out. The 300 is the only one that reaches sum_sayer: tax and
    // discount have sums of their own, the spread 700 is already in the lines, and the zero row is
    // dropped.
    s.header.additions = {tax, discount, spread, carriage, row("3", 300, 1)};
    const purchase::kharid_invoice w =
        purchase::written_kharid_invoice(s, true, QStringLiteral("کاربر"), {percent("9"), percent("3")});

    EXPECT_EQ(w.header.person, QStringLiteral("2001"));
    EXPECT_EQ(w.header.person_sale, QStringLiteral("0"));
    EXPECT_EQ(w.header.stock, QStringLiteral("0"));
    EXPECT_EQ(w.header.final, 1);
    // The header's tax is the tax row's 90,000, not the sum of the line taxes, and it is split in
    // the ratio of the rates 9 to 3: 67,500 and 22,500.
    EXPECT_EQ(w.header.sum_arzesh.rials(), 90000);
    EXPECT_EQ(w.header.sum_arzesh1.rials(), 67500);
    EXPECT_EQ(w.header.sum_arzesh2.rials(), 22500);
    EXPECT_EQ(w.header.sum_sayer.rials(), 300);
    // The discount is stored positive, together with the tax that belongs to it: 9 and 3 percent
    // of 100,000, in all 12,000.
    EXPECT_EQ(w.header.sum_takhfif.rials(), 100000);
    EXPECT_EQ(w.header.takhfif_arzesh.rials(), 12000);
    EXPECT_EQ(w.header.takhfif_arzesh1.rials(), 9000);
    EXPECT_EQ(w.header.takhfif_arzesh2.rials(), 3000);
    ASSERT_EQ(w.header.additions.size(), 4u);
    // The spread row is saved with its mark, so its amount is not counted again when the document
    // is read back.
    EXPECT_EQ(w.header.additions[2].tik, -1);

    ASSERT_EQ(w.lines.size(), 2u);
    EXPECT_EQ(w.lines[0].radif, 1);
    // The lines keep their own numbers, so the dropped line leaves a gap instead of the third
    // becoming the second.
    EXPECT_EQ(w.lines[1].radif, 3);
    EXPECT_EQ(w.lines[0].sum_arzesh1.rials(), 90004);  // 90,004.5 to the even neighbour
    EXPECT_EQ(w.lines[0].sum_arzesh2.rials(), 30002);
    EXPECT_EQ(w.lines[0].sum_arzesh.rials(), 120006);
    // The rates passed in do not apply to a line of class -9, so it is written without tax.
    EXPECT_EQ(w.lines[1].sum_arzesh.rials(), 0);
    EXPECT_EQ(w.lines[1].no_dollar, QString());
    EXPECT_EQ(w.lines[1].dollar_convert, 0);
    EXPECT_EQ(w.lines[1].center, QStringLiteral("0"));

    ASSERT_EQ(w.header.serials.size(), 4u);
    EXPECT_EQ(w.header.serials[2].serial_in, QStringLiteral("s3"));
    EXPECT_EQ(w.header.serials[2].attach, QStringLiteral("c"));
    // radif numbers the units within their line from 1, while radif_sale is the line's place
    // counted from 0 with the blank line included, hence 2 for the line numbered 3.
    EXPECT_EQ(w.header.serials[2].radif, 3);
    EXPECT_EQ(w.header.serials[2].radif_sale, 0);
    EXPECT_EQ(w.header.serials[3].radif_sale, 2);
    // Joining the first line's three units again has to give back the list that was typed, so that
    // a saved document opens unchanged.
    EXPECT_EQ(purchase::serial_lists_of({w.header.serials.begin(), w.header.serials.begin() + 3}).serial_in,
              QStringLiteral("s1;s2;s3"));

    // No tax row: no rates, no tax anywhere.
    s.header.additions = {discount};
    const purchase::kharid_invoice untaxed = purchase::written_kharid_invoice(s, false, {}, {});
    EXPECT_EQ(untaxed.lines[0].sum_arzesh.rials(), 0);
    EXPECT_EQ(untaxed.header.takhfif_arzesh.rials(), 0);
    EXPECT_EQ(untaxed.header.final, 0);
}

}  // namespace
