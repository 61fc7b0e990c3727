/*
 * Describes the columns of a request's lines once for the three grids and reads a grid back into
 * lines through that description. The look decides which columns exist, which take typing and how
 * a zero shows. Reading runs the setters of the description on a new line for each row, and they
 * depend on the item code being read before the quantities. A refused quantity leaves by
 * exception, so the caller gets no partial list.
 */
#include "documents/request/request_lines.h"

#include "documents/request/request_cells.h"
#include "library/lookup_catalogue.h"
#include "library/refusal.h"
#include "platform/widgets/data_grid.h"

namespace documents {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

line_description<request_line> request_lines(const request_line_look& look) {
    using L = request_line;
    line_description<L> d(look.table, look.lengths, look.digits);
    const bool approval = look.grid == request_grid::approval;
    const QString grid_name = look.grid_name;
    auto text = [&](const char* name, const QString& caption, QString L::*m, int width) {
        // The member pointer is captured by value, since the description keeps these functions
        // after this function has returned.
        d.custom(n(name), caption, [m](const L& l) { return l.*m; },
                 [m](L& l, const QString& t) { l.*m = t.trimmed(); }, {.width = width, .read_only = approval});
    };
    // A quantity is read only on a line with an item (read before it); a blank cell is 0.
    auto quantity = [&](const char* name, const QString& caption, core::quantity L::*m,
                        std::function<QString(const L&)> show, bool typed) {
        d.custom_by_row(
            n(name), caption, std::move(show),
            [m, grid_name, given = m == &L::quantity](L& l, const QString& t, int row) {
                const QString plain = QString(t).remove(QLatin1Char(',')).trimmed();
                // This is noted before the early return below, so it is set even on a row without
                // an item. "0" counts as given, a blank cell does not, though both leave a
                // quantity of 0.
                if (given) l.quantity_given = !plain.isEmpty();
                // Without an item the text is not even parsed, so a stray entry on such a row
                // raises no refusal.
                if (plain.isEmpty() || l.part.isEmpty()) return;
                const auto q = core::quantity::parse(plain);
                if (!q)
                    throw refusal(QStringLiteral("خطا در خط ") + QString::number(row + 1) + QStringLiteral("\r") +
                                      not_in_list_text(),
                                  grid_name);
                l.*m = *q;
            },
            // An approved quantity takes at most 9 characters.
            {.width = look.quantity,
             .length = m == &L::quantity_ok ? 9 : 0,
             .format = QStringLiteral("###,###.##"),
             .read_only = !typed,
             .figure = true});
    };

    // The item code must stay ahead of the quantity columns, whose setters test it.
    text("part", QStringLiteral("كد كالا"), &L::part, 100);
    text("part_name", QStringLiteral("نام كالا"), &L::part_name, look.part_name);
    quantity("quantity", look.grid == request_grid::entry ? QStringLiteral("تعداد") : QStringLiteral("تعداد درخواست"),
             &L::quantity,
             [](const L& l) { return l.part.isEmpty() ? request_cell(l.quantity) : request_quantity_text(l.quantity); },
             !approval);
    // When the look asks for it, a line with a requested quantity of 0 shows a blank here whatever
    // was approved.
    if (look.grid != request_grid::entry)
        quantity("quantity_ok", QStringLiteral("تعداد تاييد شده"), &L::quantity_ok,
                 [empty = look.approved_empty_without_request](const L& l) {
                     return empty && l.quantity.is_zero() ? QString() : request_cell(l.quantity_ok);
                 },
                 true);
    text("center", QStringLiteral("مرکز"), &L::center, look.centre);
    text("projeh", QStringLiteral("پروژه"), &L::projeh, look.centre);
    text("gharar", QStringLiteral("قرارداد"), &L::gharar, 90);
    text("description", QStringLiteral("توضيحات"), &L::description, look.description);
    if (approval)
        d.custom(
            n("radif"), {}, [](const L& l) { return QString::number(l.radif); },
            [](L& l, const QString& t) { l.radif = t.trimmed().toLongLong(); },
            {.width = 40, .read_only = true, .visible = false});
    text("dish", {}, &L::dish, 90);
    text("dish_serial", {}, &L::dish_serial, 90);
    return d;
}

std::vector<request_line> read_request_lines(const widgets::data_grid* grid, const line_description<request_line>& d,
                                             request_grid kind) {
    std::vector<request_line> out;
    for (int row = 0; row < grid->row_count(); ++row) {
        request_line l;
        // The number is set before the row is read, so that the approval grid's hidden column can
        // overwrite it.
        l.radif = row + 1;
        d.read_row(grid, row, l);
        // The item is known only after the row has been read, so the skip comes here. The other
        // grids keep blank rows, and their numbers therefore match the positions on the screen.
        if (kind == request_grid::approval && l.part.isEmpty()) continue;
        out.push_back(l);
    }
    return out;
}

}  // namespace documents
