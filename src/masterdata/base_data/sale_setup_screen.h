#pragma once

#include "masterdata/base_data/sale_settings.h"
#include "masterdata/base_data/screen_openers.h"
#include "masterdata/base_data/settings_screen.h"

class QCheckBox;

namespace masterdata::base_data {

// The sales settings screen `sale_setup`: the company's sales settings on five pages, saved as
// one row with its audit row, and the buttons that open the neighbouring tools, on the settings
// frame.
class sale_setup_screen : public settings_screen {
    Q_OBJECT
public:
    explicit sale_setup_screen(session_state& s, QWidget* parent = nullptr);
    ~sale_setup_screen() override;

    // The settings as the controls now stand (the loaded row with the screen's values on it);
    // refusal for a number box holding no number.
    sale_settings settings_from_controls();
    void show_settings(const sale_settings& s);
    void show_stored_key();

private:
    int key_length() const;
    void write_settings() override;
    void add_batch_tools();
    void connect_option_rules();
    QCheckBox* box(const char* name) const;

    sale_settings loaded_;
};

}  // namespace masterdata::base_data
