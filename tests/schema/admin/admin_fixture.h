/*
 * Builds the small database that administration tests run on and, for PostgreSQL, real server
 * logins for two users. make_tables comes first, because own_logins alters and fills the carbar
 * table it creates. own_logins then writes the users' rights, prepares the server and the
 * database, and creates the roles, after which chief() and clerk() each open a new connection
 * under one of them. User names carry the database name, so the same name is computed again
 * wherever a role is created, opened or dropped.
 */
#pragma once

#include <QStringList>
#include <memory>

#include "platform/db/connection.h"
#include "schema/admin/maintenance_store.h"
#include "session/server_roles.h"

namespace admin_fixture {

// The few tables the administration actions touch, with the columns the schema declares.
inline void make_tables(db::connection& c) {
    // main_setup gets its single row here, so a test can change a setting with a plain UPDATE;
    // carbar starts empty.
    QString script = QStringLiteral(
        "CREATE TABLE main_setup (first_day_year int NOT NULL DEFAULT 1, clock_backup varchar(10) NOT NULL DEFAULT "
        "'');\n"
        "INSERT INTO main_setup (first_day_year) VALUES (1);\n"
        "CREATE TABLE carbar (serial int, company int, menu_ability varchar(50), zarib_resize int DEFAULT 25);\n"
        "CREATE TABLE carbar_control (datetime varchar(30), name varchar(50), company int, attach varchar(500), "
        "amal varchar(20), serial int, farsi_saz varchar(20) NOT NULL DEFAULT '');\n"
        "CREATE TABLE file_person (code varchar(20), name varchar(100), remark text, amount numeric(18,2), company "
        "int);\n");
    // The log tables follow the program's own list, so a name added there gets its table here too.
    for (const QString& t : schema::admin::action_log_tables())
        script += QStringLiteral("CREATE TABLE %1 (serial int, company int, amal varchar(20));\n").arg(t);
    c.exec_script(script);
}

// On PostgreSQL, the tables of make_tables on a server set up for the users' own logins: an
// administrator (serial 1) and a clerk (serial 2) of company 1, each signing in with a role of his
// own as any client would. The roles go with the object.
class own_logins {
public:
    explicit own_logins(db::connection& admin) : admin_(admin) {
        namespace roles = session::server_roles;
        // make_tables leaves these two columns out, and the inserts below need name. A second
        // own_logins on the same database would fail here, as the columns already exist.
        admin.exec(QStringLiteral("ALTER TABLE carbar ADD COLUMN name varchar(50), ADD COLUMN active int DEFAULT 0"));
        // A user's rights are separate rows with the same serial and name, so the chief gets two
        // rows and the clerk three.
        for (const char* right : {"MENU_AMKAN_UPDATEABLE", "MENU_SALE_DELETEABLE"})
            admin.exec(QStringLiteral("INSERT INTO carbar (serial, company, name, menu_ability) VALUES (1, 1, ?, ?)"),
                       {chief_name(), QString::fromLatin1(right)});
        for (const char* right : {"MENU_AMKAN_BACKUP", "MENU_SALE_DELETEABLE", "MENU_KHARID_DELETEABLE"})
            admin.exec(QStringLiteral("INSERT INTO carbar (serial, company, name, menu_ability) VALUES (2, 1, ?, ?)"),
                       {clerk_name(), QString::fromLatin1(right)});
        // PostgreSQL roles belong to the whole server, so the database name keeps those of
        // different test databases apart.
        const QString list = QStringLiteral("zavlin_list_") + stamp();
        roles::prepare_server(admin, list, QStringLiteral("x") + stamp());
        roles::prepare_database(admin, list);
        roles::keep_user_role(admin, std::nullopt, {1, chief_name(), false, true}, chief_password());
        roles::keep_user_role(admin, std::nullopt, {1, clerk_name(), false, false}, clerk_password());
    }
    ~own_logins() {
        for (const QString& n : {chief_name(), clerk_name()}) session::server_roles::drop_user_role(admin_, 1, n);
    }
    QString chief_name() const { return QStringLiteral("مدير ") + stamp(); }
    QString clerk_name() const { return QStringLiteral("منشي ") + stamp(); }
    std::unique_ptr<db::connection> chief() { return open_as(chief_name(), chief_password()); }
    std::unique_ptr<db::connection> clerk() { return open_as(clerk_name(), clerk_password()); }

private:
    QString stamp() const { return admin_.params().database; }
    static QString chief_password() { return QStringLiteral("2468024680"); }
    static QString clerk_password() { return QStringLiteral("1357913579"); }
    std::unique_ptr<db::connection> open_as(const QString& name, const QString& password) {
        // Starting from the administrator's parameters keeps the server and database the same;
        // only the login and passwords change.
        db::connection_params p = admin_.params();
        p.login = session::server_roles::user_role(1, name);
        p.password = password;
        p.password_alt.clear();
        return db::connection::open(p);
    }
    // Borrowed, not owned: the connection must outlive this object, whose destructor drops the
    // roles through it.
    db::connection& admin_;
};

}  // namespace admin_fixture
