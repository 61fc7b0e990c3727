#pragma once

// Helpers of the reports that sum a year's lines while stepping through them (SQLite, which
// groups only by sorting): lookups read once per report, exact sums kept in millionths.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sliced_read.h"

namespace db {
class streamed_row;
}

namespace reports {

// The rows of a lookup table by their code (its first column, as stored), each with the
// following columns as UTF-8 texts (NULL read as empty). A NULL code is left out: it joins nothing.
using line_lookup = std::unordered_map<std::string, std::vector<std::vector<std::string>>>;
line_lookup read_line_lookup(db::connection& c, const QString& sql, const db::binds& values);
// Adds one row of such a read, as read_line_lookup does, for a caller that steps through the read
// itself.
void add_line_lookup_row(line_lookup& lookup, const db::streamed_row& r);

// The codes of a lookup by their place (0 to size() - 1): an open-addressed table of views of the
// lookup's own codes, which the parts of a sliced read ask at once (it is never changed after it
// is built, and the lookup must outlive it). One probe of a flat table per line, where the
// lookup's own buckets are a chain of nodes spread over the memory.
class code_places {
public:
    explicit code_places(const line_lookup& lookup);
    int size() const { return int(entries_.size()); }
    // The place of `code`, or -1 when the lookup has no such code.
    int find(std::string_view code) const;
    const line_lookup::value_type& entry(int place) const { return *entries_[size_t(place)]; }

private:
    std::vector<const line_lookup::value_type*> entries_;
    std::vector<int> slots_;  // an entry's place + 1; 0: free
    size_t mask_ = 0;
};

// The sums of each part of a sliced read by the item's place among code_places, with the places
// each part's lines reached: `at(part, place)` gives that part's sums there and marks the place
// reached, `add_parts(place, add)` calls `add` with the sums of every part that reached it, in
// the parts' order, and tells whether any did. Each part touches only its own sums. With no parts
// (0), it holds nothing.
template <class Sums>
class sums_by_place {
public:
    sums_by_place(int parts, int places)
        : sums_(size_t(parts), std::vector<Sums>(size_t(places))),
          reached_(size_t(parts), std::vector<char>(size_t(places), 0)) {}
    Sums& at(int part, int place) {
        reached_[size_t(part)][size_t(place)] = 1;
        return sums_[size_t(part)][size_t(place)];
    }
    template <class Add>
    bool add_parts(int place, Add add) const {
        bool any = false;
        for (size_t part = 0; part < sums_.size(); ++part) {
            if (!reached_[part][size_t(place)]) continue;
            any = true;
            add(sums_[part][size_t(place)]);
        }
        return any;
    }
    // Lets go of every part's sums.
    void clear() {
        sums_.clear();
        reached_.clear();
    }

private:
    std::vector<std::vector<Sums>> sums_;
    std::vector<std::vector<char>> reached_;
};

// The distinct texts of the first column of `sql` (a NULL left out), read over `table` as `alias`
// in parts at once as db::each_row_in_slices reads (SQLite keeps a distinct list by sorting, and
// sorting a year's lines took most of such a list's time).
std::unordered_set<std::string> distinct_texts_in_slices(db::connection& c, const QString& sql,
                                                         const db::binds& values, const QString& table,
                                                         const QString& alias, int slices = db::read_slices);

// The text without its blanks at either end, as SQL's TRIM gives it.
std::string_view trim_blanks(std::string_view t);
QString utf8_text(std::string_view t);
// A value's text without its blanks at the end: a code as it was typed, without the blanks a
// fixed-width column pads it with.
QString code_text(const QVariant& v);

// The values of `exprs` (SQL over the alias `t`) of each row of the company's `table` whose `key`
// column holds one of `codes`, by that code: read once per code rather than once per document
// row. Of two rows of one code (which a code should never have) the first read is kept.
QHash<QString, QVector<QVariant>> rows_by_code(db::connection& c, int company, const QString& table, const QString& key,
                                               const QStringList& exprs, const QSet<QString>& codes);
// The read of the company's whole `table` that rows_by_code makes for many codes, and the rows of
// `codes` that it keeps of what that read answers: for a caller that reads the table beside other
// reads, before it knows the codes.
std::pair<QString, db::binds> code_rows_read(const db::dialect& d, int company, const QString& table,
                                             const QString& key, const QStringList& exprs);
QHash<QString, QVector<QVariant>> rows_of_codes(const db::row_set& read, const QSet<QString>& codes);

// The serial at the middle of the company's documents of one side (its invoices and returns, of
// sales or, when `sale` is false, of purchases): where a read of their lines in two halves parts
// them, the first half up to it and the second beyond it. Each half is then bound by serials beyond
// any stored, so that a document saved after this read falls in one of them too.
qint64 middle_serial(db::connection& c, int company, bool sale);
// The same documents cut into `parts` ranges of their serials of one width: `serial_span` reads
// their least and greatest serial, `serial_ranges` answers from its rows the `parts` + 1 bounds,
// each range holding the serials above its first bound up to its second. The first bound is below
// any serial and the last above any, so that a document saved after the read falls in one of
// them too.
std::pair<QString, db::binds> serial_span(int company, bool sale);
std::vector<qint64> serial_ranges(const db::row_set& span, int parts);

// An exact decimal text ("12.5", "-3", "0") of a sum in millionths.
QString exact_units_text(__int128 units);

// PostgreSQL: how a figure of a year's lines is summed per key. A whole number of at most 64
// bits, or a decimal of at most 18 digits and 2 places (the line quantity, and the amount before
// it was widened to whole rials) as a whole number of hundredths, is summed in parts that are each
// below 2^31 on every line (its units above and below 10^9, and 10^18 for whole numbers): the
// server adds them as 64-bit integers on every core and hands them on as they are, where a
// decimal sum is written out by each core and read back for every key before the last sum. A
// figure of any other type is summed as a decimal.
struct line_figure {
    QStringList sums;             // the SQL of each part's sum, over the lines `sr`
    std::vector<__int128> units;  // millionths per unit of each part; 0: a decimal sum read as it is
};
// The figure `column` (SQL over the lines) of the type `type`, as format_type() names it.
line_figure summed_figure(const QString& column, const QString& type);
// The exact value of a figure read as the sums of its parts, `row[at]` onwards (each part's sum as
// the server added up its units, or a decimal sum read as it is); `at` is moved past them. The
// text: its exact decimal text.
core::exact_total figure_sum(const line_figure& figure, const QVector<QVariant>& row, int& at);
QString figure_text(const line_figure& figure, const QVector<QVariant>& row, int& at);
// The types of `columns` of `table` as the schema has them now, as format_type() names them
// ("bigint", "numeric(18,2)"), by column name; a column the table lacks is left out.
QHash<QString, QString> column_types(db::connection& c, const QString& table, const QStringList& columns);
// The collations of those of `columns` of `table` that compare as texts ("C", "default"), by column
// name; a column of another type or that the table lacks is left out.
QHash<QString, QString> column_collations(db::connection& c, const QString& table, const QStringList& columns);

// SQLite, for a large share of the book: the documents a read counts (`header_where` over the
// documents `s`, with `header_values`) are read first, then every line of the company's documents
// of the side is stepped through in the order it is stored, in parts at once (`lines_sql`, whose
// first two columns are the line's serial and kind, bound with the company, the side's two kinds
// and `line_values`), each handed to `each` with the number of those documents it joins (a
// document stored twice joins it twice, as the join of the documents to their lines does); a line
// of no such document is left out. Finding each line of a year by its serial's index took longer
// than stepping through all of them. Answers false, when what it handed on is to be let go and the
// lines read with their documents, if the documents are a smaller share of the book, a serial or
// a kind is not stored as a whole number, or another client committed between the two reads.
bool lines_as_stored(db::connection& c, int company, bool sale, const QString& header_where,
                     const db::binds& header_values, const QString& lines_sql, const db::binds& line_values,
                     const std::function<void(int part, const db::streamed_row& r, qint64 documents)>& each);

}  // namespace reports
