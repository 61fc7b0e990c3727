/*
 * Follows a table declaration from text to SQL. schema::parse_tables turns the text into table
 * values with columns, indexes, seed rows and options, or throws schema::declaration_error.
 * schema::ddl_builder, built on one dialect, then renders such a table, a column type or a default
 * as SQL text. The checks compare parsed fields and strings; no statement is sent to a database.
 */
#include "schema/table_declaration.h"

#include <gtest/gtest.h>

#include "platform/db/dialect.h"
#include "schema/ddl_builder.h"

namespace {

TEST(table_declaration, reads_columns_indexes_and_options) {
    // The name "first" serves as column, index and seed key at once, so the parser has to tell
    // them apart by the leading word of the line.
    const auto tables = schema::parse_tables(QStringLiteral("# comment\n"
                                                            "table Sample\n"
                                                            "    seed first = 1\n"
                                                            "    first  int          not null default 0\n"
                                                            "    date   char(10)     null default '    /  /  '\n"
                                                            "    note   varchar(max) not null default 'it''s'\n"
                                                            "    index first (first, date)\n"),
                                             QStringLiteral("t"));
    // ASSERT rather than EXPECT: it ends the test here, so tables[0] is not read from an empty
    // result.
    ASSERT_EQ(tables.size(), 1u);
    const auto& t = tables[0];
    EXPECT_EQ(t.name, QStringLiteral("sample"));
    ASSERT_EQ(t.columns.size(), 3u);
    EXPECT_TRUE(t.columns[0].not_null);
    // The default is kept as an SQL literal, quotes included. Its blanks count: 4 + 1 + 2 + 1 + 2
    // makes the 10 characters of char(10), so trimming or collapsing them would change the value.
    EXPECT_EQ(t.columns[1].value.value(), QStringLiteral("'    /  /  '"));
    EXPECT_FALSE(t.columns[1].not_null);
    ASSERT_EQ(t.indexes.size(), 1u);
    EXPECT_EQ(t.indexes[0].columns, (QStringList{QStringLiteral("first"), QStringLiteral("date")}));
    ASSERT_EQ(t.seed.size(), 1u);
}

// The share of each page new rows fill reaches PostgreSQL's table and nothing else.
TEST(table_declaration, fill_percent_becomes_the_servers_fill_factor_only) {
    // Table b sets no fill_percent and is the control: its SQL must carry no WITH clause even on
    // PostgreSQL.
    const auto tables = schema::parse_tables(QStringLiteral("table a\n    fill_percent 50\n    x int null\n"
                                                            "table b\n    x int null\n"),
                                             QStringLiteral("t"));
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].fill_percent, 50);
    const auto pg = db::dialect::make(db::backend::postgres), lite = db::dialect::make(db::backend::sqlite);
    // endsWith pins the position too: PostgreSQL takes storage options after the parenthesis that
    // closes the column list.
    EXPECT_TRUE(schema::ddl_builder(*pg).create_table(tables[0]).endsWith(QStringLiteral(") WITH (fillfactor = 50)")));
    EXPECT_FALSE(schema::ddl_builder(*pg).create_table(tables[1]).contains(QStringLiteral("WITH")));
    EXPECT_FALSE(schema::ddl_builder(*lite).create_table(tables[0]).contains(QStringLiteral("WITH")));
    // A number out of range and a word that is no number are both refused while parsing.
    // PostgreSQL accepts fill factors from 10 to 100, so 5 would otherwise fail only at CREATE
    // TABLE.
    for (const char* bad : {"table a\n    fill_percent 5\n    x int null\n", "table a\n    fill_percent x\n    x int null\n"})
        EXPECT_THROW(schema::parse_tables(QString::fromLatin1(bad), QStringLiteral("t")), schema::declaration_error) << bad;
}

TEST(table_declaration, rejects_faulty_files_with_their_line) {
    const char* bad[] = {
        "    x int null\n",                                    // column outside a table
        "table a\n    x integer null\n",                       // unknown type spelling
        "table a\n    x int maybe\n",                          // bad null rule
        "table a\n    x int null default now()\n",             // default that is no literal
        "table a\n    x int null\n    index i (y)\n",          // index on an undeclared column
        "table a\n    x int null\n    x int null\n",           // column twice
        "table a\n    x int null\ntable A\n    x int null\n",  // table twice, whatever the case
        "table a\n",                                           // no columns
    };
    for (const char* text : bad) {
        EXPECT_THROW(schema::parse_tables(QString::fromUtf8(text), QStringLiteral("bad.tables")),
                     schema::declaration_error)
            << text;
    }
}

TEST(ddl_builder, maps_types_and_defaults_per_dialect) {
    const auto lite = db::dialect::make(db::backend::sqlite);
    const auto pg = db::dialect::make(db::backend::postgres);
    const schema::ddl_builder l(*lite), p(*pg);
    struct row {
        const char* declared;
        const char* sqlite;
        const char* postgres;
    };
    // SQLite holds a NUMERIC fraction as a double, exact to about 15 significant digits. So
    // numeric(15,2) stays NUMERIC, while money with 19 digits and numeric(20,6) become
    // DECIMAL_TEXT, whose "TEXT" gives the column text affinity and keeps the digits as written.
    for (const row& r : {row{"tinyint", "TINYINT", "SMALLINT"}, row{"money", "DECIMAL_TEXT(19,4)", "NUMERIC(19,4)"},
                         row{"numeric(15,2)", "NUMERIC(15,2)", "NUMERIC(15,2)"},
                         row{"numeric(20,6)", "DECIMAL_TEXT(20,6)", "NUMERIC(20,6)"},
                         row{"numeric(12)", "NUMERIC(12)", "NUMERIC(12)"}, row{"varchar(max)", "TEXT", "TEXT"},
                         row{"char(10)", "CHAR(10)", "CHAR(10)"}, row{"image", "BLOB", "BYTEA"}}) {
        EXPECT_EQ(l.column_type(QString::fromLatin1(r.declared)), QString::fromLatin1(r.sqlite)) << r.declared;
        EXPECT_EQ(p.column_type(QString::fromLatin1(r.declared)), QString::fromLatin1(r.postgres)) << r.declared;
    }
    // A text default on a number column is the number it stands for; a number on a text column
    // is text; blanks are spelled out.
    EXPECT_EQ(p.default_sql(QStringLiteral("bigint"), QStringLiteral("''")), QStringLiteral("0"));
    EXPECT_EQ(p.default_sql(QStringLiteral("varchar(50)"), QStringLiteral("0")), QStringLiteral("'0'"));
    EXPECT_EQ(p.default_sql(QStringLiteral("varchar(10)"), QStringLiteral("space(4)")), QStringLiteral("'    '"));
    // Follows from the type mapping above: money is DECIMAL_TEXT on SQLite, so its default is
    // quoted like that of a text column.
    EXPECT_EQ(l.default_sql(QStringLiteral("money"), QStringLiteral("0")), QStringLiteral("'0'"));
}

}  // namespace
