#pragma once

namespace reports {

// Registers the report launchers and the report screens built so far with the screen registry.
void register_report_screens();

}  // namespace reports
