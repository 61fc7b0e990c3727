#pragma once

#include <memory>

#include "library/mapped_record_screen.h"
#include "masterdata/master_data_screen.h"
#include "masterdata/persons/person_group_store.h"

class QTabWidget;

namespace widgets {
class data_grid;
class grid_drop_down;
}

namespace masterdata::persons {

using group_frame = mapped_record_screen<person_group, master_data_screen>;

// The person groups screen "مجموع اشخاص & اشخاص تجاري": numbered, named sets of persons. The frame
// walks the groups by number, shows, reads and clears the fields and the member lines; the store
// writes a group where it stands now (deletes renumber the groups after it).
class file_collection : public group_frame {
    Q_OBJECT
public:
    explicit file_collection(session_state& s, QWidget* parent = nullptr);

protected:
    void begin_new() override;
    void empty_file() override;
    void mode_changed() override;
    bool keep_typed_after_save(const QString& code) override;

private:
    file_collection(session_state& s, std::shared_ptr<person_group_store> store, QWidget* parent);
    // The member lines as typed, each code with the name and kind the person list gives it.
    std::vector<group_member> read_members();
    void fill_list();
    // Reads the person list again when the persons' stamp moved since it was last read.
    void refresh_persons();

    std::shared_ptr<person_group_store> store_;
    QTabWidget* tabs_;
    widgets::data_grid *members_, *list_;
    widgets::grid_drop_down* persons_ = nullptr;  // the person list of the code column
    QString persons_stamp_;                       // the persons' stamp the list was read at
};

}  // namespace masterdata::persons
