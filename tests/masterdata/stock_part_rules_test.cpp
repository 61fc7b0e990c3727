/*
 * Checks the item and warehouse rules on plain values, without a database: building codes and
 * names, checking fields and duplicates, and parsing numbers. What a rule would need from storage
 * is passed in, the greatest existing code as an optional and the duplicate lookups as callables.
 * The code and field checks run from tables of cases, so a new rule value usually needs only
 * another row.
 */
#include "item_texts.h"
#include "masterdata/stock_part_rules.h"

#include <gtest/gtest.h>

#include "masterdata/stock_stock_rules.h"

using namespace masterdata;

namespace {

// Takes the widths of the two code levels and of the counter, then the separator; any other
// setting keeps its default.
item_code_settings settings(int tabag, int band, int counter, const QString& sep) {
    item_code_settings s;
    s.tabag = tabag;
    s.band = band;
    s.counter = counter;
    s.separator = sep;
    return s;
}

}  // namespace

TEST(stock_part_rules, item_codes_are_built_from_class_group_and_counter) {
    struct code_case {
        const char* what;
        item_code_settings s;
        std::array<QString, 4> levels;
        std::optional<QString> greatest;
        QString expected;
    };
    // With widths 2, 2 and 4 and "-", the levels 01 and 07 give the prefix "01-07-". The greatest
    // code 01-07-0041 leaves the counter 0041, so the next code ends in 0042. A counter that is
    // not a number starts again at 1, and 9999 grows to 10000 rather than being cut to four
    // digits.
    const std::vector<code_case> cases{
        {"next in group", settings(2, 2, 4, "-"), {"01", "07", "", ""}, QString("01-07-0041"), "01-07-0042"},
        {"first in group", settings(2, 2, 4, "-"), {"01", "07", "", ""}, std::nullopt, "01-07-0001"},
        {"class code 00 adds nothing", settings(2, 2, 3, "_"), {"00", "05", "", ""}, std::nullopt, "05_001"},
        {"letters restart the counter",
         settings(2, 2, 4, "-"),
         {"01", "07", "", ""},
         QString("01-07-00AB"),
         "01-07-0001"},
        {"counter outgrows its width",
         settings(2, 2, 4, "-"),
         {"01", "07", "", ""},
         QString("01-07-9999"),
         "01-07-10000"},
        {"blank separator joins directly", settings(2, 2, 2, ""), {"10", "20", "", ""}, QString("102004"), "102005"},
    };
    for (const code_case& c : cases) EXPECT_EQ(build_grouped_code(c.s, c.levels, c.greatest), c.expected) << c.what;

    // Plain numbering: the greatest code read whole, plus 1, padded to the counter's width.
    struct plain_case {
        int counter;
        std::optional<QString> greatest;
        const char* expected;
    };
    // Width 0 means no padding, so the first code is plain 1. The width is a minimum: 12345 under
    // width 3 becomes 12346, and AB12, which is no number, restarts at 0001.
    for (const plain_case& c : std::vector<plain_case>{{5, QString("00120"), "00121"},
                                                       {5, std::nullopt, "00001"},
                                                       {0, std::nullopt, "1"},
                                                       {0, QString("41"), "42"},
                                                       {3, QString("12345"), "12346"},
                                                       {4, QString("AB12"), "0001"}})
        EXPECT_EQ(next_plain_code(settings(0, 0, c.counter, "_"), c.greatest), QString::fromLatin1(c.expected))
            << c.counter << " " << c.greatest.value_or(QString()).toStdString();
}

TEST(stock_part_rules, save_checks_run_in_order_with_their_messages) {
    // This record passes all field checks, so in the cases below the one changed field is the only
    // possible cause of a failure.
    stock_part_record ok;
    ok.number = QStringLiteral("100");
    ok.name = QStringLiteral("پيچ");
    ok.unit = QStringLiteral("عدد");
    EXPECT_FALSE(check_item_fields(ok));

    struct field_case {
        std::function<void(stock_part_record&)> change;
        QString message;
        QString focus;
    };
    // A text of spaces, tabs or carriage returns counts as missing, just like an empty one. Both
    // factors share a message, so the focus name is what tells them apart.
    const std::vector<field_case> cases{
        {[](stock_part_record& r) { r.number = QStringLiteral("   "); }, item_texts::part::no_code,
         QStringLiteral("mnumber")},
        {[](stock_part_record& r) { r.name = QStringLiteral("\t\r "); }, item_texts::part::no_name,
         QStringLiteral("mname")},
        {[](stock_part_record& r) { r.unit.clear(); }, item_texts::part::no_unit, QStringLiteral("munit")},
        {[](stock_part_record& r) { r.zarib1 = *record_quantity::parse(u"100000"); }, item_texts::part::factor_too_large,
         QStringLiteral("mzarib1")},
        {[](stock_part_record& r) { r.zarib2 = *record_quantity::parse(u"100000"); }, item_texts::part::factor_too_large,
         QStringLiteral("mzarib2")},
    };
    for (const field_case& c : cases) {
        // A fresh copy for each case keeps one case's change out of the next.
        stock_part_record r = ok;
        c.change(r);
        const auto f = check_item_fields(r);
        // Stops here when nothing was reported, as the lines below read through the optional.
        ASSERT_TRUE(f);
        EXPECT_EQ(f->message, c.message);
        EXPECT_EQ(f->focus, c.focus);
    }
    stock_part_record max = ok;
    max.zarib1 = *record_quantity::parse(u"99999.99");  // 99999.99 is accepted
    EXPECT_FALSE(check_item_fields(max));

    // Duplicates are asked only for a new code or name; blanks around the code are no change.
    int asked = 0;
    // Answers "taken" to whatever it is asked, so an edit can pass only if neither lookup is
    // called; the counter confirms that.
    auto taken = [&](const QString&) {
        ++asked;
        return true;
    };
    stock_part_record edited = ok;
    edited.number = QStringLiteral("  100 ");
    EXPECT_FALSE(check_item_duplicates(edited, false, QStringLiteral("100"), QStringLiteral("پيچ"), taken, taken));
    EXPECT_EQ(asked, 0);
    // A new item has no earlier code or name, so the lookups are asked. Both would object here,
    // and the code's message is the one returned.
    const auto dup = check_item_duplicates(ok, true, {}, {}, taken, taken);
    ASSERT_TRUE(dup);
    EXPECT_EQ(dup->message, item_texts::part::code_taken);
}

TEST(stock_part_rules, numbers_parse_strictly_and_names_are_built_from_groups) {
    qint64 v = 0;
    // The grouping comma is dropped and the third decimal is rounded: 1234.567 is 123456.7
    // hundredths, which gives 123457.
    EXPECT_TRUE(text::parse_hundredths(QStringLiteral("1,234.567"), v));
    EXPECT_EQ(v, 123457);
    // A half rounds up, so 1234.5 becomes 1235.
    EXPECT_TRUE(text::parse_whole(QStringLiteral("1234.5"), v));
    EXPECT_EQ(v, 1235);
    // v still holds 1235 from the line above, so the 0 shows that empty text is accepted and
    // written as zero.
    EXPECT_TRUE(text::parse_whole(QStringLiteral(""), v));
    EXPECT_EQ(v, 0);
    // A letter among the digits refuses the whole text; it is not read as 12.
    EXPECT_FALSE(text::parse_whole(QStringLiteral("12a5"), v));
    EXPECT_EQ(text::hundredths_literal(123457), QStringLiteral("1234.57"));
    EXPECT_EQ(text::clean(QStringLiteral(" a\tb\rc ")), QStringLiteral("abc"));

    stock_part_record r;
    r.tabag = QStringLiteral("A");
    r.band = QStringLiteral("B");
    r.country = QStringLiteral("C");
    // The unset parts between band and country still leave their blanks, hence three spaces before
    // C.
    EXPECT_EQ(build_item_name(r), QStringLiteral("A B   C"));

    EXPECT_EQ(pad_warehouse_code(QStringLiteral("7")), QStringLiteral("007"));
    // Blanks inside the code go too: " 1 2" becomes 12 and is then padded to 012.
    EXPECT_EQ(pad_warehouse_code(QStringLiteral(" 1 2")), QStringLiteral("012"));
    stock_stock_record w;
    // The name and the calculate value are filled, so only the code can be refused: 000 counts as
    // no code at all.
    w.serial = QStringLiteral("000");
    w.name = QStringLiteral("مركزي");
    w.calculate = QStringLiteral("FIFO");
    ASSERT_TRUE(check_warehouse_fields(w));
    EXPECT_EQ(check_warehouse_fields(w)->message, item_texts::stock::no_code);
}
