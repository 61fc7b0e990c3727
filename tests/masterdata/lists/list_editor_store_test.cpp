/*
 * Saves and reloads master-data lists through their stores on a live database connection, then
 * checks the stored rows. SetUp builds the tables, the tests save through a store bound to a
 * connection and a company, and results are mostly read back with separate SQL, so a mistake
 * shared by a store's save and load would still show. Several tests follow one pattern: put a
 * known list in place, make a save that is refused, fails or meets a changed list, then check that
 * the known rows are intact and no transaction is left open.
 */
#include "masterdata/lists/list_editor_store.h"

#include "../masterdata_fixture.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/lists/dollar_change_store.h"
#include "masterdata/lists/list_defaults.h"
#include "masterdata/lists/list_editor_config.h"
#include "masterdata/lists/list_queries.h"
#include "masterdata/lists/stock_in_out_store.h"
#include "platform/db/row_set.h"
#include "test_db.h"

using namespace masterdata::lists;
using masterdata_test::count;

namespace {

class list_store_test : public test_db::backend_test {
protected:
    // The base set-up may skip the test. A skip returns only from the function that raised it, so
    // the state is checked here before conn() is used.
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(
            conn(), {QStringLiteral("list_group"), QStringLiteral("list_desc"), QStringLiteral("stock_setup"),
                     QStringLiteral("stock_in_out"), QStringLiteral("dollar_change")});
    }
    // The lookup result is dereferenced directly, so form has to be a key that find_list_editor
    // knows.
    const list_editor_config& editor(const char* form) { return *find_list_editor(QString::fromLatin1(form)); }
    // Every call builds a new store, so whatever two calls in one test share has to come from the
    // database.
    list_editor_store store(int company = 1) { return list_editor_store(conn(), company); }
    QString q(const char* s) { return conn().sql().quote(QString::fromLatin1(s)); }
    // The stored rows of a list as "explain|radif|number", in text order.
    QStringList stored(int kind, int company = 1) {
        // Reads the table directly instead of through store().load(), and sorts by explain.
        // Expected lists are therefore written in text order, whatever order the rows were
        // submitted in.
        db::row_set r =
            conn().query(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 = ? ORDER BY %1")
                             .arg(q("explain"), q("radif"), q("number"), q("list_group"), q("code"), q("company")),
                         {kind, company});
        // A missing number prints as nothing after the last bar, just as an empty one does, so
        // "x|0|" does not tell the two apart.
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i)
            out << r.value_at(i, 0).toString() + "|" + r.value_at(i, 1).toString() + "|" + r.value_at(i, 2).toString();
        return out;
    }
};

}  // namespace

TEST_P(list_store_test, save_replaces_only_its_own_list_and_company) {
    // Three rows around the save: one in the list being replaced (9), one in another list (8) and
    // one in list 9 of company 2. The first has to go and the other two have to stay.
    masterdata_test::add_list_entry(conn(), 9, "0", QStringLiteral("قديم"));
    masterdata_test::add_list_entry(conn(), 8, "0", QStringLiteral("ارتباط"));
    masterdata_test::add_list_entry(conn(), 9, "0", QStringLiteral("شهر ديگر"), 2);

    // The text is trimmed, and the row without text is dropped although it has the number 5. The
    // dropped row still uses up its position: the rows at 0 and 2 are stored with radif 0 and 2,
    // leaving a gap at 1. The apostrophe has to come through unchanged.
    std::vector<list_row> city{{QStringLiteral(" تهران "), QStringLiteral("10")},
                               {QStringLiteral(""), QStringLiteral("5")},
                               {QStringLiteral("قم's"), QStringLiteral("")}};
    EXPECT_TRUE(store().submit(editor("list_city_file"), city).saved());
    EXPECT_EQ(stored(9), (QStringList{QStringLiteral("تهران|0|10"), QStringLiteral("قم's|2|")}));
    EXPECT_EQ(stored(8).size(), 1);
    EXPECT_EQ(stored(9, 2).size(), 1);

    // A one-column list leaves `number` at the column's default.
    std::vector<list_row> classes{{QStringLiteral("ب"), {}}, {QStringLiteral("الف"), {}}};
    EXPECT_TRUE(store().submit(editor("list_tabag_file"), classes).saved());
    // Both rows carry radif 1 here, unlike the city list, where radif followed the row's position.
    EXPECT_EQ(stored(6), (QStringList{QStringLiteral("الف|1|"), QStringLiteral("ب|1|")}));

    // Reading back: the city list opens in code order, the class list in text order.
    const auto cities = store().load(editor("list_city_file"));
    // An ASSERT, because the next lines index into the vector and must not run on a shorter one.
    ASSERT_EQ(cities.size(), 2u);
    EXPECT_EQ(cities[0].explain, QStringLiteral("قم's"));  // empty code sorts first
    EXPECT_EQ(cities[1].number, QStringLiteral("10"));
}

TEST_P(list_store_test, refused_or_failed_save_leaves_the_stored_list) {
    masterdata_test::add_list_entry(conn(), 7, "0", QStringLiteral("قديم"));
    std::vector<list_row> dup{{QStringLiteral("الف"), {}}, {QStringLiteral("الف"), {}}};
    // A duplicate is reported in the result's refusal, not thrown, and the old row of list 7 is
    // still there afterwards.
    EXPECT_EQ(store().submit(editor("list_faliat_file"), dup).refusal, duplicate_text_message());
    EXPECT_EQ(stored(7), QStringList{QStringLiteral("قديم|0|")});

    // An item code wider than `radif` holds fails the whole save on both back-ends.
    std::vector<list_row> wide{{QStringLiteral("الف"), QStringLiteral("1")},
                               {QStringLiteral("ب"), QStringLiteral("123456")}};
    // The old entry has to exist before the failing save; without it, the check below could not
    // tell a restored list from one that was emptied.
    masterdata_test::add_list_entry(conn(), 15, "01", QStringLiteral("قديم"));
    // The first row fits and the second, with six characters, does not. Finding just the old "01"
    // row afterwards shows that neither the removal of the old list nor the insert of the first
    // row survived.
    EXPECT_THROW(store().submit(editor("list_tabag_part"), wide), db::db_error);
    EXPECT_EQ(stored(15), QStringList{QStringLiteral("قديم|01|")});
    // A transaction left open by the exception would take in the statements that follow, so the
    // depth has to be back at 0.
    EXPECT_EQ(conn().transaction_depth(), 0);

    // An empty grid is a valid save: the list goes.
    std::vector<list_row> none;
    EXPECT_TRUE(store().submit(editor("list_faliat_file"), none).saved());
    EXPECT_TRUE(stored(7).isEmpty());
}

TEST_P(list_store_test, a_list_saved_by_another_user_meanwhile_is_not_replaced_unasked) {
    masterdata_test::add_list_entry(conn(), 70, "0", QStringLiteral("اول"));
    const list_editor_config& cfg = editor("list_result");
    // Stands for the moment the user opened the list; it has to be taken before the other session
    // saves.
    const QString seen = store().fingerprint(cfg);
    EXPECT_FALSE(seen.isEmpty());
    // Reading twice without a change has to give the same value, otherwise an untouched list would
    // look changed at every save.
    EXPECT_EQ(store().fingerprint(cfg), seen);

    // Another session saves the list in between.
    auto other = database().open();
    std::vector<list_row> theirs{{QStringLiteral("اول"), {}}, {QStringLiteral("دوم"), {}}};
    EXPECT_TRUE(list_editor_store(*other, 1).submit(cfg, theirs).saved());

    std::vector<list_row> mine{{QStringLiteral("سوم"), {}}};
    // Passing the earlier fingerprint turns the comparison on. It no longer matches, so nothing is
    // written and the two rows of the other session stay.
    const auto r = store().submit(cfg, mine, seen);
    EXPECT_TRUE(r.changed_meanwhile);
    EXPECT_FALSE(r.saved());
    EXPECT_EQ(stored(70).size(), 2);
    EXPECT_EQ(conn().transaction_depth(), 0);
    // The user agreed: the save goes through without the comparison.
    EXPECT_TRUE(store().submit(cfg, mine).saved());
    EXPECT_EQ(stored(70), QStringList{QStringLiteral("سوم|0|")});
}

TEST_P(list_store_test, item_lists_take_width_and_duplicate_switch_from_stock_settings) {
    // No settings row yet: one is made with the defaults (width 0, duplicates checked).
    EXPECT_EQ(count(conn(), "stock_setup"), 0);
    stock_code_setting s = store().stock_setting(editor("list_group_part"));
    EXPECT_EQ(s.width, 0);
    EXPECT_TRUE(s.check_duplicates);
    EXPECT_EQ(count(conn(), "stock_setup"), 1);

    // No WHERE is needed because the read above left exactly one row. The columns map to the
    // setting as band = 4 to width 4, and part_adam = 1 to check_duplicates false, so the switch
    // is inverted.
    conn().exec(QStringLiteral("UPDATE %1 SET %2 = 4, %3 = 1").arg(q("stock_setup"), q("band"), q("part_adam")));
    s = store().stock_setting(editor("list_group_part"));
    EXPECT_EQ(s.width, 4);
    EXPECT_FALSE(s.check_duplicates);
    // With the switch set, two rows with one code are both stored.
    std::vector<list_row> twice{{QStringLiteral("الف"), QStringLiteral("0001")},
                                {QStringLiteral("ب"), QStringLiteral("0001")}};
    EXPECT_TRUE(store().submit(editor("list_group_part"), twice).saved());
    EXPECT_EQ(stored(16), (QStringList{QStringLiteral("الف|0001|"), QStringLiteral("ب|0001|")}));
    // Two reads and a save later there is still one settings row: the defaults are inserted when
    // the row is missing, not at each read.
    EXPECT_EQ(count(conn(), "stock_setup"), 1);
}

TEST_P(list_store_test, seeded_units_and_currencies_save_as_given) {
    std::vector<list_row> units = default_rows(editor("list_unit_part2"));
    EXPECT_TRUE(store().submit(editor("list_unit_part2"), units).saved());
    EXPECT_EQ(count(conn(), "list_group", "code = 114"), 59);
    // One unit has a number and the other has none; for the latter the lookup gives an empty
    // string.
    EXPECT_EQ(coded_list_number(conn(), 114, 1, QStringLiteral("عدد")), QStringLiteral("1627"));
    EXPECT_EQ(coded_list_number(conn(), 114, 1, QStringLiteral("تن")), QString());
    // Matching on the text alone is enough here, since the currencies are saved further down and
    // the table holds just the units so far.
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(q("radif"), q("list_group"), q("explain")),
                    {QStringLiteral("لنگه")})
            .toString(),
        QStringLiteral("0"));

    std::vector<list_row> money = default_rows(editor("list_dollar"));
    EXPECT_TRUE(store().submit(editor("list_dollar"), money).saved());
    EXPECT_EQ(coded_list_texts(conn(), 20, 1).size(), 9);
    // The same count as the texts above, so every currency is stored with radif '0' and not with
    // its position.
    EXPECT_EQ(count(conn(), "list_group", "code = 20 AND radif = '0'"), 9);
}

TEST_P(list_store_test, coded_lists_read_in_the_order_of_their_codes_characters) {
    // Codes that a language collation orders otherwise (it passes over "-" and "_" and puts small
    // letters before capitals), and a character past U+FFFF after one below it: both back-ends
    // give them in the order of their characters. An entry without a code comes where each
    // back-end orders a missing value, first on SQLite and last on PostgreSQL.
    const QString wide = QString::fromUtf8("\xF0\x9F\x98\x80"), presentation = QString(QChar(0xFB50));
    const QStringList codes{"a1", "_b", wide, "10", "a-2", "B", presentation, "9", "A3", "-5"};
    // Added out of order, so a read that returned rows as inserted would not match.
    for (const QString& code : codes) masterdata_test::add_list_entry(conn(), 30, code, QStringLiteral("متن ") + code);
    masterdata_test::add_list_entry(conn(), 30, QString(), QStringLiteral("بي کد"));
    QStringList read;
    for (const masterdata::coded_list_entry& e : masterdata::file_list_group(conn(), 30, 1))
        read << e.radif + u'|' + e.explain;
    // The expected order is written out, as sorting in Qt would swap the last two. Codes compare
    // as text, character by character: "10" comes before "9" because '1' is below '9', and "a-2"
    // before "a1" because '-' is below '1'.
    QStringList ordered;
    for (const QString& code : QStringList{"-5", "10", "9", "A3", "B", "_b", "a-2", "a1", presentation, wide})
        ordered << code + QStringLiteral("|متن ") + code;
    if (conn().kind() == db::backend::sqlite)
        ordered.prepend(QStringLiteral("|بي کد"));
    else
        ordered.append(QStringLiteral("|بي کد"));
    EXPECT_EQ(read, ordered);
}

TEST_P(list_store_test, description_lists_live_in_their_own_table) {
    std::vector<list_row> remarks{{QStringLiteral("ب"), {}}, {QStringLiteral("الف"), {}}};
    EXPECT_TRUE(store().submit(editor("list_sale_film"), remarks).saved());
    EXPECT_EQ(list_desc_texts(conn(), 8, 1), (QStringList{QStringLiteral("الف"), QStringLiteral("ب")}));
    EXPECT_EQ(count(conn(), "list_group"), 0);
    // Exactly one of the two rows has radif 1, whereas in the class list of the first test both
    // have it.
    EXPECT_EQ(count(conn(), "list_desc", "code = 8 AND radif = 1"), 1);
}

TEST_P(list_store_test, natures_lists_are_saved_one_at_a_time) {
    stock_in_out_store s(conn(), 1);
    EXPECT_TRUE(s.submit(1, default_natures(1)).saved());
    // One usable entry among three: it is trimmed, while the null and the all-space entries are
    // dropped without a refusal.
    EXPECT_TRUE(s.submit(2, {QStringLiteral(" فروش "), QString(), QStringLiteral("   ")}).saved());
    // List 1 still has its 15 entries after list 2 was saved, so a save replaces one list and not
    // the whole table.
    EXPECT_EQ(s.load(1).size(), 15);
    EXPECT_EQ(s.load(2), QStringList{QStringLiteral("فروش")});
    EXPECT_EQ(s.submit(2, {QStringLiteral("الف"), QStringLiteral("الف")}).refusal, duplicate_text_message());
    EXPECT_EQ(s.load(2), QStringList{QStringLiteral("فروش")});
}

TEST_P(list_store_test, a_natures_list_saved_by_another_user_meanwhile_is_not_replaced_unasked) {
    stock_in_out_store s(conn(), 1);
    ASSERT_TRUE(s.submit(2, {QStringLiteral("فروش")}).saved());
    // Both fingerprints are taken before the other session saves. They are kept per list, so a
    // change to list 2 must not make list 1 look changed.
    const QString seen_issues = s.fingerprint(2);
    const QString seen_receipts = s.fingerprint(1);
    EXPECT_FALSE(seen_receipts.isEmpty());  // an empty list has a fingerprint too

    // Another session saves the issues list in between.
    auto other = database().open();
    EXPECT_TRUE(stock_in_out_store(*other, 1).submit(2, {QStringLiteral("فروش"), QStringLiteral("ضايعات")}).saved());

    const auto r = s.submit(2, {QStringLiteral("صادره اماني")}, seen_issues);
    EXPECT_TRUE(r.changed_meanwhile);
    EXPECT_FALSE(r.saved());
    // Two entries are those of the other session; the refused save would have left one.
    EXPECT_EQ(s.load(2).size(), 2);
    EXPECT_EQ(conn().transaction_depth(), 0);
    // The receipts list was not touched by the other save: it is saved without a question.
    EXPECT_TRUE(s.submit(1, {QStringLiteral("خريدهاي داخلي")}, seen_receipts).saved());
    // The user agreed: the save goes through without the comparison.
    EXPECT_TRUE(s.submit(2, {QStringLiteral("صادره اماني")}).saved());
    EXPECT_EQ(s.load(2), QStringList{QStringLiteral("صادره اماني")});
}

TEST_P(list_store_test, conversion_factors_round_and_fail_whole) {
    dollar_change_store s(conn(), 1);
    // The row with an empty factor is dropped, which leaves two of three. A pair with the same
    // currency on both sides is kept.
    s.save({{QStringLiteral("USD"), QStringLiteral("2.5"), QStringLiteral("EUR")},
            {QStringLiteral("USD"), QStringLiteral(""), QStringLiteral("CAD")},
            {QStringLiteral("EUR"), QStringLiteral("1"), QStringLiteral("EUR")}});
    auto rows = s.load();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].zarib, QStringLiteral("2.50"));

    // A factor is read as every number box reads one: separators dropped, Persian digits taken.
    const std::pair<const char*, const char*> typed[] = {
        {"1,50", "150.00"}, {" 12.345 ", "12.35"}, {"۲٫۵", "2.50"}, {"999.99", "999.99"}};
    // The comma is removed wherever it stands, so "1,50" becomes 150 and not 1.5. The third
    // decimal is rounded, 12.345 to 12.35, and 999.99 is still accepted.
    for (const auto& [text, stored] : typed) {
        // Company 2 keeps these saves apart from the two rows of company 1, which the loop below
        // counts. Each save has to replace the one before, or at(0) would not show the new factor.
        dollar_change_store t(conn(), 2);
        t.save({{QStringLiteral("USD"), QString::fromUtf8(text), QStringLiteral("EUR")}});
        EXPECT_EQ(t.load().at(0).zarib, QLatin1String(stored)) << text;
    }
    // Some of these fail by size and others by form. "1,500" loses its comma and becomes 1500, and
    // "999.995" rounds up to 1000.00, past the 999.99 accepted above; "abc" and "1.5x" are not
    // numbers.
    for (const char* bad : {"1000", "1,500", "abc", "1.5x", "999.995"}) {
        EXPECT_THROW(s.save({{QStringLiteral("USD"), QString::fromLatin1(bad), QStringLiteral("EUR")}}), db::db_error)
            << bad;
        // The count is still that of the first save, so a failed save neither clears the old
        // factors nor adds to them.
        EXPECT_EQ(s.load().size(), 2u) << bad;
    }
}

// Parameterized tests run only once they are instantiated, so the suite needs this line after its
// last test.
ZAVLIN_BOTH_BACKENDS(list_store_test);
