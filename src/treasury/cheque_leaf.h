#pragma once

// Printing an issued cheque on its bank's leaf. The paying account names one of ten leaf
// templates (`form` "فرم 1" to "فرم 10"), each a layout file of the report engine
// (`nagad_check1_rep` ... `nagad_check10_rep`) with the same items; one procedure fills them from
// the cheque on the screen: the due date in digits and in words, the amount in words and in
// digits, the payee (or the bearer), the description and the remark, and, when the account asks
// for it, places every item at the account's own positions.

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/core/money.h"
#include "platform/report/report_page.h"

struct session_state;

namespace treasury {

// What the leaf prints, as the issued-cheque screen holds it.
struct leaf_input {
    qint64 account = 0;  // the paying account (`nagad_bank.serial`)
    QString due_date;    // "yyyy/mm/dd" or the empty date
    core::money amount;
    QString amount_text;    // the amount as shown, with its separators
    bool no_payee = false;  // "حذف حامل": the payee line stays empty
    bool bearer = false;    // "حامل"
    QString person;         // the payee's person code
    QString babat, attach;
};

// The template a `form` value names: 1 to 10, or 0 for none (compared exactly).
int leaf_template(const QString& form);

// The due date in words: year, the day in words and the month's name ("1403/پنج/مهر"); empty
// for the empty date.
QString due_date_in_words(const QString& due, const QStringList& month_names);

struct printed_leaf {
    int template_number = 0;
    report::report_document document;
    QString message;  // notice when the user's layout file could not be read
};

// Prints the leaf of `in` in the company of `s`: nullopt when the account does not exist. Refuses
// (throws `refusal`) an account that names no template. The template is loaded from the session's
// print-layout folder (written there with its built-in design when missing; no folder leaves the
// disk alone) and set up as every printed layout is, its stored print settings applied.
std::optional<printed_leaf> print_cheque_leaf(const session_state& s, const leaf_input& in,
                                              const QStringList& month_names);

}  // namespace treasury
