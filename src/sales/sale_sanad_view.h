#pragma once

#include <optional>

#include "sales/sale_invoice_review.h"
#include "sales/sale_sanad.h"

namespace sales {

// The sales invoice review "فاكتور فروش & فروش " (`sale_sanad_view`): one stored invoice, opened
// on the serial its opener names (from the cartable, the stock issue and voucher views and the
// other openers). It is the invoice screen in its review mode: everything the invoice screen
// shows, read-only, without the search, list and tools pages. The cells of the lines can be
// typed over and are worked out, with the totals, as on the invoice screen, but nothing typed is
// stored. The POS and threshold marks can be set here, its stock issue and voucher opened, and,
// when the cartable's current row refers this invoice, the referral answered.
class sale_sanad_view : public sale_sanad {
    Q_OBJECT
public:
    // `referral`: the cartable row that opened the screen; unset, the screen reads the open
    // cartable's current row itself.
    sale_sanad_view(session_state& session, qint64 serial, QWidget* parent = nullptr,
                    std::optional<cartable_referral> referral = std::nullopt);

    // False when no invoice is stored under the serial (the screen then shows nothing).
    bool shown() const { return mode() == screen_mode::shown; }
    const cartable_referral& referral() const { return referral_; }

    // `m_save`: the reply to the referral; closes the screen when it is stored.
    void save_reply();

private:
    // The controls the review has beside the invoice screen's.
    QWidget* build_reply_page();
    void add_linked_buttons();
    void add_marks_and_credit_persons();
    void show_review_fields();
    void store_marks();
    void open_linked(bool voucher);

    cartable_referral referral_;
};

// Reads the referral from the open cartable `payam`: the current row of the grid of its current
// tab. Empty when the cartable is not open.
cartable_referral referral_from_cartable();

// Registers the review screen under its name.
void register_review_screen();

}  // namespace sales
