/*
 * Checks how a sale line gets its unit price and its discount from database tables. A price comes
 * from the announcements in sale_price, with the item's base price in stock_part behind them; a
 * discount comes from sale_takhfif and is 0 when no row matches. Tests insert rows through the
 * fixture's helpers, build queries with line() and compare the answers, for single lines first and
 * for whole documents at the end. Rows pile up within a test, so an expectation depends on the
 * inserts above it. Prices are compared as quantities because they can carry decimals, discounts
 * as whole rials.
 */
#include "library/sale_price_queries.h"

#include "library_tables.h"
#include "test_db.h"

namespace {

class sale_price_queries_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        // Without this return a test skipped by the base class would go on to create tables here.
        if (IsSkipped()) return;
        library_tables::create(
            conn(), {QStringLiteral("sale_price"), QStringLiteral("sale_takhfif"), QStringLiteral("stock_part")});
        // The base price of 5000 marks the fallback: where a test expects 5000 for P1, no
        // announcement applied.
        library_tables::insert(conn(), QStringLiteral("stock_part"),
                               {QStringLiteral("number"), QStringLiteral("price"), QStringLiteral("company")},
                               {QStringLiteral("P1"), 5000, 1});
    }
    // Adds one announcement for company 1. The quantity range q1 to q2 and the dates d1 to d2
    // decide whether it applies; date, the day it was announced, and then serial rank it against
    // others. A batel of 1 marks it cancelled. The values follow the order of the column list, not
    // that of the parameters.
    void price(const QString& person, const QString& agent, double fee, double q1, double q2, const QString& d1,
               const QString& d2, const QString& date, qint64 serial, int batel = 0,
               const QString& part = QStringLiteral("P1")) {
        library_tables::insert(conn(), QStringLiteral("sale_price"),
                               {QStringLiteral("part"), QStringLiteral("fee"), QStringLiteral("company"),
                                QStringLiteral("quantity1"), QStringLiteral("quantity2"), QStringLiteral("person"),
                                QStringLiteral("person_sale"), QStringLiteral("date1"), QStringLiteral("date2"),
                                QStringLiteral("date"), QStringLiteral("serial"), QStringLiteral("batel")},
                               {part, fee, 1, q1, q2, person, agent, d1, d2, date, serial, batel});
    }
    // Adds one discount rule, with fee as an amount per unit and darsad as a percentage. An upper
    // limit of 0 leaves a quantity or amount range open, as a blank date does for the dates: a
    // rule with 0, 0, 0, 0, e, e applies to 2 units for 1000 rials. The announcement date is the
    // same for each row added here, so it cannot decide between two of them.
    void discount(const QString& person, const QString& agent, double fee, double darsad, double q1, double q2,
                  double m1, double m2, const QString& d1, const QString& d2, qint64 serial, int batel = 0,
                  const QString& part = QStringLiteral("P1")) {
        library_tables::insert(
            conn(), QStringLiteral("sale_takhfif"),
            {QStringLiteral("part"), QStringLiteral("fee"), QStringLiteral("darsad"), QStringLiteral("company"),
             QStringLiteral("quantity1"), QStringLiteral("quantity2"), QStringLiteral("money1"),
             QStringLiteral("money2"), QStringLiteral("person"), QStringLiteral("person_sale"), QStringLiteral("date1"),
             QStringLiteral("date2"), QStringLiteral("date"), QStringLiteral("serial"), QStringLiteral("batel")},
            {part, fee, darsad, 1, q1, q2, m1, m2, person, agent, d1, d2, QStringLiteral("1403/01/01"), serial, batel});
    }
    // QString::number keeps six significant digits, which is enough for the small whole quantities
    // passed here. A longer one would be rounded on the way, so it has to be given as text to the
    // other overload.
    sale_line_query line(const QString& customer, const QString& agent, double quantity, qint64 amount = 0,
                         const QString& date = QStringLiteral("1403/05/01")) {
        return line(customer, agent, QString::number(quantity), amount, date);
    }
    // Takes the quantity as text, so a fraction such as 0.75 reaches the parser without passing
    // through a double. The parse result is dereferenced unchecked: the text must be a valid
    // number. The item is P1 unless the caller overwrites it.
    sale_line_query line(const QString& customer, const QString& agent, const QString& quantity, qint64 amount = 0,
                         const QString& date = QStringLiteral("1403/05/01")) {
        sale_line_query q;
        q.item = QStringLiteral("P1");
        q.customer = customer;
        q.agent = agent;
        q.quantity = *core::quantity::parse(quantity);
        q.line_amount = core::money::from_rials(amount);
        q.date = date;
        return q;
    }
    static core::quantity whole(qint64 n) { return *core::quantity::from_whole(n); }
    // A date field with blanks for its digits, ten characters like 1403/01/01. It stands for no
    // date, both in a query and as an open end of a date range.
    const QString e = empty_date();
    static QString empty_date() { return QStringLiteral("    /  /  "); }
};

// The answer to the same query changes as rows are added: without a customer it is 5000, then
// 4000, then 3900. Moving an insert therefore changes what the lines after it should expect.
TEST_P(sale_price_queries_test, most_specific_then_latest_price_else_base_price) {
    const QString d1 = QStringLiteral("1403/01/01"), d2 = QStringLiteral("1403/12/29");
    EXPECT_EQ(lookup_sale_price(conn(), 1, line({}, {}, 1)), whole(5000));
    price(QString(), QString(), 4000, 0, 100, d1, d2, QStringLiteral("1403/01/01"), 1);
    EXPECT_EQ(lookup_sale_price(conn(), 1, line({}, {}, 1)), whole(4000));
    // an announcement for all customers is no candidate when a customer is named
    EXPECT_EQ(lookup_sale_price(conn(), 1, line(QStringLiteral("C1"), {}, 1)), whole(5000));
    // C1 and C2 get different fees, so the next expectation shows that a named customer gets their
    // own row and not the dearer one of somebody else.
    price(QStringLiteral("C1"), QString(), 3800, 0, 100, d1, d2, QStringLiteral("1403/01/01"), 2);
    price(QStringLiteral("C2"), QString(), 3900, 0, 100, d1, d2, QStringLiteral("1403/01/01"), 3);
    EXPECT_EQ(lookup_sale_price(conn(), 1, line(QStringLiteral("C1"), {}, 1)), whole(3800));
    // without a customer every customer's rows are candidates, the highest code first
    EXPECT_EQ(lookup_sale_price(conn(), 1, line({}, {}, 1)), whole(3900));
    // later announcement, then the higher number
    price(QStringLiteral("C1"), QString(), 3700, 0, 100, d1, d2, QStringLiteral("1403/02/01"), 4);
    EXPECT_EQ(lookup_sale_price(conn(), 1, line(QStringLiteral("C1"), {}, 1)), whole(3700));
    // out of the quantity range, outside the dates, cancelled: none match
    EXPECT_EQ(lookup_sale_price(conn(), 1, line(QStringLiteral("C1"), {}, 500)), whole(5000));
    // The date is past the end of the range, 1403/12/29, so the base price comes back.
    EXPECT_EQ(lookup_sale_price(conn(), 1, line(QStringLiteral("C1"), {}, 1, 0, QStringLiteral("1404/01/01"))),
              whole(5000));
    // quantity 0 and an empty date drop their conditions
    EXPECT_EQ(lookup_sale_price(conn(), 1, line(QStringLiteral("C1"), {}, 0, 0, e)), whole(3700));
    // The fee of 1 would be easy to spot if the cancelled row were used.
    price(QStringLiteral("C3"), QString(), 1, 0, 100, d1, d2, QStringLiteral("1403/01/01"), 5, 1);
    EXPECT_EQ(lookup_sale_price(conn(), 1, line(QStringLiteral("C3"), {}, 1)), whole(5000));
    // a zero fee falls back to the base price
    price(QStringLiteral("C4"), QString(), 0, 0, 100, d1, d2, QStringLiteral("1403/01/01"), 6);
    EXPECT_EQ(lookup_sale_price(conn(), 1, line(QStringLiteral("C4"), {}, 1)), whole(5000));
    // typed codes are values, never query text
    EXPECT_EQ(lookup_sale_price(conn(), 1, line(QStringLiteral("x' OR '1'='1"), {}, 1)), whole(5000));
    // Company 2 has no announcement and no stock_part row, so there is no base price either and
    // the answer is 0.
    EXPECT_EQ(lookup_sale_price(conn(), 2, line({}, {}, 1)), whole(0));
}

TEST_P(sale_price_queries_test, an_announced_price_keeps_its_decimals) {
    // The fee columns hold two decimals: 1234.50 is priced 1234.5, not 1234, and 1234.49 not
    // 1234; quantity × that price is what the whole-document look-up takes its discount on.
    const QString d1 = QStringLiteral("1403/01/01"), d2 = QStringLiteral("1403/12/29");
    price(QStringLiteral("C1"), QString(), 1234.5, 0, 100, d1, d2, d1, 1);
    price(QStringLiteral("C2"), QString(), 1234.49, 0, 100, d1, d2, d1, 2);
    // The 10 % rule is for all customers and has no limits, so it applies to any line for P1 in
    // this test.
    discount(QString(), QString(), 0, 10, 0, 0, 0, 0, e, e, 3);
    EXPECT_EQ(lookup_sale_price(conn(), 1, line(QStringLiteral("C1"), {}, 2)), *core::quantity::parse(u"1234.5"));
    EXPECT_EQ(lookup_sale_price(conn(), 1, line(QStringLiteral("C2"), {}, 2)), *core::quantity::parse(u"1234.49"));
    // The query carries an amount of 0, and 10 % of that would be 0. The 247 expected below shows
    // that the discount is taken on 2 × 1234.5 = 2469 instead, which gives 246.9.
    const std::vector<priced_line> priced = lookup_priced_lines(conn(), 1, {line(QStringLiteral("C1"), {}, 2)});
    EXPECT_EQ(priced[0].fee, *core::quantity::parse(u"1234.5"));
    // 10 % of 2469 to the even neighbour; 3 × 1234.5 = 3703.5 to the even neighbour.
    EXPECT_EQ(priced[0].discount.rials(), 247);
    EXPECT_EQ(priced_amount(priced[0].fee, *core::quantity::parse(u"3")).rials(), 3704);
}

TEST_P(sale_price_queries_test, discounts_by_amount_or_percent) {
    EXPECT_EQ(lookup_discount(conn(), 1, line({}, {}, 2, 1000)).rials(), 0);
    discount(QString(), QString(), 0, 12.5, 0, 0, 0, 0, e, e, 1);
    // A rule for all customers also applies when a customer and an agent are named. Prices behave
    // differently: there such a row is passed over once a customer is given.
    EXPECT_EQ(lookup_discount(conn(), 1, line(QStringLiteral("C1"), QStringLiteral("A1"), 2, 1000)).rials(), 125);
    // 12.5 % of 20 is 2.5 and becomes 2, while 12.5 % of 60 is 7.5 and becomes 8: a half in a
    // percentage goes to the even neighbour.
    EXPECT_EQ(lookup_discount(conn(), 1, line({}, {}, 2, 20)).rials(), 2);
    EXPECT_EQ(lookup_discount(conn(), 1, line({}, {}, 2, 60)).rials(), 8);
    // quantity 0 still meets a range that starts at 0
    EXPECT_EQ(lookup_discount(conn(), 1, line({}, {}, 0, 1000)).rials(), 125);

    // a row for this customer comes first; fixed amount wins over percent
    discount(QStringLiteral("C1"), QString(), 30, 50, 1, 10, 0, 0, e, e, 2);
    // 3 units × 30 = 90; the 50 % in the same row would give 500. The two lines below ask for 0
    // and 11 units, outside the row's 1 to 10, and fall back to the general 12.5 %.
    EXPECT_EQ(lookup_discount(conn(), 1, line(QStringLiteral("C1"), {}, 3, 1000)).rials(), 90);
    EXPECT_EQ(lookup_discount(conn(), 1, line(QStringLiteral("C1"), {}, 0, 1000)).rials(), 125);
    EXPECT_EQ(lookup_discount(conn(), 1, line(QStringLiteral("C1"), {}, 11, 1000)).rials(), 125);
    // a row for another agent never matches
    discount(QString(), QStringLiteral("A2"), 7, 0, 0, 0, 0, 0, e, e, 3);
    // The C1 row would give 2 × 30 = 60 here, so the 125 also shows that a customer's own row is
    // no candidate when no customer is named.
    EXPECT_EQ(lookup_discount(conn(), 1, line({}, QStringLiteral("A1"), 2, 1000)).rials(), 125);
    EXPECT_EQ(lookup_discount(conn(), 1, line({}, QStringLiteral("A2"), 2, 1000)).rials(), 14);
    // amount and date ranges
    discount(QStringLiteral("C5"), QString(), 0, 10, 0, 0, 500, 900, QStringLiteral("1403/04/01"), e, 4);
    // 800 lies between 500 and 900 and gives 10 %, or 80. An amount of 1000 is above the range and
    // gets the general 12.5 %; so does 800 on the day before the rule starts, which makes 100.
    EXPECT_EQ(lookup_discount(conn(), 1, line(QStringLiteral("C5"), {}, 1, 800)).rials(), 80);
    EXPECT_EQ(lookup_discount(conn(), 1, line(QStringLiteral("C5"), {}, 1, 1000)).rials(), 125);
    EXPECT_EQ(lookup_discount(conn(), 1, line(QStringLiteral("C5"), {}, 1, 800, QStringLiteral("1403/03/31"))).rials(), 100);
    // cancelled rows never match
    discount(QStringLiteral("C6"), QString(), 1, 0, 0, 0, 0, 0, e, e, 5, 1);
    // The cancelled row would give 1 × 1 = 1; the general rule still answers with 125.
    EXPECT_EQ(lookup_discount(conn(), 1, line(QStringLiteral("C6"), {}, 1, 1000)).rials(), 125);
}

TEST_P(sale_price_queries_test, amount_per_unit_times_a_fractional_quantity_is_exact) {
    // The product as the cell shows and the save stores it: 12.5 × 3 = 37.5 → 38 and 12.5 × 5 =
    // 62.5 → 63 (halves away from zero, not to the even neighbour); 1.15 × 100 = 115 (a double
    // product gives 114.99999999999999).
    discount(QStringLiteral("C7"), QString(), 12.5, 0, 0, 0, 0, 0, e, e, 6);
    EXPECT_EQ(lookup_discount(conn(), 1, line(QStringLiteral("C7"), {}, QStringLiteral("3"), 1000)).rials(), 38);
    EXPECT_EQ(lookup_discount(conn(), 1, line(QStringLiteral("C7"), {}, QStringLiteral("5"), 1000)).rials(), 63);
    // 12.5 × 4.5 = 56.25, which is no half and simply goes down to 56.
    EXPECT_EQ(lookup_discount(conn(), 1, line(QStringLiteral("C7"), {}, QStringLiteral("4.5"), 1000)).rials(), 56);
    discount(QStringLiteral("C8"), QString(), 1.15, 0, 0, 0, 0, 0, e, e, 7);
    EXPECT_EQ(lookup_discount(conn(), 1, line(QStringLiteral("C8"), {}, QStringLiteral("100"), 1000)).rials(), 115);
    // A quantity range holds a fractional quantity on both backends.
    discount(QStringLiteral("C9"), QString(), 2, 0, 0.5, 1.5, 0, 0, e, e, 8);
    // 0.75 lies inside 0.5 to 1.5, and 2 × 0.75 = 1.5 is rounded up to 2. This test adds no rule
    // for all customers, so the quantity out of range in the next line gets 0.
    EXPECT_EQ(lookup_discount(conn(), 1, line(QStringLiteral("C9"), {}, QStringLiteral("0.75"), 1000)).rials(), 2);
    EXPECT_EQ(lookup_discount(conn(), 1, line(QStringLiteral("C9"), {}, QStringLiteral("1.6"), 1000)).rials(), 0);  // out of range
}

TEST_P(sale_price_queries_test, a_document_read_at_once_prices_each_line_as_alone) {
    // The reading of a document narrows its rows by the buyer, agent and date its lines share;
    // lines that differ in them, read together, in any grouping, get what each gets alone.
    library_tables::insert(conn(), QStringLiteral("stock_part"),
                           {QStringLiteral("number"), QStringLiteral("price"), QStringLiteral("company")},
                           {QStringLiteral("P2"), 2000, 1});
    const QString d1 = QStringLiteral("1403/01/01"), d2 = QStringLiteral("1403/12/29"), day = d1;
    price(QString(), QString(), 4000, 0, 100, d1, d2, day, 1);
    price(QStringLiteral("C1"), QString(), 3800, 0, 100, d1, d2, day, 2);
    price(QStringLiteral("C3"), QStringLiteral("A1"), 3600, 0, 100, d1, d2, day, 3);
    // The announcement covers only the fifth month, so two lines for C2 that differ just in their
    // date get different prices: 2500 inside it and the base 2000 after it.
    price(QStringLiteral("C2"), QString(), 2500, 0, 100, QStringLiteral("1403/05/01"), QStringLiteral("1403/05/31"),
          day, 4, 0, QStringLiteral("P2"));
    discount(QString(), QString(), 0, 10, 0, 0, 0, 0, e, e, 1);
    discount(QStringLiteral("C2"), QString(), 30, 0, 0, 0, 0, 0, e, e, 2, 0, QStringLiteral("P2"));
    // The range starts on 1403/05/01, the very day of the C3 line below, which still gets 20 %:
    // the first day is included.
    discount(QStringLiteral("C3"), QStringLiteral("A1"), 0, 20, 0, 0, 0, 0, QStringLiteral("1403/05/01"), e, 3);

    // Holds a query with the price and the discount it gets when read alone; the discount is the
    // one for the amount in the query, not for quantity × price.
    struct line_case {
        sale_line_query q;
        qint64 price, discount;
    };
    // Builds on line(), which sets the item to P1, and then puts in the item of the case.
    auto of = [this](const char* customer, const char* agent, const char* item, double quantity, qint64 amount,
                     const QString& date) {
        sale_line_query q = line(QString::fromLatin1(customer), QString::fromLatin1(agent), quantity, amount, date);
        q.item = QString::fromLatin1(item);
        return q;
    };
    const std::vector<line_case> lines{
        {of("C3", "A1", "P1", 2, 1000, QStringLiteral("1403/05/01")), 3600, 200},
        {of("C1", "", "P1", 2, 1000, QStringLiteral("1403/05/01")), 3800, 100},
        {of("", "", "P1", 500, 3000, QStringLiteral("1403/05/01")), 5000, 300},  // out of every quantity range
        {of("C2", "", "P2", 2, 1000, QStringLiteral("1403/05/10")), 2500, 60},
        {of("C2", "", "P2", 2, 1000, QStringLiteral("1403/06/01")), 2000, 60},  // after the announcement
        {of("", "", "P1", 2, 1000, e), 3600, 100},
        {of("C1", "", "P2", 2, 1000, QStringLiteral("1403/05/01")), 2000, 0},
    };
    // Each line is looked up alone first. This proves the expected figures before the groups are
    // compared with them, so a failure further down points to the reading of several lines
    // together.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lookup_sale_price(conn(), 1, lines[i].q), whole(lines[i].price)) << "line " << i;
        EXPECT_EQ(lookup_discount(conn(), 1, lines[i].q).rials(), lines[i].discount) << "line " << i;
    }
    // Groups by what their lines share: nothing, the buyer, the agent, the date, or all of them.
    const std::vector<std::vector<std::size_t>> groups{{0, 1}, {3, 4}, {1, 2}, {2, 5}, {1, 3},
                                                       {1, 6}, {3, 6}, {6, 1}, {5},    {0, 1, 2, 3, 4, 5, 6}};
    for (const std::vector<std::size_t>& group : groups) {
        std::vector<sale_line_query> qs;
        for (std::size_t i : group) qs.push_back(lines[i].q);
        // Results come back in the order of the queries, so entry k answers query k. The groups
        // {1, 6} and {6, 1} hold the same lines in both orders: 3800 and 2000 in the first, 2000
        // and 3800 in the second.
        const std::vector<core::quantity> prices = lookup_sale_prices(conn(), 1, qs);
        const std::vector<core::money> discounts = lookup_discounts(conn(), 1, qs);
        const std::vector<priced_line> priced = lookup_priced_lines(conn(), 1, qs);
        for (std::size_t k = 0; k < group.size(); ++k) {
            const line_case& l = lines[group[k]];
            EXPECT_EQ(prices[k], whole(l.price)) << "line " << group[k] << " of " << group.size();
            EXPECT_EQ(discounts[k].rials(), l.discount) << "line " << group[k] << " of " << group.size();
            // The whole-document reading takes the discount on quantity × the price it found.
            sale_line_query on_price = l.q;
            // For the first line this makes 2 × 3600 = 7200, so the discount to match is 20 % of
            // 7200, or 1440, and not the 200 that its own amount of 1000 gives.
            on_price.line_amount = priced_amount(whole(l.price), l.q.quantity);
            EXPECT_EQ(priced[k].fee, whole(l.price)) << "line " << group[k];
            EXPECT_EQ(priced[k].discount, lookup_discount(conn(), 1, on_price)) << "line " << group[k];
        }
    }
}

// Tests written with TEST_P run only when their fixture is instantiated with parameters; this line
// does it with both backends.
ZAVLIN_BOTH_BACKENDS(sale_price_queries_test);

}  // namespace
