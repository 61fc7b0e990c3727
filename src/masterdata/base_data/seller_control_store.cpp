#include "masterdata/base_data/seller_control_store.h"

#include "masterdata/base_data/list_fingerprint.h"
#include "masterdata/master_audit.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace masterdata::base_data {

namespace {
constexpr auto q = &db::quoted;
}  // namespace

std::vector<seller_control_row> seller_control_store::load(bool* turned_off) {
    db::connection& c = ctx_.c();
    const db::row_set rows =
        // A row whose centre was deleted is not shown, and the next save drops it.
        c.query(db::named(c,
                          u"SELECT s.{carbar}, m.{center_name}, s.{center}, s.{sale}, s.{pish}, s.{request}, "
                          u"s.{bazar}, s.{active} FROM {sale_control_center} s JOIN {center} m ON "
                          u"m.{center_code} = s.{center} AND m.{company} = s.{company} "
                          u"WHERE s.{company} = ?"),
                {ctx_.company});
    std::vector<seller_control_row> out;
    for (int i = 0; i < rows.record_count(); ++i) {
        auto t = [&](int k) { return rows.value_at(i, k).toString().trimmed(); };
        out.push_back({t(0), t(1), t(2), t(3), t(4), t(5), t(6)});
    }
    // The switch shows the first row read; with no row shown it is clear.
    if (turned_off) *turned_off = !rows.empty() && rows.value_at(0, 7).toLongLong() == 1;
    return out;
}

QString seller_control_store::fingerprint() {
    db::connection& c = ctx_.c();
    return rows_fingerprint(c,
                            db::named(c,
                                      u"SELECT {carbar}, {center}, {active}, {sale}, {pish}, {bazar}, {request} FROM "
                                      u"{sale_control_center} WHERE {company} = ?"),
                            {ctx_.company});
}

QString seller_control_store::submit(const std::vector<seller_control_row>& rows, bool turned_off,
                                     const QString& seen) {
    // The sellers' centres are sales settings: written by a user who may change them.
    ctx_.rights.require(QStringLiteral("MENU_SALE_UPDATEABLE"));
    for (const seller_control_row& r : rows) {
        if (r.center_name.trimmed().isEmpty()) return QStringLiteral(" نام مركز وارد نشده است . ");
        if (r.carbar.trimmed().isEmpty()) return QStringLiteral(" نام كاربر وارد نشده است . ");
    }
    db::connection& c = ctx_.c();
    db::transaction tx(c);
    if (!seen.isEmpty() && fingerprint() != seen) return changed_meanwhile_refusal();
    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(q(c, "sale_control_center"), q(c, "company")),
           {ctx_.company});
    const QString insert = db::named(c,
                                     u"INSERT INTO {sale_control_center} ({carbar}, {center}, {company}, {active}, "
                                     u"{sale}, {pish}, {bazar}, {request}) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const seller_control_row& r : rows)
        c.exec(insert, {r.carbar.trimmed(), r.center.trimmed(), ctx_.company, turned_off ? 1 : 0, r.sale.trimmed(),
                        r.pish.trimmed(), r.bazar.trimmed(), r.request.trimmed()});
    write_audit_row(c, QStringLiteral("sale_carbar_control"), ctx_, amal::update,
                    QStringLiteral(" كنترل فروشنده ها در تنظيمات فروش"));
    tx.commit();
    return {};
}

QString seller_control_store::centre_of(const QString& user) {
    db::connection& c = ctx_.c();
    const db::row_set row = c.query(c.sql().limit(db::named(c,
                                                            u"SELECT {center}, {active} FROM {sale_control_center} "
                                                            u"WHERE {carbar} = ? AND {company} = ? AND {sale} = ?"),
                                                  1),
                                    {user.trimmed(), ctx_.company, QStringLiteral("دارد")});
    if (row.empty() || row.value_at(0, 1).toLongLong() != 0) return {};
    return row.value_at(0, 0).toString().trimmed();
}

}  // namespace masterdata::base_data
