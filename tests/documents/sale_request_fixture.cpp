/*
 * Prepares and saves customer requests on top of the pro-forma fixture, which in turn rests on the
 * invoice fixture. The sample copies its header from the sample invoice but builds its own lines,
 * since a request line is a different type with its own amount rule. The final sum is not part of
 * the sample; save_new works it out when it saves.
 */
#include "sale_request_fixture.h"

#include <gtest/gtest.h>

#include "../masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"
#include "sale_invoice_fixture.h"
#include "sale_proforma_fixture.h"
#include "sales/sale_request_rules.h"

namespace request_test {

void prepare_company(db::connection& c, int company) {
    // Comes first because it creates the shared tables and the master rows that the sample's
    // person, centre, warehouse and item codes refer to.
    proforma_test::prepare_company(c, company);
    masterdata_test::create_tables(c, {QStringLiteral("sale_request"), QStringLiteral("sale_request_radif"),
                                       QStringLiteral("pictures"), QStringLiteral("dabir_auto_arja"),
                                       QStringLiteral("dabir_inbox"), QStringLiteral("zavlin_sanad_save"),
                                       QStringLiteral("dabir_carbar_control")});
}

sales::sale_request sample(int seed, int company) {
    const sales::sale_invoice inv = sale_test::sample_invoice(seed, company);
    sales::sale_request r;
    r.company = company;
    r.date = inv.date;
    r.person = inv.person;
    r.person_name = inv.person_name;
    r.center_sale = inv.center;
    r.center_name = inv.center_name;
    r.stock = inv.stock;
    r.stock_name = inv.stock_name;
    r.attach = QStringLiteral("درخواست %1").arg(seed);
    r.tasvihe1 = QStringLiteral("نقد");
    r.tasvihe2 = QStringLiteral("%1 روز").arg(seed);
    r.tasvihe3 = QStringLiteral("انبار %1").arg(seed);
    for (int i = 0; i < 2; ++i) {
        sales::sale_request_line l;
        l.part = QStringLiteral("P");
        l.quantity = *core::quantity::from_whole(seed + i);
        l.fee = *core::quantity::from_whole(1000);
        // The amount comes from the rules function instead of a written figure, so the sample
        // follows the rule if it changes. The result is dereferenced unchecked, which needs a seed
        // for which it holds a value.
        l.amount = *sales::request_line_amount(l.quantity, l.fee, true);
        l.takhfif = core::money::from_rials(10);
        r.lines.push_back(l);
    }
    return r;
}

qint64 save_new(db::connection& c, const sales::sale_request& r, int company) {
    sales::sale_request_store store(sale_test::context(c, nullptr, company));
    sales::request_save_request q;
    q.request = r;
    // Computed from the request as passed in, so a test may alter the lines after sample and still
    // send a matching sum.
    q.sum_final = sales::calc_request_totals(r).sum_final;
    const auto out = store.save(q, [](const QString&) { return true; });
    EXPECT_FALSE(out.refused) << (out.refused ? out.refused->message().toStdString() : std::string());
    return out.serial;
}

void refuse_request_audit_row(db::connection& c) {
    c.exec(QStringLiteral("DROP TABLE sale_carbar_control"));
    // Both words must appear together for a row to be turned down; the sample's own attach, such
    // as "درخواست 3", lacks the second and passes.
    c.exec(QStringLiteral(
        "CREATE TABLE sale_carbar_control (datetime varchar(30), name varchar(50), company int, "
        "attach varchar(500), amal varchar(20), serial int, CHECK (attach NOT LIKE '%درخواست خريد%'))"));
}

}  // namespace request_test
