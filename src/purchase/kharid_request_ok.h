#pragma once

#include <QWidget>
#include <optional>

#include "documents/request/request_approval_screen.h"
#include "purchase/kharid_request_print.h"
#include "purchase/kharid_request_store.h"

class QGridLayout;
class QPushButton;
class QTabWidget;
struct session_state;

namespace purchase {

// The purchase request approval "تاييد درخواست خريد" (`kharid_request_ok`): one request of the
// company at a time, browsed by number or through the requests a search found, found by its
// number, shown with its lines, the requester's and the approver's remarks, the approval history
// and the referrals, on the approval frame; saved through the purchase request store.
class kharid_request_ok : public documents::request_approval_screen {
    Q_OBJECT
public:
    kharid_request_ok(session_state& session, qint64 serial, QWidget* parent = nullptr);

    // What the approval sheet prints: the header and the lines as shown.
    kharid_request_print_data print_data() const;

protected:
    void changeEvent(QEvent* e) override;

private:
    documents::request_store store() const override;
    void build_head(QWidget* entry, QGridLayout* head) override;
    QWidget* build_picture_page(QTabWidget* tabs) override;
    void show_history(qint64 serial) override;
    void swap() override;
    void tab_shown() override;
    void use_saved_layouts();

    QPushButton* picture_save_ = nullptr;
    QPushButton* picture_delete_ = nullptr;
};

void register_kharid_request_ok_screen();

}  // namespace purchase
