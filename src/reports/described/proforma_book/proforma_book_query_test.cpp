// The pro-forma book against the book fixture (book_fixture.h, whose pro-forma 1 of company 1 is
// final and invoiced as 301) with two more pro-formas: 2 not final, 3 final and not invoiced.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "book_fixture.h"
#include "reports/described/proforma_book/sale_book_pish_query.h"
#include "test_db.h"

namespace {

class proforma_book_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        book_test::create_tables(conn());
        book_test::fill_book(conn());
        for (const auto& [serial, final] : {std::pair{2, 0}, std::pair{3, 1}}) {
            conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, "
                                       "center, sum_amount, sum_amount_f, company) VALUES (?, 3, '', '1403/02/01', ?, "
                                       "'1002', '1', '01', 10000, 10900, 1)"),
                        {serial, final});
            conn().exec(
                QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                               "amount, company) VALUES (?, 3, 1, '1403/02/01', 'P2', 2, 5000, 10000, 1)"),
                {serial});
        }
    }
    static reports::sale_book_filters year() {
        reports::sale_book_filters f;
        f.date_from = QStringLiteral("1403/01/01");
        f.date_to = QStringLiteral("1403/12/29");
        return f;
    }
    static QString serials(const db::row_set& rows) {
        QStringList out;
        for (int i = 0; i < rows.record_count(); ++i) out << rows.value_at(i, QStringLiteral("serial")).toString();
        return out.join(QLatin1Char(','));
    }
};

TEST_P(proforma_book_test, final_proformas_with_their_items_and_summary) {
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET dish = 'قرمز', dish_serial = '7' WHERE serial = 3 AND "
                               "no_sanad = 3"));
    struct book_case {
        const char* what;
        std::function<void(reports::sale_book_filters&)> set;
        const char *lines, *summary;
    } cases[] = {
        {"the year", [](auto&) {}, "1,3", "1,3"},
        {"not invoiced", [](auto& f) { f.not_invoiced = true; }, "3", "3"},
        {"invoiced", [](auto& f) { f.invoiced = true; }, "1", "1"},
        // A line filter narrows the lines, not the summary.
        {"item P2", [](auto& f) { f.part = QStringLiteral("P2"); }, "3", "1,3"},
        {"buyer 1001", [](auto& f) { f.person = QStringLiteral("1001"); }, "1", "1"},
        // The line's attributes are line filters too.
        {"attribute", [](auto& f) { f.dish = QStringLiteral("قرمز"); }, "3", "1,3"},
        {"attribute serial", [](auto& f) { f.dish_serial = QStringLiteral("7"); }, "3", "1,3"},
        {"other attribute serial", [](auto& f) { f.dish_serial = QStringLiteral("8"); }, "", "1,3"},
    };
    for (const auto& c : cases) {
        reports::sale_book_filters f = year();
        c.set(f);
        const reports::proforma_book_result r = reports::run_proforma_book(conn(), 1, f);
        EXPECT_EQ(serials(r.book.lines), QString::fromLatin1(c.lines)) << c.what;
        EXPECT_EQ(serials(r.summary), QString::fromLatin1(c.summary)) << c.what;
    }
    const reports::proforma_book_result r = reports::run_proforma_book(conn(), 1, year());
    EXPECT_EQ(r.book.totals.amount, QStringLiteral("17000"));
    EXPECT_EQ(r.book.totals.quantity, QStringLiteral("9"));
    ASSERT_EQ(r.book.items.record_count(), 2);
    EXPECT_EQ(r.book.items.value_at(1, QStringLiteral("fee")).toString(), QStringLiteral("5000"));
    EXPECT_EQ(r.summary.value_at(1, QStringLiteral("person_name")).toString(), QStringLiteral("رضايي مينا"));
    EXPECT_EQ(r.summary.value_at(1, QStringLiteral("sum_amount_f")).toLongLong(), 10900);
}

// The list's mean price is the amounts' total over the quantities' total shown in whole rials: an
// exact half goes up, where the sales book over the same lines keeps the even neighbour.
TEST_P(proforma_book_test, mean_price_of_the_list_rounds_a_half_up) {
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET quantity = 2, amount = 5001 WHERE serial = 3 AND no_sanad = 3"));
    reports::sale_book_filters f = year();
    f.not_invoiced = true;
    const reports::proforma_book_result r = reports::run_proforma_book(conn(), 1, f);
    EXPECT_EQ(r.book.totals.amount, QStringLiteral("5001"));
    EXPECT_EQ(r.book.totals.quantity, QStringLiteral("2"));
    EXPECT_EQ(r.book.totals.fee, QStringLiteral("2501"));
    reports::sale_book_filters sales = f;
    sales.kind = reports::proforma_kind;
    EXPECT_EQ(reports::sale_book_first_page(conn(), 1, sales).totals.fee, QStringLiteral("2500"));
}

// A pro-forma's lines are listed by its own date, whatever their dates and quantities, and the
// list runs in serial order as the summary does.
TEST_P(proforma_book_test, lines_by_the_proformas_date_in_serial_order) {
    conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, "
                               "sum_amount, sum_amount_f, company) VALUES (4, 3, '', '1403/01/05', 1, '1002', '1', "
                               "'01', 600, 600, 1)"));
    for (const auto& [radif, date, quantity, amount] :
         {std::tuple{1, "1402/12/20", 0, 500}, std::tuple{2, "1403/01/05", 1, 100}})
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                                   "amount, company) VALUES (4, 3, ?, ?, 'P2', ?, 100, ?, 1)"),
                    {radif, QString::fromLatin1(date), quantity, amount});
    const reports::proforma_book_result r = reports::run_proforma_book(conn(), 1, year());
    EXPECT_EQ(serials(r.book.lines), QStringLiteral("1,3,4,4"));
    EXPECT_EQ(serials(r.summary), QStringLiteral("1,3,4"));
    EXPECT_EQ(r.book.totals.amount, QStringLiteral("17600"));
    EXPECT_EQ(r.book.totals.quantity, QStringLiteral("10"));
    EXPECT_EQ(serials(reports::proforma_lines(conn(), 1, year(), 0, -1)), QStringLiteral("1,3,4,4"));
    // Read on after the first two lines, the rest in the same order.
    const db::row_set first_two = reports::proforma_lines(conn(), 1, year(), 0, 2);
    EXPECT_EQ(serials(reports::proforma_lines_after(conn(), 1, year(), first_two, -1)), QStringLiteral("4,4"));
    // A period that holds the pro-forma's date and not its first line's lists both lines.
    reports::sale_book_filters f = year();
    f.date_to = QStringLiteral("1403/01/05");
    EXPECT_EQ(serials(reports::proforma_lines(conn(), 1, f, 0, -1)), QStringLiteral("4,4"));
}

// The screen reads the rows after the first page as its grids scroll: each page continues where the
// one before ended, and the pages together are the whole list in its order.
TEST_P(proforma_book_test, pages_continue_the_lines_and_the_summary) {
    for (int serial = 10; serial < 10 + reports::proforma_page_rows; ++serial) {
        conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, "
                                   "center, sum_amount, sum_amount_f, company) VALUES (?, 3, '', '1403/03/01', 1, "
                                   "'1002', '1', '01', 100, 100, 1)"),
                    {serial});
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                                   "amount, company) VALUES (?, 3, 1, '1403/03/01', 'P2', 1, 100, 100, 1)"),
                    {serial});
    }
    const reports::proforma_book_result first = reports::run_proforma_book(conn(), 1, year());
    const int pro_formas = 2 + reports::proforma_page_rows;  // 1, 3 and the ones above
    EXPECT_EQ(first.summary_count, pro_formas);
    EXPECT_EQ(first.summary.record_count(), reports::proforma_page_rows);
    EXPECT_EQ(first.book.lines.record_count(), reports::sale_book_page_rows);
    const db::row_set all_lines = reports::proforma_lines(conn(), 1, year(), 0, -1);
    const db::row_set all_heads = reports::proforma_summary(conn(), 1, year(), 0, -1);
    ASSERT_EQ(all_heads.record_count(), pro_formas);
    EXPECT_EQ(first.book.line_count, all_lines.record_count());
    const db::row_set rest_lines = reports::proforma_lines(conn(), 1, year(), first.book.lines.record_count(), -1);
    const db::row_set rest_heads = reports::proforma_summary(conn(), 1, year(), first.summary.record_count(), -1);
    EXPECT_EQ(serials(first.book.lines) + QLatin1Char(',') + serials(rest_lines), serials(all_lines));
    // Read on from the last line read, as the screen's grid reads them, the same lines.
    EXPECT_EQ(serials(reports::proforma_lines_after(conn(), 1, year(), first.book.lines, -1)), serials(rest_lines));
    EXPECT_EQ(serials(first.summary) + QLatin1Char(',') + serials(rest_heads), serials(all_heads));
    // A page of the summary carries the names as the whole list does.
    const db::row_set one = reports::proforma_summary(conn(), 1, year(), 1, 1);
    ASSERT_EQ(one.record_count(), 1);
    for (const char* column : {"serial", "person_name", "center_name", "sum_amount_f"})
        EXPECT_EQ(one.value_at(0, QString::fromLatin1(column)), all_heads.value_at(1, QString::fromLatin1(column)))
            << column;
}

ZAVLIN_BOTH_BACKENDS(proforma_book_test);

}  // namespace
