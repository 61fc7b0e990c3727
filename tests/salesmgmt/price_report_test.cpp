// The price lists, the additions-and-deductions reports and the buyers' credit report on SQLite
// and PostgreSQL: which items a filter lists, which invoices count in an item's total and which
// its invoice list shows, a buyer's debt and credit left, the screens' colours, totals and letter
// filter, and what their printed layouts take from the screen.

#include <gtest/gtest.h>

#include <QBrush>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "../masterdata/masterdata_fixture.h"
#include "library/screen_registry.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/db/transaction.h"
#include "platform/report/report_page.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "report_screen_test.h"
#include "salesmgmt/credit_report_queries.h"
#include "salesmgmt/credit_report_screen.h"
#include "salesmgmt/price_report_screens.h"
#include "test_db.h"

namespace {

using test_db::texts_of;
using test_db::wait_run;

using salesmgmt::report_twin;

QStringList column_texts(const db::row_set& r, const QString& column) {
    QStringList out;
    for (int i = 0; i < r.record_count(); ++i) out << r.value_at(i, column).toString().trimmed();
    return out;
}

class price_report_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(
            conn(), {QStringLiteral("stock_part"), QStringLiteral("stock_part_mix"), QStringLiteral("sale_book"),
                     QStringLiteral("sale_sanad_add_menus"), QStringLiteral("sale_add_menus"),
                     QStringLiteral("file_person"), QStringLiteral("stock_stock"), QStringLiteral("sale_setup"),
                     QStringLiteral("kharid_setup"), QStringLiteral("carbar_report"), QStringLiteral("tittle_report"),
                     QStringLiteral("list_group")});
        // Items: 101 priced for sale, 102 with every price 0, 103 bought only, 104 inactive,
        // 201 of class "لوازم" in mix 5.
        item(QStringLiteral("101"), QStringLiteral("پيچ"), 1, 1, 0, {1000, 0, 900, 0, 1100}, QStringLiteral(""));
        item(QStringLiteral("102"), QStringLiteral("مهره"), 1, 1, 1, {0, 0, 0, 0, 0}, QStringLiteral(""));
        item(QStringLiteral("103"), QStringLiteral("واشر"), 1, 0, 1, {0, 500, 0, 600, 0}, QStringLiteral(""));
        item(QStringLiteral("104"), QStringLiteral("فنر"), 0, 1, 1, {700, 0, 0, 0, 0}, QStringLiteral(""));
        item(QStringLiteral("201"), QStringLiteral("ابزار"), 1, 1, 1, {2000, 1500, 0, 0, 0}, QStringLiteral("لوازم"));
        conn().exec(QStringLiteral("INSERT INTO stock_part_mix (company, serial, part, name) VALUES (1, 5, '201', 'سري'),"
                                   " (1, 5, '103', 'سري')"));

        conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person) VALUES"
                                   " (1, '10', 'كريمي', 'علي', '', 1)"));
        conn().exec(QStringLiteral("INSERT INTO stock_stock (company, serial, name) VALUES (1, '1', 'مرکزي'),"
                                   " (1, '2', 'شعبه')"));
        conn().exec(QStringLiteral("INSERT INTO sale_add_menus (company, serial, name) VALUES (1, '001', 'عوارض'),"
                                   " (1, '002', 'تخفيف'), (1, '003', 'حمل')"));
        // Sales: 1 and 2 count (2 of warehouse 2); 3 not final, 4 cancelled, 5 returned, 6 outside
        // the period; 7 a purchase invoice; 8 of a person without a row.
        invoice(1, 1, QStringLiteral("1403/02/03"), QStringLiteral("10"), QStringLiteral("1"));
        invoice(2, 1, QStringLiteral("1403/02/01"), QStringLiteral("10"), QStringLiteral("2"));
        invoice(3, 1, QStringLiteral("1403/02/04"), QStringLiteral("10"), QStringLiteral("1"), 0);
        invoice(4, 1, QStringLiteral("1403/02/04"), QStringLiteral("10"), QStringLiteral("1"), 1, 1);
        invoice(5, 1, QStringLiteral("1403/02/04"), QStringLiteral("10"), QStringLiteral("1"), 1, 0, 1);
        invoice(6, 1, QStringLiteral("1403/05/01"), QStringLiteral("10"), QStringLiteral("1"));
        invoice(7, 2, QStringLiteral("1403/02/02"), QStringLiteral("10"), QStringLiteral("1"));
        invoice(8, 1, QStringLiteral("1403/02/05"), QStringLiteral("99"), QStringLiteral("1"));
        for (int serial : {1, 3, 4, 5, 6}) applied(serial, 1, QStringLiteral("001"), 1000);
        applied(2, 1, QStringLiteral("001"), 2000);
        applied(8, 1, QStringLiteral("001"), 400);
        applied(1, 1, QStringLiteral("002"), -500);
        applied(7, 2, QStringLiteral("001"), 300);
        applied(7, 2, QStringLiteral("003"), 0);
    }
    void item(const QString& number, const QString& name, int active, int sale, int kharid,
              const std::array<qint64, 5>& prices, const QString& tabag) {
        conn().exec(QStringLiteral("INSERT INTO stock_part (company, number, name, active, active_sale, active_kharid, price,"
                                   " last_kharid, last_sale, max_kharid, max_sale, tabag, band) VALUES (1, ?, ?, ?, ?, ?,"
                                   " ?, ?, ?, ?, ?, ?, '')"),
                    {number, name, active, sale, kharid, prices[0], prices[1], prices[2], prices[3], prices[4], tabag});
    }
    void invoice(int serial, int kind, const QString& date, const QString& person, const QString& stock, int final = 1,
                 int batel = 0, int by_pass = 0) {
        conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, factor, date, final, batel, by_pass,"
                                   " person, stock) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {serial, kind, QString::number(100 + serial), date, final, batel, by_pass, person, stock});
    }
    void applied(int serial, int kind, const QString& item, qint64 amount) {
        conn().exec(QStringLiteral("INSERT INTO sale_sanad_add_menus (company, factor, no_sanad, serial, amount) VALUES"
                                   " (1, ?, ?, ?, ?)"),
                    {serial, kind, item, amount});
    }
    static salesmgmt::add_menu_period month(report_twin t, const QString& stock = {}) {
        return {t, QStringLiteral("1403/02/01"), QStringLiteral("1403/02/31"), stock};
    }
    static QVariant shown(widgets::data_grid* g, int row, const QString& column, int role = Qt::DisplayRole) {
        return g->model()->index(row, g->column_names().indexOf(column)).data(role);
    }
};

TEST_P(price_report_test, price_list_filters) {
    struct case_ {
        const char* what;
        salesmgmt::price_list_filters f;
        QStringList items;
    };
    const std::vector<case_> cases = {
        {"no filter: priced items active for sale", {report_twin::sale, {}, {}, QStringLiteral("%"), {}},
         {QStringLiteral("101"), QStringLiteral("201")}},
        {"purchase twin: active for purchase", {report_twin::kharid, {}, {}, QString(), {}},
         {QStringLiteral("103"), QStringLiteral("201")}},
        {"code pattern", {report_twin::sale, {}, {}, QStringLiteral("2%"), {}}, {QStringLiteral("201")}},
        {"class", {report_twin::sale, QStringLiteral(" لوازم "), {}, {}, {}}, {QStringLiteral("201")}},
        {"class untrimmed on the purchase twin", {report_twin::kharid, QStringLiteral(" لوازم "), {}, {}, {}}, {}},
        {"mix", {report_twin::kharid, {}, {}, {}, QStringLiteral("5")}, {QStringLiteral("103"), QStringLiteral("201")}},
        {"mix and class", {report_twin::kharid, QStringLiteral("لوازم"), {}, {}, QStringLiteral("5")},
         {QStringLiteral("201")}},
        {"a typed quote stays a value", {report_twin::sale, QStringLiteral("x' OR '1'='1"), {}, {}, {}}, {}},
    };
    for (const case_& c : cases)
        EXPECT_EQ(column_texts(salesmgmt::price_list_rows(conn(), 1, c.f), QStringLiteral("number")), c.items) << c.what;
}

TEST_P(price_report_test, add_menu_totals_and_invoice_lists) {
    const db::row_set sale = salesmgmt::add_menu_totals(conn(), 1, month(report_twin::sale));
    EXPECT_EQ(column_texts(sale, QStringLiteral("serial")), (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
    // Invoices 1, 2 and 8 (whose person has no row: counted and listed with an empty name, so
    // that the list sums to the total).
    EXPECT_EQ(sale.value_at(0, QStringLiteral("amount")).toDouble(), 3400.0);
    EXPECT_EQ(sale.value_at(1, QStringLiteral("amount")).toDouble(), -500.0);

    const db::row_set listed = salesmgmt::add_menu_invoices(conn(), 1, month(report_twin::sale), QStringLiteral("001"));
    EXPECT_EQ(column_texts(listed, QStringLiteral("serial")),
              (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("8")}));
    EXPECT_EQ(column_texts(listed, QStringLiteral("person_name")),
              (QStringList{QStringLiteral("كريمي علي"), QStringLiteral("كريمي علي"), QString()}));
    EXPECT_EQ(salesmgmt::amount_sum(listed), 3400);
    EXPECT_EQ(salesmgmt::add_menu_invoices_sum(conn(), 1, month(report_twin::sale), QStringLiteral("001")), 3400);
    // A warehouse narrows the list, not the totals.
    const db::row_set one = salesmgmt::add_menu_invoices(conn(), 1, month(report_twin::sale, QStringLiteral("1")),
                                                         QStringLiteral("001"));
    EXPECT_EQ(column_texts(one, QStringLiteral("serial")), (QStringList{QStringLiteral("1"), QStringLiteral("8")}));
    EXPECT_EQ(column_texts(one, QStringLiteral("stock_name")), (QStringList{QStringLiteral("مرکزي"), QStringLiteral("مرکزي")}));
    // A warehouse without its row: the invoice stays listed, the name empty.
    conn().exec(QStringLiteral("DELETE FROM stock_stock WHERE serial = '2'"));
    const db::row_set without = salesmgmt::add_menu_invoices(conn(), 1, month(report_twin::sale), QStringLiteral("001"));
    EXPECT_EQ(column_texts(without, QStringLiteral("stock_name")),
              (QStringList{QString(), QStringLiteral("مرکزي"), QStringLiteral("مرکزي")}));

    const db::row_set bought = salesmgmt::add_menu_totals(conn(), 1, month(report_twin::kharid));
    EXPECT_EQ(column_texts(bought, QStringLiteral("serial")), (QStringList{QStringLiteral("001"), QStringLiteral("003")}));
    EXPECT_EQ(bought.value_at(0, QStringLiteral("amount")).toDouble(), 300.0);
    EXPECT_EQ(column_texts(salesmgmt::add_menu_invoices(conn(), 1, month(report_twin::kharid), QStringLiteral("001")),
                           QStringLiteral("serial")),
              QStringList{QStringLiteral("7")});
}

TEST_P(price_report_test, add_menu_screen_colours_totals_and_prints) {
    session_state& s = current_session();
    scripted_prompts prompts;
    s.conn = &conn();
    s.company = 1;
    s.layout_report_folder = QDir(database().folder()).filePath(QStringLiteral("grd"));
    auto* screen = new salesmgmt::add_menu_report_screen(s, report_twin::sale);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    // The range runs from the first to the last sales invoice.
    EXPECT_EQ(screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"))->date_text(),
              QStringLiteral("1403/02/01"));
    EXPECT_EQ(screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->date_text(),
              QStringLiteral("1403/05/01"));
    widgets::data_grid* totals = screen->grid(1);
    ASSERT_EQ(totals->row_count(), 2);
    // The item's code is in the totals' rows, not among their columns; the warehouse list gives
    // the code first and the name second.
    EXPECT_EQ(totals->column_names(), (QStringList{QStringLiteral("amount"), QStringLiteral("name")}));
    EXPECT_EQ(totals->source().value_at(1, QStringLiteral("serial")).toString().trimmed(), QStringLiteral("002"));
    auto* stock = screen->findChild<widgets::lookup_combo*>(QStringLiteral("stock_list"));
    ASSERT_NE(stock, nullptr);
    ASSERT_GE(stock->list().columns().size(), 2u);
    EXPECT_EQ(stock->list().columns()[0].name, QStringLiteral("serial"));
    EXPECT_EQ(stock->list().columns()[1].name, QStringLiteral("name"));
    ASSERT_TRUE(stock->select_value(QStringLiteral("1")));
    EXPECT_EQ(stock->currentText().trimmed(), QStringLiteral("مرکزي"));
    stock->setCurrentIndex(-1);
    EXPECT_EQ(shown(totals, 0, QStringLiteral("amount")).toString(), QStringLiteral("4,400"));
    // A deduction shows red, without its sign.
    EXPECT_EQ(shown(totals, 1, QStringLiteral("amount")).toString(), QStringLiteral("500"));
    EXPECT_EQ(shown(totals, 1, QStringLiteral("amount"), Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_EQ(shown(totals, 0, QStringLiteral("amount"), Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
    EXPECT_EQ(screen->grid(2)->row_count(), 4);
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("4,400"));

    totals->set_current(1, QStringLiteral("amount"));
    ASSERT_EQ(screen->grid(2)->row_count(), 1);
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("-500"));
    const report::report_document doc = salesmgmt::add_menu_document(*screen);
    EXPECT_EQ(texts_of(doc, QStringLiteral("Mpay_add_menus")), QStringList{QStringLiteral("تخفيف")});
    EXPECT_EQ(texts_of(doc, QStringLiteral("radif")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(texts_of(doc, QStringLiteral("Field6")), QStringList{QStringLiteral("500")});
    EXPECT_EQ(texts_of(doc, QStringLiteral("GrandSum1")), QStringList{QStringLiteral("500")});
    // A click on the current cell of a list of one row, which no move can reach, lists its
    // invoices again.
    QVector<QVariant> second;
    QStringList names;
    for (const char* c : {"amount", "name", "serial"}) {
        names << QString::fromLatin1(c);
        second << totals->source().value_at(1, names.back());
    }
    totals->bind(db::row_set(names, {second}));
    totals->set_current(0, QStringLiteral("amount"));
    screen->grid(2)->bind(db::row_set());
    emit totals->clicked(totals->currentIndex());
    EXPECT_EQ(screen->grid(2)->row_count(), 1);
    // A period without invoices: no totals, no list, and 0 under the list.
    screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"))->set_date_text(QStringLiteral("1402/01/01"));
    screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1402/12/29"));
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(totals->row_count(), 0);
    EXPECT_EQ(screen->grid(2)->row_count(), 0);
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("0"));
    screen->close();
    s.conn = nullptr;
}

TEST_P(price_report_test, add_menu_invoice_button_opens_the_twin_s_own_invoice) {
    session_state& s = current_session();
    scripted_prompts prompts;
    s.conn = &conn();
    s.company = 1;
    s.layout_report_folder = QDir(database().folder()).filePath(QStringLiteral("grd"));
    // Stand-in invoice screens that note the serial each was opened on.
    QHash<QString, QList<QVariant>> opened;
    for (const QString& name : {QStringLiteral("sale_sanad"), QStringLiteral("kharid_sanad")})
        screen_registry::add_keyed(name, [&opened, name](QWidget*, const QVariant& key) {
            opened[name] << key;
            return new QWidget;
        });
    struct twin_case {
        report_twin twin;
        QString right, other_right, screen;
        qint64 serial;
    };
    for (const twin_case& t : {twin_case{report_twin::sale, QStringLiteral("MENU_SALE_SANAD"),
                                         QStringLiteral("MENU_KHARID_SANAD"), QStringLiteral("sale_sanad"), 2},
                               twin_case{report_twin::kharid, QStringLiteral("MENU_KHARID_SANAD"),
                                         QStringLiteral("MENU_SALE_SANAD"), QStringLiteral("kharid_sanad"), 7}}) {
        SCOPED_TRACE(t.screen.toStdString());
        opened.clear();
        auto* screen = new salesmgmt::add_menu_report_screen(s, t.twin);
        screen->show();
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        ASSERT_GT(screen->grid(2)->row_count(), 0);
        screen->grid(2)->set_current(0, QStringLiteral("amount"));
        // The other side's right opens nothing.
        s.rights = {t.other_right};
        EXPECT_EQ(screen->open_invoice(), QString());
        EXPECT_TRUE(opened.isEmpty());
        s.rights = {t.right};
        EXPECT_EQ(screen->open_invoice(), t.screen);
        EXPECT_EQ(opened.value(t.screen), QList<QVariant>{t.serial});
        EXPECT_EQ(opened.size(), 1);
        delete find_open_screen(t.screen);
        screen->close();
    }
    for (const QString& name : {QStringLiteral("sale_sanad"), QStringLiteral("kharid_sanad")})
        screen_registry::remove(name);
    s.rights.clear();
    s.conn = nullptr;
}

TEST_P(price_report_test, add_menu_flags_without_a_value_and_untrimmed_items) {
    // Invoice 11 has neither flag set (no value), 12 is by-passed, 13 cancelled with a mark other
    // than 1; 14 carries the item with spaces around its code.
    const QVariant none;
    for (const auto& [serial, date, batel, by_pass] :
         {std::tuple{11, "1403/02/02", none, none}, std::tuple{12, "1403/02/02", none, QVariant(1)},
          std::tuple{13, "1403/02/02", QVariant(2), none}, std::tuple{14, "1403/02/06", QVariant(0), QVariant(0)}})
        conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, factor, date, final, batel, by_pass,"
                                   " person, stock) VALUES (1, ?, 1, ?, ?, 1, ?, ?, '10', '1')"),
                    {serial, QString::number(100 + serial), QString::fromLatin1(date), batel, by_pass});
    for (int serial : {11, 12, 13}) applied(serial, 1, QStringLiteral("001"), 50);
    applied(14, 1, QStringLiteral(" 001 "), 7);

    // The totals join the item's code as stored: the untrimmed line is in no total.
    const db::row_set totals = salesmgmt::add_menu_totals(conn(), 1, month(report_twin::sale));
    ASSERT_EQ(column_texts(totals, QStringLiteral("serial")), (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
    EXPECT_EQ(totals.value_at(0, QStringLiteral("amount")).toDouble(), 3450.0);
    // The list compares the code trimmed, typed either way.
    for (const QString& item : {QStringLiteral("001"), QStringLiteral(" 001 ")}) {
        const db::row_set listed = salesmgmt::add_menu_invoices(conn(), 1, month(report_twin::sale), item);
        EXPECT_EQ(column_texts(listed, QStringLiteral("serial")),
                  (QStringList{QStringLiteral("2"), QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("8"),
                               QStringLiteral("14")}))
            << item.toStdString();
        EXPECT_EQ(salesmgmt::add_menu_invoices_sum(conn(), 1, month(report_twin::sale), item), 3457) << item.toStdString();
    }
    EXPECT_EQ(salesmgmt::add_menu_invoices_sum(conn(), 1, month(report_twin::sale, QStringLiteral("2")), QStringLiteral("001")),
              2000);
    EXPECT_EQ(salesmgmt::add_menu_invoices_sum(conn(), 1, month(report_twin::sale), QStringLiteral("009")), 0);
}

TEST_P(price_report_test, add_menu_pages_read_on_within_an_invoice) {
    // One day of invoices 20 to 22 carrying item 003 on several lines: 21 three of different
    // amounts, 22 two alike.
    for (int serial : {22, 20, 21}) invoice(serial, 1, QStringLiteral("1403/02/10"), QStringLiteral("10"), QStringLiteral("1"));
    for (const auto& [serial, amount] : {std::pair{21, 30}, {22, 5}, {20, 7}, {21, 10}, {22, 5}, {21, 20}})
        applied(serial, 1, QStringLiteral("003"), amount);
    const salesmgmt::add_menu_period p = month(report_twin::sale);
    const db::row_set all = salesmgmt::add_menu_invoices(conn(), 1, p, QStringLiteral("003"));
    ASSERT_EQ(column_texts(all, QStringLiteral("serial")),
              (QStringList{QStringLiteral("20"), QStringLiteral("21"), QStringLiteral("21"), QStringLiteral("21"),
                           QStringLiteral("22"), QStringLiteral("22")}));
    EXPECT_EQ(column_texts(all, QStringLiteral("amount")),
              (QStringList{QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
                           QStringLiteral("5"), QStringLiteral("5")}));
    // Every page size, its boundaries within and between invoices, reads the list once over.
    for (int rows = 1; rows <= 7; ++rows) {
        db::row_set read;
        int pages = 0;
        for (bool more = true; more && pages < 10; ++pages) {
            const salesmgmt::add_menu_invoice_page page =
                salesmgmt::add_menu_invoices_after(conn(), 1, p, QStringLiteral("003"), read, rows);
            EXPECT_LE(page.lines.record_count(), rows);
            if (pages == 0) read = page.lines;
            else
                for (int i = 0; i < page.lines.record_count(); ++i) read.add_row(page.lines.row_at(i));
            more = page.more;
        }
        // The last page says that none follows it.
        EXPECT_EQ(pages, (6 + rows - 1) / rows) << rows << " rows a page";
        for (const QString& column : {QStringLiteral("serial"), QStringLiteral("amount")})
            EXPECT_EQ(column_texts(read, column), column_texts(all, column)) << rows << " rows a page";
    }
    // The rest at once after a page ending inside invoice 21.
    db::row_set first = salesmgmt::add_menu_invoices_after(conn(), 1, p, QStringLiteral("003"), db::row_set(), 3).lines;
    const salesmgmt::add_menu_invoice_page rest = salesmgmt::add_menu_invoices_after(conn(), 1, p, QStringLiteral("003"), first, -1);
    EXPECT_FALSE(rest.more);
    EXPECT_EQ(column_texts(rest.lines, QStringLiteral("amount")),
              (QStringList{QStringLiteral("30"), QStringLiteral("5"), QStringLiteral("5")}));
}

TEST_P(price_report_test, add_menu_screen_lists_a_long_list_a_page_at_a_time) {
    // 505 more invoices of item 001, 1 rial each, beside invoices 1, 2, 6 and 8.
    {
        db::transaction tx(conn());
        for (int serial = 100; serial < 605; ++serial) {
            invoice(serial, 1, QStringLiteral("1403/02/%1").arg(10 + serial % 15), QStringLiteral("10"), QStringLiteral("1"));
            applied(serial, 1, QStringLiteral("001"), 1);
        }
        tx.commit();
    }
    session_state& s = current_session();
    scripted_prompts prompts;
    s.conn = &conn();
    s.company = 1;
    s.layout_report_folder = QDir(database().folder()).filePath(QStringLiteral("grd"));
    test_db::idle_reads_held held;
    auto* screen = new salesmgmt::add_menu_report_screen(s, report_twin::sale);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    widgets::data_grid* list = screen->grid(2);
    EXPECT_EQ(list->row_count(), salesmgmt::add_menu_page_rows);
    EXPECT_TRUE(list->has_rest());
    // The total is of every invoice, read or not.
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("4,905"));
    // The print reads the others first and prints every invoice.
    const report::report_document doc = salesmgmt::add_menu_document(*screen);
    EXPECT_EQ(texts_of(doc, QStringLiteral("radif")).size(), 509);
    EXPECT_EQ(doc.title, QStringLiteral(" گزارش چاپي  & فروش "));
    EXPECT_EQ(list->row_count(), 509);
    EXPECT_FALSE(list->has_rest());
    db::row_set shown = list->source().clone();
    EXPECT_EQ(column_texts(shown, QStringLiteral("serial")),
              column_texts(salesmgmt::add_menu_invoices(conn(), 1, screen->period(), QStringLiteral("001")),
                           QStringLiteral("serial")));
    screen->close();
    s.conn = nullptr;
}

TEST_P(price_report_test, price_list_screen_blanks_zero_prices_and_prints_the_filters) {
    session_state& s = current_session();
    scripted_prompts prompts;
    s.conn = &conn();
    s.company = 1;
    s.layout_report_folder = QDir(database().folder()).filePath(QStringLiteral("grd"));
    auto* screen = new salesmgmt::price_list_screen(s, report_twin::sale);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    widgets::data_grid* list = screen->grid(1);
    ASSERT_EQ(list->row_count(), 2);
    EXPECT_EQ(shown(list, 0, QStringLiteral("last_sale")).toString(), QStringLiteral("900"));
    EXPECT_EQ(shown(list, 0, QStringLiteral("last_kharid")).toString(), QString());
    const report::report_document doc = salesmgmt::price_list_document(*screen);
    EXPECT_EQ(texts_of(doc, QStringLiteral("MTABAG")), QStringList{QStringLiteral("بدون طبقه بندي")});
    EXPECT_EQ(texts_of(doc, QStringLiteral("mpart_mix")), QStringList{QStringLiteral("بدون مجموع")});
    EXPECT_EQ(texts_of(doc, QStringLiteral("radif")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(texts_of(doc, QStringLiteral("GrandSum1")), QStringList{QStringLiteral("3,000")});
    // The preview is tagged with the printed report's title and the sales side.
    EXPECT_EQ(doc.title, QStringLiteral(" گزارش چاپي  & فروش "));
    screen->close();
    s.conn = nullptr;
}

TEST_P(price_report_test, buyer_credit_counts_an_invoice_without_a_cancel_mark) {
    masterdata_test::create_tables(conn(), {QStringLiteral("nagad_sanad"), QStringLiteral("nagad_sanad_factor")});
    conn().exec(QStringLiteral("UPDATE sale_book SET sum_amount_f = 100000"));
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1, batel = NULL WHERE serial = 3"));
    conn().exec(QStringLiteral("INSERT INTO nagad_sanad (company, serial, no_sanad, batel, situation, check_hasab) VALUES"
                               " (1, 1, 1, NULL, 0, '')"));
    conn().exec(QStringLiteral("INSERT INTO nagad_sanad_factor (company, serial, no_sanad, zavlin, amount, number_check)"
                               " VALUES (1, 1, 1, '103', 25000, '')"));
    const db::row_set rows =
        salesmgmt::buyer_credit_rows(conn(), 1, QStringLiteral("1403/02/01"), QStringLiteral("1403/02/31"));
    // Buyer 10: invoices 1, 2, 3 and 5, less what the receipt settled of 3; 4 is cancelled and the
    // buyer of 8 has no person row.
    ASSERT_EQ(column_texts(rows, QStringLiteral("person")), QStringList{QStringLiteral("10")});
    EXPECT_EQ(rows.value_at(0, QStringLiteral("credit")).toLongLong(), 400000 - 25000);
    EXPECT_EQ(rows.value_at(0, QStringLiteral("mandeh")).toLongLong(), -375000);
}

TEST_P(price_report_test, buyer_credit_debt_settlements_letters_and_print) {
    masterdata_test::create_tables(conn(), {QStringLiteral("nagad_sanad"), QStringLiteral("nagad_sanad_factor")});
    conn().exec(QStringLiteral("UPDATE sale_book SET sum_amount_f = 100000"));
    conn().exec(QStringLiteral("UPDATE file_person SET atabar = 150000, char_name = 'ک' WHERE serial = '10'"));
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, char_name, atabar)"
                               " VALUES (1, '11', 'احمدي', '', '', 2, 'ا', 0)"));
    invoice(9, 1, QStringLiteral("1403/02/06"), QStringLiteral("11"), QStringLiteral("1"));
    conn().exec(QStringLiteral("UPDATE sale_book SET sum_amount_f = 20000 WHERE serial = 9"));
    // A cash receipt settles 30,000 of invoice 1 (number 101); a cancelled one and an uncashed
    // cheque settle nothing.
    conn().exec(QStringLiteral("INSERT INTO nagad_sanad (company, serial, no_sanad, batel, situation, check_hasab) VALUES"
                               " (1, 1, 1, 0, 0, ''), (1, 2, 1, 1, 0, ''), (1, 3, 3, 0, 1, 'C1')"));
    conn().exec(QStringLiteral("INSERT INTO nagad_sanad_factor (company, serial, no_sanad, zavlin, amount, number_check)"
                               " VALUES (1, 1, 1, '101', 30000, ''), (1, 2, 1, '101', 5000, ''), (1, 3, 3, '102', 7000, 'C1')"));
    const db::row_set rows =
        salesmgmt::buyer_credit_rows(conn(), 1, QStringLiteral("1403/02/01"), QStringLiteral("1403/02/31"));
    ASSERT_EQ(column_texts(rows, QStringLiteral("person")), (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
    // Buyer 10: invoices 1, 2 and 5 (returned, still final) at 100,000 less 30,000 settled.
    EXPECT_EQ(rows.value_at(0, QStringLiteral("credit")).toLongLong(), 270000);
    EXPECT_EQ(rows.value_at(0, QStringLiteral("mandeh")).toLongLong(), -120000);
    EXPECT_EQ(rows.value_at(1, QStringLiteral("mandeh")).toLongLong(), -20000);

    session_state& s = current_session();
    scripted_prompts prompts;
    s.conn = &conn();
    s.company = 1;
    s.layout_report_folder = QDir(database().folder()).filePath(QStringLiteral("grd"));
    auto* screen = new salesmgmt::buyer_credit_screen(s);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    // The list's layout is kept per user; the letter list writes none.
    EXPECT_TRUE(QFileInfo::exists(QDir(s.layout_report_folder).filePath(QStringLiteral("sale_hasab_atabar.grd"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(s.layout_report_folder).filePath(QStringLiteral("sale_hasab_atabar2.grd"))));
    widgets::data_grid* list = screen->grid(1);
    ASSERT_GE(list->row_count(), 2);
    // Over the ceiling: red, the credit left without its sign.
    EXPECT_EQ(shown(list, 1, QStringLiteral("mandeh")).toString(), QStringLiteral("20,000"));
    EXPECT_EQ(shown(list, 1, QStringLiteral("person_name"), Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_EQ(shown(list, 1, QStringLiteral("atabar")).toString(), QString());
    // The Arabic kaf keeps the buyers stored under the Persian one.
    screen->filter_letter(QStringLiteral("ك"));
    ASSERT_EQ(list->row_count(), 1);
    EXPECT_EQ(list->source().value_at(0, QStringLiteral("person")).toString(), QStringLiteral("10"));
    EXPECT_EQ(list->current_row(), 0);  // the buyers left stand on their first
    const report::report_document doc = salesmgmt::buyer_credit_document(*screen);
    EXPECT_EQ(texts_of(doc, QStringLiteral("Field3")), QStringList{QStringLiteral("كريمي علي")});
    EXPECT_EQ(texts_of(doc, QStringLiteral("MDATE1")), QStringList{QStringLiteral("1403/02/01")});
    // "همه" reads the buyers again over the calculated period: a ceiling raised since shows.
    conn().exec(QStringLiteral("UPDATE file_person SET atabar = 500000 WHERE serial = '11'"));
    screen->filter_letter(QStringLiteral("همه"));
    ASSERT_EQ(list->row_count(), 2);
    EXPECT_EQ(list->source().value_at(1, QStringLiteral("atabar")).toLongLong(), 500000);
    // Without the right to natural persons the person button opens nothing.
    s.rights.clear();
    EXPECT_EQ(screen->open_person(), QString());
    screen->close();
    s.conn = nullptr;
}

TEST_P(price_report_test, fee_control_averages_per_month_beside_the_yearly_target) {
    masterdata_test::create_tables(conn(), {QStringLiteral("bojeh_stock"), QStringLiteral("sale_book_radif")});
    auto target = [&](const QString& part, qint64 fee, const QString& center) {
        conn().exec(QStringLiteral("INSERT INTO bojeh_stock (company, no_sanad, part, fee, center) VALUES (1, 3, ?, ?, ?)"),
                    {part, fee, center});
    };
    target(QStringLiteral("101"), 1000, QStringLiteral(""));
    target(QStringLiteral("201"), 2000, QStringLiteral(""));  // never sold
    target(QStringLiteral("103"), 500, QStringLiteral("1"));  // a centre's target only
    invoice(10, 1, QStringLiteral("1403/12/30"), QStringLiteral("10"), QStringLiteral("1"));
    auto sold = [&](int serial, const QString& part, qint64 fee, qint64 quantity) {
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, serial, no_sanad, part, fee, quantity) VALUES"
                                   " (1, ?, 1, ?, ?, ?)"),
                    {serial, part, fee, quantity});
    };
    sold(1, QStringLiteral("101"), 100, 1);
    sold(2, QStringLiteral("101"), 300, 50);  // quantities do not weigh the average
    sold(6, QStringLiteral("101"), 250, 1);
    sold(10, QStringLiteral("101"), 400, 1);  // a leap Esfand's 30th
    sold(3, QStringLiteral("101"), 9999, 1);  // not final
    sold(4, QStringLiteral("101"), 9999, 1);  // cancelled
    sold(1, QStringLiteral("103"), 50, 1);
    // An invoice with no cancelled flag at all counts as not cancelled.
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, date, final, batel) VALUES"
                               " (1, 11, 1, '1403/07/05', 1, NULL)"));
    sold(11, QStringLiteral("101"), 700, 1);
    salesmgmt::price_list_filters f;
    f.pattern = QStringLiteral("%");
    const db::row_set rows = salesmgmt::fee_control_rows(conn(), 1, f);
    ASSERT_EQ(column_texts(rows, QStringLiteral("part")), (QStringList{QStringLiteral("101"), QStringLiteral("201")}));
    const std::array<double, 12> expected = {0, 200, 0, 0, 250, 0, 700, 0, 0, 0, 0, 400};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_DOUBLE_EQ(rows.value_at(0, QStringLiteral("month%1").arg(m)).toDouble(), expected[size_t(m - 1)]) << m;
        EXPECT_DOUBLE_EQ(rows.value_at(1, QStringLiteral("month%1").arg(m)).toDouble(), 0) << m;
    }
    EXPECT_DOUBLE_EQ(rows.value_at(1, QStringLiteral("fee")).toDouble(), 2000);
    f.pattern = QStringLiteral("10");  // exactly as typed: no item is numbered 10
    EXPECT_EQ(salesmgmt::fee_control_rows(conn(), 1, f).record_count(), 0);

    session_state& s = current_session();
    scripted_prompts prompts;
    s.conn = &conn();
    s.company = 1;
    s.layout_report_folder = QDir(database().folder()).filePath(QStringLiteral("grd"));
    auto* screen = new salesmgmt::fee_control_screen(s);
    screen->show();
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 2);
    EXPECT_EQ(shown(screen->grid(1), 0, QStringLiteral("month1")).toString(), QString());
    const report::report_document doc = salesmgmt::fee_control_document(*screen);
    EXPECT_EQ(texts_of(doc, QStringLiteral("MGROUP")), QStringList{QStringLiteral("بدون گروه بندي")});
    EXPECT_EQ(texts_of(doc, QStringLiteral("mpart_mix")), QStringList{QStringLiteral("بدون مجموع كالا")});
    EXPECT_EQ(texts_of(doc, QStringLiteral("Month2")).first(), QStringLiteral("200"));
    EXPECT_EQ(texts_of(doc, QStringLiteral("GrandSum12")), QStringList{QStringLiteral("400")});
    EXPECT_EQ(doc.title, QStringLiteral(" گزارش چاپي  & فروش "));
    screen->close();
    s.conn = nullptr;
}

// A line counts in the month whose days its invoice's month and day lie between as texts, at the
// edges of the months and for dates that are not well formed alike.
TEST_P(price_report_test, fee_control_months_at_their_edges) {
    masterdata_test::create_tables(conn(), {QStringLiteral("bojeh_stock"), QStringLiteral("sale_book_radif")});
    struct case_ {
        const char* date;  // nullptr: none
        int month;         // 0: no month
    };
    const std::vector<case_> cases = {
        {"1403/01/01", 1}, {"1403/06/31", 6}, {"1403/07/30", 7}, {"1403/07/31", 0}, {"1403/12/30", 12},
        {"1403/02/00", 0}, {"1403/03/3", 3},  {"1403/04/1x", 4}, {"1403/04/3x", 0}, {"1403/4/05", 0},
        {"1403/13/01", 0}, {nullptr, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const int serial = 30 + int(i);
        const QString part = QStringLiteral("E%1").arg(i + 10);
        item(part, part, 1, 1, 1, {0, 0, 0, 0, 0}, QStringLiteral(""));
        conn().exec(QStringLiteral("INSERT INTO bojeh_stock (company, no_sanad, part, fee, center) VALUES (1, 3, ?, 100, '')"),
                    {part});
        conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, date, final, batel) VALUES"
                                   " (1, ?, 1, ?, 1, 0)"),
                    {serial, cases[i].date ? QVariant(QString::fromLatin1(cases[i].date)) : QVariant()});
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, serial, no_sanad, part, fee, quantity) VALUES"
                                   " (1, ?, 1, ?, ?, 1)"),
                    {serial, part, 10 + qint64(i)});
    }
    const db::row_set rows = salesmgmt::fee_control_rows(conn(), 1, {});
    ASSERT_EQ(rows.record_count(), int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const char* date = cases[i].date ? cases[i].date : "none";
        EXPECT_EQ(rows.value_at(int(i), QStringLiteral("part")).toString().trimmed(), QStringLiteral("E%1").arg(i + 10));
        for (int m = 1; m <= 12; ++m)
            EXPECT_DOUBLE_EQ(rows.value_at(int(i), QStringLiteral("month%1").arg(m)).toDouble(),
                             m == cases[i].month ? double(10 + i) : 0.0)
                << date << " month " << m;
    }
}

// A year of invoices stepped through in parts (on SQLite) averages each month as the single
// statement does, bit for bit: whole fees summed in any order, and a fraction of a rial or a
// second yearly target of an item read by the statement itself.
TEST_P(price_report_test, fee_control_averages_alike_over_invoices_read_in_parts) {
    masterdata_test::create_tables(conn(), {QStringLiteral("bojeh_stock"), QStringLiteral("sale_book_radif")});
    struct line {
        int month;
        QString part;
        QVariant fee;
    };
    std::vector<line> lines;
    auto target = [&](const QString& part, qint64 fee) {
        conn().exec(
            QStringLiteral("INSERT INTO bojeh_stock (company, no_sanad, part, fee, center) VALUES (1, 3, ?, ?, '')"),
            {part, fee});
    };
    auto sold = [&](int serial, int month, const QString& part, const QVariant& fee) {
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, serial, no_sanad, part, fee, quantity) VALUES"
                                   " (1, ?, 1, ?, ?, 3)"),
                    {serial, part, fee});
        lines.push_back({month, part, fee});
    };
    target(QStringLiteral("101"), 1000);
    target(QStringLiteral("103"), 500);
    target(QStringLiteral("201"), 2000);  // never sold
    // 48 invoices, four a month, the last day of each month among them; item 103 sells only in
    // the first half of the year, so that its other months are 0 beside sold ones.
    for (int i = 0; i < 48; ++i) {
        const int serial = 100 + i, m = i % 12 + 1;
        const int day = i % 3 == 0 ? (m <= 6 ? 31 : 30) : 1 + i % 28;
        invoice(serial, 1,
                QStringLiteral("1403/%1/%2").arg(m, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0')),
                QStringLiteral("10"), QStringLiteral("1"));
        sold(serial, m, QStringLiteral("101"), qint64(1000003) * (i % 7) + 13 * i + 999999999937LL * (i % 2));
        if (m <= 6 && i % 5 != 0) sold(serial, m, QStringLiteral("103"), qint64(7 * i + 1));
    }
    // Each item's average per month as SQLite's AVG takes it: the sum as a double over the count.
    auto average = [&](const QString& part, int month) -> std::optional<double> {
        double sum = 0;
        int count = 0;
        for (const line& l : lines)
            if (l.part == part && l.month == month) {
                sum += l.fee.toDouble();
                ++count;
            }
        if (count == 0) return std::nullopt;
        return sum / count;
    };
    auto check = [&](const QStringList& parts) {
        const db::row_set rows = salesmgmt::fee_control_rows(conn(), 1, {});
        ASSERT_EQ(column_texts(rows, QStringLiteral("part")), parts);
        for (int i = 0; i < rows.record_count(); ++i)
            for (int m = 1; m <= 12; ++m) {
                SCOPED_TRACE((parts[i] + QStringLiteral(" month %1").arg(m)).toStdString());
                const QVariant v = rows.value_at(i, QStringLiteral("month%1").arg(m));
                const std::optional<double> expected = average(parts[i], m);
                if (GetParam() == db::backend::postgres) {
                    EXPECT_DOUBLE_EQ(v.toDouble(), expected.value_or(0));
                } else if (expected) {
                    EXPECT_EQ(v.metaType().id(), QMetaType::Double);
                    EXPECT_EQ(v.toDouble(), *expected);  // exactly
                } else {
                    EXPECT_EQ(v.metaType().id(), QMetaType::LongLong);
                    EXPECT_EQ(v.toLongLong(), 0);
                }
            }
    };
    const QStringList parts{QStringLiteral("101"), QStringLiteral("103"), QStringLiteral("201")};
    {
        SCOPED_TRACE("whole fees");
        check(parts);
    }
    {
        // Three tenths of a rial add up to more than three tenths as doubles, and their average
        // is not a tenth.
        SCOPED_TRACE("a fraction");
        target(QStringLiteral("102"), 10);
        for (int serial : {101, 113, 125}) sold(serial, 2, QStringLiteral("102"), QStringLiteral("0.1"));
        ASSERT_NE(*average(QStringLiteral("102"), 2), 0.1);
        check({QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"), QStringLiteral("201")});
        conn().exec(QStringLiteral("DELETE FROM sale_book_radif WHERE part = '102'"));
        conn().exec(QStringLiteral("DELETE FROM bojeh_stock WHERE part = '102'"));
        std::erase_if(lines, [](const line& l) { return l.part == QStringLiteral("102"); });
    }
    {
        // Two yearly targets of one item list it once per fee.
        SCOPED_TRACE("two targets of an item");
        target(QStringLiteral("101"), 1200);
        const db::row_set rows = salesmgmt::fee_control_rows(conn(), 1, {});
        ASSERT_EQ(
            column_texts(rows, QStringLiteral("part")),
            (QStringList{QStringLiteral("101"), QStringLiteral("101"), QStringLiteral("103"), QStringLiteral("201")}));
        QStringList fees{rows.value_at(0, QStringLiteral("fee")).toString(),
                         rows.value_at(1, QStringLiteral("fee")).toString()};
        fees.sort();
        EXPECT_EQ(fees, (QStringList{QStringLiteral("1000"), QStringLiteral("1200")}));
        for (int m = 1; m <= 12; ++m)
            for (int i : {0, 1})
                EXPECT_DOUBLE_EQ(rows.value_at(i, QStringLiteral("month%1").arg(m)).toDouble(),
                                 average(QStringLiteral("101"), m).value_or(0))
                    << m;
    }
}

// Invoices spread over many serials (which PostgreSQL reads in ranges at once) with fees of a
// fraction of a rial: each month's average is, to the last bit, the server's own AVG of the
// item's lines in that month, whichever range each line fell in. Items are ordered by their codes'
// bytes.
TEST_P(price_report_test, fee_control_averages_fractions_over_ranges_of_invoices) {
    masterdata_test::create_tables(conn(), {QStringLiteral("bojeh_stock"), QStringLiteral("sale_book_radif")});
    struct sold_item {
        const char* code;
        std::vector<const char*> fees;  // one line each, over the invoices in turn
    };
    const std::vector<sold_item> items = {
        {"A7", {"1", "1", "2"}},                     // thirds
        {"a7", {"0.01", "0", "0", "0.02"}},          // a hundredth and less
        {"B", {"-5.5", "5.5", "-0.01"}},             // below zero, and nothing at all
        {"10", {"123456789012.34", "0.01", "2"}},    // many digits
        {"9", {"2", "2", "2", "2", "2", "2", "7"}},  // sevenths
        {"ب", {"1000", "3000.5"}},
        {"پ", {"0.3", "0.3", "0.3"}},
    };
    QStringList codes;
    for (const sold_item& it : items) {
        const QString code = QString::fromUtf8(it.code);
        codes << code;
        item(code, code, 1, 1, 1, {0, 0, 0, 0, 0}, QStringLiteral(""));
        conn().exec(
            QStringLiteral("INSERT INTO bojeh_stock (company, no_sanad, part, fee, center) VALUES (1, 3, ?, 7, '')"),
            {code});
    }
    // Sixty invoices, five a month over the year, serials 100 apart.
    for (int i = 0; i < 60; ++i)
        invoice(1000 + 100 * i, 1,
                QStringLiteral("1403/%1/%2")
                    .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                    .arg(i / 12 + 1, 2, 10, QLatin1Char('0')),
                QStringLiteral("10"), QStringLiteral("1"));
    int at = 0;
    for (const sold_item& it : items)
        for (const char* fee : it.fees)
            for (int twice = 0; twice < 2; ++twice) {
                // Each fee twice, on invoices far apart.
                const int i = (at * 7 + twice * 13) % 60;
                conn().exec(
                    QStringLiteral("INSERT INTO sale_book_radif (company, serial, no_sanad, part, fee, quantity)"
                                   " VALUES (1, ?, 1, ?, ?, 1)"),
                    {1000 + 100 * i, QString::fromUtf8(it.code), QString::fromLatin1(fee)});
                ++at;
            }
    const db::row_set rows = salesmgmt::fee_control_rows(conn(), 1, {});
    std::vector<std::string> order;
    for (const QString& code : codes) order.push_back(code.toStdString());
    std::sort(order.begin(), order.end());
    QStringList expected;
    for (const std::string& code : order) expected << QString::fromStdString(code);
    ASSERT_EQ(column_texts(rows, QStringLiteral("part")), expected);
    const QString average = QStringLiteral(
                                "SELECT AVG(r.fee) FROM sale_book_radif r JOIN sale_book s ON s.serial = r.serial AND "
                                "s.no_sanad = r.no_sanad"
                                " AND s.company = r.company WHERE r.part = ? AND SUBSTR(s.%1, 6, 2) = ?")
                                .arg(conn().sql().quote(QStringLiteral("date")));
    for (int i = 0; i < rows.record_count(); ++i)
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE((expected[i] + QStringLiteral(" month %1").arg(m)).toStdString());
            const QVariant own =
                conn().scalar(average, {expected[i], QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))});
            const QVariant got = rows.value_at(i, QStringLiteral("month%1").arg(m));
            if (GetParam() == db::backend::postgres) {
                EXPECT_EQ(got.metaType().id(), QMetaType::Double);
                EXPECT_EQ(got.toDouble(), own.isNull() ? 0.0 : own.toDouble());  // exactly
            } else {
                EXPECT_DOUBLE_EQ(got.toDouble(), own.isNull() ? 0.0 : own.toDouble());
            }
        }
}

// Whole fees summed per item and month in parts give each month's value, and its type, exactly as
// the database's own AVG of the item's lines in that month (0 as COALESCE gives it where none):
// thirds and sevenths, fees below zero and of thirteen digits, an item whose two yearly
// targets of one fee join each line twice, an item of a centre's target only, a line of no
// target, the 31st of a month of thirty days, and invoices not final or cancelled.
TEST_P(price_report_test, fee_control_of_whole_fees_is_each_months_own_average) {
    masterdata_test::create_tables(conn(), {QStringLiteral("bojeh_stock"), QStringLiteral("sale_book_radif")});
    auto target = [&](const QString& part, qint64 fee, const QString& center) {
        conn().exec(QStringLiteral("INSERT INTO bojeh_stock (company, no_sanad, part, fee, center) VALUES (1, 3, ?, ?, ?)"),
                    {part, fee, center});
    };
    target(QStringLiteral("101"), 1000, QStringLiteral(""));
    target(QStringLiteral("201"), 2000, QStringLiteral(""));
    target(QStringLiteral("201"), 2000, QStringLiteral(""));  // the same target twice
    target(QStringLiteral("103"), 500, QStringLiteral("1"));  // a centre's only
    target(QStringLiteral("102"), 70, QStringLiteral(""));   // never sold
    const char* const dates[] = {"1403/01/01", "1403/01/31", "1403/06/31", "1403/07/30", "1403/07/31",
                                 "1403/12/30", "1403/12/01", "1403/03/15", "1403/03/16"};
    int serial = 100;
    auto sold = [&](const char* date, const QString& part, qint64 fee, int final = 1, int batel = 0) {
        ++serial;
        invoice(serial, 1, QString::fromLatin1(date), QStringLiteral("10"), QStringLiteral("1"), final, batel);
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, serial, no_sanad, part, fee, quantity) VALUES"
                                   " (1, ?, 1, ?, ?, 1)"),
                    {serial, part, fee});
    };
    for (int i = 0; i < 27; ++i) {
        const char* date = dates[i % 9];
        sold(date, QStringLiteral("101"), i % 3 == 0 ? 1 : i % 3 == 1 ? 2 : 4);   // thirds
        sold(date, QStringLiteral("201"), i % 7 == 0 ? -9 : 2);                  // sevenths, below zero
        sold(date, QStringLiteral("103"), 50);
        sold(date, QStringLiteral("104"), 80);                                    // no target
    }
    sold("1403/03/15", QStringLiteral("101"), 9999999999937LL);  // of thirteen digits
    sold("1403/03/16", QStringLiteral("101"), -9999999999911LL);
    sold("1403/01/01", QStringLiteral("101"), 999999, 0);  // not final
    sold("1403/01/01", QStringLiteral("101"), 999999, 1, 1);  // cancelled
    const db::row_set rows = salesmgmt::fee_control_rows(conn(), 1, {});
    ASSERT_EQ(column_texts(rows, QStringLiteral("part")),
              (QStringList{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("201")}));
    // The month of each day as the report takes it: days 01 to 31 in the first six months, 01 to
    // 30 in the others.
    const QString date = conn().sql().quote(QStringLiteral("date"));
    const QString average = QStringLiteral(
                                "SELECT COALESCE(AVG(r.fee), 0) FROM sale_book_radif r JOIN sale_book s ON s.serial ="
                                " r.serial AND s.no_sanad = r.no_sanad AND s.company = r.company WHERE r.part = ? AND"
                                " s.final = 1 AND COALESCE(s.batel, 0) = 0 AND SUBSTR(s.%1, 6, 3) = ? AND SUBSTR(s.%1,"
                                " 9, 2) >= '01' AND SUBSTR(s.%1, 9, 2) <= ?")
                                .arg(date);
    for (int i = 0; i < rows.record_count(); ++i)
        for (int m = 1; m <= 12; ++m) {
            const QString part = rows.value_at(i, QStringLiteral("part")).toString().trimmed();
            SCOPED_TRACE((part + QStringLiteral(" month %1").arg(m)).toStdString());
            const QVariant own = conn().scalar(
                average, {part, QStringLiteral("%1/").arg(m, 2, 10, QLatin1Char('0')),
                          m <= 6 ? QStringLiteral("31") : QStringLiteral("30")});
            const QVariant got = rows.value_at(i, QStringLiteral("month%1").arg(m));
            EXPECT_EQ(got.metaType(), own.metaType());
            EXPECT_EQ(got.toDouble(), own.toDouble());  // exactly
        }
    EXPECT_NE(rows.value_at(0, QStringLiteral("month1")).toDouble(), 2.0);  // the thirds are no whole number
}

ZAVLIN_BOTH_BACKENDS(price_report_test);

}  // namespace
