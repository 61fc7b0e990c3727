#pragma once

// A small company for the voucher generator tests: a chart of accounts, a sales centre, a buyer,
// the sales settings, and helpers that insert invoices, returns, their lines and additions.

#include <QVariantMap>

#include "../masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"

namespace vouchers_test {

// Inserts one row given as column → value.
void insert(db::connection& c, const QString& table, const QVariantMap& values);

// Creates the tables and fills the chart, centre "01", buyer "10" (detail "5001"), agent "20"
// (detail "5002"), project "P1" and the sales settings.
void create_company(db::connection& c);

// A sales invoice (kind 1) or a return (kind 5 or 7) of buyer "10" on centre "01".
void add_document(db::connection& c, qint64 serial, int no_sanad, qint64 sum_amount, qint64 sum_amount_f,
                  const QVariantMap& more = {});
void add_line(db::connection& c, qint64 serial, int no_sanad, int radif, qint64 amount, const QVariantMap& more = {});
// An addition item definition and its application on a document.
void add_addition_item(db::connection& c, const QString& serial, const QVariantMap& values);
void apply_addition(db::connection& c, qint64 document, int no_sanad, const QString& item, qint64 amount);

}  // namespace vouchers_test
