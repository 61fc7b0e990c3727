/*
 * Converts report layouts to and from XML, in memory or on disk. Writing walks the page, the
 * sections and their controls, and leaves out many values that equal their defaults. Reading runs
 * a recursive descent over one shared stream cursor, in which every handler consumes its element
 * up to the end tag before its parent goes on. Both directions must agree on attribute names,
 * words and defaults, or a saved layout comes back changed. Unknown elements and malformed values
 * end the read with a layout_error that carries the position in the XML.
 */
#include "platform/report/layout_file.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace report {

// The message is kept twice: as UTF-8 bytes for what(), and as the original QString in detail_, so
// Persian text can be shown without converting it back.
layout_error::layout_error(const QString& what, qint64 line, qint64 column)
    : std::runtime_error(what.toStdString()), detail_(what), line_(line), column_(column) {}

namespace {

const char* align_name(h_align a) {
    switch (a) {
        case h_align::left:
            return "left";
        case h_align::center:
            return "center";
        default:
            return "right";
    }
}

// Any other kind gives an empty word, which makes write_control omit the attribute; read_control
// takes a missing attribute as summary_kind::none.
const char* summary_name(summary_kind s) {
    switch (s) {
        case summary_kind::grand:
            return "grand";
        case summary_kind::page:
            return "page";
        case summary_kind::group:
            return "group";
        default:
            return "";
    }
}

// Shared by both directions, so an edge added here is written and read alike. The table order is
// also the word order in the file: left plus top is written as "top left".
const std::pair<unsigned, const char*> edge_words[] = {
    {edge_top, "top"}, {edge_bottom, "bottom"}, {edge_left, "left"}, {edge_right, "right"}};

// Edges as the file keeps them: the words top, bottom, left and right, blank-separated.
QString edge_names(unsigned edges) {
    QStringList words;
    for (const auto& [bit, word] : edge_words)
        if (edges & bit) words << QString::fromLatin1(word);
    return words.join(QLatin1Char(' '));
}

// Accepts the words in any order, with repeats and extra blanks, but only in lower case. Empty
// text gives 0 and succeeds. On false, edges may already hold the words before the bad one, so the
// caller must not use it.
bool edges_from_names(const QString& text, unsigned& edges) {
    edges = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        unsigned bit = 0;
        for (const auto& [b, w] : edge_words)
            if (word == QLatin1String(w)) bit = b;
        if (!bit) return false;
        edges |= bit;
    }
    return true;
}

// Kind, name and the four position values are always written; the rest appear only when they
// differ from the default or are not empty. The reader fills gaps with its own literal fallbacks,
// so a default changed in control must be changed in read_control too.
void write_control(QXmlStreamWriter& w, const control& c) {
    const control d;  // defaults
    w.writeStartElement(QStringLiteral("control"));
    w.writeAttribute(QStringLiteral("kind"), kind_name(c.kind));
    w.writeAttribute(QStringLiteral("name"), c.name);
    w.writeAttribute(QStringLiteral("left"), QString::number(c.left));
    w.writeAttribute(QStringLiteral("top"), QString::number(c.top));
    w.writeAttribute(QStringLiteral("width"), QString::number(c.width));
    w.writeAttribute(QStringLiteral("height"), QString::number(c.height));
    auto flag = [&](const char* name, bool v, bool def) {
        if (v != def) w.writeAttribute(QString::fromLatin1(name), v ? QStringLiteral("true") : QStringLiteral("false"));
    };
    auto text = [&](const char* name, const QString& v) {
        if (!v.isEmpty()) w.writeAttribute(QString::fromLatin1(name), v);
    };
    flag("anchor-right", c.anchor_right, d.anchor_right);
    flag("visible", c.visible, d.visible);
    text("text", c.text);
    text("field", c.data_field);
    text("format", c.format);
    text("summary", QString::fromLatin1(summary_name(c.summary)));
    if (c.font.face != d.font.face) w.writeAttribute(QStringLiteral("face"), QString::number(c.font.face));
    text("family", c.font.family);
    if (c.font.size != d.font.size) w.writeAttribute(QStringLiteral("size"), QString::number(c.font.size));
    flag("bold", c.font.bold, d.font.bold);
    flag("italic", c.font.italic, d.font.italic);
    if (c.align != d.align) w.writeAttribute(QStringLiteral("align"), QString::fromLatin1(align_name(c.align)));
    if (c.rtl != d.rtl)
        w.writeAttribute(QStringLiteral("direction"), c.rtl ? QStringLiteral("rtl") : QStringLiteral("ltr"));
    flag("multi-line", c.multi_line, d.multi_line);
    flag("border", c.border, d.border);
    text("edges", edge_names(c.edges));
    // An invalid colour means no background and is left out. name() gives the #rrggbb form, whose
    // leading # the reader insists on.
    if (c.background.isValid()) w.writeAttribute(QStringLiteral("background"), c.background.name());
    if (c.line_width != d.line_width) w.writeAttribute(QStringLiteral("line-width"), QString::number(c.line_width));
    flag("fill", c.fill, d.fill);
    flag("checked", c.checked, d.checked);
    text("symbology", c.symbology);
    flag("show-text", c.show_barcode_text, d.show_barcode_text);
    text("subreport", c.subreport);
    // The picture is a child element holding base64 PNG. It has to come after all attributes,
    // because the stream writer cannot add attributes to a start tag once content has followed it.
    if (!c.picture.isNull()) {
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        c.picture.save(&buf, "PNG");
        w.writeTextElement(QStringLiteral("picture"), QString::fromLatin1(png.toBase64()));
    }
    w.writeEndElement();
}

// Holds the cursor for a single pass: one reader parses one document, and the first problem
// throws, so no partly filled layout gets out.
class reader {
public:
    explicit reader(const QByteArray& xml) : x_(xml) {}

    layout run() {
        layout l;
        if (!next_start() || x_.name() != QLatin1String("layout"))
            fail(QStringLiteral("عنصر layout در آغاز فايل نيست"));
        l.name = attr(QStringLiteral("name"));
        l.title = attr(QStringLiteral("title"));
        // Pages and sections may come in any order, and sections keep their file order. A repeated
        // page overrides only the attributes it carries, since read_page uses the current values
        // as fallbacks.
        while (next_start()) {
            if (x_.name() == QLatin1String("page"))
                read_page(l.page);
            else if (x_.name() == QLatin1String("section"))
                l.sections.push_back(read_section());
            else
                fail(QStringLiteral("عنصر ناشناخته ") + x_.name().toString());
        }
        if (x_.hasError()) fail(x_.errorString());
        return l;
    }

private:
    // Moves to the next start element inside the current one; false at its end.
    bool next_start() {
        // Text, comments and other tokens are skipped. The end tag that yields false is consumed,
        // so a handler that loops until false leaves the cursor just behind its own element, ready
        // for the next sibling. Broken XML throws rather than looking like a normal end.
        while (!x_.atEnd()) {
            auto t = x_.readNext();
            if (t == QXmlStreamReader::StartElement) return true;
            if (t == QXmlStreamReader::EndElement) return false;
        }
        if (x_.hasError()) fail(x_.errorString());
        return false;
    }

    // Being noreturn, it lets callers such as flag() end on a failure without returning a value.
    // The position is where the cursor stands now, so call it before reading further.
    [[noreturn]] void fail(const QString& what) { throw layout_error(what, x_.lineNumber(), x_.columnNumber()); }

    // A missing attribute and an empty one both give an empty string. Attributes belong to the
    // current start element, so a handler must fetch them all before its first next_start().
    QString attr(const QString& n) const { return x_.attributes().value(n).toString(); }

    int number(const QString& n, int def) {
        // Only a missing attribute takes the default; one that is present but empty fails the
        // conversion and throws.
        if (!x_.attributes().hasAttribute(n)) return def;
        bool ok = false;
        int v = attr(n).toInt(&ok);
        if (!ok) fail(QStringLiteral("مقدار عددي نادرست براي ") + n);
        return v;
    }

    double real(const QString& n, double def) {
        if (!x_.attributes().hasAttribute(n)) return def;
        bool ok = false;
        double v = attr(n).toDouble(&ok);
        // The limits suit a font size, the one value read through here: 0, negative numbers and
        // 500.5 are refused, while 500 passes.
        if (!ok || v <= 0 || v > 500) fail(QStringLiteral("مقدار عددي نادرست براي ") + n);
        return v;
    }

    bool flag(const QString& n, bool def) {
        if (!x_.attributes().hasAttribute(n)) return def;
        QString v = attr(n);
        // Only these two exact words count; "1" or "True" throws.
        if (v == QLatin1String("true")) return true;
        if (v == QLatin1String("false")) return false;
        fail(QStringLiteral("مقدار نادرست براي ") + n);
    }

    void read_page(page_settings& p) {
        p.orientation = number(QStringLiteral("orientation"), p.orientation);
        p.paper = number(QStringLiteral("paper"), p.paper);
        p.paper_width = number(QStringLiteral("width"), p.paper_width);
        p.paper_height = number(QStringLiteral("height"), p.paper_height);
        p.margin_left = number(QStringLiteral("left"), p.margin_left);
        p.margin_right = number(QStringLiteral("right"), p.margin_right);
        p.margin_top = number(QStringLiteral("top"), p.margin_top);
        p.margin_bottom = number(QStringLiteral("bottom"), p.margin_bottom);
        p.print_width = number(QStringLiteral("print-width"), p.print_width);
        // This call does more than reject children: it consumes the end tag of the page. Without
        // it, the loop in run() would take that tag for the end of the layout and drop the
        // sections after it.
        if (next_start()) fail(QStringLiteral("عنصر ناشناخته ") + x_.name().toString());
    }

    // The fallbacks below mirror the conditions under which write_layout omits a section
    // attribute: visible is true when missing, the other flags false. A missing height counts as
    // 0; a negative one throws.
    section read_section() {
        section s;
        if (!section_kind_from_name(attr(QStringLiteral("kind")), s.kind)) fail(QStringLiteral("نوع بخش نادرست است"));
        s.name = attr(QStringLiteral("name"));
        s.height = number(QStringLiteral("height"), 0);
        if (s.height < 0) fail(QStringLiteral("ارتفاع بخش منفي است"));
        s.visible = flag(QStringLiteral("visible"), true);
        s.group_by = attr(QStringLiteral("group-by"));
        s.keep_together = flag(QStringLiteral("keep-together"), false);
        s.can_grow = flag(QStringLiteral("can-grow"), false);
        s.can_shrink = flag(QStringLiteral("can-shrink"), false);
        // Controls are appended in file order. Each read_control() returns behind its own end tag,
        // so the false that stops this loop belongs to the section.
        while (next_start()) {
            if (x_.name() != QLatin1String("control")) fail(QStringLiteral("عنصر ناشناخته ") + x_.name().toString());
            s.controls.push_back(read_control());
        }
        return s;
    }

    // Reads all attributes first, then the optional picture children. The literal fallbacks stand
    // for attributes write_control left out because they equalled the defaults of control.
    control read_control() {
        control c;
        if (!kind_from_name(attr(QStringLiteral("kind")), c.kind)) fail(QStringLiteral("نوع كنترل نادرست است"));
        c.name = attr(QStringLiteral("name"));
        c.left = number(QStringLiteral("left"), 0);
        c.top = number(QStringLiteral("top"), 0);
        c.width = number(QStringLiteral("width"), 0);
        c.height = number(QStringLiteral("height"), 0);
        c.anchor_right = flag(QStringLiteral("anchor-right"), false);
        c.visible = flag(QStringLiteral("visible"), true);
        c.text = attr(QStringLiteral("text"));
        c.data_field = attr(QStringLiteral("field"));
        c.format = attr(QStringLiteral("format"));
        QString sum = attr(QStringLiteral("summary"));
        if (sum.isEmpty())
            c.summary = summary_kind::none;
        else if (sum == QLatin1String("grand"))
            c.summary = summary_kind::grand;
        else if (sum == QLatin1String("page"))
            c.summary = summary_kind::page;
        else if (sum == QLatin1String("group"))
            c.summary = summary_kind::group;
        else
            fail(QStringLiteral("نوع جمع نادرست است"));
        c.font.face = number(QStringLiteral("face"), 1);
        c.font.family = attr(QStringLiteral("family"));
        c.font.size = real(QStringLiteral("size"), 10);
        c.font.bold = flag(QStringLiteral("bold"), false);
        c.font.italic = flag(QStringLiteral("italic"), false);
        QString al = attr(QStringLiteral("align"));
        // A missing align means right, matching the right-to-left default of direction below.
        if (al.isEmpty() || al == QLatin1String("right"))
            c.align = h_align::right;
        else if (al == QLatin1String("left"))
            c.align = h_align::left;
        else if (al == QLatin1String("center"))
            c.align = h_align::center;
        else
            fail(QStringLiteral("تراز نادرست است"));
        QString dir = attr(QStringLiteral("direction"));
        if (!dir.isEmpty() && dir != QLatin1String("rtl") && dir != QLatin1String("ltr"))
            fail(QStringLiteral("جهت نادرست است"));
        // Missing and "rtl" both give true; other words were refused above, so only "ltr" reaches
        // false.
        c.rtl = dir != QLatin1String("ltr");
        c.multi_line = flag(QStringLiteral("multi-line"), false);
        c.border = flag(QStringLiteral("border"), false);
        if (!edges_from_names(attr(QStringLiteral("edges")), c.edges)) fail(QStringLiteral("لبه نادرست است"));
        // A colour as #rrggbb; a box without one has no background.
        const QString back = attr(QStringLiteral("background"));
        if (!back.isEmpty()) {
            c.background = QColor::fromString(back);
            // QColor also understands names such as "red"; the test for a leading # refuses those,
            // so the file keeps to numeric colours.
            if (!c.background.isValid() || !back.startsWith(QLatin1Char('#')))
                fail(QStringLiteral("رنگ زمينه نادرست است"));
        }
        c.line_width = number(QStringLiteral("line-width"), 15);
        c.fill = flag(QStringLiteral("fill"), false);
        c.checked = flag(QStringLiteral("checked"), false);
        c.symbology = attr(QStringLiteral("symbology"));
        c.show_barcode_text = flag(QStringLiteral("show-text"), true);
        c.subreport = attr(QStringLiteral("subreport"));
        // Lines are exempt: a width of -200 is kept for a line but throws for every other kind.
        if (c.kind != control_kind::line && (c.width < 0 || c.height < 0))
            fail(QStringLiteral("اندازه كنترل منفي است"));
        while (next_start()) {
            if (x_.name() != QLatin1String("picture")) fail(QStringLiteral("عنصر ناشناخته ") + x_.name().toString());
            // readElementText() moves past the end tag of the picture, so the loop goes on with
            // the next sibling. If there are several pictures, the last one stays.
            QByteArray data = QByteArray::fromBase64(x_.readElementText().trimmed().toLatin1());
            if (!c.picture.loadFromData(data, "PNG")) fail(QStringLiteral("تصوير خوانده نشد"));
        }
        return c;
    }

    QXmlStreamReader x_;
};

}  // namespace

QByteArray write_layout(const layout& l) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("layout"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    w.writeAttribute(QStringLiteral("name"), l.name);
    if (!l.title.isEmpty()) w.writeAttribute(QStringLiteral("title"), l.title);
    // The attributes written next still go to this empty page element; it is closed when the first
    // section starts or the layout ends. Nothing else may be written in between.
    w.writeEmptyElement(QStringLiteral("page"));
    const auto& p = l.page;
    w.writeAttribute(QStringLiteral("orientation"), QString::number(p.orientation));
    w.writeAttribute(QStringLiteral("paper"), QString::number(p.paper));
    // Custom paper stores its size even when it is 0; other papers store it only if one of the two
    // values is set.
    if (p.paper == page_settings::paper_custom) {
        w.writeAttribute(QStringLiteral("width"), QString::number(p.paper_width));
        w.writeAttribute(QStringLiteral("height"), QString::number(p.paper_height));
    } else if (p.paper_width || p.paper_height) {
        w.writeAttribute(QStringLiteral("width"), QString::number(p.paper_width));
        w.writeAttribute(QStringLiteral("height"), QString::number(p.paper_height));
    }
    w.writeAttribute(QStringLiteral("left"), QString::number(p.margin_left));
    w.writeAttribute(QStringLiteral("right"), QString::number(p.margin_right));
    w.writeAttribute(QStringLiteral("top"), QString::number(p.margin_top));
    w.writeAttribute(QStringLiteral("bottom"), QString::number(p.margin_bottom));
    if (p.print_width) w.writeAttribute(QStringLiteral("print-width"), QString::number(p.print_width));
    for (const auto& s : l.sections) {
        w.writeStartElement(QStringLiteral("section"));
        w.writeAttribute(QStringLiteral("kind"), section_kind_name(s.kind));
        w.writeAttribute(QStringLiteral("name"), s.name);
        w.writeAttribute(QStringLiteral("height"), QString::number(s.height));
        // Flags are written only when they differ from what read_section assumes for a missing
        // attribute, so the two lists have to change together.
        if (!s.visible) w.writeAttribute(QStringLiteral("visible"), QStringLiteral("false"));
        if (!s.group_by.isEmpty()) w.writeAttribute(QStringLiteral("group-by"), s.group_by);
        if (s.keep_together) w.writeAttribute(QStringLiteral("keep-together"), QStringLiteral("true"));
        if (s.can_grow) w.writeAttribute(QStringLiteral("can-grow"), QStringLiteral("true"));
        if (s.can_shrink) w.writeAttribute(QStringLiteral("can-shrink"), QStringLiteral("true"));
        for (const auto& c : s.controls) write_control(w, c);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Throws layout_error on the first problem; a returned layout was read through to the end tag of
// its root.
layout read_layout(const QByteArray& xml) {
    return reader(xml).run();
}

// QSaveFile collects the output in a temporary file and replaces the target only in commit(), so a
// failed save leaves the earlier layout in place. A failed write also makes commit() return false,
// which is why its result is the one tested.
void save_layout_file(const layout& l, const QString& path) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw layout_error(QStringLiteral("فايل ") + path + QStringLiteral(" نوشته نشد"));
    f.write(write_layout(l));
    if (!f.commit()) throw layout_error(QStringLiteral("فايل ") + path + QStringLiteral(" نوشته نشد"));
}

// Both failures arrive as layout_error: an unopened file with the path in its message, bad content
// with the line and column from the reader.
layout load_layout_file(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw layout_error(QStringLiteral("فايل ") + path + QStringLiteral(" باز نشد"));
    return read_layout(f.readAll());
}

}  // namespace report
