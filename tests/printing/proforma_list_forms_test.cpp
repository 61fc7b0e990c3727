// The printed pro-formas of formats 2 to 7, 12, 20 and 27: each layout rendered to the recording
// target for a fixed pro-forma (sampled texts, one page, nothing outside the paper), a long
// pro-forma over several pages, and the rules each format has of its own: the additions, the
// line discounts, the shipping order's units and quantities, negative totals.
#include <gtest/gtest.h>

#include "../library/ui_test_support.h"
#include "../masterdata/masterdata_fixture.h"
#include "invoice_print_fixture.h"
#include "library/error_handler.h"
#include "library/print_layouts.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/report/layout_store.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_fonts.h"
#include "printing/invoice_layouts.h"
#include "printing/proforma_forms.h"

namespace {

using print_test::printed;

QString t(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The layouts drawn for portrait paper; the others for landscape.
const char* const portrait_layouts[] = {
    "sale_sanad_pish_num2_REP",  "sale_sanad_pish_num3_REP",  "sale_sanad_pish_num4_REP", "sale_sanad_pish_num5_REP",
    "sale_sanad_pish_num8_REP",  "sale_sanad_pish_num20_REP", "sale_sanad_pish_num9_REP", "sale_sanad_pish_num90_REP",
    "sale_sanad_pish_num10_REP", "sale_sanad_pish_num11_rep"};

class proforma_list_forms : public print_test::invoice_print_case {
protected:
    void SetUp() override {
        invoice_print_case::SetUp();
        printing::register_proforma_forms();
        conn().exec(
            QStringLiteral("UPDATE stock_part SET unit1 = 'كارتن', standard_ezo = 'ISO 9001' WHERE number = 'P1'"));
        // The company prints the portrait layouts on portrait paper.
        masterdata_test::create_tables(conn(), {QStringLiteral("printer_driver")});
        for (const char* layout : portrait_layouts)
            conn().exec(QStringLiteral("INSERT INTO printer_driver (company, report_name, printer_no_form, "
                                       "printer_no_paper, printer_topmargin, printer_bottommargin, "
                                       "printer_leftmargin, printer_rightmargin, printer_height, printer_width, "
                                       "print_date_time) VALUES (1, ?, 1, 9, 150, 150, 150, 150, 1000, 1000, 1)"),
                        std::vector<QVariant>{QString::fromLatin1(layout)});
        current_session().conn = &conn();
    }
    void TearDown() override {
        current_session().conn = nullptr;
        invoice_print_case::TearDown();
    }
};

sales::sale_invoice_addition addition(const char* name, qint64 rials) {
    sales::sale_invoice_addition a;
    a.name = t(name);
    a.amount = core::money::from_rials(rials);
    return a;
}

// The sample pro-forma: three lines of 1,000, 4,000 and 9,000 (the second with a discount of
// 100), the tax of 1,251 as its one addition, the screen's line total 14,000 and final total
// 15,151, with terms of sale.
printing::invoice_print_data sample_proforma(int lines) {
    auto d = print_test::sample_invoice(lines);
    d.terms.no_pish = t(" نقدي ");
    d.terms.date_pish = t("يك هفته");
    d.terms.place_pish = t("انبار كارخانه");
    d.terms.atabar_pish = t("1403/06/12");
    d.terms.money_pish = 1250000;
    d.terms.haml_pish = t("1403/05/20");
    d.request = 31;
    d.sum_sayer = core::money::from_rials(1251);
    return d;
}

struct sampled {
    const char* control;
    const char* text;
};

struct form_case {
    const char* layout;
    std::vector<sampled> texts;  // the last one prints once, at the end
    bool fixed_page = false;     // numbered slots on one page rather than a list of lines
};

const std::vector<form_case>& cases() {
    static const std::vector<form_case> c = {
        {"sale_sanad_pish_num2_REP",
         {{"MFACTOR", "7"},
          {"MDATE", "1403/05/12"},
          {"MPERSON", "آقاي دكتر علي احمدي"},
          {"maddress", "كوچه دوم"},
          {"mtel", "071-5555"},
          {"Label50", "جمع مبلغ"},
          {"amount", "14,000"},
          {"ADD_AMOUNT", "1,251"},
          {"SUM_AMOUNT", "15,151"},
          {"label_add", "كسور و اضافات"},
          {"MMONEY1", "1,251"},
          {"MDESC1", "ارزش افزوده"},
          {"Label80", "تاييد مدير فروش"},
          {"mattach", "تحويل در انبار"}}},
        {"sale_sanad_pish_num3_REP",
         {{"MFACTOR", "7"},
          {"MPERSON", "آقاي دكتر علي احمدي"},
          {"SUM_AMOUNT", "15,151"},
          {"Label60", "اعتبار اين پيش فاكتور از تاريخ صدور به مدت يك ماه ميباشد"}}},
        {"sale_sanad_pish_num4_REP",
         {{"company_name1", "شركت نمونه فروش"},
          {"MPERSON", "آقاي دكتر علي احمدي"},
          {"meconomy", "422222222222"},
          {"Label51", "جمع عوارض"},
          {"label_add", "ليست عوارض"},
          {"SUM_AMOUNT", "15,151"},
          {"mno_pish", "نقدي"},
          {"mdate_pish", "يك هفته"},
          {"mplace_pish", "انبار كارخانه"},
          {"matabar_pish", "1403/06/12"},
          {"Label80", "امضا تهيه كننده"},
          {"mmoney_pish", "1,250,000"}}},
        {"sale_sanad_pish_num5_REP",
         {{"min_out", "پيش فاكتور فروش"}, {"MPERSON", "آقاي دكتر علي احمدي"}, {"SUM_AMOUNT", "15,151"}}},
        {"sale_sanad_pish_num6_rep",
         {{"mserial", "7"},
          {"MPERSON", "علي احمدي"},
          {"Field403", "جمع مبلغ"},
          {"amount", "14,000"},
          {"MMONEY1", "1,251"},
          {"MDESC1", "ارزش افزوده"},
          {"Field389", "جمع نهايي"},
          {"SUM_AMOUNT", "15,151"},
          {"ONVAN1", "تهيه كننده"},
          {"PERSON2", "كريمي"}}},
        {"sale_sanad_pish_num8_REP",
         {{"min_out", "دستور حمل كالا"},
          {"mserial", "7"},
          {"MDATE", "1403/05/20"},
          {"MPERSON", "علي احمدي"},
          {"mperson_code", "1001"},
          {"Maddress", "كوچه دوم"},
          {"mno_pish", "نقدي"},
          {"mplace_pish", "انبار كارخانه"},
          {"Field361", "6"},
          {"Field391", "نام و امضا مدير كارخانه"}}},
        {"sale_sanad_pish_num7_REP",
         {{"mserial", "7"},
          {"MDATE", "1403/05/12"},
          {"person_code", "1001"},
          {"MMONEY1", "1,251"},
          {"SUM_AMOUNT", "15,151"},
          {"mplace_pish", "انبار كارخانه"},
          {"PERSON31", "درخواست كننده"}}},
        {"sale_sanad_pish_num12_REP",
         {{"mperson1", "شركت نمونه فروش"},
          {"mtel1", "021-1234"},
          {"maddress1", "خيابان يكم"},
          {"MFACTOR", "7"},
          {"request", "31"},
          {"visitor", "فروشنده"},
          {"visitor_code", "1001"},
          {"mperson2", "آقاي دكتر علي احمدي"},
          {"mtel2", "071-5555"},
          {"maddress2", "كوچه دوم"},
          {"quantity1", "6"},
          {"amount1", "14,000"},
          {"takhfif1", "100"},
          {"sum_amount_f", "13,900"},
          {"MMONEY1", "1,251"},
          {"MMONEY3", "15,151"},
          {"MDESC3", "جمع کل فاکتور"}}},
        {"sale_sanad_pish_num27_REP",
         {{"mperson1", "شركت نمونه فروش"},
          {"mattach", "تحويل در انبار"},
          {"sum_amount_f", "13,900"},
          {"MMONEY3", "15,151"},
          {"Label62", "مهلت اعتبار قيمتي اين پيش فاکتور 72 ساعت ميباشد و در حکم قرارداد بين طرفين خواهد بود "}}},
        {"sale_sanad_pish_num20_REP",
         {{"MFACTOR", "7"},
          {"MPERSON", "آقاي دكتر علي احمدي"},
          {"maddress", "كوچه دوم"},
          {"mtel", "071-5555"},
          {"attach", "تحويل در انبار"},
          {"sum_SUM", "14,000"},
          {"sum_ADD1", "1,251"},
          {"ADD_NAME1", "ارزش افزوده"},
          {"sum_COL", "15,151"}}},
        {"sale_sanad_pish_num9_REP",
         {{"mperson1", "شركت نمونه فروش"},
          {"mcode1", "411111111111"},
          {"mtel1", "021-1234"},
          {"MFACTOR", "7"},
          {"MDATE", "1403/05/12"},
          {"mperson2", "آقاي دكتر علي احمدي"},
          {"mshenaseh2", "0012345678"},
          {"mcode2", "422222222222"},
          {"mtel2", "071-5555"},
          {"sum1", "14,000"},
          {"sum_takhfif1", "100"},
          {"sum_sayer", "1,251"},
          {"attach", "تحويل در انبار"},
          {"sum_final", "15,151"}}},
        {"sale_sanad_pish_num90_REP",
         {{"mserial", "7"}, {"mdate", "1403/05/12"}, {"mperson2", "آقاي دكتر علي احمدي"}, {"sum_final", "15,151"}}},
        {"sale_sanad_pish_num21_REP",
         {{"Label42", "پيش فاکتور فروش كالا و خدمات"},
          {"MFACTOR", "7"},
          {"mperson1", "شركت نمونه فروش"},
          {"msabat1", "12345"},
          {"mperson2", "آقاي دكتر علي احمدي"},
          {"msabat2", "777"},
          {"mtel2", "071-5555"},
          {"matabar_pish", "1403/06/12"},
          {"mplace_pish", "تهران دفتر مرکزي شرکت فيمرا"},
          {"radif3", "3"},
          {"part1", "P1"},
          {"PART_name2", "كالاي شماره 2"},
          {"vaheed1", "عدد"},
          {"fee2", "2,000"},
          {"amount2", "4,000"},
          {"takhfif2", "100"},
          {"amount21", "3,900"},
          {"sum1", "14,000"},
          {"sum_takhfif1", "110"},
          {"sum_col1", "13,890"},
          {"sum_arzesh1", "1,251"},
          {"sum_col_col1", "15,151"}},
         true},
        {"sale_sanad_pish_num22_REP",
         {{"MFACTOR", "7"},
          {"radif3", "3"},
          {"amount2", "4,000"},
          {"amount22", "3,900"},
          {"sum1", "14,000"},
          {"sum_arzesh1", "1,251"},
          {"sum_col_col1", "15,151"}},
         true},
        {"sale_sanad_pish_num13_REP",
         {{"Label42", "پيش فاکتور فروش كالا و خدمات"},
          {"Label41", ": شماره "},
          {"Mfactor", "7"},
          {"MDATE", "1403/05/12"},
          {"mperson1", "شركت نمونه فروش"},
          {"mperson2", "آقاي دكتر علي احمدي"},
          {"msabat2", "777"},
          {"attach1", "تحويل در انبار"},
          {"radif3", "3"},
          {"part1", "P1"},
          {"PART_name2", "كالاي شماره 2"},
          {"vaheed2", "عدد"},
          {"amount2", "4,000"},
          {"takhfif2", "100"},
          {"amount21", "3,900"},
          {"amount22", "3,900"},
          {"sum1", "14,000"},
          {"sum_takhfif1", "110"},
          {"sum_col1", "13,890"},
          {"sum_arzesh1", "1,251"},
          {"sum_col_col1", "15,151"}},
         true},
        {"sale_sanad_pish_num14_REP",
         {{"MFACTOR", "7"},
          {"radif3", "3"},
          {"PART_name1", "كالاي شماره 1"},
          {"amount3", "9,000"},
          {"sum_col_col1", "15,151"}},
         true},
        {"sale_sanad_pish_num16_REP",
         {{"MFACTOR", "7"}, {"radif3", "3"}, {"amount3", "9,000"}, {"sum_col1", "13,890"}, {"sum_col_col1", "15,151"}},
         true},
        {"sale_sanad_pish_num23_REP",
         {{"Mfactor", "7"}, {"radif3", "3"}, {"amount3", "9,000"}, {"sum_col_col1", "15,151"}},
         true},
        {"sale_sanad_pish_num17_REP",
         {{"Label42", "پيش فاکتور فروش كالا "},
          {"MFACTOR", "7"},
          {"mvisitor_name", "فروشنده"},
          {"mstock_name", "انبار مركزي"},
          {"mperson2", "آقاي دكتر علي احمدي"},
          {"mtel2", "071-5555"},
          {"radif3", "3"},
          {"part1", "P1"},
          {"amount21", "3,900"},
          {"sayer", "نقدي"},
          {"sayer3",
           " کالا به رؤيت و تأييد خريدار رسيده و تا يك هفته روز پس از تأييد پيش فاکتور و انجام شرايط پرداخت درب "
           "کارخانه فروشنده تحويل و يا با مسئوليت خريدار بصورت پس کرايه ارسال مي گردد "},
          {"sayer4",
           " قيمت هاي پيش فاکتور بر اساس حداقل ميزان خريد آتي به ترتيب انبار كارخانه چسب گرانول و چسب قالبي اعلام شده "
           "است"},
          {"sayer5", "تحويل در انبار"},
          {"sum_takhfif1", "110"},
          {"sum_col_col1", "15,151"}},
         true},
        {"sale_sanad_pish_num18_REP", {{"MFACTOR", "7"}, {"radif3", "3"}, {"sum_col_col1", "15,151"}}, true},
        {"sale_sanad_pish_num10_REP",
         {{"Label81", "پيش فاکتور فروش"},
          {"MFACTOR", "7"},
          {"mperson1", "شركت نمونه فروش"},
          {"mcode1", "411111111111"},
          {"mperson2", "آقاي دكتر علي احمدي"},
          {"mshenaseh2", "0012345678"},
          {"msabat2", "777"},
          {"mtel2", "071-5555"},
          {"radif3", "3"},
          {"part1", "P1"},
          {"PART_name2", "كالاي شماره 2"},
          {"amount2", "4,100"},
          {"sum_quantity", "6"},
          {"no_pish", "انبار كارخانه"},
          {"date_pish", "1403/06/12"},
          {"attach", "تحويل در انبار"},
          {"sum1", "14,000"}},
         true},
        {"sale_sanad_pish_num11_rep",
         {{"MFACTOR", "7"}, {"doctor", "نقدي"}, {"sick", "يك هفته"}, {"amal", "1403/05/20"}, {"sum1", "14,000"}},
         true},
        {"sale_sanad_pish_num25_REP",
         {{"Label42", "پيش فاکتور فروش كالا و خدمات"},
          {"Label41", ": پيش فاکتور"},
          {"Mserial", "7"},
          {"MDATE", "1403/05/12"},
          {"mperson1", "شركت نمونه فروش"},
          {"mperson2", "آقاي دكتر علي احمدي"},
          {"attach", "تحويل در انبار"},
          {"radif3", "3"},
          {"part1", "P1"},
          {"PART_name2", "كالاي شماره 2"},
          {"vaheed1", "عدد"},
          {"amount21", "3,900"},
          {"sum_col_title", "جمع كل"},
          {"sum_takhfif1", "110"},
          {"sum_col_col1", "15,151"}},
         true},
        {"sale_sanad_pish_num24_REP", {{"Mserial", "7"}, {"radif3", "3"}, {"sum_col_col1", "15,151"}}, true},
        {"sale_sanad_pish_num26_REP", {{"Mserial", "7"}, {"radif3", "3"}, {"sum_col_col1", "15,151"}}, true},
        {"sale_sanad_pish_num19_REP", {{"MFACTOR", "7"}, {"radif3", "3"}, {"sum_col_col1", "15,151"}}, true},
    };
    return c;
}

}  // namespace

TEST_P(proforma_list_forms, every_layout_prints_its_sampled_texts_on_one_page) {
    const auto d = sample_proforma(3);
    for (const form_case& f : cases()) {
        SCOPED_TRACE(f.layout);
        const printed p = render(QString::fromLatin1(f.layout), d);
        EXPECT_EQ(p.pages, 1) << p.dump().toStdString();
        EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
        for (const sampled& s : f.texts) {
            EXPECT_TRUE(p.shown(1, QString::fromLatin1(s.control))) << s.control;
            EXPECT_EQ(p.text(1, QString::fromLatin1(s.control)).trimmed(), t(s.text).trimmed()) << s.control;
        }
        if (!f.fixed_page) {
            EXPECT_EQ(p.texts(QStringLiteral("radif")), (std::vector<QString>{"1", "2", "3"}));
        } else {
            // The slots after the last line stay empty.
            EXPECT_TRUE(p.text(1, QStringLiteral("radif4")).isEmpty());
            EXPECT_TRUE(p.text(1, QStringLiteral("amount140")).isEmpty());
        }
        EXPECT_TRUE(printing::invoice_overflow_warning(QString::fromLatin1(f.layout), d).isEmpty());
    }
}

TEST_P(proforma_list_forms, a_long_pro_forma_runs_on_over_pages_and_closes_once_on_the_last) {
    const auto d = sample_proforma(45);
    for (const form_case& f : cases()) {
        if (f.fixed_page) continue;
        SCOPED_TRACE(f.layout);
        const printed p = render(QString::fromLatin1(f.layout), d);
        EXPECT_GE(p.pages, 2);
        EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
        const std::vector<QString> rows = p.texts(QStringLiteral("radif"));
        ASSERT_EQ(rows.size(), 45u);
        EXPECT_EQ(rows.back(), QStringLiteral("45"));
        // The closing block prints once, on the last page.
        const QString closing = QString::fromLatin1(f.texts.back().control);
        EXPECT_EQ(p.texts(closing).size(), 1u) << f.texts.back().control;
        EXPECT_TRUE(p.shown(p.pages, closing));
    }
}

TEST_P(proforma_list_forms, the_amount_payable_is_also_printed_in_words) {
    const auto d = sample_proforma(3);
    for (const char* layout : {"sale_sanad_pish_num2_REP", "sale_sanad_pish_num5_REP", "sale_sanad_pish_num20_REP"}) {
        const QString field = QString::fromLatin1(layout).contains(QStringLiteral("num20")) ? QStringLiteral("sum_name")
                                                                                            : QStringLiteral("money");
        const QString words = render(QString::fromLatin1(layout), d).text(1, field);
        EXPECT_TRUE(words.endsWith(t(" ريال تمام"))) << layout << " " << words.toStdString();
        EXPECT_GT(words.size(), t(" ريال تمام").size()) << layout;
    }
    const QString wide = render(QStringLiteral("sale_sanad_pish_num12_REP"), d).text(1, QStringLiteral("sum_col_desc"));
    EXPECT_TRUE(wide.endsWith(t(" ريال "))) << wide.toStdString();
}

TEST_P(proforma_list_forms, each_format_prints_the_additions_its_own_way) {
    auto d = sample_proforma(3);
    d.invoice.additions = {addition("يك", 100),   addition("خالي", 0),  addition("سه", 300),
                           addition("چهار", 400), addition("پنج", 500), addition("شش", 600)};
    d.blank_additions = {2};  // the second row's amount cell is empty on the screen
    {
        // Format 2: only rows with an amount, in their own slots; the sixth neither prints nor counts.
        const printed p = render(QStringLiteral("sale_sanad_pish_num2_REP"), d);
        EXPECT_TRUE(p.shown(1, QStringLiteral("MMONEY1")));
        EXPECT_FALSE(p.shown(1, QStringLiteral("MMONEY2")));
        EXPECT_EQ(p.text(1, QStringLiteral("MDESC3")), t("سه"));
        EXPECT_EQ(p.text(1, QStringLiteral("ADD_AMOUNT")), QStringLiteral("1,300"));
        // The lines' 14,000 less their discount of 100, plus the printed additions.
        EXPECT_EQ(p.text(1, QStringLiteral("SUM_AMOUNT")), QStringLiteral("15,200"));
        EXPECT_FALSE(printing::invoice_overflow_warning(QStringLiteral("sale_sanad_pish_num2_REP"), d).isEmpty());
    }
    {
        // Format 6: the first five rows whatever their amounts, with the screen's final sum.
        const printed p = render(QStringLiteral("sale_sanad_pish_num6_rep"), d);
        EXPECT_EQ(p.text(1, QStringLiteral("MDESC2")), t("خالي"));
        EXPECT_TRUE(p.text(1, QStringLiteral("MMONEY2")).trimmed().isEmpty());
        EXPECT_EQ(p.text(1, QStringLiteral("MDESC5")), t("پنج"));
        EXPECT_FALSE(p.shown(1, QStringLiteral("label_add")));
        EXPECT_EQ(p.text(1, QStringLiteral("SUM_AMOUNT")), QStringLiteral("15,151"));
    }
    {
        // Formats 12 and 20: two and three slots by row position.
        const printed p12 = render(QStringLiteral("sale_sanad_pish_num12_REP"), d);
        EXPECT_EQ(p12.text(1, QStringLiteral("MMONEY1")), QStringLiteral("100"));
        EXPECT_TRUE(p12.text(1, QStringLiteral("MDESC2")).isEmpty());
        const printed p20 = render(QStringLiteral("sale_sanad_pish_num20_REP"), d);
        EXPECT_EQ(p20.text(1, QStringLiteral("ADD_NAME3")), t("سه"));
        EXPECT_TRUE(p20.text(1, QStringLiteral("sum_ADD2")).isEmpty());
        EXPECT_FALSE(printing::invoice_overflow_warning(QStringLiteral("sale_sanad_pish_num20_REP"), d).isEmpty());
    }
}

TEST_P(proforma_list_forms, negative_totals_keep_their_minus_sign) {
    auto d = sample_proforma(3);
    d.invoice.additions = {addition("تخفيف", -20000)};
    // 14,000 less the discount of 100 and the deduction of 20,000.
    d.sum_final = core::money::from_rials(-6100);
    const printed p2 = render(QStringLiteral("sale_sanad_pish_num2_REP"), d);
    EXPECT_EQ(p2.text(1, QStringLiteral("ADD_AMOUNT")), QStringLiteral("-20,000"));
    EXPECT_EQ(p2.text(1, QStringLiteral("SUM_AMOUNT")), QStringLiteral("-6,100"));
    EXPECT_TRUE(p2.text(1, QStringLiteral("money")).startsWith(t("منفي")))
        << p2.text(1, QStringLiteral("money")).toStdString();
    const printed p12 = render(QStringLiteral("sale_sanad_pish_num12_REP"), d);
    EXPECT_EQ(p12.text(1, QStringLiteral("MMONEY1")), QStringLiteral("-20,000"));
    EXPECT_EQ(p12.text(1, QStringLiteral("MMONEY3")), QStringLiteral("-6,100"));
    const printed p20 = render(QStringLiteral("sale_sanad_pish_num20_REP"), d);
    EXPECT_EQ(p20.text(1, QStringLiteral("sum_COL")), QStringLiteral("-6,100"));
}

TEST_P(proforma_list_forms, line_discounts_print_as_net_amounts_and_whole_percentages_halves_to_even) {
    auto d = sample_proforma(3);
    // 1,000 less 100 and 25: 12.5 percent prints 12; 1,000 less 110 and 25: 13.5 prints 14.
    d.invoice.lines[0].amount = core::money::from_rials(1000);
    d.invoice.lines[0].takhfif = core::money::from_rials(100);
    d.invoice.lines[0].takhfif_s = core::money::from_rials(25);
    d.invoice.lines[1].amount = core::money::from_rials(1000);
    d.invoice.lines[1].takhfif = core::money::from_rials(110);
    d.invoice.lines[1].takhfif_s = core::money::from_rials(25);
    d.invoice.lines[2].amount = core::money::from_rials(0);
    d.invoice.lines[2].takhfif = core::money::from_rials(50);
    for (const char* layout : {"sale_sanad_pish_num12_REP", "sale_sanad_pish_num27_REP"}) {
        SCOPED_TRACE(layout);
        const printed p = render(QString::fromLatin1(layout), d);
        EXPECT_EQ(p.texts(QStringLiteral("amount_f")), (std::vector<QString>{"875", "865", "-50"}));
        // An amount of 0 leaves the percentage empty.
        EXPECT_EQ(p.texts(QStringLiteral("takhfif_darsad")), (std::vector<QString>{"12", "14"}));
        EXPECT_EQ(p.texts(QStringLiteral("vaheed")), (std::vector<QString>{t("عدد"), t("عدد"), t("عدد")}));
        // Whole quantities and prices print without a point, whether the format is the fixed
        // "###,###.##" (format 12) or chosen per line (format 27).
        EXPECT_EQ(p.texts(QStringLiteral("quantity11")), (std::vector<QString>{"1", "2", "3"}));
        EXPECT_EQ(p.texts(QStringLiteral("fee1")).front(), QStringLiteral("1,000"));
    }
}

TEST_P(proforma_list_forms, the_shipping_order_prints_sub_units_and_whole_quantities_by_cartons) {
    auto d = sample_proforma(3);
    d.invoice.lines[0].carton = core::quantity::from_units(2000000);
    d.invoice.lines[0].quantity = core::quantity::from_units(7500000);
    d.invoice.lines[1].carton = core::quantity::from_units(2500000);
    d.invoice.lines[1].quantity = core::quantity::from_units(7500000);
    d.invoice.lines[2].part = QStringLiteral("NOPE");
    const printed p = render(QStringLiteral("sale_sanad_pish_num8_REP"), d);
    EXPECT_EQ(p.texts(QStringLiteral("quantity")), (std::vector<QString>{"8", "7.5", "3"}));
    // P1 has the sub-unit; P2 only its unit; an unknown item none.
    const auto units = p.texts(QStringLiteral("vahead"));
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0], t("كارتن"));
    EXPECT_EQ(units[1].trimmed(), t("عدد"));
    EXPECT_TRUE(p.text(1, QStringLiteral("mtel")).isEmpty());
}

TEST_P(proforma_list_forms, a_legal_buyer_prints_by_title_and_name_and_items_show_their_standard) {
    auto d = sample_proforma(2);
    d.invoice.person = QStringLiteral("2002");
    const printed p = render(QStringLiteral("sale_sanad_pish_num4_REP"), d);
    EXPECT_EQ(p.text(1, QStringLiteral("MPERSON")), t("شركت بازرگاني"));
    EXPECT_TRUE(p.text(1, QStringLiteral("mtel")).isEmpty());
    EXPECT_EQ(p.texts(QStringLiteral("standard1")), (std::vector<QString>{"ISO 9001"}));
    EXPECT_FALSE(p.shown(1, QStringLiteral("Image2")));  // no EZO.BMP
}

TEST_P(proforma_list_forms, the_euro_pages_tax_each_line_at_the_tax_rows_rate_and_hold_fifteen_lines) {
    struct row {
        qint64 basis;
        const char* part;
        const char* tax;
        const char* total;
        const char* unit;
    };
    // Nine percent of 12,345 less deductions of 1,000: on the amount (basis 2) 1,111, on the net
    // 1,021, both rounded down; an unknown item pays none and shows no unit.
    const row rows[] = {
        {2, "P1", "1,111", "12,456", "عدد"}, {0, "P1", "1,021", "12,366", "عدد"}, {2, "NOPE", "", "11,345", ""}};
    for (const row& c : rows) {
        auto d = sample_proforma(1);
        d.invoice.lines[0].part = QString::fromLatin1(c.part);
        d.invoice.lines[0].amount = core::money::from_rials(12345);
        d.invoice.lines[0].takhfif = core::money::from_rials(1000);
        d.invoice.additions[0].percent_add = *core::rate::from_percent(9);
        d.invoice.additions[0].mabna = c.basis;
        for (const char* layout : {"sale_sanad_pish_num21_REP", "sale_sanad_pish_num22_REP"}) {
            SCOPED_TRACE(std::string(layout) + " " + c.part + " " + std::to_string(c.basis));
            const printed p = render(QString::fromLatin1(layout), d);
            EXPECT_EQ(p.text(1, QStringLiteral("sum21")).trimmed(), QString::fromUtf8(c.tax));
            EXPECT_EQ(p.text(1, QStringLiteral("amount12")), QString::fromUtf8(c.total));
            EXPECT_EQ(p.text(1, QStringLiteral("vaheed1")).trimmed(), QString::fromUtf8(c.unit));
        }
    }
    // Fifteen lines fit without a question. Sixteen: the user is warned with both counts first,
    // then the first fifteen print with the totals of what printed.
    for (const char* layout : {"sale_sanad_pish_num21_REP", "sale_sanad_pish_num22_REP"}) {
        SCOPED_TRACE(layout);
        EXPECT_EQ(printing::invoice_line_capacity(QString::fromLatin1(layout)), 15);
        EXPECT_TRUE(printing::invoice_overflow_warning(QString::fromLatin1(layout), sample_proforma(15)).isEmpty());
        const QString warning = printing::invoice_overflow_warning(QString::fromLatin1(layout), sample_proforma(16));
        EXPECT_TRUE(warning.contains(QStringLiteral("16"))) << warning.toStdString();
        EXPECT_TRUE(warning.contains(QStringLiteral("15"))) << warning.toStdString();
    }
    const auto d = sample_proforma(16);
    const printed p = render(QStringLiteral("sale_sanad_pish_num21_REP"), d);
    EXPECT_EQ(p.pages, 1);
    EXPECT_EQ(p.text(1, QStringLiteral("radif15")), QStringLiteral("15"));
    EXPECT_EQ(p.text(1, QStringLiteral("amount150")), QStringLiteral("225,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum1")), QStringLiteral("1,240,000"));
    EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
}

TEST_P(proforma_list_forms, the_official_sheets_tax_a_lone_line_to_the_nearest_rial_and_hold_their_slots) {
    conn().exec(QStringLiteral("UPDATE stock_part SET barcode = ' 6260001 ' WHERE number = 'P1'"));
    auto one = sample_proforma(1);
    one.invoice.lines[0].amount = core::money::from_rials(12350);
    one.invoice.additions[0].percent_add = *core::rate::from_percent(9);
    one.invoice.additions[0].mabna = 2;
    one.invoice.lines[0].description = t("رنگ آبي");
    auto two = one;
    two.invoice.lines.push_back(two.invoice.lines[0]);
    // 9 percent of 12,350 is 1,111.5: a lone line goes to the even 1,112; with two lines, and on
    // the sheet of format 22 always, it is rounded down.
    EXPECT_EQ(render(QStringLiteral("sale_sanad_pish_num13_REP"), one).text(1, QStringLiteral("sum21")),
              QStringLiteral("1,112"));
    EXPECT_EQ(render(QStringLiteral("sale_sanad_pish_num13_REP"), two).text(1, QStringLiteral("sum21")),
              QStringLiteral("1,111"));
    const printed p23 = render(QStringLiteral("sale_sanad_pish_num23_REP"), one);
    EXPECT_EQ(p23.text(1, QStringLiteral("sum21")), QStringLiteral("1,111"));
    EXPECT_EQ(p23.text(1, QStringLiteral("part1")), QStringLiteral("6260001"));  // the barcode
    EXPECT_EQ(p23.text(1, QStringLiteral("TextBox1")), QChar(0x200C) + t("تحويل در انبار"));
    EXPECT_EQ(render(QStringLiteral("sale_sanad_pish_num14_REP"), one).text(1, QStringLiteral("part1")), t("رنگ آبي"));
    // More lines than slots: warned, the first lines printed, the totals those of the slots.
    const auto eleven = sample_proforma(11);
    EXPECT_FALSE(printing::invoice_overflow_warning(QStringLiteral("sale_sanad_pish_num13_REP"), eleven).isEmpty());
    const printed p13 = render(QStringLiteral("sale_sanad_pish_num13_REP"), eleven);
    EXPECT_EQ(p13.pages, 1);
    EXPECT_EQ(p13.text(1, QStringLiteral("radif10")), QStringLiteral("10"));
    EXPECT_EQ(p13.text(1, QStringLiteral("sum1")), QStringLiteral("385,000"));
    const printed p16 = render(QStringLiteral("sale_sanad_pish_num16_REP"), sample_proforma(16));
    EXPECT_EQ(p16.text(1, QStringLiteral("amount150")), QStringLiteral("225,000"));
    EXPECT_EQ(p16.text(1, QStringLiteral("sum1")), QStringLiteral("1,240,000"));
    EXPECT_TRUE(p16.outside_paper().isEmpty()) << p16.outside_paper().toStdString();
}

TEST_P(proforma_list_forms, the_client_pages_round_every_tax_down_and_spell_the_screens_final_amount) {
    auto one = sample_proforma(1);
    one.invoice.lines[0].amount = core::money::from_rials(1150);
    one.invoice.additions[0].percent_add = *core::rate::from_percent(9);
    one.invoice.additions[0].mabna = 2;
    one.invoice.lines[0].part_name = QString(120, QChar(u'ب'));
    // 9 percent of 1,150 is 103.5: rounded down even for a lone line.
    const printed p = render(QStringLiteral("sale_sanad_pish_num17_REP"), one);
    EXPECT_EQ(p.text(1, QStringLiteral("sum21")), QStringLiteral("103"));
    EXPECT_EQ(p.text(1, QStringLiteral("PART_name1")).size(), 100);
    // Seven lines: the first five print, the totals are those of the slots, the words the screen's.
    const auto seven = sample_proforma(7);
    EXPECT_FALSE(printing::invoice_overflow_warning(QStringLiteral("sale_sanad_pish_num18_REP"), seven).isEmpty());
    const printed p18 = render(QStringLiteral("sale_sanad_pish_num18_REP"), seven);
    EXPECT_EQ(p18.text(1, QStringLiteral("sum1")), QStringLiteral("55,000"));
    EXPECT_EQ(p18.text(1, QStringLiteral("sayer3")).right(4), t("گردد"));
    EXPECT_EQ(p18.text(1, QStringLiteral("sum_name")),
              render(QStringLiteral("sale_sanad_pish_num19_REP"), seven).text(1, QStringLiteral("sum_name")));
    EXPECT_TRUE(p18.text(1, QStringLiteral("sum_name")).endsWith(t(" ريال تمام")));
}

TEST_P(proforma_list_forms, the_official_form_runs_over_three_pages_with_page_sums_before_the_last) {
    conn().exec(
        QStringLiteral("UPDATE stock_part SET barcode = '6260001', number_latin = 'INT-1' WHERE number = 'P1'"));
    const auto d = sample_proforma(25);
    for (const char* form : {"25", "24", "26"}) {
        SCOPED_TRACE(form);
        const QString first = QStringLiteral("sale_sanad_pish_num%1_REP").arg(QString::fromLatin1(form));
        const printed p1 = render(first, d);
        EXPECT_EQ(p1.pages, 1);
        EXPECT_TRUE(p1.outside_paper().isEmpty()) << p1.outside_paper().toStdString();
        EXPECT_EQ(p1.text(1, QStringLiteral("sum_col_title")), t("جمع صفحه"));
        EXPECT_FALSE(p1.shown(1, QStringLiteral("attach")));
        EXPECT_FALSE(p1.shown(1, QStringLiteral("page2")));
        // Lines 1 to 10: 385,000 before discount.
        EXPECT_EQ(p1.text(1, QStringLiteral("sum1")), QStringLiteral("385,000"));
        const QString code = p1.text(1, QStringLiteral("part1"));
        EXPECT_EQ(code, QString::fromLatin1(form == QByteArray("25")   ? "P1"
                                            : form == QByteArray("24") ? "6260001"
                                                                       : "INT-1"));
        const printed p2 = render(QStringLiteral("sale_sanad_pish_num%1_2_REP").arg(QString::fromLatin1(form)), d);
        EXPECT_EQ(p2.text(1, QStringLiteral("radif1")), QStringLiteral("11"));
        EXPECT_EQ(p2.text(1, QStringLiteral("sum_col_title")), t("جمع صفحه"));
        const printed p3 = render(QStringLiteral("sale_sanad_pish_num%1_3_REP").arg(QString::fromLatin1(form)), d);
        EXPECT_EQ(p3.text(1, QStringLiteral("radif5")), QStringLiteral("25"));
        EXPECT_TRUE(p3.text(1, QStringLiteral("radif6")).isEmpty());
        // The last page: the pro-forma's own totals, the terms and the remarks.
        EXPECT_EQ(p3.text(1, QStringLiteral("sum_col_title")), t("جمع كل"));
        EXPECT_EQ(p3.text(1, QStringLiteral("sum1")), d.sum_amount.format(true));
        EXPECT_EQ(p3.text(1, QStringLiteral("attach")), t("تحويل در انبار"));
        EXPECT_TRUE(p3.outside_paper().isEmpty()) << p3.outside_paper().toStdString();
    }
}

TEST_P(proforma_list_forms, the_notes_print_trimmed_except_on_format_2) {
    auto d = sample_proforma(2);
    d.invoice.attach = QStringLiteral("  تحويل در انبار  ");
    const struct {
        const char* layout;
        const char* control;
        QString expect;
    } cases[] = {
        {"sale_sanad_pish_num2_REP", "mattach", d.invoice.attach},
        {"sale_sanad_pish_num6_rep", "Mattach", QStringLiteral("تحويل در انبار")},
        {"sale_sanad_pish_num7_REP", "Mattach", QStringLiteral("تحويل در انبار")},
    };
    for (const auto& c : cases) {
        const printed p = render(QString::fromLatin1(c.layout), d);
        std::vector<QString> texts = p.texts(QString::fromLatin1(c.control));
        ASSERT_FALSE(texts.empty()) << c.layout;
        EXPECT_EQ(texts.back(), c.expect) << c.layout;
    }
}

TEST_P(proforma_list_forms, the_code_variants_look_the_line_code_up_as_the_line_holds_it) {
    conn().exec(
        QStringLiteral("UPDATE stock_part SET barcode = '6260001', number_latin = 'INT-1' WHERE number = 'P1'"));
    auto d = sample_proforma(2);
    d.invoice.lines[0].part = QStringLiteral(" P1");  // a leading blank the item master lacks
    for (const char* layout : {"sale_sanad_pish_num24_REP", "sale_sanad_pish_num26_REP"}) {
        SCOPED_TRACE(layout);
        const printed p = render(QString::fromLatin1(layout), d);
        EXPECT_TRUE(p.text(1, QStringLiteral("part1")).isEmpty()) << p.text(1, QStringLiteral("part1")).toStdString();
        // The unit is looked up by the trimmed code.
        const printed plain = render(QString::fromLatin1(layout), sample_proforma(2));
        EXPECT_EQ(p.text(1, QStringLiteral("vaheed1")), plain.text(1, QStringLiteral("vaheed1")));
    }
}

TEST_P(proforma_list_forms, a_failing_look_up_is_reported_by_the_error_handler_and_the_program_goes_on) {
    conn().exec(QStringLiteral("DROP TABLE stock_part"));
    bool reported = false;
    on_next_modal([&](QWidget* w) {
        reported = true;
        w->close();
    });
    const bool ran = run_guarded(QStringLiteral("sale_sanad_pish_num25_REP"),
                                 [&] { render(QStringLiteral("sale_sanad_pish_num25_REP"), sample_proforma(2)); });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(reported);
}

// The official pro-forma sheets are drawn in a family of their own, which the common print
// set-up leaves as drawn: small regular captions stay small and regular. The family is not on
// this machine, so they print in the installation's report font. The column headings are
// filled light cyan, and the signature captions of the continuation pages light orange.
TEST_P(proforma_list_forms, the_official_sheets_keep_their_drawn_styles_and_colours_through_the_print_set_up) {
    struct sheet {
        const char* layout;
        int lines;
        const char* orange;  // a caption filled light orange, or none
    };
    const sheet sheets[] = {{"sale_sanad_pish_num25_REP", 3, nullptr},
                            {"sale_sanad_pish_num24_2_REP", 12, "Label28"},
                            {"sale_sanad_pish_num26_3_REP", 22, "Label29"}};
    for (const sheet& s : sheets) {
        SCOPED_TRACE(s.layout);
        printing::invoice_print_queries q(conn(), 1);
        const auto r = printing::render_invoice_layout(QString::fromLatin1(s.layout),
                                                       {sample_proforma(s.lines), q, current_session()});
        ASSERT_EQ(r.document.pages.size(), 1u);
        EXPECT_TRUE(r.document.title.isEmpty());  // no preview caption of their own
        const auto items = report::record(r.document);
        auto text_of = [&](const char* name) -> const report::recorded_item* {
            for (const auto& it : items)
                if (it.kind == report::item_kind::text && it.name == QString::fromLatin1(name)) return &it;
            return nullptr;
        };
        auto frame_of = [&](const char* name) {
            for (const auto& it : items)
                if (it.kind == report::item_kind::rectangle && it.name == QString::fromLatin1(name)) return it.box;
            return QRectF();
        };
        const report::recorded_item* caption = text_of("Label31");   // ": نام فروشنده"
        const report::recorded_item* heading = text_of("Field351");  // "رديف"
        ASSERT_TRUE(caption && heading);
        EXPECT_EQ(caption->size, 7.0);
        EXPECT_FALSE(caption->bold);
        EXPECT_EQ(caption->family, report::report_font_family(2));
        EXPECT_EQ(heading->size, 9.0);
        EXPECT_TRUE(heading->bold);

        // A pixel just inside the top-left corner of a box, at 144 dots per inch (ten twips a dot).
        const QImage page =
            report::render_page_image(r.document.pages.front(), 144).convertToFormat(QImage::Format_RGB32);
        auto inside = [&](const QRectF& box) {
            return QColor(page.pixel(qRound((box.left() + 60) / 10), qRound((box.top() + 60) / 10)));
        };
        EXPECT_EQ(inside(frame_of("Field351")), QColor(192, 255, 255));
        EXPECT_EQ(inside(frame_of("radif1")), QColor(Qt::white));
        if (s.orange) {
            const QRectF box = frame_of(s.orange);
            ASSERT_FALSE(box.isEmpty());
            EXPECT_EQ(inside(box), QColor(255, 224, 192));
            ASSERT_TRUE(text_of(s.orange));
            EXPECT_TRUE(text_of(s.orange)->bold);
        }
    }
}

ZAVLIN_BOTH_BACKENDS(proforma_list_forms);

TEST(proforma_list_prints, the_print_command_knows_every_built_format) {
    printing::register_proforma_prints();
    for (const form_case& f : cases()) EXPECT_TRUE(print_layouts::has(QString::fromLatin1(f.layout))) << f.layout;
}

// The client variants of the five-slot pro-forma are the five-slot page with a few boxes of their
// own: every other box keeps its place, size and output format.
TEST(proforma_list_prints, the_client_variants_keep_the_five_slot_pages_boxes_but_their_own) {
    const report::layout base = report::builtin_layout(QStringLiteral("sale_sanad_pish_num17_REP"));
    EXPECT_EQ(base.page.print_width, 16380);
    const struct {
        const char* layout;
        int print_width;
        QStringList own;  // the boxes the variant draws its own way
    } variants[] = {
        {"sale_sanad_pish_num18_REP", 16320, {"Label67", "Image1", "Shape2", "Label60", "sum_name"}},
        {"sale_sanad_pish_num19_REP", 16320,
         {"Label67", "Image1", "MFACTOR", "MDATE", "Label41", "Label17", "Label60", "sum_name"}},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.layout);
        const report::layout l = report::builtin_layout(QString::fromLatin1(v.layout));
        EXPECT_EQ(l.page.print_width, v.print_width);
        for (const report::section& s : base.sections)
            for (const report::control& c : s.controls) {
                if (v.own.contains(c.name, Qt::CaseInsensitive)) continue;
                const report::control* o = l.find_control(c.name);
                ASSERT_TRUE(o) << c.name.toStdString();
                EXPECT_EQ(QRect(o->left, o->top, o->width, o->height), QRect(c.left, c.top, c.width, c.height))
                    << c.name.toStdString();
                EXPECT_EQ(o->format, c.format) << c.name.toStdString();
            }
    }
}

// A pro-forma whose totals are 0 prints its totals boxes as the screen's labels show them: nothing.
TEST_P(proforma_list_forms, zero_screen_totals_print_as_the_screens_empty_labels) {
    printing::invoice_print_data d = sample_proforma(1);
    d.sum_amount = core::money();
    d.sum_final = core::money();
    const auto p = render(QStringLiteral("sale_sanad_pish_num13_REP"), d);
    EXPECT_TRUE(p.text(1, QStringLiteral("sum1")).isEmpty());
    EXPECT_TRUE(p.text(1, QStringLiteral("sum_col_col1")).isEmpty());
}
