#pragma once

// Goods and purchase requests raised from the cartable's request sheet: a document of the
// warehouse side (`stock_request`, referred as kind 20) or of the purchase side
// (`kharid_request`, kind 23), written with its lines, action-log row, referrals, inbox rows and
// usage rows in one transaction.

#include <QString>
#include <QStringList>
#include <vector>

#include "office/office_send.h"

namespace office {

struct request_line {
    QString part{}, quantity{}, center{}, projeh{}, gharar{}, description{};
};

// The item codes and names, and whether centre, project and contract are required on every line.
struct line_rules {
    bool centre = false, project = false, contract = false;
};
line_rules required_fields(const office_context& ctx, bool purchase);

struct goods_request {
    bool purchase = false;  // a purchase request; otherwise a goods request
    QString unit, person;   // requesting unit and person
    std::vector<request_line> lines;
    QString description;
    line_rules required;  // as read when the screen opened
};

// The lists of a panel: with the user's active control row only its unit and person (chosen);
// otherwise every requesting person and the units of coded list 22.
struct requester_lists {
    QStringList units, persons;
    bool fixed = false;  // the control row chose both
};
requester_lists requesters(const office_context& ctx, bool purchase);

// The checks of the panel and its lines (by the required fields the request carries), then of
// the subject and recipients; throws refusal. A line's refusal names no box to focus.
void check_goods_request(const office_context& ctx, const goods_request& r, const QString& subject,
                         const std::vector<referral_row>& rows);

// Writes the request and refers it. Returns the request's serial.
qint64 send_goods_request(const office_context& ctx, const goods_request& r, const QString& subject,
                          const std::vector<referral_row>& rows);

}  // namespace office
