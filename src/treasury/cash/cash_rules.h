#pragma once

// The rules of a cash document that need no database: the checks of its fields before a save,
// with their Persian messages, the sum of its settlement rows, and the texts of its voucher.

#include <QString>
#include <optional>
#include <vector>

#include "library/refusal.h"
#include "treasury/cash/cash_record.h"

namespace treasury {

// A refusal of the cash save: the reason, two carriage returns and the closing line.
QString with_refusal_line(const QString& reason);

// The checks of the fields answer a refusal whose focus names the control to correct (the
// controls of the cash screens).
// The centre the user is confined to must be named.
std::optional<refusal> refuse_centre(const cash_document& doc, const QString& user_center);
// The description holds at most 100 characters.
std::optional<refusal> refuse_babat(const cash_document& doc);
// Date, collection date, person, amount, account and the foreign-currency fields, in that order.
std::optional<refusal> refuse_header(const cash_document& doc);
// The amount box of the document's kind (`mmoney_res`, `mmoney_pay`).
QString amount_box(int kind);
// The invoice settlement rows (sales and purchases, of any year) may not add up to more than the
// document amount.
std::optional<QString> refuse_settlement_total(const cash_document& doc);

// The sum of the document's sales and purchase settlement rows; a row stored with both a sales and
// a purchase invoice counts once.
core::money settlement_total(const cash_document& doc);

// For each settlement line, the index of the line it is stored with in one row, or -1: a sales
// (statement) line and a purchase (petty-cash) line that name each other as partners and agree in
// amount, year and return mark, each pair once.
std::vector<int> joined_settlements(const cash_document& doc);

// The description of both voucher lines: the description, the serial, the leaf number and the
// date, each number after one extra blank.
QString voucher_explain(const cash_document& doc, qint64 serial, qint64 barg);

// A code's text when its numeric value is not 0, else empty (centre and project on voucher lines).
QString code_unless_zero(const QString& code);

}  // namespace treasury
