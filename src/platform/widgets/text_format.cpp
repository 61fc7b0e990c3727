/*
 * Handles numbers as strings of decimal digits and converts to double only in leading_number.
 * Input passes through to_ascii_digits, then split_number cuts the leading number into sign, whole
 * and fraction; leading_decimal joins these again, and format_number rounds and groups them by a
 * pattern. is_number_text is the strict check: it judges the whole text, where split_number
 * ignores what follows the number.
 */
#include "platform/widgets/text_format.h"

#include <QRegularExpression>

namespace widgets {

QString to_ascii_digits(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
        else if (u == 0x066B)  // Arabic decimal separator
            c = QChar(u'.');
        else if (u == 0x066C || u == 0x060C)  // Arabic thousands separator, Arabic comma
            c = QChar(u',');
    }
    return out;
}

namespace {

// Splits the number at the start of `text` into sign, integer digits and fraction digits.
// Returns false when the text does not start with a number.
bool split_number(const QString& text, bool& negative, QString& whole, QString& fraction) {
    const QString t = to_ascii_digits(text).trimmed();
    int i = 0;
    negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
    whole.clear();
    fraction.clear();
    // A comma is skipped only between digits, so "1,250 x" gives "1250", while ",5" stops at once
    // and counts as no number.
    for (; i < t.size(); ++i) {
        if (t[i].isDigit() && t[i].unicode() < 128)
            whole += t[i];
        else if (t[i] == u',' && !whole.isEmpty() && i + 1 < t.size() && t[i + 1].isDigit())
            continue;
        else
            break;
    }
    if (i < t.size() && t[i] == u'.') {
        for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) fraction += t[i];
    }
    if (whole.isEmpty() && fraction.isEmpty()) return false;
    return true;
}

}  // namespace

QString leading_decimal(const QString& text) {
    bool negative = false;
    QString whole, fraction;
    if (!split_number(text, negative, whole, fraction)) return QStringLiteral("0");
    // A missing whole part becomes "0" and a bare point is dropped: ".5" gives "0.5" and "12."
    // gives "12".
    QString out = whole.isEmpty() ? QStringLiteral("0") : whole;
    if (!fraction.isEmpty()) out += u'.' + fraction;
    return negative ? u'-' + out : out;
}

double leading_number(const QString& text) {
    return leading_decimal(text).toDouble();
}

bool is_number_pattern(const QString& pattern) {
    if (pattern.isEmpty()) return false;
    bool digit = false;
    int points = 0;
    for (QChar c : pattern) {
        if (c == u'#' || c == u'0')
            digit = true;
        else if (c == u'.')
            ++points;
        else if (c != u',')
            return false;
    }
    return digit && points <= 1;
}

QString format_number(const QString& text, const QString& pattern) {
    if (!is_number_pattern(pattern)) return text;
    bool negative = false;
    QString whole, fraction;
    if (!split_number(text, negative, whole, fraction)) return text;

    const int point = pattern.indexOf(u'.');
    const QString int_part = point < 0 ? pattern : pattern.left(point);
    const QString dec_part = point < 0 ? QString() : pattern.mid(point + 1);
    // Only commas left of the point turn grouping on, and their places do not matter: groups are
    // always of three.
    const bool grouping = int_part.contains(u',');
    const int min_int = int(int_part.count(u'0'));
    const int max_dec = int(dec_part.count(u'0') + dec_part.count(u'#'));
    const int min_dec = int(dec_part.count(u'0'));

    // Round half away from zero on the digit strings.
    QString digits = whole + fraction.leftJustified(max_dec, u'0').left(max_dec);
    // The first digit cut off decides alone: "2.345" under "0.0#" keeps "234", sees the 5 and
    // becomes "235", shown as "2.35".
    const bool round_up = fraction.size() > max_dec && fraction[max_dec] >= u'5';
    // Reached when there is no whole part and the pattern has no decimals: ".7" under "###" starts
    // from "0" and rounds up to "1".
    if (digits.isEmpty()) digits = QStringLiteral("0");
    if (round_up) {
        // Carries through trailing nines: "9.99" under "0.0" holds "99", which turns to "00" and
        // gets a leading 1, so "100" is split into "10" and "0".
        int k = digits.size() - 1;
        while (k >= 0 && digits[k] == u'9') digits[k--] = u'0';
        if (k >= 0)
            digits[k] = QChar(digits[k].unicode() + 1);
        else
            digits.prepend(u'1');
    }
    QString int_digits = digits.left(digits.size() - max_dec);
    QString dec_digits = digits.right(max_dec);
    while (int_digits.size() > 1 && int_digits[0] == u'0') int_digits.remove(0, 1);
    // A lone zero is dropped here and comes back only through the padding below: "0.5" gives ".5"
    // under "#.##" but "0.5" under "0.##".
    if (int_digits == QStringLiteral("0")) int_digits.clear();
    while (dec_digits.size() > min_dec && dec_digits.endsWith(u'0')) dec_digits.chop(1);

    // Judged after rounding, so "-0.004" under "0.00" counts as zero and prints "0.00" without a
    // minus sign.
    const bool zero = int_digits.isEmpty() && !dec_digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (zero && !pattern.contains(u'0')) return QString();
    if (int_digits.size() < min_int) int_digits = int_digits.rightJustified(min_int, u'0');

    // Comes after the padding, so that padded zeros are grouped too. With seven digits the commas
    // fall before indexes 1 and 4: "1,250,000".
    if (grouping && int_digits.size() > 3) {
        QString grouped;
        const int n = int(int_digits.size());
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0) grouped += u',';
            grouped += int_digits[i];
        }
        int_digits = grouped;
    }
    QString out = int_digits;
    if (!dec_digits.isEmpty()) out += u'.' + dec_digits;
    if (out.isEmpty()) out = QStringLiteral("0");  // e.g. pattern ".##" with a zero that it must show
    if (negative && !zero) out.prepend(u'-');
    return out;
}

bool is_number_text(const QString& text, bool percent) {
    QString t = to_ascii_digits(text).trimmed();
    if (t.isEmpty()) return true;
    // Only one closing "%" is taken off, and blanks before it are not trimmed again, so "5 %" is
    // refused.
    if (percent && t.endsWith(u'%')) t.chop(1);
    if (t.startsWith(u'-')) t.remove(0, 1);
    bool digit = false, point = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.unicode() >= u'0' && c.unicode() <= u'9') {
            digit = true;
        } else if (c == u',') {
            // grouping commas only between digits of the whole part
            if (point || i == 0 || i + 1 >= t.size() || !t[i - 1].isDigit() || !t[i + 1].isDigit()) return false;
        } else if (c == u'.') {
            if (point) return false;
            point = true;
        } else {
            return false;
        }
    }
    // At least one digit is needed, so "-", "." and "%" alone are refused although empty text
    // passes.
    return digit;
}

}  // namespace widgets
