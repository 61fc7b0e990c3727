#pragma once

// The reply panel of a review screen opened from the personal cartable (tab "تاييد سند"): the
// marks `ok` and `not_ok`, the answer box `mpasokh` and `m_save` "ذخيره و خروج". The screen's
// factory takes the cartable's row (library/cartable_link.h) and hands it in. When the screen shows
// the document the row is about, the viewing is recorded; the answer may be sent only from the
// rows to answer, goes back to the sender through the office automation (cartable_reply.h), and
// the cartable marks its row. After a sent answer the panel asks its screen to close.

#include <optional>

#include "documents/cartable_reply.h"
#include "documents/referral_reply_panel.h"
#include "library/cartable_link.h"

struct session_state;

namespace documents {

class cartable_reply_panel : public referral_reply_panel {
    Q_OBJECT
public:
    cartable_reply_panel(session_state& session, referred_kind kind, std::optional<cartable_link::item> item,
                         QWidget* parent = nullptr);

    // Ties the panel to the document shown (0: none).
    void attach_to(qint64 shown_serial);

private:
    session_state& session_;
    referred_kind kind_;
    std::optional<cartable_link::item> item_;
    // The cartable row, when it is about the document shown.
    std::optional<cartable_context> context_;
    qint64 shown_ = 0;
};

}  // namespace documents
