// The list of additions and deductions and the price list of an item, on SQLite and PostgreSQL.

#include "salesmgmt/sale_announcement_queries.h"

#include "../masterdata/masterdata_fixture.h"
#include "test_db.h"

namespace {

class announcement_queries_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("sale_add_menus"), QStringLiteral("sale_price")});
    }
    void insert(const QString& table, const QStringList& columns, const db::binds& values) {
        const auto& d = conn().sql();
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        conn().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(d.quote(table), d.quote_list(columns), marks.join(QStringLiteral(", "))),
                    values);
    }
    void price(const QString& person, const QString& agent, const QString& onvan, double fee, qint64 serial,
               int company = 1) {
        insert(
            QStringLiteral("sale_price"),
            {QStringLiteral("part"), QStringLiteral("person"), QStringLiteral("person_sale"), QStringLiteral("onvan"),
             QStringLiteral("fee"), QStringLiteral("serial"), QStringLiteral("batel"), QStringLiteral("company")},
            {QStringLiteral("P1"), person, agent, onvan, fee, serial, 1, company});
    }
};

TEST_P(announcement_queries_test, additions_list_with_flags_and_rates) {
    const QStringList cols = {QStringLiteral("serial"),      QStringLiteral("name"),          QStringLiteral("no_add"),
                              QStringLiteral("percent_add"), QStringLiteral("num_add"),       QStringLiteral("arzesh"),
                              QStringLiteral("mabna"),       QStringLiteral("mabna_takhfif"), QStringLiteral("takhfif"),
                              QStringLiteral("zarib24"),     QStringLiteral("zarib36"),       QStringLiteral("moein"),
                              QStringLiteral("moein1"),      QStringLiteral("company")};
    insert(QStringLiteral("sale_add_menus"), cols,
           {QStringLiteral("2 "), QStringLiteral(" ارزش افزوده "), 1, 10, 0, 1, 2, 1, 0, 3.5, 6.5,
            QStringLiteral("2101"), QStringLiteral("2102 "), 1});
    insert(QStringLiteral("sale_add_menus"), cols,
           {QStringLiteral("1"), QStringLiteral("تخفيف نقدي"), 2, 0, 25000, 0, 1, 2, 1, 0, 0, QStringLiteral("6101"),
            QStringLiteral(""), 1});
    insert(QStringLiteral("sale_add_menus"), cols,
           {QStringLiteral("1"), QStringLiteral("شركت ديگر"), 1, 0, 0, 0, 1, 1, 0, 0, 0, QStringLiteral(""),
            QStringLiteral(""), 2});

    const std::vector<salesmgmt::add_menu_kind> kinds = salesmgmt::sale_add_menus_sp(conn(), 1);
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0].serial, QStringLiteral("1"));
    EXPECT_EQ(kinds[0].no_add, 2);
    EXPECT_EQ(kinds[0].num_add.rials(), 25000);
    EXPECT_EQ(kinds[0].mabna_takhfif, 2);
    EXPECT_EQ(kinds[0].takhfif, 1);
    EXPECT_EQ(kinds[1].name, QStringLiteral("ارزش افزوده"));
    EXPECT_EQ(kinds[1].arzesh, 1);
    EXPECT_EQ(kinds[1].mabna, 2);
    EXPECT_EQ(kinds[1].percent_add, *core::rate::from_percent(10));
    EXPECT_EQ(kinds[1].zarib24, *core::rate::parse(u"3.5"));
    EXPECT_EQ(kinds[1].zarib36, *core::rate::parse(u"6.5"));
    EXPECT_EQ(kinds[1].moein, QStringLiteral("2101"));
    EXPECT_EQ(kinds[1].moein1, QStringLiteral("2102"));

    const auto vat = salesmgmt::find_add_menu_kind(conn(), 1, QStringLiteral(" 2"));
    ASSERT_TRUE(vat);
    EXPECT_EQ(vat->zarib36, *core::rate::parse(u"6.5"));
    const auto other = salesmgmt::find_add_menu_kind(conn(), 2, QStringLiteral("1"));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->name, QStringLiteral("شركت ديگر"));
    EXPECT_FALSE(salesmgmt::find_add_menu_kind(conn(), 1, QStringLiteral("9")));
}

TEST_P(announcement_queries_test, price_list_of_an_item) {
    price(QString(), QString(), QStringLiteral("عمومي"), 5000, 1);
    price(QStringLiteral("C1"), QString(), QStringLiteral("ويژه"), 4500.5, 2);
    price(QStringLiteral("C1"), QStringLiteral("A1"), QStringLiteral("نماينده"), 4800, 3);
    price(QString(), QString(), QStringLiteral("شركت ديگر"), 1, 4, 2);

    auto titles = [](const std::vector<salesmgmt::fee_list_row>& rows) {
        QStringList t;
        for (const auto& r : rows) t << r.onvan;
        return t;
    };
    // Cancelled announcements stay in the list; the cheapest comes first.
    const std::vector<salesmgmt::fee_list_row> all = salesmgmt::fee_list(conn(), 1, QStringLiteral("P1"), {}, {});
    EXPECT_EQ(titles(all), (QStringList{QStringLiteral("ويژه"), QStringLiteral("نماينده"), QStringLiteral("عمومي")}));
    EXPECT_EQ(all[0].fee, *core::quantity::parse(u"4500.5"));
    EXPECT_EQ(titles(salesmgmt::fee_list(conn(), 1, QStringLiteral("P1"), QStringLiteral("C1"), {})),
              (QStringList{QStringLiteral("ويژه"), QStringLiteral("نماينده")}));
    EXPECT_EQ(
        titles(salesmgmt::fee_list(conn(), 1, QStringLiteral("P1"), QStringLiteral("C1"), QStringLiteral(" A1 "))),
        (QStringList{QStringLiteral("نماينده")}));
    EXPECT_TRUE(salesmgmt::fee_list(conn(), 1, QStringLiteral("P2"), {}, {}).empty());
}

ZAVLIN_BOTH_BACKENDS(announcement_queries_test);

}  // namespace
