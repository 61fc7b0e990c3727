/*
 * Runs the maintenance commands of the command line: filling a year with base data, restoring a
 * backup, and preparing a PostgreSQL server. The arguments become one command_line record, are
 * checked for completeness, and go to a single command function; each of these first reads the
 * server settings from the program folder. Commands report refusals by throwing, and run_tool
 * alone turns load_refusal and db_error into a message and an exit code. The stop flag is shared
 * between the signal handler and the restore's progress callback, the one place where a stop takes
 * effect.
 */
#include "tools/tool_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <csignal>
#include <cstdio>
#include <optional>
#include <termios.h>
#include <unistd.h>

#include "library/help_store.h"
#include "library/work_progress.h"
#include "platform/db/db_error.h"
#include "platform/db/row_set.h"
#include "platform/db/db_settings.h"
#include "platform/io/xlsx_reader.h"
#include "schema/admin/database_backup.h"
#include "session/schema_seam.h"
#include "schema/session_runner.h"
#include "session/server_config.h"
#include "session/server_roles.h"
#include "shell/program_folder.h"
#include "tools/base_data_load.h"

namespace tools {

namespace {

// The literals are decoded as UTF-8, so the Persian text in this file has to stay in that
// encoding.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The exit codes promised in the last line are the ones run_tool returns: 0 done, 1 refused, 2
// wrong command line. Change both together.
QString usage() {
    return u("کاربرد:\n"
             "  zavlin-tools [--home FOLDER] load-base-data WORKBOOK.xlsx [--year YYYY] [--company N]\n"
             "  zavlin-tools [--home FOLDER] restore-backup YYYY FILE1 [FILE2 ...] [--replace]\n"
             "  zavlin-tools [--home FOLDER] setup-server [--login ADMIN] [--year YYYY]\n"
             "  zavlin-tools --help\n"
             "پايان کار: 0 انجام شد، 1 پذيرفته نشد، 2 خط فرمان نادرست\n");
}

// The parsed line. Year and company are optional so that "not given" stays distinct from a number:
// a missing one is looked up later, in SERVER.txt or in the company table. A non-empty wrong stops
// run_tool before any command starts.
struct command_line {
    QString home;
    QString command;
    QStringList positional;
    std::optional<int> year;
    std::optional<int> company;
    QString login;  // setup-server: the server administrator's login
    bool replace = false;
    bool help = false;
    QString wrong;  // what is wrong with the line, when anything
};

// Both limits are included. With 1 to 9999, " 1403 " gives 1403, while "0", "14x", an empty text
// and a number too large for int all give nothing.
std::optional<int> whole(const QString& text, int low, int high) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < low || n > high) return std::nullopt;
    return n;
}

// Options and plain words may come in any order: the first plain word is the command and the later
// ones its positional arguments. Parsing goes on after a mistake, which is only noted in wrong. A
// repeated option keeps its last value.
command_line parse(const QStringList& args) {
    command_line c;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Takes the argument after the option and moves i past it, so that the loop does not read
        // it again as a plain word. In "--year 1403 load-base-data f.xlsx" the 1403 is consumed
        // here and load-base-data becomes the command.
        auto value = [&]() -> QString {
            if (i + 1 < args.size()) return args.at(++i);
            c.wrong = u(" مقدار ") + a + u(" داده نشده است ");
            return QString();
        };
        if (a == QLatin1String("--home")) {
            c.home = value();
        } else if (a == QLatin1String("--year")) {
            c.year = whole(value(), 1, 9999);
            // When the value is missing altogether, value() has already set the more exact
            // message, and this one must not replace it.
            if (!c.year && c.wrong.isEmpty()) c.wrong = u(" سال مالي بايد عدد چهار رقمي باشد ");
        } else if (a == QLatin1String("--company")) {
            c.company = whole(value(), 1, 255);
            if (!c.company && c.wrong.isEmpty()) c.wrong = u(" کد شرکت معتبر نيست ");
        } else if (a == QLatin1String("--login")) {
            c.login = value();
        } else if (a == QLatin1String("--replace")) {
            c.replace = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            c.help = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            c.wrong = u(" گزينه ناشناخته: ") + a;
        } else if (c.command.isEmpty()) {
            c.command = a;
        } else {
            c.positional << a;
        }
    }
    return c;
}

// The server of the program folder's SERVER.txt (its first line) and its login.
struct server_of_folder {
    QString folder;
    session::server_config config;
    db::connection_params server;
};

server_of_folder server_of(const command_line& line) {
    server_of_folder s;
    // The folder lookup gets an argument list as a program would, with the program's name in first
    // place, so --home is passed on in the form it was typed.
    s.folder = line.home.isEmpty() ? resolve_program_folder({QStringLiteral("zavlin-tools")})
                                   : resolve_program_folder({QStringLiteral("zavlin-tools"), QStringLiteral("--home"), line.home});
    const auto config = session::read_server_file(s.folder);
    if (!config || config->servers.isEmpty())
        throw load_refusal(u(" فايل SERVER.txt در پوشه ") + s.folder +
                           u(" وجود ندارد يا نام سرور را ندارد؛ ابتدا برنامه را اجرا کنيد تا ساخته شود "));
    s.config = *config;
    s.server = session::server_params(config->servers.first(), s.folder, db::load_db_settings(s.folder),
                                      config->timeout_seconds());
    // Every connection of these commands starts from this record, and a year nobody has created
    // should not come into being because it was asked for. A restore makes its PostgreSQL database
    // explicitly instead.
    s.server.create_if_missing = false;
    return s;
}

// The year from the command line wins; otherwise the first entry of SERVER.txt that reads as a
// number from 1 to 9999 is taken, and unreadable entries are passed over.
int year_of(const server_of_folder& s, const std::optional<int>& given) {
    if (given) return *given;
    for (const QString& y : s.config.years)
        if (const auto n = whole(y, 1, 9999)) return *n;
    throw load_refusal(u(" سال مالي در فايل SERVER.txt نيامده است؛ آن را با --year بدهيد "));
}

std::unique_ptr<db::connection> open_year(const server_of_folder& s, int year) {
    const db::connection_params p = s.server.for_year(year);
    // A missing local file is refused here with advice on what to do, instead of surfacing as a
    // database error.
    if (p.kind == db::backend::sqlite && !QFileInfo::exists(p.sqlite_path()))
        throw load_refusal(u(" بانک اطلاعاتي سال مالي ") + QString::number(year) + u(" وجود ندارد (") + p.sqlite_path() +
                           u(")؛ ابتدا برنامه را اجرا کنيد و شرکت و کاربر را تعريف کنيد "));
    try {
        return db::connection::open(p);
    } catch (const db::db_error& e) {
        // The error is thrown again with the year added to its message; the native text is kept,
        // because run_tool prints it on a line of its own.
        throw db::db_error(u(" اتصال به بانک اطلاعاتي سال مالي ") + QString::number(year) + u(" برقرار نشد: ") +
                               e.message(),
                           e.native());
    }
}

// Finds the company the rows are loaded for. A given code must exist; without one, the choice is
// made only when it is unambiguous. With companies 1 and 2 on record, --company 2 gives 2,
// --company 3 is refused, and leaving the option out is refused as well.
int the_company(db::connection& c, const std::optional<int>& given) {
    // Checked first, since the query below would fail with a bare database error in a year whose
    // tables were not built.
    if (!c.table_exists(QStringLiteral("company")))
        throw load_refusal(u(" جداول سال مالي ساخته نشده است؛ ابتدا برنامه را اجرا کنيد و شرکت را تعريف کنيد "));
    const db::row_set companies = c.query(QStringLiteral(R"(SELECT "serial" FROM "company" ORDER BY "serial")"));
    if (given) {
        for (int i = 0; i < companies.record_count(); ++i)
            if (companies.value_at(i, 0).toInt() == *given) return *given;
        throw load_refusal(u(" شرکتي با کد ") + QString::number(*given) + u(" تعريف نشده است "));
    }
    if (companies.record_count() == 1) return companies.value_at(0, 0).toInt();
    if (companies.empty()) throw load_refusal(u(" هيچ شرکتي تعريف نشده است؛ ابتدا برنامه را اجرا کنيد و شرکت را تعريف کنيد "));
    throw load_refusal(u(" چند شرکت تعريف شده است؛ کد شرکت را با --company بدهيد "));
}

// What the command's own arguments lack, when anything: a wrong command line.
QString missing_arguments(const command_line& line) {
    if (line.command == QLatin1String("load-base-data") && line.positional.size() != 1)
        return u(" نام فايل اکسل داده نشده است ");
    if (line.command == QLatin1String("restore-backup")) {
        if (line.positional.size() < 2) return u(" سال مالي و فايلهاي پشتيبان داده نشده است ");
        // The range alone would let "99" through, so the length is checked too: the year of a
        // restore is typed with four characters, as in 1403.
        if (!whole(line.positional.first(), 1, 9999) || line.positional.first().trimmed().size() != 4)
            return u(" سال مالي بايد عدد چهار رقمي باشد ");
    }
    return QString();
}

// The workbook is read before the database is opened, so an unreadable file is refused without a
// connection. The counts are printed only after load_base_data has returned, when all the rows are
// written.
int load_command(const command_line& line, QTextStream& out) {
    const server_of_folder s = server_of(line);
    const int year = year_of(s, line.year);
    QString error;
    const auto sheets = io::read_xlsx(line.positional.first(), &error);
    if (!sheets) throw load_refusal(error);
    auto c = open_year(s, year);
    const int company = the_company(*c, line.company);
    const std::vector<loaded_table> loaded = load_base_data(*c, *sheets, company);
    int total = 0;
    for (const loaded_table& t : loaded) {
        out << t.table << u(" : ") << t.rows << u(" رديف") << Qt::endl;
        total += t.rows;
    }
    out << u(" بارگذاري اطلاعات پايه انجام شد: ") << total << u(" رديف در سال مالي ") << year << u(" شرکت ") << company
        << Qt::endl;
    return 0;
}

// A PostgreSQL fiscal-year database to restore into: created when missing, refused when it
// already holds tables.
// Answers whether the database was made here.
bool prepare_postgres_target(const db::connection_params& server, int year) {
    db::connection_params admin = server;
    // The server's own postgres database is used for this connection, because the year's database
    // may not exist yet and CREATE DATABASE has to be issued from another one.
    admin.database = QStringLiteral("postgres");
    auto c = db::connection::open(admin);
    const QString name = QStringLiteral("account%1").arg(year);
    const bool exists = c->scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}).isValid();
    // CREATE DATABASE takes no bound parameters, so the name is put into the text. Building from
    // template0 allows UTF8 even where the server's default template has another encoding.
    if (!exists) {
        // The name is the word and a whole number, never typed text.
        c->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name));
        return true;
    }
    // An existing database is accepted only while its public schema has no tables. The false
    // returned then tells the caller that the database is not its own to drop.
    auto target = db::connection::open(server.for_year(year));
    const QVariant tables = target->scalar(
        QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = 'public'"));
    if (tables.toLongLong() > 0)
        throw load_refusal(u(" بانک اطلاعاتي ") + name +
                           u(" روي سرور وجود دارد و خالي نيست؛ بازيابي فقط در بانک خالي انجام ميشود. ابتدا آن بانک را با ابزار سرور حذف کنيد يا نام ديگري تغيير دهيد "));
    return false;
}

// The database a stopped restore made for itself goes again (the killed pg_restore may still be
// leaving it).
void drop_postgres_target(const db::connection_params& server, int year) {
    // A database cannot be dropped from a connection to itself, hence the postgres database again.
    // FORCE ends sessions still open on the target, which would otherwise make the drop fail.
    db::connection_params admin = server;
    admin.database = QStringLiteral("postgres");
    auto c = db::connection::open(admin);
    c->exec(QStringLiteral("DROP DATABASE IF EXISTS account%1 WITH (FORCE)").arg(year));
}

// A stop asked from the terminal (Ctrl+C) or by the system while a restore runs, taken at its
// next report.
volatile std::sig_atomic_t stop_asked = 0;
// Only the flag is set, since very little may be done inside a signal handler; the progress
// callback acts on it later.
extern "C" void ask_stop(int) { stop_asked = 1; }

// The stop handlers while a restore runs; the earlier ones afterwards.
class stop_on_signal {
public:
    stop_on_signal() {
        // Cleared before the handlers are installed, so that a stop left over from an earlier
        // restore in the same process does not cancel this one.
        stop_asked = 0;
        int_ = std::signal(SIGINT, ask_stop);
        term_ = std::signal(SIGTERM, ask_stop);
    }
    ~stop_on_signal() {
        std::signal(SIGINT, int_);
        std::signal(SIGTERM, term_);
    }
    // A copy would put the earlier handlers back when it was destroyed, while the original still
    // counts on its own being in place.
    stop_on_signal(const stop_on_signal&) = delete;
    stop_on_signal& operator=(const stop_on_signal&) = delete;

private:
    void (*int_)(int) = SIG_DFL;
    void (*term_)(int) = SIG_DFL;
};

// Restores in a fixed order: the files must exist, the whole set is verified, the target is
// checked or created, and only then is anything restored. A refusal at an early step therefore
// leaves the target as it was.
int restore_command(const command_line& line, QTextStream& out) {
    const auto year = whole(line.positional.first(), 1, 9999);
    const QStringList files = line.positional.mid(1);
    for (const QString& f : files)
        if (!QFileInfo(f).isFile()) throw load_refusal(u(" فايل پشتيبان ") + f + u(" وجود ندارد "));
    const server_of_folder s = server_of(line);
    // Must live until the function returns, as it covers both the verification and the restore;
    // every exit, exceptions included, puts the earlier handlers back.
    stop_on_signal stop;
    auto progress = [&out](const QString& stage, int percent) {
        out << stage << u(" ") << percent << u("%") << Qt::endl;
        // The exception carries the stop out through verify_backup or restore_backup. Between two
        // reports a signal has no effect beyond the flag.
        if (stop_asked) throw library::work_cancelled();
    };
    const QString stopped = u(" بازيابي پشتيبان متوقف گرديد و هيچ تغييري ذخيره نشد ");
    // The whole set is proved sound before the target is touched.
    schema::admin::stripe_set_info set;
    try {
        set = schema::admin::verify_backup(files, progress);
    } catch (const library::work_cancelled&) {
        out << stopped << Qt::endl;
        return 1;
    }
    db::connection_params target = s.server.for_year(*year);
    // True only for a database created by this run. A stop must not drop an empty one that was
    // already there.
    bool made = false;
    if (target.kind == db::backend::sqlite) {
        // An existing local file is replaced only on an explicit --replace. On PostgreSQL the same
        // option is refused, since there the target has to be empty.
        if (QFileInfo::exists(target.sqlite_path()) && !line.replace)
            throw load_refusal(u(" فايل ") + target.sqlite_path() +
                               u(" وجود دارد؛ براي جايگزيني آن (پس از بستن برنامه در همه کامپيوترها) --replace را بدهيد "));
    } else {
        if (set.backend != QLatin1String("postgres")) throw load_refusal(u(" اين پشتيبان از نوع ديگري از بانک اطلاعاتي است "));
        if (line.replace) throw load_refusal(u(" --replace فقط براي بانک اطلاعاتي محلي است "));
        made = prepare_postgres_target(s.server, *year);
    }
    try {
        schema::admin::restore_backup(files, target, line.replace, progress);
    } catch (const library::work_cancelled&) {
        if (made) drop_postgres_target(s.server, *year);
        out << stopped << Qt::endl;
        return 1;
    }
    out << u(" بازيابي پشتيبان ") << set.database << u(" (") << set.created << u(") در سال مالي ") << *year
        << u(" انجام شد ") << Qt::endl;
    return 0;
}

// Reads a secret from the terminal without showing it (from the input as it comes when that is
// not a terminal).
QString ask_on_terminal(const QString& prompt) {
    {
        // The prompt goes to the error stream, which keeps standard output for the command's
        // results, and is flushed so that it shows before the wait for input.
        QTextStream err(stderr);
        err << prompt << Qt::flush;
    }
    // The settings are saved before echo is switched off and put back after the line is read. If
    // they cannot be read, or the input is a pipe, the terminal is left alone and the line is read
    // as it comes.
    termios before{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &before) == 0;
    if (terminal) {
        termios quiet = before;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also discards input typed before the prompt, so stray keys do not become part
        // of the secret.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
        QTextStream err(stderr);
        // The user's Enter was not echoed, so the line break is written here.
        err << Qt::endl;
    }
    return line;
}

// A fresh password for the company-list login: 24 letters and digits from the system's source.
QString new_list_password() {
    static const char letters[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    // Subtracting one leaves out the terminating null of the array: of its 58 bytes 57 are
    // characters, and bounded(57) gives an index from 0 to 56. The set omits l, I, O, 0 and 1,
    // which are easily confused when read.
    for (int i = 0; i < 24; ++i) out += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return out;
}

// Sets up a PostgreSQL server for the users' own logins, under the administrator's login asked
// for now: the group and company-list roles, then every fiscal-year database built up to date
// and prepared; the program folder's database.ini then holds the company-list login only.
int setup_server_command(const command_line& line, QTextStream& out, const secret_prompt& ask) {
    const server_of_folder s = server_of(line);
    if (s.server.kind != db::backend::postgres) throw load_refusal(u(" اين دستور فقط براي سرور PostgreSQL است؛ بانک محلي با مجوز فايل خود محافظت ميشود "));
    db::connection_params admin = s.server;
    admin.login = line.login.isEmpty() ? QStringLiteral("postgres") : line.login;
    admin.password = ask(u(" رمز عبور مدير سرور (") + admin.login + u("): "));
    // The settings' alternative password belongs to the stored login, not to the administrator
    // just asked for.
    admin.password_alt.clear();
    admin.database = QStringLiteral("postgres");
    auto server = db::connection::open(admin);
    // Either answer is enough: the roles' own check, or a login that is a superuser or may create
    // roles. The test comes before the first change to the server.
    if (!session::server_roles::manages_user_roles(*server) &&
        !server->scalar(QStringLiteral("SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = current_user")).toBool())
        throw load_refusal(u(" اين ورود اجازه ساخت نقشهاي سرور را ندارد "));
    // Whether the server has a certificate (TLS on), and whether it slows down wrong passwords.
    const bool tls = server->scalar(QStringLiteral("SELECT current_setting('ssl') = 'on'")).toBool();
    // A second's wait after each wrong password at the server, from its next start.
    const session::server_roles::sign_in_delay delay = session::server_roles::slow_down_wrong_passwords(*server, 1000);
    const QString list_login = QString::fromLatin1(session::server_roles::list_role);
    // Each run draws a new password and writes it to database.ini at the end, so the file has to
    // be copied to the users' computers again after a repeated run.
    const QString list_password = new_list_password();
    session::server_roles::prepare_server(*server, list_login, list_password);
    const db::row_set years = server->query(
        QStringLiteral("SELECT datname FROM pg_database WHERE datname ~ '^account[0-9]{4}$' ORDER BY datname"));
    // The help topics' database, shared by the years, where the server has one: every clerk
    // reads it, the help authors write it.
    if (std::unique_ptr<db::connection> help = open_help_database(*server))
        session::server_roles::prepare_help_database(*help);
    server.reset();
    // The schema runner is installed before the loop, ahead of the first run_schema_sequence.
    session::set_schema_runner(schema::session_runner());
    for (int i = 0; i < years.record_count(); ++i) {
        // The seven letters of "account" are cut off, so "account1403" gives 1403; the pattern in
        // the query guarantees four digits after them.
        const int year = years.value_at(i, 0).toString().mid(7).toInt();
        if (line.year && *line.year != year) continue;  // --year: that fiscal year alone
        auto c = db::connection::open(admin.for_year(year));
        // The tables are brought up to date before the roles are prepared on them. Both steps run
        // under the administrator's login, not the new one.
        session::run_schema_sequence(*c, session::schema_caller::login);
        session::server_roles::prepare_database(*c, list_login);
        out << u(" سال مالي ") << year << u(" آماده شد ") << Qt::endl;
    }
    // The stored settings are loaded and only some fields replaced, so everything else in
    // database.ini is kept. An error in any year above leaves the file as it was.
    db::db_settings settings = db::load_db_settings(s.folder);
    // The port the server was reached on, whether SERVER.txt names it or the settings did.
    settings.port = s.server.port;
    settings.login = list_login;
    settings.password = list_password;
    settings.password_alt.clear();
    // With a certificate, every client checks it against the root certificate beside database.ini
    // and binds its sign-in to the channel.
    if (tls) {
        settings.ssl_mode = QStringLiteral("verify-full");
        settings.channel_binding = QStringLiteral("require");
        // A certificate path already set in the settings is kept; root.crt in the program folder
        // is only the fallback.
        if (settings.ssl_root_cert.isEmpty()) settings.ssl_root_cert = QDir(s.folder).filePath(QStringLiteral("root.crt"));
    }
    if (!db::save_db_settings(s.folder, settings))
        throw load_refusal(u(" فايل database.ini در پوشه ") + s.folder + u(" نوشته نشد "));
    out << u(" سرور آماده شد. فايلهاي SERVER.txt و database.ini پوشه ") << s.folder
        << u(" را به پوشه برنامه در کامپيوتر هر کاربر کپي کنيد؛ ورود هر کاربر با نام و رمز خود اوست ") << Qt::endl;
    if (tls)
        out << u(" گواهي سرور بررسي ميشود: گواهي ريشه اي را که گواهي سرور را امضا کرده است در فايل ") << settings.ssl_root_cert
            << u(" بگذاريد و با database.ini به کامپيوتر هر کاربر کپي کنيد ") << Qt::endl;
    else
        out << u(" سرور گواهي ندارد و برنامه از کامپيوترهاي ديگر به آن وصل نميشود: ssl = on و ssl_cert_file و ssl_key_file را "
                 "در postgresql.conf سرور بنويسيد، سرور را دوباره راه اندازي کنيد و اين دستور را دوباره اجرا کنيد ")
            << Qt::endl;
    // The two answers that need something from the administrator get a message, a restart or an
    // edit of the server's configuration; any other result is passed over in silence.
    if (delay == session::server_roles::sign_in_delay::at_restart)
        out << u(" سرور پس از هر رمز نادرست يک ثانيه صبر ميکند (auth_delay)، از راه اندازي دوباره آن به بعد: سرور را دوباره راه اندازي کنيد ")
            << Qt::endl;
    else if (delay == session::server_roles::sign_in_delay::not_set)
        out << u(" براي کند کردن حدس رمز در خود سرور، shared_preload_libraries = 'auth_delay' و auth_delay.milliseconds = 1000 "
                 "را در postgresql.conf سرور بنويسيد و سرور را دوباره راه اندازي کنيد ")
            << Qt::endl;
    return 0;
}

}  // namespace

// The usual entry, which asks for secrets on the terminal; the overload below takes the prompt as
// a parameter, so a caller can supply the answer another way.
int run_tool(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    return run_tool(arguments, out, err, ask_on_terminal);
}

int run_tool(const QStringList& arguments, QTextStream& out, QTextStream& err, const secret_prompt& ask) {
    command_line line = parse(arguments);
    // Help is given only for an otherwise correct line: "--help --foo" reports the unknown option
    // and returns 2.
    if (line.help && line.wrong.isEmpty()) {
        out << usage();
        return 0;
    }
    // Missing arguments are looked for only when parsing found no mistake, so the first kind of
    // error is not overwritten.
    if (line.wrong.isEmpty()) line.wrong = missing_arguments(line);
    if (!line.wrong.isEmpty()) {
        err << line.wrong << Qt::endl << usage();
        return 2;
    }
    // Commands throw from any depth, and both expected kinds end here with exit code 1; a database
    // error also shows the driver's own text when there is one.
    try {
        if (line.command == QLatin1String("load-base-data")) return load_command(line, out);
        if (line.command == QLatin1String("restore-backup")) return restore_command(line, out);
        if (line.command == QLatin1String("setup-server")) return setup_server_command(line, out, ask);
    } catch (const load_refusal& r) {
        err << r.message() << Qt::endl;
        return 1;
    } catch (const db::db_error& e) {
        err << e.message() << Qt::endl;
        if (!e.native().isEmpty()) err << e.native() << Qt::endl;
        return 1;
    }
    // Reached when the command is empty or unknown, which counts as a wrong command line.
    err << usage();
    return 2;
}

}  // namespace tools
