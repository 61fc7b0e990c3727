#include "masterdata/persons/person_screens.h"

#include "library/print_layouts.h"
#include "library/session_state.h"
#include "masterdata/persons/file_base.h"
#include "masterdata/persons/file_collection.h"
#include "masterdata/persons/file_person_exchange_screens.h"
#include "masterdata/persons/file_setup.h"
#include "masterdata/persons/file_unreal_rename_code.h"
#include "masterdata/persons/person_list_report.h"
#include "masterdata/persons/person_screen.h"
#include "shell/screen_registry.h"

namespace masterdata::persons {

// The person screens open by name from the menus, the launchers and other screens.
void register_person_screens() {
    register_person_layouts();
    // The toolbar's print on a person screen shows the list layouts its print rule picks.
    for (const QString& layout : family_layouts())
        print_layouts::add(layout, [layout](QWidget* screen) {
            if (auto* persons = dynamic_cast<person_screen*>(screen)) persons->print_layout(layout);
        });
    // Opened from another screen, on the person chosen there.
    // The person handed over stays the one either person screen opens on, from the menu too.
    screen_registry::add_keyed(QStringLiteral("FILE_real"), [](QWidget* p, const QVariant& code) {
        session_state& s = current_session();
        if (!code.toString().trimmed().isEmpty()) s.open_person_code = code.toString();
        return new file_real(s, p, s.open_person_code);
    });
    screen_registry::add_keyed(QStringLiteral("FILE_unreal"), [](QWidget* p, const QVariant& code) {
        session_state& s = current_session();
        if (!code.toString().trimmed().isEmpty()) s.open_person_code = code.toString();
        return new file_unreal(s, p, s.open_person_code);
    });
    screen_registry::add(QStringLiteral("file_setup"), [](QWidget* p) { return new file_setup(current_session(), p); });
    screen_registry::add(QStringLiteral("file_unreal_rename_code"),
                         [](QWidget* p) { return new file_unreal_rename_code(current_session(), p); });
    screen_registry::add(QStringLiteral("file_person_export"),
                         [](QWidget* p) { return new file_person_export(current_session(), p); });
    screen_registry::add(QStringLiteral("file_person_import"),
                         [](QWidget* p) { return new file_person_import(current_session(), p); });
    screen_registry::add(QStringLiteral("file_collection"),
                         [](QWidget* p) { return new file_collection(current_session(), p); });
    screen_registry::add(QStringLiteral("file_base"), [](QWidget* p) { return new file_base(current_session(), p); });
}

namespace {
const bool registered = (register_person_screens(), true);
}

}  // namespace masterdata::persons
