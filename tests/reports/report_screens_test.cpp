// The launcher and the sales invoice book on screen (offscreen), on both back-ends.
#include "reports/report_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <QDialog>
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

#include "../masterdata/masterdata_fixture.h"
#include "book_fixture.h"
#include "book_screen_test.h"
#include "library/listed_rows.h"
#include "library/print_layouts.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/db/connection.h"
#include "platform/report/report_page.h"
#include "platform/db/transaction.h"
#include "platform/report/layout_store.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/described/attribute_books/attribute_book_screen.h"
#include "reports/book_printing.h"
#include "reports/kharid_book_query.h"
#include "reports/described/invoice_books/kharid_book_screen.h"
#include "reports/profit_printing.h"
#include "reports/report_frame.h"
#include "reports/report_launcher.h"
#include "reports/report_rights_store.h"
#include "reports/report_screen_parts.h"
#include "reports/described/sale_analysis/sale_analysis_screen.h"
#include "reports/described/proforma_book/sale_book_pish_screen.h"
#include "platform/db/value_text.h"
#include "reports/described/invoice_books/sale_book_screen.h"
#include "reports/described/doc_summary/sale_summary_screen.h"
#include "sales/sale_sanad.h"
#include "sales/sale_sodor_haval.h"
#include "keyed_stub.h"

namespace {

using test_db::texts_of;

using reports::report_side;

// How a book's grid comes to hold the lines after its first page.
using test_db::rest_read;
using test_db::rest_read_names;

// Screens are driven as a user would drive them, by clicks, keys, focus changes and a calculation,
// and then judged by their widgets, the notices they raise and the texts placed on printed pages.
// The launcher tests go from a stored right to an opened screen and from picked favourites to
// stored ones. The printing tests feed row sets to print_book and print_profit, either made by
// hand or taken from a calculated grid, and read the page sizes and named texts of the resulting
// document. Column and figure box checks need no database and run as plain tests.
class report_screens_test : public test_db::book_screen_test {
protected:
    // Searches every level of the tree for the exact caption, so spaces and the kaf's spelling
    // count. The first match wins, and a caption that is not in the tree gives nullptr.
    QTreeWidgetItem* leaf(QTreeWidget* tree, const QString& caption) {
        const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

// A report grid's columns are locked but for the edit columns; both keep what they were given.
TEST(report_columns, report_columns_are_locked_and_edit_columns_typed) {
    // With only a name and a heading given, the width falls back to 90 and the column is visible.
    const widgets::grid_column shown = reports::report_column(QStringLiteral("serial"), QStringLiteral("سريال"));
    // The last argument is the visible flag: a hidden column still keeps its width, format and
    // lock.
    const widgets::grid_column hidden =
        reports::report_column(QStringLiteral("sum"), QStringLiteral("جمع"), 120, QStringLiteral("###,###"), false);
    const widgets::grid_column edit =
        reports::report_edit_column(QStringLiteral("ok"), QStringLiteral("تسويه"), 50, QStringLiteral("#"));
    EXPECT_EQ(shown.width, 90);
    EXPECT_TRUE(shown.visible && shown.locked);
    EXPECT_EQ(hidden.format, QStringLiteral("###,###"));
    EXPECT_EQ(hidden.width, 120);
    EXPECT_FALSE(hidden.visible);
    EXPECT_TRUE(hidden.locked);
    EXPECT_EQ(edit.format, QStringLiteral("#"));
    EXPECT_EQ(edit.width, 50);
    EXPECT_TRUE(edit.visible);
    EXPECT_FALSE(edit.locked);
    for (const widgets::grid_column& c : {shown, hidden, edit})
        EXPECT_EQ(c.alignment, widgets::cell_alignment::leading);
}

// A figure range box is typed ungrouped and left-aligned, and shows once left the whole number
// the calculation reads, grouped and right-aligned; only number keys reach it.
TEST(report_range_boxes, a_figure_box_switches_between_its_two_forms_and_takes_only_number_keys) {
    QLineEdit box;
    // The two limits belong to the two forms: 12 characters while typing, 15 at rest. They fit
    // together, as 12 digits with their three commas, 123,456,789,012, take exactly 15.
    reports::figure_box(&box, 12, 15);
    // Focus events are sent straight to the box, so the test needs no shown or active window.
    auto focus = [&box](QEvent::Type t) {
        QFocusEvent e(t, Qt::TabFocusReason);
        QApplication::sendEvent(&box, &e);
    };
    // Masks out the vertical flags and AlignAbsolute, so right alignment is recognised whether or
    // not it was set as absolute.
    const auto right = [&box] { return (box.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) == Qt::AlignRight; };
    // Each case gives the text typed, the text after leaving and the text on coming back. 12.6
    // becomes 13 and stays 13, so the fraction is gone for good; 0 shows as an empty box; 1..2 is
    // no number and is left as typed; a comma typed in 1,500 is dropped when the box is edited
    // again.
    const struct {
        const char *typed, *resting, *editing;
    } cases[] = {{"250000", "250,000", "250000"}, {"12.6", "13", "13"},        {"0", "", ""},
                 {"", "", ""},                    {"1..2", "1..2", "1..2"}, {"123456789012", "123,456,789,012", "123456789012"},
                 {"1,500", "1,500", "1500"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The text must be set while the box is in its typing form, since leaving it is what
        // triggers the regrouping. The FocusOut closing each pass brings the box back to rest for
        // the next case.
        focus(QEvent::FocusIn);
        box.setText(QString::fromLatin1(c.typed));
        focus(QEvent::FocusOut);
        EXPECT_EQ(box.text(), QString::fromLatin1(c.resting));
        EXPECT_TRUE(right());
        EXPECT_EQ(box.maxLength(), 15);
        focus(QEvent::FocusIn);
        EXPECT_EQ(box.text(), QString::fromLatin1(c.editing));
        EXPECT_FALSE(right());
        EXPECT_EQ(box.maxLength(), 12);
        focus(QEvent::FocusOut);
    }
    box.clear();
    focus(QEvent::FocusIn);
    // Minus, Return and the letter are held back, while digits, comma and period pass.
    const std::pair<int, const char*> keys[] = {{Qt::Key_1, "1"}, {Qt::Key_Minus, "-"}, {Qt::Key_Return, "\r"},
                                                {Qt::Key_A, "a"}, {Qt::Key_Comma, ","}, {Qt::Key_Period, "."},
                                                {Qt::Key_2, "2"}};
    for (const auto& [key, text] : keys) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(&box, &press);
    }
    // Keys are judged one by one and not as a whole number, so the four that pass make 1,.2 even
    // though that is no valid figure.
    EXPECT_EQ(box.text(), QStringLiteral("1,.2"));
}

// The first launcher writes the favourites and a second one, built afterwards, must find them, so
// the list is shown to come from the database and not from the widget.
TEST_P(report_screens_test, launcher_opens_a_report_only_under_its_right_and_keeps_favourites) {
    const QString book = QStringLiteral("دفتر فاكتور فروش");
    {
        reports::report_launcher launcher(s, report_side::sale);
        EXPECT_EQ(launcher.report_list()->count(), 90);
        // A refused click returns an empty name and raises exactly one notice.
        EXPECT_EQ(launcher.click(leaf(launcher.tree(), book)), QString());
        ASSERT_EQ(prompts.notices.size(), 1);
        EXPECT_EQ(prompts.notices.last(),
                  QStringLiteral(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد "));
        {
            // A click on a group opens nothing and leaves it open or closed as it was.
            QTreeWidgetItem* first = launcher.tree()->topLevelItem(0);
            const bool open = first->isExpanded();
            EXPECT_EQ(launcher.click(first), QString());
            EXPECT_EQ(first->isExpanded(), open);
        }
        // The right is added while the launcher is already open. The next click succeeds, so
        // rights are not fixed when the launcher is built.
        conn().exec(QStringLiteral("INSERT INTO carbar_report (serial, company, name_report, name_latin) VALUES "
                                   "(7, 1, ?, 'sale')"),
                    {book});
        EXPECT_EQ(launcher.click(leaf(launcher.tree(), book)), QStringLiteral("sale_book"));
        // Closed before Enter is tried, so that the screen found after the key press is one the
        // key opened and not this one.
        if (QWidget* opened = find_open_screen(QStringLiteral("sale_book"))) opened->close();
        // Enter on the chosen leaf opens it as a click does; on a group it opens or closes it.
        launcher.tree()->setCurrentItem(leaf(launcher.tree(), book));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(launcher.tree(), &enter);
        QWidget* by_key = find_open_screen(QStringLiteral("sale_book"));
        EXPECT_NE(by_key, nullptr);
        if (by_key) by_key->close();
        QTreeWidgetItem* group = launcher.tree()->topLevelItem(0);
        const bool expanded = group->isExpanded();
        launcher.tree()->setCurrentItem(group);
        QApplication::sendEvent(launcher.tree(), &enter);
        EXPECT_NE(group->isExpanded(), expanded);
        // Entry 0 of the list is picked twice, yet only one favourite is found when the launcher
        // is opened again.
        launcher.pick(0);
        launcher.pick(0);
        launcher.save_favourites();
        EXPECT_EQ(prompts.notices.last(), QStringLiteral("ذخيره شد "));
    }
    reports::report_launcher again(s, report_side::sale);
    EXPECT_EQ(again.favourite_captions(), QStringList{book});
    // One answer is scripted, a refusal: the first delete leaves the stored list as it was, and
    // the second goes through, emptying both the table's list and the launcher's.
    prompts.answers = {false};
    again.delete_favourites();
    EXPECT_EQ(reports::read_favourites(conn(), 1, 7, report_side::sale), QStringList{book});
    again.delete_favourites();
    EXPECT_TRUE(reports::read_favourites(conn(), 1, 7, report_side::sale).isEmpty());
    EXPECT_TRUE(again.favourite_captions().isEmpty());
    EXPECT_EQ(prompts.notices.last(), QStringLiteral("حذف شد "));
    reports::report_launcher purchase(s, report_side::kharid);
    EXPECT_EQ(purchase.report_list()->count(), 50);
}

// A book's printout takes the paper, orientation and print-time setting stored for its layout,
// whatever layout was printed before it (portrait A3 holds the landscape book across).
TEST_P(report_screens_test, a_book_printout_takes_the_print_settings_stored_for_its_layout) {
    using Qt::StringLiterals::operator""_s;
    // The values are given by position and so depend on the column order of printer_driver. Only
    // sale_book_pish21_REP gets a row; the other layout in the cases has none.
    conn().exec(u"INSERT INTO printer_driver VALUES (1, 8, 300, 300, 300, 300, 0, 0, 'sale_book_pish21_REP', '', 1, 1)"_s);
    // With a print time set for the session, an empty date_time on the page comes from the
    // layout's setting and not from a missing time.
    s.print_server_time = u"1403/02/01 10:00"_s;
    const db::row_set items({u"part"_s, u"part_name"_s, u"unit"_s, u"quantity"_s}, {{u"P1"_s, u"ميز"_s, u"عدد"_s, 12}});
    struct {
        const char* layout;
        bool portrait, time_shown;
    } cases[] = {{"sale_book_pish21_REP", true, false}, {"sale_book_pish22_REP", false, true},
                 {"sale_book_pish21_REP", true, false}};
    // The first layout is printed again after the second, so a paper, orientation or time setting
    // carried over from the previous printout would fail the third pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const reports::printed_book p = reports::print_book(QString::fromLatin1(c.layout), items, {}, s);
        ASSERT_FALSE(p.document.pages.empty());
        const QSizeF paper = p.document.pages.front().size;
        EXPECT_EQ(paper.height() > paper.width(), c.portrait);
        EXPECT_EQ(texts_of(p.document, u"date_time"_s).join(QString()).isEmpty(), !c.time_shown);
    }
}

// Every printed layout takes the print settings stored for it or for "main": a book and a profit
// list alike. With none stored a layout keeps the page it was designed on, and a stored portrait
// page too narrow for these landscape layouts does not cut them.
TEST_P(report_screens_test, stored_print_settings_reach_every_printed_layout) {
    using Qt::StringLiterals::operator""_s;
    masterdata_test::create_tables(conn(), {u"printer_driver"_s});
    const db::row_set rows({u"serial"_s}, {{7}});
    const QString book = u"sale_book_pish21_REP"_s, profit = u"KHARID_HASAB_menus_REP"_s;
    // Only the book layout goes through print_book; the other name is a profit list and goes
    // through print_profit. Both are reduced to the size of their first page, so that one set of
    // checks serves both.
    const auto first_page = [&](const QString& layout) {
        const report::report_document d = layout == book ? reports::print_book(layout, rows, {}, s).document
                                                         : reports::print_profit(layout, rows, {}, s).document;
        return d.pages.empty() ? QSizeF() : d.pages.front().size;
    };
    const auto landscape = [](const QSizeF& z) { return z.width() > z.height(); };
    for (const QString& layout : {book, profit}) {
        SCOPED_TRACE(layout.toStdString());
        // Orientation 2 stands for landscape, in the built-in design as well as in the stored rows
        // below.
        const bool designed_landscape = report::builtin_layout(layout).page.orientation == 2;
        EXPECT_EQ(landscape(first_page(layout)), designed_landscape) << "no settings stored: as designed";
        for (const int orientation : {1, 2}) {
            // Emptied before each insert, so that a single "main" row is in force for each
            // orientation.
            conn().exec(u"DELETE FROM printer_driver"_s);
            conn().exec(u"INSERT INTO printer_driver (company, report_name, printer_no_form, printer_no_paper, "
                        "printer_topmargin, printer_bottommargin, printer_leftmargin, printer_rightmargin, "
                        "printer_height, printer_width, print_date_time) VALUES (1, 'main', ?, 9, 150, 150, 150, 150, "
                        "1000, 1000, 0)"_s,
                        {orientation});
            // A stored 2 always gives a landscape page. A stored 1 gives way when the design is
            // landscape, because this paper held upright is too narrow for it, so the expected
            // result is then still landscape.
            EXPECT_EQ(landscape(first_page(layout)), orientation == 2 || designed_landscape) << orientation;
        }
        // The layout's own row comes before "main" (portrait A3 is wide enough for it).
        conn().exec(u"INSERT INTO printer_driver (company, report_name, printer_no_form, printer_no_paper, "
                    "printer_topmargin, printer_bottommargin, printer_leftmargin, printer_rightmargin, printer_height, "
                    "printer_width, print_date_time) VALUES (1, ?, 1, 8, 150, 150, 150, 150, 1000, 1000, 0)"_s,
                    {layout.toLower()});
        // The "main" row of the last pass, orientation 2, is still stored beside the layout's own
        // row, so a portrait page proves that the own row won. That row holds the name in lower
        // case while the layout is asked for in its mixed spelling, so the match ignores case.
        EXPECT_FALSE(landscape(first_page(layout)));
        // The next layout begins with a check that needs the table without any settings.
        conn().exec(u"DELETE FROM printer_driver"_s);
    }
}

TEST_P(report_screens_test, books_and_summaries_print_their_grid_rows_in_the_grid_order_with_totals) {
    // Every layout the print command may ask of the books is declared and has its design.
    for (const QString& name : reports::book_layout_names()) EXPECT_TRUE(print_layouts::has(name)) << name.toStdString();
    auto* screen = new reports::sale_book_screen(s);
    screen->show();
    screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/12/29"));
    // This only starts the run. The grids hold the result once wait_run has returned true, so
    // nothing may be read from them before that.
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    // The toolbar's sort acts on the grid's rows: the printout follows it.
    db::row_set& lines = screen->grid(1)->source();
    lines.sort(QStringLiteral("amount"), false);
    reports::book_print_texts t;
    t.from = QStringLiteral("1403/01/10");
    t.comment = QStringLiteral("توضيح");
    const reports::printed_book p = reports::print_book(QStringLiteral("SALE_BOOK_DAF3_REP"), lines, t, s);
    ASSERT_EQ(p.document.pages.size(), 1u);
    // False in the sort means descending, so the largest amount is printed first.
    EXPECT_EQ(texts_of(p.document, QStringLiteral("AMOUNT")),
              (QStringList{QStringLiteral("5,000"), QStringLiteral("3,300"), QStringLiteral("2,000"),
                           QStringLiteral("1,500")}));
    // Row numbers are counted in printed order, so they run from 1 to 4 after the sort as well.
    EXPECT_EQ(texts_of(p.document, QStringLiteral("radif")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    // A whole quantity prints without decimals, a fraction with them.
    EXPECT_EQ(texts_of(p.document, QStringLiteral("QUANTITY")).last(), QStringLiteral("0.5"));
    EXPECT_EQ(texts_of(p.document, QStringLiteral("QUANTITY")).first(), QStringLiteral("1"));
    EXPECT_EQ(texts_of(p.document, QStringLiteral("part_name_text")).first(), QStringLiteral("نصب"));
    EXPECT_EQ(texts_of(p.document, QStringLiteral("STOCK_NAME")).size(), 4);  // variant 3 has the warehouse
    // 5,000 + 3,300 + 2,000 + 1,500 = 11,800. The whole book fits on one page, so the page's
    // quantity total below also covers all four lines.
    EXPECT_EQ(texts_of(p.document, QStringLiteral("grand_AMOUNT")), QStringList{QStringLiteral("11,800")});
    EXPECT_EQ(texts_of(p.document, QStringLiteral("page_QUANTITY")), QStringList{QStringLiteral("6.5")});
    EXPECT_EQ(texts_of(p.document, QStringLiteral("MDATE1")), QStringList{QStringLiteral("1403/01/10")});
    EXPECT_EQ(texts_of(p.document, QStringLiteral("TEXT1")), QStringList{QStringLiteral("توضيح")});
    // A filter keeps only its rows.
    lines.apply_filter(db::filter{{{QStringLiteral("serial"), db::condition::op::eq, 2}}, false});
    // The filter was set on grid 1's rows, while this layout prints grid 3's, so the total stays
    // at the full 11,800.
    const reports::printed_book filtered = reports::print_book(QStringLiteral("sale_book2_REP"), screen->grid(3)->source(),
                                                               t, s);
    EXPECT_EQ(texts_of(filtered.document, QStringLiteral("grand_amount")), QStringList{QStringLiteral("11,800")});
    // The per-item list and the document summaries print no comment, whatever the screen holds.
    for (const char* layout : {"sale_book2_REP", "kharid_book2_REP", "sale_detail_sanad_rep", "kharid_detail_sanad_rep",
                               "sale_detail_sanad_pish_rep"}) {
        // Grid 3's rows are passed to every layout here, including the summaries: what is checked
        // is that the comment held in t does not reach the page.
        const reports::printed_book b = reports::print_book(QString::fromLatin1(layout), screen->grid(3)->source(), t, s);
        EXPECT_FALSE(b.document.pages.empty()) << layout;
        EXPECT_TRUE(texts_of(b.document, QStringLiteral("TEXT1")).isEmpty()) << layout;
    }
    const reports::printed_book two = reports::print_book(QStringLiteral("SALE_BOOK_DAF1_REP"), lines, t, s);
    // Grid 1's filter does count here: of the four amounts, 3,300 and 1,500 are left, which makes
    // 4,800.
    EXPECT_EQ(texts_of(two.document, QStringLiteral("grand_AMOUNT")), QStringList{QStringLiteral("4,800")});
    // The same lines printed a warehouse name on each row in SALE_BOOK_DAF3_REP; this variant has
    // none, whatever the rows hold.
    EXPECT_TRUE(texts_of(two.document, QStringLiteral("STOCK_NAME")).isEmpty());
    screen->close();
}

// Names the fixture whose TEST_P bodies are to run; the plain TEST cases on columns and figure
// boxes stand outside it.
ZAVLIN_BOTH_BACKENDS(report_screens_test);

}  // namespace
