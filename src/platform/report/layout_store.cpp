/*
 * Finds the design a report is printed with: the user's file in a folder when it can be read,
 * otherwise a built-in one. load_layout looks in the folder through find_layout_file and falls
 * back to builtin_layout, which asks the registry of functions before the compiled-in resources.
 * Names match without regard to case at each of these steps. The registry is the shared state; its
 * mutex covers just the lookup or the insert, not the making or reading of a design.
 */
#include "platform/report/layout_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include "platform/report/layout_file.h"

namespace report {

namespace {

struct registry {
    QMutex lock;
    QHash<QString, std::function<layout()>> made;  // key: lower-case name
};

// Built on first call, so registering from another file's static initialiser works whatever the
// order of initialisation.
registry& builtins() {
    static registry r;
    return r;
}

// Resource paths are case-sensitive, so the folder is walked and compared in lower case; the path
// returned keeps the file's real case.
QString resource_path(const QString& name) {
    QString wanted = name.toLower() + QStringLiteral(".rpx");
    QDirIterator it(QStringLiteral(":/layouts"), QDir::Files);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().toLower() == wanted) return it.filePath();
    }
    return {};
}

// The name the built-in design is written under: that of its resource file, whose case may differ
// from the name the layout is asked for; a design made in code takes the asked name.
QString builtin_file_name(const QString& name) {
    {
        QMutexLocker g(&builtins().lock);
        // Registered designs come first here because builtin_layout prefers them too; the file
        // name must belong to the design that gets written.
        if (builtins().made.contains(name.toLower())) return name + QStringLiteral(".rpx");
    }
    const QString res = resource_path(name);
    return res.isEmpty() ? name + QStringLiteral(".rpx") : QFileInfo(res).fileName();
}

}  // namespace

void register_builtin_layout(const QString& name, std::function<layout()> make) {
    QMutexLocker g(&builtins().lock);
    // A second registration under the same name, in any case, replaces the first.
    builtins().made.insert(name.toLower(), std::move(make));
}

bool has_builtin_layout(const QString& name) {
    {
        QMutexLocker g(&builtins().lock);
        if (builtins().made.contains(name.toLower())) return true;
    }
    return !resource_path(name).isEmpty();
}

layout builtin_layout(const QString& name) {
    std::function<layout()> make;
    {
        QMutexLocker g(&builtins().lock);
        // The function is copied out and called after the lock is released, so it may itself use
        // the registry without deadlocking on this non-recursive mutex.
        make = builtins().made.value(name.toLower());
    }
    layout l;
    if (make)
        l = make();
    else {
        QString res = resource_path(name);
        if (res.isEmpty())
            throw layout_error(QStringLiteral("الگوي چاپي ") + name + QStringLiteral(" در برنامه وجود ندارد"));
        l = load_layout_file(res);
    }
    // The asked name wins over whatever name the file or the function put in the design.
    l.name = name;
    return l;
}

QString find_layout_file(const QString& folder, const QString& name) {
    // An empty path would make QDir stand for the current directory.
    if (folder.isEmpty()) return {};
    QDir dir(folder);
    QString exact = dir.filePath(name + QStringLiteral(".rpx"));
    // The exact spelling wins when two files differ only in case.
    if (QFile::exists(exact)) return exact;
    QString wanted = (name + QStringLiteral(".rpx")).toLower();
    const auto entries = dir.entryList(QDir::Files);
    for (const QString& e : entries)
        if (e.toLower() == wanted) return dir.filePath(e);
    return {};
}

loaded_layout load_layout(const QString& name, const QString& folder, bool write_missing) {
    loaded_layout out;
    QString file = find_layout_file(folder, name);
    if (!file.isEmpty()) {
        // Set before reading, so the caller learns the path even when the copy turns out
        // unreadable; from_file then stays false.
        out.file = file;
        try {
            out.design = load_layout_file(file);
            out.design.name = name;
            out.from_file = true;
            return out;
        } catch (const layout_error& e) {
            out.message = QStringLiteral(" فايل الگوي چاپي ") + QFileInfo(file).fileName() +
                          QStringLiteral(" خوانده نشد و الگوي اصلي فرم بكار رفت ");
            if (e.line() > 0)
                out.message += QStringLiteral("(سطر %1، ستون %2: %3)").arg(e.line()).arg(e.column()).arg(e.detail());
            else
                out.message += QStringLiteral("(%1)").arg(e.detail());
        }
        out.design = builtin_layout(name);
        return out;
    }
    out.design = builtin_layout(name);
    // The folder is not created when it does not exist.
    if (write_missing && !folder.isEmpty() && QDir(folder).exists()) {
        // Writing the built-in design may fail harmlessly (read-only folder); printing goes on.
        QString path = QDir(folder).filePath(builtin_file_name(name));
        try {
            save_layout_file(out.design, path);
            out.file = path;
        } catch (const layout_error&) {
        }
    }
    return out;
}

}  // namespace report
