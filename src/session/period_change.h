#pragma once

#include <QString>
#include <QStringList>

#include "session/login_service.h"

namespace session {

// The change of the active company and the change of fiscal year of a running session.
class period_change {
public:
    explicit period_change(login_service& login, session_state& state, login_context& ctx);

    struct result {
        bool done = false;
        bool close_dialog = false;  // attempts used up
        QStringList notices;        // shown in order
        QString message;            // shown in the message dialog, with focus_company
        bool focus_company = false;
    };

    // Company change: the session's user, by his name, signs in to the other company with his
    // password there. Password tries are limited to three per dialog (and counted with the
    // login's failures), and each refusal writes an audit row. The session is switched only after the password and the user have been checked.
    result change_company(int company, const QString& company_text, const QString& typed_password);

    // The fiscal years whose databases exist on the session's server, as four-digit texts.
    QStringList years();
    // The companies of a year's database (empty when it cannot be opened).
    std::vector<company_entry> companies_of_year(int year);
    // Fiscal-year change: the session's user (by his name) is checked in the new year's database
    // before the session's connection is moved there.
    result change_year(const QString& year_text, int company, const QString& company_text,
                       const QString& typed_password, const QString& old_company_text, const QString& old_year_text);

    int company_tries_left() const { return 3 - company_refusals_; }

private:
    login_service& login_;
    session_state& state_;
    login_context& ctx_;
    int company_refusals_ = 0;
};

}  // namespace session
