// The purchase invoice book against the hand-worked fixture (book_fixture.h), on both back-ends.
#include "reports/kharid_book_query.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "book_fixture.h"
#include "library/refusal.h"
#include "platform/db/transaction.h"
#include "reports/book_input.h"
#include "test_db.h"

namespace {

using reports::kharid_book_filters;

// Every row as one text of its values in column order.
QStringList row_texts(const db::row_set& r) {
    QStringList out;
    for (int i = 0; i < r.record_count(); ++i) {
        QStringList values;
        for (int k = 0; k < int(r.columns().size()); ++k) values << r.value_at(i, k).toString();
        out << values.join(u'|');
    }
    return out;
}

class kharid_book_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        book_test::create_tables(conn());
        book_test::fill_book(conn());
        book_test::fill_purchases(conn());
    }
    static kharid_book_filters year() {
        kharid_book_filters f;
        f.date_from = QStringLiteral("1403/01/01");
        f.date_to = QStringLiteral("1403/12/29");
        return f;
    }
    // Two more invoices: one of four lines, three of one line number, and one with no date.
    void add_tied_invoices() {
        conn().exec(
            QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, "
                           "company) VALUES (8, 2, '208', '1403/01/12', 1, '1002', '1', '01', 1), "
                           "(9, 2, '209', NULL, 1, '1002', '1', '01', 1)"));
        for (const auto& [serial, radif, fee, text] :
             {std::tuple{8, 1, 400, "a"}, std::tuple{8, 2, 400, "b"}, std::tuple{8, 2, 300, "c"},
              std::tuple{8, 2, 200, "d"}, std::tuple{9, 1, 100, "e"}, std::tuple{9, 2, 100, "f"}})
            conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                                       "amount, takhfif, sum_takhfif_row, sum_arzesh_row, dollar, description, company) "
                                       "VALUES (?, 2, ?, '1403/01/12', 'P3', 1, ?, ?, 0, 0, 0, 0, ?, 1)"),
                        {serial, radif, fee, fee, QString::fromLatin1(text)});
    }
};

TEST_P(kharid_book_test, whole_year_totals_and_per_item_summary_match_the_hand_worked_figures) {
    const reports::kharid_book_result r = reports::run_kharid_book(conn(), 1, year());
    ASSERT_EQ(r.lines.record_count(), 3);
    EXPECT_EQ(r.totals.quantity, QStringLiteral("6.5"));
    EXPECT_EQ(r.totals.amount, QStringLiteral("7600"));
    EXPECT_EQ(r.totals.fee, QStringLiteral("1169"));
    EXPECT_EQ(r.totals.takhfif, QStringLiteral("200"));
    // Lines in date, serial and line order; the seller's name and the line centre's name.
    EXPECT_EQ(r.lines.value_at(0, QStringLiteral("person_name")).toString(), QStringLiteral("رضايي مينا"));
    EXPECT_EQ(r.lines.value_at(0, QStringLiteral("center_name")).toString(), QStringLiteral("مرکز"));
    EXPECT_EQ(r.lines.value_at(1, QStringLiteral("center_name")).toString(), QString());
    EXPECT_EQ(r.lines.value_at(2, QStringLiteral("factor")).toString().trimmed(), QStringLiteral("202"));
    ASSERT_EQ(r.items.record_count(), 2);
    EXPECT_EQ(r.items.value_at(0, QStringLiteral("quantity")).toString(), QStringLiteral("5.5"));
    EXPECT_EQ(r.items.value_at(0, QStringLiteral("amount")).toString(), QStringLiteral("5100"));
    EXPECT_EQ(r.items.value_at(0, QStringLiteral("fee")).toString(), QStringLiteral("927"));
    EXPECT_EQ(r.items.value_at(0, QStringLiteral("sum_arzesh")).toString(), QStringLiteral("324"));
    EXPECT_EQ(r.items.value_at(1, QStringLiteral("fee")).toString(), QStringLiteral("2500"));
}

TEST_P(kharid_book_test, each_filter_keeps_the_lines_worked_out_by_hand) {
    struct filter_case {
        const char* name;
        std::function<void(kharid_book_filters&)> set;
        int lines;
        const char* amount;
    };
    const filter_case cases[] = {
        {"seller", [](kharid_book_filters& f) { f.person = QStringLiteral("1001"); }, 1, "1500"},
        {"cancelled only", [](kharid_book_filters& f) { f.batel = true; }, 1, "1500"},
        {"not cancelled", [](kharid_book_filters& f) { f.un_batel = true; }, 2, "6100"},
        {"voucher number", [](kharid_book_filters& f) { f.hasab = QStringLiteral("55 "); }, 2, "6100"},
        {"without a voucher", [](kharid_book_filters& f) { f.no_voucher = true; }, 1, "1500"},
        {"header with VAT", [](kharid_book_filters& f) { f.with_arzesh = true; }, 2, "6100"},
        {"header without VAT", [](kharid_book_filters& f) { f.without_arzesh = true; }, 1, "1500"},
        {"line centre", [](kharid_book_filters& f) { f.center = QStringLiteral("01"); }, 1, "3600"},
        {"document serials list",
         [](kharid_book_filters& f) {
             f.serials = {QStringLiteral("2"), QString()};
         },
         1, "1500"},
        {"item code pattern", [](kharid_book_filters& f) { f.part_pattern = QStringLiteral("P3%"); }, 1, "2500"},
        {"quantity bound 1.4 compares with 1", [](kharid_book_filters& f) { f.quantity_to = QStringLiteral("1.4"); }, 1,
         "2500"},
        {"empty to-date finds nothing", [](kharid_book_filters& f) { f.date_to = QStringLiteral("    /  /  "); }, 0,
         "0"},
        {"quote in a typed text",
         [](kharid_book_filters& f) { f.attach = QStringLiteral("x'); DELETE FROM sale_book; --"); }, 0, "0"},
    };
    for (const filter_case& c : cases) {
        SCOPED_TRACE(c.name);
        kharid_book_filters f = year();
        c.set(f);
        const reports::kharid_book_result r = reports::run_kharid_book(conn(), 1, f);
        EXPECT_EQ(r.lines.record_count(), c.lines);
        EXPECT_EQ(r.totals.amount, QString::fromLatin1(c.amount));
    }
    const reports::kharid_book_result none = [&] {
        kharid_book_filters f = year();
        f.date_to = QStringLiteral("    /  /  ");
        return reports::run_kharid_book(conn(), 1, f);
    }();
    EXPECT_EQ(none.totals.fee, QStringLiteral("0"));
    EXPECT_EQ(none.totals.takhfif, QStringLiteral("0"));
    EXPECT_EQ(reports::run_kharid_book(conn(), 1, year()).lines.record_count(), 3);  // nothing was deleted
}

// A mark the database left empty is no mark: the boxes "not cancelled", "no stock slip" and "no
// voucher" list purchase 1's lines as they list those of one marked 0, and "cancelled only"
// leaves them out; a mark 1 turns both round. Purchase 2 is cancelled and has no slip or voucher.
TEST_P(kharid_book_test, an_invoice_whose_mark_is_empty_counts_as_unmarked) {
    using set = std::function<void(kharid_book_filters&)>;
    const struct {
        const char* column;
        set without, with;
        int unmarked_lines;
        const char* unmarked_amount;
    } boxes[] = {{"batel", [](kharid_book_filters& f) { f.un_batel = true; },
                  [](kharid_book_filters& f) { f.batel = true; }, 2, "6100"},
                 {"sanad_stock", [](kharid_book_filters& f) { f.no_slip = true; }, {}, 3, "7600"},
                 {"hasab", [](kharid_book_filters& f) { f.no_voucher = true; }, {}, 3, "7600"}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.column);
        const struct {
            const char* mark;
            int without;
            const char* without_amount;
            int with;
            const char* with_amount;
        } marks[] = {{"NULL", b.unmarked_lines, b.unmarked_amount, 1, "1500"},
                     {"0", b.unmarked_lines, b.unmarked_amount, 1, "1500"},
                     {"1", b.unmarked_lines - 2, b.unmarked_lines == 2 ? "0" : "1500", 3, "7600"}};
        for (const auto& m : marks) {
            SCOPED_TRACE(m.mark);
            conn().exec(QStringLiteral("UPDATE sale_book SET %1 = %2 WHERE serial = 1 AND no_sanad = 2 AND company = 1")
                            .arg(QString::fromLatin1(b.column), QString::fromLatin1(m.mark)));
            kharid_book_filters f = year();
            b.without(f);
            const reports::kharid_book_result unmarked = reports::run_kharid_book(conn(), 1, f);
            EXPECT_EQ(unmarked.lines.record_count(), m.without);
            EXPECT_EQ(unmarked.totals.amount, QString::fromLatin1(m.without_amount));
            if (!b.with) continue;
            f = year();
            b.with(f);
            const reports::kharid_book_result marked = reports::run_kharid_book(conn(), 1, f);
            EXPECT_EQ(marked.lines.record_count(), m.with);
            EXPECT_EQ(marked.totals.amount, QString::fromLatin1(m.with_amount));
        }
        conn().exec(QStringLiteral("UPDATE sale_book SET %1 = 0 WHERE serial = 1 AND no_sanad = 2 AND company = 1")
                        .arg(QString::fromLatin1(b.column)));
    }
}

// The screen opens on the first page: its per-item summary, totals and line count are summed by
// the database over every line and are those of the whole read, for the filters that sum the
// lines per code and those that join each line to its item first, over a long period and a short
// one. The book holds more lines than a page of two items, one line of a negative amount (the
// amount total is that of the signed amounts).
// The book's lines hold every column of the invoice and of its line, one that another program of
// the suite added included, each name once (the grid's rows are exported as they are read): the
// date is the line's, the other names the line shares with the invoice are the invoice's.
TEST_P(kharid_book_test, the_lines_hold_every_column_of_the_invoice_and_its_line_each_once) {
    conn().exec(QStringLiteral("ALTER TABLE sale_book ADD other_mark int"));
    conn().exec(QStringLiteral("ALTER TABLE sale_book_radif ADD other_note varchar(10)"));
    conn().exec(QStringLiteral("UPDATE sale_book SET sum_amount = 4321, person_save = 'ثبت', other_mark = 5, "
                               "center = '02', date = '1403/11/11' WHERE no_sanad = 2"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET amtiyaz = 7, return_q = 2, other_note = 'يادداشت', "
                               "center = '09' WHERE no_sanad = 2"));
    const std::pair<const char*, db::row_set> reads[] = {
        {"whole", reports::run_kharid_book(conn(), 1, year()).lines},
        {"pages", reports::kharid_book_lines(conn(), 1, year(), 0, -1)},
        {"first page", reports::kharid_book_first_page(conn(), 1, year()).lines},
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
            EXPECT_NE(rows.value_at(i, QStringLiteral("date")).toString(), QStringLiteral("1403/11/11"));
        }
    }
}

TEST_P(kharid_book_test, first_page_has_the_whole_book_s_summary_totals_and_count) {
    conn().exec(QStringLiteral("UPDATE stock_part SET tabag = 'T1', band = 'G1' WHERE number = 'P1'"));
    {
        db::transaction tx(conn());
        for (int radif = 10; radif < 10 + reports::kharid_book_page_rows; ++radif)
            conn().exec(
                QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                               "amount, takhfif, sum_takhfif_row, sum_arzesh_row, company) VALUES (1, 2, ?, "
                               "'1403/01/12', ?, 0.25, 10, ?, 3, 2, 1, 1)"),
                {radif, radif % 3 ? QStringLiteral("P1") : QStringLiteral("P3"), radif == 20 ? -2.5 : 2.5});
        tx.commit();
    }
    const std::pair<const char*, std::function<void(kharid_book_filters&)>> cases[] = {
        {"the year", [](kharid_book_filters&) {}},
        {"a short period", [](kharid_book_filters& f) { f.date_to = QStringLiteral("1403/01/31"); }},
        {"an item class", [](kharid_book_filters& f) { f.tabag = QStringLiteral("T1"); }},
        {"a seller and a group",
         [](kharid_book_filters& f) {
             f.person = QStringLiteral("1001");
             f.group = QStringLiteral("G1");
         }},
        {"nothing", [](kharid_book_filters& f) { f.date_to = QStringLiteral("    /  /  "); }},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        kharid_book_filters f = year();
        set(f);
        const reports::kharid_book_result whole = reports::run_kharid_book(conn(), 1, f);
        const reports::kharid_book_result first = reports::kharid_book_first_page(conn(), 1, f);
        EXPECT_EQ(first.line_count, whole.lines.record_count());
        EXPECT_EQ(row_texts(first.lines), row_texts(whole.lines).mid(0, reports::kharid_book_page_rows));
        EXPECT_EQ(row_texts(first.items), row_texts(whole.items));
        EXPECT_EQ(first.items.columns(), whole.items.columns());
        for (const auto& [total, a, b] : {std::tuple{"amount", first.totals.amount, whole.totals.amount},
                                          std::tuple{"fee", first.totals.fee, whole.totals.fee},
                                          std::tuple{"quantity", first.totals.quantity, whole.totals.quantity},
                                          std::tuple{"takhfif", first.totals.takhfif, whole.totals.takhfif}})
            EXPECT_EQ(a, b) << total;
    }
    const reports::kharid_book_result year_book = reports::kharid_book_first_page(conn(), 1, year());
    EXPECT_EQ(year_book.line_count, 3 + reports::kharid_book_page_rows);
    EXPECT_EQ(year_book.lines.record_count(), reports::kharid_book_page_rows);
    EXPECT_EQ(year_book.totals.amount, QStringLiteral("8845"));  // 7600 + 499 x 2.5 - 2.5
}

// The grid reads on from the last line it holds: after any number of the book's lines, the next
// page (one line, two, or most of the book) and all the others are the book's next lines, every
// column, and page after page they join up to the whole book. An invoice gives one line number to
// two lines, so that lines tie on the book's order, and one has no date, which SQLite lists first
// and PostgreSQL last.
TEST_P(kharid_book_test, the_lines_after_those_read_are_the_book_s_next_lines) {
    add_tied_invoices();
    const kharid_book_filters f = year();
    const QStringList whole = row_texts(reports::run_kharid_book(conn(), 1, f).lines);
    ASSERT_EQ(whole.size(), 9);
    const db::row_set all = reports::kharid_book_lines(conn(), 1, f, 0, -1);
    ASSERT_EQ(row_texts(all), whole);
    for (int page : {1, 2, int(whole.size() * 2 / 3)}) {
        for (int read = 1; read < int(whole.size()); ++read) {
            SCOPED_TRACE(std::to_string(page) + " after " + std::to_string(read));
            std::vector<QVector<QVariant>> rows;
            for (int i = 0; i < read; ++i) rows.push_back(all.row_at(i));
            const db::row_set before(all.columns(), std::move(rows));
            for (int count : {page, -1}) {
                const int end = count < 0 ? int(whole.size()) : std::min(int(whole.size()), read + count);
                EXPECT_EQ(row_texts(reports::kharid_book_lines_after(conn(), 1, f, before, count)),
                          whole.mid(read, end - read));
                EXPECT_EQ(row_texts(reports::kharid_book_lines(conn(), 1, f, read, count)),
                          whole.mid(read, end - read));
            }
        }
        // Page after page from the first, as the grid scrolls.
        db::row_set shown = reports::kharid_book_lines(conn(), 1, f, 0, page);
        while (shown.record_count() < int(whole.size())) {
            const db::row_set more = reports::kharid_book_lines_after(conn(), 1, f, shown, page);
            ASSERT_GE(more.record_count(), 1);
            for (int i = 0; i < more.record_count(); ++i) shown.add_row(more.row_at(i));
        }
        EXPECT_EQ(row_texts(shown), whole);
    }
}

// The whole book read again page by page is the book, every column, each page at most a page
// long, an invoice of four lines (three of one line number) across pages of one to three lines.
TEST_P(kharid_book_test, the_book_read_page_by_page_is_the_whole_book) {
    add_tied_invoices();
    const kharid_book_filters f = year();
    const QStringList whole = row_texts(reports::run_kharid_book(conn(), 1, f).lines);
    ASSERT_EQ(whole.size(), 9);
    for (int page : {1, 2, 3, 9, 10}) {
        SCOPED_TRACE(page);
        QStringList read;
        int pages = 0;
        EXPECT_TRUE(reports::kharid_book_pages(conn(), 1, f, page, [&](const db::row_set& lines) {
            EXPECT_LE(lines.record_count(), page);
            read << row_texts(lines);
            ++pages;
            return true;
        }));
        EXPECT_EQ(read, whole);
        EXPECT_EQ(pages, (9 + page - 1) / page);
    }
}

ZAVLIN_BOTH_BACKENDS(kharid_book_test);

// The same purchases in a line table laid out as a live database has it, where SQLite keeps the
// quantity and the fee as decimal text, and one more line of invoice 1: P3 12 x 80 = 960.
class kharid_book_upgraded_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        book_test::fill_upgraded_book(conn(), book_test::fill_purchases);
    }
};

TEST_P(kharid_book_upgraded_test, quantity_and_fee_bounds_compare_as_numbers) {
    book_test::expect_bound_cases<kharid_book_filters>(
        {
            {"no bound", [](kharid_book_filters&) {}, 4, "8560"},
            {"quantity from 2 keeps 12", [](kharid_book_filters& f) { f.quantity_from = QStringLiteral("2"); }, 2,
             "4560"},
            {"quantity to 5 leaves 12 out", [](kharid_book_filters& f) { f.quantity_to = QStringLiteral("5"); }, 3,
             "7600"},
            {"fee from 1000 leaves 80 out", [](kharid_book_filters& f) { f.fee_from = QStringLiteral("1000"); }, 2,
             "4000"},
            {"fee to 500 keeps only 80", [](kharid_book_filters& f) { f.fee_to = QStringLiteral("500"); }, 1, "960"},
        },
        [this](const kharid_book_filters& f) { return reports::run_kharid_book(conn(), 1, f); });
}

ZAVLIN_BOTH_BACKENDS(kharid_book_upgraded_test);

TEST(kharid_book_rules, mean_fee_rounds_half_away_and_bad_serials_are_refused) {
    EXPECT_EQ(reports::whole_ratio(QStringLiteral("5"), QStringLiteral("2"), core::rounding::half_away),
              QStringLiteral("3"));
    EXPECT_EQ(reports::whole_ratio(QStringLiteral("-5"), QStringLiteral("2"), core::rounding::half_away),
              QStringLiteral("-3"));
    kharid_book_filters f;
    f.date_from = QStringLiteral("1403/01/01");
    f.date_to = QStringLiteral("1403/12/29");
    f.serials = {QStringLiteral("1;2")};
    try {
        reports::kharid_book_condition(f, 1);
        ADD_FAILURE() << "a serial that is no number was accepted";
    } catch (const refusal& r) {
        EXPECT_EQ(r.focus(), QStringLiteral("SSDBGrid2"));
    }
}

}  // namespace
