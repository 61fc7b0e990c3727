// The marketer's contact diary: the month calendar, the day a save may write (never a day left
// over from another month), and a day's save replacing only that marketer's contacts of that day,
// on SQLite and PostgreSQL.

#include "salesmgmt/marketing_store.h"

#include <gtest/gtest.h>

#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "salesmgmt/announcement_store.h"
#include "test_db.h"

namespace {

using namespace salesmgmt;

TEST(marketing_diary, month_calendar) {
    // A year beginning on a Friday: Farvardin starts on cell 7 and its 31st day is on cell 37.
    std::array<int, 42> cells = month_cells(7, 1);
    EXPECT_EQ(cells[6], 1);
    EXPECT_EQ(cells[36], 31);
    EXPECT_EQ(cells[37], 0);
    EXPECT_EQ(cells[5], 0);
    // Ordibehesht starts three weekdays later: (7 + 3) mod 7 = 3.
    EXPECT_EQ(month_first_weekday(7, 2), 3);
    EXPECT_EQ(month_first_weekday(4, 2), 7);  // 0 is taken as 7
    // The twelfth month always shows 30 days.
    cells = month_cells(1, 12);
    int last = 0;
    for (int c : cells) last = std::max(last, c);
    EXPECT_EQ(last, 30);
}

TEST(marketing_diary, a_save_needs_a_day_chosen_in_the_month_shown) {
    const QString choose = QStringLiteral(" لطفا تاريخ را انتخاب نماييد .... ثبت امكان پذير نيست ");
    const QString valid = QStringLiteral(" لطفا يك تاريخ معتبر انتخاب نماييد .... ثبت امكان پذير نيست ");
    diary_day d(1403, 2);
    EXPECT_EQ(d.save_refusal(), choose);
    d.choose(0);  // an empty cell or a weekday name
    EXPECT_EQ(d.save_refusal(), valid);
    EXPECT_FALSE(d.date());
    d.choose(5);
    EXPECT_FALSE(d.save_refusal());
    EXPECT_EQ(d.date(), QStringLiteral("1403/02/05"));
    // After a change of month the emptied grid must not be saved over 1403/02/05, yet the
    // selected day the follow-up lists open on is still 1403/02/05.
    EXPECT_TRUE(d.step_month(+1));
    EXPECT_EQ(d.save_refusal(), choose);
    EXPECT_FALSE(d.date());
    EXPECT_EQ(d.selected(), QStringLiteral("1403/02/05"));
    d.choose(9);
    EXPECT_EQ(d.date(), QStringLiteral("1403/03/09"));
    EXPECT_EQ(d.selected(), QStringLiteral("1403/03/09"));
    // Opened on today, the 17th of Mehr: that is the selected day until a cell is chosen, also
    // after the month is stepped.
    diary_day opened(1403, 7, 17);
    EXPECT_TRUE(opened.step_month(-1));
    EXPECT_EQ(opened.selected(), QStringLiteral("1403/07/17"));
    diary_day first(1403, 1);
    EXPECT_FALSE(first.step_month(-1));  // no month before the first
    first.choose(3);
    EXPECT_EQ(first.date(), QStringLiteral("1403/01/03"));
}

class marketing_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("monshi_rozaneh"), QStringLiteral("sale_control_bazar"),
                                                QStringLiteral("file_person"), QStringLiteral("file_person_tel"),
                                                QStringLiteral("sale_carbar_control"), QStringLiteral("main_setup")});
        conn().exec(QStringLiteral("INSERT INTO sale_control_bazar (carbar, person, company, active, bazar) VALUES"
                                   " ('مريم', '101', 1, 0, 'دارد')"));
        conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, person_sale) VALUES"
                                   " (1, '101', 'بازارياب', 'علي', '', ''), (1, '7', 'مشتري', 'اول', '', '101'),"
                                   " (1, '8', 'ديگري', '', '', '102')"));
        conn().exec(QStringLiteral("INSERT INTO file_person_tel (company, serial, mahal, tel, radif) VALUES"
                                   " (1, '7', 'دفتر', '021-1', 0), (1, '7', 'همراه', '0912', 1)"));
        // A secretary's note of the same day (kind 1) and another marketer's contact.
        row(1, QStringLiteral("1403/02/05"), QStringLiteral("101"), QStringLiteral("يادداشت"));
        row(5, QStringLiteral("1403/02/05"), QStringLiteral("102"), QStringLiteral("مشتري ديگر"));
    }
    void row(int kind, const QString& date, const QString& person, const QString& name) {
        conn().exec(QStringLiteral("INSERT INTO monshi_rozaneh (no_sanad, date, time, company, person, person_name)"
                                   " VALUES (?, ?, '09:00', 1, ?, ?)"),
                    {kind, date, person, name});
    }
    const activity_user user{3, QStringLiteral("مريم")};
    const rights_guard may_write{QSet<QString>{QStringLiteral("MENU_SALE_UPDATEABLE")}};
};

// The lists' agent picker shows the agent's name parts as stored, joined by single blanks, in
// the order of family, name and title.
TEST_P(marketing_store_test, the_list_agents_show_their_names_as_stored) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_visitor")});
    conn().exec(QStringLiteral("UPDATE file_person SET family = ' بازارياب', laghab = 'دكتر ' WHERE serial = '101'"));
    conn().exec(QStringLiteral("INSERT INTO sale_visitor (company, person, no_sanad) VALUES (1, '101', 1), (1, '8', 1),"
                               " (1, '7', 2)"));
    const db::row_set agents = salesmgmt::marketing_list_agents(conn(), 1);
    ASSERT_EQ(agents.record_count(), 2);
    EXPECT_EQ(agents.text_at(0, QStringLiteral("serial")).trimmed(), QStringLiteral("101"));
    EXPECT_EQ(agents.text_at(0, QStringLiteral("name")), QStringLiteral(" بازارياب علي دكتر "));
    EXPECT_EQ(agents.text_at(1, QStringLiteral("name")), QStringLiteral("ديگري  "));
}

TEST_P(marketing_store_test, a_day_replaces_only_its_own_contacts) {
    const marketer m = marketer_of(conn(), 1, QStringLiteral(" مريم "));
    EXPECT_EQ(m.code, QStringLiteral("101"));
    EXPECT_EQ(m.name, QStringLiteral("بازارياب علي"));
    EXPECT_EQ(marketer_of(conn(), 1, QStringLiteral("ديگر")).code, QString());

    save_diary_day(conn(), 1, may_write, m.code, QStringLiteral("1403/02/05"),
                   {{QStringLiteral("مشتري اول"), QStringLiteral("11:00"), QStringLiteral("موفق"),
                     QStringLiteral("1403/02/20"), QString(), QStringLiteral("تماس اول")},
                    {QString(), QStringLiteral("12:00"), {}, QStringLiteral("    /  /  "), {}, {}},  // no customer
                    {QStringLiteral("مشتري اول"), QStringLiteral("10:00"), {}, QStringLiteral("    /  /  "), {}, {}}},
                   user);
    save_diary_day(conn(), 1, may_write, m.code, QStringLiteral("1403/02/06"),
                   {{QStringLiteral("مشتري اول"), QStringLiteral("08:00"), {}, QStringLiteral("    /  /  "), {}, {}}},
                   user);
    std::vector<marketing_contact> day = diary_contacts(conn(), 1, m.code, QStringLiteral("1403/02/05"));
    ASSERT_EQ(day.size(), 2u);
    EXPECT_EQ(day[0].time, QStringLiteral("10:00"));  // by time
    EXPECT_EQ(day[1].date_next, QStringLiteral("1403/02/20"));

    // Without the right to change sales data the day stays as it is.
    EXPECT_THROW(save_diary_day(conn(), 1, rights_guard(), m.code, QStringLiteral("1403/02/05"), {}, user), refusal);
    EXPECT_EQ(diary_contacts(conn(), 1, m.code, QStringLiteral("1403/02/05")).size(), 2u);
    // Saving the day with nothing removes only this marketer's contacts of this day.
    save_diary_day(conn(), 1, may_write, m.code, QStringLiteral("1403/02/05"), {}, user);
    EXPECT_TRUE(diary_contacts(conn(), 1, m.code, QStringLiteral("1403/02/05")).empty());
    EXPECT_EQ(diary_contacts(conn(), 1, m.code, QStringLiteral("1403/02/06")).size(), 1u);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("monshi_rozaneh"), QStringLiteral("no_sanad = 1")), 1);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("monshi_rozaneh"), QStringLiteral("person = '102'")), 1);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("attach = ?"),
                                     {QStringLiteral(" ثبت اطلاعات بازاريابي در تاريخ 1403/02/05")}),
              2);

    const db::row_set customers = marketer_customers(conn(), 1, m.code);
    ASSERT_EQ(customers.record_count(), 1);
    // Every column of the person is read but the two pictures (a saved layout may show any).
    QStringList person_columns = conn().query(QStringLiteral("SELECT * FROM file_person WHERE 1 = 0")).columns();
    person_columns.removeAll(QStringLiteral("photo1"));
    person_columns.removeAll(QStringLiteral("photo2"));
    QStringList read = customers.columns();
    read.removeAll(QStringLiteral("tel"));
    person_columns.sort();
    read.sort();
    EXPECT_EQ(read, person_columns);
    EXPECT_EQ(customers.value_at(0, QStringLiteral("family")).toString(), QStringLiteral("مشتري"));
    // The customer picker lists the same persons by their full name.
    const db::row_set names = marketer_customer_names(conn(), 1, m.code);
    ASSERT_EQ(names.record_count(), 1);
    EXPECT_EQ(names.value_at(0, QStringLiteral("name")).toString(), QStringLiteral("مشتري اول"));
    EXPECT_EQ(names.value_at(0, QStringLiteral("serial")).toString(), QStringLiteral("7"));
    EXPECT_EQ(customers.value_at(0, QStringLiteral("tel")).toString(), QStringLiteral("دفتر 021-1 , همراه 0912"));
    // A customer's history covers every marketer and matches a part of the name.
    EXPECT_EQ(customer_history(conn(), 1, QStringLiteral("مشتري اول")).record_count(), 1);
    EXPECT_EQ(customer_history(conn(), 1, QStringLiteral("مشتري")).record_count(), 2);
    EXPECT_EQ(customer_history(conn(), 1, QStringLiteral("مشتري_اول")).record_count(), 0) << "_ is not a wildcard";
    // The earlier contacts of the contact line: this marketer's with exactly that customer.
    struct {
        const char* marketer;
        QString customer;
        int rows;
    } const earlier[] = {{"101", QStringLiteral(" مشتري اول "), 1}, {"102", QStringLiteral("مشتري اول"), 0},
                         {"101", QStringLiteral("مشتري"), 0}, {"102", QStringLiteral("مشتري ديگر"), 1}};
    for (const auto& e : earlier)
        EXPECT_EQ(earlier_contacts(conn(), 1, QString::fromLatin1(e.marketer), e.customer).record_count(), e.rows)
            << e.marketer << ' ' << e.customer.toStdString();
}

ZAVLIN_BOTH_BACKENDS(marketing_store_test);

}  // namespace
