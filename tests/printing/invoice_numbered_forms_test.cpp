// The fixed-slot invoice forms 5 to 20 and the forms 28 to 31 and 61: every form rendered to the
// recording target for a fixed invoice and for one longer than its slots, with the places and
// texts of a sample of its controls, and each form's own sums.
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>
#include <algorithm>

#include "../masterdata/masterdata_fixture.h"
#include "invoice_print_fixture.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/report/page_painter.h"
#include "printing/invoice_layouts.h"
#include "printing/invoice_numbered_forms.h"

namespace {

using print_test::differing_share;
using print_test::place;
using print_test::printed;

// The portrait forms carry their own print settings, as a company printing them would keep.
const char* const portrait_layouts[] = {"sale_sanad_num16_REP", "sale_sanad_num18_REP", "sale_sanad_num12_rep",
                                        "sale_sanad_num6_rep", "sale_sanad_num7_rep", "sale_sanad_num11_rep",
                                        "sale_sanad_num28_REP", "sale_sanad_num29_REP", "sale_sanad_num30_REP"};

// Layout names that serve twice in the picture test: as the layout to render and as the stem of
// the PNG file it is compared with. A name added here needs a kept picture, or the test stops at
// it. Forms 16 and 28 also stand among the portrait layouts, so that test has to store the print
// settings too.
const char* const picture_layouts[] = {"sale_sanad_num17_REP", "sale_sanad_num5_REP", "sale_sanad_num16_REP",
                                       "sale_sanad_num31_REP", "sale_sanad_num28_REP", "sale_sanad_num61_REP"};


// Creates the printer_driver table and gives each portrait layout one row under company 1. The
// picture test queries as company 1 as well, so a different number here would leave its portrait
// forms without these rows. Call it once per database and before rendering.
void keep_portrait_settings(db::connection& c) {
    // The inserts below need the table to exist first.
    masterdata_test::create_tables(c, {QStringLiteral("printer_driver")});
    for (const char* layout : portrait_layouts)
        c.exec(QStringLiteral("INSERT INTO printer_driver (company, report_name, printer_no_form, printer_no_paper, "
                                       "printer_topmargin, printer_bottommargin, printer_leftmargin, printer_rightmargin, "
                                       "printer_height, printer_width, print_date_time) VALUES (1, ?, 1, 9, 150, 150, 150, "
                                       "150, 1000, 1000, 1)"),
               {QString::fromLatin1(layout)});
}

// Fixture for the tests that run against a database. It adds to its base class the stored portrait
// settings, a table of receipts for form 6 and a session that points to the test's connection.
class invoice_numbered_forms : public print_test::invoice_print_case {
protected:
    // The base class has to be set up first, because conn() is used from the next line on.
    void SetUp() override {
        invoice_print_case::SetUp();
        keep_portrait_settings(conn());
        // Starts without rows. The test of form 6 fills it with its own receipts; the other tests
        // leave it as it is.
        masterdata_test::create_tables(conn(), {QStringLiteral("nagad_sanad")});
        // The session gets a plain pointer and does not own the connection, so it has to be
        // cleared again in TearDown. current_session() is shared state that outlives a single
        // test.
        current_session().conn = &conn();
    }
    // Undoes SetUp in reverse order: the session lets go of the connection before the base class
    // tears down, so no pointer to an ended connection is carried into the next test.
    void TearDown() override {
        current_session().conn = nullptr;
        invoice_print_case::TearDown();
    }
};

// Builds one addition row of an invoice. A negative amount makes it a deduction. The tests pass 1
// as arzesh for a row that counts as tax, and 1 as takhfif for a row that counts as a discount of
// the document, such as the -50,000 in the test of forms 5, 10 and 8.
sales::sale_invoice_addition addition(const char* name, qint64 rials, qint64 arzesh = 0, qint64 takhfif = 0) {
    sales::sale_invoice_addition a;
    a.name = QString::fromUtf8(name);
    a.amount = core::money::from_rials(rials);
    a.arzesh = arzesh;
    a.takhfif = takhfif;
    return a;
}

// A control of the form: its place in twips as the form gives it, and the text it prints for
// the invoice of four lines (nullptr: not checked).
struct sample {
    const char* name;
    int left, top, width, height;
    // Three cases: a text must match exactly, nullptr checks the place and size alone, and ""
    // accepts a control that drew nothing. If a control with "" did draw a box, its place, size
    // and empty text are checked like any other.
    const char* text;
};

// One form and what is expected of it. The placement test reads the controls; the overflow test
// reads the slots, the last slot and the capacity.
struct form_case {
    const char* layout;
    int slot_count;  // line slots of the page
    // For a form of ten slots this is "radif10"; when the invoice is too long, the cell must print
    // the slot count itself.
    const char* last_slot;       // the row-number cell of the last slot
    // The first entry must be a control that prints for the sample invoice, since the position of
    // the others is measured from it. Its own position therefore matches by definition, and just
    // its size and text are tested.
    std::vector<sample> controls;  // the first one places the page
    // Larger than the slots where a form goes on over further sheets: form 31 has 10 slots but
    // takes 30 lines, so 12 lines bring no warning there.
    int capacity = 0;              // lines the form prints before it warns; 0: its slots
};

// The invoice of three lines (print_test::sample_invoice): amounts 1,000, 4,000 and 9,000, a
// discount of 100 on line 2, a share of 10 of the invoice discounts on line 3, tax 90, 351 and
// 810 with the value-added-tax row of 1,251; payable 15,151.
const std::vector<form_case>& cases() {
    // Built on the first call and kept, so both tests that walk the table share one copy and the
    // returned reference stays valid. The texts are UTF-8 and must match what is printed letter
    // for letter, blanks at either end included.
    static const std::vector<form_case> c = {
        {"sale_sanad_num17_REP", 10, "radif10",
         {{"Label42", 6045, 345, 3945, 330, "صورتحساب فروش كالا و خدمات"},
          {"MFACTOR", 305, 510, 1300, 350, "1250"},
          {"mperson1", 10519, 1400, 4144, 350, "شركت نمونه فروش"},
          {"mcode2", 5535, 2750, 2950, 350, "422222222222"},
          {"Field479", 135, 4050, 1623, 850, "مبلغ كل بعلاوه جمع ماليات و عوارض"},
          {"part_name1", 11275, 4945, 3010, 330, "كالاي شماره 1"},
          {"quantity2", 10063, 5295, 1200, 330, "2"},
          {"sum21", 1770, 4945, 1180, 330, "90"},
          {"amount102", 135, 8045, 1623, 330, ""},
          {"sum_col_col1", 135, 8385, 1623, 450, "15,151"},
          {"CheckBox3", 11040, 9105, 1284, 270, "غير نقدي"},
          {"Label29", 4035, 10080, 1611, 285, "مهر و امضاء خريدار "}}},
        {"sale_sanad_num19_REP", 10, "radif10",
         {{"Label42", 6045, 345, 3945, 330, "صورتحساب فروش كالا و خدمات"},
          {"MDATE", 305, 885, 1300, 350, "1403/05/12"},
          {"mtel2", 460, 3550, 3016, 350, "071-5555"},
          {"takhfif2", 4740, 5295, 1260, 330, "100"},
          {"sum_arzesh1", 1770, 8385, 1180, 450, "1,251"},
          {"sum_col_col1", 135, 8385, 1623, 450, "15,151"},
          {"label_add", 150, 8970, 3979, 299, "ليست كسور و اضافات"},
          {"MDESC1", 1300, 9285, 2824, 360, "ارزش افزوده"},
          {"attach", 8460, 9485, 6480, 529, "تحويل در انبار"},
          {"Label28", 11190, 10515, 1893, 285, "مهر و امضاء فروشنده "}}},
        {"sale_sanad_num16_REP", 14, "radif14",
         {{"Label42", 4650, 2100, 2115, 330, "صورت حساب فروش "},
          {"MFACTOR", 575, 810, 1300, 350, "1250"},
          {"MPERSON2", 5524, 4320, 4144, 350, "آقاي دكتر علي احمدي"},
          {"part_name2", 6285, 6675, 3010, 330, "كالاي شماره 2"},
          {"attach3", 3230, 7025, 1720, 330, " عدد "},
          {"amount3", 420, 7025, 1500, 330, "9,000"},
          {"radif14", 10610, 10850, 526, 400, ""},
          {"Field472", 2242, 12500, 1386, 400, "جمع كسورات"},
          {"sum3", 415, 12915, 1810, 400, "15,151"},
          {"sum5", 415, 12095, 1810, 400, "1,251"},
          {"sum_name", 555, 14255, 10428, 370, nullptr}}},
        {"sale_sanad_num18_REP", 14, "radif14",
         {{"Label42", 4650, 2100, 2115, 330, "صورت حساب فروش "},
          {"Field472", 2242, 12500, 1386, 400, "جمع جرائم"},
          {"mcode1", 610, 2745, 2029, 350, "411111111111"},
          {"mpost2", 610, 4875, 2029, 350, "7100000000"},
          {"part_name4", 6285, 7365, 3015, 330, ""},
          {"sum1", 415, 11265, 1810, 420, "14,000"}}},
        {"sale_sanad_num15_REP", 10, "radif10",
         {{"Label42", 6045, 240, 3945, 330, "صورتحساب فروش كالا و خدمات"},
          {"MFACTOR", 305, 675, 1300, 350, "1250"},
          {"mperson1", 10519, 1515, 4144, 350, "شركت نمونه فروش"},
          {"msabat2", 460, 2865, 3016, 350, "777"},
          {"part_name1", 11275, 4975, 3010, 330, "كالاي شماره 1"},
          {"sum22", 1770, 4975, 1180, 330, "1,251"},
          {"takhfif", 4740, 4975, 1260, 330, ""},
          {"amount12", 135, 4975, 1623, 330, "2,251"},
          {"amount21", 2970, 5325, 1750, 330, "4,000"},
          {"sum11", 2970, 8415, 1750, 450, "14,000"},
          {"sum3", 135, 8415, 1623, 450, "15,151"},
          {"attach", 8460, 9515, 6480, 388, "تحويل در انبار"}}},
        {"sale_sanad_num12_rep", 14, "radif14",
         {{"Label42", 3675, 240, 3945, 330, "صورتحساب فروش كالا و خدمات"},
          {"mperson1", 5524, 1785, 4144, 350, "شركت نمونه فروش"},
          {"MPERSON2", 5524, 3405, 4144, 350, "آقاي دكتر علي احمدي"},
          {"mfax2", 525, 3930, 2029, 350, "-"},
          {"fee2", 5065, 5730, 1200, 330, "2,000"},
          {"attach1", 420, 5380, 2208, 330, ""},
          {"radif14", 10610, 9905, 526, 400, ""},
          {"sum3", 415, 11015, 1810, 370, "15,151"},
          {"sum_name", 3635, 11015, 7500, 370, nullptr},
          {"label_add", 420, 12075, 3274, 299, "ليست كسور و اضافات"},
          {"MMONEY1", 420, 12390, 1149, 360, "1,251"},
          {"Label28", 2280, 15000, 1893, 285, "مهر و امضاء فروشنده "}}},
        {"sale_sanad_num20_REP", 6, "radif6",
         {{"MDATE", 2330, 345, 1300, 350, "1403/05/12"},
          {"mperson2", 9574, 3020, 4144, 350, "آقاي دكتر علي احمدي"},
          {"mtel2", 1540, 3865, 3016, 350, "071-5555"},
          {"part_name1", 12220, 6025, 3000, 330, "كالاي شماره 1"},
          {"fee2", 9520, 6410, 1059, 330, "2,050"},
          {"amount3", 8305, 6780, 1200, 330, "9,000"},
          {"takhfif3", 7305, 6780, 978, 330, "10"},
          {"amount31", 5670, 6780, 1609, 330, "8,990"},
          {"amount32", 2160, 6780, 2046, 330, "9,800"},
          {"sum1", 8305, 8250, 1200, 330, "14,100"},
          {"sum_col_col1", 2160, 8250, 2046, 330, "15,151"}}},
        {"sale_sanad_num6_rep", 10, "radif10",
         {{"MFACTOR", 8945, 655, 1350, 330, "1250"},
          {"Label31", 7150, 1515, 3942, 330, nullptr},
          {"MPERSON", 5389, 3425, 4567, 350, "آقاي دكتر علي احمدي"},
          {"stock_name", 525, 3425, 3580, 350, "انبار مركزي"},
          {"center_name", 525, 3780, 3580, 350, "مركز يك"},
          {"visitor_name", 525, 4125, 3580, 350, "فروشنده"},
          {"part2", 9305, 5730, 1290, 330, "P2"},
          {"sum3", 415, 9530, 1800, 370, "15,151"},
          {"Field481", 10610, 11375, 526, 330, "1"},
          {"Field510", 10610, 12750, 526, 330, "5"}}},
        {"sale_sanad_num7_rep", 10, "radif10",
         {{"qwe", 4215, 2100, 2835, 420, "فاكتور فروش"},
          {"MFACTOR", 2120, 3290, 1350, 350, "1250"},
          {"mtel", 6920, 3655, 3019, 350, "071-5555"},
          {"part_name3", 6195, 6095, 4000, 500, "كالاي شماره 3"},
          {"radif3", 10205, 6095, 526, 510, "3"},
          {"amount10", 2575, 9705, 1377, 520, ""},
          {"sum1", 2575, 10245, 1377, 420, "14,000"},
          {"sum2", 2575, 10675, 1377, 400, "-"},
          {"sum311", 570, 11080, 2000, 400, "ريال"},
          {"Label46", 4770, 14390, 5877, 285, "معادل 3% مبلغ فاكتور بابت هزينه حمل و مونتاژ به فاكتور اضافه ميگردد"}}},
        {"sale_sanad_num11_rep", 10, "radif10",
         {{"MDATE", 575, 480, 1350, 330, "1403/05/12"},
          {"MPERSON", 4189, 3050, 4567, 350, "آقاي دكتر علي احمدي"},
          {"maddress", 540, 3690, 8272, 350, "كوچه دوم"},
          {"part_name1", 6280, 5380, 4310, 500, "كالاي شماره 1"},
          {"part_name2", 6285, 5865, 4310, 500, "كالاي شماره 2"},
          {"quantity3", 4798, 6350, 1470, 500, "3"},
          {"sum_SUM", 410, 10205, 2350, 500, "14,000"},
          {"sum_ADD1", 410, 10665, 2350, 500, "1,251"},
          {"ADD_NAME1", 2770, 10665, 2010, 471, "ارزش افزوده"},
          {"sum_COL", 405, 12100, 2350, 500, "15,151"},
          {"Label44", 390, 12825, 10776, 708, nullptr}}},
        {"sale_sanad_num31_REP", 10, "radif10",
         {{"Label42", 6045, 345, 3945, 330, "صورتحساب فروش كالا و خدمات"},
          {"mcode1", 6075, 1400, 2386, 350, "411111111111"},
          {"mcode2", 5940, 2750, 2527, 350, "422222222222"},
          {"Label61", 3580, 2750, 2250, 350, ": شماره ثبت/شناسه ملي"},
          {"part_name2", 10875, 5295, 3540, 330, "كالاي شماره 2"},
          {"fee2", 7630, 5295, 1200, 330, "2,050"},
          {"takhfif3", 4740, 5645, 1260, 330, "10"},
          {"sum1", 6010, 8385, 1623, 450, "14,100"},
          {"sum_col_col1", 135, 8385, 1623, 450, "15,151"},
          {"pish_desc", 1770, 8850, 5214, 450, "صفر ريال "},
          {"sum_sum_col", 135, 9300, 1623, 450, "15,151"},
          {"attach", 8460, 9485, 6480, 529, "تحويل در انبار"},
          {"Label28", 9975, 10245, 2175, 285, "مهر و امضاء فروشنده "}},
         30},
        {"sale_sanad_num61_REP", 10, "radif10",
         {{"Label42", 6045, 345, 3945, 330, "صورتحساب فروش كالا و خدمات"},
          {"Label44", 8560, 1400, 1827, 350, ": شماره اقتصادي"},
          {"mcode1", 5535, 1400, 2950, 350, "411111111111"},
          {"PART_name1", 10870, 4945, 3540, 330, "كالاي شماره 1"},
          {"PART_name2", 10870, 5295, 3540, 330, "كالاي شماره 2"},
          {"Field482", 1770, 8850, 1180, 450, "پيش پرداخت"},
          {"sum_sum_col", 135, 9300, 1623, 450, "15,151"},
          {"attach", 8460, 9485, 6480, 1375, "تحويل در انبار"},
          {"Label29", 1710, 10215, 1611, 285, "مهر و امضاء خريدار "}}},
        {"sale_sanad_num28_REP", 14, "radif14",
         {{"Label81", 4725, 525, 3237, 450, "صورتحساب فروش کالا"},
          {"MFACTOR", 8675, 405, 1300, 350, "1250"},
          {"mcode1", 3495, 1445, 1740, 350, "411111111111"},
          {"mostan1", 6735, 2345, 2664, 350, "تهران"},
          {"msabat2", 1000, 3335, 1250, 350, "777"},
          {"mshenaseh2", 6735, 3785, 2664, 350, "0012345678"},
          {"Label79", 9315, 5200, 1122, 330, ": پزشک معالج"},
          {"lot2", 5100, 6595, 1038, 400, "L2"},
          {"vaheed21", 4070, 6595, 1028, 400, "1405/01/01"},
          {"amount2", 880, 6595, 1450, 400, "4,100"},
          {"lot14", 5100, 11375, 1038, 510, " "},
          {"sum_quantity", 3555, 11895, 500, 500, "6"},
          {"sum3", 880, 12915, 1440, 500, "1,251"},
          {"sum4", 880, 13415, 1440, 500, "15,251"},
          {"Field36", 3855, 15450, 4612, 388, " صورتحساب المثني به هيچ عنوان صادر نميگردد"}}},
        {"sale_sanad_num29_REP", 14, "radif14",
         {{"Label81", 4860, 930, 3096, 450, "صورتحساب فروش کالا"},
          {"MFACTOR", 8675, 810, 1300, 350, "1250"},
          {"mperson1", 6735, 1850, 2664, 350, "شركت نمونه فروش"},
          {"mperson2", 6739, 3740, 2664, 350, "آقاي دكتر علي احمدي"},
          {"Label84", 2295, 3180, 840, 350, ": نمابر"},
          {"maddress2", 3025, 5070, 6380, 350, "كوچه دوم"},
          {"part_name3", 6150, 7005, 3623, 400, "كالاي شماره 3"},
          {"sum1", 880, 11895, 1440, 500, "14,000"},
          {"attach", 880, 14430, 10400, 811, "تحويل در انبار"},
          {"Field36", 3780, 15335, 4612, 388, "صورتحساب المثني به هيچ عنوان صادر نميگردد"}}},
        {"sale_sanad_num30_REP", 14, "radif14",
         {{"Label81", 4725, 525, 3237, 450, "صورتحساب فروش کالا"},
          {"mperson2", 6825, 3340, 2495, 330, "آقاي دكتر علي احمدي"},
          {"Label84", 9720, 5200, 1122, 330, ": نام بيمار"},
          {"Label86", 2295, 4665, 699, 350, ": نمابر"},
          {"maddress1", 3565, 2800, 5816, 350, "خيابان يكم"},
          {"part_name1", 6150, 6180, 3630, 405, "كالاي شماره 1"},
          {"sum_name", 880, 13915, 4200, 500, nullptr}},
         99},  // the third sheet of form 28 follows two that have warned
        {"sale_sanad_num5_REP", 5, "radif5",
         {{"Label42", 6045, 345, 3945, 330, "صورتحساب فروش كالا و خدمات"},
          {"taxid", 4800, 945, 3105, 240, "A11111-2222"},
          {"mperson1", 10519, 1400, 4003, 350, "شركت نمونه فروش"},
          {"msabat2", 460, 2750, 3016, 350, "0012345678"},
          {"part_desc1", 10875, 5220, 3540, 360, ""},
          {"fee3", 7630, 6285, 1200, 670, "3,000"},
          {"takhfif3", 4740, 6285, 1260, 670, "10"},
          {"amount32", 135, 6285, 1623, 670, "9,800"},
          {"sum_takhfif1", 4740, 8385, 1260, 450, "100"},
          {"sum_col1", 2970, 8385, 1760, 450, "13,900"},
          {"sum_col_col1", 135, 8385, 1623, 450, "15,151"},
          {"sum_sum_col", 135, 8850, 1623, 550, "15,151"},
          {"page3", 12735, 9015, 1002, 270, "نقدي"},
          {"attach", 8450, 9405, 7630, 1375, "تحويل در انبار"}}},
        {"sale_sanad_num10_REP", 5, "radif5",
         {{"Label42", 6045, 345, 3945, 330, "صورتحساب فروش كالا و خدمات"},
          {"MFACTOR", 305, 510, 1300, 350, "1250"},
          {"part_name2", 10875, 5600, 3540, 680, "كالاي شماره 2"},
          {"quantity1", 9793, 4945, 1069, 660, "1"},
          {"pish", 135, 8850, 1623, 550, ""},
          {"pish_desc", 1770, 8850, 5214, 550, "صفر ريال "},
          {"msum_sum_col", 7000, 9390, 1321, 550, "مانده نهايي"},
          {"sum_sum_col", 135, 9390, 1623, 550, "15,151"},
          {"attach", 8460, 9485, 7620, 1375, "تحويل در انبار"}}},
        {"sale_sanad_num8_REP", 3, "radif3",
         {{"Label42", 6135, 345, 3945, 330, "صورتحساب فروش كالا و خدمات"},
          {"mperson_sale", 11555, 885, 3280, 350, "فروشنده"},
          {"taxid", 4800, 855, 3105, 240, "A11111-2222"},
          {"mcode1", 5175, 1400, 2590, 350, "411111111111"},
          {"mcode2", 5085, 2750, 2770, 350, "422222222222"},
          {"part_NAME2", 10965, 6045, 3540, 380, "كالاي شماره 2"},
          {"radif3", 15695, 7185, 480, 1100, "3"},
          {"sum_sum_col", 225, 8850, 1623, 550, "15,151"},
          {"attach", 8460, 9395, 7710, 1465, "توضيحات : تحويل در انبار"}}},
    };
    return c;
}

}  // namespace

// Works through the table with one short invoice. Places are compared relative to an origin taken
// from the form's first sample, so the margins of the print settings do not enter the expected
// numbers.
TEST_P(invoice_numbered_forms, every_form_prints_its_controls_at_their_places_on_one_page) {
    // Three lines are the most that fit in every form of the table, as form 8 has just three
    // slots. A fourth line would break the expectation below that no warning is given.
    const auto d = print_test::sample_invoice(3);
    for (const form_case& f : cases()) {
        const QString layout = QString::fromLatin1(f.layout);
        // The loop runs many forms through the same checks; the trace adds the layout's name to a
        // failure message, which would otherwise not tell which form failed.
        SCOPED_TRACE(f.layout);
        const printed p = render(layout, d);
        // ASSERT leaves the test at once, as the page-1 checks below mean nothing without exactly
        // one page.
        ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
        EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
        const sample& first = f.controls.front();
        // Origin is the printed place less the place in the form. If Label42, given at (6045,
        // 345), printed at (6345, 645), the origin would be (300, 300), and MFACTOR, given at
        // (305, 510), would have to print at (605, 810).
        const QPointF origin = place(p, QString::fromLatin1(first.name)).topLeft() - QPointF(first.left, first.top);
        for (const sample& c : f.controls) {
            const QString name = QString::fromLatin1(c.name);
            const QRectF box = place(p, name);
            // Skips just the combination of an expected empty text and no box. A control with an
            // expected text that draws nothing goes on and fails below, because its null box has
            // neither the place nor the size.
            if (c.text && !*c.text && box.isNull()) continue;  // an empty field draws nothing
            EXPECT_EQ(box.topLeft() - origin, QPointF(c.left, c.top)) << c.name;
            EXPECT_EQ(box.size(), QSizeF(c.width, c.height)) << c.name;
            if (c.text) {
                // Control names are plain ASCII and go through fromLatin1, but the expected texts
                // are Persian in UTF-8. Reading them as Latin-1 would turn each byte into a letter
                // of its own and no text would match.
                EXPECT_EQ(p.text(1, name), QString::fromUtf8(c.text)) << c.name;
            }
        }
        // Blank slots after the last line.
        EXPECT_TRUE(p.text(1, QStringLiteral("radif4")).isEmpty());
        // The third line prints its number and the fourth slot stays blank, which shows that the
        // slots are filled from the top and stop after the last line.
        EXPECT_EQ(p.text(1, QStringLiteral("radif3")), QStringLiteral("3"));
        EXPECT_TRUE(printing::invoice_overflow_warning(layout, d).isEmpty());
    }
}

// Gives each form two lines more than it has slots. The page must still print, with its last slot
// filled, and the warning must tell the user of it unless the form's capacity covers the extra
// lines.
TEST_P(invoice_numbered_forms, an_invoice_longer_than_the_slots_is_warned_of_and_prints_the_first_lines) {
    for (const form_case& f : cases()) {
        SCOPED_TRACE(f.layout);
        const QString layout = QString::fromLatin1(f.layout);
        // Derived from the table, so the invoice grows with the form: form 8 gets 5 lines, form 20
        // gets 8 and form 16 gets 16.
        const auto d = print_test::sample_invoice(f.slot_count + 2);
        const printed p = render(layout, d);
        ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
        EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
        // The last slot holds the line of the same number, so the lines left out are those at the
        // end and not at the beginning.
        EXPECT_EQ(p.text(1, QString::fromLatin1(f.last_slot)), QString::number(f.slot_count));
        const QString warning = printing::invoice_overflow_warning(layout, d);
        // A capacity of 0 can never pass this test, so the forms without one go on to the warning
        // checks. Form 31 (30 against 12) and form 30 (99 against 16) must stay silent.
        if (f.capacity > f.slot_count + 2) {
            EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
            continue;
        }
        // The warning has to name both the number of lines and the number of slots, for example 8
        // and 6 for form 20.
        EXPECT_TRUE(warning.contains(QString::number(f.slot_count + 2))) << warning.toStdString();
        EXPECT_TRUE(warning.contains(QString::number(f.slot_count))) << warning.toStdString();
    }
}

TEST_P(invoice_numbered_forms, form17_carries_the_fixed_additions_in_the_first_tax_cell_and_sums_its_printed_lines) {
    // Two lines more than the ten slots, so a total over the whole invoice would differ from a
    // total over the printed lines.
    auto d = print_test::sample_invoice(12);
    d.invoice.additions.push_back(addition("حمل", 5000));
    d.invoice.additions.push_back(addition("بيمه", 2000));
    d.invoice.additions.push_back(addition("", 900));  // a row without a name counts for nothing
    const printed p = render(QStringLiteral("sale_sanad_num17_REP"), d);
    EXPECT_EQ(p.text(1, QStringLiteral("sum21")), QStringLiteral("7,090"));
    EXPECT_EQ(p.text(1, QStringLiteral("amount12")), QStringLiteral("8,090"));
    // The second line shows its own tax, (4,100 - 100 - 100) × 9 / 100 = 351, so the additions are
    // not repeated below the first slot.
    EXPECT_EQ(p.text(1, QStringLiteral("sum22")), QStringLiteral("351"));
    // Lines 1 to 10: amounts i² × 1,000 sum to 385,000, five discounts of 100.
    EXPECT_EQ(p.text(1, QStringLiteral("sum1")), QStringLiteral("385,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_takhfif1")), QStringLiteral("500"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_col1")), QStringLiteral("384,500"));
    qint64 tax = 7000;
    for (int i = 1; i <= 10; ++i) tax += (qint64(i) * i * 1000 - (i % 2 == 0 ? 100 : 0)) * 9 / 100;
    EXPECT_EQ(printing::printed_whole(p.text(1, QStringLiteral("sum_arzesh1"))), tax);
    EXPECT_EQ(printing::printed_whole(p.text(1, QStringLiteral("sum_col_col1"))), 384500 + tax);
    EXPECT_EQ(p.text(1, QStringLiteral("mcityastan2")), QString());
}

// The form has five places for additions, and its tax total comes from one row among those five
// instead of a sum of the tax rows.
TEST_P(invoice_numbered_forms, form19_lists_five_additions_and_takes_the_last_listed_tax_row) {
    auto d = print_test::sample_invoice(2);
    d.invoice.additions = {addition("ماليات", 300, 1), addition("حمل", -5000), addition("ارزش", 700, 1),
                           addition("صفر", 0), addition("پنجم", 1), addition("ششم", 900, 1)};
    // Numbers in blank_additions count from 1, so 4 means the row with amount 0. It tells an empty
    // amount cell apart from one that holds "0", which the amount alone cannot do.
    d.blank_additions = {4};  // the fourth row's amount cell is empty on the screen
    const printed p = render(QStringLiteral("sale_sanad_num19_REP"), d);
    // Rows 1, 3 and 6 are marked as tax with 300, 700 and 900. Row 6 is beyond the five places, so
    // row 3 is the last that counts: neither 900 nor the sum of 1,000 is right.
    EXPECT_EQ(p.text(1, QStringLiteral("sum_arzesh1")), QStringLiteral("700"));
    EXPECT_EQ(p.text(1, QStringLiteral("MMONEY2")), QStringLiteral("-5,000"));  // a deduction keeps its sign
    EXPECT_FALSE(p.shown(1, QStringLiteral("MDESC4")));                        // no amount, not listed
    // Row 5 keeps its fifth place although row 4 is not listed; the rows do not move up.
    EXPECT_EQ(p.text(1, QStringLiteral("MDESC5")), QStringLiteral("پنجم"));
    EXPECT_TRUE(p.text(0, QStringLiteral("MDESC6")).isEmpty());
    // The line's own tax in every slot, nothing added to the first.
    EXPECT_EQ(p.text(1, QStringLiteral("sum21")), QStringLiteral("90"));
    // Without additions the heading of the list goes as well, and the tax total is blank instead
    // of 0.
    d.invoice.additions.clear();
    const printed none = render(QStringLiteral("sale_sanad_num19_REP"), d);
    EXPECT_FALSE(none.shown(1, QStringLiteral("label_add")));
    EXPECT_TRUE(none.text(1, QStringLiteral("sum_arzesh1")).isEmpty());
}

TEST_P(invoice_numbered_forms, forms16_and_18_total_services_and_other_additions_and_say_the_payable_in_words) {
    conn().exec(QStringLiteral("UPDATE stock_part SET khadamat = 1 WHERE number = 'P2'"));
    // One combination of the tax row and the screen's total of additions, with the texts expected
    // for them. The form prints the tax in sum5 and the remainder, sayer less vat, in sum2.
    struct row {
        qint64 vat, sayer;
        const char* sum5;
        const char* sum2;
    };
    // Worked through: 70,000 - 90,000 = -20,000; 90,000 - 90,000 = 0, which prints as nothing;
    // -5,000 - 0 = -5,000; -12,000 - 3,000 = -15,000.
    for (const char* layout : {"sale_sanad_num16_REP", "sale_sanad_num18_REP"})
        for (const row& c : {row{90000, 70000, "90,000", "-20,000"}, row{90000, 90000, "90,000", ""},
                             row{0, -5000, "", "-5,000"}, row{3000, -12000, "3,000", "-15,000"}}) {
            SCOPED_TRACE(layout);
            auto d = print_test::sample_invoice(3);
            // The sample brings its own tax row, which would be counted beside the one added
            // below.
            d.invoice.additions.clear();
            if (c.vat) d.invoice.additions.push_back(addition("ارزش افزوده", c.vat, 1));
            d.sum_sayer = core::money::from_rials(c.sayer);
            // A payable of zero must still be written out in words, as "zero rials", and not be
            // left blank.
            d.sum_final = core::money::from_rials(0);
            const printed p = render(QString::fromLatin1(layout), d);
            EXPECT_EQ(p.text(1, QStringLiteral("sum5")), QString::fromLatin1(c.sum5));
            EXPECT_EQ(p.text(1, QStringLiteral("sum2")), QString::fromLatin1(c.sum2));
            EXPECT_EQ(p.text(1, QStringLiteral("sum4")), QStringLiteral("4,000"));  // line 2 is the service
            EXPECT_EQ(p.text(1, QStringLiteral("sum_name")), QStringLiteral("صفر ريال تمام"));
        }
}

// The three forms share their sums, so one invoice with chosen totals runs through them in a loop.
// What differs between them, above all how a quantity is written, is checked after the loop.
TEST_P(invoice_numbered_forms, forms5_10_and_8_print_the_balance_after_prepayment_and_the_document_discounts) {
    auto d = print_test::sample_invoice(3);
    // A second kind of discount on a line that has none of its own. It must reach both the
    // discount cell, 5, and the amount after discount, 1,000 - 5 = 995.
    d.invoice.lines[0].takhfif_s = core::money::from_rials(5);
    // Quantities are held in millionths, so 2,500,000 units are 2.5.
    d.invoice.lines[1].quantity = core::quantity::from_units(2500000);
    d.invoice.lines[2].quantity = core::quantity();  // a line without quantity prints no unit price
    // Marked as a discount of the document, so it joins the line discounts: 20,000 + 50,000 =
    // 70,000 in sum_takhfif1, and 100,000 - 70,000 = 30,000 in sum_col1.
    d.invoice.additions.push_back(addition("تخفيف نقدي", -50000, 0, 1));
    // Picked to give a round balance with the payable set below: -4,849 - 5,151 = -10,000.
    d.invoice.pish_par = core::money::from_rials(5151);
    d.sum_takhfif = core::money::from_rials(20000);
    d.sum_amount = core::money::from_rials(100000);
    d.sum_final = core::money::from_rials(-4849);
    for (const char* layout : {"sale_sanad_num5_REP", "sale_sanad_num10_REP", "sale_sanad_num8_REP"}) {
        SCOPED_TRACE(layout);
        const printed p = render(QString::fromLatin1(layout), d);
        EXPECT_EQ(p.text(1, QStringLiteral("sum_takhfif1")), QStringLiteral("70,000"));
        EXPECT_EQ(p.text(1, QStringLiteral("sum_col1")), QStringLiteral("30,000"));
        EXPECT_EQ(p.text(1, QStringLiteral("sum_arzesh1")), QStringLiteral("1,251"));
        EXPECT_EQ(p.text(1, QStringLiteral("sum_col_col1")), QStringLiteral("-4,849"));
        // A balance below zero keeps its sign, in figures and in words.
        EXPECT_EQ(p.text(1, QStringLiteral("sum_sum_col")), QStringLiteral("-10,000"));
        // The words begin with the term for "minus" and end with the currency and a trailing
        // blank, which the comparison includes.
        EXPECT_TRUE(p.text(1, QStringLiteral("sum_sum_col_desc")).startsWith(QStringLiteral("منفي ")));
        EXPECT_TRUE(p.text(1, QStringLiteral("sum_sum_col_desc")).endsWith(QStringLiteral(" ريال ")));
        EXPECT_EQ(p.text(1, QStringLiteral("takhfif1")), QStringLiteral("5"));  // line and company discounts
        EXPECT_EQ(p.text(1, QStringLiteral("amount11")), QStringLiteral("995"));
        // These forms divide the line's amount of 4,000. Forms 20 and 31 divide the amount before
        // discount instead: 4,100 / 2 = 2,050 in the table above.
        EXPECT_EQ(p.text(1, QStringLiteral("fee2")), QStringLiteral("1,600"));  // 4,000 / 2.5
        EXPECT_TRUE(p.text(1, QStringLiteral("fee3")).isEmpty());
        EXPECT_EQ(p.text(1, QStringLiteral("amount32")), QStringLiteral("9,800"));
        EXPECT_EQ(p.text(1, QStringLiteral("sum_col_title")), QStringLiteral("جمع كل"));
    }
    EXPECT_EQ(render(QStringLiteral("sale_sanad_num5_REP"), d).text(1, QStringLiteral("quantity2")), QStringLiteral("2.5"));
    const printed ten = render(QStringLiteral("sale_sanad_num10_REP"), d);
    // Form 10 writes quantities without decimals, so 2.5 is rounded up to 3, while its unit price
    // of 1,600 is still worked out from 2.5.
    EXPECT_EQ(ten.text(1, QStringLiteral("quantity2")), QStringLiteral("3"));
    EXPECT_EQ(ten.text(1, QStringLiteral("pish")), QStringLiteral("5,151"));
    EXPECT_EQ(ten.text(1, QStringLiteral("pish_desc")), QStringLiteral("پنج هزار  و صد و پنجاه و يك ريال "));
    const printed eight = render(QStringLiteral("sale_sanad_num8_REP"), d);
    EXPECT_FALSE(eight.shown(1, QStringLiteral("MFACTOR")));
    // A whole quantity prints without a decimal point, and a broken one with no more digits than
    // it needs.
    EXPECT_EQ(eight.text(1, QStringLiteral("quantity1")), QStringLiteral("1"));
    EXPECT_EQ(eight.text(1, QStringLiteral("quantity2")), QStringLiteral("2.5"));
    // Form 8 writes a quantity below one without the zero before its point.
    {
        // A copy, because the check of the empty description further down goes on with d as it
        // was.
        auto half = d;
        half.invoice.lines[1].quantity = core::quantity::from_units(500000);
        // 1,234,500,000 millionths are 1,234.5: thousands are grouped and the fraction is kept.
        half.invoice.lines[0].quantity = core::quantity::from_units(1234500000);
        const printed p = render(QStringLiteral("sale_sanad_num8_REP"), half);
        EXPECT_EQ(p.text(1, QStringLiteral("quantity2")), QStringLiteral(".5"));
        EXPECT_EQ(p.text(1, QStringLiteral("quantity1")), QStringLiteral("1,234.5"));
    }
    // Form 8 prints its caption inside the description field, so an empty description leaves the
    // caption standing instead of an empty control.
    d.invoice.attach.clear();
    EXPECT_EQ(render(QStringLiteral("sale_sanad_num8_REP"), d).text(1, QStringLiteral("attach")),
              QStringLiteral(": توضيحات "));
}

// From eleven lines on, the sheet counts as one that continues: the title changes from grand total
// to page total, and the parts that close an invoice are left off.
TEST_P(invoice_numbered_forms, forms5_10_and_8_print_an_invoice_of_more_than_ten_lines_as_a_first_page) {
    const auto d = print_test::sample_invoice(11);
    for (const char* layout : {"sale_sanad_num5_REP", "sale_sanad_num10_REP", "sale_sanad_num8_REP"}) {
        SCOPED_TRACE(layout);
        const printed p = render(QString::fromLatin1(layout), d);
        ASSERT_EQ(p.pages, 1);
        EXPECT_EQ(p.text(1, QStringLiteral("sum_col_title")), QStringLiteral("جمع صفحه"));
        // The sum of amounts is left blank, yet the balance checked at the end of the loop is
        // still printed.
        EXPECT_TRUE(p.text(1, QStringLiteral("sum1")).isEmpty());
        EXPECT_FALSE(p.shown(1, QStringLiteral("attach")));
        EXPECT_FALSE(p.shown(1, QStringLiteral("page3")));
        // Forms 5 and 10 show a page caption here; form 8 does not, so the expected value depends
        // on the layout.
        EXPECT_EQ(p.shown(1, QStringLiteral("page")), QString::fromLatin1(layout) != QStringLiteral("sale_sanad_num8_REP"));
        EXPECT_FALSE(p.text(1, QStringLiteral("sum_sum_col")).isEmpty());
    }
}

TEST_P(invoice_numbered_forms, form15_puts_the_additions_and_deductions_on_the_first_line) {
    auto d = print_test::sample_invoice(2);
    d.invoice.additions.push_back(addition("حمل", 3000));
    d.invoice.additions.push_back(addition("تخفيف", -8000));
    d.invoice.additions.push_back(addition("عوارض", 100, 1));
    // The name is a single blank, not an empty string, so a name made up of blanks counts as no
    // name.
    d.invoice.additions.push_back(addition(" ", 700));  // no name: counts for nothing
    const printed p = render(QStringLiteral("sale_sanad_num15_REP"), d);
    // 3,000 - 8,000 = -5,000. The tax row of 100 and the unnamed 700 stay out of it.
    EXPECT_EQ(p.text(1, QStringLiteral("takhfif")), QStringLiteral("-5,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_takhfif")), QStringLiteral("-5,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum22")), QStringLiteral("541"));  // 441 of the tax row and 100
    EXPECT_EQ(p.text(1, QStringLiteral("amount11")), QStringLiteral("-4,000"));
    // From the first line: 1,000 - 5,000 = -4,000, and with the tax of 541 it is -3,459. Amounts
    // below zero keep their sign.
    EXPECT_EQ(p.text(1, QStringLiteral("amount12")), QStringLiteral("-3,459"));
    EXPECT_EQ(p.text(1, QStringLiteral("amount22")), QStringLiteral("4,000"));  // later lines: their plain amount
}

// Tells an empty amount cell from a zero one: the first drops the row from the list, the second
// keeps its name. In both cases the rows after it stay on their own list lines.
TEST_P(invoice_numbered_forms, form12_copies_the_screens_totals_and_keeps_each_addition_on_its_own_list_line) {
    auto d = print_test::sample_invoice(2);
    d.invoice.additions = {addition("يك", 1000), addition("دو", 0), addition("سه", -3000)};
    d.blank_additions = {2};  // the second row's amount cell is empty on the screen
    // Printed as it stands in sum2, with its sign.
    d.sum_sayer = core::money::from_rials(-2000);
    d.invoice.lines[0].description = QStringLiteral("شرح خط");
    const printed p = render(QStringLiteral("sale_sanad_num12_rep"), d);
    EXPECT_EQ(p.text(1, QStringLiteral("sum2")), QStringLiteral("-2,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("MMONEY3")), QStringLiteral("-3,000"));
    EXPECT_FALSE(p.shown(1, QStringLiteral("MDESC2")));
    // With "0" in its amount cell the row is listed under its name.
    d.blank_additions.clear();
    // Renders again with the changed invoice. The checks after this one still read p, the earlier
    // page.
    EXPECT_EQ(render(QStringLiteral("sale_sanad_num12_rep"), d).text(1, QStringLiteral("MDESC2")), QStringLiteral("دو"));
    EXPECT_EQ(p.text(1, QStringLiteral("attach1")), QStringLiteral("شرح خط"));
    EXPECT_EQ(p.text(1, QStringLiteral("mtel1")), QStringLiteral("021-1234"));
}

// In these two forms the attach cells hold the item's unit, which is looked up by the code on the
// invoice line.
TEST_P(invoice_numbered_forms, forms16_and_18_print_the_unit_as_stored_by_the_code_as_the_line_holds_it) {
    // The items' unit is stored " عدد ", with its blanks.
    for (const char* layout : {"sale_sanad_num16_REP", "sale_sanad_num18_REP"}) {
        SCOPED_TRACE(layout);
        auto d = print_test::sample_invoice(2);
        d.invoice.lines[1].part = QStringLiteral("P2 ");  // a code with a blank finds no item
        const printed p = render(QString::fromLatin1(layout), d);
        EXPECT_EQ(p.text(1, QStringLiteral("attach1")), QStringLiteral(" عدد "));
        // The code is compared without trimming, so "P2 " finds no item and the unit stays empty;
        // the first line's unit keeps its blanks as stored.
        EXPECT_TRUE(p.text(1, QStringLiteral("attach2")).isEmpty());
    }
}

// The date box holds blanks around its separators when no date is set. The form trims the outer
// blanks and keeps those between the slashes, so "    /  /  " prints as "/  /".
TEST_P(invoice_numbered_forms, form12_prints_an_empty_date_as_the_date_boxs_separators) {
    auto d = print_test::sample_invoice(1);
    d.invoice.date = QStringLiteral("    /  /  ");
    EXPECT_EQ(render(QStringLiteral("sale_sanad_num12_rep"), d).text(1, QStringLiteral("MDATE")), QStringLiteral("/  /"));
}

// The first pages of forms 17, 5 and 16 (and of forms 31, 28 and 61) for one fixed invoice against
// the pictures kept under expected/, with a tolerance. With ZAVLIN_UPDATE_PRINT_PICTURES=1 the
// kept pictures are written anew.
TEST(invoice_numbered_pictures, first_pages_match_the_kept_pictures) {
    // A plain TEST on SQLite, as the pictures need to be compared once and not per backend.
    // Without the fixture, the test prepares the company, the print settings and the session by
    // itself.
    test_db::scratch_database db(db::backend::sqlite);
    auto c = db.open();
    print_test::prepare_company(*c);
    print_test::prepare_session();
    keep_portrait_settings(*c);
    current_session().conn = c.get();
    // Clears the session's connection however the test ends, including the early return of a
    // failed ASSERT. It is declared after c, so it is destroyed first, while the connection still
    // exists.
    struct reset {
        ~reset() { current_session().conn = nullptr; }
    } at_end;
    const auto d = print_test::sample_invoice(4);
    const QDir expected(QStringLiteral(ZAVLIN_PRINT_EXPECTED));
    // An unset variable or one that is not a number reads as 0, so the kept pictures are
    // overwritten just for the value 1.
    const bool update = qEnvironmentVariableIntValue("ZAVLIN_UPDATE_PRINT_PICTURES") == 1;
    for (const char* name : picture_layouts) {
        const QString layout = QString::fromLatin1(name);
        printing::invoice_print_queries q(*c, 1);
        const auto r = printing::render_invoice_layout(layout, {d, q, current_session()});
        // Guards the call of front() below, which is undefined on an empty list of pages.
        ASSERT_FALSE(r.document.pages.empty()) << name;
        // The kept picture is converted to the same pixel format below; a PNG may load in another
        // one, and the pixels could then not be compared directly.
        const QImage page = report::render_page_image(r.document.pages.front(), 60).convertToFormat(QImage::Format_RGB32);
        const QString file = expected.filePath(layout + QStringLiteral(".png"));
        // Writes the picture and goes on without comparing, so a run in this mode tells nothing
        // about whether the forms have changed.
        if (update) {
            ASSERT_TRUE(page.save(file)) << file.toStdString();
            continue;
        }
        QImage kept(file);
        // An image is null when its file does not exist or cannot be read. A new form therefore
        // has to be written once in update mode first.
        ASSERT_FALSE(kept.isNull()) << "no kept picture " << file.toStdString();
        kept = kept.convertToFormat(QImage::Format_RGB32);
        const QString actual = QDir::temp().filePath(layout + QStringLiteral("_actual.png"));
        // Checked before differing_share, so that it receives two pictures of equal size. FAIL
        // returns from the test, so the layouts after this one are not compared in that run.
        if (kept.size() != page.size()) {
            page.save(actual);
            FAIL() << name << ": page size changed; rendered page in " << actual.toStdString();
        }
        const double share = differing_share(kept, page);
        // Up to 0.4 percent may differ. Beyond that the rendered page is saved for a look at it
        // before the check reports its path; EXPECT then lets the loop go on to the next form.
        if (share > 0.004) page.save(actual);
        EXPECT_LE(share, 0.004) << name << ": rendered page differs from the kept one; see " << actual.toStdString();
    }
}

// Form 20 takes its totals from the invoice when it is short and from its six printed rows when it
// is long. For three lines the table above expects the payable of 15,151, although the rows alone
// would add up to 1,090 + 4,351 + 9,800 = 15,241.
TEST_P(invoice_numbered_forms, form20_sums_its_printed_rows_for_eleven_lines_or_more_and_leaves_blank_slots_empty) {
    const printed few = render(QStringLiteral("sale_sanad_num20_REP"), print_test::sample_invoice(1));
    EXPECT_TRUE(few.text(1, QStringLiteral("radif2")).isEmpty());
    // The tax cell of a blank slot prints one blank, not an empty string, unlike the row number
    // beside it.
    EXPECT_EQ(few.text(1, QStringLiteral("sum22")), QStringLiteral(" "));
    auto d = print_test::sample_invoice(12);
    d.invoice.lines[1].quantity = core::quantity();
    const printed p = render(QStringLiteral("sale_sanad_num20_REP"), d);
    EXPECT_TRUE(p.text(1, QStringLiteral("fee2")).isEmpty());  // no quantity, no unit price
    // Lines 1 to 6: amounts before discount 1,000 + 4,100 + 9,000 + 16,100 + 25,000 + 36,100.
    EXPECT_EQ(p.text(1, QStringLiteral("sum1")), QStringLiteral("91,300"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_takhfif1")), QStringLiteral("320"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_col1")), QStringLiteral("90,980"));
    qint64 tax = 0;
    for (int i = 1; i <= 6; ++i) tax += (qint64(i) * i * 1000 - (i % 2 == 0 ? 100 : 0)) * 9 / 100;
    EXPECT_EQ(printing::printed_whole(p.text(1, QStringLiteral("sum_arzesh1"))), tax);
    EXPECT_EQ(printing::printed_whole(p.text(1, QStringLiteral("sum_col_col1"))), 90980 + tax);
}

// The receipts are stored out of order and mixed with two rows that must not appear, so neither
// the order of insertion nor a loose comparison of numbers gives the expected list.
TEST_P(invoice_numbered_forms, form6_lists_the_receipts_that_settle_the_invoice_cash_first_then_cheques_by_date) {
    // The values bound below follow the column order, with radif fixed at 1. In these rows
    // no_sanad is 1 for cash, 2 for a payment and 3 for a cheque, and zavlin holds the number of
    // the invoice the receipt settles.
    const QString insert = QStringLiteral(
        R"(INSERT INTO nagad_sanad ("serial", radif, no_sanad, "no", check_hasab, resead_date, number_hasab, )"
        R"(shoab_hasab, bank_hasab, money_res, zavlin, company) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))");
    // The later cheque goes in first; on the page it must come after C-1, which is dated
    // 1402/03/01.
    conn().exec(insert, {1, 3, QStringLiteral("چك"), QStringLiteral("C-2"), QStringLiteral("1402/05/10"),
                         QStringLiteral("123"), QStringLiteral("مركزي"), QStringLiteral("ملي"), 20000,
                         QStringLiteral("1250"), 1});
    conn().exec(insert, {2, 3, QStringLiteral("چك"), QStringLiteral("C-1"), QStringLiteral("1402/03/01"),
                         QStringLiteral("456"), QStringLiteral("شعبه"), QStringLiteral("ملت"), 30000,
                         QStringLiteral("1250"), 1});
    // Cash with an unset date and no bank details. It must still come before the dated cheques.
    conn().exec(insert, {3, 1, QStringLiteral("نقد"), QString(), QStringLiteral("    /  /  "), QString(), QString(),
                         QString(), 5000, QStringLiteral("1250"), 1});
    conn().exec(insert, {4, 2, QStringLiteral("پرداخت"), QString(), QStringLiteral("1402/01/01"), QString(), QString(),
                         QString(), 7000, QStringLiteral("1250"), 1});  // a payment settles nothing
    // The number begins with 1250 and goes on with a quote and more text. It has to be compared as
    // one whole value; otherwise this cash row would be listed too and fill a fourth place.
    conn().exec(insert, {5, 1, QStringLiteral("نقد"), QString(), QStringLiteral("1402/01/01"), QString(), QString(),
                         QString(), 9000, QStringLiteral("1250' OR 1"), 1});  // another invoice's number
    const printed p = render(QStringLiteral("sale_sanad_num6_rep"), print_test::sample_invoice(2));
    EXPECT_EQ(p.text(1, QStringLiteral("nagad1")), QStringLiteral("نقد"));
    // Account number, branch and bank are joined with slashes, so three empty parts leave just the
    // two slashes, as against "456/شعبه/ملت" for the cheque below.
    EXPECT_EQ(p.text(1, QStringLiteral("check_bank1")), QStringLiteral("//"));
    EXPECT_EQ(p.text(1, QStringLiteral("check_money1")), QStringLiteral("5,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("check_number2")), QStringLiteral("C-1"));
    EXPECT_EQ(p.text(1, QStringLiteral("check_date2")), QStringLiteral("1402/03/01"));
    EXPECT_EQ(p.text(1, QStringLiteral("check_bank2")), QStringLiteral("456/شعبه/ملت"));
    EXPECT_EQ(p.text(1, QStringLiteral("check_number3")), QStringLiteral("C-2"));
    EXPECT_TRUE(p.text(1, QStringLiteral("nagad4")).isEmpty());
    // The fourth row prints its number 4 although no receipt stands in it.
    EXPECT_EQ(p.text(1, QStringLiteral("Field496")), QStringLiteral("4"));
}

// With 13 lines the whole invoice would come to 819,000; the form must show 385,000 for the ten
// lines it prints.
TEST_P(invoice_numbered_forms, form7_totals_its_printed_lines_and_keeps_the_sign_of_the_other_additions) {
    auto d = print_test::sample_invoice(13);
    // Blanks around the description are trimmed here, while the unit in forms 16 and 18 keeps its
    // own.
    d.invoice.lines[0].description = QStringLiteral("  رنگ سفيد  ");
    d.sum_sayer = core::money::from_rials(-1234);
    const printed p = render(QStringLiteral("sale_sanad_num7_rep"), d);
    EXPECT_EQ(p.text(1, QStringLiteral("sum1")), QStringLiteral("385,000"));  // lines 1 to 10
    EXPECT_EQ(p.text(1, QStringLiteral("sum2")), QStringLiteral("-1,234"));
    EXPECT_EQ(p.text(1, QStringLiteral("desc1")), QStringLiteral("رنگ سفيد"));
    // Zero prints as a dash in this form, not as 0 or an empty cell, so the dash must not be taken
    // for a minus sign.
    d.sum_sayer = core::money::from_rials(0);
    EXPECT_EQ(render(QStringLiteral("sale_sanad_num7_rep"), d).text(1, QStringLiteral("sum2")), QStringLiteral("-"));
}

// The form has three fixed places, each tied to the addition of the same position, so a row
// without an amount cannot let a later row move up.
TEST_P(invoice_numbered_forms, form11_prints_the_first_three_additions_in_their_own_places) {
    auto d = print_test::sample_invoice(2);
    d.invoice.additions = {addition("يك", 1000), addition("دو", 0), addition("سه", -3000), addition("چهار", 4000),
                           addition("پنج", 5000)};
    const printed p = render(QStringLiteral("sale_sanad_num11_rep"), d);
    EXPECT_EQ(p.text(1, QStringLiteral("ADD_NAME1")), QStringLiteral("يك"));
    // A row of no amount keeps its place and its name.
    EXPECT_EQ(p.text(1, QStringLiteral("ADD_NAME2")), QStringLiteral("دو"));
    EXPECT_TRUE(p.text(1, QStringLiteral("sum_ADD2")).isEmpty());  // "###,###" shows 0 as nothing
    EXPECT_EQ(p.text(1, QStringLiteral("sum_ADD3")), QStringLiteral("-3,000"));
    // Two lines fit easily in ten slots; the warning comes from the five additions, two more than
    // there are places.
    EXPECT_FALSE(printing::invoice_overflow_warning(QStringLiteral("sale_sanad_num11_rep"), d).isEmpty());
    // A row whose amount cell is empty leaves its place empty, name included; later rows stay put.
    d.blank_additions = {2};
    // The row has amount 0 in both renderings. What removes its name this time is the entry in
    // blank_additions, and the third row still prints third.
    const printed blank = render(QStringLiteral("sale_sanad_num11_rep"), d);
    EXPECT_TRUE(blank.text(1, QStringLiteral("ADD_NAME2")).isEmpty());
    EXPECT_EQ(blank.text(1, QStringLiteral("ADD_NAME3")), QStringLiteral("سه"));
}

// 25 lines fill two pages of ten and leave five for the third. The first two pages carry sums of
// their own; the last one takes the invoice's totals and closes with prepayment and balance.
TEST_P(invoice_numbered_forms, form31_prints_thirty_lines_on_three_pages_with_page_sums_until_the_last) {
    auto d = print_test::sample_invoice(25);
    d.invoice.pish_par = core::money::from_rials(1000);
    // render_form prints the sheets of a form together, whereas render gave one page for this
    // layout in the tests above, even for an invoice longer than its slots.
    const printed all = render_form(31, d);
    ASSERT_EQ(all.pages, 3) << all.dump().toStdString();
    EXPECT_TRUE(all.outside_paper().isEmpty()) << all.outside_paper().toStdString();
    // Page 1 goes on: its own sums under the page-total title, no closing blocks.
    EXPECT_EQ(all.text(1, QStringLiteral("sum_col_title")), QStringLiteral("جمع صفحه"));
    EXPECT_EQ(all.text(1, QStringLiteral("sum1")), QStringLiteral("385,500"));
    EXPECT_FALSE(all.shown(1, QStringLiteral("pish")));
    EXPECT_FALSE(all.shown(1, QStringLiteral("page3")));
    EXPECT_FALSE(all.shown(1, QStringLiteral("attach")));
    EXPECT_EQ(all.text(2, QStringLiteral("radif1")), QStringLiteral("11"));
    EXPECT_EQ(all.text(2, QStringLiteral("page")), QStringLiteral("صفحه 2"));
    EXPECT_EQ(all.text(2, QStringLiteral("sum_col_title")), QStringLiteral("جمع صفحه"));
    // Page 3 ends the invoice: lines 21 to 25, the grand totals, the prepayment and the balance.
    EXPECT_EQ(all.text(3, QStringLiteral("radif1")), QStringLiteral("21"));
    EXPECT_EQ(all.text(3, QStringLiteral("radif5")), QStringLiteral("25"));
    EXPECT_TRUE(all.text(3, QStringLiteral("radif6")).isEmpty());
    EXPECT_EQ(all.text(3, QStringLiteral("sum_col_title")), QStringLiteral("جمع كل"));
    // The total before discount is rebuilt by adding the discounts back to the amount; for the
    // invoice of three lines that is 14,000 + 100 = 14,100.
    EXPECT_EQ(printing::printed_whole(all.text(3, QStringLiteral("sum1"))),
              d.sum_amount.rials() + d.sum_takhfif.rials());
    EXPECT_EQ(all.text(3, QStringLiteral("pish")), QStringLiteral("1,000"));
    // The balance is the payable less the prepayment of 1,000 set above.
    EXPECT_EQ(printing::printed_whole(all.text(3, QStringLiteral("sum_sum_col"))), d.sum_final.rials() - 1000);
    EXPECT_EQ(all.text(3, QStringLiteral("Field480")), QStringLiteral("پيش پرداخت"));
    EXPECT_TRUE(all.shown(3, QStringLiteral("page3")));
    // A name longer than the page's cell keeps its end: 30 characters on page 1, 35 on the others.
    d.invoice.lines[0].part_name = QString(10, u'ا') + QStringLiteral("كالاي بلند با نام طولاني سي و پنج حرف");
    d.invoice.lines[10].part_name = d.invoice.lines[0].part_name;
    const printed names = render_form(31, d);
    // right() takes the last characters, so the beginning of the name is what gets lost.
    EXPECT_EQ(names.text(1, QStringLiteral("part_name1")), d.invoice.lines[0].part_name.right(30));
    EXPECT_EQ(names.text(2, QStringLiteral("part_name1")), d.invoice.lines[0].part_name.right(35));
}

// Form 61 is a single sheet. At eleven lines it shows a page caption and page totals, but unlike
// page 1 of form 31 it goes on showing the balance field.
TEST_P(invoice_numbered_forms, form61_shows_its_page_caption_and_keeps_the_balance_for_a_longer_invoice) {
    auto d = print_test::sample_invoice(11);
    // A prepayment 500 above the payable makes the balance exactly -500, whatever the sample's
    // payable is.
    d.invoice.pish_par = core::money::from_rials(d.sum_final.rials() + 500);
    const printed p = render(QStringLiteral("sale_sanad_num61_REP"), d);
    EXPECT_EQ(p.text(1, QStringLiteral("page")), QStringLiteral("صفحه 1"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_col_title")), QStringLiteral("جمع صفحه"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum_sum_col")), QStringLiteral("-500"));
    EXPECT_FALSE(p.shown(1, QStringLiteral("page3")));
    EXPECT_TRUE(p.text(1, QStringLiteral("pish_desc")).isEmpty());
    EXPECT_FALSE(render(QStringLiteral("sale_sanad_num61_REP"), print_test::sample_invoice(3)).shown(1, QStringLiteral("page")));
}

// The three sheets share the lines and sums, checked in the loop, and differ in the heading: the
// first names the patient, the second the buyer and the third both.
TEST_P(invoice_numbered_forms, form28_prints_three_sheets_with_the_patient_the_lots_and_the_additions_and_deductions) {
    auto d = print_test::sample_invoice(14);
    // These three fields are reused by the form: name_driver prints as the patient and
    // num_barnameh as the doctor, while num_gomrok prints as the tracking number. The patient's
    // name is trimmed; the tracking number keeps its blanks.
    d.invoice.name_driver = QStringLiteral(" بيمار نمونه ");
    d.invoice.num_barnameh = QStringLiteral("دكتر رضايي");
    d.invoice.num_gomrok = QStringLiteral(" 123456789012 ");
    // Slot 1 prints the lot number with its blanks and slot 13 prints it trimmed, so lots in both
    // places are set and the two are not treated alike.
    d.invoice.lines[0].lot_number = QStringLiteral(" L-1 ");
    d.invoice.lines[12].lot_number = QStringLiteral(" L-13 ");
    // Split by sign for the form: the deduction prints without its minus as 5,000 in sum2, the
    // others with the tax as 3,000 + 900 = 3,900 in sum3. The payable in sum4 is 100,000 + 3,900 -
    // 5,000 = 98,900.
    d.invoice.additions = {addition("حمل", 3000), addition("تخفيف", -5000), addition("ماليات", 900, 1)};
    d.sum_amount = core::money::from_rials(100000);
    const printed p = render_form(28, d);
    ASSERT_EQ(p.pages, 3) << p.dump().toStdString();
    EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(p.text(page, QStringLiteral("sum2")), QStringLiteral("5,000"));
        EXPECT_EQ(p.text(page, QStringLiteral("sum3")), QStringLiteral("3,900"));
        EXPECT_EQ(p.text(page, QStringLiteral("sum4")), QStringLiteral("98,900"));
        EXPECT_TRUE(p.text(page, QStringLiteral("sum_name")).endsWith(QStringLiteral(" ريال تمام")));
        EXPECT_EQ(p.text(page, QStringLiteral("lot1")), QStringLiteral(" L-1 "));
        EXPECT_EQ(p.text(page, QStringLiteral("lot13")), QStringLiteral("L-13"));
        EXPECT_EQ(p.text(page, QStringLiteral("track")), QStringLiteral(" 123456789012 "));
    }
    EXPECT_EQ(p.text(1, QStringLiteral("sick")), QStringLiteral("بيمار نمونه"));
    EXPECT_EQ(p.text(1, QStringLiteral("doctor")), QStringLiteral("دكتر رضايي"));
    EXPECT_EQ(p.text(1, QStringLiteral("amal")), QStringLiteral("/  /"));  // an unset date as its box shows it
    EXPECT_FALSE(p.shown(1, QStringLiteral("mperson2")));
    EXPECT_FALSE(p.shown(2, QStringLiteral("sick")));
    EXPECT_EQ(p.text(2, QStringLiteral("mperson2")), QStringLiteral("آقاي دكتر علي احمدي"));
    EXPECT_EQ(p.text(3, QStringLiteral("sick")), QStringLiteral("بيمار نمونه"));
    EXPECT_EQ(p.text(3, QStringLiteral("mperson2")), QStringLiteral("آقاي دكتر علي احمدي"));
    // Form 29 is the second sheet alone; a legal person prints by title and name.
    d.invoice.person = QStringLiteral("2002");
    // The buyer was changed just before this call; the pages in p were rendered earlier and still
    // name the former one.
    const printed alone = render_form(29, d);
    ASSERT_EQ(alone.pages, 1);
    EXPECT_EQ(alone.text(1, QStringLiteral("mperson2")), QStringLiteral("شركت بازرگاني"));
}

// Quantities are given in millionths, so the first case is 10,000 / 4 = 2,500 and the second 1,000
// / 3, printed as 333 without decimals. A quantity of zero gives an empty text and no division,
// even when the amount is zero too.
TEST(invoice_unit_price, divides_the_amount_by_the_quantity_and_leaves_a_zero_quantity_empty) {
    EXPECT_EQ(printing::unit_price_of(10000, core::quantity::from_units(4000000)), QStringLiteral("2,500"));
    EXPECT_EQ(printing::unit_price_of(1000, core::quantity::from_units(3000000)), QStringLiteral("333"));
    EXPECT_EQ(printing::unit_price_of(-1000, core::quantity::from_units(2000000)), QStringLiteral("-500"));
    EXPECT_TRUE(printing::unit_price_of(1000, core::quantity()).isEmpty());
    EXPECT_TRUE(printing::unit_price_of(0, core::quantity()).isEmpty());
}

// Parameterised tests run only once their suite is instantiated, so without this line none of the
// TEST_P cases above would be executed. The picture test and the unit price test are plain tests
// and do not depend on it.
ZAVLIN_BOTH_BACKENDS(invoice_numbered_forms);
