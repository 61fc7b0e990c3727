#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "library/lookup_catalogue.h"
#include "stock/goods_request_control_store.h"

class QCheckBox;
class QGridLayout;
struct session_state;

namespace widgets {
class data_grid;
class grid_drop_down;
class lookup_combo;
}  // namespace widgets

namespace stock {

// The goods request control settings (`stock_control_request`): the users grid `SSDBGrid1` (the
// requester, unit and user of each controlled user, filled only from their lists), the
// restriction grid `SSDBGrid2` of the current user's centres, projects and contracts, the switch
// `mactive` that turns the control off for everybody, `del_row`, save `Command1` and close
// `Command2`; below the restrictions, the centre, project and contract groups whose members fill
// them at once. The purchase side's screen `kharid_control_request` is the same over its tables,
// without the groups.
class goods_request_control_screen : public QWidget {
    Q_OBJECT
public:
    explicit goods_request_control_screen(session_state& session, QWidget* parent = nullptr,
                                          const request_control_side& side = goods_request_control_side());

    std::vector<request_control_row> user_rows() const;
    std::vector<request_limit_row> limit_rows() const;
    // Saves; false when refused, declined or failed (the message was shown).
    bool save();

    // Writes the members of the group chosen in `box` into the restriction rows from the first,
    // in the cells of the group's kind, adding rows as needed.
    void fill_from_group(widgets::lookup_combo* box, request_group g);

private:
    void load();
    void show_limits();
    void add_group_box(QGridLayout* grid, const char* name, const QString& caption, const QString& name_caption,
                       request_group g);
    goods_request_control_store store() const;

    session_state& session_;
    const request_control_side& side_;
    lookup_lists lookups_;
    widgets::data_grid* users_ = nullptr;
    widgets::data_grid* limits_ = nullptr;
    QCheckBox* mactive_ = nullptr;
    QString seen_;
    int limits_row_ = -1;  // the users grid's row whose restrictions are shown
};

}  // namespace stock
