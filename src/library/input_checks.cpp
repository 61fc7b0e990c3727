#include "library/input_checks.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTabWidget>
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

namespace {

// A box is on the screen when nothing between it and the screen is hidden but tab pages that are
// not in front: a date typed on a tab the user has left is still checked at the save.
bool on_screen(QWidget* w, QWidget* screen) {
    if (!screen->isVisible()) return false;
    for (QWidget* p = w; p && p != screen; p = p->parentWidget()) {
        if (!p->isHidden()) continue;
        // A page taken out of its tabs (kept by the screen, never shown) is not one.
        auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
        if (!stack || stack->indexOf(p) < 0) return false;
    }
    return true;
}

// Puts in front the tab pages that hold `w`.
void bring_forward(QWidget* w, QWidget* screen) {
    for (QWidget* p = w; p && p != screen; p = p->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget())) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(p);
            else
                stack->setCurrentWidget(p);
        }
}

}  // namespace

bool dates_pass(QWidget* screen, const QList<QWidget*>& apart) {
    if (!screen) return true;
    auto set_apart = [&apart](const QWidget* w) {
        for (const QWidget* page : apart)
            if (page && (page == w || page->isAncestorOf(w))) return true;
        return false;
    };
    for (auto* d : screen->findChildren<widgets::jalali_date_edit*>())
        if (!set_apart(d) && on_screen(d, screen) && !d->check_now()) {
            bring_forward(d, screen);
            d->setFocus(Qt::OtherFocusReason);
            d->selectAll();
            return false;
        }
    for (auto* g : screen->findChildren<widgets::data_grid*>())
        if (!set_apart(g) && on_screen(g, screen) && !g->grid_model().read_only() && !g->check_dates()) {
            bring_forward(g, screen);
            return false;
        }
    return true;
}
