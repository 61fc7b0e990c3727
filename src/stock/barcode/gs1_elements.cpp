// GS1 element strings: application identifiers looked up in a table of their lengths, character
// sets, check digits and meanings; variable-length data ends at the group separator (FNC1), at the
// next bracket of the human-readable form, or at the end of the code.

#include <array>

#include "stock/barcode/barcode_detail.h"

namespace stock::barcode::detail {

namespace {

// ASCII 29, the character that stands for FNC1 in scanned text.
constexpr char group_separator = '\x1d';

// Selects what take() does with data that passed the length and character checks: which field of
// the reading it fills, or which further test it gets.
enum class meaning : std::uint8_t {
    // Checked against its rule and listed among the elements, with no field of its own.
    plain,
    sscc,
    gtin,
    // Identifier 02. It reaches the gtin field only at the end of parse_gs1, and only when no 01
    // was present.
    content,
    lot,
    serial,
    production_date,
    best_before_date,
    expiry_date,
    // Must be a valid date, but is kept only in the element list.
    other_date,
    count,
    measure,  // fourth digit: decimal point, 0 to 5
    amount,   // fourth digit: decimal point, 0 to 9
    percent,  // fourth digit: decimal point, 0 to 3
};

enum class charset : std::uint8_t { numeric, alphanumeric };

// One row describes one identifier, or a family of ten that differ in the fourth digit. For
// example "421" has 4 to 12 characters, the first 3 of them digits and the rest alphanumeric, with
// no check digit.
struct ai_rule {
    std::string_view prefix;  // the identifier, or its first three digits when a digit follows
    // One more than the prefix length for the families: "310" with length 4 covers 3100 to 3109,
    // and the last digit is then read as the decimal indicator.
    std::uint8_t ai_length;
    std::uint8_t min_length;
    // When this equals min_length, parse_gs1 cuts the data by length and needs no separator;
    // otherwise the data runs to the next separator. A wrong bound therefore also shifts where the
    // following element starts.
    std::uint8_t max_length;
    std::uint8_t numeric_head;  // leading data characters that must be digits
    // May cover only part of the data: 8006 has 18 digits, of which the first 14 end in a check
    // digit. It must not exceed min_length, so that the checked part is always complete.
    std::uint8_t check_length;  // leading digits that end in a GS1 check digit (0: none)
    // Applies after numeric_head. With N all the data must be digits, even where numeric_head is
    // 0.
    charset rest;
    meaning what;
};

// Short names that keep the rule table readable.
constexpr charset N = charset::numeric;
constexpr charset X = charset::alphanumeric;

// Sorted by prefix; each prefix appears once.
constexpr ai_rule rules[] = {
    {"00", 2, 18, 18, 18, 18, N, meaning::sscc},        {"01", 2, 14, 14, 14, 14, N, meaning::gtin},
    {"02", 2, 14, 14, 14, 14, N, meaning::content},     {"10", 2, 1, 20, 0, 0, X, meaning::lot},
    {"11", 2, 6, 6, 6, 0, N, meaning::production_date}, {"12", 2, 6, 6, 6, 0, N, meaning::other_date},
    {"13", 2, 6, 6, 6, 0, N, meaning::other_date},      {"15", 2, 6, 6, 6, 0, N, meaning::best_before_date},
    {"16", 2, 6, 6, 6, 0, N, meaning::other_date},      {"17", 2, 6, 6, 6, 0, N, meaning::expiry_date},
    {"20", 2, 2, 2, 2, 0, N, meaning::plain},           {"21", 2, 1, 20, 0, 0, X, meaning::serial},
    {"22", 2, 1, 20, 0, 0, X, meaning::plain},          {"235", 3, 1, 28, 0, 0, X, meaning::plain},
    {"240", 3, 1, 30, 0, 0, X, meaning::plain},         {"241", 3, 1, 30, 0, 0, X, meaning::plain},
    {"242", 3, 1, 6, 0, 0, N, meaning::plain},          {"243", 3, 1, 20, 0, 0, X, meaning::plain},
    {"250", 3, 1, 30, 0, 0, X, meaning::plain},         {"251", 3, 1, 30, 0, 0, X, meaning::plain},
    {"253", 3, 13, 30, 13, 13, X, meaning::plain},      {"254", 3, 1, 20, 0, 0, X, meaning::plain},
    {"255", 3, 13, 25, 13, 13, N, meaning::plain},      {"30", 2, 1, 8, 0, 0, N, meaning::count},
    {"310", 4, 6, 6, 6, 0, N, meaning::measure},        {"311", 4, 6, 6, 6, 0, N, meaning::measure},
    {"312", 4, 6, 6, 6, 0, N, meaning::measure},        {"313", 4, 6, 6, 6, 0, N, meaning::measure},
    {"314", 4, 6, 6, 6, 0, N, meaning::measure},        {"315", 4, 6, 6, 6, 0, N, meaning::measure},
    {"316", 4, 6, 6, 6, 0, N, meaning::measure},        {"320", 4, 6, 6, 6, 0, N, meaning::measure},
    {"321", 4, 6, 6, 6, 0, N, meaning::measure},        {"322", 4, 6, 6, 6, 0, N, meaning::measure},
    {"323", 4, 6, 6, 6, 0, N, meaning::measure},        {"324", 4, 6, 6, 6, 0, N, meaning::measure},
    {"325", 4, 6, 6, 6, 0, N, meaning::measure},        {"326", 4, 6, 6, 6, 0, N, meaning::measure},
    {"327", 4, 6, 6, 6, 0, N, meaning::measure},        {"328", 4, 6, 6, 6, 0, N, meaning::measure},
    {"329", 4, 6, 6, 6, 0, N, meaning::measure},        {"330", 4, 6, 6, 6, 0, N, meaning::measure},
    {"331", 4, 6, 6, 6, 0, N, meaning::measure},        {"332", 4, 6, 6, 6, 0, N, meaning::measure},
    {"333", 4, 6, 6, 6, 0, N, meaning::measure},        {"334", 4, 6, 6, 6, 0, N, meaning::measure},
    {"335", 4, 6, 6, 6, 0, N, meaning::measure},        {"336", 4, 6, 6, 6, 0, N, meaning::measure},
    {"337", 4, 6, 6, 6, 0, N, meaning::measure},        {"340", 4, 6, 6, 6, 0, N, meaning::measure},
    {"341", 4, 6, 6, 6, 0, N, meaning::measure},        {"342", 4, 6, 6, 6, 0, N, meaning::measure},
    {"343", 4, 6, 6, 6, 0, N, meaning::measure},        {"344", 4, 6, 6, 6, 0, N, meaning::measure},
    {"345", 4, 6, 6, 6, 0, N, meaning::measure},        {"346", 4, 6, 6, 6, 0, N, meaning::measure},
    {"347", 4, 6, 6, 6, 0, N, meaning::measure},        {"348", 4, 6, 6, 6, 0, N, meaning::measure},
    {"349", 4, 6, 6, 6, 0, N, meaning::measure},        {"350", 4, 6, 6, 6, 0, N, meaning::measure},
    {"351", 4, 6, 6, 6, 0, N, meaning::measure},        {"352", 4, 6, 6, 6, 0, N, meaning::measure},
    {"353", 4, 6, 6, 6, 0, N, meaning::measure},        {"354", 4, 6, 6, 6, 0, N, meaning::measure},
    {"355", 4, 6, 6, 6, 0, N, meaning::measure},        {"356", 4, 6, 6, 6, 0, N, meaning::measure},
    {"357", 4, 6, 6, 6, 0, N, meaning::measure},        {"360", 4, 6, 6, 6, 0, N, meaning::measure},
    {"361", 4, 6, 6, 6, 0, N, meaning::measure},        {"362", 4, 6, 6, 6, 0, N, meaning::measure},
    {"363", 4, 6, 6, 6, 0, N, meaning::measure},        {"364", 4, 6, 6, 6, 0, N, meaning::measure},
    {"365", 4, 6, 6, 6, 0, N, meaning::measure},        {"366", 4, 6, 6, 6, 0, N, meaning::measure},
    {"367", 4, 6, 6, 6, 0, N, meaning::measure},        {"368", 4, 6, 6, 6, 0, N, meaning::measure},
    {"369", 4, 6, 6, 6, 0, N, meaning::measure},        {"37", 2, 1, 8, 0, 0, N, meaning::count},
    {"390", 4, 1, 15, 0, 0, N, meaning::amount},        {"391", 4, 4, 18, 3, 0, N, meaning::amount},
    {"392", 4, 1, 15, 0, 0, N, meaning::amount},        {"393", 4, 4, 18, 3, 0, N, meaning::amount},
    {"394", 4, 4, 4, 4, 0, N, meaning::percent},        {"400", 3, 1, 30, 0, 0, X, meaning::plain},
    {"401", 3, 1, 30, 0, 0, X, meaning::plain},         {"402", 3, 17, 17, 17, 17, N, meaning::plain},
    {"403", 3, 1, 30, 0, 0, X, meaning::plain},         {"410", 3, 13, 13, 13, 13, N, meaning::plain},
    {"411", 3, 13, 13, 13, 13, N, meaning::plain},      {"412", 3, 13, 13, 13, 13, N, meaning::plain},
    {"413", 3, 13, 13, 13, 13, N, meaning::plain},      {"414", 3, 13, 13, 13, 13, N, meaning::plain},
    {"415", 3, 13, 13, 13, 13, N, meaning::plain},      {"416", 3, 13, 13, 13, 13, N, meaning::plain},
    {"417", 3, 13, 13, 13, 13, N, meaning::plain},      {"420", 3, 1, 20, 0, 0, X, meaning::plain},
    {"421", 3, 4, 12, 3, 0, X, meaning::plain},         {"422", 3, 3, 3, 3, 0, N, meaning::plain},
    {"423", 3, 3, 15, 3, 0, N, meaning::plain},         {"424", 3, 3, 3, 3, 0, N, meaning::plain},
    {"425", 3, 3, 15, 3, 0, N, meaning::plain},         {"426", 3, 3, 3, 3, 0, N, meaning::plain},
    {"427", 3, 1, 3, 0, 0, X, meaning::plain},          {"7001", 4, 13, 13, 13, 0, N, meaning::plain},
    {"7002", 4, 1, 30, 0, 0, X, meaning::plain},        {"7003", 4, 10, 10, 10, 0, N, meaning::plain},
    {"7004", 4, 1, 4, 0, 0, N, meaning::plain},         {"7005", 4, 1, 12, 0, 0, X, meaning::plain},
    {"7006", 4, 6, 6, 6, 0, N, meaning::plain},         {"7007", 4, 6, 12, 0, 0, N, meaning::plain},
    {"7008", 4, 1, 3, 0, 0, X, meaning::plain},         {"7009", 4, 1, 10, 0, 0, X, meaning::plain},
    {"7010", 4, 1, 2, 0, 0, X, meaning::plain},         {"7020", 4, 1, 20, 0, 0, X, meaning::plain},
    {"7021", 4, 1, 20, 0, 0, X, meaning::plain},        {"7022", 4, 1, 20, 0, 0, X, meaning::plain},
    {"7023", 4, 1, 30, 0, 0, X, meaning::plain},        {"8001", 4, 14, 14, 14, 0, N, meaning::plain},
    {"8002", 4, 1, 20, 0, 0, X, meaning::plain},        {"8003", 4, 14, 30, 14, 14, X, meaning::plain},
    {"8004", 4, 1, 30, 0, 0, X, meaning::plain},        {"8005", 4, 6, 6, 6, 0, N, meaning::plain},
    {"8006", 4, 18, 18, 18, 14, N, meaning::plain},     {"8007", 4, 1, 34, 0, 0, X, meaning::plain},
    {"8008", 4, 8, 12, 0, 0, N, meaning::plain},        {"8010", 4, 1, 30, 0, 0, X, meaning::plain},
    {"8011", 4, 1, 12, 0, 0, N, meaning::plain},        {"8012", 4, 1, 20, 0, 0, X, meaning::plain},
    {"8013", 4, 1, 25, 0, 0, X, meaning::plain},        {"8017", 4, 18, 18, 18, 18, N, meaning::plain},
    {"8018", 4, 18, 18, 18, 18, N, meaning::plain},     {"8019", 4, 1, 10, 0, 0, N, meaning::plain},
    {"8020", 4, 1, 25, 0, 0, X, meaning::plain},        {"8026", 4, 18, 18, 18, 14, N, meaning::plain},
    {"90", 2, 1, 30, 0, 0, X, meaning::plain},          {"91", 2, 1, 90, 0, 0, X, meaning::plain},
    {"92", 2, 1, 90, 0, 0, X, meaning::plain},          {"93", 2, 1, 90, 0, 0, X, meaning::plain},
    {"94", 2, 1, 90, 0, 0, X, meaning::plain},          {"95", 2, 1, 90, 0, 0, X, meaning::plain},
    {"96", 2, 1, 90, 0, 0, X, meaning::plain},          {"97", 2, 1, 90, 0, 0, X, meaning::plain},
    {"98", 2, 1, 90, 0, 0, X, meaning::plain},          {"99", 2, 1, 90, 0, 0, X, meaning::plain},
};

constexpr int rule_count = int(sizeof(rules) / sizeof(rules[0]));

// Where the rules of each two-digit start begin and how many there are.
struct rule_span {
    // Row numbers are kept in one byte, so the table can have at most 256 rows; beyond that the
    // explicit cast in make_spans would wrap silently.
    std::uint8_t first = 0;
    std::uint8_t count = 0;
};

// Relies on rows with the same first two digits standing next to each other, because a span is
// just a start and a length. The rows 240 to 243 are at indexes 14 to 17, so the entry for 24
// becomes first 14, count 4. A row placed out of order would make spans cover the wrong rules.
constexpr std::array<rule_span, 100> make_spans() {
    std::array<rule_span, 100> s{};
    for (int i = 0; i < rule_count; ++i) {
        const int k = (rules[i].prefix[0] - '0') * 10 + (rules[i].prefix[1] - '0');
        // A count of 0 marks the first row met for this start; later rows only raise the count.
        if (s[k].count == 0) s[k].first = std::uint8_t(i);
        ++s[k].count;
    }
    return s;
}

// Worked out at compile time. Starts without a rule keep count 0, so find_rule's loop does not run
// for them.
constexpr std::array<rule_span, 100> spans = make_spans();

// The characters that GS1 allows in alphanumeric data (the 82-character set).
constexpr std::array<bool, 128> make_set82() {
    // Everything not listed stays false, including the space and the group separator.
    std::array<bool, 128> t{};
    for (char c :
         std::string_view("!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"))
        t[std::size_t(c)] = true;
    return t;
}

constexpr std::array<bool, 128> set82 = make_set82();

// The rule for the identifier at the start of `s`, or null. `s` starts with two digits.
const ai_rule* find_rule(std::string_view s) {
    // Both characters must already be known as digits, since they form the index; parse_gs1 tests
    // them first.
    const rule_span sp = spans[std::size_t(two(s, 0))];
    for (int i = sp.first; i < sp.first + sp.count; ++i) {
        const ai_rule& r = rules[i];
        // The length test keeps a short remainder from matching. Only the prefix is compared, so
        // for "310" the fourth digit is still unchecked when the rule is returned.
        if (s.size() < r.prefix.size() || s.substr(0, r.prefix.size()) != r.prefix) continue;
        return &r;
    }
    return nullptr;
}

// Checks and interprets one element; false (with the fault set) when it is malformed.
bool take(const ai_rule& rule, std::string_view ai, std::string_view data, int position, int reference_year,
          reading& r) {
    // The comma expression records the fault and then yields false. Empty data is tested first
    // because it would otherwise be reported as too short.
    if (data.empty()) return fail(r, fault::gs1_empty_data, ai, position), false;
    if (data.size() < rule.min_length) return fail(r, fault::gs1_data_too_short, ai, position), false;
    // For variable-length data this usually means that no separator followed, so the next elements
    // were read as part of this one.
    if (data.size() > rule.max_length) return fail(r, fault::gs1_data_too_long, ai, position), false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        // For 421 the first three positions must be digits and the rest may be any character of
        // the set; for rules with rest N this holds for each position.
        const bool numeric = i < rule.numeric_head || rule.rest == N;
        // The range test comes before the table lookup, so bytes from 128 up never index set82.
        if (numeric ? !is_digit(c) : (static_cast<unsigned char>(c) >= 128 || !set82[std::size_t(c)]))
            return fail(r, numeric ? fault::gs1_not_numeric : fault::gs1_bad_character, ai, position), false;
    }
    // The minimum length has been met by now and covers check_length, so the cut part is never
    // short.
    if (rule.check_length && !gs1_check_digit_ok(data.substr(0, rule.check_length)))
        return fail(r, fault::gs1_check_digit, ai, position), false;

    switch (rule.what) {
        case meaning::sscc:
            // The first value is kept. A later 00 with other data makes parse_gs1 fail the reading
            // with a conflict, and the same holds for the other identifiers with a single field.
            if (r.sscc.empty()) r.sscc = data;
            break;
        case meaning::gtin:
            r.gtin = data;
            break;
        // Nothing is stored yet because an 01 may still follow, and it takes precedence over 02.
        case meaning::content:
            break;
        case meaning::lot:
            if (r.lot.empty()) r.lot = data;
            break;
        case meaning::serial:
            if (r.serial.empty()) r.serial = data;
            break;
        case meaning::production_date:
        case meaning::best_before_date:
        case meaning::expiry_date:
        case meaning::other_date: {
            code_date d;
            // Day 00 is accepted: 260200 against reference 2026 becomes February 2026 with day 0,
            // meaning the month only.
            if (!read_yymmdd(data, reference_year, true, d)) return fail(r, fault::gs1_bad_date, ai, position), false;
            if (rule.what == meaning::production_date) r.production = d;
            if (rule.what == meaning::best_before_date) r.best_before = d;
            if (rule.what == meaning::expiry_date) r.expiry = d;
            break;
        }
        case meaning::count:
            // Identifiers 30 and 37 share this field. They are different identifiers and do not
            // conflict with each other, so when both occur the first in the code gives the
            // quantity. At most 8 digits arrive here, well within 64 bits.
            if (r.quantity < 0) r.quantity = digits_value(data);
            break;
        case meaning::measure:
        case meaning::amount:
        case meaning::percent: {
            // Rows with these three meanings all have four-digit identifiers, and parse_gs1 has
            // checked that each is a digit, so this is 0 to 9.
            const int decimals = ai[3] - '0';
            const int most = rule.what == meaning::measure ? 5 : rule.what == meaning::percent ? 3 : 9;
            // 3106 fails because a measure allows at most 5, and 3944 fails because a percentage
            // allows at most 3. An amount allows 9, so it cannot fail here.
            if (decimals > most) return fail(r, fault::gs1_bad_decimal_indicator, ai, position), false;
            // The number stays an integer beside its decimal count: 3103 with 001250 gives digits
            // 1250 and decimals 3, that is 1.250. Amounts and percentages are checked but stay in
            // the element list only.
            if (rule.what == meaning::measure && !r.measure.present())
                r.measure = {ai, digits_value(data), std::int8_t(decimals)};
            break;
        }
        case meaning::plain:
            break;
    }
    return true;
}

}  // namespace

// Reads one element per round and stops at the first fault, leaving the fields read so far in
// place, so callers must test ok() before using them. In 01 with 14 digits, then 17260131, then
// 10ABC, a separator and 21X9, the elements start at offsets 0, 16, 24 and 30. Expects r to be a
// fresh reading.
void parse_gs1(std::string_view code, bool bracketed, int reference_year, reading& r) {
    r.kind = code_kind::gs1;
    std::size_t at = 0;
    const std::size_t n = code.size();
    while (at < n) {
        // Variable-length data stops in front of its separator, which is consumed here on the next
        // round. A separator after fixed-length data is skipped the same way.
        if (code[at] == group_separator) {  // FNC1 in first place, or a doubled separator
            ++at;
            continue;
        }
        std::size_t ai_start = at;
        if (bracketed) {
            // Bracketed data ends at the next '(' or at the end of the code, so each further
            // element begins on a bracket.
            if (code[at] != '(') return void(fail(r, fault::unknown_format, {}, int(at)));
            ai_start = ++at;
        }
        if (n - ai_start < 2 || !is_digit(code[ai_start]) || !is_digit(code[ai_start + 1])) {
            // Tells a code that stops too early from a wrong character: a lone "1" at the end is
            // truncated, while "A1" is unknown. When nothing is left, ai_start equals n, for which
            // substr gives an empty view.
            const bool digits_ran_out = n - ai_start < 2 && (ai_start == n || is_digit(code[ai_start]));
            return void(fail(r, digits_ran_out ? fault::gs1_truncated_ai : fault::gs1_unknown_ai,
                             code.substr(ai_start, 4), int(ai_start)));
        }
        const std::string_view rest = code.substr(ai_start);
        const ai_rule* rule = find_rule(rest);
        if (!rule) return void(fail(r, fault::gs1_unknown_ai, rest.substr(0, 4), int(ai_start)));
        // Occurs for the four-digit families, where three digits are enough to find the rule: a
        // code ending in "310" lacks its decimal digit.
        if (rest.size() < rule->ai_length) return void(fail(r, fault::gs1_truncated_ai, rest, int(ai_start)));
        const std::string_view ai = rest.substr(0, rule->ai_length);
        // The prefix match proves only the first three digits of a family. "310A" is stopped here,
        // before take() would compute a decimal count from the letter.
        if (!all_digits(ai)) return void(fail(r, fault::gs1_unknown_ai, ai, int(ai_start)));
        at = ai_start + rule->ai_length;
        if (bracketed) {
            // The bracket must close right after the identifier: "(100)" finds the rule for 10,
            // meets a 0 instead of ')' and is refused as unknown.
            if (at >= n || code[at] != ')') return void(fail(r, fault::gs1_unknown_ai, ai, int(ai_start)));
            ++at;
        }

        std::size_t end;
        if (bracketed) {
            // A '(' always starts the next element in this form, so the data cannot contain one,
            // although the character set allows it.
            end = code.find('(', at);
            if (end == std::string_view::npos) end = n;
        } else if (rule->min_length == rule->max_length) {
            // Fixed-length data is cut by count, which lets the next identifier follow directly:
            // in 1726013110ABC the date takes six digits and 10 starts the lot.
            end = at + rule->max_length;
            if (end > n) end = n;  // reported as too short below
        } else {
            end = code.find(group_separator, at);
            if (end == std::string_view::npos) end = n;
        }
        // `at` is at most n here, so the cut is valid; at the very end it gives empty data, which
        // take() reports.
        const std::string_view data = code.substr(at, end - at);
        if (!take(*rule, ai, data, int(ai_start), reference_year, r)) return;

        // An identical repeat passes and is listed again; only different data is a conflict. The
        // whole identifier is compared, so 3102 and 3103 may stand together, and the measure field
        // keeps the first.
        for (int i = 0; i < r.element_count; ++i)
            if (r.elements[i].ai == ai && r.elements[i].data != data)
                return void(fail(r, fault::gs1_conflicting_ai, ai, int(ai_start)));
        // Tested before the write because elements is a fixed array; a 25th element fails the
        // reading.
        if (r.element_count == max_elements) return void(fail(r, fault::gs1_too_many_elements, {}, int(ai_start)));
        r.elements[r.element_count++] = {ai, data};
        // At least the identifier has been consumed, so each round moves forward and the loop
        // ends.
        at = end;
    }
    // Reached when the code held nothing but separators.
    if (r.element_count == 0) fail(r, fault::empty);
    // Runs after the whole code is read, so an 01 wins over 02 wherever it stands. Faults in the
    // loop return earlier, so a failed reading does not get this fallback.
    if (r.gtin.empty())
        for (int i = 0; i < r.element_count; ++i)
            if (r.elements[i].ai == "02") r.gtin = r.elements[i].data;
}

}  // namespace stock::barcode::detail
