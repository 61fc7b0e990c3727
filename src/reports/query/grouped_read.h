#pragma once

// One grouped read of a period's documents (or their lines) as data, and the one engine that
// runs it. A report that sums, counts or takes the greatest of a figure per code describes its
// read here; the engine then gives the rows of the single statement the description stands for,
// read the fastest way the back-end allows:
//   - statement: that statement itself, as the server groups and orders it (inside a transaction,
//     for documents alone on PostgreSQL, and wherever a check of the other ways fails);
//   - slices (SQLite, which groups only by sorting): every row stepped through in parts at once
//     (db::each_row_in_slices), summed per stored code here, the look-up read beside them;
//   - ranges (PostgreSQL, for lines): the statement's first grouping run in ranges of the serials,
//     each on a connection beside the session's (db::query_beside), the exact sums merged here.
// However it is read, the rows are the statement's, row for row: the same groups, the same exact
// sums, the same order and limit.
//
// The statement, over the documents `s` (and their lines `sr`):
//   SELECT <shown>, <figures> FROM (
//       SELECT <keys>, <figures of each group> FROM <documents> s [JOIN <lines> sr ON sr.company =
//       s.company AND sr.serial = s.serial AND sr.no_sanad = s.no_sanad] <joins> WHERE s.company = ?
//       AND s.no_sanad IN (<kinds>) AND s.<date> >= ? AND s.<date> <= ? AND <fixed conditions>
//       GROUP BY <keys>) x
//   [[LEFT] JOIN <look-up> t ON t.company = ? AND t.<code> = x.<first key> [AND <filter>]]
//   GROUP BY <shown> ORDER BY <order>, <shown> [LIMIT ?]
// A code's groups thus count once under each look-up row of its code, and not at all under a code
// that no row holds. A read with figures of the documents themselves groups its rows first per
// document (the row of `s`), such a figure taken once there, and then per key:
//   SELECT <keys>, SUM(y.<figure>) .. FROM (SELECT <keys>, <figures of each document> FROM ..
//   GROUP BY <keys>, <the row of s>) y GROUP BY <keys>
// and, with a look-up (not spread), a group's documents count once in each row however many of
// its look-up rows the row shows alike:
//   SELECT <shown>, SUM(z.<figure>) .. FROM (SELECT <shown>, MAX(x.<figure of the documents>),
//   SUM(x.<other figure>) .. FROM x JOIN <look-up> t .. GROUP BY <shown>, <keys>) z GROUP BY ..

#include <QString>
#include <QStringList>
#include <QVector>
#include <QVariant>
#include <functional>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace reports::query {

// A condition with its values, bound in the order of its marks.
struct bound_filter {
    QString sql;  // over the documents `s` and the lines `sr`; empty: no condition
    db::binds values;
    // A join of a table grouped per document serial (such as the sums of each invoice's
    // additions) may be read for the serials of a range alone: its SQL then holds {range}, after
    // its own marks, where a read in ranges puts " AND <range_column> > ? AND <range_column> <= ?"
    // with the range's bounds, and the other ways nothing.
    QString range_column = {};
    // Or a join by a whole-number column of the documents (such as the warehouse document an
    // invoice names), `range_of` as alias.column: a read in ranges puts at {range}
    // " AND <range_column> >= <the least> AND <range_column> <= <the greatest>" of the values
    // that column holds among the documents of the range's serials, worked out once by the
    // server, so that it finds the joined rows by an index instead of reading the whole table for
    // every range; the other ways put nothing.
    QString range_of = {};
};

// Lines of another table paired with each row of the source, such as the lines of the document
// a document names that hold the same item: the statement joins them after the source's joins,
//   JOIN <table> p ON p.company = s.company AND p.<column> = <alias>.<column> .. AND <filter>
// so that a row of the source counts once for each line it pairs with, and figures of `paired`
// read their values over `p`. Slices step through that join. Ranges read the paired lines apart,
// on a connection of their own for each range: those whose first column lies between the least
// and the greatest value of the range's documents (PostgreSQL, where both are whole numbers of
// `s`; else every one), summed here per the columns compared; each row of the range then pairs
// with them as it is read, a figure of the source counting its value once per paired line met,
// a figure of the paired lines their sum once per row. Each column compared is a column of `s`
// or `sr` and a column of `p` of the same kind: whole numbers, or texts compared as the back-end
// compares them (on PostgreSQL bytes, a fixed-width one on either side without the blanks at its
// end); any other gives way to the statement, as does a read per document.
struct paired_lines {
    QString table;                             // read as `p`; empty: none
    std::vector<std::pair<QString, QString>> on;  // (a column of `s` or `sr` as alias.column, the column of `p`)
    bound_filter filter = {};                  // over `p` alone
    // The documents the paired lines belong to, where only some documents' lines pair (such as
    // the warehouse documents that count): a whole "JOIN <table> <alias> ON ..." whose SQL names
    // the company as {company} and the document's number as {number} (the value the first column
    // of `on` pairs by), and holds {range} after its own marks, where PostgreSQL's ranges put the
    // bound of `range_column` by the least and the greatest of those numbers among the range's
    // documents (as bound_filter::range_of). The statement and the slices join it by the first
    // column of `on` to the documents (inner: a document joined twice counts its pairs twice);
    // the ranges join it to the paired lines they read apart, so that a range's own rows need not
    // join it: the same pairs.
    bound_filter documents = {};
};

// Which documents, and which of their lines, the read groups.
struct source {
    int company = 0;
    QString documents;        // the documents' table, read as `s`
    std::vector<int> kinds;   // s.no_sanad, one of these
    QString lines;            // the lines' table, read as `sr`; empty: the documents alone
    // Tables joined after them, each a whole "JOIN <table> <alias> ON ..." (inner: a row that
    // joins two of its rows counts twice).
    std::vector<bound_filter> joins;
    QString date_alias = QStringLiteral("s");  // the period's column is the documents' or the lines'
    QString date_column = QStringLiteral("date");
    QString from, to;         // the period, each end bound where given
    std::vector<bound_filter> fixed;
    paired_lines paired = {};
};

// A grouping key: a text column of the documents or of their lines, grouped as stored. SQLite
// compares its texts as bytes; PostgreSQL by the column's collation (bytes, for the ways other
// than the statement) and, for a fixed-width column, without the blanks at its end.
// A key may also be a text made of its column (`expression`, such as the month of a date,
// SUBSTR(sr.date, 6, 2)): grouped as the expression gives it, compared by the column's collation
// and, on PostgreSQL, as a text of varying width (a part of a fixed-width text keeps no blanks).
struct key {
    QString alias;   // "s" or "sr"
    QString column;
    QString expression = {};  // over `alias`; empty: the column itself
};

// The rows of a look-up table joined to the first key: inner (a code of no row drops out), or
// `outer` (a code of no row, and a NULL code, joins one row of none, its columns as they read over
// no row: LEFT JOIN).
struct name_lookup {
    QString table;             // read as `t`, of the source's company
    QString code;              // the column the first key is compared with
    QStringList columns;       // texts over `t`, such as TRIM(COALESCE(t.name, '')), or numbers for figures
    QStringList read_columns;  // the table's columns those texts read (their collation is checked)
    bool outer = false;
    bound_filter filter = {};  // over `t`: the rows that are joined at all
};

// A column of the result: a key (trimmed of blanks at both ends as SQL's TRIM, or as stored), or
// a column of the look-up. Every shown column is grouped.
// A key's NULL may be shown (and grouped) as the empty text (`empty_null`: COALESCE(key, '')).
// A look-up column that is a number (`number`) is ordered as a number and shown as its exact
// decimal text (12 for a stored 12.00).
struct shown {
    QString name;
    int key = -1;      // the key's place, or
    int lookup = -1;   // the look-up column's place
    bool trimmed = false;
    bool empty_null = false;
    bool number = false;
};

enum class figure_kind {
    sum,    // the exact sum of the value; NULL when no value is a number
    count,  // how many values are not NULL
    max,    // the greatest value (numbers); NULL when there is none
    greatest_text,  // the greatest text of a look-up column, as bytes; NULL when there is none
};

// A figure per group: of every row, or of the rows that meet `when` only (a bucket, such as the
// lines within a period, before it, or returned).
// A figure of the look-up instead (`lookup`: the place of one of its columns, a number): taken
// over the look-up rows each group joins, such as the greatest number of a buyer's person rows.
// A figure may also count only the rows whose bucket (the read's `bucket`, a whole number per
// row) is one of `buckets`; a sum may be `negated` (its sign turned); and a value may have
// `less` taken off it (values over `s` and `sr`, a NULL one as 0), each read apart, so that the
// ways other than the statement add up the stored values exactly.
struct figure {
    QString name;
    figure_kind kind = figure_kind::sum;
    QString sql;         // the value, over `s` and `sr`
    bound_filter when;   // empty: every row
    int lookup = -1;
    std::vector<int> buckets = {};  // empty: rows of every bucket
    bool negated = false;
    QStringList less = {};
    // A figure of the document itself (a sum or greatest value over `s` and the tables joined to
    // it once per document, such as its header discount): counted once per document of the
    // group, however many of its lines the group holds. It takes no `when`, buckets nor `less`.
    bool per_document = false;
    // A figure of the paired lines (source::paired): its value over `p` alone; no buckets.
    bool paired = false;
};

// One term of the order: a shown column or a figure. NULL orders as the back-end orders it (SQLite
// below every value, PostgreSQL above). Every shown column follows the terms, ascending, so that
// no two rows tie.
struct order_term {
    int shown = -1;
    int figure = -1;
    bool descending = false;
};

// The figures spread over the values of one key, such as the months of the dates: that key groups
// the read's first grouping only, and each figure is given once per value (compared as the key
// is), then once for every other value and NULL. Its columns follow one another per figure:
// <name>_1 .. <name>_n, then <name>_0. The keys shown leave that key out; the read orders by shown
// columns only, and its figures are the groups' own (none of the look-up).
struct spread {
    int key = -1;  // -1: none
    QStringList values;
};

struct grouped_read {
    source from;
    std::vector<key> keys;
    name_lookup lookup;  // no table: no look-up
    std::vector<shown> columns;
    std::vector<figure> figures;
    std::vector<order_term> order;
    int limit = -1;  // -1: every row
    spread across = {};
    // Applied to each result row once they are ordered (a row's own figures worked out of the
    // others); the rows are independent, so they may be stepped on at once.
    std::function<void(QVector<QVariant>& row)> step;
    // The bucket of each row (over `s` and `sr`, a whole number: such as the lines before the
    // period, within it, returned), for the figures of some buckets only.
    bound_filter bucket = {};
};

enum class way { automatic, statement, slices, ranges };

// The rows of the read: the shown columns then the figures, by their names. A key or look-up
// text as a string (NULL as a null value), a sum or greatest value as its exact decimal text, a
// count as a whole number. `automatic` takes the statement inside a transaction, the slices on
// SQLite, and on PostgreSQL the ranges for a read of lines, the statement on every worker allowed
// for one of documents alone (as fast, without a connection per range); a way that cannot give the statement's rows (a key stored
// as a number, a value that is not a number, a collation that does not compare bytes, a sum
// beyond six decimals) gives way to the statement. A failure of the database throws. `used`, when
// given, is told the way whose rows were answered.
db::row_set run(db::connection& c, const grouped_read& read, way how = way::automatic, way* used = nullptr);

// The statement of the description and its values, as the server reads it (for a test, or a
// caller that runs it inside a statement of its own).
std::pair<QString, db::binds> statement(const db::dialect& d, const grouped_read& read);
// The rows of that statement as the server gave them, each value as run() gives it.
db::row_set statement_rows(const grouped_read& read, const db::row_set& rows);

// ---- a list of documents ----

// A column of a listed document: a value over the documents `s`, as stored.
struct listed {
    QString name;
    QString sql;
};

// A code a listed document holds, named by the row of a table of the company that holds it (a
// LEFT JOIN): a document whose code no row holds, or none, gets the texts as they read over no
// row; `inner` (a JOIN): such a document is not listed.
struct code_name {
    QString of;      // the documents' column holding the code
    QString table;   // read as `alias`
    QString alias;
    QString code;    // the table's column the code is compared with
    std::vector<listed> texts;  // the columns of the result, over `alias`
    bool inner = false;
};

// The documents of a source one by one, not grouped, in the order of their serials (those of one
// serial in the order they are stored; no serial first on SQLite, last on PostgreSQL, as each
// orders NULL). A source with lines lists only the documents that have a line there. The
// statement:
//   SELECT <columns>, <texts> FROM <documents> s [LEFT] JOIN <table> <alias> ON <alias>.company =
//   s.company AND <alias>.<code> = s.<of> ... WHERE <the source's conditions> [AND EXISTS (SELECT
//   1 FROM <lines> sr WHERE sr.company = s.company AND sr.serial = s.serial AND sr.no_sanad =
//   s.no_sanad)] ORDER BY s.serial, <the row's place: rowid, ctid>
// Read the other ways, the tables of the names are read whole beside the documents (in slices on
// SQLite, in ranges of the serials on PostgreSQL) and each code named here; a code that two rows
// hold (the statement would list its document twice), one stored otherwise than as text, a serial
// not stored as a whole number, or a code column the server compares otherwise than by its bytes
// gives way to the statement.
struct document_list {
    source from;
    std::vector<listed> columns;
    std::vector<code_name> names;
};

// The rows of the list: the columns then the names' texts, each value as the statement gives it.
db::row_set run(db::connection& c, const document_list& list, way how = way::automatic, way* used = nullptr);
std::pair<QString, db::binds> statement(const db::dialect& d, const document_list& list);

// ---- a list with grouped reads of its documents ----

// A list and grouped reads of the same documents (such as an analysis's invoices, their lines per
// item and the invoices per buyer), each read in the same pass as the others where the back-end
// allows. A read whose source is the list's (the same documents, their lines or none, and no
// table joined):
//   - on SQLite in slices, a read of the documents alone adds up the rows the list steps through,
//     and the first read of the list's lines notes the documents that gave a row, which the list
//     then lists alone (no pass over the lines of its own);
//   - on PostgreSQL in ranges, a read of the documents alone is read as its statement on a
//     connection beside the list's ranges, in their snapshot.
// Any other read, every read inside a transaction, and all of them where a way gives way to the
// statement, are read on their own, as run() reads them. Each row set is the one run() gives for
// that list or read; `used`, the way of the list.
struct read_together {
    db::row_set list;
    std::vector<db::row_set> reads;  // in the order of the reads
    size_t with_list = 0;            // how many of them were read in the list's pass
};
read_together run(db::connection& c, const document_list& list, const std::vector<grouped_read>& reads,
                  way how = way::automatic, way* used = nullptr);

}  // namespace reports::query
