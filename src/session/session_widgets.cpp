#include "session/session_widgets.h"

#include "library/help_system.h"
#include "library/session_state.h"
#include "session/session_prompts.h"

namespace session {

void refilling_combo::showPopup() {
    if (refill_) refill_();
    QComboBox::showPopup();
}

void open_help(QWidget* owner, session_state& state, const QString& caption, const QString& name) {
    state.help_caption = caption;
    state.help_name = name;
    help_system screen(owner, state.conn);
    prompts().run_modal(&screen);
}

}  // namespace session
