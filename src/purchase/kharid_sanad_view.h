#pragma once

#include <QWidget>
#include <optional>

#include "library/cartable_link.h"
#include "purchase/kharid_invoice_rules.h"
#include "purchase/kharid_invoice_store.h"
#include "shell/toolbar_screen.h"

struct session_state;
class QLabel;

namespace widgets {
class data_grid;
class picture_panel;
}  // namespace widgets

namespace purchase {

// The purchase review screens, opened from the personal cartable and from the screens that list
// a document: `kharid_sanad_view` "فاكتور خريد & خريد " shows one purchase invoice, and with
// `returns` set `kharid_return_view` " مرجوع فاكتور خريد & خريد " one purchase return. Nothing of
// the document is written: the header, lines (with their unit serials), additions, supplementary
// fields, referrals and action history are shown with the totals the entry screens work out; a
// line changed in the grid recomputes the totals only. The reply tab answers the referral the
// cartable item is about; `SSCommand1` and `SSCommand4` open the linked warehouse document and
// voucher; the picture tabs browse the stored pictures.
class kharid_sanad_view : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    kharid_sanad_view(session_state& session, qint64 serial, bool returns,
                      std::optional<cartable_link::item> item = std::nullopt, QWidget* parent = nullptr);

    bool shown() const { return shown_; }
    // Recomputes the totals from the grids and shows them.
    kharid_totals calc_totals();

private:
    void show_document(const loaded_kharid& l, bool old_year);
    void on_cell_changed(int row, const QString& column);
    void open_linked(bool voucher);
    void show_picture(int slot, int step);
    QWidget* picture_tab(int slot);

    session_state& session_;
    bool returns_ = false;
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* additions_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    // Per picture tab: the panel, the serial its pictures were read for, the number shown.
    widgets::picture_panel* pictures_[3] = {};
    qint64 picture_serial_[3] = {};
    int picture_radif_[3] = {};
    qint64 serial_ = 0;
    kharid_totals totals_;
    bool shown_ = false;
    bool computing_ = false;
};

void register_kharid_review_screens();

}  // namespace purchase
