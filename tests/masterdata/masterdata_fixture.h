#pragma once

// Shared set-up of the master-data tests: the tables they need, built from the schema's own
// declarations, and a session context for company 1.

#include <QStringList>

#include "masterdata/master_context.h"
#include "platform/db/connection.h"

namespace masterdata_test {

// Creates the named tables as the schema declares them, with the columns that the column-upgrade
// steps add to them (the shape a built database has).
void create_tables(db::connection& c, const QStringList& names);
// Creates the named table with the column types the upgrade steps leave in a live database (for
// instance line quantities and fees of 18 digits, which SQLite keeps as decimal text); call it
// before create_tables, which then leaves the table as it is.
void create_upgraded_table(db::connection& c, const QString& name);

// The tables of items, warehouses, coded lists, pictures, stamps and the stock usage log.
void create_item_tables(db::connection& c);

// The document tables that use items and warehouses (sales, warehouse documents, bills of
// materials, mixes, contracts, budget forecasts and the production sheets).
void create_document_tables(db::connection& c);

masterdata::master_context context(db::connection& c, int company = 1);

// Grants the user one right of the user screen: its caption and key.
void grant(db::connection& c, int user_serial, const QString& user_name, const QString& caption, const QString& key,
           int company = 1);

// Inserts one coded-list entry.
void add_list_entry(db::connection& c, int kind, const QString& radif, const QString& text, int company = 1);

// Inserts a minimal item row (code, name, unit) straight into the table.
void add_item(db::connection& c, const QString& number, const QString& name, int company = 1);

// Number of rows of `table` matching `where` (with `?` values), for assertions.
int count(db::connection& c, const QString& table, const QString& where = {}, const db::binds& values = {});

}  // namespace masterdata_test
