#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/db/row_set.h"

// Handing the listed persons to the fax, SMS and e-mail screens. The list of recipients is
// kept in the running program for the channel's send screen, which takes it when it opens
// (each session has its own; nothing is shared between users through the server).
namespace masterdata::persons {

enum class channel { fax, sms, email };

struct recipient {
    QString serial;
    QString name;     // title, first name and family name with single blanks between
    QString address;  // fax dial text, mobile number or e-mail address
    QString subject;  // SMS only: empty
};

// The right a channel needs (`MENU_AMKAN_FAX`, `MENU_AMKAN_SMS`, `MENU_AMKAN_EMAIL`).
QString channel_right(channel ch);
// The screen that sends on the channel (`fax_form`, `sms_form`, `email_form`).
QString channel_screen(channel ch);
inline const QString no_access = QStringLiteral(" امکان دسترسي نداريد ");

// The recipients of a result list: every person with an address for the channel, in order.
std::vector<recipient> recipients_of(const db::row_set& rows, channel ch);

// The hand-over between the person screens and the send screens.
class recipient_handover {
public:
    static recipient_handover& instance();
    // Replaces the waiting list of the channel.
    void put(channel ch, std::vector<recipient> list);
    // Takes (and clears) the waiting list of the channel; empty when none waits.
    std::vector<recipient> take(channel ch);
    bool waiting(channel ch) const;

private:
    std::vector<recipient> lists_[3];
    bool set_[3] = {false, false, false};
};

}  // namespace masterdata::persons
