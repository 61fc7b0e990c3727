#pragma once

// The automatic accounting voucher of a new final sales invoice: which lines it posts under the
// company's posting pattern, with which accounts and amounts, and the refusals when an account
// is missing. The store asks for the lines before it writes anything (a refusal then stops the
// save with nothing written) and, inside its save transaction once the invoice has its serial,
// turns them into a voucher request for the voucher writer it was handed.
//
//   auto lines = sales::sale_voucher_lines(conn, invoice, settings.sale);   // may throw refusal
//   ... numbering, writing the invoice ...
//   auto n = vouchers->write(conn, sales::sale_voucher_request(invoice, lines, user_name, user_serial));
//   sale_book.hasab := n.paygir; audit row of the sales side with sale_voucher_usage_text(n, invoice)

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "documents/voucher_writer.h"
#include "sales/sale_invoice_record.h"

namespace db {
class connection;
class row_set;
}

namespace sales {

struct sale_setup;  // sales/sale_settings.h

// The second part of every refusal of the voucher lines.
QString voucher_refusal_tail();

// The voucher lines of the invoice, in the order the pattern builds them: the buyer, the
// discount, the sales (one line on the invoice's centre, or one per invoice line under the
// pattern "نوع چهارم"), the prepayment ("نوع دوم") and the additions and deductions in their
// order. Amounts come from the invoice's totals as the rules worked them out: `sum_amount` (the
// lines' amounts), `sum_amount_f` (the amount payable), the lines' discounts, `pish_par` and the
// additions' amounts. The buyer's ledger account is the invoice's `moein` when not blank, else
// the setting `moein1`. Reads the buyer's detail account (`file_person`), the centres' accounts
// (`center`) and the additions' accounts and rates (`sale_add_menus`) of the invoice's company.
// Throws `refusal` (the message and the control to focus) when the invoice has no amount or an
// account is missing; db::db_error on a failed read. Lines with both amounts 0 are kept here.
std::vector<documents::voucher_line_request> sale_voucher_lines(db::connection& c, const sale_invoice& invoice,
                                                                const sale_setup& setup);
// The same in two steps, for a caller that runs the reads beside reads of its own
// (connection::query_all, one round trip on PostgreSQL): the reads, then the lines from the rows
// they gave, in their order.
std::vector<std::pair<QString, std::vector<QVariant>>> sale_voucher_reads(const sale_invoice& invoice,
                                                                          const sale_setup& setup);
std::vector<documents::voucher_line_request> sale_voucher_lines(const sale_invoice& invoice, const sale_setup& setup,
                                                                std::vector<db::row_set> read);

// The voucher request for the stored invoice (its serial fixed, its number as the user typed it,
// which the explanations and the usage-log text show): the lines that are a
// pure debit, in order, then those that are a pure credit, in order (a line with both amounts 0,
// or both not 0, is left out), each explained by the invoice and linked to it by `sale`; the
// header's remarks, station "سند فروش", the voucher dated as the company's latest voucher; and
// the usage-log row of the accounting side.
documents::voucher_request sale_voucher_request(const sale_invoice& invoice,
                                                const std::vector<documents::voucher_line_request>& lines,
                                                const QString& user_name, qint64 user_serial);

// The explanation of every line: "بابت فاکتور فروش به شماره سريال " and the invoice's serial, its
// number, its date and the buyer's name.
QString sale_voucher_line_text(const sale_invoice& invoice);

// The usage-log text of a posted invoice, the same in the sales and the accounting logs.
QString sale_voucher_usage_text(const documents::voucher_number& voucher, const sale_invoice& invoice);

}  // namespace sales
