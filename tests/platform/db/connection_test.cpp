#include "platform/db/connection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/db/db_settings.h"
#include "platform/db/driver_values.h"
#include "platform/db/reads_handed_on.h"
#include "platform/db/row_set.h"
#include "platform/db/statement.h"
#include "platform/db/statistics_unchanged.h"
#include "platform/db/streamed_row.h"
#include "platform/db/transaction.h"
#include "test_db.h"

namespace {

class connection_test : public test_db::backend_test {};

const QString generic_failure = QStringLiteral("خطا در اجرای دستور پایگاه داده.");

TEST_P(connection_test, persian_text_round_trips_and_reserved_names_work) {
    db::connection& c = conn();
    const auto& d = c.sql();
    c.exec(QStringLiteral("CREATE TABLE %1 (%2 INTEGER, %3 VARCHAR(50), %4 VARCHAR(20))")
               .arg(d.quote(QStringLiteral("Sale_Book")), d.quote(QStringLiteral("order")),
                    d.quote(QStringLiteral("user")), d.quote(QStringLiteral("date"))));
    const QString text = QStringLiteral("فاکتور فروش شماره ۱۲ – «ی» و «ک» می\u200cرود");
    c.exec(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(d.quote(QStringLiteral("sale_book"))),
           {1, text, QStringLiteral("1403/01/01")});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                           .arg(d.quote(QStringLiteral("user")), d.quote(QStringLiteral("SALE_BOOK")),
                                d.quote(QStringLiteral("order"))),
                       {1})
                  .toString(),
              text);
    // The same text found again as a bound condition, and through LIKE.
    EXPECT_EQ(
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE %1 = ?").arg(d.quote(QStringLiteral("user"))),
                 {text})
            .toInt(),
        1);
    EXPECT_EQ(
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE %1 LIKE ?").arg(d.quote(QStringLiteral("user"))),
                 {QStringLiteral("%«ک»%")})
            .toInt(),
        1);
    EXPECT_TRUE(c.table_exists(QStringLiteral("SALE_book")));
    EXPECT_TRUE(c.column_exists(QStringLiteral("sale_BOOK"), QStringLiteral("DATE")));
    EXPECT_FALSE(c.column_exists(QStringLiteral("sale_book"), QStringLiteral("missing")));
}

TEST_P(connection_test, failed_statement_rolls_back_the_whole_transaction) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b VARCHAR(10))"));
    try {
        db::transaction tx(c);
        c.exec(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {1, QStringLiteral("x")});
        c.exec(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {1, QStringLiteral("duplicate")});
        tx.commit();
        FAIL() << "duplicate key accepted";
    } catch (const db::db_error& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
    EXPECT_EQ(c.transaction_depth(), 0);
}

TEST_P(connection_test, commit_after_a_caught_failure_saves_nothing_and_says_so) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY)"));
    db::transaction tx(c);
    c.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {1});
    EXPECT_THROW(c.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {1}), db::db_error);
    EXPECT_THROW(tx.commit(), db::db_error);
    EXPECT_FALSE(tx.active());
    EXPECT_EQ(c.transaction_depth(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
    db::transaction next(c);  // the connection is clean for the next unit
    c.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {2});
    next.commit();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
}

TEST_P(connection_test, a_nested_unit_that_fails_is_undone_alone) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY)"));
    db::transaction outer(c);
    c.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {1});
    try {
        db::transaction inner(c);
        c.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {2});
        c.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {1});
        inner.commit();
    } catch (const db::db_error&) {
    }
    {
        db::transaction inner(c);
        c.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {3});
        inner.commit();
    }
    outer.commit();
    const db::row_set rs = c.query(QStringLiteral("SELECT a FROM t ORDER BY a"));
    ASSERT_EQ(rs.record_count(), 2);
    EXPECT_EQ(rs.value_at(0, 0).toInt(), 1);
    EXPECT_EQ(rs.value_at(1, 0).toInt(), 3);
}

// Statements run with values are prepared once and run again: each run sees its own values,
// a rollback or a failed run leaves the statement usable, and a schema change is seen at once.
TEST_P(connection_test, statements_run_again_with_new_values_stay_correct) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE t (a INTEGER, b VARCHAR(5))"));
    const QString insert = QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)");
    const QString read = QStringLiteral("SELECT b FROM t WHERE a = ?");
    for (int i = 1; i <= 3; ++i) c.exec(insert, {i, QStringLiteral("v%1").arg(i)});
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(c.scalar(read, {i}).toString(), QStringLiteral("v%1").arg(i));
    EXPECT_FALSE(c.scalar(read, {9}).isValid());
    EXPECT_EQ(c.exec_count(QStringLiteral("UPDATE t SET b = ? WHERE a >= ?"), {QStringLiteral("w"), 2}), 2);
    EXPECT_EQ(c.exec_count(QStringLiteral("UPDATE t SET b = ? WHERE a >= ?"), {QStringLiteral("w"), 3}), 1);

    {
        db::transaction tx(c);
        c.exec(insert, {4, QStringLiteral("v4")});
        EXPECT_EQ(c.scalar(read, {4}).toString(), QStringLiteral("v4"));
        tx.rollback();
    }
    EXPECT_FALSE(c.scalar(read, {4}).isValid());
    if (c.kind() == db::backend::postgres) {  // SQLite does not hold text to its declared length
        db::transaction tx(c);
        EXPECT_THROW(c.exec(insert, {5, QStringLiteral("too long")}), db::db_error);
        EXPECT_THROW(tx.commit(), db::db_error);
    }
    c.exec(insert, {5, QStringLiteral("v5")});
    EXPECT_EQ(c.scalar(read, {5}).toString(), QStringLiteral("v5"));

    const QString all = QStringLiteral("SELECT * FROM t WHERE a = ?");
    EXPECT_EQ(c.query(all, {1}).columns().size(), 2);
    c.exec(QStringLiteral("ALTER TABLE t ADD COLUMN z INTEGER"));
    EXPECT_EQ(c.query(all, {1}).columns().size(), 3);
    c.exec(insert, {6, QStringLiteral("v6")});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 5);
}

// The rows of t as "a:b" texts in the order of a.
QStringList rows_of_t(db::connection& c) {
    QStringList out;
    const db::row_set rs = c.query(QStringLiteral("SELECT a, b FROM t ORDER BY a"));
    for (int i = 0; i < rs.record_count(); ++i)
        out << rs.value_at(i, 0).toString() + QLatin1Char(':') + rs.value_at(i, 1).toString();
    return out;
}

// Writes held for the next statement run in their order before it, whatever runs next (a read of
// query(), a statement through the driver, a batch statement, the end of a unit), and leave with
// the unit of work they belong to.
TEST_P(connection_test, held_writes_run_in_order_before_the_next_statement) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b VARCHAR(10))"));
    const QString insert = QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)");
    const QString rename = QStringLiteral("UPDATE t SET b = ? WHERE a = ?");
    db::transaction outer(c);
    c.exec_later(insert, {1, QStringLiteral("x")});
    c.exec_later(rename, {QStringLiteral("y"), 1});
    c.exec_later(insert, {2, QStringLiteral("x")});
    EXPECT_EQ(rows_of_t(c), (QStringList{QStringLiteral("1:y"), QStringLiteral("2:x")}));
    c.exec_later(insert, {3, QStringLiteral("x")});
    c.exec_later(rename, {QStringLiteral("z"), 3});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT b FROM t WHERE a = ?"), {3}).toString(), QStringLiteral("z"));
    c.exec_later(insert, {4, QStringLiteral("x")});
    EXPECT_EQ(c.exec_count(QStringLiteral("UPDATE t SET b = ? WHERE a >= ?"), {QStringLiteral("w"), 3}), 2);
    c.exec_later(insert, {5, QStringLiteral("x")});
    {
        db::statement upd(c, rename);
        EXPECT_EQ(upd.exec({QStringLiteral("v"), 5}), 1);
    }
    {
        db::transaction dropped(c);
        c.exec_later(insert, {6, QStringLiteral("gone")});
        c.exec_later(insert, {7, QStringLiteral("gone")});
        dropped.rollback();
    }
    {
        db::transaction kept(c);
        c.exec_later(insert, {8, QStringLiteral("x")});
        c.exec_later(insert, {9, QStringLiteral("x")});
        kept.commit();
    }
    c.exec_later(insert, {10, QStringLiteral("x")});
    outer.commit();
    EXPECT_EQ(rows_of_t(c), (QStringList{QStringLiteral("1:y"), QStringLiteral("2:x"), QStringLiteral("3:w"),
                                         QStringLiteral("4:w"), QStringLiteral("5:v"), QStringLiteral("8:x"),
                                         QStringLiteral("9:x"), QStringLiteral("10:x")}));
    {
        db::transaction undone(c);
        c.exec_later(insert, {11, QStringLiteral("gone")});
        undone.rollback();
    }
    c.exec_later(insert, {12, QStringLiteral("now")});  // outside a transaction: at once
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE a > 10")).toInt(), 1);
}

// More held writes than the connection holds at once go ahead in parts, each inside the unit.
TEST_P(connection_test, a_long_run_of_held_writes_stays_inside_its_unit) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b VARCHAR(10))"));
    const QString insert = QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)");
    const int many = 300;  // several times what the connection holds at once
    {
        db::transaction undone(c);
        for (int i = 0; i < many; ++i) c.exec_later(insert, {i, QStringLiteral("gone")});
        undone.rollback();
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
    {
        db::transaction kept(c);
        for (int i = 0; i < many; ++i) c.exec_later(insert, {i, QStringLiteral("x")});
        kept.commit();
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE b = 'x'")).toInt(), many);
    // A failure among them throws at the latest from the commit, and the whole unit is undone.
    {
        db::transaction failing(c);
        EXPECT_THROW(
            {
                for (int i = 0; i < many; ++i) c.exec_later(insert, {many + i, QStringLiteral("z")});
                c.exec_later(insert, {0, QStringLiteral("twice")});
                for (int i = 0; i < many; ++i) c.exec_later(insert, {3 * many + i, QStringLiteral("z")});
                failing.commit();
            },
            db::db_error);
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), many);
}

// Held writes travel as texts beside their statement: each whole number, of whatever width,
// reaches the table as it is, and an empty one as NULL.
TEST_P(connection_test, held_whole_numbers_of_every_width_arrive_as_they_are) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, n BIGINT)"));
    const std::vector<std::pair<QVariant, QString>> cases = {
        {QVariant(int(-7)), QStringLiteral("-7")},
        {QVariant(std::numeric_limits<qint64>::min()), QStringLiteral("-9223372036854775808")},
        {QVariant(std::numeric_limits<qint64>::max()), QStringLiteral("9223372036854775807")},
        {QVariant(std::numeric_limits<uint>::max()), QStringLiteral("4294967295")},
        {QVariant::fromValue(short(-3)), QStringLiteral("-3")},
        {QVariant::fromValue(ushort(65535)), QStringLiteral("65535")},
        {QVariant(qulonglong(42)), QStringLiteral("42")},
        {QVariant(QMetaType::fromType<int>()), QStringLiteral("(null)")},
    };
    db::transaction tx(c);
    for (size_t i = 0; i < cases.size(); ++i)
        c.exec_later(QStringLiteral("INSERT INTO t (a, n) VALUES (?, ?)"), {int(i), cases[i].first});
    const db::row_set rows = c.query(QStringLiteral("SELECT n FROM t ORDER BY a"));
    tx.commit();
    ASSERT_EQ(rows.record_count(), int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const QVariant v = rows.value_at(int(i), 0);
        EXPECT_EQ(v.isNull() ? QStringLiteral("(null)") : v.toString(), cases[i].second) << i;
    }
}

// Texts of every shape, sent together with the numbers beside them in one round trip, arrive as
// they are: empty and null apart, letters of every plane, quotes and backslashes, a long text;
// on PostgreSQL half a pair of surrogates at the end as the text's UTF-8 reads back (SQLite takes
// the text in UTF-16 and turns that half into its own marks).
TEST_P(connection_test, held_texts_of_every_shape_arrive_as_they_are) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, s VARCHAR(3000))"));
    const QString half_pair = QStringLiteral("ab") + QChar(0xd834);
    const QString planes = QStringLiteral("\U0001D11E and ") + QChar(0x2603);
    std::vector<std::pair<QVariant, QString>> cases = {
        {QVariant(QStringLiteral("")), QStringLiteral("[]")},
        {QVariant(QString()), QStringLiteral("(null)")},
        {QVariant(QStringLiteral("فاکتور ۱۲ «ی»")), QStringLiteral("[فاکتور ۱۲ «ی»]")},
        {QVariant(planes), u'[' + planes + u']'},
        {QVariant(QStringLiteral("it's a \\ and '' quote")), QStringLiteral("[it's a \\ and '' quote]")},
        {QVariant(QString(2500, QChar(0x06cc))), u'[' + QString(2500, QChar(0x06cc)) + u']'},
        {QVariant(QStringLiteral("after")), QStringLiteral("[after]")},
    };
    if (c.kind() == db::backend::postgres)
        cases.insert(cases.end() - 1, {QVariant(half_pair), u'[' + QString::fromUtf8(half_pair.toUtf8()) + u']'});
    db::transaction tx(c);
    for (size_t i = 0; i < cases.size(); ++i)
        c.exec_later(QStringLiteral("INSERT INTO t (a, s) VALUES (?, ?)"), {int(i), cases[i].first});
    const db::row_set rows = c.query(QStringLiteral("SELECT s FROM t ORDER BY a"));
    tx.commit();
    ASSERT_EQ(rows.record_count(), int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const QVariant v = rows.value_at(int(i), 0);
        EXPECT_EQ(v.isNull() ? QStringLiteral("(null)") : u'[' + v.toString() + u']', cases[i].second) << i;
    }
}

// A unit of work holds whatever its first statement is, whichever way that statement goes to the
// server; a unit that sent nothing leaves the connection outside any transaction.
TEST_P(connection_test, the_first_statement_of_a_unit_runs_inside_it) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b VARCHAR(10))"));
    const QString insert = QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)");
    struct case_t {
        const char* name;
        std::function<void(db::connection&)> first;
    };
    const std::vector<case_t> cases{
        {"exec with values",
         [&](db::connection& c) {
             c.exec(insert, {2, QStringLiteral("x")});
         }},
        {"exec alone", [](db::connection& c) { c.exec(QStringLiteral("INSERT INTO t (a, b) VALUES (2, 'x')")); }},
        {"exec_count",
         [&](db::connection& c) {
             EXPECT_EQ(c.exec_count(insert, {2, QStringLiteral("x")}), 1);
         }},
        {"a prepared statement",
         [&](db::connection& c) {
             db::statement s(c, insert);
             s.exec({2, QStringLiteral("x")});
         }},
        {"a held write",
         [&](db::connection& c) {
             c.exec_later(insert, {2, QStringLiteral("x")});
         }},
        {"a read after a held write",
         [&](db::connection& c) {
             c.exec_later(insert, {2, QStringLiteral("x")});
             EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 2);
         }},
    };
    c.exec(insert, {1, QStringLiteral("x")});
    for (const case_t& k : cases) {
        SCOPED_TRACE(k.name);
        {
            db::transaction tx(c);
            k.first(c);
            tx.rollback();
        }
        EXPECT_EQ(rows_of_t(c), QStringList{QStringLiteral("1:x")});
    }
    {
        db::transaction empty(c);
        empty.rollback();
    }
    {
        db::transaction empty(c);
        empty.commit();
    }
    {
        db::transaction unread(c);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
    }  // left without commit: undone
    EXPECT_EQ(c.transaction_depth(), 0);
    c.exec(insert, {3, QStringLiteral("x")});  // outside a transaction: stored at once
    {
        db::transaction undone(c);
        c.exec(insert, {4, QStringLiteral("x")});
        undone.rollback();
    }
    EXPECT_EQ(rows_of_t(c), (QStringList{QStringLiteral("1:x"), QStringLiteral("3:x")}));
}

// A held write that fails dooms its transaction wherever the failure surfaces: nothing of the
// unit is stored, the error names the write, and the connection serves the next unit.
TEST_P(connection_test, a_failing_held_write_leaves_nothing_behind) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b VARCHAR(10))"));
    c.exec(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {1, QStringLiteral("x")});
    // A text of its own, first prepared in the round trip that fails.
    const QString duplicate = QStringLiteral("INSERT INTO t (b, a) VALUES (?, ?)");
    struct case_t {
        const char* name;
        std::function<void(db::connection&)> next;  // what runs after the failing write
    };
    const std::vector<case_t> cases{
        {"a read", [](db::connection& c) { c.query(QStringLiteral("SELECT a FROM t WHERE a = ?"), {1}); }},
        {"a statement through the driver",
         [](db::connection& c) {
             c.exec(QStringLiteral("UPDATE t SET b = ? WHERE a = ?"), {QStringLiteral("y"), 1});
         }},
        {"the commit", [](db::connection&) {}},
    };
    for (const case_t& k : cases) {
        SCOPED_TRACE(k.name);
        bool thrown = false;
        try {
            db::transaction tx(c);
            c.exec_later(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {2, QStringLiteral("x")});
            c.exec_later(duplicate, {QStringLiteral("dup"), 1});
            c.exec_later(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {3, QStringLiteral("x")});
            k.next(c);
            tx.commit();
        } catch (const db::db_error& e) {
            thrown = true;
            EXPECT_EQ(e.sql(), duplicate);
        }
        EXPECT_TRUE(thrown);
        EXPECT_EQ(c.transaction_depth(), 0);
        EXPECT_EQ(rows_of_t(c), QStringList{QStringLiteral("1:x")});
    }
    db::transaction next(c);
    c.exec_later(duplicate, {QStringLiteral("x"), 4});
    next.commit();
    EXPECT_EQ(rows_of_t(c), (QStringList{QStringLiteral("1:x"), QStringLiteral("4:x")}));
}

// Reads sent with the commit see the unit's writes; a failing one undoes the unit whole.
TEST_P(connection_test, reads_with_the_commit_see_the_unit_and_a_failing_one_undoes_it) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b VARCHAR(10))"));
    c.exec(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {1, QStringLiteral("x")});
    {
        db::transaction tx(c);
        c.exec_later(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {2, QStringLiteral("y")});
        const std::vector<db::row_set> got =
            tx.commit_after({{QStringLiteral("SELECT b FROM t WHERE a = ?"), {2}},
                             {QStringLiteral("SELECT COUNT(*) FROM t"), {}}});
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].value_at(0, 0).toString(), QStringLiteral("y"));
        EXPECT_EQ(got[1].value_at(0, 0).toLongLong(), 2);
        EXPECT_FALSE(tx.active());
    }
    EXPECT_EQ(c.transaction_depth(), 0);
    EXPECT_EQ(rows_of_t(c), (QStringList{QStringLiteral("1:x"), QStringLiteral("2:y")}));

    bool thrown = false;
    try {
        db::transaction tx(c);
        c.exec_later(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {3, QStringLiteral("z")});
        tx.commit_after({{QStringLiteral("SELECT b FROM no_such_table WHERE a = ?"), {3}}});
    } catch (const db::db_error&) {
        thrown = true;
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(c.transaction_depth(), 0);
    EXPECT_EQ(rows_of_t(c), (QStringList{QStringLiteral("1:x"), QStringLiteral("2:y")}));
    db::transaction next(c);
    c.exec_later(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {4, QStringLiteral("w")});
    next.commit();
    EXPECT_EQ(rows_of_t(c).size(), 3);
}

// Reads asked for together give what query() gives for each, held writes seen by all of them.
TEST_P(connection_test, reads_asked_together_match_reads_one_by_one) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b VARCHAR(10), n NUMERIC(18, 4))"));
    for (int i = 1; i <= 4; ++i)
        c.exec(QStringLiteral("INSERT INTO t (a, b, n) VALUES (?, ?, ?)"), {i, QStringLiteral("v%1").arg(i), i * 1.5});
    const std::vector<std::pair<QString, db::binds>> reads{
        {QStringLiteral("SELECT * FROM t WHERE a >= ? ORDER BY a"), {2}},
        {QStringLiteral("SELECT b FROM t WHERE a = ?"), {9}},
        {QStringLiteral("SELECT COUNT(*) AS n FROM t"), {}},
    };
    db::transaction tx(c);
    c.exec_later(QStringLiteral("INSERT INTO t (a, b, n) VALUES (?, ?, ?)"), {5, QStringLiteral("v5"), 7.5});
    const std::vector<db::row_set> together = c.query_all(reads);
    ASSERT_EQ(together.size(), reads.size());
    for (size_t k = 0; k < reads.size(); ++k) {
        SCOPED_TRACE(reads[k].first.toStdString());
        const db::row_set alone = c.query(reads[k].first, reads[k].second);
        EXPECT_EQ(together[k].columns(), alone.columns());
        ASSERT_EQ(together[k].record_count(), alone.record_count());
        for (int r = 0; r < alone.record_count(); ++r)
            for (int i = 0; i < int(alone.columns().size()); ++i) {
                EXPECT_EQ(together[k].value_at(r, i), alone.value_at(r, i));
                EXPECT_EQ(together[k].value_at(r, i).metaType(), alone.value_at(r, i).metaType());
            }
    }
    EXPECT_EQ(together[0].record_count(), 4);
    EXPECT_EQ(together[2].value_at(0, 0).toInt(), 5);
    tx.commit();
}

// Reads held ahead go to the server with the connection's next round trip of reads when it writes
// nothing and runs at the depth they were made at (PostgreSQL), and then answer the rows as they
// stood in that round trip; otherwise, and on SQLite, they are read when taken. The round trip's
// own reads answer as without them.
TEST_P(connection_test, reads_held_ahead_go_with_the_next_round_trip_of_reads) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b VARCHAR(10))"));
    const QString own_read = QStringLiteral("SELECT b FROM t WHERE a = ?");
    using between = std::function<void(db::connection&, std::optional<db::transaction>&)>;
    struct case_ {
        const char* name;
        bool unit_first;  // a transaction is open, and has read, when the reads are held
        between step;
        bool with_round_trip;  // on PostgreSQL the reads go with the step's round trip
        int count;             // rows of t when the reads are taken
    };
    const case_ cases[] = {
        {"a read of its own", false,
         [&](db::connection& on, std::optional<db::transaction>&) {
             EXPECT_EQ(on.query(own_read, {1}).value_at(0, 0).toString(), QStringLiteral("one"));
         },
         true, 2},
        {"a read inside the unit they were held in", true,
         [&](db::connection& on, std::optional<db::transaction>&) {
             EXPECT_EQ(on.query_all({{own_read, {1}}, {own_read, {9}}}).at(0).value_at(0, 0).toString(),
                       QStringLiteral("one"));
         },
         true, 2},
        {"a read after a held write", true,
         [&](db::connection& on, std::optional<db::transaction>&) {
             on.exec_later(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {3, QStringLiteral("three")});
             EXPECT_EQ(on.query(QStringLiteral("SELECT COUNT(*) FROM t WHERE a > ?"), {0}).value_at(0, 0).toInt(), 3);
         },
         false, 3},
        {"a read inside a unit begun after", false,
         [&](db::connection& on, std::optional<db::transaction>& tx) {
             tx.emplace(on);
             EXPECT_EQ(on.query(own_read, {1}).value_at(0, 0).toString(), QStringLiteral("one"));
         },
         false, 2},
        {"a read that fails", false,
         [&](db::connection& on, std::optional<db::transaction>&) {
             EXPECT_THROW(on.query(QStringLiteral("SELECT b FROM no_such_table WHERE a = ?"), {1}), db::db_error);
         },
         false, 2},
        {"no read at all", false, [](db::connection&, std::optional<db::transaction>&) {}, false, 2},
    };
    for (const case_& k : cases) {
        SCOPED_TRACE(k.name);
        c.exec(QStringLiteral("DELETE FROM t"));
        c.exec(QStringLiteral("INSERT INTO t (a, b) VALUES (1, 'one'), (2, 'two')"));
        std::optional<db::transaction> tx;
        if (k.unit_first) {
            tx.emplace(c);
            EXPECT_EQ(c.query(QStringLiteral("SELECT COUNT(*) FROM t WHERE a > ?"), {0}).value_at(0, 0).toInt(), 2);
        }
        std::vector<db::row_set> rows;
        {
            db::reads_ahead ahead(
                c, {{own_read, {2}}, {QStringLiteral("SELECT COUNT(*) AS n, MAX(b) AS b FROM t WHERE a > ?"), {0}}});
            k.step(c, tx);
            // Changed after the step's round trip: reads that went with it do not see it.
            c.exec(QStringLiteral("UPDATE t SET b = ? WHERE a = ?"), {QStringLiteral("later"), 2});
            rows = ahead.take();
        }
        const bool before_the_change = kind() == db::backend::postgres && k.with_round_trip;
        ASSERT_EQ(rows.size(), 2u);
        ASSERT_EQ(rows[0].record_count(), 1);
        EXPECT_EQ(rows[0].value_at(0, 0).toString(),
                  before_the_change ? QStringLiteral("two") : QStringLiteral("later"));
        EXPECT_EQ(rows[1].columns(), (QStringList{QStringLiteral("n"), QStringLiteral("b")}));
        EXPECT_EQ(rows[1].value_at(0, 0).toInt(), k.count);
        // The connection reads on as before, nothing held.
        EXPECT_EQ(c.query(own_read, {1}).value_at(0, 0).toString(), QStringLiteral("one"));
        if (tx) tx->rollback();
    }
}

// Reads handed on as they are read: each once, in order, with the rows query_all() answers; a
// read the caller takes stays empty in the answer. A handler that throws gets no further read,
// its exception comes out after the round trip, and the connection reads on as before; a read
// that fails on the server throws its own error even when the handler threw first.
TEST_P(connection_test, reads_handed_on_as_read_come_in_order_and_a_throw_ends_the_handing) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b VARCHAR(10))"));
    for (int i = 1; i <= 3; ++i) c.exec(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {i, QStringLiteral("v%1").arg(i)});
    const std::vector<std::pair<QString, db::binds>> reads{
        {QStringLiteral("SELECT b FROM t WHERE a >= ? ORDER BY a"), {2}},
        {QStringLiteral("SELECT COUNT(*) AS n FROM t"), {}},
        {QStringLiteral("SELECT b FROM t WHERE a = ?"), {1}},
    };
    auto first_values = [](const db::row_set& r) {
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i) out << r.value_at(i, 0).toString();
        return out;
    };
    const std::vector<db::row_set> plain = c.query_all(reads);
    struct case_ {
        const char* name;
        bool in_transaction;
        int throw_at;  // the read whose handling throws, -1 for none
        bool failing_read;
    };
    const case_ cases[] = {
        {"outside a transaction", false, -1, false},
        {"inside a transaction, with a held write", true, -1, false},
        {"a throw at the second read", false, 1, false},
        {"a throw at the first read, inside a transaction", true, 0, false},
        {"a throw, then a read that fails", false, 0, true},
    };
    for (const case_& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::pair<QString, db::binds>> these = reads;
        if (k.failing_read) these.push_back({QStringLiteral("SELECT missing FROM no_such_table WHERE a = ?"), {1}});
        std::optional<db::transaction> tx;
        if (k.in_transaction) {
            tx.emplace(c);
            c.exec_later(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {9, QStringLiteral("v9")});
        }
        std::vector<size_t> handed;
        QStringList taken;
        std::vector<db::row_set> answer;
        auto read = [&] {
            answer = db::query_all_handed_on(c, these, [&](size_t n, db::row_set& rows) {
                handed.push_back(n);
                if (int(n) == k.throw_at) throw std::runtime_error("handling");
                if (n == 0) {
                    taken = first_values(rows);
                    db::row_set mine = std::move(rows);
                }
            });
        };
        if (k.failing_read) {
            EXPECT_THROW(read(), db::db_error);
        } else if (k.throw_at >= 0) {
            EXPECT_THROW(read(), std::runtime_error);
        } else {
            read();
        }
        if (tx) tx->rollback();
        std::vector<size_t> expected;
        const size_t last = k.throw_at >= 0 ? size_t(k.throw_at) : reads.size() - 1;
        for (size_t n = 0; n <= last; ++n) expected.push_back(n);
        EXPECT_EQ(handed, expected);
        if (k.throw_at < 0) {
            ASSERT_EQ(answer.size(), reads.size());
            EXPECT_EQ(answer[0].record_count(), 0);
            EXPECT_EQ(taken, (k.in_transaction ? QStringList{QStringLiteral("v2"), QStringLiteral("v3"), QStringLiteral("v9")}
                                                : first_values(plain[0])));
            EXPECT_EQ(answer[1].value_at(0, 0).toInt(), k.in_transaction ? 4 : 3);
            EXPECT_EQ(answer[1].value_at(0, 0).metaType(), plain[1].value_at(0, 0).metaType());
            EXPECT_EQ(first_values(answer[2]), first_values(plain[2]));
        }
        // The connection reads on, its statements as before.
        const std::vector<db::row_set> again = c.query_all(reads);
        ASSERT_EQ(again.size(), reads.size());
        for (size_t n = 0; n < reads.size(); ++n) EXPECT_EQ(first_values(again[n]), first_values(plain[n]));
    }
}

// A read run again with new values, alone (nothing held, nothing sent with it), keeps every row
// whatever ran before it through the driver, and a failure of it throws, dooms its transaction and
// leaves the statement to run again after the rollback.
TEST_P(connection_test, a_read_run_again_alone_keeps_its_rows_and_its_failures) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b VARCHAR(10))"));
    for (int i = 1; i <= 5; ++i)
        c.exec(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {i, QStringLiteral("v%1").arg(i)});
    const QString read = QStringLiteral("SELECT a, b, 12 / a AS q FROM t WHERE a >= ? ORDER BY a");
    auto texts = [](const db::row_set& r) {
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i)
            out << r.value_at(i, 0).toString() + QLatin1Char(':') + r.value_at(i, 1).toString() + QLatin1Char(':') +
                       r.value_at(i, 2).toString();
        return out;
    };
    EXPECT_EQ(texts(c.query(read, {4})), (QStringList{QStringLiteral("4:v4:3"), QStringLiteral("5:v5:2")}));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The driver's own reads, a row at a time, in between.
        QSqlQuery q = c.exec(QStringLiteral("SELECT b FROM t WHERE a <= ? ORDER BY a"), {3});
        int driver_rows = 0;
        while (q.next()) ++driver_rows;
        EXPECT_EQ(driver_rows, 3);
        // One left with rows unread.
        QSqlQuery unfinished = c.exec(QStringLiteral("SELECT b FROM t WHERE a >= ? ORDER BY a"), {1});
        ASSERT_TRUE(unfinished.next());
        EXPECT_EQ(texts(c.query(read, {3})),
                  (QStringList{QStringLiteral("3:v3:4"), QStringLiteral("4:v4:3"), QStringLiteral("5:v5:2")}));
        EXPECT_EQ(c.query(read, {9}).record_count(), 0);
    }
    c.exec(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {0, QStringLiteral("zero")});
    if (c.kind() == db::backend::postgres) {  // SQLite answers a division by zero with null
        db::transaction tx(c);
        EXPECT_THROW(c.query(read, {0}), db::db_error);
        EXPECT_THROW(tx.commit(), db::db_error);
    }
    EXPECT_EQ(texts(c.query(read, {5})), (QStringList{QStringLiteral("5:v5:2")}));
    EXPECT_EQ(c.transaction_depth(), 0);
}

TEST_P(connection_test, a_long_statement_stops_at_the_command_time_out) {
    db::connection& c = conn();
    c.set_timeout(1);
    const QString slow =
        c.kind() == db::backend::postgres
            ? QStringLiteral("SELECT pg_sleep(5)")
            : QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000000000) "
                  "SELECT COUNT(*) FROM n");
    QElapsedTimer clock;
    clock.start();
    try {
        c.exec(slow);
        FAIL() << "not stopped";
    } catch (const db::db_error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("زمان اجرای دستور پایگاه داده به پایان رسید و کار انجام نشد."))
            << e.native().toStdString();
    }
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT 1")).toInt(), 1);  // still usable
    c.set_timeout(0);
    EXPECT_EQ(c.timeout_seconds(), 0);
}

// A row set holds what the driver's own query reads: the same column names, and each value of
// the same type, text and null-ness (whole numbers of every size, decimals, reals, flags, days,
// times, texts padded, empty and missing, blobs, computed columns; texts repeated in many rows,
// short and long), whether the statement runs with values or without, once or again, and
// whether the result is small or large.
TEST_P(connection_test, a_row_set_reads_the_values_the_driver_reads) {
    db::connection& c = conn();
    const auto& d = c.sql();
    const QString blob = c.kind() == db::backend::postgres ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    c.exec(QStringLiteral("CREATE TABLE t (a INTEGER, big BIGINT, amount NUMERIC(18,6), ratio DOUBLE PRECISION, "
                          "name VARCHAR(50), note VARCHAR(20), pic %1, %2 VARCHAR(10), small SMALLINT, "
                          "kind NUMERIC(1), day CHAR(10), body TEXT, flag BOOLEAN, stamp TIMESTAMP, real4 REAL)")
               .arg(blob, d.quote(QStringLiteral("date"))));
    const QString insert = QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    c.exec(insert, {1, qint64(9'000'000'000'123LL), QStringLiteral("12.5"), 0.25, QStringLiteral("کالای «ی»"),
                    QStringLiteral(""), QByteArray("\x01\x00\x02", 3), QStringLiteral("1403/01/01"), 7, 1,
                    QStringLiteral("1403/01/01"), QStringLiteral("متن"), true,
                    QDateTime(QDate(2024, 3, 20), QTime(10, 15, 30, 250)), 1.5});
    c.exec(insert,
           {2, QVariant(), QVariant(), QVariant(), QString(), QString(), QVariant(QMetaType::fromType<QByteArray>()),
            QString(), QVariant(), QVariant(), QString(), QString(), QVariant(), QVariant(), QVariant()});
    c.exec(insert, {-3, qint64(-1), QStringLiteral("-0.000001"), -1.5, QStringLiteral(" a "), QStringLiteral("x"),
                    QByteArray(), QStringLiteral("   /  /  "), -32768, 0, QStringLiteral("    /  /  "), QString(""),
                    false, QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), -0.125});
    // The widest whole numbers.
    for (const qint64 big : {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()})
        c.exec(insert,
               {big > 0 ? 4 : 5, big, QStringLiteral("999999999999.999999"), 1e300, QStringLiteral("n"),
                QStringLiteral("n"), QVariant(), QStringLiteral("1403/12/30"), 32767, 9, QStringLiteral("1403/12/30"),
                QStringLiteral("n"), true, QDateTime(QDate(2025, 1, 1), QTime(0, 0)), 3.25e-5});
    // Rows whose texts come back again and again, among more distinct ones than a column keeps.
    const QString long_text = QStringLiteral("نشانی بسیار بلند خریدار در شهر تهران، خیابان ولیعصر، کوچه شماره دوازده");
    const QStringList names = {QStringLiteral("001"), QStringLiteral("002"), long_text,
                               QString(""),           QStringLiteral("003"), QStringLiteral("004"),
                               QStringLiteral("005"), QStringLiteral("002")};
    for (int i = 0; i < 24; ++i) {
        const QString name = names[i % names.size()];
        c.exec(insert, {10 + i, qint64(i % 3), QStringLiteral("%1.25").arg(i % 2), 0.5, name.left(50),
                        i % 5 == 0 ? QString() : names[(i / 2) % names.size()].left(20), QVariant(),
                        QStringLiteral("1403/02/%1").arg(10 + i / 8), i % 4, i % 2, QStringLiteral("1403/02/01"), name,
                        i % 3 == 0, QVariant(), 2.0});
    }
    const QString columns = QStringLiteral(
                                "SELECT a, big, amount, ratio, name, note, pic, %1, small, kind, day, body, flag, "
                                "stamp, real4, a * 2 AS twice, "
                                "'' AS blank, COUNT(*) OVER () AS n, SUM(amount) OVER () AS total, "
                                "CAST(a AS NUMERIC) * 100000000000000000 AS scaled, a > 1 AS positive, "
                                "CAST(stamp AS TIMESTAMP WITH TIME ZONE) AS zoned, CAST(stamp AS DATE) AS on_day, "
                                "CAST(stamp AS TIME) AS at, "
                                "TRIM(name) AS \"trimmed name\", CAST(amount AS NUMERIC(18,2)) AS money FROM t")
                                .arg(d.quote(QStringLiteral("date")));
    struct read_case {
        QString sql;
        db::binds values;
    };
    const std::vector<read_case> cases = {
        {columns + QStringLiteral(" ORDER BY a"), {}},
        {columns + QStringLiteral(" WHERE a <> ? ORDER BY a"), {99}},
        {columns + QStringLiteral(" WHERE name = ? OR a = ? ORDER BY a"), {QStringLiteral("کالای «ی»"), 2}},
        {columns + QStringLiteral(" WHERE a > ?"), {100}},  // no rows: the columns still named
        // Values of other types bound; a `?` inside quotes is text, not a value.
        {columns + QStringLiteral(" WHERE (flag = ? OR ratio = ? OR big = ?) AND name <> '?' AND note <> ? ORDER BY a"),
         {true, 0.5, qint64(-1), QStringLiteral("it's")}},
        // Nothing but an empty text: an empty text still, not a null one.
        {QStringLiteral("SELECT '' AS empty_text"), {}},
        // Values whose text the server could read otherwise than their literal in the
        // statement: a fraction rounded into a whole number, a truth value made text, quotes and
        // backslashes, a date; and a date and time, written with its type.
        {QStringLiteral("SELECT CAST(? AS BIGINT) AS rounded, CAST(? AS VARCHAR(10)) AS truth, "
                        "CAST(? AS VARCHAR(40)) AS quoted, CAST(? AS DATE) AS day, CAST(? AS BIGINT) AS whole, "
                        "CAST(? AS VARCHAR(5)) AS no_text"),
         {30.5, true, QStringLiteral("it's \\ 'x' ستاره"), QDate(2024, 3, 20), qint64(-42), QString()}},
        {QStringLiteral("SELECT CAST(? AS TIMESTAMP) AS moment, CAST(? AS INTEGER) AS whole"),
         {QDateTime(QDate(2024, 3, 20), QTime(10, 15, 30)), 7}},
        // Decimals of every shape the server writes: short ones, a negative zero, the widest a
        // double holds as digits over a power of ten and just past it, more digits than 64 bits
        // hold, the deepest fractions, and reals in long and exponent form.
        {QStringLiteral("SELECT CAST('-0.00' AS NUMERIC(5,2)) AS negative_zero, CAST('0.10' AS NUMERIC(5,2)) AS tenth, "
                        "CAST('-12345.67' AS NUMERIC(15,2)) AS amount, CAST('9007199254740.992' AS NUMERIC) AS widest, "
                        "CAST('9007199254740.993' AS NUMERIC) AS past_widest, "
                        "CAST('1234567890123456789.5' AS NUMERIC) AS many_digits, "
                        "CAST('0.1234567890123456789' AS NUMERIC) AS long_fraction, "
                        "CAST('0.0000000000000000000001' AS NUMERIC) AS deep_fraction, "
                        "CAST('0.00000000000000000000001' AS NUMERIC) AS deeper_fraction, "
                        "CAST('2.675' AS NUMERIC) AS between_doubles, CAST('0.30000000000000004' AS DOUBLE PRECISION) "
                        "AS long_real, CAST('1e-7' AS DOUBLE PRECISION) AS small_real"),
         {}},
        // A result large enough to be converted in several parts at once, and made into rows in
        // several runs while the statement goes on: every row once, in its place, with the texts
        // repeated across the parts' borders.
        {QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ?) ") +
             QString(columns).replace(QStringLiteral(" FROM t"), QStringLiteral(", k FROM t CROSS JOIN n")) +
             QStringLiteral(" ORDER BY k, a"),
         {700}},
    };
    for (int round = 0; round < 2; ++round) {  // the second run finds the statements prepared
        for (const read_case& k : cases) {
            SCOPED_TRACE(k.sql.toStdString());
            const db::row_set rs = c.query(k.sql, k.values);
            QSqlQuery q(c.handle());
            q.setForwardOnly(true);
            ASSERT_TRUE(q.prepare(k.sql));
            for (size_t i = 0; i < k.values.size(); ++i) q.bindValue(int(i), k.values[i]);
            ASSERT_TRUE(q.exec());
            const QSqlRecord rec = q.record();
            ASSERT_EQ(rs.columns().size(), rec.count());
            for (int i = 0; i < rec.count(); ++i) EXPECT_EQ(rs.columns()[i], rec.fieldName(i));
            int row = 0;
            while (q.next()) {
                ASSERT_LT(row, rs.record_count());
                for (int i = 0; i < rec.count(); ++i) {
                    const QVariant want = q.value(i), got = rs.value_at(row, i);
                    const QVariant in_row = rs.row_at(row)[i];
                    EXPECT_EQ(in_row.typeId(), got.typeId()) << "row " << row << " column " << i;
                    EXPECT_EQ(in_row.isNull(), got.isNull()) << "row " << row << " column " << i;
                    EXPECT_EQ(got.typeId(), want.typeId()) << "row " << row << " column " << i;
                    EXPECT_EQ(got.isNull(), want.isNull()) << "row " << row << " column " << i;
                    EXPECT_EQ(got, want) << "row " << row << " column " << i;
                    EXPECT_EQ(got.toString(), want.toString()) << "row " << row << " column " << i;
                    EXPECT_EQ(got.toString().isNull(), want.toString().isNull()) << "row " << row << " column " << i;
                    if (want.typeId() == QMetaType::QDateTime) {
                        EXPECT_EQ(got.toDateTime().timeSpec(), want.toDateTime().timeSpec()) << "row " << row;
                    }
                }
                ++row;
            }
            EXPECT_EQ(row, rs.record_count());
        }
    }
    // A failing statement is an error, never a short list, and the connection stays usable.
    EXPECT_THROW(c.query(QStringLiteral("SELECT missing FROM t WHERE a = ?"), {1}), db::db_error);
    EXPECT_THROW(c.query(QStringLiteral("SELECT a FROM t WHERE a = ? AND a = ?"), {1}), db::db_error);
    EXPECT_EQ(c.query(QStringLiteral("SELECT a FROM t WHERE a = ?"), {1}).record_count(), 1);
}

TEST_P(connection_test, no_password_reaches_an_error_text) {
    db::connection& c = conn();
    const QString secret = QStringLiteral("S3cret-pa55");
    for (const QString& sql :
         {QStringLiteral("ALTER ROLE no_such_role WITH PASSWORD '%1'").arg(secret),
          QStringLiteral("ALTER USER \"no such role\" password E'%1' VALID UNTIL 'infinity'").arg(secret)}) {
        try {
            c.exec(sql);
            FAIL() << "accepted";
        } catch (const db::db_error& e) {
            EXPECT_FALSE(e.sql().contains(secret)) << e.sql().toStdString();
            EXPECT_FALSE(e.native().contains(secret));
            EXPECT_FALSE(QString::fromStdString(e.what()).contains(secret));
        }
    }
}

// Bad input at opening: a clear Persian message, no crash, no file left behind or changed.
TEST(connection_open_test, bad_sqlite_files_are_refused_untouched) {
    QTemporaryDir dir;
    struct bad_file {
        const char* what;
        QByteArray content;  // empty: no file; "<dir>": a folder of that name
        QString message;
    };
    const QString missing = QStringLiteral("پایگاه داده این سال مالی وجود ندارد: Account1399.sqlite");
    const QString not_db = QStringLiteral("فایل Account1399.sqlite پایگاه داده معتبر نیست.");
    const bad_file cases[] = {
        {"missing year", {}, missing},
        {"text file", "SERVER1;SERVER2\n1403\n100\n", not_db},
        {"sqlite header, garbage after", QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\x7f'), not_db},
        {"folder", "<dir>", not_db},
    };
    for (const bad_file& b : cases) {
        db::connection_params p;
        p.folder = dir.path() + QLatin1Char('/') + QString::fromLatin1(b.what);
        QDir().mkpath(p.folder);
        p = p.for_year(1399);
        const QString path = p.sqlite_path();
        if (b.content == "<dir>") {
            QDir().mkpath(path);
        } else if (!b.content.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(b.content);
        }
        try {
            db::connection::open(p);
            ADD_FAILURE() << b.what << ": opened";
        } catch (const db::db_error& e) {
            EXPECT_EQ(e.message(), b.message) << b.what;
        }
        QStringList left = QDir(p.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QStringList expected_left =
            b.content.isEmpty() ? QStringList() : QStringList{QStringLiteral("Account1399.sqlite")};
        EXPECT_EQ(left, expected_left) << b.what;
        if (!b.content.isEmpty() && b.content != "<dir>") {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), b.content) << b.what;
        }
    }
}

// Another program writes into the file while the session's connection is open, after this
// process has opened (and closed) a second connection to it, as a report that reads on a
// helper connection does. The other program must not take itself for the file's last user when
// it closes: it would remove the write-ahead log and its index under the session's connection,
// which would then go on with a log of its own that no one else sees, and never see the other
// program's rows.
TEST(connection_open_test, another_programs_writes_are_seen_after_a_second_connection_came_and_went) {
    QTemporaryDir dir;
    db::connection_params p;
    p.folder = dir.path();
    p.create_if_missing = true;
    p = p.for_year(1405);
    const QString path = p.sqlite_path();
    auto session = db::connection::open(p);
    session->exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    session->exec(QStringLiteral("INSERT INTO t VALUES (?)"), {1});
    {
        auto helper = db::connection::open(p);
        EXPECT_EQ(helper->scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
    }
    // The other program: a process of its own, started afresh (a fork would share this
    // process's record of the locks it holds).
    auto write_elsewhere = [&](int value) {
        QProcess other;
        other.start(QStringLiteral("python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import sqlite3, sys\n"
                                    "c = sqlite3.connect(sys.argv[1], timeout=5)\n"
                                    "c.execute('INSERT INTO t VALUES (?)', (int(sys.argv[2]),))\n"
                                    "c.commit()\n"
                                    "c.close()\n"),
                     path, QString::number(value)});
        return other.waitForFinished(30000) && other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0;
    };
    for (int value : {2, 3}) {
        ASSERT_TRUE(write_elsewhere(value)) << value;
        EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-wal"))) << value;
        EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-shm"))) << value;
        EXPECT_EQ(session->scalar(QStringLiteral("SELECT MAX(a) FROM t")).toInt(), value);
    }
}

// SQLite plans by the statistics ANALYZE keeps; a file must not go without them once it holds
// real work: a unit of work that changed a large part of it takes them when it commits, a
// connection that changed many rows when it closes, and a large file that has none when it
// opens. A connection of a few changes leaves the file alone.
TEST(connection_open_test, sqlite_files_keep_planner_statistics) {
    QTemporaryDir dir;
    db::connection_params p;
    p.folder = dir.path();
    p.database = QStringLiteral("stats.sqlite");
    p.create_if_missing = true;
    const QString has_stats = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'");
    auto fill = [](db::connection& c, const QString& table, int rows) {
        c.exec(QStringLiteral("CREATE TABLE %1 (serial INTEGER, part VARCHAR(20), note VARCHAR(200))").arg(table));
        c.exec(QStringLiteral("CREATE INDEX %1_part ON %1 (part)").arg(table));
        c.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                              "INSERT INTO %1 SELECT i, 'P' || (i % 50), printf('%.150d', i) FROM n")
                   .arg(table),
               {rows});
    };
    {
        auto c = db::connection::open(p);
        fill(*c, QStringLiteral("few"), 100);
    }
    {
        auto c = db::connection::open(p);
        EXPECT_EQ(c->scalar(has_stats).toInt(), 0) << "a hundred rows changed";
        fill(*c, QStringLiteral("many"), 20000);
        EXPECT_EQ(c->scalar(has_stats).toInt(), 0) << "twenty thousand rows changed, the connection open";
        // A unit of work that changes a large part of the file takes them when it commits.
        db::transaction tx(*c);
        fill(*c, QStringLiteral("bulk"), 60000);
        tx.commit();
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'bulk'")).toInt(), 1);
    }
    {
        auto c = db::connection::open(p);
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'many'")).toInt(), 1)
            << "taken when the connection that wrote closed";
        fill(*c, QStringLiteral("big"), 100000);
    }
    {
        // A large file without statistics (as an older program left it).
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(qPrintable(p.sqlite_path()), &h), SQLITE_OK);
        sqlite3_exec(h, "DROP TABLE sqlite_stat1", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        auto c = db::connection::open(p);
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'big'")).toInt(), 1)
            << "taken when the large file opened";
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM big")).toInt(), 100000);
    }
}

// A move of many rows that keeps what the statistics say of them (a delete's renumbering) takes no
// statistics when its unit commits; the same update made as a plain write still takes them.
TEST(connection_open_test, a_move_that_keeps_the_statistics_true_takes_none) {
    QTemporaryDir dir;
    db::connection_params p;
    p.folder = dir.path();
    p.database = QStringLiteral("moves.sqlite");
    p.create_if_missing = true;
    auto c = db::connection::open(p);
    c->exec(QStringLiteral("CREATE TABLE moved (serial INTEGER, note VARCHAR(200))"));
    c->exec(QStringLiteral("CREATE INDEX moved_serial ON moved (serial)"));
    {
        db::transaction tx(*c);
        c->exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
                           "INSERT INTO moved SELECT i, printf('%.150d', i) FROM n"));
        tx.commit();
    }
    const QString taken = QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'moved'");
    ASSERT_EQ(c->scalar(taken).toInt(), 1);
    c->exec(QStringLiteral("DELETE FROM sqlite_stat1"));
    const QString down = QStringLiteral("UPDATE moved SET serial = serial - 1 WHERE serial > 1");
    {
        db::transaction tx(*c);
        {
            const db::statistics_unchanged moved(*c);
            EXPECT_EQ(c->exec_count(down), 59999);
        }
        tx.commit();
    }
    EXPECT_EQ(c->scalar(taken).toInt(), 0) << "a move of 59,999 rows";
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT SUM(serial) FROM moved")).toLongLong(), 60000LL * 60001 / 2 - 59999);
    {
        db::transaction tx(*c);
        c->exec(down);
        tx.commit();
    }
    EXPECT_EQ(c->scalar(taken).toInt(), 1) << "a plain update of as many rows";
}

TEST(connection_open_test, postgres_refusals_are_told_apart) {
    if (!test_db::postgres_available()) GTEST_SKIP() << "no PostgreSQL test cluster";
    const db::connection_params server = test_db::postgres_server();
    const QString wrong = QStringLiteral("not-the-password-7");

    db::connection_params down = server;
    down.port = 1;
    down.timeout_seconds = 2;
    db::connection_params refused = server;
    refused.password = wrong;
    db::connection_params unknown_user = server;
    unknown_user.login = QStringLiteral("nobody_here");
    const struct {
        const char* what;
        db::connection_params params;
        QString message;
    } cases[] = {
        {"server down", down, QStringLiteral("ارتباط با سرور %1 برقرار نشد.").arg(server.host)},
        {"wrong password", refused, QStringLiteral("سرور نام کاربر یا رمز عبور را نپذیرفت.")},
        {"unknown login", unknown_user, QStringLiteral("سرور نام کاربر یا رمز عبور را نپذیرفت.")},
        {"missing year", server.for_year(1399), QStringLiteral("پایگاه داده این سال مالی وجود ندارد: account1399")},
    };
    for (const auto& c : cases) {
        try {
            db::connection::open(c.params);
            ADD_FAILURE() << c.what << ": opened";
        } catch (const db::db_error& e) {
            EXPECT_EQ(e.message(), c.message) << c.what << ": " << e.native().toStdString();
            EXPECT_FALSE(QString::fromStdString(e.what()).contains(wrong)) << c.what;
            EXPECT_FALSE(QString::fromStdString(e.what()).contains(server.password)) << c.what;
        }
    }
    // The second credential is tried when the first is refused.
    db::connection_params fallback = server;
    fallback.password = wrong;
    fallback.password_alt = server.password;
    EXPECT_EQ(db::connection::open(fallback)->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
}

TEST(connection_open_test, the_server_connection_can_require_a_verified_certificate) {
    db::connection_params p;
    p.ssl_mode = QStringLiteral("verify-full");
    p.ssl_root_cert = QStringLiteral("/etc/zavlin/it's here\\root.crt");
    EXPECT_EQ(db::postgres_options(p, 30),
              QStringLiteral("connect_timeout=30;sslmode='verify-full';sslrootcert='/etc/zavlin/it\\'s here\\\\root.crt'"));
    EXPECT_EQ(db::postgres_options(db::connection_params{}, 5), QStringLiteral("connect_timeout=5"));
    // A server on another machine is reached only with its certificate checked, unless the
    // settings name another mode; one on this machine as libpq does by default.
    const struct {
        const char* host;
        const char* mode;
        const char* binding;
        const char* options;
    } hosts[] = {
        {"db.office.lan", "", "", "connect_timeout=5;sslmode='verify-full'"},
        {"10.0.0.7", "", "require", "connect_timeout=5;sslmode='verify-full';channel_binding='require'"},
        {"db.office.lan", "disable", "", "connect_timeout=5;sslmode='disable'"},
        {"127.0.0.1", "", "", "connect_timeout=5"},
        {"localhost", "", "", "connect_timeout=5"},
        {"/run/postgresql", "", "", "connect_timeout=5"},
    };
    for (const auto& h : hosts) {
        db::connection_params r;
        r.host = QString::fromLatin1(h.host);
        r.ssl_mode = QString::fromLatin1(h.mode);
        r.channel_binding = QString::fromLatin1(h.binding);
        EXPECT_EQ(db::postgres_options(r, 5), QString::fromLatin1(h.options)) << h.host;
    }
    if (!test_db::postgres_available()) GTEST_SKIP() << "no PostgreSQL cluster";
    // The private cluster offers no TLS: a client that requires a verified server is refused
    // rather than talking in the clear.
    db::connection_params server = test_db::postgres_server();
    server.database = QStringLiteral("postgres");
    server.ssl_mode = QStringLiteral("verify-full");
    EXPECT_THROW(db::connection::open(server), db::db_error);
    server.ssl_mode = QStringLiteral("prefer");
    EXPECT_EQ(db::connection::open(server)->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    // The settings file carries the two settings.
    QTemporaryDir dir;
    db::db_settings s;
    s.ssl_mode = QStringLiteral("verify-full");
    s.ssl_root_cert = QStringLiteral("/etc/zavlin/root.crt");
    s.channel_binding = QStringLiteral("require");
    ASSERT_TRUE(db::save_db_settings(dir.path(), s));
    EXPECT_EQ(db::load_db_settings(dir.path()).channel_binding, QStringLiteral("require"));
    EXPECT_EQ(db::load_db_settings(dir.path()).ssl_mode, QStringLiteral("verify-full"));
    EXPECT_EQ(db::load_db_settings(dir.path()).ssl_root_cert, QStringLiteral("/etc/zavlin/root.crt"));
}

// Whoever can read a fiscal-year file reads every company's data: a new one, with its log and
// index, is its owner's alone, in a folder made for it that only he may enter. A folder that is
// there already keeps the permissions given to it.
TEST(connection_open_test, new_sqlite_files_are_private_to_their_owner) {
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    const mode_t before = ::umask(022);
    QTemporaryDir dir;
    db::connection_params p;
    p.folder = dir.filePath(QStringLiteral("home/data"));
    p.create_if_missing = true;
    p = p.for_year(1404);
    {
        auto c = db::connection::open(p);
        c->exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
        c->exec(QStringLiteral("INSERT INTO t VALUES (1)"));
        EXPECT_EQ(mode(p.sqlite_path()), 0600);
        EXPECT_EQ(mode(p.sqlite_path() + QStringLiteral("-wal")), 0600);
        EXPECT_EQ(mode(p.sqlite_path() + QStringLiteral("-shm")), 0600);
        EXPECT_EQ(mode(p.folder), 0700);
        EXPECT_EQ(mode(dir.filePath(QStringLiteral("home"))), 0700);
    }
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0750), 0);
    p.folder = shared;
    p = p.for_year(1405);
    db::connection::open(p);
    EXPECT_EQ(mode(shared), 0750);
    EXPECT_EQ(mode(p.sqlite_path()), 0600);
    ::umask(before);
}

TEST(connection_open_test, settings_file_stays_private_to_its_owner) {
    QTemporaryDir dir;
    db::db_settings s;
    s.password = QStringLiteral("first");
    ASSERT_TRUE(db::save_db_settings(dir.path(), s));
    s.password = QStringLiteral("second");
    ASSERT_TRUE(db::save_db_settings(dir.path(), s));
    const QFileInfo info(db::db_settings_path(dir.path()));
    EXPECT_EQ(info.permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(db::load_db_settings(dir.path()).password, QStringLiteral("second"));
}

}  // namespace

ZAVLIN_BOTH_BACKENDS(connection_test);

namespace {

// Rows stepped through one by one (SQLite) give each value exactly as a row set's value read
// into an exact total gives it: plain decimals by the fast reading, everything else by the
// general one.
TEST(connection_each_row_test, stepped_values_read_as_the_row_sets_values) {
    QTemporaryDir dir;
    db::connection_params p;
    p.kind = db::backend::sqlite;
    p.folder = dir.path();
    p.database = QStringLiteral("each_row.sqlite");
    p.create_if_missing = true;
    auto conn = db::connection::open(p);
    db::connection& c = *conn;
    c.exec(QStringLiteral("CREATE TABLE t (k INTEGER, v TEXT, n NUMERIC)"));
    const std::vector<QVariant> values = {QStringLiteral("12"),         QStringLiteral("-3.25"),
                                          QStringLiteral("0.1234565"),  QStringLiteral("0.1234575"),
                                          QStringLiteral("abc"),        QStringLiteral(""),
                                          QStringLiteral(" 7"),         QStringLiteral("1e3"),
                                          QStringLiteral("-0"),         QStringLiteral("."),
                                          qlonglong(9007199254740993), 2.5,
                                          QVariant()};
    for (size_t i = 0; i < values.size(); ++i)
        c.exec(QStringLiteral("INSERT INTO t (k, v, n) VALUES (?, ?, ?)"), {qlonglong(i), values[i], values[i]});
    const db::row_set rows = c.query(QStringLiteral("SELECT v, n FROM t ORDER BY k"));
    int at = 0;
    std::vector<db::column_texts> texts(2);
    c.each_row(QStringLiteral("SELECT v, n, TRIM(v) FROM t WHERE k >= ? ORDER BY k"), {0},
               [&](const db::streamed_row& r) {
                   SCOPED_TRACE(rows.value_at(at, 0).toString().toStdString());
                   for (int col = 0; col < 2; ++col) {
                       core::exact_total general;
                       const bool number = general.add(rows.value_at(at, col));
                       __int128 units = 0;
                       EXPECT_EQ(r.units(col, units), number && !rows.value_at(at, col).isNull());
                       EXPECT_TRUE(units == general.units());
                   }
                   EXPECT_EQ(r.is_null(0), rows.value_at(at, 0).isNull());
                   EXPECT_EQ(std::string(r.trimmed(0)), std::string(r.text(2)));
                   // A whole number only where one is stored (the numeric column turns "12" into one).
                   for (int col = 0; col < 2; ++col) {
                       const QVariant expected = rows.value_at(at, col);
                       const bool stored_whole = expected.typeId() == QMetaType::LongLong;
                       qint64 whole = -1;
                       EXPECT_EQ(r.whole_number(col, whole), stored_whole) << col;
                       EXPECT_EQ(whole, stored_whole ? expected.toLongLong() : 0) << col;
                   }
                   // And each value as the row set made it: the same type, null or not, and value.
                   for (int col = 0; col < 2; ++col) {
                       const QVariant v = r.value(col, texts[size_t(col)]), expected = rows.value_at(at, col);
                       EXPECT_EQ(v.metaType(), expected.metaType()) << col;
                       EXPECT_EQ(v.isNull(), expected.isNull()) << col;
                       EXPECT_EQ(v, expected) << col;
                   }
                   ++at;
               });
    EXPECT_EQ(at, int(values.size()));
}

}  // namespace
