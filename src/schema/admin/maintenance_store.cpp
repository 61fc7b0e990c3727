#include "schema/admin/maintenance_store.h"

#include <QSqlQuery>

#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "library/refusal.h"
#include "platform/db/db_error.h"
#include "schema/replication_publisher.h"
#include "session/audit_log.h"
#include "session/server_rights.h"
#include "session/server_roles.h"

namespace schema::admin {

namespace {

QString no_right() {
    return QStringLiteral(" امکان دسترسي نداريد ");
}

// Installation-wide settings and the purge are administration actions.
void require_administrator(const rights_guard& rights) {
    rights.require_any({QStringLiteral("MENU_AMKAN_UPDATEABLE"), QStringLiteral("MENU_AMKAN_CARBAR")}, no_right());
}

}  // namespace

namespace {

const QChar arabic_yeh(0x064A), persian_yeh(0x06CC), arabic_kaf(0x0643), keheh(0x06A9);

// Audit texts must fit `carbar_control`.`attach` (500 characters).
constexpr int attach_size = 500;

// A typed statement as its audit rows keep it: without its remarks (a remark can neither push
// what ran out of the row nor pass for a password literal), blanks between words made one, a
// password literal masked. Literals and quoted names are
// kept as typed. The server nests block remarks; the embedded database ends one at the first
// close.
QString statement_for_audit(const QString& sql, db::backend kind) {
    QString out;
    const int n = int(sql.size());
    bool blank = false;
    const auto put_blank = [&] { blank = !out.isEmpty(); };
    int i = 0;
    while (i < n) {
        const QChar ch = sql.at(i);
        if (const int past = db::after_remark(sql, i, kind == db::backend::postgres); past != i) {
            i = past;
            put_blank();
            continue;
        }
        if (ch.isSpace()) {
            put_blank();
            ++i;
            continue;
        }
        if (blank) out += QLatin1Char(' ');
        blank = false;
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            // A literal or a quoted name, its doubled quote included; the server's E'...' literal
            // also escapes a character with a backslash.
            const bool escapes = kind == db::backend::postgres && ch == QLatin1Char('\'') && i > 0 &&
                                 (sql.at(i - 1) == QLatin1Char('E') || sql.at(i - 1) == QLatin1Char('e')) &&
                                 (i < 2 || !(sql.at(i - 2).isLetterOrNumber() || sql.at(i - 2) == QLatin1Char('_')));
            const int start = i++;
            while (i < n) {
                if (escapes && sql.at(i) == QLatin1Char('\\')) {
                    i += 2;
                    continue;
                }
                if (sql.at(i) == ch) {
                    if (i + 1 < n && sql.at(i + 1) == ch) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out += sql.mid(start, i - start);
            continue;
        }
        if (kind == db::backend::postgres && ch == QLatin1Char('$')) {
            // A dollar-quoted literal: $tag$ ... $tag$.
            int j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_'))) ++j;
            if (j < n && sql.at(j) == QLatin1Char('$')) {
                const QString tag = sql.mid(i, j - i + 1);
                const qsizetype close = sql.indexOf(tag, j + 1);
                const int end = close < 0 ? n : int(close + tag.size());
                out += sql.mid(i, end - i);
                i = end;
                continue;
            }
        }
        out += ch;
        ++i;
    }
    return db::mask_passwords(out);
}

// The statement's audit rows: as many as its text needs, in order, each as long as the log's text.
void audit_statement(db::connection& c, const session::audit_actor& who, const QString& lead, const QString& sql) {
    const QString text = lead + statement_for_audit(sql, c.kind());
    int at = 0;
    do {
        session::write_audit(c, who, QStringLiteral("دستور SQL"), text.mid(at, attach_size));
        at += attach_size;
    } while (at < text.size());
}

QStringList base_tables(db::connection& c) {
    QStringList out;
    QSqlQuery q =
        c.kind() == db::backend::sqlite
            ? c.exec(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                    "'sqlite\\_%' ESCAPE '\\' ORDER BY lower(name)"))
            : c.exec(QStringLiteral("SELECT lower(table_name) FROM information_schema.tables WHERE table_schema = "
                                    "current_schema() AND table_type = 'BASE TABLE' ORDER BY lower(table_name)"));
    while (q.next()) out << q.value(0).toString();
    return out;
}

}  // namespace

QStringList weekday_names() {
    return {QStringLiteral("شنبه"),    QStringLiteral("يکشنبه"),    QStringLiteral("دو شنبه"),
            QStringLiteral("سه شنبه"), QStringLiteral("چهار شنبه"), QStringLiteral("پنج شنبه"),
            QStringLiteral("جمعه")};
}

int weekday_number(const QString& name) {
    const int i = int(weekday_names().indexOf(name));
    return i < 0 ? 1 : i + 1;
}

QString weekday_name(int number) {
    const QStringList names = weekday_names();
    return number >= 1 && number <= 7 ? names[number - 1] : names[0];
}

int read_first_day_year(db::connection& c) {
    return c.scalar(QStringLiteral(R"(SELECT "first_day_year" FROM "main_setup")")).toInt();
}

void write_first_day_year(db::connection& c, int number) {
    db::transaction tx(c);
    const QVariant stored = c.scalar(QStringLiteral(R"(SELECT "first_day_year" FROM "main_setup")"));
    // The number the single row already holds is not written again.
    if (stored.isValid() && !stored.isNull() && stored.toInt() == number) return;
    if (c.exec_count(QStringLiteral(R"(UPDATE "main_setup" SET "first_day_year" = ?)"), {number}) == 0)
        c.exec(QStringLiteral(R"(INSERT INTO "main_setup" ("first_day_year") VALUES (?))"), {number});
    tx.commit();
}

QString read_backup_hour(db::connection& c) {
    return c.scalar(QStringLiteral(R"(SELECT "clock_backup" FROM "main_setup")")).toString().trimmed();
}

void write_backup_hour(db::connection& c, const rights_guard& rights, const QString& hour_text) {
    // Whoever may make a backup sets the hour at which the backup screen comes up.
    rights.require_any({QStringLiteral("MENU_AMKAN_BACKUP")}, no_right());
    db::transaction tx(c);
    if (c.exec_count(QStringLiteral(R"(UPDATE "main_setup" SET "clock_backup" = ?)"), {hour_text}) == 0)
        c.exec(QStringLiteral(R"(INSERT INTO "main_setup" ("clock_backup") VALUES (?))"), {hour_text});
    tx.commit();
}

void write_zoom(db::connection& c, int user_serial, int zoom) {
    db::transaction tx(c);
    c.exec(QStringLiteral(R"(UPDATE "carbar" SET "zarib_resize" = ? WHERE "serial" = ?)"), {zoom, user_serial});
    tx.commit();
}

QStringList action_log_tables() {
    return session::server_rights::action_log_tables();
}

void purge_action_logs(db::connection& c, const rights_guard& rights, const session::audit_actor& who) {
    require_administrator(rights);
    {
        db::transaction tx(c);
        if (session::server_roles::signs_in_by_user_role(c)) {
            // A user's own server login may remove no other company's log rows: the server's
            // function empties them, once it has found the administration right in his rows.
            try {
                c.scalar(QStringLiteral("SELECT zavlin_purge_action_logs()"));
            } catch (const db::db_error& e) {
                if (e.native().startsWith(QLatin1String("42501"))) throw refusal(no_right());
                throw;
            }
        } else {
            const QSet<QString> present = c.sql().relations(c);
            for (const QString& t : action_log_tables())
                if (present.contains(t)) c.exec(QStringLiteral("DELETE FROM %1").arg(c.sql().quote(t)));
        }
        session::write_audit(c, who, QStringLiteral("حذف"), QStringLiteral(" حذف کليه رديفهاي اطلاعات ثبت "));
        tx.commit();
    }
    shrink_database(c);
}

void shrink_database(db::connection& c) {
    c.exec(QStringLiteral("VACUUM"));
}

std::map<QString, QStringList> text_columns(db::connection& c) {
    std::map<QString, QStringList> out;
    if (c.kind() == db::backend::sqlite) {
        QSqlQuery q = c.exec(QStringLiteral(
            "SELECT lower(m.name), lower(p.name) FROM sqlite_master m JOIN pragma_table_info(m.name) p "
            "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
            "AND (upper(p.type) LIKE '%CHAR%' OR upper(p.type) IN ('TEXT', 'CLOB')) ORDER BY lower(m.name), p.cid"));
        while (q.next()) out[q.value(0).toString()] << q.value(1).toString();
    } else {
        QSqlQuery q = c.exec(QStringLiteral(
            "SELECT lower(c.table_name), lower(c.column_name) FROM information_schema.columns c "
            "JOIN information_schema.tables t ON t.table_schema = c.table_schema AND t.table_name = c.table_name "
            "WHERE c.table_schema = current_schema() AND t.table_type = 'BASE TABLE' "
            "AND c.data_type IN ('character varying', 'character', 'text') ORDER BY 1, c.ordinal_position"));
        while (q.next()) out[q.value(0).toString()] << q.value(1).toString();
    }
    return out;
}

namespace {

// One UPDATE per table replacing in all its text columns at once, touching only the rows that
// hold one of the characters: `pairs` are (from, to) replacements applied in order.
int replace_everywhere(db::connection& c, const std::vector<std::pair<QString, QString>>& pairs) {
    int changed = 0;
    for (const auto& [table, columns] : text_columns(c)) {
        QStringList sets, wheres;
        db::binds set_binds, where_binds;
        for (const QString& col : columns) {
            QString expr = c.sql().quote(col);
            for (const auto& [from, to] : pairs) {
                expr = QStringLiteral("REPLACE(%1, ?, ?)").arg(expr);
                set_binds.push_back(from);
                set_binds.push_back(to);
            }
            sets << c.sql().quote(col) + QStringLiteral(" = ") + expr;
            for (const auto& p : pairs) {
                wheres << c.sql().quote(col) + QStringLiteral(" LIKE ?");
                where_binds.push_back(QStringLiteral("%") + p.first + QStringLiteral("%"));
            }
        }
        db::binds all = set_binds;
        all.insert(all.end(), where_binds.begin(), where_binds.end());
        changed += c.exec_count(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(c.sql().quote(table), sets.join(QStringLiteral(", ")), wheres.join(QStringLiteral(" OR "))),
            all);
    }
    return changed;
}

}  // namespace

int convert_letters(db::connection& c, bool to_arabic, int company) {
    db::transaction tx(c);
    const std::vector<std::pair<QString, QString>> pairs =
        to_arabic ? std::vector<std::pair<QString, QString>>{{QString(persian_yeh), QString(arabic_yeh)},
                                                             {QString(keheh), QString(arabic_kaf)}}
                  : std::vector<std::pair<QString, QString>>{{QString(arabic_yeh), QString(persian_yeh)},
                                                             {QString(arabic_kaf), QString(keheh)}};
    const int changed = replace_everywhere(c, pairs);
    c.exec(QStringLiteral(R"(UPDATE "carbar_control" SET "farsi_saz" = '' WHERE "company" = ?)"), {company});
    tx.commit();
    return changed;
}

int remove_tabs(db::connection& c) {
    db::transaction tx(c);
    const int changed = replace_everywhere(c, {{QStringLiteral("\t"), QString(QLatin1String(""))}});
    tx.commit();
    return changed;
}

int run_typed_command(db::connection& c, const rights_guard& rights, const QString& sql,
                      const session::audit_actor& who) {
    require_administrator(rights);
    const QString text = sql.trimmed();
    try {
        // The statement and its audit row are one unit: a failure leaves neither. The row is
        // written after it, so that the statement cannot change or remove it; the statement may
        // make nothing (a trigger, a rule, a temporary table) that would take the row.
        db::transaction tx(c);
        const int changed = c.exec_single(text);
        audit_statement(c, who, QString(), text);
        tx.commit();
        return changed < 0 ? 0 : changed;
    } catch (...) {
        // The failed attempt is recorded as well, after the rollback.
        try {
            db::transaction tx(c);
            audit_statement(c, who, QStringLiteral("ناموفق: "), text);
            tx.commit();
        } catch (...) {
        }
        throw;
    }
}

std::vector<std::pair<qint64, qint64>> move_returned_lines(db::connection& c, int company,
                                                           const std::function<void(qint64 invoice)>& moving) {
    const db::dialect& d = c.sql();
    std::vector<std::pair<qint64, qint64>> moved;
    db::transaction tx(c);
    // Returns of both kinds share one sequence here: hold the numbering locks of both.
    for (const int kind : {5, 7}) {
        db::serial_key key;
        key.table = QStringLiteral("sale_book");
        key.company = company;
        key.kind_column = QStringLiteral("no_sanad");
        key.kind = kind;
        db::lock_serials(c, key);
    }
    qint64 last = c.scalar(QStringLiteral(R"(SELECT COALESCE(MAX("serial"), 0) FROM "sale_book"
                                             WHERE "company" = ? AND "no_sanad" IN (5, 7))"),
                           {company})
                      .toLongLong();
    std::vector<qint64> invoices;
    {
        QSqlQuery q =
            c.exec(QStringLiteral(R"(SELECT DISTINCT "serial" FROM "sale_book" WHERE "company" = ? AND "no_sanad" = 1
                                               AND "batel" = 0 AND "by_pass_amount" <> 0 ORDER BY "serial")"),
                   {company});
        while (q.next()) invoices.push_back(q.value(0).toLongLong());
    }
    // A copied row takes every column but the replication identifier (the table's key where the
    // database is published).
    const QStringList header_columns = db::copied_columns(c, QStringLiteral("sale_book"));
    const QStringList add_columns = db::copied_columns(c, QStringLiteral("sale_sanad_add_menus"));
    const QString back = QStringLiteral("برگشت از فروش");
    for (const qint64 invoice : invoices) {
        if (moving) moving(invoice);
        const qint64 ret = ++last;
        c.exec(QStringLiteral(R"(UPDATE "sale_book" SET "by_pass" = 0, "by_pass_amount" = 0, "by_pass_amount_f" = 0,
                                 "by_pass_takhfif" = 0 WHERE "company" = ? AND "no_sanad" = 1 AND "serial" = ?)"),
               {company, invoice});

        // The return's header: the invoice's row with the return's own values.
        QStringList select;
        db::binds values;
        for (const QString& col : header_columns) {
            if (col == QStringLiteral("no_sanad")) {
                select << QStringLiteral("7");
            } else if (col == QStringLiteral("serial")) {
                select << QStringLiteral("?");
                values.push_back(ret);
            } else if (col == QStringLiteral("hasab")) {
                select << d.quote(QStringLiteral("hasab_return"));
            } else if (col == QStringLiteral("sum_amount") || col == QStringLiteral("sum_amount_f") ||
                       col == QStringLiteral("sum_takhfif") || col == QStringLiteral("final")) {
                select << QStringLiteral("0");
            } else if (col == QStringLiteral("in_out")) {
                select << QStringLiteral("?");
                values.push_back(back);
            } else {
                select << d.quote(col);
            }
        }
        values.push_back(company);
        values.push_back(invoice);
        c.exec(QStringLiteral(R"(INSERT INTO "sale_book" (%1) SELECT %2 FROM "sale_book"
                                 WHERE "company" = ? AND "no_sanad" = 1 AND "serial" = ?)")
                   .arg(d.quote_list(header_columns), select.join(QStringLiteral(", "))),
               values);

        c.exec(QStringLiteral(R"(UPDATE "sale_book_radif" SET "no_sanad" = 7, "serial" = ?
                                 WHERE "no_sanad" = 1 AND "company" = ? AND "serial" = ? AND "quantity" < 0)"),
               {ret, company, invoice});
        c.exec(
            QStringLiteral(
                R"(UPDATE "sale_book" SET "by_pass_date" = ? WHERE "company" = ? AND "no_sanad" = 1 AND "serial" = ?)"),
            {QStringLiteral("    /  /  "), company, invoice});

        QStringList add_select;
        db::binds add_values;
        for (const QString& col : add_columns) {
            if (col == QStringLiteral("no_sanad")) {
                add_select << QStringLiteral("7");
            } else if (col == QStringLiteral("factor")) {
                add_select << QStringLiteral("?");
                add_values.push_back(ret);
            } else {
                add_select << d.quote(col);
            }
        }
        add_values.push_back(company);
        add_values.push_back(invoice);
        c.exec(QStringLiteral(R"(INSERT INTO "sale_sanad_add_menus" (%1) SELECT %2 FROM "sale_sanad_add_menus"
                                 WHERE "company" = ? AND "no_sanad" = 1 AND "factor" = ?)")
                   .arg(d.quote_list(add_columns), add_select.join(QStringLiteral(", "))),
               add_values);
        moved.emplace_back(invoice, ret);
    }
    tx.commit();
    return moved;
}

namespace {

// A catalogue name as an identifier, kept exactly as the catalogue spells it.
QString catalogue_identifier(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace

int build_row_identifiers(db::connection& c) {
    if (c.kind() != db::backend::postgres) return -1;
    db::transaction tx(c);
    QStringList tables;
    {
        QSqlQuery q =
            c.exec(QStringLiteral(R"(SELECT t.relname FROM pg_class t JOIN pg_namespace n ON n.oid = t.relnamespace
            WHERE n.nspname = current_schema() AND t.relkind = 'r'
              AND NOT EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = t.oid AND a.attname = 'rowguid' AND NOT a.attisdropped)
              AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conrelid = t.oid AND k.contype = 'p')
            ORDER BY t.relname)"));
        while (q.next()) tables << q.value(0).toString();
    }
    for (const QString& t : tables) schema::add_row_identifier(c, t);
    tx.commit();
    return int(tables.size());
}

int remove_row_identifiers(db::connection& c) {
    if (c.kind() != db::backend::postgres) return -1;
    db::transaction tx(c);
    std::vector<std::pair<QString, QString>> tables;  // table, its primary-key constraint (or empty)
    {
        QSqlQuery q = c.exec(QStringLiteral(R"(SELECT t.relname,
                   COALESCE((SELECT k.conname FROM pg_constraint k WHERE k.conrelid = t.oid AND k.contype = 'p'), '')
            FROM pg_class t JOIN pg_namespace n ON n.oid = t.relnamespace
            WHERE n.nspname = current_schema() AND t.relkind = 'r'
              AND EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = t.oid AND a.attname = 'rowguid' AND NOT a.attisdropped)
            ORDER BY t.relname)"));
        while (q.next()) tables.emplace_back(q.value(0).toString(), q.value(1).toString());
    }
    for (const auto& [table, key] : tables) {
        if (!key.isEmpty())
            c.exec(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2")
                       .arg(catalogue_identifier(table), catalogue_identifier(key)));
        c.exec(QStringLiteral(R"(ALTER TABLE %1 DROP COLUMN "rowguid")").arg(catalogue_identifier(table)));
    }
    tx.commit();
    return int(tables.size());
}

std::vector<table_count> table_row_counts(db::connection& c) {
    std::vector<table_count> out;
    for (const QString& t : base_tables(c)) {
        table_count r;
        r.table = t;
        try {
            r.rows =
                c.scalar(QStringLiteral("SELECT count(*) AS rec_count FROM %1").arg(c.sql().quote(t))).toLongLong();
        } catch (const db::db_error& e) {
            r.error = e.message();
        }
        out.push_back(r);
    }
    return out;
}

}  // namespace schema::admin
