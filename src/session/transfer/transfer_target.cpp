/*
 * Opens or creates a year's database and runs the schema sequence on it; a database created here
 * is removed again if that sequence fails or the caller discards the run.
 */
#include "session/transfer/transfer_target.h"

#include "session/schema_seam.h"
#include "session/transfer/transfer_store.h"

namespace session::transfer {

year_target::year_target(const db::connection_params& server, int year, bool create, int company)
    : server_(server), year_(year) {
    db::connection_params p = server.for_year(year);
    p.create_if_missing = false;
    if (create && !year_exists(server, year)) {
        conn_ = create_year(server, year);
        created_ = true;
    } else {
        conn_ = db::connection::open(p);
    }
    try {
        run_schema_sequence(*conn_, schema_caller::year_change, company);
    } catch (...) {
        discard();
        throw;
    }
}

year_target::~year_target() = default;

void year_target::discard() {
    // The connection is closed first, since remove_created_year needs that. Clearing created_
    // makes a second call do no further removal.
    conn_.reset();
    if (!created_) return;
    created_ = false;
    try {
        remove_created_year(server_, year_);
    } catch (const db::db_error&) {
        // An empty database left behind harms nothing; the run's own failure is what is reported.
    }
}

}  // namespace session::transfer
