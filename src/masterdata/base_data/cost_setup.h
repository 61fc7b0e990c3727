#pragma once

#include <QDialog>
#include <QWidget>

#include "masterdata/base_data/cost_side.h"

class QCheckBox;
class QLineEdit;
struct session_state;

namespace widgets {
class lookup_combo;
}

namespace masterdata::base_data {

// The centre settings `center_setup` and the project settings `projeh_setup`: whether the
// shared pick list leaves out inactive records, and the way to the code and name change.
class cost_setup : public QWidget {
    Q_OBJECT
public:
    cost_setup(session_state& s, const cost_side& side, QWidget* parent = nullptr);
    bool save();  // the `ok` button

private:
    session_state& s_;
    const cost_side& side_;
    QCheckBox* mactive_;
};

// The change of a centre's (project's) code or name: `center_rename_code` / `projeh_rename_code`.
class cost_rename_code : public QDialog {
    Q_OBJECT
public:
    cost_rename_code(session_state& s, const cost_side& side, QWidget* parent = nullptr);
    // The `Command1` button; true when the change was made.
    bool run();
    widgets::lookup_combo* record_list() const { return list_; }

private:
    void fill_list();
    // The picked row's code in the old-code box (a new pick empties the new code and name).
    void show_picked(bool picked_now);  // a pick from the list, or the list left
    // The picked row's code and name, trimmed; empty when the box names no row of the list.
    QString picked(const QString& column) const;

    session_state& s_;
    const cost_side& side_;
    widgets::lookup_combo* list_;
    QLineEdit *old_, *new_code_, *new_name_;
    QCheckBox *code_mode_, *name_mode_, *with_final_;
};

}  // namespace masterdata::base_data
