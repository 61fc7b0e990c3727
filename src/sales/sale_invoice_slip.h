#pragma once

// The automatic stock issue slip of a new final sales invoice: which invoice lines issue goods,
// which items they issue (an item with a bill of materials is issued as its parts, two levels
// deep, unless the sales setting `product` is 1) and in what quantities. The store builds the
// request inside its save transaction once the invoice has its serial and hands it to the slip
// writer it was handed, which numbers the slip, lowers the items' stock and records their sale
// prices.
//
//   auto r = sales::sale_slip_request(conn, invoice, settings.sale, user_name, user_serial);
//   if (!r.lines.empty()) { auto n = slips->write(conn, r); sale_book.sanad_stock := n.serial;
//                           audit row of the sales side with sale_slip_usage_text(n, invoice); }

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

#include "documents/stock_slip_writer.h"
#include "sales/sale_invoice_record.h"
#include "sales/sale_invoice_rule_queries.h"

namespace db {
class connection;
}

namespace sales {

struct sale_setup;  // sales/sale_settings.h

// One row of a bill of materials: the part and the quantity of it in one unit of the product.
struct bill_row {
    QString part;
    core::quantity quantity;
};
using bills = QHash<QString, std::vector<bill_row>>;

// What the slip of an invoice reads of its items: which are held in stock (`khadamat` 0), and
// unless the sales setting `product` is 1 their bills of materials and the bills of those parts.
// Read before the save takes its numbering lock; they do not depend on other saves.
struct slip_item_facts {
    QSet<QString> in_stock;
    std::shared_ptr<const bills> first_level, second_level;
};
slip_item_facts read_slip_item_facts(db::connection& c, const sale_invoice& invoice, const sale_setup& setup);
// The same for a caller that knows already which of its items are held in stock: reads the bills
// alone.
slip_item_facts read_slip_item_facts(db::connection& c, int company, QSet<QString> in_stock, const sale_setup& setup);
// The same in two steps, for a caller that runs the first reads beside reads of its own
// (for_item_codes_together over the invoice's items): the items' marks and the bills of every
// item, read into `into`; then the facts from them (the bills of the parts are read then, when a
// bill names any).
struct slip_item_rows {
    QSet<QString> in_stock;
    bills first_level;
};
std::vector<item_code_read> slip_item_reads(int company, const sale_setup& setup, slip_item_rows& into);
slip_item_facts slip_item_facts_from(db::connection& c, int company, slip_item_rows rows, const sale_setup& setup);
// The same for a caller that knows already which of its items are held in stock (puts them in
// `into.in_stock`): the read of their bills alone (none under the setting `product` 1), to run
// over those items, then slip_item_facts_from; as read_slip_item_facts with `in_stock` reads them.
std::vector<item_code_read> slip_bill_reads(int company, const sale_setup& setup, slip_item_rows& into);

// The issue slip request of the stored invoice (its serial fixed, its number as the user typed it,
// which the usage-log text shows). A line issues goods when its
// item is held in stock (the item's `khadamat` mark is 0); those lines are numbered from 0 in
// their order and every slip line made from one of them carries that number. Each issued item
// takes the invoice line's unit price, (amount − takhfif − takhfif_s) / quantity rounded, as
// its sale price. An invoice without such lines gives a request without lines (no slip).
// Reads the items' marks and the bills of materials (`stock_product`) of the invoice's company.
documents::slip_request sale_slip_request(db::connection& c, const sale_invoice& invoice, const sale_setup& setup,
                                          const QString& user_name, qint64 user_serial);
// The same from facts read beforehand (of the same lines' items).
documents::slip_request sale_slip_request(const sale_invoice& invoice, const QString& user_name, qint64 user_serial,
                                          const slip_item_facts& facts);

// The product of quantities, as the slip's two-decimal columns keep it: rounded to hundredths,
// halves away from zero (a sold quantity times the quantities of a bill of materials).
core::quantity product_of(std::initializer_list<core::quantity> factors);

// The usage-log text of an issued invoice, the same in the sales and the stock logs.
QString sale_slip_usage_text(const documents::slip_number& slip, const sale_invoice& invoice);

}  // namespace sales
