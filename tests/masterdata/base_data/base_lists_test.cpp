/*
 * Exercises the person lists, seller control, account, price, credit and menu-right code of the
 * base data against a real database, with parameterised tests over one shared fixture. Each test
 * fills the few tables it needs with raw SQL, calls a store or tool through a context holding a
 * connection and a set of rights, then counts rows to see what was written. Two kinds of refusal
 * run through the tests: a missing right throws, while bad content comes back as a message, where
 * empty text or an empty optional means accepted. Checks often follow a refused call, to show that
 * it changed no data. Order matters inside a test, because later steps build on rows saved by
 * earlier ones.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "../../platform/io/xlsx_reader.h"
#include "../masterdata_fixture.h"
#include "library/lookup_catalogue.h"
#include "masterdata/base_data/base_launcher_rules.h"
#include "masterdata/base_data/base_queries.h"
#include "masterdata/base_data/cost_setup_store.h"
#include "masterdata/base_data/item_accounts_store.h"
#include "masterdata/base_data/kharid_setup_tools.h"
#include "masterdata/base_data/list_fingerprint.h"
#include "masterdata/base_data/person_list_store.h"
#include "masterdata/base_data/sale_setup_tools.h"
#include "masterdata/base_data/seller_control_store.h"
#include "masterdata/master_audit.h"
#include "library/refusal.h"
#include "masterdata/master_refusal.h"
#include "platform/db/row_set.h"
#include "test_db.h"

using namespace masterdata::base_data;
using masterdata_test::count;

namespace {

// Holds what the tests share: the tables, a context whose rights cover both sides, and small
// insert helpers. A test that needs fewer rights replaces them in ctx_ or changes a copy of it, so
// the data stays the same and only the right differs.
class base_lists_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip raised in the base SetUp ends only that function, not this one. Without this
        // return the code below would go on to use a connection for a test that is already
        // skipped.
        if (IsSkipped()) return;
        masterdata_test::create_tables(
            conn(),
            {QStringLiteral("sale_visitor"), QStringLiteral("sale_agent"), QStringLiteral("file_person"),
             QStringLiteral("sale_carbar_control"), QStringLiteral("kharid_carbar_control"), QStringLiteral("carbar"),
             QStringLiteral("center"), QStringLiteral("center_setup"), QStringLiteral("projeh_setup"),
             QStringLiteral("sale_control_center"), QStringLiteral("tables_status")});
        // The column is added only where the created table lacks it, since a second ADD COLUMN of
        // the same name would fail. The default of 1 lets tests insert a centre without naming the
        // column and still get an active one.
        if (!conn().column_exists(QStringLiteral("center"), QStringLiteral("active")))
            conn().exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 int DEFAULT 1").arg(q("center"), q("active")));
        ctx_ = masterdata_test::context(conn());
        // Two rights guard the saving of lists (UPDATEABLE) and two guard the settings tools
        // (SETUP), one of each per side. The tests below rely on these being separate: holding one
        // does not stand in for another.
        ctx_.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_KHARID_UPDATEABLE"),
                                    QStringLiteral("MENU_KHARID_SETUP"), QStringLiteral("MENU_SALE_SETUP")});
    }
    // Quotes a table or column name by the rules of the connected backend, so one statement text
    // serves every backend. The name is read as Latin-1, so pass plain ASCII names here.
    QString q(const char* s) { return conn().sql().quote(QString::fromLatin1(s)); }
    // The given name is fixed, so a person's full name is the family followed by "علي": family
    // "احمدي" is submitted in the tests as "احمدي علي". The kind goes to no_person and has to
    // agree with the kind in the submitted row, as with the 2 of person 00002.
    void add_person(const QString& serial, const QString& family, int kind = 1, int company = 1) {
        conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
                        .arg(q("file_person"), q("serial"), q("family"), q("name"), q("no_person"), q("company")),
                    {serial, family, QStringLiteral("علي"), kind, company});
    }
    masterdata::master_context ctx_;
};

}  // namespace

TEST_P(base_lists_test, visitor_and_agent_lists_are_saved_whole_per_kind) {
    add_person("00001", QStringLiteral("احمدي"));
    add_person("00002", QStringLiteral("شرکت نمونه"), 2);
    // Each list is written only under its own right: the visitors under the sales one, the
    // purchase agents under the purchase one; nothing is written without it.
    ctx_.rights = rights_guard();
    // The rows offered here are valid, so the missing right is the one reason left for the
    // refusal. The kind's form is printed on failure to tell which of the two lists broke.
    for (const auto* kind : {&sale_visitor_kind(), &kharid_agent_kind()}) {
        EXPECT_THROW(person_list_store(ctx_, *kind).submit({{QStringLiteral("احمدي علي"), "00001", 1}}), refusal)
            << kind->form.toStdString();
    }
    ctx_.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")});
    // Even an empty list is refused, so the right is checked whatever the rows hold. This matters
    // because saving an empty list is a real change: it clears the list.
    EXPECT_THROW(person_list_store(ctx_, kharid_agent_kind()).submit({}), refusal);
    EXPECT_EQ(count(conn(), "sale_agent"), 0);
    EXPECT_EQ(count(conn(), "kharid_carbar_control"), 0);
    ctx_.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_KHARID_UPDATEABLE")});
    // The stores are made after the rights are widened, so the test does not depend on whether a
    // store keeps its own copy of the context.
    person_list_store visitors(ctx_, sale_visitor_kind());
    person_list_store agents(ctx_, kharid_agent_kind());

    // The visitor list wants name and code on every row; the agent list skips nameless rows.
    EXPECT_EQ(visitors.submit({{QStringLiteral("احمدي علي"), QString(), 1}}),
              QStringLiteral(" اطلاعات صحيح وارد نشده است "));
    // Both rows carry code 00001 under different names, so it is the code alone that makes them
    // duplicates. The whole submission is turned down, including the first row, as the zero count
    // below shows.
    EXPECT_EQ(visitors.submit({{QStringLiteral("الف"), "00001", 1}, {QStringLiteral("ب"), "00001", 1}}),
              QStringLiteral(" کد تکراري ميباشد ..... ذخيره امكان پذير نيست "));
    EXPECT_EQ(count(conn(), "sale_visitor"), 0);
    // An agent row with a name but no person is no entry of the list: nothing is written.
    for (const auto* kind : {&kharid_agent_kind(), &sale_agent_kind()}) {
        // The code is a single blank, which counts as no code at all. Both agent kinds must answer
        // alike, though they are saved under different rights.
        EXPECT_EQ(person_list_store(ctx_, *kind).submit({{QStringLiteral("ناشناس"), QStringLiteral(" "), 0}}),
                  QStringLiteral(" اطلاعات صحيح وارد نشده است "))
            << kind->form.toStdString();
    }
    EXPECT_EQ(count(conn(), "sale_agent"), 0);
    EXPECT_EQ(count(conn(), "kharid_carbar_control"), 0);
    EXPECT_TRUE(
        visitors.submit({{QStringLiteral("احمدي علي"), "00001", 1}, {QStringLiteral("شرکت نمونه علي"), "00002", 2}})
            .isEmpty());
    // The second row has a code but no name, so it is skipped without a message and one row is
    // stored instead of two. The same gap in the visitor list would be an error.
    EXPECT_TRUE(agents.submit({{QStringLiteral("احمدي علي"), "00001", 1}, {QString(), "00002", 0}}).isEmpty());
    EXPECT_EQ(count(conn(), "sale_visitor", "no_sanad = 1"), 2);
    // Purchase agents sit in sale_agent under no_sanad 2. The table is shared with the sales
    // agencies, so every save or delete on it has to be limited by no_sanad.
    EXPECT_EQ(count(conn(), "sale_agent", "no_sanad = 2"), 1);
    // A sales agencies save leaves the purchase agents alone.
    EXPECT_TRUE(person_list_store(ctx_, sale_agent_kind()).submit({}).isEmpty());
    // The empty sales save above replaced its own list with nothing. A delete without the no_sanad
    // condition would have taken this row as well.
    EXPECT_EQ(count(conn(), "sale_agent", "no_sanad = 2"), 1);

    const auto back = visitors.load();
    ASSERT_EQ(back.size(), 2u);
    // One log row per successful save: the visitor list was submitted three times with the full
    // rights, but two of those were refused and left no trace. The same holds for the purchase
    // agents on the next line.
    EXPECT_EQ(count(conn(), "sale_carbar_control", "attach = ?", {QStringLiteral(" ليست ويزيتورهاي فروش ")}), 1);
    EXPECT_EQ(count(conn(), "kharid_carbar_control", "attach = ?", {QStringLiteral(" اطلاعات نماينده هاي خريد ")}), 1);
}

TEST_P(base_lists_test, a_list_saved_meanwhile_by_another_user_is_not_replaced_unasked) {
    add_person("00001", QStringLiteral("احمدي"));
    add_person("00002", QStringLiteral("رضايي"));
    person_list_store mine(ctx_, sale_visitor_kind());
    // The fingerprint stands for the list as this user saw it. It has to be taken before the other
    // save, since one taken afterwards would match the new list and the overwrite would go
    // through.
    const QString seen = mine.fingerprint();
    // A second connection plays the other user. It gets the same rights, so its save cannot fail
    // for lack of them, and it passes no fingerprint, which means it saves without the comparison.
    auto other = database().open();
    masterdata::master_context theirs = masterdata_test::context(*other);
    theirs.rights = ctx_.rights;
    EXPECT_TRUE(
        person_list_store(theirs, sale_visitor_kind()).submit({{QStringLiteral("رضايي علي"), "00002", 1}}).isEmpty());
    // The rows themselves are valid; only the stale fingerprint stops them. The other user's row
    // 00002 is still there afterwards, so the refusal comes before the old list is lost.
    EXPECT_EQ(mine.submit({{QStringLiteral("احمدي علي"), "00001", 1}}, seen), changed_meanwhile_refusal());
    EXPECT_EQ(count(conn(), "sale_visitor", "person = '00002'"), 1);
    // A refusal must also close whatever transaction it ran in. One left open would hold its locks
    // and draw later work on this connection into it.
    EXPECT_EQ(conn().transaction_depth(), 0);

    seller_control_store s(ctx_);
    const QString seen_control = s.fingerprint();
    // The counterpart to the refusal above: nobody has touched the seller rows since the
    // fingerprint was taken, so the same comparison lets the save through.
    EXPECT_TRUE(s.submit({}, false, seen_control).isEmpty());  // unchanged: saved
}

TEST_P(base_lists_test, a_seller_row_of_a_deleted_centre_is_hidden_and_dropped_at_the_next_save) {
    conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES ('01', 'مرکز', 1)")
                    .arg(q("center"), q("center_code"), q("center_name"), q("company")));
    // Both rows are stored alike, but only centre 01 exists in the centre table. The 1 written to
    // the active column is what load reports below as the switch being on.
    for (const char* centre : {"01", "02"})  // 02 was deleted
        conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, 1, 1, ?)")
                        .arg(q("sale_control_center"), q("carbar"), q("center"), q("company"), q("active"), q("sale")),
                    {QStringLiteral("كاربر"), QString::fromLatin1(centre), QStringLiteral("دارد")});
    seller_control_store s(ctx_);
    // Starts as the opposite of the expected value, so the later check proves that load wrote to
    // it. The same is done with true before the second load.
    bool off = false;
    const auto rows = s.load(&off);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().center, QStringLiteral("01"));
    EXPECT_TRUE(off);
    // Without the right to change the sales settings nothing is written.
    masterdata::master_context clerk = ctx_;
    clerk.rights = rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE")});
    EXPECT_THROW(seller_control_store(clerk).submit(rows, off, s.fingerprint()), refusal);
    EXPECT_EQ(count(conn(), "sale_control_center"), 2);
    // A save replaces the stored rows with the ones given. Since load left out centre 02, its row
    // disappears here and the count falls from 2 to 1. The fingerprint is read again just before,
    // so it matches what is stored.
    EXPECT_TRUE(s.submit(rows, off, s.fingerprint()).isEmpty());
    EXPECT_EQ(count(conn(), "sale_control_center"), 1);
    // With only rows of deleted centres left, the grid is empty and the switch is clear.
    conn().exec(QStringLiteral("UPDATE %1 SET %2 = '02'").arg(q("sale_control_center"), q("center")));
    off = true;
    EXPECT_TRUE(s.load(&off).empty());
    EXPECT_FALSE(off);
}

TEST_P(base_lists_test, activity_log_by_dates_and_user) {
    // Writes a log entry with a chosen time and user number, straight into the sales log, so that
    // the times are fixed and do not come from the clock.
    auto log = [&](const char* when, int serial) {
        conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) VALUES (?, ?, ?, ?, ?, ?)")
                        .arg(q("sale_carbar_control"), q("datetime"), q("serial"), q("name"), q("amal"), q("attach"),
                             q("company")),
                    {QString::fromLatin1(when), serial, QStringLiteral("کاربر"), QStringLiteral("درج"),
                     QStringLiteral("x"), 1});
    };
    log("1403/01/31 10:00:00", 1);
    log("1403/02/01 09:00:00", 2);
    log("1403/02/01 08:00:00", 1);
    log("1403/02/02 08:00:00", 1);
    // Both bounds are the same day and both entries of that day are expected. The stored value
    // also holds a time, and "1403/02/01 08:00:00" sorts after "1403/02/01" as text, so the upper
    // bound must cover the whole day and not just compare with the bare date.
    db::row_set r = activity_log(conn(), log_side::sale, 1, QStringLiteral("1403/02/01"), QStringLiteral("1403/02/01"));
    ASSERT_EQ(r.record_count(), 2);
    // The 09:00 entry was inserted before the 08:00 one, so finding 08 first shows that the result
    // is ordered by time and not by insertion.
    EXPECT_TRUE(r.value_at(0, QStringLiteral("datetime")).toString().startsWith(QStringLiteral("1403/02/01 08")));
    // The range takes in all four entries; the last argument narrows them to user 2, who has one.
    r = activity_log(conn(), log_side::sale, 1, QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29"), 2);
    EXPECT_EQ(r.record_count(), 1);
    // A typed text reaches the query as a value only.
    r = activity_log(conn(), log_side::sale, 1, QStringLiteral("1403/01/01"), QStringLiteral("' OR 1=1 --"));
    // If the quote could close the literal, OR 1=1 would let all the entries through. Zero rows
    // shows the text was compared as a plain value.
    EXPECT_EQ(r.record_count(), 0);
}

TEST_P(base_lists_test, centre_settings_decide_the_pick_list) {
    conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES ('001', 'ب', 1, 1), ('002', 'الف', 0, 1)")
                    .arg(q("center"), q("center_code"), q("center_name"), q("active"), q("company")));
    // One centre is active and one is not, and both are listed: with no settings row the list is
    // not limited to active centres.
    EXPECT_EQ(cost_pick_list(conn(), false, 1).record_count(), 2);  // no settings row yet
    cost_setup_store setup(conn(), center_side(), 1, rights_guard({QStringLiteral("MENU_AMKAN_CENTER_SETUP")}));
    EXPECT_FALSE(setup.only_active());
    // By now the settings row exists with its default width of 3, although nothing has been saved
    // yet. The count of exactly 1 also guards against a second row for the same company.
    EXPECT_EQ(count(conn(), "center_setup", "company = 1 AND serial_width = 3"), 1);
    // Each side's setting is saved only with its own settings right.
    EXPECT_THROW(cost_setup_store(conn(), center_side(), 1, rights_guard({QStringLiteral("MENU_AMKAN_PROJEH_SETUP")}))
                     .save(true),
                 refusal);
    EXPECT_FALSE(setup.only_active());
    setup.save(true);
    EXPECT_TRUE(setup.only_active());
    // The project side has its own setting, so saving the centre side leaves it off. No rights are
    // passed here: they are needed to save, not to read.
    EXPECT_FALSE(cost_setup_store(conn(), projeh_side(), 1).only_active());
    // The pick lists keep the setting of the session's last binding until the next one (a login,
    // a company or fiscal-year change), the shared list and the rename screen's list alike.
    lookup_lists shared;
    // The stored setting already says active only, yet both centres still come back. The lists
    // follow the setting taken at the last binding, so a save alone does not change them in
    // mid-session.
    EXPECT_EQ(cost_pick_list(conn(), false, 1).record_count(), 2);
    EXPECT_EQ(shared.rows(conn(), 1, QStringLiteral("list_center")).record_count(), 2);
    // This call makes the saved setting take effect. The order is save, bind, then read:
    // afterwards the inactive centre 002 drops out and 001 remains, in the shared list and in the
    // rename list.
    bind_list_settings(conn(), 1);
    lookup_lists fresh;
    EXPECT_EQ(fresh.rows(conn(), 1, QStringLiteral("list_center")).record_count(), 1);
    const db::row_set list = cost_pick_list(conn(), false, 1);
    ASSERT_EQ(list.record_count(), 1);
    EXPECT_EQ(list.value_at(0, QStringLiteral("center_code")).toString(), QStringLiteral("001"));
}

TEST_P(base_lists_test, seller_control_binds_a_user_to_a_centre) {
    conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES ('005', ?, 1)")
                    .arg(q("center"), q("center_code"), q("center_name"), q("company")),
                {QStringLiteral("شعبه")});
    seller_control_store s(ctx_);
    const QString yes = QStringLiteral("دارد");
    // The fields are user, centre name, centre code and four yes/no values. The code 005 is valid,
    // but a row without the centre's name is still refused.
    EXPECT_EQ(s.submit({{QStringLiteral("مريم"), QString(), QStringLiteral("005"), yes, yes, yes, yes}}, false),
              QStringLiteral(" نام مركز وارد نشده است . "));
    EXPECT_TRUE(
        s.submit({{QStringLiteral("مريم"), QStringLiteral("شعبه"), QStringLiteral("005"), yes, yes, yes, yes}}, false)
            .isEmpty());
    // The name is asked with blanks around it and still matches, so the lookup trims what it is
    // given.
    EXPECT_EQ(s.centre_of(QStringLiteral(" مريم ")), QStringLiteral("005"));
    bool off = true;
    const auto rows = s.load(&off);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].center_name, QStringLiteral("شعبه"));
    EXPECT_FALSE(off);
    // The rows stay the same and only the switch changes. With it on, centre_of returns nothing
    // for the user, so the binding is suspended while its rows are still submitted and kept.
    EXPECT_TRUE(s.submit(rows, true).isEmpty());
    EXPECT_TRUE(s.centre_of(QStringLiteral("مريم")).isEmpty());
}

TEST_P(base_lists_test, purchase_settings_checks_and_tools) {
    // The line table as a live database has it: SQLite keeps the fee as decimal text.
    masterdata_test::create_upgraded_table(conn(), QStringLiteral("sale_book_radif"));
    masterdata_test::create_tables(
        conn(), {QStringLiteral("hasab_hasab"), QStringLiteral("kharid_setup"), QStringLiteral("stock_part"),
                 QStringLiteral("sale_book"), QStringLiteral("sale_book_radif"), QStringLiteral("kharid_sanad_save")});
    // Three accounts cover the combinations needed: 1101 requires a detail account, 1102 does not
    // take one, and 5001 is a detail account of level 5 to pair with them.
    conn().exec(QStringLiteral(
        "INSERT INTO hasab_hasab (number, level_hasab, taf_ok, company) VALUES ('1101', 4, 1, 1), ('1102', 4, 0, 1), "
        "('5001', 5, 0, 1)"));
    kharid_settings k = kharid_settings_store::load(conn(), 1);
    struct account_case {
        const char* moein;
        const char* taf;
        QString message;  // empty: accepted
    };
    // Each case fails one check: an unknown main account, a missing detail, a detail where none is
    // allowed, and an unknown detail. The last two are accepted, and the pair of empty codes shows
    // that leaving the accounts blank is allowed.
    const std::vector<account_case> cases{
        {"9999", "", QStringLiteral(" کد حساب معين در تشخيص حساب ثبت نشده ميباشد ")},
        {"1101", "", QStringLiteral(" کد حساب معين تفصيلي پذير بوده و بايد حساب تفصيلي مشخص گردد ")},
        {"1102", "5001", QStringLiteral(" کد حساب معين تفصيلي پذير نبوده و بايد حساب تفصيلي پاك گردد ")},
        {"1101", "7777", QStringLiteral(" کد حساب تفصيلي ثبت نشده ميباشد ")},
        {"1101", "5001", QString()},
        {"", "", QString()},
    };
    // The same settings object is reused, and each case overwrites both codes. The last case
    // leaves them empty, so no account message can hide the check that follows the loop.
    for (const account_case& a : cases) {
        k.moein1 = QString::fromLatin1(a.moein);
        k.taf1 = QString::fromLatin1(a.taf);
        const auto r = check_kharid_settings(conn(), 1, k);
        EXPECT_EQ(r ? r->message() : QString(), a.message) << a.moein << "/" << a.taf;
    }
    k.auto_rasead = 1;
    // Turning on auto_rasead alone is refused, and the refusal names the field to go to:
    // auto_final, the one it depends on, rather than the one just changed.
    EXPECT_EQ(check_kharid_settings(conn(), 1, k)->focus(), QStringLiteral("auto_final"));

    // Highest and last fee of final purchase invoices only.
    masterdata_test::add_item(conn(), QStringLiteral("P1"), QStringLiteral("کالا"));
    // Invoices 1 and 2 are final and 3 is not. Invoice 3 gets a line at 5000, the highest fee of
    // all, so counting it by mistake would show at once in the result.
    conn().exec(
        QStringLiteral("INSERT INTO sale_book (serial, no_sanad, company, final, center) VALUES (1, 2, 1, 1, ''), (2, "
                       "2, 1, 1, ''), (3, 2, 1, 0, '')"));
    conn().exec(
        QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, company, part, fee, radif) VALUES "
                       "(1, 2, 1, 'P1', 900, 1), (1, 2, 1, 'P1', 1200, 2), (2, 2, 1, 'P1', 400, 1), "
                       "(3, 2, 1, 'P1', 5000, 1)"));
    // Without the purchase settings right nothing is recalculated.
    masterdata::master_context reader = ctx_;
    reader.rights = rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE"), QStringLiteral("MENU_SALE_UPDATEABLE")});
    EXPECT_THROW(recalculate_purchase_prices(reader), refusal);
    EXPECT_EQ(count(conn(), "stock_part", "max_kharid = 1200"), 0);
    recalculate_purchase_prices(ctx_);
    // The highest is a number's: as text "900" would come above "1200".
    EXPECT_EQ(count(conn(), "stock_part", "max_kharid = 1200 AND last_kharid = 400"), 1);

    // The purge needs an administrator (the purchase book's own right is not enough) and touches
    // the active company only.
    conn().exec(QStringLiteral("INSERT INTO kharid_sanad_save (sanad, company) VALUES (1, 1), (2, 2)"));
    // The same ctx_ goes into all three purge calls and only this session changes, so the decision
    // rests on the session's rights and not on those in ctx_. The refusal is also of another type,
    // master_refusal.
    session_state s;
    EXPECT_THROW(purge_purchase_action_log(ctx_, s), masterdata::master_refusal);
    s.rights = {QStringLiteral("MENU_KHARID_UPDATEABLE")};
    EXPECT_THROW(purge_purchase_action_log(ctx_, s), masterdata::master_refusal);
    s.rights = {QStringLiteral("MENU_AMKAN_UPDATEABLE")};
    purge_purchase_action_log(ctx_, s);
    EXPECT_EQ(count(conn(), "kharid_sanad_save", "company = 2"), 1);
    EXPECT_EQ(count(conn(), "kharid_sanad_save", "company = 1 AND sanad = 1"), 0);
    // The purge is itself logged, once. The two refused attempts before it add no entry.
    EXPECT_EQ(count(conn(), "kharid_carbar_control", "amal = ?", {QStringLiteral("حذف")}), 1);
}

TEST_P(base_lists_test, launcher_rights_by_caption_key_prefix_and_stock_right) {
    // Grants user 7 a menu right as a caption and a key. The caption holds the section, a dash and
    // the leaf, while the queries below pass the leaf alone.
    auto grant = [&](const QString& caption, const char* key) {
        conn().exec(QStringLiteral("INSERT INTO carbar (serial, company, name, name_ability, menu_ability, attach) "
                                   "VALUES (7, 1, ?, ?, ?, '')"),
                    {QStringLiteral("آزمون"), caption, QString::fromLatin1(key)});
    };
    // The caption writes the kaf of "سرويسکارها" in its Arabic form.
    grant(QStringLiteral("اطلاعات پايه - ليست سرويسكارها"), "menu_sale6");
    grant(QStringLiteral("اطلاعات پايه - كسور و اضافات"), "menu_kharid2");
    grant(QStringLiteral("اطلاعات پايه - تعريف انبار"), "menu_kharid7");
    EXPECT_TRUE(holds_leaf_right(conn(), launcher_side::sale, 1, 7, QStringLiteral("ليست سرويسکارها")));
    // The caption was granted, but under a menu_kharid key. Captions may be the same on both
    // sides, so the key's prefix decides which side the right belongs to; the next line finds it
    // on the purchase side.
    EXPECT_FALSE(holds_leaf_right(conn(), launcher_side::sale, 1, 7, QStringLiteral("كسور و اضافات")));
    EXPECT_TRUE(holds_leaf_right(conn(), launcher_side::kharid, 1, 7, QStringLiteral("كسور و اضافات")));
    EXPECT_FALSE(holds_leaf_right(conn(), launcher_side::kharid, 1, 8, QStringLiteral("كسور و اضافات")));
    EXPECT_TRUE(holds_leaf_right(conn(), launcher_side::kharid, 1, 7, QStringLiteral("تعريف انبار")));
    // The grant for defining stores has a caption about stock but a menu_kharid key, so it does
    // not count. The right appears once menu_stock_base itself is granted, and the user's name is
    // matched without its outer blanks.
    EXPECT_FALSE(holds_stock_base_right(conn(), 1, QStringLiteral("آزمون")));
    grant(QStringLiteral("انبار"), "menu_stock_base");
    EXPECT_TRUE(holds_stock_base_right(conn(), 1, QStringLiteral(" آزمون ")));
    // Every leaf of both trees names the screen it opens.
    for (launcher_side side : {launcher_side::sale, launcher_side::kharid}) {
        int leaves = 0;
        // Nodes with no screen are the headings of the tree and are not counted. A leaf that lost
        // its screen would be taken for a heading and lower the total, so update these totals when
        // a leaf is added or removed.
        for (const launcher_node& n : launcher_tree(side)) leaves += n.screen.isEmpty() ? 0 : 1;
        EXPECT_EQ(leaves, side == launcher_side::sale ? 23 : 6);
    }
}

TEST_P(base_lists_test, item_accounts_are_filtered_checked_and_saved_per_side) {
    masterdata_test::create_tables(
        conn(), {QStringLiteral("hasab_hasab"), QStringLiteral("stock_part"), QStringLiteral("stock_part_mix")});
    conn().exec(
        QStringLiteral("INSERT INTO hasab_hasab (number, level_hasab, taf_ok, company) VALUES ('6101', 4, 1, 1), "
                       "('6102', 4, 0, 1), ('9001', 5, 0, 1)"));
    masterdata_test::add_item(conn(), QStringLiteral("A-1"), QStringLiteral("الف"));
    masterdata_test::add_item(conn(), QStringLiteral("A-2"), QStringLiteral("ب"));
    masterdata_test::add_item(conn(), QStringLiteral("B-1"), QStringLiteral("ج"));
    conn().exec(QStringLiteral("INSERT INTO stock_part_mix (serial, part, name, company) VALUES (5, 'B-1', 'mix', 1)"));
    item_accounts_store sale(ctx_, item_account_side::sale);
    item_account_filter f;
    EXPECT_EQ(sale.load(f).size(), 3u);
    // The pattern works as an SQL wildcard: "A%" matches A-1 and A-2 but not B-1. The next pattern
    // carries a quote and finds nothing, so the text is passed as a value.
    f.pattern = QStringLiteral("A%");
    EXPECT_EQ(sale.load(f).size(), 2u);
    f.pattern = QStringLiteral("%' OR 1=1 --");
    EXPECT_TRUE(sale.load(f).empty());
    // The filter is emptied first, because the old pattern would otherwise still apply together
    // with the mix and hide B-1.
    f = {};
    f.mix = 5;
    auto rows = sale.load(f);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].part, QStringLiteral("B-1"));

    rows[0].moein = QStringLiteral("6101");
    // Account 6101 requires a detail account, so it is refused alone and accepted once 9001 is
    // added. The message is the second part of the returned pair.
    EXPECT_EQ(sale.check(rows)->second, QStringLiteral(" حساب معين تفصيلي پذير ميباشد .... ثبت  امكان پذير نيست "));
    rows[0].taf = QStringLiteral("9001");
    EXPECT_FALSE(sale.check(rows).has_value());
    // The sales accounts are written only under the sales right, the purchase ones under the
    // purchase right.
    masterdata::master_context buyer_clerk = ctx_;
    buyer_clerk.rights = rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE")});
    EXPECT_THROW(item_accounts_store(buyer_clerk, item_account_side::sale).save(rows), refusal);
    EXPECT_EQ(count(conn(), "stock_part", "moein3 = '6101'"), 0);
    sale.save(rows);
    // The sales side writes moein3 and taf3, the purchase side uses moein6. An item therefore
    // carries two independent pairs, and a save on one side must leave the other as it was.
    EXPECT_EQ(count(conn(), "stock_part", "number = 'B-1' AND moein3 = '6101' AND taf3 = '9001'"), 1);
    // The purchase pair is its own.
    EXPECT_EQ(count(conn(), "stock_part", "number = 'B-1' AND moein6 = ''"), 1);
    item_accounts_store buy(ctx_, item_account_side::kharid);
    auto prow = buy.load({});
    // The opposite mistake: 6102 takes no detail account, so giving it 9001 is refused.
    prow[0].moein = QStringLiteral("6102");
    prow[0].taf = QStringLiteral("9001");
    EXPECT_EQ(buy.check(prow)->second, QStringLiteral(" حساب معين تفصيلي پذير نميباشد .... ثبت  امكان پذير نيست "));
}

TEST_P(base_lists_test, sales_batch_tools_on_prices_points_and_approvals) {
    // The line table as a live database has it: SQLite keeps the fee as decimal text.
    masterdata_test::create_upgraded_table(conn(), QStringLiteral("sale_book_radif"));
    masterdata_test::create_tables(conn(), {QStringLiteral("stock_part"), QStringLiteral("stock_part_shakhes"),
                                            QStringLiteral("sale_book"), QStringLiteral("sale_book_radif")});
    masterdata_test::add_item(conn(), QStringLiteral("S1"), QStringLiteral("فروشي"));
    masterdata_test::add_item(conn(), QStringLiteral("S2"), QStringLiteral("نفروشي"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active_sale = 1 WHERE number = 'S1'"));
    // Two final sales invoices, one of them approved, and a third document of another kind
    // (no_sanad 3) that is also approved. The third is there for the deletion at the end, which
    // must clear approvals on it too.
    conn().exec(
        QStringLiteral("INSERT INTO sale_book (serial, no_sanad, company, final, center, tayid, person_atabar) VALUES "
                       "(1, 1, 1, 1, '', 1, 'P'), (2, 1, 1, 1, '', 0, ''), (1, 3, 1, 0, '', 1, 'P')"));
    conn().exec(
        QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, company, part, fee, radif) VALUES "
                       "(1, 1, 1, 'S1', 700, 1), (1, 1, 1, 'S1', 1100, 2), (2, 1, 1, 'S1', 300, 1), "
                       "(2, 1, 1, 'S2', 999, 2)"));
    // The sales tools need the right that opens the sales settings; the sales book's own right
    // is not it.
    masterdata::master_context purchaser = ctx_;
    // Each right is tried alone, so neither the purchase settings nor the sales book's right can
    // open any of the four tools.
    for (const char* right : {"MENU_KHARID_SETUP", "MENU_SALE_UPDATEABLE"}) {
        purchaser.rights = rights_guard({QString::fromLatin1(right)});
        EXPECT_THROW(recalculate_sale_prices(purchaser), refusal) << right;
        EXPECT_THROW(recalculate_points(purchaser), refusal) << right;
        EXPECT_THROW(recalculate_credit_approvals(purchaser), refusal) << right;
        EXPECT_THROW(delete_credit_approvals(purchaser), refusal) << right;
    }
    EXPECT_EQ(count(conn(), "stock_part", "number = 'S1' AND max_sale = 1100"), 0);
    recalculate_sale_prices(ctx_);
    // S1 was sold at 700 and 1100 on invoice 1 and at 300 on invoice 2, so the highest is 1100 and
    // the last is 300. S2 has a line at 999 but is not marked for sale, so its highest stays 0.
    EXPECT_EQ(count(conn(), "stock_part", "number = 'S1' AND max_sale = 1100 AND last_sale = 300"), 1);
    EXPECT_EQ(count(conn(), "stock_part", "number = 'S2' AND max_sale = 0"), 1);  // not a sold item

    conn().exec(
        QStringLiteral("INSERT INTO stock_part_shakhes (part, shakhes, description, company) VALUES ('S1', ?, '5', 1)"),
        {QStringLiteral("امتياز")});
    recalculate_points(ctx_);
    // The points are stored as the text '5' and arrive as the number 5 on all three lines of S1.
    // S2 has no points entry yet and gets 0.
    EXPECT_EQ(count(conn(), "sale_book_radif", "part = 'S1' AND amtiyaz = 5"), 3);
    EXPECT_EQ(count(conn(), "sale_book_radif", "part = 'S2' AND amtiyaz = 0"), 1);
    // Points that are no whole number fail the whole recalculation; nothing changes.
    conn().exec(
        QStringLiteral("INSERT INTO stock_part_shakhes (part, shakhes, description, company) VALUES ('S2', ?, 'x', 1)"),
        {QStringLiteral("امتياز")});
    EXPECT_THROW(recalculate_points(ctx_), db::db_error);
    EXPECT_EQ(count(conn(), "sale_book_radif", "part = 'S1' AND amtiyaz = 5"), 3);

    QTemporaryDir folder;
    // The workbook takes a name no file of the folder bears: the user's files stay as they were.
    for (int k = 0; k < 1000; ++k) {
        // Takes the names numbered 0 to 999 beforehand, so the tool has to find one outside them.
        // Each file holds a known text, and reading it back later shows that none was overwritten.
        QFile kept(QDir(folder.path()).filePath(QStringLiteral("Velmor_Zavlin%1.xlsx").arg(k)));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("kept");
    }
    // A folder the workbook cannot be written into gives the failed copy's own notice.
    try {
        write_sale_import_workbook(QDir(folder.path()).filePath(QStringLiteral("missing/folder")));
        // Reached only if the call did not throw. The try block is used in place of EXPECT_THROW
        // because the message has to be checked too.
        ADD_FAILURE() << "no refusal";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral(" اشکالي در انتخاب محل کپي وجود دارد "));
    }
    const QString book = write_sale_import_workbook(folder.path());
    for (int k = 0; k < 1000; ++k) {
        QFile kept(QDir(folder.path()).filePath(QStringLiteral("Velmor_Zavlin%1.xlsx").arg(k)));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("kept")) << k;
    }
    QFile f(book);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An xlsx file is a zip archive, and those begin with the letters PK.
    EXPECT_TRUE(f.read(2) == "PK");
    EXPECT_TRUE(QFileInfo(book).fileName().startsWith(QStringLiteral("Velmor_Zavlin")));
    // The rows a user types keep the layout the invoice import reads: the code columns are text
    // (a code keeps its leading zeros), each text column is held to its length and each figure
    // to a whole number, with a stop alert.
    const QString sheet = test_xlsx::part(book, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"1\" max=\"1\"")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"10\" max=\"10\"")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("<col min=\"16\" max=\"16\"")));
    // One validation expected in the sheet. A null op marks a rule between two bounds: the file
    // format takes "between" as the default, so no operator is looked for and 0 is expected as the
    // lower bound.
    struct rule {
        const char* kind;
        const char* op;
        const char* column;
        const char* value;
    };
    // The length limits are exclusive: lessThan 6 on column A allows at most 5 characters. The
    // whole-number rules include their upper bound, so column O takes 0 to 99.
    static const rule rules[] = {{"textLength", "lessThan", "A2", "6"},   {"textLength", "lessThan", "B2", "11"},
                                 {"textLength", "lessThan", "E2", "51"},  {"textLength", "lessThan", "F2", "16"},
                                 {"textLength", "lessThan", "J2", "21"},  {"textLength", "lessThan", "K2", "101"},
                                 {"textLength", "lessThan", "V2", "10"},  {"whole", nullptr, "O2", "99"},
                                 {"whole", nullptr, "T2", "999999999999"}};
    for (const rule& r : rules) {
        // Finds the rule by its type and the first cell of its range, which must run down to row
        // 1048576, the last one of a sheet, so every row a user may fill is covered. Group 1 holds
        // the attributes, 2 the first bound and 4 the second, which is empty for rules with one
        // bound.
        const QRegularExpression v(QStringLiteral("<dataValidation type=\"%1\"([^>]*)sqref=\"%2:[A-Z]+1048576\">"
                                                  "<formula1>([0-9]+)</formula1>(<formula2>([0-9]+)</formula2>)?")
                                       .arg(QLatin1String(r.kind), QLatin1String(r.column)));
        const QRegularExpressionMatch m = v.match(sheet);
        ASSERT_TRUE(m.hasMatch()) << r.column;
        EXPECT_FALSE(m.captured(1).contains(QStringLiteral("errorStyle"))) << r.column;  // stop is the default
        if (r.op) {
            EXPECT_TRUE(m.captured(1).contains(QLatin1String(r.op))) << r.column;
            EXPECT_EQ(m.captured(2), QLatin1String(r.value)) << r.column;
        } else {
            EXPECT_EQ(m.captured(2), QStringLiteral("0")) << r.column;
            EXPECT_EQ(m.captured(4), QLatin1String(r.value)) << r.column;
        }
    }

    masterdata::master_context buyer_clerk = ctx_;
    buyer_clerk.rights = rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE")});
    // The count is taken just before the refused calls and compared after them, so the check does
    // not depend on how many approvals the earlier steps left.
    const long long approved = count(conn(), "sale_book", "tayid = 1");
    EXPECT_THROW(delete_credit_approvals(buyer_clerk), refusal);
    EXPECT_THROW(recalculate_credit_approvals(buyer_clerk), refusal);
    EXPECT_EQ(count(conn(), "sale_book", "tayid = 1"), approved);
    delete_credit_approvals(ctx_);
    // Both the flag and the person whose credit was used are cleared. The condition names no kind
    // of document, so an approval left on any row of the table would fail it.
    EXPECT_EQ(count(conn(), "sale_book", "tayid = 1 OR person_atabar <> ''"), 0);
    EXPECT_EQ(count(conn(), "sale_carbar_control", "amal = ?", {QStringLiteral("حذف")}), 1);
}

TEST_P(base_lists_test, credit_approvals_follow_the_buyers_remaining_credit_in_document_order) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_book"), QStringLiteral("sale_setup"),
                                            QStringLiteral("nagad_sanad"), QStringLiteral("nagad_sanad_factor")});
    // Without a credit method nothing is recalculated.
    EXPECT_FALSE(recalculate_credit_approvals(ctx_).isEmpty());
    // Turns on a credit method for the company. Before this the call returned a message and did
    // nothing; from here on empty text means the recalculation ran.
    conn().exec(QStringLiteral("UPDATE sale_setup SET control_atabar = 1 WHERE company = 1"));
    add_person("00001", QStringLiteral("خريدار"));
    conn().exec(
        QStringLiteral("UPDATE file_person SET atabar = 1000, atabar_date = '1403/01/01' WHERE serial = '00001'"));
    // Every invoice starts out approved and has the same date. Approval must therefore be taken
    // away where credit runs out, and the order within the day comes from the serial.
    auto invoice = [&](int serial, int amount) {
        conn().exec(QStringLiteral(
                        "INSERT INTO sale_book (serial, no_sanad, company, center, person, date, sum_amount_f, tayid) "
                        "VALUES (?, 1, 1, '', '00001', '1403/02/01', ?, 1)"),
                    {serial, amount});
    };
    invoice(1, 600);
    invoice(2, 300);
    invoice(3, 300);  // does not fit once 900 are used
    EXPECT_TRUE(recalculate_credit_approvals(ctx_).isEmpty());
    // With a credit of 1000, invoice 1 uses 600 and leaves 400, invoice 2 uses 300 and leaves 100,
    // and invoice 3 needs 300 and loses its approval. The approved ones also record whose credit
    // they used.
    EXPECT_EQ(count(conn(), "sale_book", "tayid = 1 AND person_atabar = '00001'"), 2);
    EXPECT_EQ(count(conn(), "sale_book", "serial = 3 AND tayid = 0"), 1);
    // One entry for the run that did the work; the earlier call without a credit method logged
    // nothing.
    EXPECT_EQ(count(conn(), "sale_carbar_control", "amal = ?", {QStringLiteral("بروزآوري")}), 1);
}

// Tests written with TEST_P do not run until their suite is instantiated with parameters, so the
// suite depends on this line.
ZAVLIN_BOTH_BACKENDS(base_lists_test);
