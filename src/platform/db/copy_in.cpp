#include "platform/db/copy_in.h"

#include <libpq-fe.h>

#include <QDateTime>
#include <algorithm>
#include <QSqlDriver>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

namespace db {

namespace {

// Bytes gathered before they go to libpq (which sends them as the socket takes them).
constexpr qsizetype send_at = 256 * 1024;

// libpq's handle of the driver's connection.
PGconn* handle_of(connection& c) {
    const QVariant h = c.handle().driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

// After a copy the server refused or was told to drop, its transaction is aborted: a statement
// through the connection fails there and so dooms the open transaction, whose commit then rolls
// it back and throws. A copy that failed before the server saw it leaves the transaction whole:
// a statement the server refuses dooms it all the same, so that a commit never reports as written
// rows that are not.
void doom(connection& c) {
    if (c.transaction_depth() == 0) return;
    try {
        c.exec(QStringLiteral("SELECT 1"));
    } catch (const db_error&) {
        return;
    }
    try {
        c.exec(QStringLiteral("DO $$BEGIN RAISE EXCEPTION 'copy failed'; END$$"));
    } catch (const db_error&) {
    }
}

}  // namespace

void copy_in::append_text(QByteArray& out, const QByteArray& utf8) {
    // The runs between characters to escape go whole: most texts have none.
    const char* run = utf8.constData();
    const char* const end = run + utf8.size();
    for (const char* p = run; p != end; ++p) {
        const char* escaped = nullptr;
        switch (*p) {
            case '\\':
                escaped = "\\\\";
                break;
            case '\t':
                escaped = "\\t";
                break;
            case '\n':
                escaped = "\\n";
                break;
            case '\r':
                escaped = "\\r";
                break;
            case '\b':
                escaped = "\\b";
                break;
            case '\f':
                escaped = "\\f";
                break;
            case '\v':
                escaped = "\\v";
                break;
            default:
                continue;
        }
        out.append(run, p - run);
        out += escaped;
        run = p + 1;
    }
    out.append(run, end - run);
}

void copy_in::append_value(QByteArray& out, const QVariant& v) {
    if (v.isNull()) {
        out += "\\N";
        return;
    }
    switch (v.typeId()) {
        case QMetaType::Bool:
            out += v.toBool() ? '1' : '0';
            return;
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::LongLong:
            out += QByteArray::number(v.toLongLong());
            return;
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::UShort:
        case QMetaType::ULongLong:
            out += QByteArray::number(v.toULongLong());
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            out += QByteArray::number(v.toDouble(), 'g', 17);
            return;
        case QMetaType::QByteArray:
            // bytea's hex form, its backslash escaped for COPY
            out += "\\\\x";
            out += v.toByteArray().toHex();
            return;
        case QMetaType::QDateTime:
            out += v.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
            return;
        default:
            append_text(out, v.toString().toUtf8());
    }
}

copy_in::copy_in(connection& c, const QString& table, const QStringList& columns)
    : c_(c), columns_(int(columns.size())) {
    const dialect& d = c.sql();
    sql_ = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(d.quote(table), d.quote_list(columns));
    if (c.kind() != backend::postgres)
        throw db_error(QStringLiteral("COPY فقط در PostgreSQL اجرا می‌شود."), {}, sql_);
    // Writes held for the transaction go first, in their order (its BEGIN among them): a
    // statement through the connection sends them.
    c.exec(QStringLiteral("SELECT 1"));
    PGconn* pg = handle_of(c);
    if (!pg) failed({}, QStringLiteral("no database handle"));
    while (PGresult* left = PQgetResult(pg)) PQclear(left);
    PGresult* r = PQexec(pg, sql_.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COPY_IN) {
        const QString code = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        const QString message = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        while (PGresult* left = PQgetResult(pg)) PQclear(left);
        failed(code, message);
    }
    PQclear(r);
    open_ = true;
    buffer_.reserve(send_at + 4096);
}

copy_in::~copy_in() {
    if (!open_) return;
    PGconn* pg = handle_of(c_);
    if (!pg) return;
    PQputCopyEnd(pg, "cancelled");
    while (PGresult* left = PQgetResult(pg)) PQclear(left);
    doom(c_);
}

void copy_in::add(const QVector<QVariant>& row) {
    if (int(row.size()) != columns_)
        throw db_error(QStringLiteral("شمار مقدارها (%1) با دستور (%2) نمی‌خواند.")
                           .arg(row.size())
                           .arg(columns_),
                       {}, sql_);
    for (int i = 0; i < columns_; ++i) {
        if (i > 0) buffer_ += '\t';
        append_value(buffer_, row[i]);
    }
    buffer_ += '\n';
    if (buffer_.size() >= send_at) send();
}

void copy_in::add_text(const QByteArray& lines) {
    if (lines.isEmpty()) return;
    if (buffer_.size() + lines.size() < send_at) {
        buffer_ += lines;
        return;
    }
    send();
    put(lines.constData(), lines.size());
}

void copy_in::send() {
    if (buffer_.isEmpty()) return;
    put(buffer_.constData(), buffer_.size());
    buffer_.clear();
}

void copy_in::put(const char* data, qsizetype size) {
    PGconn* pg = handle_of(c_);
    // In parts that libpq's int length holds.
    for (qsizetype at = 0; at < size; at += send_at) {
        const int part = int(std::min(send_at, size - at));
        if (PQputCopyData(pg, data + at, part) != 1) {
            const QString message = QString::fromUtf8(PQerrorMessage(pg));
            open_ = false;
            PQputCopyEnd(pg, "failed");
            while (PGresult* left = PQgetResult(pg)) PQclear(left);
            failed({}, message);
        }
    }
}

qint64 copy_in::finish() {
    if (!open_) return 0;
    send();
    PGconn* pg = handle_of(c_);
    open_ = false;
    if (PQputCopyEnd(pg, nullptr) != 1) {
        const QString message = QString::fromUtf8(PQerrorMessage(pg));
        while (PGresult* left = PQgetResult(pg)) PQclear(left);
        failed({}, message);
    }
    qint64 rows = 0;
    QString code, message;
    bool ok = true;
    while (PGresult* r = PQgetResult(pg)) {
        if (PQresultStatus(r) == PGRES_COMMAND_OK) {
            rows = QByteArray(PQcmdTuples(r)).toLongLong();
        } else if (ok) {
            ok = false;
            code = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
            message = QString::fromUtf8(PQresultErrorMessage(r));
        }
        PQclear(r);
    }
    if (!ok) failed(code, message);
    return rows;
}

void copy_in::failed(const QString& code, const QString& native) {
    open_ = false;
    QString message = native;
    if (!code.isEmpty()) message += QStringLiteral("(%1)").arg(code);
    doom(c_);
    throw query_error(backend::postgres, code, mask_passwords(message), sql_);
}

}  // namespace db
