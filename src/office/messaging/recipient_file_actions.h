#pragma once

// The list-file buttons that the SMS, e-mail and fax screens share: `update` saves the recipients
// grid as a list file in the export folder, `find` appends the rows of a chosen list file. And
// the user box `list_carbar` of the SMS and fax logs.

#include <QString>
#include <functional>

#include "office/messaging/recipient_file.h"

class QLineEdit;
class QWidget;

namespace db {
class row_set;
}
namespace widgets {
class data_grid;
class lookup_combo;
}

namespace office {

struct list_file_kind {
    QString prefix;          // "SMS_file", "email_file", "fax_file"
    QString address_field;   // "tel", "email", "fax"
    QString address_column;  // the grid's column of the address
    QString subject_column;  // the grid's column of the text ("" when the grid has none)
};

void save_recipient_list(QWidget* owner, widgets::data_grid* grid, const list_file_kind& kind);
void load_recipient_list(QWidget* owner, QLineEdit* path_box, const list_file_kind& kind,
                         const std::function<void(const listed_recipient&)>& add);

// The log's user box `list_carbar`: a list of two columns, "سريال" and "نام", showing the name.
widgets::lookup_combo* log_user_box(QWidget* parent);
void fill_log_users(widgets::lookup_combo* box, const db::row_set& users);
// The serial of the user chosen in the box; 0 (every user) while its text is blank, -1 (no user)
// for a text that is no listed name.
int log_user_serial(const widgets::lookup_combo* box);

}  // namespace office
