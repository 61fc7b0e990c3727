// The wide list-style invoice layouts: their header blocks, per-line columns, totals and closing
// blocks, rendered to the recording target.
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../masterdata/masterdata_fixture.h"
#include "invoice_print_fixture.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "printing/invoice_wide_forms.h"

namespace {

using print_test::printed;

// Adds nothing to its base; its own name makes these tests a separate parameterized suite, which
// has to be instantiated once at the end of the file.
class invoice_wide_forms : public print_test::invoice_print_case {};

// Builds one addition row for an invoice. The amount is signed: negative makes a deduction, 0
// makes a row that the forms leave blank or hidden. The name is decoded as UTF-8 because the
// callers pass Persian literals.
sales::sale_invoice_addition addition(const char* name, qint64 rials) {
    sales::sale_invoice_addition a;
    a.name = QString::fromUtf8(name);
    a.amount = core::money::from_rials(rials);
    return a;
}

}  // namespace

// The percentage is discounts * 100 / amount as a whole number, and exact halves go to the even
// neighbour: 12.5 gives 12 but 13.5 gives 14, where rounding halves up would give 13 for the
// first. A zero amount has no percentage, so the result is an empty string whatever the discount.
TEST(invoice_discount_percent, rounds_halves_to_the_even_neighbour_and_leaves_a_zero_amount_empty) {
    struct row {
        qint64 amount, discounts;
        const char* expected;
    };
    // The sign of either argument carries through without changing the rule: -12.5 gives -12 and
    // -13.5 gives -14. 126 of 1000 is 12.6, no half, and rounds to 13 as usual. A zero discount on
    // a real amount prints "0", which differs from the empty text for a zero amount.
    for (const row& c : {row{1000, 125, "12"}, row{1000, 135, "14"}, row{1000, 126, "13"}, row{1000, 0, "0"},
                         row{3, 1, "33"}, row{-1000, 125, "-12"}, row{1000, -135, "-14"}, row{0, 50, ""}})
        EXPECT_EQ(printing::discount_percent(c.amount, c.discounts), QString::fromLatin1(c.expected))
            << c.amount << " " << c.discounts;
}

// Follows form 41 from the stored data to the sheet: the request block comes from sale_book, the
// buyer's grade from file_person, the net and percentage columns are worked out per line, and the
// payable is taken from sum_final rather than added up from the lines.
TEST_P(invoice_wide_forms, form41_prints_the_reference_panel_discount_columns_totals_and_two_additions) {
    // The request block is looked up in sale_book, so the table must exist before the rows go in
    // and before the form is rendered.
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_book")});
    // All three rows carry factor 1250, the number of the sample invoice. Serials 88 and 90 share
    // no_sanad 3 and compete, and the lower serial wins; 91 has no_sanad 1 and is not a candidate.
    conn().exec(QStringLiteral(R"(INSERT INTO sale_book ("serial", "date", factor, no_sanad, company) VALUES )"
                               R"((88, '1403/05/01', '1250', 3, 1), (90, '1403/05/02', '1250', 3, 1), )"
                               R"((91, '1403/05/03', '1250', 1, 1))"));
    conn().exec(QStringLiteral("UPDATE file_person SET tabag = 'عمده' WHERE serial = '1001'"));
    auto d = print_test::sample_invoice(2);
    d.invoice.lines[0].amount = core::money::from_rials(1000);
    d.invoice.lines[0].takhfif = core::money::from_rials(100);
    d.invoice.lines[0].takhfif_s = core::money::from_rials(25);
    // Quantities are held in millionths: 1500000 units are 1.5 and 1250000 are 1.25.
    d.invoice.lines[0].carton = core::quantity::from_units(1500000);
    d.invoice.lines[0].quantity = core::quantity::from_units(1250000);
    d.invoice.lines[1].amount = core::money::from_rials(1000);
    d.invoice.lines[1].takhfif = core::money::from_rials(100);
    d.invoice.lines[1].takhfif_s = core::money::from_rials(35);
    d.invoice.lines[1].quantity = core::quantity::from_units(2000000);
    d.invoice.person_sale4 = QStringLiteral("D-4");
    d.invoice.sanad_stock = 314;
    // Four rows for a form with two addition slots: an empty one, a filled one and two that have
    // no place on the sheet.
    d.invoice.additions = {addition("", 0), addition("حمل", 7000), addition("سوم", 9), addition("چهارم", 9)};
    // Same size as the lines' net total of 1,740 but negative, so the sign tells which of the two
    // figures a field prints.
    d.sum_final = core::money::from_rials(-1740);
    const printed p = render(QStringLiteral("sale_sanad_num41_REP"), d);
    // The checks below address page 1, so a wrong page count ends the test here and dumps what was
    // drawn.
    ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
    // The returned text is empty when nothing lies beyond the paper's edge; otherwise it becomes
    // the failure message.
    EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
    EXPECT_EQ(p.text(1, QStringLiteral("mperson1")), QStringLiteral("شركت نمونه فروش"));
    EXPECT_EQ(p.text(1, QStringLiteral("mtel1")), QStringLiteral("021-1234"));
    EXPECT_EQ(p.text(1, QStringLiteral("request")), QStringLiteral("88"));  // the first pro-forma of that number
    EXPECT_EQ(p.text(1, QStringLiteral("request_date")), QStringLiteral("1403/05/01"));
    EXPECT_EQ(p.text(1, QStringLiteral("haval")), QStringLiteral("314"));
    EXPECT_EQ(p.text(1, QStringLiteral("visitor")), QStringLiteral("فروشنده"));
    EXPECT_EQ(p.text(1, QStringLiteral("visitor_code")), QStringLiteral("1001"));
    EXPECT_EQ(p.text(1, QStringLiteral("pakhsh")), QStringLiteral("D-4"));
    EXPECT_EQ(p.text(1, QStringLiteral("tabag")), QStringLiteral("عمده"));
    EXPECT_EQ(p.text(1, QStringLiteral("mtel2")), QStringLiteral("071-5555"));
    EXPECT_EQ(p.texts(QStringLiteral("vaheed")), (std::vector<QString>{QStringLiteral("عدد"), QStringLiteral("عدد")}));
    // Amount less both discounts: 1000 - 100 - 25 = 875 and 1000 - 100 - 35 = 865.
    EXPECT_EQ(p.texts(QStringLiteral("amount_f")), (std::vector<QString>{QStringLiteral("875"), QStringLiteral("865")}));
    EXPECT_EQ(p.texts(QStringLiteral("takhfif_darsad")), (std::vector<QString>{QStringLiteral("12"), QStringLiteral("14")}));
    // The fixed "###,###.##" of quantity and unit price prints a whole value without a point,
    // which on a right-to-left sheet would stand before the digits and read as a fraction.
    EXPECT_EQ(p.texts(QStringLiteral("quantity11")), (std::vector<QString>{QStringLiteral("1.25"), QStringLiteral("2")}));
    EXPECT_EQ(p.texts(QStringLiteral("fee1")), (std::vector<QString>{QStringLiteral("1,000"), QStringLiteral("2,000")}));
    // The totals row prints whole quantities although the lines keep their fraction: 1.25 + 2 =
    // 3.25 is shown as 3.
    EXPECT_EQ(p.text(1, QStringLiteral("quantity1")), QStringLiteral("3"));
    EXPECT_EQ(p.text(1, QStringLiteral("carton1")), QStringLiteral("2"));
    EXPECT_EQ(p.text(1, QStringLiteral("amount1")), QStringLiteral("2,000"));
    // Totals only the second discount, 25 + 35; the 100 on each line is not part of it.
    EXPECT_EQ(p.text(1, QStringLiteral("takhfif_s1")), QStringLiteral("60"));
    // The sum of the net column, 875 + 865, and so independent of the negative payable below.
    EXPECT_EQ(p.text(1, QStringLiteral("sum_amount_f")), QStringLiteral("1,740"));
    // Row 1 has no amount: slot 1 stays empty, slot 2 shows row 2, later rows are not printed.
    EXPECT_TRUE(p.text(1, QStringLiteral("MMONEY1")).isEmpty());
    EXPECT_EQ(p.text(1, QStringLiteral("MMONEY2")), QStringLiteral("7,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("MDESC2")), QStringLiteral("حمل"));
    // The third slot belongs to the payable, which is why only two additions fit on this form.
    EXPECT_EQ(p.text(1, QStringLiteral("MMONEY3")), QStringLiteral("-1,740"));  // a negative payable keeps its sign
    EXPECT_EQ(p.text(1, QStringLiteral("MDESC3")), QStringLiteral("جمع کل فاکتور"));
    EXPECT_TRUE(p.text(1, QStringLiteral("sum_col_desc")).endsWith(QStringLiteral(" ريال ")));
    // A payable of 0 prints as the screen's label shows it: nothing.
    d.sum_final = core::money();
    // Only the payable changed since the first print, so an empty third slot can come from nothing
    // else.
    EXPECT_TRUE(render(QStringLiteral("sale_sanad_num41_REP"), d).text(1, QStringLiteral("MMONEY3")).isEmpty());
}

// Form 41 does not repeat its header. A change that moves the header block into a per-page band
// would show MFACTOR on page 2 and fail here.
TEST_P(invoice_wide_forms, form41_prints_its_header_block_once_and_later_pages_carry_only_lines) {
    // The table is created but left empty: the lookup must run and find nothing, which leaves the
    // request field blank instead of failing the print.
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_book")});
    // Forty lines are enough to push the form onto a second page, which the assertion below
    // confirms before page 2 is examined.
    const printed p = render(QStringLiteral("sale_sanad_num41_REP"), print_test::sample_invoice(40));
    ASSERT_GE(p.pages, 2) << p.dump().toStdString();
    EXPECT_TRUE(p.shown(1, QStringLiteral("MFACTOR")));
    EXPECT_FALSE(p.shown(2, QStringLiteral("MFACTOR")));
    EXPECT_TRUE(p.text(1, QStringLiteral("request")).isEmpty());  // no pro-forma of that number
    // One row number per line over all pages together, so no line is lost or printed twice at a
    // page break.
    EXPECT_EQ(p.texts(QStringLiteral("radif")).size(), 40u);
    // The totals are drawn once for the whole invoice, and the next check places them on the last
    // page.
    EXPECT_EQ(p.texts(QStringLiteral("sum_amount_f")).size(), 1u);
    EXPECT_TRUE(p.shown(p.pages, QStringLiteral("sum_amount_f")));
    EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
}

// Form 43 adds nothing up for its three totals: they are the sum_amount, sum_sayer and sum_final
// handed to it. The test also covers its five addition slots and, unlike form 41, a header on
// later pages.
TEST_P(invoice_wide_forms, form43_takes_the_screens_totals_lists_five_additions_and_repeats_its_header) {
    // The letters show the order of the two parts: fax2 is printed first and fax1 second, giving
    // A-B.
    conn().exec(QStringLiteral("UPDATE file_person SET fax1 = 'B', fax2 = 'A' WHERE serial = '1001'"));
    auto d = print_test::sample_invoice(2);
    // This form prints whole quantities, and 2.5 comes out as 3. That is not the half-to-even rule
    // of discount_percent, which would give 2.
    d.invoice.lines[1].quantity = core::quantity::from_units(2500000);
    d.invoice.lines[0].description = QStringLiteral("شرح يك");
    d.invoice.additions.clear();
    // Each row's amount is its number times 1000, so a printed figure tells which row it came
    // from. Row 3 gets 0.
    for (int i = 1; i <= 7; ++i) d.invoice.additions.push_back(addition("رديف", i == 3 ? 0 : i * 1000));
    d.sum_amount = core::money::from_rials(5000);
    // Equals all the additions together, 1000 + 2000 + 4000 + 5000 + 6000 + 7000, so the total
    // includes rows 6 and 7 even though the list stops at five.
    d.sum_sayer = core::money::from_rials(25000);
    d.sum_final = core::money::from_rials(29900);
    const printed p = render(QStringLiteral("sale_sanad_num43_REP"), d);
    ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
    EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
    EXPECT_EQ(p.text(1, QStringLiteral("company_name1")), QStringLiteral("شركت نمونه فروش"));
    EXPECT_EQ(p.text(1, QStringLiteral("mfax2")), QStringLiteral("A-B"));
    EXPECT_EQ(p.text(1, QStringLiteral("mtel2")), QStringLiteral("071-5555"));
    EXPECT_EQ(p.texts(QStringLiteral("quantity1")), (std::vector<QString>{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(p.texts(QStringLiteral("attach1")).front(), QStringLiteral("شرح يك"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum1")), QStringLiteral("5,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum2")), QStringLiteral("25,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum3")), QStringLiteral("29,900"));
    EXPECT_TRUE(p.text(1, QStringLiteral("sum_name")).endsWith(QStringLiteral(" ريال تمام")));
    // Slot k shows row k: row 3 has no amount and leaves its slot hidden; rows 6 and 7 are not listed.
    EXPECT_TRUE(p.shown(1, QStringLiteral("label_add")));
    EXPECT_EQ(p.text(1, QStringLiteral("MMONEY2")), QStringLiteral("2,000"));
    // The gap stays where it is. If later rows moved up to fill it, slot 3 would show 4,000 and
    // slot 5 would show 6,000.
    EXPECT_FALSE(p.shown(1, QStringLiteral("MMONEY3")));
    EXPECT_EQ(p.text(1, QStringLiteral("MMONEY5")), QStringLiteral("5,000"));
    EXPECT_FALSE(p.shown(1, QStringLiteral("MMONEY6")));
    EXPECT_EQ(p.text(1, QStringLiteral("Label60")), QStringLiteral("** قيمتها بر اساس پرداخت 120 روزه ميباشد **"));

    // Without additions, fax or sums: the list stays hidden, the fax a lone hyphen, sum2 empty.
    conn().exec(QStringLiteral("UPDATE file_person SET fax1 = '', fax2 = '' WHERE serial = '1001'"));
    // The stored fax numbers, the additions and the sum are all blank for this second print, which
    // is why three different empty cases can be checked on one sheet.
    d.invoice.additions.clear();
    d.sum_sayer = core::money::from_rials(0);
    const printed q = render(QStringLiteral("sale_sanad_num43_REP"), d);
    EXPECT_FALSE(q.shown(1, QStringLiteral("label_add")));
    EXPECT_EQ(q.text(1, QStringLiteral("mfax2")), QStringLiteral("-"));
    EXPECT_TRUE(q.text(1, QStringLiteral("sum2")).isEmpty());

    // Uses a fresh sample rather than the changed invoice, with enough lines for a second page.
    const printed many = render(QStringLiteral("sale_sanad_num43_REP"), print_test::sample_invoice(60));
    ASSERT_GE(many.pages, 2);
    EXPECT_TRUE(many.shown(2, QStringLiteral("MPERSON2")));  // the header repeats on every page
    // Only the header repeats; the closing totals still appear a single time.
    EXPECT_EQ(many.texts(QStringLiteral("sum3")).size(), 1u);
}

// Form 51 has three addition slots, but its closing total is the sum_final it is given, so
// additions without a slot are still paid for.
TEST_P(invoice_wide_forms, form51_prints_units_remarks_three_addition_slots_and_the_screens_totals) {
    auto d = print_test::sample_invoice(2);
    d.invoice.lines[1].quantity = core::quantity::from_units(2500000);
    d.invoice.lines[1].part = QStringLiteral("P9");  // no such item: its unit prints empty
    // The first row has no amount and keeps slot 1 blank; rows 4 and 5 exceed the three slots and
    // must not appear.
    d.invoice.additions = {addition("يك", 0), addition("دو", 2000), addition("سه", 3000), addition("چهار", 4000),
                           addition("پنج", 5000)};
    d.sum_amount = core::money::from_rials(5000);
    // 5,000 for the goods plus 2,000 + 3,000 + 4,000 + 5,000 of additions makes 19,000. A total
    // built from the printed slots would stop at 10,000.
    d.sum_final = core::money::from_rials(19000);
    const printed p = render(QStringLiteral("sale_sanad_num51_REP"), d);
    ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
    EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
    EXPECT_EQ(p.text(1, QStringLiteral("Label42")), QStringLiteral(" پيش فاكتور فروش کالا"));
    EXPECT_EQ(p.text(1, QStringLiteral("maddress")), QStringLiteral("كوچه دوم"));
    // The recorder returns only the texts that were drawn, so a list can be shorter than the
    // number of lines and its positions then do not match line numbers.
    EXPECT_EQ(p.texts(QStringLiteral("vaheed")), std::vector<QString>{QStringLiteral("عدد")});  // nothing drawn for P9
    EXPECT_EQ(p.texts(QStringLiteral("quantity1")), (std::vector<QString>{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(p.text(1, QStringLiteral("attach")), QStringLiteral("تحويل در انبار"));
    EXPECT_TRUE(p.text(1, QStringLiteral("sum_ADD1")).isEmpty());
    EXPECT_EQ(p.text(1, QStringLiteral("ADD_NAME2")), QStringLiteral("دو"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_ADD3")), QStringLiteral("3,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_SUM")), QStringLiteral("5,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_COL")), QStringLiteral("19,000"));  // includes rows 4 and 5
    EXPECT_TRUE(p.text(1, QStringLiteral("sum_name")).endsWith(QStringLiteral(" ريال تمام")));
    // Searches every drawn item, not one field, so row 4 would be caught wherever it was printed.
    for (const auto& it : p.items) EXPECT_NE(it.text, QStringLiteral("چهار"));
}

// Each line finds its lot by the invoice's sanad_stock and the line's item. The additions fill
// takhfif2 to takhfif4, since takhfif1 holds the invoice's own discount.
TEST_P(invoice_wide_forms, form59_prints_each_lines_lot_from_the_issue_note_and_deductions_without_their_minus) {
    masterdata_test::create_tables(conn(), {QStringLiteral("stock_book_radif")});
    // Only rows of serial 55 with no_sanad 2 may match. LOT-B is inserted before LOT-A but has the
    // higher radif, so taking rows in insertion order would print the wrong lot. The P2 rows fail
    // on one key each: one has no_sanad 1, the other belongs to serial 56.
    conn().exec(QStringLiteral(
        R"(INSERT INTO stock_book_radif ("serial", no_sanad, part, radif, lot_number, tolid_date, expire_date, company) )"
        R"(VALUES (55, 2, 'P1', 2, 'LOT-B', '1402/01/01', '1404/01/01', 1), )"
        R"((55, 2, 'P1', 1, 'LOT-A', '1402/02/02', '1405/02/02', 1), (55, 1, 'P2', 1, 'IN', '', '', 1), )"
        R"((56, 2, 'P2', 1, 'OTHER', '', '', 1))"));
    auto d = print_test::sample_invoice(4);  // items P1, P2, P0, P1
    d.invoice.sanad_stock = 55;
    d.invoice.lines[1].quantity = core::quantity::from_units(2500000);
    // The first name has spaces around it and a negative amount: the form trims the name and
    // prints the amount without its minus, as 50,000. The fourth row has no slot.
    d.invoice.additions = {addition(" كسر ", -50000), addition("اضافه", 30000), addition("", 0), addition("چهارم", 7)};
    d.sum_amount = core::money::from_rials(30000);
    d.sum_takhfif = core::money::from_rials(200);
    d.sum_final = core::money::from_rials(9800);
    const printed p = render(QStringLiteral("sale_sanad_num59_REP"), d);
    ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
    EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
    EXPECT_EQ(p.text(1, QStringLiteral("MFACTOR")), QStringLiteral("1250"));
    EXPECT_EQ(p.text(1, QStringLiteral("mperson")), QStringLiteral("آقاي دكتر علي احمدي"));
    // Both P1 lines take the note's first row of P1; P2 and P0 have no issue row on this note.
    EXPECT_EQ(p.texts(QStringLiteral("part")), (std::vector<QString>{QStringLiteral("LOT-A"), QStringLiteral("LOT-A")}));
    EXPECT_EQ(p.texts(QStringLiteral("expire")),
              (std::vector<QString>{QStringLiteral("1405/02/02"), QStringLiteral("1405/02/02")}));
    // Fractions are kept here, so 2.5 stays 2.5 where forms 43 and 51 print 3.
    EXPECT_EQ(p.texts(QStringLiteral("quantity")),
              (std::vector<QString>{QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("3"), QStringLiteral("4")}));
    // Slot numbers run one ahead of the additions: the first addition is takhfif2, the second
    // takhfif3 and the zero one takhfif4.
    EXPECT_EQ(p.text(1, QStringLiteral("takhfif2")), QStringLiteral("50,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("takhfif_name2")), QStringLiteral("كسر"));
    EXPECT_EQ(p.text(1, QStringLiteral("takhfif3")), QStringLiteral("30,000"));
    EXPECT_TRUE(p.text(1, QStringLiteral("takhfif4")).isEmpty());
    for (const auto& it : p.items) EXPECT_NE(it.text, QStringLiteral("چهارم"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_col")), QStringLiteral("9,800"));
    EXPECT_EQ(p.text(1, QStringLiteral("takhfif1")), QStringLiteral("200"));
    EXPECT_EQ(p.text(1, QStringLiteral("mattach")), QStringLiteral("تحويل در انبار"));

    // Not stored yet: no number; no issue note: no lots.
    d.invoice.serial = 0;
    // With sanad_stock 0 the lots vanish although the rows of note 55 are still in the table, so
    // the lookup depends on the invoice's reference and not on the item alone.
    d.invoice.sanad_stock = 0;
    const printed q = render(QStringLiteral("sale_sanad_num59_REP"), d);
    EXPECT_TRUE(q.text(1, QStringLiteral("MFACTOR")).isEmpty());
    EXPECT_TRUE(q.texts(QStringLiteral("part")).empty());
}

// The lot's dates print as stored, trimmed: a date stored blank prints its bare separators.
TEST_P(invoice_wide_forms, form59_prints_the_lots_dates_as_stored) {
    masterdata_test::create_tables(conn(), {QStringLiteral("stock_book_radif")});
    // P1 has a production date but a blank expiry, P2 the reverse, so each column shows one real
    // and one blank date and a mix-up of the two would be noticed.
    conn().exec(QStringLiteral(
        R"(INSERT INTO stock_book_radif ("serial", no_sanad, part, radif, lot_number, tolid_date, expire_date, company) )"
        R"(VALUES (55, 2, 'P1', 1, 'LOT-A', '1402/02/02', '    /  /  ', 1), (55, 2, 'P2', 1, 'LOT-B', '    /  /  ', )"
        R"('1406/03/03', 1))"));
    auto d = print_test::sample_invoice(2);  // items P1, P2
    d.invoice.sanad_stock = 55;
    const printed p = render(QStringLiteral("sale_sanad_num59_REP"), d);
    // Trimming removes the outer spaces only; the two between the separators remain, giving "/
    // /".
    EXPECT_EQ(p.texts(QStringLiteral("tolid")), (std::vector<QString>{QStringLiteral("1402/02/02"), QStringLiteral("/  /")}));
    EXPECT_EQ(p.texts(QStringLiteral("expire")), (std::vector<QString>{QStringLiteral("/  /"), QStringLiteral("1406/03/03")}));
}

// Prints one invoice twice: form 50 with prices and the buyer's balance, then the exit note with
// centres and quantities. Both read stored rows as well as the invoice in memory, so the tables
// are filled before either is rendered.
TEST_P(invoice_wide_forms, form50_states_the_buyers_balance_and_its_exit_note_lists_centres_without_prices) {
    masterdata_test::create_tables(conn(), {QStringLiteral("hasab_sanad"), QStringLiteral("hasab_sanad_radif"),
                                            QStringLiteral("center"), QStringLiteral("sale_book_radif")});
    // Ties the buyer to account 1101; the balance is gathered from voucher lines carrying that
    // number, and the 2201 line stays out of it.
    conn().exec(QStringLiteral("UPDATE file_person SET hasab = '1101' WHERE serial = '1001'"));
    // The final flag sits on the voucher head, not on its lines, so the balance has to join the
    // two tables by serial.
    conn().exec(QStringLiteral(R"(INSERT INTO hasab_sanad ("serial", final, company) VALUES (1, '1', 1), (2, '1', 1), )"
                               R"((3, '0', 1))"));
    // Final vouchers: debit 1,500,000 and credit 400,000; the draft voucher 3 does not count.
    conn().exec(QStringLiteral(
        R"(INSERT INTO hasab_sanad_radif ("serial", "number", debit, credit, company) VALUES )"
        R"((1, '1101', 1000000, 0, 1), (2, '1101', 500000, 400000, 1), (3, '1101', 0, 9000000, 1), )"
        R"((1, '2201', 0, 1000000, 1))"));
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('C1', 'مركز شمال', 1), "
                               "('C2', 'مركز جنوب', 1)"));
    // The first line is stored in centre C1 and changed to C2 on the screen since; the second is
    // not stored: the note names the stored centre only.
    conn().exec(QStringLiteral(R"(INSERT INTO sale_book_radif ("serial", no_sanad, radif, part, center, company) )"
                               R"(VALUES (7, 1, 1, 'P1', 'C1', 1), (7, 1, 2, 'P2', 'C2', 2), (7, 2, 2, 'P2', 'C2', 1))"));
    auto d = print_test::sample_invoice(2);
    d.invoice.lines[0].center = QStringLiteral("C2");
    d.invoice.lines[1].center = QStringLiteral("C2");
    d.invoice.lines[0].dish = QStringLiteral("ايران");
    d.invoice.lines[1].quantity = core::quantity::from_units(2500000);
    // Two different references on one invoice: form 50 prints hasab, 77, in its msanad_stock
    // field, while the exit note prints sanad_stock, 55, as its own number.
    d.invoice.hasab = 77;
    d.invoice.sanad_stock = 55;
    // Five rows against four slots: row 2 leaves its slot blank and row 5 is not printed.
    d.invoice.additions = {addition("يك", 100), addition("دو", 0), addition("سه", 300), addition("چهار", 400),
                           addition("پنج", 500)};
    d.sum_final = core::money::from_rials(1234000);
    const printed p = render(QStringLiteral("sale_sanad_num50_REP"), d);
    ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
    EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
    // The figure comes from the vouchers: 1,500,000 - 400,000 = 1,100,000. The payable of
    // 1,234,000 is not added on top. Debit exceeds credit here, which selects the debtor wording.
    EXPECT_EQ(p.text(1, QStringLiteral("text1")),
              QStringLiteral("جمع مبلغ بدهکاري شما با احتساب اين فاکتور مبلغ 1,100,000 ريال ميباشد"));
    EXPECT_EQ(p.text(1, QStringLiteral("msanad_stock")), QStringLiteral("77"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_add1")), QStringLiteral("100"));
    EXPECT_TRUE(p.text(1, QStringLiteral("sum_add2")).isEmpty());
    EXPECT_EQ(p.text(1, QStringLiteral("add_name4")), QStringLiteral("چهار"));
    for (const auto& it : p.items) EXPECT_NE(it.text, QStringLiteral("پنج"));
    EXPECT_EQ(p.text(1, QStringLiteral("amount1")), QStringLiteral("1,234,000"));
    EXPECT_TRUE(p.text(1, QStringLiteral("sorat")).startsWith(QStringLiteral("جمع كل  ")));
    EXPECT_TRUE(p.text(1, QStringLiteral("sorat")).endsWith(QStringLiteral(" ريال تمام")));
    EXPECT_EQ(p.texts(QStringLiteral("mvahead")), (std::vector<QString>{QStringLiteral("عدد"), QStringLiteral("عدد")}));
    // This total keeps its fraction, 1 + 2.5; the exit note below rounds the same sum to a whole
    // number.
    EXPECT_EQ(p.text(1, QStringLiteral("Field421")), QStringLiteral("3.5"));
    // The country column prints each line's own.
    ASSERT_FALSE(p.texts(QStringLiteral("Field432")).empty());
    EXPECT_EQ(p.texts(QStringLiteral("Field432")).front(), QStringLiteral("ايران"));

    const printed note = render(QStringLiteral("stock_haval_8_1_REP"), d);
    ASSERT_EQ(note.pages, 1) << note.dump().toStdString();
    EXPECT_TRUE(note.outside_paper().isEmpty()) << note.outside_paper().toStdString();
    EXPECT_EQ(note.text(1, QStringLiteral("mserial")), QStringLiteral("55"));
    EXPECT_EQ(note.text(1, QStringLiteral("MPERSON")), QStringLiteral("علي احمدي"));
    EXPECT_EQ(note.text(1, QStringLiteral("maddress")), QStringLiteral("كوچه دوم"));
    EXPECT_EQ(note.texts(QStringLiteral("center_name")), std::vector<QString>{QStringLiteral("مركز شمال")});
    ASSERT_FALSE(note.texts(QStringLiteral("Field475")).empty());
    EXPECT_EQ(note.texts(QStringLiteral("Field475")).front(), QStringLiteral("ايران"));
    EXPECT_EQ(note.texts(QStringLiteral("quantity11")),
              (std::vector<QString>{QStringLiteral("1"), QStringLiteral("2.5")}));
    EXPECT_EQ(note.text(1, QStringLiteral("sum_quantity")), QStringLiteral("4"));  // 3.5 rounded
    EXPECT_TRUE(note.text(1, QStringLiteral("Label55")).startsWith(QStringLiteral(" امضا خريدار و تحويل گيرنده ")));
    EXPECT_EQ(note.text(1, QStringLiteral("mattach")), QStringLiteral("تحويل در انبار"));
    EXPECT_FALSE(note.shown(1, QStringLiteral("fee")));

    // Debit equal to credit: creditor, and no amount; a blank remark hides the note's remark.
    conn().exec(QStringLiteral(R"(UPDATE hasab_sanad_radif SET debit = 0, credit = 1000000 WHERE "serial" = 2)"));
    d.invoice.attach.clear();
    // Both sides now stand at 1,000,000. Only a debit above the credit counts as debt, so a zero
    // balance takes the creditor wording, and the blank amount leaves two spaces in the sentence.
    EXPECT_EQ(render(QStringLiteral("sale_sanad_num50_REP"), d).text(1, QStringLiteral("text1")),
              QStringLiteral("جمع مبلغ بستانکاري شما با احتساب اين فاکتور مبلغ  ريال ميباشد"));
    // The remark is hidden altogether, not drawn as an empty text; shown() tells these two apart.
    EXPECT_FALSE(render(QStringLiteral("stock_haval_8_1_REP"), d).shown(1, QStringLiteral("mattach")));
}

// One invoice on two related layouts: form 9 shows no percentage column, while form 58, rendered
// under the name sale_sanad_num60_REP, does.
TEST_P(invoice_wide_forms, forms9_and_58_print_remarks_discount_shares_and_the_screens_payable_total) {
    // Only P1 gets a remark, so the item names with and without one can be compared on the same
    // sheet.
    conn().exec(QStringLiteral("UPDATE stock_part SET attach = 'قرمز' WHERE number = 'P1'"));
    // Adds two more numbers for the buyer. The one with radif 2 ends up in mfax; the one with
    // radif 3 appears in neither field checked below.
    conn().exec(QStringLiteral("INSERT INTO file_person_tel (serial, mahal, tel, company, radif) VALUES ('1001', 'خانه', "
                               "'071-6666', 1, 2), ('1001', 'كار', '071-7777', 1, 3)"));
    auto d = print_test::sample_invoice(4);  // items P1, P2, P0, P1
    // The four lines give 12.5 and 10 percent, a zero discount and a zero amount. The last two
    // print no percentage at all.
    const qint64 amounts[4] = {200000, 200000, 200000, 0}, discounts[4] = {25000, 20000, 0, 0};
    for (int i = 0; i < 4; ++i) {
        d.invoice.lines[size_t(i)].amount = core::money::from_rials(amounts[i]);
        d.invoice.lines[size_t(i)].takhfif = core::money::from_rials(discounts[i]);
    }
    d.invoice.additions.clear();
    for (int i = 1; i <= 7; ++i) d.invoice.additions.push_back(addition("رديف", i * 100));
    // The three amounts of 200,000 without discounts or additions. The form must print this figure
    // as given and not recompute it.
    d.sum_final = core::money::from_rials(600000);
    const printed p9 = render(QStringLiteral("sale_sanad_num9_REP"), d);
    ASSERT_EQ(p9.pages, 1) << p9.dump().toStdString();
    EXPECT_TRUE(p9.outside_paper().isEmpty()) << p9.outside_paper().toStdString();
    EXPECT_EQ(p9.texts(QStringLiteral("field251")).front(), QStringLiteral("كالاي شماره 1  قرمز"));
    // Name and remark are joined by two spaces even when the remark is empty, so the trailing
    // spaces are part of the expected text.
    EXPECT_EQ(p9.texts(QStringLiteral("field251"))[1], QStringLiteral("كالاي شماره 2  "));
    EXPECT_EQ(p9.text(1, QStringLiteral("mtel")), QStringLiteral("071-5555"));
    EXPECT_EQ(p9.text(1, QStringLiteral("mfax")), QStringLiteral("071-6666"));
    // 100 + 200 + 300 + 400 + 500 = 1,500. All seven rows would give 2,800, so this sum follows
    // the printed list and not the invoice.
    EXPECT_EQ(p9.text(1, QStringLiteral("ADD_AMOUNT")), QStringLiteral("1,500"));  // rows 1 to 5 only
    EXPECT_EQ(p9.text(1, QStringLiteral("SUM_AMOUNT")), QStringLiteral("600,000"));
    EXPECT_TRUE(p9.text(1, QStringLiteral("money")).endsWith(QStringLiteral(" ريال تمام")));
    EXPECT_FALSE(p9.shown(1, QStringLiteral("MMONEY6")));
    EXPECT_TRUE(p9.shown(1, QStringLiteral("CheckBox4")));
    EXPECT_FALSE(p9.shown(1, QStringLiteral("darsad")));

    const printed p58 = render(QStringLiteral("sale_sanad_num60_REP"), d);
    ASSERT_EQ(p58.pages, 1) << p58.dump().toStdString();
    EXPECT_TRUE(p58.outside_paper().isEmpty()) << p58.outside_paper().toStdString();
    // Tenths are kept here, unlike discount_percent, which would turn 12.5 into 12. The zero
    // discount prints nothing, where discount_percent gives "0".
    EXPECT_EQ(p58.texts(QStringLiteral("darsad")), (std::vector<QString>{QStringLiteral("12.5"), QStringLiteral("10")}));

    // No additions: the list and its heading stay hidden, the sum prints nothing.
    d.invoice.additions.clear();
    d.invoice.attach.clear();
    const printed bare = render(QStringLiteral("sale_sanad_num9_REP"), d);
    EXPECT_FALSE(bare.shown(1, QStringLiteral("label_add")));
    EXPECT_TRUE(bare.text(1, QStringLiteral("ADD_AMOUNT")).isEmpty());
    EXPECT_FALSE(bare.shown(1, QStringLiteral("mattach")));
}

// The units come from sale_book_serial by the invoice's serial, not from its lines: two sample
// lines lead to three printed units.
TEST_P(invoice_wide_forms, the_serial_attachment_lists_the_invoices_units_by_item_name_then_row) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_book_serial")});
    // The wanted units are inserted in reverse, so the expected order must come from sorting. X
    // has no_sanad 2 and Y belongs to invoice 8, so both are left out. IN-2 has a blank date and
    // is listed all the same.
    conn().exec(QStringLiteral(
        R"(INSERT INTO sale_book_serial ("serial", serial_in, serial_out, part, no_sanad, radif, company, date1) )"
        R"(VALUES (7, 'IN-3', 'OUT-3', 'P2', 1, 3, 1, '1403/01/01'), (7, 'IN-2', 'OUT-2', 'P1', 1, 2, 1, '    /  /  '), )"
        R"((7, 'IN-1', 'OUT-1', 'P1', 1, 1, 1, '1403/01/01'), (7, 'X', 'X', 'P1', 2, 1, 1, ''), )"
        R"((8, 'Y', 'Y', 'P1', 1, 1, 1, ''))"));
    auto d = print_test::sample_invoice(2);
    const printed p = render(QStringLiteral("sale_sanad_num9_1_REP"), d);
    ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
    EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
    EXPECT_EQ(p.text(1, QStringLiteral("MFACTOR")), QStringLiteral("1250"));
    EXPECT_EQ(p.text(1, QStringLiteral("company_name1")), QStringLiteral("شركت نمونه فروش"));
    EXPECT_EQ(p.texts(QStringLiteral("Field350")),
              (std::vector<QString>{QStringLiteral("IN-1"), QStringLiteral("IN-2"), QStringLiteral("IN-3")}));
    EXPECT_EQ(p.texts(QStringLiteral("field352")).front(), QStringLiteral("كالاي 1"));
}

// Each page foot shows the quantity accumulated since the first page, not the page's own sum, so
// only the last foot equals the grand total.
TEST_P(invoice_wide_forms, the_serial_range_attachment_lists_ranges_by_row_with_a_running_quantity_at_each_page_foot) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_book_serial")});
    // The radif is 4 - i, which runs against the insertion order: A1 gets 3, A2 gets 2 and A3 gets
    // 1. The second range names an item missing from the master, so a join that needs the item
    // would drop it.
    for (int i = 1; i <= 3; ++i)
        conn().exec(QStringLiteral(R"(INSERT INTO sale_book_serial ("serial", serial_in, serial_out, part, no_sanad, )"
                                   R"(radif, quantity, company) VALUES (7, ?, ?, ?, 1, ?, ?, 1))"),
                    {QStringLiteral("A%1").arg(i), QStringLiteral("B%1").arg(i), i == 2 ? QStringLiteral("GONE") : QStringLiteral("P1"),
                     4 - i, i == 1 ? 100 : i == 2 ? 250 : 50});
    // Same serial but no_sanad 2. Its quantity of 9999 would show up at once in the total if that
    // condition were lost.
    conn().exec(QStringLiteral(R"(INSERT INTO sale_book_serial ("serial", serial_in, no_sanad, radif, quantity, company) )"
                               R"(VALUES (7, 'OTHER-KIND', 2, 1, 9999, 1))"));
    const printed p = render(QStringLiteral("sale_sanad_num15_1_REP"), print_test::sample_invoice(1));
    ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
    EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
    // By row: radif 1 is A3, radif 3 is A1; the range of an item no longer in the master stays listed.
    EXPECT_EQ(p.texts(QStringLiteral("Field346")),
              (std::vector<QString>{QStringLiteral("A3"), QStringLiteral("A2"), QStringLiteral("A1")}));
    EXPECT_EQ(p.texts(QStringLiteral("radif")),
              (std::vector<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // 100 + 250 + 50; the range of the missing item counts too.
    EXPECT_EQ(p.text(1, QStringLiteral("Field348")), QStringLiteral("400"));
    EXPECT_EQ(p.texts(QStringLiteral("Field330")).front(), QStringLiteral("كالاي 1"));

    // Fifty more rows of 10 add 500 to the 400 already there. Their radif starts at 10, so they
    // sort after the first three.
    for (int i = 10; i < 60; ++i)
        conn().exec(QStringLiteral(R"(INSERT INTO sale_book_serial ("serial", part, no_sanad, radif, quantity, company) )"
                                   R"(VALUES (7, 'P1', 1, ?, 10, 1))"),
                    {i});
    const printed many = render(QStringLiteral("sale_sanad_num15_1_REP"), print_test::sample_invoice(1));
    ASSERT_GE(many.pages, 2);
    const auto totals = many.texts(QStringLiteral("Field348"));
    // Exactly one total per page, which makes front() the first page's foot and back() the last
    // one's.
    ASSERT_EQ(int(totals.size()), many.pages);
    EXPECT_EQ(totals.back(), QStringLiteral("900"));  // every row, on the last page
    EXPECT_NE(totals.front(), QStringLiteral("900"));  // the rows printed so far
}

// A line's score is its quantity times the item's score index. The shipping line joins the
// invoice's driver and car with the carrier stored for the buyer, and a signature needs its image
// in the program folder.
TEST_P(invoice_wide_forms, form13_scores_lines_composes_the_shipping_line_and_signs_only_approved_invoices) {
    masterdata_test::create_tables(conn(), {QStringLiteral("stock_part_shakhes"), QStringLiteral("file_shakhes")});
    // Only the first index is the score. P2 has a colour index of 9 and no score, so its line must
    // give 0 and not 9 times its quantity.
    conn().exec(QStringLiteral("INSERT INTO stock_part_shakhes (part, shakhes, description, company) VALUES "
                               "('P1', 'امتياز', '2.5', 1), ('P2', 'رنگ', '9', 1)"));
    conn().exec(QStringLiteral("INSERT INTO file_shakhes (person, shakhes, description, company) VALUES "
                               "('1001', 'نام باربري', 'باربري البرز', 1)"));
    // With fax1 empty the field reads " - 1234", which shows that fax1 comes first here, the
    // reverse of form 43. The separator is printed even when one side is missing.
    conn().exec(QStringLiteral("UPDATE file_person SET fax1 = '', fax2 = '1234', mobile = '0912' WHERE serial = '1001'"));
    // The folder and its image are deleted when this object goes out of scope, so it must outlive
    // the print that reads them.
    QTemporaryDir folder;
    QImage sign(40, 20, QImage::Format_RGB32);
    sign.fill(Qt::blue);
    ASSERT_TRUE(sign.save(folder.filePath(QStringLiteral("sign_sale2.bmp"))));
    // The session is global, so the old folder is kept to be put back; later tests would otherwise
    // look for images in a deleted directory.
    const QString kept_folder = current_session().program_folder;
    current_session().program_folder = folder.path();

    auto d = print_test::sample_invoice(4);  // items P1 (quantity 1), P2, P0, P1 (quantity 4)
    d.invoice.lines[0].quantity = core::quantity::from_units(3000000);
    d.invoice.name_driver = QStringLiteral("رضايي");
    d.invoice.car_driver = QStringLiteral("12-345");
    d.invoice.control_green = true;  // no sign_sale1.bmp: nothing printed, no error
    // Both flags are set, so the presence of the image file alone decides which signature appears:
    // only sign_sale2.bmp was saved.
    d.invoice.control_red = true;
    d.sum_sayer = core::money::from_rials(-500);
    d.sum_final = core::money::from_rials(29500);
    const printed p = render(QStringLiteral("sale_sanad_num13_REP"), d);
    // Restored before the next assertion, because a failing ASSERT leaves the function at once and
    // would skip it.
    current_session().program_folder = kept_folder;
    ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
    EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
    // P1 scores 2.5 each: 3 * 2.5 = 7.5 and 4 * 2.5 = 10. P2 and P0 have no score and print "0"
    // rather than a blank. The total is 17.5.
    EXPECT_EQ(p.texts(QStringLiteral("amtiyaz")),
              (std::vector<QString>{QStringLiteral("7.5"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("10")}));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_amtiyaz")), QStringLiteral("17.5"));
    EXPECT_EQ(p.text(1, QStringLiteral("mfax")), QStringLiteral(" - 1234"));
    EXPECT_EQ(p.text(1, QStringLiteral("mmobile")), QStringLiteral("0912"));
    EXPECT_EQ(p.text(1, QStringLiteral("mperson_code")), QStringLiteral("1001"));
    EXPECT_EQ(p.text(1, QStringLiteral("arsal")),
              QStringLiteral("نحوه ارسال :  نام راننده رضايي  شماره خودرو 12-345  نام باربري باربري البرز"));
    // A negative sum keeps its minus here, unlike the deductions on form 59.
    EXPECT_EQ(p.text(1, QStringLiteral("ADD_AMOUNT")), QStringLiteral("-500"));
    EXPECT_EQ(p.text(1, QStringLiteral("amount1")), QStringLiteral("29,500"));
    EXPECT_FALSE(p.shown(1, QStringLiteral("sign_sale1")));
    EXPECT_TRUE(p.shown(1, QStringLiteral("sign_sale2")));
    EXPECT_TRUE(p.shown(1, QStringLiteral("CheckBox4")));

    const printed note = render(QStringLiteral("sale_haval_num13_rep"), d);
    ASSERT_EQ(note.pages, 1) << note.dump().toStdString();
    EXPECT_TRUE(note.outside_paper().isEmpty()) << note.outside_paper().toStdString();
    EXPECT_EQ(note.text(1, QStringLiteral("min_out")), QStringLiteral("حواله انبار"));
    EXPECT_EQ(note.text(1, QStringLiteral("mtel")), QStringLiteral(" - 1234"));
    EXPECT_EQ(note.text(1, QStringLiteral("Mperson")), QStringLiteral("علي احمدي"));
    // The note's shipping line has no colon after its opening words, so it is not the same text as
    // the invoice's.
    EXPECT_TRUE(note.text(1, QStringLiteral("arsal")).startsWith(QStringLiteral("نحوه ارسال  نام راننده ")));
    EXPECT_FALSE(note.shown(1, QStringLiteral("fee")));
    EXPECT_FALSE(note.shown(1, QStringLiteral("sign_sale2")));  // the folder was put back before this print
}

// TEST_P bodies do not run until their suite is instantiated with parameters, which is left to
// this macro. The plain TEST for discount_percent stands outside it and runs once.
ZAVLIN_BOTH_BACKENDS(invoice_wide_forms);
