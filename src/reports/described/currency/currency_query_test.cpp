// The currency breakdowns' figures against the fixture of person_report_fixture.h, worked out by
// hand, on both back-ends.
#include <gtest/gtest.h>

#include <tuple>

#include "person_report_fixture.h"
#include "platform/db/connection.h"
#include "reports/currency_query.h"
#include "test_db.h"

using namespace Qt::StringLiterals;

namespace {

using reports::report_side;

// The rows as "a b c; a b c" over the named columns.
QString table(const db::row_set& rows, const QStringList& columns) {
    // The order of rows and columns counts in the comparison. An empty cell keeps its place, so a
    // missing name shows as two spaces in a row, as in "P9  5", and a set without rows gives an
    // empty string.
    QStringList out;
    for (int i = 0; i < rows.record_count(); ++i) {
        QStringList cells;
        for (const QString& c : columns) cells << rows.value_at(i, c).toString();
        out << cells.join(u' ');
    }
    return out.join(u"; "_s);
}

class currency_test : public test_db::backend_test {
protected:
    // The base set-up comes first because the fixture rows are written through conn().
    void SetUp() override {
        backend_test::SetUp();
        person_report_data::fill_currency(conn());
    }
};

// Runs one breakdown per case over the same three months and compares its rows and both totals as
// text, so 12.75 must come back with exactly these decimals.
TEST_P(currency_test, each_key_sums_its_currency_and_rial_amounts_per_currency_kind) {
    using reports::currency_key;
    // `set` changes the common filters for one case, `rows` is in the format of table() over
    // `columns`, and `name` tells which case failed.
    struct currency_case {
        const char* name;
        currency_key key;
        report_side side;
        std::function<void(reports::currency_filters&)> set;
        QStringList columns;
        const char* rows;
        const char* totals;  // currency rial
    };
    const QStringList part = {u"part"_s, u"no_dollar"_s, u"dollar"_s, u"amount"_s};
    const QStringList centre = {u"center"_s, u"center_name"_s, u"no_dollar"_s, u"dollar"_s, u"amount"_s};
    const QStringList person = {u"person"_s, u"person_name"_s, u"no_person"_s, u"no_dollar"_s, u"dollar"_s, u"amount"_s};
    // The totals add the listed rows across currencies: 100 USD and 12.75 EUR give 112.75, and
    // 5000 + 700 give 5700. With returns, P1 comes to 100 - 100 = 0 in currency and its row goes,
    // and the 1000 rials left over (5000 - 4000) go with it, so the total is 710 and not 1710.
    // Returns alone are listed without a sign. A currency code is matched without its surrounding
    // spaces, and quotes in it are plain text that matches no line.
    const std::vector<currency_case> cases = {
        {"items", currency_key::part, report_side::sale, [](auto&) {}, part, "P1 USD 100 5000; P2 EUR 12.75 700",
         "112.75 5700"},
        // The USD sale and its return cancel out although their rials differ; the zero-quantity line counts.
        {"items with returns", currency_key::part, report_side::sale, [](auto& f) { f.with_returns = true; }, part,
         "P2 EUR 22.75 710", "22.75 710"},
        {"items, returns only", currency_key::part, report_side::sale, [](auto& f) { f.only_returns = true; }, part,
         "P1 USD 100 4000", "100 4000"},
        {"one currency", currency_key::part, report_side::sale, [](auto& f) { f.no_dollar = u" EUR "_s; }, part,
         "P2 EUR 12.75 700", "12.75 700"},
        {"quote-laden currency", currency_key::part, report_side::sale,
         [](auto& f) { f.no_dollar = u"EUR' OR '1'='1"_s; }, part, "", "0 0"},
        {"period after the lines", currency_key::part, report_side::sale,
         [](auto& f) { f.from = u"1403/06/01"_s; }, part, "", "0 0"},
        // The sales centre is the header's, whatever the line says.
        {"sales centres", currency_key::header_center, report_side::sale, [](auto&) {}, centre,
         "01 مرکز EUR 12.75 700; 01 مرکز USD 100 5000", "112.75 5700"},
        {"buyers", currency_key::person, report_side::sale, [](auto&) {}, person,
         "1001 احمدي علي 1 EUR 12.75 700; 1001 احمدي علي 1 USD 100 5000", "112.75 5700"},
        {"purchase items", currency_key::part, report_side::kharid, [](auto&) {}, part, "P1 USD 200 9000; P2 EUR 30 1000",
         "230 10000"},
        // A purchase line without a centre or project is not counted.
        {"purchase centres", currency_key::line_center, report_side::kharid, [](auto&) {}, centre,
         "01 مرکز USD 200 9000", "200 9000"},
        {"purchase projects", currency_key::projeh, report_side::kharid, [](auto&) {},
         {u"projeh"_s, u"projeh_name"_s, u"dollar"_s}, "PR1 پروژه 200", "200 9000"},
        {"suppliers", currency_key::person, report_side::kharid, [](auto&) {}, person,
         "2001 كريمي علي 1 EUR 30 1000; 2001 كريمي علي 1 USD 200 9000", "230 10000"},
    };
    for (const currency_case& k : cases) {
        // A fresh set of filters for each case, so that no setting carries over to the next.
        reports::currency_filters f;
        f.side = k.side;
        f.from = u"1403/01/01"_s;
        f.to = u"1403/03/31"_s;
        // Must follow the common dates, since a case may replace them: "period after the lines"
        // moves the start to 1403/06/01, past the end of 1403/03/31, and expects no rows and
        // totals of "0 0".
        k.set(f);
        const reports::currency_result r = reports::run_currency(conn(), 1, k.key, f);
        EXPECT_EQ(table(r.rows, k.columns), QString::fromUtf8(k.rows)) << k.name;
        EXPECT_EQ(r.sum_dollar + u' ' + r.sum_amount, QString::fromUtf8(k.totals)) << k.name;
    }
}

// A line whose person, item, centre or project has no master row stays in its breakdown, under
// its code with an empty name, and in the totals.
TEST_P(currency_test, a_code_without_its_master_row_is_kept_with_an_empty_name) {
    using reports::currency_key;
    db::connection& c = conn();
    // The column name is quoted by the connection's own rules, as the same statements run on both
    // back-ends.
    const QString date = c.sql().quote(u"date"_s);
    // One sale (kind 1) of 5 EUR and 50 rials and one purchase (kind 2) of 7 USD and 70 rials. The
    // person 9009, the centre 09, the item P9 and the project PR9 have no master row, and the date
    // lies inside the period asked for below.
    for (const auto& [serial, kind, currency, dollar, amount] :
         {std::tuple{50, 1, "EUR", "5", 50}, std::tuple{51, 2, "USD", "7", 70}}) {
        // The header carries the person and the centre that the person and header_center
        // breakdowns group by.
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, center, final, batel, company) "
               "VALUES (?, ?, 'x', '1403/02/10', '9009', '09', 1, 0, 1)"_s.arg(date),
               {serial, kind});
        // The line shares serial and no_sanad with its header, which ties the two together. It has
        // its own centre, needed by the line_center case, besides the item and the project.
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, dollar, amount, no_dollar, "
               "center, projeh, company) VALUES (?, ?, 1, '1403/02/10', 'P9', '1', ?, ?, ?, '09', 'PR9', 1)"_s.arg(date),
               {serial, kind, QString::fromLatin1(dollar), amount, QString::fromLatin1(currency)});
    }
    // The expected totals are those of the first test plus the new line: sales 112.75 + 5 = 117.75
    // and 5700 + 50 = 5750, purchases by person 230 + 7 = 237 and 10000 + 70 = 10070. By centre or
    // project the purchases come to 200 + 7 = 207: an unknown code is counted, while the 30 EUR
    // line without any code stays out. In the person case no_person is 0 for the unknown buyer.
    struct orphan_case {
        currency_key key;
        report_side side;
        QStringList columns;
        const char* rows;
        const char* totals;
    } cases[] = {
        {currency_key::part, report_side::sale, {u"part"_s, u"part_name"_s, u"dollar"_s}, "P1 كالا P1 100; P2 كالا P2 12.75; P9  5",
         "117.75 5750"},
        {currency_key::header_center, report_side::sale, {u"center"_s, u"center_name"_s, u"no_dollar"_s, u"dollar"_s},
         "01 مرکز EUR 12.75; 01 مرکز USD 100; 09  EUR 5", "117.75 5750"},
        {currency_key::person, report_side::sale, {u"person"_s, u"person_name"_s, u"no_person"_s, u"no_dollar"_s, u"dollar"_s},
         "1001 احمدي علي 1 EUR 12.75; 1001 احمدي علي 1 USD 100; 9009  0 EUR 5", "117.75 5750"},
        {currency_key::line_center, report_side::kharid, {u"center"_s, u"center_name"_s, u"dollar"_s},
         "01 مرکز 200; 09  7", "207 9070"},
        {currency_key::projeh, report_side::kharid, {u"projeh"_s, u"projeh_name"_s, u"dollar"_s}, "PR1 پروژه 200; PR9  7",
         "207 9070"},
        {currency_key::person, report_side::kharid, {u"person"_s, u"person_name"_s, u"no_dollar"_s, u"dollar"_s},
         "2001 كريمي علي EUR 30; 2001 كريمي علي USD 200; 9009  USD 7", "237 10070"},
    };
    for (const orphan_case& k : cases) {
        reports::currency_filters f;
        f.side = k.side;
        f.from = u"1403/01/01"_s;
        f.to = u"1403/03/31"_s;
        const reports::currency_result r = reports::run_currency(c, 1, k.key, f);
        // These cases have no name, so the column list identifies the one that failed.
        EXPECT_EQ(table(r.rows, k.columns), QString::fromUtf8(k.rows)) << k.columns.join(u' ').toStdString();
        EXPECT_EQ(r.sum_dollar + u' ' + r.sum_amount, QString::fromUtf8(k.totals)) << k.columns.join(u' ').toStdString();
    }
}

// The tests above are parameterised and run only once they are instantiated, here for each
// back-end.
ZAVLIN_BOTH_BACKENDS(currency_test);

}  // namespace
