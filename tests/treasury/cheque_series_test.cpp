// The run of a serial cheque series: the rows built from the typed numbers, as a table of cases,
// and the refusal of a run too long to be meant.

#include "treasury/cheque_series.h"

#include <gtest/gtest.h>

#include "library/refusal.h"

using namespace treasury;

namespace {

struct series_case {
    const char* what;
    const char* first;
    const char* last;
    const char* amount;
    QStringList numbers;
};

TEST(cheque_series, the_run_holds_one_row_per_number_with_the_shared_data) {
    const series_case cases[] = {
        {"five cheques", "1001", "1005", "2500000", {"1001", "1002", "1003", "1004", "1005"}},
        {"one cheque", "77", "77", "1", {"77"}},
        {"last below first", "10", "9", "1", {}},
        {"both empty", "", "", "", {"0"}},
        {"leading zeros dropped", "000125", "127", "", {"125", "126", "127"}},
        {"a number typed with separators", "1,000", "1,001", "1,500", {"1000", "1001"}},
    };
    for (const series_case& c : cases) {
        cheque_series_input in;
        in.first = QString::fromLatin1(c.first);
        in.last = QString::fromLatin1(c.last);
        in.amount = QString::fromLatin1(c.amount);
        in.due_date = QStringLiteral("    /  /  ");
        in.state = QStringLiteral(" چک نزد صندوق ");
        in.state_date = QStringLiteral("1403/05/20");
        in.account = QStringLiteral("1,,صندوق ");
        in.bank = QStringLiteral(" ملت");
        in.out_of_city = true;
        in.desc = QStringLiteral("دسته چک ");
        const auto rows = build_cheque_series(in);
        QStringList numbers;
        for (const QStringList& r : rows) numbers << r.value(0);
        EXPECT_EQ(numbers, c.numbers) << c.what;
        for (const QStringList& r : rows) {
            ASSERT_EQ(r.size(), 12) << c.what;
            EXPECT_EQ(r[1], QStringLiteral("    /  /  ")) << c.what;
            EXPECT_EQ(r[3], QStringLiteral("چک نزد صندوق")) << c.what;
            EXPECT_EQ(r[5], QStringLiteral("1,,صندوق")) << c.what;
            EXPECT_EQ(r[6], QStringLiteral("ملت")) << c.what;
            EXPECT_EQ(r[9], QStringLiteral("-1")) << c.what;
            EXPECT_EQ(r[11], QStringLiteral("دسته چک")) << c.what;
        }
    }
    cheque_series_input amount;
    amount.first = amount.last = QStringLiteral("5");
    amount.amount = QStringLiteral("1,500");
    EXPECT_EQ(build_cheque_series(amount).front()[2], QStringLiteral("1500"));
    amount.amount.clear();
    EXPECT_EQ(build_cheque_series(amount).front()[2], QStringLiteral("0"));
}

TEST(cheque_series, a_run_longer_than_the_limit_is_refused) {
    cheque_series_input in;
    in.first = QStringLiteral("1");
    in.last = QString::number(cheque_series_limit);
    EXPECT_EQ(qint64(build_cheque_series(in).size()), cheque_series_limit);
    in.last = QStringLiteral("9999999");
    EXPECT_THROW(build_cheque_series(in), refusal);
}

}  // namespace
