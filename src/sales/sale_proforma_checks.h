#pragma once

// The checks a pro-forma passes before it is saved (the screen's chk_sanad), over the pro-forma as
// read back from the screen. The first failing check throws `refusal` with its message and the
// control to focus.

#include "documents/document_restrictions.h"
#include "sales/sale_proforma_store.h"

namespace db {
class connection;
}

namespace sales {

// What the checks read besides the pro-forma: the two settings and the user's restrictions.
struct proforma_check_context {
    bool control_green = false;      // the `control_green` setting: a ticked approval mark refuses the save
    bool alzam_factor_pish = false;  // every line carries a characteristic
    documents::document_restrictions restrictions;
};

void check_proforma(db::connection& c, int company, const sale_proforma& p, const proforma_check_context& ctx = {});

// The credit check of a save under the `control_atabar` setting (0 none, 1 buyer, 2 sales agent,
// 3 both): whether the pro-forma counts as credit-approved and who carries its credit. The amount
// needed is the payable total, less what an approved pro-forma already counts against the credit
// (`stored_sum_amount_f` − `stored_by_pass_amount_f` of the stored row). Throws `refusal` when the
// buyer's remaining credit falls short and the buyer is marked to refuse such a save.
struct proforma_credit {
    qint64 tayid = 0;
    QString person_atabar, person_sale_atabar;  // credit holders' codes ('' none)
};
proforma_credit check_proforma_credit(db::connection& c, int company, qint64 control_atabar, const sale_proforma& p,
                                      qint64 stored_sum_amount_f = 0, qint64 stored_by_pass_amount_f = 0);

// The full name of the company's person with this code ('' when there is none).
QString proforma_person_name(db::connection& c, int company, const QString& code);

// The company's person with this code: his full name and `no_person`; nullopt when the code's
// numeric value is 0 or no person has it.
struct proforma_person_row {
    QString name, no_person;
};
std::optional<proforma_person_row> proforma_person(db::connection& c, int company, const QString& code);

}  // namespace sales
