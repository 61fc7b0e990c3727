/*
 * Ties three screen names to factories that build the matching widget under the parent they are
 * given; current_session() is called inside each factory, so a screen takes the session of the
 * moment it is built, not that of registration.
 */
#include "session/transfer/transfer_screens.h"

#include "library/screen_registry.h"
#include "library/session_state.h"
#include "session/transfer/new_server.h"
#include "session/transfer/new_year.h"
#include "session/transfer/new_year_company.h"

namespace session::transfer {

void register_transfer_screens() {
    register_screen(QStringLiteral("new_year"), [](QWidget* p) { return new new_year(current_session(), p); });
    register_screen(QStringLiteral("new_year_company"),
                    [](QWidget* p) { return new new_year_company(current_session(), p); });
    register_screen(QStringLiteral("new_server"), [](QWidget* p) { return new new_server(current_session(), p); });
}

}  // namespace session::transfer
