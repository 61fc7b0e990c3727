#include "masterdata/base_data/sale_setup_tools.h"

#include <QHash>

#include "masterdata/base_data/kharid_setup_tools.h"
#include "masterdata/master_audit.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"

namespace masterdata::base_data {

namespace {
QString q(const db::connection& c, const char* n) {
    return c.sql().quote(QString::fromLatin1(n));
}
}  // namespace

void recalculate_sale_prices(db::connection& c, int company) {
    recalculate_item_prices(c, company, 1, QStringLiteral("max_sale"), QStringLiteral("last_sale"), true);
}

void recalculate_points(db::connection& c, int company) {
    // The attribute values are texts; they are read here and turned into numbers the same way
    // on every back-end.
    const db::row_set attrs = c.query(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ?")
            .arg(q(c, "part"), q(c, "description"), q(c, "stock_part_shakhes"), q(c, "company"), q(c, "shakhes")),
        {company, QStringLiteral("امتياز")});
    QHash<QString, qint64> points;
    for (int i = 0; i < attrs.record_count(); ++i) {
        const QString part = attrs.value_at(i, 0).toString().trimmed();
        if (!points.contains(part)) points.insert(part, attrs.value_at(i, 1).toString().trimmed().toLongLong());
    }
    db::transaction tx(c);
    c.exec(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %3 = ? AND %4 = 1")
               .arg(q(c, "sale_book_radif"), q(c, "amtiyaz"), q(c, "company"), q(c, "no_sanad")),
           {company});
    const QString update =
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = 1 AND TRIM(%5) = ?")
            .arg(q(c, "sale_book_radif"), q(c, "amtiyaz"), q(c, "company"), q(c, "no_sanad"), q(c, "part"));
    for (auto it = points.constBegin(); it != points.constEnd(); ++it)
        if (it.value() != 0) c.exec(update, {it.value(), company, it.key()});
    tx.commit();
}

void delete_credit_approvals(const master_context& ctx) {
    db::connection& c = ctx.c();
    db::transaction tx(c);
    c.exec(QStringLiteral("UPDATE %1 SET %2 = 0, %3 = '', %4 = '' WHERE %5 = ? AND %6 IN (1, 3)")
               .arg(q(c, "sale_book"), q(c, "tayid"), q(c, "person_atabar"), q(c, "person_sale_atabar"),
                    q(c, "company"), q(c, "no_sanad")),
           {ctx.company});
    write_audit_row(c, QStringLiteral("sale_carbar_control"), ctx, amal::remove,
                    QStringLiteral(" حذف کليه اعتبارات تاييد شده در تنظيمات فروش "));
    tx.commit();
}

}  // namespace masterdata::base_data
