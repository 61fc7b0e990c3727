#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "library/refusal.h"
#include "library/rights_guard.h"
#include "session/audit_log.h"

namespace db {
class connection;
}

namespace session {

// A company group: its code, name, remark and member lines (company code and name).
struct company_group {
    int serial = 0;
    QString name;
    QString attach;
    std::vector<std::pair<QString, QString>> members;  // (company code, company name) as on the screen
};

struct group_entry {
    int serial = 0;
    QString name;
};

namespace company_group_store {

std::optional<company_group> load(db::connection& conn, int serial);
std::vector<group_entry> list(db::connection& conn);
std::optional<int> first_serial(db::connection& conn);
std::optional<int> last_serial(db::connection& conn);
// Whether a group that lists `company` among its members carries the name.
bool name_taken(db::connection& conn, const QString& name, int company);
int next_serial(db::connection& conn);
// The code of the group loaded under `serial` with the name `stored_name`: deletes only move
// groups down, so it stands there or below; nothing when it was deleted or renamed meanwhile.
std::optional<int> where_now(db::connection& conn, const QString& stored_name, int serial);
// The checks of a save: the message and the focus, or nothing. The repeated-name test looks at
// the groups of the session's company.
std::optional<refusal> check_save(db::connection& conn, const company_group& g, bool is_new, const QString& old_name,
                                  int session_company);
// Saves the group in one transaction (a new one under the next code taken inside it); lines
// without a code or a name are skipped. Needs MENU_AMKAN_COMPANY_COLLECTION and
// MENU_AMKAN_UPDATEABLE. Returns the code saved under.
int save(db::connection& conn, const company_group& g, bool is_new, const audit_actor& who,
         const rights_guard& rights);
// Deletes the group and moves every later group down by one, in one transaction. Needs the
// rights of the save.
void remove(db::connection& conn, int serial, const audit_actor& who, const rights_guard& rights);

}  // namespace company_group_store

}  // namespace session
