#include "masterdata/base_data/settings_row.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace masterdata::base_data {

std::pair<QString, std::vector<QVariant>> settings_row_read(const db::connection& c, const QString& table,
                                                            int company) {
    const auto& d = c.sql();
    return {
        d.limit(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(d.quote(table), d.quote(QStringLiteral("company"))),
                1),
        {company}};
}

db::row_set select_settings_row(db::connection& c, const QString& table, int company) {
    const auto [sql, values] = settings_row_read(c, table, company);
    return c.query(sql, values);
}

db::row_set read_settings_row(db::connection& c, const QString& table, int company) {
    return read_settings_row(c, table, company, select_settings_row(c, table, company));
}

db::row_set read_settings_row(db::connection& c, const QString& table, int company, db::row_set row) {
    if (!row.empty()) return row;
    {
        db::transaction tx(c);
        // Another session may have made the row in between: insert only when it is still missing.
        const auto& d = c.sql();
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                         .arg(d.quote(table), d.quote(QStringLiteral("company"))),
                     {company})
                .toInt() == 0)
            c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                       .arg(d.quote(table), d.quote(QStringLiteral("company"))),
                   {company});
        tx.commit();
    }
    return select_settings_row(c, table, company);
}

void update_settings_columns(db::connection& c, const QString& table, int company, const QStringList& names,
                             const std::vector<QVariant>& values) {
    if (names.isEmpty()) return;
    const auto& d = c.sql();
    QStringList sets;
    for (const QString& n : names) sets << d.quote(n) + QStringLiteral(" = ?");
    db::binds binds(values.begin(), values.end());
    binds.push_back(company);
    c.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
               .arg(d.quote(table), sets.join(QStringLiteral(", ")), d.quote(QStringLiteral("company"))),
           binds);
}

void default_settings_titles(db::connection& c, const QString& table, int company, QString& title_red,
                             QString& title_green) {
    if (!title_red.isEmpty() || !title_green.isEmpty()) return;
    title_red = QStringLiteral("کوروند");
    title_green = QStringLiteral("مدير مالي");
    const auto& d = c.sql();
    db::transaction tx(c);
    c.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ? AND %2 = '' AND %3 = ''")
               .arg(d.quote(table), d.quote(QStringLiteral("title_red")), d.quote(QStringLiteral("title_green")),
                    d.quote(QStringLiteral("company"))),
           {title_red, title_green, company});
    tx.commit();
}

}  // namespace masterdata::base_data
