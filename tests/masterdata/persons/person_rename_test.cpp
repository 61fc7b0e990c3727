// Change of a person's code across the suite and of its name.

#include "../masterdata_fixture.h"
#include "library/refusal.h"
#include "masterdata/persons/person_rename_store.h"
#include "masterdata/persons/person_settings_store.h"
#include "masterdata/persons/person_store.h"
#include "persons_fixture.h"
#include "test_db.h"

using namespace masterdata::persons;
using masterdata_test::count;

namespace {

class person_rename_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        persons_test::create_person_tables(conn());
        masterdata_test::create_tables(conn(), {"sale_book", "sale_book_radif", "nagad_sanad"});
        person_store n(persons_test::context(conn()), person_kind::natural);
        person_record a = persons_test::person("5", "علي", "رضايي");
        a.phones = {{"1", "", 0}};
        a.indicators = {{"x", "y"}};
        n.save(a, std::nullopt);
        n.store_signatures("00005", "s", "");
        conn().exec(
            "INSERT INTO \"sale_book\" (\"company\", \"person\", \"serial\", \"no_sanad\", \"final\") VALUES (1, "
            "'00005', 7, 1, 0)");
        conn().exec(
            "INSERT INTO \"file_collection\" (\"company\", \"serial\", \"person\", \"name\") VALUES (1, 1, '00005', "
            "'g')");
        conn().exec(
            "INSERT INTO \"data_public\" (\"company\", \"sanad\", \"no_sanad\", \"radif\", \"path\") VALUES (1, 5, 13, "
            "0, 'a')");
    }
    person_rename_store store() { return person_rename_store(persons_test::context(conn())); }
    rename_request code_change(const QString& to) {
        rename_request r;
        r.old_code = "00005";
        r.new_code = person_rename_store::normalise_code(to, 5);
        return r;
    }
};

TEST_P(person_rename_test, new_code_box_takes_the_leading_number_zero_filled) {
    EXPECT_EQ(person_rename_store::normalise_code("12", 5), "00012");
    EXPECT_EQ(person_rename_store::normalise_code("", 5), "00000");
    EXPECT_EQ(person_rename_store::normalise_code("12,5", 5), "00012");
    EXPECT_EQ(person_rename_store::normalise_code("1234567", 5), "1234567");
    // A full stop is the number's decimal point.
    EXPECT_EQ(person_rename_store::normalise_code("12.5", 5), "012.5");
    EXPECT_EQ(person_rename_store::normalise_code("12.50", 5), "012.5");
    EXPECT_EQ(person_rename_store::normalise_code("7.", 5), "00007");
    EXPECT_EQ(person_rename_store::normalise_code(".5", 5), "000.5");
    EXPECT_EQ(person_rename_store::normalise_code("x12", 5), "00000");
}

TEST_P(person_rename_test, a_code_change_rewrites_every_table_in_one_transaction) {
    person_rename_store s = store();
    EXPECT_EQ(s.check(code_change("5"))->message(), QStringLiteral(" كد جديد شخص قبلا تعريف شده ميباشد ... "));
    ASSERT_FALSE(s.check(code_change("9")));
    ASSERT_FALSE(s.chk_exist("00005"));
    s.apply(code_change("9"));
    EXPECT_EQ(count(conn(), "file_person", "\"serial\" = '00009'"), 1);
    EXPECT_EQ(count(conn(), "file_person_tel", "\"serial\" = '00009'"), 1);
    EXPECT_EQ(count(conn(), "file_shakhes", "\"person\" = '00009'"), 1);
    EXPECT_EQ(count(conn(), "sale_book", "\"person\" = '00009'"), 1);
    EXPECT_EQ(count(conn(), "file_collection", "\"person\" = '00009'"), 1);
    EXPECT_EQ(count(conn(), "pictures", "\"sanad\" = 9 AND \"no_sanad\" = 6"), 1);
    EXPECT_EQ(count(conn(), "file_sanad_save", "\"sanad\" = 9"), 1);
    EXPECT_EQ(count(conn(), "data_public", "\"sanad\" = 9"), 1);
    EXPECT_EQ(count(conn(), "carbar_control", "\"attach\" = ?", {QStringLiteral(" تغيير كد شخص از 00005 به 00009")}),
              1);
}

TEST_P(person_rename_test, a_failing_table_rolls_the_whole_change_back) {
    // A table late in the cascade that refuses the new code.
    conn().exec("CREATE TABLE \"telephone\" (\"company\" int, \"person\" varchar(10) CHECK (\"person\" <> '00009'))");
    conn().exec("INSERT INTO \"telephone\" (\"company\", \"person\") VALUES (1, '00005')");
    EXPECT_THROW(store().apply(code_change("9")), db::db_error);
    EXPECT_EQ(count(conn(), "file_person", "\"serial\" = '00005'"), 1);
    EXPECT_EQ(count(conn(), "sale_book", "\"person\" = '00005'"), 1);
    EXPECT_EQ(count(conn(), "file_sanad_save", "\"sanad\" = 5"), 1);
    EXPECT_EQ(count(conn(), "carbar_control", "\"amal\" = ?", {QStringLiteral("تغيير")}), 0);
}

TEST_P(person_rename_test, final_documents_block_code_and_name_changes) {
    conn().exec("UPDATE \"sale_book\" SET \"final\" = 1");
    EXPECT_FALSE(store().chk_exist("00005"));  // a final invoice without lines does not block
    conn().exec("INSERT INTO \"sale_book_radif\" (\"company\", \"serial\", \"no_sanad\") VALUES (1, 7, 1)");
    EXPECT_EQ(store().chk_exist("00005")->message,
              QStringLiteral(" كد شخص در اسناد فروش داراي گردش ميباشد و قطعي شده است ... سريال فروش شماره 7"));
    conn().exec(
        "INSERT INTO \"nagad_sanad\" (\"company\", \"person\", \"serial\", \"no_sanad\", \"final\") VALUES (1, "
        "'00005', 3, 11, 1)");
    const auto hit = store().chk_exist("00005");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->message, QString());  // a treasury kind outside 1 to 8 refuses without a message
}

TEST_P(person_rename_test, a_name_change_rewrites_the_person_row_only) {
    rename_request r;
    r.old_code = "00005";
    r.code_mode = false;
    r.old_display_name = "رضايي علي";
    r.new_name = "علي";
    r.new_family = "رضايي";
    EXPECT_EQ(store().check(r)->message(), QStringLiteral(" نام جديد شخص قبلا تعريف شده ميباشد ... "));
    r.new_family = "  ظريف ";
    ASSERT_FALSE(store().check(r));
    // Without the persons settings right, whose screen opens the change, nothing is written.
    masterdata::master_context plain = persons_test::context(conn());
    plain.rights = rights_guard({QStringLiteral("MENU_FILE_UPDATEABLE")});
    EXPECT_THROW(person_rename_store(plain).apply(r), refusal);
    EXPECT_EQ(count(conn(), "file_person", "\"family\" = ?", {QStringLiteral("ظريف")}), 0);
    store().apply(r);
    EXPECT_EQ(count(conn(), "file_person", "\"family\" = ? AND \"char_name\" = ?",
                    {QStringLiteral("ظريف"), QStringLiteral("ظ")}),
              1);
}

TEST_P(person_rename_test, settings_row_is_created_and_the_width_is_kept_once_persons_exist) {
    person_settings_store s(persons_test::context(conn(), 2));
    EXPECT_EQ(s.open().serial_width, 5);
    EXPECT_EQ(count(conn(), "file_setup", "\"company\" = 2"), 1);
    EXPECT_EQ(s.width_after_edit("7", 5), "7");
    s.save("7", true);
    EXPECT_EQ(s.read().serial_width, 7);
    EXPECT_TRUE(s.read().active_only);
    person_settings_store one(persons_test::context(conn(), 1));
    EXPECT_EQ(one.width_after_edit("05", 5), "5");  // company 1 has persons: the loaded width returns
    // The save keeps it too, whatever the box held, and takes the option.
    one.open();
    one.save("8", true);
    EXPECT_EQ(one.read().serial_width, 5);
    EXPECT_TRUE(one.read().active_only);
    // Without the settings right nothing is written.
    masterdata::master_context plain = persons_test::context(conn(), 2);
    plain.rights = rights_guard({QStringLiteral("MENU_FILE_UPDATEABLE")});
    EXPECT_THROW(person_settings_store(plain).save("9", false), refusal);
    EXPECT_EQ(s.read().serial_width, 7);
}

}  // namespace

ZAVLIN_BOTH_BACKENDS(person_rename_test);
