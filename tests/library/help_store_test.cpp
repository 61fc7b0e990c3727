#include "library/help_store.h"

#include <QDir>
#include <QFileInfo>

#include "library/refusal.h"
#include "library_tables.h"
#include "test_db.h"

namespace {

// The right that writes the help topics.
rights_guard help_writer() {
    return rights_guard({QStringLiteral("MENU_AMKAN_UPDATEABLE")});
}


class help_store_test : public test_db::backend_test {};

TEST_P(help_store_test, topics_are_saved_replaced_listed_and_selected) {
    EXPECT_FALSE(help_installed(conn()));
    library_tables::create(conn(), {QStringLiteral("help_system")});
    EXPECT_TRUE(help_installed(conn()));
    EXPECT_FALSE(load_help_topic(conn(), QStringLiteral("sale_sanad")).has_value());

    // Only an administrator writes the topics every user reads.
    EXPECT_THROW(save_help_topic(conn(), rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")}),
                                 {QStringLiteral("main"), QStringLiteral("x"), QStringLiteral("x"), 1, 0}),
                 refusal);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) FROM help_system")).toInt(), 0);
    save_help_topic(conn(), help_writer(),
                    {QStringLiteral(" sale_sanad "), QStringLiteral("فاكتور فروش & فروش"), QStringLiteral(" متن "), 2, 0});
    save_help_topic(conn(), help_writer(),
                    {QStringLiteral("sale_sanad"), QStringLiteral("فاكتور فروش"), QStringLiteral("متن دوم"), 1, 0});
    save_help_topic(conn(), help_writer(),
                    {QStringLiteral("main"), QStringLiteral("راهنماي عمومي سيستم"), QStringLiteral("عمومي"), 1, 0});
    save_help_topic(conn(), help_writer(), {QStringLiteral("hasab_sanad"), QStringLiteral("سند"), QStringLiteral("حساب"), 1, 0});
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) FROM help_system WHERE name = 'sale_sanad'")).toInt(), 1);

    const auto t = load_help_topic(conn(), QStringLiteral("  sale_sanad"));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->attach, QStringLiteral("متن دوم"));
    EXPECT_EQ(t->no, 7);

    const auto all = list_help_topics(conn());
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].name, QStringLiteral("main"));
    EXPECT_EQ(all[1].name, QStringLiteral("hasab_sanad"));
    EXPECT_EQ(all[2].name, QStringLiteral("sale_sanad"));

    EXPECT_EQ(help_topics_for_print(conn(), QStringLiteral("sale_sanad"), {0, 1}).size(), 1);
    EXPECT_EQ(help_topics_for_print(conn(), QString(), {0, 7}).size(), 2);
    EXPECT_TRUE(help_topics_for_print(conn(), QString(), {}).isEmpty());
}

// The help topics are the server's, not a fiscal year's: a topic written while working in one
// year is read in every other year of the same server.
TEST_P(help_store_test, topics_written_in_one_year_are_read_in_another) {
    test_db::scratch_database other(kind());
    auto year_a = database().open();
    db::connection_params b = other.params();
    if (kind() == db::backend::sqlite) {
        // The second year's file beside the first, as the embedded store keeps them.
        b = database().params();
        b.database = QStringLiteral("Account1404.sqlite");
    }
    auto year_b = db::connection::open(b);
    const db::connection_params help = help_database_params(year_a->params());
    EXPECT_EQ(help.database, help_database_params(year_b->params()).database);
    EXPECT_EQ(help.host, help_database_params(year_b->params()).host);
    // A server without the help database has no help, and nothing is created for it.
    EXPECT_EQ(open_help_database(*year_a), nullptr);
    if (kind() == db::backend::sqlite) {
        EXPECT_FALSE(QFileInfo::exists(QDir(database().folder()).filePath(QStringLiteral("help_account.sqlite"))));
    }

    // The help database itself (on PostgreSQL a database of the test's own stands in for the
    // server's one, so that the tests of a "no help" server stay true beside this one).
    db::connection_params h = help;
    if (kind() == db::backend::sqlite)
        h.create_if_missing = true;
    else
        h = other.params();
    library_tables::create(*db::connection::open(h), {QStringLiteral("help_system")});
    std::unique_ptr<db::connection> help_a =
        kind() == db::backend::sqlite ? open_help_database(*year_a) : db::connection::open(h);
    ASSERT_NE(help_a, nullptr);
    ASSERT_TRUE(help_installed(*help_a));
    save_help_topic(*help_a, help_writer(),
                    {QStringLiteral("sale_sanad"), QStringLiteral("فاكتور فروش"), QStringLiteral("متن سال اول"), 1, 0});
    if (kind() == db::backend::sqlite) {
        EXPECT_FALSE(year_a->table_exists(QStringLiteral("help_system")));
        auto help_b = open_help_database(*year_b);
        ASSERT_NE(help_b, nullptr);
        const auto t = load_help_topic(*help_b, QStringLiteral("sale_sanad"));
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->attach, QStringLiteral("متن سال اول"));
    }
}

ZAVLIN_BOTH_BACKENDS(help_store_test);

}  // namespace
