#pragma once

// The periodic-service store: a plan is the set of `sale_pas_doreh` rows with one `serial`, one
// row per service date, every row repeating the plan's customer, item, kind, delivery mode,
// contract and remark. Plans are numbered per company without gaps.

#include <optional>

#include "sales/services/service_store_base.h"

namespace services {

using loaded_plan = loaded_document<periodic_plan>;

class periodic_service_store : public service_store_base {
public:
    periodic_service_store(db::connection& c, documents::document_actor who, rights_guard rights);

    // The plan with its dates in grid order; nullopt when there is none.
    std::optional<loaded_plan> load(qint64 serial);

    // Checks (check_periodic_plan), then the save cycle: the plan's rows are written again, one
    // per date that is not blank, `radif` keeping the date's grid position.
    save_outcome save(const periodic_plan& p, bool is_new, const documents::document_identity& loaded,
                      const ask_user& ask);

protected:
    QString audit_head() const override;
};

}  // namespace services
