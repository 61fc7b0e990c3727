#include "masterdata/screen_prompts.h"

#include "library/error_handler.h"
#include "library/msg_box.h"
#include "library/notices.h"

namespace masterdata {

namespace {
screen_prompts default_prompts;
screen_prompts* current = nullptr;
}  // namespace

// The library's message dialog, confirmation dialog, notice and standard error handler.
void screen_prompts::message(QWidget*, const QString& text) {
    show_msg(text);
}
bool screen_prompts::yes_no(QWidget*, const QString& text) {
    return ask_yesno(text);
}
void screen_prompts::notice(QWidget*, const QString& text) {
    show_message(text);
}
void screen_prompts::error(QWidget*, const std::exception_ptr& e, const QString& source) {
    report_error(e, source);
}

screen_prompts& prompts() {
    return current ? *current : default_prompts;
}
void set_screen_prompts(screen_prompts* p) {
    current = p;
}

}  // namespace masterdata
