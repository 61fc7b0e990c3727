// The bulk assignment of agents driven offscreen on both back-ends: the list of final pro-formas,
// ticks copied to every row, the second agent written into the ticked ones and the list computed
// again.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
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
    EXPECT_EQ(grid->text(0, QStringLiteral("person_sale2_name")), QStringLiteral("نمونه خريدار"));
}

// The buyer box passes only the buyer last chosen from its list: a typed name, another buyer's,
// would list the pro-formas of the code chosen before under it (and the agents saved would go on
// them). An emptied box lists every buyer's again.
TEST_P(sale_visitor_set_test, the_buyer_box_passes_only_the_buyer_last_chosen) {
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, hasab, company) VALUES ('1002', 'ديگر', "
                               "'خريدار', '1002', 1)"));
    sales::sale_visitor_set screen(session);
    ASSERT_TRUE(said.errors.empty()) << said.errors.join(' ').toStdString();
    for (const char* d : {"mdate1", "mdate2"})
        screen.findChild<widgets::jalali_date_edit*>(QString::fromLatin1(d))->set_date_text(QStringLiteral("1403/05/20"));
    auto* persons = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"));
    auto* grid = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto listed = [&] {
        screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
        return grid->row_count();
    };
    QString other;
    for (int i = 0; i < persons->rows().record_count(); ++i)
        if (persons->rows().text_at(i, QStringLiteral("serial")).trimmed() == QStringLiteral("1002"))
            other = persons->rows().text_at(i, QStringLiteral("name")).trimmed();
    ASSERT_FALSE(other.isEmpty());
    auto choose = [&](const QString& serial) {
        ASSERT_TRUE(persons->select_value(serial));
        emit persons->activated(persons->position());
        EXPECT_TRUE(persons->leave());
    };
    choose(QStringLiteral("1001"));
    EXPECT_EQ(listed(), 2);

    // Typed, the list moving to it: refused, whether a buyer was chosen before or not.
    persons->setEditText(QString());
    for (QChar ch : other) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(persons->lineEdit(), &press);
    }
    said.messages.clear();
    EXPECT_FALSE(persons->leave());
    EXPECT_EQ(said.messages, QStringList{QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ")});

    choose(QStringLiteral("1002"));
    EXPECT_EQ(listed(), 0);
    persons->setEditText(QString());
    EXPECT_TRUE(persons->leave());
    EXPECT_EQ(listed(), 2);

    // F9 narrows the buyers to the names holding the words typed; a blank box shows them all.
    const int buyers = persons->rows().record_count();
    ASSERT_GT(buyers, 1);
    auto f9 = [persons](const QString& typed) {
        persons->setEditText(typed);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QCoreApplication::sendEvent(persons->lineEdit(), &press);
    };
    f9(other);
    EXPECT_EQ(persons->rows().record_count(), 1);
    f9(QString());
    EXPECT_EQ(persons->rows().record_count(), buyers);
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
