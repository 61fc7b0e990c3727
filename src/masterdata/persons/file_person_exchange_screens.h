#pragma once

#include <QDialog>
#include <functional>

#include "library/session_state.h"
#include "masterdata/persons/person_exchange.h"

class QLineEdit;
class QRadioButton;

namespace widgets {
class data_grid;
}

namespace masterdata::persons {

// The person export "انتقال اطلاعات اشخاص تجاري": selects the persons of a code range and writes
// them as exchange files into a chosen folder.
class file_person_export : public QDialog {
    Q_OBJECT
public:
    explicit file_person_export(session_state& s, QWidget* parent = nullptr);
    void select();                         // `m_calc`
    void write_to(const QString& folder);  // `update` after the folder was chosen

    // The folder dialog; tests replace it.
    std::function<QString()> choose_folder;

private:
    void show_position();

    session_state& session_;
    person_exchange exchange_;
    exchange_set selection_;
    QLineEdit *mserial1_, *mserial2_;
    widgets::data_grid* grid_;
};

// The person import "دريافت اطلاعات اشخاص تجاري": previews a set of exchange files and takes it
// into the active company, new persons only or replacing all.
class file_person_import : public QDialog {
    Q_OBJECT
public:
    explicit file_person_import(session_state& s, QWidget* parent = nullptr);
    void preview();  // `m_calc`
    void import();   // `update`

private:
    // The main window's record boxes show the grid's current row and its number of rows.
    void show_position();

    session_state& session_;
    person_exchange exchange_;
    exchange_set preview_;
    QLineEdit* file_path_;
    QRadioButton *option1_, *option2_;
    widgets::data_grid* grid_;
};

}  // namespace masterdata::persons
