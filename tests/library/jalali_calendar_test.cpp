/*
 * Checks the Gregorian to Jalali conversion against three references: a table of worked dates, a
 * simple four-year rule kept here as a second implementation, and ICU's Persian calendar. The two
 * day-by-day loops catch an error at a month or year boundary that a table could miss. The
 * remaining tests cover what is built on the calendar: leap years, checks of typed dates, day
 * arithmetic within one year, month names and the date-time text.
 */
#include "library/jalali_calendar.h"

#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <QDate>
#include <memory>

namespace {

// A Gregorian date and the Jalali text it must give, as yyyy/mm/dd with zero-filled month and day.
struct conversion_case {
    int gy, gm, gd;
    const char* expected;
};

TEST(jalali_calendar, worked_values_and_year_boundaries) {
    const conversion_case cases[] = {
        {2023, 1, 1, "1401/10/11"},
        {2024, 2, 29, "1402/12/10"},
        {2024, 3, 19, "1402/12/29"},
        {2024, 3, 20, "1403/01/01"},
        {2025, 1, 20, "1403/11/01"},
        {2025, 3, 20, "1403/12/30"},
        {2025, 3, 21, "1404/01/01"},
        // 19 and 20 March of a year divisible by four, 20 and 21 March of the others
        {2020, 3, 19, "1398/12/29"},
        {2020, 3, 20, "1399/01/01"},
        {2023, 3, 20, "1401/12/29"},
        {2023, 3, 21, "1402/01/01"},
        {2021, 3, 20, "1399/12/30"},
        {2021, 3, 21, "1400/01/01"},
        {2000, 2, 29, "1378/12/10"},
        // outside the years where a fixed four-year rule holds
        {1950, 1, 1, "1328/10/11"},
        {2029, 3, 20, "1408/01/01"},
        {2080, 12, 31, "1459/10/11"},
        {1979, 2, 11, "1357/11/22"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jalali_date_text(gregorian_to_jalali(c.gy, c.gm, c.gd)), QString::fromLatin1(c.expected))
            << c.gy << "-" << c.gm << "-" << c.gd;
    }
    // The overload with output parameters must agree with the one returning a jalali_date. Packed
    // into one number, 1403, 1 and 1 give 14030101.
    int y = 0, m = 0, d = 0;
    gregorian_to_jalali(2024, 3, 20, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 14030101);
}

// The rule the stored dates of 1993-2029 were written with: every date in that span must read
// the same as before.
jalali_date four_year_rule(int year, int month, int day) {
    // r is 3 in years divisible by four (2024: 2019 % 4) and 0 in the year after (2025: 2020 % 4).
    // Below, c is the last day of the Gregorian month that still belongs to the earlier Jalali
    // month, and len is the length of that earlier month.
    const int r = std::abs(year - 5) % 4;
    int c = 0, len = 0;
    switch (month) {
        case 1:
            c = r == 0 ? 19 : 20;
            len = 30;
            break;
        case 2:
            c = r == 0 ? 18 : 19;
            len = 30;
            break;
        case 3:
            c = r == 3 ? 19 : 20;
            // The Jalali year that ends in March of a year with r == 0 is a leap year, so its last
            // month has 30 days: 20 March 2025 gives 20 - 20 + 30, which is 1403/12/30.
            len = r == 0 ? 30 : 29;
            break;
        case 4:
            c = r == 3 ? 19 : 20;
            len = 31;
            break;
        case 5:
        case 6:
            c = r == 3 ? 20 : 21;
            len = 31;
            break;
        case 7:
        case 8:
        case 9:
            c = r == 3 ? 21 : 22;
            len = 31;
            break;
        case 10:
            c = r == 3 ? 21 : 22;
            len = 30;
            break;
        default:
            c = r == 3 ? 20 : 21;
            len = 30;
            break;
    }
    jalali_date out;
    // 1 January 2023 has c = 20 and len = 30, so it is day 1 - 20 + 30 = 11 of month 10. 29
    // February 2024 lies past c = 19 and is day 10 of month 12.
    if (day <= c) {
        out.month = month + 9;
        out.day = day - c + len;
    } else {
        out.month = month + 10;
        out.day = day - c;
    }
    // From April on the sum passes 12: 1 April gives 4 + 9 = 13, which is month 1.
    if (out.month > 12) out.month -= 12;
    // Until the Jalali new year the difference is 622 years, afterwards 621: 19 March 2024 is in
    // 1402, 20 March in 1403.
    const bool before = month <= 2 || (month == 3 && day <= (r == 3 ? 19 : 20));
    out.year = year - (before ? 622 : 621);
    return out;
}

TEST(jalali_calendar, equals_the_old_rule_from_1993_to_2029) {
    // The span ends on 19 March 2029 because the two rules part on the next day: the four-year
    // rule reads it as 1407/12/30, the conversion as 1408/01/01.
    for (QDate g(1993, 3, 21); g <= QDate(2029, 3, 19); g = g.addDays(1)) {
        const jalali_date ours = gregorian_to_jalali(g.year(), g.month(), g.day());
        ASSERT_EQ(ours, four_year_rule(g.year(), g.month(), g.day())) << g.toString(Qt::ISODate).toStdString();
    }
}

TEST(jalali_calendar, equals_icu_every_day_1950_to_2080) {
    UErrorCode st = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> persian(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("fa_IR@calendar=persian"), st));
    // Each calendar takes ownership of the time zone handed to it, so each gets its own clone.
    std::unique_ptr<icu::GregorianCalendar> greg(new icu::GregorianCalendar(icu::TimeZone::getGMT()->clone(), st));
    // Checked before the loop, since a failed creation would leave a null pointer to be used
    // there.
    ASSERT_TRUE(U_SUCCESS(st));
    int mismatches = 0;
    for (QDate g(1950, 1, 1); g <= QDate(2080, 12, 31); g = g.addDays(1)) {
        // Clears all fields first, so that no milliseconds of the creation time remain.
        greg->clear();
        // ICU counts months from 0, hence the - 1 here and the + 1 when reading back. Noon in GMT
        // on both calendars keeps the instant away from a day boundary.
        greg->set(g.year(), g.month() - 1, g.day(), 12, 0, 0);
        persian->setTime(greg->getTime(st), st);
        const jalali_date icu{persian->get(UCAL_YEAR, st), persian->get(UCAL_MONTH, st) + 1,
                              persian->get(UCAL_DATE, st)};
        const jalali_date ours = gregorian_to_jalali(g.year(), g.month(), g.day());
        // Counts each mismatch but reports only the first four, so a systematic error does not
        // flood the output.
        if (!(ours == icu) && ++mismatches < 5) ADD_FAILURE() << g.toString(Qt::ISODate).toStdString();
    }
    // ICU calls do nothing once the status holds an error and leave it set, so one check after the
    // loop covers every day.
    ASSERT_TRUE(U_SUCCESS(st));
    EXPECT_EQ(mismatches, 0);
}

TEST(jalali_calendar, leap_years_and_month_lengths) {
    EXPECT_TRUE(is_jalali_leap_year(1399));
    EXPECT_TRUE(is_jalali_leap_year(1403));
    EXPECT_FALSE(is_jalali_leap_year(1402));
    // Leap years are not always four apart: 1403 is followed by 1408, so 1407 is an ordinary year.
    EXPECT_FALSE(is_jalali_leap_year(1407));
    EXPECT_TRUE(is_jalali_leap_year(1408));
    EXPECT_EQ(jalali_month_length(1403, 12), 30);
    EXPECT_EQ(jalali_month_length(1402, 12), 29);
    EXPECT_EQ(jalali_month_length(1402, 6), 31);
    EXPECT_EQ(jalali_month_length(1402, 7), 30);
}

TEST(jalali_calendar, typed_date_checks_and_their_messages) {
    const QString ok;
    const QString year = QStringLiteral(" خطا سال بايد چهار رقمي وارد گردد ");
    const QString month = QStringLiteral(" خطا ماه صحيح وارد نشده است ");
    const QString day = QStringLiteral(" خطا روز صحيح وارد نشده است ");
    const QString day_width = QStringLiteral(" خطا روز بايد دو رقمي وارد گردد ");
    const QString month_width = QStringLiteral(" خطا ماه بايد دو رقمي وارد گردد ");
    // The texts keep the fixed width of a typed mask, with blanks for missing digits. A wholly
    // blank date is accepted. With both parts too short, as in "1403/1 /1 ", the day is reported
    // before the month.
    const std::pair<const char*, QString> cases[] = {
        {"    /  /  ", ok},          {"        ", ok},          {"", ok},
        {"1403/01/15", ok},          {"1403/06/31", ok},        {"1403/12/30", ok},
        {"1402/12/30", day},         {"1402/12/29", ok},        {"1403/07/31", day},
        {"1403/13/01", month},       {"1403/00/01", month},     {"1403/01/00", day},
        {"140 /01/01", year},        {"    /01/01", year},      {"1403/01/1 ", day_width},
        {"1403/1 /01", month_width}, {"1403/1 /1 ", day_width},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(jalali_date_error(QString::fromLatin1(text)), message) << text;
}

TEST(jalali_calendar, days_between_dates_of_one_year) {
    QString a = QStringLiteral("1403/01/10"), b = QStringLiteral("1403/02/05");
    // 21 days remain in month 1 after the 10th, and 5 of month 2 make 26.
    EXPECT_EQ(days_between_jalali(a, b), 26);
    EXPECT_EQ(a, QStringLiteral("1403/01/10"));
    EXPECT_EQ(days_between_jalali(b, a), -26);
    // the caller's two values are exchanged
    EXPECT_EQ(b, QStringLiteral("1403/01/10"));
    EXPECT_EQ(a, QStringLiteral("1403/02/05"));
    QString c = QStringLiteral("1403/05/05"), d = c;
    EXPECT_EQ(days_between_jalali(c, d), 0);
    QString e = QStringLiteral("1403/06/31"), f = QStringLiteral("1403/07/01");
    EXPECT_EQ(days_between_jalali(e, f), 1);
    QString g = QStringLiteral("1403/01/01"), h = QStringLiteral("1403/12/29");
    // Six months of 31 days and five of 30 make 336; adding 29 and taking off the first day leaves
    // 364.
    EXPECT_EQ(days_between_jalali(g, h), 364);
}

TEST(jalali_calendar, moving_a_date_within_its_year) {
    // A move past either end of the year stops at its first or last day, and a date without a year
    // comes back unchanged.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"1403/06/31", 1, "1403/07/01"},
        {"1403/01/01", -1, "1403/01/01"},
        {"1403/12/30", -1, "1403/12/29"},
        {"1402/12/29", 1, "1402/12/29"},
        {"1403/01/31", 1, "1403/02/01"},
        {"1403/02/01", -1, "1403/01/31"},
        // month 12 has its 30th day in a leap year
        {"1403/12/29", 1, "1403/12/30"},
        {"1403/12/30", 1, "1403/12/30"},
        {"    /12/29", 1, "    /12/29"},
        // a month 00 counts no month before it; a month past 12 leaves the year
        {"1403/00/05", 1, "1403/01/06"},
        {"1403/13/05", 1, "1403/13/05"},
    };
    for (const auto& [date, days, expected] : cases)
        EXPECT_EQ(add_days_to_jalali_date(QString::fromLatin1(date), days), QString::fromLatin1(expected))
            << date << " " << days;
}

TEST(jalali_calendar, month_names) {
    EXPECT_EQ(month_name_variant(1), QStringLiteral("فروردين"));
    // Pins the Arabic yeh U+064A, which looks much like the Persian yeh U+06CC but compares as a
    // different character.
    EXPECT_EQ(month_name_variant(1).at(5), QChar(0x064A));
    EXPECT_EQ(month_name_variant(2), QStringLiteral("ارديبهشت"));
    EXPECT_EQ(month_name_variant(12), QStringLiteral("اسفند"));
    EXPECT_TRUE(month_name_variant(0).isEmpty());
    EXPECT_TRUE(month_name_variant(13).isEmpty());
}

TEST(jalali_calendar, date_time_text_has_21_characters) {
    const QString t = jalali_date_time_text(2024, 3, 24, QStringLiteral("14:03:09"));
    EXPECT_EQ(t, QStringLiteral("1403/01/05  14:03:09 "));
    // 10 characters of date, 2 blanks, 8 of time and 1 closing blank.
    EXPECT_EQ(t.size(), 21);
}

}  // namespace
