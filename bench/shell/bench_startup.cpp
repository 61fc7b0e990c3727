// Start-up time: from process start to the login dialog shown, and to the main window after a
// scripted login on a database with 10,000 items and 10,000 persons; a bare Qt program that
// shows one empty dialog is the floor. Each figure is the median of five runs of a fresh
// process; the parent times each child from its start to the line the child prints.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "login_bench_data.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "session/company_store.h"
#include "session/login.h"
#include "session/login_service.h"
#include "session/pass_word.h"
#include "session/rights_catalogue.h"
#include "session/schema_seam.h"
#include "schema/session_runner.h"
#include "session/session_prompts.h"
#include "session/user_store.h"
#include "shell/main_zavlin.h"
#include "shell/shell_prompts.h"

namespace {

const char* const password = "10025";

// Nothing is asked of a person during the run; a message means the scripted login failed.
struct quiet_user_prompts : user_prompts {
    // Goes to standard error, which time_child() collects and prints when the child fails;
    // standard output carries only the lines the parent parses.
    void message(QWidget*, const QString& text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    void notice(QWidget*, const QString&) override {}
    bool yes_no(QWidget*, const QString&) override { return false; }
    void error(QWidget*, const std::exception_ptr&, const QString& source) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(source));
    }
};

struct quiet_session_prompts : session::session_prompts {
    // Returns at once, as a nested event loop would wait for a person who is not there.
    void run_modal(QDialog*) override {}
    QString pick_folder(QWidget*, const QString&, const QString&) override { return QString(); }
};

// Every question is answered at once with an empty, false or zero result, so no step of the run
// can block.
struct quiet_shell_prompts : shell_prompts {
    QString pick_folder(const QString&, const QString&) override { return {}; }
    bool ask_search(search_answers&, bool) override { return false; }
    int run_chooser(const QString&) override { return 0; }
    void run_comment(QWidget*, const QString&) override {}
    std::optional<font_choice> choose_font(const std::optional<font_choice>&) override { return std::nullopt; }
    std::optional<chart_request> ask_chart(const std::vector<QString>&, const QString&) override {
        return std::nullopt;
    }
    void show_sum(const QString&) override {}
};

// Standard output is a pipe to the parent and therefore fully buffered. Without the flush the line
// would not arrive when it is printed, and _exit() would lose it.
void say(const char* what) {
    std::printf("%s\n", what);
    std::fflush(stdout);
}

// The child that starts like the program: main window, login dialog shown, scripted login,
// main window ready.
int run_app(QApplication& app, const QString& home) {
    // Static, because the prompts are registered by address and must outlive the code that uses
    // them.
    static quiet_session_prompts session_quiet;
    session::set_prompts(&session_quiet);
    static quiet_user_prompts user_quiet;
    set_active_prompts(&user_quiet);
    auto* window = new main_zavlin;
    window->set_prompts(std::make_unique<quiet_shell_prompts>());
    window->prepare(home);
    window->show();
    session::program_session program(schema::session_runner());
    session::register_session_screens();
    session::pass_word dialog(current_session(), program.login(), home, window);
    dialog.short_date = [] { return QStringLiteral("1403/01/01"); };
    if (!dialog.load()) return 2;
    dialog.show();
    // show() alone leaves events waiting; handling them here puts the dialog's first display into
    // the login time.
    QApplication::processEvents();
    say("login");
    dialog.press_ok();  // server and fiscal year
    // The fields are found by object name, so these names must match those the dialog sets.
    dialog.findChild<QLineEdit*>(QStringLiteral("user_name"))->setText(QStringLiteral("كاربر 25"));
    dialog.findChild<QLineEdit*>(QStringLiteral("password"))->setText(QString::fromLatin1(password));
    dialog.press_ok();  // user name, password and company
    if (!dialog.logged_in()) return 3;
    dialog.hide();
    // Rights, the work after login and one more round of events all come before the "main" line,
    // so they count in main_ms.
    window->apply_rights(current_session().rights);
    window->after_login();
    window->on_activated();
    QApplication::processEvents();
    say("main");
    // Read after "main" has been sent, so that reading the memory does not lengthen the time.
    std::printf("rss %.3f\n", bench::peak_rss_mb());
    std::fflush(stdout);
    app.processEvents();
    _exit(0);  // the measured part is over; skip the orderly teardown
}

int run_floor(QApplication&) {
    QDialog d;
    d.show();
    QApplication::processEvents();
    // The same word as in run_app(), so time_child() reads both kinds of child alike.
    say("login");
    _exit(0);
}

// A time of -1 means that the child never printed that line.
struct child_times {
    double login_ms = -1;
    double main_ms = -1;
    double rss_mb = 0;
};

// Starts one child and stamps each line when it is read. The clock starts before the process does,
// so creating the process and loading its libraries are included.
child_times time_child(const QString& program, const QStringList& args) {
    child_times t;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A platform already chosen in the environment is kept; otherwise offscreen lets the run work
    // without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")));
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.start(program, args);
    QByteArray buffer;
    // Goes on after the child has ended while output is still unread, so the last lines are not
    // lost.
    while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
        // Returns as soon as data arrives; 100 ms is only the longest wait, not the precision of
        // the times.
        p.waitForReadyRead(100);
        buffer += p.readAllStandardOutput();
        // A read may end in the middle of a line. From "login\nma" the first line is taken and
        // "ma" stays in the buffer until its rest arrives.
        while (buffer.contains('\n')) {
            const int n = buffer.indexOf('\n');
            const QByteArray line = buffer.left(n).trimmed();
            buffer.remove(0, n + 1);
            const double now = double(clock.nsecsElapsed()) / 1e6;
            if (line == "login")
                t.login_ms = now;
            else if (line == "main")
                t.main_ms = now;
            else if (line.startsWith("rss "))
                t.rss_mb = line.mid(4).toDouble();
        }
        // A child that hangs is killed after two minutes; a time it had not reported stays at -1.
        if (clock.elapsed() > 120000) {
            p.kill();
            break;
        }
        if (p.state() == QProcess::NotRunning && p.bytesAvailable() == 0) break;
    }
    p.waitForFinished(5000);
    const QByteArray err = p.readAllStandardError();
    // The floor child prints no "main" line, so that one is required only of --app. The arguments
    // must not be empty.
    if (t.login_ms < 0 || (args.first() == QLatin1String("--app") && t.main_ms < 0))
        std::fprintf(stderr, "bench_startup: child failed (exit %d): %s\n", p.exitCode(), err.constData());
    return t;
}

// Takes a copy, so the caller's order is kept. Five values give the third smallest, an even count
// gives the upper of the two middle ones, and none gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // Copied before any application object exists, because the arguments decide which kind is made
    // and QApplication may remove some from argv.
    const QStringList args = [&] {
        QStringList a;
        for (int i = 0; i < argc; ++i) a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    if (args.size() >= 2 && args[1] == QLatin1String("--floor")) {
        QApplication app(argc, argv);
        return run_floor(app);
    }
    if (args.size() >= 3 && args[1] == QLatin1String("--app")) {
        QApplication app(argc, argv);
        QApplication::setLayoutDirection(Qt::RightToLeft);
        return run_app(app, args[2]);
    }

    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    const QString data = QDir(home.path()).filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    const int year = 1403;
    try {
        // The database is built as the program's login builds it.
        session::set_schema_runner(schema::session_runner());
        db::connection_params server;
        server.kind = db::backend::sqlite;
        server.folder = data;
        server.create_if_missing = true;
        // The connection ends with the try block, before any child opens the same file.
        auto c = db::connection::open(server.for_year(year));
        session::run_schema_sequence(*c, session::schema_caller::login);
        bench::fill_login_database(*c);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_startup: %s\n", e.what());
        return 1;
    }
    QFile server_file(QDir(home.path()).filePath(QStringLiteral("SERVER.txt")));
    server_file.open(QIODevice::WriteOnly);
    // Three lines: the data folder, the year and 30. The file is closed before the first child
    // starts, so its content is complete by then.
    server_file.write((data + QStringLiteral("\n%1\n30\n").arg(year)).toUtf8());
    server_file.close();

    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> floor, login, main_ms, rss;
    for (int run = 0; run < bench::size(5, 1); ++run) {
        // Floor and program runs alternate, so a slow change in the machine's load touches both
        // sets of figures.
        floor.push_back(time_child(self, {QStringLiteral("--floor")}).login_ms);
        const child_times t = time_child(self, {QStringLiteral("--app"), home.path()});
        // One failed program run ends the benchmark, so the vectors hold only complete runs and
        // are not empty when the largest is taken below.
        if (t.main_ms < 0) return 1;
        login.push_back(t.login_ms);
        main_ms.push_back(t.main_ms);
        rss.push_back(t.rss_mb);
    }
    const double f = median(floor), l = median(login), m = median(main_ms);
    bench::print("floor_ms", f, "ms");
    bench::print("login_ms", l, "ms");
    bench::print("main_ms", m, "ms");
    // Memory is reported as the largest of the runs, not as their median.
    bench::print("app_peak_rss_mb", *std::max_element(rss.begin(), rss.end()), "MB");
    // With a login of 300 ms and a floor of 120 ms this prints 2.5; a floor that is not positive
    // gives 0 instead of a division.
    bench::print("login_ratio", f > 0 ? l / f : 0);
    return 0;
}
