#include "reports/settlement_marks.h"

#include <algorithm>

#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/data_grid_model.h"

using namespace Qt::StringLiterals;

namespace reports {

bool settlement_marked(const widgets::data_grid* grid, int row) {
    const QString t = grid->text(row, u"money"_s).trimmed();
    return t == u"1"_s || t == u"-1"_s;
}

void set_settlement_mark(widgets::data_grid* grid, int row, bool settled) {
    grid->set_text(row, u"money"_s, settled ? u"1"_s : u"0"_s);
}

void copy_settlement_mark(QWidget* screen, widgets::data_grid* grid) {
    if (grid->row_count() == 0) return;
    const bool settled = settlement_marked(grid, std::max(grid->current_row(), 0));
    const QString question = (settled ? u" کليه سطرهاي ستون تسويه فاکتور بصورت تاييد انتخاب ميشود "_s
                                      : u" کليه سطرهاي ستون تسويه فاکتور بصورت عدم تاييد انتخاب ميشود "_s) +
                             u"\r\r"_s + u" اطلاعات قبلي پاك ميگردد ..... ادامه "_s;
    if (!active_prompts().yes_no(screen, question)) return;
    for (int i = 0; i < grid->row_count(); ++i) set_settlement_mark(grid, i, settled);
    grid->set_current(0, u"money"_s);
}

void search_settlement_column(QWidget* screen, widgets::data_grid* grid, const std::function<bool(QString&)>& ask) {
    if (grid->row_count() == 0) return;
    const QStringList columns = grid->column_names();
    QString column;
    for (int i = 0; i < columns.size() && column.isEmpty(); ++i)
        if (grid->grid_model().column_selected(i)) column = columns[i];
    if (column.isEmpty()) {
        active_prompts().message(screen, u" لطفا يك ستون را انتخاب نماييد ... "_s);
        return;
    }
    QString phrase;
    while (ask(phrase)) {
        const QString wanted = phrase.trimmed();
        if (wanted.isEmpty()) continue;
        int found = -1;
        for (int i = 0; i < grid->row_count() && found < 0; ++i)
            if (grid->text(i, column).trimmed().contains(wanted)) found = i;
        if (found < 0) active_prompts().notice(screen, u" مورد پيدا نشد ... "_s);
        grid->set_current(std::max(found, 0), column);
    }
}

}  // namespace reports
