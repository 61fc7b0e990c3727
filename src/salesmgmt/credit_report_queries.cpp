#include "salesmgmt/credit_report_queries.h"

#include <QHash>

#include "platform/core/money.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace salesmgmt {

namespace {

core::money money_of(const QVariant& v) { return core::money::from_db(v).value_or(core::money()); }

}  // namespace

db::row_set buyer_credit_rows(db::connection& c, int company, const QString& from, const QString& to) {
    const db::dialect& d = c.sql();
    const QString invoices = u"b.company = ? AND b.no_sanad = 1 AND COALESCE(b.batel, 0) = 0 AND b.final = 1"
                             u" AND b.%1 >= ? AND b.%1 <= ?"_s.arg(d.quote(u"date"_s));
    const db::binds period{company, from, to};
    db::row_set buyers = c.query(
        u"SELECT b.person, TRIM(COALESCE(f.family, '') || ' ' || COALESCE(f.name, '') || ' ' || COALESCE(f.laghab, ''))"
        u" AS person_name, f.no_person, f.char_name, f.atabar, SUM(b.sum_amount_f) AS invoiced FROM sale_book b"
        u" JOIN file_person f ON f.serial = b.person AND f.company = b.company WHERE %1"
        u" GROUP BY b.person, f.family, f.name, f.laghab, f.no_person, f.char_name, f.atabar ORDER BY b.person"_s.arg(
            invoices),
        period);
    // What cash receipts and cashed cheques settled of those invoices, per buyer.
    db::binds b{company};
    b.insert(b.end(), period.begin(), period.end());
    const db::row_set settled = c.query(
        u"SELECT b.person, SUM(x.amount) AS amount FROM nagad_sanad_factor x"
        u" JOIN nagad_sanad n ON n.serial = x.serial AND n.no_sanad = x.no_sanad AND n.company = x.company"
        u" AND COALESCE(n.check_hasab, '') = COALESCE(x.number_check, '')"
        u" JOIN sale_book b ON b.factor = x.zavlin AND b.company = x.company"
        u" WHERE x.company = ? AND x.year = 0 AND x.no_kharid_zavlin = 0 AND COALESCE(n.batel, 0) = 0"
        u" AND (n.no_sanad = 1 OR (n.no_sanad = 3 AND n.situation = 3)) AND %1 GROUP BY b.person"_s.arg(invoices),
        b);
    QHash<QString, core::money> paid;
    for (int i = 0; i < settled.record_count(); ++i)
        paid.insert(settled.value_at(i, u"person"_s).toString().trimmed(), money_of(settled.value_at(i, u"amount"_s)));

    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(buyers.record_count()));
    for (int i = 0; i < buyers.record_count(); ++i) {
        const QString person = buyers.value_at(i, u"person"_s).toString().trimmed();
        const core::money atabar = money_of(buyers.value_at(i, u"atabar"_s));
        const core::money debt = money_of(buyers.value_at(i, u"invoiced"_s)) - paid.value(person);
        rows.push_back({(atabar - debt).to_db(), debt.to_db(), atabar.to_db(), buyers.value_at(i, u"person_name"_s),
                        person, buyers.value_at(i, u"no_person"_s), buyers.value_at(i, u"char_name"_s)});
    }
    return db::row_set({u"mandeh"_s, u"credit"_s, u"atabar"_s, u"person_name"_s, u"person"_s, u"no_person"_s,
                        u"char_name"_s},
                       std::move(rows));
}

}  // namespace salesmgmt
