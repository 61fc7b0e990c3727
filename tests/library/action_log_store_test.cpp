/*
 * Tests log_document_action against real tables: which log table a code writes to, what the row
 * holds, which codes write nothing, and what serial 0 does. Each test starts from the tables that
 * SetUp creates, calls the function on the fixture's connection and reads the log tables back. The
 * last test shows that the log row belongs to the caller's transaction.
 */
#include "library/action_log_store.h"

#include "library_tables.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "test_db.h"

namespace {

class action_log_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        // A skip raised in the base SetUp ends only that function, so without this check the table
        // creation would still run for a skipped backend.
        if (IsSkipped()) return;
        library_tables::create(conn(), {QStringLiteral("hasab_sanad_save"), QStringLiteral("stock_sanad_save"),
                                        QStringLiteral("zavlin_sanad_save"), QStringLiteral("nagad_sanad_save"),
                                        QStringLiteral("hasab_sanad"), QStringLiteral("stock_book")});
    }
    // A table name cannot be bound as a parameter, so it is joined into the SQL; pass only fixed
    // names.
    int rows(const QString& table) { return conn().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
};

TEST_P(action_log_store_test, one_row_per_action_with_user_time_and_trimmed_word) {
    // The quote, semicolon and comment marks must come back unchanged below, which shows that the
    // user name is stored as data and not run as SQL. The spaces around the action word are there
    // to be trimmed.
    log_document_action(conn(), QStringLiteral("رضا'; drop table x; --"), 2, 57, 20, QStringLiteral("  درج  "));
    db::row_set r = conn().query(
        QStringLiteral("SELECT sanad, no_sanad, carbar, \"datetime\", amal, company FROM zavlin_sanad_save"));
    // ASSERT, not EXPECT, because the reads below need a current row.
    ASSERT_EQ(r.record_count(), 1);
    r.move_first();
    EXPECT_EQ(r.integer(QStringLiteral("sanad")), 57);
    EXPECT_EQ(r.integer(QStringLiteral("no_sanad")), 20);
    EXPECT_EQ(r.text(QStringLiteral("carbar")), QStringLiteral("رضا'; drop table x; --"));
    EXPECT_EQ(r.text(QStringLiteral("amal")), QStringLiteral("درج"));
    EXPECT_EQ(r.integer(QStringLiteral("company")), 2);
    const QString stamp = r.text(QStringLiteral("datetime"));
    // Ten characters of date, two spaces and eight more characters make 20; the slash at index 4
    // follows a four-digit year.
    EXPECT_EQ(stamp.size(), 20);
    EXPECT_EQ(stamp.mid(4, 1), QStringLiteral("/"));
    EXPECT_EQ(stamp.mid(10, 2), QStringLiteral("  "));

    // Code 29 goes to a different table from code 20. It is also the highest code that writes, as
    // the next test finds nothing logged for 30.
    log_document_action(conn(), QStringLiteral("u"), 1, 3, 29, QStringLiteral("ثبت"));
    EXPECT_EQ(rows(QStringLiteral("nagad_sanad_save")), 1);
}

TEST_P(action_log_store_test, codes_outside_the_table_write_nothing) {
    for (int code : {0, -1, 30, 99})
        log_document_action(conn(), QStringLiteral("u"), 1, 5, code, QStringLiteral("درج"));
    // serial 0 logs whole sets only for codes 1, 6 and 7
    log_document_action(conn(), QStringLiteral("u"), 1, 0, 20, QStringLiteral("درج"));
    for (const char* t : {"hasab_sanad_save", "stock_sanad_save", "zavlin_sanad_save", "nagad_sanad_save"})
        EXPECT_EQ(rows(QLatin1String(t)), 0) << t;
}

// Of the eight documents, code 1 must pick 11 and 12, code 6 only 21, and code 7 must include 24.
// Each remaining row breaks a single condition, so a dropped filter shows up as an extra log row.
TEST_P(action_log_store_test, serial_zero_logs_the_open_documents_of_the_company) {
    using library_tables::insert;
    const QStringList v{QStringLiteral("serial"), QStringLiteral("company")};
    insert(conn(), QStringLiteral("hasab_sanad"), v, {11, 1});
    insert(conn(), QStringLiteral("hasab_sanad"), v, {12, 1});
    insert(conn(), QStringLiteral("hasab_sanad"), v, {13, 2});
    const QStringList s{QStringLiteral("serial"), QStringLiteral("no_sanad"), QStringLiteral("final_acc"),
                        QStringLiteral("final_final"), QStringLiteral("company")};
    insert(conn(), QStringLiteral("stock_book"), s, {21, 1, 0, 0, 1});  // open receipt
    insert(conn(), QStringLiteral("stock_book"), s, {22, 1, 1, 0, 1});  // final for accounting
    insert(conn(), QStringLiteral("stock_book"), s, {23, 1, 0, 1, 1});  // locked
    insert(conn(), QStringLiteral("stock_book"), s, {24, 2, 0, 0, 1});  // issue
    insert(conn(), QStringLiteral("stock_book"), s, {25, 1, 0, 0, 2});  // other company

    log_document_action(conn(), QStringLiteral("u"), 1, 0, 1, QStringLiteral("انتقال"));
    log_document_action(conn(), QStringLiteral("u"), 1, 0, 6, QStringLiteral("انتقال"));
    db::row_set h =
        conn().query(QStringLiteral("SELECT sanad, no_sanad, company FROM hasab_sanad_save ORDER BY sanad"));
    ASSERT_EQ(h.record_count(), 2);
    h.move_first();
    EXPECT_EQ(h.integer(QStringLiteral("sanad")), 11);
    EXPECT_EQ(h.integer(QStringLiteral("no_sanad")), 1);
    db::row_set st = conn().query(QStringLiteral("SELECT sanad, no_sanad FROM stock_sanad_save"));
    ASSERT_EQ(st.record_count(), 1);
    st.move_first();
    EXPECT_EQ(st.integer(QStringLiteral("sanad")), 21);
    // The log's no_sanad holds the action code, 6, and not the document's own no_sanad, which is
    // 1.
    EXPECT_EQ(st.integer(QStringLiteral("no_sanad")), 6);

    // Called only after the count above, because it writes to the same log table and would add to
    // that single row.
    log_document_action(conn(), QStringLiteral("u"), 1, 0, 7, QStringLiteral("انتقال"));
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT count(*) FROM stock_sanad_save WHERE sanad = 24 AND no_sanad = 7"))
                  .toInt(),
              1);
}

TEST_P(action_log_store_test, a_rolled_back_save_leaves_no_row) {
    {
        // The transaction is never committed, so leaving the block rolls it back; the count has to
        // stay outside the block to see the result.
        db::transaction tx(conn());
        log_document_action(conn(), QStringLiteral("u"), 1, 9, 1, QStringLiteral("انتقال"));
    }
    EXPECT_EQ(rows(QStringLiteral("hasab_sanad_save")), 0);
}

// TEST_P bodies run only for the parameters their suite is instantiated with, so the tests above
// depend on this line.
ZAVLIN_BOTH_BACKENDS(action_log_store_test);

}  // namespace
