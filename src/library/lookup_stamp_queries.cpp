/*
 * Reads and moves the change stamps in `tables_status`, one per table and company, by which lists
 * learn that their rows are old. A writer calls update_tables_status() in its transaction, and
 * readers fetch the stamp as text and compare it with the text they kept. Both sides match the
 * table name trimmed and without regard to case. The remaining functions are independent helpers
 * for column lists, word filters, a check of typed text and a profile count.
 */
#include "library/lookup_stamp_queries.h"

#include <QDateTime>
#include <QSqlQuery>
#include <algorithm>

#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

namespace {

// Gives a date-time value the same layout that the SQLite statements below write as text.
// Milliseconds are the finest part kept, so a stamp has to move by at least one to be seen. A null
// gives empty text.
QString stamp_text(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return v.toString();
}

}  // namespace

// Sorts the newest stamp first in case several rows match, for instance names that differ only in
// case. Empty text means there is no stamp for this table and company.
QString get_table_status_time(db::connection& c, const QString& table, int company) {
    const auto& d = c.sql();
    const QVariant v =
        c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE lower(%3) = lower(?) AND %4 = ? ORDER BY %1 DESC")
                     .arg(d.quote(QStringLiteral("date_time")), d.quote(QStringLiteral("tables_status")),
                          d.quote(QStringLiteral("table_name")), d.quote(QStringLiteral("company"))),
                 {table.trimmed(), company});
    return stamp_text(v);
}

// Empty or unreadable text gives an invalid QDateTime, so check isValid() before computing with
// it.
QDateTime table_status_stamp(const QString& stamp_text) {
    return QDateTime::fromString(stamp_text.trimmed(), Qt::ISODateWithMs);
}

// Meant to run inside the transaction that changes the table, so that stamp and rows become
// visible together.
void update_tables_status(db::connection& c, const QString& table, int company) {
    // Once per transaction and table: readers see the stamp move when the transaction commits,
    // whatever moved it before that.
    const QString memo = QStringLiteral("tables_status:%1#%2").arg(table.trimmed().toLower()).arg(company);
    // The memo of table " Stock " and company 3 is "tables_status:stock#3", so spelling doesn't
    // cause a second move.
    if (c.remembered(memo).isValid()) return;
    const auto& d = c.sql();
    // A stored second of 05.120 with the clock still at 05.120 becomes 05.121. SQLite's max()
    // gives null if one argument is null, hence the coalesce to '', which sorts before any time
    // text; PostgreSQL's greatest() skips nulls by itself.
    const QString dt = d.quote(QStringLiteral("date_time"));
    // The server's clock with milliseconds; a stamp that is already as new moves on by one
    // millisecond, so two saves within one tick still move it.
    const QString next =
        c.kind() == db::backend::sqlite
            ? QStringLiteral(
                  "max(strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'), "
                  "coalesce(strftime('%Y-%m-%d %H:%M:%f', %1, '+0.001 seconds'), ''))")
                  .arg(dt)
            : QStringLiteral("greatest(clock_timestamp()::timestamp, %1 + interval '1 millisecond')").arg(dt);
    // A new row has no earlier stamp to pass, so the plain clock is enough.
    const QString now = c.kind() == db::backend::sqlite
                            ? QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')")
                            : QStringLiteral("clock_timestamp()::timestamp");
    // The row is moved, or made when the table has none yet: writes that nobody reads, held on
    // PostgreSQL until the transaction's next statement goes to the server. The casts give the
    // made row's values their columns' types (PostgreSQL reads a bare value in a select list as text).
    const QString where = QStringLiteral("lower(%1) = lower(?) AND %2 = ?")
                              .arg(d.quote(QStringLiteral("table_name")), d.quote(QStringLiteral("company")));
    const QString move =
        QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4").arg(d.quote(QStringLiteral("tables_status")), dt, next, where);
    const QString make = db::named(d,
                                   u"INSERT INTO {tables_status} ({table_name}, {company}, %1) SELECT CAST(? AS "
                                   u"VARCHAR(50)), CAST(? AS SMALLINT), %2 "
                                   u"WHERE NOT EXISTS (SELECT 1 FROM {tables_status} WHERE %3)")
                             .arg(dt, now, where);
    const db::binds move_values{table.trimmed(), company};
    // Follows the order of the placeholders: the first two are the values inserted, with the name
    // in lower case, the last two belong to the NOT EXISTS test.
    const db::binds make_values{table.trimmed().toLower(), company, table.trimmed(), company};
    if (c.kind() == db::backend::postgres) {
        // One statement: both parts see the rows as they were before it, so the row is made only
        // where there was none to move.
        db::binds values = move_values;
        // The joined statement has six placeholders, two of the update and then four of the
        // insert. PostgreSQL runs an update inside WITH even though the insert doesn't read its
        // result.
        values.insert(values.end(), make_values.begin(), make_values.end());
        c.exec_later(QStringLiteral("WITH moved AS (%1) %2").arg(move, make), values);
    } else {
        // Here the insert runs after the update and sees its result: if a row was moved it exists
        // and nothing is added.
        c.exec_later(move, move_values);
        c.exec_later(make, make_values);
    }
    // Set last, so that if queuing the statements throws, the table isn't taken as stamped.
    c.remember(memo, true);
}

// `kept` is the caller's last seen text and is replaced on a move, so the same change is reported
// once. Starting from empty text, a table without a stamp counts as not moved.
bool lookup_stamp_moved(db::connection& c, const QString& table, int company, QString& kept) {
    const QString now = get_table_status_time(c, table, company);
    if (now == kept) return false;
    kept = now;
    return true;
}

// Sorting makes the text independent of the order in which the columns are delivered.
QString table_column_list(db::connection& c, const QString& table) {
    QStringList cols = db::copied_columns(c, table.trimmed());
    std::sort(cols.begin(), cols.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return cols.join(QLatin1Char(','));
}

// Changes `typed` for the caller too: quotes go, runs of blanks shrink to one, and a closing blank
// is added so the last word ends like the others. "red  steel pipe 20" gives %red%, %steel% and
// %pipe%; words after the third are ignored. Empty input still gives one condition, %%.
db::filter build_like_filter(const QString& column, QString& typed) {
    typed.remove(QLatin1Char('\''));
    typed = typed.trimmed() + QLatin1Char(' ');
    while (typed.contains(QStringLiteral("  "))) typed.replace(QStringLiteral("  "), QStringLiteral(" "));

    QStringList words;
    QString rest = typed;
    for (int i = 0; i < 3; ++i) {
        const int blank = int(rest.indexOf(QLatin1Char(' ')));
        if (blank < 0) break;
        const QString word = rest.left(blank).trimmed();
        if (i > 0 && word.isEmpty()) break;
        words << word;
        rest = rest.mid(blank + 1);
        if (rest.isEmpty()) break;
    }
    db::filter f;
    for (const QString& w : words)
        f.conditions.push_back(
            db::condition{column, db::condition::op::like, QStringLiteral("%") + w + QStringLiteral("%")});
    return f;
}

// The words are found anywhere in the text and in any case, so "backdrop" is refused because of
// "drop". A backslash or hyphen is refused only when doubled.
bool is_safe_text_rule(const QString& text) {
    static const QString chars = QStringLiteral("&<>/?+\"'");
    for (QChar c : text)
        if (chars.contains(c)) return false;
    if (text.contains(QStringLiteral("\\\\")) || text.contains(QStringLiteral("--"))) return false;
    for (const char* w : {"update", "delete", "drop", "insert"})
        if (text.contains(QLatin1String(w), Qt::CaseInsensitive)) return false;
    return true;
}

QString unsafe_text_message() {
    return QStringLiteral(" کارکترو يا کلمه غير مجاز استفاده شده است ") +
           QStringLiteral(" از کلمات  insert drop update delet ") +
           QStringLiteral(" و کارکترهاي & < > / \\\\ ? + -- ' نميتوانيد استفاده کنيد ");
}

// Counts rows whose `active` is 0, not 1. The given name is trimmed, the stored one is compared as
// it is.
int automation_profile_count(db::connection& c, int company, const QString& user_name) {
    const auto& d = c.sql();
    return c
        .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 0 AND %3 = ? AND %4 = ?")
                    .arg(d.quote(QStringLiteral("dabir_adari")), d.quote(QStringLiteral("active")),
                         d.quote(QStringLiteral("company")), d.quote(QStringLiteral("name"))),
                {company, user_name.trimmed()})
        .toInt();
}

// Without a connection in the current session the result is empty, the same as for a table that
// has no stamp.
QString get_table_status_time(const QString& table) {
    session_state& s = current_session();
    return s.conn ? get_table_status_time(*s.conn, table, s.company) : QString();
}
