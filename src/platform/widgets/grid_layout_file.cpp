/*
 * Turns a grid layout into indented JSON and back, and keeps it in a file. Writing builds the
 * bytes first and then replaces the target in one commit; reading loads the whole file and hands
 * it to the parser, which checks the header fields before the columns. Failures come back as a
 * layout_result carrying a message for the user, and the caller's layout is replaced after a full
 * parse has succeeded.
 */
#include "platform/widgets/grid_layout_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

namespace widgets {

namespace {

const QString format_name = QStringLiteral("zavlin-grid-layout");

layout_result failed(const QString& message) {
    return layout_result{false, message};
}

layout_result corrupt(const QString& why) {
    return failed(
        QStringLiteral("فایل الگوی جدول معتبر نیست و خوانده نشد (%1). الگوی فعلی جدول تغییری نکرد.").arg(why));
}

}  // namespace

// The order of the columns array is the order of layout.columns; no separate position is stored,
// so parse restores the order from the array alone.
QByteArray grid_layout_file::to_bytes(const grid_layout& layout) {
    QJsonArray cols;
    for (const auto& c : layout.columns) {
        QJsonObject o;
        o.insert(QStringLiteral("name"), c.name);
        o.insert(QStringLiteral("caption"), c.caption);
        o.insert(QStringLiteral("width"), c.width);
        o.insert(QStringLiteral("visible"), c.visible);
        o.insert(QStringLiteral("alignment"), alignment_word(c.alignment));
        cols.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), format_name);
    root.insert(QStringLiteral("version"), version);
    root.insert(QStringLiteral("marker"), layout.marker);
    root.insert(QStringLiteral("columns"), cols);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

layout_result grid_layout_file::write(const QString& path, const grid_layout& layout) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return failed(QStringLiteral("پوشه الگوهای جدول (%1) ساخته نشد.").arg(info.absolutePath()));
    // QSaveFile writes to a temporary file and renames it on commit, so a failed open, write or
    // commit leaves an earlier layout at this path as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(to_bytes(layout)) < 0 || !f.commit())
        return failed(QStringLiteral("الگوی جدول در فایل %1 ذخیره نشد: %2").arg(path, f.errorString()));
    return {};
}

layout_result grid_layout_file::read(const QString& path, grid_layout& out) {
    QFile f(path);
    if (!f.exists()) return failed(QStringLiteral("فایل الگوی جدول %1 پیدا نشد.").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("فایل الگوی جدول %1 خوانده نشد: %2").arg(path, f.errorString()));
    return parse(f.readAll(), out);
}

// Fills a local layout and moves it into out at the end, so a refusal at the last column still
// leaves out untouched, as the corrupt message promises.
layout_result grid_layout_file::parse(const QByteArray& bytes, grid_layout& out) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return corrupt(QStringLiteral("ساختار فایل"));
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != format_name) return corrupt(QStringLiteral("نوع فایل"));
    // A missing or non-integer version reads as -1 and is compared like any other number.
    if (root.value(QStringLiteral("version")).toInt(-1) != version) return corrupt(QStringLiteral("نسخه فایل"));
    const QJsonValue cols = root.value(QStringLiteral("columns"));
    if (!cols.isArray()) return corrupt(QStringLiteral("فهرست ستون‌ها"));

    grid_layout parsed;
    // Unlike the column fields, a missing or non-boolean marker is tolerated and reads as false.
    parsed.marker = root.value(QStringLiteral("marker")).toBool(false);
    QSet<QString> seen;
    for (const QJsonValue& v : cols.toArray()) {
        const QJsonObject o = v.toObject();
        grid_layout::column c;
        c.name = o.value(QStringLiteral("name")).toString();
        const QJsonValue width = o.value(QStringLiteral("width"));
        const QJsonValue visible = o.value(QStringLiteral("visible"));
        const QJsonValue caption = o.value(QStringLiteral("caption"));
        // Names differing in case alone, such as "Code" and "code", count as duplicates. The width
        // bounds also keep the int conversion below in range: 120.7 becomes 120, 100001 is
        // refused. A nameless column is reported by its place, so after two good ones it is "3".
        if (!v.isObject() || c.name.isEmpty() || seen.contains(c.name.toLower()) || !width.isDouble() ||
            width.toDouble() < 0 || width.toDouble() > 100000 || !visible.isBool() || !caption.isString() ||
            !alignment_from_word(o.value(QStringLiteral("alignment")).toString(), c.alignment))
            return corrupt(
                QStringLiteral("ستون %1").arg(c.name.isEmpty() ? QString::number(parsed.columns.size() + 1) : c.name));
        seen.insert(c.name.toLower());
        c.caption = caption.toString();
        c.width = int(width.toDouble());
        c.visible = visible.toBool();
        parsed.columns.push_back(std::move(c));
    }
    out = std::move(parsed);
    return {};
}

// An exact name wins over one differing in case. With no match the plain path is still returned,
// and read then reports it as not found.
QString grid_layout_file::find(const QString& folder, const QString& file_name) {
    const QDir dir(folder);
    if (dir.exists(file_name)) return dir.filePath(file_name);
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& e : entries)
        if (e.compare(file_name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return dir.filePath(file_name);
}

}  // namespace widgets
