#pragma once

// The store of the cash documents (cash receipts and cash payments): the checks that read the
// database, the save (numbering and the leaf number under the kind's numbering lock, the row, its
// settlement rows, the voucher when the settings ask for it, the action-log and usage-log rows,
// all in one transaction), the delete with renumbering, the batch finalisation, navigation, the
// search list and the quick balance of a cash box or bank account. All SQL of the cash documents
// is here; every value is bound.
//
// Refusals throw `refusal` with nothing written; a failed statement throws db::db_error after the
// transaction rolled back.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "documents/document_identity.h"
#include "documents/document_kind.h"
#include "platform/db/row_set.h"
#include "library/refusal.h"
#include "treasury/cash/cash_record.h"
#include "treasury/cheque_store.h"

namespace treasury {

// The cash receipt (1) and the cash payment (2) as document kinds.
const documents::document_kind& cash_document_kind(int kind);

// The treasury settings a cash save reads (`nagad_setup`).
struct cash_settings {
    bool compulsory_links = false;       // `alzam_res_nagad` / `alzam_pay_nagad`: contract, centre, project
    bool lock_marked = false;            // `control_green`: a marked document cannot be saved or deleted
    bool any_person_invoice = false;     // `control_person_factor`: invoices looked up by number alone
    bool date_order = false;             // `control_date`
    bool cash_box_not_negative = false;  // `control_pos` (payments)
    bool auto_final = false;
    bool auto_hasab = false;
    qint64 first_serial = 1;  // `res_nagad` / `pay_nagad`
    bool f2f5 = false;         // F2 saves and F5 starts a new document
    bool clear_on_new = true;  // `clear_res_nagad` / `clear_pay_nagad`: New clears person, description, amount
    bool new_date_today = false;  // `add_new_date` 2: a new document is dated today
};

// What the screen and the session add to a save: the user's rights and the screen's state.
struct cash_save_options {
    bool may_change_final = false;   // MENU_NAGAD_UPDATEABLE_FINAL
    bool no_linked_changes = false;  // MENU_NAGAD_ADAM_UPDATEABLE: documents with a voucher stay as they are
    QString user_center;             // the centre the user is confined to ('' none)
    bool auto_final_off = false;     // the screen turned automatic finalisation off (warning E1)
};

struct cash_save_outcome {
    qint64 serial = 0;
    qint64 barg = 0;
    qint64 paygir = 0;  // the voucher posted with the save; 0 none
    documents::document_identity identity;
    // The warning of an older document that is not final: automatic finalisation (and posting)
    // stays off on this screen from now on. Empty when there was none.
    QString auto_final_warning;
};

struct loaded_cash_document {
    cash_document document;
    documents::document_identity identity;
};


// The search filters of the list tab. A filter left empty (or 0, or `any`) adds nothing; each
// typed value is bound.
struct cash_search {
    enum class state { any, yes, no };
    enum class answer { any, approved, refused, unanswered };
    QString date_from, date_to;    // each on its own; the empty date adds nothing
    QString person;                // person code
    core::money money_from, money_to;  // the amount between both, only when both are not 0
    QString babat, attach;         // part of the description or of the remark
    QString center, projeh;
    qint64 bank = 0;
    qint64 hasab = 0;              // voucher tracking number
    QString sorat;                 // cash-flow category
    QString gharar;                // contract number
    QString fish;                  // deposit slip: any text that is not empty, compared trimmed
    qint64 daftar = 0;
    bool batel = false;            // only cancelled documents
    state final = state::any, red = state::any, green = state::any;
    QString kharid, zavlin;        // settling a purchase serial or a sales invoice number (not 0)
    bool kharid_year = false, zavlin_year = false;      // settling a document of the previous year
    bool kharid_return = false, zavlin_return = false;  // settling a return
    answer referral = answer::any;
    QString auto_user;  // a referral answered by this automation user
    // Cheque documents only.
    QString due_from, due_to;      // the due date between both, only when both are given
    int situation = 0;             // the cheque's state (0: any)
    bool out_of_city = false;      // only cheques of another city
    QString check_hasab;           // received cheques: part of the cheque number
    QString check_from, check_to;  // issued cheques: the cheque number from, to (as text)
    QString bank_hasab, number_hasab, shoab_hasab;  // the drawee bank, account and branch
    bool vagozar = false;          // the settlement filters look at the endorsee's settlements
    QString state_from, state_to;  // the date of the present state between both
    QString person_trans;          // the endorsee's code
    bool hamel = false, vosol = false;  // only bearer cheques, only collected cheques
    QString vosol_from, vosol_to;  // the collection date between both
    qint64 vosol_hasab = 0;        // the collection's voucher tracking number
    state tahvil = state::any;     // delivered to the payee or not
};

// The search list and the total of its amounts.
struct cash_search_result {
    db::row_set rows;
    core::money total;
};

// The figures of the quick balance of one cash box or bank account up to a date.
struct cash_balance {
    core::money first_inventory;
    core::money col1, col2, col3, col4, col5, col7, col8, col9;
    core::money received() const { return first_inventory + col1 + col4; }
    core::money paid() const { return col7 + col8; }
};

// The standard descriptions changed since the list dialog read them: the one refusal the dialog
// answers by asking, and saving again over them.
class descriptions_changed_meanwhile : public refusal {
public:
    descriptions_changed_meanwhile();
};

// A settlement line that names no statement, advance or invoice on record: `line` is its index
// in the document's settlements, so that the screen can put its list on that row.
class settlement_refusal : public refusal {
public:
    settlement_refusal(QString message, QString focus, std::size_t line)
        : refusal(std::move(message), std::move(focus)), line_(line) {}
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

class cash_store {
public:
    explicit cash_store(treasury_context ctx);

    cash_settings settings(int kind);
    // The settings as a screen read them when it opened: the checks, the save, the delete and the
    // picture locks of this store act on that copy (a change reaches a screen opened again).
    void use_settings(const cash_settings& s) { held_ = s; }
    // The user's cashier control of the kind (`nagad_control_pos`) and seller control
    // (`nagad_control_center`), each only when its row is active.
    cash_scope scope_of(int kind, const QString& user_name);
    // The documents this store finds are those within `scope` from now on.
    void set_scope(cash_scope scope) { scope_ = std::move(scope); }
    const cash_scope& scope() const { return scope_; }
    // The captions of the two approval marks (`title_red`, `title_green` of the settings).
    std::pair<QString, QString> mark_titles();

    // The document, when it is within the scope.
    std::optional<loaded_cash_document> load(int kind, qint64 serial);
    // The referrals of a document in the office automation, by their time, and its action log.
    std::vector<cash_referral> referrals(int kind, qint64 serial);
    std::vector<cash_action> history(int kind, qint64 serial);
    // Whether the company holds a voucher with this tracking number.
    bool voucher_exists(qint64 paygir);
    // Whether the user may open the persons' accounts of the sales side ("sale") or the purchase
    // side ("kharid").
    bool may_open_person_accounts(const QString& side);
    // Whether the user holds the report right `name_report` of the area `name_latin`.
    bool may_open_report(const QString& name_report, const QString& name_latin);
    documents::document_identity identity(int kind, qint64 serial);

    // The checks before a save that need no numbering (the refusals of the save and of its
    // document check, in their order); throws the first refusal.
    void check(const cash_document& doc, const cash_save_options& options);

    // Checks and saves `doc` new (`loaded` not stored) or over the stored document `loaded`.
    // Refuses a document changed by another user since it was loaded. A document moved down by
    // another user's delete is saved where it stands now; one deleted meanwhile is stored as new
    // when `ask` says yes to the question, and nothing is written otherwise (serial 0).
    cash_save_outcome save(const cash_document& doc, const documents::document_identity& loaded,
                           const cash_save_options& options, const ask_user& ask = {});

    // Why the stored document may not be deleted, in the order the screen tells it before asking:
    // a voucher for a user barred from changing documents tied to vouchers, final without the
    // right over final documents, marked under the approval lock. Empty when it may.
    QString delete_refusal(int kind, qint64 serial, const cash_save_options& options);
    // Deletes the document with renumbering: its row, settlement rows, slips, pictures, logs and
    // referrals go, voucher lines lose their link, every later document moves down by one and the
    // later leaf numbers of the same cash box too. Refuses without MENU_NAGAD_DELETEABLE and for
    // the reasons of `delete_refusal`.
    void remove(int kind, const documents::document_identity& loaded, const cash_save_options& options);

    // Batch finalisation, as for the cheque documents.
    std::pair<QString, QString> finalise_range(int kind);
    std::pair<qint64, QString> last_final(int kind);  // serial and date (0 and the empty date: none)
    int finalise(int kind, const QString& from, const QString& to);

    std::optional<qint64> first_serial(int kind);
    std::optional<qint64> last_serial(int kind);
    std::optional<qint64> serial_before(int kind, qint64 serial);
    std::optional<qint64> serial_after(int kind, qint64 serial);
    // The serial of the document of cash box `bank` with this leaf number (within the scope), or
    // of the document with this deposit-slip number (of any cash box).
    std::optional<qint64> serial_of_barg(int kind, qint64 bank, qint64 barg);
    std::optional<qint64> serial_of_fish(int kind, const QString& fish);

    // The treasury rows of the kind (cash or cheque documents) the filters find within the scope,
    // by serial (a cheque document gives one row per cheque), with the columns of the search list
    // (`money_pay`, `money_res`, ..., `person_name`, `bank_name`, `situation_name`, `serial`,
    // `barg`, `final`, `money`) and the total of their amounts.
    cash_search_result search(int kind, const cash_search& filter);
    // The names of the company's active automation users, in name order.
    std::vector<QString> automation_users();

    // The company's cash boxes and bank accounts as the quick balance lists them, by serial:
    // `serial`, `first_inventory`, `num_hasab`, `shoab`, `bank`.
    db::row_set balance_accounts();
    // The quick balance of `account` (0: every account) up to `to`; not final documents count
    // with `with_not_final`. The empty date counts nothing.
    cash_balance balance(qint64 account, const QString& to, bool with_not_final);
    // The latest document date of every treasury kind (final ones only unless `with_not_final`);
    // the empty date when there is none.
    QString latest_date(bool with_not_final);
    // The cheques behind a figure of the balance: 2, 3, 5 or 9 (columns `serial`, `date`,
    // `money`, `babat`, `person`, `situation_date`, `resead_date`, `out_of_city`, and
    // `person_name`, the person's name trimmed, null when no person on record has the code).
    db::row_set balance_cheques(int figure, qint64 account, const QString& to, bool with_not_final);

    // The pictures of a document (`pictures` rows of its kind, numbered from 1 without gaps): how
    // many it has and the bytes of one (empty when there is none of that number).
    int picture_count(int kind, qint64 serial);
    QByteArray picture(int kind, qint64 serial, int radif);
    // Keeps `bytes` as a new last picture (`replace` 0) or in place of picture `replace` (a new last
    // one when there is none of that number), and removes picture `radif` closing the gap; each in one
    // transaction, on the document still as it was loaded. A final document needs the right to
    // change final documents, and a marked one is locked when the settings say so. `keep_picture`
    // answers the number of the picture kept.
    int keep_picture(int kind, const documents::document_identity& loaded, int replace, const QByteArray& bytes,
                     const cash_save_options& options);
    void remove_picture(int kind, const documents::document_identity& loaded, int radif,
                        const cash_save_options& options);

    // The lists the document's boxes offer: the company's currencies (coded list 20) followed by
    // one entry of 20 blanks; the ledger accounts allowed for the kind (`number`, `name`,
    // `taf_ok` as "بله" or "خير"; empty when the company allows none, and then every account
    // is offered); the cash-flow categories of the kind (`name`, `amal`; "ورود" for receipts,
    // "خروج" for payments, by activity descending).
    std::vector<QString> currencies();
    // The drop-downs of the statement and petty-cash lists: every statement of the company with
    // its person's name (`gharar`, `person_name`, `money`, `number`, `date`, `serial`), and the
    // petty-cash advances summed per description, serial, date, leaf and person (`attach`,
    // `money`, `person_name`, `barg`, `date`, `serial`), both by person; one blank row when
    // there is none.
    db::row_set statement_choices();
    db::row_set petty_cash_choices();
    db::row_set counter_accounts(int kind);
    db::row_set categories(int kind);

    // The company's standard descriptions of treasury documents, in their order, or with
    // `by_text` sorted by their text (as the description box offers them).
    std::vector<QString> descriptions(bool by_text = false);
    // The list as the list dialog reads it: its texts in their order and a digest of the stored
    // rows, compared again before the list is replaced.
    struct description_list {
        std::vector<QString> texts;
        QString seen;
    };
    description_list read_descriptions();
    // Replaces the company's list in one transaction. Only a user who may change treasury
    // documents replaces them. The list is replaced whole, so a list another user saved since
    // `seen` was read is left alone and descriptions_changed_meanwhile is thrown, unless
    // `overwrite` (the user agreed to replace it).
    void save_descriptions(const std::vector<QString>& texts, const QString& seen, bool overwrite = false);

    // The locks of a document's pictures (final, marked), also asked by the screen before its
    // questions: throws refusal.
    void check_picture_locks(int kind, qint64 serial, const cash_save_options& options);

private:
    void check_links(const cash_document& doc, const cash_settings& s);
    void check_date_order(const cash_document& doc, qint64 serial, bool is_new, const cash_settings& s);
    void check_cash_box(const cash_document& doc, const documents::document_identity& loaded, bool is_new,
                        const cash_settings& s);
    documents::voucher_request voucher_for(const cash_document& doc, qint64 serial, qint64 barg);

    // The terms of the scope for `nagad_sanad` rows of `kind` (with a leading " AND"), their values added.
    QString scope_terms(int kind, db::binds& values) const;

    treasury_context ctx_;
    cash_scope scope_;
    std::optional<cash_settings> held_;
};

// The balance of one cash box or bank account up to `date`: receipts (cash and collected cheques)
// less payments (cash and cashed cheques) of final, not cancelled documents. What the finance
// dashboard lists for each account (accounting::set_account_balance_reader).
core::money account_balance(db::connection& c, int company, qint64 account, const QString& date);

}  // namespace treasury
