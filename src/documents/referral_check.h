#pragma once

// Whether a referred document's answer may be written: the recipient's cartable item of this
// company names the document and its kind, it went to the user (or to the user whose profile
// names the user as substitute), and it is still unanswered. Checked by every code that writes an
// answer, inside the answer's transaction.

#include <QString>

namespace db {
class connection;
}

namespace documents {

// Refuses with " اين ارجاع به شما نيست و يا قبلا پاسخ داده شده است " when the item `inbox` is
// not open to `user_name` for the document `document_serial` of the automation kind `automation`.
void require_open_referral(db::connection& c, int company, qint64 inbox, qint64 document_serial, int automation,
                           const QString& user_name);

}  // namespace documents
