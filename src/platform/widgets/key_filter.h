#pragma once

#include <QString>
#include <functional>

class QKeyEvent;
class QWidget;

namespace widgets {

// The characters a box or a grid cell takes as they are typed.
using key_rule = std::function<bool(QChar)>;

// What becomes of a typed key under a rule. Persian and Arabic-Indic digits (and the Arabic
// decimal and thousands signs) are the same keys as the ASCII ones: they are judged, and typed,
// as those. Keys that type nothing, control characters (Enter, Tab, Esc, Backspace, Delete) and
// the clipboard and undo shortcuts always pass; a rule that throws refuses.
enum class typed_key { pass, as_ascii, refused };
typed_key judge_key(const QKeyEvent* e, const key_rule& rule);
// The same key carrying the ASCII form of its text.
void send_as_ascii(QWidget* target, const QKeyEvent* e);

// Installs `rule` on a box: a refused character is dropped with a beep and nothing else typed is
// lost; Persian digits are typed as ASCII digits.
void filter_keys(QWidget* box, key_rule rule);

}  // namespace widgets
