#include "platform/db/row_batch.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <limits>

#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "test_db.h"

namespace {

// Large batches on PostgreSQL, which go by COPY: the rows must reach the table as the INSERTs of
// smaller batches write them, and a refused row must fail the transaction.
class row_batch_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        db::connection& c = conn();
        c.exec(QStringLiteral(
            "CREATE TABLE t (id INTEGER PRIMARY KEY, v_small SMALLINT, v_int INTEGER, v_big BIGINT, "
            "v_real DOUBLE PRECISION, v_num NUMERIC(19,4), v_text VARCHAR(200), v_flag BOOLEAN, v_stamp TIMESTAMP, "
            "v_fixed INTEGER, v_note VARCHAR(20))"));
        // How each statement that wrote rows into t came: by COPY or by INSERT.
        c.exec(QStringLiteral("CREATE TABLE how (what VARCHAR(20))"));
        c.exec(QStringLiteral(
            "CREATE FUNCTION note_how() RETURNS trigger LANGUAGE plpgsql AS "
            "$$BEGIN INSERT INTO how VALUES (CASE WHEN current_query() ~* '^\\s*COPY' THEN 'COPY' ELSE 'INSERT' END); "
            "RETURN NULL; END$$"));
        c.exec(QStringLiteral("CREATE TRIGGER t_how AFTER INSERT ON t FOR EACH STATEMENT EXECUTE FUNCTION note_how()"));
    }
    static QString head() {
        return QStringLiteral(
            "INSERT INTO t (id, v_small, v_int, v_big, v_real, v_num, v_text, v_flag, v_stamp, v_fixed, v_note)");
    }
    // Two columns of constants beside the bound ones.
    static QString row() { return QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, 7, 'ثابت ''x''')"); }
    // The ways rows came since the last call.
    std::string ways() {
        QStringList out;
        const db::row_set r = conn().query(QStringLiteral("SELECT DISTINCT what FROM how ORDER BY what"));
        for (int i = 0; i < r.record_count(); ++i) out << r.value_at(i, 0).toString();
        conn().exec(QStringLiteral("DELETE FROM how"));
        return out.join(QLatin1Char(' ')).toStdString();
    }
    int rows() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(); }
};

struct value_case {
    const char* what;
    db::binds values;  // every column but id and the constants
};

// The values a batch carries, the awkward ones among them.
const std::vector<value_case>& value_cases() {
    static const std::vector<value_case> cases = {
        {"plain", {1, 2, qint64(3), 4.5, QStringLiteral("12.3400"), QStringLiteral("فروش"), true, QVariant()}},
        {"nulls", {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QString(), QVariant(), QVariant()}},
        {"tabs and line ends",
         {0, 0, qint64(0), 0.0, QStringLiteral("0"), QStringLiteral("a\tb\nc\r\nd\te"), false, QVariant()}},
        {"backslashes",
         {-1, -2, qint64(-3), -0.1, QStringLiteral("-0.0001"), QStringLiteral("\\N \\. \\\\ \\t end\\"), false,
          QVariant()}},
        {"a row of its own end mark", {1, 1, qint64(1), 1.0, QStringLiteral("1"), QStringLiteral("\\."), true, QVariant()}},
        {"empty and blank texts", {1, 1, qint64(1), 1.0, QStringLiteral("1"), QStringLiteral(""), true, QVariant()}},
        {"spaces", {1, 1, qint64(1), 1.0, QStringLiteral("1"), QStringLiteral("   "), true, QVariant()}},
        {"joiners and digits",
         {7, 8, qint64(9), 1e-7, QStringLiteral("99999999999999.9999"),
          QStringLiteral("مي\u200cخواهم «ی» ۱۲۳ ك ي \u202b"), true, QVariant()}},
        {"widest numbers",
         {32767, 2147483647, std::numeric_limits<qint64>::max(), 1.7976931348623157e308, QStringLiteral("-1"),
          QStringLiteral("x"), false, QVariant()}},
        {"narrowest numbers",
         {-32768, -2147483647 - 1, std::numeric_limits<qint64>::min(), 4.9e-324, QStringLiteral("0.5"),
          QStringLiteral("y"), false, QVariant()}},
        {"numbers as texts",
         {QStringLiteral("12"), QStringLiteral("-5"), QStringLiteral("1234567890123"), QStringLiteral("2.25"),
          QStringLiteral("7"), QStringLiteral("متن"), QStringLiteral("true"), QStringLiteral("2024-03-20 13:45:07")}},
        {"money and amounts",
         {1, 250000, Q_INT64_C(125000000000), 1234567.25, QStringLiteral("1234567.2500"), QStringLiteral("مبلغ"), true,
          QVariant()}},
    };
    return cases;
}

// Each kind of value written by a batch of many rows (COPY) and by a row's own INSERT reads back
// the same; so do a batch with a value that only an INSERT reads as written (a number with a
// fraction into a whole-number column, a date and time) and a batch too small for a COPY.
TEST_P(row_batch_test, rows_of_a_large_batch_read_back_as_rows_inserted_one_by_one) {
    db::connection& c = conn();
    struct batch_case {
        const char* what;
        int rows;
        QVariant v_int;  // when valid: this value of v_int in every row instead of the case's
        QVariant v_stamp;
        std::string way;
    };
    const std::vector<batch_case> batches = {
        {"large", 1200, {}, {}, "COPY"},
        {"a fraction into a whole number", 1200, 2.5, {}, "INSERT"},
        {"a date and time", 1200, {}, QDateTime(QDate(2024, 3, 20), QTime(13, 45, 7, 120)), "INSERT"},
        {"small", 40, {}, {}, "INSERT"},
    };
    const std::vector<value_case>& cases = value_cases();
    for (const batch_case& b : batches) {
        SCOPED_TRACE(b.what);
        c.exec(QStringLiteral("DELETE FROM t"));
        std::vector<db::binds> given;
        for (int i = 0; i < b.rows; ++i) {
            db::binds v = cases[size_t(i) % cases.size()].values;
            if (b.v_int.isValid()) v[1] = b.v_int;
            if (b.v_stamp.isValid()) v[7] = b.v_stamp;
            given.push_back(std::move(v));
        }
        {
            db::transaction tx(c);
            db::row_batch batch(c, head(), row());
            for (size_t i = 0; i < given.size(); ++i) {
                db::binds v{int(i) + 1};
                v.insert(v.end(), given[i].begin(), given[i].end());
                batch.add(v);
            }
            batch.flush();
            tx.commit();
        }
        EXPECT_EQ(ways(), b.way);
        for (size_t i = 0; i < given.size(); ++i) {
            db::binds v{int(given.size() + i) + 1};
            v.insert(v.end(), given[i].begin(), given[i].end());
            c.exec(head() + QStringLiteral(" VALUES ") + row(), v);
        }
        ways();
        const db::row_set batched = c.query(QStringLiteral("SELECT * FROM t WHERE id <= ? ORDER BY id"), {b.rows});
        const db::row_set single = c.query(QStringLiteral("SELECT * FROM t WHERE id > ? ORDER BY id"), {b.rows});
        ASSERT_EQ(batched.record_count(), b.rows);
        ASSERT_EQ(single.record_count(), b.rows);
        for (int r = 0; r < b.rows; ++r)
            for (int col = 1; col < batched.columns().size(); ++col)
                EXPECT_EQ(batched.value_at(r, col), single.value_at(r, col))
                    << cases[size_t(r) % cases.size()].what << ": " << batched.columns()[col].toStdString();
    }
    // Texts as given, the constants as written.
    c.exec(QStringLiteral("DELETE FROM t"));
    {
        db::transaction tx(c);
        db::row_batch batch(c, head(), row());
        for (int i = 1; i <= 1200; ++i) {
            db::binds v{i};
            const db::binds& given = cases[size_t(i - 1) % cases.size()].values;
            v.insert(v.end(), given.begin(), given.end());
            batch.add(v);
        }
        batch.flush();
        tx.commit();
    }
    EXPECT_EQ(ways(), "COPY");
    for (size_t k = 0; k < cases.size(); ++k) {
        const db::row_set r = c.query(QStringLiteral("SELECT v_text, v_fixed, v_note FROM t WHERE id = ?"), {int(k) + 1});
        const QVariant text = cases[k].values[5];
        EXPECT_EQ(r.value_at(0, 0).isNull(), text.toString().isNull()) << cases[k].what;
        EXPECT_EQ(r.value_at(0, 0).toString(), text.toString()) << cases[k].what;
        EXPECT_EQ(r.value_at(0, 1).toInt(), 7);
        EXPECT_EQ(r.value_at(0, 2).toString(), QStringLiteral("ثابت 'x'"));
    }
}

// A row the server refuses in a batch that goes by COPY fails the batch, and the transaction
// stays doomed even when the caller carries on to its commit: the commit throws and no row of
// the batch is written. Inside a nested unit only that unit is lost. A batch copied as the first
// write of its transaction is undone with it.
TEST_P(row_batch_test, a_refused_row_fails_the_transaction_even_when_the_caller_carries_on) {
    db::connection& c = conn();
    c.exec(head() + QStringLiteral(" VALUES ") + row(), {1, 0, 0, 0, 0.0, 0, QStringLiteral("kept"), true, QVariant()});
    ways();
    struct failure_case {
        const char* what;
        int rows;   // rows added; the batch sends the first part itself past 100,000 values
        int taken;  // the row that takes id 1 again; 0: none, a statement after the batch does
        bool nested;
    };
    const std::vector<failure_case> cases = {
        {"refused at the flush", 2000, 2000, false},
        {"refused in a part sent while rows are added", 15000, 10, false},
        {"inside a nested unit", 2000, 1500, true},
        {"refused after the copy", 2000, 0, false},
    };
    for (const failure_case& f : cases) {
        SCOPED_TRACE(f.what);
        db::transaction tx(c);
        bool threw = false;
        {
            std::unique_ptr<db::transaction> inner;
            if (f.nested) {
                c.exec(QStringLiteral("UPDATE t SET v_note = ? WHERE id = 1"), {QStringLiteral("outer")});
                inner = std::make_unique<db::transaction>(c);
            }
            try {
                db::row_batch batch(c, head(), row());
                for (int i = 1; i <= f.rows; ++i)
                    batch.add({i == f.taken ? 1 : i + 1, 1, 2, qint64(3), 4.5, QStringLiteral("5"),
                               QStringLiteral("سطر"), true, QVariant()});
                batch.flush();
                if (f.taken == 0) c.exec(QStringLiteral("INSERT INTO t (id) VALUES (?)"), {1});
            } catch (const db::db_error&) {
                threw = true;
            }
            // The caller carries on as if nothing had happened.
            if (inner) {
                EXPECT_THROW(inner->commit(), db::db_error);
            }
        }
        EXPECT_TRUE(threw);
        if (f.nested) {
            tx.commit();
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT v_note FROM t WHERE id = 1")).toString(),
                      QStringLiteral("outer"));
            c.exec(QStringLiteral("UPDATE t SET v_note = ? WHERE id = 1"), {QStringLiteral("ثابت 'x'")});
        } else {
            EXPECT_THROW(tx.commit(), db::db_error);
        }
        EXPECT_EQ(c.transaction_depth(), 0);
        EXPECT_EQ(rows(), 1);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT v_note FROM t WHERE id = 1")).toString(),
                  QStringLiteral("ثابت 'x'"));
        ways();
    }
    // The connection goes on writing.
    db::transaction tx(c);
    db::row_batch batch(c, head(), row());
    for (int i = 2; i <= 2001; ++i)
        batch.add({i, 1, 2, qint64(3), 4.5, QStringLiteral("5"), QStringLiteral("سطر"), true, QVariant()});
    batch.flush();
    tx.commit();
    EXPECT_EQ(rows(), 2001);
    EXPECT_EQ(ways(), "COPY");
}

// COPY is PostgreSQL's; SQLite writes each row through its one kept statement.
INSTANTIATE_TEST_SUITE_P(db, row_batch_test, testing::Values(db::backend::postgres), test_db::backend_label);

}  // namespace
