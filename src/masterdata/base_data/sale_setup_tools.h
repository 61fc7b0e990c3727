#pragma once

#include "masterdata/master_context.h"

// The batch tools of the sales settings screen that work on the company's documents.
namespace masterdata::base_data {

// The last and highest sale price of every sold item from the final sales invoices; needs the
// right of the sales settings.
void recalculate_sale_prices(const master_context& ctx);

// The points of every sales-invoice line: the whole number of its item's attribute "امتياز"
// (0 without one), in one transaction. An attribute that is no whole number, or an item with
// two such attributes, fails the whole recalculation with a db_error naming the item. Needs the
// right of the sales settings.
void recalculate_points(const master_context& ctx);

// Writes the standard workbook from which sales invoices are imported (the header row of its
// 25 columns, text columns in text format) into `folder`, under the name "Velmor_Zavlin", a
// random number from 0 to 999 and ".xlsx". Returns the file's path, or throws db_error with a
// Persian message when the file cannot be written.
QString write_sale_import_workbook(const QString& folder);

// Recalculates the credit approvals of the company's sales invoices and not yet converted
// pro-formas by the settings' credit method, holder by holder, each document approved while
// the holder's remaining credit covers it; with the audit row, in one transaction. Returns the
// refusal when the settings name no method (nothing is changed then).
QString recalculate_credit_approvals(const master_context& ctx);

// Removes every credit approval of the company's sales invoices and pro-formas with the audit
// row, in one transaction.
void delete_credit_approvals(const master_context& ctx);

}  // namespace masterdata::base_data
