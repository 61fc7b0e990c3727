/*
 * Turns the year, company or server typed for a transfer into a value the run can use, or throws a
 * refusal with the message and the name of the control to focus. The checks judge the text alone:
 * none looks up whether the year or company exists, and the texts for a missing one are handed out
 * separately. For another server, other_server_params picks the login from the settings files and
 * same_database compares two sets of parameters. No function here keeps state between calls.
 */
#include "session/transfer/transfer_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

#include "library/refusal.h"
#include "platform/db/db_settings.h"
#include "session/server_config.h"

namespace session::transfer {

namespace {

// A year of four digits, or 0.
int four_digit_year(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() != 4) return 0;
    // The length alone is not enough: toInt also takes a sign, so "+140" would pass as four
    // characters and come out as 140. Digits of other scripts give 0 here too.
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    return t.toInt();
}

}  // namespace

QString no_groups_text() { return QStringLiteral("موردي براي انتقال انتخاب نشده است"); }

QString first_question() {
    return QStringLiteral(
               "انتقال اطلاعات ممكن است صدمات جبران ناپذيري به اطلاعات مقصد وارد نمايد حتما قبل از انتقال اطلاعات از "
               "اطلاعات مقصد يك نسخه كپي تهيه نماييد") +
           QLatin1Char('\n') +
           QStringLiteral("انتقال اطلاعات به كد شركت مقصد صورت ميگيرد به كد شركت مقصد دقت داشته باشيد");
}

QString second_question() {
    return QStringLiteral("انتقال اطلاعات ممکن است وقت گير باشد ..... توجه داشته باشيد اطلاعات پايه قبلي حذف ميگردند");
}

QString delete_rows_question() { return QStringLiteral("انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد"); }

QString note_current_company() {
    return QStringLiteral("توجه داشته باشيد فقط اطلاعات پايه شركت جاري ( فعال ) كپي ميگردد");
}
QString note_users_line1() {
    return QStringLiteral("توجه داشته باشيد در زمان استفاده از اين فرم بايستي كليه كاربران از سيستم");
}
QString note_users_line2() { return QStringLiteral("خارج شده باشند"); }

// With 1403 active, an empty box is refused as not entered, "1403" as the current year, "14x3" and
// "0999" as missing, while " 1404 " returns 1404.
int checked_target_year(const QString& new_year, const QString& active_year) {
    if (new_year.trimmed().isEmpty()) throw refusal(QStringLiteral(" سال مورد نظر وارد نشده است "), QStringLiteral("mnew_year"));
    const int year = four_digit_year(new_year);
    // Unreadable text gives 0, and so does toInt for an active year that is not a number. Without
    // the first test the two zeros would match and bad text would be reported as the current year.
    if (year != 0 && year == active_year.trimmed().toInt())
        throw refusal(QStringLiteral(" سال مورد نظر نميتواند سال جاري باشد "), QStringLiteral("mnew_year"));
    // One bound covers both remaining cases: 0 for text that is no year, and four digits with a
    // leading zero, such as "0999", which converts to 999.
    if (year < 1000) throw refusal(year_missing_text(), QStringLiteral("mnew_year"));
    return year;
}

QString year_missing_text() { return QStringLiteral(" سال مورد نظر وجود ندارد "); }

QString create_year_question(int year) {
    return QStringLiteral("بانک اطلاعاتي سال مالي %1 وجود ندارد . ايجاد گردد ؟").arg(year);
}

// Both sides read company - year: from company 1 of 1402 to company 1 of 1403 gives "1 - 1402" and
// then "1 - 1403". Only the arguments are trimmed; the text keeps its own leading space.
QString year_audit_text(const QString& active_company_code, const QString& active_year, const QString& target_company,
                        const QString& target_year) {
    return QStringLiteral(" انتقال اطلاعات كد شركت و سال فعال از ") + active_company_code.trimmed() +
           QStringLiteral(" - ") + active_year.trimmed() + QStringLiteral(" به كد شركت و سال ") +
           target_company.trimmed() + QStringLiteral(" - ") + target_year.trimmed();
}

// Compares numbers, not text, so "07" is refused while company 7 is active. Text that does not fit
// an int gets the same message as an undefined company. Any other number is returned without
// asking whether such a company exists.
int checked_target_company(const QString& code, int active_company) {
    const QString t = code.trimmed();
    if (t.isEmpty()) throw refusal(QStringLiteral("شركت مورد نظر وارد نشده است"), QStringLiteral("list_company"));
    bool ok = false;
    const int serial = t.toInt(&ok);
    if (!ok) throw refusal(company_missing_text(), QStringLiteral("list_company"));
    if (serial == active_company)
        throw refusal(QStringLiteral("شركت مورد نظر نميتواند شركت جاري باشد"), QStringLiteral("list_company"));
    return serial;
}

QString company_missing_text() { return QStringLiteral("شركت مورد نظر تعريف نشده است"); }

QString company_audit_text(const QString& active_company_code, const QString& active_year,
                           const QString& target_company_name) {
    return QStringLiteral(" انتقال اطلاعات پايه كد شركت و سال فعال از ") + active_company_code.trimmed() +
           QStringLiteral(" - ") + active_year.trimmed() + QStringLiteral(" به شركت ") + target_company_name.trimmed();
}

// Trimming serves the blank test only: an entry is offered exactly as it was given, and a repeated
// entry is offered twice.
QStringList offered_servers(const QStringList& entries, const QString& login_server) {
    QStringList out;
    for (const QString& e : entries)
        if (!e.trimmed().isEmpty() && e != login_server) out << e;
    return out;
}

QString first_offered_server(const QStringList& entries, const QString& login_server) {
    // Puts the first entry alone through offered_servers, so both functions apply the same test.
    // With entries A and B and a login to A the result is empty, not B.
    if (entries.isEmpty() || offered_servers({entries.first()}, login_server).isEmpty()) return {};
    return entries.first();
}

void check_target_server(const QString& server, const QString& login_server) {
    if (server.trimmed().isEmpty())
        throw refusal(QStringLiteral("سرور مورد نظر وارد نشده است"), QStringLiteral("mnew_server"));
    if (server.trimmed() == login_server.trimmed())
        throw refusal(QStringLiteral("سرور مورد نظر نميتواند سرور جاري باشد"), QStringLiteral("mnew_year"));
}

// Takes no active year, unlike checked_target_year: the session's own year is a valid target when
// it lies on another server.
int checked_server_year(const QString& year_text) {
    if (year_text.trimmed().isEmpty())
        throw refusal(QStringLiteral("سال مورد نظر وارد نشده است"), QStringLiteral("mnew_year"));
    const int year = four_digit_year(year_text);
    if (year < 1000) throw refusal(server_year_missing_text(), QStringLiteral("mnew_year"));
    return year;
}

QString server_year_missing_list_text() { return QStringLiteral("سال مورد نظر  بر روي سرور مورد نظر وجود ندارد"); }
QString server_year_missing_text() { return QStringLiteral("سال مورد نظر وجود ندارد"); }
QString server_company_missing_text() { return QStringLiteral("شركت مورد نظر بر روي سرور مورد نظر تعريف نشده است"); }
QString server_not_named_text() {
    return QStringLiteral("سرور مورد نظر در ليست سرورهاي برنامه ( SERVER.txt ) و تنظيمات اتصال تعريف نشده است");
}
QString server_unreachable_text() {
    return QStringLiteral("اشکالي وجود دارد .... امکان ارتباط با سرور مورد نظر وجود ندارد");
}

QString server_audit_text(const QString& login_server, const QString& target_server) {
    return QStringLiteral(" ") + QStringLiteral("انتقال اطلاعات از سرور فعال") + QStringLiteral(" ") +
           login_server.trimmed() + QStringLiteral(" ") + QStringLiteral("به سرور") + QStringLiteral(" ") +
           target_server.trimmed();
}

db::connection_params other_server_params(const QString& server, const QString& program_folder, int timeout_seconds) {
    // Starts from the installation's own settings; a section for this server then replaces the
    // login, the passwords and, if given, the port.
    db::db_settings creds = db::load_db_settings(program_folder);
    const QString path = db::db_settings_path(program_folder);
    bool own_section = false;
    if (QFile::exists(path)) {
        QSettings ini(path, QSettings::IniFormat);
        // One section per other server, named after it ("/" would split the section's name).
        ini.beginGroup(QStringLiteral("server ") + QString::fromLatin1(QUrl::toPercentEncoding(server.trimmed())));
        // The login key decides whether the section counts. Once it does, a password missing from
        // it is read as empty instead of being inherited, so the installation's password is not
        // paired with another login. A missing port does keep the installation's value.
        if (ini.contains(QStringLiteral("login"))) {
            own_section = true;
            creds.login = ini.value(QStringLiteral("login")).toString();
            creds.password = ini.value(QStringLiteral("password")).toString();
            creds.password_alt = ini.value(QStringLiteral("password_alt")).toString();
            creds.port = ini.value(QStringLiteral("port"), creds.port).toInt();
        }
        ini.endGroup();
    }
    // Built before the check below because the kind of database is known only from the result.
    // Parameters of another kind than postgres skip that check.
    db::connection_params p = server_params(server, program_folder, creds, timeout_seconds);
    // The installation's own login and password go only to the servers its settings name: a host
    // typed into the box and named nowhere would receive them.
    if (p.kind == db::backend::postgres && !own_section) {
        // Stays false when the server file cannot be read, so a server without a section of its
        // own is then refused. Names are compared trimmed but with their case.
        bool listed = false;
        if (const std::optional<server_config> file = read_server_file(program_folder))
            for (const QString& e : file->servers) listed = listed || e.trimmed() == server.trimmed();
        if (!listed) throw refusal(server_not_named_text(), QStringLiteral("mnew_server"));
    }
    // A probe of another server never creates anything there.
    p.create_if_missing = false;
    return p;
}

bool same_database(const db::connection_params& a, const db::connection_params& own) {
    if (a.kind != own.kind) return false;
    if (a.kind == db::backend::sqlite) {
        // Canonical paths resolve links and relative parts, so two spellings of one file match.
        // For a file that does not exist canonicalFilePath is empty, and two different missing
        // files would compare equal; the absolute path stands in for it.
        const QFileInfo x(a.sqlite_path()), y(own.sqlite_path());
        const QString cx = x.exists() ? x.canonicalFilePath() : x.absoluteFilePath();
        const QString cy = y.exists() ? y.canonicalFilePath() : y.absoluteFilePath();
        return cx == cy;
    }
    // Host and database names match in any case, so "Main" and "main" count as one database, but a
    // different port makes them two.
    return a.host.compare(own.host, Qt::CaseInsensitive) == 0 && a.port == own.port &&
           a.database.compare(own.database, Qt::CaseInsensitive) == 0;
}

}  // namespace session::transfer
