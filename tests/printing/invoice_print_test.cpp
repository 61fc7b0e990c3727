// The printed sales invoices: the registry's table, and each layout rendered to the recording
// target with its places and texts (header, slots, totals, continuation pages).
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <utility>
#include <gtest/gtest.h>

#include "../support/test_db.h"
#include "../masterdata/masterdata_fixture.h"
#include "invoice_print_fixture.h"
#include "library/session_state.h"
#include "platform/report/recording_target.h"
#include "platform/report/report_exports.h"
#include "printing/invoice_layouts.h"
#include "printing/invoice_print_registry.h"
#include "printing/invoice_printer.h"
#include "printing/proforma_forms.h"

using printing::print_mode;

namespace {

using print_test::printed;

// A suite name of its own lets the tests below be run once for each back-end.
class invoice_print : public print_test::invoice_print_case {};

}  // namespace

TEST(invoice_registry, plans_the_layouts_of_each_form_number) {
    struct row {
        int form, lines, variant;
        print_mode mode;
        QStringList expected;
    };
    auto slip = QStringLiteral("?");  // a stock-slip question before the layout
    const QString n25 = QStringLiteral("sale_sanad_num25_REP"), n25_2 = QStringLiteral("sale_sanad_num25_2_REP"),
                  n25_3 = QStringLiteral("sale_sanad_num25_3_REP");
    // Form 25 puts ten lines on a layout, so 10, 11 and 21 lines plan one, two and three layouts,
    // and 0 lines plan none. Forms 9 and 41 depend on the mode: printed directly, 9 loses its
    // second layout and 41 plans nothing. Forms 44 and 52 to 59 depend on the variant, and a
    // variant without a layout, like an unknown form number such as -3, gives an empty plan
    // instead of an error.
    const std::vector<row> rows = {
        {1, 1, 0, print_mode::preview, {QStringLiteral("sale_sanad1_REP")}},
        {25, 10, 0, print_mode::preview, {n25}},
        {25, 11, 0, print_mode::preview, {n25, n25_2}},
        {25, 21, 0, print_mode::direct, {n25, n25_2, n25_3}},
        {25, 0, 0, print_mode::preview, {}},
        {2, 3, 0, print_mode::preview, {QStringLiteral("sale_sanad_num2_REP"), slip + QStringLiteral("sale_haval_num1_REP")}},
        {9, 3, 0, print_mode::preview, {QStringLiteral("sale_sanad_num9_REP"), QStringLiteral("sale_sanad_num9_1_REP")}},
        {9, 3, 0, print_mode::direct, {QStringLiteral("sale_sanad_num9_REP")}},
        {14, 3, 0, print_mode::preview, {}},
        {21, 3, 0, print_mode::preview, {}},
        {22, 12, 0, print_mode::direct, {QStringLiteral("sale_sanad_num22_REP")}},
        {41, 3, 0, print_mode::preview, {QStringLiteral("sale_sanad_num41_REP")}},
        {41, 3, 0, print_mode::direct, {}},
        {44, 21, 4, print_mode::preview,
         {QStringLiteral("sale_sanad_num40_REP"), QStringLiteral("sale_sanad_num40_2_REP"),
          QStringLiteral("sale_sanad_num40_3_REP")}},
        {44, 3, 0, print_mode::preview, {}},
        {52, 3, 1, print_mode::preview, {QStringLiteral("sale_sanad_num22_REP")}},
        {53, 3, 2, print_mode::direct, {QStringLiteral("sale_sanad_num53_REP")}},
        {54, 11, 3, print_mode::preview, {QStringLiteral("sale_sanad_num55_REP"), QStringLiteral("sale_sanad_num55_2_REP")}},
        {59, 3, 4, print_mode::preview, {}},
        {-3, 3, 0, print_mode::preview, {}},
    };
    for (const row& r : rows) {
        QStringList got;
        // The question is folded into the layout's name as a prefix, so one list comparison checks
        // the layouts, their order and whether the slip is asked for.
        for (const auto& p : printing::plan_invoice_print(r.form, r.lines, r.variant, r.mode))
            got << (p.ask_slip ? slip : QString()) + p.layout;
        EXPECT_EQ(got, r.expected) << "form " << r.form << " lines " << r.lines << " variant " << r.variant;
    }
    // Form 56 goes through a chooser of its own, while an ordinary form such as 25 names none.
    EXPECT_EQ(printing::invoice_chooser(56), QStringLiteral("sale_dornab_report"));
    EXPECT_TRUE(printing::invoice_chooser(25).isEmpty());
}

TEST_P(invoice_print, form25_one_line_prints_grand_totals_at_the_places_of_the_form) {
    const auto d = print_test::sample_invoice(1);
    const printed p = render(QStringLiteral("sale_sanad_num25_REP"), d);
    ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
    const auto* title = p.find(1, QStringLiteral("Label42"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, QStringLiteral("صورتحساب فروش كالا و خدمات"));
    // Every place relative to the title's, as the form gives them in twips.
    const QPointF origin = title->box.topLeft() - QPointF(6045, 345);
    // A framed cell's place is its frame's.
    auto at = [&](const char* name) {
        const report::recorded_item* it = nullptr;
        for (const auto& i : p.items)
            if (i.name == QString::fromLatin1(name) && (!it || i.kind == report::item_kind::rectangle)) it = &i;
        // A missing control gives (-1, -1), which equals none of the places expected below, so it
        // fails as a wrong place instead of through a null pointer.
        return it ? it->box.topLeft() - origin : QPointF(-1, -1);
    };
    EXPECT_EQ(at("MFACTOR"), QPointF(305, 510));
    EXPECT_EQ(at("taxid"), QPointF(5250, 855));
    EXPECT_EQ(at("radif1"), QPointF(15605, 4945));
    EXPECT_EQ(at("amount12"), QPointF(135, 4945));
    EXPECT_EQ(at("sum_col_col1"), QPointF(135, 8385));
    EXPECT_EQ(at("Label28"), QPointF(9975, 10110));

    EXPECT_EQ(p.text(1, QStringLiteral("MFACTOR")), QStringLiteral("1250"));
    EXPECT_EQ(p.text(1, QStringLiteral("taxid")), QStringLiteral("A11111-2222"));
    EXPECT_EQ(p.text(1, QStringLiteral("mperson1")), QStringLiteral("شركت نمونه فروش"));
    // The name is put together from title, laghab, name and family of the person row; the blanks
    // stored around the title must not show.
    EXPECT_EQ(p.text(1, QStringLiteral("mperson2")), QStringLiteral("آقاي دكتر علي احمدي"));
    // Form 25 prints the person's shenaseh in this box. Forms 22, 24 and 27 print the sabat, 777,
    // under the same control name.
    EXPECT_EQ(p.text(1, QStringLiteral("msabat2")), QStringLiteral("0012345678"));
    EXPECT_EQ(p.text(1, QStringLiteral("mtel2")), QStringLiteral("071-5555"));
    EXPECT_EQ(p.text(1, QStringLiteral("radif1")), QStringLiteral("1"));
    EXPECT_EQ(p.text(1, QStringLiteral("vaheed1")), QStringLiteral("عدد"));
    EXPECT_EQ(p.text(1, QStringLiteral("fee1")), QStringLiteral("1,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum21")), QStringLiteral("90"));
    // Amount 1,000 without a discount plus tax 90. The same figure returns as the grand total
    // below, because there is one line.
    EXPECT_EQ(p.text(1, QStringLiteral("amount12")), QStringLiteral("1,090"));
    // Slots beyond the last line print nothing, not zeros.
    EXPECT_TRUE(p.text(1, QStringLiteral("radif2")).isEmpty());
    EXPECT_TRUE(p.text(1, QStringLiteral("amount2")).isEmpty());
    EXPECT_EQ(p.text(1, QStringLiteral("sum_col_title")), QStringLiteral("جمع كل"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum1")), QStringLiteral("1,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_arzesh1")), QStringLiteral("90"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_col_col1")), QStringLiteral("1,090"));
    // A single page is also the last one, so it carries the closing block and the remarks, which
    // the first of several pages leaves out.
    EXPECT_TRUE(p.shown(1, QStringLiteral("page2")));
    EXPECT_EQ(p.text(1, QStringLiteral("attach")), QStringLiteral("تحويل در انبار"));
}

TEST_P(invoice_print, form25_with_23_lines_prints_three_pages_with_page_sums_and_grand_totals_last) {
    // Twenty-three lines fill two pages of ten and leave three for the last, so a first, a middle
    // and a closing page are all covered.
    const auto d = print_test::sample_invoice(23);
    const printed p = render_form(25, d);
    ASSERT_EQ(p.pages, 3);
    // Page 1: lines 1 to 10 with page sums, without the payment terms and remarks.
    EXPECT_EQ(p.text(1, QStringLiteral("sum_col_title")), QStringLiteral("جمع صفحه"));
    EXPECT_FALSE(p.shown(1, QStringLiteral("page2")));
    EXPECT_FALSE(p.shown(1, QStringLiteral("attach")));
    qint64 amounts = 0;
    for (int i = 1; i <= 10; ++i) amounts += qint64(i) * i * 1000;
    // The squares of 1 to 10 add up to 385, so the page sum is 385,000. The first page adds the
    // plain amounts; the discounts are not added back as they are on continuation pages.
    EXPECT_EQ(p.text(1, QStringLiteral("sum1")), printing::whole(amounts));
    EXPECT_EQ(p.text(1, QStringLiteral("radif10")), QStringLiteral("10"));
    // Line 6: discount 100 and share 10.
    EXPECT_EQ(p.text(1, QStringLiteral("takhfif6")), QStringLiteral("110"));
    // Page 2: lines 11 to 20, page sums again; the page caption.
    EXPECT_EQ(p.text(2, QStringLiteral("page")), QStringLiteral("صفحه 2"));
    EXPECT_EQ(p.text(2, QStringLiteral("radif1")), QStringLiteral("11"));
    EXPECT_EQ(p.text(2, QStringLiteral("sum_col_title")), QStringLiteral("جمع صفحه"));
    // Line 12 on a continuation page: before discount amount + discount, unit price from it.
    EXPECT_EQ(p.text(2, QStringLiteral("amount2")), QStringLiteral("144,100"));
    EXPECT_EQ(p.text(2, QStringLiteral("fee2")), QStringLiteral("12,008"));
    // Page 3: lines 21 to 23, blank slots after, the grand totals and both blocks.
    EXPECT_EQ(p.text(3, QStringLiteral("radif3")), QStringLiteral("23"));
    EXPECT_TRUE(p.text(3, QStringLiteral("radif4")).isEmpty());
    EXPECT_EQ(p.text(3, QStringLiteral("sum_col_title")), QStringLiteral("جمع كل"));
    EXPECT_TRUE(p.shown(3, QStringLiteral("page2")));
    // The closing page adds the discounts back to the document's gross: 4,324,000 plus 100 for
    // each of the eleven even lines makes 4,325,100. The shares are not part of it.
    EXPECT_EQ(p.text(3, QStringLiteral("sum1")), printing::whole(d.sum_amount.rials() + d.sum_takhfif.rials()));
    // The payable amount is the document's own total: 4,324,000 − 1,100 + 389,061 tax = 4,711,961.
    EXPECT_EQ(p.text(3, QStringLiteral("sum_col_col1")), d.sum_final.format(true));

    // The same invoice to PDF: three pages.
    QTemporaryDir dir;
    printing::invoice_print_queries q(conn(), 1);
    // Rendered again without render_form, because that keeps only the recorded items and the
    // export needs the document itself.
    const auto doc = printing::render_invoice_form(25, 0, print_mode::direct, {d, q, current_session()});
    const QString pdf = dir.filePath(QStringLiteral("form25.pdf"));
    ASSERT_TRUE(report::export_pdf(doc.document, pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The character after the word is part of the search so that the page tree's "/Type /Pages"
    // entry is not counted as a page.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 3);
}

TEST_P(invoice_print, continuation_unit_price_is_left_empty_for_a_zero_quantity) {
    auto d = print_test::sample_invoice(12);
    d.invoice.lines[10].quantity = core::quantity{};
    d.invoice.lines[11].quantity = core::quantity::from_units(3000000);
    d.invoice.lines[11].amount = core::money::from_rials(900);
    const printed p = render(QStringLiteral("sale_sanad_num25_2_REP"), d);
    // The unit price is worked out by dividing by the quantity, so a zero quantity must leave the
    // cell empty instead of being divided by.
    EXPECT_TRUE(p.text(1, QStringLiteral("fee1")).isEmpty());
    EXPECT_EQ(p.text(1, QStringLiteral("fee2")), QStringLiteral("333"));  // (900 + 100) / 3
    EXPECT_EQ(p.text(1, QStringLiteral("radif1")), QStringLiteral("11"));
}

TEST_P(invoice_print, form22_prints_ten_lines_with_their_own_totals) {
    auto d = print_test::sample_invoice(12);
    d.invoice.lines[0].quantity = core::quantity::from_units(2500000);
    // The name is 75 characters long and the slot keeps the last 60, so the fifteen letters in
    // front are the ones that disappear.
    d.invoice.lines[0].part_name = QString(15, u'ا') + QString(60, u'ب');
    const printed p = render(QStringLiteral("sale_sanad_num22_REP"), d);
    ASSERT_EQ(p.pages, 1);
    EXPECT_FALSE(p.shown(1, QStringLiteral("taxid")));
    EXPECT_EQ(p.text(1, QStringLiteral("Label44")), QStringLiteral(": شماره اقتصادي"));
    // A fraction is printed as far as it goes: 2,500,000 units read as 2.5, without trailing
    // zeros.
    EXPECT_EQ(p.text(1, QStringLiteral("quantity1")), QStringLiteral("2.5"));
    EXPECT_EQ(p.text(1, QStringLiteral("part_name1")), QString(60, u'ب'));
    EXPECT_EQ(p.text(1, QStringLiteral("takhfif6")), QStringLiteral("100"));  // its own discount only
    // The same person as on form 25, yet this form prints the sabat here and not the shenaseh.
    EXPECT_EQ(p.text(1, QStringLiteral("msabat2")), QStringLiteral("777"));
    EXPECT_EQ(p.text(1, QStringLiteral("Field537")), QStringLiteral("جمع كل"));
    qint64 amounts = 0;
    for (int i = 1; i <= 10; ++i) amounts += qint64(i) * i * 1000;
    EXPECT_EQ(p.text(1, QStringLiteral("sum1")), printing::whole(amounts));
    EXPECT_TRUE(p.shown(1, QStringLiteral("Label43")));
}

TEST_P(invoice_print, forms26_and_27_subtract_the_share_and_total_the_printed_cells) {
    auto d = print_test::sample_invoice(3);
    sales::sale_invoice_line& l = d.invoice.lines[0];
    // The figures tie together as the form prints them: 1,000,000 + 100,000 is the amount before
    // discount, 100,000 + 50,000 the discount with its share, the difference 950,000, its 9
    // percent 85,500, and both together 1,035,500.
    l.amount = core::money::from_rials(1000000);
    l.takhfif = core::money::from_rials(100000);
    l.sample1 = core::money::from_rials(50000);
    l.sum_arzesh = core::money::from_rials(85500);
    d.invoice.sanad_stock = 41;
    // The blanks around the value must be gone in the doctor box.
    d.invoice.num_barnameh = QStringLiteral("  دكتر رضايي ");
    const printed p26 = render(QStringLiteral("sale_sanad_num26_REP"), d);
    EXPECT_EQ(p26.text(1, QStringLiteral("amount1")), QStringLiteral("1,100,000"));
    EXPECT_EQ(p26.text(1, QStringLiteral("takhfif1")), QStringLiteral("150,000"));
    EXPECT_EQ(p26.text(1, QStringLiteral("amount11")), QStringLiteral("950,000"));
    EXPECT_EQ(p26.text(1, QStringLiteral("sum21")), QStringLiteral("85,500"));
    EXPECT_EQ(p26.text(1, QStringLiteral("amount12")), QStringLiteral("1,035,500"));
    // Form 26 prints the lot number where a part code might be expected, and the expiry date in
    // the box named after the unit.
    EXPECT_EQ(p26.text(1, QStringLiteral("part1")), QStringLiteral("L1"));
    EXPECT_EQ(p26.text(1, QStringLiteral("vaheed11")), QStringLiteral("1405/01/01"));
    EXPECT_EQ(p26.text(1, QStringLiteral("stock")), QStringLiteral("41"));
    EXPECT_EQ(p26.text(1, QStringLiteral("doctor")), QStringLiteral("دكتر رضايي"));
    const qint64 sum = 1100000 + 4100 + 9000;
    EXPECT_EQ(p26.text(1, QStringLiteral("sum1")), printing::whole(sum));
    EXPECT_FALSE(p26.shown(1, QStringLiteral("CheckBox2")));

    d.invoice.lines[1].amount = core::money::from_rials(2000);
    d.invoice.lines[1].takhfif = core::money::from_rials(200);
    d.invoice.lines[1].sum_arzesh = core::money::from_rials(180);
    const printed p27 = render(QStringLiteral("sale_sanad_num27_REP"), d);
    EXPECT_EQ(p27.text(1, QStringLiteral("amount2")), QStringLiteral("2,200"));
    EXPECT_EQ(p27.text(1, QStringLiteral("takhfif2")), QStringLiteral("200"));
    EXPECT_EQ(p27.text(1, QStringLiteral("amount21")), QStringLiteral("2,000"));
    EXPECT_EQ(p27.text(1, QStringLiteral("amount22")), QStringLiteral("2,180"));
    // Form 27 prints the unit here, without the blanks it is stored with, and not the expiry date.
    EXPECT_EQ(p27.text(1, QStringLiteral("vaheed2")), QStringLiteral("عدد"));
    EXPECT_EQ(p27.text(1, QStringLiteral("msabat2")), QStringLiteral("777"));
    EXPECT_TRUE(p27.text(1, QStringLiteral("radif4")).isEmpty());
}

TEST_P(invoice_print, form1_lists_the_lines_with_additions_totals_and_sign_offs) {
    auto d = print_test::sample_invoice(2);
    // Units of 1,200,000,000 and 1,200,500,000 are 1,200 and 1,200.5, so the test sees one price
    // without decimals and one with.
    d.invoice.lines[0].fee = core::quantity::from_units(1200000000);
    d.invoice.lines[1].fee = core::quantity::from_units(1200500000);
    d.invoice.lines[1].quantity = core::quantity::from_units(2250000);
    // The second buyer has no_person 2: the printed name has to be laghab and family, without the
    // markers 'x' and 'y' of the other two columns.
    d.invoice.person = QStringLiteral("2002");
    d.invoice.additions.clear();
    // Form 1 has five places for additions. The sixth entry is 1 so that counting it by mistake
    // would show in the total: five add up to 7,003, six to 7,004.
    const qint64 amounts[6] = {-5000, 12000, 1, 1, 1, 1};
    for (int i = 0; i < 6; ++i) {
        sales::sale_invoice_addition a;
        a.name = QStringLiteral("رديف %1").arg(i + 1);
        a.amount = core::money::from_rials(amounts[i]);
        d.invoice.additions.push_back(a);
    }
    // These totals do not match the lines on purpose: the printed sums must come from the
    // document's totals and not from adding up the lines.
    d.sum_amount = core::money::from_rials(100000);
    d.sum_takhfif = core::money::from_rials(1500);
    const printed p = render(QStringLiteral("sale_sanad1_REP"), d);
    ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
    EXPECT_EQ(p.text(1, QStringLiteral("MPERSON")), QStringLiteral("شركت بازرگاني"));
    EXPECT_EQ(p.text(1, QStringLiteral("MSTOCK")), QStringLiteral("انبار مركزي"));
    EXPECT_EQ(p.text(1, QStringLiteral("company_name1")), QStringLiteral("شركت نمونه فروش"));
    // The captions keep the layout's text with the colon first, and draw it at their left end,
    // beside the value, as the form shows it.
    for (const auto& it : p.items)
        if (it.name == QStringLiteral("Label1")) {
            EXPECT_EQ(it.text, QStringLiteral(": شماره فاكتور"));
            EXPECT_FALSE(it.rtl);
        }
    std::vector<QString> fees, quantities, radifs;
    for (const auto& it : p.items) {
        if (it.kind != report::item_kind::text) continue;
        if (it.name == QStringLiteral("fee")) fees.push_back(it.text);
        if (it.name == QStringLiteral("quantity")) quantities.push_back(it.text);
        if (it.name == QStringLiteral("radif")) radifs.push_back(it.text);
    }
    EXPECT_EQ(fees, (std::vector<QString>{QStringLiteral("1,200"), QStringLiteral("1,200.5")}));
    EXPECT_EQ(quantities, (std::vector<QString>{QStringLiteral("1"), QStringLiteral("2.25")}));
    EXPECT_EQ(radifs, (std::vector<QString>{QStringLiteral("1"), QStringLiteral("2")}));
    // The quantities of both lines together, 1 + 2.25.
    EXPECT_EQ(p.text(1, QStringLiteral("Field361")), QStringLiteral("3.25"));
    EXPECT_EQ(p.text(1, QStringLiteral("MMONEY1")), QStringLiteral("-5,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("MMONEY2")), QStringLiteral("12,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("MDESC5")), QStringLiteral("رديف 5"));
    EXPECT_FALSE(p.shown(1, QStringLiteral("MDESC6")));
    EXPECT_EQ(p.text(1, QStringLiteral("ADD_AMOUNT")), QStringLiteral("7,003"));
    // 100,000 − 1,500 + 7,003 = 105,503, with the additions limited to the five that are printed.
    EXPECT_EQ(p.text(1, QStringLiteral("SUM_AMOUNT")), QStringLiteral("105,503"));
    EXPECT_EQ(p.text(1, QStringLiteral("ONVAN1")), QStringLiteral("تهيه كننده"));
    EXPECT_EQ(p.text(1, QStringLiteral("PERSON2")), QStringLiteral("كريمي"));
    // The third sign-off row belongs to another no_sanad, so its place stays empty.
    EXPECT_TRUE(p.text(1, QStringLiteral("ONVAN3")).isEmpty());
    EXPECT_EQ(p.text(1, QStringLiteral("Mattach")), QStringLiteral("تحويل در انبار"));

    // Without additions and remarks: the heading and remarks stay hidden, the sum is A − D. A
    // whole quantity total prints its digits alone: a point after them stands before them on the
    // right-to-left page and reads as a fraction (15 printed as ".15").
    d.invoice.additions.clear();
    d.invoice.attach.clear();
    d.invoice.lines[1].quantity = core::quantity::from_units(2000000);
    const printed q = render(QStringLiteral("sale_sanad1_REP"), d);
    EXPECT_EQ(q.text(1, QStringLiteral("Field361")), QStringLiteral("3"));
    EXPECT_FALSE(q.shown(1, QStringLiteral("label_add")));
    EXPECT_FALSE(q.shown(1, QStringLiteral("Mattach")));
    // 100,000 − 1,500, with no additions left to count.
    EXPECT_EQ(q.text(1, QStringLiteral("SUM_AMOUNT")), QStringLiteral("98,500"));
    EXPECT_EQ(q.text(1, QStringLiteral("sum_takhfif")), QStringLiteral("1,500"));
    // No discount: the discount total prints as the screen's label shows it, nothing.
    d.sum_takhfif = core::money();
    EXPECT_TRUE(render(QStringLiteral("sale_sanad1_REP"), d).text(1, QStringLiteral("sum_takhfif")).isEmpty());
}

TEST_P(invoice_print, form2_takes_the_discount_off_its_total_and_its_slip_lists_the_reels) {
    conn().exec(QStringLiteral("UPDATE stock_part SET attach = 'قرمز' WHERE number = 'P1'"));
    // With three telephones on file the slip must take the first for mtel and the second for mfax.
    // Form 2 prints a dash for mfax even though further numbers exist.
    conn().exec(QStringLiteral("INSERT INTO file_person_tel (serial, mahal, tel, company, radif) VALUES ('1001', 'خانه', "
                               "'071-6666', 1, 2), ('1001', 'كار', '071-7777', 1, 3)"));
    auto d = print_test::sample_invoice(2);
    d.invoice.lines[1].quantity = core::quantity::from_units(2250000);
    d.invoice.lines[0].dish_serial = QStringLiteral("R-17");
    d.invoice.stock_name.clear();
    // The number stays set while the name is empty: without a name the box has to remain empty,
    // whatever the number.
    d.invoice.sanad_stock = 55;
    // Its sections are taller than a landscape page (the default print settings): the closing
    // block goes to a second page. Texts are looked up on any page.
    const printed p = render(QStringLiteral("sale_sanad_num2_REP"), d);
    ASSERT_GE(p.pages, 1) << p.dump().toStdString();
    EXPECT_FALSE(p.shown(0, QStringLiteral("company_name1")));
    EXPECT_TRUE(p.text(0, QStringLiteral("mhaval")).isEmpty());  // no warehouse chosen
    EXPECT_EQ(p.text(0, QStringLiteral("mfax")), QStringLiteral("-"));
    EXPECT_EQ(p.text(0, QStringLiteral("mtel")), QStringLiteral("071-5555"));
    EXPECT_EQ(p.text(0, QStringLiteral("field251")), QStringLiteral("كالاي شماره 1  قرمز"));
    // Amounts 1,000 and 4,000 with a discount of 100 and tax 90 + 351: the total is the
    // document's, the discount taken off and printed above it, and the words follow the total.
    EXPECT_EQ(p.text(0, QStringLiteral("ADD_AMOUNT")), QStringLiteral("441"));
    EXPECT_EQ(p.text(0, QStringLiteral("sum_takhfif")), QStringLiteral("100"));
    EXPECT_EQ(p.text(0, QStringLiteral("SUM_AMOUNT")), QStringLiteral("5,341"));
    // The comparison is exact, including the two blanks after the word for thousand.
    EXPECT_EQ(p.text(0, QStringLiteral("money")), QStringLiteral("پنج هزار  و سيصد و چهل و يك ريال تمام"));

    const printed slip = render(QStringLiteral("sale_haval_num1_REP"), d);
    ASSERT_GE(slip.pages, 1);
    EXPECT_EQ(slip.text(0, QStringLiteral("min_out")), QStringLiteral("حواله انبار"));
    EXPECT_EQ(slip.text(0, QStringLiteral("mtel")), QStringLiteral("071-5555"));
    EXPECT_EQ(slip.text(0, QStringLiteral("mfax")), QStringLiteral("071-6666"));
    EXPECT_EQ(slip.text(0, QStringLiteral("dish_serial")), QStringLiteral("R-17"));
    // The total 3.25 is printed without decimals on the slip, unlike form 1, which shows them.
    EXPECT_EQ(slip.text(0, QStringLiteral("amount")), QStringLiteral("3"));  // 1 + 2.25
}

TEST_P(invoice_print, forms3_and_4_print_the_levies_list_and_the_payable_amount_in_words) {
    conn().exec(QStringLiteral("UPDATE stock_part SET standard_ezo = 'ISO-9' WHERE number = 'P1'"));
    conn().exec(QStringLiteral("INSERT INTO file_person_tel (serial, mahal, tel, company, radif) VALUES ('1001', 'خانه', "
                               "'071-6666', 1, 2), ('1001', 'كار', '071-7777', 1, 3)"));
    auto d = print_test::sample_invoice(2);
    // The project code has blanks around it while the table holds '7'; form 4 finds the name only
    // if the code is trimmed.
    d.invoice.lines[0].projeh = QStringLiteral(" 7 ");
    d.invoice.lines[1].quantity = core::quantity::from_units(2500000);
    d.invoice.additions.clear();
    // Row 2 with its amount cell left empty, row 4 with 0; seven rows in all.
    const qint64 amounts[7] = {300, 0, -50, 0, 1, 1000, 1000};
    for (int i = 0; i < 7; ++i) {
        sales::sale_invoice_addition a;
        a.name = QStringLiteral("عوارض %1").arg(i + 1);
        a.amount = core::money::from_rials(amounts[i]);
        d.invoice.additions.push_back(a);
    }
    // Rows are counted from 1 here, so 2 means additions[1]. A blank row hides both name and
    // amount, whereas row 4, with a real 0, keeps its name.
    d.blank_additions = {2};
    // The five printed rows give 300 + 0 − 50 + 0 + 2 = 252. Rows 6 and 7 have no place on the
    // form, and their 1,000 each would be plain to see in the sum.
    d.invoice.additions[4].amount = core::money::from_rials(2);  // keeps the levies at 252
    // A value that no sum of these lines gives, so it shows which form prints the document's
    // total: form 4 does, while form 3 works out its own.
    d.sum_final = core::money::from_rials(7777);
    const printed p3 = render(QStringLiteral("sale_sanad_num3_REP"), d);
    // An amount of 0 is shown on the screen, so its slot prints its name (the amount reads as
    // nothing).
    EXPECT_TRUE(p3.shown(0, QStringLiteral("MDESC4")));
    EXPECT_EQ(p3.text(0, QStringLiteral("MDESC4")), QStringLiteral("عوارض 4"));
    EXPECT_TRUE(p3.text(0, QStringLiteral("MMONEY4")).isEmpty());
    EXPECT_FALSE(p3.shown(0, QStringLiteral("MDESC2")));
    EXPECT_EQ(p3.text(0, QStringLiteral("mtel")), QStringLiteral("071-5555"));
    EXPECT_EQ(p3.text(0, QStringLiteral("mfax")), QStringLiteral("071-6666"));
    EXPECT_EQ(p3.text(0, QStringLiteral("meconomy")), QStringLiteral("422222222222"));
    EXPECT_EQ(p3.text(0, QStringLiteral("standard1")), QStringLiteral("ISO-9"));
    EXPECT_EQ(p3.text(0, QStringLiteral("label_add")), QStringLiteral("ليست عوارض"));
    EXPECT_FALSE(p3.shown(0, QStringLiteral("MMONEY2")));
    EXPECT_EQ(p3.text(0, QStringLiteral("MMONEY3")), QStringLiteral("-50"));
    EXPECT_FALSE(p3.shown(0, QStringLiteral("MDESC6")));
    EXPECT_EQ(p3.text(0, QStringLiteral("ADD_AMOUNT")), QStringLiteral("252"));
    // Line total 5,000 plus the levies, less the discount of 100.
    EXPECT_EQ(p3.text(0, QStringLiteral("sum_takhfif")), QStringLiteral("100"));
    // 5,000 + 252 − 100 = 5,152, and not the 7,777 set above.
    EXPECT_EQ(p3.text(0, QStringLiteral("SUM_AMOUNT")), QStringLiteral("5,152"));
    EXPECT_EQ(p3.text(0, QStringLiteral("money")), QStringLiteral("پنج هزار  و صد و پنجاه و دو ريال تمام"));
    std::vector<QString> quantities;
    for (const auto& it : p3.items)
        if (it.kind == report::item_kind::text && it.name == QStringLiteral("quantity")) quantities.push_back(it.text);
    EXPECT_EQ(quantities, (std::vector<QString>{QStringLiteral("1"), QStringLiteral("2.5")}));

    const printed p4 = render(QStringLiteral("sale_sanad_num4_REP"), d);
    EXPECT_EQ(p4.text(0, QStringLiteral("PROJEH_NAME")), QStringLiteral("پروژه برج"));
    EXPECT_EQ(p4.text(0, QStringLiteral("mtel")), QStringLiteral("071-5555"));
    // Form 4 shows no second telephone, although one is on file.
    EXPECT_FALSE(p4.shown(0, QStringLiteral("mfax")));
    EXPECT_EQ(p4.text(0, QStringLiteral("SUM_AMOUNT")), QStringLiteral("7,777"));
    EXPECT_EQ(p4.text(0, QStringLiteral("sum_takhfif")), QStringLiteral("100"));

    d.sum_final = core::money{};
    const printed zero = render(QStringLiteral("sale_sanad_num4_REP"), d);
    // For a payable amount of zero the figure is left empty, but the words still say zero.
    EXPECT_TRUE(zero.text(0, QStringLiteral("SUM_AMOUNT")).isEmpty());
    EXPECT_EQ(zero.text(0, QStringLiteral("money")), QStringLiteral("صفر ريال تمام"));
}

TEST_P(invoice_print, forms23_and_24_print_their_slots_and_the_screens_totals) {
    // Five lines are more than either form holds: form 23 prints three and form 24 one, which sets
    // the printed lines apart from the totals over all of them.
    auto d = print_test::sample_invoice(5);
    d.invoice.lines[0].quantity = core::quantity::from_units(2500000);
    d.invoice.lines[0].description = QStringLiteral("ST-123456789012");
    d.invoice.name_driver = QStringLiteral(" رضا كريمي ");
    d.invoice.num_barnameh = QStringLiteral("دكتر صالحي");
    // Set by hand and not derived from the additions, so that the printed figure can be traced to
    // this field.
    d.sum_sayer = core::money::from_rials(-120);
    const printed p23 = render(QStringLiteral("sale_sanad_num23_REP"), d);
    ASSERT_EQ(p23.pages, 1) << p23.dump().toStdString();
    EXPECT_EQ(p23.text(1, QStringLiteral("Label42")), QStringLiteral("صورتحساب فروش كالا"));
    EXPECT_EQ(p23.text(1, QStringLiteral("radif3")), QStringLiteral("3"));
    EXPECT_EQ(p23.text(1, QStringLiteral("part1")), QStringLiteral("L1"));
    EXPECT_EQ(p23.text(1, QStringLiteral("quantity1")), QStringLiteral("3"));  // 2.5 without decimals
    // An unused slot is absent altogether here, where forms 25 to 27 have an empty text; the check
    // is therefore shown() and not text().
    EXPECT_FALSE(p23.shown(1, QStringLiteral("radif4")));
    // The totals are the screen's, over all five lines.
    EXPECT_EQ(p23.text(1, QStringLiteral("sum1")), d.sum_amount.format(true));
    // The sum above is 55,000 for five lines; the three printed ones would give 14,000. This
    // figure comes from sum_sayer and keeps its sign.
    EXPECT_EQ(p23.text(1, QStringLiteral("sum2")), QStringLiteral("-120"));
    EXPECT_TRUE(p23.text(1, QStringLiteral("sum_name")).endsWith(QStringLiteral(" ريال تمام")));
    // The driver's name fills this box. Form 23 puts a caption in front of it within the same
    // text, while form 24 prints the trimmed name alone.
    EXPECT_EQ(p23.text(1, QStringLiteral("bimaran")), QStringLiteral(" نام بيماران : رضا كريمي"));
    EXPECT_EQ(p23.text(1, QStringLiteral("doctor")), QStringLiteral("دكتر صالحي"));
    EXPECT_EQ(p23.text(1, QStringLiteral("MPERSON2")), QStringLiteral("آقاي دكتر علي احمدي"));

    const printed p24 = render(QStringLiteral("sale_sanad_num24_REP"), d);
    ASSERT_EQ(p24.pages, 1);
    EXPECT_EQ(p24.text(1, QStringLiteral("radif1")), QStringLiteral("1"));
    EXPECT_FALSE(p24.shown(1, QStringLiteral("radif2")));
    EXPECT_EQ(p24.text(1, QStringLiteral("msabat2")), QStringLiteral("777"));
    EXPECT_EQ(p24.text(1, QStringLiteral("mpost2")), QStringLiteral("7100000000"));
    EXPECT_EQ(p24.text(1, QStringLiteral("bimaran")), QStringLiteral("رضا كريمي"));
    EXPECT_EQ(p24.text(1, QStringLiteral("track")), QStringLiteral("کد ثبت 12 رقمي استنت تراک : ST-123456789012"));
    // Five lines against a single slot, so the user has to be warned before printing.
    EXPECT_FALSE(printing::invoice_overflow_warning(QStringLiteral("sale_sanad_num24_REP"), d).isEmpty());

    // Without additions and with nothing payable the totals print as the screen's labels show
    // them: nothing.
    d.sum_sayer = core::money();
    d.sum_final = core::money();
    for (const char* layout : {"sale_sanad_num23_REP", "sale_sanad_num24_REP"}) {
        const printed z = render(QString::fromLatin1(layout), d);
        EXPECT_TRUE(z.text(1, QStringLiteral("sum2")).isEmpty()) << layout;
        EXPECT_TRUE(z.text(1, QStringLiteral("sum3")).isEmpty()) << layout;
        // The gross total is still set, which shows that only zero totals are blanked and not the
        // whole block.
        EXPECT_FALSE(z.text(1, QStringLiteral("sum1")).isEmpty()) << layout;
    }
}

TEST_P(invoice_print, a_users_copy_of_the_layout_replaces_the_built_in_one) {
    QTemporaryDir folder;
    // Setting the folder turns on the use of layout files; prepare_session leaves it empty, so
    // other tests print the built-in designs.
    current_session().layout_print_folder = folder.path();
    const auto d = print_test::sample_invoice(1);
    // The first print writes the built-in design into the folder.
    EXPECT_EQ(render(QStringLiteral("sale_sanad_num22_REP"), d).text(1, QStringLiteral("Label42")),
              QStringLiteral("صورتحساب فروش كالا و خدمات"));
    // The file exists only after the print above, so reading it has to follow that step.
    const QString file = folder.filePath(QStringLiteral("sale_sanad_num22_REP.rpx"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(f.readAll());
    f.close();
    xml.replace(QStringLiteral("صورتحساب فروش كالا و خدمات"), QStringLiteral("صورتحساب ويرايش شده"));
    // Truncating empties the file, so its text must have been read completely before; without it,
    // remains of a longer old text could stay at the end.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml.toUtf8());
    // Closing writes out what is still buffered; the next render reads the file by its path.
    f.close();
    EXPECT_EQ(render(QStringLiteral("sale_sanad_num22_REP"), d).text(1, QStringLiteral("Label42")),
              QStringLiteral("صورتحساب ويرايش شده"));
    // Without the copy the built-in design prints again.
    QFile::remove(file);
    EXPECT_EQ(render(QStringLiteral("sale_sanad_num22_REP"), d).text(1, QStringLiteral("Label42")),
              QStringLiteral("صورتحساب فروش كالا و خدمات"));
    // The session outlives this test but the temporary folder does not, so the path is taken out
    // again.
    current_session().layout_print_folder.clear();
}

// Without stored settings a layout prints on the defaults (landscape); one drawn taller than the
// landscape page holds keeps the upright page it is drawn on, rather than being cut onto two.
TEST_P(invoice_print, a_layout_without_stored_print_settings_prints_on_the_defaults_its_page_can_hold) {
    // The table below also holds layouts of proforma invoices, which have to be registered before
    // they can be rendered by name.
    printing::register_proforma_forms();
    masterdata_test::create_tables(conn(), {QStringLiteral("printer_driver")});
    // The prepared session has no connection. With one, the print settings are looked up, and the
    // still empty printer_driver table stands for a company that has stored none.
    current_session().conn = &conn();
    const auto d = print_test::sample_invoice(3);
    struct row {
        const char* layout;
        bool upright;
    };
    // True marks the layouts that stay upright because a landscape page could not hold them; the
    // others take the landscape default.
    const row rows[] = {
        {"sale_sanad_num33_REP", true},      {"sale_sanad_pish_num10_REP", true},
        {"sale_sanad_pish_num11_rep", true}, {"sale_sanad_pish_num2_REP", false},
        {"sale_sanad_pish_num3_REP", false},
    };
    for (const row& r : rows) {
        const printed p = render(QString::fromLatin1(r.layout), d);
        // The paper size is given as oriented, so an upright page is simply one higher than it is
        // wide.
        EXPECT_EQ(p.paper.height() > p.paper.width(), r.upright) << r.layout;
        // The right orientation alone is not enough: a control past the edge would still be cut
        // off, so each item is checked against the paper.
        EXPECT_TRUE(p.outside_paper().isEmpty()) << r.layout << p.outside_paper().toStdString();
    }
    // The company's general row, once stored, holds for the layouts it names none of their own.
    conn().exec(QStringLiteral("INSERT INTO printer_driver (company, report_name, printer_no_form, printer_no_paper, "
                               "printer_topmargin, printer_bottommargin, printer_leftmargin, printer_rightmargin, "
                               "printer_height, printer_width, print_date_time) VALUES (1, 'main', 1, 9, 150, 150, "
                               "150, 150, 1000, 1000, 1)"));
    // The same layout came out landscape in the loop above. The stored row names 'main' and not
    // this layout, so the change to upright shows that the general row applies.
    const printed upright = render(QStringLiteral("sale_sanad_pish_num2_REP"), d);
    EXPECT_GT(upright.paper.height(), upright.paper.width());
    // The session must not keep a pointer to a connection that belongs to this test case.
    current_session().conn = nullptr;
}

TEST(invoice_overflow, warns_before_a_layout_drops_lines_or_additions) {
    auto twelve = print_test::sample_invoice(12);
    const QString w22 = printing::invoice_overflow_warning(QStringLiteral("sale_sanad_num22_REP"), twelve);
    // The warning has to name both figures, the twelve lines of the invoice and the ten the form
    // prints.
    EXPECT_TRUE(w22.contains(QStringLiteral("12"))) << w22.toStdString();
    EXPECT_TRUE(w22.contains(QStringLiteral("10")));
    // Form 25 carries on with further layouts after ten lines, so nothing is dropped and nothing
    // needs a warning.
    EXPECT_TRUE(printing::invoice_overflow_warning(QStringLiteral("sale_sanad_num25_REP"), twelve).isEmpty());
    // The limit itself: exactly ten lines fit.
    EXPECT_TRUE(printing::invoice_overflow_warning(QStringLiteral("sale_sanad_num22_REP"), print_test::sample_invoice(10))
                    .isEmpty());
    auto additions = print_test::sample_invoice(1);
    // The sample already has its tax row, so five copies make six additions, one more than form 1
    // has places for.
    for (int i = 0; i < 5; ++i) additions.invoice.additions.push_back(additions.invoice.additions.front());
    EXPECT_FALSE(printing::invoice_overflow_warning(QStringLiteral("sale_sanad1_REP"), additions).isEmpty());
}

ZAVLIN_BOTH_BACKENDS(invoice_print);

// The preview's caption: "فاكتور فروش" for the invoice layouts that carry it, the overlays of
// pre-printed stationery among them; none for form 1 and the serial-number attachment pages.
TEST_P(invoice_print, each_layout_gives_its_preview_the_caption_of_its_form) {
    // Not among the tables of prepare_company; it stays empty, as the captions do not depend on
    // its rows.
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_book_serial")});
    const printing::invoice_print_data d = print_test::sample_invoice(2);
    printing::invoice_print_queries q(conn(), 1);
    const QString sale = QStringLiteral("فاكتور فروش");
    for (const auto& [layout, title] :
         {std::pair{"sale_sanad1_REP", QString()}, std::pair{"sale_sanad_num9_1_REP", QString()},
          std::pair{"sale_sanad_num15_1_REP", QString()}, std::pair{"sale_sanad_num9_REP", sale},
          std::pair{"sale_sanad_num42_REP", sale}, std::pair{"sale_sanad_num52_REP", sale},
          std::pair{"sale_sanad_num65_REP", sale}, std::pair{"sale_sanad_num54_REP", sale}}) {
        const auto r = printing::render_invoice_layout(QString::fromLatin1(layout), {d, q, current_session()});
        // A null and an empty QString compare equal, so the default-made strings above stand for
        // no caption in either form.
        EXPECT_EQ(r.document.title, title) << layout;
    }
}

// A buyer code without a person row empties the buyer's name, as it does the buyer's other
// boxes: a user's layout that stores a text in the name box does not print it, except on the
// official forms that leave the name as stored.
TEST_P(invoice_print, a_buyer_without_a_person_row_prints_an_empty_name_over_the_layouts_text) {
    QTemporaryDir folder;
    current_session().layout_print_folder = folder.path();
    auto d = print_test::sample_invoice(1);
    // The invoice keeps its person_name, so an empty box also shows that the name is taken from
    // the person row and not from the invoice.
    d.invoice.person = QStringLiteral("9999");
    // The official forms 22 and 25 to 27 leave the name as the layout stores it.
    for (const auto& [layout, kept] : {std::pair{"sale_sanad_num31_REP", false}, std::pair{"sale_sanad_num61_REP", false},
                                       std::pair{"sale_sanad_num56_REP", false}, std::pair{"sale_sanad_num25_REP", true},
                                       std::pair{"sale_sanad_num22_REP", true}}) {
        const QString name = QString::fromLatin1(layout);
        render(name, d);  // writes the built-in design into the folder
        const QString file = folder.filePath(name + QStringLiteral(".rpx"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << layout;
        QString xml = QString::fromUtf8(f.readAll());
        f.close();
        // Inserting at the start of the name attribute puts the text attribute into the same tag,
        // as in text="..." name="mperson2". Only the first match is changed.
        const qsizetype at = xml.indexOf(QStringLiteral("name=\"mperson2\""));
        // indexOf gives -1 when the control is missing, and the insertion needs a valid position,
        // so the test stops here in that case.
        ASSERT_GE(at, 0) << layout;
        xml.insert(at, QStringLiteral("text=\"نام خريدار\" "));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml.toUtf8());
        f.close();
        const printed p = render(name, d);
        if (kept) {
            EXPECT_EQ(p.text(1, QStringLiteral("mperson2")), QStringLiteral("نام خريدار")) << layout;
            continue;
        }
        // Every item on every page is checked, so the stored text is also caught if it is printed
        // under another name.
        for (const auto& it : p.items) EXPECT_NE(it.text, QStringLiteral("نام خريدار")) << layout;
        EXPECT_TRUE(p.text(1, QStringLiteral("mperson2")).isEmpty()) << layout;
    }
    // The folder is deleted with this test, so the shared session must not go on pointing to it.
    current_session().layout_print_folder.clear();
}

// The payment instructions the built-in layouts carry stand for a firm's own; they must not send a
// buyer's money to an account number nobody owns, so they leave the numbers for the office to fill.
TEST(invoice_layout_files, built_in_payment_instructions_carry_no_account_or_card_number) {
    // Matches the word for account, with or without the one for current, the word for card, or IR,
    // then at most one blank and six or more digits. "IR 123456" is caught, "IR 12345" is not, so
    // short numbers in other texts do not fail the test.
    const QRegularExpression account(QStringLiteral("(حساب(?: جاري)?|كارت|IR) ?\\d{6,}"));
    int files = 0;
    QDirIterator it(QStringLiteral(":/layouts"), {QStringLiteral("*.rpx")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        ++files;
        // A failure names the file and the loop goes on, so one run lists each layout that breaks
        // the rule.
        EXPECT_FALSE(account.match(text).hasMatch()) << it.filePath().toStdString();
    }
    // Without this the test would pass on an empty resource folder, having looked at nothing.
    EXPECT_GT(files, 100);
}
