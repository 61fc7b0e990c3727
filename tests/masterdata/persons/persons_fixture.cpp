/*
 * Builds the database state and the sample records that person tests start from. Table creation is
 * handed to the shared master-data fixture, and three text columns are then added to file_person
 * where the declared table lacks them. The width writer works on file_setup, so the tables have to
 * be created before it is called, while the record builder touches no database.
 */
#include "persons_fixture.h"

#include "../masterdata_fixture.h"
#include "schema/ddl_builder.h"
#include "schema/table_declaration.h"

namespace persons_test {

void create_person_tables(db::connection& c) {
    masterdata_test::create_tables(
        c, {QStringLiteral("file_person"), QStringLiteral("file_person_tel"), QStringLiteral("file_shakhes"),
            QStringLiteral("file_person_part"), QStringLiteral("file_person_member"), QStringLiteral("file_sanad_save"),
            QStringLiteral("pictures"), QStringLiteral("data_public"), QStringLiteral("carbar_control"),
            QStringLiteral("tables_status"), QStringLiteral("list_group"), QStringLiteral("file_setup"),
            QStringLiteral("file_collection"), QStringLiteral("stock_part"), QStringLiteral("hasab_hasab")});
    // Columns that the person screens write and that later upgrades add to the person table.
    schema::ddl_builder b(c.sql());
    // Each line is a column declaration for parse_column; "not null" with an empty default lets
    // rows that leave the column out still be inserted.
    for (const QString& line : {QStringLiteral("person varchar(20) not null default ''"),
                                QStringLiteral("tob varchar(20) not null default ''"),
                                QStringLiteral("nagsh varchar(50) not null default ''")}) {
        const schema::column_decl col = schema::parse_column(line, QStringLiteral("test"));
        // A column the declared table already has is skipped, because adding it a second time
        // would fail.
        if (!c.column_exists(QStringLiteral("file_person"), col.name))
            c.exec(b.add_column(QStringLiteral("file_person"), col));
    }
}

masterdata::master_context context(db::connection& c, int company) {
    return masterdata_test::context(c, company);
}

masterdata::persons::person_record person(const QString& code, const QString& name, const QString& family,
                                          masterdata::persons::person_kind kind) {
    masterdata::persons::person_record r;
    r.kind = kind;
    r.serial = code;
    // Only a natural person keeps the given name; for a legal one the argument is dropped and
    // family alone carries the name.
    r.name = kind == masterdata::persons::person_kind::natural ? name : QString();
    r.family = family;
    return r;
}

void set_width(db::connection& c, int width, int company) {
    // Deleting first leaves one settings row for the company however often the width is set.
    c.exec(QStringLiteral("DELETE FROM \"file_setup\" WHERE \"company\" = ?"), {company});
    c.exec(QStringLiteral("INSERT INTO \"file_setup\" (\"company\", \"active\", \"serial_width\") VALUES (?, 0, ?)"),
           {company, width});
}

}  // namespace persons_test
