#pragma once

#include <optional>
#include <vector>

#include "masterdata/master_context.h"
#include "platform/db/row_set.h"
#include "masterdata/stock_part_rules.h"
#include "masterdata/stock_stock_record.h"
#include "masterdata/usage_check.h"
#include "library/table_map.h"

namespace masterdata {

// Reads and writes of warehouses (`stock_stock`); every write stamps `stock` and writes its
// audit row in the same transaction.
class stock_stock_store {
public:
    explicit stock_stock_store(master_context ctx) : ctx_(std::move(ctx)) {}

    std::optional<stock_stock_record> load(const QString& code);
    std::vector<stock_stock_record> list();  // every warehouse of the company in code order

    std::optional<QString> first_code();
    std::optional<QString> last_code();
    std::optional<QString> next_code(const QString& after);
    std::optional<QString> previous_code(const QString& before);

    bool name_exists(const QString& name);
    bool code_exists(const QString& code);
    // Check 5: a ledger account that exists and does not accept detail accounts, given together
    // with a detail account.
    std::optional<check_failure> check_accounts(const stock_stock_record& r);
    // Name of an account of `level` (4 ledger, 5 detail); empty when none.
    QString account_name(const QString& number, int level);

    // The checks of the save that read the database (name, accounts, code), in their order.
    std::optional<check_failure> check_before_save(const stock_stock_record& r, bool is_new, const QString& loaded_code,
                                                   const QString& old_name);

    // Saves a new warehouse or the one loaded under `loaded_code`; the code is padded. Throws
    // refusal when the name or code was taken meanwhile, or without the right to edit warehouses
    // (the delete needs the right to delete them).
    stock_stock_record save(stock_stock_record r, bool is_new, const QString& loaded_code, const QString& old_name);
    void remove(const QString& loaded_code, const QString& name);

    std::optional<usage_hit> chk_exist(const QString& code);

private:
    db::connection& c() { return *ctx_.conn; }
    std::optional<QString> code_where(const QString& condition, const QString& value, bool descending);
    master_context ctx_;
};

// The checks of a warehouse before it is written, in this order: code, name and main method
// given, the name not taken by another warehouse of the company (`loaded` may keep its own), and
// a ledger account that takes detail accounts when a detail account is given. Throws refusal
// naming the box to correct.
void check_warehouse(stock_stock_store& store, const stock_stock_record& r, const stock_stock_record& loaded,
                     bool adding);

// The columns of `stock_stock`: the company is the scope, the code the key; `debit` and
// `credit` belong to the warehouse documents and are never written here.
const table_map<stock_stock_record>& stock_stock_map();

std::vector<usage_lookup> stock_stock_usage_lookups(db::connection& c);

}  // namespace masterdata
