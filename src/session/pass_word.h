#pragma once

#include <QDialog>
#include <memory>

#include "session/login_rules.h"
#include "session/login_service.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace session {

// The login dialog: the server step (server and fiscal year) and the user step (user name,
// password and company) on one button, with the press counter, the date-format check and the first-run
// screens of an empty database.
class pass_word : public QDialog {
    Q_OBJECT
public:
    pass_word(session_state& state, login_context& ctx, const QString& program_folder, QWidget* parent = nullptr);

    // Reads SERVER.txt and fills the lists; false (after its message) when the file is missing,
    // which ends the program.
    bool load();
    // One press of `ok` (also Enter in the year or company list).
    void press_ok();
    // How the dialog ended: a logged-in session, or the end of the program.
    bool logged_in() const { return logged_in_; }
    bool ended() const { return ended_; }
    // Whether an attempt was refused (the server, the password, a disabled user, the fifth
    // press): a login that ends without a user after that is a failed one.
    bool refused() const { return refused_; }
    bool in_user_step() const;
    int press_count() const { return counter_.count(); }

    // The short date the date-format check reads (the system's short format; tests replace it).
    std::function<QString()> short_date;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void end_program();
    // Connects to the chosen server and year; on success the dialog is in its user step.
    void server_step();
    void user_step();
    // The entry of the company list whose name is the text in the box (typed or chosen); -1 when
    // none is.
    int typed_company() const;
    void fill_companies();
    void run_first_run_screens(bool company_screen, bool users_screen);

    session_state& state_;
    login_context& ctx_;
    QString program_folder_;
    std::unique_ptr<login_service> service_;
    press_counter counter_;
    bool logged_in_ = false;
    bool ended_ = false;
    bool refused_ = false;
    bool single_company_ = false;
    int single_company_code_ = 0;

    QFrame* Picture1;
    QFrame* Picture2;
    QComboBox* ServerName;
    QComboBox* daftar;
    QLineEdit* user_name;
    QLineEdit* password;
    QComboBox* list_company;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QPushButton* ok;
    QPushButton* anseraf;
    QLineEdit* farsi_saz1;
    QString server_timeout_text_;
};

}  // namespace session
