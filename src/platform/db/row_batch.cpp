#include "platform/db/row_batch.h"

#include <algorithm>

#include "platform/db/statement.h"
#include "platform/db/write_group.h"

namespace db {

namespace {

int marks_in(const QString& row) {
    return int(row.count(QLatin1Char('?')));
}

}  // namespace

row_batch::row_batch(connection& c, const QString& head, const QString& row) : c_(c), head_(head), row_(row) {
    per_row_ = marks_in(row);
    if (c.kind() == backend::sqlite) {
        one_ = std::make_unique<statement>(c, head + QStringLiteral(" VALUES ") + row);
    } else {
        // Up to 100 rows a statement, and never more values than the protocol can bind.
        chunk_ = per_row_ == 0 ? 100 : std::clamp(60000 / per_row_, 1, 100);
    }
}

row_batch::row_batch(write_group& group, const QString& head, const QString& row) : row_batch(group.conn(), head, row) {
    group_ = &group;
}

row_batch::~row_batch() = default;

void row_batch::add(const binds& values) {
    if (one_) {
        one_->exec(values);
        return;
    }
    if (int(values.size()) != per_row_)
        throw db_error(QStringLiteral("شمار مقدارها (%1) با دستور (%2) نمی‌خواند.").arg(values.size()).arg(per_row_), {},
                       head_);
    held_.insert(held_.end(), values.begin(), values.end());
    if (++held_rows_ == chunk_) flush();
}

void row_batch::flush() {
    if (held_rows_ == 0) return;
    QString sql = head_ + QStringLiteral(" VALUES ");
    sql.reserve(sql.size() + held_rows_ * (row_.size() + 2));
    for (int i = 0; i < held_rows_; ++i) {
        if (i > 0) sql += QStringLiteral(", ");
        sql += row_;
    }
    binds values;
    values.swap(held_);
    held_rows_ = 0;
    if (group_)
        group_->add(sql, values);
    else
        c_.exec(sql, values);
}

}  // namespace db
