#pragma once

// The review screens of treasury documents. The cash documents' (`nagad_sanad_res_nagad_view`,
// `nagad_sanad_pay_nagad_view`) show the document read-only (its header and its settlement
// rows); the cheque documents' (`nagad_sanad_res_check_view`, `nagad_sanad_pay_check_view`) are
// the cheque entry screen in its read-only mode. The reviewer approves or rejects the document
// with an answer that goes back to the sender (review_reply_panel). The reply needs the cartable
// row that opened the screen; opened from the document itself the screen only shows. On cheque
// payments the reviewer may set the approval marks and the delivery mark.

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

class review_reply_panel;

void register_review_screens();
// The review screen of `kind` on document `serial` (0: the last one), answering `context`.
QWidget* make_review_screen(session_state& session, int kind, qint64 serial, const review_context& context,
                            QWidget* parent = nullptr);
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
    review_reply_panel* reply_ = nullptr;
    QCheckBox* control_red_ = nullptr;
    QCheckBox* control_green_ = nullptr;
    QCheckBox* tahvil_ = nullptr;
};

}  // namespace treasury
