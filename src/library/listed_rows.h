#pragma once

// What an open list screen hands to the tool it opens (a book's voucher or receipt run): the rows
// its grid lists, as the user was shown them, instead of its query run again.

#include <QString>
#include <optional>

#include "platform/db/row_set.h"

// The rows the grid `grid` of the open child screen `screen` lists, as a tool acting on the whole
// list reads them: the rows it has not paged in yet are read first. Nothing when no such screen
// or grid is open.
std::optional<db::row_set> listed_rows(const QString& screen, const QString& grid);

// Shows the rows of that grid sorted by `column`, as a tool that walked them by that column leaves
// the list. Nothing when no such screen or bound grid is open.
void sort_listed_rows(const QString& screen, const QString& grid, const QString& column);
