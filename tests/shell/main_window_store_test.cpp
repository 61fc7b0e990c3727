/*
 * Calls the main_window_store functions straight on a test connection, with no window in between,
 * and checks them through their results and through plain SQL on the tables. The fixture creates
 * the shell tables first and the tests add their own rows, so an expectation placed before an
 * insert covers the missing-row case and must stay there. Audit rows go in through write_audit;
 * the keyboard check and the position of the background series then work on the same
 * carbar_control table.
 */
#include "shell/main_window_store.h"

#include "shell_tables.h"
#include "test_db.h"

using namespace main_window_store;

class main_window_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        // A skip raised in the base SetUp returns only from that function, so without this test
        // the code below would go on to use the connection.
        if (IsSkipped()) return;
        create_shell_tables(conn());
    }
};

TEST_P(main_window_store_test, audit_rows_keep_persian_texts_and_the_client) {
    audit_row row;
    row.datetime = QStringLiteral("1403/01/15  10:20:30 ");
    row.serial = 7;
    // The apostrophe would end a quoted SQL literal if the name were pasted into the statement; it
    // has to come back unchanged.
    row.name = QStringLiteral("علي'رضا");
    row.amal = QStringLiteral("خروج");
    row.attach = QStringLiteral(" خروچ از سيستم خريد و فروش ");
    row.company = 2;
    row.computer_name = client_host_name(conn());
    row.computer_ip = client_address(conn());
    write_audit(conn(), row);
    db::row_set rs = conn().query(QStringLiteral(
        "SELECT name, amal, attach, serial, company, farsi_saz, computer_name, computer_ip FROM carbar_control"));
    ASSERT_EQ(rs.record_count(), 1);
    rs.move_first();
    EXPECT_EQ(rs.text("name"), row.name);
    EXPECT_EQ(rs.text("amal"), row.amal);
    EXPECT_EQ(rs.text("attach"), row.attach);
    EXPECT_EQ(rs.integer("serial"), 7);
    // Qt compares a null and an empty QString as equal, so this accepts NULL as well as empty
    // text; the next test separates them with IS NULL.
    EXPECT_EQ(rs.text("farsi_saz"), QString());
    EXPECT_FALSE(rs.text("computer_name").isEmpty());
    EXPECT_FALSE(rs.text("computer_ip").isEmpty());
}

// Only a row that names the keyboard check writes `farsi_saz` (the exit row, empty); the noon
// warning leaves the column to the table, so a column without a default stays null there.
TEST_P(main_window_store_test, only_the_rows_that_name_the_keyboard_check_write_it) {
    conn().exec(QStringLiteral("DROP TABLE carbar_control"));
    // The new table also lacks computer_name and computer_ip, so the inserts below succeed only if
    // write_audit does not name these columns for rows that leave them unset.
    conn().exec(QStringLiteral("CREATE TABLE carbar_control (\"datetime\" varchar(30), name varchar(50), company "
                               "smallint, attach varchar(500), amal varchar(20), serial int, farsi_saz varchar(20))"));
    audit_row warning;
    warning.amal = QStringLiteral("اخطار");
    write_audit(conn(), warning);
    audit_row exit_row;
    exit_row.amal = QStringLiteral("خروج");
    // Assigning even a null QString counts as naming the check, and it must be stored as empty
    // text, not NULL.
    exit_row.farsi_saz = QString();
    write_audit(conn(), exit_row);
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM carbar_control WHERE amal = ? AND farsi_saz IS NULL");
    EXPECT_EQ(conn().scalar(sql, {warning.amal}).toInt(), 1);
    EXPECT_EQ(conn().scalar(sql, {exit_row.amal}).toInt(), 0);
}

TEST_P(main_window_store_test, keyboard_check_needs_both_results_of_the_company) {
    auto login = [&](int company, const char* result) {
        audit_row r;
        r.company = company;
        r.amal = QStringLiteral("ورود");
        r.farsi_saz = QString::fromUtf8(result);
        write_audit(conn(), r);
    };
    login(1, "دارد");
    login(2, "ندارد");
    // Both results are in the table by now, but one belongs to company 1 and the other to company
    // 2, so neither company is mixed.
    EXPECT_FALSE(keyboard_check_mixed(conn(), 1));
    login(1, "دارد");
    EXPECT_FALSE(keyboard_check_mixed(conn(), 1));
    login(1, "ندارد");
    EXPECT_TRUE(keyboard_check_mixed(conn(), 1));
    EXPECT_FALSE(keyboard_check_mixed(conn(), 2));
}

TEST_P(main_window_store_test, settings_dashboard_marketer_and_taxpayer_right) {
    EXPECT_EQ(read_backup_clock(conn()), QString());
    conn().exec(QStringLiteral("INSERT INTO main_setup (clock_backup) VALUES ('14')"));
    EXPECT_EQ(read_backup_clock(conn()), QStringLiteral("14"));

    // The result is empty when the company has no row, which keeps a missing setting apart from a
    // stored 0; test it before using the arrow.
    EXPECT_FALSE(read_setting(conn(), setting::sale_final_by_date, 1));
    conn().exec(QStringLiteral("INSERT INTO sale_setup (company, final_by_date, form_factor) VALUES (1, 1, 25)"));
    EXPECT_EQ(read_setting(conn(), setting::sale_final_by_date, 1)->toInt(), 1);
    EXPECT_EQ(read_setting(conn(), setting::sale_form_factor, 1)->toInt(), 25);
    EXPECT_FALSE(read_setting(conn(), setting::sale_form_factor, 2));

    // One user has a row in two companies: marking the dashboard as seen changes both, while the
    // background choice is read per company (2 for company 1, 1 for company 2).
    conn().exec(
        QStringLiteral("INSERT INTO carbar (serial, company, name, dashbord, background) VALUES (5, 1, 'x', 0, 2), (5, "
                       "2, 'x', 0, 1)"));
    EXPECT_EQ(read_dashboard_seen(conn(), 5), 0);
    EXPECT_TRUE(dashboard_due_at_start(conn(), 5, true));
    EXPECT_FALSE(dashboard_due_at_start(conn(), 5, false)) << "a user without the dashboard right never gets it";
    mark_dashboard_seen(conn(), 5);
    EXPECT_FALSE(dashboard_due_at_start(conn(), 5, true)) << "shown once";
    EXPECT_EQ(read_dashboard_seen(conn(), 5), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM carbar WHERE dashbord = 1")).toInt(), 2);
    EXPECT_FALSE(read_dashboard_seen(conn(), 6));
    EXPECT_EQ(read_background_choice(conn(), 2, 5), 1);

    // The two rows differ in name and in active: 0 yields true below and 1 yields false. The
    // lookup also ignores blanks around the name.
    conn().exec(QStringLiteral("INSERT INTO sale_control_bazar (company, carbar, bazar, active) VALUES (1, ?, 'دارد', "
                               "0), (1, 'other', 'دارد', 1)"),
                {QStringLiteral("مريم")});
    EXPECT_TRUE(marketer_control_active(conn(), 1, QStringLiteral(" مريم ")));
    EXPECT_FALSE(marketer_control_active(conn(), 1, QStringLiteral("other")));
    EXPECT_FALSE(marketer_control_active(conn(), 2, QStringLiteral("مريم")));

    // The taxpayer report right matches whichever kaf the stored title was written with.
    EXPECT_FALSE(has_taxpayer_report_right(conn(), 1, 5));
    conn().exec(
        QStringLiteral("INSERT INTO carbar_report (serial, company, name_report, name_latin) VALUES (5, 1, ?, 'sale')"),
        {QStringLiteral("سامانه موديان").replace(QChar(0x06A9), QChar(0x0643))});
    EXPECT_TRUE(has_taxpayer_report_right(conn(), 1, 5));
    EXPECT_FALSE(has_taxpayer_report_right(conn(), 1, 6));

    EXPECT_FALSE(has_report_titles(conn(), 1));
    conn().exec(QStringLiteral("INSERT INTO tittle_report (company, name1) VALUES (1, 'sale_book')"));
    EXPECT_TRUE(has_report_titles(conn(), 1));
}

// Tests defined below this line still run, because googletest expands the parameters at start-up,
// not here.
ZAVLIN_BOTH_BACKENDS(main_window_store_test);

// The pictures are the server's help database's; the position shown last is the user's, in the
// year's carbar_control rows. A `background` table of the year itself is not the series.
TEST_P(main_window_store_test, background_series_turns_one_picture_on_at_each_start) {
    test_db::scratch_database help_database(kind());
    // Declared after its database, so the connection is destroyed before it.
    auto help = help_database.open();
    EXPECT_EQ(next_background(conn(), nullptr, 1, 5).what, background_pick::result::no_store);
    EXPECT_EQ(next_background(conn(), help.get(), 1, 5).what, background_pick::result::no_store);
    // The blob type comes from the year's connection but also suits the help database, which was
    // created with the same kind.
    const QString table = QStringLiteral("CREATE TABLE background (radif int, picture %1);\n").arg(conn().sql().blob_type());
    help->exec_script(table);
    conn().exec_script(table + QStringLiteral("ALTER TABLE carbar_control ADD COLUMN background int;\n"));
    conn().exec(QStringLiteral("INSERT INTO background (radif, picture) VALUES (1, ?)"), {QByteArray("year")});
    // An existing but empty help table gives none, although the year's own table holds a picture;
    // a missing table or connection gives no_store.
    EXPECT_EQ(next_background(conn(), help.get(), 1, 5).what, background_pick::result::none);
    EXPECT_EQ(next_background(conn(), nullptr, 1, 5).what, background_pick::result::no_store);
    // Picture i is i copies of the letter 'a' + i, so number 2 is "cc" and both length and content
    // identify it.
    for (int i = 1; i <= 3; ++i)
        help->exec(QStringLiteral("INSERT INTO background (radif, picture) VALUES (?, ?)"),
                   {i, QByteArray(i, char('a' + i))});
    audit_row login;
    login.company = 1;
    login.serial = 5;
    login.amal = QStringLiteral("ورود");
    // The series keeps its position in this row of the user.
    write_audit(conn(), login);
    QList<int> shown;
    for (int start = 0; start < 4; ++start) {
        const background_pick p = next_background(conn(), help.get(), 1, 5);
        ASSERT_EQ(p.what, background_pick::result::picture);
        EXPECT_EQ(p.picture, QByteArray(p.number, char('a' + p.number)));
        shown << p.number;
    }
    // Three pictures over four starts: after number 3 the series wraps to 1, which is also the
    // position left in the row.
    EXPECT_EQ(shown, (QList<int>{1, 2, 3, 1}));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT background FROM carbar_control WHERE serial = 5")).toInt(), 1);
    EXPECT_FALSE(help->table_exists(QStringLiteral("carbar_control")));
}
