#include "office/secretary/caller_id_log.h"

#include <QRegularExpression>

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/db/sql_text.h"

namespace office {

QString caller_id_situation(const QString& item) {
    if (item == QStringLiteral("تماسهاي تلفني به شرکت")) return QStringLiteral("IN");
    if (item == QStringLiteral("تماسهاي تلفني از شرکت")) return QStringLiteral("OUT");
    return {};
}

double leading_number(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*([0-9]+(\\.[0-9]*)?|\\.[0-9]+)"));
    const auto m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

QStringList caller_id_lines(db::connection& c) {
    db::row_set r = c.query(QStringLiteral("SELECT DISTINCT khat FROM telephone"));
    QStringList out;
    for (r.move_first(); !r.eof(); r.move_next()) out << r.text(QStringLiteral("khat"));
    return out;
}

std::optional<QString> latest_call_date(db::connection& c, int company) {
    const QVariant v = c.scalar(QStringLiteral("SELECT MAX(%1) FROM telephone WHERE company = ?").arg(c.sql().quote(QStringLiteral("date"))),
                                {company});
    if (v.isNull()) return std::nullopt;
    return v.toString();
}

db::row_set caller_id_calls(db::connection& c, int company, const caller_id_filter& f) {
    const auto& d = c.sql();
    const QString date = d.quote(QStringLiteral("date"));
    const QString time = d.quote(QStringLiteral("time"));
    // The matched person: one of the company's persons whose phone list holds the number.
    const QString person_name = QStringLiteral(
        "COALESCE((SELECT MIN(TRIM(COALESCE(p.family, '') || ' ' || COALESCE(p.name, '') || ' ' || COALESCE(p.laghab, ''))) "
        "FROM file_person p JOIN file_person_tel pt ON pt.company = p.company AND pt.serial = p.serial WHERE p.company = "
        "t.company AND pt.tel = t.tel), '')");
    QString sql = QStringLiteral("SELECT t.khat, t.%1, t.%2, t.tel, t.situation, t.person, t.delay, t.delay_minute, "
                                 "t.delay_second, t.%3, t.company, t.delay / 60 AS delay_minute1, t.delay - (t.delay / 60) * 60 "
                                 "AS delay_second1, %4 AS person_name FROM telephone t WHERE t.company = ? AND t.%1 BETWEEN ? "
                                 "AND ?")
                      .arg(date, time, d.quote(QStringLiteral("attach")), person_name);
    db::binds b{company, f.from, f.to};
    if (!f.person.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND t.tel IN (SELECT tel FROM file_person_tel WHERE company = ? AND serial = ?)");
        b.push_back(company);
        b.push_back(f.person.trimmed());
    }
    if (!f.situation.isEmpty()) {
        sql += QStringLiteral(" AND t.situation = ?");
        b.push_back(f.situation);
    }
    if (!f.attach.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND t.%1 LIKE ? ESCAPE '\\'").arg(d.quote(QStringLiteral("attach")));
        b.push_back(db::contains_pattern(f.attach));
    }
    if (!f.khat.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND t.khat = ?");
        b.push_back(f.khat.trimmed());
    }
    if (f.shortest != 0) {
        sql += QStringLiteral(" AND t.delay >= ?");
        b.push_back(f.shortest);
    }
    if (f.longest != 0) {
        sql += QStringLiteral(" AND t.delay <= ?");
        b.push_back(f.longest);
    }
    sql += QStringLiteral(" ORDER BY t.%1 DESC, t.%2 DESC").arg(date, time);
    return c.query(sql, b);
}

copy_outcome copy_number_to_person(db::connection& c, int company, const QString& person, const QString& tel,
                                   const rights_guard& rights) {
    for (const QString& right : {QStringLiteral("MENU_FILE_REAL"), QStringLiteral("MENU_FILE_UNREAL")})
        rights.require(right, QStringLiteral(" دسترسي به فرم اشخاص نداريد "));
    db::transaction t(c);
    const QString code = person.trimmed();
    const QString number = tel.trimmed();
    const int held = c.scalar(QStringLiteral("SELECT COUNT(*) FROM file_person_tel WHERE company = ? AND serial = ? AND tel = ?"),
                              {company, code, number})
                         .toInt();
    if (held > 0) return copy_outcome::duplicate;  // the transaction ends unused
    const qint64 next = c.scalar(QStringLiteral("SELECT COALESCE(MAX(radif), 0) FROM file_person_tel WHERE company = ? AND serial = ?"),
                                 {company, code})
                            .toLongLong() +
                        1;
    c.exec(QStringLiteral("INSERT INTO file_person_tel (serial, mahal, tel, company, radif) VALUES (?, '', ?, ?, ?)"),
           {code, number, company, next});
    t.commit();
    return copy_outcome::copied;
}

}  // namespace office
