#pragma once

// The received pro-forma store: a supplier's quotation is a trade document of kind 4 in the
// shared `sale_book` tables, with its terms of offer in `kharid_pish_add`. It is read by the
// purchase invoice's loader (every line with a quantity, signs as stored) and saved without any
// stock, voucher or treasury effect: numbered under the kind's lock in one transaction with its
// audit row; a stored header is updated in place in the columns the screen owns (the columns
// other programs of the suite keep on it stay), its lines, additions and terms written again. The
// delete renumbers every later quotation with its additions, terms and pictures. The control
// marks are written at once with their audit row in one transaction. Every value is bound.
//
//   purchase::kharid_pish_store store(purchase::kharid_invoice_context::from(current_session()));
//   auto loaded = store.load(serial);      // nullopt: nothing to show
//   auto out = store.save({doc, terms, new_mode, loaded->doc.identity}, ask);

#include <QString>
#include <optional>

#include "purchase/kharid_invoice_store.h"

namespace purchase {

inline constexpr int kharid_pish_kind = 4;
inline constexpr int kharid_pish_picture_kind = 76;          // the quotation's pictures
inline constexpr int kharid_pish_request_picture_kind = 77;  // its request's pictures

// The terms of the offer (`kharid_pish_add`).
struct kharid_pish_terms {
    QString no_pish;      // payment terms
    QString date_pish;    // delivery time
    QString place_pish;   // delivery place
    QString atabar_pish;  // validity of the offer
    qint64 money_pish = 0;
};

const documents::document_kind& kharid_pish_document_kind();

struct loaded_kharid_pish {
    loaded_kharid doc;
    kharid_pish_terms terms;
};

struct kharid_pish_save_request {
    kharid_invoice doc;  // header (`station` the request answered) and lines in grid order
    kharid_pish_terms terms;
    bool new_pish = true;
    documents::document_identity loaded;
    // The user may not change a mark that is set: a set mark the user lacks the right to clear.
    bool red_locked = false, green_locked = false;
};

class kharid_pish_store {
public:
    explicit kharid_pish_store(kharid_invoice_context ctx);

    std::optional<loaded_kharid_pish> load(qint64 serial);

    // The checks before saving, in their order; throws `refusal` at the first that fails.
    void check(const kharid_pish_save_request& r);

    kharid_save_outcome save(const kharid_pish_save_request& request, const ask_user& ask);
    kharid_delete_outcome remove(const kharid_delete_request& request, const ask_user& ask);

    // Writes a control mark of the stored quotation with its audit row; answers its identity.
    documents::document_identity write_mark(const documents::document_identity& loaded, bool red, bool on);

    // The serial of the company's first quotation with this supplier's number.
    std::optional<qint64> serial_of_factor(const QString& factor);

    documents::document_identity identity(qint64 serial);
    qint64 last_serial();
    // The date a new quotation proposes: the latest quotation's date, or the empty date.
    QString latest_date();
    const masterdata::base_data::kharid_settings& settings();

private:
    kharid_invoice_context ctx_;
    std::optional<masterdata::base_data::kharid_settings> settings_;
};

}  // namespace purchase
