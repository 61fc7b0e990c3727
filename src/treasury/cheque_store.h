#pragma once

// The store of the cheque documents: loading, the save (numbering, leaf number, rows, state
// history, settlement links, audit and action-log rows in one transaction), the delete with
// renumbering, a cheque's move into another state (its row, its history row and its voucher in
// one transaction), the delivery mark, the due-date list and the batch finalisation. All SQL of
// the cheque documents is here; every value is bound.
//
// Refusals throw `refusal` with nothing written; a failed statement throws db::db_error after the
// transaction rolled back.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "library/rights_guard.h"
#include "documents/document_identity.h"
#include "documents/document_kind.h"
#include "documents/voucher_writer.h"
#include "platform/db/row_set.h"
#include "treasury/cheque_record.h"

struct session_state;

namespace db {
class connection;
}

namespace treasury {

// The cheque receipt (3) and the cheque payment (4) as document kinds.
const documents::document_kind& cheque_document_kind(int kind);

struct treasury_context {
    db::connection* conn = nullptr;
    int company = 0;
    int user_serial = 0;
    QString user_name;
    documents::voucher_writer* vouchers = nullptr;  // no voucher is written without one
    // The user's rights, checked by the writes that need one (a context left unfilled holds none).
    rights_guard rights;

    static treasury_context from(const session_state& s);
};

// The cash box or bank account and the cost centre to which a user's treasury documents of a kind
// are confined (the cashier and seller controls); 0 and '' when the user is not confined. Opening,
// navigation, the search list, the find by leaf number and the date-order check see only the
// documents within; the cheque documents are saved and deleted only within.
struct cash_scope {
    qint64 bank = 0;
    QString center;
    bool any() const { return bank != 0 || !center.trimmed().isEmpty(); }
};

// The terms of `scope` on the `nagad_sanad` rows of `kind` (with a leading " AND", the columns
// prefixed by `alias`), their values added. The account of a received cheque's document is its
// receiving place (`pos`), of every other kind its `bank`.
QString scope_terms(const cash_scope& scope, int kind, std::vector<QVariant>& values, const QString& alias = {});

struct loaded_cheque_document {
    cheque_document document;
    documents::document_identity identity;
};

struct save_outcome {
    qint64 serial = 0;
    qint64 barg = 0;
    documents::document_identity identity;
    // The warning of an older document that is not final: automatic finalisation stays off on
    // the screen from now on. Empty when there was none.
    QString auto_final_warning;
};

// What the screen and the session add to the checks and the save.
struct cheque_save_options {
    bool may_change_final = false;  // MENU_NAGAD_UPDATEABLE_FINAL
    QString user_center;            // the centre the user is confined to ('' none)
    bool auto_final_off = false;    // the screen turned automatic finalisation off
    // Told the warning that automatic finalisation is off, before anything is written (before the
    // numbering lock is taken), so that a save failing after it leaves it off; the outcome carries
    // the warning too.
    std::function<void(const QString& warning)> auto_final_warned;
};

// A yes/no question put to the user in the middle of a save (true: yes).
using ask_user = std::function<bool(const QString& question)>;

// The question of a save whose document another user deleted since the screen loaded it: yes
// stores what the screen holds as a new document.
extern const QString save_as_new_question;

// Whether the document the screen loaded was deleted by another user since (the caller may offer
// to store it as new); false while it stands unchanged. One changed or moved by another user is
// refused. Reads in a transaction of its own under the kind's numbering lock.
bool deleted_since_loaded(db::connection& c, const documents::document_kind& kind, int company,
                          const documents::document_identity& loaded);

// The look-ups of the checks before a treasury save, shared by the cash and the cheque stores.
// A statement not cancelled, a petty-cash advance, a level-4 account, a contract.
bool statement_open(db::connection& c, int company, qint64 serial);
bool petty_cash_on_record(db::connection& c, int company, qint64 serial);
bool designation_on_record(db::connection& c, int company, const QString& number);
bool contract_on_record(db::connection& c, int company, const QString& number);
// A sales invoice (1) or return (7) by its number, a purchase (2) or return (8) by its serial, of
// `person` unless it is empty.
bool invoice_on_record(db::connection& c, int company, int no_sanad, const QString& name, const QString& person);

// A move of one received or issued cheque into another state.
struct state_change {
    int kind = cheque_receipt_kind;
    documents::document_identity loaded;  // the document the screen holds
    QString check_hasab;                  // the cheque (kind 4: ignored, the one cheque)
    int to = 0;
    QString date;
    qint64 bank = 0;  // account that holds the cheque in the new state (kind 3)
    QString sorat_bank;
    QString person_trans, babat_trans;  // states 7 and 8
    // The voucher of the move, written with it (no voucher when empty or without a writer).
    std::vector<documents::voucher_line_request> voucher_lines;
    QString voucher_attach;
};

struct state_change_outcome {
    bool changed = false;  // false: the cheque was already in that state; nothing written
    qint64 history_radif = 0;
    qint64 paygir = 0;
    documents::document_identity identity;
};

// One row of the due-date list.
struct due_cheque {
    qint64 serial = 0;
    QString check_hasab, bank_hasab, resead_date, person;
    core::money amount;
    int situation = 0;
};

// One referral of a treasury document as its screen lists it.
struct cash_referral {
    QString faras, zaman_arja, mahal, pasokh, zaman_pasokh, person_pasokh;
    bool ok = false, not_ok = false;  // both false while the referral is unanswered
};

// The referrals of a treasury document (`dabir_auto_arja` rows of `referral_kind`), by their time.
std::vector<cash_referral> read_referrals(db::connection& c, int company, int referral_kind, qint64 serial);

// One row of a treasury document's action log.
struct cash_action {
    QString carbar, amal, datetime;
};

// The action log of a treasury document (`nagad_sanad_save` rows of `action_log`), by their time.
std::vector<cash_action> read_actions(db::connection& c, int company, int action_log, qint64 serial);

// A cash box or bank account as the screens show and choose it.
struct account_choice {
    qint64 serial = 0;
    QString number;  // `num_hasab`, `shoab` and `bank`, each trimmed
    QString branch;
    QString name;
    QString text;    // number, branch and name joined by "," with none left out: "1,,صندوق"
    int nature = 0;  // 1 bank account, 2 cash box
};

// The account a shown text names: 0 for an empty text, -1 when no account or more than one reads so.
qint64 account_serial_of(const std::vector<account_choice>& accounts, const QString& text);

// What a new document takes from the one shown before it (`nagad_setup`).
struct cheque_new_settings {
    bool clear_on_new = true;     // `clear_res_check` / `clear_pay_check` 1: person, description... start empty
    bool new_date_today = false;  // `add_new_date` 2: today's date, else the date shown
    bool f2f5 = false;            // `f2f5` 1: F2 saves and F5 starts a new document
};

// The company's treasury settings (`nagad_setup`) a cheque screen copies when it opens; the
// checks, the save, the delete and the picture locks act on the copy, so a setting changed while
// the screen is open acts from its next opening. A store given no copy reads the row each time.
struct cheque_settings {
    bool lock_marked = false;         // `control_green`: a marked document is not changed
    bool unique_received = false;     // `control_check_in`
    bool cheque_books = false;        // `control_check`
    bool any_person_invoice = false;  // `control_person_factor`
    bool compulsory_links = false;    // `alzam_res_check` / `alzam_pay_check`
    bool skip_account_rule = false;   // `adam_situation`
    bool auto_final = false;
    bool date_order = false;          // `control_date`: documents of a kind keep the order of their dates
    qint64 first_serial = 1;          // `res_check` / `pay_check`
    bool clear_on_new = true;         // `clear_res_check` / `clear_pay_check`
    bool f2f5 = false;
};

class cheque_store {
public:
    explicit cheque_store(treasury_context ctx);

    // The documents this store loads, navigates, saves and deletes are those within `scope`.
    void set_scope(cash_scope scope) { scope_ = std::move(scope); }
    // A user barred from changing documents tied to vouchers (the "no update of linked documents"
    // right) may not save an issued cheque that has both its payment and its collection voucher.
    void set_no_linked_changes(bool on) { no_linked_changes_ = on; }

    std::optional<loaded_cheque_document> load(int kind, qint64 serial);
    // The settings of the kind as they stand now; `use_settings` makes the store act on a copy.
    cheque_settings read_settings(int kind);
    void use_settings(const cheque_settings& s) { settings_ = s; }
    // What a new document keeps (the clearing from the copy when there is one; the date rule as
    // it stands now).
    cheque_new_settings new_document_settings(int kind);
    // The company's treasury settings row, inserted with its defaults when there is none (a
    // screen's opening).
    void ensure_settings();

    // The checks before a save, in their order, with what they look up in the database (the
    // document is new when its serial is 0). Throws the first refusal.
    void check(const cheque_document& doc, const cheque_save_options& options);
    qint64 last_serial(int kind);
    documents::document_identity identity(int kind, qint64 serial);

    // Saves `doc` new (`loaded` not stored) or over the stored document `loaded`. Refuses a
    // cheque whose state breaks its rules, and a document changed by another user. A document
    // moved down by another user's delete is saved where it stands now; one deleted meanwhile is
    // stored as new when `ask` says yes to the question, and nothing is written otherwise (the
    // outcome's serial is 0). With the automatic finalisation of the settings and an older
    // document not final, the document is saved not final and the outcome carries the warning.
    save_outcome save(const cheque_document& doc, const documents::document_identity& loaded = {},
                      const cheque_save_options& options = {}, const ask_user& ask = {});

    // Why the stored document may not be deleted, in the order the screen tells it before asking:
    // final without MENU_NAGAD_UPDATEABLE_FINAL; an issued cheque with a voucher for a user barred
    // from changing documents tied to vouchers; a marked document under the approval lock. Empty
    // when it may.
    QString delete_refusal(int kind, qint64 serial);
    // Deletes the document with renumbering: its rows, history, links, pictures and logs go,
    // every later document moves down by one and later leaf numbers of the same account too.
    // Refuses without MENU_NAGAD_DELETEABLE and for the reasons of `delete_refusal`.
    void remove(int kind, const documents::document_identity& loaded);

    // Moves one cheque into another state: the row, a history row (kind 3) and the voucher.
    state_change_outcome change_state(const state_change& change);

    // The delivery mark of an issued cheque, written at once (MENU_NAGAD_UPDATEABLE: refused without it).
    void set_delivered(const documents::document_identity& loaded, bool delivered);

    std::vector<history_row> history(qint64 serial, const QString& check_hasab);
    // Writes the voucher tracking numbers of a cheque's history rows ((radif, hasab) pairs) with
    // one usage-log row, in one transaction on the document as it was loaded
    // (MENU_NAGAD_ARTABAT_UPDATEABLE: refused without it).
    void set_history_vouchers(const documents::document_identity& loaded, const QString& check_hasab,
                              const std::vector<std::pair<qint64, qint64>>& vouchers);
    // Removes history row `radif` of a cheque, the later rows closing the gap, with one usage-log
    // row, in one transaction. The newest row (the cheque's present state) is refused, and so is a
    // user without MENU_NAGAD_UPDATEABLE.
    void remove_history_row(const documents::document_identity& loaded, const QString& check_hasab, qint64 radif);
    // The document's referrals in the office automation and its action log.
    std::vector<cash_referral> referrals(int kind, qint64 serial);
    std::vector<cash_action> actions(int kind, qint64 serial);
    std::vector<settlement_link> links(int kind, qint64 serial);

    // Received cheques due between the two dates (inclusive), by due date.
    std::vector<due_cheque> due_list(const QString& from, const QString& to);

    // The dates the batch finalisation offers: from the date of the last final document (or of
    // the earliest document when none is final) to the date of the latest document.
    std::pair<QString, QString> finalise_range(int kind);
    // The highest serial and the latest date of the final documents of the kind (0 and the empty
    // date when none is final).
    std::pair<qint64, QString> last_final(int kind);
    // Marks final every document of the kind dated from `from` to `to` (inclusive), with an
    // action-log row per document not yet final and one usage-log row, in one transaction.
    // Answers how many documents were not final before. Refuses a start after the end.
    int finalise(int kind, const QString& from, const QString& to);

    // The pictures of a document, in their order (`pictures` rows numbered from 1).
    std::vector<QByteArray> pictures(int kind, qint64 serial);
    // Keeps `bytes` as a new last picture (`replace` 0) or in place of picture `replace`, and
    // removes picture `radif` closing the gap; each in one transaction. A final document needs
    // `may_change_final`; with the approval lock of the settings a marked document refuses.
    // Answers the number of the picture kept.
    int keep_picture(int kind, const documents::document_identity& loaded, int replace, const QByteArray& bytes,
                     bool may_change_final);
    void remove_picture(int kind, const documents::document_identity& loaded, int radif, bool may_change_final);

    // The company's cash boxes and bank accounts, by serial.
    std::vector<account_choice> accounts();

    // Navigation: the first, last, previous or next serial of the kind; nullopt when none.
    std::optional<qint64> first_serial(int kind);
    std::optional<qint64> serial_before(int kind, qint64 serial);
    std::optional<qint64> serial_after(int kind, qint64 serial);
    // The document of account `account` (a received cheque's receiving place, an issued cheque's
    // bank account) with this leaf number, within the scope.
    std::optional<qint64> serial_of_barg(int kind, qint64 account, qint64 barg);

    // The locks of a document's pictures (final, marked), also asked by the screen before its
    // questions: throws refusal.
    void check_picture_locks(int kind, qint64 serial, bool may_change_final);

private:
    void check_states(const cheque_document& doc);
    // With the company's date-order setting: a new document may not be dated before the last one
    // of the kind, an edited one not before its earlier or after its later neighbour (the nearest
    // documents within the scope for a confined user).
    void check_date_order(const cheque_document& doc, qint64 serial, bool is_new);
    void write_rows(const cheque_document& doc, qint64 serial, qint64 barg);
    // Refuses a cheque whose vouchers differ from those stored under `serial` (none when 0) to a
    // user without MENU_NAGAD_ARTABAT_UPDATEABLE.
    void check_voucher_links(const cheque_document& doc, qint64 serial);
    // Refuses a document outside the scope: a stored one (`serial` not 0) that the scope does not
    // hold, or a new one on another account or centre.
    void check_scope(const cheque_document& doc, qint64 serial);
    QString scope_sql(int kind, std::vector<QVariant>& values) const { return scope_terms(scope_, kind, values); }

    cheque_settings settings(int kind) { return settings_ ? *settings_ : read_settings(kind); }

    treasury_context ctx_;
    cash_scope scope_;
    bool no_linked_changes_ = false;
    std::optional<cheque_settings> settings_;
};

}  // namespace treasury
