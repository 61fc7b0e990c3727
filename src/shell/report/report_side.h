#pragma once

#include <QString>
#include <functional>

#include "shell/report/report_prompts.h"

class QWidget;

namespace db {
class connection;
}
namespace report {
class report_preview;
}

// The export list's entries for printed reports, as the main window's dispatcher calls them
// with its active child window: page exports, saving a report, sending it to the office
// automation. A window that is not a printed report (its name does not end in "REP") gets
// nothing, silently.
namespace report_side {

struct context {
    QString export_folder;
    QString program_folder;
    db::connection* conn = nullptr;
    int company = 0;
    QString user_name;
    report_prompts prompts;
    // Confirms the saved report's name (the save_report dialog by default).
    std::function<QString(const QString& proposed)> confirm_name;
    // Shows the office automation's referral screen for the handed-over pages (its own issue).
    std::function<void(const QString& caption)> referral;
};

// Session fields of these entries.
struct state {
    QString export_report_name;   // proposed, then confirmed name of the saved report
    QString export_form_caption;  // caption of the report sent to the automation
};
state& session_fields();

// The rendered pages held by a child window: the preview itself or one inside it.
report::report_preview* pages_of(QWidget* window);
bool is_report_window(QWidget* window);

// "HTML", "Text", "TIFF", "PDF": true when the window is a printed report (handled).
bool export_entry(const QString& entry, QWidget* window, const QString& destination, const context& c);
// "Save Report".
bool save_entry(QWidget* window, const context& c);
// "Send To Auto".
bool send_entry(QWidget* window, const context& c);

}  // namespace report_side
