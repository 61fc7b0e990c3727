#pragma once

#include <QStringList>

#include "platform/db/connection.h"

// The tables the library reads and writes, created in a test database with the column layouts
// of the fiscal-year schema (only the columns the library uses).
namespace library_tables {

void create(db::connection& c, const QStringList& tables);

// Inserts one row, the values bound.
void insert(db::connection& c, const QString& table, const QStringList& columns, const db::binds& values);

}  // namespace library_tables
