#include "masterdata/lists/list_screens.h"

#include "library/session_state.h"
#include "library/show_form.h"
#include "masterdata/lists/list_dollar_change.h"
#include "masterdata/lists/list_editor_screen.h"
#include "masterdata/lists/list_in_out.h"
#include "shell/screen_registry.h"

namespace masterdata::lists {

void register_list_screens() {
    for (const list_editor_config& c : list_editor_configs()) {
        const QString form = c.form;
        // A dialog-type editor opened by name stays over the screen that opened it (the modal
        // screen the user works in, else the main window), as when opened by open_list_editor.
        register_screen(form, [form](QWidget* p) {
            const list_editor_config* cfg = find_list_editor(form);
            return make_list_editor(form, current_session(), !p && cfg && cfg->dialog ? dialog_parent() : p);
        });
    }
    register_screen(QStringLiteral("list_in_out"), [](QWidget* p) { return new list_in_out(current_session(), p); });
    register_screen(QStringLiteral("list_dollar_change"),
                    [](QWidget* p) { return new list_dollar_change(current_session(), p); });
}

}  // namespace masterdata::lists
