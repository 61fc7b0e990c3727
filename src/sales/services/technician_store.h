#pragma once

// The technicians list (`sale_pas_person`): per company, the names of the people who carry out
// service jobs. The list is edited as a whole and written as a whole: a save replaces the
// company's rows with the names on the screen, in one transaction, after checking that nobody
// changed the stored list since it was read. Writing it takes the purchase side's update right
// (MENU_KHARID_UPDATEABLE), checked here whatever the screen's button allowed.

#include <QString>
#include <QStringList>
#include <optional>

#include "library/rights_guard.h"
#include "platform/db/row_set.h"
#include "sales/services/service_store_base.h"

namespace db {
class connection;
}

namespace services {

struct technician_list {
    QStringList names;    // as shown: a row that stands for a person shows the person's name
    QString fingerprint;  // of the stored rows, for the save's comparison
};

class technician_store {
public:
    technician_store(db::connection& c, int company, rights_guard rights = {})
        : c_(c), company_(company), rights_(std::move(rights)) {}

    technician_list load();
    // The employees offered by the name drop-down (`name`: name and family), by name.
    db::row_set employees();
    // Refuses without the update right, and a name given twice (check_technicians); when the stored rows no longer match
    // `fingerprint`, asks `ask` first (No: nothing written, none). Empty names are not stored.
    // Gives the fingerprint of the rows it wrote, against which the next save compares.
    std::optional<QString> save(const QStringList& names, const QString& fingerprint, const ask_user& ask);

private:
    QString stored_fingerprint();

    db::connection& c_;
    int company_;
    rights_guard rights_;
};

}  // namespace services
