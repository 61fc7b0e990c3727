/*
 * Reads the current session to fill in the identity of an audit row and to gate maintenance
 * actions on either of two menu rights.
 */
#include "schema/schema_screen_support.h"

#include "library/jalali_calendar.h"
#include "library/msg_box.h"
#include "library/session_state.h"

namespace schema {

audit_info session_audit() {
    session_state& s = current_session();
    audit_info a;
    // A session without a connection takes the overload that needs none, so the null pointer is
    // not dereferenced.
    a.datetime = s.conn ? server_now_jalali(*s.conn) : server_now_jalali();
    a.user_name = s.user_name;
    a.user_serial = s.user_serial;
    a.company = s.company;
    return a;
}

bool check_admin_right() {
    const session_state& s = current_session();
    if (s.has_right(QStringLiteral("MENU_AMKAN_CARBAR")) || s.has_right(QStringLiteral("MENU_AMKAN_UPDATEABLE"))) return true;
    show_msg(QStringLiteral(" شما مجوز استفاده از اين امکان را نداريد "));
    return false;
}

}  // namespace schema
