#include "schema/admin/service_code.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include "library/session_state.h"
#include "platform/io/secret_box.h"
#include "session/audit_log.h"
#include "session/password_protection.h"

namespace schema::admin {

namespace {

// The example configuration's code, in its protected form only.
const char* const default_protected_code =
    "pbkdf2_sha256$100000$Jk9BMMj6heX9eZ7sjc5QOA==$TNregeDbGkf0wVb+2ciqB/h9mfhUXRV9Wra5o8LnD0o=";

int wrong_attempts = 0;

const QString audit_action = QStringLiteral("کد خدمات");

}  // namespace

bool is_administrator(const session_state& s) {
    return s.has_right(QStringLiteral("MENU_AMKAN_CARBAR")) || s.has_right(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
}

service_code::service_code(QString program_folder) : folder_(std::move(program_folder)) {}

QString service_code::settings_path() const {
    return QDir(folder_).filePath(QStringLiteral("maintenance.ini"));
}

QString service_code::stored() const {
    if (!folder_.isEmpty() && QFile::exists(settings_path())) {
        QSettings ini(settings_path(), QSettings::IniFormat);
        const QString v = ini.value(QStringLiteral("service_code")).toString();
        if (session::is_protected(v)) return v;
    }
    return QString::fromLatin1(default_protected_code);
}

bool service_code::set_code(const QString& code) {
    {
        QSettings ini(settings_path(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("service_code"), session::protect_password(code, session::new_salt()));
        ini.sync();
        if (ini.status() != QSettings::NoError) return false;
    }
    return QFile::setPermissions(settings_path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

int service_code::attempts_left() {
    return std::max(0, max_attempts - wrong_attempts);
}
void service_code::reset_attempts() {
    wrong_attempts = 0;
}

service_code_result service_code::check(const QString& typed, const session_state& s, db::connection* audit_to) {
    if (typed.trimmed().isEmpty()) return service_code_result::wrong;
    service_code_result r;
    if (attempts_left() == 0) {
        r = service_code_result::locked;
    } else {
        const QString keep = stored();
        const auto salt = session::salt_of(keep);
        const bool match = salt && session::protect_password(typed, *salt) == keep;
        if (!match) {
            ++wrong_attempts;
            r = service_code_result::wrong;
        } else {
            r = is_administrator(s) ? service_code_result::accepted : service_code_result::no_right;
        }
    }
    if (audit_to) {
        QString what;
        switch (r) {
            case service_code_result::accepted:
                what = QStringLiteral(" ورود کد خدمات - پذيرفته شد ");
                break;
            case service_code_result::wrong:
                what = QStringLiteral(" ورود کد خدمات - نادرست ");
                break;
            case service_code_result::locked:
                what = QStringLiteral(" ورود کد خدمات - قفل شده ");
                break;
            case service_code_result::no_right:
                what = QStringLiteral(" ورود کد خدمات - بدون مجوز مدير ");
                break;
        }
        session::write_audit(*audit_to, session::audit_actor{s.user_serial, s.user_name, s.company}, audit_action,
                             what);
    }
    return r;
}

}  // namespace schema::admin

namespace schema::admin {

QString maintenance_setting(const QString& program_folder, const QString& key, const QString& fallback) {
    const QString path = QDir(program_folder).filePath(QStringLiteral("maintenance.ini"));
    if (program_folder.isEmpty() || !QFile::exists(path)) return fallback;
    return QSettings(path, QSettings::IniFormat).value(key, fallback).toString();
}

QString reporting_password(const QString& program_folder) {
    const QString key_name = QStringLiteral("reporting_password");
    const QString stored = maintenance_setting(program_folder, key_name);
    if (stored.isEmpty()) return {};
    const QByteArray key = io::installation_secret_key(program_folder);
    if (io::is_sealed(stored)) return io::open_secret(stored, key);
    // Written in clear: sealed in place before it is used.
    const QString path = QDir(program_folder).filePath(QStringLiteral("maintenance.ini"));
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(key_name, io::seal_secret(stored, key));
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw io::secret_error(QStringLiteral(" رمز کاربر گزارش گيري در فايل maintenance.ini ذخيره نشد "));
    }
    return stored;
}

}  // namespace schema::admin
