/*
 * Runs the item store against a real database on both back-ends: saving, loading, deleting,
 * walking through codes, proposing a code and the checks before a save. Tests write through the
 * store and then read the tables directly, so they also see the satellite rows, the audit rows and
 * the table's time stamp that go with an item. Several rows are put in or changed by plain SQL, to
 * stand for data the store did not write itself. The tables are made anew in SetUp, before a test
 * asks for a store.
 */
#include "masterdata/stock_part_store.h"

#include <QRegularExpression>

#include "masterdata/master_audit.h"
#include "library/refusal.h"
#include "masterdata/stock_part_rules.h"
#include "item_texts.h"
#include "masterdata_fixture.h"
#include "platform/db/row_set.h"
#include "test_db.h"

using namespace masterdata;
using masterdata_test::count;

namespace {

class stock_part_store_test : public test_db::backend_test {
protected:
    // The base class sets up the connection and may skip the test; the return keeps a skipped test
    // from creating tables.
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_item_tables(conn());
    }
    // Makes a new store on the fixture's default context, whose company is the 1 that the stamp
    // checks ask for.
    stock_part_store store() { return stock_part_store(masterdata_test::context(conn())); }
    // Quotes a name the way the current back-end wants it, so one SQL text serves both.
    QString q(const char* s) { return conn().sql().quote(QString::fromLatin1(s)); }
};

// A filled item with satellites of three sorts: a place, similar codes and an indicator. The date
// is an old one and the second similar code is blank on purpose, so that a test can see the first
// replaced and the second dropped by a save.
stock_part_record item(const QString& code, const QString& name) {
    stock_part_record r;
    r.number = code;
    r.name = name;
    r.unit = QStringLiteral("عدد");
    r.active = 1;
    r.price = record_money::from_rials(125000);
    r.standard = *record_quantity::parse(u"1234.57");
    r.zarib1 = *record_quantity::parse(u"12");
    r.date = QStringLiteral("1400/01/01");
    r.places.push_back({QString(), {}, QStringLiteral("در 1"), QStringLiteral("0"), {}, {}});
    r.similar = {QStringLiteral("200"), QStringLiteral(" ")};
    r.indicators.push_back({QStringLiteral("رنگ"), QStringLiteral("آبي")});
    return r;
}

}  // namespace

TEST_P(stock_part_store_test, save_writes_row_satellites_audit_and_stamp_and_edit_keeps_other_columns) {
    db::connection& c = conn();
    stock_part_store s = store();
    // The blanks around the code and the tab and carriage return in the name are there to be
    // removed by the save.
    stock_part_record r = item(QStringLiteral(" 100 "), QStringLiteral("پيچ\tشش\r"));
    // The flag marks a new item; the last two arguments are the code and name it had before, empty
    // for a new one.
    s.save(r, true, {}, {});

    auto loaded = s.load(QStringLiteral("100"));
    // The checks below read through the optional, so the test stops here if the item was not
    // found.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name, QStringLiteral("پيچشش"));
    EXPECT_EQ(loaded->date, QStringLiteral("1403/05/20"));  // a new item is dated today
    EXPECT_EQ(loaded->standard, *record_quantity::parse(u"1234.57"));
    EXPECT_EQ(loaded->price, record_money::from_rials(125000));
    EXPECT_EQ(loaded->zarib1, *record_quantity::parse(u"12"));
    ASSERT_EQ(loaded->places.size(), 1u);
    EXPECT_EQ(loaded->places[0].stock, QStringLiteral("0"));                  // no warehouse chosen
    EXPECT_EQ(loaded->similar, std::vector<QString>{QStringLiteral("200")});  // blank codes are not saved
    ASSERT_EQ(loaded->indicators.size(), 1u);
    // The audit text carries the cleaned code, 100 without its blanks.
    EXPECT_EQ(count(c, QStringLiteral("stock_carbar_control"), q("amal") + " = ? AND " + q("attach") + " = ?",
                    {amal::insert, QStringLiteral("تعريف كالا كد 100")}),
              1);
    // The audit row carries the server's clock as Solar Hijri date and time.
    const QString logged =
        c.scalar(QStringLiteral("SELECT %1 FROM %2").arg(q("datetime"), q("stock_carbar_control"))).toString();
    // Expects year/month/day, two spaces and hours:minutes:seconds. Trailing blanks are allowed,
    // so a value padded to its column's width matches as well.
    const QRegularExpression stamp(
        QStringLiteral("^14[0-9]{2}/[01][0-9]/[0-3][0-9]  [0-2][0-9]:[0-5][0-9]:[0-5][0-9] *$"));
    EXPECT_TRUE(stamp.match(logged).hasMatch()) << logged.toStdString();
    // Kept for comparison with the stamp after the edit at the end of this test.
    const QString first_stamp = get_table_status_time(c, QStringLiteral("stock_part"), 1);
    EXPECT_FALSE(first_stamp.isEmpty());

    // Columns kept by other parts of the suite survive an edit.
    c.exec(QStringLiteral("UPDATE %1 SET %2 = 12.5, %3 = 3, %4 = 'M1', %5 = 'T6', %6 = 'N', %7 = 990, %8 = 'R7'")
               .arg(q("stock_part"), q("f_quantity"), q("quantity"), q("moein1"), q("taf6"), q("standard_ezo"),
                    q("last_sale"), q("nagash")));
    // The edit starts from the loaded record, as a screen would, so it does not know the values
    // just set by SQL.
    stock_part_record edited = *loaded;
    edited.nagash = QStringLiteral("typed");  // the role code box is shown but never written
    edited.name = QStringLiteral("پيچ شش گوش");
    edited.date = QStringLiteral("1402/02/02");
    // An emptied list has to delete the stored rows, while the untouched similar list has to be
    // kept; the counts below check both.
    edited.places.clear();
    edited.indicators.clear();
    s.save(edited, false, QStringLiteral("100"), QStringLiteral("پيچشش"));

    // Reads the whole row directly, because the columns set by SQL must be seen as stored and not
    // as the store reports them.
    db::row_set row = c.query(QStringLiteral("SELECT * FROM %1").arg(q("stock_part")));
    ASSERT_EQ(row.record_count(), 1);
    row.move_first();
    // 12.5 read as hundredths is 1250.
    EXPECT_EQ(text::hundredths_from(row.value(QStringLiteral("f_quantity"))), 1250);
    // Texts are trimmed before comparing, so padding up to the column's width does not matter.
    EXPECT_EQ(row.text(QStringLiteral("moein1")).trimmed(), QStringLiteral("M1"));
    EXPECT_EQ(row.text(QStringLiteral("taf6")).trimmed(), QStringLiteral("T6"));
    EXPECT_EQ(row.text(QStringLiteral("standard_ezo")).trimmed(), QStringLiteral("N"));
    EXPECT_EQ(row.integer(QStringLiteral("last_sale")), 990);
    EXPECT_EQ(row.text(QStringLiteral("nagash")).trimmed(), QStringLiteral("R7"));
    EXPECT_EQ(row.text(QStringLiteral("date")), QStringLiteral("1402/02/02"));  // an edited item keeps the typed date
    EXPECT_EQ(count(c, QStringLiteral("stock_part_place")), 0);
    EXPECT_EQ(count(c, QStringLiteral("stock_part_similar")), 1);
    EXPECT_EQ(count(c, QStringLiteral("stock_carbar_control"), q("amal") + " = ?", {amal::update}), 1);
    // The edit has to renew the stamp as the first save did.
    EXPECT_NE(get_table_status_time(c, QStringLiteral("stock_part"), 1), first_stamp);
}

TEST_P(stock_part_store_test, duplicate_code_or_name_is_refused_even_inside_the_transaction) {
    db::connection& c = conn();
    stock_part_store s = store();
    s.save(item(QStringLiteral("100"), QStringLiteral("پيچ")), true, {}, {});
    // Another user saved the same code after this screen's checks: the save refuses it whole.
    try {
        // The code differs from the stored one only by a blank and the name is new, so the code
        // alone can cause the refusal.
        s.save(item(QStringLiteral(" 100"), QStringLiteral("مهره")), true, {}, {});
        // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
        FAIL() << "duplicate code saved";
    } catch (const refusal& e) {
        EXPECT_EQ(e.message(), item_texts::part::code_taken);
        EXPECT_EQ(e.focus(), QStringLiteral("mnumber"));
    }
    try {
        // The reverse case: a free code with a name already in use.
        s.save(item(QStringLiteral("101"), QStringLiteral("پيچ")), true, {}, {});
        FAIL() << "duplicate name saved";
    } catch (const refusal& e) {
        EXPECT_EQ(e.message(), item_texts::part::name_taken);
    }
    EXPECT_EQ(count(c, QStringLiteral("stock_part")), 1);
    // One place row means that the refused saves left no satellites behind either.
    EXPECT_EQ(count(c, QStringLiteral("stock_part_place")), 1);
    // The same code in another company is another item.
    stock_part_store other(masterdata_test::context(c, 2));
    other.save(item(QStringLiteral("100"), QStringLiteral("پيچ")), true, {}, {});
    EXPECT_EQ(count(c, QStringLiteral("stock_part")), 2);
}

TEST_P(stock_part_store_test, failure_while_saving_satellites_leaves_everything_as_it_was) {
    db::connection& c = conn();
    stock_part_store s = store();
    s.save(item(QStringLiteral("100"), QStringLiteral("پيچ")), true, {}, {});
    const QString stamp = get_table_status_time(c, QStringLiteral("stock_part"), 1);
    stock_part_record edited = *s.load(QStringLiteral("100"));
    // With the indicator table gone, the save breaks when it reaches the indicators, in the middle
    // of its work.
    c.exec(QStringLiteral("DROP TABLE %1").arg(q("stock_part_shakhes")));
    edited.name = QStringLiteral("پيچ تازه");
    // Clearing the places makes a partial save visible: if their delete were not rolled back, the
    // count below would be 0.
    edited.places.clear();
    EXPECT_THROW(s.save(edited, false, QStringLiteral("100"), QStringLiteral("پيچ")), db::db_error);
    // Depth 0 means the failed save closed its transaction; one left open would take in whatever
    // is written next.
    EXPECT_EQ(c.transaction_depth(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT %1 FROM %2").arg(q("name"), q("stock_part"))).toString(),
              QStringLiteral("پيچ"));
    EXPECT_EQ(count(c, QStringLiteral("stock_part_place")), 1);
    // The single audit row is the one from the first save; the failed edit leaves none.
    EXPECT_EQ(count(c, QStringLiteral("stock_carbar_control")), 1);
    EXPECT_EQ(get_table_status_time(c, QStringLiteral("stock_part"), 1), stamp);
}

TEST_P(stock_part_store_test, delete_removes_satellites_and_own_pictures_only) {
    db::connection& c = conn();
    stock_part_store s = store();
    s.save(item(QStringLiteral("100"), QStringLiteral("پيچ")), true, {}, {});
    // Two pictures with the same company, number and position that differ only in no_sanad, so one
    // being left shows that the delete looks at the kind as well as the number.
    for (int kind : {40, 41}) {
        c.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (1, ?, '100', 1)")
                   .arg(q("pictures"), q("company"), q("no_sanad"), q("number"), q("radif")),
               {kind});
    }
    s.remove(QStringLiteral("100"));
    for (const char* t : {"stock_part", "stock_part_place", "stock_part_similar", "stock_part_shakhes"})
        EXPECT_EQ(count(c, QString::fromLatin1(t)), 0) << t;
    EXPECT_EQ(count(c, QStringLiteral("pictures")), 1);  // the picture of another kind stays
    // This text is spelt with the Persian kaf, while the text of a save uses the Arabic one. The
    // two literals look alike but do not compare equal, so neither can be copied over the other.
    EXPECT_EQ(count(c, QStringLiteral("stock_carbar_control"), q("amal") + " = ? AND " + q("attach") + " = ?",
                    {amal::remove, QStringLiteral("تعريف کالا کد 100")}),
              1);
}

TEST_P(stock_part_store_test, navigation_walks_codes_and_stops_at_the_ends) {
    db::connection& c = conn();
    // Inserted out of order, so the results below cannot come from the order of insertion.
    for (const char* code : {"300", "100", "200"})
        masterdata_test::add_item(c, QString::fromLatin1(code), QString::fromLatin1(code));
    // Code 150 of company 2 lies between 100 and 200; a walk that ignored the company would stop
    // at it.
    masterdata_test::add_item(c, QStringLiteral("150"), QStringLiteral("x"), 2);
    stock_part_store s = store();
    EXPECT_EQ(s.first_code().value(), QStringLiteral("100"));
    EXPECT_EQ(s.last_code().value(), QStringLiteral("300"));
    EXPECT_EQ(s.next_code(QStringLiteral("100")).value(), QStringLiteral("200"));
    EXPECT_EQ(s.previous_code(QStringLiteral("200")).value(), QStringLiteral("100"));
    // Past either end the result is an empty optional, with no wrapping round to the other end.
    EXPECT_FALSE(s.next_code(QStringLiteral("300")));
    EXPECT_FALSE(s.previous_code(QStringLiteral("100")));
    EXPECT_EQ(s.find_code_by(QStringLiteral("number"), QStringLiteral(" 200 ")).value(), QStringLiteral("200"));
    // A column name cannot be bound like a value, so a name that is no known column gives no
    // result.
    EXPECT_FALSE(s.find_code_by(QStringLiteral("name; drop table x"), QStringLiteral("1")));
    // Codes order by their characters on both back-ends: "-" sorts before the digits.
    masterdata_test::add_item(c, QStringLiteral("10-5"), QStringLiteral("y"));
    // A language-aware order may pass over the hyphen and read 10-5 as 105, between 100 and 200.
    // By characters "-" comes before "0", so 10-5 stands ahead of 100 and the code after 100 is
    // still 200.
    EXPECT_EQ(s.next_code(QStringLiteral("100")).value(), QStringLiteral("200"));
    EXPECT_EQ(s.first_code().value(), QStringLiteral("10-5"));
}

TEST_P(stock_part_store_test, proposed_codes_follow_the_settings) {
    db::connection& c = conn();
    // Widths of 2 for the first two levels, 0 for band1 and 4 for the counter, joined by "-".
    c.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) VALUES (1, 2, 2, 0, 4, '-')")
               .arg(q("stock_setup"), q("company"), q("tabag"), q("band"), q("band1"), q("counter"), q("separator")));
    // The record holds the entries' texts and the proposed code uses their codes, so the two list
    // entries must exist before a code is proposed: these texts lead to 01 and 07.
    masterdata_test::add_list_entry(c, 15, QStringLiteral("01"), QStringLiteral("فلزات"));
    masterdata_test::add_list_entry(c, 16, QStringLiteral("07"), QStringLiteral("پيچ"));
    stock_part_store s = store();
    stock_part_record r;
    r.tabag = QStringLiteral("فلزات");
    r.band = QStringLiteral("پيچ");
    EXPECT_EQ(s.propose_code(s.code_settings(), r), QStringLiteral("01-07-0001"));
    // Puts the greatest code of the group in place by SQL, with the same class and group texts as
    // the record; its counter 0041 makes the next proposal 0042.
    c.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES ('01-07-0041', 'a', ?, ?, 1)")
               .arg(q("stock_part"), q("number"), q("name"), q("tabag"), q("band"), q("company")),
           {r.tabag, r.band});
    EXPECT_EQ(s.propose_code(s.code_settings(), r), QStringLiteral("01-07-0042"));
}

// A TEST_P case runs only where its fixture is instantiated; this does it for the whole fixture,
// so the case below runs on both back-ends too.
ZAVLIN_BOTH_BACKENDS(stock_part_store_test);

// The checks run before an item is written hold every picker to its coded list of the company:
// however the picker was left, an unlisted unit, class, group or country is not stored.
TEST_P(stock_part_store_test, the_checks_before_a_save_refuse_a_picker_value_not_in_its_list) {
    db::connection& c = conn();
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    // The sample item's unit is put on the list first, so that the cases for the other pickers are
    // not refused because of the unit.
    masterdata_test::add_list_entry(c, 19, QStringLiteral("1"), QStringLiteral("عدد"));
    stock_part_store s = store();
    // The member pointer lets one loop set and check four different fields; kind is the list a
    // picker draws on and box is the focus name expected in a refusal.
    const struct {
        const char* what;
        QString stock_part_record::*field;
        int kind;
        const char* box;
    } pickers[] = {{"unit", &stock_part_record::unit1, 19, "munit1"},
                   {"class", &stock_part_record::tabag, 15, "mtabag"},
                   {"group", &stock_part_record::band, 16, "mband"},
                   {"country", &stock_part_record::country, 18, "mcountry"}};
    for (const auto& p : pickers) {
        masterdata_test::add_list_entry(c, p.kind, QStringLiteral("2"), QStringLiteral("فهرست شده"));
        // The same kind of list gets an entry in company 2 that company 1 must not accept.
        masterdata_test::add_list_entry(c, p.kind, QStringLiteral("3"), QStringLiteral("شرکت ديگر"), 2);
        // Stands for the record as the screen loaded it, holding a value that no list contains.
        const stock_part_record loaded = [&] {
            stock_part_record l = item(QStringLiteral("100"), QStringLiteral("پيچ"));
            l.*p.field = QStringLiteral("قديمي");  // stored before its entry left the list
            return l;
        }();
        // Returns "saved" when the checks pass and otherwise the focus name of the refusal, so one
        // comparison covers both results.
        auto check = [&](const QString& value) -> QString {
            stock_part_record r = item(QStringLiteral("101"), QStringLiteral("مهره"));
            r.*p.field = value;
            try {
                // check_item only checks; the table is still empty at the end of the test, even
                // after the cases that pass.
                check_item(s, r, loaded, true);
                return QStringLiteral("saved");
            } catch (const refusal& e) {
                EXPECT_EQ(e.message(), invalid) << p.what;
                return e.focus();
            }
        };
        const QString refused = QString::fromLatin1(p.box);
        EXPECT_EQ(check(QStringLiteral("ناموجود")), refused) << p.what;
        EXPECT_EQ(check(QStringLiteral("شرکت ديگر")), refused) << p.what << ": another company's entry";
        // Blanks around a listed value do not count, and in the next case a picker left blank is
        // accepted.
        EXPECT_EQ(check(QStringLiteral(" فهرست شده ")), QStringLiteral("saved")) << p.what;
        EXPECT_EQ(check(QStringLiteral(" ")), QStringLiteral("saved")) << p.what;
        // The value is on no list but equals the loaded one apart from a trailing blank, so an old
        // item can still be edited without choosing anew.
        EXPECT_EQ(check(QStringLiteral("قديمي ")), QStringLiteral("saved")) << p.what << ": the loaded value";
    }
    EXPECT_EQ(count(c, QStringLiteral("stock_part")), 0);
}
