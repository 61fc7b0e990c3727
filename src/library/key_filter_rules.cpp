#include "library/key_filter_rules.h"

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
