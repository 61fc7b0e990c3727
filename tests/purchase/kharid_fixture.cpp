/*
 * Builds the database rows and the invoice values that the purchase tests start from, tied
 * together by fixed keys: sample_invoice names vendor 2001, warehouse 1, tax kind 1 and item A,
 * which prepare_company inserts. A test first runs prepare_company on its connection, then builds
 * invoices and hands them to save_new, which reaches the invoice store through context. A key or
 * rate changed on one side has to change on the other, and in the tests that spell out expected
 * names and sums.
 */
#include "kharid_fixture.h"

#include <gtest/gtest.h>

#include "../masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"

namespace kharid_test {

void prepare_company(db::connection& c, int company) {
    masterdata_test::create_tables(c, {QStringLiteral("sale_book"),
                                       QStringLiteral("sale_book_radif"),
                                       QStringLiteral("sale_book_serial"),
                                       QStringLiteral("sale_sanad_add_menus"),
                                       QStringLiteral("kharid_carbar_control"),
                                       QStringLiteral("kharid_sanad_save"),
                                       QStringLiteral("kharid_setup"),
                                       QStringLiteral("stock_setup"),
                                       QStringLiteral("hasab_setup"),
                                       QStringLiteral("nagad_sanad_factor"),
                                       QStringLiteral("dabir_auto_arja"),
                                       QStringLiteral("dabir_inbox"),
                                       QStringLiteral("pictures"),
                                       QStringLiteral("file_person"),
                                       QStringLiteral("stock_stock"),
                                       QStringLiteral("sale_add_menus"),
                                       QStringLiteral("hasab_hasab"),
                                       QStringLiteral("gharar_sanad"),
                                       QStringLiteral("dabir_sanad"),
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
                                       QStringLiteral("tables_status"),
                                       QStringLiteral("list_group")});
    // Family is shown before name, so these two columns give the person_name that sample_invoice
    // writes and the return list is expected to show.
    c.exec(QStringLiteral("INSERT INTO file_person (serial, family, name, hasab, company) VALUES ('2001', 'نمونه', "
                          "'فروشنده', '6001', ?)"),
           {company});
    c.exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('1', 'انبار', ?)"), {company});
    // The two rates add up to percent_add, 9 + 3 = 12, which is the percentage sample_invoice
    // charges under serial 1.
    c.exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, no_add, arzesh, moein, taf, moein1, taf1, "
                          "zarib24, zarib36, percent_add, company) VALUES ('1', 'ارزش افزوده', 1, 1, '301', '3001', "
                          "'302', '3002', 9, 3, 12, ?)"),
           {company});
    c.exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, no_add, arzesh, takhfif, moein, taf, company) "
                          "VALUES ('2', 'تخفيف', 2, 0, 1, '501', '', ?)"),
           {company});
    // A kind that is neither tax nor discount: arzesh is 0 and takhfif is left unset.
    c.exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, no_add, arzesh, moein, taf, company) "
                          "VALUES ('3', 'حمل', 1, 0, '502', '', ?)"),
           {company});
    // Both sample lines buy A. B stays unbought, which the list tests rely on for a search that
    // finds nothing and for the placeholder row of the request list.
    masterdata_test::add_item(c, QStringLiteral("A"), QStringLiteral("كالا الف"), company);
    masterdata_test::add_item(c, QStringLiteral("B"), QStringLiteral("كالا ب"), company);
    masterdata_test::add_item(c, QStringLiteral("S"), QStringLiteral("خدمت"), company);
    c.exec(QStringLiteral("UPDATE stock_part SET khadamat = 1 WHERE number = 'S'"));
    masterdata::base_data::kharid_settings_store::load(c, company);  // the settings row with its defaults
    // Needs the row left by the load above, since an update that matches no row changes nothing
    // and raises no error. Because auto_final is on, a test that alters a saved invoice, such as
    // the picture test, first sets final back to 0.
    c.exec(QStringLiteral("UPDATE kharid_setup SET auto_final = 1, auto_hasab = 1, auto_rasead = 1, moein1 = '201', "
                          "taf1 = '7001', moein3 = '401', no_sanad = 'نوع اول' WHERE company = ?"),
           {company});
}

// The result holds the addresses of the connection and of the members of w, so both must outlive
// every store built from it.
purchase::kharid_invoice_context context(db::connection& c, writers* w, int company) {
    purchase::kharid_invoice_context x;
    x.conn = &c;
    x.company = company;
    x.user_serial = 7;
    x.user_name = QStringLiteral("آزمون");
    x.rights = rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE"), QStringLiteral("MENU_KHARID_DELETEABLE"),
                             QStringLiteral("MENU_KHARID_CONTROL_RED"), QStringLiteral("MENU_KHARID_CONTROL_GREEN")});
    // With a null w the two writer pointers keep the defaults of the context type.
    if (w) {
        x.vouchers = &w->vouchers;
        x.slips = &w->slips;
    }
    return x;
}

// Seed 3 gives quantities 3 and 4, amounts 3,000 and 4,000, a sum of 7,000, tax of 840 and a total
// of 7,840. The sums are worked out in int, so the seed must not exceed 1,073,741.
purchase::kharid_invoice sample_invoice(int seed, int company) {
    purchase::kharid_invoice inv;
    sales::sale_invoice& h = inv.header;
    h.company = company;
    h.factor = QStringLiteral("F-%1").arg(seed);
    h.date = QStringLiteral("1403/05/20");
    h.person = QStringLiteral("2001");
    h.person_name = QStringLiteral("نمونه فروشنده");
    h.stock = QStringLiteral("1");
    h.stock_name = QStringLiteral("انبار");
    h.in_out = QStringLiteral("خريد");
    h.attach = QStringLiteral("خريد %1").arg(seed);
    for (int i = 0; i < 2; ++i) {
        purchase::kharid_line l;
        // Line numbers start at 1; the tests pick out lines by radif 1 and 2.
        l.radif = i + 1;
        l.part = QStringLiteral("A");
        l.quantity = *core::quantity::from_whole(seed + i);
        l.fee = *core::quantity::from_whole(1000);
        l.amount = core::money::from_rials(1000 * (seed + i));
        l.sample2 = core::rate::from_units(core::rate::one);
        inv.lines.push_back(l);
    }
    sales::sale_invoice_addition tax;
    tax.serial = QStringLiteral("1");
    tax.name = QStringLiteral("ارزش افزوده");
    tax.arzesh = 1;
    tax.no_add = 1;
    tax.percent_add = *core::rate::from_percent(12);
    // Closed form of the loop's amounts, seed + (seed + 1) thousands, so it must change with the
    // number of lines, their quantities or the fee.
    h.sum_amount = core::money::from_rials(1000 * (2 * seed + 1));
    // Exact for any seed in range, because the sum is a multiple of 1,000.
    tax.amount = core::money::from_rials(h.sum_amount.rials() * 12 / 100);
    h.additions = {tax};
    h.sum_amount_f = h.sum_amount + tax.amount;
    return inv;
}

qint64 save_new(db::connection& c, writers& w, const purchase::kharid_invoice& inv, int company) {
    purchase::kharid_invoice_store store(context(c, &w, company));
    purchase::kharid_save_request r;
    r.invoice = inv;
    r.new_invoice = true;
    r.sum_final = inv.header.sum_amount_f;
    // The callback returns true whatever text it is given, so a save that asks for confirmation
    // goes on unattended.
    const purchase::kharid_save_outcome out = store.save(r, [](const QString&) { return true; });
    // An ASSERT cannot be used in a function that returns a value, so after a refusal the test is
    // marked failed but still carries on with the serial from the outcome.
    EXPECT_FALSE(out.refused) << (out.refused ? out.refused->message().toStdString() : std::string());
    return out.serial;
}

// Call it after prepare_company, because the DROP needs an existing table; rows already logged are
// lost.
void refuse_invoice_audit_row(db::connection& c) {
    c.exec(QStringLiteral("DROP TABLE kharid_carbar_control"));
    // The CHECK makes the database itself reject a row whose amal is 'درج', while rows with
    // another amal are still accepted. It stays in force for later saves too, until the table is
    // rebuilt.
    c.exec(
        QStringLiteral("CREATE TABLE kharid_carbar_control (datetime varchar(30), name varchar(50), company int, "
                       "attach varchar(500), amal varchar(20), serial int, CHECK (amal <> 'درج'))"));
}

}  // namespace kharid_test
