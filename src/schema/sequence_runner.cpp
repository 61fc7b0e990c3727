#include "schema/sequence_runner.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "schema/upgrade_lock.h"

namespace schema {

sequence_runner::sequence_runner(db::connection& c, const progress_fn& progress)
    : c_(c), progress_(progress), ddl_(c.sql()) {}

report sequence_runner::run(caller who) {
    upgrade_lock lock(c_);
    cat_.read(c_);
    std::vector<step> steps;
    // The login builds only a database without `company`; every other caller runs all eight.
    const bool full = who != caller::login || !cat_.has_table(QStringLiteral("company"));
    if (full)
        steps = {step::create_tables_part1, step::create_tables_part2, step::create_tables_part3,
                 step::create_tables_part4, step::upgrade_schema_part1, step::upgrade_schema_part2,
                 step::upgrade_schema_part3, step::upgrade_schema_always};
    else
        steps = {step::upgrade_schema_always};
    report r = run_locked(steps);
    lock.release();
    return r;
}

report sequence_runner::run(const std::vector<step>& steps) {
    upgrade_lock lock(c_);
    cat_.read(c_);
    report r = run_locked(steps);
    lock.release();
    return r;
}

int sequence_runner::units_of(const std::vector<step>& steps) const {
    int n = 0;
    for (step s : steps) {
        const int k = int(s);
        n += k <= 4 ? int(step_tables(k).size()) : 1;
    }
    return n;
}

void sequence_runner::tick() {
    ++done_;
    if (progress_ && (done_ % 8 == 0 || done_ == total_)) progress_(current_step_, done_, total_);
}

report sequence_runner::run_locked(const std::vector<step>& steps) {
    report_ = report{};
    done_ = 0;
    total_ = units_of(steps);
    for (step s : steps) {
        current_step_ = step_name(s);
        if (progress_) progress_(current_step_, done_, total_);
        const int k = int(s);
        if (k <= 4) {
            run_create_step(k);
        } else {
            // The column-upgrade steps and the step run at every login.
            tick();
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
        const bool done = now.has_table(t.name) && (t.rebuild_when_missing.isEmpty() ||
                                                    now.has_column(t.name, t.rebuild_when_missing)) &&
                          (t.drop_when_column.isEmpty() || !now.has_column(t.name, t.drop_when_column)) &&
                          (!t.add_when_missing || now.has_column(t.name, t.add_when_missing->name));
        if (!done) fail(t.name, e);
        cat_ = now;
    }
}

void sequence_runner::create_table_unit(const table_decl& t) {
    db::transaction tx(c_);
    c_.exec(ddl_.create_table(t));
    const QStringList indexes = ddl_.create_indexes(t);
    for (const QString& sql : indexes) c_.exec(sql);
    const QString seed = ddl_.seed_insert(t);
    if (!seed.isEmpty()) c_.exec(seed);
    tx.commit();

    QStringList cols;
    for (const column_decl& c : t.columns) cols << c.name;
    cat_.add_table(t.name, cols);
    report_.created_tables << t.name;
    for (const index_decl& ix : t.indexes) {
        cat_.add_index(ddl_builder::index_name(t.name, ix.name));
        report_.created_indexes << t.name + QLatin1Char('.') + ix.name;
    }
    if (!seed.isEmpty()) ++report_.seed_rows;
}

// Brings a table of an outdated layout to the current one without losing a row: the new table
// is built beside the old one, the rows are carried over column by column where the names match
// (the other columns take their defaults), the old table is dropped and the new one takes its
// name. All in one unit of work: a failure leaves the old table as it was.
void sequence_runner::rebuild_table_unit(const table_decl& t) {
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
    db::transaction tx(c_);
    if (cat_.has_table(temp)) c_.exec(QStringLiteral("DROP TABLE %1").arg(d.quote(temp)));
    c_.exec(ddl_.create_table(t, temp));
    if (!target.isEmpty())
        c_.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                    .arg(d.quote(temp), target.join(QStringLiteral(", ")), source.join(QStringLiteral(", ")),
                         d.quote(t.name)));
    c_.exec(QStringLiteral("DROP TABLE %1").arg(d.quote(t.name)));
    c_.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(d.quote(temp), d.quote(t.name)));
    for (const QString& sql : ddl_.create_indexes(t)) c_.exec(sql);
    tx.commit();

    cat_.drop_table(t.name);
    QStringList cols;
    for (const column_decl& c : t.columns) cols << c.name;
    cat_.add_table(t.name, cols);
    for (const index_decl& ix : t.indexes) cat_.add_index(ddl_builder::index_name(t.name, ix.name));
    report_.repaired << t.name;
}

// A column added to an existing table: the default fills every existing row as it is added, so
// no separate update is needed.
void sequence_runner::add_column_unit(const table_decl& t, const column_decl& c) {
    db::transaction tx(c_);
    c_.exec(ddl_.add_column(t.name, c));
    tx.commit();
    cat_.add_column(t.name, c.name);
    report_.added_columns << t.name + QLatin1Char('.') + c.name;
}

}  // namespace schema
