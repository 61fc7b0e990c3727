#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QApplication;
class QWidget;

namespace widgets {

// The application's look in one place: the Persian font family of the installation, the
// right-to-left direction, and the zoom factor by which show_form enlarges a screen.
class widgets_style {
public:
    // Families tried in order; the first one the font database knows is the default.
    static QStringList preferred_families();
    static QString default_family();
    static QFont application_font(int point_size = 9);

    // Sets right-to-left and the default Persian font on the whole application.
    static void apply(QApplication& app);

    // Zoom factors a user may choose (per cent larger than designed).
    static bool valid_zoom(int zoom);
    // (zoom + 100) / 100: widths, heights, positions, grid column widths, fonts.
    static double factor(int zoom);
    // (zoom + 75) / 100: column widths of the lists of lookup combos.
    static double combo_column_factor(int zoom);

    // Enlarges a screen by the zoom factor: its size, the column widths of its data grids and of
    // the lists of its lookup combos (fonts keep their size: the screen opener sets them by kind). Zoom 0 changes nothing. Children placed by hand (no layout) are moved and
    // resized as well.
    static void scale_form(QWidget* form, int zoom);

    // Widths given in twips (1/1440 inch) to pixels of the screen the widget is on.
    static int twips_to_pixels(int twips, const QWidget* w = nullptr);
};

}  // namespace widgets
