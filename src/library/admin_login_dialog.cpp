/*
 * Builds a modal right-to-left dialog for a login name and a password, runs it and returns both as
 * a pair, or nothing. The dialog is a local object that owns its widgets, so they are destroyed
 * when the function returns.
 */
#include "library/admin_login_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

std::optional<std::pair<QString, QString>> ask_server_admin_login(QWidget* parent, const QString& why) {
    QDialog d(parent);
    d.setObjectName(QStringLiteral("admin_login_dialog"));
    d.setWindowTitle(QStringLiteral("ورود مدير سرور"));
    d.setLayoutDirection(Qt::RightToLeft);
    d.setMinimumWidth(420);
    auto* form = new QFormLayout(&d);
    auto* text = new QLabel(why.trimmed(), &d);
    text->setWordWrap(true);
    form->addRow(text);
    // The box starts with PostgreSQL's usual administrator name, which is why the focus goes to
    // the password further down.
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
    // A blank login counts as a cancel even after OK. An empty password does not, and it is
    // returned untrimmed because blanks can be part of a password.
    if (d.exec() != QDialog::Accepted || login->text().trimmed().isEmpty()) return std::nullopt;
    return std::make_pair(login->text().trimmed(), password->text());
}
