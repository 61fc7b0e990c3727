#include <gtest/gtest.h>

#include <QFontDatabase>
#include <stdexcept>

#include "platform/widgets/amount_edit.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/widgets_style.h"
#include "typing.h"

using namespace widgets;

TEST(widgets_amount_edit, groups_thousands_while_typing_and_maps_persian_digits) {
    struct row {
        const char* typed;
        int decimals;
        const char* shown;
        qint64 amount;
    };
    const row cases[] = {
        {"1250000", 0, "1,250,000", 1250000},
        {"۱۲۵۰۰۰۰", 0, "1,250,000", 1250000},  // Persian digits
        {"١٢٣٤", 0, "1,234", 1234},            // Arabic-Indic digits
        {"12a3-4", 0, "1,234", 1234},          // other characters are dropped
        {"1234.5", 0, "12,345", 12345},        // no decimal point in whole rials
        {"1234.567", 2, "1,234.56", 1234},     // at most the allowed places
        {"007", 0, "7", 7},
    };
    for (const row& c : cases) {
        amount_edit e;
        e.set_decimals(c.decimals);
        type_text(&e, QString::fromUtf8(c.typed));
        EXPECT_EQ(e.text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(e.amount(), c.amount) << c.typed;
    }
    amount_edit e;
    e.set_decimals(2);
    e.set_number(1234.5);
    EXPECT_EQ(e.text(), QStringLiteral("1,234.5"));
    EXPECT_DOUBLE_EQ(e.number(), 1234.5);
    e.set_amount(0);
    EXPECT_EQ(e.plain_text(), QStringLiteral("0"));
}

TEST(widgets_amount_edit, cursor_stays_behind_the_same_digit_when_grouping_changes) {
    amount_edit e;
    type_text(&e, QStringLiteral("123456"));
    ASSERT_EQ(e.text(), QStringLiteral("123,456"));
    e.setCursorPosition(1);  // after "1"
    type_text(&e, QStringLiteral("9"));
    EXPECT_EQ(e.text(), QStringLiteral("1,923,456"));
    EXPECT_EQ(e.cursorPosition(), 3);  // after "1,9"
}

TEST(widgets_jalali_date_edit, holds_the_masked_ten_character_text) {
    jalali_date_edit d;
    EXPECT_EQ(d.date_text(), QStringLiteral("    /  /  "));
    EXPECT_TRUE(d.is_blank());
    d.setCursorPosition(0);
    type_text(&d, QStringLiteral("۱۴۰۳0512"));
    EXPECT_EQ(d.date_text(), QStringLiteral("1403/05/12"));
    EXPECT_FALSE(d.is_blank());
    d.set_date_text(QStringLiteral("1402/12/29"));
    EXPECT_EQ(d.date_text(), QStringLiteral("1402/12/29"));
    d.set_date_text(QStringLiteral("garbage"));
    EXPECT_EQ(d.date_text(), QStringLiteral("    /  /  "));
    d.setCursorPosition(0);
    type_text(&d, QStringLiteral("14xy03"));  // letters never enter a date
    EXPECT_EQ(d.date_text(), QStringLiteral("1403/  /  "));
}

TEST(widgets_jalali_date_edit, a_refusing_leave_check_keeps_the_box_from_emitting_left) {
    jalali_date_edit d;
    int left = 0;
    QObject::connect(&d, &masked_edit::left, [&] { ++left; });
    d.set_leave_check([&] { return !d.is_blank(); });
    EXPECT_FALSE(d.leave());
    EXPECT_EQ(left, 0);
    d.set_date_text(QStringLiteral("1403/01/01"));
    EXPECT_TRUE(d.leave());
    EXPECT_EQ(left, 1);
}

TEST(widgets_jalali_date_edit, a_failing_leave_check_lets_the_user_go_and_a_nested_leave_passes) {
    jalali_date_edit d;
    int left = 0;
    QObject::connect(&d, &masked_edit::left, [&] { ++left; });
    d.set_leave_check([]() -> bool { throw std::runtime_error("check failed"); });
    EXPECT_TRUE(d.leave());
    EXPECT_EQ(left, 1);
    bool nested = false;
    d.set_leave_check([&] {
        nested = d.leave();  // the check itself leaves the box again
        return false;
    });
    EXPECT_FALSE(d.leave());
    EXPECT_TRUE(nested);
    EXPECT_EQ(left, 1);  // neither the nested leave nor the refused one emitted left
}

TEST(widgets_style, persian_font_and_zoom_factors) {
    EXPECT_TRUE(QFontDatabase::families().contains(widgets_style::default_family()));
    EXPECT_DOUBLE_EQ(widgets_style::factor(12), 1.12);
    EXPECT_DOUBLE_EQ(widgets_style::combo_column_factor(12), 0.87);
    EXPECT_FALSE(widgets_style::valid_zoom(30));

    QWidget form;
    form.resize(600, 400);
    auto* grid = new data_grid(&form);
    grid_column c;
    c.name = QStringLiteral("amount");
    c.width = 100;
    grid->set_columns({c});
    grid->set_column_visible(QStringLiteral("amount"), false);
    widgets_style::scale_form(&form, 50);
    EXPECT_EQ(form.width(), 900);
    EXPECT_EQ(grid->column(QStringLiteral("amount")).width, 150);  // hidden columns scale too
    widgets_style::scale_form(&form, 0);
    EXPECT_EQ(form.width(), 900);
}
