#pragma once

#include <functional>

#include "platform/db/row_set.h"

namespace reports {

// The lines a page when a book's whole list is read again a page at a time (an export writing
// every line out): large enough that the pages' reads cost little beside the lines themselves,
// small enough that a page of the widest book's lines stays a few tens of megabytes.
inline constexpr int book_walk_page_rows = 10000;

// Reads `count` lines of a book after the `read` lines read before, the last of which (those of
// the last invoice read) are `tail`; read == 0: the book's first `count` lines.
using book_page_read = std::function<db::row_set(const db::row_set& tail, int read, int count)>;

// Reads a book's whole list from its first line, `page_rows` lines a page, handing each page in
// the book's order to `each` (false stops the reading) and keeping nothing of it but the lines
// of its last invoice, from which the next page goes on. Answers false when `each` stopped it.
bool read_book_pages(const book_page_read& read, int page_rows, const std::function<bool(const db::row_set&)>& each);

}  // namespace reports
