// HIBC supplier labelling codes. A primary code is "+", the labeler's four characters, the product
// number, the unit-of-measure digit and the check character; a secondary code is "+", its data, the
// link character and the check character; a joined code is the primary without its check
// character, "/", the secondary data and one check character over all of it. The secondary data
// is a Julian date and lot ("+YYJJJ..."), a lot ("$"), a serial ("$+"), or, after "$$" (serial:
// "$$+"), an optional quantity ("8" and two digits, "9" and five) and an expiry date whose form a
// flag names (none: MMYY; 2 MMDDYY; 3 YYMMDD; 4 YYMMDDHH; 5 YYJJJ; 6 YYJJJHH; 7 no date), then the
// lot or serial; supplementary fields follow after "/" ("S" serial, "14D" expiry and "16D"
// manufacture date as YYYYMMDD).

#include "stock/barcode/barcode_detail.h"

namespace stock::barcode::detail {

namespace {

constexpr std::size_t longest_lot = 18;

bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool is_alnum(char c) {
    return is_digit(c) || is_upper(c);
}

bool read_yyyymmdd(std::string_view s, code_date& out) {
    if (s.size() != 8 || !all_digits(s)) return false;
    const int y = two(s, 0) * 100 + two(s, 2), m = two(s, 4), d = two(s, 6);
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > days_in_month(y, m)) return false;
    out = {std::int16_t(y), std::int8_t(m), std::int8_t(d)};
    return true;
}

// The expiry date after "$$" (and the quantity); moves `at` past it. false on a malformed date.
bool read_flagged_date(std::string_view s, std::size_t& at, int reference_year, code_date& out) {
    if (at >= s.size()) return false;
    const char flag = s[at];
    std::size_t length = 0;
    std::size_t skip = 1;
    switch (flag) {
        case '0':
        case '1':
            skip = 0, length = 4;
            break;
        case '2':
        case '3':
            length = 6;
            break;
        case '4':
            length = 8;
            break;
        case '5':
            length = 5;
            break;
        case '6':
            length = 7;
            break;
        case '7':
            at += 1;
            return true;
        default:
            return false;
    }
    at += skip;
    if (s.size() - at < length) return false;
    const std::string_view d = s.substr(at, length);
    if (!all_digits(d)) return false;
    at += length;
    switch (flag) {
        case '0':
        case '1': {  // MMYY: the month only
            const int m = two(d, 0);
            if (m < 1 || m > 12) return false;
            out = {std::int16_t(full_year(two(d, 2), reference_year)), std::int8_t(m), 0};
            return true;
        }
        case '2': {  // MMDDYY
            const char v[6] = {d[4], d[5], d[0], d[1], d[2], d[3]};
            return read_yymmdd(std::string_view(v, 6), reference_year, false, out);
        }
        case '3':
            return read_yymmdd(d, reference_year, false, out);
        case '4':
            return two(d, 6) <= 23 && read_yymmdd(d.substr(0, 6), reference_year, false, out);
        case '5':
            return read_yyjjj(d, reference_year, out);
        default:  // '6'
            return two(d, 5) <= 23 && read_yyjjj(d.substr(0, 5), reference_year, out);
    }
}

// The secondary data (without "+", link and check characters); `base` is its offset in the code.
void read_secondary(std::string_view s, std::size_t base, int reference_year, reading& r) {
    std::size_t at = 0;
    bool serial = false;
    auto bad_date = [&] { fail(r, fault::hibc_bad_date, {}, int(base)); };
    if (s.empty()) return void(fail(r, fault::hibc_too_short));
    if (is_digit(s[0])) {
        if (s.size() < 5 || !all_digits(s.substr(0, 5)) || !read_yyjjj(s.substr(0, 5), reference_year, r.expiry))
            return bad_date();
        at = 5;
    } else if (s.substr(0, 2) == "$$") {
        at = 2;
        if (at < s.size() && s[at] == '+') serial = true, ++at;
        if (at < s.size() && (s[at] == '8' || s[at] == '9')) {
            const std::size_t digits = s[at] == '8' ? 2 : 5;
            ++at;
            const std::string_view q = s.substr(at, digits);
            if (q.size() != digits || !all_digits(q))
                return void(fail(r, fault::hibc_bad_quantity, {}, int(base + at)));
            r.quantity = digits_value(q);
            at += digits;
        }
        if (!read_flagged_date(s, at, reference_year, r.expiry)) return bad_date();
    } else if (s[0] == '$') {
        at = 1;
        if (at < s.size() && s[at] == '+') serial = true, ++at;
    } else {
        return void(fail(r, fault::unknown_format, {}, int(base)));
    }

    std::size_t end = s.find('/', at);
    if (end == std::string_view::npos) end = s.size();
    const std::string_view lot = s.substr(at, end - at);
    if (lot.size() > longest_lot) return void(fail(r, fault::hibc_lot_too_long, {}, int(base + at)));
    (serial ? r.serial : r.lot) = lot;

    // Supplementary fields.
    while (end < s.size()) {
        const std::size_t start = end + 1;
        end = s.find('/', start);
        if (end == std::string_view::npos) end = s.size();
        const std::string_view field = s.substr(start, end - start);
        if (field.substr(0, 1) == "S") {
            if (field.size() - 1 > longest_lot) return void(fail(r, fault::hibc_lot_too_long, {}, int(base + start)));
            r.serial = field.substr(1);
        } else if (field.substr(0, 3) == "14D") {
            if (!read_yyyymmdd(field.substr(3), r.expiry)) return bad_date();
        } else if (field.substr(0, 3) == "16D") {
            if (!read_yyyymmdd(field.substr(3), r.production)) return bad_date();
        } else {
            return void(fail(r, fault::hibc_bad_supplement, field.substr(0, 3), int(base + start)));
        }
    }
}

}  // namespace

void parse_hibc(std::string_view code, int reference_year, reading& r) {
    // code[0] is '+'.
    for (std::size_t i = 0; i < code.size(); ++i)
        if (hibc_value(code[i]) < 0) return void(fail(r, fault::hibc_bad_character, code.substr(i, 1), int(i)));
    if (code.size() < 3) return void(fail(r, fault::hibc_too_short));

    const std::string_view body = code.substr(0, code.size() - 1);
    r.check = code.back();
    const char expected = hibc_check_character(body);
    if (expected != r.check) {
        r.kind = code_kind::none;
        return void(fail(r, fault::hibc_check_character, hibc_characters.substr(std::size_t(hibc_value(expected)), 1),
                         int(code.size() - 1)));
    }

    if (is_upper(body[1])) {
        // Primary, perhaps joined with its secondary data after "/".
        const std::size_t slash = body.find('/');
        const std::string_view primary =
            body.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1);
        r.kind = slash == std::string_view::npos ? code_kind::hibc_primary : code_kind::hibc_combined;
        if (primary.size() < 6) return void(fail(r, fault::hibc_too_short));
        r.labeler = primary.substr(0, 4);
        for (char c : r.labeler)
            if (!is_alnum(c)) return void(fail(r, fault::hibc_bad_labeler, r.labeler, 1));
        r.product = primary.substr(4, primary.size() - 5);
        if (r.product.size() > 18) return void(fail(r, fault::hibc_bad_product, {}, 5));
        for (char c : r.product)
            if (!is_alnum(c)) return void(fail(r, fault::hibc_bad_product, {}, 5));
        r.unit_of_measure = primary.back();
        if (!is_digit(r.unit_of_measure))
            return void(fail(r, fault::hibc_bad_unit, primary.substr(primary.size() - 1), int(primary.size())));
        if (slash != std::string_view::npos) read_secondary(body.substr(slash + 1), slash + 1, reference_year, r);
        return;
    }

    // Secondary: data, link character.
    r.kind = code_kind::hibc_secondary;
    if (body.size() < 3) return void(fail(r, fault::hibc_too_short));
    r.link = body.back();
    read_secondary(body.substr(1, body.size() - 2), 1, reference_year, r);
}

}  // namespace stock::barcode::detail
