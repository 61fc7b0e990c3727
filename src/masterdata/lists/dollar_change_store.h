#pragma once

#include <QString>
#include <vector>

namespace db {
class connection;
}

// Conversion factors between pairs of the company's currencies (`dollar_change`).
namespace masterdata::lists {

// One grid row: first currency, factor (as typed), second currency.
struct dollar_change_row {
    QString dollar1;
    QString zarib;
    QString dollar2;
};

class dollar_change_store {
public:
    dollar_change_store(db::connection& c, int company) : c_(c), company_(company) {}

    // The company's factors in the order stored; the factor as text with two decimals.
    std::vector<dollar_change_row> load();

    // Replaces every factor of the company in one transaction. A row whose trimmed factor is
    // empty is skipped; a factor that is not a number or does not fit three digits before the
    // point and two after it, or a currency text longer than 20 characters, fails the whole
    // save with a db_error and leaves the stored factors as they were.
    void save(const std::vector<dollar_change_row>& rows);

private:
    db::connection& c_;
    int company_;
};

}  // namespace masterdata::lists
