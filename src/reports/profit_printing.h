#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "reports/profit_layout_print.h"

class QWidget;

// The print commands of the profit screens and of the report screens that print their grid the
// same way (the printing itself is in profit_layout_print.h).
namespace reports {

// Prints grid SSDBGrid1 of `screen` (when it holds a row) through `layout` with the screen's
// period (mdate1, mdate2; a screen with one date prints it as MDATE), its item filters and the
// title of `title_code`, then the header controls of `labels` with their texts, and shows the
// preview. With `tag_tail` the preview's caption is " گزارش چاپي ", the title and the tail (the
// side the report belongs to, " & خريد "); without it, the layout's own title.
void show_report_layout(QWidget* screen, const QString& layout, const QString& title_code,
                        std::vector<std::pair<QString, QString>> labels = {}, const QString& tag_tail = {});
// The same with the rows to print given (the screen's rows as its layout prints them).
void show_report_rows(QWidget* screen, const QString& layout, const QString& title_code, const db::row_set& rows,
                      const QString& tag_tail = {}, std::vector<std::pair<QString, QString>> labels = {});


}  // namespace reports
