/*
 * Pins the exact Persian wording returned by hundreds_in_words and amount_in_words, uneven blanks
 * included. Two table tests compare number and text pairs, naming the number on a mismatch; two
 * more cover the sign and a top group wider than three digits.
 */
#include "library/amount_words.h"

#include <gtest/gtest.h>

namespace {

// QString equality compares code units, so the yeh and kaf typed here must be the characters the
// library emits, not look-alikes.
const QString one = QStringLiteral("يك");

TEST(amount_words, groups_of_three_digits) {
    // Zero gives no words, a minus sign is dropped, and 120 keeps a dangling joiner that 20 does
    // not.
    const std::pair<int, QString> cases[] = {
        {0, QString()},
        {1, one},
        {11, QStringLiteral("يازده")},
        {13, QStringLiteral("سيزده")},
        {19, QStringLiteral("نوزده")},
        {20, QStringLiteral("بيست")},
        {21, QStringLiteral("بيست و يك")},
        {100, QStringLiteral("صد")},
        {105, QStringLiteral("صد و پنج")},
        {115, QStringLiteral("صد و پانزده")},
        {125, QStringLiteral("صد و بيست و پنج")},
        {120, QStringLiteral("صد و بيست و ")},
        {-999, QStringLiteral("نهصد و نود و نه")},
    };
    for (const auto& [n, words] : cases) EXPECT_EQ(hundreds_in_words(n), words) << n;
}

TEST(amount_words, amounts_keep_the_printed_blanks) {
    // Here 120 loses the joiner but keeps one blank, two blanks follow a scale word, and an empty
    // group is skipped, as in 1000001.
    const std::pair<qint64, QString> cases[] = {
        {0, QStringLiteral("صفر")},
        {7, QStringLiteral("هفت")},
        {15, QStringLiteral("پانزده")},
        {120, QStringLiteral("صد و بيست ")},
        {1000, QStringLiteral("يك هزار  ")},
        {1001, QStringLiteral("يك هزار  و يك")},
        {120000, QStringLiteral("صد و بيست  هزار  ")},
        {1000001, QStringLiteral("يك ميليون  و يك")},
        {1234567, QStringLiteral("يك ميليون  و دويست و سي و چهار هزار  و پانصد و شصت و هفت")},
        {2000000000, QStringLiteral("دو ميليارد  ")},
        {5000000000000, QStringLiteral("پنج بيليون  ")},
        {123456789012345,
         QStringLiteral("صد و بيست و سه بيليون  و چهارصد و پنجاه و شش ميليارد  و هفتصد و هشتاد و نه ميليون  "
                        "و دوازده هزار  و سيصد و چهل و پنج")},
        // the largest total a document holds (numeric(15,2))
        {9999999999999,
         QStringLiteral("نه بيليون  و نهصد و نود و نه ميليارد  و نهصد و نود و نه ميليون  و نهصد و نود و نه هزار  "
                        "و نهصد و نود و نه")},
    };
    for (const auto& [n, words] : cases) EXPECT_EQ(amount_in_words(n), words) << n;
}

TEST(amount_words, negative_amounts_keep_their_sign) {
    EXPECT_EQ(amount_in_words(-1234), QStringLiteral("منفي ") + amount_in_words(1234));
}

TEST(amount_words, amounts_beyond_the_billions_lose_no_digit) {
    // The top scale takes all that is left: 1234 of them, worded as one thousand and 234 before
    // the scale word.
    EXPECT_EQ(amount_in_words(1234000000000000), QStringLiteral("يك هزار  و دويست و سي و چهار بيليون  "));
}

}  // namespace
