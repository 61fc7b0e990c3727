/*
 * Compares and builds the parts of a report layout, finds them by name or kind, and translates
 * kinds to and from fixed text names. Searches walk the sections in their stored order, and the
 * first match wins.
 */
#include "platform/report/report_layout.h"

#include <array>
#include <utility>

namespace report {

// Compares field by field, so a field added to control must be added here too, or changes to it go
// unnoticed.
bool control::operator==(const control& o) const {
    auto same_picture = [&] {
        // Two missing pictures are equal, one missing is a difference. Otherwise both are
        // converted to one pixel format, so the same image stored in two formats still compares
        // equal.
        if (picture.isNull() || o.picture.isNull()) return picture.isNull() == o.picture.isNull();
        return picture.convertToFormat(QImage::Format_ARGB32) == o.picture.convertToFormat(QImage::Format_ARGB32);
    };
    return kind == o.kind && name == o.name && left == o.left && top == o.top && width == o.width &&
           height == o.height && anchor_right == o.anchor_right && visible == o.visible && text == o.text &&
           data_field == o.data_field && format == o.format && summary == o.summary && font == o.font &&
           align == o.align && rtl == o.rtl && multi_line == o.multi_line && border == o.border && edges == o.edges &&
           background == o.background && line_width == o.line_width && fill == o.fill && checked == o.checked &&
           symbology == o.symbology && show_barcode_text == o.show_barcode_text && subreport == o.subreport &&
           same_picture();
}

// Ignores case and returns null when nothing matches. The pointer leads into the layout itself, so
// do not keep it while controls or sections are added or removed.
control* layout::find_control(const QString& n) {
    for (auto& s : sections)
        for (auto& c : s.controls)
            if (c.name.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

const control* layout::find_control(const QString& n) const {
    // Casting const away is harmless, as the shared search changes nothing and the result is const
    // again.
    return const_cast<layout*>(this)->find_control(n);
}

section* layout::find_section(const QString& n) {
    for (auto& s : sections)
        if (s.name.compare(n, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

section* layout::first_section(section_kind k) {
    for (auto& s : sections)
        if (s.kind == k) return &s;
    return nullptr;
}

const section* layout::first_section(section_kind k) const {
    return const_cast<layout*>(this)->first_section(k);
}

namespace {
// Both directions use this one table, so names survive a round trip. A kind without a row gets an
// empty name and cannot be read back.
const std::array<std::pair<control_kind, const char*>, 8> control_names{{
    {control_kind::label, "label"},
    {control_kind::field, "field"},
    {control_kind::rectangle, "rectangle"},
    {control_kind::line, "line"},
    {control_kind::picture, "picture"},
    {control_kind::check_box, "check_box"},
    {control_kind::barcode, "barcode"},
    {control_kind::subreport, "subreport"},
}};
const std::array<std::pair<section_kind, const char*>, 7> section_names{{
    {section_kind::report_header, "report_header"},
    {section_kind::page_header, "page_header"},
    {section_kind::group_header, "group_header"},
    {section_kind::detail, "detail"},
    {section_kind::group_footer, "group_footer"},
    {section_kind::page_footer, "page_footer"},
    {section_kind::report_footer, "report_footer"},
}};
}  // namespace

// Fields not passed in keep the defaults of control.
control make_control(control_kind kind, const QString& name, int left, int top, int width, int height,
                     const QString& text) {
    control c;
    c.kind = kind;
    c.name = name;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.text = text;
    return c;
}

section make_section(section_kind kind, const QString& name, int height) {
    section s;
    s.kind = kind;
    s.name = name;
    s.height = height;
    return s;
}

QString kind_name(control_kind k) {
    for (auto& [v, n] : control_names)
        if (v == k) return QString::fromLatin1(n);
    return {};
}

// Unlike the searches by name, this match is case-sensitive: "Label" is refused. On false, `k`
// keeps its old value.
bool kind_from_name(const QString& s, control_kind& k) {
    for (auto& [v, n] : control_names)
        if (s == QLatin1String(n)) {
            k = v;
            return true;
        }
    return false;
}

QString section_kind_name(section_kind k) {
    for (auto& [v, n] : section_names)
        if (v == k) return QString::fromLatin1(n);
    return {};
}

// Follows the same rules as kind_from_name, so callers must check the result before using `k`.
bool section_kind_from_name(const QString& s, section_kind& k) {
    for (auto& [v, n] : section_names)
        if (s == QLatin1String(n)) {
            k = v;
            return true;
        }
    return false;
}

}  // namespace report
