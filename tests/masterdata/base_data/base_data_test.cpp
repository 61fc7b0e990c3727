/*
 * Checks the purchase and sales settings, the centres and projects and their groups, the search
 * for uses of a code and the rewriting of codes, by running the real stores against a database and
 * reading the tables back. The fixture creates the tables and builds a context with the rights the
 * stores ask for; a test on refusal copies that context and narrows its rights. Rows are mostly
 * planted by direct SQL, then a store or function acts, then counts and reloads show what changed.
 * Steps within a test build on each other's rows, so their order matters. The checks on sale
 * settings need no database.
 */
#include "../masterdata_fixture.h"
#include "library/refusal.h"
#include "masterdata/base_data/base_queries.h"
#include "masterdata/base_data/cost_code_tools.h"
#include "masterdata/base_data/settings_row.h"
#include "masterdata/base_data/cost_group_store.h"
#include "platform/db/numbering.h"
#include "platform/db/transaction.h"
#include "masterdata/base_data/cost_store.h"
#include "masterdata/base_data/cost_usage.h"
#include "masterdata/base_data/kharid_settings.h"
#include "masterdata/base_data/sale_settings.h"
#include "masterdata/master_refusal.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "test_db.h"

using namespace masterdata::base_data;
using masterdata::master_refusal;
using masterdata_test::count;

namespace {

// Parameterised by database backend. The context works for company 1: what is saved through ctx_
// is read back below with company 1, and rows of companies 2 and 3 serve as the ones that must
// stay out of it.
class base_data_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip in the base SetUp only returns from that function, so without this line the table
        // creation below would go on in a test already marked as skipped.
        if (IsSkipped()) return;
        masterdata_test::create_tables(
            conn(),
            {QStringLiteral("sale_setup"), QStringLiteral("kharid_setup"), QStringLiteral("sale_carbar_control"),
             QStringLiteral("kharid_carbar_control"), QStringLiteral("carbar_control"), QStringLiteral("tables_status"),
             QStringLiteral("center"), QStringLiteral("projeh"), QStringLiteral("sale_request_radif"),
             QStringLiteral("hasab_sanad_radif"), QStringLiteral("sale_book"), QStringLiteral("sale_book_radif"),
             QStringLiteral("bojeh_stock"), QStringLiteral("nagad_sanad"), QStringLiteral("tolid_cloth_dokht"),
             QStringLiteral("center_collection"), QStringLiteral("projeh_collection"), QStringLiteral("sale_request"),
             QStringLiteral("hasab_hasab"), QStringLiteral("sale_add_menus")});
        // The column is added only where it is lacking, as a second ADD COLUMN of the same name is
        // an error. Its default of 1 applies to the rows add_center writes, since that INSERT does
        // not name the column.
        for (const char* t : {"center", "projeh"})
            if (!conn().column_exists(QString::fromLatin1(t), QStringLiteral("active")))
                conn().exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 int DEFAULT 1").arg(q(t), q("active")));
        ctx_ = masterdata_test::context(conn());
        // Replaces the rights of the context as a whole. A test that needs fewer rights must copy
        // ctx_ and set the copy's guard, or the calls after it would be refused too.
        ctx_.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_SETUP"),
                                    QStringLiteral("MENU_KHARID_SETUP"),
                                    QStringLiteral("MENU_AMKAN_UPDATEABLE"), QStringLiteral("MENU_AMKAN_CENTER_SETUP")});
    }
    // Quotes a table or column name in the way of the connected backend, so that one statement
    // text serves both. Names go through Latin-1, so this is for plain ASCII names and not for
    // Persian text, which is bound as a value.
    QString q(const char* s) { return conn().sql().quote(QString::fromLatin1(s)); }
    // Plants a row past the store. The 777 in center_sale is a mark: the centre save test reads it
    // back to see that an update left that column alone.
    void add_center(const QString& code, const QString& name, int company = 1) {
        conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, 777)")
                        .arg(q("center"), q("center_code"), q("center_name"), q("company"), q("center_sale")),
                    {code, name, company});
    }
    // Plants one row that refers to a code. Columns and values grow side by side and must keep the
    // same order: code and company first, then the pairs of `more`. With serial 7 and no_sanad 3
    // that makes four columns and the placeholders "?, ?, ?, ?". Names are quoted into the text,
    // values are bound.
    void use_in(const char* table, const char* column, const QString& code,
                std::vector<std::pair<const char*, QVariant>> more = {}, int company = 1) {
        QStringList cols{q(column), q("company")};
        db::binds values{code, company};
        for (const auto& [c, v] : more) {
            cols << q(c);
            values.push_back(v);
        }
        conn().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(q(table), cols.join(", "), QStringList(cols.size(), "?").join(", ")),
                    values);
    }
    // Reads one column directly, so that a check does not depend on the store under test. The
    // condition goes into the statement as it stands, so it must be valid SQL on both backends. A
    // NULL becomes a null QString, which Qt compares equal to an empty one.
    QString text_of(const char* table, const char* column, const QString& where, const db::binds& b) {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(q(column), q(table), where), b)
            .toString();
    }
    masterdata::master_context ctx_;
};

}  // namespace

TEST_P(base_data_test, settings_rows_are_created_with_their_defaults) {
    // The table is empty here, so this load has to insert the row as well as return it.
    const sale_settings s = sale_settings_store::load(conn(), 1);
    EXPECT_EQ(count(conn(), "sale_setup"), 1);
    EXPECT_EQ(s.form_factor, 1);
    EXPECT_EQ(s.control_inventory, 1);
    EXPECT_EQ(s.control_no_inventory, 1);
    EXPECT_EQ(s.auto_final, 0);
    EXPECT_EQ(s.pish_number, 1);
    EXPECT_EQ(s.title_red, QStringLiteral("کوروند"));
    EXPECT_EQ(s.title_green, QStringLiteral("مدير مالي"));
    // Read again: the same row, no second one.
    sale_settings_store::load(conn(), 1);
    EXPECT_EQ(count(conn(), "sale_setup"), 1);

    // Company 2 this time, counted with the company in the condition: the row must be stored under
    // the company passed in.
    const kharid_settings k = kharid_settings_store::load(conn(), 2);
    EXPECT_EQ(count(conn(), "kharid_setup", "company = 2"), 1);
    EXPECT_EQ(k.control_date, 1);
    EXPECT_EQ(k.control_kharid, 1);
    EXPECT_EQ(k.control_factor, 1);
    EXPECT_EQ(k.date_report, 1);
    EXPECT_EQ(k.auto_final, 0);
    EXPECT_EQ(k.title_red, QStringLiteral("کوروند"));

    // Titles an upgrade left empty in a row that exists are the login step's to give: a reader
    // takes them as stored and writes nothing.
    conn().exec(QStringLiteral("UPDATE %1 SET %2 = '', %3 = ''").arg(q("sale_setup"), q("title_red"), q("title_green")));
    // The same call that gave the default titles above now gives empty ones: defaults belong to
    // the creation of the row, not to each reading of it.
    const sale_settings empty = sale_settings_store::load(conn(), 1);
    EXPECT_EQ(empty.title_red, QString());
    EXPECT_EQ(empty.title_green, QString());
    // The columns are read past the store as well, since a load that filled in titles on the way
    // would change the row and not just its own result.
    EXPECT_EQ(text_of("sale_setup", "title_red", "company = ?", {1}), QString());
    EXPECT_EQ(text_of("sale_setup", "title_green", "company = ?", {1}), QString());
}

TEST_P(base_data_test, settings_save_applies_the_rules_and_leaves_foreign_columns) {
    // The row is there before the first load, with values in two columns that the sale settings
    // read but do not write. Both must survive the save: control_red as 5 and moein4 as '4444',
    // although the latter is changed in memory below.
    conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (1, 5, ?)")
                    .arg(q("sale_setup"), q("company"), q("control_red"), q("moein4")),
                {QStringLiteral("4444")});
    sale_settings s = sale_settings_store::load(conn(), 1);
    // The save is expected to correct this pair rather than refuse it: auto_rasead goes in as 1
    // and comes back as 0, because auto_final is 0.
    s.auto_final = 0;
    s.auto_rasead = 1;  // not allowed without automatic finalising
    s.form_factor = 3;
    s.moein4 = QStringLiteral("changed");
    fill_default_captions(s);
    // Each side's settings are written only under the right that opens them (the sales book's
    // own right is not it).
    masterdata::master_context other_side = ctx_;
    // One right at a time, on a copy of the context. The fixture's guard holds both of these as
    // well, so a save that accepted either of them would not show up with ctx_.
    for (const char* right : {"MENU_KHARID_SETUP", "MENU_SALE_UPDATEABLE"}) {
        other_side.rights = rights_guard({QString::fromLatin1(right)});
        // The third argument is the tax identifier as it was loaded. Handing over the present
        // value means that it has not changed, so it cannot be the cause of the refusal.
        EXPECT_THROW(sale_settings_store::save(other_side, s, s.hafez_maliat), refusal) << right;
    }
    other_side.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")});
    EXPECT_THROW(kharid_settings_store::save(other_side, kharid_settings_store::load(conn(), 1)), refusal);
    // The right has to be checked before anything is written: neither the settings nor a line in
    // either log may remain from the refused saves.
    EXPECT_NE(sale_settings_store::load(conn(), 1).form_factor, 3);
    EXPECT_EQ(count(conn(), "sale_carbar_control"), 0);
    EXPECT_EQ(count(conn(), "kharid_carbar_control"), 0);
    sale_settings_store::save(ctx_, s, s.hafez_maliat);

    const sale_settings back = sale_settings_store::load(conn(), 1);
    EXPECT_EQ(back.form_factor, 3);
    EXPECT_EQ(back.auto_rasead, 0);
    EXPECT_EQ(back.factor_repead, 1);
    EXPECT_EQ(back.auto_in_out, QStringLiteral("فروش"));
    EXPECT_EQ(back.takmil1, QStringLiteral("شماره بارنامه"));
    EXPECT_EQ(back.control_red, 5);
    EXPECT_EQ(back.moein4, QStringLiteral("4444"));
    // Exactly one log line, that of the accepted save.
    EXPECT_EQ(count(conn(), "sale_carbar_control", "amal = ?", {QStringLiteral("بروزآوري")}), 1);

    kharid_settings k = kharid_settings_store::load(conn(), 1);
    k.auto_final = 1;
    k.control_factor = 0;  // not the screen's: stays 1
    // Unlike the sale settings, these take no identifier to compare with. The control_factor set
    // above is dropped without a refusal, and the reload shows the stored 1.
    kharid_settings_store::save(ctx_, k);
    const kharid_settings kb = kharid_settings_store::load(conn(), 1);
    EXPECT_EQ(kb.auto_final, 1);
    EXPECT_EQ(kb.control_factor, 1);
    EXPECT_EQ(count(conn(), "kharid_carbar_control"), 1);
}

TEST_P(base_data_test, usage_check_names_the_first_use_in_probe_order) {
    // A planted row and the message it must give. Only the start and the end of the message are
    // compared: the start tells which probe answered, the end which document it names. An empty
    // `appended` matches any ending.
    struct use_case {
        const char* table;
        std::vector<std::pair<const char*, QVariant>> more;
        QString message_start;  // empty: no use
        QString appended;
    };
    // In nagad_sanad the kind in no_sanad chooses the words: 3 is named as a received cheque,
    // while 6 gets the general wording. In bojeh_stock it decides whether the row counts at all: 2
    // is a use, 4 is not.
    const std::vector<use_case> cases{
        {"sale_request_radif",
         {{"serial", 12}},
         QStringLiteral("كد مركز در فرم در خواست خريد در سيستم فروش"),
         QStringLiteral("12")},
        {"nagad_sanad",
         {{"serial", 7}, {"no_sanad", 3}},
         QStringLiteral("كد مركز در اسناد نقدينگي .. دريافت چک"),
         QStringLiteral("7")},
        {"nagad_sanad",
         {{"serial", 8}, {"no_sanad", 6}},
         QStringLiteral("كد مركز در اسناد اين بخش"),
         QStringLiteral("8")},
        {"bojeh_stock", {{"no_sanad", 4}}, QString(), QString()},  // forecasts of other kinds are no use
        {"bojeh_stock", {{"no_sanad", 2}}, QStringLiteral("كد مركز در اسناد پيش بيني خريد"), QString()},
        {"sale_book", {{"factor", "F-9"}}, QStringLiteral("كد مركز در اسناد فروش"), QStringLiteral("F-9")},
        // Text columns are named as stored, even when they read as numbers.
        {"amval_sanad",
         {{"label", "1.50"}},
         QStringLiteral("كد مركز در اسناد اموال"),
         QStringLiteral("شماره اموال1.50")},
        {"gharar_sanad",
         {{"number", " 1400.10"}},
         QStringLiteral("كد مركز در اسناد قراردادها"),
         QStringLiteral("شماره قرارداد 1400.10")},
    };
    // These two are not among the fixture's tables, and the loop starts each case with a DELETE on
    // the case's table, so they must exist before it.
    masterdata_test::create_tables(conn(), {QStringLiteral("amval_sanad"), QStringLiteral("gharar_sanad")});
    for (const use_case& u : cases) {
        // Emptied before and after each case. The search stops at the first use, so a row left
        // over from one case could answer for the next, and two of the tables appear in two cases.
        conn().exec(QStringLiteral("DELETE FROM %1").arg(q(u.table)));
        use_in(u.table, "center", QStringLiteral("101"), u.more);
        // The code is passed with blanks around it while the table holds '101': the search has to
        // trim it before it compares.
        const auto hit = find_cost_use(conn(), center_side(), QStringLiteral(" 101 "), 1);
        if (u.message_start.isEmpty()) {
            EXPECT_FALSE(hit.has_value()) << u.table;
        } else {
            // ASSERT ends the test here when there is no hit, before the optional is dereferenced
            // below.
            ASSERT_TRUE(hit.has_value()) << u.table;
            EXPECT_TRUE(hit->message.startsWith(u.message_start)) << hit->message.toStdString();
            EXPECT_TRUE(hit->message.endsWith(u.appended)) << hit->message.toStdString();
        }
        conn().exec(QStringLiteral("DELETE FROM %1").arg(q(u.table)));
    }
    // Another company's use does not count; a voucher line comes before an invoice line.
    use_in("hasab_sanad_radif", "center", QStringLiteral("101"), {{"serial", 5}}, 2);
    EXPECT_FALSE(find_cost_use(conn(), center_side(), QStringLiteral("101"), 1).has_value());
    // Header and line share serial 1 and no_sanad 1, and both hold the code. The invoice number 55
    // stands only in the header.
    use_in("sale_book", "center", QStringLiteral("101"), {{"serial", 1}, {"no_sanad", 1}, {"factor", "55"}});
    use_in("sale_book_radif", "center", QStringLiteral("101"), {{"serial", 1}, {"no_sanad", 1}});
    use_in("hasab_sanad_radif", "center", QStringLiteral("101"), {{"serial", 5}});
    // Three rows of company 1 now hold the code. The voucher line was written last and still
    // answers, so the order of the probes decides and not the order of writing.
    EXPECT_TRUE(find_cost_use(conn(), center_side(), QStringLiteral("101"), 1)
                    ->message.startsWith(QStringLiteral("كد مركز در حسابداري مالي")));
    // With the voucher line gone the next probe in the order gets its turn, and the message ends
    // with the invoice number.
    conn().exec(QStringLiteral("DELETE FROM %1").arg(q("hasab_sanad_radif")));
    EXPECT_TRUE(find_cost_use(conn(), center_side(), QStringLiteral("101"), 1)
                    ->message.endsWith(QStringLiteral("فاكتور فروش شماره55")));

    // Projects: their own words, their own extra probes.
    use_in("tolid_cloth_dokht", "projeh", QStringLiteral("201"), {{"serial", 3}});
    const auto p = find_cost_use(conn(), projeh_side(), QStringLiteral("201"), 1);
    ASSERT_TRUE(p.has_value());
    // Compared whole, since the project's own word replaces the centre's at the start and the
    // document's serial closes the sentence.
    EXPECT_EQ(p->message, QStringLiteral("كد پروژه در اطلاعات دوخت داراي گردش ميباشد ... سند شماره3"));
}

TEST_P(base_data_test, usage_check_of_voucher_lines_names_the_first_line_the_table_holds) {
    // A table just filled, among other codes, before any statistics run: lines of the code of
    // another company and of none come first, then the company's in an order other than serial.
    {
        db::transaction tx(conn());
        // Filler that must not match: odd i go to center, even i to projeh, with codes from 300 to
        // 349. For i = 51 that is center '301' with serial 1051. The codes 101 and 201 do not
        // occur among them.
        for (int i = 0; i < 400; ++i)
            use_in("hasab_sanad_radif", i % 2 ? "center" : "projeh", QString::number(300 + i % 50),
                   {{"serial", 1000 + i}});
        use_in("hasab_sanad_radif", "center", QStringLiteral("101"), {{"serial", 1}}, 2);
        // One line with both codes and no company. As NULL equals no company number, it may not
        // answer for anyone; the case of project 201 in company 2 depends on that.
        conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES ('101', '201', 2, NULL)")
                        .arg(q("hasab_sanad_radif"), q("center"), q("projeh"), q("serial"), q("company")));
        // The order 9, 4, 7 tells apart the ways to choose a line: 9 is the first one written, 4
        // the lowest serial and 7 the last one written. The cases below expect 9.
        for (int serial : {9, 4, 7}) {
            use_in("hasab_sanad_radif", "center", QStringLiteral("101"), {{"serial", serial}});
            use_in("hasab_sanad_radif", "projeh", QStringLiteral("201"), {{"serial", serial}});
        }
        tx.commit();
    }
    struct {
        const cost_side& side;
        const char* code;
        int company;
        QString expect;  // empty: no use
    } cases[] = {
        {center_side(), "101", 1, QStringLiteral("كد مركز در حسابداري مالي داراي گردش ميباشد ... سند شماره9")},
        {projeh_side(), "201", 1, QStringLiteral("كد پروژه در حسابداري مالي داراي گردش ميباشد ... سند شماره9")},
        {center_side(), "101", 2, QStringLiteral("كد مركز در حسابداري مالي داراي گردش ميباشد ... سند شماره1")},
        {projeh_side(), "201", 2, QString()},
        {center_side(), "102", 1, QString()},
    };
    for (const auto& c : cases) {
        const auto hit = find_cost_use(conn(), c.side, QString::fromLatin1(c.code), c.company);
        // Compared as standard strings so that a failure prints readable text. "No use" and an
        // empty expectation both become an empty string, so one comparison covers both kinds of
        // case.
        EXPECT_EQ((hit ? hit->message : QString()).toStdString(), c.expect.toStdString()) << c.code << " " << c.company;
    }
}

TEST_P(base_data_test, centre_save_updates_in_place_and_delete_is_refused_while_used) {
    add_center(QStringLiteral("001"), QStringLiteral("اداري"));
    cost_store store(ctx_, center_side());
    // The only centre so far is '001', which gives a width of 3. New codes are padded to this
    // width further down.
    EXPECT_EQ(store.code_width(), 3);
    // The width is 3 or 5, by the highest code: a company whose codes are of another length gets 5.
    for (const auto& [code, width] : {std::pair{"0007", 5}, std::pair{"12", 5}, std::pair{"00009", 5}}) {
        add_center(QString::fromLatin1(code), QStringLiteral("ديگر"), 3);
        masterdata::master_context third = ctx_;
        third.company = 3;
        EXPECT_EQ(cost_store(third, center_side()).code_width(), width) << code;
        conn().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 3").arg(q("center"), q("company")));
    }
    cost_record r = *store.load(QStringLiteral("001"));
    r.name = QStringLiteral("اداري و مالي");
    r.attach = QStringLiteral("ملاحظه");
    // `false` marks an edit, and the last two arguments are the code and the name as they were
    // loaded. The result is the code under which the record is stored.
    EXPECT_EQ(store.save(r, false, QStringLiteral("001"), QStringLiteral("اداري")), QStringLiteral("001"));
    // The column this program does not show keeps its value.
    EXPECT_EQ(text_of("center", "center_sale", "center_code = '001'", {}), QStringLiteral("777"));
    EXPECT_EQ(store.load(QStringLiteral("001"))->attach, QStringLiteral("ملاحظه"));

    // This record is used up to the successful save below. Each attempt cures the reason of the
    // last refusal and brings in the next one: first the code, then the name, then the ledger
    // account.
    cost_record n;
    // A code typed short is the stored code once padded: "1" is "001", which is taken.
    n.code = QStringLiteral(" 1");
    n.name = QStringLiteral("تازه");
    // Caught by hand because the message and the control to focus matter too, not just the type.
    // ADD_FAILURE marks the test as failed when nothing is thrown, and lets it go on.
    try {
        store.save(n, true);
        ADD_FAILURE() << "duplicate padded code accepted";
    } catch (const master_refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral(" كد مركز قبلا ثبت شده است .... لطفا تصحيح بفرماييد "));
        EXPECT_EQ(e.focus(), QStringLiteral("Mcenter_code"));
    }
    EXPECT_EQ(count(conn(), "center", "center_code = '001'"), 1);
    // Without the base-data right the store writes nothing, whatever the screen shows.
    {
        masterdata::master_context reader = ctx_;
        reader.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")});
        cost_store theirs(reader, center_side());
        // Code 9 and the name in `n` are both free, so the missing right is the only reason left
        // for a refusal.
        n.code = QStringLiteral("9");
        EXPECT_THROW(theirs.save(n, true), refusal);
        EXPECT_THROW(theirs.remove(QStringLiteral("001")), refusal);
        EXPECT_THROW(widen_codes(reader, center_side()), refusal);
        EXPECT_EQ(count(conn(), "center"), 1);
    }
    n.code = QStringLiteral("2");
    // This is the name centre 001 received in the edit above, so now the code is free and the name
    // is taken.
    n.name = QStringLiteral("اداري و مالي");
    try {
        store.save(n, true);
        ADD_FAILURE() << "duplicate name accepted";
    } catch (const master_refusal& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("قبلا ثبت شده است")));
        EXPECT_EQ(e.focus(), QStringLiteral("Mcenter_name"));
    }
    n.name = QStringLiteral("فروش");
    // A sales ledger account given with a detail account must take detail accounts.
    masterdata_test::create_tables(conn(), {QStringLiteral("hasab_hasab")});
    conn().exec(
        QStringLiteral("INSERT INTO hasab_hasab (number, level_hasab, taf_ok, company) VALUES ('7001', 4, 0, 1)"));
    // Account 7001 has taf_ok 0, so it may not be given together with a detail account. The
    // refusal names the first pair's list, moein_list1.
    n.moein1 = QStringLiteral("7001");
    n.taf1 = QStringLiteral("50001");
    try {
        store.save(n, true);
        ADD_FAILURE() << "a ledger account without detail accounts accepted";
    } catch (const master_refusal& e) {
        EXPECT_EQ(e.focus(), QStringLiteral("moein_list1"));
    }
    // Any flag but 0 takes detail accounts; a ledger account not found takes none.
    conn().exec(
        QStringLiteral("INSERT INTO hasab_hasab (number, level_hasab, taf_ok, company) VALUES ('7002', 4, 2, 1), "
                       "('7003', 4, 1, 1)"));
    const struct {
        const char* ledger;
        bool refused;
    } ledgers[] = {{"7002", false}, {"7003", false}, {"7001", true}, {"7999", true}};
    // Only the ledger account of the first pair is cleared; taf1 keeps '50001'. As 7002 and 7003
    // must pass below, a detail account without a ledger account is no reason to refuse.
    n.moein1.clear();
    for (const auto& l : ledgers) {
        n.moein2 = QString::fromLatin1(l.ledger);
        n.taf2 = QStringLiteral("50001");
        // check_pairs hands the refusal back instead of throwing it. The focus follows the pair at
        // fault: the same error that gave moein_list1 above gives moein_list2 here.
        const std::optional<refusal> r2 = store.check_pairs(n);
        EXPECT_EQ(r2.has_value(), l.refused) << l.ledger;
        EXPECT_EQ(r2 ? r2->focus() : QString(), l.refused ? QStringLiteral("moein_list2") : QString()) << l.ledger;
    }
    n.moein2.clear();
    n.taf2.clear();
    n.moein1.clear();
    n.taf1.clear();
    // The typed "2" is padded to the width of 3 and stored as "002".
    EXPECT_EQ(store.save(n, true), QStringLiteral("002"));
    // One log line for the edit and one for the new centre. The refused attempts in between must
    // have left none.
    EXPECT_EQ(count(conn(), "carbar_control"), 2);
    EXPECT_GE(count(conn(), "tables_status"), 1);  // the centre list's stamp

    use_in("sale_request_radif", "center", QStringLiteral("002"), {{"serial", 4}});
    // The planted request line holds code 002, so the delete is refused and the centre has to be
    // there still. Code 001 has no use and can be deleted next.
    EXPECT_THROW(store.remove(QStringLiteral("002")), master_refusal);
    EXPECT_TRUE(store.load(QStringLiteral("002")).has_value());
    store.remove(QStringLiteral("001"));
    EXPECT_FALSE(store.load(QStringLiteral("001")).has_value());
    // The code given to the list is only a boundary: 001 is already deleted, and the first code
    // above it is still found.
    EXPECT_EQ(store.list(code_match::greater, QStringLiteral("001"), list_end::first).front().code,
              QStringLiteral("002"));
    // An edit of a centre another user deleted meanwhile stores it again instead of saving nothing.
    r.attach = QStringLiteral("دوباره");
    EXPECT_EQ(store.save(r, false, QStringLiteral("001"), r.name), QStringLiteral("001"));
    ASSERT_TRUE(store.load(QStringLiteral("001")).has_value());
    EXPECT_EQ(store.load(QStringLiteral("001"))->attach, QStringLiteral("دوباره"));
    // Stored again once, not inserted a second time next to an existing row.
    EXPECT_EQ(count(conn(), "center", "center_code = '001'"), 1);
}

// A centre's class and group come back as stored, a project's trimmed; the name and the remark
// of both as stored.
TEST_P(base_data_test, a_centres_class_and_group_are_read_as_stored_a_projects_trimmed) {
    // QString::arg replaces each %1, so the table name also becomes the prefix of the columns:
    // center_code and center_name for one, projeh_code and projeh_name for the other.
    for (const char* table : {"center", "projeh"})
        conn().exec(QStringLiteral("INSERT INTO %1 (%1_code, %1_name, %1_tabag, %1_group, %1_attach, company) "
                                   "VALUES ('001', ' الف ', ' توليدي ', 'شمال  ', ' يادداشت ', 1)")
                        .arg(QString::fromLatin1(table)));
    const std::optional<cost_record> centre = cost_store(ctx_, center_side()).load(QStringLiteral("001"));
    const std::optional<cost_record> project = cost_store(ctx_, projeh_side()).load(QStringLiteral("001"));
    // Both optionals are dereferenced below, so the test has to stop here if either row was not
    // found.
    ASSERT_TRUE(centre && project);
    for (const cost_record* r : {&*centre, &*project}) {
        EXPECT_EQ(r->name, QStringLiteral(" الف "));
        EXPECT_EQ(r->attach, QStringLiteral(" يادداشت "));
    }
    EXPECT_EQ(centre->tabag, QStringLiteral(" توليدي "));
    EXPECT_EQ(centre->group, QStringLiteral("شمال  "));
    EXPECT_EQ(project->tabag, QStringLiteral("توليدي"));
    EXPECT_EQ(project->group, QStringLiteral("شمال"));
}

TEST_P(base_data_test, widening_rewrites_every_text_column_or_nothing) {
    // Only the first of the three may change: '101' has three characters and belongs to company 1,
    // '12' has another length, and '103' belongs to company 2.
    add_center(QStringLiteral("101"), QStringLiteral("الف"));
    add_center(QStringLiteral("12"), QStringLiteral("ب"));
    add_center(QStringLiteral("103"), QStringLiteral("ج"), 2);
    use_in("sale_book_radif", "center", QStringLiteral("101"), {{"serial", 1}});
    use_in("sale_book_radif", "center", QStringLiteral("103"), {{"serial", 2}}, 2);
    // In this table the column called center is a number. It must not be taken for a code just
    // because of its name.
    conn().exec(
        QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (1, 1)").arg(q("sale_setup"), q("company"), q("center")));

    // A table where the widened code collides with a stored one makes the widening fail as a whole.
    conn().exec(
        QStringLiteral("CREATE TABLE %1 (%2 varchar(5), %3 int)").arg(q("odd_table"), q("center"), q("company")));
    // The unique index turns the collision into a database error: widening '101' gives '00101',
    // which the second row already holds. No list in this test names the table, so the widening
    // has to find it by its column.
    conn().exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)").arg(q("odd_unique"), q("odd_table"), q("center")));
    use_in("odd_table", "center", QStringLiteral("101"));
    use_in("odd_table", "center", QStringLiteral("00101"));
    EXPECT_THROW(widen_codes(ctx_, center_side()), db::db_error);
    // Neither the centre nor the reference in the invoice line may be left widened, whichever
    // table was reached before the error.
    EXPECT_EQ(count(conn(), "center", "center_code = '101'"), 1);
    EXPECT_EQ(count(conn(), "sale_book_radif", "center = '101'"), 1);
    // The widening's own transaction must be closed when the exception comes through; one left
    // open would take in the statements that follow.
    EXPECT_EQ(conn().transaction_depth(), 0);

    conn().exec(QStringLiteral("DROP TABLE %1").arg(q("odd_table")));
    // The result is 1 although both the centre and the invoice line that refers to it are
    // rewritten, so it is not a total of rows over all tables.
    EXPECT_EQ(widen_codes(ctx_, center_side()), 1);
    EXPECT_EQ(count(conn(), "center", "center_code = '00101' AND company = 1"), 1);
    EXPECT_EQ(count(conn(), "center", "center_code = '12'"), 1);   // not three characters
    EXPECT_EQ(count(conn(), "center", "center_code = '103'"), 1);  // another company
    EXPECT_EQ(count(conn(), "sale_book_radif", "center = '00101'"), 1);
    EXPECT_EQ(count(conn(), "sale_book_radif", "center = '103'"), 1);
    EXPECT_EQ(text_of("sale_setup", "center", "company = 1", {}).toInt(), 1);  // numeric flag untouched
    // A second run finds nothing more to widen.
    EXPECT_EQ(widen_codes(ctx_, center_side()), 0);
}

TEST_P(base_data_test, code_change_moves_every_reference_and_name_change_checks_first) {
    add_center(QStringLiteral("001"), QStringLiteral("قديم"));
    add_center(QStringLiteral("002"), QStringLiteral("جديد"));
    // References for company 1 under two column names, center and center_sale; a change of code
    // has to move both. The row of company 2 holds the same code and must stay.
    use_in("sale_book_radif", "center", QStringLiteral("001"), {{"serial", 1}});
    use_in("sale_request", "center_sale", QStringLiteral("001"));
    use_in("sale_book_radif", "center", QStringLiteral("001"), {{"serial", 9}}, 2);

    // The new code has to be that of an existing centre; 009 is not stored.
    EXPECT_THROW(change_code(ctx_, center_side(), QStringLiteral("001"), QStringLiteral("009")), master_refusal);
    // Without the right to the centres' settings nothing is changed.
    masterdata::master_context clerk = ctx_;
    clerk.rights = rights_guard({QStringLiteral("MENU_AMKAN_UPDATEABLE")});
    // The last argument asks to include final documents. It does not stand in for the right, which
    // the clerk lacks.
    EXPECT_THROW(change_code(clerk, center_side(), QStringLiteral("001"), QStringLiteral("002"), true), refusal);
    EXPECT_THROW(change_name(clerk, center_side(), QStringLiteral("001"), QStringLiteral("قديم"), QStringLiteral("نو"),
                             true),
                 refusal);
    EXPECT_EQ(count(conn(), "sale_book_radif", "center = '001' AND company = 1"), 1);
    EXPECT_EQ(text_of("center", "center_name", "center_code = '001'", {}), QStringLiteral("قديم"));
    // A final invoice line holds the code: refused unless the user asks to include final documents.
    use_in("sale_book", "center", QStringLiteral("999"),
           {{"serial", 1}, {"no_sanad", 1}, {"final", 1}, {"factor", "9"}});
    // The line was planted without a no_sanad. Setting it to 1 gives line and header the same
    // serial and no_sanad, which joins them. The line of company 2 has serial 9 and is not
    // touched.
    conn().exec(
        QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %3 = 1").arg(q("sale_book_radif"), q("no_sanad"), q("serial")));
    try {
        change_code(ctx_, center_side(), QStringLiteral("001"), QStringLiteral("002"));
        ADD_FAILURE() << "final document not seen";
    } catch (const master_refusal& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("كد مركز در اسناد فروش داراي گردش بوده و قطعي شده است")))
            << e.message().toStdString();
        // The message closes with 1 and not with 9, which is the invoice number in the header.
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("1")));
    }
    EXPECT_EQ(count(conn(), "sale_book_radif", "center = '001' AND company = 1"), 1);
    // The code typed as " 2" must be turned into "002" first, since change_code is given a stored
    // code. With `true` the final invoice no longer stands in the way.
    change_code(ctx_, center_side(), QStringLiteral("001"), normalised_new_code(QStringLiteral(" 2")), true);
    EXPECT_EQ(count(conn(), "sale_book_radif", "center = '002' AND company = 1"), 1);
    EXPECT_EQ(count(conn(), "sale_request", "center_sale = '002'"), 1);
    EXPECT_EQ(count(conn(), "sale_book_radif", "center = '001' AND company = 2"), 1);
    // No reference to 001 is left in company 1, but the centre itself is still stored; the rename
    // below works on it.
    EXPECT_FALSE(find_cost_use(conn(), center_side(), QStringLiteral("001"), 1).has_value());
    EXPECT_EQ(count(conn(), "carbar_control", "attach = ?", {QStringLiteral("تغيير كد مركز از 001 به 002")}), 1);

    // The new name belongs to centre 002. Including final documents does not lift that refusal.
    EXPECT_THROW(
        change_name(ctx_, center_side(), QStringLiteral("001"), QStringLiteral("قديم"), QStringLiteral("جديد"), true),
        master_refusal);
    // This goes through without asking for final documents, because the change of code has moved
    // the final line away from 001.
    change_name(ctx_, center_side(), QStringLiteral("001"), QStringLiteral("قديم"), QStringLiteral("تازه"));
    EXPECT_EQ(text_of("center", "center_name", "center_code = '001'", {}), QStringLiteral("تازه"));
}

TEST_P(base_data_test, groups_are_numbered_without_gaps_and_accounts_follow_a_delete) {
    masterdata_test::create_tables(conn(), {QStringLiteral("hasab_hasab")});
    add_center(QStringLiteral("001"), QStringLiteral("الف"));
    add_center(QStringLiteral("002"), QStringLiteral("ب"));
    cost_group_store groups(ctx_, center_side());
    cost_group g;
    g.name = QStringLiteral("شمال");
    EXPECT_THROW(groups.save(g, true), master_refusal);  // no members
    // The blank line in the middle is on purpose: the checks below look at how it affects the
    // members' positions.
    g.members = {{QStringLiteral("001"), QStringLiteral("الف")},
                 {QString(), QString()},
                 {QStringLiteral("002"), QStringLiteral("ب")}};
    {
        // The number is taken under the numbering lock, held to the end of the save's work.
        db::transaction outer(conn());
        EXPECT_EQ(groups.save(g, true), 1);
        EXPECT_TRUE(db::holds_serials(conn(), groups.serials()));
        outer.commit();
    }
    g.name = QStringLiteral("جنوب");
    EXPECT_EQ(groups.save(g, true), 2);
    g.name = QStringLiteral("غرب");
    EXPECT_EQ(groups.save(g, true), 3);
    g.name = QStringLiteral("شمال");
    try {
        groups.save(g, true);
        ADD_FAILURE() << "duplicate name accepted";
    } catch (const master_refusal& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral(" نام مجموعه قبلا ثبت شده است ")));
    }
    // Loading leaves out the blank line, so two members come back and the second is centre 002.
    const cost_group back = *groups.load(1);
    ASSERT_EQ(back.members.size(), 2u);
    EXPECT_EQ(back.members[1].name, QStringLiteral("ب"));
    // Positions count from 0: centre 001 is at 0, the blank at 1 and centre 002 at 2.
    EXPECT_EQ(count(conn(), "center_collection", "serial = 1 AND radif = 2"), 1);  // the blank line keeps its place

    // An account refers to group 3; deleting group 2 moves it to 2; deleting it then is refused.
    conn().exec(QStringLiteral("INSERT INTO hasab_hasab (number, company, center_collection) VALUES ('4001', 1, 3)"));
    // A delete takes the name and the number shown on the screen. Group 3 becomes number 2, and
    // the account that refers to it has to follow, or it would point to a number without a group.
    groups.remove(QStringLiteral("جنوب"), 2);
    EXPECT_EQ(groups.last_serial(), 2);
    EXPECT_EQ(groups.load(2)->name, QStringLiteral("غرب"));
    EXPECT_EQ(count(conn(), "hasab_hasab", "center_collection = 2"), 1);
    // The account now refers to number 2, so this group is in use. After the earlier delete no
    // group has number 3, which `vanished` reports.
    EXPECT_THROW(groups.remove(QStringLiteral("غرب"), 2), master_refusal);
    EXPECT_TRUE(groups.vanished(3));
    // A group loaded as number 2 before another user's delete of group 1 is saved where it
    // stands now, leaving the group that took its number alone; one deleted meanwhile is refused.
    g.name = QStringLiteral("شرق");
    EXPECT_EQ(groups.save(g, true), 3);
    // Loaded before the delete below and saved after it, as a screen left open would do. The
    // groups are now شمال 1, غرب 2 and شرق 3.
    cost_group edited = *groups.load(2);
    ASSERT_EQ(edited.name, QStringLiteral("غرب"));
    // The account still refers to غرب, and the delete of that group further down would be refused
    // because of it.
    conn().exec(QStringLiteral("DELETE FROM hasab_hasab"));
    groups.remove(QStringLiteral("شمال"), 1);
    edited.attach = QStringLiteral("ويرايش");
    // The old name finds the group, not the number 2 in the record. After the delete غرب is 1 and
    // شرق is 2, so a save by number would have overwritten شرق.
    EXPECT_EQ(groups.save(edited, false, QStringLiteral("غرب")), 1);
    EXPECT_EQ(groups.load(1)->attach, QStringLiteral("ويرايش"));
    EXPECT_EQ(groups.load(2)->name, QStringLiteral("شرق"));
    EXPECT_TRUE(groups.load(2)->attach.isEmpty());
    // Asked with the outdated number 3, the lookup by name gives the present number 2.
    EXPECT_EQ(groups.where_now(QStringLiteral("شرق"), 3), 2);
    groups.remove(QStringLiteral("غرب"), 1);
    EXPECT_FALSE(groups.where_now(QStringLiteral("غرب"), 1).has_value());
    // A group that is gone is refused, whereas the edit of a deleted centre stores it again.
    EXPECT_THROW(groups.save(edited, false, QStringLiteral("غرب")), master_refusal);
    EXPECT_EQ(groups.last_serial(), 1);
    EXPECT_EQ(groups.load(1)->name, QStringLiteral("شرق"));
    // A group shown as number 3 that another user's delete has moved down is deleted where it
    // stands now, looked up under the numbering lock; once gone, a delete of it is refused.
    g.name = QStringLiteral("شمال");
    // Numbers go on from the last one: شرق is 1, this group becomes 2 and the next one 3.
    EXPECT_EQ(groups.save(g, true), 2);
    g.name = QStringLiteral("جنوب");
    EXPECT_EQ(groups.save(g, true), 3);
    groups.remove(QStringLiteral("شرق"), 1);  // another user's: شمال is 1 now, جنوب 2
    // The number 3 is out of date: the group is found by its name at 2 and deleted there, which
    // leaves شمال alone as 1.
    groups.remove(QStringLiteral("جنوب"), 3);
    EXPECT_EQ(groups.last_serial(), 1);
    EXPECT_EQ(groups.load(1)->name, QStringLiteral("شمال"));
    EXPECT_THROW(groups.remove(QStringLiteral("جنوب"), 3), master_refusal);
    EXPECT_EQ(groups.last_serial(), 1);
    // A group another program stored with blanks about its name shows the name as stored and is
    // found again by it, so that it can be edited and deleted.
    conn().exec(QStringLiteral("INSERT INTO center_collection (serial, radif, center, name, company, attach) "
                               "VALUES (2, 0, '001', ?, 1, ?)"),
                {QStringLiteral(" غرب "), QStringLiteral(" يادداشت")});
    const cost_group padded = *groups.load(2);
    EXPECT_EQ(padded.name, QStringLiteral(" غرب "));
    EXPECT_EQ(padded.attach, QStringLiteral(" يادداشت"));
    // The name must be handed over with its blanks, as loaded; it is the key by which the group is
    // found.
    EXPECT_EQ(groups.where_now(padded.name, 2), 2);
    groups.remove(padded.name, 2);
    EXPECT_EQ(groups.last_serial(), 1);
    // Without the base-data edit right the store writes nothing, whatever the screen allowed.
    masterdata::master_context reader = ctx_;
    reader.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")});
    cost_group_store refused(reader, center_side());
    // The name is new and the members set at the start are still in `g`, so nothing but the
    // missing right can refuse this save.
    g.name = QStringLiteral("مركز");
    EXPECT_THROW(refused.save(g, true), refusal);
    EXPECT_THROW(refused.remove(QStringLiteral("شمال"), 1), refusal);
    EXPECT_EQ(groups.last_serial(), 1);
    EXPECT_EQ(groups.load(1)->name, QStringLiteral("شمال"));
    // A member of a group is in use for the centre's delete.
    EXPECT_TRUE(find_cost_use(conn(), center_side(), QStringLiteral("002"), 1)
                    ->message.startsWith(QStringLiteral("كد مركز در مجموع مراكز")));
}

// A plain test without a backend: check_sale_settings looks at nothing but the struct it is given.
// Each case breaks one rule and must get that rule's message and control.
TEST(sale_settings_checks, refuse_in_the_screens_order) {
    // Each case: what is set on the defaults, the message and the control that takes the focus.
    struct case_t {
        std::function<void(sale_settings&)> set;
        QString message;
        QString focus;
    };
    const std::vector<case_t> cases{
        {[](sale_settings& s) { s.auto_hasab = 1; },
         QStringLiteral(" جهت صدور حواله انبار و سند مالي خودكار بايد سند بصورت خودكار قطعي گردد ..... ثبت امكان پذير "
                        "نيست "),
         QStringLiteral("auto_final")},
        {[](sale_settings& s) {
             // auto_final has to be on here, or the rule of the first case would answer before the
             // one about the missing kind.
             s.auto_final = 1;
             s.auto_rasead = 1;
             s.auto_in_out.clear();
         },
         QStringLiteral(" جهت صدور حواله انبار و سند مالي خودكار بايد ماهيت و نوع سند مشخص گردد ..... ثبت امكان پذير "
                        "نيست "),
         QStringLiteral("auto_in_out")},
        {[](sale_settings& s) { s.control_inventory = 0; },
         QStringLiteral(" بايد يکي از انتخابهاي کنترل موجودي صورت گيرد ..... ثبت امكان پذير نيست "),
         QStringLiteral("control_inventory1")},
        {[](sale_settings& s) {
             // Level 0 is refused with control_inventory 2 but accepted with 3 at the end of this
             // test, so the level is demanded according to the kind of check chosen.
             s.control_inventory = 2;
             s.control_no_inventory = 0;
         },
         QStringLiteral(" بايد يکي از انتخابهاي نوع کنترل موجودي صورت گيرد ..... ثبت امكان پذير نيست "),
         QStringLiteral("control_no_inventory1")},
    };
    for (const case_t& c : cases) {
        // Fresh defaults for each case, so that no setting carries over. The kind is filled in
        // before `set` runs, because the second case clears it again.
        sale_settings s;
        s.auto_in_out = QStringLiteral("فروش");
        c.set(s);
        const auto r = check_sale_settings(s);
        ASSERT_TRUE(r.has_value()) << c.focus.toStdString();
        EXPECT_EQ(r->message(), c.message);
        EXPECT_EQ(r->focus(), c.focus);
    }
    sale_settings fine;
    fine.control_inventory = 3;  // no level needed without the check
    fine.control_no_inventory = 0;
    EXPECT_FALSE(check_sale_settings(fine).has_value());
}

TEST_P(base_data_test, ledger_lists_tell_detail_capable_accounts_and_the_tax_id_change_is_audited) {
    // Two accounts of level 4, which differ in taf_ok, and one of level 5. The ledger list must
    // hold just the first two.
    conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES ('4101', ?, 4, 1, 1), ('4102', ?, 4, 0, 1), "
                               "('50001', ?, 5, 0, 1)")
                    .arg(q("hasab_hasab"), q("number"), q("name"), q("level_hasab"), q("taf_ok"), q("company")),
                {QStringLiteral("فروش"), QStringLiteral("تخفيف"), QStringLiteral("شعبه")});
    const db::row_set ledgers = ledger_account_list(conn(), 1);
    ASSERT_EQ(ledgers.record_count(), 2);
    // The list gives the flag as a word for the screen, "yes" for 1 and "no" for 0, and not as the
    // stored number. Code that needs the flag itself cannot take it from here.
    EXPECT_EQ(ledgers.value_at(0, ledgers.column_index(QStringLiteral("taf_ok"))).toString(), QStringLiteral("بله"));
    EXPECT_EQ(ledgers.value_at(1, ledgers.column_index(QStringLiteral("taf_ok"))).toString(), QStringLiteral("خير"));

    sale_settings s = sale_settings_store::load(conn(), 1);
    s.moein1 = QStringLiteral("4101");
    s.taf_kosor2 = QStringLiteral("50001");

    // Two saves without change write two update rows and no identifier row; a changed identifier
    // writes one more row that does not hold it.
    const QString loaded = s.hafez_maliat;
    sale_settings_store::save(ctx_, s, loaded);
    sale_settings_store::save(ctx_, s, loaded);
    EXPECT_EQ(count(conn(), "sale_carbar_control"), 2);
    s.hafez_maliat = QStringLiteral("A1B2C3");
    sale_settings_store::save(ctx_, s, loaded);
    EXPECT_EQ(count(conn(), "sale_carbar_control", "amal = ? AND attach = ?",
                    {QStringLiteral("سامانه"), QStringLiteral("تغيير شناسه يکتاي مالياتي")}),
              1);
    // Looks through the remarks of all log lines, those of the ordinary saves included: the
    // identifier itself may not appear in any of them.
    EXPECT_EQ(count(conn(), "sale_carbar_control", "attach LIKE ?", {QStringLiteral("%A1B2C3%")}), 0);
    EXPECT_EQ(sale_settings_store::load(conn(), 1).hafez_maliat, QStringLiteral("A1B2C3"));
}

// The tables a widening rewrites on PostgreSQL are those the standard's views of the catalogue
// list: base tables of the schema with a text column of that name (in any letter case, of a
// domain over a text type too), and no view, temporary or other schema's table, dropped column
// or column of another type.
class widening_tables_test : public base_data_test {};

TEST_P(widening_tables_test, are_the_tables_the_standard_views_list) {
    db::connection& c = conn();
    // One object for each kind that must be listed or left out. The order counts: the domain comes
    // before its table, w_text before the view on it, and the partitioned table before its
    // partition. The quotes keep the capital in "Center", which PostgreSQL would otherwise fold to
    // lower case.
    for (const char* sql : {
             "CREATE DOMAIN code_text AS varchar(5)",
             "CREATE TABLE w_char (center char(3), company int)",
             "CREATE TABLE w_text (center text)",
             "CREATE TABLE w_domain (center code_text)",
             "CREATE TABLE w_upper (\"Center\" varchar(5))",
             "CREATE TABLE w_number (center int)",
             "CREATE TABLE w_dropped (center varchar(5), other int)",
             "ALTER TABLE w_dropped DROP COLUMN center",
             "CREATE TABLE w_parts (center varchar(5), company int) PARTITION BY LIST (company)",
             "CREATE TABLE w_parts_1 PARTITION OF w_parts FOR VALUES IN (1)",
             "CREATE VIEW w_view AS SELECT center FROM w_text",
             "CREATE TEMP TABLE w_temp (center varchar(5))",
             "CREATE SCHEMA w_elsewhere",
             "CREATE TABLE w_elsewhere.w_other (center varchar(5))",
         })
        c.exec(QString::fromLatin1(sql));
    QStringList standard;
    // For a column of a domain type, data_type gives the type beneath it, so w_domain passes the
    // filter. Temporary tables live in a schema of their own and drop out by current_schema(), and
    // views by their table type.
    const db::row_set r = c.query(
        QStringLiteral("SELECT lower(c.table_name) FROM information_schema.columns c JOIN information_schema.tables t "
                       "ON t.table_schema = c.table_schema AND t.table_name = c.table_name "
                       "WHERE t.table_type = 'BASE TABLE' AND c.table_schema = current_schema() "
                       "AND lower(c.column_name) = 'center' "
                       "AND c.data_type IN ('character varying', 'character', 'text') ORDER BY 1"));
    for (int i = 0; i < r.record_count(); ++i) standard << r.value_at(i, 0).toString();
    // Shows that the reference list itself holds what it should. Without this, two lists that lack
    // the same table would still compare as equal.
    for (const char* t : {"w_char", "w_text", "w_domain", "w_upper", "w_parts", "w_parts_1", "sale_book_radif"})
        EXPECT_TRUE(standard.contains(QString::fromLatin1(t))) << t;
    // The lists are compared as a whole, order included, so the function must return lower-case
    // names sorted as the query sorts them.
    EXPECT_EQ(tables_with_text_column(c, QStringLiteral("center")), standard);
}

// A TEST_P runs only for the parameters it is instantiated with, so the suites need these lines
// for their tests to run at all.
ZAVLIN_BOTH_BACKENDS(base_data_test);
// The standard's views of the catalogue are PostgreSQL's.
INSTANTIATE_TEST_SUITE_P(db, widening_tables_test, testing::Values(db::backend::postgres), test_db::backend_label);
