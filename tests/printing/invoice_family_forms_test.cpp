// The form-54 family (the barcode pages of form 54, the international-code pages of form 55, each
// with two continuation pages), the form-56 and form-59 families (captioned, data only,
// stationery overlay), the form-42 overlay, and the pages with the sales agent of forms 45 and
// 53,
// rendered to the recording target: boxes and texts of sampled
// controls, slot texts, totals, page counts, nothing outside the paper; and the first pages of
// forms 54, 56 and 59, of form 42 and of the third page of form 45 against their kept
// pictures.
#include "printing/invoice_family_forms.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "../masterdata/masterdata_fixture.h"
#include "invoice_print_fixture.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_exports.h"
#include "printing/invoice_printer.h"

namespace {

using print_test::printed;

// Test literals with Persian text are plain char strings, so they must be read as UTF-8 before
// they are compared with recorded texts. A null pointer would come out as an empty QString and
// compare equal to an empty cell, which is why the loops below test `text` before calling this.
QString t(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Items P0 and P1 carry a barcode and an international code with blanks around them; P2 has
// neither.
void give_codes(db::connection& c) {
    // The blanks on both sides of P0's codes let the pages show that they trim them:
    // `number_latin3` and `part1` are expected as INT-A and 6260001. The statement is an update,
    // so P0 and P1 must already be in company 1's item master; otherwise it would change nothing
    // and the code cells would stay empty.
    c.exec(QStringLiteral("UPDATE stock_part SET barcode = ?, number_latin = ? WHERE number = ? AND company = 1"),
           {QStringLiteral(" 6260001 "), QStringLiteral(" INT-A "), QStringLiteral("P0")});
    c.exec(QStringLiteral("UPDATE stock_part SET barcode = ?, number_latin = ? WHERE number = ? AND company = 1"),
           {QStringLiteral("6260002"), QStringLiteral("INT-B"), QStringLiteral("P1")});
}

// Fixture shared by the parameterised tests below. It adds the two item codes to the prepared
// company, so a test that needs other master data changes it through `conn()` before it renders.
class invoice_family_forms : public print_test::invoice_print_case {
protected:
    void SetUp() override {
        // The base set-up has to come first: `give_codes` works on the fixture's connection and
        // updates item rows that must exist by then.
        invoice_print_case::SetUp();
        give_codes(conn());
    }
};

// The box of a control relative to the title `Label42`, with its size: the frame a bordered box
// draws, else its text.
// The control's box: its frame or shape, else its text, else a single edge it draws.
const report::recorded_item* drawn_box(const printed& p, const QString& name) {
    // A line is only remembered here, not returned, because a later shape of the same name or the
    // control's text describes the whole box while a line covers a single edge.
    const report::recorded_item* edge = nullptr;
    // Looks at page 1 alone and ignores case in names, since the samples and the layouts may spell
    // a control differently, as `part_name1` and `PART_name1` do. The pointer returned from this
    // loop goes into `p.items`, so the rendering must outlive it.
    for (const auto& it : p.items)
        if (it.page == 1 && it.kind != report::item_kind::text && it.name.compare(name, Qt::CaseInsensitive) == 0) {
            // The first item that is neither text nor line wins at once, so a bordered box is
            // measured by its frame even when its text is recorded as well.
            if (it.kind != report::item_kind::line) return &it;
            if (!edge) edge = &it;
        }
    // Reached when no frame or shape bears the name. Text goes before the edge, and null is
    // returned when the control drew nothing on page 1.
    const report::recorded_item* text = p.find(1, name);
    return text ? text : edge;
}
// Measures a control from another control's top left corner, so the expected figures do not depend
// on where the page's drawing begins. Pages whose title is not a good anchor pass another origin,
// such as `MFACTOR` or `MDATE`.
QRectF relative_box(const printed& p, const QString& name, const QString& origin = QStringLiteral("Label42")) {
    const auto* a = drawn_box(p, name);
    const auto* o = drawn_box(p, origin);
    // A missing control or a missing origin gives an empty rectangle rather than a crash. An
    // expectation with a real width then fails, but one of all zeros would pass, so a sample
    // without measurements must not be compared.
    if (!a || !o) return {};
    return QRectF(a->box.left() - o->box.left(), a->box.top() - o->box.top(), a->box.width(), a->box.height());
}

// One expected control. The tables write each offset as page position minus origin position, so
// the first number is the control's own place on the page: `Label41` at 1665 from a title at 6045
// gives a left of −4380, a control left of the title.
struct sample {
    const char* name;
    int left, top, width, height;  // twips, from the title's top left corner
    // An empty string is not the same as nullptr: it is checked, and demands an empty cell, as for
    // `amount72` on a four-line invoice.
    const char* text;              // nullptr: not checked
};

// One page of the form-54 family, printed by itself. Its controls are measured from the title
// `Label42`.
struct page_case {
    const char* layout;
    int lines;  // the invoice printed: its lines end on this page
    // The number of the invoice line in slot 1, which runs on across the pages: 11 on a second
    // page, 21 on a third.
    const char* first_row;
    const char* code1;  // the item-code cell of slot 1
    std::vector<sample> controls;
};

// Built once, on the first call, and shared afterwards. A sample with a width of 0 has no measured
// place here; the loop that reads this table then checks its text alone.
const std::vector<page_case>& cases() {
    static const std::vector<page_case> c = {
        {"sale_sanad_num54_REP", 4, "1", "6260002",
         {{"Label41", 1665 - 6045, 510 - 345, 840, 350, ": فاكتور"},
          {"mperson1", 10519 - 6045, 1400 - 345, 4144, 350, "شركت نمونه فروش"},
          {"Field465", 14435 - 6045, 4050 - 345, 1149, 850, "كد كالا"},
          {"Field328", 0, 0, 0, 0, "بهاي واحد ريال"},
          {"part_name1", 10870 - 6045, 4945 - 345, 3540, 330, "كالاي شماره 1"},
          {"sum_col_title", 7630 - 6045, 8385 - 345, 8450, 450, "جمع كل"},
          {"money", 140 - 6045, 8925 - 345, 8200, 561, nullptr},
          {"page2", 0, 0, 0, 0, "شرايط پرداخت "},
          {"Label29", 4035 - 6045, 10080 - 345, 1611, 285, "مهر و امضاء خريدار "}}},
        {"sale_sanad_num55_REP", 4, "1", "INT-B",
         {{"Field465", 14435 - 6045, 4050 - 345, 1149, 850, "كد كالا"},
          {"mcode2", 0, 0, 0, 0, "422222222222"},
          {"sum_col_title", 7630 - 6045, 8385 - 345, 8450, 450, "جمع كل"},
          {"Label28", 9975 - 6045, 10110 - 345, 1893, 285, "مهر و امضاء فروشنده "}}},
        {"sale_sanad_num54_2_REP", 14, "11", "",
         {{"page", 7590 - 6045, 945 - 345, 1125, 330, "صفحه 2"},
          {"Field479", 0, 0, 0, 0, "مبلغ كل بعلاوه جمع ماليات و عوارض"},
          {"Label28", 5085 - 6045, 10230 - 345, 1893, 285, "مهر و امضاء فروشنده "}}},
        {"sale_sanad_num54_3_REP", 24, "21", "6260001",
         {{"page", 7590 - 6045, 945 - 345, 1125, 330, "صفحه 3"}, {"page7", 0, 0, 0, 0, "توضيحات "}}},
        {"sale_sanad_num55_2_REP", 14, "11", "", {{"page", 7590 - 6045, 945 - 345, 1125, 330, "صفحه 2"}}},
        {"sale_sanad_num55_3_REP", 24, "21", "INT-A", {{"page", 7590 - 6045, 945 - 345, 1125, 330, "صفحه 3"}}},
    };
    // The reference stays valid for the whole run because the vector is static.
    return c;
}

// The form-56 pages: boxes in twips from the invoice number's top left corner (1790, 780).
struct form56_case {
    const char* layout;
    std::vector<sample> controls;
    // `captions` is true where the page prints its own title and column heads, and false where
    // these are left to the stationery. `buyer` tells whether the buyer's name is printed. The
    // pairs in use are true/true, false/true and false/false.
    bool captions, buyer;
    // The form-56 entries rely on this default of ten; the form-59 entries state 7. The overflow
    // check prints nothing at this count and must warn at one more, so a changed slot count has to
    // be changed here too.
    int capacity = 10;
};

// These samples are compared without the zero-width exception of the other table, so each needs a
// full box. The expected texts belong to a four-line sample invoice: `amount22` is 4,000 − 100 +
// 351 = 4,251, and `sum21` is 9 % of 1,000 = 90.
const std::vector<form56_case>& form56_cases() {
    static const std::vector<form56_case> c = {
        {"sale_sanad_num56_REP",
         {{"Label42", 6585 - 1790, 480 - 780, 2112, 612, "صورتحساب فروش "},
          {"mperson1", 9169 - 1790, 1400 - 780, 5554, 350, "شركت نمونه فروش"},
          {"Label44", 7615 - 1790, 2350 - 780, 1827, 350, ": شماره اقتصادي"},
          {"Shape1", 130 - 1790, 2805 - 780, 15957, 1224, nullptr},
          {"mpost2", 4980 - 1790, 3420 - 780, 2641, 350, "7100000000"},
          {"Field466", 4740 - 1790, 4050 - 780, 1260, 850, "مبلغ تخفيف"},
          {"amount22", 135 - 1790, 5295 - 780, 1623, 330, "4,251"},
          {"sum21", 1770 - 1790, 4945 - 780, 1180, 330, "90"},
          {"Field537", 7630 - 1790, 8385 - 780, 8450, 450, "جمع كل"},
          {"sum_name", 135 - 1790, 8850 - 780, 7480, 873, nullptr},
          {"Label25", 12705 - 1790, 8885 - 780, 3303, 426, " توضيحات و شرايط و نحوه فروش"},
          {"attach", 7620 - 1790, 9330 - 780, 8490, 1276, "تحويل در انبار"},
          {"Field539", 135 - 1790, 9730 - 780, 7480, 853, "مهر و امضا خريدار "}},
         true, true},
        {"sale_sanad_num57_REP",
         {{"mperson2", 10519 - 1790, 3020 - 780, 4144, 350, "آقاي دكتر علي احمدي"},
          {"mtel2", 460 - 1790, 3415 - 780, 3016, 350, "071-5555"},
          {"attach", 7725 - 1790, 9450 - 780, 8349, 1276, "تحويل در انبار"}},
         false, true},
        {"sale_sanad_num58_REP",
         {{"mcode1", 4725 - 1790, 2350 - 780, 2809, 350, "411111111111"},
          {"attach", 7725 - 1790, 9450 - 780, 8349, 1276, "تحويل در انبار"}},
         false, false},
        // Form 59's pages: from the invoice number at (2195, 725) on the captioned page and at
        // (1790, 455) on the stationery pages.
        {"sale_sanad_num62_REP",
         {{"Label42", 7065 - 2195, 210 - 725, 2538, 333, "صورتحساب فروش "},
          {"Label57", 13905 - 2195, 1940 - 725, 2109, 350, ": نام شخص حقيقي/حقوقي"},
          {"maddress2", 8910 - 2195, 2335 - 725, 5734, 491, "كوچه دوم"},
          {"Field480", 9793 - 2195, 2835 - 725, 841, 650, "تاريخ انقضاء"},
          {"expire_date2", 9793 - 2195, 4240 - 725, 841, 700, "1405/01/01"},
          {"number_latin1", 10665 - 2195, 3970 - 725, 3730, 260, nullptr},
          {"amount72", 135 - 2195, 7735 - 725, 1623, 700, ""},
          {"sum_col_col1", 135 - 2195, 8400 - 725, 1623, 400, nullptr},
          {"Field538", 7620 - 2195, 8820 - 725, 8467, 591, "توضيحات و شرايط و نحوه فروش"},
          {"attach", 7620 - 2195, 9390 - 725, 8480, 890, "تحويل در انبار"}},
         true, true, 7},
        {"sale_sanad_num63_REP",
         {{"mperson2", 10519 - 1790, 1805 - 455, 4144, 350, "آقاي دكتر علي احمدي"},
          {"part3", 14705 - 1790, 4025 - 455, 867, 650, "P0"},
          {"sum_takhfif1", 4475 - 1790, 7170 - 455, 550, 450, "200"},
          {"sum_name", 135 - 1790, 7635 - 455, 7480, 873, nullptr}},
         false, true, 7},
        {"sale_sanad_num64_REP",
         {{"mtel1", 12610 - 1790, 1405 - 455, 2029, 350, "021-1234"},
          {"sum_takhfif1", 4470 - 1790, 7170 - 455, 550, 450, "200"},
          {"sum_name", 135 - 1790, 7770 - 455, 7480, 873, nullptr}},
         false, false, 7},
    };
    return c;
}

// Builds the invoice addition that gives a page its tax rate. Several of them in one invoice let a
// test show which one a layout goes by.
sales::sale_invoice_addition vat_row(qint64 percent) {
    sales::sale_invoice_addition a;
    a.name = QStringLiteral("ارزش افزوده");
    // On an addition the 1 goes with a row that brings tax. The column of the same name on an item
    // works the other way round in the tests below: an item set to 1 pays none.
    a.arzesh = 1;
    // The rate is held in percent, scaled by `rate::one`: 9 becomes nine times `one`, not 0.09 of
    // it.
    a.percent_add = core::rate::from_units(percent * core::rate::one);
    return a;
}

}  // namespace

// Runs the six layouts over the same four-line invoice, so a difference between them comes from
// the layout and not from the data. Places, slot texts, page sums, words and the overflow warning
// are checked in one pass for each layout.
TEST_P(invoice_family_forms, every_form56_and_form59_page_prints_its_controls_at_their_places_and_totals_its_lines) {
    // These pages put a zero-width non-joiner before the item name. It is invisible on paper but
    // part of the recorded text, so a comparison without it fails.
    const QChar zwnj(0x200C);
    for (const form56_case& c : form56_cases()) {
        SCOPED_TRACE(c.layout);
        const QString layout = QString::fromLatin1(c.layout);
        const auto d = print_test::sample_invoice(4);
        const printed p = render(layout, d);
        ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
        EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
        for (const sample& s : c.controls) {
            const QString name = QString::fromLatin1(s.name);
            // The origin here is the invoice number, because the title `Label42` is a caption and
            // is not printed on the stationery pages.
            EXPECT_EQ(relative_box(p, name, QStringLiteral("MFACTOR")), QRectF(s.left, s.top, s.width, s.height))
                << s.name;
            if (s.text) {
                EXPECT_EQ(p.text(1, name), t(s.text)) << s.name;
            }
        }
        EXPECT_EQ(p.text(1, QStringLiteral("MFACTOR")), t("1250"));
        EXPECT_EQ(p.text(1, QStringLiteral("radif4")), t("4"));
        EXPECT_TRUE(p.text(1, QStringLiteral("radif5")).isEmpty());
        EXPECT_EQ(p.text(1, QStringLiteral("part_name1")), zwnj + t("كالاي شماره 1"));
        EXPECT_EQ(p.text(1, QStringLiteral("vaheed2")), t("عدد"));
        EXPECT_EQ(p.text(1, QStringLiteral("takhfif2")), t("100"));
        EXPECT_TRUE(p.text(1, QStringLiteral("takhfif1")).isEmpty());
        // Amounts 1,000 + 4,000 + 9,000 + 16,000, discounts 200, the line shares not counted.
        EXPECT_EQ(p.text(1, QStringLiteral("sum1")), t("30,000"));
        EXPECT_EQ(p.text(1, QStringLiteral("sum_takhfif1")), t("200"));
        EXPECT_EQ(p.text(1, QStringLiteral("sum_col1")), t("29,800"));
        // The title and a column head stand for the captions as a whole: both are drawn on the
        // captioned pages and neither on the stationery ones.
        EXPECT_EQ(p.shown(1, QStringLiteral("Label42")), c.captions);
        EXPECT_EQ(p.shown(1, QStringLiteral("Field466")), c.captions);
        EXPECT_EQ(p.shown(1, QStringLiteral("mperson2")), c.buyer);
        const QString words = p.text(1, QStringLiteral("sum_name"));
        EXPECT_EQ(words.startsWith(t(" مبلغ به حروف : ")), c.captions) << words.toStdString();
        EXPECT_TRUE(words.endsWith(t(" ريال تمام"))) << words.toStdString();
        // The words are compared with the total printed on the same page, not with the invoice's
        // stored total. These pages leave out the line shares of the discounts, so the two amounts
        // need not agree.
        EXPECT_EQ(words, (c.captions ? t(" مبلغ به حروف : ") : QString()) +
                             printing::payable_in_words(p.text(1, QStringLiteral("sum_col_col1"))));
        // A full page prints without a word; a longer invoice is warned of.
        EXPECT_TRUE(printing::invoice_overflow_warning(layout, print_test::sample_invoice(c.capacity)).isEmpty());
        // One line past the capacity is the smallest case that loses a line. Together with the
        // check before it this pins the limit from both sides, at 10 and 11 for form 56 and at 7
        // and 8 for form 59.
        EXPECT_FALSE(printing::invoice_overflow_warning(layout, print_test::sample_invoice(c.capacity + 1)).isEmpty());
    }
    // The captioned page prints the tax stored with each line: 9 % of 4,000 − 100 on line 2.
    EXPECT_EQ(render(QStringLiteral("sale_sanad_num56_REP"), print_test::sample_invoice(4)).text(1, QStringLiteral("sum22")),
              t("351"));
}

// These two layouts do not take the tax stored with a line but work it out from the line amount
// and the invoice's tax row. The amounts are picked so that rounding, exemption, an unknown item
// and the tax base each change a printed figure.
TEST_P(invoice_family_forms, the_form56_data_pages_work_the_tax_out_at_the_invoices_rate) {
    conn().exec(QStringLiteral("UPDATE stock_part SET arzesh = 1 WHERE number = 'P2' AND company = 1"));
    for (const char* layout : {"sale_sanad_num57_REP", "sale_sanad_num58_REP"}) {
        SCOPED_TRACE(layout);
        const QString name = QString::fromLatin1(layout);
        // One line of 10,550 at 9 %: 949.5 rounds to the even 950; with more lines it is cut to 949.
        auto one = print_test::sample_invoice(1);
        one.invoice.additions = {vat_row(5), vat_row(9)};  // the later tax row's rate applies
        one.invoice.lines[0].amount = core::money::from_rials(10550);
        EXPECT_EQ(render(name, one).text(1, QStringLiteral("sum21")), t("950"));
        // The same amount now stands in an invoice of four lines, where the page cuts the fraction
        // off: 949.5 becomes 949. The number of lines is what selects between the two ways of
        // rounding.
        auto more = print_test::sample_invoice(4);
        more.invoice.additions = {vat_row(9)};
        more.invoice.lines[0].amount = core::money::from_rials(10550);
        more.invoice.lines[3].amount = core::money::from_rials(100000);  // item P1
        // A large discount makes the tax base visible: 9 % of 100,000 is 9,000, while 9 % of the
        // net 90,000 would be 8,100.
        more.invoice.lines[3].takhfif = core::money::from_rials(10000);
        more.invoice.lines[2].part = QStringLiteral("P9");  // an item the master does not hold
        const printed p = render(name, more);
        EXPECT_EQ(p.text(1, QStringLiteral("sum21")), t("949"));
        EXPECT_TRUE(p.text(1, QStringLiteral("sum22")).isEmpty());  // P2 is outside the tax
        EXPECT_EQ(p.text(1, QStringLiteral("amount22")), t("3,900"));
        EXPECT_TRUE(p.text(1, QStringLiteral("sum23")).isEmpty());  // an unknown item pays none
        // The full 9,000 stays: no tax for the unknown item, and the line's share of 10 in the
        // invoice discounts is not taken off by these layouts.
        EXPECT_EQ(p.text(1, QStringLiteral("amount32")), t("9,000"));
        EXPECT_EQ(p.text(1, QStringLiteral("sum24")), t("9,000"));  // the discount does not lower the base
        // 100,000 − 10,000 + 9,000: the discount lowers the line total even though it does not
        // lower the tax.
        EXPECT_EQ(p.text(1, QStringLiteral("amount42")), t("99,000"));
        // The sum adds the cut line taxes, 949 + 0 + 0 + 9,000. Adding first and cutting
        // afterwards would be a different rule, so a change to the rounding must keep this order.
        EXPECT_EQ(p.text(1, QStringLiteral("sum_arzesh1")), t("9,949"));
        // Without a tax row no line is taxed.
        more.invoice.additions.clear();
        // The same lines with no addition left: the rate is gone and the sum cell is blank rather
        // than 0.
        EXPECT_TRUE(render(name, more).text(1, QStringLiteral("sum_arzesh1")).isEmpty());
    }
}

// Gives the three form-59 layouts two lines more than they have slots, so the test shows both the
// extra columns of this form and that the sums stop at the seventh line.
TEST_P(invoice_family_forms, form59_prints_seven_lines_with_expiry_dates_and_international_codes) {
    auto d = print_test::sample_invoice(9);
    // An empty date mask, as a date field leaves it. The page prints it unchanged instead of
    // treating it as no date.
    d.invoice.lines[0].expire_date = QStringLiteral("    /  /  ");
    // A name of 85 letters, five of one kind and then 80 of another, so that the expected text
    // tells which end was cut: the last 80 letters are printed.
    d.invoice.lines[1].part_name = QString(5, u'ا') + QString(80, u'ب');
    for (const char* layout : {"sale_sanad_num62_REP", "sale_sanad_num63_REP", "sale_sanad_num64_REP"}) {
        SCOPED_TRACE(layout);
        const printed p = render(QString::fromLatin1(layout), d);
        ASSERT_EQ(p.pages, 1);
        EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
        EXPECT_EQ(p.text(1, QStringLiteral("expire_date1")), QStringLiteral("    /  /  "));  // as stored
        EXPECT_EQ(p.text(1, QStringLiteral("expire_date2")), QStringLiteral("1405/01/01"));
        EXPECT_EQ(p.text(1, QStringLiteral("number_latin1")), t("INT-B"));  // item P1
        EXPECT_EQ(p.text(1, QStringLiteral("number_latin3")), t("INT-A"));  // trimmed
        EXPECT_TRUE(p.text(1, QStringLiteral("number_latin2")).trimmed().isEmpty());  // P2 has none
        EXPECT_EQ(p.text(1, QStringLiteral("part_name2")), QChar(0x200C) + QString(80, u'ب'));
        EXPECT_EQ(p.text(1, QStringLiteral("radif7")), t("7"));
        EXPECT_FALSE(p.shown(1, QStringLiteral("radif8")));
        // Lines 1 to 7 only: amounts i² × 1,000, discounts of 100 on lines 2, 4 and 6.
        EXPECT_EQ(p.text(1, QStringLiteral("sum1")), t("140,000"));
        EXPECT_EQ(p.text(1, QStringLiteral("sum_takhfif1")), t("300"));
        qint64 tax = 0;
        // Works the expected tax out line by line in whole numbers: 90, 351, 810, 1,431, 2,250,
        // 3,231 and 4,410 make 12,573. None of these divisions leaves a remainder, so the test
        // does not depend on how the page rounds.
        for (int i = 1; i <= 7; ++i) tax += (qint64(i) * i * 1000 - (i % 2 == 0 ? 100 : 0)) * 9 / 100;
        EXPECT_EQ(p.text(1, QStringLiteral("sum_arzesh1")), printing::whole(tax));
        // 139,700 is 140,000 less the three discounts of 100. With the tax of 12,573 the page
        // total is 152,273.
        EXPECT_EQ(p.text(1, QStringLiteral("sum_col_col1")), printing::whole(139700 + tax));
    }
    // Three lines: slots 4 to 7 blank, their dates and codes keep their blanks.
    const printed shorter = render(QStringLiteral("sale_sanad_num62_REP"), print_test::sample_invoice(3));
    EXPECT_TRUE(shorter.text(1, QStringLiteral("radif4")).isEmpty());
    // The text is trimmed first because a blank slot may hold blanks here and need not be truly
    // empty.
    EXPECT_TRUE(shorter.text(1, QStringLiteral("expire_date4")).trimmed().isEmpty());
    // Goes through the form number and the chooser's answer instead of the layout name, so a form
    // whose answer led to no page or to a second one fails here.
    for (int answer = 1; answer <= 3; ++answer) EXPECT_EQ(render_form(59, print_test::sample_invoice(7), answer).pages, 1);
}

// Covers a page that mixes two sources: line taxes are worked out afresh from the invoice's
// additions, while the totals are the ones stored with the invoice.
TEST_P(invoice_family_forms, form42_lays_the_data_over_its_stationery_and_taxes_lines_at_the_first_tax_rows_rate) {
    conn().exec(QStringLiteral("UPDATE stock_part SET arzesh = 1 WHERE number = 'P2' AND company = 1"));
    auto d = print_test::sample_invoice(4);
    d.invoice.additions = {vat_row(9), vat_row(5)};  // the first tax row's rate applies
    // The unit price is the amount divided by the quantity, so a quantity of nothing must leave
    // the price blank instead of dividing by zero.
    d.invoice.lines[0].quantity = core::quantity();  // no quantity: no unit price
    d.invoice.lines[2].sample1 = core::money::from_rials(10);
    const printed p = render_form(42, d);
    ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
    EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
    // Places in twips from the date box (980, 615).
    const struct {
        const char* name;
        int left, top, width, height;
        const char* text;
    } boxes[] = {{"Label66", 7920 - 980, 900 - 615, 2910, 350, ": شماره منحصر بفرد مالياتي"},
                 {"taxid", 4710 - 980, 945 - 615, 3105, 240, "A11111-2222"},
                 {"mperson2", 8629 - 980, 3520 - 615, 4144, 350, "آقاي دكتر علي احمدي"},
                 {"mcityastan2", 9030 - 980, 3920 - 615, 2029, 350, "شيراز"},
                 {"part1", 14500 - 980, 5960 - 615, 1149, 280, "P1"},
                 {"quantity2", 9850 - 980, 6300 - 615, 1069, 250, "2"},
                 {"amount12", 675 - 980, 5910 - 615, 1623, 280, "1,090"},
                 {"sum_col_col1", 675 - 980, 9300 - 615, 1623, 220, nullptr}};
    // The origin is the date box, as neither an invoice number nor a title serves as the anchor on
    // this page. `sum_col_col1` has no text in the table because its value depends on the
    // invoice's stored total and is checked further down.
    for (const auto& b : boxes) {
        EXPECT_EQ(relative_box(p, QString::fromLatin1(b.name), QStringLiteral("MDATE")),
                  QRectF(b.left, b.top, b.width, b.height))
            << b.name;
        if (b.text) {
            EXPECT_EQ(p.text(1, QString::fromLatin1(b.name)), t(b.text)) << b.name;
        }
    }
    EXPECT_EQ(p.text(1, QStringLiteral("MDATE")), t("1403/05/12"));
    EXPECT_TRUE(p.text(1, QStringLiteral("fee1")).isEmpty());
    EXPECT_EQ(p.text(1, QStringLiteral("fee2")), t("2,000"));
    // Line 2 (P2) is outside the tax; line 3 pays 9 % of 9,000 − 10 = 809.1, cut to 809.
    EXPECT_TRUE(p.text(1, QStringLiteral("sum22")).isEmpty());
    EXPECT_EQ(p.text(1, QStringLiteral("takhfif3")), t("10"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum23")), t("809"));
    // 9,000 − 10 + 809. The share of the invoice discounts lowers the tax base here, unlike on the
    // form-56 data pages, and the cut tax goes into the line total.
    EXPECT_EQ(p.text(1, QStringLiteral("amount32")), t("9,799"));
    EXPECT_TRUE(p.text(1, QStringLiteral("part5")).isEmpty());
    // The tax cell of an unused slot holds one blank and is not empty, so a test for emptiness
    // would fail.
    EXPECT_EQ(p.text(1, QStringLiteral("sum25")), QStringLiteral(" "));
    EXPECT_FALSE(p.shown(1, QStringLiteral("radif1")));
    // `sum_amount` and `sum_final` are fields of the sample data and do not follow the changes
    // made to its lines above. The page must print them as they stand, not add up its slots again.
    EXPECT_EQ(p.text(1, QStringLiteral("sum1")), d.sum_amount.format(true));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_col_col1")), d.sum_final.format(true));
    // Nine lines fit; the tenth is warned of, and the totals of a longer invoice are its own,
    // never the layout's placeholders.
    EXPECT_TRUE(printing::invoice_overflow_warning(QStringLiteral("sale_sanad_num42_REP"), print_test::sample_invoice(9))
                    .isEmpty());
    EXPECT_FALSE(printing::invoice_overflow_warning(QStringLiteral("sale_sanad_num42_REP"), print_test::sample_invoice(10))
                     .isEmpty());
    const auto longer = print_test::sample_invoice(12);
    const printed l = render_form(42, longer);
    EXPECT_EQ(l.text(1, QStringLiteral("sum1")), longer.sum_amount.format(true));
    EXPECT_EQ(l.text(1, QStringLiteral("sum_col1")), printing::whole(longer.sum_amount.rials() - longer.sum_takhfif.rials()));
    // The ninth slot is still filled when the invoice is too long; the lines that do not fit are
    // left out and the page is not refused.
    EXPECT_TRUE(l.shown(1, QStringLiteral("part9")));
}

// Checks four nearly equal layouts with one table of boxes. What differs between them is held in
// `member`, so a change to one layout is made in its row without touching the others.
TEST_P(invoice_family_forms, the_form45_pages_and_form53s_unofficial_page_print_the_agent_and_production_numbers) {
    auto d = print_test::sample_invoice(4);
    // This text is expected in the `msayer` box, so the field is filled here to tell it from the
    // remark in `mattach`.
    d.invoice.num_barnameh = QStringLiteral("چك 30 روزه");
    // The leading blank is deliberate: the production cell prints the stored text untrimmed.
    d.invoice.lines[0].expire_date = QStringLiteral(" 1405/02/01");
    // The layouts differ in the title's leading blank and place, the buyer frame and the widths
    // of the item-code and item-name columns.
    struct member {
        const char* layout;
        int title_left;
        const char* title;
        int code_left, code_width;
        const char* frame;
        int frame_height;
        bool barcode;
    };
    for (const member& m : {member{"sale_sanad_num47_REP", 6210, "فاکتور فروش كالا ", 13895, 1830, "Shape2", 1350, false},
                            member{"sale_sanad_num48_REP", 6180, " فاکتور فروش كالا ", 13875, 1840, "Shape4", 1368, false},
                            member{"sale_sanad_num49_REP", 6180, " فاکتور فروش كالا ", 13875, 1844, "Shape2", 1368, false},
                            member{"sale_sanad_num53_REP", 6210, "فاکتور فروش كالا ", 13895, 1830, "Shape2", 1350, true}}) {
        const char* layout = m.layout;
        SCOPED_TRACE(layout);
        const bool barcode = m.barcode;
        // Each layout is rendered directly by name, so the checks do not depend on which answer of
        // the chooser leads to it.
        const printed p = render(QString::fromLatin1(layout), d);
        ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
        EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
        // Places in twips from the invoice number (2060, 510).
        const struct {
            const char* name;
            int left, top, width, height;
            const char* text;
        } boxes[] = {{"Label42", m.title_left - 2060, 480 - 510, 3945, 330, m.title},
                     {"mvisitor_name", 10654 - 2060, 455 - 510, 4144, 350, "فروشنده"},
                     {"mstock_name", 11190 - 2060, 855 - 510, 3651, 350, "انبار مركزي"},
                     {"Label75", 12120 - 2060, 1800 - 510, 831, 345, ": موبايل"},
                     {"Field465", m.code_left - 2060, 2700 - 510, m.code_width, 850, "كد كالا"},
                     {m.frame, 275 - 2060, 1300 - 510, 15957, m.frame_height, ""},
                     {"Field480", 8175 - 2060, 2700 - 510, 1330, 850, "شماره توليد"},
                     {"tolid2", 8175 - 2060, 3945 - 510, 1330, 330, "1405/01/01"},
                     {"amount102", 270 - 2060, 6695 - 510, 1623, 330, ""},
                     {"sum_col_title", 6010 - 2060, 7035 - 510, 1200, 450, "جمع كل"},
                     {"msayer", 280 - 2060, 8000 - 510, 6621, 1808, "چك 30 روزه"},
                     {"mattach", 6975 - 2060, 8000 - 510, 9219, 1808, "تحويل در انبار"},
                     {"Label29", 4170 - 2060, 10350 - 510, 1611, 285, "مهر و امضاء خريدار "}};
        for (const auto& b : boxes) {
            EXPECT_EQ(relative_box(p, QString::fromLatin1(b.name), QStringLiteral("MFACTOR")),
                      QRectF(b.left, b.top, b.width, b.height))
                << b.name;
            // Texts are compared for each entry, the frame included: a shape has no text, so its
            // row says "" and must stay that way.
            EXPECT_EQ(p.text(1, QString::fromLatin1(b.name)), t(b.text)) << b.name;
        }
        // The client firm's header lines above and below the title.
        EXPECT_FALSE(p.text(1, QStringLiteral("Label68")).trimmed().isEmpty());
        EXPECT_TRUE(p.text(1, QStringLiteral("Label67")).contains(t("تلفن")));
        EXPECT_EQ(p.text(1, QStringLiteral("part1")), barcode ? t("6260002") : t("P1"));
        EXPECT_EQ(p.text(1, QStringLiteral("tolid1")), QStringLiteral(" 1405/02/01"));  // as stored
        // Line 3: its share of 10 of the invoice discounts is its discount; 9,000 − 10 + 810.
        EXPECT_EQ(p.text(1, QStringLiteral("takhfif3")), t("10"));
        EXPECT_EQ(p.text(1, QStringLiteral("amount32")), t("9,800"));
        EXPECT_EQ(p.text(1, QStringLiteral("sum_takhfif1")), t("210"));
        // The stored line taxes 90, 351, 810 and 1,431 make 2,682, so the page adds up to 30,000 −
        // 210 + 2,682 = 32,472, which has to agree with the invoice's own total.
        EXPECT_EQ(p.text(1, QStringLiteral("sum_col_col1")), d.sum_final.format(true));
        EXPECT_EQ(p.text(1, QStringLiteral("sum_name")), printing::payable_in_words(d.sum_final.format(true)));
        // Twelve lines: ten printed with their own sums, after a warning.
        const auto longer = print_test::sample_invoice(12);
        const printed l = render(QString::fromLatin1(layout), longer);
        EXPECT_EQ(l.text(1, QStringLiteral("radif10")), t("10"));
        // The squares of 1 to 10 add up to 385. Twelve lines would give 650,000, so this sum
        // covers the printed lines, unlike form 42, which keeps the whole invoice's totals.
        EXPECT_EQ(l.text(1, QStringLiteral("sum1")), t("385,000"));
        EXPECT_FALSE(printing::invoice_overflow_warning(QString::fromLatin1(layout), longer).isEmpty());
    }
    for (int answer = 1; answer <= 3; ++answer) EXPECT_EQ(render_form(45, d, answer).pages, 1) << answer;
    // Forms 52 and 53 have an unofficial page as their second answer; here it is enough that the
    // choice leads to a single page.
    EXPECT_EQ(render_form(52, d, 2).pages, 1);
    EXPECT_EQ(render_form(53, d, 2).pages, 1);
}

// Covers the overlay of form 53, placed like that of form 42 with the date box as origin, but with
// barcodes, stored line taxes and the total in words.
TEST_P(invoice_family_forms, form53s_overlay_prints_barcodes_stored_taxes_the_remark_and_the_words) {
    // Empties the buyer's registration number so that the box has to fall back on another number
    // of the same person; `msabat2` then shows 0012345678.
    conn().exec(QStringLiteral("UPDATE file_person SET sabat = '' WHERE serial = '1001' AND company = 1"));
    auto d = print_test::sample_invoice(4);
    // Quantities count in millionths, so 500000 is one half.
    d.invoice.lines[1].quantity = core::quantity::from_units(500000);
    d.invoice.lines[2].sample1 = core::money::from_rials(10);
    const printed p = render_form(53, d, 1);
    ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
    EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
    const struct {
        const char* name;
        int left, top, width, height;
        const char* text;
    } boxes[] = {{"mperson2", 8629 - 980, 3520 - 615, 4144, 350, "آقاي دكتر علي احمدي"},
                 {"msabat2", 460 - 980, 3445 - 615, 3016, 350, "0012345678"},  // no registration number
                 {"part1", 14500 - 980, 5960 - 615, 1149, 280, "6260002"},
                 {"amount42", 675 - 980, 7100 - 615, 1623, 250, "17,331"},
                 {"attach", 1815 - 980, 9660 - 615, 10306, 220, "تحويل در انبار"},
                 {"sum_name", 4890 - 980, 10005 - 615, 7016, 309, nullptr}};
    for (const auto& b : boxes) {
        EXPECT_EQ(relative_box(p, QString::fromLatin1(b.name), QStringLiteral("MDATE")),
                  QRectF(b.left, b.top, b.width, b.height))
            << b.name;
        if (b.text) {
            EXPECT_EQ(p.text(1, QString::fromLatin1(b.name)), t(b.text)) << b.name;
        }
    }
    // This overlay has no tax-id row, while form 42's, measured from the same date box, prints
    // one.
    EXPECT_FALSE(p.shown(1, QStringLiteral("taxid")));
    EXPECT_EQ(p.text(1, QStringLiteral("quantity2")), t(".5"));
    EXPECT_EQ(p.text(1, QStringLiteral("fee2")), t("8,000"));  // 4,000 ÷ 0.5
    EXPECT_EQ(p.text(1, QStringLiteral("sum22")), t("351"));   // the tax stored with the line
    // The stored tax of 810 is added to 9,000 − 10. Form 42 works the tax out from the net and
    // shows 9,799 for the same line.
    EXPECT_EQ(p.text(1, QStringLiteral("amount32")), t("9,800"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_col_col1")), d.sum_final.format(true));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_name")), printing::payable_in_words(d.sum_final.format(true)));
    EXPECT_FALSE(printing::invoice_overflow_warning(QStringLiteral("sale_sanad_num65_REP"), print_test::sample_invoice(10))
                     .isEmpty());
}

// Follows the link from the invoice to its stock issue: the document number in `sanad_stock` and
// the item find the row whose batch and date go into the line's cells.
TEST_P(invoice_family_forms, form57s_overlay_prints_each_lines_batch_and_production_date_from_the_stock_issue) {
    masterdata_test::create_tables(conn(), {QStringLiteral("stock_book_radif")});
    conn().exec(QStringLiteral(
        R"(INSERT INTO stock_book_radif ("serial", no_sanad, part, radif, lot_number, tolid_date, expire_date, company) )"
        R"(VALUES (55, 2, 'P1', 1, ' LOT-A ', '1402/02/02', '1405/02/02', 1), (55, 1, 'P2', 1, 'IN', '1401/01/01', '', 1))"));
    auto d = print_test::sample_invoice(4);  // items P1, P2, P0, P1
    // Must equal the document number of the rows above, or no line finds its batch.
    d.invoice.sanad_stock = 55;
    d.invoice.additions = {vat_row(9)};
    const printed p = render_form(57, d, 1);
    ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
    EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
    EXPECT_EQ(relative_box(p, QStringLiteral("PART_name1"), QStringLiteral("MDATE")),
              QRectF(10950 - 980, 5960 - 615, 3450, 280));
    // The batch takes the place of the item code and is trimmed: the row holds blanks around
    // LOT-A.
    EXPECT_EQ(p.text(1, QStringLiteral("part1")), t("LOT-A"));
    // The item name and the production date share one cell, joined by a blank. The expiry date of
    // the same row is not printed here.
    EXPECT_EQ(p.text(1, QStringLiteral("PART_name1")), t("كالاي شماره 1 1402/02/02"));
    // A receipt is no issue: line 2 has no batch, and its name ends in the blank.
    EXPECT_TRUE(p.text(1, QStringLiteral("part2")).isEmpty());
    EXPECT_EQ(p.text(1, QStringLiteral("PART_name2")), t("كالاي شماره 2 "));
    // 9 % of 4,000 − 100 on line 2, cut to a whole number: 351.
    EXPECT_EQ(p.text(1, QStringLiteral("sum22")), t("351"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_name")), printing::payable_in_words(d.sum_final.format(true)));
    EXPECT_EQ(p.text(1, QStringLiteral("attach")), t("تحويل در انبار"));
    EXPECT_EQ(render_form(57, d, 2).pages, 1);  // the unofficial page
}

// Shows how the captioned form-56 page writes numbers: decimals only when there are any, and
// thousands separators in prices.
TEST_P(invoice_family_forms, form56_prints_quantities_and_prices_whole_or_decimal_and_names_by_their_end) {
    auto d = print_test::sample_invoice(3);
    d.invoice.lines[0].quantity = core::quantity::from_units(2500000);
    d.invoice.lines[1].quantity = core::quantity::from_units(500000);
    // The price is a quantity type too and counts in millionths; the widening to qint64 comes
    // first because 75,000,000,000 does not fit in an int.
    d.invoice.lines[2].fee = core::quantity::from_units(qint64(75000) * 1000000);
    d.invoice.lines[0].part_name = QString(20, u'ا') + QString(60, u'ب');
    const printed p = render(QStringLiteral("sale_sanad_num56_REP"), d);
    EXPECT_EQ(p.text(1, QStringLiteral("quantity1")), t("2.5"));
    // A value below one is printed without a leading zero.
    EXPECT_EQ(p.text(1, QStringLiteral("quantity2")), t(".5"));
    EXPECT_EQ(p.text(1, QStringLiteral("quantity3")), t("3"));
    EXPECT_EQ(p.text(1, QStringLiteral("fee3")), t("75,000"));
    // Twenty letters are cut from the front and the last 60 stay, behind the non-joiner. Form 59's
    // pages keep 80.
    EXPECT_EQ(p.text(1, QStringLiteral("part_name1")), QChar(0x200C) + QString(60, u'ب'));
    // A buyer code without a person: every buyer box empty, the telephone still printed.
    d.invoice.person = QStringLiteral("9999");
    const printed nobody = render(QStringLiteral("sale_sanad_num56_REP"), d);
    EXPECT_TRUE(nobody.text(1, QStringLiteral("mperson2")).isEmpty());
    EXPECT_TRUE(nobody.text(1, QStringLiteral("maddress2")).isEmpty());
}

// Reads the table of `cases()` and checks what the six pages have in common after each page's own
// samples. The invoices end on the page being printed, so these are closing pages with the
// invoice's totals.
TEST_P(invoice_family_forms, every_page_prints_its_controls_at_their_places_and_fits_its_paper) {
    for (const page_case& c : cases()) {
        SCOPED_TRACE(c.layout);
        const QString layout = QString::fromLatin1(c.layout);
        const auto d = print_test::sample_invoice(c.lines);
        // A continuation page is rendered by its own name from the whole invoice, so it has to
        // skip the ten or twenty lines of the pages before it by itself.
        const printed p = render(layout, d);
        ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
        EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
        EXPECT_EQ(p.text(1, QStringLiteral("Label42")), t("صورتحساب فروش كالا و خدمات"));
        for (const sample& s : c.controls) {
            const QString name = QString::fromLatin1(s.name);
            // Entries without a measured place skip this check; compared with a rectangle of zeros
            // they would fail for a control that is printed.
            if (s.width > 0) {
                EXPECT_EQ(relative_box(p, name), QRectF(s.left, s.top, s.width, s.height)) << s.name;
            }
            if (s.text) {
                EXPECT_EQ(p.text(1, name), t(s.text)) << s.name;
            }
        }
        // The page's first line: its number in the invoice, its code; later slots blank.
        EXPECT_EQ(p.text(1, QStringLiteral("radif1")), QString::fromLatin1(c.first_row));
        EXPECT_EQ(p.text(1, QStringLiteral("part1")), QString::fromLatin1(c.code1));
        EXPECT_EQ(p.text(1, QStringLiteral("vaheed1")), t("عدد"));
        EXPECT_TRUE(p.text(1, QStringLiteral("radif5")).isEmpty());
        EXPECT_EQ(p.text(1, QStringLiteral("sum25")), QStringLiteral(" "));  // a blank slot keeps the tax cell's blank
        EXPECT_EQ(p.text(1, QStringLiteral("sum_col_title")), t("جمع كل"));
        // `page3` belongs to the page on which the invoice ends. On a page that is followed by
        // another it must not appear, as the chooser test shows.
        EXPECT_TRUE(p.shown(1, QStringLiteral("page3")));
        EXPECT_EQ(p.text(1, QStringLiteral("sum_col_col1")), d.sum_final.format(true));
        // Only the first page of form 54 spells out the total; no page has the tax-id row.
        EXPECT_EQ(p.shown(1, QStringLiteral("money")), layout == QStringLiteral("sale_sanad_num54_REP"));
        EXPECT_FALSE(p.shown(1, QStringLiteral("taxid")));
        EXPECT_TRUE(printing::invoice_overflow_warning(layout, d).isEmpty());
    }
}

// The item-name boxes of form 55's continuation pages keep their small regular type through the
// common print set-up, which raises the designer's plain fonts to 8 points bold.
TEST_P(invoice_family_forms, form55s_continuation_pages_print_item_names_in_their_own_small_size) {
    // Pairs each page with an invoice that reaches it and the size its names keep; the two pages
    // differ by half a point.
    const struct {
        const char* layout;
        int lines;
        double size;
    } pages[] = {{"sale_sanad_num55_2_REP", 14, 7.0}, {"sale_sanad_num55_3_REP", 24, 7.5}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.layout);
        const printed p = render(QString::fromLatin1(page.layout), print_test::sample_invoice(page.lines));
        const report::recorded_item* name = nullptr;
        // Searches the recorded items directly because the type size and weight are needed, not
        // just the text. No page check is made, as each layout is rendered alone.
        for (const auto& it : p.items)
            if (it.kind == report::item_kind::text &&
                it.name.compare(QStringLiteral("PART_name1"), Qt::CaseInsensitive) == 0)
                name = &it;
        ASSERT_TRUE(name) << p.dump().toStdString();
        EXPECT_EQ(name->size, page.size);
        EXPECT_FALSE(name->bold);
    }
}

// Twenty-one lines are the smallest invoice that needs a third page: ten, ten and one. It shows
// both kinds of page, those that carry on and the one that closes.
TEST_P(invoice_family_forms, the_chooser_prints_three_pages_with_page_sums_until_the_lines_end) {
    for (int variant : {2, 3}) {
        SCOPED_TRACE(variant);
        const auto d = print_test::sample_invoice(21);
        const printed p = render_form(54, d, variant);
        ASSERT_EQ(p.pages, 3) << p.dump().toStdString();
        EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
        for (int page : {1, 2}) {
            // A page that is not the last heads its sums as page sums and holds back the remark
            // and `page3`.
            EXPECT_EQ(p.text(page, QStringLiteral("sum_col_title")), t("جمع صفحه")) << page;
            EXPECT_FALSE(p.shown(page, QStringLiteral("page3"))) << page;
            EXPECT_FALSE(p.shown(page, QStringLiteral("attach"))) << page;
        }
        // Page 1 sums its ten printed lines: amounts i² × 1,000 for i 1 to 10, five discounts of 100.
        EXPECT_EQ(p.text(1, QStringLiteral("sum1")), t("385,000"));
        EXPECT_EQ(p.text(2, QStringLiteral("radif10")), t("20"));
        EXPECT_EQ(p.text(3, QStringLiteral("radif1")), t("21"));
        EXPECT_TRUE(p.text(3, QStringLiteral("radif2")).isEmpty());
        EXPECT_EQ(p.text(3, QStringLiteral("sum_col_title")), t("جمع كل"));
        EXPECT_EQ(p.text(3, QStringLiteral("sum1")), d.sum_amount.format(true));
        EXPECT_TRUE(p.shown(3, QStringLiteral("page3")));
        EXPECT_EQ(p.text(3, QStringLiteral("part1")), variant == 2 ? t("6260001") : t("INT-A"));
    }
    // The borders of the page count: the eleventh line opens a second page, and a full first page
    // does not bring an empty one after it.
    EXPECT_EQ(render_form(54, print_test::sample_invoice(11), 2).pages, 2);
    EXPECT_EQ(render_form(54, print_test::sample_invoice(10), 3).pages, 1);
    // Form 53's third answer prints the barcode page alone: the first ten lines with their sums.
    const printed alone = render_form(53, print_test::sample_invoice(15), 3);
    ASSERT_EQ(alone.pages, 1);
    EXPECT_EQ(alone.text(1, QStringLiteral("radif10")), t("10"));
    EXPECT_EQ(alone.text(1, QStringLiteral("sum_col_title")), t("جمع صفحه"));
    EXPECT_EQ(alone.text(1, QStringLiteral("sum1")), t("385,000"));
}

TEST_P(invoice_family_forms, a_slot_prints_its_discounts_net_tax_and_total_and_the_words_spell_the_page) {
    auto d = print_test::sample_invoice(3);
    auto& l = d.invoice.lines[0];
    l.amount = core::money::from_rials(1000000);
    // Three separate discounts meet in one cell: 50,000 + 20,000 + 30,000 = 100,000. The net is
    // then 900,000, and with the stored tax of 81,000 the line comes to 981,000.
    l.takhfif = core::money::from_rials(50000);
    l.takhfif_s = core::money::from_rials(20000);
    l.sample1 = core::money::from_rials(30000);
    l.sum_arzesh = core::money::from_rials(81000);
    l.quantity = core::quantity::from_units(2250000);
    l.part_name = QString(15, u'ا') + QString(60, u'ب');
    d.invoice.lines[1].part = QStringLiteral("P9");  // an item the master does not hold
    const printed p = render(QStringLiteral("sale_sanad_num54_REP"), d);
    EXPECT_EQ(p.text(1, QStringLiteral("amount1")), t("1,000,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("takhfif1")), t("100,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("amount11")), t("900,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum21")), t("81,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("amount12")), t("981,000"));
    // The quantity 2.25 is printed as 2 here; form 56 prints decimals.
    EXPECT_EQ(p.text(1, QStringLiteral("quantity1")), t("2"));
    // Cut to the last 60 letters as on form 56, but without the non-joiner in front.
    EXPECT_EQ(p.text(1, QStringLiteral("part_name1")), QString(60, u'ب'));
    EXPECT_EQ(p.text(1, QStringLiteral("part1")), t("6260002"));
    // Code and unit come from the item master and stay blank for an unknown item, while the
    // quantity comes from the invoice line and is printed all the same.
    EXPECT_TRUE(p.text(1, QStringLiteral("part2")).isEmpty());
    EXPECT_TRUE(p.text(1, QStringLiteral("vaheed2")).isEmpty());
    EXPECT_EQ(p.text(1, QStringLiteral("quantity2")), t("2"));
    // The words: line totals 981,000 + (4,000 − 100 + 351) + (9,000 − 10 + 810).
    EXPECT_EQ(p.text(1, QStringLiteral("money")), printing::payable_in_words(printing::whole(981000 + 4251 + 9800)));
    // A page whose lines total less than nothing keeps the minus in its words.
    auto refund = print_test::sample_invoice(1);
    // A discount above the amount: 1,000 − 5,000 and the stored tax of 90 leave −3,910.
    refund.invoice.lines[0].takhfif = core::money::from_rials(5000);
    const QString words = render(QStringLiteral("sale_sanad_num54_REP"), refund).text(1, QStringLiteral("money"));
    EXPECT_TRUE(words.startsWith(t("منفي "))) << words.toStdString();
    EXPECT_TRUE(words.endsWith(t(" ريال تمام")));
}

// Pins down which part of the program asks about long invoices. These two layouts give an empty
// warning even at 31 lines, one more than three pages hold.
TEST_P(invoice_family_forms, the_first_pages_leave_the_warning_of_a_longer_invoice_to_the_print_rules) {
    // The print rules ask once, before the set or the first page alone; a page asking again
    // would ask twice.
    for (const char* layout : {"sale_sanad_num54_REP", "sale_sanad_num55_REP"})
        EXPECT_TRUE(printing::invoice_overflow_warning(QString::fromLatin1(layout), print_test::sample_invoice(31))
                        .isEmpty());
    // Thirty-one lines: the third page goes on, so no page closes the invoice.
    const printed p = render_form(54, print_test::sample_invoice(31), 2);
    ASSERT_EQ(p.pages, 3);
    EXPECT_EQ(p.text(3, QStringLiteral("sum_col_title")), t("جمع صفحه"));
}

// Takes forms through the real path from chooser to file, without the recording target, and so
// also covers the PDF export.
TEST_P(invoice_family_forms, every_variant_prints_to_a_pdf_file_with_its_pages) {
    QTemporaryDir dir;
    // Each tuple is form, answer, number of lines and expected pages. Form 42 goes in with answer
    // 0. The pairs of form and answer do not repeat, so the files named after them do not
    // overwrite each other.
    for (auto [form, variant, lines, pages] : {std::tuple{54, 2, 21, 3}, std::tuple{54, 3, 11, 2}, std::tuple{53, 3, 4, 1},
                                               std::tuple{56, 1, 9, 1}, std::tuple{56, 2, 9, 1}, std::tuple{56, 3, 9, 1},
                                               std::tuple{59, 1, 7, 1}, std::tuple{59, 2, 7, 1}, std::tuple{59, 3, 7, 1},
                                               std::tuple{42, 0, 9, 1}, std::tuple{45, 1, 10, 1}, std::tuple{45, 2, 10, 1},
                                               std::tuple{45, 3, 10, 1}, std::tuple{53, 1, 9, 1}, std::tuple{57, 1, 9, 1},
                                               std::tuple{53, 2, 10, 1}}) {
        printing::invoice_print_queries q(conn(), 1);
        const auto doc = printing::render_invoice_form(form, variant, printing::print_mode::preview,
                                                       {print_test::sample_invoice(lines), q, current_session()});
        // `missing` is checked before the pages, so a failure lists the names it holds and not
        // merely a wrong page count.
        ASSERT_TRUE(doc.missing.isEmpty()) << doc.missing.join(u',').toStdString();
        ASSERT_EQ(int(doc.document.pages.size()), pages) << form << "/" << variant;
        const QString pdf = dir.filePath(QStringLiteral("form%1_%2.pdf").arg(form).arg(variant));
        ASSERT_TRUE(report::export_pdf(doc.document, pdf));
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // A PDF file begins with this mark, so an empty file or one in another format fails.
        EXPECT_TRUE(f.readAll().startsWith("%PDF")) << form;
    }
}

// Tests written with TEST_P do not run until their suite is instantiated, which is this line's
// job. The picture test below is a plain TEST outside the suite and sets up its own database.
ZAVLIN_BOTH_BACKENDS(invoice_family_forms);

using print_test::differing_share;

// The first pages of forms 54, 56, 59, 42 and 45 (its third page) for one fixed invoice against the picture kept under expected/.
// ZAVLIN_UPDATE_PRINT_PICTURES=1 writes it anew.
TEST(invoice_family_pictures, first_pages_match_the_kept_pages) {
    test_db::scratch_database db(db::backend::sqlite);
    auto c = db.open();
    print_test::prepare_company(*c);
    print_test::prepare_session();
    // Needed before rendering, because the form-54 page prints barcodes and the form-59 page the
    // international codes; without them the pictures would differ.
    give_codes(*c);
    const auto d = print_test::sample_invoice(4);
    const QDir expected(QStringLiteral(ZAVLIN_PRINT_EXPECTED));
    // The value must be exactly 1. An unset or non-numeric variable reads as 0 and leaves the test
    // comparing.
    const bool update = qEnvironmentVariableIntValue("ZAVLIN_UPDATE_PRINT_PICTURES") == 1;
    for (const char* name :
         {"sale_sanad_num54_REP", "sale_sanad_num56_REP", "sale_sanad_num62_REP", "sale_sanad_num42_REP",
          "sale_sanad_num49_REP"}) {
        const QString layout = QString::fromLatin1(name);
        printing::invoice_print_queries q(*c, 1);
        const auto r = printing::render_invoice_layout(layout, {d, q, current_session()});
        ASSERT_EQ(r.document.pages.size(), 1u) << name;
        // Both pictures are brought to the same pixel format, because a PNG file may load in
        // another one than the page was drawn in.
        const QImage page =
            report::render_page_image(r.document.pages.front(), 60).convertToFormat(QImage::Format_RGB32);
        const QString file = expected.filePath(layout + QStringLiteral(".png"));
        if (update) {
            ASSERT_TRUE(page.save(file)) << file.toStdString();
            // Skips the comparison: in this mode the test passes without having checked the
            // drawing, so the new pictures have to be looked at before they are kept.
            continue;
        }
        QImage kept(file);
        ASSERT_FALSE(kept.isNull()) << "no kept picture " << file.toStdString();
        kept = kept.convertToFormat(QImage::Format_RGB32);
        const QString actual = QDir::temp().filePath(layout + QStringLiteral("_actual.png"));
        // Sizes are settled first, so the share of differing pixels is computed for pictures of
        // equal size only.
        if (kept.size() != page.size()) {
            page.save(actual);
            // FAIL leaves the test at once, so the layouts after this one are not compared. A
            // differing drawing, reported below by EXPECT_LE, lets the loop go on.
            FAIL() << name << ": page size changed; rendered page in " << actual.toStdString();
        }
        // Allows a small difference, 0.004 or four in a thousand, instead of demanding equal
        // pictures. The rendered page is saved to the temporary directory only when it exceeds
        // this.
        const double share = differing_share(kept, page);
        if (share > 0.004) page.save(actual);
        EXPECT_LE(share, 0.004) << name << ": rendered page differs from the kept one; see " << actual.toStdString();
    }
}
