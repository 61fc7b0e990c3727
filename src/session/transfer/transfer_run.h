#pragma once

// The run shared by the three transfer screens: the chosen groups are copied table by table into
// the target inside one transaction there, each group in a unit of its own. A statement that
// fails rolls back its group only, so that group's target rows are left as they were and it is
// named as not transferred, with its table and the database's message; the other groups are
// copied. The source's audit row (and, when items are copied, the empty second names) is written
// before the target commits and committed after it: a failure of those writes undoes the whole
// run, and only a failing last commit of the source can leave a copy without its audit row, which
// the outcome then says. A run that copied nothing writes nothing at all.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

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

struct run_failure {
    QString label;  // the group that was not transferred
    QString table;  // the table whose statement failed
    QString reason;  // the database's message
};

struct run_outcome {
    bool ok = false;  // every chosen group copied
    int tables = 0;  // tables copied
    qint64 rows = 0;
    // Into another server: the sealed values (account passwords, the signing key) written empty
    // there, because that installation's key cannot open them.
    qint64 sealed_left_empty = 0;
    // The copy is in the target, but the source could not keep its audit row.
    bool audit_lost = false;
    // The groups that were not transferred, each once, and every failure in the grid's order;
    // `failed_label`, `failed_table` and `reason` repeat the first.
    QStringList labels;
    std::vector<run_failure> failures;
    QString failed_label;
    QString failed_table;
    QString reason;
};

// The tables a run copies, in order: the chosen groups' steps on that screen. Keys the screen does
// not offer copy nothing.
std::vector<std::pair<const transfer_group*, const table_step*>> planned_steps(screen_kind screen,
                                                                               const QStringList& keys);

// Runs the copy. A user without the transfer right is refused (`refusal`, nothing written). A
// group whose copy fails is reported in the outcome (its rows untouched, the others copied). When
// the source's writes or the target's commit fail, nothing is kept anywhere and every chosen group
// is reported as not transferred, the audit table named as the failing one. A stop from
// `progress` throws out of the run and leaves the target as it was.
run_outcome run_transfer(const run_request& r, const progress_fn& progress = {});

// The closing message of a run: the notice after success (saying which protected values must be
// typed again on the target), or the failure text with the groups that were not transferred.
QString success_text(const run_outcome& o);
QString failure_text(const run_outcome& o);
// Why each group failed (group - table : the database's message), for the error file.
QString failure_reasons(const run_outcome& o);

}  // namespace session::transfer
