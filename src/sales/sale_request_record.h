#pragma once

// A customer purchase request as plain data: the header row of `sale_request` and its lines in
// `sale_request_radif`, with the names the screens show beside the codes. Field names are the
// tables' column names.

#include <QString>
#include <vector>

#include "platform/core/money.h"
#include "sales/sale_invoice_record.h"

namespace sales {

struct sale_request_line {
    qint64 radif = 0;  // the grid position counted from 1 (gaps where a row had no item)
    QString part, part_name;
    core::quantity quantity;  // requested, two decimals when stored
    qint64 carton = 0;
    core::quantity fee;  // unit price, two decimals when stored
    core::money amount, takhfif_s, takhfif;
    core::quantity quantity_ok;  // approved; every save writes 0
    QString center, projeh, gharar, description;
    QString expire_date = empty_date();
    QString tolid_date = empty_date();
    QString lot_number;
};

struct sale_request {
    int company = 0;
    qint64 serial = 0;
    QString date = empty_date();
    QString person, person_name;  // the customer
    qint64 no_person = 0;         // the customer's kind (1 natural)
    QString person_sale, person_sale_name;  // the sales agent
    qint64 no_person_sale = 0;              // the agent's kind
    QString center_sale, center_name;       // the selling centre
    QString stock, stock_name;              // the warehouse
    QString attach;
    QString tasvihe1, tasvihe2, tasvihe3;  // payment, delivery time, delivery place
    bool batel = false;
    bool tayid = false;
    qint64 final = 0;
    QString person_ok, person_save;
    bool control_red = false, control_green = false;
    qint64 factor = 0;  // the pro-forma issued from it
    std::vector<sale_request_line> lines;
};

}  // namespace sales
