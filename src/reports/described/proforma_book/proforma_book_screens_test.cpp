// The pro-forma book offscreen, on both back-ends, against the book fixture (book_fixture.h): its
// first lines and pro-formas with the rest read when needed, its period, its layout files, its clear,
// its line-attribute and chosen-row filters and its printed lists.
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

// The fixture for the pro-forma book's screen and print tests. The base class supplies the
// connection, the session state `s` and the recorded `prompts`. A screen test builds its screen
// after its rows are in the tables, starts a run with calculate(), waits for it with wait_run()
// before it reads the grids, and deletes the screen itself.
class proforma_book_screens_test : public test_db::book_screen_test {
protected:
    // Looks through the tree at every depth for an item whose caption equals the text exactly, and
    // gives the first one found. A caption that is not in the tree gives nullptr, so the caller
    // has to test the result before using it.
    QTreeWidgetItem* leaf(QTreeWidget* tree, const QString& caption) {
        const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

// A report grid's columns are locked but for the edit columns; both keep what they were given.

TEST_P(proforma_book_screens_test, proforma_book_shows_the_first_lines_and_pro_formas_and_reads_the_rest_when_needed) {
    {
        // The 1020 inserts (510 pro-formas, serials 10 to 519, with one line each) share one
        // transaction, which spares a commit for each statement. The block ends the transaction's
        // life before the screen is built and reads the rows.
        db::transaction tx(conn());
        for (int serial = 10; serial < 520; ++serial) {
            conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, "
                                       "center, sum_amount, sum_amount_f, company) VALUES (?, 3, '', '1403/05/01', 1, "
                                       "'1002', '1', '01', 10, 10, 1)"),
                        {serial});
            conn().exec(
                QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                               "amount, sum_takhfif_row, sum_mandeh, company) VALUES (?, 3, 1, '1403/05/01', "
                               "'P2', 1, 10, 10, 0, 10, 1)"),
                {serial});
        }
        tx.commit();
    }
    // The expected number of lines is counted in the tables, so it follows the fixture if that
    // changes. The inner select keeps to final pro-formas, because the lines of one that is not
    // final do not belong in the book.
    const int lines = conn()
                          .scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book_radif WHERE no_sanad = 3 AND "
                                                 "company = 1 AND serial IN (SELECT serial FROM sale_book WHERE "
                                                 "no_sanad = 3 AND company = 1 AND final = 1)"))
                          .toInt();
    const int pro_formas = 1 + 510;  // the fixture's final one and those above
    auto* screen = new reports::sale_book_pish_screen(s);
    // The two spaces at the end belong to the caption; the comparison is exact and fails without
    // them.
    EXPECT_EQ(screen->tabs()->tabText(0), QStringLiteral("فيلتر  "));
    screen->resize(1400, 900);
    screen->show();
    // The period's end is moved to the last days of the year so that the rows of 1403/05/01 lie
    // inside it whatever period the screen opened with.
    screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))
        ->set_date_text(QStringLiteral("1403/12/29"));
    // The same screen is calculated three times. Each calculation puts the grids back to their
    // first page, so each way of reading the rest starts from the same state.
    for (const rest_read how : {rest_read::by_scrolling, rest_read::by_tool, rest_read::while_idle}) {
        SCOPED_TRACE(rest_read_names[int(how)]);
        // Idle reading is held back from before the calculation starts. Otherwise a grid could
        // read on between the end of the run and the first-page checks, and the row counts would
        // depend on timing. The object lives for one pass of the loop.
        test_db::idle_reads_held held;
        ASSERT_TRUE(screen->calculate());
        // Comparing with an optional that holds true fails for a run that ended in false and also
        // for an empty result.
        EXPECT_EQ(wait_run(screen), std::optional<bool>(true));
        // Both page sizes have to stay below the 511 pro-formas and their lines. With a larger
        // page there would be no rest to read and the three ways could not be told apart.
        EXPECT_EQ(screen->grid(1)->row_count(), reports::sale_book_page_rows);
        EXPECT_EQ(screen->grid(3)->row_count(), reports::proforma_page_rows);
        // The hold is released for the idle pass alone; in the other two it stays, so the rows can
        // be credited to the scrolling or to the tool.
        if (how == rest_read::while_idle) held.let_go();
        for (const int number : {1, 3}) {
            if (how == rest_read::by_scrolling) {
                // The grid's tab is brought to the front and the events are processed before
                // scrolling, since Qt lays out a page when it is shown and a hidden grid may have
                // no scroll range to move through.
                screen->tabs()->setCurrentWidget(screen->grid(number)->parentWidget());
                QApplication::processEvents();
                screen->grid(number)->scrollToBottom();
            } else if (how == rest_read::by_tool) {
                // A tool asks for every row at once, so here the grid's tab need not be in sight.
                screen->grid(number)->fetch_rest();
            } else {
                EXPECT_TRUE(test_db::read_while_idle(screen->grid(number))) << number;
            }
            // Checked for each grid by itself, so that a grid which stopped part of the way is
            // named by its number before the totals are compared.
            EXPECT_FALSE(screen->grid(number)->has_rest()) << number;
        }
        EXPECT_EQ(screen->grid(1)->row_count(), lines);
        EXPECT_EQ(screen->grid(3)->row_count(), pro_formas);
        // The summary in serial order, each pro-forma once.
        const db::row_set& shown = screen->grid(3)->source();
        EXPECT_EQ(shown.value_at(0, QStringLiteral("serial")).toInt(), 1);
        // Serial 1 stands at row 0 and serial 10 at row 1, so the last row, 511 - 1 = 510, must
        // hold serial 519. A pro-forma listed twice or left out would shift it.
        EXPECT_EQ(shown.value_at(pro_formas - 1, QStringLiteral("serial")).toInt(), 519);
    }
    delete screen;
}

// The pro-forma book opens with the period of the pro-formas, not of the invoices (the fixture's
// run to 1403/03/01). m_sanad opens the chosen line from the filter and list tabs, the chosen
// pro-forma of the summary on its tab, and nothing from the per-item totals.
TEST_P(proforma_book_screens_test, proforma_book_takes_its_period_from_the_pro_formas_and_opens_the_row_chosen) {
    // The date 1403/04/05 lies after the last invoice date, so the check of `mdate2` below passes
    // only when the period comes from the pro-formas.
    conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, "
                               "sum_amount, sum_amount_f, company) VALUES (2, 3, '302', '1403/04/05', 1, '1002', '1', "
                               "'01', 900, 900, 1)"));
    // One line for the new pro-forma, which gives the line grid two rows from two different
    // pro-formas; the choice of row below depends on that.
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                               "amount, sum_takhfif_row, sum_mandeh, company) VALUES (2, 3, 1, '1403/04/05', 'P3', "
                               "3, 300, 900, 0, 900, 1)"));
    QList<QVariant> keys;
    screen_registry::add_keyed(QStringLiteral("sale_sanad_pish"), [&keys](QWidget*, const QVariant& key) {
        keys << key;
        return new QWidget;
    });
    const registration_scope registered(QStringLiteral("sale_sanad_pish"));
    s.rights.insert(QStringLiteral("MENU_SALE_PISH"));
    auto* screen = new reports::sale_book_pish_screen(s);
    screen->show();
    using widgets::jalali_date_edit;
    EXPECT_EQ(screen->findChild<jalali_date_edit*>(QStringLiteral("mdate1"))->date_text(), QStringLiteral("1403/01/10"));
    EXPECT_EQ(screen->findChild<jalali_date_edit*>(QStringLiteral("mdate2"))->date_text(), QStringLiteral("1403/04/05"));
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 2);
    ASSERT_EQ(screen->grid(3)->row_count(), 2);
    // Reads the serial from the rows behind the grid and not from its cells, so neither the column
    // layout nor the display format matters.
    auto serial_at = [screen](int number, int row) {
        return screen->grid(number)->source().value_at(row, QStringLiteral("serial")).toLongLong();
    };
    screen->grid(1)->set_current(0, screen->grid(1)->column_name(0));
    // The two grids must stand on different pro-formas, or the test could not tell which of them
    // the button reads. If both begin with serial 1, the summary is put on row 1, which is serial
    // 2.
    const int other = serial_at(3, 0) == serial_at(1, 0) ? 1 : 0;  // the summary row of the other pro-forma
    screen->grid(3)->set_current(other, screen->grid(3)->column_name(0));
    auto* open = screen->findChild<QPushButton*>(QStringLiteral("m_sanad"));
    // With serial 1 current in the lines and serial 2 in the summary, the filter tab and the line
    // tab open 1, the summary tab opens 2 and the per-item tab opens nothing.
    const struct {
        int tab_of;  // the grid whose tab is in sight; 0 the filter tab
        std::optional<qint64> opened;
    } cases[] = {{0, serial_at(1, 0)}, {1, serial_at(1, 0)}, {3, serial_at(3, other)}, {2, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab_of);
        // The filter tab has no grid of its own, so it is reached by its index and the others
        // through the parent widget of their grid.
        if (c.tab_of == 0)
            screen->tabs()->setCurrentIndex(0);
        else
            screen->tabs()->setCurrentWidget(screen->grid(c.tab_of)->parentWidget());
        // Emptied for each case, so that the comparison after the click sees the keys of that
        // click alone.
        keys.clear();
        EXPECT_TRUE(open->isVisible()) << "the button stands outside the tabs";
        open->click();
        // The whole list is compared, which catches a second opening as well as a wrong key or
        // none.
        EXPECT_EQ(keys, c.opened ? QList<QVariant>{*c.opened} : QList<QVariant>{});
        // The opened widget is removed so that the next case begins with none open. Where nothing
        // was opened there is nothing to delete, and deleting a null pointer does nothing.
        delete find_open_screen(QStringLiteral("sale_sanad_pish"));
    }
    // Confirms that the choice of `other` did separate the two grids; without it the cases above
    // could pass while reading the wrong one.
    EXPECT_NE(serial_at(3, other), serial_at(1, 0));
    delete screen;
    screen_registry::remove(QStringLiteral("sale_sanad_pish"));
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// The pro-forma book's lines keep their layout in `sale_book_pish.grd`, written at opening; a
// calculation keeps the arrangement on screen through its own copy `sale_book_pish_tmp.grd` and
// leaves the lines' file alone; the clear gives the lines their file's layout again.
TEST_P(proforma_book_screens_test, proforma_book_lines_keep_their_layout_file_and_the_calculation_its_copy) {
    const QDir folder(s.layout_report_folder);
    const QString lines_file = folder.filePath(QStringLiteral("sale_book_pish.grd"));
    const QString copy_file = folder.filePath(QStringLiteral("sale_book_pish_tmp.grd"));
    // Finds the column by its name each time, because its index can differ between layouts.
    auto amount_width = [](reports::sale_book_pish_screen* screen) {
        widgets::data_grid* g = screen->grid(1);
        return g->columnWidth(g->column_index(QStringLiteral("amount")));
    };
    auto* screen = new reports::sale_book_pish_screen(s);
    screen->show();
    // Opening the screen is enough to write the three files. The calculation's copy must not exist
    // yet, so that its presence later can be put down to the calculation.
    for (const char* f : {"sale_book_pish.grd", "sale_book_pish1.grd", "sale_book_pish2.grd"})
        EXPECT_TRUE(QFile::exists(folder.filePath(QString::fromLatin1(f)))) << f;
    EXPECT_FALSE(QFile::exists(copy_file));
    const int built = amount_width(screen);
    // A guard for the width checks: if the column were built 222 wide, keeping the change and
    // losing it would look the same.
    ASSERT_NE(built, 222);
    widgets::data_grid* g = screen->grid(1);
    g->setColumnWidth(g->column_index(QStringLiteral("amount")), 222);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(amount_width(screen), 222);
    EXPECT_TRUE(QFile::exists(copy_file));
    // The clear reads the lines' file, which still holds the width written at opening because the
    // calculation saved to its copy. Had the calculation written the lines' file, the width would
    // stay at 222.
    screen->findChild<QPushButton*>(QStringLiteral("m_undo"))->click();
    EXPECT_EQ(amount_width(screen), built);
    delete screen;

    // A layout the user saved in the lines' file is what the book opens with.
    {
        // Saves a width of 240 straight into the lines' file, as a user's own save would. It
        // differs from the 222 used in the calculation, so a screen that opened with the copy
        // would be noticed.
        auto* first = new reports::sale_book_pish_screen(s);
        first->grid(1)->setColumnWidth(first->grid(1)->column_index(QStringLiteral("amount")), 240);
        first->grid(1)->save_layout(lines_file);
        delete first;
    }
    screen = new reports::sale_book_pish_screen(s);
    screen->show();
    EXPECT_EQ(amount_width(screen), 240);
    delete screen;
}

// The pro-forma book's clear empties the filters it names, the item-code pattern included, and
// the lines; the approval box, the column boxes and the rests' boxes keep their ticks, and the
// per-item totals, the summary and the totals stay until the next calculation.
TEST_P(proforma_book_screens_test, proforma_book_clear_keeps_the_results_and_the_boxes_it_does_not_name) {
    auto* screen = new reports::sale_book_pish_screen(s);
    screen->show();
    auto* pattern = screen->findChild<QLineEdit*>(QStringLiteral("mnum_part"));
    ASSERT_TRUE(pattern);
    // The pattern opens as "%", which matches any code in SQL, while the clear leaves it empty.
    // The end of the test shows that both list the same rows.
    EXPECT_EQ(pattern->text(), QStringLiteral("%"));
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_GT(screen->grid(1)->row_count(), 0);
    // The counts are kept for comparison after the clear and must be above zero, since an empty
    // grid could not show whether its rows were left alone.
    const int items = screen->grid(2)->row_count(), summary = screen->grid(3)->row_count();
    ASSERT_GT(items, 0);
    ASSERT_GT(summary, 0);
    const QString amount = screen->findChild<QLabel*>(QStringLiteral("sum_amount"))->text();
    auto box = [screen](const char* name) { return screen->findChild<QCheckBox*>(QString::fromLatin1(name)); };
    const char* kept[] = {"mtayid", "code_person", "carton"};
    const char* emptied[] = {"mbatel", "amal_done"};
    // Every box is looked up before any is used, so a missing name ends the test with that name
    // instead of a null pointer being followed.
    for (const char* n : kept) ASSERT_TRUE(box(n)) << n;
    for (const char* n : emptied) ASSERT_TRUE(box(n)) << n;
    // Both groups are ticked first. A box that was never ticked would look cleared without the
    // clear having touched it.
    for (const char* n : kept) box(n)->setChecked(true);
    for (const char* n : emptied) box(n)->setChecked(true);
    screen->findChild<QLineEdit*>(QStringLiteral("mserial1"))->setText(QStringLiteral("5"));
    pattern->setText(QStringLiteral("P%"));
    screen->findChild<QPushButton*>(QStringLiteral("m_undo"))->click();
    EXPECT_TRUE(pattern->text().isEmpty());
    EXPECT_TRUE(screen->findChild<QLineEdit*>(QStringLiteral("mserial1"))->text().isEmpty());
    for (const char* n : kept) EXPECT_TRUE(box(n)->isChecked()) << n;
    for (const char* n : emptied) EXPECT_FALSE(box(n)->isChecked()) << n;
    // The clear empties the lines alone; the other two grids and the total's label must match the
    // values noted before it.
    EXPECT_EQ(screen->grid(1)->row_count(), 0);
    EXPECT_EQ(screen->grid(2)->row_count(), items);
    EXPECT_EQ(screen->grid(3)->row_count(), summary);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("sum_amount"))->text(), amount);
    // An empty pattern sets no item-code filter: the calculation lists what "%" listed.
    for (const char* n : kept) box(n)->setChecked(false);
    // The run sits in a lambda so that `lines` can be const. It uses EXPECT and not ASSERT because
    // a failed ASSERT returns without a value, which does not compile in a function that returns a
    // number.
    const int lines = [&] {
        pattern->setText(QStringLiteral("%"));
        EXPECT_TRUE(screen->calculate());
        EXPECT_EQ(wait_run(screen), std::optional<bool>(true));
        return screen->grid(1)->row_count();
    }();
    // Without at least one line, the comparison with the empty pattern would hold as 0 = 0 and
    // prove nothing.
    ASSERT_GT(lines, 0);
    pattern->clear();
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), lines);
    delete screen;
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// The pro-forma book heads its attribute columns with the company's names of the two attributes,
// offers each attribute's texts in order, and hands the chosen ones to the calculation; the clear
// leaves them chosen.
TEST_P(proforma_book_screens_test, proforma_book_filters_on_the_line_attributes_under_the_company_names) {
    // The fixture's table is replaced by one of the upgraded form, which has the two columns for
    // the attribute names. This has to come before the screen is built, as the captions are
    // checked right after it opens.
    conn().exec(QStringLiteral("DROP TABLE stock_setup"));
    masterdata_test::create_upgraded_table(conn(), QStringLiteral("stock_setup"));
    conn().exec(QStringLiteral("INSERT INTO stock_setup (company, dish_name, dish_name2) VALUES (1, 'رنگ', 'شماره رنگ')"));
    masterdata_test::create_tables(conn(), {QStringLiteral("list_group")});
    // The rows with code 94 are the texts of the first attribute and the row with code 93 is that
    // of the second. Their `radif` order is the reverse of their text order, so the check of the
    // first entry shows which one the box sorts by.
    for (const auto& [radif, explain, code] :
         {std::tuple{"1", "قرمز", 94}, std::tuple{"2", "آبي", 94}, std::tuple{"1", "7", 93}})
        conn().exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company) VALUES (?, ?, ?, 1)"),
                    {QString::fromLatin1(radif), QString::fromUtf8(explain), code});
    auto* screen = new reports::sale_book_pish_screen(s);
    screen->show();
    widgets::data_grid* g = screen->grid(1);
    EXPECT_EQ(g->column(QStringLiteral("dish")).caption, QStringLiteral("رنگ"));
    EXPECT_EQ(g->column(QStringLiteral("dish_serial")).caption, QStringLiteral("شماره رنگ"));
    auto* first = screen->findChild<QComboBox*>(QStringLiteral("dish_list1"));
    auto* second = screen->findChild<QComboBox*>(QStringLiteral("dish_list2"));
    ASSERT_TRUE(first && second);
    // Exactly two entries: the text of the other attribute is kept out and no blank entry is
    // added. Index 1 below is therefore the second text in order, "قرمز".
    ASSERT_EQ(first->count(), 2);
    EXPECT_EQ(first->itemText(0), QStringLiteral("آبي"));
    EXPECT_EQ(second->itemText(0), QStringLiteral("7"));
    first->setCurrentIndex(1);
    // A text that is not in the list, with spaces around it. The filter takes it as typed but
    // trimmed, so " 9 " becomes "9".
    second->setEditText(QStringLiteral(" 9 "));
    auto* undo = screen->findChild<QPushButton*>(QStringLiteral("m_undo"));
    ASSERT_TRUE(undo);
    // The clear is clicked between choosing and reading, so the filters show both that the choices
    // reach the calculation and that the clear leaves them.
    undo->click();
    const reports::sale_book_filters f = screen->filters();
    EXPECT_EQ(f.dish, QStringLiteral("قرمز"));
    EXPECT_EQ(f.dish_serial, QStringLiteral("9"));
    delete screen;
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// The pro-forma book's buyer, credit holder and item boxes pass only the row last chosen and
// filter by its code; the class and group boxes refuse a text that is not one of their entries.
TEST_P(proforma_book_screens_test, proforma_book_boxes_pass_only_their_chosen_rows) {
    // Each box needs two rows for the steps below, so the items get both active flags and two
    // persons are added before the screen fills its lists.
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 1 WHERE company = 1"));
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, company) VALUES ('1003', 'كريمي', 'رضا', 1), "
                               "('1004', 'احمدي', 'مريم', 1)"));
    auto* screen = new reports::sale_book_pish_screen(s);
    screen->show();
    for (const char* name : {"person_list", "person_list1", "part_list"}) {
        SCOPED_TRACE(name);
        auto* box = screen->findChild<widgets::lookup_combo*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr);
        ASSERT_GE(box->rows().record_count(), 2);
        // Takes the name and code of row 0, then types that name without the `chosen` signal. The
        // text matches a listed row, yet leave() must refuse it with one message, because no row
        // was chosen.
        box->set_position(0);
        const QString first = db::value_text(box->value(box->display_column())).trimmed();
        const QString code = box->value().toString().trimmed();
        box->setEditText(first);
        prompts.messages.clear();
        EXPECT_FALSE(box->leave()) << "a listed name typed without a choice";
        EXPECT_EQ(prompts.messages.size(), 1);
        // Row 0 is now chosen through the signal, then the position moves to row 1 while the text
        // of row 0 is typed. The box lets go and the filter holds the code of row 0, so the chosen
        // row decides and not the current position.
        box->set_position(0);
        emit box->chosen(0);
        box->set_position(1);
        box->setEditText(first);
        EXPECT_TRUE(box->leave());
        const reports::sale_book_filters f = screen->filters();
        // Each box feeds its own filter: `person_list` the buyer, `part_list` the item and
        // `person_list1` the credit holder. The names are compared as std::string because == on
        // two char pointers compares addresses.
        EXPECT_EQ(std::string(name) == "person_list" ? f.person : std::string(name) == "part_list" ? f.part : f.credit_person,
                  code);
        // An empty box may be left as well, and this takes its text away before the next box is
        // tried.
        box->setEditText(QString());
        EXPECT_TRUE(box->leave());
    }
    for (const char* name : {"mtabag", "mgroup"}) {
        auto* box = screen->findChild<QComboBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        box->setEditText(QStringLiteral("نيست"));
        prompts.messages.clear();
        // These are plain combo boxes without leave(), so the check is set off by the Enter key.
        // sendEvent() delivers at once, which is why the event can live on the stack.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        EXPECT_EQ(prompts.messages.size(), 1) << name;
    }
    delete screen;
}

// The lists are printed from rows built in memory, with no screen and no calculation, so what is
// tested is the choice of layout and the texts it places.
TEST_P(proforma_book_screens_test, the_pro_forma_book_prints_its_line_lists_by_the_column_boxes_and_its_item_lists) {
    using Qt::StringLiterals::operator""_s;
    // The second row has no invoice number and a quantity with a fraction, so the lists must cope
    // with an empty cell and print 2.5 unrounded.
    const db::row_set lines(
        {u"serial"_s, u"factor"_s, u"date"_s, u"part"_s, u"part_name"_s, u"person"_s, u"person_name"_s, u"carton"_s,
         u"quantity"_s, u"fee"_s, u"amount"_s},
        {{7, u"12"_s, u"1403/02/01"_s, u"P1"_s, u"ميز"_s, u"1001"_s, u"احمدي"_s, 1, 12, 1000, 12000},
         {8, u""_s, u"1403/02/03"_s, u"P2"_s, u"صندلي"_s, u"1002"_s, u"رضايي"_s, 3, 2.5, 300, 750}});
    reports::book_print_texts t;
    t.comment = u"توضيح"_s;
    // Which optional columns each line list holds: buyer code, carton.
    const std::tuple<QString, bool, bool> members[] = {{u"SALE_BOOK_pish_daf1_rep"_s, true, true},
                                                       {u"SALE_BOOK_pish_DAF2_REP"_s, false, true},
                                                       {u"SALE_BOOK_pish_DAF3_REP"_s, true, false},
                                                       {u"SALE_BOOK_pish_DAF4_REP"_s, false, false}};
    for (const auto& [layout, code, carton] : members) {
        SCOPED_TRACE(layout.toStdString());
        ASSERT_TRUE(print_layouts::has(layout));
        const reports::printed_book p = reports::print_book(layout, lines, t, s);
        ASSERT_EQ(p.document.pages.size(), 1u);
        // One text per row when the layout has the column, so 2, and none when it does not. The
        // four layouts cover each combination of the two optional columns.
        EXPECT_EQ(texts_of(p.document, u"PERSON"_s).size(), code ? 2 : 0);
        EXPECT_EQ(texts_of(p.document, u"CARTON"_s).size(), carton ? 2 : 0);
        EXPECT_EQ(texts_of(p.document, u"SERIAL"_s), (QStringList{u"7"_s, u"8"_s}));
        EXPECT_EQ(texts_of(p.document, u"FACTOR"_s).first(), u"12"_s);
        EXPECT_EQ(texts_of(p.document, u"QUANTITY"_s), (QStringList{u"12"_s, u"2.5"_s}));
        // The total at the foot is 12000 + 750 = 12750, printed with a thousands separator.
        EXPECT_EQ(texts_of(p.document, u"grand_AMOUNT"_s), QStringList{u"12,750"_s});
        EXPECT_EQ(texts_of(p.document, u"TEXT1"_s), QStringList{u"توضيح"_s});
    }
    const db::row_set items({u"part"_s, u"part_name"_s, u"unit"_s, u"quantity"_s},
                            {{u"P1"_s, u"ميز"_s, u"عدد"_s, 12}, {u"P2"_s, u"صندلي"_s, u"عدد"_s, 2.5}});
    // The same texts are now filled further and handed to all three item lists; which of them
    // appear depends on the layout. The first prints the stock, the second the agent with its
    // caption.
    t.stock = u"انبار مركزي"_s;
    t.agent2 = u"كريمي"_s;
    t.agent2_caption = u"ويزيتور"_s;
    const reports::printed_book whole = reports::print_book(u"sale_book_pish21_REP"_s, items, t, s);
    EXPECT_EQ(texts_of(whole.document, u"mstock"_s), QStringList{u"انبار مركزي"_s});
    // 12 + 2.5 = 14.5, so the total keeps its fraction as the rows do.
    EXPECT_EQ(texts_of(whole.document, u"grand_QUANTITY"_s), QStringList{u"14.5"_s});
    const reports::printed_book part = reports::print_book(u"sale_book_pish22_REP"_s, items, t, s);
    EXPECT_EQ(texts_of(part.document, u"person_sale2"_s), QStringList{u"كريمي"_s});
    EXPECT_EQ(texts_of(part.document, u"person_sale2_name"_s), QStringList{u"ويزيتور"_s});
    EXPECT_EQ(texts_of(part.document, u"UNIT"_s).size(), 2);
    // The plain item list has no place for the stock and prints none, although the text is set.
    EXPECT_TRUE(texts_of(reports::print_book(u"sale_book_pish2_REP"_s, items, t, s).document, u"mstock"_s).isEmpty());

    // The summary tab's list: one line per pro-forma under the design title, with its totals.
    const db::row_set summary({u"serial"_s, u"date"_s, u"person_name"_s, u"person_sale_name"_s, u"center_name"_s,
                               u"sum_amount"_s, u"sum_amount_f"_s},
                              {{7, u"1403/02/01"_s, u"احمدي"_s, u"كريمي"_s, u"مركز"_s, 12000, 13080},
                               {8, u"1403/02/03"_s, u"رضايي"_s, u""_s, u"مركز"_s, 750, 817}});
    ASSERT_TRUE(print_layouts::has(u"sale_detail_sanad_pish_rep"_s));
    // Fresh texts, so that nothing set for the item lists can reach the summary.
    reports::book_print_texts st;
    st.agent = u"كليه نماينده هاي فروش"_s;
    const reports::printed_book listed = reports::print_book(u"sale_detail_sanad_pish_rep"_s, summary, st, s);
    EXPECT_EQ(texts_of(listed.document, u"Label11"_s), QStringList{u"خلاصه پيش فاكتور فروش"_s});
    EXPECT_EQ(texts_of(listed.document, u"serial"_s), (QStringList{u"7"_s, u"8"_s}));
    // The rows have no `radif` column, so the numbers 1 and 2 come from the printing, which counts
    // the rows.
    EXPECT_EQ(texts_of(listed.document, u"radif"_s), (QStringList{u"1"_s, u"2"_s}));
    // 13080 + 817 = 13897, the total of `sum_amount_f` and not of `sum_amount`, which would be
    // 12,750.
    EXPECT_EQ(texts_of(listed.document, u"grand_sum_amount_f"_s), QStringList{u"13,897"_s});
    EXPECT_EQ(texts_of(listed.document, u"Mperson_sale"_s), QStringList{u"كليه نماينده هاي فروش"_s});
}

// Tests written with TEST_P run only when the suite is instantiated, so this line is what makes
// the ones above run, on each back-end.
ZAVLIN_BOTH_BACKENDS(proforma_book_screens_test);

}  // namespace
