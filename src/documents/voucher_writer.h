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

// One line of an accounting voucher as a document asks for it. The writer splits the ledger
// code into its level parts and writes the lines in the order given, numbered from 1; which
// lines a document posts, and in which order, is the document's own rule.
struct voucher_line_request {
    QString moein;  // ledger account code
    QString taf;    // detail account code, may be empty
    core::money debit;
    core::money credit;
    QString center;
    QString projeh;
    QString gharar;
    QString explain;  // cut to the column's 100 characters by the writer
    // Links from the line back to the document that posted it; 0 or empty when unused.
    qint64 sale = 0;
    qint64 kharid = 0;
    qint64 nagad = 0;
    qint64 no_nagad = 0;
    qint64 anbar = 0;
    qint64 no_anbar = 0;
    qint64 dabir = 0;
    QString no_dabir;
    QString check_number;
    int no_kharid_zavlin = 0;
    // Foreign-currency amount, its kind and the exchange rate; empty when unused.
    core::quantity dollar;  // with its decimals, as the line's column keeps them
    QString no_dollar;
    core::money dollar_change;
};

// What the writer gave the voucher.
struct voucher_number {
    qint64 serial = 0;
    qint64 paygir = 0;  // tracking number: the value a document keeps in its `hasab` column
    qint64 radif_date = 0;
    QString date;
};

// A whole voucher: its header values and its lines. The writer numbers it (serial, tracking
// number `paygir`, running number within its date `radif_date`) inside the caller's transaction.
struct voucher_request {
    int company = 0;
    // The voucher date; unset: the date of the company's latest voucher, or the empty date
    // "    /  /  " when the company has none (how the automatic vouchers of trade documents are dated).
    std::optional<QString> date;
    QString attach;   // remarks
    QString station;  // the kind of source, such as "سند فروش"
    int no_sanad = 1;
    QString person_save;  // the user's name
    qint64 user_serial = 0;  // the user's serial, for the usage-log row
    // The serial that the company's first voucher takes in place of 1 (`first_sanad` of
    // `hasab_setup`); unset: 1.
    std::optional<qint64> first_serial;
    int copy = 1;  // the header's `copy` column
    // The line's `number` carries "/" after the ledger code even when there is no detail code.
    bool slash_always = false;
    // How the ledger part (`number3`) is cut from an account code: by the company's `col_width` as
    // stored (3 without a settings row), by it as stored with no cut without a settings row (0:
    // `number3` empty, `number4` from the second character), or three characters when `col_width`
    // is 3 and four otherwise.
    enum class code_cut { stored_width, stored_width_else_none, three_else_four };
    code_cut cut = code_cut::stored_width;
    // The running number within the date (`radif_date`): the date's highest + 1, or the number of
    // the company's vouchers of that date + 1.
    enum class day_number { highest_plus_one, count_plus_one };
    day_number radif_date = day_number::highest_plus_one;
    bool log_action = true;  // the action-log row "انتقال" of the voucher
    // The tracking number of a voucher of the company that takes the lines; 0 (or a number no
    // voucher has) makes a new voucher. That voucher's header stays as it is but for its `copy`,
    // raised by one, and the lines follow its own.
    qint64 into_paygir = 0;
    std::vector<voucher_line_request> lines;
    // The text of the usage-log row of the accounting side (`hasab_carbar_control`, action
    // "دريافت"), made from the numbers the voucher got; no row when unset.
    std::function<QString(const voucher_number&)> usage_text;
};

// The accounting voucher writer, handed in by the program so that the document areas do not link
// the accounting area. Every call runs on the caller's connection inside the caller's open
// transaction (it throws db::db_error otherwise, and on any failed statement, which dooms that
// transaction): a document and its voucher are stored or rolled back together.
class voucher_writer {
public:
    virtual ~voucher_writer() = default;

    // Numbers and writes one voucher (header, lines, the action-log row and, when asked, the
    // usage-log row). A request without lines writes nothing and answers a zero number.
    virtual voucher_number write(db::connection& c, const voucher_request& request) = 0;

    // The numbering locks write() takes for `request` and what it reads under them, for a
    // document that takes them in a round trip of its own beforehand (db::lock_and_read's
    // `later`); empty when the writer names none.
    virtual db::locks_and_reads numbering_ahead(const db::connection& c, const voucher_request& request) const {
        (void)c;
        (void)request;
        return {};
    }

    // Removes the company's voucher with this serial: its header and its lines. Serials of other
    // vouchers stay as they are. Answers whether a voucher was there.
    virtual bool remove(db::connection& c, int company, qint64 serial) = 0;
};

}  // namespace documents
