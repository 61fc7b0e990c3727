#pragma once

// One ordered list of a period's lines as data, and the one engine that reads it a page at a time.
// A book that lists the lines of its documents (with their items and the names of their buyers,
// warehouses, centres) describes its tables, its condition, its columns and the keys of its order
// here; the engine writes the statement once for both back-ends and reads:
//   - every line, or a page of them by its place (LIMIT ? OFFSET ?);
//   - a page after a row read before (its mark: the values of the leading keys of that row), so
//     that a page deep in a long list costs what the first page costs;
//   - optionally the count and exact sums of every line beside the first page.
// Its rules, written here only:
//   - NULL orders as the back-end orders it: first on SQLite, last on PostgreSQL (a page after a
//     mark then reads the rows of no first key after the others there);
//   - rows alike in every key follow in the order they were stored: PostgreSQL orders them by the
//     place of each table's row (ctid; a line joined to two rows of a name or an item comes once
//     per row, in that row's order); SQLite hands them over in that order (rowid), where a further
//     key in the ORDER BY would make it sort every line of the period again;
//   - a line's fixed-width code compared with a varying text (the item's code) is read as a
//     varying text on PostgreSQL (list_text), so that the item's index finds the item.
// The statement:
//   SELECT <columns> FROM <table> <alias> [INDEXED BY <walk>] {CROSS JOIN | JOIN | LEFT JOIN}
//   <table> <alias> [ON <on>] ... WHERE <condition> ORDER BY <keys>[, <alias>.ctid ...] [LIMIT ? OFFSET ?]

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/row_set.h"
#include "reports/query/grouped_read.h"

namespace reports::query {

enum class list_join { first, cross, inner, left };

// A table of the list, joined to those before it. A table of `names` only (the buyer's, the
// warehouse's) gives texts to the lines and is not read by the sums.
struct list_table {
    QString table;
    QString alias;
    list_join how = list_join::inner;
    QString on = {};  // over the aliases before it; empty for the first table and a cross join
    bool names = false;
};

struct line_list {
    std::vector<list_table> tables;  // the first is the documents', read first
    QStringList columns;             // the select list, each with its name (`expr AS name`)
    bound_filter where;
    std::vector<QString> order;      // the keys of the order, ascending
    // A page on SQLite walks the first table by this index (empty: as the planner finds best),
    // and a page reads by `walked` instead of `where` when given: the same rows, the condition
    // written (db::dialect::unindexed) so that no other index of the documents serves it where
    // the back-end walks the index (where it plans by statistics, the same condition as `where`).
    QString walk_index = {};
    bound_filter walked = {};
    // PostgreSQL plans the first `planned` tables of a read of the list (a page, a page after a
    // mark, every row) in the order it finds best, and joins the others to what they give as
    // written (0: every table freely): weighing every order of the names' left joins cost the
    // server more than the read of a page.
    int planned = 0;
    // PostgreSQL finds the places of a page's rows first (each table's row of each listed line,
    // in the list's order), then reads the columns of those rows alone: a list whose rows are
    // wide then sorts and cuts places instead of whole rows.
    bool by_places = false;
};

// A page: `count` rows from the `from`th (0 first); count < 0: every row from there.
struct list_page {
    int from = 0;
    int count = -1;
};

// A page after a row: the values of the list's first keys on that row, how many rows of those
// values were read already (they are passed over), and how many rows were read in all (a mark
// whose value is NULL is read by that count instead).
struct list_mark {
    std::vector<QVariant> keys;
    int skip = 0;
    int read = 0;
};

// A fixed-width code as compared with a varying text: see the rules above.
QString list_text(const db::dialect& d, const QString& code);

// The statement of every row of the list, or of a page.
std::pair<QString, db::binds> statement(const db::dialect& d, const line_list& l,
                                        std::optional<list_page> page = std::nullopt);
db::row_set run(db::connection& c, const line_list& l, std::optional<list_page> page = std::nullopt);
// `count` rows (count < 0: every other one) after the mark.
db::row_set run_after(db::connection& c, const line_list& l, const list_mark& mark, int count);
// The statements of a page after a mark, in the order they are read (the second, of the rows of
// no first key on PostgreSQL, only for what the first leaves of `count`).
std::vector<std::pair<QString, db::binds>> statements_after(const db::dialect& d, const line_list& l,
                                                            const list_mark& mark, int count);

// Every row of a long list at once: on PostgreSQL, where `long_read` (most of a year's lines), in
// `parts` ranges of its first key (cut where the key's quantiles over `documents`, a condition
// over the first table alone, fall), each on a connection of its own (one snapshot for all); the
// ranges follow one another in the list's order, the rows of no first key last. Read as one
// statement, the server sorted and sent a year's wide lines on one core. `each` is given each
// part's rows (part < parts) in the thread that read them, while the others may still be read;
// SQLite and a short list read one part, the statement.
struct list_parts {
    bool long_read = false;
    bound_filter documents = {};
    int parts = 8;
};
db::row_set run_in_parts(db::connection& c, const line_list& l, const list_parts& p,
                         const std::function<void(size_t part, const db::row_set& rows)>& each);

// The count and the exact sums of `values` (over the tables that are not names) of every line
// of the list. `long_read`: most of a year's lines, which PostgreSQL sums in ranges of the
// documents' serials (`span`: the least and greatest serial) at once, each on a connection of its
// own; SQLite steps through them in slices of the documents, adding the stored decimals exactly.
// A value summed: on PostgreSQL `as_numeric` sums it as an exact NUMERIC (a value stored as a
// binary fraction there); the slices on SQLite add the stored decimals of the value as it is.
struct list_sum {
    QString value;
    bool as_numeric = false;
};

struct list_sums {
    std::vector<list_sum> values;
    bool long_read = false;
    std::pair<QString, db::binds> span = {};
    QString serial = {};   // the serial column of the documents, bound on each range
    QString line_serial = {};  // and of the lines, so that their serial index finds them
    // SQLite's slices read by this condition where given: the list's rows, written so that no
    // index serves it (report_filter::where_unindexed), so that each slice reads its own rows by
    // their row numbers instead of stepping through the whole period by an index of the period.
    bound_filter sliced = {};
    // Tables joined by a column of the documents (such as the warehouse document an invoice
    // names), each as (the joined table's column, the documents' column it equals): a range of
    // serials reads their rows between the least and the greatest value that column holds among
    // the documents of the range, so that the server finds them by an index of that column
    // instead of reading the whole table for every range. The bound is a condition of the row:
    // for tables joined inner (a row of no joined row is not counted anyway).
    std::vector<std::pair<QString, QString>> joined_by = {};
};

struct list_totals {
    qint64 lines = 0;
    std::vector<core::exact_total> sums;
};

// The first page and the totals, read at once where the back-end allows. A list of no line reads
// no page (its rows are then the columns alone).
std::pair<db::row_set, list_totals> run_with_sums(db::connection& c, const line_list& l, const list_page& page,
                                                  const list_sums& sums);
// The same, with grouped reads of documents alone answered as run() answers them: on PostgreSQL
// each its statement beside the page and the totals, in their snapshot; elsewhere by run() after
// them.
struct page_with_reads {
    db::row_set page;
    list_totals totals;
    std::vector<db::row_set> reads;
};
page_with_reads run_with_sums(db::connection& c, const line_list& l, const list_page& page, const list_sums& sums,
                              const std::vector<grouped_read>& documents);
// The statement of the totals (every line, or one range of serials), for a test.
std::pair<QString, db::binds> sums_statement(const db::dialect& d, const line_list& l, const list_sums& sums,
                                             std::optional<std::pair<qint64, qint64>> serials = std::nullopt);

}  // namespace reports::query
