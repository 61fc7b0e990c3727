// A report screen's calculation runs in a thread of its own: it never outlives its screen or the
// application. Taken down while it runs, the screen cancels its statement and waits for the
// thread; the application ending does the same for every screen's.

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/connection.h"
#include "report_screen_test.h"
#include "reports/report_frame.h"
#include "reports/settlement_marks.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "../library/ui_test_support.h"
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// What the calculation's work has come to.
enum step : int { not_begun, reading, read_whole, read_failed };

// One read that would run for minutes, telling `at` where it has come to.
std::function<void(db::connection&)> slow_read(std::shared_ptr<std::atomic<int>> at) {
    return [at](db::connection& c) {
        at->store(reading);
        const QString sql = c.kind() == db::backend::postgres
                                ? QStringLiteral("SELECT pg_sleep(600)")
                                : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                 "WHERE i < 4000000000) SELECT COUNT(*) FROM n");
        try {
            c.scalar(sql);
        } catch (...) {
            at->store(read_failed);
            throw;
        }
        at->store(read_whole);
    };
}

// A screen whose calculation is the slow read.
class slow_report : public reports::report_frame {
public:
    slow_report(session_state& s, std::shared_ptr<std::atomic<int>> at)
        : report_frame(s, QStringLiteral("slow_report"), QStringLiteral("slow")), at_(std::move(at)) {}

protected:
    calc_job prepare_calc() override { return {slow_read(at_), [shown = shown_] { *shown = true; }}; }
    void clear_filters() override {}

public:
    std::shared_ptr<bool> shown_ = std::make_shared<bool>(false);

private:
    std::shared_ptr<std::atomic<int>> at_;
};

// A screen whose calculation reads a first part at once and shows it, then goes on to the slow
// read of slow_report; `early_sql` is the first part's read.
class two_part_report : public reports::report_frame {
public:
    two_part_report(session_state& s, std::shared_ptr<std::atomic<int>> at, QString early_sql)
        : report_frame(s, QStringLiteral("two_part_report"), QStringLiteral("two parts")),
          at_(std::move(at)),
          early_sql_(std::move(early_sql)) {}

    std::shared_ptr<bool> shown_ = std::make_shared<bool>(false);
    std::shared_ptr<int> early_shown_ = std::make_shared<int>(0);  // the first part's figure as shown

protected:
    calc_job prepare_calc() override {
        auto first = std::make_shared<int>(0);
        calc_job job{slow_read(at_), [shown = shown_] { *shown = true; }};
        job.early = [first, sql = early_sql_](db::connection& c) { *first = c.scalar(sql).toInt(); };
        job.early_show = [first, shown = early_shown_] { *shown = *first; };
        return job;
    }
    void clear_filters() override {}

private:
    std::shared_ptr<std::atomic<int>> at_;
    QString early_sql_;
};

class report_frame_test : public test_db::report_screen_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        use_test_session();
        conn().set_timeout(0);  // the calculation's connection waits on its read without limit
    }
    // Waits until the work is inside its read.
    static bool wait_reading(const std::atomic<int>& at) {
        for (int i = 0; i < 2000 && at.load() == not_begun; ++i) QThread::msleep(5);
        QThread::msleep(100);  // the statement is under way on the server or in the library
        return at.load() == reading;
    }
};

TEST_P(report_frame_test, a_screen_taken_down_cancels_its_calculation_and_waits_for_it) {
    // Taken down as the read runs: the read is cancelled and has ended once the screen is gone,
    // long before the read would have.
    {
        auto at = std::make_shared<std::atomic<int>>(not_begun);
        auto* screen = new slow_report(s, at);
        ASSERT_TRUE(screen->calculate());
        ASSERT_TRUE(wait_reading(*at));
        QElapsedTimer took;
        took.start();
        delete screen;
        EXPECT_EQ(at->load(), read_failed);
        EXPECT_LT(took.elapsed(), 20000);
    }
    // Taken down the moment it started, its connection perhaps still opening: the work never
    // runs after the screen is gone.
    {
        auto at = std::make_shared<std::atomic<int>>(not_begun);
        auto* screen = new slow_report(s, at);
        ASSERT_TRUE(screen->calculate());
        delete screen;
        const int left = at->load();
        EXPECT_TRUE(left == not_begun || left == read_failed) << left;
        QThread::msleep(300);
        QApplication::processEvents();
        EXPECT_EQ(at->load(), left);
    }
}

TEST_P(report_frame_test, the_application_ending_cancels_every_running_calculation_first) {
    auto first = std::make_shared<std::atomic<int>>(not_begun);
    auto second = std::make_shared<std::atomic<int>>(not_begun);
    auto* one = new slow_report(s, first);
    auto* other = new slow_report(s, second);
    ASSERT_TRUE(one->calculate());
    ASSERT_TRUE(other->calculate());
    ASSERT_TRUE(wait_reading(*first));
    ASSERT_TRUE(wait_reading(*second));
    reports::report_frame::end_calculations();
    EXPECT_EQ(first->load(), read_failed);
    EXPECT_EQ(second->load(), read_failed);
    // The screens, still open, end their runs without a word: the cancel was no failure to tell.
    EXPECT_EQ(wait_run(one), std::optional<bool>(false));
    if (other->running()) {
        EXPECT_EQ(wait_run(other), std::optional<bool>(false));
    }
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_TRUE(one->calculate());  // a screen calculates again afterwards
    delete one;
    delete other;
}

TEST_P(report_frame_test, a_long_calculation_shows_its_stop_button_which_cancels_it_without_a_word) {
    auto at = std::make_shared<std::atomic<int>>(not_begun);
    slow_report screen(s, at);
    auto* stop = screen.findChild<QPushButton*>(QStringLiteral("m_stop"));
    auto* calc = screen.findChild<QPushButton*>(QStringLiteral("m_calc"));
    auto* bar = screen.findChild<QProgressBar*>(QStringLiteral("progress"));
    ASSERT_TRUE(stop && calc && bar);
    EXPECT_EQ(stop->text(), QStringLiteral("انصراف"));
    screen.show();
    ASSERT_TRUE(screen.calculate());
    // A run that has just begun shows only the busy pointer.
    EXPECT_FALSE(stop->isVisible());
    EXPECT_FALSE(bar->isVisible());
    ASSERT_TRUE(wait_reading(*at));
    QElapsedTimer waited;
    waited.start();
    while (!stop->isVisible() && waited.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(stop->isVisible());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(calc->isEnabled());
    stop->click();
    EXPECT_EQ(wait_run(&screen), std::optional<bool>(false));
    EXPECT_EQ(at->load(), read_failed);
    EXPECT_FALSE(*screen.shown_);  // the grids stay as they were
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_FALSE(stop->isVisible());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(calc->isEnabled());
    // The next calculation can be stopped again.
    at->store(not_begun);
    ASSERT_TRUE(screen.calculate());
    ASSERT_TRUE(wait_reading(*at));
    screen.stop_calculation();
    EXPECT_EQ(wait_run(&screen), std::optional<bool>(false));
    EXPECT_EQ(at->load(), read_failed);
}

// A calculation with a first part shows it as soon as it is read, while the rest of its work still
// runs; stopped then, the rest is not shown and the first part stays. A first part that fails is
// told as a failed calculation is, shows nothing and the rest never begins.
TEST_P(report_frame_test, a_first_part_shows_while_the_rest_is_read_and_a_failed_one_stops_the_run) {
    auto at = std::make_shared<std::atomic<int>>(not_begun);
    {
        two_part_report screen(s, at, QStringLiteral("SELECT 7"));
        screen.show();
        ASSERT_TRUE(screen.calculate());
        QElapsedTimer waited;
        waited.start();
        while (*screen.early_shown_ == 0 && waited.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(*screen.early_shown_, 7);
        EXPECT_TRUE(screen.running());
        EXPECT_FALSE(*screen.shown_);
        ASSERT_TRUE(wait_reading(*at));
        screen.stop_calculation();
        EXPECT_EQ(wait_run(&screen), std::optional<bool>(false));
        EXPECT_EQ(at->load(), read_failed);
        EXPECT_FALSE(*screen.shown_);
        EXPECT_EQ(*screen.early_shown_, 7);
        EXPECT_TRUE(prompts.errors.isEmpty());
    }
    at->store(not_begun);
    two_part_report failing(s, at, QStringLiteral("SELECT no_such_column FROM no_such_table"));
    failing.show();
    ASSERT_TRUE(failing.calculate());
    EXPECT_EQ(wait_run(&failing), std::optional<bool>(false));
    EXPECT_EQ(*failing.early_shown_, 0);
    EXPECT_FALSE(*failing.shown_);
    EXPECT_EQ(at->load(), not_begun);
    EXPECT_EQ(prompts.errors.size(), 1);
}

ZAVLIN_BOTH_BACKENDS(report_frame_test);

}  // namespace

// The settlement lists' search asks for phrases in the phrase dialog until its cancel button:
// Esc and the close box change nothing and show the dialog again.
TEST(settlement_search, only_the_cancel_button_ends_the_phrase_search) {
    scripted_prompts prompts;
    widgets::data_grid grid;
    std::vector<widgets::grid_column> columns;
    for (const char* c : {"money", "factor"}) {
        widgets::grid_column g;
        g.name = QString::fromLatin1(c);
        columns.push_back(g);
    }
    grid.set_columns(columns);
    for (const char* f : {"F1", "F2", "F3"}) grid.add_row({QStringLiteral("0"), QString::fromLatin1(f)});
    grid.set_column_selected(QStringLiteral("factor"), true);
    current_session().search_ok = 0;
    int shown = 0;
    std::function<void(QWidget*)> answer = [&](QWidget* w) {
        ++shown;
        if (shown < 4) on_next_modal(answer);
        switch (shown) {
        case 1:
            w->close();
            break;
        case 2: {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w, &esc);
            break;
        }
        case 3:
            w->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("F2"));
            w->findChild<QPushButton*>(QStringLiteral("ok"))->click();
            break;
        default:
            w->findChild<QPushButton*>(QStringLiteral("anseraf"))->click();
        }
    };
    on_next_modal(answer);
    reports::search_settlement_column(nullptr, &grid);
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(grid.current_row(), 1);
    EXPECT_TRUE(prompts.notices.isEmpty());
}
