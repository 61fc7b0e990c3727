#pragma once

#include "purchase/kharid_pish_store.h"
#include "purchase/kharid_sanad.h"

namespace purchase {

// The received pro-forma screen "پيش فاكتورهاي دريافتي & خريد ": one supplier's quotation (kind
// 4) at a time, in the purchase invoice screen's layout without its posting fields: the
// supplier's number, the request it answers (`mstation`), the supplier and purchase agent, the
// lines, additions and totals, the terms of the offer (tabs "تكميلي 1" and "تكميلي 2"), the
// control marks (written at once with their audit row), the search and list tabs and two picture
// tabs (the quotation's, kind 76, and its request's, kind 77). No stock, voucher, treasury or
// referral effect. Saves, deletes and marks go through the pro-forma store.
class kharid_sanad_pish : public kharid_sanad {
    Q_OBJECT
public:
    explicit kharid_sanad_pish(session_state& session, QWidget* parent = nullptr);

protected:
    std::optional<loaded_kharid> read_document(qint64 serial) override;
    kharid_kinds kinds() const override { return {{kharid_pish_kind}, 0}; }
    int referral_kind() const override { return 0; }
    void begin_new() override;
    kharid_picture_store picture_store() override;
    int picture_kind(int slot) const override {
        return slot == 0 ? kharid_pish_picture_kind : kharid_pish_request_picture_kind;
    }
    documents::document_identity write_mark(bool red, bool on) override;
    void copy_invoice() override {}
    void delete_invoice() override;
    std::optional<rendered_kharid> render_shown(int) override { return std::nullopt; }
    bool load_serial(qint64 serial) override;
    std::optional<qint64> serial_of_factor(const QString& factor) override { return pish_store().serial_of_factor(factor); }
    std::optional<QString> save_record() override;
    bool keep_typed_after_save(const QString& code) override;
    void changeEvent(QEvent* e) override;
    void mode_changed() override;

private:
    void place_quotation_controls();
    void set_quotation_widths();
    kharid_pish_store pish_store();

    kharid_pish_terms loaded_terms_;
    // The quotation as the last save wrote it, until the screen takes it as the one shown.
    std::optional<std::pair<kharid_save_outcome, kharid_pish_save_request>> saved_;
};

void register_kharid_pish_screen();

}  // namespace purchase
