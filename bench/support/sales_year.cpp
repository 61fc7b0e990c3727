#include "sales_year.h"

#include <QHash>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/row_batch.h"
#include "platform/db/transaction.h"

namespace bench {

namespace {

constexpr size_t points_every = 5;  // one item in this many carries points
constexpr int currency_every = 50;  // one invoice in this many is in dollars
constexpr int returns_every = 50;   // one invoice in this many is returned in part
constexpr size_t returned_lines = 2;
constexpr qint64 invoices_per_part = 10000;  // the year is written in parts of this many invoices

// The tables the invoices go into, and those written from them after.
const QStringList invoice_tables = {QStringLiteral("sale_book"), QStringLiteral("sale_book_radif")};
const QStringList derived_tables = {QStringLiteral("stock_book"), QStringLiteral("stock_book_radif"),
                                    QStringLiteral("sale_sanad_add_menus"), QStringLiteral("nagad_sanad"),
                                    QStringLiteral("nagad_sanad_factor")};

// The invoice of `index` as the year holds it, its lines with their points and, an export
// invoice's, their dollars.
trade_invoice invoice_at(const trade_catalogue& cat, const QHash<QString, qint64>& points, qint64 index,
                         qint64 invoices) {
    trade_invoice inv = make_invoice(cat, index, sales_year_lines, spread_date(index, invoices));
    for (trade_line& l : inv.lines) {
        l.points = points.value(l.part);
        // An export invoice's lines in US dollars, at 600,000 rials to the dollar (to the cent).
        if (index % currency_every == currency_every / 2) {
            l.currency = QStringLiteral("دلار");
            l.currency_cents = l.amount / 6000;
        }
    }
    return inv;
}

// A return of part of the invoice's first lines, under its number (the serial `serial`).
trade_invoice return_of(const trade_invoice& inv, qint64 serial) {
    trade_invoice r = inv;
    r.factor = QString::number(serial);
    r.lines.resize(std::min<size_t>(r.lines.size(), returned_lines));
    for (trade_line& l : r.lines) {
        l.quantity = -std::max<qint64>(1, l.quantity / 2);
        l.amount = l.quantity * l.fee;
        l.takhfif = 0;
        l.currency_cents = l.currency.isEmpty() ? 0 : l.amount / 6000;
    }
    return r;
}

}  // namespace

trade_options sales_year_options() {
    trade_options o;
    o.opening_quantity = 0;
    o.groups = 50;
    return o;
}

trade_catalogue sales_year_catalogue() {
    return make_trade_catalogue(sales_year_options());
}

qint64 sales_year_invoices() {
    return small_run() ? 300 : year_invoices();
}

trade_catalogue fill_sales_year(db::connection& c, qint64 invoices) {
    const trade_catalogue cat = fill_trade_data(c, sales_year_options());
    // One item in five carries 1 to 5 points per unit (its attribute "امتياز"), which its lines
    // carry.
    QHash<QString, qint64> points;
    for (size_t i = 0; i < cat.items.size(); i += points_every)
        points.insert(cat.items[i].number, 1 + qint64(i / points_every) % 5);
    // Each invoice with its total less discounts and its issue's serial, its own; the returns
    // written among them as the year goes on, in parts of the year (each part's invoices, then
    // their returns), so that the stored order of either kind follows its serials as a year's
    // entry leaves it. Each part is made as it is written, so that the year is never held whole.
    stored_invoices stored;
    stored.net_total = true;
    stored.own_issue = true;
    stored.points_and_currency = true;
    stored_invoices as_returns;
    as_returns.kind = 7;
    as_returns.net_total = true;
    as_returns.points_and_currency = true;
    const qint64 parts = std::max<qint64>(10, invoices / invoices_per_part);
    load_without_indexes(c, invoice_tables, [&] {
        qint64 returned = 0;
        for (qint64 part = 0; part < parts; ++part) {
            const qint64 from = invoices * part / parts, to = invoices * (part + 1) / parts;
            std::vector<trade_invoice> heads, returns;
            heads.reserve(size_t(to - from));
            for (qint64 i = from; i < to; ++i) {
                heads.push_back(invoice_at(cat, points, i, invoices));
                if (i % returns_every == returns_every / 5) returns.push_back(return_of(heads.back(), i + 1));
            }
            stored.first_serial = from + 1;
            insert_invoices(c, cat, heads, stored);
            // The returns of this part's invoices (their numbers are their invoices' serials).
            as_returns.first_serial = returned + 1;
            if (!returns.empty()) insert_invoices(c, cat, returns, as_returns);
            returned += qint64(returns.size());
        }
    });
    {
        db::transaction tr(c);
        db::row_batch attributes(c,
                                 QStringLiteral("INSERT INTO stock_part_shakhes (part, shakhes, description, company)"),
                                 QStringLiteral("(?, ?, ?, ?)"));
        for (size_t i = 0; i < cat.items.size(); i += points_every)  // in the items' order
            attributes.add({cat.items[i].number, QStringLiteral("امتياز"),
                            QString::number(points.value(cat.items[i].number)), cat.company});
        attributes.flush();
        tr.commit();
    }
    const auto& d = c.sql();
    const QString date = d.quote(QStringLiteral("date"));
    using write = std::pair<QString, db::binds>;
    // Each invoice's issue: the same serial, kind 2, its lines at four fifths of the sale.
    const write issues{
        QStringLiteral("INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, company) "
                       "SELECT serial, 2, %1, 1, 1, 0, CAST(sum_amount * 4 / 5 AS BIGINT), company FROM sale_book "
                       "WHERE company = ? AND no_sanad = 1")
            .arg(date),
        {cat.company}};
    const write issue_lines{
        QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, radif, part, o_amount, company) "
                       "SELECT serial, 2, radif, part, amount * 4 / 5, company FROM sale_book_radif "
                       "WHERE company = ? AND no_sanad = 1"),
        {cat.company}};
    // Each invoice's value-added tax as an applied addition.
    const write taxes{
        QStringLiteral("INSERT INTO sale_sanad_add_menus (company, factor, serial, no_sanad, amount) "
                       "SELECT company, serial, ?, 1, (sum_amount - sum_takhfif) * ? / 100 FROM sale_book "
                       "WHERE company = ? AND no_sanad = 1"),
        {cat.vat_serial, cat.vat_percent, cat.company}};
    // Three invoices in ten are settled in part by a cash receipt or a cashed cheque of their own.
    const QString fin = d.quote(QStringLiteral("final")), no = d.quote(QStringLiteral("no"));
    const write receipts{
        QStringLiteral("INSERT INTO nagad_sanad (company, serial, no_sanad, %3, person, money_res, check_hasab, "
                       "situation, %2, batel, %1) SELECT company, serial, CASE WHEN serial % 2 = 0 THEN 1 ELSE 3 END, "
                       "CASE WHEN serial % 2 = 0 THEN ? ELSE ? END, person, CAST(sum_amount_f / 2 AS bigint), "
                       "CASE WHEN serial % 2 = 0 THEN '' ELSE factor END, CASE WHEN serial % 2 = 0 THEN 0 ELSE 3 END, "
                       "'1', 0, %1 FROM sale_book WHERE company = ? AND no_sanad = 1 AND serial % 10 < 3")
            .arg(date, fin, no),
        {QStringLiteral("نقد"), QStringLiteral("چک"), cat.company}};
    const write receipt_links{
        QStringLiteral("INSERT INTO nagad_sanad_factor (company, serial, no_sanad, number_check, zavlin, amount) "
                       "SELECT company, serial, no_sanad, check_hasab, CAST(serial AS varchar(20)), money_res "
                       "FROM nagad_sanad WHERE company = ?"),
        {cat.company}};
    // A third of the returns paid back in part in cash (kind 2, serials after twice the year's
    // invoices), each linked to its return's number as a return's settlement (`no_kharid_zavlin`
    // -1) of this year.
    const write paybacks{
        QStringLiteral("INSERT INTO nagad_sanad (company, serial, no_sanad, %3, person, money_pay, check_hasab, "
                       "situation, %2, batel, %1) SELECT company, ? + serial, 2, ?, person, "
                       "CAST(-sum_amount_f / 2 AS BIGINT), '', 0, '1', 0, %1 FROM sale_book "
                       "WHERE company = ? AND no_sanad = 7 AND serial % 3 = 0")
            .arg(date, fin, no),
        {2 * invoices, QStringLiteral("نقد"), cat.company}};
    const write payback_links{
        QStringLiteral("INSERT INTO nagad_sanad_factor (company, serial, no_sanad, number_check, zavlin, amount, %1, "
                       "no_kharid_zavlin, vagozar) SELECT n.company, n.serial, n.no_sanad, n.check_hasab, s.factor, "
                       "n.money_pay, 0, -1, 0 FROM nagad_sanad n JOIN sale_book s ON s.company = n.company AND "
                       "s.no_sanad = 7 AND s.serial = n.serial - ? WHERE n.company = ? AND n.no_sanad = 2")
            .arg(d.quote(QStringLiteral("year"))),
        {2 * invoices, cat.company}};
    // Half the export invoices received in part in dollars, collected (kind 1, serials after the
    // year's invoices, no rials), each linked to its invoice's serial.
    const write currency_receipts{
        QStringLiteral("INSERT INTO nagad_sanad (company, serial, no_sanad, %3, person, money_res, no_dollar, "
                       "dollar_res, vosol, check_hasab, situation, %2, batel, %1) SELECT b.company, ? + "
                       "b.serial, 1, ?, b.person, 0, ?, (SELECT SUM(r.dollar) FROM sale_book_radif r WHERE "
                       "r.company = b.company AND r.no_sanad = 1 AND r.serial = b.serial) / 2, 1, '', 0, '1', 0, "
                       "b.%1 FROM sale_book b WHERE b.company = ? AND b.no_sanad = 1 AND b.serial % ? = ?")
            .arg(date, fin, no),
        {invoices, QStringLiteral("نقد"), QStringLiteral("دلار"), cat.company, 2 * currency_every,
         currency_every / 2 + 1}};
    const write currency_links{
        QStringLiteral("INSERT INTO nagad_sanad_factor (company, serial, no_sanad, number_check, zavlin, amount) "
                       "SELECT company, serial, no_sanad, check_hasab, CAST(serial - ? AS varchar(20)), 0 "
                       "FROM nagad_sanad WHERE company = ? AND no_sanad = 1 AND serial > ?"),
        {invoices, cat.company, invoices}};
    const auto in_one_transaction = [](std::vector<write> writes) {
        return [writes = std::move(writes)](db::connection& on) {
            db::transaction tr(on);
            for (const auto& [sql, values] : writes) on.exec(sql, values);
            tr.commit();
        };
    };
    load_without_indexes(c, derived_tables, [&] {
        if (c.kind() != db::backend::postgres) {
            in_one_transaction({issues, issue_lines, taxes, receipts, receipt_links, paybacks, payback_links,
                                currency_receipts, currency_links})(c);
            return;
        }
        // On PostgreSQL the issue lines (read from the sale lines) go in beside the rest (read from
        // the invoices, one after another: two scans of one table at once may each start where the
        // other is, and give their rows in another order).
        write_beside(c, {in_one_transaction({issue_lines}),
                         in_one_transaction({issues, taxes, receipts, receipt_links, paybacks, payback_links,
                                             currency_receipts, currency_links})});
    });
    gather_statistics(c);
    return cat;
}

double time_sales_year(db::backend kind, const QString& folder, const std::string& prefix,
                       const report_timing& timing,
                       const std::function<report_reads(db::connection&, const trade_catalogue&)>& reads) {
    trade_catalogue cat;
    return run_on_database(
        kind, folder, prefix, [&](db::connection& c) { cat = fill_sales_year(c, sales_year_invoices()); },
        [&](db::connection&) { cat = sales_year_catalogue(); },
        [&](db::connection& c) { return time_report_reads(c, reads(c, cat), timing, prefix); });
}

}  // namespace bench
