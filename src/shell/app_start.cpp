#include "shell/app_start.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QTranslator>

#include "library/session_state.h"
#include "shell/main_zavlin.h"
#include "shell/program_folder.h"
#include "platform/widgets/input_rules.h"

namespace {
login_function the_login = nullptr;

// Qt's plain-text boxes lay every paragraph out from the left, whatever the widget's direction;
// in a right-to-left screen their text is set from the right edge like every other box's. And
// Tab in a remarks box moves on to the next control, as in every other box, instead of typing a
// tab character that would keep a clerk who types all day inside the box.
class plain_text_aligner : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Polish || e->type() == QEvent::LayoutDirectionChange)
            if (auto* box = qobject_cast<QPlainTextEdit*>(watched)) align_plain_text(box);
        if (e->type() == QEvent::Polish) {
            if (auto* box = qobject_cast<QPlainTextEdit*>(watched)) box->setTabChangesFocus(true);
            if (auto* box = qobject_cast<QTextEdit*>(watched)) box->setTabChangesFocus(true);
        }
        return QObject::eventFilter(watched, e);
    }
};
}  // namespace

void align_plain_text(QPlainTextEdit* box) {
    if (!box || !box->document()) return;
    QTextOption option = box->document()->defaultTextOption();
    const Qt::Alignment wanted = box->layoutDirection() == Qt::RightToLeft
                                     ? Qt::AlignRight | Qt::AlignAbsolute
                                     : Qt::AlignLeft | Qt::AlignAbsolute;
    if (option.alignment() == wanted) return;
    option.setAlignment(wanted);
    box->document()->setDefaultTextOption(option);
}

void align_plain_texts(QApplication& app) {
    app.installEventFilter(new plain_text_aligner(&app));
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
    widgets::install_input_rules(app);
    align_plain_texts(app);
    const QString home = resolve_program_folder(app.arguments());
    auto* window = new main_zavlin;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->prepare(home);
    // The main window fills the screen, as a clerk works in it all day: maximised, and given the
    // screen's work area first for a desktop whose window manager does not maximise.
    if (const QScreen* screen = window->screen()) window->setGeometry(screen->availableGeometry());
    window->showMaximized();
    // The login fills the session (connection, company, user, rights) or ends the program.
    // Without a login built in, the menus simply show, every item usable.
    if (the_login) {
        if (const int end = the_login(window); end != 0) return end == login_cancelled ? 0 : end;
        window->apply_rights(current_session().rights);
        window->after_login();
    }
    return app.exec();
}
