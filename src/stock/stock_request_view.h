#pragma once

#include <QWidget>
#include <optional>

#include "library/cartable_link.h"
#include "shell/toolbar_screen.h"
#include "stock/goods_request_store.h"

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

// The goods request review "تاييد درخواست كالا & انبارداري " (`stock_request_view`): one request
// shown read-only with its lines, remarks, first picture and referrals. Opened from the cartable
// item about the request, its last tab answers the referral: approve (with the approved quantity
// of each line, the only cells that can be edited) or reject, with an answer that goes back to
// the sender; an approval also marks the request approved.
class stock_request_view : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    stock_request_view(session_state& session, qint64 serial, std::optional<cartable_link::item> item = std::nullopt,
                       QWidget* parent = nullptr);

    qint64 shown_serial() const { return shown_; }
    // The lines as the grid holds them (`radif` = grid position from 1); throws `refusal` when an
    // approved quantity is not a number.
    std::vector<goods_request_line> grid_lines() const;

private:
    void build();
    void swap(const std::optional<loaded_goods_request>& loaded);
    void empty_file();
    void show_totals();
    void send_reply();

    session_state& session_;
    std::optional<cartable_link::item> item_;
    qint64 shown_ = 0;
    qint64 picture_serial_ = 0;  // the request whose picture was found last
    QLineEdit *mserial_ = nullptr, *mdate_ = nullptr, *mperson_ = nullptr, *mname_person_ = nullptr;
    QLineEdit *mvahead_ = nullptr, *mserial_pish_ = nullptr, *mname_person_ok_ = nullptr, *mtayid_date_ = nullptr;
    QCheckBox *mbatel_ = nullptr, *mtayid_ = nullptr;
    QPlainTextEdit* mattach_ = nullptr;
    QLabel *sum_quantity_ = nullptr, *sum_quantity_ok_ = nullptr;
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    widgets::picture_panel* picture_ = nullptr;
    QCheckBox *ok_ = nullptr, *not_ok_ = nullptr;
    QPlainTextEdit* mpasokh_ = nullptr;
    QPushButton* m_save_ = nullptr;
};

void register_goods_request_screens();

}  // namespace stock
