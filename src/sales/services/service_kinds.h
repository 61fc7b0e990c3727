#pragma once

// The service documents as document kinds: their tables, numbering (one sequence per company),
// rights, audit table, action-log code and every table that carries their numbers, in the order
// a delete with renumbering treats them.

#include "documents/document_kind.h"

namespace services {

// Codes of the documents in the shared tables.
inline constexpr int request_log_code = 24;   // action log (`pas_sanad_save.no_sanad`)
inline constexpr int plan_log_code = 25;
inline constexpr int sheet_log_code = 26;
inline constexpr int request_picture_code = 78;  // `pictures.no_sanad`
inline constexpr int sheet_picture_code = 79;
inline constexpr int sheet_request_picture_code = 80;
inline constexpr int request_automation_code = 28;  // `dabir_auto_arja.no`, `dabir_inbox.no`
inline constexpr int sheet_automation_code = 29;

const documents::document_kind& service_request_kind();
const documents::document_kind& service_sheet_kind();
const documents::document_kind& periodic_service_kind();

}  // namespace services
