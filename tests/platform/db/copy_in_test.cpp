/*
 * Checks bulk loading through db::copy_in against a real PostgreSQL table with one column per
 * value type. Rows go in with add() and are settled by finish(), inside a db::transaction that
 * must still be committed. One test compares copied rows with the same values sent as bound
 * parameters; the other makes the copy fail and looks at what is left of the transaction, the
 * table and the connection.
 */
#include "platform/db/copy_in.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "test_db.h"

namespace {

class copy_in_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        // A skip raised in the base SetUp() returns only from that function, so without this check
        // the CREATE TABLE would still run.
        if (IsSkipped()) return;
        conn().exec(QStringLiteral(
            "CREATE TABLE t (id INTEGER, v_int SMALLINT, v_big BIGINT, v_real DOUBLE PRECISION, v_num NUMERIC(19,4), "
            "v_text VARCHAR(100), v_blob BYTEA, v_stamp TIMESTAMP)"));
    }
    static QStringList columns() {
        return {QStringLiteral("id"),    QStringLiteral("v_int"),  QStringLiteral("v_big"),  QStringLiteral("v_real"),
                QStringLiteral("v_num"), QStringLiteral("v_text"), QStringLiteral("v_blob"), QStringLiteral("v_stamp")};
    }
    int rows() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(); }
};

// Each row written once through a bound INSERT and once through COPY reads back the same.
TEST_P(copy_in_test, copied_rows_read_back_as_the_same_rows_inserted_with_bound_values) {
    db::connection& c = conn();
    // Values that break a careless encoder: 9007199254740993 is 2^53 + 1 and would become ...992
    // on a trip through double; the text holds tab, newline, backslash and \N, which COPY's text
    // format uses itself; the blob has a zero byte, hence its explicit length of 5.
    const std::vector<QVector<QVariant>> given = {
        {0, 7, Q_INT64_C(9007199254740993), 1234.5, QStringLiteral("12.3400"),
         QStringLiteral("فروش «ی»\tو\n«ک»\r\\N \\ ۱۲۳"), QByteArray("a\0b\xff\\", 5),
         QDateTime(QDate(2024, 3, 20), QTime(13, 45, 7, 120))},
        {0, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {0, 0, qint64(-5), 0.1, QStringLiteral("-0.0001"), QStringLiteral(""), QByteArray(""),
         QDateTime(QDate(2000, 1, 1), QTime(0, 0))},
    };
    db::transaction tx(c);
    db::copy_in copy(c, QStringLiteral("t"), columns());
    int id = 0;
    std::vector<QVector<QVariant>> inserted;
    // Odd ids are copied and even ids kept for INSERT, giving the pairs 1/2, 3/4 and 5/6. The
    // inserts wait until after finish() because a PostgreSQL connection in the middle of a COPY
    // takes no other statement.
    for (QVector<QVariant> row : given) {
        row[0] = ++id;
        copy.add(row);
        row[0] = ++id;
        inserted.push_back(row);
    }
    EXPECT_EQ(copy.finish(), qint64(given.size()));
    for (const QVector<QVariant>& row : inserted)
        c.exec(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?)"), db::binds(row.begin(), row.end()));
    tx.commit();

    const QString read =
        QStringLiteral("SELECT v_int, v_big, v_real, v_num, v_text, v_blob, v_stamp FROM t WHERE id = ?");
    for (int i = 1; i <= id; i += 2) {
        const db::row_set copied = c.query(read, {i});
        const db::row_set bound = c.query(read, {i + 1});
        ASSERT_EQ(copied.record_count(), 1);
        for (int col = 0; col < copied.columns().size(); ++col)
            EXPECT_EQ(copied.value_at(0, col), bound.value_at(0, col))
                << "row " << i << " " << copied.columns()[col].toStdString();
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT v_text FROM t WHERE id = 1")).toString(),
              QStringLiteral("فروش «ی»\tو\n«ک»\r\\N \\ ۱۲۳"));
    EXPECT_TRUE(c.scalar(QStringLiteral("SELECT v_text FROM t WHERE id = 3")).isNull());
}

// A refused row, or a copy left unfinished, writes none of its rows, dooms the transaction, and
// leaves the connection usable.
TEST_P(copy_in_test, a_refused_or_unfinished_copy_writes_nothing_and_dooms_the_transaction) {
    db::connection& c = conn();
    const QVector<QVariant> good{1, 1, 2, 3.0, 4, QStringLiteral("x"), QVariant(), QVariant()};
    // First pass: finish() reports the refused row. Second pass: the copy goes out of scope
    // unfinished. The inner block ends the copy's life before commit() is tried.
    for (const bool finish : {true, false}) {
        db::transaction tx(c);
        {
            db::copy_in copy(c, QStringLiteral("t"), columns());
            copy.add(good);
            // a text where a number belongs
            copy.add({2, QStringLiteral("many"), 2, 3.0, 4, QStringLiteral("y"), QVariant(), QVariant()});
            if (finish) {
                EXPECT_THROW(copy.finish(), db::db_error);
            }
        }
        EXPECT_THROW(tx.commit(), db::db_error);
        EXPECT_EQ(c.transaction_depth(), 0);
        // The valid first row is gone too.
        EXPECT_EQ(rows(), 0);
    }
    db::transaction tx(c);
    db::copy_in copy(c, QStringLiteral("t"), columns());
    copy.add(good);
    copy.finish();
    tx.commit();
    EXPECT_EQ(rows(), 1);
}

// COPY is PostgreSQL's: there is no SQLite case to run.
INSTANTIATE_TEST_SUITE_P(db, copy_in_test, testing::Values(db::backend::postgres), test_db::backend_label);

}  // namespace
