#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "platform/db/row_set.h"
#include "reports/report_period.h"

namespace db {
class connection;
}

// The pick lists the report screens fill from the database besides the shared lists. A list
// whose table the database does not hold is empty.
namespace reports {

// The side's agents (`sale_visitor` rows with `no_sanad` 1 for sales, `sale_agent` rows with
// `no_sanad` 2 for purchase) with their
// person rows: `no_person`, `serial`, `name` (family, name and title joined by single spaces),
// ordered by family, name and title. The sales agents' names join the trimmed parts, the
// purchase agents' the parts as stored, unless `trimmed_parts` says otherwise; the whole name is
// trimmed unless `trimmed_whole` is false.
db::row_set agents(db::connection& c, int company, report_side side);
db::row_set agents(db::connection& c, int company, report_side side, bool trimmed_parts, bool trimmed_whole = true);

// The texts of coded list `kind` of the company, in their order: trimmed, or as stored.
QStringList coded_list(db::connection& c, int company, int kind, bool trimmed = true);

// The company's item mixes, one row per mix: `serial` (the mix number), `name`.
db::row_set part_mixes(db::connection& c, int company);

// The company's centre groups (`center_collection`) or project groups (`projeh_collection`), one
// row per group: `serial`, `name`, ordered by name.
db::row_set collections(db::connection& c, int company, bool projects);

// The warehouse natures of the company (`code` 2 issues, 1 receipts) whose trimmed name begins
// with `prefix`.
QStringList issue_natures(db::connection& c, int company, const QString& prefix, int code = 2);

// The company's addition and deduction kinds in code order: `serial`, `name` (trimmed), `num_add`,
// `percent_add`.
db::row_set addition_kinds(db::connection& c, int company);

// The numbers of the company's final contracts, in number order.
QStringList contract_numbers(db::connection& c, int company);
// The company's final contracts whose party is one of its persons, by number as text: `number`,
// `date`, `person`, `mozoh` (the subject) and `person_name` (the party's family, name and title).
db::row_set final_contracts(db::connection& c, int company);

// The distinct value-added-tax codes of the company's document lines.
QStringList tax_codes(db::connection& c, int company);

// Whether the company has declared a stocktaking (`anbar_gardan` 1 in `stock_setup`), during
// which no document is passed to the warehouse.
bool stocktaking_declared(db::connection& c, int company);

// The company's captions of the item attribute's kind and serial (`dish_name`, `dish_name2` of
// `stock_setup`); empty texts without a settings row.
std::pair<QString, QString> attribute_captions(db::connection& c, int company);

// The company's captions of the bill of lading and the driver (`takmil1`, `takmil3` of
// `sale_setup`); nothing without a settings row.
std::optional<std::pair<QString, QString>> shipping_captions(db::connection& c, int company);

// "همه" and the 33 index letters of the person lists, kaf and yeh in their Arabic forms.
QStringList index_letters();

// The rows of `rows` whose `char_name` is `letter`; with `both_kafs` the Arabic kaf also keeps
// the rows of the Persian one. "همه" or an empty letter keeps every row.
db::row_set rows_with_letter(const db::row_set& rows, const QString& letter, bool both_kafs);

}  // namespace reports
