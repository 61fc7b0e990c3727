#pragma once

#include "platform/db/row_set.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_page.h"

// A list-style layout with every control kind: report header (title, picture, barcode, check
// box, line, frame, sub-report), page header (column captions), one detail band per record
// (row number, item name, quantity, amount), page footer (page total and page number), report
// footer (grand totals). Margins 720 twips; A4 portrait.
report::layout list_layout();
// The sub-report shown in the list's report header: one line per record of its data.
report::layout notes_layout();
// `count` records: part "P<i>", part_name Persian, quantity i + 0.5, amount i × 1000, group i / 10.
db::row_set list_rows(int count);

constexpr int detail_height = 345;
constexpr int page_header_height = 600;
constexpr int page_footer_height = 400;
constexpr int report_header_height = 2000;
constexpr int margin = 720;

// The list layout over `records` rows, filled as a fill procedure would: row numbers and page
// numbers.
report::report_document render_list(int records);
