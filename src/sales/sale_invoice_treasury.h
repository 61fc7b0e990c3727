#pragma once

// The cash and cheque documents that settle a sales invoice: the settlement rows
// (`nagad_sanad_factor`) whose `zavlin` holds the invoice's printed number, with the treasury
// document line, its cash box or account and its person, as the treasury list of the invoice
// shows them, and the totals received and paid.

#include <QString>
#include <vector>

namespace db {
class connection;
}

namespace sales {

struct invoice_treasury_row {
    qint64 sum_pay = 0;  // shown in the paid column
    qint64 sum_res = 0;  // shown in the received column
    QString situation;   // the cheque state's name ('' for state 0)
    QString bank, person, date, no;
    qint64 serial = 0;  // the treasury document's serial
    int no_sanad = 0;   // its kind: 1 cash receipt, 2 cash payment, 3 cheque receipt, 4 cheque payment
};

struct invoice_treasury_list {
    std::vector<invoice_treasury_row> rows;  // by date
    qint64 total_received = 0, total_paid = 0;
};

// The name of a cheque state (`situation`); '' for 0 and unknown states.
QString cheque_state_name(int situation);

// The documents settling the sales invoice numbered `factor` (compared as exact text) in the
// current fiscal year: the documents settling it (receipts as received, payments as paid) and the
// received cheques passed on (`vagozar` 1, state 7, as paid); cancelled documents and lines whose
// cash box or account is missing are left out. A cheque given back (state 6) shows its amount as
// paid. An empty number lists nothing.
//
// A sales return is linked the same way under its own marks: `no_kharid_zavlin` -1, and `year` 0
// for a return of a current-year invoice, -1 for one of an earlier year's sale.
//
// A purchase invoice (`purchase`) is linked by its serial in `kharid` instead: `factor` is then
// the serial written as a whole number.
struct treasury_link {
    int no_kharid_zavlin = 0;  // 0 a sales invoice, -1 a sales return
    int year = 0;
    bool purchase = false;
};
invoice_treasury_list invoice_treasury_documents(db::connection& c, int company, const QString& factor,
                                                 treasury_link link = {});

}  // namespace sales
