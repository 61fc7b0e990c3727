#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/money.h"
#include "platform/db/numbering_steps.h"

namespace db {
class connection;
}

namespace documents {

// Kinds of warehouse document (`no_sanad` of `stock_book`).
enum class slip_kind { receipt = 1, issue = 2 };

// One line of a warehouse document as a document asks for it: one item and its quantity.
// Quantities are positive; the kind of the slip says the direction.
struct slip_line_request {
    qint64 radif = 0;  // position of the trade line that causes it, counted from 0
    QString part;      // item code
    core::quantity quantity;
    QString center;
    QString projeh;
    QString expire_date = QStringLiteral("    /  /  ");
    QString tolid_date = QStringLiteral("    /  /  ");
    QString lot_number;
    core::money dollar;
    QString no_dollar;
    qint64 dollar_convert = 0;
    QString description;
    QString dish;
    QString dish_serial;
    QString gharar;
    qint64 request_number = 0;
    qint64 dabir = 0;
    QString no_dabir;
    // Receipts only: the unit price and amount written as `i_fee`/`fee` and `i_amount`/`amount`;
    // the unit price keeps the decimals of the trade line it comes from.
    core::quantity fee;
    core::money amount;
    // When set, the item's `last_sale` becomes this price and its `max_sale` is raised to it.
    std::optional<core::money> sale_price;
    // When set, the item's `last_kharid` becomes this price and its `max_kharid` is raised to it.
    std::optional<core::money> purchase_price;
};

// One unit serial of a line (`stock_book_serial`).
struct slip_serial_request {
    QString serial_in;
    QString serial_out;
    QString date1 = QStringLiteral("    /  /  ");
    QString date2 = QStringLiteral("    /  /  ");
    QString attach;
    QString part;
    qint64 radif = 0;        // position of the unit within its line, from 1
    qint64 radif_sanad = 0;  // position of its line, counted from 1
};

// What the writer gave the slip.
struct slip_number {
    qint64 serial = 0;
    qint64 barg = 0;
};

// A whole warehouse document written for a trade document.
struct slip_request {
    int company = 0;
    slip_kind kind = slip_kind::issue;
    QString date;
    QString attach;
    QString person;
    QString stock;  // warehouse code
    QString in_out;  // nature of the movement, such as "فروش"
    QString station;
    QString person_save;  // the user's name
    qint64 user_serial = 0;  // the user's serial, for the usage-log row
    qint64 kharid_zavlin = 0;  // serial of the trade document
    int no_kharid_zavlin = 0;  // 0 an invoice, 1 a return
    int masraf = 0;
    qint64 ataf = 0;
    // The sheet number; unset: numbered by the company's stock setting `barg`.
    std::optional<qint64> barg;
    QString num_barnameh;
    QString num_distribute;
    QString name_driver;
    QString num_gomrok;
    QString date_distribute = QStringLiteral("    /  /  ");
    QString car_driver;
    std::vector<slip_line_request> lines;
    std::vector<slip_serial_request> serials;
    // The text of the usage-log row of the stock side (`stock_carbar_control`, action "دريافت"),
    // made from the numbers the slip got; no row when unset.
    std::function<QString(const slip_number&)> usage_text;
};

// The stock slip writer, handed in by the program so that the document areas do not link the
// stock area. Every call runs on the caller's connection inside the caller's open transaction
// (it throws db::db_error otherwise, and on any failed statement, which dooms that transaction):
// a document and its slip are stored or rolled back together.
class stock_slip_writer {
public:
    virtual ~stock_slip_writer() = default;

    // Numbers and writes one slip: header, lines, unit serials, the items' running quantities
    // (lowered by an issue, raised by a receipt) and sale and purchase prices, the action-log
    // row, the usage-log row when asked, and the stamp of the item list. A request without lines
    // writes nothing and answers a zero number.
    virtual slip_number write(db::connection& c, const slip_request& request) = 0;

    // The numbering locks write() takes for `request` and what it reads under them, for a
    // document that takes them in a round trip of its own beforehand (db::lock_and_read's
    // `later`); empty when the writer names none.
    virtual db::locks_and_reads numbering_ahead(const db::connection& c, const slip_request& request) const {
        (void)c;
        (void)request;
        return {};
    }

    // Writes many slips as write() writes each, in this order, numbered one after the other; for
    // a batch of documents. A writer may do it in fewer statements; the rows are the same.
    virtual std::vector<slip_number> write_many(db::connection& c, const std::vector<slip_request>& requests) {
        std::vector<slip_number> out;
        out.reserve(requests.size());
        for (const slip_request& r : requests) out.push_back(write(c, r));
        return out;
    }

    // Removes the company's slip of this kind and serial (header, lines, unit serials) and gives
    // its items back the quantities it moved. Serials of other slips stay as they are. Answers
    // whether a slip was there.
    virtual bool remove(db::connection& c, int company, slip_kind kind, qint64 serial) = 0;
};

}  // namespace documents
