#pragma once

// A clerk for sales benchmarks: one connection's invoice store with the program's voucher and
// slip writers, and what the invoice screen reads when it opens (settings, price look-ups), so
// that a benchmark saves invoices the way the screen does. Header only: a benchmark that
// includes it links sales_core, accounting_core and stock_core.

#include <QString>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "accounting/voucher_store.h"
#include "bench_support.h"
#include "platform/db/connection.h"
#include "sale_invoice_data.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_invoice_rule_queries.h"
#include "sales/sale_invoice_rules.h"
#include "sales/sale_invoice_store.h"
#include "sales/sale_settings.h"
#include "salesmgmt/sale_announcement_queries.h"
#include "stock/stock_slip_store.h"
#include "trade_data.h"

namespace bench {

// Answers every question of the store with yes.
inline bool yes(const QString&) { return true; }

// One clerk: a connection's invoice store with the program's voucher and slip writers, and what
// the invoice screen reads when it opens (settings, price look-ups).
class sale_clerk {
public:
    sale_clerk(db::connection& c, const trade_catalogue& cat, int company = 1) : c_(c), cat_(cat), company_(company) {
        settings_ = sales::load_sale_settings(c, company_);
        lookups_ = sales::database_lookups(c, company_);
        for (const salesmgmt::add_menu_kind& kind : salesmgmt::sale_add_menus_sp(c, company_))
            if (kind.arzesh == 1) vat_ = kind;
        sales::sale_invoice_context ctx;
        ctx.conn = &c;
        ctx.company = company_;
        ctx.user_serial = 1;
        ctx.user_name = QStringLiteral("محک");
        // A clerk who may change and delete sales documents.
        ctx.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")});
        ctx.vouchers = &vouchers_;
        ctx.slips = &slips_;
        store_ = std::make_unique<sales::sale_invoice_store>(ctx);
    }

    sales::sale_invoice_store& store() { return *store_; }

    // A new invoice as the screen holds it when save is pressed, with the totals it shows.
    struct typed_invoice {
        sales::save_request request;
        sales::invoice_totals shown;
    };

    // The new invoice `index`: lines priced, the value-added-tax row applied, totals worked out.
    typed_invoice request(qint64 index, const QString& date, int lines = 10) {
        sales::sale_invoice inv =
            to_sale_invoice(cat_, make_invoice(cat_, index, lines, date));
        if (vat_) inv.additions.push_back(sales::addition_from_kind(*vat_));
        const sales::invoice_totals shown = sales::compute_totals(inv, lookups_, settings_.sale.rounding);
        // The totals the screen shows go with the invoice it hands over.
        inv.sum_amount = shown.sum_amount;
        inv.sum_takhfif = shown.sum_takhfif;
        inv.sum_amount_f = shown.sum_final;
        typed_invoice t;
        t.request.invoice = std::move(inv);
        t.request.new_invoice = true;
        t.shown = shown;
        return t;
    }

    // What the screen's save does: the store's save command, which runs the checks before saving
    // where the command runs them.
    sales::save_outcome save(typed_invoice& t) {
        t.request.checks = [this, sum_final = t.shown.sum_final](sales::sale_invoice& inv) {
            sales::check_context cc;
            cc.new_invoice = true;
            cc.sum_final = sum_final;
            sales::chk_sanad(c_, company_, inv, settings_, cc);
        };
        return store_->save(t.request, yes);
    }

private:
    db::connection& c_;
    const trade_catalogue& cat_;
    int company_;
    accounting::voucher_store vouchers_;
    stock::stock_slip_store slips_;
    sales::sale_settings settings_;
    sales::line_lookups lookups_;
    std::unique_ptr<sales::sale_invoice_store> store_;
    std::optional<salesmgmt::add_menu_kind> vat_;
};

}  // namespace bench
