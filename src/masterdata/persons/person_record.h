#pragma once

#include <QString>
#include <vector>

// One person of `file_person` (natural or legal) with the satellite rows saved with it.
namespace masterdata::persons {

enum class person_kind { natural = 1, legal = 2 };

struct person_phone {
    QString tel;
    QString mahal;  // where the number rings
    int radif = 0;  // position in the phone list, counted from 0 (gaps allowed)
};

struct person_indicator {
    QString shakhes;      // the indicator (text of coded list 72)
    QString description;  // the person's value of it
};

struct person_item {
    QString part;    // item code (`number` of `stock_part`)
    QString attach;  // remark
    qint64 fee = 0;  // the person's price, whole rials
    QString part_name;  // the item's name, shown only (not stored with the person)
};

// A contact person of a legal person (`file_person_member`).
struct person_member {
    QString sex, laghab, name, family, samat, inner_tel, tel_new;
    int radif = 0;
    QString tel{};  // the number's first column, written empty (`tel_new` holds the number)
};

// The columns of `file_person` that the person screens own, named as the table names them.
struct person_record {
    person_kind kind = person_kind::natural;
    QString serial;
    QString date;
    QString name, family, laghab, sex, tob;
    QString char_name;  // first character of the family name, kept for the suite's name lists
    int active = 1;
    int kharej = 0;
    int dollat = 0;
    QString shenaseh, economy, sabat, person, nagsh;
    QString address, post_code, ostan, city, mantageh, nahiyeh, tabag, shoghol, artabat, faliat, bakhsh;
    QString mobile, fax1, fax2, fax3, e_mail, internet, attach;
    QString hasab;
    QString person_sale;
    int matrix = 0;
    qint64 atabar = 0, atabar2 = 0, atabar3 = 0, atabar4 = 0, atabar5 = 0;
    QString atabar_date = QStringLiteral("    /  /  ");

    std::vector<person_phone> phones;
    std::vector<person_indicator> indicators;
    std::vector<person_item> items;
    std::vector<person_member> members;  // legal persons only
};

}  // namespace masterdata::persons
