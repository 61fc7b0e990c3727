#include "library/error_handler.h"

#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>

#include "library/msg_box.h"
#include "library/session_state.h"
#include "library/show_form.h"

void report_error(const error_info& e) {
    try {
        end_busy();
        const QString folder = current_session().program_folder;
        if (!write_error_file(folder, e)) {
            // A program folder that cannot be written: the error is kept in the user's own data
            // folder instead, so that it is never lost.
            const QString own = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
            if (own.isEmpty() || !QDir().mkpath(own) || !write_error_file(own, e))
                qWarning("Error.txt could not be written in %s", qPrintable(folder));
        }
        show_msg(error_message_text(e));
    } catch (...) {
        qWarning("the error message could not be shown");
    }
}

void report_error(const std::exception_ptr& e, const QString& source) {
    try {
        report_error(error_from_exception(e, source));
    } catch (...) {
        qWarning("an error could not be reported");
    }
}

void report_current_error(const QString& source) {
    report_error(std::current_exception(), source);
}
