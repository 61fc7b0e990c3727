#pragma once

#include <QHash>

#include "library/rights_guard.h"
#include "library/session_state.h"
#include "session/company_store.h"
#include "session/serial_record_frame.h"

class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace session {

// The company screen: one company at a time for entry, the list of all companies, paging, new,
// save (with the settings rows of a new company), cancel and delete, on the record frame.
class company : public serial_record_dialog {
    Q_OBJECT
public:
    // `first_run`: opened by the login on an empty database, before anyone has logged in.
    company(session_state& state, bool first_run, QWidget* parent = nullptr);

    int shown_code() const { return frame_->shown(); }

private:
    serial_record_frame::hooks hooks();
    bool show_company(int serial);
    void show_loaded_company(const company_record& c);
    void empty_screen();
    void begin_new();
    std::optional<int> save();
    void set_fields_enabled(bool on);
    void tab_changed(int index);
    void fill_grid();
    audit_actor actor() const { return {state_.user_serial, state_.user_name, state_.company}; }
    // The rights the store checks: the logged-in user's, or on the first run (the screen was opened
    // because nobody can log in yet) this screen's own right for as long as it stays open.
    rights_guard write_rights() const {
        return first_run_ ? rights_guard({QStringLiteral("MENU_AMKAN_COMPANYS")}) : rights_guard::of(state_);
    }
    bool first_run_ = false;

    int last_tab_ = 0;
    QTabWidget* SSTab1;
    QTableWidget* SSDBGrid1;
    QLineEdit* line(const QString& name) const;
    QHash<QString, QWidget*> fields_;
    QLineEdit* OLD_NAME;
    std::optional<company_record> loaded_;  // the company as last read from the database
};

}  // namespace session
