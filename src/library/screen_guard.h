#pragma once

// The guarded handler every screen runs its user actions through, so that no error escapes an
// event handler:
//   guarded(this, QStringLiteral("m_update"), [&] { ... });
// A `refusal` shows its message through the active prompts and moves the focus to the control
// it names (bringing its tab page forward); any other failure goes to the standard error handler
// (the active prompts' `error`) with the source "<screen object name>.<source>". Returns false
// after a refusal or a failure, true when the work ran to its end. Never throws.
//
// Moving an area's own guarded copy onto it: replace the body of the copy by a call to
// `guarded(screen, source, work)`, or call it directly (the copies: masterdata/base_data/
// cost_setup.cpp, schema/admin/admin_prompts.h; library/error_handler.h's run_guarded stays for
// work that has no screen and no refusal).

#include <QString>
#include <functional>

class QWidget;

bool guarded(QWidget* screen, const QString& source, const std::function<void()>& work) noexcept;

// Gives the focus to the child of `screen` named `object_name`, bringing forward the tab or
// stacked page that holds it. Nothing happens for an empty or unknown name.
void focus_control(QWidget* screen, const QString& object_name);
