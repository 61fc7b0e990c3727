#pragma once

// A purchase account screen test over the suppliers of the profit fixture (profit_fixture.h):
// the session of company 1 in 1402 on the test database with its print settings, and every
// report screen registered.

#include <QDir>

#include "profit_screen_test.h"

namespace test_db {

class supplier_screen_test : public profit_screen_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        create_print_settings(conn());
        profit_test_data::fill_suppliers(conn());
        s.conn = &conn();
        s.company = 1;
        s.fiscal_year = 1402;
        s.today = QStringLiteral("1402/10/01");
        s.layout_report_folder = QDir(database().folder()).filePath(QStringLiteral("grd"));
        reports::register_report_screens();
    }
};

}  // namespace test_db
