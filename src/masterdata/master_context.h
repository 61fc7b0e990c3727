#pragma once

#include <QString>
#include <QVariant>
#include <vector>

#include "library/rights_guard.h"
#include "library/session_state.h"

namespace db {
class connection;
}

namespace masterdata {

// What a master-data store needs to know of the running session: the connection its writes
// run on, the active company, who is working (for the audit rows) and today's date.
struct master_context {
    db::connection* conn = nullptr;
    int company = 0;
    int user_serial = 0;
    QString user_name;
    QString today;  // Solar Hijri, "YYYY/MM/DD"
    // The user's rights, checked by the writes that need one (a context left unfilled holds none).
    rights_guard rights;

    db::connection& c() const { return *conn; }

    static master_context from(const session_state& s) {
        master_context m;
        m.conn = s.conn;
        m.company = s.company;
        m.user_serial = s.user_serial;
        m.user_name = s.user_name;
        m.today = s.today;
        m.rights = rights_guard::of(s);
        return m;
    }
};

// A code column compared and ordered by its characters alone, the same on both back-ends (a
// PostgreSQL database's language collation would otherwise pass over "-" and "_" in codes).
inline QString code_collation(bool postgres) {
    return postgres ? QStringLiteral(" COLLATE \"C\"") : QString();
}

// Values for binding with every null text turned into the empty text: the text columns of the
// suite are NOT NULL with '' as their default, and an empty field means ''.
inline std::vector<QVariant> bound(std::vector<QVariant> values) {
    for (QVariant& v : values)
        if (v.metaType().id() == QMetaType::QString && v.toString().isNull()) v = QVariant(QStringLiteral(""));
    return values;
}

}  // namespace masterdata
