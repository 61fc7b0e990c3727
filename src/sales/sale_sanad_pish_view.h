#pragma once

#include <QWidget>
#include <optional>

#include "library/cartable_link.h"
#include "sales/sale_invoice_rules.h"
#include "shell/toolbar_screen.h"

struct session_state;
class QTabWidget;

namespace widgets {
class data_grid;
class picture_panel;
}  // namespace widgets

namespace sales {

class referral_reply_panel;

// The pro-forma review "پيش فاكتور فروش & فروش " (`sale_sanad_pish_view`): one stored pro-forma,
// opened from the cartable on the row it hands over or from a customer or goods request on the
// serial the request names, laid out as the entry screen. The header is display only;
// the lines grid recalculates what is typed into it and its totals come from the current
// announcements, but nothing of it is stored. The reply tab answers the referral the cartable
// row is about; the linked customer request, goods request and invoice open from their buttons;
// the pro-forma's picture and the request pictures show on their tabs.
class sale_sanad_pish_view : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    sale_sanad_pish_view(session_state& session, qint64 serial,
                         std::optional<cartable_link::item> item = std::nullopt, QWidget* parent = nullptr);

    // False when no pro-forma is stored under the serial (the screen then shows nothing).
    bool shown() const { return shown_; }
    const invoice_totals& totals() const { return totals_; }
    // Recomputes the company discounts, additions and totals from the grids (leaving a grid).
    void rework_totals();
    // The request picture shown on its tab (0: none).
    qint64 request_picture() const { return request_radif_; }

private:
    QWidget* build_header(QWidget* page);
    QWidget* build_inner_tabs(QWidget* page);
    QWidget* build_picture_tab(const char* view_name, bool browse);
    void show_proforma();
    void empty_file();
    void tab_chosen(int index);
    void browse_request_pictures(bool next);
    void open_request();
    void open_goods_request();
    void open_invoice();

    session_state& session_;
    std::optional<cartable_link::item> item_;  // the cartable row, handed to the reply panel
    QTabWidget* tabs_ = nullptr;
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* additions_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    referral_reply_panel* reply_ = nullptr;
    invoice_totals totals_;
    qint64 serial_ = 0;
    qint64 rounding_ = 1;
    bool fee_locked_ = false;
    qint64 picture_serial_ = 0;          // the pro-forma whose picture tab 1 shows
    qint64 request_picture_serial_ = 0;  // the pro-forma whose request picture tab 2 shows
    qint64 request_radif_ = 0;           // the request picture the browse buttons stand on
    bool shown_ = false;
};

// Registers the review screen with the main window's screen registry.
void register_proforma_review_screen();

}  // namespace sales
