// The attribute invoice books against the hand-worked fixture (book_fixture.h) with the
// facets each book shows set on a few lines, on both back-ends.
#include "reports/attribute_book_query.h"

#include <gtest/gtest.h>

#include "book_fixture.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "test_db.h"

namespace {

using reports::attribute_book_filters;

class attribute_book_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        book_test::create_tables(conn());
        book_test::create_serial_table(conn());
        book_test::fill_book(conn());
        book_test::fill_purchases(conn());
        // Invoice 1, line 1 (P1, 2 x 1000): 10.5 dollars, batch L1, expiry 1404/01/01, two unit
        // serials. Invoice 2, line 1 (P1, 3 x 1100): 3 dollars, batch L2, expiry 1405/01/01.
        // Item P3 carries the international code X3.
        conn().exec(
            QStringLiteral("UPDATE sale_book_radif SET dollar = 10.5, no_dollar = 'USD', lot_number = 'L1', "
                           "expire_date = '1404/01/01', dish = 'ظرف', dish_serial = 'D1' WHERE no_sanad = 1 "
                           "AND serial = 1 AND radif = 1 AND company = 1"));
        conn().exec(
            QStringLiteral("UPDATE sale_book_radif SET dollar = 3, no_dollar = 'EUR', lot_number = 'L2', "
                           "expire_date = '1405/01/01' WHERE no_sanad = 1 AND serial = 2 AND radif = 1 AND "
                           "company = 1"));
        conn().exec(
            QStringLiteral("UPDATE stock_part SET number_latin = 'X3', name_latin = 'NUT' WHERE number = 'P3'"));
        for (const char* s : {"A1", "A2"})
            conn().exec(QStringLiteral("INSERT INTO sale_book_serial (serial, no_sanad, part, serial_in, company) "
                                       "VALUES (1, 1, 'P1', ?, 1)"),
                        {QString::fromLatin1(s)});
    }
    static attribute_book_filters year() {
        attribute_book_filters f;
        f.date_from = QStringLiteral("1403/01/01");
        f.date_to = QStringLiteral("1403/12/29");
        return f;
    }
    reports::attribute_book_result run(const char* screen, const std::function<void(attribute_book_filters&)>& set) {
        attribute_book_filters f = year();
        if (set) set(f);
        return reports::run_attribute_book(conn(), 1, *reports::find_attribute_book(QString::fromLatin1(screen)), f);
    }
};

TEST_P(attribute_book_test, each_book_lists_its_lines_with_the_totals_worked_out_by_hand) {
    const struct {
        const char* name;
        const char* screen;
        std::function<void(attribute_book_filters&)> set;
        int lines;
        const char* quantity;
        const char* amount;
        const char* fee;
    } cases[] = {
        {"currency lines only", "sale_book_dollar", {}, 2, "5", "5300", "1060"},
        {"currency kind", "sale_book_dollar", [](attribute_book_filters& f) { f.no_dollar = QStringLiteral("EUR"); }, 1,
         "3", "3300", "1100"},
        {"currency amount bound", "sale_book_dollar",
         [](attribute_book_filters& f) { f.amount_from = QStringLiteral("5"); }, 1, "2", "2000", "1000"},
        {"batch books list every line", "sale_book_expire", {}, 4, "6.5", "11800", "1815"},
        {"batch from", "sale_book_expire", [](attribute_book_filters& f) { f.lot_from = QStringLiteral("L2"); }, 1, "3",
         "3300", "1100"},
        // Lines without an expiry date hold the empty date, which sorts before every date.
        {"expiry to", "sale_book_expire", [](attribute_book_filters& f) { f.expire_to = QStringLiteral("1404/06/01"); },
         3, "3.5", "8500", "2429"},
        {"expiry from", "sale_book_expire",
         [](attribute_book_filters& f) { f.expire_from = QStringLiteral("1404/06/01"); }, 1, "3", "3300", "1100"},
        {"attribute kind", "sale_book_dish", [](attribute_book_filters& f) { f.dish = QStringLiteral("ظرف"); }, 1, "2",
         "2000", "1000"},
        {"international code", "sale_book_latin", [](attribute_book_filters& f) { f.latin_from = QStringLiteral("X"); },
         1, "0.5", "1500", "3000"},
        {"international name pattern", "sale_book_latin",
         [](attribute_book_filters& f) { f.name_latin = QStringLiteral("N%"); }, 1, "0.5", "1500", "3000"},
        {"one row per unit serial", "sale_book_serial", {}, 2, "4", "4000", "1000"},
        {"unit serial from", "sale_book_serial",
         [](attribute_book_filters& f) { f.serial_in_from = QStringLiteral("A2"); }, 1, "2", "2000", "1000"},
        {"purchase side, valid documents", "kharid_book_dish", {}, 2, "5", "6100", "1220"},
        {"purchase serial bound is a number", "kharid_book_dish",
         [](attribute_book_filters& f) { f.serial_from = QStringLiteral("2"); }, 0, "0", "0", "0"},
        {"purchase cancelled documents", "kharid_book_expire", [](attribute_book_filters& f) { f.batel = true; }, 1,
         "1.5", "1500", "1000"},
        {"returned lines only", "sale_book_expire", [](attribute_book_filters& f) { f.by_pass = true; }, 0, "0", "0",
         "0"},
        {"quote in a typed text", "sale_book_dish",
         [](attribute_book_filters& f) { f.attach = QStringLiteral("x'); DELETE FROM sale_book; --"); }, 0, "0", "0",
         "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const reports::attribute_book_result r = run(c.screen, c.set);
        EXPECT_EQ(r.lines.record_count(), c.lines);
        EXPECT_EQ(r.totals.quantity, QString::fromLatin1(c.quantity));
        EXPECT_EQ(r.totals.amount, QString::fromLatin1(c.amount));
        EXPECT_EQ(r.totals.fee, QString::fromLatin1(c.fee));
    }
    EXPECT_EQ(run("sale_book_dollar", {}).totals.dollar, QStringLiteral("13.5"));
    const reports::attribute_book_result serials = run("sale_book_serial", {});
    ASSERT_EQ(serials.lines.record_count(), 2);
    QStringList units = {serials.lines.value_at(0, QStringLiteral("serial_in")).toString(),
                         serials.lines.value_at(1, QStringLiteral("serial_in")).toString()};
    units.sort();
    EXPECT_EQ(units, (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    EXPECT_EQ(serials.lines.value_at(0, QStringLiteral("person_name")).toString(), QStringLiteral("احمدي علي"));
    EXPECT_EQ(run("sale_book_expire", {}).lines.record_count(), 4);  // nothing was deleted
}

// A cancellation mark the database left empty is no mark: a book lists the invoice's lines with
// the valid documents, as it lists those of one marked 0, and not with the cancelled ones.
TEST_P(attribute_book_test, an_invoice_with_an_empty_cancellation_mark_is_listed_with_the_valid_ones) {
    const struct {
        const char* mark;
        int valid;
        const char* valid_amount;
        int cancelled;
        const char* cancelled_amount;
    } marks[] = {{"NULL", 4, "11800", 0, "0"}, {"0", 4, "11800", 0, "0"}, {"1", 2, "7000", 2, "4800"}};
    for (const auto& m : marks) {
        SCOPED_TRACE(m.mark);
        conn().exec(QStringLiteral("UPDATE sale_book SET batel = %1 WHERE serial = 2 AND no_sanad = 1 AND company = 1")
                        .arg(QString::fromLatin1(m.mark)));
        const reports::attribute_book_result valid = run("sale_book_expire", {});
        EXPECT_EQ(valid.lines.record_count(), m.valid);
        EXPECT_EQ(valid.totals.amount, QString::fromLatin1(m.valid_amount));
        const reports::attribute_book_result cancelled =
            run("sale_book_expire", [](attribute_book_filters& f) { f.batel = true; });
        EXPECT_EQ(cancelled.lines.record_count(), m.cancelled);
        EXPECT_EQ(cancelled.totals.amount, QString::fromLatin1(m.cancelled_amount));
    }
}

// What the books show of a line beyond the plain figures: the attribute books a return's quantity
// below zero, the sales serial book the invoice's date and its lines in the order of the invoice
// serials, and the mean price over the quantity as its total shows it (two decimals), except on
// the batch books, which divide by the exact quantity.
TEST_P(attribute_book_test, returns_invoice_dates_serial_order_and_the_mean_price_of_the_shown_quantity) {
    const auto exec = [&](const char* sql) { conn().exec(QString::fromUtf8(sql)); };
    exec("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, company) VALUES "
         "(4, 1, '104', '1403/01/05', 1, '1001', '1', '01', 1), (9, 1, '109', '1403/06/01', 1, '1001', '1', '01', 1), "
         "(2, 7, '702', '1403/02/16', 1, '1002', '1', '01', 1)");
    exec("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, amount, sum_takhfif_row, "
         "sum_mandeh, sum_arzesh_row, description, company) VALUES "
         "(4, 1, 1, '1403/01/05', 'P1', 1, 1000, 1000, 0, 1000, 0, '', 1), "
         "(9, 1, 1, '1403/06/01', 'P3', 0.333, 3000, 1000, 0, 1000, 0, '', 1), "
         "(2, 7, 1, '1403/02/16', 'P1', -1, 1100, -1100, 0, -1100, 0, '', 1)");
    exec("INSERT INTO sale_book_serial (serial, no_sanad, part, serial_in, company) VALUES (4, 1, 'P1', 'C1', 1)");
    // The first invoice's line entered a day after the invoice.
    exec("UPDATE sale_book_radif SET date = '1403/01/11' WHERE serial = 1 AND no_sanad = 1 AND radif = 1 AND "
         "company = 1");

    // A database that keeps quantities to two decimals shows them as stored.
    const bool three_places =
        conn().scalar(QStringLiteral("SELECT quantity FROM sale_book_radif WHERE serial = 9")).toString().contains(QStringLiteral("333"));
    const auto late = [](attribute_book_filters& f) { f.date_from = QStringLiteral("1403/06/01"); };
    for (const auto& [screen, fee] : {std::pair{"sale_book_dish", "3030"}, std::pair{"sale_book_latin", "3030"},
                                      std::pair{"sale_book_expire", three_places ? "3003" : "3030"}}) {
        SCOPED_TRACE(screen);
        const reports::attribute_book_result r = run(screen, late);
        EXPECT_EQ(r.totals.quantity, three_places ? QStringLiteral("0.333") : QStringLiteral("0.33"));
        EXPECT_EQ(r.totals.fee, QString::fromLatin1(fee));
        const reports::attribute_book_result page =
            reports::attribute_book_first_page(conn(), 1, *reports::find_attribute_book(QString::fromLatin1(screen)),
                                               [&] {
                                                   attribute_book_filters f = year();
                                                   late(f);
                                                   return f;
                                               }());
        EXPECT_EQ(page.totals.fee, QString::fromLatin1(fee));
    }

    const auto returns = [](attribute_book_filters& f) { f.by_pass = true; };
    const reports::attribute_book_result dish = run("sale_book_dish", returns);
    ASSERT_EQ(dish.lines.record_count(), 1);
    EXPECT_EQ(dish.lines.value_at(0, QStringLiteral("quantity")).toDouble(), -1);
    EXPECT_EQ(dish.totals.quantity, QStringLiteral("1"));
    const reports::attribute_book_result expire = run("sale_book_expire", returns);
    ASSERT_EQ(expire.lines.record_count(), 1);
    EXPECT_EQ(expire.lines.value_at(0, QStringLiteral("quantity")).toDouble(), 1);

    for (const bool paged : {false, true}) {
        SCOPED_TRACE(paged ? "first page" : "whole book");
        const reports::attribute_book_kind& k = *reports::find_attribute_book(QStringLiteral("sale_book_serial"));
        const reports::attribute_book_result r =
            paged ? reports::attribute_book_first_page(conn(), 1, k, year(), 2) : run("sale_book_serial", {});
        ASSERT_EQ(r.lines.record_count(), 3);
        EXPECT_EQ(r.line_count, 3);
        QStringList order;
        for (int i = 0; i < 3; ++i)
            order << r.lines.text_at(i, QStringLiteral("serial")) + u' ' + r.lines.text_at(i, QStringLiteral("date"));
        EXPECT_EQ(order, (QStringList{QStringLiteral("1 1403/01/10"), QStringLiteral("1 1403/01/10"),
                                      QStringLiteral("4 1403/01/05")}));
    }
}

// The screen's first page holds the totals and the count of every line, and the lines read after
// it, page by page or all at once, are the whole book's in its order. A sales return shares its
// serial and date with invoice 1, so that the two documents' lines tie on date, serial and line,
// and a book of a year (summed in ranges of serials on PostgreSQL), one of some days and one of
// days without a line (an empty page with the book's columns) are read.
TEST_P(attribute_book_test, the_first_page_and_the_lines_after_it_are_the_whole_book) {
    conn().exec(
        QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, "
                       "company) VALUES (1, 7, '701', '1403/01/10', 1, '1002', '1', '01', 1)"));
    for (int radif : {1, 2})
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                                   "amount, sum_takhfif_row, sum_mandeh, sum_arzesh_row, dollar, description, company) "
                                   "VALUES (1, 7, ?, '1403/01/10', 'P3', 1.25, 400, 500, 0, 500, 0, 2.5, '', 1)"),
                    {radif});
    conn().exec(
        QStringLiteral("INSERT INTO sale_book_serial (serial, no_sanad, part, serial_in, company) "
                       "VALUES (1, 7, 'P3', 'A0', 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_book_serial (serial, no_sanad, part, serial_in, company) "
                               "VALUES (1, 2, 'P1', 'K1', 1)"));
    const QString short_to = QStringLiteral("1403/01/20"), before_any = QStringLiteral("1403/01/05");
    for (const char* screen : {"sale_book_expire", "sale_book_dollar", "sale_book_serial", "kharid_book_dish",
                               "kharid_book_serial"})
        for (const QString& to : {year().date_to, short_to, before_any}) {
            SCOPED_TRACE(std::string(screen) + " to " + to.toStdString());
            const reports::attribute_book_kind& k = *reports::find_attribute_book(QString::fromLatin1(screen));
            attribute_book_filters f = year();
            f.date_to = to;
            const reports::attribute_book_result whole = reports::run_attribute_book(conn(), 1, k, f);
            for (int page : {1, 2}) {
                SCOPED_TRACE(page);
                const reports::attribute_book_result first = reports::attribute_book_first_page(conn(), 1, k, f, page);
                EXPECT_EQ(first.line_count, whole.lines.record_count());
                EXPECT_EQ(first.totals.quantity, whole.totals.quantity);
                EXPECT_EQ(first.totals.amount, whole.totals.amount);
                EXPECT_EQ(first.totals.fee, whole.totals.fee);
                EXPECT_EQ(first.totals.dollar, whole.totals.dollar);
                EXPECT_EQ(first.lines.columns(), whole.lines.columns());
                std::vector<QVector<QVariant>> paged, rest;
                for (int i = 0; i < first.lines.record_count(); ++i) paged.push_back(first.lines.row_at(i));
                rest = paged;
                for (int from = int(paged.size()); from < whole.lines.record_count(); from += page) {
                    const db::row_set more = reports::attribute_book_lines(conn(), 1, k, f, from, page);
                    ASSERT_GE(more.record_count(), 1);
                    for (int i = 0; i < more.record_count(); ++i) paged.push_back(more.row_at(i));
                }
                const db::row_set all = reports::attribute_book_lines(conn(), 1, k, f, first.lines.record_count(), -1);
                for (int i = 0; i < all.record_count(); ++i) rest.push_back(all.row_at(i));
                std::vector<QVector<QVariant>> expected;
                for (int i = 0; i < whole.lines.record_count(); ++i) expected.push_back(whole.lines.row_at(i));
                EXPECT_EQ(paged, expected);
                EXPECT_EQ(rest, expected);
            }
        }
    // The invoice's lines come before those of the return of its serial.
    const reports::attribute_book_result expire = run("sale_book_expire", {});
    QStringList kinds;
    for (int i = 0; i < 4; ++i)
        kinds << expire.lines.value_at(i, QStringLiteral("no_sanad")).toString() + u'/' +
                     expire.lines.value_at(i, QStringLiteral("radif")).toString();
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("1/1"), QStringLiteral("1/2"), QStringLiteral("7/1"),
                                  QStringLiteral("7/2")}));
}

// A company whose documents hold no unit serial: each serial book's first page is its whole
// book, no line under the book's columns and the totals of nothing, and the other books still
// list their lines.
TEST_P(attribute_book_test, the_serial_books_of_a_company_of_no_unit_serial_are_empty_with_their_columns) {
    conn().exec(QStringLiteral("DELETE FROM sale_book_serial"));
    for (const char* screen : {"kharid_book_serial", "sale_book_serial", "kharid_book_dish"}) {
        SCOPED_TRACE(screen);
        const reports::attribute_book_kind& k = *reports::find_attribute_book(QString::fromLatin1(screen));
        const reports::attribute_book_result whole = reports::run_attribute_book(conn(), 1, k, year());
        const reports::attribute_book_result first = reports::attribute_book_first_page(conn(), 1, k, year(), 2);
        EXPECT_EQ(first.lines.columns(), whole.lines.columns());
        EXPECT_EQ(first.line_count, whole.lines.record_count());
        EXPECT_EQ(first.lines.record_count(), std::min(2, whole.lines.record_count()));
        EXPECT_EQ(first.totals.quantity, whole.totals.quantity);
        EXPECT_EQ(first.totals.amount, whole.totals.amount);
        EXPECT_EQ(first.totals.fee, whole.totals.fee);
        EXPECT_EQ(first.totals.dollar, whole.totals.dollar);
        EXPECT_EQ(whole.lines.empty(), k.facet == reports::book_facet::serial);
    }
}

// The grid reads on from the last line it holds: after any number of the book's lines, the next
// page (a page and a half of lines, or several pages) and all the others are the book's next
// lines. A sales return shares its serial and date with invoice 1 and gives one line number to
// two different lines, so that lines tie on the book's order; an invoice has no date, which
// SQLite lists first and PostgreSQL last.
TEST_P(attribute_book_test, the_lines_after_those_read_are_the_book_s_next_lines) {
    conn().exec(
        QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, "
                       "company) VALUES (1, 7, '701', '1403/01/10', 1, '1002', '1', '01', 1), "
                       "(9, 1, '109', NULL, 1, '1002', '1', '01', 1)"));
    for (const auto& [serial, kind, radif, fee, text] :
         {std::tuple{1, 7, 1, 400, "a"}, std::tuple{1, 7, 2, 400, "b"}, std::tuple{1, 7, 2, 300, "c"},
          std::tuple{9, 1, 1, 100, "d"}, std::tuple{9, 1, 2, 100, "e"}})
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                                   "amount, sum_takhfif_row, sum_mandeh, sum_arzesh_row, dollar, description, "
                                   "company) VALUES (?, ?, ?, '1403/01/10', 'P3', 1, ?, ?, 0, 0, 0, 1, ?, 1)"),
                    {serial, kind, radif, fee, fee, QString::fromLatin1(text)});
    for (const char* unit : {"A0", "A0", "B0"})
        conn().exec(QStringLiteral("INSERT INTO sale_book_serial (serial, no_sanad, part, serial_in, company) "
                                   "VALUES (1, 7, 'P3', ?, 1)"),
                    {QString::fromLatin1(unit)});
    for (const char* screen : {"sale_book_expire", "sale_book_serial", "kharid_book_dish"}) {
        SCOPED_TRACE(screen);
        const reports::attribute_book_kind& k = *reports::find_attribute_book(QString::fromLatin1(screen));
        const reports::attribute_book_result whole = reports::run_attribute_book(conn(), 1, k, year());
        std::vector<QVector<QVariant>> expected;
        for (int i = 0; i < whole.lines.record_count(); ++i) expected.push_back(whole.lines.row_at(i));
        ASSERT_GE(expected.size(), size_t(k.side == reports::report_side::sale ? 8 : 2));
        for (int page : {1, 2, int(expected.size() * 2 / 3)}) {
            for (size_t read = 1; read < expected.size(); ++read) {
                SCOPED_TRACE(std::to_string(page) + " after " + std::to_string(read));
                const db::row_set before(whole.lines.columns(), {expected.begin(), expected.begin() + long(read)});
                for (int count : {page, -1}) {
                    const db::row_set after = reports::attribute_book_lines_after(conn(), 1, k, year(), before, count);
                    const size_t end = count < 0 ? expected.size() : std::min(expected.size(), read + size_t(count));
                    std::vector<QVector<QVariant>> got;
                    for (int i = 0; i < after.record_count(); ++i) got.push_back(after.row_at(i));
                    EXPECT_EQ(got, std::vector<QVector<QVariant>>(expected.begin() + long(read),
                                                                  expected.begin() + long(end)));
                }
            }
            // Page after page from the first, as the grid scrolls.
            db::row_set shown = reports::attribute_book_first_page(conn(), 1, k, year(), page).lines;
            while (shown.record_count() < int(expected.size())) {
                const db::row_set more = reports::attribute_book_lines_after(conn(), 1, k, year(), shown, page);
                ASSERT_GE(more.record_count(), 1);
                for (int i = 0; i < more.record_count(); ++i) shown.add_row(more.row_at(i));
            }
            std::vector<QVector<QVariant>> scrolled;
            for (int i = 0; i < shown.record_count(); ++i) scrolled.push_back(shown.row_at(i));
            EXPECT_EQ(scrolled, expected);
        }
    }
}

// With the planner's statistics taken (SQLite then reckons the wide summary index of the
// invoices cheaper than their date index), the first page and the pages read on from it are
// still the whole book in its order, on the sales and the purchase side.
TEST_P(attribute_book_test, the_pages_read_with_the_planner_s_statistics_are_the_whole_book) {
    conn().exec(QStringLiteral("ANALYZE"));
    attribute_book_filters of_one = year();  // a filter whose column has an index of its own
    of_one.person = QStringLiteral("1002");
    for (const char* screen : {"sale_book_expire", "sale_book_dollar", "kharid_book_dish", "kharid_book_dollar"})
        for (const attribute_book_filters& f : {year(), of_one}) {
            SCOPED_TRACE(std::string(screen) + " " + f.person.toStdString());
            const reports::attribute_book_kind& k = *reports::find_attribute_book(QString::fromLatin1(screen));
            const reports::attribute_book_result whole = reports::run_attribute_book(conn(), 1, k, f);
            std::vector<QVector<QVariant>> expected;
            for (int i = 0; i < whole.lines.record_count(); ++i) expected.push_back(whole.lines.row_at(i));
            const reports::attribute_book_result first = reports::attribute_book_first_page(conn(), 1, k, f, 1);
            EXPECT_EQ(first.line_count, whole.lines.record_count());
            EXPECT_EQ(first.totals.amount, whole.totals.amount);
            db::row_set shown = first.lines;
            while (shown.record_count() < int(expected.size())) {
                const db::row_set more = reports::attribute_book_lines_after(conn(), 1, k, f, shown, 1);
                ASSERT_EQ(more.record_count(), 1);
                shown.add_row(more.row_at(0));
            }
            std::vector<QVector<QVariant>> scrolled;
            for (int i = 0; i < shown.record_count(); ++i) scrolled.push_back(shown.row_at(i));
            EXPECT_EQ(scrolled, expected);
            EXPECT_EQ(reports::attribute_book_lines(conn(), 1, k, f, 0, -1).record_count(), int(expected.size()));
        }
}

ZAVLIN_BOTH_BACKENDS(attribute_book_test);

// PostgreSQL, where the pages read on are planned with a setting of their own: the session's
// setting is as it was after each read, also after one that fails.
class attribute_book_setting_test : public attribute_book_test {
protected:
    QString join_order() {
        return conn().scalar(QStringLiteral("SELECT current_setting('join_collapse_limit')")).toString();
    }
};

TEST_P(attribute_book_setting_test, reading_on_leaves_the_session_s_join_setting_as_it_was) {
    conn().exec(QStringLiteral("SELECT set_config('join_collapse_limit', '5', false)"));
    conn().exec(QStringLiteral("INSERT INTO sale_book_serial (serial, no_sanad, part, serial_in, company) VALUES "
                               "(1, 2, 'P1', 'K1', 1), (1, 2, 'P1', 'K2', 1)"));
    for (const char* screen : {"sale_book_dish", "kharid_book_serial"}) {
        SCOPED_TRACE(screen);
        const reports::attribute_book_kind& k = *reports::find_attribute_book(QString::fromLatin1(screen));
        const db::row_set shown = reports::attribute_book_first_page(conn(), 1, k, year(), 1).lines;
        ASSERT_EQ(shown.record_count(), 1);
        // A page within the book, and all the others (which reads the undated invoices as well).
        EXPECT_EQ(reports::attribute_book_lines_after(conn(), 1, k, year(), shown, 1).record_count(), 1);
        EXPECT_EQ(join_order(), QStringLiteral("5"));
        EXPECT_GE(reports::attribute_book_lines_after(conn(), 1, k, year(), shown, -1).record_count(), 1);
        EXPECT_EQ(join_order(), QStringLiteral("5"));
    }
    const reports::attribute_book_kind& k = *reports::find_attribute_book(QStringLiteral("sale_book_dish"));
    const db::row_set shown = reports::attribute_book_first_page(conn(), 1, k, year(), 1).lines;
    conn().exec(QStringLiteral("ALTER TABLE stock_part RENAME COLUMN name_latin TO name_latin_before"));
    EXPECT_THROW(reports::attribute_book_lines_after(conn(), 1, k, year(), shown, 1), db::db_error);
    EXPECT_EQ(join_order(), QStringLiteral("5"));
}

INSTANTIATE_TEST_SUITE_P(db, attribute_book_setting_test, testing::Values(db::backend::postgres),
                         test_db::backend_label);

// The sales invoices in a line table laid out as a live database has it, where SQLite keeps the
// quantity and the fee as decimal text, and one more line of invoice 2: P3 12 x 250 = 3000.
class attribute_book_upgraded_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        book_test::fill_upgraded_book(conn(), book_test::create_serial_table);
    }
};

TEST_P(attribute_book_upgraded_test, quantity_and_fee_bounds_compare_as_numbers) {
    book_test::expect_bound_cases<attribute_book_filters>(
        {
            {"no bound, the zero-quantity line left out", [](attribute_book_filters&) {}, 5, "14800"},
            {"quantity from 2 keeps 12", [](attribute_book_filters& f) { f.quantity_from = QStringLiteral("2"); }, 3,
             "8300"},
            {"fee to 500 keeps only 250", [](attribute_book_filters& f) { f.fee_to = QStringLiteral("500"); }, 1,
             "3000"},
            // A bound of 0, or one that rounds to 0, reads as empty and sets no bound.
            {"quantity to 0.4 sets no bound", [](attribute_book_filters& f) { f.quantity_to = QStringLiteral("0.4"); },
             5, "14800"},
            {"amount to 0 sets no bound", [](attribute_book_filters& f) { f.amount_to = QStringLiteral("0"); }, 5,
             "14800"},
        },
        [this](const attribute_book_filters& f) {
            return reports::run_attribute_book(conn(), 1, *reports::find_attribute_book(QStringLiteral("sale_book_expire")),
                                               f);
        });
}

ZAVLIN_BOTH_BACKENDS(attribute_book_upgraded_test);

TEST(attribute_book_rules, nine_books_and_their_refusals) {
    EXPECT_EQ(reports::attribute_books().size(), 9u);
    EXPECT_EQ(reports::find_attribute_book(QStringLiteral("SALE_BOOK_LATIN"))->facet, reports::book_facet::latin);
    EXPECT_EQ(reports::find_attribute_book(QStringLiteral("sale_book")), nullptr);
    attribute_book_filters f;
    f.date_from = QStringLiteral("1403/01/01");
    f.date_to = QStringLiteral("1403/12/29");
    f.expire_from = QStringLiteral("1403/13/01");
    try {
        reports::attribute_book_condition(*reports::find_attribute_book(QStringLiteral("sale_book_expire")), f, 1);
        ADD_FAILURE() << "a wrong expiry date was accepted";
    } catch (const refusal& r) {
        EXPECT_EQ(r.focus(), QStringLiteral("mexpire_date1"));
    }
    // A condition that, written out with its values, passes 1000 characters is refused; a quote
    // in a typed text counts four times, as it is written doubled inside a doubled literal.
    f.expire_from.clear();
    const reports::attribute_book_kind& latin = *reports::find_attribute_book(QStringLiteral("sale_book_latin"));
    struct length_case {
        QString name;
        bool refused;
    };
    for (const length_case& c : {length_case{QString(600, u'a'), false}, {QString(900, u'a'), true},
                                 {QString(220, u'a'), false}, {QString(220, u'\''), true}}) {
        f.name_latin = c.name;
        try {
            reports::attribute_book_condition(latin, f, 1);
            EXPECT_FALSE(c.refused) << c.name.size();
        } catch (const refusal& r) {
            EXPECT_TRUE(c.refused) << c.name.size();
            EXPECT_EQ(r.message(), QStringLiteral(" طول رشته ارسالي به SQL بسيار بزرگ شده است لطفا از بعضي انتخابها صرف نظر نماييد "));
        }
    }
}

}  // namespace
