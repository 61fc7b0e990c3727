#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "library/lookup_catalogue.h"
#include "stock/goods_request_control_store.h"

class QCheckBox;
struct session_state;

namespace widgets {
class data_grid;
class grid_drop_down;
}  // namespace widgets

namespace stock {

// The goods request control settings (`stock_control_request`): the users grid `SSDBGrid1` (the
// requester, unit and user of each controlled user, filled only from their lists), the
// restriction grid `SSDBGrid2` of the current user's centres, projects and contracts, the switch
// `mactive` that turns the control off for everybody, `del_row`, save `Command1` and close
// `Command2`. The purchase side's screen `kharid_control_request` is the same over its tables.
class goods_request_control_screen : public QWidget {
    Q_OBJECT
public:
    explicit goods_request_control_screen(session_state& session, QWidget* parent = nullptr,
                                          const request_control_side& side = goods_request_control_side());

    std::vector<request_control_row> user_rows() const;
    std::vector<request_limit_row> limit_rows() const;
    // Saves; false when refused, declined or failed (the message was shown).
    bool save();

private:
    void load();
    void show_limits();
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
