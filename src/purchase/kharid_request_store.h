#pragma once

// Purchase requests (`kharid_request`, `kharid_request_radif`): the record, its reading with the
// items' names, navigation within the user's request restriction, the checks before a save, the
// save (numbered under the numbering lock from the company's first request number, the stored
// request's identity checked before it is rewritten), the delete that renumbers every later
// request with every row that points at one, the approval, and the request written straight from
// a stock-level report. All SQL of the purchase requests is here; every value is bound.
//
//   purchase::kharid_request_store store(purchase::kharid_request_context::from(current_session()));
//   auto loaded = store.load(serial);                  // nullopt: nothing to show
//   auto out = store.save({request, true, {}}, ask);   // out.refused, or out.serial saved
//
// Questions are asked through `ask` with no transaction open; refusals come back in the outcome
// with nothing written; a failed statement throws db::db_error after everything rolled back.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "documents/document_identity.h"
#include "documents/document_kind.h"
#include "library/refusal.h"
#include "platform/core/money.h"
#include "stock/warehouse_document_queries.h"
#include "stock/warehouse_referral_reply.h"

namespace db {
class connection;
}
struct session_state;

namespace purchase {

struct kharid_request_line {
    qint64 radif = 0;  // the line's position in the entry grid, from 1
    QString part, part_name;
    core::quantity quantity, quantity_ok;
    bool quantity_given = true;  // false when the quantity cell was left blank
    QString center, projeh, gharar, description, dish, dish_serial;
    friend bool operator==(const kharid_request_line&, const kharid_request_line&) = default;
};

struct kharid_request {
    qint64 serial = 0;
    QString date, person, name_person, vahead, attach;
    bool batel = false;
    bool tayid = false;
    QString tayid_date, name_person_ok, attach_ok;
    std::vector<kharid_request_line> lines;
};

// The unit and requester a restricted user's requests are confined to.
struct kharid_request_control {
    QString vahead, person;
};

// What the requests read from the company's purchase settings.
struct kharid_request_settings {
    qint64 first_request = 0;
    bool alzam_center = false, alzam_projeh = false, alzam_gharar = false, alzam_attribute = false;
};

struct kharid_request_context {
    db::connection* conn = nullptr;
    int company = 0;
    int user_serial = 0;
    QString user_name;
    QString today;
    static kharid_request_context from(const session_state& s);
};

struct loaded_kharid_request {
    kharid_request request;
    documents::document_identity identity;
};

struct kharid_request_save {
    kharid_request request;
    bool new_request = true;
    documents::document_identity loaded;  // the stored request being changed
};

struct kharid_request_outcome {
    qint64 serial = 0;
    std::optional<refusal> refused;
    bool done() const { return serial != 0 && !refused; }
};

// The purchase request as a document kind in `company`: tables, numbering key, audit table,
// action-log code and every table that carries a request serial, in the order a delete treats
// them.
documents::document_kind kharid_request_document_kind(int company);

// The automation kind of a purchase request (`dabir_auto_arja`.`no`, `dabir_inbox`.`no`).
inline constexpr int kharid_request_automation_kind = 23;

// How the office automation and the answers name a purchase request (kind 23, "درخواست خريد").
stock::referred_kind kharid_request_referral();

// A typed quantity as stored: two decimals, rounded half away from zero.
core::quantity kharid_request_quantity(core::quantity typed);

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

// Replaces the company's requesters by the non-empty names given, in one transaction with its
// audit row. Refuses a name given twice; returns masterdata::base_data::changed_meanwhile_refusal()
// (nothing written) when `seen` is given and the stored list changed since it was read, unless
// `overwrite` is set. Returns the refusal text, empty when saved.
QString save_requesters(db::connection& c, int company, int user_serial, const QString& user_name,
                        const QStringList& names, const QString& seen, bool overwrite = false);

class kharid_request_store {
public:
    explicit kharid_request_store(kharid_request_context ctx);

    kharid_request_settings settings();
    // The user's restriction when it is in force; nullopt when there is none or it is off.
    std::optional<kharid_request_control> control();

    std::optional<loaded_kharid_request> load(qint64 serial);
    std::optional<qint64> first_serial(const std::optional<kharid_request_control>& control);
    std::optional<qint64> last_serial(const std::optional<kharid_request_control>& control);
    std::optional<qint64> serial_before(qint64 serial, const std::optional<kharid_request_control>& control);
    std::optional<qint64> serial_after(qint64 serial, const std::optional<kharid_request_control>& control);

    // The checks of the entry screen before a save, in their order; the first failure throws
    // `refusal` (its field names the control to focus).
    void check(const kharid_request& r, const kharid_request_settings& s);

    // Saves the request as the entry screen does: a new one numbered under the lock (the
    // company's first request takes `first_request`), a changed one rewritten whole with its
    // approval withdrawn, after checking inside the transaction that the stored request is still
    // the one loaded (when it is not, `ask` may turn the save into a new request).
    kharid_request_outcome save(const kharid_request_save& request, const std::function<bool(const QString&)>& ask);

    struct delete_outcome {
        bool deleted = false;
        qint64 show_serial = 0;
        std::optional<refusal> refused;
    };
    // Deletes the loaded request and renumbers every later one with the rows that point at it;
    // `show_serial` is the request to show afterwards.
    delete_outcome remove(const loaded_kharid_request& loaded, const std::optional<kharid_request_control>& control,
                          const std::function<bool(const QString&)>& ask);

    // Stores the approval shown (mark, approved quantities, approver's remark) of the loaded
    // request, with its checks; the request's other columns and its lines' attributes stay.
    kharid_request_outcome approve(const loaded_kharid_request& loaded, kharid_request shown);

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

    // The referrals of request `serial` in the office automation, in the order they were made.
    std::vector<stock::warehouse_referral> referrals(qint64 serial);
    // The request's first picture (`approval`: the approval's); nullopt when there is none or it
    // is empty.
    std::optional<QByteArray> picture(qint64 serial, bool approval = false);
    // Replaces the loaded request's picture by `image` (an empty image removes it), or removes it,
    // in one transaction; an approved request is refused and keeps its picture.
    void save_picture(const loaded_kharid_request& loaded, const QByteArray& image);
    void delete_picture(const loaded_kharid_request& loaded);
    // The approval's picture, replaced by `image` or removed (an empty image), in one transaction.
    void save_approval_picture(const loaded_kharid_request& loaded, const QByteArray& image);

    // The answer to the referral of request `serial` that the cartable item `context` is about,
    // with the lines as the review shows them (`radif` = grid position from 1; a line without an
    // item is skipped). In one transaction: the referral, the cartable item, the answer item to
    // the sender, and when approving (only `ok` ticked) the request's approval and its lines
    // rewritten with their approved quantities (their attributes kept); then the usage-log row.
    // Refusals (no mark, no text) throw `refusal` with nothing written.
    void answer_referral(qint64 serial, const stock::cartable_context& context, const stock::referral_answer& answer,
                         const std::vector<kharid_request_line>& lines);

private:
    kharid_request_context ctx_;
    documents::document_kind kind_;
};

}  // namespace purchase
