#pragma once

namespace services {

// Registers the service screens (requests, sheets with their finalisation, periodic services,
// technicians) and the three service books with the main window's screen registry.
void register_service_screens();

}  // namespace services
