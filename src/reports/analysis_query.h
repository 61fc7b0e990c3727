#pragma once

#include <QHash>
#include <QString>

#include "platform/db/row_set.h"
#include "reports/doc_summary_query.h"
#include "reports/query/grouped_read.h"
#include "reports/report_filter.h"

namespace db {
class connection;
class dialect;
}

// The sales value-added-tax and discount analyses: per invoice, per item and per buyer views of
// the final, not cancelled sales invoices (and, for the tax, the sales returns) of a period,
// filtered by the report frame's panel.
namespace reports {

// The report frame's filter panel: serial and printed-number ranges, the period, the buyer, the
// agent and the sales centre (codes of the picked rows).
struct frame_filters {
    QString date_from, date_to;
    QString serial_from, serial_to;  // the number at the start of the text; 0 when none
    QString factor_from, factor_to;  // printed numbers, compared as text
    QString person, agent, center;
    QString in_out;  // the purchase screens' nature box, in place of the centre
};

// The frame's clauses over `s` (the document header) after the screen's fixed part; a date that
// cannot be read is refused at its box.
report_filter frame_condition(const frame_filters& f);

// The number at the start of a typed text ("12ab" gives 12, "ab" gives 0).
qint64 leading_number(const QString& text);

struct vat_result {
    db::row_set invoices, items, buyers;                        // sales invoices
    db::row_set return_invoices, return_items, return_buyers;  // sales returns, amounts negated
};
// Documents that carry tax or levy (`sum_arzesh` <> 0). The per-invoice and per-item views read
// only documents with lines; the per-buyer view reads the headers alone.
vat_result run_sale_vat(db::connection& c, int company, const frame_filters& f);

// The purchase tax analysis: final, not cancelled purchase invoices (kind 2) that carry tax or
// levy, per invoice, per item and per seller; the invoices' other charges (`sum_sayer`) show as
// `sum_takhfif`. The invoice rows also carry their kind `no_sanad`, for the invoice button.
vat_result run_kharid_vat(db::connection& c, int company, const frame_filters& f);

struct discount_result {
    db::row_set invoices, items, buyers;
};
discount_result run_sale_discounts(db::connection& c, int company, const frame_filters& f);

// The reads the purchase tax and the discount analyses run through the grouped-read engine, before
// their sums are shown as the views show them (for a test): the invoices that have lines, named;
// the lines' sums per item code; the documents' sums per buyer (seller) code.
struct analysis_reads {
    query::document_list invoices;
    query::grouped_read items, buyers;
};
analysis_reads purchase_tax_reads(const db::dialect& d, int company, const frame_filters& f);
analysis_reads discount_reads(const db::dialect& d, int company, const frame_filters& f);

// The analyses as their screens open them: each invoice view's first `rows` invoices with the
// count and the exact total of each summed column of every invoice, the items and buyers
// (sellers) views whole; then the invoices after those read, in the same order with the same
// values as the whole views of run_kharid_vat, run_sale_discounts and run_sale_vat.
// The sales tax analysis opens both of its invoice views so (the invoices and the returns).
enum class invoice_analysis { kharid_vat, discount, sale_vat, sale_vat_returns };
inline constexpr int analysis_page_rows = 500;
struct invoice_page {
    db::row_set rows;
    qint64 count = 0;
    QHash<QString, QString> totals;  // by the view's column, decimal texts
};
struct analysis_opening {
    invoice_page invoices;
    db::row_set items, buyers;
};
// Of the purchase tax or the discount analysis.
analysis_opening open_analysis(db::connection& c, invoice_analysis k, int company, const frame_filters& f,
                               int rows = analysis_page_rows);
invoice_page first_invoices(db::connection& c, invoice_analysis k, int company, const frame_filters& f,
                            int rows = analysis_page_rows);
struct vat_opening {
    invoice_page invoices, return_invoices;
    db::row_set items, buyers, return_items, return_buyers;
};
vat_opening open_sale_vat(db::connection& c, int company, const frame_filters& f, int rows = analysis_page_rows);
// `count` invoices (count < 0: every one) after `place` (the serials of the rows read so far).
db::row_set invoices_after(db::connection& c, invoice_analysis k, int company, const frame_filters& f,
                           const summary_place& place, int count);

// The exact sum of a column of a row set, as a decimal text.
QString column_total(const db::row_set& rows, const QString& column);

}  // namespace reports
