#pragma once

// A report screen test over the book fixture (book_fixture.h): the session of company 1 on the
// test database and every report screen registered.

#include "book_fixture.h"
#include "platform/widgets/jalali_date_edit.h"
#include "report_screen_test.h"
#include "reports/report_screens.h"

namespace test_db {

class book_screen_test : public report_screen_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        book_test::create_tables(conn());
        book_test::fill_book(conn());
        use_test_session();
        reports::register_report_screens();
    }
    // The whole year 1403 in the screen's period boxes mdate1 and mdate2.
    static void set_year(reports::report_frame* screen) {
        using widgets::jalali_date_edit;
        screen->findChild<jalali_date_edit*>(QStringLiteral("mdate1"))->set_date_text(QStringLiteral("1403/01/01"));
        screen->findChild<jalali_date_edit*>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/12/29"));
    }
};

}  // namespace test_db
