#pragma once

// The service sheet store: a sheet is its `sale_pas_barg` row with its serviced items
// (`sale_pas_barg_radif1`) and parts used (`sale_pas_barg_radif2`), numbered per company without
// gaps; a final sheet (`final` = 1) is neither saved nor deleted. Finalising is a batch over a
// date range, one transaction with its action-log and audit rows.

#include <optional>

#include "sales/services/service_store_base.h"

namespace services {

using loaded_sheet = loaded_document<service_sheet>;

// What the finalising dialog shows when it opens.
struct finalise_defaults {
    qint64 last_final_serial = 0;     // highest finalised number, 0 when none
    QString last_final_date;          // highest finalised date, the empty date when none
    QString from, to;                 // the proposed range (empty dates when there is nothing)
};

class service_sheet_store : public service_store_base {
public:
    service_sheet_store(db::connection& c, documents::document_actor who, rights_guard rights);

    // The sheet with its lines (lines whose item is no longer in the item master are left out);
    // nullopt when there is none.
    std::optional<loaded_sheet> load(qint64 serial);

    // Checks (check_service_sheet), the refusal of a final sheet, then the save cycle. The
    // header row of a stored sheet is updated in place; its lines are written again.
    save_outcome save(const service_sheet& s, bool is_new, const documents::document_identity& loaded,
                      const ask_user& ask);

    // Whether the stored sheet is final (false when there is none).
    bool stored_final(qint64 serial);

    finalise_defaults finalising_defaults();
    // Finalises every sheet dated from `from` to `to` (inclusive): one action-log row "قطعي" per
    // sheet that was open, `final` = 1 on all of them and the audit row, in one transaction.
    // Refuses a range whose start comes after its end. Returns the number of sheets finalised now.
    int finalise(const QString& from, const QString& to);

protected:
    void refuse_delete(qint64 serial) override;
    QString audit_head() const override;
};

}  // namespace services
