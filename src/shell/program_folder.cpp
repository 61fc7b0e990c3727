#include "shell/program_folder.h"

#include <QDir>
#include <QFile>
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
    return default_program_folder();
}

QString default_program_folder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return QDir::home().filePath(u".zavlin"_s);
    const QString folder = QDir(data).filePath(u"zavlin"_s);
    // Earlier versions kept the program folder one level deeper (the data folder of the
    // organisation and then of the program, both named zavlin). Such a folder goes on being used
    // as long as the folder above it has not been set up itself, so that nothing made there is
    // left behind.
    const QString earlier = QDir(folder).filePath(u"zavlin"_s);
    const auto server_file = [](const QString& f) { return QFileInfo::exists(QDir(f).filePath(u"SERVER.txt"_s)); };
    if (!server_file(folder) && server_file(earlier)) return earlier;
    return folder;
}

const QStringList& program_subfolders() {
    static const QStringList folders = {u"layout_report"_s, u"layout_print"_s, u"backup_place"_s, u"export_place"_s};
    return folders;
}

QStringList prepare_program_folder(const QString& folder) {
    QStringList failed;
    QDir root(folder);
    // A new program folder is its owner's alone: it holds the settings with the database login
    // and the key of the stored passwords, and the embedded store's fiscal-year files.
    if (!root.exists() && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const QString& sub : program_subfolders()) {
        if (QFileInfo(root.filePath(sub)).isDir()) continue;
        if (!root.mkpath(sub)) failed << root.filePath(sub);
    }
    return failed;
}

bool has_password_file(const QString& folder) {
    return QFileInfo::exists(QDir(folder).filePath(u"password.txt"_s));
}
