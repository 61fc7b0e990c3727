/*
 * Connects the grids of the messaging screens to recipient list files and supplies the user box of
 * the logs. Saving gathers the grid's rows, checks that there is something to save and a folder to
 * put it in, asks the user, then writes the file; loading passes each row of a chosen file to the
 * screen's own callback. Errors end here as a notice to the user.
 */
#include "office/messaging/recipient_file_actions.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>

#include "library/find_file.h"
#include "library/jalali_calendar.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/row_set.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_column.h"
#include "platform/widgets/lookup_combo.h"

namespace office {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

}  // namespace

// Uses the session's connection for the server time that goes into the file name, so a failure to
// read that time is reported like a failed write.
void save_recipient_list(QWidget* owner, widgets::data_grid* grid, const list_file_kind& kind) {
    session_state& s = current_session();
    std::vector<listed_recipient> rows;
    for (int i = 0; i < grid->row_count(); ++i) {
        listed_recipient r{kind.subject_column.isEmpty() ? QString() : grid->text(i, kind.subject_column),
                           grid->text(i, QStringLiteral("person_name")), grid->text(i, kind.address_column)};
        // A row with only a subject is dropped; a name or an address is enough to keep it.
        if (!r.person_name.trimmed().isEmpty() || !r.address.trimmed().isEmpty()) rows.push_back(r);
    }
    if (rows.empty()) {
        active_prompts().notice(owner, u(" اطلاعاتي مشخص نشده است ... "));
        return;
    }
    if (s.export_folder.trimmed().isEmpty()) {
        active_prompts().notice(owner, u(" محلي براي انتقال فايلها در نظر گرفته نشده است لطفا به فرم تعريف كاربر مراجعه نماييد "));
        return;
    }
    if (!active_prompts().yes_no(owner, u(" آيا شما مطمئن هستيد ..... ادامه "))) return;
    QString path;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        path = save_recipient_file(s.export_folder, kind.prefix, kind.address_field, server_now_jalali(*s.conn), rows);
        QApplication::restoreOverrideCursor();
    } catch (...) {
        // The override cursor is a stack, so both the normal and the failing path must take off
        // the one that was set.
        QApplication::restoreOverrideCursor();
        active_prompts().notice(owner, u(" اشکالي در ذخيره اطلاعات وجود دارد "));
        return;
    }
    active_prompts().notice(owner, u(" فايل ") + QDir::toNativeSeparators(path) + u(" ذخيره شد "));
}

void load_recipient_list(QWidget* owner, QLineEdit* path_box, const list_file_kind& kind,
                         const std::function<void(const listed_recipient&)>& add) {
    const QString path = find_file_path(owner, find_file::kind::xml);
    path_box->setText(path);
    try {
        // A cancelled choice takes the same way out as an unreadable file. The file is read whole
        // before the first `add`, so a file that is not a list adds no rows.
        if (path.isEmpty()) throw std::runtime_error("no file chosen");
        for (const listed_recipient& r : load_recipient_file(path, kind.address_field)) add(r);
    } catch (...) {
        active_prompts().notice(owner, u(" اشکالي در انتخاب فايل وجود دارد "));
        return;
    }
    active_prompts().notice(owner, u(" اطلاعات منتقل گرديد "));
}

widgets::lookup_combo* log_user_box(QWidget* parent) {
    auto* box = new widgets::lookup_combo(parent);
    box->setObjectName(QStringLiteral("list_carbar"));
    // The hidden `company` column matches the third field of the rows from message_log_users.
    box->set_columns({widgets::make_column("serial", QStringLiteral("سريال"), 70),
                      widgets::make_column("name", QStringLiteral("نام"), 200),
                      widgets::make_column("company", QString(), 0, false)});
    box->set_display_column(QStringLiteral("name"));
    box->set_value_column(QStringLiteral("serial"));
    return box;
}

void fill_log_users(widgets::lookup_combo* box, const db::row_set& users) {
    box->set_rows(users);
    // Clears selection and text together, so that log_user_serial starts at 0, meaning every user.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

int log_user_serial(const widgets::lookup_combo* box) {
    if (box->currentText().trimmed().isEmpty()) return 0;
    return box->position() < 0 ? -1 : box->value().toInt();  // a name not listed matches no row
}

}  // namespace office
