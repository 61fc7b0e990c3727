#pragma once

// The target database of a transfer into another fiscal year of the session's server: opened over
// a connection of its own (never through the session's), created when the year has no database
// yet, and brought to the current schema by the schema sequence before anything is copied. A
// database of another server is not one of these: that installation keeps its own schema.

#include <memory>

#include "platform/db/connection.h"

namespace session::transfer {

class year_target {
public:
    // Opens the fiscal-year database of `year` on the server of `server` (creating it when
    // `create` is set and it does not exist) and runs the schema sequence on it for `company`.
    // Throws db::db_error; a database created here is removed again when that fails.
    year_target(const db::connection_params& server, int year, bool create, int company);
    ~year_target();
    year_target(const year_target&) = delete;
    year_target& operator=(const year_target&) = delete;

    db::connection& conn() { return *conn_; }
    bool created() const { return created_; }
    // The run failed: a database created for it is removed, so the server is left as it was.
    void discard();

private:
    db::connection_params server_;
    int year_;
    bool created_ = false;
    std::unique_ptr<db::connection> conn_;
};

}  // namespace session::transfer
