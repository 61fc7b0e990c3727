#include "app/screens.h"
#include "session/login.h"
#include "shell/app_start.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zavlin"));
    QApplication::setOrganizationName(QStringLiteral("zavlin"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    register_all_screens();
    set_login_function(&session::run_login);
    return app_start(app);
}
