#pragma once

#include <optional>

#include "library/cartable_link.h"
#include "sales/sale_request.h"

namespace documents {
class cartable_reply_panel;
}

namespace sales {

// The customer request review "درخواست خريد مشتري & فروش " (`sale_request_view`): one stored
// request, opened from the cartable on the row it hands over or from a pro-forma on the serial
// the pro-forma names. It is the request screen read-only: header, lines, totals, remark, terms,
// action history, referrals and picture as the request screen shows them, without the search and
// list tabs. `SSCommand20` opens its pro-forma, and the reply tab "تاييد سند" answers the
// referral the cartable item is about. Nothing else on it writes.
class sale_request_view : public sale_request_screen {
    Q_OBJECT
public:
    sale_request_view(session_state& session, qint64 serial, std::optional<cartable_link::item> item = std::nullopt,
                      QWidget* parent = nullptr);

    // False when no request is stored under the serial (the screen then shows nothing).
    bool shown() const { return mode() == screen_mode::shown; }

private:
    documents::cartable_reply_panel* reply_ = nullptr;
};

}  // namespace sales
