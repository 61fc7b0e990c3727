#pragma once

// The automatic accounting voucher and warehouse receipt of a new final purchase invoice. The
// store asks for the voucher lines before it writes anything (a missing account refuses the save
// with nothing written) and reads what the receipt needs of the items before it takes the
// numbering lock; inside its transaction, once the invoice has its serial, it hands the requests
// built here to the voucher and slip writers the program installed.
//
//   auto lines = purchase::kharid_voucher_lines(conn, invoice, settings, facts);  // may throw refusal
//   ... numbering, writing the invoice ...
//   auto v = vouchers->write(conn, purchase::kharid_voucher_request(invoice, lines, user, user_serial));
//   auto s = slips->write(conn, purchase::kharid_receipt_request(invoice, khadamat, bills, user, user_serial));

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "documents/stock_slip_writer.h"
#include "documents/voucher_writer.h"
#include "masterdata/base_data/kharid_settings.h"
#include "purchase/kharid_invoice_record.h"
#include "purchase/kharid_invoice_rules.h"
#include "sales/sale_invoice_slip.h"

namespace db {
class connection;
class row_set;
}  // namespace db

namespace purchase {

// The voucher lines of the invoice under the purchase setting `no_sanad` ("نوع اول": the
// intermediate purchase account; "نوع سوم": each line's item account), then the vendor's credit
// and the open additions and deductions, in the order they are built (debits and credits mixed).
// Another setting gives no lines (no voucher). Reads the vendor's detail account and, for
// "نوع سوم", the items' accounts. Throws `refusal` when the invoice has no amount or an account
// is missing.
std::vector<documents::voucher_line_request> kharid_voucher_lines(
    db::connection& c, const kharid_invoice& inv, const masterdata::base_data::kharid_settings& settings,
    const kharid_facts& facts);
// The same with the vendor's row read already, for a caller that reads it beside reads of its
// own: `vendor` holds the rows of kharid_vendor_read.
std::pair<QString, std::vector<QVariant>> kharid_vendor_read(const db::connection& c, const kharid_invoice& inv);
std::vector<documents::voucher_line_request> kharid_voucher_lines(
    db::connection& c, const kharid_invoice& inv, const masterdata::base_data::kharid_settings& settings,
    const kharid_facts& facts, const db::row_set& vendor);

// The voucher request for the stored invoice (its serial fixed): the lines that are a pure debit
// in order, then those that are a pure credit in order (lines with both amounts 0 are left out),
// each explained by the invoice and linked to it by `kharid`; station "سند خريد", dated as the
// company's latest voucher, with the usage-log row of the accounting side.
documents::voucher_request kharid_voucher_request(const kharid_invoice& inv,
                                                  const std::vector<documents::voucher_line_request>& lines,
                                                  const QString& user_name, qint64 user_serial);
QString kharid_voucher_line_text(const kharid_invoice& inv);
QString kharid_voucher_usage_text(const documents::voucher_number& v, qint64 invoice_serial);

// What the receipt reads of the items before the lock: the bills of materials of the lines'
// goods (items of `facts` with `khadamat` 0; unless the purchase setting `product` is 1).
sales::slip_item_facts read_receipt_item_facts(db::connection& c, const kharid_invoice& inv,
                                               const masterdata::base_data::kharid_settings& settings,
                                               const kharid_facts& facts);

// The invoice the receipt is made from: the written invoice with the remarks, the four delivery
// texts and the lines' expiry and production dates as the screen gave them.
kharid_invoice kharid_receipt_source(const kharid_invoice& written, const kharid_invoice& screen);

// The receipt request of the stored invoice: the goods lines (those whose service flag in
// `khadamat`, one per line with an item, is "0"), numbered from 0, each received as its own item
// or, with a bill of materials, as its parts (two levels); its unit serials; `barg` the sheet
// number setting of the warehouse (1 to 3 counted by the writer, any other value sheet 1). Each
// line carries its fee in whole rials as the purchase price its item records: `last_kharid` takes
// the fee of the item's last line and `max_kharid` rises to the highest.
documents::slip_request kharid_receipt_request(const kharid_invoice& written, const std::vector<QString>& khadamat,
                                               const sales::slip_item_facts& facts, qint64 barg,
                                               const QString& user_name, qint64 user_serial);
QString kharid_receipt_usage_text(qint64 receipt, qint64 invoice_serial);        // the purchase side's row
QString kharid_receipt_stock_usage_text(qint64 receipt, qint64 invoice_serial);  // the warehouse side's row

}  // namespace purchase
