#pragma once

#include <optional>

#include "library/cartable_link.h"
#include "sales/sale_return_old.h"

namespace sales {

// The sales return review "مرجوع فاكتور فروش & فروش " (`sale_return_view`): one stored return,
// opened from another screen on the serial that screen names. It is the return screen read-only:
// everything the return screen shows, without the search, list and tools pages, with the totals
// worked out as the return screen works them out. Its own writes: the marks `mpos` and `mnasab`
// (at once, on the return shown, for a user who may change sales documents) and the answer to
// the referral the cartable item is about. `SSCommand1` and `SSCommand4` open the return's
// warehouse receipt and voucher.
class sale_return_view : public sale_return_old {
    Q_OBJECT
public:
    sale_return_view(session_state& session, qint64 serial, std::optional<cartable_link::item> item = std::nullopt,
                     QWidget* parent = nullptr);

    // False when no return is stored under the serial (the screen then shows nothing).
    bool shown() const { return mode() == screen_mode::shown; }

private:
    void store_marks(QCheckBox* clicked, bool on);
};

}  // namespace sales
