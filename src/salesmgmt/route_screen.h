#pragma once

#include "library/mapped_record_screen.h"
#include "salesmgmt/marketing_store.h"

namespace widgets {
class data_grid;
}  // namespace widgets

namespace salesmgmt {

using route_frame = mapped_record_screen<route_entry>;

// `sale_masir`: the marketing routes, one at a time (number, name, date, agent, remark and the
// regions in order), the list of routes, and the persons whose address lies on the route shown.
class route_screen : public route_frame {
    Q_OBJECT
public:
    explicit route_screen(session_state& s, QWidget* parent = nullptr);

    void empty_file() override;
    widgets::data_grid* regions_grid() const { return regions_; }
    widgets::data_grid* persons_grid() const { return persons_; }
    // Fills the persons tab for the route shown.
    void show_persons();

protected:
    void begin_new() override;

private:
    widgets::data_grid* regions_ = nullptr;
    QString agent_name_;  // the name of the agent last chosen or shown
    widgets::data_grid* persons_ = nullptr;
};

// The checks of a route before it is written (route_refusal), as the screen's rules.
void check_route(const route_entry& r, bool adding);

void register_route_screen();

}  // namespace salesmgmt
