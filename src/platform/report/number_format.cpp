/*
 * Turns values into text under a placeholder format and reads such text back into numbers.
 * format_value parses the format into a pattern, brings the value to strings of decimal digits,
 * rounds those and lets assemble join prefix, sign, digits and suffix. Integers go straight to
 * assemble, having no fraction to round. Values that are not numbers, and formats without a
 * placeholder, go to db::value_text instead.
 */
#include "platform/report/number_format.h"

#include <charconv>
#include <cmath>

#include "platform/db/value_text.h"

namespace report {

namespace {

struct pattern {
    QString prefix, suffix;
    bool grouping = false;
    int min_int = 0;       // '0' before the point
    int max_dec = 0;       // '#' and '0' after the point
    int min_dec = 0;       // '0' after the point
    bool numeric = false;  // any placeholder at all
};

// Example: "#,##0.0#" gives grouping, min_int 1, max_dec 2 and min_dec 1. What stands before the
// first placeholder becomes the prefix, what follows the last one the suffix.
pattern parse_pattern(const QString& f) {
    pattern p;
    int first = -1, last = -1;
    for (int i = 0; i < f.size(); ++i) {
        QChar c = f[i];
        if (c == u'#' || c == u'0' || c == u',' || c == u'.') {
            if (first < 0) first = i;
            last = i;
        }
    }
    if (first < 0) return p;
    p.numeric = true;
    p.prefix = f.left(first);
    p.suffix = f.mid(last + 1);
    bool after_point = false;
    for (int i = first; i <= last; ++i) {
        QChar c = f[i];
        if (c == u'.')
            after_point = true;
        else if (c == u',') {
            if (!after_point) p.grouping = true;
        } else if (after_point) {
            ++p.max_dec;
            // The last '0' decides: "0.#0" gives min_dec 2, since a digit shown in the second
            // place needs the first place shown as well.
            if (c == u'0') p.min_dec = p.max_dec;
        } else if (c == u'0')
            ++p.min_int;
    }
    return p;
}

QString group_digits(const QString& digits) {
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // Counts from the right: with the 7 digits of 1234567 commas fall before index 1 and 4,
        // giving 1,234,567. The test on i keeps a comma from leading a 6-digit number.
        if (i > 0 && (n - i) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

QString assemble(const pattern& p, bool negative, QString int_digits, QString dec_digits) {
    // Optional decimals lose their trailing zeros.
    while (dec_digits.size() > p.min_dec && dec_digits.endsWith(u'0')) dec_digits.chop(1);
    // A lone zero counts as no digit, so that '#' alone prints nothing for it; the padding below
    // brings back as many zeros as the format has before the point.
    if (int_digits == QLatin1String("0")) int_digits.clear();
    while (int_digits.size() < p.min_int) int_digits.prepend(u'0');
    // Prefix and suffix are dropped too in this case.
    if (int_digits.isEmpty() && dec_digits.isEmpty()) return {};  // zero shows as nothing
    // A fraction keeps a zero before its point even without a '0' in the format: 0.5 under "#.#"
    // is 0.5, not .5.
    if (int_digits.isEmpty()) int_digits = QStringLiteral("0");
    QString s = p.grouping ? group_digits(int_digits) : int_digits;
    if (!dec_digits.isEmpty()) s += u'.' + dec_digits;
    bool all_zero = true;
    for (QChar c : int_digits + dec_digits)
        if (c != u'0') all_zero = false;
    // The sign is settled after rounding: -0.004 under "0.00" prints 0.00 without a minus. The
    // minus stands between the prefix and the digits.
    if (negative && !all_zero) s.prepend(u'-');
    return p.prefix + s + p.suffix;
}

// A number as exact decimal digits: sign, integer digits and fraction digits. Text is read as
// written ("12,345.5", " -7 "); a binary number by the shortest decimal that reads back as it,
// which is the decimal it was made from. False when the value is not a number.
bool decimal_digits(const QVariant& value, bool& negative, QString& int_digits, QString& dec_digits) {
    QString t;
    const auto type = value.metaType().id();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double d = value.toDouble();
        if (!std::isfinite(d)) return false;
        // Room for any finite double written out in full: up to 309 integer digits, or well over
        // 300 decimals for the smallest ones.
        char buf[400];
        // Fixed notation, because the scan below refuses the 'e' of an exponent.
        const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
        if (r.ec != std::errc()) return false;
        t = QString::fromLatin1(buf, int(r.ptr - buf));
    } else {
        t = value.toString().trimmed();
        t.remove(u',');
    }
    negative = false;
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    int_digits.clear();
    dec_digits.clear();
    bool point = false, digit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !point) {
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            digit = true;
            (point ? dec_digits : int_digits) += c;
        } else {
            // A second point ends here too, as does text such as "1e5".
            return false;
        }
    }
    // Catches the empty text, a lone sign and a lone point.
    if (!digit) return false;
    while (int_digits.size() > 1 && int_digits.startsWith(u'0')) int_digits.remove(0, 1);
    if (int_digits.isEmpty()) int_digits = QStringLiteral("0");
    return true;
}

// Rounds the digits half away from zero to `places` decimals, on the digits themselves.
void round_digits(QString& int_digits, QString& dec_digits, int places) {
    if (dec_digits.size() <= places) {
        while (dec_digits.size() < places) dec_digits += u'0';
        return;
    }
    // The first dropped digit alone decides, which is exact on decimal digits: 2.675 to two places
    // gives 2.68, though the double nearest to it lies slightly below the half.
    const bool up = dec_digits[places] >= u'5';
    dec_digits.truncate(places);
    if (!up) return;
    QString all = int_digits + dec_digits;
    int k = int(all.size()) - 1;
    // Carries leftwards through the nines. For 9.96 to one place, "99" becomes "00", k runs out at
    // -1 and a 1 is put in front; the split below then yields 10 and 0.
    for (; k >= 0; --k) {
        if (all[k] == u'9') {
            all[k] = u'0';
        } else {
            all[k] = QChar(all[k].unicode() + 1);
            break;
        }
    }
    if (k < 0) all.prepend(u'1');
    // Split from the right, since the carry may have lengthened the integer part.
    int_digits = all.left(all.size() - places);
    dec_digits = all.right(places);
}

}  // namespace

bool parse_number(const QString& text, double& out) {
    QString t = text.trimmed();
    t.remove(u',');
    if (t.isEmpty()) {
        out = 0;
        return true;
    }
    bool ok = false;
    out = t.toDouble(&ok);
    return ok;
}

QString format_value(const QVariant& value, const QString& format) {
    // Null prints nothing even under a format with a '0', unlike the number zero.
    if (!value.isValid() || value.isNull()) return {};
    pattern p = parse_pattern(format);
    if (!p.numeric) return db::value_text(value);

    const auto type = value.metaType().id();
    if ((type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::UInt ||
         type == QMetaType::ULongLong || type == QMetaType::Short || type == QMetaType::UShort)) {
        qint64 v = value.toLongLong();
        bool neg = v < 0;
        // Negated as unsigned, because the magnitude of the lowest qint64 does not fit a qint64.
        QString digits = QString::number(neg ? -(quint64(v)) : quint64(v));
        // Only the obligatory decimals are passed: 5 under "0.0#" is 5.0.
        return assemble(p, neg, digits, QString(p.min_dec, u'0'));
    }

    bool neg = false;
    QString int_digits, dec_digits;
    if (!decimal_digits(value, neg, int_digits, dec_digits)) return db::value_text(value);
    round_digits(int_digits, dec_digits, p.max_dec);
    return assemble(p, neg, int_digits, dec_digits);
}

}  // namespace report
