#pragma once

#include "purchase/kharid_return_print.h"
#include "purchase/kharid_return_store.h"
#include "purchase/kharid_sanad.h"

namespace purchase {

// The purchase return screen " مرجوع فاكتور خريد & خريد ": one purchase return (kind 8, or 6
// for goods bought in an earlier year) at a time, in the purchase invoice screen's layout with
// the return's differences: the earlier-year box `old_year`, one picture tab (kind 54), the
// tools (unit serials, the lines of a purchase invoice copied in through `copy_sanad1`, the
// referral under kind 22, the payment list `mm_pos`, the item file `SSCommand3`), the return's
// search filters, and the return store's load, checks, save, marks and delete with renumbering.
// It opens at the return its opener names, or at the last one.
class kharid_return_old : public kharid_sanad {
    Q_OBJECT
public:
    explicit kharid_return_old(session_state& session, qint64 open_serial = 0, QWidget* parent = nullptr);

    // The lines of purchase invoice `serial` appended to the grid (the copy box's action).
    void copy_from_invoice(qint64 serial);
    // The preview of the printed return: its header, totals and additions as shown, its lines as
    // last loaded or saved.
    void print_return();

protected:
    // The review of one return (kharid_return_view): built without showing a return.
    struct review_of_one {};
    kharid_return_old(session_state& session, review_of_one, QWidget* parent);

    std::optional<loaded_kharid> read_document(qint64 serial) override;
    kharid_kinds kinds() const override { return kharid_return_kinds; }
    int referral_kind() const override { return kharid_return_automation_kind; }
    kharid_picture_store picture_store() override;
    int picture_kind(int) const override { return kharid_return_picture_kind; }
    documents::document_identity write_mark(bool red, bool on) override;
    void copy_invoice() override;
    void delete_invoice() override;
    std::optional<rendered_kharid> render_shown(int form) override;
    kharid_return_print_data print_data();
    bool load_serial(qint64 serial) override;
    std::optional<qint64> serial_of_factor(const QString& factor) override { return return_store().serial_of_factor(factor); }
    void begin_new() override;
    std::optional<QString> save_record() override;
    bool navigate_own(const QString& button) override;

private:
    kharid_return_old(session_state& session, bool review, QWidget* parent);
    QWidget* build_return_tools(QWidget* page);
    void side_button(const QString& name);
    kharid_return_store return_store();

    bool loaded_old_year_ = false;
};

void register_kharid_return_screen();

}  // namespace purchase
