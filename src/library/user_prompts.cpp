#include "library/user_prompts.h"

#include "library/error_handler.h"
#include "library/msg_box.h"
#include "library/notices.h"
#include "library/jalali_calendar.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/widget_messages.h"

void standard_prompts::message(QWidget*, const QString& text) {
    show_msg(text);
}
bool standard_prompts::yes_no(QWidget*, const QString& text) {
    return ask_yesno(text);
}
void standard_prompts::notice(QWidget*, const QString& text) {
    show_message(text);
}
void standard_prompts::error(QWidget*, const std::exception_ptr& e, const QString& source) {
    report_error(e, source);
}
void standard_prompts::message_big(QWidget*, const QString& text) {
    show_msg_big(text);
}
bool standard_prompts::yes_no_big(QWidget*, const QString& text) {
    return ask_yesno_big(text);
}

namespace {
standard_prompts standard;
user_prompts* current = nullptr;
// The controls' own refusals (a number cell given letters, a wrong date) use the screens' message
// dialog.
[[maybe_unused]] const bool widget_messages_installed = [] {
    widgets::set_message_hook([](QWidget* owner, const QString& text) { active_prompts().message(owner, text); });
    // Every date box checks its date by the system's rule.
    widgets::jalali_date_edit::set_date_rule([](const QString& date) { return jalali_date_error(date); });
    return true;
}();
}  // namespace

user_prompts& active_prompts() {
    return current ? *current : standard;
}
void set_active_prompts(user_prompts* p) {
    current = p;
}
