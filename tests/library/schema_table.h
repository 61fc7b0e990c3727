#pragma once

// Creates tables in a test database through the schema's own DDL builder: a table of the
// fiscal-year schema by name, or one declared in the schema's declaration syntax.

#include <QString>
#include <stdexcept>

#include "platform/db/connection.h"
#include "schema/ddl_builder.h"
#include "schema/table_declaration.h"

namespace schema_table {

inline void create(db::connection& c, const schema::table_decl& t) {
    schema::ddl_builder b(c.sql());
    c.exec(b.create_table(t));
    for (const QString& i : b.create_indexes(t)) c.exec(i);
}

// A table of the schema's create steps.
inline void create(db::connection& c, const QString& name) {
    for (int step = 1; step <= 4; ++step)
        for (const schema::table_decl& t : schema::step_tables(step))
            if (t.name == name) return create(c, t);
    throw std::invalid_argument("no schema table " + name.toStdString());
}

// Tables written in the declaration syntax ("table NAME" then indented column lines).
inline void create_declared(db::connection& c, const QString& text) {
    for (const schema::table_decl& t : schema::parse_tables(text, QStringLiteral("test"))) create(c, t);
}

}  // namespace schema_table
