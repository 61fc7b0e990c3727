#pragma once

#include <QDialog>
#include <memory>

#include "library/session_state.h"
#include "session/period_change.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace session {

// The change of the active company: the target company and the user's password there.
class company_change : public QDialog {
    Q_OBJECT
public:
    company_change(session_state& state, login_context& ctx, QWidget* parent = nullptr);
    bool refused() const { return refused_; }
    void press_ok();

protected:
    void showEvent(QShowEvent* e) override;

private:
    session_state& state_;
    login_context& ctx_;
    bool refused_ = false;
    std::unique_ptr<login_service> service_;
    std::unique_ptr<period_change> change_;
    QLineEdit* mcompany_old;
    QComboBox* list_company;
    QLineEdit* mpassword;
    QPushButton* ok;
    QPushButton* anseraf;
};

// The change of fiscal year: the year, a company of that year and the user's password there.
class new_daftar : public QDialog {
    Q_OBJECT
public:
    new_daftar(session_state& state, login_context& ctx, QWidget* parent = nullptr);
    bool refused() const { return refused_; }
    void press_ok();
    void fill_companies();

protected:
    void showEvent(QShowEvent* e) override;

private:
    session_state& state_;
    login_context& ctx_;
    bool refused_ = false;
    std::unique_ptr<login_service> service_;
    std::unique_ptr<period_change> change_;
    QComboBox* mnew_year;
    QLineEdit* mpassword;
    QComboBox* list_company;
    QLineEdit* mactive_year;
    QLineEdit* mactive_company_name;
    QPushButton* ok;
};

}  // namespace session
