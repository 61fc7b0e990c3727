#include "office/file_opening.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QStringList>
#include <QUrl>

#include "library/path_rules.h"
#include "library/user_prompts.h"

namespace office {

bool runs_a_program(const QString& path) {
    const QFileInfo info(path.trimmed());
    if (is_program_type(info.suffix())) return true;
    return info.isFile() && info.isExecutable();
}

namespace {

const QString not_a_document_text = QStringLiteral(
    " اين نوع فايل براي حفظ امنيت باز نميگردد .... آيا نسخه اي از آن ذخيره شود؟ ");

// Offers a copy of a file whose type the desktop may not open.
void offer_saving(QWidget* owner, const QString& path) {
    if (!active_prompts().yes_no(owner, not_a_document_text)) return;
    const QString target = save_path_chooser()(owner, QFileInfo(path).fileName());
    if (target.isEmpty()) return;
    if (QFileInfo::exists(target)) QFile::remove(target);
    if (!QFile::copy(path, target)) {
        active_prompts().message(owner, QStringLiteral(" ذخيره فايل انجام نشد "));
        return;
    }
    active_prompts().notice(owner, QStringLiteral(" ذخيره انجام گرديد "));
}

}  // namespace

save_path_function& save_path_chooser() {
    static save_path_function chooser = [](QWidget* owner, const QString& name) {
        return QFileDialog::getSaveFileName(owner, QStringLiteral("ذخيره فايل"),
                                            QDir(QDir::homePath()).filePath(name));
    };
    return chooser;
}

bool open_file(QWidget* owner, const QString& path) {
    const QString p = path.trimmed();
    if (p.isEmpty()) return false;
    const QFileInfo info(p);
    if (!info.isFile()) {
        active_prompts().message(owner, QStringLiteral(" مسير بطور صحيح مشخص نشده است "));
        return false;
    }
    if (runs_a_program(p)) {
        active_prompts().message(owner, QStringLiteral(" اين فايل برنامه اجرايي است و براي حفظ امنيت اجرا نميگردد؛ "
                                                      "ميتوانيد آن را روي كامپيوتر كپي نماييد "));
        return false;
    }
    if (!opens_in_desktop(p)) {
        offer_saving(owner, p);
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))) {
        active_prompts().message(owner, QStringLiteral(" فايل باز نگرديد "));
        return false;
    }
    return true;
}

namespace {

const QString not_run_text =
    QStringLiteral(" اين فايل برنامه اجرايي است و براي حفظ امنيت اجرا نميگردد؛ ميتوانيد آن را روي كامپيوتر كپي نماييد ");

// The stored path's file name, as a name on this computer: the last part after either separator.
QString stored_name(const QString& stored_path) {
    QString name = stored_path.trimmed();
    name = name.mid(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
    return name.isEmpty() ? QStringLiteral("file") : name;
}

}  // namespace

QString free_copy_name(const QString& folder, const QString& stored_path) {
    const QString name = stored_name(stored_path);
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name))) return dir.filePath(name);
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString type = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(type));
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

bool open_stored_file(QWidget* owner, const QByteArray& data, const QString& stored_path) {
    if (runs_a_program(stored_name(stored_path))) {
        active_prompts().message(owner, not_run_text);
        return false;
    }
    if (!opens_in_desktop(stored_name(stored_path))) {
        if (!active_prompts().yes_no(owner, not_a_document_text)) return false;
        const QString target = save_path_chooser()(owner, stored_name(stored_path));
        if (target.isEmpty()) return false;
        QFile f(target);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size() || !f.flush()) {
            active_prompts().message(owner, QStringLiteral(" ذخيره فايل انجام نشد "));
            return false;
        }
        active_prompts().notice(owner, QStringLiteral(" ذخيره انجام گرديد "));
        return false;
    }
    static QTemporaryDir private_folder;
    if (!private_folder.isValid()) {
        active_prompts().message(owner, QStringLiteral(" فايل باز نگرديد "));
        return false;
    }
    const QString path = free_copy_name(private_folder.path(), stored_path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
        active_prompts().message(owner, QStringLiteral(" فايل باز نگرديد "));
        return false;
    }
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return open_file(owner, path);
}

}  // namespace office
