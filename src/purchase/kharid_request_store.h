#pragma once

// Purchase requests (`kharid_request`, `kharid_request_radif`): the request store of the
// purchase kind (its tables, settings, rights and the rows that point at a request), the request
// written straight from a stock-level report, the action history and the requesters list.
//
//   purchase::kharid_request_store store(purchase::kharid_request_context::from(current_session()));
//   auto loaded = store.load(serial);                  // nullopt: nothing to show
//   auto out = store.save({request, true, {}}, ask);   // out.refused, or out.serial saved

#include <QString>
#include <QStringList>
#include <vector>

#include "documents/document_kind.h"
#include "documents/request/request_store.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}
struct session_state;

namespace purchase {

using kharid_request_line = documents::request_line;
using kharid_request = documents::request_record;
using kharid_request_control = documents::request_control;
using kharid_request_settings = documents::request_settings;
using loaded_kharid_request = documents::loaded_request;
using kharid_request_save = documents::request_save;
using kharid_request_outcome = documents::request_outcome;

struct kharid_request_context : documents::request_context {
    static kharid_request_context from(const session_state& s);
};

// The purchase request as a document kind in `company`: tables, numbering key, audit table,
// action-log code and every table that carries a request serial, in the order a delete treats
// them.
documents::document_kind kharid_request_document_kind(int company);

// The automation kind of a purchase request (`dabir_auto_arja`.`no`, `dabir_inbox`.`no`).
inline constexpr int kharid_request_automation_kind = 23;

// How the office automation and the answers name a purchase request (kind 23, "درخواست خريد").
documents::referred_kind kharid_request_referral();

// A typed quantity as stored: two decimals, rounded half away from zero.
inline core::quantity kharid_request_quantity(core::quantity typed) {
    return documents::request_quantity(typed);
}

// The purchase request as a kind of request in `company`.
documents::request_kind kharid_request_kind(int company);

// A request written straight from a stock-level report: the remark, the audit text (the serial
// is appended) and the lines (`radif` = the row's position in the report).
struct direct_kharid_request {
    QString attach;
    QString audit_text;
    std::vector<kharid_request_line> lines;
};

// The purchase requesters list (`kharid_request_person`) of a company, as its editor shows it:
// one name per stored row ordered by name (a row that still holds a person code shows that
// person's family, name and title), and the fingerprint of the stored rows when read.
struct requester_list {
    QStringList names;
    QString seen;
};
requester_list read_requesters(db::connection& c, int company);
// The fingerprint of the company's stored requesters, as read_requesters gives it.
QString requesters_fingerprint(db::connection& c, int company);

// The company's personnel (`person_person` with `final` = 1) offered as requesters: one column
// `name` holding the name, a blank and the family, ordered by name and family.
db::row_set requester_personnel(db::connection& c, int company);

// Replaces the company's requesters by the non-empty names given, in one transaction with its
// audit row. Refuses a name given twice; returns masterdata::base_data::changed_meanwhile_refusal()
// (nothing written) when `seen` is given and the stored list changed since it was read, unless
// `overwrite` is set. Returns the refusal text, empty when saved. Needs the purchase edit right
// (throws `refusal` without it).
QString save_requesters(db::connection& c, const rights_guard& rights, int company, int user_serial,
                        const QString& user_name, const QStringList& names, const QString& seen, bool overwrite = false);

class kharid_request_store : public documents::request_store {
public:
    explicit kharid_request_store(kharid_request_context ctx);

    // Writes a request from a stock-level report in one transaction: header, lines and the
    // warehouse side's audit row, numbered under the lock (highest + 1, the first request
    // number not consulted). Returns the new serial.
    qint64 write_direct(const direct_kharid_request& request);

    // The requester names of the company (`kharid_request_person`), ordered by name.
    QStringList requesters();
    // The request's action-log rows by time (`approval`: the approval's, kind 18; otherwise the
    // entry screen's, kind 17): user, action, date and time.
    struct action {
        QString carbar, amal, datetime;
    };
    std::vector<action> history(qint64 serial, bool approval = false);
};

}  // namespace purchase
