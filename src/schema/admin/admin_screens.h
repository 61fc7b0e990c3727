#pragma once

namespace schema::admin {

// Registers the administration screens with the main window's screen registry by name:
// update_database, BACKUP_system, information and information_database.
void register_admin_screens();

}  // namespace schema::admin
