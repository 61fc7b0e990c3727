#include "salesmgmt/commission_store.h"

#include <QSqlQuery>
#include <algorithm>

#include "library/jalali_calendar.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "salesmgmt/announcement_store.h"

namespace salesmgmt {

namespace {

// Invoices computed per batch: their lines are read with one query.
constexpr std::size_t batch_size = 2000;
// Invoices whose lines one query reads (each serial a bound value).
constexpr std::size_t lines_per_query = 400;

hundredths h(const QVariant& v) {
    qint64 out = 0;
    if (v.isNull() || !core::detail::fixed_from_db(v, 2, core::rounding::half_even, out)) return 0;
    return out;
}

QString text_date(const QVariant& v) {
    return v.isNull() ? empty_jalali_date : v.toString();
}

struct run_invoice {
    commission_invoice inv;
    std::array<qint64, 4> stored{};
};

}  // namespace

commission_run_defaults read_commission_run_defaults(db::connection& c, int company) {
    const auto& d = c.sql();
    const QString date = d.quote(QStringLiteral("date"));
    commission_run_defaults out;
    db::row_set r = c.query(QStringLiteral("SELECT max(%1) AS d, max(factor) AS f FROM sale_book"
                                           " WHERE company = ? AND final = 1 AND no_sanad = 1")
                                .arg(date),
                            {company});
    if (r.empty() || r.value(QStringLiteral("d")).isNull()) {
        out.last_date = empty_jalali_date;
        out.from_date = empty_jalali_date;
        return out;
    }
    out.last_date = r.text(QStringLiteral("d"));
    out.last_factor = r.text(QStringLiteral("f")).trimmed();
    const QVariant from = c.scalar(QStringLiteral("SELECT max(%1) FROM sale_book WHERE company = ? AND final = 1 AND"
                                                  " no_sanad = 1 AND (coalesce(porsant1, 0) <> 0 OR"
                                                  " coalesce(porsant2, 0) <> 0 OR coalesce(porsant3, 0) <> 0 OR"
                                                  " coalesce(porsant4, 0) <> 0)")
                                       .arg(date),
                                   {company});
    out.from_date = from.isNull() ? empty_jalali_date : from.toString();
    return out;
}

commission_rules load_commission_rules(db::connection& c, int company) {
    const auto& d = c.sql();
    const QString date = d.quote(QStringLiteral("date")), no = d.quote(QStringLiteral("no"));
    auto read_rules = [&](const QString& head, const QString& lines, bool second) {
        std::vector<commission_rule> rules;
        std::unordered_map<qint64, std::vector<std::size_t>> by_serial;
        db::row_set r = c.query(
            QStringLiteral("SELECT serial, person, %1 AS no, %2 AS date, %3, money1, %4, %5, %6 FROM %7"
                           " WHERE company = ? AND batel = 0 ORDER BY serial")
                .arg(no, date,
                     second ? QStringLiteral("0 AS choice") : QStringLiteral("choice"),
                     second ? QStringLiteral("0 AS matrix") : QStringLiteral("matrix"),
                     QStringLiteral("only_amount_f"), QStringLiteral("only_factor_ok"), head),
            {company});
        for (r.move_first(); !r.eof(); r.move_next()) {
            commission_rule rule;
            rule.serial = r.integer(QStringLiteral("serial"));
            rule.person = r.text(QStringLiteral("person")).trimmed();
            rule.no = r.text(QStringLiteral("no")).trimmed();
            rule.date = text_date(r.value(QStringLiteral("date")));
            rule.choice = int(r.integer(QStringLiteral("choice")));
            rule.money1 = h(r.value(QStringLiteral("money1")));
            rule.matrix = r.integer(QStringLiteral("matrix"));
            rule.only_amount_f = r.integer(QStringLiteral("only_amount_f")) != 0;
            rule.only_factor_ok = r.integer(QStringLiteral("only_factor_ok")) != 0;
            by_serial[rule.serial].push_back(rules.size());
            rules.push_back(std::move(rule));
        }
        db::row_set items = c.query(QStringLiteral("SELECT serial, radif, part, money, darsad, money1, money2,"
                                                   " quantity1, quantity2, date1, date2 FROM %1 WHERE company = ?"
                                                   " ORDER BY serial, radif")
                                        .arg(lines),
                                    {company});
        for (items.move_first(); !items.eof(); items.move_next()) {
            commission_item it;
            it.rule_serial = items.integer(QStringLiteral("serial"));
            auto owner = by_serial.find(it.rule_serial);
            if (owner == by_serial.end()) continue;  // a line of a cancelled or vanished rule
            it.radif = items.integer(QStringLiteral("radif"));
            it.part = items.text(QStringLiteral("part")).trimmed();
            it.money = h(items.value(QStringLiteral("money")));
            it.darsad = h(items.value(QStringLiteral("darsad")));
            it.money1 = h(items.value(QStringLiteral("money1")));
            it.money2 = h(items.value(QStringLiteral("money2")));
            it.quantity1 = h(items.value(QStringLiteral("quantity1")));
            it.quantity2 = h(items.value(QStringLiteral("quantity2")));
            it.date1 = text_date(items.value(QStringLiteral("date1")));
            it.date2 = text_date(items.value(QStringLiteral("date2")));
            for (std::size_t i : owner->second) rules[i].items.push_back(it);
        }
        return rules;
    };
    std::vector<commission_rule> first =
        read_rules(QStringLiteral("sale_porsant"), QStringLiteral("sale_porsant_radif"), false);
    std::vector<commission_rule> second =
        read_rules(QStringLiteral("sale_porsant2"), QStringLiteral("sale_porsant2_radif"), true);

    std::map<qint64, commission_band_table> tables;
    db::row_set b = c.query(QStringLiteral("SELECT serial, %1 AS no, money1, money2, darsad FROM sale_porsant_matrix"
                                           " WHERE company = ? ORDER BY serial, radif")
                                .arg(no),
                            {company});
    for (b.move_first(); !b.eof(); b.move_next()) {
        const qint64 serial = b.integer(QStringLiteral("serial"));
        auto [it, fresh] = tables.try_emplace(serial);
        if (fresh) it->second.no = int(b.integer(QStringLiteral("no")));
        it->second.bands.push_back({b.integer(QStringLiteral("money1")), b.integer(QStringLiteral("money2")),
                                    h(b.value(QStringLiteral("darsad")))});
    }
    return commission_rules(std::move(first), std::move(second), std::move(tables));
}

qint64 run_commission(db::connection& c, int company, const commission_run_request& r, const activity_user& u,
                      const std::function<void(qint64, qint64)>& progress) {
    const auto& d = c.sql();
    const QString date = d.quote(QStringLiteral("date"));
    db::transaction t(c);
    const commission_rules rules = load_commission_rules(c, company);
    // Runs `read` over slices of `which` (indexes into the invoices), with the slice's serials as
    // bound values after the company and their placeholders.
    std::vector<run_invoice> invoices;
    auto for_each_slice = [&](const std::vector<std::size_t>& which,
                              const std::function<void(const QString&, db::binds, std::size_t, std::size_t)>& read) {
        for (std::size_t from = 0; from < which.size(); from += lines_per_query) {
            const std::size_t to = std::min(which.size(), from + lines_per_query);
            db::binds b{company};
            QString marks;
            for (std::size_t k = from; k < to; ++k) {
                marks += k == from ? QStringLiteral("?") : QStringLiteral(", ?");
                b.push_back(invoices[which[k]].inv.serial);
            }
            read(marks, std::move(b), from, to);
        }
    };

    // The invoices of the run, in serial order.
    {
        QString sql = QStringLiteral("SELECT h.serial, h.batel, h.money_ok, h.person_sale, h.person_sale2,"
                                     " h.person_sale3, h.person_sale4, h.sum_amount, h.sum_takhfif, h.sum_takhfif_s,"
                                     " h.sum_amount_f, h.by_pass_amount, h.by_pass_amount_f, h.porsant1, h.porsant2,"
                                     " h.porsant3, h.porsant4 FROM sale_book h WHERE h.company = ? AND h.final = 1"
                                     " AND h.no_sanad = 1 AND h.%1 >= ? AND h.%1 <= ?")
                          .arg(date);
        if (r.only_uncomputed)
            sql += QStringLiteral(" AND coalesce(h.porsant1, 0) = 0 AND coalesce(h.porsant2, 0) = 0 AND"
                                  " coalesce(h.porsant3, 0) = 0 AND coalesce(h.porsant4, 0) = 0");
        sql += QStringLiteral(" ORDER BY h.serial");
        QSqlQuery q = c.exec(sql, {company, r.date_from, r.date_to});
        while (q.next()) {
            run_invoice ri;
            commission_invoice& inv = ri.inv;
            inv.serial = q.value(0).toLongLong();
            inv.batel = q.value(1).toLongLong() != 0;
            inv.settled = q.value(2).toLongLong() != 0;
            for (int i = 0; i < 4; ++i) inv.agents[std::size_t(i)] = q.value(3 + i).toString().trimmed();
            inv.sum_amount = h(q.value(7));
            inv.sum_takhfif = h(q.value(8));
            inv.sum_takhfif_s = h(q.value(9));
            inv.sum_amount_f = h(q.value(10));
            inv.by_pass_amount = h(q.value(11));
            inv.by_pass_amount_f = h(q.value(12));
            for (int i = 0; i < 4; ++i) ri.stored[std::size_t(i)] = q.value(13 + i).toLongLong();
            invoices.push_back(std::move(ri));
        }
    }

    // One statement per invoice writes its four columns; a slot without an agent keeps its value.
    db::statement update(c, QStringLiteral("UPDATE sale_book SET porsant1 = ?, porsant2 = ?, porsant3 = ?,"
                                           " porsant4 = ? WHERE no_sanad = 1 AND company = ? AND serial = ?"));
    const qint64 total = qint64(invoices.size());
    for (std::size_t first = 0; first < invoices.size(); first += batch_size) {
        const std::size_t last = std::min(invoices.size(), first + batch_size);
        // The lines of the invoices of the batch whose commission reads them, and the total
        // quantity of those that read only that.
        std::vector<std::size_t> with_lines, with_quantity;
        for (std::size_t i = first; i < last; ++i) {
            if (rules.needs_lines(invoices[i].inv, r.method))
                with_lines.push_back(i);
            else if (rules.needs_quantity(invoices[i].inv, r.method))
                with_quantity.push_back(i);
        }
        for_each_slice(with_lines, [&](const QString& marks, db::binds b, std::size_t from, std::size_t to) {
            // The second method earns only on items its rules list: other lines are not read.
            QString sql = QStringLiteral("SELECT serial, part, %1, quantity, fee, sum_mandeh FROM sale_book_radif"
                                         " WHERE company = ? AND no_sanad = 1 AND serial IN (%2)")
                              .arg(date, marks);
            if (r.method == commission_method::second) {
                sql += QStringLiteral(" AND part IN (SELECT part FROM sale_porsant2_radif WHERE company = ?)");
                b.push_back(company);
            }
            QSqlQuery q = c.exec(sql + QStringLiteral(" ORDER BY serial, radif"), b);
            std::size_t at = from;
            while (q.next()) {
                const qint64 serial = q.value(0).toLongLong();
                while (at < to && invoices[with_lines[at]].inv.serial < serial) ++at;
                if (at == to || invoices[with_lines[at]].inv.serial != serial) continue;
                commission_line l;
                l.part = q.value(1).toString().trimmed();
                l.date = text_date(q.value(2));
                l.quantity = h(q.value(3));
                l.fee = h(q.value(4));
                l.sum_mandeh = h(q.value(5));
                invoices[with_lines[at]].inv.lines.push_back(std::move(l));
            }
        });
        for (std::size_t i : with_quantity) invoices[i].inv.total_quantity = 0;
        for_each_slice(with_quantity, [&](const QString& marks, db::binds b, std::size_t from, std::size_t to) {
            QSqlQuery q = c.exec(QStringLiteral("SELECT serial, sum(quantity) FROM sale_book_radif WHERE company = ?"
                                                " AND no_sanad = 1 AND serial IN (%1) GROUP BY serial ORDER BY serial")
                                     .arg(marks),
                                 b);
            std::size_t at = from;
            while (q.next()) {
                const qint64 serial = q.value(0).toLongLong();
                while (at < to && invoices[with_quantity[at]].inv.serial < serial) ++at;
                if (at == to || invoices[with_quantity[at]].inv.serial != serial) continue;
                invoices[with_quantity[at]].inv.total_quantity = h(q.value(1));
            }
        });
        for (std::size_t i = first; i < last; ++i) {
            run_invoice& ri = invoices[i];
            const auto earned = rules.invoice_commission(ri.inv, r.method);
            db::binds b;
            for (std::size_t s = 0; s < 4; ++s) b.push_back(earned[s] ? *earned[s] : ri.stored[s]);
            b.push_back(company);
            b.push_back(ri.inv.serial);
            update.exec(b);
            ri.inv.lines = {};
        }
        if (progress) progress(qint64(last), total);
    }

    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?)")
               .arg(d.quote(QStringLiteral("sale_carbar_control")),
                    d.quote_list({QStringLiteral("datetime"), QStringLiteral("serial"), QStringLiteral("name"),
                                  QStringLiteral("amal"), QStringLiteral("attach"), QStringLiteral("company")})),
           {server_now_jalali(c), u.serial, u.name, QStringLiteral("محاسبه پورسانت"),
            QStringLiteral(" محاسبه پورسانت فاكتورهاي فروش از تاريخ ") + r.date_from + QStringLiteral(" تا تاريخ ") +
                r.date_to,
            company});
    t.commit();
    return total;
}

}  // namespace salesmgmt
