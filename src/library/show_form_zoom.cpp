/*
 * Restyles the controls inside a screen for a zoom factor: fonts, colours, button heights, tab
 * heights, grid columns and the columns of drop-down lists. `apply` is the way in; it settles the
 * drop-downs first, then walks the screen's child widgets and sends each to the rules of the first
 * kind it matches. The list rules (`combo_list_columns`, `drop_down_list_columns`) touch no
 * widget: they take a column list, the row fields and a twips converter and return the changed
 * list, which the caller sets on the control. Grid and combo rules measure the control's present
 * width, so the controls must have their enlarged size beforehand. Some steps add to the present
 * font or width, so a second run over the same screen adds again.
 */
#include "library/show_form_zoom.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>
#include <optional>

#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/widgets_style.h"

namespace zoom_rules {

namespace {

// Compares whole names, not parts of them, so "OK" matches "ok" but not "OK1"; numbered variants
// have to be listed one by one.
bool named_any_case(const QString& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

int twips(int t, const QWidget* w) {
    return widgets::widgets_style::twips_to_pixels(t, w);
}

// A size of 0 or less leaves the size alone, and an absent `bold` leaves the weight alone, so a
// caller can change one without knowing the other.
void set_point_size(QWidget* w, double size, std::optional<bool> bold = std::nullopt) {
    QFont f = w->font();
    if (size > 0) f.setPointSizeF(size);
    if (bold) f.setBold(*bold);
    w->setFont(f);
}

// Works from the present size, so each call adds again. A font set in pixels reports a point size
// of -1 and keeps its size; only its weight can change here.
void grow_point_size(QWidget* w, double by, std::optional<bool> bold = std::nullopt) {
    QFont f = w->font();
    if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() + by);
    if (bold) f.setBold(*bold);
    w->setFont(f);
}

// 12 is not among these: it has its own button height formula and leaves labels as they are.
bool large(int zoom) {
    return zoom == 25 || zoom == 50 || zoom == 75;
}

// Colours of the enlarged controls.
const QColor silver(192, 192, 192), dark_grey(64, 64, 64), light_grey(224, 224, 224), pale_green(228, 238, 211);

// Paints a control's face (and, for a button, its text) in its own colours.
void paint_face(QWidget* w, const QColor& face, const QColor& text = {}) {
    // Sets both the Button and the Window role because buttons draw their face from the first
    // while labels and plain widgets fill from the second. An invalid `text`, the default, keeps
    // the present text colour.
    QPalette p = w->palette();
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::Window, face);
    if (text.isValid()) {
        p.setColor(QPalette::ButtonText, text);
        p.setColor(QPalette::WindowText, text);
    }
    w->setPalette(p);
    // Without this a label or a flat button would not fill its background, and the colours set
    // above would not show.
    w->setAutoFillBackground(true);
}

// An empty ending matches the bare stem: with endings "", "1" and "2", the stem "mfind" takes
// "mfind", "mfind1" and "mfind2" but not "mfind3". Case counts here.
bool named_with_endings(const QString& name, std::initializer_list<const char*> stems,
                        std::initializer_list<const char*> endings) {
    for (const char* stem : stems)
        for (const char* ending : endings)
            if (name == QLatin1String(stem) + QLatin1String(ending)) return true;
    return false;
}

// The looks of a button by its name and caption: flat tool buttons on white, the help button on
// silver, the "تا" button dark with white text, flat record buttons on the button face, and the
// confirm and cancel buttons on white.
void button_looks(QAbstractButton* b) {
    // The first matching test decides, and names are tried before the caption: a button named
    // "mfind" stays white even when its caption is "تا". A button that matches nothing keeps its
    // looks.
    const QString name = b->objectName();
    auto* push = qobject_cast<QPushButton*>(b);
    const QColor face = b->palette().color(QPalette::Button);
    if (named_with_endings(name, {"mfind", "mview", "mscanner", "mclear", "mzoom", "mprint"}, {"", "1", "2"}) ||
        named_with_endings(name, {"picture_save", "picture_delete", "picture_pre", "picture_next"}, {"", "1", "2", "3"})) {
        // A flat push button draws no face of its own until it is pressed, so the white comes from
        // the background fill that `paint_face` switches on. Other button classes have no flat
        // setting and are only coloured.
        if (push) push->setFlat(true);
        paint_face(b, Qt::white);
    } else if (name == QLatin1String("help")) {
        if (push) push->setFlat(true);
        paint_face(b, silver);
    } else if (b->text() == QStringLiteral("تا")) {
        paint_face(b, dark_grey, Qt::white);
    } else if (named_with_endings(name, {"m_first", "m_pre", "m_next", "m_last", "m_delete", "m_cancel", "m_update",
                                         "m_append", "m_exit"},
                                  {"", "1"})) {
        if (push) push->setFlat(true);
        paint_face(b, face);
    } else if (named_any_case(name, {"OK", "ANSERAF", "ANSARAF"})) {
        paint_face(b, Qt::white);
    }
}

// A picture box: a label that shows a picture, or was given one of the image lists' places.
bool picture_box(const QLabel* l) {
    return !l->pixmap().isNull() || l->property("image_list").isValid();
}

// Fields whose grid columns are centred.
bool centred_field(const QString& name) {
    static const QSet<QString> fields = {QStringLiteral("center"),  QStringLiteral("center_code"),
                                         QStringLiteral("projeh"),  QStringLiteral("projeh_code"),
                                         QStringLiteral("serial"),  QStringLiteral("date"),
                                         QStringLiteral("vahead"),  QStringLiteral("unit"),
                                         QStringLiteral("tolid"),   QStringLiteral("factor"),
                                         QStringLiteral("dollar"),  QStringLiteral("person"),
                                         QStringLiteral("no_dollar")};
    // The set holds lower-case names, so the field is lowered first and "Center_Code" is found as
    // well.
    return fields.contains(name.toLower());
}

// Fonts, colours, alignments and least sizes are set outright and may be applied repeatedly; the
// extra column width under `fresh` is added to the present width, so the caller must name a grid
// as fresh only once.
void grid_rules(widgets::data_grid* g, int zoom, bool fresh) {
    // Headings on pale green with black text over a silver grid.
    QPalette gp = g->palette();
    gp.setColor(QPalette::Window, silver);
    g->setPalette(gp);
    g->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: black; border: 1px solid %2; }")
            .arg(pale_green.name(), light_grey.name()));
    // Columns bound to key fields are centred; one bound to the date at least 800 twips wide.
    for (const QString& name : g->column_names()) {
        // The rules go by the field the column is bound to, since the column's own name may differ
        // from it. A date column already wider than the least width keeps its width.
        const QString field = g->column(name).bound_field();
        if (centred_field(field)) g->set_column_alignment(name, widgets::cell_alignment::centre);
        if (field.compare(QLatin1String("date"), Qt::CaseInsensitive) == 0) {
            const int least = twips(800, g);
            if (g->column(name).width < least) g->set_column_width(name, least);
        }
    }
    // Fonts and the least row height.
    const int heading = zoom == 25 ? 9 : 8;
    QFont head = g->horizontalHeader()->font();
    head.setPointSize(heading);
    head.setBold(zoom == 75);
    g->horizontalHeader()->setFont(head);
    // The heading keeps the size and weight just set on the header itself, because a font set
    // explicitly on a child is not replaced by its parent's. The grid's font must be set before
    // `fitting` is measured below, or rows would be sized for the old font.
    set_point_size(g, 8);
    const int least_row = twips(zoom == 12 ? 330 : zoom == 25 ? 360 : 400, g);
    const int fitting = g->fontMetrics().height() + 6;
    QHeaderView* rows = g->verticalHeader();
    // Takes the largest of the three, so rows never become lower than they were and a line of text
    // with 6 pixels to spare fits even where the font needs more than the twips value.
    rows->setDefaultSectionSize(std::max({rows->defaultSectionSize(), least_row, fitting}));
    // A grid scaled for the first time: the first of its column groups grows, or, without
    // groups, its last visible column.
    if (fresh) {
        QStringList visible;
        for (const QString& name : g->column_names())
            if (g->column(name).visible) visible << name;
        QString first_group, group_end;
        // Finds the last visible column of the first group. Ungrouped columns before the group are
        // skipped; an ungrouped column or another group after it ends the search. With visible
        // columns a (no group), b and c (group G1) and d (group G2), `group_end` becomes c.
        for (const QString& name : visible) {
            const QString group = g->column_group_of(name);
            if (group.isEmpty()) {
                if (!first_group.isEmpty()) break;
                continue;
            }
            if (first_group.isEmpty()) first_group = group;
            if (group != first_group) break;
            group_end = name;
        }
        if (!group_end.isEmpty()) {
            const int grow = zoom == 12 ? 50 : 100;
            g->set_column_width(group_end, g->column(group_end).width + twips(grow, g));
        } else if (!visible.isEmpty()) {
            const bool single = visible.size() == 1;
            // These are twips, turned into pixels when added below. From 25 upwards a grid with a
            // single visible column grows less than one with several.
            const int grow = zoom == 12   ? 50
                             : zoom == 25 ? (single ? 80 : 100)
                             : zoom == 50 ? (single ? 150 : 180)
                                          : (single ? 200 : 280);
            const QString last = visible.last();
            g->set_column_width(last, g->column(last).width + twips(grow, g));
        }
    }
    // Must come last: it shares out the width left over once the date column and the group or last
    // column have their final widths.
    fill_grid_width(g);
}

// Returns -1 when no column has the name; callers test for that before using the result as an
// index.
int column_at(const std::vector<widgets::grid_column>& cols, const QString& name) {
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// A column bound to `field`, put at `position` of the list (the list's own column of that name
// moves there); a list whose rows lack the field is left as it is.
bool insert_column(std::vector<widgets::grid_column>& cols, const QStringList& fields, int position,
                   const QString& field, const QString& caption, int width) {
    // Without this test the list would get a column that its rows have no value for.
    if (!fields.contains(field, Qt::CaseInsensitive)) return false;
    widgets::grid_column c = widgets::make_column(field, caption, width);
    const int at = column_at(cols, field);
    if (at >= 0) {
        // A column already in the list is taken over with its remaining settings, and only
        // caption, width, visibility and alignment are replaced.
        c = cols[size_t(at)];
        cols.erase(cols.begin() + at);
    }
    c.caption = caption;
    c.width = width;
    c.visible = true;
    c.alignment = widgets::cell_alignment::centre;
    // The old column is already removed, so `position` counts in the list without it. A position
    // past the end is cut to the end: position 2 in a list of one column appends the new one as
    // the second.
    cols.insert(cols.begin() + std::min<int>(position, int(cols.size())), c);
    return true;
}

bool named(const QString& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == QLatin1String(n)) return true;
    return false;
}

// An index past the end is ignored, here and in `widen`, so rules chosen by a list's name can
// address a second or third column without first checking that the list has one.
void centre(std::vector<widgets::grid_column>& cols, size_t at) {
    if (at < cols.size()) cols[at].alignment = widgets::cell_alignment::centre;
}

void widen(std::vector<widgets::grid_column>& cols, size_t at, int width) {
    if (at < cols.size()) cols[at].width = width;
}

// The item lists' filtering hint in front of a caption that does not name the key already.
void hint_filtering(std::vector<widgets::grid_column>& cols, size_t at) {
    // Any digit 9 in the caption counts as naming the key. The hint itself contains one, so a
    // caption that already carries it is not given a second.
    if (at < cols.size() && !cols[at].caption.contains(QLatin1Char('9')))
        cols[at].caption = QStringLiteral(" ( f9 key for Filtering ) ") + cols[at].caption;
}

// Compares, position by position, just the properties the combo list rules can change; a
// difference in any other property goes unnoticed here.
bool same_columns(const std::vector<widgets::grid_column>& a, const std::vector<widgets::grid_column>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].caption != b[i].caption || a[i].width != b[i].width ||
            a[i].visible != b[i].visible || a[i].alignment != b[i].alignment)
            return false;
    return true;
}

// Runs the list rules on the combo's columns at its present width and sets the result only if it
// differs. It then finds out which columns follow the box's width and hands their names to the
// combo.
void combo_rules(widgets::lookup_combo* c, int zoom) {
    const list_fonts fonts = list_fonts_at(zoom);
    // At factors without a row of their own in `list_fonts_at` the size is 0 and the combo keeps
    // its font.
    if (fonts.points > 0) set_point_size(c, fonts.points);
    c->set_look({twips(fonts.row_height_twips, c), fonts.heading_points, fonts.heading_bold, fonts.points});
    // The list's columns: the described ones, or, with none described, every column of its rows.
    std::vector<widgets::grid_column> cols = c->list().columns();
    if (cols.empty()) {
        const auto* view = qobject_cast<const QTableView*>(c->view());
        // With no described columns, each field of the rows becomes a column captioned with its
        // own name, as wide as the list's view shows it, or 100 pixels when the view is not a
        // table. Rows without fields leave nothing to style, and the function ends.
        const QStringList fields = c->rows().columns();
        for (int i = 0; i < fields.size(); ++i)
            cols.push_back(widgets::make_column(fields[i], fields[i], view ? view->columnWidth(i) : 100));
    }
    if (cols.empty()) return;
    const std::vector<widgets::grid_column> ruled =
        combo_list_columns(c->objectName(), cols, c->rows().columns(), c->width(), [c](int t) { return twips(t, c); });
    if (!same_columns(cols, ruled)) c->set_columns(ruled);
    // The columns that take the list's width follow the box's width as it stands when the list
    // opens (the box of a hidden tab page is not laid out yet).
    const std::vector<widgets::grid_column> wider =
        combo_list_columns(c->objectName(), cols, c->rows().columns(), c->width() + 1, [c](int t) { return twips(t, c); });
    // The rules were run a second time with the box one pixel wider, so a column whose width
    // changed is one that takes the box's width. With a box of 200 pixels such a column is 200 in
    // one result and 201 in the other, while one fixed in twips is equal in both.
    QStringList box_wide;
    for (size_t i = 0; i < ruled.size() && i < wider.size(); ++i)
        if (ruled[i].width != wider[i].width) box_wide << ruled[i].name;
    c->set_box_wide_columns(box_wide);
    if (c->objectName() == QLatin1String("stock_code") && c->lineEdit()) c->lineEdit()->setAlignment(Qt::AlignCenter);
}

void drop_down_rules(widgets::grid_drop_down* d, int zoom) {
    const list_fonts fonts = list_fonts_at(zoom);
    d->set_look({twips(fonts.row_height_twips, nullptr), fonts.heading_points, fonts.heading_bold, fonts.points});
    const std::vector<widgets::grid_column> cols = d->list().columns();
    if (cols.empty()) return;
    d->set_columns(drop_down_list_columns(d->objectName(), cols, d->rows().columns(),
                                          widgets::widgets_style::factor(zoom),
                                          [](int t) { return twips(t, nullptr); }));
}

}  // namespace

// 12 has no case and takes the default, as does any other factor not listed; its zeros mean that
// no font size is prescribed.
list_fonts list_fonts_at(int zoom) {
    switch (zoom) {
        case 25: return {330, 8, true, 8};
        case 50: return {400, 9, true, 9};
        case 75: return {450, 9, true, 9};
        default: return {330, 0, false, 0};
    }
}

// The blocks run in order on the same list and a name can match several, so a later width or
// alignment replaces an earlier one. `cols` is a copy; the caller's list stays as it was.
std::vector<widgets::grid_column> combo_list_columns(const QString& name, std::vector<widgets::grid_column> cols,
                                                     const QStringList& fields, int list_width,
                                                     const twips_to_pixels& twips) {
    if (cols.empty()) return cols;
    // Taken before any column is inserted, so the tests on `count` below speak of the list as it
    // was handed in.
    const size_t count = cols.size();
    if (named(name, {"mtabag", "mgroup", "MIN_OUT", "MIN_OUT1", "mstation", "mah", "mah1", "mah2", "min_out1"})) {
        if (count == 1) widen(cols, 0, list_width);
        // Only the caption is centred, as every list's heading is; the rows keep their alignment.
        if (name == QLatin1String("mtabag") || name == QLatin1String("mgroup"))
            cols[0].caption = name == QLatin1String("mtabag") ? QStringLiteral("طبقه کالا") : QStringLiteral("گروه کالا");
    }
    if (named(name, {"mmah", "mah", "mah1", "mah2", "mmah1", "mmah2"})) {
        widen(cols, 0, list_width);
        centre(cols, 0);
    }
    if (name == QLatin1String("list_carbar")) widen(cols, 1, list_width);
    if (named(name, {"mno_dollar", "mNO_DOLLAR"})) {
        centre(cols, 0);
        widen(cols, 0, list_width);
    }
    if (named(name, {"part_mix_list", "part_mix_list1", "part_mix_list2"})) {
        centre(cols, 0);
        widen(cols, 0, twips(600));
        widen(cols, 1, list_width);
    }
    if (named(name, {"stock_list", "stock_list1", "stock_pert_list", "stock_pert_list1"}) ||
        named_any_case(name, {"BANK_LIST", "BANK_LIST1", "BANK_LIST2"})) {
        centre(cols, 0);
        if (count == 2) widen(cols, 1, list_width);
    }
    if (named_any_case(name, {"CENTER_LIST", "CENTER_LIST1", "CENTER_LIST2"}) ||
        named(name, {"projeh_list", "projeh_list1"})) {
        centre(cols, 0);
        widen(cols, 1, list_width);
    }
    if (named(name, {"person_list", "person_list1", "person_list2", "person_list3"})) {
        // When the second column is the person's number, the hint goes to the third column instead
        // of the second. In a list too short to have that column nothing is hinted.
        const bool numbered = count > 1 && cols[1].name.compare(QLatin1String("NO_PERSON"), Qt::CaseInsensitive) == 0;
        hint_filtering(cols, numbered ? 2 : 1);
        centre(cols, 0);
        if (count == 3) widen(cols, 2, list_width);
    }
    if (count == 1) widen(cols, 0, list_width);
    // Of two columns with one hidden, the visible one gets the whole width, whatever the list is
    // called.
    if (count == 2) {
        if (!cols[0].visible) widen(cols, 1, list_width);
        else if (!cols[1].visible) widen(cols, 0, list_width);
    }
    if (named(name, {"person_sale_list", "person_sale_list1", "person_sale_list2", "person_sale_list3",
                     "person_sale_list4", "person_sale_list21", "person_sale_list31", "person_sale_list41",
                     "person_list_sale", "person_list_sale1"})) {
        centre(cols, 0);
        if (count == 3) widen(cols, 2, list_width);
    }
    if (named(name, {"moein_list", "moein_list1", "moein_list2", "moein_list3", "taf_list", "taf_list1", "taf_list2",
                     "taf_list3"}))
        centre(cols, 0);
    if (named(name, {"part_list", "part_list1", "part_mavad_list"})) {
        hint_filtering(cols, 1);
        // Index 2 makes the unit the third column. When the rows carry no such field the list
        // keeps its columns, and the hint set above still stands.
        insert_column(cols, fields, 2, QStringLiteral("unit"), QStringLiteral("واحد کالا"), twips(1500));
    }
    if (named_any_case(name, {"MGHARAR", "MGHARAR1", "GHARAR_LIST", "GHARAR_LIST1"})) {
        // Each step stands alone: column 3 is centred whether or not the contract column came.
        insert_column(cols, fields, 0, QStringLiteral("payman"), QStringLiteral("پيمان"), twips(2000));
        // A contract column new to the list pushes the others one place on, so index 3 is then the
        // third of the columns handed in; without it, it is the fourth.
        centre(cols, 3);
    }
    return cols;
}

// `f` multiplies the widths as handed in, so they must be the unscaled ones: 100 at a factor of
// 1.25 gives 125, and passing that result in again would give 156. Widths set afterwards by name
// are in twips and replace the scaled value.
std::vector<widgets::grid_column> drop_down_list_columns(const QString& name, std::vector<widgets::grid_column> cols,
                                                         const QStringList& fields, double f,
                                                         const twips_to_pixels& twips) {
    for (widgets::grid_column& c : cols) {
        c.width = qRound(c.width * f);
        if (named_any_case(c.name, {"QUANTITY", "F_QUANTITY", "LAST_KHARID", "MAX_KHARID", "LAST_SALE", "MAX_SALE"}))
            c.alignment = widgets::cell_alignment::centre;
    }
    if (cols.empty()) return cols;
    if (named_any_case(name, {"MOEIN_DROPDOWN", "MOEIN_DROPDOWN1", "MOEIN_DROPDOWN2", "MOEIN_DROPDOWN3",
                              "MOEIN_DROPDOWN4", "TAF_DROPDOWN", "TAF_DROPDOWN1", "TAF_DROPDOWN2", "TAF_DROPDOWN3",
                              "TAF_DROPDOWN4", "MOEIN_NAME", "TAF_NAME"})) {
        centre(cols, 0);
        widen(cols, 0, twips(1200));
    }
    if (named_any_case(name, {"CENTER_DROPDOWN", "PROJEH_DROPDOWN", "SSDBDROPDOWN3", "SSDBDROPDOWN4", "MOEIN_DROPDOWN",
                              "TAF_DROPDOWN"}) &&
        named_any_case(cols[0].bound_field(), {"center_code", "projeh_code"}))
        centre(cols, 0);
    // A hidden unit column in fifth place of the rows shows as the unit column.
    if (fields.size() > 4 && fields[4].compare(QLatin1String("unit"), Qt::CaseInsensitive) == 0) {
        const int at = column_at(cols, fields[4]);
        // Acts only when the unit column is missing or hidden; a visible one keeps its caption,
        // width and alignment. A missing one is added at the end of the list, a hidden one is
        // shown where it stands.
        if (at < 0 || !cols[size_t(at)].visible) {
            widgets::grid_column u = at < 0 ? widgets::make_column(fields[4], {}, 0) : cols[size_t(at)];
            u.visible = true;
            u.caption = QStringLiteral("واحد کالا");
            u.width = twips(1500);
            u.alignment = widgets::cell_alignment::centre;
            if (at < 0) cols.push_back(u);
            else cols[size_t(at)] = u;
        }
    }
    if (named_any_case(name, {"GHARAR_DROPDOWN"}))
        insert_column(cols, fields, 0, QStringLiteral("payman"), QStringLiteral("پيمان"), twips(2000));
    return cols;
}

// The larger factors give two hundredths less than the plain percentage: 12 gives 1.12, but 25
// gives 1.23, 50 gives 1.48 and 75 gives 1.73.
double button_height_factor(int zoom) {
    if (large(zoom)) return (zoom + 98) / 100.0;
    return (zoom + 100) / 100.0;
}

// Gives the first visible column the width the visible columns leave free. It reads the grid's
// present width, so it has to run after the grid has been resized; a grid without visible columns
// is left alone.
void fill_grid_width(widgets::data_grid* g) {
    QStringList visible;
    int total = 0;
    for (const QString& name : g->column_names()) {
        const widgets::grid_column c = g->column(name);
        if (!c.visible) continue;
        visible << name;
        total += c.width;
    }
    if (visible.isEmpty()) return;
    const int width = g->width();
    const QString first = visible.first();
    const int first_width = g->column(first).width;
    // Record selectors: the row header, unless the grid hides it (the grid may not be shown yet).
    if (!g->verticalHeader()->isHidden()) {
        // The 600 twips stay free for the row header and the edge. Columns that already reach past
        // the remaining room keep their widths.
        const int room = width - twips(600, g);
        if (total < room) g->set_column_width(first, first_width + (room - total));
    } else if (total < width - twips(250, g)) {
        // The columns end up 290 twips short of the grid's width. In twips, a grid of 6000 with
        // columns totalling 5000 is below 5750, so the first column grows by 700 + 10 and the
        // total becomes 5710. A second call adds -10 + 10, which is nothing, so the width settles.
        g->set_column_width(first, first_width + (width - twips(300, g) - total) + twips(10, g));
    }
}

// `fresh` names the grids whose columns get their one-time extra width, and
// `designed_button_heights` holds button heights from before enlarging. A null screen or factor 0
// changes nothing.
void apply(QWidget* screen, int zoom, const QSet<widgets::data_grid*>& fresh,
           const QHash<QWidget*, int>& designed_button_heights) {
    if (!screen || zoom == 0) return;
    const double bh = button_height_factor(zoom);
    for (widgets::grid_drop_down* d : screen->findChildren<widgets::grid_drop_down*>()) drop_down_rules(d, zoom);
    // The search goes through all levels, so inner parts of composite controls turn up as well.
    // Each branch ends with `continue`, so a widget gets the rules of one kind only.
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // Check boxes and radio buttons are abstract buttons too and must leave here, before
            // the height and colour rules for push buttons reach them. At 12 and 25 they keep
            // their font.
            if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
                if (zoom == 50) set_point_size(b, 8);
                if (zoom == 75) set_point_size(b, 9, qobject_cast<QCheckBox*>(b) ? std::optional<bool>(true) : std::nullopt);
                continue;
            }
            // Buttons: height by the button factor, one point larger at 50 and 75.
            const auto designed = designed_button_heights.constFind(b);
            // The height is worked out from the designed one, not the present one, so running
            // again gives the same height: 30 pixels at 50 give 30 × 1.48 = 44.4, rounded to 44. A
            // button missing from the table keeps its height.
            if (designed != designed_button_heights.constEnd()) {
                int h = qRound(*designed * bh);
                if (b->objectName() == QLatin1String("help") && zoom == 12) h += twips(25, b);
                b->resize(b->width(), h);
            }
            if (zoom == 50 || zoom == 75) grow_point_size(b, 1);
            button_looks(b);
            continue;
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (picture_box(l)) {
                // Picture boxes keep their font; one without a picture, and the remarks picture,
                // stand flat on the button face.
                if (l->pixmap().isNull() || l->objectName() == QLatin1String("attach")) {
                    l->setFrameShape(QFrame::NoFrame);
                    paint_face(l, l->palette().color(QPalette::Button));
                }
                continue;
            }
            // A label painted on the window-background colour is centred and keeps its font at 25.
            if (large(zoom) && l->autoFillBackground() &&
                l->palette().color(QPalette::Window) == QApplication::palette().color(QPalette::Base)) {
                // Such a label also keeps its weight at 50, where an ordinary label is set to
                // normal weight.
                l->setAlignment(Qt::AlignCenter);
                if (zoom == 50) grow_point_size(l, 1);
                if (zoom == 75) grow_point_size(l, 1, true);
                continue;
            }
            if (zoom == 25) set_point_size(l, 9, false);
            if (zoom == 50) grow_point_size(l, 1, false);
            if (zoom == 75) grow_point_size(l, 1, true);
            continue;
        }
        if (auto* t = qobject_cast<QTabWidget*>(w)) {
            if (zoom == 50 || zoom == 75) {
                // The tabs grow a quarter higher at 50 and a third at 75.
                set_point_size(t->tabBar(), zoom == 50 ? 8 : 9);
                // Measured after the font is set, so the new text size counts. A tab bar 24 pixels
                // high gets a least tab height of 30 at 50 and 32 at 75.
                const int tab = t->tabBar()->sizeHint().height();
                const int taller = qRound(tab * (zoom == 50 ? 1.25 : 4.0 / 3.0));
                t->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: %1px; }").arg(taller));
            }
            // Brings the first page to the front at every factor, whichever page was current; a
            // change of page here emits the tab widget's usual signals.
            t->setCurrentIndex(0);
            if (t->objectName() == QLatin1String("SSTab1")) paint_face(t, light_grey);
            if (t->objectName() == QLatin1String("SSTab2")) paint_face(t, t->palette().color(QPalette::Button));
            continue;
        }
        if (auto* g = qobject_cast<widgets::data_grid*>(w)) {
            grid_rules(g, zoom, fresh.contains(g));
            // The first grid of a screen shows its headings on two lines at least, except on the
            // office-automation item screens.
            if (g->objectName().compare(QLatin1String("SSDBGrid1"), Qt::CaseInsensitive) == 0 &&
                !named_any_case(screen->objectName(),
                                {"dabir_auto_nameh_in", "dabir_auto_nameh_out", "dabir_auto_nameh_internal",
                                 "dabir_auto_baygan", "dabir_auto_car", "dabir_auto_fax", "dabir_auto_email",
                                 "dabir_auto_payam", "dabir_auto_nameh"})) {
                QHeaderView* head = g->horizontalHeader();
                // Has to follow `grid_rules`, which sets the heading font measured here. With a
                // line height of 13 pixels the least height is 2 × 13 + 6 = 32; a greater minimum
                // set earlier is kept.
                head->setMinimumHeight(std::max(head->minimumHeight(), 2 * head->fontMetrics().height() + 6));
            }
            continue;
        }
        if (auto* c = qobject_cast<widgets::lookup_combo*>(w)) {
            combo_rules(c, zoom);
            continue;
        }
        if (qobject_cast<QTreeView*>(w)) {
            if (zoom == 75) grow_point_size(w, 1);
            continue;
        }
        // Text boxes, masked edits and frames: one point larger at 50 and 75.
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
            qobject_cast<QGroupBox*>(w)) {
            // The line edit inside a combo box follows its combo.
            if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
            // Adds to each control's own size, so fields that were designed larger than others
            // stay larger by the same amount.
            if (zoom == 50 || zoom == 75) grow_point_size(w, 1);
        }
    }
}

}  // namespace zoom_rules
