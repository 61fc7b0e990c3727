#pragma once

#include <QWidget>

#include "library/lookup_catalogue.h"
#include "masterdata/base_data/person_list_store.h"
#include "platform/db/row_set.h"

class QPushButton;
struct session_state;

namespace widgets {
class data_grid;
class grid_drop_down;
}  // namespace widgets

namespace masterdata::base_data {

// The visitors screen `sale_visitor`, the purchase agents `kharid_agent` and the sales agencies
// `sale_agent`: one grid of persons picked from the persons list, saved as a whole.
class person_list_screen : public QWidget {
    Q_OBJECT
public:
    person_list_screen(session_state& s, const person_list_kind& kind, QWidget* parent = nullptr);

    std::vector<person_list_row> grid_rows() const;
    widgets::data_grid* grid() const { return grid_; }
    bool save();  // the `ok` button

    // The stored list as last loaded or saved (`person`, `NAME`), which the printed list shows.
    const db::row_set& stored_list() const { return stored_; }
    // The toolbar's print on the visitors screen: the printed list in its preview window.
    void print_list();

private:
    void load();
    // Leaving the name cell: the name must be one of the persons list; false refuses the text.
    bool accept_name(const QString& typed);
    // F9 in the name cell: the list keeps the names holding the cell's text (all of them for none).
    void narrow_persons();
    // `m_person`: the current row's person on its master screen.
    void open_person();
    void keep_stored(const std::vector<person_list_row>& rows);
    // The screen's copy of the shared person list, read again when its stamp moved.
    void show_persons();

    session_state& s_;
    QString seen_;  // digest of the stored list when it was read
    const person_list_kind& kind_;
    master_context ctx_;
    widgets::data_grid* grid_;
    widgets::grid_drop_down* persons_;
    QPushButton* ok_;
    db::row_set stored_;
    lookup_lists lists_;  // the shared person list (`list_file_person`) as this screen read it
};

}  // namespace masterdata::base_data
