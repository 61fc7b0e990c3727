/*
 * Derives the file names, paths and proposals for a backup and interprets the texts typed for it.
 * Piece count and backup hour both go through leading_number, so they read odd input the same way.
 */
#include "schema/admin/backup_naming_rules.h"

#include <QDir>

#include "session/server_config.h"

namespace schema::admin {

// Trailing text is ignored: " -12abc" gives -12, and "abc" or a lone sign gives 0.
long long leading_number(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
    long long n = 0;
    bool any = false;
    for (; i < t.size() && t[i].isDigit() && t[i].digitValue() >= 0; ++i) {
        // Once the number has fifteen digits, further ones are skipped, so long input cannot
        // overflow.
        if (n < 100000000000000LL) n = n * 10 + t[i].digitValue();
        any = true;
    }
    if (!any) return 0;
    return negative ? -n : n;
}

// Anything below 2, including text without a number, means one file; "25" is cut to 10.
int piece_count(const QString& pieces_text) {
    const long long n = leading_number(pieces_text);
    if (n < 2) return 1;
    return n > 10 ? 10 : int(n);
}

QStringList backup_file_names(const QString& file_name, int pieces) {
    const QString base = file_name.trimmed();
    if (pieces <= 1) return {base + QStringLiteral(".bak")};
    QStringList names;
    for (int i = 1; i <= pieces; ++i) names << base + QStringLiteral("_%1.bak").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

QStringList backup_file_paths(const QString& folder, const QString& file_name, int pieces) {
    const QDir dir(folder.trimmed());
    QStringList paths;
    for (const QString& name : backup_file_names(file_name, pieces)) paths << dir.filePath(name);
    return paths;
}

// 1403/07/05 at 9:05 with year 1403 gives Default_Backup_Velmor1403_14030705_9_5.
QString default_backup_name(int fiscal_year, const QString& jalali_today, const QTime& now) {
    QString date = jalali_today.left(10);
    date.remove(QLatin1Char('/'));
    date.remove(QLatin1Char(' '));
    return QStringLiteral("Default_Backup_Velmor%1_%2_%3_%4")
        .arg(fiscal_year)
        .arg(date)
        .arg(now.hour())
        .arg(now.minute());
}

QString default_backup_folder(const QString& user_backup_folder, const QString& program_folder) {
    if (!user_backup_folder.trimmed().isEmpty()) return user_backup_folder.trimmed();
    return QDir(program_folder).filePath(QStringLiteral("back_place"));
}

QString file_name_problem(const QString& file_name) {
    const QString n = file_name.trimmed();
    if (n.isEmpty()) return QStringLiteral(" نام فايل مشخص نشده است ");
    if (n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) || n == QStringLiteral(".") ||
        n == QStringLiteral("..") || n.contains(QChar(0)))
        return QStringLiteral(" نام فايل نبايد شامل مسير باشد؛ فقط نام فايل را وارد نماييد ");
    return {};
}

// The typed form is kept when it holds a number: " 07 " is stored as "07".
QString backup_hour_text(const QString& typed) {
    if (leading_number(typed) == 0) return QStringLiteral("0");
    return typed.trimmed();
}

bool backup_reminder_due(const QString& hour_text, const QTime& now) {
    // Without this test an empty text would read as 0 and match midnight.
    if (hour_text.trimmed().isEmpty()) return false;
    return leading_number(hour_text) == now.hour() && now.minute() == 0;
}

int backup_timeout_seconds(const QString& program_folder) {
    // The file is read again on each call, so a changed time-out applies to the next backup.
    const std::optional<session::server_config> file = session::read_server_file(program_folder);
    return file ? file->timeout_seconds() : 100;
}

}  // namespace schema::admin
