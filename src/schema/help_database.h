#pragma once

// The tables of the help database (declared in tables/help.tables): the help topics, which every
// fiscal year of a server shares (library/help_store.h).

namespace db {
class connection;
}

namespace schema {

// Creates the declared tables of the help database that `help` lacks, each with its indexes, in
// one transaction. Returns the number of tables created.
int create_help_tables(db::connection& help);

}  // namespace schema
