#pragma once

// The requests of the cartable's request sheet: leave, mission, advance, loan, money and the
// general request. Each is a plain struct of what its panel holds; the checks refuse with the
// panel's messages, the text is the first-person sentence the recipients read, and the send
// writes the request row together with its work item (office_send.h) in one transaction.

#include <QString>
#include <vector>

#include "office/office_send.h"
#include "platform/core/money.h"

namespace office {

enum class request_kind { leave, advance, loan, general, mission, money, goods, purchase };

struct request_panel {
    request_kind kind = request_kind::leave;
    QString person;       // personnel code (the profile's)
    QString person_name;  // the employee's name, empty when the code has none
    QString type;         // leave, mission, advance or loan kind
    QString days, hours, minutes;
    QString date1 = QStringLiteral("    /  /  "), date2 = QStringLiteral("    /  /  ");
    QString amount;       // as typed, with or without grouping
    QString instalments;
    QString centre_name, centre_code, project_name, project_code, contract;
    QString description;
};

// The right column of the profile for a request tab and the message without it.
QString request_right_message(request_kind k);
bool request_allowed(const automation_profile& p, request_kind k);
// " دسترسي به فرمهاي درخواست نداريد " with its second line: the user has no profile.
QString no_profile_message();

// The panel's own checks (before the subject and recipients); throws refusal with the focus.
void check_request(const request_panel& p);
// The subject and recipient checks of the request sheet (the loan's wording differs).
void check_request_sheet(request_kind k, const QString& subject, const std::vector<referral_row>& rows);
// The refusal of a referral row without a recipient, which names no box to focus.
QString blank_recipient_message();
// The request text as stored with the work item, and as the confirmation shows it.
QString request_text(const request_panel& p, const QString& user_name);
QString confirmation_text(const request_panel& p, const QString& user_name);

// Sends the request: its row, its work item, referrals, usage rows and files. Returns the
// request's serial and the item.
struct sent_request {
    qint64 serial = 0;
    sent_item item;
};
sent_request send_request(const office_context& ctx, const request_panel& p, const QString& subject,
                          const std::vector<referral_row>& rows, const std::vector<attached_file>& files,
                          const QString& profile_person);

// A number typed into a panel box: digits only after dropping thousands separators; 0 for none.
qint64 panel_number(const QString& text);
// A count typed into a panel box (days, hours, minutes, instalments): the digits it starts with,
// so that "1,2" gives 1; 0 for none.
qint64 count_number(const QString& text);
// The money request's amount: the box's number to the nearest whole rial, a half to the even
// neighbour ("12.6" gives 13, "2.5" gives 2); 0 for text that is no number.
qint64 rounded_amount(const QString& text);
// A goods or purchase request line's quantity: the cell's number to two decimals, a half to the
// even neighbour ("2.125" gives 2.12); 0 for text that is no number.
core::quantity line_quantity(const QString& text);

}  // namespace office
