#include "schema/upgrade_lock.h"

#include "platform/db/connection.h"

namespace schema {

namespace {
// The advisory-lock key of the schema upgrader (any fixed number, the same for every client).
constexpr qint64 upgrade_lock_key = 0x7a61766c696e01;

const QString busy_message() {
    return QStringLiteral("کاربر دیگری در حال بروز آوری ساختار پایگاه داده است. لطفا چند لحظه بعد دوباره سعی کنید.");
}
}  // namespace

upgrade_lock::upgrade_lock(db::connection& c) : c_(c) {
    try {
        if (c.kind() == db::backend::postgres) {
            c.exec(QStringLiteral("SELECT pg_advisory_lock(?)"), {upgrade_lock_key});
            advisory_ = true;
        } else {
            outer_ = std::make_unique<db::transaction>(c);
        }
    } catch (const db::db_error& e) {
        throw db::db_error(busy_message(), e.native(), e.sql());
    }
}

void upgrade_lock::release() {
    if (outer_) {
        std::unique_ptr<db::transaction> t = std::move(outer_);
        if (t->active()) t->commit();
    }
    if (advisory_) {
        advisory_ = false;
        c_.exec(QStringLiteral("SELECT pg_advisory_unlock(?)"), {upgrade_lock_key});
    }
}

upgrade_lock::~upgrade_lock() {
    try {
        release();
    } catch (...) {
        // The outer transaction's own destructor rolls back what could not be committed; an
        // advisory lock ends with the session at the latest.
    }
}

}  // namespace schema
