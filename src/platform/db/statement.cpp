#include "platform/db/statement.h"

#include <sqlite3.h>

#include <QSqlError>
#include <algorithm>

namespace db {

namespace {

QString message_closed() {
    return QStringLiteral("ارتباط با پایگاه داده بسته شده است.");
}

QString message_count(int expected, size_t given) {
    return QStringLiteral("شمار مقدارها (%1) با دستور (%2) نمی‌خواند.")
        .arg(given)
        .arg(expected);
}

// What a scan of the statement's text outside quoted text and comments finds.
struct sql_shape {
    int placeholders = 0;  // `?`
    bool several = false;  // text after a `;`
};

sql_shape scan(const QString& sql) {
    sql_shape out;
    QChar quote;
    bool ended = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
            continue;
        }
        if (ch == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
            while (i < sql.size() && sql[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (ch.isSpace()) continue;
        if (ch == QLatin1Char(';')) {
            ended = true;
            continue;
        }
        if (ended) out.several = true;
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"'))
            quote = ch;
        else if (ch == QLatin1Char('?'))
            ++out.placeholders;
    }
    return out;
}

}  // namespace

statement::statement(connection& c, const QString& sql) : c_(&c), sql_(sql) {
    // One statement only: the driver sends `PREPARE ... AS <text>` to PostgreSQL as a plain
    // command, which would run at once whatever follows a `;`.
    const sql_shape shape = scan(sql);
    if (shape.several) c.fail({}, QStringLiteral("more than one statement"), sql);
    // The connection's kept statement of this text: a statement made again for every save (the
    // lines of each invoice) finds it prepared. Running it binds, steps and resets it within one
    // call, so statements of the same text may share it.
    query_ = std::make_unique<QSqlQuery>(c.kept_write(sql));
    if (c.kind() == backend::sqlite) {
        stmt_ = c.sqlite_statement(*query_, sql);
        parameters_ = sqlite3_bind_parameter_count(static_cast<sqlite3_stmt*>(stmt_));
    } else {
        parameters_ = shape.placeholders;
    }
    c.statements_.push_back(this);
}

statement::~statement() {
    if (c_) {
        auto& list = c_->statements_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    detach();
}

void statement::detach() {
    // The driver owns the prepared statement (and finalises it when the connection closes).
    stmt_ = nullptr;
    query_.reset();
    c_ = nullptr;
}

int statement::exec(const binds& values) {
    if (!c_) throw db_error(message_closed(), {}, sql_);
    if (int(values.size()) != parameters_) {
        if (!c_->failed_.empty()) c_->failed_.back() = 1;
        throw db_error(message_count(parameters_, values.size()), {}, sql_);
    }
    return stmt_ ? c_->run_sqlite(stmt_, values, sql_) : exec_qt(values);
}

int statement::exec_qt(const binds& values) {
    c_->send_held();
    for (size_t i = 0; i < values.size(); ++i) query_->bindValue(int(i), values[i]);
    c_->arm_timeout();
    if (!query_->exec()) c_->fail(*query_, sql_);
    c_->disarm_timeout();
    return query_->numRowsAffected();
}

}  // namespace db
