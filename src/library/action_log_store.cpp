/*
 * Writes log rows for document actions and for usage. The log code picks the table and the serial
 * picks the path: a serial other than 0 becomes one insert queued in a write group, while serial 0
 * becomes an INSERT from a SELECT that runs at once on the connection. The group and connection
 * overloads of log_document_action hand over to each other on exactly that split, so a call
 * changes sides at most once.
 */
#include "library/action_log_store.h"

#include "library/jalali_calendar.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_text.h"
#include "platform/db/write_group.h"

// The codes of a table need not be neighbours: 29 shares nagad_sanad_save with 2 to 5, while 28
// has its own. Callers take the empty text, as for 0 or 30, as the sign to write nothing.
QString action_log_table(int code) {
    if (code == 1) return QStringLiteral("hasab_sanad_save");
    if ((code >= 2 && code <= 5) || code == 29) return QStringLiteral("nagad_sanad_save");
    if (code >= 6 && code <= 10) return QStringLiteral("stock_sanad_save");
    if (code == 11 || code == 12) return QStringLiteral("anbar_sanad_save");
    if (code == 13 || code == 14) return QStringLiteral("file_sanad_save");
    if (code >= 15 && code <= 19) return QStringLiteral("kharid_sanad_save");
    if (code >= 20 && code <= 23) return QStringLiteral("zavlin_sanad_save");
    if (code >= 24 && code <= 26) return QStringLiteral("pas_sanad_save");
    if (code == 27) return QStringLiteral("amval_sanad_save");
    if (code == 28) return QStringLiteral("gharar_sanad_save");
    return {};
}

namespace {

// The inserts below give their values by position, so this order (serial, code, user, time,
// action, company) must match their bind lists.
QString action_log_columns(const db::dialect& d) {
    return d.quote_list({QStringLiteral("sanad"), QStringLiteral("no_sanad"), QStringLiteral("carbar"),
                         QStringLiteral("datetime"), QStringLiteral("amal"), QStringLiteral("company")});
}

}  // namespace

void log_document_action(db::write_group& g, const QString& user_name, int company, qint64 serial, int code,
                         const QString& action) {
    // A whole set cannot be queued as one row, so it goes to the connection overload and is
    // written ahead of whatever g has still to send.
    if (serial == 0) {
        log_document_action(g.conn(), user_name, company, serial, code, action);
        return;
    }
    const QString table = action_log_table(code);
    if (table.isEmpty()) return;
    db::connection& c = g.conn();
    const auto& d = c.sql();
    g.add(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?)").arg(d.quote(table), action_log_columns(d)),
          {serial, code, user_name, server_now_jalali(c).trimmed(), action.trimmed(), company});
}

void log_document_action(db::connection& c, const QString& user_name, int company, qint64 serial, int code,
                         const QString& action) {
    const QString table = action_log_table(code);
    if (table.isEmpty()) return;
    // The serial is not 0 here, so the group overload queues the row and does not call back. The
    // group is local and must be run before it goes out of scope.
    if (serial != 0) {
        db::write_group g(c);
        log_document_action(g, user_name, company, serial, code, action);
        g.run();
        return;
    }
    // Only these codes have a whole-set form. Code 2, for example, has a table but ends here when
    // the serial is 0.
    if (code != 1 && code != 6 && code != 7) return;

    const auto& d = c.sql();
    const QString stamp = server_now_jalali(c).trimmed();
    const QString columns = action_log_columns(d);

    // Every document of the set: the company's vouchers, or its open receipts or issues.
    const QString values = QStringLiteral(
        "CAST(? AS INTEGER), CAST(? AS VARCHAR(50)), CAST(? AS VARCHAR(50)), CAST(? AS VARCHAR(20)), CAST(? AS "
        "INTEGER)");
    // Five values for the five casts, in their order. The serial column is not bound, as it comes
    // from each selected document.
    const db::binds fixed{code, user_name, stamp, action.trimmed(), company};
    if (code == 1) {
        // The company is bound twice: once as a logged value and once for the WHERE.
        db::binds b = fixed;
        b.push_back(company);
        c.exec(db::named(d, u"INSERT INTO %1 (%2) SELECT {serial}, %3 FROM {hasab_sanad} WHERE {company} = ?")
                   .arg(d.quote(table), columns, values),
               b);
        return;
    }
    db::binds b = fixed;
    b.push_back(company);
    // Code 6 selects no_sanad 1 and code 7 selects no_sanad 2; no other code gets this far.
    b.push_back(code == 6 ? 1 : 2);
    c.exec(db::named(d,
                     u"INSERT INTO %1 (%2) SELECT {serial}, %3 FROM {stock_book} WHERE {company} = ? AND {no_sanad} = "
                     u"? AND {final_acc} = 0 AND {final_final} = 0")
               .arg(d.quote(table), columns, values),
           b);
}

void log_document_action(qint64 serial, int code, const QString& action) {
    session_state& s = current_session();
    if (!s.conn) throw db::db_error(QStringLiteral("اتصال به پایگاه داده برقرار نیست."));
    log_document_action(*s.conn, s.user_name, s.company, serial, code, action);
}

// The server clock is read when the row is queued, not when g runs. A null user name is replaced
// by the empty text so that it is not bound as a null value.
void add_usage_row(db::write_group& g, const QString& table, qint64 user_serial, const QString& user_name,
                   const QString& action, const QString& attach, int company) {
    db::connection& c = g.conn();
    g.add(QStringLiteral("INSERT INTO %1 (%2, serial, name, amal, attach, company) VALUES (?, ?, ?, ?, ?, ?)")
              .arg(c.sql().quote(table), c.sql().quote(QStringLiteral("datetime"))),
          {server_now_jalali(c), user_serial, user_name.isNull() ? QVariant(QStringLiteral("")) : QVariant(user_name),
           action, attach, company});
}
