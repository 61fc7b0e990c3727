#pragma once

#include <QComboBox>
#include <functional>
#include <vector>

#include "platform/db/row_set.h"
#include "platform/widgets/grid_column.h"
#include "platform/widgets/leave_guard.h"
#include "platform/widgets/row_set_model.h"

class QTableView;

namespace widgets {

// How an enlarged list shows: rows alternately white and pale green under a list-green heading,
// black text, no cell dividers, whole rows selected. Sizes of 0 keep the list's own.
struct list_look {
    int row_height = 0;  // pixels
    double heading_points = 0;
    bool heading_bold = false;
    double points = 0;
};

// A multi-column lookup combo bound to a row set: the list shows several columns, the box shows
// the display column, `value()` gives the value column of the current row. Typing jumps the
// list to the first row whose search column begins with (or contains) the typed text, or, in
// narrow mode, hides the rows that do not contain it; the typed text itself stays as typed.
// Events: opened (before the list shows, so a handler may refresh the rows), chosen, closed
// (after chosen when a row is picked from the open list, so that a handler of the closing that
// changes the rows comes after the picked row was handed on), left (after the leave check
// accepted).
class lookup_combo : public QComboBox {
    Q_OBJECT
public:
    // `equal`: only an entry equal to the typed text; `none`: typing leaves the list where it
    // stands; `first_beginning`: the first entry that begins with the typed text as typed (letter
    // case counts), even when a later one equals it (the others take an equal entry first and
    // compare without regard to case); `equal_number`: as `equal`, and
    // a typed text that is not a number leaves the list where it stands; `same_number`: the first
    // entry whose value read as a number equals the typed text read as a number ("012" finds 12),
    // else, and for a text that is not a number, the first entry; `first_containing`: the first
    // entry that holds the typed text anywhere, even when a later one equals it.
    enum class search_mode {
        begins_with,
        contains,
        narrow,
        none,
        equal,
        first_beginning,
        equal_number,
        same_number,
        first_containing
    };

    explicit lookup_combo(QWidget* parent = nullptr);

    // Rows of its own, or the model of a grid drop-down shared with it (not owned).
    void set_rows(db::row_set rows);
    void set_shared_model(row_set_model* model);
    row_set_model& list() { return *model_; }
    db::row_set& rows() { return model_->rows(); }
    // Shows the rows again after a change of rows() (filter, sort, requery); keeps the typed text.
    void refresh();

    // How the columns show; undescribed columns are hidden once any column is described.
    void set_columns(std::vector<grid_column> columns);
    void set_display_column(const QString& name);  // shown in the box; matched by typing
    void set_value_column(const QString& name);    // value(); defaults to the display column
    void set_search_column(const QString& name);   // defaults to the display column
    void set_search_mode(search_mode m) { mode_ = m; }
    QString display_column() const { return display_; }
    QString value_column() const { return value_.isEmpty() ? display_ : value_; }

    // The list's current row (view position), -1 when none.
    int position() const { return position_; }
    bool set_position(int position);  // also shows the row's display text
    QVariant value() const { return value(value_column()); }
    QVariant value(const QString& column) const;
    // Makes current the first row whose value column equals v; false when none.
    bool select_value(const QVariant& v);
    // Positions as typing does; returns the row found or -1 (and then the first row is current).
    int search(const QString& typed);

    // The leave check: a handler that returns false keeps the focus in the combo.
    void set_leave_check(std::function<bool()> check) { leave_.set_check(std::move(check)); }
    // Runs the leave check and emits left(); false when the check refused.
    bool leave();

    void scale_columns(double factor);
    // Columns that take the box's own width each time the list opens: a box is laid out only once
    // it shows, which one on a hidden tab page does not when its screen opens.
    void set_box_wide_columns(QStringList names) { box_wide_ = std::move(names); }
    void set_look(const list_look& look);

    // Locked, the box stands as a locked text box: it shows the chosen row's text and can be read
    // and copied, but takes no typing, opens no list, changes no row by arrow or wheel and runs no
    // leave check.
    void set_locked(bool locked);
    bool locked() const { return locked_; }

    void showPopup() override;
    void hidePopup() override;

signals:
    void opened();
    void chosen(int position);
    void closed();
    void left();

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void bind_model();
    void apply_columns();
    void on_typed(const QString& text);
    void set_list_current(int position);
    void clear_narrowing();
    void keep_popup_on_screen();
    void widen_box_columns();
    void watch_picks();
    void end_pick();

    row_set_model* own_model_ = nullptr;  // owned by the combo until a shared model replaces it
    row_set_model* model_ = nullptr;
    QTableView* view_ = nullptr;
    QString display_, value_, search_;
    search_mode mode_ = search_mode::begins_with;
    int position_ = -1;
    bool narrowed_ = false;
    bool popup_open_ = false;
    bool picking_ = false;       // Enter or a click in the open list is about to hand on its row
    bool close_pending_ = false;  // the list closed for a pick; `closed` follows the choice
    bool hiding_ = false;         // inside the list's own closing
    bool locked_ = false;
    QStringList box_wide_;
    leave_guard leave_;
};

// An editable plain combo box keeps the text as typed: its completion offers the entries that
// begin with the text in a list below it instead of writing the first of them into the box, so
// that "متر" and Tab leave "متر" and not "متر مربع". The entry that equals the typed text
// becomes current when the box is left.
void exact_typing(QComboBox* box);

}  // namespace widgets
