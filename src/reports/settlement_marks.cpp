/*
 * Reads, sets, copies and searches the tick column of whichever grid a screen passes in, keeping
 * nothing about that grid between calls. The tick is simply the cell's text, so copying goes
 * through the same read and write functions as a single change. The search loops over phrases from
 * ask_phrase, which prefers an installed source to the dialog.
 */
#include "reports/settlement_marks.h"

#include <algorithm>
#include <exception>

#include "library/search_dialogs.h"
#include "library/show_form.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// One source shared by all screens, created empty on first use.
search_phrase_source& phrase_source() {
    static search_phrase_source source;
    return source;
}

std::optional<QString> ask_phrase(QWidget* screen) {
    if (phrase_source()) return phrase_source()(screen);
    // OK hands the phrase over and Cancel ends the search; Esc or the close box changes no search
    // field, so the dialog is shown again.
    session_state& s = current_session();
    // The flag lives in the session, so a Cancel left from an earlier search would otherwise skip
    // the dialog.
    s.search_ok = 1;
    while (s.search_ok == 1) {
        find_string_sale dialog(screen);
        show_form(&dialog, form_kind::dialog);
        if (dialog.result() == QDialog::Accepted) return s.search_text;
    }
    return std::nullopt;
}

}  // namespace

void set_search_phrase_source(search_phrase_source source) { phrase_source() = std::move(source); }

// " 1 " and "-1" count as ticked; "0", empty and other text do not.
bool settlement_marked(const widgets::data_grid* grid, int row) {
    const QString t = grid->text(row, u"money"_s).trimmed();
    return t == u"1"_s || t == u"-1"_s;
}

void set_settlement_mark(widgets::data_grid* grid, int row, bool settled) {
    grid->set_text(row, u"money"_s, settled ? u"1"_s : u"0"_s);
}

void copy_settlement_mark(QWidget* screen, widgets::data_grid* grid) {
    if (grid->row_count() == 0) return;
    // Without a current row (-1) the first row's tick is taken. It is read once, before the loop
    // overwrites the rows.
    const bool settled = settlement_marked(grid, std::max(grid->current_row(), 0));
    const QString question = (settled ? u" کليه سطرهاي ستون تسويه فاکتور بصورت تاييد انتخاب ميشود "_s
                                      : u" کليه سطرهاي ستون تسويه فاکتور بصورت عدم تاييد انتخاب ميشود "_s) +
                             u"\r\r"_s + u" اطلاعات قبلي پاك ميگردد ..... ادامه "_s;
    if (!active_prompts().yes_no(screen, question)) return;
    for (int i = 0; i < grid->row_count(); ++i) set_settlement_mark(grid, i, settled);
    grid->set_current(0, u"money"_s);
}

void search_settlement_column(QWidget* screen, widgets::data_grid* grid) {
    if (grid->row_count() == 0) return;
    const QString column = grid->chosen_column();
    if (column.isEmpty()) {
        active_prompts().message(screen, u" لطفا يك ستون را انتخاب نماييد ... "_s);
        return;
    }
    // A cancelled phrase ends the loop, while a blank one just asks again.
    while (const std::optional<QString> typed = ask_phrase(screen)) {
        const QString phrase = typed->trimmed();
        if (phrase.isEmpty()) continue;
        try {
            int found = -1;
            // Each search starts at row 0 and stops at the first hit, so repeating a phrase finds
            // the same row.
            for (int r = 0; r < grid->row_count() && found < 0; ++r)
                if (grid->text(r, column).trimmed().contains(phrase, Qt::CaseSensitive)) found = r;
            if (found < 0) {
                active_prompts().notice(screen, u" مورد پيدا نشد ... "_s);
                grid->set_current(0, column);
            } else {
                grid->set_current(found, column);
                grid->highlight_row(found);
            }
        } catch (const std::exception&) {
            active_prompts().message(screen, u" لطفا عبارت را صحيح وارد نماييد ..... جستجو امكان پذير نيست "_s);
        }
    }
}

}  // namespace reports
