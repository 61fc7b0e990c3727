#pragma once

// A sales (or purchase) line with every member a lines grid shows set to a value of its own, and those members
// as text, for the round trips of the invoice screens' lines descriptions.

#include <QString>
#include <QStringList>

#include "sales/sale_invoice_record.h"

namespace sales_test {

template <class Line = sales::sale_invoice_line>
Line every_member_line() {
    const auto q = [](const char* t) { return *core::quantity::parse(QString::fromLatin1(t)); };
    Line l;
    l.part = QStringLiteral("P1");
    l.part_name = QStringLiteral("پيچ");
    l.quantity = q("2.5");
    l.carton = q("1.5");
    l.fee = q("1000");
    l.amount = core::money::from_rials(2500);
    l.takhfif = core::money::from_rials(100);
    l.center = QStringLiteral("C1");
    l.projeh = QStringLiteral("J1");
    l.expire_date = QStringLiteral("1404/01/01");
    l.tolid_date = QStringLiteral("1402/12/01");
    l.lot_number = QStringLiteral("L9");
    l.dollar = q("3.25");
    l.no_dollar = QStringLiteral("دلار");
    l.dollar_convert = 42000;
    l.gharar = QStringLiteral("G7");
    l.dabir = 12;
    l.no_dabir = QStringLiteral("نامه");
    l.dish = QStringLiteral("ظرف");
    l.dish_serial = QStringLiteral("DS4");
    l.description = QStringLiteral("توضيح");
    if constexpr (requires { l.amtiyaz; }) l.amtiyaz = 5;
    return l;
}

// The members every_member_line() sets, as text.
inline QStringList shown_members(const sales::sale_invoice_line& x) {
    return {x.part,        x.part_name,  x.quantity.format(-1, false), x.carton.format(-1, false),
            x.fee.format(-1, false), QString::number(x.amount.rials()), QString::number(x.takhfif.rials()),
            x.center,      x.projeh,     x.expire_date, x.tolid_date, x.lot_number, x.dollar.format(-1, false),
            x.no_dollar,   QString::number(x.dollar_convert), x.gharar, QString::number(x.dabir), x.no_dabir,
            x.dish,        x.dish_serial, x.description, QString::number(x.amtiyaz)};
}

}  // namespace sales_test
