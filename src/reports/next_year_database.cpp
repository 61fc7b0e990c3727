/*
 * Finds the database of the year after the session's by going through the server's list, and lets
 * a calculation that needs it refuse to start, with a message, when there is none.
 */
#include "reports/next_year_database.h"

#include "library/session_state.h"
#include "library/user_prompts.h"
#include "session/fiscal_year_list.h"

using namespace Qt::StringLiterals;

namespace reports {

std::optional<db::connection_params> next_year_database(const session_state& s) {
    if (!s.conn) return std::nullopt;
    const db::connection_params here = s.conn->params();
    const QString wanted = u"account"_s + QString::number(s.fiscal_year + 1);
    // A session of year 1402 looks for "account1403". The name as the server lists it goes into
    // the parameters, since the match ignores letter case.
    for (const QString& name : session::list_fiscal_year_databases(here))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return session::database_params(here, name);
    return std::nullopt;
}

QString missing_year_text(const session_state& s) {
    return u" سال مالي "_s + QString::number(s.fiscal_year + 1) + u" وجود ندارد "_s;
}

bool next_year_if_asked(QWidget* screen, const session_state& s, bool asked, std::optional<db::connection_params>& next) {
    next.reset();
    if (!asked) return true;
    next = next_year_database(s);
    if (next) return true;
    active_prompts().message(screen, missing_year_text(s));
    return false;
}

}  // namespace reports
