/*
 * Moves a running session to another company of the same year or to another year's database. Both
 * moves check the input, authenticate the session's user at the target, ask the open screens to
 * close, and only then replace the connection and session state, write the audit row and tell the
 * listener. A return before that point leaves ctx_ and state_ unassigned here, so the user goes on
 * where he was. ctx_ owns the connection and state_ points at it, so the two must be switched
 * together.
 */
#include "session/period_change.h"

#include <QDir>
#include <algorithm>

#include "platform/db/db_error.h"
#include "session/audit_log.h"
#include "session/login_attempts.h"
#include "session/login_rules.h"
#include "session/schema_seam.h"

namespace session {

namespace {
// One listener serves the whole process, whichever period_change object runs the move; it is built
// on first use, so it does not depend on the initialization order of other statics.
change_listener& listener() {
    static change_listener l;
    return l;
}

// Closes the open screens before the session moves; true when none is left open.
bool screens_closed() {
    // Without a close_screens callback there is nothing to ask, and the move goes ahead.
    return !listener().close_screens || listener().close_screens();
}

void session_moved() {
    if (listener().moved) listener().moved();
}
}  // namespace

void set_change_listener(change_listener l) {
    listener() = std::move(l);
}

period_change::period_change(login_service& login, session_state& state, login_context& ctx)
    : login_(login), state_(state), ctx_(ctx) {}

// Refusals come back in the result and are tallied in company_refusals_, which lives across calls
// on this object. A blank company name or screens that stay open do not add to the tally.
period_change::result period_change::change_company(int company, const QString& company_text,
                                                    const QString& typed_password) {
    result r;
    db::connection& conn = *ctx_.conn;
    if (company_text.trimmed().isEmpty()) {
        r.message = messages::no_company_name();
        r.focus_company = true;
        return r;
    }
    // The session's own user signs in to the other company: his name there and the password.
    if (const int minutes = login_attempts::locked_minutes(conn, company, state_.user_name); minutes > 0) {
        ++company_refusals_;
        write_audit(conn, {state_.user_serial, state_.user_name, state_.company}, QStringLiteral("اخطار"),
                    QStringLiteral(" تغيير شركت فعال: ") + messages::login_locked(minutes).simplified());
        r.notices << messages::login_locked(minutes);
        // A locked try and a refused sign-in share one tally: after two wrong passwords, a locked
        // try is the third refusal and closes the dialog.
        r.close_dialog = company_refusals_ >= 3;
        return r;
    }
    // Where users sign in with roles of their own, each company's user is a role of its own: the
    // server checks the password, and the session moves to that role's connection.
    std::unique_ptr<db::connection> own;
    std::optional<found_user> user;
    if (ctx_.by_user_role) {
        try {
            // The new connection is held in a local until everything is accepted; on a refusal it
            // closes on return and the session keeps its own.
            own = login_.open_own_role(state_.fiscal_year, company, state_.user_name, typed_password);
            // Opening the role's connection has already proved the password, so this look-up takes
            // none.
            user = user_store::find_signed_in(*own, company, state_.user_name);
        } catch (const db::db_error&) {
            user.reset();
        }
    } else {
        user = user_store::find_user(conn, company, state_.user_name, typed_password);
    }
    // The count is kept through the session's present connection, which is still the active one at
    // this point.
    if (!user) login_attempts::count_failure(conn, company, state_.user_name);
    else login_attempts::clear(conn, company, state_.user_name);
    if (!user || user->active == 1) {
        // One refusal text for both cases, so that a try does not tell a disabled colleague's
        // password from a wrong one; the audit row keeps the difference.
        ++company_refusals_;
        write_audit(conn, {state_.user_serial, state_.user_name, state_.company}, QStringLiteral("اخطار"),
                    QStringLiteral(" تغيير شركت فعال: ") +
                        (user ? messages::disabled_user().trimmed() : messages::password_not_valid().trimmed()));
        r.notices << (user ? messages::disabled_user() : messages::password_not_valid());
        r.close_dialog = company_refusals_ >= 3;
        return r;
    }
    // Asked only after the sign-in is accepted, so a mistyped password does not cost the user his
    // open screens.
    if (!screens_closed()) {
        r.screens_kept = true;
        return r;
    }
    const QString old_name = state_.company_name;
    if (own) {
        // Replacing ctx_.conn destroys the old connection, so the pointer to it is cleared first
        // and set again afterwards. Without an own role, one connection serves both companies and
        // nothing is switched.
        state_.conn = nullptr;
        ctx_.conn = std::move(own);
        state_.conn = ctx_.conn.get();
    }
    // From here on `conn` may refer to a destroyed connection; use `now` instead.
    db::connection& now = *ctx_.conn;
    login_.set_up_session(now, *user, company, login_service::session_move::company_change);
    write_audit(now, {state_.user_serial, state_.user_name, state_.company}, QStringLiteral("تغيير"),
                QStringLiteral(" تغيير شركت فعال از ") + old_name.trimmed() + QStringLiteral(" به شركت ") +
                    company_text.trimmed());
    run_schema_sequence(now, schema_caller::company_change, company);
    ctx_.lookups.bind(now, company);
    // Comes last, so that the listener finds the connection, session fields and lookups already on
    // the new company.
    session_moved();
    r.done = true;
    r.notices << messages::company_changed();
    return r;
}

QStringList period_change::years() {
    QStringList out;
    if (ctx_.server.kind == db::backend::sqlite) {
        const QStringList files =
            QDir(ctx_.server.folder)
                .entryList({QStringLiteral("Account????.sqlite"), QStringLiteral("account????.sqlite")}, QDir::Files,
                           QDir::Name);
        // "Account" is seven characters long, so "Account1403.sqlite" yields "1403" from position
        // 7.
        for (const QString& f : files)
            if (year_of(f.mid(7, 4))) out << f.mid(7, 4);
    } else {
        QSqlQuery q = ctx_.conn->exec(
            QStringLiteral("SELECT datname FROM pg_database WHERE lower(datname) LIKE 'account%' ORDER BY datname"));
        while (q.next()) {
            const QString n = q.value(0).toString();
            // The LIKE pattern is wider than the year names, so the last four characters must also
            // pass year_of: "account1403" gives "1403", while "accounting" gives "ting" and is
            // dropped.
            if (year_of(n.right(4))) out << n.right(4);
        }
    }
    // Names differing only in case, such as "Account1403.sqlite" and "account1403.sqlite", would
    // list their year twice.
    out.removeDuplicates();
    // Each entry has four characters, so descending text order is also descending year order.
    std::sort(out.begin(), out.end(), std::greater<QString>());  // the latest year first
    return out;
}

// Looks into the year through a temporary connection that closes on return, leaving the session's
// alone. Zero, a database that cannot be opened or one without a company table all give an empty
// list.
std::vector<company_entry> period_change::companies_of_year(int year) {
    if (!year) return {};
    try {
        db::connection_params p = ctx_.server.for_year(year);
        // Merely looking at a year must not create its database.
        p.create_if_missing = false;
        auto other = db::connection::open(p);
        if (ctx_.by_user_role) return login_service::listed_companies(*other);
        if (!other->table_exists(QStringLiteral("company"))) return {};
        return company_store::list(*other);
    } catch (const db::db_error&) {
        return {};
    }
}

// Unlike a company change, this always ends on a different connection, and its refusals do not
// touch company_refusals_.
period_change::result period_change::change_year(const QString& year_text, int company, const QString& company_text,
                                                 const QString& typed_password, const QString& old_company_text,
                                                 const QString& old_year_text) {
    result r;
    if (year_text.trimmed().isEmpty()) {
        if (company_text.trimmed().isEmpty()) {
            r.message = messages::no_company_name();
            r.focus_company = true;
        }
        // A company without a year returns an empty result: not done, and no message.
        return r;
    }
    const int year = year_of(year_text);
    // The year is compared as the parsed number written out again, and only one that years() finds
    // is accepted.
    if (!year || !years().contains(QString::number(year))) {
        r.notices << messages::year_missing();
        return r;
    }
    // Added before the sign-in, so a later refusal follows it: a wrong password yields this notice
    // and then no_user_with_password.
    r.notices << messages::year_exists();
    if (company_text.trimmed().isEmpty()) {
        r.message = messages::no_company_name();
        r.focus_company = true;
        return r;
    }
    db::connection_params p = ctx_.server.for_year(year);
    p.create_if_missing = false;
    std::unique_ptr<db::connection> next;
    std::optional<found_user> user;
    try {
        // With own roles the lock and failures are read and counted through the session's
        // connection, because the target opens only once the password is accepted. Otherwise the
        // target year's database keeps them.
        if (ctx_.by_user_role) {
            // His role signs in to the other year's database; a refusal is a wrong password.
            if (const int minutes = login_attempts::locked_minutes(*ctx_.conn, company, state_.user_name); minutes > 0) {
                r.message = messages::login_locked(minutes);
                return r;
            }
            try {
                next = login_.open_own_role(year, company, state_.user_name, typed_password);
                user = user_store::find_signed_in(*next, company, state_.user_name);
            } catch (const db::db_error&) {
                login_attempts::count_failure(*ctx_.conn, company, state_.user_name);
            }
        } else if (next = db::connection::open(p); next->table_exists(QStringLiteral("carbar"))) {
            if (const int minutes = login_attempts::locked_minutes(*next, company, state_.user_name); minutes > 0) {
                r.message = messages::login_locked(minutes);
                return r;
            }
            user = user_store::find_user(*next, company, state_.user_name, typed_password);
            if (!user) login_attempts::count_failure(*next, company, state_.user_name);
            else login_attempts::clear(*next, company, state_.user_name);
        }
    } catch (const db::db_error& e) {
        // Errors outside the inner try arrive here, such as a failed open without own roles, and
        // are shown as their own message instead of as a wrong password.
        r.message = e.message();
        return r;
    }
    if (!user) {
        // Also the answer when the target database has no carbar table, since no look-up was made.
        r.notices << messages::no_user_with_password();
        return r;
    }
    if (user->active == 1) {
        r.message = messages::disabled_user();
        return r;
    }
    if (!screens_closed()) {
        r.screens_kept = true;
        return r;
    }
    // The session moves: the new connection becomes the session's, its schema is brought up to
    // date, and the user's fields, folders, lists and rights are read from the new year.
    // The alarm is the one set in the company and the year still active.
    const int alarm = user_store::inbox_alarm_period(*ctx_.conn, state_.company, user->name, true);
    // Run while `next` is still a local: if it throws, the session remains on its old connection
    // and year.
    const schema_outcome schema = run_schema_sequence(*next, schema_caller::year_change, company);
    // As in change_company, the pointer is cleared before the connection behind it is destroyed.
    state_.conn = nullptr;
    ctx_.conn = std::move(next);
    state_.conn = ctx_.conn.get();
    state_.fiscal_year = year;
    login_.set_up_session(*ctx_.conn, *user, company, login_service::session_move::year_change);
    ctx_.lookups.bind(*ctx_.conn, company);
    // Set after set_up_session, so the period carried over from the old year is the one that
    // stays.
    state_.inbox_alarm_time = alarm;
    ctx_.replication_on = schema.replication_on;
    // The old names come from the caller, because state_ already describes the new year.
    write_audit(*ctx_.conn, {state_.user_serial, state_.user_name, state_.company}, QStringLiteral("تغيير"),
                QStringLiteral(" تغيير شركت و سال فعال از ") + old_company_text.trimmed() + QStringLiteral(" - ") +
                    old_year_text.trimmed() + QStringLiteral(" به شركت و سال ") + company_text.trimmed() +
                    QStringLiteral(" - ") + QStringLiteral(" %1").arg(year));
    session_moved();
    r.done = true;
    r.notices << messages::new_year_entered();
    return r;
}

}  // namespace session
