#include "schema/help_database.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "schema/ddl_builder.h"
#include "schema/table_declaration.h"

namespace schema {

int create_help_tables(db::connection& help) {
    const std::vector<table_decl> tables = load_declarations(QStringLiteral("help.tables"));
    const ddl_builder ddl(help.sql());
    db::transaction tx(help);
    int made = 0;
    for (const table_decl& t : tables) {
        if (help.table_exists(t.name)) continue;
        help.exec(ddl.create_table(t));
        for (const QString& index : ddl.create_indexes(t)) help.exec(index);
        ++made;
    }
    tx.commit();
    return made;
}

}  // namespace schema
