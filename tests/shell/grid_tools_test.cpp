#include "shell/grid_tools.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>

#include "../platform/io/xlsx_reader.h"
#include "fake_grid.h"
#include "platform/io/xlsx_reader.h"
#include "platform/io/xlsx_writer.h"
#include "shell/chart_data.h"
#include "shell/grid_export.h"

using grid_tools::outcome;

TEST(grid_text, preparation_words_and_numbers) {
    // Apostrophes go, blank runs become one, one blank ends the text.
    EXPECT_EQ(grid_tools::prepare_text(QStringLiteral("  علی   احمدی'  ")), QStringLiteral("علی احمدی "));
    EXPECT_EQ(grid_tools::three_words(QStringLiteral("a b c d ")), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(grid_tools::three_words(QStringLiteral("a ")), (QStringList{"a", "", ""}));
    struct {
        const char* text;
        double value;
    } numbers[] = {{"12abc", 12}, {" -3.5x", -3.5}, {"1,250", 1}, {"1402/05/17", 1402},
                   {"abc", 0},    {"1 2 3", 123},   {"", 0}};
    for (const auto& n : numbers)
        EXPECT_DOUBLE_EQ(grid_tools::leading_number(QString::fromUtf8(n.text)), n.value) << n.text;
}

TEST(grid_text, sum_format_and_layout_names) {
    const auto sum_of = [](const char16_t* text) {
        core::exact_total t;
        t.add_text(QStringView(text));
        return grid_tools::format_sum(t);
    };
    EXPECT_EQ(sum_of(u"0"), QStringLiteral("0.0"));
    EXPECT_EQ(sum_of(u"1200000.5"), QStringLiteral("1,200,000.5"));
    EXPECT_EQ(sum_of(u"-1234.567"), QStringLiteral("-1,234.57"));
    EXPECT_EQ(sum_of(u"1.005"), QStringLiteral("1.01"));  // half away on the decimal digits
    EXPECT_EQ(sum_of(u"9007199254740993"), QStringLiteral("9,007,199,254,740,993.0"));
    EXPECT_EQ(grid_tools::layout_file_name(QStringLiteral("sale_book"), 1), QStringLiteral("sale_book.grd"));
    EXPECT_EQ(grid_tools::layout_file_name(QStringLiteral("sale_book"), 4), QStringLiteral("sale_book3.grd"));
    EXPECT_EQ(grid_number(QStringLiteral("ssdbgrid7")), 7);
    EXPECT_EQ(grid_number(QStringLiteral("SSDBGrid10")), 0);
}

TEST(grid_search, bound_plain_search_moves_on_with_each_ok) {
    fake_grid g(QStringLiteral("SSDBGrid1"), persian_rows());
    search_answers a;
    a.text = grid_tools::prepare_text(QStringLiteral("احمدی"));
    a.option = 2;
    EXPECT_EQ(grid_tools::search(g, 0, a), outcome::done);
    EXPECT_EQ(g.current_row(), 0);
    a.option = 1;
    EXPECT_EQ(grid_tools::search(g, 0, a), outcome::done);
    EXPECT_EQ(g.current_row(), 4);
    EXPECT_EQ(g.highlighted, (QSet<int>{0, 4}));
    // From the last record the move goes past the end and the search fails; the next one starts
    // again from the last record.
    EXPECT_EQ(grid_tools::search(g, 0, a), outcome::failed);
    EXPECT_EQ(grid_tools::search(g, 0, a), outcome::done);
    EXPECT_EQ(g.current_row(), 4);
    fake_grid one(QStringLiteral("SSDBGrid1"),
                  db::row_set({QStringLiteral("person_name")}, {QVector<QVariant>{QStringLiteral("احمدی علی")}}));
    EXPECT_EQ(grid_tools::search(one, 0, a), outcome::failed);
    EXPECT_EQ(grid_tools::search(one, 0, a), outcome::done);
    // A text found nowhere leaves the row set on its last record.
    a.text = grid_tools::prepare_text(QStringLiteral("ناشناس"));
    a.option = 2;
    EXPECT_EQ(grid_tools::search(g, 0, a), outcome::not_found);
    EXPECT_EQ(g.current_row(), 4);
    EXPECT_EQ(g.highlighted, (QSet<int>{0, 4}));
}

// The combined search reads each cell as the grid shows it, its number format applied.
TEST(grid_search, bound_combined_search_reads_the_cells_as_shown) {
    fake_grid g(QStringLiteral("SSDBGrid1"), db::row_set({QStringLiteral("mablagh")}, {{500.0}, {1000.0}}));
    g.rs().set_kinds({db::column_kind::money});
    g.set_format(0, QStringLiteral("###,###"));
    search_answers a;
    a.text = grid_tools::prepare_text(QStringLiteral("1,000"));
    a.combined = true;
    a.and_words = true;
    a.option = 2;
    EXPECT_EQ(grid_tools::search(g, 0, a), outcome::done);
    EXPECT_EQ(g.current_row(), 1);
}

TEST(grid_search, bound_combined_and_or_and_numeric) {
    struct {
        const char* text;
        bool and_words;
        int expect_row;  // -1: not found
    } cases[] = {
        {"احمدی آقای", true, 0},   {"آقای رضا", true, 4},     {"زهرا ناشناس", true, -1},
        {"ناشناس زهرا", false, 3}, {"ناشناس هیچ", false, -1}, {"خانم", true, 1},
    };
    for (const auto& c : cases) {
        fake_grid g(QStringLiteral("SSDBGrid2"), persian_rows());
        search_answers a;
        a.text = grid_tools::prepare_text(QString::fromUtf8(c.text));
        a.combined = true;
        a.and_words = c.and_words;
        a.option = 2;
        const outcome r = grid_tools::search(g, 0, a);
        if (c.expect_row < 0) {
            EXPECT_EQ(r, outcome::not_found) << c.text;
            EXPECT_EQ(g.current_row(), 4);
        } else {
            EXPECT_EQ(r, outcome::done) << c.text;
            EXPECT_EQ(g.current_row(), c.expect_row) << c.text;
        }
        EXPECT_EQ(g.redraw_calls, (QList<bool>{false, true}));
    }
    // A numeric column is searched by equality with the text's leading number.
    fake_grid g(QStringLiteral("SSDBGrid1"), persian_rows());
    search_answers a;
    a.text = grid_tools::prepare_text(QStringLiteral("12ریال"));
    a.option = 2;
    EXPECT_EQ(grid_tools::search(g, 1, a), outcome::done);
    EXPECT_EQ(g.current_row(), 2);
    // Search and filter serve grids 1 to 6 only.
    fake_grid g7(QStringLiteral("SSDBGrid7"), persian_rows());
    EXPECT_EQ(grid_tools::search(g7, 0, a), outcome::failed);
}

TEST(grid_search, unbound_grid_contains_three_words_without_wrapping) {
    fake_grid g(QStringLiteral("SSDBGrid9"), persian_rows(), 2);
    search_answers a;
    a.text = grid_tools::prepare_text(QStringLiteral("آقای علی احمدی ناشناس"));  // a fourth word does not count
    a.option = 2;
    EXPECT_EQ(grid_tools::search(g, 0, a), outcome::done);
    EXPECT_EQ(g.current_row(), 0);
    // From the current row on: the next match is not before it, and there is none.
    a.option = 1;
    EXPECT_EQ(grid_tools::search(g, 0, a), outcome::not_found);
    EXPECT_EQ(g.current_row(), 4);
    // On the last row, only the last row is tested.
    a.text = grid_tools::prepare_text(QStringLiteral("رضا"));
    EXPECT_EQ(grid_tools::search(g, 0, a), outcome::done);
    EXPECT_EQ(g.current_row(), 4);
}

TEST(grid_filter, replaces_clears_and_joins_words) {
    fake_grid g(QStringLiteral("SSDBGrid1"), persian_rows());
    search_answers a;
    a.text = grid_tools::prepare_text(QStringLiteral("تهران"));
    EXPECT_EQ(grid_tools::filter(g, 3, a), outcome::done);
    EXPECT_EQ(g.row_count(), 3);
    a.text = grid_tools::prepare_text(QStringLiteral("مشهد"));
    EXPECT_EQ(grid_tools::filter(g, 3, a), outcome::done);  // replaces, does not narrow
    EXPECT_EQ(g.view(0), QStringList{QStringLiteral("احمدی رضا آقای")});
    a.text = grid_tools::prepare_text(QStringLiteral("   "));
    EXPECT_EQ(grid_tools::filter(g, 3, a), outcome::done);
    EXPECT_EQ(g.row_count(), 5);

    a.combined = true;
    a.and_words = false;
    a.text = grid_tools::prepare_text(QStringLiteral("شیراز مشهد اصفهان"));
    EXPECT_EQ(grid_tools::filter(g, 3, a), outcome::done);
    EXPECT_EQ(g.row_count(), 3);
    a.and_words = true;
    a.text = grid_tools::prepare_text(QStringLiteral("اصفهان تهران"));
    EXPECT_EQ(grid_tools::filter(g, 3, a), outcome::done);
    EXPECT_EQ(g.row_count(), 1);

    // Numeric column: equality with the number; a filter that leaves no record makes the next
    // non-blank text fail, as the column's kind cannot be read.
    a.combined = false;
    g.rs().clear_filter();
    g.rs().move_first();
    a.text = grid_tools::prepare_text(QStringLiteral("-250"));
    EXPECT_EQ(grid_tools::filter(g, 1, a), outcome::done);
    EXPECT_EQ(g.view(0), QStringList{QStringLiteral("رضایی مریم خانم")});
    a.text = grid_tools::prepare_text(QStringLiteral("999"));
    EXPECT_EQ(grid_tools::filter(g, 1, a), outcome::done);
    EXPECT_EQ(g.row_count(), 0);
    EXPECT_EQ(grid_tools::filter(g, 1, a), outcome::failed);
}

TEST(grid_sort_and_sum, sort_orders_numbers_and_sum_walks_the_filter) {
    fake_grid g(QStringLiteral("SSDBGrid7"), persian_rows());
    EXPECT_EQ(grid_tools::sort(g, 1, true), outcome::done);
    EXPECT_EQ(g.view(1), (QStringList{"-250", "0", "12", "1500", "300000"}));
    EXPECT_EQ(grid_tools::sort(g, 1, false), outcome::done);
    EXPECT_EQ(g.view(1).first(), QStringLiteral("300000"));

    g.rs().move_to(3);
    bool failed = true;
    EXPECT_EQ(grid_tools::column_sum(g, 1, &failed).decimal_text(), QString::number(301262));
    EXPECT_FALSE(failed);
    EXPECT_EQ(g.current_row(), 0);
    EXPECT_EQ(grid_tools::column_sum(g, 2, &failed).decimal_text(), QString::number(1402 + 1401 + 1403 + 1399 + 1400));  // dates add their years

    search_answers a;
    a.text = grid_tools::prepare_text(QStringLiteral("تهران"));
    fake_grid f(QStringLiteral("SSDBGrid1"), persian_rows());
    ASSERT_EQ(grid_tools::filter(f, 3, a), outcome::done);
    EXPECT_EQ(grid_tools::column_sum(f, 1).decimal_text(), QString::number(1500 + 12 + 300000));

    // An empty value stops the adding with the total so far.
    db::row_set with_null({QStringLiteral("x")}, {{1.5}, {2.0}, {QVariant()}, {4.0}});
    fake_grid n(QStringLiteral("SSDBGrid1"), with_null);
    EXPECT_EQ(grid_tools::column_sum(n, 0, &failed).decimal_text(), QStringLiteral("3.5"));
    EXPECT_TRUE(failed);

    // Unbound grids and grids past 7 are neither sorted nor summed.
    fake_grid u(QStringLiteral("SSDBGrid1"), persian_rows(), 2);
    EXPECT_EQ(grid_tools::sort(u, 1, true), outcome::nothing);
    EXPECT_EQ(grid_tools::column_sum(u, 1).decimal_text(), QString::number(0));
    fake_grid g8(QStringLiteral("SSDBGrid8"), persian_rows());
    EXPECT_EQ(grid_tools::sort(g8, 1, true), outcome::nothing);
    EXPECT_EQ(grid_tools::column_sum(g8, 1).decimal_text(), QString::number(0));
}

TEST(chart_rules, labels_values_and_workbook) {
    fake_grid g(QStringLiteral("SSDBGrid2"), persian_rows());
    g.set_current_row(3);
    chart_data d = chart_rules::collect(g, 0, 2, 3, QStringLiteral("تاريخ"));
    EXPECT_EQ(d.labels, (QStringList{"احمدی علی آقای'", "رضایی مریم خانم'", "کریمی حسن آقای'"}));
    EXPECT_EQ(d.values, (std::vector<double>{1402, 1401, 1403}));
    EXPECT_EQ(g.current_row(), 0);
    EXPECT_EQ(chart_rules::collect(g, 0, 1, 0, QString()).labels.size(), 5);  // 0: every row
    fake_grid g7(QStringLiteral("SSDBGrid7"), persian_rows());
    EXPECT_TRUE(chart_rules::collect(g7, 0, 1, 10, QString()).labels.isEmpty());
    // Amounts as the grid shows them, with digit-group commas, chart as the numbers shown.
    const struct {
        const char* cell;
        double value;
    } amounts[] = {{"1,250,000", 1250000}, {"-3,500.5", -3500.5}, {"12 عدد", 12}, {"", 0}, {"۲,۵۰۰", 2500}};
    db::row_set amount_rows({QStringLiteral("person_name"), QStringLiteral("mablag")}, {});
    for (const auto& a : amounts)
        amount_rows.add_row({QStringLiteral("x"), QString::fromUtf8(a.cell)});
    fake_grid money(QStringLiteral("SSDBGrid3"), amount_rows);
    const chart_data m = chart_rules::collect(money, 0, 1, 0, QString());
    ASSERT_EQ(m.values.size(), std::size(amounts));
    for (size_t i = 0; i < std::size(amounts); ++i) EXPECT_DOUBLE_EQ(m.values[i], amounts[i].value) << amounts[i].cell;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.xlsx"));
    ASSERT_TRUE(chart_rules::write_workbook(d, QStringLiteral("نمودار فروش"), path));
    const auto cells = test_xlsx::cells(path);
    EXPECT_EQ(test_xlsx::value(cells, QStringLiteral("A2")), QStringLiteral("تاريخ"));
    EXPECT_EQ(test_xlsx::value(cells, QStringLiteral("B1")), QStringLiteral("احمدی علی آقای'"));
    EXPECT_EQ(test_xlsx::value(cells, QStringLiteral("D2")), QStringLiteral("1403"));
    const QString chart = test_xlsx::part(path, QStringLiteral("xl/charts/chart1.xml"));
    EXPECT_TRUE(chart.contains(QStringLiteral("نمودار فروش")));
    // One series named by A2, labelled by row 1 and sized by row 2 from column B.
    EXPECT_TRUE(chart.contains(QStringLiteral("<c:f>Sheet1!$A$2</c:f>"))) << chart.toStdString();
    EXPECT_TRUE(chart.contains(QStringLiteral("<c:f>Sheet1!$B$2:$D$2</c:f>"))) << chart.toStdString();
}

// The chart's workbook goes at the program's end only as it was written: one the user changed
// and saved in the spreadsheet stays, so that his edits are not lost.
TEST(chart_rules, a_handed_workbook_changed_in_the_spreadsheet_outlives_the_program) {
    QTemporaryDir dir;
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const QString untouched = dir.filePath(QStringLiteral("a.xlsx"));
    const QString edited = dir.filePath(QStringLiteral("b.xlsx"));
    const QString same_size = dir.filePath(QStringLiteral("c.xlsx"));
    for (const QString& p : {untouched, edited, same_size}) write(p, "written");
    {
        QObject program;
        new handed_workbook(untouched, &program);
        auto* e = new handed_workbook(edited, &program);
        auto* s = new handed_workbook(same_size, &program);
        write(edited, "saved with the user's edits");
        // Saved again with as many bytes: the modification time tells.
        write(same_size, "WRITTEN");
        QFile f(same_size);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QFileInfo(same_size).lastModified().addSecs(5), QFileDevice::FileModificationTime));
        f.close();
        EXPECT_FALSE(e->unchanged());
        EXPECT_FALSE(s->unchanged());
    }
    EXPECT_FALSE(QFileInfo::exists(untouched));
    EXPECT_TRUE(QFileInfo::exists(edited));
    EXPECT_TRUE(QFileInfo::exists(same_size));
}

// The bars take the cells' values, not their display: a format that rounds or hides figures
// shows them so on the grid, the chart keeps them.
TEST(chart_rules, bars_take_the_values_the_format_rounds_for_display) {
    db::row_set rows({QStringLiteral("name"), QStringLiteral("mablag")}, {});
    rows.add_row({QStringLiteral("a"), 1250.6});
    rows.add_row({QStringLiteral("b"), 0.4});
    rows.add_row({QStringLiteral("c"), QStringLiteral("1,250")});
    fake_grid g(QStringLiteral("SSDBGrid1"), rows);
    g.set_format(1, QStringLiteral("#,###"));
    ASSERT_EQ(g.cell_text(0, 1), QStringLiteral("1,251"));
    const chart_data d = chart_rules::collect(g, 0, 1, 0, QString());
    EXPECT_EQ(d.values, (std::vector<double>{1250.6, 0.4, 1250}));
}

// A grid whose cells cannot be read past its second row.
class failing_grid : public fake_grid {
public:
    using fake_grid::fake_grid;
    QString cell_text(int row, int col) const override {
        if (row >= 2) throw std::runtime_error("row set lost");
        return fake_grid::cell_text(row, col);
    }
};

// A failure while the cells are filled is told apart from one of the file: the cells filled so
// far are saved, and the grid's redraw comes back on.
TEST(grid_export, a_failure_while_the_cells_are_filled_saves_what_was_filled) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    failing_grid g(QStringLiteral("SSDBGrid1"), persian_rows());
    bool fill_failed = false;
    QString error;
    ASSERT_TRUE(grid_export::write_workbook(g, path, &error, &fill_failed)) << error.toStdString();
    EXPECT_TRUE(fill_failed);
    EXPECT_EQ(g.redraw_calls, (QList<bool>{false, true}));
    const auto cells = test_xlsx::cells(path);
    EXPECT_EQ(test_xlsx::value(cells, QStringLiteral("D1")), QStringLiteral("person_name"));
    EXPECT_EQ(test_xlsx::value(cells, QStringLiteral("D3")), QStringLiteral("رضایی مریم خانم"));
    EXPECT_TRUE(test_xlsx::value(cells, QStringLiteral("D4")).isEmpty());

    fake_grid whole(QStringLiteral("SSDBGrid1"), persian_rows());
    ASSERT_TRUE(grid_export::write_workbook(whole, path, &error, &fill_failed));
    EXPECT_FALSE(fill_failed);
    // A file that cannot be written is the other failure.
    EXPECT_FALSE(grid_export::write_workbook(whole, dir.filePath(QStringLiteral("none/book.xlsx")), &error, &fill_failed));
    EXPECT_FALSE(fill_failed);
}

// A grid showing the first rows of a longer list that it reads again page by page: its cells
// are those of the rows shown, its pages are made afresh for each walk (as a book's reads make
// them) and counted.
class paged_grid : public fake_grid {
public:
    paged_grid(const db::row_set& whole, int shown, int page)
        : fake_grid(QStringLiteral("SSDBGrid1"), first_rows(whole, shown)), whole_(whole), page_(page) {}
    bool walks_pages() const override { return true; }
    bool walk_pages(const std::function<bool(const db::row_set&)>& each) override {
        for (int from = 0; from < whole_.record_count(); from += page_) {
            ++pages;
            if (!each(first_rows(whole_, page_, from))) return false;
        }
        return true;
    }
    QString shown_text(int col, const QString& stored) const override {
        if (stored.isEmpty() || column(col).format.isEmpty()) return stored;
        return QLocale(QLocale::English).toString(stored.toDouble(), 'f', 0);
    }
    QString cell_text(int row, int col) const override {
        ++cells_read;
        return fake_grid::cell_text(row, col);
    }
    static db::row_set first_rows(const db::row_set& rows, int count, int from = 0) {
        std::vector<QVector<QVariant>> out;
        for (int r = from; r < std::min(rows.record_count(), from + count); ++r) out.push_back(rows.row_at(r));
        return db::row_set(rows.columns(), std::move(out));
    }
    int pages = 0;
    mutable int cells_read = 0;

private:
    db::row_set whole_;
    int page_;
};

// A long list read again page by page is written as its pages come: the same sheet, cell for
// cell, as the list read whole into the grid first (visible columns in the sheet's order, a
// number column formatted, a hidden column left out), and none of it from the rows the grid holds.
TEST(grid_export, a_list_read_again_page_by_page_writes_the_sheet_of_the_whole_list) {
    db::row_set rows = persian_rows();
    rows.add_row({QStringLiteral("نادری"), QVariant(), QString(), QStringLiteral("قم")});
    QTemporaryDir dir;
    const QString whole_path = dir.filePath(QStringLiteral("whole.xlsx"));
    const QString paged_path = dir.filePath(QStringLiteral("paged.xlsx"));
    fake_grid whole(QStringLiteral("SSDBGrid1"), rows);
    paged_grid paged(rows, 2, 4);
    for (fake_grid* g : {static_cast<fake_grid*>(&whole), static_cast<fake_grid*>(&paged)}) {
        g->set_format(1, QStringLiteral("#,###"));
        g->hide(3);
    }
    ASSERT_TRUE(grid_export::write_workbook(whole, whole_path));
    bool fill_failed = true;
    ASSERT_TRUE(grid_export::write_workbook(paged, paged_path, nullptr, &fill_failed));
    EXPECT_FALSE(fill_failed);
    EXPECT_EQ(paged.pages, 2);
    EXPECT_EQ(paged.cells_read, 0);
    const auto a = io::read_xlsx(whole_path), b = io::read_xlsx(paged_path);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->size(), 1u);
    ASSERT_EQ(b->size(), 1u);
    const std::vector<io::xlsx_row>& expected = a->front().rows;
    const std::vector<io::xlsx_row>& got = b->front().rows;
    ASSERT_EQ(expected.size(), size_t(rows.record_count() + 1));
    ASSERT_EQ(got.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r) {
        EXPECT_EQ(got[r].number, expected[r].number);
        EXPECT_EQ(got[r].cells, expected[r].cells) << r;
    }
    EXPECT_EQ(got[1].cells, (QStringList{QStringLiteral("1402/05/17"), QStringLiteral("1,500"),
                                         QStringLiteral("احمدی علی آقای")}));
}

// A list longer than a sheet is written to the sheet's last row and told as cut, read no further.
TEST(grid_export, a_list_longer_than_a_sheet_is_told_as_cut) {
    db::row_set rows({QStringLiteral("serial")}, {});
    constexpr int page = 50000;
    for (int i = 0; i < page; ++i) rows.add_row({i});
    // Every walk hands the same page again, as many times as it is asked: an endless list.
    class endless : public paged_grid {
    public:
        using paged_grid::paged_grid;
        bool walk_pages(const std::function<bool(const db::row_set&)>& each) override {
            for (;;) {
                ++pages;
                if (!each(page_of)) return false;
            }
        }
        db::row_set page_of;
    } list(rows, 2, page);
    list.page_of = rows;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xlsx"));
    bool fill_failed = false;
    ASSERT_TRUE(grid_export::write_workbook(list, path, nullptr, &fill_failed));
    EXPECT_TRUE(fill_failed);
    EXPECT_EQ(list.pages, (io::xlsx_writer::sheet_rows - 1) / page + 1);
    const auto sheets = io::read_xlsx(path);
    ASSERT_TRUE(sheets);
    ASSERT_EQ(sheets->front().rows.size(), size_t(io::xlsx_writer::sheet_rows));
    EXPECT_EQ(sheets->front().rows.back().number, io::xlsx_writer::sheet_rows);
}

// The XML row set of a list read again page by page is the file of the whole list, byte for byte:
// its columns' types and widths from every page, every row, and nothing of it read from the grid.
TEST(grid_export, a_list_read_again_page_by_page_writes_the_xml_of_the_whole_list) {
    db::row_set rows = persian_rows();
    // The longest name and the first value of a column come on the second page.
    rows.add_row({QStringLiteral("نادری محمد حسین آقای بزرگ"), QVariant(), QString(), QStringLiteral("قم")});
    db::row_set late({QStringLiteral("person_name"), QStringLiteral("mandeh")}, {});
    late.add_row({QStringLiteral("a"), QVariant()});
    late.add_row({QStringLiteral("b"), QVariant()});
    late.add_row({QStringLiteral("c"), qlonglong(7)});
    QTemporaryDir dir;
    for (const db::row_set& list : {rows, late}) {
        const QString whole_path = dir.filePath(QStringLiteral("whole.xml"));
        const QString paged_path = dir.filePath(QStringLiteral("paged.xml"));
        QFile::remove(whole_path);
        QFile::remove(paged_path);
        fake_grid whole(QStringLiteral("SSDBGrid1"), list);
        paged_grid paged(list, 1, 2);
        ASSERT_TRUE(grid_export::write_xml(whole, whole_path));
        ASSERT_TRUE(grid_export::write_xml(paged, paged_path));
        EXPECT_EQ(paged.pages, 2 * ((list.record_count() + 1) / 2));  // read twice
        QFile a(whole_path), b(paged_path);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray expected = a.readAll();
        EXPECT_EQ(b.readAll(), expected);
        EXPECT_TRUE(expected.startsWith("<xml"));
        EXPECT_TRUE(expected.endsWith("</xml>\n"));
    }
}
