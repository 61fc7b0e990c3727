// The documents' summaries of sales and purchases offscreen, on both back-ends, against the book
// fixture (book_fixture.h): the checks, the person and agent lists and the invoice they open.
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

class doc_summary_screens_test : public test_db::book_screen_test {
protected:
    QTreeWidgetItem* leaf(QTreeWidget* tree, const QString& caption) {
        const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

// A report grid's columns are locked but for the edit columns; both keep what they were given.
using test_db::texts_of;

TEST_P(doc_summary_screens_test, summary_calculates_at_opening_and_its_checks_stop_at_the_first_fault) {
    conn().exec(QStringLiteral("UPDATE sale_book SET sum_amount = 7000, sum_amount_f = 7000 WHERE serial = 1 AND "
                               "no_sanad = 1 AND company = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book SET serial = 5 WHERE serial = 2 AND no_sanad = 1 AND company = 1"));
    auto* screen = new reports::sale_summary_screen(s, report_side::sale);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));  // the opening calculates
    EXPECT_EQ(screen->grid(1)->row_count(), 2);
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("7,000"));
    EXPECT_EQ(screen->check(reports::order_check::serial),
              QStringLiteral(" لطفا شماره سند 5 با شماره سند قبل آن كنترل گردد "));
    EXPECT_EQ(screen->grid(1)->current_row(), 1);
    EXPECT_EQ(screen->check(reports::order_check::date),
              QStringLiteral(" مشكلي از نظر ترتيب تاريخ در محدوده انتخاب شده وجود ندارد  "));
    EXPECT_EQ(screen->check(reports::order_check::date), QString());  // past the end: nothing until a row is chosen
    // Returns: the stored negative amount shows and totals with its sign reversed.
    conn().exec(QStringLiteral("UPDATE sale_book SET sum_amount = -1000 WHERE no_sanad = 5"));
    screen->findChild<QCheckBox*>(QStringLiteral("mby_pass"))->setChecked(true);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 1);
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("1,000"));
    EXPECT_TRUE(prompts.errors.isEmpty());
    screen->close();
}

// The purchase summary's two checks, in its own words, always walk the whole list from its first
// row, and an all-clear comes back to that row.
TEST_P(doc_summary_screens_test, purchase_summary_checks_walk_the_whole_list) {
    book_test::fill_purchases(conn());
    auto* screen = new reports::sale_summary_screen(s, report_side::kharid);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_GT(screen->grid(1)->row_count(), 0);
    EXPECT_EQ(screen->findChild<QPushButton*>(QStringLiteral("SSCommand2"))->text(), QStringLiteral("كنترل ترتيب سريال"));
    EXPECT_EQ(screen->findChild<QPushButton*>(QStringLiteral("SSCommand3"))->text(), QStringLiteral("كنترل ترتيب تاريخ"));
    EXPECT_EQ(screen->findChild<QPushButton*>(QStringLiteral("SSCommand4")), nullptr);
    screen->grid(1)->set_current(screen->grid(1)->row_count() - 1, screen->grid(1)->column_name(0));
    const QString first = screen->check(reports::order_check::date);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(screen->check(reports::order_check::date), first);  // again from the first row
    if (first == QStringLiteral(" مشكلي از نظر ترتيب تاريخ در محدوده انتخاب شده وجود ندارد  ")) {
        EXPECT_EQ(screen->grid(1)->current_row(), 0);
    }
    screen->close();
}

// The summaries' person lists show the serial, the kind and the name under its own caption; the
// chosen person's serial and name are held beside the list, and the serial filters the rows.
TEST_P(doc_summary_screens_test, summary_person_list_shows_its_own_columns_and_holds_the_chosen_person) {
    book_test::fill_purchases(conn());
    for (const auto& [side, caption] : {std::pair{report_side::sale, QStringLiteral("نام خريدار")},
                                        std::pair{report_side::kharid, QStringLiteral("نام فروشنده")}}) {
        SCOPED_TRACE(caption.toStdString());
        auto* screen = new reports::sale_summary_screen(s, side);
        screen->show();
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        auto* persons = screen->findChild<widgets::lookup_combo*>(QStringLiteral("person_list"));
        ASSERT_NE(persons, nullptr);
        std::vector<std::pair<QString, QString>> shown;
        for (const widgets::grid_column& c : persons->list().columns())
            if (c.visible) shown.emplace_back(c.name, c.caption);
        EXPECT_EQ(shown, (std::vector<std::pair<QString, QString>>{{QStringLiteral("serial"), QStringLiteral("سريال")},
                                                                   {QStringLiteral("no_person"), QString()},
                                                                   {QStringLiteral("name"), caption}}));
        auto* code = screen->findChild<QLineEdit*>(QStringLiteral("mperson_code"));
        auto* name = screen->findChild<QLineEdit*>(QStringLiteral("mperson_name"));
        ASSERT_TRUE(code && name);
        EXPECT_FALSE(code->isVisible());
        ASSERT_TRUE(persons->select_value(QStringLiteral("1002")));
        emit persons->chosen(persons->position());
        EXPECT_EQ(code->text(), QStringLiteral("1002"));
        EXPECT_EQ(name->text(), persons->currentText().trimmed());
        EXPECT_FALSE(name->text().isEmpty());
        EXPECT_EQ(screen->filters().person, QStringLiteral("1002"));
        // The list moving to the other person without a choice changes neither the serial nor
        // the name that passes; the other person's name typed is refused.
        const QString chosen = persons->currentText().trimmed();
        ASSERT_TRUE(persons->select_value(QStringLiteral("1001")));
        const QString other = persons->currentText().trimmed();
        persons->setEditText(chosen);
        EXPECT_EQ(screen->filters().person, QStringLiteral("1002"));
        EXPECT_TRUE(persons->leave());
        persons->setEditText(other);
        prompts.messages.clear();
        EXPECT_FALSE(persons->leave());
        EXPECT_EQ(prompts.messages.size(), 1);
        persons->setEditText(QString());
        EXPECT_EQ(screen->filters().person, QString());
        EXPECT_EQ(code->text(), QString());
        if (side == report_side::sale) {
            // The invoice patterns show each pattern with what it is for; the name is the filter.
            auto* patterns = screen->findChild<widgets::lookup_combo*>(QStringLiteral("minp"));
            ASSERT_NE(patterns, nullptr);
            std::vector<std::pair<QString, QString>> heads;
            for (const widgets::grid_column& c : patterns->list().columns())
                if (c.visible) heads.emplace_back(c.name, c.caption);
            EXPECT_EQ(heads, (std::vector<std::pair<QString, QString>>{
                                 {QStringLiteral("name"), QStringLiteral("الگوي صورتحساب")},
                                 {QStringLiteral("explain"), QStringLiteral("توضيحات")}}));
            QStringList rows;
            for (int i = 0; i < patterns->rows().record_count(); ++i)
                rows << patterns->rows().text_at(i, QStringLiteral("name")) + u'/' +
                            patterns->rows().text_at(i, QStringLiteral("explain"));
            EXPECT_EQ(rows, (QStringList{QStringLiteral("الگوي اول/فاکتور فروش عادي"),
                                         QStringLiteral("الگوي چهارم/قرارداد پيمانکاري"),
                                         QStringLiteral("الگوي هفتم/فاکتور فروش صادراتي")}));
            EXPECT_EQ(patterns->currentText(), QString());
            ASSERT_TRUE(patterns->set_position(1));
            EXPECT_EQ(screen->filters().inp, QStringLiteral("الگوي چهارم"));
        }
        screen->close();
    }
}

// The summaries' warehouse list shows the code, then the name; the sales summary's settlement and
// invoice-type lists stand under their headings; the purchase agents are named by their parts as
// stored; neither summary has a clear button.
TEST_P(doc_summary_screens_test, summary_lists_show_their_columns_and_the_purchase_agents_as_stored) {
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, company) VALUES ('1003', 'كريمي ', ' رضا', 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_visitor (person, no_sanad, company) VALUES ('1003', 1, 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_agent (person, no_sanad, company) VALUES ('1003', 2, 1)"));
    using columns = std::vector<std::pair<QString, QString>>;
    auto shown_columns = [](widgets::lookup_combo* list) {
        columns shown;
        for (const widgets::grid_column& c : list->list().columns())
            if (c.visible) shown.emplace_back(c.name, c.caption);
        return shown;
    };
    for (const auto& [side, agent] : {std::pair{report_side::sale, QStringLiteral("كريمي رضا")},
                                      std::pair{report_side::kharid, QStringLiteral("كريمي   رضا ")}}) {
        auto* screen = new reports::sale_summary_screen(s, side);
        SCOPED_TRACE(screen->objectName().toStdString());
        screen->show();
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        auto* stocks = screen->findChild<widgets::lookup_combo*>(QStringLiteral("stock_list"));
        ASSERT_NE(stocks, nullptr);
        EXPECT_EQ(shown_columns(stocks), (columns{{QStringLiteral("serial"), QStringLiteral("كد انبار")},
                                                  {QStringLiteral("name"), QStringLiteral("نام انبار")}}));
        EXPECT_TRUE(screen->findChild<QPushButton*>(QStringLiteral("m_undo"))->isHidden());
        const db::row_set agents = screen->findChild<widgets::lookup_combo*>(QStringLiteral("person_list_sale"))->rows();
        QStringList names;
        for (int i = 0; i < agents.record_count(); ++i) names << agents.text_at(i, QStringLiteral("name"));
        EXPECT_EQ(names, QStringList{agent});
        if (side == report_side::sale) {
            for (const auto& [name, heading, texts] :
                 {std::tuple{"mtasviyeh", QStringLiteral("روش تسويه"), QStringList{QStringLiteral("1- نقد"), QStringLiteral("2- نسيه")}},
                  std::tuple{"minty", QStringLiteral("نوع صورتحساب"), QStringList{QStringLiteral("نوع اول"), QStringLiteral("نوع دوم")}}}) {
                auto* list = screen->findChild<widgets::lookup_combo*>(QString::fromLatin1(name));
                ASSERT_NE(list, nullptr) << name;
                EXPECT_EQ(shown_columns(list), (columns{{QStringLiteral("text"), heading}})) << name;
                QStringList rows;
                for (int i = 0; i < list->rows().record_count(); ++i) rows << list->rows().text_at(i, QStringLiteral("text"));
                EXPECT_EQ(rows, texts) << name;
                EXPECT_EQ(list->currentText(), QString()) << name;
            }
            ASSERT_TRUE(screen->findChild<widgets::lookup_combo*>(QStringLiteral("minty"))->set_position(1));
            EXPECT_EQ(screen->filters().inty, QStringLiteral("نوع دوم"));
        }
        screen->close();
    }
}

// The purchase summary and the purchase tax analysis open the purchase invoice behind the first
// grid's current row, only under the purchase invoice right. The summary colours only the final
// total of a row: red and without its sign when it is stored negative, blue otherwise; its
// additions show as stored, an applied mark of 0 left empty.
TEST_P(doc_summary_screens_test, purchase_summary_and_tax_analysis_open_the_purchase_invoice_of_their_row) {
    book_test::fill_purchases(conn());
    conn().exec(QStringLiteral("UPDATE sale_book SET sum_amount_f = 6100 WHERE no_sanad = 2 AND serial = 1 AND company = 1"));
    conn().exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, company) VALUES ('4', 'حمل', 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_sanad_add_menus (factor, no_sanad, serial, amount, tik, company) "
                               "VALUES (1, 2, '4', -150, 0, 1)"));
    QList<QVariant> keys;
    screen_registry::add_keyed(QStringLiteral("kharid_sanad"), [&keys](QWidget*, const QVariant& key) {
        keys << key;
        return new QWidget;
    });
    const registration_scope registered(QStringLiteral("kharid_sanad"));
    const std::function<reports::report_frame*()> screens[] = {
        [&] { return new reports::sale_summary_screen(s, report_side::kharid); },
        [&] { return new reports::sale_analysis_screen(s, reports::sale_analysis_screen::kind::kharid_vat); }};
    for (const auto& make : screens) {
        reports::report_frame* screen = make();
        SCOPED_TRACE(screen->objectName().toStdString());
        screen->show();
        wait_run(screen);
        set_year(screen);
        ASSERT_TRUE(screen->calculate());
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        ASSERT_GT(screen->grid(1)->row_count(), 0);
        auto* open = screen->findChild<QPushButton*>(QStringLiteral("m_sanad"));
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->text(), QStringLiteral("فاكتور خريد"));
        screen->grid(1)->set_current(0, screen->grid(1)->column_name(0));
        const qint64 serial = screen->grid(1)->source().value_at(0, QStringLiteral("serial")).toLongLong();
        s.rights.remove(QStringLiteral("MENU_KHARID_SANAD"));
        EXPECT_EQ(screen->open_document(), QString());
        EXPECT_TRUE(keys.isEmpty());
        s.rights.insert(QStringLiteral("MENU_KHARID_SANAD"));
        EXPECT_EQ(screen->open_document(), QStringLiteral("kharid_sanad"));
        EXPECT_EQ(keys, QList<QVariant>{serial});
        keys.clear();
        delete find_open_screen(QStringLiteral("kharid_sanad"));
        if (screen->objectName() == QStringLiteral("kharid_detail_sanad")) {
            widgets::data_grid* docs = screen->grid(1);
            auto shown = [docs](int row, const char* column, int role) {
                return docs->model()->index(row, docs->column_names().indexOf(QString::fromLatin1(column))).data(role);
            };
            const int first = docs->source().value_at(0, QStringLiteral("serial")).toInt() == 1 ? 0 : 1;
            EXPECT_EQ(shown(first, "sum_amount_f", Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
            EXPECT_NE(shown(first, "sum_amount", Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
            widgets::data_grid* adds = screen->grid(2);
            ASSERT_EQ(adds->row_count(), 1);
            const auto added = [adds](const char* column, int role) {
                return adds->model()->index(0, adds->column_names().indexOf(QString::fromLatin1(column))).data(role);
            };
            EXPECT_EQ(added("amount", Qt::DisplayRole).toString(), QStringLiteral("-150"));
            EXPECT_EQ(added("tik", Qt::DisplayRole).toString(), QString());
            EXPECT_NE(added("amount", Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
            // A final total stored negative: red, without its sign, in the first column only.
            conn().exec(QStringLiteral("UPDATE sale_book SET sum_amount_f = -6100 WHERE no_sanad = 2 AND serial = 1 AND company = 1"));
            ASSERT_TRUE(screen->calculate());
            ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
            EXPECT_EQ(shown(first, "sum_amount_f", Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
            EXPECT_EQ(shown(first, "sum_amount_f", Qt::DisplayRole).toString(), QStringLiteral("6,100"));
            EXPECT_NE(shown(first, "person_name", Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
        }
        screen->close();
    }
    screen_registry::remove(QStringLiteral("kharid_sanad"));
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// A long summary shows its first page with the totals of every document and reads the others as
// the grid is scrolled to its end, as a tool asks or while it idles, in the order of the whole
// summary; an order check reads them first and finds a fault past the first page.
TEST_P(doc_summary_screens_test, a_long_summary_shows_its_first_page_and_reads_the_rest_when_needed) {
    using namespace Qt::StringLiterals;
    const int extra = reports::summary_page_rows + reports::summary_page_rows / 4;
    {
        db::transaction tx(conn());
        // The last invoice is dated before the one before it.
        for (int k = 0; k < extra; ++k)
            conn().exec(u"INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, "
                        u"sum_amount, sum_amount_f, company) VALUES (?, 1, ?, ?, 1, '1001', '1', '01', 10, 11, 1)"_s,
                        {100 + k, QString::number(100 + k), k + 1 < extra ? u"1403/11/01"_s : u"1403/10/01"_s});
        tx.commit();
    }
    auto* screen = new reports::sale_summary_screen(s, report_side::sale);
    screen->resize(1200, 800);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    const reports::summary_result whole = reports::run_sale_summary(conn(), 1, screen->filters());
    ASSERT_GT(whole.rows.record_count(), extra);
    auto shown_total = [&](const QString& column) {
        return screen->total_label(column)->text().remove(u',');
    };
    for (const rest_read how : {rest_read::by_scrolling, rest_read::by_tool, rest_read::while_idle}) {
        SCOPED_TRACE(rest_read_names[int(how)]);
        test_db::idle_reads_held held;
        ASSERT_TRUE(screen->calculate());
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        widgets::data_grid* g = screen->grid(1);
        EXPECT_EQ(g->row_count(), reports::summary_page_rows);
        EXPECT_TRUE(g->has_rest());
        EXPECT_EQ(shown_total(u"sum_amount"_s), whole.totals.amount);
        EXPECT_EQ(shown_total(u"sum_amount_f"_s), whole.totals.amount_f);
        test_db::read_rest(g, how, held);
        ASSERT_EQ(g->row_count(), whole.rows.record_count());
        EXPECT_FALSE(g->has_rest());
        for (int i = 0; i < whole.rows.record_count(); ++i)
            for (const QString& column : whole.rows.columns())
                ASSERT_EQ(g->source().text_at(i, column), whole.rows.text_at(i, column)) << i << column.toStdString();
    }
    // The date check from the first row of a first page: the fault is on the last invoice.
    {
        test_db::idle_reads_held held;
        ASSERT_TRUE(screen->calculate());
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        ASSERT_TRUE(screen->grid(1)->has_rest());
        EXPECT_EQ(screen->check(reports::order_check::date),
                  u" لطفا تاريخ سند %1 با تاريخ سند قبل آن كنترل گردد "_s.arg(100 + extra - 1));
        EXPECT_EQ(screen->grid(1)->current_row(), whole.rows.record_count() - 1);
        EXPECT_FALSE(screen->grid(1)->has_rest());
    }
    EXPECT_TRUE(prompts.errors.isEmpty());
    screen->close();
}

ZAVLIN_BOTH_BACKENDS(doc_summary_screens_test);

}  // namespace
