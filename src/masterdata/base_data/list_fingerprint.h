#pragma once

#include <QString>

#include "platform/db/connection.h"

// Whole-list editors replace a company's list at save. To keep one user from silently wiping
// out what another saved meanwhile, an editor keeps a digest of the stored rows read at
// opening and compares it, inside the save's transaction, before replacing them.
namespace masterdata::base_data {

// A digest of every row the query returns (order does not matter).
QString rows_fingerprint(db::connection& c, const QString& sql, const db::binds& values);

// What a save returns when the stored list changed after the editor read it.
QString changed_meanwhile_refusal();

}  // namespace masterdata::base_data
