// The voucher view's reading, the finance dashboard's figures and the contracts list on SQLite and
// PostgreSQL, each against a small company whose figures are worked out by hand in the comments.

#include "../masterdata/masterdata_fixture.h"
#include "accounting/contract_list.h"
#include "accounting/dashboard_query.h"
#include "accounting/voucher_view_store.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "test_db.h"
#include "treasury/cash/cash_store.h"

using masterdata_test::count;
using namespace accounting;

namespace {

class voucher_view_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        masterdata_test::create_tables(
            conn(), {QStringLiteral("hasab_sanad"), QStringLiteral("hasab_sanad_radif"), QStringLiteral("hasab_hasab"),
                     QStringLiteral("hasab_setup"), QStringLiteral("hasab_sanad_save"), QStringLiteral("pictures"),
                     QStringLiteral("dabir_auto_arja"), QStringLiteral("center"), QStringLiteral("projeh"),
                     QStringLiteral("sale_book"), QStringLiteral("stock_book"), QStringLiteral("nagad_sanad"),
                     QStringLiteral("nagad_bank"), QStringLiteral("nagad_sanad_factor"), QStringLiteral("file_person"),
                     QStringLiteral("person_hogog"), QStringLiteral("tolid_generate"), QStringLiteral("stock_part"),
                     QStringLiteral("gharar_sanad")});
    }
    void exec(const char* sql, const db::binds& values = {}) { conn().exec(QString::fromUtf8(sql), values); }
    QString cell(const db::row_set& r, int row, const char* column) {
        return r.value_at(row, r.column_index(QString::fromLatin1(column))).toString().trimmed();
    }
    qint64 number(const db::row_set& r, int row, const char* column) { return cell(r, row, column).toLongLong(); }

    // A final voucher (tracking number 11): 900 debit on account 104001 with detail 0101 of a sales
    // invoice, 400 credit on account 201001 of a warehouse receipt; debits exceed credits by 500.
    void a_voucher() {
        exec("INSERT INTO hasab_sanad (serial, \"date\", attach, \"final\", paygir, radif_date, control_red, copy, "
             "station, company) VALUES (1, '1403/05/20', 'ملاحظه', '1', 11, 3, 1, 2, 'سند فروش', 1)");
        exec("INSERT INTO hasab_sanad_radif (serial, radif, \"number\", number1, number2, number3, number4, number5, "
             "center, \"explain\", debit, credit, sale, dabir, anbar, no_anbar, nagad, no_nagad, company) VALUES "
             "(1, 1, '104001/0101', '1', '10', '104', '001', '0101', '01', 'فروش', 900, 0, 5, 0, 0, 0, 2, 3, 1), "
             "(1, 2, '201001', '2', '20', '201', '001', '', '', 'انبار', 0, 400, 0, 0, 3, 1, 0, 0, 1)");
        exec("INSERT INTO hasab_hasab (\"number\", name, number3, level_hasab, dollar, quantity, person, company) "
             "VALUES ('104', 'بدهکاران', '104', 3, '0', '0', '', 1), ('104001', 'طرف حساب', '104', 4, '1', '0', '', 1), "
             "('201001', 'انبار', '201', 4, '0', '1', '', 1), ('0101', 'نمونه', '', 5, '0', '0', '1001', 1)");
        exec("UPDATE hasab_hasab SET number5 = \"number\" WHERE level_hasab = 5");
        exec("INSERT INTO center (center_code, center_name, company) VALUES ('01', 'مرکز يک', 1)");
    }
};

}  // namespace

TEST_P(voucher_view_test, a_voucher_is_read_with_its_account_names_balance_and_sources) {
    a_voucher();
    voucher_view_store store(conn(), 1);
    // The settings row is made when the company has none.
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_setup")), 0);
    store.settings();
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_setup"), QStringLiteral("company = 1")), 1);

    EXPECT_FALSE(store.load(12));
    const auto v = store.load(11);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->serial, 1);
    EXPECT_EQ(v->radif_date, 3);
    EXPECT_EQ(v->station, QStringLiteral("سند فروش"));
    ASSERT_EQ(v->lines.size(), 2u);
    const voucher_view_line& first = v->lines[0];
    EXPECT_EQ(first.hasab_name, QStringLiteral("طرف حساب"));
    EXPECT_EQ(first.taf_name, QStringLiteral("نمونه"));
    EXPECT_EQ(first.c_dollar, QStringLiteral("1"));
    EXPECT_EQ(first.sale, QStringLiteral("5"));
    EXPECT_EQ(first.no_nagad, 3);
    EXPECT_EQ(v->lines[1].taf_name, QString());  // no detail account
    EXPECT_EQ(v->lines[1].c_quantity, QStringLiteral("1"));
    EXPECT_EQ(store.ledger_name(first.number3), QStringLiteral("بدهکاران"));
    EXPECT_EQ(store.center_name(first.center), QStringLiteral("مرکز يک"));
    EXPECT_EQ(store.center_name(QString()), QString());
    EXPECT_EQ(treasury_kind_text(first.no_nagad), QStringLiteral("دريافت چک"));
    EXPECT_EQ(treasury_kind_text(9), QString());

    // The balance's side and size.
    struct case_ {
        qint64 debit, credit, size;
        const char* side;
    };
    for (const case_& c : {case_{900, 400, 500, "بد"}, case_{400, 900, 500, "بس"}, case_{700, 700, 0, ""}}) {
        const voucher_balance b = balance_of(core::money::from_rials(c.debit), core::money::from_rials(c.credit));
        EXPECT_EQ(b.size.rials(), c.size);
        EXPECT_EQ(b.side, QString::fromUtf8(c.side));
    }

    // A source document is looked for among its kinds only.
    exec("INSERT INTO sale_book (serial, no_sanad, company) VALUES (5, 1, 1), (6, 7, 1), (8, 2, 1)");
    exec("INSERT INTO stock_book (serial, no_sanad, company) VALUES (3, 1, 1)");
    struct source_case {
        voucher_source source;
        qint64 serial;
        bool exists;
    };
    for (const source_case& c :
         {source_case{voucher_source::sale, 5, true}, source_case{voucher_source::sale, 6, false},
          source_case{voucher_source::sale_return, 6, true}, source_case{voucher_source::purchase, 8, true},
          source_case{voucher_source::purchase_return, 8, false}, source_case{voucher_source::stock_receipt, 3, true},
          source_case{voucher_source::stock_issue, 3, false}})
        EXPECT_EQ(store.source_exists(c.source, c.serial), c.exists) << int(c.source) << " " << c.serial;
    EXPECT_EQ(missing_source_text(voucher_source::stock_issue), QStringLiteral(" خطا اين شماره حواله انبار وجود ندارد "));

    // Pictures 1 and 3 and 4 holding no image: the highest is 4; an absent number gives nothing,
    // a row without an image empty bytes.
    exec("INSERT INTO pictures (company, sanad, no_sanad, radif, picture) VALUES (1, 1, 1, 1, ?), (1, 1, 1, 3, ?),"
         " (1, 1, 1, 4, ?)",
         {QByteArray("one"), QByteArray("three"), QByteArray("")});
    EXPECT_EQ(store.picture(1, 3), QByteArray("three"));
    EXPECT_EQ(store.picture(1, 2), std::nullopt);
    ASSERT_TRUE(store.picture(1, 4).has_value());
    EXPECT_TRUE(store.picture(1, 4)->isEmpty());
    EXPECT_EQ(store.last_picture(1), 4);
    EXPECT_EQ(store.last_picture(2), 0);

    // Referrals: an answered rejection carries the refusal mark, an unanswered one none.
    exec("INSERT INTO dabir_auto_arja (daftar_num, company, radif, \"no\", faras, mahal, pasokh, zaman_arja, ok) "
         "VALUES (11, 1, 1, 13, 'الف', 'ب', 'عدم تاييد سند', '1403/05/21 10:00', 0), "
         "(11, 1, 2, 13, 'الف', 'ج', '', '1403/05/21 11:00', 0), (11, 1, 3, 16, 'الف', 'د', '', '1403/05/21', 0)");
    const auto referrals = store.referrals(11);
    ASSERT_EQ(referrals.size(), 2u);
    EXPECT_TRUE(referrals[0].not_ok);
    EXPECT_FALSE(referrals[0].ok);
    EXPECT_FALSE(referrals[1].ok || referrals[1].not_ok);
}

// A mark the database left empty is no mark: a sales invoice without a cancellation mark counts in
// the year's totals and the last sales, and an issued cheque without a cancellation, cashing or
// state mark is among the cheques to pay, as with the mark 0; with the mark 1 neither counts.
TEST_P(voucher_view_test, the_dashboard_counts_documents_whose_marks_are_empty_as_live) {
    exec("INSERT INTO sale_book (serial, no_sanad, factor, person, \"date\", sum_amount_f, sum_amount, taxid, "
         "\"final\", money_ok, company) VALUES (1, 1, 'F1', '1001', '1403/02/01', 1100, 1000, '', 1, 0, 1)");
    exec("INSERT INTO nagad_sanad (serial, \"date\", no_sanad, bank, money_res, money_pay, \"final\", person, "
         "resead_date, radif, company) VALUES (1, '1403/02/03', 4, 2, 0, 150000, '1', '2002', '1403/07/01', 0, 1)");
    const struct {
        const char* mark;
        bool live;
    } marks[] = {{"NULL", true}, {"0", true}, {"1", false}};
    for (const auto& m : marks) {
        SCOPED_TRACE(m.mark);
        const QString mark = QString::fromLatin1(m.mark);
        conn().exec(QStringLiteral("UPDATE sale_book SET batel = %1").arg(mark));
        const dashboard_figures sales = calc_dashbord(conn(), 1, QStringLiteral("1403/05/20"));
        EXPECT_EQ(sales.sale_final.rials(), m.live ? 1100 : 0);
        EXPECT_EQ(sales.last_sales.record_count(), m.live ? 1 : 0);
        for (const char* column : {"batel", "vosol", "situation"}) {
            SCOPED_TRACE(column);
            exec("UPDATE nagad_sanad SET batel = 0, vosol = 0, situation = 0");
            conn().exec(QStringLiteral("UPDATE nagad_sanad SET %1 = %2").arg(QString::fromLatin1(column), mark));
            const dashboard_figures f = calc_dashbord(conn(), 1, QStringLiteral("1403/05/20"));
            EXPECT_EQ(f.cheques_payable.record_count(), m.live ? 1 : 0);
        }
    }
}

// The dashboard of a company worked out by hand (as-of date 1403/05/20).
TEST_P(voucher_view_test, the_dashboard_figures_match_a_company_worked_out_by_hand) {
    // Cash box 1 opens with 1,000,000; received 500,000, paid 200,000 (final, not cancelled, up to
    // the date): 1,300,000. A not final receipt, a cancelled payment and a later receipt do not count.
    // Bank 2: a collected received cheque 250,000, a cashed issued cheque 60,000: 190,000. Total 1,490,000.
    set_account_balance_reader(treasury::account_balance);  // as the program installs it at start
    exec("INSERT INTO nagad_bank (serial, bank, shoab, num_hasab, no_hasab, first_inventory, company) VALUES "
         "(1, 'صندوق', '', '1', 2, 1000000, 1), (2, 'ملت', 'مرکزي', '100', 1, 0, 1)");
    exec("INSERT INTO file_person (serial, family, name, laghab, company) VALUES ('1001', 'نمونه', 'علي', '', 1), "
         "('2002', 'فروشنده', 'رضا', '', 1)");
    const char* row = "INSERT INTO nagad_sanad (serial, \"date\", no_sanad, bank, money_res, money_pay, situation, vosol, "
                      "\"final\", batel, person, resead_date, radif, company) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 1)";
    exec(row, {1, "1403/01/10", 1, 1, 500000, 0, 0, 0, "1", 0, "1001", "    /  /  "});
    exec(row, {1, "1403/01/11", 2, 1, 0, 200000, 0, 0, "1", 0, "1001", "    /  /  "});
    exec(row, {2, "1403/01/12", 1, 1, 70000, 0, 0, 0, "0", 0, "1001", "    /  /  "});
    exec(row, {2, "1403/01/12", 2, 1, 0, 30000, 0, 0, "1", 1, "1001", "    /  /  "});
    exec(row, {3, "1403/09/01", 1, 1, 90000, 0, 0, 0, "1", 0, "1001", "    /  /  "});
    exec(row, {1, "1403/02/01", 3, 2, 250000, 0, 3, 1, "1", 0, "1001", "1403/02/01"});
    exec(row, {2, "1403/02/02", 3, 1, 400000, 0, 1, 0, "1", 0, "1001", "1403/06/01"});
    exec(row, {1, "1403/02/03", 4, 2, 0, 150000, 0, 0, "1", 0, "2002", "1403/07/01"});
    exec(row, {2, "1403/02/04", 4, 2, 0, 60000, 3, 1, "1", 0, "2002", "1403/03/01"});
    // Sales 1,100 (1,000 without value added) and 2,200 (2,000); a cancelled one; a return of 330
    // (300). A purchase of 5,500 (5,000).
    const char* sale = "INSERT INTO sale_book (serial, no_sanad, factor, person, \"date\", sum_amount_f, sum_amount, "
                       "taxid, \"final\", batel, money_ok, company) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 0, 1)";
    exec(sale, {1, 1, "F1", "1001", "1403/02/01", 1100, 1000, "", 0});
    exec(sale, {2, 1, "F2", "1001", "1403/02/05", 2200, 2000, "T9", 0});
    exec(sale, {3, 1, "F3", "1001", "1403/02/06", 9999, 9999, "", 1});
    exec(sale, {1, 7, "R1", "1001", "1403/03/01", -330, -300, "", 0});
    exec(sale, {1, 2, "5", "2002", "1403/03/01", 5500, 5000, "", 0});
    // Payroll: one employee in months 1 and 2.
    exec("INSERT INTO person_hogog (person, mah_number, khales, sum_maliat, bimeh23, bimeh7, sum_add_work, "
         "sum_adding, company) VALUES ('A', 1, 100, 10, 23, 7, 5, 4, 1), ('A', 2, 200, 20, 46, 14, 0, 0, 1)");
    // The person's detail account: 900 debit and 400 credit in a final voucher (a draft's 10,000 do
    // not count); an account of no person is left out.
    exec("INSERT INTO hasab_hasab (\"number\", name, number5, level_hasab, person, company) VALUES "
         "('0101', 'نمونه', '0101', 5, '1001', 1), ('0202', 'هزينه', '0202', 5, '0', 1)");
    exec("INSERT INTO hasab_sanad (serial, \"final\", paygir, company) VALUES (1, '1', 1, 1), (2, '0', 2, 1)");
    exec("INSERT INTO hasab_sanad_radif (serial, radif, number5, debit, credit, company) VALUES (1, 1, '0101', 900, 0, 1), "
         "(1, 2, '0101', 0, 400, 1), (1, 3, '0202', 50, 0, 1), (2, 1, '0101', 10000, 0, 1)");
    exec("INSERT INTO stock_part (\"number\", name, unit, company) VALUES ('P1', 'محصول', 'عدد', 1), ('P2', 'ديگر', 'عدد', 1)");
    exec("INSERT INTO tolid_generate (serial, part, company) VALUES (1, 'P1', 1), (2, 'P1', 1)");

    const dashboard_figures f = calc_dashbord(conn(), 1, QStringLiteral("1403/05/20"));
    ASSERT_EQ(f.cash.size(), 4u);
    EXPECT_EQ(f.cash[0].amount.rials(), 1300000);
    EXPECT_EQ(f.cash[0].text, QStringLiteral("صندوق,,1"));
    EXPECT_EQ(f.cash[1].amount.rials(), 190000);
    EXPECT_EQ(f.cash[1].text, QStringLiteral("ملت,مرکزي,100"));
    EXPECT_TRUE(f.cash[2].text.isEmpty());
    EXPECT_EQ(f.cash[3].amount.rials(), 1490000);
    EXPECT_EQ(f.cash[3].text, QStringLiteral("جمع کل"));

    ASSERT_EQ(f.cheques_receivable.record_count(), 1);
    EXPECT_EQ(number(f.cheques_receivable, 0, "money_res"), 400000);
    EXPECT_EQ(cell(f.cheques_receivable, 0, "person_name"), QStringLiteral("نمونه علي"));
    ASSERT_EQ(f.cheques_payable.record_count(), 1);
    EXPECT_EQ(number(f.cheques_payable, 0, "money_pay"), 150000);

    EXPECT_EQ(f.sale_final.rials(), 3300);
    EXPECT_EQ(f.sale.rials(), 3000);
    EXPECT_EQ(f.sale_return_final.rials(), 330);
    EXPECT_EQ(f.sale_return.rials(), 300);
    EXPECT_EQ(f.kharid_final.rials(), 5500);
    EXPECT_EQ(f.kharid.rials(), 5000);
    EXPECT_TRUE(f.kharid_return.is_zero());
    ASSERT_EQ(f.last_sales.record_count(), 2);
    EXPECT_EQ(cell(f.last_sales, 0, "factor"), QStringLiteral("F2"));
    EXPECT_EQ(cell(f.last_sales, 0, "mtax"), QStringLiteral("ارسال شده"));
    EXPECT_EQ(cell(f.last_sales, 1, "mtax"), QStringLiteral("ارسال نشده"));

    // Payroll: two rows; insurance 30% = 23 + 7 + 46 + 14 = 90.
    ASSERT_EQ(f.payroll.size(), 7u);
    const qint64 totals[] = {2, 300, 30, 90, 69, 5, 4};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(f.payroll[i].amount.rials(), totals[i]) << i;
    EXPECT_EQ(f.payroll[0].text, QStringLiteral("تعداد کل پرسنل"));
    EXPECT_EQ(f.payroll_months[0].count_person, 1);
    EXPECT_EQ(f.payroll_months[1].khales.rials(), 200);
    EXPECT_EQ(f.payroll_months[2].count_person, 0);

    ASSERT_EQ(f.person_balances.record_count(), 1);
    EXPECT_EQ(number(f.person_balances, 0, "debit"), 900);
    EXPECT_EQ(number(f.person_balances, 0, "credit"), 400);
    EXPECT_EQ(number(f.person_balances, 0, "mandeh_debit"), 500);
    EXPECT_EQ(number(f.person_balances, 0, "mandeh_credit"), 0);

    ASSERT_EQ(f.products.record_count(), 1);
    EXPECT_EQ(cell(f.products, 0, "number"), QStringLiteral("P1"));

    // Debtors: 1,100 + 2,200 less the return of 330; creditors: the purchase of 5,500.
    ASSERT_EQ(f.debtors.record_count(), 1);
    EXPECT_EQ(number(f.debtors, 0, "sum_mandeh"), 2970);
    ASSERT_EQ(f.creditors.record_count(), 1);
    EXPECT_EQ(cell(f.creditors, 0, "person"), QStringLiteral("2002"));
    EXPECT_EQ(cell(f.creditors, 0, "sum_mandeh").toDouble(), 5500);
    ASSERT_EQ(f.last_purchases.record_count(), 1);
    EXPECT_EQ(cell(f.last_purchases, 0, "factor"), QStringLiteral("5"));

    // Inside a transaction the totals and the creditors are read on the session's connection
    // with the rest, not on one of their own beside it: the same figures.
    {
        db::transaction tr(conn());
        const dashboard_figures in = calc_dashbord(conn(), 1, QStringLiteral("1403/05/20"));
        for (const auto& [a, b] : {std::pair{in.sale_final, f.sale_final}, {in.sale, f.sale},
                                   {in.sale_return_final, f.sale_return_final}, {in.kharid_final, f.kharid_final},
                                   {in.kharid, f.kharid}})
            EXPECT_EQ(a.rials(), b.rials());
        ASSERT_EQ(in.creditors.record_count(), 1);
        EXPECT_EQ(cell(in.creditors, 0, "sum_mandeh"), cell(f.creditors, 0, "sum_mandeh"));
        EXPECT_EQ(number(in.debtors, 0, "sum_mandeh"), 2970);
    }

    // With the next fiscal year's database: its return of 200 on F1 (dated after the as-of date,
    // still counted) and its receipt of 300 settling F1 (year -1) lower the debtor to 2,470; its
    // receipt dated after the as-of date does not count.
    test_db::scratch_database next_db(kind());
    std::unique_ptr<db::connection> next = next_db.open();
    masterdata_test::create_tables(*next, {QStringLiteral("sale_book"), QStringLiteral("nagad_sanad"),
                                           QStringLiteral("nagad_sanad_factor"), QStringLiteral("sale_book_radif")});
    next->exec(QString::fromUtf8(sale), {1, 5, "F1", "1001", "1403/06/01", -200, -200, "", 0});
    next->exec(QString::fromUtf8(row), {1, "1403/01/05", 1, 1, 300, 0, 0, 0, "1", 0, "1001", "    /  /  "});
    next->exec(QString::fromUtf8(row), {2, "1403/09/05", 1, 1, 50, 0, 0, 0, "1", 0, "1001", "    /  /  "});
    for (int serial : {1, 2})
        next->exec(QStringLiteral("INSERT INTO nagad_sanad_factor (serial, no_sanad, number_check, zavlin, amount, "
                                  "no_kharid_zavlin, \"year\", vagozar, company) VALUES (?, 1, '', 'F1', ?, 0, -1, 0, 1)"),
                   {serial, serial == 1 ? 300 : 50});
    const dashboard_figures g = calc_dashbord(conn(), 1, QStringLiteral("1403/05/20"), next.get());
    ASSERT_EQ(g.debtors.record_count(), 1);
    EXPECT_EQ(number(g.debtors, 0, "sum_mandeh"), 2470);
    EXPECT_EQ(number(g.debtors, 0, "sum_return"), 530);
    EXPECT_EQ(number(g.debtors, 0, "sum_res"), 300);
}

TEST_P(voucher_view_test, the_contracts_list_holds_final_contracts_of_known_parties_and_filters_literally) {
    exec("INSERT INTO file_person (serial, family, name, laghab, company) VALUES ('1001', 'نمونه', 'علي', '', 1)");
    exec("INSERT INTO gharar_sanad (serial, \"number\", \"date\", person, mozoh, \"final\", company) VALUES "
         "(1, '9', '1403/01/01', '1001', 'ساخت', '1', 1), (2, '10', '1403/02/01', '1001', 'تعمير ''ويژه''', '1', 1), "
         "(3, '11', '1403/03/01', '1001', 'پيش نويس', '0', 1), (4, '12', '1403/04/01', '9999', 'بي طرف', '1', 1)");
    const db::row_set r = final_contracts(conn(), 1);
    ASSERT_EQ(r.record_count(), 2);
    EXPECT_EQ(cell(r, 0, "number"), QStringLiteral("10"));  // numbers sort as text
    EXPECT_EQ(cell(r, 1, "number"), QStringLiteral("9"));
    EXPECT_EQ(cell(r, 0, "person_name"), QStringLiteral("نمونه علي"));
    struct case_ {
        const char* value;
        const char* typed;
        bool accepted;
    };
    for (const case_& c : {case_{"112", "12", true}, case_{"10", "12", false}, case_{"10", "  ", true},
                           case_{"تعمير 'ويژه'", "'", true}, case_{"ساخت", "'", false}, case_{"A1", "a", false}})
        EXPECT_EQ(contract_filter_accepts(QString::fromUtf8(c.value), QString::fromUtf8(c.typed)), c.accepted)
            << c.value << " / " << c.typed;
}

ZAVLIN_BOTH_BACKENDS(voucher_view_test);
