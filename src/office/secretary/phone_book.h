#pragma once

// The phone book: the company's persons by name, initial letter, classification and relation,
// with a person's numbers, details and a firm's staff. Reads only; every value is bound.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace office {

// The letter index: "همه" and the 33 initials, in order.
const QStringList& phone_book_letters();
// Whether a stored initial belongs to the index letter (both kafs for "ك"; "همه": every one).
bool initial_matches(const QString& letter, const QString& char_name);

// The persons list: `serial`, `name` (family, name and title trimmed and joined by blanks),
// `no_person`, `char_name`, by name. With `filtered`, only active persons, and those of the
// classification and relation when given.
db::row_set phone_book_persons(db::connection& c, int company, bool filtered, const QString& tabag = {},
                               const QString& artabat = {});

struct phone_book_details {
    QString city, address, post_code, internet, e_mail, attach;
    std::vector<std::pair<QString, QString>> tels;  // (tel, mahal)
    std::vector<QStringList> staff;                 // tel, inner_tel, samat, family, name, laghab, sex
};
phone_book_details phone_book_person(db::connection& c, int company, const QString& serial);

}  // namespace office
