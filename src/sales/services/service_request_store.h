#pragma once

// The service request store: a request is its `sale_pas_request` row and its lines in
// `sale_pas_request_radif`, numbered 1, 2, 3 ... per company without gaps.
//
//   services::service_request_store store(conn, {company, user_serial, user_name});
//   auto loaded = store.load(serial);                  // nullopt: nothing to show
//   auto out = store.save(request, is_new, loaded->identity, ask);   // throws refusal
//   qint64 show = store.remove(loaded->identity);       // throws refusal

#include <optional>

#include "sales/services/service_store_base.h"

namespace services {

using loaded_request = loaded_document<service_request>;

class service_request_store : public service_store_base {
public:
    service_request_store(db::connection& c, documents::document_actor who, rights_guard rights);

    // The request with its lines (item names beside them, empty for items no longer in the item
    // master); nullopt when there is none or it has no line.
    std::optional<loaded_request> load(qint64 serial);

    // Checks (check_service_request, with the item master), then the save cycle. The header row
    // of a stored request is updated in place, so the columns this screen never writes keep
    // their values; its lines are written again.
    save_outcome save(const service_request& r, bool is_new, const documents::document_identity& loaded,
                      const ask_user& ask);

protected:
    void refuse_delete(qint64 serial) override;
    QString audit_head() const override;

private:
    bool stored_approved(qint64 serial);
};

}  // namespace services
