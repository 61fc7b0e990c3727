/*
 * Holds the login's two text checks and builds the messages shown to the user. The checks look
 * only for particular characters, nothing here keeps state, and messages of several paragraphs are
 * joined with blank lines.
 */
#include "session/login_rules.h"

namespace session {

// Only the separator is tested, not the order of day, month and year: 2024/05/01 and 05/01/2024
// pass, 2024-05-01 and an empty text fail.
bool date_format_ok(const QString& short_date) {
    return short_date.contains(QLatin1Char('/'));
}

// The text may hold other characters too; the Arabic kaf is looked for first, so it decides when
// both letters are present.
QString keyboard_check_result(const QString& typed) {
    if (typed.contains(QChar(0x0643))) return QStringLiteral("دارد");
    if (typed.contains(QChar(0x06A9))) return QStringLiteral("ندارد");
    return QString();
}

namespace messages {

QString connection_failure() {
    return QStringLiteral(" ارتباط با سرور امكان پذير نيست و يا فايل اطلاعاتي با اين نام وجود ندارد ") +
           QStringLiteral("\n\n") + QStringLiteral(" با شركت کوروند تماس بگيريد ");
}

// short_date is joined in as it stands, so a percent sign in it is not taken for a placeholder.
QString date_format(const QString& short_date) {
    // The date format comes from the desktop's language and region settings (the system locale
    // of the session), which is where the user changes it on this platform.
    return QStringLiteral(" فرمت تاريخ بصورت ") + short_date + QStringLiteral(" ميباشد ") + QStringLiteral("\n\n") +
           QStringLiteral("لطفا در تنظيمات زبان و منطقه سيستم عامل، فرمت تاريخ را تغيير دهيد ") + QStringLiteral("\n\n") +
           QStringLiteral("و فرمت تاريخ كوتاه را با فرمت mm/dd/yyyy ست نماييد ") + QStringLiteral("\n\n") +
           QStringLiteral("حتما از فرمتي استفاده نماييد که حرف / را داشته باشد");
}

// Also the answer for an unknown name, so the two cases read alike; the audit row takes it through
// simplified(), which turns the blank line into one space.
QString wrong_password() {
    return QStringLiteral(" رمز عبور صحيح نميباشد ") + QStringLiteral("\n\n") +
           QStringLiteral(" ورود به سيستم امكان پذير نيست ");
}

QString disabled_user() {
    return QStringLiteral(" كاربر غير فعال ميباشد امكان وارد شدن با اين رمز وجود ندارد ");
}
QString server_file_missing(const QString& program_folder) {
    return QStringLiteral(" فايل SERVER.txt وجود ندارد و در پوشه برنامه ساخته نشد ") + QStringLiteral("\n\n") +
           program_folder;
}
QString no_company_name() {
    return QStringLiteral(" نام شركت وارد نشده است .... ");
}
QString year_missing() {
    return QStringLiteral("سال مالي وجود ندارد");
}
QString year_exists() {
    return QStringLiteral("سال مالي وجود دارد");
}
QString no_user_with_password() {
    return QStringLiteral(" كاربر با اين رمز وجود ندارد ");
}
QString new_year_entered() {
    return QStringLiteral("وارد سال مالي جديد شديم ");
}
QString password_not_valid() {
    return QStringLiteral(" رمز عبور معتبر نميباشد ");
}
QString company_changed() {
    return QStringLiteral(" تغيير شركت فعال صورت پذيرفت ");
}
QString invalid_code() {
    return QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
}

}  // namespace messages

}  // namespace session
