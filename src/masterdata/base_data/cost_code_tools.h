#pragma once

#include <QString>
#include <QStringList>

#include "masterdata/base_data/cost_side.h"
#include "masterdata/master_context.h"

// The tools that rewrite a centre or project code wherever the data holds it, each in one
// transaction: the widening of three-character codes to five, and the change of one code to
// another (or of a name).
namespace masterdata::base_data {

// The base tables (not views) of the database with a text column named `column`, lower case.
QStringList tables_with_text_column(db::connection& c, const QString& column);

// Puts "00" before every three-character code (trailing blanks not counted) of the company:
// in every base table with a text column named after the code (the excluded tables aside) and
// in the master table; stamps the master table. One transaction: any error leaves every code as
// it was. Returns the number of master rows widened.
int widen_codes(const master_context& ctx, const cost_side& side);

// The checks of a change before anything is written; the message of the first that fails, or
// the empty text. `code_mode` false means a change of name.
QString check_change(db::connection& c, const cost_side& side, int company, const QString& old_code, bool code_mode,
                     const QString& new_value);

// Moves every reference of `old_code` in the company's data onto `new_code` (a code that must
// exist), or renames the record, with the lookup stamp and the audit row, in one transaction.
// Runs check_change first and, unless `with_final`, the final-documents check; a failed check
// throws master_refusal with its message.
void change_code(const master_context& ctx, const cost_side& side, const QString& old_code, const QString& new_code,
                 bool with_final = false);
void change_name(const master_context& ctx, const cost_side& side, const QString& old_code, const QString& old_name,
                 const QString& new_name, bool with_final = false);

// The new-code box's rule: blanks removed, zeros on the left up to three characters.
QString normalised_new_code(const QString& typed);

}  // namespace masterdata::base_data
