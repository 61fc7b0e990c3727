// A whole sales cycle on a new company, on SQLite and PostgreSQL: goods bought are received into
// the warehouse, the receipt is finalised, the goods are invoiced (refused while the receipt is not
// final, as the company's default stock check counts final stock only), part of them come back,
// and the invoice book, the debtors list and the item cardex show the figures of the documents.

#include <QStringList>

#include "../documents/sale_invoice_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "accounting/receivables_query.h"
#include "library/refusal.h"
#include "masterdata/base_data/kharid_settings.h"
#include "masterdata/stock_inv_stock_queries.h"
#include "purchase/kharid_posting_batch.h"
#include "platform/db/row_set.h"
#include "purchase/kharid_invoice_store.h"
#include "reports/cardex_query.h"
#include "reports/sale_book_query.h"
#include "sales/sale_final_batch.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_return_store.h"
#include "sales/sale_settings.h"
#include "sales/sale_slip_batch.h"
#include "stock/warehouse_document_final.h"
#include "test_db.h"

namespace {

core::money rials(qint64 n) {
    return core::money::from_rials(n);
}
core::quantity units(int n) {
    return *core::quantity::from_whole(n);
}

const QString short_in_warehouse =
    QStringLiteral("خطا در خط 1") + "\r\r" + QStringLiteral(" موجودي كالا در اين انبار منفي ميشود  ");
const QString date = QStringLiteral("1403/05/20");

class sales_cycle_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The base data a new company starts with: a buyer, a vendor, a warehouse, a centre, the
        // value-added tax at 3 + 6 percent and the item "P"; the settings are the defaults but for
        // the automatic finalising and stock documents of both invoices.
        sale_test::prepare_company(conn());
        masterdata_test::create_tables(
            conn(), {QStringLiteral("kharid_carbar_control"), QStringLiteral("kharid_sanad_save"),
                     QStringLiteral("kharid_setup"), QStringLiteral("hasab_hasab"), QStringLiteral("gharar_sanad"),
                     QStringLiteral("dabir_sanad"), QStringLiteral("list_group"),
                     QStringLiteral("stock_part_shakhes"), QStringLiteral("sale_takhfif"), QStringLiteral("sale_price"),
                     QStringLiteral("nagad_sanad"), QStringLiteral("hasab_finding")});
        conn().exec(QStringLiteral("UPDATE sale_add_menus SET no_add = 1"));  // the tax adds to a return
        conn().exec(QStringLiteral("UPDATE sale_setup SET auto_hasab = 0"));
        conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, company) VALUES ('2001', 'نمونه', "
                                   "'فروشنده', 1)"));
        masterdata::base_data::kharid_settings_store::load(conn(), 1);
        conn().exec(QStringLiteral("UPDATE kharid_setup SET auto_final = 1, auto_rasead = 1 WHERE company = 1"));
    }

    qint64 buy(int quantity) {
        purchase::kharid_invoice inv;
        sales::sale_invoice& h = inv.header;
        h.company = 1;
        h.factor = QStringLiteral("F-1");
        h.date = date;
        h.person = QStringLiteral("2001");
        h.person_name = QStringLiteral("نمونه فروشنده");
        h.stock = QStringLiteral("1");
        h.stock_name = QStringLiteral("انبار");
        h.in_out = QStringLiteral("خريد");
        purchase::kharid_line l;
        l.radif = 1;
        l.part = QStringLiteral("P");
        l.quantity = units(quantity);
        l.fee = units(1000);
        l.amount = rials(1000 * quantity);
        inv.lines.push_back(l);
        h.sum_amount = h.sum_amount_f = rials(1000 * quantity);
        purchase::kharid_invoice_context ctx;
        ctx.conn = &conn();
        ctx.company = 1;
        ctx.user_serial = 7;
        ctx.user_name = QStringLiteral("آزمون");
        ctx.rights = rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE")});
        ctx.vouchers = &writers.vouchers;
        ctx.slips = &writers.slips;
        purchase::kharid_save_request r;
        r.invoice = inv;
        r.sum_final = h.sum_amount_f;
        const auto out = purchase::kharid_invoice_store(ctx).save(r, [](const QString&) { return true; });
        EXPECT_FALSE(out.refused) << (out.refused ? out.refused->message().toStdString() : std::string());
        return out.sanad_stock;
    }

    // An invoice of `quantity` of "P" at 2,000 with its tax, through the checks the invoice screen
    // runs before saving; the refusal's text, or '' when it was saved.
    QString sell(int quantity, qint64* serial = nullptr) {
        sales::sale_invoice inv = sale_test::sample_invoice(1);
        inv.lines.resize(1);
        inv.lines[0].quantity = units(quantity);
        inv.lines[0].fee = units(2000);
        inv.lines[0].amount = rials(2000 * quantity);
        inv.sum_amount = rials(2000 * quantity);
        inv.additions[0].amount = rials(2000 * quantity * 9 / 100);
        inv.sum_amount_f = inv.sum_amount + inv.additions[0].amount;
        sales::save_request r;
        r.invoice = inv;
        const sales::sale_settings settings = sales::load_sale_settings(conn(), 1);
        r.checks = [&](sales::sale_invoice& i) {
            sales::check_context cc;
            cc.sum_final = i.sum_amount_f;
            sales::chk_sanad(conn(), 1, i, settings, cc);
        };
        const auto out = sales::sale_invoice_store(sale_test::context(conn(), &writers)).save(r, [](const QString&) {
            return true;
        });
        if (out.refused) return out.refused->message();
        if (serial) *serial = out.serial;
        return {};
    }

    void finalise(documents::slip_kind kind, qint64 serial) {
        stock::warehouse_final_context ctx;
        ctx.conn = &conn();
        ctx.company = 1;
        ctx.user_serial = 7;
        ctx.user_name = QStringLiteral("آزمون");
        ctx.may_change = true;
        stock::finalise_warehouse_document(ctx, kind, serial);
    }

    QString number(const char* sql) {
        return core::quantity::from_db(conn().scalar(QString::fromUtf8(sql))).value_or(core::quantity()).format(-1, false);
    }

    sale_test::writers writers;
};

TEST_P(sales_cycle_test, bought_sold_and_returned_goods_show_in_stock_book_debtors_and_cardex) {
    // Ten bought: received, not yet final; the invoice screen's check refuses to sell them.
    const qint64 receipt = buy(10);
    ASSERT_NE(receipt, 0);
    EXPECT_EQ(number("SELECT quantity FROM stock_part WHERE number = 'P'"), QStringLiteral("10"));
    EXPECT_EQ(sell(4), short_in_warehouse);

    // Finalised, the ten are final stock and the sale goes through; a second finalising and one
    // without the right are refused.
    finalise(documents::slip_kind::receipt, receipt);
    EXPECT_EQ(number("SELECT f_quantity FROM stock_part WHERE number = 'P'"), QStringLiteral("10"));
    EXPECT_EQ(number("SELECT quantity FROM stock_part WHERE number = 'P'"), QStringLiteral("0"));
    EXPECT_THROW(finalise(documents::slip_kind::receipt, receipt), refusal);
    stock::warehouse_final_context no_right;
    no_right.conn = &conn();
    no_right.company = 1;
    EXPECT_THROW(stock::finalise_warehouse_document(no_right, documents::slip_kind::receipt, receipt), refusal);

    qint64 invoice = 0;
    ASSERT_EQ(sell(4, &invoice), QString());
    const qint64 issue =
        conn().scalar(QStringLiteral("SELECT sanad_stock FROM sale_book WHERE no_sanad = 1 AND serial = ?"), {invoice})
            .toLongLong();
    ASSERT_NE(issue, 0);
    finalise(documents::slip_kind::issue, issue);
    EXPECT_EQ(number("SELECT f_quantity FROM stock_part WHERE number = 'P'"), QStringLiteral("6"));
    EXPECT_EQ(sell(7), short_in_warehouse);

    // Three come back: the return, its receipt (the goods added back) and its finalising.
    sales::sale_return ret;
    ret.document = sale_test::sample_invoice(1);
    ret.document.factor = QStringLiteral("1");
    ret.document.lines.resize(1);
    ret.document.lines[0].quantity = units(3);
    ret.document.lines[0].fee = units(2000);
    ret.document.lines[0].amount = rials(6000);
    ret.document.additions[0].amount = rials(540);
    ret.document.additions[0].no_add = 1;  // the tax adds to the return
    const auto totals = sales::calc_return_totals(ret, [](const QString&) { return std::optional<qint64>(0); });
    ret.document.sum_amount = totals.sum_amount;
    ret.document.sum_amount_f = totals.sum_final;
    sales::return_save_request rr;
    rr.ret = ret;
    const auto saved = sales::sale_return_store(sale_test::context(conn(), &writers)).save(rr, [](const QString&) {
        return true;
    });
    ASSERT_TRUE(saved.saved()) << (saved.refused ? saved.refused->message().toStdString() : std::string());
    sales::slip_batch_request listed;
    listed.lines = db::row_set({QStringLiteral("serial"), QStringLiteral("radif"), QStringLiteral("no_sanad")},
                               {{saved.serial, 1, 7}});
    listed.nature = QStringLiteral("برگشت از فروش");
    ASSERT_EQ(sales::sale_slip_batch(sale_test::context(conn(), &writers)).receive(listed, nullptr).documents, 1);
    EXPECT_EQ(number("SELECT quantity FROM stock_part WHERE number = 'P'"), QStringLiteral("3"));
    const qint64 back = conn()
                            .scalar(QStringLiteral("SELECT sanad_stock FROM sale_book WHERE no_sanad = 7 AND serial = ?"),
                                    {saved.serial})
                            .toLongLong();
    finalise(documents::slip_kind::receipt, back);
    EXPECT_EQ(number("SELECT f_quantity FROM stock_part WHERE number = 'P'"), QStringLiteral("9"));
    sales::sale_final_batch finals(sale_test::context(conn(), &writers));
    ASSERT_TRUE(finals.finalise_returns(date, date, nullptr));

    // The book: the one final invoice, its tax and its final amount.
    reports::sale_book_filters period;
    period.date_from = QStringLiteral("1403/01/01");
    period.date_to = QStringLiteral("1403/12/29");
    const reports::sale_book_result book = reports::run_sale_book(conn(), 1, period);
    ASSERT_EQ(book.lines.record_count(), 1);
    EXPECT_EQ(book.totals.quantity, QStringLiteral("4"));
    EXPECT_EQ(book.totals.amount, QStringLiteral("8000"));
    EXPECT_EQ(book.totals.arzesh, QStringLiteral("720"));
    EXPECT_EQ(book.totals.final_amount, QStringLiteral("8720"));  // "مبلغ نهايي" with the tax

    // The debtors: 8,720 invoiced, 6,540 returned, 2,180 owed.
    const db::row_set debtors = accounting::debtors_list(conn(), 1, {QStringLiteral("1403/12/29"), false});
    ASSERT_EQ(debtors.record_count(), 1);
    EXPECT_EQ(debtors.value_at(0, QStringLiteral("person")).toString().trimmed(), QStringLiteral("1001"));
    EXPECT_EQ(debtors.value_at(0, QStringLiteral("sum_amount_f")).toLongLong(), 8720);
    EXPECT_EQ(debtors.value_at(0, QStringLiteral("sum_return")).toLongLong(), 6540);
    EXPECT_EQ(debtors.value_at(0, QStringLiteral("sum_mandeh")).toLongLong(), 2180);

    // The cardex of "P": the sale, and with the returns ticked the return.
    reports::cardex_filters f;
    f.date_from = QStringLiteral("1403/01/01");
    f.date_to = QStringLiteral("1403/12/29");
    const reports::cardex_result sold = reports::cardex_movements(conn(), 1, f, QStringLiteral("P"));
    ASSERT_EQ(sold.lines.record_count(), 1);
    EXPECT_EQ(sold.quantity, QStringLiteral("4"));
    EXPECT_EQ(sold.amount, QStringLiteral("8000"));
    f.returns = true;
    const reports::cardex_result returned = reports::cardex_movements(conn(), 1, f, QStringLiteral("P"));
    ASSERT_EQ(returned.lines.record_count(), 1);
    EXPECT_EQ(returned.quantity, QStringLiteral("-3"));
    EXPECT_EQ(returned.amount, QStringLiteral("-6000"));
}

// A company on the default settings: nothing is issued or finalised by a save. The purchase
// book's receipts bring the goods in, not yet final, so the invoice screen's check (against
// final stock) refuses the sale and says why; once the receipt is finalised the sale goes
// through, the sales book's issue slips take the goods out and the returns' receipts bring
// them back, and the stock per warehouse (the stock screen's figures) follows each step.
TEST_P(sales_cycle_test, a_company_on_the_default_settings_sells_what_it_bought_through_the_books) {
    conn().exec(QStringLiteral("UPDATE sale_setup SET auto_final = 0, auto_rasead = 0, auto_hasab = 0"));
    conn().exec(QStringLiteral("UPDATE kharid_setup SET auto_final = 0, auto_rasead = 0"));
    masterdata_test::create_tables(conn(), {QStringLiteral("stock_setup")});
    // The warehouse shows final, not yet final and both, in hundredths.
    auto stock = [this] {
        const auto rows = masterdata::stock_per_warehouse(conn(), 1, QStringLiteral("P"));
        return rows.size() == 1 ? std::vector<qint64>{rows[0].inv_f, rows[0].inv, rows[0].sum_inv} : std::vector<qint64>{};
    };
    auto listed = [](qint64 serial) { return db::row_set({QStringLiteral("serial"), QStringLiteral("radif")}, {{serial, 1}}); };

    EXPECT_EQ(buy(10), 0) << "no receipt at the save";
    const qint64 purchase =
        conn().scalar(QStringLiteral("SELECT MAX(serial) FROM sale_book WHERE no_sanad = 2")).toLongLong();
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad = 2"));  // finalised
    purchase::kharid_batch_context pc;
    pc.conn = &conn();
    pc.company = 1;
    pc.user_serial = 7;
    pc.user_name = QStringLiteral("آزمون");
    pc.slips = &writers.slips;
    pc.rights = rights_guard({QStringLiteral("MENU_KHARID_SODOR_SANAD")});
    ASSERT_EQ(purchase::kharid_posting_batch(pc)
                  .receive({listed(purchase), QStringLiteral("خريد"), purchase::kharid_dating::document, {}, {}}, nullptr)
                  .documents,
              1);
    EXPECT_EQ(stock(), (std::vector<qint64>{0, 1000, 1000}));
    EXPECT_EQ(sell(4), short_in_warehouse);

    const qint64 receipt =
        conn().scalar(QStringLiteral("SELECT sanad_stock FROM sale_book WHERE no_sanad = 2 AND serial = ?"), {purchase})
            .toLongLong();
    finalise(documents::slip_kind::receipt, receipt);
    EXPECT_EQ(stock(), (std::vector<qint64>{1000, 0, 1000}));
    qint64 invoice = 0;
    ASSERT_EQ(sell(4, &invoice), QString());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT sanad_stock FROM sale_book WHERE no_sanad = 1")).toLongLong(), 0);
    EXPECT_EQ(stock(), (std::vector<qint64>{1000, 0, 1000})) << "a sale moves nothing until its slip";

    sales::sale_final_batch finals(sale_test::context(conn(), &writers));
    ASSERT_TRUE(finals.finalise_invoices(sales::final_range::by_date, date, date, nullptr));
    sales::slip_batch_request slips;
    slips.lines = listed(invoice);
    slips.nature = QStringLiteral("فروش");
    ASSERT_EQ(sales::sale_slip_batch(sale_test::context(conn(), &writers)).issue(slips, nullptr).documents, 1);
    EXPECT_EQ(stock(), (std::vector<qint64>{1000, -400, 600})) << "after the sale";

    sales::sale_return ret;
    ret.document = sale_test::sample_invoice(1);
    ret.document.factor = conn().scalar(QStringLiteral("SELECT factor FROM sale_book WHERE no_sanad = 1")).toString();
    ret.document.lines.resize(1);
    ret.document.lines[0].quantity = units(3);
    ret.document.lines[0].fee = units(2000);
    ret.document.lines[0].amount = rials(6000);
    ret.document.additions.clear();
    ret.document.sum_amount = ret.document.sum_amount_f = rials(6000);
    sales::return_save_request rr;
    rr.ret = ret;
    const auto saved = sales::sale_return_store(sale_test::context(conn(), &writers)).save(rr, [](const QString&) {
        return true;
    });
    ASSERT_TRUE(saved.saved()) << (saved.refused ? saved.refused->message().toStdString() : std::string());
    ASSERT_TRUE(finals.finalise_returns(date, date, nullptr));
    sales::slip_batch_request back;
    back.lines = db::row_set({QStringLiteral("serial"), QStringLiteral("radif"), QStringLiteral("no_sanad")},
                             {{saved.serial, 1, 7}});
    back.nature = QStringLiteral("برگشت از فروش");
    ASSERT_EQ(sales::sale_slip_batch(sale_test::context(conn(), &writers)).receive(back, nullptr).documents, 1);
    EXPECT_EQ(stock(), (std::vector<qint64>{1000, -100, 900})) << "after the return";
}

ZAVLIN_BOTH_BACKENDS(sales_cycle_test);

}  // namespace
