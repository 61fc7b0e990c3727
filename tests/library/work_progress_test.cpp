// The progress window of long work and the questions around it, offscreen: the window never
// exists while the question the work asks first is up, steps aside for a question asked in the
// middle, takes the stop, and is gone when the work returns.

#include "library/work_progress.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>

#include "library/msg_box.h"
#include "library/session_state.h"
#include "progress_watch.h"
#include "ui_test_support.h"

namespace {

QWidget* progress_window() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("work_progress")) return w;
    return nullptr;
}

// A person reading what is shown for a while.
void linger(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Work that reports `steps` times, `ms` apart.
void steps(const library::progress_report& report, int n, int ms) {
    for (int i = 0; i <= n; ++i) {
        report(i, n);
        QThread::msleep(ms);
    }
}

struct look {
    bool question_on_top = false, progress_shown = true;
};

// Answers the next question yes after reading it, noting what was on the screen meanwhile.
void answer_after_reading(look& seen) {
    on_next_modal([&seen](QWidget* w) {
        linger(library::work_progress::show_after_ms + 200);
        seen.question_on_top = QApplication::activeModalWidget() == w && w->inherits("msg_yesno");
        seen.progress_shown = progress_window_shown();
        w->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
}

TEST(work_progress, the_question_before_the_work_stands_alone_and_the_window_is_gone_after_it) {
    look seen;
    bool shown_while_working = false, window_before_first_report = true;
    const bool ran = library::run_with_progress(
        nullptr, QStringLiteral(" قطعي نمودن اسناد "), [&](const library::progress_report& report) {
            answer_after_reading(seen);
            window_before_first_report = progress_window() != nullptr;
            if (!ask_yesno(QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
            for (int i = 0; i <= 40; ++i) {
                report(i, 40);
                shown_while_working = shown_while_working || progress_window_shown();
                QThread::msleep(20);
            }
        });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(window_before_first_report);
    EXPECT_TRUE(seen.question_on_top);
    EXPECT_FALSE(seen.progress_shown);
    EXPECT_TRUE(shown_while_working);  // long work shows its progress
    EXPECT_EQ(progress_window(), nullptr);
}

TEST(work_progress, a_question_in_the_middle_steps_the_window_aside_and_it_comes_back) {
    look seen;
    bool back = false;
    const bool ran =
        library::run_with_progress(nullptr, QStringLiteral(" کار "), [&](const library::progress_report& report) {
            steps(report, 20, 25);
            ASSERT_TRUE(progress_window_shown());
            answer_after_reading(seen);
            EXPECT_TRUE(ask_yesno(QStringLiteral("?")));
            back = progress_window_shown();
            report(21, 21);
        });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(seen.question_on_top);
    EXPECT_FALSE(seen.progress_shown);
    EXPECT_TRUE(back);
    EXPECT_EQ(progress_window(), nullptr);
}

TEST(work_progress, the_stop_button_ends_the_work_at_its_next_report) {
    int reports = 0;
    const bool ran =
        library::run_with_progress(nullptr, QStringLiteral(" کار "), [&](const library::progress_report& report) {
            for (;; ++reports) {
                report(reports, 1000);
                if (QWidget* w = progress_window(); w && w->isVisible()) {
                    auto* stop = w->findChild<QAbstractButton*>(QStringLiteral("cancel"));
                    ASSERT_NE(stop, nullptr);
                    EXPECT_EQ(stop->text(), QStringLiteral("انصراف"));
                    EXPECT_TRUE(stop->isVisible());
                    stop->click();
                }
                QThread::msleep(20);
                ASSERT_LT(reports, 500);
            }
        });
    EXPECT_FALSE(ran);
    EXPECT_EQ(progress_window(), nullptr);
    // A failure other than the stop leaves by the caller's handler, with the window gone too.
    EXPECT_THROW(library::run_with_progress(nullptr, QStringLiteral(" کار "),
                                            [](const library::progress_report& report) {
                                                steps(report, 20, 25);
                                                throw std::runtime_error("broken");
                                            }),
                 std::runtime_error);
    EXPECT_EQ(progress_window(), nullptr);
}

}  // namespace
