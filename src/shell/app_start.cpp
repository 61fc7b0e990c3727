#include "shell/app_start.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "library/session_state.h"
#include "shell/main_zavlin.h"
#include "shell/program_folder.h"

namespace {
login_function the_login = nullptr;
}

void set_login_function(login_function login) {
    the_login = login;
}

bool install_persian_qt_texts(QApplication& app) {
    // The buttons and menus that Qt itself labels (OK, Cancel, Yes, No, the edit box's menu,
    // the file dialogs) speak Persian like the rest of the program.
    auto* t = new QTranslator(&app);
    if (!t->load(QStringLiteral("qtbase_fa"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    return app.installTranslator(t);
}

int app_start(QApplication& app) {
    app.setLayoutDirection(Qt::RightToLeft);
    install_persian_qt_texts(app);
    const QString home = resolve_program_folder(app.arguments());
    auto* window = new main_zavlin;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->prepare(home);
    window->show();
    // The login fills the session (connection, company, user, rights) or ends the program.
    // Without a login built in, the menus simply show, every item usable.
    if (the_login) {
        if (!the_login(window)) return 0;
        window->apply_rights(current_session().rights);
        window->after_login();
    }
    return app.exec();
}
