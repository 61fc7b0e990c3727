#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "session/login_service.h"

namespace session {

// How the program around the session takes part in a change of company or fiscal year. Screens
// opened before the change hold the company, year, connection and rights they were opened with,
// so none may stay open across it.
struct change_listener {
    // Runs once the change has been checked and before the session moves: closes every open
    // screen, asking first each one that holds unsaved edits. False when one stays open; the
    // change is then not made.
    std::function<bool()> close_screens;
    // Runs once the session has moved: the window shows the new company, year and rights.
    std::function<void()> moved;
};
// Set by the main window (an empty listener when it closes).
void set_change_listener(change_listener listener);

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
        bool screens_kept = false;  // a screen kept its unsaved edits: nothing changed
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
