#include "schema/sequence_runner.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "schema/replication_publisher.h"
#include "schema/reporting_views.h"
#include "schema/upgrade_lock.h"

namespace schema {

sequence_runner::sequence_runner(db::connection& c, const progress_fn& progress, int active_company)
    : c_(c), progress_(progress), ddl_(c.sql()), company_(active_company) {}

report sequence_runner::run(caller who) {
    upgrade_lock lock(c_);
    read_catalogue();
    std::vector<step> steps;
    // The login builds only a database without `company`; every other caller runs all eight.
    const bool full = who != caller::login || !cat_.has_table(QStringLiteral("company"));
    if (full)
        steps = {step::create_tables_part1,  step::create_tables_part2,  step::create_tables_part3,
                 step::create_tables_part4,  step::upgrade_schema_part1, step::upgrade_schema_part2,
                 step::upgrade_schema_part3, step::upgrade_schema_always};
    else
        steps = {step::upgrade_schema_always};
    report r = run_locked(steps);
    if (who == caller::login && replication_published(c_)) {
        // Under the upgrader lock, so that two logins never add the same table twice.
        r.replication_on = true;
        r.published_tables = publish_tables_for_replication(c_);
    }
    lock.release();
    return r;
}

report sequence_runner::run(const std::vector<step>& steps) {
    upgrade_lock lock(c_);
    read_catalogue();
    report r = run_locked(steps);
    lock.release();
    return r;
}

void sequence_runner::read_catalogue() {
    cat_.read(c_);
    collation_known_ = false;
}

// The builder, once it knows which collation the database's text columns take (asked of the
// catalogue only when the pass first writes a column).
const ddl_builder& sequence_runner::ddl() {
    if (!collation_known_) {
        ddl_.keep_server_collation(cat_.text_in_server_collation());
        collation_known_ = true;
    }
    return ddl_;
}

int sequence_runner::units_of(const std::vector<step>& steps) const {
    int n = 0;
    for (step s : steps) {
        const int k = int(s);
        n += k <= 4 ? int(step_tables(k).size()) : int(upgrade_groups(k).size());
    }
    return n;
}

void sequence_runner::tick() {
    ++done_;
    if (progress_ && (done_ % 8 == 0 || done_ == total_)) progress_(current_step_, done_, total_);
}

report sequence_runner::run_locked(const std::vector<step>& steps) {
    report_ = report{};
    // A pass that runs every step folds the upgrades of the tables it creates into their
    // CREATE statements (see layout_planner).
    if (steps.size() == 8) {
        QSet<QString> absent;
        for (int s = 1; s <= 4; ++s)
            for (const table_decl& t : step_tables(s))
                if (!cat_.has_table(t.name)) absent.insert(t.name);
        for (int s = 5; s <= 8; ++s)
            for (const upgrade_group& g : upgrade_groups(s))
                for (const upgrade_op& op : g.ops)
                    if (op.k == upgrade_op::kind::copy && !cat_.has_table(op.table)) absent.insert(op.table);
        planner_.plan(absent);
    }
    done_ = 0;
    total_ = units_of(steps);
    for (step s : steps) {
        current_step_ = step_name(s);
        if (progress_) progress_(current_step_, done_, total_);
        const int k = int(s);
        if (k <= 4) {
            run_create_step(k);
        } else {
            run_upgrade_step(k);
        }
        report_.steps_run << current_step_;
    }
    return report_;
}

void sequence_runner::run_create_step(int n) {
    for (const table_decl& t : step_tables(n)) {
        ensure_table(t);
        tick();
    }
}

void sequence_runner::fail(const QString& table, const db::db_error& e) {
    throw db::db_error(QStringLiteral("ساخت یا بروز آوری جدول %1 در پایگاه داده انجام نشد.").arg(table), e.native(),
                       e.sql());
}

void sequence_runner::ensure_table(const table_decl& t) {
    try {
        if (cat_.has_table(t.name)) {
            if (!t.drop_when_column.isEmpty() && cat_.has_column(t.name, t.drop_when_column))
                rebuild_table_unit(t);
            else if (!t.rebuild_when_missing.isEmpty() && !cat_.has_column(t.name, t.rebuild_when_missing))
                rebuild_table_unit(t);
            else if (t.add_when_missing && !cat_.has_column(t.name, t.add_when_missing->name))
                add_column_unit(t, *t.add_when_missing);
            return;
        }
        create_table_unit(t);
    } catch (const db::db_error& e) {
        // Another client (one that does not take the upgrader lock) may have created the table
        // in the meantime: its "already exists" is success. The failed unit was rolled back.
        catalogue_snapshot now;
        try {
            now.read(c_);
        } catch (const db::db_error&) {
            fail(t.name, e);
        }
        const bool done = now.has_table(t.name) &&
                          (t.rebuild_when_missing.isEmpty() || now.has_column(t.name, t.rebuild_when_missing)) &&
                          (t.drop_when_column.isEmpty() || !now.has_column(t.name, t.drop_when_column)) &&
                          (!t.add_when_missing || now.has_column(t.name, t.add_when_missing->name));
        if (!done) fail(t.name, e);
        cat_ = now;
    }
}

void sequence_runner::create_table_unit(const table_decl& t) {
    const table_decl* planned = planner_.planned(t.name);
    db::transaction tx(c_);
    create_table_now(planned ? *planned : t);
    tx.commit();
}

void sequence_runner::create_table_now(const table_decl& t) {
    QStringList statements{ddl().create_table(t)};
    statements << ddl_.create_indexes(t);
    const QString seed = ddl_.seed_insert(t);
    if (!seed.isEmpty()) statements << seed;
    // One statement per call: the PostgreSQL driver reports only the first result of a
    // multi-statement text, so a failing index would go unnoticed.
    for (const QString& sql : statements) c_.exec(sql);

    QStringList cols;
    for (const column_decl& c : t.columns) cols << c.name;
    cat_.add_table(t.name, cols);
    report_.created_tables << t.name;
    for (const index_decl& ix : t.indexes) {
        cat_.add_index(ddl_builder::index_name(t.name, ix.name));
        report_.created_indexes << t.name + QLatin1Char('.') + ix.name;
    }
    if (!seed.isEmpty()) ++report_.seed_rows;
    for (const column_decl& c : t.columns) cat_.set_column_type(t.name, c.name, type_info_of_declared(c.type));
}

// Brings a table of an outdated layout to the current one without losing a row: the new table
// is built beside the old one, the rows are carried over column by column where the names match
// (the other columns take their defaults), the old table is dropped and the new one takes its
// name. All in one unit of work: a failure leaves the old table as it was.
void sequence_runner::rebuild_table_unit(const table_decl& t) {
    db::transaction tx(c_);
    rebuild_table(t);
    tx.commit();
}

void sequence_runner::rebuild_table(const table_decl& t) {
    const QString temp = t.name + QStringLiteral("__rebuild");
    const db::dialect& d = c_.sql();
    QStringList target, source;
    for (const column_decl& c : t.columns) {
        if (!cat_.has_column(t.name, c.name)) continue;
        target << d.quote(c.name);
        const QString def = ddl_.default_sql(c);
        if (c.not_null && !def.isEmpty())
            source << QStringLiteral("COALESCE(%1, %2)").arg(d.quote(c.name), def);
        else
            source << d.quote(c.name);
    }
    if (cat_.has_table(temp)) c_.exec(QStringLiteral("DROP TABLE %1").arg(d.quote(temp)));
    c_.exec(ddl().create_table(t, temp));
    if (!target.isEmpty())
        c_.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                    .arg(d.quote(temp), target.join(QStringLiteral(", ")), source.join(QStringLiteral(", ")),
                         d.quote(t.name)));
    c_.exec(QStringLiteral("DROP TABLE %1").arg(d.quote(t.name)));
    c_.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(d.quote(temp), d.quote(t.name)));
    for (const QString& sql : ddl_.create_indexes(t)) c_.exec(sql);

    cat_.drop_table(t.name);
    QStringList cols;
    for (const column_decl& c : t.columns) cols << c.name;
    cat_.add_table(t.name, cols);
    for (const index_decl& ix : t.indexes) cat_.add_index(ddl_builder::index_name(t.name, ix.name));
    for (const column_decl& c : t.columns) cat_.set_column_type(t.name, c.name, type_info_of_declared(c.type));
    report_.repaired << t.name;
}

// A column added to an existing table: the default fills every existing row as it is added, so
// no separate update is needed.
void sequence_runner::add_column_unit(const table_decl& t, const column_decl& c) {
    db::transaction tx(c_);
    c_.exec(ddl().add_column(t.name, c));
    tx.commit();
    cat_.add_column(t.name, c.name);
    report_.added_columns << t.name + QLatin1Char('.') + c.name;
}

}  // namespace schema

// ---- Column upgrades and data corrections ----

namespace schema {

namespace {
bool is_text_base(const QString& b) {
    return b == QLatin1String("varchar") || b == QLatin1String("char");
}
}  // namespace

// The data corrections are made once per database (or per company) and remembered here, so that
// a login never repeats them on data they have already corrected.
void sequence_runner::ensure_history() {
    if (history_read_) return;
    const table_decl* t = find_declared_table(QStringLiteral("schema_history"));
    if (!cat_.has_table(t->name)) create_table_unit(*t);
    QSqlQuery q = c_.exec(QStringLiteral("SELECT %1, %2 FROM %3")
                              .arg(c_.sql().quote(QStringLiteral("name")), c_.sql().quote(QStringLiteral("company")),
                                   c_.sql().quote(t->name)));
    while (q.next()) history_.insert(q.value(0).toString() + QLatin1Char('|') + QString::number(q.value(1).toInt()));
    history_read_ = true;
}

void sequence_runner::run_upgrade_step(int n) {
    ensure_history();
    for (const upgrade_group& g : upgrade_groups(n)) {
        run_group(g);
        tick();
    }
}

bool sequence_runner::guard_holds(const upgrade_group& g) {
    const upgrade_guard& gd = g.guard;
    using k = upgrade_guard::kind;
    // A group or correction on a table that the database does not have at all waits for the
    // full pass that creates the table; run now it would stop every login at this point.
    if (gd.k != k::table_missing) {
        if (!g.table.isEmpty() && !cat_.has_table(g.table)) return false;
        for (const upgrade_op& op : g.ops) {
            if (op.k == upgrade_op::kind::sql) {
                static const QRegularExpression target(QStringLiteral("^(?:UPDATE|DELETE FROM)\\s+\"([a-z0-9_]+)\""));
                const auto m = target.match(op.text);
                if (m.hasMatch() && !cat_.has_table(m.captured(1))) return false;
            } else if (op.k != upgrade_op::kind::create && op.k != upgrade_op::kind::copy && !op.table.isEmpty() &&
                       !cat_.has_table(op.table)) {
                return false;
            }
        }
    }
    switch (gd.k) {
        case k::always:
            return true;
        case k::table_missing:
            return !cat_.has_table(g.table);
        case k::first_missing: {
            const upgrade_op& first = g.ops.front();
            return !cat_.has_column(first.table, first.column.name);
        }
        case k::missing:
            return !cat_.has_column(g.table, gd.column);
        case k::present:
            return cat_.has_column(g.table, gd.column);
        default:
            break;
    }
    if (!cat_.has_column(g.table, gd.column)) return false;
    const column_type_info t = cat_.column_type(g.table, gd.column);
    switch (gd.k) {
        case k::type:
            return gd.value.split(QLatin1Char(',')).contains(t.base);
        case k::type_not:
            return t.base != gd.value;
        case k::numeric_precision: {
            const QStringList r = gd.value.split(QLatin1Char('-'));
            return t.base == QLatin1String("numeric") && r.size() == 2 && t.precision >= r[0].toInt() &&
                   t.precision <= r[1].toInt();
        }
        case k::length:
            return is_text_base(t.base) && t.length == gd.value.toInt();
        case k::length_not:
            return is_text_base(t.base) && t.length != gd.value.toInt();
        case k::precision:
            return t.precision == gd.value.toInt();
        default:
            return false;
    }
}

QString sequence_runner::expand(const QString& sql) const {
    QString s = sql;
    s.replace(QStringLiteral("{company}"), QString::number(company_));
    s.replace(QStringLiteral("{rowid}"),
              c_.kind() == db::backend::sqlite ? QStringLiteral("rowid") : QStringLiteral("ctid"));
    // {fixed_width:"col"}: a varying-width column as PostgreSQL compares it with a fixed-width one
    // (its cast to blank-padded text), for an index that such a comparison can use; SQLite
    // compares the two without a cast and takes the column itself.
    static const QRegularExpression fixed(QStringLiteral("\\{fixed_width:(\"[a-z0-9_]+\")\\}"));
    for (auto m = fixed.match(s); m.hasMatch(); m = fixed.match(s)) {
        const QString col = m.captured(1);
        s.replace(m.capturedStart(), m.capturedLength(),
                  c_.kind() == db::backend::sqlite ? col : QStringLiteral("CAST(%1 AS bpchar)").arg(col));
    }
    // {leading_number:"col"}: the number a text begins with (blanks skipped, an optional sign,
    // digits with a point), 0 when it begins with none. SQLite's numeric cast does this but would
    // also read an exponent ("1e5" as 100000), so the text is cut before any "e" first.
    static const QRegularExpression leading(QStringLiteral("\\{leading_number:(\"[a-z0-9_]+\")\\}"));
    for (auto m = leading.match(s); m.hasMatch(); m = leading.match(s)) {
        const QString col = m.captured(1);
        const QString expr =
            c_.kind() == db::backend::sqlite
                ? QStringLiteral("CAST(SUBSTR(TRIM(%1), 1, CASE WHEN INSTR(LOWER(TRIM(%1)), 'e') > 0 "
                                 "THEN INSTR(LOWER(TRIM(%1)), 'e') - 1 ELSE LENGTH(TRIM(%1)) END) AS NUMERIC)")
                      .arg(col)
                : QStringLiteral(
                      "COALESCE(CAST(SUBSTRING(TRIM(%1) FROM '^[+-]?(?:[0-9]+[.]?[0-9]*|[.][0-9]+)') AS NUMERIC), 0)")
                      .arg(col);
        s.replace(m.capturedStart(), m.capturedLength(), expr);
    }
    return s;
}

void sequence_runner::run_group(const upgrade_group& g) {
    if (planner_.folded(&g)) return;
    QString history_key;
    if (!g.fix_name.isEmpty()) {
        if (g.per_company && company_ <= 0) return;  // made when a company is known
        if (g.postgres_only && c_.kind() != db::backend::postgres) return;
        if (g.sqlite_only && c_.kind() != db::backend::sqlite) return;
        if (!g.each_pass) {
            history_key = g.fix_name + QLatin1Char('|') + QString::number(g.per_company ? company_ : 0);
            if (history_.contains(history_key)) return;
        }
    }
    if (!guard_holds(g)) return;
    const QString label = g.fix_name.isEmpty() ? g.table : g.fix_name;
    try {
        db::transaction tx(c_);
        for (const upgrade_op& op : g.ops) apply(op);
        if (!history_key.isEmpty()) {
            c_.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                        .arg(c_.sql().quote(QStringLiteral("schema_history")), c_.sql().quote(QStringLiteral("name")),
                             c_.sql().quote(QStringLiteral("company")), c_.sql().quote(QStringLiteral("done_at"))),
                    {g.fix_name, g.per_company ? company_ : 0,
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
            history_.insert(history_key);
        }
        tx.commit();
    } catch (const db::db_error& e) {
        // What the unit did was rolled back; the snapshot may hold its changes, so read it again.
        // A concurrent client that made the same change leaves the guard false: that is success.
        if (!history_key.isEmpty()) history_.remove(history_key);
        try {
            cat_.read(c_);
        } catch (const db::db_error&) {
        }
        if (history_key.isEmpty() && !guard_holds(g)) return;
        throw db::db_error(QStringLiteral("بروز آوری ساختار پایگاه داده در جدول %1 (%2، سطر %3) انجام نشد.")
                               .arg(label, g.source)
                               .arg(g.line),
                           e.native(), e.sql());
    }
}

void sequence_runner::apply(const upgrade_op& op) {
    using k = upgrade_op::kind;
    if (op.k != k::alter && op.k != k::drop && op.k != k::rename) {
        apply_op(op);
        return;
    }
    // A column that a reporting view reads cannot change type, name or existence on PostgreSQL,
    // and SQLite refuses to rename a table while a view names it: the views that read the table
    // are set aside for the change and built again right after, in the same unit of work.
    QStringList views;
    for (const QString& v : reporting_views_on(op.table))
        if (cat_.has_table(v)) views << v;
    for (const QString& v : views) {
        c_.exec(QStringLiteral("DROP VIEW %1").arg(c_.sql().quote(v)));
        cat_.drop_table(v);
    }
    apply_op(op);
    for (const QString& v : views) {
        recreate_reporting_view(c_, v);
        cat_.forget(v);
    }
}

void sequence_runner::apply_op(const upgrade_op& op) {
    const db::dialect& d = c_.sql();
    using k = upgrade_op::kind;
    switch (op.k) {
        case k::add:
            if (cat_.has_column(op.table, op.column.name)) return;  // a second table that has it already
            c_.exec(ddl().add_column(op.table, op.column));
            cat_.add_column(op.table, op.column.name);
            cat_.set_column_type(op.table, op.column.name, type_info_of_declared(op.column.type));
            report_.added_columns << op.table + QLatin1Char('.') + op.column.name;
            return;
        case k::alter:
            if (!cat_.has_column(op.table, op.column.name)) return;
            alter_column(op.table, op.column, op.drop_default);
            cat_.set_column_type(op.table, op.column.name, type_info_of_declared(op.column.type));
            report_.statements << QStringLiteral("alter %1.%2").arg(op.table, op.column.name);
            return;
        case k::drop:
            if (!cat_.has_column(op.table, op.name)) return;
            c_.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(d.quote(op.table), d.quote(op.name)));
            cat_.drop_column(op.table, op.name);
            report_.statements << QStringLiteral("drop %1.%2").arg(op.table, op.name);
            return;
        case k::rename: {
            const column_type_info t = cat_.column_type(op.table, op.name);
            c_.exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                        .arg(d.quote(op.table), d.quote(op.name), d.quote(op.new_name)));
            cat_.drop_column(op.table, op.name);
            cat_.add_column(op.table, op.new_name);
            cat_.set_column_type(op.table, op.new_name, t);
            report_.statements << QStringLiteral("rename %1.%2").arg(op.table, op.name);
            return;
        }
        case k::create: {
            if (cat_.has_table(op.table)) return;
            const table_decl* t = find_declared_table(op.table, true);
            if (!t) throw db::db_error(QStringLiteral("جدول %1 تعریف نشده است.").arg(op.table));
            create_table_now(*t);
            return;
        }
        case k::copy:
            if (cat_.has_table(op.table)) return;
            if (const table_decl* t = planner_.planned(op.table)) {
                // The source was built in its final layout in this pass: the copy takes the columns
                // the source had at this point of the sequence, and the later groups of the copy.
                c_.exec(ddl().create_table(*t));
                QStringList names;
                for (const column_decl& c : t->columns) {
                    names << c.name;
                    cat_.set_column_type(t->name, c.name, type_info_of_declared(c.type));
                }
                cat_.add_table(t->name, names);
            } else if (c_.kind() == db::backend::postgres) {
                // Columns with their types and null rules, without defaults, indexes or rows.
                c_.exec(QStringLiteral("CREATE TABLE %1 (LIKE %2)").arg(d.quote(op.table), d.quote(op.name)));
                cat_.forget(op.table);
            } else {
                QStringList defs;
                QSqlQuery q = c_.exec(
                    QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"), {op.name});
                while (q.next())
                    defs << d.quote(q.value(0).toString()) + QLatin1Char(' ') + q.value(1).toString() +
                                (q.value(2).toInt() ? QStringLiteral(" NOT NULL") : QString());
                c_.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(d.quote(op.table), defs.join(QStringLiteral(", "))));
                cat_.forget(op.table);
            }
            report_.created_tables << op.table;
            return;
        case k::replace: {
            const table_decl* t = find_declared_table(op.table);
            if (!t) throw db::db_error(QStringLiteral("جدول %1 تعریف نشده است.").arg(op.table));
            rebuild_table(*t);
            return;
        }
        case k::drop_index: {
            const QString name = ddl_builder::index_name(op.table, op.name);
            if (!cat_.has_index(name)) return;
            c_.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(d.quote(name)));
            cat_.drop_index(name);
            return;
        }
        case k::create_index: {
            const QString name = ddl_builder::index_name(op.table, op.name);
            if (cat_.has_index(name)) return;
            c_.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                        .arg(d.quote(name), d.quote(op.table), d.quote_list(op.columns)));
            cat_.add_index(name);
            report_.created_indexes << op.table + QLatin1Char('.') + op.name;
            return;
        }
        case k::unique:
            make_unique_rule(op);
            return;
        case k::sql: {
            const int n = c_.exec_count(expand(op.text));
            if (n > 0) report_.statements << op.text.left(80);
            return;
        }
    }
}

// No two rows of the table with the same values in the rule's columns (nulls differ, as in a
// unique index). PostgreSQL keeps it as a constraint checked at the end of each statement, so
// that a renumbering that moves a block of serials down by one in one statement passes whatever
// order the rows are visited in. SQLite checks a unique index row by row and would refuse that
// statement, so there the rule is a trigger that refuses an inserted row matching a stored one:
// every new request is an insert, and only the renumbering moves serials. A table that already
// holds such rows keeps working without the rule; the pass says so and the next one tries again.
void sequence_runner::make_unique_rule(const upgrade_op& op) {
    const db::dialect& d = c_.sql();
    const bool postgres = c_.kind() == db::backend::postgres;
    const QString name = ddl_builder::index_name(op.table, op.name);
    QSqlQuery present =
        postgres ? c_.exec(QStringLiteral("SELECT 1 FROM pg_constraint k JOIN pg_class t ON t.oid = k.conrelid "
                                          "WHERE k.conname = ? AND t.relname = ? AND pg_table_is_visible(t.oid)"),
                           {name, op.table})
                 : c_.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?"), {name});
    if (present.next()) return;
    const QString table = d.quote(op.table);
    const QString columns = d.quote_list(op.columns);
    QStringList filled;
    for (const QString& c : op.columns) filled << d.quote(c) + QStringLiteral(" IS NOT NULL");
    QSqlQuery same_rows = c_.exec(d.limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 GROUP BY %1 HAVING COUNT(*) > 1")
                                              .arg(columns, table, filled.join(QStringLiteral(" AND "))),
                                          1));
    const bool broken = same_rows.next();
    auto hold_back = [&] {
        report_.held_back << op.table + QLatin1Char('.') + op.name;
        qWarning("%s: rows with the same %s stand in the table; the rule that refuses them waits until they differ",
                 qPrintable(op.table), qPrintable(op.columns.join(QStringLiteral(", "))));
    };
    if (broken) {
        hold_back();
        return;
    }
    QString sql;
    if (postgres) {
        sql = QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 UNIQUE (%3) DEFERRABLE INITIALLY IMMEDIATE")
                  .arg(table, d.quote(name), columns);
    } else {
        QStringList same;
        for (const QString& c : op.columns) same << QStringLiteral("%1 = NEW.%1").arg(d.quote(c));
        sql = QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN EXISTS (SELECT 1 FROM %2 WHERE %3) "
                             "BEGIN SELECT RAISE(ABORT, 'UNIQUE constraint failed: %4'); END")
                  .arg(d.quote(name), table, same.join(QStringLiteral(" AND ")),
                       op.table + QLatin1Char('.') + op.columns.join(QStringLiteral(", ") + op.table + QLatin1Char('.')));
    }
    // A row written meanwhile by another client that breaks the rule fails the statement alone.
    try {
        db::transaction unit(c_);
        c_.exec(sql);
        unit.commit();
    } catch (const db::db_error&) {
        hold_back();
        return;
    }
    report_.created_indexes << op.table + QLatin1Char('.') + op.name;
}

// The value that an empty cell takes when its column becomes not null: the column's new default,
// else 0 or the empty text.
QString sequence_runner::zero_of(const column_decl& to) const {
    const QString def = ddl_.default_sql(to);
    if (!def.isEmpty()) return def;
    if (to.type == QLatin1String("image")) return ddl_.default_sql(to.type, QStringLiteral("''"));
    return ddl_builder::is_number_type(to.type) ? ddl_.default_sql(to.type, QStringLiteral("0")) : QStringLiteral("''");
}

// A column takes a new type and null rule. It keeps its default, as the old server kept a default
// constraint through a type change, unless the change gives a new one or turns text into a number
// or a number into text (the old default would not fit). Text that becomes a number
// converts as the old server did: blanks and empty text become 0. A column that becomes not null
// gives its empty cells the value of zero_of(): the server would refuse the change otherwise, and
// every later login would stop at the same group. Text keeps the collation of the database's text
// columns: a new type without one would take the server's. `drop_default`: the old default is
// removed and none is put back, so that later inserts must give the column a value.
void sequence_runner::alter_column(const QString& table, const column_decl& to, bool drop_default) {
    refuse_cut_texts(table, to);
    if (c_.kind() == db::backend::sqlite) {
        sqlite_retype(table, to, drop_default);
        return;
    }
    const db::dialect& d = c_.sql();
    const QString col = d.quote(to.name);
    const QString type = ddl_.column_type(to.type);
    const QString stored = ddl().stored_type(to.type);
    const column_type_info from = cat_.column_type(table, to.name);
    QString expr = QStringLiteral("%1::%2").arg(col, type);
    if (is_text_base(from.base) && ddl_builder::is_number_type(to.type))
        expr = QStringLiteral("COALESCE(CAST(NULLIF(TRIM(%1), '') AS %2), 0)").arg(col, type);
    else if (to.not_null)
        expr = QStringLiteral("COALESCE(%1, %2)").arg(expr, zero_of(to));
    const QString def = ddl_.default_sql(to);
    const bool keep_default =
        !drop_default && def.isEmpty() && is_text_base(from.base) == !ddl_builder::is_number_type(to.type);
    c_.exec(QStringLiteral("ALTER TABLE %1 %7ALTER COLUMN %2 TYPE %3 USING %4, ALTER COLUMN %2 %5%6")
                .arg(d.quote(table), col, stored, expr,
                     to.not_null ? QStringLiteral("SET NOT NULL") : QStringLiteral("DROP NOT NULL"),
                     def.isEmpty() ? QString() : QStringLiteral(", ALTER COLUMN %1 SET DEFAULT %2").arg(col, def),
                     keep_default ? QString() : QStringLiteral("ALTER COLUMN %1 DROP DEFAULT, ").arg(col)));
}

// A column made a text of a smaller width keeps every stored value whole: when one is longer than
// the new width the change is refused, and the unit stops with it. PostgreSQL's cast to the new type
// would cut such a value silently, and SQLite would keep it longer than its column says.
void sequence_runner::refuse_cut_texts(const QString& table, const column_decl& to) {
    const column_type_info target = type_info_of_declared(to.type);
    if (!is_text_base(target.base) || target.length <= 0) return;
    const column_type_info from = cat_.column_type(table, to.name);
    if (is_text_base(from.base) && from.length > 0 && from.length <= target.length) return;
    if (from.base == QLatin1String("image")) return;
    const db::dialect& d = c_.sql();
    const QString col = d.quote(to.name);
    const QString text = is_text_base(from.base) ? col : QStringLiteral("CAST(%1 AS VARCHAR)").arg(col);
    const qint64 longer =
        c_.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LENGTH(%2) > ?").arg(d.quote(table), text),
                  {target.length})
            .toLongLong();
    if (longer > 0)
        throw db::db_error(QStringLiteral("%1 مقدار ستون %2 بلندتر از %3 حرف است.")
                               .arg(longer)
                               .arg(to.name)
                               .arg(target.length),
                           QStringLiteral("%1.%2: %3 stored values longer than %4").arg(table, to.name).arg(longer).arg(target.length));
}

// SQLite cannot change a column's type in place: the table is built again beside the old one
// with the changed column, the rows are copied, the old table dropped and the new one renamed;
// the indexes are created again from their stored definitions. All inside the caller's unit.
void sequence_runner::sqlite_retype(const QString& table, const column_decl& to, bool drop_default) {
    const db::dialect& d = c_.sql();
    const QString temp = table + QStringLiteral("__retype");
    QStringList defs, cols, select;
    const bool to_number = ddl_builder::is_number_type(to.type);
    {
        QSqlQuery q =
            c_.exec(QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?) ORDER BY cid"),
                    {table});
        while (q.next()) {
            const QString name = q.value(0).toString();
            const QString quoted = d.quote(name);
            cols << quoted;
            if (name.compare(to.name, Qt::CaseInsensitive) == 0) {
                const bool from_text = is_text_base(type_info_of_declared(q.value(1).toString().toLower()).base) ||
                                       q.value(1).toString().contains(QLatin1String("CHAR"), Qt::CaseInsensitive);
                QString def = ddl_.default_sql(to);
                if (!drop_default && def.isEmpty() && !q.value(3).isNull() && from_text == !to_number)
                    def = ddl_.default_sql(to.type, q.value(3).toString());  // written for the new type
                defs << quoted + QLatin1Char(' ') + ddl_.column_type(to.type) +
                            (def.isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + def) +
                            (to.not_null ? QStringLiteral(" NOT NULL") : QString());
                if (to_number && from_text)
                    select << QStringLiteral("CASE WHEN %1 IS NULL OR TRIM(%1) = '' THEN 0 ELSE %1 END").arg(quoted);
                else if (to.not_null)
                    select << QStringLiteral("COALESCE(%1, %2)").arg(quoted, zero_of(to));
                else
                    select << quoted;
                continue;
            }
            QString def = quoted + QLatin1Char(' ') + q.value(1).toString();
            if (!q.value(3).isNull()) def += QStringLiteral(" DEFAULT ") + q.value(3).toString();
            if (q.value(2).toInt() != 0) def += QStringLiteral(" NOT NULL");
            defs << def;
            select << quoted;
        }
    }
    QStringList index_sql;
    {
        QSqlQuery q = c_.exec(
            QStringLiteral(
                "SELECT sql FROM sqlite_master WHERE type = 'index' AND lower(tbl_name) = ? AND sql IS NOT NULL"),
            {table.toLower()});
        while (q.next()) index_sql << q.value(0).toString();
    }
    c_.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(d.quote(temp)));
    c_.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(d.quote(temp), defs.join(QStringLiteral(", "))));
    c_.exec(
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
            .arg(d.quote(temp), cols.join(QStringLiteral(", ")), select.join(QStringLiteral(", ")), d.quote(table)));
    c_.exec(QStringLiteral("DROP TABLE %1").arg(d.quote(table)));
    c_.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(d.quote(temp), d.quote(table)));
    for (const QString& sql : index_sql) c_.exec(sql);
}

}  // namespace schema
