// Reads 1,000,000 package codes, a mix of GS1 element strings (raw with group separators and
// bracketed), bare GTINs, HIBC primary, secondary and joined codes, and a share of malformed ones,
// and prints how many codes a second the reader takes.

#include <QElapsedTimer>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "stock/barcode/barcode_parser.h"

namespace {

std::string with_check_digit(std::string digits) {
    digits += char('0' + stock::barcode::gs1_check_digit(digits));
    return digits;
}

std::string with_check_character(std::string text) {
    text += stock::barcode::hibc_check_character(text);
    return text;
}

std::string digits(unsigned n, int width) {
    std::string s(std::size_t(width), '0');
    for (int i = width - 1; i >= 0 && n; --i, n /= 10) s[std::size_t(i)] = char('0' + n % 10);
    return s;
}

}  // namespace

int main() {
    const int total = bench::size(1'000'000, 5000);
    std::vector<std::string> codes;
    codes.reserve(total);
    for (unsigned i = 0; codes.size() < std::size_t(total); ++i) {
        // Built by appending: g++ 12 warns of a false overlap (-Wrestrict) in "0" + a temporary
        // string at this optimisation level.
        std::string gtin = "0", lot = "L";
        gtin += digits(i * 7919u % 1000000000u, 12);
        gtin = with_check_digit(std::move(gtin));
        lot += digits(i % 100000, 5);
        const std::string yymmdd = digits(25 + i % 5, 2) + digits(1 + i % 12, 2) + digits(1 + i % 28, 2);
        switch (i % 8) {
            case 0:
                codes.push_back("]C101" + gtin + "17" + yymmdd + "10" + lot +
                                "\x1d"
                                "21S" +
                                digits(i, 8));
                break;
            case 1:
                codes.push_back("(01)" + gtin + "(11)" + yymmdd + "(10)" + lot + "(3103)" + digits(i % 999999, 6));
                break;
            case 2:
                codes.push_back("00" + with_check_digit("3" + digits(i, 16)) + "37" + digits(1 + i % 500, 3));
                break;
            case 3:
                codes.push_back(gtin.substr(1));
                break;
            case 4:
                codes.push_back(with_check_character("+A123P" + digits(i % 100000, 6) + "1"));
                break;
            case 5:
                codes.push_back(with_check_character("+$$8" + digits(1 + i % 99, 2) + "3" + yymmdd + lot + "G"));
                break;
            case 6:
                codes.push_back(with_check_character("+A123P" + digits(i % 100000, 6) + "1/$$3" + yymmdd + lot));
                break;
            default:  // malformed: a wrong check digit or a bad date
                codes.push_back(i % 16 == 7 ? "01" + gtin.substr(0, 13) + char('0' + (gtin[13] - '0' + 1) % 10)
                                            : "01" + gtin + "17251340");
                break;
        }
    }

    // Warm the caches once, then time a full pass.
    long good = 0, shown = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const stock::barcode::reading r = stock::barcode::parse(codes[i], 2026);
        good += r.ok();
        if (!r.ok() && i % 8 != 7 && shown++ < 5)
            std::fprintf(stderr, "unexpected fault: %s: %s\n", codes[i].c_str(), qPrintable(fault_message(r)));
    }
    QElapsedTimer t;
    t.start();
    long fields = 0;
    for (const std::string& c : codes) {
        const stock::barcode::reading r = stock::barcode::parse(c, 2026);
        fields += r.element_count + long(r.lot.size());
    }
    const double seconds = double(t.nsecsElapsed()) / 1e9;

    std::printf("codes: %zu, well-formed: %ld, fields: %ld\n", codes.size(), good, fields);
    bench::print("codes_per_s", double(codes.size()) / seconds);
    return good == total * 7 / 8 ? 0 : 1;
}
