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
    QStringList opened;
};

}  // namespace admin_fixture
