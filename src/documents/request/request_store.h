#pragma once

// Requests for goods, of either kind: the warehouse's internal goods requests (`stock_request`,
// `stock_request_radif`) and the purchase requests (`kharid_request`, `kharid_request_radif`).
// Both are one record and one store; what tells them apart (tables, settings, rights, numbering
// key, action-log and picture codes, the words of their messages) is a `request_kind`.
//
// The store reads a request with its items' names, navigates within a user's request control,
// checks before a save, saves (numbered under the numbering lock from the company's first request
// number, the stored request's identity checked before it is rewritten), deletes with
// renumbering of every later request and of the rows that carry its serial, stores an approval
// with its checks, keeps the pictures and answers referrals. Every value is bound.
//
//   documents::request_store store(ctx, kind);
//   auto loaded = store.load(serial);                  // nullopt: nothing to show
//   auto out = store.save({request, new_request, loaded->identity}, ask);
//   if (out.refused) show out.refused->message(); else show out.serial.
//
// Questions are asked through `ask` with no transaction open; refusals come back in the outcome
// with nothing written (warnings in `out.warnings`); a failed statement throws db::db_error after
// everything rolled back.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "documents/cartable_reply.h"
#include "documents/document_identity.h"
#include "documents/document_kind.h"
#include "documents/document_referrals.h"
#include "library/refusal.h"
#include "library/rights_guard.h"
#include "platform/core/money.h"

namespace db {
class connection;
}
struct session_state;

namespace documents {

struct request_line {
    qint64 radif = 0;  // the line's position in the entry grid, from 1
    QString part, part_name;
    core::quantity quantity, quantity_ok;
    bool quantity_given = true;  // false when the quantity cell was left blank
    QString center, projeh, gharar, description, dish, dish_serial;
    friend bool operator==(const request_line&, const request_line&) = default;
};

struct request_record {
    qint64 serial = 0;
    qint64 serial_pish = 0;  // the pro-forma a goods request was made from
    QString date, person, name_person, vahead, attach;
    // The name of the older requester code `person` (family, name and title of the person), when
    // the kind shows it ('' otherwise or when the code names no one).
    QString person_name;
    bool batel = false;
    // Approval: the mark, its date, the approver's name and remark.
    bool tayid = false;
    QString tayid_date, name_person_ok, attach_ok;
    // The eight delivery fields of a goods request.
    QString num_distribute, num_gomrok, date_distribute, car_driver, num_barnameh, name_driver, no_car,
        name_barnameh;
    std::vector<request_line> lines;
};

// The unit and requester a user's requests are confined to (the user's active control row).
struct request_control {
    QString vahead, person;
};

// What the requests read from the company's settings of their side.
struct request_settings {
    qint64 first_request = 0;
    int add_new_date = 1;
    bool alzam_attribute = false, alzam_center = false, alzam_projeh = false, alzam_gharar = false;
};

struct request_context {
    db::connection* conn = nullptr;
    int company = 0;
    int user_serial = 0;
    QString user_name;
    QString today;
    // The user holds the right that keeps documents linked to other documents unchanged.
    bool no_linked_changes = false;
    // The user's rights, checked by the writes that need one (a context left unfilled holds none).
    rights_guard rights;
};

struct loaded_request {
    request_record request;
    documents::document_identity identity;
};

struct request_save {
    request_record request;
    bool new_request = true;
    documents::document_identity loaded;  // the stored request being changed
};

struct request_outcome {
    qint64 serial = 0;
    std::optional<refusal> refused;
    QStringList warnings;  // shown to the user; the save went on
    QString attach;        // the remark as saved (a warning adds its sentence to it), or as the
                           // warnings before a refusal left it
    qint64 refused_line = 0;  // the grid position (from 1) of the line a refusal is about, else 0
    // An approval being withdrawn: the approved quantities are cleared on screen too, whether
    // the later checks pass or not.
    bool withdrawing = false;
    bool done() const { return serial != 0 && !refused; }
};

// What one kind of request is: its document kind (tables, numbering key, rights, audit table,
// action-log code, the rows that carry its serial), its name in the office automation, where its
// settings and controls are kept, its codes, and the words of its messages.
struct request_kind {
    documents::document_kind document;
    referred_kind referral;
    QString setup_table;        // the side's settings, one row per company
    QString attribute_setting;  // the setting that makes an item attribute compulsory
    bool attribute_on_any_value = false;  // any value but 0 turns it on (otherwise only 1)
    QString control_table;      // the users' request controls
    bool control_trimmed = false;  // the control's unit and requester are compared trimmed
    int action_log_approval = 0;
    int picture_request = 0, picture_approval = 0;
    // The columns a header holds besides the common ones: the pro-forma link and the delivery.
    bool delivery_columns = false;
    // A new header's approver code (`person_ok`) repeats the requester code (otherwise it is empty).
    bool approver_code_from_requester = false;
    // The checks of a line: whether the item is checked first (otherwise after the contract);
    // whether an attribute asked for by an earlier request is warned of.
    bool item_checked_first = false;
    bool warns_of_earlier_attribute = false;
    // The approval asks for the requester's name or unit; the answer to a referral writes an
    // action-log row.
    bool approval_needs_requester = false;
    bool answer_logs_action = false;
    // The approval screen's save empties the approver code (`person_ok`) as well.
    bool approval_clears_approver_code = false;
    // The approval screen shows the name of an older requester code before `name_person`, and
    // its save stores the requester shown as `name_person` with the code emptied.
    bool approval_shows_coded_requester = false;
    // The approval stores the lines' attributes (`dish`, `dish_serial`) as the approver typed them.
    bool approval_writes_attributes = false;
    // The documents that draw on an approved request: the first one found (its number in the
    // first column, the company and the request serial bound) keeps the approval from being
    // withdrawn.
    QString drawn_by_sql;
    // Texts.
    // The usage log's words before a request's number: saved or deleted, approved, approval withdrawn.
    QString audit_words, approval_words, withdrawal_words;
    QString no_save, no_delete;    // the tails of the save's and the delete's refusals
    QString cancelled;             // the approval of a cancelled request
    QString attribute_missing;     // a line without the compulsory attribute
    QString over_approved;         // a line approved beyond its quantity
    QString drawn_by;              // the approval withdrawn from a request drawn on
    QString delete_question;       // asked before a delete
    QString picture_delete_tail;   // the tail of a refused picture removal
};

// A typed quantity as stored: two decimals, rounded half away from zero.
core::quantity request_quantity(core::quantity typed);

class request_store {
public:
    request_store(request_context ctx, request_kind kind);

    request_settings settings();
    // The user's control row when it is on (its `active` 0); nullopt when there is none or it is off.
    std::optional<request_control> control();

    std::optional<loaded_request> load(qint64 serial);
    // Navigation among the company's requests, within `control` when given.
    std::optional<qint64> first_serial(const std::optional<request_control>& control);
    std::optional<qint64> last_serial(const std::optional<request_control>& control);
    std::optional<qint64> serial_before(qint64 serial, const std::optional<request_control>& control);
    std::optional<qint64> serial_after(qint64 serial, const std::optional<request_control>& control);
    // The date a new request proposes: today with the setting `add_new_date` 2, else the latest
    // request date (the empty date when the company has none).
    QString new_request_date();
    // The largest date of the company's requests; the empty date when it has none.
    QString latest_request_date();

    // The checks before a save, in their order; the first failure throws `refusal` (its field
    // names the control to focus). Warnings (an item and attribute requested before by an earlier
    // request) are added to `warnings` and their sentence to the request's remark.
    void check(request_record& r, const request_settings& s, QStringList& warnings, qint64& failing_line);

    // Saves the request as the entry screen does: a new one numbered under the lock (the
    // company's first request takes `first_request`), a changed one rewritten whole with its
    // approval withdrawn, after checking inside the transaction that the stored request is still
    // the one loaded (when it is not, `ask` may turn the save into a new request).
    request_outcome save(const request_save& request, const std::function<bool(const QString&)>& ask);

    struct delete_outcome {
        bool deleted = false;
        qint64 show_serial = 0;
        std::optional<refusal> refused;
    };
    // Deletes the loaded request and renumbers every later one with the rows that point at it;
    // `show_serial` is the request to show afterwards.
    delete_outcome remove(const loaded_request& loaded, const std::optional<request_control>& control,
                          const std::function<bool(const QString&)>& ask);

    // Stores the approval shown (mark, approved quantities, approver's remark) of the loaded
    // request, with its checks (the first: the right to change the kind's documents); the
    // request's other columns and its lines' attributes stay.
    request_outcome approve(const loaded_request& loaded, request_record shown);

    // The referrals of request `serial` in the office automation, in the order they were made.
    std::vector<document_referral> referrals(qint64 serial);
    // The request's first picture (`approval`: the approval's); nullopt when there is no picture
    // row, an empty array when the first row holds no data.
    std::optional<QByteArray> picture(qint64 serial, bool approval = false);
    // Replaces the loaded request's picture by `image` (an empty image removes it), or removes it;
    // refused without the right to change the kind's documents, for an approved request and for
    // one another user deleted meanwhile. One transaction.
    void save_picture(const loaded_request& loaded, const QByteArray& image);
    void delete_picture(const loaded_request& loaded);
    // The approval's picture, replaced by `image` or removed (an empty image), in one transaction.
    void save_approval_picture(const loaded_request& loaded, const QByteArray& image);

    // The answer to the referral of request `serial` that the cartable item `context` is about,
    // with the lines as the review shows them (`radif` = grid position from 1; a line without an
    // item is skipped). In one transaction: the referral, the cartable item, the answer item to
    // the sender, and when approving (only `ok` ticked) the request's approval and its lines
    // rewritten with their approved quantities (their attributes kept); then the usage-log row.
    // Refusals (no mark, no text, an item not referred to the user or already answered) throw
    // `refusal` with nothing written.
    // An approving answer rewrites the lines from `lines`, the grid of the request as the review
    // loaded it (`loaded`): a request changed since by its requester is refused with nothing written.
    void answer_referral(qint64 serial, const cartable_context& context, const referral_answer& answer,
                         const std::vector<request_line>& lines, const documents::document_identity& loaded);

protected:
    // Writes a header and a line as stored; the approval columns come from `r` and `line`.
    void insert_header(qint64 serial, const request_record& r);
    void insert_line(qint64 serial, const request_line& l);

    request_context ctx_;
    request_kind kind_;

private:
    void write_picture(const loaded_request& loaded, const QByteArray& image, const QString& refused_tail,
                       int picture_kind);
};

}  // namespace documents
