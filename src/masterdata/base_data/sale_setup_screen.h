#pragma once

#include "masterdata/base_data/sale_settings.h"

#include <QHash>
#include <QWidget>

struct session_state;

namespace masterdata::base_data {

// The sales settings screen `sale_setup`: the company's sales settings on five pages, saved as
// one row with its audit row, and the buttons that open the neighbouring tools.
class sale_setup_screen : public QWidget {
    Q_OBJECT
public:
    explicit sale_setup_screen(session_state& s, QWidget* parent = nullptr);

    // The settings as the controls now stand (the loaded row with the screen's values on it).
    sale_settings settings_from_controls() const;
    void show_settings(const sale_settings& s);
    bool save();  // `Command1`

private:
    void apply_option_rules();

    session_state& s_;
    sale_settings loaded_;
    QHash<QString, QWidget*> controls_;  // by control name
};

}  // namespace masterdata::base_data
