// The pro-forma's batch work on SQLite and PostgreSQL: finalising by dates and by serials (the
// range's start included again, cancelled pro-formas finalised too, one action-log row per newly
// final pro-forma), the approval marks, the conversion into goods requests (refusals leaving
// nothing, request numbering, lines by grid position) and the bulk assignment of agents.

#include "runs_beside.h"
#include "sales/sale_proforma_batch.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "../documents/sale_invoice_fixture.h"
#include "../documents/sale_proforma_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "documents/document_numbering.h"
#include "documents/goods_request_kind.h"
#include "platform/db/numbering.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "sales/sale_proforma_pictures.h"
#include "sales/sale_proforma_store.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

// The tests compare messages whole, so the blanks at both ends of these texts count. A two-part
// refusal is checked as two of them joined by "\r\r".
const QString dates_reversed = QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است ");
const QString serials_reversed = QStringLiteral(" خطا : سريال ابتدا از سريال انتها بزرگتر است ");
const QString correct = QStringLiteral(" لطفا تصحيح نماييد ");
const QString cancelled = QStringLiteral(" پيش فاكتور فروش باطل شده ميباشد ");
const QString not_final = QStringLiteral(" پيش فاكتور فروش غير قطعي ميباشد ");
const QString request_refused = QStringLiteral(" صدور درخواست کالا امكان پذير نميباشد شماره سريال ");
// Both serials are 2 because the conversion test takes pro-forma 2 first while this company's
// highest request is 1. Change the seeded requests or the order of the list there and this text no
// longer matches.
const QString request_audit = QStringLiteral(" صدور درخواست کالا در انبارداري به سريال 2 از پيش فاكتور فروش به سريال 2");

// The raw SQL of the tests finds pro-formas as no_sanad 3 of company 1 in sale_book. The helpers
// share the one connection conn(); a test that needs a second user opens its own with
// database().open().
class sale_proforma_batch_test : public test_db::backend_test {
protected:
    // A skip or fatal failure in the base SetUp ends only that function, not this one. Without the
    // check the company would be prepared even though the base setup had given up.
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        proforma_test::prepare_company(conn());
    }
    // Each call builds a new object, so nothing kept inside a sale_proforma_batch carries over
    // from one step of a test to the next.
    sales::sale_proforma_batch batch() { return sales::sale_proforma_batch(sale_test::context(conn(), nullptr)); }
    // Reads the identity as it stands at the call. A mark makes an earlier one stale, so tests ask
    // again before each write, unless a stale identity is what they are testing.
    documents::document_identity identity(qint64 serial) {
        return sales::sale_proforma_store(sale_test::context(conn(), nullptr)).identity(serial);
    }
    // Pro-formas 1..n dated 1403/05/1k.
    void save_dated(int n) {
        // The seed serves as expected serial and as last digit of the day: seed 3 gives serial 3
        // and 1403/05/13. This needs a book without pro-formas, and n no higher than 9, since 10
        // would give 1403/05/110.
        for (int seed = 1; seed <= n; ++seed) {
            auto p = proforma_test::sample(seed);
            p.document.date = QStringLiteral("1403/05/1%1").arg(seed);
            ASSERT_EQ(proforma_test::save_new(conn(), p), seed);
        }
    }
    // Writes the column directly, without going through the store or the batch, to set up states
    // such as cancelled. The column name is pasted into the SQL because a name cannot be bound;
    // only the value and the serial are binds.
    void set(const char* column, qint64 serial, const QVariant& v) {
        conn().exec(QStringLiteral("UPDATE sale_book SET %1 = ? WHERE company = 1 AND no_sanad = 3 AND serial = ?")
                        .arg(QString::fromLatin1(column)),
                    {v, serial});
    }
    // Gives one character per pro-forma in serial order: four of them with the first two final
    // read "1100". A character's place equals the serial only while the serials run from 1 without
    // a gap.
    QString finals() {
        QString out;
        const db::row_set r = conn().query(
            QStringLiteral("SELECT final FROM sale_book WHERE company = 1 AND no_sanad = 3 ORDER BY serial"));
        for (int i = 0; i < r.record_count(); ++i) out += r.value_at(i, 0).toString();
        return out;
    }
    // A NULL comes back as an empty string, and QString() compares equal to that. Callers add
    // trimmed() where blanks stored around the value should not matter.
    QString text(const char* sql, const db::binds& b = {}) { return conn().scalar(QString::fromUtf8(sql), b).toString(); }
};

TEST_P(sale_proforma_batch_test, finalising_by_dates_and_by_serials) {
    save_dated(4);
    // Nothing final yet: the range starts at the first pro-forma and ends at the last.
    auto d = batch().final_defaults();
    EXPECT_EQ(d.last_final_serial, 0);
    // Without a final pro-forma the last date is the blank date mask, not an empty string.
    EXPECT_EQ(d.last_final_date, QStringLiteral("    /  /  "));
    EXPECT_EQ(d.from_date, QStringLiteral("1403/05/11"));
    EXPECT_EQ(d.to_date, QStringLiteral("1403/05/14"));
    EXPECT_EQ(d.from_serial, QStringLiteral("1"));
    EXPECT_EQ(d.to_serial, QStringLiteral("4"));

    set("batel", 2, 1);
    // The range covers pro-formas 1 and 2, the second just cancelled, and leaves 3 and 4 as the
    // part that must stay untouched.
    batch().finalise_by_date(QStringLiteral("1403/05/11"), QStringLiteral("1403/05/12"));
    EXPECT_EQ(finals(), QStringLiteral("1100"));  // the cancelled one too
    EXPECT_EQ(text("SELECT person_ok FROM sale_book WHERE no_sanad = 3 AND serial = 2").trimmed(),
              QStringLiteral("آزمون"));
    // Two rows: one for each pro-forma that became final in this run.
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("no_sanad = 23 AND amal = ?"),
                    {QStringLiteral("قطعي")}),
              2);
    // The user's action is logged once for the whole run, with the range in its text, however many
    // pro-formas the range held.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ? AND attach = ?"),
                    {QStringLiteral("قطعي نمودن"),
                     QStringLiteral(" پيش فاكتورهاي فروش از تاريخ 1403/05/11 تا تاريخ 1403/05/12")}),
              1);

    // The start is the last finalised serial itself; it is not logged again.
    d = batch().final_defaults();
    EXPECT_EQ(d.last_final_serial, 2);
    EXPECT_EQ(d.from_serial, QStringLiteral("2"));
    batch().finalise_by_serial(d.from_serial, QStringLiteral("3"));
    EXPECT_EQ(finals(), QStringLiteral("1110"));
    // The range 2 to 3 takes in pro-forma 2 again, but the count goes only from 2 to 3, as serial
    // 3 alone is newly final.
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("no_sanad = 23 AND amal = ?"),
                    {QStringLiteral("قطعي")}),
              3);
    // Finalising by serials leaves person_ok empty, whereas the run by dates above filled it with
    // the user's name.
    EXPECT_EQ(text("SELECT person_ok FROM sale_book WHERE no_sanad = 3 AND serial = 3").trimmed(), QString());

    // Reversed ranges, including the empty end date, are refused with nothing written.
    struct reversed {
        bool by_date;
        const char *from, *to;
        QString message;
    } cases[] = {{true, "1403/05/14", "1403/05/13", dates_reversed},
                 {true, "1403/05/14", "    /  /  ", dates_reversed},
                 {false, "4", "", serials_reversed},
                 {false, "10", "9", serials_reversed}};
    for (const auto& c : cases) {
        try {
            if (c.by_date)
                batch().finalise_by_date(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
            else
                batch().finalise_by_serial(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
            // Reached only when the call returns without a refusal, so a range that is accepted by
            // mistake fails the test instead of passing unnoticed.
            ADD_FAILURE() << c.from << " " << c.to;
        } catch (const refusal& r) {
            EXPECT_EQ(r.message(), c.message + "\r\r" + correct) << c.from;
        }
    }
    // Pro-forma 4 is still not final, although three of the refused ranges start at it or on its
    // date.
    EXPECT_EQ(finals(), QStringLiteral("1110"));
}

TEST_P(sale_proforma_batch_test, approval_marks_are_stored_at_once) {
    save_dated(1);
    // The identity is read anew for each of the three calls, because every mark changes the
    // pro-forma and would make a shared one stale.
    batch().set_mark(identity(1), sales::proforma_mark::red, true);
    batch().set_mark(identity(1), sales::proforma_mark::green, true);
    batch().set_mark(identity(1), sales::proforma_mark::green, false);
    // Red stays set while green is switched on and off again: the two marks are independent
    // columns.
    EXPECT_EQ(text("SELECT control_red FROM sale_book WHERE no_sanad = 3 AND serial = 1"), QStringLiteral("1"));
    EXPECT_EQ(text("SELECT control_green FROM sale_book WHERE no_sanad = 3 AND serial = 1"), QStringLiteral("0"));
    // A mark changes the pro-forma: a screen still holding the identity from before it is refused.
    const documents::document_identity before = identity(1);
    // The first use of the identity succeeds and makes it stale; the second must then be refused,
    // which leaves red at 1.
    batch().set_mark(before, sales::proforma_mark::green, true);
    EXPECT_THROW(batch().set_mark(before, sales::proforma_mark::red, false), refusal);
    EXPECT_EQ(text("SELECT control_red FROM sale_book WHERE no_sanad = 3 AND serial = 1"), QStringLiteral("1"));
}

// The screen shows pro-forma 2 when another user deletes pro-forma 1: the later pro-formas move
// down, and serial 2 now names the former pro-forma 3. A mark or a picture written from the
// screen is refused; neither the neighbour nor the moved pro-forma gets it.
TEST_P(sale_proforma_batch_test, marks_and_pictures_never_land_on_the_neighbour_after_a_renumbering) {
    save_dated(3);
    const documents::document_identity shown = identity(2);
    {
        // The block ends the transaction before the writes are tried, so they meet the finished
        // renumbering.
        db::transaction t(conn());
        documents::delete_with_renumbering(conn(), sales::sale_proforma_document_kind(), 1, 1);
        t.commit();
    }
    sales::sale_proforma_pictures pics(sale_test::context(conn(), nullptr));
    const sales::proforma_picture_owner owner{shown, false, false};
    const QByteArray image("picture-bytes");
    // The lambdas only capture here and run in the loop below, all with the identity taken before
    // the delete. Serial 2 still exists at that point, so a check for the serial alone would let
    // them through.
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"red mark", [&] { batch().set_mark(shown, sales::proforma_mark::red, true); }},
        {"green mark", [&] { batch().set_mark(shown, sales::proforma_mark::green, true); }},
        {"own picture", [&] { pics.save_picture(owner, image); }},
        {"request picture", [&] { pics.add_request_picture(owner, image); }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        EXPECT_THROW(write(), refusal);
    }
    // Sums over both remaining pro-formas, so a mark that landed on either of them would show.
    EXPECT_EQ(text("SELECT SUM(control_red) + SUM(control_green) FROM sale_book WHERE company = 1 AND no_sanad = 3"),
              QStringLiteral("0"));
    EXPECT_EQ(count(conn(), QStringLiteral("pictures")), 0);
    // The moved pro-forma, reloaded where it stands now, takes its mark and picture.
    const documents::document_identity moved = identity(1);
    batch().set_mark(moved, sales::proforma_mark::red, true);
    // Asks for the identity again instead of using moved, since the red mark just set has made
    // moved stale.
    pics.save_picture({identity(1), false, false}, image);
    EXPECT_EQ(text("SELECT control_red FROM sale_book WHERE company = 1 AND no_sanad = 3 AND serial = 1"),
              QStringLiteral("1"));
    // The picture is filed under serial 1, where the pro-forma stands now, not under the 2 it had
    // on the screen.
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("no_sanad = 18 AND sanad = 1")), 1);
}

TEST_P(sale_proforma_batch_test, goods_requests_from_final_proformas) {
    save_dated(3);
    batch().finalise_by_serial(QStringLiteral("1"), QStringLiteral("3"));
    set("batel", 3, 1);
    // A cancelled or a non-final pro-forma stops the run before anything is written.
    set("final", 1, 0);
    // Each list begins with pro-forma 2, which could be converted, and the faulty one follows. The
    // count of 0 requests afterwards therefore shows that the whole list is checked before the
    // first write. The message ends with the serial that was refused.
    struct refused_case {
        std::vector<qint64> serials;
        QString message;
    } refusals[] = {{{2, 1}, not_final + "\r\r" + request_refused + "1"},
                    {{2, 3}, cancelled + "\r\r" + request_refused + "3"}};
    for (const auto& c : refusals) {
        // The question is answered with yes, so a missing request can only come from the refusal.
        const auto out = batch().convert_to_goods_requests(c.serials, [](const QString&) { return true; });
        ASSERT_TRUE(out.refused);
        EXPECT_EQ(out.refused->message(), c.message);
    }
    EXPECT_EQ(count(conn(), QStringLiteral("stock_request")), 0);
    // Declining the question writes nothing either.
    EXPECT_TRUE(batch().convert_to_goods_requests({2}, [](const QString&) { return false; }).requests.empty());
    EXPECT_EQ(count(conn(), QStringLiteral("stock_request")), 0);

    // The user's goods-request settings give the asking person and unit; a first line without an
    // item keeps the second at its grid position.
    conn().exec(QStringLiteral("INSERT INTO stock_control_request (carbar, vahead, person, company, active) "
                               "VALUES ('آزمون', 'فروش', 'احمد', 1, 1)"));
    // Pro-forma 2 is left with a single line that has an item; pro-forma 1 keeps both of its lines
    // for comparison.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET part = '' WHERE no_sanad = 3 AND serial = 2 AND radif = 1"));
    set("final", 1, 1);
    // Another company's request does not count; this company's earlier one does.
    conn().exec(QStringLiteral("INSERT INTO stock_request (serial, company) VALUES (5, 2), (1, 1)"));
    // Requests are numbered in the order of the list, not by pro-forma serial. Company 1 has
    // request 1, so pro-forma 2 gets 2 and pro-forma 1 gets 3. Counting the other company's 5
    // would have given 6 and 7.
    const auto out = batch().convert_to_goods_requests({2, 1}, [](const QString&) { return true; });
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    EXPECT_EQ(out.requests, (std::vector<qint64>{2, 3}));
    EXPECT_EQ(text("SELECT request_stock FROM sale_book WHERE no_sanad = 3 AND serial = 2"), QStringLiteral("2"));
    EXPECT_EQ(text("SELECT request_stock FROM sale_book WHERE no_sanad = 3 AND serial = 1"), QStringLiteral("3"));
    const db::row_set h = conn().query(QStringLiteral(
        "SELECT serial_pish, date, person, name_person, vahead, tayid, tayid_date FROM stock_request WHERE serial = 2"));
    ASSERT_EQ(h.record_count(), 1);
    EXPECT_EQ(h.value_at(0, 0).toLongLong(), 2);
    // The request carries the date of pro-forma 2, as save_dated set it.
    EXPECT_EQ(h.value_at(0, 1).toString(), QStringLiteral("1403/05/12"));
    EXPECT_EQ(h.value_at(0, 2).toString().trimmed(), QStringLiteral("1001"));
    EXPECT_EQ(h.value_at(0, 3).toString(), QStringLiteral("احمد"));
    EXPECT_EQ(h.value_at(0, 4).toString(), QStringLiteral("فروش"));
    // A new request starts unapproved: the flag is 0 and the approval date is the blank mask.
    EXPECT_EQ(h.value_at(0, 5).toLongLong(), 0);
    EXPECT_EQ(h.value_at(0, 6).toString(), QStringLiteral("    /  /  "));
    const db::row_set l = conn().query(
        QStringLiteral("SELECT radif, part, CAST(quantity AS FLOAT) FROM stock_request_radif WHERE serial = 2"));
    ASSERT_EQ(l.record_count(), 1);
    EXPECT_EQ(l.value_at(0, 0).toLongLong(), 1);
    EXPECT_DOUBLE_EQ(l.value_at(0, 2).toDouble(), 3.0);
    // Pro-forma 1 has both of its lines filled, so both come over.
    EXPECT_EQ(count(conn(), QStringLiteral("stock_request_radif"), QStringLiteral("serial = 3")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_sanad_save"), QStringLiteral("no_sanad = 9")), 2);
    // Two requests were made, but the text names request 2 and pro-forma 2, so just one row may
    // match.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("attach = ?"), {request_audit}), 1);
}

// A goods request made from a pro-forma while another user's delete of a request is closing the
// requests' gap waits for that delete and is numbered after the requests as they stand then: no
// serial is left out.
TEST_P(sale_proforma_batch_test, a_goods_request_made_during_a_requests_renumbering_leaves_no_gap) {
    save_dated(1);
    batch().finalise_by_serial(QStringLiteral("1"), QStringLiteral("1"));
    conn().exec(QStringLiteral("INSERT INTO stock_request (serial, company) VALUES (1, 1), (2, 1), (3, 1)"));
    auto deleting = database().open();
    db::transaction renumbering(*deleting);
    // The second connection takes the lock on company 1's request serials first and holds it until
    // its commit, playing the other user in the middle of a delete.
    db::lock_renumbering(*deleting, documents::goods_request_document_kind(1).serial_key(1));
    deleting->exec(QStringLiteral("DELETE FROM stock_request WHERE company = 1 AND serial = 1"));
    // Requests 2 and 3 become 1 and 2, but nobody else sees that before the commit.
    deleting->exec(QStringLiteral("UPDATE stock_request SET serial = serial - 1 WHERE company = 1 AND serial > 1"));
    std::vector<qint64> made;
    QString error;
    // The thread opens its own connection, since conn() belongs to the test's thread. It only
    // fills made and error, which are read after join() and so need no lock. The catch is needed
    // because an exception leaving a std::thread ends the whole program.
    std::thread maker([&] {
        try {
            auto mine = database().open();
            const auto out = sales::sale_proforma_batch(sale_test::context(*mine, nullptr))
                                 .convert_to_goods_requests({1}, [](const QString&) { return true; });
            if (out.refused) error = out.refused->message();
            made = out.requests;
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    });
    // Gives the maker time to reach the lock. Without the pause the commit could come first, and
    // the test would pass without any waiting having taken place.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    renumbering.commit();
    maker.join();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // After the commit the highest request is 2, so the new one is 3. Numbered from the state
    // before the delete it would have been 4, leaving 1, 2, 4.
    EXPECT_EQ(made, (std::vector<qint64>{3}));
    const db::row_set rows =
        conn().query(QStringLiteral("SELECT serial FROM stock_request WHERE company = 1 ORDER BY serial"));
    std::vector<qint64> serials;
    for (int r = 0; r < rows.record_count(); ++r) serials.push_back(rows.value_at(r, 0).toLongLong());
    EXPECT_EQ(serials, (std::vector<qint64>{1, 2, 3}));
}

TEST_P(sale_proforma_batch_test, two_finalise_runs_wait_for_a_save_and_overwrite_nothing) {
    // One writer at a time on SQLite: the race is the server's.
    if (GetParam() != db::backend::postgres) return;
    save_dated(1);
    sales::sale_proforma_store store(sale_test::context(conn(), nullptr));
    // Loaded before the lock is taken, as a screen would; the save below hands this identity back
    // for its check.
    const auto loaded = store.load(1);
    ASSERT_TRUE(loaded);
    // A save of the pro-forma holds the numbering lock from its check to its rewrite.
    db::transaction saving(conn());
    // The lock belongs to the transaction on conn(), so it lasts until saving.commit() and covers
    // the save in between.
    documents::lock_document_serials(conn(), sales::sale_proforma_document_kind(), 1);
    // Each run opens its own connection: on conn() it would share the transaction that holds the
    // lock and not wait for it.
    runs_beside runs(2, [&] {
        auto mine = database().open();
        sales::sale_proforma_batch(sale_test::context(*mine, nullptr))
            .finalise_by_serial(QStringLiteral("1"), QStringLiteral("1"));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Both runs are still waiting. Had one gone through, the pro-forma would have changed and the
    // loaded identity below would no longer fit.
    EXPECT_EQ(runs.finished(), 0);
    sales::proforma_save_request r;
    r.proforma = loaded->proforma;
    r.proforma.document.attach = QStringLiteral("نوشته در ميان");
    r.new_proforma = false;
    r.loaded = loaded->identity;
    // Runs on the connection that already holds the lock, so it does not block on itself.
    const auto out = store.save(r, [](const QString&) { return true; });
    EXPECT_TRUE(out.saved()) << (out.refused ? out.refused->message().toStdString() : std::string());
    saving.commit();
    // The runs can finish only after the commit, so joining them earlier would hang the test. Each
    // text returned must be empty, meaning that run met no error.
    for (const QString& e : runs.join()) EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    // Both the save and the finalising hold: the saved text, the final mark, one log row.
    EXPECT_EQ(finals(), QStringLiteral("1"));
    EXPECT_EQ(text("SELECT attach FROM sale_book WHERE company = 1 AND no_sanad = 3 AND serial = 1").trimmed(),
              QStringLiteral("نوشته در ميان"));
    // Two runs covered the same pro-forma, but only the one that came first found it not yet final
    // and logged it.
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("no_sanad = 23 AND amal = ?"),
                    {QStringLiteral("قطعي")}),
              1);
}

TEST_P(sale_proforma_batch_test, agents_set_on_the_listed_final_proformas) {
    save_dated(3);
    batch().finalise_by_serial(QStringLiteral("1"), QStringLiteral("3"));
    set("batel", 3, 1);
    set("person_sale3", 1, QStringLiteral("1001"));
    sales::proforma_agent_filter f;
    f.date_from = QStringLiteral("1403/05/11");
    f.date_to = QStringLiteral("1403/05/19");
    auto rows = batch().agent_list(f);
    // The dates 11 to 19 cover all three pro-formas, so only the cancelling keeps the third out.
    ASSERT_EQ(rows.size(), 2u);  // the cancelled one is not listed
    EXPECT_EQ(rows[0].serial, 1);
    EXPECT_EQ(rows[0].person_name, QStringLiteral("نمونه خريدار"));
    EXPECT_EQ(rows[0].person_sale3_name, QStringLiteral("نمونه خريدار"));
    f.serial_from = 2;
    EXPECT_EQ(batch().agent_list(f).size(), 1u);
    f.serial_from = 0;
    // A blank date range lists nothing; it does not mean "all dates".
    f.date_from = f.date_to = QStringLiteral("    /  /  ");
    EXPECT_TRUE(batch().agent_list(f).empty());

    // Only the second agent given: the third stays.
    batch().assign_agents({1, 2}, QStringLiteral("1001"), QString());
    EXPECT_EQ(text("SELECT person_sale2 FROM sale_book WHERE no_sanad = 3 AND serial = 2").trimmed(),
              QStringLiteral("1001"));
    EXPECT_EQ(text("SELECT person_sale3 FROM sale_book WHERE no_sanad = 3 AND serial = 1").trimmed(),
              QStringLiteral("1001"));
    EXPECT_EQ(text("SELECT person_sale3 FROM sale_book WHERE no_sanad = 3 AND serial = 2").trimmed(), QString());
}

// Each bulk write of pro-formas checks its right where it writes: a clerk without it is refused
// and nothing changes, whatever the screen let him press.
TEST_P(sale_proforma_batch_test, bulk_writes_need_their_rights) {
    save_dated(3);
    // Pro-forma 3 stays not final, so that a finalising run that got through would change the
    // state. Pro-formas 1 and 2 are final, as the conversions need them.
    batch().finalise_by_serial(QStringLiteral("1"), QStringLiteral("2"));
    // Puts the company's whole sale_book into one string, with no filter on no_sanad, so an
    // invoice made by a conversion would show as an extra row. The bars keep neighbouring values
    // apart, and the number of goods requests comes last.
    const auto state = [&] {
        QString out;
        const db::row_set r = conn().query(
            QStringLiteral("SELECT serial, final, control_red, control_green, person_sale2, factor, request_stock FROM "
                           "sale_book WHERE company = 1 ORDER BY no_sanad, serial"));
        for (int i = 0; i < r.record_count(); ++i)
            for (int k = 0; k < 7; ++k) out += r.value_at(i, k).toString().trimmed() + u'|';
        return out + QString::number(count(conn(), QStringLiteral("stock_request")));
    };
    const QString before = state();
    sales::sale_invoice_context ctx = sale_test::context(conn(), nullptr);
    // Marks are not the right to change documents, and the right to change them is not a mark.
    const rights_guard marks({QStringLiteral("MENU_SALE_CONTROL_RED"), QStringLiteral("MENU_SALE_CONTROL_GREEN")});
    const rights_guard update({QStringLiteral("MENU_SALE_UPDATEABLE")});
    const auto yes = [](const QString&) { return true; };
    // The rights member points to a right that does not fit the write. The function returns the
    // refusal, or nothing if the write went through.
    struct write_case {
        const char* name;
        const rights_guard* rights;
        std::function<std::optional<refusal>(sales::sale_invoice_context&)> write;
    };
    // Some writes throw their refusal and the conversions return it in their result; this turns
    // the first kind into the second, so one loop can check both.
    const auto thrown = [](const std::function<void()>& f) -> std::optional<refusal> {
        try {
            f();
        } catch (const refusal& r) {
            return r;
        }
        return std::nullopt;
    };
    const std::vector<write_case> cases = {
        {"finalise by date", &marks,
         [&](auto& x) {
             // The batch is built on the context passed in, not with the fixture's batch(),
             // because only that context carries the rights under test.
             return thrown([&] { sales::sale_proforma_batch(x).finalise_by_date("1403/05/11", "1403/05/13"); });
         }},
        {"finalise by serial", &marks,
         [&](auto& x) { return thrown([&] { sales::sale_proforma_batch(x).finalise_by_serial("1", "3"); }); }},
        {"red mark", &update,
         [&](auto& x) { return thrown([&] { sales::sale_proforma_batch(x).set_mark(identity(1), sales::proforma_mark::red, true); }); }},
        {"green mark", &update,
         [&](auto& x) {
             return thrown([&] { sales::sale_proforma_batch(x).set_mark(identity(1), sales::proforma_mark::green, true); });
         }},
        {"goods requests", &marks,
         [&](auto& x) { return sales::sale_proforma_batch(x).convert_to_goods_requests({1, 2}, yes).refused; }},
        {"invoices", &marks,
         [&](auto& x) { return sales::sale_proforma_store(x).convert_to_invoices({1, 2}, QString(), yes).refused; }},
        {"agents", &marks,
         [&](auto& x) {
             return thrown([&] { sales::sale_proforma_batch(x).assign_agents({1, 2}, QStringLiteral("1001"), QString()); });
         }},
    };
    for (const write_case& w : cases) {
        SCOPED_TRACE(w.name);
        // Tries each write twice: with no rights at all, then with the wrong one. The cast gives
        // both list elements the same pointer type, without which the list's type could not be
        // deduced.
        for (const rights_guard* held : {static_cast<const rights_guard*>(nullptr), w.rights}) {
            ctx.rights = held ? *held : rights_guard();
            const std::optional<refusal> r = w.write(ctx);
            // Must be fatal, since the next line reads the refusal out of the optional.
            ASSERT_TRUE(r);
            EXPECT_EQ(r->message(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
            // Compared after each attempt, so a write that changed something before refusing is
            // caught under its own name.
            EXPECT_EQ(state(), before);
        }
    }
}

// Runs the tests above once per backend; GetParam() tells a test which one it is on.
ZAVLIN_BOTH_BACKENDS(sale_proforma_batch_test);

}  // namespace
