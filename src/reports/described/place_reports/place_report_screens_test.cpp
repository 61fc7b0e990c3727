// The centre, project and contract report screens offscreen, on both back-ends, against
// place_report_fixture.h: the detail following the current centre or contract, the analytic tabs
// with the difference in red, the special project report opening without a run, and the printed
// lines with the centre in the header and the sums.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>

#include "../masterdata/masterdata_fixture.h"
#include "library/print_layouts.h"
#include "library/session_state.h"
#include "place_report_fixture.h"
#include "platform/db/connection.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/described/place_reports/place_report_screen.h"
#include "reports/report_screens.h"
#include "report_screen_test.h"

using namespace Qt::StringLiterals;

namespace {

using reports::line_key;
using reports::report_side;

QString column(widgets::data_grid* g, const QString& name) {
    QStringList out;
    for (int i = 0; i < g->row_count(); ++i) {
        QString t = g->source().value_at(i, name).toString().trimmed();
        if (t.contains(u'.')) {
            while (t.endsWith(u'0')) t.chop(1);
            if (t.endsWith(u'.')) t.chop(1);
        }
        out << t;
    }
    return out.join(u',');
}

QColor fore(widgets::data_grid* g, int row, const QString& name) {
    return g->model()->index(row, g->column_names().indexOf(name)).data(Qt::ForegroundRole).value<QBrush>().color();
}

class place_report_screens_test : public test_db::report_screen_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        place_report_data::fill(conn());
        masterdata_test::create_tables(conn(), {u"tittle_report"_s});
        use_test_session();
        reports::register_report_screens();
    }
    // Runs the shown screen over 1403/01/01–1403/03/31.
    void run(reports::report_frame* screen) {
        wait_run(screen);
        screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->set_date_text(u"1403/01/01"_s);
        screen->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)->set_date_text(u"1403/03/31"_s);
        ASSERT_TRUE(screen->calculate());
        wait_run(screen);
    }
    QStringList printed(QWidget* screen, const QString& layout) {
        if (!print_layouts::show(layout, screen)) return {};
        QStringList drawn;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* p = qobject_cast<report::report_preview*>(w); p && p->objectName() == layout) {
                for (const report::report_page& page : p->document().pages)
                    for (const report::page_item& i : page.items) drawn << i.text;
                p->close();
            }
        // The closed previews go now, so that a later print in the same run finds only its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return drawn;
    }
};

TEST_P(place_report_screens_test, the_centre_detail_follows_the_list_and_prints_the_centre_lines_with_sums) {
    auto* screen = new reports::place_report_screen(s, report_side::sale, line_key::center, false);
    screen->show();
    run(screen);
    widgets::data_grid *list = screen->grid(1), *lines = screen->grid(2);
    EXPECT_EQ(column(list, u"center_code"_s), u"01,02"_s);
    EXPECT_EQ(column(lines, u"amount"_s), u"200,150"_s);
    list->set_current(1, u"center_name"_s);
    EXPECT_EQ(column(lines, u"part"_s), u"P2"_s);
    list->set_current(0, u"center_name"_s);
    // Returned goods only: the return line, whose kind opens the return screen once allowed.
    screen->findChild<QCheckBox*>(u"by_pass"_s)->setChecked(true);
    ASSERT_TRUE(screen->calculate());
    wait_run(screen);
    EXPECT_EQ(column(lines, u"quantity"_s), u"-1"_s);
    EXPECT_TRUE(screen->open_sanad().isEmpty());  // no right to the return screen
    screen->findChild<QCheckBox*>(u"by_pass"_s)->setChecked(false);
    ASSERT_TRUE(screen->calculate());
    wait_run(screen);
    // The layout: the centre and the empty filters in the header, the lines numbered, the sums.
    const QStringList drawn = printed(screen, reports::place_report_screen::layout_name(report_side::sale, line_key::center, false));
    ASSERT_FALSE(drawn.isEmpty()) << prompts.errors.join(u'|').toStdString();
    EXPECT_TRUE(drawn.contains(u"مرکز"_s));
    EXPECT_TRUE(drawn.contains(u"01"_s));
    EXPECT_TRUE(drawn.contains(u"بدون طبقه بندي"_s));
    EXPECT_TRUE(drawn.contains(u"2"_s));      // row number 2 and the whole quantity of the first line
    EXPECT_EQ(drawn.count(u"350"_s), 2);      // amount: page and running sum
}

TEST_P(place_report_screens_test, a_centre_of_more_lines_than_a_page_shows_the_first_and_reads_the_rest) {
    // Invoice 20 adds a page and a half of lines to centre 01, after the fixture's two.
    conn().exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, stock, final, batel, company) "
                "VALUES (20, 1, '120', '1403/03/01', '1001', '1', 1, 0, 1)"_s.arg(conn().sql().quote(u"date"_s)));
    const int extra = reports::place_page_rows + reports::place_page_rows / 2;
    for (int i = 0; i < extra; ++i)
        conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, takhfif, "
                    "takhfif_s, sum_takhfif_row, center, projeh, gharar, company) "
                    "VALUES (20, 1, ?, '1403/03/01', 'P1', 1, 10, 10, 0, 0, 0, '01', '', '', 1)"_s.arg(
                        conn().sql().quote(u"date"_s)),
                    {i + 1});
    auto* screen = new reports::place_report_screen(s, report_side::sale, line_key::center, false);
    screen->show();
    test_db::idle_reads_held held;
    run(screen);
    widgets::data_grid* lines = screen->grid(2);
    ASSERT_EQ(lines->row_count(), reports::place_page_rows);
    EXPECT_TRUE(lines->has_rest());
    // The rest, in the list's order, before a tool or a print reads the grid.
    lines->fetch_rest();
    ASSERT_EQ(lines->row_count(), extra + 2);
    EXPECT_FALSE(lines->has_rest());
    EXPECT_EQ(lines->source().value_at(1, u"serial"_s).toLongLong(), 2);
    EXPECT_EQ(lines->source().value_at(extra + 1, u"radif"_s).toLongLong(), extra);
    // Another centre and back: the first page again, and its rest once more.
    screen->grid(1)->set_current(1, u"center_name"_s);
    EXPECT_EQ(column(lines, u"part"_s), u"P2"_s);
    EXPECT_FALSE(lines->has_rest());
    screen->grid(1)->set_current(0, u"center_name"_s);
    EXPECT_EQ(lines->row_count(), reports::place_page_rows);
    lines->fetch_rest();
    EXPECT_EQ(lines->row_count(), extra + 2);
    // Once more, left idle: the rest comes in by itself.
    screen->grid(1)->set_current(1, u"center_name"_s);
    screen->grid(1)->set_current(0, u"center_name"_s);
    EXPECT_EQ(lines->row_count(), reports::place_page_rows);
    held.let_go();
    EXPECT_TRUE(test_db::read_while_idle(lines));
    EXPECT_EQ(lines->row_count(), extra + 2);
    EXPECT_EQ(lines->source().value_at(extra + 1, u"radif"_s).toLongLong(), extra);
}

TEST_P(place_report_screens_test, the_analysis_sums_items_and_the_purchase_project_lists_follow_the_boxes) {
    auto* screen = new reports::place_report_screen(s, report_side::sale, line_key::center, true);
    screen->show();
    run(screen);
    EXPECT_EQ(column(screen->grid(2), u"fee"_s), u"117"_s);
    auto *with = screen->findChild<QCheckBox*>(u"mby_pass"_s), *only = screen->findChild<QCheckBox*>(u"mby_pass_only"_s);
    with->setChecked(true);
    only->setChecked(true);
    EXPECT_FALSE(with->isChecked());
    // The list row change fetches with the boxes as they stand.
    screen->grid(1)->set_current(0, u"center_name"_s);
    screen->show_detail();
    EXPECT_EQ(column(screen->grid(2), u"quantity"_s), u"-1"_s);

    // The purchase projects' list follows the returned-goods box: the detailed one lists returns'
    // projects, the analytic one invoices' only.
    auto* projects = new reports::place_report_screen(s, report_side::kharid, line_key::projeh, false);
    projects->show();
    run(projects);
    EXPECT_EQ(column(projects->grid(1), u"projeh_code"_s), u"PR1"_s);
    EXPECT_EQ(column(projects->grid(2), u"amount"_s), u"1000"_s);
    projects->findChild<QCheckBox*>(u"by_pass"_s)->setChecked(true);
    ASSERT_TRUE(projects->calculate());
    wait_run(projects);
    EXPECT_EQ(column(projects->grid(1), u"projeh_code"_s), u"PR2"_s);
    EXPECT_EQ(column(projects->grid(2), u"amount"_s), u"-200"_s);
    auto* analytic = new reports::place_report_screen(s, report_side::kharid, line_key::projeh, true);
    analytic->show();
    run(analytic);
    EXPECT_EQ(column(analytic->grid(2), u"amount"_s), u"1000"_s);
    analytic->findChild<QCheckBox*>(u"mby_pass_only"_s)->setChecked(true);
    ASSERT_TRUE(analytic->calculate());
    wait_run(analytic);
    EXPECT_EQ(analytic->grid(1)->row_count(), 0);
}

TEST_P(place_report_screens_test, the_contract_analysis_fills_its_three_tabs_and_prints_the_delivered_items) {
    auto* screen = new reports::contract_report_screen(s, report_side::sale, true);
    screen->show();
    run(screen);
    EXPECT_EQ(column(screen->grid(1), u"number"_s), u"G-1,G'3"_s);
    EXPECT_EQ(column(screen->grid(2), u"quantity"_s), u"3,1"_s);
    EXPECT_EQ(column(screen->grid(3), u"quantity"_s), u"5,0.5"_s);
    widgets::data_grid* difference = screen->grid(4);
    EXPECT_EQ(column(difference, u"mandeh"_s), u"2,-0.5"_s);
    EXPECT_EQ(fore(difference, 1, u"mandeh"_s), QColor(255, 0, 0));
    EXPECT_EQ(fore(difference, 0, u"mandeh"_s), QColor(0, 0, 255));
    // The kind narrows the contracts; it is only chosen from its six entries, a typed letter
    // picking none.
    auto* kind = screen->findChild<QComboBox*>(u"mNO"_s);
    EXPECT_EQ(kind->count(), 6);
    EXPECT_EQ(kind->currentIndex(), -1);
    QKeyEvent letter(QEvent::KeyPress, 0, Qt::NoModifier, u"ف"_s);
    QCoreApplication::sendEvent(kind, &letter);
    EXPECT_EQ(kind->currentIndex(), -1);
    kind->setCurrentText(u"خريد"_s);
    ASSERT_TRUE(screen->calculate());
    wait_run(screen);
    EXPECT_EQ(column(screen->grid(1), u"number"_s), u"G'3"_s);
    kind->setCurrentIndex(-1);
    ASSERT_TRUE(screen->calculate());
    wait_run(screen);
    const QStringList drawn = printed(screen, reports::contract_report_screen::layout_name(report_side::sale, true));
    ASSERT_FALSE(drawn.isEmpty()) << prompts.errors.join(u'|').toStdString();
    EXPECT_TRUE(drawn.contains(u"G-1"_s));
    EXPECT_TRUE(drawn.contains(u"احمدي علي"_s));
    EXPECT_TRUE(drawn.contains(u"كالا P2"_s));
    // Printed again while its viewer is open, the layout shows the other contract in that viewer.
    const QString layout = reports::contract_report_screen::layout_name(report_side::sale, true);
    for (int row : {0, 1}) {
        screen->grid(1)->set_current(row, u"number"_s);
        ASSERT_TRUE(print_layouts::show(layout, screen));
    }
    std::vector<report::report_preview*> open;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = qobject_cast<report::report_preview*>(w); p && p->objectName() == layout) open.push_back(p);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_TRUE(test_db::drawn_texts(open.front()->document()).contains(u"G'3"_s));
    open.front()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto* detail = new reports::contract_report_screen(s, report_side::kharid, false);
    detail->show();
    run(detail);
    detail->grid(1)->set_current(1, u"number"_s);
    EXPECT_EQ(column(detail->grid(2), u"serial"_s), u"10"_s);
}

// Each contract or project shown gives its lists their saved layouts again, where the screen reads
// them again (columns widened on screen go back), and leaves the others as the user placed them:
// the sales analysis both lists, the purchase analysis the contract's lines only, the special
// project report both invoice lists.
TEST_P(place_report_screens_test, a_contract_or_project_shown_gives_its_lists_their_saved_layouts_again) {
    s.layout_report_folder = QDir(database().folder()).filePath(u"grd_rows"_s);
    struct row {
        std::function<reports::report_frame*()> make;
        std::vector<std::pair<int, bool>> grids;  // grid, takes its saved layout again
    };
    const row rows[] = {
        {[&] { return new reports::contract_report_screen(s, report_side::sale, true); }, {{2, true}, {3, true}}},
        {[&] { return new reports::contract_report_screen(s, report_side::kharid, true); }, {{2, false}, {3, true}}},
        {[&] { return new reports::projeh_vigeh_screen(s); }, {{2, true}, {3, true}}},
    };
    for (const row& r : rows) {
        reports::report_frame* screen = r.make();
        SCOPED_TRACE(screen->objectName().toStdString());
        screen->show();
        run(screen);
        ASSERT_GT(screen->grid(1)->row_count(), 1);
        std::vector<std::pair<QString, int>> widened;
        for (const auto& [number, again] : r.grids) {
            widgets::data_grid* g = screen->grid(number);
            const QString column = g->column_name(0);
            const int saved = g->column(column).width;
            ASSERT_TRUE(QFile::exists(reports::report_frame::layout_file(s.layout_report_folder, screen->objectName(), number)));
            g->set_column_width(column, saved + 37);
            widened.emplace_back(column, saved);
        }
        screen->grid(1)->set_current(1, screen->grid(1)->column_name(0));
        for (std::size_t i = 0; i < r.grids.size(); ++i) {
            const auto& [number, again] = r.grids[i];
            EXPECT_EQ(screen->grid(number)->column(widened[i].first).width,
                      again ? widened[i].second : widened[i].second + 37)
                << number;
        }
        screen->close();
    }
}

// The contract analyses keep a layout file of each grid, but the sales screen's difference grid,
// which always shows as built: no file is written for it, and one found there is not read.
TEST_P(place_report_screens_test, the_sales_contract_difference_keeps_its_built_in_layout) {
    const QDir folder(s.layout_report_folder);
    const QString kept = folder.filePath(u"sale_gharar_tahlil3.grd"_s);
    auto* purchase = new reports::contract_report_screen(s, report_side::kharid, true);
    purchase->show();
    wait_run(purchase);
    for (const char* n : {"", "1", "2", "3"})
        EXPECT_TRUE(folder.exists(u"kharid_gharar_tahlil"_s + QString::fromLatin1(n) + u".grd"_s)) << n;
    // A layout with the item code hidden, put under the sales difference grid's name below.
    const QString hidden_code = folder.filePath(u"hidden_code.grd"_s);
    purchase->grid(4)->set_column_visible(u"part"_s, false);
    ASSERT_TRUE(bool(purchase->grid(4)->save_layout(hidden_code)));
    purchase->close();
    for (bool saved_before : {false, true}) {
        SCOPED_TRACE(saved_before);
        if (saved_before) {
            ASSERT_TRUE(QFile::copy(hidden_code, kept));
        }
        auto* screen = new reports::contract_report_screen(s, report_side::sale, true);
        screen->show();
        run(screen);
        for (const char* n : {"", "1", "2"})
            EXPECT_TRUE(folder.exists(u"sale_gharar_tahlil"_s + QString::fromLatin1(n) + u".grd"_s)) << n;
        EXPECT_EQ(QFile::exists(kept), saved_before);
        widgets::data_grid* difference = screen->grid(4);
        EXPECT_FALSE(difference->isColumnHidden(difference->column_names().indexOf(u"part"_s)));
        screen->close();
    }
}

// A project the list does not hold keeps the focus on every contract report; only the sales
// detail says so.
TEST_P(place_report_screens_test, a_wrong_project_is_named_only_on_the_sales_contract_detail) {
    for (const auto& [side, analytic, named] : {std::tuple{report_side::sale, false, true}, {report_side::kharid, false, false},
                                                {report_side::sale, true, false}, {report_side::kharid, true, false}}) {
        SCOPED_TRACE(reports::contract_report_screen::screen_name(side, analytic).toStdString());
        auto* screen = new reports::contract_report_screen(s, side, analytic);
        screen->show();
        wait_run(screen);
        auto* projeh = screen->findChild<widgets::lookup_combo*>(u"projeh_list"_s);
        ASSERT_NE(projeh, nullptr);
        prompts.messages.clear();
        projeh->setEditText(u"پروژه اي كه نيست"_s);
        EXPECT_FALSE(projeh->leave());
        EXPECT_EQ(prompts.messages.size(), named ? 1 : 0);
        projeh->setEditText(QString());
        EXPECT_TRUE(projeh->leave());
        screen->close();
    }
}

// A contract's report prints once the contract list holds a row, its lines in the period or not:
// a period without lines prints the contract's header alone.
TEST_P(place_report_screens_test, a_contract_without_lines_in_the_period_still_prints_its_header) {
    auto* screen = new reports::contract_report_screen(s, report_side::sale, false);
    screen->show();
    wait_run(screen);
    screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->set_date_text(u"1403/10/01"_s);
    screen->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)->set_date_text(u"1403/10/30"_s);
    ASSERT_TRUE(screen->calculate());
    wait_run(screen);
    ASSERT_GT(screen->grid(1)->row_count(), 0);
    EXPECT_EQ(screen->grid(2)->row_count(), 0);
    const QStringList drawn = printed(screen, reports::contract_report_screen::layout_name(report_side::sale, false));
    EXPECT_TRUE(drawn.contains(u"G-1"_s)) << prompts.errors.join(u'|').toStdString();
    EXPECT_TRUE(drawn.contains(u"1403/10/01"_s));
    screen->close();
}

TEST_P(place_report_screens_test, the_special_project_report_opens_empty_and_lists_the_projects_on_calculate) {
    auto* screen = new reports::projeh_vigeh_screen(s);
    screen->show();
    EXPECT_FALSE(screen->running());
    EXPECT_EQ(screen->grid(1)->row_count(), 0);
    run(screen);
    EXPECT_EQ(column(screen->grid(1), u"sood"_s), u"-680,200"_s);
    EXPECT_EQ(column(screen->grid(2), u"money"_s), u"500"_s);
    EXPECT_EQ(column(screen->grid(3), u"money"_s), u"650"_s);
    screen->grid(1)->set_current(1, u"projeh_code"_s);
    EXPECT_EQ(screen->grid(2)->row_count(), 0);
    EXPECT_EQ(screen->grid(3)->row_count(), 0);  // a purchase return is no purchase invoice
    EXPECT_TRUE(screen->open_kharid().isEmpty());
}

TEST_P(place_report_screens_test, a_click_on_a_list_of_one_row_fetches_what_stands_below_it_again) {
    struct screen_case {
        const char* name;
        std::function<reports::report_frame*()> make;
        int detail;
    };
    const screen_case cases[] = {
        {"centre detail", [&] { return new reports::place_report_screen(s, report_side::sale, line_key::center, false); }, 2},
        {"centre analysis", [&] { return new reports::place_report_screen(s, report_side::sale, line_key::center, true); }, 2},
        {"contract detail", [&] { return new reports::contract_report_screen(s, report_side::sale, false); }, 2},
        {"contract analysis", [&] { return new reports::contract_report_screen(s, report_side::sale, true); }, 2},
        {"special project", [&] { return new reports::projeh_vigeh_screen(s); }, 2},
    };
    for (const screen_case& c : cases) {
        reports::report_frame* screen = c.make();
        screen->show();
        run(screen);
        const auto [before, after] = test_db::click_single_row(screen, 1, c.detail);
        EXPECT_FALSE(before.isEmpty()) << c.name;
        EXPECT_EQ(after, before) << c.name;
        screen->close();
    }
}

ZAVLIN_BOTH_BACKENDS(place_report_screens_test);

}  // namespace
