#pragma once

// Sales targets (`bojeh_stock` rows of kind 3): one target set per scope (the company, a sales
// centre, a sales agent, a sales manager's person group) and period (the fiscal year, a Solar
// Hijri month, a season), item by item with quantity, unit fee and amount. The rules of a target
// line and the store that reads and replaces a set.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "library/rights_guard.h"
#include "platform/db/row_set.h"
#include "salesmgmt/commission_rules.h"

namespace db {
class connection;
}

namespace salesmgmt {

struct activity_user;

// The twelve month names and the four season names as targets store them.
const QStringList& target_months();
const QStringList& target_seasons();

// The key of a target set; the columns a scope or period does not use are empty.
struct target_key {
    QString center, person, collection;
    QString month, fasl;
};

// One line of a target set (quantity, fee and amount with two decimals).
struct target_line {
    QString part, part_name;
    hundredths quantity = 0, fee = 0, amount = 0;
    // The quantity as typed is not 0, even where it rounds to 0.00 (a line of "0.004" is stored).
    bool typed_quantity = false;
};

// A line is stored when it names an item (code and name) and has a quantity (stored or typed).
bool target_line_counts(const target_line& l);
// The first item code (trimmed) that two counted lines share, letter case ignored; nothing when
// every item is there once.
std::optional<QString> duplicate_target_item(const std::vector<target_line>& lines);
// The duplicate's message.
QString duplicate_target_text(const QString& code);

// The line arithmetic on the cells' numbers as typed, in millionths (cell_micros): after a change
// of quantity or fee the amount is their product rounded half to even to a whole number (empty,
// nullopt, above twelve nines); after a change of the amount, with a quantity, the fee is the
// amount over the quantity rounded half to even to two decimals. Both in hundredths.
std::optional<hundredths> target_amount(qint64 quantity_micros, qint64 fee_micros);
std::optional<hundredths> target_fee(qint64 amount_micros, qint64 quantity_micros);
// A cell's number (millionths) as the two decimals of its stored column take it: halves away
// from zero, as the database rounds a value into the column.
hundredths stored_hundredths(qint64 micros);

// The stored set, items that left `stock_part` left out.
std::vector<target_line> load_targets(db::connection& c, int company, const target_key& key);
// Replaces the set by the counted lines, with the activity row, in one transaction, for a user
// who may change the sales base data (the screen is reached from the report tree too).
void save_targets(db::connection& c, int company, const rights_guard& rights, const target_key& key,
                  const std::vector<target_line>& lines,
                  const activity_user& u);

// The pickers' lists: agents (`person`, `person_name`), managers (`person_name`, the person
// groups' names).
db::row_set target_agents(db::connection& c, int company);
db::row_set target_managers(db::connection& c, int company);
// The items in use (`number`, `name`, trimmed), sellable or not, by code: the item lists' rows
// until they are read again.
db::row_set target_items(db::connection& c, int company);

// The control of targets against final sales invoices.
// Period windows of the fiscal year `year` (dates compared as text, both ends included): a month
// from its day 1 to day 31 (months 1 to 6) or 30; a season over its three months; a name that is
// none of them gives a window that holds no date. The year runs up to a date.
struct date_window {
    QString from, to;
};
date_window month_window(int year, const QString& month);
date_window season_window(int year, const QString& season);

enum class target_scope { company, centre, agent, manager };

// One item of a target set with what was sold of it: `part`, `part_name`, `bojeh_quantity`,
// `sale_quantity`, `mandeh_quantity`, `percent_quantity`, `bojeh_amount`, `sale_amount`,
// `mandeh_amount`, `percent_amount` (the remainder's share of the target in percent, two
// decimals; 0 without a target), by item code. And the four sums.
struct target_control_result {
    db::row_set rows;
    hundredths bojeh_quantity = 0, sale_quantity = 0, bojeh_amount = 0, sale_amount = 0;
};
// `key` names the target set; the sales are the lines of final, not cancelled invoices in
// `window` whose centre (centre), first agent (agent) or first agent's person group (manager) is
// the scope's value.
target_control_result target_control(db::connection& c, int company, const target_key& key, target_scope scope,
                                     const date_window& window);
// The remainder's share in percent, two decimals, as text; empty without a target.
QString remaining_percent(hundredths target, hundredths sold);

}  // namespace salesmgmt
