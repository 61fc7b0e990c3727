#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/transaction.h"
#include "test_db.h"

class connection_test : public test_db::backend_test {};

TEST_P(connection_test, persian_text_round_trips_and_reserved_names_work) {
    db::connection& c = conn();
    const auto& d = c.sql();
    c.exec(QStringLiteral("CREATE TABLE %1 (%2 INTEGER, %3 VARCHAR(50), %4 VARCHAR(20))")
               .arg(d.quote(QStringLiteral("Sale_Book")), d.quote(QStringLiteral("order")), d.quote(QStringLiteral("user")),
                    d.quote(QStringLiteral("date"))));
    const QString text = QStringLiteral("فاکتور فروش شماره ۱۲ – «ی» و «ک»");
    c.exec(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(d.quote(QStringLiteral("sale_book"))),
           {1, text, QStringLiteral("1403/01/01")});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                           .arg(d.quote(QStringLiteral("user")), d.quote(QStringLiteral("SALE_BOOK")), d.quote(QStringLiteral("order"))),
                       {1})
                  .toString(),
              text);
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

ZAVLIN_BOTH_BACKENDS(connection_test);
