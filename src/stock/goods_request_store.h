#pragma once

// Internal goods requests (`stock_request`, `stock_request_radif`): the record, its reading with
// the items' names, navigation within a user's request control, the checks before a save, the
// save (numbered under the numbering lock from the company's first request number, the stored
// request's identity checked before it is rewritten), the delete with renumbering of every later
// request and of the rows that carry its serial, and the approval with its checks. All SQL of the
// goods requests is here; every value is bound.
//
//   stock::goods_request_store store(stock::goods_request_context::from(current_session()));
//   auto loaded = store.load(serial);                  // nullopt: nothing to show
//   auto out = store.save({request, new_request, loaded->identity}, ask);
//   if (out.refused) show out.refused->message(); else show out.serial and " ذخيره شد ".
//
// Questions are asked through `ask` with no transaction open; refusals come back in the outcome
// with nothing written (warnings in `out.warnings`); a failed statement throws db::db_error after
// everything rolled back.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "library/rights_guard.h"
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

namespace stock {

struct goods_request_line {
    qint64 radif = 0;
    QString part, part_name;
    core::quantity quantity, quantity_ok;
    bool quantity_given = true;  // false when the quantity cell was left blank
    QString center, projeh, gharar, description, dish, dish_serial;
    friend bool operator==(const goods_request_line&, const goods_request_line&) = default;
};

struct goods_request {
    qint64 serial = 0, serial_pish = 0;
    QString date, person, name_person, vahead, attach;
    bool batel = false;
    // Approval: the mark, its date, the approver's name and remark.
    bool tayid = false;
    QString tayid_date, name_person_ok, attach_ok;
    // The eight delivery fields.
    QString num_distribute, num_gomrok, date_distribute, car_driver, num_barnameh, name_driver, no_car,
        name_barnameh;
    std::vector<goods_request_line> lines;
};

// The unit and requester a user's requests are confined to (the user's active control row).
struct request_control {
    QString vahead, person;
};

// What the requests read from the company's stock settings.
struct goods_request_settings {
    qint64 first_request = 0;
    int add_new_date = 1;
    bool alzam_request = false, alzam_center = false, alzam_projeh = false, alzam_gharar = false;
};

struct goods_request_context {
    db::connection* conn = nullptr;
    int company = 0;
    int user_serial = 0;
    QString user_name;
    QString today;
    // The user holds the right that keeps documents linked to other documents unchanged.
    bool no_linked_changes = false;
    // The user's rights, checked by the writes that need one (a context left unfilled holds none).
    rights_guard rights;
    static goods_request_context from(const session_state& s);
};

struct loaded_goods_request {
    goods_request request;
    documents::document_identity identity;
};

struct goods_request_save {
    goods_request request;
    bool new_request = true;
    documents::document_identity loaded;  // the stored request being changed
};

struct goods_request_outcome {
    qint64 serial = 0;
    std::optional<refusal> refused;
    QStringList warnings;  // shown to the user; the save went on
    QString attach;        // the remark as saved (a warning adds its sentence to it)
    bool done() const { return serial != 0 && !refused; }
};

// How the office automation and the answers name a goods request (kind 20, "درخواست کالا").
referred_kind goods_request_referral();

// A typed quantity as stored: two decimals, rounded half away from zero.
core::quantity request_quantity(core::quantity typed);

class goods_request_store {
public:
    explicit goods_request_store(goods_request_context ctx);

    goods_request_settings settings();
    // The user's control row when it is on (its `active` 0); nullopt when there is none or it is off.
    std::optional<request_control> control();

    std::optional<loaded_goods_request> load(qint64 serial);
    // Navigation among the company's requests, within `control` when given.
    std::optional<qint64> first_serial(const std::optional<request_control>& control);
    std::optional<qint64> last_serial(const std::optional<request_control>& control);
    std::optional<qint64> serial_before(qint64 serial, const std::optional<request_control>& control);
    std::optional<qint64> serial_after(qint64 serial, const std::optional<request_control>& control);
    // The date a new request proposes: today with the setting `add_new_date` 2, else the latest
    // request date (the empty date when the company has none).
    QString new_request_date();

    // The checks before a save, in their order; the first failure throws `refusal`. Warnings
    // (an item and attribute requested before by an earlier request) are added to `warnings` and
    // their sentence to the request's remark.
    void check(goods_request& r, const goods_request_settings& s, QStringList& warnings);

    goods_request_outcome save(const goods_request_save& request, const std::function<bool(const QString&)>& ask);
    // Deletes the loaded request and renumbers every later one; `show_serial` is the request to
    // show afterwards.
    struct delete_outcome {
        bool deleted = false;
        qint64 show_serial = 0;
        std::optional<refusal> refused;
    };
    delete_outcome remove(const loaded_goods_request& loaded, const std::optional<request_control>& control,
                          const std::function<bool(const QString&)>& ask);
    // Stores the approval shown (`tayid`, approved quantities, the approver's remark) of the loaded
    // request; only the approval columns change.
    goods_request_outcome approve(const loaded_goods_request& loaded, goods_request shown);

    // The referrals of request `serial` in the office automation, in the order they were made.
    std::vector<warehouse_referral> referrals(qint64 serial);
    // The request's first picture (`approval`: the approval's); nullopt when there is none or it
    // is empty.
    std::optional<QByteArray> picture(qint64 serial, bool approval = false);
    // Replaces the loaded request's picture by `image` (an empty image removes it), or removes it;
    // refused for an approved request and for one another user deleted meanwhile. One transaction.
    void save_picture(const loaded_goods_request& loaded, const QByteArray& image);
    void delete_picture(const loaded_goods_request& loaded);
    // The approval's picture, replaced by `image` or removed (an empty image), in one transaction.
    void save_approval_picture(const loaded_goods_request& loaded, const QByteArray& image);

    // The answer to the referral of request `serial` that the cartable item `context` is about,
    // with the lines as the review shows them (`radif` = grid position from 1; a line without an
    // item is skipped). In one transaction: the referral, the cartable item, the answer item to
    // the sender, and when approving (only `ok` ticked) the request's approval and its lines
    // rewritten with their approved quantities (their attributes kept); then the action-log row
    // and the usage-log rows. Refusals (no mark, no text) throw `refusal` with nothing written.
    void answer_referral(qint64 serial, const cartable_context& context, const referral_answer& answer,
                         const std::vector<goods_request_line>& lines);

private:
    goods_request_context ctx_;
    documents::document_kind kind_;
};

}  // namespace stock
