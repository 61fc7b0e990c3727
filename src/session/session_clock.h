#pragma once

#include <QDate>
#include <QString>

namespace db {
class connection;
}

namespace session {

// Solar Hijri date of a Gregorian date as "YYYY/MM/DD".
QString jalali_text(const QDate& date);
// Today's Solar Hijri date by the server's clock (the first ten characters of its time stamp).
QString server_today_jalali(db::connection& conn);

}  // namespace session
