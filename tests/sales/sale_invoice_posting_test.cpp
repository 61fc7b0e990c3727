// The automatic voucher and stock slip of a new final sales invoice, built from the invoice and
// written through the accounting and stock writers, on both back-ends.

#include <functional>

#include "../masterdata/masterdata_fixture.h"
#include "accounting/voucher_store.h"
#include "library/refusal.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "sales/sale_invoice_slip.h"
#include "sales/sale_invoice_voucher.h"
#include "sales/sale_settings.h"
#include "stock/stock_slip_store.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

core::money rials(qint64 n) { return core::money::from_rials(n); }
// The parse result is dereferenced unchecked, so the text must be a valid number.
core::quantity qty(const char* text) { return *core::quantity::parse(QString::fromLatin1(text)); }

// Holds one buyer, two sales centres, two additions entries and a complete invoice. The voucher
// tests use them as they stand, and the stock slip fixture derives from this class and reshapes
// the invoice's lines. GoogleTest builds a new fixture object for each test, so a change to
// `setup` or `inv` lasts until the end of its own test, but does carry over between passes of a
// loop inside it.
class sale_posting_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip in the base SetUp leaves that function alone, so without this check the code
        // below would go on to use a connection for a back-end that is not being tested.
        if (IsSkipped()) return;
        db::connection& c = conn();
        // The stock tables are created here too, because the derived slip fixture adds rows to
        // them without creating any.
        masterdata_test::create_tables(
            c, {QStringLiteral("file_person"), QStringLiteral("center"), QStringLiteral("sale_add_menus"),
                QStringLiteral("hasab_sanad"), QStringLiteral("hasab_sanad_radif"), QStringLiteral("hasab_setup"),
                QStringLiteral("hasab_sanad_save"), QStringLiteral("hasab_carbar_control"),
                QStringLiteral("stock_part"), QStringLiteral("stock_product"), QStringLiteral("stock_book"),
                QStringLiteral("stock_book_radif"), QStringLiteral("stock_book_serial"),
                QStringLiteral("stock_setup"), QStringLiteral("stock_sanad_save"),
                QStringLiteral("stock_carbar_control"), QStringLiteral("tables_status")});
        // The buyer's `hasab` becomes the second half of the account numbers expected below, as in
        // 101/5001.
        c.exec(QStringLiteral("INSERT INTO file_person (serial, hasab, company) VALUES ('1001', '5001', 1)"));
        // The two centres differ in both account parts, so an expected 401/9001 or 402/9002 shows
        // which centre a credit was taken from.
        c.exec(QStringLiteral("INSERT INTO center (center_code, moein1, taf1, company) VALUES "
                              "('01', '401', '9001', 1), ('02', '402', '9002', 1)"));
        // Entry 1 is the tax, with two accounts and the rates 3 and 6 out of 9: a row of 1,090
        // splits into 363.33 and 726.67, posted as 363 and 727, which add up to 1,090 again. Entry
        // 2 has one account and no rates.
        c.exec(QStringLiteral("INSERT INTO sale_add_menus (serial, arzesh, moein, taf, moein1, taf1, zarib24, zarib36, "
                              "percent_add, company) VALUES ('1', 1, '301', '3001', '302', '3002', 3, 6, 9, 1), "
                              "('2', 0, '303', '3003', '', '', 0, 0, 0, 1)"));

        // Selects the posting pattern. Tests that need another pattern overwrite it before
        // building the lines.
        setup.no_sanad = QStringLiteral("نوع اول");
        setup.moein1 = QStringLiteral("101");
        setup.moein3 = QStringLiteral("102");
        setup.moein_takhfif = QStringLiteral("601");
        setup.taf_takhfif = QStringLiteral("7001");

        // Two lines of 1,000,000 (discount 50,000) and 500,000 (company discount 10,000) on two
        // centres, a tax row of 1,090 and a deduction of 5,000, 100,000 paid in advance.
        inv.company = 1;
        // The serial comes back in the `sale` column of the voucher lines, in `kharid_zavlin` of
        // the stock slip and in the usage texts.
        inv.serial = 12;
        inv.factor = QStringLiteral("0034");
        inv.date = QStringLiteral("1403/05/20");
        inv.person = QStringLiteral("1001");
        inv.person_name = QStringLiteral("خريدار نمونه");
        inv.center = QStringLiteral("01");
        inv.stock = QStringLiteral("1");
        inv.in_out = QStringLiteral("فروش");
        // The trailing blank matters: the header test expects this text to be stored without it.
        inv.attach = QStringLiteral("شرح ");
        sale_invoice_line a;
        a.part = QStringLiteral("P");
        a.quantity = qty("3");
        a.amount = rials(1000000);
        a.takhfif = rials(50000);
        a.center = QStringLiteral("01");
        a.gharar = QStringLiteral("G1");
        sale_invoice_line b;
        b.part = QStringLiteral("G");
        b.quantity = qty("4");
        b.amount = rials(500000);
        // The company discount is held apart from `takhfif` but posted together with it: 50,000 +
        // 10,000 gives the single discount debit of 60,000.
        b.takhfif_s = rials(10000);
        b.center = QStringLiteral("02");
        inv.lines = {a, b};
        // A deduction is held as a negative amount and appears in the voucher as a debit of 5,000,
        // while the positive tax row is credited.
        inv.additions = {{QStringLiteral("1"), {}, rials(1090)}, {QStringLiteral("2"), {}, rials(-5000)}};
        inv.sum_amount = rials(1500000);
        // 1,500,000 - 60,000 + 1,090 - 5,000 = 1,436,090. Nothing computes this here, so it must
        // be changed by hand together with the lines or additions, or the expected vouchers no
        // longer balance.
        inv.sum_amount_f = rials(1436090);
        // The prepayment is not taken off `sum_amount_f`. Of the patterns tested, the second alone
        // splits it from the buyer's debt: 1,436,090 - 100,000 = 1,336,090.
        inv.pish_par = rials(100000);
    }

    using sale_invoice = sales::sale_invoice;
    using sale_invoice_line = sales::sale_invoice_line;
    sales::sale_setup setup;
    sale_invoice inv;
};

// --- The voucher -----------------------------------------------------------------------------

struct posted_line {
    // Ledger account and detail account joined by a slash, as the voucher writer stores them in
    // one column.
    const char* number;
    qint64 debit;
    qint64 credit;
};

struct pattern_case {
    const char* pattern;
    std::vector<posted_line> lines;  // as written: debits first, then credits
};

// The same invoice is posted once per pattern into the same tables, so the loop also covers the
// numbering of successive vouchers.
TEST_P(sale_posting_test, voucher_lines_of_each_posting_pattern) {
    // The gross of 1,500,000 is credited before any discount, which is why the discount has a
    // debit of its own. The fourth pattern splits that credit into 1,000,000 and 500,000 by line,
    // and the sixth leaves the tax row of 1,090 whole instead of splitting it into 363 and 727.
    const pattern_case cases[] = {
        {"نوع اول",
         {{"101/5001", 1436090, 0}, {"601/7001", 60000, 0}, {"303/3003", 5000, 0},
          {"401/9001", 0, 1500000}, {"301/3001", 0, 363}, {"302/3002", 0, 727}}},
        // The buyer owes the total less the prepayment, which goes to the prepayment account.
        {"نوع دوم",
         {{"101/5001", 1336090, 0}, {"601/7001", 60000, 0}, {"102/5001", 100000, 0}, {"303/3003", 5000, 0},
          {"401/9001", 0, 1500000}, {"301/3001", 0, 363}, {"302/3002", 0, 727}}},
        // One sales credit per invoice line, on the line's centre.
        {"نوع چهارم",
         {{"101/5001", 1436090, 0}, {"601/7001", 60000, 0}, {"303/3003", 5000, 0},
          {"401/9001", 0, 1000000}, {"402/9002", 0, 500000}, {"301/3001", 0, 363}, {"302/3002", 0, 727}}},
        // The buyer's detail account everywhere; the tax row in one credit.
        {"نوع ششم",
         {{"101/5001", 1436090, 0}, {"601/5001", 60000, 0}, {"303/5001", 5000, 0},
          {"401/5001", 0, 1500000}, {"301/5001", 0, 1090}}},
    };
    db::connection& c = conn();
    accounting::voucher_store writer;
    // Tables start empty and each pass commits one voucher, so the serials run 1, 2, 3, 4 in the
    // order of the cases.
    qint64 expected_serial = 0;
    for (const pattern_case& k : cases) {
        SCOPED_TRACE(k.pattern);
        setup.no_sanad = QString::fromUtf8(k.pattern);
        // The pattern has its effect here, through `setup`. The request built from these lines
        // below takes no setup, so the lines have to be made anew after `no_sanad` changes.
        const auto lines = sales::sale_voucher_lines(c, inv, setup);
        db::transaction tx(c);
        const documents::voucher_number n =
            writer.write(c, sales::sale_voucher_request(inv, lines, QStringLiteral("آزمون"), 7));
        tx.commit();
        EXPECT_EQ(n.serial, ++expected_serial);

        // `explain` is a keyword in common SQL dialects, so its name goes through the connection's
        // own quoting. Ordering by `radif` restores the order of writing, which the comparison by
        // index relies on.
        db::row_set rows = c.query(
            QStringLiteral("SELECT number, debit, credit, sale, %1 FROM hasab_sanad_radif WHERE serial = ? ORDER BY radif")
                .arg(c.sql().quote(QStringLiteral("explain"))),
            {n.serial});
        // An assertion that stops the test, because the loop runs over the stored rows and would
        // index past the end of `k.lines` if there were more of them than expected.
        ASSERT_EQ(rows.record_count(), int(k.lines.size()));
        qint64 debits = 0, credits = 0;
        for (int i = 0; i < rows.record_count(); ++i) {
            EXPECT_EQ(rows.value_at(i, QStringLiteral("number")).toString(), QString::fromLatin1(k.lines[i].number))
                << "line " << i + 1;
            EXPECT_EQ(rows.value_at(i, QStringLiteral("debit")).toLongLong(), k.lines[i].debit) << "line " << i + 1;
            EXPECT_EQ(rows.value_at(i, QStringLiteral("credit")).toLongLong(), k.lines[i].credit) << "line " << i + 1;
            EXPECT_EQ(rows.value_at(i, QStringLiteral("sale")).toLongLong(), 12);
            // The sums are taken over the expected values. As each stored row is compared with
            // them as well, equal sums mean that the stored voucher balances too.
            debits += k.lines[i].debit;
            credits += k.lines[i].credit;
        }
        // In the first pattern the debits are 1,436,090 + 60,000 + 5,000 = 1,501,090 and the
        // credits 1,500,000 + 363 + 727 = 1,501,090.
        EXPECT_EQ(debits, credits);
        EXPECT_EQ(rows.value_at(0, QStringLiteral("explain")).toString(),
                  QStringLiteral("بابت فاکتور فروش به شماره سريال 12 به شماره فاکتور 0034 به تاريخ 1403/05/20 به "
                                 "خريدار نمونه"));
    }
}

// Runs with the fixture's default pattern on empty tables, so the voucher gets 1 both as its
// number and as its tracking number, and the expected text can spell them out.
TEST_P(sale_posting_test, voucher_usage_text_and_header) {
    db::connection& c = conn();
    accounting::voucher_store writer;
    db::transaction tx(c);
    const auto n = writer.write(
        c, sales::sale_voucher_request(inv, sales::sale_voucher_lines(c, inv, setup), QStringLiteral("آزمون"), 7));
    tx.commit();
    // The leading blank and the double blanks before the numbers are part of the stored text, and
    // the comparison is exact.
    const QString text = QStringLiteral(
        " توليد سند حسابداري به شماره سند  1 و شماره پيگيري  1 از فاكتور فروش به شماره سريال  12 و شماره فاکتور 0034");
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT attach FROM hasab_carbar_control WHERE amal = ?"),
                       {QStringLiteral("دريافت")})
                  .toString(),
              text);
    // The text function is also called directly with the number the writer returned, which ties
    // the logged text to what the function yields for this voucher.
    EXPECT_EQ(sales::sale_voucher_usage_text(n, inv), text);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT station FROM hasab_sanad")).toString(), QStringLiteral("سند فروش"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT attach FROM hasab_sanad")).toString(), QStringLiteral("شرح"));
}

// Each case spoils one thing in an otherwise postable invoice, so the message that comes back
// belongs to that one check. The refusal must come from building the lines, before any voucher is
// written.
TEST_P(sale_posting_test, missing_accounts_refuse_the_save) {
    // Ending shared by most of the messages. The two cases about the buyer spell out their whole
    // text, as theirs is joined with dots instead of carriage returns.
    const QString tail = QStringLiteral("\r\r امکان صدور سند مالي وجود ندارد ");
    struct refusal_case {
        const char* what;
        // Gets the connection, the invoice and the setup, because the missing piece may lie in a
        // table row, in the invoice or in the settings.
        std::function<void(db::connection&, sales::sale_invoice&, sales::sale_setup&)> change;
        QString message;
        QString focus;
    };
    const refusal_case cases[] = {
        {"no amount", [](auto&, auto& i, auto&) { i.sum_amount = {}; },
         QStringLiteral(" مبلغ و في براي کالاها وارد نشده است ") + tail, {}},
        {"unknown buyer", [](auto&, auto& i, auto&) { i.person = QStringLiteral("9999"); },
         QStringLiteral(" نام خريدار مشخص نشده است ... امکان صدور سند مالي وجود ندارد "),
         QStringLiteral("person_list")},
        {"buyer without detail account",
         [](auto& c, auto&, auto&) { c.exec(QStringLiteral("UPDATE file_person SET hasab = ' '")); },
         QStringLiteral(" حساب تفصيلي خريدار مشخص نشده است ... امکان صدور سند مالي وجود ندارد "),
         QStringLiteral("person_list")},
        {"no ledger account of the buyer", [](auto&, auto&, auto& s) { s.moein1 = QStringLiteral(" "); },
         QStringLiteral(" حساب معين تشخيص حساب خريدار مشخص نشده است ") + tail, {}},
        {"discount without its account", [](auto&, auto&, auto& s) { s.moein_takhfif.clear(); },
         QStringLiteral(" مبلغ تخفيف مشخص شده است ولي حساب معين آن در تنظيمات مشخص نشده است ") + tail, {}},
        {"unknown sales centre", [](auto&, auto& i, auto&) { i.center = QStringLiteral("09"); },
         QStringLiteral(" نام مرکز فروش مشخص نشده است ") + tail, QStringLiteral("center_list")},
        {"sales centre without ledger account",
         [](auto& c, auto&, auto&) { c.exec(QStringLiteral("UPDATE center SET moein1 = '' WHERE center_code = '01'")); },
         QStringLiteral(" حساب معين براي مرکز فروش مشخص نشده است ") + tail, QStringLiteral("center_list")},
        // The line's centre lacks an account although the invoice's centre has one.
        {"line centre without ledger account",
         [](auto& c, auto&, auto& s) {
             // The pattern has to change as well: among the patterns tested above this is the one
             // that credits each line on its own centre. Centre 01 keeps its account, so the
             // refusal can come from the second line alone.
             s.no_sanad = QStringLiteral("نوع چهارم");
             c.exec(QStringLiteral("UPDATE center SET moein1 = '' WHERE center_code = '02'"));
         },
         QStringLiteral(" حساب معين براي مرکز هزينه مشخص نشده است ") + tail, {}},
        {"prepayment without its account",
         [](auto&, auto&, auto& s) {
             // The second pattern is the one shown above to post the prepayment on `moein3`, so
             // clearing that account is tried under it.
             s.no_sanad = QStringLiteral("نوع دوم");
             s.moein3.clear();
         },
         QStringLiteral(" مبلغ پيش پرداخت مشخص شده است ولي حساب معين آن در تنظيمات مشخص نشده است ") + tail, {}},
        {"unknown addition", [](auto&, auto& i, auto&) { i.additions[1].serial = QStringLiteral("7"); },
         QStringLiteral(" عوارض مشخص نشده است ") + tail, {}},
        {"tax without its account",
         [](auto& c, auto&, auto&) { c.exec(QStringLiteral("UPDATE sale_add_menus SET moein1 = '' WHERE serial = '1'")); },
         QStringLiteral(" حساب معين ماليات عوارض مشخص نشده است ") + tail, {}},
    };
    db::connection& c = conn();
    for (const refusal_case& k : cases) {
        SCOPED_TRACE(k.what);
        db::transaction undo(c);  // every case starts from the fixture's rows
        // Rolling back restores table rows but not objects in memory, so the changes are made to
        // copies of the invoice and the setup.
        sales::sale_invoice i = inv;
        sales::sale_setup s = setup;
        k.change(c, i, s);
        try {
            sales::sale_voucher_lines(c, i, s);
            // Reached when no refusal was thrown. It records a failure without throwing, so the
            // handler below does not swallow it and the remaining cases still run.
            ADD_FAILURE() << "not refused";
        } catch (const refusal& r) {
            EXPECT_EQ(r.message(), k.message);
            EXPECT_EQ(r.focus(), k.focus);
        }
        // Reached on both paths, since the handler has already caught the refusal. The transaction
        // is thus closed before the next pass opens its own.
        undo.rollback();
    }
}

TEST_P(sale_posting_test, tax_row_rounds_each_part_to_the_even_neighbour) {
    db::connection& c = conn();
    // Rates 1 and 1 out of 2 halve the row: 5 × 1/2 = 2.5 for each part. Half to even makes that
    // 2, where rounding halves up would give 3.
    c.exec(QStringLiteral("UPDATE sale_add_menus SET zarib24 = 1, zarib36 = 1, percent_add = 2 WHERE serial = '1'"));
    // Replacing both additions also drops the deduction's debit. The invoice's totals keep the
    // fixture's values, which does no harm here because the lines are inspected and not written.
    inv.additions = {{QStringLiteral("1"), {}, rials(5)}};
    const auto lines = sales::sale_voucher_lines(c, inv, setup);
    // Stops the test on another count, since the checks below address the two tax credits by
    // position.
    ASSERT_EQ(lines.size(), 5u);  // buyer, discount, sales, levy, tax
    EXPECT_EQ(lines[3].credit, rials(2));
    EXPECT_EQ(lines[4].credit, rials(2));
    // A list entry without a percentage is split by its two rates.
    c.exec(QStringLiteral("UPDATE sale_add_menus SET zarib24 = 3, zarib36 = 6, percent_add = 0 WHERE serial = '1'"));
    // With the percentage 0 the divisor becomes 3 + 6 = 9, so the parts are the same 363 and 727
    // as with a stated percentage of 9.
    inv.additions = {{QStringLiteral("1"), {}, rials(1090)}};
    const auto split = sales::sale_voucher_lines(c, inv, setup);
    EXPECT_EQ(split[3].credit, rials(363));
    EXPECT_EQ(split[4].credit, rials(727));
}

// --- The stock slip --------------------------------------------------------------------------

class sale_slip_test : public sale_posting_test {
protected:
    // Adds the item master with 100 of everything in stock, a bill of materials two levels deep,
    // and an invoice of one service, one product and one plain item.
    void SetUp() override {
        sale_posting_test::SetUp();
        // The check is repeated because the return in the parent's SetUp ends that function and
        // not this one.
        if (IsSkipped()) return;
        db::connection& c = conn();
        for (const char* code : {"S", "P", "A", "B", "C", "G"})
            masterdata_test::add_item(c, QString::fromLatin1(code), QStringLiteral("كالا"));
        // Has no condition and so resets all items. It must stay ahead of the two updates that
        // give S and G their special values.
        c.exec(QStringLiteral("UPDATE stock_part SET quantity = 100, khadamat = 0, max_sale = 0"));
        c.exec(QStringLiteral("UPDATE stock_part SET khadamat = 1 WHERE number = 'S'"));
        // Above the 2,250 at which G is sold below, so that a sale under the recorded highest
        // price is covered.
        c.exec(QStringLiteral("UPDATE stock_part SET max_sale = 5000 WHERE number = 'G'"));
        // P is made of A (2 per unit) and B (1 per unit); A is made of C (4 per unit).
        c.exec(QStringLiteral("INSERT INTO stock_product (product, part, quantity, radif, company) VALUES "
                              "('P', 'A', 2, 1, 1), ('P', 'B', 1, 2, 1), ('A', 'C', 4, 1, 1)"));

        sale_invoice_line service;
        service.part = QStringLiteral("S");
        service.quantity = qty("1");
        service.amount = rials(1000);
        // The product: 3 units at 9,000 less 900 (unit price 2,700).
        inv.lines[0].quantity = qty("3");
        // Indexes 0 and 1 are still the parent fixture's two lines here. They become 1 and 2 once
        // the service is inserted in front, so that insertion has to come after these changes.
        inv.lines[0].amount = rials(9000);
        inv.lines[0].takhfif = rials(900);
        // The goods: 4 units at 10,000 less 1,000 (unit price 2,250).
        inv.lines[1].quantity = qty("4");
        inv.lines[1].amount = rials(10000);
        inv.lines[1].takhfif = rials(1000);
        // The parent fixture left a company discount of 10,000 on this line, as much as its whole
        // new amount.
        inv.lines[1].takhfif_s = {};
        inv.lines.insert(inv.lines.begin(), service);
        sales::sale_invoice_serial unit;
        // The position of G's line counted from 0, after the service has been put in front.
        unit.radif_sale = 2;
        unit.radif = 1;
        unit.part = QStringLiteral("G");
        unit.serial_in = QStringLiteral("SN1");
        inv.serials = {unit};
    }

    // Reads the current stock from the table. The item must exist, as the converted value is
    // dereferenced unchecked.
    core::quantity stock_of(const char* part) {
        return *core::quantity::from_db(
            conn().scalar(QStringLiteral("SELECT quantity FROM stock_part WHERE number = ?"), {QString::fromLatin1(part)}));
    }
};

struct slip_row {
    // Number of the stock line the row came from. Parts issued for one product share it, so it
    // does not identify a row by itself.
    qint64 radif;
    const char* part;
    const char* quantity;
    const char* gharar;
};

// P is resolved down to parts that have no bill of their own: 3 units need 6 of A, which is
// replaced by 24 of C, and 3 of B. The test follows these parts through the slip rows, the stock,
// the recorded prices and the removal of the slip.
TEST_P(sale_slip_test, bill_of_materials_is_issued_as_its_parts_and_lowers_their_stock) {
    db::connection& c = conn();
    stock::stock_slip_store writer;
    db::transaction tx(c);
    // The request is built inside the transaction that also writes it, so reading the bill of
    // materials and lowering the stock belong to one unit of work.
    const documents::slip_request r = sales::sale_slip_request(c, inv, setup, QStringLiteral("آزمون"), 7);
    const documents::slip_number n = writer.write(c, r);
    tx.commit();
    EXPECT_EQ(n.serial, 1);

    // The service issues nothing; the product's stock line (0) issues C 3 × 2 × 4 and B 3 × 1.
    const slip_row expected[] = {{0, "C", "24", ""}, {0, "B", "3", "G1"}, {1, "G", "4", ""}};
    // C and B both have `radif` 0, so ordering by that alone would leave their sequence open. The
    // descending part code puts C first, as in the expected rows.
    db::row_set rows = c.query(QStringLiteral("SELECT radif, part, o_quantity, gharar, center FROM stock_book_radif "
                                              "WHERE serial = 1 AND no_sanad = 2 ORDER BY radif, part DESC"));
    ASSERT_EQ(rows.record_count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows.value_at(i, QStringLiteral("radif")).toLongLong(), expected[i].radif);
        EXPECT_EQ(rows.value_at(i, QStringLiteral("part")).toString(), QString::fromLatin1(expected[i].part));
        // Compared as quantities and not as text, so a back-end that returns 24 with trailing
        // decimals still matches.
        EXPECT_EQ(*core::quantity::from_db(rows.value_at(i, QStringLiteral("o_quantity"))), qty(expected[i].quantity));
        // The line's G1 arrives on B, a direct part of P, and not on C, which comes in through A.
        EXPECT_EQ(rows.value_at(i, QStringLiteral("gharar")).toString(), QString::fromLatin1(expected[i].gharar));
    }
    // 100 - 24 = 76; likewise 100 - 3 = 97 for B and 100 - 4 = 96 for G.
    EXPECT_EQ(stock_of("C"), qty("76"));
    EXPECT_EQ(stock_of("B"), qty("97"));
    EXPECT_EQ(stock_of("G"), qty("96"));
    // Neither the product nor the intermediate A is issued itself, so their stock stays as it was.
    EXPECT_EQ(stock_of("P"), qty("100"));
    EXPECT_EQ(stock_of("A"), qty("100"));
    EXPECT_EQ(stock_of("S"), qty("100"));
    // Each issued item records its invoice line's unit price; the highest only where it was lower.
    db::row_set prices = c.query(QStringLiteral("SELECT number, last_sale, max_sale FROM stock_part "
                                                "WHERE number IN ('B', 'C', 'G') ORDER BY number"));
    // Rows come back in the order B, C, G. B and C take P's unit price of 2,700 unchanged; it is
    // not divided by the quantities in the bill.
    EXPECT_EQ(prices.value_at(0, QStringLiteral("last_sale")).toLongLong(), 2700);
    EXPECT_EQ(prices.value_at(1, QStringLiteral("max_sale")).toLongLong(), 2700);
    EXPECT_EQ(prices.value_at(2, QStringLiteral("last_sale")).toLongLong(), 2250);
    EXPECT_EQ(prices.value_at(2, QStringLiteral("max_sale")).toLongLong(), 5000);

    EXPECT_EQ(count(c, QStringLiteral("stock_book"), QStringLiteral("kharid_zavlin = 12 AND masraf = 2")), 1);
    // G is third both among the invoice's lines and among the slip's rows, after C and B.
    EXPECT_EQ(count(c, QStringLiteral("stock_book_serial"), QStringLiteral("radif_sanad = 3 AND part = 'G'")), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT attach FROM stock_carbar_control")).toString(),
              QStringLiteral(" توليد حواله انباربه شماره  1 از فاكتور فروش به شماره سريال  12 و شماره فاکتور 0034"));

    // Removing the slip gives the parts their stock back.
    db::transaction undo(c);
    // Must put back exactly what was issued: C goes from 76 to 100, and the slip's rows disappear
    // with it.
    EXPECT_TRUE(writer.remove(c, 1, documents::slip_kind::issue, 1));
    undo.commit();
    EXPECT_EQ(stock_of("C"), qty("100"));
    EXPECT_EQ(count(c, QStringLiteral("stock_book_radif")), 0);
}

TEST_P(sale_slip_test, product_setting_issues_the_item_itself_and_services_issue_nothing) {
    db::connection& c = conn();
    // With this setting the bill of materials is not opened: the slip holds 3 of P instead of C
    // and B.
    setup.product = 1;
    const documents::slip_request r = sales::sale_slip_request(c, inv, setup, QStringLiteral("آزمون"), 7);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0].part, QStringLiteral("P"));
    EXPECT_EQ(r.lines[0].quantity, qty("3"));
    // Slip lines are numbered from 0 without the service, so G has 1 here although its index in
    // the invoice is 2.
    EXPECT_EQ(r.lines[1].radif, 1);

    sales::sale_invoice services = inv;
    // Keeps the first line, which is the service. The request is still returned, but with no
    // lines.
    services.lines.resize(1);
    EXPECT_TRUE(sales::sale_slip_request(c, services, setup, QStringLiteral("آزمون"), 7).lines.empty());
}

// A line's currency kind and rate reach its slip line whenever the line has a currency amount, even
// one that rounds to no whole unit; a line of none carries neither.
TEST_P(sale_slip_test, a_line_with_a_currency_amount_keeps_its_kind_and_rate_on_the_slip) {
    struct currency_case {
        const char* dollar;
        qint64 rounded;
        const char* no_dollar;
        int dollar_convert;
    };
    // The test for a currency amount looks at the unrounded value: 0.3 becomes 0 on the slip and
    // still keeps USD and 42,000. 2.5 becomes 3, so a half goes up here and not to the even
    // neighbour 2.
    const currency_case cases[] = {{"0.3", 0, "USD", 42000}, {"2.5", 3, "USD", 42000}, {"0", 0, "", 0}};
    // Keeps P as one slip line; opened into its parts, it would give two.
    setup.product = 1;
    for (const currency_case& k : cases) {
        sales::sale_invoice one = inv;
        one.lines.erase(one.lines.begin());  // the service issues nothing
        one.lines.resize(1);
        one.lines[0].dollar = qty(k.dollar);
        // Kind and rate are set in the zero case as well, so the empty kind and rate expected
        // there show that they were dropped and not just absent.
        one.lines[0].no_dollar = QStringLiteral("USD");
        one.lines[0].dollar_convert = 42000;
        const documents::slip_request r = sales::sale_slip_request(conn(), one, setup, QStringLiteral("آزمون"), 7);
        ASSERT_EQ(r.lines.size(), 1u) << k.dollar;
        EXPECT_EQ(r.lines[0].dollar, rials(k.rounded)) << k.dollar;
        EXPECT_EQ(r.lines[0].no_dollar, QString::fromLatin1(k.no_dollar)) << k.dollar;
        EXPECT_EQ(r.lines[0].dollar_convert, k.dollar_convert) << k.dollar;
    }
}

}  // namespace

// A TEST_P suite runs only once it is instantiated, here for both back-ends.
ZAVLIN_BOTH_BACKENDS(sale_posting_test);
// The derived fixture is a suite of its own and needs its own instantiation. It inherits the
// parent's set-up but not the parent's tests.
ZAVLIN_BOTH_BACKENDS(sale_slip_test);
