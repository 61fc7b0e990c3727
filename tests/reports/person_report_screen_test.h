#pragma once

// Report screen tests over the person report fixture (person_report_fixture.h), and over the
// purchase forecast's own tables, with the cell readers they share.

#include <QBrush>
#include <QColor>

#include "../masterdata/masterdata_fixture.h"
#include "person_report_fixture.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "report_screen_test.h"
#include "reports/report_period.h"
#include "reports/report_screens.h"
#include "sales/sale_line_lists.h"

namespace test_db {

// A cell's colour and shown text, and a column's values joined by commas.
inline QColor fore(widgets::data_grid* g, int row, const QString& name) {
    return g->model()->index(row, g->column_names().indexOf(name)).data(Qt::ForegroundRole).value<QBrush>().color();
}
inline QString shown(widgets::data_grid* g, int row, const QString& name) {
    return g->model()->index(row, g->column_names().indexOf(name)).data(Qt::DisplayRole).toString();
}

inline QString column(widgets::data_grid* g, const QString& name) {
    QStringList out;
    for (int i = 0; i < g->row_count(); ++i) out << g->source().value_at(i, name).toString();
    return out.join(QLatin1Char(','));
}

class person_report_screen_test : public report_screen_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        person_report_data::fill(conn());
        use_test_session();
        reports::register_report_screens();
    }
    // Opens the screen (which runs at opening) and runs it again over 1403/01/01–1403/03/31.
    template <class Screen>
    Screen* open(reports::report_side side) {
        auto* screen = new Screen(s, side);
        screen->show();
        wait_run(screen);
        using widgets::jalali_date_edit;
        screen->template findChild<jalali_date_edit*>(QStringLiteral("mdate1"))->set_date_text(QStringLiteral("1403/01/01"));
        screen->template findChild<jalali_date_edit*>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/03/31"));
        EXPECT_TRUE(screen->calculate());
        wait_run(screen);
        return screen;
    }
};

class forecast_screen_test : public person_report_screen_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        masterdata_test::create_tables(
            conn(), {QStringLiteral("bojeh_stock"), QStringLiteral("bojeh_carbar_control"), QStringLiteral("stock_part"),
                     QStringLiteral("center"), QStringLiteral("projeh"), QStringLiteral("gharar_sanad"),
                     QStringLiteral("file_person"), QStringLiteral("tittle_report")});
        for (const char* p : {"P1", "P2"}) masterdata_test::add_item(conn(), QString::fromLatin1(p), QStringLiteral("كالا ") + p);
        conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_kharid = 1"));
        use_test_session();
        s.user_name = QStringLiteral("مدير");
        reports::register_report_screens();
        sales::install_line_lookups();  // as the program installs it at start
    }
};

}  // namespace test_db
