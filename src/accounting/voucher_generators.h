#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "accounting/voucher_store.h"

namespace db {
class connection;
}

// What differs between the three sales voucher generators (sales invoices, returns, legal
// deductions) when their draft is posted: header, line marks, stamps and usage-log texts.

namespace accounting {

// `treasury`: the treasury voucher, whose post is made by the treasury side (treasury_post);
// `purchases` and `purchase_returns`: the purchase invoices of the purchase book and the
// purchase returns of the return screen.
enum class generator_kind { sales, returns, deductions, treasury, purchases, purchase_returns };

// The company's voucher settings: the width of the ledger part of account codes and the serial
// of the year's first voucher.
struct voucher_setup {
    int col_width = 3;
    std::optional<qint64> first_sanad;
};
voucher_setup read_voucher_setup(db::connection& c, int company);

struct generator_context {
    int company = 0;
    QString user_name;
    qint64 user_serial = 0;
    voucher_setup setup;
    // The lowest and highest serials the opener lists, for the usage-log texts.
    qint64 first_listed = 0, last_listed = 0;
    // The user's rights: a sales voucher is issued only with `MENU_SALE_SODOR_SANAD`, a purchase
    // one only with `MENU_KHARID_SODOR_SANAD`.
    rights_guard rights;
    // The opener's check that the listed documents are unchanged, run inside the post's
    // transaction (see draft_post::verify).
    std::function<void(db::connection&)> verify;
};

// The post of a draft built by one of the generators, in the layout (the layout box's text) and
// on the date typed.
draft_post generator_post(generator_kind kind, const generator_context& g, const QString& layout, const QString& date,
                          const draft_voucher& d);

// " سند شماره " serial " با شماره پيگيري " tracking " ايجاد گرديد ", shown after a post.
QString posted_notice(const documents::voucher_number& n);

}  // namespace accounting

namespace accounting {

// The remembered posting layout (`no_sanad` of `sale_setup`, shared by the sales and the return
// generators) and the sales generator's summary option (`summery`).
struct generator_settings {
    QString no_sanad;
    bool summery = false;
};
generator_settings read_generator_settings(db::connection& c, int company);
// Stores the layout, and the summary option when given (the return generator stores only the layout).
void store_generator_settings(db::connection& c, int company, const QString& no_sanad, std::optional<bool> summery);

// The default voucher date: the latest date of the company's vouchers, or the empty date.
QString default_voucher_date(db::connection& c, int company);

// The texts that describe each posting layout, for the sales (1 to 8) and the return (1, 2)
// generators; empty for the others. Layouts 2 and 5 of the sales generator read a little
// differently when the screen opens on them than when the clerk picks them (`chosen`).
QString sale_layout_text(int layout, bool chosen = true);
QString return_layout_text(int layout);

}  // namespace accounting
