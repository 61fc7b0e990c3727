/*
 * Checks the stamps that tell clients a table has changed, and two smaller queries, against real
 * test databases. A stamp is a row of tables_status for one table and company:
 * update_tables_status writes it, get_table_status_time reads it as text, and lookup_stamp_moved
 * compares it with the text a caller kept. The tests count on starting with empty tables, and open
 * a second connection where they need to see what another client sees.
 */
#include "library/lookup_stamp_queries.h"

#include "library_tables.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "test_db.h"

namespace {

class lookup_stamp_queries_test : public test_db::backend_test {
protected:
    void SetUp() override {
        // The base class has to run first, as it may skip the test. A skip only returns from the
        // function that raised it, hence the check before conn() is used.
        backend_test::SetUp();
        if (IsSkipped()) return;
        library_tables::create(conn(), {QStringLiteral("tables_status"), QStringLiteral("dabir_adari")});
    }
};

TEST_P(lookup_stamp_queries_test, stamps_move_on_every_write_and_are_seen_once) {
    const QString table = QStringLiteral("file_person");
    // With no row written yet the stamp is empty, and an empty kept text against an empty stamp
    // does not count as a move.
    QString kept = get_table_status_time(conn(), table, 1);
    EXPECT_TRUE(kept.isEmpty());
    EXPECT_FALSE(lookup_stamp_moved(conn(), table, 1, kept));

    update_tables_status(conn(), table, 1);
    // The other spelling must find the same row: table names are matched without regard to letter
    // case.
    const QString first = get_table_status_time(conn(), QStringLiteral("FILE_Person"), 1);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_TRUE(get_table_status_time(conn(), table, 2).isEmpty());
    // The call also stores the new stamp in kept, which is why the same question asked again two
    // lines below gives false.
    EXPECT_TRUE(lookup_stamp_moved(conn(), table, 1, kept));
    EXPECT_EQ(kept, first);
    EXPECT_FALSE(lookup_stamp_moved(conn(), table, 1, kept));

    // a second write in the same instant still moves the stamp, and another client sees it
    update_tables_status(conn(), table, 1);
    auto other = database().open();
    EXPECT_NE(get_table_status_time(*other, table, 1), first);
    EXPECT_TRUE(lookup_stamp_moved(*other, table, 1, kept));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) FROM tables_status")).toInt(), 1);
}

// Inside a unit of work the stamp is made or moved with the unit: one row per table and company,
// none when the unit is undone.
TEST_P(lookup_stamp_queries_test, a_unit_of_work_makes_or_moves_its_stamps_when_it_commits) {
    // One table has a stamp before the unit and the other has none, so the commit has to move one
    // row and make another.
    const QString moved = QStringLiteral("stock_part"), made = QStringLiteral("file_person");
    update_tables_status(conn(), moved, 1);
    const QString before = get_table_status_time(conn(), moved, 1);
    {
        db::transaction undone(conn());
        update_tables_status(conn(), QStringLiteral("center"), 1);
        undone.rollback();
    }
    {
        db::transaction tx(conn());
        update_tables_status(conn(), moved, 1);
        // The same table in two spellings, written twice in one unit, must still end as a single
        // row.
        update_tables_status(conn(), QStringLiteral("FILE_PERSON"), 1);
        update_tables_status(conn(), made, 1);  // once per unit
        tx.commit();
    }
    // A separate connection sees only what was committed, not the state of the connection that did
    // the writing.
    auto other = database().open();
    EXPECT_NE(get_table_status_time(*other, moved, 1), before);
    EXPECT_FALSE(get_table_status_time(*other, made, 1).isEmpty());
    EXPECT_TRUE(get_table_status_time(*other, QStringLiteral("center"), 1).isEmpty());
    const db::row_set rows =
        other->query(QStringLiteral("SELECT table_name, company FROM tables_status ORDER BY table_name"));
    ASSERT_EQ(rows.record_count(), 2);
    // file_person sorts before stock_part, so the new row comes first. Its name is expected in
    // lower case although the unit's first write gave it in capitals.
    EXPECT_EQ(rows.value_at(0, 0).toString(), made);
    EXPECT_EQ(rows.value_at(0, 1).toInt(), 1);
    EXPECT_EQ(rows.value_at(1, 0).toString(), moved);
}

TEST_P(lookup_stamp_queries_test, stamps_read_as_times_are_valid_and_move_forward) {
    const QString table = QStringLiteral("stock_part");
    EXPECT_FALSE(table_status_stamp(get_table_status_time(conn(), table, 1)).isValid());
    update_tables_status(conn(), table, 1);
    const QDateTime first = table_status_stamp(get_table_status_time(conn(), table, 1));
    ASSERT_TRUE(first.isValid());
    update_tables_status(conn(), table, 1);
    // Strictly greater: two writes that follow each other at once must not end up with equal
    // times.
    EXPECT_GT(table_status_stamp(get_table_status_time(conn(), table, 1)), first);
}

TEST(table_status_stamp, reads_every_form_a_stamp_is_stored_in) {
    const QDateTime at(QDate(2024, 3, 20), QTime(10, 0, 5, 123));
    EXPECT_EQ(table_status_stamp(QStringLiteral("2024-03-20 10:00:05.123")), at);
    EXPECT_EQ(table_status_stamp(QStringLiteral("2024-03-20T10:00:05.123")), at);
    // A stamp without a fraction stands for the whole second, 123 ms before the time built above.
    EXPECT_EQ(table_status_stamp(QStringLiteral("2024-03-20 10:00:05")), at.addMSecs(-123));
    EXPECT_FALSE(table_status_stamp(QString()).isValid());
}

TEST_P(lookup_stamp_queries_test, column_lists_leave_out_the_replication_column) {
    conn().exec(QStringLiteral("CREATE TABLE t1 (serial int, company int, rowguid varchar(36), attach varchar(10))"));
    // The names come back sorted and joined by bare commas, not in the order of the CREATE TABLE,
    // and rowguid is left out.
    EXPECT_EQ(table_column_list(conn(), QStringLiteral("t1")), QStringLiteral("attach,company,serial"));
    EXPECT_TRUE(table_column_list(conn(), QStringLiteral("no_such_table")).isEmpty());
}

TEST_P(lookup_stamp_queries_test, automation_profiles_are_counted_by_bound_name) {
    using library_tables::insert;
    // serial is not listed, so both rows take its default of 0.
    const QStringList cols{QStringLiteral("company"), QStringLiteral("name"), QStringLiteral("active")};
    insert(conn(), QStringLiteral("dabir_adari"), cols, {1, QStringLiteral("مدير"), 0});
    insert(conn(), QStringLiteral("dabir_adari"), cols, {1, QStringLiteral("x' OR '1'='1"), 1});
    // The blanks around the name are dropped before it is compared.
    EXPECT_EQ(automation_profile_count(conn(), 1, QStringLiteral("  مدير ")), 1);
    EXPECT_EQ(automation_profile_count(conn(), 2, QStringLiteral("مدير")), 0);
    // A row with exactly this name exists, but its active is 1, and the expected count is 0. If
    // the quotes were read as SQL, the OR condition would hold for other rows too and the count
    // could differ.
    EXPECT_EQ(automation_profile_count(conn(), 1, QStringLiteral("x' OR '1'='1")), 0);
}

ZAVLIN_BOTH_BACKENDS(lookup_stamp_queries_test);

}  // namespace
