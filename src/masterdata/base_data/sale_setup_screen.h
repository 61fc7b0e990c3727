#pragma once

#include <QWidget>
#include <memory>
#include <tuple>
#include <vector>

#include "masterdata/base_data/sale_settings.h"

class QCheckBox;
class QGridLayout;
struct session_state;

namespace masterdata::base_data {

class settings_form;

// The notice shown for a screen that is not built yet.
QString not_available_text(const QString& caption);
// Opens a screen of the suite by its registered name (the list editors by theirs, after the
// check of `right` when one is given); a screen that is not built yet shows the notice naming
// `caption` (the name when no caption is given).
void open_registered_screen(QWidget* owner, const QString& name, const QString& right = {},
                            const QString& caption = {});
// A grid of buttons (object name, caption, screen name), `per_row` a row, that open those
// screens; the list editors among them need `right`.
QGridLayout* opener_buttons(QWidget* owner, const std::vector<std::tuple<const char*, QString, QString>>& openers,
                            const QString& right = {}, int per_row = 4);

// The sales settings screen `sale_setup`: the company's sales settings on five pages, saved as
// one row with its audit row, and the buttons that open the neighbouring tools.
class sale_setup_screen : public QWidget {
    Q_OBJECT
public:
    explicit sale_setup_screen(session_state& s, QWidget* parent = nullptr);
    ~sale_setup_screen() override;

    // The settings as the controls now stand (the loaded row with the screen's values on it).
    sale_settings settings_from_controls() const;
    void show_settings(const sale_settings& s);
    bool save();  // `Command1`

private:
    void add_batch_tools();
    void connect_option_rules();
    QCheckBox* box(const char* name) const;

    session_state& s_;
    sale_settings loaded_;
    std::unique_ptr<settings_form> form_;
};

}  // namespace masterdata::base_data
