#pragma once

#include <QWidget>
#include <optional>

#include "documents/request/request_approval_screen.h"
#include "stock/goods_request_store.h"

class QGridLayout;
class QLineEdit;
class QTabWidget;
struct session_state;

namespace stock {

// The goods request approval "تاييد درخواست كالا & انبارداري" (`stock_request_ok`): one request of
// the company at a time, browsed by number and found by its number, shown with its lines, the
// requester's and the approver's remarks, history, referrals and delivery fields, on the
// approval frame; saved through the goods request store.
class stock_request_ok : public documents::request_approval_screen {
    Q_OBJECT
public:
    stock_request_ok(session_state& session, qint64 serial, QWidget* parent = nullptr);

protected:
    // Each activation sets the history's row height by the user's zoom factor.
    void changeEvent(QEvent* e) override;

private:
    documents::request_store store() const override;
    void build_head(QWidget* entry, QGridLayout* head) override;
    void add_inner_tabs(QTabWidget* inner) override;
    QWidget* build_picture_page(QTabWidget* tabs) override;
    void show_history(qint64 serial) override;
    void swap() override;
    void empty_file();

    QLineEdit *mperson_ = nullptr, *mserial_pish_ = nullptr;
    QLineEdit* delivery_[8] = {};
};

}  // namespace stock
