#pragma once

#include <QString>
#include <vector>

#include "accounting/draft_voucher.h"
#include "accounting/sale_voucher_build.h"
#include "platform/core/money.h"

namespace db {
class connection;
class row_set;
}  // namespace db

// The purchase and the purchase-return voucher builds: the listed documents are read in a few
// bulk statements (kharid_voucher_sources.cpp), then turned into draft lines here without
// touching the database. The draft is edited, summarised and posted by the one draft-voucher
// window and post of the sales generators.

namespace accounting {

// One listed line of a purchase document, with its item's two purchase accounts.
struct kharid_source_line {
    qint64 radif = 0;
    QString part;
    core::money amount;  // as stored (a return's amounts may be negative)
    QString projeh, gharar, no_dollar, no_dabir, dish_serial;
    core::quantity dollar;  // the foreign-currency amount with its decimals
    qint64 dabir = 0;
    QString item_moein1, item_taf1;  // the item's cost account for incoming documents
    QString item_moein6, item_taf6;  // the item's purchase account
};

// A purchase invoice (kind 2) or return (kinds 6, 8) with its listed lines and its additions.
struct kharid_source_document {
    qint64 serial = 0;
    int no_sanad = 2;
    QString person, person_name, moein, center, in_out, factor, date;
    core::money sum_amount, sum_amount_f;
    QString vendor_detail;  // `hasab` of the vendor; empty when the vendor is unknown
    std::vector<kharid_source_line> lines;
    std::vector<source_addition> additions;
};

struct kharid_voucher_settings {
    QString moein1, taf1;  // purchase intermediary account
    QString moein2, taf2;  // purchase-return intermediary account
    QString moein3;        // vendor account of documents without one
    int taf_person = 0, taf_person2 = 0;
    QString no_sanad;  // the posting method chosen last
};
kharid_voucher_settings read_kharid_voucher_settings(db::connection& c, int company);
// Remembers the posting method (shared by the purchase and the purchase-return generators).
void store_kharid_method(db::connection& c, int company, const QString& method);

// The listed documents in the order the opener lists them. `returns`: kinds 6 and 8, else kind 2.
// When the listed rows carry a line number (`radif`) only the listed lines are taken; otherwise
// (a list of whole documents) every line of each document. `progress` is told the documents read
// of those listed before each block is read; what it throws stops the read (which writes nothing).
std::vector<kharid_source_document> read_kharid_sources(db::connection& c, int company, const db::row_set& listed,
                                                        bool returns, const library::progress_report& progress = {});

// The purchase voucher draft by method 1 to 3. `mquvan`: the debit lines carry the last six
// characters of the line's `dish_serial` as second detail.
draft_voucher build_kharid_draft(const std::vector<kharid_source_document>& docs, const kharid_voucher_settings& s,
                                 int method, bool mquvan, int col_width);

// The purchase-return voucher draft: the purchase draft with its sides exchanged and the return
// accounts; every amount taken as its absolute value.
draft_voucher build_kharid_return_draft(const std::vector<kharid_source_document>& docs,
                                        const kharid_voucher_settings& s, int method, int col_width);

// The explanation shown beside the method: `chosen` when the user picked it in the list (the
// texts differ slightly from those shown on opening).
QString kharid_method_text(int method, bool returns, bool chosen);

// " اسناد خريد از تاريخ " + from + " تا " + to.
QString kharid_summary_text(const QString& from, const QString& to);

}  // namespace accounting
