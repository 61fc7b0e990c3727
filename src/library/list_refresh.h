#pragma once

// Drop-downs whose entries come from a list the user may change in another screen while this
// one stays open (natures, letter subjects, coded lists): each time the list drops down the
// table's stamp in `tables_status` is compared with the session's (library/lookup_catalogue.h,
// session_lists), and the entries are read again when the session's stamp moved since they were
// read. What the user typed stays in the box.
//
//   refill_on_drop_down(nature_box, session(), QStringLiteral("stock_in_out"),
//                       [this](QComboBox* box) { fill_natures(box); });

#include <QString>
#include <functional>

#include "library/session_state.h"

class QComboBox;

namespace widgets {
class grid_drop_down;
class lookup_combo;
}  // namespace widgets

// `fill` puts the entries into the box (it may clear it first); it runs once now only when
// `fill_now` is true, and at the first drop-down whatever the stamp when `fill_at_first_drop_down`.
void refill_on_drop_down(QComboBox* box, session_state& session, const QString& table,
                         std::function<void(QComboBox* box)> fill, bool fill_now = false,
                         bool fill_at_first_drop_down = false);
// The same for a grid cell's drop-down: `fill` sets the list's rows.
void refill_on_drop_down(widgets::grid_drop_down* list, session_state& session, const QString& table,
                         std::function<void()> fill);

// The `tables_status` names the list editors stamp: the descriptive lists (`list_desc`), the
// coded lists (`list_group`) and the natures of warehouse slips (`stock_in_out`).
QString list_desc_stamp();
QString coded_list_stamp();
QString nature_list_stamp();
