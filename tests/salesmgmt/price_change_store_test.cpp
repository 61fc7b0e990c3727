// The bulk product price change and the raw-material roll-up on SQLite and PostgreSQL: the
// worked examples computed by hand, half-rial rounding, a change that refuses to overwrite a
// price another user changed, materials applied one after another, and a preview that writes
// nothing.

#include "salesmgmt/price_change_store.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <utility>

#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "test_db.h"

namespace {

using core::money;
using core::rate;

TEST(price_change, amount_and_percentage_added_or_taken) {
    struct row_case {
        qint64 fee, amount;
        const char* percent;
        bool increase;
        qint64 expected;
    };
    for (const row_case& c : std::vector<row_case>{{150000, 2000, "10", true, 167000},
                                                   {150000, 2000, "10", false, 133000},
                                                   {25, 0, "10", true, 27},     // 2.5 goes to the even 2
                                                   {35, 0, "10", true, 39},     // 3.5 goes to the even 4
                                                   {150000, 0, "0", true, 0}})  // neither given: 0
        EXPECT_EQ(salesmgmt::changed_price(money::from_rials(c.fee), money::from_rials(c.amount),
                                           *rate::parse(QString::fromLatin1(c.percent)), c.increase)
                      .rials(),
                  c.expected)
            << c.fee << " " << c.percent;
}

class price_change_test : public test_db::backend_test {
protected:
    // A clerk who may change sales documents.
    static rights_guard clerk() { return rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")}); }
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("sale_price"), QStringLiteral("stock_part"),
                                                QStringLiteral("file_person"), QStringLiteral("sale_mavad")});
        for (const char* p : {"P1", "P2", "M1", "M2"})
            masterdata_test::add_item(conn(), QLatin1String(p), QStringLiteral("كالا ") + QLatin1String(p));
        price(1, 1, "P1", 200000, "عمده");
        price(1, 2, "P2", 100000, "عمده");
        price(2, 1, "P1", 300000, "خرده");
    }
    void price(qint64 serial, qint64 radif, const char* part, qint64 fee, const QString& onvan) {
        conn().exec(QStringLiteral("INSERT INTO sale_price (company, serial, radif, date, person, person_sale, batel,"
                                   " part, fee, date1, date2, quantity1, quantity2, onvan) VALUES (1, ?, ?,"
                                   " '1403/01/01', '', '', 0, ?, ?, '    /  /  ', '    /  /  ', 0, 0, ?)"),
                    {serial, radif, QLatin1String(part), fee, onvan});
    }
    qint64 fee(qint64 serial, qint64 radif) {
        return conn()
            .scalar(QStringLiteral("SELECT fee FROM sale_price WHERE serial = ? AND radif = ?"), {serial, radif})
            .toLongLong();
    }
};

// The selection holds every column of the row and of its item, so that a saved layout may show
// any of them; the row's own come first where the two share a name.
TEST_P(price_change_test, the_selection_holds_the_rows_and_their_items_columns) {
    conn().exec(
        QStringLiteral("UPDATE sale_price SET tasviyeh = 'نقد', date = '1403/02/02'"
                       " WHERE serial = 1 AND radif = 2"));
    conn().exec(
        QStringLiteral("UPDATE stock_part SET unit = 'عدد', date = '1399/01/01', company = 1 WHERE number = 'P2'"));
    salesmgmt::price_row_filter f;
    f.onvan = QStringLiteral("عمده");
    const db::row_set rows = salesmgmt::select_price_rows(conn(), 1, f);
    ASSERT_EQ(rows.record_count(), 2);
    for (const auto& [column, value] :
         {std::pair{"tasviyeh", "نقد"}, std::pair{"unit", "عدد"}, std::pair{"date", "1403/02/02"},
          std::pair{"part", "P2"}, std::pair{"part_name", "كالا P2"}, std::pair{"fee", "100000"}}) {
        const int at = rows.column_index(QString::fromLatin1(column));
        ASSERT_GE(at, 0) << column;
        EXPECT_EQ(rows.text_at(1, at).trimmed().remove(QRegularExpression(QStringLiteral("\\.0+$"))),
                  QString::fromUtf8(value))
            << column;
    }
    EXPECT_LT(rows.column_index(QStringLiteral("photo")), 0);
}

TEST_P(price_change_test, bulk_change_writes_all_or_nothing) {
    salesmgmt::price_row_filter f;
    f.onvan = QStringLiteral("عمده");
    db::row_set rows = salesmgmt::select_price_rows(conn(), 1, f);
    ASSERT_EQ(rows.record_count(), 2);
    std::vector<salesmgmt::price_row_ref> refs;
    for (rows.move_first(); !rows.eof(); rows.move_next())
        refs.push_back({rows.integer(QStringLiteral("serial")), rows.integer(QStringLiteral("radif")),
                        money::from_rials(rows.integer(QStringLiteral("fee"))), std::nullopt});

    // Another user changed one of the prices after the selection: nothing is written.
    conn().exec(QStringLiteral("UPDATE sale_price SET fee = 110000 WHERE serial = 1 AND radif = 2"));
    EXPECT_EQ(salesmgmt::apply_price_change(conn(), 1, clerk(), refs, money::from_rials(2000), *rate::parse(u"10"), true), 1);
    EXPECT_EQ(fee(1, 1), 200000);

    refs[1].fee = money::from_rials(110000);
    EXPECT_EQ(salesmgmt::apply_price_change(conn(), 1, clerk(), refs, money::from_rials(2000), *rate::parse(u"10"), true), 0);
    EXPECT_EQ(fee(1, 1), 222000);
    EXPECT_EQ(fee(1, 2), 123000);
    EXPECT_EQ(fee(2, 1), 300000);
}

// A price stored empty or with a fraction is the price the selection read: the change writes it
// (the empty one as a change from 0) instead of taking it for another user's change.
TEST_P(price_change_test, empty_and_fractional_prices_change_as_read) {
    conn().exec(QStringLiteral("UPDATE sale_price SET fee = NULL WHERE serial = 1 AND radif = 1"));
    conn().exec(QStringLiteral("UPDATE sale_price SET fee = 100000.5 WHERE serial = 1 AND radif = 2"));
    salesmgmt::price_row_filter f;
    f.onvan = QStringLiteral("عمده");
    db::row_set rows = salesmgmt::select_price_rows(conn(), 1, f);
    std::vector<salesmgmt::price_row_ref> refs;
    for (rows.move_first(); !rows.eof(); rows.move_next()) refs.push_back(salesmgmt::price_row_at(rows));
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(salesmgmt::apply_price_change(conn(), 1, clerk(), refs, money::from_rials(2000), *rate::parse(u"10"), true), 0);
    EXPECT_EQ(fee(1, 1), 2000);
    EXPECT_EQ(fee(1, 2), 112000);  // from the price as read, 100,000.5 taken as 100,000

    // Read again, the price another user then emptied is still caught.
    rows = salesmgmt::select_price_rows(conn(), 1, f);
    refs.clear();
    for (rows.move_first(); !rows.eof(); rows.move_next()) refs.push_back(salesmgmt::price_row_at(rows));
    conn().exec(QStringLiteral("UPDATE sale_price SET fee = NULL WHERE serial = 1 AND radif = 2"));
    EXPECT_EQ(salesmgmt::apply_price_change(conn(), 1, clerk(), refs, money::from_rials(1000), rate(), true), 1);
    EXPECT_EQ(fee(1, 1), 2000);
}

// Without the right to change sales documents every price write is refused and nothing changes;
// the roll-up's preview still works out the prices.
TEST_P(price_change_test, price_writes_need_the_right_to_change_sales_documents) {
    const rights_guard none;
    const rights_guard other({QStringLiteral("MENU_SALE_DELETEABLE"), QStringLiteral("MENU_KHARID_UPDATEABLE")});
    const std::vector<salesmgmt::price_row_ref> refs{{1, 1, money::from_rials(200000), std::nullopt}};
    const std::vector<salesmgmt::material_change> changes{{QStringLiteral("M1"), *rate::parse(u"10"), rate()}};
    salesmgmt::save_material_shares(conn(), 1, clerk(), QStringLiteral("P1"), {{QStringLiteral("M1"), *rate::parse(u"40")}});
    for (const rights_guard* held : {&none, &other}) {
        const std::vector<std::pair<const char*, std::function<void()>>> writes = {
            {"price change",
             [&] { salesmgmt::apply_price_change(conn(), 1, *held, refs, money::from_rials(2000), rate(), true); }},
            {"shares", [&] { salesmgmt::save_material_shares(conn(), 1, *held, QStringLiteral("P1"), {}); }},
            {"roll-up", [&] { salesmgmt::roll_up_material_prices(conn(), 1, *held, changes, {QStringLiteral("عمده")}, true); }},
        };
        for (const auto& [name, write] : writes) {
            SCOPED_TRACE(name);
            try {
                write();
                ADD_FAILURE() << "written";
            } catch (const refusal& r) {
                EXPECT_EQ(r.message(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
            }
            EXPECT_EQ(fee(1, 1), 200000);
            EXPECT_EQ(salesmgmt::material_shares(conn(), 1, QStringLiteral("P1")).record_count(), 1);
        }
        EXPECT_EQ(salesmgmt::roll_up_material_prices(conn(), 1, *held, changes, {QStringLiteral("عمده")}, false)
                      .front()
                      .after.rials(),
                  208000);
    }
}

TEST_P(price_change_test, roll_up_applies_materials_in_turn_on_the_chosen_titles) {
    salesmgmt::save_material_shares(conn(), 1, clerk(), QStringLiteral("P1"),
                                    {{QStringLiteral("M1"), *rate::parse(u"40")}, {QString(), *rate::parse(u"5")},
                                     {QStringLiteral("M2"), *rate::parse(u"10")}});
    db::row_set shares = salesmgmt::material_shares(conn(), 1, QStringLiteral("P1"));
    ASSERT_EQ(shares.record_count(), 2);

    const std::vector<salesmgmt::material_change> changes{
        {QStringLiteral("M1"), *rate::parse(u"10"), rate()},  // 200,000 + 10 × 40 × 200,000 ÷ 10000 = 208,000
        {QStringLiteral("M2"), rate(), *rate::parse(u"5")}};   // 208,000 − 5 × 10 × 208,000 ÷ 10000 = 206,960
    const QStringList titles{QStringLiteral("عمده"), QStringLiteral(" عمده ")};  // a title listed twice counts once

    const auto preview = salesmgmt::roll_up_material_prices(conn(), 1, clerk(), changes, titles, false);
    ASSERT_EQ(preview.size(), 2u);
    EXPECT_EQ(preview[0].after.rials(), 208000);
    EXPECT_EQ(preview[1].before.rials(), 208000);
    EXPECT_EQ(preview[1].after.rials(), 206960);
    EXPECT_EQ(fee(1, 1), 200000);

    salesmgmt::roll_up_material_prices(conn(), 1, clerk(), changes, titles, true);
    EXPECT_EQ(fee(1, 1), 206960);
    EXPECT_EQ(fee(2, 1), 300000);  // its title was not chosen
    EXPECT_EQ(fee(1, 2), 100000);  // P2 holds neither material

    salesmgmt::save_material_shares(conn(), 1, clerk(), QStringLiteral("P1"), {});
    EXPECT_EQ(salesmgmt::material_shares(conn(), 1, QStringLiteral("P1")).record_count(), 0);
}

ZAVLIN_BOTH_BACKENDS(price_change_test);

}  // namespace
