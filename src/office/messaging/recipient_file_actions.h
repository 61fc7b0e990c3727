#pragma once

// The list-file buttons that the SMS, e-mail and fax screens share: `update` saves the recipients
// grid as a list file in the export folder, `find` appends the rows of a chosen list file.

#include <QString>
#include <functional>

#include "office/messaging/recipient_file.h"

class QLineEdit;
class QWidget;

namespace widgets {
class data_grid;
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

}  // namespace office
