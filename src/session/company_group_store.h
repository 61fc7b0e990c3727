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
// Whether a group carries the name (whichever companies it holds).
bool name_taken(db::connection& conn, const QString& name);
int next_serial(db::connection& conn);
// What a screen knows of the group it loaded, to find it again later: another user's delete moves
// every later group down by one, so the group stands at its code or below, and among the groups
// of its name it keeps its place in code order.
struct group_identity {
    int serial = 0;
    QString name;
    int rank = 0;                // groups of that name with a lower code, when loaded
    int named = 0;               // groups of that name, when loaded
    std::vector<int> companies;  // its member codes in line order, when loaded
};
group_identity identify(db::connection& conn, const company_group& loaded);
// The code the loaded group stands under now; nothing when it was deleted or renamed meanwhile,
// or when a group of its name is gone and the loaded one can no longer be told from the others.
std::optional<int> where_now(db::connection& conn, const group_identity& loaded);
// The checks of a save: the message and the focus, or nothing. A group needs a name, at least
// one member line with a company (a group without one would vanish), and a name no other group
// carries.
std::optional<refusal> check_save(db::connection& conn, const company_group& g, bool is_new, const QString& old_name);
// Saves the group in one transaction, under the numbering lock that the delete's renumbering
// takes. A new group (`loaded` null) takes the next code; an edit is written where the group
// `loaded` stands now, found inside that transaction, so that another user's delete cannot move a
// different group into the code meanwhile. Lines without a code or a name are skipped. Needs
// MENU_AMKAN_COMPANY_COLLECTION and MENU_AMKAN_UPDATEABLE. Returns the code saved under, or
// nothing (and writes nothing) when the loaded group is no longer found.
std::optional<int> save(db::connection& conn, const company_group& g, const group_identity* loaded,
                        const audit_actor& who, const rights_guard& rights);
// Deletes the group `loaded`, found where it stands now inside the transaction, and moves every
// later group down by one, all under the numbering lock. Needs the rights of the save. Returns
// the code it was deleted under, or nothing when it is no longer found.
std::optional<int> remove(db::connection& conn, const group_identity& loaded, const audit_actor& who,
                          const rights_guard& rights);

}  // namespace company_group_store

}  // namespace session
