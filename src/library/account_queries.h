#pragma once

// The chart of accounts (`hasab_hasab`) as the master-data and setup screens ask it: one place
// for "does this ledger account take detail accounts". Copies of the query that areas should
// move onto it: masterdata/stock_stock_store.cpp (check_accounts), masterdata/base_data/
// kharid_setup_tools.cpp (account), masterdata/base_data/cost_store.cpp (the centre pairs) and
// masterdata/base_data/item_accounts_store.cpp (check).

#include <QString>
#include <optional>

namespace db {
class connection;
}

// Levels of `hasab_hasab.level_hasab`.
constexpr int general_level = 3;  // كل
constexpr int ledger_level = 4;  // معين
constexpr int detail_level = 5;  // تفصيلي

// Whether the ledger account `number` of the company takes detail accounts (`taf_ok` = 1):
// nullopt when there is no such ledger account, or no chart of accounts in this database.
std::optional<bool> ledger_takes_detail(db::connection& c, int company, const QString& number);
// The `taf_ok` value of the ledger account `number` of the company as stored; nullopt as above.
std::optional<qlonglong> ledger_detail_flag(db::connection& c, int company, const QString& number);

// Whether an account of `level` with that number exists for the company (false without a chart).
bool account_exists(db::connection& c, int company, int level, const QString& number);

// The trimmed name of the company's account of `level` with that number; empty when there is
// none (or no chart of accounts).
QString account_name(db::connection& c, int company, int level, const QString& number);

// How many leading characters of a ledger account code are its general account's code
// (`hasab_setup.col_width` of the company); 0 when the company has no accounting settings.
int general_code_width(db::connection& c, int company);
