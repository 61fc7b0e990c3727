#pragma once

#include <QDialog>

#include "library/session_state.h"
#include "masterdata/persons/person_settings_store.h"

class QCheckBox;
class QLineEdit;

namespace masterdata::persons {

// The persons settings dialog "تنظيمات اشخاص تجاري": the code width and the filter of inactive
// persons of the active company, and the doors to the code change, import and export.
class file_setup : public QDialog {
    Q_OBJECT
public:
    explicit file_setup(session_state& s, QWidget* parent = nullptr);

    void leave_width();  // the rule on changing the width
    void save();         // `ok`

private:
    session_state& session_;
    person_settings_store store_;
    int loaded_width_ = default_width;
    QCheckBox* mactive_;
    QLineEdit* mserial_width_;
    static constexpr int default_width = 5;
};

}  // namespace masterdata::persons
