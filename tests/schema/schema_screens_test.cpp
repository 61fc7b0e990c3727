/*
 * Drives the maintenance screens through their child widgets, found by object name, and checks the
 * outcome in the database and in the shared session. The screens take no arguments, so the fixture
 * must create the tables and fill current_session() before a test constructs one. Signals that Qt
 * sends only for user input are emitted by hand.
 */
#include "library/session_state.h"
#include "schema/backup_system.h"
#include "schema/information.h"
#include "schema/information_database.h"
#include "schema/schema_sequence.h"
#include "schema/update_database.h"
#include "test_db.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// The session outlives a single test, so whatever a test changes in it must be set again in SetUp
// or cleared in TearDown.
class schema_screens : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        schema::run_steps(conn(), {schema::step::create_tables_part1, schema::step::create_tables_part2,
                                   schema::step::create_tables_part3, schema::step::create_tables_part4});
        session_state& s = current_session();
        // The session only borrows this pointer; TearDown resets it before the base fixture is
        // taken down, so it is not left pointing at a closed connection.
        s.conn = &conn();
        s.program_folder = folder_.path();
        s.fiscal_year = 1403;
        s.company = 1;
        s.user_serial = 7;
        s.user_name = QStringLiteral("مدير");
        s.rights.clear();
        // Differs from the 50 chosen in the settings test, so that the change can be seen.
        s.zoom = 25;
    }
    void TearDown() override {
        current_session().conn = nullptr;
        current_session().rights.clear();
        backend_test::TearDown();
    }
    // Tests compare this count before and after an action rather than with a fixed total.
    int audit_rows() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(); }
    QTemporaryDir folder_;
};

// The maintenance tools open only for a matching service code and an administration right; every
// attempt is audited and a few wrong codes close the box for the rest of the screen's life.
TEST_P(schema_screens, service_code_needs_the_code_and_an_admin_right) {
    // Each condition is tried without the other before both are met.
    struct row {
        const char* code;
        bool admin;
        bool unlocks;
    };
    for (const row& r : {row{"1111111", true, false}, row{"5938617", false, false}, row{"5938617", true, true}}) {
        current_session().rights.clear();
        if (r.admin) current_session().rights.insert(QStringLiteral("MENU_AMKAN_CARBAR"));
        // A fresh screen for each case, because wrong codes are counted per screen and must not
        // carry over.
        information screen;
        const int before = audit_rows();
        screen.findChild<QPushButton*>(QStringLiteral("SSDBCommand2"))->click();
        auto* box = screen.findChild<QLineEdit*>(QStringLiteral("mpassword"));
        box->setText(QString::fromLatin1(r.code));
        // setText() does not emit editingFinished, so the signal that ends the entry is sent
        // explicitly.
        emit box->editingFinished();
        EXPECT_EQ(screen.maintenance_unlocked(), r.unlocks) << r.code << " " << r.admin;
        EXPECT_EQ(audit_rows(), before + 1);
    }
    // Three wrong codes, then even the right one is not taken.
    current_session().rights.insert(QStringLiteral("MENU_AMKAN_CARBAR"));
    // One screen serves all four tries. The right is granted beforehand, so only the three earlier
    // failures can explain the refusal of the last code.
    information screen;
    auto* box = screen.findChild<QLineEdit*>(QStringLiteral("mpassword"));
    for (const char* code : {"1", "2", "3", "5938617"}) {
        screen.findChild<QPushButton*>(QStringLiteral("SSDBCommand2"))->click();
        box->setText(QString::fromLatin1(code));
        emit box->editingFinished();
    }
    EXPECT_FALSE(screen.maintenance_unlocked());
}

TEST_P(schema_screens, settings_are_stored_as_chosen) {
    // Two rows carry the session user's serial 7 and one belongs to another user; a count of 2
    // below means both were updated and the third was left alone, where 3 would mean it was
    // changed too.
    conn().exec(QStringLiteral("INSERT INTO carbar (serial, attach, name) VALUES (7, '', 'a'), (7, '', 'a'), (8, '', 'b')"));
    {
        information screen;
        auto* week = screen.findChild<QComboBox*>(QStringLiteral("mweek"));
        EXPECT_EQ(week->currentIndex(), 0);
        week->setCurrentIndex(3);
        // Setting the index from code does not emit activated, which Qt reserves for a choice by
        // the user.
        emit week->activated(3);
        screen.findChild<QComboBox*>(QStringLiteral("mzarib_resize"))->setCurrentText(QStringLiteral("50"));
        screen.reject();
    }
    // The list counts from 0 and the stored weekday from 1, so index 3 is stored as 4.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT first_day_year FROM main_setup")).toInt(), 4);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM carbar WHERE zarib_resize = 50")).toInt(), 2);
    EXPECT_EQ(current_session().zoom, 50);
}

TEST_P(schema_screens, database_information_lists_every_table_with_its_count) {
    information_database screen;
    auto* grid = screen.findChild<QTableWidget*>(QStringLiteral("SSDBGrid1"));
    // Only the create steps ran in SetUp, so the tables of the login step are not among them.
    ASSERT_EQ(grid->rowCount(), 331);
    for (int i = 0; i < grid->rowCount(); ++i) {
        if (grid->item(i, 0)->text() == QLatin1String("main_setup")) {
            EXPECT_EQ(grid->item(i, 1)->text(), QStringLiteral("1"));
        }
    }
}

TEST_P(schema_screens, backup_screen_proposes_a_name_and_folder) {
    // Must be set before the screen is built, as the proposed name contains this date without its
    // slashes: 1403/05/12 becomes 14030512.
    current_session().today = QStringLiteral("1403/05/12");
    BACKUP_system screen;
    EXPECT_TRUE(screen.findChild<QLineEdit*>(QStringLiteral("Text2"))->text().startsWith(QStringLiteral("Default_Backup_Velmor1403_14030512_")));
    EXPECT_TRUE(screen.findChild<QLineEdit*>(QStringLiteral("Text1"))->text().endsWith(QStringLiteral("back_place")));
    EXPECT_EQ(screen.findChild<QComboBox*>(QStringLiteral("mnumber"))->count(), 11);
    EXPECT_EQ(screen.findChild<QComboBox*>(QStringLiteral("mclock"))->count(), 25);
}

ZAVLIN_BOTH_BACKENDS(schema_screens);

}  // namespace
