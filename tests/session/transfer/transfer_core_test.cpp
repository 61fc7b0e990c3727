// The base-data transfer without a window: the catalogue against the built schema, the copy into
// a new fiscal year, into another company and across back-ends, and a run that fails half-way.

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "library/refusal.h"
#include "platform/db/db_settings.h"
#include "session/server_config.h"
#include "session/transfer/transfer_rules.h"
#include "session/transfer/transfer_run.h"
#include "session/transfer/transfer_target.h"
#include "test_db.h"
#include "transfer_fixture.h"

using namespace session::transfer;
using transfer_test::compared_tables;
using transfer_test::count;
using transfer_test::snapshot;

namespace {

// Running figures that a copied item does not take over from its source. A comparison of source
// and target items has to drop these six columns, because the copies start again at zero.
const QStringList item_running = {QStringLiteral("last_kharid"), QStringLiteral("max_kharid"), QStringLiteral("last_sale"),
                                  QStringLiteral("max_sale"),    QStringLiteral("quantity"),   QStringLiteral("f_quantity")};

// The columns to drop when two copies of a table are compared. Set company when the two sides
// stand under different company codes. For example, stock_part gives seven names with it and six
// without, while center gives one or an empty list.
QStringList left_out(const QString& table, bool company) {
    QStringList out;
    if (company) out << QStringLiteral("company");
    if (table == QLatin1String("stock_part")) out << item_running;
    return out;
}

// Fills a request that passes the rights check, so a test need only change what it is about. The
// request holds plain pointers to both connections, which must outlive it; source and target may
// be the same connection, as in a copy between companies.
run_request request(screen_kind screen, QStringList keys, db::connection& source, db::connection& target,
                    copy_scope scope) {
    run_request r;
    r.screen = screen;
    r.keys = std::move(keys);
    r.source = &source;
    r.target = &target;
    r.scope = scope;
    // The acting user belongs to the source company. A scope without one, meaning every company,
    // falls back to company 1, while a scope of {5, 1} gives 5.
    r.who = {7, QStringLiteral("مدير"), scope.source_company.value_or(1)};
    // audit_rows finds the run's entry by exactly this text, so the two literals must change
    // together.
    r.amal = QStringLiteral("انتقال اطلاعات پايه");
    r.attach = QStringLiteral("آزمون");
    // The right that run_transfer asks for. The refusal test replaces this guard with one that
    // holds a different right.
    r.rights = rights_guard({QStringLiteral("MENU_AMKAN_NEW_YEAR")});
    return r;
}

// Every compared table of `company` in `a` equals that of `b_company` in `b` (company and the
// reset running columns of items aside).
void expect_equal_rows(db::connection& a, int company, db::connection& b, int b_company) {
    // The company column is dropped even when both sides use the same code, so this comparison
    // cannot show a row that landed under a wrong company. Tests that care about it count rows by
    // company as well. EXPECT goes on after a mismatch, so one run names every table that differs.
    for (const QString& t : compared_tables())
        EXPECT_EQ(snapshot(a, t, company, left_out(t, true)), snapshot(b, t, b_company, left_out(t, true))) << t.toStdString();
}

// Counts by the action text, so entries that other actions may leave in the same table do not
// disturb the result.
int audit_rows(db::connection& c) {
    return count(c, QStringLiteral("carbar_control"), QStringLiteral(R"("amal" = ?)"), {QStringLiteral("انتقال اطلاعات پايه")});
}

}  // namespace

// Holds the catalogue's table and column names against a real schema, so a misspelt or renamed
// column shows up here and not in the middle of a user's transfer.
TEST(transfer_catalogue, every_table_exists_in_a_built_database_with_its_company_column) {
    test_db::scratch_database d(db::backend::sqlite);
    auto c = d.open();
    transfer_test::build_schema(*c);
    for (screen_kind s : {screen_kind::year, screen_kind::company, screen_kind::server})
        for (const transfer_group& g : offered_groups(s))
            for (const table_step& step : g.steps) {
                const QStringList cols = c->sql().columns(*c, step.table);
                // An empty column list means that the table is missing. The test stops here, since
                // the column checks below would then fail for every name and hide the cause.
                ASSERT_FALSE(cols.isEmpty()) << step.table.toStdString();
                // A step that copies the whole table does not select by company, so its table may
                // lack that column.
                if (!step.whole_table) {
                    EXPECT_TRUE(cols.contains(QStringLiteral("company"))) << step.table.toStdString();
                }
                // Every column a step names in any role must exist. A step without a filter has an
                // empty filter column, which is skipped.
                for (const QString& z :
                     step.zero_columns + step.blank_if_null + step.sealed_columns + QStringList{step.filter.column})
                    if (!z.isEmpty()) {
                        EXPECT_TRUE(cols.contains(z)) << step.table.toStdString() << "." << z.toStdString();
                    }
            }
    // The year screen offers every group but the loan files and contracts; the company screen
    // neither companies, company groups, users nor production centres; the server screen only
    // groups it copies.
    EXPECT_EQ(offered_groups(screen_kind::year).size(), 54u);
    // The sizes are pinned on purpose: adding a group to the catalogue, or offering one on another
    // screen, means updating these numbers too.
    EXPECT_EQ(offered_groups(screen_kind::company).size(), 52u);
    EXPECT_EQ(offered_groups(screen_kind::server).size(), 45u);
    // A group that a screen does not offer is looked up as null, so a caller has to test the
    // result before it reads the label.
    EXPECT_EQ(find_group(screen_kind::server, QStringLiteral("carbar")), nullptr);
    EXPECT_EQ(find_group(screen_kind::server, QStringLiteral("sale_porsant"))->label,
              QStringLiteral("فروش - تعريف نحوه پورسانت فروش"));
    // The account passwords are sealed under this installation's key: they travel to another
    // year or company, whose clients hold that key, but never to another server.
    for (const transfer_group& g : offered_groups(screen_kind::server))
        for (const table_step& st : g.steps)
            for (const char* sealed : {"mail_setup", "sms_setup", "fax_setup", "carbar"})
                EXPECT_NE(st.table.toLower(), QLatin1String(sealed)) << g.key.toStdString();
}

TEST(transfer_rules, target_checks_refuse_with_the_screens_messages) {
    struct year_case {
        const char* typed;
        const char* message;  // nullptr: accepted
    };
    // The current year is 1403 in each case. An empty entry, the current year itself and 14a4,
    // which is not a number, are each refused with their own message; 1404 comes back as a number.
    for (const year_case& c : std::vector<year_case>{{"", " سال مورد نظر وارد نشده است "},
                                                     {"1403", " سال مورد نظر نميتواند سال جاري باشد "},
                                                     {"14a4", " سال مورد نظر وجود ندارد "},
                                                     {"1404", nullptr}}) {
        // Each case must leave by the path its message promises: a normal return needs a null
        // message, a refusal needs a text and the year field as the place to put the focus.
        try {
            EXPECT_EQ(checked_target_year(QString::fromUtf8(c.typed), QStringLiteral("1403")), 1404) << c.typed;
            EXPECT_EQ(c.message, nullptr) << c.typed;
        } catch (const refusal& r) {
            ASSERT_NE(c.message, nullptr) << c.typed;
            EXPECT_EQ(r.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(r.focus(), QStringLiteral("mnew_year"));
        }
    }
    // Turns a refusal into its message so that it can be compared in one line. A check that lets
    // the value through yields an empty string, which matches none of the expected texts; any
    // other exception escapes and fails the test.
    auto refused = [](auto f) {
        try {
            f();
        } catch (const refusal& r) {
            return r.message();
        }
        return QString();
    };
    // A lone blank counts as nothing entered, so it gets the "not entered" message and not one
    // about a bad code.
    EXPECT_EQ(refused([] { checked_target_company(QStringLiteral(" "), 1); }), QStringLiteral("شركت مورد نظر وارد نشده است"));
    EXPECT_EQ(refused([] { checked_target_company(QStringLiteral("1"), 1); }),
              QStringLiteral("شركت مورد نظر نميتواند شركت جاري باشد"));
    EXPECT_EQ(checked_target_company(QStringLiteral("2"), 1), 2);
    EXPECT_EQ(refused([] { check_target_server(QStringLiteral("  "), QStringLiteral("a")); }),
              QStringLiteral("سرور مورد نظر وارد نشده است"));
    // Blanks around the name do not make it another server: "a " is still the current server "a".
    EXPECT_EQ(refused([] { check_target_server(QStringLiteral("a "), QStringLiteral("a")); }),
              QStringLiteral("سرور مورد نظر نميتواند سرور جاري باشد"));
    // Digit grouping is not accepted, so 1,404 is refused and not read as 1404.
    EXPECT_EQ(refused([] { checked_server_year(QStringLiteral("1,404")); }), QStringLiteral("سال مورد نظر وجود ندارد"));
    // The server line's entries: blanks and the session's own server are left out.
    EXPECT_EQ(offered_servers({QStringLiteral("local"), QStringLiteral(" "), QStringLiteral("db2:5433"),
                               QStringLiteral("db3;db4")},
                              QStringLiteral("local")),
              (QStringList{QStringLiteral("db2:5433"), QStringLiteral("db3;db4")}));
}

TEST(transfer_rules, another_servers_login_comes_from_its_section_of_the_settings) {
    QTemporaryDir program;
    db::db_settings own;
    own.login = QStringLiteral("own_login");
    own.password = QStringLiteral("own_secret");
    // Writes the installation's own login to the settings file in the temporary directory. The
    // section for the other server is added to that same file below.
    ASSERT_TRUE(db::save_db_settings(program.path(), own));
    {
        // The inner block matters: QSettings writes its pending values when it is destroyed, so
        // they are in the file before other_server_params reads it.
        QSettings ini(db::db_settings_path(program.path()), QSettings::IniFormat);
        // The section name carries the server's address with its colon percent-encoded, so
        // db2:5433 becomes db2%3A5433.
        ini.beginGroup(QStringLiteral("server db2%3A5433"));
        ini.setValue(QStringLiteral("login"), QStringLiteral("branch"));
        ini.setValue(QStringLiteral("password"), QStringLiteral("branch_secret"));
    }
    // The address is split at the colon into host db2 and port 5433, and a server of this form is
    // taken as PostgreSQL. The login must be the section's, not the installation's own.
    const db::connection_params branch = other_server_params(QStringLiteral("db2:5433"), program.path(), 30);
    EXPECT_EQ(branch.kind, db::backend::postgres);
    EXPECT_EQ(branch.host, QStringLiteral("db2"));
    EXPECT_EQ(branch.port, 5433);
    EXPECT_EQ(branch.login, QStringLiteral("branch"));
    EXPECT_EQ(branch.password, QStringLiteral("branch_secret"));
    // A server of SERVER.txt's list without a section of its own gets the installation's login;
    // one typed and named nowhere gets nothing: it is refused before anything connects.
    {
        // The block closes the file, and so flushes it, before the next lookup reads it. The first
        // line holds the server list, with its entries separated by semicolons.
        QFile list(session::server_file_path(program.path()));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(QByteArrayLiteral("local;db3\n1404\n30\n"));
    }
    const db::connection_params other = other_server_params(QStringLiteral("db3"), program.path(), 30);
    EXPECT_EQ(other.login, QStringLiteral("own_login"));
    EXPECT_EQ(other.password, QStringLiteral("own_secret"));
    try {
        other_server_params(QStringLiteral("attacker.example"), program.path(), 30);
        // Reached only when the call returns normally. Without this line a lookup that hands out
        // the login would pass the test unnoticed.
        ADD_FAILURE() << "the installation's login went to a typed host";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(),
                  QStringLiteral("سرور مورد نظر در ليست سرورهاي برنامه ( SERVER.txt ) و تنظيمات اتصال تعريف نشده است"));
        EXPECT_EQ(r.focus(), QStringLiteral("mnew_server"));
    }
    // A directory is accepted as a server although the list does not name it. Its parameters must
    // not allow a missing database to be created, since a transfer to another server expects one
    // that is already there.
    EXPECT_FALSE(other_server_params(program.path(), program.path(), 30).create_if_missing);
}

// Every test starts with a fresh schema and two seeded companies, 1 and 2, on the back-end given
// by the test parameter.
class transfer_run_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone. Without this
        // check the code below would go on to use a connection that may not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        transfer_test::build_schema(conn());
        transfer_test::seed_company(conn(), 1, QStringLiteral("الف"));
        transfer_test::seed_company(conn(), 2, QStringLiteral("ب"));
    }
};

TEST_P(transfer_run_test, a_new_fiscal_year_gets_the_companys_base_data_with_equal_rows) {
    transfer_test::year_server server(kind());
    const int year = server.free_year();
    // The year is a free one, so the target has to create its database; created() confirms that no
    // existing one was opened.
    year_target target(server.params(), year, true, 1);
    EXPECT_TRUE(target.created());
    // A group chosen twice leaves one copy.
    QStringList keys = transfer_test::base_group_keys();
    keys << QStringLiteral("file_person");
    std::vector<int> seen_steps;
    // The scope names source company 1 and no target company, so rows keep their code. The
    // callback only shows that progress is reported; the number of steps is not fixed here.
    const run_outcome o = run_transfer(request(screen_kind::year, keys, conn(), target.conn(), {1, std::nullopt}),
                                       [&](const run_progress& p) { seen_steps.push_back(p.step); });
    ASSERT_TRUE(o.ok) << o.reason.toStdString();
    EXPECT_FALSE(seen_steps.empty());
    EXPECT_TRUE(year_exists(server.params(), year));
    expect_equal_rows(target.conn(), 1, conn(), 1);
    // Rows keep their company code; the other company stays behind.
    EXPECT_EQ(count(target.conn(), QStringLiteral("file_person")), 3);
    // Three rows in all and three under company 1 together show that nothing of company 2 came
    // along, which expect_equal_rows cannot tell.
    EXPECT_EQ(count(target.conn(), QStringLiteral("file_person"), QStringLiteral(R"("company" = 1)")), 3);
    // The running figures of items start again at zero; their other columns are the source's.
    EXPECT_EQ(count(target.conn(), QStringLiteral("stock_part"),
                    QStringLiteral(R"("quantity" <> 0 OR "f_quantity" <> 0 OR "last_sale" <> 0 OR "max_sale" <> 0 OR
                                      "last_kharid" <> 0 OR "max_kharid" <> 0)")),
              0);
    // Only the pictures of persons of numbers 1 and 2 go with persons.
    EXPECT_EQ(count(target.conn(), QStringLiteral("pictures")), 1);
    // The audit row is written in the source database, one for the whole run and not one per
    // group.
    EXPECT_EQ(audit_rows(conn()), 1);

    // Ticked for every company, the run replaces the rows of each company under its own code.
    const run_outcome all = run_transfer(
        request(screen_kind::year, {QStringLiteral("center")}, conn(), target.conn(), {std::nullopt, std::nullopt}));
    // The target already holds company 1's centres from the first run, so the equality below also
    // shows that old rows are replaced and not doubled. No column is left out there, so the
    // company codes must match too.
    ASSERT_TRUE(all.ok) << all.reason.toStdString();
    EXPECT_EQ(snapshot(target.conn(), QStringLiteral("center"), 0), snapshot(conn(), QStringLiteral("center"), 0));
}

TEST_P(transfer_run_test, a_user_without_the_transfer_right_is_refused_and_nothing_is_copied) {
    const QStringList before = snapshot(conn(), QStringLiteral("file_person"), 2);
    run_request r = request(screen_kind::company, transfer_test::base_group_keys(), conn(), conn(), {1, 2});
    r.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")});
    // A missing right is thrown as a refusal and does not come back as an outcome with ok false,
    // so callers have to handle both.
    EXPECT_THROW(run_transfer(r), refusal);
    EXPECT_EQ(snapshot(conn(), QStringLiteral("file_person"), 2), before);
    EXPECT_EQ(audit_rows(conn()), 0);
}

TEST_P(transfer_run_test, another_company_gets_copies_under_its_own_code) {
    transfer_test::seed_company(conn(), 3, QStringLiteral("ج"));
    // Company 3 takes no part in the run. Since source and target share one database, it shows
    // that clearing the target's rows is limited to company 2.
    const QStringList untouched = snapshot(conn(), QStringLiteral("file_person"), 3);
    const run_outcome o =
        run_transfer(request(screen_kind::company, transfer_test::base_group_keys(), conn(), conn(), {1, 2}));
    ASSERT_TRUE(o.ok) << o.reason.toStdString();
    expect_equal_rows(conn(), 2, conn(), 1);
    // Company 2 had persons of its own before the run. Three rows afterwards mean that they were
    // replaced by the copies, not joined by them.
    EXPECT_EQ(count(conn(), QStringLiteral("file_person"), QStringLiteral(R"("company" = 2)")), 3);
    EXPECT_EQ(snapshot(conn(), QStringLiteral("file_person"), 3), untouched);
    // Only the target's pictures of the group's kind and numbers are replaced; the others stay.
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral(R"("company" = 2 AND "no_sanad" = 40)")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral(R"("company" = 2 AND "no_sanad" = 6)")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral(R"("company" = 2 AND "radif" = 3)")), 1);
    EXPECT_EQ(audit_rows(conn()), 1);
}

TEST_P(transfer_run_test, a_failing_group_keeps_its_target_rows_and_the_other_groups_are_copied) {
    // Into another company: the coded list of groups cannot take the copies (a code may stand
    // once only); the persons and items before it and the groups after it go through.
    conn().exec(QStringLiteral(R"(DELETE FROM "list_group" WHERE "company" = 2)"));
    // The index covers the code without the company, so copying company 1's codes to company 2
    // repeats them and fails. Company 2's own rows are deleted first so that the index can be
    // built.
    conn().exec(QStringLiteral(R"(CREATE UNIQUE INDEX "transfer_test_code" ON "list_group" ("code"))"));
    std::map<QString, QStringList> before;
    // Taken after the DELETE, so the state that list_group must keep is no rows for company 2.
    for (const QString& t : compared_tables()) before[t] = snapshot(conn(), t, 2);
    const QString base = find_group(screen_kind::company, QStringLiteral("base"))->label;
    const run_outcome o =
        run_transfer(request(screen_kind::company, transfer_test::base_group_keys(), conn(), conn(), {1, 2}));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.failed_table, QStringLiteral("list_group"));
    EXPECT_EQ(o.failed_label, base);
    EXPECT_EQ(o.labels, QStringList{base}) << "only the failing group is named as not transferred";
    ASSERT_EQ(o.failures.size(), 1u);
    // A failing group is undone as a whole: list_desc must be as it was too, not just the table
    // that raised the error.
    for (const char* kept : {"list_desc", "list_group"})
        EXPECT_EQ(snapshot(conn(), QString::fromLatin1(kept), 2), before[QString::fromLatin1(kept)]) << kept;
    for (const char* copied : {"file_person", "file_person_tel", "stock_part", "center", "hasab_setup", "stock_setup"}) {
        const QString t = QString::fromLatin1(copied);
        EXPECT_EQ(snapshot(conn(), t, 2, left_out(t, true)), snapshot(conn(), t, 1, left_out(t, true))) << copied;
    }
    EXPECT_EQ(audit_rows(conn()), 1);
    EXPECT_EQ(failure_text(o), QStringLiteral("بدليل بروز پاره اي اشكالات موارد فوق منتقل نگرديد") + QStringLiteral("\n\n / ") + base);
    // Only the start is compared, label and table, because the rest is the database's own error
    // text and differs between back-ends.
    EXPECT_TRUE(failure_reasons(o).startsWith(base + QStringLiteral(" - list_group : ")));

    // Into a new fiscal year: a run whose every group fails writes nothing, and the year's
    // database created for it is removed again.
    transfer_test::year_server server(kind());
    const int year = server.free_year();
    year_target target(server.params(), year, true, 1);
    // Without this table the single chosen group cannot be copied, so the whole run fails.
    target.conn().exec(QStringLiteral(R"(DROP TABLE "center")"));
    const run_outcome y =
        run_transfer(request(screen_kind::year, {QStringLiteral("center")}, conn(), target.conn(), {1, std::nullopt}));
    EXPECT_FALSE(y.ok);
    EXPECT_EQ(y.failed_table, QStringLiteral("center"));
    EXPECT_EQ(y.tables, 0);
    target.discard();
    EXPECT_FALSE(year_exists(server.params(), year));
    // Still the one row of the first run: a run that copied nothing leaves no audit row, while the
    // partly failed one above did.
    EXPECT_EQ(audit_rows(conn()), 1);
}

TEST_P(transfer_run_test, sealed_values_reach_another_server_empty_and_the_run_says_so) {
    // Values sealed under this installation's key; another server's installation holds a key of
    // its own and could never open them.
    const QString key = QStringLiteral("zsec2$abcd$sealed-signing-key");
    const QString sms = QStringLiteral("zsec2$abcd$sealed-sms-password");
    const QString mail = QStringLiteral("zsec2$abcd$sealed-mail-password");
    conn().exec(QStringLiteral(R"(DELETE FROM "sale_setup" WHERE "company" = 1)"));
    conn().exec(QStringLiteral(R"(INSERT INTO "sale_setup" ("company", "center", "private_key") VALUES (1, 1, ?))"),
                {key});
    conn().exec(QStringLiteral(R"(DELETE FROM "sms_setup" WHERE "company" = 1)"));
    conn().exec(QStringLiteral(R"(INSERT INTO "sms_setup" ("company", "carbar1", "password1") VALUES (1, 'a', ?))"),
                {sms});
    conn().exec(QStringLiteral(R"(DELETE FROM "mail_setup" WHERE "company" = 1)"));
    conn().exec(QStringLiteral(R"(INSERT INTO "mail_setup" ("company", "user_name", "pass_word") VALUES (1, 'a', ?))"),
                {mail});
    // Reads one column of a company's row as text. Table and column names cannot be bound, so they
    // are placed in the statement as quoted identifiers. A NULL reads as an empty string, so the
    // check for an emptied value accepts both.
    auto value = [](db::connection& c, const char* table, const char* column, int company) {
        return c
            .scalar(QStringLiteral(R"(SELECT "%1" FROM "%2" WHERE "company" = ?)")
                        .arg(QString::fromLatin1(column), QString::fromLatin1(table)),
                    {company})
            .toString();
    };

    transfer_test::year_server other(kind());
    int year = 0;
    auto branch = other.new_year(&year);
    const run_outcome out = run_transfer(request(
        screen_kind::server, {QStringLiteral("sale_setup"), QStringLiteral("center")}, conn(), *branch, {1, 5}));
    ASSERT_TRUE(out.ok) << out.reason.toStdString();
    EXPECT_EQ(value(*branch, "sale_setup", "private_key", 5), QString());
    // The row itself arrives with its ordinary values; only the sealed column is emptied.
    EXPECT_EQ(value(*branch, "sale_setup", "center", 5), QStringLiteral("1"));
    EXPECT_EQ(out.sealed_left_empty, 1);
    EXPECT_TRUE(success_text(out).startsWith(QStringLiteral("انتقال موارد انتخاب شده از اطلاعات پايه صورت گرفت\n\n")));
    EXPECT_TRUE(success_text(out).contains(QStringLiteral("مجددا وارد نماييد")));
    // The source keeps its own.
    EXPECT_EQ(value(conn(), "sale_setup", "private_key", 1), key);

    // A new fiscal year and another company stay with this installation: the values go as stored.
    const int next = other.free_year();
    year_target target(other.params(), next, true, 1);
    // The base group brings sms_setup and mail_setup, whose passwords are checked below along with
    // the key of sale_setup.
    const run_outcome y = run_transfer(request(screen_kind::year, {QStringLiteral("sale_setup"), QStringLiteral("base")},
                                               conn(), target.conn(), {1, std::nullopt}));
    ASSERT_TRUE(y.ok) << y.reason.toStdString();
    EXPECT_EQ(y.sealed_left_empty, 0);
    // The whole text is compared here: with no value left empty, the request to enter them again
    // must not appear.
    EXPECT_EQ(success_text(y), QStringLiteral("انتقال موارد انتخاب شده از اطلاعات پايه صورت گرفت"));
    EXPECT_EQ(value(target.conn(), "sale_setup", "private_key", 1), key);
    EXPECT_EQ(value(target.conn(), "sms_setup", "password1", 1), sms);
    EXPECT_EQ(value(target.conn(), "mail_setup", "pass_word", 1), mail);
    const run_outcome c = run_transfer(request(screen_kind::company, {QStringLiteral("base")}, conn(), conn(), {1, 2}));
    ASSERT_TRUE(c.ok) << c.reason.toStdString();
    EXPECT_EQ(value(conn(), "sms_setup", "password1", 2), sms);
}

// The source's audit row goes in with the copy. When it cannot be written, the target keeps what
// it had and every chosen group is named as not transferred; when only the source's last commit
// fails, the copy stays and the run says that its audit row is missing.
TEST_P(transfer_run_test, the_copy_and_its_audit_row_go_in_together_or_the_run_says_what_is_missing) {
    transfer_test::year_server other(kind());
    int year = 0;
    auto target = other.new_year(&year);
    const QStringList keys = {QStringLiteral("center"), QStringLiteral("stock_part")};
    const QStringList tables = {QStringLiteral("center"), QStringLiteral("stock_part")};
    std::map<QString, QStringList> before;
    for (const QString& t : tables) before[t] = snapshot(*target, t, 0);

    // With the audit table renamed away, the audit insert fails after the groups were copied. The
    // name is restored right after the run, because audit_rows and the second run need the table.
    conn().exec(QStringLiteral(R"(ALTER TABLE "carbar_control" RENAME TO "carbar_control_away")"));
    const run_outcome undone = run_transfer(request(screen_kind::year, keys, conn(), *target, {1, std::nullopt}));
    conn().exec(QStringLiteral(R"(ALTER TABLE "carbar_control_away" RENAME TO "carbar_control")"));
    EXPECT_FALSE(undone.ok);
    EXPECT_EQ(undone.tables, 0);
    // The outcome names the audit table as the cause, yet lists both groups as not transferred, in
    // the order they were chosen.
    EXPECT_EQ(undone.failed_table, QStringLiteral("carbar_control"));
    EXPECT_EQ(undone.labels, (QStringList{find_group(screen_kind::year, keys[0])->label,
                                          find_group(screen_kind::year, keys[1])->label}));
    for (const QString& t : tables) EXPECT_EQ(snapshot(*target, t, 0), before[t]) << t.toStdString();
    EXPECT_EQ(audit_rows(conn()), 0);

    // A check the source makes only at its commit refuses the audit row.
    if (kind() == db::backend::postgres) {
        conn().exec(QStringLiteral("CREATE FUNCTION transfer_test_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                                   "'BEGIN RAISE EXCEPTION ''audit refused''; END'"));
        // Being initially deferred, the trigger fires at the commit. Raised at the insert, the
        // error would repeat the first case, where the target can still be rolled back.
        conn().exec(QStringLiteral(R"(CREATE CONSTRAINT TRIGGER "transfer_test_refuse" AFTER INSERT ON "carbar_control" )"
                                   "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION transfer_test_refuse()"));
    } else {
        conn().exec(QStringLiteral(R"(CREATE TABLE "transfer_test_parent" ("id" integer PRIMARY KEY))"));
        conn().exec(QStringLiteral(R"(CREATE TABLE "transfer_test_child" ("parent" integer REFERENCES )"
                                   R"("transfer_test_parent" ("id") DEFERRABLE INITIALLY DEFERRED))"));
        // Each audit insert adds a child row that points to parent 1, which does not exist. The
        // deferred foreign key lets the insert pass and fails at the commit.
        conn().exec(QStringLiteral(R"(CREATE TRIGGER "transfer_test_refuse" AFTER INSERT ON "carbar_control" )"
                                   R"(BEGIN INSERT INTO "transfer_test_child" ("parent") VALUES (1); END)"));
        // SQLite enforces foreign keys only when a connection asks for it, and ignores this
        // statement inside a transaction. Without it the commit would succeed and the case would
        // test nothing.
        conn().exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
    const run_outcome lost = run_transfer(request(screen_kind::year, keys, conn(), *target, {1, std::nullopt}));
    EXPECT_FALSE(lost.ok);
    // The target was committed before the source, so the copy can no longer be taken back. ok is
    // false although no group failed; audit_lost is what tells this case from a failed copy.
    EXPECT_TRUE(lost.audit_lost);
    EXPECT_TRUE(lost.labels.isEmpty());
    EXPECT_GT(lost.tables, 0);
    EXPECT_EQ(snapshot(*target, QStringLiteral("center"), 1), snapshot(conn(), QStringLiteral("center"), 1));
    // Items are only counted, since their running columns are reset and the rows would not compare
    // equal.
    EXPECT_EQ(count(*target, QStringLiteral("stock_part"), QStringLiteral(R"("company" = 1)")),
              count(conn(), QStringLiteral("stock_part"), QStringLiteral(R"("company" = 1)")));
    // SQLite keeps the transaction open when a deferred key fails at the commit, so a count of
    // zero on this same connection also shows that the run rolled it back.
    EXPECT_EQ(audit_rows(conn()), 0);
    EXPECT_EQ(failure_text(lost),
              QStringLiteral("انتقال موارد انتخاب شده از اطلاعات پايه صورت گرفت ولي ثبت آن در كنترل كاربران انجام نشد"));
    EXPECT_TRUE(failure_reasons(lost).startsWith(QStringLiteral("carbar_control : ")));
}

// Runs each test of the fixture on SQLite and on PostgreSQL; parameterised tests do not run
// without such an instantiation.
ZAVLIN_BOTH_BACKENDS(transfer_run_test);

// A round trip shows a loss in either direction: whatever one back-end stores differently has to
// come back as it was in the first SQLite database.
TEST(transfer_across_backends, sqlite_to_postgresql_and_back_keeps_every_row) {
    if (!test_db::postgres_available()) GTEST_SKIP() << "no PostgreSQL test cluster (run through scripts/test)";
    test_db::scratch_database home(db::backend::sqlite);
    auto source = home.open();
    transfer_test::build_schema(*source);
    transfer_test::seed_company(*source, 1, QStringLiteral("الف"));

    // Onto the server, into its company 5.
    transfer_test::year_server pg(db::backend::postgres);
    int pg_year = 0;
    auto branch = pg.new_year(&pg_year);
    const run_outcome out =
        run_transfer(request(screen_kind::server, transfer_test::base_group_keys(), *source, *branch, {1, 5}));
    ASSERT_TRUE(out.ok) << out.reason.toStdString();
    expect_equal_rows(*branch, 5, *source, 1);

    // And back into a new SQLite year, under company 1 again.
    transfer_test::year_server files(db::backend::sqlite);
    const int year = files.free_year();
    year_target back(files.params(), year, true, 1);
    const run_outcome in =
        run_transfer(request(screen_kind::server, transfer_test::base_group_keys(), *branch, back.conn(), {5, 1}));
    ASSERT_TRUE(in.ok) << in.reason.toStdString();
    // Both sides stand under company 1 again, so the company column is compared as well. The
    // items' running columns still stay out, because the copy set them to zero.
    for (const QString& t : compared_tables())
        EXPECT_EQ(snapshot(back.conn(), t, 1, left_out(t, false)), snapshot(*source, t, 1, left_out(t, false)))
            << t.toStdString();
}
