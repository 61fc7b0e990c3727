#pragma once

#include "documents/request/request_screen.h"
#include "purchase/kharid_request_print.h"
#include "purchase/kharid_request_store.h"

namespace purchase {

// The purchase request entry screen "درخواست خريد & خريد " (`kharid_request`): the request
// screen of the purchase kind. Under the lines it shows the remark, the action history, the
// tools (the referral into the office automation and the items recorded as similar to the
// current line's) and the referrals made.
class kharid_request_screen : public documents::request_screen {
    Q_OBJECT
public:
    explicit kharid_request_screen(session_state& session, qint64 open_serial = 0, QWidget* parent = nullptr);

    // What the printed request shows: the header and the lines as shown.
    kharid_request_print_data print_data() const;

protected:
    // The screen under the review's name, built by the review.
    struct review_of_one {};
    kharid_request_screen(session_state& session, review_of_one, QWidget* parent);

    documents::request_store store() const override;
    QTabWidget* build_inner_tabs(QWidget* page) override;
    picture_tab build_picture_tab() override;
    QStringList requesters() override;
    QStringList units() override;
    void build_kind_lists() override;
    std::vector<action> history(qint64 serial) override;
    QString new_request_date() override;

private:
    kharid_request_store purchase_store() const;
};

// Registers the entry screen (opened from the purchase menu's "درخواست خريد").
void register_kharid_request_screens();

}  // namespace purchase
