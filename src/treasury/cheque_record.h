#pragma once

// The plain record of a cheque document of the treasury: a cheque receipt (kind 3, one row per
// received cheque) or a cheque payment (kind 4, exactly one row, the issued cheque), its
// settlement links, and the state history of a received cheque. Columns are those of
// `nagad_sanad`, `nagad_sanad_factor` and `nagad_sanad_situation`.

#include <QString>
#include <QtGlobal>
#include <vector>

#include "platform/core/money.h"

namespace treasury {

inline constexpr int cheque_receipt_kind = 3;
inline constexpr int cheque_payment_kind = 4;

// The empty date as the treasury tables store it.
inline const QString empty_date = QStringLiteral("    /  /  ");

// A person, centre or project code that names none: empty, or the "0" a picker left empty gives.
inline bool names_no_code(const QString& code) {
    const QString t = code.trimmed();
    return t.isEmpty() || t == QLatin1String("0");
}

// One cheque of a document (one `nagad_sanad` row).
struct cheque_row {
    QString check_hasab;               // cheque number
    QString bank_hasab;                // drawee bank
    QString shoab_hasab;               // branch
    QString number_hasab;              // account the cheque is drawn on
    QString resead_date = empty_date;  // due date
    core::money amount;
    int situation = 1;  // kind 3: 1-8; kind 4: 0 outstanding, 3 collected, 4 returned
    QString situation_date = empty_date;
    qint64 bank = 0;  // kind 3: account holding the cheque now; kind 4: the drawing account
    QString sorat_bank;
    QString attach;
    bool out_of_city = false;
    qint64 hasab = 0;  // voucher tracking number of the current state (kind 4: of the payment)
    QString person_trans, babat_trans, hasab_finding_vaghozar;  // states 7 and 8 only
    QString person_name;  // not stored: the endorsee's name as the persons list shows it, read on load
    qint64 daftar = 0;
    // Kind 4 only. `vosol`: the stored collected mark, shown as loaded; a save writes it from the
    // state (collected is state 3).
    bool vosol = false;
    QString vosol_date = empty_date;
    qint64 vosol_hasab = 0;
    // Kind 3, not stored: the account was typed but names none of the company's accounts.
    bool account_unknown = false;
    // Kind 3, not stored: the cheque's number as the document was loaded ('' for a cheque typed
    // since); a cheque whose number was changed keeps its history under the new number.
    QString check_hasab_old;
    // Kind 3: the row's place in the cheques grid, from 0 (-1: its place among the document's
    // cheques), stored as `radif`; rows left blank above it still count.
    int grid_row = -1;
};

// One settlement link (`nagad_sanad_factor`).
struct settlement_link {
    bool statement_kind = false;  // false: sales invoice / purchase (kind); true: statement / petty cash (kind + 4)
    QString zavlin;               // sales invoice number, or statement serial
    QString kharid;               // purchase serial, or petty-cash advance serial
    core::money amount;
    QString number_check;      // the cheque of the document the amount belongs to
    int year = 0;              // -1 previous fiscal year
    int no_kharid_zavlin = 0;  // -1 a return
    int vagozar = 0;           // 1 the endorsee's document

    friend bool operator==(const settlement_link&, const settlement_link&) = default;
};

struct cheque_document {
    int kind = cheque_receipt_kind;
    qint64 serial = 0;
    QString date = empty_date;
    QString person;  // drawer (kind 3) or payee (kind 4)
    QString babat;
    QString center, projeh, gharar;
    QString sorat, hasab_finding;
    QString no_dollar;
    core::quantity dollar;         // currency amount, two decimals at most
    core::quantity dollar_change;  // conversion rate, whole
    qint64 pos = 0;   // kind 3: receiving place
    qint64 barg = 0;  // leaf number as typed or loaded; 0: the save gives the next one
    int final = 0;
    int batel = 0;
    int control_red = 0, control_green = 0;
    bool hamel = false;   // kind 4: bearer cheque
    bool tahvil = false;  // kind 4: handed to the payee
    std::vector<cheque_row> cheques;
    // Kind 3, not stored: the numbers, as loaded, of the cheques whose grid rows were emptied; their
    // history goes with them (a row taken out of the grid keeps its history).
    std::vector<QString> emptied_cheques;
    std::vector<settlement_link> links;
};

// One recorded state of a received cheque (`nagad_sanad_situation`).
struct history_row {
    qint64 radif = 0;
    int code = 0;
    QString name;
    QString date;
    qint64 bank = 0;
    QString sorat_bank, person_trans, babat_trans;
    qint64 hasab = 0;
    QString person_name;  // the endorsee's full name ('' when none or unknown)
};

}  // namespace treasury
