// The draft voucher's rules without a database: level parts, summaries, posting checks.

#include <gtest/gtest.h>

#include "accounting/draft_voucher.h"
#include "accounting/draft_voucher_checks.h"

using accounting::draft_row;

namespace {

// Builds one draft line from UTF-8 text and amounts in rials. Each row also gets `zavlin` 9 and
// `gharar` "G", so that a summary line which clears them can be told from one that copied them
// from a source row.
draft_row row(const char* account, const char* detail, qint64 debit, qint64 credit, const char* desc = "شرح",
              const char* center = "") {
    draft_row r;
    r.num_hasab = QString::fromUtf8(account);
    r.number5 = QString::fromUtf8(detail);
    r.center = QString::fromUtf8(center);
    r.desc = QString::fromUtf8(desc);
    r.debit = core::money::from_rials(debit);
    r.credit = core::money::from_rials(credit);
    r.zavlin = 9;
    r.gharar = QStringLiteral("G");
    return r;
}

const QString period = QStringLiteral(" اسناد فروش از تاريخ 1402/01/01 تا 1402/12/29");

// The character right after the group part belongs to neither part, as the dash does in 101-01:
// 1234567 at width 3 gives 123 and 567, without the 4. Width 5 cuts like width 4, and a code
// shorter than the width leaves `number4` empty.
TEST(draft_voucher, level_parts_by_code_width) {
    struct {
        const char* code;
        int width;
        const char* n3;
        const char* n4;
    } cases[] = {{"1234567", 3, "123", "567"}, {"123456789", 4, "1234", "6789"}, {"12", 3, "12", ""},
                 {"1234567890", 5, "1234", "67890"}};
    for (const auto& t : cases) {
        draft_row r;
        r.num_hasab = QString::fromLatin1(t.code);
        accounting::cut_levels(r, t.width);
        EXPECT_EQ(r.number1, QString::fromLatin1(t.code).left(1));
        EXPECT_EQ(r.number2, QString::fromLatin1(t.code).left(2));
        EXPECT_EQ(r.number3, QString::fromLatin1(t.n3)) << t.code;
        EXPECT_EQ(r.number4, QString::fromLatin1(t.n4)) << t.code;
    }
    // The layout comes as an ordinal in words, here "eighth" with blanks around it; a null string
    // gives 0.
    EXPECT_EQ(accounting::layout_number(QStringLiteral(" نوع هشتم ")), 8);
    EXPECT_EQ(accounting::layout_number(QString()), 0);
}

TEST(draft_voucher, summary_nets_each_account_and_drops_what_nets_to_zero) {
    // 101-01 nets to 500 − 300 = 200 debit and 401-01 to 700 + 100 = 800 credit. 201-01 has 90 on
    // both sides, so it must leave no line at all.
    const std::vector<draft_row> rows{row("101-01", "5001", 500, 0), row("401-01", "", 0, 700),
                                      row("101-01", "5001", 0, 300), row("201-01", "", 90, 0),
                                      row("201-01", "", 0, 90),      row("401-01", "", 0, 100)};
    const auto s = accounting::summarise(rows, false, period);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].num_hasab, QStringLiteral("101-01"));
    EXPECT_EQ(s[0].debit.rials(), 200);
    EXPECT_EQ(s[0].desc, period);
    EXPECT_EQ(s[0].zavlin, 0);
    EXPECT_TRUE(s[0].gharar.isEmpty());
    EXPECT_EQ(s[1].num_hasab, QStringLiteral("401-01"));
    EXPECT_EQ(s[1].credit.rials(), 800);
}

TEST(draft_voucher, credit_only_summary_keeps_debit_lines_with_their_descriptions) {
    const std::vector<draft_row> rows{row("101-01", "5001", 1090, 0, "فاکتور 1"), row("401-01", "", 0, 1000, "فاکتور 1"),
                                      row("101-01", "5001", 500, 0, "فاکتور 2"),  row("401-01", "", 0, 1000, "فاکتور 2"),
                                      row("101-01", "5001", 500, 0, "فاکتور 2"),  row("201-01", "", 0, 90)};
    // `true` nets only the credit side. Debit lines keep their own text and come first; the
    // credits follow as one line per account, 201-01 ahead of 401-01 though it was entered last.
    const auto s = accounting::summarise(rows, true, period);
    // Two identical debit lines become one: the summary no longer balances.
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].debit.rials(), 1090);
    EXPECT_EQ(s[0].desc, QStringLiteral("فاکتور 1"));
    EXPECT_EQ(s[1].debit.rials(), 500);
    EXPECT_EQ(s[1].desc, QStringLiteral("فاکتور 2"));
    EXPECT_EQ(s[2].num_hasab, QStringLiteral("201-01"));
    EXPECT_EQ(s[3].credit.rials(), 2000);
    EXPECT_EQ(s[3].desc, period);
    // The rows came in with 2,090 on each side; the summary has 1,090 + 500 = 1,590 debit against
    // 90 + 2,000 = 2,090 credit.
    EXPECT_FALSE(accounting::totals(s).balanced());
}

TEST(draft_voucher, return_summary_groups_by_currency_too) {
    std::vector<draft_row> rows{row("403-01", "6001", 700, 0, "a", "01"), row("403-01", "6001", 0, 300, "b", "01"),
                                row("403-01", "6001", 0, 100, "c", "01")};
    // Account, detail and centre are the same in the three lines, so the currency alone keeps this
    // 100 credit out of the first group: 700 − 300 = 400, where one common group would give 300.
    rows[2].dollar = *core::quantity::parse(QStringLiteral("5.25"));
    rows[2].no_dollar = QStringLiteral("USD");
    const auto s = accounting::summarise_returns(rows, period);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].debit.rials(), 400);
    EXPECT_EQ(s[1].credit.rials(), 100);
    EXPECT_EQ(s[1].no_dollar, QStringLiteral("USD"));
    EXPECT_EQ(s[1].dollar.format(-1, false), QStringLiteral("5.25"));
}

TEST(draft_voucher, posting_checks_stop_at_the_first_failing_row) {
    // 101-01 must have a detail account and sets no rule on centre or project; 401-01 takes no
    // detail, must have a centre and takes no project. Codes outside these lists, such as detail
    // 5009 or centre 02, are the undefined ones below.
    accounting::voucher_chart chart;
    chart.ledgers = {QStringLiteral("101"), QStringLiteral("401")};
    chart.subsidiaries.insert(QStringLiteral("101-01"), {1, {}, {}, {}});
    chart.subsidiaries.insert(QStringLiteral("401-01"), {0, QStringLiteral("باشد"), QStringLiteral("نباشد"), {}});
    chart.details = {QStringLiteral("5001")};
    chart.centres = {QStringLiteral("01")};
    const QString tail = QStringLiteral(" .... انتقال اسناد امكان پذير نيست ");
    struct {
        draft_row r;
        const char* head;  // nullptr: passes
    } cases[] = {
        {row("", "", 1, 0), " حساب مشخص نشده است"},
        {row("101-01", "5001", 1, 0, ""), " شرح سند مشخص نشده است"},
        {row("101-01", "5001", 0, 0), " مقادير بدهکار و بستانكار مشخص نشده است"},
        {row("101-01", "5001", 5, 5), " مقادير بدهکار و بستانكار  هر دو وارد شده است"},
        {row("999-01", "5001", 1, 0), " حساب کل تعريف نشده است"},
        {row("101-09", "5001", 1, 0), " حساب معين تعريف نشده است"},
        {row("401-01", "", 0, 1), " حساب معين مرکز پذير ميباشد"},
        {row("101-01", "", 1, 0), " حساب معين تفصيلي پذير ميباشد"},
        {row("401-01", "5001", 0, 1, "شرح", "01"), " حساب معين تفصيلي پذير نميباشد"},
        {row("101-01", "5009", 1, 0), " حساب تفصيلي تعريف نشده است"},
        {row("101-01", "5001", 1, 0, "شرح", "02"), " مرکز تعريف نشده است"},
        {row("401-01", "", 0, 1, "شرح", "01"), nullptr},
    };
    for (const auto& t : cases) {
        // The case stands second, behind a row that passes, so a reported row of 1 shows that rows
        // are counted from 0 and that the good one was let through. The 3 is the width of the
        // ledger part: 101-09 finds ledger 101 and fails only on the subsidiary.
        const auto f = accounting::check_rows({row("101-01", "5001", 1, 0), t.r}, chart, 3);
        if (!t.head) {
            // gtest evaluates the streamed text only when the expectation fails, so `f` is not
            // dereferenced while empty.
            EXPECT_FALSE(f.has_value()) << f->message.toStdString();
            continue;
        }
        ASSERT_TRUE(f.has_value()) << t.head;
        EXPECT_EQ(f->row, 1);
        // The refusal is the text alone; the refused line is the row it carries.
        EXPECT_EQ(f->message, QString::fromUtf8(t.head) + tail);
    }
    draft_row projeh = row("401-01", "", 0, 1, "شرح", "01");
    projeh.projeh = QStringLiteral("P1");
    EXPECT_EQ(accounting::check_rows({projeh}, chart, 3)->message,
              QStringLiteral(" حساب معين پروژه پذير نميباشد") + tail);

    // Before the rows: layout, empty draft, date; after them: the balance.
    const std::vector<draft_row> ok{row("101-01", "5001", 10, 0), row("401-01", "", 0, 10, "شرح", "01")};
    EXPECT_EQ(accounting::check_draft(QString(), QStringLiteral("1402/01/01"), ok, chart, 3)->message,
              QStringLiteral(" نوع سند مشخص نشده است ....  "));
    EXPECT_EQ(accounting::check_draft(QStringLiteral("نوع اول"), QStringLiteral("1402/01/01"), {}, chart, 3)->message,
              QStringLiteral(" اطلاعاتي جهت انتقال وجود ندارد ....  "));
    EXPECT_EQ(accounting::check_draft(QStringLiteral("نوع اول"), QStringLiteral("    /  /  "), ok, chart, 3)->message,
              QStringLiteral(" تاريخ سند وارد نشده است ....  "));
    EXPECT_FALSE(accounting::check_draft(QStringLiteral("نوع اول"), QStringLiteral("1402/01/01"), ok, chart, 3));
    // Each row still passes on its own; only the totals, 10 against 11, refuse the draft.
    std::vector<draft_row> off = ok;
    off[1].credit = core::money::from_rials(11);
    EXPECT_EQ(accounting::check_draft(QStringLiteral("نوع اول"), QStringLiteral("1402/01/01"), off, chart, 3)->message,
              QStringLiteral(" سند تراز نميباشد") + tail);

    // The purchase vouchers say the same without the blanks around, spell the project plainly,
    // and check an empty draft and the date before the posting method.
    const auto purchase = accounting::draft_wording::purchase;
    // Entries with two faults show the order: the first lacks rows and a layout, the second a date
    // and a layout, and the layout is not what is reported. The fourth is a lone debit, thus
    // unbalanced too, yet the row's message comes first.
    struct {
        QString layout, date;
        std::vector<draft_row> rows;
        const char* message;
    } const purchases[] = {
        {QString(), QStringLiteral("1402/01/01"), {}, "اطلاعاتي جهت انتقال وجود ندارد ...."},
        {QString(), QStringLiteral("    /  /  "), ok, "تاريخ سند وارد نشده است ...."},
        {QString(), QStringLiteral("1402/01/01"), ok, "نوع سند مشخص نشده است ...."},
        {QStringLiteral("نوع اول"), QStringLiteral("1402/01/01"), {row("", "", 1, 0)},
         "حساب مشخص نشده است .... انتقال اسناد امكان پذير نيست"},
        {QStringLiteral("نوع اول"), QStringLiteral("1402/01/01"), off, "سند تراز نميباشد .... انتقال اسناد امكان پذير نيست"},
    };
    for (const auto& t : purchases)
        EXPECT_EQ(accounting::check_draft(t.layout, t.date, t.rows, chart, 3, purchase)->message, QString::fromUtf8(t.message));
    // 101-01 has no project rule, so the row gets as far as the lookup of P9, and the chart lists
    // no projects.
    draft_row unknown = row("101-01", "5001", 1, 0);
    unknown.projeh = QStringLiteral("P9");
    EXPECT_EQ(accounting::check_rows({unknown}, chart, 3, purchase)->message,
              QStringLiteral("پروژه تعريف نشده است .... انتقال اسناد امكان پذير نيست"));
    EXPECT_EQ(accounting::check_rows({unknown}, chart, 3)->message,
              QStringLiteral(" پروپه تعريف نشده است") + tail);
}

}  // namespace
