#pragma once

// Reads of one production card (`tolid_generate`) for its view: the header with the names of its
// product, its two warehouses and its centre, and the project and machine names looked up by
// code. Cards are written by the production program that shares the database; nothing here
// writes. Values are bound.

#include <QString>
#include <optional>

namespace db {
class connection;
}

namespace stock {

struct production_card {
    qint64 serial = 0, tolid = 0, quantity = 0, pert = 0, choice = 0;
    QString date, expire_date, lot_number, gharar, attach, description, final;
    QString part_name, stock_name, stock_pert_name, center_name, projeh_name, machine_name;
    bool batel = false, control_red = false, control_green = false;
    // The standard and actual cost as the view shows them: whole units with thousands
    // separators, empty for 0.
    QString standard, tamam;
};

// Whether the company has a card numbered `serial` (the production-card buttons' check).
bool production_card_exists(db::connection& c, int company, qint64 serial);

// The first card of the company whose production sheet number (`tolid`) is `tolid`; nullopt when
// there is none.
std::optional<production_card> load_production_card(db::connection& c, int company, qint64 tolid);

// A project or machine name by its code: the trimmed name of the one matching row of the
// company; empty for an unset code ('' or '0'), no row or more than one.
QString project_name(db::connection& c, int company, const QString& code);
QString machine_name(db::connection& c, int company, const QString& code);

}  // namespace stock
