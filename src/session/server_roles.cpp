#include "session/server_roles.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QStringList>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "session/user_store.h"

namespace session::server_roles {

namespace {

QString l1(const char* text) {
    return QString::fromLatin1(text);
}

// The statement made by the server's format() from `pattern` and `values`: every %I is quoted
// as an identifier and every %L as a literal, so no name or password is ever pasted in here.
QString formatted(db::connection& c, const QString& pattern, const db::binds& values) {
    QStringList marks;
    for (std::size_t i = 0; i < values.size(); ++i) marks << QStringLiteral("CAST(? AS text)");
    return c.scalar(QStringLiteral("SELECT format(CAST(? AS text), %1)").arg(marks.join(QStringLiteral(", "))),
                    [&] {
                        db::binds all{pattern};
                        all.insert(all.end(), values.begin(), values.end());
                        return all;
                    }())
        .toString();
}

void run(db::connection& c, const QString& pattern, const db::binds& values) {
    c.exec(formatted(c, pattern, values));
}

// The SCRAM-SHA-256 form of a password as the server stores it (RFC 5802, 7677; 4096 rounds and
// a random salt of 16 bytes, as the server's own clients make it), so that a statement that sets
// a role's password never carries the password itself.
QString scram_verifier(const QString& password) {
    const QByteArray secret = password.toUtf8();
    QByteArray salt(16, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), int(salt.size())) != 1)
        throw db::db_error(QStringLiteral(" رمز عبور براي سرور آماده نشد "));
    constexpr int rounds = 4096;
    QByteArray salted(32, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), rounds, EVP_sha256(), int(salted.size()),
                          reinterpret_cast<unsigned char*>(salted.data())) != 1)
        throw db::db_error(QStringLiteral(" رمز عبور براي سرور آماده نشد "));
    const auto hmac = [&salted](const char* text) {
        return QMessageAuthenticationCode::hash(QByteArray(text), salted, QCryptographicHash::Sha256);
    };
    const QByteArray stored_key = QCryptographicHash::hash(hmac("Client Key"), QCryptographicHash::Sha256);
    const QByteArray server_key = hmac("Server Key");
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(rounds)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(stored_key.toBase64()),
             QString::fromLatin1(server_key.toBase64()));
}

// What a program role never holds.
const QString no_powers = QStringLiteral("NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS");

// Makes a role unless it is there. Several administrators (or tests) may prepare one server at
// once, and roles belong to the whole server: a role made meanwhile by another is taken as made.
void make_role(db::connection& c, const QString& role, const QString& attributes) {
    if (role_exists(c, role)) return;
    try {
        db::transaction step(c);
        run(c, QStringLiteral("CREATE ROLE %I ") + attributes, {role});
        step.commit();
    } catch (const db::db_error&) {
        if (!role_exists(c, role)) throw;
    }
}

// Columns of `table` as a quoted list, those named in `only` (all when empty) less `except`.
QString column_list(db::connection& c, const QString& table, const QStringList& only, const QString& except) {
    const QString picked = only.isEmpty() ? QString() : QStringLiteral(" AND column_name = ANY (CAST(? AS text[]))");
    db::binds b{table, except};
    if (!only.isEmpty()) b.push_back(QStringLiteral("{%1}").arg(only.join(QLatin1Char(','))));
    return c.scalar(QStringLiteral("SELECT string_agg(quote_ident(column_name), ', ' ORDER BY ordinal_position) "
                                   "FROM information_schema.columns WHERE table_schema = 'public' AND "
                                   "table_name = ? AND column_name <> ?") +
                        picked,
                    b)
        .toString();
}

// A user's own settings, which he changes himself (his password, zoom, backgrounds, folders, mail).
const QStringList own_columns = {
    l1("pass_word"),         l1("message"),           l1("background"),        l1("background_set"),
    l1("zarib_resize"),      l1("backup_place"),      l1("export_place"),      l1("layout_report"),
    l1("layout_print"),      l1("dashbord"),          l1("mail_display_name"), l1("mail_user_name"),
    l1("mail_pass_word"),    l1("mail_server"),       l1("mail_address"),      l1("mail_port"),
    l1("mail_ssl"),          l1("mail_file_attach1"), l1("mail_file_attach2"), l1("mail_file_attach3"),
    l1("mail_subject"),      l1("mail_body")};

// The users' tables: readable without the password hash, writable only in a user's own settings.
void guard_users_table(db::connection& c, const QString& table) {
    if (!c.table_exists(table)) return;
    const QString group = l1(group_role);
    run(c, QStringLiteral("REVOKE ALL ON TABLE %I FROM %I"), {table, group});
    const QString readable = column_list(c, table, {}, l1("pass_word"));
    if (!readable.isEmpty())
        c.exec(formatted(c, QStringLiteral("GRANT SELECT (%s) ON TABLE %I TO %I"), {readable, table, group}));
    const QString own = column_list(c, table, own_columns, QStringLiteral(""));
    if (!own.isEmpty()) c.exec(formatted(c, QStringLiteral("GRANT UPDATE (%s) ON TABLE %I TO %I"), {own, table, group}));
}

}  // namespace

QString user_role(int company, const QString& name) {
    const QByteArray key = user_store::login_name_key(name).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).left(8).toHex();
    return QStringLiteral("zavlin_u%1_%2").arg(company).arg(QString::fromLatin1(hash));
}

bool role_exists(db::connection& conn, const QString& role) {
    return conn.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role}).isValid();
}

bool signs_in_by_user_role(db::connection& conn) {
    if (conn.kind() != db::backend::postgres) return false;
    // A login that may make tables is the installation's owner login of old, shared by all.
    const QVariant powers = conn.scalar(QStringLiteral(
        "SELECT rolsuper OR rolcreaterole OR has_schema_privilege('public', 'CREATE') FROM pg_roles "
        "WHERE rolname = current_user"));
    return powers.isValid() && !powers.toBool();
}

bool manages_user_roles(db::connection& conn) {
    if (conn.kind() != db::backend::postgres) return false;
    const QVariant powers =
        conn.scalar(QStringLiteral("SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = current_user"));
    // A database the administrator prepared for the users' roles holds the company names view.
    return powers.toBool() && role_exists(conn, l1(group_role)) &&
           conn.scalar(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"), {QStringLiteral("public.") + l1(company_names_view)})
               .toBool();
}

void prepare_server(db::connection& admin, const QString& list_login, const QString& list_password) {
    make_role(admin, l1(group_role), QStringLiteral("NOLOGIN ") + no_powers);
    make_role(admin, list_login, QStringLiteral("NOLOGIN ") + no_powers);
    const QString& list = list_login;
    run(admin, QStringLiteral("ALTER ROLE %I LOGIN ") + no_powers + QStringLiteral(" PASSWORD %L"),
        {list, scram_verifier(list_password)});
}

void prepare_database(db::connection& admin, const QString& list_login) {
    const QString group = l1(group_role);
    const QString& list = list_login;
    db::transaction tx(admin);
    admin.exec(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"));
    run(admin, QStringLiteral("GRANT USAGE ON SCHEMA public TO %I, %I"), {group, list});
    run(admin, QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %I TO %I"),
        {admin.scalar(QStringLiteral("SELECT current_database()")), group});
    run(admin, QStringLiteral("GRANT CONNECT ON DATABASE %I TO %I"),
        {admin.scalar(QStringLiteral("SELECT current_database()")), list});
    run(admin, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %I"), {group});
    run(admin, QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO %I"), {group});
    run(admin,
        QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %I"),
        {group});
    run(admin, QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO %I"),
        {group});
    guard_users_table(admin, l1("carbar"));
    guard_users_table(admin, l1("carbar_report"));
    if (admin.table_exists(l1("company"))) {
        run(admin, QStringLiteral(R"(CREATE OR REPLACE VIEW %I AS SELECT "serial", "name" FROM "company")"),
            {l1(company_names_view)});
        run(admin, QStringLiteral("GRANT SELECT ON %I TO %I"), {l1(company_names_view), list});
    }
    // The count of failed sign-ins is kept before anyone has signed in.
    if (admin.table_exists(l1("carbar_login_fail")))
        run(admin, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON carbar_login_fail TO %I"), {list});
    tx.commit();
}

void keep_user_role(db::connection& admin, const std::optional<user_login>& before, const user_login& now,
                    const QString& password) {
    const QString role = user_role(now.company, now.name);
    if (before) {
        const QString old = user_role(before->company, before->name);
        if (old != role && role_exists(admin, old) && !role_exists(admin, role))
            run(admin, QStringLiteral("ALTER ROLE %I RENAME TO %I"), {old, role});
    }
    const QString login = now.disabled ? QStringLiteral("NOLOGIN ") : QStringLiteral("LOGIN ");
    if (!role_exists(admin, role)) {
        if (password.isEmpty())
            throw refusal(QStringLiteral(" براي ورود اين کاربر به سرور رمز عبور جديد لازم است "));
        run(admin, QStringLiteral("CREATE ROLE %I ") + login + no_powers + QStringLiteral(" INHERIT IN ROLE %I"),
            {role, l1(group_role)});
    } else {
        run(admin, QStringLiteral("ALTER ROLE %I ") + login + no_powers, {role});
        run(admin, QStringLiteral("GRANT %I TO %I"), {l1(group_role), role});
    }
    if (!password.isEmpty())
        run(admin, QStringLiteral("ALTER ROLE %I PASSWORD %L"), {role, scram_verifier(password)});
}

void drop_user_role(db::connection& admin, int company, const QString& name) {
    run(admin, QStringLiteral("DROP ROLE IF EXISTS %I"), {user_role(company, name)});
}

void change_own_password(db::connection& own, const QString& password) {
    const QString me = own.scalar(QStringLiteral("SELECT current_user")).toString();
    run(own, QStringLiteral("ALTER ROLE %I PASSWORD %L"), {me, scram_verifier(password)});
}

}  // namespace session::server_roles
