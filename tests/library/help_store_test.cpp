#include "library/help_store.h"

#include "library_tables.h"
#include "test_db.h"

namespace {

class help_store_test : public test_db::backend_test {};

TEST_P(help_store_test, topics_are_saved_replaced_listed_and_selected) {
    EXPECT_FALSE(help_installed(conn()));
    library_tables::create(conn(), {QStringLiteral("help_system")});
    EXPECT_TRUE(help_installed(conn()));
    EXPECT_FALSE(load_help_topic(conn(), QStringLiteral("sale_sanad")).has_value());

    save_help_topic(
        conn(), {QStringLiteral(" sale_sanad "), QStringLiteral("فاكتور فروش & فروش"), QStringLiteral(" متن "), 2, 0});
    save_help_topic(conn(),
                    {QStringLiteral("sale_sanad"), QStringLiteral("فاكتور فروش"), QStringLiteral("متن دوم"), 1, 0});
    save_help_topic(conn(),
                    {QStringLiteral("main"), QStringLiteral("راهنماي عمومي سيستم"), QStringLiteral("عمومي"), 1, 0});
    save_help_topic(conn(), {QStringLiteral("hasab_sanad"), QStringLiteral("سند"), QStringLiteral("حساب"), 1, 0});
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

ZAVLIN_BOTH_BACKENDS(help_store_test);

}  // namespace
