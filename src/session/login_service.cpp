/*
 * Takes a user from the login dialog to a filled session in two steps. server_step opens the
 * fiscal year's database and must succeed first, because user_step, first_run and companies all
 * work through the connection it leaves in the login context. user_step then settles a first run,
 * the lock and the password before set_up_session fills the state. Servers where users have their
 * own database roles take a second path, on which the connection is replaced by the user's own and
 * an administrator's login is asked for when the schema or a database has to be made. The context
 * owns the connection; the session state only points at it.
 */
#include "session/login_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "library/error_report.h"
#include "platform/db/db_error.h"
#include "session/audit_log.h"
#include "session/login_attempts.h"
#include "session/login_rules.h"
#include "session/schema_seam.h"
#include "session/server_roles.h"
#include "session/session_clock.h"
#include "session/year_opening.h"

namespace session {

// Surrounding blanks are dropped and only the digits 0 to 9 count: " 1403 " gives 1403, while
// "403", "14031" and "140a" give 0. The text "0000" also gives 0 and is refused like a malformed
// year.
int year_of(const QString& text) {
    static const QRegularExpression four(QStringLiteral("^[0-9]{4}$"));
    const QString t = text.trimmed();
    return four.match(t).hasMatch() ? t.toInt() : 0;
}

login_service::login_service(session_state& state, login_context& ctx, QString program_folder, db::db_settings settings)
    : state_(state), ctx_(ctx), program_folder_(std::move(program_folder)), settings_(std::move(settings)) {}

QString login_service::server_step(const QString& server_name, const QString& year_text, const QString& timeout_text) {
    ctx_.server_name = server_name.trimmed();
    const int year = year_of(year_text);
    if (year == 0) return QStringLiteral(" سال مالي بايد عددي چهار رقمي باشد ");
    bool ok = false;
    const int timeout = timeout_text.trimmed().toInt(&ok);
    // A timeout that is empty, not a number or not positive is passed as 0: "30" gives 30, "abc"
    // and "-5" give 0.
    ctx_.server = server_params(ctx_.server_name, program_folder_, settings_, ok && timeout > 0 ? timeout : 0);
    std::unique_ptr<db::connection> conn;
    try {
        conn = open_fiscal_year(ctx_.server, year);
    } catch (const db::db_error& e) {
        try {
            conn = year_made_by_admin(year);
        } catch (const db::db_error& admin_failed) {
            return connection_failed(admin_failed);
        }
        // No connection and no exception means the administrator's way did not apply or was
        // declined, so the first error is the one recorded. An error thrown on that way is
        // recorded in its place.
        if (!conn) return connection_failed(e);
    }
    // A failed build or upgrade is reported and the dialog stays at the server step; what the
    // schema layer finished stays, and the next press runs the sequence again. The company-list
    // login of a server whose users have roles of their own builds nothing: the user's sign-in
    // runs the sequence under his role.
    schema_outcome schema;
    try {
        // The flag is tested first because year_made_by_admin has already run the schema sequence
        // on this connection. In both cases that skip the sequence, schema keeps its default
        // values.
        ctx_.by_user_role = first_run_as_admin_ || server_roles::signs_in_by_user_role(*conn);
        if (!ctx_.by_user_role) schema = run_schema_sequence(*conn, schema_caller::login);
    } catch (const db::db_error& e) {
        return e.message();
    } catch (const std::exception&) {
        return QStringLiteral("ساخت يا بروز آوري جداول بانک اطلاعاتي انجام نشد");
    }
    // Assigning ctx_.conn destroys the connection held before, so the state's pointer is cleared
    // first and set again only once the new owner is in place. Nothing of the session is changed
    // before this point when a step above fails, apart from the context's server fields and
    // by_user_role.
    state_.conn = nullptr;
    ctx_.conn = std::move(conn);
    state_.conn = ctx_.conn.get();
    ctx_.timeout_text = timeout_text;
    state_.server_name = ctx_.server_name;
    state_.server_timeout_text = timeout_text;
    state_.fiscal_year = year;
    state_.program_folder = program_folder_;
    ctx_.replication_on = schema.replication_on;
    return QString();
}

QString login_service::connection_failed(const db::db_error& e) const {
    // The user is told what the login says of every failed connection; what the server said
    // (unreachable, the login refused, the year missing) is kept in the error file beside the
    // program for whoever looks after the installation.
    error_info info = error_from_exception(std::make_exception_ptr(e), QStringLiteral("pass_word"));
    // The scrubbing has to come before the write, as the file keeps the description it is given.
    info.description = scrub_secrets(info.description, {ctx_.server.password, ctx_.server.password_alt});
    write_error_file(program_folder_, info);
    return messages::connection_failure();
}

// Works out why the year could not be opened before asking anyone: it connects with the same login
// to the maintenance database postgres, which does not depend on the year. A null result tells
// server_step to report its first error; errors after the administrator's login is given are
// thrown to it.
std::unique_ptr<db::connection> login_service::year_made_by_admin(int year) {
    if (!ask_admin_ || ctx_.server.kind != db::backend::postgres) return nullptr;
    const db::connection_params year_params = ctx_.server.for_year(year);
    {
        db::connection_params maintenance = ctx_.server;
        maintenance.database = QStringLiteral("postgres");
        std::unique_ptr<db::connection> list;
        try {
            list = db::connection::open(maintenance);
        } catch (const db::db_error&) {
            return nullptr;  // the server or the login itself failed: the first message says so
        }
        if (!server_roles::signs_in_by_user_role(*list)) return nullptr;
        // A row means the year's database exists, so the failure had another cause and making the
        // year is no answer to it.
        if (list->scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {year_params.database}).isValid())
            return nullptr;
    }
    const auto who = ask_admin_(QStringLiteral(" بانک اطلاعاتي سال مالي %1 روي سرور وجود ندارد؛ براي ساختن آن ورود مدير سرور لازم است ")
                                    .arg(year));
    if (!who) return nullptr;
    db::connection_params admin_server = ctx_.server;
    admin_server.login = who->login.trimmed();
    admin_server.password = who->password;
    // The alternative password belongs to the settings' login and must not be tried with the
    // administrator's name.
    admin_server.password_alt.clear();
    std::unique_ptr<db::connection> admin = open_fiscal_year(admin_server, year);
    run_schema_sequence(*admin, schema_caller::login);
    server_roles::prepare_database(*admin, settings_.login);
    // A new year has no company: its first run goes on through the same login.
    first_run_as_admin_ = true;
    return admin;
}

// Makes up to three runs: the user's, the administrator's, and the user's again. Any db_error of
// the first run leads to the question, and when nobody can be asked or the question is declined,
// that first error is the answer.
QString login_service::run_schema_as_user(db::connection& conn, schema_caller who, int company) {
    try {
        run_schema_sequence(conn, who, company);
        return QString();
    } catch (const db::db_error& e) {
        if (!ask_admin_) return e.message();
        const auto admin_login =
            ask_admin_(QStringLiteral(" ساختار بانک اطلاعاتي بايد بروز آوري شود؛ براي اين کار ورود مدير سرور لازم است "));
        if (!admin_login) return e.message();
        // The administrator's connection lives only inside this block, so it is closed before the
        // user's run is repeated.
        try {
            const std::unique_ptr<db::connection> admin = open_as_admin(conn.params(), *admin_login);
            run_schema_sequence(*admin, who, company);
            server_roles::prepare_database(*admin, settings_.login);
        } catch (const db::db_error& admin_failed) {
            return admin_failed.message();
        }
    }
    try {
        run_schema_sequence(conn, who, company);
    } catch (const db::db_error& e) {
        return e.message();
    }
    return QString();
}

// Called at the start of every user_step, so it must find nothing to do on a server already set
// up. An empty result, with neither screens nor message, lets the sign-in go on; a message alone
// stops it.
login_service::first_run_screens login_service::first_run() {
    first_run_screens out;
    // The company-list login can tell nothing of the users: a server with companies was set up
    // by its administrator, and one without is set up now under his login.
    if (ctx_.by_user_role && !first_run_as_admin_) {
        // Declining the question, having no one to ask and finding companies listed all give the
        // empty result, and the ordinary sign-in then decides.
        if (!ask_admin_ || !listed_companies(*ctx_.conn).empty()) return out;
        const auto who = ask_admin_(QStringLiteral(" اين سرور هنوز شرکتي ندارد؛ تعريف اولين شرکت و کاربر با ورود مدير سرور انجام ميشود "));
        if (!who) return out;
        try {
            auto admin = open_as_admin(ctx_.conn->params(), *who);
            // A login that opens the database need not be an administrator's. The test comes
            // before the schema run and the change of connection, so a refused login leaves the
            // session as it was.
            if (!admin->scalar(QStringLiteral("SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = current_user"))
                     .toBool()) {
                out.message = not_an_administrator(who->login);
                return out;
            }
            // A database not yet prepared for the users' roles is prepared now.
            run_schema_sequence(*admin, schema_caller::login);
            server_roles::prepare_database(*admin, settings_.login);
            // The same order as in server_step: the pointer in the state is dropped before its
            // connection is destroyed.
            state_.conn = nullptr;
            ctx_.conn = std::move(admin);
            state_.conn = ctx_.conn.get();
            first_run_as_admin_ = true;
        } catch (const db::db_error& e) {
            out.message = e.message();
            return out;
        }
    }
    // Without a company both screens are needed, whether or not users exist, because a user is
    // looked up within a company.
    if (!user_store::has_companies(*ctx_.conn)) {
        out.company_screen = true;
        out.users_screen = true;
    } else if (!user_store::has_users(*ctx_.conn)) {
        out.users_screen = true;
    }
    if (out.any()) state_.zoom = 12;
    return out;
}

std::vector<company_entry> login_service::companies() {
    // The company-list login reads the names through the view only; on other servers the company
    // table is read directly.
    if (!ctx_.by_user_role) return company_store::list(*ctx_.conn);
    return listed_companies(*ctx_.conn);
}

std::vector<company_entry> login_service::listed_companies(db::connection& conn) {
    std::vector<company_entry> out;
    // A database not yet prepared for the users' roles lists nothing.
    if (!conn.scalar(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"),
                     {QStringLiteral("public.") + QString::fromLatin1(server_roles::company_names_view)})
             .toBool())
        return out;
    QSqlQuery q = conn.exec(QStringLiteral(R"(SELECT "serial", "name" FROM %1 ORDER BY "serial")")
                                .arg(conn.sql().quote(QString::fromLatin1(server_roles::company_names_view))));
    while (q.next()) out.push_back({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return out;
}

// Starts from the server's parameters and replaces whatever belongs to the settings' login. The
// alternative password is cleared so that it cannot stand in for the one typed, and
// create_if_missing is off so that a sign-in never makes a database.
std::unique_ptr<db::connection> login_service::open_own_role(int year, int company, const QString& name,
                                                             const QString& password) {
    db::connection_params own = ctx_.server.for_year(year);
    own.login = server_roles::user_role(company, name);
    own.password = password.trimmed();
    own.password_alt.clear();
    own.create_if_missing = false;
    return db::connection::open(own);
}

// The server itself checks the password here, by accepting or refusing the role's connection. The
// new connection stays local until the schema run has succeeded, so a failure leaves the
// company-list connection in place.
login_service::user_result login_service::sign_in_by_role(const QString& typed_name, const QString& typed_password,
                                                          int company) {
    user_result r;
    std::unique_ptr<db::connection> conn;
    try {
        conn = open_own_role(state_.fiscal_year, company, typed_name, typed_password);
    } catch (const db::db_error&) {
        // An unknown name, a wrong password and a disabled role are one refusal to the client.
        login_attempts::count_failure(*ctx_.conn, company, typed_name);
        r.message = messages::wrong_password();
        return r;
    }
    r.message = run_schema_as_user(*conn, schema_caller::login, 0);
    // The outcome still has its default, wrong_password, so user_step hands this result back with
    // the schema's message.
    if (!r.message.isEmpty()) return r;
    // Cleared through the company-list connection, which the lines below destroy; that is also the
    // connection the failures were counted on.
    login_attempts::clear(*ctx_.conn, company, typed_name);
    state_.conn = nullptr;
    ctx_.conn = std::move(conn);
    state_.conn = ctx_.conn.get();
    r.what = user_result::outcome::logged_in;
    return r;
}

// The order of the checks matters: first run, lock, password, disabled user, set-up, schema
// corrections. Each refusal returns at once, and only the last lines set logged_in.
login_service::user_result login_service::user_step(const QString& typed_name, const QString& typed_password,
                                                    int company, const QString& keyboard_result) {
    user_result r;
    if (const first_run_screens first = first_run(); first.any()) {
        r.what = user_result::outcome::first_run;
        r.message = messages::wrong_password();
        r.show_company_screen = first.company_screen;
        r.show_users_screen = first.users_screen;
        return r;
    } else if (!first.message.isEmpty()) {
        r.what = user_result::outcome::wrong_password;
        r.message = first.message;
        return r;
    }
    // Asked before the password is looked at, so a locked name is refused with the right password
    // too and the attempt adds nothing to the count.
    if (const int minutes = login_attempts::locked_minutes(*ctx_.conn, company, typed_name); minutes > 0) {
        r.what = user_result::outcome::locked;
        r.message = messages::login_locked(minutes);
        // The company-list login writes no audit rows.
        if (!ctx_.by_user_role)
            write_audit(*ctx_.conn, {0, typed_name.trimmed(), company}, QStringLiteral("اخطار"), r.message.simplified());
        return r;
    }
    // A successful sign-in here replaces ctx_.conn, so a reference to the connection must be taken
    // only afterwards; one taken earlier would point at a destroyed object.
    if (ctx_.by_user_role) {
        const user_result signed_in = sign_in_by_role(typed_name, typed_password, company);
        if (signed_in.what != user_result::outcome::logged_in) return signed_in;
    }
    // From here on the session's connection: the user's own role's when he signed in with it.
    db::connection& conn = *ctx_.conn;
    // find_signed_in takes no password because the server has already accepted it for the role.
    const auto user = ctx_.by_user_role ? user_store::find_signed_in(conn, company, typed_name)
                                        : user_store::find_user(conn, company, typed_name, typed_password);
    // The audit row carries serial 0 and the name as typed, since no user was found to take them
    // from.
    if (!user) {
        login_attempts::count_failure(conn, company, typed_name);
        r.what = user_result::outcome::wrong_password;
        r.message = messages::wrong_password();
        write_audit(conn, {0, typed_name.trimmed(), company}, QStringLiteral("اخطار"),
                    messages::wrong_password().simplified());
        return r;
    }
    // The password was right, so the failures are forgotten even when the user turns out to be
    // disabled just below.
    login_attempts::clear(conn, company, typed_name);
    // The field reads the opposite of its name: 1 marks a disabled user, and any other value lets
    // him in.
    if (user->active == 1) {
        r.what = user_result::outcome::disabled;
        r.message = messages::disabled_user();
        write_audit(conn, {user->serial, user->name, user->company}, QStringLiteral("اخطار"),
                    messages::disabled_user().trimmed());
        return r;
    }
    // Runs before the company's schema corrections, so the state is already filled if those fail;
    // the caller must go by the outcome, and the next press fills it again.
    set_up_session(conn, *user, user->company, session_move::login);
    // The server step ran before the company was known; the corrections of the active company
    // run now. A failure keeps the login at the user step with the schema's message, and the
    // next press tries again.
    if (ctx_.by_user_role) {
        r.message = run_schema_as_user(conn, schema_caller::login_company, user->company);
        if (!r.message.isEmpty()) return r;
    } else {
        try {
            run_schema_sequence(conn, schema_caller::login_company, user->company);
        } catch (const db::db_error& e) {
            r.what = user_result::outcome::wrong_password;
            r.message = e.message();
            return r;
        }
    }
    // The shared lists are read from the company's data as the corrections left it.
    ctx_.lookups.bind(conn, user->company);
    ctx_.keyboard_check = keyboard_result;
    ctx_.temp_folder = QDir::tempPath();
    state_.today = server_today_jalali(conn);
    // The serial, name and company come from the state, so set_up_session has to have run.
    write_login_audit(conn, {state_.user_serial, state_.user_name, state_.company}, keyboard_result);
    r.what = user_result::outcome::logged_in;
    return r;
}

void login_service::set_up_session(db::connection& conn, const found_user& user, int company, session_move move) {
    // A year change stays within the same company, so its report lines and logo are kept; the
    // company name is still read again when the company is found.
    const bool read_company_details = move != session_move::year_change;
    state_.company = company;
    state_.user_serial = user.serial;
    state_.user_name = user.name;
    // A sign-in, company or year change, each with the password, starts the guesses anew.
    state_.old_password_misses = 0;
    state_.zoom = user.zarib_resize;
    ctx_.computer_name = user.computer_name;
    ctx_.backup_place = user.backup_place;
    state_.backup_folder = user.backup_place;
    ctx_.background_set = user.background_set;
    if (const auto c = company_store::load(conn, company)) {
        state_.company_name = c->name;
        if (read_company_details) {
            state_.report_line1 = c->description1;
            state_.report_line2 = c->description2;
            state_.report_line3 = c->description3;
            ctx_.company_arm = c->arm;
            state_.company_arm = c->arm;
        }
    } else if (read_company_details) {
        // With no company row, the former company's texts are emptied so that they do not appear
        // under the new one.
        state_.company_name.clear();
        state_.report_line1.clear();
        state_.report_line2.clear();
        state_.report_line3.clear();
        ctx_.company_arm.clear();
        state_.company_arm.clear();
    }
    if (move != session_move::year_change)
        state_.inbox_alarm_time =
            user_store::inbox_alarm_period(conn, company, user.name, move == session_move::company_change);
    state_.inbox_alarm_ticks = 1;
    make_folders(user.serial, move == session_move::login);
    // Rights are read for the company passed in, which need not be the one stored with the user.
    state_.rights = user_store::rights_of(conn, user.serial, company);
}

void login_service::make_folders(int user_serial, bool with_automation) {
    const QString instance = QStringLiteral("Default");
    QDir root(program_folder_);
    // Only the report layouts are kept apart by user: serial 7 gets layout_report/Default-7, while
    // layout_print/Default and export_place/Default are shared by all users of this program
    // folder.
    state_.layout_report_folder = root.filePath(QStringLiteral("layout_report/%1-%2").arg(instance).arg(user_serial));
    state_.layout_print_folder = root.filePath(QStringLiteral("layout_print/") + instance);
    state_.export_folder = root.filePath(QStringLiteral("export_place/") + instance);
    // mkpath makes missing parent folders as well and accepts a folder that exists, so repeated
    // calls do no harm.
    for (const QString& f : {state_.layout_report_folder, state_.layout_print_folder, state_.export_folder})
        QDir().mkpath(f);
    if (with_automation)
        for (const char* f : {"automation", "automation/report", "automation/fish", "automation/email"})
            QDir().mkpath(root.filePath(QString::fromLatin1(f)));
}

}  // namespace session
