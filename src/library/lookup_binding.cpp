#include "library/lookup_binding.h"

#include <QComboBox>
#include <QLineEdit>

#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/lookup_combo.h"

namespace {

std::vector<widgets::grid_column> grid_columns(const lookup_kind& k) {
    std::vector<widgets::grid_column> out;
    for (const lookup_column& c : k.columns) {
        widgets::grid_column g;
        g.name = c.name;
        g.caption = c.caption;
        g.width = c.width;
        g.visible = c.visible;
        out.push_back(g);
    }
    return out;
}

const lookup_kind& kind_of(const lookup_lists& lists, const QString& kind) {
    const lookup_kind* k = lists.catalogue().find(kind);
    if (!k) throw std::invalid_argument("unknown look-up kind " + kind.toStdString());
    return *k;
}

QWidget* screen_of(QObject* o) {
    QWidget* w = qobject_cast<QWidget*>(o);
    return w ? w->window() : nullptr;
}

}  // namespace

void bind_lookup(widgets::lookup_combo* box, lookup_lists& lists, session_state& session, const QString& kind) {
    const lookup_kind& k = kind_of(lists, kind);
    box->set_columns(grid_columns(k));
    box->set_display_column(k.display_column);
    box->set_value_column(k.value());
    if (session.conn) box->set_rows(lists.rows(*session.conn, session.company, kind));
    QObject::connect(box, &widgets::lookup_combo::opened, box, [box, &lists, &session, kind] {
        guarded(screen_of(box), QStringLiteral("lookup"), [&] {
            if (!session.conn) return;
            if (lists.refresh(*session.conn, session.company, kind)) {
                const QString typed = box->currentText();
                box->set_rows(lists.rows(*session.conn, session.company, kind));
                box->setEditText(typed);
            }
        });
    });
}

void bind_lookup(widgets::grid_drop_down* list, lookup_lists& lists, session_state& session, const QString& kind) {
    const lookup_kind& k = kind_of(lists, kind);
    list->set_columns(grid_columns(k));
    list->set_value_column(k.value());
    if (session.conn) list->set_rows(lists.rows(*session.conn, session.company, kind));
    QObject::connect(list, &widgets::grid_drop_down::opened, list, [list, &lists, &session, kind] {
        guarded(nullptr, QStringLiteral("lookup"), [&] {
            if (session.conn && lists.refresh(*session.conn, session.company, kind))
                list->set_rows(lists.rows(*session.conn, session.company, kind));
        });
    });
}

void require_in_list(widgets::lookup_combo* box, QWidget* screen, const QString& column, const QString& message) {
    box->set_leave_check([box, screen, column, message] {
        const QString col = column.isEmpty() ? box->display_column() : column;
        int found = -1;
        if (value_in_list(box->rows(), col, box->currentText(), true, &found)) {
            if (found >= 0 && box->position() != found) {
                const QString typed = box->currentText();
                box->set_position(found);
                box->setEditText(typed.trimmed());
            }
            return true;
        }
        active_prompts().message(screen, message.isEmpty() ? not_in_list_text() : message);
        return false;
    });
}

void require_in_list(QComboBox* box, QWidget* screen, const QString& message) {
    if (!box->lineEdit()) return;  // a box that cannot be typed into holds only its items
    QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, box, [box, screen, message] {
        const QString typed = box->currentText().trimmed();
        if (typed.isEmpty() || box->findText(typed) >= 0) return;
        active_prompts().message(screen, message.isEmpty() ? not_in_list_text() : message);
        box->setFocus();
    });
}

void require_in_list(widgets::grid_drop_down* list, const QString& column, QWidget* screen,
                     std::function<void(int)> found, std::function<void()> blank, const QString& message) {
    list->set_validate([list, column, screen, found, blank, message](const QString& typed) {
        int at = -1;
        if (typed.trimmed().isEmpty()) {
            if (blank) blank();
            return true;
        }
        if (value_in_list(list->rows(), column, typed, false, &at)) {
            list->find_equal(column, typed);
            if (found) found(list->position());
            return true;
        }
        list->set_position(list->rows().empty() ? -1 : 0);
        active_prompts().message(screen, message.isEmpty() ? not_in_list_text() : message);
        return false;
    });
}
