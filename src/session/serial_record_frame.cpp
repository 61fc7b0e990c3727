#include "session/serial_record_frame.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "library/user_prompts.h"
#include "session/session_prompts.h"

namespace session {

namespace {
std::optional<QString> as_code(std::optional<int> serial) {
    return serial ? std::optional<QString>(QString::number(*serial)) : std::nullopt;
}
}  // namespace

serial_record_frame::serial_record_frame(session_state& session, QString update_right, QString delete_right, hooks h,
                                         QWidget* parent)
    : record_screen(session, std::move(update_right), std::move(delete_right), parent), hooks_(std::move(h)) {}

void serial_record_frame::show_serial(std::optional<int> serial) {
    show_or_empty(as_code(serial));
}

void serial_record_frame::place_buttons(QHBoxLayout* row, const QStringList& order) {
    record_buttons()->hide();
    for (const QString& name : order) {
        QPushButton* b = button(name.toLatin1().constData());
        b->setAutoDefault(false);
        row->addWidget(b);
    }
}

void serial_record_frame::empty_file() {
    hooks_.clear();
}

bool serial_record_frame::chk_exist() {
    usage_ = hooks_.usage ? hooks_.usage() : QString();
    return !usage_.isEmpty();
}

std::optional<QString> serial_record_frame::first_code() {
    return as_code(hooks_.first());
}
std::optional<QString> serial_record_frame::last_code() {
    return as_code(hooks_.last());
}
std::optional<QString> serial_record_frame::next_code(const QString& after) {
    return as_code(hooks_.next(after.toInt()));
}
std::optional<QString> serial_record_frame::previous_code(const QString& before) {
    return as_code(hooks_.previous(before.toInt()));
}

bool serial_record_frame::load_record(const QString& code) {
    int serial = code.toInt();
    if (!hooks_.show(serial)) {
        const auto instead = hooks_.instead_of_missing ? hooks_.instead_of_missing() : std::nullopt;
        if (!instead || !hooks_.show(*instead)) return false;
        serial = *instead;
    }
    set_stored_code(QString::number(serial));
    return true;
}

void serial_record_frame::begin_new() {
    hooks_.begin_new();
}

std::optional<QString> serial_record_frame::save_record() {
    return as_code(hooks_.save());
}

void serial_record_frame::delete_record() {
    hooks_.remove();
}

std::optional<QString> serial_record_frame::code_after_delete(const QString& deleted) {
    if (hooks_.after_delete) return as_code(hooks_.after_delete(deleted.toInt()));
    return record_screen::code_after_delete(deleted);
}

bool serial_record_frame::show_loaded_again() {
    if (!hooks_.show_loaded) return false;
    const std::optional<int> serial = hooks_.show_loaded();
    if (!serial) return false;
    set_stored_code(QString::number(*serial));
    return true;
}

void serial_record_dialog::make_frame(QString update_right, QString delete_right, serial_record_frame::hooks h) {
    frame_ = new serial_record_frame(state_, std::move(update_right), std::move(delete_right), std::move(h), this);
    (new QVBoxLayout(this))->addWidget(frame_);
}

void serial_record_dialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (refused_) {
        active_prompts().message(this, refusal_text_.isEmpty() ? no_right_message() : refusal_text_);
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

}  // namespace session
