#pragma once

// Reads of one warehouse receipt or issue for its review screens: the header with the names of
// its person and warehouse, the lines in `radif` order with their item, centre and project names
// and their unit serials joined per column, the action history, the referrals, and the company's
// stock settings that the screens show columns and captions by. Values are bound; nothing is
// written except the company's settings row when it is missing.

#include <QString>
#include <optional>
#include <vector>

#include "documents/document_referrals.h"
#include "documents/stock_slip_writer.h"
#include "platform/core/money.h"

namespace db {
class connection;
}

namespace stock {

struct warehouse_line {
    qint64 radif = 0;
    QString part, part_name, center, center_name, projeh, projeh_name;
    qint64 request_number = 0;
    core::quantity quantity;  // `i_quantity` of a receipt, `o_quantity` of an issue
    QString expire_date, tolid_date, lot_number, gharar, dabir, no_dabir, dish, dish_serial, description;
    // The line's unit serials, each column's values joined by ";" in `radif` order.
    QString serial_in, serial_out, date1, date2, attach;
};

struct warehouse_document {
    documents::slip_kind kind = documents::slip_kind::receipt;
    qint64 serial = 0;
    QString date, attach, in_out, station, person, person_name, stock, stock_name;
    QString final;
    int no_person = 0;
    bool control_red = false, control_green = false, batel = false, aslah = false;
    qint64 ataf = 0, tolid = 0, barg = 0, kharid_zavlin = 0;
    int no_kharid_zavlin = 0;
    // Transport fields.
    QString num_distribute, num_gomrok, date_distribute, car_driver, num_barnameh, name_driver, no_car, name_barnameh;
    std::vector<warehouse_line> lines;
    core::quantity total_quantity() const;
};

// The document of `kind` and `serial` in `company`; nullopt when it has no header or no line
// (a document is shown only with its lines).
std::optional<warehouse_document> load_warehouse_document(db::connection& c, int company, documents::slip_kind kind,
                                                          qint64 serial);

bool warehouse_document_exists(db::connection& c, int company, documents::slip_kind kind, qint64 serial);

// Whether the company has a trade document (`sale_book`) numbered `serial` of one of `kinds`.
bool trade_document_exists(db::connection& c, int company, qint64 serial, const std::vector<int>& kinds);

// One row of the document's action log (`stock_sanad_save`, kind 6 receipt, 7 issue).
struct warehouse_action {
    QString carbar, amal, zaman;
};
std::vector<warehouse_action> warehouse_history(db::connection& c, int company, documents::slip_kind kind,
                                                qint64 serial);

// One referral of the document in the office automation (`dabir_auto_arja`, 18 receipt, 19 issue).
using warehouse_referral = documents::document_referral;
std::vector<warehouse_referral> warehouse_referrals(db::connection& c, int company, documents::slip_kind kind,
                                                    qint64 serial);

// What the review screens take from the company's `stock_setup` row (created when missing).
struct warehouse_view_settings {
    QString title_red, title_green, dish_name, dish_name2;
    // Captions of the eight transport fields; unset where the settings row has no such column.
    std::optional<QString> takmil[8];
    bool dish = false, center = false, projeh = false, expire_date = false, gharar = false, dabir = false;
    // `dish` set to anything but 0 (the requests show the attributes then; the slips only at 1).
    bool dish_not_zero = false;
};
warehouse_view_settings read_warehouse_view_settings(db::connection& c, int company);

// Kind codes of the document in the tables that point at it.
int action_log_kind(documents::slip_kind kind);  // `stock_sanad_save`: 6, 7
int automation_kind(documents::slip_kind kind);  // `dabir_auto_arja`: 18, 19
int picture_kind(documents::slip_kind kind);     // `pictures`: 8, 9

}  // namespace stock
