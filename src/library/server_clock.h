#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace db {
class connection;
class row_set;
}  // namespace db

// The read server_now_jalali (jalali_calendar.h) makes, for a save that runs it beside its other
// reads (connection::query_all, one round trip on PostgreSQL), and the keeping of the row it gave:
// inside the transaction server_now_jalali then answers that moment without a read of its own.
std::pair<QString, std::vector<QVariant>> server_clock_read(const db::connection& c);
void keep_server_clock(db::connection& c, const db::row_set& read);
