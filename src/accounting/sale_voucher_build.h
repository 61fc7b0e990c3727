#pragma once

#include <QString>
#include <vector>

#include "accounting/draft_voucher.h"
#include "library/work_progress.h"
#include "platform/core/money.h"

namespace db {
class connection;
class row_set;
}  // namespace db

// The sales and the return voucher builds: the listed documents with what they reference are
// read in a few bulk statements (sale_voucher_sources.cpp), then turned into draft lines here
// without touching the database.

namespace accounting {

// A document as its opener lists it: its serial and, for the sales build, the item-unit serial
// text (`dish_serial`) of its first listed line.
struct listed_document {
    qint64 serial = 0;
    QString dish_serial;
};
// The documents of an opener's row set of document lines (one row per line, header columns
// repeated): each serial once, in ascending order, with the `dish_serial` of its first row.
std::vector<listed_document> listed_documents(const db::row_set& lines);

// A centre's sales pair (`moein1`, `taf1`) and sales-return pair (`moein2`, `taf2`).
struct centre_accounts {
    bool found = false;
    QString moein1, taf1, moein2, taf2;
};

struct source_line {
    qint64 radif = 0;
    core::money amount;
    QString center, projeh, gharar, quantity;
    centre_accounts centre;                // the line's centre
    QString item_moein3, item_taf3, item_name;  // the item's own revenue account
};

// An addition or deduction applied to a document, with its definition's accounts.
struct source_addition {
    core::money amount;  // signed: positive an addition, negative a deduction
    bool arzesh = false;  // a value-added-tax item
    bool tik = false;     // ticked on the document (the purchase builds read it)
    core::rate percent_add, zarib24;
    QString moein, taf, moein1, taf1, moein2, taf2, moein3, taf3;
};

// A sales invoice or a return with what its lines need.
struct source_document {
    qint64 serial = 0;
    int no_sanad = 1;
    QString person, person_sale, person_name, center_sale, in_out, factor, date, date_pool, dish_serial, moein,
        num_barnameh;
    core::money sum_amount, sum_amount_f, sum_takhfif, sum_takhfif_s, pish_par, by_pass_takhfif;
    QString buyer_detail;  // `hasab` of the buyer
    QString agent_detail;  // `hasab` of the sales agent; empty without one
    centre_accounts centre;  // the document's sales centre
    std::vector<source_line> lines;  // by line number
    std::vector<source_addition> additions;
};

struct sale_voucher_settings {
    QString moein1, moein3, moein_takhfif, taf_takhfif;
    int taf_person = 0, taf_person2 = 0, sale_hasab = 0;
};
sale_voucher_settings read_sale_voucher_settings(db::connection& c, int company);

// The listed invoices (kind 1) or returns (kinds 5 and 7), by ascending serial, each once.
// `progress` is told the documents read of those listed before each block is read.
std::vector<source_document> read_sale_sources(db::connection& c, int company, const std::vector<listed_document>& listed,
                                               const library::progress_report& progress = {});
std::vector<source_document> read_return_sources(db::connection& c, int company,
                                                 const std::vector<listed_document>& listed,
                                                 const library::progress_report& progress = {});

// The draft of the sales voucher in posting layout 1 to 8. `mquvan`: the invoice's debit lines
// carry the last six characters of its `dish_serial` as second detail.
draft_voucher build_sale_draft(const std::vector<source_document>& invoices, const sale_voucher_settings& s,
                               int layout, bool mquvan, int col_width);

// The draft of the return voucher in layout 1 (one sales-return line per return) or 2 (one per
// return line); layout 3 copies the centre, project and contract of the return's first line.
draft_voucher build_return_draft(const std::vector<source_document>& returns, const sale_voucher_settings& s,
                                 int layout, int col_width);

}  // namespace accounting
