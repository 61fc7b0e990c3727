// The fixed-slot sheets of forms 32 to 37, the form-35 overlay, form 40 and the form-44 sheets,
// rendered to the recording target: boxes of sampled controls, slot texts, totals, page counts,
// nothing outside the paper; and their first pages against kept pictures.
#include "printing/invoice_company_forms.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "../library/ui_test_support.h"
#include "../masterdata/masterdata_fixture.h"
#include "invoice_print_fixture.h"
#include "library/error_handler.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_exports.h"
#include "printing/invoice_printer.h"

namespace {

using print_test::printed;

// Reads a literal as UTF-8, which the Persian texts need. Layout and control names are plain ASCII
// and go through fromLatin1 or QStringLiteral instead.
QString t(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Adds nothing to the base fixture; it gives these parametrised tests a suite name of their own,
// the one handed to the macro after the last of them.
class invoice_company_forms : public print_test::invoice_print_case {};

// Builds one row of the invoice's additions. A row with arzesh set counts towards the tax total. A
// row with takhfif set is taken off the discount total, so a negative amount raises it: on form 32
// a discount of 1,000 and a row of -500 print 1,500.
sales::sale_invoice_addition addition(const char* name, qint64 rials, qint64 arzesh = 0, qint64 takhfif = 0) {
    sales::sale_invoice_addition a;
    a.name = t(name);
    a.amount = core::money::from_rials(rials);
    a.arzesh = arzesh;
    a.takhfif = takhfif;
    return a;
}

// Quantities are held in millionths. The cast cuts towards zero, so half a unit is added with the
// sign of v to round to the nearest: -0.25 becomes -250000.5 and then -250000.
core::quantity qty(double v) {
    return core::quantity::from_units(qint64(v * 1000000 + (v < 0 ? -0.5 : 0.5)));
}

// The sample invoice with a line of no quantity (line 2) and a negative payable total.
printing::invoice_print_data awkward_invoice(int lines) {
    auto d = print_test::sample_invoice(lines);
    // A one-line invoice has no second line to change. The line keeps its amount, so a sheet that
    // divides amount by quantity meets a zero divisor.
    if (lines >= 2) d.invoice.lines[1].quantity = core::quantity::from_units(0);
    d.sum_final = core::money::from_rials(-1740);
    return d;
}

// The box of `name` relative to the box of `origin`, with its size: the frame a bordered box
// draws, else its text.
const report::recorded_item* drawn_box(const printed& p, int page, const char* name) {
    // The first match wins, and names are compared without regard to case, since tests and layouts
    // may spell a control differently. The pointer leads into p's items, so p must outlive it.
    for (const auto& it : p.items)
        if (it.page == page && it.kind != report::item_kind::text &&
            it.name.compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0)
            return &it;
    return p.find(page, QString::fromLatin1(name));
}
// Measuring from another control cancels whatever offset the page adds, so a test can write the
// expected place as a difference of two layout coordinates, such as 15605 - 305. If either box was
// not printed, the result is an empty rectangle, which matches no expected box that has a size.
QRectF relative_box(const printed& p, int page, const char* name, const char* origin) {
    const auto* a = drawn_box(p, page, name);
    const auto* o = drawn_box(p, page, origin);
    if (!a || !o) return {};
    return QRectF(a->box.left() - o->box.left(), a->box.top() - o->box.top(), a->box.width(), a->box.height());
}

}  // namespace

using print_test::differing_share;

// Checks the two number formatters without a database or a sheet. Prices round to whole rials with
// the sign kept: 1000 / 3 gives 333 and 1000 / 0.4 gives 2,500. Quantities show at most two
// decimals and drop trailing zeros, and a zero quantity gives an empty text in both.
TEST(invoice_company_numbers, unit_prices_and_pointed_quantities) {
    using printing::derived_unit_price;
    EXPECT_EQ(derived_unit_price(1000, qty(3)), t("333"));
    EXPECT_EQ(derived_unit_price(1000, qty(0)), QString());  // a line of no quantity has no unit price
    EXPECT_EQ(derived_unit_price(-1000, qty(3)), t("-333"));
    EXPECT_EQ(derived_unit_price(1001, qty(2)), t("501"));  // 500.5 shows half away from zero
    EXPECT_EQ(derived_unit_price(1000, qty(0.4)), t("2,500"));
    EXPECT_EQ(printing::pointed_quantity(qty(3)), t("3"));
    EXPECT_EQ(printing::pointed_quantity(qty(2.5)), t("2.5"));
    EXPECT_EQ(printing::pointed_quantity(qty(1234.567)), t("1,234.57"));
    EXPECT_EQ(printing::pointed_quantity(qty(0)), QString());
    EXPECT_EQ(printing::pointed_quantity(qty(0.5)), t(".5"));  // no zero before the point
    EXPECT_EQ(printing::pointed_quantity(qty(-0.25)), t("-.25"));
}

// Every sheet for invoices of a few and of many lines: one page each, nothing off the paper, the
// totals caption, and the zero-quantity line and negative total printed without a fault.
TEST_P(invoice_company_forms, every_sheet_fits_its_paper_with_its_caption_and_signs) {
    struct row {
        const char* layout;
        int lines;
        const char* caption;  // sum_col_title, "" where the sheet has none
        bool terms;           // the payment-terms frame printed
        const char* payable;  // sum_col_col1
    };
    // Most sheets appear once within their capacity and once past it. The three form-37 sheets
    // hold ten lines each, so the second still prints the grand total at 11 lines and page sums at
    // 21, and the third changes between 30 and 31. The form-44 to 46 sheets keep the grand-total
    // caption even when lines are left over.
    const row rows[] = {
        {"sale_sanad_num37_REP", 4, "جمع كل", true, "-1,740"},
        {"sale_sanad_num37_REP", 11, "جمع صفحه", false, ""},
        {"sale_sanad_num37_2_REP", 11, "جمع كل", true, "-1,740"},
        {"sale_sanad_num37_2_REP", 21, "جمع صفحه", false, ""},
        {"sale_sanad_num37_3_REP", 30, "جمع كل", true, "-1,740"},
        {"sale_sanad_num37_3_REP", 31, "جمع صفحه", false, ""},
        {"sale_sanad_num36_REP", 4, "جمع كل", true, "-1,740"},
        {"sale_sanad_num36_REP", 14, "جمع صفحه", false, ""},
        {"sale_sanad_num32_REP", 4, "جمع كل", true, "-1,740"},
        {"sale_sanad_num32_REP", 11, "جمع صفحه", false, ""},
        {"sale_sanad_num35_REP", 4, "", false, "-1,740"},
        {"sale_sanad_num40_REP", 4, "جمع كل", true, "-1,740"},
        {"sale_sanad_num40_REP", 11, "جمع صفحه", false, ""},
        {"sale_sanad_num40_2_REP", 20, "جمع كل", true, "-1,740"},
        {"sale_sanad_num40_3_REP", 31, "جمع صفحه", false, ""},
        {"sale_sanad_num44_REP", 4, "جمع كل", true, "-1,740"},
        {"sale_sanad_num44_REP", 12, "جمع كل", true, ""},
        {"sale_sanad_num45_REP", 4, "جمع كل", true, "-1,740"},
        {"sale_sanad_num46_REP", 4, "جمع كل", false, "-1,740"},
        {"sale_sanad_num46_REP", 16, "جمع كل", false, ""},
    };
    for (const row& c : rows) {
        const QString layout = QString::fromLatin1(c.layout);
        // Rendering by layout name prints that one sheet, however many lines the invoice has; a
        // set of sheets comes from render_form.
        const printed p = render(layout, awkward_invoice(c.lines));
        SCOPED_TRACE(std::string(c.layout) + " lines " + std::to_string(c.lines));
        ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
        EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
        EXPECT_EQ(p.text(1, QStringLiteral("sum_col_title")), t(c.caption));
        EXPECT_EQ(p.shown(1, QStringLiteral("page1")), c.terms);
        // An empty payable in the table means the cell is not checked, not that it must be blank.
        if (*c.payable) {
            EXPECT_EQ(p.text(1, QStringLiteral("sum_col_col1")), t(c.payable));
        }
        // The zero-quantity line (line 2) prints its amount and no unit price.
        if (c.lines >= 2 && layout != QStringLiteral("sale_sanad_num40_2_REP") &&
            layout != QStringLiteral("sale_sanad_num40_3_REP") && !layout.contains(QStringLiteral("37_"))) {
            // The overlay prints the amount before the line's own discount (100 on even lines).
            EXPECT_EQ(p.text(1, QStringLiteral("amount2")),
                      layout == QStringLiteral("sale_sanad_num35_REP") ? t("4,100") : t("4,000"));
            // Form 36 and the forms numbered in the forties print the price stored on the line,
            // 2,000 here, so it survives a zero quantity. The others divide amount by quantity and
            // leave the cell blank.
            const bool stored_fee = layout.contains(QStringLiteral("36")) || layout.contains(QStringLiteral("num4"));
            EXPECT_EQ(p.text(1, QStringLiteral("fee2")), stored_fee ? t("2,000") : QString());
        }
    }
}

TEST_P(invoice_company_forms, the_form_37_set_prints_thirty_lines_over_three_pages_and_page_sums_before_the_last) {
    auto d = print_test::sample_invoice(25);
    // A total that no sum of these lines could give, so finding -5 on the last page proves that it
    // comes from the invoice data and is not added up from the cells.
    d.sum_final = core::money::from_rials(-5);
    const printed p = render_form(37, d);
    ASSERT_EQ(p.pages, 3) << p.dump().toStdString();
    EXPECT_EQ(p.text(1, QStringLiteral("sum_col_title")), t("جمع صفحه"));
    EXPECT_EQ(p.text(2, QStringLiteral("sum_col_title")), t("جمع صفحه"));
    EXPECT_EQ(p.text(3, QStringLiteral("sum_col_title")), t("جمع كل"));
    EXPECT_FALSE(p.shown(1, QStringLiteral("attach")));
    EXPECT_EQ(p.text(3, QStringLiteral("attach")), t("تحويل در انبار"));
    EXPECT_EQ(p.text(2, QStringLiteral("page")), t("صفحه 2"));
    EXPECT_EQ(p.text(2, QStringLiteral("radif1")), t("11"));
    EXPECT_EQ(p.text(3, QStringLiteral("radif5")), t("25"));
    // The later pages keep their own small offsets: slot 1's number box stands apart.
    EXPECT_EQ(relative_box(p, 2, "radif1", "MFACTOR"), QRectF(15600 - 305, 4950 - 510, 480, 330));
    EXPECT_EQ(relative_box(p, 3, "Label28", "MFACTOR"), QRectF(5115 - 305, 10245 - 510, 1893, 285));
    EXPECT_TRUE(p.text(3, QStringLiteral("radif6")).isEmpty());
    // Page 2's sums are of its own printed cells: lines 11 to 20, amount i × i × 1000.
    qint64 amounts = 0;
    // The squares of 11 to 20 add up to 2,485, so page 2 must print 2,485,000. The cast comes
    // first so that the product is worked out in 64 bits.
    for (int i = 11; i <= 20; ++i) amounts += qint64(i) * i * 1000;
    EXPECT_EQ(p.text(2, QStringLiteral("sum1")), printing::whole(amounts));
    EXPECT_EQ(p.text(3, QStringLiteral("sum_col_col1")), t("-5"));
    // The item name of page 2 is its own cell name, and the layout is read without regard to case.
    EXPECT_EQ(p.text(2, QStringLiteral("Part_name1")), t("كالاي شماره 11"));
    // 31 lines: three pages all under page sums, and no page shows the grand total.
    const printed all = render_form(37, print_test::sample_invoice(31));
    ASSERT_EQ(all.pages, 3);
    EXPECT_EQ(all.text(3, QStringLiteral("sum_col_title")), t("جمع صفحه"));
    // Ten lines fill the first sheet exactly and must not open a second one.
    EXPECT_TRUE(render_form(37, print_test::sample_invoice(10)).pages == 1);
}

// Gives the lines awkward values and follows them through the cells of one slot, then checks that
// the totals are taken from the invoice data.
TEST_P(invoice_company_forms, form37_fills_a_slot_as_the_line_table_says_and_its_grand_totals_from_the_screen) {
    auto d = print_test::sample_invoice(3);
    sales::sale_invoice_line& l = d.invoice.lines[0];
    l.quantity = qty(3);
    l.amount = core::money::from_rials(1000);
    l.takhfif = core::money::from_rials(100);
    l.takhfif_s = core::money::from_rials(0);
    l.sample1 = core::money::from_rials(50);
    l.sum_arzesh = core::money::from_rials(77);
    // Two different letters make the cut visible: if the first 45 characters were kept, or the
    // whole name, the other letter would show.
    l.part_name = QString(15, u'ا') + QString(45, u'ب');  // 60 characters: the last 45 print
    l.dish = t(" رنگ ");
    d.invoice.lines[1].quantity = qty(12.5);
    d.invoice.lines[1].description = t(" شرح ");
    d.invoice.lines[2].quantity = qty(1234.567);
    // The three lines add up to 14,000, so a printed 10,000 can come only from this field.
    d.sum_amount = core::money::from_rials(10000);
    d.sum_takhfif = core::money::from_rials(1000);
    // Just the first row is marked as tax; the second must stay out of the tax total, which is
    // therefore 900 and not 1,200.
    d.invoice.additions = {addition("ارزش افزوده", 900, 1), addition("حمل", 300)};
    const printed p = render(QStringLiteral("sale_sanad_num37_REP"), d);
    ASSERT_EQ(p.pages, 1);
    EXPECT_EQ(p.text(1, QStringLiteral("part_name1")), QString(45, u'ب') + t(" - رنگ"));
    EXPECT_EQ(p.text(1, QStringLiteral("part_name2")), t("كالاي شماره 2 - شرح"));
    // The last digit is the slot and what stands before it is the column: amount11, sum21 and
    // amount12 are all cells of slot 1, not of slots 11, 21 and 12.
    const char* cells[] = {"quantity1", "fee1", "amount1", "takhfif1", "amount11", "sum21", "amount12"};
    // The price is 1,000 / 3. The discount is the line's own 100 plus its share of 50, which
    // leaves 850, and the tax of 77 brings the line to 927.
    const char* expected[] = {"3", "333", "1,000", "150", "850", "77", "927"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(p.text(1, QString::fromLatin1(cells[i])), t(expected[i])) << cells[i];
    EXPECT_EQ(p.text(1, QStringLiteral("quantity2")), t("12.5"));
    EXPECT_EQ(p.text(1, QStringLiteral("quantity3")), t("1,234.57"));
    EXPECT_EQ(p.text(1, QStringLiteral("vaheed1")), t("عدد"));
    EXPECT_EQ(p.text(1, QStringLiteral("mperson1")), t("شركت نمونه فروش"));
    EXPECT_EQ(p.text(1, QStringLiteral("mperson2")), t("آقاي دكتر علي احمدي"));
    EXPECT_EQ(p.text(1, QStringLiteral("msabat2")), t("777"));
    EXPECT_TRUE(p.text(1, QStringLiteral("mcityastan2")).isEmpty());
    // Grand totals: the screen's discount plus every line's share (50 + 10), the tax rows only.
    EXPECT_EQ(p.text(1, QStringLiteral("sum1")), t("10,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_takhfif1")), t("1,060"));
    // 10,000 less the full discount of 1,060.
    EXPECT_EQ(p.text(1, QStringLiteral("sum_col1")), t("8,940"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_arzesh1")), t("900"));
    // Boxes in twips as the layout places them.
    EXPECT_EQ(relative_box(p, 1, "radif1", "MFACTOR"), QRectF(15605 - 305, 4945 - 510, 480, 330));
    EXPECT_EQ(relative_box(p, 1, "amount12", "MFACTOR"), QRectF(135 - 305, 4945 - 510, 1623, 330));
    EXPECT_EQ(relative_box(p, 1, "sum_col_title", "MFACTOR"), QRectF(7630 - 305, 8385 - 510, 8450, 450));
}

// Form 36 differs from form 37 in its cells: the name keeps its last 60 characters with no dish
// text after it, and the price is the stored one, rounded to whole rials. The sheet holds ten
// lines, so fourteen bring page sums.
TEST_P(invoice_company_forms, form36_prints_the_stored_price_the_name_alone_and_page_sums_past_ten_lines) {
    auto d = print_test::sample_invoice(14);
    d.invoice.lines[0].part_name = QString(15, u'ا') + QString(60, u'ب');
    d.invoice.lines[0].dish = t("رنگ");
    d.invoice.lines[0].fee = qty(1000.6);
    const printed p = render(QStringLiteral("sale_sanad_num36_REP"), d);
    ASSERT_EQ(p.pages, 1);
    EXPECT_EQ(p.text(1, QStringLiteral("part_name1")), QString(60, u'ب'));
    EXPECT_EQ(p.text(1, QStringLiteral("fee1")), t("1,001"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_col_title")), t("جمع صفحه"));
    EXPECT_TRUE(p.shown(1, QStringLiteral("Label66")));  // the deposit footer stays
    EXPECT_FALSE(p.shown(1, QStringLiteral("page7")));
    qint64 amounts = 0;
    // The first ten lines only: the squares of 1 to 10 add up to 385, so the sheet prints 385,000.
    for (int i = 1; i <= 10; ++i) amounts += qint64(i) * i * 1000;
    EXPECT_EQ(p.text(1, QStringLiteral("sum1")), printing::whole(amounts));
    // Measured from the row-number box of the same slot, so the top is 0 and the left is negative:
    // these columns stand to the left of the number.
    EXPECT_EQ(relative_box(p, 1, "part1", "radif1"), QRectF(14885 - 15605, 0, 699, 330));
    EXPECT_EQ(relative_box(p, 1, "part_name1", "radif1"), QRectF(10420 - 15605, 0, 4440, 330));
}

// Follows one invoice down to its balance: 10,000 less a discount of 1,500 is 8,500, the tax of
// 900 makes 9,400, and the prepayment of 10,000 leaves -600.
TEST_P(invoice_company_forms, form32_prints_the_prepayment_and_the_balance_in_words_with_its_sign) {
    auto d = print_test::sample_invoice(2);
    d.invoice.lines[0].quantity = qty(12.5);
    d.invoice.lines[0].part_name = QString(5, u'ا') + QString(35, u'ب');
    d.invoice.additions = {addition("تخفيف ويژه", -500, 0, 1), addition("ارزش افزوده", 900, 1)};
    d.sum_amount = core::money::from_rials(10000);
    d.sum_takhfif = core::money::from_rials(1000);
    // Agrees with the other figures set here (10,000 - 1,500 + 900), so the printed rows and the
    // balance tell one story.
    d.sum_final = core::money::from_rials(9400);
    d.invoice.pish_par = core::money::from_rials(10000);
    const printed p = render(QStringLiteral("sale_sanad_num32_REP"), d);
    ASSERT_EQ(p.pages, 1);
    EXPECT_EQ(p.text(1, QStringLiteral("quantity1")), t("13"));  // whole units on this form
    EXPECT_EQ(p.text(1, QStringLiteral("part_name1")), QString(35, u'ب'));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_takhfif1")), t("1,500"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_col1")), t("8,500"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_arzesh1")), t("900"));
    EXPECT_EQ(p.text(1, QStringLiteral("pish")), t("10,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_sum_col")), t("-600"));
    EXPECT_TRUE(p.text(1, QStringLiteral("pish_desc")).startsWith(t("ده هزار")));
    EXPECT_TRUE(p.text(1, QStringLiteral("pish_desc")).endsWith(t(" ريال ")));
    // A negative balance keeps its sign in words too.
    EXPECT_TRUE(p.text(1, QStringLiteral("sum_sum_col_desc")).startsWith(t("منفي ")));
    EXPECT_TRUE(p.text(1, QStringLiteral("sum_sum_col_desc")).endsWith(t("ششصد ريال ")));
    EXPECT_FALSE(p.shown(1, QStringLiteral("page")));
    // With no prepayment the figure is left blank, but the words still say zero.
    d.invoice.pish_par = core::money::from_rials(0);
    const printed none = render(QStringLiteral("sale_sanad_num32_REP"), d);
    EXPECT_TRUE(none.text(1, QStringLiteral("pish")).isEmpty());
    EXPECT_EQ(none.text(1, QStringLiteral("pish_desc")), t("صفر ريال "));
    // Eleven lines are one more than the sheet holds, and that is when it shows its page number;
    // the two-line invoice above printed none.
    const printed long_one = render(QStringLiteral("sale_sanad_num32_REP"), print_test::sample_invoice(11));
    EXPECT_EQ(long_one.text(1, QStringLiteral("page")), t("صفحه 1"));
    EXPECT_FALSE(long_one.shown(1, QStringLiteral("page2")));
}

// Form 33 takes more from the database than the other sheets: the buyer's account, two fax numbers
// and the stored print settings. The test therefore creates those tables and fills them before it
// renders.
TEST_P(invoice_company_forms, form33_prints_fourteen_lines_the_screens_totals_additions_and_the_balance) {
    masterdata_test::create_tables(conn(), {QStringLiteral("hasab_hasab")});
    // Two rows share the account number, and the level-5 one alone must count: credit 4,500 less
    // debit 1,000 gives the 3,500 printed. Adding the level-4 row in would leave that difference
    // unchanged, since its two sides are equal.
    conn().exec(QStringLiteral(R"(INSERT INTO hasab_hasab ("number", debit, credit, level_hasab, company) VALUES )"
                               R"(('3001', 1000, 4500, 5, 1), ('3001', 1, 1, 4, 1))"));
    // The values are set so that the order shows: fax2 is printed before fax1, giving A-B.
    conn().exec(QStringLiteral("UPDATE file_person SET hasab = '3001', fax1 = 'B', fax2 = 'A' WHERE serial = '1001'"));
    // The sheet is drawn for portrait paper: the print settings stored under its name say so.
    masterdata_test::create_tables(conn(), {QStringLiteral("printer_driver")});
    conn().exec(
        QStringLiteral("INSERT INTO printer_driver (printer_no_form, printer_no_paper, printer_topmargin, "
                       "printer_bottommargin, printer_leftmargin, printer_rightmargin, printer_height, "
                       "printer_width, report_name, print_date_time, company) VALUES (1, 9, 150, 150, 150, "
                       "150, 1000, 1000, 'sale_sanad_num33_REP', 1, 1)"));
    // The session borrows the test's connection for this render. It is set back to null straight
    // after, ahead of the first ASSERT, because a failing ASSERT leaves the test at once and would
    // skip a later reset.
    current_session().conn = &conn();
    auto d = awkward_invoice(20);
    d.invoice.lines[0].description = t("شرح يك");
    d.invoice.additions = {addition("يك", 100), addition("دو", 0), addition("سه", 300)};
    // Rows are counted from 1 here, so this is the addition at index 1. A blank row leaves its
    // slot empty and does not move the next one up: the third amount still prints in MMONEY3.
    d.blank_additions = {2};  // the second row's amount cell is empty on the screen
    d.sum_amount = core::money::from_rials(5000);
    d.sum_sayer = core::money::from_rials(400);
    const printed p = render(QStringLiteral("sale_sanad_num33_REP"), d);
    current_session().conn = nullptr;
    ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
    EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
    EXPECT_EQ(p.text(1, QStringLiteral("radif14")), t("14"));
    // Twenty lines are given, but the sheet has fourteen slots and prints no more.
    EXPECT_FALSE(p.shown(1, QStringLiteral("radif15")));
    EXPECT_EQ(p.text(1, QStringLiteral("attach1")), t("شرح يك"));
    EXPECT_TRUE(p.text(1, QStringLiteral("quantity2")).isEmpty());  // no quantity prints nothing
    EXPECT_EQ(p.text(1, QStringLiteral("sum1")), t("5,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum2")), t("400"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum3")), t("-1,740"));
    EXPECT_TRUE(p.text(1, QStringLiteral("sum_name")).startsWith(t("منفي ")));
    EXPECT_TRUE(p.text(1, QStringLiteral("sum_name")).contains(t("چهل")));
    EXPECT_TRUE(p.text(1, QStringLiteral("sum_name")).endsWith(t(" ريال تمام")));
    EXPECT_EQ(p.text(1, QStringLiteral("mfax2")), t("A-B"));
    EXPECT_EQ(p.text(1, QStringLiteral("MPERSON2")), t("آقاي دكتر علي احمدي"));
    EXPECT_EQ(p.text(1, QStringLiteral("mdebit")), t("3,500"));
    EXPECT_EQ(p.text(1, QStringLiteral("company_name1")), t("شركت نمونه فروش"));
    EXPECT_TRUE(p.shown(1, QStringLiteral("label_add")));
    EXPECT_EQ(p.text(1, QStringLiteral("MMONEY3")), t("300"));
    EXPECT_FALSE(p.shown(1, QStringLiteral("MMONEY2")));
    EXPECT_EQ(relative_box(p, 1, "radif14", "MFACTOR"), QRectF(10610 - 575, 8285 - 810, 526, 400));
    // A buyer without a level-5 account prints the sentence with no amount.
    conn().exec(QStringLiteral("UPDATE file_person SET hasab = '9999' WHERE serial = '1001'"));
    const printed none = render(QStringLiteral("sale_sanad_num33_REP"), d);
    EXPECT_TRUE(none.text(1, QStringLiteral("mdebit")).isEmpty());
}

// Form 35 works out each line's tax by spreading the invoice's tax row in proportion to the
// amounts, leaving out items marked as outside the tax and items it cannot find. It prints on
// ready-made stationery, so the output must hold no frames.
TEST_P(invoice_company_forms, form35_spreads_the_tax_row_over_taxable_lines_and_prints_data_only) {
    conn().exec(QStringLiteral("UPDATE stock_part SET arzesh = 1 WHERE number = 'P2'"));
    auto d = awkward_invoice(3);                     // items P1, P2 (outside the tax), P0
    d.invoice.lines[2].part = QStringLiteral("P9");  // unknown: no unit, no tax
    // The two discounts part ways on this form: the line's own 100 is added back to give the
    // printed amount of 1,100, while the share of 50 is taken off the plain 1,000 to give 950. The
    // tax of 90 then brings the line to 1,040.
    d.invoice.lines[0].takhfif = core::money::from_rials(100);
    d.invoice.lines[0].sample1 = core::money::from_rials(50);
    d.sum_amount = core::money::from_rials(14000);  // 1,000 + 4,000 + 9,000
    d.sum_takhfif = core::money::from_rials(-200);
    d.invoice.additions = {addition("ارزش افزوده", 1260, 1), addition("كسر", -70, 0, 1)};
    const printed p = render(QStringLiteral("sale_sanad_num35_REP"), d);
    ASSERT_EQ(p.pages, 1);
    EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
    EXPECT_FALSE(p.shown(1, QStringLiteral("MFACTOR")));
    EXPECT_EQ(p.text(1, QStringLiteral("MDATE")), t("1403/05/12"));
    EXPECT_EQ(p.text(1, QStringLiteral("amount1")), t("1,100"));  // amount + own discount
    EXPECT_EQ(p.text(1, QStringLiteral("fee1")), t("1,100"));
    EXPECT_EQ(p.text(1, QStringLiteral("takhfif1")), t("150"));
    EXPECT_EQ(p.text(1, QStringLiteral("amount11")), t("950"));  // amount − share
    EXPECT_EQ(p.text(1, QStringLiteral("sum21")), t("90"));      // 1,000 × 1,260 / 14,000
    EXPECT_EQ(p.text(1, QStringLiteral("amount12")), t("1,040"));
    EXPECT_TRUE(p.text(1, QStringLiteral("fee2")).isEmpty());             // no quantity: no unit price
    // The cell may hold blanks, so the text is trimmed before it is tested for being empty.
    EXPECT_TRUE(p.text(1, QStringLiteral("sum22")).trimmed().isEmpty());  // outside the tax
    EXPECT_EQ(p.text(1, QStringLiteral("vaheed2")), t("عدد"));
    EXPECT_TRUE(p.text(1, QStringLiteral("vaheed3")).isEmpty());
    EXPECT_TRUE(p.text(1, QStringLiteral("sum23")).trimmed().isEmpty());
    // The discount row is subtracted with its sign: -200 less -70 is -130.
    EXPECT_EQ(p.text(1, QStringLiteral("sum_takhfif1")), t("-130"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum1")), t("14,200"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_col1")), t("13,930"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_arzesh1")), t("1,260"));
    EXPECT_EQ(relative_box(p, 1, "radif1", "MDATE"), QRectF(15605 - 305, 3460 - 750, 480, 330));
    // Pre-printed stationery carries the frames: the page draws data only.
    for (const auto& it : p.items)
        EXPECT_TRUE(it.kind != report::item_kind::rectangle && it.kind != report::item_kind::line) << it.name.toStdString();
    // A tax row with no amount total to spread over prints no tax and still prints.
    d.sum_amount = core::money::from_rials(0);
    EXPECT_TRUE(render(QStringLiteral("sale_sanad_num35_REP"), d).text(1, QStringLiteral("sum21")).trimmed().isEmpty());
    // Eleven lines or more: the sums of the seven printed slots.
    const printed many = render(QStringLiteral("sale_sanad_num35_REP"), print_test::sample_invoice(11));
    qint64 amounts = 0;
    // Seven slots are printed, each with the amount before the line's own discount, which is 100
    // on even lines: 140,000 plus three times 100 makes 140,300.
    for (int i = 1; i <= 7; ++i) amounts += qint64(i) * i * 1000 + (i % 2 == 0 ? 100 : 0);
    EXPECT_EQ(many.text(1, QStringLiteral("sum1")), printing::whole(amounts));
    EXPECT_FALSE(many.shown(1, QStringLiteral("radif8")));
}

// The pages of the form-40 set take tax from different places: the first works it out from the tax
// row's rate, the second prints what is stored on the line. The expected values differ page by
// page for that reason.
TEST_P(invoice_company_forms, form40_taxes_the_first_page_at_the_tax_rows_rate_and_later_pages_by_the_stored_tax) {
    conn().exec(QStringLiteral("UPDATE stock_part SET arzesh = 1 WHERE number = 'P2'"));
    // Without a registration number, msabat2 falls back to the buyer's other number.
    conn().exec(QStringLiteral("UPDATE file_person SET sabat = '' WHERE serial = '1001'"));
    auto d = print_test::sample_invoice(12);
    sales::sale_invoice_line& l = d.invoice.lines[0];  // item P1
    // With basis 1 the tax is on what is left after both discounts: 1,000,000 - 50,000 - 20,000 =
    // 930,000. Nine percent of that is 83,700, and the line comes to 1,013,700.
    l.amount = core::money::from_rials(1000000);
    l.takhfif = core::money::from_rials(50000);
    l.sample1 = core::money::from_rials(20000);
    sales::sale_invoice_addition vat = addition("ارزش افزوده", 5000, 1);
    vat.percent_add = *core::rate::from_percent(9);
    vat.mabna = 1;
    // The first tax row is given no rate and stands ahead of the one that has 9 percent, so the
    // rate must still be found behind it. Both amounts count in the tax total on page 2: 1 + 5,000
    // = 5,001.
    d.invoice.additions = {addition("", 1, 1), vat};
    const printed p = render_form(40, d);
    ASSERT_EQ(p.pages, 2);
    EXPECT_EQ(p.text(1, QStringLiteral("sum21")), t("83,700"));
    EXPECT_EQ(p.text(1, QStringLiteral("amount12")), t("1,013,700"));
    EXPECT_TRUE(p.text(1, QStringLiteral("sum22")).trimmed().isEmpty());  // P2 is outside the tax
    EXPECT_EQ(p.text(1, QStringLiteral("taxid")), t("A11111-2222"));
    EXPECT_EQ(p.text(1, QStringLiteral("msabat2")), t("0012345678"));  // no registration number
    EXPECT_EQ(p.text(1, QStringLiteral("sum_col_title")), t("جمع صفحه"));
    // Page 2 prints line 11's stored tax and the screen's totals.
    EXPECT_EQ(p.text(2, QStringLiteral("radif1")), t("11"));
    EXPECT_EQ(p.text(2, QStringLiteral("sum21")), printing::whole(d.invoice.lines[10].sum_arzesh.rials()));
    EXPECT_EQ(p.text(2, QStringLiteral("sum_arzesh1")), t("5,001"));
    EXPECT_EQ(p.text(2, QStringLiteral("page")), t("صفحه 2"));
    // Basis 2 taxes the amount before discounts; a fraction of a rial is dropped.
    d.invoice.additions[1].mabna = 2;
    // Nine percent of 1,000,030 is 90,002.7, which must print as 90,002 and not be rounded up.
    d.invoice.lines[0].amount = core::money::from_rials(1000030);
    EXPECT_EQ(render(QStringLiteral("sale_sanad_num40_REP"), d).text(1, QStringLiteral("sum21")), t("90,002"));
}

TEST_P(invoice_company_forms, form40_prints_a_quantity_under_one_without_a_zero_before_the_point_on_every_page) {
    auto d = print_test::sample_invoice(21);
    // Indexes 0, 10 and 20 are the lines that open the three pages, so the same cell, quantity1,
    // can be checked on each.
    for (const int line : {0, 10, 20}) d.invoice.lines[size_t(line)].quantity = qty(0.5);
    d.invoice.lines[1].quantity = qty(2.25);
    const printed p = render_form(40, d);
    ASSERT_EQ(p.pages, 3);
    for (int page = 1; page <= 3; ++page) EXPECT_EQ(p.text(page, QStringLiteral("quantity1")), t(".5")) << page;
    EXPECT_EQ(p.text(1, QStringLiteral("quantity2")), t("2.25"));
    EXPECT_EQ(p.text(1, QStringLiteral("quantity3")), t("3"));
}

// The last argument of render_form picks the sheet: 1 for ten lines, 2 for five, 3 for fifteen,
// and 4 for the form-40 set. The first two print the same invoice, which shows how their cells
// differ.
TEST_P(invoice_company_forms, the_form_44_chooser_prints_the_ten_five_and_fifteen_line_sheets_and_the_form_40_set) {
    auto d = print_test::sample_invoice(3);
    d.invoice.lines[0].gharar = t("ق-12");
    d.invoice.lines[0].description = t("شرح يك");
    d.invoice.lines[0].part_name = QString(5, u'ا') + QString(40, u'ب');
    d.invoice.lines[1].quantity = qty(2.5);
    // With this number empty, its half of msabat2 prints blank, but the separator stays in front
    // of 777.
    conn().exec(QStringLiteral("UPDATE file_person SET shenaseh = '' WHERE serial = '1001'"));

    const printed ten = render_form(44, d, 1);
    ASSERT_EQ(ten.pages, 1);
    // The expected text begins with a zero-width non-joiner, U+200C, which cannot be seen in a
    // failure message. The five-line sheet prints the same name without it.
    EXPECT_EQ(ten.text(1, QStringLiteral("PART_name1")), QChar(0x200C) + QString(40, u'ب'));
    EXPECT_EQ(ten.text(1, QStringLiteral("quantity1")), t("1"));
    EXPECT_EQ(ten.text(1, QStringLiteral("quantity2")), t("2.5"));
    EXPECT_EQ(ten.text(1, QStringLiteral("mgharar")), t("ق-12"));
    EXPECT_EQ(ten.text(1, QStringLiteral("msabat2")), t(" / 777"));
    EXPECT_EQ(ten.text(1, QStringLiteral("TextBox1")), QChar(0x200C) + t("تحويل در انبار"));
    EXPECT_EQ(relative_box(ten, 1, "TextBox1", "attach1"), QRectF(0, 0, 6480, 670));

    const printed five = render_form(44, d, 2);
    ASSERT_EQ(five.pages, 1);
    // On the five-line sheet this column carries the line's description.
    EXPECT_EQ(five.text(1, QStringLiteral("part1")), t("شرح يك"));
    EXPECT_EQ(five.text(1, QStringLiteral("PART_name1")), QString(40, u'ب'));
    EXPECT_TRUE(five.text(1, QStringLiteral("sum_name")).endsWith(t(" ريال تمام")));
    const printed five_long = render(QStringLiteral("sale_sanad_num45_REP"), print_test::sample_invoice(6));
    // Six lines go to a sheet of five slots, so the payable cell must be the sum of the five
    // printed lines: amount less own discount less share, plus tax.
    qint64 totals = 0;
    for (const auto& l : print_test::sample_invoice(5).invoice.lines)
        totals += l.amount.rials() - l.takhfif.rials() - l.sample1.rials() + l.sum_arzesh.rials();
    EXPECT_EQ(five_long.text(1, QStringLiteral("sum_col_col1")), printing::whole(totals));
    EXPECT_EQ(relative_box(five_long, 1, "radif2", "radif1"), QRectF(0, 5620 - 4945, 480, 680));

    const printed fifteen = render_form(44, print_test::sample_invoice(16), 3);
    ASSERT_EQ(fifteen.pages, 1);
    EXPECT_EQ(fifteen.text(1, QStringLiteral("radif15")), t("15"));
    // The cell is named amount110 because amount11 is already the net amount of slot 1. Slot 11
    // holds 11 × 11 × 1,000.
    EXPECT_EQ(fifteen.text(1, QStringLiteral("amount110")), t("121,000"));  // slot 11's amount
    EXPECT_EQ(fifteen.text(1, QStringLiteral("amount11")),
              printing::whole(1000 - 0 - 0));  // slot 1's net amount stays its own
    qint64 amounts = 0;
    // The sixteenth line is not printed and must not be counted: the squares of 1 to 15 give
    // 1,240,000.
    for (int i = 1; i <= 15; ++i) amounts += qint64(i) * i * 1000;
    EXPECT_EQ(fifteen.text(1, QStringLiteral("sum1")), printing::whole(amounts));

    EXPECT_EQ(render_form(44, print_test::sample_invoice(12), 4).pages, 2);  // the form-40 set
}

// Takes each form the whole way from invoice data to a file on disk. Line counts such as 21 and 11
// are one past a full sheet, so they open a third or a second page.
TEST_P(invoice_company_forms, every_form_number_prints_to_a_pdf_file_with_its_pages) {
    struct row {
        int form, variant, lines, pages;
    };
    QTemporaryDir dir;
    for (const row& c : {row{32, 0, 3, 1}, row{33, 0, 3, 1}, row{36, 0, 3, 1}, row{37, 0, 21, 3}, row{40, 0, 11, 2},
                         row{44, 1, 3, 1}, row{44, 2, 3, 1}, row{44, 3, 3, 1}, row{44, 4, 21, 3}}) {
        printing::invoice_print_queries q(conn(), 1);
        // The form-44 sheets are printed from the preview only; the others go straight out too.
        const auto mode = c.form == 44 ? printing::print_mode::preview : printing::print_mode::direct;
        const auto doc =
            printing::render_invoice_form(c.form, c.variant, mode, {awkward_invoice(c.lines), q, current_session()});
        // Checked before the page count, with the missing names in the message, so that a failure
        // says what was lacking.
        ASSERT_TRUE(doc.missing.isEmpty()) << c.form << " " << doc.missing.join(u',').toStdString();
        ASSERT_EQ(int(doc.document.pages.size()), c.pages) << c.form << "/" << c.variant;
        // The variant is part of the name because form 44 appears four times and its files would
        // otherwise overwrite one another.
        const QString pdf = dir.filePath(QStringLiteral("form%1_%2.pdf").arg(c.form).arg(c.variant));
        ASSERT_TRUE(report::export_pdf(doc.document, pdf));
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // A PDF file starts with these four characters, so this checks the kind of file and not
        // what is drawn in it.
        EXPECT_TRUE(f.readAll().startsWith("%PDF")) << c.form;
    }
}

// Form 37 runs on to further pages, so 25 lines bring no warning. Eleven lines are too many for
// the ten, five and seven slots of the next three sheets, and fifteen exactly fill the last one.
TEST_P(invoice_company_forms, sheets_that_hold_fewer_lines_warn_before_printing_what_fits) {
    EXPECT_TRUE(
        printing::invoice_overflow_warning(QStringLiteral("sale_sanad_num37_REP"), print_test::sample_invoice(25))
            .isEmpty());
    for (const char* layout : {"sale_sanad_num36_REP", "sale_sanad_num45_REP", "sale_sanad_num35_REP"})
        EXPECT_FALSE(
            printing::invoice_overflow_warning(QString::fromLatin1(layout), print_test::sample_invoice(11)).isEmpty())
            << layout;
    EXPECT_TRUE(
        printing::invoice_overflow_warning(QStringLiteral("sale_sanad_num46_REP"), print_test::sample_invoice(15))
            .isEmpty());
}

TEST_P(invoice_company_forms, a_failing_look_up_is_reported_by_the_error_handler_and_the_program_goes_on) {
    QTemporaryDir folder;
    // The session points at a temporary folder that is deleted when the test ends, so the path is
    // cleared again on the last line.
    current_session().program_folder = folder.path();
    // Form 35 looks up each item's unit and tax mark in this table, so dropping it makes the
    // render fail partway.
    conn().exec(QStringLiteral("DROP TABLE stock_part"));
    bool reported = false;
    // The callback has to be in place before the render starts: a modal window holds up the code
    // that opened it until it is closed, and nothing else here would close it.
    on_next_modal([&](QWidget* w) {
        reported = true;
        w->close();
    });
    // The failure must not leave run_guarded as an exception; it comes back as false, and the test
    // goes on to its checks.
    const bool ran = run_guarded(QStringLiteral("sale_sanad_num35_REP"), [&] {
        render(QStringLiteral("sale_sanad_num35_REP"), print_test::sample_invoice(2));
    });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(reported);
    current_session().program_folder.clear();
}

ZAVLIN_BOTH_BACKENDS(invoice_company_forms);

// The first pages of forms 37, 36 and 32, and of forms 40, 44 and 46, for one fixed invoice
// against the pictures kept under expected/. ZAVLIN_UPDATE_PRINT_PICTURES=1 writes them anew.
TEST(invoice_company_pictures, first_pages_match_the_kept_pages) {
    test_db::scratch_database db(db::backend::sqlite);
    auto c = db.open();
    print_test::prepare_company(*c);
    print_test::prepare_session();
    const auto d = awkward_invoice(4);
    const QDir expected(QStringLiteral(ZAVLIN_PRINT_EXPECTED));
    // Only the value 1 turns writing on; an unset variable reads as 0.
    const bool update = qEnvironmentVariableIntValue("ZAVLIN_UPDATE_PRINT_PICTURES") == 1;
    for (const char* name : {"sale_sanad_num37_REP", "sale_sanad_num36_REP", "sale_sanad_num32_REP",
                             "sale_sanad_num40_REP", "sale_sanad_num44_REP", "sale_sanad_num46_REP"}) {
        const QString layout = QString::fromLatin1(name);
        printing::invoice_print_queries q(*c, 1);
        const auto r = printing::render_invoice_layout(layout, {d, q, current_session()});
        ASSERT_EQ(r.document.pages.size(), 1u) << name;
        // Both pictures are brought to the same pixel format, so that a difference between them is
        // one of colour and not of storage.
        const QImage page =
            report::render_page_image(r.document.pages.front(), 60).convertToFormat(QImage::Format_RGB32);
        const QString file = expected.filePath(layout + QStringLiteral(".png"));
        // In this mode the page is saved over the kept picture and the comparison is skipped, so a
        // passing run says nothing about whether the pages changed.
        if (update) {
            ASSERT_TRUE(page.save(file)) << file.toStdString();
            continue;
        }
        QImage kept(file);
        ASSERT_FALSE(kept.isNull()) << "no kept picture " << file.toStdString();
        kept = kept.convertToFormat(QImage::Format_RGB32);
        const QString actual = QDir::temp().filePath(layout + QStringLiteral("_actual.png"));
        // Sizes are settled before the pixels are compared. FAIL leaves the test at once, so the
        // layouts after this one are not looked at in that run.
        if (kept.size() != page.size()) {
            page.save(actual);
            FAIL() << name << ": page size changed; rendered page in " << actual.toStdString();
        }
        const double share = differing_share(kept, page);
        // Up to 0.4 percent may differ. Past that the page is saved first, so the file named in
        // the message exists, and because the check is an EXPECT the remaining layouts are still
        // compared.
        if (share > 0.004) page.save(actual);
        EXPECT_LE(share, 0.004) << name << ": rendered page differs from the kept one; see " << actual.toStdString();
    }
}
