#include "platform/db/pg_rows.h"

#include <libpq-fe.h>

#include <QByteArray>
#include <QSqlDriver>
#include <charconv>
#include <stdexcept>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/db/db_error.h"
#include "platform/db/driver_values.h"
#include "platform/db/pg_values.h"
#include "platform/db/row_set.h"

namespace db {

namespace {

const PGresult* res(const void* r) { return static_cast<const PGresult*>(r); }

// libpq's handle of the driver's connection.
PGconn* handle_of(connection& c) {
    const QVariant h = c.handle().driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

}  // namespace

int pg_rows::count() const { return PQntuples(res(r_)); }

bool pg_rows::is_null(int row, int column) const { return PQgetisnull(res(r_), row, column) == 1; }

std::string_view pg_rows::text(int row, int column) const {
    return {PQgetvalue(res(r_), row, column), size_t(PQgetlength(res(r_), row, column))};
}

bool pg_rows::units(int row, int column, __int128& out) const {
    out = 0;
    if (is_null(row, column)) return false;
    const std::string_view t = text(row, column);
    if (plain_decimal_units(t, out)) return true;
    core::exact_total total;
    if (!total.add(QVariant(QString::fromLatin1(t.data(), qsizetype(t.size()))))) return false;
    out = total.units();
    return true;
}

bool pg_rows::whole_number(int row, int column, qint64& out) const {
    out = 0;
    if (is_null(row, column)) return false;
    const std::string_view t = text(row, column);
    qint64 v = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (error != std::errc() || end != t.data() + t.size()) return false;
    out = v;
    return true;
}

QVariant pg_rows::value(int row, int column, column_texts& texts) const {
    return pg_value(res(r_), row, column, pg_kind_of(PQftype(res(r_), column)), precision_, texts);
}

namespace {

// Sends the read `sql` with `values` on `c` (PostgreSQL) and answers libpq's handle, the
// result not yet read. The writes the open transaction still holds go first.
PGconn* send_read(connection& c, const QString& sql, const binds& values) {
    if (c.kind() != backend::postgres) throw std::logic_error("read_pg_rows reads PostgreSQL only");
    // A write held for the next statement goes before this read, as it would before a query().
    if (c.transaction_depth() > 0) c.query_all({});
    PGconn* pg = handle_of(c);
    if (!pg) throw query_error(backend::postgres, {}, QStringLiteral("no database handle"), sql);
    int count = 0;
    const QByteArray text = numbered_placeholders(sql, count).toUtf8();
    if (count != int(values.size())) throw query_error(backend::postgres, {}, QStringLiteral("Parameter count mismatch"), sql);
    // The values' texts one after another, each ended by the NUL that libpq reads it to.
    QByteArray texts;
    std::vector<qsizetype> starts;
    const QSqlDriver& driver = *c.handle().driver();
    for (const QVariant& v : values) {
        bool null = false;
        const qsizetype start = texts.size();
        if (!pg_text_value(driver, v, texts, null))
            throw std::logic_error("read_pg_rows binds whole numbers, texts and truth values only");
        if (!null) texts += '\0';
        starts.push_back(null ? -1 : start);
    }
    std::vector<const char*> given;
    for (const qsizetype start : starts) given.push_back(start < 0 ? nullptr : texts.constData() + start);
    // A result the driver left unread would refuse the read.
    while (PGresult* left = PQgetResult(pg)) PQclear(left);
    if (PQsendQueryParams(pg, text.constData(), count, nullptr, given.data(), nullptr, nullptr, 0) != 1)
        throw query_error(backend::postgres, {}, QString::fromUtf8(PQerrorMessage(pg)), sql);
    return pg;
}

// Throws the failure of the read `sql` (`r` its failed result, or none).
[[noreturn]] void fail_read(connection& c, PGconn* pg, const PGresult* r, const QString& sql) {
    QString code, message = QString::fromUtf8(PQerrorMessage(pg));
    if (r) {
        code = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        message = QString::fromUtf8(PQresultErrorMessage(r));
    }
    // The server ended the open transaction's work with the failure: a statement through the
    // connection now fails there too, and so dooms the transaction, whose commit rolls it back.
    if (c.transaction_depth() > 0) {
        try {
            c.exec(QStringLiteral("SELECT 1"));
        } catch (const db_error&) {
        }
    }
    throw query_error(backend::postgres, code, message, sql);
}

struct release {
    PGresult* r;
    ~release() { PQclear(r); }
};

// Reads what is left of the connection's answer, the server asked to stop sending it.
void drop_answer(PGconn* pg) {
    if (PGcancel* cancel = PQgetCancel(pg)) {
        char error[256];
        PQcancel(cancel, error, int(sizeof error));
        PQfreeCancel(cancel);
    }
    while (PGresult* left = PQgetResult(pg)) PQclear(left);
}

}  // namespace

void read_pg_rows(connection& c, const QString& sql, const binds& values,
                  const std::function<void(const pg_rows&)>& each) {
    PGconn* pg = send_read(c, sql, values);
    PGresult* r = PQgetResult(pg);
    // The answer ends with a result of none.
    while (PGresult* left = PQgetResult(pg)) PQclear(left);
    release kept{r};
    if (!r || PQresultStatus(r) != PGRES_TUPLES_OK) fail_read(c, pg, r, sql);
    each(pg_rows(r, c.handle().numericalPrecisionPolicy()));
}

void read_pg_rows_as_they_come(connection& c, const QString& sql, const binds& values,
                               const std::function<void(const pg_rows&)>& each) {
    PGconn* pg = send_read(c, sql, values);
    if (PQsetSingleRowMode(pg) != 1) {
        drop_answer(pg);
        throw query_error(backend::postgres, {}, QStringLiteral("rows not read one by one"), sql);
    }
    const QSql::NumericalPrecisionPolicy precision = c.handle().numericalPrecisionPolicy();
    for (;;) {
        PGresult* r = PQgetResult(pg);
        release kept{r};
        const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (status == PGRES_SINGLE_TUPLE) {
            try {
                each(pg_rows(r, precision));
            } catch (...) {
                drop_answer(pg);
                throw;
            }
            continue;
        }
        if (status == PGRES_TUPLES_OK) {
            while (PGresult* left = PQgetResult(pg)) PQclear(left);
            return;
        }
        while (PGresult* left = PQgetResult(pg)) PQclear(left);
        fail_read(c, pg, r, sql);
    }
}

}  // namespace db
