#pragma once

#include <QWidget>
#include <memory>

#include "masterdata/base_data/kharid_settings.h"

struct session_state;

namespace masterdata::base_data {

class settings_form;

// The purchase settings screen `kharid_setup`: the company's purchase settings on three pages,
// checked and saved as one row with its audit row; default captions, the recalculation of
// purchase prices, the purge of the purchase action log and the neighbouring tools.
class kharid_setup_screen : public QWidget {
    Q_OBJECT
public:
    explicit kharid_setup_screen(session_state& s, QWidget* parent = nullptr);
    ~kharid_setup_screen() override;

    kharid_settings settings_from_controls() const;
    bool save();              // `Command1`
    void default_captions();  // `pish_def`
    void recalculate();       // `update_part`
    void purge_log();         // `SSCommand7`

private:
    void apply_option_rules(QWidget* clicked);

    session_state& s_;
    kharid_settings loaded_;
    std::unique_ptr<settings_form> form_;
};

}  // namespace masterdata::base_data
