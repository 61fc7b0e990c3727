#include "platform/db/index_order.h"

#include "platform/db/transaction.h"
#include "test_db.h"

namespace {

class index_order_test : public test_db::backend_test {
protected:
    // A list whose order by name differs between the code order of its letters and a language's
    // (Persian letters of their own after the Arabic ones in code order, capitals before small
    // letters), with equal names, an empty one and another company's rows between them.
    void fill(const QString& collation = {}) {
        db::connection& c = conn();
        c.exec(QStringLiteral("CREATE TABLE items (company INTEGER, code VARCHAR(10), name VARCHAR(40)%1)")
                   .arg(collation.isEmpty() ? QString() : QStringLiteral(" COLLATE \"%1\"").arg(collation)));
        c.exec(QStringLiteral("CREATE INDEX items_name ON items (name)"));
        const QStringList names{QStringLiteral("تقي"),  QStringLiteral("Banana"), QStringLiteral("پرويز"),
                                QStringLiteral(""),     QStringLiteral("abc"),    QStringLiteral("کالا"),
                                QStringLiteral("ab c"), QStringLiteral("بهرام"),  QStringLiteral("تقي"),
                                QStringLiteral("كالا"), QStringLiteral("banana"), QStringLiteral("apple")};
        db::transaction tr(c);
        for (int i = 0; i < names.size(); ++i)
            for (int company = 1; company <= 2; ++company)
                c.exec(QStringLiteral("INSERT INTO items (company, code, name) VALUES (?, ?, ?)"),
                       {company, QStringLiteral("%1-%2").arg(company).arg(i), names[i]});
        tr.commit();
    }
    static QStringList column(const db::row_set& r, int at) {
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i) out << r.value_at(i, at).toString();
        return out;
    }
    QString sorting() { return conn().scalar(QStringLiteral("SELECT current_setting('enable_sort')")).toString(); }
};

const QString list = QStringLiteral("SELECT code, name FROM items WHERE company = ? ORDER BY name");

// The rows come in the order of the sort the statement asks for, on both back-ends; only equal
// names may come in another order, so the codes are compared as sets.
TEST_P(index_order_test, gives_the_rows_in_the_order_the_sort_gives) {
    fill();
    db::connection& c = conn();
    const db::row_set sorted = c.query(list, {2});
    const db::row_set read = db::query_in_index_order(c, list, {2});
    EXPECT_EQ(column(read, 1), column(sorted, 1));
    QStringList codes = column(read, 0), all = column(sorted, 0);
    codes.sort();
    all.sort();
    EXPECT_EQ(codes, all);
    // Code order of the letters, as SQLite and a database of the C locale compare them.
    EXPECT_EQ(column(read, 1), (QStringList{QStringLiteral(""), QStringLiteral("Banana"), QStringLiteral("ab c"),
                                            QStringLiteral("abc"), QStringLiteral("apple"), QStringLiteral("banana"),
                                            QStringLiteral("بهرام"), QStringLiteral("تقي"), QStringLiteral("تقي"),
                                            QStringLiteral("كالا"), QStringLiteral("پرويز"), QStringLiteral("کالا")}));
    EXPECT_TRUE(db::query_in_index_order(c, list, {3}).empty());
}

// A column of a language's collation keeps that order: the index holds its entries in it, and
// the sort is never put in another collation.
class index_order_postgres_test : public index_order_test {};

TEST_P(index_order_postgres_test, keeps_the_order_of_a_language_collation) {
    fill(QStringLiteral("fa-x-icu"));
    db::connection& c = conn();
    const db::row_set read = db::query_in_index_order(c, list, {1});
    EXPECT_EQ(column(read, 1), column(c.query(list, {1}), 1));
    EXPECT_EQ(column(read, 1),
              (QStringList{QStringLiteral(""), QStringLiteral("بهرام"), QStringLiteral("پرويز"), QStringLiteral("تقي"),
                           QStringLiteral("تقي"), QStringLiteral("کالا"), QStringLiteral("كالا"),
                           QStringLiteral("ab c"), QStringLiteral("abc"), QStringLiteral("apple"),
                           QStringLiteral("banana"), QStringLiteral("Banana")}));
}

// PostgreSQL reads the list through the index instead of sorting it, and the connection's own
// setting is back afterwards: after a plain read, a failed one, a rolled back transaction.
TEST_P(index_order_test, reads_through_the_index_and_puts_the_setting_back) {
    fill();
    db::connection& c = conn();
    if (c.kind() != db::backend::postgres) {
        EXPECT_EQ(db::query_in_index_order(c, list, {1}).record_count(), 12);
        return;
    }
    c.exec(QStringLiteral("ANALYZE items"));
    const db::row_set plan = db::query_in_index_order(c, QStringLiteral("EXPLAIN ") + list, {1});
    const QString shown = column(plan, 0).join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains(QStringLiteral("Index Scan using items_name"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Sort"))) << shown.toStdString();
    const QString bad = QStringLiteral("SELECT missing_column FROM items ORDER BY name");
    for (const char* before : {"on", "off"}) {
        const QString was = QString::fromLatin1(before);
        SCOPED_TRACE(before);
        c.exec(QStringLiteral("SELECT set_config('enable_sort', ?, false)"), {was});
        EXPECT_EQ(db::query_in_index_order(c, list, {1}).record_count(), 12);
        EXPECT_EQ(sorting(), was);
        EXPECT_THROW(db::query_in_index_order(c, bad), db::db_error);
        EXPECT_EQ(sorting(), was);
        {
            db::transaction tr(c);
            EXPECT_EQ(db::query_in_index_order(c, list, {1}).record_count(), 12);
            EXPECT_EQ(sorting(), was);
            EXPECT_THROW(db::query_in_index_order(c, bad), db::db_error);
            tr.rollback();
        }
        EXPECT_EQ(sorting(), was);
    }
}

}  // namespace

ZAVLIN_BOTH_BACKENDS(index_order_test);
// Collations of languages are PostgreSQL's.
INSTANTIATE_TEST_SUITE_P(db, index_order_postgres_test, testing::Values(db::backend::postgres), test_db::backend_label);
