#pragma once

#include <QDialog>

#include "library/session_state.h"
#include "session/login_service.h"

class QCheckBox;
class QLineEdit;

namespace session {

// The user's own data: his password, whether he accepts messages and his background picture.
class information_riz : public QDialog {
    Q_OBJECT
public:
    information_riz(session_state& state, login_context& ctx, QWidget* parent = nullptr);
    void press_ok();

protected:
    void showEvent(QShowEvent* e) override;

private:
    session_state& state_;
    login_context& ctx_;
    QLineEdit* password;
    QLineEdit* password1;
    QLineEdit* password2;
    QCheckBox* message_carbar;
    QCheckBox* mbackground1;
    QCheckBox* mbackground2;
    QCheckBox* mbackground3;
};

}  // namespace session
