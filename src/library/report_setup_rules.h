#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace db {
class connection;
}
struct session_state;

// The common set-up of every printed layout: one look for all layouts, the stored print settings
// and the report title. The report engine reaches it through `report_layout_access`.

struct print_settings {
    int no_form = 2;                                                                   // 1 portrait, 2 landscape
    int no_paper = 9;                                                                  // paper code; 256 a custom size
    int top_margin = 150, bottom_margin = 150, left_margin = 150, right_margin = 150;  // twips
    int height = 1000, width = 1000;                                                   // custom paper size
    int hide_date_time = 0;
    friend bool operator==(const print_settings&, const print_settings&) = default;
};

// The company's `printer_driver` row of that name; names compare without surrounding blanks and
// without regard to case. Nothing when there is no row.
std::optional<print_settings> read_print_settings(db::connection& c, int company, const QString& report_name);
// Whether print settings are stored for the layout or as the company's general row "main".
bool has_print_settings(db::connection& c, int company, const QString& layout_name);
// The settings of the layout for the company: its own `printer_driver` row, else the row
// "main", else the defaults (names compared as above).
print_settings load_print_settings(db::connection& c, int company, const QString& layout_name);
void apply_print_settings(session_state& s, const print_settings& p);

// The company's title of a report: its own title when set, else the built-in one; the code is
// compared without surrounding blanks and without regard to case. Empty when there is no row.
QString get_report_title(db::connection& c, int company, const QString& report_code);
QString get_report_title(const QString& report_code);

// The two Persian report fonts of the installation.
struct report_fonts {
    QString header_family;
    QString detail_family;
};
// Read from the installation's settings (`report_fonts.ini` in the program folder), with the
// Persian fonts Debian installs as defaults.
report_fonts installed_report_fonts(const QString& program_folder);

enum class report_band { detail, page_header, page_footer };

// One control of a layout as the set-up sees it. A property the control lacks is reported as
// such and left alone.
class report_control_access {
public:
    virtual ~report_control_access() = default;
    virtual QString name() const = 0;
    virtual QString font_family() const = 0;
    virtual bool has_output_format() const = 0;  // fields with a format such as ###,###
    virtual QString data_field() const = 0;      // empty for labels
    virtual bool has_height() const { return true; }
    virtual int height() const = 0;  // twips
    virtual void set_height(int twips) = 0;
    virtual double font_size() const = 0;
    virtual void set_font(const QString& family, bool bold, double size) = 0;
    virtual void set_centered() = 0;
    virtual void set_visible(bool visible) = 0;
};

// What the set-up needs of a layout: its bands' controls, and its band settings.
class report_layout_access {
public:
    virtual ~report_layout_access() = default;
    virtual std::vector<report_control_access*> controls(report_band band) = 0;
    // Grows a band's height by `twips`.
    virtual void grow_band(report_band band, int twips) = 0;
    // The detail band's three yes/no settings switched on before any control is touched
    // (keep the band together, can grow, can shrink).
    virtual void enable_detail_band_settings() {}
};

// Gives the layout the common look: report fonts, bold text, minimum heights in the detail
// band, centred code columns, a trimmed page footer.
void restyle_report_layout(const QString& layout_name, report_layout_access& layout, const report_fonts& fonts);

// Restyles the layout for one look and returns its print settings (whose top margin the layout
// applies first).
print_settings format_report(const QString& layout_name, report_layout_access& layout, db::connection& c, int company,
                             const report_fonts& fonts);
// The same for the session: the settings go into the session's print fields; returns the top margin.
int format_report(const QString& layout_name, report_layout_access& layout);

// Texts of a layout's header: the fiscal year and the report title lines, as every layout puts them.
QString fiscal_year_caption(const QString& fiscal_year);
QString report_title_caption(const QString& title);
