#include "library/input_checks.h"

#include <QApplication>
#include <QWidget>

#include "library/jalali_calendar.h"
#include "library/key_filter_rules.h"
#include "library/lookup_stamp_queries.h"
#include "library/msg_box.h"
#include "library/notices.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/widget_messages.h"

bool validate_jalali_date(const QString& text) {
    const QString message = jalali_date_error(text);
    if (message.isEmpty()) return true;
    show_msg(message);
    return false;
}

namespace {

bool beep_unless(bool accepted) {
    if (!accepted) widgets::refuse_key();
    return accepted;
}

}  // namespace

bool keypress_number_chars(int key) {
    return beep_unless(number_key_allowed(key));
}

bool keypress_percent_chars(int key) {
    return beep_unless(percent_key_allowed(key));
}

bool keypress_digit_chars(int key) {
    return beep_unless(digit_key_allowed(key));
}

bool is_safe_text(const QString& text) {
    if (is_safe_text_rule(text)) return true;
    show_message(unsafe_text_message());
    return false;
}

void filter_number_keys(QWidget* box, key_filter_kind kind) {
    switch (kind) {
        case key_filter_kind::number:
            widgets::filter_keys(box, [](QChar c) { return number_key_allowed(c.unicode()); });
            break;
        case key_filter_kind::percent:
            widgets::filter_keys(box, [](QChar c) { return percent_key_allowed(c.unicode()); });
            break;
        case key_filter_kind::digits:
            widgets::filter_keys(box, [](QChar c) { return digit_key_allowed(c.unicode()); });
            break;
    }
}

widgets::jalali_date_edit* checked_date_box(QWidget* parent, QAnyStringView name, date_check when) {
    widgets::jalali_date_edit* d = widgets::date_box(parent, name);
    d->set_check(when == date_check::on_leave ? widgets::jalali_date_edit::check::on_leave
                                              : widgets::jalali_date_edit::check::on_finish);
    return d;
}

bool dates_pass(QWidget* screen) {
    if (!screen) return true;
    for (auto* d : screen->findChildren<widgets::jalali_date_edit*>())
        if (d->isVisible() && !d->check_now()) {
            d->setFocus(Qt::OtherFocusReason);
            d->selectAll();
            return false;
        }
    for (auto* g : screen->findChildren<widgets::data_grid*>())
        if (g->isVisible() && !g->grid_model().read_only() && !g->check_dates()) return false;
    return true;
}
