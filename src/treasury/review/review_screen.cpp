#include "treasury/review/review_screen.h"

#include <QWidget>
#include <algorithm>
#include <optional>

#include "documents/document_screen.h"
#include "library/cartable_link.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "treasury/cash/cash_screen.h"
#include "treasury/cheque_screen.h"

namespace treasury {

namespace {

qint64& open_serial(int kind) {
    static qint64 serials[5] = {0, 0, 0, 0, 0};
    return serials[std::clamp(kind, 1, 4)];
}

}  // namespace

void register_review_screens() {
    for (int kind = 1; kind <= 4; ++kind) {
        screen_registry::add(review_kind_of(kind).screen, [kind](QWidget* p) {
            // The cartable hands its row over; a screen opened otherwise gets none.
            review_context context = pending_review_context();
            pending_review_context() = {};
            // The personal cartable hands its row over through the shared link; an item from the
            // answered or sent lists only shows the document, and logs that it was seen.
            std::optional<cartable_link::item> seen;
            if (context.empty()) {
                if (const auto item = cartable_link::take(review_kind_of(kind).referral)) {
                    if (!item->answerable) {
                        open_serial(kind) = item->document;
                        context.given = item->answer;
                        seen = item;
                    } else {
                        context.inbox = item->inbox;
                        context.document = item->document;
                        context.subject = item->subject;
                        context.sender = item->sender;
                        context.kind_text = item->kind_text;
                    }
                }
            }
            const qint64 serial = context.empty() ? open_serial(kind) : context.document;
            QWidget* screen = make_review_screen(current_session(), kind, serial, context, p);
            if (seen) {
                if (auto* shown = qobject_cast<documents::document_screen*>(screen)) {
                    guarded(screen, QStringLiteral("load"), [&] {
                        review_store(treasury_context::from(current_session()))
                            .log_viewing(kind, seen->kind_text, seen->document, seen->sender, shown->shown_serial());
                    });
                }
            }
            return screen;
        });
    }
}

QWidget* make_review_screen(session_state& session, int kind, qint64 serial, const review_context& context,
                            QWidget* parent) {
    // A document is reviewed on its entry screen, read-only.
    if (kind == cheque_receipt_kind || kind == cheque_payment_kind)
        return new cheque_screen(session, kind, serial, &context, parent);
    return new cash_screen(session, kind, serial, &context, parent);
}

}  // namespace treasury
