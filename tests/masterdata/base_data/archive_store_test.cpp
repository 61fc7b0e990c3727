#include "masterdata/base_data/archive_store.h"

#include "../masterdata_fixture.h"
#include "library/refusal.h"
#include "platform/db/transaction.h"
#include <chrono>
#include <thread>
#include "test_db.h"

using namespace masterdata::base_data;
using masterdata_test::count;

namespace {

class archive_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(
            conn(), {QStringLiteral("hasab_nameh"), QStringLiteral("pictures"), QStringLiteral("sale_carbar_control"),
                     QStringLiteral("kharid_carbar_control")});
        ctx_ = masterdata_test::context(conn());
        ctx_.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE"),
                                    QStringLiteral("MENU_KHARID_UPDATEABLE"), QStringLiteral("MENU_KHARID_DELETEABLE")});
    }
    archive_record doc(const char* subject) {
        archive_record r;
        r.mozoh = QString::fromUtf8(subject);
        r.date = QStringLiteral("1403/05/01");
        return r;
    }
    masterdata::master_context ctx_;
};

}  // namespace

TEST_P(archive_test, documents_are_numbered_per_side_and_deleting_closes_both_gaps) {
    archive_store sale(ctx_, archive_side::sale);
    archive_store buy(ctx_, archive_side::kharid);
    EXPECT_EQ(sale.last_serial(), 0);
    EXPECT_EQ(sale.save(doc("الف"), true), 1);
    EXPECT_EQ(sale.save(doc("ب"), true), 2);
    EXPECT_EQ(sale.save(doc("ج"), true), 3);
    EXPECT_EQ(buy.save(doc("خريد"), true), 1);
    // Each side's writes need that side's rights, whatever the screen allowed: nothing is written.
    masterdata::master_context seller = ctx_;
    seller.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")});
    EXPECT_THROW(archive_store(seller, archive_side::kharid).save(doc("ديگر"), true), refusal);
    EXPECT_THROW(archive_store(seller, archive_side::sale).remove(1), refusal);
    EXPECT_THROW(archive_pictures(masterdata::master_context(), archive_side::sale).add(1, QByteArray("BM")), refusal);
    EXPECT_EQ(buy.last_serial(), 1);
    EXPECT_EQ(sale.last_serial(), 3);

    archive_pictures pics(ctx_, archive_side::sale);
    pics.add(2, QByteArray("BM-two-1"));
    pics.add(3, QByteArray("BM-three-1"));
    pics.add(3, QByteArray("BM-three-2"));
    EXPECT_EQ(pics.last_radif(3), 2);

    // An edit is written in place under its serial.
    archive_record edited = *sale.load(2);
    edited.mozoh = QStringLiteral(" ب2 ");
    EXPECT_EQ(sale.save(edited, false), 2);
    EXPECT_EQ(sale.load(2)->mozoh, QStringLiteral("ب2"));
    EXPECT_EQ(count(conn(), "hasab_nameh", "no_sanad = 4"), 3);

    sale.remove(2);
    EXPECT_EQ(sale.last_serial(), 2);
    EXPECT_EQ(sale.load(2)->mozoh, QStringLiteral("ج"));
    EXPECT_EQ(*pics.picture(2, 2), QByteArray("BM-three-2"));  // the pictures moved with their document
    EXPECT_FALSE(pics.picture(3, 1).has_value());
    EXPECT_EQ(buy.last_serial(), 1);
    EXPECT_TRUE(sale.vanished(3));
    EXPECT_FALSE(sale.vanished(2));
    EXPECT_EQ(count(conn(), "sale_carbar_control", "amal = ?", {QStringLiteral("حذف")}), 1);

    pics.remove(2, 1);
    EXPECT_EQ(pics.last_radif(2), 1);
    EXPECT_EQ(*pics.picture(2, 1), QByteArray("BM-three-2"));
    pics.replace(2, 1, QByteArray("BM-new"));
    EXPECT_EQ(*pics.picture(2, 1), QByteArray("BM-new"));
}

// Two users adding a picture to one document at once take two numbers: the second waits for the
// first one's number to be stored.
TEST_P(archive_test, two_users_adding_a_picture_to_one_document_at_once_take_two_numbers) {
    archive_store(ctx_, archive_side::sale).save(doc("الف"), true);
    db::transaction first(conn());
    archive_pictures mine(ctx_, archive_side::sale);
    EXPECT_EQ(mine.add(1, QByteArray("BM-mine")), 1);
    masterdata::master_context other = ctx_;
    int theirs = 0;
    std::string error;
    std::thread second([&] {
        try {
            auto c = database().open();
            other.conn = c.get();
            theirs = archive_pictures(other, archive_side::sale).add(1, QByteArray("BM-theirs"));
        } catch (const std::exception& e) {
            error = e.what();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    first.commit();
    second.join();
    EXPECT_EQ(theirs, 2) << error;
    EXPECT_EQ(*mine.picture(1, 1), QByteArray("BM-mine"));
    EXPECT_EQ(*mine.picture(1, 2), QByteArray("BM-theirs"));
    EXPECT_EQ(count(conn(), "pictures"), 2);
}

TEST_P(archive_test, an_edit_or_delete_reaches_the_loaded_document_wherever_another_users_delete_moved_it) {
    archive_store sale(ctx_, archive_side::sale);
    for (const char* subject : {"الف", "ب", "ج", "د"}) sale.save(doc(subject), true);
    auto subjects = [&] {
        QStringList out;
        for (int serial = 1; serial <= sale.last_serial(); ++serial) out << sale.load(serial)->mozoh;
        return out;
    };
    // The clerk loads document 3; another user deletes document 1, so it stands at 2 and the
    // next one at 3. The edit goes to the loaded document; the one now numbered 3 is untouched.
    const archive_record seen = *sale.load(3);
    sale.remove(1);
    archive_record edited = seen;
    edited.mozoh = QStringLiteral("ج2");
    EXPECT_EQ(sale.save_edit(edited, seen), 2);
    EXPECT_EQ(subjects(), (QStringList{QStringLiteral("ب"), QStringLiteral("ج2"), QStringLiteral("د")}));

    // Deleted by another user since it was loaded: nothing is written and nothing deleted.
    const archive_record gone = *sale.load(1);
    sale.remove(1);
    archive_record changed = gone;
    changed.mozoh = QStringLiteral("ب2");
    EXPECT_FALSE(sale.save_edit(changed, gone).has_value());
    EXPECT_FALSE(sale.remove_shown(gone));
    EXPECT_EQ(subjects(), (QStringList{QStringLiteral("ج2"), QStringLiteral("د")}));

    // A delete of a moved document deletes that document, not the one now under its number.
    sale.save(doc("ه"), true);
    const archive_record loaded = *sale.load(2);
    sale.remove(1);
    EXPECT_TRUE(sale.remove_shown(loaded));
    EXPECT_EQ(subjects(), QStringList{QStringLiteral("ه")});
}

// Documents of identical contents (two empty ones, say) are told apart by their place among
// their twins: an edit or delete of the one shown never lands on its twin after another user
// deleted the one shown; while the twins are as many as when it was read it is found again,
// whatever other documents were deleted before it.
TEST_P(archive_test, an_edit_or_delete_of_a_document_never_lands_on_its_twin) {
    archive_store sale(ctx_, archive_side::sale);
    auto subjects = [&] {
        QStringList out;
        for (int serial = 1; serial <= sale.last_serial(); ++serial) out << sale.load(serial)->mozoh;
        return out;
    };
    for (const char* subject : {"", "", "ج"}) sale.save(doc(subject), true);
    // The clerk loads the second empty document; another user deletes it.
    const archive_record second = *sale.load(2);
    sale.remove(2);
    archive_record edited = second;
    edited.mozoh = QStringLiteral("ويرايش");
    EXPECT_FALSE(sale.save_edit(edited, second).has_value());
    EXPECT_FALSE(sale.remove_shown(second));
    EXPECT_EQ(subjects(), (QStringList{QString(), QStringLiteral("ج")}));

    // Twins at 3 and 4, the clerk on the second of them; a document before both is deleted: the
    // edit reaches the same twin, now at 3. The first twin as loaded is then no longer known.
    for (const char* subject : {"", ""}) sale.save(doc(subject), true);
    conn().exec(QStringLiteral("UPDATE hasab_nameh SET mozoh = 'الف' WHERE serial = 1"));
    const archive_record first_twin = *sale.load(3), last_twin = *sale.load(4);
    sale.remove(1);
    edited = last_twin;
    edited.mozoh = QStringLiteral("ويرايش");
    EXPECT_EQ(sale.save_edit(edited, last_twin), 3);
    EXPECT_EQ(subjects(), (QStringList{QStringLiteral("ج"), QString(), QStringLiteral("ويرايش")}));
    EXPECT_FALSE(sale.remove_shown(first_twin)) << "its twins are fewer than when it was read";
    EXPECT_EQ(sale.last_serial(), 3);
}

TEST_P(archive_test, search_uses_only_filled_fields_with_bound_values) {
    archive_store sale(ctx_, archive_side::sale);
    sale.save(doc("قرارداد"), true);
    archive_record b = doc("نامه");
    b.date = QStringLiteral("1403/06/10");
    sale.save(b, true);
    archive_filter f;
    EXPECT_EQ(sale.search(f).size(), 2u);
    f.date_from = QStringLiteral("1403/06/01");
    EXPECT_EQ(sale.search(f).size(), 1u);
    f = {};
    f.mozoh = QStringLiteral(" قرارداد ");
    ASSERT_EQ(sale.search(f).size(), 1u);
    f.mozoh = QStringLiteral("' OR '1'='1");
    EXPECT_TRUE(sale.search(f).empty());
    f = {};
    f.serial_from = 2;
    f.date_to = QStringLiteral("    /  /  ");  // the empty mask takes no part
    EXPECT_EQ(sale.search(f).size(), 1u);
}

ZAVLIN_BOTH_BACKENDS(archive_test);
