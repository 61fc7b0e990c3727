#pragma once

// The reply area of a treasury review screen (`label_auto`), the documents' shared reply panel:
// the reviewer approves (`ok`) or rejects (`not_ok`) the document with an answer (`mpasokh`), and
// `m_save` writes the reply for the cartable row that opened the screen, then closes it. Without
// that row, or on a document the row does not name, `m_save` is closed and nothing is written.

#include "documents/referral_reply_panel.h"
#include "treasury/review/review_store.h"

struct session_state;

namespace treasury {

class review_reply_panel : public documents::referral_reply_panel {
    Q_OBJECT
public:
    review_reply_panel(session_state& session, int kind, review_context context, QWidget* parent = nullptr);

    // The document the screen shows; the save is open only when the cartable row names it.
    void set_shown(qint64 serial);

private:
    bool answerable() const;

    session_state& session_;
    int kind_;
    review_context context_;
    qint64 shown_ = 0;
};

}  // namespace treasury
