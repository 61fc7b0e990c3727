#pragma once

// Helpers shared by the fuzz targets: the input as text, and as a file for readers that take a
// path. Each target is a libFuzzer entry point over one reader of outside input.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline QString text(const uint8_t* data, size_t size) { return QString::fromUtf8(bytes(data, size)); }

// One private folder for the run; readers that take a path read the input written there.
inline QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

inline QString write_file(const QString& name, const uint8_t* data, size_t size) {
    const QString path = folder().filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}

// Qt's readers want an application object for their codecs and paths.
inline void ensure_app() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

}  // namespace fuzz
