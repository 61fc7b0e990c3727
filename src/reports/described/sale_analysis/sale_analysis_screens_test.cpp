// The tax and discount analyses offscreen, on both back-ends, against the book fixture
// (book_fixture.h): the person list, the tabs, the purchase natures and the zero figures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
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
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

#include "../masterdata/masterdata_fixture.h"
#include "book_fixture.h"
#include "book_screen_test.h"
#include "keyed_stub.h"
#include "library/listed_rows.h"
#include "library/print_layouts.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/db/value_text.h"
#include "platform/report/layout_store.h"
#include "platform/report/report_page.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "report_screen_test.h"
#include "reports/book_printing.h"
#include "reports/described/attribute_books/attribute_book_screen.h"
#include "reports/described/doc_summary/sale_summary_screen.h"
#include "reports/described/invoice_books/kharid_book_screen.h"
#include "reports/described/invoice_books/sale_book_screen.h"
#include "reports/described/proforma_book/sale_book_pish_screen.h"
#include "reports/described/sale_analysis/sale_analysis_screen.h"
#include "reports/kharid_book_query.h"
#include "reports/profit_printing.h"
#include "reports/report_frame.h"
#include "reports/report_launcher.h"
#include "reports/report_rights_store.h"
#include "reports/report_screen_parts.h"
#include "reports/report_screens.h"
#include "sales/sale_sanad.h"
#include "sales/sale_sodor_haval.h"

namespace {

using reports::report_side;

// How a book's grid comes to hold the lines after its first page.
using test_db::rest_read;
using test_db::rest_read_names;

class sale_analysis_test : public test_db::book_screen_test {
protected:
    QTreeWidgetItem* leaf(QTreeWidget* tree, const QString& caption) {
        const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

// A report grid's columns are locked but for the edit columns; both keep what they were given.
using test_db::texts_of;

// The analyses' person list shows the serial, the kind and the name, and holds the person last
// chosen in two hidden boxes: the list standing on another row meanwhile changes neither the
// serial filtered on nor the name that passes the leave check. The centre list shows its code,
// then the name.
TEST_P(sale_analysis_test, analysis_person_list_holds_the_last_chosen_person) {
    using kind = reports::sale_analysis_screen::kind;
    for (kind k : {kind::vat, kind::discount, kind::kharid_vat}) {
        auto* screen = new reports::sale_analysis_screen(s, k);
        SCOPED_TRACE(screen->objectName().toStdString());
        screen->show();
        auto shown_columns = [](widgets::lookup_combo* list) {
            std::vector<std::pair<QString, QString>> shown;
            for (const widgets::grid_column& c : list->list().columns())
                if (c.visible) shown.emplace_back(c.name, c.caption);
            return shown;
        };
        auto* persons = screen->findChild<widgets::lookup_combo*>(QStringLiteral("person_list"));
        ASSERT_NE(persons, nullptr);
        EXPECT_EQ(shown_columns(persons),
                  (std::vector<std::pair<QString, QString>>{{QStringLiteral("serial"), QStringLiteral("سريال")},
                                                            {QStringLiteral("no_person"), QString()},
                                                            {QStringLiteral("name"), QStringLiteral("نام")}}));
        if (auto* centres = screen->findChild<widgets::lookup_combo*>(QStringLiteral("center_list1"))) {
            EXPECT_EQ(shown_columns(centres),
                      (std::vector<std::pair<QString, QString>>{{QStringLiteral("center_code"), QStringLiteral("مركز")},
                                                                {QStringLiteral("center_name"), QStringLiteral("نام")}}));
        } else {
            EXPECT_EQ(k, kind::kharid_vat);
        }
        if (k == kind::vat) {
            // The per-document grids give the province first, the per-buyer grids the city.
            for (int number : {1, 3, 4, 6}) {
                const QStringList columns = screen->grid(number)->column_names();
                EXPECT_EQ(columns.indexOf(QStringLiteral("ostan")) < columns.indexOf(QStringLiteral("city")),
                          number == 1 || number == 4)
                    << number;
            }
        }
        auto* code = screen->findChild<QLineEdit*>(QStringLiteral("mperson_code"));
        auto* name = screen->findChild<QLineEdit*>(QStringLiteral("mperson_name"));
        ASSERT_TRUE(code && name);
        EXPECT_FALSE(code->isVisible() || name->isVisible());
        ASSERT_TRUE(persons->select_value(QStringLiteral("1002")));
        emit persons->chosen(persons->position());
        const QString chosen = persons->currentText().trimmed();
        EXPECT_EQ(code->text(), QStringLiteral("1002"));
        EXPECT_EQ(name->text(), chosen);
        // Clearing empties the list but keeps the person held; an empty list filters on no one.
        screen->clear();
        EXPECT_EQ(persons->currentText(), QString());
        EXPECT_EQ(code->text(), QStringLiteral("1002"));
        EXPECT_EQ(name->text(), chosen);
        EXPECT_EQ(screen->filters().person, QString());
        // The list moves to the other person without a choice (as a list read again or narrowed
        // does); the box still shows the chosen name.
        ASSERT_TRUE(persons->select_value(QStringLiteral("1001")));
        const QString other = persons->currentText().trimmed();
        persons->setEditText(chosen);
        EXPECT_EQ(screen->filters().person, QStringLiteral("1002"));
        EXPECT_TRUE(persons->leave());
        // The other person's name typed, not chosen, is refused.
        persons->setEditText(other);
        prompts.messages.clear();
        EXPECT_FALSE(persons->leave());
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages.last(), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
        // Emptied, the box passes and means every person.
        persons->setEditText(QString());
        EXPECT_TRUE(persons->leave());
        EXPECT_EQ(screen->filters().person, QString());
        EXPECT_EQ(code->text(), QString());
        screen->close();
    }
}

// The analyses' filters and buttons stand above the tabs, which hold the result grids alone
// from tab 0, grid k + 1 on tab k.
TEST_P(sale_analysis_test, analysis_tabs_hold_the_result_grids_alone) {
    using kind = reports::sale_analysis_screen::kind;
    const std::vector<std::pair<kind, QStringList>> cases = {
        {kind::vat,
         {QStringLiteral("فاکتور"), QStringLiteral("کالا"), QStringLiteral("خريدار"), QStringLiteral("مرجوعي فاکتور"),
          QStringLiteral("مرجوعي کالا"), QStringLiteral("مرجوعي خريدار")}},
        {kind::kharid_vat, {QStringLiteral("فاکتور"), QStringLiteral("کالا"), QStringLiteral("فروشنده")}},
        {kind::discount, {QStringLiteral("فاکتور"), QStringLiteral("کالا"), QStringLiteral("خريدار")}},
    };
    for (const auto& [k, captions] : cases) {
        auto* screen = new reports::sale_analysis_screen(s, k);
        SCOPED_TRACE(screen->objectName().toStdString());
        screen->show();
        QStringList shown;
        for (int i = 0; i < screen->tabs()->count(); ++i) {
            shown << screen->tabs()->tabText(i);
            EXPECT_EQ(screen->tabs()->widget(i), screen->grid(i + 1)->parentWidget()) << i;
        }
        EXPECT_EQ(shown, captions);
        screen->tabs()->setCurrentIndex(int(captions.size()) - 1);
        for (const char* name : {"mdate1", "person_list", "m_calc", "m_sanad"}) {
            auto* w = screen->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(w, nullptr) << name;
            EXPECT_TRUE(w->isVisible()) << name;
            EXPECT_FALSE(screen->tabs()->isAncestorOf(w)) << name;
        }
        screen->close();
    }
}

// The purchase tax analysis offers the receipt natures that begin with "خريد", none chosen at
// first (every nature) and again after clearing; typing does not move the choice.
TEST_P(sale_analysis_test, purchase_analysis_offers_the_purchase_natures_with_none_chosen) {
    if (!conn().table_exists(QStringLiteral("stock_in_out")))
        masterdata_test::create_tables(conn(), {QStringLiteral("stock_in_out")});
    conn().exec(QStringLiteral("INSERT INTO stock_in_out (code, name, company) VALUES (1, 'خريد داخلي ', 1), "
                               "(1, 'برگشت', 1), (2, 'خريد خارجي', 1), (1, 'خريد خارجي', 1), (1, 'خريد', 2)"));
    auto* screen = new reports::sale_analysis_screen(s, reports::sale_analysis_screen::kind::kharid_vat);
    screen->show();
    auto* natures = screen->findChild<QComboBox*>(QStringLiteral("min_out"));
    ASSERT_NE(natures, nullptr);
    QStringList items;
    for (int i = 0; i < natures->count(); ++i) items << natures->itemText(i);
    EXPECT_EQ(items, (QStringList{QStringLiteral("خريد خارجي"), QStringLiteral("خريد داخلي")}));
    EXPECT_EQ(natures->currentIndex(), -1);
    EXPECT_EQ(screen->filters().in_out, QString());
    natures->setFocus();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("خ"));
    QApplication::sendEvent(natures, &typed);
    EXPECT_EQ(natures->currentIndex(), -1);
    natures->setCurrentIndex(1);
    EXPECT_EQ(screen->filters().in_out, QStringLiteral("خريد داخلي"));
    screen->clear();
    EXPECT_EQ(natures->currentIndex(), -1);
    screen->close();
}

// The analyses show the zero figures of their first columns empty (their amount format shows no
// zero).
TEST_P(sale_analysis_test, analysis_grids_show_the_zero_figures_of_their_first_columns_empty) {
    conn().exec(QStringLiteral("UPDATE sale_book SET sum_takhfif = 100, sum_takhfif_s = 0, sum_amount_f = 7000 "
                               "WHERE no_sanad = 1 AND serial = 1 AND company = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book SET sum_takhfif = 0, sum_takhfif_s = 0, sum_amount_f = 0, sum_amount = 0 "
                               "WHERE no_sanad = 1 AND serial = 2 AND company = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET takhfif = 0, takhfif_s = 0 WHERE company = 1"));
    auto* screen = new reports::sale_analysis_screen(s, reports::sale_analysis_screen::kind::discount);
    screen->show();
    set_year(screen);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    auto shown = [screen](int number, qint64 key, const char* key_column, const char* column) {
        widgets::data_grid* g = screen->grid(number);
        for (int row = 0; row < g->row_count(); ++row)
            if (g->source().value_at(row, QString::fromLatin1(key_column)).toString() == QString::number(key))
                return g->model()
                    ->index(row, g->column_names().indexOf(QString::fromLatin1(column)))
                    .data(Qt::DisplayRole)
                    .toString();
        return QStringLiteral("no row");
    };
    EXPECT_EQ(shown(1, 1, "serial", "sum_takhfif"), QStringLiteral("100"));
    EXPECT_EQ(shown(1, 1, "serial", "sum_takhfif_s"), QString());
    EXPECT_EQ(shown(1, 2, "serial", "sum_takhfif"), QString());
    EXPECT_EQ(shown(1, 2, "serial", "sum_amount_f"), QString());
    widgets::data_grid* buyers = screen->grid(3);
    ASSERT_GT(buyers->row_count(), 0);
    const int row = buyers->source().value_at(0, QStringLiteral("person")).toString() == QStringLiteral("1002") ? 0 : 1;
    auto buyer_cell = [buyers, row](const char* column) {
        return buyers->model()->index(row, buyers->column_names().indexOf(QString::fromLatin1(column))).data().toString();
    };
    EXPECT_EQ(buyer_cell("sum_takhfif"), QString());
    screen->close();
}

// A long analysis shows its first invoices with the totals of every invoice, and reads the others
// as the grid is scrolled, by a tool or while idle: in the end the grid holds the whole invoice
// view, row for row. Emptied, it reads no more.
TEST_P(sale_analysis_test, a_long_analysis_shows_its_first_invoices_and_reads_the_rest_when_needed) {
    using namespace Qt::StringLiterals;
    const int extra = reports::analysis_page_rows + reports::analysis_page_rows / 4;
    {
        db::transaction tx(conn());
        for (const int kind : {1, 2})
            for (int k = 0; k < extra; ++k) {
                conn().exec(
                    u"INSERT INTO sale_book (serial, no_sanad, factor, date, final, batel, person, stock, "
                    u"center, sum_amount, sum_amount_f, sum_takhfif, sum_arzesh, sum_arzesh1, sum_arzesh2, "
                    u"sum_sayer, company) VALUES (?, ?, ?, '1403/11/01', 1, 0, '1001', '1', '01', 10, ?, ?, 3, "
                    u"1, 2, ?, 1)"_s,
                    {100 + k, kind, QString::number(100 + k), 11 + k, k % 7, k % 3});
                conn().exec(
                    u"INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, amount, "
                    u"takhfif, company) VALUES (?, ?, 1, '1403/11/01', 'P1', 1, 10, 10, 1, 1)"_s,
                    {100 + k, kind});
            }
        tx.commit();
    }
    using kind = reports::sale_analysis_screen::kind;
    for (const kind k : {kind::discount, kind::kharid_vat, kind::vat}) {
        const bool purchase = k == kind::kharid_vat;
        SCOPED_TRACE(purchase ? "purchase tax" : k == kind::vat ? "sales tax" : "discounts");
        auto* screen = new reports::sale_analysis_screen(s, k);
        screen->resize(1200, 800);
        screen->show();
        set_year(screen);
        const reports::frame_filters f = screen->filters();
        const db::row_set whole = purchase         ? reports::run_kharid_vat(conn(), 1, f).invoices
                                  : k == kind::vat ? reports::run_sale_vat(conn(), 1, f).invoices
                                                   : reports::run_sale_discounts(conn(), 1, f).invoices;
        ASSERT_GE(whole.record_count(), extra);
        const std::vector<std::pair<QString, QString>> totals =
            purchase ? std::vector<std::pair<QString, QString>>{{u"sum_amount_f1"_s, u"sum_amount_f"_s},
                                                                {u"sum_takhfif1"_s, u"sum_takhfif"_s}}
                     : std::vector<std::pair<QString, QString>>{{u"sum_takhfif1"_s, u"sum_takhfif"_s},
                                                                {u"sum_amount_f1"_s, u"sum_amount_f"_s}};
        for (const rest_read how : {rest_read::by_scrolling, rest_read::by_tool, rest_read::while_idle}) {
            SCOPED_TRACE(rest_read_names[int(how)]);
            test_db::idle_reads_held held;
            ASSERT_TRUE(screen->calculate());
            ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
            widgets::data_grid* g = screen->grid(1);
            EXPECT_EQ(g->row_count(), reports::analysis_page_rows);
            EXPECT_TRUE(g->has_rest());
            for (const auto& [label, column] : totals)
                EXPECT_EQ(screen->total_label(label)->text().remove(u','), reports::column_total(whole, column))
                    << label.toStdString();
            test_db::read_rest(g, how, held);
            ASSERT_EQ(g->row_count(), whole.record_count());
            EXPECT_FALSE(g->has_rest());
            for (int i = 0; i < whole.record_count(); ++i)
                for (const QString& column : whole.columns())
                    ASSERT_EQ(g->source().text_at(i, column), whole.text_at(i, column)) << i << column.toStdString();
        }
        screen->clear();
        EXPECT_EQ(screen->grid(1)->row_count(), 0);
        EXPECT_FALSE(screen->grid(1)->has_rest());
        EXPECT_TRUE(prompts.errors.isEmpty());
        screen->close();
    }
}

ZAVLIN_BOTH_BACKENDS(sale_analysis_test);

}  // namespace
