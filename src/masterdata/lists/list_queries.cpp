/*
 * Reads the texts of the list tables for one company; every call runs its query again and nothing
 * is kept between calls. The `list_desc` and `stock_in_out` readers bind the list and the company
 * as values and put only names into the statement text. The two coded-list readers go through
 * file_list_group instead, so a text offered by one can be looked up again by the other.
 */
#include "masterdata/lists/list_queries.h"

#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

namespace masterdata::lists {

namespace {
constexpr auto q = &db::quoted;
}  // namespace

std::vector<list_entry> list_desc_sp(db::connection& c, int code, int company) {
    const db::row_set rows =
        c.query(db::named(c, u"SELECT {explain}, {radif} FROM {list_desc} WHERE {code} = ? AND {company} = ?"),
                {code, company});
    std::vector<list_entry> out;
    // The texts are handed over untrimmed, unlike in the two readers below, and the third member
    // of the entry is left empty.
    for (int i = 0; i < rows.record_count(); ++i)
        out.push_back({rows.value_at(i, 0).toString(), rows.value_at(i, 1).toString(), {}});
    return out;
}

QStringList list_desc_texts(db::connection& c, int code, int company) {
    // `%1` stands twice and the one arg() call fills both places, so the rows are sorted by the
    // selected column.
    const db::row_set rows = c.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %1")
                                         .arg(q(c, "explain"), q(c, "list_desc"), q(c, "code"), q(c, "company")),
                                     {code, company});
    QStringList out;
    for (int i = 0; i < rows.record_count(); ++i) out << rows.value_at(i, 0).toString().trimmed();
    return out;
}

QStringList stock_list_in_out(db::connection& c, int list, int company) {
    const db::row_set rows = c.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                         .arg(q(c, "name"), q(c, "stock_in_out"), q(c, "code"), q(c, "company")),
                                     {list, company});
    QStringList out;
    for (int i = 0; i < rows.record_count(); ++i) out << rows.value_at(i, 0).toString().trimmed();
    return out;
}

QStringList coded_list_texts(db::connection& c, int kind, int company) {
    QStringList out;
    for (const coded_list_entry& e : file_list_group(c, kind, company)) out << e.explain;
    return out;
}

QString coded_list_number(db::connection& c, int kind, int company, const QString& text) {
    // Only the wanted text is trimmed here. The comparison is exact, letter case included, and the
    // first entry that matches wins.
    const QString wanted = text.trimmed();
    for (const coded_list_entry& e : file_list_group(c, kind, company))
        if (e.explain == wanted) return e.number;
    return {};
}

}  // namespace masterdata::lists
