// The announcement editors' checks, and their store on SQLite and PostgreSQL: serials without
// gaps, rows rounded as stored, a save that refuses to overwrite what another user stored, the
// renumbering delete, the search, and the sales documents' lookups reading what was announced on
// its dates and not outside.

#include "salesmgmt/announcement_store.h"

#include <gtest/gtest.h>

#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "library/sale_price_queries.h"
#include "platform/db/transaction.h"
#include "runs_beside.h"
#include "test_db.h"

#include <chrono>
#include <thread>

namespace {

// The result of from_whole is dereferenced unchecked, so pass only numbers it accepts, such as the
// small prices used here.
core::quantity whole(qint64 n) {
    return *core::quantity::from_whole(n);
}

using salesmgmt::announcement;
using salesmgmt::announcement_kind;
using salesmgmt::announcement_line;

// Arguments left out stay empty strings, which the checks treat as not entered. The percentage
// darsad and the amount range are not parameters, so a test that needs them sets them on the
// returned line.
announcement_line line(const QString& part, const QString& fee, const QString& d1 = {}, const QString& d2 = {},
                       const QString& q1 = {}, const QString& q2 = {}) {
    announcement_line l;
    l.part = part;
    l.fee = fee;
    l.date1 = d1;
    l.date2 = d2;
    l.quantity1 = q1;
    l.quantity2 = q2;
    return l;
}

// Each case places one row after a row that is valid for both kinds, so a reported fault can come
// only from the second row. Faults of the announcement as a whole, with no lines or no date, are
// checked after the table and carry no row prefix.
TEST(announcement_check, first_fault_with_row_and_text) {
    const QString head = QStringLiteral("خطا در خط ");
    struct row_case {
        announcement_kind kind;
        announcement_line l;
        QString expected;  // empty: accepted
    };
    // A discount is either an amount or a percentage. This row gives both and is refused, as is
    // the row below that gives neither.
    announcement_line both = line(QStringLiteral("P1"), QStringLiteral("10"));
    both.darsad = QStringLiteral("5");
    announcement_line none = line(QString(), QString());
    // 100.5 lies just above the limit and 100 exactly on it. The pair proves that a full 100
    // percent is accepted and that a fraction over it is not cut off before the comparison.
    announcement_line over = line(QStringLiteral("P1"), QString());
    over.darsad = QStringLiteral("100.5");
    announcement_line hundred = line(QStringLiteral("P1"), QString());
    hundred.darsad = QStringLiteral("100");
    // Only the start of the amount range is filled in, with grouping commas. An empty end counts
    // as lower than the start, so the range is refused.
    announcement_line money = line(QStringLiteral("P1"), QStringLiteral("10"));
    money.money1 = QStringLiteral("5,000,000");
    // The date cases show that ranges are not symmetric: a start without an end is refused as
    // running backwards, while an end without a start is accepted as open from the beginning. The
    // quantity and amount cases test the refused half of the same rule.
    const std::vector<row_case> cases = {
        {announcement_kind::price, line(QStringLiteral("P1"), QString()), QStringLiteral(" في وارد نشده است . ")},
        {announcement_kind::price, line(QString(), QStringLiteral("5")), QStringLiteral(" کالا وارد نشده است . ")},
        {announcement_kind::price, line(QStringLiteral("P1"), QStringLiteral("5"), QStringLiteral("1403/01/01")),
         QStringLiteral(" تاريخ ابتدا از تاريخ انتها نبايد بزرگتر باشد . ")},
        {announcement_kind::price,
         line(QStringLiteral("P1"), QStringLiteral("5"), QString(), QStringLiteral("1403/01/01")), QString()},
        {announcement_kind::price,
         line(QStringLiteral("P1"), QStringLiteral("5"), QString(), QString(), QStringLiteral("3")),
         QStringLiteral(" تعداد ابتدا از تعداد انتها نبايد بزرگتر باشد . ")},
        {announcement_kind::discount, both, QStringLiteral(" مبلغ تخفيف و درصد تخفيف هر دو وارد شده است . ")},
        // The missing item is tested after the discount: a row with neither names the discount.
        {announcement_kind::discount, none, QStringLiteral(" مبلغ تخفيف و درصد تخفيف هيچکدام وارد نشده است . ")},
        {announcement_kind::discount, over, QStringLiteral(" درصد تخفيف نبايد از 100 بيشتر باشد . ")},
        {announcement_kind::discount, hundred, QString()},
        {announcement_kind::discount, money, QStringLiteral(" مبلغ ابتدا از مبلغ انتها نبايد بزرگتر باشد . ")},
    };
    for (const row_case& c : cases) {
        announcement a;
        a.date = QStringLiteral("1403/02/01");
        // The leading P0 row has a fee and no percentage, so it passes as a price row and as a
        // discount row.
        a.lines = {line(QStringLiteral("P0"), QStringLiteral("1")), c.l};
        if (c.kind == announcement_kind::discount) a.lines[0].fee = QStringLiteral("1");
        const auto f = salesmgmt::check_announcement(c.kind, a);
        // An empty expected text stands for a row that must pass. The message is read from f only
        // when the expectation fails, which is just when f holds a fault.
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(f) << f->message.toStdString();
            continue;
        }
        ASSERT_TRUE(f) << c.expected.toStdString();
        // The text counts rows from one and the row field from zero, so the second line gives "2"
        // in the message and 1 in f->row. A carriage return separates the number from the reason.
        EXPECT_EQ(f->message, head + QStringLiteral("2\r") + c.expected);
        EXPECT_EQ(f->row, 1);
    }

    // Without any lines the two kinds answer with different texts, so both are checked.
    announcement empty;
    empty.date = QStringLiteral("1403/02/01");
    EXPECT_EQ(salesmgmt::check_announcement(announcement_kind::price, empty)->message,
              QStringLiteral(" کالا وارد نشده است "));
    EXPECT_EQ(salesmgmt::check_announcement(announcement_kind::discount, empty)->message,
              QStringLiteral("ليست کالاها وارد نشده است "));
    announcement undated;
    // This is a date mask with nothing typed in. It is not an empty string, yet it must count as a
    // missing date, and the fault then names the field to return to.
    undated.date = QStringLiteral("    /  /  ");
    undated.lines = {line(QStringLiteral("P1"), QStringLiteral("5"))};
    const auto f = salesmgmt::check_announcement(announcement_kind::price, undated);
    EXPECT_EQ(f->message, QStringLiteral(" تاريخ وارد نشده است .... "));
    EXPECT_EQ(f->focus, QStringLiteral("MDATE"));
}

// Every test starts from newly created tables holding three items and no announcements, so serials
// begin at 1 and row counts can be compared with exact numbers.
class announcement_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        // A skip raised in the base SetUp ends only that function, so without this test the lines
        // below would go on to use a database that was never prepared.
        if (IsSkipped()) return;
        // Prices and discounts are stored in separate tables. sale_carbar_control receives the log
        // rows that the tests count to see which actions were recorded.
        masterdata_test::create_tables(conn(), {QStringLiteral("sale_price"), QStringLiteral("sale_takhfif"),
                                                QStringLiteral("stock_part"), QStringLiteral("file_person"),
                                                QStringLiteral("sale_carbar_control")});
        for (const char* p : {"P1", "P2", "P3"})
            masterdata_test::add_item(conn(), QLatin1String(p), QStringLiteral("كالا ") + QLatin1String(p));
    }
    // Values for the question marks in the condition are passed in v, in order. An empty condition
    // counts the whole table.
    int count(const QString& table, const QString& where = {}, const db::binds& v = {}) {
        return masterdata_test::count(conn(), table, where, v);
    }
    const salesmgmt::activity_user user{7, QStringLiteral("مدير")};
    // This guard holds both the edit and the delete right. The refusal checks further down build
    // guards that lack one of them.
    const rights_guard writer{{QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")}};
};

// The steps form one sequence, and each relies on the rows and serials left by the one before.
// Inserting or removing a step shifts the expected serials and log counts after it.
TEST_P(announcement_store_test, serials_rows_stale_saves_and_renumbering) {
    salesmgmt::announcement_store store(conn(), 1, announcement_kind::price, writer);
    // With no announcements stored there is no last serial at all, rather than a zero.
    EXPECT_FALSE(store.last_serial());

    announcement a;
    a.date = QStringLiteral("1403/02/01");
    a.person = QStringLiteral("C1");
    a.onvan = QStringLiteral(" عمومي ");
    // The first line mixes a grouped, fractional fee with an open start date, and the second fills
    // both ranges, so reading back covers entered and empty fields alike.
    a.lines = {line(QStringLiteral("P1"), QStringLiteral("1,250.5"), QString(), QStringLiteral("1403/05/01")),
               line(QStringLiteral("P2"), QStringLiteral("900"), QStringLiteral("1403/02/01"),
                    QStringLiteral("1403/03/01"), QStringLiteral("1"), QStringLiteral("10"))};
    EXPECT_EQ(store.save_new(a, user), 1);
    // Only announcement 1 keeps the buyer C1, which the search by buyer at the end depends on.
    a.person.clear();
    EXPECT_EQ(store.save_new(a, user), 2);
    EXPECT_EQ(store.save_new(a, user), 3);

    documents::document_identity fp;
    // fp keeps the identity of announcement 1 as it was at this reading. It is used again after
    // another save has made it out of date.
    const auto back = store.read(1, &fp);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->person, QStringLiteral("C1"));
    // The title was entered with a space on either side and is stored trimmed.
    EXPECT_EQ(back->onvan, QStringLiteral("عمومي"));
    ASSERT_EQ(back->lines.size(), 2u);
    EXPECT_EQ(back->lines[0].fee, QStringLiteral("1250"));  // whole rials, half to even
    // An empty date comes back as the blank mask, whereas an empty quantity comes back as an empty
    // string.
    EXPECT_EQ(back->lines[0].date1, QStringLiteral("    /  /  "));
    EXPECT_EQ(back->lines[0].quantity1, QString());
    EXPECT_EQ(back->lines[1].quantity2, QStringLiteral("10"));
    EXPECT_EQ(count(QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ? AND attach = ? AND name = ?"),
                    {QStringLiteral("درج"), QStringLiteral(" اعلاميه فروش محصولات شماره سريال 3"), user.name}),
              1);

    // Another user saves announcement 1 meanwhile: the save over the first reading is refused.
    salesmgmt::announcement_store other(conn(), 1, announcement_kind::price, writer);
    announcement theirs = *other.read(1);
    theirs.lines.pop_back();
    // The identity is taken just before the save, so it matches what is stored and the save goes
    // through.
    EXPECT_TRUE(other.save_existing(theirs, user, other.identity(1)));
    announcement mine = *back;
    mine.lines[0].fee = QStringLiteral("2000");
    // fp describes the two-line announcement, but one line is stored by now. The save returns
    // false and writes nothing, so the other user's single line is still there.
    EXPECT_FALSE(store.save_existing(mine, user, fp));
    EXPECT_EQ(store.read(1)->lines.size(), 1u);
    // The same content is accepted once it comes with a current identity. The save replaces the
    // whole announcement.
    EXPECT_TRUE(store.save_existing(mine, user, store.identity(1)));
    EXPECT_EQ(store.read(1)->lines[0].fee, QStringLiteral("2000"));
    // Two updates are logged, the other user's and the repeated one. The refused save left no log
    // row.
    EXPECT_EQ(count(QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ?"), {QStringLiteral("بروزآوري")}),
              2);

    // Deleting 2 of 3 renumbers 3 to 2; navigation follows the serials.
    EXPECT_EQ(store.remove(store.identity(2), user), 2);
    EXPECT_EQ(store.last_serial(), 2);
    EXPECT_EQ(store.next_serial(1), 2);
    EXPECT_FALSE(store.previous_serial(1));
    // Each announcement has two lines, so the former number 3 must have moved with both of its
    // rows.
    EXPECT_EQ(count(QStringLiteral("sale_price"), QStringLiteral("serial = 2")), 2);
    EXPECT_EQ(count(QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ?"), {QStringLiteral("حذف")}), 1);

    // A discount delete leaves the price serials alone.
    salesmgmt::announcement_store discounts(conn(), 1, announcement_kind::discount, writer);
    announcement d;
    d.date = QStringLiteral("1403/02/01");
    announcement_line dl = line(QStringLiteral("P3"), QString());
    dl.darsad = QStringLiteral("12.347");
    d.lines = {dl};
    // Discounts have a numbering of their own: the first one gets serial 1 although two price
    // announcements exist.
    EXPECT_EQ(discounts.save_new(d, user), 1);
    // Percentages are kept to two decimals, so 12.347 is read back as 12.35.
    EXPECT_EQ(discounts.read(1)->lines[0].darsad, QStringLiteral("12.35"));
    discounts.remove(discounts.identity(1), user);
    EXPECT_EQ(store.last_serial(), 2);

    // The store saves only for a user with the sales edit right and deletes only with the
    // delete right, whatever the screen allowed.
    salesmgmt::announcement_store reader(conn(), 1, announcement_kind::price,
                                         rights_guard({QStringLiteral("MENU_SALE_DELETEABLE")}));
    // This guard holds only the delete right, so both a new save and a save over an existing
    // announcement throw.
    EXPECT_THROW(reader.save_new(a, user), refusal);
    EXPECT_THROW(reader.save_existing(mine, user, store.identity(1)), refusal);
    salesmgmt::announcement_store editor(conn(), 1, announcement_kind::price,
                                         rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")}));
    EXPECT_THROW(editor.remove(store.identity(1), user), refusal);
    // The refused calls must leave no trace: the last serial and the fee saved earlier are
    // unchanged.
    EXPECT_EQ(store.last_serial(), 2);
    EXPECT_EQ(store.read(1)->lines[0].fee, QStringLiteral("2000"));

    // The search: one line per announcement, under the filters given.
    db::row_set all = store.search({});
    // Four rows are stored, two for each announcement, and the search returns two results.
    EXPECT_EQ(all.record_count(), 2);
    salesmgmt::announcement_store::search_filter by_buyer;
    by_buyer.person = QStringLiteral("C1");
    db::row_set one = store.search(by_buyer);
    ASSERT_EQ(one.record_count(), 1);
    one.move_first();
    EXPECT_EQ(one.integer(QStringLiteral("serial")), 1);
}

// Each announcement has its own fee, so the fee tells which one a row belongs to after serials
// have moved. The identities are read before the other user's delete and used after it.
TEST_P(announcement_store_test, a_save_or_delete_after_another_users_delete_never_lands_on_another_announcement) {
    salesmgmt::announcement_store store(conn(), 1, announcement_kind::price, writer);
    salesmgmt::announcement_store other(conn(), 1, announcement_kind::price, writer);
    for (const char* fee : {"100", "200", "300", "400"}) {
        announcement a;
        a.date = QStringLiteral("1403/02/01");
        a.lines = {line(QStringLiteral("P1"), QLatin1String(fee))};
        store.save_new(a, user);
    }
    documents::document_identity third, fourth;
    announcement mine = *store.read(3, &third);
    store.read(4, &fourth);
    // Another user deletes 1: the third moves to 2, the fourth to 3.
    other.remove(other.identity(1), user);
    // The copy on the screen still carries serial 3, which by now belongs to the fourth
    // announcement. The save follows the identity instead and returns 2, the serial where the
    // announcement stands.
    mine.serial = 3;
    mine.lines[0].fee = QStringLiteral("333");
    EXPECT_EQ(store.save_existing(mine, user, third), 2);
    EXPECT_EQ(count(QStringLiteral("sale_price"), QStringLiteral("serial = 2 AND fee = 333")), 1);
    EXPECT_EQ(count(QStringLiteral("sale_price"), QStringLiteral("serial = 3 AND fee = 400")), 1);
    // The delete of the fourth, shown under 4, takes it where it stands now.
    EXPECT_EQ(store.remove(fourth, user), 3);
    EXPECT_EQ(count(QStringLiteral("sale_price"), QStringLiteral("fee = 400")), 0);
    // Changed by another user meanwhile: neither saved over nor deleted.
    documents::document_identity second;
    announcement again = *store.read(1, &second);
    // The fee is changed directly in the table, behind the store. The stale identity must still be
    // noticed, so detection cannot depend on the change having gone through save_existing.
    conn().exec(QStringLiteral("UPDATE sale_price SET fee = 250 WHERE serial = 1"));
    again.lines[0].fee = QStringLiteral("999");
    // The two calls report the conflict differently: a save returns an empty result, a delete
    // throws a refusal.
    EXPECT_FALSE(store.save_existing(again, user, second));
    EXPECT_THROW(store.remove(second, user), refusal);
    EXPECT_EQ(count(QStringLiteral("sale_price")), 2);
    EXPECT_EQ(count(QStringLiteral("sale_price"), QStringLiteral("fee = 250")), 1);
}

TEST_P(announcement_store_test, a_save_beside_another_users_delete_finds_the_announcement_where_the_delete_left_it) {
    // One writer at a time on SQLite: the race is the server's.
    if (GetParam() != db::backend::postgres) return;
    salesmgmt::announcement_store store(conn(), 1, announcement_kind::price, writer);
    for (const char* fee : {"100", "200", "300"}) {
        announcement a;
        a.date = QStringLiteral("1403/02/01");
        a.lines = {line(QStringLiteral("P1"), QLatin1String(fee))};
        store.save_new(a, user);
    }
    documents::document_identity third;
    announcement mine = *store.read(3, &third);
    mine.lines[0].fee = QStringLiteral("333");
    // Another user's delete of the first is under way: the third stands under 2 once it commits.
    const auto theirs = database().open();
    salesmgmt::announcement_store other(*theirs, 1, announcement_kind::price, writer);
    // The transaction keeps the delete uncommitted until the explicit commit below, so the save
    // starts while the renumbering is still pending.
    db::transaction deleting(*theirs);
    other.remove(other.identity(1), user);
    std::optional<qint64> saved;
    // The save runs on another thread and writes to saved. The main thread leaves conn() and saved
    // alone until join has returned.
    runs_beside save(1, [&] { saved = store.save_existing(mine, user, third); });
    // The pause gives the save time to reach the point where it must wait. That nothing has
    // finished afterwards shows it is held up by the open delete and not working on the old
    // serials.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(save.finished(), 0);
    deleting.commit();
    for (const QString& e : save.join()) EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    // After the commit the save finds the third announcement under 2. Landing on 3 would miss it,
    // and the fee of 200 under serial 1 shows that its neighbour was not touched.
    EXPECT_EQ(saved, 2);
    EXPECT_EQ(count(QStringLiteral("sale_price")), 2);
    EXPECT_EQ(count(QStringLiteral("sale_price"), QStringLiteral("serial = 1 AND fee = 200")), 1);
    EXPECT_EQ(count(QStringLiteral("sale_price"), QStringLiteral("serial = 2 AND fee = 333")), 1);
}

TEST_P(announcement_store_test, a_save_over_another_users_change_replaces_it_only_where_it_still_stands) {
    salesmgmt::announcement_store store(conn(), 1, announcement_kind::price, writer);
    salesmgmt::announcement_store other(conn(), 1, announcement_kind::price, writer);
    for (const char* fee : {"100", "200", "300", "400"}) {
        announcement a;
        a.date = QStringLiteral("1403/02/01");
        a.lines = {line(QStringLiteral("P1"), QLatin1String(fee))};
        store.save_new(a, user);
    }
    // The change goes through the other store with a fresh identity, like a real save by a second
    // user. The assertion inside ends only this lambda, not the test that calls it.
    auto change = [&](qint64 serial, const char* fee) {
        announcement a = *other.read(serial);
        a.lines[0].fee = QLatin1String(fee);
        ASSERT_TRUE(other.save_existing(a, user, other.identity(serial)));
    };
    // Changed in place by another user, and a later announcement deleted meanwhile: the second
    // still stands under 2, and the screen's copy replaces it there.
    documents::document_identity second;
    // The server's day is taken before the first reading and handed to every changed_in_place call
    // below.
    const QString day = store.server_day();
    announcement mine = *store.read(2, &second);
    mine.lines[0].fee = QStringLiteral("222");
    change(2, "250");
    // Deleting the last announcement moves none of the earlier ones, so number 2 keeps its place.
    other.remove(other.identity(4), user);
    ASSERT_FALSE(store.save_existing(mine, user, second));
    // A refused save does not tell whether the announcement was changed or is gone.
    // changed_in_place returns the current identity only when it still stands under its serial,
    // and saving with that identity replaces the fee of 250 with 222.
    const std::optional<documents::document_identity> now = store.changed_in_place(second, day);
    ASSERT_TRUE(now);
    EXPECT_EQ(store.save_existing(mine, user, *now), 2);
    EXPECT_EQ(count(QStringLiteral("sale_price")), 3);
    EXPECT_EQ(count(QStringLiteral("sale_price"), QStringLiteral("serial = 2 AND fee = 222")), 1);
    EXPECT_EQ(count(QStringLiteral("sale_price"), QStringLiteral("fee = 250")), 0);

    // Deleted by another user, and the one that followed it, moved under its serial, changed too:
    // that one is not the announcement read and is never replaced.
    mine = *store.read(2, &second);
    // The former third announcement, with fee 300, moves to serial 2 and is then changed to 350.
    // Something is stored under the old serial, but it is a different announcement, so no identity
    // may be returned.
    other.remove(other.identity(2), user);
    change(2, "350");
    EXPECT_FALSE(store.save_existing(mine, user, second));
    EXPECT_FALSE(store.changed_in_place(second, day));
    // The same after an earlier one's delete moved the one read, changed, down to 1.
    documents::document_identity first;
    mine = *store.read(2, &first);
    announcement a;
    a.date = QStringLiteral("1403/02/01");
    a.lines = {line(QStringLiteral("P2"), QStringLiteral("500"))};
    // A third announcement is added so that after the delete of number 1 serial 2 is occupied
    // again, by P2. The one that was read, now with fee 360, has moved to 1, and neither of them
    // may be offered for replacement.
    store.save_new(a, user);
    change(2, "360");
    other.remove(other.identity(1), user);
    EXPECT_FALSE(store.save_existing(mine, user, first));
    EXPECT_FALSE(store.changed_in_place(first, day));
    // Nothing under the serial any more.
    EXPECT_FALSE(store.changed_in_place(store.identity(9), day));
    EXPECT_EQ(count(QStringLiteral("sale_price"), QStringLiteral("serial = 1 AND fee = 360")), 1);
    EXPECT_EQ(count(QStringLiteral("sale_price"), QStringLiteral("serial = 2 AND part = 'P2'")), 1);
}

TEST_P(announcement_store_test, lookups_apply_announcements_on_their_dates_only) {
    salesmgmt::announcement_store prices(conn(), 1, announcement_kind::price, writer);
    // 700 is the item's own price, which the lookup falls back on when no announcement applies.
    conn().exec(QStringLiteral("UPDATE stock_part SET price = 700 WHERE number = 'P1'"));
    announcement a;
    a.date = QStringLiteral("1403/02/01");
    // The quantity range of 1 to 100 covers the 2 asked for below, so only the date decides
    // whether this price applies.
    a.lines = {line(QStringLiteral("P1"), QStringLiteral("900"), QStringLiteral("1403/02/01"),
                    QStringLiteral("1403/02/31"), QStringLiteral("1"), QStringLiteral("100"))};
    prices.save_new(a, user);

    salesmgmt::announcement_store discounts(conn(), 1, announcement_kind::discount, writer);
    announcement d;
    d.date = QStringLiteral("1403/02/01");
    // The discount runs for part of the price period only. That gives days with neither, days with
    // the price alone and days with both.
    announcement_line dl = line(QStringLiteral("P1"), QString(), QStringLiteral("1403/02/10"),
                                QStringLiteral("1403/02/20"));
    dl.darsad = QStringLiteral("12.5");
    d.lines = {dl};
    discounts.save_new(d, user);

    // The discount of the whole-document look-up is on quantity × the price it found (2 × 900).
    struct day_case {
        QString date;
        qint64 price, discount, discount_on_price;
    };
    // The first and last day of a range both count: the discount holds on 02/10 and 02/20 and is
    // gone on 02/21. The single lookup takes 12.5 percent of the line amount of 1000, which is
    // 125. The document lookup takes it of 2 × 900 = 1800, which is 225.
    for (const day_case& c : std::vector<day_case>{{QStringLiteral("1403/01/31"), 700, 0, 0},
                                                   {QStringLiteral("1403/02/01"), 900, 0, 0},
                                                   {QStringLiteral("1403/02/10"), 900, 125, 225},
                                                   {QStringLiteral("1403/02/20"), 900, 125, 225},
                                                   {QStringLiteral("1403/02/21"), 900, 0, 0},
                                                   {QStringLiteral("1403/03/01"), 700, 0, 0}}) {
        sale_line_query q;
        q.item = QStringLiteral("P1");
        q.quantity = *core::quantity::from_whole(2);
        q.line_amount = core::money::from_rials(1000);
        q.date = c.date;
        EXPECT_EQ(lookup_sale_price(conn(), 1, q), whole(c.price)) << c.date.toStdString();
        EXPECT_EQ(lookup_discount(conn(), 1, q).rials(), c.discount) << c.date.toStdString();
        sale_line_query missing = q;
        // An unknown item in the same request yields zero price and zero discount in its own
        // position, and the known line beside it is still priced.
        missing.item = QStringLiteral("nothing");
        const std::vector<priced_line> both = lookup_priced_lines(conn(), 1, {q, missing});
        EXPECT_EQ(both[0].fee, whole(c.price)) << c.date.toStdString();
        EXPECT_EQ(both[0].discount.rials(), c.discount_on_price) << c.date.toStdString();
        EXPECT_TRUE(both[1].fee.is_zero() && both[1].discount.is_zero());
    }

    // A cancelled announcement no longer prices the line.
    announcement cancelled = *prices.read(1);
    // The announcement stays stored and is only marked as cancelled. The date 02/05 lies inside
    // its range, so the return to 700 can come only from that mark.
    cancelled.batel = true;
    ASSERT_TRUE(prices.save_existing(cancelled, user, prices.identity(1)));
    sale_line_query q;
    q.item = QStringLiteral("P1");
    q.quantity = *core::quantity::from_whole(2);
    q.date = QStringLiteral("1403/02/05");
    EXPECT_EQ(lookup_sale_price(conn(), 1, q), whole(700));
}

ZAVLIN_BOTH_BACKENDS(announcement_store_test);

}  // namespace
