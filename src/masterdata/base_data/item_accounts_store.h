#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "masterdata/master_context.h"

namespace db {
class row_set;
}

// Posting accounts per item: the sales pair (`moein3`, `taf3`) or the purchase pair (`moein6`,
// `taf6`) of the company's items, loaded by filters and saved row by row in one transaction.
namespace masterdata::base_data {

enum class item_account_side { sale, kharid };

struct item_account_row {
    QString moein, taf;  // the ledger and detail account codes
    QString part_name, part;
};

// The filters of the screen; only the filled ones take part, every value bound.
struct item_account_filter {
    QString tabag;                          // the item class text
    QString band;                           // the item group text
    QString pattern = QStringLiteral("%");  // a LIKE pattern on the item code ("%" or empty: every code)
    std::optional<qint64> mix;              // the item mix's serial
};

// The check of a typed account cell against its account list (rows with `number` and
// `active`): nullopt when it is accepted (a blank cell, or the code of an open account), else
// the message that refuses it (not in the list, or blocked).
std::optional<QString> account_cell_refusal(const db::row_set& accounts, const QString& typed);

class item_accounts_store {
public:
    item_accounts_store(const master_context& ctx, item_account_side side) : ctx_(ctx), side_(side) {}

    std::vector<item_account_row> load(const item_account_filter& f);

    // The validation of every row in order; the first fault's message and its row, or nullopt.
    std::optional<std::pair<int, QString>> check(const std::vector<item_account_row>& rows);

    // Writes every row's pair (trimmed) into its item, in one transaction.
    void save(const std::vector<item_account_row>& rows);

    // The item mixes of the company (serial, name).
    std::vector<std::pair<qint64, QString>> mixes();

private:
    QString moein_column() const;
    QString taf_column() const;

    const master_context& ctx_;
    item_account_side side_;
};

}  // namespace masterdata::base_data
