/*
 * Answers whether a user holds a right by looking through the grants in carbar, read afresh at
 * each call. The leaf check narrows the rows by company and user in SQL and compares captions
 * here, while the stock check lets the database count matching rows. No matching row means no
 * right.
 */
#include "masterdata/launcher_rights.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

namespace masterdata::base_data {

QString without_kaf(const QString& text) {
    QString t = text.trimmed();
    t.remove(QChar(0x06A9));  // Persian kaf
    t.remove(QChar(0x0643));  // Arabic kaf
    return t;
}

bool holds_leaf_right(db::connection& c, launcher_side side, int company, int user_serial, const QString& node_text) {
    const auto& d = c.sql();
    const QString prefix = side == launcher_side::sale ? QStringLiteral("menu_sale") : QStringLiteral("menu_kharid");
    // The inner call trims the node text before the caption's beginning is joined to it; the outer
    // trim could not reach blanks in the middle.
    const QString wanted = without_kaf(QStringLiteral("اطلاعات پايه - ") + without_kaf(node_text));
    // The user's grants are few; their captions are compared here, where both kaf forms are
    // removed the same way on both sides.
    const db::row_set rows = c.query(
        db::named(d, u"SELECT {name_ability}, {menu_ability} FROM {carbar} WHERE {company} = ? AND {serial} = ?"),
        {company, user_serial});
    for (int i = 0; i < rows.record_count(); ++i) {
        const QString key = rows.value_at(i, 1).toString().trimmed();
        // A key shorter than the prefix is compared whole and fails, so an empty or null key
        // grants nothing.
        if (key.left(prefix.size()).compare(prefix, Qt::CaseInsensitive) != 0) continue;
        if (without_kaf(rows.value_at(i, 0).toString()) == wanted) return true;
    }
    return false;
}

bool holds_stock_base_right(db::connection& c, int company, const QString& user_name) {
    const auto& d = c.sql();
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND LOWER(%3) = ? AND TRIM(%4) = ?")
                        .arg(d.quote(QStringLiteral("carbar")), d.quote(QStringLiteral("company")),
                             d.quote(QStringLiteral("menu_ability")), d.quote(QStringLiteral("name"))),
                    {company, QStringLiteral("menu_stock_base"), user_name.trimmed()})
               .toInt() > 0;
}

}  // namespace masterdata::base_data
