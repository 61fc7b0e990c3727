#pragma once

#include "masterdata/base_data/kharid_settings.h"
#include "masterdata/base_data/settings_screen.h"

namespace masterdata::base_data {

// The purchase settings screen `kharid_setup`: the company's purchase settings on three pages,
// checked and saved as one row with its audit row; default captions, the recalculation of
// purchase prices, the purge of the purchase action log and the neighbouring tools, on the
// settings frame.
class kharid_setup_screen : public settings_screen {
    Q_OBJECT
public:
    explicit kharid_setup_screen(session_state& s, QWidget* parent = nullptr);
    ~kharid_setup_screen() override;

    // The settings as the controls now stand; refusal for a number box holding no number.
    kharid_settings settings_from_controls();
    void default_captions();  // `pish_def`
    void recalculate();       // `update_part`
    void purge_log();         // `SSCommand7`

private:
    void write_settings() override;
    void apply_option_rules(QWidget* clicked);

    kharid_settings loaded_;
};

}  // namespace masterdata::base_data
