#pragma once

#include <optional>

#include "library/cartable_link.h"
#include "purchase/kharid_return_old.h"
#include "purchase/kharid_sanad.h"

namespace purchase {

// The purchase review screens, opened from the personal cartable and from the screens that list
// a document: `kharid_sanad_view` "فاكتور خريد & خريد " shows one purchase invoice and
// `kharid_return_view` " مرجوع فاكتور خريد & خريد " one purchase return. Each is its entry
// screen in the review mode: everything the entry screen shows, read-only, without the search,
// list and tools pages. A line typed over in the grid is worked out with the totals and never
// stored. The reply tab answers the referral the cartable item is about; `SSCommand1` and
// `SSCommand4` open the linked warehouse document and voucher; the picture tabs browse the
// stored pictures.
class kharid_sanad_view : public kharid_sanad {
    Q_OBJECT
public:
    kharid_sanad_view(session_state& session, qint64 serial, std::optional<cartable_link::item> item = std::nullopt,
                      QWidget* parent = nullptr);

    // False when no invoice is stored under the serial (the screen then shows nothing).
    bool shown() const { return mode() == screen_mode::shown; }
};

class kharid_return_view : public kharid_return_old {
    Q_OBJECT
public:
    kharid_return_view(session_state& session, qint64 serial, std::optional<cartable_link::item> item = std::nullopt,
                       QWidget* parent = nullptr);

    bool shown() const { return mode() == screen_mode::shown; }
};

void register_kharid_review_screens();

}  // namespace purchase
