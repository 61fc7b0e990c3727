/*
 * Builds one table with single-column, multi-column, expression and identity indexes, then
 * compares the text `restated` gives for several sets of changed columns with the text expected of
 * the back-end. The same text is then appended to a real UPDATE, which shows that it parses and
 * leaves the other values alone.
 */
#include "platform/db/index_columns.h"

#include "platform/db/row_set.h"
#include "test_db.h"

namespace {

class index_columns_test : public test_db::backend_test {};

// PostgreSQL names the other plain columns of the table's indexes (key and included, in column
// order, each once), never an expression or a column that cannot be set to itself; SQLite nothing.
// An update with the restated columns changes only what it sets.
TEST_P(index_columns_test, restates_the_other_indexed_columns_of_the_table) {
    db::connection& c = conn();
    const bool pg = c.kind() == db::backend::postgres;
    c.exec(pg ? QStringLiteral("CREATE TABLE \"t\" (\"id\" BIGINT GENERATED ALWAYS AS IDENTITY, \"a\" INT, \"b\" INT, "
                               "\"c\" VARCHAR(10), \"d\" VARCHAR(10), \"e\" INT)")
              : QStringLiteral("CREATE TABLE \"t\" (\"id\" INTEGER PRIMARY KEY, \"a\" INT, \"b\" INT, \"c\" VARCHAR(10), "
                               "\"d\" VARCHAR(10), \"e\" INT)"));
    c.exec(QStringLiteral("CREATE TABLE \"u\" (\"a\" INT)"));
    c.exec(QStringLiteral("CREATE INDEX \"t__a\" ON \"t\" (\"a\")"));
    // The key order is c, b, yet the cases expect b before c, and b only once although the next
    // index holds it too.
    c.exec(QStringLiteral("CREATE INDEX \"t__c_b\" ON \"t\" (\"c\", \"b\")"));
    c.exec(QStringLiteral("CREATE INDEX \"t__b\" ON \"t\" (\"b\")"));
    c.exec(QStringLiteral("CREATE INDEX \"t__d\" ON \"t\" (lower(\"d\"))"));
    // PostgreSQL rejects setting a GENERATED ALWAYS column to itself, so no case expects `id`.
    c.exec(QStringLiteral("CREATE INDEX \"t__id\" ON \"t\" (\"id\")"));
    c.exec(QStringLiteral("INSERT INTO \"t\" (\"a\", \"b\", \"c\", \"d\", \"e\") VALUES (1, 2, 'x', 'Y', 3)"));

    // The table is created as "t" but given here as "T"; the cases look it up under both
    // spellings.
    const db::index_columns ix(c, {QStringLiteral("T"), QStringLiteral("u"), QStringLiteral("missing")});
    const struct {
        const char* table;
        QStringList changed;
        // The text starts with a comma so that it can directly follow an assignment.
        const char* postgres;
    } cases[] = {
        {"t", {QStringLiteral("a")}, R"(, "b" = "b", "c" = "c")"},
        {"T", {QStringLiteral("B")}, R"(, "a" = "a", "c" = "c")"},
        {"t", {QStringLiteral("e")}, R"(, "a" = "a", "b" = "b", "c" = "c")"},
        {"t", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, ""},
        {"u", {}, ""},
        {"missing", {}, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.table);
        EXPECT_EQ(ix.restated(QString::fromLatin1(k.table), k.changed),
                  pg ? QString::fromLatin1(k.postgres) : QString());
    }

    // On PostgreSQL the SET list becomes "e" = "e" + 1, "a" = "a", "b" = "b", "c" = "c"; on SQLite
    // it ends after + 1.
    c.exec(QStringLiteral("UPDATE \"t\" SET \"e\" = \"e\" + 1%1").arg(ix.restated(QStringLiteral("t"), {"e"})));
    const db::row_set r = c.query(QStringLiteral("SELECT \"a\", \"b\", \"c\", \"d\", \"e\" FROM \"t\""));
    ASSERT_EQ(r.record_count(), 1);
    EXPECT_EQ(r.value_at(0, 0).toInt(), 1);
    EXPECT_EQ(r.value_at(0, 1).toInt(), 2);
    EXPECT_EQ(r.value_at(0, 2).toString(), QStringLiteral("x"));
    EXPECT_EQ(r.value_at(0, 3).toString(), QStringLiteral("Y"));
    EXPECT_EQ(r.value_at(0, 4).toInt(), 4);
}

}  // namespace

ZAVLIN_BOTH_BACKENDS(index_columns_test);
