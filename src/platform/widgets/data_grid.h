#pragma once

#include <QHash>
#include <QSet>
#include <QTableView>

class QKeyEvent;
#include <functional>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/db/row_set.h"
#include "platform/widgets/data_grid_model.h"
#include "platform/widgets/grid_column.h"
#include "platform/widgets/grid_layout_file.h"

namespace widgets {

class grid_drop_down;

// The data grid of the screens: named columns (caption, number pattern, width, visible, locked,
// alignment), rows of text cells read and written by column name, a current cell, redraw off
// and on around bulk changes, columns the user can resize and reorder, column sums, filling
// from a row set and giving the rows back as one, layout files (.grd), drop-down lists attached
// to columns, and the events the screens react to.
class data_grid : public QTableView {
    Q_OBJECT
public:
    using look_hook = data_grid_model::look_hook;

    explicit data_grid(QWidget* parent = nullptr);

    // Columns, in the designed (logical) order.
    void set_columns(std::vector<grid_column> columns);
    void add_column(grid_column column);
    int column_count() const { return int(model_->columns().size()); }
    int column_index(const QString& name) const { return model_->column_index(name); }
    QString column_name(int logical) const;
    QStringList column_names() const;
    // A copy of the column's settings as the grid now shows them (a hidden column keeps its width).
    grid_column column(const QString& name) const;
    void set_caption(const QString& column, const QString& caption);
    void set_column_width(const QString& column, int width);
    void set_column_visible(const QString& column, bool visible);
    void set_column_locked(const QString& column, bool locked);
    void set_column_format(const QString& column, const QString& format);
    void set_column_alignment(const QString& column, cell_alignment a);
    // Two-line rows: column `below` is drawn in the cell of column `over`, on a second line as wide
    // as the first, its caption under the other's in the header. `below` is no column of its own
    // on the screen any more, but keeps its values (text(), rows(), printing). Rows become two
    // lines high.
    void stack_under(const QString& below, const QString& over);
    // The column `below` is drawn under; empty when it stands on its own.
    QString stacked_over(const QString& below) const;
    // Captions over groups of adjacent columns, in a band above the column captions: each group
    // names its first and last column in the designed order. A column in no group keeps its caption
    // over the whole height of the header. An empty list takes the band away.
    struct column_group {
        QString caption, first, last;
    };
    void set_column_groups(const std::vector<column_group>& groups);
    // The caption of the group a column stands in; empty when none.
    QString column_group_of(const QString& column) const;
    QStringList visual_order() const;  // column names as the user sees them
    void move_column(const QString& column, int visual_index);
    void scale_column_widths(double factor);

    // Rows. Values are given in the designed column order.
    int row_count() const { return model_->rows(); }
    // The rows without an entry grid's blank last row, the row a new line is typed into: the
    // rows the document holds.
    int held_row_count() const;
    void add_row(const QStringList& values);
    void add_item(const QString& tab_separated);
    void insert_row(int at);  // an empty row; the rows from `at` on move down
    // An empty row below the current one (at the end when none is current), made current in the
    // current column: the Insert key of an entry grid.
    void insert_row_below();
    void remove_row(int row);
    void clear_rows();
    // Several rows at once: with row selection on (the default), the user selects cells of
    // several rows (Shift and Ctrl with the mouse or the arrows) or whole rows by their header;
    // off, one cell at a time and no whole row. chosen_rows() gives the rows selected whole, in
    // order, and never the current row by itself (in a grid of a single column, only rows
    // chosen by their header, since a selected cell there is its whole row): what a row delete
    // takes.
    void set_row_selection(bool on);
    QList<int> chosen_rows() const;
    QString text(int row, const QString& column) const;
    void set_text(int row, const QString& column, const QString& text);
    // The number at the start of the cell's text; 0 when empty.
    double number(int row, const QString& column) const;
    // The exact sum of the numbers at the start of the column's cells (amounts stay whole rials,
    // fractions of quantities are not rounded by binary floating point).
    core::exact_total column_sum(const QString& column) const;

    // Current cell
    int current_row() const;
    QString current_column() const;
    void set_current(int row, const QString& column);

    // Redraw off: changes are gathered and shown at once when redraw comes back on.
    void set_redraw(bool on);
    bool redraw() const { return redraw_; }

    // Row sets. fill() puts the rows of the view in the grid, matching columns by name (a grid
    // without columns takes the row set's); rows() gives every row back as text values, each
    // column with the kind of the row-set column it was filled from.
    void fill(const db::row_set& rows);
    db::row_set rows() const;
    // A bound grid shows a row set it keeps as its source: the screen (or the toolbar) sorts,
    // filters, finds or re-queries source() and calls refresh_bound(); grid row r is the
    // source's view position r. fill() leaves the grid unbound; cell edits of a bound grid stay
    // in the grid and are not written back to the source.
    void bind(db::row_set rows);
    // Appends rows with the bound row set's columns to the bound rows and to those shown.
    void append_bound(const db::row_set& more);
    // A grid showing the first rows of a longer list: `rest(rows)` reads the next `rows` of them
    // (0: a page of its own; -1: every other row), appends them (append_bound) and sets its reader
    // anew, or none once the list is whole; `whole` is the list's length when known. The grid
    // reads the next page as it is scrolled near its last rows (its model's
    // canFetchMore/fetchMore), and, when read_while_idle is set (report screens), page after page
    // while the program is idle; the main window's tools read the rest before they read the grid
    // (sums, sorting, filters and export over the whole list), after which no reader is set again
    // until the screen sets one. bind() drops the reader.
    void set_fetch_rest(data_grid_model::rest_reader rest, int whole = -1) { model_->set_rest(std::move(rest), whole); }
    bool has_rest() const { return model_->has_rest(); }
    void fetch_rest() { model_->fetch_all(); }
    bool fetch_rest_rows(int rows) { return model_->fetch_rows(rows); }
    void set_read_while_idle(bool on) { model_->set_read_while_idle(on); }
    // Such a list may also be read again from its first row, a page at a time, by what writes
    // every row out without holding them (an export): `pages(each)` hands each page (the bound
    // row set's columns, in the grid's order) to `each`, which answers false to stop, and answers
    // false when a read failed (its screen said why). It stands only while the grid has a rest
    // (walks_pages); bind() drops it.
    using page_walk = std::function<bool(const std::function<bool(const db::row_set& page)>& each)>;
    void set_page_walk(page_walk pages) { pages_ = std::move(pages); }
    bool walks_pages() const { return has_rest() && bool(pages_); }
    bool walk_pages(const std::function<bool(const db::row_set& page)>& each) const {
        return walks_pages() && pages_(each);
    }
    bool bound() const { return bound_; }
    // An entry grid: its rows were added one by one by the screen (add_row, add_item,
    // insert_row) or the user types new lines into it. Its screen reads its rows back in the order
    // it put them in, so the main window's tools must not reorder or hide them. fill() and bind()
    // make a grid a list again.
    bool entry_grid() const { return rows_added_ || allow_add_new_; }
    db::row_set& source() { return source_; }
    void refresh_bound();

    // The chosen column: the first (in designed order) whose header the user selected by a
    // click (Ctrl+click adds to the selection); empty when none.
    QString chosen_column() const;
    void set_column_selected(const QString& column, bool selected);
    // What a click on the column's header does: it selects that column alone, or with `add`
    // (Ctrl held) turns it on or off beside the others; then header_clicked is emitted.
    void click_header(const QString& column, bool add = false);
    void clear_column_selection() { model_->clear_column_selection(); }

    // Highlighted rows, as the toolbar's search marks what it found.
    void highlight_row(int row, bool on = true) { model_->set_highlighted(row, on); }
    QList<int> highlighted_rows() const { return model_->highlighted_rows(); }
    void clear_highlights() { model_->clear_highlights(); }

    // Layout
    grid_layout layout() const;
    void apply_layout(const grid_layout& layout);
    layout_result save_layout(const QString& path) const;
    layout_result load_layout(const QString& path);  // on failure the grid stays as it was
    bool layout_marker() const { return marker_; }
    void set_layout_marker(bool m) { marker_ = m; }

    // Drop-downs attached to columns (not owned; the screen keeps them).
    void attach_drop_down(const QString& column, grid_drop_down* list);
    grid_drop_down* drop_down(int logical_column) const { return drop_downs_.value(logical_column); }

    // Behaviour
    // A list whose row changes the main window's record-position boxes follow even while the
    // focus is elsewhere (a focused grid is always followed).
    void set_shows_position(bool on) { shows_position_ = on; }
    bool shows_position() const { return shows_position_; }
    void set_enter_as_tab(bool on) { enter_as_tab_ = on; }
    bool enter_as_tab() const { return enter_as_tab_; }
    // Enter does nothing in the grid, in a cell being typed into too (its list, when open, still
    // takes it); wins over enter_as_tab.
    void set_drops_enter(bool on) { drops_enter_ = on; }
    bool drops_enter() const { return drops_enter_; }
    // Characters a column accepts as they are typed (Ctrl+C and Ctrl+V pass, unless the clipboard
    // keys are filtered); any other typed character is dropped with a beep.
    void set_key_filter(const QString& column, std::function<bool(QChar)> accept);
    const std::function<bool(QChar)>* key_filter(int logical_column) const;
    // With `on`, Ctrl+C and Ctrl+V are dropped with a beep in the columns that have a key filter.
    void set_clipboard_keys_filtered(bool on) { clipboard_keys_filtered_ = on; }
    bool clipboard_keys_filtered() const { return clipboard_keys_filtered_; }
    // With `on`, a key the grid refuses is dropped without the beep (off by default).
    void set_refused_keys_silent(bool on) { refused_keys_silent_ = on; }
    bool refused_keys_silent() const { return refused_keys_silent_; }
    // How a number column (one with a number pattern and no drop-down) takes keys. `drop`, the
    // default: a key that cannot belong to a number (anything but a digit, ",", ".", "-" or "%",
    // or what the column's key filter does not take) is dropped with a beep. `any`: every key is typed, and an entry that is
    // not a number is refused once with a message when the cell is left and given back to mend.
    enum class number_keys { drop, any };
    void set_number_keys(const QString& column, number_keys keys);
    // A date column (format "####/##/##") is typed into its mask and takes only a date the date
    // rule passes (jalali_date_edit::set_date_rule): a wrong one is refused when the cell is left
    // and given back to mend. `set_date_check(column, false)` leaves a column's dates to the mask.
    static bool is_date_format(const QString& format) { return format == QLatin1String("####/##/##"); }
    void set_date_check(const QString& column, bool on);
    bool checks_date(int logical_column) const;
    // The save's check of the date cells: false, after the first wrong date's message, with its
    // cell current, when a checked date cell holds a wrong date.
    bool check_dates();
    number_keys number_keys_of(int logical_column) const {
        return any_keys_.contains(logical_column) ? number_keys::any : number_keys::drop;
    }
    // Entry grids: moving on (Tab, Enter, Down) from the last row adds an empty row, unless the
    // last row is still empty.
    void set_allow_add_new(bool on) { allow_add_new_ = on; }
    // The delete key, when allowed, removes the rows chosen whole by their header (never the
    // current row by itself), when this check (if any), asked once with those rows, agrees.
    void set_allow_delete(bool on) { allow_delete_ = on; }
    void set_before_delete(std::function<bool(const QList<int>& rows)> check) { before_delete_ = std::move(check); }
    void set_row_look(look_hook h) { model_->set_look_hook(std::move(h)); }
    void set_bands(const QColor& even, const QColor& odd);
    void set_read_only(bool r) { model_->set_read_only(r); }

    data_grid_model& grid_model() { return *model_; }

    // F2 and F5: keys of the screen, never of the grid (its editors pass them on too).
    static bool is_form_key(const QKeyEvent* e);
    // Ctrl+Tab and Ctrl+Shift+Tab: Tab moves between the cells, these leave the grid for the
    // next or previous control (an entry still open is taken into its cell first).
    static bool is_leave_key(const QKeyEvent* e);
    void take_leave_key(const QKeyEvent* e);

    // Called by the delegate for keys typed in an editor.
    void editor_key(int key, Qt::KeyboardModifiers modifiers) { emit key_down(key, modifiers); }

signals:
    // The user changed a cell and left it (the change is in the grid).
    void after_column_update(int row, const QString& column);
    // The current cell moved; the old position is given.
    void row_column_changed(int old_row, const QString& old_column);
    // Rows were added or removed, or the grid was filled anew.
    void row_count_changed();
    void header_clicked(const QString& column);
    void key_down(int key, Qt::KeyboardModifiers modifiers);
    // The focus went from the grid (or its editors and lists) to another control.
    void left();
    // The button of a cell of a column made with a button (grid_column::with_button) was pressed.
    void cell_button_pressed(int row, const QString& column);
    // Esc was pressed in a cell whose entry differs from what the cell holds: the key goes on to
    // the screen, and a screen that asks before typed edits are dropped counts the entry as one.
    void entry_held_on_escape();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

public:
    // No grid moves its current row to the next one beginning with the letters typed (a tick
    // box, whose cell shows no text, included); a key typed into a cell that takes typing opens
    // its entry.
    void keyboardSearch(const QString&) override {}

private:
    // An entry grid that takes new lines and holds none begins its first line, so that a click
    // or a key typed into the empty grid has a line to go to.
    bool begin_first_line();
    int require(const QString& column) const;
    // Appends the rows' texts to those shown (and the rows to the bound ones when `to_source`).
    void append_texts(const db::row_set& rs, bool to_source);
    void show_column(int logical);  // header width and visibility from the column's settings
    bool owns(QWidget* w) const;
    void leave(bool forward);
    void on_focus_changed(QWidget* old_widget, QWidget* now);

    data_grid_model* model_;
    QHash<int, grid_drop_down*> drop_downs_;
    QHash<int, std::function<bool(QChar)>> key_filters_;
    bool clipboard_keys_filtered_ = false;
    bool refused_keys_silent_ = false;
    QSet<int> any_keys_;
    QSet<int> unchecked_dates_;
    std::function<bool(const QList<int>&)> before_delete_;
    db::row_set source_;
    page_walk pages_;
    std::vector<db::column_kind> kinds_;  // of the row-set columns fill() took, one per grid column
    bool bound_ = false;
    bool redraw_ = true;
    bool marker_ = false;
    bool choosing_by_header_ = false;
    bool chosen_by_header_ = false;
    bool enter_as_tab_ = true;
    bool drops_enter_ = false;
    bool shows_position_ = false;
    bool allow_delete_ = false;
    bool allow_add_new_ = false;
    bool rows_added_ = false;
};

}  // namespace widgets
