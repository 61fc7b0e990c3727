#pragma once

#include <QWidget>
#include <memory>
#include <tuple>
#include <vector>

#include "masterdata/base_data/sale_settings.h"
#include "masterdata/base_data/screen_openers.h"

class QCheckBox;
struct session_state;

namespace masterdata::base_data {

class settings_form;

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
