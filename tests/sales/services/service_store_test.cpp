// The service stores on SQLite and PostgreSQL: numbers without gaps, the rows a save writes and
// the logs it keeps, the refusals of approved and final documents, the question when another
// user deleted the document shown, the delete that renumbers every row carrying a number, the
// batch finalisation, the technicians list, and a failing save or batch leaving nothing.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runs_beside.h"
#include "library/rights_guard.h"
#include "../../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "documents/document_numbering.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "sales/services/periodic_service_store.h"
#include "sales/services/service_kinds.h"
#include "sales/services/service_request_store.h"
#include "sales/services/service_rules.h"
#include "sales/services/service_sheet_store.h"
#include "sales/services/technician_store.h"
#include "test_db.h"

namespace {

using namespace services;

// Each test runs against a database whose tables SetUp has just made, so the expected serials
// start at 1. The helpers build documents whose odd values (a blank row, padded text, a grouped
// quantity) are what the tests later look for in the stored rows.
class service_store_test : public test_db::backend_test {
protected:
    // A skip raised in the base SetUp returns only from that function, so it has to be checked
    // again here before any table is created.
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(
            conn(), {QStringLiteral("sale_pas_request"), QStringLiteral("sale_pas_request_radif"),
                     QStringLiteral("sale_pas_barg"), QStringLiteral("sale_pas_barg_radif1"),
                     QStringLiteral("sale_pas_barg_radif2"), QStringLiteral("sale_pas_doreh"),
                     QStringLiteral("sale_pas_person"), QStringLiteral("pas_sanad_save"), QStringLiteral("pictures"),
                     QStringLiteral("dabir_auto_arja"), QStringLiteral("dabir_inbox"),
                     QStringLiteral("sale_carbar_control"), QStringLiteral("stock_part"),
                     QStringLiteral("file_person"), QStringLiteral("person_person")});
        // The document lines name these three items. X9 is left out on purpose, because a refusal
        // test needs a part that the item master does not know. The names differ from the one
        // line() gives, which shows where a loaded name comes from.
        for (const char* p : {"P1", "P2", "P3"})
            masterdata_test::add_item(conn(), QLatin1String(p), QStringLiteral("كالا ") + QLatin1String(p));
    }
    int count(const QString& table, const QString& where = {}, const db::binds& v = {}) {
        return masterdata_test::count(conn(), table, where, v);
    }
    QVariant value(const QString& sql, const db::binds& v) { return conn().scalar(sql, v); }
    documents::document_actor who() const { return {1, 7, QStringLiteral("مدير")}; }
    // Holds both the update and the delete right for sales, so a refusal in the tests using it
    // comes from the document's state or content. The tests about missing rights build narrower
    // guards of their own.
    rights_guard rights() const {
        return rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")});
    }

    // An empty part stands for a blank grid row and gets an empty name as well. For other parts
    // the name is a fixed word that differs from the item master's.
    static service_item_line line(const QString& part, const QString& serial_number = {}) {
        service_item_line l;
        l.part = part;
        l.name = part.isEmpty() ? QString() : QStringLiteral("نام");
        l.serial_number = serial_number;
        return l;
    }
    // The note is padded with a space on both sides so that a test can see it come back trimmed.
    static service_request request(std::vector<service_item_line> lines) {
        service_request r;
        r.date = QStringLiteral("1403/02/01");
        r.person = QStringLiteral("15");
        r.attach = QStringLiteral(" ملاحظه ");
        r.lines = std::move(lines);
        return r;
    }
    // The blank second item row makes the stored rows 1 and 3, so a store that renumbered the
    // lines would show. The quantity carries a thousands separator and is expected back as 1200.
    static service_sheet sheet(const QString& date) {
        service_sheet s;
        s.date = date;
        s.person = QStringLiteral("15");
        s.khadamat = QStringLiteral("تعمير");
        s.service = QStringLiteral("رضا");
        s.darkhast = QStringLiteral("3");
        s.items = {line(QStringLiteral("P1"), QStringLiteral("SN1")), line(QString()), line(QStringLiteral("P2"))};
        service_part_line p;
        p.part = QStringLiteral("P3");
        p.name = QStringLiteral("نام");
        p.quantity = QStringLiteral("1,200");
        s.parts = {p};
        return s;
    }
    // The rows other tables keep for document `serial` of the kinds given.
    void file_rows(qint64 serial, int log_code, int picture_code, int automation_code) {
        // Writes straight to the tables, past the stores, so that a later delete has rows to
        // remove or renumber. The log row is always written; a code of 0 for pictures or
        // automation leaves those tables alone.
        auto& c = conn();
        const auto& d = c.sql();
        c.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, 'x')")
                   .arg(d.quote(QStringLiteral("pas_sanad_save")), d.quote(QStringLiteral("company")),
                        d.quote(QStringLiteral("no_sanad")), d.quote(QStringLiteral("sanad")),
                        d.quote(QStringLiteral("amal"))),
               {1, log_code, serial});
        if (picture_code)
            c.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, 1)")
                       .arg(d.quote(QStringLiteral("pictures")), d.quote(QStringLiteral("company")),
                            d.quote(QStringLiteral("no_sanad")), d.quote(QStringLiteral("sanad")),
                            d.quote(QStringLiteral("radif"))),
                   {1, picture_code, serial});
        if (automation_code) {
            c.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                       .arg(d.quote(QStringLiteral("dabir_auto_arja")), d.quote(QStringLiteral("company")),
                            d.quote(QStringLiteral("no")), d.quote(QStringLiteral("daftar_num"))),
                   {1, automation_code, serial});
            // The number column of this table is compared as text (no = '28'), unlike the one in
            // dabir_auto_arja, so the code is bound as a string.
            c.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                       .arg(d.quote(QStringLiteral("dabir_inbox")), d.quote(QStringLiteral("company")),
                            d.quote(QStringLiteral("no")), d.quote(QStringLiteral("sanad"))),
                   {1, QString::number(automation_code), serial});
        }
    }
    // Saves that should raise no question are given the No answer: had the store asked, the save
    // would write nothing and the expected serial would not come back. Yes is given where a
    // refusal must hold whatever the user answers.
    const ask_user yes = [](const QString&) { return true; };
    const ask_user no = [](const QString&) { return false; };
};

// Follows request 1 through insert, load and update, then deletes out of a run of four to check
// the renumbering. The steps build on each other's rows, so their order matters.
TEST_P(service_store_test, request_numbered_saved_updated_and_deleted_with_renumbering) {
    service_request_store store(conn(), who(), rights());
    // With no request stored there is no last serial, and the date is the blank mask instead of an
    // empty string.
    EXPECT_FALSE(store.last_serial());
    EXPECT_EQ(store.latest_date(), QStringLiteral("    /  /  "));

    // Blank grid rows are skipped and the written rows keep their grid positions.
    const auto first = store.save(request({line(QStringLiteral("P1"), QStringLiteral("S-1")), line(QString()),
                                           line(QStringLiteral("P2")), line(QStringLiteral("P3"))}),
                                  true, {}, no);
    EXPECT_EQ(first.serial, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(store.save(request({line(QStringLiteral("P1"))}), true, {}, no).serial, 2 + i);
    // The lines sat in grid rows 1, 3 and 4 with row 2 blank, so the highest stored row is 4
    // although only three rows exist.
    EXPECT_EQ(value(QStringLiteral("SELECT MAX(radif) FROM sale_pas_request_radif WHERE serial = ?"), {1}).toInt(), 4);
    EXPECT_EQ(count(QStringLiteral("sale_pas_request_radif"), QStringLiteral("serial = 1 AND radif = 2")), 0);

    // Puts a mark in a header column that the screen does not write. An update that deleted and
    // reinserted the header would lose it, which the check after the second save would reveal.
    conn().exec(QStringLiteral("UPDATE sale_pas_request SET person_ok = '99' WHERE serial = 1"));
    auto loaded = store.load(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->doc.attach, QStringLiteral("ملاحظه"));
    ASSERT_EQ(loaded->doc.lines.size(), 3u);
    EXPECT_EQ(loaded->doc.lines[0].serial_number, QStringLiteral("S-1"));
    // The name comes from the item master, not from the text that was sent with the line.
    EXPECT_EQ(loaded->doc.lines[1].name, QStringLiteral("كالا P2"));
    ASSERT_EQ(loaded->history.size(), 1u);
    EXPECT_EQ(loaded->history[0].amal, QStringLiteral("درج"));

    // An update writes "ثبت" into the action log and "بروزآوري" into the usage log, and keeps
    // the header columns this screen never writes.
    service_request changed = loaded->doc;
    // Takes P3 out. Two rows must remain for serial 1 after the save: three would mean the old
    // line stayed, five that the new lines were added to the old.
    changed.lines.pop_back();
    const auto again = store.save(changed, false, loaded->identity, no);
    EXPECT_EQ(again.serial, 1);
    EXPECT_EQ(count(QStringLiteral("sale_pas_request_radif"), QStringLiteral("serial = 1")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT person_ok FROM sale_pas_request WHERE serial = 1"), {}).toString(),
              QStringLiteral("99"));
    EXPECT_EQ(count(QStringLiteral("pas_sanad_save"), QStringLiteral("no_sanad = 24 AND sanad = 1 AND amal = ?"),
                    {QStringLiteral("ثبت")}),
              1);
    // The text is compared exactly, including the leading space and the two spaces before the
    // number.
    EXPECT_EQ(count(QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ? AND attach = ?"),
                    {QStringLiteral("بروزآوري"), QStringLiteral(" درخواست خدمات شماره  1")}),
              1);

    // Deleting request 2 of 4: 3 and 4 become 2 and 3 with every row that carries their numbers;
    // the sheets' rows of the same shared tables stay where they are.
    for (qint64 s = 1; s <= 4; ++s) file_rows(s, 24, 78, 28);
    // These rows carry number 3 under the sheet codes. Request 3 is about to become 2, so a
    // renumbering that did not filter by code would move them too.
    file_rows(3, 26, 79, 29);
    const auto two = store.load(2);
    // The return value is the serial to show next. Number 2 is taken over by the former request 3,
    // so 2 comes back.
    EXPECT_EQ(store.remove(two->identity), 2);
    EXPECT_EQ(store.last_serial(), 3);
    EXPECT_EQ(count(QStringLiteral("sale_pas_request_radif"), QStringLiteral("serial = 4")), 0);
    // Each table held four rows for the requests. Three left with none at number 4 means that the
    // row of request 2 went and those of 3 and 4 moved down by one.
    for (const auto& [table, where] :
         std::vector<std::pair<QString, QString>>{{QStringLiteral("pictures"), QStringLiteral("no_sanad = 78")},
                                                  {QStringLiteral("dabir_auto_arja"), QStringLiteral("no = 28")},
                                                  {QStringLiteral("dabir_inbox"), QStringLiteral("no = '28'")}}) {
        EXPECT_EQ(count(table, where), 3) << table.toStdString();
        // The document number is kept in daftar_num in one of the tables and in sanad in the other
        // two.
        EXPECT_EQ(count(table, where + QStringLiteral(" AND ") +
                                   (table == QLatin1String("dabir_auto_arja") ? QStringLiteral("daftar_num = 4")
                                                                               : QStringLiteral("sanad = 4"))),
                  0)
            << table.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("pas_sanad_save"), QStringLiteral("no_sanad = 26 AND sanad = 3")), 1);
    EXPECT_EQ(count(QStringLiteral("pictures"), QStringLiteral("no_sanad = 79 AND sanad = 3")), 1);
    EXPECT_EQ(count(QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ? AND attach = ?"),
                    {QStringLiteral("حذف"), QStringLiteral(" درخواست خدمات شماره  2")}),
              1);

    // Deleting the last request shows the new last one; the only one, nothing.
    EXPECT_EQ(store.remove(store.load(3)->identity), 2);
}

TEST_P(service_store_test, request_refusals_and_the_question_after_another_users_delete) {
    service_request_store store(conn(), who(), rights());
    // Runs the work and returns the refusal's message, or an empty string when nothing was
    // refused, which then fails the comparison. Any other exception passes through and fails the
    // test.
    auto refused = [](auto&& work) {
        try {
            work();
        } catch (const refusal& r) {
            return r.message();
        }
        return QString();
    };
    EXPECT_EQ(refused([&] { store.save(request({line(QStringLiteral("X9"))}), true, {}, no); }),
              QStringLiteral("خطا در خط  1\r كالا بطور صحيح وارد نشده است . "));
    // The line check refuses before anything stays behind, so no header without lines is left.
    EXPECT_EQ(count(QStringLiteral("sale_pas_request")), 0);

    store.save(request({line(QStringLiteral("P1"))}), true, {}, no);
    store.save(request({line(QStringLiteral("P2"))}), true, {}, no);
    // Approved outside this system: neither saved nor deleted.
    const auto one = store.load(1);
    // The approval is set after the request was loaded, so the copy on screen still says it is
    // open. The refusals below can only come from reading the stored row again.
    conn().exec(QStringLiteral("UPDATE sale_pas_request SET tayid = 1 WHERE serial = 1"));
    EXPECT_EQ(refused([&] { store.save(one->doc, false, one->identity, no); }),
              QStringLiteral(" سند تاييد شده ميباشد .... ثبت امكان پذير نيست  "));
    EXPECT_EQ(refused([&] { store.remove(one->identity); }),
              QStringLiteral(" سند تاييد شده ميباشد .... حذف امكان پذير نيست  "));
    EXPECT_TRUE(store.load(1)->doc.tayid);

    // Another user deletes request 1 while request 2 is on screen: 2 is now 1, where the save
    // finds it and writes it without a question. Once it is deleted itself the save asks; No
    // writes nothing, Yes saves as new.
    conn().exec(QStringLiteral("UPDATE sale_pas_request SET tayid = 0"));
    // Loaded while its number is still 2. This older identity is what the save and the delete
    // further down have to resolve.
    const auto two = store.load(2);
    // A second connection plays the other user, so the first store is not told of the delete and
    // must find out from the database.
    auto other = database().open();
    service_request_store(*other, who(), rights()).remove(store.load(1)->identity);
    QStringList asked;
    // Records each question and answers No, so the test can check both whether the store asked and
    // what it asked.
    const auto ask = [&](const QString& q) {
        asked << q;
        return false;
    };
    // The identity still says 2, but the document is now number 1. The store finds it there and
    // returns 1, without treating it as deleted or adding a second request.
    EXPECT_EQ(store.save(two->doc, false, two->identity, ask).serial, 1);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(store.last_serial(), 1);
    // Loaded again so that the identity holds the current number before the other user deletes the
    // request.
    const auto moved = store.load(1);
    ASSERT_TRUE(moved);
    service_request_store(*other, who(), rights()).remove(moved->identity);
    const auto none = store.save(moved->doc, false, moved->identity, ask);
    EXPECT_FALSE(none.saved());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان "
                                       "سند جديد ذخيره گردد ..... ادامه "));
    // A delete of a document renumbered meanwhile is refused.
    EXPECT_EQ(refused([&] { store.remove(two->identity); }), QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است . "));
    // Neither the declined save nor the refused delete wrote anything, so the table is still
    // empty.
    EXPECT_EQ(store.last_serial(), std::nullopt);
    // The same stale identity with a Yes stores the document as a new one, and numbering starts
    // again at 1 because no request is left.
    EXPECT_EQ(store.save(moved->doc, false, moved->identity, yes).serial, 1);
    EXPECT_EQ(store.last_serial(), 1);
}

// Takes three sheets with rising dates through two overlapping finalising runs, then tries to
// change one that has become final.
TEST_P(service_store_test, sheet_saved_finalised_and_locked) {
    service_sheet_store store(conn(), who(), rights());
    EXPECT_EQ(store.save(sheet(QStringLiteral("1403/02/01")), true, {}, no).serial, 1);
    EXPECT_EQ(store.save(sheet(QStringLiteral("1403/02/03")), true, {}, no).serial, 2);
    EXPECT_EQ(store.save(sheet(QStringLiteral("1403/02/05")), true, {}, no).serial, 3);
    EXPECT_EQ(store.latest_date(), QStringLiteral("1403/02/05"));

    const auto one = store.load(1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->doc.darkhast, QStringLiteral("3"));
    ASSERT_EQ(one->doc.items.size(), 2u);
    // P2 was in the third grid row below a blank one. Two lines come back, but the stored position
    // stays 3.
    EXPECT_EQ(value(QStringLiteral("SELECT radif FROM sale_pas_barg_radif1 WHERE serial = 1 AND part = 'P2'"), {}).toInt(),
              3);
    ASSERT_EQ(one->doc.parts.size(), 1u);
    EXPECT_EQ(one->doc.parts[0].quantity, QStringLiteral("1200"));

    // With nothing final yet the last final serial is 0, and the proposed range runs from the
    // earliest to the latest sheet date.
    const finalise_defaults fresh = store.finalising_defaults();
    EXPECT_EQ(fresh.last_final_serial, 0);
    EXPECT_EQ(fresh.from, QStringLiteral("1403/02/01"));
    EXPECT_EQ(fresh.to, QStringLiteral("1403/02/05"));

    // Both ends of the range count: the sheets of 02/01 and 02/03 are finalised and the one of
    // 02/05 stays open.
    EXPECT_EQ(store.finalise(QStringLiteral("1403/02/01"), QStringLiteral("1403/02/03")), 2);
    EXPECT_EQ(count(QStringLiteral("pas_sanad_save"), QStringLiteral("no_sanad = 26 AND amal = ?"),
                    {QStringLiteral("قطعي")}),
              2);
    // A batch writes one usage-log row naming its date range, next to one action-log row for each
    // sheet it finalised.
    EXPECT_EQ(count(QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ? AND attach = ?"),
                    {QStringLiteral("قطعي نمودن"),
                     QStringLiteral(" برگه هاي خدمات از تاريخ 1403/02/01 تا تاريخ 1403/02/03")}),
              1);
    const finalise_defaults after = store.finalising_defaults();
    EXPECT_EQ(after.last_final_serial, 2);
    EXPECT_EQ(after.from, QStringLiteral("1403/02/03"));  // the last finalised day again
    EXPECT_EQ(after.to, QStringLiteral("1403/02/05"));
    // Finalising the last day again logs only the sheets that were still open.
    EXPECT_EQ(store.finalise(after.from, after.to), 1);
    EXPECT_EQ(count(QStringLiteral("pas_sanad_save"), QStringLiteral("no_sanad = 26 AND amal = ?"),
                    {QStringLiteral("قطعي")}),
              3);

    // Final sheets are refused, even when they were open when the screen loaded them.
    auto refused = [](auto&& work) {
        try {
            work();
        } catch (const refusal& r) {
            return r.message();
        }
        return QString();
    };
    // This copy was loaded before the batch ran and still shows an open sheet. The stored state
    // decides, and the Yes answer does not get round it.
    EXPECT_EQ(refused([&] { store.save(one->doc, false, one->identity, yes); }),
              QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست "));
    EXPECT_EQ(refused([&] { store.remove(one->identity); }),
              QStringLiteral(" سند قطعي شده ميباشد ..... حذف امكان پذير نيست "));
    EXPECT_EQ(count(QStringLiteral("sale_pas_barg")), 3);
    EXPECT_EQ(refused([&] { store.finalise(QStringLiteral("1403/02/05"), QStringLiteral("1403/02/04")); }),
              QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است \r\r لطفا تصحيح نماييد "));
}

// Two finalising runs start while a save of the same sheet holds the kind's lock between its
// check and its lines: both wait, so the save's lines go into an open sheet, which they then
// finalise once.
// A sheet line whose item left the item master still shows, without a name, and the save is
// refused on its row until the line is mended or taken out: the lines stay as stored.
TEST_P(service_store_test, sheet_lines_of_a_removed_item_are_kept_and_refuse_the_save) {
    service_sheet_store store(conn(), who(), rights());
    ASSERT_EQ(store.save(sheet(QStringLiteral("1403/02/01")), true, {}, no).serial, 1);
    const struct {
        const char* gone;
        QString message;
        QString focus;
        int row;
    } cases[] = {{"P2", QStringLiteral("خطا در خط  2\r كالا بطور صحيح وارد نشده است . "), QStringLiteral("SSDBGrid1"), 1},
                 {"P3", QStringLiteral("خطا در خط  1\r كالا بطور صحيح وارد نشده است . "), QStringLiteral("SSDBGRID2"), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gone);
        // Removed by plain SQL, since the sheet that still uses the item must keep its line.
        conn().exec(QStringLiteral("DELETE FROM stock_part WHERE number = ?"), {QLatin1String(c.gone)});
        const auto loaded = store.load(1);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(loaded->doc.items.size(), 2u);
        ASSERT_EQ(loaded->doc.parts.size(), 1u);
        const QString shown = c.focus == QLatin1String("SSDBGrid1") ? loaded->doc.items[1].name : loaded->doc.parts[0].name;
        EXPECT_EQ(shown, QString());
        try {
            store.save(loaded->doc, false, loaded->identity, yes);
            // Reached only when the save was not refused. Without it a save that went through
            // would pass the case unnoticed.
            ADD_FAILURE() << "saved";
        } catch (const row_refusal& r) {
            EXPECT_EQ(r.message(), c.message);
            EXPECT_EQ(r.focus(), c.focus);
            EXPECT_EQ(r.row(), c.row);
        }
        EXPECT_EQ(count(QStringLiteral("sale_pas_barg_radif1")), 2);
        EXPECT_EQ(count(QStringLiteral("sale_pas_barg_radif2")), 1);
        // Puts the item back before the next case. If P2 were still missing, the second case would
        // have two bad lines and could not tell that P3 alone causes the refusal.
        masterdata_test::add_item(conn(), QLatin1String(c.gone), QStringLiteral("كالا ") + QLatin1String(c.gone));
    }
    // With the items back the sheet saves again, its lines as they were.
    const auto again = store.load(1);
    // Both lists are counted again afterwards, because a save that added its lines to the stored
    // ones would leave four items and two parts.
    EXPECT_EQ(store.save(again->doc, false, again->identity, yes).serial, 1);
    EXPECT_EQ(count(QStringLiteral("sale_pas_barg_radif1")), 2);
    EXPECT_EQ(count(QStringLiteral("sale_pas_barg_radif2")), 1);
}

// Holds the lock for the sheet kind while two finalising runs start on other connections, then
// saves and commits. The runs must wait, finalise the changed sheet and log it once between them.
TEST_P(service_store_test, two_finalise_runs_wait_for_a_save_and_overwrite_nothing) {
    // One writer at a time on SQLite: the race is the server's.
    if (GetParam() != db::backend::postgres) return;
    service_sheet_store store(conn(), who(), rights());
    store.save(sheet(QStringLiteral("1403/02/01")), true, {}, no);
    const auto loaded = store.load(1);
    ASSERT_TRUE(loaded);
    // This outer transaction keeps the lock taken on the next line until the commit below, so the
    // save happens while the runs are held back.
    db::transaction saving(conn());
    documents::lock_document_serials(conn(), service_sheet_kind(), 1);
    // Each run opens its own connection. On a shared one they would belong to the transaction that
    // holds the lock and would not wait for it.
    runs_beside runs(2, [&] {
        auto mine = database().open();
        service_sheet_store(*mine, who(), rights()).finalise(QStringLiteral("1403/02/01"), QStringLiteral("1403/02/01"));
    });
    // Gives both threads time to reach the lock. None may have finished by then, as the lock is
    // still held.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(runs.finished(), 0);
    service_sheet changed = loaded->doc;
    changed.khadamat = QStringLiteral("نوشته در ميان");
    EXPECT_EQ(store.save(changed, false, loaded->identity, no).serial, 1);
    // The commit has to come before the join: the runs wait for the lock, so joining first would
    // wait for ever.
    saving.commit();
    for (const QString& e : runs.join()) EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    EXPECT_TRUE(store.stored_final(1));
    EXPECT_EQ(store.load(1)->doc.khadamat.trimmed(), QStringLiteral("نوشته در ميان"));
    // Whichever run gets the lock second finds the sheet already final and adds no row of its own,
    // so there is one entry and not two.
    EXPECT_EQ(count(QStringLiteral("pas_sanad_save"), QStringLiteral("no_sanad = 26 AND amal = ?"), {QStringLiteral("قطعي")}),
              1);
}

TEST_P(service_store_test, sheet_delete_renumbers_its_rows_and_pictures_only) {
    service_sheet_store store(conn(), who(), rights());
    for (int i = 0; i < 4; ++i) store.save(sheet(QStringLiteral("1403/02/01")), true, {}, no);
    for (qint64 s = 1; s <= 4; ++s) {
        file_rows(s, 26, 79, 29);
        // Sheets own pictures under a second code, 80, besides 79. The other codes are 0 here, so
        // no second set of automation rows is added.
        file_rows(s, 0, 80, 0);
    }
    file_rows(4, 24, 78, 28);  // a request's rows under the same number
    EXPECT_EQ(store.remove(store.load(2)->identity), 2);
    EXPECT_EQ(count(QStringLiteral("sale_pas_barg_radif2"), QStringLiteral("serial = 4")), 0);
    // Three sheets remain with two item lines each, the blank row not being stored, which makes
    // six.
    EXPECT_EQ(count(QStringLiteral("sale_pas_barg_radif1")), 6);
    EXPECT_EQ(count(QStringLiteral("pictures"), QStringLiteral("no_sanad = 80 AND sanad = 4")), 0);
    EXPECT_EQ(count(QStringLiteral("pictures"), QStringLiteral("no_sanad = 79")), 3);
    EXPECT_EQ(count(QStringLiteral("pas_sanad_save"), QStringLiteral("no_sanad = 26 AND sanad = 4")), 0);
    // The request's action-log row keeps its number.
    EXPECT_EQ(count(QStringLiteral("pas_sanad_save"), QStringLiteral("no_sanad = 24 AND sanad = 4")), 1);
    // Request pictures share the table with the sheets' pictures, so the renumbering must also
    // filter on the code here.
    EXPECT_EQ(count(QStringLiteral("pictures"), QStringLiteral("no_sanad = 78 AND sanad = 4")), 1);
}

TEST_P(service_store_test, failing_save_and_failing_batch_leave_nothing) {
    service_sheet_store store(conn(), who(), rights());
    store.save(sheet(QStringLiteral("1403/02/01")), true, {}, no);
    // Taken after the one good save. Both failures below must leave the log at this count.
    const int logs = count(QStringLiteral("pas_sanad_save"));
    // The parts table is gone: the save fails half-way and nothing of it stays.
    conn().exec(QStringLiteral("ALTER TABLE sale_pas_barg_radif2 RENAME TO gone2"));
    // The header and the item lines go in before the missing parts table is reached. The checks
    // that follow show that they are rolled back with the failed step.
    EXPECT_THROW(store.save(sheet(QStringLiteral("1403/02/02")), true, {}, no), db::db_error);
    EXPECT_EQ(count(QStringLiteral("sale_pas_barg")), 1);
    EXPECT_EQ(count(QStringLiteral("sale_pas_barg_radif1"), QStringLiteral("serial = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("pas_sanad_save")), logs);
    // Restored before the second half so that the missing usage log is the only reason for the
    // batch to fail.
    conn().exec(QStringLiteral("ALTER TABLE gone2 RENAME TO sale_pas_barg_radif2"));

    // The usage log is gone: the batch fails at its audit row, and neither the marks nor the
    // action-log rows written before it stay.
    conn().exec(QStringLiteral("ALTER TABLE sale_carbar_control RENAME TO gone3"));
    EXPECT_THROW(store.finalise(QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29")), db::db_error);
    EXPECT_EQ(count(QStringLiteral("sale_pas_barg"), QStringLiteral("final = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("pas_sanad_save")), logs);
}

TEST_P(service_store_test, periodic_plan_rows_and_renumbering) {
    periodic_service_store store(conn(), who(), rights());
    periodic_plan p;
    p.person = QStringLiteral("15");
    p.part = QStringLiteral("P1");
    p.khadamat = QStringLiteral("سرويس");
    p.doreh = QStringLiteral("ماهانه");
    // The blank date in the middle is not stored, but the date after it keeps row 3. A plan
    // therefore has two rows, numbered 1 and 3.
    p.dates = {QStringLiteral("1403/02/01"), QStringLiteral("    /  /  "), QStringLiteral("1403/03/01")};
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(store.save(p, true, {}, no).serial, i);
    EXPECT_EQ(count(QStringLiteral("sale_pas_doreh"), QStringLiteral("serial = 1")), 2);
    EXPECT_EQ(count(QStringLiteral("sale_pas_doreh"), QStringLiteral("serial = 1 AND radif = 3")), 1);
    EXPECT_EQ(count(QStringLiteral("pas_sanad_save"), QStringLiteral("no_sanad = 25")), 3);

    auto two = store.load(2);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->doc.dates.size(), 2u);
    EXPECT_EQ(two->doc.doreh, QStringLiteral("ماهانه"));
    // Plan 2 now has three dates while plans 1 and 3 have two, which lets the delete below show
    // whose rows end up under number 2.
    two->doc.dates.push_back(QStringLiteral("1403/04/01"));
    EXPECT_EQ(store.save(two->doc, false, two->identity, no).serial, 2);
    EXPECT_EQ(count(QStringLiteral("sale_pas_doreh"), QStringLiteral("serial = 2")), 3);
    EXPECT_EQ(count(QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ? AND attach = ?"),
                    {QStringLiteral("بروزآوري"), QStringLiteral(" خدمات دوره اي شماره  2")}),
              1);

    EXPECT_EQ(store.remove(store.load(2)->identity), 2);
    EXPECT_EQ(store.last_serial(), 2);
    // Two rows mean that these are the former plan 3's dates. Three would be the deleted plan's
    // own, and five a mixture of both.
    EXPECT_EQ(count(QStringLiteral("sale_pas_doreh"), QStringLiteral("serial = 2")), 2);
    // The action-log rows of the deleted plan go with it. What remains is one insert row each for
    // plan 1 and the former plan 3.
    EXPECT_EQ(count(QStringLiteral("pas_sanad_save"), QStringLiteral("no_sanad = 25")), 2);
}

TEST_P(service_store_test, technicians_list_replaced_whole_after_its_check) {
    auto& c = conn();
    c.exec(QStringLiteral("INSERT INTO file_person (serial, name, family, laghab, company) VALUES ('15', ?, ?, '', 1)"),
           {QStringLiteral("علي"), QStringLiteral("كريمي")});
    // Three kinds of row: a name typed as text, one tied to person 15 with an outdated stored
    // name, and one of another company that neither load nor save may touch.
    c.exec(QStringLiteral("INSERT INTO sale_pas_person (person, person_name, company) VALUES ('', ?, 1), ('15', "
                          "'old', 1), ('', ?, 2)"),
           {QStringLiteral("رضا"), QStringLiteral("ديگر")});
    technician_store store(c, 1, rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE")}));
    technician_list list = store.load();
    // In the order of the stored names ("old" first); the person's row shows the person's name.
    EXPECT_EQ(list.names, (QStringList{QStringLiteral("كريمي علي"), QStringLiteral("رضا")}));

    // The same name twice is refused before the list is replaced.
    EXPECT_THROW(store.save({QStringLiteral("a"), QStringLiteral("a")}, list.fingerprint, no), refusal);
    // Adds a blank entry, which is not stored, and a padded name. Four entries therefore give
    // three rows.
    list.names << QString() << QStringLiteral(" حسن ");
    EXPECT_TRUE(store.save(list.names, list.fingerprint, no));
    EXPECT_EQ(count(QStringLiteral("sale_pas_person"), QStringLiteral("company = 1")), 3);
    // Saving writes every entry as plain text with an empty person, so the row tied to person 15
    // loses that tie.
    EXPECT_EQ(count(QStringLiteral("sale_pas_person"), QStringLiteral("company = 1 AND person = ''")), 3);
    EXPECT_EQ(count(QStringLiteral("sale_pas_person"), QStringLiteral("company = 2")), 1);

    // Someone else saved meanwhile: asked first; No keeps their list.
    const technician_list stale = list;
    // Uses the fingerprint of the list as it is now, so no question arises and the No answer does
    // no harm. From here on the copy in stale is out of date.
    EXPECT_TRUE(store.save({QStringLiteral("x")}, store.load().fingerprint, no));
    EXPECT_FALSE(store.save(stale.names, stale.fingerprint, no));
    EXPECT_EQ(count(QStringLiteral("sale_pas_person"), QStringLiteral("company = 1")), 1);
    // With Yes the outdated list replaces the other user's whole list: its three names are stored
    // and "x" is gone.
    EXPECT_TRUE(store.save(stale.names, stale.fingerprint, yes));
    EXPECT_EQ(count(QStringLiteral("sale_pas_person"), QStringLiteral("company = 1")), 3);

    // The list is written only by a user who may change purchase data; the sales right is not it.
    const QStringList before = test_db::snapshot(c);
    for (const char* held : {"", "MENU_SALE_UPDATEABLE"}) {
        SCOPED_TRACE(held);
        technician_store clerks(c, 1, rights_guard({QString::fromLatin1(held)}));
        // The fingerprint is current and the answer is Yes, so only the missing right can cause
        // this refusal.
        EXPECT_THROW(clerks.save({QStringLiteral("y")}, clerks.load().fingerprint, yes), refusal);
        EXPECT_EQ(test_db::snapshot(c), before);
    }
}

// A service request or sheet is saved (and sheets finalised) only by a user who may change sales
// data and deleted only by one who may delete it, whatever the screen's buttons allowed; a refused
// write leaves everything.
TEST_P(service_store_test, saves_and_deletes_need_their_rights) {
    service_request_store mine(conn(), who(), rights());
    mine.save(request({line(QStringLiteral("P1"))}), true, {}, no);
    // The whole database is compared with this picture after each refused write, which also
    // catches a stray log row.
    const QStringList before = test_db::snapshot(conn());
    // The right to delete does not include the right to save. The reverse is checked below with a
    // user who may only update.
    for (const char* held : {"MENU_SALE_REQUEST", "MENU_SALE_DELETEABLE"}) {
        SCOPED_TRACE(held);
        service_request_store clerks(conn(), who(), rights_guard({QString::fromLatin1(held)}));
        EXPECT_THROW(clerks.save(request({line(QStringLiteral("P2"))}), true, {}, no), refusal);
        EXPECT_EQ(test_db::snapshot(conn()), before);
    }
    service_request_store updater(conn(), who(), rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")}));
    EXPECT_THROW(updater.remove(mine.load(1)->identity), refusal);
    EXPECT_EQ(test_db::snapshot(conn()), before);
    // The batch finalisation of sheets writes them too.
    service_sheet_store deleter(conn(), who(), rights_guard({QStringLiteral("MENU_SALE_DELETEABLE")}));
    // No sheet is stored in this test, so the refusal depends on the right alone and not on what
    // the date range contains.
    EXPECT_THROW(deleter.finalise(QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29")), refusal);
    EXPECT_EQ(test_db::snapshot(conn()), before);
}

// Two connections save in turn, so each store must take the next number from the database and not
// from its own last save. Six distinct serials with 6 as the last mean 1 to 6 without a gap.
TEST_P(service_store_test, two_clients_never_share_a_number) {
    auto other = database().open();
    service_request_store mine(conn(), who(), rights());
    service_request_store theirs(*other, who(), rights());
    for (int i = 0; i < 3; ++i) {
        mine.save(request({line(QStringLiteral("P1"))}), true, {}, no);
        theirs.save(request({line(QStringLiteral("P2"))}), true, {}, no);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT serial) FROM sale_pas_request"), {}).toInt(), 6);
    EXPECT_EQ(mine.last_serial(), 6);
}

// Parameterised tests run only once their suite is instantiated, so without this line none of the
// cases above would be executed.
ZAVLIN_BOTH_BACKENDS(service_store_test);

}  // namespace
