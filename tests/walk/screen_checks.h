#pragma once

// What the walk checks on every screen a person reaches, on the live widget tree: the screen lies
// inside its work area, no control is cut by its parent, no two visible controls overlap, every
// label, button and box is big enough for its text, and no caption is empty or Latin.

#include <QRect>
#include <QString>
#include <vector>

class QToolBar;
class QWidget;

namespace walk {

struct finding {
    QString check;   // outside, cut, overlap, text-wide, text-tall, caption-empty, caption-latin
    QString detail;  // which controls, with their sizes
};

// All findings of one screen. `frame` is the window as the person sees it (the child window's
// frame, or the dialog itself), `work_area` the global rectangle it must lie in, `content` the
// widget whose controls are checked.
std::vector<finding> check_screen(QWidget* frame, QWidget* content, const QRect& work_area);

// A maximised child window whose screen keeps a small size in a corner instead of filling its
// window: the finding "not-filled" when the screen takes less than four fifths of the window's
// width or height.
std::vector<finding> check_fills(QWidget* frame, QWidget* content);

// The toolbar's controls a person cannot reach: a control whose toolbar entry is visible but that
// shows cut by the toolbar or the window, or that is hidden while no closed extension button
// offers it (the extension open, or none shown). The finding "toolbar-unreachable" names them.
std::vector<finding> check_toolbar(QToolBar* bar, QWidget* window);

// The caption checks alone (a text that has letters and none of them Persian or Arabic).
bool is_latin_caption(const QString& text);

// A short name for a control in the findings: its object name, else its class and caption.
QString control_name(const QWidget* w);

}  // namespace walk
