#pragma once

#include "library/screen_description.h"
#include "masterdata/base_data/cost_group_store.h"
#include "masterdata/master_data_screen.h"

class QLineEdit;

namespace widgets {
class data_grid;
class grid_drop_down;
}  // namespace widgets

namespace masterdata::base_data {

// The group screens `center_collection` and `projeh_collection`: a numbered group of centres
// (projects) with its name, remark and member lines.
class cost_group_screen : public master_data_screen {
    Q_OBJECT
public:
    cost_group_screen(session_state& s, const cost_side& side, QWidget* parent = nullptr);

    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override;
    bool chk_exist() override;

    void all_members();  // `calc_amount`: every entry of the shared list
    widgets::data_grid* members() const { return grid_; }

protected:
    std::optional<QString> first_code() override;
    std::optional<QString> last_code() override;
    std::optional<QString> next_code(const QString& after) override;
    std::optional<QString> previous_code(const QString& before) override;
    bool load_record(const QString& code) override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override;
    QString cannot_delete_text() const override { return last_use_; }
    QString delete_question_text() const override { return QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه "); }

private:
    cost_group read_fields();
    void validate_code(int row);

    const cost_side& side_;
    master_context ctx_;
    cost_group_store store_;
    screen_description<cost_group> fields_;
    line_description<cost_group_member> lines_;
    cost_group shown_;
    QString last_use_;
    QLineEdit *serial_, *name_, *old_name_;
    widgets::data_grid* grid_;
    widgets::grid_drop_down* list_;
};

}  // namespace masterdata::base_data
