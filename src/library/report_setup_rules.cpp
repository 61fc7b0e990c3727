/*
 * Looks up a layout's print settings and a report's title in the database, and gives layouts their
 * common look through the abstract `report_layout_access`. A set-up restyles the layout first and
 * then finds its settings: the layout's own row, else the row "main", else the defaults of
 * `print_settings`. The session form of `format_report` also copies the result into the current
 * session, where `apply_print_settings_to_page` later reads it to set the page. The look-ups that
 * take a connection and a company leave the session alone.
 */
#include "library/report_setup_rules.h"

#include <QSettings>

#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

// Names of columns and the table go through the dialect's quoting, while the company and report
// name are bound as parameters. Both sides are lowered by the database, so the two names fold by
// the same rules.
std::optional<print_settings> read_print_settings(db::connection& c, int company, const QString& report_name) {
    const auto& d = c.sql();
    db::row_set rows =
        c.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND lower(%4) = lower(?)")
                    .arg(d.quote_list({QStringLiteral("printer_no_form"), QStringLiteral("printer_no_paper"),
                                       QStringLiteral("printer_topmargin"), QStringLiteral("printer_bottommargin"),
                                       QStringLiteral("printer_leftmargin"), QStringLiteral("printer_rightmargin"),
                                       QStringLiteral("printer_height"), QStringLiteral("printer_width"),
                                       QStringLiteral("print_date_time")}),
                         d.quote(QStringLiteral("printer_driver")), d.quote(QStringLiteral("company")),
                         d.quote(QStringLiteral("report_name"))),
                {company, report_name.trimmed()});
    // An empty optional keeps "no row" apart from a row of zeros, which lets callers go on to
    // "main". A row that is found replaces all the defaults; the two are not merged.
    if (rows.empty()) return std::nullopt;
    rows.move_first();
    print_settings p;
    p.no_form = int(rows.integer(QStringLiteral("printer_no_form")));
    p.no_paper = int(rows.integer(QStringLiteral("printer_no_paper")));
    p.top_margin = int(rows.integer(QStringLiteral("printer_topmargin")));
    p.bottom_margin = int(rows.integer(QStringLiteral("printer_bottommargin")));
    p.left_margin = int(rows.integer(QStringLiteral("printer_leftmargin")));
    p.right_margin = int(rows.integer(QStringLiteral("printer_rightmargin")));
    p.height = int(rows.integer(QStringLiteral("printer_height")));
    p.width = int(rows.integer(QStringLiteral("printer_width")));
    p.hide_date_time = int(rows.integer(QStringLiteral("print_date_time")));
    return p;
}

bool has_print_settings(db::connection& c, int company, const QString& layout_name) {
    return read_print_settings(c, company, layout_name) || read_print_settings(c, company, QStringLiteral("main"));
}

// The first row found wins whole. With a top margin of 300 in "main" and no row for the layout the
// result is 300; with neither row it is 150.
print_settings load_print_settings(db::connection& c, int company, const QString& layout_name) {
    for (const QString& name : {layout_name, QStringLiteral("main")})
        if (auto p = read_print_settings(c, company, name)) return *p;
    return {};
}

// Copies every field, so no setting of a layout set up earlier lingers in the session.
void apply_print_settings(session_state& s, const print_settings& p) {
    s.print_no_form = p.no_form;
    s.print_no_paper = p.no_paper;
    s.print_topmargin = p.top_margin;
    s.print_bottommargin = p.bottom_margin;
    s.print_leftmargin = p.left_margin;
    s.print_rightmargin = p.right_margin;
    s.print_height = p.height;
    s.print_width = p.width;
    s.print_hide_date_time = p.hide_date_time;
}

QString get_report_title(db::connection& c, int company, const QString& report_code) {
    const auto& d = c.sql();
    db::row_set rows = c.query(
        db::named(d, u"SELECT {name2}, {name3} FROM {tittle_report} WHERE upper(trim({name1})) = ? AND {company} = ?"),
        {report_code.trimmed().toUpper(), company});
    if (rows.empty()) return {};
    rows.move_first();
    const QString own = rows.text(QStringLiteral("name3"));
    // The user's own title when one is stored, blanks and all (a title of blanks prints blank).
    return own.isEmpty() ? rows.text(QStringLiteral("name2")) : own;
}

// Without a connection the title is empty, the same result as for a code that has no row.
QString get_report_title(const QString& report_code) {
    session_state& s = current_session();
    if (!s.conn) return {};
    return get_report_title(*s.conn, s.company, report_code);
}

// Each family falls back on its own default, so a missing file or a missing key still yields a
// usable pair.
report_fonts installed_report_fonts(const QString& program_folder) {
    QSettings ini(program_folder + QStringLiteral("/report_fonts.ini"), QSettings::IniFormat);
    report_fonts f;
    f.header_family = ini.value(QStringLiteral("fonts/header"), QStringLiteral("Noto Naskh Arabic")).toString();
    f.detail_family = ini.value(QStringLiteral("fonts/detail"), QStringLiteral("Noto Sans Arabic")).toString();
    return f;
}

namespace {

// Only controls drawn in the designer's plain fonts take part in the restyling.
bool plain_font(const report_control_access& c) {
    // The match is exact, case included. A detail control in any other font keeps its height and
    // alignment too, because the detail loop skips it altogether.
    const QString f = c.font_family();
    return f == QLatin1String("Arial") || f == QLatin1String("MS Dialog") || f == QLatin1String("MS Sans Serif");
}

bool centred_field(const report_control_access& c) {
    static const QStringList fields = {QStringLiteral("UNIT"),        QStringLiteral("DATE"),
                                       QStringLiteral("SERIAL"),      QStringLiteral("FACTOR"),
                                       QStringLiteral("CENTER"),      QStringLiteral("PROJEH"),
                                       QStringLiteral("CENTER_CODE"), QStringLiteral("PROJEH_CODE")};
    const QString name = c.name().toUpper();
    // A label has no data field and so can match only by its name.
    return name == QLatin1String("RADIF") || name == QLatin1String("UNIT") || fields.contains(c.data_field().toUpper());
}

}  // namespace

void restyle_report_layout(const QString& layout_name, report_layout_access& layout, const report_fonts& fonts) {
    layout.enable_detail_band_settings();
    const bool help_layout = layout_name.startsWith(QLatin1Char('h'), Qt::CaseInsensitive);

    // The pointers are borrowed: `layout_adapter` owns the controls behind them, so they must not
    // be used after the layout access is gone.
    const std::vector<report_control_access*> detail = layout.controls(report_band::detail);
    // Measured before the loop below changes any height. It stays 0 without a RADIF control, and
    // the 400 minimum then applies.
    int radif_height = 0;
    for (report_control_access* ctl : detail)
        if (ctl->name().toUpper() == QLatin1String("RADIF") && ctl->has_height()) radif_height = ctl->height();

    for (report_control_access* ctl : detail) {
        if (!plain_font(*ctl)) continue;
        // `control_adapter` ignores the family passed here and picks the engine's face 1 or 2 by
        // band, so with it the families take effect through `report::set_report_fonts`.
        ctl->set_font(fonts.detail_family, true, ctl->has_output_format() ? 9 : 8);
        if (ctl->has_height()) {
            // Height 300 beside a RADIF of 350 becomes 400, and then 500 in a layout whose name
            // starts with "h". Beside a RADIF of 700 it stays 300, or goes straight to 500 in such
            // a layout.
            if (radif_height < 600 && ctl->height() < 400) ctl->set_height(400);
            if (help_layout && ctl->height() < 500) ctl->set_height(500);
        }
        if (centred_field(*ctl)) ctl->set_centered();
    }

    for (report_control_access* ctl : layout.controls(report_band::page_header)) {
        // Size 8 is a floor here: 6 becomes 8 and 12 stays 12. The footer below is set to 8
        // whatever its size was.
        if (plain_font(*ctl)) ctl->set_font(fonts.header_family, true, qMax(8.0, ctl->font_size()));
        const QString name = ctl->name();
        if (name == QLatin1String("daftar") || name == QLatin1String("date_time")) ctl->set_centered();
    }

    if (help_layout) layout.grow_band(report_band::page_footer, 200);
    for (report_control_access* ctl : layout.controls(report_band::page_footer)) {
        if (plain_font(*ctl)) ctl->set_font(fonts.header_family, true, 8);
        const QString name = ctl->name();
        // Hidden whatever their font, since this test stands outside the `plain_font` condition.
        if (name == QLatin1String("from") || name == QLatin1String("pagenum2")) ctl->set_visible(false);
    }
}

print_settings format_report(const QString& layout_name, report_layout_access& layout, db::connection& c, int company,
                             const report_fonts& fonts) {
    restyle_report_layout(layout_name, layout, fonts);
    return load_print_settings(c, company, layout_name);
}

// Without a connection the defaults still go into the session, replacing what it held, and 150 is
// returned.
int format_report(const QString& layout_name, report_layout_access& layout) {
    session_state& s = current_session();
    restyle_report_layout(layout_name, layout, installed_report_fonts(s.program_folder));
    print_settings p;
    if (s.conn) p = load_print_settings(*s.conn, s.company, layout_name);
    apply_print_settings(s, p);
    return p.top_margin;
}

// The blanks around the words belong to the caption; the trailing one separates them from the
// year.
QString fiscal_year_caption(const QString& fiscal_year) {
    return QStringLiteral(" سال مالي ") + fiscal_year;
}

QString report_title_caption(const QString& title) {
    return QStringLiteral(" گزارش ") + title;
}
