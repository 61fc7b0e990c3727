#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "shell/main_window_store.h"

// The print command's rules: which printed layouts the print button shows for the active
// screen, keyed by the screen's name in upper case. The rules read the screen through
// print_screen and ask the user and the settings through print_host; they never touch the
// database or widgets themselves.

// What the rules read of the active screen, by its controls' object names.
class print_screen {
public:
    virtual ~print_screen() = default;
    virtual QString name() const = 0;
    // Row count of a grid of the screen; 0 when the screen has no such grid.
    virtual int grid_rows(const QString& grid) const = 0;
    // Rows of a lines grid that hold an item code: the lines a printed layout fills (a blank row
    // prints nothing). By default every row.
    virtual int item_rows(const QString& grid) const { return grid_rows(grid); }
    virtual bool checked(const QString& box) const = 0;
    // Selected tab of the tab control SSTab1; -1 without one.
    virtual int tab_index() const = 0;
    // Object name of the control that has the focus on the screen.
    virtual QString focus_name() const = 0;
    // Text of a text box (the form-number box `form_factor`).
    virtual QString text(const QString& control) const = 0;
    // Whether a column (by data-field name) of a grid is shown.
    virtual bool column_visible(const QString& grid, const QString& field) const = 0;
};

// What the rules ask of the program: settings, choosers, questions, comment dialogs, and the
// showing of a layout.
class print_host {
public:
    virtual ~print_host() = default;
    // A company setting; nullopt when the company has no settings row.
    virtual std::optional<int> setting(main_window_store::setting which) = 0;
    // Shows a variant chooser modally; returns 1 to 4, or 0 on cancel.
    virtual int run_chooser(const QString& chooser) = 0;
    virtual bool ask_yes_no(const QString& question) = 0;
    // Shows a list screen's comment dialog, which edits the screen's remark box.
    virtual void run_comment(const QString& dialog) = 0;
    // Shows one printed layout (its own preview window).
    virtual void show_layout(const QString& layout) = 0;
    // A document has more lines than its layouts hold: the user is told the counts and chooses
    // to print what fits (true) or to print nothing.
    virtual bool accept_overflow(int lines, int capacity) = 0;
};

namespace print_rules {

// Applies the first rule that matches the screen's name. Returns false when no rule exists for
// the name (nothing printed).
bool apply(print_screen& screen, print_host& host);

// Whether a rule exists for the screen name.
bool has_rule(const QString& screen_name);

// The layouts of a continuation set for a grid of `rows` rows: the first layout, then the
// second with "_2" before the final "_REP" over 10 rows, the third with "_3" over 20 rows.
QStringList continuation_set(const QString& first, int rows);

// The stock-slip question asked after some invoice layouts.
QString stock_slip_question();
// The warning before printing a document with more lines than its layouts hold.
QString overflow_question(int lines, int capacity);
// Lines a continuation set holds: ten a page, three pages.
constexpr int continuation_page_lines = 10;
constexpr int continuation_capacity = 3 * continuation_page_lines;

// Every layout name some rule may show (for checking that layouts exist).
QStringList all_layout_names();

}  // namespace print_rules
