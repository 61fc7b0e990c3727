#pragma once

#include <QWidget>

#include <optional>

#include "library/cartable_link.h"
#include "sales/sale_invoice_rules.h"
#include "sales/sale_return_store.h"
#include "shell/toolbar_screen.h"

struct session_state;
class QLabel;

namespace widgets {
class data_grid;
}

namespace sales {

// The sales return review "مرجوع فاكتور فروش & فروش " (`sale_return_view`): one stored return,
// opened from another screen on the serial that screen names, shown read-only with its
// header, lines, additions and deductions, supplementary fields, referrals and action history,
// and the totals worked out as the return screen works them out. Its own writes: the voucher and
// receipt numbers of a final return and the marks `mpos` and `mnasab` (each at once, on the return
// shown), and the answer to the referral the cartable item is about. `SSCommand1` and `SSCommand4`
// open the return's warehouse receipt and voucher.
class sale_return_view : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    sale_return_view(session_state& session, qint64 serial, std::optional<cartable_link::item> item = std::nullopt,
                     QWidget* parent = nullptr);

    // False when no return is stored under the serial (the screen then shows nothing).
    bool shown() const { return shown_; }
    const invoice_totals& totals() const { return totals_; }

private:
    void show_return(const loaded_return& l);
    void write_links();
    void open_linked(bool voucher);

    session_state& session_;
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* additions_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    invoice_totals totals_;
    documents::document_identity identity_;
    bool final_ = false;
    bool shown_ = false;
};

}  // namespace sales
