/*
 * Runs a layout over a set of rows and turns it into pages of simple drawing items. render() walks
 * the records, finds the group changes and passes bands to place(), which breaks pages and has
 * emit_section and emit_control append items to page_. design_ is working state: bind_record
 * writes field texts into it, and render() holds pointers to its sections, so sections must not be
 * added or removed while it runs. Data and hooks have to be set before render(), which does its
 * work once and then returns the stored result.
 */
#include "platform/report/report_run.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QSet>
#include <cmath>
#include <utility>

#include "platform/report/barcode_maker.h"
#include "platform/report/layout_store.h"
#include "platform/report/number_format.h"
#include "platform/report/page_painter.h"
#include "platform/report/paper_sizes.h"
#include "platform/report/report_fonts.h"

namespace report {

namespace {

// A single-line text wider than its box is set smaller until it fits, rather than cut off at the
// box's edge; down to six tenths of its size.
void fit_width(page_item& it) {
    // Font metrics need the program's fonts: a run without them (a tool's) keeps the sizes.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (it.wrap || it.text.isEmpty() || it.box.width() <= 0) return;
    const double smallest = it.size * 0.6;
    for (int tries = 0; tries < 4; ++tries) {
        const double wide = QFontMetricsF(item_font(it)).horizontalAdvance(it.text);
        if (wide <= it.box.width()) return;
        // Scales the size by the ratio of box to text and rounds down to a twentieth of a point:
        // 10 points, a box of 2000 and a text of 2500 give 160 / 20 = 8 points. The next line
        // takes off at least one twentieth per try, since rounding could otherwise leave the size
        // unchanged.
        const double smaller = std::floor(it.size * twips_per_point * it.box.width() / wide) / twips_per_point;
        it.size = std::max(smallest, std::min(smaller, it.size - 1.0 / twips_per_point));
        if (it.size <= smallest) return;
    }
}

}  // namespace

namespace {

QString key(const QString& field) {
    return field.toLower();
}

// The value of a summed field as an exact total; text that is not a number counts as zero.
core::exact_total number_of(const QVariant& v) {
    core::exact_total t;
    t.add(v);
    return t;
}

// A text written with its colon first (": از تاريخ", a caption or a remark's heading set at run
// time) was designed to be read from left to right, so that the colon stands at its left end,
// beside the value printed to its left.
bool colon_first(const QString& text) {
    for (const QChar ch : text) {
        if (ch.isSpace()) continue;
        return ch == QLatin1Char(':');
    }
    return false;
}

}  // namespace

report_run::report_run(layout design) : design_(std::move(design)) {}

// render() moves through this clone. A set without rows is treated like no data at all: the group
// bands are drawn once, without a detail.
void report_run::set_data(const db::row_set& rows) {
    rows_ = rows.clone();
    has_data_ = true;
}

void report_run::set_subreport_data(const QString& control_name, const db::row_set& rows) {
    sub_data_.insert(control_name.toLower(), rows.clone());
}

// A missing name yields a hidden scratch control, so a hook can set properties of a control the
// layout lacks without testing for it. Each miss resets and returns the same object, so nothing
// written to it lasts.
control& report_run::ctl(const QString& name) {
    if (control* c = design_.find_control(name)) return *c;
    scratch_ = control();
    scratch_.visible = false;
    return scratch_;
}

// Stores a copy of the design as it now stands. render() draws these copies right after
// hooks.start and before the records, so a call made after that hook comes too late.
void report_run::end_page() {
    snapshots_.push_back(design_);
}

// Level 0 is the first group header in the design. Bands that are neither group header nor group
// footer get the last level, which is -1 when there are no group headers. The section is
// recognised by its address, so it must be an element of design_.sections and not a copy.
int report_run::group_level_of(const section& s) const {
    int headers = 0, footers = 0, total_headers = 0;
    for (const auto& x : design_.sections)
        if (x.kind == section_kind::group_header) ++total_headers;
    for (const auto& x : design_.sections) {
        if (&x == &s) {
            if (s.kind == section_kind::group_header) return headers;
            if (s.kind == section_kind::group_footer) return total_headers - 1 - footers;
            return total_headers - 1;
        }
        if (x.kind == section_kind::group_header) ++headers;
        if (x.kind == section_kind::group_footer) ++footers;
    }
    return total_headers - 1;
}

// Reads the running total at the moment the band is drawn. A group summary without a valid level
// falls back to the grand total, and a field with nothing added yet gives 0 in its format. The
// total is handed on as decimal text, not as a double.
QString report_run::summary_text(const control& c) const {
    const std::map<QString, core::exact_total>* m = &sums_.grand;
    if (c.summary == summary_kind::page)
        m = &sums_.page;
    else if (c.summary == summary_kind::group && current_section_) {
        int level = group_level_of(*current_section_);
        if (level >= 0 && level < int(sums_.group.size())) m = &sums_.group[size_t(level)];
    }
    auto it = m->find(key(c.data_field));
    const QString v = it == m->end() ? QStringLiteral("0") : it->second.decimal_text();
    return format_value(QVariant(v), c.format);
}

// Fills the bound fields of all sections, not just the detail, so a footer drawn later shows the
// record bound last. A field whose column is missing keeps its text. Summary fields are left out,
// as emit_control works out their text when it draws them.
void report_run::bind_record() {
    for (auto& s : design_.sections)
        for (auto& c : s.controls) {
            if (c.kind != control_kind::field || c.data_field.isEmpty() || c.summary != summary_kind::none) continue;
            int col = rows_.column_index(c.data_field);
            if (col >= 0) c.text = format_value(rows_.value(col), c.format);
        }
}

void report_run::add_to_sums() {
    QSet<QString> seen;  // one addition per field and record, however many summaries show it
    for (const auto& s : design_.sections)
        for (const auto& c : s.controls) {
            if (c.summary == summary_kind::none || c.data_field.isEmpty()) continue;
            QString k = key(c.data_field);
            if (seen.contains(k)) continue;
            seen.insert(k);
            int col = rows_.column_index(c.data_field);
            const core::exact_total v = col >= 0 ? number_of(rows_.value(col)) : core::exact_total();
            sums_.grand[k] += v;
            sums_.page[k] += v;
            for (auto& g : sums_.group) g[k] += v;
        }
}

void report_run::start_page() {
    page_ = report_page();
    page_.size = paper_;
    // Set before the headers are placed below; place() would otherwise start another page and
    // recurse without end.
    page_open_ = true;
    page_has_body_ = false;
    y_ = design_.page.margin_top;
    const section* footer = design_.first_section(section_kind::page_footer);
    // The lowest y for body bands. A4 with margins of 1440 and a visible footer of 600 gives 16838
    // - 1440 - 600 = 14798.
    bottom_ = paper_.height() - design_.page.margin_bottom - (footer && footer->visible ? footer->height : 0);
    if (doc_.pages.empty())
        if (section* rh = design_.first_section(section_kind::report_header)) place(*rh, false);
    if (section* ph = design_.first_section(section_kind::page_header)) place(*ph, false);
}

void report_run::finish_page() {
    if (!page_open_) return;
    if (section* pf = design_.first_section(section_kind::page_footer)) {
        if (hooks.format) hooks.format(*this, *pf);
        if (pf->visible) emit_section(*pf, paper_.height() - design_.page.margin_bottom - pf->height);
    }
    doc_.pages.push_back(std::move(page_));
    page_ = report_page();
    // Cleared after the footer is drawn, because page summaries in the footer still need these
    // totals.
    sums_.page.clear();
    page_open_ = false;
}

// The format hook runs before the visibility and height are read, so it can change both. Report
// and page headers come with body false and cause no break. page_has_body_ keeps an oversized band
// from being put off: on a page without body bands it is drawn even if it overruns. With y_ at
// 14500 and bottom_ at 14798, a later band of 1000 moves to the next page.
void report_run::place(section& s, bool body) {
    if (!page_open_) start_page();
    if (hooks.format) hooks.format(*this, s);
    if (!s.visible) return;
    if (!s.can_grow) {
        if (body && page_has_body_ && y_ + s.height > bottom_) {
            finish_page();
            start_page();
        }
        emit_section(s, y_);
        y_ += s.height;
        if (body) page_has_body_ = true;
        return;
    }
    // A band that can grow is drawn first to learn its height, and drawn again on the next page
    // when that height does not fit here. Bands are never split, so each is kept together.
    auto draw = [&] {
        const size_t first = page_.items.size();
        emit_section(s, y_);
        return std::pair{first, s.height + grow_wrapped_texts(first, y_ + s.height)};
    };
    auto [first, height] = draw();
    if (body && page_has_body_ && y_ + height > bottom_) {
        // Takes back the trial drawing before the page is closed. Drawing again also works out
        // page summaries anew, since finish_page clears their totals.
        page_.items.resize(first);
        finish_page();
        start_page();
        height = draw().second;
    }
    y_ += height;
    if (body) page_has_body_ = true;
}

// Returns how far the grown texts reach below bottom, the designed lower edge of the band, and not
// how much they grew. In a band 300 high, a box at 20 that grows from 240 to 480 ends at 500, so
// the band gets 200 more.
double report_run::grow_wrapped_texts(size_t first, double bottom) {
    // Font metrics need the program's fonts: a run without them (a tool's) keeps the heights.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
    double extra = 0;
    for (size_t i = first; i < page_.items.size(); ++i) {
        page_item& it = page_.items[i];
        if (it.kind != item_kind::text || !it.wrap || it.text.isEmpty() || it.box.width() <= 0) continue;
        const QFontMetricsF metrics(item_font(it));
        const double needed =
            metrics.boundingRect(QRectF(0, 0, it.box.width(), 1e9), item_text_flags(it), it.text).height();
        // A box that holds its lines, short of a sliver of the last one's leading, keeps its height.
        if (needed <= it.box.height() + metrics.height() / 2) continue;
        it.box.setHeight(needed);
        extra = std::max(extra, it.box.bottom() - bottom);
    }
    return extra;
}

void report_run::emit_section(const section& s, double y) {
    const section* before = current_section_;
    current_section_ = &s;
    const double x0 = design_.page.margin_left;
    for (const auto& c : s.controls)
        if (c.visible) emit_control(c, x0 + c.left + (c.anchor_right ? shift_right_ : 0.0), y + c.top);
    current_section_ = before;
}

void report_run::emit_control(const control& c, double x, double y) {
    QRectF box(x, y, c.width, c.height);
    auto base = [&](item_kind k) {
        page_item it;
        it.kind = k;
        it.box = box;
        it.name = c.name;
        it.line_width = c.line_width;
        return it;
    };
    auto text_item = [&](const QString& text, const QRectF& b) {
        page_item it = base(item_kind::text);
        it.box = b;
        it.text = text;
        it.family = printed_family(c.font.family, c.font.face);
        it.size = c.font.size;
        it.bold = c.font.bold;
        it.italic = c.font.italic;
        // The cast relies on h_align and page_item::align sharing the order right, centre, left.
        it.align = quint8(c.align);
        it.rtl = c.rtl;
        it.wrap = c.multi_line;
        fit_width(it);
        page_.items.push_back(std::move(it));
    };
    // Single edges of a cell are lines along its box.
    auto push_edges = [&] {
        if (c.border) return;
        // A line item runs from its box's top-left to its bottom-right corner, so an edge is a box
        // without height or width. The two arrays run in parallel: edges of 5 (1 + 4) draws the
        // top and the left.
        const QRectF edge_lines[] = {
            QRectF(box.topLeft(), QSizeF(box.width(), 0)), QRectF(box.bottomLeft(), QSizeF(box.width(), 0)),
            QRectF(box.topLeft(), QSizeF(0, box.height())), QRectF(box.topRight(), QSizeF(0, box.height()))};
        const unsigned bits[] = {edge_top, edge_bottom, edge_left, edge_right};
        for (int k = 0; k < 4; ++k)
            if (c.edges & bits[k]) {
                page_item it = base(item_kind::line);
                it.box = edge_lines[k];
                page_.items.push_back(std::move(it));
            }
    };
    switch (c.kind) {
        case control_kind::label:
        case control_kind::field: {
            // The background under the frame and the text: one rectangle, outlined when framed.
            if (c.border || c.background.isValid()) {
                page_item back = base(item_kind::rectangle);
                // An invalid colour means no filling, so a border alone gives a bare frame.
                back.fill_colour = c.background;
                if (!c.border) back.line_width = 0;
                page_.items.push_back(std::move(back));
            }
            push_edges();
            QString text = c.kind == control_kind::field && c.summary != summary_kind::none ? summary_text(c) : c.text;
            // A framed label or field is a table cell: its text keeps clear of the frame.
            const QRectF text_box =
                c.border ? box.adjusted(cell_padding_x, cell_padding_y, -cell_padding_x, -cell_padding_y) : box;
            if (!text.isEmpty()) {
                text_item(text, text_box);
                // text_item has just pushed the text as the last item, so back() is that text.
                if (colon_first(text)) page_.items.back().rtl = false;
            }
            break;
        }
        case control_kind::rectangle: {
            page_item it = base(item_kind::rectangle);
            it.fill = c.fill;
            page_.items.push_back(std::move(it));
            break;
        }
        case control_kind::line:
            page_.items.push_back(base(item_kind::line));
            break;
        case control_kind::picture:
            if (!c.picture.isNull()) {
                page_item it = base(item_kind::picture);
                it.picture = c.picture;
                page_.items.push_back(std::move(it));
            }
            if (c.border) page_.items.push_back(base(item_kind::rectangle));
            break;
        case control_kind::check_box: {
            page_item it = base(item_kind::check_box);
            it.checked = c.checked;
            it.text = c.text;
            it.family = printed_family(c.font.family, c.font.face);
            it.size = c.font.size;
            it.bold = c.font.bold;
            it.rtl = c.rtl;
            page_.items.push_back(std::move(it));
            break;
        }
        case control_kind::barcode: {
            QRectF bars_box = box;
            QRectF text_box;
            if (c.show_barcode_text) {
                // The text strip takes 1.4 times the font size, but at most a third of the box. 10
                // points ask for 280 twips: a box 600 high gives 200 to the text and 400 to the
                // bars, one of 1200 gives 280 and 920.
                double th = std::min(box.height() / 3.0, c.font.size * twips_per_point * 1.4);
                bars_box.setHeight(box.height() - th);
                text_box = QRectF(box.left(), bars_box.bottom(), box.width(), th);
            }
            page_item it = base(item_kind::barcode);
            it.text = c.text;
            QString error;
            if (!make_barcode(c.symbology, c.text, bars_box, it.bars, error)) it.bars.clear();
            page_.items.push_back(std::move(it));
            if (c.show_barcode_text && !c.text.isEmpty()) {
                text_item(c.text, text_box);
                page_.items.back().align = quint8(h_align::center);
                page_.items.back().rtl = false;
            }
            break;
        }
        case control_kind::subreport: {
            if (c.subreport.isEmpty()) break;
            layout sub;
            try {
                sub = load_layout(c.subreport, layout_folder, false).design;
            } catch (...) {
                break;  // a sub-report without a design draws nothing
            }
            // The box becomes the sub-report's whole paper, without margins, so its items come out
            // measured from the box's corner. The lower limit of 1 avoids a paper without width or
            // height.
            sub.page.margin_left = sub.page.margin_right = sub.page.margin_top = sub.page.margin_bottom = 0;
            sub.page.paper = page_settings::paper_custom;
            sub.page.paper_width = std::max(1, c.width);
            sub.page.paper_height = std::max(1, c.height);
            sub.page.print_width = 0;
            // Only the bands that belong inside a box; page bands of the sub-layout are not drawn.
            std::erase_if(sub.sections, [](const section& s) {
                return s.kind == section_kind::page_header || s.kind == section_kind::page_footer;
            });
            report_run inner(std::move(sub));
            inner.layout_folder = layout_folder;
            auto d = sub_data_.constFind(c.name.toLower());
            if (d != sub_data_.constEnd()) inner.set_data(*d);
            report_document part = inner.render();
            if (!part.pages.empty())  // what does not fit in the box is cut off
                for (auto& item : part.pages.front().items) {
                    // Moves the item from the box's corner to its place on the paper; bars hold
                    // rectangles of their own and need the same move.
                    item.box.translate(box.topLeft());
                    for (auto& b : item.bars) b.translate(box.topLeft());
                    page_.items.push_back(std::move(item));
                }
            if (c.border) page_.items.push_back(base(item_kind::rectangle));
            break;
        }
    }
}

report_document report_run::render() {
    if (rendered_) return doc_;
    rendered_ = true;
    doc_.name = design_.name;
    doc_.title = design_.title;
    paper_ = page_size(design_.page);
    double printable = paper_.width() - design_.page.margin_left - design_.page.margin_right;
    // The shift for controls with anchor_right. A4 with side margins of 1440 has 11906 - 2880 =
    // 9026 printable twips, so a design 8000 wide shifts them by 1026; a page narrower than the
    // design gives a negative shift.
    shift_right_ = design_.page.print_width > 0 ? printable - design_.page.print_width : 0.0;

    if (hooks.start) hooks.start(*this);

    std::vector<section*> headers, footers;
    auto collect = [&] {
        headers.clear();
        footers.clear();
        for (auto& s : design_.sections) {
            if (s.kind == section_kind::group_header) headers.push_back(&s);
            if (s.kind == section_kind::group_footer) footers.insert(footers.begin(), &s);  // innermost first
        }
    };
    auto footer_of = [&](size_t level) -> section* {
        // footers are kept innermost first; level 0 is the outermost group
        size_t n = headers.size();
        size_t idx = n - 1 - level;
        return idx < footers.size() ? footers[idx] : nullptr;
    };

    // Pages closed by the start procedure: each is drawn as its design then stood.
    layout final_design = design_;
    for (auto& snap : snapshots_) {
        design_ = snap;
        // The section pointers must be gathered again whenever design_ has been assigned.
        collect();
        sums_.group.assign(headers.size(), {});
        for (auto* h : headers) place(*h, true);
        for (size_t j = headers.size(); j-- > 0;)
            if (section* f = footer_of(j)) place(*f, true);
        if (!page_open_) start_page();
        finish_page();
    }
    design_ = std::move(final_design);
    collect();
    if (footers.size() > headers.size())  // footers without a header still close the report
        headers.resize(footers.size(), nullptr);
    sums_.group.assign(headers.size(), {});

    auto open_group = [&](size_t j) {
        sums_.group[j].clear();
        if (headers[j]) place(*headers[j], true);
    };
    auto close_group = [&](size_t j) {
        if (section* f = footer_of(j)) place(*f, true);
    };

    section* detail = design_.first_section(section_kind::detail);
    if (has_data_ && !rows_.empty()) {
        std::vector<QVariant> keys(headers.size());
        rows_.move_first();
        bool first = true;
        while (!rows_.eof()) {
            ++record_no_;
            size_t level = headers.size();
            for (size_t j = 0; j < headers.size(); ++j) {
                if (!headers[j] || headers[j]->group_by.isEmpty()) continue;
                int col = rows_.column_index(headers[j]->group_by);
                QVariant v = col >= 0 ? rows_.value(col) : QVariant();
                // Keeps the first level whose key changed; the levels after it are closed and
                // opened again too, whatever their own keys did. With levels 0 and 1, a new key at
                // 0 restarts both and a new key at 1 just that one; no change leaves level at 2,
                // so neither loop below runs. Keys are stored even after a change is found, ready
                // for the next record.
                if (!first && v != keys[j] && level == headers.size()) level = j;
                keys[j] = v;
            }
            if (first)
                level = 0;
            else
                for (size_t j = headers.size(); j-- > level;) close_group(j);
            for (size_t j = level; j < headers.size(); ++j) open_group(j);
            bind_record();
            // Runs after the binding, so the hook can overwrite bound texts before the detail is
            // drawn.
            if (hooks.fetch) hooks.fetch(*this);
            if (detail) place(*detail, true);
            // Added after the detail is placed: if the detail moves to a new page, its values must
            // count in that page's totals and not in those of the page just closed.
            add_to_sums();
            rows_.move_next();
            first = false;
        }
        for (size_t j = headers.size(); j-- > 0;) close_group(j);
        record_no_ = 0;
    } else {
        for (size_t j = 0; j < headers.size(); ++j) open_group(j);
        for (size_t j = headers.size(); j-- > 0;) close_group(j);
    }
    if (section* rf = design_.first_section(section_kind::report_footer)) place(*rf, true);
    // A report in which nothing was placed still gets one page.
    if (!page_open_ && doc_.pages.empty()) start_page();
    finish_page();
    return doc_;
}

}  // namespace report
