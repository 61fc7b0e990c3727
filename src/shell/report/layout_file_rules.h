#pragma once

#include <QString>

// The print-layout folder's files as the designer button and the printer settings screen use
// them. Names are found without regard to case.
namespace layout_file_rules {

enum class designer_action {
    nothing,        // no active window
    ask_delete,     // a screen is active and its "_REP" layout file exists: ask, then delete `file`
    open_designer,  // open the designer on `file`
    no_file,        // tell " فايل LAYOUT فرم فعال وجود ندارد "
};

struct designer_decision {
    designer_action action = designer_action::nothing;
    QString file;  // full path
};

designer_decision designer_button(const QString& active_window_name, const QString& layout_folder);

// The file the designer opens for the active window: "<name>.rpx" for a layout's preview,
// "<name>_rep.rpx" for a screen.
QString designer_file_name(const QString& active_window_name);

// Deletes the layout file "<form_name>.rpx" of the active layout; true when a file was deleted.
bool delete_layout_file(const QString& layout_folder, const QString& form_name);

QString delete_question();
QString deleted_notice();
QString no_file_message();

}  // namespace layout_file_rules
