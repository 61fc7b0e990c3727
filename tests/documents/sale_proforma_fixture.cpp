/*
 * Extends the invoice fixture to pro-formas: the invoice's company gains further tables, and the
 * sample invoice becomes the document inside a pro-forma with terms added. save_new stores it
 * through a context without voucher and slip writers. The refusal helper replaces the usage log,
 * so it has to run after prepare_company has created that table.
 */
#include "sale_proforma_fixture.h"

#include <gtest/gtest.h>

#include "../masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"
#include "sale_invoice_fixture.h"

namespace proforma_test {

void prepare_company(db::connection& c, int company) {
    sale_test::prepare_company(c, company);
    masterdata_test::create_tables(
        c, {QStringLiteral("sale_pish_add"), QStringLiteral("sale_request"), QStringLiteral("stock_request"),
            QStringLiteral("stock_request_radif"), QStringLiteral("stock_control_request"),
            QStringLiteral("stock_sanad_save"), QStringLiteral("sale_takhfif"), QStringLiteral("sale_price")});
    // The tables the pro-forma screen's lists read.
    QStringList lists;
    // Some of these tables may exist already, so only the missing names are collected, and
    // create_tables is not called when none is missing.
    for (const char* t : {"stock_part_shakhes", "projeh", "sale_visitor", "list_group", "gharar_sanad", "list_desc",
                          "sale_control_center", "sale_control_bazar", "file_person_part", "stock_part_similar", "dabir_adari"})
        if (!c.table_exists(QString::fromLatin1(t))) lists << QString::fromLatin1(t);
    if (!lists.isEmpty()) masterdata_test::create_tables(c, lists);
}

sales::sale_proforma sample(int seed, int company) {
    sales::sale_proforma p;
    // Lines, tax and totals stay as the invoice sample worked them out; only attach is replaced.
    // Seed 3 keeps 7000 plus 630 tax and gets a money_pish of 300.
    p.document = sale_test::sample_invoice(seed, company);
    p.document.attach = QStringLiteral("پيش فاکتور %1").arg(seed);
    p.terms.no_pish = QStringLiteral("نقد");
    p.terms.place_pish = QStringLiteral("انبار %1").arg(seed);
    p.terms.money_pish = 100 * seed;
    p.terms.haml_pish = QStringLiteral("1403/06/01");
    return p;
}

qint64 save_new(db::connection& c, const sales::sale_proforma& p, int company) {
    sales::sale_proforma_store store(sale_test::context(c, nullptr, company));
    sales::proforma_save_request r;
    r.proforma = p;
    const auto out = store.save(r, [](const QString&) { return true; });
    EXPECT_FALSE(out.refused) << (out.refused ? out.refused->message().toStdString() : std::string());
    return out.serial;
}

void refuse_proforma_audit_row(db::connection& c) {
    c.exec(QStringLiteral("DROP TABLE sale_carbar_control"));
    // The word here is spelled with the Arabic kaf, while the attach text in sample uses the
    // Persian one. They are different characters, so keep each spelling when editing.
    c.exec(QStringLiteral(
        "CREATE TABLE sale_carbar_control (datetime varchar(30), name varchar(50), company int, "
        "attach varchar(500), amal varchar(20), serial int, CHECK (attach NOT LIKE '%پيش فاكتور%'))"));
}

}  // namespace proforma_test
