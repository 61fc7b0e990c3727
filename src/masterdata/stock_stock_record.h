#pragma once

#include <QString>
#include <QStringList>

#include "library/field_types.h"

namespace masterdata {

// One warehouse of `stock_stock`.
struct stock_stock_record {
    QString serial;  // code, left-padded with "0" to three characters
    QString name;
    QString calculate;      // main issue-costing method (its caption)
    QString calculate_sec;  // second method, may be empty
    QString attach;
    QString moein;  // ledger account number
    QString taf;    // detail account number
    // Running totals kept by the warehouse documents; read, never written by this screen.
    record_money debit;
    record_money credit;
};

// The issue-costing methods in list order; the second list offers all but the last.
inline QStringList costing_methods() {
    return {QStringLiteral("ميانگين"),           QStringLiteral("FIFO"),          QStringLiteral("LIFO"),
            QStringLiteral("في استاندارد"),      QStringLiteral("في آخرين خريد"), QStringLiteral("في با مشخصه"),
            QStringLiteral("ميانگين بدون اماني")};
}
inline QStringList second_costing_methods() {
    return costing_methods().mid(0, 6);
}

}  // namespace masterdata
