/*
 * Builds the review screen of one purchase request and registers it by name. The registered
 * factory settles which serial to show, records it in the session and hands over the cartable item
 * that the constructor passes to build_review.
 */
#include "purchase/kharid_request_view.h"

#include "library/screen_registry.h"
#include "library/session_state.h"

namespace purchase {

kharid_request_view::kharid_request_view(session_state& session, qint64 serial, std::optional<cartable_link::item> item,
                                         QWidget* parent)
    : kharid_request_screen(session, review_of_one{}, parent) {
    build_review(serial, kharid_request_referral(), std::move(item));
}

void register_kharid_request_view() {
    screen_registry::add_keyed(QStringLiteral("kharid_request_view"), [](QWidget* p, const QVariant& key) {
        // Opened from the personal cartable, the request is the one its item is about.
        auto item = cartable_link::take(kharid_request_referral().automation);
        const qint64 serial = item ? item->document : key.toLongLong();
        session_state& s = current_session();
        // Without an item, a key that is not a number gives 0, which leaves the session's open
        // serial untouched.
        if (serial != 0) s.open_kharid_request_serial = serial;
        return new kharid_request_view(s, serial, std::move(item), p);
    });
}

}  // namespace purchase
