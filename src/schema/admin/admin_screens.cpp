/*
 * Maps screen names to functions that create the screens, and runs this registration during static
 * initialization.
 */
#include "schema/admin/admin_screens.h"

#include "library/session_state.h"
#include "schema/admin/backup_system.h"
#include "schema/admin/information.h"
#include "schema/admin/information_database.h"
#include "schema/admin/update_database.h"
#include "shell/screen_registry.h"

namespace schema::admin {

void register_admin_screens() {
    // Makes further calls harmless: the initializer below already calls this function once, and an
    // explicit call may follow.
    static bool done = false;
    if (done) return;
    done = true;
    // The session is fetched when the screen is created, not at registration, which happens before
    // main.
    register_screen(QStringLiteral("update_database"),
                    [](QWidget* p) { return new update_database(current_session(), p); });
    register_screen(QStringLiteral("BACKUP_system"),
                    [](QWidget* p) { return new backup_system(current_session(), p); });
    register_screen(QStringLiteral("information"), [](QWidget* p) { return new information(current_session(), p); });
    register_screen(QStringLiteral("information_database"),
                    [](QWidget* p) { return new information_database(current_session(), p); });
}

namespace {
// Registered when the program starts, once this file is part of the program.
const bool registered = (register_admin_screens(), true);
}  // namespace

}  // namespace schema::admin
