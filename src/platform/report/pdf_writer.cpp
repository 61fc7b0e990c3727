#include "platform/report/pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <QCoreApplication>
#include <QHash>
#include <QIODevice>
#include <QMutex>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/page_painter.h"
#include "platform/report/paper_sizes.h"

namespace report {

namespace {

// ---------------------------------------------------------------------------------------------
// Where the painter puts each run of a text: the preview's own layout, read off a paint device
// that draws nothing and notes every run of glyphs (one font, one direction) with its baseline
// origin, its advance, its characters in reading order and the clip it is drawn in.

struct text_run {
    QPointF origin;  // baseline, visual left end; relative to the item's box until placed
    double width = 0;
    QString text;
    bool rtl = false;
    QRectF clip;  // relative like origin; empty when the run is not clipped
};

class run_probe_engine final : public QPaintEngine {
public:
    run_probe_engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    std::vector<text_run>* runs = nullptr;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF& p, const QTextItem& ti) override {
        if (!runs) return;
        text_run r;
        r.origin = p;
        r.width = ti.width();
        r.text = ti.text();
        r.rtl = ti.renderFlags() & QTextItem::RightToLeft;
        if (painter() && painter()->hasClipping()) r.clip = painter()->clipBoundingRect();
        runs->push_back(std::move(r));
    }
    Type type() const override { return QPaintEngine::User; }
};

class run_probe_device final : public QPaintDevice {
public:
    mutable run_probe_engine engine;
    QPaintEngine* paintEngine() const override { return &engine; }

protected:
    int metric(PaintDeviceMetric m) const override {
        constexpr int extent = 1 << 22;  // twips: room for any paper
        switch (m) {
            case PdmWidth:
            case PdmHeight:
                return extent;
            case PdmWidthMM:
            case PdmHeightMM:
                return int(extent / twips_per_mm);
            case PdmNumColors:
                return INT_MAX;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return int(twips_per_inch);
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
        }
        return 0;
    }
};

// ---------------------------------------------------------------------------------------------
// A run shaped by pango in the same font: glyphs with their positions from the run's baseline
// origin, and the run's characters in visual order cut into clusters, so that every glyph (a
// lam-alef ligature too) carries the characters it stands for. Visual order is what PDF text
// extraction expects: readers restore the reading order from the glyphs' places.

struct glyph_segment {
    cairo_scaled_font_t* font = nullptr;
    std::vector<cairo_glyph_t> glyphs;
    std::string utf8;
    std::vector<cairo_text_cluster_t> clusters;
};

struct shaped_run {
    std::vector<glyph_segment> segments;
    double width = 0;
};

struct item_layout {
    std::vector<text_run> runs;
};

// Pango's font map and contexts, and the layouts and shapes already worked out, shared by every
// writer of the process (fonts, layouts and shapes repeat from page to page and file to file).
class text_shaper {
public:
    QMutex lock;

    text_shaper() {
        font_map_ = pango_cairo_font_map_new();
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        // Twips in user space, points on the page: the scale the writer draws with.
        PangoMatrix m = PANGO_MATRIX_INIT;
        pango_matrix_scale(&m, 1 / twips_per_point, 1 / twips_per_point);
        for (int i = 0; i < 2; ++i) {
            PangoContext* c = pango_font_map_create_context(font_map_);
            pango_cairo_context_set_font_options(c, o);
            pango_context_set_round_glyph_positions(c, FALSE);
            pango_context_set_matrix(c, &m);
            pango_context_set_base_dir(c, i == 0 ? PANGO_DIRECTION_LTR : PANGO_DIRECTION_RTL);
            contexts_[i] = c;
        }
        cairo_font_options_destroy(o);
        probe_painter_.begin(&probe_);
    }

    // The runs of one text item (or check-box caption) as the painter lays them out, relative
    // to the item's box.
    const item_layout& layout(const page_item& it) {
        QString key = it.family;
        key += QChar(0x1f) + QString::number(it.size) + QChar(it.bold ? 'b' : '-') + QChar(it.italic ? 'i' : '-') +
               QChar(it.rtl ? 'r' : 'l') + QChar(it.wrap ? 'w' : '-') + QChar(ushort('0' + it.align)) +
               QChar(it.kind == item_kind::check_box ? 'c' : 't') + QString::number(it.box.width()) + QChar(',') +
               QString::number(it.box.height()) + QChar(0x1f) + it.text;
        auto found = layouts_.find(key);
        if (found != layouts_.end()) return *found;
        if (layouts_.size() > cache_limit) layouts_.clear();
        item_layout l;
        page_item at_origin = it;
        at_origin.box.moveTopLeft(QPointF(0, 0));
        probe_.engine.runs = &l.runs;
        const QFont f = item_font(at_origin);
        probe_painter_.setFont(f);
        probe_painter_.setClipping(false);
        if (it.kind == item_kind::check_box)
            probe_painter_.drawText(check_box_caption(at_origin), at_origin.text, check_box_caption_option(at_origin));
        else {
            // The painter's rectangle is the box made as tall as the text needs (text_rect); with
            // the text set from the top, only its clip depends on that height, so the text is
            // set in a box of any height and the exact rectangle worked out only for a text that
            // is clipped (wider than its box).
            QRectF tall = at_origin.box;
            tall.setHeight(std::max(tall.height(), 1e7));
            probe_painter_.drawText(tall, at_origin.text, item_text_option(at_origin));
            bool clipped = false;
            for (const text_run& r : l.runs) clipped = clipped || !r.clip.isEmpty();
            if (clipped) {
                const QRectF exact = text_rect(at_origin, f);
                for (text_run& r : l.runs)
                    if (!r.clip.isEmpty()) r.clip = r.clip.intersected(exact);
            }
        }
        probe_.engine.runs = nullptr;
        return *layouts_.insert(key, std::move(l));
    }

    const shaped_run& shape(const page_item& it, const text_run& run) {
        QString key = it.family;
        key += QChar(0x1f) + QString::number(it.size) + QChar(it.bold ? 'b' : '-') + QChar(it.italic ? 'i' : '-') +
               QChar(run.rtl ? 'r' : 'l') + QChar(0x1f) + run.text;
        auto found = shapes_.find(key);
        if (found != shapes_.end()) return *found;
        if (shapes_.size() > cache_limit) clear_shapes();
        return *shapes_.insert(key, make_shape(it, run));
    }

    ~text_shaper() {
        probe_painter_.end();
        clear_shapes();
        for (PangoContext* c : contexts_) g_object_unref(c);
        g_object_unref(font_map_);
    }

private:
    static constexpr qsizetype cache_limit = 20000;
    PangoFontMap* font_map_ = nullptr;
    PangoContext* contexts_[2] = {nullptr, nullptr};
    run_probe_device probe_;
    QPainter probe_painter_;
    QHash<QString, item_layout> layouts_;
    QHash<QString, shaped_run> shapes_;

    void clear_shapes() {
        for (const shaped_run& s : std::as_const(shapes_))
            for (const glyph_segment& g : s.segments) cairo_scaled_font_destroy(g.font);
        shapes_.clear();
    }

    shaped_run make_shape(const page_item& it, const text_run& run) {
        shaped_run out;
        const QByteArray text = run.text.toUtf8();
        PangoFontDescription* fd = pango_font_description_new();
        const QByteArray family = it.family.toUtf8();
        pango_font_description_set_family(fd, family.constData());
        pango_font_description_set_weight(fd, it.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(fd, it.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        // The painter's pixel size: the size in points, in twips, rounded as the painter does.
        pango_font_description_set_absolute_size(fd, double(item_font(it).pixelSize()) * PANGO_SCALE);
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_font_desc_new(fd));
        pango_font_description_free(fd);
        // One line, no breaking: the run is itemised (font, script, direction), each item shaped,
        // and the items put in visual order.
        GList* items =
            pango_itemize_with_base_dir(contexts_[run.rtl ? 1 : 0], run.rtl ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR,
                                        text.constData(), 0, int(text.size()), attrs, nullptr);
        pango_attr_list_unref(attrs);
        std::vector<std::pair<PangoItem*, PangoGlyphString*>> shaped;
        for (GList* i = items; i; i = i->next) {
            auto* item = static_cast<PangoItem*>(i->data);
            PangoGlyphString* gs = pango_glyph_string_new();
            // Unrounded, as the layout of a context that keeps glyph positions as they are.
            pango_shape_with_flags(text.constData() + item->offset, item->length, text.constData(), int(text.size()),
                                   &item->analysis, gs, PANGO_SHAPE_NONE);
            shaped.emplace_back(item, gs);
        }
        GList* visual = pango_reorder_items(items);

        double x = 0;
        for (GList* v = visual; v; v = v->next) {
            const PangoItem* item = static_cast<PangoItem*>(v->data);
            const PangoGlyphString* gs = nullptr;
            for (const auto& [i, g] : shaped)
                if (i == item) gs = g;
            if (!gs) continue;
            const bool rtl = item->analysis.level & 1;
            glyph_segment seg;
            seg.font =
                cairo_scaled_font_reference(pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item->analysis.font)));
            const char* base = text.constData() + item->offset;

            // Each cluster's characters run from its start to the next cluster's start.
            std::vector<int> starts(gs->log_clusters, gs->log_clusters + gs->num_glyphs);
            std::sort(starts.begin(), starts.end());
            starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
            auto cluster_end = [&](int start) {
                auto next = std::upper_bound(starts.begin(), starts.end(), start);
                return next == starts.end() ? item->length : *next;
            };
            // The clusters in glyph order, each with its characters (a byte range of the run)
            // and its drawn glyphs. A cluster that draws nothing (a zero-width non-joiner) joins
            // its neighbour, so that its character is not lost from the text.
            struct cluster {
                int start, end;
                int first_glyph, glyphs;
            };
            std::vector<cluster> clusters;
            for (int i = 0; i < gs->num_glyphs;) {
                const int start = gs->log_clusters[i];
                cluster c{start, cluster_end(start), int(seg.glyphs.size()), 0};
                for (; i < gs->num_glyphs && gs->log_clusters[i] == start; ++i) {
                    const PangoGlyphInfo& g = gs->glyphs[i];
                    const bool visible = g.glyph != PANGO_GLYPH_EMPTY && !(g.glyph & PANGO_GLYPH_UNKNOWN_FLAG);
                    if (visible) {
                        cairo_glyph_t cg;
                        cg.index = g.glyph;
                        cg.x = x + double(g.geometry.x_offset) / PANGO_SCALE;
                        cg.y = double(g.geometry.y_offset) / PANGO_SCALE;
                        seg.glyphs.push_back(cg);
                        ++c.glyphs;
                    }
                    x += double(g.geometry.width) / PANGO_SCALE;
                }
                clusters.push_back(c);
            }
            for (size_t k = 0; k < clusters.size();) {
                if (clusters[k].glyphs > 0 || clusters.size() == 1) {
                    ++k;
                    continue;
                }
                cluster& into = k > 0 ? clusters[k - 1] : clusters[k + 1];
                into.start = std::min(into.start, clusters[k].start);
                into.end = std::max(into.end, clusters[k].end);
                if (k == 0) into.first_glyph = clusters[k].first_glyph;
                clusters.erase(clusters.begin() + long(k));
            }
            for (const cluster& c : clusters) {
                const int bytes = c.end - c.start;
                if (bytes <= 0 && c.glyphs == 0) continue;
                if (rtl && bytes > 0) {
                    gchar* reversed = g_utf8_strreverse(base + c.start, bytes);
                    seg.utf8.append(reversed, size_t(bytes));
                    g_free(reversed);
                } else if (bytes > 0) {
                    seg.utf8.append(base + c.start, size_t(bytes));
                }
                seg.clusters.push_back({std::max(0, bytes), c.glyphs});
            }
            out.segments.push_back(std::move(seg));
        }
        out.width = x;
        g_list_free(visual);
        for (auto& [item, gs] : shaped) {
            pango_glyph_string_free(gs);
            pango_item_free(item);
        }
        g_list_free(items);
        return out;
    }
};

text_shaper* the_shaper = nullptr;

// Made on first use and ended with the application, whose fonts it holds.
text_shaper& shaper() {
    static QMutex making;
    QMutexLocker g(&making);
    if (!the_shaper) {
        the_shaper = new text_shaper;
        qAddPostRoutine([] {
            delete the_shaper;
            the_shaper = nullptr;
        });
    }
    return *the_shaper;
}

}  // namespace

struct pdf_writer::impl {
    QIODevice& out;
    QString title;
    bool failed = false;
    int pages = 0;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    // Drawing waits in batches, all in black so that their order among themselves does not show:
    // the lines of one pen (cairo's current path) and the glyphs of one font. A picture, a clipped
    // text and the page's end send them out.
    struct pen {
        double width = 0;
        cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
        cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
        bool operator==(const pen&) const = default;
    };
    std::optional<pen> stroking;
    cairo_scaled_font_t* text_font = nullptr;
    std::vector<cairo_glyph_t> text_glyphs;
    std::string text_utf8;
    std::vector<cairo_text_cluster_t> text_clusters;
    // Pictures by their image's key, embedded once however many pages show them.
    QHash<qint64, cairo_surface_t*> pictures;
    std::vector<QImage> kept;  // the pixels the picture surfaces point into

    impl(QIODevice& o, const QString& t) : out(o), title(t) {}

    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
        auto* d = static_cast<impl*>(closure);
        if (d->failed) return CAIRO_STATUS_WRITE_ERROR;
        if (d->out.write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length)) {
            d->failed = true;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        return CAIRO_STATUS_SUCCESS;
    }

    ~impl() {
        if (text_font) cairo_scaled_font_destroy(text_font);
        if (cr) cairo_destroy(cr);
        if (surface) {
            cairo_surface_finish(surface);
            cairo_surface_destroy(surface);
        }
        for (cairo_surface_t* s : std::as_const(pictures)) cairo_surface_destroy(s);
    }

    void start(const QSizeF& size) {
        surface = cairo_pdf_surface_create_for_stream(write, this, size.width() / twips_per_point,
                                                      size.height() / twips_per_point);
        const QByteArray t = title.toUtf8();
        if (!t.isEmpty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, t.constData());
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "zavlin");
        cr = cairo_create(surface);
        cairo_scale(cr, 1 / twips_per_point, 1 / twips_per_point);
        cairo_set_source_rgb(cr, 0, 0, 0);
    }

    cairo_surface_t* picture_surface(const QImage& image) {
        auto found = pictures.find(image.cacheKey());
        if (found != pictures.end()) return *found;
        const bool alpha = image.hasAlphaChannel();
        QImage pixels = image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        const cairo_format_t format = alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
        cairo_surface_t* s = nullptr;
        if (cairo_format_stride_for_width(format, pixels.width()) == pixels.bytesPerLine()) {
            s = cairo_image_surface_create_for_data(pixels.bits(), format, pixels.width(), pixels.height(),
                                                    int(pixels.bytesPerLine()));
            kept.push_back(pixels);
        } else {
            s = cairo_image_surface_create(format, pixels.width(), pixels.height());
            cairo_surface_flush(s);
            unsigned char* dst = cairo_image_surface_get_data(s);
            const int stride = cairo_image_surface_get_stride(s);
            for (int y = 0; y < pixels.height(); ++y)
                memcpy(dst + y * stride, pixels.constScanLine(y), size_t(pixels.width()) * 4);
            cairo_surface_mark_dirty(s);
        }
        pictures.insert(image.cacheKey(), s);
        return s;
    }

    void flush_text() {
        if (text_font && !text_glyphs.empty()) {
            cairo_set_scaled_font(cr, text_font);
            cairo_show_text_glyphs(cr, text_utf8.data(), int(text_utf8.size()), text_glyphs.data(),
                                   int(text_glyphs.size()), text_clusters.data(), int(text_clusters.size()),
                                   cairo_text_cluster_flags_t(0));
        }
        if (text_font) cairo_scaled_font_destroy(text_font);
        text_font = nullptr;
        text_glyphs.clear();
        text_utf8.clear();
        text_clusters.clear();
    }

    void flush_strokes() {
        if (stroking) cairo_stroke(cr);
        stroking.reset();
    }

    void flush() {
        flush_strokes();
        flush_text();
    }

    // Starts or goes on with the outlines of pen `p`: the path that follows is stroked with it.
    void stroke_with(const pen& p) {
        if (stroking == p) return;
        flush_strokes();
        cairo_set_line_width(cr, p.width);
        cairo_set_line_cap(cr, p.cap);
        cairo_set_line_join(cr, p.join);
        stroking = p;
    }

    void draw_text(const page_item& it) {
        text_shaper& ts = shaper();
        QMutexLocker g(&ts.lock);
        const item_layout& l = ts.layout(it);
        const QPointF at = it.box.topLeft();
        for (const text_run& run : l.runs) {
            if (run.text.isEmpty()) continue;
            const shaped_run& s = ts.shape(it, run);
            // Pango and the painter shape alike in the same font; what little their advances
            // differ by is spread over the run, so that it ends where the painter ends it.
            const double stretch = s.width > 0 && run.width > 0 ? std::clamp(run.width / s.width, 0.8, 1.25) : 1.0;
            const QPointF origin = run.origin + at;
            const bool clipped = !run.clip.isEmpty();
            if (clipped) {
                flush();
                cairo_save(cr);
                const QRectF c = run.clip.translated(at);
                cairo_rectangle(cr, c.x(), c.y(), c.width(), c.height());
                cairo_clip(cr);
            }
            for (const glyph_segment& seg : s.segments) {
                if (seg.clusters.empty()) continue;
                if (seg.font != text_font) {
                    flush_text();
                    // Held by the batch: the shapes may be dropped before it goes out.
                    text_font = cairo_scaled_font_reference(seg.font);
                }
                for (cairo_glyph_t gl : seg.glyphs) {
                    gl.x = origin.x() + gl.x * stretch;
                    gl.y = origin.y() + gl.y;
                    text_glyphs.push_back(gl);
                }
                text_utf8 += seg.utf8;
                text_clusters.insert(text_clusters.end(), seg.clusters.begin(), seg.clusters.end());
            }
            if (clipped) {
                flush_text();
                cairo_restore(cr);
            }
        }
    }

    void draw(const page_item& it) {
        const QRectF& b = it.box;
        switch (it.kind) {
            case item_kind::text:
                if (!it.text.isEmpty()) draw_text(it);
                break;
            case item_kind::rectangle:
                // A rectangle on its own goes out as the short "re" of PDF; several in one path
                // would each be spelt out corner by corner.
                if (it.fill) {
                    flush_strokes();
                    cairo_rectangle(cr, b.x(), b.y(), b.width(), b.height());
                    cairo_fill(cr);
                    break;
                }
                if (it.fill_colour.isValid()) {
                    // The batched text and outlines go out in black before the colour is set.
                    flush();
                    cairo_set_source_rgb(cr, it.fill_colour.redF(), it.fill_colour.greenF(), it.fill_colour.blueF());
                    cairo_rectangle(cr, b.x(), b.y(), b.width(), b.height());
                    cairo_fill(cr);
                    cairo_set_source_rgb(cr, 0, 0, 0);
                }
                if (it.line_width > 0) {
                    flush_strokes();
                    stroke_with({std::max(1.0, it.line_width), CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_MITER});
                    cairo_rectangle(cr, b.x(), b.y(), b.width(), b.height());
                    flush_strokes();
                }
                break;
            case item_kind::line:
                stroke_with({std::max(1.0, it.line_width), CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_MITER});
                cairo_move_to(cr, b.left(), b.top());
                cairo_line_to(cr, b.right(), b.bottom());
                break;
            case item_kind::picture: {
                if (it.picture.isNull() || b.width() <= 0 || b.height() <= 0) break;
                flush();
                cairo_surface_t* s = picture_surface(it.picture);
                cairo_save(cr);
                cairo_translate(cr, b.x(), b.y());
                cairo_scale(cr, b.width() / it.picture.width(), b.height() / it.picture.height());
                cairo_set_source_surface(cr, s, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_rectangle(cr, 0, 0, it.picture.width(), it.picture.height());
                cairo_fill(cr);
                cairo_restore(cr);
                break;
            }
            case item_kind::check_box: {
                // The painter's pen: square caps and bevelled joins.
                const QRectF sq = check_box_square(it);
                stroke_with({15, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_BEVEL});
                cairo_rectangle(cr, sq.x(), sq.y(), sq.width(), sq.height());
                if (it.checked) {
                    const auto tick = check_mark(sq);
                    stroke_with({sq.width() / 8, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_BEVEL});
                    cairo_move_to(cr, tick[0].x(), tick[0].y());
                    cairo_line_to(cr, tick[1].x(), tick[1].y());
                    cairo_line_to(cr, tick[2].x(), tick[2].y());
                }
                if (!it.text.isEmpty()) draw_text(it);
                break;
            }
            case item_kind::barcode:
                flush_strokes();
                for (const QRectF& bar : it.bars) cairo_rectangle(cr, bar.x(), bar.y(), bar.width(), bar.height());
                cairo_fill(cr);
                break;
        }
    }
};

pdf_writer::pdf_writer(QIODevice& out, const QString& title) : d_(std::make_unique<impl>(out, title)) {}

pdf_writer::~pdf_writer() = default;

void pdf_writer::add_page(const report_page& page) {
    if (!d_->surface) {
        d_->start(page.size);
    } else {
        d_->flush();
        cairo_show_page(d_->cr);
        cairo_pdf_surface_set_size(d_->surface, page.size.width() / twips_per_point,
                                   page.size.height() / twips_per_point);
    }
    ++d_->pages;
    for (const page_item& it : page.items) d_->draw(it);
}

bool pdf_writer::finish() {
    if (!d_->surface) return false;
    d_->flush();
    cairo_show_page(d_->cr);
    cairo_destroy(d_->cr);
    d_->cr = nullptr;
    cairo_surface_finish(d_->surface);
    const bool ok = cairo_surface_status(d_->surface) == CAIRO_STATUS_SUCCESS && !d_->failed;
    cairo_surface_destroy(d_->surface);
    d_->surface = nullptr;
    return ok;
}

bool write_pdf(const report_document& doc, QIODevice& out) {
    if (doc.pages.empty()) return false;
    pdf_writer w(out, doc.title.isEmpty() ? doc.name : doc.title);
    for (const report_page& page : doc.pages) w.add_page(page);
    return w.finish();
}

}  // namespace report
