#include "session/session_prompts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace session {

namespace {

class dialog_prompts : public session_prompts {
public:
    void run_modal(QDialog* screen) override { screen->exec(); }
    QString pick_folder(QWidget* parent, const QString& title, const QString& start) override {
        return QFileDialog::getExistingDirectory(parent, title, start);
    }
};

session_prompts*& installed() {
    static session_prompts* p = nullptr;
    return p;
}

}  // namespace

std::optional<admin_credentials> session_prompts::ask_admin_login(QWidget* parent, const QString& why) {
    QDialog d(parent);
    d.setObjectName(QStringLiteral("admin_login_dialog"));
    d.setWindowTitle(QStringLiteral("ورود مدير سرور"));
    d.setLayoutDirection(Qt::RightToLeft);
    d.setMinimumWidth(420);
    auto* form = new QFormLayout(&d);
    auto* text = new QLabel(why.trimmed(), &d);
    text->setWordWrap(true);
    form->addRow(text);
    auto* login = new QLineEdit(QStringLiteral("postgres"), &d);
    login->setObjectName(QStringLiteral("admin_login"));
    login->setLayoutDirection(Qt::LeftToRight);
    auto* password = new QLineEdit(&d);
    password->setObjectName(QStringLiteral("admin_password"));
    password->setEchoMode(QLineEdit::Password);
    password->setLayoutDirection(Qt::LeftToRight);
    form->addRow(QStringLiteral("نام ورود مدير:"), login);
    form->addRow(QStringLiteral("رمز عبور:"), password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("تاييد"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("انصراف"));
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    password->setFocus();
    if (d.exec() != QDialog::Accepted || login->text().trimmed().isEmpty()) return std::nullopt;
    return admin_credentials{login->text().trimmed(), password->text()};
}

session_prompts& prompts() {
    static dialog_prompts dialogs;
    return installed() ? *installed() : dialogs;
}

void set_prompts(session_prompts* p) {
    installed() = p;
}

QString no_right_message() {
    return QStringLiteral(" شما به اين بخش دسترسي نداريد ");
}

}  // namespace session
