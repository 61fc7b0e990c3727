#pragma once

#include <QWidget>
#include <optional>

#include "documents/document_identity.h"
#include "sales/sale_invoice_review.h"
#include "sales/sale_invoice_rules.h"
#include "shell/toolbar_screen.h"

struct session_state;
class QLabel;

namespace widgets {
class data_grid;
}

namespace sales {

struct loaded_invoice;

// The sales invoice review "فاكتور فروش & فروش " (`sale_sanad_view`): one stored invoice, opened
// on the serial its opener names (from the cartable, the stock issue and voucher views
// and the other openers), laid out as the invoice screen but read-only, with its totals worked
// out as the invoice screen works them out. Cells of the lines can be typed over and are worked
// out as on the invoice screen, but nothing typed is stored. The POS and threshold marks can be set here, its
// stock issue and voucher opened, and, when the cartable's current row refers this invoice, the
// referral answered.
class sale_sanad_view : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    // `referral`: the cartable row that opened the screen; unset, the screen reads the open
    // cartable's current row itself.
    sale_sanad_view(session_state& session, qint64 serial, QWidget* parent = nullptr,
                    std::optional<cartable_referral> referral = std::nullopt);

    // False when no invoice is stored under the serial (the screen then shows nothing).
    bool shown() const { return shown_; }
    const invoice_totals& totals() const { return totals_; }
    const cartable_referral& referral() const { return referral_; }

    // `m_save`: the reply to the referral; closes the screen when it is stored.
    void save_reply();

protected:
    bool event(QEvent* e) override;

private:
    void build();
    void show_invoice(const loaded_invoice& l);
    // The lines as the grid holds them (what was typed included) worked out again into the totals.
    void rework_totals();
    void show_totals();
    void store_marks();
    void open_linked(bool voucher);
    void show_picture();

    session_state& session_;
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* additions_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    invoice_totals totals_;
    sale_invoice shown_invoice_;  // as loaded; the totals take the grids' lines over it
    qint64 rounding_ = 1;
    bool fee_locked_ = false;
    documents::document_identity identity_;
    cartable_referral referral_;
    qint64 serial_ = 0;
    qint64 picture_serial_ = 0;
    bool shown_ = false;
    bool activated_ = false;
};

// Reads the referral from the open cartable `payam`: the current row of the grid of its current
// tab. Empty when the cartable is not open.
cartable_referral referral_from_cartable();

// Registers the review screen under its name.
void register_review_screen();

}  // namespace sales
