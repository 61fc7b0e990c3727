/*
 * Gives Solar Hijri date text from a caller's date or the database server's clock.
 */
#include "session/session_clock.h"

#include "library/jalali_calendar.h"

namespace session {

QString jalali_text(const QDate& date) {
    return jalali_date_text(gregorian_to_jalali(date.year(), date.month(), date.day()));
}

QString server_today_jalali(db::connection& conn) {
    // A stamp shorter than ten characters, even an empty one, comes back whole.
    return server_now_jalali(conn).left(10);
}

}  // namespace session
