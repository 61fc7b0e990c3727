/*
 * Turns a finished report_document into PDF, PNG, TIFF, HTML, plain text or the program's own
 * saved form, and reads that last form back. Each export refuses a document with no pages, builds
 * its output from the page items, whose boxes are in twips, and writes through QSaveFile, so the
 * target is replaced only by a commit that succeeds. PDF and TIFF stream into that file, while the
 * others build their bytes in memory and hand them to write_file. Saving and loading mirror each
 * other field by field, so a change to one needs the same change in the other.
 */
#include "platform/report/report_exports.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>

#include "platform/report/page_painter.h"
#include "platform/report/paper_sizes.h"
#include "platform/report/pdf_writer.h"
#include "platform/report/tiff_writer.h"

namespace report {

namespace {

// Returns false so that a caller can set the message and leave in one return statement. A null
// `error` means the caller wants no message.
bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

QString not_written(const QString& path) {
    return QStringLiteral(" فايل ") + QFileInfo(path).fileName() + QStringLiteral(" ايجاد نشد ");
}

// The result of write() needs no check of its own: QSaveFile remembers a failed write and commit()
// then returns false. Until the commit, a file already at `path` stays as it was.
bool write_file(const QString& path, const QByteArray& data, QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return fail(error, not_written(path));
    f.write(data);
    if (!f.commit()) return fail(error, not_written(path));
    return true;
}

QString html_escape(const QString& s) {
    return s.toHtmlEscaped();
}

// An inch is 1440 twips, so 15 twips make one pixel: 1440 gives "96.00" and 220 gives "14.67".
QString px(double twips) {
    return QString::number(twips / 15.0, 'f', 2);
}  // 96 px to the inch

}  // namespace

bool export_pdf(const report_document& doc, const QString& path, QString* error) {
    if (doc.pages.empty()) return fail(error, QStringLiteral(" گزارش صفحه اي ندارد "));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fail(error, not_written(path));
    if (!write_pdf(doc, file)) {
        // Drops the partly written output, so whatever stood at `path` before is kept.
        file.cancelWriting();
        return fail(error, not_written(path));
    }
    if (!file.commit()) return fail(error, not_written(path));
    return true;
}

QStringList export_png(const report_document& doc, const QString& path, double dpi, QString* error) {
    QStringList written;
    if (doc.pages.empty()) {
        fail(error, QStringLiteral(" گزارش صفحه اي ندارد "));
        return {};
    }
    QFileInfo fi(path);
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        // For "out.png" the second page (i = 1) goes to "out_2.png". completeBaseName() cuts only
        // the last suffix, so "a.b.png" gives "a.b_2.png". Without a suffix the later pages get
        // ".png", while the first keeps `path` exactly as given.
        QString file = i == 0 ? path
                              : fi.dir().filePath(fi.completeBaseName() + QStringLiteral("_%1.").arg(i + 1) +
                                                  (fi.suffix().isEmpty() ? QStringLiteral("png") : fi.suffix()));
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        // The page is encoded in memory first, so a failed render or encoding never touches the
        // target file.
        if (!render_page_image(doc.pages[i], dpi).save(&buf, "PNG") || !write_file(file, png, error)) {
            // Earlier pages are already committed by now. If page 3 fails, the files of pages 1
            // and 2 are removed, so the caller gets a full set or an empty list.
            for (const QString& w : written) QFile::remove(w);
            // Needed for a failed encoding, which sets no message; after a failed write_file it
            // repeats the same text.
            fail(error, not_written(file));
            return {};
        }
        written << file;
    }
    return written;
}

bool export_tiff(const report_document& doc, const QString& path, double dpi, QString* error) {
    if (doc.pages.empty()) return fail(error, QStringLiteral(" گزارش صفحه اي ندارد "));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return fail(error, not_written(path));
    // The writer is told the number of pages up front, so the loop below must add exactly that
    // many. Pages are rendered one at a time, in 8-bit grey.
    tiff_writer w(f, int(doc.pages.size()), dpi);
    for (const auto& page : doc.pages)
        if (!w.add_page(render_page_image(page, dpi, QImage::Format_Grayscale8))) {
            f.cancelWriting();
            return fail(error, not_written(path));
        }
    if (!f.commit()) return fail(error, not_written(path));
    return true;
}

// Each page becomes a positioned box holding one SVG with the shapes, followed by HTML elements
// for texts and pictures. Coming later in the page, those elements lie above the shapes.
bool export_html(const report_document& doc, const QString& path, QString* error) {
    if (doc.pages.empty()) return fail(error, QStringLiteral(" گزارش صفحه اي ندارد "));
    QString h;
    QTextStream s(&h);
    s << "<!DOCTYPE html>\n<html dir=\"rtl\"><head><meta charset=\"utf-8\"><title>"
      << html_escape(doc.title.isEmpty() ? doc.name : doc.title) << "</title>\n"
      << "<style>.page{position:relative;background:#fff;margin:12px auto;border:1px solid #999;overflow:hidden}"
         ".page>div{position:absolute;overflow:hidden;white-space:pre}.page>svg,.page>img{position:absolute}"
         "</style></head><body style=\"background:#ddd\">\n";
    for (const auto& page : doc.pages) {
        s << "<div class=\"page\" style=\"width:" << px(page.size.width()) << "px;height:" << px(page.size.height())
          << "px\">\n";
        // The viewBox is in twips and the outer size in pixels, so the browser does the scaling
        // and the shapes below can write their twip coordinates unchanged.
        s << "<svg width=\"" << px(page.size.width()) << "\" height=\"" << px(page.size.height())
          << "\" style=\"left:0;top:0\" viewBox=\"0 0 " << page.size.width() << ' ' << page.size.height() << "\">";
        for (const auto& it : page.items) {
            const QRectF& b = it.box;
            if (it.kind == item_kind::rectangle) {
                // A solid fill wins over a fill colour, and a rectangle with neither stays
                // transparent.
                const QString fill = it.fill                    ? QStringLiteral("black")
                                     : it.fill_colour.isValid() ? it.fill_colour.name()
                                                                : QStringLiteral("none");
                // The last attribute's closing quote is left open here. Either the stroke text or
                // the final "/> closes it, so the pieces must keep this order: with a line width
                // of 15 the tag ends in stroke-width="15"/>.
                s << "<rect x=\"" << b.left() << "\" y=\"" << b.top() << "\" width=\"" << b.width() << "\" height=\""
                  << b.height() << "\" fill=\"" << fill;
                if (!it.fill && it.line_width > 0) s << "\" stroke=\"black\" stroke-width=\"" << it.line_width;
                s << "\"/>";
            } else if (it.kind == item_kind::line)
                s << "<line x1=\"" << b.left() << "\" y1=\"" << b.top() << "\" x2=\"" << b.right() << "\" y2=\""
                  << b.bottom() << "\" stroke=\"black\" stroke-width=\"" << it.line_width << "\"/>";
            else if (it.kind == item_kind::barcode)
                for (const QRectF& r : it.bars)
                    s << "<rect x=\"" << r.left() << "\" y=\"" << r.top() << "\" width=\"" << r.width()
                      << "\" height=\"" << r.height() << "\"/>";
            else if (it.kind == item_kind::check_box) {
                // The square is at most 220 twips and is centred in the item's height: with top
                // 1000 and height 300 it starts at 1000 + 40 = 1040. Right-to-left items have it
                // at their right edge.
                double side = std::min(b.height(), 220.0);
                double x = it.rtl ? b.right() - side : b.left();
                s << "<rect x=\"" << x << "\" y=\"" << b.top() + (b.height() - side) / 2 << "\" width=\"" << side
                  << "\" height=\"" << side << "\" fill=\"none\" stroke=\"black\" stroke-width=\"15\"/>";
                // SVG places text by its baseline, so the tick's y lies a third of the side below
                // the middle to make it look centred.
                if (it.checked)
                    s << "<text x=\"" << x + side / 2 << "\" y=\"" << b.top() + b.height() / 2 + side / 3
                      << "\" font-size=\"" << side << "\" text-anchor=\"middle\">&#10003;</text>";
            }
        }
        s << "</svg>\n";
        for (const auto& it : page.items) {
            const QRectF& b = it.box;
            auto pos = [&] {
                return QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px")
                    .arg(px(b.left()), px(b.top()), px(b.width()), px(b.height()));
            };
            // A check box comes here only for its caption, since its square is already in the SVG.
            if (it.kind == item_kind::text || (it.kind == item_kind::check_box && !it.text.isEmpty())) {
                QRectF tb = b;
                if (it.kind == item_kind::check_box) {
                    // Keeps the caption clear of the square: a side of 220 reserves 308 twips,
                    // which leaves a gap of 88. The width must use the same 220 limit as the
                    // drawing above.
                    double side = std::min(b.height(), 220.0) * 1.4;
                    tb = it.rtl ? b.adjusted(0, 0, -side, 0) : b.adjusted(side, 0, 0, 0);
                }
                // A caption hugs its square whatever the item's align says. For texts 1 is centre,
                // 2 is left and every other value is right, regardless of direction.
                const char* align = it.kind == item_kind::check_box ? (it.rtl ? "right" : "left")
                                    : it.align == 1                 ? "center"
                                    : it.align == 2                 ? "left"
                                                                    : "right";
                s << "<div dir=\"" << (it.rtl ? "rtl" : "ltr") << "\" style=\""
                  << QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px")
                         .arg(px(tb.left()), px(tb.top()), px(tb.width()), px(tb.height()))
                  << ";font-family:'" << html_escape(it.family) << "';font-size:" << it.size
                  << "pt;text-align:" << align << (it.bold ? ";font-weight:bold" : "")
                  << (it.wrap ? ";white-space:pre-wrap" : "") << "\">" << html_escape(it.text) << "</div>\n";
            } else if (it.kind == item_kind::picture && !it.picture.isNull()) {
                // The picture is embedded as base64 data, so the report remains a single HTML
                // file.
                QByteArray png;
                QBuffer buf(&png);
                buf.open(QIODevice::WriteOnly);
                it.picture.save(&buf, "PNG");
                s << "<img style=\"" << pos() << "\" src=\"data:image/png;base64," << png.toBase64() << "\"/>\n";
            }
        }
        s << "</div>\n";
    }
    s << "</body></html>\n";
    s.flush();
    return write_file(path, h.toUtf8(), error);
}

// Rebuilds printed lines from positions alone: the items with text are sorted by top, cut into
// bands, and each band is read from right to left. The result ends with a newline even when there
// are no pages.
QString document_text(const report_document& doc, const text_options& o) {
    QStringList out;
    bool first_page = true;
    for (const auto& page : doc.pages) {
        if (!first_page) out << o.page_delimiter;
        first_page = false;
        std::vector<const page_item*> texts;
        for (const auto& it : page.items)
            if ((it.kind == item_kind::text || it.kind == item_kind::check_box) && !it.text.trimmed().isEmpty())
                texts.push_back(&it);
        // The first item of a band sets its height limit, so items with equal tops must keep their
        // page order for the grouping to be predictable.
        std::stable_sort(texts.begin(), texts.end(),
                         [](const page_item* a, const page_item* b) { return a->box.top() < b->box.top(); });
        // Items whose tops lie within a third of the first one's height share a printed line.
        size_t i = 0;
        double last_bottom = 0;
        while (i < texts.size()) {
            const double top = texts[i]->box.top();
            // With a first item at 1000 and 300 high the band is 100: tops up to 1100 join the
            // line and 1120 starts a new one. Distance is measured from the first item, not the
            // previous one, so a slow slope cannot chain lines together.
            const double band = std::max(60.0, texts[i]->box.height() / 3);
            size_t j = i;
            while (j < texts.size() && texts[j]->box.top() - top <= band) ++j;
            std::vector<const page_item*> line(texts.begin() + long(i), texts.begin() + long(j));
            std::sort(line.begin(), line.end(),
                      [](const page_item* a, const page_item* b) { return a->box.right() > b->box.right(); });
            if (!o.suppress_empty_lines && i > 0) {
                // keep the page's vertical gaps as empty lines, one per line height skipped
                double gap = top - last_bottom;
                // A gap of 700 before an item 250 high gives int(2.8) = 2 empty lines. The floor
                // of 200 keeps very low items from inflating the count, overlapping lines give
                // none, and five is the limit.
                int empty = int(gap / std::max(200.0, texts[i]->box.height()));
                for (int k = 0; k < std::min(empty, 5); ++k) out << QString();
            }
            QStringList parts;
            // simplified() turns inner line breaks and tabs into single spaces, so a multi-line
            // text stays on its printed line and adds no false tab between items.
            for (const page_item* it : line) parts << it->text.simplified();
            out << parts.join(o.text_delimiter);
            // The next gap is measured from the lowest bottom in the line, which need not be the
            // first item's.
            last_bottom = 0;
            for (const page_item* it : line) last_bottom = std::max(last_bottom, it->box.bottom());
            i = j;
        }
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool export_text(const report_document& doc, const QString& path, const text_options& o, QString* error) {
    if (doc.pages.empty()) return fail(error, QStringLiteral(" گزارش صفحه اي ندارد "));
    return write_file(path, document_text(doc, o).toUtf8(), error);
}

// Saved-report file: "ZRDF", version, then the document as a QDataStream.
namespace {
constexpr quint32 rdf_magic = 0x5a524446;
// Version 2 adds the fill colour of rectangles; files of version 1 still read.
constexpr quint32 rdf_version = 2;
}  // namespace

// The order of the fields is the file format. A document without pages is accepted here, unlike in
// the exports.
bool save_report_file(const report_document& doc, const QString& path, QString* error) {
    QByteArray data;
    {
        QDataStream s(&data, QIODevice::WriteOnly);
        // Fixes how Qt types are encoded whatever Qt the program runs on; load_report_file must
        // set the same version.
        s.setVersion(QDataStream::Qt_6_4);
        s << rdf_magic << rdf_version << doc.name << doc.title << quint32(doc.pages.size());
        for (const auto& page : doc.pages) {
            s << page.size << quint32(page.items.size());
            for (const auto& it : page.items) {
                // The kind is stored as its number, so renumbering item_kind would change the
                // meaning of files already saved.
                s << quint8(it.kind) << it.box << it.name << it.text << it.family << it.size << it.bold << it.italic
                  << it.align << it.rtl << it.wrap << it.line_width << it.fill << it.checked << it.bars
                  << it.fill_colour;
                // This flag tells the reader whether a picture follows.
                s << !it.picture.isNull();
                if (!it.picture.isNull()) s << it.picture;
            }
        }
    }
    return write_file(path, data, error);
}

// Reads into a local document and moves it to `doc` only at the end, so a failure halfway leaves
// the caller's document unchanged.
bool load_report_file(const QString& path, report_document& doc, QString* error) {
    const QString bad =
        QStringLiteral(" فايل گزارش ذخيره شده ") + QFileInfo(path).fileName() + QStringLiteral(" خوانده نشد ");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return fail(error, bad);
    QDataStream s(&f);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0, pages = 0;
    report_document d;
    s >> magic >> version;
    // An empty or foreign file fails on the magic number. Versions above rdf_version are refused,
    // as their fields are unknown here.
    if (magic != rdf_magic || version < 1 || version > rdf_version) return fail(error, bad);
    s >> d.name >> d.title >> pages;
    if (s.status() != QDataStream::Ok || pages > 100000) return fail(error, bad);
    for (quint32 p = 0; p < pages; ++p) {
        report_page page;
        quint32 items = 0;
        s >> page.size >> items;
        // Checked before reserve(), so a damaged count cannot ask for memory for billions of
        // items.
        if (s.status() != QDataStream::Ok || items > 1000000) return fail(error, bad);
        page.items.reserve(items);
        for (quint32 i = 0; i < items; ++i) {
            page_item it;
            quint8 kind = 0;
            bool has_picture = false;
            s >> kind >> it.box >> it.name >> it.text >> it.family >> it.size >> it.bold >> it.italic >> it.align >>
                it.rtl >> it.wrap >> it.line_width >> it.fill >> it.checked >> it.bars;
            // Version 1 has no colour at this place; reading one would shift every later field.
            // The item then keeps its default colour.
            if (version >= 2) s >> it.fill_colour;
            s >> has_picture;
            if (has_picture) s >> it.picture;
            // Tested before the cast, so a number above barcode never becomes an item_kind.
            if (s.status() != QDataStream::Ok || kind > quint8(item_kind::barcode)) return fail(error, bad);
            it.kind = item_kind(kind);
            page.items.push_back(std::move(it));
        }
        d.pages.push_back(std::move(page));
    }
    doc = std::move(d);
    return true;
}

}  // namespace report
