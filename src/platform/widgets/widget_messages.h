#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace widgets {

// How the controls tell the user that they refused an entry (a number cell given letters). The
// library puts its message dialog in place; without it a plain warning box shows.
using message_hook = std::function<void(QWidget* owner, const QString& text)>;
void set_message_hook(message_hook hook);
void show_refusal(QWidget* owner, const QString& text);

// The beep of a refused key. Tests put a counter in its place.
void refuse_key();
void set_beep_hook(std::function<void()> hook);

}  // namespace widgets
