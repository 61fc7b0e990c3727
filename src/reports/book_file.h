#pragma once

#include <QString>

#include "reports/book_frame.h"

// The invoice books as data files: each file under books/ gives a book's name, title, buttons,
// grids with their columns and totals, the boxes under the lines, the ticks and their either-or
// pairs, the free list, the company's captions and the totals, as its head tells. What a file
// cannot hold (a grid's own look) the book adds in code.
namespace reports {

// Reads the text of a book's file; a line it cannot read throws std::runtime_error naming
// `source` and the line.
book_description read_book_description(const QString& text, const QString& source);
// The description of the compiled-in file `:/books/<name>.txt`.
book_description book_file(const QString& name);

}  // namespace reports
