#pragma once

// A report screen test over the profit fixture (profit_fixture.h): the session of company 1 on
// the test database with its print settings, and every report screen registered.

#include <utility>

#include "platform/widgets/jalali_date_edit.h"
#include "profit_fixture.h"
#include "report_screen_test.h"
#include "reports/report_screens.h"

namespace test_db {

class profit_screen_test : public report_screen_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        create_print_settings(conn());
        profit_test_data::fill_profit(conn());
        use_test_session();
        reports::register_report_screens();
    }
    // Opens the screen (which runs once at opening) and runs it again over the whole year.
    template <class Screen, class... Args>
    Screen* open_for_year(Args&&... args) {
        auto* screen = new Screen(s, std::forward<Args>(args)...);
        screen->show();
        if (screen->running()) wait_run(screen);
        if (auto* d = screen->template findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"))) {
            d->set_date_text(QStringLiteral("1403/01/01"));
            screen->template findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))
                ->set_date_text(QStringLiteral("1403/12/29"));
        }
        EXPECT_TRUE(screen->calculate());
        EXPECT_EQ(wait_run(screen), std::optional<bool>(true));
        return screen;
    }
    static QStringList texts(const report::report_document& d) { return drawn_texts(d); }
};

}  // namespace test_db
