#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

// The usage check of a master-data screen (`chk_exist`): asks a fixed list of tables, in order,
// whether any row of the company still holds a record's code, and names the first use found.
namespace masterdata {

// One lookup of a usage check.
struct usage_lookup {
    // Tables the lookup reads; a database that lacks one of them skips the lookup.
    QStringList tables;
    // The query, reading at most one row; its `?` placeholders take the values named by `binds`
    // in order: 'k' the code looked for, 'c' the company, 'f' the flag value 1.
    QString sql;
    QString binds;
    // What the first row found means: the message naming the use (may be empty: a use without
    // a message of its own), or nullopt when that row is no use and the check goes on.
    std::function<std::optional<QString>(const db::row_set& first_row)> verdict;
};

struct usage_hit {
    QString table;    // the first table of the lookup that found the use
    QString message;  // the text to show (may be empty)
};

// Runs the lookups in order and returns the first use, or nullopt when the code is used nowhere.
std::optional<usage_hit> find_first_use(db::connection& c, const std::vector<usage_lookup>& lookups,
                                        const QString& code, int company);

// Building blocks for the lookup lists.
namespace usage {

// "SELECT <columns> FROM <table> WHERE company = ? AND (<col> = ? [OR <col2> = ?])" with one row.
usage_lookup simple(db::connection& c, const QString& table, const QStringList& columns,
                    const QStringList& code_columns, std::function<std::optional<QString>(const db::row_set&)> verdict);

// A message alone.
std::function<std::optional<QString>(const db::row_set&)> text(const QString& message);
// The message, two carriage returns, the label and the value of `column` as value_text names it.
std::function<std::optional<QString>(const db::row_set&)> labelled(const QString& message, const QString& label,
                                                                   const QString& column);
// The same, with the value trimmed.
std::function<std::optional<QString>(const db::row_set&)> labelled_trimmed(const QString& message, const QString& label,
                                                                           const QString& column);
// The message immediately followed by the value of `column`.
std::function<std::optional<QString>(const db::row_set&)> appended(const QString& message, const QString& column);

// The value of a column of the found row as text: a text column's as stored, a number's trimmed
// and without a decimal part that is zero.
QString value_text(const db::row_set& row, const QString& column);

}  // namespace usage

}  // namespace masterdata
