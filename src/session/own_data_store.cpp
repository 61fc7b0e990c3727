#include "session/own_data_store.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "session/password_protection.h"
#include "session/server_roles.h"
#include "session/user_store.h"

namespace session::own_data_store {

namespace {
const QString& wrong_password_text() {
    static const QString t = QStringLiteral(" كلمه عبور صحيح وارد نشده است ");
    return t;
}
const QString& rows_deleted_text() {
    static const QString t = QStringLiteral(" اطلاعات كاربر فعال حذف شده است ") + QStringLiteral("\r\r") +
                             QStringLiteral(" امكان تغيير رمز عبور وجود ندارد ");
    return t;
}
}  // namespace

bool is_wrong_password(const refusal& r) {
    return r.message() == wrong_password_text();
}

std::optional<own_data> load(db::connection& conn, int company, int serial) {
    QSqlQuery q = conn.exec(
        conn.sql().limit(
            QStringLiteral(
                R"(SELECT "message", "background", "background_set" FROM "carbar" WHERE "company" = ? AND "serial" = ?)"),
            1),
        {company, serial});
    if (!q.next()) return std::nullopt;
    return own_data{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
}

std::optional<refusal> save(db::connection& conn, int company, int serial, const own_data_input& in,
                            int& session_background_set, const audit_actor& who) {
    const auto refuse = [&](const QString& message, const QString& focus, bool logged = true) {
        if (logged)
            write_audit(conn, who, QStringLiteral("اخطار"),
                        QStringLiteral(" تصحيح اطلاعات كاربري: ") + message.simplified());
        return refusal{message, focus};
    };
    QString new_password = in.new_password;
    QString again = in.new_password_again;
    // A user signed in with a role of his own cannot read the stored hashes: the server checks
    // the old password by a sign-in with it, and keeps the new one as the role's. Whether his
    // rows are still there he reads all the same.
    const bool own_role = server_roles::signs_in_by_user_role(conn);
    // A user signed in by his own role whose rows are gone may write no row of the database, the
    // log's included: his refusal is shown unlogged.
    const auto refuse_deleted = [&] { return refuse(rows_deleted_text(), QString(), !own_role); };
    if (!in.old_password.isEmpty()) {
        const QVariant stored = conn.scalar(
            conn.sql().limit(
                own_role ? QStringLiteral(R"(SELECT "serial" FROM "carbar" WHERE "company" = ? AND "serial" = ?)")
                         : QStringLiteral(R"(SELECT "pass_word" FROM "carbar" WHERE "company" = ? AND "serial" = ?)"),
                1),
            {company, serial});
        if (!stored.isValid() || stored.isNull()) return refuse_deleted();
        if (own_role) {
            db::connection_params p = conn.params();
            p.password = in.old_password;
            p.password_alt.clear();
            try {
                db::connection::open(p);
            } catch (const db::db_error&) {
                return refuse(wrong_password_text(), QStringLiteral("password"));
            }
        } else if (!verify_password(in.old_password, stored.toString())) {
            return refuse(wrong_password_text(), QStringLiteral("password"));
        }
    } else {
        new_password.clear();
        again.clear();
    }
    if (new_password != again)
        return refusal{QStringLiteral(" دو كلمه عبور يكسان وارد نشده است ") + QStringLiteral("\r\r") +
                       QStringLiteral(" امكان ذخيره آن وجود ندارد ")};
    const QString typed = new_password.trimmed();
    if (!typed.isEmpty() && typed.size() < user_store::minimum_password_length)
        return refusal{QStringLiteral(" كلمه عبور بايد دست كم 10 کارکتر باشد ") + QStringLiteral("\r\r") +
                       QStringLiteral(" امكان ذخيره آن وجود ندارد ")};
    int flag = 0;
    if (in.background == 3) {
        if (session_background_set == 0) session_background_set = 1;
        flag = session_background_set;
    }
    // Rows deleted meanwhile take no update: nothing is saved, and the change is refused.
    bool touched = false;
    {
        db::transaction tx(conn);
        if (!typed.isEmpty() && own_role) {
            // The role's password is the one the server checks; no clerk writes a password column.
            server_roles::change_own_password(conn, typed);
            conn.exec(QStringLiteral(R"(UPDATE "carbar" SET "message" = ? WHERE "company" = ? AND "serial" = ?)"),
                      {in.message ? 1 : 0, company, serial});
        } else if (!typed.isEmpty()) {
            const QString stored = protect_new_password(typed);
            conn.exec(QStringLiteral(
                          R"(UPDATE "carbar" SET "pass_word" = ?, "message" = ? WHERE "company" = ? AND "serial" = ?)"),
                      {stored, in.message ? 1 : 0, company, serial});
            conn.exec(
                QStringLiteral(R"(UPDATE "carbar_report" SET "pass_word" = ? WHERE "company" = ? AND "serial" = ?)"),
                {stored, company, serial});
        } else {
            conn.exec(QStringLiteral(R"(UPDATE "carbar" SET "message" = ? WHERE "company" = ? AND "serial" = ?)"),
                      {in.message ? 1 : 0, company, serial});
        }
        touched =
            conn.exec(
                    QStringLiteral(
                        R"(UPDATE "carbar" SET "background" = ?, "background_set" = ? WHERE "company" = ? AND "serial" = ?)"),
                    {in.background, flag, company, serial})
                .numRowsAffected() > 0;
        if (touched) tx.commit();
    }
    if (!touched) return refuse_deleted();
    return std::nullopt;
}

}  // namespace session::own_data_store
