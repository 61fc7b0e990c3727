#pragma once

#include <QString>
#include <tuple>
#include <vector>

class QGridLayout;
class QPushButton;
class QWidget;

// The buttons and tree leaves of the settings screens and base-data launchers that open other
// screens of the suite by name.
namespace masterdata::base_data {

// The notice shown for a screen that is not built yet.
QString not_available_text(const QString& caption);
// Opens a screen of the suite by its registered name (the list editors by theirs, after the
// check of `right` when one is given); a screen that is not built yet shows the notice naming
// `caption` (the name when no caption is given).
void open_registered_screen(QWidget* owner, const QString& name, const QString& right = {},
                            const QString& caption = {});
// A button that opens the screen `screen` so; the list editors need `right`.
QPushButton* opener_button(QWidget* owner, const QString& name, const QString& caption, const QString& screen,
                           const QString& right = {});
// A grid of buttons (object name, caption, screen name), `per_row` a row, that open those
// screens; the list editors among them need `right`.
QGridLayout* opener_buttons(QWidget* owner, const std::vector<std::tuple<QString, QString, QString>>& openers,
                            const QString& right = {}, int per_row = 4);

}  // namespace masterdata::base_data
