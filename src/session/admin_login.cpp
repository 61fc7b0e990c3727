/*
 * Opens a further connection to a given database under an administrator's login and words the
 * refusal.
 */
#include "session/admin_login.h"

namespace session {

std::unique_ptr<db::connection> open_as_admin(const db::connection_params& where, const admin_credentials& who) {
    db::connection_params p = where;
    p.login = who.login.trimmed();
    p.password = who.password;
    // The alternative password came with the copied login and must not be tried for this one.
    p.password_alt.clear();
    return db::connection::open(p);
}

QString not_an_administrator(const QString& login) {
    return QStringLiteral(" کاربر ") + login.trimmed() + QStringLiteral(" مدير سرور نيست و اجازه اين کار را ندارد ");
}

}  // namespace session
