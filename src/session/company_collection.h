#pragma once

#include <QHash>

#include "library/session_state.h"
#include "session/company_group_store.h"
#include "session/serial_record_frame.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace session {

// The company-groups screen: numbered groups of companies with their member lines, on the record
// frame.
class company_collection : public serial_record_dialog {
    Q_OBJECT
public:
    company_collection(session_state& state, QWidget* parent = nullptr);
    int shown_code() const { return frame_->shown(); }

    void del_row();
    // Adds a member line (as choosing from the drop-down does); an unknown code is refused.
    bool add_member(int company_code);

private:
    serial_record_frame::hooks hooks();
    bool show_group(int serial);
    // The list tab can be chosen only while a group is there to list and no new one is typed.
    void follow_list_tab(bool adding);
    void empty_screen();
    void begin_new();
    std::optional<int> save();
    void code_edited(int row, int column);
    void keep_open_line();
    void use_saved_member_layout();
    // Runs a user action through the library's guarded handler; `source` names the handler.
    void guarded(const std::function<void()>& action, const char* source = __builtin_FUNCTION());
    audit_actor actor() const { return {state_.user_serial, state_.user_name, state_.company}; }

    bool filling_ = false;
    company_group_store::group_identity loaded_;  // the group shown, as loaded
    QTabWidget* SSTab1 = nullptr;
    QLineEdit* mserial;
    QLineEdit* mname;
    QPlainTextEdit* mattach;
    QLineEdit* OLD_NAME;
    QTableWidget* SSDBGrid1;
    QTableWidget* SSDBGrid2;
};

}  // namespace session
