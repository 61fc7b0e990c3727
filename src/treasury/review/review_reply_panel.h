#pragma once

// The reply area of a treasury review screen (`label_auto`): the reviewer approves (`ok`) or
// rejects (`not_ok`) the document with an answer (`mpasokh`), and `m_save` writes the reply for
// the cartable row that opened the screen, then closes it. Without that row, or on a document the
// row does not name, the area only shows.

#include <QWidget>

#include "treasury/review/review_store.h"

class QCheckBox;
class QPushButton;
class QTextEdit;

struct session_state;

namespace treasury {

class review_reply_panel : public QWidget {
    Q_OBJECT
public:
    review_reply_panel(session_state& session, int kind, review_context context, QWidget* parent = nullptr);

    // The document the screen shows; the reply is open only when the cartable row names it.
    void set_shown(qint64 serial);
    // `m_save`: asks, replies and closes the screen; a refusal keeps it open, a failed write
    // closes it (rolled back and reported).
    void save_reply();

private:
    session_state& session_;
    int kind_;
    review_context context_;
    qint64 shown_ = 0;
    QCheckBox* ok_ = nullptr;
    QCheckBox* not_ok_ = nullptr;
    QTextEdit* answer_ = nullptr;
    QPushButton* save_ = nullptr;
};

}  // namespace treasury
