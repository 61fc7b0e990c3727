#pragma once

#include <QString>

#include "library/report_setup_rules.h"
#include "platform/report/report_layout.h"

struct session_state;

// What every printed layout does when it is created: its design from the user's copy in the
// print-layout folder or the built-in one (written there when missing), the common look and the
// company's print settings for it, and the page set from those settings.
struct prepared_layout {
    report::layout design;
    print_settings settings;
    QString message;  // Persian notice when the user's copy could not be read (show it)
};

// Throws report::layout_error when the layout has no built-in design, db::db_error on a failed
// read of the settings.
prepared_layout prepare_layout(const QString& name, session_state& s);
