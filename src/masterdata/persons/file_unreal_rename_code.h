#pragma once

#include <optional>

#include <QDialog>

#include "library/session_state.h"
#include "masterdata/persons/person_queries.h"
#include "masterdata/persons/person_rename_store.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace masterdata::persons {

// The change of a person's code or name, "تغيير كد و نام اشخاص & اشخاص تجاري".
class file_unreal_rename_code : public QDialog {
    Q_OBJECT
public:
    explicit file_unreal_rename_code(session_state& s, QWidget* parent = nullptr);

    void choose(int index);  // a person chosen in `file_list`
    void change();           // `Command1`

private:
    void refresh_persons(bool keep_choice = false);

    session_state& session_;
    person_rename_store store_;
    int width_ = 5;
    std::vector<person_pick> persons_;
    // The person last chosen in file_list, as the list showed it then; a re-read of the list
    // keeps it, so the boxes stay as they are after a change.
    std::optional<person_pick> chosen_;
    QComboBox* file_list_;
    QLineEdit *file_old_, *mfile_, *mname_, *mfamily_;
    QCheckBox *code_file_, *name_file_;
    QLabel* family_label_;
};

}  // namespace masterdata::persons
