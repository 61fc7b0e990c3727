#pragma once

// The record-screen frame: one screen over the records of one table, shown one at a time
// (master data: warehouses, items, persons, cost centres).
//
// What the frame does: the record buttons `m_append`, `m_update`, `m_delete`, `m_cancel`,
// `m_undo`, `m_exit` and the navigation `m_first`, `m_pre`, `m_next`, `m_last`; the modes
// (empty, shown, adding); the rights that enable the buttons; the dirty state (an edit of a
// watched field counts as unsaved, and may_close_at_exit() asks before Esc, exit or close drops
// it); the flows of new, save, delete, back and
// navigation, each run guarded (a refusal shows its message and focuses its control, any other
// failure goes to the standard error handler and the screen keeps what the user typed); and,
// when the screen has one, the list tab: a grid of every record that shows the saved record
// after a save and opens a record on a double click.
//
// How a new master-data screen is made (the whole screen is these four things):
//   1. A record struct with the table's column names as member names (library/field_types.h
//      for money, quantities and rates).
//   2. A table map of the struct (library/table_map.h): scope (company), one text key (the
//      code), the columns, and which of them the screen owns.
//   3. A field binding (library/field_binding.h): the controls' object names, the members they
//      show and their formats.
//   4. The rules: a function that checks a record before it is written and throws `refusal`
//      (library/refusal.h) with the Persian message and the control to focus.
// Then derive from mapped_record_screen<R> (library/mapped_record_screen.h), build the controls
// with those object names in the constructor, put record_buttons() in the layout, call watch()
// on each field and hand the frame the map, the binding and the rules. Everything else
// (navigation in code order, load, new, save in one transaction with a duplicate-code check,
// delete, the list tab) comes from the frame. A screen whose store keeps its records (numbered
// records, lines, several tables, audit rows) hands mapped_record_screen a record_source and a
// screen_description instead of the map (see there); a screen with needs the frame does not
// meet derives from record_screen directly and fills in the hooks below; masterdata's
// master_data_screen is this frame under its old name.
//
// Tests drive a screen without a person: library/scripted_prompts.h answers the questions and
// keeps the messages; button("m_update")->click() runs a flow.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "library/screen_registry.h"
#include "library/session_state.h"
#include "platform/db/row_set.h"

class QPushButton;
class QTabWidget;

namespace widgets {
class data_grid;
}

// A grid with a saved layout in `folder` (the user's report-layout folder): takes it from `file`
// when the file exists, otherwise writes its own layout there. Nothing without a folder. Here
// and below, `file` is matched without regard to letter case.
void use_saved_grid_layout(const QString& folder, widgets::data_grid* grid, const QString& file);
// The same for a grid that only reads a saved layout: taken from `file` when it exists, nothing
// written when it does not.
void take_saved_grid_layout(const QString& folder, widgets::data_grid* grid, const QString& file);
// For a grid whose designed layout is the user's starting file but is never read back: writes the
// layout to `file` in `folder` when no such file is there; an existing file stays as it is.
void write_missing_grid_layout(const QString& folder, widgets::data_grid* grid, const QString& file);
// Whether the screen itself gave `grid` its saved layout (use_saved_grid_layout): the main window
// then leaves the grid as the screen made it, so that what the screen set after the layout (the
// settings' hidden columns, its own captions) stays.
bool has_screen_layout(const widgets::data_grid* grid);
// Whether the saved grid layout file at `path` reads and names every column of `columns`.
bool saved_layout_holds(const QString& path, const QStringList& columns);
// A grid that keeps no saved layout at all: the main window neither reads nor writes a layout file
// for it.
void keep_no_saved_layout(widgets::data_grid* grid);
bool keeps_no_saved_layout(const widgets::data_grid* grid);

class record_screen : public QWidget, public keyed_screen {
    Q_OBJECT
public:
    enum class screen_mode { empty, shown, adding };
    // What Cancel after New shows in place of the record shown before New, when that one is no
    // longer there or none was shown: nothing (the empty screen), the first or the last record.
    enum class cancel_fallback { empty, first, last };

    // `update_right` enables new and save, `delete_right` the delete (empty: no right needed).
    record_screen(session_state& session, QString update_right, QString delete_right, QWidget* parent = nullptr);
    ~record_screen() override;

    screen_mode mode() const { return mode_; }
    bool adding() const { return mode_ == screen_mode::adding; }
    // The code of the record last displayed ('' when the screen is empty or new).
    const QString& stored_code() const { return stored_code_; }
    bool dirty() const { return dirty_; }
    bool can_update() const;
    bool can_delete() const;

    // The screen contract of master data.
    virtual bool chk_sanad() = 0;    // validate before saving (shows its message, moves the focus)
    virtual void empty_file() = 0;   // clear the screen: no record
    virtual void copy_to_mem() = 0;  // show the record last read
    virtual bool chk_exist() = 0;    // true after naming the first use of the stored code

    // The buttons (created by the frame; the screen places them with record_buttons()).
    QPushButton* button(const char* name) const;

    // Whether the screen may hold edits that are not saved: an edited field, or a new record that
    // was started and not saved. Whether closing asks is decided by may_close_at_exit(), which
    // lets a new record with nothing typed into it since New go without a question.
    virtual bool has_unsaved_edits() const { return !read_only_ && (dirty_ || mode_ == screen_mode::adding); }
    // Asks, when something was typed since the last load, New or save, whether it may be dropped.
    virtual bool may_close_at_exit();
    // True when nothing unsaved would be lost, or the user agrees to drop it (before another
    // record is shown in place of the one edited).
    bool may_drop_edits();

    // Runs `work` so that no error escapes (library/screen_guard.h). Returns false after a failure.
    bool guarded(const QString& source, const std::function<void()>& work);

    // Another screen names a record while this one is open: shows it (its code, or its serial on
    // a document screen), asking first when edits would be dropped; a record that is not there
    // leaves the last one shown.
    void show_key(const QVariant& key) override;

    // The read-only mode, for a review of the record: nothing on the screen changes it. The record
    // buttons and the navigation are hidden and refuse whatever the rights; every field is
    // read-only, every other button and check box disabled and every grid takes no edits, again
    // after each change of mode and each activation; nothing counts as an unsaved edit. The
    // controls `kept` (and all they hold) are left to the screen: a reply panel, the buttons that
    // only open something, a mark the reviewer may set.
    void use_read_only_mode(QList<QWidget*> kept);
    // The review mode: the read-only mode in which the grids `worked` still take typing in the
    // cells their screen leaves unlocked, so that a reviewer can work the figures out again; whether
    // rows can be added or removed there stays as the screen sets it. Nothing typed is ever stored:
    // save, delete and new refuse as in the read-only mode, and the edits never count as unsaved.
    // A review's look-up boxes stand as locked text boxes showing the chosen name (read, copied,
    // passed through by Tab), not as disabled lists.
    void use_review_mode(QList<QWidget*> kept, QList<widgets::data_grid*> worked);
    bool read_only_mode() const { return read_only_; }

    // Cancel after New shows the record shown before New again. When it is gone, `when_gone` is
    // shown instead; when none was shown, `when_none_shown`; when that finds none either, the
    // screen is empty. Either way the focus goes to m_append. The record frame falls back to the
    // empty screen, the document frame to the first document.
    void set_cancel_fallback(cancel_fallback when_gone, cancel_fallback when_none_shown);
    cancel_fallback cancel_when_gone() const { return cancel_when_gone_; }
    cancel_fallback cancel_when_none_shown() const { return cancel_when_none_; }

    // How the eight record buttons (browsing, new, save, delete, back) look: each picture with its
    // word beside it (the default), or the picture alone with its word as its tip. The read-only
    // mode hides them either way.
    // words: the picture and its word; pictures: the picture, its word as the tip; bare_pictures: the
    // picture alone, with no tip (a screen that gives its record buttons no hint).
    enum class record_button_look { words, pictures, bare_pictures };
    void set_record_button_look(record_button_look look);
    record_button_look record_buttons_look() const { return look_; }
    // The word of one record button where the screen's differs from the frame's ("برگشت" and the
    // others): its caption, or its tip when the pictures stand alone.
    void set_record_button_word(const char* name, const QString& word);

    // The exit button `m_exit` "خروج", at the end of the record buttons (leftmost): hidden by the
    // record frame, shown by the document frame; a screen sets it otherwise where its design does.
    // The read-only mode hides it.
    void show_exit_button(bool shown);
    bool exit_button_shown() const { return exit_shown_; }

    // The grids (by object name) whose rows, each time the screen is activated, are 250 twips
    // high at the zoom factor 25 and 300 twips at 50 or 75 (at 0 and 12 as the zoom left them).
    // None on the record frame; the document frame names `history` and `SSDBGrid_auto`.
    void set_activation_row_grids(QStringList names) { activation_row_grids_ = std::move(names); }
    const QStringList& activation_row_grids() const { return activation_row_grids_; }

    // The list tab (see use_list_tab): the grid, or nullptr.
    widgets::data_grid* list_grid() const { return list_; }
    // Fills the list again and selects the row of the record shown (after a save or delete too);
    // a screen whose list is its own fills that.
    virtual void refresh_list();

    // A search tab's result list: while it has rows, navigation steps through its rows (by their
    // `code_column`) instead of all records; a listed record that is gone meanwhile makes the
    // step fall back to the first (m_first, m_pre) or last (m_next, m_last) record, unless the
    // screen sets otherwise (set_gone_listed). `rerun`, when
    // given, runs the search again; the frame calls it after a save and after a delete while the
    // list has rows, so that the list shows the change (search_results_again()).
    void use_search_results(widgets::data_grid* results, QString code_column, std::function<void()> rerun = {});
    // What a step through the result list does when the listed record it reaches is gone
    // meanwhile: fall back as above (the default), empty the screen on m_first and m_last while
    // m_next and m_pre fall back, or empty the screen on every step.
    enum class gone_listed { falls_back, ends_clear, all_clear };
    void set_gone_listed(gone_listed g) { gone_listed_ = g; }
    gone_listed gone_listed_setting() const { return gone_listed_; }
    // With `as_text` on, the search results are in the text order of their codes (codes such as
    // "10", "100", "9"), and the steps compare codes as text; otherwise codes that are both
    // numbers (serials) compare as numbers.
    void set_result_codes_as_text(bool as_text) { result_codes_as_text_ = as_text; }
    widgets::data_grid* search_results() const { return results_; }
    // Runs the search again while its list has rows, and stands the list on the record shown.
    void search_results_again();

    // Which record a delete leaves on the screen. `same_code`: the one that now holds the deleted
    // code (on screens that renumber the later records, the one that followed the deleted one),
    // else the next one after it, else the last. `next_code`: the next one after the deleted
    // code, else the one now holding it, else the last. The first rule holds for a user who sees
    // every record, the second for one confined to part of them (confined_view()); both are
    // `same_code` unless the screen sets otherwise.
    enum class after_delete { same_code, next_code };
    // Where a list goes when the record shown is not in it (stand_on_shown): nowhere; to its last
    // row when its current row's code is below the shown one, else to its first row; or to its
    // last row when the current row's code is above the shown one, else to its first row.
    enum class unlisted_shown { stay, last_when_below, last_when_above };
    void set_after_delete(after_delete open, after_delete confined) {
        after_delete_open_ = open;
        after_delete_confined_ = confined;
    }
    after_delete after_delete_setting(bool confined) const {
        return confined ? after_delete_confined_ : after_delete_open_;
    }

protected:
    // Navigation over all records in code order.
    virtual std::optional<QString> first_code() = 0;
    virtual std::optional<QString> last_code() = 0;
    virtual std::optional<QString> next_code(const QString& after) = 0;
    virtual std::optional<QString> previous_code(const QString& before) = 0;
    // Reads the record of `code` and displays it (copy_to_mem); false when there is none.
    virtual bool load_record(const QString& code) = 0;
    // m_append: clear or keep fields for a new record.
    virtual void begin_new() = 0;
    // Writes the record (after chk_sanad passed); returns the code to show afterwards, or
    // nullopt when the save was stopped (a question answered No). Throws on failures.
    virtual std::optional<QString> save_record() = 0;
    // Deletes the stored record (after chk_exist and the question).
    virtual void delete_record() = 0;
    // The refusals of a delete that are said before its question (an approved, final or linked
    // record): throws refusal with the message. The store checks them again when it deletes.
    virtual void refuse_delete() {}
    // Texts of the delete.
    virtual QString cannot_delete_text() const = 0;
    virtual QString delete_question_text() const = 0;
    // The notices after a save and after a delete (empty: none).
    virtual QString saved_text() const { return QStringLiteral(" ذخيره شد "); }
    virtual QString deleted_text() const { return QStringLiteral(" حذف شد "); }
    // The record shown after a delete (see set_after_delete): by default the record that now
    // holds the deleted code, else the next one, else the last.
    virtual std::optional<QString> code_after_delete(const QString& deleted);
    // After a save: true when the screen has taken the saved record `code` as the one on show,
    // keeping what was typed on the screen; false (the default) reads the saved record back and
    // shows it.
    virtual bool keep_typed_after_save(const QString& code) { Q_UNUSED(code); return false; }
    // The record shown after a save when the saved one is not found any more (by default the
    // last one, as the last button goes).
    virtual std::optional<QString> code_when_saved_gone() { return last_code(); }
    // Cancel: true when the screen has shown the record last loaded again as it was loaded,
    // without reading it; false (the default) reads it again.
    virtual bool show_loaded_again() { return false; }
    // The delete notice shows also when the screen ends empty (by default only with a record
    // left on show).
    virtual bool deleted_notice_always() const { return false; }
    // Whether the screen's code box is empty, so that a delete does nothing (by default the
    // stored code alone decides).
    virtual bool code_box_empty() const { return false; }
    // Whether a record the screen may show stands under `code` now. Screens whose codes are
    // renumbered on a delete answer it (the document frame does, and the mapped screens over a
    // numbered source); others never hold a deleted code again, and the default says so.
    virtual bool holds_code(const QString& code) { Q_UNUSED(code); return false; }
    // Whether the user sees only part of the records (a centre, a cash box he is confined to).
    virtual bool confined_view() const { return false; }
    // Lets the screen walk another list instead of all records; by default the search results
    // (use_search_results) while they have rows.
    virtual bool navigate_own(const QString& button);
    // Steps through the search results; true when it did.
    bool walk_results(const QString& button);
    // The rows of the list tab (a column named as use_list_tab's `code_column` among them).
    virtual db::row_set list_rows() { return {}; }

    // A row of the record buttons and the navigation, for the screen's layout.
    QWidget* record_buttons();
    // The screen's fields: edits mark the screen dirty; set_fields_enabled locks or opens them.
    void watch(QWidget* field);
    // A field whose edits mark the screen dirty but which keeps its own enabled state.
    void watch_edits(QWidget* field);
    void set_fields_enabled(bool on);
    // Called by load_record/copy_to_mem and empty_file implementations.
    void set_stored_code(const QString& code) { stored_code_ = code; }
    void set_mode(screen_mode m);
    // The record shown goes on as a new one (its save found it deleted by others and the user
    // chose to store it anew): the screen is in the new-record mode from now on, also when that
    // save then fails, and Cancel comes back to the record shown.
    void continue_as_new();
    void mark_clean() { dirty_ = false; }
    // An edit the watched fields do not see (a grid row removed): counts unless a record is
    // being shown.
    void mark_dirty() {
        if (!loading_) dirty_ = true;
    }
    bool loading() const { return loading_; }
    // Runs after every change of mode (shown, empty, adding), once the buttons follow it.
    virtual void mode_changed() {}
    // The screen's main tab control and the page that holds the record: the save checks the
    // dates of that page (whichever of its own tabs is in front) and of what stands outside the
    // tab control, never those of the other pages (a search page's range, the list). use_list_tab
    // and the document frame's tabs name them; a screen with a search tab of its own calls this.
    void use_entry_page(QTabWidget* tabs, QWidget* entry);
    // The pages of the main tab control beside the entry page (none before use_entry_page).
    QList<QWidget*> pages_beside_record() const;
    void focus_field(const QString& object_name);
    session_state& session() { return session_; }

    // The entry and list tabs: `tabs` holds `entry` (the fields) and a page with `grid`. The
    // grid is filled from list_rows() each time the list is shown and after every save and
    // delete; the row whose `code_column` is the record shown is made current. Back on the
    // entry page, and on a double click on a row, the record of the list's current row is
    // shown (asking first when edits would be dropped).
    void use_list_tab(QTabWidget* tabs, QWidget* entry, widgets::data_grid* grid, QString code_column);
    // With `kept` on, a click on the list tab while a new record is entered selects the entry tab
    // again and nothing else happens; otherwise (the default) the list shows.
    void keep_entry_tab_while_adding(bool kept) { entry_kept_while_adding_ = kept; }

    // A grid with a saved layout: takes it from `file` in the user's report-layout folder when the
    // file exists, otherwise writes its own layout there. A saved layout that lacks one of the
    // `required` columns, or that cannot be read, is out of date: it is replaced by the grid's own.
    void use_saved_layout(widgets::data_grid* grid, const QString& file, const QStringList& required = {});
    // Every numbered grid of the screen (`SSDBGrid…`) that has its columns and no layout from
    // the screen yet takes the user's saved layout of the file its first showing writes (the
    // screen's name and the grid's number), or writes its own there, whichever way the screen
    // is opened. Called once the screen and its grids have their final names.
    void use_saved_grid_layouts();

    // Shows the record of `code`, or empties the screen when there is none.
    void show_or_empty(const std::optional<QString>& code);
    // Makes the row of `list` whose `column` holds the record shown the current one.
    void stand_on_shown(widgets::data_grid* list, const QString& column,
                        unlisted_shown unlisted = unlisted_shown::stay);
    // Back on the entry tab: shows the record of `list`'s current row (its `column`) when it is
    // not the one shown (or, with `even_shown`, whatever it is, read again), once the user agrees
    // to drop what he was typing.
    void show_chosen_row(const widgets::data_grid* list, const QString& column, bool even_shown = false);

    // Flows of the buttons (public to the screen's own tests through click()).
    void on_first();
    void on_previous();
    void on_next();
    void on_last();
    void on_append();
    void on_update();
    void on_delete();
    void on_cancel();
    void on_exit();

    // Each activation applies the user's rights to the buttons again.
    void changeEvent(QEvent* e) override;
    // A screen that opens on no new record and has not chosen a control of its own puts the
    // focus on New, so that Enter or Space starts a record at once (the same as after a save or
    // a cancel).
    void showEvent(QShowEvent* e) override;
    // The read-only mode's locks, put on again (after a screen's own enabling of its controls).
    void lock_read_only();
    // Stands the named record buttons in this order from the reading edge (the gap after the
    // browsing buttons kept after `m_last`); the buttons not named follow them as they were.
    void order_record_buttons(const QStringList& order);

private:
    void update_buttons(bool activated = false);
    std::optional<QString> fallback_code(cancel_fallback f);
    QPushButton* make_button(const char* name, const QString& caption);
    void show_record_button_words();
    void open_from_list(int row);

    session_state& session_;
    QString update_right_;
    QString delete_right_;
    screen_mode mode_ = screen_mode::empty;
    QString stored_code_;
    QString shown_before_new_;
    cancel_fallback cancel_when_gone_ = cancel_fallback::empty;
    cancel_fallback cancel_when_none_ = cancel_fallback::empty;
    bool dirty_ = false;
    bool loading_ = false;
    bool read_only_ = false;
    bool lookups_as_text_ = false;  // the review mode's look-ups stand as locked text boxes
    bool exit_shown_ = false;
    record_button_look look_ = record_button_look::words;
    QStringList activation_row_grids_;
    QList<QPointer<QWidget>> kept_;  // left to the screen in the read-only mode
    QList<QPointer<widgets::data_grid>> worked_;  // typed into in the review mode, never stored
    // Guarded: a screen may take a watched control away (a tab page replaced) after watching it.
    QList<QPointer<QWidget>> fields_;
    QWidget* buttons_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWidget* entry_ = nullptr;
    QTabWidget* main_tabs_ = nullptr;  // see use_entry_page
    QWidget* main_entry_ = nullptr;
    widgets::data_grid* list_ = nullptr;
    QString list_code_column_;
    gone_listed gone_listed_ = gone_listed::falls_back;
    after_delete after_delete_open_ = after_delete::same_code;
    after_delete after_delete_confined_ = after_delete::same_code;
    bool result_codes_as_text_ = false;
    bool chosen_in_list_ = false;  // the list was shown since the entry page was
    bool entry_kept_while_adding_ = false;
    widgets::data_grid* results_ = nullptr;
    QString results_code_column_;
    std::function<void()> rerun_results_;
};

// The two questions of a screen holding unsaved edits, for screens outside this frame: before
// the screen closes, and before another record replaces the edited one. True when the user agrees.
bool may_close_with_edits(QWidget* screen);
bool may_drop_shown_edits(QWidget* screen);

// The rows of the grids `grids` (object names) of `screen`: 250 twips high at the zoom factor 25
// and 300 twips at 50 or 75; other factors leave them as they are. Screens call it on each
// activation.
void set_activation_row_heights(QWidget* screen, int zoom, const QStringList& grids);
// The rows of `grid` `twips` high (its default row height).
void set_row_height_twips(widgets::data_grid* grid, int twips);
