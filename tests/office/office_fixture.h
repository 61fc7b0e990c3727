#pragma once

// Shared set-up of the office automation tests: the automation tables of a company, two users
// with their profiles, and the context of each.

#include <QString>

#include "office/office_store.h"
#include "platform/db/connection.h"

namespace office_test {

inline const QString sender = QStringLiteral("مدير");
inline const QString receiver = QStringLiteral("حسابدار");

// The automation and request tables; the two users, active in company 1, each with a profile
// (the receiver's alarm every minute); the standard subjects and actions.
void prepare(db::connection& c);

// The context of a user with every send-to-automation right.
office::office_context context(db::connection& c, const QString& user, int serial = 1);

// An inbox row straight into the table.
void add_inbox(db::connection& c, qint64 serial, const QString& date, const QString& to, const QString& from,
               const QString& kind, const QString& pasokh = {}, qint64 sanad = 0, const QString& olaviat = {});

}  // namespace office_test
