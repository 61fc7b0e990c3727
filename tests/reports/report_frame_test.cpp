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
#include <memory>
#include <optional>

#include "platform/db/connection.h"
#include "report_screen_test.h"
#include "reports/report_frame.h"

namespace {

// What the calculation's work has come to.
enum step : int { not_begun, reading, read_whole, read_failed };

// A screen whose calculation is one read that would run for minutes.
class slow_report : public reports::report_frame {
public:
    slow_report(session_state& s, std::shared_ptr<std::atomic<int>> at)
        : report_frame(s, QStringLiteral("slow_report"), QStringLiteral("slow")), at_(std::move(at)) {}

protected:
    calc_job prepare_calc() override {
        return {[at = at_](db::connection& c) {
                    at->store(reading);
                    const QString sql =
                        c.kind() == db::backend::postgres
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
                },
                [shown = shown_] { *shown = true; }};
    }
    void clear_filters() override {}

public:
    std::shared_ptr<bool> shown_ = std::make_shared<bool>(false);

private:
    std::shared_ptr<std::atomic<int>> at_;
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

ZAVLIN_BOTH_BACKENDS(report_frame_test);

}  // namespace
