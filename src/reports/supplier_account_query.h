#pragma once

#include <QString>
#include <memory>

#include "library/rights_guard.h"
#include "platform/db/row_set.h"
#include "reports/query/grouped_read.h"

namespace db {
class connection;
}

// The suppliers' accounts of the purchase side up to a date: what was bought on the invoices,
// withheld as legal deductions, returned, received and paid, and the balance owed to the
// supplier (sum_mandeh = sum_amount_f + sum_res − sum_pay − sum_return − sum_menus). Treasury
// lines count through their settlement links to the purchase invoices; with the notes option
// cheques not yet cashed count as well; with a next fiscal year's database, its returns (kind
// 6) and its links of year −1 to this year's invoices are added.
namespace reports {

struct supplier_options {
    QString date_to;
    bool with_notes = false;  // "با اسناد دريافتني و پرداختني"
};

// Whether a linked treasury line counts as received or paid (at most one of the two).
struct supplier_line_side {
    bool received = false, paid = false;
};
supplier_line_side supplier_side(int no_sanad, int situation, int vagozar, bool with_notes);

struct supplier_totals {
    QString mandeh = QStringLiteral("0"), res = QStringLiteral("0"), pay = QStringLiteral("0"),
            menus = QStringLiteral("0"), returned = QStringLiteral("0"), factor = QStringLiteral("0");
};

struct supplier_summary {
    // One row per supplier with an unsettled purchase invoice, ordered by family, name and
    // title: sum_mandeh, person_name, person, no_person, char_name, sum_amount_f, sum_menus,
    // sum_return, sum_res, sum_pay (exact decimal texts).
    db::row_set rows;
    supplier_totals totals;
};

supplier_summary run_supplier_summary(db::connection& c, int company, const supplier_options& o,
                                      db::connection* next = nullptr);
// The grouped read of the suppliers' sums run_supplier_summary runs.
query::grouped_read supplier_summary_read(const db::dialect& d, int company, const supplier_options& o);

// Every final, uncancelled purchase invoice of the supplier up to the date, settled or not, by
// serial: sum_mandeh, serial, factor, date, person_name, person, no_person, money_ok, date_pool,
// char_name, sum_amount_f, sum_menus, sum_return, sum_res, sum_pay.
db::row_set run_supplier_invoices(db::connection& c, int company, const QString& person, const supplier_options& o,
                                  db::connection* next = nullptr);

// The returns of one invoice (kind 8; kind 6 of the next year), by serial: year_sanad, serial,
// factor, date, person_name, person, no_person, money_ok, date_pool, char_name, sum_amount_f
// (absolute), old_year (0 or −1).
db::row_set run_supplier_returns(db::connection& c, int company, const QString& person, const QString& factor,
                                 const supplier_options& o, int fiscal_year, db::connection* next = nullptr);

// The treasury lines that settle one invoice, by date: year_sanad, sum_res, sum_pay, serial,
// no_sanad, babat, no, date, resead_date, no_kharid_zavlin, year, kharid_sanad, bank_name,
// person_name, situation_name. A line without its cash box or bank account row is left out.
db::row_set run_supplier_treasury(db::connection& c, int company, qint64 invoice, const supplier_options& o,
                                  int fiscal_year, db::connection* next = nullptr);

// The settlement list: final, uncancelled purchase invoices up to the date with what remains on
// each, as the supplier's invoice list works it out.
struct settlement_filters {
    supplier_options options;
    QString person;            // supplier's code; empty: all
    QString agent;             // purchase agent's code (`person_sale`); empty: all
    int money_ok = -1;         // 1 settled only, 0 unsettled only, -1 both
    qint64 serial_from = 0;    // 0: no bound
    qint64 serial_to = 0;
    QString sort = QStringLiteral("serial");  // serial, factor, date, stock, person, sum_mandeh, sum_amount_f
};

// The invoices in the chosen order: serial, factor, date, stock, person_name, person, no_person,
// money_ok, date_pool, char_name, sum_amount_f, sum_menus, sum_return, sum_res, sum_pay,
// sum_mandeh.
db::row_set run_settlement(db::connection& c, int company, const settlement_filters& f, db::connection* next = nullptr);

// The user's marks on a calculated list, written back in one transaction. Before writing, the
// invoices are worked out again inside the transaction: when one of them changed its settlement
// mark or its remaining amount since the list was calculated (another user's save, a new payment
// or return), nothing is written and the changed serials are returned, so the user can calculate
// again. A settled invoice keeps its remaining amount as text in `money_check`; an unsettled one
// the empty text.
struct settlement_mark {
    qint64 serial = 0;
    bool settled = false;
    int money_ok_read = 0;   // as the calculation read it
    QString mandeh_read;     // as the calculation worked it out
};
// The marks change purchase invoices: only for a user who may change purchases (`rights`).
std::vector<qint64> save_settlement(db::connection& c, int company, const rights_guard& rights,
                                    const settlement_filters& f, const std::vector<settlement_mark>& marks,
                                    db::connection* next = nullptr);

// The unsettled purchase invoices up to the date (or, with `only_ok`, the settled ones: a zero
// remaining amount or the settlement mark), in serial order, with the columns of the settlement
// list and the totals of the listed rows.
struct unsettled_result {
    db::row_set rows;
    supplier_totals totals;
};
unsettled_result run_unsettled(db::connection& c, int company, const settlement_filters& f, bool only_ok,
                               db::connection* next = nullptr);

// The same list read a page at a time: the calculation works out every invoice's remaining
// amount (the totals and the count of the listed rows) and keeps what it worked them out with, so
// that a page of its rows is read later, on any connection to the database, as run_unsettled
// lists them. The screen reads pages of unsettled_page_rows.
inline constexpr int unsettled_page_rows = 500;
class unsettled_pages {
public:
    supplier_totals totals;
    int count() const;
    // `count` rows of the list from the `from`th (0 first; count < 0: every row from there).
    db::row_set rows(db::connection& c, int from, int count) const;
    // What the pages are read with, as the calculation left it.
    struct state;

private:
    std::shared_ptr<const state> state_;
    friend unsettled_pages unsettled_list(db::connection&, int, const settlement_filters&, bool, db::connection*);
    friend unsettled_pages settlement_pages(db::connection&, int, const settlement_filters&, db::connection*);
};
unsettled_pages unsettled_list(db::connection& c, int company, const settlement_filters& f, bool only_ok,
                               db::connection* next = nullptr);
// The settlement list in serial order read the same way: every invoice of the filter, settled or
// not (no totals), its pages the rows run_settlement lists in that order.
unsettled_pages settlement_pages(db::connection& c, int company, const settlement_filters& f,
                                 db::connection* next = nullptr);

// The purchase returns up to the date (kind 8, and kind 6 of earlier years' purchases; with
// `only_old_year` kind 6 only), by serial: serial, factor, date, person_name, person, no_person,
// char_name, money_ok, date_pool, sum_amount_f (absolute), old_year (0 or −1), sum_res, sum_pay,
// sum_mandeh (sum_amount_f − sum_res + sum_pay), no_sanad. Treasury links count when they settle
// a return (`no_kharid_zavlin` −1) of the year the return's kind names (0 for kind 8, −1 for kind
// 6). Unsettled ones by default, the settled ones with `only_ok`; the totals are those of the
// listed rows (returned, res, pay, mandeh).
unsettled_result run_unsettled_returns(db::connection& c, int company, const settlement_filters& f, bool only_ok,
                                       bool only_old_year);

// The unsettled lists of both sides as printed. An invoice row's `situation` reads "تسويه شده" for
// an invoice marked settled and "مرجوعي" for one of total 0 that is not; for both the received,
// paid and remaining amounts print as 0, so that they add nothing to the totals.
db::row_set printed_invoice_rows(const db::row_set& shown);
// A return row's `old_year_text` reads "بله" for a return of an earlier year's invoice.
db::row_set printed_return_rows(const db::row_set& shown);

}  // namespace reports
