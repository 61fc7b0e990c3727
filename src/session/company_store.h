#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "library/rights_guard.h"
#include "session/audit_log.h"

namespace db {
class connection;
}

namespace session {

// One row of `company`.
struct company_record {
    int serial = 0;
    QString name, attach, description1, description2, description3, arm;
    QString economy, shenaseh, activity, address, sabat, tel, fax, post, ostan, cityastan, city, nagash;
};

struct company_entry {
    int serial = 0;
    QString name;
};

namespace company_store {

std::vector<company_entry> list(db::connection& conn);
std::optional<company_record> load(db::connection& conn, int serial);
std::optional<int> first_serial(db::connection& conn);
std::optional<int> last_serial(db::connection& conn);
std::optional<int> serial_after(db::connection& conn, int serial);
std::optional<int> serial_before(db::connection& conn, int serial);
int next_serial(db::connection& conn);
bool name_taken(db::connection& conn, const QString& name);
// The usage check: the message of the first place that holds the company's code, or empty.
QString usage_message(db::connection& conn, int serial);
// Saves a company in one transaction: an edit replaces the row; a new company also gets its
// twelve settings rows and its default print-settings row, under the next code taken inside the
// transaction (two clients never take the same one). Codes above 255 are refused. Needs
// MENU_AMKAN_COMPANYS (see user_store::require_right_or_first_run). Returns the code saved under.
int save(db::connection& conn, const company_record& c, bool is_new, const audit_actor& who,
         const rights_guard& rights);
// Deletes the company row and its settings rows with an audit row, in one transaction. Needs
// MENU_AMKAN_COMPANYS.
void remove(db::connection& conn, int serial, const audit_actor& who, const rights_guard& rights);

// The name check's message and the other texts of the company screen.
QString name_missing_message();
QString name_repeated_message();

}  // namespace company_store

}  // namespace session
