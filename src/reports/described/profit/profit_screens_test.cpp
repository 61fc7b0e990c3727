// The profit screens on screen (offscreen), on both back-ends, against the fixture of
// profit_fixture.h: rows, totals and their colours, the letter filter, the invoice tab, the
// buttons' rights and the printed layouts.
#include <array>
#include <tuple>
#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>

#include "library/print_layouts.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "keyed_stub.h"
#include "library/show_form.h"
#include "platform/db/connection.h"
#include "library/record_screen.h"
#include "platform/report/report_page.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "profit_fixture.h"
#include "reports/profit_printing.h"
#include "reports/report_screens.h"
#include "reports/described/creditors/kharid_hasab_credit_screen.h"
#include "reports/described/purchase_settlement/kharid_hasab_money_ok_screen.h"
#include "reports/settlement_marks.h"
#include "reports/described/supplier_accounts/kharid_hasab_person_screen.h"
#include "reports/described/due_dates/ras_factor_screen.h"
#include "reports/described/profit/sale_sood_screen.h"
#include <QLineEdit>
#include "profit_screen_test.h"

using namespace Qt::StringLiterals;

namespace {

using reports::profit_key;

using profit_screens_test = test_db::profit_screen_test;

TEST_P(profit_screens_test, invoice_profit_shows_rows_totals_and_filters_by_letter) {
    auto* screen = open_for_year<reports::sale_sood_screen>(profit_key::factor);
    ASSERT_EQ(screen->grid(1)->row_count(), 5);
    EXPECT_EQ(screen->total_label(u"sum_factor"_s)->text(), u"5,003"_s);
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"4,734"_s);
    EXPECT_EQ(screen->total_label(u"sum_sood"_s)->text(), u"269"_s);
    EXPECT_TRUE(screen->total_label(u"sum_sood"_s)->styleSheet().contains(u"0, 0, 255"_s));
    // Buyer 1002 ("ر") has invoices 3 and 4; the totals keep the whole run.
    screen->filter_letter(u"ر"_s);
    EXPECT_EQ(screen->grid(1)->row_count(), 2);
    EXPECT_EQ(screen->total_label(u"sum_factor"_s)->text(), u"5,003"_s);
    screen->filter_letter(u"همه"_s);
    EXPECT_EQ(screen->grid(1)->row_count(), 5);
    // The invoice opens only with the right to the invoice screen.
    screen->grid(1)->set_current(0, u"factor"_s);
    EXPECT_EQ(screen->open_invoice(), QString());
    // A loss period turns the profit total red.
    screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->set_date_text(u"1403/07/01"_s);
    screen->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)->set_date_text(u"1403/07/01"_s);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->total_label(u"sum_sood"_s)->text(), u"-333"_s);
    EXPECT_TRUE(screen->total_label(u"sum_sood"_s)->styleSheet().contains(u"255, 0, 0"_s));
    // An empty period leaves the totals at 0.
    screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->set_date_text(u"1403/12/01"_s);
    screen->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)->set_date_text(u"1403/12/29"_s);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 0);
    EXPECT_EQ(screen->total_label(u"sum_factor"_s)->text(), u"0"_s);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// A year of more invoices than a page: the screen shows the first page with the totals of every
// invoice and reads the others as the grid asks, in the whole list's order; a letter picks among
// every invoice.
TEST_P(profit_screens_test, a_long_invoice_list_shows_its_first_page_and_the_rest_as_the_grid_asks) {
    // A slow run (a loaded machine) would give the grid time to read on by itself before the first
    // page is looked at.
    const test_db::idle_reads_held held;
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    const QString numbers = u"WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 700) "_s;
    c.exec(numbers + u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, "
                     "person_sale, center, sanad_stock, sum_amount, company) SELECT 5000 + k, 1, '' || k, "
                     "'1403/06/' || CASE WHEN k % 28 < 9 THEN '0' ELSE '' END || (k % 28 + 1), 1, 0, 0, "
                     "CASE WHEN k % 3 = 0 THEN '1002' ELSE '1001' END, '', '', 60000 + k, 10 + k % 5, 1 FROM n"_s.arg(date));
    c.exec(numbers + u"INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, company) "
                     "SELECT 60000 + k, 2, '1403/06/01', 1, 1, 0, 8, 1 FROM n"_s.arg(date));
    reports::profit_filters f;
    f.date_from = u"1403/01/01"_s;
    f.date_to = u"1403/12/29"_s;
    const reports::profit_result whole = reports::run_profit(c, 1, f, profit_key::factor);
    ASSERT_EQ(whole.rows.record_count(), 705);
    auto serials = [](const db::row_set& rows) {
        QStringList out;
        for (int i = 0; i < rows.record_count(); ++i) out << rows.value_at(i, u"serial"_s).toString();
        return out;
    };
    auto* screen = open_for_year<reports::sale_sood_screen>(profit_key::factor);
    widgets::data_grid* g = screen->grid(1);
    ASSERT_EQ(g->row_count(), reports::profit_page_rows);
    EXPECT_TRUE(g->has_rest());
    // 5,003 and 4,734 of the fixture's invoices, 8,400 and 5,600 of the new ones.
    EXPECT_EQ(screen->total_label(u"sum_factor"_s)->text(), u"13,403"_s);
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"10,334"_s);
    EXPECT_EQ(screen->total_label(u"sum_sood"_s)->text(), u"3,069"_s);
    g->fetch_rest();
    EXPECT_FALSE(g->has_rest());
    EXPECT_EQ(serials(g->source()), serials(whole.rows));
    // Run again: a letter picks among every invoice, not the first page's only.
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(g->row_count(), reports::profit_page_rows);
    screen->filter_letter(u"ر"_s);
    EXPECT_EQ(g->row_count(), 2 + 700 / 3);
    screen->filter_letter(u"همه"_s);
    EXPECT_EQ(g->row_count(), 705);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_P(profit_screens_test, buyer_profit_lists_the_invoices_of_the_current_row_and_opens_the_person) {
    auto* screen = open_for_year<reports::sale_sood_screen>(profit_key::person);
    ASSERT_EQ(screen->grid(1)->row_count(), 3);
    screen->grid(1)->set_current(0, u"person_name"_s);  // buyer 1001
    // The filters stand above the two tabs: the summary (0) and the invoices (1).
    ASSERT_EQ(screen->tabs()->count(), 2);
    EXPECT_EQ(screen->tabs()->tabText(0), u"گزارش كلي "_s);
    EXPECT_EQ(screen->tabs()->tabText(1), u"ريز فاكتور"_s);
    screen->tabs()->setCurrentIndex(1);
    ASSERT_EQ(screen->grid(2)->row_count(), 3);  // invoices 1, 2 and the by-pass invoice 9
    EXPECT_EQ(screen->grid(2)->source().value_at(2, u"serial"_s).toLongLong(), 9);
    EXPECT_EQ(screen->open_person(), QString());
    s.rights.insert(u"MENU_FILE_REAL"_s);
    {
        keyed_stub persons(u"FILE_real"_s);
        EXPECT_EQ(screen->open_person(), u"FILE_real"_s);
        EXPECT_EQ(persons.keys, QList<QVariant>{u"1001"_s});
    }
    // Only buyers on the agency list.
    screen->findChild<QCheckBox*>(u"only_agent"_s)->setChecked(true);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 1);
    EXPECT_EQ(screen->total_label(u"sum_sood"_s)->text(), u"600"_s);
}

// The buyers' letter list filters as its current letter moves, the keyboard's move too; the
// agents' list only when a letter is clicked.
TEST_P(profit_screens_test, the_agents_letter_list_filters_on_a_click_only) {
    for (const auto& [key, letter, on_move] : {std::tuple{profit_key::person, u"ر"_s, true},
                                               std::tuple{profit_key::agent, u"ا"_s, false}}) {
        auto* screen = open_for_year<reports::sale_sood_screen>(key);
        SCOPED_TRACE(screen->objectName().toStdString());
        widgets::data_grid* rows = screen->grid(1);
        auto* letters = screen->findChild<widgets::data_grid*>(u"SSDBGrid3"_s);
        ASSERT_NE(letters, nullptr);
        const int all = rows->row_count();
        ASSERT_GT(all, 0);
        int at = -1;
        for (int r = 0; r < letters->row_count(); ++r)
            if (letters->source().text_at(r, u"letter"_s) == letter) at = r;
        ASSERT_GE(at, 0);
        letters->set_current(at, u"letter"_s);
        const int moved = rows->row_count();
        EXPECT_EQ(moved < all, on_move) << moved;
        emit letters->clicked(letters->model()->index(at, 0));
        EXPECT_LT(rows->row_count(), all);
        screen->close();
    }
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// The province and city screens keep a layout file of their summary grid alone; the centre
// screen one of its invoice list as well.
TEST_P(profit_screens_test, the_place_screens_keep_the_layout_files_of_their_own_grids) {
    s.layout_report_folder = QDir(database().folder()).filePath(u"grd_places"_s);
    for (const auto& [key, name, list_file] : {std::tuple{profit_key::ostan, u"sale_sood_ostan"_s, false},
                                               std::tuple{profit_key::city, u"sale_sood_city"_s, false},
                                               std::tuple{profit_key::center, u"sale_sood_center"_s, true}}) {
        SCOPED_TRACE(name.toStdString());
        auto* screen = open_for_year<reports::sale_sood_screen>(key);
        const QDir folder(s.layout_report_folder);
        EXPECT_TRUE(folder.exists(name + u".grd"_s));
        EXPECT_EQ(folder.exists(name + u"1.grd"_s), list_file);
        screen->close();
        if (list_file) continue;
        // A file of the invoice list, saved from the toolbar, is not read either, at opening nor
        // when the list is shown; the main window's opening passes the list by too.
        const QString saved = folder.filePath(name + u"1.grd"_s);
        {
            widgets::data_grid g;
            g.set_columns({{u"sum_sood"_s, u"مبلغ سود"_s, {}, 333}});
            ASSERT_TRUE(g.save_layout(saved).ok);
        }
        screen = open_for_year<reports::sale_sood_screen>(key);
        screen->tabs()->setCurrentIndex(1);
        EXPECT_NE(screen->grid(2)->column(u"sum_sood"_s).width, 333);
        EXPECT_TRUE(has_screen_layout(screen->grid(2)));
        screen->close();
    }
}

// A run leaves no row chosen; the first row stands for the chosen one, as on the other report
// screens: the invoice tab lists buyer 1001's invoices and the invoice button opens the first.
TEST_P(profit_screens_test, until_a_row_is_chosen_the_first_row_is_the_current_one) {
    auto* screen = open_for_year<reports::sale_sood_screen>(profit_key::person);
    ASSERT_EQ(screen->grid(1)->current_row(), -1);
    screen->tabs()->setCurrentIndex(1);
    ASSERT_EQ(screen->grid(2)->row_count(), 3);
    s.rights.insert(u"MENU_SALE_SANAD"_s);
    keyed_stub invoices(u"sale_sanad"_s);
    EXPECT_EQ(screen->open_invoice(), u"sale_sanad"_s);
    EXPECT_EQ(invoices.keys, QList<QVariant>{1});
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_P(profit_screens_test, every_profit_screen_prints_its_rows_with_page_and_running_sums) {
    for (profit_key key : {profit_key::factor, profit_key::person, profit_key::agent, profit_key::part,
                           profit_key::ostan, profit_key::city, profit_key::center}) {
        auto* screen = open_for_year<reports::sale_sood_screen>(key);
        const QString layout = reports::sale_sood_screen::layout_name(key);
        SCOPED_TRACE(layout.toStdString());
        ASSERT_TRUE(print_layouts::has(layout));
        ASSERT_GT(screen->grid(1)->row_count(), 0);
        reports::profit_print_texts t;
        t.from = u"1403/01/01"_s;
        const reports::printed_profit p = reports::print_profit(layout, screen->grid(1)->source(), t, s);
        EXPECT_TRUE(p.message.isEmpty());
        const QStringList drawn = texts(p.document);
        EXPECT_TRUE(drawn.contains(u"جمع صفحه"_s));
        EXPECT_TRUE(drawn.contains(u"جمع گزارش"_s));
        EXPECT_TRUE(drawn.contains(u"1403/01/01"_s));
        screen->close();
    }
    // The invoice layout: the rows' profits and their sum.
    auto* screen = open_for_year<reports::sale_sood_screen>(profit_key::factor);
    const QStringList drawn = texts(reports::print_profit(u"SALE_sood_factor_REP"_s, screen->grid(1)->source(), {}, s).document);
    EXPECT_TRUE(drawn.contains(u"33.33"_s));
    EXPECT_TRUE(drawn.contains(u"-333"_s));
    EXPECT_EQ(drawn.count(u"269"_s), 2);  // page sum and running sum of the one page
}

TEST_P(profit_screens_test, monthly_profit_fills_twelve_months_and_prints_them_on_one_page) {
    auto* screen = open_for_year<reports::sale_sood_month_screen>();
    ASSERT_EQ(screen->grid(1)->row_count(), 12);
    EXPECT_EQ(screen->grid(1)->source().value_at(6, u"col1"_s).toString(), u"-332"_s);
    // Rows 374 twips high; the row-count caption and its box stand as designed, never filled.
    EXPECT_EQ(screen->grid(1)->verticalHeader()->defaultSectionSize(), 374 * screen->grid(1)->logicalDpiY() / 1440);
    EXPECT_EQ(screen->findChild<QLabel*>(u"Label2"_s)->text(), u"تعداد رديف"_s);
    EXPECT_EQ(screen->findChild<QLabel*>(u"rec_count"_s)->text(), u"radif"_s);
    const reports::printed_profit p = reports::print_profit_months(screen->grid(1)->source(), {}, s);
    ASSERT_EQ(p.document.pages.size(), 1u);
    const QStringList drawn = texts(p.document);
    EXPECT_TRUE(drawn.contains(u"5,103"_s));  // the year's sales
    EXPECT_TRUE(drawn.contains(u"-16.6"_s));
    // The month rows follow the heading 295 twips down and each other 360 apart; the total row
    // follows the last month.
    auto top_of = [&p](const QString& name) {
        for (const report::page_item& i : p.document.pages.front().items)
            if (i.name == name) return i.box.top();
        return -1.0;
    };
    const double heading = top_of(u"Head1"_s);
    ASSERT_GE(heading, 0);
    for (int m = 1; m <= 12; ++m)
        EXPECT_NEAR(top_of(u"month_name%1"_s.arg(m)) - heading, 295 + 360 * (m - 1), 1) << m;
    EXPECT_NEAR(top_of(u"sum_caption"_s) - heading, 7290 - 2675, 1);
    // It keeps the portrait page of its design whatever the company's general settings say.
    conn().exec(u"INSERT INTO printer_driver (company, report_name, printer_no_form, printer_no_paper, "
                "printer_topmargin, printer_bottommargin, printer_leftmargin, printer_rightmargin, printer_height, "
                "printer_width, print_date_time) VALUES (1, 'main', 2, 8, 150, 150, 150, 150, 1000, 1000, 0)"_s);
    const QSizeF page = reports::print_profit_months(screen->grid(1)->source(), {}, s).document.pages.at(0).size;
    EXPECT_GT(page.height(), page.width());
    EXPECT_LT(page.width(), 12000);  // A4, not the stored A3
}

// The printed total row's margin is the year's, from the year's profit and sales, not an average
// of the months' margins; two decimals, a half to the even digit; 0 without sales. The page
// carries its number in the footer.
TEST_P(profit_screens_test, monthly_profit_prints_the_years_margin_and_the_page_number) {
    const auto drawn_as = [](const report::report_document& d, const QString& name) {
        for (const report::page_item& item : d.pages.at(0).items)
            if (item.kind == report::item_kind::text && item.name == name) return item.text;
        return u"(not drawn)"_s;
    };
    const struct {
        const char* what;
        std::vector<std::array<int, 3>> months;  // sales, cost (from month 1)
        QString year;
    } cases[] = {
        {"margins of 75 and -8.33", {{400000, 100000}, {600000, 650000}}, u"25"_s},
        {"half to the even digit", {{800, 799}}, u"0.12"_s},
        {"no sales", {}, u"0"_s},
    };
    for (const auto& c : cases) {
        std::vector<QVector<QVariant>> rows;
        for (int m = 0; m < 12; ++m) {
            const int sales = m < int(c.months.size()) ? c.months[m][0] : 0;
            const int cost = m < int(c.months.size()) ? c.months[m][1] : 0;
            rows.push_back({QString(), sales - cost, cost, sales, QString::number(m + 1)});
        }
        const db::row_set grid({u"darcad"_s, u"col1"_s, u"col2"_s, u"col3"_s, u"col4"_s}, std::move(rows));
        const reports::printed_profit p = reports::print_profit_months(grid, {}, s);
        ASSERT_EQ(p.document.pages.size(), 1u) << c.what;
        EXPECT_EQ(drawn_as(p.document, u"darcad_sum"_s), c.year) << c.what;
        EXPECT_EQ(drawn_as(p.document, u"Page"_s), u"صفحه"_s) << c.what;
        EXPECT_EQ(drawn_as(p.document, u"PageNum1"_s), u"1"_s) << c.what;
    }
    // Months with fractions of a rial: each total is the sum of the months as printed.
    std::vector<QVector<QVariant>> rows;
    for (int m = 0; m < 12; ++m) {
        const bool sold = m < 2;
        rows.push_back({QString(), sold ? u"2.5"_s : u"0"_s, u"0"_s, sold ? u"2.5"_s : u"0"_s, QString::number(m + 1)});
    }
    const db::row_set grid({u"darcad"_s, u"col1"_s, u"col2"_s, u"col3"_s, u"col4"_s}, std::move(rows));
    const reports::printed_profit p = reports::print_profit_months(grid, {}, s);
    const QString month = drawn_as(p.document, u"MONTH1C2"_s);
    ASSERT_EQ(drawn_as(p.document, u"MONTH2C2"_s), month);
    bool whole = false;
    const int printed = month.toInt(&whole);
    ASSERT_TRUE(whole) << month.toStdString();
    EXPECT_NE(printed * 2, 5);
    EXPECT_EQ(drawn_as(p.document, u"SUM_C2"_s), QString::number(printed * 2));
    EXPECT_EQ(drawn_as(p.document, u"SUM_C0"_s), QString::number(printed * 2));
    EXPECT_EQ(drawn_as(p.document, u"darcad_sum"_s), u"100"_s);
}

ZAVLIN_BOTH_BACKENDS(profit_screens_test);

}  // namespace
