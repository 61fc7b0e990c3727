#include <QApplication>
#include <QFont>
#include <QMainWindow>

#ifdef ZAVLIN_HAVE_SHELL
#include "shell/app_start.h"
#endif
#ifdef ZAVLIN_HAVE_LOGIN
#include "session/login.h"
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zavlin"));
    QApplication::setOrganizationName(QStringLiteral("zavlin"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
#ifdef ZAVLIN_HAVE_SHELL
#ifdef ZAVLIN_HAVE_LOGIN
    set_login_function(&session::run_login);
#endif
    return app_start(app);
#else
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("زاولین"));
    w.resize(1024, 700);
    w.show();
    return app.exec();
#endif
}
