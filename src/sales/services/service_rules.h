#pragma once

// The checks of the service documents before they are written, and the small rules the screens
// and stores share. No widgets, no SQL: what needs the database (whether an item exists) is
// asked through a function the caller gives.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "library/refusal.h"
#include "sales/services/service_records.h"

namespace services {

// A refusal that names the faulty grid row (from 0).
class row_refusal : public refusal {
public:
    row_refusal(QString message, QString focus, int row) : refusal(std::move(message), std::move(focus)), row_(row) {}
    int row() const { return row_; }

private:
    int row_;
};

// True for a date box left empty ("    /  /  ", blanks or the bare separators).
bool blank_date(const QString& date);

// A typed whole number: blanks and group separators dropped, blank = 0; nullopt when the text is
// not a whole number (a fraction, letters).
std::optional<qint64> whole_number(const QString& typed);

// The number a range box's text starts with (digits after leading blanks; 0 when none).
qint64 leading_whole_number(const QString& typed);

// A service request: not approved, dated, with a requester and at least one line, every line
// with an item number naming an item (`item_known`). Throws refusal / row_refusal.
void check_service_request(const service_request& r, const std::function<bool(const QString&)>& item_known);

// A service sheet's header: dated, with a requester and a service kind; every part used with a
// whole quantity; every line with an item number naming an item (`item_known`, when given), so
// that a line whose item left the item master is never dropped unseen by the save.
void check_service_sheet(const service_sheet& s, const std::function<bool(const QString&)>& item_known = {});

// A periodic-service plan: at least one service date, every date a valid Solar Hijri date, a
// customer and an item.
void check_periodic_plan(const periodic_plan& p);

// The technicians list: no name twice (texts compared as they stand, blank rows not counted).
void check_technicians(const QStringList& names);

// The finalising range: refused when the start date comes after the end date.
void check_finalise_range(const QString& from, const QString& to);

// Whether a line of a sheet or request grid is written: request lines need an item number,
// sheet lines an item number and a name.
bool request_line_written(const service_item_line& l);
bool sheet_item_written(const service_item_line& l);
bool sheet_part_written(const service_part_line& l);


}  // namespace services
