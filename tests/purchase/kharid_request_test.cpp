// Purchase requests and the stock-level reports on both back-ends: numbering from the company's
// first request number and under concurrent saves, the checks in their order, the delete that
// renumbers every row pointing at a later request, the approval, the search of the request
// screen's search tab, the request's picture replaced or removed in one step, the reorder figures
// of a small warehouse computed by hand, and the request raised from a report.

#include <thread>

#include "../masterdata/masterdata_fixture.h"
#include "documents/request/request_queries.h"
#include "library/refusal.h"
#include "platform/core/exact_total.h"
#include "platform/db/transaction.h"
#include "purchase/kharid_request_store.h"
#include "purchase/stock_level_queries.h"
#include "stock/goods_request_control_store.h"
#include "test_db.h"

using namespace Qt::StringLiterals;
using purchase::kharid_request;
using purchase::kharid_request_line;
using purchase::stock_level_kind;

namespace {

// Sets up a small purchase company for the tests below: SetUp creates the tables, two items, one
// contract and a buyer's context, and the helpers build requests and warehouse documents from
// short texts. The tests drive the store through save, load, approve and remove, then check the
// rows behind it with count(), so both the returned result and what was written are pinned. They
// share ctx and the connection of the fixture; a test that needs another user, right or connection
// changes a copy of ctx.
class kharid_request_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip raised in the base SetUp only returns from that function, so the flag is tested
        // here before the connection is touched.
        if (IsSkipped()) return;
        db::connection& c = conn();
        // The list reaches beyond the purchase tables because a delete also renumbers pictures,
        // referrals, inbox rows and purchase lines, and because the stock reports read the
        // stock_book tables.
        masterdata_test::create_tables(
            c, {QStringLiteral("kharid_request"), QStringLiteral("kharid_request_radif"), QStringLiteral("stock_part"),
                QStringLiteral("kharid_setup"), QStringLiteral("gharar_sanad"), QStringLiteral("kharid_sanad_save"),
                QStringLiteral("kharid_carbar_control"), QStringLiteral("stock_carbar_control"),
                QStringLiteral("pictures"), QStringLiteral("sale_book"), QStringLiteral("sale_book_radif"),
                QStringLiteral("dabir_auto_arja"), QStringLiteral("dabir_inbox"),
                QStringLiteral("kharid_control_request"), QStringLiteral("stock_book"),
                QStringLiteral("stock_book_radif"), QStringLiteral("kharid_request_person"),
                QStringLiteral("file_person")});
        // The names matter later: loaded lines and report rows are compared with these exact
        // texts.
        masterdata_test::add_item(c, QStringLiteral("P1"), QStringLiteral("پيچ"));
        masterdata_test::add_item(c, QStringLiteral("P2"), QStringLiteral("مهره"));
        // G-1 is the one registered contract, so a line naming G-9 has an unknown one.
        c.exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, company) VALUES (1, 'G-1', 1)"));
        ctx.conn = &c;
        ctx.company = 1;
        // user_name is what an approval records and later compares, and today becomes the approval
        // date, so the tests can expect fixed texts for both.
        ctx.user_serial = 3;
        ctx.user_name = QStringLiteral("خريدار");
        ctx.today = QStringLiteral("1403/05/01");
        // These two rights let the shared context save, approve and delete. The tests on missing
        // rights build their own guard.
        ctx.rights = rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE"), QStringLiteral("MENU_KHARID_DELETEABLE")});
    }

    // The parsed quantity is dereferenced unchecked, so the text must be a valid number. The part
    // is read as UTF-8 and the quantity as Latin-1. quantity_given keeps its default, and a test
    // that wants a missing quantity clears it by hand.
    static kharid_request_line line(qint64 radif, const char* part, const char* quantity) {
        kharid_request_line l;
        l.radif = radif;
        l.part = QString::fromUtf8(part);
        l.quantity = *core::quantity::parse(QString::fromLatin1(quantity));
        return l;
    }
    // The built requests all carry the same unit and requester. The delete test relies on this:
    // its restricted user matches them all until a row is moved to another unit by SQL.
    static kharid_request request(std::vector<kharid_request_line> lines) {
        kharid_request r;
        r.date = QStringLiteral("1403/04/10");
        r.vahead = QStringLiteral("توليد");
        r.name_person = QStringLiteral("رضايي");
        r.lines = std::move(lines);
        return r;
    }
    // A context without a connection, which is the default argument, means the fixture's own ctx.
    // The request is passed as new with an empty identity; a request saved again passes false and
    // the identity it was loaded with. A refusal is reported as a failure with its message, yet
    // the test goes on with whatever serial came back.
    qint64 save_new(const kharid_request& r, purchase::kharid_request_context on = {}) {
        purchase::kharid_request_store store(on.conn ? on : ctx);
        const auto out = store.save({r, true, {}}, nullptr);
        EXPECT_TRUE(out.done()) << (out.refused ? out.refused->message().toStdString() : std::string());
        return out.serial;
    }
    // The condition goes in as SQL text, so it suits only the literals written in these tests.
    // Left empty, it counts the whole table.
    qint64 count(const char* table, const QString& where = {}) {
        return masterdata_test::count(conn(), QString::fromLatin1(table), where);
    }
    // A final warehouse document of the company with one line per (part, received, issued).
    void document(qint64 serial, int kind, const char* date, const char* stock,
                  std::vector<std::tuple<const char*, const char*, const char*>> lines, int final_mark = 1,
                  int batel = 0) {
        // The header's key includes the kind: document 1 of kind 1 and document 1 of kind 2 stand
        // side by side in the reports test. With the defaults the document is final and not
        // cancelled, which is what the reports count.
        conn().exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, \"date\", stock, final, batel, company) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 1)"),
                    {serial, kind, QString::fromLatin1(date), QString::fromLatin1(stock), final_mark, batel});
        // Lines are numbered from 0 in the order given, so a document of two lines uses 0 and 1. A
        // test that adds a line to it by SQL must pick a free number, as the one inserted with
        // radif 5 does.
        int radif = 0;
        for (const auto& [part, in, out] : lines)
            conn().exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, radif, part, i_quantity, "
                                       "o_quantity, company) VALUES (?, ?, ?, ?, ?, ?, 1)"),
                        {serial, kind, radif++, QString::fromLatin1(part), QString::fromLatin1(in),
                         QString::fromLatin1(out)});
    }

    // Built afresh in SetUp for each test. It holds a plain pointer to the fixture's connection,
    // so a copy used on another thread must get a connection of its own first.
    purchase::kharid_request_context ctx;
};

TEST_P(kharid_request_test, requests_are_numbered_from_the_first_request_number_with_their_rows) {
    // With no request stored yet the first number comes from this setting, 500, and the next save
    // continues from the stored one to 501.
    conn().exec(QStringLiteral("INSERT INTO kharid_setup (company, first_request) VALUES (1, 500)"));
    // Line numbers 1 and 3 leave a gap that must survive the save, and 12.346 has one decimal more
    // than is kept: it is read back as 12.35.
    EXPECT_EQ(save_new(request({line(1, "P1", "2"), line(3, "P2", "12.346")})), 500);
    EXPECT_EQ(save_new(request({line(1, "P1", "1")})), 501);

    purchase::kharid_request_store store(ctx);
    const auto loaded = store.load(500);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->request.lines.size(), 2u);
    EXPECT_EQ(loaded->request.lines[1].radif, 3);  // a blank grid row leaves its gap
    EXPECT_EQ(loaded->request.lines[1].part_name, QStringLiteral("مهره"));
    EXPECT_EQ(loaded->request.lines[1].quantity, *core::quantity::parse(u"12.35"));
    // A request not yet approved holds the blank date mask, spaces between the slashes, and not an
    // empty text. Code that tests for a missing approval date must know this form.
    EXPECT_EQ(loaded->request.tayid_date, QStringLiteral("    /  /  "));
    // Two logs are written per save: the document's own history, where kind 17 is the request, and
    // the user log, whose text carries the request number after a leading space.
    EXPECT_EQ(count("kharid_sanad_save", QStringLiteral("no_sanad = 17 AND sanad = 500 AND amal = 'درج'")), 1);
    EXPECT_EQ(count("kharid_carbar_control", QStringLiteral("amal = 'درج' AND attach = ' درخواست خريد شماره 501'")), 1);

    // Saved again after an approval was withdrawn: the approved quantities go back to 0.
    conn().exec(QStringLiteral("UPDATE kharid_request_radif SET quantity_ok = 2 WHERE serial = 500"));
    // The request is loaded after the update, so its first line carries an approved quantity of 2
    // into the save. The zero found afterwards therefore comes from the save itself and not from
    // the values passed in.
    auto again = store.load(500);
    ASSERT_TRUE(again);
    // The identity that came with the load goes back with the request, and the false marks it as
    // an existing one. The save then logs an update and no second insert.
    const auto out = store.save({again->request, false, again->identity}, nullptr);
    ASSERT_TRUE(out.done());
    EXPECT_EQ(count("kharid_request_radif", QStringLiteral("serial = 500 AND quantity_ok <> 0")), 0);
    EXPECT_EQ(count("kharid_carbar_control", QStringLiteral("amal = 'بروزآوري'")), 1);
}

TEST_P(kharid_request_test, the_checks_refuse_in_their_order_and_write_nothing) {
    // These two settings make the centre and the second attribute mandatory. Without them the
    // lines lacking one would not be refused for it.
    conn().exec(QStringLiteral("INSERT INTO kharid_setup (company, alzam_center_request, alzam_kharid_request) "
                               "VALUES (1, 1, 1)"));
    // Takes the line by value and returns the filled copy, so each case owns its line. An empty
    // contract means none was entered, which passes; only a contract that is filled and unknown is
    // refused.
    auto with = [](kharid_request_line l, const char* center, const char* dish_serial, const char* gharar = "") {
        l.center = QString::fromLatin1(center);
        l.dish_serial = QString::fromLatin1(dish_serial);
        l.gharar = QString::fromLatin1(gharar);
        return l;
    };
    // Each case is complete except for the fault it is about, so the message received shows which
    // check spoke. This one fails only by its approved flag.
    kharid_request approved = request({with(line(1, "P1", "1"), "10", "x")});
    approved.tayid = true;
    kharid_request no_unit = request({with(line(1, "P1", "1"), "10", "x")});
    // A unit of blanks alone counts as not entered.
    no_unit.vahead = QStringLiteral("  ");
    kharid_request long_unit = no_unit;
    // 21 letters, one more than the 20 allowed, so the limit is tested at its edge.
    long_unit.vahead = QString(21, QChar(0x0628));
    kharid_request no_date = request({with(line(1, "P1", "1"), "10", "x")});
    // The empty date mask is treated as no date, just as an empty text would be on the screen.
    no_date.date = QStringLiteral("    /  /  ");
    kharid_request_line no_quantity = with(line(1, "P1", "0"), "10", "x");
    // line() turns "0" into a quantity of zero; the cleared flag is what says that the cell was
    // left empty.
    no_quantity.quantity_given = false;
    // Messages on a line put carriage returns between the line number and the reason: two before
    // the centre and attribute texts, one before the contract, item and quantity texts. The
    // comparison is exact, so this spacing and the blanks around the texts are part of what is
    // kept.
    const QString cr = QStringLiteral("\r");
    // The last case has a line without an item and also without centre or attribute, though both
    // are mandatory. It gets the message that no item was entered, so a line with no item is
    // passed over before the checks on its other cells, and a request made only of such lines is
    // refused as empty.
    const struct {
        kharid_request r;
        QString message;
    } cases[] = {
        {approved, QStringLiteral(" سند تاييد شده ميباشد .... ثبت امكان پذير نيست  ")},
        {no_unit, QStringLiteral(" نام واحد درخواست كننده بايد حتما وارد شود .... ثبت امكان پذير نيست  ")},
        {long_unit, QStringLiteral(" نام واحد درخواست كننده بيش از 20 حرف است .... ثبت امكان پذير نيست  ")},
        {no_date, QStringLiteral(" تاريخ وارد نشده است .... ثبت امكان پذير نيست  ")},
        {request({with(line(1, "P1", "1"), "10", "x"), with(line(2, "P1", "1"), "", "x")}),
         QStringLiteral("خطا در خط 2") + cr + cr + QStringLiteral(" مركز وارد نشده است مشخص نمودن مركز الزامي ميباشد ")},
        {request({with(line(1, "P1", "1"), "10", "")}),
         QStringLiteral("خطا در خط 1") + cr + cr + QStringLiteral(" مشخصه وارد نشده است اجبار در ورود مشخصه وجود دارد ")},
        {request({with(line(1, "P1", "1"), "10", "x", "G-9")}),
         QStringLiteral("خطا در خط 1") + cr + QStringLiteral(" شماره قرارداد ثبت نشده ميباشد . ")},
        {request({with(line(1, "NOPE", "1"), "10", "x")}),
         QStringLiteral("خطا در خط 1") + cr + QStringLiteral(" كالا بطور صحيح وارد نشده است . ")},
        {request({no_quantity}), QStringLiteral("خطا در خط 1") + cr + QStringLiteral(" تعداد درخواست وارد نشده است . ")},
        {request({line(1, "", "1")}), QStringLiteral(" كالايي وارد نشده است .... ثبت امكان پذير نيست  ")},
    };
    purchase::kharid_request_store store(ctx);
    for (const auto& k : cases) {
        const auto out = store.save({k.r, true, {}}, nullptr);
        // The message is read through out.refused, so a case that was saved by mistake must stop
        // the test here.
        ASSERT_TRUE(out.refused) << k.message.toStdString();
        EXPECT_EQ(out.refused->message(), k.message);
    }
    // A refusal leaves neither a request nor an entry in the user log, so one request count alone
    // would not be enough.
    EXPECT_EQ(count("kharid_request"), 0);
    EXPECT_EQ(count("kharid_carbar_control"), 0);
    // A line with only the second attribute passes.
    EXPECT_EQ(save_new(request({with(line(1, "P1", "1"), "10", "x")})), 1);
}

TEST_P(kharid_request_test, concurrent_saves_and_direct_requests_get_distinct_dense_serials) {
    // Four threads write eight requests each, 32 in all, through both ways of creating one, so the
    // two must share one numbering.
    constexpr int clients = 4, each = 8;
    // One slot per thread, sized before the threads start, lets them report without a lock. The
    // vector must not grow while they run.
    std::vector<QString> errors(clients);
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        // t is captured by value because the loop changes it while earlier threads are still
        // running; the rest is captured by reference and outlives the threads, which are joined
        // below.
        threads.emplace_back([&, t] {
            try {
                // Each thread opens its own connection and puts it in its copy of the context
                // before making the store, so the transactions really compete. The connection is
                // declared first and so is destroyed after the store that uses it.
                auto c = database().open();
                purchase::kharid_request_context mine = ctx;
                mine.conn = c.get();
                purchase::kharid_request_store store(mine);
                for (int i = 0; i < each; ++i) {
                    // Even and odd threads start on different sides: at i = 0 threads 0 and 2 save
                    // while 1 and 3 write directly, and they swap at each step. Both paths are
                    // thus likely to meet at the same number.
                    if ((t + i) % 2) {
                        purchase::direct_kharid_request d;
                        d.attach = QStringLiteral(" از گزارش");
                        d.lines = {line(1, "P1", "3")};
                        store.write_direct(d);
                    } else {
                        const auto out = store.save({request({line(1, "P2", "1")}), true, {}}, nullptr);
                        // A refusal is a result and not an exception, so it has to be noted apart
                        // from the database errors caught below.
                        if (!out.done()) errors[size_t(t)] = QStringLiteral("refused");
                    }
                }
            } catch (const db::db_error& e) {
                // An exception leaving a thread's function would end the whole program, so a
                // database error is turned into text and checked on the main thread.
                errors[size_t(t)] = e.message() + QStringLiteral(" | ") + e.native();
            }
        });
    }
    // Joining comes before reading the error slots and the table; until then the threads may still
    // write to them.
    for (auto& th : threads) th.join();
    for (const QString& e : errors) EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    db::row_set rs = conn().query(QStringLiteral("SELECT serial FROM kharid_request WHERE company = 1 ORDER BY serial"));
    ASSERT_EQ(rs.record_count(), clients * each);
    // Row i must hold serial i + 1, so the sorted serials are exactly 1 to 32. A number given
    // twice or a number lost to a retry would both break this.
    for (int i = 0; i < rs.record_count(); ++i) EXPECT_EQ(rs.value_at(i, 0).toLongLong(), i + 1);
    // Each request has one line, so equal counts show that no request was stored without its line
    // and no line written twice.
    EXPECT_EQ(count("kharid_request_radif"), clients * each);
}

// After a delete a restricted user is shown the first request of his unit and requester above the
// deleted serial (the one that moved onto it not included), else his last; everyone else the
// request now holding the deleted serial.
TEST_P(kharid_request_test, a_delete_shows_the_next_request_the_user_may_see) {
    // The unit and requester that request() gives each request, so this user sees them all except
    // the one moved to another unit.
    const purchase::kharid_request_control mine{QStringLiteral("توليد"), QStringLiteral("رضايي")};
    // Each case starts from requests 1 to 5. Deleting 2 turns 3, 4 and 5 into 2, 3 and 4: the
    // unrestricted user sees 2, the restricted one 3, or 4 when the old 4, now 3, belongs to
    // another unit. Deleting 4 turns 5 into 4 and leaves nothing above it, so the last own request
    // is shown: 4, or 3 when the old 5 is another unit's.
    const struct {
        const char* name;
        qint64 deleted;
        std::optional<purchase::kharid_request_control> control;
        qint64 other;  // the request of another unit (0: none)
        qint64 shown;
    } cases[] = {{"unrestricted", 2, std::nullopt, 0, 2},
                 {"restricted", 2, mine, 0, 3},
                 {"restricted over another unit's request", 2, mine, 4, 4},
                 {"restricted, nothing above", 4, mine, 0, 4},
                 {"restricted, the last is another unit's", 4, mine, 5, 3}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The cases share one database, and numbering continues from what is stored, so both
        // tables are emptied to make each case start at 1 again.
        conn().exec(QStringLiteral("DELETE FROM kharid_request"));
        conn().exec(QStringLiteral("DELETE FROM kharid_request_radif"));
        for (int i = 0; i < 5; ++i) save_new(request({line(1, "P1", "1")}));
        // The unit is changed under the old number, before the delete, so the row is found one
        // lower when its number was above the deleted one.
        if (k.other) conn().exec(QStringLiteral("UPDATE kharid_request SET vahead = 'اداري' WHERE serial = ?"), {k.other});
        purchase::kharid_request_store store(ctx);
        auto loaded = store.load(k.deleted);
        ASSERT_TRUE(loaded);
        // The callback stands for the user's answer to the question before the delete; returning
        // true confirms it.
        const auto out = store.remove(*loaded, k.control, [](const QString&) { return true; });
        ASSERT_TRUE(out.deleted);
        EXPECT_EQ(out.show_serial, k.shown);
    }
}

TEST_P(kharid_request_test, a_delete_renumbers_every_row_that_points_at_a_later_request) {
    for (int i = 0; i < 5; ++i) save_new(request({line(1, "P1", "1")}));
    db::connection& c = conn();
    for (int s = 1; s <= 5; ++s) {
        // Kinds 15 and 16 are the picture of the request and that of its approval, so each request
        // has two rows to be moved together.
        c.exec(QStringLiteral("INSERT INTO pictures (sanad, radif, no_sanad, company) VALUES (?, 1, 15, 1), "
                              "(?, 1, 16, 1)"),
               {s, s});
        // The referral holds the kind as the number 23 and the inbox as the text '23', so the
        // delete has to match each table in its own form.
        c.exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, no, company) VALUES (?, 23, 1)"), {s});
        c.exec(QStringLiteral("INSERT INTO dabir_inbox (sanad, no, company) VALUES (?, '23', 1)"), {s});
        // Adds the approval's history, kind 18, next to the kind 17 rows that the saves have
        // already written. Both must follow the request.
        c.exec(QStringLiteral("INSERT INTO kharid_sanad_save (sanad, no_sanad, company) VALUES (?, 18, 1)"), {s});
        c.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, request_number, company) "
                               "VALUES (?, 2, 1, ?, 1)"),
               {100 + s, s});
    }
    // Another kind's referral with the same number stays.
    c.exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, no, company) VALUES (4, 20, 1)"));
    purchase::kharid_request_store store(ctx);
    auto third = store.load(3);
    ASSERT_TRUE(third);
    int asked = 0;
    // The comma expression counts the call and then answers true, so the test can check that the
    // question is put exactly once.
    const auto out = store.remove(*third, std::nullopt, [&](const QString&) { return ++asked, true; });
    ASSERT_TRUE(out.deleted);
    EXPECT_EQ(asked, 1);
    // The old request 4 now holds number 3 and is the one shown.
    EXPECT_EQ(out.show_serial, 3);
    EXPECT_EQ(count("kharid_request"), 4);
    // After the shift the highest number must be vacant. A row still carrying 5 would be one the
    // renumbering missed.
    EXPECT_EQ(count("kharid_request_radif", QStringLiteral("serial = 5")), 0);
    for (const char* t : {"pictures", "kharid_sanad_save"}) EXPECT_EQ(count(t, QStringLiteral("sanad = 5")), 0) << t;
    // The two pictures now under 4 are those of the old request 5. If the old 4's had not moved
    // down to 3 first, there would be four here.
    EXPECT_EQ(count("pictures", QStringLiteral("sanad = 4")), 2);
    EXPECT_EQ(count("dabir_auto_arja", QStringLiteral("no = 23 AND daftar_num = 5")), 0);
    // The row with number 4 is above the deleted 3 and would have become 3 if the kind were left
    // out of the condition.
    EXPECT_EQ(count("dabir_auto_arja", QStringLiteral("no = 20 AND daftar_num = 4")), 1);
    EXPECT_EQ(count("dabir_inbox", QStringLiteral("sanad = 5")), 0);
    // The purchase line of the deleted request is unlinked; the later ones follow their request.
    EXPECT_EQ(count("sale_book_radif", QStringLiteral("serial = 103 AND request_number = 0")), 1);
    EXPECT_EQ(count("sale_book_radif", QStringLiteral("serial = 105 AND request_number = 4")), 1);
    EXPECT_EQ(count("kharid_carbar_control", QStringLiteral("amal = 'حذف' AND attach = ' درخواست خريد شماره 3'")), 1);

    // A request loaded before another user's delete is not deleted in its place.
    auto stale = store.load(4);
    ASSERT_TRUE(stale);
    auto first = store.load(1);
    ASSERT_TRUE(store.remove(*first, std::nullopt, nullptr).deleted);
    const auto refused = store.remove(*stale, std::nullopt, nullptr);
    EXPECT_FALSE(refused.deleted);
    ASSERT_TRUE(refused.refused);
    // Five requests less the two confirmed deletes; the refused one took nothing.
    EXPECT_EQ(count("kharid_request"), 3);
}

TEST_P(kharid_request_test, the_search_narrows_by_each_filled_field_with_values_bound) {
    db::connection& c = conn();
    // Request 4 belongs to company 2 but copies values that the filters look for, such as the
    // requester, the unit and the urgent remark. It would turn up in several cases if the company
    // condition were lost.
    c.exec(QStringLiteral(
        "INSERT INTO kharid_request (serial, \"date\", person, name_person, vahead, tayid, tayid_date, batel, attach, "
        "company) VALUES (1, '1403/01/10', '', 'رضايي', 'توليد', 0, '    /  /  ', 0, 'عادي 500', 1), "
        "(2, '1403/02/05', '', 'احمدي', 'اداري', 0, '    /  /  ', 0, 'فوري براي تعمير', 1), "
        "(3, '1403/03/01', '', 'رضايي', 'توليد', 0, '    /  /  ', 0, '50% پيش', 1), "
        "(4, '1403/02/06', '', 'رضايي', 'توليد', 0, '    /  /  ', 0, 'فوري', 2)"));
    // The lines are placed so that a condition met on two different lines gives a wrong hit.
    // Request 3 has P1 with 5 and P2 with 15, so it must not answer P1 from 10 upwards. Request 1
    // has B-1 and B-9, one below and one above the range B-2 to B-5, so only request 2 with B-4
    // may answer.
    c.exec(QStringLiteral(
        "INSERT INTO kharid_request_radif (serial, radif, part, quantity, quantity_ok, center, projeh, gharar, "
        "description, dish, dish_serial, company) VALUES "
        "(1, 1, 'P1', 12, 0, 'C1', 'J1', 'G-1', '', 'بشکه', 'B-1', 1), "
        "(1, 2, 'P2', 3, 0, '', '', '', '', '', 'B-9', 1), "
        "(2, 1, 'P2', 20, 0, 'C2', '', '', '', 'گالن', 'B-4', 1), "
        "(3, 1, 'P1', 5, 0, 'C1', 'J2', '', '', '', '', 1), "
        "(3, 2, 'P2', 15, 0, '', '', '', '', '', '', 1), "
        "(4, 1, 'P1', 12, 0, 'C1', '', '', '', '', '', 2)"));
    using filter = documents::goods_request_filter;
    // Starts from an empty filter and sets only the named fields, so each case shows just what it
    // narrows by. A field left empty adds no condition.
    auto with = [](auto set) {
        filter f;
        set(f);
        return f;
    };
    // In the quantity case "1,5" is read as 15 once the comma is dropped, so 10 to 15 finds the 12
    // of request 1 and the 15 of request 3 but not the 20 of request 2. In the remark cases
    // request 1 holds "500": an unescaped "50%" or "5_0" would match it as a pattern. The texts
    // with quotes must find nothing, as no stored value equals or contains them.
    const struct {
        const char* what;
        filter f;
        std::vector<qint64> serials;
    } cases[] = {
        {"nothing filled: the company's requests", {}, {1, 2, 3}},
        {"serial range", with([](filter& f) { f.serial_from = u"2"_s; f.serial_to = u"3"_s; }), {2, 3}},
        {"date range, the empty date adds nothing",
         with([](filter& f) { f.date_from = u"1403/02/01"_s; f.date_to = u"    /  /  "_s; }), {2, 3}},
        {"requester", with([](filter& f) { f.name_person = u"رضايي"_s; }), {1, 3}},
        {"unit", with([](filter& f) { f.vahead = u"اداري"_s; }), {2}},
        {"item", with([](filter& f) { f.part = u"P1"_s; }), {1, 3}},
        {"quantity range, a thousands comma dropped",
         with([](filter& f) { f.quantity_from = u"10"_s; f.quantity_to = u"1,5"_s; }), {1, 3}},
                {"item and quantity on the same line",
         with([](filter& f) { f.part = u"P1"_s; f.quantity_from = u"10"_s; }), {1}},
        {"remark containing a text", with([](filter& f) { f.attach = u"فوري"_s; }), {2}},
        {"a percent sign in a remark stands for itself", with([](filter& f) { f.attach = u"50%"_s; }), {3}},
        {"an underscore in a remark stands for itself", with([](filter& f) { f.attach = u"5_0"_s; }), {}},
        {"centre", with([](filter& f) { f.center = u"C1"_s; }), {1, 3}},
        {"project", with([](filter& f) { f.projeh = u"J2"_s; }), {3}},
        {"contract", with([](filter& f) { f.gharar = u"G-1"_s; }), {1}},
        {"first attribute", with([](filter& f) { f.dish = u"گالن"_s; }), {2}},
        {"second attribute range", with([](filter& f) { f.dish_serial_from = u"B-2"_s; f.dish_serial_to = u"B-5"_s; }),
         {2}},
        {"a quote is a value, not SQL", with([](filter& f) { f.name_person = u"x' OR '1'='1"_s; }), {}},
        {"a remark that looks like SQL is a value too", with([](filter& f) { f.attach = u"' OR 1=1 --"_s; }), {}},
        {"delivery fields are not the purchase book's", with([](filter& f) { f.name_driver = u"كريمي"_s; }),
         {1, 2, 3}},
    };
    for (const auto& k : cases) {
        // The book argument decides which fields count: a driver's name is set in one case and
        // changes nothing for the purchase book.
        db::row_set found = documents::search_goods_requests(c, 1, k.f, documents::request_book::purchase);
        std::vector<qint64> serials;
        // The serials are collected in the order returned, so the comparison also pins the
        // ascending order and that a request with two matching lines is listed once.
        for (found.move_first(); !found.eof(); found.move_next())
            serials.push_back(found.value(QStringLiteral("serial")).toLongLong());
        EXPECT_EQ(serials, k.serials) << k.what;
    }
    // A number box holding something else is refused.
    EXPECT_THROW(documents::search_goods_requests(c, 1, with([](filter& f) { f.serial_from = u"1x"_s; }),
                                                  documents::request_book::purchase),
                 refusal);
}

TEST_P(kharid_request_test, the_picture_is_replaced_or_removed_in_one_step_and_follows_renumbering) {
    for (int i = 0; i < 3; ++i) save_new(request({line(1, "P1", "1")}));
    db::connection& c = conn();
    // The approval's picture of the same request is another kind and stays.
    c.exec(QStringLiteral("INSERT INTO pictures (sanad, radif, no_sanad, company) VALUES (3, 1, 16, 1)"));
    purchase::kharid_request_store store(ctx);
    // This copy is kept on purpose and used again after the renumbering, when its number 3 no
    // longer exists.
    auto third = store.load(3);
    ASSERT_TRUE(third);
    const QByteArray first("first picture"), second("second picture");
    store.save_picture(*third, first);
    // The second save must replace the first. A plain insert would leave two rows of kind 15, or
    // fail on the key.
    store.save_picture(*third, second);
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 15")), 1);
    EXPECT_EQ(store.picture(3), std::optional<QByteArray>(second));
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 15 AND sanad = 3 AND radif = 1 AND company = 1")), 1);

    // Deleting request 2 renumbers request 3 and its pictures with it.
    auto two = store.load(2);
    // Request 3 becomes 2, and both its pictures must be found under the new number.
    ASSERT_TRUE(store.remove(*two, std::nullopt, nullptr).deleted);
    EXPECT_EQ(store.picture(2), std::optional<QByteArray>(second));
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 16 AND sanad = 2")), 1);

    // The request as loaded before the renumbering is gone: refused, and nothing is written.
    try {
        // The copy still says 3 while only 1 and 2 are left. The store has to check the loaded
        // request against the stored one before writing, or the picture would hang on a number
        // that no request holds.
        store.save_picture(*third, first);
        // Reached only when nothing was thrown. Without it a save that wrongly succeeded would
        // pass unnoticed.
        ADD_FAILURE() << "a stale request's picture was saved";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است ."));
    }
    EXPECT_EQ(store.picture(2), std::optional<QByteArray>(second));

    // An approved request keeps its picture on save and on delete.
    auto shown = store.load(2);
    ASSERT_TRUE(shown);
    // The flag is set only in the loaded copy and not in the database, so the refusal seen here is
    // decided from the request handed to the store.
    shown->request.tayid = true;
    for (bool remove : {false, true}) {
        try {
            // The first round saves and the second deletes; both must stop on the same message.
            remove ? store.delete_picture(*shown) : store.save_picture(*shown, first);
            ADD_FAILURE() << "an approved request's picture changed";
        } catch (const refusal& r) {
            EXPECT_EQ(r.message(), QStringLiteral(" سند تاييد شده ميباشد .... ثبت امكان پذير نيست  "));
        }
    }
    EXPECT_EQ(store.picture(2), std::optional<QByteArray>(second));

    // Saving an empty display removes it, as does deleting; the approval's picture stays.
    shown->request.tayid = false;
    store.save_picture(*shown, QByteArray());
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 15")), 0);
    // A picture is put back first, so that the delete has a row to remove and the count of 0 after
    // it means something.
    store.save_picture(*shown, first);
    store.delete_picture(*shown);
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 15")), 0);
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 16")), 1);

    // A user who may not change purchase documents changes no picture of a request.
    purchase::kharid_request_context clerk = ctx;
    // The right to open the request screen is not the right to change purchase documents. The
    // guard is replaced whole, so the rights of ctx do not carry over.
    clerk.rights = rights_guard({QStringLiteral("MENU_KHARID_REQUEST")});
    purchase::kharid_request_store clerks(clerk);
    // Both kinds of picture ask for the right. The request is the unapproved copy from above, so
    // the approval check is not what refuses.
    EXPECT_THROW(clerks.save_picture(*shown, first), refusal);
    EXPECT_THROW(clerks.save_approval_picture(*shown, first), refusal);
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 15")), 0);
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 16")), 1);
}

TEST_P(kharid_request_test, the_approver_alone_changes_or_withdraws_an_approval) {
    const qint64 s = save_new(request({line(1, "P1", "10"), line(2, "P2", "4")}));
    purchase::kharid_request_store store(ctx);
    auto loaded = store.load(s);
    // approve() takes two requests: the one as loaded, to find and compare the stored row, and the
    // one as shown, with the user's changes. Only the second is altered here.
    kharid_request shown = loaded->request;
    shown.tayid = true;
    shown.lines[1].quantity_ok = *core::quantity::parse(u"5");
    auto out = store.approve(*loaded, shown);
    ASSERT_TRUE(out.refused);
    EXPECT_EQ(out.refused->message(),
              QStringLiteral("خطا در خط 2\r تعداد تاييد شده از تعداد درخواست شده بيشتر است "));
    // Approving exactly the quantity asked for is allowed, and so is approving less: 4 of 4 and 7
    // of 10.
    shown.lines[1].quantity_ok = *core::quantity::parse(u"4");
    shown.lines[0].quantity_ok = *core::quantity::parse(u"7");
    ASSERT_TRUE(store.approve(*loaded, shown).done());
    // Loaded again because the approval changed the stored row; the later calls must start from
    // the approved state.
    loaded = store.load(s);
    EXPECT_TRUE(loaded->request.tayid);
    // The name and the date were not filled in the request passed in. They come from the context's
    // user and its date.
    EXPECT_EQ(loaded->request.name_person_ok, QStringLiteral("خريدار"));
    EXPECT_EQ(loaded->request.tayid_date, QStringLiteral("1403/05/01"));
    EXPECT_EQ(loaded->request.lines[0].quantity_ok, *core::quantity::parse(u"7"));
    // The approval has a history kind of its own, 18, apart from the 17 written when the request
    // is saved.
    EXPECT_EQ(count("kharid_sanad_save", QStringLiteral("no_sanad = 18 AND amal = 'ثبت'")), 1);
    // Neither saved nor deleted on the entry screen while approved.
    EXPECT_TRUE(store.save({loaded->request, false, loaded->identity}, nullptr).refused);
    EXPECT_TRUE(store.remove(*loaded, std::nullopt, nullptr).refused);

    // Another user can neither keep nor withdraw it.
    purchase::kharid_request_context other = ctx;
    // Only the name is changed and the user's serial stays the same, yet the approval is refused:
    // the approver is recognised by the stored name.
    other.user_name = QStringLiteral("ديگري");
    purchase::kharid_request_store theirs(other);
    // The request is passed unchanged, still approved. Even confirming the existing approval is
    // refused for another user.
    EXPECT_EQ(theirs.approve(*loaded, loaded->request).refused->message(),
              QStringLiteral(" درخواست توسط کاربر ديگري قبلا تاييد شده ميباشد \r\r ثبت امكان پذير نيست "));

    // Withdrawal is refused while a purchase invoice draws on the request.
    conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, company) VALUES (9, 2, '77', 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, request_number, company) "
                               "VALUES (9, 2, 1, ?, 1)"),
                {s});
    kharid_request withdraw = loaded->request;
    withdraw.tayid = false;
    EXPECT_EQ(store.approve(*loaded, withdraw).refused->message(),
              QStringLiteral(" كد درخواست خريد كالا در اسناد خريد داراي گردش ميباشد ... شماره فاكتور 77"));
    // Removing the line alone is enough, though the header stays: what blocks the withdrawal is
    // the line pointing at the request.
    conn().exec(QStringLiteral("DELETE FROM sale_book_radif"));
    // Withdrawing undoes the approval completely: the approver's name is emptied and the approved
    // quantities return to 0.
    ASSERT_TRUE(store.approve(*loaded, withdraw).done());
    loaded = store.load(s);
    EXPECT_FALSE(loaded->request.tayid);
    EXPECT_EQ(loaded->request.name_person_ok, QString());
    EXPECT_EQ(count("kharid_request_radif", QStringLiteral("quantity_ok <> 0")), 0);
    // The withdrawal gets its own text in the user log. The number in it is 1 because this was the
    // first request saved in the test.
    EXPECT_EQ(count("kharid_carbar_control", QStringLiteral("attach = 'عدم تاييد درخواست خريد شماره 1'")), 1);
}

// Three items of a small warehouse, worked by hand:
//   P1: min 10, reorder 15 (order 40), max 50; received 30 and 5, issued 27 in the period -> 8
//   P2: min 5, reorder 8 (order 20), max 20;  received 25, issued 3 -> 22
//   P3: min 2, reorder 3 (order 6),  max 9;   nothing moved -> 0
// A non-final document, a cancelled one, one of another warehouse and one outside the period
// do not count.
TEST_P(kharid_request_test, the_stock_level_reports_list_the_figures_worked_by_hand) {
    db::connection& c = conn();
    masterdata_test::add_item(c, QStringLiteral("P3"), QStringLiteral("واشر"));
    // Each report compares the stock with a column of its own: the minimum with min_inv, the
    // maximum with max_inv and the reorder report with limit_inv. order_inv is the amount to order
    // and takes no part in the comparison.
    c.exec(QStringLiteral("UPDATE stock_part SET min_inv = 10, limit_inv = 15, order_inv = 40, max_inv = 50, "
                          "tabag = 'فلزي' WHERE number = 'P1'"));
    c.exec(QStringLiteral("UPDATE stock_part SET min_inv = 5, limit_inv = 8, order_inv = 20, max_inv = 20, "
                          "tabag = 'فلزي' WHERE number = 'P2'"));
    c.exec(QStringLiteral("UPDATE stock_part SET min_inv = 2, limit_inv = 3, order_inv = 6, max_inv = 9, "
                          "tabag = 'پلاستيك' WHERE number = 'P3'"));
    // Kind 1 is used for receipts and kind 2 for issues. The two documents with serial 1 differ
    // only in kind, so a join on the serial alone would mix up their lines.
    document(1, 1, "1403/01/10", "1", {{"P1", "30", "0"}, {"P2", "25", "0"}});
    document(2, 1, "1403/02/10", "1", {{"P1", "5", "0"}});
    document(1, 2, "1403/02/20", "1", {{"P1", "0", "27"}, {"P2", "0", "3"}});
    // Any one of these four receipts, if counted, would lift P1 from 8 to 108, take it off the
    // minimum and reorder lists and put it on the maximum list.
    document(3, 1, "1403/02/21", "1", {{"P1", "100", "0"}}, 0);     // not final
    document(4, 1, "1403/02/22", "1", {{"P1", "100", "0"}}, 1, 1);  // cancelled
    document(5, 1, "1403/02/23", "2", {{"P1", "100", "0"}});        // another warehouse
    document(6, 1, "1403/09/01", "1", {{"P1", "100", "0"}});        // after the period

    // The fields are the first and last date, the warehouse, the class and the group. An empty one
    // sets no limit.
    purchase::stock_level_filter f{QStringLiteral("1403/01/01"), QStringLiteral("1403/06/31"), QStringLiteral("1"),
                                   QString(), QString()};
    // Turns each report row into one text, so that columns, figures and row order are compared at
    // once. Numbers are formatted alike on both back-ends, while the item code is kept as text
    // even if it could be read as a number.
    auto figures = [&](stock_level_kind k, const purchase::stock_level_filter& filter) {
        db::row_set rs = purchase::stock_level_rows(c, 1, k, filter);
        QStringList out;
        for (int i = 0; i < rs.record_count(); ++i) {
            QStringList row;
            for (int col = 0; col < rs.columns().size(); ++col) {
                const QVariant v = rs.value_at(i, col);
                const auto q = core::quantity::from_db(v);
                row << (q && rs.columns()[col] != QStringLiteral("part") ? q->format(-1, false) : v.toString().trimmed());
            }
            out << row.join(u'|');
        }
        return out;
    };
    // different | quantity | threshold | unit | part_name | part
    EXPECT_EQ(figures(stock_level_kind::minimum, f),
              (QStringList{QStringLiteral("2|8|10|عدد|پيچ|P1"), QStringLiteral("2|0|2|عدد|واشر|P3")}));
    // The difference is the threshold less the stock in this report too, so it is negative for a
    // surplus: 20 - 22 = -2.
    EXPECT_EQ(figures(stock_level_kind::maximum, f), (QStringList{QStringLiteral("-2|22|20|عدد|مهره|P2")}));
    // order | different | quantity | threshold | ...
    EXPECT_EQ(figures(stock_level_kind::reorder, f),
              (QStringList{QStringLiteral("40|7|8|15|عدد|پيچ|P1"), QStringLiteral("6|3|0|3|عدد|واشر|P3")}));
    // The class narrows the items; a class text with an apostrophe is a value, not SQL.
    f.tabag = QStringLiteral("فلزي");
    // P1 and P2 are both of this class, but only P1 is at or below its minimum.
    EXPECT_EQ(figures(stock_level_kind::minimum, f).size(), 1);
    f.tabag = QStringLiteral("x' OR '1'='1");
    EXPECT_TRUE(figures(stock_level_kind::minimum, f).isEmpty());
    // No item of the class: an empty list with the report's columns.
    EXPECT_EQ(purchase::stock_level_rows(c, 1, stock_level_kind::reorder, f).columns(),
              (QStringList{QStringLiteral("order_inv"), QStringLiteral("different"), QStringLiteral("quantity"),
                           QStringLiteral("limit_inv"), QStringLiteral("unit"), QStringLiteral("part_name"),
                           QStringLiteral("part")}));

    // The reorder report raises one request: the order quantities, numbered by row position.
    f.tabag.clear();
    db::row_set rows = purchase::stock_level_rows(c, 1, stock_level_kind::reorder, f);
    const purchase::direct_kharid_request d = purchase::stock_level_request(stock_level_kind::reorder, rows);
    ASSERT_EQ(d.lines.size(), 2u);
    purchase::kharid_request_store store(ctx);
    // Set before the direct write so that the two numberings can be told apart: save() would begin
    // at 700 here, while the direct request gets 1.
    conn().exec(QStringLiteral("INSERT INTO kharid_setup (company, first_request) VALUES (1, 700)"));
    const qint64 serial = store.write_direct(d);
    EXPECT_EQ(serial, 1);  // the first request number is not consulted here
    auto loaded = store.load(serial);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->request.attach,
              QStringLiteral("صدور در خواست خريد از گزارش کالاهاي به نقطه سفارش رسيده انبارداري"));
    ASSERT_EQ(loaded->request.lines.size(), 2u);
    // The line number is the position of the row in the report: P3 is its second row and gets 2,
    // with its order quantity 6.
    EXPECT_EQ(loaded->request.lines[1].radif, 2);
    EXPECT_EQ(loaded->request.lines[1].part, QStringLiteral("P3"));
    EXPECT_EQ(loaded->request.lines[1].quantity, *core::quantity::parse(u"6"));
    EXPECT_EQ(count("kharid_request", QStringLiteral("person = '0' AND person_ok = '0' AND tayid = 0")), 1);
    // A request raised from a stock report is logged on the warehouse side, and not in the
    // purchase log that save() writes to.
    EXPECT_EQ(count("stock_carbar_control",
                    QStringLiteral("amal = 'درج' AND attach = ' صدور مستقيم درخواست خريد  از گزارش کالاهاي به نقطه "
                                   "سفارش رسيده شماره درخواست  1'")),
              1);
    // The minimum-stock report takes the differences; a zero difference is not taken.
    c.exec(QStringLiteral("UPDATE stock_part SET min_inv = 8 WHERE number = 'P1'"));
    rows = purchase::stock_level_rows(c, 1, stock_level_kind::minimum, f);
    const auto m = purchase::stock_level_request(stock_level_kind::minimum, rows);
    ASSERT_EQ(m.lines.size(), 1u);
    EXPECT_EQ(m.lines[0].radif, 2);
    EXPECT_EQ(m.lines[0].part, QStringLiteral("P3"));
}

// The stock over many documents (SQLite reads them in parts at once): P1 receives a quarter on
// each of forty documents (10, its minimum), P2 receives 3 and issues a half (2.5, over its
// maximum of 1), on two item rows of its code, each listed; a line of "P1 " (a blank after the
// code) is another item's, and a line of no quantity counts as nothing.
TEST_P(kharid_request_test, the_stock_levels_sum_fractions_over_many_documents_by_the_code_as_stored) {
    db::connection& c = conn();
    // Adds a second item row with a code that already exists. The stock belongs to the code, so
    // both rows must show the same figures and neither may double the sum.
    masterdata_test::add_item(c, QStringLiteral("P2"), QStringLiteral("مهره دوم"));
    c.exec(QStringLiteral("UPDATE stock_part SET min_inv = 10, max_inv = 50 WHERE number = 'P1'"));
    // Changes both rows of P2. A maximum below the minimum is deliberate: with a stock of 2.5 the
    // item is listed in both reports.
    c.exec(QStringLiteral("UPDATE stock_part SET min_inv = 5, max_inv = 1 WHERE number = 'P2'"));
    // 40 times 0.25 is exactly 10, equal to the minimum, so P1 is listed with a difference of 0.
    // Any part of the documents left out or read twice would show in the figure.
    for (int serial = 1; serial <= 40; ++serial) document(serial, 1, "1403/01/10", "1", {{"P1", "0.25", "0"}});
    // If the code with the trailing blank were trimmed, P1 would have 110, leave the minimum list
    // and go over its maximum of 50.
    document(41, 1, "1403/01/11", "1", {{"P2", "3", "0"}, {"P1 ", "100", "0"}});
    // P2 ends at 3 - 0.5 = 2.5, which is 2.5 short of its minimum 5 and 1.5 over its maximum 1.
    document(42, 2, "1403/01/12", "1", {{"P2", "0", "0.5"}});
    c.exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, radif, part, i_quantity, o_quantity, "
                          "company) VALUES (41, 1, 5, 'P1', 0, 0, 1)"));
    // No warehouse, class or group is given, so the stock is summed over the whole company.
    const purchase::stock_level_filter f{QStringLiteral("1403/01/01"), QStringLiteral("1403/06/31"), QString(),
                                         QString(), QString()};
    auto figures = [&](stock_level_kind k) {
        const db::row_set rs = purchase::stock_level_rows(c, 1, k, f);
        QStringList out;
        for (int i = 0; i < rs.record_count(); ++i) {
            QStringList row;
            for (const QString& col : {QStringLiteral("different"), QStringLiteral("quantity")})
                row << core::quantity::from_db(rs.value_at(i, col)).value_or(core::quantity()).format(-1, false);
            row << rs.value_at(i, QStringLiteral("part_name")).toString() << rs.value_at(i, QStringLiteral("part")).toString();
            out << row.join(u'|');
        }
        std::sort(out.begin(), out.end());  // the two rows of P2 tie on the code
        return out;
    };
    EXPECT_EQ(figures(stock_level_kind::minimum),
              (QStringList{QStringLiteral("0|10|پيچ|P1"), QStringLiteral("2.5|2.5|مهره دوم|P2"),
                           QStringLiteral("2.5|2.5|مهره|P2")}));
    EXPECT_EQ(figures(stock_level_kind::maximum),
              (QStringList{QStringLiteral("-1.5|2.5|مهره دوم|P2"), QStringLiteral("-1.5|2.5|مهره|P2")}));
}

// The stock levels read as the single statement that joins the items to their stock summed per
// code: the same rows, in the same order, with the same figures, for each report and filter (a
// class, a group, a warehouse, no document in the period), an item with no moves among them.
TEST_P(kharid_request_test, the_stock_levels_are_the_rows_of_the_single_statement) {
    db::connection& c = conn();
    masterdata_test::add_item(c, QStringLiteral("P3"), QStringLiteral("واشر"));
    masterdata_test::add_item(c, QStringLiteral("P4"), QStringLiteral("بست"));
    // Thresholds are chosen so that lists overlap and edges are met. Over all warehouses P1 has
    // 7.25 - 0.75 + 2 = 8.5, which is below its minimum 10 and above its maximum 8, so both
    // reports must list it.
    c.exec(QStringLiteral("UPDATE stock_part SET min_inv = 10, limit_inv = 15, order_inv = 40, max_inv = 8, "
                          "tabag = 'T1', band = 'B1' WHERE number = 'P1'"));
    c.exec(QStringLiteral("UPDATE stock_part SET min_inv = 5, limit_inv = 8, order_inv = 20, max_inv = 2, "
                          "tabag = 'T1', band = 'B2' WHERE number = 'P2'"));
    c.exec(QStringLiteral("UPDATE stock_part SET min_inv = 2, limit_inv = 3, order_inv = 6, max_inv = 1, "
                          "tabag = 'T2', band = 'B1' WHERE number = 'P3'"));  // no moves
    // A threshold of 0 means that the item has none. P4's stock in warehouse 1 is -2.5, below 0,
    // yet the reorder report must leave it out.
    c.exec(QStringLiteral("UPDATE stock_part SET min_inv = 1, limit_inv = 0, order_inv = 0, max_inv = 3, "
                          "tabag = 'T2', band = 'B2' WHERE number = 'P4'"));
    // X9 has moves but no item row. The reports start from the items, so its stock must not
    // appear.
    document(1, 1, "1403/01/10", "1", {{"P1", "7.25", "0"}, {"P2", "5", "0"}, {"X9", "4", "0"}});
    document(2, 2, "1403/01/20", "1", {{"P1", "0", "0.75"}, {"P4", "0", "2.5"}});
    document(3, 1, "1403/02/01", "2", {{"P1", "2", "0"}, {"P2", "0", "7.5"}, {"P4", "3", "0"}});
    document(4, 1, "1403/02/02", "1", {{"P1", "50", "0"}}, 0);     // not final
    document(5, 1, "1403/02/03", "1", {{"P2", "50", "0"}}, 1, 1);  // cancelled
    document(6, 1, "1403/08/01", "1", {{"P3", "50", "0"}});        // after the period

    // Builds the expected rows independently of the code under test. The values are bound by
    // position: the dates and the warehouse belong to the inner sum, which stands first in the
    // final text, and the class and group come after it. A condition added here must put its value
    // in the same order.
    auto statement_rows = [&](stock_level_kind k, const purchase::stock_level_filter& f) {
        // Only the threshold's column name is pasted into the SQL, and it comes from the kind of
        // report. The filter values are bound.
        const QString t = purchase::stock_level_threshold_column(k);
        QString moves = QStringLiteral(
            "SELECT r.part AS part, SUM(r.i_quantity - r.o_quantity) AS qty FROM stock_book_radif r JOIN stock_book s "
            "ON s.company = r.company AND s.no_sanad = r.no_sanad AND s.serial = r.serial WHERE s.company = 1 AND "
            "s.batel = 0 AND s.final = 1 AND s.\"date\" BETWEEN ? AND ?");
        db::binds values{f.date_from, f.date_to};
        if (!f.stock.isEmpty()) {
            moves += QStringLiteral(" AND s.stock = ?");
            values.push_back(f.stock);
        }
        // Each piece has its placeholders filled before it is joined to the next, so the numbering
        // of one piece cannot disturb another.
        QString items = QStringLiteral(" WHERE p.company = 1 AND p.%1 > 0").arg(t);
        if (!f.tabag.isEmpty()) {
            items += QStringLiteral(" AND p.tabag = ?");
            values.push_back(f.tabag);
        }
        if (!f.band.isEmpty()) {
            items += QStringLiteral(" AND p.band = ?");
            values.push_back(f.band);
        }
        // The threshold itself counts in both directions: a stock equal to the maximum or to the
        // minimum is listed.
        items += (k == stock_level_kind::maximum ? QStringLiteral(" AND COALESCE(m.qty, 0) >= p.%1")
                                                : QStringLiteral(" AND COALESCE(m.qty, 0) <= p.%1"))
                     .arg(t);
        // The outer join with COALESCE keeps an item without moves in the list at a stock of 0; an
        // inner join would lose P3. The order quantity is put in front for the reorder report
        // only, which is how its columns come to differ.
        return c.query(QStringLiteral("SELECT %1p.%2 - COALESCE(m.qty, 0) AS different, COALESCE(m.qty, 0) AS quantity, "
                                      "p.%2, p.unit, p.name AS part_name, p.number AS part FROM stock_part p LEFT JOIN "
                                      "(%3 GROUP BY r.part) m ON m.part = p.number%4 ORDER BY p.number")
                           .arg(k == stock_level_kind::reorder ? QStringLiteral("p.order_inv, ") : QString(), t,
                                moves, items),
                       values);
    };
    // Each value as a number where it is one, else its text.
    auto texts = [](const db::row_set& rs) {
        QStringList out;
        for (int i = 0; i < rs.record_count(); ++i) {
            QStringList row;
            for (int col = 0; col < rs.columns().size(); ++col) {
                const QVariant v = rs.value_at(i, col);
                // A new total for each value: it is used here to write one number exactly, and a
                // shared one would add them up.
                core::exact_total e;
                row << (col < rs.columns().size() - 3 && e.add(v) ? e.decimal_text() : v.toString().trimmed());
            }
            out << row.join(u'|');
        }
        return out;
    };
    const QString from = QStringLiteral("1403/01/01"), to = QStringLiteral("1403/06/31");
    // No limit, then the warehouse, the class and the group each alone, then all three together,
    // and last a period a year earlier without any document, where each item stands at 0.
    const std::vector<purchase::stock_level_filter> filters{
        {from, to, {}, {}, {}},
        {from, to, QStringLiteral("1"), {}, {}},
        {from, to, {}, QStringLiteral("T1"), {}},
        {from, to, {}, {}, QStringLiteral("B1")},
        {from, to, QStringLiteral("2"), QStringLiteral("T2"), QStringLiteral("B2")},
        {QStringLiteral("1402/01/01"), QStringLiteral("1402/12/29"), {}, {}, {}},
    };
    int listed = 0;
    // Three reports by six filters make 18 comparisons. The rows are compared as ordered lists, so
    // a different order fails as well.
    for (const stock_level_kind k : {stock_level_kind::minimum, stock_level_kind::maximum, stock_level_kind::reorder})
        for (size_t i = 0; i < filters.size(); ++i) {
            const db::row_set read = purchase::stock_level_rows(c, 1, k, filters[i]);
            const db::row_set expected = statement_rows(k, filters[i]);
            EXPECT_EQ(read.columns(), expected.columns()) << int(k) << ' ' << i;
            EXPECT_EQ(texts(read), texts(expected)) << int(k) << ' ' << i;
            listed += read.record_count();
        }
    // Two empty results would agree as well, so the rows are counted. The first filter alone lists
    // four items under the minimum, one over the maximum and three to reorder.
    EXPECT_GT(listed, 10);  // the fixture lists rows, not only empty reports

    // Ten lines of a tenth make a stock of exactly 1: at the maximum of 1, and so listed.
    c.exec(QStringLiteral("UPDATE stock_part SET max_inv = 1 WHERE number = 'P3'"));
    // Added up as binary fractions, ten times 0.1 comes to slightly less than 1 and P3 would drop
    // off the list. Only a decimal sum reaches the maximum and gives the difference 0. The class
    // and group in the filter leave P3 as the only item.
    for (int serial = 10; serial < 20; ++serial) document(serial, 1, "1403/03/01", "1", {{"P3", "0.1", "0"}});
    const db::row_set at_most = purchase::stock_level_rows(c, 1, stock_level_kind::maximum, {from, to, {}, QStringLiteral("T2"), QStringLiteral("B1")});
    EXPECT_EQ(texts(at_most), QStringList{QStringLiteral("0|1|1|عدد|واشر|P3")});
}

TEST_P(kharid_request_test, the_request_control_is_kept_in_the_purchase_tables) {
    db::connection& c = conn();
    // The tables of the goods side are created as well, so that the test can show they stay empty
    // or that their shared rows are kept apart.
    masterdata_test::create_tables(c, {QStringLiteral("control_request"), QStringLiteral("center"), QStringLiteral("projeh"),
                                       QStringLiteral("carbar"), QStringLiteral("stock_control_request")});
    // C1 is the only centre of the company, which makes C9 below unknown.
    c.exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('C1', 'مرکز', 1)"));
    c.exec(QStringLiteral("INSERT INTO kharid_request_person (person_name, company) VALUES ('رضايي', 1)"));
    // This user has the purchase settings' right and nothing else. The last argument selects the
    // purchase side's tables and messages; without it the same store serves the goods side.
    stock::goods_request_control_store store(c, 1, 3, QStringLiteral("خريدار"),
                                             rights_guard(QSet<QString>{QStringLiteral("MENU_KHARID_SETUP")}),
                                             stock::purchase_request_control_side());
    EXPECT_EQ(store.persons(), QStringList{QStringLiteral("رضايي")});
    // One limit with a centre and a contract. The field between them is left empty, so a limit
    // need not fill each column.
    const std::vector<stock::request_limit_row> limits{{QStringLiteral("C1"), {}, QStringLiteral("G-1")}};
    // The control decides what others may request: a user without the purchase settings' right
    // (the purchase data right alone, or the goods side's) changes nothing of it.
    for (const char* right : {"MENU_KHARID_UPDATEABLE", "MENU_STOCK_CARBAR"}) {
        stock::goods_request_control_store clerk(c, 1, 3, QStringLiteral("خريدار"),
                                                 rights_guard(QSet<QString>{QString::fromLatin1(right)}),
                                                 stock::purchase_request_control_side());
        // The values are the ones that the authorised store saves later on, so the right is the
        // only reason for the refusal.
        EXPECT_THROW(clerk.save({{QStringLiteral("رضايي"), QStringLiteral("توليد"), QStringLiteral("ali")}}, true,
                                QStringLiteral("ali"), limits, {}, {}),
                     refusal)
            << right;
    }
    // Returns the message of the refusal. If nothing was refused it gives a text that no message
    // equals, so a wrong save shows up as a plain mismatch.
    auto refused = [&](std::vector<stock::request_control_row> rows, std::vector<stock::request_limit_row> l) {
        try {
            store.save(rows, false, QStringLiteral("ali"), l, {}, {});
        } catch (const refusal& r) {
            return r.message();
        }
        return QStringLiteral("(saved)");
    };
    // The purchase side's own messages; a centre unknown to the company is refused by line.
    EXPECT_EQ(refused({{{}, QStringLiteral("توليد"), QStringLiteral("ali")}}, {}), QStringLiteral(" نام شخص بايد وارد گردد . "));
    EXPECT_EQ(refused({{QStringLiteral("رضايي"), {}, QStringLiteral("ali")}}, {}), QStringLiteral(" نام واحد بايد وارد گردد . "));
    EXPECT_EQ(refused({}, {{QStringLiteral("C9"), {}, {}}}), QStringLiteral("خطا در خط 1\r مرکز ثبت نشده ميباشد "));
    // Counts cannot be negative, so a sum of 0 shows that each of the three tables is empty: the
    // refusals wrote neither controls, limits nor log.
    EXPECT_EQ(count("kharid_control_request") + count("control_request") + count("kharid_carbar_control"), 0);

    ASSERT_TRUE(store.save({{QStringLiteral("رضايي"), QStringLiteral("توليد"), QStringLiteral("ali")}}, false,
                           QStringLiteral("ali"), limits, {}, {}));
    EXPECT_EQ(count("kharid_control_request", QStringLiteral("carbar = 'ali' AND active = 0")), 1);
    // The limits of both sides lie in one table and are told apart by no_sanad, 2 being the
    // purchase side. A query without it would mix them.
    EXPECT_EQ(count("control_request", QStringLiteral("no_sanad = 2 AND center = 'C1' AND gharar = 'G-1'")), 1);
    // The control rows themselves go to the purchase table, and the goods side's own table is left
    // untouched.
    EXPECT_EQ(count("stock_control_request"), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT attach FROM kharid_carbar_control")).toString(),
              QStringLiteral(" كنترل درخواست خريد كالا در تنظيمات خريد "));
    EXPECT_EQ(store.limits(QStringLiteral("ali")).size(), 1u);
    // The goods side sees none of it.
    stock::goods_request_control_store goods(c, 1, 3, QStringLiteral("خريدار"), rights_guard());
    EXPECT_TRUE(goods.load().empty());
    EXPECT_TRUE(goods.limits(QStringLiteral("ali")).empty());
}

TEST_P(kharid_request_test, the_requesters_list_is_replaced_whole_without_losing_another_users_save) {
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, company) VALUES ('2001', 'كريمي', "
                          "'علي', 'مهندس', 1)"));
    // One row holds a name as text and the other only a person code, the two forms that the list
    // has to read.
    c.exec(QStringLiteral("INSERT INTO kharid_request_person (person, person_name, company) VALUES ('', 'رضايي', 1), "
                          "('2001', '', 1)"));
    // Keeps what was read together with the names. Handing seen back on saving is how a change
    // made by someone else in between is noticed.
    const purchase::requester_list read = purchase::read_requesters(c, 1);
    const rights_guard editor(QSet<QString>{QStringLiteral("MENU_KHARID_UPDATEABLE")});
    // Without the purchase edit right nothing is written, whoever calls.
    EXPECT_THROW(purchase::save_requesters(c, rights_guard(), 1, 3, QStringLiteral("خريدار"),
                                           {QStringLiteral("احمدي")}, read.seen, true),
                 refusal);
    // The 2 are the seeded rows; the refused save added no name and no log entry.
    EXPECT_EQ(count("kharid_request_person") + count("kharid_carbar_control"), 2);
    // The personnel offered: the company's final ones, by the stored name then the family (a
    // name that begins another one comes first, whatever follows).
    masterdata_test::create_tables(c, {QStringLiteral("person_person")});
    // One person is not final and one belongs to another company, so four remain. Sorting the
    // joined text would put the longer first name ahead of the shorter one it begins with, because
    // its second word sorts before the other's family name; sorting by name and then family does
    // not.
    c.exec(QStringLiteral("INSERT INTO person_person (name, family, final, company) VALUES ('مريم', 'نادري', 1, 1), "
                          "('بهرام', 'امیری', 1, 1), ('رضا', 'موقت', 0, 1), ('سارا', 'ديگر', 1, 2), "
                          "('علي رضا', 'احمدي', 1, 1), ('علي', 'زارع', 1, 1)"));
    db::row_set staff = purchase::requester_personnel(c, 1);
    QStringList staff_names;
    for (staff.move_first(); !staff.eof(); staff.move_next()) staff_names << staff.text(QStringLiteral("name"));
    EXPECT_EQ(staff_names, (QStringList{QStringLiteral("بهرام امیری"), QStringLiteral("علي زارع"),
                                        QStringLiteral("علي رضا احمدي"), QStringLiteral("مريم نادري")}));
    // A row still holding a person code shows the person's family, name and title.
    EXPECT_EQ(read.names, (QStringList{QStringLiteral("كريمي علي مهندس"), QStringLiteral("رضايي")}));
    // The names are compared without the blanks around them, so these two are the same. Unlike a
    // missing right, this comes back as a message to show, and an empty message means the list was
    // saved.
    EXPECT_EQ(purchase::save_requesters(c, editor, 1, 3, QStringLiteral("خريدار"),
                                        {QStringLiteral("احمدي"), QStringLiteral(" احمدي ")}, read.seen),
              QStringLiteral(" نام تکراري وارد شده است ..... ذخيره امكان پذير نيست "));
    // Another user saves meanwhile: this save is refused until asked to overwrite.
    c.exec(QStringLiteral("INSERT INTO kharid_request_person (person, person_name, company) VALUES ('', 'نو', 1)"));
    // The four entries include an empty one, as a blank grid row gives. It is skipped on saving,
    // which leaves three names.
    const QStringList mine{read.names[0], read.names[1], QString(), QStringLiteral("احمدي")};
    EXPECT_FALSE(purchase::save_requesters(c, editor, 1, 3, QStringLiteral("خريدار"), mine, read.seen).isEmpty());
    // The other user's name must still be there, so the refusal came before the old rows were
    // removed.
    EXPECT_EQ(count("kharid_request_person", QStringLiteral("person_name = 'نو'")), 1);
    // The same list with the overwrite flag goes through and replaces everything, including the
    // name added meanwhile: 3 rows and not 4.
    EXPECT_TRUE(purchase::save_requesters(c, editor, 1, 3, QStringLiteral("خريدار"), mine, read.seen, true).isEmpty());
    EXPECT_EQ(count("kharid_request_person"), 3);
    // The row that held a person code is saved back as plain text with an empty code, so the link
    // to the person's file ends with the first save.
    EXPECT_EQ(count("kharid_request_person", QStringLiteral("person = '' AND person_name = 'كريمي علي مهندس'")), 1);
    // Exactly one entry: the refused and the repeated-name attempts left nothing in the log.
    EXPECT_EQ(count("kharid_carbar_control",
                    QStringLiteral("amal = 'بروزآوري' AND attach = ' اطلاعات درخواست کنندگان خريد کالا '")),
              1);
}

}  // namespace

// A parameterised test runs only once its suite is instantiated; this does it for the fixture on
// both back-ends, so each test above has to hold on either.
ZAVLIN_BOTH_BACKENDS(kharid_request_test);
