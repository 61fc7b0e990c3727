#include "shell/shell_state.h"

#include "library/session_state.h"

using namespace Qt::Literals::StringLiterals;

shell_state& shell_session() {
    static shell_state s;
    return s;
}

void reset_session_defaults(shell_state& shell, session_state& session) {
    shell.print_time_flag = true;
    shell.login_server.clear();
    shell.login_timeout = u"0"_s;
    shell.msg_invalid_code = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
    shell.month_names = {u"فروردين"_s, u"ارديبهشت"_s, u"خرداد"_s, u"تير"_s, u"مرداد"_s, u"شهريور"_s,
                         u"مهر"_s,     u"آبان"_s,     u"آذر"_s,   u"دي"_s,  u"بهمن"_s,  u"اسفند"_s};

    session.system_code = u"ZAVLIN"_s;
    session.user_name.clear();
    session.user_serial = 1;
    session.company = 1;
    session.company_name.clear();
    // Placeholder header lines until the login reads the company's own.
    const QString digits = u"1234567890"_s.repeated(5);
    session.report_line1 = digits.left(50);
    session.report_line2 = digits.left(40);
    session.report_line3 = digits.left(30);
    session.company_arm.clear();
}

QStringList month_days_text() {
    QStringList out;
    for (int m = 1; m <= 12; ++m) out << QString::number(m <= 6 ? 31 : (m <= 11 ? 30 : 29));
    return out;
}
