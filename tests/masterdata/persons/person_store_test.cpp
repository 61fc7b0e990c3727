// Saving, checking, loading and deleting natural and legal persons.

#include "masterdata/persons/person_store.h"

#include <chrono>
#include <functional>
#include <thread>
#include <tuple>
#include <vector>

#include "../masterdata_fixture.h"
#include "library/rights_guard.h"
#include "masterdata/master_audit.h"
#include "masterdata/master_refusal.h"
#include "masterdata/persons/person_group_store.h"
#include "persons_fixture.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "runs_beside.h"
#include "test_db.h"

using namespace masterdata::persons;
using masterdata_test::count;

namespace {

// Saves persons through stores of either kind and then reads the tables directly, so that what was
// written is checked and not only what load gives back. Every test starts with freshly created
// person tables. The stores, the counts and the plain SQL share the fixture's connection and so
// see each other's uncommitted writes; tests of two sessions open a second connection for that
// reason.
class person_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        // The derived part would go on after a skip in the base class, so it has to leave before
        // it uses the connection.
        if (IsSkipped()) return;
        persons_test::create_person_tables(conn());
    }
    // A clerk who may change and delete persons.
    masterdata::master_context clerk() {
        // Returned by value: tests with narrower rights or another connection change their own
        // copy and leave other stores alone.
        masterdata::master_context ctx = persons_test::context(conn());
        ctx.rights = rights_guard({QStringLiteral("MENU_FILE_UPDATEABLE"), QStringLiteral("MENU_FILE_DELETEABLE")});
        return ctx;
    }
    person_store natural() { return person_store(clerk(), person_kind::natural); }
    person_store legal() { return person_store(clerk(), person_kind::legal); }
    // No old code means a new person. The result is the code as stored, padded to the width, not
    // as typed.
    QString add(person_store& s, person_record r) { return s.save(std::move(r), std::nullopt); }
};

TEST_P(person_store_test, new_codes_are_padded_and_follow_the_largest_of_either_kind) {
    person_store n = natural(), l = legal();
    EXPECT_EQ(n.next_free_code(), "00001");
    add(n, persons_test::person("41", "علي", "رضايي"));
    EXPECT_EQ(n.largest_code(), "00041");
    // The two kinds share one row of codes: after the legal person 00050 the next natural person
    // gets 00051, although the largest natural code is 00041.
    add(l, persons_test::person("00050", "", "شرکت نمونه", person_kind::legal));
    EXPECT_EQ(n.next_free_code(), "00051");
    // Both stores exist already when the width goes from 5 to 7, so the width has to be read at
    // each use and not kept from construction.
    persons_test::set_width(conn(), 7);
    EXPECT_EQ(l.next_free_code(), "0000051");
    // A store that saved under the old width pads the next code to the new one.
    EXPECT_EQ(add(n, persons_test::person("42", "حسن", "کريمي")), "0000042");
}

TEST_P(person_store_test, save_writes_row_satellites_log_audit_and_stamp) {
    person_store n = natural();
    // The blanks around the names are cut off before storing, which the family read back shows.
    person_record r = persons_test::person("7", " علي ", " رضايي ");
    r.mobile = "09120000001";
    // The second phone has neither number nor place and is dropped, but the third is not moved up.
    r.phones = {{"021-1", "دفتر", 0}, {"", "", 1}, {"021-3", "", 2}};
    // An indicator without a name is dropped even though it has a description.
    r.indicators = {{"رنگ", "آبي"}, {"", "بي نام"}};
    // One item for each case: P1 is in the item master, the second has no code and is dropped, and
    // P9 is stored but unknown to the master. So two rows are stored and one is loaded.
    r.items = {{"P1", "ويژه", 1500, ""}, {"", "بدون کد", 99, ""}, {"P9", "", 5, ""}};
    masterdata_test::add_item(conn(), "P1", QStringLiteral("پيچ"));
    EXPECT_EQ(add(n, r), "00007");
    EXPECT_EQ(count(conn(), "file_person_part"), 2);

    const std::optional<person_record> back = n.load("00007");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->family, "رضايي");
    // The date of the test context, given to each new person.
    EXPECT_EQ(back->date, "1403/05/20");
    ASSERT_EQ(back->phones.size(), 2u);
    EXPECT_EQ(back->phones[1].radif, 2);  // the empty row keeps its place
    EXPECT_EQ(back->indicators.size(), 1u);
    // An item not (or no longer) in the item master is not listed.
    ASSERT_EQ(back->items.size(), 1u);
    EXPECT_EQ(back->items[0].fee, 1500);
    EXPECT_EQ(back->items[0].part_name, QStringLiteral("پيچ"));
    // char_name holds the first letter of the family name after trimming, not that of the first
    // name.
    EXPECT_EQ(count(conn(), "file_person", "\"char_name\" = ?", {QStringLiteral("ر")}), 1);
    // This column holds twenty blanks here, not an empty text, so a comparison with '' need not
    // find it on both backends.
    EXPECT_EQ(count(conn(), "file_person", "\"faliat\" = ?", {QString(20, ' ')}), 1);
    // The log keeps the code as a number, so 00007 becomes 7. The 13 marks natural persons; legal
    // ones are logged under 14.
    EXPECT_EQ(count(conn(), "file_sanad_save", "\"sanad\" = 7 AND \"no_sanad\" = 13 AND \"amal\" = ?",
                    {QStringLiteral("درج")}),
              1);
    EXPECT_EQ(count(conn(), "carbar_control", "\"attach\" = ?", {QStringLiteral(" اشخاص حقيقي به شماره 00007")}), 1);
    EXPECT_EQ(count(conn(), "tables_status", "\"table_name\" = 'file_person'"), 1);

    // A second save of the unchanged person leaves the same rows and adds one log and audit row.
    n.save(*back, QStringLiteral("00007"));
    // The phones are still two after the second save: a change replaces the satellite rows and
    // does not add to them.
    EXPECT_EQ(count(conn(), "file_person"), 1);
    EXPECT_EQ(count(conn(), "file_person_tel"), 2);
    EXPECT_EQ(count(conn(), "file_sanad_save"), 2);
    EXPECT_EQ(count(conn(), "carbar_control", "\"amal\" = ?", {QStringLiteral("بروزآوري")}), 1);
}

TEST_P(person_store_test, a_change_keeps_the_columns_other_parts_of_the_suite_own) {
    person_store n = natural();
    add(n, persons_test::person("1", "علي", "رضايي"));
    // These columns are set past the store, as another part would. A save that wrote the row anew
    // from the record would lose them, so a change must touch its own columns only.
    conn().exec("UPDATE \"file_person\" SET \"seller\" = 1, \"buyer\" = 1, \"sayer\" = 5");
    person_record r = *n.load("00001");
    r.city = "تهران";
    n.save(r, QStringLiteral("00001"));
    EXPECT_EQ(count(conn(), "file_person", "\"seller\" = 1 AND \"buyer\" = 1 AND \"sayer\" = 5 AND \"city\" = ?",
                    {QStringLiteral("تهران")}),
              1);
}

// The checks refuse in their order; only the two empty boxes take the focus.
TEST_P(person_store_test, checks_before_saving_refuse_in_their_order) {
    person_store n = natural(), l = legal();
    // Code, joined name, mobile, national code and economic code of this person are each run into
    // by a case below; the firm lends its code, name and mobile to show which checks reach across
    // the kinds.
    person_record a = persons_test::person("1", "علي", "رضايي");
    a.mobile = "0912";
    a.shenaseh = "111";
    a.economy = "E1";
    add(n, a);
    person_record firm = persons_test::person("2", "", "شرکت البرز", person_kind::legal);
    firm.mobile = "0935";
    add(l, firm);

    // Each edit spoils one thing in a record that would otherwise pass, so the refusal can come
    // from that check alone. An empty focus means that the refusal names no box.
    struct {
        const char* label;
        std::function<void(person_record&)> edit;
        QString expect_start;
        QString focus;
    } cases[] = {
        {"empty code", [](person_record& r) { r.serial = "  "; }, text::code_missing(person_kind::natural), "mserial"},
        {"no name",
         [](person_record& r) {
             r.name.clear();
             r.family.clear();
         },
         text::name_missing(person_kind::natural), "mfamily"},
        {"code taken by a legal person", [](person_record& r) { r.serial = "2"; },
         text::code_taken(person_kind::natural), ""},
        {"same joined name",
         [](person_record& r) {
             r.name = "علي";
             r.family = "رضايي";
         },
         text::name_taken(person_kind::natural), ""},
        {"joined name of a legal person",
         [](person_record& r) {
             r.name = "";
             r.family = "شرکت البرز";
         },
         text::name_taken(person_kind::natural), ""},
        {"mobile of a legal person", [](person_record& r) { r.mobile = " 0935 "; },
         text::mobile_taken(person_kind::natural, "00002"), ""},
        {"national code", [](person_record& r) { r.shenaseh = "111"; }, text::national_code_taken("00001"), ""},
        {"economic code", [](person_record& r) { r.economy = "E1"; }, text::economy_taken("00001"), ""},
        {"code longer than the width", [](person_record& r) { r.serial = "123456"; },
         text::width_mismatch(person_kind::natural), ""},
    };
    for (const auto& c : cases) {
        // Built anew for each case, because the check writes into the record it is given: it pads
        // the code or replaces a taken one.
        person_record r = persons_test::person("9", "حسن", "کريمي");
        c.edit(r);
        // The null pointer says that no stored person is shown, so the record is checked as a new
        // one.
        const std::optional<refusal> refusal = n.chk_sanad(r, nullptr);
        // Stops the test here, since the lines below read the refusal.
        ASSERT_TRUE(refusal) << c.label;
        EXPECT_EQ(refusal->message(), c.expect_start) << c.label;
        EXPECT_EQ(refusal->focus(), c.focus) << c.label;
    }
    // The duplicate code proposes the next free code.
    person_record dup = persons_test::person("2", "حسن", "کريمي");
    EXPECT_TRUE(n.chk_sanad(dup, nullptr));
    EXPECT_EQ(dup.serial, "00003");  // the code box is given the next free code

    // Blanks-only mobile is empty; typed 42 becomes 00042.
    person_record ok = persons_test::person("42", "حسن", "کريمي");
    ok.mobile = "   ";
    EXPECT_FALSE(n.chk_sanad(ok, nullptr));
    EXPECT_EQ(ok.serial, "00042");

    // An unchanged existing person runs none of the duplicate checks.
    person_record shown = *n.load("00001");
    person_record same = shown;
    // Code, name, mobile and both numbers are all taken, but by the person itself. The pointer to
    // the record as shown is what keeps the person from being refused as its own duplicate.
    EXPECT_FALSE(n.chk_sanad(same, &shown));

    // Legal persons: the name is the family alone and national and economic codes are not checked.
    person_record f2 = persons_test::person("3", "", "شرکت البرز", person_kind::legal);
    EXPECT_EQ(l.chk_sanad(f2, nullptr)->message(), text::name_taken(person_kind::legal));
    person_record f3 = persons_test::person("3", "", "شرکت ديگر", person_kind::legal);
    // The same two numbers were refused above for a natural person.
    f3.shenaseh = "111";
    f3.economy = "E1";
    EXPECT_FALSE(l.chk_sanad(f3, nullptr));
    person_record f4 = persons_test::person("3", "", "", person_kind::legal);
    EXPECT_EQ(l.chk_sanad(f4, nullptr)->message(), text::name_missing(person_kind::legal));
}

TEST_P(person_store_test, a_code_taken_meanwhile_is_refused_inside_the_save) {
    person_store n = natural();
    add(n, persons_test::person("5", "علي", "رضايي"));
    // chk_sanad is not called here. The save has to look for the code itself, because another user
    // may take it between the check and the save.
    EXPECT_THROW(add(n, persons_test::person("5", "حسن", "کريمي")), masterdata::master_refusal);
    EXPECT_EQ(count(conn(), "file_person"), 1);
    // The one audit row is that of the first save; the refused one leaves none behind.
    EXPECT_EQ(count(conn(), "carbar_control"), 1);
}

TEST_P(person_store_test, two_sessions_saving_one_code_at_once_store_it_once) {
    // The first session has written the person but not yet committed.
    db::transaction first(conn());
    person_store n = natural();
    add(n, persons_test::person("5", "علي", "رضايي"));
    // Copied before the thread starts. The thread puts its own connection into the copy, since the
    // two sessions must not share one.
    masterdata::master_context other = clerk();
    bool refused = false;
    std::string error;
    std::thread second([&] {
        try {
            auto c = database().open();
            other.conn = c.get();
            person_store s(other, person_kind::natural);
            s.save(persons_test::person("5", "حسن", "کريمي"), std::nullopt);
        } catch (const masterdata::master_refusal&) {
            // An exception that left the thread function would end the whole program, so both
            // handlers only note the outcome for the main thread.
            refused = true;
        } catch (const std::exception& e) {
            error = e.what();
        }
    });
    // Gives the second session time to reach its save while the first is still open. Should it
    // start later, the code is simply taken by then and the result is the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    first.commit();
    second.join();
    // Read only after the join, so the flag and the text need no lock.
    EXPECT_TRUE(refused) << error;
    EXPECT_EQ(count(conn(), "file_person"), 1);
}

TEST_P(person_store_test, a_code_change_of_an_unused_person_moves_its_satellites_and_log) {
    person_store n = natural();
    person_record r = persons_test::person("5", "علي", "رضايي");
    r.phones = {{"1", "", 0}};
    add(n, r);
    person_record shown = *n.load("00005");
    person_record changed = shown;
    changed.serial = "8";
    // The name is still the person's own; without the shown record it would be refused as taken.
    ASSERT_FALSE(n.chk_sanad(changed, &shown));
    // The second argument is the code the person was loaded under. It tells the save which row to
    // change, as the record already carries the new code.
    EXPECT_EQ(n.save(changed, QStringLiteral("00005")), "00008");
    EXPECT_EQ(count(conn(), "file_person_tel", "\"serial\" = '00008'"), 1);
    EXPECT_EQ(count(conn(), "file_person_tel", "\"serial\" = '00005'"), 0);
    // Two rows under the new number: the one of the first save, moved from 5 to 8, and the one the
    // change itself adds.
    EXPECT_EQ(count(conn(), "file_sanad_save", "\"sanad\" = 8"), 2);
    EXPECT_EQ(count(conn(), "file_sanad_save", "\"sanad\" = 5"), 0);
}

TEST_P(person_store_test, a_code_change_takes_the_rows_kept_by_the_code_number_along) {
    person_store l = legal();
    add(l, persons_test::person("5", "", "شرکت", person_kind::legal));
    l.store_signatures("00005", "sig1", "sig2");
    // The placeholders are, in order, code number, kind of record, row and content. Both tables
    // keep the code as a number, so the SQL below uses 5 and 8 for 00005 and 00008.
    const char* insert_picture =
        "INSERT INTO \"pictures\" (\"company\", \"sanad\", \"no_sanad\", \"radif\", \"picture\") VALUES (1, ?, ?, ?, "
        "?)";
    const char* insert_file =
        "INSERT INTO \"data_public\" (\"company\", \"sanad\", \"no_sanad\", \"radif\", \"path\") VALUES (1, ?, ?, ?, "
        "?)";
    // One picture and one file of the person beside the signatures; both have to move to 8.
    conn().exec(insert_picture, {5, 71, 1, QByteArray("gallery")});
    conn().exec(insert_file, {5, 12, 0, QStringLiteral("mine")});
    // Left under the new code by a former holder of it.
    conn().exec(insert_picture, {8, 7, 1, QByteArray("stale")});
    conn().exec(insert_file, {8, 12, 0, QStringLiteral("stale")});
    // Rows of another kind of record under the old number stay where they are.
    conn().exec(insert_picture, {5, 3, 1, QByteArray("other")});

    person_record shown = *l.load("00005");
    person_record changed = shown;
    changed.serial = "8";
    // The check is left out here, so the save itself pads "8" to 00008.
    EXPECT_EQ(l.save(changed, QStringLiteral("00005")), "00008");
    EXPECT_EQ(l.signature("00008", 1), QByteArray("sig1"));
    EXPECT_EQ(l.signature("00008", 2), QByteArray("sig2"));
    EXPECT_TRUE(l.signature("00005", 1).isEmpty());
    EXPECT_EQ(count(conn(), "pictures", "\"sanad\" = 8 AND \"no_sanad\" = 71"), 1);
    // The two signatures and the gallery picture. A stale row still there would make it four.
    EXPECT_EQ(count(conn(), "pictures", "\"sanad\" = 8"), 3);
    EXPECT_EQ(count(conn(), "pictures", "\"sanad\" = 5 AND \"no_sanad\" = 3"), 1);
    // Only the picture of the other kind of record is left under the old number.
    EXPECT_EQ(count(conn(), "pictures", "\"sanad\" = 5"), 1);
    EXPECT_EQ(count(conn(), "data_public", "\"sanad\" = 8 AND \"path\" = 'mine'"), 1);
    // One row in the whole table: the person's file was moved, not copied, and the stale one is
    // gone.
    EXPECT_EQ(count(conn(), "data_public"), 1);

    // A person given the freed code finds nothing of the renumbered one.
    add(l, persons_test::person("5", "", "ديگري", person_kind::legal));
    EXPECT_TRUE(l.signature("00005", 1).isEmpty());
    EXPECT_TRUE(l.signature("00005", 2).isEmpty());
}

TEST_P(person_store_test, legal_persons_keep_their_contact_persons) {
    person_store l = legal();
    person_record f = persons_test::person("1", "", "شرکت نمونه", person_kind::legal);
    // The second contact has nothing but its row number. An empty phone row is dropped on saving,
    // an empty contact is not.
    f.members = {{"آقاي", "مهندس", "علي", "رضايي", "مدير", "12", "0912", 0, {}}, {{}, {}, {}, {}, {}, {}, {}, 1, {}}};
    f.sabat = "123";
    // Set on purpose although it does not belong to a legal person: the save must not store it, so
    // it comes back empty.
    f.shoghol = "ignored";
    add(l, f);
    const person_record back = *l.load("00001");
    EXPECT_EQ(back.members.size(), 2u);  // every row, the empty one too
    EXPECT_EQ(back.sabat, "123");
    EXPECT_EQ(back.shoghol, "");
    EXPECT_EQ(count(conn(), "file_sanad_save", "\"no_sanad\" = 14"), 1);
    EXPECT_EQ(count(conn(), "carbar_control", "\"attach\" = ?", {QStringLiteral(" اشخاص حقوقي به شماره 00001")}), 1);
    EXPECT_FALSE(natural().load("00001"));  // a legal person is not shown as a natural one
}

TEST_P(person_store_test, satellites_come_back_in_their_order_with_each_value_in_its_column) {
    // Several rows of each satellite, saved new and then replaced by a change: no row may lose its
    // place or trade a value with its neighbour.
    const std::vector<person_phone> first_phones{{"021-1", "دفتر", 0}, {"021-2", "انبار", 1}, {"", "خانه", 3}};
    const std::vector<person_phone> second_phones{{"031-9", "", 2}, {"031-8", "کارگاه", 4}};
    // The last indicator has a name and no description, which is enough to be stored.
    const std::vector<person_indicator> first_indicators{{"رنگ", "آبي"}, {"اندازه", "بزرگ"}, {"وزن", ""}};
    const std::vector<person_item> first_items{{"P1", "ويژه", 1500, ""}, {"P2", "", 7, ""}};
    // Turns the phones into tuples, so that one comparison covers the order, every value and the
    // row numbers.
    const auto phones_of = [](const person_record& p) {
        std::vector<std::tuple<QString, QString, int>> out;
        for (const person_phone& ph : p.phones) out.emplace_back(ph.tel, ph.mahal, ph.radif);
        return out;
    };
    const auto phones = [](const std::vector<person_phone>& list) {
        std::vector<std::tuple<QString, QString, int>> out;
        for (const person_phone& ph : list) out.emplace_back(ph.tel, ph.mahal, ph.radif);
        return out;
    };

    person_store n = natural();
    // Loading lists only items that the item master knows, so each has to be entered there first.
    for (const person_item& i : first_items) masterdata_test::add_item(conn(), i.part, QStringLiteral("کالا ") + i.part);
    person_record r = persons_test::person("3", "علي", "رضايي");
    r.phones = first_phones;
    r.indicators = first_indicators;
    r.items = first_items;
    add(n, r);
    person_record back = *n.load("00003");
    EXPECT_EQ(phones_of(back), phones(first_phones));
    // Sizes are asserted first, because the loop reads both lists by index.
    ASSERT_EQ(back.indicators.size(), first_indicators.size());
    for (size_t i = 0; i < first_indicators.size(); ++i) {
        EXPECT_EQ(back.indicators[i].shakhes, first_indicators[i].shakhes) << i;
        EXPECT_EQ(back.indicators[i].description, first_indicators[i].description) << i;
    }
    ASSERT_EQ(back.items.size(), first_items.size());
    for (size_t i = 0; i < first_items.size(); ++i) {
        EXPECT_EQ(back.items[i].part, first_items[i].part) << i;
        EXPECT_EQ(back.items[i].attach, first_items[i].attach) << i;
        EXPECT_EQ(back.items[i].fee, first_items[i].fee) << i;
    }

    back.phones = second_phones;
    // From three indicators to the middle one alone: rows that are no longer in the record must be
    // deleted, not just overwritten by position.
    back.indicators = {first_indicators[1]};
    // An empty list means that the person has no items any more, not that the items are left as
    // they were.
    back.items.clear();
    n.save(back, QStringLiteral("00003"));
    const person_record changed = *n.load("00003");
    EXPECT_EQ(phones_of(changed), phones(second_phones));
    ASSERT_EQ(changed.indicators.size(), 1u);
    EXPECT_EQ(changed.indicators[0].shakhes, first_indicators[1].shakhes);
    EXPECT_TRUE(changed.items.empty());
    EXPECT_EQ(count(conn(), "file_person_tel"), 2);
    // One log row for the new person and one for the change, however many satellite rows each save
    // writes.
    EXPECT_EQ(count(conn(), "file_sanad_save", "\"sanad\" = 3"), 2);
    EXPECT_EQ(count(conn(), "carbar_control"), 2);

    person_store l = legal();
    person_record firm = persons_test::person("4", "", "شرکت دوم", person_kind::legal);
    // The third contact has a first name and nothing else but its row number, so a value that
    // slipped into a neighbouring column would be seen.
    firm.members = {{"آقاي", "مهندس", "علي", "رضايي", "مدير", "12", "0912", 0, {}},
                    {"خانم", "دکتر", "مريم", "احمدي", "مشاور", "13", "0935", 1, {}},
                    {{}, {}, "حسن", {}, {}, {}, {}, 5, {}}};
    add(l, firm);
    const person_record firm_back = *l.load("00004");
    ASSERT_EQ(firm_back.members.size(), firm.members.size());
    for (size_t i = 0; i < firm.members.size(); ++i) {
        const person_member &got = firm_back.members[i], &want = firm.members[i];
        // Compares the eight fields in one go; tie holds references, so nothing is copied. The
        // last value in the initialisers above is not part of the comparison.
        EXPECT_EQ(std::tie(got.sex, got.laghab, got.name, got.family, got.samat, got.inner_tel, got.tel_new, got.radif),
                  std::tie(want.sex, want.laghab, want.name, want.family, want.samat, want.inner_tel, want.tel_new,
                           want.radif))
            << i;
    }
}

TEST_P(person_store_test, usage_check_names_the_first_use_and_delete_removes_the_person_whole) {
    // The usage check reads these tables, so they must exist even while they are empty.
    masterdata_test::create_tables(conn(), {"sale_book", "nagad_sanad", "stock_book", "monshi_rozaneh"});
    person_store n = natural(), l = legal();
    person_record r = persons_test::person("3", "علي", "رضايي");
    r.phones = {{"1", "", 0}};
    r.indicators = {{"a", "b"}};
    r.items = {{"P", "", 1, ""}};
    add(n, r);
    n.store_signatures("00003", "sig1", "sig2");
    conn().exec(
        "INSERT INTO \"pictures\" (\"company\", \"sanad\", \"no_sanad\", \"radif\", \"picture\") VALUES (1, 3, 70, 1, "
        "?)",
        {QByteArray("pic")});
    // The person's own phones, indicators, items, signatures and pictures do not count as use.
    EXPECT_FALSE(n.chk_exist("00003"));

    // The texts differ by kind: the one for natural persons has a blank at the start and others
    // around the line breaks. For stock_book the message is empty, yet there is a hit, so callers
    // must test the result and not its text.
    struct {
        const char* sql;
        QString natural_text;
        QString legal_text;
    } uses[] = {
        {"INSERT INTO \"monshi_rozaneh\" (\"company\", \"person\", \"date\", \"time\") VALUES (1, '00003', "
         "'1403/01/02', '10:30')",
         QStringLiteral(" كد شخص در اطلاعات روزانه منشي داراي گردش ميباشد \r\r تاريخ و ساعت 1403/01/02 - 10:30"),
         QStringLiteral("كد شخص در اطلاعات روزانه منشي داراي گردش ميباشد\r\rتاريخ و ساعت 1403/01/02 - 10:30")},
        {"INSERT INTO \"sale_book\" (\"company\", \"person\", \"serial\", \"no_sanad\") VALUES (1, '00003', 44, 1)",
         QStringLiteral(" كد شخص در اسناد فروش داراي گردش ميباشد \r\r سريال فروش شماره 44"),
         QStringLiteral("كد شخص در اسناد فروش داراي گردش ميباشد\r\rسريال فروش شماره 44")},
        {"INSERT INTO \"stock_book\" (\"company\", \"person\", \"serial\", \"no_sanad\") VALUES (1, '00003', 12, 9)",
         "", ""},
        {"INSERT INTO \"sale_book\" (\"company\", \"person_sale3\", \"serial\", \"no_sanad\") VALUES (1, '00003', 45, "
         "1)",
         QStringLiteral(" كد شخص در اسناد فروش داراي گردش ميباشد \r\r سريال 45"),
         QStringLiteral("كد شخص در اسناد فروش داراي گردش ميباشد\r\rسريال 45")},
    };
    // Each use added is found ahead of the earlier ones (the table lists them later to earlier).
    for (const auto& u : uses) {
        // The rows pile up from turn to turn. With all four present the person_sale3 use wins over
        // stock_book, that over the person of a sale, and the secretary's entry comes last.
        conn().exec(QString::fromUtf8(u.sql));
        const std::optional<masterdata::usage_hit> hn = n.chk_exist("00003");
        ASSERT_TRUE(hn) << u.sql;
        EXPECT_EQ(hn->message, u.natural_text);
        // The check goes by the code alone: the legal store finds the uses of a natural person too
        // and only words them its own way.
        EXPECT_EQ(l.chk_exist("00003")->message, u.legal_text);
    }
    // The uses are cleared so that the person is free of them when it is deleted.
    conn().exec("DELETE FROM \"sale_book\"");
    conn().exec("DELETE FROM \"stock_book\"");
    conn().exec("DELETE FROM \"monshi_rozaneh\"");
    conn().exec(
        "INSERT INTO \"data_public\" (\"company\", \"sanad\", \"no_sanad\", \"radif\", \"path\") VALUES (1, 3, 13, 0, "
        "'x')");
    // Taken just before the delete, to show that the delete alone changes the stamp of the table.
    const QString stamp = masterdata::get_table_status_time(conn(), "file_person", 1);
    n.remove("00003");
    // The whole tables are counted without a condition, which works because this is the only
    // person in them.
    for (const char* t :
         {"file_person", "file_person_tel", "file_shakhes", "file_person_part", "pictures", "file_sanad_save"})
        EXPECT_EQ(count(conn(), t), 0) << t;
    EXPECT_EQ(count(conn(), "data_public"), 1);  // attached files stay
    EXPECT_EQ(count(conn(), "carbar_control", "\"amal\" = ?", {QStringLiteral("حذف")}), 1);
    EXPECT_NE(masterdata::get_table_status_time(conn(), "file_person", 1), stamp);
}

TEST_P(person_store_test, signatures_are_replaced_and_a_cleared_slot_leaves_no_row) {
    person_store n = natural();
    add(n, persons_test::person("1", "علي", "رضايي"));
    n.store_signatures("00001", "one", "two");
    // Both slots are written on every call, and an empty byte array clears its slot, so a caller
    // that changes one signature has to pass the other one again.
    n.store_signatures("00001", "one", QByteArray());
    EXPECT_EQ(n.signature("00001", 1), QByteArray("one"));
    EXPECT_TRUE(n.signature("00001", 2).isEmpty());
    // The first signature was stored twice but has one row: it is replaced, not added.
    EXPECT_EQ(count(conn(), "pictures", "\"no_sanad\" = 6"), 1);
}

TEST_P(person_store_test, sales_agent_goes_into_every_listed_person_of_the_kind) {
    masterdata_test::create_tables(conn(), {"sale_visitor"});
    person_store n = natural(), l = legal();
    add(n, persons_test::person("1", "a", "a"));
    add(n, persons_test::person("2", "b", "b"));
    add(l, persons_test::person("3", "", "c", person_kind::legal));
    add(n, persons_test::person("9", "v", "v"));
    // A code that is no sales agent (no person at all, or a person not listed as a visitor) is
    // refused and nothing changes.
    for (const char* agent : {" 00077 ", "00002"}) {
        try {
            n.set_sales_agent({"00001", "00002", "00003"}, agent);
            // Reached only if no refusal came. It records the failure and lets the loop go on to
            // the other code.
            ADD_FAILURE() << agent;
        } catch (const masterdata::master_refusal& r) {
            EXPECT_EQ(r.message(), QStringLiteral(" شخص انتخاب شده نماينده فروش نيست ..... ثبت امكان پذير نيست "));
            EXPECT_EQ(r.focus(), "person_sale_list2");
        }
    }
    // The agent is checked before any person is written, so none of the three was given the
    // refused code.
    EXPECT_EQ(count(conn(), "file_person", "\"person_sale\" <> ''"), 0);
    conn().exec("INSERT INTO \"sale_visitor\" (\"person\", \"company\", \"no_sanad\") VALUES ('00009', 1, 1)");
    // Three codes are listed but 00003 is a legal person, which the natural store passes over, so
    // two are changed. The blanks around the agent's code are cut off, as the next count shows.
    EXPECT_EQ(n.set_sales_agent({"00001", "00002", "00003"}, " 00009 "), 2);
    EXPECT_EQ(count(conn(), "file_person", "\"person_sale\" = '00009'"), 2);
}

TEST_P(person_store_test, each_write_needs_its_right_and_a_refused_one_changes_nothing) {
    masterdata_test::create_tables(conn(), {"sale_visitor"});
    person_store n = natural();
    add(n, persons_test::person("1", "علي", "رضايي"));
    add(n, persons_test::person("9", "v", "v"));
    conn().exec("INSERT INTO \"sale_visitor\" (\"person\", \"company\", \"no_sanad\") VALUES ('00009', 1, 1)");
    // Taken after the preparing saves. Comparing with it later shows that a refused write leaves
    // no audit row either.
    const int audit = count(conn(), "carbar_control");
    masterdata::master_context may_change = clerk(), may_delete = clerk();
    may_change.rights = rights_guard({QStringLiteral("MENU_FILE_UPDATEABLE")});
    may_delete.rights = rights_guard({QStringLiteral("MENU_FILE_DELETEABLE")});
    // Each store has exactly one of the two rights, so every write below is tried by the one that
    // lacks its right.
    person_store changer(may_change, person_kind::natural), deleter(may_delete, person_kind::natural);
    person_record edited = persons_test::person("00001", "علي", "احمدي");
    // The writes are kept as functions, so that they run inside the try block of the loop and not
    // while the list is built.
    const std::vector<std::pair<const char*, std::function<void()>>> refused = {
        {"new person", [&] { deleter.save(persons_test::person("2", "x", "y"), std::nullopt); }},
        {"change", [&] { deleter.save(edited, QStringLiteral("00001")); }},
        {"signatures", [&] { deleter.store_signatures("00001", "one", "two"); }},
        {"sales agent", [&] { deleter.set_sales_agent({"00001"}, "00009"); }},
        {"delete", [&] { changer.remove("00001"); }},
    };
    for (const auto& [what, write] : refused) {
        try {
            write();
            ADD_FAILURE() << what;
        } catch (const masterdata::master_refusal& r) {
            EXPECT_EQ(r.message(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد")) << what;
        }
    }
    EXPECT_EQ(count(conn(), "file_person"), 2);
    EXPECT_EQ(count(conn(), "file_person", "\"family\" = ?", {QStringLiteral("رضايي")}), 1);
    EXPECT_EQ(count(conn(), "file_person", "\"person_sale\" <> ''"), 0);
    EXPECT_EQ(count(conn(), "pictures"), 0);
    EXPECT_EQ(count(conn(), "carbar_control"), audit);
    // Each right lets its own writes through.
    changer.save(edited, QStringLiteral("00001"));
    EXPECT_EQ(changer.set_sales_agent({"00001"}, "00009"), 1);
    deleter.remove("00001");
    EXPECT_EQ(count(conn(), "file_person"), 1);
}

// The person groups' writes are checked against the user's rights by their store.
TEST_P(person_store_test, person_group_writes_need_their_rights) {
    person_store n = natural();
    add(n, persons_test::person("1", "علي", "رضايي"));
    person_group g;
    g.name = QStringLiteral("گروه");
    g.members = {{QStringLiteral("00001"), 1, QStringLiteral("علي")}};
    // The flag says that the group is new. For a change it is false, and the group as loaded goes
    // along so that the store can tell whether the number still holds it.
    person_group_store(clerk()).save(g, true);
    masterdata::master_context may_change = clerk(), may_delete = clerk();
    may_change.rights = rights_guard({QStringLiteral("MENU_FILE_UPDATEABLE")});
    may_delete.rights = rights_guard({QStringLiteral("MENU_FILE_DELETEABLE")});
    person_group_store changer(may_change), deleter(may_delete);
    const person_group loaded = *changer.load(1);
    // The first save worked on this copy only through its arguments, so the number is set here
    // before the copy stands for the stored group 1.
    g.serial = 1;
    g.attach = QStringLiteral("ويرايش");
    const std::vector<std::pair<const char*, std::function<void()>>> refused = {
        {"new group", [&] { deleter.save(g, true); }},
        {"change", [&] { deleter.save(g, false, &loaded); }},
        {"delete", [&] { changer.remove(loaded); }},
    };
    for (const auto& [what, write] : refused) EXPECT_THROW(write(), refusal) << what;
    EXPECT_EQ(count(conn(), "file_collection"), 1);
    // The changed attach was not written, so the refused change left the group as it was.
    EXPECT_EQ(count(conn(), "file_collection", "\"attach\" = ''"), 1);
    changer.save(g, false, &loaded);
    deleter.remove(*deleter.load(1));
    EXPECT_EQ(count(conn(), "file_collection"), 0);
}

// A person group's save and delete take the numbering lock that another user's write holds, and
// look at the group's number inside their own transaction: it is the group loaded while it holds
// the name loaded (the members another user changed meanwhile are overwritten, as any last save);
// a number that holds another name (a delete moved the later groups down) or none lost the group,
// and nothing is written. Two new groups saved at once take two numbers.
TEST_P(person_store_test, person_group_writes_wait_for_another_users_write_and_act_on_the_group_at_its_number) {
    person_store n = natural();
    add(n, persons_test::person("1", "علي", "رضايي"));
    add(n, persons_test::person("2", "حسن", "کريمي"));
    const auto group = [](const char* name) {
        person_group g;
        g.name = QString::fromUtf8(name);
        g.members = {{QStringLiteral("00001"), 1, QStringLiteral("علي")}};
        return g;
    };
    // Writes each group as number, name, attach and first member. An empty attach leaves two
    // blanks in a row, as in the expected texts below.
    const auto names = [&] {
        QStringList out;
        person_group_store groups(clerk());
        for (const auto& [serial, name] : groups.groups()) {
            const person_group g = *groups.load(serial);
            out << QString::number(serial) + u' ' + name + u' ' + g.attach + u' ' + g.members.front().person;
        }
        return out;
    };
    // The other user's change of the second group's members.
    const auto other_members = [](person_group_store& s) {
        // The group is read anew and a copy changed, so this save is a valid one by another user
        // who saw the present state.
        const person_group loaded = *s.load(2);
        person_group g = loaded;
        g.members = {{QStringLiteral("00002"), 1, QStringLiteral("حسن")}};
        g.attach = QStringLiteral("ديگر");
        s.save(g, false, &loaded);
    };
    // Gives back the number written, or nothing if the group was lost.
    const auto edit = [](person_group_store& s, person_group shown) {
        shown.attach = QStringLiteral("ويرايش");
        const person_group loaded = shown;
        return s.save(shown, false, &loaded);
    };
    // Turns the yes or no of the delete into the number or nothing, so that one expected value
    // serves both edit and delete.
    const auto remove = [](person_group_store& s, const person_group& shown) {
        return s.remove(shown) ? std::optional<int>(shown.serial) : std::nullopt;
    };
    // Deleting group 1 moves 2 and 3 down to 1 and 2, so number 2 then holds the third group.
    const auto delete_first = [](person_group_store& s) { s.remove(*s.load(1)); };
    // In each case "other" writes first and "mine" then acts on group 2 as it was shown before.
    // acted is the number mine wrote or deleted, or nothing if it did neither; after lists all
    // groups left.
    const struct {
        const char* what;
        std::function<void(person_group_store&)> other;
        std::function<std::optional<int>(person_group_store&, person_group)> mine;
        std::optional<int> acted;
        QStringList after;
    } cases[] = {
        {"edit after a member edit", other_members, edit, 2,
         {QStringLiteral("1 يك  00001"), QStringLiteral("2 دو ويرايش 00001"), QStringLiteral("3 سه  00001")}},
        {"delete after a member edit", other_members, remove, 2,
         {QStringLiteral("1 يك  00001"), QStringLiteral("2 سه  00001")}},
        {"edit after a delete below", delete_first, edit, std::nullopt,
         {QStringLiteral("1 دو  00001"), QStringLiteral("2 سه  00001")}},
        {"delete after a delete below", delete_first, remove, std::nullopt,
         {QStringLiteral("1 دو  00001"), QStringLiteral("2 سه  00001")}},
        {"new", [&](person_group_store& s) { s.save(group("چهار"), true); },
         [&](person_group_store& s, const person_group&) { return s.save(group("پنج"), true); }, 5,
         {QStringLiteral("1 يك  00001"), QStringLiteral("2 دو  00001"), QStringLiteral("3 سه  00001"),
          QStringLiteral("4 چهار  00001"), QStringLiteral("5 پنج  00001")}},
    };
    for (const auto& c : cases) {
        // The cases change the numbering, so each starts again from the same three groups.
        conn().exec(QStringLiteral(R"(DELETE FROM "file_collection")"));
        for (const char* name : {"يك", "دو", "سه"}) person_group_store(clerk()).save(group(name), true);
        // Loaded before the other user writes, which makes it out of date when it is used below.
        const person_group shown = *person_group_store(clerk()).load(2);
        std::optional<int> acted;
        if (kind() == db::backend::postgres) {
            // The other user's write holds its lock until it commits.
            db::transaction other(conn());
            person_group_store others(clerk());
            c.other(others);
            // Works on a connection of its own. On the fixture's connection it would be part of
            // the other user's transaction and would not have to wait.
            runs_beside run(1, [&] {
                auto mine = database().open();
                masterdata::master_context ctx = clerk();
                ctx.conn = mine.get();
                person_group_store store(ctx);
                acted = c.mine(store, shown);
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            // Still running after 400 ms means that it waits for the lock. Had it finished, it
            // would have decided on the state before the other write.
            EXPECT_EQ(run.finished(), 0) << c.what;
            other.commit();
            // Each text is the error of one run, empty if there was none. The join also has to
            // come before acted is read.
            for (const QString& e : run.join()) EXPECT_TRUE(e.isEmpty()) << e.toStdString();
        } else {
            // One writer at a time: the other write has ended before this one begins.
            person_group_store others(clerk()), store(clerk());
            // The same order as above without the overlap, so the expected results hold for both
            // backends.
            c.other(others);
            acted = c.mine(store, shown);
        }
        EXPECT_EQ(acted, c.acted) << c.what;
        EXPECT_EQ(names(), c.after) << c.what;
    }
    // The last group deleted meanwhile: its number holds none, so it is neither written nor
    // deleted again.
    conn().exec(QStringLiteral(R"(DELETE FROM "file_collection")"));
    person_group_store store(clerk());
    for (const char* name : {"يك", "دو"}) store.save(group(name), true);
    // Loaded twice: one copy is deleted at once, the other is what the user still has on the
    // screen.
    person_group gone = *store.load(2);
    store.remove(*store.load(2));
    EXPECT_FALSE(store.save(gone, false, &gone).has_value());
    EXPECT_FALSE(store.remove(gone));
    EXPECT_EQ(names(), QStringList{QStringLiteral("1 يك  00001")});
    // Groups of one name and the same members (every list stored as a group takes the same
    // name): after another user's member edit, the save and the delete act on the group at the
    // number, never on its twin below.
    for (const bool deleting : {false, true}) {
        conn().exec(QStringLiteral(R"(DELETE FROM "file_collection")"));
        // Both groups get the same name and the same member, so nothing but the number tells them
        // apart.
        store.store_list_as_group({QStringLiteral("00001")}, person_kind::natural);
        store.store_list_as_group({QStringLiteral("00001")}, person_kind::natural);
        const person_group second = *store.load(2);
        ASSERT_EQ(second.name, store.load(1)->name);
        person_group_store others(clerk());
        // Gives group 2 the member 00002. By its contents the group shown now looks more like its
        // twin at number 1, which a search by name and members would hit.
        other_members(others);
        if (deleting) {
            EXPECT_TRUE(store.remove(second));
            EXPECT_FALSE(store.load(2).has_value());
        } else {
            EXPECT_EQ(edit(store, second), 2);
            EXPECT_EQ(store.load(2)->attach, QStringLiteral("ويرايش"));
        }
        // The twin has to be there still with its member and an empty attach, so neither write
        // touched it.
        ASSERT_TRUE(store.load(1).has_value()) << deleting;
        EXPECT_EQ(store.load(1)->members.front().person, QStringLiteral("00001")) << deleting;
        EXPECT_TRUE(store.load(1)->attach.isEmpty()) << deleting;
    }
    // A delete below moves the group shown down and the next one, of the same name, into its
    // number: that one is not taken for it (one more group of the name stands below the number).
    conn().exec(QStringLiteral(R"(DELETE FROM "file_collection")"));
    // A differently named group at 1 and two of one name at 2 and 3, with the members 00001 and
    // 00002.
    store.save(group("يك"), true);
    store.store_list_as_group({QStringLiteral("00001")}, person_kind::natural);
    store.store_list_as_group({QStringLiteral("00002")}, person_kind::natural);
    const person_group shown = *store.load(2);
    // Counts the groups of the same name with a lower number. After the delete below, number 2
    // holds the former third group, which has one such group under it; 0 against 1 shows that it
    // is not the one loaded.
    EXPECT_EQ(shown.named_below, 0);
    {
        person_group_store other(clerk());  // another user's
        other.remove(*other.load(1));
    }
    EXPECT_FALSE(edit(store, shown).has_value());
    EXPECT_FALSE(remove(store, shown).has_value());
    // Both groups are still there with their own members and an empty attach, only one number
    // lower.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("1 ") + shown.name + QStringLiteral("  00001"),
                                    QStringLiteral("2 ") + shown.name + QStringLiteral("  00002")}));
    // Another user deletes the group shown: the next one, of the same name and with as many of the
    // name below, moves into its number; it holds other members, so it is neither saved over nor
    // deleted.
    conn().exec(QStringLiteral(R"(DELETE FROM "file_collection")"));
    store.store_list_as_group({QStringLiteral("00001")}, person_kind::natural);
    store.store_list_as_group({QStringLiteral("00002")}, person_kind::natural);
    // Here name, number and the count below agree with the group that moves in, 0 in both cases,
    // so the members have to tell them apart. They cannot do so by themselves in general, as a
    // group with changed members was accepted further up.
    const person_group first = *store.load(1);
    {
        person_group_store other(clerk());
        other.remove(*other.load(1));
    }
    EXPECT_FALSE(edit(store, first).has_value());
    EXPECT_FALSE(remove(store, first).has_value());
    EXPECT_EQ(names(), QStringList{QStringLiteral("1 ") + first.name + QStringLiteral("  00002")});
}

TEST_P(person_store_test, a_taken_code_that_cannot_be_raised_by_one_is_said_so_on_the_legal_side) {
    // With two digits 99 is the highest code; the next one, 100, would not fit the width.
    persons_test::set_width(conn(), 2);
    person_store n = natural(), l = legal();
    add(n, persons_test::person("99", "a", "a"));
    person_record firm = persons_test::person("99", "", "b", person_kind::legal);
    const std::optional<refusal> r = l.chk_sanad(firm, nullptr);
    ASSERT_TRUE(r);
    // The legal store says that the code cannot be raised, whereas the natural store below answers
    // the same state with its usual text for a taken code.
    EXPECT_EQ(r->message(), QStringLiteral("امكان اضافه نمودن كد شخص يک شماره وجود ندارد"));
    person_record person = persons_test::person("99", "c", "c");
    EXPECT_EQ(n.chk_sanad(person, nullptr)->message(),
              QStringLiteral(" كد شخص قبلا ثبت شده است ") + "\r\r" + QStringLiteral(" كد شخص يک شماره اضافه ميگردد "));
}

TEST_P(person_store_test, a_new_person_is_dated_today_and_contacts_beyond_256_are_refused) {
    person_store n = natural(), l = legal();
    // A new person, natural or legal, gets today's date whatever was typed; a stored person keeps
    // the date of its box.
    person_record dated = persons_test::person("1", "a", "a");
    // An earlier date than that of the context, so a typed date that got through would be noticed.
    dated.date = "1399/01/15";
    add(n, dated);
    EXPECT_EQ(n.load("00001")->date, "1403/05/20");
    person_record undated = persons_test::person("2", "b", "b");
    undated.date = "    /  /  ";
    add(n, undated);
    EXPECT_EQ(n.load("00002")->date, "1403/05/20");
    person_record firm_dated = persons_test::person("4", "", "d", person_kind::legal);
    firm_dated.date = "1399/01/15";
    add(l, firm_dated);
    EXPECT_EQ(l.load("00004")->date, "1403/05/20");
    person_record stored = *n.load("00001");
    // For a stored person the date in the record counts and is not set back to today.
    stored.date = "1400/02/02";
    n.save(stored, QStringLiteral("00001"));
    EXPECT_EQ(n.load("00001")->date, "1400/02/02");

    person_record firm = persons_test::person("3", "", "c", person_kind::legal);
    // Fills 257 rows, one above the limit, each with a name so that none could be left out as
    // empty.
    for (int i = 0; i < 257; ++i) firm.members.push_back({"", "", "n", "f", "", "", "", i, ""});
    EXPECT_THROW(add(l, firm), masterdata::master_refusal);
    // The whole person is refused and not cut down to 256 contacts, so no row of it may be there.
    EXPECT_EQ(count(conn(), "file_person", "\"serial\" = '00003'"), 0);
    // Exactly 256 contacts are still accepted.
    firm.members.pop_back();
    add(l, firm);
    EXPECT_EQ(count(conn(), "file_person_member"), 256);
}

TEST_P(person_store_test, navigation_walks_the_persons_of_one_kind_in_code_order) {
    person_store n = natural(), l = legal();
    add(n, persons_test::person("1", "a", "a"));
    // The legal person lies between the two natural ones, so stepping from 00001 must pass over it
    // in either direction.
    add(l, persons_test::person("2", "", "b", person_kind::legal));
    add(n, persons_test::person("3", "c", "c"));
    EXPECT_EQ(n.first_code(), "00001");
    EXPECT_EQ(n.next_code("00001"), "00003");
    EXPECT_EQ(n.previous_code("00003"), "00001");
    // There is no way round from the last person to the first: the step gives no code.
    EXPECT_FALSE(n.next_code("00003"));
    // The largest code of all is 00003, but it belongs to a natural person.
    EXPECT_EQ(l.last_code(), "00002");
}

}  // namespace

// Without this instantiation the parameterised tests above would not run; it runs each of them on
// both backends.
ZAVLIN_BOTH_BACKENDS(person_store_test);
