#include "masterdata/screen_prompts.h"

#include <QApplication>
#include <QMessageBox>

#include "library/error_report.h"
#include "library/session_state.h"

namespace masterdata {

namespace {
screen_prompts default_prompts;
screen_prompts* current = nullptr;
}  // namespace

void screen_prompts::message(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok, owner);
    box.setLayoutDirection(Qt::RightToLeft);
    box.exec();
}

bool screen_prompts::yes_no(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Ok | QMessageBox::Cancel, owner);
    box.setLayoutDirection(Qt::RightToLeft);
    return box.exec() == QMessageBox::Ok;
}

void screen_prompts::notice(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, owner);
    box.setLayoutDirection(Qt::RightToLeft);
    box.exec();
}

void screen_prompts::error(QWidget* owner, const std::exception_ptr& e, const QString& source) {
    const error_info info = error_from_exception(e, source);
    write_error_file(current_session().program_folder, info);
    QMessageBox box(QMessageBox::Critical, QString(), error_message_text(info), QMessageBox::Ok, owner);
    box.setLayoutDirection(Qt::RightToLeft);
    box.exec();
}

screen_prompts& prompts() {
    return current ? *current : default_prompts;
}
void set_screen_prompts(screen_prompts* p) {
    current = p;
}

}  // namespace masterdata
