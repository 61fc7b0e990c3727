/*
 * Checks on both backends how the tables that may hold an item's code are searched for its uses,
 * how a change of code or name is refused or carried through those tables, and how a save tells
 * other sessions that their item list is out of date. The fixture creates the tables and one item,
 * "100"; each test adds the rows of its case, then asks the stores or counts rows to see the
 * result. Rows build up within a test, so a later expectation often rests on rows that earlier
 * steps left in place or deleted.
 */
#include <optional>

#include "library/refusal.h"
#include "masterdata/catalogue_probes.h"
#include "masterdata/master_audit.h"
#include "masterdata/stock_part_store.h"
#include "masterdata/stock_rename_code_store.h"
#include "platform/db/transaction.h"
#include "item_texts.h"
#include "masterdata_fixture.h"
#include "test_db.h"

using namespace masterdata;
using masterdata_test::count;

namespace {

class item_usage_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip raised in the base SetUp ends only that function, so it has to be asked for here
        // before conn() is used.
        if (IsSkipped()) return;
        masterdata_test::create_item_tables(conn());
        masterdata_test::create_document_tables(conn());
        masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    }
    QString q(const char* s) { return conn().sql().quote(QString::fromLatin1(s)); }
    // Writes one "?" per column, so values must hold as many binds as there are columns, in the
    // same order: three columns give "?, ?, ?".
    void insert(const char* table, const QStringList& columns, const db::binds& values) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        conn().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(q(table), conn().sql().quote_list(columns), marks.join(QStringLiteral(", "))),
                    values);
    }
    // Writes an invoice head and one line for item "100" that share serial, no_sanad and company.
    // The factor is the number the messages quote, and final = 1 is what makes the invoice block a
    // change of code.
    void sale_line(int no_sanad, int serial, int factor, int final, int company = 1) {
        insert("sale_book", {"serial", "no_sanad", "factor", "final", "company"},
               {serial, no_sanad, factor, final, company});
        insert("sale_book_radif", {"serial", "no_sanad", "part", "company"},
               {serial, no_sanad, QStringLiteral("100"), company});
    }
    // Asks for item "100" through a new store; an empty result means that no use was found.
    std::optional<usage_hit> use() {
        return stock_part_store(masterdata_test::context(conn())).chk_exist(QStringLiteral("100"));
    }
};

}  // namespace

TEST_P(item_usage_test, first_use_in_table_order_is_named) {
    EXPECT_FALSE(use());  // used nowhere; missing tables of other suite members are passed over

    sale_line(1, 5, 1234, 0, 2);  // another company's invoice is never seen
    EXPECT_FALSE(use());

    // Serial 7 and factor 1403 differ, so the message below shows that the user is told the
    // invoice's factor and not its serial.
    sale_line(1, 7, 1403, 0);
    auto hit = use();
    // ASSERT and not EXPECT, since reading hit-> on an empty optional is undefined; the test has
    // to stop here.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->message, QStringLiteral(" كد كالا در اسناد فروش داراي گردش ميباشد \r\r فاكتور فروش شماره 1403"));

    // A price announcement comes before the invoices in the order of the check.
    insert("sale_price", {"part", "serial", "company"}, {QStringLiteral("100"), 3, 1});
    // The invoice is still there, so two uses exist now and the answer shows which one is asked
    // for first. The message for a price announcement carries no document number.
    hit = use();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->table, QStringLiteral("sale_price"));
    EXPECT_EQ(hit->message, QStringLiteral(" كد كالا در اسناد اعلاميه فروش محصولات داراي گردش ميباشد "));
}

// A check asks only the tables and views this database holds, the connection's own temporary
// tables among them; another connection's temporary table, another schema's table and a name no
// table bears are passed over without an error. A change of a code finds its columns the same way.
TEST_P(item_usage_test, checks_only_tables_and_columns_this_database_and_connection_hold) {
    db::connection& c = conn();
    c.exec(QStringLiteral("CREATE TEMP TABLE work_rows (part VARCHAR(20), company INTEGER)"));
    c.exec(QStringLiteral("CREATE VIEW part_view AS SELECT %1 FROM %2").arg(q("number"), q("stock_part")));
    // The temporary table below lives only as long as this second connection, which therefore
    // stays open for the whole test.
    const auto other = database().open();
    other->exec(QStringLiteral("CREATE TEMP TABLE other_rows (part VARCHAR(20))"));
    // The last name holds a double quote, which would end a quoted SQL identifier early if the
    // name were put into a statement as it is.
    QStringList absent{QStringLiteral("other_rows"), QStringLiteral("no_such_table"), QStringLiteral("odd\"name")};
    // SQLite has no CREATE SCHEMA, so this case exists on PostgreSQL only.
    if (kind() == db::backend::postgres) {
        c.exec(QStringLiteral("CREATE SCHEMA elsewhere"));
        c.exec(QStringLiteral("CREATE TABLE elsewhere.elsewhere_rows (part VARCHAR(20))"));
        absent << QStringLiteral("elsewhere_rows");
    }
    const QStringList there{QStringLiteral("stock_part"), QStringLiteral("Sale_Book"), QStringLiteral("work_rows"),
                            QStringLiteral("part_view")};
    // Asked with "Sale_Book" in mixed case and stock_part twice: the answer holds lower-case
    // names, and a repeated name does no harm.
    const QSet<QString> present = present_tables(c, there + absent + QStringList{QStringLiteral("stock_part")});
    for (const QString& t : there) EXPECT_TRUE(present.contains(t.toLower())) << t.toStdString();
    for (const QString& t : absent) EXPECT_FALSE(present.contains(t)) << t.toStdString();

    // Columns likewise, a dropped one not among them; on PostgreSQL only those of tables that
    // hold rows, written by this transaction or by another one not committed yet.
    c.exec(QStringLiteral("ALTER TABLE work_rows ADD COLUMN gone INTEGER"));
    // PostgreSQL keeps a dropped column in its catalogue, marked as dropped, so a search that
    // ignored the mark would still report work_rows.gone.
    c.exec(QStringLiteral("ALTER TABLE work_rows DROP COLUMN gone"));
    c.exec(QStringLiteral("CREATE TABLE empty_rows (part VARCHAR(20))"));
    c.exec(QStringLiteral("CREATE TABLE pending_rows (part VARCHAR(20))"));
    std::optional<db::transaction> other_tr;  // on SQLite it would hold the only write lock
    if (kind() == db::backend::postgres) {
        other_tr.emplace(*other);
        // This connection cannot read the uncommitted row, yet the column must be reported below.
        // Otherwise a change of code would pass over a table that is just being filled.
        other->exec(QStringLiteral("INSERT INTO pending_rows (part) VALUES ('100')"));
    }
    db::transaction tr(c);
    // Gives sale_book a row within the open transaction, which is enough for its columns to count
    // on PostgreSQL.
    sale_line(1, 9, 1, 0);
    std::vector<std::pair<QString, QString>> asked{{QStringLiteral("stock_part"), QStringLiteral("number")},
                                                   {QStringLiteral("Sale_Book"), QStringLiteral("SERIAL")},
                                                   {QStringLiteral("part_view"), QStringLiteral("number")},
                                                   {QStringLiteral("empty_rows"), QStringLiteral("part")},
                                                   {QStringLiteral("stock_part"), QStringLiteral("no_such_column")},
                                                   {QStringLiteral("work_rows"), QStringLiteral("gone")}};
    // Only PostgreSQL has the uncommitted row from the other connection, so only there is the
    // table asked for.
    if (kind() == db::backend::postgres) asked.emplace_back(QStringLiteral("pending_rows"), QStringLiteral("part"));
    for (const QString& t : absent) asked.emplace_back(t, QStringLiteral("part"));
    // The answers are keyed "table.column" in lower case, so the pair "Sale_Book" and "SERIAL"
    // comes back as "sale_book.serial".
    const QSet<QString> columns = written_columns(c, asked);
    for (const char* name : {"stock_part.number", "sale_book.serial", "part_view.number"})
        EXPECT_TRUE(columns.contains(QString::fromLatin1(name))) << name;
    // The rule that empty tables are left out holds for PostgreSQL alone, so nothing is expected
    // of empty_rows on SQLite.
    if (kind() == db::backend::postgres) {
        EXPECT_TRUE(columns.contains(QStringLiteral("pending_rows.part")));
        EXPECT_FALSE(columns.contains(QStringLiteral("empty_rows.part")));
    }
    for (const char* name : {"stock_part.no_such_column", "work_rows.gone"})
        EXPECT_FALSE(columns.contains(QString::fromLatin1(name))) << name;
    for (const QString& t : absent) EXPECT_FALSE(columns.contains(t + QStringLiteral(".part"))) << t.toStdString();
    tr.rollback();
    if (other_tr) other_tr->rollback();

    // Builds a lookup whose query takes the company first and the code second, while
    // find_first_use below is given the code first and the company last.
    auto lookup = [&](const QString& table) {
        return usage_lookup{{table},
                            QStringLiteral("SELECT part FROM %1 WHERE company = ? AND part = ?").arg(table),
                            QStringLiteral("ck"),
                            usage::text(table)};
    };
    c.exec(QStringLiteral("INSERT INTO work_rows (part, company) VALUES ('100', 1)"));
    // The first lookup names a table that does not exist, and running its query would raise an
    // error. It has to be passed over so that the second lookup can find the row.
    const auto hit = find_first_use(c, {lookup(QStringLiteral("no_such_table")), lookup(QStringLiteral("work_rows"))},
                                    QStringLiteral("100"), 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->table, QStringLiteral("work_rows"));
    EXPECT_FALSE(find_first_use(c, {lookup(QStringLiteral("no_such_table"))}, QStringLiteral("100"), 1));
}

TEST_P(item_usage_test, similar_items_mixes_and_forecast_kinds) {
    // A budget forecast of a kind other than 1 to 3 is no use; the check goes on to the contracts.
    insert("bojeh_stock", {"part", "no_sanad", "company"}, {QStringLiteral("100"), 9, 1});
    // The forecast row was written without a kind, and such a row counts as no use either.
    EXPECT_FALSE(use());
    // Serial 4 ties the contract's head to its line, while the message quotes the head's number
    // "ق-12".
    insert("gharar_sanad", {"serial", "number", "company"}, {4, QStringLiteral("ق-12"), 1});
    insert("gharar_sanad_part", {"serial", "part", "company"}, {4, QStringLiteral("100"), 1});
    auto hit = use();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->message, QStringLiteral(" كد كالا در اسناد قراردادها داراي گردش ميباشد \r\r شماره قرارداد ق-12"));

    insert("stock_part_mix", {"serial", "part", "company"}, {8, QStringLiteral("100"), 1});
    // The contract line is still there, so this also shows that mixes are asked for before
    // contracts.
    hit = use();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->message, QStringLiteral(" كد كالا در تعريف مجموع كالا داراي گردش ميباشد \r\r كد مجموعه 8"));

    // Places and indicators of the item are not uses; being a similar item of another one is.
    conn().exec(QStringLiteral("DELETE FROM %1").arg(q("stock_part_mix")));
    // With the mix and the contract line gone, only the forecast row and the place added below
    // still name the item, and neither is a use.
    conn().exec(QStringLiteral("DELETE FROM %1").arg(q("gharar_sanad_part")));
    insert("stock_part_place", {"part", "stock", "company"}, {QStringLiteral("100"), QStringLiteral("001"), 1});
    EXPECT_FALSE(use());
    // Item 100 stands in part_similar here, so the search must look in that column, and the
    // message names the other item, 300.
    insert("stock_part_similar", {"part", "part_similar", "company"},
           {QStringLiteral("300"), QStringLiteral("100"), 1});
    hit = use();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->message, QStringLiteral(" كد كالا در اطلاعات كالاي مشابه داراي گردش ميباشد \r\r كد كالا 300"));
}

TEST_P(item_usage_test, recode_rewrites_every_table_of_the_company_in_one_transaction) {
    db::connection& c = conn();
    sale_line(1, 7, 1403, 0);
    insert("stock_book_radif", {"serial", "no_sanad", "part", "company"}, {1, 1, QStringLiteral("100"), 1});
    // Both columns of this row hold the old code, and both must change in the same row.
    insert("stock_product", {"product", "part", "company"}, {QStringLiteral("100"), QStringLiteral("100"), 1});
    insert("stock_part_similar", {"part", "part_similar", "company"},
           {QStringLiteral("100"), QStringLiteral("300"), 1});
    insert("pictures", {"no_sanad", "number", "radif", "company"}, {40, QStringLiteral("100"), 1, 1});
    // Two pictures with the same number but a different no_sanad: the one under 40 follows the
    // item's new code, the one under 12 must keep "100".
    insert("pictures", {"no_sanad", "number", "radif", "company"}, {12, QStringLiteral("100"), 1, 1});
    // The same code in company 2 is a different item and must stay as it is.
    insert("sale_book_radif", {"serial", "no_sanad", "part", "company"}, {9, 1, QStringLiteral("100"), 2});

    stock_rename_code_store s(masterdata_test::context(c));
    // The flag chooses the change: true for the code, false for the name. The blanks around " 100
    // " do not get the code past the check, which still finds it taken.
    stock_rename_request r{QStringLiteral("100"), QStringLiteral("پيچ"), true, QStringLiteral(" 100 "), {}};
    ASSERT_TRUE(s.check(r));
    EXPECT_EQ(s.check(r)->message, item_texts::rename::code_taken);  // the item's own code counts
    r.new_code = QStringLiteral("P-100");
    EXPECT_FALSE(s.check(r));
    // Unlike stock_part_store::chk_exist, which reports every use, this one reports only documents
    // that are final.
    EXPECT_FALSE(s.chk_exist(r.old_code));  // the invoice is not final
    s.apply(r);

    EXPECT_EQ(count(c, QStringLiteral("stock_part"), q("number") + " = ?", {QStringLiteral("P-100")}), 1);
    EXPECT_EQ(count(c, QStringLiteral("sale_book_radif"), q("part") + " = ? AND " + q("company") + " = 1",
                    {QStringLiteral("P-100")}),
              1);
    EXPECT_EQ(count(c, QStringLiteral("sale_book_radif"), q("part") + " = ? AND " + q("company") + " = 2",
                    {QStringLiteral("100")}),
              1);
    EXPECT_EQ(count(c, QStringLiteral("stock_book_radif"), q("part") + " = ?", {QStringLiteral("P-100")}), 1);
    EXPECT_EQ(count(c, QStringLiteral("stock_product"), q("part") + " = ? AND " + q("product") + " = ?",
                    {QStringLiteral("P-100"), QStringLiteral("P-100")}),
              1);
    EXPECT_EQ(count(c, QStringLiteral("stock_part_similar"), q("part") + " = ?", {QStringLiteral("P-100")}), 1);
    EXPECT_EQ(count(c, QStringLiteral("pictures"), q("number") + " = ? AND " + q("no_sanad") + " = 40",
                    {QStringLiteral("P-100")}),
              1);
    EXPECT_EQ(count(c, QStringLiteral("pictures"), q("number") + " = ? AND " + q("no_sanad") + " = 12",
                    {QStringLiteral("100")}),
              1);
    // The change leaves one audit row that names both codes, the old one first.
    EXPECT_EQ(count(c, QStringLiteral("stock_carbar_control"), q("amal") + " = ? AND " + q("attach") + " = ?",
                    {amal::change, QStringLiteral(" تغيير كد كالا از 100 به P-100")}),
              1);
}

TEST_P(item_usage_test, recode_that_fails_half_way_changes_nothing) {
    db::connection& c = conn();
    sale_line(1, 7, 1403, 0);
    // The last table of the change refuses the new code, after every other table was rewritten.
    c.exec(QStringLiteral("CREATE TABLE %1 (%2 VARCHAR(20) CHECK (%2 <> 'BAD'), %3 SMALLINT)")
               .arg(q("tolid_over"), q("part"), q("company")));
    c.exec(QStringLiteral("INSERT INTO %1 VALUES ('100', 1)").arg(q("tolid_over")));
    // Taken before the attempt, because a rolled-back change must not move the stamp and make
    // other sessions read an unchanged list again.
    const QString stamp = get_table_status_time(c, QStringLiteral("stock_part"), 1);
    stock_rename_code_store s(masterdata_test::context(c));
    // Goes straight to apply without check, so the refusal comes from the table's constraint while
    // the change is running, and the database error reaches the caller.
    EXPECT_THROW(s.apply({QStringLiteral("100"), QStringLiteral("پيچ"), true, QStringLiteral("BAD"), {}}),
                 db::db_error);
    // Depth 0 shows that the transaction was closed on the way out. The counts below run on the
    // same connection and would see the rewritten rows if it were still open.
    EXPECT_EQ(c.transaction_depth(), 0);
    EXPECT_EQ(count(c, QStringLiteral("stock_part"), q("number") + " = '100'"), 1);
    EXPECT_EQ(count(c, QStringLiteral("sale_book_radif"), q("part") + " = '100'"), 1);
    EXPECT_EQ(count(c, QStringLiteral("stock_carbar_control")), 0);
    EXPECT_EQ(get_table_status_time(c, QStringLiteral("stock_part"), 1), stamp);

    // Without the right of the sales settings, whose screen opens the change, nothing is written.
    masterdata::master_context plain = masterdata_test::context(c);
    plain.rights = rights_guard({QStringLiteral("MENU_STOCK_UPDATEABLE")});
    // Code 200 is free and passes the constraint on tolid_over, so the missing right is the one
    // thing that can stop this change, and it does so with a refusal and not a database error.
    EXPECT_THROW(stock_rename_code_store(plain).apply({QStringLiteral("100"), QStringLiteral("پيچ"), true,
                                                       QStringLiteral("200"), {}}),
                 refusal);
    EXPECT_EQ(count(c, QStringLiteral("stock_part"), q("number") + " = '100'"), 1);
}

TEST_P(item_usage_test, final_documents_block_the_change_and_name_the_document) {
    db::connection& c = conn();
    stock_rename_code_store s(masterdata_test::context(c));
    insert("stock_book", {"serial", "no_sanad", "final", "company"}, {3, 1, 0, 1});
    insert("stock_book_radif", {"serial", "no_sanad", "part", "company"}, {3, 1, QStringLiteral("100"), 1});
    EXPECT_FALSE(s.chk_exist(QStringLiteral("100")));  // a receipt that is not final does not block
    // Without a WHERE this reaches every receipt, which here is the single one inserted above.
    c.exec(QStringLiteral("UPDATE %1 SET %2 = 1").arg(q("stock_book"), q("final")));
    auto hit = s.chk_exist(QStringLiteral("100"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->message,
              QStringLiteral(" كد كالا در اسناد وارده انبار داراي گردش بوده و قطعي شده است \r\r سند شماره 3"));
    sale_line(1, 7, 1403, 1);
    // Removes the receipt's head but not its line, so the invoice is the only final document left.
    // A line without a head does not block.
    c.exec(QStringLiteral("DELETE FROM %1").arg(q("stock_book")));
    hit = s.chk_exist(QStringLiteral("100"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->message,
              QStringLiteral(" كد كالا در اسناد فروش داراي گردش بوده و قطعي شده است \r\r فاكتور فروش شماره 1403"));

    // A name change is refused too, and so is a name already in use.
    stock_rename_request r{QStringLiteral("100"), QStringLiteral("پيچ"), false, {}, QStringLiteral("پيچ")};
    // The new name equals the item's present name, and this counts as taken just as the item's own
    // code does.
    ASSERT_TRUE(s.check(r));
    EXPECT_EQ(s.check(r)->message, item_texts::rename::name_taken);
}

TEST_P(item_usage_test, stamp_makes_another_session_read_the_item_list_again) {
    db::connection& c = conn();
    auto other = database().open();
    QHash<QString, QDateTime> seen;
    // The call compares the stamp with the one in seen and also stores what it read. The first
    // answer is of no interest here; the call only fills seen.
    lookup_is_stale(seen, *other, QStringLiteral("stock_part"), 1);  // the list as read at login
    EXPECT_FALSE(lookup_is_stale(seen, *other, QStringLiteral("stock_part"), 1));

    stock_part_store s(masterdata_test::context(c));
    stock_part_record r;
    r.number = QStringLiteral("101");
    r.name = QStringLiteral("مهره");
    r.unit = QStringLiteral("عدد");
    // A new item is saved with true and no old code or name; the later saves pass false with the
    // code and name the item had before.
    s.save(r, true, {}, {});
    EXPECT_TRUE(lookup_is_stale(seen, *other, QStringLiteral("stock_part"), 1));
    // The call above already took over the new stamp, so asking again reports nothing new.
    EXPECT_FALSE(lookup_is_stale(seen, *other, QStringLiteral("stock_part"), 1));
    // Two saves within one clock tick still move the stamp.
    s.save(r, false, QStringLiteral("101"), QStringLiteral("مهره"));
    s.save(r, false, QStringLiteral("101"), QStringLiteral("مهره"));
    // seen still holds the stamp of the first save, so this is true only if the saves since then
    // moved it on.
    EXPECT_TRUE(lookup_is_stale(seen, *other, QStringLiteral("stock_part"), 1));
}

// TEST_P cases run only once their suite is instantiated; this runs each of them on both backends.
ZAVLIN_BOTH_BACKENDS(item_usage_test);
