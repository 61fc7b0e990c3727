#include "schema/admin/help_installation.h"

#include <QFileInfo>

#include "library/help_store.h"
#include "library/refusal.h"
#include "schema/help_database.h"
#include "session/server_roles.h"

namespace schema::admin {

namespace {

// Whether the help database of `p` is there with its topics table.
bool installed_at(db::connection& session, const db::connection_params& p) {
    if (p.kind == db::backend::sqlite) {
        db::connection_params existing = p;
        existing.create_if_missing = false;
        if (!QFileInfo::exists(existing.sqlite_path())) return false;
        return help_installed(*db::connection::open(existing));
    }
    if (!session.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {p.database}).isValid())
        return false;
    return help_installed(*db::connection::open(p));
}

}  // namespace

help_install install_help_database(db::connection& session, const rights_guard& rights,
                                   const std::optional<db::connection_params>& where) {
    rights.require_any({QStringLiteral("MENU_AMKAN_CARBAR"), QStringLiteral("MENU_AMKAN_UPDATEABLE")});
    db::connection_params p = where ? *where : help_database_params(session.params());
    if (installed_at(session, p)) return help_install::already;
    if (p.kind == db::backend::sqlite) {
        p.create_if_missing = true;
    } else if (!session.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {p.database}).isValid()) {
        const bool may_create =
            session.scalar(QStringLiteral("SELECT rolcreatedb OR rolsuper FROM pg_roles WHERE rolname = current_user"))
                .toBool();
        if (!may_create)
            throw refusal(QStringLiteral(" بانک اطلاعاتي راهنماي سيستم روي سرور ") + p.host + QStringLiteral(" وجود ندارد و کاربر ") +
                          p.login +
                          QStringLiteral(" اجازه ساختن بانک اطلاعاتي را ندارد .... مدير سرور بايد اين بانک را بسازد يا اين اجازه را به کاربر بدهد "));
        // The name is the program's own (or the test's), never typed text.
        session.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(session.sql().quote(p.database)));
    }
    const std::unique_ptr<db::connection> help = db::connection::open(p);
    create_help_tables(*help);
    // On a server whose users sign in by roles of their own, every clerk reads the topics and the
    // help authors alone write them; on one of a shared login, that login owns the database.
    namespace roles = session::server_roles;
    if (p.kind == db::backend::postgres && roles::role_exists(*help, QString::fromLatin1(roles::group_role)) &&
        roles::role_exists(*help, QString::fromLatin1(roles::help_authors_role)))
        roles::prepare_help_database(*help);
    return help_install::installed;
}

}  // namespace schema::admin
