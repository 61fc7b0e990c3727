#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "masterdata/base_data/settings_form.h"
#include "shell/toolbar_screen.h"

class QPushButton;
struct session_state;

namespace masterdata::base_data {

// The frame of the settings screens (sales, purchase): the pages built from the control table
// of the screen's data file, the buttons that open the neighbouring screens, save `Command1` and
// exit `Command2`; the load, after which save stays off when the settings could not be read; and
// the save, which runs the screen's checks and store guarded and then says so. A change typed or
// chosen after the load and not saved is never dropped unasked: exit, Esc and the program's exit
// ask first. A settings screen is its data file (pages, controls, openers), its checks and the
// tools of its own.
class settings_screen : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    // The screen as its data file gives it (settings_file).
    using description = settings_description;

    bool save();  // `Command1`

    bool has_unsaved_edits() const override { return dirty_; }
    bool may_close_at_exit() override;

protected:
    settings_screen(session_state& s, const description& d, QWidget* parent);
    // Reads the settings and shows them, guarded under `source`; save stays off after a failure
    // and also when `may_save` is false.
    void load(const QString& source, const std::function<void()>& work, bool may_save = true);
    // The checks (throwing refusal) and the store of a save.
    virtual void write_settings() = 0;
    void closeEvent(QCloseEvent* e) override;

    session_state& s_;
    std::unique_ptr<settings_form> form_;

private:
    // Counts the user's changes of the pages' controls as unsaved edits.
    void watch_controls();

    QPushButton* command1_;
    bool dirty_ = false;
    bool loading_ = false;
};

}  // namespace masterdata::base_data
