// The commission reports on SQLite and PostgreSQL: per invoice with and without the invoices that
// carry no commission, the share of the commission a return takes back, the centres list and its
// detail, and per agent one row per slot held, with the invoice's amount counted once in the total
// when the agent holds two of its slots.

#include "salesmgmt/commission_report_queries.h"

#include <gtest/gtest.h>
#include <tuple>

#include "../masterdata/masterdata_fixture.h"
#include "test_db.h"

namespace {

using salesmgmt::commission_period;

// Seeds the same rows for every test: persons, agents, a stock, two centres and six invoices of
// company 1. Invoices 3 to 6 each depart from a plain final invoice of the period in something a
// report may filter on. The tests expect exact serials and sums, so a changed figure or one more
// invoice in the period moves results in several of them.
class commission_report_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        // A skip raised in the base SetUp ends only that function, so this one has to stop by
        // itself before it uses the connection.
        if (IsSkipped()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("sale_book"), QStringLiteral("sale_book_radif"),
                                                QStringLiteral("file_person"), QStringLiteral("stock_stock"),
                                                QStringLiteral("center"), QStringLiteral("sale_visitor")});
        person(QStringLiteral("10"), QStringLiteral("كريمي"), QStringLiteral("ك"));
        person(QStringLiteral("11"), QStringLiteral("احمدي"), QStringLiteral("ا"));
        person(QStringLiteral("101"), QStringLiteral("ويزيتور"), QStringLiteral("و"));
        person(QStringLiteral("102"), QStringLiteral("فروشنده"), QStringLiteral("ف"));
        // Agent 999 gets no row in file_person; the agent list and the managers' comparison use
        // him to show that such an agent is left out.
        conn().exec(QStringLiteral("INSERT INTO sale_visitor (company, person, no_sanad) VALUES (1, '101', 1), (1, '102',"
                                   " 1), (1, '999', 1)"));
        conn().exec(QStringLiteral("INSERT INTO stock_stock (company, serial, name) VALUES (1, '1', 'مرکزي')"));
        conn().exec(QStringLiteral("INSERT INTO center (company, center_code, center_name) VALUES (1, '1', 'تهران'),"
                                   " (1, '2', 'شيراز')"));
        // 1: agent 101 in slot 1; 2: agent 101 in slots 1 and 3 with a return; 3: no commission;
        // 4: cancelled, of centre 2; 5: not final; 6: outside the period.
        invoice(1, QStringLiteral("1403/02/01"), QStringLiteral("10"), QStringLiteral("1"), 1000000, 0, {20000, 0, 0, 0},
                {QStringLiteral("101"), {}, {}, {}});
        // The slots add up to 14,000 + 0 + 5,001 = 19,001, chosen so that three eighths of it
        // leave a fraction to round. Slot 2 names agent 102 with a commission of 0, which keeps
        // this invoice out of his own list.
        invoice(2, QStringLiteral("1403/02/05"), QStringLiteral("11"), QStringLiteral("1"), 800000, 300000,
                {14000, 0, 5001, 0}, {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("101"), {}});
        invoice(3, QStringLiteral("1403/02/07"), QStringLiteral("10"), QStringLiteral("1"), 500000, 0, {0, 0, 0, 0},
                {QStringLiteral("101"), {}, {}, {}});
        // The last two arguments make it final and cancelled. The per-invoice, centre detail and
        // agent lists still include it; the list of centres does not.
        invoice(4, QStringLiteral("1403/02/09"), QStringLiteral("10"), QStringLiteral("2"), 400000, 0, {8000, 0, 0, 0},
                {QStringLiteral("102"), {}, {}, {}}, 1, 1);
        // The trailing 0 makes it not final. Its date and commission would both qualify, so a
        // report that dropped the test on final would show serial 5.
        invoice(5, QStringLiteral("1403/02/10"), QStringLiteral("10"), QStringLiteral("1"), 400000, 0, {8000, 0, 0, 0},
                {QStringLiteral("101"), {}, {}, {}}, 0);
        invoice(6, QStringLiteral("1403/04/01"), QStringLiteral("10"), QStringLiteral("1"), 400000, 0, {8000, 0, 0, 0},
                {QStringLiteral("101"), {}, {}, {}});
    }
    void person(const QString& serial, const QString& family, const QString& letter) {
        conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, char_name, no_person)"
                                   " VALUES (1, ?, ?, '', '', ?, 1)"),
                    {serial, family, letter});
    }
    // Writes a header and one line that carries the whole amount as quantity 1, so header and line
    // agree. Index 0 of porsant and agents is slot 1. By default the invoice is final and not
    // cancelled.
    void invoice(int serial, const QString& date, const QString& buyer, const QString& center, qint64 amount,
                 qint64 returned, const std::array<qint64, 4>& porsant, const std::array<QString, 4>& agents,
                 int final = 1, int batel = 0) {
        // A slot passed as {} is a null QString; it is replaced by an empty one so that the column
        // gets '' for no agent and not a null value.
        auto agent = [&](int i) { return agents[std::size_t(i)].isNull() ? QStringLiteral("") : agents[std::size_t(i)]; };
        conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, factor, date, final, batel, person,"
                                   " stock, center, sum_amount, by_pass_amount, person_sale, person_sale2,"
                                   " person_sale3, person_sale4, porsant1, porsant2, porsant3, porsant4) VALUES (1, ?,"
                                   " 1, ?, ?, ?, ?, ?, '1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {serial, QString::number(serial), date, final, batel, buyer, center, amount, returned, agent(0),
                     agent(1), agent(2), agent(3), porsant[0], porsant[1], porsant[2], porsant[3]});
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, serial, no_sanad, radif, date, part, quantity,"
                                   " fee, sum_mandeh) VALUES (1, ?, 1, 1, ?, 'A', 1, ?, ?)"),
                    {serial, date, amount, amount});
    }
    // Keeps the order of the rows and any repeated serial, so a comparison with {1, 2, 2} checks
    // the sorting and the row per slot as well as which invoices are listed.
    static std::vector<qint64> serials(const db::row_set& r) {
        std::vector<qint64> out;
        for (int i = 0; i < r.record_count(); ++i) out.push_back(r.value_at(i, QStringLiteral("serial")).toLongLong());
        return out;
    }
    // Covers the second month, which has 31 days in this calendar. With without set to true the
    // invoices that carry no commission are to be listed too.
    commission_period month(bool without = false) {
        return {QStringLiteral("1403/02/01"), QStringLiteral("1403/02/31"), without};
    }
};

TEST_P(commission_report_test, per_invoice_and_returns) {
    const db::row_set rows = salesmgmt::porsant_factor_rows(conn(), 1, month());
    // Serial 4 is expected although cancelled, while 3 is missing for want of commission, 5 for
    // not being final and 6 for its date. The same call with the flag, further down, brings back 3
    // alone.
    EXPECT_EQ(serials(rows), (std::vector<qint64>{1, 2, 4}));
    EXPECT_EQ(rows.value_at(1, QStringLiteral("porsant")).toLongLong(), 19001);
    EXPECT_EQ(rows.value_at(1, QStringLiteral("person_name")).toString(), QStringLiteral("احمدي"));
    EXPECT_EQ(rows.value_at(0, QStringLiteral("person_sale_name")).toString(), QStringLiteral("ويزيتور"));
    EXPECT_EQ(rows.value_at(0, QStringLiteral("char_name")).toString().trimmed(), QStringLiteral("ك"));
    const salesmgmt::commission_totals t = salesmgmt::commission_report_totals(rows);
    EXPECT_EQ(t.porsant, 20000 + 19001 + 8000);
    EXPECT_EQ(t.amount, 1000000 + 800000 + 400000);
    EXPECT_EQ(serials(salesmgmt::porsant_factor_rows(conn(), 1, month(true))), (std::vector<qint64>{1, 2, 3, 4}));

    // 300,000 of 800,000 returned: 19,001 × 3 / 8 = 7,125.375.
    const db::row_set returns = salesmgmt::porsant_return_rows(conn(), 1, month());
    ASSERT_EQ(serials(returns), (std::vector<qint64>{2}));
    EXPECT_EQ(returns.value_at(0, QStringLiteral("by_Pass_porsant")).toLongLong(), 7125);
    // The returned amount beside the invoice's own columns, and the buyer and agent named.
    QStringList columns;
    // PostgreSQL folds unquoted column names to lower case and SQLite keeps them as written, so
    // the names are lowered before the comparison, which also fixes their order.
    for (const QString& column : returns.columns()) columns << column.toLower();
    EXPECT_EQ(columns.join(u','), QStringLiteral("serial,no_sanad,factor,date,porsant,sum_amount,by_pass_amount,"
                                                 "by_pass_porsant,person_name,char_name,person_sale_name"));
    EXPECT_EQ(returns.value_at(0, QStringLiteral("by_pass_amount")).toLongLong(), 300000);
    EXPECT_EQ(returns.value_at(0, QStringLiteral("person_name")).toString(), QStringLiteral("احمدي"));
    EXPECT_EQ(returns.value_at(0, QStringLiteral("char_name")).toString(), QStringLiteral("ا"));
    EXPECT_EQ(returns.value_at(0, QStringLiteral("person_sale_name")).toString(), QStringLiteral("ويزيتور"));
}

// Checks the looked-up names row by row on results of three sizes. The new serials 3900 to 4999
// and person codes 1001 to 2100 meet none of the fixture's, and the periods start after the
// fixture's last invoice, so no seeded row gets into the counts.
TEST_P(commission_report_test, per_invoice_names_buyers_and_agents_of_a_few_or_many_persons) {
    // Invoice i (serial 5000 - i, so that serial order runs against date order) of buyer 1000 + i,
    // person "P<i>", none for buyer 1007; every third one of agent 1000 + (i % 50) + 1, the others
    // of none. The dates put 150, 300 and 1,100 invoices into the periods below, the last over
    // four months, some dated on the first day of a month.
    constexpr int count = 1100;
    // The recursive query yields 1 to 1,100 in one statement on both databases. Leaving out i = 7
    // takes person 1007 away both as a buyer and as an agent.
    conn().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                               " INSERT INTO file_person (company, serial, family, name, laghab, char_name, no_person)"
                               " SELECT 1, CAST(1000 + i AS TEXT), 'P' || CAST(i AS TEXT), '', '', ?, 1 FROM n"
                               " WHERE i <> ?"),
                {count, QStringLiteral("پ"), 7});
    conn().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                               " INSERT INTO sale_book (company, serial, no_sanad, factor, date, final, batel, person,"
                               " stock, center, sum_amount, person_sale, porsant1) SELECT 1, 5000 - i, 1,"
                               " CAST(5000 - i AS TEXT), CASE WHEN i <= 150 THEN ? WHEN i <= 300 THEN ? WHEN i <= 700 THEN ? ELSE ?"
                               " END,"
                               " 1, 0, CAST(1000 + i AS TEXT), '1', '1', 1000, CASE WHEN i % 3 = 0 THEN"
                               " CAST(1000 + i % 50 + 1 AS TEXT) ELSE '' END, i FROM n"),
                {count, QStringLiteral("1403/07/01"), QStringLiteral("1403/07/02"), QStringLiteral("1403/08/01"),
                 QStringLiteral("1403/10/05")});
    // The periods share their first day, so the counts build up: 150 on the first date, 150 more
    // on the second, then 400 and 400 on the two later dates make 1,100.
    const struct {
        const char* to;
        int invoices;
    } cases[] = {{"1403/07/01", 150}, {"1403/07/02", 300}, {"1403/10/30", count}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        const db::row_set rows = salesmgmt::porsant_factor_rows(
            conn(), 1, {QStringLiteral("1403/07/01"), QString::fromLatin1(c.to), false});
        ASSERT_EQ(rows.record_count(), c.invoices);
        for (int k = 0; k < rows.record_count(); ++k) {
            const int i = c.invoices - k;  // the highest i has the least serial
            SCOPED_TRACE(i);
            ASSERT_EQ(rows.value_at(k, QStringLiteral("serial")).toLongLong(), 5000 - i);
            EXPECT_EQ(rows.value_at(k, QStringLiteral("porsant")).toLongLong(), i);
            const QVariant name = rows.value_at(k, QStringLiteral("person_name"));
            const QVariant letter = rows.value_at(k, QStringLiteral("char_name"));
            // A buyer without a person row must not cost the invoice its place in the list; the
            // name and letter come back null.
            if (i == 7) {
                EXPECT_TRUE(name.isNull());
                EXPECT_TRUE(letter.isNull());
            } else {
                EXPECT_EQ(name.toString(), QStringLiteral("P%1").arg(i));
                EXPECT_EQ(letter.toString().trimmed(), QStringLiteral("پ"));
            }
            const QVariant agent = rows.value_at(k, QStringLiteral("person_sale_name"));
            // Invoice 3 has agent 1004 and shows P4, invoice 150 has agent 1001 and shows P1.
            // Invoice 6 has agent 1007, who is not on file, so its name is null just as for an
            // invoice with no agent.
            if (i % 3 == 0 && i % 50 + 1 != 7)
                EXPECT_EQ(agent.toString(), QStringLiteral("P%1").arg(i % 50 + 1));
            else
                EXPECT_TRUE(agent.isNull()) << agent.toString().toStdString();
        }
    }
}

TEST_P(commission_report_test, centres_and_their_invoices) {
    // Centre 2 has only a cancelled invoice: it is not listed, but its detail shows the invoice.
    const db::row_set centres = salesmgmt::porsant_centers(conn(), 1, month());
    ASSERT_EQ(centres.record_count(), 1);
    EXPECT_EQ(centres.value_at(0, QStringLiteral("center_name")).toString(), QStringLiteral("تهران"));
    EXPECT_EQ(serials(salesmgmt::porsant_center_rows(conn(), 1, month(), QStringLiteral("1"))),
              (std::vector<qint64>{1, 2}));
    const db::row_set all = salesmgmt::porsant_center_rows(conn(), 1, month(true), QStringLiteral("1"));
    EXPECT_EQ(serials(all), (std::vector<qint64>{1, 2, 3}));
    EXPECT_EQ(all.value_at(0, QStringLiteral("stock_name")).toString(), QStringLiteral("مرکزي"));
    EXPECT_EQ(serials(salesmgmt::porsant_center_rows(conn(), 1, month(), QStringLiteral("2"))),
              (std::vector<qint64>{4}));
}

TEST_P(commission_report_test, an_agent_on_two_slots_is_listed_per_slot_and_its_invoice_counted_once) {
    const db::row_set agents = salesmgmt::porsant_agents(conn(), 1);
    EXPECT_EQ(agents.record_count(), 2);  // 999 is not on file
    // Invoice 2 gives one row for slot 1 and one for slot 3, each with that slot's own commission
    // and not the invoice's 19,001.
    const db::row_set rows = salesmgmt::porsant_agent_rows(conn(), 1, month(), QStringLiteral("101"));
    EXPECT_EQ(serials(rows), (std::vector<qint64>{1, 2, 2}));
    EXPECT_EQ(rows.value_at(1, QStringLiteral("porsant")).toLongLong(), 14000);
    EXPECT_EQ(rows.value_at(2, QStringLiteral("porsant")).toLongLong(), 5001);
    // The commission adds all three rows to 39,001, but the amount of serial 2 is taken once:
    // 1,000,000 + 800,000 and not 2,600,000.
    const salesmgmt::commission_totals t = salesmgmt::commission_report_totals(rows);
    EXPECT_EQ(t.porsant, 20000 + 14000 + 5001);
    EXPECT_EQ(t.amount, 1000000 + 800000);
    // With the invoices without commission: invoice 3 too.
    EXPECT_EQ(serials(salesmgmt::porsant_agent_rows(conn(), 1, month(true), QStringLiteral("101"))),
              (std::vector<qint64>{1, 2, 2, 3}));
    // Agent 102 holds slot 2 of invoice 2 with no commission there.
    EXPECT_EQ(serials(salesmgmt::porsant_agent_rows(conn(), 1, month(), QStringLiteral("102"))),
              (std::vector<qint64>{4}));
}

// The groupings count sales differently. Centre 1 adds 1,000,000 + 800,000 + 500,000 = 2,300,000,
// invoice 3 included. Agent 101 gets 1,000,000 + 2 × 800,000 = 2,600,000, without invoice 3, since
// a slot with no commission adds no sales. For the same reason agent 102 gets invoice 4's 400,000
// and nothing for slot 2 of invoice 2.
TEST_P(commission_report_test, comparisons_per_centre_agent_and_manager) {
    // Reduces a result to name, commission and amount in row order, so one comparison covers
    // grouping, sums and sorting. The cast to qint64 cuts off a fraction, of which these amounts
    // have none.
    auto rows_of = [](const db::row_set& r, const QString& name) {
        std::vector<std::tuple<QString, qint64, qint64>> out;
        for (int i = 0; i < r.record_count(); ++i)
            out.emplace_back(r.value_at(i, name).toString().trimmed(), r.value_at(i, QStringLiteral("porsant")).toLongLong(),
                             qint64(r.value_at(i, QStringLiteral("amount")).toDouble()));
        return out;
    };
    using rows = std::vector<std::tuple<QString, qint64, qint64>>;
    // Centre 1 keeps invoice 3's sales though it carries no commission; the final invoice 4 counts.
    EXPECT_EQ(rows_of(salesmgmt::porsant_scale_centers(conn(), 1, month()), QStringLiteral("center")),
              (rows{{QStringLiteral("1"), 39001, 2300000}, {QStringLiteral("2"), 8000, 400000}}));
    // Agent 101 holds two slots of invoice 2: its amount counts twice.
    EXPECT_EQ(rows_of(salesmgmt::porsant_scale_agents(conn(), 1, month()), QStringLiteral("person_name")),
              (rows{{QStringLiteral("فروشنده"), 8000, 400000}, {QStringLiteral("ويزيتور"), 39001, 2600000}}));
    masterdata_test::create_tables(conn(), {QStringLiteral("file_collection")});
    // Group 1 holds both agents: 39,001 + 8,000 = 47,001 and 2,600,000 + 400,000 = 3,000,000.
    // Group 3 has only agent 999, so it yields no row at all.
    conn().exec(QStringLiteral("INSERT INTO file_collection (company, serial, name, person) VALUES (1, 1, 'شمال', '101'),"
                               " (1, 1, 'شمال', '102'), (1, 2, 'جنوب', '101'), (1, 3, 'غرب', '999')"));
    // An agent in two groups counts in both; an agent without a person row counts in none.
    EXPECT_EQ(rows_of(salesmgmt::porsant_scale_managers(conn(), 1, month()), QStringLiteral("person_name")),
              (rows{{QStringLiteral("جنوب"), 39001, 2600000}, {QStringLiteral("شمال"), 47001, 3000000}}));
}

// A TEST_P suite has no cases until it is instantiated; this line runs the tests above on each
// database.
ZAVLIN_BOTH_BACKENDS(commission_report_test);

}  // namespace

// Needs no database: the rows are built by hand from text, integers and a null. The null
// commission adds nothing, so 10.50 + 10.50 + 7 = 28. Rounding each amount first would give 3,000
// or 3,003, depending on how halves are rounded.
TEST(commission_report_totals, sums_the_stored_amounts_before_rounding_them) {
    // Three invoices of 1,000.50 (as a numeric(15,2) column holds them) and one listed twice
    // for two agent slots: the sales total is 3,001.50 shown as 3,002, not three rounded rows.
    const db::row_set rows(QStringList{QStringLiteral("serial"), QStringLiteral("porsant"),
                                       QStringLiteral("sum_amount")},
                           {{1, QStringLiteral("10.50"), QStringLiteral("1000.50")},
                            {2, QStringLiteral("10.50"), QStringLiteral("1000.50")},
                            {2, QVariant(), QStringLiteral("1000.50")},
                            {3, 7, QStringLiteral("1000.50")}});
    const salesmgmt::commission_totals t = salesmgmt::commission_report_totals(rows);
    EXPECT_EQ(t.amount, 3002);
    EXPECT_EQ(t.porsant, 28);
}
