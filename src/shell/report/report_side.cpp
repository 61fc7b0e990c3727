/*
 * Carries out export-list entries on a child window: checks the window, passes its document to
 * report_export_rules and shows the result through the context's prompts. The bool returned means
 * "handled", not "succeeded": a failure is shown to the user and still returns true. Standard
 * exceptions are turned into error prompts. Saving and sending also leave their name and caption
 * in the shared session fields.
 */
#include "shell/report/report_side.h"

#include <QGuiApplication>
#include <QWidget>

#include "library/show_form.h"
#include "platform/db/db_error.h"
#include "platform/report/report_preview.h"
#include "shell/report/automation_queries.h"
#include "shell/report/printer_driver_rules.h"
#include "shell/report/report_export_rules.h"
#include "shell/report/save_report.h"

namespace report_side {

// One object for the whole process, created on the first call; changes made through the reference
// stay.
state& session_fields() {
    static state s;
    return s;
}

// The window itself is tried first, then its descendants at any depth; null when neither is a
// preview.
report::report_preview* pages_of(QWidget* window) {
    if (!window) return nullptr;
    if (auto* p = qobject_cast<report::report_preview*>(window)) return p;
    return window->findChild<report::report_preview*>();
}

// The null test must stay first because objectName() is called next. Callers use pages_of(window)
// unchecked after this returns true.
bool is_report_window(QWidget* window) {
    return window && printer_driver_rules::is_layout_window(window->objectName()) && pages_of(window);
}

bool export_entry(const QString& entry, QWidget* window, const QString& destination, const context& c) {
    if (!is_report_window(window)) return false;
    try {
        auto o = report_export_rules::export_pages(entry, pages_of(window)->document(), window->objectName(),
                                                   c.export_folder, destination);
        // An export that fails without an exception is also shown as a notice, since the outcome's
        // message covers both results.
        if (c.prompts.notice) c.prompts.notice(o.message);
    } catch (const std::exception& e) {
        if (c.prompts.error) c.prompts.error(QString::fromStdString(e.what()));
    }
    return true;
}

bool save_entry(QWidget* window, const context& c) {
    if (!is_report_window(window)) return false;
    try {
        state& s = session_fields();
        s.export_report_name = window->objectName();
        // Takes off one override cursor, if one is set, so that the name dialog does not open
        // under it.
        QGuiApplication::restoreOverrideCursor();
        QString name = s.export_report_name;
        if (c.confirm_name) {
            name = c.confirm_name(name);
        } else {
            save_report dialog(name, window);
            show_form(&dialog, form_kind::dialog);
            name = dialog.chosen_name();
        }
        s.export_report_name = name;
        auto o = report_export_rules::save_report(pages_of(window)->document(), c.export_folder, name);
        if (o.ok) {
            if (c.prompts.notice) c.prompts.notice(o.message);
        } else if (c.prompts.error) {
            c.prompts.error(o.message);
        }
    } catch (const std::exception& e) {
        if (c.prompts.error) c.prompts.error(QString::fromStdString(e.what()));
    }
    return true;
}

bool send_entry(QWidget* window, const context& c) {
    try {
        // Membership is tested before the window, so a non-member gets the error and true whatever
        // window is active. A null connection counts as not being a member.
        if (!c.conn || !automation_member(*c.conn, c.company, c.user_name)) {
            if (c.prompts.error) c.prompts.error(report_export_rules::not_member_message(c.user_name));
            return true;
        }
        if (!is_report_window(window)) return false;
        session_fields().export_form_caption = window->windowTitle();
        auto o =
            report_export_rules::hand_over_pages(pages_of(window)->document(), c.program_folder, window->objectName());
        if (!o.ok) {
            if (c.prompts.error) c.prompts.error(o.message);
            return true;
        }
        // Reached only once the pages are in the hand-over folder.
        if (c.referral) c.referral(session_fields().export_form_caption);
    } catch (const db::db_error& e) {
        if (c.prompts.error) c.prompts.error(e.message());
    } catch (const std::exception& e) {
        if (c.prompts.error) c.prompts.error(QString::fromStdString(e.what()));
    }
    return true;
}

}  // namespace report_side
