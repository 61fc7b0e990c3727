#pragma once

// The review screens of treasury documents: `nagad_sanad_res_nagad_view`,
// `nagad_sanad_pay_nagad_view`, `nagad_sanad_res_check_view` and `nagad_sanad_pay_check_view`,
// one frame for the four kinds. The document is shown read-only (its header, its cash or cheque
// rows and its settlement rows); the reviewer approves or rejects it with an answer that goes
// back to the sender. The reply needs the cartable row that opened the screen; opened from the
// document itself the screen only shows. On cheque payments the reviewer may set the approval
// marks and the delivery mark.

#include <QWidget>
#include <map>

#include "shell/toolbar_screen.h"
#include "treasury/review/review_store.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

struct session_state;

namespace widgets {
class data_grid;
class picture_panel;
}

namespace treasury {

void register_review_screens();
// Shows the review screen of `kind` on document `serial` (no reply: not opened from the cartable).
void open_review(int kind, qint64 serial);

class review_screen : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    review_screen(session_state& session, int kind, qint64 serial, review_context context, QWidget* parent = nullptr);

    // `m_save`: asks, replies and closes; a refusal keeps the screen open.
    void save_reply();

private:
    // Shows the document; false when there is none to show.
    bool show_document();
    void show_referrals();
    // A cash document's fields, each in its named read-only box.
    QWidget* build_cash_fields();
    void show_cash_fields(const cash_document& d);
    // The picture tab shows the document's first picture, read once per document.
    void show_picture();
    void mark(QCheckBox* box, const QString& column);

    session_state& session_;
    int kind_;
    qint64 serial_;
    review_context context_;
    QLineEdit* serial_box_ = nullptr;
    widgets::data_grid* header_ = nullptr;
    widgets::data_grid* rows_ = nullptr;
    widgets::data_grid* links_ = nullptr;
    widgets::data_grid* purchases_ = nullptr;  // cash documents: the purchase invoices apart
    widgets::data_grid* referrals_ = nullptr;
    std::map<QString, QLineEdit*> boxes_;  // the cash document's fields by name
    QCheckBox* batel_ = nullptr;
    widgets::picture_panel* picture_ = nullptr;
    qint64 picture_serial_ = 0;  // the document whose picture was last looked up
    QCheckBox* ok_ = nullptr;
    QCheckBox* not_ok_ = nullptr;
    QTextEdit* answer_ = nullptr;
    QPushButton* save_ = nullptr;
    QCheckBox* control_red_ = nullptr;
    QCheckBox* control_green_ = nullptr;
    QCheckBox* tahvil_ = nullptr;
};

}  // namespace treasury
