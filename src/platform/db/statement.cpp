#include "platform/db/statement.h"

#include <sqlite3.h>

#include "platform/db/sqlite_values.h"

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
    if (c.kind() == backend::sqlite) {
        auto* db = static_cast<sqlite3*>(c.sqlite_handle());
        const QByteArray text = sql.toUtf8();
        const char* tail = nullptr;
        sqlite3_stmt* s = nullptr;
        const int rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &s, &tail);
        if (rc != SQLITE_OK) c.fail(QString::number(rc), QString::fromUtf8(sqlite3_errmsg(db)), sql);
        if (!s) c.fail({}, QStringLiteral("empty statement"), sql);
        if (tail && QByteArray(tail).trimmed().size() > 0) {
            sqlite3_finalize(s);
            c.fail({}, QStringLiteral("more than one statement"), sql);
        }
        stmt_ = s;
        parameters_ = sqlite3_bind_parameter_count(s);
    } else {
        // The driver sends `PREPARE ... AS <text>` as a plain command, which would run at once
        // whatever follows a `;`: one statement only.
        const sql_shape shape = scan(sql);
        if (shape.several) c.fail({}, QStringLiteral("more than one statement"), sql);
        query_ = std::make_unique<QSqlQuery>(c.kept_write(sql));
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
    if (stmt_) sqlite3_finalize(static_cast<sqlite3_stmt*>(stmt_));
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
    return stmt_ ? exec_sqlite(values) : exec_qt(values);
}

int statement::exec_sqlite(const binds& values) {
    auto* s = static_cast<sqlite3_stmt*>(stmt_);
    auto* db = sqlite3_db_handle(s);
    for (int i = 0; i < parameters_; ++i) {
        const int rc = bind_sqlite_value(s, i + 1, values[size_t(i)]);
        if (rc != SQLITE_OK) {
            const QString text = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_clear_bindings(s);
            c_->fail(QString::number(rc), text, sql_);
        }
    }
    c_->arm_timeout();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const QString text = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        c_->fail(QString::number(rc), text, sql_);
    }
    c_->disarm_timeout();
    const int changed = sqlite3_changes(db);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return changed;
}

int statement::exec_qt(const binds& values) {
    for (size_t i = 0; i < values.size(); ++i) query_->bindValue(int(i), values[i]);
    c_->arm_timeout();
    if (!query_->exec()) c_->fail(*query_, sql_);
    c_->disarm_timeout();
    return query_->numRowsAffected();
}

}  // namespace db
