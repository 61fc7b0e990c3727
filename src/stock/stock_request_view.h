#pragma once

#include <optional>

#include "library/cartable_link.h"
#include "stock/stock_request.h"

struct session_state;

namespace stock {

// The goods request review "تاييد درخواست كالا & انبارداري " (`stock_request_view`): the goods
// request entry screen in the review mode (stock/request_screen.h), opened on one request.
// Opened from the cartable item about the request, its last tab answers the referral: approve
// (with the approved quantity of each line, the only cells that can be edited) or reject, with an
// answer that goes back to the sender; an approval also marks the request approved.
class stock_request_view : public stock_request_screen {
    Q_OBJECT
public:
    stock_request_view(session_state& session, qint64 serial, std::optional<cartable_link::item> item = std::nullopt,
                       QWidget* parent = nullptr);
};

void register_goods_request_screens();

}  // namespace stock
