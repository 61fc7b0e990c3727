#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

// The layout model of a printed report: page settings, banded sections and named controls with
// boxes in twips (1440 to the inch). A layout is data only: texts, bindings to data fields by
// name, formats, visibility. It holds no script and no query.
namespace report {

// Page set-up. Paper is a printer paper code (1..41) or paper_custom with width and height.
struct page_settings {
    static constexpr int paper_custom = 256;
    int orientation = 1;  // 1 portrait, 2 landscape
    int paper = 9;        // A4
    int paper_width = 0;  // twips, with paper_custom
    int paper_height = 0;
    int margin_left = 1440, margin_right = 1440, margin_top = 1440, margin_bottom = 1440;
    int print_width = 0;  // the width the controls were designed for; 0: the printable width

    bool operator==(const page_settings&) const = default;
};

enum edge : unsigned { edge_top = 1, edge_bottom = 2, edge_left = 4, edge_right = 8 };

enum class control_kind { label, field, rectangle, line, picture, check_box, barcode, subreport };
enum class summary_kind { none, grand, page, group };
enum class h_align { right, center, left };

struct font_spec {
    int face = 1;      // the installation's report font 1 or 2, used when family is empty
    QString family;    // an explicit family name
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool operator==(const font_spec&) const = default;
};

struct control {
    control_kind kind = control_kind::label;
    QString name;
    int left = 0, top = 0, width = 0, height = 0;  // twips, from the section's top-left corner
    bool anchor_right = false;                     // keeps its distance to the right edge when the page is wider
    bool visible = true;

    // Text of labels and fields; fields show their bound value instead when one is given.
    QString text;
    QString data_field;
    QString format;  // output format such as "###,###" or "###,###.##"
    summary_kind summary = summary_kind::none;

    font_spec font;
    h_align align = h_align::right;
    bool rtl = true;
    bool multi_line = false;
    bool border = false;  // a frame around a label or field
    // Single edges of a label or field drawn without the whole frame (edge_* bits); with `border`
    // the frame draws them all anyway.
    unsigned edges = 0;
    // Labels and fields: the colour the box is filled with behind its text; invalid: none, the
    // page shows through.
    QColor background;

    int line_width = 15;  // twips, for rectangles, lines and frames
    bool fill = false;    // rectangles: filled in black
    // Lines run from (left, top) to (left + width, top + height).

    bool checked = false;  // check boxes
    QImage picture;        // pictures (kept in the file as PNG)
    QString symbology;     // barcodes: "code39", "code128", "ean13", "qr", ...
    bool show_barcode_text = true;
    QString subreport;  // sub-reports: the name of the layout shown inside the box

    bool operator==(const control& o) const;
};

enum class section_kind { report_header, page_header, group_header, detail, group_footer, page_footer, report_footer };

struct section {
    section_kind kind = section_kind::detail;
    QString name;
    int height = 0;  // twips
    bool visible = true;
    QString group_by;  // group headers: the data field whose change starts a new group
    // A band kept together is never split across pages; one that can grow takes the height its
    // wrapped texts need; one that can shrink gives up what its controls give up (none shrinks by
    // itself, so it keeps its height).
    bool keep_together = false;
    bool can_grow = false;
    bool can_shrink = false;
    std::vector<control> controls;

    bool operator==(const section&) const = default;
};

struct layout {
    QString name;
    QString title;  // the document title shown by the preview
    page_settings page;
    std::vector<section> sections;

    bool operator==(const layout&) const = default;

    // Lookup by name without regard to case; nullptr when missing.
    control* find_control(const QString& name);
    const control* find_control(const QString& name) const;
    section* find_section(const QString& name);
    section* first_section(section_kind kind);
    const section* first_section(section_kind kind) const;
};

// A control of that kind, name, box (twips) and text, every other setting at its default; and a
// section of that kind, name and height with no controls. The building blocks of layouts made in
// code.
control make_control(control_kind kind, const QString& name, int left, int top, int width, int height,
                     const QString& text = {});
section make_section(section_kind kind, const QString& name, int height);

QString kind_name(control_kind k);
bool kind_from_name(const QString& s, control_kind& k);
QString section_kind_name(section_kind k);
bool section_kind_from_name(const QString& s, section_kind& k);

}  // namespace report
