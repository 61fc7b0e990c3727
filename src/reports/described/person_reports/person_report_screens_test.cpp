// The person report screens offscreen, on both back-ends, against person_report_fixture.h: the
// linked lists following the current person and document, the colours, the letter filter, the
// buttons' rights and the analytic layout with its sums.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QDir>

#include "library/print_layouts.h"
#include "library/rights_guard.h"
#include "library/screen_registry.h"
#include "purchase/kharid_invoice_queries.h"
#include "library/session_state.h"
#include "grid_typing.h"
#include "keyed_stub.h"
#include "library/show_form.h"
#include "person_report_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/grid_drop_down.h"
#include "reports/described/purchase_forecast/kharid_bojeh_screen.h"
#include "reports/described/person_reports/person_report_screen.h"
#include "reports/purchase_forecast.h"
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include "reports/report_screens.h"
#include "sales/sale_sanad.h"
#include "person_report_screen_test.h"

using namespace Qt::StringLiterals;

namespace {

using reports::report_side;

using person_report_screens_test = test_db::person_report_screen_test;
using test_db::column;
using test_db::fore;
using test_db::shown;

TEST_P(person_report_screens_test, the_detail_lists_follow_the_current_person_and_document) {
    auto* screen = open<reports::person_detail_screen>(report_side::sale);
    widgets::data_grid *g1 = screen->grid(1), *g2 = screen->grid(2), *g4 = screen->grid(4), *g5 = screen->grid(5);
    EXPECT_EQ(column(g1, u"person"_s), u"1001,1002"_s);
    EXPECT_EQ(column(g1, u"sum_amount_f"_s), u"1590,700"_s);
    // The first person's documents, the first document's lines and additions.
    EXPECT_EQ(column(g2, u"serial"_s), u"1,2"_s);
    EXPECT_EQ(column(g4, u"part"_s), u"P1,P2"_s);
    EXPECT_EQ(column(g5, u"amount"_s), u"130,-40"_s);
    // A deduction in red, an addition in blue; a zero "other factors" cell empty.
    EXPECT_EQ(fore(g5, 1, u"amount"_s), QColor(255, 0, 0));
    EXPECT_EQ(fore(g5, 0, u"amount"_s), QColor(0, 0, 255));
    EXPECT_TRUE(shown(g2, 1, u"sum_amount_sayer"_s).isEmpty());
    // Moving to the second document reloads its lines and additions.
    g2->set_current(1, u"factor"_s);
    EXPECT_EQ(column(g4, u"part"_s), u"P1"_s);
    EXPECT_EQ(g5->row_count(), 0);
    // Moving to the second person reloads everything below.
    g1->set_current(1, u"person_name"_s);
    EXPECT_EQ(column(g2, u"serial"_s), u"3"_s);
    EXPECT_EQ(column(g4, u"quantity"_s), u"7"_s);
    // A letter nobody's name begins with empties the persons and leaves the rest.
    screen->filter_letter(u"ي"_s);
    EXPECT_EQ(g1->row_count(), 0);
    EXPECT_EQ(column(g2, u"serial"_s), u"3"_s);
    screen->filter_letter(u"همه"_s);
    EXPECT_EQ(g1->row_count(), 2);
    // Returns: negative totals in red, positive line figures, the return screen's kind.
    screen->findChild<QCheckBox*>(u"mby_pass"_s)->setChecked(true);
    ASSERT_TRUE(screen->calculate());
    wait_run(screen);
    EXPECT_EQ(column(g1, u"sum_amount_f"_s), u"-300"_s);
    EXPECT_EQ(fore(g1, 0, u"sum_amount_f"_s), QColor(255, 0, 0));
    EXPECT_EQ(column(g2, u"no_sanad"_s), u"7"_s);
    EXPECT_EQ(column(g4, u"amount"_s), u"300"_s);
    // Without the rights the buttons open nothing.
    {
        keyed_stub returns(u"sale_return_old"_s);
        EXPECT_TRUE(screen->open_sanad().isEmpty());
        EXPECT_TRUE(screen->open_person().isEmpty());
        // Returns are guarded by the invoice menu's right, not the return menu's.
        s.rights = {u"MENU_SALE_RETURN"_s};
        screen->open_sanad();
        EXPECT_TRUE(returns.keys.isEmpty());
        s.rights = {u"MENU_SALE_SANAD"_s};
        screen->open_sanad();
        ASSERT_EQ(returns.keys.size(), 1);
        EXPECT_EQ(returns.keys[0].toLongLong(), g2->source().value_at(0, u"serial"_s).toLongLong());
        EXPECT_NE(returns.keys[0].toLongLong(), 0);
    }

    // A click on a list of one row, which no move can reach, runs its step again.
    ASSERT_EQ(g1->row_count(), 1);
    g2->bind(db::row_set());
    emit g1->clicked(g1->model()->index(0, 0));
    EXPECT_EQ(column(g2, u"no_sanad"_s), u"7"_s);
    g4->bind(db::row_set());
    emit g2->clicked(g2->model()->index(0, 0));
    EXPECT_EQ(column(g4, u"amount"_s), u"300"_s);
}

// Each list below is read once for a move to another row of the list above it, and not again for
// a move to another cell of the same row: counted as the fills of the lists below.
TEST_P(person_report_screens_test, each_move_to_another_row_reads_the_lists_below_once) {
    auto* detail = open<reports::person_detail_screen>(report_side::sale);
    auto* itemised = open<reports::person_item_screen>(report_side::sale);
    struct fills {
        std::map<int, int> n;
        QObject watching;  // the counts end with the counter
        void watch(widgets::data_grid* g, int number) {
            QObject::connect(g->model(), &QAbstractItemModel::modelReset, &watching, [this, number] { ++n[number]; });
        }
    };
    struct step_case {
        reports::report_frame* screen;
        std::vector<int> below;        // the lists each move refills
        int list, row;                 // the move: to this row of this list
        QString column, other_column;  // then to another cell of the same row
        std::map<int, int> expected;
    };
    const std::vector<step_case> cases = {
        {detail, {2, 4, 5}, 2, 1, u"factor"_s, u"date"_s, {{4, 1}, {5, 1}}},
        {detail, {2, 4, 5}, 1, 1, u"person_name"_s, u"sum_amount_f"_s, {{2, 1}, {4, 1}, {5, 1}}},
        {itemised, {2, 4}, 1, 2, u"name"_s, u"number"_s, {{2, 1}, {4, 1}}},
    };
    for (const step_case& c : cases) {
        SCOPED_TRACE(c.screen->objectName().toStdString() + " list " + std::to_string(c.list));
        widgets::data_grid* list = c.screen->grid(c.list);
        ASSERT_GT(list->row_count(), c.row);
        list->set_current(0, c.column);  // another row first
        fills f;
        for (int k : c.below) f.watch(c.screen->grid(k), k);
        list->set_current(c.row, c.column);
        EXPECT_EQ(f.n, c.expected);
        f.n.clear();
        list->set_current(c.row, c.other_column);
        EXPECT_TRUE(f.n.empty()) << f.n.size();
    }
    // A run reads the persons' documents and the first document's lines once.
    fills f;
    for (int k : {2, 4, 5}) f.watch(detail->grid(k), k);
    ASSERT_TRUE(detail->calculate());
    wait_run(detail);
    EXPECT_EQ(f.n, (std::map<int, int>{{2, 1}, {4, 1}, {5, 1}}));
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_P(person_report_screens_test, the_purchase_detail_has_no_additions_and_lists_suppliers) {
    auto* screen = open<reports::person_detail_screen>(report_side::kharid);
    EXPECT_EQ(screen->grid(5), nullptr);
    EXPECT_EQ(screen->findChild<QCheckBox*>(u"only_agent"_s), nullptr);
    EXPECT_EQ(column(screen->grid(1), u"person"_s), u"2001"_s);
    EXPECT_EQ(column(screen->grid(2), u"serial"_s), u"10"_s);
    EXPECT_EQ(column(screen->grid(4), u"amount"_s), u"5000"_s);
}

TEST_P(person_report_screens_test, the_analysis_breaks_the_person_down_and_prints_its_items_with_sums) {
    s.layout_report_folder = QDir(database().folder()).filePath(u"grd"_s);
    for (report_side side : {report_side::sale, report_side::kharid}) {
        auto* screen = open<reports::person_analysis_screen>(side);
        // The warehouse list shows the code, then the name.
        std::vector<std::pair<QString, QString>> warehouse_columns;
        for (const widgets::grid_column& c : screen->findChild<widgets::lookup_combo*>(u"stock_list"_s)->list().columns())
            if (c.visible) warehouse_columns.emplace_back(c.name, c.caption);
        EXPECT_EQ(warehouse_columns,
                  (std::vector<std::pair<QString, QString>>{{u"serial"_s, u"كد انبار"_s}, {u"name"_s, u"نام انبار"_s}}));
        if (side == report_side::kharid) {
            EXPECT_EQ(column(screen->grid(1), u"amount"_s), u"5000"_s);
            EXPECT_EQ(column(screen->grid(2), u"fee"_s), u"500"_s);
            screen->close();
            continue;
        }
        widgets::data_grid *g1 = screen->grid(1), *g2 = screen->grid(2);
        EXPECT_EQ(column(g1, u"quantity"_s), u"4,7"_s);
        EXPECT_EQ(column(g2, u"fee"_s), u"366.67,400"_s);
        // A run keeps the columns where the user placed them; a letter chosen before it narrows
        // the new rows too.
        const QStringList placed = g1->visual_order();
        g1->move_column(placed.last(), 0);
        const QStringList moved = g1->visual_order();
        ASSERT_NE(moved, placed);
        screen->filter_letter(u"ر"_s);
        ASSERT_TRUE(screen->calculate());
        wait_run(screen);
        EXPECT_EQ(g1->visual_order(), moved);
        EXPECT_EQ(column(g1, u"person"_s), u"1002"_s);
        screen->filter_letter(u"همه"_s);
        EXPECT_EQ(column(g1, u"person"_s), u"1001,1002"_s);
        EXPECT_TRUE(shown(g2, 0, u"takhfif"_s).isEmpty());
        g1->set_current(1, u"person_name"_s);
        EXPECT_EQ(column(g2, u"part"_s), u"P3"_s);
        {
            const auto [before, after] = test_db::click_single_row(screen, 1, 2);
            EXPECT_EQ(after, before);
            ASSERT_TRUE(screen->calculate());
            wait_run(screen);
        }
        g1->set_current(0, u"person_name"_s);
        // The two return boxes exclude each other.
        auto *with = screen->findChild<QCheckBox*>(u"mby_pass"_s), *only = screen->findChild<QCheckBox*>(u"mby_pass_only"_s);
        with->setChecked(true);
        only->setChecked(true);
        EXPECT_FALSE(with->isChecked());
        only->setChecked(false);
        // The layout prints the current person's items, the person in the header, the sums,
        // under the company's title of the report.
        masterdata_test::create_tables(conn(), {u"tittle_report"_s});
        conn().exec(u"INSERT INTO tittle_report (company, name1, name2, name3) VALUES (1, ?, ?, ?)"_s,
                    {u"sale_person_gardesh_tahlil"_s, u"تحليل فروش"_s, u"تحليلي فروش"_s});
        const QString layout = reports::person_analysis_screen::layout_name(side);
        ASSERT_TRUE(print_layouts::show(layout, screen));
        report::report_preview* preview = test_db::open_preview(layout);
        std::string why;
        if (prompts.last_error) try { std::rethrow_exception(prompts.last_error); } catch (const std::exception& e) { why = e.what(); }
        ASSERT_NE(preview, nullptr) << why << prompts.errors.join(u'|').toStdString() << prompts.messages.join(u'|').toStdString();
        const QStringList drawn = test_db::drawn_texts(preview->document());
        EXPECT_TRUE(drawn.contains(u" گزارش تحليلي فروش"_s)) << drawn.join(u'|').toStdString();
        EXPECT_TRUE(drawn.contains(u"احمدي علي"_s));
        EXPECT_TRUE(drawn.contains(u"كليه انبارها"_s));
        EXPECT_TRUE(drawn.contains(u"366.67"_s));
        EXPECT_TRUE(drawn.contains(u"3"_s));  // a whole quantity without decimals
        EXPECT_EQ(drawn.count(u"1,500"_s), 2);   // amount: page and running sum
        EXPECT_EQ(drawn.count(u"766.67"_s), 2);  // the average prices summed like the rest
        preview->close();
        screen->close();
    }
}

// The sales screens' run made at opening fills their first list alone: what stands below it
// follows from a move or the next run. The purchase screens fill everything at once.
TEST_P(person_report_screens_test, the_sales_opening_run_fills_the_first_list_alone) {
    for (report_side side : {report_side::sale, report_side::kharid}) {
        SCOPED_TRACE(side == report_side::sale ? "sale" : "kharid");
        const bool sale = side == report_side::sale;
        auto* analysis = new reports::person_analysis_screen(s, side);
        analysis->show();
        ASSERT_EQ(wait_run(analysis), std::optional<bool>(true));
        ASSERT_GT(analysis->grid(1)->row_count(), 0);
        EXPECT_EQ(analysis->grid(2)->row_count() > 0, !sale);
        auto* items = new reports::person_item_screen(s, side);
        items->show();
        ASSERT_EQ(wait_run(items), std::optional<bool>(true));
        ASSERT_GT(items->grid(1)->row_count(), 0);
        EXPECT_EQ(items->grid(2)->row_count() > 0, !sale);
        if (sale) {
            ASSERT_TRUE(items->calculate());
            wait_run(items);
            EXPECT_GT(items->grid(2)->row_count(), 0);
            EXPECT_GT(items->lines_grid()->row_count(), 0);
        }
        analysis->close();
        items->close();
    }
}

TEST_P(person_report_screens_test, the_itemised_lists_follow_the_item_and_person_and_print_the_persons) {
    masterdata_test::create_tables(conn(), {u"tittle_report"_s});
    auto* screen = open<reports::person_item_screen>(report_side::sale);
    widgets::data_grid *items = screen->grid(1), *persons = screen->grid(2), *lines = screen->lines_grid();
    EXPECT_EQ(column(items, u"number"_s), u"P1,P2,P3"_s);
    EXPECT_EQ(column(persons, u"person"_s), u"1001"_s);
    EXPECT_EQ(column(lines, u"serial"_s), u"1,2"_s);
    items->set_current(2, u"name"_s);
    EXPECT_EQ(column(persons, u"quantity"_s), u"7"_s);
    EXPECT_EQ(column(lines, u"factor"_s), u"103"_s);
    // A click on a list of one row, which no move can reach, fetches what stands below it again.
    for (const auto& [list, below] : {std::pair{1, 2}, std::pair{2, 4}}) {
        const auto [before, after] = test_db::click_single_row(screen, list, below);
        EXPECT_FALSE(before.isEmpty()) << list;
        EXPECT_EQ(after.toStdString(), before.toStdString()) << list;
    }
    // The title row reads the company's title of the report.
    conn().exec(u"INSERT INTO tittle_report (company, name1, name2, name3) VALUES (1, ?, ?, ?)"_s,
                {u"sale_person_gardesh_tafsili"_s, u"فروش تفصيلي"_s, QString()});
    const QString layout = reports::person_item_screen::layout_name(report_side::sale);
    ASSERT_TRUE(print_layouts::show(layout, screen));
    report::report_preview* preview = test_db::open_preview(layout);
    ASSERT_NE(preview, nullptr);
    const QStringList drawn = test_db::drawn_texts(preview->document());
    EXPECT_TRUE(drawn.contains(u" گزارش فروش تفصيلي"_s)) << drawn.join(u'|').toStdString();
    EXPECT_TRUE(drawn.contains(u"P3"_s));
    EXPECT_TRUE(drawn.contains(u"بدون طبقه بندي"_s));
    EXPECT_EQ(drawn.count(u"700"_s), 3);  // the row, the page sum and the running sum
    preview->close();
    // The purchase screen: lines grid 3, letter list 4.
    auto* kharid = open<reports::person_item_screen>(report_side::kharid);
    EXPECT_EQ(kharid->lines_grid()->objectName(), u"SSDBGrid3"_s);
    EXPECT_NE(kharid->findChild<widgets::data_grid*>(u"SSDBGrid4"_s), nullptr);
    EXPECT_EQ(column(kharid->lines_grid(), u"serial"_s), u"10"_s);
}

ZAVLIN_BOTH_BACKENDS(person_report_screens_test);

}  // namespace
