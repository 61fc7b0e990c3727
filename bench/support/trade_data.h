#pragma once

// Trade data for benchmarks: a company's items, persons, warehouses, sales centres, chart of
// accounts and sales and stock settings, and invoices to save or to store straight away. Every
// value follows from the seed, so two runs with the same options write the same rows on either
// back-end. The master data goes in through the connection's bulk path (db::row_batch): 10,000
// items and 10,000 persons take well under a second on SQLite.
//
//   db::connection& c = ...;                  // a fiscal year the schema sequence has built
//   const bench::trade_catalogue cat = bench::fill_trade_data(c, {});
//   const bench::trade_invoice inv = bench::make_invoice(cat, 0, 10, bench::spread_date(0, 20000));

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <vector>

#include "bench_support.h"

namespace db {
class connection;
}

namespace bench {

// What fill_trade_data writes. The defaults give a company that posts a voucher and issues a
// stock slip for every new invoice, with stock enough for many thousand invoices.
struct trade_options {
    quint64 seed = 17;
    int company = 1;
    int items = size(10000, 200);  // a few hundred in the test command's run
    int persons = size(10000, 200);
    int warehouses = 3;
    int centers = 2;
    int service_every = 0;              // every n-th item is a service (`khadamat` 1); 0: none
    int groups = 0;                     // items in this many groups (`band` "گروه n"), the i-th
                                        // item (from 0) in group i % groups + 1; 0: no group
    qint64 opening_quantity = 1000000;  // stock of every goods item in every warehouse; 0: none
    QString opening_date = QStringLiteral("1403/01/01");
    // The company's value-added-tax entry in its list of additions and deductions
    // (`sale_add_menus`): `vat_percent` percent, of which `vat_levy` goes to the levy account and
    // `vat_tax` to the tax account. 0: no entry.
    int vat_percent = 10;
    int vat_levy = 1;
    int vat_tax = 9;

    // Sales settings (`sale_setup`).
    int auto_final = 1;            // new invoices are stored final
    int auto_hasab = 1;            // ... with their accounting voucher
    int auto_rasead = 1;           // ... and their stock issue slip
    int control_inventory = 1;     // 1 final stock, 2 final and non-final, 0 no check
    int control_no_inventory = 1;  // 2 stock of the whole company, else of the warehouse
    int factor_tolid = 1;          // the system numbers the invoices
    int control_date = 1;          // dates follow the serials
    int control_factor = 1;        // numbers follow the serials
    int factor_repead = 1;         // a number is used once
    QString posting_pattern = QStringLiteral("نوع اول");
    // Stock settings (`stock_setup`).
    int stock_control_date = 1;
    int barg = 1;  // slip sheets counted per nature of movement
};

struct trade_item {
    QString number;  // `stock_part.number`
    QString name;
    qint64 price = 0;  // rials
    bool service = false;
};

struct trade_person {
    QString serial;  // `file_person.serial`
    QString name, family;
    QString hasab;  // detail account
};

// What was written: the codes invoices pick from, and the accounts of the settings.
struct trade_catalogue {
    quint64 seed = 0;
    int company = 1;
    std::vector<trade_item> items;
    std::vector<trade_person> persons;
    std::vector<QString> warehouses;  // `stock_stock.serial`
    std::vector<QString> centers;     // `center.center_code`
    QString buyer_ledger;             // `sale_setup.moein1`
    QString sales_ledger;             // the centres' `moein1`
    QString discount_ledger;          // `sale_setup.moein_takhfif`
    QString stock_ledger;             // the warehouses' `moein`
    QString levy_ledger, tax_ledger;  // the value-added-tax entry's `moein` and `moein1`
    QString vat_serial;               // code of the value-added-tax entry; '' when there is none
    int vat_percent = 0, vat_levy = 0, vat_tax = 0;
    QString opening_date;
};

// Writes the master data and settings of `o.company` into a fiscal year the schema sequence has
// built (items `stock_part`, persons `file_person`, warehouses `stock_stock`, centres `center`,
// the chart `hasab_hasab`, the value-added-tax entry of `sale_add_menus`, `sale_setup`,
// `stock_setup`, `hasab_setup`, and an opening stock
// receipt per warehouse in `stock_book`/`stock_book_radif`), in one transaction; on PostgreSQL,
// outside a transaction of `c`, the items, the persons and the chart each in a transaction of its
// own, beside the rest (write_beside). The company's earlier rows of those tables are not
// removed: call it once per company.
trade_catalogue fill_trade_data(db::connection& c, const trade_options& o);
// The catalogue fill_trade_data writes for `o`, without writing: what another client of the same
// data picks its codes from.
trade_catalogue make_trade_catalogue(const trade_options& o);

struct trade_line {
    QString part;
    qint64 quantity = 0;
    qint64 fee = 0;      // rials per unit
    qint64 amount = 0;   // quantity × fee
    qint64 takhfif = 0;  // discount of the line, rials
    // Written only with stored_invoices::points_and_currency: the item's points per unit
    // (`amtiyaz`), and the line's foreign currency (`no_dollar`, '' for none) with its amount in
    // hundredths (`dollar`).
    qint64 points = 0;
    QString currency;
    qint64 currency_cents = 0;
};

struct trade_invoice {
    QString date;
    QString person;  // buyer's `serial`
    QString stock;   // warehouse
    QString center;  // sales centre
    QString factor;  // printed number (`factor`) insert_invoices stores; empty: the serial
    std::vector<trade_line> lines;
    qint64 sum_amount() const;
    qint64 sum_takhfif() const;
};

// The invoice number `index` (0-based) of the catalogue's sequence: buyer, warehouse, centre and
// `lines` distinct items with quantities from 1 to 10 at the item's price; about one line in
// eight has a discount of 5 percent. The same catalogue and index always give the same invoice.
trade_invoice make_invoice(const trade_catalogue& cat, qint64 index, int lines, const QString& date);

// The date of invoice `index` of `count` spread evenly over the Solar Hijri year `year`
// ("1403/01/01" to "1403/12/29"), never decreasing with the index.
QString spread_date(qint64 index, qint64 count, int year = 1403);

// What insert_invoices writes besides the lines and their totals.
struct stored_invoices {
    qint64 first_serial = 1;
    int kind = 1;                      // `no_sanad` of headers and lines: 1 invoices, 3 pro-formas, 7 returns
    bool net_total = false;            // `sum_amount_f` the total less the discounts; else 0
    bool own_issue = false;            // `sanad_stock` the invoice's own serial (an issue slip of that serial); else 0
    bool points_and_currency = false;  // the lines' `amtiyaz`, `no_dollar` and `dollar` from theirs; else the defaults
};

// Runs `writes` at once on PostgreSQL, the first on `c` and each other on a connection of its own
// to the same database, opened for it in a thread of its own and closed after it: the server runs
// one connection's statements on one core, so that writes into different tables that need none
// of one another's rows take as long as the longest rather than their sum. Each write ends its
// own transactions, so `c` may not be inside one. On SQLite (one writer at a time) they run on
// `c` one after another, in order. A failing write throws once all of them ended.
void write_beside(db::connection& c, const std::vector<std::function<void(db::connection&)>>& writes);

// Runs `load`, a bulk write into `tables`, with their indexes dropped, and makes the indexes again
// once it has ended: an index made over the rows at once is a sort of them, where rows written
// into an index one by one each look for their place in it (on SQLite through a small page
// cache). Indexes that hold a key or a unique constraint of PostgreSQL stay. On PostgreSQL `c`
// may not be inside a transaction, and each table's indexes are made on a connection of its own
// (write_beside). A load that fails leaves the indexes dropped.
void load_without_indexes(db::connection& c, const QStringList& tables, const std::function<void()>& load);

// Every table's statistics, as ANALYZE gathers them, once a benchmark's data is written: on
// PostgreSQL the largest tables each on a connection of its own and the rest together
// (write_beside), on SQLite in one ANALYZE. PostgreSQL also vacuums them, as its autovacuum does
// a table soon after such a fill: the reads then find the pages marked all-visible, as on a
// server at work, rather than as the autovacuum's timing left them.
void gather_statistics(db::connection& c);

// Stores invoices straight into `sale_book` and `sale_book_radif` (final, without voucher or
// slip), serials from `o.first_serial` on: data for benchmarks that read invoices rather than
// save them. Each table in one transaction; on PostgreSQL, outside a transaction of `c`, the
// headers go in beside the lines (write_beside).
void insert_invoices(db::connection& c, const trade_catalogue& cat, const std::vector<trade_invoice>& invoices,
                     const stored_invoices& o = {});

}  // namespace bench
