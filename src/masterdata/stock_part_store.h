#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "masterdata/master_context.h"
#include "masterdata/stock_part_record.h"
#include "masterdata/usage_check.h"

// Reads and writes of items (`stock_part` and its satellites). Every write runs in one
// transaction with its audit row and the `stock_part` lookup stamp.
namespace masterdata {

class stock_part_store {
public:
    explicit stock_part_store(master_context ctx) : ctx_(std::move(ctx)) {}

    // The item with this code (trimmed), with its places, similar items and indicators.
    std::optional<stock_part_record> load(const QString& code);

    // Navigation over all items of the company in code order (`stock_list_part`).
    std::optional<QString> first_code();
    std::optional<QString> last_code();
    std::optional<QString> next_code(const QString& after);       // smallest code above `after`
    std::optional<QString> previous_code(const QString& before);  // greatest code below `before`
    // The item whose key column equals `value` (key finds): number, number_latin, iran_code, barcode.
    std::optional<QString> find_code_by(const QString& key_column, const QString& value);

    bool code_exists(const QString& code);
    bool name_exists(const QString& name);

    // The company's item-code settings (all zero when the company has no `stock_setup` row).
    item_code_settings code_settings();
    // The code the build button proposes under the settings `s` for an item of these class and
    // group texts.
    QString propose_code(const item_code_settings& s, const stock_part_record& r);

    // Saves a new item, or an edited one stored under `stored_code`. The columns of the row that
    // the item screen does not edit keep their stored values. Throws refusal when the
    // code or name was taken meanwhile or the user may not edit items, db::db_error on a database
    // failure; nothing is written then. The delete needs the right to delete items.
    void save(stock_part_record r, bool is_new, const QString& stored_code, const QString& stored_name);

    // Deletes the item with its satellites and pictures.
    void remove(const QString& stored_code);

    // The usage check of an item (`chk_exist`): the first use of the code, or nullopt.
    std::optional<usage_hit> chk_exist(const QString& code);

    // Warehouses of the company (code, name) for the places grid.
    std::vector<std::pair<QString, QString>> warehouses();
    // Name of the first item of the company with this code (empty when none).
    QString item_name(const QString& code);

    // The user's base-data right of the stock area captioned `right_text` (the `menu_ability` of a
    // `carbar` row of the company for the user with this `name_ability` and a `menu_ability`
    // beginning with "menu_stock"); empty when he holds none.
    QString base_data_right(const QString& right_text);

    // Creates an item mix of the given codes; returns its number.
    qint64 create_mix(const std::vector<QString>& codes);

    const master_context& context() const { return ctx_; }

private:
    db::connection& c() { return *ctx_.conn; }
    std::optional<QString> code_where(const QString& condition, const db::binds& values, bool descending);
    master_context ctx_;
};

// The checks of an item before it is written: its fields (code, name, unit, factors), then a code
// or name taken by another item of the company (`loaded` may keep its own). Throws refusal naming
// the box to correct.
void check_item(stock_part_store& store, const stock_part_record& r, const stock_part_record& loaded, bool adding);

// The lookups of the item usage check, in their order.
std::vector<usage_lookup> stock_part_usage_lookups(db::connection& c);

}  // namespace masterdata
