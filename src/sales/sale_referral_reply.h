#pragma once

// The reply panel of a sales review screen opened from the cartable (tab "تاييد سند"): the marks
// `ok` and `not_ok`, the answer box `mpasokh` and `m_save` "ذخيره و خروج". When the screen shows
// the document the cartable item is about, the viewing is recorded; the answer may be sent only
// from the items to answer, and goes back to the sender through the office automation
// (stock/warehouse_referral_reply.h). After a sent answer the panel asks its screen to close.

#include <QWidget>
#include <optional>

#include "stock/warehouse_referral_reply.h"

struct session_state;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace sales {

class referral_reply_panel : public QWidget {
    Q_OBJECT
public:
    referral_reply_panel(session_state& session, stock::referred_kind kind, QWidget* parent = nullptr);

    // Ties the panel to the document shown (0: none), with the cartable's context as it stands.
    void attach_to(qint64 shown_serial);

signals:
    // The answer was sent, or the cartable no longer is about this document: the screen closes.
    void done();

private:
    void send();

    session_state& session_;
    stock::referred_kind kind_;
    std::optional<stock::cartable_context> context_;
    qint64 shown_ = 0;
    QCheckBox* ok_ = nullptr;
    QCheckBox* not_ok_ = nullptr;
    QPlainTextEdit* mpasokh_ = nullptr;
    QPushButton* m_save_ = nullptr;
};

}  // namespace sales
