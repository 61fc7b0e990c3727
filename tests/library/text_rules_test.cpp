/*
 * Pins down the rules for text and numbers that need no database: how typed search words become
 * LIKE conditions, which text is refused, how a percentage of an amount is rounded, and which help
 * number a screen key gets. The filter tests read the conditions back through one shared helper,
 * then run the same filters on an in-memory row set. The other tests feed tables of inputs
 * straight to the functions.
 */
#include <gtest/gtest.h>

#include "library/help_store.h"
#include "library/lookup_stamp_queries.h"
#include "library/sale_price_queries.h"

namespace {

// Uses EXPECT rather than ASSERT because a fatal assertion cannot return from a function with a
// result.
QStringList patterns(const db::filter& f) {
    QStringList out;
    for (const auto& c : f.conditions) {
        EXPECT_EQ(c.how, db::condition::op::like);
        EXPECT_EQ(c.column, QStringLiteral("name"));
        out << c.value.toString();
    }
    return out;
}

TEST(text_rules, like_filter_takes_up_to_three_cleaned_words) {
    QString typed = QStringLiteral("   ab    cd  ef   gh  ");
    const db::filter f = build_like_filter(QStringLiteral("name"), typed);
    EXPECT_FALSE(f.any);
    EXPECT_EQ(patterns(f), (QStringList{QStringLiteral("%ab%"), QStringLiteral("%cd%"), QStringLiteral("%ef%")}));
    // The caller's string is rewritten too: blank runs collapse and leading ones go, but one
    // trailing blank stays. The fourth word remains in the text though it gives no condition.
    EXPECT_EQ(typed, QStringLiteral("ab cd ef gh "));

    // Quotes are dropped, so only the two wildcards remain.
    QString quotes = QStringLiteral("'''");
    EXPECT_EQ(patterns(build_like_filter(QStringLiteral("name"), quotes)), QStringList{QStringLiteral("%%")});
    QString with_quote = QStringLiteral("O'Neil");
    EXPECT_EQ(patterns(build_like_filter(QStringLiteral("name"), with_quote)), QStringList{QStringLiteral("%ONeil%")});
}

TEST(text_rules, like_filter_narrows_a_row_set) {
    db::row_set rows({QStringLiteral("name")},
                     {{QStringLiteral("علي رضايي")}, {QStringLiteral("رضا علوي")}, {QVariant()}});
    QString typed = QStringLiteral("علي");
    rows.apply_filter(build_like_filter(QStringLiteral("name"), typed));
    EXPECT_EQ(rows.record_count(), 1);
    QString nothing;
    // This filter replaces the earlier one instead of narrowing it further, so the count rises
    // from 1 to 2.
    rows.apply_filter(build_like_filter(QStringLiteral("name"), nothing));
    EXPECT_EQ(rows.record_count(), 2);  // every non-null value
}

TEST(text_rules, unsafe_text_is_refused) {
    // Keywords are matched in any case and inside longer words.
    for (const char* bad : {"a&b", "a<b", "x>y", "a/b", "what?", "1+1", "say \"hi\"", "it's", "a\\\\b", "a--b",
                            "Dropdown", "UPDATE", "xdeletex", "Insert"})
        EXPECT_FALSE(is_safe_text_rule(QString::fromLatin1(bad))) << bad;
    // A single backslash or hyphen passes; only the doubled forms are refused.
    for (const char* good : {"a\\b", "علي رضايي", "12-34", "name_1"})
        EXPECT_TRUE(is_safe_text_rule(QString::fromUtf8(good))) << good;
    EXPECT_EQ(unsafe_text_message(),
              QStringLiteral(" کارکترو يا کلمه غير مجاز استفاده شده است  از کلمات  insert drop update delet "
                             " و کارکترهاي & < > / \\\\ ? + -- ' نميتوانيد استفاده کنيد "));
}

TEST(text_rules, percent_discounts_round_half_to_even) {
    const auto pct = [](qint64 amount, const char16_t* percent) {
        return percent_of_amount(core::money::from_rials(amount), *core::rate::parse(QStringView(percent))).rials();
    };
    EXPECT_EQ(pct(1000, u"12.5"), 125);
    // 2.5 goes down to the even 2, while 7.5 below goes up to the even 8.
    EXPECT_EQ(pct(20, u"12.5"), 2);
    EXPECT_EQ(pct(60, u"12.5"), 8);
    EXPECT_EQ(pct(100, u"2.5"), 2);
    EXPECT_EQ(pct(300, u"2.5"), 8);
    EXPECT_EQ(pct(999999999999, u"99.99"), 999899999999);
}

TEST(text_rules, help_area_numbers) {
    // Keys match trimmed and in any case; a caption can decide the area, and an unknown key gives
    // 20.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"main", "", 0},          {"sale_final", "", 7},      {"SALE_SANAD", "", 7},      {"hasab_sanad", "", 1},
        {"person_vam", "", 16},   {"file_real", "", 12},      {"list_group", "", 13},     {"unknown", "", 20},
        {"stock_x", "توليد", 15}, {"x", "تنظيم امكانات", 14}, {"  kharid_sanad ", "", 6},
    };
    for (const auto& [key, caption, area] : cases)
        EXPECT_EQ(help_area_number(QString::fromUtf8(key), QString::fromUtf8(caption)), area) << key;
}

}  // namespace
