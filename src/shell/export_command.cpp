#include "shell/export_command.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <stdexcept>

#include "library/session_state.h"
#include "shell/grid_access.h"
#include "shell/grid_export.h"
#include "shell/grid_tools.h"
#include "shell/main_window_host.h"
#include "shell/shell_prompts.h"
#include "shell/shell_state.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool is_report_window(const QString& name) {
    return name.right(3).toUpper() == u"REP"_s;
}

}  // namespace

const QStringList& export_entries() {
    static const QStringList entries = {u"Excel"_s,       u"HTML"_s,        u"Text"_s,        u"TIFF"_s,
                                        u"XML"_s,         u"Save Report"_s, u"Load Report"_s, u"Send To Auto"_s};
    return entries;
}

QString path_for_sentence(const QString& path) {
    // LEFT-TO-RIGHT ISOLATE ... POP DIRECTIONAL ISOLATE
    return QChar(0x2066) + QDir::toNativeSeparators(path) + QChar(0x2069);
}

void export_command::run(const QString& entry) {
    if (!host_.toolbar_allowed(u"report_export"_s)) return;
    if (entry == u"Load Report"_s) {
        host_.open_child(u"load_report"_s);
        return;
    }
    QWidget* screen = host_.active_screen();
    if (!screen) return;
    const QString export_folder = current_session().export_folder.trimmed();
    if (export_folder.isEmpty()) {
        host_.prompts().notice(
            u" محلي براي انتقال فايلها در نظر گرفته نشده است لطفا به فرم تعريف كاربر مراجعه نماييد "_s);
        return;
    }
    // Every entry asks first; each export then tests the window it acts on and, when it does not
    // fit, does nothing further, silently.
    const bool report_window = is_report_window(screen->objectName());
    const bool send_to_automation = entry == u"Send To Auto"_s;
    if (!host_.prompts().confirm(u" آيا شما مطمئن هستيد ..... ادامه "_s)) return;
    QString destination;
    if (entry != u"Save Report"_s && entry != u"Send To Auto"_s) {
        const QString picked =
            host_.prompts().pick_folder(current_session().last_browse_folder, u"لطفا محل را مشخص نماييد"_s).trimmed();
        if (picked.isEmpty()) return;
        // One folder of the session: where the next folder picker of any screen starts.
        current_session().last_browse_folder = picked;
        destination = QDir(picked).absolutePath() + u"/"_s;
    }
    QApplication::restoreOverrideCursor();

    // The grid exports act on a screen, never on a report's preview.
    if (entry == u"Excel"_s) {
        if (!report_window) excel(screen, destination, export_folder);
        return;
    }
    if (entry == u"XML"_s) {
        if (!report_window) xml(screen, destination, export_folder);
        return;
    }
    // The printed-report exports (HTML, text, TIFF, saved reports) act on a report's preview
    // window; the send to the office automation checks the user's membership first.
    // A window the report side cannot export (no pages) is left alone, silently.
    if (!report_window && !send_to_automation) return;
    host_.export_report(entry, screen, destination);
}

void export_command::excel(QWidget* screen, const QString& destination, const QString& export_folder) {
    grid_access* g = host_.active_grid_as_listed();
    if (!g) return;
    const QString name = screen->objectName();
    // The number behind the name is drawn again while a file of that name exists, in the
    // destination or in the shared export folder: no file of the user is replaced.
    QString base = grid_export::workbook_base_name(name);
    for (int tries = 0; tries < 50 && (QFile::exists(destination + base + u".xlsx"_s) ||
                                       QFile::exists(QDir(export_folder).filePath(base + u".xlsx"_s)));
         ++tries)
        base = grid_export::workbook_base_name(name);
    const QString working = QDir(export_folder).filePath(base + u".xlsx"_s);
    const QString target = destination + base + u".xlsx"_s;
    if (QFile::exists(working) || QFile::exists(target)) {
        host_.prompts().message(grid_tools::msg_sum_problem());
        return;
    }
    bool made = false;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QString error;
        bool fill_failed = false;
        const bool written = grid_export::write_workbook(*g, working, &error, &fill_failed);
        QApplication::restoreOverrideCursor();
        made = true;
        // A failure while the cells were filled is told, and what was filled is saved and
        // offered all the same.
        if (fill_failed) host_.prompts().message(grid_tools::msg_problem());
        if (!written) throw std::runtime_error(error.toStdString());
        if (!QFile::copy(working, target)) throw std::runtime_error("copy");
        QFile::remove(working);
        if (host_.prompts().confirm(
                u" فايل "_s + path_for_sentence(target) + u" ايجاد گرديد "_s + u"\r\r"_s +
                u" آيا مايليد فايل ايجاد شده در محيط اکسل باز گردد در صورت تمايل کليد تاييد را کليک نماييد "_s))
            host_.open_file(target);
    } catch (const std::exception&) {
        QApplication::restoreOverrideCursor();
        host_.prompts().message(grid_tools::msg_sum_problem());
    }
    if (made && QFile::exists(working)) QFile::remove(working);
}

void export_command::xml(QWidget* screen, const QString& destination, const QString& export_folder) {
    if (!screen->focusWidget()) return;
    const QString name = screen->objectName();
    const QString working = QDir(export_folder).filePath(name + u".xml"_s);
    if (QFile::exists(working)) {
        host_.prompts().notice(u" خطا : فايل "_s + path_for_sentence(export_folder + u"/"_s + name + u".XML"_s) +
                               u" "_s + u" وجود دارد "_s);
        return;
    }
    grid_access* g = host_.active_grid_as_listed();
    if (!g || g->data_mode() != 0) return;
    QString error;
    if (!grid_export::write_xml(*g, working, &error) && !error.isEmpty())
        host_.prompts().message(grid_tools::msg_problem());
    if (!QFile::exists(working)) return;
    const QString target = destination + name + u".xml"_s;
    // A file of the user is replaced only when the user says so.
    if (QFile::exists(target) &&
        !host_.prompts().confirm(u" فايل "_s + path_for_sentence(target) + u" وجود دارد . آيا جايگزين گردد ..... ادامه "_s)) {
        QFile::remove(working);
        return;
    }
    if (QFile::exists(target)) QFile::remove(target);
    if (QFile::copy(working, target)) {
        QFile::remove(working);
        host_.prompts().notice(u" فايل "_s + path_for_sentence(destination + name + u".XML"_s) + u" "_s +
                               u" ايجاد گرديد "_s);
    } else {
        QFile::remove(working);
        host_.prompts().notice(grid_tools::msg_sum_problem());
    }
}
