/*
 * Puts the rows of a search result into the order of its list grid by looking up each grid row's
 * trimmed code in a hash of result positions. For a result A, B, C and a grid showing C, A it
 * returns rows 2 and 0.
 */
#include "masterdata/master_data_screen.h"

#include <QHash>

#include "platform/widgets/data_grid.h"

namespace masterdata {

db::row_set rows_as_listed(const db::row_set& result, const widgets::data_grid& list, const QString& key) {
    QHash<QString, int> at;
    const int column = result.column_index(key);
    // If the result has no column `key`, the hash stays empty and no rows are returned.
    for (int i = 0; column >= 0 && i < result.record_count(); ++i)
        at.insert(result.value_at(i, column).toString().trimmed(), i);
    std::vector<QVector<QVariant>> rows;
    for (int r = 0; r < list.row_count(); ++r) {
        const auto it = at.constFind(list.text(r, key).trimmed());
        if (it != at.constEnd()) rows.push_back(result.row_at(*it));
    }
    return result.with_rows(std::move(rows));
}

}  // namespace masterdata
