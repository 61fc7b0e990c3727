/*
 * Reads typed text as numbers in two ways, and decides which key codes a box accepts. The strict
 * readers share normalised_number, which turns the whole input into plain ASCII text or refuses
 * it; each then applies its own rule for decimals. cell_micros stands apart: it takes the number
 * that leads the text and falls back to 0, so its caller sees the same result for unreadable text
 * and a real zero.
 */
#include "library/key_filter_rules.h"

#include <QRegularExpression>

bool number_key_allowed(int key) {
    return (key >= '0' && key <= '9') || key == 8 || key == ',' || key == '.';
}

bool percent_key_allowed(int key) {
    return number_key_allowed(key) || key == '%';
}

bool digit_key_allowed(int key) {
    return (key >= '0' && key <= '9') || key == 8;
}

QString pad_left_zeros(QString& text, int width) {
    // Blanks go before the width is measured: " 7 " at width 4 returns "0007", while the caller's
    // variable is left holding "7".
    text.remove(QLatin1Char(' '));
    if (text.size() >= width) return text;
    return QString(width - text.size(), QLatin1Char('0')) + text;
}

namespace {

// The number as plain ASCII text ("-1234.5"), or nothing when the text is not a number.
std::optional<QString> normalised_number(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return std::nullopt;
    QString out;
    bool point = false;
    bool digits = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar ch = t.at(i);
        const char16_t u = ch.unicode();
        if (u >= '0' && u <= '9') {
            out += ch;
            digits = true;
        } else if (u >= 0x06F0 && u <= 0x06F9) {  // Persian digits
            out += QChar(u - 0x06F0 + '0');
            digits = true;
        } else if (u >= 0x0660 && u <= 0x0669) {  // Arabic-Indic digits
            out += QChar(u - 0x0660 + '0');
            digits = true;
        } else if (u == ',' || u == 0x066C || u == 0x060C) {  // thousands separators
            // Separators before the point are dropped without checking groups of three, so
            // "1,2,50" reads as 1250; one after the point refuses the text.
            if (point) return std::nullopt;
        } else if (u == '.' || u == 0x066B) {  // decimal point
            if (point) return std::nullopt;
            point = true;
            out += QLatin1Char('.');
        } else if ((u == '-' || u == '+') && i == 0) {
            if (u == '-') out += QLatin1Char('-');
        } else {
            return std::nullopt;
        }
    }
    // A lone "-" or "." passes the loop and is stopped here.
    if (!digits) return std::nullopt;
    return out;
}

}  // namespace

std::optional<core::quantity> read_number_text(const QString& text) {
    const auto n = normalised_number(text);
    if (!n) return std::nullopt;
    return core::quantity::parse(*n);
}

std::optional<core::money> read_amount_text(const QString& text, core::rounding mode) {
    const auto n = normalised_number(text);
    if (!n) return std::nullopt;
    qint64 rials = 0;
    if (!core::detail::parse_fixed(*n, 0, mode, rials, true)) return std::nullopt;
    return core::money::from_rials(rials);
}

std::optional<qint64> read_whole_number_text(const QString& text) {
    auto n = normalised_number(text);
    if (!n) return std::nullopt;
    const int dot = int(n->indexOf(QLatin1Char('.')));
    if (dot >= 0) {
        // Zeros after the point are no fraction: "12.00" gives 12, "12.50" nothing. The cut can
        // leave no digits, as with ".0", hence the check after it.
        for (int i = dot + 1; i < n->size(); ++i)
            if (n->at(i) != QLatin1Char('0')) return std::nullopt;
        n->truncate(dot);
        if (*n == QLatin1String("-") || n->isEmpty()) return std::nullopt;
    }
    bool ok = false;
    const qint64 v = n->toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

namespace {

constexpr qint64 micro = 1000000;

// num / den rounded to the nearest whole number, halves to the even neighbour (den > 0).
__int128 half_even(__int128 num, __int128 den) {
    const bool negative = num < 0;
    // Ties are settled on the magnitude, so both signs round alike: 5/2 gives 2, 7/2 gives 4, -5/2
    // gives -2.
    if (negative) num = -num;
    __int128 q = num / den;
    const __int128 r = num % den;
    if (2 * r > den || (2 * r == den && (q % 2) == 1)) ++q;
    return negative ? -q : q;
}

}  // namespace

qint64 cell_micros(const QString& text) {
    static const QRegularExpression lead(QStringLiteral("^\\s*([-+]?)([0-9,]*)(?:\\.([0-9]*))?"));
    QString t = text;
    // Persian and Arabic digits count as digits.
    for (QChar& ch : t) {
        if (ch.unicode() >= 0x06F0 && ch.unicode() <= 0x06F9) ch = QChar(u'0' + (ch.unicode() - 0x06F0));
        if (ch.unicode() >= 0x0660 && ch.unicode() <= 0x0669) ch = QChar(u'0' + (ch.unicode() - 0x0660));
    }
    // Every part of the pattern is optional, so it matches even an empty text and the captures
    // need no check.
    const auto m = lead.match(t);
    QString whole = m.captured(2);
    whole.remove(QLatin1Char(','));
    QString fraction = m.captured(3);
    if (whole.isEmpty() && fraction.isEmpty()) return 0;
    // Twelve whole digits in millionths stay within a qint64.
    if (whole.size() > 12) return 0;
    __int128 v = whole.isEmpty() ? 0 : __int128(whole.toLongLong());
    v *= micro;
    // Places beyond the sixth are rounded half to even.
    fraction = fraction.left(12);
    __int128 f = 0, scale = 1;
    for (QChar ch : fraction) {
        f = f * 10 + (ch.unicode() - u'0');
        scale *= 10;
    }
    // For "0.0000015" f is 15 and scale 10^7, so 1.5 millionths round to 2. The sign is applied
    // last.
    v += half_even(f * micro, scale);
    return qint64(m.captured(1) == QLatin1String("-") ? -v : v);
}

