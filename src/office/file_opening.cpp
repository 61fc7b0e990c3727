#include "office/file_opening.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include "library/user_prompts.h"

namespace office {

bool runs_a_program(const QString& path) {
    static const QStringList risky{
        QStringLiteral("exe"),  QStringLiteral("com"),  QStringLiteral("bat"),      QStringLiteral("cmd"),
        QStringLiteral("vbs"),  QStringLiteral("vbe"),  QStringLiteral("js"),       QStringLiteral("jse"),
        QStringLiteral("wsf"),  QStringLiteral("wsh"),  QStringLiteral("msi"),      QStringLiteral("msp"),
        QStringLiteral("scr"),  QStringLiteral("pif"),  QStringLiteral("cpl"),      QStringLiteral("hta"),
        QStringLiteral("jar"),  QStringLiteral("ps1"),  QStringLiteral("psm1"),     QStringLiteral("reg"),
        QStringLiteral("lnk"),  QStringLiteral("sh"),   QStringLiteral("bash"),     QStringLiteral("run"),
        QStringLiteral("bin"),  QStringLiteral("desktop"), QStringLiteral("appimage"), QStringLiteral("py"),
        QStringLiteral("pl"),   QStringLiteral("rb"),   QStringLiteral("command"),  QStringLiteral("app"),
        QStringLiteral("deb"),  QStringLiteral("rpm")};
    const QFileInfo info(path.trimmed());
    if (risky.contains(info.suffix().toLower())) return true;
    return info.isFile() && info.isExecutable();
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
        active_prompts().message(
            owner, QStringLiteral(" اين فايل برنامه اجرايي است و براي حفظ امنيت اجرا نميگردد؛ ميتوانيد آن را روي كامپيوتر كپي نماييد "));
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))) {
        active_prompts().message(owner, QStringLiteral(" فايل باز نگرديد "));
        return false;
    }
    return true;
}

}  // namespace office
