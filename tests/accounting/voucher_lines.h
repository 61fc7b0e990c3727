#pragma once

// The check of a generated draft voucher's lines against a table of expected lines, in order.

#include <gtest/gtest.h>

#include <vector>

#include "accounting/draft_voucher.h"

namespace vouchers_test {

struct expected_line {
    const char* account;
    const char* detail;
    const char* center;
    qint64 debit, credit;
    qint64 zavlin;  // the source document's serial
};

inline void expect_lines(const accounting::draft_voucher& d, const std::vector<expected_line>& want) {
    ASSERT_EQ(d.rows.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const accounting::draft_row& r = d.rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_EQ(r.num_hasab, QString::fromUtf8(want[i].account));
        EXPECT_EQ(r.number5, QString::fromUtf8(want[i].detail));
        EXPECT_EQ(r.center, QString::fromUtf8(want[i].center));
        EXPECT_EQ(r.debit.rials(), want[i].debit);
        EXPECT_EQ(r.credit.rials(), want[i].credit);
        EXPECT_EQ(r.zavlin, want[i].zavlin);
    }
}

}  // namespace vouchers_test
