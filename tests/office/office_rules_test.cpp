// The rules of the office automation without a database: the kind texts the lists show, the
// kind filters, the month calendar, the inbox alarm's counter and the checks and texts of the
// requests, each as a table of cases.

#include <gtest/gtest.h>

#include "library/refusal.h"
#include "office/alarm_counter.h"
#include "office/office_kinds.h"
#include "office/request_rules.h"

using namespace office;

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

QString refusal_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const refusal& r) {
        return r.message();
    }
    return {};
}

TEST(office_kinds, lists_show_kind_texts_but_contracts_only_in_the_received_list) {
    struct display_case {
        const char* stored;
        bool received;
        const char* shown;
    } const cases[] = {
        {"24", true, "فاکتور فروش"}, {" 5 ", false, "گردش كار"}, {"30", true, "قراردادها"},
        {"30", false, "30"},         {"8", true, "8"},           {"abc", false, "abc"},
        {"0", false, "پيام"},
    };
    for (const auto& c : cases) EXPECT_EQ(kind_display(u(c.stored), c.received), u(c.shown)) << c.stored;
    const QStringList& filter = kind_filter_texts();
    ASSERT_EQ(filter.size(), 29);
    EXPECT_EQ(filter.first(), u("نامه وارده"));
    EXPECT_EQ(filter.at(6), u("مديريت ايميل"));
    EXPECT_EQ(filter.at(11), u("دفتر يادداشت"));
    EXPECT_EQ(filter.last(), u("برگه خدمات"));
    EXPECT_FALSE(filter.contains(u("قراردادها")));
}

TEST(office_kinds, the_month_calendar_starts_each_month_on_its_weekday) {
    struct month_case {
        int month, first_day, first_cell, last_day;
    } const cases[] = {
        {1, 1, 1, 31}, {2, 1, 4, 31}, {7, 1, 5, 30}, {12, 1, 1, 30}, {2, 4, 7, 31},
    };
    for (const auto& c : cases) {
        const std::vector<int> cells = month_cells(c.month, c.first_day);
        ASSERT_EQ(cells.size(), 42u);
        EXPECT_EQ(cells[size_t(c.first_cell - 1)], 1) << c.month << "/" << c.first_day;
        if (c.first_cell > 1) {
            EXPECT_EQ(cells[size_t(c.first_cell - 2)], 0);
        }
        EXPECT_EQ(*std::max_element(cells.begin(), cells.end()), c.last_day);
    }
}

TEST(alarm_counter, checks_every_period_and_never_with_period_zero) {
    int ticks = 1;  // as the login sets it
    std::vector<bool> fired;
    for (int i = 0; i < 7; ++i) fired.push_back(alarm_tick(3, ticks));
    EXPECT_EQ(fired, (std::vector<bool>{false, false, true, false, false, true, false}));
    ticks = 1;
    for (int i = 0; i < 40000; ++i) ASSERT_FALSE(alarm_tick(0, ticks));
    EXPECT_EQ(ticks, 32767);
    ticks = 1;
    EXPECT_TRUE(alarm_tick(1, ticks));
    EXPECT_TRUE(alarm_tick(1, ticks));
}

request_panel leave() {
    request_panel p;
    p.kind = request_kind::leave;
    p.person = QStringLiteral("P1");
    p.person_name = u("علي رضايي");
    p.type = u("استحقاقي");
    p.days = QStringLiteral("2");
    p.date1 = QStringLiteral("1403/05/01");
    p.date2 = QStringLiteral("1403/05/02");
    p.description = u("سفر");
    return p;
}

TEST(request_rules, each_panel_refuses_with_its_own_message) {
    struct check_case {
        const char* what;
        std::function<void(request_panel&)> change;
        const char* message;
    } const cases[] = {
        {"complete", [](request_panel&) {}, ""},
        {"no code", [](request_panel& p) { p.person.clear(); }, " كد پرسنلي وارد نشده است . "},
        {"no employee", [](request_panel& p) { p.person_name.clear(); }, " كد پرسنلي صحيح وارد نشده است . "},
        {"no kind", [](request_panel& p) { p.type.clear(); }, " نوع مرخصي وارد نشده است . "},
        {"days 0, no hours", [](request_panel& p) { p.days = QStringLiteral("0"); }, " مدت وارد نشده است . "},
        {"hours only", [](request_panel& p) { p.days.clear(); p.hours = QStringLiteral("3"); }, ""},
        {"no from date", [](request_panel& p) { p.date1 = QStringLiteral("    /  /  "); }, " تاريخ وارد نشده است . "},
        {"to before from", [](request_panel& p) { p.date2 = QStringLiteral("1403/04/30"); },
         " تاريخ ابتدا از تاريخ انتها بزرگتر است . "},
        {"same day", [](request_panel& p) { p.date2 = p.date1; }, ""},
        {"mission minutes only",
         [](request_panel& p) {
             p.kind = request_kind::mission;
             p.days.clear();
             p.minutes = QStringLiteral("30");
         },
         " مدت وارد نشده است . "},
        {"mission without a date",
         [](request_panel& p) {
             p.kind = request_kind::mission;
             p.date2 = QStringLiteral("    /  /  ");
         },
         " تاريخ وارد نشده است "},
        {"advance without amount", [](request_panel& p) { p.kind = request_kind::advance; }, " مبلغ مساعده وارد نشده است . "},
        {"loan without instalments",
         [](request_panel& p) {
             p.kind = request_kind::loan;
             p.amount = QStringLiteral("5,000,000");
         },
         " تعداد اقساط وارد نشده است . "},
        {"loan with instalments 0",
         [](request_panel& p) {
             p.kind = request_kind::loan;
             p.amount = QStringLiteral("5,000,000");
             p.instalments = QStringLiteral("0");
         },
         ""},
        {"money without amount", [](request_panel& p) { p.kind = request_kind::money; }, " مبلغ درخواستي وارد نشده است "},
        {"general without text",
         [](request_panel& p) {
             p.kind = request_kind::general;
             p.description.clear();
         },
         " متن درخواست وارد نشده است ....  ثبت امكان پذير نيست "},
    };
    for (const auto& c : cases) {
        request_panel p = leave();
        c.change(p);
        EXPECT_EQ(refusal_of([&] { check_request(p); }), u(c.message)) << c.what;
    }
    EXPECT_EQ(refusal_of([] { check_request_sheet(request_kind::loan, {}, {}); }),
              u(" موضوع وارد نشده است .... ثبت امكان پذير نيست "));
    EXPECT_EQ(refusal_of([] { check_request_sheet(request_kind::leave, u("موضوع"), {}); }),
              u(" گيرنده مشخص نشده است ....  ثبت امكان پذير نيست "));
    EXPECT_EQ(refusal_of([] { check_request_sheet(request_kind::leave, u("موضوع"), {{{}, u("الف"), {}}, {{}, {}, {}}}); }),
              u(" گيرنده مشخص نشده است "));
}

TEST(request_rules, the_texts_read_as_first_person_sentences) {
    request_panel p = leave();
    p.hours = QStringLiteral("0");
    EXPECT_EQ(request_text(p, {}), u("اينجانب علي رضايي درخواست مرخصي استحقاقي بمدت 2 روز  از تاريخ 1403/05/01 تا تاريخ "
                                     "1403/05/02 را از حضرتعالي دارم سفر"));
    p.kind = request_kind::loan;
    p.type = u("ضروري");
    p.amount = QStringLiteral("5,000,000");
    p.instalments = QStringLiteral("10");
    EXPECT_EQ(request_text(p, {}), u("اينجانب علي رضايي درخواست وام ضروري بمبلغ  5000000 با تعداد اقساط  10 را از "
                                     "حضرتعالي دارم سفر"));
    // The confirmation shows " ريال" before the instalments, the stored text does not.
    EXPECT_TRUE(confirmation_text(p, {}).contains(u(" ريال با تعداد اقساط ")));
    p.kind = request_kind::money;
    p.amount = QStringLiteral("1,200");
    p.centre_name = u("تهران");
    EXPECT_EQ(request_text(p, u("مدير ")), u("اينجانب مدير درخواست مبلغ 1,200 را از حضرتعالي دارم \r نام مرکز : تهران\rسفر"));
    EXPECT_EQ(panel_number(QStringLiteral("1,500")), 1500);
    EXPECT_EQ(panel_number(QStringLiteral("12x")), 0);
}

TEST(request_rules, days_hours_and_instalments_take_the_number_their_box_starts_with) {
    struct count_case {
        const char* typed;
        qint64 value;
    } const cases[] = {{"12", 12}, {" 3 ", 3}, {"1,2", 1}, {",5", 0}, {"2.5", 2}, {"", 0}, {"x1", 0}};
    for (const auto& c : cases) EXPECT_EQ(count_number(QString::fromLatin1(c.typed)), c.value) << c.typed;
    request_panel p = leave();
    p.kind = request_kind::loan;
    p.type = u("ضروري");
    p.amount = QStringLiteral("5,000,000");
    p.instalments = QStringLiteral("1,2");
    EXPECT_TRUE(request_text(p, {}).contains(u(" با تعداد اقساط  1 را "))) << request_text(p, {}).toStdString();
    // A leave of ",5" days and no hours holds no duration.
    p = leave();
    p.days = QStringLiteral(",5");
    p.hours = QString();
    EXPECT_FALSE(refusal_of([&] { check_request(p); }).isEmpty());
}

TEST(request_rules, the_money_amount_is_stored_to_the_nearest_rial) {
    // The money request stores its amount to the nearest rial, a half going to the even neighbour.
    struct number_case {
        const char* typed;
        qint64 rounded;
    } const cases[] = {
        {"2,500", 2500}, {"12.6", 13}, {"12.4", 12}, {"", 0}, {"abc", 0}, {"1,234.5", 1234},
        {"2.5", 2},      {"3.5", 4},   {"12.51", 13},
    };
    for (const auto& c : cases) EXPECT_EQ(rounded_amount(QString::fromLatin1(c.typed)), c.rounded) << c.typed;
}

TEST(request_rules, a_line_quantity_is_taken_to_two_decimals_a_half_to_the_even_neighbour) {
    struct quantity_case {
        const char* typed;
        const char* stored;
    } const cases[] = {
        {"2.5", "2.5"},     {"1,000", "1000"}, {"2.125", "2.12"}, {"2.135", "2.14"},
        {"2.1251", "2.13"}, {"0.004", "0"},    {"", "0"},         {"abc", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(line_quantity(QString::fromLatin1(c.typed)), *core::quantity::parse(QString::fromLatin1(c.stored)))
            << c.typed;
}

}  // namespace
