#include "shell/report/layout_setup_access.h"

#include "platform/report/report_fonts.h"

namespace {

report::section_kind kind_of(report_band b) {
    switch (b) {
        case report_band::page_header:
            return report::section_kind::page_header;
        case report_band::page_footer:
            return report::section_kind::page_footer;
        default:
            return report::section_kind::detail;
    }
}

class control_access : public report_control_access {
public:
    explicit control_access(report::control& c) : c_(c) {}
    QString name() const override { return c_.name; }
    QString font_family() const override {
        return c_.font.family.isEmpty() ? report::report_font_family(c_.font.face) : c_.font.family;
    }
    bool has_output_format() const override { return c_.kind == report::control_kind::field && !c_.format.isEmpty(); }
    QString data_field() const override { return c_.data_field; }
    bool has_height() const override { return c_.kind != report::control_kind::line; }
    int height() const override { return c_.height; }
    void set_height(int twips) override { c_.height = twips; }
    double font_size() const override { return c_.font.size; }
    void set_font(const QString& family, bool bold, double size) override {
        c_.font.family = family;
        c_.font.bold = bold;
        c_.font.size = size;
    }
    void set_centered() override { c_.align = report::h_align::center; }
    void set_visible(bool visible) override { c_.visible = visible; }

private:
    report::control& c_;
};

}  // namespace

layout_setup_access::layout_setup_access(report::layout& l) : layout_(l) {}
layout_setup_access::~layout_setup_access() = default;

std::vector<report_control_access*> layout_setup_access::controls(report_band band) {
    std::vector<report_control_access*> out;
    for (auto& s : layout_.sections)
        if (s.kind == kind_of(band))
            for (auto& c : s.controls) {
                made_.push_back(std::make_unique<control_access>(c));
                out.push_back(made_.back().get());
            }
    return out;
}

void layout_setup_access::grow_band(report_band band, int twips) {
    if (report::section* s = layout_.first_section(kind_of(band))) s->height += twips;
}

void apply_page_settings(report::layout& l, const print_settings& p) {
    l.page.margin_top = p.top_margin;
    l.page.margin_bottom = p.bottom_margin;
    l.page.margin_left = p.left_margin;
    l.page.margin_right = p.right_margin;
    l.page.orientation = p.no_form == 1 ? 1 : 2;
    l.page.paper = p.no_paper;
    if (p.no_paper == report::page_settings::paper_custom) {
        l.page.paper_width = p.width;
        l.page.paper_height = p.height;
    }
}

void use_installed_report_fonts(const QString& program_folder) {
    report_fonts f = installed_report_fonts(program_folder);
    report::set_report_fonts(report::report_fonts{f.detail_family, f.header_family});
}
