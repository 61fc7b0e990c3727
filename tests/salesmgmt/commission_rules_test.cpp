// The commission of the agents on one invoice by both methods, with figures computed by hand:
// band tables of both kinds, the six ways of the first method in slot 1 and in the other slots,
// returns taken off the base of slots 2 to 4, an agent holding two slots, cancelled and unsettled
// invoices, and the checks of a band table and of a run.

#include "salesmgmt/commission_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace salesmgmt;

// Amounts, quantities and percents are held in hundredths, so 150 * H is 150 whole units, while a
// percent is written out: 250 means 2.5 percent. The bounds of a band are the exception and stand
// in whole units.
constexpr hundredths H = 100;  // one whole unit

// The second argument is the divisor. 12,500.5 and 12,501.5 go to their even neighbours 12,500 and
// 12,502, and negative halves do the same. -2.6 goes to the nearer -3, where plain integer
// division would cut it to -2.
TEST(commission_rules, rounding_halves_to_even) {
    EXPECT_EQ(round_half_even(125005, 10), 12500);
    EXPECT_EQ(round_half_even(125015, 10), 12502);
    EXPECT_EQ(round_half_even(-25, 10), -2);
    EXPECT_EQ(round_half_even(-35, 10), -4);
    EXPECT_EQ(round_half_even(-26, 10), -3);
}

// Kind 1 pays each band's percent on the part of the amount that lies inside the band and adds the
// parts. Kind 2 picks one band by quantity and pays its percent on the whole amount: 12 units fall
// into the second band, and 1.5 percent of 20,000,000 is 300,000.
TEST(commission_rules, band_tables) {
    const commission_band_table amount{1, {{0, 10000000, 100}, {10000000, 50000000, 200}, {50000000, 999999999, 300}}};
    // At 150 the first band pays 10 percent of its full 100 and the second 10 percent of 150 - 50
    // = 100, so the stretch from 50 to 100 earns twice.
    const commission_band_table overlapping{1, {{0, 100, 1000}, {50, 200, 1000}}};
    const commission_band_table quantity{2, {{1, 10, 100}, {11, 50, 150}, {51, 99999, 200}}};
    // Both bands hold a quantity of 10. The first pays 1 percent of 1,000 = 10 and the second
    // would pay 50, so the order of the bands decides.
    const commission_band_table shared{2, {{1, 10, 100}, {10, 20, 500}}};
    struct band_case {
        const commission_band_table* table;
        hundredths amount, quantity;
        qint64 expected;
    };
    for (const band_case& c : std::vector<band_case>{
             {&amount, 60000000 * H, 0, 1200000},       // 100,000 + 800,000 + 300,000
             {&amount, 10000000 * H, 0, 100000},        // the second band needs more than its lower bound
             {&amount, 0, 0, 0},
             {&amount, 1000000000 * H, 0, 29400000},    // every band in full: 29,399,999.97
             {&overlapping, 150 * H, 0, 20},            // 10 + 10
             {&quantity, 20000000 * H, 12 * H, 300000},
             {&quantity, 20000000 * H, 1050, 0},        // 10.5 falls between the bands
             {&quantity, 20000000 * H, 0, 0},
             {&shared, 1000 * H, 10 * H, 10},           // the first band that holds the quantity
         })
        EXPECT_EQ(calc_porsant_matrix(*c.table, c.amount, c.quantity), c.expected) << c.amount << " " << c.quantity;
    EXPECT_EQ(calc_porsant_matrix({1, {}}, 1000 * H, 0), 0);
}

TEST(commission_rules, band_table_checks) {
    // amount and quantity are the two choices of kind; with neither set the table is refused. row
    // counts from 0 and is -1 where the case does not check a row.
    struct check_case {
        QString name;
        bool amount, quantity;
        std::vector<commission_band> bands;
        QString message;  // empty: accepted
        int row;
    };
    // A band may start on the bound where the one before it ended, and 9999 is the highest percent
    // that passes; 10000 is refused below.
    const std::vector<commission_band> good{{0, 100, 9999}, {100, 200, 500}};
    for (const check_case& c : std::vector<check_case>{
             {QStringLiteral("جدول"), true, false, good, {}, -1},
             {QStringLiteral("  "), true, false, good, QStringLiteral(" نام جدول وارد نشده است . "), -1},
             {QStringLiteral("جدول"), false, false, good, QStringLiteral(" نوع جدول مشخص نشده است . "), -1},
             {QStringLiteral("جدول"), true, false, {}, QStringLiteral(" رديف جدول وارد نشده است . "), -1},
             {QStringLiteral("جدول"), true, false, {{0, 100, 10000}},
              QStringLiteral(" درصد نبايد از 99.99 بزرگتر باشد "), 0},
             {QStringLiteral("جدول"), false, true, {{0, 10, 100}, {5, 0, 100}},
              QStringLiteral(" مقادير ابتدا و انتها صحيح وارد نشده است . "), 1},
             {QStringLiteral("جدول"), true, false, {{50, 100, 100}, {40, 200, 100}},
              QStringLiteral(" مقادير وارد شده متناسب با مقادير وارد شده در رديف قبلي نيست . "), 1},
         }) {
        const auto fault = check_band_table(c.name, c.amount, c.quantity, c.bands);
        if (c.message.isEmpty()) {
            // gtest evaluates the streamed message only when the expectation fails, which is when
            // fault holds a value, so an empty one is not dereferenced.
            EXPECT_FALSE(fault) << fault->message.toStdString();
            continue;
        }
        ASSERT_TRUE(fault) << c.message.toStdString();
        EXPECT_EQ(fault->message, c.message);
        if (c.row >= 0) {
            EXPECT_EQ(fault->row, c.row);
        }
    }
}

// Invoice: gross 1,000,000, discounts 50,000 and 10,000, returned 100,000 (final amounts
// 1,100,000 and 110,000); lines P1 2 × 150,000, P2 3 × 150,000, P3 5 × 38,000, quantity 10.
commission_invoice invoice() {
    // The expected values below are worked from four bases: 1,000,000 - 50,000 - 10,000 = 940,000
    // for slot 1, less the returned 100,000 = 840,000 for the other slots, and on the final
    // amounts 1,100,000 and 1,100,000 - 110,000 = 990,000.
    commission_invoice inv;
    inv.serial = 7;
    inv.settled = true;
    inv.agents = {QStringLiteral("101"), QString(), QString(), QString()};
    inv.sum_amount = 1000000 * H;
    inv.sum_takhfif = 50000 * H;
    inv.sum_takhfif_s = 10000 * H;
    inv.by_pass_amount = 100000 * H;
    inv.sum_amount_f = 1100000 * H;
    inv.by_pass_amount_f = 110000 * H;
    const QString date = QStringLiteral("1403/02/10");
    inv.lines = {{QStringLiteral("P1"), date, 2 * H, 150000 * H, 300000 * H},
                 {QStringLiteral("P2"), date, 3 * H, 150000 * H, 450000 * H},
                 {QStringLiteral("P3"), date, 5 * H, 38000 * H, 190000 * H}};
    return inv;
}

// The meaning of money1 follows choice: under 0 and 2 it is a percent in hundredths, under 1 and 3
// an amount per unit. Items and the band table code are left for the test to set.
commission_rule rule(qint64 serial, const QString& person, const QString& no, int choice, hundredths money1,
                     const QString& date = QStringLiteral("1403/01/01")) {
    commission_rule r;
    r.serial = serial;
    r.person = person;
    r.no = no;
    r.choice = choice;
    r.money1 = money1;
    r.date = date;
    return r;
}

// A test gives either a percent in darsad or an amount per unit in money. The blank dates and the
// bounds left at their defaults put no limit on the line, so a test sets just the window it is
// about.
commission_item item(qint64 rule, qint64 radif, const QString& part, hundredths darsad, hundredths money) {
    commission_item i;
    i.rule_serial = rule;
    i.radif = radif;
    i.part = part;
    i.darsad = darsad;
    i.money = money;
    i.date1 = QStringLiteral("    /  /  ");
    i.date2 = QStringLiteral("    /  /  ");
    return i;
}

// The first method's listed items: P1 at 5 percent, P2 at 1,000 a unit only from 5 units (the
// invoice's 3 units are outside: listed but earning nothing), P3 unlisted.
commission_rule with_items(commission_rule r) {
    // P1 pays 5 percent of 300,000 = 15,000. P2 counts as listed though it earns nothing, so its
    // 450,000 is no part of the unlisted rest either, which is P3's 190,000 alone.
    r.items.push_back(item(r.serial, 1, QStringLiteral("P1"), 500, 0));
    commission_item p2 = item(r.serial, 2, QStringLiteral("P2"), 0, 1000 * H);
    p2.quantity1 = 5 * H;
    p2.quantity2 = 10 * H;
    r.items.push_back(p2);
    return r;
}

TEST(commission_rules, first_method_by_choice_and_slot) {
    const QString all = QStringLiteral("همه موارد");
    struct first_case {
        const char* what;
        commission_rule r;
        int slot;
        bool only_amount_f;
        qint64 expected;
    };
    // In slot 1 the 2.5 percent is taken of 940,000 or, with only_amount_f, of 1,100,000; slot 2
    // uses 840,000 and 990,000. The per-unit way pays 10 × 150 = 1,500 in slot 3 as in slot 1,
    // since the return takes no units off.
    const std::vector<first_case> cases{
        {"percent on gross less discounts", rule(1, QStringLiteral("101"), all, 0, 250), 1, false, 23500},
        {"percent on the final amount", rule(1, QStringLiteral("101"), all, 0, 250), 1, true, 27500},
        {"slot 2 takes the return off", rule(1, QStringLiteral("101"), all, 0, 250), 2, false, 21000},
        {"slot 2 final amount less return", rule(1, QStringLiteral("101"), all, 0, 250), 2, true, 24750},
        {"per unit", rule(1, QStringLiteral("101"), all, 1, 150 * H), 1, false, 1500},
        {"per unit in slot 3", rule(1, QStringLiteral("101"), all, 1, 150 * H), 3, false, 1500},
        {"listed plus percent on unlisted", with_items(rule(1, QStringLiteral("101"), all, 2, 100)), 1, false,
         16900},  // 15,000 + 1% of 190,000
        {"listed plus per unit on unlisted", with_items(rule(1, QStringLiteral("101"), all, 3, 100 * H)), 1, false,
         15500},  // 15,000 + 5 × 100
        {"listed only", with_items(rule(1, QStringLiteral("101"), all, 4, 0)), 1, false, 15000},
        {"listed ways earn nothing in slot 2", with_items(rule(1, QStringLiteral("101"), all, 2, 100)), 2, false, 0},
        {"unknown way", rule(1, QStringLiteral("101"), all, 9, 100), 1, false, 0},
    };
    for (const first_case& c : cases) {
        commission_rule r = c.r;
        r.only_amount_f = c.only_amount_f;
        // The three arguments are the first method's rules, the second method's rules and the band
        // tables by code.
        const commission_rules rules({r}, {}, {});
        commission_invoice inv = invoice();
        inv.agents[std::size_t(c.slot - 1)] = QStringLiteral("101");
        EXPECT_EQ(rules.first_method(inv, c.slot, QStringLiteral("101")), c.expected) << c.what;
    }
}

TEST(commission_rules, first_method_band_table_in_slot_one_and_other_slots) {
    const commission_band_table by_amount{1, {{0, 500000, 200}, {500000, 2000000, 300}}};
    // The band from 0 to 0 is there for slot 2, which reads the table at quantity 0; in slot 1 the
    // 10 units fall into the second band.
    const commission_band_table by_quantity{2, {{0, 0, 100}, {1, 20, 400}}};
    // Way 5 takes its percent from the band table whose code is in matrix, so the 0 in money1
    // plays no part.
    commission_rule r = rule(1, QStringLiteral("101"), QStringLiteral("همه موارد"), 5, 0);
    r.matrix = 1;
    commission_rule q = r;
    q.matrix = 2;
    const commission_rules amount_rules({r}, {}, {{1, by_amount}});
    EXPECT_EQ(amount_rules.first_method(invoice(), 1, QStringLiteral("101")), 23200);  // 10,000 + 13,200
    const commission_rules quantity_rules({q}, {}, {{2, by_quantity}});
    EXPECT_EQ(quantity_rules.first_method(invoice(), 1, QStringLiteral("101")), 37600);  // 4% of 940,000
    // Slot 2 reads the table at quantity 0: the first band, 1% of 840,000.
    EXPECT_EQ(quantity_rules.first_method(invoice(), 2, QStringLiteral("101")), 8400);
    const commission_rules missing({r}, {}, {});
    EXPECT_EQ(missing.first_method(invoice(), 1, QStringLiteral("101")), 0);
}

TEST(commission_rules, rule_choice_settlement_and_cancelled_invoices) {
    // The newer rule wins whether it is for the slot or for every slot.
    const commission_rules rules({rule(1, QStringLiteral("101"), QStringLiteral("نماينده فروش 2"), 0, 100,
                                       QStringLiteral("1402/05/01")),
                                  rule(2, QStringLiteral("101"), QStringLiteral("همه موارد"), 0, 200,
                                       QStringLiteral("1402/07/01")),
                                  rule(3, QStringLiteral("101"), QStringLiteral("نماينده فروش 3"), 0, 300,
                                       QStringLiteral("1402/01/01"))},
                                 {}, {});
    commission_invoice inv = invoice();
    // The slot's own rule, dated two months earlier at 1 percent, would have given 8,400.
    EXPECT_EQ(rules.first_method(inv, 2, QStringLiteral("101")), 16800);  // 2% of 840,000
    EXPECT_EQ(rules.first_method(inv, 1, QStringLiteral("101")), 18800);  // 2% of 940,000
    EXPECT_EQ(rules.first_method(inv, 1, QStringLiteral("999")), 0);      // no rule

    commission_rule settled_only = rule(1, QStringLiteral("101"), QStringLiteral("همه موارد"), 0, 250);
    settled_only.only_factor_ok = true;
    const commission_rules strict({settled_only}, {}, {});
    EXPECT_EQ(strict.first_method(inv, 1, QStringLiteral("101")), 23500);
    inv.settled = false;
    EXPECT_EQ(strict.first_method(inv, 1, QStringLiteral("101")), 0);

    // A cancelled invoice earns on its header and quantities, not on its lines.
    commission_invoice cancelled = invoice();
    // The per-unit way still finds 10 units and pays 1,500. The way with listed items drops to 0
    // altogether, its 1 percent on the unlisted items included.
    cancelled.batel = true;
    const commission_rules on_header({rule(1, QStringLiteral("101"), QStringLiteral("همه موارد"), 1, 150 * H)}, {}, {});
    EXPECT_EQ(on_header.first_method(cancelled, 1, QStringLiteral("101")), 1500);
    const commission_rules on_lines({with_items(rule(1, QStringLiteral("101"), QStringLiteral("همه موارد"), 2, 100))},
                                    {}, {});
    EXPECT_EQ(on_lines.first_method(cancelled, 1, QStringLiteral("101")), 0);
}

TEST(commission_rules, item_windows) {
    commission_rule r = rule(1, QStringLiteral("101"), QStringLiteral("همه موارد"), 4, 0);
    // An item row whose window misses the line does not block the next row for the same item: P1
    // goes on to the 1 percent row.
    commission_item dated = item(1, 1, QStringLiteral("P1"), 500, 0);
    dated.date1 = QStringLiteral("1403/03/01");  // after the line's date: P1 earns nothing
    commission_item open = item(1, 2, QStringLiteral("P1"), 100, 0);
    open.money1 = 300000 * H;  // the line's amount is on the lower bound
    commission_item p3 = item(1, 3, QStringLiteral("P3"), 0, 10 * H);
    p3.date1 = QStringLiteral("1403/02/10");
    p3.date2 = QStringLiteral("1403/02/10");
    r.items = {dated, open, p3};
    const commission_rules rules({r}, {}, {});
    EXPECT_EQ(rules.first_method(invoice(), 1, QStringLiteral("101")), 3000 + 50);  // 1% of 300,000; 5 × 10
}

TEST(commission_rules, second_method_above_base_price) {
    // An agent needs a rule for the slot, but the item rows of his rules for other slots then
    // count too. Slots 1 and 3 both come to -800: P1 takes 100 × 2 = 200 from rule 2, ahead of the
    // 2,000 of rule 1, and P3 takes -1,000 from rule 1.
    commission_rule slot1 = rule(1, QStringLiteral("202"), QStringLiteral("نماينده فروش 1"), 0, 0);
    commission_item p1 = item(1, 1, QStringLiteral("P1"), 1000, 0);
    // In this method money1 is the base price and not the lower bound of an amount window, as it
    // is in the first.
    p1.money1 = 140000 * H;  // (150,000 - 140,000) × 2 × 10% = 2,000
    commission_item p3 = item(1, 2, QStringLiteral("P3"), 1000, 0);
    p3.money1 = 40000 * H;  // (38,000 - 40,000) × 5 × 10% = -1,000
    slot1.items = {p1, p3};
    commission_rule slot3 = rule(2, QStringLiteral("202"), QStringLiteral("نماينده فروش 3"), 0, 0);
    commission_item p2 = item(2, 1, QStringLiteral("P2"), 0, 700 * H);
    p2.date1 = QStringLiteral("1403/01/01");
    p2.date2 = QStringLiteral("1403/01/31");  // the line's date is outside
    commission_item p1_new = item(2, 2, QStringLiteral("P1"), 0, 100 * H);  // the newer rule's row comes first
    slot3.items = {p2, p1_new};
    const commission_rules rules({}, {slot1, slot3}, {});
    commission_invoice inv = invoice();
    EXPECT_EQ(rules.second_method(inv, 1, QStringLiteral("202")), 200 - 1000);
    EXPECT_EQ(rules.second_method(inv, 2, QStringLiteral("202")), 0);  // no rule for slot 2
    EXPECT_EQ(rules.second_method(inv, 3, QStringLiteral("202")), 200 - 1000);
    inv.batel = true;
    EXPECT_EQ(rules.second_method(inv, 1, QStringLiteral("202")), 0);

    // The worked example: 900 sold against a base of 1,000, 3 units at 10 percent.
    commission_rule r = rule(1, QStringLiteral("202"), QStringLiteral("همه موارد"), 0, 0);
    // (900 - 1,000) × 3 × 10 percent = -30: a sale below the base price gives a negative
    // commission, which is not cut off at 0.
    commission_item x = item(1, 1, QStringLiteral("X"), 1000, 0);
    x.money1 = 1000 * H;
    r.items = {x};
    commission_invoice one;
    one.lines = {{QStringLiteral("X"), QStringLiteral("1403/01/05"), 3 * H, 900 * H, 2700 * H}};
    EXPECT_EQ(commission_rules({}, {r}, {}).second_method(one, 1, QStringLiteral("202")), -30);
}

TEST(commission_rules, one_agent_on_two_slots_is_counted_once_per_slot) {
    const commission_rules rules({rule(1, QStringLiteral("101"), QStringLiteral("همه موارد"), 0, 250)}, {}, {});
    commission_invoice inv = invoice();
    inv.agents = {QStringLiteral("101"), QStringLiteral("101"), QStringLiteral("000"), QStringLiteral(" ")};
    // The result has one optional per slot: no value for a slot without an agent, as distinct from
    // an agent who earns 0.
    const auto earned = rules.invoice_commission(inv, commission_method::first);
    ASSERT_TRUE(earned[0] && earned[1]);
    EXPECT_EQ(*earned[0], 23500);  // 2.5% of 940,000
    EXPECT_EQ(*earned[1], 21000);  // 2.5% of 840,000
    EXPECT_FALSE(earned[2]);       // a code of zeros leaves the slot empty
    EXPECT_FALSE(earned[3]);

    // 2.5 percent of 1,000,001 is 25,000.025.
    commission_invoice odd;
    odd.agents = {QStringLiteral("101"), {}, {}, {}};
    odd.sum_amount = 1000001 * H;
    EXPECT_EQ(*rules.invoice_commission(odd, commission_method::first)[0], 25000);
}

TEST(commission_rules, run_checks) {
    const QString e1 = QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است \n\n لطفا تصحيح نماييد ");
    const QString e2 =
        QStringLiteral(" خطا : تاريخ انتها از تاريخ آخرين سند قطعي شده بزرگتر است \n\n لطفا تصحيح نماييد ");
    // The arguments are the first day, the last day and the date of the last finalised document.
    // Here just the order of the first two is wrong, since the last day is before 1403/05/01.
    EXPECT_EQ(check_commission_run(QStringLiteral("1403/02/01"), QStringLiteral("1403/01/01"),
                                   QStringLiteral("1403/05/01")),
              e1);
    EXPECT_EQ(check_commission_run(QStringLiteral("1403/01/01"), QStringLiteral("1403/06/01"),
                                   QStringLiteral("1403/05/01")),
              e2);
    // Blank dates are equal to one another, so neither comparison refuses them.
    EXPECT_FALSE(check_commission_run(QStringLiteral("    /  /  "), QStringLiteral("    /  /  "),
                                      QStringLiteral("    /  /  ")));
}

}  // namespace
