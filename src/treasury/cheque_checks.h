#pragma once

// The checks of a cheque document before it is saved, in their fixed order: the first that
// fails throws `refusal` with the Persian reason and the control to focus. What the checks look
// up in the database comes through `cheque_check_context` (the store fills it with its
// statements), so the order and the messages are tested without one. The rules of the cheques'
// states are the store's (cheque_states.h), checked again inside the save.

#include <QString>
#include <functional>

#include "library/refusal.h"
#include "treasury/cheque_record.h"

namespace treasury {

// What the checks know of the settings, the user and the stored documents.
struct cheque_check_context {
    bool adding = true;            // a new document (its own stored rows do not count)
    bool stored_final = false;     // the stored document is final
    bool may_change_final = false; // MENU_NAGAD_UPDATEABLE_FINAL
    bool lock_marked = false;      // `control_green`: a marked document may not be saved
    bool compulsory_links = false; // `alzam_res_check` / `alzam_pay_check`: contract, centre, project
    bool unique_received = false;  // `control_check_in`: a drawee bank's cheque number once
    bool cheque_books = false;     // `control_check`: an issued number lies in a cheque book
    bool any_person_invoice = false;  // `control_person_factor`: invoices by number alone
    QString user_center;           // the centre the user is confined to ('' none)

    // Each answers whether the thing named is on record; a missing one lets every value pass.
    std::function<bool(qint64 serial)> statement_open;  // a statement not cancelled
    std::function<bool(qint64 serial)> petty_cash;
    std::function<bool(const QString& number)> designation;  // a level-4 account
    std::function<bool(const QString& number)> contract;
    // A sales invoice (1) or return (7) by its number, a purchase (2) or return (8) by its serial;
    // of `person` unless it is empty.
    std::function<bool(int no_sanad, const QString& name, const QString& person)> invoice;
    // Another stored received cheque of this drawee bank and number (cancelled ones too).
    std::function<bool(const QString& bank, const QString& number)> received_cheque_used;
    // Another issued cheque, not cancelled, of this account and number.
    std::function<bool(qint64 account, const QString& number)> issued_cheque_used;
    // A cheque book of the account holds the number.
    std::function<bool(qint64 account, qint64 number)> in_cheque_book;
};

// The refusal of one cheque of the document: `cheque` is its place among the document's cheques
// (from 0), so that the screen can stand its grid on it.
class cheque_refusal : public refusal {
public:
    cheque_refusal(QString message, QString focus, int cheque, QString date_message = {})
        : refusal(std::move(message), std::move(focus)), cheque_(cheque), date_message_(std::move(date_message)) {}
    int cheque() const { return cheque_; }
    // For a date that is no date: the date checker's own message, shown on its own before the
    // refusal ('' otherwise).
    const QString& date_message() const { return date_message_; }

private:
    int cheque_;
    QString date_message_;
};

void check_before_save(const cheque_document& doc, const cheque_check_context& ctx = {});

// A date typed into a grid cell in short ("1405/1/5") or without its slashes ("14050105") in the
// form the checks read, "1405/01/05"; any other text unchanged, for the checks to refuse.
QString full_date_text(const QString& typed);

// An issued cheque with both its payment voucher and its collection voucher is refused to a user
// barred from changing documents tied to vouchers (`no_linked_changes`). Runs before the checks above.
void check_linked_vouchers(const cheque_document& doc, bool no_linked_changes);

// The refusal of a settlement row whose invoice is not on record: a sales (`sales`) or purchase
// row, of an invoice or a return (`returned`), in the list of the document's person or of the
// person a cheque was passed on to (`endorsee`), looked up with or without the person.
QString missing_invoice_text(bool sales, bool returned, bool endorsee, bool any_person);

}  // namespace treasury
