#pragma once

// The declared shape of a table, read from the data files `tables/*.tables` that are compiled in
// as resources. The files are the single place where a table of the fiscal-year database is
// described; the builder turns a declaration into each dialect's DDL.

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace schema {

struct column_decl {
    QString name;  // lower case
    QString type;  // as declared: int, varchar(50), numeric(15,2), money ...
    bool not_null = false;
    std::optional<QString> value;  // the default literal as written: '', 0, 'text', space(4)
};

struct index_decl {
    QString name;  // as declared (unique within its table only)
    QStringList columns;
};

struct table_decl {
    QString name;  // lower case; table names are matched without regard to case
    std::vector<column_decl> columns;
    std::vector<index_decl> indexes;
    // An outdated layout recognised by this column is rebuilt in the current one (rows kept).
    QString drop_when_column;
    // A table that lacks this column is rebuilt in the current layout, its rows kept.
    QString rebuild_when_missing;
    // A column added to an existing table that lacks it.
    std::optional<column_decl> add_when_missing;
    // PostgreSQL: the share of each page (10 to 100 percent) that new rows fill, the rest kept for
    // the new versions of rows changed later (0: the server's own, full pages). A row whose
    // changed columns are in no index is rewritten on its own page without new index entries
    // only while the page has room.
    int fill_percent = 0;
    // The single row written when the table is created: column and literal.
    std::vector<std::pair<QString, QString>> seed;
    QString source;  // file and line, for messages
    int line = 0;

    const column_decl* column(const QString& name) const;
};

class declaration_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the text of one declaration file; throws declaration_error naming file and line.
std::vector<table_decl> parse_tables(const QString& text, const QString& source);

// Parses one column line ("name type null|not null [default literal]").
column_decl parse_column(const QString& line, const QString& where);

// The tables of one create step (1 to 4), in creation order, read once from the resources.
const std::vector<table_decl>& step_tables(int step);

// The number of characters the declared text column `table`.`column` holds (varchar(N) and
// char(N) give N), so that a box typing into it takes as many; 0 when the table, the column or a
// length is not declared.
int declared_text_length(const QString& table, const QString& column);
// The digits the declared numeric column `table`.`column` holds in all and after the point
// (numeric(5,1) gives {5, 1}, numeric(12) {12, 0}); {0, 0} when it is no such column.
std::pair<int, int> declared_number_digits(const QString& table, const QString& column);

// Reads a declaration resource by file name (e.g. "step1.tables").
std::vector<table_decl> load_declarations(const QString& file_name);

}  // namespace schema
