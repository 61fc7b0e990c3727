// The invoice's arithmetic as tables of cases with hand-computed results: totals, the tax rows
// and their bases with the own-rate tax of items, the spread of discounts over the lines, the
// amounts of chosen additions and the re-pricing of lines.

#include "sales/sale_invoice_rules.h"

#include <gtest/gtest.h>

#include <QHash>

#include "salesmgmt/sale_announcement_queries.h"

namespace {

using core::money;
using core::quantity;
using core::rate;
using sales::sale_invoice;
using sales::sale_invoice_addition;
using sales::sale_invoice_line;

money r(qint64 v) {
    return money::from_rials(v);
}
// Percentages are given as text, so fractions such as 5.5 reach the parser without passing through
// a binary floating-point value.
rate pct(const char* text) {
    return *rate::parse(QString::fromLatin1(text));
}

// The fee, the company discount and the tax marker keep their defaults; tests that need them set
// them afterwards. The quantity defaults to 1, which the quantity total further down counts on.
sale_invoice_line line(const QString& part, qint64 amount, qint64 takhfif = 0, qint64 quantity_whole = 1) {
    sale_invoice_line l;
    l.part = part;
    l.amount = r(amount);
    l.takhfif = r(takhfif);
    l.quantity = *quantity::from_whole(quantity_whole);
    return l;
}

// An additions row: increasing (no_add 1) or reducing (2), with its percentage, fixed amount and
// bases; `amount` is what the row holds before the run.
sale_invoice_addition row(const QString& name, qint64 no_add, const char* percent, qint64 num_add, qint64 arzesh,
                          qint64 mabna, qint64 mabna_takhfif, qint64 amount = 0, qint64 takhfif = 0) {
    sale_invoice_addition a;
    a.name = name;
    // The name doubles as the serial, so the case of a row without a name also has an empty
    // serial.
    a.serial = name;
    a.no_add = no_add;
    a.percent_add = pct(percent);
    a.num_add = r(num_add);
    a.arzesh = arzesh;
    a.mabna = mabna;
    a.mabna_takhfif = mabna_takhfif;
    a.amount = r(amount);
    a.takhfif = takhfif;
    return a;
}

// Items: "T" taxed at the invoice's row, "X" exempt, "O5" with its own rate 5, "O5.5" 5.5;
// other codes are not in the item master. Company discounts by item code.
struct fake_master {
    QHash<QString, qint64> discounts;
    // The discount lookup captures `this`, so the master must outlive the lookups it hands out.
    // The tests keep it in a local variable for their whole run.
    sales::line_lookups lookups() const {
        sales::line_lookups l;
        // The code is trimmed before the search, and an item without an entry gives 0, because
        // QHash returns a default value for a missing key.
        l.company_discount = [this](const sale_invoice&, const sale_invoice_line& line) {
            return r(discounts.value(line.part.trimmed()));
        };
        l.sale_price = [](const sale_invoice&, const sale_invoice_line& line) {
            return line.part == u"F" ? *quantity::parse(u"1234.5") : *quantity::from_whole(4000);
        };
        // Three answers must be kept apart: flag 0 for a taxed item, flag 1 for an exempt one, and
        // no value for an item the master does not know.
        l.item_tax = [](const QString& part) -> std::optional<sales::item_tax_flags> {
            if (part == QLatin1String("T")) return sales::item_tax_flags{0, rate()};
            if (part == QLatin1String("X")) return sales::item_tax_flags{1, rate()};
            // The rest of the code is the rate, so O5.5 gives 5.5. A code that starts with O must
            // go on with a valid number, as the result is dereferenced unchecked.
            if (part.startsWith(QLatin1Char('O'))) return sales::item_tax_flags{0, *rate::parse(part.mid(1))};
            return std::nullopt;
        };
        return l;
    }
};

struct totals_case {
    const char* what;
    std::vector<sale_invoice_line> lines;
    std::vector<sale_invoice_addition> additions;
    // Passed on as the rounding setting. In the two cases with an own-rate tax of 10.7, 0 cuts
    // 1,010.7 to 1,010 and 1 rounds it to 1,011.
    qint64 rounding;
    std::vector<qint64> amounts;  // additions' amounts after the run
    // In each case the final sum is the gross less the line discounts plus the additions, with
    // deductions counted as negative: 1,500,000 - 0 - 28,500 = 1,471,500.
    qint64 sum_amount, sum_takhfif, sum_sayer, sum_final;
};

// Covers the order of the calculation: other additions are settled before the tax row that builds
// on them, and the own-rate tax of items is added to that row afterwards.
TEST(sale_invoice_totals, table_of_cases) {
    const QString T = QStringLiteral("T"), X = QStringLiteral("X"), O5 = QStringLiteral("O5");
    const QString vat = QStringLiteral("ارزش افزوده"), ded = QStringLiteral("كسر"), add = QStringLiteral("حمل");
    // The base decides what the tax sees. On base 1 a 10 % deduction counts: (1,500,000 - 150,000)
    // × 9 % = 121,500. On base 2 an increasing row counts but a reducing one does not: (1,000,000
    // + 50,000) × 10 % = 105,000. An item with its own rate stays out of the base: 100,000 × 9 % +
    // 200,000 × 5 % = 19,000.
    const std::vector<totals_case> cases = {
        {"tax row of 9 % on base 2 (before discounts)",
         {line(T, 1000000), line(T, 500000)},
         {row(vat, 1, "9", 0, 1, 2, 1)},
         1,
         {135000},
         1500000,
         0,
         135000,
         1635000},
        {"tax row on base 1 after a 10 % deduction of the gross",
         {line(T, 1000000), line(T, 500000)},
         {row(ded, 2, "10", 0, 0, 0, 1), row(vat, 1, "9", 0, 1, 1, 1)},
         1,
         {-150000, 121500},
         1500000,
         0,
         -28500,
         1471500},
        {"increasing tax row on base 1 is cut: 13718 x 9 % = 1234.62",
         {line(T, 13718)},
         {row(vat, 1, "9", 0, 1, 1, 1)},
         1,
         {1234},
         13718,
         0,
         1234,
         14952},
        {"the same on base 2 is rounded",
         {line(T, 13718)},
         {row(vat, 1, "9", 0, 1, 2, 1)},
         1,
         {1235},
         13718,
         0,
         1235,
         14953},
        {"own-rate tax 10.7 on a typed tax row of 1,000, cut",
         {line(O5, 214)},
         {row(vat, 1, "0", 0, 1, 2, 1, 1000)},
         0,
         {1010},
         214,
         0,
         1010,
         1224},
        {"own-rate tax 10.7 on a typed tax row of 1,000, rounded",
         {line(O5, 214)},
         {row(vat, 1, "0", 0, 1, 2, 1, 1000)},
         1,
         {1011},
         214,
         0,
         1011,
         1225},
        {"own rate 5 adds 10,000 to the tax row; the item is not in the row's base",
         {line(O5, 200000), line(T, 100000)},
         {row(vat, 1, "9", 0, 1, 2, 1)},
         1,
         {19000},
         300000,
         0,
         19000,
         319000},
        {"own-rate tax without a tax row is in no total", {line(O5, 200000)}, {}, 1, {}, 200000, 0, 0, 200000},
        {"an exempt item adds nothing to the tax base",
         {line(X, 1000000), line(T, 500000)},
         {row(vat, 1, "9", 0, 1, 2, 1)},
         1,
         {45000},
         1500000,
         0,
         45000,
         1545000},
        {"the tax base 1 takes the lines after their discounts",
         {line(T, 1000000, 100000)},
         {row(vat, 1, "9", 0, 1, 1, 1)},
         1,
         {81000},
         1000000,
         100000,
         81000,
         981000},
        {"the tax base 2 takes increasing rows and not reducing ones",
         {line(T, 1000000)},
         {row(add, 1, "0", 50000, 0, 0, 1, 50000), row(ded, 2, "0", 20000, 0, 0, 1, -20000),
          row(vat, 1, "10", 0, 1, 2, 1)},
         1,
         {50000, -20000, 105000},
         1000000,
         0,
         135000,
         1135000},
        {"a reducing typed amount turns negative; an increasing negative one stays",
         {line(T, 100000)},
         {row(ded, 2, "0", 0, 0, 0, 1, 5000), row(add, 1, "0", 0, 0, 0, 1, -3000)},
         1,
         {-5000, -3000},
         100000,
         0,
         -8000,
         92000},
        {"a percentage after discounts (base 2) of the gross less both discounts",
         {line(T, 1000000, 50000)},
         {row(ded, 2, "2", 0, 0, 0, 2)},
         1,
         {-19000},
         1000000,
         50000,
         -19000,
         931000},
        {"a row without a name keeps its amount and counts nowhere",
         {line(T, 100000)},
         {row(QString(), 1, "0", 0, 0, 0, 1, 7000)},
         1,
         {7000},
         100000,
         0,
         0,
         100000},
        {"an empty invoice gives its percentage rows 0",
         {},
         {row(ded, 2, "5", 0, 0, 0, 1, -400), row(vat, 1, "9", 0, 1, 2, 1, 300)},
         1,
         {0, 0},
         0,
         0,
         0,
         0},
        {"a line without an item counts in the gross",
         {line(QString(), 1000), line(QStringLiteral("NOPE"), 2000)},
         {},
         1,
         {},
         3000,
         0,
         0,
         3000},
    };
    fake_master master;
    for (const totals_case& c : cases) {
        SCOPED_TRACE(c.what);
        sale_invoice inv;
        inv.lines = c.lines;
        inv.additions = c.additions;
        // Works on the invoice in place: the additions' amounts are rewritten there while the sums
        // are returned. Without a mode argument the results are those of the entry screen, such as
        // 1,234 for 9 % of 13,718 on base 1.
        const sales::invoice_totals t = sales::compute_totals(inv, master.lookups(), c.rounding);
        // Stops the test if the count differs, as the loop uses one index for both lists.
        ASSERT_EQ(inv.additions.size(), c.amounts.size());
        for (std::size_t i = 0; i < c.amounts.size(); ++i)
            EXPECT_EQ(inv.additions[i].amount.rials(), c.amounts[i]) << i;
        EXPECT_EQ(t.sum_amount.rials(), c.sum_amount);
        EXPECT_EQ(t.sum_takhfif.rials(), c.sum_takhfif);
        EXPECT_EQ(t.sum_sayer.rials(), c.sum_sayer);
        EXPECT_EQ(t.sum_final.rials(), c.sum_final);
    }
}

// An increasing tax row on the whole invoice's base: the entry screen cuts it, the review rounds
// it half to even, so 9 % of 1,350 (121.5) shows 122 there and 9 % of 1,250 (112.5) shows 112.
TEST(sale_invoice_totals, the_review_rounds_an_increasing_tax_row_on_base_1) {
    fake_master master;
    // 1,350 and 13,718 separate the modes: 121.5 gives 121 or 122, and 1,234.62 gives 1,234 or
    // 1,235. The 1,250 row tells half to even from half up, since 112.5 must become 112 and not
    // 113.
    const struct {
        sales::totals_for of;
        qint64 base, tax;
    } cases[] = {{sales::totals_for::entry, 1350, 121},  {sales::totals_for::review, 1350, 122},
                 {sales::totals_for::review, 1250, 112}, {sales::totals_for::entry, 13718, 1234},
                 {sales::totals_for::review, 13718, 1235}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        sale_invoice inv;
        inv.lines = {line(QStringLiteral("T"), c.base)};
        inv.additions = {row(QStringLiteral("ارزش افزوده"), 1, "9", 0, 1, 1, 1)};
        // The rounding setting is 1 in all these cases, so the cut on the entry screen happens in
        // spite of it.
        const sales::invoice_totals t = sales::compute_totals(inv, master.lookups(), 1, c.of);
        EXPECT_EQ(inv.additions[0].amount.rials(), c.tax);
        EXPECT_EQ(t.sum_sayer.rials(), c.tax);
        // The final sum uses the tax as it is shown in the row, already cut or rounded. The
        // pro-forma test further down expects otherwise.
        EXPECT_EQ(t.sum_final.rials(), c.base + c.tax);
    }
}

// The review of a saved invoice takes no own rate: an item that bears the tax is marked 1 and
// taxed in the invoice's row, whatever its own rate.
TEST(sale_invoice_totals, the_review_takes_no_own_rate) {
    fake_master master;
    const QString vat = QStringLiteral("ارزش افزوده");
    struct review_case {
        bool own_rates;
        // The tax marker expected on the first line: an own rate is stored with its sign reversed,
        // as -5, while 1 means that the item is taxed in the invoice's row.
        const char* marker;
        qint64 vat_row;
    };
    // With own rates the row is 100,000 × 9 % + 200,000 × 5 % = 19,000. Without them both lines
    // enter its base: 300,000 × 9 % = 27,000.
    for (const review_case& c : {review_case{true, "-5", 19000}, review_case{false, "1", 27000}}) {
        SCOPED_TRACE(c.own_rates ? "invoice" : "review");
        sale_invoice inv;
        inv.lines = {line(QStringLiteral("O5"), 200000), line(QStringLiteral("T"), 100000)};
        inv.additions = {row(vat, 1, "9", 0, 1, 2, 1)};
        sales::compute_totals(inv, master.lookups(), 1, c.own_rates ? sales::totals_for::entry : sales::totals_for::review);
        EXPECT_EQ(inv.lines[0].sample2, pct(c.marker));
        // The item without an own rate is marked 1 in both modes, so the difference in the row
        // comes from the first line alone.
        EXPECT_EQ(inv.lines[1].sample2, pct("1"));
        EXPECT_EQ(inv.additions[0].amount.rials(), c.vat_row);
    }
}

// A pro-forma's tax row counts with its exact amount: the row shows it rounded half to even, on
// either base and whatever the rounding setting; `sum_sayer` is the exact sum rounded half to
// even and `sum_final` the exact sum rounded as it is shown. No item's own rate is taken.
TEST(sale_invoice_totals, a_proformas_tax_row_counts_with_its_exact_amount) {
    fake_master master;
    // The final sum rounds halves up, unlike the row: 12,355 + 1,235.5 = 13,590.5 becomes 13,591,
    // where half to even would give 13,590. In the first case 12,345 + 1,234.5 = 13,579.5 becomes
    // 13,580, one more than the base plus the 1,234 shown in the row.
    const struct {
        const char* what;
        qint64 base, mabna, rounding, row, sayer, final;
    } cases[] = {
        {"a half on the gross base", 12345, 2, 1, 1234, 1234, 13580},  // 1234.5
        {"the whole base is not cut", 12355, 1, 1, 1236, 1236, 13591},  // 1235.5
        {"the rounding setting is not read", 12355, 1, 0, 1236, 1236, 13591},
        {"no half", 13718, 1, 0, 1372, 1372, 15090},  // 1371.8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sale_invoice inv;
        inv.lines = {line(QStringLiteral("T"), c.base)};
        inv.additions = {row(QStringLiteral("ارزش افزوده"), 1, "10", 0, 1, c.mabna, 1)};
        const sales::invoice_totals t =
            sales::compute_totals(inv, master.lookups(), c.rounding, sales::totals_for::proforma);
        EXPECT_EQ(inv.additions[0].amount.rials(), c.row);
        EXPECT_EQ(t.sum_sayer.rials(), c.sayer);
        EXPECT_EQ(t.sum_final.rials(), c.final);
    }
    // A second invoice with an own-rate item: the 5 % is ignored and both lines are taxed in the
    // row, 300,000 × 9 % = 27,000.
    sale_invoice inv;
    inv.lines = {line(QStringLiteral("O5"), 200000), line(QStringLiteral("T"), 100000)};
    inv.additions = {row(QStringLiteral("ارزش افزوده"), 1, "9", 0, 1, 2, 1)};
    const sales::invoice_totals t = sales::compute_totals(inv, master.lookups(), 1, sales::totals_for::proforma);
    EXPECT_EQ(inv.lines[0].sample2, pct("1"));
    EXPECT_EQ(inv.additions[0].amount.rials(), 27000);
    EXPECT_EQ(t.sum_final.rials(), 327000);
}

// Removing or emptying a pro-forma's discount-type deduction takes its shares off the lines; an
// invoice keeps them, as its printed layouts expect.
TEST(sale_invoice_totals, a_proforma_without_a_discount_row_keeps_no_share) {
    fake_master master;
    // The value 77 is planted on the lines beforehand. It does not result from any calculation, so
    // finding it afterwards means that the share was left alone.
    for (const auto& [of, share] : {std::pair{sales::totals_for::proforma, qint64(0)},
                                    std::pair{sales::totals_for::entry, qint64(77)}}) {
        // Two ways of having no discount are tried: no additions row at all, and a discount-type
        // row whose amount is 0.
        for (const bool emptied : {false, true}) {
            sale_invoice inv;
            inv.lines = {line(QStringLiteral("T"), 10000), line(QStringLiteral("T"), 20000)};
            for (sale_invoice_line& l : inv.lines) l.sample1 = r(77);
            if (emptied) inv.additions = {row(QStringLiteral("تخفيف"), 2, "0", 0, 0, 0, 1, 0, 1)};
            sales::compute_totals(inv, master.lookups(), 1, of);
            for (const sale_invoice_line& l : inv.lines) EXPECT_EQ(l.sample1.rials(), share) << emptied;
        }
    }
}

// Checks what the run writes back to the lines besides the sums: the company discount from the
// master and the tax marker. A line without an item keeps its own values, and an item unknown to
// the master keeps its marker.
TEST(sale_invoice_totals, marks_lines_and_replaces_company_discounts) {
    fake_master master;
    // The one announced discount. The other items get 0 from the master, and that 0 also
    // overwrites a typed discount.
    master.discounts.insert(QStringLiteral("T"), 700);
    sale_invoice inv;
    inv.lines = {line(QStringLiteral("T"), 10000), line(QStringLiteral("X"), 10000),
                 line(QStringLiteral("O5.5"), 10000), line(QStringLiteral("NOPE"), 10000), line(QString(), 0)};
    inv.lines[1].takhfif_s = r(900);  // typed, but the item has no announced discount
    inv.lines[3].sample2 = pct("1");  // kept: the item is not in the master
    inv.lines[4].takhfif_s = r(50);   // a line without an item keeps what it has
    // The other four lines have a quantity of 1 each, so the total is 4 + 2.5 = 6.5; the line
    // without an item is counted too.
    inv.lines[4].quantity = *quantity::parse(u"2.5");
    const sales::invoice_totals t = sales::compute_totals(inv, master.lookups(), 1);
    EXPECT_EQ(inv.lines[0].takhfif_s.rials(), 700);
    EXPECT_EQ(inv.lines[1].takhfif_s.rials(), 0);
    EXPECT_EQ(inv.lines[4].takhfif_s.rials(), 50);
    EXPECT_EQ(inv.lines[0].sample2, pct("1"));
    EXPECT_EQ(inv.lines[1].sample2, pct("0"));
    // The fraction of an own rate survives in the marker.
    EXPECT_EQ(inv.lines[2].sample2, pct("-5.5"));
    EXPECT_EQ(inv.lines[3].sample2, pct("1"));
    EXPECT_EQ(t.sum_quantity, *quantity::parse(u"6.5"));
    // 700 from the master plus the 50 kept on the line without an item. The typed 900 is gone
    // before the sum is taken.
    EXPECT_EQ(t.sum_takhfif.rials(), 750);
    EXPECT_EQ(t.sum_final.rials(), 40000 - 750);
}

struct share_case {
    const char* what;
    std::vector<qint64> amounts;
    // May be given with either sign. A reducing row turns a positive amount negative before it is
    // spread, so 10,000 and -10,000 lead to the same shares.
    qint64 discount_row;  // amount of the discount-type row before the run
    std::vector<qint64> shares;
};

TEST(sale_invoice_totals, discount_rows_are_spread_over_the_lines) {
    // Shares are positive and must add up to the deduction exactly. For 10,000 over three equal
    // lines each share is 3,333, which leaves 1 for the first line: 3,334 + 3,333 + 3,333.
    const std::vector<share_case> cases = {
        {"in proportion", {30000, 30000, 40000}, -10000, {3000, 3000, 4000}},
        {"the remainder goes to the first line", {10000, 10000, 10000}, -10000, {3334, 3333, 3333}},
        {"a discount typed positive is spread as the deduction it becomes",
         {10000, 10000, 10000},
         10000,
         {3334, 3333, 3333}},
        {"no discount leaves the shares", {10000, 20000}, 0, {77, 77}},
    };
    fake_master master;
    for (const share_case& c : cases) {
        SCOPED_TRACE(c.what);
        sale_invoice inv;
        for (qint64 a : c.amounts) {
            inv.lines.push_back(line(QStringLiteral("T"), a));
            // Planted so that the case without a discount can tell untouched shares from
            // recalculated ones.
            inv.lines.back().sample1 = r(77);
        }
        // The last argument marks the row as a discount. It has neither a percentage nor a fixed
        // amount, so the amount it already holds is what gets spread.
        inv.additions = {row(QStringLiteral("تخفيف"), 2, "0", 0, 0, 0, 1, c.discount_row, 1)};
        sales::compute_totals(inv, master.lookups(), 1);
        for (std::size_t i = 0; i < c.shares.size(); ++i) EXPECT_EQ(inv.lines[i].sample1.rials(), c.shares[i]) << i;
    }
}

// An invoice discount is entered as an amount or as a percentage, and `applies` tells whether the
// pair is accepted.
struct spread_case {
    const char* what;
    std::vector<qint64> amounts;
    qint64 money;
    const char* percent;
    bool applies;
    std::vector<qint64> discounts;
};

// In the case names k is the gross divided by the discount, and a line's discount is its amount
// divided by k. For 50,000 on 1,000,000, k is 20 and the line of 200,000 gets 10,000. Whatever the
// division leaves over goes to the first line.
TEST(sale_invoice_discount, spread_over_the_lines) {
    // The refused cases mark the limits: exactly one of amount and percentage must be given, and
    // the discount must stay below the gross, since 20,000 of 20,000 is already refused.
    const std::vector<spread_case> cases = {
        {"k = 20", {100000, 200000, 700000}, 50000, "0", true, {5000, 10000, 35000}},
        {"k = 3, remainder on the first line", {10000, 10000, 10000}, 10000, "0", true, {3334, 3333, 3333}},
        {"10 % of 1,000,000: D = 100,000, k = 10", {400000, 600000}, 0, "10", true, {40000, 60000}},
        {"a line of amount 0 gets 0 and earlier discounts are replaced", {0, 50000}, 5000, "0", true, {0, 5000}},
        {"the whole gross amount", {10000, 10000}, 20000, "0", false, {11, 11}},
        {"above 100 %", {10000}, 0, "150", false, {11}},
        {"both given", {10000}, 100, "5", false, {11}},
        {"neither given", {10000}, 0, "0", false, {11}},
    };
    for (const spread_case& c : cases) {
        SCOPED_TRACE(c.what);
        sale_invoice inv;
        qint64 gross = 0;
        for (qint64 a : c.amounts) {
            // Each line starts with a discount of 11. A spread has to replace it, not add to it,
            // and a refused discount has to leave it there.
            inv.lines.push_back(line(QStringLiteral("T"), a, 11));
            gross += a;
        }
        // The check comes before the spread because `spread_invoice_discount` itself returns no
        // verdict. The gross passed in must be the sum of the lines' amounts, as the shares are
        // worked out against it.
        const bool applies = sales::invoice_discount_applies(r(c.money), pct(c.percent), r(gross));
        EXPECT_EQ(applies, c.applies);
        if (applies) sales::spread_invoice_discount(inv, r(c.money), pct(c.percent), r(gross));
        for (std::size_t i = 0; i < c.discounts.size(); ++i)
            EXPECT_EQ(inv.lines[i].takhfif.rials(), c.discounts[i]) << i;
    }
}

// Follows a chosen list entry in two steps: it is first turned into an additions row, and then the
// row's amount is worked out from the gross of 1,000,000 and the discounts of 50,000.
TEST(sale_invoice_additions, amount_of_a_chosen_entry) {
    struct chosen {
        const char* what;
        salesmgmt::add_menu_kind kind;
        qint64 before, after;
    };
    auto kind = [](qint64 no_add, const char* percent, qint64 num_add, qint64 arzesh, qint64 mabna_takhfif) {
        salesmgmt::add_menu_kind k;
        // Blanks around serial and name are expected to be gone from the row, in all cases.
        k.serial = QStringLiteral(" 7 ");
        k.name = QStringLiteral(" كرايه ");
        k.no_add = no_add;
        k.percent_add = pct(percent);
        k.num_add = r(num_add);
        k.arzesh = arzesh;
        k.mabna_takhfif = mabna_takhfif;
        return k;
    };
    // With `mabna_takhfif` 2 the discounts come off first: (1,000,000 - 50,000) × 2 % = 19,000;
    // with 1 it is 2 % of the gross, 20,000. A fixed amount wins over a percentage, so 150,000
    // stands and not 3 % = 30,000. A reducing entry makes the result negative.
    const std::vector<chosen> cases = {
        {"reducing 2 % after discounts", kind(2, "2", 0, 0, 2), 0, -19000},
        {"reducing 2 % before discounts", kind(2, "2", 0, 0, 1), 0, -20000},
        {"increasing fixed amount", kind(1, "0", 150000, 0, 1), 0, 150000},
        {"reducing fixed amount", kind(2, "0", 150000, 0, 1), 0, -150000},
        {"a fixed amount replaces a percentage", kind(1, "3", 150000, 0, 1), 0, 150000},
        {"neither: the typed amount stays", kind(2, "0", 0, 0, 1), 4200, 4200},
        {"the tax entry waits for the totals", kind(1, "9", 0, 1, 1), 0, 0},
    };
    for (const chosen& c : cases) {
        SCOPED_TRACE(c.what);
        sale_invoice_addition a = sales::addition_from_kind(c.kind);
        EXPECT_EQ(a.name, QStringLiteral("كرايه"));
        EXPECT_EQ(a.serial, QStringLiteral("7"));
        // Stands for an amount typed by the user, so it has to be set between the two steps. It
        // survives when the entry has neither a percentage nor a fixed amount.
        a.amount = r(c.before);
        sales::apply_chosen_kind(a, r(1000000), r(50000));
        EXPECT_EQ(a.amount.rials(), c.after);
    }
}

TEST(sale_invoice_lines, repricing_fills_only_lines_without_a_fee) {
    fake_master master;
    sale_invoice inv;
    // One line without a fee, one with a fee that differs from the master's 4,000, and one without
    // an item.
    inv.lines = {line(QStringLiteral("T"), 0, 0, 3), line(QStringLiteral("T"), 9000, 0, 3), line(QString(), 0)};
    inv.lines[1].fee = *quantity::from_whole(3000);
    // Gives the line without an item a quantity, so that its missing item is the reason why it
    // gets no price.
    inv.lines[2].quantity = *quantity::from_whole(2);
    // With false a fee already present is kept: the first line becomes 3 × 4,000 = 12,000 and the
    // second stays at 3 × 3,000 = 9,000.
    sales::reprice_lines(inv, master.lookups(), false);
    EXPECT_EQ(inv.lines[0].fee, *quantity::from_whole(4000));
    EXPECT_EQ(inv.lines[0].amount.rials(), 12000);
    EXPECT_EQ(inv.lines[1].amount.rials(), 9000);
    EXPECT_TRUE(inv.lines[2].fee.is_zero());
    sales::reprice_lines(inv, master.lookups(), true);  // a locked fee column re-prices every line
    // The fee of 3,000 has been replaced by the announced 4,000, and the amount was recalculated
    // with it.
    EXPECT_EQ(inv.lines[1].amount.rials(), 12000);
    // An announced price with decimals is taken as it is: 3 × 1234.5 = 3703.5, stored as 3704.
    inv.lines = {line(QStringLiteral("F"), 0, 0, 3)};
    sales::reprice_lines(inv, master.lookups(), false);
    EXPECT_EQ(inv.lines[0].fee, *quantity::parse(u"1234.5"));
    // The fee keeps its decimals while the amount is a whole number. 3,704 is both the upper and
    // the even neighbour of 3,703.5, so this case does not tell the two ways of rounding apart.
    EXPECT_EQ(inv.lines[0].amount.rials(), 3704);
}

// A line with a quantity or an amount and no item is the one the save refuses; blank rows and
// lines with an item pass.
TEST(sale_invoice_lines, the_first_line_without_an_item) {
    struct line_case {
        const char* part;
        qint64 quantity, amount;
    };
    struct invoice_case {
        const char* what;
        std::vector<line_case> lines;
        // The line's own number, counted from 1, or no value when no line is at fault.
        std::optional<qint64> expected;
    };
    // A part code of one blank counts as no item, as the third case shows. Where two lines
    // qualify, the first one is reported, whether its quantity or its amount makes it count.
    const invoice_case cases[] = {
        {"lines with items", {{"P", 1, 100}, {"Q", 0, 0}}, std::nullopt},
        {"a blank row between", {{"P", 1, 100}, {"", 0, 0}, {"Q", 1, 5}}, std::nullopt},
        {"an amount without an item", {{"P", 1, 100}, {" ", 0, 40}}, 2},
        {"a quantity without an item, the first of two", {{"", 2, 0}, {"", 0, 9}}, 1},
    };
    for (const invoice_case& c : cases) {
        sales::sale_invoice inv;
        qint64 radif = 0;
        for (const line_case& lc : c.lines) {
            sales::sale_invoice_line l;
            // The function reports this field, so the lines must be numbered as an entered invoice
            // would be. Blank rows take a number too.
            l.radif = ++radif;
            l.part = QString::fromLatin1(lc.part);
            l.quantity = *core::quantity::from_whole(lc.quantity);
            l.amount = core::money::from_rials(lc.amount);
            inv.lines.push_back(l);
        }
        EXPECT_EQ(sales::line_without_item(inv), c.expected) << c.what;
    }
}

}  // namespace
