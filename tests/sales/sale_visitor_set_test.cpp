// The bulk assignment of agents driven offscreen on both back-ends: the list of final pro-formas,
// ticks copied to every row, the second agent written into the ticked ones and the list computed
// again.

#include <QPushButton>

#include "../documents/sale_proforma_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "library/scripted_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "sales/sale_visitor_set.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

class sale_visitor_set_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        proforma_test::prepare_company(conn());
        masterdata_test::create_tables(conn(), {QStringLiteral("sale_visitor")});
        conn().exec(QStringLiteral("INSERT INTO sale_visitor (person, no_sanad, company) VALUES ('1001', 1, 1)"));
        for (int seed = 1; seed <= 3; ++seed) proforma_test::save_new(conn(), proforma_test::sample(seed));
        conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad = 3 AND serial <> 2"));
        session.conn = &conn();
        session.company = 1;
        session.user_serial = 1;
        session.user_name = QStringLiteral("كاربر");
        session.today = QStringLiteral("1403/05/20");
        session.rights = {QStringLiteral("MENU_SALE_UPDATEABLE")};
    }
    session_state session;
    scripted_prompts said;
};

TEST_P(sale_visitor_set_test, the_second_agent_set_on_the_ticked_proformas) {
    sales::sale_visitor_set screen(session);
    ASSERT_TRUE(said.errors.empty()) << said.errors.join(' ').toStdString();
    for (const char* d : {"mdate1", "mdate2"})
        screen.findChild<widgets::jalali_date_edit*>(QString::fromLatin1(d))->set_date_text(QStringLiteral("1403/05/20"));
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    auto* grid = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(grid->row_count(), 2);  // the non-final pro-forma is not listed
    EXPECT_EQ(grid->text(1, QStringLiteral("serial")), QStringLiteral("3"));
    auto tick = [grid](int row) {
        return grid->model()->index(row, grid->column_index(QStringLiteral("tayid"))).data(Qt::CheckStateRole).toInt();
    };
    EXPECT_EQ(tick(0), int(Qt::Unchecked));  // a tick box, empty when computed

    // A click on the box ticks it as the grid's -1.
    grid->model()->setData(grid->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(grid->text(0, QStringLiteral("tayid")), QStringLiteral("-1"));
    grid->set_current(0, QStringLiteral("tayid"));
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand2"))->click();
    EXPECT_EQ(tick(1), int(Qt::Checked));

    auto* agent2 = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_sale_list2"));
    ASSERT_TRUE(agent2->select_value(QStringLiteral("1001")));
    screen.findChild<QPushButton*>(QStringLiteral("m_update"))->click();
    ASSERT_FALSE(said.notices.empty()) << said.errors.join(' ').toStdString();
    EXPECT_EQ(said.notices.back(), QStringLiteral(" ذخيره شد "));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 3 AND person_sale2 = '1001'")), 2);
    EXPECT_EQ(tick(0), int(Qt::Unchecked));  // computed again
    EXPECT_EQ(grid->text(0, QStringLiteral("person_sale2")), QStringLiteral("نمونه خريدار"));
}

// The dates open at the latest final sales invoice's date, empty while no invoice is final.
TEST_P(sale_visitor_set_test, the_dates_open_at_the_latest_final_invoice) {
    const auto opened = [&] {
        sales::sale_visitor_set screen(session);
        return screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"))->date_text() + QLatin1Char('|') +
               screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->date_text();
    };
    const QString date = conn().sql().quote(QStringLiteral("date"));
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, %1, final) VALUES (1, 1, 1, "
                               "'1403/06/01', 0)").arg(date));
    EXPECT_EQ(opened(), QStringLiteral("    /  /  |    /  /  "));
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, %1, final) VALUES (1, 1, 2, "
                               "'1403/04/01', 1)").arg(date));
    EXPECT_EQ(opened(), QStringLiteral("1403/04/01|1403/04/01"));
}

ZAVLIN_BOTH_BACKENDS(sale_visitor_set_test);

}  // namespace
