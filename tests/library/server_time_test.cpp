/*
 * Asks the server for its clock and checks the fixed-width text it gives: a Jalali date in the
 * first ten characters, two spaces, a time with its colon at index 14, and a closing space.
 */
#include <QDate>

#include "library/jalali_calendar.h"
#include "test_db.h"

namespace {

class server_time_test : public test_db::backend_test {};

TEST_P(server_time_test, server_clock_as_jalali_date_time_text) {
    const QString now = server_now_jalali(conn());
    ASSERT_EQ(now.size(), 21);
    EXPECT_EQ(now.mid(10, 2), QStringLiteral("  "));
    EXPECT_EQ(now.back(), QLatin1Char(' '));
    EXPECT_EQ(now.mid(14, 1), QStringLiteral(":"));
    EXPECT_TRUE(jalali_date_error(now.left(10)).isEmpty()) << now.toStdString();
    const QDate today = QDate::currentDate();
    const QString expected = jalali_date_text(gregorian_to_jalali(today.year(), today.month(), today.day()));
    const QDate tomorrow = today.addDays(1);
    const QString next = jalali_date_text(gregorian_to_jalali(tomorrow.year(), tomorrow.month(), tomorrow.day()));
    // The next day is accepted too, for a server whose clock is already past midnight.
    EXPECT_TRUE(now.left(10) == expected || now.left(10) == next) << now.toStdString();
}

ZAVLIN_BOTH_BACKENDS(server_time_test);

}  // namespace
