/*
 * Writes values through the database layer's routes, direct execution, prepared statements, row
 * batches and write groups, and reads them back to see what landed. The tests take their
 * connection from the fixture's conn(), and those that use table t create it first with
 * make_table(). The failure tests wrap their writes in a transaction, make one of them fail, and
 * then check that the depth is back to zero and the row counts have not moved. The remaining tests
 * cover values remembered on a connection and a prepared statement that outlives its connection.
 */
#include "platform/db/statement.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "platform/db/row_batch.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "platform/db/write_group.h"
#include "test_db.h"

namespace {

class statement_test : public test_db::backend_test {
protected:
    void make_table() {
        db::connection& c = conn();
        // The blob column's type name comes from the connection, because the SQL dialects differ:
        // PostgreSQL has no type called BLOB.
        c.exec(QStringLiteral(
                   "CREATE TABLE t (id INTEGER PRIMARY KEY, v_int INTEGER, v_big BIGINT, v_real DOUBLE PRECISION, "
                   "v_text VARCHAR(100), v_blob %1, v_bool BOOLEAN, v_date DATE, v_stamp TIMESTAMP, v_time TIME)")
                   .arg(c.sql().blob_type()));
    }
    // No column list is named, so the ten placeholders follow the column order in make_table(). A
    // column added there needs a placeholder here and a value in the rows bound to it.
    static QString insert_sql() { return QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"); }
};

// Every kind of value a screen binds, written once through connection::exec and once through a
// prepared statement: both must read back identically.
TEST_P(statement_test, binds_every_value_the_same_way_as_exec) {
    make_table();
    db::connection& c = conn();
    // The leading 0 only holds the place of the id, which is filled in later. 9007199254740993 is
    // 2^53 + 1, which a double cannot hold: a BIGINT that passed through one would come back as
    // ...992. The blob's length is given explicitly, since otherwise it would end at its NUL byte.
    // The second row is all nulls, and the third has negative numbers, midnight and the day's last
    // millisecond.
    const std::vector<db::binds> rows = {
        {0, 42, Q_INT64_C(9007199254740993), 1234.5, QStringLiteral("فروش «ی» و «ک»\u200cها ۱۲۳"),
         QByteArray("a\0b", 3), true, QDate(2024, 3, 20), QDateTime(QDate(2024, 3, 20), QTime(13, 45, 7, 120)),
         QTime(8, 30, 5)},
        {0, QVariant(), QVariant(), QVariant(), QString(), QByteArray(), QVariant(), QDate(), QDateTime(), QTime()},
        {0, -1, qint64(-5), 0.0, QStringLiteral(""), QByteArray(""), false, QDate(1999, 12, 31),
         QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QTime(23, 59, 59, 999)},
    };
    db::statement ins(c, insert_sql());
    int id = 0;
    // The row is copied because its id is overwritten twice. Three rows give ids 1 to 6: odd ones
    // go through connection::exec, even ones through the prepared statement.
    for (db::binds row : rows) {
        row[0] = ++id;
        c.exec(insert_sql(), row);
        row[0] = ++id;
        EXPECT_EQ(ins.exec(row), 1);
    }
    // SQLite keeps a storage class with each value rather than enforcing the column's type, so two
    // values may look equal after conversion and still be stored differently. Reading typeof()
    // beside the value exposes that. PostgreSQL columns have one fixed type, so the values alone
    // are enough there.
    const QString read =
        c.kind() == db::backend::sqlite
            ? QStringLiteral(
                  "SELECT typeof(v_int), v_int, typeof(v_big), v_big, typeof(v_real), v_real, "
                  "typeof(v_text), v_text, typeof(v_blob), v_blob, typeof(v_bool), v_bool, "
                  "typeof(v_date), v_date, typeof(v_stamp), v_stamp, typeof(v_time), v_time FROM t WHERE id = ?")
            : QStringLiteral(
                  "SELECT v_int, v_big, v_real, v_text, v_blob, v_bool, v_date, v_stamp, v_time FROM t WHERE id = ?");
    // Compares the pairs (1, 2), (3, 4) and (5, 6), which were bound from the same source row.
    for (int i = 1; i <= id; i += 2) {
        const db::row_set by_exec = c.query(read, {i});
        const db::row_set by_statement = c.query(read, {i + 1});
        ASSERT_EQ(by_exec.record_count(), 1);
        ASSERT_EQ(by_statement.record_count(), 1);
        for (int col = 0; col < by_exec.columns().size(); ++col)
            EXPECT_EQ(by_exec.value_at(0, col), by_statement.value_at(0, col))
                << "row " << i << " " << by_exec.columns()[col].toStdString();
    }
    // The loop above only proves that both routes agree, and would pass if both damaged the text
    // alike. This compares the prepared statement's first row with the original text.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT v_text FROM t WHERE id = 2")).toString(),
              QStringLiteral("فروش «ی» و «ک»\u200cها ۱۲۳"));
    // Id 4 is the all-null row from the prepared statement: a null QString must be stored as SQL
    // NULL, not as empty text.
    EXPECT_TRUE(c.scalar(QStringLiteral("SELECT v_text FROM t WHERE id = 4")).isNull());
}

TEST_P(statement_test, a_failure_or_a_wrong_value_count_dooms_the_transaction) {
    make_table();
    db::connection& c = conn();
    db::statement ins(c, QStringLiteral("INSERT INTO t (id, v_text) VALUES (?, ?)"));
    // too many values, too few, a duplicate key
    for (const db::binds& bad :
         {db::binds{2, QStringLiteral("a"), 3}, db::binds{2}, db::binds{1, QStringLiteral("again")}}) {
        // A new transaction for each bad call. Id 1 can be inserted again in the next round only
        // because the previous round was undone.
        db::transaction tx(c);
        EXPECT_EQ(ins.exec({1, QStringLiteral("اول")}), 1);
        EXPECT_THROW(ins.exec(bad), db::db_error);
        // A caller that swallows the first error must still not be able to keep the good row, so
        // commit() has to refuse as well.
        EXPECT_THROW(tx.commit(), db::db_error);
        // tx is still in scope here, so a depth of zero shows that the failed commit() itself
        // ended the transaction, not the destructor.
        EXPECT_EQ(c.transaction_depth(), 0);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
    }
    // Still usable afterwards.
    EXPECT_EQ(ins.exec({5, QStringLiteral("پنجم")}), 1);
    // The constructor throws, so a bad statement is refused when it is prepared, before any
    // exec(). The same holds for a text with two statements in it.
    EXPECT_THROW(db::statement(c, QStringLiteral("INSERT INTO nowhere VALUES (?)")), db::db_error);
    EXPECT_THROW(db::statement(c, QStringLiteral("DELETE FROM t; DELETE FROM t")), db::db_error);
}

// Many rows through a batch: every row lands once, in chunks on PostgreSQL (250 rows is more
// than one statement's worth), with fixed values beside the bound ones; a bad row fails the
// transaction, whichever call reports it.
TEST_P(statement_test, a_row_batch_writes_every_row_and_a_bad_row_fails_the_transaction) {
    make_table();
    db::connection& c = conn();
    {
        db::transaction tx(c);
        // The head and the tuple for one row are passed separately, so several tuples can follow
        // one head. The 7 is part of the tuple, so add() takes two values for three columns.
        db::row_batch rows(c, QStringLiteral("INSERT INTO t (id, v_text, v_int)"), QStringLiteral("(?, ?, 7)"));
        for (int i = 1; i <= 250; ++i) rows.add({i, QStringLiteral("سطر %1").arg(i)});
        // Rows may still be held by the batch at this point; flushing before commit() makes them
        // part of this transaction.
        rows.flush();
        rows.flush();  // nothing held: writes nothing
        tx.commit();
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE v_int = 7")).toInt(), 250);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT v_text FROM t WHERE id = 250")).toString(), QStringLiteral("سطر 250"));

    // The transaction and the batch live inside the checked block, so both are destroyed before
    // the checks that follow. A count of 250 rather than 251 shows that the valid row 300 was
    // undone along with the duplicate.
    EXPECT_THROW(
        {
            db::transaction tx(c);
            db::row_batch rows(c, QStringLiteral("INSERT INTO t (id, v_text)"), QStringLiteral("(?, ?)"));
            rows.add({300, QStringLiteral("نو")});
            rows.add({1, QStringLiteral("تکراري")});  // the key is taken
            rows.flush();
            tx.commit();
        },
        db::db_error);
    EXPECT_EQ(c.transaction_depth(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 250);
}

// Writes sent together: every part lands once (inserts into two tables, batched rows in several
// statements' worth, an update of rows no other part touches, writes on either side of a run);
// nothing held reaches the database before run(); a failing part fails the transaction and leaves
// none of the others behind.
TEST_P(statement_test, a_write_group_writes_every_part_once_and_a_failing_part_fails_the_transaction) {
    make_table();
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE u (id INTEGER PRIMARY KEY, note VARCHAR(20))"));
    // These ids lie above the batch's 1 to 250, so the later update with id >= 1000 touches only
    // these two rows.
    c.exec(QStringLiteral("INSERT INTO t (id, v_int) VALUES (1000, 1), (1001, 1)"));
    {
        db::transaction tx(c);
        db::write_group g(c);
        g.add(QStringLiteral("INSERT INTO u (id, note) VALUES (?, ?)"), {1, QStringLiteral("يک")});
        // Built on the group instead of the connection, so flush() hands the rows to g and they
        // wait there for run().
        db::row_batch rows(g, QStringLiteral("INSERT INTO t (id, v_text, v_int)"), QStringLiteral("(?, ?, 7)"));
        for (int i = 1; i <= 250; ++i) rows.add({i, QStringLiteral("سطر %1").arg(i)});
        rows.flush();
        g.add(QStringLiteral("UPDATE t SET v_int = v_int + ? WHERE id >= ?"), {5, 1000});
        g.add(QStringLiteral("INSERT INTO u (id, note) VALUES (?, ?)"), {2, QStringLiteral("دو")});
        // A transaction sees its own writes, so a count of 2 means that the batched rows have not
        // been sent. This is checked on PostgreSQL only; the test makes no claim about when SQLite
        // receives them.
        if (c.kind() == db::backend::postgres) {
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 2);  // nothing sent yet
        }
        g.run();
        g.add(QStringLiteral("INSERT INTO u (id, note) VALUES (?, ?)"), {3, QStringLiteral("سه")});
        g.run();
        // The group must be empty after a run: sending note 3 again would break the primary key of
        // u.
        g.run();  // nothing held: writes nothing
        tx.commit();
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE v_int = 7")).toInt(), 250);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT v_text FROM t WHERE id = 250")).toString(), QStringLiteral("سطر 250"));
    // Two rows of 1 + 5 give 12. An update applied twice would give 22.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT SUM(v_int) FROM t WHERE id >= 1000")).toInt(), 12);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM u")).toInt(), 3);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT note FROM u WHERE id = 2")).toString(), QStringLiteral("دو"));

    EXPECT_THROW(
        {
            db::transaction tx(c);
            db::write_group g(c);
            g.add(QStringLiteral("INSERT INTO u (id, note) VALUES (?, ?)"), {4, QStringLiteral("چهار")});
            g.add(QStringLiteral("INSERT INTO t (id, v_text) VALUES (?, ?)"), {1, QStringLiteral("تکراري")});
            g.add(QStringLiteral("UPDATE t SET v_int = 0 WHERE id = ?"), {1000});
            g.run();
            tx.commit();
        },
        db::db_error);
    EXPECT_EQ(c.transaction_depth(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM u")).toInt(), 3);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT SUM(v_int) FROM t WHERE id >= 1000")).toInt(), 12);
}

// Values remembered for a transaction live until it ends, and a rollback forgets them.
TEST_P(statement_test, remembered_values_last_until_the_transaction_ends) {
    db::connection& c = conn();
    c.remember(QStringLiteral("k"), 1);
    EXPECT_FALSE(c.remembered(QStringLiteral("k")).isValid());  // outside a transaction: kept nowhere
    {
        db::transaction tx(c);
        c.remember(QStringLiteral("k"), 2);
        {
            db::transaction inner(c);
            // A nested transaction sees what the outer one remembered, and committing it does not
            // end the value's life.
            EXPECT_EQ(c.remembered(QStringLiteral("k")).toInt(), 2);
            inner.commit();
        }
        EXPECT_EQ(c.remembered(QStringLiteral("k")).toInt(), 2);
        {
            db::transaction inner(c);
            inner.rollback();
        }
        // The nested rollback also drops a value that was remembered before the nested transaction
        // began.
        EXPECT_FALSE(c.remembered(QStringLiteral("k")).isValid());
        c.remember(QStringLiteral("k"), 3);
        // The outer transaction can still commit after a nested rollback; a throw here would fail
        // the test.
        tx.commit();
    }
    db::transaction again(c);
    EXPECT_FALSE(c.remembered(QStringLiteral("k")).isValid());
}

TEST_P(statement_test, a_statement_outliving_its_connection_refuses_to_run) {
    make_table();
    auto other = database().open();
    db::statement ins(*other, QStringLiteral("INSERT INTO t (id) VALUES (?)"));
    EXPECT_EQ(ins.exec({1}), 1);
    // Destroys the connection while the statement still refers to it. The next exec() must notice
    // this and throw instead of using the dead connection.
    other.reset();
    EXPECT_THROW(ins.exec({2}), db::db_error);
    // Read through the fixture's own connection: the first insert, made outside a transaction, was
    // kept, and the refused one left nothing.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
}

}  // namespace

ZAVLIN_BOTH_BACKENDS(statement_test);
