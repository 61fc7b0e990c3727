#include "shell/program_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

QString resolve_program_folder(const QStringList& arguments) {
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == "--home"_L1 && i + 1 < arguments.size()) return QDir(arguments.at(i + 1)).absolutePath();
        if (a.startsWith("--home="_L1)) return QDir(a.mid(7)).absolutePath();
    }
    const QString env = qEnvironmentVariable("ZAVLIN_HOME");
    if (!env.isEmpty()) return QDir(env).absolutePath();
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (data.isEmpty()) data = QDir::home().filePath(u".zavlin"_s);
    return data;
}

const QStringList& program_subfolders() {
    static const QStringList folders = {u"layout_report"_s, u"layout_print"_s, u"backup_place"_s, u"export_place"_s};
    return folders;
}

QStringList prepare_program_folder(const QString& folder) {
    QStringList failed;
    QDir root(folder);
    if (!root.exists()) QDir().mkpath(folder);
    for (const QString& sub : program_subfolders()) {
        if (QFileInfo(root.filePath(sub)).isDir()) continue;
        if (!root.mkpath(sub)) failed << root.filePath(sub);
    }
    return failed;
}

bool has_password_file(const QString& folder) {
    return QFileInfo::exists(QDir(folder).filePath(u"password.txt"_s));
}
