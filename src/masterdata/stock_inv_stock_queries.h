#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace db {
class connection;
}

// Stock of an item per warehouse and the buildable quantity of a composite product, computed
// from the warehouse documents and the bills of materials.
namespace masterdata {

struct warehouse_stock_row {
    QString stock;  // warehouse code
    QString stock_name;
    qint64 inv_f = 0;    // final documents, hundredths
    qint64 inv = 0;      // documents not yet final, hundredths
    qint64 sum_inv = 0;  // both, hundredths
};

// One row per warehouse that has a line of the item (cancelled documents count in no sum but
// still give their warehouse a row), in warehouse-code order.
std::vector<warehouse_stock_row> stock_per_warehouse(db::connection& c, int company, const QString& item);

// How many whole units of `product` the final stock of its components allows: for each
// component (a component with a bill of its own is replaced by that bill's rows, one level
// deep) the final stock divided by the need, exactly; the smallest of these, the fraction dropped; 0
// without a bill. Computed in memory, so sessions never share work rows.
qint64 producible_quantity(db::connection& c, int company, const QString& product);

struct product_row {
    QString number, name, unit;
};
// Items of the company that have a bill of materials.
std::vector<product_row> composite_products(db::connection& c, int company);

}  // namespace masterdata
