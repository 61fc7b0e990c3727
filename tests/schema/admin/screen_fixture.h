#pragma once

#include <QDialog>

#include "admin_fixture.h"
#include "library/scripted_prompts.h"
#include "schema/admin/admin_prompts.h"

namespace admin_fixture {

// Answers the screens' questions from a list ("yes" when empty) and records everything they show
// and every screen they open.
class recording_prompts : public scripted_prompts, public schema::admin::admin_prompts {
public:
    recording_prompts() { schema::admin::set_prompts(this); }
    ~recording_prompts() override { schema::admin::set_prompts(nullptr); }

    void open_modal(QDialog* screen) override { opened << screen->objectName(); }
    std::optional<session::admin_credentials> ask_admin_login(QWidget*, const QString& why) override {
        admin_asked << why;
        return admin_login;
    }
    QStringList opened, admin_asked;
    std::optional<session::admin_credentials> admin_login;  // the answer: none cancels
};

}  // namespace admin_fixture
