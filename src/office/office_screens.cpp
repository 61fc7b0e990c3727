/*
 * Fills the screen registry with named factories and installs two callbacks: the inbox alarm's
 * poll and the function that opens the cartable. The factories run only when a screen is created,
 * so registering builds no window. On a tick, control passes from the poll through the session's
 * counter and the store's query to the notice, and each test on the way can end it quietly.
 */
#include "office/office_screens.h"

#include <QApplication>
#include <QString>
#include <QWidget>

#include "library/notices.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "office/alarm_counter.h"
#include "office/details/detail_form.h"
#include "office/message_view.h"
#include "office/messager.h"
#include "office/messaging/email_form.h"
#include "office/messaging/fax_form.h"
#include "office/messaging/sms_form.h"
#include "office/secretary/day_register_screen.h"
#include "office/office_store.h"
#include "office/payam.h"
#include "office/recipient_picker.h"
#include "office/referral_dialog.h"
#include "shell/inbox_alarm.h"

namespace office {

namespace {

bool search_dialog_open() {
    // Scans all widgets, not just top-level ones, so the dialog is found whatever its parent. The
    // visibility test matters because a closed dialog may still exist as a hidden widget.
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && (w->objectName() == u"find_string" || w->objectName() == u"filter_string")) return true;
    return false;
}

}  // namespace

void poll_automation_inbox(bool connection_open, const std::function<void(const QString&)>& notify) {
    session_state& s = current_session();
    // The period and the count are the session's: the login and the company and year changes
    // set them. A closed connection skips a due check, so the next comes one period later.
    if (!alarm_tick(s.inbox_alarm_time, s.inbox_alarm_ticks)) return;
    if (!connection_open || !s.conn) return;
    // The context is taken from the session at each due check, so a new user or company counts
    // from the next one on.
    office_store store(office_context::from(s));
    if (!store.alarm_due()) return;
    // A notice held back here is not queued; the rows stay unanswered, so the next due check finds
    // them again.
    if (search_dialog_open()) return;
    notify(QStringLiteral("\r") + QStringLiteral(" پيغامي از نرم افزار اتوماسيون اداري براي شما ارسال شده است "));
}

void register_office_screens() {
    screen_registry::add(QStringLiteral("payam"), [](QWidget* p) { return new payam(p); });
    screen_registry::add(QStringLiteral("messager"), [](QWidget* p) { return new messager(p); });
    // This name and the next share one dialog class; the mode decides between them.
    screen_registry::add(QStringLiteral("dabir_auto_sanad"),
                         [](QWidget* p) { return new referral_dialog(referral_dialog::mode::document, p); });
    screen_registry::add(QStringLiteral("dabir_auto_car_report"),
                         [](QWidget* p) { return new referral_dialog(referral_dialog::mode::report, p); });
    screen_registry::add(QStringLiteral("dabir_auto_list_arja"), [](QWidget* p) { return new recipient_picker(p); });
    screen_registry::add(QStringLiteral("dabir_auto_sanad_payam"), [](QWidget* p) { return new message_view(p); });
    screen_registry::add(QStringLiteral("sms_form"), [](QWidget* p) { return new sms_form(p); });
    screen_registry::add(QStringLiteral("email_form"), [](QWidget* p) { return new email_form(p); });
    screen_registry::add(QStringLiteral("fax_form"), [](QWidget* p) { return new fax_form(p); });
    register_secretary_screens();
    register_detail_forms();
    inbox_alarm::set_poll([](bool connection_open) {
        // Nothing may escape into the timer's event handling, since Qt does not support exceptions
        // passing through its event loop.
        try {
            poll_automation_inbox(connection_open, [](const QString& text) { show_automation_notice(text); });
        } catch (...) {
            // A failed check is skipped; the next comes one period later.
        }
    });
    set_cartable_opener([] {
        open_screen(QStringLiteral("payam"), [] { return screen_registry::create(QStringLiteral("payam")); });
    });
}

}  // namespace office
