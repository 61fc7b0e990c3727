#include "masterdata/base_data/screen_openers.h"

#include <QGridLayout>
#include <QPushButton>

#include "library/session_state.h"
#include "library/show_form.h"
#include "masterdata/lists/list_editor_config.h"
#include "masterdata/lists/list_editor_screen.h"
#include "masterdata/master_data_screen.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/named_controls.h"
#include "shell/screen_registry.h"

namespace masterdata::base_data {

// The notice of a screen that is not built yet.
QString not_available_text(const QString& caption) {
    return QStringLiteral("صفحه «") + caption.trimmed() + QStringLiteral("» هنوز در دسترس نيست");
}

void open_registered_screen(QWidget* owner, const QString& name, const QString& right, const QString& caption) {
    try {
        if (name.startsWith(QStringLiteral("list_")) && !right.isEmpty() && !current_session().has_right(right)) {
            prompts().message(owner, QStringLiteral("دسترسي نداريد"));
            return;
        }
        if (name.startsWith(QStringLiteral("list_")) && !screen_registry::has(name) && lists::find_list_editor(name)) {
            lists::open_list_editor(name, right);
            return;
        }
        if (QWidget* existing = find_open_screen(name)) {
            show_form(existing);
            return;
        }
        if (!screen_registry::has(name)) {
            prompts().notice(owner, not_available_text(caption.isEmpty() ? name : caption));
            return;
        }
        if (QWidget* w = screen_registry::create(name, nullptr)) show_form(w);
    } catch (...) {
        prompts().error(owner, std::current_exception(), name);
    }
}

QPushButton* opener_button(QWidget* owner, const QString& name, const QString& caption, const QString& screen,
                           const QString& right) {
    auto* b = widgets::push_button(owner, name, caption);
    QObject::connect(b, &QPushButton::clicked, owner,
                     [owner, screen, right, caption] { open_registered_screen(owner, screen, right, caption); });
    return b;
}

QGridLayout* opener_buttons(QWidget* owner, const std::vector<std::tuple<QString, QString, QString>>& openers,
                            const QString& right, int per_row) {
    auto* grid = new QGridLayout;
    int i = 0;
    for (const auto& [name, caption, screen] : openers) {
        grid->addWidget(opener_button(owner, name, caption, screen, right), i / per_row, i % per_row);
        ++i;
    }
    return grid;
}

}  // namespace masterdata::base_data
