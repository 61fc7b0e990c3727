#pragma once

#include <QDialog>
#include <QHash>

#include "library/session_state.h"
#include "session/company_store.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace session {

// The company screen: one company at a time for entry, the list of all companies, paging, new,
// save (with the settings rows of a new company), cancel and delete.
class company : public QDialog {
    Q_OBJECT
public:
    // `first_run`: opened by the login on an empty database, before anyone has logged in.
    company(session_state& state, bool first_run, QWidget* parent = nullptr);

    bool refused() const { return refused_; }
    int mode() const { return mode_; }
    int shown_code() const { return shown_; }

    void m_append();
    void m_update();
    void m_cancel();
    void m_delete();
    void m_first();
    void m_last();
    void m_next();
    void m_pre();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void load();
    void show_company(int serial);
    void empty_screen();
    void set_fields_enabled(bool on);
    void set_browse_buttons(bool on);
    company_record read_fields();
    void tab_changed(int index);
    void fill_grid();
    audit_actor actor() const { return {state_.user_serial, state_.user_name, state_.company}; }

    session_state& state_;
    bool refused_ = false;
    int mode_ = 0;
    int shown_ = 0;
    int last_tab_ = 0;
    QTabWidget* SSTab1;
    QTableWidget* SSDBGrid1;
    QHash<QString, QLineEdit*> fields_;
    QLineEdit* OLD_NAME;
    QHash<QString, QPushButton*> buttons_;
};

}  // namespace session
