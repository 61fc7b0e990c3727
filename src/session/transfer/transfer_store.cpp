/*
 * Copies one table at a time into a target by deleting the target's rows under a condition and
 * inserting the source's. copy_table is the way in: it takes the column list from the source,
 * deletes, then uses copy_within when both sides are one connection object and copy_across
 * otherwise. The conditions come from rows_of, whose placeholders and bound values must stay in
 * step. The other functions look up companies and list, create or remove fiscal-year databases.
 */
#include "session/transfer/transfer_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "platform/db/copy_in.h"
#include "platform/db/statement.h"
#include "session/fiscal_year_list.h"
#include "session/year_opening.h"

namespace session::transfer {

namespace {

// What restricts a copy's rows: the company condition and the step's filter, values bound.
struct condition {
    QString sql;  // "" or " WHERE ..."
    db::binds values;
};

// Adds one mark to the text and one value to out for each number, so out must already hold the
// values of whatever stands earlier in the statement. Values 3 and 7 give the quoted column with
// IN (?, ?), and out grows by 3, 7.
QString in_list(const db::dialect& d, const QString& column, const QVector<int>& values, db::binds& out) {
    QStringList marks;
    for (int v : values) {
        marks << QStringLiteral("?");
        out.push_back(v);
    }
    return d.quote(column) + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// With company 2 and a filter of values 1 and 4 on one column, the text tests company = ? AND the
// column IN (?, ?), bound to 2, 1, 4. A whole-table step drops the company test but keeps its
// filter. With no part at all the text stays empty and the statement reaches the whole table.
condition rows_of(const db::dialect& d, const table_step& step, std::optional<int> company) {
    condition c;
    QStringList parts;
    if (company && !step.whole_table) {
        parts << d.quote(QStringLiteral("company")) + QStringLiteral(" = ?");
        c.values.push_back(*company);
    }
    if (!step.filter.empty()) {
        parts << in_list(d, step.filter.column, step.filter.values, c.values);
        if (!step.filter.column2.isEmpty()) parts << in_list(d, step.filter.column2, step.filter.values2, c.values);
    }
    if (!parts.isEmpty()) c.sql = QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    return c;
}

// The target's company decides what is cleared. Without one the copied rows keep their own code,
// so the rows under the source's code are the ones to replace; with neither, just the step's
// filter limits the delete.
void delete_target_rows(db::connection& target, const table_step& step, const copy_scope& scope) {
    const std::optional<int> company = scope.target_company ? scope.target_company : scope.source_company;
    const condition c = rows_of(target.sql(), step, company);
    target.exec(QStringLiteral("DELETE FROM ") + target.sql().quote(step.table) + c.sql, c.values);
}

// Letter case is ignored, so a step's column lists match however the database spells its columns.
bool in(const QStringList& list, const QString& column) {
    return list.contains(column, Qt::CaseInsensitive);
}

// Another company of the same database: the rows are copied by the database itself. The
// installation is the same one, so sealed values open there as they stand.
qint64 copy_within(db::connection& c, const table_step& step, const copy_scope& scope, const QStringList& columns) {
    const db::dialect& d = c.sql();
    db::binds values;
    QStringList select;
    for (const QString& col : columns) {
        if (col.compare(QStringLiteral("company"), Qt::CaseInsensitive) == 0 && scope.target_company) {
            // A bare placeholder in a select list has no type of its own; the cast states that it
            // is an integer.
            select << QStringLiteral("CAST(? AS INTEGER)");
            values.push_back(*scope.target_company);
        } else if (in(step.zero_columns, col)) {
            select << QStringLiteral("0");
        } else if (in(step.blank_if_null, col)) {
            select << QStringLiteral("COALESCE(") + d.quote(col) + QStringLiteral(", '')");
        } else {
            select << d.quote(col);
        }
    }
    const condition from = rows_of(d, step, scope.source_company);
    // The marks of the select list come before those of the WHERE, so their values do too: copying
    // company 1 to company 2 binds 2 and then 1.
    values.insert(values.end(), from.values.begin(), from.values.end());
    return c.exec_count(QStringLiteral("INSERT INTO ") + d.quote(step.table) + QStringLiteral(" (") +
                            d.quote_list(columns) + QStringLiteral(") SELECT ") + select.join(QStringLiteral(", ")) +
                            QStringLiteral(" FROM ") + d.quote(step.table) + from.sql,
                        values);
}

// Writes rows into one table. SQLite: one row per run of a prepared statement, which costs no
// more than a function call. PostgreSQL: the rows stream to the server through COPY while the
// next ones are read from the source, a part of a few ten thousand rows per COPY (each a
// statement of its own under the command time-out).
class row_writer {
public:
    row_writer(db::connection& c, const QString& table, const QStringList& columns)
        : c_(c), table_(table), columns_(columns) {
        // On PostgreSQL statement_ stays null, and add() goes by that to choose between the
        // prepared insert and COPY.
        if (c.kind() == db::backend::postgres) return;
        const db::dialect& d = c.sql();
        QStringList marks(columns.size(), QStringLiteral("?"));
        statement_ = std::make_unique<db::statement>(
            c, QStringLiteral("INSERT INTO ") + d.quote(table) + QStringLiteral(" (") + d.quote_list(columns) +
                   QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }

    void add(const QVector<QVariant>& row) {
        if (statement_) {
            values_.assign(row.begin(), row.end());
            statement_->exec(values_);
            return;
        }
        // The COPY is opened by the first row that needs it, so an empty table starts none, and
        // the row after a full batch opens the next.
        if (!copy_) copy_ = std::make_unique<db::copy_in>(c_, table_, columns_);
        copy_->add(row);
        if (++rows_ == rows_per_copy) finish();
    }

    // Must be called after the last row, since a part-filled COPY is ended nowhere else. With
    // 60000 rows, add() ends two batches of 25000 and this call ends the last 10000; with 50000
    // rows, or on SQLite, it finds no open COPY and returns.
    void finish() {
        if (!copy_) return;
        copy_->finish();
        copy_.reset();
        rows_ = 0;
    }

private:
    static constexpr int rows_per_copy = 25000;
    db::connection& c_;
    QString table_;
    QStringList columns_;
    std::unique_ptr<db::statement> statement_;
    std::unique_ptr<db::copy_in> copy_;
    db::binds values_;
    int rows_ = 0;
};

// Between two databases: the source's rows are read once, changed as the step says and written.
qint64 copy_across(db::connection& source, db::connection& target, const table_step& step, const copy_scope& scope,
                   const QStringList& columns, const rows_progress& progress, qint64* sealed_left_empty) {
    const db::dialect& d = source.sql();
    const condition from = rows_of(d, step, scope.source_company);
    const QString sql =
        QStringLiteral("SELECT ") + d.quote_list(columns) + QStringLiteral(" FROM ") + d.quote(step.table) + from.sql;
    QSqlQuery q(source.handle());
    // Rows are read once and in order, so the driver need not keep the earlier ones of a large
    // table.
    q.setForwardOnly(true);
    // Decimals arrive as their exact text, never as a binary number.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql)) db::throw_query_error(q, sql);
    for (const QVariant& v : from.values) q.addBindValue(v);
    if (!q.exec()) db::throw_query_error(q, sql);

    const int n = int(columns.size());
    // Column positions are worked out once here, so the row loop compares no names. A table
    // without a company column leaves company_at at -1 and its rows are not re-coded. Without a
    // counter sealed_at stays empty, and sealed values are written as read.
    int company_at = -1;
    std::vector<int> zero_at, blank_at, sealed_at;
    for (int i = 0; i < n; ++i) {
        if (columns[i].compare(QStringLiteral("company"), Qt::CaseInsensitive) == 0) company_at = i;
        if (in(step.zero_columns, columns[i])) zero_at.push_back(i);
        if (in(step.blank_if_null, columns[i])) blank_at.push_back(i);
        if (sealed_left_empty && in(step.sealed_columns, columns[i])) sealed_at.push_back(i);
    }
    const QVariant target_company = scope.target_company ? QVariant(*scope.target_company) : QVariant();

    row_writer out(target, step.table, columns);
    QVector<QVariant> row(n);
    qint64 written = 0;
    while (q.next()) {
        for (int i = 0; i < n; ++i) row[i] = q.value(i);
        if (company_at >= 0 && scope.target_company) row[company_at] = target_company;
        for (int i : zero_at) row[i] = 0;
        for (int i : blank_at)
            if (row[i].isNull()) row[i] = QStringLiteral("");
        for (int i : sealed_at) {
            // Counted before it is overwritten; a value of blanks alone is not counted as lost.
            if (!row[i].toString().trimmed().isEmpty()) ++*sealed_left_empty;
            row[i] = QStringLiteral("");
        }
        out.add(row);
        // With 12000 rows the calls report 5000, 10000 and, after the loop, 12000; an empty table
        // still reports 0 once.
        if (++written % 5000 == 0 && progress) progress(written);
    }
    // A read that broke off part-way is a failure, never a shorter copy.
    if (q.lastError().isValid()) db::throw_query_error(q, sql);
    out.finish();
    if (progress) progress(written);
    return written;
}

}  // namespace

QStringList copy_columns(db::connection& source, const QString& table) {
    QStringList out;
    for (const QString& c : source.sql().columns(source, table))
        if (c.compare(QStringLiteral("rowguid"), Qt::CaseInsensitive) != 0) out << c;
    return out;
}

// Nothing here commits or rolls back. The delete runs before the inserts, so after a throw the
// target's old rows return through the caller's rollback.
qint64 copy_table(db::connection& source, db::connection& target, const table_step& step, const copy_scope& scope,
                  const rows_progress& progress, qint64* sealed_left_empty) {
    const QStringList columns = copy_columns(source, step.table);
    // Tested before the delete, so a table the source lacks costs the target no rows.
    if (columns.isEmpty())
        throw db::db_error(QStringLiteral("جدول %1 در بانک اطلاعاتي مبدا وجود ندارد").arg(step.table));
    delete_target_rows(target, step, scope);
    // This compares connection objects, not databases: two connections to one database take the
    // path of copy_across.
    if (&source == &target) {
        // Copying a company's rows onto themselves would only double them.
        if (!scope.target_company || !scope.source_company || step.whole_table ||
            *scope.target_company == *scope.source_company)
            throw db::db_error(QStringLiteral("شركت مقصد بايد با شركت جاري تفاوت داشته باشد"));
        const qint64 n = copy_within(source, step, scope, columns);
        if (progress) progress(n);
        return n;
    }
    return copy_across(source, target, step, scope, columns, progress, sealed_left_empty);
}

void blank_item_names(db::connection& c) {
    c.exec(QStringLiteral(R"(UPDATE "stock_part" SET "name1" = '' WHERE "name1" IS NULL)"));
}

// Nothing means that no such company exists; a company whose name is NULL gives an empty string.
std::optional<QString> company_name(db::connection& c, int serial) {
    QSqlQuery q = c.exec(QStringLiteral(R"(SELECT "name" FROM "company" WHERE "serial" = ?)"), {serial});
    if (!q.next()) return std::nullopt;
    return q.value(0).toString();
}

db::row_set company_list(db::connection& c) {
    return c.query(QStringLiteral(R"(SELECT "name", "serial" FROM "company" ORDER BY "serial")"));
}

// The year is the last four characters of the database name: "account1402" gives "1402".
QStringList year_list(const db::connection_params& server) {
    QStringList out;
    for (const QString& name : session::list_fiscal_year_databases(server)) out << name.right(4);
    return out;
}

bool year_exists(const db::connection_params& server, int year) {
    const QString wanted = QStringLiteral("account%1").arg(year);
    for (const QString& name : session::list_fiscal_year_databases(server))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return true;
    return false;
}

std::unique_ptr<db::connection> create_year(const db::connection_params& server, int year) {
    return session::create_fiscal_year(server, year);
}

void remove_created_year(const db::connection_params& server, int year) {
    const db::connection_params p = server.for_year(year);
    if (p.kind == db::backend::sqlite) {
        // SQLite may keep these side files next to the database, and they belong to it, so they go
        // along with it. A file that is not there just makes the remove return false, which is
        // ignored.
        const QString path = p.sqlite_path();
        for (const QString& suffix :
             {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            QFile::remove(path + suffix);
        return;
    }
    // PostgreSQL does not drop the database a session is connected to, so the statement goes
    // through the postgres database. A database name cannot be a bound value; the int year is
    // written into the text.
    db::connection_params admin = server;
    admin.database = QStringLiteral("postgres");
    db::connection::open(admin)->exec(QStringLiteral("DROP DATABASE IF EXISTS account%1").arg(year));
}

}  // namespace session::transfer
