/*
 * Builds test tables from the schema's own declarations and fills them with small rows. There are
 * two ways to a table: create_tables issues the declared table and then adds the missing upgrade
 * columns one by one, while create_upgraded_table works out the final shape in memory, changed
 * types included, and creates it at once. Because create_tables passes over tables that exist, a
 * table needing the changed types has to be made first. The insert helpers write straight to the
 * tables, without going through the stores.
 */
#include "masterdata_fixture.h"

#include <algorithm>
#include <stdexcept>

#include <QHash>
#include <QSet>

#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "schema/ddl_builder.h"
#include "schema/table_declaration.h"
#include "schema/upgrade_declaration.h"

namespace masterdata_test {

namespace {

// The columns that the column-upgrade steps add to a table, as the upgrade declarations give them.
std::vector<schema::column_decl> upgrade_columns(const QString& table) {
    std::vector<schema::column_decl> out;
    // Steps are walked in ascending order and columns are returned in that order. A column added
    // by two steps appears twice, and the caller filters it.
    for (int step : {5, 6, 7, 8}) {
        for (const schema::upgrade_group& g : schema::upgrade_groups(step)) {
            for (const schema::upgrade_op& op : g.ops) {
                // An operation may name its own table; the group's table applies only when it does
                // not.
                const QString t = op.table.isEmpty() ? g.table : op.table;
                if (op.k == schema::upgrade_op::kind::add && t == table) out.push_back(op.column);
            }
        }
    }
    return out;
}

}  // namespace

void create_tables(db::connection& c, const QStringList& names) {
    schema::ddl_builder b(c.sql());
    for (const QString& name : names) {
        // Keeps a table that create_upgraded_table made earlier, and lets calls with overlapping
        // name lists follow one another.
        if (c.table_exists(name)) continue;
        const schema::table_decl* t = schema::find_declared_table(name);
        // An undeclared name stops the call with an exception; tables earlier in the list have
        // already been created by then.
        if (!t) throw std::runtime_error(("no declaration of table " + name).toStdString());
        c.exec(b.create_table(*t));
        for (const QString& ix : b.create_indexes(*t)) c.exec(ix);
        // Taken from the database after creation, so a column that is both declared and listed in
        // an upgrade step is not added again.
        QSet<QString> present;
        for (const QString& col : c.sql().columns(c, name)) present.insert(col);
        for (const schema::column_decl& col : upgrade_columns(name)) {
            if (present.contains(col.name)) continue;
            c.exec(b.add_column(name, col));
            // Recorded at once so that a later step adding the same column is passed over.
            present.insert(col.name);
        }
    }
}

void create_upgraded_table(db::connection& c, const QString& name) {
    const schema::table_decl* declared = schema::find_declared_table(name);
    if (!declared) throw std::runtime_error(("no declaration of table " + name).toStdString());
    // A copy, since the loops below change columns and the shared declaration has to stay as it is
    // for other callers.
    schema::table_decl t = *declared;
    for (int step : {5, 6, 7, 8}) {
        for (const schema::upgrade_group& g : schema::upgrade_groups(step)) {
            for (const schema::upgrade_op& op : g.ops) {
                // Same rule as in upgrade_columns: the operation's own table wins over the
                // group's.
                if ((op.table.isEmpty() ? g.table : op.table) != name) continue;
                auto same = [&](const schema::column_decl& col) { return col.name == op.column.name; };
                const auto it = std::find_if(t.columns.begin(), t.columns.end(), same);
                // Adding a column that is already there does nothing. push_back may invalidate the
                // iterator, but the next line does not touch it after an add, because the kind is
                // tested first.
                if (op.k == schema::upgrade_op::kind::add && it == t.columns.end()) t.columns.push_back(op.column);
                // Only the type is taken over; the column's other attributes stay as declared.
                // Since steps run in order, a column added in step 5 and altered in step 7 ends
                // with the type of step 7. An alter of an unknown column is ignored.
                if (op.k == schema::upgrade_op::kind::alter && it != t.columns.end()) it->type = op.column.type;
            }
        }
    }
    const schema::ddl_builder b(c.sql());
    // The table is created once, in its final shape, so no existing column has to be altered,
    // which SQLite has no direct statement for.
    c.exec(b.create_table(t));
    for (const QString& ix : b.create_indexes(t)) c.exec(ix);
}

void create_item_tables(db::connection& c) {
    create_tables(
        c, {QStringLiteral("stock_part"), QStringLiteral("stock_part_place"), QStringLiteral("stock_part_similar"),
            QStringLiteral("stock_part_shakhes"), QStringLiteral("stock_part_mix"), QStringLiteral("stock_stock"),
            QStringLiteral("stock_setup"), QStringLiteral("list_group"), QStringLiteral("pictures"),
            QStringLiteral("tables_status"), QStringLiteral("stock_carbar_control"), QStringLiteral("hasab_hasab"),
            QStringLiteral("carbar")});
}

void create_document_tables(db::connection& c) {
    create_tables(
        c, {QStringLiteral("sale_book"), QStringLiteral("sale_book_radif"), QStringLiteral("sale_price"),
            QStringLiteral("stock_book"), QStringLiteral("stock_book_radif"), QStringLiteral("stock_product"),
            QStringLiteral("stock_to_stock"), QStringLiteral("stock_to_stock_radif"), QStringLiteral("bojeh_stock"),
            QStringLiteral("gharar_sanad"), QStringLiteral("gharar_sanad_part"), QStringLiteral("stock_request"),
            QStringLiteral("stock_request_radif")});
}

masterdata::master_context context(db::connection& c, int company) {
    masterdata::master_context m;
    // The context borrows the connection, so c has to outlive it.
    m.conn = &c;
    m.company = company;
    m.user_serial = 7;
    m.user_name = QStringLiteral("آزمون");
    // A fixed date, so results that use it do not depend on the day of the run.
    m.today = QStringLiteral("1403/05/20");
    // These rights are set in the context itself; nothing is written to carbar, which is what
    // grant does.
    m.rights = rights_guard({QStringLiteral("MENU_STOCK_UPDATEABLE"), QStringLiteral("MENU_STOCK_DELETEABLE"),
                             QStringLiteral("MENU_FILE_UPDATEABLE"), QStringLiteral("MENU_FILE_DELETEABLE"),
                             QStringLiteral("MENU_FILE_SETUP"), QStringLiteral("MENU_SALE_UPDATEABLE")});
    return m;
}

void grant(db::connection& c, int user_serial, const QString& user_name, const QString& caption, const QString& key,
           int company) {
    // Values bind in column order, so caption goes to name_ability and key to menu_ability; attach
    // is always an empty string.
    c.exec(db::named(c, u"INSERT INTO {carbar} ({serial}, {company}, {name}, {name_ability}, {menu_ability}, "
                        u"{attach}) VALUES (?, ?, ?, ?, ?, '')"),
           {user_serial, company, user_name, caption, key});
}

void add_list_entry(db::connection& c, int kind, const QString& radif, const QString& text, int company) {
    const auto& d = c.sql();
    // The kind goes into the code column. The number column is not named, so it takes its default,
    // and tests can pass a null radif for an entry without a code.
    c.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
               .arg(d.quote(QStringLiteral("list_group")), d.quote(QStringLiteral("code")),
                    d.quote(QStringLiteral("radif")), d.quote(QStringLiteral("explain")),
                    d.quote(QStringLiteral("company"))),
           {kind, radif, text, company});
}

void add_item(db::connection& c, const QString& number, const QString& name, int company) {
    const auto& d = c.sql();
    // The unit is the same fixed text for every item.
    c.exec(
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
            .arg(d.quote(QStringLiteral("stock_part")), d.quote(QStringLiteral("number")),
                 d.quote(QStringLiteral("name")), d.quote(QStringLiteral("unit")), d.quote(QStringLiteral("company"))),
        {number, name, QStringLiteral("عدد"), company});
}

int count(db::connection& c, const QString& table, const QString& where, const db::binds& values) {
    // The table name is quoted, but where goes into the statement as written, so it needs valid
    // column names and one ? per value. Without it all rows are counted. Both texts are filled in
    // by one arg call, so a percent sign in where is not taken for a placeholder.
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                    .arg(c.sql().quote(table), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                values)
        .toInt();
}

}  // namespace masterdata_test
