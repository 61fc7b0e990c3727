#include "library/report_layout_setup.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "library/report_setup_rules.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/report/layout_store.h"
#include "platform/report/paper_sizes.h"
#include "platform/report/report_fonts.h"
#include "platform/report/report_run.h"
#include "platform/report/report_layout.h"

namespace {

class control_adapter : public report_control_access {
public:
    control_adapter(report::control& c, bool header_font) : c_(c), header_font_(header_font) {}
    QString name() const override { return c_.name; }
    // A control without a family of its own is in the designer's plain font.
    QString font_family() const override { return c_.font.family.isEmpty() ? QStringLiteral("Arial") : c_.font.family; }
    bool has_output_format() const override { return !c_.format.isEmpty(); }
    QString data_field() const override { return c_.data_field; }
    int height() const override { return c_.height; }
    void set_height(int twips) override { c_.height = twips; }
    double font_size() const override { return c_.font.size; }
    void set_font(const QString&, bool bold, double size) override {
        c_.font.family.clear();
        c_.font.face = header_font_ ? 2 : 1;
        c_.font.bold = bold;
        c_.font.size = size;
    }
    void set_centered() override { c_.align = report::h_align::center; }
    void set_visible(bool v) override { c_.visible = v; }

private:
    report::control& c_;
    bool header_font_;
};

class layout_adapter : public report_layout_access {
public:
    explicit layout_adapter(report::layout& l) : l_(l) {}
    std::vector<report_control_access*> controls(report_band band) override {
        std::vector<report_control_access*> out;
        const report::section_kind kind = kind_of(band);
        for (report::section& s : l_.sections) {
            if (s.kind != kind) continue;
            for (report::control& c : s.controls) {
                adapters_.push_back(std::make_unique<control_adapter>(c, band != report_band::detail));
                out.push_back(adapters_.back().get());
            }
        }
        return out;
    }
    void grow_band(report_band band, int twips) override {
        if (report::section* s = l_.first_section(kind_of(band))) s->height += twips;
    }
    void enable_detail_band_settings() override {
        for (report::section& s : l_.sections)
            if (s.kind == report::section_kind::detail) s.keep_together = s.can_grow = s.can_shrink = true;
    }

private:
    static report::section_kind kind_of(report_band b) {
        switch (b) {
            case report_band::detail:
                return report::section_kind::detail;
            case report_band::page_header:
                return report::section_kind::page_header;
            case report_band::page_footer:
                return report::section_kind::page_footer;
        }
        return report::section_kind::detail;
    }
    report::layout& l_;
    std::vector<std::unique_ptr<control_adapter>> adapters_;
};

// The width the layout's controls take across the page: the width it was designed for, or the
// right edge of its widest control.
int design_width(const report::layout& l) {
    int width = l.page.print_width;
    for (const report::section& s : l.sections)
        for (const report::control& c : s.controls) width = std::max({width, c.left, c.left + c.width});
    return width;
}

int printable_width(report::page_settings p, int orientation) {
    p.orientation = orientation;
    return int(report::page_size(p).width()) - p.margin_left - p.margin_right;
}

// The height of one page as drawn: every visible section once.
int design_height(const report::layout& l) {
    int height = 0;
    for (const report::section& s : l.sections)
        if (s.visible) height += s.height;
    return height;
}

int printable_height(report::page_settings p, int orientation) {
    p.orientation = orientation;
    return int(report::page_size(p).height()) - p.margin_top - p.margin_bottom;
}

}  // namespace

int format_report(const QString& layout_name, report::layout& l) {
    layout_adapter a(l);
    return format_report(layout_name, static_cast<report_layout_access&>(a));
}

void apply_print_settings_to_page(report::layout& l, const session_state& s, int top_margin) {
    const int designed = l.page.orientation;
    l.page.orientation = s.print_no_form;
    l.page.margin_top = top_margin;
    l.page.margin_bottom = s.print_bottommargin;
    l.page.margin_left = s.print_leftmargin;
    l.page.margin_right = s.print_rightmargin;
    if (s.print_no_paper == report::page_settings::paper_custom) {
        l.page.paper = report::page_settings::paper_custom;
        l.page.paper_width = s.print_width;
        l.page.paper_height = s.print_height;
    } else {
        l.page.paper = s.print_no_paper;
    }
    // A layout drawn wider than the stored orientation's page keeps the orientation it was drawn
    // in when that page holds more of it: a landscape book printed across a portrait page loses
    // its columns. A layout that fits the stored page takes the stored orientation.
    const int width = design_width(l);
    const int stored = printable_width(l.page, l.page.orientation);
    if (designed != l.page.orientation && width > stored && printable_width(l.page, designed) > stored)
        l.page.orientation = designed;
    // Likewise a form drawn taller than the stored orientation's page: a one-page portrait invoice
    // is not cut onto two landscape pages.
    const int height = design_height(l);
    const int stored_height = printable_height(l.page, l.page.orientation);
    if (designed != l.page.orientation && height > stored_height && printable_height(l.page, designed) > stored_height)
        l.page.orientation = designed;
}

void set_up_print_layout(const QString& layout_name, report::layout& l, const session_state& s) {
    const report_fonts fonts = installed_report_fonts(s.program_folder);
    report::set_report_fonts(report::report_fonts{fonts.detail_family, fonts.header_family});
    layout_adapter a(l);
    restyle_report_layout(layout_name, a, fonts);
    session_state& current = current_session();
    switch (page_set_up_of(layout_name)) {
        case page_set_up::designed:
            return;
        case page_set_up::as_left:
            apply_print_settings_to_page(l, current, current.print_topmargin);
            return;
        case page_set_up::stored_or_defaults:
            break;
    }
    std::optional<print_settings> stored;
    // A database without the settings table (one made for a single task) has none stored.
    if (s.conn && s.conn->table_exists(QStringLiteral("printer_driver")))
        for (const QString& name : {layout_name, QStringLiteral("main")})
            if ((stored = read_print_settings(*s.conn, s.company, name))) break;
    const print_settings chosen = stored.value_or(print_settings{});
    apply_print_settings(current, chosen);
    apply_print_settings_to_page(l, current, chosen.top_margin);
}

page_set_up page_set_up_of(const QString& layout_name) {
    // The monthly profit keeps the page set-up of its design and looks no settings up; the
    // purchase book's eighth page prints on the settings the layout before it left.
    static const std::pair<const char*, page_set_up> own[] = {
        {"SALE_SOOD_MONTH_REP", page_set_up::designed},
        {"kharid_BOOK_DAF8_REP", page_set_up::as_left},
    };
    for (const auto& [name, how] : own)
        if (layout_name.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return how;
    return page_set_up::stored_or_defaults;
}

report::loaded_layout load_print_layout(const QString& name, const session_state& s) {
    report::loaded_layout loaded = report::load_layout(name, s.layout_print_folder, !s.layout_print_folder.isEmpty());
    set_up_print_layout(name, loaded.design, s);
    return loaded;
}

void start_print_run(report::report_run& run, const db::row_set& rows, const session_state& s) {
    run.layout_folder = s.layout_print_folder;
    db::row_set copy = rows.clone();
    copy.move_first();
    run.set_data(copy);
}
