#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "platform/db/connection.h"

namespace reports {

// The condition of a report, built from its filter panel as typed clauses: a column from the
// screen's fixed list, an operator and the value the user typed or picked. The clauses become
// one WHERE text with `?` placeholders and the values to bind, so no typed text ever reaches the
// statement itself. A column outside the fixed list is a programming fault and throws.
class report_filter {
public:
    enum class op { eq, ne, ge, le, gt, lt, like, contains, in_list };

    // `columns`: the qualified columns the screen may filter by ("s.person", "sr.part").
    explicit report_filter(QStringList columns);

    void add(const QString& column, op how, const QVariant& value);
    // A document's mark (cancelled, returned, settled, ...) equals `value`. A mark the database
    // left empty (NULL) is no mark: it reads as 0, so the document counts as live and unsettled.
    void add_mark(const QString& column, qint64 value);
    // The column equals one of `values` (none: nothing matches).
    void add_in(const QString& column, const QVariantList& values);
    // A fixed clause of the screen's own, with its own placeholders and values (never user text
    // in `sql`).
    void add_fixed(const QString& sql, const db::binds& values = {});
    // Columns of the list that every clause compares as numbers (CAST ... AS NUMERIC). A decimal
    // column wider than SQLite keeps exactly is stored there as decimal text, which a bare
    // comparison with a bound number orders as text ("10" before "2"); the cast compares the
    // same way on both back-ends.
    void compare_as_numbers(const QStringList& columns);

    bool empty() const { return parts_.empty(); }
    // The clauses joined by AND, each column quoted for the dialect; "1 = 1" when there is none.
    QString where(const db::dialect& d) const;
    // The same clauses with the same values, each asked as one truth value ("(...) IS TRUE"),
    // which keeps the rows where() keeps but which no index serves: for a statement whose plan is
    // made once for any of its values and finds its rows by a key of its own, where an index
    // on a period would be taken for a width that the plan cannot know.
    QString where_unindexed(const db::dialect& d) const;
    const db::binds& values() const { return values_; }
    // How long the condition is when written out as a text with its values in it: a text value
    // as a quoted literal whose own quotes are doubled, the whole then quoted again as one
    // argument (every quote doubled once more), the clauses joined by " and ". The books refuse a
    // condition that would be longer than they accept, although the values are bound.
    int written_length() const;

private:
    struct part {
        QString column;  // empty for a fixed clause
        op how = op::eq;
        QString sql;
        int count = 1;  // values of an in_list clause
        bool empty_as_zero = false;  // a mark compared with 0: an empty one matches too
    };
    QString column_sql(const db::dialect& d, const QString& column) const;
    QStringList clauses(const db::dialect& d) const;

    QStringList columns_;
    QStringList numeric_;
    std::vector<part> parts_;
    db::binds values_;
};

}  // namespace reports
