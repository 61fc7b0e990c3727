#pragma once

#include <QWidget>
#include <optional>

#include "shell/toolbar_screen.h"
#include "stock/goods_request_store.h"
#include "stock/request_approval_parts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct session_state;

namespace widgets {
class data_grid;
class picture_panel;
}  // namespace widgets

namespace stock {

class approval_search_panel;

// The goods request approval "تاييد درخواست كالا & انبارداري" (`stock_request_ok`): one request of
// the company at a time, browsed by number and found by its number, shown with its lines, the
// requester's and the approver's remarks, history, referrals and delivery fields. The approver
// ticks `mtayid` (or withdraws an own approval), sets the approved quantity of each line
// (`SSCommand1` copies the requested ones) and saves (`m_update`) through the goods request
// store, which checks the approval and changes only the approval's columns.
class stock_request_ok : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    stock_request_ok(session_state& session, qint64 serial, QWidget* parent = nullptr);

    qint64 shown_serial() const { return loaded_ ? loaded_->request.serial : 0; }
    // The request as the screen shows it: the loaded one with the approval mark, the approver's
    // remark and the approved quantities typed (throws `refusal` for a quantity that is no number).
    goods_request shown_request() const;
    bool save();

private:
    void build();
    void show_serial(std::optional<qint64> serial);
    void swap();
    void empty_file();
    void show_totals();
    void move(const QString& button);
    void run_search();
    goods_request_store store() const;

    session_state& session_;
    std::optional<loaded_goods_request> loaded_;
    qint64 picture_serial_ = 0;
    QWidget* picture_page_ = nullptr;
    QLineEdit *mserial_ = nullptr, *mfind_sanad_ = nullptr, *mdate_ = nullptr, *mperson_ = nullptr;
    QLineEdit *mname_person_ = nullptr, *mvahead_ = nullptr, *mserial_pish_ = nullptr, *mname_person_ok_ = nullptr;
    QLineEdit* mtayid_date_ = nullptr;
    QLineEdit* delivery_[8] = {};
    QCheckBox *mtayid_ = nullptr, *mbatel_ = nullptr;
    QPlainTextEdit *mattach_ = nullptr, *mattach_ok_ = nullptr;
    approval_totals totals_;
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    widgets::picture_panel* picture_ = nullptr;
    widgets::data_grid* results_ = nullptr;
    approval_search_panel* search_page_ = nullptr;
};

}  // namespace stock
