/*
 * Makes a trading company's base data and sales invoices from a seed and writes them to either
 * back-end. The catalogue is computed in memory first; the base tables are written from it, and
 * invoices are drawn from the same catalogue, so the items, persons, warehouses and centres they
 * name are ones it holds. On PostgreSQL the work is split by table over several connections, which
 * needs a calling connection outside a transaction; otherwise it runs in turn on the caller's
 * connection. Indexes can be set aside during a load, and statistics are gathered once the rows
 * are in.
 */
#include "trade_data.h"

#include <QStringList>
#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/db/connection.h"
#include "platform/db/row_batch.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"

namespace bench {

namespace {

// splitmix64: a small generator whose sequence is the same on every platform (the standard
// library's distributions are not).
class random_source {
public:
    explicit random_source(quint64 seed) : state_(seed) {}
    // The state moves by a fixed odd step and the result is mixed from a copy of it, so the
    // sequence depends on the seed and the number of calls alone. The unsigned arithmetic is meant
    // to wrap.
    quint64 next() {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A number from 0 to n - 1.
    qint64 below(qint64 n) { return n <= 0 ? 0 : qint64(next() % quint64(n)); }
    // Both ends are included: between(1, 10) is 1 + below(10), so 1 to 10. A range with `hi` below
    // `lo` gives `lo` and draws nothing from the generator, because below() answers 0 without
    // calling next().
    qint64 between(qint64 lo, qint64 hi) { return lo + below(hi - lo + 1); }

private:
    quint64 state_;
};

// Rows of one table written through the connection's bulk path (db::row_batch): multi-row
// INSERTs sent together on PostgreSQL, one kept statement per row on SQLite.
class bulk_insert {
public:
    // For three columns this makes "INSERT INTO t (a, b, c)" and the row pattern "(?,?,?)". Values
    // are bound by position, so each row given to add() has to hold as many values as there are
    // columns, in the same order.
    bulk_insert(db::connection& c, const QString& table, const QStringList& columns)
        : rows_(c,
                QStringLiteral("INSERT INTO %1 (%2)").arg(c.sql().quote(table), c.sql().quote_list(columns)),
                QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                    QLatin1Char(')')) {}
    void add(const db::binds& row) { rows_.add(row); }
    // Sends the rows the batch still holds. Each writer calls it after its last add() and before
    // the transaction commits, so that the tail of the table goes in with the rest.
    void finish() { rows_.flush(); }

private:
    db::row_batch rows_;
};

// An empty text that binds as '' rather than NULL.
const QString blank = QStringLiteral("");

// Zero-padded decimal text: padded(7, 3) is "007". The width is a minimum, so a longer number is
// kept whole: padded(12345, 3) is "12345".
QString padded(qint64 n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); }

// Level parts of an account code as the chart keeps them (`number1` to `number5`), for a
// ledger code "CCC-LL" (three-character group, a separator, the ledger part) or a detail code.
struct account_parts {
    QString n1, n2, n3, n4, n5;
};

// "103-01" gives "1", "10", "103" and "01": each of the first three parts is a longer prefix of
// the group, and mid(4) steps over the separator. A group code of another length would put the
// cuts in the wrong places.
account_parts ledger_parts(const QString& code) {
    return {code.left(1), code.left(2), code.left(3), code.mid(4), blank};
}

// The names in these lists are picked by a drawn index, so adding, removing or reordering one
// changes the catalogue that a given seed makes.
const QStringList first_names = {QStringLiteral("علي"),   QStringLiteral("محمد"),  QStringLiteral("زهرا"),
                                 QStringLiteral("فاطمه"), QStringLiteral("حسين"),  QStringLiteral("مريم"),
                                 QStringLiteral("رضا"),   QStringLiteral("سارا"),  QStringLiteral("مهدي"),
                                 QStringLiteral("نرگس")};
const QStringList family_names = {QStringLiteral("احمدي"),  QStringLiteral("رضايي"),  QStringLiteral("كريمي"),
                                  QStringLiteral("حسيني"),  QStringLiteral("موسوي"),  QStringLiteral("جعفري"),
                                  QStringLiteral("صادقي"),  QStringLiteral("نوري"),   QStringLiteral("قاسمي"),
                                  QStringLiteral("طاهري")};
const QStringList item_kinds = {QStringLiteral("پيچ"),    QStringLiteral("مهره"),  QStringLiteral("لوله"),
                                QStringLiteral("شير"),    QStringLiteral("كابل"),  QStringLiteral("لامپ"),
                                QStringLiteral("رنگ"),    QStringLiteral("چسب"),   QStringLiteral("ورق"),
                                QStringLiteral("پروفيل")};
const QStringList units = {QStringLiteral("عدد"), QStringLiteral("متر"), QStringLiteral("كيلو"), QStringLiteral("بسته")};

// Writes the chart in three levels: groups at level 3, ledgers at level 4 and detail accounts at
// level 5. Groups and ledgers fill the first number columns with their prefixes, while a detail
// account leaves those blank and repeats its whole code in `number5`.
void write_accounts(db::connection& c, const trade_catalogue& cat, const trade_options& o) {
    bulk_insert chart(c, QStringLiteral("hasab_hasab"),
                      {QStringLiteral("company"), QStringLiteral("number"), QStringLiteral("name"),
                       QStringLiteral("number1"), QStringLiteral("number2"), QStringLiteral("number3"),
                       QStringLiteral("number4"), QStringLiteral("number5"), QStringLiteral("level_hasab"),
                       QStringLiteral("active"), QStringLiteral("taf_ok"), QStringLiteral("person")});
    struct group {
        QString code, name;
    };
    // These codes are the first three characters of the ledger codes set in make_trade_catalogue;
    // a ledger such as "205-02" has its parent here under "205". A ledger in a new group needs a
    // row in this list as well.
    const group groups[] = {{QStringLiteral("103"), QStringLiteral("حسابهاي دريافتني")},
                            {QStringLiteral("105"), QStringLiteral("موجودي كالا")},
                            {QStringLiteral("205"), QStringLiteral("ماليات و عوارض پرداختني")},
                            {QStringLiteral("601"), QStringLiteral("فروش")},
                            {QStringLiteral("602"), QStringLiteral("تخفيفات فروش")}};
    for (const group& g : groups)
        chart.add({o.company, g.code, g.name, g.code.left(1), g.code.left(2), g.code, blank, blank, 3, 1, 0,
                   blank});
    const std::pair<QString, QString> ledgers[] = {{cat.buyer_ledger, QStringLiteral("بدهكاران تجاري")},
                                                   {cat.stock_ledger, QStringLiteral("كالاي انبار")},
                                                   {cat.sales_ledger, QStringLiteral("فروش كالا")},
                                                   {cat.discount_ledger, QStringLiteral("تخفيف فروش")},
                                                   {cat.levy_ledger, QStringLiteral("عوارض ارزش افزوده")},
                                                   {cat.tax_ledger, QStringLiteral("ماليات ارزش افزوده")}};
    for (const auto& [code, name] : ledgers) {
        const account_parts p = ledger_parts(code);
        chart.add({o.company, code, name, p.n1, p.n2, p.n3, p.n4, blank, 4, 1, 1, blank});
    }
    // A person's detail account carries the person's serial in the last column, and file_person
    // holds the account code in `hasab`, so the two tables point at each other.
    for (const trade_person& p : cat.persons)
        chart.add({o.company, p.hasab, p.name + QLatin1Char(' ') + p.family, blank, blank, blank, blank,
                   p.hasab, 5, 1, 0, p.serial});
    // Centre accounts run from 90001 in the order of the list, and write_places works out the same
    // number again for `taf1`, so both have to change together. Persons' codes start at 10001,
    // which keeps the two ranges apart up to 80,000 persons.
    for (size_t i = 0; i < cat.centers.size(); ++i)
        chart.add({o.company, padded(90001 + qint64(i), 5), QStringLiteral("مركز فروش %1").arg(i + 1), blank,
                   blank, blank, blank, padded(90001 + qint64(i), 5), 5, 1, 0, blank});
    chart.finish();
}

// Writes one settings row each for sales, stock and accounts. The placeholders are mixed with
// fixed values in the statements, so the bound list skips the columns given as literals.
void write_settings(db::connection& c, const trade_catalogue& cat, const trade_options& o) {
    c.exec(QStringLiteral(R"(INSERT INTO "sale_setup" ("company", "auto_final", "auto_hasab", "auto_rasead",
                                 "control_inventory", "control_no_inventory", "factor_tolid", "control_date",
                                 "control_factor", "factor_repead", "no_sanad", "moein1", "moein_takhfif",
                                 "taf_takhfif", "taf_person", "product")
                             VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0, 0))"),
           {o.company, o.auto_final, o.auto_hasab, o.auto_rasead, o.control_inventory, o.control_no_inventory,
            o.factor_tolid, o.control_date, o.control_factor, o.factor_repead, o.posting_pattern, cat.buyer_ledger,
            cat.discount_ledger});
    c.exec(QStringLiteral(R"(INSERT INTO "stock_setup" ("company", "anbar_gardan", "control_date", "barg",
                                 "control_inventory", "lot_number")
                             VALUES (?, 0, ?, ?, ?, 0))"),
           {o.company, o.stock_control_date, o.barg, o.control_inventory});
    c.exec(QStringLiteral(R"(INSERT INTO "hasab_setup" ("company", "col_width") VALUES (?, 3))"), {o.company});
    // make_trade_catalogue sets the serial when the rate is above zero, so a catalogue without tax
    // gets no addition row. The levy ledger goes with the levy share and the tax ledger with the
    // tax share.
    if (!cat.vat_serial.isEmpty())
        c.exec(QStringLiteral(R"(INSERT INTO "sale_add_menus" ("company", "serial", "name", "no_add", "percent_add",
                                     "num_add", "arzesh", "mabna", "mabna_takhfif", "takhfif", "moein", "taf",
                                     "moein1", "taf1", "zarib24", "zarib36")
                                 VALUES (?, ?, ?, 1, ?, 0, 1, 1, 0, 0, ?, '', ?, '', ?, ?))"),
               {o.company, cat.vat_serial, QStringLiteral("ماليات بر ارزش افزوده"), cat.vat_percent, cat.levy_ledger,
                cat.tax_ledger, cat.vat_levy, cat.vat_tax});
}

// One receipt (`no_sanad` 1, final) per warehouse holding `opening_quantity` of every goods item;
// none when it is 0. The amount columns that a column upgrade left without a default are written
// as 0.
void write_opening_stock(db::connection& c, const trade_catalogue& cat, const trade_options& o) {
    if (o.opening_quantity <= 0) return;
    bulk_insert heads(c, QStringLiteral("stock_book"),
                      {QStringLiteral("company"), QStringLiteral("no_sanad"), QStringLiteral("serial"),
                       QStringLiteral("date"), QStringLiteral("in_out"), QStringLiteral("stock"), QStringLiteral("final"),
                       QStringLiteral("final_acc"), QStringLiteral("batel"), QStringLiteral("person_save"),
                       QStringLiteral("barg")});
    bulk_insert lines(c, QStringLiteral("stock_book_radif"),
                      {QStringLiteral("company"), QStringLiteral("no_sanad"), QStringLiteral("serial"),
                       QStringLiteral("radif"), QStringLiteral("part"), QStringLiteral("center"),
                       QStringLiteral("projeh"), QStringLiteral("i_quantity"), QStringLiteral("i_fee"),
                       QStringLiteral("i_amount"), QStringLiteral("quantity"), QStringLiteral("fee"),
                       QStringLiteral("amount"), QStringLiteral("o_quantity"), QStringLiteral("o_fee"),
                       QStringLiteral("o_fee_sec"), QStringLiteral("o_fee_center"), QStringLiteral("o_fee_projeh"),
                       QStringLiteral("o_amount"), QStringLiteral("fifo"), QStringLiteral("fifo_sec"),
                       QStringLiteral("lifo"), QStringLiteral("lifo_sec")});
    for (size_t w = 0; w < cat.warehouses.size(); ++w) {
        // The serial is the warehouse's place in the list counted from 1; the header and its lines
        // share it, and it is also the header's `barg`.
        const qint64 serial = qint64(w) + 1;
        heads.add({o.company, 1, serial, o.opening_date, QStringLiteral("موجودي اول دوره"), cat.warehouses[w], 1, 1, 0,
                   QStringLiteral("محک"), serial});
        // Line numbers start at 0 in each warehouse and count goods alone, so a skipped service
        // leaves no gap. Invoice lines, in contrast, are numbered from 1.
        qint64 radif = 0;
        for (const trade_item& it : cat.items) {
            if (it.service) continue;
            // Opening stock is valued at half the sale price. Prices are whole hundreds, so the
            // halving is exact and the amount equals quantity times fee: 100 pieces at a price of
            // 30,000 give a fee of 15,000 and an amount of 1,500,000.
            const qint64 amount = o.opening_quantity * it.price / 2;
            lines.add({o.company, 1, serial, radif++, it.number, QStringLiteral("0"), QStringLiteral("0"),
                       o.opening_quantity, it.price / 2, amount, o.opening_quantity, it.price / 2, amount, 0, 0, 0,
                       0, 0, 0, 0, 0, 0, 0});
        }
    }
    heads.finish();
    lines.finish();
}

void write_items(db::connection& c, const trade_catalogue& cat, const trade_options& o) {
    bulk_insert items(c, QStringLiteral("stock_part"),
                      {QStringLiteral("company"), QStringLiteral("number"), QStringLiteral("name"),
                       QStringLiteral("unit"), QStringLiteral("tabag"), QStringLiteral("price"),
                       QStringLiteral("active"), QStringLiteral("active_stock"), QStringLiteral("active_sale"),
                       QStringLiteral("khadamat"), QStringLiteral("f_quantity"), QStringLiteral("quantity"),
                       QStringLiteral("band")});
    for (size_t i = 0; i < cat.items.size(); ++i) {
        const trade_item& it = cat.items[i];
        // This total has to agree with the receipts of write_opening_stock: an opening quantity of
        // 100 in each of 3 warehouses makes 300. Services are left out there, so they hold 0 here.
        const qint64 stock = it.service ? 0 : o.opening_quantity * qint64(cat.warehouses.size());
        // Unit, `tabag` and group follow from the item's position, without a draw. With 50 groups
        // the items at index 0 and 50 both fall in group 1 and the one at index 49 in group 50;
        // with no groups the column stays blank.
        items.add({o.company, it.number, it.name, units[int(i % size_t(units.size()))],
                   QStringLiteral("طبقه %1").arg(i % 20), it.price, 1, it.service ? 0 : 1, 1, it.service ? 1 : 0,
                   stock, 0,
                   o.groups > 0 ? QStringLiteral("گروه %1").arg(int(i % size_t(o.groups)) + 1) : blank});
    }
    items.finish();
}

void write_persons(db::connection& c, const trade_catalogue& cat, const trade_options& o) {
    bulk_insert persons(c, QStringLiteral("file_person"),
                        {QStringLiteral("company"), QStringLiteral("serial"), QStringLiteral("date"),
                         QStringLiteral("name"), QStringLiteral("family"), QStringLiteral("laghab"),
                         QStringLiteral("city"), QStringLiteral("hasab"), QStringLiteral("active"),
                         QStringLiteral("buyer"), QStringLiteral("seller"), QStringLiteral("no_person"),
                         QStringLiteral("mobile")});
    for (size_t i = 0; i < cat.persons.size(); ++i) {
        const trade_person& p = cat.persons[i];
        // The mobile number is "0912" and the person's position in seven digits, so the first
        // person has 09120000001 and no two share a number below ten million persons. Cities
        // repeat after every 30 persons.
        persons.add({o.company, p.serial, o.opening_date, p.name, p.family, blank,
                     QStringLiteral("شهر %1").arg(i % 30), p.hasab, 1, 1, 0, 1,
                     QStringLiteral("0912%1").arg(qint64(i) + 1, 7, 10, QLatin1Char('0'))});
    }
    persons.finish();
}

// The warehouses and the sales centres.
void write_places(db::connection& c, const trade_catalogue& cat, const trade_options& o) {
    bulk_insert stocks(c, QStringLiteral("stock_stock"),
                       {QStringLiteral("company"), QStringLiteral("serial"), QStringLiteral("name"),
                        QStringLiteral("moein"), QStringLiteral("taf"), QStringLiteral("debit"),
                        QStringLiteral("credit")});
    for (size_t w = 0; w < cat.warehouses.size(); ++w)
        stocks.add({o.company, cat.warehouses[w], QStringLiteral("انبار %1").arg(w + 1), cat.stock_ledger, blank,
                    0, 0});
    stocks.finish();

    bulk_insert centers(c, QStringLiteral("center"),
                        {QStringLiteral("company"), QStringLiteral("center_code"), QStringLiteral("center_name"),
                         QStringLiteral("moein1"), QStringLiteral("taf1")});
    // Each centre posts to the sales ledger with a detail account of its own, the one
    // write_accounts opened for the same position.
    for (size_t k = 0; k < cat.centers.size(); ++k)
        centers.add({o.company, cat.centers[k], QStringLiteral("مركز فروش %1").arg(k + 1), cat.sales_ledger,
                     padded(90001 + qint64(k), 5)});
    centers.finish();
}

}  // namespace

// Builds the catalogue from the options without a database, so a program can make it again for
// data that is already stored. The draws come in a fixed order, two for each item and then two for
// each person; an extra draw, or another number of items, changes the names of the persons that
// follow.
trade_catalogue make_trade_catalogue(const trade_options& o) {
    trade_catalogue cat;
    // The seed travels with the catalogue because make_invoice derives each invoice's generator
    // from it.
    cat.seed = o.seed;
    cat.company = o.company;
    cat.buyer_ledger = QStringLiteral("103-01");
    cat.stock_ledger = QStringLiteral("105-01");
    cat.sales_ledger = QStringLiteral("601-01");
    cat.discount_ledger = QStringLiteral("602-01");
    cat.levy_ledger = QStringLiteral("205-01");
    cat.tax_ledger = QStringLiteral("205-02");
    if (o.vat_percent > 0) {
        cat.vat_serial = QStringLiteral("1");
        cat.vat_percent = o.vat_percent;
        cat.vat_levy = o.vat_levy;
        cat.vat_tax = o.vat_tax;
    }
    cat.opening_date = o.opening_date;

    random_source rnd(o.seed);
    // A negative count would turn into a huge size in the conversion; taken as 0 it reserves
    // nothing, and the loop below does not run either.
    cat.items.reserve(size_t(std::max(0, o.items)));
    for (int i = 1; i <= o.items; ++i) {
        trade_item it;
        it.number = padded(i, 6);
        it.name = QStringLiteral("%1 نوع %2").arg(item_kinds[int(rnd.below(item_kinds.size()))]).arg(i);
        it.price = rnd.between(10, 50000) * 100;  // 1,000 to 5,000,000 rials, whole hundreds
        // Services fall at regular numbers: with `service_every` 5 they are items 5, 10, 15 and so
        // on, and with 0 there are none.
        it.service = o.service_every > 0 && i % o.service_every == 0;
        cat.items.push_back(it);
    }
    cat.persons.reserve(size_t(std::max(0, o.persons)));
    for (int i = 1; i <= o.persons; ++i) {
        trade_person p;
        p.serial = QString::number(i);
        p.name = first_names[int(rnd.below(first_names.size()))];
        // The number at the end keeps family names distinct although the list holds ten of them.
        p.family = family_names[int(rnd.below(family_names.size()))] + QLatin1Char(' ') + QString::number(i);
        p.hasab = padded(10000 + i, 5);
        cat.persons.push_back(p);
    }
    // Warehouses are named "001", "002" and on, centres "101", "102" and on; both are texts and
    // are stored as such in the invoices.
    for (int w = 1; w <= o.warehouses; ++w) cat.warehouses.push_back(padded(w, 3));
    for (int k = 1; k <= o.centers; ++k) cat.centers.push_back(QString::number(100 + k));
    return cat;
}

// Makes the catalogue, writes its tables and answers it. On one connection the six parts share a
// transaction and go in together or not at all; on PostgreSQL outside a transaction they form four
// separate ones, so one part may be committed although another failed.
trade_catalogue fill_trade_data(db::connection& c, const trade_options& o) {
    const trade_catalogue cat = make_trade_catalogue(o);
    using part = void (*)(db::connection&, const trade_catalogue&, const trade_options&);
    // Wraps a list of writers into one job with its own transaction. The job refers to the
    // catalogue and the options in this function's frame, so it has to finish before the function
    // returns, which write_beside ensures by joining its threads. If a writer throws, the commit
    // is not reached.
    const auto in_one_transaction = [&cat, &o](std::vector<part> parts) {
        return [&cat, &o, parts = std::move(parts)](db::connection& on) {
            db::transaction tx(on);
            for (const part write : parts) write(on, cat, o);
            tx.commit();
        };
    };
    if (c.kind() == db::backend::postgres && c.transaction_depth() == 0) {
        // The server reads one connection's rows on one core: the large tables go in beside one
        // another, each table still written by one connection in the order below.
        write_beside(c, {in_one_transaction({write_places, write_settings, write_opening_stock}),
                         in_one_transaction({write_items}), in_one_transaction({write_persons}),
                         in_one_transaction({write_accounts})});
        return cat;
    }
    in_one_transaction(
        {write_items, write_persons, write_places, write_accounts, write_settings, write_opening_stock})(c);
    return cat;
}

// The gross total, before discounts; add_head subtracts sum_takhfif() from it where the net is
// wanted.
qint64 trade_invoice::sum_amount() const {
    qint64 s = 0;
    for (const trade_line& l : lines) s += l.amount;
    return s;
}

qint64 trade_invoice::sum_takhfif() const {
    qint64 s = 0;
    for (const trade_line& l : lines) s += l.takhfif;
    return s;
}

// Draws invoice `index` in a fixed order: person, warehouse, centre, the items, then quantity and
// discount for each line. The same catalogue, index and line count give the same invoice,
// whichever others are made. An empty list in the catalogue leaves its field unset and takes no
// draw.
trade_invoice make_invoice(const trade_catalogue& cat, qint64 index, int lines, const QString& date) {
    // Each invoice has a generator of its own, so that invoice n does not depend on the ones before.
    random_source rnd(cat.seed * 0x100000001B3ULL + quint64(index) * 0x9E3779B97F4A7C15ULL + 1);
    trade_invoice inv;
    inv.date = date;
    if (!cat.persons.empty()) inv.person = cat.persons[size_t(rnd.below(qint64(cat.persons.size())))].serial;
    if (!cat.warehouses.empty()) inv.stock = cat.warehouses[size_t(rnd.below(qint64(cat.warehouses.size())))];
    if (!cat.centers.empty()) inv.center = cat.centers[size_t(rnd.below(qint64(cat.centers.size())))];
    const qint64 available = qint64(cat.items.size());
    std::vector<size_t> chosen;
    // The limit is the smaller of the wanted lines and the items there are, since items may not
    // repeat: 5 lines from a catalogue of 3 items give 3. Without it the loop would look for a
    // fourth item for ever.
    while (qint64(chosen.size()) < std::min<qint64>(lines, available)) {
        const size_t k = size_t(rnd.below(available));
        if (std::find(chosen.begin(), chosen.end(), k) != chosen.end()) continue;  // one line per item
        chosen.push_back(k);
    }
    for (size_t k : chosen) {
        const trade_item& it = cat.items[k];
        trade_line l;
        l.part = it.number;
        l.quantity = rnd.between(1, 10);
        l.fee = it.price;
        l.amount = l.quantity * l.fee;
        // About one line in eight has a discount of 5 percent. Amounts are multiples of 100, so
        // the division leaves no remainder: 200,000 gives 10,000.
        if (rnd.below(8) == 0) l.takhfif = l.amount / 20;
        inv.lines.push_back(l);
    }
    return inv;
}

// Spreads `count` documents evenly over the year, with dates that never go back as the index
// grows. Index 50,000 of 100,000 is day 182 counted from 0; five months of 31 days take 155 of
// them, and the 27 left make day 28 of month 6, written "06/28" after the year.
QString spread_date(qint64 index, qint64 count, int year) {
    const qint64 days = 365;  // 6 × 31 + 5 × 30 + 29: valid in every year
    qint64 d = count > 0 ? index * days / count : 0;
    // An index outside the range lands on the first or the last day. The limit also ends the loop
    // below: day 364 leaves 28 for month 12, which is under its 29 days.
    d = std::clamp<qint64>(d, 0, days - 1);
    int month = 1;
    while (true) {
        const int length = month <= 6 ? 31 : (month <= 11 ? 30 : 29);
        if (d < length) break;
        d -= length;
        ++month;
    }
    return QStringLiteral("%1/%2/%3").arg(year).arg(month, 2, 10, QLatin1Char('0')).arg(d + 1, 2, 10, QLatin1Char('0'));
}

// Runs the writes at the same time, the first on `c` in the calling thread and each other one on a
// connection and thread of its own. On SQLite, or with fewer than two writes, they run in order on
// `c`. Concurrent writes do not see each other's uncommitted rows, so none may depend on another.
// All threads have ended on return, so writes may refer to the caller's variables.
void write_beside(db::connection& c, const std::vector<std::function<void(db::connection&)>>& writes) {
    if (c.kind() != db::backend::postgres || writes.size() < 2) {
        for (const auto& write : writes) write(c);
        return;
    }
    if (c.transaction_depth() > 0) throw std::logic_error("write_beside: the connection is inside a transaction");
    // Qt's driver wants a connection used only in the thread that opened it.
    std::vector<std::exception_ptr> failed(writes.size());
    std::vector<std::thread> others;
    others.reserve(writes.size() - 1);
    // `k` is captured by value because the loop goes on changing it, and the parameters are copied
    // here so that the new threads do not touch `c`.
    for (size_t k = 1; k < writes.size(); ++k)
        others.emplace_back([&, k, params = c.params()] {
            // An exception that left the thread's function would end the program, so it is stored
            // in the slot of this write. Each thread has its own slot, which makes a lock
            // unnecessary. Opening the connection is inside the block too, so a refused connection
            // is reported the same way.
            try {
                const std::unique_ptr<db::connection> own = db::connection::open(params);
                writes[k](*own);
            } catch (...) {
                failed[k] = std::current_exception();
            }
        });
    // The exception is held back until the threads are joined: leaving at once would destroy
    // running std::thread objects, which ends the program, while they still use `writes` and
    // `failed`.
    try {
        writes[0](c);
    } catch (...) {
        failed[0] = std::current_exception();
    }
    for (std::thread& t : others) t.join();
    // The failure with the lowest position is thrown and later ones are dropped. What the other
    // writes have committed stays in the database.
    for (const std::exception_ptr& e : failed)
        if (e) std::rethrow_exception(e);
}

// Drops the tables' indexes, runs `load` and makes the indexes again, which costs less than
// updating them row by row. On PostgreSQL, when two or more of the tables have indexes, `c` has to
// be outside a transaction, because the remaking goes through write_beside. An exception from
// `load` goes straight to the caller, before the remaking.
void load_without_indexes(db::connection& c, const QStringList& tables, const std::function<void()>& load) {
    // Each table's indexes: their names as DROP INDEX takes them and the statements that make them.
    std::vector<std::pair<QStringList, QStringList>> kept;
    for (const QString& table : tables) {
        // Indexes that belong to a constraint, such as a primary key, stay in place: PostgreSQL
        // does not let DROP INDEX take them, and SQLite lists its automatic ones with a null
        // `sql`. For the others the database's own text is kept, so they come back with the same
        // definition.
        const db::row_set indexes =
            c.kind() == db::backend::postgres
                ? c.query(QStringLiteral("SELECT i.indexrelid::regclass::text, pg_catalog.pg_get_indexdef(i.indexrelid) "
                                         "FROM pg_catalog.pg_index i WHERE i.indrelid = CAST(? AS regclass) AND NOT "
                                         "EXISTS (SELECT 1 FROM pg_catalog.pg_constraint k WHERE k.conindid = "
                                         "i.indexrelid) ORDER BY 1"),
                          {table})
                : c.query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                         "AND sql IS NOT NULL ORDER BY name"),
                          {table});
        QStringList names, makes;
        for (int i = 0; i < indexes.record_count(); ++i) {
            names << indexes.value_at(i, 0).toString();
            makes << indexes.value_at(i, 1).toString();
        }
        kept.emplace_back(names, makes);
    }
    // The definitions of all tables have been read by now, since a dropped index can no longer be
    // asked for its own. PostgreSQL's regclass text is already quoted where it needs to be, while
    // the plain name from SQLite is quoted here.
    for (const auto& [names, makes] : kept)
        for (const QString& name : names)
            c.exec(QStringLiteral("DROP INDEX %1").arg(c.kind() == db::backend::postgres ? name : c.sql().quote(name)));
    load();
    // One job for each table, not for each index: a table's indexes are built one after another on
    // one connection while other tables go on beside it. Tables that had none get no job, so no
    // connection is opened for them.
    std::vector<std::function<void(db::connection&)>> makes_of_tables;
    for (const auto& entry : kept) {
        const QStringList makes = entry.second;
        if (makes.isEmpty()) continue;
        makes_of_tables.push_back([makes](db::connection& on) {
            // A sort of the whole table in memory rather than in many runs on disk.
            if (on.kind() == db::backend::postgres) on.exec(QStringLiteral("SET maintenance_work_mem = '256MB'"));
            for (const QString& make : makes) on.exec(make);
        });
    }
    write_beside(c, makes_of_tables);
}

// Brings the planner's statistics up to date after a load. On PostgreSQL it uses VACUUM, which the
// server refuses inside a transaction block, so `c` may not be in one. Vacuuming also marks pages
// as visible to all, which index-only scans rely on to skip the table.
void gather_statistics(db::connection& c) {
    if (c.kind() != db::backend::postgres) {
        c.exec(QStringLiteral("ANALYZE"));
        return;
    }
    const db::row_set tables = c.query(
        QStringLiteral("SELECT c.oid::regclass::text FROM pg_catalog.pg_class c WHERE c.relkind IN ('r', 'm', 'p') "
                       "ORDER BY pg_catalog.pg_relation_size(c.oid) DESC, 1"));
    // Tables come largest first. The four largest get a job each and the rest share one, so ten
    // tables make five jobs and at most five connections work at once.
    constexpr int alone = 4;
    std::vector<std::function<void(db::connection&)>> analyses;
    QStringList rest;
    for (int i = 0; i < tables.record_count(); ++i) {
        const QString table = tables.value_at(i, 0).toString();
        if (i < alone)
            analyses.push_back([table](db::connection& on) { on.exec(QStringLiteral("VACUUM (ANALYZE) ") + table); });
        else
            rest << table;
    }
    // With no table named, VACUUM would take the whole database, so the shared job is left out
    // when four tables or fewer were found.
    if (!rest.isEmpty())
        analyses.push_back(
            [rest](db::connection& on) { on.exec(QStringLiteral("VACUUM (ANALYZE) ") + rest.join(QStringLiteral(", "))); });
    write_beside(c, analyses);
}

namespace {

// The tables of stored invoices, each filled through a bulk_insert of its own.
bulk_insert invoice_heads(db::connection& c) {
    // add_head binds by position, so a column added or moved here needs the same change there.
    return bulk_insert(c, QStringLiteral("sale_book"),
                       {QStringLiteral("company"), QStringLiteral("no_sanad"), QStringLiteral("serial"),
                        QStringLiteral("factor"), QStringLiteral("date"), QStringLiteral("in_out"),
                        QStringLiteral("stock"), QStringLiteral("center"), QStringLiteral("person"),
                        QStringLiteral("final"), QStringLiteral("sum_amount"), QStringLiteral("sum_amount_f"),
                        QStringLiteral("sum_takhfif"), QStringLiteral("person_save"), QStringLiteral("sanad_stock")});
}

// `points_and_currency` adds three columns at the end, and add_lines adds their values under the
// same option. Both have to be given the same options, or the values no longer match the columns.
bulk_insert invoice_lines(db::connection& c, const stored_invoices& o) {
    QStringList columns{QStringLiteral("company"), QStringLiteral("no_sanad"), QStringLiteral("serial"),
                        QStringLiteral("radif"),   QStringLiteral("date"),     QStringLiteral("part"),
                        QStringLiteral("quantity"), QStringLiteral("fee"),     QStringLiteral("amount"),
                        QStringLiteral("takhfif"), QStringLiteral("center")};
    if (o.points_and_currency)
        columns << QStringLiteral("amtiyaz") << QStringLiteral("no_dollar") << QStringLiteral("dollar");
    return bulk_insert(c, QStringLiteral("sale_book_radif"), columns);
}

void add_head(bulk_insert& heads, const trade_catalogue& cat, const trade_invoice& inv, qint64 serial,
              const stored_invoices& o) {
    // An invoice without a number of its own takes its serial as the number. The net column is
    // gross less discount, 1,000,000 less 50,000 being 950,000, or 0 without `net_total`; with
    // `own_issue` the last column holds the serial, and otherwise 0.
    heads.add({cat.company, o.kind, serial, inv.factor.isEmpty() ? QString::number(serial) : inv.factor, inv.date,
               QStringLiteral("فروش"), inv.stock, inv.center, inv.person, 1, inv.sum_amount(),
               o.net_total ? inv.sum_amount() - inv.sum_takhfif() : 0, inv.sum_takhfif(), QStringLiteral("محک"),
               o.own_issue ? serial : 0});
}

void add_lines(bulk_insert& rows, const trade_catalogue& cat, const trade_invoice& inv, qint64 serial,
               const stored_invoices& o) {
    qint64 radif = 1;
    for (const trade_line& l : inv.lines) {
        db::binds row{cat.company, o.kind, serial, radif++, inv.date, l.part, l.quantity, l.fee, l.amount, l.takhfif,
                      inv.center};
        if (o.points_and_currency) {
            row.push_back(l.points);
            row.push_back(l.currency.isEmpty() ? blank : l.currency);
            // Hundredths as an exact decimal text, which either back-end stores as the number.
            const qint64 cents = l.currency_cents < 0 ? -l.currency_cents : l.currency_cents;
            // The sign is written apart from the digits, because whole-number division would lose
            // it for small amounts: -5 hundredths gives 0 and 5, written "-0.05", and 1234 gives
            // "12.34".
            row.push_back(QStringLiteral("%1%2.%3")
                              .arg(l.currency_cents < 0 ? QStringLiteral("-") : QString())
                              .arg(cents / 100)
                              .arg(cents % 100, 2, 10, QLatin1Char('0')));
        }
        rows.add(row);
    }
}

}  // namespace

// Stores the invoices with serials counted up from `first_serial` in the order of the list. No
// serial is read back from the database, so the caller has to pick a range that is still free for
// this kind.
void insert_invoices(db::connection& c, const trade_catalogue& cat, const std::vector<trade_invoice>& invoices,
                     const stored_invoices& o) {
    // Inside a caller's transaction the rows have to stay on `c`, so the split is made outside
    // one. Both jobs count serials over the same list from the same start, which is what ties a
    // header to its lines without any exchange between them. They commit separately, so one table
    // may be filled although the other job failed.
    if (c.kind() == db::backend::postgres && c.transaction_depth() == 0) {
        // The lines on `c` and the headers beside them, each table in a transaction of its own.
        const auto lines = [&](db::connection& on) {
            db::transaction tx(on);
            {
                // The inner block destroys the batch before the transaction commits; its rows have
                // been sent by finish() at that point.
                bulk_insert rows = invoice_lines(on, o);
                qint64 serial = o.first_serial;
                for (const trade_invoice& inv : invoices) add_lines(rows, cat, inv, serial++, o);
                rows.finish();
            }
            tx.commit();
        };
        const auto heads = [&](db::connection& on) {
            db::transaction tx(on);
            {
                bulk_insert rows = invoice_heads(on);
                qint64 serial = o.first_serial;
                for (const trade_invoice& inv : invoices) add_head(rows, cat, inv, serial++, o);
                rows.finish();
            }
            tx.commit();
        };
        write_beside(c, {lines, heads});
        return;
    }
    // Here headers and lines share one transaction, so an invoice is not committed without its
    // lines. A failure before the commit leaves neither table changed by this call.
    db::transaction tx(c);
    {
        bulk_insert heads = invoice_heads(c);
        bulk_insert rows = invoice_lines(c, o);
        qint64 serial = o.first_serial;
        for (const trade_invoice& inv : invoices) {
            add_head(heads, cat, inv, serial, o);
            add_lines(rows, cat, inv, serial, o);
            ++serial;
        }
        heads.finish();
        rows.finish();
    }
    tx.commit();
}

}  // namespace bench
