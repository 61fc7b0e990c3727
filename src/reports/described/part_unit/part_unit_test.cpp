// The sales in the items' units on both back-ends, over the book fixture (book_fixture.h) plus:
//   a return of this year's sale (kind 7, 1403/03/05) P1 -1
//   invoice 4 (1403/03/10) P1 1.5, and invoice 5 (1403/03/12) cancelled, P1 9
// Units: P1 is counted in cartons of 12 and packs of 4; P3 has a sack without a factor; P2 has no
// secondary unit and is not listed. P1 up to the year's end: 2 + 3 + 1.5 = 6.5, with the kind-7
// return 5.5.
#include <gtest/gtest.h>

#include <QBrush>
#include <QCheckBox>

#include "library/screen_registry.h"
#include "masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/jalali_date_edit.h"
#include "report_screen_test.h"
#include "reports/book_fixture.h"
#include "reports/described/part_unit/part_unit_query.h"
#include "reports/described_report.h"
#include "reports/layout_printing.h"
#include "reports/report_screens.h"

using namespace Qt::StringLiterals;

namespace {

using reports::turn_filters;

class part_unit_test : public test_db::report_screen_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        db::connection& c = conn();
        book_test::create_tables(c);
        book_test::create_serial_table(c);
        masterdata_test::create_tables(c, {u"stock_part_mix"_s, u"tittle_report"_s});
        book_test::fill_book(c);
        add_document(1, 7, u"1403/03/05"_s, 0, u"P1"_s, -1);
        add_document(4, 1, u"1403/03/10"_s, 0, u"P1"_s, 1.5);
        add_document(5, 1, u"1403/03/12"_s, 1, u"P1"_s, 9);
        c.exec(u"UPDATE stock_part SET unit1 = 'كارتن', zarib1 = 12, unit2 = 'بسته', zarib2 = 4 WHERE number = 'P1'"_s);
        c.exec(u"UPDATE stock_part SET unit1 = 'كيسه', zarib1 = 0 WHERE number = 'P3'"_s);
    }
    // A final sales document of company 1 (buyer 1002, warehouse 1) with one line.
    void add_document(qint64 serial, int kind, const QString& date, int cancelled, const QString& part,
                      double quantity) {
        conn().exec(
            u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, person, stock, center, company) "
            "VALUES (?, ?, ?, ?, 1, ?, '1002', '1', '01', 1)"_s.arg(conn().sql().quote(u"date"_s)),
            {serial, kind, QString::number(serial), date, cancelled});
        add_line(serial, kind, 1, part, quantity);
    }
    void add_line(qint64 serial, int kind, int radif, const QString& part, double quantity) {
        conn().exec(
            u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, "
            "sum_takhfif_row, sum_mandeh, company) SELECT ?, ?, ?, %1, ?, ?, 1000, ?, 0, ?, 1 FROM sale_book "
            "WHERE serial = ? AND no_sanad = ? AND company = 1"_s.arg(conn().sql().quote(u"date"_s)),
            {serial, kind, radif, part, quantity, quantity * 1000, quantity * 1000, serial, kind});
    }
    static turn_filters to_year_end() {
        turn_filters f;
        f.date_to = u"1403/12/29"_s;
        return f;
    }
};

TEST_P(part_unit_test, secondary_units_divide_the_main_quantity_by_each_factor_exactly) {
    turn_filters f = to_year_end();
    db::row_set r = reports::run_part_units(conn(), 1, f, false);
    ASSERT_EQ(r.record_count(), 2);
    EXPECT_EQ(r.text_at(0, u"part"_s), u"P1"_s);
    EXPECT_EQ(r.text_at(0, u"inv_unit"_s), u"6.5"_s);
    EXPECT_EQ(r.text_at(0, u"unit1"_s), u"كارتن"_s);
    EXPECT_EQ(r.text_at(0, u"inv_unit1"_s), u"0.541667"_s);  // 6.5 / 12
    EXPECT_EQ(r.text_at(0, u"inv_unit2"_s), u"1.625"_s);
    EXPECT_EQ(r.text_at(1, u"inv_unit"_s), u"0.5"_s);
    EXPECT_TRUE(r.value_at(1, u"inv_unit1"_s).isNull());  // no factor: nothing to divide by
    r = reports::run_part_units(conn(), 1, f, true);
    EXPECT_EQ(r.text_at(0, u"inv_unit"_s), u"5.5"_s);
    EXPECT_EQ(r.text_at(0, u"inv_unit1"_s), u"0.458333"_s);
    EXPECT_EQ(r.text_at(0, u"inv_unit2"_s), u"1.375"_s);
    f.date_to = u"1403/02/01"_s;
    r = reports::run_part_units(conn(), 1, f, false);
    ASSERT_EQ(r.record_count(), 1);
    EXPECT_EQ(r.text_at(0, u"inv_unit2"_s), u"0.5"_s);  // 2 / 4
}

// The lines of the items with a unit are read by their code when they are a small share of the
// book (many lines of P2, which has no unit, make them so) and with the whole year otherwise: both
// give the same rows. A second item row of P3 under another name has a row of its own after the
// first, both summing P3's lines; with no item left with a unit there is no row. (The warehouse's
// few documents are read with their lines.)
TEST_P(part_unit_test, the_lines_read_by_code_and_with_the_year_give_the_same_rows) {
    db::connection& c = conn();
    c.exec(
        u"INSERT INTO stock_part (number, %1, unit, unit1, zarib1, company) VALUES ('P3', 'مهره ريز', 'عدد', "
        "'جعبه', 0.25, 1)"_s.arg(c.sql().quote(u"name"_s)));
    struct read_case {
        QString date_to, stock;
        bool with_returns;
        std::vector<std::vector<QString>> rows;  // part, part_name, inv_unit, inv_unit1, inv_unit2 ("-": none)
    };
    const std::vector<read_case> cases{
        {u"1403/12/29"_s,
         QString(),
         false,
         {{u"P1"_s, u"پيچ"_s, u"6.5"_s, u"0.541667"_s, u"1.625"_s},
          {u"P3"_s, u"مهره"_s, u"0.5"_s, u"-"_s, u"-"_s},
          {u"P3"_s, u"مهره ريز"_s, u"0.5"_s, u"2"_s, u"-"_s}}},
        {u"1403/12/29"_s,
         QString(),
         true,
         {{u"P1"_s, u"پيچ"_s, u"5.5"_s, u"0.458333"_s, u"1.375"_s},
          {u"P3"_s, u"مهره"_s, u"0.5"_s, u"-"_s, u"-"_s},
          {u"P3"_s, u"مهره ريز"_s, u"0.5"_s, u"2"_s, u"-"_s}}},
        {u"1403/02/01"_s, QString(), false, {{u"P1"_s, u"پيچ"_s, u"2"_s, u"0.166667"_s, u"0.5"_s}}},
        {u"1403/12/29"_s,
         u"2"_s,
         false,
         {{u"P1"_s, u"پيچ"_s, u"3"_s, u"0.25"_s, u"0.75"_s},
          {u"P3"_s, u"مهره"_s, u"0.5"_s, u"-"_s, u"-"_s},
          {u"P3"_s, u"مهره ريز"_s, u"0.5"_s, u"2"_s, u"-"_s}}},
    };
    auto check = [&] {
        for (const read_case& k : cases) {
            SCOPED_TRACE(
                (k.date_to + u' ' + k.stock + (k.with_returns ? u" with returns"_s : QString())).toStdString());
            turn_filters f;
            f.date_to = k.date_to;
            f.stock = k.stock;
            const db::row_set r = reports::run_part_units(c, 1, f, k.with_returns);
            ASSERT_EQ(r.record_count(), int(k.rows.size()));
            for (int i = 0; i < r.record_count(); ++i) {
                int at = 0;
                for (const QString& column :
                     {u"part"_s, u"part_name"_s, u"inv_unit"_s, u"inv_unit1"_s, u"inv_unit2"_s}) {
                    const QString& want = k.rows[size_t(i)][size_t(at++)];
                    const QVariant v = r.value_at(i, column);
                    EXPECT_EQ(v.isNull() ? u"-"_s : v.toString(), want) << i << ' ' << column.toStdString();
                }
            }
        }
    };
    {
        SCOPED_TRACE("with the year");
        check();
    }
    add_document(6, 1, u"1403/04/01"_s, 0, u"P2"_s, 1);
    for (int radif = 2; radif <= 100; ++radif) add_line(6, 1, radif, u"P2"_s, 1);
    {
        SCOPED_TRACE("by code");
        check();
    }
    c.exec(u"UPDATE stock_part SET unit1 = ' '"_s);
    EXPECT_EQ(reports::run_part_units(c, 1, to_year_end(), true).record_count(), 0);
}

// The screen shows each figure in its pattern, a figure without a unit empty, and a row whose
// quantity is below zero (more returned than sold, counted with the returns) red without its sign.
TEST_P(part_unit_test, the_screen_shows_a_returned_row_red_without_its_sign_and_an_empty_unit_empty) {
    add_line(1, 7, 2, u"P3"_s, -2);  // P3: 0.5 sold, 2 returned
    conn().exec(u"INSERT INTO stock_stock (serial, name, company) VALUES ('3', '  انبار  سه ', 1)"_s);
    use_test_session();
    reports::register_report_screens();
    auto* screen = qobject_cast<reports::described_report*>(screen_registry::create(u"sale_part_unit"_s, nullptr));
    ASSERT_NE(screen, nullptr);
    screen->show();
    screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->set_date_text(u"1403/12/29"_s);
    screen->findChild<QCheckBox*>(u"mby_pass"_s)->setChecked(true);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(test_db::wait_run(screen), std::optional<bool>(true));
    widgets::data_grid* g = screen->grid(1);
    ASSERT_EQ(g->row_count(), 2);
    auto cell = [g](int row, const QString& column, int role) {
        return g->model()->index(row, g->column_names().indexOf(column)).data(role);
    };
    struct shown_case {
        int row;
        QString column, text;
    };
    for (const shown_case& c : std::vector<shown_case>{{0, u"inv_unit"_s, u"5.5"_s},
                                                       {0, u"inv_unit1"_s, u"0.46"_s},
                                                       {0, u"inv_unit2"_s, u"1.38"_s},
                                                       {1, u"inv_unit"_s, u"1.5"_s},
                                                       {1, u"inv_unit1"_s, QString()},
                                                       {1, u"inv_unit2"_s, QString()}}) {
        SCOPED_TRACE((c.column + u' ' + QString::number(c.row)).toStdString());
        EXPECT_EQ(cell(c.row, c.column, Qt::DisplayRole).toString(), c.text);
    }
    EXPECT_EQ(cell(1, u"part_name"_s, Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_NE(cell(0, u"part_name"_s, Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    // The warehouse list shows the code, then the name.
    std::vector<std::pair<QString, QString>> shown;
    for (const widgets::grid_column& c : screen->findChild<widgets::lookup_combo*>(u"stock_list"_s)->list().columns())
        if (c.visible) shown.emplace_back(c.name, c.caption);
    EXPECT_EQ(shown, (std::vector<std::pair<QString, QString>>{{u"serial"_s, u"كد انبار"_s}, {u"name"_s, u"نام انبار"_s}}));
    // and each name without the blanks around it
    db::row_set& stocks = screen->findChild<widgets::lookup_combo*>(u"stock_list"_s)->rows();
    QStringList names;
    for (int i = 0; i < stocks.record_count(); ++i)
        if (stocks.value_at(i, u"serial"_s).toString().trimmed() == u"3"_s) names << stocks.value_at(i, u"name"_s).toString();
    EXPECT_EQ(names, QStringList{u"انبار  سه"_s});
    screen->close();
}

// Both printouts head the page with the screen's one date and its filters, and print each row
// right to left as code, name, then the second unit, the first and the main one, each after its
// quantity.
TEST_P(part_unit_test, the_printout_heads_its_page_with_the_to_date_and_runs_from_the_second_unit_to_the_main) {
    masterdata_test::create_tables(conn(), {u"tittle_report"_s});
    use_test_session();
    reports::register_report_screens();
    for (const char* name : {"sale_part_unit", "kharid_part_unit"}) {
        SCOPED_TRACE(name);
        const bool sale = name[0] == 's';
        if (!sale) book_test::fill_purchases(conn());
        conn().exec(u"UPDATE stock_part SET unit1 = 'كارتن', zarib1 = 12 WHERE number = 'P1'"_s);
        auto* screen =
            qobject_cast<reports::described_report*>(screen_registry::create(QString::fromLatin1(name), nullptr));
        ASSERT_NE(screen, nullptr);
        screen->show();
        screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->set_date_text(u"1403/12/29"_s);
        ASSERT_TRUE(screen->calculate());
        ASSERT_EQ(test_db::wait_run(screen), std::optional<bool>(true));
        ASSERT_GT(screen->grid(1)->row_count(), 0);
        const reports::grid_layout* layout = nullptr;
        for (const reports::grid_layout& l : reports::report_grid_layouts())
            if (l.layout == (sale ? u"SALE_PART_unit_REP"_s : u"KHARID_PART_unit_REP"_s)) layout = &l;
        ASSERT_NE(layout, nullptr);
        const report::report_document doc = reports::render_grid_layout(screen, *layout);
        ASSERT_FALSE(doc.pages.empty());
        EXPECT_EQ(test_db::texts_of(doc, u"MDATE1"_s), QStringList{u"1403/12/29"_s});
        EXPECT_EQ(test_db::texts_of(doc, u"MSTOCK"_s), QStringList{u"كليه انبارها"_s});
        EXPECT_EQ(test_db::texts_of(doc, u"MPART_MIX"_s), QStringList{u"بدون مجموع كالا"_s});
        EXPECT_TRUE(test_db::texts_of(doc, u"mnum_part"_s).isEmpty());
        // The header's labels and the first row's cells, right to left.
        std::vector<std::pair<double, QString>> heads, labels;
        for (const report::page_item& i : doc.pages.front().items) {
            if (i.kind != report::item_kind::text) continue;
            if (i.name.startsWith(u"Head"_s)) heads.emplace_back(-i.box.left(), i.text);
            if (i.name.startsWith(u"Label2"_s)) labels.emplace_back(-i.box.left(), i.text);
        }
        std::sort(heads.begin(), heads.end());
        QStringList shown;
        for (const auto& h : heads) shown << h.second;
        EXPECT_EQ(shown, (QStringList{u"رديف"_s, u"كد كالا"_s, u"نام كالا"_s, u"تعداد"_s, u"واحد 2"_s, u"تعداد"_s,
                                      u"واحد 1"_s, u"تعداد"_s, u"واحد اصلي"_s}));
        QStringList captions;
        for (const auto& l : labels) captions << l.second;
        EXPECT_TRUE(captions.contains(u": انبار كالا"_s)) << captions.join(u'|').toStdString();
        // The first row's quantity in the main unit stands after that unit, at the left end.
        double unit_left = 0, unit2_left = 0, inv_left = 0;
        for (const report::page_item& i : doc.pages.front().items) {
            if (i.name == u"Field2"_s && unit_left == 0) unit_left = i.box.left();
            if (i.name == u"Field6"_s && unit2_left == 0) unit2_left = i.box.left();
            if (i.name == u"inv_unit"_s && inv_left == 0) inv_left = i.box.left();
        }
        EXPECT_LT(unit_left, inv_left);
        EXPECT_LT(inv_left, unit2_left);
        screen->close();
    }
}

ZAVLIN_BOTH_BACKENDS(part_unit_test);

}  // namespace
