/*
 * Answers whether a user holds the right to a report, and keeps the user's list of favourite
 * reports. A right is a matching row in carbar_report, looked up by company, user and caption and,
 * where a side is given, by launcher_area(side). Favourites are kept apart by company, user and
 * launcher_code(side). A save replaces the stored list as a whole, so callers pass the full list
 * and not the changes.
 */
#include "reports/report_rights_store.h"

#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "reports/report_trees.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

constexpr auto q = &db::quoted;

QString without_kaf(const QString& text) {
    QString t = text;
    t.remove(QChar(0x06A9)).remove(QChar(0x0643));
    return t;
}

// A report-right row of the user and company whose caption, both kafs removed, is `caption`'s;
// on `area` only, unless it is empty.
bool holds_caption(db::connection& c, int company, int user_serial, const QString& area, const QString& caption) {
    // The database strips both kafs from the stored caption while without_kaf does so to the
    // sought one, so 'كالا' and 'کالا' both compare as 'الا'. Changing one side alone would break
    // the match.
    const QString strip = u"REPLACE(REPLACE(%1, '%2', ''), '%3', '')"_s.arg(q(c, u"name_report"_s))
                              .arg(QString(QChar(0x0643)), QString(QChar(0x06A9)));
    QString sql = db::named(c, u"SELECT 1 FROM {carbar_report} WHERE {company} = ? AND {serial} = ? AND %1 = ?").arg(strip);
    db::binds b{company, user_serial, without_kaf(caption.trimmed())};
    // Values are bound by position, so the area clause is added at the end of the statement and
    // its value at the end of the binds.
    if (!area.isEmpty()) {
        sql += db::named(c, u" AND {name_latin} = ?");
        b.push_back(area);
    }
    // A found row yields the constant 1, so a valid value means the right exists, whatever the row
    // holds.
    return c.scalar(c.sql().limit(sql, 1), b).isValid();
}

}  // namespace

bool holds_report_right(db::connection& c, int company, int user_serial, report_side side, const QString& caption) {
    return holds_caption(c, company, user_serial, launcher_area(side), caption);
}

// The caption is bound untouched, with no trimming and no removal of kafs, so a right that
// holds_report_right accepts in the other spelling is not found here.
bool holds_exact_report_right(db::connection& c, int company, int user_serial, report_side side,
                              const QString& caption) {
    return c
        .scalar(c.sql().limit(db::named(c, u"SELECT 1 FROM {carbar_report} WHERE {company} = ? AND {serial} = ? AND "
                                           u"{name_report} = ? AND {name_latin} = ?"),
                              1),
                {company, user_serial, caption, launcher_area(side)})
        .isValid();
}

bool holds_report_caption(db::connection& c, int company, int user_serial, const QString& caption) {
    return holds_caption(c, company, user_serial, QString(), caption);
}

QStringList read_favourites(db::connection& c, int company, int user_serial, report_side side) {
    QSqlQuery r = c.exec(db::named(c,
                                   u"SELECT {name_report} FROM {carbar_report_select} WHERE {company} = ? AND {serial} "
                                   u"= ? AND {software} = ? ORDER BY {radif}"),
                         {company, user_serial, launcher_code(side)});
    QStringList out;
    while (r.next()) out << r.value(0).toString();
    return out;
}

// The captions ' A', 'B', 'A ' and '' give 'A' and 'B'. Case and the form of the kaf count as
// differences.
QStringList distinct_favourites(const QStringList& captions) {
    QStringList out;
    for (const QString& caption : captions) {
        const QString t = caption.trimmed();
        if (!t.isEmpty() && !out.contains(t)) out << t;
    }
    return out;
}

// Opens no transaction of its own, which lets save_favourites run it inside the one it holds.
void delete_favourites(db::connection& c, int company, int user_serial, report_side side) {
    c.exec(u"DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?"_s.arg(q(c, u"carbar_report_select"_s),
                                                                     q(c, u"company"_s), q(c, u"serial"_s),
                                                                     q(c, u"software"_s)),
           {company, user_serial, launcher_code(side)});
}

// The delete and the inserts are committed together, so the old list is not given up before the
// new one is complete. An empty list of captions just clears the favourites.
void save_favourites(db::connection& c, int company, int user_serial, report_side side, const QStringList& captions) {
    db::transaction tx(c);
    delete_favourites(c, company, user_serial, side);
    // The user's serial comes before the company here, the other way round from the binds of the
    // delete; the values below must follow this column order.
    const QString insert = u"INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?)"_s.arg(
        q(c, u"carbar_report_select"_s),
        c.sql().quote_list({u"serial"_s, u"company"_s, u"software"_s, u"radif"_s, u"name_report"_s}));
    qint64 radif = 0;
    for (const QString& caption : distinct_favourites(captions))
        c.exec(insert, {user_serial, company, launcher_code(side), ++radif, caption});
    tx.commit();
}

}  // namespace reports
