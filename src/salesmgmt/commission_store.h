#pragma once

// The commission run over the company's final sales invoices: it reads the rules of both methods
// and the band tables, computes each agent slot's commission (commission_rules.h) and writes it
// into `porsant1` ... `porsant4` of `sale_book`, in one transaction with its activity row.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "documents/document_identity.h"
#include "library/rights_guard.h"
#include "platform/db/row_set.h"

#include "salesmgmt/commission_rules.h"

namespace db {
class connection;
}

namespace salesmgmt {

struct activity_user;

// What the run screen shows when it opens: the highest number and the latest date among the
// final sales invoices ("0" and the empty date without any), and the latest date of a final
// invoice that already carries a commission (the empty date without any).
struct commission_run_defaults {
    QString last_factor = QStringLiteral("0");
    QString last_date;
    QString from_date;
};
commission_run_defaults read_commission_run_defaults(db::connection& c, int company);

// The company's rules that are not cancelled, with their item lines, and its band tables.
commission_rules load_commission_rules(db::connection& c, int company);

struct commission_run_request {
    QString date_from, date_to;
    commission_method method = commission_method::first;
    bool only_uncomputed = false;  // only invoices whose four commissions are all 0
};

// Runs over the final sales invoices of the period in serial order; `progress` (when set) is told
// the invoices done and their count after every 2,000 invoices and after the last. Returns the
// number of invoices read.
// Everything, the activity row included, is written in one transaction: on a failure nothing is
// changed and the database error is thrown. While it runs, no delete moves the serials of the
// invoices (it waits for a delete under way). Only for a user who may change sales data
// (`rights`): without the right it refuses before reading anything.
qint64 run_commission(db::connection& c, int company, const rights_guard& rights, const commission_run_request& r,
                      const activity_user& u, const std::function<void(qint64 done, qint64 total)>& progress = {});

// One commission band table as its editor holds it.
struct band_table_record {
    qint64 serial = 0;  // 0: not stored yet
    QString name;
    int no = 1;  // 1 amount bands, 2 quantity bands
    QString attach;
    std::vector<commission_band> bands;  // in `radif` order
    // The table as it was read (a delete renumbers the later tables, so a code alone does not
    // name a table for long); empty for a table not stored yet.
    documents::document_identity loaded{};
};

// The company's band tables: `serial` and `name`, by code.
db::row_set band_table_list(db::connection& c, int company);
// Every distinct code and trimmed name of the company's band table rows, by code: a table whose
// rows carry two names is listed under each.
db::row_set band_table_names(db::connection& c, int company);
// The table stored under `serial`; nothing when there is none.
std::optional<band_table_record> load_band_table(db::connection& c, int company, qint64 serial);
// The lowest and highest code of the company; 0 without tables.
qint64 first_band_table(db::connection& c, int company);
qint64 last_band_table(db::connection& c, int company);

// Saves the table (checked first by check_band_table) in one transaction with its activity row:
// a new one (`serial` 0) under the next code, taken under the numbering lock; a stored one, named
// by `loaded`, by replacing its rows where it stands now (after deletes of earlier tables moved
// it down, at its lower code). Returns the code saved, or 0 when the stored table has gone
// meanwhile (the caller may save it as a new one); a table another user changed since it was
// loaded is refused, and nothing is written over the table that holds its code now.
// Needs the sales edit right (the delete: the sales delete right).
qint64 save_band_table(db::connection& c, int company, const band_table_record& t, const activity_user& u,
                       const rights_guard& rights);

// The serial of the first first-method rule that names the table; 0 when none does.
qint64 rule_using_band_table(db::connection& c, int company, qint64 serial);
// The refusal of a delete of a table that rule `rule` names.
QString band_table_in_use_text(qint64 rule);
// Deletes the table named by `loaded`, moves the later tables down one code and the rules that
// name them with them, with its activity row, in one transaction. A table no longer stored as it
// was loaded (changed, deleted or moved by another user), or named by a rule (checked under the
// rules' lock, so no rule saved meanwhile keeps the deleted code), is refused and nothing is deleted.
void delete_band_table(db::connection& c, int company, const documents::document_identity& loaded,
                       const activity_user& u, const rights_guard& rights);

// The two sets of commission rules: the first method's (`sale_porsant`) and the second's
// (`sale_porsant2`: item lines only, each with a percentage, a base price, a date window and a
// settlement kind).
enum class rule_method { first, second };

// A rule as its editor holds it: the header and its item lines (cells as typed). On a
// second-method line `money1` is the base price.
struct rule_line_entry {
    QString part{}, darsad{}, fee{}, quantity1{}, quantity2{}, money1{}, money2{}, date1{}, date2{};
    QString tasviyeh{};
};
struct rule_entry {
    qint64 serial = 0;  // 0: not stored yet
    QString no, person, person_name, ravesh, money1, matrix, tasviyeh, date, attach;
    bool only_amount_f = false, only_factor_ok = false, batel = false;
    std::vector<rule_line_entry> lines;
    // The rule as it was read, header and lines; empty for a rule not stored yet.
    documents::document_identity loaded{};
};
// The six method texts, in the order of their numbers.
const QStringList& commission_method_texts();
// The checks before a rule is saved, in order: the first refusal's message (lines prefixed with
// their number) and the control to focus; a valid rule is returned with its method's amount
// emptied where the method has none.
struct rule_fault {
    QString message, focus;
};
std::optional<rule_fault> check_rule(rule_entry& r);
// The checks of a second-method rule: slot, agent, date, at least one line, then each line with
// an item (percentage above 0 and at most 99.99, a base price, the date window in order and
// valid).
std::optional<rule_fault> check_rule_two(const rule_entry& r);

std::optional<rule_entry> load_rule(db::connection& c, int company, qint64 serial, rule_method m = rule_method::first);
qint64 first_rule_serial(db::connection& c, int company, rule_method m = rule_method::first);
qint64 last_rule_serial(db::connection& c, int company, rule_method m = rule_method::first);
// Saves the rule in one transaction with its activity row: a new one (`serial` 0) under the next
// serial (taken under the numbering lock); a stored one, named by `loaded`, in place where it
// stands now (after deletes of earlier rules moved it down, at its lower serial): its header row
// is updated, so the header columns this editor does not write keep their values, and its lines
// are written anew. Returns the serial, or 0 when the stored rule has gone meanwhile; a rule
// another user changed since it was loaded is refused, and nothing is written over the rule that
// holds its serial now.
qint64 save_rule(db::connection& c, int company, const rule_entry& r, const activity_user& u,
                 rule_method m = rule_method::first);
// Deletes the rule named by `loaded` and moves the later rules down one serial, in one
// transaction. A rule no longer stored as it was loaded is refused and nothing is deleted.
void delete_rule(db::connection& c, int company, const documents::document_identity& loaded, const QString& person,
                 const activity_user& u, rule_method m = rule_method::first);
// The company's sales agents: `serial`, `no_person`, `name`.
db::row_set rule_agents(db::connection& c, int company);
// The person of the company whose serial is `person` (trimmed), in the columns of rule_agents:
// no row when none is on file.
db::row_set rule_agent_on_file(db::connection& c, int company, const QString& person);

// The search over the rules: each filter given narrows the list (blank, 0 or the empty date: no
// bound).
struct rule_search {
    QString person;             // the agent's code
    QString no;                 // the slot text (second method only)
    QString matrix;             // the band table's serial (first method only)
    bool batel = false;         // cancelled rules only
    qint64 serial_from = 0, serial_to = 0;
    QString date_from, date_to;
};
// The company's matching rules with every column and the agent's `person_name`, by serial.
db::row_set search_rules(db::connection& c, int company, const rule_search& f, rule_method m = rule_method::first);
// The lines of a rule as the search tab lists them: `number`, `name` (empty when the item is
// gone), `darsad`, `fee`, `quantity1`, `quantity2`, `money1` (a second-method line's base price),
// `money2`, by line.
db::row_set rule_line_list(db::connection& c, int company, qint64 serial, rule_method m = rule_method::first);
// The items the lines are filled from: the active sellable items (`number`, `name`) of the class,
// the group, the code pattern ("%" or blank: every code) and the item set (0: none), by code.
db::row_set rule_fill_items(db::connection& c, int company, const QString& tabag, const QString& band,
                            const QString& pattern, qint64 mix);

}  // namespace salesmgmt
