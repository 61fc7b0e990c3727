#pragma once

// The referrals of a referred document in the office automation (`dabir_auto_arja`), as the
// referrals tabs of the documents' screens list them.

#include <QString>
#include <vector>

namespace db {
class connection;
}

namespace documents {

// One referral: who sent it and when, to whom, the answer and its time, the answerer's voice note.
struct document_referral {
    QString faras, date, arja, pasokh, return_date, sound;
    bool ok = false, not_ok = false;  // answered and approved / answered and not approved
    // Answered with any approval code but 0 (some screens tick "تاييد" so, against `ok` = 1).
    bool ok_unless_zero = false;
};

// The referrals of document `serial` of the automation kind `automation`, in the order they were
// made.
std::vector<document_referral> document_referrals(db::connection& c, int company, int automation, qint64 serial);

}  // namespace documents
