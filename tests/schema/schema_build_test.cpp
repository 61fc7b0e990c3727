/*
 * Checks that the schema steps turn an empty, outdated or partly built database into the declared
 * layout, keep the rows already in it and change nothing on a later pass. The expected side is the
 * declarations returned by step_tables; the actual side is read back from the database catalogue
 * or with plain SQL. The report that each run returns is checked against both. Apart from the
 * first test, which reads the declarations alone, every test builds its tables itself and counts
 * on starting from a database that has none.
 */
#include <QSqlQuery>
#include <atomic>
#include <thread>

#include "catalogue_reader.h"
#include "platform/db/connection.h"
#include "schema/ddl_builder.h"
#include "schema/schema_sequence.h"
#include "schema/table_declaration.h"
#include "test_db.h"

namespace {

using schema::caller;

// Gathers the tables of the four create steps in step order. The pointers refer to elements of the
// lists that step_tables returns, so those lists must outlive the call; were they returned by
// value, the pointers would dangle.
std::vector<const schema::table_decl*> all_declared() {
    std::vector<const schema::table_decl*> out;
    // Tables that the login step adds are not reached here: 47 + 24 + 248 + 12 gives the 331 that
    // the later totals use.
    for (int s = 1; s <= 4; ++s)
        for (const auto& t : schema::step_tables(s)) out.push_back(&t);
    return out;
}

// The creation steps alone, without the upgrade steps, for tests that want the declared tables and
// nothing added on top.
std::vector<schema::step> create_steps() {
    return {schema::step::create_tables_part1, schema::step::create_tables_part2, schema::step::create_tables_part3,
            schema::step::create_tables_part4};
}

// Tables after the whole sequence: those of the create steps, the tables that the login step
// adds (eight declared, one empty copy) and the upgrader's own history.
constexpr int full_table_count = 331 + 8 + 1 + 1;

// The table name is spliced into the text because SQL takes no bound parameter in place of a table
// name; quoting it through the connection keeps the statement valid on the backend in use.
qint64 count_rows(db::connection& c, const QString& table) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.sql().quote(table))).toLongLong();
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own, to which the
// instantiation at the end of the file refers.
class schema_build : public test_db::backend_test {};

// Needs no database. The counts are written out rather than derived, so a declaration added or
// lost by accident shows up here; a deliberate change must also adjust the 331 in the other tests
// and full_table_count.
TEST(schema_declarations, steps_hold_the_expected_tables_and_indexes) {
    EXPECT_EQ(schema::step_tables(1).size(), 47u);
    EXPECT_EQ(schema::step_tables(2).size(), 24u);
    EXPECT_EQ(schema::step_tables(3).size(), 248u);
    EXPECT_EQ(schema::step_tables(4).size(), 12u);
    size_t indexes = 0;
    for (const auto& t : schema::step_tables(3)) indexes += t.indexes.size();
    EXPECT_EQ(indexes, 332u);  // with the treasury documents' (company, no_sanad, serial)
    // The technicians are indexed by their person code.
    for (const auto& t : schema::step_tables(3)) {
        if (t.name == QLatin1String("sale_pas_person")) {
            ASSERT_EQ(t.indexes.size(), 1u);
        }
    }
    // One spelling per table across the steps.
    QSet<QString> names;
    // A table declared twice is found in the set on its second visit. The tests below depend on
    // unique names, since they look tables up by name and expect 331 distinct ones.
    for (const auto* t : all_declared()) {
        EXPECT_FALSE(names.contains(t->name)) << t->name.toStdString();
        names.insert(t->name);
    }
}

// Compares the built database with the declarations in both directions: the loop shows that each
// declared table, column and index exists, and the totals after it show that nothing else does.
TEST_P(schema_build, create_steps_build_the_declared_tables) {
    const schema::report r = schema::run_steps(conn(), create_steps());
    EXPECT_EQ(r.steps_run.size(), 4);
    EXPECT_EQ(r.created_tables.size(), 331);
    EXPECT_EQ(r.seed_rows, 1);

    const schema_test::catalogue cat = schema_test::read_catalogue(conn());
    const schema::ddl_builder ddl(conn().sql());
    int index_count = 0;
    for (const auto* t : all_declared()) {
        SCOPED_TRACE(t->name.toStdString());
        ASSERT_TRUE(cat.tables.contains(t->name));
        const auto& cols = cat.tables[t->name];
        // Must hold before the loop, which uses one index for both lists. Columns are matched by
        // position, so their order is checked along with their names.
        ASSERT_EQ(cols.size(), t->columns.size());
        for (size_t i = 0; i < cols.size(); ++i) {
            const schema::column_decl& d = t->columns[i];
            SCOPED_TRACE(d.name.toStdString());
            EXPECT_EQ(cols[i].name, d.name);
            // The declared type is first put in the backend's own DDL spelling and then
            // normalised, because a catalogue may report a type under another spelling than the
            // one it was created with. Defaults are treated the same way below.
            EXPECT_EQ(cols[i].type, schema_test::normal_type(ddl.column_type(d.type)));
            EXPECT_EQ(cols[i].not_null, d.not_null);
            EXPECT_EQ(cols[i].value, schema_test::normal_default(ddl.default_sql(d)));
        }
        for (const auto& ix : t->indexes) {
            const QString name = schema::ddl_builder::index_name(t->name, ix.name);
            ASSERT_TRUE(cat.indexes.contains(name)) << name.toStdString();
            // The catalogue entry has the form table:column,column, so the order of the columns
            // inside an index is checked too; an index on company, no_sanad and serial must end in
            // :company,no_sanad,serial.
            EXPECT_EQ(cat.indexes[name].value(0), t->name + QLatin1Char(':') + ix.columns.join(QLatin1Char(',')));
            ++index_count;
        }
    }
    EXPECT_EQ(cat.tables.size(), 331);
    EXPECT_EQ(cat.indexes.size(), index_count);

    // main_setup holds its single row with the first weekday and empty texts.
    QSqlQuery q = conn().exec(QStringLiteral("SELECT first_day_year, clock_backup, antaghal_server FROM main_setup"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), QString());
    EXPECT_EQ(q.value(2).toString(), QString());
    // A second row would mean that the seed had been written twice.
    EXPECT_FALSE(q.next());
}

TEST_P(schema_build, second_pass_creates_nothing_and_seed_is_written_once) {
    schema::run_sequence(conn(), caller::rebuild);
    // Emptying the table separates two rules: a seed tied to the creation of main_setup stays
    // away, while one tied to an empty table would return and make the final count 1.
    conn().exec(QStringLiteral("DELETE FROM main_setup"));
    for (caller who : {caller::rebuild, caller::login, caller::update_all}) {
        const schema::report r = schema::run_sequence(conn(), who);
        EXPECT_FALSE(r.changed()) << r.created_tables.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_EQ(count_rows(conn(), QStringLiteral("main_setup")), 0);
}

// A database that has `company` but lacks a table of step 1, 2 or 4 gets it only from the
// callers that run the whole sequence; the login runs the last step alone.
TEST_P(schema_build, login_runs_creation_only_without_company) {
    // The full build puts `company` in place, which is what keeps the login from creating tables
    // in the first round.
    schema::run_sequence(conn(), caller::rebuild);
    const QStringList missing{QStringLiteral("telephone"), QStringLiteral("person_work"), QStringLiteral("projeh")};
    struct row {
        caller who;
        bool creates;
    };
    for (const row& r : {row{caller::login, false}, row{caller::company_change, true}, row{caller::year_change, true},
                         row{caller::rebuild, true}, row{caller::update_all, true}}) {
        // IF EXISTS is needed because the login round leaves the three tables absent, so the round
        // after it finds nothing to drop.
        for (const QString& t : missing)
            conn().exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(conn().sql().quote(t)));
        const schema::report rep = schema::run_sequence(conn(), r.who);
        for (const QString& t : missing) {
            EXPECT_EQ(conn().table_exists(t), r.creates) << int(r.who) << " " << t.toStdString();
            EXPECT_EQ(rep.created_tables.contains(t), r.creates);
        }
        if (!r.creates) {
            EXPECT_EQ(rep.steps_run, QStringList{QStringLiteral("upgrade_schema_always")});
        }
    }
    // Without `company` the login builds everything.
    conn().exec(QStringLiteral("DROP TABLE company"));
    // No IF EXISTS here: the last round of the loop, update_all, has just created the table again.
    conn().exec(QStringLiteral("DROP TABLE telephone"));
    const schema::report rep = schema::run_login_steps(conn());
    EXPECT_TRUE(rep.created_tables.contains(QStringLiteral("company")));
    EXPECT_TRUE(rep.created_tables.contains(QStringLiteral("telephone")));
    // Compare the single step that the login runs when `company` is present.
    EXPECT_EQ(rep.steps_run.size(), 8);
}

// The views take the names before any table is created, so a presence check that looked at tables
// alone would try to create them and clash.
TEST_P(schema_build, a_view_of_a_tables_name_counts_as_present) {
    conn().exec(QStringLiteral("CREATE VIEW \"telephone\" AS SELECT 1 AS x"));
    conn().exec(QStringLiteral("CREATE VIEW \"carbar\" AS SELECT 1 AS x"));
    const schema::report r = schema::run_steps(conn(), create_steps());
    EXPECT_FALSE(r.created_tables.contains(QStringLiteral("telephone")));
    EXPECT_FALSE(r.created_tables.contains(QStringLiteral("carbar")));
    // 331 declared tables less the two names held by views.
    EXPECT_EQ(r.created_tables.size(), 329);
    // Column x exists only in the view, so reading it shows that the view was neither replaced nor
    // altered.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT x FROM telephone")).toInt(), 1);
}

// A new database holds a person's phones as an upgraded one does: every row names where the
// number rings, and a row written without its position takes 0.
TEST_P(schema_build, a_new_database_keeps_the_place_and_position_of_every_phone) {
    schema::run_sequence(conn(), caller::rebuild);
    const schema_test::catalogue cat = schema_test::read_catalogue(conn());
    QMap<QString, schema_test::column_info> cols;
    for (const auto& col : cat.tables.value(QStringLiteral("file_person_tel"))) cols.insert(col.name, col);
    EXPECT_TRUE(cols.value(QStringLiteral("mahal")).not_null);
    EXPECT_TRUE(cols.value(QStringLiteral("radif")).not_null);
    EXPECT_EQ(cols.value(QStringLiteral("radif")).value, QStringLiteral("0"));

    // The row leaves out mahal, which is not null and has no default to fall back on, so the
    // insert is refused.
    EXPECT_THROW(conn().exec(QStringLiteral("INSERT INTO file_person_tel (serial, tel, company, radif) "
                                            "VALUES ('00001', '0211', 1, 0)")),
                 db::db_error);
    // An empty text is not a null and satisfies the constraint. This row leaves out radif instead,
    // so that its default applies.
    conn().exec(QStringLiteral("INSERT INTO file_person_tel (serial, mahal, tel, company) VALUES ('00001', '', '0211', 1)"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT radif FROM file_person_tel")).toInt(), 0);
    // toInt() also gives 0 for a null, so the check above cannot tell a stored 0 from a missing
    // value.
    EXPECT_FALSE(conn().scalar(QStringLiteral("SELECT radif FROM file_person_tel")).isNull());
}

// A new database holds the treasury rows' kind word as an upgraded one does: not null, and a
// row written without it reads ''.
TEST_P(schema_build, a_new_database_holds_the_treasury_kind_word_not_null) {
    schema::run_sequence(conn(), caller::rebuild);
    const schema_test::catalogue cat = schema_test::read_catalogue(conn());
    QMap<QString, schema_test::column_info> cols;
    for (const auto& col : cat.tables.value(QStringLiteral("nagad_sanad"))) cols.insert(col.name, col);
    ASSERT_TRUE(cols.contains(QStringLiteral("no")));
    EXPECT_TRUE(cols.value(QStringLiteral("no")).not_null);
    // A default applies only to a column that the insert leaves out; an explicit null still meets
    // the constraint and fails.
    EXPECT_THROW(conn().exec(QStringLiteral("INSERT INTO nagad_sanad (serial, company, \"no\") VALUES (1, 1, NULL)")),
                 db::db_error);
    conn().exec(QStringLiteral("INSERT INTO nagad_sanad (serial, company) VALUES (1, 1)"));
    const QVariant v = conn().scalar(QStringLiteral("SELECT \"no\" FROM nagad_sanad"));
    // A null would also read as an empty text in the next check, so it is ruled out first.
    EXPECT_FALSE(v.isNull());
    EXPECT_EQ(v.toString(), QString());
}

// A new database holds the goods requests' columns as an upgraded one does: a row written
// without them takes the declared default, and the not-null ones refuse a null.
TEST_P(schema_build, a_new_database_gives_the_goods_requests_columns_their_upgraded_form) {
    schema::run_sequence(conn(), caller::rebuild);
    const schema_test::catalogue cat = schema_test::read_catalogue(conn());
    // Only the two stock_control_request columns may hold null; the other five must refuse it.
    const struct {
        const char* table;
        const char* column;
        bool not_null;
    } cases[] = {
        {"stock_request", "serial_pish", true},        {"stock_request_radif", "center", true},
        {"stock_request_radif", "projeh", true},       {"stock_request_radif", "gharar", true},
        {"stock_request_radif", "description", true},  {"stock_control_request", "person", false},
        {"stock_control_request", "active", false},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(std::string(x.table) + "." + x.column);
        QMap<QString, schema_test::column_info> cols;
        for (const auto& col : cat.tables.value(QString::fromLatin1(x.table))) cols.insert(col.name, col);
        ASSERT_TRUE(cols.contains(QString::fromLatin1(x.column)));
        EXPECT_EQ(cols.value(QString::fromLatin1(x.column)).not_null, x.not_null);
    }
    // Each of the three inserts names none of the columns under test, and each table holds just
    // that one row, so the queries below need no WHERE to read the defaults.
    conn().exec(QStringLiteral("INSERT INTO stock_request (serial, company) VALUES (1, 1)"));
    conn().exec(QStringLiteral("INSERT INTO stock_request_radif (serial, radif, part, company) VALUES (1, 1, 'P1', 1)"));
    conn().exec(QStringLiteral("INSERT INTO stock_control_request (carbar, company) VALUES ('u', 1)"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT serial_pish FROM stock_request")).toLongLong(), 0);
    for (const char* col : {"center", "projeh", "gharar", "description"}) {
        const QVariant v = conn().scalar(QStringLiteral("SELECT %1 FROM stock_request_radif").arg(QString::fromLatin1(col)));
        EXPECT_FALSE(v.isNull()) << col;
        EXPECT_EQ(v.toString(), QString()) << col;
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT person FROM stock_control_request")).toString(), QString());
    EXPECT_FALSE(conn().scalar(QStringLiteral("SELECT active FROM stock_control_request")).isNull());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT active FROM stock_control_request")).toInt(), 0);
    EXPECT_THROW(conn().exec(QStringLiteral("INSERT INTO stock_request_radif (serial, center) VALUES (2, NULL)")),
                 db::db_error);
}

// A new database gives the item's standard the width an upgraded one adds it with.
TEST_P(schema_build, a_new_database_holds_the_item_standard_as_wide_as_an_upgraded_one) {
    schema::run_sequence(conn(), caller::rebuild);
    const schema_test::catalogue cat = schema_test::read_catalogue(conn());
    // Stays empty if the column is not found, so a missing column fails the comparison as well as
    // a wrong width.
    QString type;
    for (const auto& col : cat.tables.value(QStringLiteral("stock_part")))
        if (col.name == QLatin1String("standard_ezo")) type = col.type;
    EXPECT_EQ(type, QStringLiteral("VARCHAR(10)"));
}

// The values are bound as text and cast back to text inside the database, so no floating-point
// number takes part on the client. The first has 18 significant digits and the second 19, more
// than a double can hold exactly; a column stored as one would return different digits.
TEST_P(schema_build, wide_amounts_round_trip_exactly) {
    schema::run_steps(conn(), create_steps());
    struct row {
        const char* table;
        const char* column;
        const char* value;
    };
    // money, a wide rate and an ordinary amount column.
    for (const row& r : {row{"sale_book_radif", "dollar", "12345678901234.5678"},
                         row{"sale_book_radif", "dollar", "-922337203685477.5807"},
                         row{"person_person", "payeh_day", "1234567890123.45"}}) {
        // Two of the cases share a table, and the read below has no WHERE, so the earlier row has
        // to go first.
        conn().exec(QStringLiteral("DELETE FROM %1").arg(conn().sql().quote(QLatin1String(r.table))));
        // Naming a single column works only while every other column of the table accepts null or
        // has a default.
        conn().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                        .arg(conn().sql().quote(QLatin1String(r.table)), conn().sql().quote(QLatin1String(r.column))),
                    {QString::fromLatin1(r.value)});
        const QString back = conn()
                                 .scalar(QStringLiteral("SELECT CAST(%1 AS VARCHAR(60)) FROM %2")
                                             .arg(conn().sql().quote(QLatin1String(r.column)),
                                                  conn().sql().quote(QLatin1String(r.table))))
                                 .toString();
        EXPECT_EQ(back, QString::fromLatin1(r.value)) << r.table << "." << r.column;
    }
}

TEST_P(schema_build, outdated_layouts_are_brought_up_to_date_with_their_rows) {
    // An old mail_setup with its single attachment column, an automation user table without
    // `active` and a list table without `number`, each with a row.
    conn().exec(QStringLiteral(
        "CREATE TABLE mail_setup (display_name VARCHAR(100), file_attach VARCHAR(200), company SMALLINT)"));
    conn().exec(QStringLiteral("INSERT INTO mail_setup VALUES ('acc', 'a.pdf', 2)"));
    conn().exec(QStringLiteral("CREATE TABLE dabir_adari (serial INTEGER, name VARCHAR(50), company SMALLINT)"));
    conn().exec(QStringLiteral("INSERT INTO dabir_adari VALUES (7, 'old user', 1)"));
    conn().exec(QStringLiteral(
        "CREATE TABLE list_group (radif VARCHAR(5), explain VARCHAR(100), code INTEGER, company SMALLINT)"));
    conn().exec(QStringLiteral("INSERT INTO list_group VALUES ('1', 'x', 3, 1)"));

    const schema::report r = schema::run_steps(conn(), create_steps());
    EXPECT_TRUE(r.repaired.contains(QStringLiteral("mail_setup")));
    EXPECT_TRUE(r.repaired.contains(QStringLiteral("dabir_adari")));
    // Added columns are reported as table.column, whereas repaired tables are listed by table name
    // alone.
    EXPECT_TRUE(r.added_columns.contains(QStringLiteral("list_group.number")));

    // The old column must be gone while the row that carried it survives, which the next check
    // reads by its company.
    EXPECT_FALSE(conn().column_exists(QStringLiteral("mail_setup"), QStringLiteral("file_attach")));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT display_name FROM mail_setup WHERE company = 2")).toString(),
              QStringLiteral("acc"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT name FROM dabir_adari WHERE serial = 7")).toString(),
              QStringLiteral("old user"));
    EXPECT_TRUE(conn().column_exists(QStringLiteral("dabir_adari"), QStringLiteral("active")));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT number FROM list_group WHERE code = 3")).toString(), QString());

    // Once repaired, the tables must no longer look outdated; otherwise every later pass would
    // rework them.
    const schema::report again = schema::run_steps(conn(), create_steps());
    EXPECT_FALSE(again.changed());
}

// A pass that fails on one table leaves that table wholly absent (not half-built) and keeps
// the tables before it; once the cause is gone, the next pass completes the database.
TEST_P(schema_build, failed_pass_leaves_no_half_built_table_and_runs_again) {
    conn().exec(QStringLiteral("CREATE TABLE blocker (x INTEGER)"));
    // Index names are unique across a schema, not per table, so this one takes the name that the
    // index of `company` needs. The failure thus comes from the index, after the table itself was
    // asked for, and the table has to disappear with it.
    conn().exec(QStringLiteral("CREATE INDEX \"company__serial\" ON blocker (x)"));
    EXPECT_THROW(schema::run_sequence(conn(), caller::rebuild), db::db_error);
    EXPECT_FALSE(conn().table_exists(QStringLiteral("company")));
    EXPECT_TRUE(conn().table_exists(QStringLiteral("person_hogog")));  // step 1
    EXPECT_TRUE(conn().table_exists(QStringLiteral("nagad_sorat")));   // step 2
    EXPECT_TRUE(conn().table_exists(QStringLiteral("anbar_setup")));   // step 3, before company
    EXPECT_FALSE(conn().table_exists(QStringLiteral("carbar")));       // step 3, after company

    // Dropping the table drops its index too, which frees the name.
    conn().exec(QStringLiteral("DROP TABLE blocker"));
    const schema::report r = schema::run_sequence(conn(), caller::rebuild);
    EXPECT_TRUE(r.created_tables.contains(QStringLiteral("company")));
    // Tables kept from the failed pass are found present and are not reported as created again.
    EXPECT_FALSE(r.created_tables.contains(QStringLiteral("person_hogog")));
    EXPECT_EQ(schema_test::read_catalogue(conn()).tables.size(), full_table_count);
}

// Two clients building the same new database at once: both succeed, each table once.
TEST_P(schema_build, two_clients_building_together_both_succeed) {
    const db::connection_params params = database().params();
    std::atomic<int> failures{0};
    std::atomic<int> created{0};
    // Each thread opens its own connection, because a Qt database connection may be used only in
    // the thread that created it. Exceptions are caught inside, since one that leaves a
    // std::thread ends the whole process.
    auto client = [&] {
        try {
            auto c = db::connection::open(params);
            created += int(schema::run_login_steps(*c).created_tables.size());
        } catch (const std::exception& e) {
            ++failures;
            ADD_FAILURE() << e.what();
        }
    };
    std::thread a(client), b(client);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    // The sum over both clients matters, not how they share the work: the 341 tables may split in
    // any way, but a table that both report would make it 342.
    EXPECT_EQ(created.load(), full_table_count);
    EXPECT_EQ(count_rows(conn(), QStringLiteral("main_setup")), 1);
}

// GoogleTest runs a TEST_P only for the parameters of an instantiation, so a new fixture in this
// file needs such a line too.
ZAVLIN_BOTH_BACKENDS(schema_build);

}  // namespace
