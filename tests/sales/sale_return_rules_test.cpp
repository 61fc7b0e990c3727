// A return's arithmetic as tables of cases with hand-computed results: the totals under its grids
// (tax marks, percentage rows on their bases, tax rows on the ordinary rows of the same run,
// typed deductions), the lump discount spread over the lines and what the totals then show, and
// the signs and tax of the rows its save writes.

#include "sales/sale_return_rules.h"

#include <gtest/gtest.h>

namespace {

using core::money;
using core::quantity;
using core::rate;
using sales::sale_invoice_addition;
using sales::sale_invoice_line;
using sales::sale_return;

money r(qint64 v) {
    return money::from_rials(v);
}
// The parse result is dereferenced unchecked, so the text must be a valid rate in plain Latin
// digits, such as "12.5".
rate pct(const char* text) {
    return *rate::parse(QString::fromLatin1(text));
}

// The amount is given directly and not worked out from quantity and fee, so a case can pair any
// amount with the default quantity of 1. The row number is left to make().
sale_invoice_line line(const QString& part, qint64 amount, qint64 takhfif = 0, qint64 quantity_whole = 1) {
    sale_invoice_line l;
    l.part = part;
    l.amount = r(amount);
    l.takhfif = r(takhfif);
    l.quantity = *quantity::from_whole(quantity_whole);
    return l;
}

// As the cases use them: no_add is 1 for an addition and 2 for a deduction, arzesh 1 makes a tax
// row, mabna 0 or 1 picks tax base A or B, and mabna_takhfif 1 or 2 takes a percentage before or
// after the line discounts. Mind the order at the end: the row's amount comes before num_add, the
// fixed amount of the list.
sale_invoice_addition row(const QString& name, qint64 no_add, const char* percent, qint64 arzesh, qint64 mabna,
                          qint64 mabna_takhfif, qint64 amount = 0, qint64 num_add = 0) {
    sale_invoice_addition a;
    a.name = name;
    a.serial = QStringLiteral("1");
    a.no_add = no_add;
    a.percent_add = pct(percent);
    a.num_add = r(num_add);
    a.arzesh = arzesh;
    a.mabna = mabna;
    a.mabna_takhfif = mabna_takhfif;
    a.amount = r(amount);
    return a;
}

// Items: "T" bears value-added tax, "X" does not; other codes are not in the item master.
std::optional<qint64> master(const QString& part) {
    // The flag reads the opposite way to what one may expect: 0 means taxed and 1 exempt. An empty
    // optional is a third answer, an item that was not found, and the totals treat it differently
    // from an exempt one.
    if (part == QStringLiteral("T")) return 0;
    if (part == QStringLiteral("X")) return 1;
    return std::nullopt;
}

// Numbers the lines from 1 in the order given, overwriting any radif set before, so a test that
// needs gaps in the numbering has to build its return by hand.
sale_return make(std::vector<sale_invoice_line> lines, std::vector<sale_invoice_addition> adds = {}) {
    sale_return x;
    qint64 k = 0;
    for (auto& l : lines) l.radif = ++k;
    x.document.lines = std::move(lines);
    x.document.additions = std::move(adds);
    return x;
}

TEST(sale_return_totals, sums_rows_and_tax_as_the_cases_give) {
    struct totals_case {
        const char* what;
        sale_return ret;
        // In each case final = gross - discounts + sayer. For the 10 percent deduction after the
        // line discounts that is 100,000 - 5,000 - 9,500 = 85,500; sayer carries its own sign, so
        // deductions are already negative in it.
        qint64 gross, discounts, sayer, final;
        // The amount each addition row must hold after the run, in row order. The unnamed row
        // keeps its 70 here although sayer leaves it out.
        std::vector<qint64> row_amounts;
    };
    // A typed 1000 on a deduction turns into -1000, but an amount equal to num_add, 300 in the
    // fixed case, stays positive. Percentages: 10 percent of 100,000 is 10,000, and of 95,000
    // after the line discounts 9,500. With no taxed line, 9 percent tax falls on the ordinary
    // rows: 900 on 10,000. With a taxed line of 100,000 less 10,000, base A gives 9 percent of
    // 100,000 = 9,000 and base B 1 percent of 90,000 = 900; the exempt 50,000 bears nothing. 10
    // percent of 125 is 12.5, which becomes 12.
    const std::vector<totals_case> cases = {
        {"both grids empty", make({}), 0, 0, 0, 0, {}},
        {"a typed deduction turns negative",
         make({line("X", 10000)}, {row("d", 2, "0", 0, 0, 0, 1000)}),
         10000,
         0,
         -1000,
         9000,
         {-1000}},
        {"a typed negative deduction stays",
         make({line("X", 10000)}, {row("d", 2, "0", 0, 0, 0, -1000)}),
         10000,
         0,
         -1000,
         9000,
         {-1000}},
        {"a typed negative addition stays",
         make({line("X", 10000)}, {row("a", 1, "0", 0, 0, 0, -1000)}),
         10000,
         0,
         -1000,
         9000,
         {-1000}},
        {"10 percent deduction after the line discounts",
         make({line("X", 100000, 5000)}, {row("d", 2, "10", 0, 0, 2)}),
         100000,
         5000,
         -9500,
         85500,
         {-9500}},
        {"10 percent deduction before the line discounts",
         make({line("X", 100000, 5000)}, {row("d", 2, "10", 0, 0, 1)}),
         100000,
         5000,
         -10000,
         85000,
         {-10000}},
        {"a fixed amount of the list is kept",
         make({line("X", 1000)}, {row("f", 2, "0", 0, 0, 0, 300, 300)}),
         1000,
         0,
         300,
         1300,
         {300}},
        {"no taxable line: tax on the positive ordinary rows (base A)",
         make({line("X", 100000)}, {row("a", 1, "10", 0, 0, 1), row("t", 1, "9", 1, 0, 0)}),
         100000,
         0,
         10900,
         110900,
         {10000, 900}},
        {"tax on base B takes the negative ordinary total",
         make({line("X", 100000)}, {row("d", 2, "10", 0, 0, 1), row("t", 1, "9", 1, 1, 0)}),
         100000,
         0,
         -10900,
         89100,
         {-10000, -900}},
        {"taxed lines: base A before, base B after the line discounts",
         make({line("T", 100000, 10000), line("X", 50000)}, {row("t", 1, "9", 1, 0, 0), row("u", 1, "1", 1, 1, 0)}),
         150000,
         10000,
         9900,
         149900,
         {9000, 900}},
        {"half a rial goes to the even neighbour",
         make({line("X", 125)}, {row("a", 1, "10", 0, 0, 1)}),
         125,
         0,
         12,
         137,
         {12}},
        {"an unnamed row takes no part",
         make({line("X", 1000)}, {row(" ", 2, "10", 0, 0, 1, 70)}),
         1000,
         0,
         0,
         1000,
         {70}},
        {"an item not in the master counts in the gross only",
         make({line("Z", 1000, 10)}, {row("t", 1, "9", 1, 0, 0)}),
         1000,
         10,
         0,
         990,
         {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The calculation writes row amounts and tax marks into the return it is given, so each
        // case runs on a copy and the table stays as written.
        sale_return x = c.ret;
        const auto t = sales::calc_return_totals(x, master);
        EXPECT_EQ(t.sum_amount.rials(), c.gross);
        EXPECT_EQ(t.sum_takhfif.rials(), c.discounts);
        EXPECT_EQ(t.sum_sayer.rials(), c.sayer);
        EXPECT_EQ(t.sum_final.rials(), c.final);
        // Has to stop the test when the sizes differ, because the loop below indexes the additions
        // by the expected count.
        ASSERT_EQ(x.document.additions.size(), c.row_amounts.size());
        for (size_t i = 0; i < c.row_amounts.size(); ++i)
            EXPECT_EQ(x.document.additions[i].amount.rials(), c.row_amounts[i]);
    }
}

TEST(sale_return_totals, tax_marks_follow_the_item_master) {
    sale_return x = make({line("T", 1), line("X", 1), line("Z", 1)});
    // The 1 percent is a mark that the line is taxed and not the rate charged: the rows test
    // further down taxes a line marked like this at 3 and 6 percent. A known exempt item must lose
    // an old mark, or it would go on bearing tax.
    x.document.lines[1].sample2 = *rate::from_percent(1);  // an earlier run's mark
    x.document.lines[2].sample2 = *rate::from_percent(1);
    sales::calc_return_totals(x, master);
    EXPECT_EQ(x.document.lines[0].sample2, *rate::from_percent(1));
    EXPECT_EQ(x.document.lines[1].sample2, rate());
    EXPECT_EQ(x.document.lines[2].sample2, *rate::from_percent(1)) << "an unknown item keeps its mark";
}

// The review of a return keeps the tax rows' fractions in the additions total and spreads the
// document-level discount rows over the lines; the return screen rounds each row.
TEST(sale_return_view_totals, keep_tax_fractions_and_spread_document_discounts) {
    {
        // Two 10 percent tax rows on a taxed line of 5 rials: half a rial each.
        const sale_return two_halves = make({line("T", 5)}, {row("t", 1, "10", 1, 0, 0), row("u", 1, "10", 1, 0, 0)});
        // Both rows show 0, as 0.5 rounds to the even neighbour, yet the view adds the fractions
        // first: 0.5 + 0.5 = 1, and 5 + 1 = 6. The screen adds the rounded rows and gets 0. Each
        // calculation gets its own copy because it changes the rows.
        sale_return view = two_halves;
        const auto t = sales::calc_return_view_totals(view, master);
        EXPECT_EQ(view.document.additions[0].amount.rials(), 0);
        EXPECT_EQ(view.document.additions[1].amount.rials(), 0);
        EXPECT_EQ(t.sum_sayer.rials(), 1);
        EXPECT_EQ(t.sum_final.rials(), 6);
        sale_return screen = two_halves;
        EXPECT_EQ(sales::calc_return_totals(screen, master).sum_sayer.rials(), 0) << "the return screen rounds each row";
    }
    // The flag takhfif = 1 is what makes a row a document-level discount. The last case below uses
    // an ordinary deduction without it, and nothing is spread.
    const auto discount_row = [](qint64 amount) {
        sale_invoice_addition a = row("k", 2, "0", 0, 0, 0, amount);
        a.takhfif = 1;
        return a;
    };
    struct spread_case {
        const char* what;
        std::vector<qint64> amounts;
        std::vector<sale_invoice_addition> additions;
        // The share each line receives, written as a positive number although the discount row is
        // negative.
        std::vector<qint64> sample1;
    };
    // 1000 over three equal lines is 333 each, which leaves 1 over, so the first line gets 334.
    // With lines of 3000 and 1000, a discount of 400 splits into 300 and 100. When the gross is 0
    // there is no proportion to divide by, and the first line takes the full 1000.
    const std::vector<spread_case> cases = {
        {"the remainder goes to the first line", {1000, 1000, 1000}, {discount_row(-1000)}, {334, 333, 333}},
        {"by the lines' amounts", {3000, 1000}, {discount_row(-400)}, {300, 100}},
        {"a gross of 0 leaves the whole share on the first line", {0, 0}, {discount_row(-1000)}, {1000, 0}},
        {"no discount row spreads nothing", {1000, 1000}, {row("d", 2, "0", 0, 0, 0, -500)}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<sale_invoice_line> lines;
        for (qint64 a : c.amounts) lines.push_back(line("X", a));
        sale_return x = make(lines, c.additions);
        sales::calc_return_view_totals(x, master);
        ASSERT_EQ(x.document.lines.size(), c.sample1.size());
        for (size_t i = 0; i < c.sample1.size(); ++i) EXPECT_EQ(x.document.lines[i].sample1.rials(), c.sample1[i]);
    }
}

// The lump discount: spread over the lines by their amounts, the rounding difference on the first
// line, the old discounts replaced; the totals then show exactly the discount given.
TEST(sale_return_lump_discount, spreads_and_the_totals_show_the_discount) {
    struct lump_case {
        const char* what;
        std::vector<qint64> amounts;
        qint64 money_given;
        const char* percent;
        bool applies;
        std::vector<qint64> discounts;  // of the lines after the spread
    };
    // For 12.5 percent of 1,234,567 the discount is 154,320.875, so 154,321. The second line gets
    // 29,320.875, rounded to 29,321, and the first the rest, 125,000. An amount must stay below
    // the gross, while a percentage may reach 100, and exactly one of the two has to be given.
    const std::vector<lump_case> cases = {
        {"amount over three lines", {500000, 300000, 200000}, 300000, "0", true, {149985, 90009, 60006}},
        {"12.5 percent", {1000000, 234567}, 0, "12.5", true, {125000, 29321}},
        {"one line takes it all", {80000}, 1500, "0", true, {1500}},
        {"percent 100", {700, 300}, 0, "100", true, {700, 300}},
        {"a line of amount 0 gets none", {1000, 0, 2000}, 0, "10", true, {100, 0, 200}},
        {"amount equal to the gross is refused", {1000}, 1000, "0", false, {7}},
        {"both given is refused", {1000}, 10, "1", false, {7}},
        {"neither given is refused", {1000}, 0, "0", false, {7}},
        {"a percent above 100 is refused", {1000}, 0, "100.5", false, {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<sale_invoice_line> lines;
        // Every line starts with a discount of 7, so a spread that added to old discounts instead
        // of replacing them would show, as would a line of amount 0 that was skipped.
        for (qint64 a : c.amounts) lines.push_back(line("X", a, 7));
        sale_return x = make(lines);
        // sum_amount is the gross before line discounts, so the 7s do not enter it. The check and
        // the spread both work from this same figure.
        const money gross = sales::calc_return_totals(x, master).sum_amount;
        const bool applies = sales::invoice_discount_applies(r(c.money_given), pct(c.percent), gross);
        ASSERT_EQ(applies, c.applies);
        // The check comes before the spread and decides whether it runs at all; a refused discount
        // leaves the line with its 7.
        if (!applies) {
            EXPECT_EQ(x.document.lines[0].takhfif.rials(), 7);
            continue;
        }
        sales::spread_invoice_discount(x.document, r(c.money_given), pct(c.percent), gross);
        for (size_t i = 0; i < c.discounts.size(); ++i) EXPECT_EQ(x.document.lines[i].takhfif.rials(), c.discounts[i]);
        const auto t = sales::calc_return_totals(x, master);
        // The expected total is worked out apart from the lines: the amount if one was given,
        // otherwise the percentage of the gross rounded once. Rounding line by line could miss it,
        // which is why the first line absorbs the difference.
        const qint64 given =
            c.money_given != 0 ? c.money_given : gross.percent(pct(c.percent)).value_or(money()).rials();
        EXPECT_EQ(t.sum_takhfif.rials(), given);
        EXPECT_EQ(t.sum_final.rials(), gross.rials() - given);
    }
}

TEST(sale_return_rows, are_written_with_the_signs_of_a_return) {
    sale_return x;
    sale_invoice_line taxed = line("T", 3752, 200, 3);
    taxed.radif = 1;
    taxed.fee = *quantity::parse(u"1250.5");
    taxed.sample2 = *rate::from_percent(1);
    // A currency amount of 0 next to a kind and a rate: the written row must drop both.
    taxed.dollar = *quantity::parse(u"0");
    taxed.no_dollar = QStringLiteral("دلار");
    taxed.dollar_convert = 5;
    // A default line without an item code. It is not written, but the line after it still keeps
    // radif 3.
    sale_invoice_line blank_row;
    blank_row.radif = 2;
    sale_invoice_line exempt = line(" X ", 10000);
    exempt.radif = 3;
    exempt.expire_date = QStringLiteral("  ");
    x.document.lines = {taxed, blank_row, exempt};
    sales::sale_invoice_serial u1, u2;
    // The serials name the second line written, not the line whose radif is 2: the blank row drops
    // out, so they end up with item X, whose own radif is 3.
    u1.radif_sale = 2;
    u1.radif = 1;
    u1.serial_in = QStringLiteral("A1");
    u2 = u1;
    u2.radif = 2;
    u2.serial_in = QStringLiteral("A2");
    x.document.serials = {u1, u2};
    // Four rows, two of which are written: the ordinary -5000 and the tax row of 900. The third
    // has no amount and the last no name, so its 40 must not reach any sum either.
    x.document.additions = {row("d", 2, "0", 0, 0, 0, -5000), row("t", 1, "0", 1, 0, 0, 900),
                            row("z", 1, "0", 0, 0, 0, 0), row("", 1, "0", 0, 0, 0, 40)};
    x.document.person = QStringLiteral("1001");  // no name chosen: not written
    x.document.stock = QStringLiteral("1");
    x.document.stock_name = QStringLiteral("انبار");
    x.document.sum_amount = r(13752);
    // 13,752 - 200 - 5,000 + 900 = 9,452: gross less the line discount, less the deduction, plus
    // the tax.
    x.document.sum_amount_f = r(9452);
    x.document.factor = QStringLiteral(" 12 ");
    x.document.final = 1;

    const sales::sale_invoice w = sales::written_return(x, 9, {pct("3"), pct("6")}, QStringLiteral("كاربر"));
    EXPECT_EQ(w.serial, 9);
    EXPECT_EQ(w.factor, QStringLiteral("12"));
    EXPECT_EQ(w.person, QStringLiteral("0"));
    EXPECT_EQ(w.stock, QStringLiteral("1"));
    // The final flag of the source return is not carried over; a written return starts at 0.
    EXPECT_EQ(w.final, 0);
    EXPECT_EQ(w.sum_amount.rials(), -13752);
    EXPECT_EQ(w.sum_amount_f.rials(), -9452);
    // Signs turn around on writing: the deduction of -5000 becomes 5000 and the tax of 900 becomes
    // -900, while amount_arzesh holds the 900 unsigned.
    EXPECT_EQ(w.sum_sayer.rials(), 5000);
    EXPECT_EQ(w.sum_arzesh.rials(), -900);
    // The 900 is divided in the ratio of the two rates, 3 to 6, giving 300 and 600.
    EXPECT_EQ(w.sum_arzesh1.rials(), -300);
    EXPECT_EQ(w.sum_arzesh2.rials(), -600);
    EXPECT_EQ(w.amount_arzesh.rials(), 900);
    EXPECT_EQ(w.person_save, QStringLiteral("كاربر"));
    ASSERT_EQ(w.additions.size(), 2u) << "rows without a name or an amount are not written";

    ASSERT_EQ(w.lines.size(), 2u);
    const auto& a = w.lines[0];
    // Quantity and amount turn negative, but the price and the discount stay positive.
    EXPECT_EQ(a.quantity, *quantity::from_whole(-3));
    EXPECT_EQ(a.fee, *quantity::parse(u"1250.5"));
    EXPECT_EQ(a.amount.rials(), -3752);
    // The remainder is the full amount; the discount of 200 is not taken off it.
    EXPECT_EQ(a.sum_mandeh.rials(), -3752);
    EXPECT_EQ(a.takhfif.rials(), 200);
    EXPECT_EQ(a.sum_takhfif_row.rials(), 200);
    // The tax is taken on 3752, before the discount of 200: 3 percent of 3552 would give 107.
    EXPECT_EQ(a.sum_arzesh1.rials(), -113);  // 112.56 rounded
    EXPECT_EQ(a.sum_arzesh2.rials(), -225);  // 225.12
    EXPECT_EQ(a.sum_arzesh.rials(), -338);
    EXPECT_EQ(a.no_dollar, QString()) << "no currency amount: no kind, no rate";
    EXPECT_EQ(a.dollar_convert, 0);
    const auto& b = w.lines[1];
    EXPECT_EQ(b.radif, 3) << "blank rows keep their positions";
    EXPECT_EQ(b.part, QStringLiteral("X"));
    // Item X carries no tax mark in sample2, so its line bears no tax whatever the rates.
    EXPECT_EQ(b.sum_arzesh.rials(), 0);
    EXPECT_EQ(b.expire_date, sales::empty_date());
    ASSERT_EQ(w.serials.size(), 2u);
    EXPECT_EQ(w.serials[1].radif_sale, 2);
    EXPECT_EQ(w.serials[1].part, QStringLiteral("X"));

    // A tax row whose rates add up to nothing leaves the whole amount to the tax part.
    const sales::sale_invoice z = sales::written_return(x, 9, {}, QString());
    // With no rates the ratio would divide by zero, so the first part stays 0 and the second takes
    // all 900. The same return is written a second time, which works because the first call left
    // its rows as they were.
    EXPECT_EQ(z.sum_arzesh1.rials(), 0);
    EXPECT_EQ(z.sum_arzesh2.rials(), -900);
}

// A typed cell of a return line and what follows it; the item has 12 units a carton, another none.
TEST(sale_return_line_cells, follow_the_cell_typed_as_the_cases_give) {
    struct line_case {
        const char* what;
        const char* column;
        sales::line_cells typed;
        const char* quantity;
        const char* fee;
        const char* amount;
    };
    // Sets the texts of one row as they stand just after typing, with the other cells still
    // holding their earlier values. Every cell is plain text, and an empty one means no value.
    const auto cells = [](const char* part, const char* quantity, const char* carton, const char* fee, const char* amount) {
        sales::line_cells c;
        c.part = QString::fromLatin1(part);
        c.quantity = QString::fromLatin1(quantity);
        c.carton = QString::fromLatin1(carton);
        c.fee = QString::fromLatin1(fee);
        c.amount = QString::fromLatin1(amount);
        return c;
    };
    // 2.5 x 1001 = 2502.5 goes to the even 2502, and 3.5 x 1001 = 3503.5 to the even 3504. A typed
    // amount works backwards, 1000 / 3 = 333.33, and replaces the old price of 1; without a
    // quantity there is nothing to divide by and the price stays 7. Two cartons of 12 give 24
    // units and an amount of 2400. An amount above the limit, or a missing price, empties the
    // amount cell instead of leaving the old figure.
    const line_case cases[] = {
        {"quantity, half to even down", "quantity", cells("P", "2.5", "", "1001", ""), "2.5", "1001", "2502"},
        {"quantity, half to even up", "quantity", cells("P", "3.5", "", "1001", ""), "3.5", "1001", "3504"},
        {"quantity rewritten plain", "quantity", cells("P", "1,234.567", "", "10", ""), "1234.57", "10", "12346"},
        {"price", "fee", cells("P", "3", "", "250", "1"), "3", "250", "750"},
        {"no price: no amount", "fee", cells("P", "3", "", "", "900"), "3", "", ""},
        {"amount above the limit", "fee", cells("P", "1000", "", "1000000000000", "5"), "1000", "1000000000000", ""},
        {"amount gives the price", "amount", cells("P", "3", "", "1", "1000"), "3", "333.33", "1000"},
        {"amount without quantity", "amount", cells("P", "", "", "7", "1000"), "", "7", "1000"},
        {"cartons by the item", "carton", cells("P", "1", "2", "100", "100"), "24", "100", "2400"},
        {"cartons of an item without", "carton", cells("Q", "1", "2", "100", "100"), "1", "100", "100"},
        {"no cartons", "carton", cells("P", "1", "0", "100", "100"), "1", "100", "100"},
        {"discount changes nothing else", "takhfif", cells("P", "2", "", "100", "5"), "2", "100", "5"},
    };
    // A factor of 0 stands for an item that has no carton size; the typed cartons then leave
    // quantity and amount alone instead of setting them to 0.
    const auto zarib1 = [](const QString& part) -> std::optional<double> {
        if (part == QLatin1String("P")) return 12.0;
        if (part == QLatin1String("Q")) return 0.0;
        return std::nullopt;
    };
    for (const line_case& k : cases) {
        sales::line_cells c = k.typed;
        // Works on a copy and changes it in place. The column name decides the direction: "amount"
        // derives the price, while "quantity", "fee" and "carton" derive the amount.
        sales::after_return_line_change(c, QString::fromLatin1(k.column), zarib1);
        EXPECT_EQ(c.quantity, QString::fromLatin1(k.quantity)) << k.what;
        EXPECT_EQ(c.fee, QString::fromLatin1(k.fee)) << k.what;
        EXPECT_EQ(c.amount, QString::fromLatin1(k.amount)) << k.what;
    }
}

}  // namespace
