#include "masterdata/lists/list_screens.h"

#include "library/session_state.h"
#include "masterdata/lists/list_dollar_change.h"
#include "masterdata/lists/list_editor_screen.h"
#include "masterdata/lists/list_in_out.h"
#include "shell/screen_registry.h"

namespace masterdata::lists {

void register_list_screens() {
    for (const list_editor_config& c : list_editor_configs()) {
        const QString form = c.form;
        register_screen(form, [form](QWidget* p) { return make_list_editor(form, current_session(), p); });
    }
    register_screen(QStringLiteral("list_in_out"), [](QWidget* p) { return new list_in_out(current_session(), p); });
    register_screen(QStringLiteral("list_dollar_change"),
                    [](QWidget* p) { return new list_dollar_change(current_session(), p); });
}

}  // namespace masterdata::lists
