// The centre, project and contract reports' figures against the fixture of place_report_fixture.h,
// worked out by hand, on both back-ends.
#include <gtest/gtest.h>

#include <tuple>

#include "place_report_fixture.h"
#include "platform/db/connection.h"
#include "reports/described/place_reports/place_report_query.h"
#include "reports/sale_book_query.h"
#include "test_db.h"

using namespace Qt::StringLiterals;

namespace {

using reports::line_key;
using reports::quantity_sign;
using reports::report_side;

// The rows as "a b c; a b c" over the named columns.
QString table(const db::row_set& rows, const QStringList& columns) {
    QStringList out;
    for (int i = 0; i < rows.record_count(); ++i) {
        QStringList cells;
        for (const QString& c : columns) cells << rows.value_at(i, c).toString().trimmed();
        out << cells.join(u' ');
    }
    return out.join(u"; "_s);
}

// A decimal as the back-end returns it, written plainly ("2.00" and "2" alike).
QString number(const QVariant& v) {
    QString t = v.toString();
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    return t;
}

QString numbers(const db::row_set& rows, const QString& column) {
    QStringList out;
    for (int i = 0; i < rows.record_count(); ++i) out << number(rows.value_at(i, column));
    return out.join(u',');
}

class place_report_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        place_report_data::fill(conn());
    }
    static reports::place_filters period(report_side side = report_side::sale, quantity_sign sign = quantity_sign::positive) {
        reports::place_filters f;
        f.side = side;
        f.from = u"1403/01/01"_s;
        f.to = u"1403/03/31"_s;
        f.sign = sign;
        return f;
    }
};

TEST_P(place_report_test, the_lists_name_the_centres_and_projects_of_final_invoices_of_the_period) {
    using reports::place_list;
    auto f = period();
    // Sales: invoices only, final and not cancelled (PR3's documents are neither).
    EXPECT_EQ(table(place_list(conn(), 1, line_key::center, f, false), {u"center_code"_s, u"center_name"_s}),
              u"01 مرکز; 02 شعبه"_s);
    EXPECT_EQ(table(place_list(conn(), 1, line_key::projeh, f, false), {u"projeh_code"_s}), u"PR1"_s);
    // Purchases: the detailed report lists returns' centres too, the analytic one invoices' only.
    f.side = report_side::kharid;
    EXPECT_EQ(table(place_list(conn(), 1, line_key::center, f, true), {u"center_code"_s}), u"01; 02"_s);
    EXPECT_EQ(table(place_list(conn(), 1, line_key::center, f, false), {u"center_code"_s}), u"01"_s);
    // The purchase projects follow the returned-goods box.
    EXPECT_EQ(table(place_list(conn(), 1, line_key::projeh, f, true, quantity_sign::positive), {u"projeh_code"_s}), u"PR1"_s);
    EXPECT_EQ(table(place_list(conn(), 1, line_key::projeh, f, true, quantity_sign::negative), {u"projeh_code"_s}), u"PR2"_s);
    // A period without documents lists nothing.
    f.from = f.to = u"1402/01/01"_s;
    EXPECT_TRUE(place_list(conn(), 1, line_key::center, f, true).empty());
}

TEST_P(place_report_test, the_lists_show_each_row_of_a_named_code_once_by_code) {
    // More rows of the centre table: a second name of 02 (written after the first), a copy of
    // 01's row, a code no line names, 01 with a blank after it, and 01 of another company.
    for (const auto& [code, name, company] : {std::tuple{u"02"_s, u"شعبه دوم"_s, 1}, std::tuple{u"01"_s, u"مرکز"_s, 1},
                                              std::tuple{u"03"_s, u"انبار"_s, 1}, std::tuple{u"01 "_s, u"فاصله"_s, 1},
                                              std::tuple{u"01"_s, u"مرکز دیگر"_s, 2}})
        conn().exec(u"INSERT INTO center (center_code, center_name, company) VALUES (?, ?, ?)"_s, {code, name, company});
    EXPECT_EQ(table(reports::place_list(conn(), 1, line_key::center, period(), false), {u"center_code"_s, u"center_name"_s}),
              u"01 مرکز; 02 شعبه; 02 شعبه دوم"_s);
}

TEST_P(place_report_test, the_detail_lists_the_lines_of_the_centre_project_or_contract_by_sign_and_class) {
    struct detail_case {
        const char* name;
        report_side side;
        line_key key;
        const char* code;
        quantity_sign sign;
        const char* tabag;
        const char* lines;  // serial part person_name stock_name
        const char* quantities;
    };
    for (const detail_case& k : {
             detail_case{"centre 01 sold", report_side::sale, line_key::center, "01", quantity_sign::positive, "",
                         "1 P1 احمدي علي انبار مرکزي; 2 P1 احمدي علي انبار مرکزي", "2,1"},
             {"centre 01 returned", report_side::sale, line_key::center, "01", quantity_sign::negative, "",
              "1 P1 احمدي علي انبار مرکزي", "-1"},
             {"centre 02 of class الف", report_side::sale, line_key::center, "02", quantity_sign::positive, "الف",
              "1 P2 احمدي علي انبار مرکزي", "1"},
             {"centre 01 of class الف", report_side::sale, line_key::center, "01", quantity_sign::positive, "الف", "", ""},
             {"project PR1 sold", report_side::sale, line_key::projeh, "PR1", quantity_sign::positive, "",
              "1 P1 احمدي علي انبار مرکزي; 1 P2 احمدي علي انبار مرکزي", "2,1"},
             {"contract G-1", report_side::sale, line_key::gharar, "G-1", quantity_sign::positive, "",
              "1 P1 احمدي علي انبار مرکزي; 1 P2 احمدي علي انبار مرکزي; 2 P1 احمدي علي انبار مرکزي", "2,1,1"},
             {"contract with an apostrophe", report_side::kharid, line_key::gharar, "G'3", quantity_sign::positive, "",
              "10 P1 كريمي علي انبار مرکزي", "10"},
             {"purchase centre 02 returned", report_side::kharid, line_key::center, "02", quantity_sign::negative, "",
              "11 P1 كريمي علي انبار مرکزي", "-2"},
         }) {
        auto f = period(k.side, k.sign);
        f.tabag = QString::fromUtf8(k.tabag);
        const db::row_set rows = reports::sale_list_book(conn(), 1, reports::place_line_condition(f, k.key, QString::fromUtf8(k.code)));
        EXPECT_EQ(table(rows, {u"serial"_s, u"part"_s, u"person_name"_s, u"stock_name"_s}), QString::fromUtf8(k.lines)) << k.name;
        EXPECT_EQ(numbers(rows, u"quantity"_s), QString::fromUtf8(k.quantities)) << k.name;
    }
    // A return line carries its kind, so it opens the return screen.
    const db::row_set returned = reports::sale_list_book(
        conn(), 1, reports::place_line_condition(period(report_side::sale, quantity_sign::negative), line_key::center, u"01"_s));
    EXPECT_EQ(returned.value_at(0, u"no_sanad"_s).toInt(), 7);
    EXPECT_EQ(returned.value_at(0, u"factor"_s).toString(), u"101"_s);
}

TEST_P(place_report_test, the_analysis_sums_each_item_with_its_average_price) {
    struct item_case {
        quantity_sign sign;
        const char* quantity;
        const char* amount;
        const char* fee;
    };
    // Centre 01: P1 sold 2 for 200 and 1 for 150, returned 1 for 100.
    for (const item_case& k : {item_case{quantity_sign::positive, "3", "350", "117"},
                               {quantity_sign::any, "2", "250", "125"},
                               {quantity_sign::negative, "-1", "-100", "100"}}) {
        const db::row_set items = reports::sale_quantity_part(
            conn(), 1, reports::place_line_condition(period(report_side::sale, k.sign), line_key::center, u"01"_s));
        ASSERT_EQ(items.record_count(), 1);
        EXPECT_EQ(items.value_at(0, u"part"_s).toString(), u"P1"_s);
        EXPECT_EQ(items.value_at(0, u"unit"_s).toString(), u"عدد"_s);
        EXPECT_EQ(number(items.value_at(0, u"quantity"_s)), QString::fromUtf8(k.quantity));
        EXPECT_EQ(number(items.value_at(0, u"amount"_s)), QString::fromUtf8(k.amount));
        EXPECT_EQ(number(items.value_at(0, u"fee"_s)), QString::fromUtf8(k.fee));
    }
}

TEST_P(place_report_test, the_analysis_sums_exactly_what_the_detail_lists_per_item) {
    // A second row of item P2 (the same name): its lines join both rows and count twice, in the
    // list and in the sums alike; a line of P1 with a fraction and no discount.
    conn().exec(u"INSERT INTO stock_part (number, %1, unit, tabag, company) "
                "VALUES ('P2', 'كالا P2', 'عدد', 'الف', 1)"_s.arg(conn().sql().quote(u"name"_s)));
    conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, "
                "sum_takhfif_row, center, projeh, gharar, dish, dish_serial, company) VALUES (2, 1, 20, '1403/02/01', "
                "'P1', 0.25, 400, 100, NULL, '01', '', 'G-1', '', '', 1)"_s.arg(conn().sql().quote(u"date"_s)));
    for (const auto& [key, code] : {std::pair{line_key::center, u"01"_s}, {line_key::center, u"02"_s},
                                    {line_key::projeh, u"PR1"_s}, {line_key::gharar, u"G-1"_s}})
        for (quantity_sign sign : {quantity_sign::positive, quantity_sign::any, quantity_sign::negative}) {
            const auto where = reports::place_line_condition(period(report_side::sale, sign), key, code);
            const db::row_set listed = reports::sale_list_book(conn(), 1, where);
            const db::row_set items = reports::sale_quantity_part(conn(), 1, where);
            const QStringList columns = {u"part"_s, u"part_name"_s, u"unit"_s, u"takhfif"_s, u"sum_arzesh_row"_s};
            const db::row_set expected = reports::per_item_summary(listed);
            SCOPED_TRACE(code.toStdString() + " sign " + std::to_string(int(sign)));
            EXPECT_EQ(table(items, columns), table(expected, columns));
            for (const QString& figure : {u"quantity"_s, u"amount"_s, u"fee"_s})
                EXPECT_EQ(numbers(items, figure), numbers(expected, figure)) << figure.toStdString();
        }
    // Centre 02 sold: P2's line of 500 counted once for each of its two rows.
    const auto centre_02 = reports::place_line_condition(period(), line_key::center, u"02"_s);
    EXPECT_EQ(numbers(reports::sale_quantity_part(conn(), 1, centre_02), u"amount"_s), u"1000"_s);
}

// The detail's grid reads on from the last line it holds: after any number of the list's lines,
// the next page (a page and a half of lines, or several pages) and all the others are the list's
// next lines. An invoice and the return of its serial on one date share line numbers, the
// invoice gives one number to two lines, and an invoice has no date (SQLite lists it first,
// PostgreSQL last): lines that tie on the list's order.
TEST_P(place_report_test, the_lines_after_those_read_are_the_detail_s_next_lines) {
    const QString date = conn().sql().quote(u"date"_s);
    conn().exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, stock, final, batel, company) VALUES "
                "(5, 1, '105', '1403/02/01', '1', '1', 1, 0, 1), (5, 7, '705', '1403/02/01', '1', '1', 1, 0, 1), "
                "(6, 1, '106', NULL, '1', '1', 1, 0, 1)"_s.arg(date));
    for (const auto& [serial, kind, radif, fee] : {std::tuple{5, 1, 1, 10}, std::tuple{5, 1, 1, 20},
                                                   std::tuple{5, 7, 1, 30}, std::tuple{5, 1, 2, 40},
                                                   std::tuple{6, 1, 1, 50}, std::tuple{6, 1, 2, 60}})
        conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, center, "
                    "projeh, gharar, dish, dish_serial, company) VALUES (?, ?, ?, '1403/02/01', 'P2', ?, ?, ?, '01', "
                    "'', 'G-1', '', '', 1)"_s.arg(date),
                    {serial, kind, radif, kind == 7 ? -1 : 1, fee, kind == 7 ? -fee : fee});
    const auto where =
        reports::place_line_condition(period(report_side::sale, quantity_sign::any), line_key::gharar, u"G-1"_s);
    const db::row_set all = reports::sale_list_book(conn(), 1, where);
    ASSERT_GE(all.record_count(), 10);
    std::vector<QVector<QVariant>> expected;
    for (int i = 0; i < all.record_count(); ++i) expected.push_back(all.row_at(i));
    for (int page : {1, 2, all.record_count() * 2 / 3}) {
        for (int read = 1; read < all.record_count(); ++read) {
            SCOPED_TRACE(std::to_string(page) + " after " + std::to_string(read));
            const db::row_set before(all.columns(), {expected.begin(), expected.begin() + read});
            for (int rows : {page, -1}) {
                const reports::place_lines_page after = reports::sale_list_page_after(conn(), 1, where, before, rows);
                const int end = rows < 0 ? all.record_count() : std::min(all.record_count(), read + rows);
                std::vector<QVector<QVariant>> got;
                for (int i = 0; i < after.lines.record_count(); ++i) got.push_back(after.lines.row_at(i));
                EXPECT_EQ(got, std::vector<QVector<QVariant>>(expected.begin() + read, expected.begin() + end));
                EXPECT_EQ(after.more, end < all.record_count());
            }
        }
        // Page after page from the first, as the grid scrolls.
        db::row_set shown = reports::sale_list_page(conn(), 1, where, 0, page).lines;
        for (bool more = true; more;) {
            const reports::place_lines_page next = reports::sale_list_page_after(conn(), 1, where, shown, page);
            for (int i = 0; i < next.lines.record_count(); ++i) shown.add_row(next.lines.row_at(i));
            more = next.more;
            ASSERT_LE(shown.record_count(), all.record_count());
        }
        std::vector<QVector<QVariant>> scrolled;
        for (int i = 0; i < shown.record_count(); ++i) scrolled.push_back(shown.row_at(i));
        EXPECT_EQ(scrolled, expected);
    }
}

TEST_P(place_report_test, the_detail_is_read_in_pages_that_together_list_every_line_once_in_order) {
    // Contract G-1 with returns: 1/P1 (01/10), 1/P2 (01/10), 2/P1 (02/01), the return 1/P1 (02/05);
    // and two lines of invoice 2 of the same day before its first (line numbers 0 and -1).
    for (int radif : {0, -1})
        conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, "
                    "center, projeh, gharar, dish, dish_serial, company) VALUES (2, 1, ?, '1403/02/01', 'P2', 1, 10, "
                    "10, '01', '', 'G-1', '', '', 1)"_s.arg(conn().sql().quote(u"date"_s)),
                    {radif});
    const auto where =
        reports::place_line_condition(period(report_side::sale, quantity_sign::any), line_key::gharar, u"G-1"_s);
    const db::row_set all = reports::sale_list_book(conn(), 1, where);
    const QStringList keys = {u"serial"_s, u"no_sanad"_s, u"radif"_s};
    ASSERT_EQ(table(all, keys), u"1 1 1; 1 1 2; 2 1 -1; 2 1 0; 2 1 3; 1 7 4"_s);
    struct page_case {
        int from, rows;
        const char* lines;
        bool more;
    };
    for (const page_case& k : {page_case{0, 2, "1 1 1; 1 1 2", true}, {2, 3, "2 1 -1; 2 1 0; 2 1 3", true},
                               {4, 2, "2 1 3; 1 7 4", false}, {1, -1, "1 1 2; 2 1 -1; 2 1 0; 2 1 3; 1 7 4", false},
                               {0, 10, "1 1 1; 1 1 2; 2 1 -1; 2 1 0; 2 1 3; 1 7 4", false}, {6, 5, "", false},
                               {6, -1, "", false}}) {
        const reports::place_lines_page page = reports::sale_list_page(conn(), 1, where, k.from, k.rows);
        SCOPED_TRACE(std::to_string(k.from) + " " + std::to_string(k.rows));
        EXPECT_EQ(table(page.lines, keys), QString::fromUtf8(k.lines));
        EXPECT_EQ(page.more, k.more);
        EXPECT_EQ(page.lines.columns(), all.columns());
        // Each line as the whole list reads it.
        for (int i = 0; i < page.lines.record_count(); ++i)
            EXPECT_EQ(page.lines.row_at(i), all.row_at(k.from + i)) << i;
    }
    // The first page of a list of fewer lines is all of it.
    const reports::place_lines_page first = reports::sale_list_first_page(conn(), 1, where);
    EXPECT_EQ(first.lines.record_count(), all.record_count());
    EXPECT_FALSE(first.more);
}

TEST_P(place_report_test, contracts_list_the_final_ones_and_set_their_lines_against_what_was_delivered) {
    using reports::gharar_sanad_list;
    EXPECT_EQ(table(gharar_sanad_list(conn(), 1, {}, {}), {u"number"_s, u"no"_s, u"person_name"_s}),
              u"G-1 فروش احمدي علي; G'3 خريد كريمي علي"_s);
    EXPECT_EQ(table(gharar_sanad_list(conn(), 1, u"خريد"_s, {}), {u"number"_s}), u"G'3"_s);
    EXPECT_EQ(table(gharar_sanad_list(conn(), 1, {}, u"PR1"_s), {u"number"_s}), u"G-1"_s);
    EXPECT_TRUE(gharar_sanad_list(conn(), 1, u"متفرقه"_s, {}).empty());

    const db::row_set lines = reports::contract_lines(conn(), 1, 1);
    EXPECT_EQ(table(lines, {u"part"_s, u"part_name"_s, u"unit"_s}), u"P1 كالا P1 عدد; P2 كالا P2 عدد"_s);
    const db::row_set sold =
        reports::sale_quantity_part(conn(), 1, reports::place_line_condition(period(), line_key::gharar, u"G-1"_s));
    EXPECT_EQ(numbers(sold, u"quantity"_s), u"3,1"_s);
    // P1: 5 contracted, 3 delivered; P2: 0.5 contracted, 1 delivered (beyond the contract).
    const db::row_set diff = reports::contract_difference(lines, sold);
    EXPECT_EQ(numbers(diff, u"mandeh"_s), u"2,-0.5"_s);
    EXPECT_EQ(numbers(diff, u"sale"_s), u"3,1"_s);
    EXPECT_EQ(numbers(diff, u"gharar"_s), u"5,0.5"_s);
    // Nothing delivered: the whole contracted quantity remains.
    EXPECT_EQ(numbers(reports::contract_difference(lines, db::row_set()), u"mandeh"_s), u"5,0.5"_s);
}

TEST_P(place_report_test, the_special_project_report_sets_sales_purchases_freight_and_commission_side_by_side) {
    reports::projeh_vigeh_filters f{u"1403/01/01"_s, u"1403/03/31"_s, false};
    const QStringList figures = {u"projeh_code"_s, u"sum_sale"_s, u"sum_sale_back"_s, u"sum_kharid"_s,
                                 u"sum_kharid_back"_s, u"barbary"_s, u"comosion"_s, u"sood"_s};
    auto shown = [&](const db::row_set& rows) {
        QStringList out;
        for (int i = 0; i < rows.record_count(); ++i) {
            QStringList cells;
            for (const QString& c : figures) cells << number(rows.value_at(i, c));
            out << cells.join(u' ');
        }
        return out.join(u"; "_s);
    };
    // PR1: sales 700, returned 100, bought 1000, freight 250 (12.5 counts 0), commission 30:
    // 700 − 100 − 1000 − 250 − 30 = −680. PR2: a purchase return of 200 only. PR3's documents are
    // not final or cancelled.
    EXPECT_EQ(shown(reports::projeh_vigeh_projects(conn(), 1, f)),
              u"PR1 700 100 1000 0 250 30 -680; PR2 0 0 0 200 0 0 200"_s);
    // With cancelled documents PR3 is listed, its figures counting the unfinal line as well.
    f.with_cancelled = true;
    EXPECT_EQ(shown(reports::projeh_vigeh_projects(conn(), 1, f)),
              u"PR1 700 100 1000 0 250 30 -680; PR2 0 0 0 200 0 0 200; PR3 1200 0 0 0 0 0 1200"_s);
    f.with_cancelled = false;
    // A period with an empty date at either end lists no project.
    for (const auto& [from, to] : {std::pair{u"    /  /  "_s, u"1403/03/31"_s}, {u"1403/01/01"_s, u"    /  /  "_s}})
        EXPECT_EQ(reports::projeh_vigeh_projects(conn(), 1, {from, to, false}).record_count(), 0) << from.toStdString();
    // PR1's invoices: net of the discounts, with what was received or paid against each.
    const db::row_set sales = reports::projeh_vigeh_invoices(conn(), 1, report_side::sale, u"PR1"_s, f);
    EXPECT_EQ(table(sales, {u"serial"_s, u"factor"_s, u"person_name"_s}), u"1 101 احمدي علي"_s);
    EXPECT_EQ(numbers(sales, u"amount"_s), u"650"_s);
    EXPECT_EQ(numbers(sales, u"money"_s), u"500"_s);
    const db::row_set purchases = reports::projeh_vigeh_invoices(conn(), 1, report_side::kharid, u"PR1"_s, f);
    EXPECT_EQ(table(purchases, {u"serial"_s, u"person_name"_s}), u"10 كريمي علي"_s);
    EXPECT_EQ(numbers(purchases, u"amount"_s), u"1000"_s);
    EXPECT_EQ(numbers(purchases, u"money"_s), u"650"_s);
}

TEST(place_report_rules, a_freight_or_commission_text_counts_only_as_a_whole_number) {
    for (auto [text, value] : {std::pair{"250", 250}, {" -40 ", -40}, {"+7", 7}, {"12.5", 0}, {"abc", 0}, {"", 0}, {"-", 0}})
        EXPECT_EQ(reports::whole_number_or_zero(QString::fromUtf8(text)), value) << text;
}

ZAVLIN_BOTH_BACKENDS(place_report_test);

}  // namespace
