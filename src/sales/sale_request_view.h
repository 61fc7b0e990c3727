#pragma once

#include <QWidget>

#include <optional>

#include "library/cartable_link.h"
#include "sales/sale_request_rules.h"
#include "sales/sale_request_store.h"
#include "shell/toolbar_screen.h"

struct session_state;

namespace widgets {
class data_grid;
}

namespace sales {

class referral_reply_panel;

// The customer request review "درخواست خريد مشتري & فروش " (`sale_request_view`): one stored
// request, opened from the cartable on the row it hands over or from a pro-forma on the serial
// the pro-forma names, shown read-only with its header, lines, totals, terms, action history, referrals and
// picture; `SSCommand20` opens its pro-forma, and the reply tab answers the referral the cartable
// item is about. It changes nothing in the request.
class sale_request_view : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    sale_request_view(session_state& session, qint64 serial, std::optional<cartable_link::item> item = std::nullopt,
                      QWidget* parent = nullptr);

    // False when no request is stored under the serial (the screen then shows nothing).
    bool shown() const { return shown_; }
    const request_totals& totals() const { return totals_; }

private:
    void show_request(const loaded_request& l);
    void open_proforma();

    session_state& session_;
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    referral_reply_panel* reply_ = nullptr;
    request_totals totals_;
    qint64 serial_ = 0;
    qint64 picture_serial_ = -1;
    bool shown_ = false;
};

}  // namespace sales
