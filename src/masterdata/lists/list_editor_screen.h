#pragma once

#include <QDialog>
#include <functional>
#include <QWidget>

#include "masterdata/lists/list_editor_config.h"
#include "masterdata/lists/list_editor_rules.h"
#include "platform/widgets/grid_column.h"

class QLabel;
class QPushButton;
struct session_state;

namespace widgets {
class data_grid;
}

namespace masterdata::lists {

// Refuses with the editors' " دسترسي نداريد" unless the user holds one of `rights`; an empty list
// needs none. Checked by every save of an editor, whoever opened it.
void require_list_right(const session_state& s, const QStringList& rights);

// The generic list editor: a grid of the list's entries that the user edits in place and saves
// as a whole. Every list editor of the suite is this screen with its configuration; the screen
// takes the configuration's form name as its object name. Controls: `SSDBGrid1` (the grid),
// `Command1` (save), `Command2` (close), `calc_amount` (default list or zero-filling, where the
// list has one) and `Text1` (the note of the currency list).
class list_editor_screen : public QWidget {
    Q_OBJECT
public:
    list_editor_screen(const list_editor_config& cfg, session_state& s, QWidget* parent = nullptr);

    const list_editor_config& config() const { return cfg_; }
    widgets::data_grid* grid() const { return grid_; }
    // The grid's rows as the user left them.
    std::vector<list_row> grid_rows() const;
    // False when the list could not be read at opening: the screen then offers no save, which
    // would replace the stored list with an empty grid.
    bool loaded() const { return loaded_; }
    // The save button's work; true when the list was saved (the screen then asks to close).
    bool save();
    // The default-list or zero-filling button's work.
    void fill_defaults();
    // The opener's own test of the user's right, made again by every save: a save it fails shows
    // `refusal` as the opener's notice and writes nothing.
    void set_save_check(std::function<bool()> holds, const QString& refusal);

signals:
    // The editor is done (saved or closed): its host window closes.
    void finished();

protected:

private:
    void load();
    // The grid's columns, the code taking at most `code_limit` typed characters (0: any).
    std::vector<widgets::grid_column> grid_columns(int code_limit) const;
    void show_rows(const std::vector<list_row>& rows);
    void clip_cell(int row, const QString& column);

    list_editor_config cfg_;
    session_state& s_;
    widgets::data_grid* grid_;
    QPushButton* command1_;
    QPushButton* command2_;
    QPushButton* calc_amount_ = nullptr;
    QLabel* text1_ = nullptr;
    int code_width_ = 0;  // own-code lists: the width the stock settings give
    bool loaded_ = false;
    QString seen_;  // fingerprint of the stored list at opening (or at the last save)
    std::function<bool()> save_check_;
    QString save_refusal_;
};

// The dialog-type members: the editor inside a modal dialog of the same object name.
class list_editor_dialog : public QDialog {
    Q_OBJECT
public:
    list_editor_dialog(const list_editor_config& cfg, session_state& s, QWidget* parent = nullptr);
    list_editor_screen* editor() const { return editor_; }

private:
    list_editor_screen* editor_;
};

// The window of an editor: a child window for most lists, a modal dialog for the few that are
// dialogs. nullptr for an unknown form name.
QWidget* make_list_editor(const QString& form, session_state& s, QWidget* parent = nullptr);

// The right an editor was opened under (by the screen whose button opened it): the editor's save
// then needs it, as the opening did, instead of the list's own rights. Set on the editor (or the
// dialog that holds it) before it is shown.
void set_opening_right(QWidget* editor, const QString& right);

// Opens the editor through show_form: a child window that is already open is only brought to
// the front; a dialog returns when it closes. When `right` is given, a user without it gets
// "دسترسي نداريد" and the editor stays closed.
void open_list_editor(const QString& form, const QString& right = {});

// The question asked when another user saved the list after this editor opened it.
QString changed_meanwhile_question();

}  // namespace masterdata::lists
