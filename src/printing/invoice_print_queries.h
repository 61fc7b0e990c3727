#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class connection;
}

// The look-ups of the printed invoice layouts: the seller (the company row), the buyer (person
// row and first telephone), an item's unit, and the sign-off lines. Codes reach SQL as bound
// values. One object serves one print; an item's unit is read once per print.
namespace printing {

struct seller_row {
    QString description1, economy, sabat, ostan, cityastan, post, city, address, tel;
};

struct buyer_row {
    int no_person = 0;
    QString sex, name, family, laghab, shenaseh, sabat, economy, ostan, city, post_code, address;
};

// The buyer's name as the invoice layouts print it: a legal person (`no_person` 2) by `laghab`
// and `family`; anyone else by the trimmed title word, `laghab`, `name` and `family`, joined by
// single blanks as stored.
QString buyer_name(const buyer_row& p);

class invoice_print_queries {
public:
    invoice_print_queries(db::connection& c, int company);

    std::optional<seller_row> seller();
    std::optional<buyer_row> buyer(const QString& code);
    // The telephone of the person's first telephone row; empty when none.
    QString first_tel(const QString& code);
    // The trimmed unit of measure of an item; empty for an unknown item.
    QString unit(const QString& part);
    // The sign-off lines of invoices (`hasab_tayid` of kind 5): title and signatory, in their
    // stored order.
    std::vector<std::pair<QString, QString>> sign_offs();

private:
    db::connection& c_;
    int company_;
    QHash<QString, QString> units_;
};

}  // namespace printing
