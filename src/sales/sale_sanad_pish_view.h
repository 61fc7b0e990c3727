#pragma once

#include <optional>

#include "library/cartable_link.h"
#include "sales/sale_sanad_pish.h"

namespace documents {
class cartable_reply_panel;
}

namespace sales {

// The pro-forma review "پيش فاكتور فروش & فروش " (`sale_sanad_pish_view`): one stored pro-forma,
// opened from the cartable on the row it hands over or from a customer or goods request on the
// serial the request names. It is the pro-forma screen in its review mode: everything the
// pro-forma screen shows, read-only, without the search and list pages. The lines and additions
// can be typed over, rows added and deleted, and are worked out with the totals as on the
// pro-forma screen, but nothing of it is stored. The reply tab answers the referral the cartable
// row is about; the linked customer request, goods request and invoice open from their buttons;
// the pro-forma's picture and the request pictures show on their tabs.
class sale_sanad_pish_view : public sale_sanad_pish {
    Q_OBJECT
public:
    sale_sanad_pish_view(session_state& session, qint64 serial,
                         std::optional<cartable_link::item> item = std::nullopt, QWidget* parent = nullptr);

    // False when no pro-forma is stored under the serial (the screen then shows nothing).
    bool shown() const { return mode() == screen_mode::shown; }
    // The request picture the browse buttons stand on (0: none yet).
    qint64 request_picture() const { return request_radif(); }

private:
    documents::cartable_reply_panel* reply_ = nullptr;
};

// Registers the review screen with the main window's screen registry.
void register_proforma_review_screen();

}  // namespace sales
