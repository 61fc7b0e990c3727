#pragma once

// What the report-screen tests share: a wait for a screen's run, and a fixture that points the
// program's session at the test database (the registered screens open on that session), answers
// the screens' questions by script and closes their windows after each test.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include "library/scripted_prompts.h"
#include "platform/report/report_page.h"
#include "platform/report/report_preview.h"
#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "reports/report_frame.h"
#include "test_db.h"

namespace test_db {

// The printer settings table every printout reads its paper, margins and print time from.
inline void create_print_settings(db::connection& c) {
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS printer_driver (printer_no_form int, printer_no_paper int,"
                          " printer_topmargin int, printer_bottommargin int, printer_leftmargin int,"
                          " printer_rightmargin int, printer_height int, printer_width int, report_name varchar(50),"
                          " carbar_name varchar(50), print_date_time int, company int)"));
}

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

// While one lives the grids read no page while idle: a test looks at a screen's first page
// before the rest comes in. let_go() lets them read on.
class idle_reads_held {
public:
    idle_reads_held() { widgets::data_grid_model::hold_idle_reads(true); }
    ~idle_reads_held() { let_go(); }
    idle_reads_held(const idle_reads_held&) = delete;
    idle_reads_held& operator=(const idle_reads_held&) = delete;
    void let_go() {
        if (std::exchange(held_, false)) widgets::data_grid_model::hold_idle_reads(false);
    }

private:
    bool held_ = true;
};

// Runs the event loop until `g` holds its whole list, as a screen left idle reads it (at most
// 20 s); whether it does.
inline bool read_while_idle(widgets::data_grid* g) {
    QElapsedTimer t;
    t.start();
    while (g->has_rest() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !g->has_rest();
}

// How a grid comes to hold the rows after its first page, as a user makes it.
enum class rest_read { by_scrolling, by_tool, while_idle };
inline const char* const rest_read_names[] = {"scrolled to the end", "read by a tool", "read while idle"};

// Makes `g` read the rows after its first page the way named; `held` (holding idle reading off
// while the first page is looked at) is let go for reading while idle.
inline void read_rest(widgets::data_grid* g, rest_read how, idle_reads_held& held) {
    if (how == rest_read::by_scrolling) {
        for (int turn = 0; turn < 4 && g->has_rest(); ++turn) {
            QApplication::processEvents();
            g->scrollToBottom();
        }
    } else if (how == rest_read::by_tool) {
        g->fetch_rest();
    } else {
        held.let_go();
        EXPECT_TRUE(read_while_idle(g));
    }
}

// The preview of `layout` that is open, or nullptr.
inline report::report_preview* open_preview(const QString& layout) {
    report::report_preview* found = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = qobject_cast<report::report_preview*>(w); p && p->objectName() == layout) found = p;
    return found;
}

// Every text a document draws, page after page.
inline QStringList drawn_texts(const report::report_document& d) {
    QStringList out;
    for (const report::report_page& p : d.pages)
        for (const report::page_item& i : p.items) out << i.text;
    return out;
}

// The texts a document draws in its text controls named `control`, page after page.
inline QStringList texts_of(const report::report_document& d, const QString& control) {
    QStringList out;
    for (const report::report_page& p : d.pages)
        for (const report::page_item& i : p.items)
            if (i.name == control && i.kind == report::item_kind::text) out << i.text;
    return out;
}

// Every cell of a grid's rows, row after row: what a list shows, to compare before and after.
inline QString grid_cells(widgets::data_grid* g) {
    QStringList out;
    for (int r = 0; r < g->row_count(); ++r)
        for (int c = 0; c < g->source().columns().size(); ++c) out << g->source().value_at(r, c).toString();
    return out.join(u'|');
}

// Narrows the list `screen->grid(list)` to its current row, empties `screen->grid(detail)` and
// clicks the list: on a list of one row no move can happen, so the click itself must fetch the
// detail again. Gives what the detail showed before and after.
inline std::pair<QString, QString> click_single_row(reports::report_frame* screen, int list, int detail) {
    widgets::data_grid* g = screen->grid(list);
    widgets::data_grid* below = screen->grid(detail);
    const QString before = grid_cells(below);
    const db::row_set& all = g->source();
    const int current = std::max(g->current_row(), 0);
    QVector<QVariant> first;
    for (int c = 0; c < all.columns().size(); ++c) first << all.value_at(current, c);
    g->bind(db::row_set(all.columns(), {first}));
    // A click makes its row current before it is reported.
    if (g->current_row() < 0) g->set_current(0, g->column_names().value(0));
    below->bind(db::row_set());
    emit g->clicked(g->model()->index(0, 0));
    return {before, grid_cells(below)};
}

class report_screen_test : public backend_test {
protected:
    // The session of company 1 and user 7 on the test database, with the grid layouts in a folder
    // of the test's own.
    void use_test_session() {
        create_print_settings(conn());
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
