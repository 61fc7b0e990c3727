#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "library/session_state.h"
#include "platform/widgets/grid_column.h"
#include "shell/toolbar_screen.h"

class QPushButton;

namespace widgets {
class data_grid;
}

namespace masterdata {

// A grid column of a screen: its field name, caption, width and visibility.
inline widgets::grid_column grid_col(const QString& name, const QString& caption, int width = 100,
                                     bool visible = true) {
    widgets::grid_column c;
    c.name = name;
    c.caption = caption;
    c.width = width;
    c.visible = visible;
    return c;
}

// The shared frame of a master-data screen: the record buttons `m_append`, `m_update`,
// `m_delete`, `m_cancel`, `m_undo`, `m_exit` and the navigation `m_first`, `m_pre`, `m_next`,
// `m_last` (object names as the screens name them), the modes (empty, shown, new), the dirty
// state, the rights that enable the buttons, and the flows of new, save, delete, back and
// navigation. A screen fills in its controls and the hooks below; every handler runs guarded,
// so no error escapes it: a refusal shows its message and moves the focus, a database error
// goes to the standard error handler and the screen keeps what the user typed.
class master_data_screen : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    enum class screen_mode { empty, shown, adding };

    master_data_screen(session_state& session, QString update_right, QString delete_right, QWidget* parent = nullptr);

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

    // toolbar_screen
    bool has_unsaved_edits() const override { return dirty_ || mode_ == screen_mode::adding; }
    bool may_close_at_exit() override;

    // Runs `work` so that no error escapes: master_refusal shows its message and moves the focus,
    // any other failure goes to the standard error handler. Returns false after a failure.
    bool guarded(const QString& source, const std::function<void()>& work);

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
    // Texts of the delete.
    virtual QString cannot_delete_text() const = 0;
    virtual QString delete_question_text() const = 0;
    // Lets the screen walk another list (a search result) instead of all records.
    virtual bool navigate_own(const QString& button) {
        Q_UNUSED(button);
        return false;
    }

    // A row of the eight record buttons and the navigation, for the screen's layout.
    QWidget* record_buttons();
    // The screen's fields: edits mark the screen dirty; set_fields_enabled locks or opens them.
    void watch(QWidget* field);
    void set_fields_enabled(bool on);
    // Called by load_record/copy_to_mem and empty_file implementations.
    void set_stored_code(const QString& code) { stored_code_ = code; }
    void set_mode(screen_mode m);
    void mark_clean() { dirty_ = false; }
    void focus_field(const QString& object_name);
    session_state& session() { return session_; }

    // A grid with a saved layout: takes it from `file` in the user's report-layout folder when the
    // file exists, otherwise writes its own layout there.
    void use_saved_layout(widgets::data_grid* grid, const QString& file);

    // Shows the record of `code`, or empties the screen when there is none.
    void show_or_empty(const std::optional<QString>& code);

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

private:
    void update_buttons();
    QPushButton* make_button(const char* name, const QString& tip);

    session_state& session_;
    QString update_right_;
    QString delete_right_;
    screen_mode mode_ = screen_mode::empty;
    QString stored_code_;
    QString shown_before_new_;
    bool dirty_ = false;
    bool loading_ = false;
    QList<QWidget*> fields_;
    QWidget* buttons_ = nullptr;
};

}  // namespace masterdata
