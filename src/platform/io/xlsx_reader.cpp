/*
 * Unpacks the zip archive of a workbook and turns its worksheet XML into rows of texts. read_xlsx
 * loads the file and hands it to read_xlsx_bytes, which runs read_workbook: the archive's
 * directory is read first, then the relationships and the shared strings, because the sheets refer
 * to both. The helpers report trouble by throwing read_failure through fail(), and read_xlsx_bytes
 * turns that into an empty result with an error text. The archive bytes are held by reference
 * while parts are unpacked on demand.
 */
#include "platform/io/xlsx_reader.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <zlib.h>

#include <cstring>

namespace io {

namespace {

// No part of a workbook of base data comes near this; a larger entry is refused rather than
// unpacked (a small file that claims to unpack into gigabytes).
constexpr qint64 max_entry_size = 256LL * 1024 * 1024;
constexpr int max_columns = 16384;  // XFD, the last column a worksheet has

struct read_failure {
    QString message;
};

[[noreturn]] void fail(const QString& message) {
    throw read_failure{message};
}

QString damaged() {
    return QStringLiteral(" فايل اکسل معتبر نيست يا آسيب ديده است ");
}

// Reads two bytes, low byte first, as zip stores its numbers: 0x2C 0x01 gives 44 + 256 = 300. An
// offset outside the buffer fails as a damaged file, so callers may pass offsets taken from the
// file itself.
quint32 u16(const QByteArray& b, qint64 at) {
    if (at < 0 || at + 2 > b.size()) fail(damaged());
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint32(p[0]) | (quint32(p[1]) << 8);
}

quint32 u32(const QByteArray& b, qint64 at) {
    if (at < 0 || at + 4 > b.size()) fail(damaged());
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    // The bytes are widened to quint32 before the shift, since a byte of 0x80 or more moved up 24
    // bits would not fit an int.
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

struct zip_entry {
    quint32 method = 0;
    quint32 crc = 0;
    // Sizes and offsets have 32 bits in the archive but are kept in 64, so that adding header,
    // lengths and packed size cannot wrap around.
    qint64 packed = 0;
    qint64 size = 0;
    qint64 local_header = 0;
};

// The entries of the archive's central directory, by name.
QHash<QString, zip_entry> zip_directory(const QByteArray& zip) {
    // The end record sits in the last 22 bytes plus at most a 64 KiB comment.
    const qint64 lowest = std::max<qint64>(0, zip.size() - 22 - 65535);
    qint64 end = -1;
    // Searched from the back, so the match nearest the end of the file wins. With fewer than 22
    // bytes the loop does not run and end stays -1, which counts as a damaged file.
    for (qint64 at = zip.size() - 22; at >= lowest; --at)
        if (u32(zip, at) == 0x06054b50) {
            end = at;
            break;
        }
    if (end < 0) fail(damaged());
    const quint32 count = u16(zip, end + 10);
    qint64 at = u32(zip, end + 16);
    QHash<QString, zip_entry> out;
    for (quint32 i = 0; i < count; ++i) {
        if (u32(zip, at) != 0x02014b50) fail(damaged());
        zip_entry e;
        const quint32 flags = u16(zip, at + 8);
        e.method = u16(zip, at + 10);
        e.crc = u32(zip, at + 16);
        e.packed = u32(zip, at + 20);
        e.size = u32(zip, at + 24);
        const quint32 name_length = u16(zip, at + 28);
        const quint32 extra_length = u16(zip, at + 30);
        const quint32 comment_length = u16(zip, at + 32);
        e.local_header = u32(zip, at + 42);
        // fromUtf8() reads raw memory, so the end of the name is checked here. The fixed part of a
        // directory record takes 46 bytes.
        if (at + 46 + name_length > zip.size()) fail(damaged());
        const QString name = QString::fromUtf8(zip.constData() + at + 46, int(name_length));
        if (flags & 0x1) fail(QStringLiteral(" فايل اکسل رمز دار است و خوانده نميشود "));
        out.insert(name, e);
        at += 46 + name_length + extra_length + comment_length;
    }
    return out;
}

QByteArray unpack(const QByteArray& zip, const zip_entry& e) {
    // Both limits are tested before memory is reserved, since the output is sized from what the
    // directory claims.
    if (e.size > max_entry_size || e.packed > zip.size()) fail(damaged());
    if (u32(zip, e.local_header) != 0x04034b50) fail(damaged());
    // The local header has name and extra fields of its own, and the extra one may differ in
    // length from the directory's, so the lengths found here count. With 30 fixed bytes, a name of
    // 12 and no extra field, the data starts 42 bytes after the header.
    const qint64 data = e.local_header + 30 + u16(zip, e.local_header + 26) + u16(zip, e.local_header + 28);
    if (data < 0 || data + e.packed > zip.size()) fail(damaged());
    QByteArray out;
    if (e.method == 0) {
        if (e.packed != e.size) fail(damaged());
        out = zip.mid(data, e.packed);
    } else if (e.method == 8) {
        out.resize(qsizetype(e.size));
        z_stream z;
        std::memset(&z, 0, sizeof z);
        // The negative window size asks for raw deflate data without a zlib header, which is how
        // zip stores it.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) fail(damaged());
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
        z.avail_in = uInt(e.packed);
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(e.size);
        // The output buffer has exactly the declared size, so one call with Z_FINISH must reach
        // the end of the stream. An entry that unpacks to more does not reach it, and one that
        // gives less fails the count below.
        const int rc = inflate(&z, Z_FINISH);
        const qint64 produced = qint64(z.total_out);
        inflateEnd(&z);
        if (rc != Z_STREAM_END || produced != e.size) fail(damaged());
    } else {
        fail(damaged());
    }
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size()));
    if (crc != e.crc) fail(damaged());
    return out;
}

// Keeps a reference to the archive bytes, not a copy: the QByteArray passed in must outlive the
// object. A part is unpacked anew at each call of part(), and a missing name fails as damage, so
// has() is asked first where a part may be absent.
class workbook_archive {
public:
    explicit workbook_archive(const QByteArray& zip) : zip_(zip), entries_(zip_directory(zip)) {}
    bool has(const QString& name) const { return entries_.contains(name); }
    QByteArray part(const QString& name) const {
        const auto it = entries_.constFind(name);
        if (it == entries_.constEnd()) fail(damaged());
        return unpack(zip_, *it);
    }

private:
    const QByteArray& zip_;
    QHash<QString, zip_entry> entries_;
};

// A reader that meets malformed or cut-off XML ends its loop just as at the end of the document.
// Called after the loop, this keeps a partial result from passing as a whole one.
void check_xml(const QXmlStreamReader& x) {
    if (x.hasError()) fail(damaged());
}

// The texts of the shared-string table, in order; the phonetic runs (<rPh>) are not part of the
// text.
QStringList shared_strings(const QByteArray& xml) {
    QStringList out;
    QXmlStreamReader x(xml);
    QString current;
    int phonetic = 0;
    bool in_item = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("si")) {
                in_item = true;
                current.clear();
            } else if (x.name() == QLatin1String("rPh")) {
                ++phonetic;
            } else if (x.name() == QLatin1String("t") && in_item && phonetic == 0) {
                current += x.readElementText();
            }
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("si")) {
                // An empty <si> adds an empty text too, since cells refer to the table by
                // position.
                out << current;
                in_item = false;
            } else if (x.name() == QLatin1String("rPh")) {
                --phonetic;
            }
        }
    }
    check_xml(x);
    return out;
}

// The column of a cell reference ("C12" is 2); -1 when it names none.
int column_of(QStringView ref) {
    // The letters are base 26 digits that run from 1 to 26, so "AA5" is 1 * 26 + 1 = 27, returned
    // as 26. "XFD" gives 16384, which is still within max_columns.
    int column = 0;
    int letters = 0;
    for (const QChar ch : ref) {
        const char16_t c = ch.unicode();
        if (c >= u'A' && c <= u'Z') {
            column = column * 26 + (c - u'A' + 1);
        } else if (c >= u'a' && c <= u'z') {
            column = column * 26 + (c - u'a' + 1);
        } else {
            break;
        }
        // Stopping at the fourth letter also keeps the sum from overflowing.
        if (++letters > 3) return -1;
    }
    return letters == 0 || column > max_columns ? -1 : column - 1;
}

// Expects the reader on the <is> start tag and leaves it on the matching end tag, so that the cell
// loop in sheet_rows can go on to </c>.
QString inline_text(QXmlStreamReader& x) {
    // Inside <is>: the <t> elements of the text and of its runs.
    QString out;
    int phonetic = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (x.name() == QLatin1String("t") && phonetic == 0)
                out += x.readElementText();
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("rPh")) --phonetic;
            if (x.name() == QLatin1String("is")) break;
        }
    }
    return out;
}

std::vector<xlsx_row> sheet_rows(const QByteArray& xml, const QStringList& strings) {
    std::vector<xlsx_row> rows;
    QXmlStreamReader x(xml);
    xlsx_row row;
    bool in_row = false;
    int next_row = 1;
    int next_column = 0;
    auto put = [&](int column, const QString& text) {
        // Empty texts are not stored, which leaves off trailing empty cells and lets a row of
        // empty cells count as empty. A gap is padded: "x" in A and "y" in D give "x", "", "",
        // "y". A column met twice keeps its later text that is not empty.
        if (text.isEmpty()) return;
        while (row.cells.size() < column) row.cells << QString();
        if (row.cells.size() == column)
            row.cells << text;
        else
            row.cells[column] = text;
    };
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("row")) {
            bool ok = false;
            const int number = x.attributes().value(QLatin1String("r")).toInt(&ok);
            row = xlsx_row{};
            // Row numbers have to grow. A missing number or one below next_row is replaced by
            // next_row: after row 5, a row marked 3 becomes 6.
            row.number = ok && number >= next_row ? number : next_row;
            next_row = row.number + 1;
            next_column = 0;
            in_row = true;
        } else if (x.isEndElement() && x.name() == QLatin1String("row")) {
            if (!row.cells.isEmpty()) rows.push_back(row);
            in_row = false;
        } else if (x.isStartElement() && x.name() == QLatin1String("c") && in_row) {
            const QXmlStreamAttributes a = x.attributes();
            // A cell without a reference follows the cell before it, so after C comes D.
            // next_column moves on for empty cells too.
            int column = next_column;
            if (a.hasAttribute(QLatin1String("r"))) {
                column = column_of(a.value(QLatin1String("r")));
                if (column < 0) fail(damaged());
            }
            if (column >= max_columns) fail(damaged());
            next_column = column + 1;
            const QString type = a.value(QLatin1String("t")).toString();
            QString value;
            bool has_inline = false;
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == QLatin1String("v")) {
                    value = x.readElementText();
                } else if (x.isStartElement() && x.name() == QLatin1String("is")) {
                    value = inline_text(x);
                    has_inline = true;
                } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                    break;
                }
            }
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.trimmed().toInt(&ok);
                if (!ok || index < 0 || index >= strings.size()) fail(damaged());
                value = strings.at(index);
            } else if (type == QLatin1String("e")) {
                value.clear();  // an error value (#N/A, #DIV/0!) is no value
            } else if (type != QLatin1String("inlineStr") && !has_inline) {
                // White space is cut from numbers, booleans and formula results, while inline text
                // keeps its spaces.
                value = value.trimmed();
            }
            put(column, value);
        }
    }
    check_xml(x);
    return rows;
}

// Where a relationship's target lies inside the archive, seen from the folder `base`.
QString resolve_target(const QString& base, const QString& target) {
    // A leading slash starts at the archive's root, where part names have no slash: "/xl/a.xml"
    // gives "xl/a.xml". Other targets are joined to the base: "xl" and "worksheets/sheet1.xml"
    // give "xl/worksheets/sheet1.xml".
    if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
    QStringList parts = base.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& p : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
            parts.removeLast();
        else if (p != QLatin1String("."))
            parts << p;
    }
    return parts.join(QLatin1Char('/'));
}

std::vector<xlsx_sheet> read_workbook(const QByteArray& file) {
    if (!file.startsWith("PK")) fail(QStringLiteral(" فايل انتخاب شده فايل اکسل (xlsx) نيست "));
    const workbook_archive zip(file);
    if (!zip.has(QStringLiteral("xl/workbook.xml"))) fail(QStringLiteral(" فايل انتخاب شده فايل اکسل (xlsx) نيست "));

    QHash<QString, QString> targets;  // relationship id -> part name
    if (zip.has(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QXmlStreamReader x(zip.part(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("Relationship"))
                targets.insert(x.attributes().value(QLatin1String("Id")).toString(),
                               resolve_target(QStringLiteral("xl"), x.attributes().value(QLatin1String("Target")).toString()));
        }
        check_xml(x);
    }
    const QStringList strings = zip.has(QStringLiteral("xl/sharedStrings.xml"))
                                    ? shared_strings(zip.part(QStringLiteral("xl/sharedStrings.xml")))
                                    : QStringList();

    std::vector<xlsx_sheet> out;
    QXmlStreamReader x(zip.part(QStringLiteral("xl/workbook.xml")));
    int position = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != QLatin1String("sheet")) continue;
        // Counted for skipped sheets too, since the fallback name below uses the place in the
        // workbook: the third <sheet> gives xl/worksheets/sheet3.xml.
        ++position;
        const QXmlStreamAttributes a = x.attributes();
        QString id;
        // Matched by local name, so r:id is found whatever prefix the file uses for that
        // namespace; sheetId is a different name and is not taken for it.
        for (const QXmlStreamAttribute& attribute : a)
            if (attribute.name() == QLatin1String("id")) id = attribute.value().toString();
        QString part = targets.value(id);
        if (part.isEmpty()) part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(position);
        // A chart sheet or a missing part holds no rows to read.
        if (!zip.has(part) || !part.contains(QLatin1String("worksheets/"))) continue;
        xlsx_sheet sheet;
        sheet.name = a.value(QLatin1String("name")).toString();
        sheet.rows = sheet_rows(zip.part(part), strings);
        out.push_back(std::move(sheet));
    }
    check_xml(x);
    return out;
}

}  // namespace

std::optional<std::vector<xlsx_sheet>> read_xlsx_bytes(const QByteArray& file, QString* error) {
    try {
        return read_workbook(file);
    } catch (const read_failure& f) {
        if (error) *error = f.message;
    } catch (const std::bad_alloc&) {
        if (error) *error = damaged();
    }
    return std::nullopt;
}

std::optional<std::vector<xlsx_sheet>> read_xlsx(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral(" فايل %1 باز نشد ").arg(path);
        return std::nullopt;
    }
    // Checked before readAll(), which loads the whole file into memory.
    if (f.size() > max_entry_size) {
        if (error) *error = damaged();
        return std::nullopt;
    }
    return read_xlsx_bytes(f.readAll(), error);
}

}  // namespace io
