#pragma once

// Helpers of the reports that sum a year's lines while stepping through them (SQLite, which
// groups only by sorting): lookups read once per report, exact sums kept in millionths.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace db {
class streamed_row;
}

namespace reports {

// The rows of a lookup table by their code (its first column, as stored), each with the
// following columns as UTF-8 texts (NULL read as empty). A NULL code is left out: it joins nothing.
using line_lookup = std::unordered_map<std::string, std::vector<std::vector<std::string>>>;
line_lookup read_line_lookup(db::connection& c, const QString& sql, const db::binds& values);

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
// The read of the company's whole `table` that rows_by_code makes for many codes: for a caller
// that reads the table beside other reads, before it knows the codes.
std::pair<QString, db::binds> code_rows_read(const db::dialect& d, int company, const QString& table,
                                             const QString& key, const QStringList& exprs);

// The company's documents of one side (its invoices and returns, of sales or, when `sale` is
// false, of purchases) cut into `parts` ranges of their serials of one width: `serial_span` reads
// their least and greatest serial, `serial_ranges` answers from its rows the `parts` + 1 bounds,
// each range holding the serials above its first bound up to its second. The first bound is below
// any serial and the last above any, so that a document saved after the read falls in one of
// them too.
std::pair<QString, db::binds> serial_span(int company, bool sale);
std::vector<qint64> serial_ranges(const db::row_set& span, int parts);

// An exact decimal text ("12.5", "-3", "0") of a sum in millionths.
QString exact_units_text(__int128 units);

}  // namespace reports
