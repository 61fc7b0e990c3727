#include "library/input_checks.h"

#include "library/jalali_calendar.h"
#include "library/key_filter_rules.h"
#include "library/lookup_stamp_queries.h"
#include "library/msg_box.h"
#include "library/notices.h"

#include <QApplication>

bool validate_jalali_date(const QString& text) {
    const QString message = jalali_date_error(text);
    if (message.isEmpty()) return true;
    show_msg(message);
    return false;
}

namespace {

bool beep_unless(bool accepted) {
    if (!accepted) QApplication::beep();
    return accepted;
}

}  // namespace

bool keypress_number_chars(int key) { return beep_unless(number_key_allowed(key)); }

bool keypress_percent_chars(int key) { return beep_unless(percent_key_allowed(key)); }

bool keypress_digit_chars(int key) { return beep_unless(digit_key_allowed(key)); }

bool is_safe_text(const QString& text) {
    if (is_safe_text_rule(text)) return true;
    show_message(unsafe_text_message());
    return false;
}
