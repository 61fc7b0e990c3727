#include "shell/report/layout_file_rules.h"

#include <QFile>

#include "platform/report/layout_store.h"
#include "shell/report/printer_driver_rules.h"

namespace layout_file_rules {

QString designer_file_name(const QString& name) {
    return printer_driver_rules::is_layout_window(name) ? name + QStringLiteral(".rpx")
                                                        : name + QStringLiteral("_rep.rpx");
}

designer_decision designer_button(const QString& name, const QString& folder) {
    designer_decision d;
    if (name.isEmpty()) return d;
    if (!printer_driver_rules::is_layout_window(name)) {
        QString own = report::find_layout_file(folder, name + QStringLiteral("_REP"));
        if (!own.isEmpty()) {
            d.action = designer_action::ask_delete;
            d.file = own;
            return d;
        }
    }
    QString file = report::find_layout_file(folder, name);
    if (!file.isEmpty()) {
        d.action = designer_action::open_designer;
        // The designer edits the file found. For a screen that is the file named after it: the
        // one named with "_rep" was just found missing, and a designer opened on it would hold
        // nothing to edit or save.
        d.file = file;
    } else {
        d.action = designer_action::no_file;
    }
    return d;
}

bool delete_layout_file(const QString& folder, const QString& form_name) {
    if (form_name.trimmed().isEmpty()) return false;
    QString file = report::find_layout_file(folder, form_name.trimmed());
    return !file.isEmpty() && QFile::remove(file);
}

QString delete_question() {
    return QStringLiteral("آيا مايليد LAYOUT چاپي فرم فعال حذف گردد ..... در صورت تاييد کليد تاييد را انتخاب نماييد ");
}

QString deleted_notice() {
    return QStringLiteral(" حذف شد ");
}

QString no_file_message() {
    return QStringLiteral(" فايل LAYOUT فرم فعال وجود ندارد ");
}

}  // namespace layout_file_rules
