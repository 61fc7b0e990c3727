// The sales invoice book against the hand-worked fixture (book_fixture.h), on both back-ends.
#include <gtest/gtest.h>

#include <utility>

#include "book_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "platform/core/exact_total.h"
#include "reports/report_period.h"
#include "reports/sale_book_query.h"
#include "test_db.h"

namespace {

// Every row as one text of its values in column order; sorted, for reads whose order differs.
QStringList row_texts(const db::row_set& r, bool sorted = false) {
    QStringList out;
    for (int i = 0; i < r.record_count(); ++i) {
        QStringList values;
        for (int k = 0; k < int(r.columns().size()); ++k) values << r.value_at(i, k).toString();
        out << values.join(u'|');
    }
    if (sorted) out.sort();
    return out;
}

using reports::sale_book_filters;

// The first page's totals are the whole read's, figure by figure.
void expect_same_totals(const reports::sale_book_result& first, const reports::sale_book_result& whole) {
    for (const auto& [a, b] :
         {std::pair{first.totals.quantity, whole.totals.quantity}, std::pair{first.totals.amount, whole.totals.amount},
          std::pair{first.totals.fee, whole.totals.fee}, std::pair{first.totals.takhfif, whole.totals.takhfif},
          std::pair{first.totals.mandeh, whole.totals.mandeh}, std::pair{first.totals.arzesh, whole.totals.arzesh},
          std::pair{first.totals.final_amount, whole.totals.final_amount}})
        EXPECT_EQ(a, b);
}

class sale_book_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        book_test::create_tables(conn());
        book_test::fill_book(conn());
    }
    static sale_book_filters year() {
        sale_book_filters f;
        f.date_from = QStringLiteral("1403/01/01");
        f.date_to = QStringLiteral("1403/12/29");
        return f;
    }
    static QString sum(const db::row_set& rows, const QString& column) {
        core::exact_total t;
        for (int i = 0; i < rows.record_count(); ++i) t.add(rows.value_at(i, column));
        return t.decimal_text();
    }
    // Two more invoices: one of four lines, three of one line number, and one with no date.
    void add_tied_invoices() {
        conn().exec(
            QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, "
                           "company) VALUES (8, 1, '108', '1403/01/10', 1, '1002', '1', '01', 1), "
                           "(9, 1, '109', NULL, 1, '1002', '1', '01', 1)"));
        for (const auto& [serial, radif, fee, text] : {std::tuple{8, 1, 400, "a"}, std::tuple{8, 2, 400, "b"},
                                                       std::tuple{8, 2, 300, "c"}, std::tuple{8, 2, 200, "d"},
                                                       std::tuple{9, 1, 100, "e"}, std::tuple{9, 2, 100, "f"}})
            conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                                       "amount, sum_takhfif_row, sum_mandeh, sum_arzesh_row, dollar, description, "
                                       "company) VALUES (?, 1, ?, '1403/01/10', 'P3', 1, ?, ?, 0, 0, 0, 0, ?, 1)"),
                        {serial, radif, fee, fee, QString::fromLatin1(text)});
    }
};

TEST_P(sale_book_test, whole_year_totals_and_per_item_summary_match_the_hand_worked_figures) {
    const reports::sale_book_result r = reports::run_sale_book(conn(), 1, year());
    ASSERT_EQ(r.lines.record_count(), 4);
    EXPECT_EQ(r.totals.quantity, QStringLiteral("6.5"));
    EXPECT_EQ(r.totals.amount, QStringLiteral("11800"));
    EXPECT_EQ(r.totals.fee, QStringLiteral("1815"));
    EXPECT_EQ(r.totals.takhfif, QStringLiteral("100"));
    EXPECT_EQ(r.totals.mandeh, QStringLiteral("11700"));
    EXPECT_EQ(r.totals.arzesh, QStringLiteral("477"));
    // Lines in date, serial and line order, with the names the grids show.
    EXPECT_EQ(r.lines.value_at(0, QStringLiteral("serial")).toLongLong(), 1);
    EXPECT_EQ(r.lines.value_at(3, QStringLiteral("part")).toString().trimmed(), QStringLiteral("P3"));
    EXPECT_EQ(r.lines.value_at(0, QStringLiteral("person_name")).toString(), QStringLiteral("احمدي علي"));
    EXPECT_EQ(r.lines.value_at(2, QStringLiteral("stock_name")).toString(), QStringLiteral("انبار دو"));
    ASSERT_EQ(r.items.record_count(), 3);
    const struct {
        const char* part;
        const char* quantity;
        const char* amount;
        const char* fee;
        const char* takhfif;
        const char* arzesh;
    } items[] = {{"P1", "5", "5300", "1060", "100", "477"}, {"P2", "1", "5000", "5000", "0", "0"},
                 {"P3", "0.5", "1500", "3000", "0", "0"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(items[i].part);
        EXPECT_EQ(r.items.value_at(i, QStringLiteral("part")).toString(), QString::fromLatin1(items[i].part));
        EXPECT_EQ(r.items.value_at(i, QStringLiteral("quantity")).toString(), QString::fromLatin1(items[i].quantity));
        EXPECT_EQ(r.items.value_at(i, QStringLiteral("amount")).toString(), QString::fromLatin1(items[i].amount));
        EXPECT_EQ(r.items.value_at(i, QStringLiteral("fee")).toString(), QString::fromLatin1(items[i].fee));
        EXPECT_EQ(r.items.value_at(i, QStringLiteral("takhfif")).toString(), QString::fromLatin1(items[i].takhfif));
        EXPECT_EQ(r.items.value_at(i, QStringLiteral("sum_arzesh_row")).toString(),
                  QString::fromLatin1(items[i].arzesh));
    }
    // The per-line rows handed to the stock-slip screen carry each line's warehouse.
    ASSERT_EQ(r.work.record_count(), 4);
    EXPECT_EQ(r.work.value_at(3, QStringLiteral("stock")).toString(), QStringLiteral("2"));
}

TEST_P(sale_book_test, each_filter_keeps_the_lines_worked_out_by_hand) {
    struct filter_case {
        const char* name;
        std::function<void(sale_book_filters&)> set;
        int lines;
        const char* amount;
    };
    const filter_case cases[] = {
        {"buyer", [](sale_book_filters& f) { f.person = QStringLiteral("1002"); }, 2, "4800"},
        {"services only", [](sale_book_filters& f) { f.only_services = true; }, 1, "5000"},
        {"goods only", [](sale_book_filters& f) { f.only_goods = true; }, 3, "6800"},
        {"item code pattern", [](sale_book_filters& f) { f.part_pattern = QStringLiteral("P1%"); }, 2, "5300"},
        {"empty to-date finds nothing", [](sale_book_filters& f) { f.date_to = QStringLiteral("    /  /  "); }, 0, "0"},
        {"empty from-date sets no lower bound",
         [](sale_book_filters& f) {
             f.date_from = QStringLiteral("    /  /  ");
             f.date_to = QStringLiteral("1403/01/31");
         },
         2, "7000"},
        {"quantity bound 2.6 compares with 3", [](sale_book_filters& f) { f.quantity_from = QStringLiteral("2.6"); }, 1,
         "3300"},
        {"amount bound with grouping", [](sale_book_filters& f) { f.amount_from = QStringLiteral("3,000"); }, 2, "8300"},
        {"printed numbers list", [](sale_book_filters& f) { f.factors = {QStringLiteral("102"), QString()}; }, 2, "4800"},
        {"description holds a literal percent", [](sale_book_filters& f) { f.description = QStringLiteral("50%"); }, 1,
         "1500"},
        {"underscore is no wildcard", [](sale_book_filters& f) { f.description = QStringLiteral("5_"); }, 0, "0"},
        {"quote in a typed text", [](sale_book_filters& f) { f.attach = QStringLiteral("x'); DELETE FROM sale_book; --"); },
         0, "0"},
        {"lines with value-added tax", [](sale_book_filters& f) { f.with_arzesh = true; }, 2, "5300"},
        {"warehouse", [](sale_book_filters& f) { f.stock = QStringLiteral("2"); }, 2, "4800"},
        {"serial from", [](sale_book_filters& f) { f.serial_from = QStringLiteral("2"); }, 2, "4800"},
        {"printed number text range", [](sale_book_filters& f) { f.factor_to = QStringLiteral("101"); }, 2, "7000"},
        {"with a tax number", [](sale_book_filters& f) { f.with_tax = true; }, 0, "0"},
        {"without a tax number", [](sale_book_filters& f) { f.without_tax = true; }, 4, "11800"},
        {"both tax-number boxes", [](sale_book_filters& f) { f.with_tax = f.without_tax = true; }, 0, "0"},
        {"five filters at once",
         [](sale_book_filters& f) {
             f.person = QStringLiteral("1001");
             f.stock = QStringLiteral("1");
             f.center = QStringLiteral("01");
             f.only_goods = true;
             f.un_batel = true;
         },
         1, "2000"},
    };
    for (const filter_case& c : cases) {
        SCOPED_TRACE(c.name);
        sale_book_filters f = year();
        c.set(f);
        const reports::sale_book_result r = reports::run_sale_book(conn(), 1, f);
        EXPECT_EQ(r.lines.record_count(), c.lines);
        EXPECT_EQ(r.totals.amount, QString::fromLatin1(c.amount));
    }
    EXPECT_EQ(reports::run_sale_book(conn(), 1, year()).lines.record_count(), 4);  // nothing was deleted
}

// A mark the database left empty is no mark: the boxes "not cancelled", "no stock slip" and "no
// voucher" list the invoice's lines as they list those of one marked 0, and "cancelled only"
// leaves them out; a mark 1 turns both round.
TEST_P(sale_book_test, an_invoice_whose_mark_is_empty_counts_as_unmarked) {
    using set = std::function<void(sale_book_filters&)>;
    const struct {
        const char* column;
        set without, with;
    } boxes[] = {
        {"batel", [](sale_book_filters& f) { f.un_batel = true; }, [](sale_book_filters& f) { f.batel = true; }},
        {"sanad_stock", [](sale_book_filters& f) { f.no_slip = true; }, {}},
        {"hasab", [](sale_book_filters& f) { f.no_voucher = true; }, {}}};
    const struct {
        const char* mark;
        int without;
        const char* without_amount;
        int with;
        const char* with_amount;
    } marks[] = {{"NULL", 4, "11800", 0, "0"}, {"0", 4, "11800", 0, "0"}, {"1", 2, "7000", 2, "4800"}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.column);
        for (const auto& m : marks) {
            SCOPED_TRACE(m.mark);
            conn().exec(QStringLiteral("UPDATE sale_book SET %1 = %2 WHERE serial = 2 AND no_sanad = 1 AND company = 1")
                            .arg(QString::fromLatin1(b.column), QString::fromLatin1(m.mark)));
            sale_book_filters f = year();
            b.without(f);
            const reports::sale_book_result unmarked = reports::run_sale_book(conn(), 1, f);
            EXPECT_EQ(unmarked.lines.record_count(), m.without);
            EXPECT_EQ(unmarked.totals.amount, QString::fromLatin1(m.without_amount));
            if (!b.with) continue;
            f = year();
            b.with(f);
            const reports::sale_book_result marked = reports::run_sale_book(conn(), 1, f);
            EXPECT_EQ(marked.lines.record_count(), m.with);
            EXPECT_EQ(marked.totals.amount, QString::fromLatin1(m.with_amount));
        }
        conn().exec(QStringLiteral("UPDATE sale_book SET %1 = 0").arg(QString::fromLatin1(b.column)));
    }
}

// The screen shows the first page with sums the database makes; the tools read the other pages.
// Both must come to what reading every line comes to.
TEST_P(sale_book_test, first_page_sums_and_pages_read_in_turn_match_the_whole_read) {
    const std::pair<const char*, std::function<void(sale_book_filters&)>> cases[] = {
        {"year", [](sale_book_filters&) {}},
        {"buyer", [](sale_book_filters& f) { f.person = QStringLiteral("1002"); }},
        {"quantity bound", [](sale_book_filters& f) { f.quantity_from = QStringLiteral("2.6"); }},
        {"an item column", [](sale_book_filters& f) { f.only_services = true; }},
        {"nothing found", [](sale_book_filters& f) { f.date_to = QStringLiteral("    /  /  "); }},
    };
    auto keys = [](const db::row_set& rows) {
        QStringList out;
        for (int i = 0; i < rows.record_count(); ++i)
            out << QStringLiteral("%1/%2").arg(rows.value_at(i, QStringLiteral("serial")).toString(),
                                               rows.value_at(i, QStringLiteral("radif")).toString());
        return out;
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        sale_book_filters f = year();
        set(f);
        const reports::sale_book_result whole = reports::run_sale_book(conn(), 1, f);
        const reports::sale_book_result first = reports::sale_book_first_page(conn(), 1, f);
        EXPECT_EQ(first.line_count, whole.lines.record_count());
        EXPECT_EQ(keys(first.lines), keys(whole.lines));
        expect_same_totals(first, whole);
        ASSERT_EQ(first.items.record_count(), whole.items.record_count());
        for (int i = 0; i < whole.items.record_count(); ++i)
            for (const QString& column : whole.items.columns())
                EXPECT_EQ(first.items.value_at(i, column).toString(), whole.items.value_at(i, column).toString())
                    << column.toStdString();
        // Two lines, then every other one: the whole list in its order, nothing twice.
        QStringList paged = keys(reports::sale_book_lines(conn(), 1, f, 0, 2));
        paged << keys(reports::sale_book_lines(conn(), 1, f, 2, -1));
        EXPECT_EQ(paged, keys(whole.lines));
        // The keys the stock-slip and voucher screens read again, in the book's order.
        const db::row_set listed = reports::sale_book_keys(conn(), 1, f);
        EXPECT_EQ(keys(listed), keys(whole.lines));
        EXPECT_TRUE(listed.has_column(QStringLiteral("no_sanad")) && listed.has_column(QStringLiteral("dish_serial")));
    }
}

// A year's first page sums invoices whose serials lie far apart, an item met under many of them
// and a serial where one part of the invoices ends: each line counts once, as the whole read
// counts it, and the invoices of other kinds and companies beside them not at all.
TEST_P(sale_book_test, first_page_sums_invoices_far_apart_as_the_whole_read_does) {
    for (int i = 1; i <= 40; ++i) {
        const qint64 serial = i == 40 ? 1000000 : 10 + 97 * qint64(i);
        for (const auto& [kind, company] : {std::pair{1, 1}, std::pair{7, 1}, std::pair{1, 2}}) {
            conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, "
                                       "center, company) VALUES (?, ?, ?, '1403/06/01', 1, '1001', '1', '01', ?)"),
                        {serial, kind, QString::number(serial), company});
            conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                                       "amount, sum_takhfif_row, sum_mandeh, sum_arzesh_row, company) VALUES (?, ?, 1, "
                                       "'1403/06/01', ?, 1.25, 800, ?, ?, ?, ?, ?)"),
                        {serial, kind, i % 3 == 0 ? QStringLiteral("P3") : QStringLiteral("P1"), 1000 + i, i, 1000,
                         i % 2, company});
        }
    }
    const reports::sale_book_result whole = reports::run_sale_book(conn(), 1, year());
    const reports::sale_book_result first = reports::sale_book_first_page(conn(), 1, year());
    ASSERT_EQ(whole.lines.record_count(), 44);
    EXPECT_EQ(first.line_count, 44);
    EXPECT_EQ(whole.totals.quantity, QStringLiteral("56.5"));
    expect_same_totals(first, whole);
    EXPECT_EQ(row_texts(first.items), row_texts(whole.items));
}

// Each line of a year's first page counts once for every item of its code, as the whole read's
// join counts it: twice for a code two items share, not at all for a code no item has, nor for
// one that an item's code only follows after a blank.
TEST_P(sale_book_test, first_page_counts_each_line_once_per_item_of_its_code_as_the_whole_read_does) {
    masterdata_test::add_item(conn(), QStringLiteral("P3"), QStringLiteral("مهره"), 1);
    for (const auto& [radif, part] : {std::pair{4, "P9"}, std::pair{5, " P1"}, std::pair{6, "P3"}})
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                                   "amount, sum_takhfif_row, sum_mandeh, sum_arzesh_row, company) VALUES (2, 1, ?, "
                                   "'1403/02/15', ?, 2, 100, 200, 0, 200, 0, 1)"),
                    {radif, QString::fromLatin1(part)});
    const reports::sale_book_result whole = reports::run_sale_book(conn(), 1, year());
    const reports::sale_book_result first = reports::sale_book_first_page(conn(), 1, year());
    ASSERT_EQ(whole.lines.record_count(), 7);  // P3's two lines twice each, P9 and " P1" not at all
    EXPECT_EQ(first.line_count, 7);
    expect_same_totals(first, whole);
    EXPECT_EQ(row_texts(first.items), row_texts(whole.items));
}

// The amount total is the lines' signed amounts summed and then taken whole, as the fee over the
// quantity is: a line of a negative amount lessens it, while each item's own amount adds the lines'
// amounts as the grids show them (without their signs). Read whole and by its first page, with and
// without a filter of the items' own.
TEST_P(sale_book_test, a_line_of_a_negative_amount_lessens_the_amount_total) {
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, amount, "
                               "sum_takhfif_row, sum_mandeh, sum_arzesh_row, company) VALUES (2, 1, 4, '1403/02/15', "
                               "'P1', 1, -300, -300, 0, -300, 0, 1)"));
    for (const bool goods : {false, true}) {
        SCOPED_TRACE(goods ? "goods only" : "year");
        sale_book_filters f = year();
        f.only_goods = goods;
        const reports::sale_book_result whole = reports::run_sale_book(conn(), 1, f);
        const reports::sale_book_result first = reports::sale_book_first_page(conn(), 1, f);
        EXPECT_EQ(whole.totals.amount, QString::fromLatin1(goods ? "6500" : "11500"));
        EXPECT_EQ(whole.totals.fee, QString::fromLatin1(goods ? "1000" : "1533"));
        expect_same_totals(first, whole);
        EXPECT_EQ(row_texts(first.items), row_texts(whole.items));
        ASSERT_GT(whole.items.record_count(), 0);
        EXPECT_EQ(whole.items.value_at(0, QStringLiteral("amount")).toString(), QStringLiteral("5600"));
    }
}

TEST_P(sale_book_test, the_whole_book_gives_every_column_of_every_line_as_its_pages_do) {
    sale_book_filters buyer = year();
    buyer.person = QStringLiteral("1002");
    const int once = reports::run_sale_book(conn(), 1, buyer).lines.record_count();
    ASSERT_GT(once, 0);
    // A buyer and a warehouse without rows of their own, an agent with one, and a buyer listed twice.
    conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, person_sale, "
                               "stock, center, company) VALUES (9, 1, '109', '1403/02/20', 1, '9999', '1001', '7', "
                               "'02', 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                               "amount, sum_takhfif_row, sum_mandeh, sum_arzesh_row, center, company) VALUES (9, 1, 1, "
                               "'1403/02/20', 'P3', 1, 700, 700, 0, 700, 63, '01', 1)"));
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, company) VALUES ('1002', 'رضايي', "
                               "'مينا', 1)"));
    const std::pair<const char*, std::function<void(sale_book_filters&)>> cases[] = {
        {"year", [](sale_book_filters&) {}},
        {"buyer listed twice", [](sale_book_filters& f) { f.person = QStringLiteral("1002"); }},
        {"buyer without a row", [](sale_book_filters& f) { f.person = QStringLiteral("9999"); }},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        sale_book_filters f = year();
        set(f);
        const db::row_set whole = reports::run_sale_book(conn(), 1, f).lines;
        const db::row_set paged = reports::sale_book_lines(conn(), 1, f, 0, -1);
        EXPECT_EQ(whole.columns(), paged.columns());
        EXPECT_EQ(row_texts(whole, true), row_texts(paged, true));
        EXPECT_GT(whole.record_count(), 0);
    }
    sale_book_filters f = year();
    f.person = QStringLiteral("9999");
    const db::row_set lone = reports::run_sale_book(conn(), 1, f).lines;
    ASSERT_EQ(lone.record_count(), 1);
    EXPECT_EQ(lone.value_at(0, QStringLiteral("person_name")).toString(), QString());
    EXPECT_EQ(lone.value_at(0, QStringLiteral("stock_name")).toString(), QString());
    EXPECT_EQ(lone.value_at(0, QStringLiteral("person_sale_name")).toString(), QStringLiteral("احمدي علي"));
    EXPECT_EQ(lone.value_at(0, QStringLiteral("center_center")).toString().trimmed(), QStringLiteral("01"));
    // Each line of the buyer listed twice comes once per row of the buyer.
    EXPECT_EQ(reports::run_sale_book(conn(), 1, buyer).lines.record_count(), 2 * once);
}

// The book's lines hold every column of the invoice and of its line, one that another program of
// the suite added included, each name once (the grid's rows are exported as they are read): where
// the line shares a name with the invoice, the invoice's value stands.
TEST_P(sale_book_test, the_lines_hold_every_column_of_the_invoice_and_its_line_each_once) {
    conn().exec(QStringLiteral("ALTER TABLE sale_book ADD other_mark int"));
    conn().exec(QStringLiteral("ALTER TABLE sale_book_radif ADD other_note varchar(10)"));
    conn().exec(QStringLiteral("UPDATE sale_book SET sum_amount = 4321, person_save = 'ثبت', other_mark = 5, "
                               "center = '02' WHERE no_sanad = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET amtiyaz = 7, return_q = 2, other_note = 'يادداشت', "
                               "center = '09' WHERE no_sanad = 1"));
    sale_book_filters buyer = year();
    buyer.person = QStringLiteral("1002");
    const std::pair<const char*, db::row_set> reads[] = {
        {"whole", reports::run_sale_book(conn(), 1, year()).lines},
        {"pages", reports::sale_book_lines(conn(), 1, year(), 0, -1)},
        {"first page", reports::sale_book_first_page(conn(), 1, year()).lines},
        {"one buyer", reports::run_sale_book(conn(), 1, buyer).lines},
    };
    for (const auto& [name, rows] : reads) {
        SCOPED_TRACE(name);
        ASSERT_GT(rows.record_count(), 0);
        QStringList columns = rows.columns();
        for (QString& c : columns) c = c.toLower();
        EXPECT_EQ(columns.removeDuplicates(), 0);
        for (int i = 0; i < rows.record_count(); ++i) {
            EXPECT_EQ(rows.value_at(i, QStringLiteral("sum_amount")).toDouble(), 4321);
            EXPECT_EQ(rows.value_at(i, QStringLiteral("person_save")).toString().trimmed(), QStringLiteral("ثبت"));
            EXPECT_EQ(rows.value_at(i, QStringLiteral("other_mark")).toInt(), 5);
            EXPECT_EQ(rows.value_at(i, QStringLiteral("amtiyaz")).toInt(), 7);
            EXPECT_EQ(rows.value_at(i, QStringLiteral("return_q")).toInt(), 2);
            EXPECT_EQ(rows.value_at(i, QStringLiteral("other_note")).toString().trimmed(), QStringLiteral("يادداشت"));
            EXPECT_EQ(rows.value_at(i, QStringLiteral("center")).toString().trimmed(), QStringLiteral("02"));
            EXPECT_EQ(rows.value_at(i, QStringLiteral("center_center")).toString().trimmed(), QStringLiteral("09"));
        }
    }
}

// One buyer's book is read by his invoices on PostgreSQL, and as the paged book reads it when he
// has many: it lists what the paged book lists for him under every filter, a mark left empty,
// other kinds, companies and unfinished invoices of his included, however many invoices he has.
TEST_P(sale_book_test, one_buyers_book_lists_what_the_paged_book_lists_for_him) {
    // Invoice 1 has no printed number, invoice 2 no cancellation mark; a centre and an agent.
    conn().exec(QStringLiteral("UPDATE sale_book SET factor = NULL WHERE serial = 1 AND no_sanad = 1 AND company = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book SET batel = NULL, person_sale = '1001' WHERE serial = 2 AND "
                               "no_sanad = 1 AND company = 1"));
    // A copy of invoice 1, of a centre and a warehouse that have no row.
    conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, "
                               "company) SELECT 9, no_sanad, '109', date, final, person, '9', '77', company FROM "
                               "sale_book WHERE serial = 1 AND no_sanad = 1 AND company = 1"));
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, amount, "
                               "sum_takhfif_row, sum_mandeh, sum_arzesh_row, company) SELECT 9, no_sanad, radif, date, "
                               "part, quantity, fee, amount, sum_takhfif_row, sum_mandeh, sum_arzesh_row, company FROM "
                               "sale_book_radif WHERE serial = 1 AND no_sanad = 1 AND company = 1"));
    const std::pair<const char*, std::function<void(sale_book_filters&)>> cases[] = {
        {"year", [](sale_book_filters&) {}},
        {"goods only", [](sale_book_filters& f) { f.only_goods = true; }},
        {"a quantity bound", [](sale_book_filters& f) { f.quantity_from = QStringLiteral("1"); }},
        {"a printed number bound", [](sale_book_filters& f) { f.factor_from = QStringLiteral("1"); }},
        {"not cancelled", [](sale_book_filters& f) { f.un_batel = true; }},
        {"part of the period", [](sale_book_filters& f) { f.date_to = QStringLiteral("1403/02/28"); }},
        {"a warehouse and an agent",
         [](sale_book_filters& f) {
             f.stock = QStringLiteral("2");
             f.agent = QStringLiteral("1001");
         }},
        {"a pro-forma book", [](sale_book_filters& f) { f.kind = 3; }},
    };
    auto compare = [&](const char* buyer, int least) {
        SCOPED_TRACE(buyer);
        int listed = 0;
        for (const auto& [name, set] : cases) {
            SCOPED_TRACE(name);
            sale_book_filters f = year();
            set(f);
            f.person = QString::fromLatin1(buyer);
            const db::row_set book = reports::run_sale_book(conn(), 1, f).lines;
            const db::row_set paged = reports::sale_book_lines(conn(), 1, f, 0, -1);
            EXPECT_EQ(book.columns(), paged.columns());
            EXPECT_EQ(row_texts(book), row_texts(paged));
            listed += book.record_count();
        }
        EXPECT_GE(listed, least);
    };
    compare("1001", 4);
    compare("1002", 4);
    // A buyer of a few hundred invoices, each of one line, and his lines one by one.
    conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, "
                               "company) SELECT serial + 100, no_sanad, factor, date, final, person, stock, center, "
                               "company FROM sale_book WHERE serial = 2 AND no_sanad = 1 AND company = 1"));
    for (int copies = 1; copies < 300; copies *= 2)
        conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, "
                                   "company) SELECT serial + ?, no_sanad, factor, date, final, person, stock, center, "
                                   "company FROM sale_book WHERE serial > 100 AND no_sanad = 1 AND company = 1"),
                    {copies});
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, amount, "
                               "sum_takhfif_row, sum_mandeh, sum_arzesh_row, company) SELECT s.serial, 1, 1, s.date, "
                               "'P3', 2, 100, 200, 0, 200, 0, 1 FROM sale_book s WHERE s.serial > 100 AND "
                               "s.no_sanad = 1 AND s.company = 1"));
    sale_book_filters all = year();
    all.person = QStringLiteral("1002");
    EXPECT_EQ(reports::run_sale_book(conn(), 1, all).lines.record_count(), 2 + 512);
    compare("1002", 4 * 512);
}

// The grid reads on from the last line it holds: after any number of the book's lines, the next
// page (a page and a half of lines, or several pages) and all the others are the book's next
// lines, every column. An invoice gives one line number to two different lines, so that lines
// tie on the book's order, and one has no date, which SQLite lists first and PostgreSQL last.
TEST_P(sale_book_test, the_lines_after_those_read_are_the_book_s_next_lines) {
    add_tied_invoices();
    const sale_book_filters f = year();
    const QStringList whole = row_texts(reports::run_sale_book(conn(), 1, f).lines);
    ASSERT_GE(whole.size(), 8);
    const db::row_set all = reports::sale_book_lines(conn(), 1, f, 0, -1);
    ASSERT_EQ(row_texts(all), whole);
    for (int page : {1, 2, int(whole.size() * 2 / 3)}) {
        for (int read = 1; read < int(whole.size()); ++read) {
            SCOPED_TRACE(std::to_string(page) + " after " + std::to_string(read));
            std::vector<QVector<QVariant>> rows;
            for (int i = 0; i < read; ++i) rows.push_back(all.row_at(i));
            const db::row_set before(all.columns(), std::move(rows));
            for (int count : {page, -1}) {
                const int end = count < 0 ? int(whole.size()) : std::min(int(whole.size()), read + count);
                EXPECT_EQ(row_texts(reports::sale_book_lines_after(conn(), 1, f, before, count)),
                          whole.mid(read, end - read));
            }
        }
        // Page after page from the first, as the grid scrolls.
        db::row_set shown = reports::sale_book_lines(conn(), 1, f, 0, page);
        while (shown.record_count() < int(whole.size())) {
            const db::row_set more = reports::sale_book_lines_after(conn(), 1, f, shown, page);
            ASSERT_GE(more.record_count(), 1);
            for (int i = 0; i < more.record_count(); ++i) shown.add_row(more.row_at(i));
        }
        EXPECT_EQ(row_texts(shown), whole);
    }
}

// A whole book read again page by page (an export writing every line out) hands the book's
// lines in its order, every column, each page at most a page long, whatever the page's length
// against an invoice's lines: an invoice of four lines (three of one line number) spans pages of
// one to three lines, and one has no date (SQLite lists it first, PostgreSQL last).
TEST_P(sale_book_test, the_book_read_page_by_page_is_the_whole_book) {
    add_tied_invoices();
    const sale_book_filters f = year();
    const QStringList whole = row_texts(reports::run_sale_book(conn(), 1, f).lines);
    ASSERT_GE(whole.size(), 8);
    for (int page : {1, 2, 3, int(whole.size()), int(whole.size()) + 1}) {
        SCOPED_TRACE(page);
        QStringList read;
        int pages = 0;
        EXPECT_TRUE(reports::sale_book_pages(conn(), 1, f, page, [&](const db::row_set& lines) {
            EXPECT_LE(lines.record_count(), page);
            EXPECT_GE(lines.record_count(), 1);
            read << row_texts(lines);
            ++pages;
            return true;
        }));
        EXPECT_EQ(read, whole);
        EXPECT_EQ(pages, (int(whole.size()) + page - 1) / page);
    }
    // Stopped after its first page, it reads no other.
    int pages = 0;
    EXPECT_FALSE(reports::sale_book_pages(conn(), 1, f, 2, [&](const db::row_set&) { return ++pages < 1; }));
    EXPECT_EQ(pages, 1);
}

TEST_P(sale_book_test, default_period_follows_the_first_and_last_invoice) {
    const reports::document_dates d = reports::first_and_last_dates(conn(), 1, reports::report_side::sale);
    EXPECT_EQ(d.min_date, QStringLiteral("1403/01/10"));
    EXPECT_EQ(d.max_date, QStringLiteral("1403/03/01"));
    EXPECT_EQ(reports::default_period(d, 1).from, QStringLiteral("1403/01/10"));
    EXPECT_EQ(reports::default_period(d, 0).from, QStringLiteral("1403/03/01"));
    const reports::document_dates none = reports::first_and_last_dates(conn(), 3, reports::report_side::sale);
    EXPECT_EQ(reports::default_period(none, 1).from, QStringLiteral("    /  /  "));
    EXPECT_EQ(reports::default_period(none, 1).to, QStringLiteral("    /  /  "));
}

ZAVLIN_BOTH_BACKENDS(sale_book_test);

// The same invoices in a line table laid out as a live database has it, where SQLite keeps the
// quantity and the fee as decimal text, and one more line of invoice 2: P3 12 x 250 = 3000.
class sale_book_upgraded_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        book_test::fill_upgraded_book(conn());
    }
};

TEST_P(sale_book_upgraded_test, quantity_and_fee_bounds_compare_as_numbers) {
    book_test::expect_bound_cases<sale_book_filters>(
        {
            {"no bound, the zero-quantity line left out", [](sale_book_filters&) {}, 5, "14800"},
            {"quantity from 2 keeps 12", [](sale_book_filters& f) { f.quantity_from = QStringLiteral("2"); }, 3,
             "8300"},
            {"quantity to 5 leaves 12 out", [](sale_book_filters& f) { f.quantity_to = QStringLiteral("5"); }, 4,
             "11800"},
            {"fee from 1000 leaves 250 out", [](sale_book_filters& f) { f.fee_from = QStringLiteral("1000"); }, 4,
             "11800"},
            {"fee to 500 keeps only 250", [](sale_book_filters& f) { f.fee_to = QStringLiteral("500"); }, 1, "3000"},
        },
        [this](const sale_book_filters& f) {
            // The sums of the first page, made by the database, agree with those of the read lines.
            const reports::sale_book_result first = reports::sale_book_first_page(conn(), 1, f);
            reports::sale_book_result whole = reports::run_sale_book(conn(), 1, f);
            EXPECT_EQ(first.totals.amount, whole.totals.amount);
            EXPECT_EQ(first.totals.quantity, whole.totals.quantity);
            EXPECT_EQ(first.line_count, whole.line_count);
            return whole;
        });
}

ZAVLIN_BOTH_BACKENDS(sale_book_upgraded_test);

TEST(sale_book_rules, typed_numbers_and_dates_that_cannot_be_read_are_refused_at_their_box) {
    const struct {
        std::function<void(sale_book_filters&)> set;
        const char* box;
    } cases[] = {{[](sale_book_filters& f) { f.serial_from = QStringLiteral("12ab"); }, "mserial1"},
                 {[](sale_book_filters& f) { f.amount_to = QStringLiteral("هزار"); }, "mamount2"},
                 {[](sale_book_filters& f) { f.date_from = QStringLiteral("1403/13/40"); }, "mdate1"},
                 {[](sale_book_filters& f) { f.date_pool_to = QStringLiteral("1403/12/31"); }, "mdate_pool2"}};
    for (const auto& c : cases) {
        sale_book_filters f;
        f.date_from = QStringLiteral("1403/01/01");
        f.date_to = QStringLiteral("1403/12/29");
        c.set(f);
        try {
            reports::sale_book_condition(f, 1);
            ADD_FAILURE() << c.box << " accepted";
        } catch (const refusal& r) {
            EXPECT_EQ(r.focus(), QString::fromLatin1(c.box));
        }
    }
}

TEST(sale_book_rules, mean_fee_rounds_half_to_even_and_is_empty_without_quantity) {
    EXPECT_EQ(reports::whole_ratio(QStringLiteral("5"), QStringLiteral("2")), QStringLiteral("2"));
    EXPECT_EQ(reports::whole_ratio(QStringLiteral("7"), QStringLiteral("2")), QStringLiteral("4"));
    EXPECT_EQ(reports::whole_ratio(QStringLiteral("11800"), QStringLiteral("6.5")), QStringLiteral("1815"));
    EXPECT_EQ(reports::whole_ratio(QStringLiteral("-7"), QStringLiteral("2")), QStringLiteral("-4"));
    EXPECT_EQ(reports::whole_ratio(QStringLiteral("900000000000000"), QStringLiteral("0.01")),
              QStringLiteral("90000000000000000"));
    EXPECT_EQ(reports::whole_ratio(QStringLiteral("100"), QStringLiteral("0")), QString());
    EXPECT_EQ(reports::jalali_season_of(QStringLiteral("1403/07/01")), 3);
    EXPECT_EQ(reports::jalali_month_of(QStringLiteral("    /  /  ")), 0);
}

}  // namespace
