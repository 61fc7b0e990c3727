#pragma once

// The run shared by the three transfer screens: the chosen groups are copied table by table into
// the target inside one transaction there. A statement that fails rolls the whole run back, so
// the target is left as it was, and the run stops naming the group and the table; nothing is
// collected and committed half-done. The source gets the audit row (and, when items are copied,
// the empty second names) only after the target's rows are in.

#include <QString>
#include <QStringList>
#include <functional>

#include "library/rights_guard.h"
#include "platform/db/connection.h"
#include "session/audit_log.h"
#include "session/transfer/transfer_catalogue.h"
#include "session/transfer/transfer_store.h"

namespace session::transfer {

// Where the run stands, for the screen's progress display.
struct run_progress {
    QString label;  // the group being copied
    QString table;
    int step = 0;   // tables done before this one
    int steps = 0;  // tables of the whole run
    qint64 rows = 0;  // rows of this table written so far
};
using progress_fn = std::function<void(const run_progress&)>;

struct run_request {
    screen_kind screen = screen_kind::year;
    QStringList keys;  // the keys of the grid's rows, in the grid's order (a key may repeat)
    db::connection* source = nullptr;  // the session's database
    db::connection* target = nullptr;  // the target database (the source itself for another company)
    copy_scope scope;
    audit_actor who;  // the session's user and company
    rights_guard rights;  // the user's rights: a run needs the transfer right
    QString amal;     // the audit row's action and description
    QString attach;
};

struct run_outcome {
    bool ok = false;
    int tables = 0;  // tables copied
    qint64 rows = 0;
    // Into another server: the sealed values (account passwords, the signing key) written empty
    // there, because that installation's key cannot open them.
    qint64 sealed_left_empty = 0;
    // After a failure: the chosen groups (none of which was copied), the group and table that
    // failed and the database's message.
    QStringList labels;
    QString failed_label;
    QString failed_table;
    QString reason;
};

// The tables a run copies, in order: the chosen groups' steps on that screen. Keys the screen does
// not offer copy nothing.
std::vector<std::pair<const transfer_group*, const table_step*>> planned_steps(screen_kind screen,
                                                                               const QStringList& keys);

// Runs the copy. A user without the transfer right is refused (`refusal`, nothing written). A
// failure of the target's copy is reported in the outcome (nothing written); a failure of the
// source's audit afterwards throws db::db_error.
run_outcome run_transfer(const run_request& r, const progress_fn& progress = {});

// The closing message of a run: the notice after success (saying which protected values must be
// typed again on the target), or the failure text with the groups that were not transferred and
// why.
QString success_text(const run_outcome& o);
QString failure_text(const run_outcome& o);

}  // namespace session::transfer
