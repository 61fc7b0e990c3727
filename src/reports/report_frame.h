#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "library/show_form.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/grid_column.h"
#include "shell/toolbar_screen.h"

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
class QPushButton;
class QScrollArea;
class QTabWidget;
struct session_state;

namespace db {
class connection;
}

namespace widgets {
class data_grid;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace reports {

struct calc_run;

// A read-only column of a report grid: `width` in pixels, `format` a number pattern such as
// "###,###" (empty shows the text as it is).
widgets::grid_column report_column(const QString& name, const QString& caption, int width = 90,
                                   const QString& format = {}, bool visible = true);
// A column of a report grid whose cells the user edits (the settlement tick of the settlement lists).
widgets::grid_column report_edit_column(const QString& name, const QString& caption, int width,
                                        const QString& format = {});

// A designed measure in twips as pixels of the unzoomed screen (15 twips to the pixel); the zoom
// factor enlarges what the screen is given, as it does every other measure.
inline constexpr int from_twips(int twips) { return twips / 15; }

// The width of a figure column of a two-line grid (data_grid::stack_under), where one column holds
// a quantity over its amount, for the screens whose description gives none of their own.
inline constexpr int stacked_width = 150;

// The frame every report screen is built on: a filter tab, result tabs with their grids and the
// totals labels under the summed columns, the calculate and clear buttons, and the grids' saved
// layouts. A screen adds its filter fields, its grids and columns, and says how it calculates:
// prepare_calc() reads the filter panel on the screen's thread (refusing bad input) and returns
// the query work, which runs in the background on a connection of its own while the screen
// shows progress and stays responsive; its show step then fills the grids on the screen's
// thread. A second press of calculate while a run is under way starts nothing.
//
// The grids are the program's data grids, named SSDBGrid1, SSDBGrid2, ..., and bound to the
// result row sets, so the main window's search, filter, sort, sum, chart, export and print act
// on them as on every screen; grid k keeps its layout in "<screen>.grd" (k = 1) or
// "<screen><k-1>.grd" in the user's report-layout folder.
class report_frame : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    report_frame(session_state& s, const QString& name, const QString& caption, QWidget* parent = nullptr);
    ~report_frame() override;

    // The work of one calculation: `work` runs on the background connection, `show` afterwards
    // on the screen's thread (only when `work` succeeded). A calculation that has something to
    // show before the rest of its work gives `early` too: it runs first on the same connection,
    // and `early_show` then shows what it found on the screen's thread while `work` goes on (not
    // when `early` failed or the run was stopped; the run then ends as a failed `work` ends).
    struct calc_job {
        std::function<void(db::connection&)> work;
        std::function<void()> show;
        std::function<void(db::connection&)> early = {};
        std::function<void()> early_show = {};
    };

    // Starts a calculation (the m_calc button). Returns false when none was started: one is
    // already running, or the filters were refused.
    bool calculate();
    bool running() const { return running_; }
    // A calculation that has run this long shows its moving bar and the stop button (m_stop)
    // beside the calculate button; a quicker one shows only the busy pointer.
    static constexpr int slow_after_ms = 1000;
    // The stop button: cancels the calculation under way, which then ends without a word and
    // leaves the grids as they were. Nothing happens when none runs.
    void stop_calculation();
    // Stops every calculation still running, of every screen, and waits until each has ended
    // (a statement under way is cancelled, so this is quick). Runs as the application ends,
    // before the database drivers go; a screen taken down does the same for its own.
    static void end_calculations();
    // Clears the filters (the m_undo button).
    void clear();
    // The m_sanad button: opens the sales document of the current row of grid `number` (its
    // `serial`, and `no_sanad` when the grid has it) when the user holds the right to the
    // document's screen; says nothing when it does not act. Returns the screen opened.
    QString open_document(int number = 1);
    // What m_sanad opens: the document of the current row of grid 1, unless the screen chooses
    // the grid by the tab in sight.
    virtual QString open_chosen() { return open_document(1); }

    // A hand-over button of the books (stock slips, vouchers) and what it checks, in this order,
    // before it opens its target screen: the user's right (refused with `refusal`, two line breaks
    // and the missing-right text), a declared stocktaking when `stocktaking` is set, and an empty
    // line grid when `needs_rows` is set. The target opens as `opens` says. Returns the screen
    // opened, or empty.
    struct hand_over {
        QString right;
        QString refusal;
        bool stocktaking = true;
        bool needs_rows = true;
        QString screen;
        QString caption;
        form_kind opens = form_kind::by_type;
    };
    QString run_hand_over(const hand_over& h);

    widgets::data_grid* grid(int number) const { return grids_.value(number); }
    QTabWidget* tabs() const { return tabs_; }
    QLabel* total_label(const QString& name) const;
    session_state& session() const { return s_; }

    // The layout file of grid `number` in `folder`: the one there under any letter case of its
    // name, or the path it takes when written.
    static QString layout_file(const QString& folder, const QString& screen, int number);
    // The layout file grid `number` of this screen reads (or, `writing`, writes) in the user's
    // folder (see name_layout_file), or empty when the user has no folder.
    QString grid_layout_file(int number, bool writing = false) const;
    // The name the grids' layout files are named after: the screen's, unless it set another.
    QString layout_name() const { return layout_name_.isEmpty() ? objectName() : layout_name_; }

signals:
    // A calculation ended (successfully or not).
    void calculated(bool ok);

protected:
    virtual calc_job prepare_calc() = 0;
    virtual void clear_filters() = 0;

    // Building blocks for the screens.
    QWidget* filter_page() const { return filter_page_; }
    QGridLayout* filter_grid() const { return filter_grid_; }
    QPushButton* calc_button() const { return calc_; }
    QPushButton* clear_button() const { return undo_; }
    // Adds the open-document button m_sanad with its caption (and picture) beside calculate and
    // clear. Calculate and clear show the general list's pictures 6 and 7.
    QPushButton* add_open_button(const QString& caption, widgets::list_picture picture = {});
    // Adds a hand-over button beside the others.
    QPushButton* add_hand_over_button(const QString& name, const QString& caption, hand_over h,
                                      widgets::list_picture picture = {});
    // Adds a button beside the others whose action runs guarded under its name.
    QPushButton* add_button(const QString& name, const QString& caption, std::function<void()> action,
                            widgets::list_picture picture = {});
    // Puts the numbered picture on the frame's button of that name (beside its caption).
    void show_picture(const QString& button, widgets::list_picture picture);
    // A result tab holding grid `number` with these columns; a grid can also go on the filter tab
    // (tab caption empty) under the filter fields.
    widgets::data_grid* add_grid(int number, const QString& tab_caption, std::vector<widgets::grid_column> columns);
    // How the index-letter list chooses: whenever its current row changes (the keyboard too), or
    // only when a row is clicked.
    enum class letter_pick { on_move, on_click };
    // The index-letter list `SSDBGrid3` beside a grid of add_grid(): choosing a row calls
    // `chosen` with its letter (a failure is reported as the screen's error). `letters` empty: the
    // index letters of the person lists.
    widgets::data_grid* add_letter_list(widgets::data_grid* beside, std::function<void(const QString&)> chosen,
                                        QStringList letters = {}, letter_pick pick = letter_pick::on_move);
    // A totals label named `label` kept under `column` of the grid.
    QLabel* add_total(widgets::data_grid* grid, const QString& column, const QString& label);
    // Shows a total in the number pattern ("###,###": a zero shows empty).
    void set_total(const QString& label, const QString& decimal, const QString& pattern);
    // A Solar Hijri range "from"/"to" with its "تا" copy button, on the filter grid at `row`.
    std::pair<widgets::jalali_date_edit*, widgets::jalali_date_edit*> add_date_range(
        int row, int column, const QString& caption, const QString& from_name, const QString& to_name);
    // The closing date `mdate1` captioned "تا تاريخ" (the caption named `label_name` when given) in
    // the first row of the filter grid; leaving it checks the date as checked_dates() does.
    widgets::jalali_date_edit* add_closing_date(const QString& label_name = {});
    // The boxes "با اسناد دريافتني و پرداختني" (`with_sanad`) and the next year's documents
    // (`mnew_year`, captioned `next_year_caption`, "با اسناد سال آينده" when empty) on the filter
    // page, for the screen to place; ticking or unticking either calculates at once.
    std::pair<QCheckBox*, QCheckBox*> add_document_boxes(const QString& next_year_caption = {});
    // The person picker `person_list` captioned `caption` at `row` of the filter grid, with the
    // chosen person's code in `mperson_code` beside it and the name in the hidden `mperson_name`.
    // The screen says how a typed name is checked.
    widgets::lookup_combo* add_person_picker(int row, const QString& caption, QLineEdit*& code, QLineEdit*& name);
    // The check of such a picker when it is left: a typed name passes only when it is the name
    // last chosen, so that the code read for it is that person's; any other shows `message` and
    // keeps the focus. An emptied box clears the code and the name held.
    void require_chosen_person(widgets::lookup_combo* person, QLineEdit* code, QLineEdit* name,
                               const QString& message);
    // A picker of persons whose last choice is held in the hidden boxes `mperson_code` and
    // `mperson_name` on `page` (its value and shown name), checked on leaving as above: only that
    // name passes, wherever the list stands meanwhile.
    void hold_chosen_person(widgets::lookup_combo* person, QWidget* page, QLineEdit*& code, QLineEdit*& name,
                            const QString& message);
    // A text range "from"/"to" with its copy button.
    std::pair<QLineEdit*, QLineEdit*> add_text_range(int row, int column, const QString& caption,
                                                                const QString& from_name, const QString& to_name);
    // Loads each grid's saved layout, or writes the built-in one when there is none yet. Runs
    // when the screen is first shown, unless the screen ran it itself during its opening.
    void load_layouts();
    // Grid `number` takes its saved layout again, when it has one: columns moved or resized on
    // screen and not saved go back to their saved places.
    void reload_layout(int number);
    // Grid `number` keeps its built-in layout at opening: neither the frame nor the main window
    // reads or writes its layout file then. A calculation or a clear gives it the user's saved
    // layout, when there is one.
    void keep_built_in_layout_at_opening(int number);
    // A calculation leaves the columns of the grids numbered here (none named: of every grid) as
    // the user placed them, instead of giving the grid its saved layout again before it shows the
    // new rows.
    void keep_layouts_at_run(std::initializer_list<int> numbers = {});
    // The item and person pickers (`list_part`, `list_file_person`): F9 narrows the list to the
    // names holding the words typed. Other lists are left as they are.
    static void names_on_f9(widgets::lookup_combo* picker, const QString& kind);
    // Places the totals labels of a grid under their columns again: each 10 twips (or the grid's
    // own margin) below the grid, at its column's left edge and as much wider than the column. On a grid of two-line rows the
    // total of a column drawn under another stands one label height below the grid, under the
    // other's total (so that the two lines overlap by the 10 twips).
    void place_totals(widgets::data_grid* grid);
    // The totals labels of a grid are `twips` high (the default: as high as their text needs).
    void set_totals_height(widgets::data_grid* grid, int twips);
    // The totals labels of a grid stand `twips` below it (the default: 10); they stay 10 twips
    // wider than their columns.
    void set_totals_margin(widgets::data_grid* grid, int twips);
    // The grids keep their layout files under `name` in place of the screen's name.
    void set_layout_name(const QString& name) { layout_name_ = name; }
    // Grid `number` keeps its layout in the file `file` instead of the one named after the
    // screen; a layout the user saved before under `former` is read while `file` is not there.
    void name_layout_file(int number, const QString& file, const QString& former);
    // Moves the row of buttons (calculate, clear and the screen's own) from the filter tab to
    // under the tabs, in sight on every tab: for screens that calculate the result tab in front.
    void buttons_under_tabs();
    // Moves the calculate and clear buttons from their row onto the filter panel, one above the
    // other from (row, column); the row keeps the screen's own buttons and the progress.
    void buttons_on_panel(int row, int column);
    // Takes the filter panel (with whatever stands on it) out of the tabs and puts it above them,
    // so that the tabs hold the result pages alone, numbered from 0: for screens whose filter
    // fields, or fields and first list, stand above their tabbed lists. `stretch`: the panel's
    // share of the free height beside the tabs' 1 (0: its own height; a panel holding a list
    // takes a share). A single result page then shows without its tab, and with the grids all on
    // the panel the tabs are not shown.
    void filters_above_tabs(int stretch = 0);

    void showEvent(QShowEvent* e) override;

private:
    void finish(bool ok);
    // Runs a calculation's show step in the grids' saved layouts, guarded; false when it failed.
    bool show_in_layouts(const std::function<void()>& show);

    struct total {
        widgets::data_grid* grid;
        QString column;
        QLabel* label;
    };

    session_state& s_;
    QTabWidget* tabs_;
    QWidget* filter_page_;
    QWidget* filter_tab_;  // the tab holding the filter panel and, at first, the buttons
    QScrollArea* filter_scroll_;  // the panel's scroll area
    bool panel_fits_ = false;  // above the tabs, the panel is as high as its fields need
    QGridLayout* filter_grid_;
    QPushButton* calc_;
    QPushButton* undo_;
    QHBoxLayout* buttons_ = nullptr;
    QProgressBar* progress_;
    QPushButton* stop_;
    QTimer* slow_;  // shows the bar and the stop button once a run has lasted a moment
    QTimer* stopping_;  // repeats a stop until the stopped run's thread has ended
    QHash<int, widgets::data_grid*> grids_;

    QHash<widgets::data_grid*, QWidget*> strips_;  // the strip under a grid holding its totals
    QHash<widgets::data_grid*, int> totals_heights_;  // twips; none: the labels' own height
    QHash<widgets::data_grid*, int> totals_margins_;  // twips; none: 10
    QString layout_name_;  // empty: the screen's name
    QHash<int, std::pair<QString, QString>> named_layout_files_;  // grid: file, former file
    std::vector<total> totals_;
    bool running_ = false;
    std::shared_ptr<calc_run> run_;  // the calculation under way
    // The calculate button held the keyboard focus when it was pressed: disabled while the
    // query runs, it gets the focus back afterwards instead of leaving it on the next button.
    bool calc_had_focus_ = false;
    bool layouts_loaded_ = false;
    // Each calculation gives the grids their saved layouts again, but for those kept as placed.
    bool layouts_at_run_ = true;
    QSet<int> kept_at_run_;
    QSet<int> built_in_at_opening_;
};

}  // namespace reports
