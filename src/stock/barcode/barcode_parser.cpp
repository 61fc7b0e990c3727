/*
 * Decides which kind of code a scanned text is, hands GS1 and HIBC text to their own readers, and
 * handles bare GTIN numbers itself. It also holds the date, check digit and check character
 * arithmetic that the readers can share, and the clerk's sentence for each fault. Failures travel
 * in the reading's error fields, not as exceptions. Readings hold views into the scanned text, so
 * that text must outlive both the reading and the call to fault_message.
 */
#include "stock/barcode/barcode_parser.h"

#include <array>

#include "stock/barcode/barcode_detail.h"

namespace stock::barcode {

namespace detail {

// The result lies from 49 years behind to 50 years ahead of the reference. Against 2026, 76 is 50
// ahead and gives 2076, while 77 is 51 ahead and gives 1977. Against 2060, 11 gives 2011 but 10,
// being 50 behind, gives 2110.
int full_year(int yy, int reference_year) {
    const int current = reference_year % 100;
    int century = reference_year - current;
    const int diff = yy - current;
    if (diff >= 51) century -= 100;
    if (diff <= -50) century += 100;
    return century + yy;
}

// `month` must be 1 to 12, as it indexes the table directly; both date readers ensure this before
// calling.
int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// `out` is written only on success, so a refused date leaves the caller's value as it was.
bool read_yymmdd(std::string_view s, int reference_year, bool day_may_be_zero, code_date& out) {
    if (s.size() != 6 || !all_digits(s)) return false;
    const int y = full_year(two(s, 0), reference_year), m = two(s, 2), d = two(s, 4);
    if (m < 1 || m > 12) return false;
    // Day 0 depends on the flag alone, and other days are checked against the real month length.
    // This needs the full year, since only that tells whether February has 29 days: with reference
    // 2026, 240229 passes and 260229 is refused.
    if (d == 0 ? !day_may_be_zero : d > days_in_month(y, m)) return false;
    out = {std::int16_t(y), std::int8_t(m), std::int8_t(d)};
    return true;
}

bool read_yyjjj(std::string_view s, int reference_year, code_date& out) {
    if (s.size() != 5 || !all_digits(s)) return false;
    const int y = full_year(two(s, 0), reference_year);
    int day = int(digits_value(s.substr(2)));
    if (day < 1) return false;
    // Takes off whole months until the rest fits into one. With reference 2026, 26060 goes 60 - 31
    // = 29, then 29 - 28 = 1, giving 1 March; 24060 stops at 29 February. Day 366 of a common year
    // still has 1 left after December and is refused.
    for (int m = 1; m <= 12; ++m) {
        const int len = days_in_month(y, m);
        if (day <= len) {
            out = {std::int16_t(y), std::int8_t(m), std::int8_t(day)};
            return true;
        }
        day -= len;
    }
    return false;
}

}  // namespace detail

namespace {

using namespace detail;

// Symbology identifiers ("]" + letter + digit) that announce GS1 data.
bool gs1_identifier(std::string_view id) {
    return id == "]C1" || id == "]e0" || id == "]d2" || id == "]Q3" || id == "]J1";
}

bool bare_gtin_length(std::size_t n) {
    return n == 8 || n == 12 || n == 13 || n == 14;
}

}  // namespace

reading parse(std::string_view code, int reference_year) {
    reading r;
    // Blanks that a keyboard or a file adds around a code. A space at the end may be the check
    // character of an HIBC code (its value is 38), so it stays when it is the right one.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!code.empty() && blank(code.front())) code.remove_prefix(1);
    while (!code.empty() && code.back() != ' ' && blank(code.back())) code.remove_suffix(1);
    // Each pass drops one blank and tests again against the shorter text. For "+AU" the values 41
    // + 10 + 30 make 81, and 81 % 43 is 38, the space, so "+AU " keeps its last character while a
    // second space after it is removed.
    while (!code.empty() && blank(code.back()) &&
           !(code.back() == ' ' && code.find('+') < 4 && hibc_check_character(code.substr(0, code.size() - 1)) == ' '))
        code.remove_suffix(1);
    if (code.empty()) return fail(r, fault::empty);

    bool announced_gs1 = false;
    // Any identifier of this shape is removed, but only the GS1 ones are remembered, because that
    // changes how an all-digit text is read below.
    if (code.size() >= 3 && code[0] == ']' && is_digit(code[2])) {
        announced_gs1 = gs1_identifier(code.substr(0, 3));
        code.remove_prefix(3);
        // Needed before code[0] is read: an identifier may stand alone with nothing after it.
        if (code.empty()) return fail(r, fault::empty);
    }

    if (code[0] == '+') {
        parse_hibc(code, reference_year, r);
        return r;
    }
    if (code[0] == '(') {
        parse_gs1(code, true, reference_year, r);
        return r;
    }
    // An all-digit text can be both a GTIN and a GS1 string. "17260131" alone is tested as a
    // GTIN-8, but after "]d2" it is identifier 17 with the date 260131. The kind is set before the
    // check digit is tested, so a failed reading still tells what was tried, with gtin left empty.
    if (!announced_gs1 && bare_gtin_length(code.size()) && all_digits(code)) {
        r.kind = code_kind::gtin;
        if (!gs1_check_digit_ok(code)) return fail(r, fault::gtin_check_digit);
        r.gtin = code;
        return r;
    }
    if (is_digit(code[0]) || code[0] == '\x1d') {
        parse_gs1(code, false, reference_year, r);
        return r;
    }
    return fail(r, fault::unknown_format, {}, 0);
}

reading parse(const QString& code, int reference_year, std::string& bytes) {
    bytes.clear();
    bytes.reserve(std::size_t(code.size()));
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char16_t u = code[i].unicode();
        // Stops at the first such character and records its index in the QString. `bytes` then
        // holds only the characters before it. The limit also makes the narrowing to char below
        // exact.
        if (u >= 128) {
            reading r;
            return fail(r, fault::not_ascii, {}, int(i));
        }
        bytes.push_back(char(u));
    }
    return parse(std::string_view(bytes), reference_year);
}

// Weights 3, 1, 3 and so on run from the right, so one routine serves numbers of any length.
// "1234567" gives 21 + 6 + 15 + 4 + 9 + 2 + 3 = 60; the outer % 10 turns the resulting 10 into 0.
int gs1_check_digit(std::string_view digits) {
    int sum = 0;
    int weight = 3;
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (!is_digit(digits[i])) return -1;
        sum += (digits[i] - '0') * weight;
        weight = 4 - weight;
    }
    return (10 - sum % 10) % 10;
}

// A non-digit inside the number makes gs1_check_digit return -1, which equals no digit, so the
// answer is false.
bool gs1_check_digit_ok(std::string_view number) {
    if (number.size() < 2 || !is_digit(number.back())) return false;
    return gs1_check_digit(number.substr(0, number.size() - 1)) == number.back() - '0';
}

int hibc_value(char c) {
    static constexpr std::array<std::int8_t, 128> values = [] {
        std::array<std::int8_t, 128> v{};
        for (auto& x : v) x = -1;
        for (std::size_t i = 0; i < hibc_characters.size(); ++i) v[std::size_t(hibc_characters[i])] = std::int8_t(i);
        return v;
    }();
    // char may be signed; the cast keeps bytes from 128 up from becoming negative indexes.
    const auto u = static_cast<unsigned char>(c);
    return u < 128 ? values[u] : -1;
}

// The plain sum of values has no weights: "+A1" gives 41 + 10 + 1 = 52, and 52 % 43 = 9, the
// character '9'. The failure result is the NUL character, not the digit '0', which is a valid
// check character.
char hibc_check_character(std::string_view text) {
    int sum = 0;
    for (char c : text) {
        const int v = hibc_value(c);
        if (v < 0) return 0;
        sum += v;
    }
    return hibc_characters[std::size_t(sum % 43)];
}

// The ok() and kind tests matter because check and link both default to 0 and would compare equal
// in two readings that never set them.
bool hibc_linked(const reading& primary, const reading& secondary) {
    return primary.ok() && secondary.ok() && primary.kind == code_kind::hibc_primary &&
           secondary.kind == code_kind::hibc_secondary && primary.check == secondary.link;
}

QString fault_message(const reading& r) {
    const QString subject = QString::fromLatin1(r.error_subject.data(), qsizetype(r.error_subject.size()));
    // Stored positions count from 0; the clerk sees them counted from 1.
    const QString where = QString::number(r.error_position + 1);
    switch (r.error) {
        case fault::none:
            return {};
        case fault::empty:
            return QStringLiteral("باركد خالي است.");
        case fault::unknown_format:
            return QStringLiteral("باركد نه GS1 است نه HIBC و خوانده نمي‌شود.");
        case fault::not_ascii:
            return QStringLiteral(
                       "در جاي %1 باركد نويسه‌اي هست كه در باركد نمي‌آيد (شايد صفحه كليد فارسي "
                       "است).")
                .arg(where);
        case fault::gs1_unknown_ai:
            return QStringLiteral("شناسه كاربرد %1 در باركد GS1 شناخته نيست.").arg(subject);
        case fault::gs1_truncated_ai:
            return QStringLiteral("شناسه كاربرد آخر باركد GS1 ناقص است.");
        case fault::gs1_data_too_short:
            return QStringLiteral("داده شناسه كاربرد %1 كوتاه‌تر از طول لازم است.")
                .arg(subject);
        case fault::gs1_data_too_long:
            return QStringLiteral(
                       "داده شناسه كاربرد %1 از حد مجاز بلندتر است؛ شايد جداكننده گروه (FNC1) پس از آن نيامده است.")
                .arg(subject);
        case fault::gs1_empty_data:
            return QStringLiteral("شناسه كاربرد %1 داده ندارد.").arg(subject);
        case fault::gs1_not_numeric:
            return QStringLiteral("داده شناسه كاربرد %1 بايد فقط رقم باشد.").arg(subject);
        case fault::gs1_bad_character:
            return QStringLiteral("داده شناسه كاربرد %1 نويسه غير مجاز دارد.").arg(subject);
        case fault::gs1_check_digit:
            return QStringLiteral("رقم كنترل شناسه كاربرد %1 درست نيست.").arg(subject);
        case fault::gs1_bad_date:
            return QStringLiteral("تاريخ شناسه كاربرد %1 درست نيست.").arg(subject);
        case fault::gs1_bad_decimal_indicator:
            return QStringLiteral("رقم جاي مميز در شناسه كاربرد %1 درست نيست.").arg(subject);
        case fault::gs1_conflicting_ai:
            return QStringLiteral("شناسه كاربرد %1 دو بار با دو مقدار متفاوت آمده است.").arg(subject);
        case fault::gs1_too_many_elements:
            return QStringLiteral("باركد GS1 بيش از %1 جزء دارد.").arg(max_elements);
        case fault::gtin_check_digit:
            return QStringLiteral("رقم كنترل GTIN درست نيست.");
        case fault::hibc_bad_character:
            return QStringLiteral("در جاي %1 باركد HIBC نويسه غير مجاز هست.").arg(where);
        case fault::hibc_too_short:
            return QStringLiteral("باركد HIBC كوتاه‌تر از حد لازم است.");
        case fault::hibc_check_character:
            return QStringLiteral("نويسه كنترل باركد HIBC درست نيست (بايد %1 باشد).").arg(subject);
        case fault::hibc_bad_labeler:
            return QStringLiteral("كد توليدكننده (LIC) باركد HIBC درست نيست.");
        case fault::hibc_bad_product:
            return QStringLiteral("كد كالاي باركد HIBC درست نيست.");
        case fault::hibc_bad_unit:
            return QStringLiteral("رقم واحد بسته‌بندي باركد HIBC درست نيست.");
        case fault::hibc_bad_date:
            return QStringLiteral("تاريخ باركد HIBC درست نيست.");
        case fault::hibc_bad_quantity:
            return QStringLiteral("تعداد باركد HIBC درست نيست.");
        case fault::hibc_lot_too_long:
            return QStringLiteral("سري ساخت يا سريال باركد HIBC از 18 نويسه بلندتر است.");
        case fault::hibc_bad_supplement:
            return QStringLiteral("بخش تكميلي %1 باركد HIBC شناخته نيست.").arg(subject);
    }
    // Each enumerator returns inside the switch, so only a value outside the enum gets here. A new
    // fault needs its own case, or the clerk sees an empty sentence as for a good reading.
    return {};
}

}  // namespace stock::barcode
