/*
 * Spells whole numbers in Persian words. amount_in_words takes off the sign and passes the digits
 * to words_of_digits, which cuts them into groups of three from the right, has hundreds_in_words
 * spell each one and puts the group words and joints between them. A spelled group can end in a
 * dangling joint; words_of_digits cuts it off, so other callers of hundreds_in_words must do that
 * themselves.
 */
#include "library/amount_words.h"

#include <array>
#include <cstdlib>

namespace {

// The index is the number itself, 1 to 19. Slot 0 only keeps the two in step and is not read by
// hundreds_in_words.
const std::array<QString, 20>& unit_words() {
    static const std::array<QString, 20> w = {QString(),
                                              QStringLiteral("يك"),
                                              QStringLiteral("دو"),
                                              QStringLiteral("سه"),
                                              QStringLiteral("چهار"),
                                              QStringLiteral("پنج"),
                                              QStringLiteral("شش"),
                                              QStringLiteral("هفت"),
                                              QStringLiteral("هشت"),
                                              QStringLiteral("نه"),
                                              QStringLiteral("ده"),
                                              QStringLiteral("يازده"),
                                              QStringLiteral("دوازده"),
                                              QStringLiteral("سيزده"),
                                              QStringLiteral("چهارده"),
                                              QStringLiteral("پانزده"),
                                              QStringLiteral("شانزده"),
                                              QStringLiteral("هفده"),
                                              QStringLiteral("هجده"),
                                              QStringLiteral("نوزده")};
    return w;
}

// The index is the tens digit. Slots 0 and 1 stay empty because 1 to 19 come whole from
// unit_words.
const std::array<QString, 10>& tens_words() {
    static const std::array<QString, 10> w = {QString(),
                                              QString(),
                                              QStringLiteral("بيست"),
                                              QStringLiteral("سي"),
                                              QStringLiteral("چهل"),
                                              QStringLiteral("پنجاه"),
                                              QStringLiteral("شصت"),
                                              QStringLiteral("هفتاد"),
                                              QStringLiteral("هشتاد"),
                                              QStringLiteral("نود")};
    return w;
}

const std::array<QString, 10>& hundreds_words() {
    static const std::array<QString, 10> w = {QString(),
                                              QStringLiteral("صد"),
                                              QStringLiteral("دويست"),
                                              QStringLiteral("سيصد"),
                                              QStringLiteral("چهارصد"),
                                              QStringLiteral("پانصد"),
                                              QStringLiteral("ششصد"),
                                              QStringLiteral("هفتصد"),
                                              QStringLiteral("هشتصد"),
                                              QStringLiteral("نهصد")};
    return w;
}

const QString joint = QStringLiteral(" و ");
const QString vav = QStringLiteral("و");

// True when the last two characters, blanks trimmed, are the letter vav (a dangling joint).
bool ends_in_joint(const QString& s) {
    // The joint is blank, vav, blank, so its last two characters trim down to vav. The word "دو"
    // also ends in that letter but is not taken for a joint, since both of its characters are
    // letters. Callers then chop two characters, which leaves the joint's first blank in the text.
    return s.size() >= 2 && s.right(2).trimmed() == vav;
}

// Words of a string of decimal digits (no sign), group by group from the right.
QString words_of_digits(const QString& digits) {
    // The index is the number of groups to the right, so 1 is the thousands. The blanks around
    // each word are part of the result.
    static const std::array<QString, 5> group_words = {QString(), QStringLiteral(" هزار "), QStringLiteral(" ميليون "),
                                                       QStringLiteral(" ميليارد "), QStringLiteral(" بيليون ")};
    const int len = int(digits.size());
    // With fewer than three digits right(3) gives them all. For 1000 this group is empty, so the
    // joint put before it dangles and is cut after the loop.
    QString result = hundreds_in_words(digits.right(3).toInt());
    // For 1234567 the first round takes "234" as thousands and the second takes "1" as millions;
    // the third stops because 7 is not above 9.
    for (int g = 1; g <= 4 && len > 3 * g; ++g) {
        const int end = len - 3 * g;
        // The highest group takes every digit that is left, so that no digit is ever dropped.
        const int begin = g == 4 ? 0 : qMax(0, end - 3);
        const QString piece = digits.mid(begin, end - begin);
        // Only the highest group can be longer than three digits. A number of 16 digits leaves
        // four for it, and these are spelled by the same function with their own thousands.
        QString words = piece.size() > 3 ? words_of_digits(piece) : hundreds_in_words(piece.toInt());
        // A group of zeros adds neither words nor its group word: 1000005 has no thousands part.
        if (words.isEmpty() || words == QStringLiteral("صفر")) continue;
        if (ends_in_joint(words)) words.chop(2);
        result = words + group_words[std::size_t(g)] + joint + result;
    }
    if (ends_in_joint(result)) result.chop(2);
    return result;
}

}  // namespace

// Only the last three digits count, so 1234 is read as 234. The text for 120 ends in a joint, but
// the text for 20 does not.
QString hundreds_in_words(int n) {
    n = std::abs(n) % 1000;
    if (n == 0) return {};
    if (n < 20) return unit_words()[std::size_t(n)];
    if (n < 100) {
        QString s = tens_words()[std::size_t(n / 10)];
        if (n % 10 != 0) s += joint + unit_words()[std::size_t(n % 10)];
        return s;
    }
    const QString h = hundreds_words()[std::size_t(n / 100)];
    const int r = n % 100;
    if (r == 0) return h;
    // 101 to 119 and their like take the rest as one word: 112 is the word for 100, a joint and
    // the word for 12.
    if (r < 20) return h + joint + unit_words()[std::size_t(r)];
    // A group such as 120 ends in a dangling joint, which the caller removes.
    return h + joint + tens_words()[std::size_t(r / 10)] + joint +
           (r % 10 != 0 ? unit_words()[std::size_t(r % 10)] : QString());
}

QString amount_in_words(qint64 amount) {
    if (amount == 0) return QStringLiteral("صفر");
    // The sign is cut from the text instead of negating the number, because the smallest qint64
    // has no positive counterpart that fits.
    QString digits = QString::number(amount);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative) digits.remove(0, 1);
    const QString words = words_of_digits(digits);
    return negative ? QStringLiteral("منفي ") + words : words;
}
