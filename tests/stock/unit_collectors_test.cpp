// The rules of the text-file, barcode-pair and joined unit-barcode collectors: reading a data
// collector's file in both forms, the pair checks in their order, the grouping of each collector
// and the invoice lines they hand over.

#include <gtest/gtest.h>

#include "stock/barcode/unit_collectors.h"

using namespace stock::barcode;

namespace {

TEST(unit_collectors, a_collector_file_reads_as_code_and_quantity_records_or_one_code_a_line) {
    struct {
        const char* bytes;
        bool only_barcode;
        std::vector<file_row> expected;
    } cases[] = {
        {"A1,2\r\nA1, 3 \r\n\"B,2\",5\r\n", false, {{"A1", {}, {}, "2"}, {"A1", {}, {}, "3"}, {"B,2", {}, {}, "5"}}},
        // A blank line is one empty field and shifts the pairing; a last code keeps no quantity.
        {"A1\r\n\r\n7,8\r\nZ", false, {{"A1", {}, {}, ""}, {"7", {}, {}, "8"}, {"Z", {}, {}, ""}}},
        // One-code-a-line read as records: every second line is the quantity of the one before.
        {"X1\r\n12345\r\n", false, {{"X1", {}, {}, "12345"}}},
        // One code a line: its first 32 characters, trimmed, quantity 1; commas are no separators.
        {"  C,9  \r\n0123456789012345678901234567890123456\n", true,
         {{"C,9", {}, {}, "1"}, {"01234567890123456789012345678901", {}, {}, "1"}}},
        {"", true, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_collector_file(QByteArray(c.bytes), c.only_barcode), c.expected) << c.bytes;
}

TEST(unit_collectors, totals_and_the_text_file_grouping) {
    EXPECT_EQ(leading_number(QStringLiteral(" 2.5kg")), *core::quantity::parse(u"2.5"));
    EXPECT_EQ(leading_number(QStringLiteral("-1.")), *core::quantity::parse(u"-1"));
    EXPECT_EQ(leading_number(QStringLiteral("x3")), core::quantity());
    EXPECT_EQ(whole_total_text(*core::quantity::parse(u"12345.6")), QStringLiteral("12,346"));
    EXPECT_EQ(whole_total_text(core::quantity()), QString());
    EXPECT_EQ(decimal_total_text(*core::quantity::parse(u"3")), QStringLiteral("3.0"));
    EXPECT_EQ(decimal_total_text(*core::quantity::parse(u"1234.25")), QStringLiteral("1,234.25"));
    // An edited quantity moves the label's total, each value read with two decimals at most.
    struct edit_case {
        const char *shown, *before, *after, *then;
    };
    const edit_case edits[] = {
        {"", "", "1.125", "1.13"},
        {"1.13", "", "1.125", "2.26"},
        {"12", "2.5", "3kg", "12.5"},
        {"1,234.25", "0.004", "", "1,234.25"},
        {"2.26", "1.125", "", "1.13"},
    };
    for (const edit_case& e : edits)
        EXPECT_EQ(edited_total_text(QString::fromLatin1(e.shown), QString::fromLatin1(e.before),
                                    QString::fromLatin1(e.after)),
                  QString::fromLatin1(e.then))
            << e.shown << " " << e.before << " " << e.after;

    // Rows of one code add up (each quantity losing its fraction); rows of one code with other
    // item cells stay apart; unidentified codes keep their blank item cells; ordered by code.
    const std::vector<file_row> g = group_file_rows({{"B", "P2", "ب", "2.5"},
                                                     {"A", "P1", "الف", "2"},
                                                     {"B", "P2", "ب", "1.5"},
                                                     {"A", "P1", "الف", "3"},
                                                     {"A", "", "", "5"},
                                                     {" A ", "P1", "الف", "x"}});
    const std::vector<file_row> expected = {
        {"A", "", "", "5"}, {"A", "P1", "الف", "5"}, {"B", "P2", "ب", "3"}};
    EXPECT_EQ(g, expected);
    EXPECT_EQ(file_invoice_line({"A", " P1 ", "الف", "5"}), QStringLiteral("P1\tالف\t5"));

    file_row typed{"Z", "old", "old", "7"};
    identify_typed(typed, std::nullopt);
    EXPECT_EQ(typed, (file_row{"Z", "", "", ""}));
    identify_typed(typed, std::pair{QStringLiteral("P9"), QStringLiteral("نه")});
    EXPECT_EQ(typed, (file_row{"Z", "P9", "نه", "1"}));
    file_row copied{"Z", "old", "old", "7"};
    identify_copied(copied, std::nullopt);
    EXPECT_EQ(copied, (file_row{"Z", "", "", "7"}));
}

TEST(unit_collectors, pairs_are_identified_by_their_g_code_and_checked_in_order) {
    struct {
        pair_row row;
        bool first_column;
        QString lookup;
        bool clear;
    } edits[] = {
        {{"G5", "N1", "", "", ""}, true, "G5", false},
        {{"N1", " G5 ", "", "", ""}, false, "G5", false},
        {{"N1", "G5", "", "", ""}, true, "", false},   // the edited cell holds no G code, the other does
        {{"", "G5", "", "", ""}, true, "", true},      // the first code emptied: the item goes, the quantity stays
        {{"N1", "x", "", "", ""}, false, "", true},    // no G code left
        {{"g5", "N1", "", "", ""}, true, "", true},    // lower case is no G code
    };
    for (const auto& e : edits) {
        const pair_edit out = pair_cell_edited(e.row, e.first_column);
        EXPECT_EQ(out.lookup, e.lookup) << e.row.barcode1.toStdString() << " " << e.row.barcode2.toStdString();
        EXPECT_EQ(out.clear_item, e.clear) << e.row.barcode1.toStdString() << " " << e.row.barcode2.toStdString();
    }

    const QString unidentified = QStringLiteral(" باركد شناسايي نشده است .... انتقال امكان پذير نيست ");
    const QString same = QStringLiteral(" هر دو باركد همسان وارد شده است .... انتقال امكان پذير نيست ");
    const QString no_n = QStringLiteral(" يکي از بارکد ها بايد با N شروع شود .... انتقال امكان پذير نيست ");
    struct {
        pair_row row;
        QString message;
    } checks[] = {
        {{"G5", "N1", "7", "هفت", "1"}, {}},
        {{"G5", "G6", "7", "هفت", "1"}, same},
        {{"G5", "", "7", "هفت", "1"}, no_n},
        {{"N1", "x1", "", "", ""}, unidentified},  // the unidentified message comes first
    };
    for (const auto& c : checks) {
        const auto r = check_pairs({{"G5", "N0", "7", "هفت", "1"}, c.row});
        if (c.message.isEmpty()) {
            EXPECT_FALSE(r);
        } else {
            ASSERT_TRUE(r);
            EXPECT_EQ(r->row, 1);
            EXPECT_EQ(r->message, c.message);
        }
    }

    // N code first is put in order; one line per item, ordered by item code as text, with the
    // number of its pairs and its N codes in row order (a repeated code counted twice).
    std::vector<pair_row> rows = {{"G5", "N1", "7", "هفت", "1"},  {" N2 ", "G5", "7", "هفت", "1"},
                                  {"G8", "N9", "12", "دوازده", "1"}, {"G5", "N3", "7", "هفت", "1"},
                                  {"G5", "N3", "7", "هفت", "1"}};
    order_pairs(rows);
    EXPECT_EQ(rows[1].barcode1, QStringLiteral("G5"));
    EXPECT_EQ(rows[1].barcode2, QStringLiteral("N2"));
    EXPECT_FALSE(check_pairs(rows));
    const std::vector<pair_group> g = group_pairs(rows);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].part, QStringLiteral("12"));
    EXPECT_EQ(g[1].part, QStringLiteral("7"));
    EXPECT_EQ(g[1].quantity, 4);
    EXPECT_EQ(g[1].serials, QStringLiteral("N1;N2;N3;N3"));

    const QString sale = unit_invoice_line(g[1].part, g[1].part_name, QStringLiteral("4"), g[1].serials, 4);
    const QStringList s = sale.split(QLatin1Char('\t'));
    ASSERT_EQ(s.size(), 26);
    EXPECT_EQ(s[0], QStringLiteral("7"));
    EXPECT_EQ(s[2], QStringLiteral("4"));
    EXPECT_EQ(s[25], QStringLiteral("N1;N2;N3;N3"));
    EXPECT_EQ(unit_invoice_line(QStringLiteral("7"), {}, {}, QStringLiteral("S"), 3).split(QLatin1Char('\t')).size(),
              23);
}

TEST(unit_collectors, joined_barcodes_group_per_item_and_long_lists_are_refused_whole) {
    const std::vector<joined_row> g = group_joined_rows({{"a", "X", "ايکس", "2"},
                                                         {"b", "Y", "وای", ""},
                                                         {"", "X", "ديگر", ""},
                                                         {" c ", "X", "", "0"},
                                                         {"d", "", "", ""}});
    const std::vector<joined_row> expected = {
        {"d", "", "", "1"}, {"a;;c", "X", "ايکس", "4"}, {"b", "Y", "وای", "1"}};
    EXPECT_EQ(g, expected);

    const QString unidentified = QStringLiteral(" کالا شناسايي نشده است .... انتقال امكان پذير نيست ");
    const QString too_long = QStringLiteral(
        " امكان انتقال به اطلاعات حواله انبار وجود ندارد ... طول رشته بزرگتر از 1000 كاركتر ميباشد ");
    struct {
        joined_row row;
        QString message;
    } cases[] = {
        {{QString(1000, QLatin1Char('a')), "X", "ايکس", "1"}, {}},
        {{QString(1001, QLatin1Char('a')), "X", "ايکس", "1"}, too_long},
        {{QString(1001, QLatin1Char('a')), "X", "", "1"}, unidentified},  // the name is tested first
    };
    for (const auto& c : cases) {
        const auto r = check_joined({{"z", "Z", "زد", "1"}, c.row});
        EXPECT_EQ(r ? r->message : QString(), c.message);
        if (r) {
            EXPECT_EQ(r->row, 1);
        }
    }
}

}  // namespace
