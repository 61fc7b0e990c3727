/*
 * Builds the database rows and in-memory documents that treasury tests run against.
 * prepare_company comes first: it creates the base tables and the three accounts whose serials the
 * sample documents carry. prepare_cash then adds the lookup rows for cash documents and updates
 * two of those accounts. The sample functions touch no database; they derive documents from a
 * seed, so equal arguments give equal documents. context and sign_in both wrap a caller's
 * connection, one for direct store calls and one for screens.
 */
#include "treasury_fixture.h"

#include <utility>

#include "../masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"

namespace treasury_test {

using treasury::cheque_document;
using treasury::cheque_row;
using treasury::settlement_link;

void prepare_company(db::connection& c, int company) {
    masterdata_test::create_tables(
        c,
        {QStringLiteral("nagad_sanad"), QStringLiteral("nagad_sanad_situation"), QStringLiteral("nagad_sanad_factor"),
         QStringLiteral("nagad_setup"), QStringLiteral("nagad_bank"), QStringLiteral("nagad_check_box"),
         QStringLiteral("nagad_sanad_save"), QStringLiteral("nagad_carbar_control"), QStringLiteral("pictures"),
         QStringLiteral("dabir_auto_arja"), QStringLiteral("dabir_inbox"), QStringLiteral("dabir_adari"), QStringLiteral("hasab_setup"),
         QStringLiteral("hasab_sanad"), QStringLiteral("hasab_sanad_radif"), QStringLiteral("hasab_sanad_save"),
         QStringLiteral("hasab_carbar_control")});
    c.exec(QStringLiteral("INSERT INTO nagad_setup (company) VALUES (?)"), {company});
    // One statement text serves all three accounts. The last four values are no_hasab, res_check,
    // pay_check and company, so 1, 1, 500 gives the paying account receipt leaves from 1 and
    // payment leaves from 500.
    const QString bank = QStringLiteral(
        "INSERT INTO nagad_bank (serial, bank, shoab, num_hasab, no_hasab, res_check, pay_check, company) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    c.exec(bank, {cash_box, QStringLiteral("صندوق"), QString(), QStringLiteral("1"), 2, 1, 1, company});
    c.exec(bank,
           {bank_account, QStringLiteral("ملت"), QStringLiteral("مرکزي"), QStringLiteral("100"), 1, 1, 1, company});
    c.exec(bank,
           {paying_account, QStringLiteral("ملي"), QStringLiteral("بازار"), QStringLiteral("200"), 1, 1, 500, company});
}

// The context keeps plain pointers to the connection and the voucher writer, so both must outlive
// it. The company has to be one already passed to prepare_company, or the account serials find no
// rows.
treasury::treasury_context context(db::connection& c, documents::voucher_writer* vouchers, int company) {
    treasury::treasury_context x;
    x.conn = &c;
    x.company = company;
    x.user_serial = 7;
    x.user_name = QStringLiteral("آزمون");
    x.vouchers = vouchers;
    QSet<QString> rights;
    // The names are the endings of the rights; each gets the MENU_NAGAD_ prefix before it enters
    // the set, as in MENU_NAGAD_UPDATEABLE.
    for (const char* r : {"UPDATEABLE", "DELETEABLE", "ARTABAT_UPDATEABLE", "UPDATEABLE_FINAL", "CONTROL_RED",
                          "CONTROL_GREEN"})
        rights.insert(QStringLiteral("MENU_NAGAD_") + QLatin1String(r));
    x.rights = rights_guard(rights);
    return x;
}

cheque_document sample_receipt(int seed) {
    cheque_document d;
    d.kind = treasury::cheque_receipt_kind;
    // The remainder keeps the day within 01 to 28, padded to two digits: seed 30 gives 30 % 28 + 1
    // = 3, hence 1403/05/03. Seeds 28 apart share a date but differ in their cheque numbers.
    d.date = QStringLiteral("1403/05/%1").arg(seed % 28 + 1, 2, 10, QLatin1Char('0'));
    d.person = QStringLiteral("1001");
    d.babat = QStringLiteral("بابت فاکتور %1").arg(seed);
    d.center = QStringLiteral("01");
    d.pos = cash_box;
    cheque_row a;
    a.check_hasab = QStringLiteral("A%1").arg(seed);
    a.bank_hasab = QStringLiteral("ملت");
    a.resead_date = QStringLiteral("1403/06/10");
    a.amount = core::money::from_rials(1000 * seed);
    a.situation = 1;
    a.situation_date = d.date;
    a.bank = cash_box;
    // Copying the first cheque carries over its bank name, due date and situation date; only the
    // number, amount, situation and bank are replaced below.
    cheque_row b = a;
    b.check_hasab = QStringLiteral("B%1").arg(seed);
    // The extra rial keeps the two amounts different even for seed 0. Seed 3 gives 3000 and 6001
    // rials.
    b.amount = core::money::from_rials(2000 * seed + 1);
    b.situation = 2;
    b.bank = bank_account;
    d.cheques = {a, b};
    settlement_link invoice;
    invoice.zavlin = QStringLiteral("F%1").arg(seed);
    invoice.amount = core::money::from_rials(500);
    // A link names its cheque by number, so this text must equal the cheque's check_hasab: the
    // invoice goes with the first cheque and the statement with the second.
    invoice.number_check = a.check_hasab;
    settlement_link statement;
    statement.statement_kind = true;
    statement.zavlin = QString::number(seed);
    statement.amount = core::money::from_rials(700);
    statement.number_check = b.check_hasab;
    settlement_link unused;
    unused.zavlin = QStringLiteral("X");
    d.links = {invoice, statement, unused};
    return d;
}

cheque_document sample_payment(int seed) {
    cheque_document d;
    d.kind = treasury::cheque_payment_kind;
    d.date = QStringLiteral("1403/05/%1").arg(seed % 28 + 1, 2, 10, QLatin1Char('0'));
    d.person = QStringLiteral("2002");
    d.babat = QStringLiteral("پرداخت %1").arg(seed);
    cheque_row a;
    a.check_hasab = QStringLiteral("P%1").arg(seed);
    a.bank_hasab = QStringLiteral("ملي");
    a.resead_date = QStringLiteral("1403/07/01");
    a.amount = core::money::from_rials(3000 * seed);
    a.situation = 0;
    a.bank = paying_account;
    d.cheques = {a};
    settlement_link purchase;
    purchase.kharid = QString::number(seed);
    purchase.amount = core::money::from_rials(300);
    purchase.number_check = a.check_hasab;
    d.links = {purchase};
    return d;
}

// Run this after prepare_company with the same company: the updates at the end need nagad_bank to
// exist, and would change nothing without its rows.
void prepare_cash(db::connection& c, int company) {
    masterdata_test::create_tables(
        c, {QStringLiteral("nagad_sanad_radif"), QStringLiteral("hasab_hasab"), QStringLiteral("gharar_sanad"),
            QStringLiteral("dabir_sanad"), QStringLiteral("sale_book"), QStringLiteral("file_person"),
            QStringLiteral("nagad_sorat"), QStringLiteral("nagad_tankhah"), QStringLiteral("list_desc"),
            QStringLiteral("dabir_carbar_control"), QStringLiteral("nagad_control_pos"),
            QStringLiteral("nagad_control_center"), QStringLiteral("carbar_report"), QStringLiteral("hasab_finding"),
            QStringLiteral("nagad_gardesh_nagad"), QStringLiteral("list_group")});
    c.exec(QStringLiteral("INSERT INTO file_person (serial, name, hasab, company) VALUES ('1001', 'نمونه', '0101', ?)"),
           {company});
    c.exec(
        QStringLiteral("INSERT INTO hasab_hasab (\"number\", name, level_hasab, company) VALUES ('104001', 'طرف حساب', "
                       "4, ?)"),
        {company});
    c.exec(QStringLiteral("INSERT INTO gharar_sanad (serial, \"number\", company) VALUES (1, 'Q1', ?)"), {company});
    // The two rows answer different settlements of sample_cash: a receipt names F1, the factor of
    // serial 1, while other kinds name 5, which is both serial and factor of the second row.
    c.exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, person, company) VALUES (1, 1, 'F1', "
                          "'1001', ?), (5, 2, '5', '1001', ?)"),
           {company, company});
    c.exec(QStringLiteral("INSERT INTO nagad_sorat (serial, batel, company) VALUES (3, 0, ?)"), {company});
    c.exec(QStringLiteral("INSERT INTO nagad_tankhah (serial, company) VALUES (4, ?)"), {company});
    c.exec(QStringLiteral("UPDATE nagad_bank SET moein_bank = '101' WHERE serial = ? AND company = ?"),
           {cash_box, company});
    c.exec(
        QStringLiteral("UPDATE nagad_bank SET moein_bank = '102', taf_bank = '0007' WHERE serial = ? AND company = ?"),
        {bank_account, company});
}

// The seed changes only the date and the description; the person, account and settlement numbers
// are fixed to match the rows of prepare_cash.
treasury::cash_document sample_cash(int kind, int seed) {
    treasury::cash_document d;
    d.kind = kind;
    d.date = QStringLiteral("1403/05/%1").arg(seed % 28 + 1, 2, 10, QLatin1Char('0'));
    d.person = QStringLiteral("1001");
    d.bank = cash_box;
    d.amount = core::money::from_rials(1000000);
    d.babat = QStringLiteral("تسويه %1").arg(seed);
    d.hasab_finding = QStringLiteral("104001");
    treasury::cash_settlement invoice;
    invoice.what = kind == treasury::cash_receipt_kind ? treasury::cash_settlement::against::sale
                                                       : treasury::cash_settlement::against::purchase;
    invoice.number = kind == treasury::cash_receipt_kind ? QStringLiteral("F1") : QStringLiteral("5");
    // The settlement covers 400,000 of the 1,000,000 rials, leaving 600,000 not settled against
    // the invoice.
    invoice.amount = core::money::from_rials(400000);
    d.settlements = {invoice};
    return d;
}

// Needs the table that prepare_company creates, since the drop is unconditional. The replacement
// keeps the log's name, so an insert reaches the table and fails on the constraint: company 1 does
// not satisfy company < 0.
void refuse_usage_log(db::connection& c) {
    c.exec(QStringLiteral("DROP TABLE nagad_carbar_control"));
    c.exec(
        QStringLiteral("CREATE TABLE nagad_carbar_control (datetime varchar(30), serial int, name varchar(50), "
                       "amal varchar(20), attach varchar(500), company int, CHECK (company < 0))"));
}

// Company 1 matches the default of prepare_company. Rights are taken as given, without the prefix
// context adds, so callers pass full names.
void sign_in(session_state& s, db::connection& c, QSet<QString> rights) {
    s.conn = &c;
    s.company = 1;
    s.user_serial = 1;
    s.user_name = QStringLiteral("كاربر");
    s.today = QStringLiteral("1403/05/20");
    s.rights = std::move(rights);
}

}  // namespace treasury_test
