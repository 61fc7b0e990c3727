/*
 * Runs the SQL dialect helpers against a live database: name look-ups, quoting, upsert, joined
 * text, bigint values and grouped subqueries, along with re-reading a row set. The tests mostly
 * build a statement with a helper, execute it on conn() and compare what comes back, so both the
 * generated text and its effect are covered. Several tests create stock_part without dropping it,
 * so they rely on the fixture to start each one without that table. A second connection from
 * database().open() shows what belongs to one session only.
 */
#include "platform/db/row_set.h"
#include "test_db.h"
#include "platform/db/sql_text.h"

namespace {

class dialect_test : public test_db::backend_test {};

// Names are created in mixed case and then asked for in other spellings. Near misses such as
// "stock" and "cod" are prefixes of real names, so a look-up that matched by prefix would fail
// here.
TEST_P(dialect_test, probes_are_case_insensitive_and_count_views_and_work_tables) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE Stock_Part (Code INTEGER, %1 VARCHAR(10))")
               .arg(c.sql().quote(QStringLiteral("Order"))));
    c.exec(QStringLiteral("CREATE VIEW part_view AS SELECT code FROM stock_part"));
    c.exec(QStringLiteral("CREATE INDEX ix_part_code ON stock_part (code)"));
    c.exec(QStringLiteral("CREATE TEMP TABLE tmp_sms (Tel VARCHAR(20))"));
    for (const char* name : {"stock_part", "STOCK_PART", "Part_View", "tmp_sms"})
        EXPECT_TRUE(c.table_exists(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(c.table_exists(QStringLiteral("stock")));
    EXPECT_TRUE(c.column_exists(QStringLiteral("STOCK_part"), QStringLiteral("CODE")));
    EXPECT_TRUE(c.column_exists(QStringLiteral("stock_part"), QStringLiteral("order")));
    EXPECT_TRUE(c.column_exists(QStringLiteral("part_view"), QStringLiteral("code")));
    EXPECT_TRUE(c.column_exists(QStringLiteral("tmp_sms"), QStringLiteral("tel")));
    EXPECT_FALSE(c.column_exists(QStringLiteral("stock_part"), QStringLiteral("cod")));
    // Entries have the form table.column in lower case, even though the table was created as
    // Stock_Part, so callers must look them up in lower case.
    const QSet<QString> all = c.sql().all_columns(c);
    EXPECT_TRUE(all.contains(QStringLiteral("stock_part.order")));
    EXPECT_TRUE(all.contains(QStringLiteral("tmp_sms.tel")));
    EXPECT_TRUE(c.sql().indexes(c).contains(QStringLiteral("ix_part_code")));
    // Another client does not see this session's work table.
    EXPECT_FALSE(database().open()->table_exists(QStringLiteral("tmp_sms")));
}

TEST_P(dialect_test, a_table_is_found_by_any_case_of_its_name_and_nothing_else_passes_for_one) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE stock_part (code INTEGER)"));
    // PostgreSQL folds unquoted names to lower case, so quotes are needed there to get a stored
    // name with capitals; SQLite keeps the spelling as written. Either way the stored name is
    // mixed case, and folding only the name asked for would not find it.
    c.exec(QStringLiteral("CREATE TABLE %1 (code INTEGER)").arg(c.kind() == db::backend::postgres
                                                                    ? QStringLiteral("\"Mixed_Case\"")
                                                                    : QStringLiteral("Mixed_Case")));
    c.exec(QStringLiteral("CREATE INDEX ix_part_code ON stock_part (code)"));
    c.exec(QStringLiteral("CREATE TEMP TABLE tmp_work (code INTEGER)"));
    // ix_part_code exists but is an index, which both databases list in the same catalog as
    // tables, so the look-up has to filter by kind. An empty name is simply not found.
    const struct {
        const char* name;
        bool found;
    } cases[] = {{"stock_part", true}, {"Stock_Part", true},  {"mixed_case", true}, {"MIXED_CASE", true},
                 {"tmp_work", true},   {"ix_part_code", false}, {"stock", false},    {"", false}};
    for (const auto& x : cases) EXPECT_EQ(c.table_exists(QString::fromLatin1(x.name)), x.found) << x.name;
    // Asked again (the look-up kept prepared) and after the table is gone.
    EXPECT_TRUE(c.table_exists(QStringLiteral("stock_part")));
    // A result remembered from the earlier calls would still say true after this.
    c.exec(QStringLiteral("DROP TABLE stock_part"));
    EXPECT_FALSE(c.table_exists(QStringLiteral("stock_part")));
    EXPECT_FALSE(database().open()->table_exists(QStringLiteral("tmp_work")));
}

TEST_P(dialect_test, a_tables_columns_come_in_their_order_under_any_case_and_follow_a_change_of_the_table) {
    db::connection& c = conn();
    const auto& d = c.sql();
    c.exec(QStringLiteral("CREATE TABLE Stock_Part (Number VARCHAR(10), %1 INTEGER, name VARCHAR(20), old INTEGER)")
               .arg(d.quote(QStringLiteral("Order"))));
    // The view lists its columns in the reverse of their order in the table, so the expected
    // answer must come from the view itself.
    c.exec(QStringLiteral("CREATE VIEW part_names AS SELECT name, number FROM stock_part"));
    c.exec(QStringLiteral("CREATE TEMP TABLE tmp_parts (tel VARCHAR(20), code INTEGER)"));
    const QStringList part{QStringLiteral("number"), QStringLiteral("order"), QStringLiteral("name"),
                           QStringLiteral("old")};
    EXPECT_EQ(d.columns(c, QStringLiteral("stock_part")), part);
    EXPECT_EQ(d.columns(c, QStringLiteral("STOCK_PART")), part);
    EXPECT_EQ(d.columns(c, QStringLiteral("part_names")), (QStringList{QStringLiteral("name"), QStringLiteral("number")}));
    EXPECT_EQ(d.columns(c, QStringLiteral("tmp_parts")), (QStringList{QStringLiteral("tel"), QStringLiteral("code")}));
    // An unknown table gives an empty list and no exception.
    EXPECT_TRUE(d.columns(c, QStringLiteral("stock")).isEmpty());
    // Asked again after the table changed (the look-up may be kept prepared): the columns now.
    c.exec(QStringLiteral("DROP VIEW part_names"));
    // The dropped column was fourth and the added one goes to the end, so the list stays four long
    // with unit in place of old. A check on the length alone would miss a stale answer.
    c.exec(QStringLiteral("ALTER TABLE stock_part DROP COLUMN old"));
    c.exec(QStringLiteral("ALTER TABLE stock_part ADD COLUMN unit VARCHAR(5)"));
    EXPECT_EQ(d.columns(c, QStringLiteral("stock_part")),
              (QStringList{QStringLiteral("number"), QStringLiteral("order"), QStringLiteral("name"),
                           QStringLiteral("unit")}));
    EXPECT_TRUE(d.columns(c, QStringLiteral("part_names")).isEmpty());
    // Another client does not see this session's work table.
    const auto other = database().open();
    EXPECT_TRUE(other->sql().columns(*other, QStringLiteral("tmp_parts")).isEmpty());
}

// The statement must tell key columns from the rest to know what to update. Here the key is the
// pair company and table, and date is the only column left to overwrite.
TEST_P(dialect_test, upsert_inserts_then_updates_with_reserved_names) {
    db::connection& c = conn();
    const auto& d = c.sql();
    c.exec(QStringLiteral(
               "CREATE TABLE %1 (%2 INTEGER NOT NULL, %3 VARCHAR(20) NOT NULL, %4 VARCHAR(40), PRIMARY KEY (%2, %3))")
               .arg(d.quote(QStringLiteral("tables_status")), d.quote(QStringLiteral("company")),
                    d.quote(QStringLiteral("table")), d.quote(QStringLiteral("date"))));
    const QStringList cols{QStringLiteral("company"), QStringLiteral("table"), QStringLiteral("date")};
    // "Table" is spelled differently from "table" in cols on purpose: key columns have to be
    // matched without regard to case.
    const QStringList keys{QStringLiteral("company"), QStringLiteral("Table")};
    const QString sql = d.upsert(QStringLiteral("tables_status"), cols, keys);
    // The first call inserts (1, file_person), the second meets the same key and replaces the date
    // with 1403/02/02, and the third differs in company and inserts. That leaves two rows, with
    // company 1 first in the ordered read.
    c.exec(sql, {1, QStringLiteral("file_person"), QStringLiteral("1403/01/01")});
    c.exec(sql, {1, QStringLiteral("file_person"), QStringLiteral("1403/02/02")});
    c.exec(sql, {2, QStringLiteral("file_person"), QStringLiteral("1403/03/03")});
    db::row_set rs = c.query(QStringLiteral("SELECT %1, %2 FROM tables_status ORDER BY %1")
                                 .arg(d.quote(QStringLiteral("company")), d.quote(QStringLiteral("date"))));
    ASSERT_EQ(rs.record_count(), 2);
    EXPECT_EQ(rs.text(QStringLiteral("date")), QStringLiteral("1403/02/02"));

    // Only keys: an existing row is left as it is.
    const QString keys_only = d.upsert(QStringLiteral("tables_status"), keys, keys);
    c.exec(keys_only, {1, QStringLiteral("file_person")});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tables_status")).toInt(), 2);
}

TEST_P(dialect_test, a_statements_quoter_names_reserved_columns_with_and_without_an_alias) {
    db::connection& c = conn();
    // A quoter made without an alias gives the bare quoted name; one made with "t" puts the alias
    // in front, outside the quotes.
    const db::quoter q(c);
    const db::quoter t(c, "t");
    // The name is lowered before it is quoted. Quoted names are case-sensitive in PostgreSQL, so
    // "Order" kept as given would not match a column created as order.
    EXPECT_EQ(q("Order"), QStringLiteral("\"order\""));
    EXPECT_EQ(t("user"), QStringLiteral("t.\"user\""));
    EXPECT_EQ(q(u"a\"b"), db::quoted(c, "a\"b"));
    c.exec(QStringLiteral("CREATE TABLE %1 (%2 INTEGER, %3 VARCHAR(10))").arg(q("Group"), q("order"), q("user")));
    c.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(q("group"), q("order"), q("user")), {7, "ali"});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT %1 FROM %2 t WHERE %3 = ?").arg(t("user"), q("group"), t("order")), {7})
                  .toString(),
              QStringLiteral("ali"));
    // The same statement with its names in place.
    const QString in_place = db::named(c, u"SELECT t.{User} FROM {group} t WHERE t.{order} = ? AND '{}' = '{}'");
    EXPECT_EQ(in_place, QStringLiteral("SELECT t.\"user\" FROM \"group\" t WHERE t.\"order\" = ? AND '{}' = '{}'"));
    EXPECT_EQ(c.scalar(in_place, {7}).toString(), QStringLiteral("ali"));
}

TEST_P(dialect_test, requery_reads_again_and_keeps_filter_and_sort) {
    db::connection& c = conn();
    const QString explain = c.sql().quote(QStringLiteral("explain"));
    c.exec(QStringLiteral("CREATE TABLE list_group (code INTEGER, radif INTEGER, %1 VARCHAR(40))").arg(explain));
    c.exec(QStringLiteral("INSERT INTO list_group VALUES (1, 1, ?), (1, 2, ?), (2, 1, ?)"),
           {QStringLiteral("کیلوگرم"), QStringLiteral("عدد"), QStringLiteral("تهران")});
    // The bound value 1 has to be kept with the row set, since requery() is given no arguments and
    // must select the same group again.
    db::row_set rs = c.query(QStringLiteral("SELECT radif, %1 FROM list_group WHERE code = ?").arg(explain), {1});
    rs.sort(QStringLiteral("explain"));
    rs.apply_filter(db::filter{{{QStringLiteral("radif"), db::condition::op::le, 5}}});
    // After these inserts the group has radif 1, 2, 3 and 9. The filter of at most 5 drops 9,
    // leaving three rows, and the new radif 3 row comes first because the sort on explain still
    // holds.
    c.exec(QStringLiteral("INSERT INTO list_group VALUES (1, 3, ?), (1, 9, ?)"),
           {QStringLiteral("بسته"), QStringLiteral("جعبه")});
    rs.requery();
    ASSERT_EQ(rs.record_count(), 3);
    EXPECT_EQ(rs.value_at(0, QStringLiteral("explain")).toString(), QStringLiteral("بسته"));
    EXPECT_EQ(rs.value_at(1, QStringLiteral("explain")).toString(), QStringLiteral("عدد"));
    EXPECT_EQ(rs.value_at(2, QStringLiteral("explain")).toString(), QStringLiteral("کیلوگرم"));

    // A row set read over a connection since closed says so instead of crashing.
    auto other = database().open();
    db::row_set orphan = other->query(QStringLiteral("SELECT radif FROM list_group"));
    // This gives up the connection while the row set lives on. The five rows already read stay
    // available, even after requery() has thrown.
    other.reset();
    EXPECT_THROW(orphan.requery(), db::db_error);
    EXPECT_EQ(orphan.record_count(), 5);
}

TEST_P(dialect_test, joined_parts_leave_out_empty_parts_and_their_separators) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE nagad_bank (serial INTEGER, bank VARCHAR(50), shoab VARCHAR(50), num_hasab VARCHAR(50))"));
    struct row {
        QVariant bank, shoab, num;
        const char* shown;
    };
    // Each row pairs three inputs with the expected text. Values are trimmed, so " ملت " loses its
    // blanks and a part of blanks alone counts as empty. A missing middle part gives "ملت,123"
    // with one comma, missing leading parts give "7" with none, and three nulls give an empty
    // text.
    const row rows[] = {
        {QStringLiteral(" ملت "), QStringLiteral("مرکزي"), QStringLiteral("123"), "ملت,مرکزي,123"},
        {QStringLiteral("ملت"), QString(), QStringLiteral("123"), "ملت,123"},
        {QStringLiteral("صندوق"), QString(), QVariant(), "صندوق"},
        {QVariant(), QStringLiteral("  "), QStringLiteral("7"), "7"},
        {QVariant(), QVariant(), QVariant(), ""},
        {QStringLiteral("a'b"), QStringLiteral("c"), QString(), "a'b,c"},
    };
    int serial = 0;
    for (const row& r : rows) c.exec(QStringLiteral("INSERT INTO nagad_bank VALUES (?, ?, ?, ?)"), {++serial, r.bank, r.shoab, r.num});
    // join_present() returns an SQL expression, not a value. Its arguments are column expressions,
    // so they can carry the alias b used in the query around it.
    const QString shown = db::join_present({QStringLiteral("b.bank"), QStringLiteral("b.shoab"), QStringLiteral("b.num_hasab")},
                                               QStringLiteral(","));
    db::row_set rs = c.query(QStringLiteral("SELECT %1 AS shown FROM nagad_bank b ORDER BY serial").arg(shown));
    ASSERT_EQ(rs.record_count(), int(std::size(rows)));
    for (int i = 0; i < rs.record_count(); ++i)
        EXPECT_EQ(rs.value_at(i, QStringLiteral("shown")).toString(), QString::fromUtf8(rows[i].shown)) << i;
    // A separator of several characters is cut off whole.
    const QString spaced = db::join_present({QStringLiteral("bank"), QStringLiteral("num_hasab")}, QStringLiteral(" - "));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT %1 FROM nagad_bank WHERE serial = 1").arg(spaced)).toString(),
              QStringLiteral("ملت - 123"));
}

// A whole number made by the dialect is of the type and value the driver reads from a bigint
// column, so that figures summed here sit beside figures the server summed.
TEST_P(dialect_test, a_whole_number_is_made_as_a_bigint_column_is_read) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TABLE wholes (serial INTEGER, v BIGINT)"));
    // 9007199254740993 cannot be held exactly by a double, and the last two lie at the ends of the
    // 64-bit range, so a detour through floating point or a narrower integer would show.
    const qint64 values[] = {0, 7, -7, 9007199254740993LL, -9223372036854775807LL, 9223372036854775807LL};
    int serial = 0;
    for (const qint64 v : values) c.exec(QStringLiteral("INSERT INTO wholes VALUES (?, ?)"), {++serial, qlonglong(v)});
    db::row_set rs = c.query(QStringLiteral("SELECT v FROM wholes ORDER BY serial"));
    ASSERT_EQ(rs.record_count(), int(std::size(values)));
    for (int i = 0; i < rs.record_count(); ++i) {
        const QVariant read = rs.value_at(i, 0);
        const QVariant made = c.sql().bigint_value(values[i]);
        // The type is compared separately because QVariant equality converts between numeric
        // types: an int 7 equals a qlonglong 7, and the value check alone would let a wrong type
        // pass.
        EXPECT_EQ(made.metaType(), read.metaType()) << i;
        EXPECT_EQ(made, read) << i;
    }
}

// A column named without quotes is known by the name the dialect gives it, and a grouped subquery
// planned apart reads the rows it reads written in place.
TEST_P(dialect_test, an_unquoted_name_and_a_subquery_planned_apart_read_as_written) {
    db::connection& c = conn();
    const db::dialect& d = c.sql();
    // PostgreSQL reports an unquoted alias in lower case, while SQLite reports it as written. The
    // expected name therefore comes from unquoted_name() and not from a literal.
    for (const QString& name : {QStringLiteral("by_Pass_porsant"), QStringLiteral("Amount"), QStringLiteral("serial")}) {
        const db::row_set rs = c.query(QStringLiteral("SELECT 1 AS %1").arg(name));
        ASSERT_EQ(rs.columns().size(), 1);
        EXPECT_EQ(rs.columns().front(), d.unquoted_name(name)) << name.toStdString();
    }
    c.exec(QStringLiteral("CREATE TABLE grouped (k INTEGER, v INTEGER)"));
    c.exec(QStringLiteral("INSERT INTO grouped VALUES (1, 2), (1, 3), (2, 5), (3, NULL)"));
    // The %1 sits at the end of the subquery, right after GROUP BY, and takes either the dialect's
    // text or nothing. The totals are 5 for k = 1, 5 for k = 2 and NULL for k = 3; the outer
    // condition removes k = 1, so two rows remain, one of them with a null total.
    const QString read = QStringLiteral("SELECT g.k, g.total FROM (SELECT k, SUM(v) AS total FROM grouped GROUP BY k%1) g"
                                        " WHERE g.k > 1 ORDER BY g.k");
    const db::row_set apart = c.query(read.arg(d.planned_apart()));
    const db::row_set in_place = c.query(read.arg(QString()));
    ASSERT_EQ(apart.record_count(), 2);
    for (int i = 0; i < apart.record_count(); ++i)
        EXPECT_EQ(apart.row_at(i), in_place.row_at(i)) << i;
}

}  // namespace

ZAVLIN_BOTH_BACKENDS(dialect_test);
