#pragma once

// A screen's own view of a shared look-up kind (library/lookup_catalogue.h): the columns,
// captions and widths its description gives, in its order, the rows it lists and their order.
// The rows stay the kind's, read once and read again when the kind's stamp moves, so that a change
// made elsewhere reaches every screen at the next opening of its list.
//
//   bind_lookup(items, lists, session(), u"list_part"_s,
//               lookup_view{.columns = {...}, .keep = {{u"for_sale"_s, u"1"_s}}, .order_by = u"number"_s});

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

#include "library/lookup_catalogue.h"
#include "library/session_state.h"
#include "platform/widgets/grid_column.h"

namespace widgets {
class grid_drop_down;
class lookup_combo;
}  // namespace widgets

struct lookup_view {
    std::vector<widgets::grid_column> columns{};  // empty: the kind's own
    QList<QPair<QString, QString>> keep{};         // only the rows whose column holds the value (trimmed)
    QString order_by{};                            // ordered by this column's text; empty: the kind's order
    QStringList trimmed{};                         // columns whose texts show without their outer blanks
    QStringList yes_no{};                          // columns shown "بله" for a value of 1, "خير" for any other
};

// The kind's rows as the view lists them.
db::row_set view_rows(const db::row_set& rows, const lookup_view& view);

// As bind_lookup (library/lookup_binding.h), through the view: the box shows the view's columns
// and rows, the kind's display and value columns, and reads the rows again when the list opens
// after the kind's stamp moved, keeping what the user typed.
void bind_lookup(widgets::lookup_combo* box, lookup_lists& lists, session_state& session, const QString& kind,
                 const lookup_view& view);
void bind_lookup(widgets::grid_drop_down* list, lookup_lists& lists, session_state& session, const QString& kind,
                 const lookup_view& view);
