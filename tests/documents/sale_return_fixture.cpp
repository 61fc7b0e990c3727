/*
 * Prepares sold invoices and saves returns against them. prepare_company stores two invoices under
 * number "1" for the sample buyer, and sample names that number as the one it takes goods back
 * from. Totals are fixed when the sample is made, so a test that changes its lines or additions
 * afterwards has to work them out again before saving.
 */
#include "sale_return_fixture.h"

#include <gtest/gtest.h>

#include "../masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"
#include "sale_invoice_fixture.h"
#include "sales/sale_return_rules.h"

namespace return_test {

void prepare_company(db::connection& c, int company) {
    sale_test::prepare_company(c, company);
    masterdata_test::create_tables(c, {QStringLiteral("gharar_sanad"), QStringLiteral("dabir_sanad"),
                                       QStringLiteral("sale_visitor"), QStringLiteral("stock_in_out"),
                                       QStringLiteral("list_group"), QStringLiteral("list_desc")});
    // The value-added tax adds to a return, as the samples apply it.
    c.exec(QStringLiteral("UPDATE sale_add_menus SET no_add = 1 WHERE company = ?"), {company});
    // Factor '1' and person '1001' are the values sample puts in its document, which is how a
    // return matches this sale.
    c.exec(
        QStringLiteral("INSERT INTO sale_book (serial, factor, person, no_sanad, company) VALUES (1, '1', '1001', 1, "
                       "?)"),
        {company});
    c.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, radif, part, quantity, fee, amount, takhfif, no_sanad, "
                          "company) VALUES (1, 1, 'P', 4, 1000, 4000, 100, 1, ?)"),
           {company});
    // A second invoice under the same number, so that the samples' returns, saved many times over,
    // stay within what the number sold.
    c.exec(QStringLiteral("INSERT INTO sale_book (serial, factor, person, no_sanad, company) VALUES (90, '1', '1001', "
                          "1, ?)"),
           {company});
    // Together the two invoices sold 4 + 10000 = 10004 of item P. A sample takes back 2 * seed +
    // 1, so seed 3 returns 7, already more than the first invoice alone covers.
    c.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, radif, part, quantity, fee, amount, no_sanad, company) "
                          "VALUES (90, 1, 'P', 10000, 1000, 10000000, 1, ?)"),
           {company});
}

sales::sale_return sample(int seed, bool old_year, int company) {
    sales::sale_return r;
    r.document = sale_test::sample_invoice(seed, company);
    r.document.factor = QStringLiteral("1");
    r.document.attach = QStringLiteral("مرجوعي %1").arg(seed);
    r.old_year = old_year;
    for (auto& a : r.document.additions) a.no_add = 1;  // the tax adds to the return
    // Runs after no_add is set on the additions, so the totals see the tax as an added amount. The
    // lookup answers with a present zero, not an empty optional, for whatever text it is asked
    // about.
    const auto totals = sales::calc_return_totals(r, [](const QString&) { return std::optional<qint64>(0); });
    // Both sums carried over from the sample invoice are overwritten, so the document holds the
    // figures of the return rules.
    r.document.sum_amount = totals.sum_amount;
    r.document.sum_amount_f = totals.sum_final;
    return r;
}

qint64 save_new(db::connection& c, const sales::sale_return& r, int company) {
    sales::sale_return_store store(sale_test::context(c, nullptr, company));
    sales::return_save_request q;
    q.ret = r;
    const auto out = store.save(q, [](const QString&) { return true; });
    EXPECT_FALSE(out.refused) << (out.refused ? out.refused->message().toStdString() : std::string());
    return out.serial;
}

void refuse_return_audit_row(db::connection& c) {
    c.exec(QStringLiteral("DROP TABLE sale_carbar_control"));
    // A row is turned down for this phrase only; the sample's attach, such as "مرجوعي 3", does not
    // contain it.
    c.exec(QStringLiteral(
        "CREATE TABLE sale_carbar_control (datetime varchar(30), name varchar(50), company int, "
        "attach varchar(500), amal varchar(20), serial int, CHECK (attach NOT LIKE '%برگشت از فروش%'))"));
}

}  // namespace return_test
