#include "purchase_year.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <utility>

#include "platform/db/connection.h"
#include "platform/db/row_batch.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"

namespace bench {

namespace {

constexpr int invoice_kind = 2, return_kind = 8;

QString quoted_columns(db::connection& c, const QStringList& columns) { return c.sql().quote_list(columns); }

// Rows of one table through the connection's bulk path.
db::row_batch batch(db::connection& c, const QString& table, const QStringList& columns) {
    return db::row_batch(c, QStringLiteral("INSERT INTO %1 (%2)").arg(c.sql().quote(table), quoted_columns(c, columns)),
                         QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                             QLatin1Char(')'));
}

const QStringList head_columns = {
    QStringLiteral("company"),      QStringLiteral("no_sanad"),    QStringLiteral("serial"),
    QStringLiteral("factor"),       QStringLiteral("date"),        QStringLiteral("in_out"),
    QStringLiteral("stock"),        QStringLiteral("center"),      QStringLiteral("person"),
    QStringLiteral("final"),        QStringLiteral("batel"),       QStringLiteral("money_ok"),
    QStringLiteral("hasab"),        QStringLiteral("sanad_stock"), QStringLiteral("sum_amount"),
    QStringLiteral("sum_amount_f"), QStringLiteral("sum_takhfif"), QStringLiteral("sum_arzesh"),
    QStringLiteral("sum_arzesh1"),  QStringLiteral("sum_arzesh2"), QStringLiteral("person_save")};

const QStringList line_columns = {
    QStringLiteral("company"),         QStringLiteral("no_sanad"),        QStringLiteral("serial"),
    QStringLiteral("radif"),           QStringLiteral("date"),            QStringLiteral("part"),
    QStringLiteral("quantity"),        QStringLiteral("fee"),             QStringLiteral("amount"),
    QStringLiteral("takhfif"),         QStringLiteral("sum_takhfif_row"), QStringLiteral("center"),
    QStringLiteral("projeh"),          QStringLiteral("gharar"),          QStringLiteral("dollar"),
    QStringLiteral("no_dollar"),       QStringLiteral("expire_date"),     QStringLiteral("dish"),
    QStringLiteral("sum_arzesh_row"),  QStringLiteral("sum_arzesh_row1"), QStringLiteral("sum_arzesh_row2"),
    QStringLiteral("request_number")};

// Every how many invoices one is bought against a purchase request, and the request of invoice
// `index` (0: none): requests are numbered from 1 in the invoices' order.
constexpr int request_step = 10;
qint64 request_of(int index) { return index % request_step == 5 ? index / request_step + 1 : 0; }

// One line's values beside its item: the tax on what is left after the discount, 1 in 100 to the
// levy and 8 to the tax.
struct line_values {
    qint64 net, levy, tax;
};
line_values taxed(const trade_line& l) {
    const qint64 net = l.amount - l.takhfif;
    return {net, net / 100, net * 8 / 100};
}

// The invoice of `index` as the year holds it.
trade_invoice invoice_at(const purchase_year& y, int index, const purchase_year_options& o) {
    return make_invoice(y.cat, index, o.lines_per_invoice, spread_date(index, o.invoices));
}

// Adds the document's head to `heads` and its lines to `lines`, either of them null for none.
void add_document(db::row_batch* heads, db::row_batch* lines, const purchase_year& y, const trade_invoice& inv,
                  int index, int kind, qint64 serial, const QString& factor) {
    const int sign = kind == return_kind ? -1 : 1;
    qint64 amount = 0, takhfif = 0, levy = 0, tax = 0;
    qint64 radif = 1;
    const QString none = QStringLiteral("");
    for (const trade_line& l : inv.lines) {
        const line_values v = taxed(l);
        amount += l.amount;
        takhfif += l.takhfif;
        levy += v.levy;
        tax += v.tax;
        if (!lines) continue;
        const int k = int(radif - 1);
        const int projects = int(y.projects.size()), contracts = int(y.contracts.size());
        const QString projeh = index % 2 == 0 && projects > 0 ? y.projects[size_t((index / 2 + k) % projects)] : none;
        const QString gharar = index % 10 == 0 && contracts > 0 ? y.contracts[size_t((index / 10) % contracts)] : none;
        const bool foreign = index % 20 == 0;
        lines->add({y.cat.company, kind, serial, radif++, inv.date, l.part, sign * l.quantity, l.fee, sign * l.amount,
                    l.takhfif, l.takhfif, inv.center, projeh, gharar, foreign ? sign * (l.amount / 500000 + 1) : 0,
                    foreign ? QStringLiteral("دلار") : none,
                    index % 4 == 0 && k == 0 ? QStringLiteral("1405/06/31") : QStringLiteral("    /  /  "),
                    index % 8 == 0 ? QStringLiteral("رنگ %1").arg(index % 7 + 1) : none, sign * (v.levy + v.tax),
                    sign * v.levy, sign * v.tax, kind == invoice_kind ? request_of(index) : 0});
    }
    if (heads)
        heads->add({y.cat.company, kind, serial, factor, inv.date, QStringLiteral("خريد"), inv.stock, inv.center,
                    inv.person, 1, 0, 0, serial, serial, sign * amount, sign * (amount - takhfif + levy + tax), takhfif,
                    sign * (levy + tax), sign * levy, sign * tax, QStringLiteral("محک")});
}

// Every how many invoices one is returned; 0: none.
int return_step(const purchase_year_options& o) { return o.returns > 0 ? std::max(1, o.invoices / o.returns) : 0; }

// A return of an invoice: one unit of its first line, on the invoice's date.
trade_invoice returned(const trade_invoice& inv) {
    trade_invoice r = inv;
    r.lines.resize(1);
    trade_line& l = r.lines.front();
    l.quantity = 1;
    l.amount = l.fee;
    l.takhfif = 0;
    return r;
}

// The invoices and returns, their heads when `with_heads` and their lines when `with_lines`, in
// one transaction.
void write_documents(db::connection& c, const purchase_year& y, const purchase_year_options& o, bool with_heads,
                     bool with_lines) {
    db::transaction tx(c);
    {
        db::row_batch heads = batch(c, QStringLiteral("sale_book"), head_columns);
        db::row_batch lines = batch(c, QStringLiteral("sale_book_radif"), line_columns);
        db::row_batch* h = with_heads ? &heads : nullptr;
        db::row_batch* l = with_lines ? &lines : nullptr;
        const int step = return_step(o);
        qint64 return_serial = 1;
        for (int i = 0; i < o.invoices; ++i) {
            const trade_invoice inv = invoice_at(y, i, o);
            const QString factor = QString::number(i + 1);
            add_document(h, l, y, inv, i, invoice_kind, i + 1, factor);
            if (step > 0 && i % step == step - 1 && return_serial <= o.returns)
                add_document(h, l, y, returned(inv), i, return_kind, return_serial++, factor);
        }
        heads.flush();
        lines.flush();
    }
    tx.commit();
}

// The projects and contracts the lines name.
void write_places(db::connection& c, const purchase_year& y) {
    db::row_batch projects =
        batch(c, QStringLiteral("projeh"),
              {QStringLiteral("company"), QStringLiteral("projeh_code"), QStringLiteral("projeh_name")});
    for (const QString& p : y.projects) projects.add({y.cat.company, p, QStringLiteral("پروژه %1").arg(p)});
    projects.flush();
    db::row_batch contracts =
        batch(c, QStringLiteral("gharar_sanad"),
              {QStringLiteral("company"), QStringLiteral("serial"), QStringLiteral("number"), QStringLiteral("date"),
               QStringLiteral("no"), QStringLiteral("person"), QStringLiteral("final")});
    for (size_t i = 0; i < y.contracts.size(); ++i)
        contracts.add({y.cat.company, qint64(i + 1), y.contracts[i], QStringLiteral("1403/01/01"), QStringLiteral(""),
                       y.cat.persons[i % y.cat.persons.size()].serial, QStringLiteral("1")});
    contracts.flush();
}

// What the invoices carry beside their rows: the tax as an applied addition, the payments (half
// a cash payment, half a cashed cheque) settling three invoices in ten in part, and each
// invoice's warehouse receipt.
void write_settlements(db::connection& c, const purchase_year& y) {
    const auto& d = c.sql();
    const QString date = d.quote(QStringLiteral("date")), fin = d.quote(QStringLiteral("final")),
                  no = d.quote(QStringLiteral("no")), year = d.quote(QStringLiteral("year"));
    db::transaction tx(c);
    c.exec(QStringLiteral("INSERT INTO sale_sanad_add_menus (company, factor, serial, no_sanad, amount) "
                          "SELECT company, serial, ?, 2, sum_arzesh FROM sale_book WHERE company = ? AND no_sanad = 2"),
           {y.cat.vat_serial, y.cat.company});
    // Payments: kind 2 (cash paid) or 4 (a cheque paid, situation 3: cashed).
    c.exec(QStringLiteral("INSERT INTO nagad_sanad (company, serial, no_sanad, %3, person, money_pay, check_hasab, "
                          "situation, %2, batel, %1) SELECT company, serial, CASE WHEN serial % 2 = 0 THEN 2 ELSE 4 END, "
                          "CASE WHEN serial % 2 = 0 THEN ? ELSE ? END, person, CAST(sum_amount_f / 2 AS bigint), "
                          "CASE WHEN serial % 2 = 0 THEN '' ELSE factor END, CASE WHEN serial % 2 = 0 THEN 0 ELSE 3 END, "
                          "'1', 0, %1 FROM sale_book WHERE company = ? AND no_sanad = 2 AND serial % 10 < 3")
               .arg(date, fin, no),
           {QStringLiteral("نقد"), QStringLiteral("چک"), y.cat.company});
    c.exec(QStringLiteral("INSERT INTO nagad_sanad_factor (company, serial, no_sanad, number_check, kharid, amount, %1) "
                          "SELECT company, serial, no_sanad, check_hasab, CAST(serial AS varchar(20)), money_pay, 0 "
                          "FROM nagad_sanad WHERE company = ?")
               .arg(year),
           {y.cat.company});
    // Each invoice's warehouse receipt (kind 1, final and posted), of the invoice's serial, its
    // lines the invoice's.
    c.exec(QStringLiteral("INSERT INTO stock_book (company, no_sanad, serial, %1, in_out, stock, %2, final_acc, batel, "
                          "person_save, barg, kharid_zavlin, no_kharid_zavlin, sum_amount) SELECT company, 1, serial, "
                          "%1, in_out, stock, 1, 1, 0, person_save, serial, serial, 0, sum_amount FROM sale_book "
                          "WHERE company = ? AND no_sanad = 2")
               .arg(date, fin),
           {y.cat.company});
    c.exec(QStringLiteral("INSERT INTO stock_book_radif (company, no_sanad, serial, radif, part, center, projeh, "
                          "i_quantity, i_fee, i_amount, quantity, fee, amount, o_quantity, o_fee, o_fee_sec, "
                          "o_fee_center, o_fee_projeh, o_amount, fifo, fifo_sec, lifo, lifo_sec) SELECT company, 1, "
                          "serial, radif, part, center, projeh, quantity, fee, amount, quantity, fee, amount, 0, 0, 0, "
                          "0, 0, 0, 0, 0, 0, 0 FROM sale_book_radif WHERE company = ? AND no_sanad = 2"),
           {y.cat.company});
    tx.commit();
}

// The purchase requests the invoices were bought against, each approved on its invoice's date for
// the items of its lines: a third of them approved one unit more of their first item than was
// bought, so that the request control lists what is still to be bought.
void write_requests(db::connection& c, const purchase_year& y, const purchase_year_options& o) {
    const auto& d = c.sql();
    db::transaction tx(c);
    {
        db::row_batch heads = batch(c, QStringLiteral("kharid_request"),
                                    {QStringLiteral("company"), QStringLiteral("serial"), QStringLiteral("date"),
                                     QStringLiteral("person"), QStringLiteral("tayid"), QStringLiteral("tayid_date"),
                                     QStringLiteral("batel")});
        db::row_batch lines = batch(c, QStringLiteral("kharid_request_radif"),
                                    {QStringLiteral("company"), QStringLiteral("serial"), QStringLiteral("radif"),
                                     QStringLiteral("part"), QStringLiteral("quantity"), QStringLiteral("quantity_ok")});
        for (int i = 0; i < o.invoices; ++i) {
            const qint64 request = request_of(i);
            if (request == 0) continue;
            const trade_invoice inv = invoice_at(y, i, o);
            heads.add({y.cat.company, request, inv.date, inv.person, 1, inv.date, 0});
            qint64 radif = 1;
            for (const trade_line& l : inv.lines) {
                const qint64 asked = l.quantity + (radif == 1 && request % 3 == 0 ? 1 : 0);
                lines.add({y.cat.company, request, radif++, l.part, asked, asked});
            }
        }
        heads.flush();
        lines.flush();
    }
    // The items as a company buying them all keeps them: open for purchases at their last and
    // highest purchase price (every line buys at the item's price), the goods with their minimum
    // and maximum stock and their reorder point and quantity around a year's receipts. One update
    // of every item (each writes a new row on PostgreSQL).
    const QString level = QStringLiteral("(price / 100 % 7)");
    const QString goods = QStringLiteral("%1 = 0").arg(d.quote(QStringLiteral("khadamat")));
    c.exec(QStringLiteral("UPDATE stock_part SET active_kharid = 1, last_kharid = price, max_kharid = price, min_inv = "
                          "CASE WHEN %2 THEN 150 + 25 * %1 ELSE min_inv END, max_inv = CASE WHEN %2 THEN 250 + 25 * %1 "
                          "ELSE max_inv END, limit_inv = CASE WHEN %2 THEN 200 + 25 * %1 ELSE limit_inv END, order_inv = "
                          "CASE WHEN %2 THEN 100 ELSE order_inv END WHERE company = ?")
               .arg(level, goods),
           {y.cat.company});
    tx.commit();
    // The items' table written anew, as the items were written once: the update left the old rows
    // behind as a second table's worth of pages, which every scan of the items would read.
    if (c.kind() == db::backend::postgres) c.exec(QStringLiteral("VACUUM FULL stock_part"));
}

QString code(const char* prefix, int i) { return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i + 1); }

}  // namespace

purchase_year fill_purchase_year(db::connection& c, const purchase_year_options& o) {
    trade_options t;
    t.opening_quantity = 0;
    t.groups = 50;
    purchase_year y;
    y.cat = fill_trade_data(c, t);
    for (int i = 0; i < o.projects; ++i) y.projects.push_back(code("P", i));
    for (int i = 0; i < o.contracts; ++i) y.contracts.push_back(code("G-", i));
    {
        db::transaction tx(c);
        write_places(c, y);
        tx.commit();
    }
    load_without_indexes(c, {QStringLiteral("sale_book"), QStringLiteral("sale_book_radif")}, [&] {
        if (c.kind() == db::backend::postgres) {
            // The lines on `c` and the heads beside them.
            write_beside(c, {[&](db::connection& on) { write_documents(on, y, o, false, true); },
                             [&](db::connection& on) { write_documents(on, y, o, true, false); }});
        } else {
            write_documents(c, y, o, true, true);
        }
    });
    load_without_indexes(c,
                         {QStringLiteral("sale_sanad_add_menus"), QStringLiteral("nagad_sanad"),
                          QStringLiteral("nagad_sanad_factor"), QStringLiteral("stock_book"),
                          QStringLiteral("stock_book_radif")},
                         [&] { write_settlements(c, y); });
    write_requests(c, y, o);
    gather_statistics(c);
    return y;
}

purchase_year read_purchase_year(db::connection& c) {
    purchase_year y;
    y.cat.company = 1;
    const db::row_set items =
        c.query(QStringLiteral("SELECT number FROM stock_part WHERE company = ? ORDER BY number"), {y.cat.company});
    for (int i = 0; i < items.record_count(); ++i)
        y.cat.items.push_back({items.value_at(i, 0).toString(), {}, 0, false});
    const db::row_set projects = c.query(
        QStringLiteral("SELECT projeh_code FROM projeh WHERE company = ? ORDER BY projeh_code"), {y.cat.company});
    for (int i = 0; i < projects.record_count(); ++i) y.projects.push_back(projects.value_at(i, 0).toString());
    const db::row_set contracts = c.query(
        QStringLiteral("SELECT number FROM gharar_sanad WHERE company = ? ORDER BY serial"), {y.cat.company});
    for (int i = 0; i < contracts.record_count(); ++i) y.contracts.push_back(contracts.value_at(i, 0).toString());
    return y;
}

}  // namespace bench
