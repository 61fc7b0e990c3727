#pragma once

#include <QHash>
#include <memory>

#include "library/rights_guard.h"
#include "library/session_state.h"
#include "session/serial_record_frame.h"
#include "session/user_store.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace session {

// The users screen: a user's own fields, his operation rights in seventeen area grids and his
// report rights in thirteen report grids, with paging, new, save, cancel, delete and bulk marking,
// on the record frame.
class carbar : public serial_record_dialog {
    Q_OBJECT
public:
    // `first_run`: opened by the login on a database without users, before anyone has logged in.
    carbar(session_state& state, bool first_run, QWidget* parent = nullptr);

    int shown_serial() const { return current_serial_; }

    // Shows the user of that serial (all his rows); an unknown serial empties the screen.
    void swap(int serial);
    void empty_file();
    // Bulk marking: the grid of the selected rights tab, the grid of the selected report tab, all.
    void mark_rights_tab(bool on);
    void mark_reports_tab(bool on);
    void mark_everything();

    QTableWidget* grid(const QString& name) const { return grids_.value(name); }
    static bool marked(QTableWidget* grid, int row);
    static void set_mark(QTableWidget* grid, int row, bool on);

private:
    serial_record_frame::hooks hooks();
    void load();
    bool show_user(int serial);
    // Ticks or clears every row of `g` and leaves it on its first row.
    void mark_all_rows(QTableWidget* g, bool on);
    // Shows the user last loaded again as he was loaded; his serial, or nullopt when none is held.
    std::optional<int> show_user_as_loaded();
    void show_loaded_user(const user_record& u);
    void clear_user();
    void begin_new();
    std::optional<int> save();
    void fill_users();
    void fill_companies();
    void refill_companies();  // keeps the chosen company
    void choose_backup_folder();
    void clear_marks();
    void set_fields_enabled(bool on);
    void choose_company(int serial);
    bool leave_company();  // the leave check of list_company
    user_input collect() const;
    audit_actor actor() const { return {state_.user_serial, state_.user_name, state_.company}; }
    // The rights the store checks: the logged-in user's, or on the first run (the screen was opened
    // because nobody can log in yet) this screen's own right for as long as it stays open.
    rights_guard write_rights() const {
        return first_run_ ? rights_guard({QStringLiteral("MENU_AMKAN_CARBAR")}) : rights_guard::of(state_);
    }
    bool first_run_ = false;
    // Runs a user action through the library's guarded handler; `source` names the handler.
    void guarded(const std::function<void()>& action, const char* source = __builtin_FUNCTION());

    // The users' rows: on a server whose users sign in with roles of their own, through the
    // administrator's login asked for when the screen opens (held while it is open).
    db::connection& conn() const { return admin_conn_ ? *admin_conn_ : *state_.conn; }
    void open_admin_connection();
    std::unique_ptr<db::connection> admin_conn_;

    int current_serial_ = 0;
    QString current_name_;
    std::optional<user_record> loaded_;  // the user as last read from the database
    user_record kept_;  // the values of the last user shown that the screen does not edit

    QTabWidget* sstab1;
    QTabWidget* SSTab2;
    QTabWidget* SSTab3;
    QLineEdit* mserial;
    QComboBox* mname;
    QLineEdit* Mpass_word;
    QComboBox* list_company;
    QLineEdit* mcompany;
    QLineEdit* mserial_company;
    QComboBox* mzarib_resize;
    QLineEdit* mcomputer_name;
    QCheckBox* mactive;
    QCheckBox* mmessage;
    QLineEdit* mbackup_place;
    QLineEdit* mattach;
    QHash<QString, QTableWidget*> grids_;
};

}  // namespace session
