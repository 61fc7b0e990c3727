#pragma once

// Reading of scanned package codes: GS1 element strings (with or without a symbology identifier,
// the group separator standing for FNC1, or the bracketed human-readable form), plain GTIN-8/12/13/14
// numbers, and HIBC supplier labelling codes (primary, secondary and the two joined). No widget, no
// database: the collectors hand the text of a code here and read the fields back.
//
// A reading points into the text it was made from (std::string_view), so that parsing copies
// nothing; keep the text alive while the reading is used. A malformed code yields a reading whose
// `error` names the fault and `fault_message` gives the Persian sentence for the clerk.

#include <QString>
#include <cstdint>
#include <string_view>

namespace stock::barcode {

enum class code_kind : std::uint8_t {
    none,
    gs1,             // element string with application identifiers
    gtin,            // a bare GTIN-8, -12, -13 or -14 number
    hibc_primary,    // + labeler, product, unit of measure, check character
    hibc_secondary,  // + dates, quantity, lot or serial, link character, check character
    hibc_combined,   // primary / secondary in one code, one check character
};

enum class fault : std::uint8_t {
    none,
    empty,
    unknown_format,
    not_ascii,
    gs1_unknown_ai,
    gs1_truncated_ai,
    gs1_data_too_short,
    gs1_data_too_long,
    gs1_empty_data,
    gs1_not_numeric,
    gs1_bad_character,
    gs1_check_digit,
    gs1_bad_date,
    gs1_bad_decimal_indicator,
    gs1_conflicting_ai,
    gs1_too_many_elements,
    gtin_check_digit,
    hibc_bad_character,
    hibc_too_short,
    hibc_check_character,
    hibc_bad_labeler,
    hibc_bad_product,
    hibc_bad_unit,
    hibc_bad_date,
    hibc_bad_quantity,
    hibc_lot_too_long,
    hibc_bad_supplement,
};

// A calendar date of the Gregorian calendar as the code gives it; day 0 is a code that names only
// the month. year 0: no date.
struct code_date {
    std::int16_t year = 0;
    std::int8_t month = 0;
    std::int8_t day = 0;
    bool present() const { return year != 0; }
    bool operator==(const code_date&) const = default;
};

// A measure whose fourth identifier digit places the decimal point (GS1 310n to 369n).
struct code_measure {
    std::string_view ai;  // the four digits, e.g. "3103"
    std::int64_t digits = 0;
    std::int8_t decimals = -1;  // -1: no measure
    bool present() const { return decimals >= 0; }
};

struct gs1_element {
    std::string_view ai;
    std::string_view data;
};

inline constexpr int max_elements = 24;

struct reading {
    code_kind kind = code_kind::none;
    fault error = fault::none;
    std::string_view error_subject;  // the identifier, flag or expected character the fault is about
    int error_position = -1;         // 0-based offset in the code, where it is known

    std::string_view gtin;       // GS1 01 (or 02 when 01 is absent) or the bare number
    std::string_view sscc;       // GS1 00
    std::string_view lot;        // GS1 10, HIBC lot
    std::string_view serial;     // GS1 21, HIBC serial
    code_date expiry;            // GS1 17, HIBC expiry
    code_date production;        // GS1 11, HIBC manufacture date
    code_date best_before;       // GS1 15
    std::int64_t quantity = -1;  // GS1 30 or 37, HIBC quantity; -1 none
    code_measure measure;        // the first GS1 measure

    // HIBC
    std::string_view labeler;  // 4 characters
    std::string_view product;  // 1 to 18 characters
    char unit_of_measure = 0;
    char link = 0;   // the secondary code's link character (the primary's check character)
    char check = 0;  // the code's own check character

    gs1_element elements[max_elements];
    int element_count = 0;

    bool ok() const { return error == fault::none; }
};

// Reads one code. Two-digit years take their century by the GS1 rule against `reference_year`
// (the year of today, for a clerk): a year more than 50 ahead is of the previous century, one
// more than 49 behind of the next.
reading parse(std::string_view code, int reference_year);

// The same for typed text; characters beyond ASCII are refused (they are no code's characters).
// `bytes` receives the ASCII copy that the reading points into.
reading parse(const QString& code, int reference_year, std::string& bytes);

// The clerk's sentence for a failed reading; empty for a good one.
QString fault_message(const reading& r);

// GS1 modulo-10 check digit of `digits` (without the check digit); -1 when a character is no digit.
int gs1_check_digit(std::string_view digits);
// Whether the last digit of `number` is the check digit of the rest.
bool gs1_check_digit_ok(std::string_view number);

// HIBC modulo-43 value of a character (0 to 42), -1 when it is not of the HIBC character set.
int hibc_value(char c);
// The modulo-43 check character of `text`, 0 when a character is not of the set.
char hibc_check_character(std::string_view text);

// Whether a separately scanned secondary code belongs to the primary (its link character is the
// primary's check character).
bool hibc_linked(const reading& primary, const reading& secondary);

}  // namespace stock::barcode
