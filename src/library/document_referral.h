#pragma once

// The send-to-automation button `m_auto` of the document screens: it refers the saved document on
// the screen (its serial box `mserial`) to other users through the office automation's referral
// dialog `dabir_auto_sanad`, which the screen reaches through the screen registry.

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;
struct session_state;

// Refuses without the area's send-to-automation right (upper-case name), does nothing while no
// saved document is shown, and otherwise opens the referral dialog for the document of `kind`
// (the automation kind code: 14 cash receipt, 25 sales return, ...). A program without the
// dialog shows the standard notice. Throws refusal; run it through guarded().
void refer_shown_document(QWidget* screen, const session_state& session, const QString& right, int kind);

// Adds the button to a screen's button bar, wired as above.
QPushButton* add_referral_button(QWidget* screen, QBoxLayout* bar, session_state& session, const QString& right,
                                 int kind);
