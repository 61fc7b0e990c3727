#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/document_wiring.h"
#include "app/screens.h"
#include "session/login.h"
#include "schema/session_runner.h"
#include "shell/app_start.h"

namespace {

// `--exit-after-start` (used by the test of a normal exit): once the login dialog is up, its
// login button is pressed once, which connects to the server and fiscal year of SERVER.txt and
// brings the database's schema up to date; screens that this opens (the first run's company and
// users screens) are closed unsaved; then the dialog's cancel button ends the program the
// ordinary way, with the session connection open.
void exit_after_start() {
    enum class stage { waiting, pressing, pressed };
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    auto now = std::make_shared<stage>(stage::waiting);
    QObject::connect(timer, &QTimer::timeout, [timer, now] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (modal->objectName() != QLatin1String("pass_word")) {
            if (auto* screen = qobject_cast<QDialog*>(modal)) screen->reject();
            return;
        }
        auto* ok = modal->findChild<QAbstractButton*>(QStringLiteral("ok"));
        auto* cancel = modal->findChild<QAbstractButton*>(QStringLiteral("anseraf"));
        if (!ok || !cancel || *now == stage::pressing) return;
        if (*now == stage::waiting) {
            *now = stage::pressing;
            // From a timer of its own: this one keeps ticking while the press runs, to close the
            // screens it opens (a timer does not fire again while its own handler runs).
            QTimer::singleShot(0, ok, [ok, now] {
                ok->click();  // returns when the server step and the screens it opened are done
                *now = stage::pressed;
            });
            return;
        }
        timer->stop();
        cancel->click();
    });
    timer->start();
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before anything else, so that it needs no display.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("zavlin %s\n", ZAVLIN_VERSION);
            return 0;
        }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zavlin"));
    QApplication::setOrganizationName(QStringLiteral("zavlin"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // The session (its connection and lists) lives inside the application object's lifetime and
    // ends before it: destroyed after Qt has shut down, the connection would call into a Qt SQL
    // that is gone.
    session::program_session session(schema::session_runner());
    install_document_writers();
    install_dashboard_sources();
    install_screen_links();
    register_all_screens();
    set_login_function([](QWidget* parent) {
        switch (session::run_login(parent)) {
        case session::login_outcome::logged_in: return 0;
        case session::login_outcome::cancelled: return login_cancelled;
        case session::login_outcome::failed: break;
        }
        return 1;
    });
    if (QApplication::arguments().contains(QStringLiteral("--exit-after-start"))) exit_after_start();
    return app_start(app);
}
