// The package-code reader against the check-digit and element-string examples of the GS1 and HIBC
// supplier labelling standards, and against malformed codes of each kind.

#include "stock/barcode/barcode_parser.h"

#include <gtest/gtest.h>

#include <string>

using namespace stock::barcode;

namespace {

constexpr int year = 2026;
const std::string gs = "\x1d";

std::string s(std::string_view v) {
    return std::string(v);
}

TEST(barcode_check_digits, gs1_and_hibc_published_examples) {
    // GS1: GTIN-13, GTIN-14, GTIN-8, GTIN-12 and SSCC examples with their check digits.
    struct {
        const char* number;
        int check;
    } gs1_cases[] = {{"629104150021", 3}, {"0950110153000", 3},     {"9501234567890", 3},    {"9638507", 4},
                     {"03600029145", 2},  {"37610425002123456", 9}, {"10614141123456789", 7}};
    for (const auto& c : gs1_cases) EXPECT_EQ(gs1_check_digit(c.number), c.check) << c.number;
    EXPECT_EQ(gs1_check_digit("12a4"), -1);
    EXPECT_TRUE(gs1_check_digit_ok("6291041500213"));
    EXPECT_FALSE(gs1_check_digit_ok("6291041500214"));

    // HIBC: the primary example of the labelling standard, and the character values of the set.
    EXPECT_EQ(hibc_check_character("+A123BJC5D6E71"), 'G');
    EXPECT_EQ(hibc_value('0'), 0);
    EXPECT_EQ(hibc_value('Z'), 35);
    EXPECT_EQ(hibc_value('%'), 42);
    EXPECT_EQ(hibc_value('a'), -1);
    EXPECT_EQ(hibc_check_character("+a"), 0);
}

TEST(barcode_parse, gs1_element_strings) {
    // Raw form with FNC1 as group separator, bracketed human-readable form, symbology identifiers.
    const std::string raw =
        "]C10109501101530003"
        "17140704"
        "10AB-123" +
        gs + "21X7" + gs + "3103000123";
    reading r = parse(raw, year);
    ASSERT_TRUE(r.ok()) << fault_message(r).toStdString();
    EXPECT_EQ(r.kind, code_kind::gs1);
    EXPECT_EQ(s(r.gtin), "09501101530003");
    EXPECT_EQ(r.expiry, (code_date{2014, 7, 4}));
    EXPECT_EQ(s(r.lot), "AB-123");
    EXPECT_EQ(s(r.serial), "X7");
    EXPECT_EQ(s(r.measure.ai), "3103");
    EXPECT_EQ(r.measure.digits, 123);
    EXPECT_EQ(r.measure.decimals, 3);  // 0.123 kg
    EXPECT_EQ(r.element_count, 5);

    const reading b = parse("(01)09501101530003(17)140704(10)AB-123(21)X7(3103)000123", year);
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(s(b.gtin), "09501101530003");
    EXPECT_EQ(s(b.lot), "AB-123");
    EXPECT_EQ(b.element_count, 5);

    // SSCC, count, production date and best-before, the variable field last without a separator.
    const std::string logistic =
        "00376104250021234569"
        "11251130"
        "15260228"
        "3712" +
        gs + "10LOT/9";
    const reading l = parse(logistic, year);
    ASSERT_TRUE(l.ok()) << fault_message(l).toStdString();
    EXPECT_EQ(s(l.sscc), "376104250021234569");
    EXPECT_EQ(l.production, (code_date{2025, 11, 30}));
    EXPECT_EQ(l.best_before, (code_date{2026, 2, 28}));
    EXPECT_EQ(l.quantity, 12);
    EXPECT_EQ(s(l.lot), "LOT/9");

    // Day 00 names the month only; the century follows the reference year.
    const reading d = parse(
        "0195012345678903"
        "17991200",
        year);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.expiry, (code_date{1999, 12, 0}));
    EXPECT_EQ(parse("019501234567890317760101", year).expiry.year, 2076);
    EXPECT_EQ(parse("019501234567890317770101", year).expiry.year, 1977);

    // A bare GTIN number, with and without a symbology identifier; content of a logistic unit.
    EXPECT_EQ(parse("6291041500213", year).kind, code_kind::gtin);
    EXPECT_EQ(s(parse("]E06291041500213", year).gtin), "6291041500213");
    EXPECT_EQ(s(parse("0210614141000415"
                      "3708",
                      year)
                    .gtin),
              "10614141000415");
}

TEST(barcode_parse, hibc_codes) {
    const reading p = parse("+A123BJC5D6E71G", year);
    ASSERT_TRUE(p.ok()) << fault_message(p).toStdString();
    EXPECT_EQ(p.kind, code_kind::hibc_primary);
    EXPECT_EQ(s(p.labeler), "A123");
    EXPECT_EQ(s(p.product), "BJC5D6E7");
    EXPECT_EQ(p.unit_of_measure, '1');
    EXPECT_EQ(p.check, 'G');

    // Secondary data of every date form, quantity, lot and serial; link character G of the primary.
    struct {
        std::string data;  // between "+" and the link character
        code_date expiry;
        std::int64_t quantity;
        const char* lot;
        const char* serial;
    } cases[] = {
        {"$$52001510X3", {2020, 1, 15}, -1, "10X3", ""},
        {"$$09051234", {2005, 9, 0}, -1, "1234", ""},
        {"$$2123125ABC", {2025, 12, 31}, -1, "ABC", ""},
        {"$$3251231ABC", {2025, 12, 31}, -1, "ABC", ""},
        {"$$42512312301", {2025, 12, 31}, -1, "01", ""},
        {"$$5240603", {2024, 2, 29}, -1, "3", ""},
        {"$$62406023L", {2024, 2, 29}, -1, "L", ""},
        {"$$7LOT1", {}, -1, "LOT1", ""},
        {"$$80112262406123", {2026, 12, 0}, 1, "2406123", ""},
        {"$$9001003250101X", {2025, 1, 1}, 100, "X", ""},
        {"$$+3251231SER9", {2025, 12, 31}, -1, "", "SER9"},
        {"$LOT42", {}, -1, "LOT42", ""},
        {"$+SN42", {}, -1, "", "SN42"},
        {"25032LOT", {2025, 2, 1}, -1, "LOT", ""},
        {"$$7L1/SA77/14D20270131/16D20250105", {2027, 1, 31}, -1, "L1", "A77"},
    };
    for (const auto& c : cases) {
        std::string code = "+" + c.data + "G";
        code += hibc_check_character(code);
        const reading r = parse(code, year);
        ASSERT_TRUE(r.ok()) << code << ": " << fault_message(r).toStdString();
        EXPECT_EQ(r.kind, code_kind::hibc_secondary) << code;
        EXPECT_EQ(r.expiry, c.expiry) << code;
        EXPECT_EQ(r.quantity, c.quantity) << code;
        EXPECT_EQ(s(r.lot), c.lot) << code;
        EXPECT_EQ(s(r.serial), c.serial) << code;
        EXPECT_TRUE(hibc_linked(p, r)) << code;
    }
    std::string with_made = "+$$7L1/16D20250105G";
    with_made += hibc_check_character(with_made);
    EXPECT_EQ(parse(with_made, year).production, (code_date{2025, 1, 5}));

    // The joined code: primary, "/", secondary data, one check character.
    const reading j = parse("+A123BJC5D6E71/$$52001510X3C", year);
    ASSERT_TRUE(j.ok()) << fault_message(j).toStdString();
    EXPECT_EQ(j.kind, code_kind::hibc_combined);
    EXPECT_EQ(s(j.product), "BJC5D6E7");
    EXPECT_EQ(s(j.lot), "10X3");
    EXPECT_EQ(j.expiry, (code_date{2020, 1, 15}));

    // A space can be the check character: it survives the trimming of blanks around a code.
    const reading spaced = parse("  +A123P0001501/$$3250711L00150 \r\n", year);
    EXPECT_TRUE(spaced.ok()) << fault_message(spaced).toStdString();
    EXPECT_EQ(spaced.check, ' ');
    EXPECT_TRUE(parse("+A123BJC5D6E71G  \r\n", year).ok());

    // A secondary code of another primary is not linked.
    std::string other = "+$$7L1H";
    other += hibc_check_character(other);
    EXPECT_FALSE(hibc_linked(p, parse(other, year)));
}

TEST(barcode_parse, malformed_codes_name_the_fault) {
    struct {
        std::string code;
        fault expected;
        const char* subject;
    } cases[] = {
        {"", fault::empty, ""},
        {"   ", fault::empty, ""},
        {"ABC", fault::unknown_format, ""},
        {"6291041500214", fault::gtin_check_digit, ""},
        {"0195012345678904", fault::gs1_check_digit, "01"},
        {"00376104250021234560", fault::gs1_check_digit, "00"},
        {"019501234567890", fault::gs1_data_too_short, "01"},
        {"0195012345678903"
         "17251340",
         fault::gs1_bad_date, "17"},
        {"0195012345678903"
         "17250230",
         fault::gs1_bad_date, "17"},
        {"0195012345678903"
         "1725123A",
         fault::gs1_not_numeric, "17"},
        {"0195012345678903"
         "10ABCDEFGHIJKLMNOPQRSTU",
         fault::gs1_data_too_long, "10"},
        {"0195012345678903"
         "10AB CD",
         fault::gs1_bad_character, "10"},
        {"0195012345678903"
         "10" +
             gs,
         fault::gs1_empty_data, "10"},
        {"0195012345678903"
         "3109000123",
         fault::gs1_bad_decimal_indicator, "3109"},
        {"0195012345678903"
         "3170000123",
         fault::gs1_unknown_ai, "3170"},
        {"0195012345678903"
         "14123456",
         fault::gs1_unknown_ai, "1412"},
        {"0195012345678903"
         "7",
         fault::gs1_truncated_ai, "7"},
        {"0195012345678903"
         "0195012345678910",
         fault::gs1_conflicting_ai, "01"},
        {"(01)95012345678903(10", fault::gs1_unknown_ai, "10"},
        {"+A123BJC5D6E71H", fault::hibc_check_character, "G"},
        {"+a123BJC5D6E71G", fault::hibc_bad_character, "a"},
        {"+M169", fault::hibc_check_character, "R"},
        {"+", fault::hibc_too_short, ""},
    };
    for (const auto& c : cases) {
        const reading r = parse(c.code, year);
        EXPECT_EQ(r.error, c.expected) << c.code;
        EXPECT_EQ(s(r.error_subject), c.subject) << c.code;
        EXPECT_FALSE(fault_message(r).isEmpty()) << c.code;
    }

    // HIBC faults behind a good check character: it is computed here so that the fault is the other.
    struct {
        std::string body;
        fault expected;
    } hibc[] = {
        {"+A12", fault::hibc_too_short},
        {"+A1-3BJC1", fault::hibc_bad_labeler},
        {"+A123BJC5D6E7X", fault::hibc_bad_unit},
        {"+A12312345678901234567890", fault::hibc_bad_product},
        {"+$$3251331LG", fault::hibc_bad_date},
        {"+$$1399LG", fault::hibc_bad_date},
        {"+$$524367LG", fault::hibc_bad_date},
        {"+$$8A1251231G", fault::hibc_bad_quantity},
        {"+$ABCDEFGHIJKLMNOPQRSG", fault::hibc_lot_too_long},
        {"+$L1/X12G", fault::hibc_bad_supplement},
        {"+-ABG", fault::unknown_format},
    };
    for (const auto& c : hibc) {
        const std::string code = c.body + hibc_check_character(c.body);
        EXPECT_EQ(parse(code, year).error, c.expected) << code;
    }

    // Typed text: a Persian letter is refused, not turned into another character.
    std::string bytes;
    const reading typed = parse(QStringLiteral("0195012345678903"
                                               "10ك1"),
                                year, bytes);
    EXPECT_EQ(typed.error, fault::not_ascii);
    EXPECT_EQ(typed.error_position, 18);
    EXPECT_EQ(fault_message(typed), QStringLiteral("در جاي 19 باركد نويسه‌اي هست كه در باركد نمي‌آيد (شايد صفحه "
                                                   "كليد فارسي است)."));
    EXPECT_EQ(fault_message(parse("0195012345678904", year)), QStringLiteral("رقم كنترل شناسه كاربرد 01 درست نيست."));
}

}  // namespace
