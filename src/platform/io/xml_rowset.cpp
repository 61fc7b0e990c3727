/*
 * Writes row sets as XML with a schema part and a data part, and reads such files back. Writing
 * goes page by page through a rows_walk; the overloads that take one row set wrap it as a single
 * page. The schema is written before the first row, so column types and lengths must be known by
 * then, from the caller or from infer_xml_columns. Reading takes the schema first and converts the
 * row attributes by its types. value_text and parse_value are counterparts, as are write_datatype
 * and type_from_schema: a change to one side has to be matched in the other.
 */
#include "platform/io/xml_rowset.h"

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace io {

namespace {

// The reader compares these names, not the prefixes, so a file that uses other prefixes is read
// the same way.
const char* const ns_s = "uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882";
const char* const ns_dt = "uuid:C2F41010-65B3-11d1-A29F-00AA00C14882";
const char* const ns_rs = "urn:schemas-microsoft-com:rowset";
// Refers to the id "RowsetSchema" that the writer gives the Schema element; the two must stay
// alike.
const char* const ns_z = "#RowsetSchema";

// Chosen from the run-time type of the value. Decimal is never the answer: a column has that type
// when the caller or a file's schema says so. Types not listed, such as a time of day, become
// text.
xml_type type_of(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Bool:
            return xml_type::boolean;
        case QMetaType::Short:
        case QMetaType::UShort:
            return xml_type::int16;
        case QMetaType::Int:
        case QMetaType::UInt:
            return xml_type::int32;
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return xml_type::int64;
        case QMetaType::Double:
        case QMetaType::Float:
            return xml_type::floating;
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            return xml_type::date_time;
        case QMetaType::QByteArray:
            return xml_type::binary;
        default:
            return xml_type::text;
    }
}

// Valid XML name for an attribute; other column names are written as c<n> with rs:name.
bool is_xml_name(const QString& name) {
    if (name.isEmpty()) return false;
    const QChar first = name.front();
    // Letters of any script count, so a Persian column name can stand as it is, while "unit price"
    // fails by its space.
    if (!(first.isLetter() || first == QLatin1Char('_'))) return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return false;
    // Names that begin with "xml", in upper or lower case, are reserved by the XML standard.
    return !name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
}

// Formats by the column's type, not the value's own, so that the text follows the declared schema
// where a value has another type.
QString value_text(const QVariant& v, xml_type t) {
    switch (t) {
        case xml_type::boolean:
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case xml_type::date_time: {
            // A bare date is written with the time at which that day starts; the text goes down to
            // whole seconds.
            const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
            return dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        }
        case xml_type::floating:
            // 17 significant digits are enough to get the same double back on reading.
            return QString::number(v.toDouble(), 'g', 17);
        case xml_type::binary:
            // Two hex digits for a byte: the bytes 10 and 255 become "0aff".
            return QString::fromLatin1(v.toByteArray().toHex());
        default:
            return v.toString();
    }
}

void write_datatype(QXmlStreamWriter& w, const xml_column& c) {
    // The element has to be opened before the two lambdas are used, since writeAttribute() adds to
    // the tag written last.
    w.writeEmptyElement(QString::fromLatin1(ns_s), QStringLiteral("datatype"));
    auto dt = [&](const QString& name, const QString& value) {
        w.writeAttribute(QString::fromLatin1(ns_dt), name, value);
    };
    auto rs = [&](const QString& name, const QString& value) {
        w.writeAttribute(QString::fromLatin1(ns_rs), name, value);
    };
    switch (c.type) {
        case xml_type::text:
            dt(QStringLiteral("type"), QStringLiteral("string"));
            // At least 1, so that a column without a value still declares a length above zero.
            dt(QStringLiteral("maxLength"), QString::number(std::max(1, c.max_length)));
            break;
        case xml_type::int16:
            dt(QStringLiteral("type"), QStringLiteral("i2"));
            dt(QStringLiteral("maxLength"), QStringLiteral("2"));
            rs(QStringLiteral("precision"), QStringLiteral("5"));
            rs(QStringLiteral("fixedlength"), QStringLiteral("true"));
            break;
        case xml_type::int32:
            dt(QStringLiteral("type"), QStringLiteral("int"));
            dt(QStringLiteral("maxLength"), QStringLiteral("4"));
            rs(QStringLiteral("precision"), QStringLiteral("10"));
            rs(QStringLiteral("fixedlength"), QStringLiteral("true"));
            break;
        case xml_type::int64:
            dt(QStringLiteral("type"), QStringLiteral("i8"));
            dt(QStringLiteral("maxLength"), QStringLiteral("8"));
            rs(QStringLiteral("precision"), QStringLiteral("19"));
            rs(QStringLiteral("fixedlength"), QStringLiteral("true"));
            break;
        case xml_type::decimal:
            dt(QStringLiteral("type"), QStringLiteral("number"));
            rs(QStringLiteral("dbtype"), QStringLiteral("numeric"));
            dt(QStringLiteral("maxLength"), QStringLiteral("19"));
            // The scale is the column's own, while the precision stays at 18 whatever the column.
            rs(QStringLiteral("scale"), QString::number(c.scale));
            rs(QStringLiteral("precision"), QStringLiteral("18"));
            rs(QStringLiteral("fixedlength"), QStringLiteral("true"));
            break;
        case xml_type::floating:
            dt(QStringLiteral("type"), QStringLiteral("float"));
            dt(QStringLiteral("maxLength"), QStringLiteral("8"));
            rs(QStringLiteral("precision"), QStringLiteral("15"));
            rs(QStringLiteral("fixedlength"), QStringLiteral("true"));
            break;
        case xml_type::boolean:
            dt(QStringLiteral("type"), QStringLiteral("boolean"));
            dt(QStringLiteral("maxLength"), QStringLiteral("2"));
            rs(QStringLiteral("fixedlength"), QStringLiteral("true"));
            break;
        case xml_type::date_time:
            dt(QStringLiteral("type"), QStringLiteral("dateTime"));
            rs(QStringLiteral("dbtype"), QStringLiteral("timestamp"));
            dt(QStringLiteral("maxLength"), QStringLiteral("16"));
            rs(QStringLiteral("scale"), QStringLiteral("3"));
            rs(QStringLiteral("precision"), QStringLiteral("23"));
            rs(QStringLiteral("fixedlength"), QStringLiteral("true"));
            break;
        case xml_type::binary:
            dt(QStringLiteral("type"), QStringLiteral("bin.hex"));
            // For inferred columns this counts bytes, not the hex digits, which are twice as many.
            dt(QStringLiteral("maxLength"), QString::number(std::max(1, c.max_length)));
            break;
    }
}

// Accepts more names than write_datatype produces: unsigned kinds share a type with signed ones,
// and the one-byte kinds become int16. A type it does not know, or a missing one, becomes text,
// which keeps the value as written.
xml_type type_from_schema(const QString& dt_type, const QString& dbtype) {
    if (dt_type == QLatin1String("int") || dt_type == QLatin1String("i4") || dt_type == QLatin1String("ui4"))
        return xml_type::int32;
    if (dt_type == QLatin1String("i2") || dt_type == QLatin1String("ui1") || dt_type == QLatin1String("i1") ||
        dt_type == QLatin1String("ui2"))
        return xml_type::int16;
    if (dt_type == QLatin1String("i8") || dt_type == QLatin1String("ui8")) return xml_type::int64;
    if (dt_type == QLatin1String("number"))
        return dbtype == QLatin1String("currency") || dbtype == QLatin1String("numeric") ? xml_type::decimal
                                                                                         : xml_type::decimal;
    if (dt_type == QLatin1String("float") || dt_type == QLatin1String("r8") || dt_type == QLatin1String("r4"))
        return xml_type::floating;
    if (dt_type == QLatin1String("boolean")) return xml_type::boolean;
    if (dt_type.startsWith(QLatin1String("date")) || dt_type == QLatin1String("time")) return xml_type::date_time;
    if (dt_type.startsWith(QLatin1String("bin"))) return xml_type::binary;
    return xml_type::text;
}

// A failed conversion is not reported: number text that does not parse becomes 0, and an
// unreadable date becomes an invalid QDateTime.
QVariant parse_value(const QString& text, xml_type t) {
    switch (t) {
        case xml_type::int16:
        case xml_type::int32:
            return text.toInt();
        case xml_type::int64:
            return text.toLongLong();
        case xml_type::decimal:
        case xml_type::floating:
            return text.toDouble();
        case xml_type::boolean:
            // value_text writes "True"; "1" and "-1" are accepted besides, and other text is
            // false.
            return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1") ||
                   text == QLatin1String("-1");
        case xml_type::date_time: {
            // The readings are tried in turn and the first valid one wins, the last being a date
            // without a time.
            QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
            if (!dt.isValid()) dt = QDateTime::fromString(text, Qt::ISODate);
            if (!dt.isValid()) dt = QDate::fromString(text, Qt::ISODate).startOfDay();
            return dt;
        }
        case xml_type::binary:
            return QByteArray::fromHex(text.toLatin1());
        case xml_type::text:
            return text;
    }
    return text;
}

// The kind of a column as the file declares it. A real is left unknown: this program writes the
// types its values have, and a decimal read by PostgreSQL's driver has the type of a real. A
// decimal of the currency type is money.
db::column_kind kind_of(xml_type t, const QString& dbtype) {
    switch (t) {
        case xml_type::text:
            return db::column_kind::text;
        case xml_type::int16:
            return db::column_kind::small_integer;
        case xml_type::int32:
            return db::column_kind::integer;
        case xml_type::int64:
            return db::column_kind::big_integer;
        case xml_type::decimal:
            // write_datatype declares decimals as "numeric", so a decimal written here comes back
            // as decimal; money needs a file that says "currency".
            return dbtype == QLatin1String("currency") ? db::column_kind::money : db::column_kind::decimal;
        case xml_type::floating:
            return db::column_kind::unknown;
        case xml_type::boolean:
            return db::column_kind::truth;
        case xml_type::date_time:
            return db::column_kind::date_time;
        case xml_type::binary:
            return db::column_kind::bytes;
    }
    return db::column_kind::unknown;
}

void set_error(QString* error, const QString& text) {
    if (error) *error = text;
}

}  // namespace

namespace {

// Widens the columns inferred so far by the rows of one more page: a column takes the type of its
// first value that is not empty, a text or binary column the length of its longest value.
void widen_columns(std::vector<xml_column>& out, std::vector<bool>& typed, const db::row_set& rows) {
    const int ncols = int(rows.columns().size());
    // The first page that has columns fixes them, also when it holds no rows. Later pages are
    // matched by position, and columns beyond that first count are ignored.
    if (out.empty()) {
        for (int c = 0; c < ncols; ++c) {
            xml_column col;
            col.name = rows.columns().at(c);
            out.push_back(col);
        }
        typed.assign(out.size(), false);
    }
    for (int c = 0; c < ncols && c < int(out.size()); ++c) {
        xml_column& col = out[size_t(c)];
        for (int r = 0; r < rows.record_count(); ++r) {
            const QVariant v = rows.row_at(r).value(c);
            // Nulls say nothing about the type; a column that holds nothing else keeps the default
            // type of xml_column.
            if (v.isNull()) continue;
            // The flags last across pages, so a value on page 2 cannot change a type settled on
            // page 1.
            if (!typed[size_t(c)]) {
                col.type = type_of(v);
                typed[size_t(c)] = true;
            }
            // Counted in UTF-16 units, as QString does: "abc" and then "abcde" give 5.
            if (col.type == xml_type::text) col.max_length = std::max(col.max_length, int(v.toString().size()));
            if (col.type == xml_type::binary) col.max_length = std::max(col.max_length, int(v.toByteArray().size()));
        }
    }
}

// The rows of one row set as a walk of one page.
rows_walk one_page(const db::row_set& rows) {
    // Holds a reference, so the walk must not outlive the row set.
    return [&rows](const std::function<bool(const db::row_set&)>& each) { return each(rows); };
}

}  // namespace

std::vector<xml_column> infer_xml_columns(const db::row_set& rows) {
    return infer_xml_columns(one_page(rows));
}

std::vector<xml_column> infer_xml_columns(const rows_walk& walk) {
    std::vector<xml_column> out;
    std::vector<bool> typed;
    // Goes on to the last page, since the longest value may be there; returning true asks the walk
    // to continue. A caller that infers and then writes runs its walk twice, so it has to give the
    // same pages again.
    walk([&](const db::row_set& page) {
        widen_columns(out, typed, page);
        return true;
    });
    return out;
}

bool write_xml_rowset(const QString& path, const db::row_set& rows, QString* error) {
    return write_xml_rowset(path, rows, infer_xml_columns(rows), error);
}

bool write_xml_rowset(const QString& path, const db::row_set& rows, const std::vector<xml_column>& columns,
                      QString* error) {
    return write_xml_rowset(path, columns, one_page(rows), error);
}

bool write_xml_rowset(const QString& path, const std::vector<xml_column>& columns, const rows_walk& walk,
                      QString* error) {
    QFile file(path);
    // NewOnly refuses a path that exists, so no earlier file is overwritten. Past this point the
    // file is known to be created here, which is why it may be removed after a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        set_error(error, file.exists() ? QStringLiteral("file exists") : file.errorString());
        return false;
    }
    // The text is written out after each page and let go.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // first holds until some text has gone out; written turns false at the first short write and
    // stays so.
    bool first = true, written = true;
    const auto flush = [&](bool last) {
        // The tag of the last row may still be open at this point, as the writer closes it with
        // its next write; the pieces join up again in the file.
        QByteArray text = buffer.data();
        // The writer puts a line break before the root element when it indents; the file starts
        // at <xml and ends with one line break.
        if (first) {
            qsizetype from = 0;
            while (from < text.size() && QChar::isSpace(uchar(text[from]))) ++from;
            text.remove(0, from);
        }
        if (last) {
            qsizetype end = text.size();
            while (end > 0 && QChar::isSpace(uchar(text[end - 1]))) --end;
            text.truncate(end);
            text += '\n';
        }
        // If the text was nothing but white space, the start of the next one is trimmed as well.
        first = first && text.isEmpty();
        if (file.write(text) != text.size()) written = false;
        // Clearing leaves the write position where it was, so it is set back to 0; otherwise the
        // next page would start at the old offset.
        buffer.buffer().clear();
        buffer.seek(0);
    };
    QXmlStreamWriter w(&buffer);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(-1);  // one tab per level, as the format's own writer indents
    const QString s = QString::fromLatin1(ns_s), rs = QString::fromLatin1(ns_rs), z = QString::fromLatin1(ns_z);
    // Declared before the first element, so that the four namespaces land on the root.
    w.writeNamespace(s, QStringLiteral("s"));
    w.writeNamespace(QString::fromLatin1(ns_dt), QStringLiteral("dt"));
    w.writeNamespace(rs, QStringLiteral("rs"));
    w.writeNamespace(z, QStringLiteral("z"));
    w.writeStartElement(QStringLiteral("xml"));
    w.writeStartElement(s, QStringLiteral("Schema"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    w.writeStartElement(s, QStringLiteral("ElementType"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    w.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
    w.writeAttribute(rs, QStringLiteral("updatable"), QStringLiteral("true"));

    // Attribute names in the rows: the column's own name where it is a valid XML name.
    QStringList attr;
    for (size_t i = 0; i < columns.size(); ++i) {
        const xml_column& c = columns[i];
        const bool plain = is_xml_name(c.name);
        // A column "unit price" at index 2 is called c2 in the rows, keeps its real name in
        // rs:name and gets the number 3. The reader takes the real name back from rs:name.
        const QString name = plain ? c.name : QStringLiteral("c%1").arg(i);
        attr << name;
        w.writeStartElement(s, QStringLiteral("AttributeType"));
        w.writeAttribute(QStringLiteral("name"), name);
        if (!plain) w.writeAttribute(rs, QStringLiteral("name"), c.name);
        w.writeAttribute(rs, QStringLiteral("number"), QString::number(i + 1));
        w.writeAttribute(rs, QStringLiteral("nullable"), QStringLiteral("true"));
        w.writeAttribute(rs, QStringLiteral("writeunknown"), QStringLiteral("true"));
        write_datatype(w, c);
        w.writeEndElement();
    }
    w.writeEmptyElement(s, QStringLiteral("extends"));
    w.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
    w.writeEndElement();  // ElementType
    w.writeEndElement();  // Schema

    w.writeStartElement(rs, QStringLiteral("data"));
    walk([&](const db::row_set& rows) {
        std::vector<int> from;
        // Looked up by name for each page, so pages may order their columns differently. A column
        // with a negative index is left out of the rows, like a null.
        for (const xml_column& c : columns) from.push_back(rows.column_index(c.name));
        for (int r = 0; r < rows.record_count(); ++r) {
            const db::row_values row = rows.row_at(r);
            w.writeEmptyElement(z, QStringLiteral("row"));
            for (size_t i = 0; i < columns.size(); ++i) {
                const int src = from[i];
                if (src < 0 || src >= row.size()) continue;
                const QVariant& v = row.at(src);
                if (v.isNull()) continue;  // an empty value is an absent attribute
                w.writeAttribute(attr.at(int(i)), value_text(v, columns[i].type));
            }
        }
        flush(false);
        // Asks the walk to stop once a write has failed.
        return written;
    });
    w.writeEndElement();  // rs:data
    w.writeEndElement();  // xml
    w.writeEndDocument();
    flush(true);
    written = written && !w.hasError();
    // Closing pushes out what QFile still buffers, so a full disk may show up only here; the error
    // is therefore tested afterwards.
    file.close();
    if (!written || file.error() != QFile::NoError) {
        set_error(error, file.errorString());
        file.remove();
        return false;
    }
    return true;
}

std::optional<db::row_set> read_xml_rowset(const QString& path, QString* error, std::vector<xml_column>* out_columns) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        set_error(error, file.errorString());
        return std::nullopt;
    }
    QXmlStreamReader x(&file);
    std::vector<xml_column> columns;
    std::vector<db::column_kind> kinds;
    // From the attribute name used in the rows to the index that columns and kinds share.
    QHash<QString, int> by_attr;
    std::vector<QVector<QVariant>> rows;
    const QString s = QString::fromLatin1(ns_s), rs = QString::fromLatin1(ns_rs), z = QString::fromLatin1(ns_z),
                  dt = QString::fromLatin1(ns_dt);
    // The column whose datatype element is awaited; -1 before the first AttributeType, so that a
    // datatype ahead of it is passed over.
    int current = -1;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        const auto ns = x.namespaceUri();
        const auto local = x.name();
        if (ns == s && local == QLatin1String("AttributeType")) {
            const QXmlStreamAttributes a = x.attributes();
            xml_column c;
            const QString attr_name = a.value(QLatin1String("name")).toString();
            c.name =
                a.hasAttribute(rs, QStringLiteral("name")) ? a.value(rs, QStringLiteral("name")).toString() : attr_name;
            by_attr.insert(attr_name, int(columns.size()));
            columns.push_back(c);
            // The column starts with its default type, and the datatype element that follows sets
            // the real one. Without such an element the default stays.
            kinds.push_back(kind_of(c.type, {}));
            current = int(columns.size()) - 1;
        } else if (ns == s && local == QLatin1String("datatype") && current >= 0) {
            const QXmlStreamAttributes a = x.attributes();
            xml_column& c = columns[size_t(current)];
            const QString dbtype = a.value(rs, QStringLiteral("dbtype")).toString();
            c.type = type_from_schema(a.value(dt, QStringLiteral("type")).toString(), dbtype);
            kinds[size_t(current)] = kind_of(c.type, dbtype);
            c.max_length = a.value(dt, QStringLiteral("maxLength")).toInt();
            c.scale = a.value(rs, QStringLiteral("scale")).toInt();
        } else if (ns == z && local == QLatin1String("row")) {
            // Sized by the columns seen so far, so the schema must come before the rows. Places
            // without an attribute stay null, which is how the writer's left-out values come back.
            QVector<QVariant> row(int(columns.size()));
            for (const QXmlStreamAttribute& a : x.attributes()) {
                const auto it = by_attr.constFind(a.name().toString());
                if (it == by_attr.constEnd()) continue;
                row[*it] = parse_value(a.value().toString(), columns[size_t(*it)].type);
            }
            rows.push_back(row);
        }
    }
    // Malformed or cut-off XML ends the loop early; the rows read up to there are dropped.
    if (x.hasError()) {
        set_error(error, x.errorString());
        return std::nullopt;
    }
    // Well-formed XML of another kind arrives here without columns. A schema without rows is
    // accepted and gives an empty row set.
    if (columns.empty()) {
        set_error(error, QStringLiteral("no row-set schema"));
        return std::nullopt;
    }
    QStringList names;
    for (const xml_column& c : columns) names << c.name;
    // Filled on success only, so the caller's vector is untouched after an error.
    if (out_columns) *out_columns = columns;
    db::row_set out(names, std::move(rows));
    out.set_kinds(std::move(kinds));
    return out;
}

}  // namespace io
