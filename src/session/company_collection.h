#pragma once

#include <QDialog>
#include <QHash>

#include "library/session_state.h"
#include "session/company_group_store.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace session {

// The company-groups screen: numbered groups of companies with their member lines.
class company_collection : public QDialog {
    Q_OBJECT
public:
    company_collection(session_state& state, QWidget* parent = nullptr);
    bool refused() const { return refused_; }
    int shown_code() const { return shown_; }
    int mode() const { return mode_; }

    void m_append();
    void m_update();
    void m_cancel();
    void m_delete();
    void m_first();
    void m_last();
    void m_next();
    void m_pre();
    void del_row();
    // Adds a member line (as choosing from the drop-down does); an unknown code is refused.
    bool add_member(int company_code);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void show_group(int serial);
    void empty_screen();
    void set_browse_buttons(bool on);
    void apply_edit_right();
    void code_edited(int row, int column);
    // Runs a user action through the library's guarded handler; `source` names the handler.
    void guarded(const std::function<void()>& action, const char* source = __builtin_FUNCTION());
    audit_actor actor() const { return {state_.user_serial, state_.user_name, state_.company}; }

    session_state& state_;
    bool refused_ = false;
    bool filling_ = false;
    int mode_ = 0;
    int shown_ = 0;
    QTabWidget* SSTab1;
    QLineEdit* mserial;
    QLineEdit* mname;
    QLineEdit* mattach;
    QLineEdit* OLD_NAME;
    QTableWidget* SSDBGrid1;
    QTableWidget* SSDBGrid2;
    QHash<QString, QPushButton*> buttons_;
};

}  // namespace session
