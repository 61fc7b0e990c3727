/*
 * Turns the secretary's book filters into one query over monshi_rozaneh, and supplies the kind
 * number and the date span the screen needs to fill those filters. The query text grows condition
 * by condition, with values bound in the order their placeholders appear. Filters left blank, or a
 * kind of 0, add no condition.
 */
#include "office/secretary/secretary_book.h"

#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

namespace office {

// The comparison is exact, without trimming, so the captions must stay identical to the screen's
// list items. Unknown text gives 0, which means no filter on kind.
int book_kind(const QString& item) {
    if (item == QStringLiteral("تماسهاي تلفني به شرکت")) return 1;
    if (item == QStringLiteral("تماسهاي تلفني از شرکت")) return 2;
    if (item == QStringLiteral("قرارهاي ملاقات")) return 3;
    if (item == QStringLiteral("مراجعات حضوري")) return 4;
    return 0;
}

std::optional<std::pair<QString, QString>> register_span(db::connection& c, int company) {
    const QString date = c.sql().quote(QStringLiteral("date"));
    db::row_set r = c.query(QStringLiteral("SELECT MIN(%1) AS first_day, MAX(%1) AS last_day FROM monshi_rozaneh WHERE company = ?")
                                .arg(date),
                            {company});
    if (r.empty()) return std::nullopt;
    r.move_first();
    // An aggregate without GROUP BY returns one row even when nothing matches, with NULL in both
    // columns. This test, not the one for an empty result, is what detects a company without
    // entries.
    if (r.value(QStringLiteral("first_day")).isNull()) return std::nullopt;
    return std::make_pair(r.text(QStringLiteral("first_day")), r.text(QStringLiteral("last_day")));
}

db::row_set secretary_book(db::connection& c, int company, const book_filter& f) {
    const auto& d = c.sql();
    const QString date = d.quote(QStringLiteral("date"));
    const QString time = d.quote(QStringLiteral("time"));
    const QString attach = d.quote(QStringLiteral("attach"));
    // The mobile comes from a subquery with MIN, so a register row appears once even if several
    // person rows share the serial. A join could repeat it.
    QString sql = QStringLiteral(
                      "SELECT m.%1, m.%2, m.company, m.%3, m.person, m.person_name, m.no_sanad, m.result, m.date_next, m.projeh, "
                      "m.center, CASE m.no_sanad WHEN 1 THEN 'تلفن به شرکت' WHEN 2 THEN 'تلفن از شرکت' WHEN 3 THEN 'قرار ملاقات' "
                      "WHEN 4 THEN 'مراجعات حضوري' END AS %4, (SELECT MIN(p.mobile) FROM file_person p WHERE p.company = "
                      "m.company AND p.serial = m.person) AS mobile FROM monshi_rozaneh m WHERE m.company = ? AND m.no_sanad <> 5 "
                      "AND m.%1 BETWEEN ? AND ?")
                      .arg(date, time, attach, d.quote(QStringLiteral("Situation")));
    db::binds b{company, f.from, f.to};
    // A picked code wins over typed text; the name is searched as a fragment only when there is no
    // code.
    if (!f.person_code.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND m.person = ?");
        b.push_back(f.person_code.trimmed());
    } else if (!f.person_text.trimmed().isEmpty()) {
        // The doubled backslash in C++ is a single one in the SQL: the escape character for LIKE.
        sql += QStringLiteral(" AND m.person_name LIKE ? ESCAPE '\\'");
        b.push_back(db::contains_pattern(f.person_text));
    }
    if (f.kind != 0) {
        sql += QStringLiteral(" AND m.no_sanad = ?");
        b.push_back(f.kind);
    }
    if (!f.attach.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND m.%1 LIKE ? ESCAPE '\\'").arg(attach);
        b.push_back(db::contains_pattern(f.attach));
    }
    if (!f.result.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND m.result = ?");
        b.push_back(f.result.trimmed());
    }
    if (!f.projeh.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND m.projeh = ?");
        b.push_back(f.projeh.trimmed());
    }
    // Must come after all conditions, since nothing may follow ORDER BY here as a further AND.
    sql += QStringLiteral(" ORDER BY m.%1, m.%2").arg(date, time);
    return c.query(sql, b);
}

}  // namespace office
