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

struct alarm_state {
    alarm_counter counter;
    QString user;
    int company = -1;
    db::connection* conn = nullptr;
};

alarm_state& alarm() {
    static alarm_state s;
    return s;
}

bool search_dialog_open() {
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && (w->objectName() == u"find_string" || w->objectName() == u"filter_string")) return true;
    return false;
}

}  // namespace

void poll_automation_inbox(const std::function<void(const QString&)>& notify) {
    session_state& s = current_session();
    alarm_state& a = alarm();
    if (!s.conn) return;
    const office_context ctx = office_context::from(s);
    // A login or a change of company starts the count again with the profile's period.
    if (a.user != s.user_name || a.company != s.company || a.conn != s.conn) {
        a.user = s.user_name;
        a.company = s.company;
        a.conn = s.conn;
        a.counter.reset(office_store(ctx).alarm_period());
    }
    if (!a.counter.tick()) return;
    office_store store(ctx);
    if (!store.alarm_due()) return;
    if (search_dialog_open()) return;
    notify(QStringLiteral("\r") + QStringLiteral(" پيغامي از نرم افزار اتوماسيون اداري براي شما ارسال شده است "));
}

void register_office_screens() {
    screen_registry::add(QStringLiteral("payam"), [](QWidget* p) { return new payam(p); });
    screen_registry::add(QStringLiteral("messager"), [](QWidget* p) { return new messager(p); });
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
    inbox_alarm::set_poll([] {
        try {
            poll_automation_inbox([](const QString& text) { show_automation_notice(text); });
        } catch (...) {
            // A failed check is skipped; the next comes one period later.
        }
    });
    set_cartable_opener([] {
        open_screen(QStringLiteral("payam"), [] { return screen_registry::create(QStringLiteral("payam")); });
    });
}

}  // namespace office
