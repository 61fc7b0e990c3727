#pragma once

// What the report-screen tests share: a wait for a screen's run, and a fixture that points the
// program's session at the test database (the registered screens open on that session), answers
// the screens' questions by script and closes their windows after each test.

#include <optional>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "reports/report_frame.h"
#include "test_db.h"

namespace test_db {

// Waits for the run the screen has under way to end: its result; nullopt when none runs or when
// it does not end in time.
inline std::optional<bool> wait_run(reports::report_frame* screen) {
    if (!screen->running()) return std::nullopt;
    QEventLoop loop;
    std::optional<bool> ok;
    QObject::connect(screen, &reports::report_frame::calculated, &loop, [&](bool r) {
        ok = r;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    return ok;
}

class report_screen_test : public backend_test {
protected:
    // The session of company 1 and user 7 on the test database, with the grid layouts in a folder
    // of the test's own.
    void use_test_session() {
        s.conn = &conn();
        s.company = 1;
        s.user_serial = 7;
        s.layout_report_folder = QDir(database().folder()).filePath(QStringLiteral("grd"));
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        s.conn = nullptr;
        s.rights.clear();
        backend_test::TearDown();
    }
    static std::optional<bool> wait_run(reports::report_frame* screen) { return test_db::wait_run(screen); }

    session_state& s = current_session();
    scripted_prompts prompts;
};

}  // namespace test_db
