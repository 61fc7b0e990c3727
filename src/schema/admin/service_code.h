#pragma once

#include <QString>

struct session_state;
namespace db {
class connection;
}

// The service code of the maintenance screen. The code is a setting of the installation, kept
// only in its protected (salted, derived) form in `maintenance.ini` beside SERVER.txt; without
// the file the example configuration's code applies, also held only in protected form. Every
// use is written to `carbar_control` (never the typed text). After a few wrong codes the box
// refuses every further try for the rest of the run. The code unlocks the maintenance buttons
// only for a user who also holds an administration right; it grants no right of its own.
namespace schema::admin {

// Administration rights: either one lets a user run the administrator's tools.
bool is_administrator(const session_state& s);

enum class service_code_result { accepted, wrong, locked, no_right };

class service_code {
public:
    static constexpr int max_attempts = 3;

    explicit service_code(QString program_folder);

    // Checks a typed code for this session's user and audits the attempt (when a connection is
    // given). An empty text is no attempt (the box was left without typing) and is not counted.
    service_code_result check(const QString& typed, const session_state& s, db::connection* audit_to);

    // Replaces the installation's code (the file is written owner-readable only).
    bool set_code(const QString& code);

    // Wrong tries left before the box locks, counted for the whole run.
    static int attempts_left();
    // Starts the count again (tests).
    static void reset_attempts();

    QString settings_path() const;

private:
    QString stored() const;
    QString folder_;
};

}  // namespace schema::admin

namespace schema::admin {

// Another value of `maintenance.ini` (the remote-support download address, the reporting login's
// password), or `fallback` when the file or the key is missing.
QString maintenance_setting(const QString& program_folder, const QString& key, const QString& fallback = {});

// The reporting login's password (`reporting_password` of `maintenance.ini`), kept there sealed
// under the installation's key (io::seal_secret). A value written in clear by hand is read once
// and replaced by its sealed form in the file at once, so that no clear password stays there.
// Empty when the file or the key is missing. Throws io::secret_error when the sealed value does
// not open under this installation's key, or the file cannot take the sealed form.
QString reporting_password(const QString& program_folder);

}  // namespace schema::admin
