#pragma once

// Pieces shared by the GS1 and HIBC readers.

#include <string_view>

#include "stock/barcode/barcode_parser.h"

namespace stock::barcode::detail {

// The HIBC character set in the order of its modulo-43 values.
inline constexpr std::string_view hibc_characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

inline bool all_digits(std::string_view s) {
    for (char c : s)
        if (!is_digit(c)) return false;
    return true;
}

// The number of `s`, all digits and at most 18 of them (the caller checks).
inline std::int64_t digits_value(std::string_view s) {
    std::int64_t v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

inline int two(std::string_view s, std::size_t at) {
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

// Full year of a two-digit year by the GS1 century rule.
int full_year(int yy, int reference_year);

int days_in_month(int year, int month);

// YYMMDD; day 00 allowed when `day_may_be_zero`. false when not a date.
bool read_yymmdd(std::string_view s, int reference_year, bool day_may_be_zero, code_date& out);
// YYJJJ (day of the year); false when not a date.
bool read_yyjjj(std::string_view s, int reference_year, code_date& out);

inline reading& fail(reading& r, fault f, std::string_view subject = {}, int position = -1) {
    r.error = f;
    r.error_subject = subject;
    r.error_position = position;
    return r;
}

void parse_gs1(std::string_view code, bool bracketed, int reference_year, reading& r);
void parse_hibc(std::string_view code, int reference_year, reading& r);

}  // namespace stock::barcode::detail
