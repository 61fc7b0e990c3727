#pragma once

#include <QString>
#include <vector>

namespace db {
class connection;
}

// The entries of the persons base-data launcher and the right each needs.
namespace masterdata::persons {

struct base_entry {
    QString caption;  // the leaf's caption
    QString screen;   // the list editor it opens
    int list = 0;     // the coded list it edits
};
const std::vector<base_entry>& base_entries();

// Whether the user may open the entry: one of the user's rows of the company names the entry
// ("اطلاعات پايه - " and the caption, compared without the letter kaf in either form) with a
// right of the persons area ("menu_file...").
bool may_open_base_entry(db::connection& c, int user_serial, int company, const QString& caption);

inline const QString base_no_access =
    QStringLiteral(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد ");

}  // namespace masterdata::persons
