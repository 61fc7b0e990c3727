/*
 * Finds a grid by name on an open screen and reads its unpaged rows before handing them over or
 * sorting them.
 */
#include "library/listed_rows.h"

#include "library/show_form.h"
#include "platform/widgets/data_grid.h"

std::optional<db::row_set> listed_rows(const QString& screen, const QString& grid) {
    QWidget* open = find_open_screen(screen);
    auto* g = open ? open->findChild<widgets::data_grid*>(grid) : nullptr;
    if (!g) return std::nullopt;
    if (g->has_rest()) g->fetch_rest();
    return g->bound() ? g->source() : g->rows();
}

void sort_listed_rows(const QString& screen, const QString& grid, const QString& column) {
    QWidget* open = find_open_screen(screen);
    auto* g = open ? open->findChild<widgets::data_grid*>(grid) : nullptr;
    // An unknown column also leaves the list untouched.
    if (!g || !g->bound() || !g->source().has_column(column)) return;
    // Sorting first would order only the rows read so far.
    if (g->has_rest()) g->fetch_rest();
    g->source().sort(column);
    g->refresh_bound();
}
