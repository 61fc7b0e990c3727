// The sales and purchase invoice books offscreen, on both back-ends, against the book fixture
// (book_fixture.h): their first lines and the rest, the background run, their labels and lists and
// their hand-overs.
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

class invoice_books_test : public test_db::book_screen_test {
protected:
    QTreeWidgetItem* leaf(QTreeWidget* tree, const QString& caption) {
        const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

// A report grid's columns are locked but for the edit columns; both keep what they were given.

TEST_P(invoice_books_test, book_shows_its_first_lines_with_the_totals_of_all_and_reads_the_rest_when_needed) {
    {
        // One transaction around the 600 inserts commits them together instead of one by one.
        db::transaction tx(conn());
        // The added lines carry radif 10 to 609 on invoice 1, each with quantity 0.5 and amount 5.
        // Together they add 300 to the quantity and 3,000 to the amount, and they push the list
        // past its first page of 500.
        for (int radif = 10; radif < 610; ++radif)
            conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                                       "amount, sum_takhfif_row, sum_mandeh, sum_arzesh_row, description, company) "
                                       "SELECT serial, no_sanad, ?, date, 'P3', 0.5, 10, 5, 0, 5, 0, '', company "
                                       "FROM sale_book WHERE serial = 1 AND no_sanad = 1 AND company = 1"),
                        {radif});
        tx.commit();
    }
    auto* screen = new reports::sale_book_screen(s);
    // The window gets a fixed size so that the grid is laid out with a scroll range of its own
    // when it is scrolled to the bottom.
    screen->resize(1400, 900);
    screen->show();
    screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/12/29"));
    // Grids 1 and 4 are two lists over the same lines, so their row counts are always compared as
    // a pair.
    auto lines_shown = [&] { return std::pair{screen->grid(1)->row_count(), screen->grid(4)->row_count()}; };
    // Every pass calculates anew, which brings the grids back to their first page before the next
    // way of reading the rest is tried.
    for (const rest_read how : {rest_read::by_scrolling, rest_read::by_tool, rest_read::while_idle}) {
        SCOPED_TRACE(rest_read_names[int(how)]);
        // Idle reading is held back from before the calculation; otherwise the grid could read on
        // during the wait and the count of 500 would depend on timing.
        test_db::idle_reads_held held;
        ASSERT_TRUE(screen->calculate());
        EXPECT_EQ(wait_run(screen), std::optional<bool>(true));
        EXPECT_EQ(lines_shown(), std::pair(500, 500));
        // The totals cover all lines although the grids hold only 500: 6.5 + 600 × 0.5 = 306.5 for
        // the quantity and 11,800 + 600 × 5 = 14,800 for the amount. Summing the rows held by the
        // grid would give less.
        EXPECT_EQ(screen->total_label(QStringLiteral("sum_quantity"))->text(), QStringLiteral("306.5"));
        EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("14,800"));
        EXPECT_EQ(screen->grid(3)->row_count(), 3);
        if (how == rest_read::by_scrolling) {
            // The grid has to be on the current tab, and the events processed, before scrolling: a
            // page that is not shown has not been laid out yet.
            screen->tabs()->setCurrentWidget(screen->grid(1)->parentWidget());
            QApplication::processEvents();
            screen->grid(1)->scrollToBottom();
        } else if (how == rest_read::by_tool) {
            // The rest is asked for on grid 4 alone, yet both grids must be full afterwards: the
            // two lists are completed together.
            screen->grid(4)->fetch_rest();
        } else {
            // Only this branch releases the hold, so that in the other two the rest can have come
            // only by the scroll or by the tool.
            held.let_go();
            EXPECT_TRUE(test_db::read_while_idle(screen->grid(1)));
        }
        EXPECT_EQ(lines_shown(), std::pair(604, 604));
        EXPECT_FALSE(screen->grid(1)->has_rest());
        EXPECT_FALSE(screen->grid(4)->has_rest());
        // In the book's order, each line once: the added lines of the first invoice, then the others.
        const db::row_set& shown = screen->grid(1)->source();
        // The first invoice's own two lines take rows 0 and 1, so radif 10 stands at row 2 and row
        // 501 holds 10 + (501 − 2) = 509. A page read twice or skipped at the boundary of 500
        // would shift this value.
        EXPECT_EQ(shown.value_at(501, QStringLiteral("radif")).toInt(), 509);
        EXPECT_EQ(shown.value_at(603, QStringLiteral("serial")).toInt(), 2);
    }
    delete screen;
}

// One screen goes through the whole life of the sales book here, and the sections build on each
// other: the lines calculated first serve the issue dialog, the re-sorting and the opening of an
// invoice, and the refused and empty runs come last because they change the filters. Errors are
// cleared after each issue dialog so that the check at the end speaks for the book itself.
TEST_P(invoice_books_test, book_calculates_in_the_background_once_at_a_time_and_shows_its_totals) {
    auto* screen = new reports::sale_book_screen(s);
    screen->show();
    // Showing the screen is enough to have both grid layouts written to the layout folder, before
    // any calculation.
    EXPECT_TRUE(QFile::exists(QDir(s.layout_report_folder).filePath(QStringLiteral("sale_book.grd"))));
    EXPECT_TRUE(QFile::exists(QDir(s.layout_report_folder).filePath(QStringLiteral("sale_book2.grd"))));
    auto* from = screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"));
    auto* to = screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"));
    EXPECT_EQ(from->date_text(), QStringLiteral("1403/01/10"));
    EXPECT_EQ(to->date_text(), QStringLiteral("1403/03/01"));
    // The upper date is moved late into the year; the clear at the end must bring it back to
    // 1403/03/01.
    to->set_date_text(QStringLiteral("1403/12/29"));
    // A line-list column moved and not saved stays where the user put it when the rows of a
    // calculation are shown; an item-list column goes back to its saved place.
    const QStringList saved = screen->grid(1)->visual_order();
    screen->grid(1)->move_column(saved.last(), 0);
    const QStringList moved = screen->grid(1)->visual_order();
    // This guards the later comparison: had the move changed nothing, an order kept and an order
    // restored could not be told apart.
    ASSERT_NE(moved, saved);
    const QStringList items_saved = screen->grid(3)->visual_order();
    screen->grid(3)->move_column(items_saved.last(), 0);
    ASSERT_NE(screen->grid(3)->visual_order(), items_saved);

    // Pressed from the keyboard, the button keeps the focus after the run: it is disabled while
    // the query runs, which handed the focus on to the next button ("پاک کن").
    screen->activateWindow();
    // The window system may activate the window with a delay, and a widget has the focus only in
    // an active window. The loop gives it up to 50 rounds of events and then goes on.
    for (int i = 0; i < 50 && !screen->isActiveWindow(); ++i) QApplication::processEvents();
    auto* calc = screen->findChild<QPushButton*>(QStringLiteral("m_calc"));
    ASSERT_NE(calc, nullptr);
    calc->setFocus();
    ASSERT_TRUE(screen->calculate());
    // The refusal has to be checked before the wait, while the first run is still under way.
    EXPECT_FALSE(screen->calculate());  // a second press while the first runs starts nothing
    EXPECT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_TRUE(calc->hasFocus());
    // The two lists differ on purpose: the line list keeps the unsaved move, while the item list
    // has returned to its saved order.
    EXPECT_EQ(screen->grid(1)->visual_order(), moved);
    EXPECT_EQ(screen->grid(3)->visual_order(), items_saved);
    EXPECT_EQ(screen->grid(1)->row_count(), 4);
    EXPECT_EQ(screen->grid(3)->row_count(), 3);
    EXPECT_EQ(screen->grid(4)->row_count(), 4);
    // The figures hang together: the fee is the average 11,800 / 6.5 = 1,815.4, shown as 1,815,
    // and the final amount is 11,800 − 100 discount + 477 tax = 12,177.
    const std::pair<const char*, const char*> labels[] = {{"sum_quantity", "6.5"}, {"sum_amount", "11,800"},
                                                          {"sum_fee", "1,815"},   {"sum_takhfif", "100"},
                                                          {"sum_mandeh", "12,177"}, {"sum_arzesh", "477"}};  // the final amount with the tax
    for (const auto& [name, text] : labels)
        EXPECT_EQ(screen->total_label(QString::fromLatin1(name))->text(), QString::fromUtf8(text)) << name;
    ASSERT_NE(reports::last_sale_book(), nullptr);
    // This function runs the query again with the filters of the last calculation; it does not
    // read the grid. The section with the added line below depends on that difference.
    EXPECT_EQ(reports::last_sale_book_keys(*s.conn).record_count(), 4);
    // The book's issue button opens the sales issue dialog over the lines of this calculation.
    sales::register_slip_batch_screens();
    sales::set_sale_book_listing(reports::last_sale_book_keys);  // as the program installs it at start
    {
        // The registry hands out a plain widget, which the cast turns back into the dialog; the
        // owning pointer destroys it at the end of the block, before the next dialog is created.
        std::unique_ptr<QWidget> issue(screen_registry::create(QStringLiteral("sale_sodor_haval")));
        auto* dialog = qobject_cast<sales::sale_sodor_haval*>(issue.get());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->listed().record_count(), 4);
        prompts.errors.clear();  // the slips' natures are not among this fixture's tables
    }
    // Opened from the book on the screen, the dialog takes the lines the book lists: an invoice
    // finalised after the calculation that meets its filters gets no slip.
    show_form(screen, form_kind::child);
    // Copies one line, the lowest radif of the lowest invoice serial, under radif + 100. The copy
    // meets the book's filters but is not among the rows on the screen, and its high number lets
    // it be deleted again afterwards.
    conn().exec(QStringLiteral(
        "INSERT INTO sale_book_radif (company, no_sanad, serial, radif, %1, part, quantity, fee, amount) SELECT company, "
        "no_sanad, serial, radif + 100, %1, part, quantity, fee, amount FROM sale_book_radif r WHERE no_sanad = 1 AND "
        "serial = (SELECT MIN(serial) FROM sale_book_radif WHERE no_sanad = 1) AND radif = (SELECT MIN(radif) FROM "
        "sale_book_radif WHERE no_sanad = 1 AND serial = r.serial)")
                    .arg(conn().sql().quote(QStringLiteral("date"))));
    ASSERT_EQ(reports::last_sale_book_keys(*s.conn).record_count(), 5);  // the filters find it
    {
        std::unique_ptr<QWidget> issue(screen_registry::create(QStringLiteral("sale_sodor_haval")));
        auto* dialog = qobject_cast<sales::sale_sodor_haval*>(issue.get());
        ASSERT_NE(dialog, nullptr);
        // Still 4, while the query finds 5: with the book open on the screen, the dialog takes its
        // rows and not the result of the query.
        EXPECT_EQ(dialog->listed().record_count(), 4);
        prompts.errors.clear();
    }
    // The issue done, the book lists its lines by invoice serial; a dialog closed without a run
    // leaves the book's order as it was.
    {
        auto* lines = screen->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        ASSERT_NE(lines, nullptr);
        auto serials = [lines] {
            QStringList out;
            // The serials are compared as trimmed text, so padding in a cell does not count as a
            // difference.
            for (int r = 0; r < lines->row_count(); ++r) out << lines->text(r, QStringLiteral("serial")).trimmed();
            return out;
        };
        // The closed dialog comes first and the issued one second, so the grid is left in
        // ascending serial order for the section that opens an invoice.
        for (const bool issued : {false, true}) {
            // The rows are first put in descending order, the opposite of what an issue leaves
            // behind, so that a re-sort can be seen. The grid has to be refreshed to follow its
            // sorted source.
            lines->source().sort(QStringLiteral("serial"), false);
            lines->refresh_bound();
            const QStringList descending = serials();
            ASSERT_GT(descending.size(), 1);
            // Two different serials are needed; with equal ones both orders would look the same
            // and the check would prove nothing.
            ASSERT_NE(descending.first(), descending.last());
            std::unique_ptr<QWidget> issue(screen_registry::create(QStringLiteral("sale_sodor_haval")));
            auto* dialog = qobject_cast<QDialog*>(issue.get());
            ASSERT_NE(dialog, nullptr);
            // Accepting stands for an issue that was done and rejecting for a dialog closed
            // without a run; the book reacts to the dialog's result, so no slip has to be written
            // here.
            if (issued)
                dialog->accept();
            else
                dialog->reject();
            QStringList expected = descending;
            // The serials are compared as numbers: as text, 10 would sort before 9.
            if (issued) std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
                return a.toLongLong() < b.toLongLong();
            });
            EXPECT_EQ(serials(), expected) << (issued ? "issued" : "closed");
        }
        prompts.errors.clear();
    }
    // Takes the copied line out again, so the rest of the case runs on the original lines.
    conn().exec(QStringLiteral("DELETE FROM sale_book_radif WHERE company = 1 AND radif > 100"));

    // The invoice behind a line: nothing without the right to the invoice screen; with it the
    // invoice screen opens on the line's serial (a stand-in screen here).
    QList<QVariant> keys;
    screen_registry::add_keyed(QStringLiteral("sale_sanad"), [&keys](QWidget*, const QVariant& key) {
        keys << key;
        return new QWidget;
    });
    const registration_scope registered(QStringLiteral("sale_sanad"));
    // Rows count from 0, so this is the third line. The grid stands in ascending serial order
    // since the issue above, which puts a line of invoice 2 there.
    screen->grid(1)->set_current(2, QStringLiteral("amount"));
    // Without the right the call returns an empty name and stays silent: no screen is created and
    // no notice is given.
    EXPECT_EQ(screen->open_document(), QString());
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_TRUE(prompts.notices.isEmpty());
    s.rights.insert(QStringLiteral("MENU_SALE_SANAD"));
    EXPECT_EQ(screen->open_document(), QStringLiteral("sale_sanad"));
    // The key passed on is the invoice's serial, not the row number, although both happen to be 2
    // here. The single entry also shows that the refused call created nothing.
    EXPECT_EQ(keys, QList<QVariant>{2});
    delete find_open_screen(QStringLiteral("sale_sanad"));
    screen_registry::remove(QStringLiteral("sale_sanad"));

    // A serial that is no number is refused at its box and nothing runs.
    screen->findChild<QLineEdit*>(QStringLiteral("mserial1"))->setText(QStringLiteral("12ab"));
    // The refusal comes from the call itself, before any background run starts, so there is
    // nothing to wait for.
    EXPECT_FALSE(screen->calculate());
    EXPECT_EQ(prompts.messages.last(), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));

    // A run that finds nothing: zero figures and empty totals.
    screen->findChild<QLineEdit*>(QStringLiteral("mserial1"))->setText(QStringLiteral("99"));
    ASSERT_TRUE(screen->calculate());
    // An empty result still counts as a successful run. No invoice has the serial 99.
    EXPECT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 0);
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("0"));
    // The empty result shows in two ways: the amount reads 0, while the tax label is left blank.
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_arzesh"))->text(), QString());

    // The clear resets the filters and the column boxes.
    screen->clear();
    EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("mserial1"))->text(), QString());
    // The item box goes back to its pattern %, not to an empty text as the serial box does.
    EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("mpart1"))->text(), QStringLiteral("%"));
    EXPECT_FALSE(screen->findChild<QCheckBox*>(QStringLiteral("stock"))->isChecked());
    // The clear restores the date the screen opened with and not the one typed in this case.
    EXPECT_EQ(to->date_text(), QStringLiteral("1403/03/01"));
    EXPECT_TRUE(prompts.errors.isEmpty());
    screen->close();
}

// The sales book's agent labels take the company's captions under their own names; the tax-code
// list stands under its heading "کد"; the invoice-subject list offers its seven entries, none
// chosen.
TEST_P(invoice_books_test, sales_book_names_its_agent_labels_and_heads_its_lists) {
    // The captions come from four columns of the sales settings that a back-end's table may lack,
    // so each is added only where it is missing.
    const char* columns[] = {"takmil9", "takmil10", "takmil20", "takmil22"};
    for (const char* c : columns)
        if (!conn().column_exists(QStringLiteral("sale_setup"), QString::fromLatin1(c)))
            conn().exec(QStringLiteral("ALTER TABLE sale_setup ADD COLUMN %1 VARCHAR(50)").arg(QString::fromLatin1(c)));
    // The company's old settings row is removed first, so that the inserted one is the only source
    // of captions.
    conn().exec(QStringLiteral("DELETE FROM sale_setup WHERE company = 1"));
    conn().exec(QStringLiteral("INSERT INTO sale_setup (company, takmil9, takmil10, takmil20, takmil22) "
                               "VALUES (1, 'ويزيتور', 'سرپرست', 'مدير', 'موزع')"));
    // Every line of the company gets the same tax code, so the list of codes must come down to one
    // entry.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET code_arzesh = 7 WHERE company = 1"));
    auto* screen = new reports::sale_book_screen(s);
    screen->show();
    // The pairs follow the order of the inserted values: takmil9 names the first agent label,
    // takmil10 the second, takmil20 the third and takmil22 the fourth.
    const std::pair<const char*, QString> labels[] = {{"person_sale_name1", QStringLiteral("ويزيتور")},
                                                      {"person_sale_name2", QStringLiteral("سرپرست")},
                                                      {"person_sale_name3", QStringLiteral("مدير")},
                                                      {"person_sale_name4", QStringLiteral("موزع")}};
    for (const auto& [name, caption] : labels) {
        auto* l = screen->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(l->text(), caption) << name;
    }
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("only_final_note")), nullptr);
    auto* codes = screen->findChild<widgets::lookup_combo*>(QStringLiteral("mcode_arzesh"));
    ASSERT_NE(codes, nullptr);
    ASSERT_EQ(codes->list().columns().size(), 1u);
    EXPECT_EQ(codes->list().columns().front().caption, QStringLiteral("کد"));
    // Several invoice lines carry code 7 but the list holds it once: it offers distinct codes, not
    // one entry a line.
    ASSERT_EQ(codes->rows().record_count(), 1);
    EXPECT_EQ(codes->rows().text_at(0, QStringLiteral("text")), QStringLiteral("7"));
    auto* ins = screen->findChild<QComboBox*>(QStringLiteral("Mins"));
    ASSERT_NE(ins, nullptr);
    QStringList entries;
    for (int i = 0; i < ins->count(); ++i) entries << ins->itemText(i);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("اصلي"), QStringLiteral("اصلاحي"), QStringLiteral("ابطالي"),
                                    QStringLiteral("برگشت از فروش"), QStringLiteral("اصلاحي سال قبل"),
                                    QStringLiteral("ابطالي سال قبل"), QStringLiteral("برگشت از فروش سال قبل")}));
    // Nothing is chosen at opening although the list has entries, so the filter is empty and the
    // book is not narrowed to the first subject.
    EXPECT_EQ(ins->currentText(), QString());
    EXPECT_EQ(screen->filters().ins, QString());
    screen->close();
}

// The same three ways of reading the rest as for the sales book, on the purchase side, where one
// grid holds the lines. The purchases are filled in first, and the added lines go to voucher kind
// 2.
TEST_P(invoice_books_test, purchase_book_shows_its_first_lines_with_the_totals_of_all_and_reads_the_rest_when_needed) {
    book_test::fill_purchases(conn());
    {
        db::transaction tx(conn());
        // Again 600 lines with quantity 0.5 and amount 5, this time on purchase invoice 1, so the
        // totals become 6.5 + 300 = 306.5 and 7,600 + 3,000 = 10,600.
        for (int radif = 10; radif < 610; ++radif)
            conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                                       "amount, takhfif, sum_takhfif_row, sum_arzesh_row, company) VALUES (1, 2, ?, "
                                       "'1403/01/12', 'P3', 0.5, 10, 5, 0, 0, 0, 1)"),
                        {radif});
        tx.commit();
    }
    auto* screen = new reports::kharid_book_screen(s);
    screen->resize(1400, 900);
    screen->show();
    screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/12/29"));
    for (const rest_read how : {rest_read::by_scrolling, rest_read::by_tool, rest_read::while_idle}) {
        SCOPED_TRACE(rest_read_names[int(how)]);
        // Held from before the calculation, so that the check on the first page cannot meet rows
        // that were read while idle.
        test_db::idle_reads_held held;
        ASSERT_TRUE(screen->calculate());
        EXPECT_EQ(wait_run(screen), std::optional<bool>(true));
        // The page size is taken from the book's own constant, so this check follows a change of
        // it; the row checks below are fixed numbers.
        EXPECT_EQ(screen->grid(1)->row_count(), reports::kharid_book_page_rows);
        EXPECT_TRUE(screen->grid(1)->has_rest());
        EXPECT_EQ(screen->total_label(QStringLiteral("sum_quantity"))->text(), QStringLiteral("306.5"));
        EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("10,600"));
        // The item list is complete from the start: it sums over all lines and does not wait for
        // the rest of the line list.
        EXPECT_EQ(screen->grid(3)->row_count(), 2);
        if (how == rest_read::by_scrolling) {
            screen->tabs()->setCurrentWidget(screen->grid(1)->parentWidget());
            QApplication::processEvents();
            screen->grid(1)->scrollToBottom();
        } else if (how == rest_read::by_tool) {
            screen->grid(1)->fetch_rest();
        } else {
            held.let_go();
            EXPECT_TRUE(test_db::read_while_idle(screen->grid(1)));
        }
        // The 600 added lines and the fixture's 3.
        EXPECT_EQ(screen->grid(1)->row_count(), 603);
        EXPECT_FALSE(screen->grid(1)->has_rest());
        // In the book's order, each line once: the added lines of the first invoice, then the others.
        const db::row_set& shown = screen->grid(1)->source();
        // As in the sales book, two lines of the first invoice stand before radif 10, so row 501
        // holds radif 509; the last row, 602, belongs to invoice 2.
        EXPECT_EQ(shown.value_at(501, QStringLiteral("radif")).toInt(), 509);
        EXPECT_EQ(shown.value_at(602, QStringLiteral("serial")).toInt(), 2);
        // What the book hands over is every line listed.
        EXPECT_EQ(reports::last_kharid_book_lines(conn()).record_count(), 603);
    }
    delete screen;
}

// A book showing its first lines reads every line again page by page for an export: the lines
// its grids come to hold once read whole, every column, in their order; once they are whole the
// grids read no pages more.
TEST_P(invoice_books_test, the_books_read_every_line_again_page_by_page_for_an_export) {
    // Both books are filled with 600 more lines, so each stays on a first page of 500 until its
    // rest is asked for. The pages walked are compared with the rows the grids hold once they are
    // filled.
    book_test::fill_purchases(conn());
    {
        db::transaction tx(conn());
        for (int radif = 10; radif < 610; ++radif) {
            conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                                       "amount, sum_takhfif_row, sum_mandeh, sum_arzesh_row, description, company) "
                                       "SELECT serial, no_sanad, ?, date, 'P3', 0.5, 10, 5, 0, 5, 0, '', company "
                                       "FROM sale_book WHERE serial = 1 AND no_sanad = 1 AND company = 1"),
                        {radif});
            conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                                       "amount, takhfif, sum_takhfif_row, sum_arzesh_row, company) VALUES (1, 2, ?, "
                                       "'1403/01/12', 'P3', 0.5, 10, 5, 0, 0, 0, 1)"),
                        {radif});
        }
        tx.commit();
    }
    // Turns each row into one text of all its columns, so that comparing two lists checks values,
    // column order and row order at once.
    const auto texts = [](const db::row_set& rows) {
        QStringList out;
        for (int r = 0; r < rows.record_count(); ++r) {
            QStringList values;
            for (int c = 0; c < int(rows.columns().size()); ++c) values << db::value_text(rows.value_at(r, c));
            out << values.join(u'|');
        }
        return out;
    };
    std::unique_ptr<reports::book_frame> sale(new reports::sale_book_screen(s));
    std::unique_ptr<reports::book_frame> purchase(new reports::kharid_book_screen(s));
    // Each entry gives a book, its line grids and the number of lines expected: the sales book
    // shows its 604 lines in grids 1 and 4, the purchase book its 603 in grid 1.
    for (const auto& [screen, grids, lines] : {std::tuple{sale.get(), std::vector<int>{1, 4}, 604},
                                               std::tuple{purchase.get(), std::vector<int>{1}, 603}}) {
        SCOPED_TRACE(screen->objectName().toStdString());
        screen->show();
        screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))
            ->set_date_text(QStringLiteral("1403/12/29"));
        // A grid that had read its rest while idle would no longer walk pages, and the check below
        // would then depend on timing.
        test_db::idle_reads_held held;
        ASSERT_TRUE(screen->calculate());
        EXPECT_EQ(wait_run(screen), std::optional<bool>(true));
        std::vector<QStringList> walked;
        for (int number : grids) {
            widgets::data_grid* g = screen->grid(number);
            ASSERT_TRUE(g->walks_pages());
            QStringList read;
            // The callback gets one page at a time; returning true asks for the next one.
            EXPECT_TRUE(g->walk_pages([&](const db::row_set& page) {
                read << texts(page);
                return true;
            }));
            EXPECT_EQ(g->row_count(), 500);  // the walk adds nothing to the grid
            walked.push_back(read);
        }
        // The reading of the rest is kept in a second loop on purpose: filling one line grid of
        // the sales book fills the other too, so grid 4 would be whole before it had been walked.
        for (size_t i = 0; i < grids.size(); ++i) {
            widgets::data_grid* g = screen->grid(grids[i]);
            g->fetch_rest();
            ASSERT_EQ(g->row_count(), lines);
            EXPECT_EQ(walked[i], texts(g->source()));
            // A whole grid has its lines in memory, so there is nothing left for which pages would
            // have to be read.
            EXPECT_FALSE(g->walks_pages());
        }
        screen->hide();
    }
}

// The sales book's voucher hand-over opens the voucher generator as a child window beside the
// book; the purchase book's opens its generator modally, and the click returns once it has closed.
TEST_P(invoice_books_test, the_books_voucher_hand_over_opens_its_generator_as_a_child_or_modally) {
    book_test::fill_purchases(conn());
    s.rights.insert(QStringLiteral("MENU_SALE_SODOR_SANAD"));
    s.rights.insert(QStringLiteral("MENU_KHARID_SODOR_SANAD"));
    for (const auto& [sale, generator, modal] :
         {std::tuple{true, "sale_sanad_generate", false}, std::tuple{false, "kharid_sanad_generate", true}}) {
        SCOPED_TRACE(generator);
        const QString name = QString::fromLatin1(generator);
        screen_registry::add(name, [name](QWidget* parent) {
            auto* w = new QWidget(parent);
            w->setObjectName(name);
            return w;
        });
        // The two screens are different classes, so one side is cast to the common base for the
        // conditional to have a type; the other converts to it.
        reports::report_frame* screen = sale ? static_cast<reports::report_frame*>(new reports::sale_book_screen(s))
                                             : new reports::kharid_book_screen(s);
        screen->show();
        screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/12/29"));
        ASSERT_TRUE(screen->calculate());
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        // Lines are needed before the button is pressed: with an empty book the hand-over would
        // stop at a message and open no generator.
        ASSERT_GT(screen->grid(1)->row_count(), 0);
        // A modal window runs its own event loop until it closes: the watch closes it there.
        QString shown_modally;
        QTimer watch;
        // With an interval of 0 the timer fires whenever the event loop is idle, and that includes
        // the loop of a modal window. Without the watch, the click on the purchase book's button
        // would not return.
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&shown_modally] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                shown_modally = w->objectName();
                w->close();
            }
        });
        watch.start();
        screen->findChild<QPushButton*>(QStringLiteral("m_hasab"))->click();
        watch.stop();
        // The name is filled only if a modal window was active during the click, so it stays empty
        // for the sales book.
        EXPECT_EQ(shown_modally, modal ? name : QString());
        QWidget* open = find_open_screen(name);
        EXPECT_EQ(open != nullptr, !modal) << "a child window stays open beside the book";
        // For the modal generator the pointer is null, and deleting null does nothing. The child
        // window is deleted before the book beside which it opened.
        delete open;
        EXPECT_TRUE(prompts.messages.isEmpty());
        screen_registry::remove(name);
        delete screen;
    }
}

// The purchase book's hand-overs test their conditions in a fixed order, and the case removes one
// obstacle at a time to show it: first the missing right, then the stocktaking, then the missing
// rows. After that a calculation provides rows, and the same button gets as far as the next
// screen.
TEST_P(invoice_books_test, purchase_book_lists_purchases_and_its_hand_overs_check_right_stocktaking_and_rows) {
    book_test::fill_purchases(conn());
    auto* screen = new reports::kharid_book_screen(s);
    screen->show();
    EXPECT_TRUE(QFile::exists(QDir(s.layout_report_folder).filePath(QStringLiteral("kharid_book.grd"))));
    auto* from = screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"));
    auto* to = screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"));
    EXPECT_EQ(from->date_text(), QStringLiteral("1403/01/12"));  // no settings row: from the first invoice
    EXPECT_EQ(to->date_text(), QStringLiteral("1403/05/01"));
    // The box is ticked at opening, but the clear unticks it: the cleared state is not the opening
    // state.
    EXPECT_TRUE(screen->findChild<QCheckBox*>(QStringLiteral("stock"))->isChecked());

    // Pressed before any run: the right is checked first, then the stocktaking, then the rows.
    const QString no_right = QStringLiteral(" امکان صدور رسيد انبار وجود ندارد \r\rبراي انجام اين عمل دسترسي لازم را نداريد");
    const QString stocktaking =
        QStringLiteral(" اعلام انبار گرداني شده است ..... انتقال اسناد به انبارداري امكان پذير نيست ");
    const QString nothing = QStringLiteral(" سندي براي انتقال وجود ندارد ");
    // Presses a button and takes the last message off the list, so that each press is judged by
    // its own message. An empty result means that no message came.
    auto press = [&](const char* button) {
        screen->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        return prompts.messages.isEmpty() ? QString() : prompts.messages.takeLast();
    };
    EXPECT_EQ(press("m_resead"), no_right);
    // From here on the right is held, so the next obstacle can show itself.
    s.rights.insert(QStringLiteral("MENU_KHARID_SODOR_SANAD"));
    conn().exec(QStringLiteral("INSERT INTO stock_setup (company, anbar_gardan) VALUES (1, 1)"));
    EXPECT_EQ(press("m_resead"), stocktaking);
    EXPECT_EQ(press("m_haval"), stocktaking);
    // With the stocktaking still declared, this button already reports the missing rows, which
    // shows that it skips the check the two stock hand-overs make.
    EXPECT_EQ(press("m_hasab"), nothing);  // the voucher hand-over does not look at the stocktaking
    // The stocktaking is lifted while the right stays, which leaves the missing rows as the last
    // reason to refuse.
    conn().exec(QStringLiteral("UPDATE stock_setup SET anbar_gardan = 0"));
    EXPECT_EQ(press("m_resead"), nothing);

    ASSERT_TRUE(screen->calculate());
    EXPECT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 3);
    EXPECT_EQ(screen->grid(3)->row_count(), 2);
    // The fee is again an average, not a sum: 7,600 / 6.5 = 1,169.2, shown as 1,169.
    const std::pair<const char*, const char*> labels[] = {
        {"sum_quantity", "6.5"}, {"sum_amount", "7,600"}, {"sum_fee", "1,169"}, {"sum_takhfif", "200"}};
    for (const auto& [name, text] : labels)
        EXPECT_EQ(screen->total_label(QString::fromLatin1(name))->text(), QString::fromUtf8(text)) << name;
    ASSERT_NE(reports::last_kharid_book(), nullptr);
    EXPECT_EQ(reports::last_kharid_book_lines(conn()).record_count(), 3);
    // With rows the receipt hand-over reaches its screen, which this build does not hold yet.
    EXPECT_EQ(press("m_resead"), QString());
    // The hand-over passed all three checks: the press brought no message, and what came instead
    // is a notice, kept in a list of its own.
    ASSERT_FALSE(prompts.notices.isEmpty());
    EXPECT_EQ(prompts.notices.last(), QStringLiteral("صفحه «صدور رسيد انبار» هنوز در دسترس نيست"));

    // The seller column box shows and hides the seller's code.
    screen->findChild<QCheckBox*>(QStringLiteral("code_person"))->setChecked(true);
    EXPECT_TRUE(screen->grid(1)->column(QStringLiteral("person")).visible);
    screen->clear();
    EXPECT_FALSE(screen->findChild<QCheckBox*>(QStringLiteral("stock"))->isChecked());
    EXPECT_FALSE(screen->grid(1)->column(QStringLiteral("person")).visible);
    // The clear does not treat all totals alike: the discount keeps the figure of the last run,
    // while the amount goes back to 0.
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_takhfif"))->text(), QStringLiteral("200"));  // kept
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("0"));
    EXPECT_TRUE(prompts.errors.isEmpty());
    screen->close();
}

// What the open purchase book hands to its voucher and receipt runs is the lines it shows, not its
// query run again: an invoice finalised since is not among them, and an invoice of them changed
// since is told apart (a voucher link written since is no change).
TEST_P(invoice_books_test, the_purchase_book_hands_over_the_lines_it_shows) {
    // The book is opened through show_form, so that it can be found by its name as an open screen;
    // the hand-over reads its grid that way.
    book_test::fill_purchases(conn());
    auto* screen = new reports::kharid_book_screen(s);
    show_form(screen, form_kind::child);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 3);
    // Marks every purchase invoice final, including those the calculation left out. The query
    // would now find more lines, while the grid still holds its three.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad = 2"));  // finalised since
    // The rows are looked up by the screen's name and the grid's name, and the result is empty
    // when no such screen is open, as the last check shows for the sales book.
    const std::optional<db::row_set> shown = listed_rows(QStringLiteral("kharid_book"), QStringLiteral("SSDBGrid1"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->record_count(), 3);
    // This is the contrast the case rests on: the query sees the invoices finalised since, the
    // listed rows do not.
    EXPECT_GT(reports::last_kharid_book_lines(conn()).record_count(), 3) << "the book's query run again";
    EXPECT_TRUE(reports::kharid_listed_changed(conn(), 1, *shown).empty());
    const qint64 first = shown->value_at(0, QStringLiteral("serial")).toLongLong();
    // The voucher link is written on every purchase invoice, as a voucher run would do itself.
    // Were it taken for a change, a book would be out of date after its own hand-over.
    conn().exec(QStringLiteral("UPDATE sale_book SET hasab = 9 WHERE no_sanad = 2"));
    EXPECT_TRUE(reports::kharid_listed_changed(conn(), 1, *shown).empty()) << "a voucher link is no change";
    // Raises the amounts on the first listed invoice only, so the result has to name that invoice
    // and leave out the others.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET amount = amount + 1 WHERE no_sanad = 2 AND serial = ?"), {first});
    EXPECT_EQ(reports::kharid_listed_changed(conn(), 1, *shown), std::vector<qint64>{first});
    EXPECT_FALSE(listed_rows(QStringLiteral("sale_book"), QStringLiteral("SSDBGrid1"))) << "no such book open";
    delete screen;
}

// The sales and purchase books' item lists offer the active items that may be sold, or bought; the
// sales book's lists show the code before the name, its person lists the serial, kind and name.
TEST_P(invoice_books_test, the_books_item_lists_offer_the_items_of_their_side_and_the_sales_book_shows_codes_first) {
    // The three items split the cases: P1 is active and for sale only, P2 is active and for
    // purchase only, and P3 has both flags but is not active. Each book must therefore offer
    // exactly one item.
    book_test::fill_purchases(conn());
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 1, active_kharid = 0 WHERE number = 'P1' "
                               "AND company = 1"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 0, active_kharid = 1 WHERE number = 'P2' "
                               "AND company = 1"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 0, active_sale = 1, active_kharid = 1 WHERE number = 'P3' "
                               "AND company = 1"));
    // Returns the visible columns as name and caption in display order. A list that is not found
    // gives an empty result, which then fails the comparison instead of crashing.
    auto shown_columns = [](reports::report_frame* screen, const char* name) {
        std::vector<std::pair<QString, QString>> shown;
        auto* list = screen->findChild<widgets::lookup_combo*>(QString::fromLatin1(name));
        if (!list) return shown;
        for (const widgets::grid_column& c : list->list().columns())
            if (c.visible) shown.emplace_back(c.name, c.caption);
        return shown;
    };
    using columns = std::vector<std::pair<QString, QString>>;
    for (const bool sale : {true, false}) {
        SCOPED_TRACE(sale ? "sales book" : "purchase book");
        reports::report_frame* screen = sale ? static_cast<reports::report_frame*>(new reports::sale_book_screen(s))
                                             : new reports::kharid_book_screen(s);
        screen->show();
        const db::row_set& items = screen->findChild<widgets::lookup_combo*>(QStringLiteral("part_list"))->rows();
        // One row proves both rules at once: the item of the other side is left out, and so is the
        // inactive P3.
        ASSERT_EQ(items.record_count(), 1);
        EXPECT_EQ(items.value_at(0, QStringLiteral("number")).toString(), sale ? QStringLiteral("P1") : QStringLiteral("P2"));
        if (sale) {
            EXPECT_EQ(shown_columns(screen, "part_list"),
                      (columns{{QStringLiteral("number"), QStringLiteral("كد كالا")}, {QStringLiteral("name"), QStringLiteral("نام كالا")}}));
            EXPECT_EQ(shown_columns(screen, "stock_list"),
                      (columns{{QStringLiteral("serial"), QStringLiteral("كد انبار")}, {QStringLiteral("name"), QStringLiteral("نام انبار")}}));
            EXPECT_EQ(shown_columns(screen, "projeh_list"),
                      (columns{{QStringLiteral("projeh_code"), QStringLiteral("پروژه")}, {QStringLiteral("projeh_name"), QStringLiteral("نام")}}));
            for (const char* centre : {"center_list1", "center_list2"})
                EXPECT_EQ(shown_columns(screen, centre),
                          (columns{{QStringLiteral("center_code"), QStringLiteral("مركز")}, {QStringLiteral("center_name"), QStringLiteral("نام")}}))
                    << centre;
            // The kind of person is a visible column without a heading, so its caption is compared
            // with an empty text.
            for (const char* person : {"person_list", "person_list1"})
                EXPECT_EQ(shown_columns(screen, person),
                          (columns{{QStringLiteral("serial"), QStringLiteral("سريال")}, {QStringLiteral("no_person"), QString()},
                                   {QStringLiteral("name"), QStringLiteral("نام")}}))
                    << person;
            auto* part = screen->findChild<widgets::lookup_combo*>(QStringLiteral("part_list"));
            // The item is chosen by its code, but the box then shows its name, although the code
            // is the first column of the list.
            ASSERT_TRUE(part->select_value(QStringLiteral("P1")));
            EXPECT_EQ(part->currentText().trimmed(), items.value_at(0, QStringLiteral("name")).toString().trimmed());
        }
        screen->close();
    }
    // The pro-forma book offers the active items for sale too.
    auto* proformas = new reports::sale_book_pish_screen(s);
    // The pro-forma book's list is already filled when the screen is constructed, so it can be
    // read without showing the screen.
    const db::row_set& offered = proformas->findChild<widgets::lookup_combo*>(QStringLiteral("part_list"))->rows();
    ASSERT_EQ(offered.record_count(), 1);
    EXPECT_EQ(offered.value_at(0, QStringLiteral("number")).toString(), QStringLiteral("P1"));
    delete proformas;
}

// The books' item and person lists hold the row last chosen in their hidden boxes: the list
// standing on another row meanwhile changes no code filtered on, and another name typed is
// refused.
TEST_P(invoice_books_test, the_books_item_and_person_lists_hold_the_last_choice) {
    book_test::fill_purchases(conn());
    // All items are made active on both sides, so P1 and P3 can be chosen in either book.
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 1, active_kharid = 1 WHERE company = 1"));
    for (const bool sale : {true, false}) {
        SCOPED_TRACE(sale ? "sales book" : "purchase book");
        reports::report_frame* screen = sale ? static_cast<reports::report_frame*>(new reports::sale_book_screen(s))
                                             : new reports::kharid_book_screen(s);
        screen->show();
        // The code each list gives the book's filters.
        auto filtered = [&](const QString& list) {
            if (sale) {
                const reports::sale_book_filters f = static_cast<reports::sale_book_screen*>(screen)->filters();
                return list == QStringLiteral("part_list") ? f.part : list == QStringLiteral("person_list") ? f.person : f.credit_person;
            }
            const reports::kharid_book_filters f = static_cast<reports::kharid_book_screen*>(screen)->filters();
            return list == QStringLiteral("part_list") ? f.part : f.person;
        };
        // Each entry names a list, the stem of its two hidden boxes, the code to choose and
        // another code to move to. The stem mpart, for example, leads to mpart_code and
        // mpart_name.
        std::vector<std::tuple<const char*, const char*, const char*, const char*>> lists = {
            {"part_list", "mpart", "P1", "P3"}, {"person_list", "mperson", "1002", "1001"}};
        if (sale) lists.emplace_back("person_list1", "mperson1", "1001", "1002");
        for (const auto& [list, stem, chosen, other] : lists) {
            SCOPED_TRACE(list);
            auto* p = screen->findChild<widgets::lookup_combo*>(QString::fromLatin1(list));
            ASSERT_NE(p, nullptr);
            auto* code = screen->findChild<QLineEdit*>(QString::fromLatin1(stem) + QStringLiteral("_code"));
            auto* name = screen->findChild<QLineEdit*>(QString::fromLatin1(stem) + QStringLiteral("_name"));
            ASSERT_TRUE(code && name);
            EXPECT_FALSE(code->isVisible() || name->isVisible());
            // Moving the list and announcing the choice are two steps: the hidden boxes follow the
            // signal, so it is emitted here by hand as a user's choice would do.
            ASSERT_TRUE(p->select_value(QString::fromLatin1(chosen)));
            emit p->chosen(p->position());
            const QString chosen_name = p->currentText().trimmed();
            EXPECT_EQ(code->text(), QString::fromLatin1(chosen));
            EXPECT_EQ(name->text(), chosen_name);
            // The list now moves to another row without the signal, so the hidden boxes still hold
            // the first choice. This is the state the following checks need.
            ASSERT_TRUE(p->select_value(QString::fromLatin1(other)));
            const QString other_name = p->currentText().trimmed();
            p->setEditText(chosen_name);
            // The list stands on the other row, but the filter still gives the code chosen first:
            // the hidden box decides, not the list's position.
            EXPECT_EQ(filtered(QString::fromLatin1(list)), QString::fromLatin1(chosen));
            EXPECT_TRUE(p->leave());
            // The other name is a real entry of the list and even its current row, yet leaving the
            // box is refused with one message, because that name was not chosen.
            p->setEditText(other_name);
            prompts.messages.clear();
            EXPECT_FALSE(p->leave());
            EXPECT_EQ(prompts.messages.size(), 1);
            // An empty box is a valid way to drop the choice: leaving is allowed and the filter
            // becomes empty, although a code had been chosen before.
            p->setEditText(QString());
            EXPECT_TRUE(p->leave());
            EXPECT_EQ(filtered(QString::fromLatin1(list)), QString());
        }
        screen->close();
    }
}

// The books' additions list shows each kind's amount, rate and name and hands on the chosen kind's
// serial; the sales book's contract list shows the final contracts of the company's persons with
// their subject, party and date, and its number is the filter; its settlement list shows the
// company's settlement kinds under one column, and the chosen kind is the filter.
TEST_P(invoice_books_test, the_books_additions_and_contract_lists_show_their_columns_and_hand_on_their_codes) {
    // The tables are created only where they are missing, since the fixture of a back-end may
    // already have them.
    if (!conn().table_exists(QStringLiteral("gharar_sanad")))
        masterdata_test::create_tables(conn(), {QStringLiteral("gharar_sanad")});
    if (!conn().table_exists(QStringLiteral("list_group")))
        masterdata_test::create_tables(conn(), {QStringLiteral("list_group")});
    // Of the four rows two belong in the settlement list. The third has the right code but another
    // company, and the fourth the right company but another code. The trailing space in the second
    // name is deliberate: the list must show it as stored.
    conn().exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company) VALUES ('1', 'چك', 110, 1), "
                               "('2', 'نقد ', 110, 1), ('1', 'حواله', 110, 2), ('1', 'لبنيات', 15, 1)"));
    // The third kind belongs to company 2, so each book must offer two.
    conn().exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, num_add, percent_add, company) VALUES "
                               "('4', 'حمل', 1500, 0, 1), ('7', 'بسته بندي', 0, 3, 1), ('8', 'ديگر', 0, 0, 2)"));
    // Contract 13 is not final and the party of 14 is not among the persons, so 12 and 11 remain.
    // They are inserted with 12 first so that the order of the list can be checked.
    conn().exec(QStringLiteral("INSERT INTO gharar_sanad (number, final, person, mozoh, date, company) VALUES "
                               "('12', 1, '1001', 'ساخت', '1403/01/05', 1), ('13', 0, '1001', 'نصب', '1403/01/06', 1), "
                               "('14', 1, '9999', 'بي طرف', '1403/01/07', 1), ('11', 1, '1002', 'تعمير', '1403/01/08', 1)"));
    auto visible = [](widgets::lookup_combo* list) {
        std::vector<std::pair<QString, QString>> shown;
        for (const widgets::grid_column& c : list->list().columns())
            if (c.visible) shown.emplace_back(c.name, c.caption);
        return shown;
    };
    using columns = std::vector<std::pair<QString, QString>>;
    for (const bool sale : {true, false}) {
        SCOPED_TRACE(sale ? "sales book" : "purchase book");
        reports::report_frame* screen = sale ? static_cast<reports::report_frame*>(new reports::sale_book_screen(s))
                                             : new reports::kharid_book_screen(s);
        screen->show();
        auto* adds = screen->findChild<widgets::lookup_combo*>(QStringLiteral("add_menus_list"));
        ASSERT_NE(adds, nullptr);
        EXPECT_EQ(visible(adds), (columns{{QStringLiteral("num_add"), QStringLiteral("مبلغ")},
                                          {QStringLiteral("percent_add"), QStringLiteral("درصد")},
                                          {QStringLiteral("name"), QStringLiteral("نام")}}));
        // The kind is chosen by its serial 7 and shown by its name, though the serial is not among
        // the visible columns.
        ASSERT_EQ(adds->rows().record_count(), 2);
        ASSERT_TRUE(adds->select_value(QStringLiteral("7")));
        EXPECT_EQ(adds->currentText().trimmed(), QStringLiteral("بسته بندي"));
        if (sale) {
            auto* book = static_cast<reports::sale_book_screen*>(screen);
            EXPECT_EQ(book->filters().add_menu, QStringLiteral("7"));
            auto* contracts = screen->findChild<widgets::lookup_combo*>(QStringLiteral("gharar_list1"));
            ASSERT_NE(contracts, nullptr);
            EXPECT_EQ(visible(contracts), (columns{{QStringLiteral("mozoh"), QStringLiteral("موضوع")},
                                                   {QStringLiteral("person_name"), QStringLiteral("نام طرف قرارداد")},
                                                   {QStringLiteral("date"), QStringLiteral("تاريخ")},
                                                   {QStringLiteral("number"), QStringLiteral("شماره قرارداد")}}));
            QStringList listed;
            // Number and party name are joined, so one comparison checks the choice of contracts,
            // their order and the name found for each party.
            for (int i = 0; i < contracts->rows().record_count(); ++i)
                listed << contracts->rows().text_at(i, QStringLiteral("number")) + u'/' +
                              contracts->rows().text_at(i, QStringLiteral("person_name"));
            // The order is by contract number, 11 before 12; by party name it would be the other
            // way round.
            EXPECT_EQ(listed, (QStringList{QStringLiteral("11/رضايي مينا"), QStringLiteral("12/احمدي علي")}));
            // Position 1 is the second row, contract 12. The filter takes the number although the
            // subject is the first column shown.
            ASSERT_TRUE(contracts->set_position(1));
            EXPECT_EQ(book->filters().gharar, QStringLiteral("12"));
            auto* settlements = screen->findChild<widgets::lookup_combo*>(QStringLiteral("mtasviyeh1"));
            ASSERT_NE(settlements, nullptr);
            ASSERT_EQ(settlements->list().columns().size(), 1u);
            EXPECT_EQ(settlements->list().columns()[0].caption, QStringLiteral("نوع تسويه"));
            QStringList kinds;
            for (int i = 0; i < settlements->count(); ++i) kinds << settlements->itemText(i);
            EXPECT_EQ(kinds, (QStringList{QStringLiteral("چك"), QStringLiteral("نقد ")}));  // as stored
            // No settlement kind is preset, so the filter is empty until one is chosen.
            EXPECT_EQ(book->filters().tasviyeh, QString());
            ASSERT_TRUE(settlements->set_position(1));
            EXPECT_EQ(book->filters().tasviyeh.trimmed(), QStringLiteral("نقد"));
            screen->clear();
            // The clear also drops the chosen settlement kind, so the next calculation is not
            // narrowed by it.
            EXPECT_EQ(book->filters().tasviyeh, QString());
        } else {
            EXPECT_EQ(static_cast<reports::kharid_book_screen*>(screen)->filters().add_menu, QStringLiteral("7"));
        }
        adds->setEditText(QString());
        screen->close();
    }
}

// Instantiates the suite for both back-ends; without it none of the parameterised cases above
// would run.
ZAVLIN_BOTH_BACKENDS(invoice_books_test);

}  // namespace
