#include "session/session_prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace session {

namespace {

class dialog_prompts : public session_prompts {
public:
    void message(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Information, QStringLiteral("پيغام"), text, QMessageBox::Ok, parent);
        box.setLayoutDirection(Qt::RightToLeft);
        box.exec();
    }
    void notice(QWidget* parent, const QString& text) override { message(parent, text); }
    bool confirm(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Question, QStringLiteral("تاييد"), text, QMessageBox::Yes | QMessageBox::No,
                        parent);
        box.setLayoutDirection(Qt::RightToLeft);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("تاييد"));
        box.button(QMessageBox::No)->setText(QStringLiteral("انصراف"));
        return box.exec() == QMessageBox::Yes;
    }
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
