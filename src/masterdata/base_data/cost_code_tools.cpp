/*
 * Rewrites centre and project codes and names in the tables that hold them. Each public change
 * asks for the user's right first, then does its writes inside one transaction that ends with the
 * stamp of the master table and the commit. The table and column names come from the cost_side
 * passed in, so one body of code serves both centres and projects. Widening finds its tables by
 * searching the database catalogue, while a change of code follows the fixed list in the side's
 * `recode_columns`.
 */
#include "masterdata/base_data/cost_code_tools.h"

#include <QSqlQuery>

#include "masterdata/base_data/cost_final_check.h"
#include "masterdata/master_audit.h"
#include "masterdata/master_refusal.h"
#include "platform/db/connection.h"
#include "platform/db/index_columns.h"
#include "platform/db/transaction.h"

namespace masterdata::base_data {

namespace {

// Short name for the quoting function, as nearly every statement below quotes several names.
constexpr auto q = &db::quoted;

}  // namespace

// Asks the catalogue of the connected backend, since SQLite and PostgreSQL describe their tables
// differently. The column name is matched without regard to case.
QStringList tables_with_text_column(db::connection& c, const QString& column) {
    QStringList out;
    QSqlQuery r;
    if (c.kind() == db::backend::sqlite) {
        // SQLite keeps the type as it was declared, so the test looks for a part of the word:
        // VARCHAR(5) matches through CHAR.
        r = c.exec(QStringLiteral("SELECT lower(m.name) FROM sqlite_master m, pragma_table_info(m.name) p "
                                  "WHERE m.type = 'table' AND lower(p.name) = ? AND "
                                  "(upper(p.type) LIKE '%CHAR%' OR upper(p.type) LIKE '%TEXT%')"),
                   {column.toLower()});
    } else {
        // The catalogue itself rather than the standard's views of it, which the server took
        // 9 ms to plan and read in a database of five tables, and more the more tables it holds:
        // the same base tables of the schema (not the connection's temporary ones) with a column
        // of that name of a text type or a domain over one, among those the user may see.
        r = c.exec(QStringLiteral(
                       "SELECT lower(c.relname) FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                       "JOIN pg_type y ON y.oid = a.atttypid "
                       "WHERE c.relnamespace = (SELECT n.oid FROM pg_namespace n WHERE n.nspname = current_schema()) "
                       "AND c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped AND lower(a.attname) = ? "
                       "AND (CASE WHEN y.typtype = 'd' THEN y.typbasetype ELSE y.oid END) "
                       "IN ('varchar'::regtype, 'bpchar'::regtype, 'text'::regtype) "
                       "AND (pg_has_role(c.relowner, 'USAGE') "
                       "OR has_column_privilege(c.oid, a.attnum, 'SELECT, INSERT, UPDATE, REFERENCES'))"),
                   {column.toLower()});
    }
    while (r.next()) out << r.value(0).toString();
    // Neither query orders its rows; sorting here gives callers a fixed order of tables.
    out.sort();
    return out;
}

// Only codes of exactly three characters are touched, so a second run leaves the codes widened
// before as they are.
int widen_codes(const master_context& ctx, const cost_side& side) {
    ctx.rights.require(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
    db::connection& c = ctx.c();
    // Searches by the name of the referring column, `ref_column`; the master table keeps its code
    // in `code_column` and is handled on its own below.
    const QStringList tables = tables_with_text_column(c, side.ref_column);
    const auto& d = c.sql();
    db::transaction tx(c);
    // Every line of a year rewritten: see index_columns.
    const db::index_columns indexed(c, tables + QStringList{side.table});
    // With RTRIM, both '101' and '101' followed by blanks become '00101'. A code of two, four or
    // five characters does not match and stays. The lambda returns the number of rows changed.
    auto widen = [&](const QString& table, const QString& column) {
        return c.exec_count(QStringLiteral("UPDATE %1 SET %2 = %3%4 WHERE %5 = ? AND LENGTH(RTRIM(%2)) = 3")
                                .arg(q(c, table), q(c, column),
                                     d.concat({QStringLiteral("'00'"), QStringLiteral("RTRIM(%1)").arg(q(c, column))}),
                                     indexed.restated(table, {column}), q(c, QStringLiteral("company"))),
                            {ctx.company});
    };
    // The master table is skipped because the search may have found it too. Names in `tables` are
    // lower case and this comparison is exact, so the excluded names and `side.table` must be
    // lower case to match.
    for (const QString& t : tables)
        if (!widening_excluded_tables().contains(t) && t != side.table) widen(t, side.ref_column);
    // Only this count is returned; the rows changed in the other tables are not added to it.
    const int n = widen(side.table, side.code_column);
    update_tables_status(c, side.table, ctx.company);
    tx.commit();
    return n;
}

// "7" becomes "007", "1 2" becomes "012" and "1234" stays. An empty box gives "000", which
// check_change treats as no code at all.
QString normalised_new_code(const QString& typed) {
    QString s = typed;
    s.remove(QLatin1Char(' '));
    if (s.size() < 3) s = QString(3 - s.size(), QLatin1Char('0')) + s;
    return s;
}

// Returns texts for the user and writes nothing. Both change functions run it again themselves, so
// a screen that called it earlier does not replace that check.
QString check_change(db::connection& c, const cost_side& side, int company, const QString& old_code, bool code_mode,
                     const QString& new_value) {
    const bool center = side.kind == cost_kind::center;
    const QString v = new_value.trimmed();
    if (old_code.trimmed().isEmpty())
        return center ? QStringLiteral("مركز مشخص نشده است") : QStringLiteral("پروژه مشخص نشده است");
    // "000" is refused along with blank because normalised_new_code makes it out of an empty
    // entry.
    if (code_mode && (v.isEmpty() || v == QStringLiteral("000")))
        return center ? QStringLiteral("كد مركز جهت جايگزيني مشخص نشده است ...")
                      : QStringLiteral("كد پروژه جهت جايگزيني مشخص نشده است ...");
    if (!code_mode && v.isEmpty())
        return center ? QStringLiteral("نام مركز جهت جايگزيني مشخص نشده است ...")
                      : QStringLiteral("نام پروژه جهت جايگزيني مشخص نشده است");
    const QString column = code_mode ? side.code_column : side.name_column;
    // The same count serves two opposite rules: a new code must already exist in the company, as
    // references are moved onto it, while a new name must not. The count does not leave out the
    // record being renamed, so its present name is refused as well.
    const int found = c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                                   .arg(q(c, side.table), q(c, QStringLiteral("company")), q(c, column)),
                               {company, v})
                          .toInt();
    if (code_mode && found == 0)
        return center ? QStringLiteral("كد جديد مركز تعريف نشده است") : QStringLiteral("كد جديد پروژه  تعريف نشده است");
    if (!code_mode && found > 0)
        return center ? QStringLiteral("نام جديد مركز قبلا تعريف شده ميباشد ...")
                      : QStringLiteral("نام جديد پروژه قبلا تعريف شده ميباشد");
    return {};
}

namespace {

// Codes and names of centres and projects are changed by a user who may open their settings.
void require_setup_right(const master_context& ctx, const cost_side& side) {
    // Centres and projects have separate rights, so holding one does not allow changes to the
    // other.
    ctx.rights.require(side.kind == cost_kind::center ? QStringLiteral("MENU_AMKAN_CENTER_SETUP")
                                                      : QStringLiteral("MENU_AMKAN_PROJEH_SETUP"));
}

}  // namespace

// The order is right, input checks, final-documents check, then writes, so a refusal leaves the
// data untouched. `with_final` true skips only the final-documents check, not the others.
void change_code(const master_context& ctx, const cost_side& side, const QString& old_code, const QString& new_code,
                 bool with_final) {
    require_setup_right(ctx, side);
    db::connection& c = ctx.c();
    const QString from = old_code.trimmed();
    const QString to = new_code.trimmed();
    const QString refusal = check_change(c, side, ctx.company, from, true, to);
    if (!refusal.isEmpty()) throw master_refusal(refusal);
    if (!with_final)
        if (const auto used = find_final_use(c, side, from, ctx.company)) throw master_refusal(*used);
    // Read once before the loop, so that a listed table which this database lacks is skipped; an
    // UPDATE on it would fail and end the whole change.
    const QSet<QString> present = c.sql().relations(c);
    db::transaction tx(c);
    for (const auto& [table, column] : side.recode_columns) {
        if (!present.contains(table.toLower())) continue;  // a database without that part of the suite
        // Changing '101' to '205' sets the column to '205' in this company's rows where it equals
        // '101'. The binds follow the question marks: new code, company, old code.
        c.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 = ?")
                   .arg(q(c, table), q(c, column), q(c, QStringLiteral("company"))),
               {to, ctx.company, from});
    }
    update_tables_status(c, side.table, ctx.company);
    // Written inside the transaction, so the audit row and the change are kept or dropped
    // together.
    write_audit_row(c, QStringLiteral("carbar_control"), ctx, amal::change,
                    (side.kind == cost_kind::center ? QStringLiteral("تغيير كد مركز از")
                                                    : QStringLiteral("تغيير كد پروژه از")) +
                        QStringLiteral(" ") + from + QStringLiteral(" ") + QStringLiteral("به") + QStringLiteral(" ") +
                        to);
    tx.commit();
}

// Changes the name in the master table only, finding the record by its code; unlike change_code it
// does not go through `recode_columns`. `old_name` takes no part in the search and serves only the
// audit text.
void change_name(const master_context& ctx, const cost_side& side, const QString& old_code, const QString& old_name,
                 const QString& new_name, bool with_final) {
    require_setup_right(ctx, side);
    db::connection& c = ctx.c();
    const QString code = old_code.trimmed();
    const QString to = new_name.trimmed();
    const QString refusal = check_change(c, side, ctx.company, code, false, to);
    if (!refusal.isEmpty()) throw master_refusal(refusal);
    if (!with_final)
        if (const auto used = find_final_use(c, side, code, ctx.company)) throw master_refusal(*used);
    db::transaction tx(c);
    c.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ?")
               .arg(q(c, side.table), q(c, side.name_column), q(c, QStringLiteral("company")), q(c, side.code_column)),
           {to, ctx.company, code});
    update_tables_status(c, side.table, ctx.company);
    write_audit_row(c, QStringLiteral("carbar_control"), ctx, amal::change,
                    (side.kind == cost_kind::center ? QStringLiteral("تغيير نام مركز از")
                                                    : QStringLiteral("تغيير نام پروژه از")) +
                        QStringLiteral(" ") + old_name.trimmed() + QStringLiteral(" ") + QStringLiteral("به") +
                        QStringLiteral(" ") + to);
    // An exception thrown before this point leaves the function without a commit, so neither the
    // new name nor its audit row is kept.
    tx.commit();
}

}  // namespace masterdata::base_data
