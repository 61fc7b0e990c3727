#include "session/shared_lookups.h"

#include "platform/db/connection.h"

namespace session {

void shared_lookups::bind(db::connection& conn, int company) {
    if (!bound_.isEmpty() && bound_ != conn.name()) session_lists::drop(bound_);
    bound_ = conn.name();
    lists_.forget();
    session_lists::of(conn).bind(conn, company);
}

}  // namespace session
