#pragma once

#include "library/mapped_record_screen.h"
#include "masterdata/base_data/cost_group_store.h"
#include "masterdata/master_data_screen.h"

class QTabWidget;

namespace widgets {
class data_grid;
class grid_drop_down;
}  // namespace widgets

namespace masterdata::base_data {

using cost_group_frame = mapped_record_screen<cost_group, master_data_screen>;

// The group screens `center_collection` and `projeh_collection`: a numbered group of centres
// (projects) with its name, remark and member lines.
class cost_group_screen : public cost_group_frame {
    Q_OBJECT
public:
    cost_group_screen(session_state& s, const cost_side& side, QWidget* parent = nullptr);

    void empty_file() override;
    bool chk_exist() override;
    void all_members();  // `calc_amount`: every entry of the shared list
    widgets::data_grid* members() const { return grid_; }

protected:
    void begin_new() override;
    std::optional<QString> save_record() override;
    bool keep_typed_after_save(const QString& code) override;

private:
    // The list tab: the company's groups, standing on the group shown.
    void fill_groups();

    const cost_side& side_;
    master_context ctx_;
    cost_group_store store_;
    widgets::data_grid* grid_;
    // The centres (projects) the list offers, read again when their stamp has moved.
    void refresh_pick_list();

    widgets::grid_drop_down* list_;
    QString pick_list_stamp_;
    bool pick_list_read_ = false;
    QTabWidget* tabs_ = nullptr;
    widgets::data_grid* groups_ = nullptr;
};

}  // namespace masterdata::base_data
