#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "library/rights_guard.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"

// What remains on each sales invoice and return: the invoice total less the receipts linked to
// it, plus the payments linked to it, less its legal deductions and the returns that name it.
// Every computation reads the documents with bound values and keeps its rows to itself (no work
// table); the rows of other fiscal years come from their own databases, opened for reading only.

namespace accounting {

// The filters of the invoice computations. Empty texts and zero bounds set no condition.
struct unsettled_filter {
    QString date;             // closing date: documents dated up to it count
    bool with_sanad = false;  // also cheques not yet cashed (received in states 1 and 2, issued in state 0)
    QString person;           // buyer's code
    QString agent;            // sales agent's code (`person_sale`)
    QString center;           // cost centre's code
    int money_ok = -1;        // 1 settled marks only, 0 unsettled marks only, -1 both
    qint64 serial_from = 0, serial_to = 0;
};

// The final, not cancelled sales invoices of one fiscal year up to the date, settled or not, by
// date and printed number: serial, factor, date, person_name, person_sale_name, person,
// no_person, money_ok, date_pool, char_name, center, stock, sum_amount_f, sum_menus,
// sum_return, sum_res, sum_pay, sum_mandeh (whole rials) and year (`fiscal_year`).
//
// The receipts and payments are the settlement links of the invoice's year (link year 0) whose
// number is the invoice's, whatever the link's kind; a link counts once however many lines its
// treasury document has. The returns are the buyer's final returns of the invoice's number (kind
// 7). `later` are the following years' databases (missing ones left out): their links of year −1
// and their returns of earlier years' invoices (kind 5) count as well.
db::row_set invoice_balances(db::connection& c, int company, const unsettled_filter& f, int fiscal_year = 0,
                             const std::vector<db::connection*>& later = {});

// The unsettled-invoice list over the fiscal years listed (each year once, whatever the list
// repeats): every year read on its own database of `server` (the session's year on `own`), with
// the two following years' databases when the server has them, rows of all years by date and
// printed number. The years whose database could not be read are named in `failed`.
struct unsettled_years {
    db::row_set rows;
    QStringList failed;
};
unsettled_years invoice_balances_years(db::connection& own, int own_year, const db::connection_params& server,
                                       const QStringList& years, int company, const unsettled_filter& f);

// Which invoices the list shows: the open ones (remaining amount not 0 and no settled mark), the
// settled ones (remaining amount 0 or the mark), or all.
enum class settled_view { open, settled, all };
bool view_accepts(settled_view v, qint64 mandeh, int money_ok);
// Whether a buyer of initial `char_name` is kept by the letter ("همه" or empty: every letter;
// "ك" both forms of kaf).
bool initial_accepts(const QString& letter, const QString& char_name);

// The totals of a list's amount columns, as whole rials.
struct invoice_totals {
    qint64 amount = 0, menus = 0, returned = 0, res = 0, pay = 0;
    qint64 mandeh() const { return amount - res + pay - menus - returned; }
};

// The unsettled-invoice list worked out once and its rows made as they are needed: each row's
// figures and what it shows are held compactly (the texts of a year once each), so that a list
// of a million invoices is counted and totalled whole and shown a page at a time. Its rows are
// those of invoice_balances_years, in the same order, row for row.
class invoice_listing {
public:
    QStringList failed;  // the years whose database could not be read

    // Every row of the list, whatever the view.
    int size() const;
    // The positions of the rows the view and the initial letter keep, in the list's order.
    std::vector<int> kept(settled_view v, const QString& letter = {}) const;
    invoice_totals totals(const std::vector<int>& at) const;
    // The rows at the positions at[from] .. at[from + count - 1] (count < 0: to the end), with the
    // columns of invoice_balances.
    db::row_set rows(const std::vector<int>& at, int from, int count) const;
    // Every row, in the list's order.
    db::row_set rows() const;

    struct state;

private:
    std::shared_ptr<const state> state_;
    friend invoice_listing invoice_listing_years(db::connection&, int, const db::connection_params&,
                                                 const QStringList&, int, const unsettled_filter&);
    friend db::row_set invoice_balances(db::connection&, int, const unsettled_filter&, int,
                                        const std::vector<db::connection*>&);
    friend struct settlement_listing settlement_list_pages(db::connection&, int, const unsettled_filter&, const QString&,
                                                          db::connection*);
};
// The rows a screen shows at once and reads as it needs more.
inline constexpr int invoice_page_rows = 500;
invoice_listing invoice_listing_years(db::connection& own, int own_year, const db::connection_params& server,
                                      const QStringList& years, int company, const unsettled_filter& f);

// The rows of `rows` the view and the initial letter keep ("همه" or empty: every letter; "ك"
// both forms of kaf).
db::row_set shown_invoices(const db::row_set& rows, settled_view v, const QString& letter);

// The totals of a list's amount columns (those the rows have).
invoice_totals totals_of(const db::row_set& rows);

// The settlement list: `invoice_balances` of the session's year (and of the next year when given)
// with the mark and serial filters, re-sorted by `sort` (serial, factor, date, stock, center,
// person, sum_mandeh, sum_amount_f; anything else keeps the serial order).
db::row_set settlement_list(db::connection& c, int company, const unsettled_filter& f, const QString& sort,
                            db::connection* next = nullptr);
// The same list worked out once, its rows made a page at a time: `listing.rows(order, from,
// count)` are the rows of settlement_list from the `from`th.
struct settlement_listing {
    invoice_listing listing;
    std::vector<int> order;
};
settlement_listing settlement_list_pages(db::connection& c, int company, const unsettled_filter& f, const QString& sort,
                                         db::connection* next = nullptr);

// The user's marks on a calculated settlement list, written back in one transaction. Before
// writing, the list is worked out again inside the transaction: when an invoice changed its mark
// or its remaining amount since the list was calculated (another user's save, a new receipt or
// return), nothing is written and the changed serials are returned. A settled invoice keeps its
// remaining amount as text in `money_check`, an unsettled one the empty text.
struct settlement_mark {
    qint64 serial = 0;
    bool settled = false;
    int money_ok_read = 0;  // as the calculation read it
    qint64 mandeh_read = 0;
};
// Only a user who may change sales data (`MENU_SALE_UPDATEABLE`) marks invoices settled.
std::vector<qint64> save_settlement_marks(db::connection& c, int company, const rights_guard& rights,
                                          const unsettled_filter& f, const std::vector<settlement_mark>& marks,
                                          db::connection* next = nullptr);

// The final sales invoices of the date range with lines in a foreign currency, one row per
// invoice and currency, by buyer: serial, factor, date, person_name, person, no_person,
// char_name, no_dollar, money_ok, sum_amount_f (the lines' currency amount), sum_res and sum_pay
// (the currency of collected treasury lines of that currency whose document is linked to the
// invoice's serial, each line once), sum_mandeh = amount − received + paid, as exact decimal
// texts. With `only_ok` the invoices marked settled only.
struct currency_filter {
    QString date1, date2;
    bool only_ok = false;
    QString person;
};
db::row_set currency_balances(db::connection& c, int company, const currency_filter& f);

// The final sales returns up to the date (kind 7, and kind 5 of earlier years' sales; with
// `only_old_year` kind 5 only), one row per returned invoice number, buyer and kind, by number:
// sum_mandeh (returned + received − paid), sum_res, sum_pay, sum_amount_f (the returned amount,
// positive), person_name, old_year (0 for kind 7, −1 for kind 5), factor, person, no_person,
// char_name. Links count when they settle a return (`no_kharid_zavlin` −1) of the number, with
// the year the kind names (0 for kind 7, −1 for kind 5); settled rows stay in the list.
struct returns_filter {
    QString date;
    bool with_sanad = false;
    QString person, agent;
    bool only_old_year = false;
};
db::row_set return_balances(db::connection& c, int company, const returns_filter& f);

}  // namespace accounting
