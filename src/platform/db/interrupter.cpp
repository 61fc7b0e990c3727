#include "platform/db/interrupter.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <utility>

#include <QSqlDriver>

#include "platform/db/connection.h"

namespace db {

namespace {

// The library's handle of `c`'s driver connection, when it is of that type.
template <typename handle>
handle* native(connection& c, const char* type, const char* struct_type) {
    const QSqlDriver* d = c.handle().driver();
    const QVariant h = d ? d->handle() : QVariant();
    if (!h.isValid() || (qstrcmp(h.typeName(), type) != 0 && qstrcmp(h.typeName(), struct_type) != 0)) return nullptr;
    return *static_cast<handle* const*>(h.constData());
}

}  // namespace

interrupter::~interrupter() {
    detach();
}

void interrupter::attach(connection& c) {
    detach();
    pg_cancel* postgres = nullptr;
    sqlite3* sqlite = nullptr;
    if (c.kind() == backend::postgres) {
        if (PGconn* h = native<PGconn>(c, "PGconn*", "pg_conn*")) postgres = PQgetCancel(h);
    } else {
        sqlite = native<sqlite3>(c, "sqlite3*", "sqlite3*");
    }
    const std::lock_guard lock(m_);
    postgres_ = postgres;
    sqlite_ = sqlite;
}

void interrupter::detach() {
    pg_cancel* postgres = nullptr;
    {
        const std::lock_guard lock(m_);
        postgres = std::exchange(postgres_, nullptr);
        sqlite_ = nullptr;
    }
    if (postgres) PQfreeCancel(postgres);
}

void interrupter::stop() {
    const std::lock_guard lock(m_);
    stopped_ = true;
    if (postgres_) {
        char error[256];
        PQcancel(postgres_, error, int(sizeof error));
    }
    if (sqlite_) sqlite3_interrupt(sqlite_);
}

bool interrupter::stopped() const {
    const std::lock_guard lock(m_);
    return stopped_;
}

}  // namespace db
