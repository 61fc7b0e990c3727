/*
 * Builds the company, the caller's context and the sample invoice that the sales document tests
 * save, and performs such a save. The steps share one database connection: prepare_company puts in
 * the master rows and settings, sample_invoice returns an invoice whose codes point at those rows,
 * and save_new passes it to a store built from context. Codes, names and the tax percentage are
 * written out separately in the SQL and in the sample, so a change on one side needs the same
 * change on the other. The pro-forma, request and return fixtures build on these functions.
 */
#include "sale_invoice_fixture.h"

#include <gtest/gtest.h>

#include "../masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"
#include "sales/sale_settings.h"

namespace sale_test {

namespace {
core::money rials(qint64 n) {
    return core::money::from_rials(n);
}
}  // namespace

void prepare_company(db::connection& c, int company) {
    masterdata_test::create_tables(c, {QStringLiteral("sale_book"),
                                       QStringLiteral("sale_book_radif"),
                                       QStringLiteral("sale_book_serial"),
                                       QStringLiteral("sale_sanad_add_menus"),
                                       QStringLiteral("sale_carbar_control"),
                                       QStringLiteral("zavlin_sanad_save"),
                                       QStringLiteral("sale_setup"),
                                       QStringLiteral("stock_setup"),
                                       QStringLiteral("hasab_setup"),
                                       QStringLiteral("nagad_sanad_factor"),
                                       QStringLiteral("dabir_auto_arja"),
                                       QStringLiteral("dabir_inbox"),
                                       QStringLiteral("pictures"),
                                       QStringLiteral("file_person"),
                                       QStringLiteral("center"),
                                       QStringLiteral("stock_stock"),
                                       QStringLiteral("sale_add_menus"),
                                       QStringLiteral("hasab_sanad"),
                                       QStringLiteral("hasab_sanad_radif"),
                                       QStringLiteral("hasab_sanad_save"),
                                       QStringLiteral("hasab_carbar_control"),
                                       QStringLiteral("stock_part"),
                                       QStringLiteral("stock_product"),
                                       QStringLiteral("stock_book"),
                                       QStringLiteral("stock_book_radif"),
                                       QStringLiteral("stock_book_serial"),
                                       QStringLiteral("stock_sanad_save"),
                                       QStringLiteral("stock_carbar_control"),
                                       QStringLiteral("tables_status")});
    // sample_invoice refers to this row by '1001', and its person_name is the family and the name
    // joined in that order.
    c.exec(QStringLiteral("INSERT INTO file_person (serial, family, name, hasab, company) VALUES ('1001', 'نمونه', "
                          "'خريدار', '5001', ?)"),
           {company});
    c.exec(QStringLiteral("INSERT INTO center (center_code, center_name, moein1, taf1, company) VALUES ('01', 'مرکز', "
                          "'401', '9001', ?)"),
           {company});
    c.exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('1', 'انبار', ?)"), {company});
    // The figures have to agree: 3 + 6 = 9, and sample_invoice charges 9 / 100 of the amount under
    // this serial and name.
    c.exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, arzesh, moein, taf, moein1, taf1, zarib24, "
                          "zarib36, percent_add, company) VALUES ('1', 'ارزش افزوده', 1, '301', '3001', '302', '3002', "
                          "3, 6, 9, ?)"),
           {company});
    masterdata_test::add_item(c, QStringLiteral("P"), QStringLiteral("كالا"), company);
    sales::load_sale_settings(c, company);  // the settings rows with their defaults
    // Has to follow load_sale_settings: an UPDATE that matches no row raises no error, so without
    // the settings row these switches would silently stay unset.
    c.exec(QStringLiteral("UPDATE sale_setup SET auto_final = 1, auto_hasab = 1, auto_rasead = 1, moein1 = '101', "
                          "factor_tolid = 1 WHERE company = ?"),
           {company});
}

rights_guard book_rights() {
    QSet<QString> all;
    // Two books times eight rights give 16 keys, such as MENU_SALE_UNFINAL and
    // MENU_KHARID_UNFINAL.
    for (const char* book : {"SALE", "KHARID"})
        for (const char* r : {"UPDATEABLE", "DELETEABLE", "UNFINAL", "ARTABAT_UPDATEABLE", "CONTROL_RED", "CONTROL_GREEN",
                              "SODOR_SANAD", "SANAD_MOVE"})
            all.insert(QStringLiteral("MENU_%1_%2").arg(QLatin1String(book), QLatin1String(r)));
    return rights_guard(all);
}

// The result keeps pointers to the connection and to the members of `w`, so both must outlive it
// and a store that uses it. It is returned by value, which lets a test change its rights without
// affecting other contexts.
sales::sale_invoice_context context(db::connection& c, writers* w, int company) {
    sales::sale_invoice_context x;
    x.conn = &c;
    x.company = company;
    x.user_serial = 7;
    x.user_name = QStringLiteral("آزمون");
    x.rights = book_rights();
    // With a null `w` the two writer fields keep their defaults; the pro-forma, request and return
    // fixtures call it that way.
    if (w) {
        x.vouchers = &w->vouchers;
        x.slips = &w->slips;
    }
    return x;
}

sales::sale_invoice sample_invoice(int seed, int company) {
    sales::sale_invoice inv;
    inv.company = company;
    inv.date = QStringLiteral("1403/05/20");
    inv.person = QStringLiteral("1001");
    inv.person_name = QStringLiteral("نمونه خريدار");
    inv.center = QStringLiteral("01");
    inv.center_name = QStringLiteral("مرکز");
    inv.stock = QStringLiteral("1");
    inv.stock_name = QStringLiteral("انبار");
    inv.attach = QStringLiteral("فاکتور %1").arg(seed);
    for (int i = 0; i < 2; ++i) {
        sales::sale_invoice_line l;
        l.radif = i + 1;
        l.part = QStringLiteral("P");
        l.quantity = *core::quantity::from_whole(seed + i);
        l.fee = *core::quantity::from_whole(1000);
        // The product is worked out in int before rials widens it, as is the larger one for
        // sum_amount below; seeds up to 1,073,741 keep both in range.
        l.amount = rials(1000 * (seed + i));
        l.sample2 = core::rate::from_units(core::rate::one);  // taxed at the company rate
        inv.lines.push_back(l);
    }
    sales::sale_invoice_addition tax;
    tax.serial = QStringLiteral("1");
    tax.name = QStringLiteral("ارزش افزوده");
    tax.arzesh = 1;
    // The line amounts are 1000 * seed and 1000 * (seed + 1), which add up to this. Seed 3 gives
    // 3000 + 4000 = 7000.
    inv.sum_amount = rials(1000 * (2 * seed + 1));
    // Multiplying before dividing keeps the tax exact: it equals 90 * (2 * seed + 1), with no
    // remainder lost. Seed 3 gives 630, and so a final sum of 7630.
    tax.amount = rials(inv.sum_amount.rials() * 9 / 100);
    inv.additions = {tax};
    inv.sum_amount_f = inv.sum_amount + tax.amount;
    return inv;
}

qint64 save_new(db::connection& c, writers& w, const sales::sale_invoice& inv, int company) {
    sales::sale_invoice_store store(context(c, &w, company));
    sales::save_request r;
    r.invoice = inv;
    r.new_invoice = true;
    // The callback answers true to whatever the store passes it, so a question put through it does
    // not stop the save.
    const sales::save_outcome out = store.save(r, [](const QString&) { return true; });
    // EXPECT does not end the function: after a refusal the test is marked failed, but the caller
    // still gets out.serial and runs on.
    EXPECT_FALSE(out.refused) << (out.refused ? out.refused->message().toStdString() : std::string());
    return out.serial;
}

void refuse_slip_transfer_row(db::connection& c) {
    c.exec(QStringLiteral("DROP TABLE sale_carbar_control"));
    // The CHECK turns down a row whose attach contains the word, while other texts, and a null,
    // still go in. The sample's own "فاکتور 3" passes. Dropping the table also discards the rows
    // logged so far, so call this after prepare_company and before the save under test.
    c.exec(
        QStringLiteral("CREATE TABLE sale_carbar_control (datetime varchar(30), name varchar(50), company int, "
                       "attach varchar(500), amal varchar(20), serial int, CHECK (attach NOT LIKE '%حواله%'))"));
}

}  // namespace sale_test
