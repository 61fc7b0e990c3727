// The attribute, currency, expiry, international-code and serial books offscreen, on both back-ends,
// against the book fixture (book_fixture.h): their lines, columns, looks, lists, pickers and printouts.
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

using reports::report_side;

// How a book's grid comes to hold the lines after its first page.
using test_db::rest_read;
using test_db::rest_read_names;

class attribute_books_test : public test_db::book_screen_test {
protected:
    QTreeWidgetItem* leaf(QTreeWidget* tree, const QString& caption) {
        const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

// A report grid's columns are locked but for the edit columns; both keep what they were given.
using test_db::texts_of;

TEST_P(attribute_books_test, an_attribute_book_opens_on_its_period_and_shows_its_lines_and_totals) {
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET lot_number = 'L2' WHERE no_sanad = 1 AND serial = 2 AND "
                               "radif = 1"));
    auto* screen = new reports::attribute_book_screen(s, *reports::find_attribute_book(QStringLiteral("sale_book_expire")));
    screen->show();
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("دفتر فروش با تاريخ اعتبار & فروش "));
    EXPECT_EQ(screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"))->date_text(),
              QStringLiteral("1403/01/10"));
    screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/12/29"));
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 4);
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("11,800"));
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_fee"))->text(), QStringLiteral("1,815"));
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_quantity"))->text(), QStringLiteral("6.5"));
    screen->findChild<QLineEdit*>(QStringLiteral("mlot1"))->setText(QStringLiteral("L2"));
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 1);
    // A wrong expiry date is refused before anything runs.
    screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mexpire_date1"))->set_date_text(QStringLiteral("1403/13/01"));
    EXPECT_FALSE(screen->calculate());
    screen->clear();
    EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("mlot1"))->text(), QString());
    EXPECT_EQ(screen->grid(1)->row_count(), 0);
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("0"));
    EXPECT_TRUE(prompts.errors.isEmpty());
    screen->close();
    // Every book of the two launchers' trees is registered.
    for (const reports::attribute_book_kind& k : reports::attribute_books())
        EXPECT_TRUE(screen_registry::has(k.screen)) << k.screen.toStdString();
}

// Each attribute book's grid has its own columns in their order: the purchase attribute book has
// no discount and names its seller's code, the purchase expiry book shows the expiry date first,
// the currency books the sales centre (on the purchase side the station) before the warehouse,
// the serial books the document serial and no quantity, amount or line number. The purchase
// attribute book has no description or remark box.
TEST_P(attribute_books_test, an_attribute_book_grid_shows_the_book_s_own_columns) {
    const QString tail = QStringLiteral("part_name part date");
    for (const auto& [book, columns] : {
             std::pair{"kharid_book_dish", QStringLiteral("amount fee quantity dish_serial dish person person_code "
                                                          "stock %1 factor serial radif")},
             std::pair{"sale_book_dish", QStringLiteral("amount fee quantity sum_takhfif_row dish_serial dish "
                                                        "person person_code stock %1 factor serial radif")},
             std::pair{"kharid_book_expire",
                       QStringLiteral("amount fee quantity lot_number expire_date tolid_date person_name %1 factor serial "
                                      "radif")},
             std::pair{"sale_book_dollar", QStringLiteral("amount1 amount takhfif fee quantity carton center_name "
                                                          "center person_sale person person_code "
                                                          "station stock %1 serial radif")},
             std::pair{"kharid_book_dollar", QStringLiteral("amount dollar takhfif fee quantity carton center_name "
                                                            "center person_sale person person_code station "
                                                            "stock %1 factor serial radif")},
             std::pair{"sale_book_latin", QStringLiteral("amount fee quantity sum_takhfif_row name_latin number_latin "
                                                         "person %1 serial radif")},
             std::pair{"sale_book_serial",
                       QStringLiteral("fee date2 date1 serial_out serial_in person %1 factor serial")},
             std::pair{"kharid_book_serial",
                       QStringLiteral("fee date2 date1 serial_out serial_in person %1 factor serial")}}) {
        SCOPED_TRACE(book);
        auto* screen = new reports::attribute_book_screen(s, *reports::find_attribute_book(QString::fromLatin1(book)));
        EXPECT_EQ(screen->grid(1)->column_names().join(u' '), columns.arg(tail));
        if (QString::fromLatin1(book).endsWith(QStringLiteral("dish"))) {
            EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("mattach1")) != nullptr,
                      QString::fromLatin1(book).startsWith(QStringLiteral("sale")));
        }
        EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount")) != nullptr,
                  QString::fromLatin1(book) != QStringLiteral("sale_book_serial"));
        delete screen;
    }
}

// On the currency books the centre's code stands beside its name: both the invoice's centre,
// where its line names a cost centre of its own.
TEST_P(attribute_books_test, a_currency_book_shows_the_code_and_name_of_one_centre) {
    book_test::fill_purchases(conn());
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('02', 'مرکز دوم', 1)"));
    conn().exec(QStringLiteral("UPDATE sale_book SET center = '02' WHERE company = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET center = '01', dollar = 5 WHERE company = 1"));
    for (const char* book : {"sale_book_dollar", "kharid_book_dollar"}) {
        SCOPED_TRACE(book);
        auto* screen = new reports::attribute_book_screen(s, *reports::find_attribute_book(QString::fromLatin1(book)));
        screen->show();
        widgets::data_grid* g = screen->grid(1);
        screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/12/29"));
        ASSERT_TRUE(screen->calculate());
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        ASSERT_GT(g->row_count(), 0);
        const auto shown = [g](int row, const char* column) {
            return g->model()->index(row, g->column_index(QString::fromLatin1(column))).data(Qt::DisplayRole).toString().trimmed();
        };
        for (int i = 0; i < g->row_count(); ++i) {
            EXPECT_EQ(shown(i, "center"), QStringLiteral("02")) << i;
            EXPECT_EQ(shown(i, "center_name"), QStringLiteral("مرکز دوم")) << i;
        }
        delete screen;
    }
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// Every attribute book but the purchase currency book shows a right-aligned cell without the
// blanks around its text; a column aligned otherwise keeps them. The invoice numbers, the batches,
// an international name and a unit serial of the fixture's invoices are stored with blanks.
TEST_P(attribute_books_test, an_attribute_book_trims_its_right_aligned_cells) {
    book_test::fill_purchases(conn());
    book_test::create_serial_table(conn());
    conn().exec(QStringLiteral("INSERT INTO sale_book_serial (serial, no_sanad, part, serial_in, serial_out, company) "
                               "VALUES (2, 1, 'P1', '  A7  ', ' B7 ', 1), (1, 2, 'P1', '  A7  ', ' B7 ', 1)"));
    conn().exec(QStringLiteral("UPDATE sale_book SET factor = '  F7  ' WHERE serial = 2 AND no_sanad = 1 AND company = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book SET factor = '  F7  ' WHERE serial = 1 AND no_sanad = 2 AND company = 1"));
    conn().exec(QStringLiteral("UPDATE stock_part SET name_latin = '  NUT  ' WHERE number = 'P1' AND company = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET lot_number = '  L7  ', dollar = 5 WHERE company = 1"));
    // The printed number stands right-aligned (and trimmed) on the currency, expiry and serial
    // books, centred (as stored) on the attribute and international-code books.
    const struct {
        const char* book;
        const char* number;  // the column of the printed number
        bool number_trimmed;
        const char* column;  // a right-aligned text column besides the invoice number
        bool trims;
    } cases[] = {{"sale_book_dish", "factor", false, "factor", true},
                 {"kharid_book_dish", "factor", false, "factor", true},
                 {"sale_book_dollar", "serial", true, "serial", true},
                 {"kharid_book_dollar", "factor", false, "factor", false},
                 {"sale_book_latin", "serial", false, "name_latin", true},
                 {"sale_book_expire", "factor", true, "lot_number", true},
                 {"kharid_book_expire", "factor", true, "lot_number", true},
                 {"sale_book_serial", "factor", true, "serial_in", true},
                 {"kharid_book_serial", "factor", true, "serial_in", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.book);
        auto* screen = new reports::attribute_book_screen(s, *reports::find_attribute_book(QString::fromLatin1(c.book)));
        screen->show();
        widgets::data_grid* g = screen->grid(1);
        screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/12/29"));
        ASSERT_TRUE(screen->calculate());
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        int row = -1;
        for (int i = 0; i < g->row_count(); ++i)
            if (g->source().text_at(i, QStringLiteral("factor")).contains(QStringLiteral("F7")) &&
                g->source().text_at(i, QStringLiteral("part")).trimmed() == QStringLiteral("P1"))
                row = i;
        ASSERT_GE(row, 0);
        const auto shown = [g, row](const char* column) {
            return g->model()->index(row, g->column_index(QString::fromLatin1(column))).data(Qt::DisplayRole).toString();
        };
        const QString number = QString::fromLatin1(c.number);
        EXPECT_EQ(shown(c.number), c.number_trimmed ? QStringLiteral("F7") : QStringLiteral("  F7  "));
        if (QString::fromLatin1(c.column) != number) {
            const QString stored = g->source().text_at(row, g->column(QString::fromLatin1(c.column)).bound_field());
            ASSERT_NE(stored.trimmed(), stored);
            EXPECT_EQ(shown(c.column), stored.trimmed());
        }
        // Turned the other way, the number column turns its trimming with it where the book trims.
        g->set_column_alignment(number, c.number_trimmed ? widgets::cell_alignment::centre : widgets::cell_alignment::leading);
        EXPECT_EQ(shown(c.number), !c.number_trimmed && c.trims ? QStringLiteral("F7") : QStringLiteral("  F7  "));
        EXPECT_TRUE(prompts.errors.isEmpty());
        delete screen;
    }
}

// The sales attribute book draws a return's line in red with its quantity below zero and a zero
// discount empty; with lines listed a rial total of 0 shows empty, the quantity "0.0"-style in its
// pattern; clearing empties the grid and puts its columns back in their saved places.
TEST_P(attribute_books_test, an_attribute_book_shows_returns_in_red_zero_discounts_empty_and_clears_to_its_layout) {
    conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, "
                               "company) VALUES (2, 7, '702', '1403/02/16', 1, '1002', '1', '01', 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, amount, "
                               "sum_takhfif_row, sum_mandeh, sum_arzesh_row, description, company) VALUES "
                               "(2, 7, 1, '1403/02/16', 'P1', -1, 0, 0, 0, 0, 0, '', 1)"));
    auto* screen = new reports::attribute_book_screen(s, *reports::find_attribute_book(QStringLiteral("sale_book_dish")));
    screen->show();
    screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/12/29"));
    screen->findChild<QCheckBox*>(QStringLiteral("mby_pass"))->setChecked(true);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    widgets::data_grid* g = screen->grid(1);
    ASSERT_EQ(g->row_count(), 1);
    const auto shown = [g](const char* column, int role) {
        return g->model()->index(0, g->column_names().indexOf(QString::fromLatin1(column))).data(role);
    };
    EXPECT_EQ(shown("quantity", Qt::DisplayRole).toString(), QStringLiteral("-1.0"));
    for (const char* column : {"quantity", "part_name", "factor"})
        EXPECT_EQ(shown(column, Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0)) << column;
    EXPECT_EQ(shown("sum_takhfif_row", Qt::DisplayRole).toString(), QString());
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_quantity"))->text(), QStringLiteral("1.0"));
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QString());
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_fee"))->text(), QString());
    // An invoice's line is drawn as it is.
    screen->findChild<QCheckBox*>(QStringLiteral("mby_pass"))->setChecked(false);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_GT(g->row_count(), 0);
    EXPECT_NE(shown("quantity", Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    const QStringList saved = g->visual_order();
    g->move_column(saved.last(), 0);
    ASSERT_NE(g->visual_order(), saved);
    screen->clear();
    EXPECT_EQ(g->row_count(), 0);
    EXPECT_EQ(g->visual_order(), saved);
    for (const char* label : {"sum_quantity", "sum_amount", "sum_fee"})
        EXPECT_EQ(screen->total_label(QString::fromLatin1(label))->text(), QStringLiteral("0")) << label;
    EXPECT_TRUE(prompts.errors.isEmpty());
    delete screen;
}

TEST_P(attribute_books_test, an_attribute_book_shows_its_first_lines_with_the_totals_of_all_and_reads_the_rest) {
    {
        db::transaction tx(conn());
        for (int radif = 10; radif < 610; ++radif)
            conn().exec(
                QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                               "amount, sum_takhfif_row, sum_mandeh, sum_arzesh_row, description, company) "
                               "SELECT serial, no_sanad, ?, date, 'P3', 0.5, 10, 5, 0, 5, 0, '', company "
                               "FROM sale_book WHERE serial = 1 AND no_sanad = 1 AND company = 1"),
                {radif});
        tx.commit();
    }
    auto* screen =
        new reports::attribute_book_screen(s, *reports::find_attribute_book(QStringLiteral("sale_book_expire")));
    screen->resize(1400, 900);
    screen->show();
    screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))
        ->set_date_text(QStringLiteral("1403/12/29"));
    widgets::data_grid* g = screen->grid(1);
    for (const rest_read how : {rest_read::by_scrolling, rest_read::by_tool, rest_read::while_idle}) {
        SCOPED_TRACE(rest_read_names[int(how)]);
        test_db::idle_reads_held held;
        ASSERT_TRUE(screen->calculate());
        EXPECT_EQ(wait_run(screen), std::optional<bool>(true));
        EXPECT_EQ(g->row_count(), 500);
        EXPECT_TRUE(g->has_rest());
        EXPECT_EQ(screen->total_label(QStringLiteral("sum_quantity"))->text(), QStringLiteral("306.5"));
        EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("14,800"));
        EXPECT_EQ(screen->total_label(QStringLiteral("sum_fee"))->text(), QStringLiteral("48"));
        // Scrolled, the grid is on screen: its tab is the current one.
        if (how == rest_read::by_scrolling) screen->tabs()->setCurrentWidget(g->parentWidget());
        test_db::read_rest(g, how, held);
        EXPECT_EQ(g->row_count(), 604);
        EXPECT_EQ(g->source().record_count(), 604);
        EXPECT_FALSE(g->has_rest());
        // In the book's order, each line once: the added lines of the first invoice, then the others.
        const db::row_set& shown = g->source();
        EXPECT_EQ(shown.value_at(501, QStringLiteral("radif")).toInt(), 509);
        EXPECT_EQ(shown.value_at(603, QStringLiteral("serial")).toInt(), 2);
    }
    // A book of fewer lines than a page has nothing more to read.
    screen->findChild<QLineEdit*>(QStringLiteral("mquantity1"))->setText(QStringLiteral("1"));
    ASSERT_TRUE(screen->calculate());
    EXPECT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(g->row_count(), 3);
    EXPECT_FALSE(g->has_rest());
    EXPECT_TRUE(prompts.errors.isEmpty());
    delete screen;
}

// The texts a printed page shows, by the control that drew them, in drawing order.
using test_db::texts_of;

// The attribute books' lists of classes, groups and attribute values take only their own entries:
// a typed text no entry holds is refused on leaving the box and again at calculation. The item
// list offers the active items that may be sold (bought, on the purchase books). The purchase
// nature is chosen from its list only, and the purchase serial book has none.
TEST_P(attribute_books_test, an_attribute_book_list_takes_only_its_own_entries) {
    masterdata_test::create_tables(conn(), {QStringLiteral("list_group")});
    conn().exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company) VALUES ('1', 'لبنيات', 15, 1)"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 1 WHERE number = 'P1' AND company = 1"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_kharid = 1 WHERE number = 'P2' AND company = 1"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 0, active_sale = 1, active_kharid = 1 WHERE number = 'P3' "
                               "AND company = 1"));
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    auto* screen = new reports::attribute_book_screen(s, *reports::find_attribute_book(QStringLiteral("sale_book_dish")));
    screen->show();
    // A figure box shows, once left, the whole number the calculation reads; a zero shows empty.
    for (const auto& [typed, shown] : {std::pair{"12.6", "13"}, std::pair{"250000", "250,000"}, std::pair{"0", ""}}) {
        auto* q = screen->findChild<QLineEdit*>(QStringLiteral("mquantity1"));
        q->setText(QString::fromLatin1(typed));
        emit q->editingFinished();
        EXPECT_EQ(q->text(), QString::fromLatin1(shown)) << typed;
    }
    const db::row_set& sold = screen->findChild<widgets::lookup_combo*>(QStringLiteral("part_list"))->rows();
    ASSERT_EQ(sold.record_count(), 1);
    EXPECT_EQ(sold.value_at(0, QStringLiteral("number")).toString(), QStringLiteral("P1"));
    for (const auto& [box, typed, refused] :
         {std::tuple{"mtabag", "نيست", true}, std::tuple{"mtabag", "لبنيات", false}, std::tuple{"mgroup", "نيست", true},
          std::tuple{"dish_list", "نيست", true}, std::tuple{"mtabag", "", false}}) {
        SCOPED_TRACE(std::string(box) + " " + typed);
        auto* b = screen->findChild<widgets::lookup_combo*>(QString::fromLatin1(box));
        ASSERT_NE(b, nullptr);
        b->setEditText(QString::fromUtf8(typed));
        prompts.messages.clear();
        EXPECT_EQ(b->leave(), !refused);
        EXPECT_EQ(prompts.messages.size(), refused ? 1 : 0);
        if (refused) {
            EXPECT_FALSE(screen->calculate());
            EXPECT_EQ(prompts.messages.value(prompts.messages.size() - 1), invalid);
        }
        b->setEditText(QString());
    }
    screen->close();
    if (!conn().table_exists(QStringLiteral("stock_in_out")))
        masterdata_test::create_tables(conn(), {QStringLiteral("stock_in_out")});
    conn().exec(QStringLiteral("INSERT INTO stock_in_out (code, name, company) VALUES (1, 'خريد داخلي', 1), "
                               "(1, 'برگشت', 1)"));
    for (const auto& [book, nature] : {std::pair{"kharid_book_dish", true}, std::pair{"kharid_book_serial", false}}) {
        SCOPED_TRACE(book);
        auto* purchase = new reports::attribute_book_screen(s, *reports::find_attribute_book(QString::fromLatin1(book)));
        auto* n = purchase->findChild<widgets::lookup_combo*>(QStringLiteral("min_out"));
        EXPECT_EQ(n != nullptr, nature);
        if (n) {
            // Typing changes nothing; the nature is set by choosing a row of its list, and its
            // text is the filter.
            purchase->show();
            n->setFocus();
            QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("خ"));
            QApplication::sendEvent(n, &typed);
            EXPECT_EQ(n->currentText(), QString());
            ASSERT_EQ(n->rows().record_count(), 1);
            ASSERT_TRUE(n->set_position(0));
            EXPECT_EQ(purchase->filters().in_out, QStringLiteral("خريد داخلي"));
        }
        // A 12-digit amount or a 9-digit quantity fits with its separators; the serial book's
        // first internal serial takes 10 characters, its second 20.
        for (const auto& [box, limit] : {std::pair{"mamount1", 15}, std::pair{"mquantity2", 11}, std::pair{"mserial1", 10}})
            EXPECT_EQ(purchase->findChild<QLineEdit*>(QString::fromLatin1(box))->maxLength(), limit) << box;
        if (!nature) {
            EXPECT_EQ(purchase->findChild<QLineEdit*>(QStringLiteral("mserial_in1"))->maxLength(), 10);
            EXPECT_EQ(purchase->findChild<QLineEdit*>(QStringLiteral("mserial_in2"))->maxLength(), 20);
        }
        const db::row_set& bought = purchase->findChild<widgets::lookup_combo*>(QStringLiteral("part_list"))->rows();
        ASSERT_EQ(bought.record_count(), 1);
        EXPECT_EQ(bought.value_at(0, QStringLiteral("number")).toString(), QStringLiteral("P2"));
        delete purchase;
    }
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// The attribute books' pickers show their own columns of the shared lists, code first; the person
// lists keep the kind hidden, after the name on the sales expiry book (and on its agents' list
// on the sales expiry, international-code and serial books). The additions list shows amount,
// percentage and name and gives the hidden code; the purchase nature list has no blank entry and
// the currency list ends in an entry of blanks. F9 narrows the item list without dropping it down.
TEST_P(attribute_books_test, an_attribute_book_picker_shows_the_book_s_own_columns) {
    conn().exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, num_add, percent_add, company) VALUES "
                               "('3', ' عوارض شهرداري ', 0, 3, 1)"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 1 WHERE company = 1"));
    conn().exec(QStringLiteral("INSERT INTO sale_visitor (person, no_sanad, company) VALUES ('1001', 1, 1)"));  // no title
    conn().exec(QStringLiteral("INSERT INTO sale_agent (person, no_sanad, company) VALUES ('1001', 2, 1)"));
    conn().exec(QStringLiteral("DELETE FROM center"));
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('03', ' مرکز سوم ', 1)"));
    if (!conn().table_exists(QStringLiteral("projeh"))) masterdata_test::create_tables(conn(), {QStringLiteral("projeh")});
    conn().exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('J1', ' پروژه يك ', 1)"));
    const auto captions = [](widgets::lookup_combo* p) {
        QStringList out;
        for (const widgets::grid_column& c : p->list().columns())
            out << (c.visible ? c.caption : QStringLiteral("-") + c.name);
        return out;
    };
    const QStringList code_name_kind = {QStringLiteral("سريال"), QStringLiteral("-no_person"), QStringLiteral("نام")};
    const QStringList code_kind_name = {QStringLiteral("سريال"), QStringLiteral("نام"), QStringLiteral("-no_person")};
    for (const auto& [book, person, agent] :
         {std::tuple{"sale_book_dish", code_name_kind, code_name_kind}, std::tuple{"sale_book_expire", code_kind_name, code_kind_name},
          std::tuple{"sale_book_latin", code_name_kind, code_kind_name}, std::tuple{"kharid_book_expire", code_name_kind, code_name_kind},
          std::tuple{"kharid_book_dish", code_name_kind, code_name_kind}, std::tuple{"kharid_book_dollar", code_name_kind, code_name_kind},
          std::tuple{"kharid_book_serial", code_name_kind, code_name_kind}}) {
        SCOPED_TRACE(book);
        auto* screen = new reports::attribute_book_screen(s, *reports::find_attribute_book(QString::fromLatin1(book)));
        const auto picker = [&](const char* name) {
            auto* p = screen->findChild<widgets::lookup_combo*>(QString::fromLatin1(name));
            EXPECT_NE(p, nullptr) << name;
            return p;
        };
        EXPECT_EQ(captions(picker("stock_list")), (QStringList{QStringLiteral("كد انبار"), QStringLiteral("نام انبار")}));
        EXPECT_EQ(captions(picker("part_list")), (QStringList{QStringLiteral("كد كالا"), QStringLiteral("نام كالا")}));
        EXPECT_EQ(captions(picker("center_list")), (QStringList{QStringLiteral("مركز"), QStringLiteral("نام")}));
        EXPECT_EQ(captions(picker("projeh_list")), (QStringList{QStringLiteral("پروژه"), QStringLiteral("نام")}));
        EXPECT_EQ(captions(picker("person_list")), person);
        EXPECT_EQ(captions(picker("person_list_sale")), agent);
        {
            // The centre names show trimmed in `center_list`, as stored in `center_list1`; the
            // project names trimmed but on the purchase attribute and the sales expiry books.
            const QString b = QString::fromLatin1(book);
            const auto first_name = [&](const char* list, const char* column) {
                const db::row_set rows = picker(list)->rows();
                return rows.record_count() == 1 ? rows.text_at(0, QString::fromLatin1(column)) : QStringLiteral("(rows)");
            };
            EXPECT_EQ(first_name("center_list", "center_name"), QStringLiteral("مرکز سوم"));
            if (screen->findChild<widgets::lookup_combo*>(QStringLiteral("center_list1"))) {
                EXPECT_EQ(first_name("center_list1", "center_name"), QStringLiteral(" مرکز سوم "));
            }
            const bool projects_as_stored = b == QStringLiteral("kharid_book_dish") || b == QStringLiteral("sale_book_expire");
            EXPECT_EQ(first_name("projeh_list", "projeh_name"),
                      projects_as_stored ? QStringLiteral(" پروژه يك ") : QStringLiteral("پروژه يك"));
        }
        {
            // The agent's name joins family, name and title by single blanks; the international-code
            // book and the purchase books but the serial one leave the whole as it comes, the
            // others trim it.
            const QString b = QString::fromLatin1(book);
            const db::row_set agents = picker("person_list_sale")->rows();
            ASSERT_EQ(agents.record_count(), 1);
            const bool as_joined = b == QStringLiteral("sale_book_latin") ||
                                   (b.startsWith(QStringLiteral("kharid")) && b != QStringLiteral("kharid_book_serial"));
            EXPECT_EQ(agents.text_at(0, QStringLiteral("name")),
                      as_joined ? QStringLiteral("احمدي علي ") : QStringLiteral("احمدي علي"));
        }
        widgets::lookup_combo* adds = screen->findChild<widgets::lookup_combo*>(QStringLiteral("add_menus_list"));
        if (!adds) {  // the currency books have no additions list
            delete screen;
            continue;
        }
        EXPECT_EQ(captions(adds), (QStringList{QStringLiteral("مبلغ"), QStringLiteral("درصد"), QStringLiteral("نام"),
                                               QStringLiteral("-serial")}));
        ASSERT_EQ(adds->rows().record_count(), 1);
        ASSERT_TRUE(adds->set_position(0));
        EXPECT_EQ(adds->currentText(), QStringLiteral("عوارض شهرداري"));
        EXPECT_EQ(screen->filters().add_menu, QStringLiteral("3"));
        if (auto* nature = screen->findChild<QComboBox*>(QStringLiteral("min_out"))) {
            for (int i = 0; i < nature->count(); ++i) EXPECT_FALSE(nature->itemText(i).trimmed().isEmpty());
        }
        delete screen;
    }
    auto* dollar = new reports::attribute_book_screen(s, *reports::find_attribute_book(QStringLiteral("sale_book_dollar")));
    auto* currencies = dollar->findChild<QComboBox*>(QStringLiteral("mNO_DOLLAR"));
    ASSERT_NE(currencies, nullptr);
    ASSERT_GT(currencies->count(), 0);
    EXPECT_EQ(currencies->itemText(currencies->count() - 1), QString(20, u' '));
    EXPECT_EQ(dollar->findChild<widgets::lookup_combo*>(QStringLiteral("add_menus_list")), nullptr);
    auto* items = dollar->findChild<widgets::lookup_combo*>(QStringLiteral("part_list"));
    dollar->show();
    items->setFocus();
    items->setEditText(QStringLiteral("پيچ"));
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(items->lineEdit(), &f9);
    EXPECT_EQ(items->rows().record_count(), 1);
    EXPECT_EQ(items->currentText(), QStringLiteral("پيچ"));
    EXPECT_FALSE(items->view()->isVisible());
    EXPECT_TRUE(prompts.errors.isEmpty());
    delete dollar;
}

// On an attribute book a typed item or person passes only when it is the name last chosen from
// its list, even where another entry of the list carries that exact name; the calculation reads
// the code of that choice, which emptying the box does not forget.
TEST_P(attribute_books_test, an_attribute_book_item_or_person_must_be_the_one_last_chosen) {
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 1 WHERE number = 'P1' AND company = 1"));
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    auto* screen = new reports::attribute_book_screen(s, *reports::find_attribute_book(QStringLiteral("sale_book_dish")));
    screen->show();
    for (const auto& [list, code_box] : {std::pair{"part_list", "mpart_code"}, std::pair{"person_list", "mperson_code"}}) {
        SCOPED_TRACE(list);
        auto* p = screen->findChild<widgets::lookup_combo*>(QString::fromLatin1(list));
        ASSERT_NE(p, nullptr);
        ASSERT_GT(p->rows().record_count(), 0);
        const QString name = p->rows().text_at(0, p->display_column()).trimmed();
        const QString code = p->rows().text_at(0, p->value_column()).trimmed();
        auto* chosen_code = screen->findChild<QLineEdit*>(QString::fromLatin1(code_box));
        ASSERT_NE(chosen_code, nullptr);
        const auto leaves_with = [&](const QString& typed) {
            prompts.messages.clear();
            p->setEditText(typed);
            const bool passed = p->leave();
            EXPECT_EQ(prompts.messages, passed ? QStringList() : QStringList{invalid}) << typed.toStdString();
            return passed;
        };
        EXPECT_FALSE(leaves_with(name));  // typed, never chosen
        EXPECT_TRUE(leaves_with(QString()));
        emit p->activated(0);
        EXPECT_EQ(chosen_code->text(), code);
        EXPECT_TRUE(leaves_with(name));
        EXPECT_TRUE(leaves_with(QStringLiteral(" ") + name + QStringLiteral(" ")));
        EXPECT_FALSE(leaves_with(name + QStringLiteral("x")));
        EXPECT_TRUE(leaves_with(QString()));
        EXPECT_EQ(chosen_code->text(), code);
        p->setEditText(name);
        const reports::attribute_book_filters f = screen->filters();
        EXPECT_EQ(QString::fromLatin1(list) == QStringLiteral("part_list") ? f.part : f.person, code);
        p->setEditText(QString());
    }
    EXPECT_TRUE(prompts.errors.isEmpty());
    delete screen;
}

// The attribute books print each line's warehouse, and head the attribute columns with the
// company's own names of the attribute and its serial (empty names head them empty).
TEST_P(attribute_books_test, the_attribute_book_prints_its_warehouse_and_the_company_attribute_names) {
    using Qt::StringLiterals::operator""_s;
    const db::row_set rows({u"FACTOR"_s, u"DATE"_s, u"PART"_s, u"PART_NAME"_s, u"dish"_s, u"dish_serial"_s,
                            u"PERSON_NAME"_s, u"STOCK_NAME"_s, u"QUANTITY"_s, u"FEE"_s, u"AMOUNT"_s},
                           {{u"12"_s, u"1403/02/01"_s, u"P1"_s, u"ميز"_s, u"قرمز"_s, u"S1"_s, u"احمدي"_s, u"انبار يك"_s,
                             2, 1250, 2500}});
    conn().exec(QStringLiteral("DROP TABLE stock_setup"));
    masterdata_test::create_upgraded_table(conn(), QStringLiteral("stock_setup"));
    conn().exec(QStringLiteral("INSERT INTO stock_setup (company, dish_name, dish_name2) VALUES (1, 'رنگ', 'شماره رنگ')"));
    for (const auto& [layout, kind, serial] :
         {std::tuple{u"sale_book_dish_REP"_s, u"رنگ"_s, u"شماره رنگ"_s}, std::tuple{u"kharid_BOOK_dish_REP"_s, u"رنگ"_s, u"شماره رنگ"_s},
          std::tuple{u"sale_book_dish_REP"_s, QString(), QString()}}) {
        SCOPED_TRACE(layout.toStdString());
        if (kind.isEmpty()) conn().exec(QStringLiteral("UPDATE stock_setup SET dish_name = '', dish_name2 = ''"));
        const reports::printed_book p = reports::print_book(layout, rows, {}, s);
        ASSERT_EQ(p.document.pages.size(), 1u);
        EXPECT_EQ(texts_of(p.document, u"Field346"_s), QStringList{u"انبار يك"_s});
        EXPECT_EQ(texts_of(p.document, u"Field345"_s), QStringList{u"انبار"_s});
        // An empty heading draws nothing.
        EXPECT_EQ(texts_of(p.document, u"dish2"_s).join(u'|'), kind);
        EXPECT_EQ(texts_of(p.document, u"dish1"_s).join(u'|'), serial);
        EXPECT_EQ(texts_of(p.document, u"FEE"_s), QStringList{u"1,250"_s});
        // The amount stays the amount, not the unit price the serial books print in a box of the
        // same name.
        EXPECT_EQ(texts_of(p.document, u"Field261"_s), QStringList{u"2,500"_s});
    }
}

// The attribute, expiry and international-code books print the item's name, the person right
// after the item (and its warehouse) and their own columns after it: expiry, production and
// batch; code and name; the attribute and its serial.
TEST_P(attribute_books_test, the_attribute_books_print_the_person_before_their_own_columns) {
    using Qt::StringLiterals::operator""_s;
    const db::row_set rows({u"FACTOR"_s, u"DATE"_s, u"PART"_s, u"PART_NAME"_s, u"dish"_s, u"dish_serial"_s,
                            u"PERSON_NAME"_s, u"STOCK_NAME"_s, u"lot_number"_s, u"tolid_date"_s, u"expire_date"_s,
                            u"number_latin"_s, u"name_latin"_s, u"QUANTITY"_s, u"FEE"_s, u"AMOUNT"_s},
                           {{u"12"_s, u"1403/02/01"_s, u"P1"_s, u"ميز"_s, u"قرمز"_s, u"S1"_s, u"احمدي"_s, u"انبار يك"_s,
                             u"L1"_s, u"1403/01/01"_s, u"1405/01/01"_s, u"X1"_s, u"NUT"_s, 2, 1250, 2500}});
    for (const auto& [layout, order] :
         {std::pair{u"sale_BOOK_EXPIRE_REP"_s, QStringList{u"ميز"_s, u"احمدي"_s, u"1405/01/01"_s, u"1403/01/01"_s, u"L1"_s}},
          std::pair{u"kharid_BOOK_EXPIRE_REP"_s, QStringList{u"ميز"_s, u"احمدي"_s, u"1405/01/01"_s, u"1403/01/01"_s, u"L1"_s}},
          std::pair{u"sale_book_latin_REP"_s, QStringList{u"ميز"_s, u"احمدي"_s, u"X1"_s, u"NUT"_s}},
          std::pair{u"sale_book_dish_REP"_s, QStringList{u"ميز"_s, u"انبار يك"_s, u"احمدي"_s, u"قرمز"_s, u"S1"_s}},
          std::pair{u"kharid_BOOK_dish_REP"_s, QStringList{u"ميز"_s, u"انبار يك"_s, u"احمدي"_s, u"قرمز"_s, u"S1"_s}}}) {
        SCOPED_TRACE(layout.toStdString());
        const reports::printed_book p = reports::print_book(layout, rows, {}, s);
        ASSERT_EQ(p.document.pages.size(), 1u);
        // The line's texts from the right edge of the page.
        std::vector<std::pair<double, QString>> line;
        for (const report::page_item& i : p.document.pages[0].items)
            if (i.kind == report::item_kind::text && order.contains(i.text)) line.emplace_back(i.box.left(), i.text);
        std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        QStringList shown;
        for (const auto& [left, text] : line) shown << text;
        EXPECT_EQ(shown, order);
        if (layout.contains(u"EXPIRE"_s)) {
            EXPECT_EQ(texts_of(p.document, u"Head8"_s), QStringList{u"اعتبار"_s});
            EXPECT_EQ(texts_of(p.document, u"Head7"_s), QStringList{u"توليد"_s});
        }
    }
}

// The serial books print the document serial, the person before the serials and warranty dates,
// the unit price by its own figures, and no quantity, amount or totals.
TEST_P(attribute_books_test, the_serial_books_print_their_own_columns_without_totals) {
    using Qt::StringLiterals::operator""_s;
    const db::row_set rows({u"serial"_s, u"FACTOR"_s, u"DATE"_s, u"PART"_s, u"PART_NAME"_s, u"PERSON_NAME"_s,
                            u"serial_in"_s, u"serial_out"_s, u"date1"_s, u"date2"_s, u"fee"_s, u"QUANTITY"_s, u"AMOUNT"_s},
                           {{7, u"12"_s, u"1403/02/01"_s, u"P1"_s, u"ميز"_s, u"احمدي"_s, u"A1"_s, u"B1"_s,
                             u"1403/02/01"_s, u"1404/02/01"_s, 1500, 1, 1500},
                            {8, u"13"_s, u"1403/02/03"_s, u"P1"_s, u"ميز"_s, u"رضايي"_s, u"A2"_s, u"B2"_s,
                             u"    /  /  "_s, u"    /  /  "_s, u"1500.25"_s, 1, u"1500.25"_s},
                            {9, u"14"_s, u"1403/02/04"_s, u"P2"_s, u"صندلي"_s, u"رضايي"_s, u"A3"_s, u"B3"_s,
                             u"    /  /  "_s, u"    /  /  "_s, 0, 1, 0}});
    for (const auto& [layout, person] : {std::pair{u"sale_book_serial_REP"_s, u"نام خريدار"_s},
                                         std::pair{u"kharid_book_serial_REP"_s, u"نام فروشنده"_s}}) {
        SCOPED_TRACE(layout.toStdString());
        const reports::printed_book p = reports::print_book(layout, rows, {}, s);
        ASSERT_EQ(p.document.pages.size(), 1u);
        EXPECT_EQ(texts_of(p.document, u"Field351"_s), (QStringList{u"7"_s, u"8"_s, u"9"_s}));
        const QStringList fees = texts_of(p.document, u"Field261"_s);
        ASSERT_GE(fees.size(), 2);
        EXPECT_EQ(fees.mid(0, 2), (QStringList{u"1,500"_s, u"1,500.25"_s}));
        if (fees.size() > 2) {
            EXPECT_TRUE(fees[2].isEmpty());  // a price of 0 prints nothing
        }
        EXPECT_EQ(texts_of(p.document, u"part_name_text"_s).value(2), u"صندلي"_s);
        // The cells `QUANTITY` and `fee` hold the warranty dates they are bound to.
        EXPECT_EQ(texts_of(p.document, u"QUANTITY"_s).mid(0, 2), (QStringList{u"1403/02/01"_s, u"    /  /  "_s}));
        EXPECT_EQ(texts_of(p.document, u"fee"_s).value(0), u"1404/02/01"_s);
        // The person stands right of (before) the serials and the warranty dates.
        QHash<QString, double> left;
        for (const report::page_item& i : p.document.pages.front().items) {
            left.insert(i.text, i.box.left());
            EXPECT_FALSE(i.name.startsWith(u"page_"_s) || i.name.startsWith(u"grand_"_s)) << i.name.toStdString();
            EXPECT_NE(i.text, u"تعداد"_s);
            EXPECT_NE(i.text, u"مبلغ"_s);
        }
        ASSERT_TRUE(left.contains(person));
        for (const QString& after : {u"سريال داخلي"_s, u"سريال خارجي"_s, u"شروع گارانتي"_s, u"پايان گارانتي"_s})
            EXPECT_GT(left.value(person), left.value(after)) << after.toStdString();
    }
}

ZAVLIN_BOTH_BACKENDS(attribute_books_test);

}  // namespace
