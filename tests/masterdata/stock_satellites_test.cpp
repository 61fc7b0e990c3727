/*
 * Tests what surrounds the items on both back-ends: pictures, stock per warehouse, buildable
 * quantities, attribute lists, the item search and list, warehouses and item mixes. Most cases put
 * rows in by plain SQL, call one store or query and then count rows, so they see what was written
 * and also what was left alone. A recurring pattern is an action that must be refused, followed by
 * a check that data and audit rows are unchanged. SetUp makes the item and the document tables,
 * since stock figures and the usage check read documents.
 */
#include <functional>
#include <vector>

#include "masterdata/master_audit.h"
#include "platform/core/money.h"
#include "library/refusal.h"
#include "masterdata/record_pictures_store.h"
#include "masterdata/stock_dish_store.h"
#include "masterdata/stock_inv_stock_queries.h"
#include "library/lookup_catalogue.h"
#include "masterdata/stock_part_queries.h"
#include "masterdata/stock_part_store.h"
#include "masterdata/stock_stock_rules.h"
#include "masterdata/stock_stock_store.h"
#include "schema/schema_sequence.h"
#include "item_texts.h"
#include "masterdata_fixture.h"
#include "test_db.h"

using namespace masterdata;
using masterdata_test::count;
using namespace Qt::StringLiterals;

namespace {

class stock_satellites_test : public test_db::backend_test {
protected:
    // A skipped test returns before any table is made; the others get the document tables on top
    // of the item tables.
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_item_tables(conn());
        masterdata_test::create_document_tables(conn());
    }
    QString q(const char* s) { return conn().sql().quote(QString::fromLatin1(s)); }
    // Inserts one row with a mark for each column; the values are bound by position, so they must
    // come in the order of the columns.
    void insert(const char* table, const QStringList& columns, const db::binds& values) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        conn().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(q(table), conn().sql().quote_list(columns), marks.join(QStringLiteral(", "))),
                    values);
    }
    void warehouse(const QString& serial, const QString& name) {
        insert("stock_stock", {"serial", "name", "calculate", "company"}, {serial, name, QStringLiteral("FIFO"), 1});
    }
    // Writes a document of company 1 as a header and one line, tied together by serial and
    // no_sanad. The header holds the warehouse, whether the document is final and whether it is
    // cancelled (batel); the line holds the part and the quantity in or out.
    void doc_line(int serial, int kind, const QString& stock, int final, int batel, const QString& part, double in,
                  double out) {
        insert("stock_book", {"serial", "no_sanad", "stock", "final", "batel", "company"},
               {serial, kind, stock, final, batel, 1});
        insert("stock_book_radif", {"serial", "no_sanad", "part", "i_quantity", "o_quantity", "company"},
               {serial, kind, part, in, out, 1});
    }
};

}  // namespace

TEST_P(stock_satellites_test, pictures_stay_numbered_without_gaps) {
    db::connection& c = conn();
    record_pictures_store s(masterdata_test::context(c), 40);
    // The three pictures aaa, bbb and ccc take positions 1 to 3, and their contents show later
    // which one has moved.
    for (char b : {'a', 'b', 'c'}) s.add(QStringLiteral("100"), QByteArray(3, b));
    // A picture of another kind at the same number and position, which the removal must neither
    // delete nor move.
    insert("pictures", {"no_sanad", "number", "radif", "company", "picture"},
           {12, QStringLiteral("100"), 2, 1, QByteArray("x")});
    s.remove(QStringLiteral("100"), 2);
    EXPECT_EQ(s.count(QStringLiteral("100")), 2);
    EXPECT_EQ(s.picture(QStringLiteral("100"), 2).value(), QByteArray("ccc"));  // the old third picture moved down
    // Position 3 is empty once ccc has moved to 2, so the next picture added takes 3 again.
    EXPECT_FALSE(s.picture(QStringLiteral("100"), 3));
    EXPECT_EQ(count(c, QStringLiteral("pictures"), q("no_sanad") + " = 12 AND " + q("radif") + " = 2"),
              1);  // other kinds untouched
    EXPECT_EQ(s.add(QStringLiteral("100"), QByteArray("ddd")), 3);
    s.replace(QStringLiteral("100"), 1, QByteArray("zzz"));
    EXPECT_EQ(s.picture(QStringLiteral("100"), 1).value(), QByteArray("zzz"));
    EXPECT_EQ(s.count(QStringLiteral("100")), 3);
    EXPECT_EQ(s.add(QStringLiteral("200"), QByteArray("eee")), 1);  // each record numbers its own

    // A clerk who may not change items stores, replaces and deletes no picture.
    masterdata::master_context clerk = masterdata_test::context(c);
    // This clerk may delete but not update. The refused remove shows that deleting a picture
    // counts as changing the item and is not covered by the delete right.
    clerk.rights = rights_guard({QStringLiteral("MENU_STOCK_PART"), QStringLiteral("MENU_STOCK_DELETEABLE")});
    record_pictures_store viewer(clerk, 40);
    EXPECT_THROW(viewer.add(QStringLiteral("100"), QByteArray("x")), refusal);
    EXPECT_THROW(viewer.replace(QStringLiteral("100"), 1, QByteArray("x")), refusal);
    EXPECT_THROW(viewer.remove(QStringLiteral("100"), 1), refusal);
    // Read through the first store: the three refused calls have changed neither the count nor the
    // first picture.
    EXPECT_EQ(s.count(QStringLiteral("100")), 3);
    EXPECT_EQ(s.picture(QStringLiteral("100"), 1).value(), QByteArray("zzz"));
}

TEST_P(stock_satellites_test, stock_per_warehouse_and_producible_quantity_come_from_documents) {
    db::connection& c = conn();
    warehouse(QStringLiteral("001"), QStringLiteral("مركزي"));
    warehouse(QStringLiteral("002"), QStringLiteral("فرعي"));
    EXPECT_TRUE(stock_per_warehouse(c, 1, QStringLiteral("A")).empty());  // no documents: nothing
    // The first document is final and brings in 10; the second is not final and takes out 3.5.
    doc_line(1, 1, QStringLiteral("001"), 1, 0, QStringLiteral("A"), 10, 0);
    doc_line(2, 2, QStringLiteral("001"), 0, 0, QStringLiteral("A"), 0, 3.5);
    doc_line(3, 1, QStringLiteral("002"), 1, 1, QStringLiteral("A"), 8, 0);  // cancelled
    const auto rows = stock_per_warehouse(c, 1, QStringLiteral("A"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].stock_name, QStringLiteral("مركزي"));
    // Quantities come in hundredths. inv_f holds the final documents, 10 or 1000, and inv the
    // others, -3.5 or -350; sum_inv is their total, 650.
    EXPECT_EQ(rows[0].inv_f, 1000);
    EXPECT_EQ(rows[0].inv, -350);
    EXPECT_EQ(rows[0].sum_inv, 650);
    // The second warehouse is listed, but its only document is cancelled, so the 8 units do not
    // count.
    EXPECT_EQ(rows[1].sum_inv, 0);
    // The lines of a warehouse code no warehouse row names still count, under an empty name.
    doc_line(4, 1, QStringLiteral("009"), 1, 0, QStringLiteral("A"), 4, 0);
    const auto with_unknown = stock_per_warehouse(c, 1, QStringLiteral("A"));
    ASSERT_EQ(with_unknown.size(), 3u);
    EXPECT_EQ(with_unknown[2].stock, QStringLiteral("009"));
    EXPECT_TRUE(with_unknown[2].stock_name.isEmpty());
    EXPECT_EQ(with_unknown[2].inv_f, 400);

    // A product needing 2 of A (final stock 7) and 1 of B (final stock 5): 3 units.
    masterdata_test::add_item(c, QStringLiteral("A"), QStringLiteral("a"));
    masterdata_test::add_item(c, QStringLiteral("B"), QStringLiteral("b"));
    masterdata_test::add_item(c, QStringLiteral("P"), QStringLiteral("p"));
    // The final stock is set directly on the items, because the buildable quantity below is worked
    // out from f_quantity and not from the documents above.
    c.exec(QStringLiteral("UPDATE %1 SET %2 = 7 WHERE %3 = 'A'").arg(q("stock_part"), q("f_quantity"), q("number")));
    c.exec(QStringLiteral("UPDATE %1 SET %2 = 5 WHERE %3 = 'B'").arg(q("stock_part"), q("f_quantity"), q("number")));
    // Without a bill the answer is 0, not an error or an unlimited quantity.
    EXPECT_EQ(producible_quantity(c, 1, QStringLiteral("P")), 0);  // no bill
    insert("stock_product", {"product", "part", "quantity", "company"},
           {QStringLiteral("P"), QStringLiteral("A"), 2, 1});
    insert("stock_product", {"product", "part", "quantity", "company"},
           {QStringLiteral("P"), QStringLiteral("B"), 1, 1});
    // A allows 7 / 2 = 3.5 units and B allows 5 / 1 = 5; the smaller one counts and its fraction
    // is dropped, leaving 3.
    EXPECT_EQ(producible_quantity(c, 1, QStringLiteral("P")), 3);
    ASSERT_EQ(composite_products(c, 1).size(), 1u);
    // A sub-assembly is replaced by its own bill: Q needs P, and P needs 2 A and 1 B.
    insert("stock_product", {"product", "part", "quantity", "company"},
           {QStringLiteral("Q"), QStringLiteral("P"), 1, 1});
    // Q has no direct need of A or B. Through P one Q takes 2 of A and 1 of B, so the limit is
    // again 3.
    EXPECT_EQ(producible_quantity(c, 1, QStringLiteral("Q")), 3);
}

TEST_P(stock_satellites_test, the_buildable_quantity_is_the_exact_quotient_with_its_fraction_dropped) {
    // Stocks and needs that no binary fraction holds exactly, and fractional needs of a bill.
    struct part_row {
        const char* product;
        const char* part;
        const char* need;
    };
    // The stock of A and B, the bill and the whole units of P that can be built from them.
    struct row {
        const char* what;
        const char* stock_a;
        const char* stock_b;
        std::vector<part_row> bill;
        qint64 buildable;
    };
    // In binary floating point 0.7 / 0.1 comes out just below 7 and would be cut to 6; the exact
    // quotient is 7. The same happens with 1.2 / 0.4 and with 0.9 / (0.1 + 0.2), which would give
    // 2 instead of 3. Two lines for one part are added before dividing, also when they sit in the
    // bill of a sub-assembly.
    const row cases[] = {
        {"0.7 of a need of 0.1", "0.7", "0", {{"P", "A", "0.1"}}, 7},
        {"1.2 of a need of 0.4", "1.2", "0", {{"P", "A", "0.4"}}, 3},
        {"0.1 and 0.2 of one part against 0.9", "0.9", "0", {{"P", "A", "0.1"}, {"P", "A", "0.2"}}, 3},
        {"a sub-assembly needing 0.1 and 0.2", "0.9", "0",
         {{"P", "S", "1"}, {"S", "A", "0.1"}, {"S", "A", "0.2"}}, 3},
        {"a half needed of each unit", "2", "0", {{"P", "A", "0.5"}}, 4},
        {"the fraction dropped", "7.5", "0", {{"P", "A", "2"}}, 3},
        {"the smallest of two parts", "0.7", "0.3", {{"P", "A", "0.1"}, {"P", "B", "0.1"}}, 3},
    };
    for (const row& r : cases) {
        // All cases use the same codes, so the bills and items of the previous case have to go
        // first.
        conn().exec(QStringLiteral("DELETE FROM ") + q("stock_product"));
        conn().exec(QStringLiteral("DELETE FROM ") + q("stock_part"));
        masterdata_test::add_item(conn(), QStringLiteral("A"), QStringLiteral("a"));
        masterdata_test::add_item(conn(), QStringLiteral("B"), QStringLiteral("b"));
        // Stocks and needs are parsed from text and bound in the quantity type's own database
        // form, so they do not pass through a double on the way.
        for (const auto& [code, stock] : {std::pair{"A", r.stock_a}, std::pair{"B", r.stock_b}})
            conn().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(q("stock_part"), q("f_quantity"), q("number")),
                        {core::quantity::parse(QString::fromLatin1(stock))->to_db(), QString::fromLatin1(code)});
        for (const part_row& b : r.bill)
            insert("stock_product", {"product", "part", "quantity", "company"},
                   {QString::fromLatin1(b.product), QString::fromLatin1(b.part),
                    core::quantity::parse(QString::fromLatin1(b.need))->to_db(), 1});
        EXPECT_EQ(producible_quantity(conn(), 1, QStringLiteral("P")), r.buildable) << r.what;
    }
}

TEST_P(stock_satellites_test, attribute_list_is_replaced_whole_unless_changed_meanwhile) {
    db::connection& c = conn();
    // A result means an objection: the same text twice is refused, while blank rows may repeat
    // freely.
    EXPECT_TRUE(check_attribute_rows({QStringLiteral("قرمز"), QString(), QStringLiteral("قرمز")}));
    EXPECT_FALSE(check_attribute_rows({QStringLiteral("قرمز"), QString(), QString(), QStringLiteral("آبي")}));

    // Saving a list asks for both of these grants; with either one missing the save below would be
    // refused.
    const master_context clerk = masterdata_test::context(c);
    masterdata_test::grant(c, clerk.user_serial, clerk.user_name, QStringLiteral("اطلاعات پايه - تعريف مشخصه"),
                           QStringLiteral("menu_sale21"));
    masterdata_test::grant(c, clerk.user_serial, clerk.user_name, QStringLiteral("اطلاعات پايه"),
                           QStringLiteral("menu_stock_base"));
    stock_dish_store s(clerk);
    EXPECT_EQ(s.captions(), std::make_pair(QString(), QString()));  // the settings row is made
    EXPECT_EQ(count(c, QStringLiteral("stock_setup")), 1);
    // Two reads before any save stand for two open screens; both hold the fingerprint of the same,
    // still empty list.
    attribute_list mine = s.read(attribute1_kind);
    attribute_list theirs = s.read(attribute1_kind);
    // An entry in the other attribute list, there to show that replacing one list leaves the other
    // alone.
    masterdata_test::add_list_entry(c, attribute2_kind, QStringLiteral("1"), QStringLiteral("ديگر"));
    s.save(attribute1_kind, {QStringLiteral("قرمز"), QString(), QStringLiteral("آبي")}, mine.fingerprint);
    // The blank second row is not stored but keeps its place: the text typed in row 3 is saved
    // with radif 3, not 2.
    EXPECT_EQ(count(c, QStringLiteral("list_group"), q("code") + " = 94 AND " + q("radif") + " = '3'"), 1);
    // Reading returns the texts in sorted order, not in the order of the rows typed.
    EXPECT_EQ(s.read(attribute1_kind).texts, (QStringList{QStringLiteral("آبي"), QStringLiteral("قرمز")}));
    EXPECT_EQ(count(c, QStringLiteral("list_group"), q("code") + " = 93"), 1);  // the other list is untouched

    // A second screen opened before that save does not overwrite it silently.
    EXPECT_THROW(s.save(attribute1_kind, {QStringLiteral("سبز")}, theirs.fingerprint), list_changed_meanwhile);
    // The refused save has removed nothing: both entries of the first save are still there.
    EXPECT_EQ(count(c, QStringLiteral("list_group"), q("code") + " = 94"), 2);
    // The last argument forces the save although the fingerprint is out of date, and the whole
    // list is replaced by the single new text.
    s.save(attribute1_kind, {QStringLiteral("سبز")}, theirs.fingerprint, true);
    EXPECT_EQ(count(c, QStringLiteral("list_group"), q("code") + " = 94"), 1);
    // Two saves went through and each left an audit row; the refused one left none.
    EXPECT_EQ(
        count(c, QStringLiteral("stock_carbar_control"), q("attach") + " = ?", {QStringLiteral(" تعريف مشخصه 1 ")}), 2);
    EXPECT_FALSE(get_table_status_time(c, QStringLiteral("stock_dish"), 1).isEmpty());

    // A value longer than its column is held to it rather than failing the whole save.
    s.save(attribute2_kind, {QString(150, QChar(0x0628))}, {}, true);
    // Of the 150 letters typed, the first 100 are stored.
    EXPECT_EQ(s.read(attribute2_kind).texts, QStringList{QString(100, QChar(0x0628))});
}

TEST_P(stock_satellites_test, search_binds_every_typed_value) {
    db::connection& c = conn();
    // The quotes are part of the name, so the search for them further down works only if the text
    // is bound and not pasted into the SQL.
    masterdata_test::add_item(c, QStringLiteral("120"), QStringLiteral("پيچ 'ويژه'"));
    masterdata_test::add_item(c, QStringLiteral("121"), QStringLiteral("مهره"));
    masterdata_test::add_item(c, QStringLiteral("12"), QStringLiteral("واشر"));
    c.exec(QStringLiteral("UPDATE %1 SET %2 = 3000 WHERE %3 = '121'").arg(q("stock_part"), q("price"), q("number")));
    stock_part_search s;
    // In the code box "%" is a wildcard: alone it finds all three items, and "12%" finds 12, 120
    // and 121. Without it the code must match whole, so "12" finds one.
    s.number = QStringLiteral("%");
    EXPECT_EQ(search_items(c, 1, s).record_count(), 3);
    s.number = QStringLiteral("12%");
    EXPECT_EQ(search_items(c, 1, s).record_count(), 3);
    s.number = QStringLiteral("12");
    EXPECT_EQ(search_items(c, 1, s).record_count(), 1);
    s = {};
    // A name is found by any part of it, with no wildcard typed.
    s.name = QStringLiteral("'ويژه'");
    EXPECT_EQ(search_items(c, 1, s).record_count(), 1);
    // Read as a wildcard, the underscore would find the first item's name, so the count of 0 is
    // what proves the point.
    s.name = QStringLiteral("پ_چ");  // a typed underscore is a letter of the name, not a wildcard
    EXPECT_EQ(search_items(c, 1, s).record_count(), 0);
    s = {};
    s.price_from = 1000;
    EXPECT_EQ(search_items(c, 1, s).record_count(), 3);  // one bound alone adds no condition
    s.price_to = 5000;
    // With both bounds set, only item 121 at 3000 lies between 1000 and 5000.
    EXPECT_EQ(search_items(c, 1, s).record_count(), 1);
    // Zero is a real bound here, unlike one left unset: from 0 to 0 finds the two items without a
    // price.
    s.price_from = 0;
    s.price_to = 0;
    EXPECT_EQ(search_items(c, 1, s).record_count(), 2);
    s = {};
    // An empty date mask, with only its slashes, counts as no date.
    s.date_from = QStringLiteral("    /  /  ");
    s.shakhes = QStringLiteral("رنگ");  // an indicator without a description adds no condition
    EXPECT_EQ(search_items(c, 1, s).record_count(), 3);
}

// Latin letters of the codes and names are matched in either case, on both back-ends alike.
TEST_P(stock_satellites_test, search_matches_latin_letters_in_either_case) {
    db::connection& c = conn();
    masterdata_test::add_item(c, QStringLiteral("AB1"), QStringLiteral("پيچ"));
    masterdata_test::add_item(c, QStringLiteral("ab2"), QStringLiteral("مهره"));
    masterdata_test::add_item(c, QStringLiteral("C3"), QStringLiteral("واشر"));
    // The Latin names and numbers of the two items differ in case, so a search that minded case
    // would miss one of them.
    c.exec(QStringLiteral("UPDATE %1 SET %2 = 'Hex Bolt M8', %3 = 'HB-8' WHERE %4 = 'AB1'")
               .arg(q("stock_part"), q("name_latin"), q("number_latin"), q("number")));
    c.exec(QStringLiteral("UPDATE %1 SET %2 = 'hex nut', %3 = 'hn-8' WHERE %4 = 'ab2'")
               .arg(q("stock_part"), q("name_latin"), q("number_latin"), q("number")));
    // An empty text adds no condition, so each row tries one box. "HEX" finds both names, "Hex
    // Bolt M8" and "hex nut"; "hb-8" must match a whole number, while "H%" takes both.
    const struct {
        const char* number;
        const char* name_latin;
        const char* number_latin;
        int found;
    } cases[] = {
        {"ab%", "", "", 2},  {"AB1", "", "", 1},   {"", "HEX", "", 2}, {"", "bolt", "", 1},
        {"", "Nut", "", 1},  {"", "", "hb-8", 1},  {"", "", "H%", 2}, {"", "", "Hn-8", 1},
        {"c%", "", "", 1},   {"", "screw", "", 0},
    };
    for (const auto& k : cases) {
        stock_part_search s;
        s.number = QString::fromLatin1(k.number);
        s.name_latin = QString::fromLatin1(k.name_latin);
        s.number_latin = QString::fromLatin1(k.number_latin);
        EXPECT_EQ(search_items(c, 1, s).record_count(), k.found) << k.number << k.name_latin << k.number_latin;
    }
}

// The item list comes in the same order on both back-ends, whatever order the server's language
// gives text. A server set up in Persian puts Arabic script before Latin, پ after ب and و before
// ه; a database that the schema builds there still lists the items by their names' characters,
// as SQLite does.
TEST_P(stock_satellites_test, item_list_keeps_the_order_of_the_characters_on_a_server_of_another_language) {
    // A database of its own with Persian as its language; the fixture's connection would not show
    // an order imposed by the server.
    test_db::scratch_database persian(kind(), QStringLiteral("fa"));
    const auto c = persian.open();
    // Builds the tables with the real schema sequence, since the order under test depends on how
    // the schema declares its text columns.
    schema::run_sequence(*c, schema::caller::rebuild);
    const QStringList names{u"گردو"_s, u"پسته"_s, u"بادام"_s, u"Zebra"_s, u"هل"_s,
                            u"تخمه"_s, u"apple"_s, u"وانیل"_s, u"Apple"_s};
    // The codes follow the order of the names above, which is not sorted, so a list ordered by
    // code would not pass.
    for (int i = 0; i < names.size(); ++i) masterdata_test::add_item(*c, QString::number(i + 1), names[i]);
    lookup_lists lists;
    const db::row_set& rows = lists.rows(*c, 1, u"list_part"_s);
    QStringList listed;
    for (int i = 0; i < rows.record_count(); ++i) listed << rows.value_at(i, u"name"_s).toString();
    // Plain character order: capitals before small letters, so Zebra precedes apple, and Latin
    // before Arabic script. The Persian letters پ and گ have higher code points than the letters
    // Persian shares with Arabic, so these two names come last, even after و.
    EXPECT_EQ(listed.join(u" | "_s).toStdString(), "Apple | Zebra | apple | بادام | تخمه | هل | وانیل | پسته | گردو");
}

TEST_P(stock_satellites_test, warehouse_save_usage_and_delete) {
    db::connection& c = conn();
    stock_stock_store s(masterdata_test::context(c));
    stock_stock_record r{QStringLiteral("7"), QStringLiteral(" مركزي "), QStringLiteral("FIFO"), {}, {}, {}, {}, {}, {}};
    // An empty result means that there is no objection to the save.
    EXPECT_FALSE(s.check_before_save(r, true, {}, {}));
    // The save returns the record as stored: the code 7 is padded to 007, and that is the code to
    // load it by afterwards.
    const stock_stock_record saved = s.save(r, true, {}, {});
    EXPECT_EQ(saved.serial, QStringLiteral("007"));
    EXPECT_TRUE(s.load(QStringLiteral("007")));
    // The audit text shows the padded code and the name without its blanks.
    EXPECT_EQ(count(c, QStringLiteral("stock_carbar_control"), q("attach") + " = ?",
                    {QStringLiteral("تعريف انبار كد 007 و نام مركزي")}),
              1);

    // The same name under another code, so only the name can be refused.
    stock_stock_record twin{QStringLiteral("8"), QStringLiteral("مركزي"), QStringLiteral("LIFO"), {}, {}, {}, {}, {}, {}};
    ASSERT_TRUE(s.check_before_save(twin, true, {}, {}));
    EXPECT_EQ(s.check_before_save(twin, true, {}, {})->message, item_texts::stock::name_taken);
    // The save refuses the name by itself, even when the caller has not asked check_before_save
    // first.
    EXPECT_THROW(s.save(twin, true, {}, {}), refusal);
    stock_stock_store(masterdata_test::context(c, 2)).save(twin, true, {}, {});  // another company may
    // Now the reverse: a free name with a code already in use.
    twin.name = QStringLiteral("فرعي");
    twin.serial = QStringLiteral("007");
    EXPECT_EQ(s.check_before_save(twin, true, {}, {})->message, item_texts::stock::code_taken);

    // A ledger account that takes no detail account, given with one, is refused.
    insert("hasab_hasab", {"number", "name", "level_hasab", "taf_ok", "company"},
           {QStringLiteral("1101"), QStringLiteral("انبار"), 4, 0, 1});
    twin.serial = QStringLiteral("9");
    twin.moein = QStringLiteral("1101");
    twin.taf = QStringLiteral("5");
    EXPECT_EQ(s.check_before_save(twin, true, {}, {})->message, item_texts::stock::account_needs_detail);
    // Without the detail account the same ledger account is accepted, so it was the pair that was
    // refused.
    twin.taf.clear();
    EXPECT_FALSE(s.check_before_save(twin, true, {}, {}));

    // Names warehouse 007 as the source of slip 31, which makes the warehouse a used one.
    insert("stock_to_stock", {"serial", "stock_s", "stock_d", "company"},
           {31, QStringLiteral("007"), QStringLiteral("002"), 1});
    auto hit = s.chk_exist(QStringLiteral("007"));
    ASSERT_TRUE(hit);
    // The message names the slip that uses the warehouse, so the user can find it.
    EXPECT_EQ(hit->message, QStringLiteral(" كد انبار در برگه هاي انبار به انبار داراي گردش ميباشد ... كد برگه 31"));
    c.exec(QStringLiteral("DELETE FROM %1").arg(q("stock_to_stock")));
    // With the slip gone there is no usage left, and the delete below can follow.
    EXPECT_FALSE(s.chk_exist(QStringLiteral("007")));
    s.remove(QStringLiteral("007"), QStringLiteral("مركزي"));
    EXPECT_FALSE(s.load(QStringLiteral("007")));
    // The stamp is kept under the name "stock", not under the table's own name.
    EXPECT_FALSE(get_table_status_time(c, QStringLiteral("stock"), 1).isEmpty());
}

TEST_P(stock_satellites_test, warehouse_edit_keeps_the_columns_it_does_not_own) {
    db::connection& c = conn();
    stock_stock_store s(masterdata_test::context(c));
    stock_stock_record r{QStringLiteral("1"), QStringLiteral("مركزي"), QStringLiteral("FIFO"), {}, {}, {}, {}, {}, {}};
    s.save(r, true, {}, {});
    // Sets both amounts behind the store's back; the record r knows nothing of them, so an edit
    // that wrote all its columns would clear them.
    c.exec(QStringLiteral("UPDATE %1 SET %2 = 1500, %3 = 700").arg(q("stock_stock"), q("debit"), q("credit")));
    r.serial = QStringLiteral("001");
    r.name = QStringLiteral("مركزي 2");
    r.attach = QStringLiteral("يادداشت");
    // The last two arguments are the code and name before the edit; the old code tells which row
    // to update.
    s.save(r, false, QStringLiteral("001"), QStringLiteral("مركزي"));
    db::row_set row = c.query(QStringLiteral("SELECT * FROM %1").arg(q("stock_stock")));
    ASSERT_EQ(row.record_count(), 1);
    row.move_first();
    EXPECT_EQ(row.integer(QStringLiteral("debit")), 1500);
    EXPECT_EQ(row.integer(QStringLiteral("credit")), 700);
    EXPECT_EQ(row.text(QStringLiteral("name")).trimmed(), QStringLiteral("مركزي 2"));
    EXPECT_EQ(row.text(QStringLiteral("attach")).trimmed(), QStringLiteral("يادداشت"));
    // A changed code moves the same row.
    r.serial = QStringLiteral("2");
    s.save(r, false, QStringLiteral("001"), QStringLiteral("مركزي 2"));
    EXPECT_EQ(count(c, QStringLiteral("stock_stock")), 1);
    // The debit set earlier is found under code 002, so the row was updated in place and not
    // deleted and inserted anew.
    EXPECT_EQ(count(c, QStringLiteral("stock_stock"), q("serial") + " = ? AND " + q("debit") + " = 1500",
                    {QStringLiteral("002")}),
              1);
    EXPECT_EQ(s.load(QStringLiteral("002"))->debit, core::money::from_rials(1500));  // read, never written
}

// The warehouse and item stores check the user's rights themselves: a write or a delete without
// the right is refused and nothing changes.
TEST_P(stock_satellites_test, warehouse_and_item_writes_need_their_rights_in_the_store) {
    db::connection& c = conn();
    // The starting rows are put in by SQL and not through the stores, so the audit table is still
    // empty when the cases begin.
    warehouse(QStringLiteral("001"), QStringLiteral("مركزي"));
    masterdata_test::add_item(c, QStringLiteral("100"), QStringLiteral("پيچ"));
    const QString edit = QStringLiteral("MENU_STOCK_UPDATEABLE"), remove = QStringLiteral("MENU_STOCK_DELETEABLE");
    struct row {
        const char* what;
        QString held;  // the one right the user holds
        std::function<void(const master_context&)> act;
    };
    stock_stock_record w{QStringLiteral("002"), QStringLiteral("فرعي"), QStringLiteral("FIFO"), {}, {}, {}, {}, {}, {}};
    stock_part_record item;
    item.number = QStringLiteral("200");
    item.name = QStringLiteral("مهره");
    item.unit = QStringLiteral("عدد");
    // Each case holds the opposite right, delete for a save and update for a delete, so a store
    // that accepted just any stock right would fail here.
    const row cases[] = {
        {"warehouse save", remove, [&](const master_context& x) { stock_stock_store(x).save(w, true, {}, {}); }},
        {"warehouse delete", edit,
         [&](const master_context& x) { stock_stock_store(x).remove(QStringLiteral("001"), QStringLiteral("مركزي")); }},
        {"item save", remove, [&](const master_context& x) { stock_part_store(x).save(item, true, {}, {}); }},
        {"item delete", edit, [&](const master_context& x) { stock_part_store(x).remove(QStringLiteral("100")); }},
    };
    for (const row& r : cases) {
        master_context clerk = masterdata_test::context(c);
        clerk.rights = rights_guard({r.held});
        EXPECT_THROW(r.act(clerk), refusal) << r.what;
        // The count of 1 serves both kinds of case: a save that slipped through would make it 2
        // and a delete 0.
        EXPECT_EQ(count(c, QStringLiteral("stock_stock")), 1) << r.what;
        EXPECT_EQ(count(c, QStringLiteral("stock_part")), 1) << r.what;
        EXPECT_EQ(count(c, QStringLiteral("stock_carbar_control")), 0) << r.what;
    }
}

// An attribute list is written under the rights that open its screen from the sales base data,
// as they stand at the save: the leaf's and the stock base data's, no stock-update right.
TEST_P(stock_satellites_test, attribute_list_save_needs_the_rights_that_open_the_screen) {
    db::connection& c = conn();
    const QString refused = QStringLiteral(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد ");
    // A grant is a caption together with a key. purchase_leaf has the caption of leaf but another
    // key, so a check that looked at the caption alone would let it through.
    const std::pair<QString, QString> leaf{QStringLiteral("اطلاعات پايه - تعريف مشخصه"), QStringLiteral("menu_sale21")},
        stock_base{QStringLiteral("اطلاعات پايه"), QStringLiteral("menu_stock_base")},
        purchase_leaf{QStringLiteral("اطلاعات پايه - تعريف مشخصه"), QStringLiteral("menu_kharid21")};
    struct row {
        const char* what;
        std::vector<std::pair<QString, QString>> grants;
        bool saves;
    };
    // Only the leaf and the stock base data together allow the save; the other rows leave one out
    // or replace it.
    const row cases[] = {
        {"no grant", {}, false},
        {"the leaf alone", {leaf}, false},
        {"the stock base data alone", {stock_base}, false},
        {"the leaf under a purchase key", {purchase_leaf, stock_base}, false},
        {"both", {leaf, stock_base}, true},
    };
    for (const row& r : cases) {
        // Grants and list entries of the previous case must go, or a later case would start with
        // rights it is not meant to have.
        c.exec(QStringLiteral("DELETE FROM ") + q("carbar"));
        c.exec(QStringLiteral("DELETE FROM ") + q("list_group"));
        master_context clerk = masterdata_test::context(c);
        clerk.rights = rights_guard();  // the session's stock rights play no part
        for (const auto& [caption, key] : r.grants)
            masterdata_test::grant(c, clerk.user_serial, clerk.user_name, caption, key);
        stock_dish_store s(clerk);
        if (r.saves) {
            // The empty fingerprint goes with the forced save, so a changed list cannot be the
            // cause of a refusal here.
            s.save(attribute1_kind, {QStringLiteral("قرمز")}, {}, true);
        } else {
            try {
                s.save(attribute1_kind, {QStringLiteral("قرمز")}, {}, true);
                // Unlike FAIL, this records the failure and goes on, so the counts below and the
                // remaining cases still run.
                ADD_FAILURE() << r.what << ": saved";
            } catch (const refusal& e) {
                EXPECT_EQ(e.message(), refused) << r.what;
            }
        }
        // A refused save leaves neither a list entry nor an audit row; an allowed one leaves one
        // of each.
        EXPECT_EQ(count(c, QStringLiteral("list_group")), r.saves ? 1 : 0) << r.what;
        EXPECT_EQ(count(c, QStringLiteral("stock_carbar_control")), r.saves ? 1 : 0) << r.what;
        // Cleared after counting, so that the next case counts its own audit rows only.
        c.exec(QStringLiteral("DELETE FROM ") + q("stock_carbar_control"));
    }
}

TEST_P(stock_satellites_test, item_mix_takes_the_next_number_and_positions) {
    db::connection& c = conn();
    stock_part_store s(masterdata_test::context(c));
    // The highest number in company 1 is 4, so the new mix gets 5; counting company 2's number 9
    // would have given 10.
    insert("stock_part_mix", {"serial", "part", "company", "radif"}, {4, QStringLiteral("X"), 1, 1});
    insert("stock_part_mix", {"serial", "part", "company", "radif"},
           {9, QStringLiteral("X"), 2, 1});  // another company
    EXPECT_EQ(s.create_mix({QStringLiteral("100"), QStringLiteral(" 120 "), QStringLiteral("121")}), 5);
    // Three codes give three rows under one number, and they share the same preset name.
    EXPECT_EQ(count(c, QStringLiteral("stock_part_mix"), q("serial") + " = 5 AND " + q("name") + " = ?",
                    {QStringLiteral("مجموعه کالاي نمونه")}),
              3);
    // The second code is stored at position 2 without the blanks it was given with.
    EXPECT_EQ(count(c, QStringLiteral("stock_part_mix"),
                    q("serial") + " = 5 AND " + q("radif") + " = 2 AND " + q("part") + " = '120'"),
              1);
}

// Runs the cases of this fixture on both back-ends.
ZAVLIN_BOTH_BACKENDS(stock_satellites_test);
