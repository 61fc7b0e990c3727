#pragma once

#include <QStringList>
#include <optional>

#include "library/refusal.h"
#include "masterdata/master_context.h"
#include "masterdata/stock_part_rules.h"

// The two item-attribute lists that document lines carry (coded lists 94 and 93), each edited
// and saved whole.
namespace masterdata {

namespace stock_dish_msg {
inline const QString duplicate = QStringLiteral(" نام تکراري وارد شده است ..... ذخيره امكان پذير نيست ");
inline const QString changed_meanwhile = QStringLiteral(
    " اين ليست پس از باز شدن فرم توسط كاربران ديگر تغيير كرده است \r\r آيا مايليد ليست روي صفحه جايگزين آن گردد ..... "
    "ادامه");
}  // namespace stock_dish_msg

constexpr int attribute1_kind = 94;
constexpr int attribute2_kind = 93;

// A list as the screen read it: its texts in text order and a fingerprint of the stored rows,
// compared before the list is replaced.
// The stored list changed since the screen read it: the one refusal a screen may answer by
// saving again with `force`.
class list_changed_meanwhile : public refusal {
public:
    list_changed_meanwhile() : refusal(stock_dish_msg::changed_meanwhile) {}
};

struct attribute_list {
    QStringList texts;
    QString fingerprint;
};

// The duplicate check of a grid's rows (texts as typed; empty rows do not count).
std::optional<check_failure> check_attribute_rows(const QStringList& rows);

class stock_dish_store {
public:
    explicit stock_dish_store(master_context ctx) : ctx_(std::move(ctx)) {}

    attribute_list read(int kind);
    // Captions of the two lists (`dish_name`, `dish_name2` of `stock_setup`); the company's
    // settings row is created when missing.
    std::pair<QString, QString> captions();

    // Replaces the list with the grid's rows (positions counted from 1 over all rows, blank rows
    // skipped), stamps `stock_dish` and writes the audit row, in one transaction. Unless `force`,
    // a list that changed since `read_fingerprint` was taken is left alone and
    // list_changed_meanwhile is thrown. A user who no longer holds the rights of the sales
    // base data's attribute leaf and of the stock base data is refused plainly, before that.
    void save(int kind, const QStringList& rows, const QString& read_fingerprint, bool force = false);

private:
    db::connection& c() { return *ctx_.conn; }
    QString fingerprint(int kind);
    master_context ctx_;
};

}  // namespace masterdata
