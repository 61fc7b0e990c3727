// The print command of the sales invoice screen: an invoice saved through the screen prints on
// the invoice layouts declared to the print command, each in its own preview.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "../masterdata/masterdata_fixture.h"
#include "library/print_layouts.h"
#include "library/scripted_prompts.h"
#include "platform/report/recording_target.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "printing/invoice_layouts.h"
#include "printing/invoice_print_screens.h"
#include "printing/proforma_forms.h"
#include "sales/sale_sanad.h"
#include "../sales/sale_sanad_fixture.h"
#include "test_db.h"

namespace {

using test_db::edit_cell;

class invoice_screen_print : public sales_test::sale_sanad_fixture {
protected:
    QStringList more_tables() const override {
        return {QStringLiteral("nagad_sanad"), QStringLiteral("company"), QStringLiteral("file_person_tel"),
                QStringLiteral("hasab_tayid"), QStringLiteral("printer_driver"), QStringLiteral("file_shakhes")};
    }
};

}  // namespace

// After a form printed, the screen's lines grid stands on the last line the form printed (the
// last line, or the last the form holds) and its additions grid on its first row.
TEST(invoice_print_end_state, the_lines_stand_on_the_last_line_printed_and_the_additions_on_their_first) {
    printing::register_proforma_forms();
    QWidget screen;
    auto* lines = new widgets::data_grid(&screen);
    lines->setObjectName(QStringLiteral("SSDBGrid1"));
    lines->set_columns({widgets::make_column("part", QStringLiteral("كد كالا"), 80)});
    auto* additions = new widgets::data_grid(&screen);
    additions->setObjectName(QStringLiteral("SSDBGrid3"));
    additions->set_columns({widgets::make_column("name", QStringLiteral("نام "), 80)});
    const struct {
        const char* layout;
        int lines;
        bool trailing_empty_row;
        int stands_on;
        int additions_on = 0;
    } cases[] = {
        {"sale_sanad_num23_REP", 5, false, 2},  // a form of three line slots
        {"sale_sanad_num23_REP", 2, true, 1},   // the empty row under the lines is no line
        {"sale_sanad_num24_REP", 4, false, 0},  // one slot
        {"undeclared_REP", 6, false, 5},        // as many as there are
        // Form 40's pages: the page the invoice ends on (the third always) puts both grids on
        // their first rows; a page more pages follow rests on its last line, additions untouched.
        {"sale_sanad_num40_REP", 8, false, 0},
        {"sale_sanad_num40_REP", 15, false, 9, 2},
        {"sale_sanad_num40_2_REP", 15, false, 0},
        {"sale_sanad_num40_2_REP", 25, false, 19, 2},
        {"sale_sanad_num40_3_REP", 35, false, 0},
        // Form 37's pages and form 36 alike; a third page of page totals rests on line 30.
        {"sale_sanad_num37_REP", 8, false, 0},
        {"sale_sanad_num37_REP", 15, true, 9, 2},
        {"sale_sanad_num37_2_REP", 15, false, 0},
        {"sale_sanad_num37_2_REP", 25, false, 19, 2},
        {"sale_sanad_num37_3_REP", 25, false, 0},
        {"sale_sanad_num37_3_REP", 35, false, 29, 2},
        {"sale_sanad_num36_REP", 8, true, 0},
        {"sale_sanad_num36_REP", 12, false, 9, 2},
        // Forms 54 and 55: the page's last line, or the first row on the page the invoice ends
        // on (the third always); the additions on their first row on every page.
        {"sale_sanad_num54_REP", 8, true, 0},
        {"sale_sanad_num54_REP", 15, false, 9},
        {"sale_sanad_num54_2_REP", 15, false, 0},
        {"sale_sanad_num54_2_REP", 25, false, 19},
        {"sale_sanad_num54_3_REP", 25, false, 0},
        {"sale_sanad_num54_3_REP", 35, false, 0},
        {"sale_sanad_num55_REP", 15, false, 9},
        {"sale_sanad_num55_2_REP", 25, false, 19},
        {"sale_sanad_num55_3_REP", 28, false, 0},
        // Forms 25 and 31: a longer invoice printed after the warning rests on line 30.
        {"sale_sanad_num25_3_REP", 35, false, 29},
        {"sale_sanad_num31_3_REP", 35, false, 29},
        {"sale_sanad_num25_REP", 4, false, 3},
        // Form 53: the first row for an invoice of ten lines at most, else the tenth.
        {"sale_sanad_num53_REP", 8, false, 0},
        {"sale_sanad_num53_REP", 12, false, 9},
        // Form 65: nine slots, then one more move: the tenth line.
        {"sale_sanad_num65_REP", 12, false, 9},
        {"sale_sanad_num65_REP", 7, false, 6},
        // Pro-formas of ten and five slots: the first row when the pro-forma fits, else the last
        // slot's line.
        {"sale_sanad_pish_num13_REP", 8, false, 0},
        {"sale_sanad_pish_num13_REP", 12, false, 9},
        {"sale_sanad_pish_num17_REP", 4, false, 0},
        {"sale_sanad_pish_num17_REP", 7, false, 4},
        // The second euro page of fifteen lines alike; its first layout rests on its last line.
        {"sale_sanad_pish_num22_REP", 15, false, 0},
        {"sale_sanad_pish_num22_REP", 18, true, 14},
        {"sale_sanad_pish_num21_REP", 12, false, 11},
    };
    for (const auto& c : cases) {
        lines->clear_rows();
        for (int i = 0; i < c.lines; ++i) lines->add_row({QStringLiteral("P%1").arg(i)});
        if (c.trailing_empty_row) lines->add_row({QString()});
        lines->set_current(0, QStringLiteral("part"));
        additions->clear_rows();
        for (int i = 0; i < 3; ++i) additions->add_row({QStringLiteral("A%1").arg(i)});
        additions->set_current(2, QStringLiteral("name"));
        printing::leave_grids_as_printed(&screen, QString::fromLatin1(c.layout));
        EXPECT_EQ(lines->current_row(), c.stands_on) << c.layout << " " << c.lines;
        EXPECT_EQ(additions->current_row(), c.additions_on) << c.layout << " " << c.lines;
    }
}

TEST_P(invoice_screen_print, a_saved_invoice_prints_from_the_screen_on_each_form) {
    conn().exec(QStringLiteral("INSERT INTO company (serial, name, description1, economy) VALUES (1, 'ش', 'شركت فروشنده', '4110')"));
    session_state& current = current_session();
    const session_state kept = current;
    current.conn = &conn();
    current.company = 1;
    current.fiscal_year = 1403;
    current.layout_print_folder.clear();
    current.program_folder.clear();

    sales::sale_sanad screen(session);
    new_invoice(screen, QStringLiteral("100"));
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    edit_cell(lines, 0, "part", QStringLiteral("P1"));
    edit_cell(lines, 0, "part_name", QStringLiteral("پيچ"));
    edit_cell(lines, 0, "quantity", QStringLiteral("3"));
    edit_cell(field<widgets::data_grid>(screen, "SSDBGrid3"), 0, "name", QStringLiteral("ارزش افزوده"));
    screen.compute_totals();
    field<QPushButton>(screen, "m_update")->click();
    ASSERT_EQ(screen.shown_serial(), 1) << error_text();

    printing::register_invoice_prints();
    for (const char* name : {"sale_sanad1_REP", "sale_sanad_num2_REP", "sale_sanad_num3_REP", "sale_sanad_num4_REP",
                             "sale_sanad_num22_REP", "sale_sanad_num25_REP", "sale_sanad_num26_REP",
                             "sale_sanad_num27_REP", "sale_sanad_num41_REP", "sale_sanad_num43_REP", "sale_sanad_num51_REP",
                             "sale_sanad_num59_REP", "sale_sanad_num50_REP",
                             "sale_sanad_num9_REP", "sale_sanad_num60_REP", "sale_sanad_num13_REP",
                             "sale_sanad_num5_REP", "sale_sanad_num8_REP", "sale_sanad_num10_REP", "sale_sanad_num12_rep",
                             "sale_sanad_num15_REP", "sale_sanad_num16_REP", "sale_sanad_num17_REP",
                             "sale_sanad_num18_REP", "sale_sanad_num19_REP", "sale_sanad_num20_REP",
                             "sale_sanad_num6_rep", "sale_sanad_num7_rep", "sale_sanad_num11_rep",
                             "sale_sanad_num31_REP", "sale_sanad_num61_REP", "sale_sanad_num28_REP",
                             "sale_sanad_num29_REP", "sale_sanad_num30_REP",
                             "sale_sanad_num32_REP", "sale_sanad_num33_REP", "sale_sanad_num35_REP",
                             "sale_sanad_num36_REP", "sale_sanad_num37_REP", "sale_sanad_num40_REP",
                             "sale_sanad_num44_REP", "sale_sanad_num45_REP", "sale_sanad_num46_REP",
                             "sale_sanad_num54_REP", "sale_sanad_num55_REP", "sale_sanad_num56_REP",
                             "sale_sanad_num57_REP", "sale_sanad_num58_REP", "sale_sanad_num62_REP",
                             "sale_sanad_num63_REP", "sale_sanad_num64_REP", "sale_sanad_num42_REP",
                             "sale_sanad_num47_REP", "sale_sanad_num48_REP", "sale_sanad_num49_REP",
                             "sale_sanad_num53_REP", "sale_sanad_num65_REP", "sale_sanad_num52_REP"}) {
        const QString layout = QString::fromLatin1(name);
        ASSERT_TRUE(print_layouts::show(layout, &screen)) << name;
        report::report_preview* preview = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<report::report_preview*>(w); p && p->objectName() == layout) preview = p;
        if (!preview)
            for (QWidget* w : QApplication::allWidgets())
                if (auto* p = qobject_cast<report::report_preview*>(w); p && p->objectName() == layout) preview = p;
        ASSERT_NE(preview, nullptr) << name << " " << error_text();
        // One page each, form 2's portrait page included: with no print settings stored the
        // default landscape page cannot hold a portrait form, which keeps the orientation it is
        // drawn in.
        EXPECT_EQ(preview->page_count(), 1) << name;
        QStringList texts;
        for (const auto& it : report::record(preview->document())) texts << it.text;
        // The invoice number; forms 5 and 8 keep it hidden, and form 20 and the form-35, 42, 65 and 52
        // overlays print the data of their stationery only.
        if (layout != QStringLiteral("sale_sanad_num5_REP") && layout != QStringLiteral("sale_sanad_num8_REP") &&
            layout != QStringLiteral("sale_sanad_num20_REP") && layout != QStringLiteral("sale_sanad_num35_REP") &&
            layout != QStringLiteral("sale_sanad_num42_REP") && layout != QStringLiteral("sale_sanad_num65_REP") &&
            layout != QStringLiteral("sale_sanad_num52_REP")) {
            EXPECT_TRUE(texts.contains(QStringLiteral("100"))) << name;
        }
        // Form 2 follows the name with two blanks and the item's (empty) remark; form 44 puts a
        // zero-width non-joiner before it.
        EXPECT_FALSE(texts.filter(QRegularExpression(QStringLiteral("^\\x{200C}?پيچ *$"))).isEmpty()) << name;
        // 3 × 1,000 with 9 % tax: 270 on the line, 3,270 payable.
        EXPECT_TRUE(texts.contains(QStringLiteral("3,270"))) << name;
        // The official forms: the line's tax and the seller block.
        if (layout.startsWith(QStringLiteral("sale_sanad_num2")) && layout != QStringLiteral("sale_sanad_num2_REP") &&
            layout != QStringLiteral("sale_sanad_num20_REP")) {
            EXPECT_TRUE(texts.contains(QStringLiteral("270"))) << name;
            EXPECT_TRUE(texts.contains(QStringLiteral("شركت فروشنده"))) << name;
        }
        preview->close();
        delete preview;
    }
    // The tax row's amount shows "0" before the lines are priced and prints its slot; a cleared
    // amount cell leaves the slot empty.
    widgets::data_grid* additions = field<widgets::data_grid>(screen, "SSDBGrid3");
    EXPECT_TRUE(printing::blank_addition_positions(screen).empty());
    additions->set_text(0, QStringLiteral("amount"), QString());
    EXPECT_EQ(printing::blank_addition_positions(screen), std::vector<int>{1});
    EXPECT_TRUE(said.errors.isEmpty()) << error_text();
    current = kept;
}

// A print shows each line's tax beside its amount: the tax the save will write while the invoice
// is new or being edited, the stored one once it is saved.
TEST_P(invoice_screen_print, an_invoice_not_saved_or_being_edited_prints_the_tax_of_the_amounts_shown) {
    conn().exec(QStringLiteral("INSERT INTO company (serial, name, description1) VALUES (1, 'ش', 'شركت فروشنده')"));
    session_state& current = current_session();
    const session_state kept = current;
    current.conn = &conn();
    current.company = 1;
    current.layout_print_folder.clear();
    current.program_folder.clear();
    printing::register_invoice_prints();
    auto printed_texts = [&](sales::sale_sanad& screen) {
        const QString layout = QStringLiteral("sale_sanad_num25_REP");
        QStringList texts;
        if (!print_layouts::show(layout, &screen)) return texts;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* p = qobject_cast<report::report_preview*>(w); p && p->objectName() == layout) {
                for (const auto& it : report::record(p->document())) texts << it.text;
                p->close();
                delete p;
                break;
            }
        return texts;
    };

    sales::sale_sanad screen(session);
    new_invoice(screen, QStringLiteral("100"));
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    edit_cell(lines, 0, "part", QStringLiteral("P1"));
    edit_cell(lines, 0, "part_name", QStringLiteral("پيچ"));
    edit_cell(lines, 0, "quantity", QStringLiteral("3"));
    edit_cell(field<widgets::data_grid>(screen, "SSDBGrid3"), 0, "name", QStringLiteral("ارزش افزوده"));
    screen.compute_totals();
    // Not saved yet: 9 % of 3,000 on the line.
    QStringList texts = printed_texts(screen);
    EXPECT_TRUE(texts.contains(QStringLiteral("270"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("3,270")));
    field<QPushButton>(screen, "m_update")->click();
    ASSERT_EQ(screen.shown_serial(), 1) << error_text();
    texts = printed_texts(screen);
    EXPECT_TRUE(texts.contains(QStringLiteral("270")));
    // Five instead of three, not saved: the line's new amount with its new tax, never the old tax.
    edit_cell(lines, 0, "quantity", QStringLiteral("5"));
    screen.compute_totals();
    texts = printed_texts(screen);
    EXPECT_TRUE(texts.contains(QStringLiteral("450"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("5,450")));
    EXPECT_FALSE(texts.contains(QStringLiteral("270")));
    EXPECT_TRUE(said.errors.isEmpty()) << error_text();
    current = kept;
}

TEST_P(invoice_screen_print, found_invoices_print_one_after_another_and_a_no_to_the_slip_ends_the_run) {
    session_state& current = current_session();
    const session_state kept = current;
    current.conn = &conn();
    current.company = 1;
    sales::sale_sanad screen(session);
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    for (const char* factor : {"100", "101"}) {
        new_invoice(screen, QString::fromLatin1(factor));
        edit_cell(lines, 0, "part", QStringLiteral("P1"));
        edit_cell(lines, 0, "part_name", QStringLiteral("پيچ"));
        edit_cell(lines, 0, "quantity", QStringLiteral("1"));
        field<QPushButton>(screen, "m_update")->click();
    }
    ASSERT_EQ(screen.shown_serial(), 2) << error_text();
    printing::register_invoice_prints();
    field<QPushButton>(screen, "m_calc")->click();
    ASSERT_EQ(field<widgets::data_grid>(screen, "SSDBGrid4")->row_count(), 2);
    // Form 2: the invoice sheet, then the stock-slip question; no ends the run.
    field(screen, "form_factor")->setText(QStringLiteral("2"));
    said.questions.clear();
    said.answers = {true, false};  // print the run; no stock slip
    field<QPushButton>(screen, "SSCommand16")->click();
    EXPECT_TRUE(said.errors.isEmpty()) << error_text();
    EXPECT_EQ(said.questions.count(QStringLiteral(" آيا مايل به چاپ حواله انبار ميباشيد ..... ادامه ")), 1);
    EXPECT_EQ(screen.shown_serial(), 1) << "the run stopped at the first invoice";
    // Form 2 is built: no notice names it as not ready.
    EXPECT_FALSE(said.notices.contains(QStringLiteral(" فرم چاپي اين صفحه هنوز آماده نشده است sale_sanad_num2_REP")));

    // Form 44 prints only in preview: the run asks no variant, loads every listed invoice and
    // prints nothing, without a word.
    field(screen, "form_factor")->setText(QStringLiteral("44"));
    said.notices.clear();
    said.messages.clear();
    said.questions.clear();
    said.answers = {true};
    field<QPushButton>(screen, "SSCommand16")->click();
    EXPECT_TRUE(said.errors.isEmpty()) << error_text();
    EXPECT_TRUE(said.notices.isEmpty() && said.messages.isEmpty()) << said.notices.join(u'|').toStdString();
    EXPECT_EQ(said.questions.size(), 1);
    EXPECT_EQ(screen.shown_serial(), 2) << "the run loads every listed invoice";
    current = kept;
}

TEST_P(invoice_screen_print, found_invoices_warn_before_a_form_that_cannot_hold_every_line) {
    session_state& current = current_session();
    const session_state kept = current;
    current.conn = &conn();
    current.company = 1;
    sales::sale_sanad screen(session);
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    // The first invoice has four lines; form 8 prints three.
    for (int count : {4, 1}) {
        new_invoice(screen, count == 4 ? QStringLiteral("100") : QStringLiteral("101"));
        for (int k = 0; k < count; ++k) {
            edit_cell(lines, k, "part", QStringLiteral("P1"));
            edit_cell(lines, k, "part_name", QStringLiteral("پيچ"));
            edit_cell(lines, k, "quantity", QStringLiteral("1"));
        }
        field<QPushButton>(screen, "m_update")->click();
    }
    ASSERT_EQ(screen.shown_serial(), 2) << error_text();
    printing::register_invoice_prints();
    field<QPushButton>(screen, "m_calc")->click();
    ASSERT_EQ(field<widgets::data_grid>(screen, "SSDBGrid4")->row_count(), 2);
    field(screen, "form_factor")->setText(QStringLiteral("8"));
    const QString warning = QStringLiteral(
        " اين فاکتور 4 رديف دارد و فرم چاپي تنها 3 رديف آن را چاپ ميکند \r\r چاپ آنچه در فرم جا ميشود ..... ادامه ");
    struct run_case {
        bool print_what_fits;
    };
    for (const run_case c : {run_case{false}, run_case{true}}) {
        said.questions.clear();
        said.messages.clear();
        said.answers = {true, c.print_what_fits};
        field<QPushButton>(screen, "SSCommand16")->click();
        EXPECT_TRUE(said.errors.isEmpty()) << error_text();
        EXPECT_EQ(said.questions.count(warning), 1) << said.questions.join(u'|').toStdString();
        // A yes prints what fits; a no leaves that invoice out and the run goes on with the next,
        // which fits. Either way the test machine's want of a printer then stops the run.
        EXPECT_TRUE(said.messages.contains(QStringLiteral(" چاپگري تعريف نشده است ")));
        EXPECT_EQ(screen.shown_serial(), c.print_what_fits ? 1 : 2);
    }
    current = kept;
}

ZAVLIN_BOTH_BACKENDS(invoice_screen_print);
