/*
 * Checks how much credit a customer or an agent has left, computed from ceilings, sales documents
 * and treasury rows. The fixture creates four tables, its helpers insert rows with chosen kinds
 * and states, and each test compares the query results in rials with sums worked out by hand.
 * Amounts are chosen so that a row wrongly counted or dropped changes the total. Invoices lower
 * the credit, receipts raise it and payments lower it again.
 */
#include "library/credit_queries.h"

#include "library_tables.h"
#include "test_db.h"

namespace {

// Rows inserted by the helpers belong to company 1, the company passed to the queries. The same
// invoice number in sale_book.factor and nagad_sanad_factor.zavlin ties a settlement to its
// document.
class credit_queries_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before it touches the connection.
        if (IsSkipped()) return;
        library_tables::create(conn(), {QStringLiteral("file_person"), QStringLiteral("sale_book"),
                                        QStringLiteral("nagad_sanad"), QStringLiteral("nagad_sanad_factor")});
    }
    void person(const QString& serial, qint64 atabar, qint64 atabar2 = 0,
                const QString& date = QStringLiteral("1403/01/01")) {
        // atabar is the credit ceiling and atabar_date the first day whose documents count against
        // it. The family name contains the serial, which lets a test recognise the person in a
        // result: C1 becomes "خانواده C1 نام".
        library_tables::insert(
            conn(), QStringLiteral("file_person"),
            {QStringLiteral("serial"), QStringLiteral("family"), QStringLiteral("name"), QStringLiteral("atabar"),
             QStringLiteral("atabar2"), QStringLiteral("atabar_date"), QStringLiteral("company"),
             QStringLiteral("no_person")},
            {serial, QStringLiteral("خانواده ") + serial, QStringLiteral("نام"), atabar, atabar2, date, 1, 7});
    }
    // A sales document charged to customer and agent.
    void document(int kind, const QString& factor, const QString& date, const QString& customer, const QString& agent,
                  double amount, int tayid = 1, int money_ok = 0, double by_pass_amount = 0) {
        // Null factor and agent are stored as empty text. The two atabar columns name who is
        // charged and are filled when tayid is nonzero; with tayid 0 the document still names its
        // customer but charges nobody.
        library_tables::insert(
            conn(), QStringLiteral("sale_book"),
            {QStringLiteral("no_sanad"), QStringLiteral("factor"), QStringLiteral("date"), QStringLiteral("person"),
             QStringLiteral("person_sale"), QStringLiteral("person_atabar"), QStringLiteral("person_sale_atabar"),
             QStringLiteral("sum_amount_f"), QStringLiteral("by_pass_amount_f"), QStringLiteral("tayid"),
             QStringLiteral("money_ok"), QStringLiteral("company")},
            {kind, factor.isNull() ? QStringLiteral("") : factor, date, customer,
             agent.isNull() ? QStringLiteral("") : agent, tayid ? customer : QStringLiteral(""),
             tayid && !agent.isNull() ? agent : QStringLiteral(""), amount, by_pass_amount, tayid, money_ok, 1});
    }
    // A treasury line applied to an invoice.
    void receipt(qint64 serial, int kind, int situation, const QString& invoice, qint64 amount, int vagozar = 0,
                 int year = 0) {
        // Both rows carry the same serial, kind and cheque number, so the settlement matches its
        // own line: serial 3 gives CH3 in each table. Use line and link instead when the two must
        // differ.
        library_tables::insert(conn(), QStringLiteral("nagad_sanad"),
                               {QStringLiteral("serial"), QStringLiteral("no_sanad"), QStringLiteral("situation"),
                                QStringLiteral("check_hasab"), QStringLiteral("company")},
                               {serial, kind, situation, QStringLiteral("CH") + QString::number(serial), 1});
        library_tables::insert(
            conn(), QStringLiteral("nagad_sanad_factor"),
            {QStringLiteral("serial"), QStringLiteral("no_sanad"), QStringLiteral("zavlin"),
             QStringLiteral("number_check"), QStringLiteral("amount"), QStringLiteral("year"),
             QStringLiteral("vagozar"), QStringLiteral("company")},
            {serial, kind, invoice, QStringLiteral("CH") + QString::number(serial), amount, year, vagozar, 1});
    }
    // One line of a treasury document, and one settlement row naming a cheque.
    void line(qint64 serial, int kind, int situation, const QString& cheque, int batel = 0) {
        library_tables::insert(conn(), QStringLiteral("nagad_sanad"),
                               {QStringLiteral("serial"), QStringLiteral("no_sanad"), QStringLiteral("situation"),
                                QStringLiteral("check_hasab"), QStringLiteral("batel"), QStringLiteral("company")},
                               {serial, kind, situation, cheque.isNull() ? QStringLiteral("") : cheque, batel, 1});
    }
    // Takes the cheque separately from line, so a row can name a cheque that its document does not
    // have, or none. A null cheque is stored as empty text.
    void link(qint64 serial, int kind, const QString& invoice, const QString& cheque, qint64 amount) {
        library_tables::insert(conn(), QStringLiteral("nagad_sanad_factor"),
                               {QStringLiteral("serial"), QStringLiteral("no_sanad"), QStringLiteral("zavlin"),
                                QStringLiteral("number_check"), QStringLiteral("amount"), QStringLiteral("company")},
                               {serial, kind, invoice, cheque.isNull() ? QStringLiteral("") : cheque, amount, 1});
    }
};

// A payment counts whatever cheque its settlement row names, once per row, however many lines its
// document has; a receipt counts only on the line of its own cheque.
TEST_P(credit_queries_test, payments_count_once_whatever_cheque_their_row_names) {
    person(QStringLiteral("C1"), 100000);
    person(QStringLiteral("A1"), 500000);
    document(1, QStringLiteral("F1"), QStringLiteral("1403/01/05"), QStringLiteral("C1"), QStringLiteral("A1"), 30000);
    line(1, 2, 0, QString());              // a cash payment
    link(1, 2, QStringLiteral("F1"), QStringLiteral("X9"), 400);
    line(2, 4, 0, QStringLiteral("CH21"));  // two issued cheques of one payment
    line(2, 4, 3, QStringLiteral("CH22"));
    // Payment 2 has two lines and two settlement rows. Joining each row to both lines would give 2
    // × (700 + 200) = 1800 instead of 900.
    link(2, 4, QStringLiteral("F1"), QStringLiteral("CH22"), 700);
    link(2, 4, QStringLiteral("F1"), QString(), 200);
    line(3, 4, 0, QStringLiteral("CH31"), 1);  // a cancelled line counts nothing
    link(3, 4, QStringLiteral("F1"), QStringLiteral("CH31"), 5000);
    line(4, 1, 0, QStringLiteral("R4"));  // a receipt whose row names another cheque
    link(4, 1, QStringLiteral("F1"), QStringLiteral("R5"), 9000);

    // The cancelled 5000 and the mismatched receipt of 9000 stay out, so paid is 1300 and the
    // customer keeps 100000 - 30000 - 1300 = 68700.
    const qint64 paid = 400 + 700 + 200;
    EXPECT_EQ(customer_credit_remaining(conn(), 1, QStringLiteral("C1")).rials(), 100000 - 30000 - paid);
    buyer_credit_scope scope;
    scope.person = QStringLiteral("C1");
    scope.skip_agents = false;
    const auto rows = buyer_credits(conn(), 1, scope);
    // ASSERT ends the test when the count is wrong, so the indexing below cannot run past the end.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].sum_pay.rials(), paid);
    EXPECT_EQ(rows[0].sum_res.rials(), 0);
    // The agent's credit counts the same payments.
    const auto agent = agent_customer_credits(conn(), 1, QStringLiteral("A1"));
    ASSERT_EQ(agent.size(), 1u);
    EXPECT_EQ(agent[0].sum_pay.rials(), paid);
    EXPECT_EQ(agent[0].sum_res.rials(), 0);
}

TEST_P(credit_queries_test, customer_credit_counts_open_documents_and_applied_receipts) {
    // A missing person, a zero ceiling and a blank code all give 0 rather than an error.
    EXPECT_EQ(customer_credit_remaining(conn(), 1, QStringLiteral("C1")).rials(), 0);  // no person row
    person(QStringLiteral("C0"), 0);
    EXPECT_EQ(customer_credit_remaining(conn(), 1, QStringLiteral("C0")).rials(), 0);  // no ceiling

    person(QStringLiteral("C1"), 100000);
    EXPECT_EQ(customer_credit_remaining(conn(), 1, QStringLiteral("C1")).rials(), 100000);
    // no code names no buyer, not the first buyer with a ceiling
    EXPECT_EQ(customer_credit_remaining(conn(), 1, QString()).rials(), 0);
    EXPECT_EQ(customer_credit_remaining(conn(), 1, QStringLiteral("  ")).rials(), 0);
    // The credit date itself is included: this document counts, while the one dated a day earlier
    // does not.
    document(1, QStringLiteral("F1"), QStringLiteral("1403/01/01"), QStringLiteral("C1"), QString(),
             30000);  // on the credit date
    document(1, QStringLiteral("F0"), QStringLiteral("1402/12/29"), QStringLiteral("C1"), QString(),
             99999);                                                                              // before it
    document(3, QString(), QStringLiteral("1403/02/01"), QStringLiteral("C1"), QString(), 5000);  // open pro-forma
    // A pro-forma that carries an invoice number is left out, since that invoice is already
    // charged; counting both would charge the sale twice.
    document(3, QStringLiteral("F1"), QStringLiteral("1403/02/01"), QStringLiteral("C1"), QString(),
             7000);  // already invoiced
    document(1, QStringLiteral("F2"), QStringLiteral("1403/02/01"), QStringLiteral("C1"), QString(), 1000, 1,
             1);  // settled
    // Of the five documents, the 30000 invoice and the 5000 open pro-forma count, which leaves
    // 65000.
    EXPECT_EQ(customer_credit_remaining(conn(), 1, QStringLiteral("C1")).rials(), 100000 - 30000 - 5000);

    receipt(1, 1, 0, QStringLiteral("F1"), 4000);           // cash receipt
    receipt(2, 3, 3, QStringLiteral("F1"), 2000);           // cheque collected
    receipt(3, 3, 1, QStringLiteral("F1"), 1500);           // cheque at the cash desk
    receipt(4, 2, 0, QStringLiteral("F1"), 300);            // cash payment
    // F1 is dated 1403, so a settlement marked 1402 belongs to another invoice with the same
    // number. The other receipts leave year at 0 and still match F1.
    receipt(5, 1, 0, QStringLiteral("F1"), 9999, 0, 1402);  // another year's invoice
    receipt(6, 1, 0, QStringLiteral("F0"), 9999);           // invoice before the credit date
    // The result is 70700. The 1500 cheque is not counted yet, because it is still in situation 1.
    EXPECT_EQ(customer_credit_remaining(conn(), 1, QStringLiteral("C1")).rials(), 65000 + 4000 + 2000 - 300);

    // cheques still at the desk count for a customer whose atabar2 is -1
    conn().exec(QStringLiteral("UPDATE file_person SET atabar2 = -1 WHERE serial = 'C1'"));
    // With atabar2 at -1 the same rows give 72200; the 1500 cheque is the whole difference.
    EXPECT_EQ(customer_credit_remaining(conn(), 1, QStringLiteral("C1")).rials(), 65000 + 4000 + 2000 - 300 + 1500);
}

TEST_P(credit_queries_test, agent_credit_sums_every_customer_charged_to_the_agent) {
    EXPECT_EQ(customer_credit_remaining_by_seller(conn(), 1, QStringLiteral("A1")).rials(), 0);
    person(QStringLiteral("A1"), 500000);
    // An agent with no charged customers keeps the full ceiling.
    EXPECT_EQ(customer_credit_remaining_by_seller(conn(), 1, QStringLiteral("A1")).rials(), 500000);

    // C2 is inserted before C1 so that the order check below cannot pass on insertion order alone.
    person(QStringLiteral("C2"), 50000);
    person(QStringLiteral("C1"), 100000);
    document(1, QStringLiteral("F1"), QStringLiteral("1403/01/05"), QStringLiteral("C1"), QStringLiteral("A1"), 30000,
             1, 0, 1000);
    // money_ok is 1 here, which would remove the invoice from the customer's own credit, but the
    // agent's sum still includes it.
    document(1, QStringLiteral("F2"), QStringLiteral("1403/01/06"), QStringLiteral("C2"), QStringLiteral("A1"), 20000,
             1, 1);  // settled counts
    document(1, QStringLiteral("F3"), QStringLiteral("1403/01/06"), QStringLiteral("C1"), QStringLiteral("A2"),
             70000);                                  // other agent
    receipt(1, 3, 7, QStringLiteral("F1"), 5000, 1);  // endorsed cheque counts as received whatever vagozar
    receipt(2, 4, 0, QStringLiteral("F2"), 800);      // cheque payment

    const auto rows = agent_customer_credits(conn(), 1, QStringLiteral("A1"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].person, QStringLiteral("C1"));  // ordered by code
    EXPECT_EQ(rows[0].person_name, QStringLiteral("خانواده C1 نام"));
    // The by-pass amount comes off the invoice: 30000 - 1000 = 29000. The 70000 sold through A2
    // does not appear.
    EXPECT_EQ(rows[0].sum_factor.rials(), 29000);
    EXPECT_EQ(rows[0].sum_res.rials(), 5000);
    EXPECT_EQ(rows[1].sum_factor.rials(), 20000);
    EXPECT_EQ(rows[1].sum_pay.rials(), 800);
    // ceiling minus what the customers used: (100000 + 50000) - (76000 + 29200)
    EXPECT_EQ(customer_credit_remaining_by_seller(conn(), 1, QStringLiteral("A1")).rials(),
              500000 - (150000 - (76000 + 29200)));
}

// TEST_P bodies run for the parameters an instantiation supplies, so the tests above depend on
// this line to run at all.
ZAVLIN_BOTH_BACKENDS(credit_queries_test);

}  // namespace
