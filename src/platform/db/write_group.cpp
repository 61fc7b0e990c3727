#include "platform/db/write_group.h"

namespace db {

namespace {

// Values one statement may carry, as row_batch counts them.
constexpr size_t most_values = 60000;

}  // namespace

void write_group::add(const QString& sql, const binds& values) {
    if (c_.kind() != backend::postgres) {
        c_.exec(sql, values);
        return;
    }
    if (!held_.isEmpty() && values_.size() + values.size() > most_values) run();
    held_ << sql;
    values_.insert(values_.end(), values.begin(), values.end());
}

void write_group::run() {
    if (held_.isEmpty()) return;
    QString sql;
    if (held_.size() == 1) {
        sql = held_.front();
    } else {
        // The `?` marks keep their order: the parts' values come first, then the last write's.
        QStringList parts;
        parts.reserve(held_.size() - 1);
        for (int i = 0; i + 1 < held_.size(); ++i)
            parts << QStringLiteral("w") + QString::number(i + 1) + QStringLiteral(" AS (") + held_[i] +
                         QLatin1Char(')');
        sql = QStringLiteral("WITH ") + parts.join(QStringLiteral(", ")) + QLatin1Char(' ') + held_.back();
    }
    binds values;
    values.swap(values_);
    held_.clear();
    c_.exec(sql, values);
}

}  // namespace db
