// The monthly comparisons of items, centres and buyers offscreen, on both back-ends, against the
// book fixture (book_fixture.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QTabWidget>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "../masterdata/masterdata_fixture.h"
#include "book_screen_test.h"
#include "library/print_layouts.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/db/connection.h"
#include "platform/report/layout_store.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/described/cardex/cardex_part_screen.h"
#include "reports/layout_printing.h"
#include "reports/report_screens.h"
#include "reports/described/month_comparison/scale_month_screen.h"
#include "reports/described/sale_analysis/sale_analysis_screen.h"
#include "reports/described/item_turnover/turn_part_screen.h"
#include "reports/described/place_turnover/turn_place_screen.h"
#include "report_screen_test.h"
#include "keyed_stub.h"

using namespace Qt::StringLiterals;

namespace {

using reports::report_side;

class month_comparison_test : public test_db::book_screen_test {};

using test_db::texts_of;

// The monthly comparison per centre opens computed; the chart of the current row holds the
// centre's twelve monthly amounts whichever half the grid shows.
TEST_P(month_comparison_test, centre_month_comparison_charts_the_current_row) {
    auto* screen = new reports::scale_month_screen(s, reports::scale_month_kind::center);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 1);  // centre 01: invoice 1 (month 1) and invoice 2 (month 2)
    EXPECT_EQ(screen->grid(1)->source().value_at(0, u"month2_1"_s).toString(), u"4800"_s);
    // The name and code columns show the centre's name and code.
    EXPECT_EQ(screen->grid(1)->text(0, u"number"_s).trimmed(), u"01"_s);
    EXPECT_FALSE(screen->grid(1)->text(0, u"name"_s).trimmed().isEmpty());
    EXPECT_EQ(screen->grid(1)->text(0, u"name"_s).trimmed(), screen->grid(1)->source().text_at(0, u"center_name"_s).trimmed());
    // No row is chosen after the run: the labels show the first row's year totals.
    EXPECT_EQ(screen->findChild<QLabel*>(u"sum_quantity"_s)->text(), u"6.5"_s);
    EXPECT_EQ(screen->findChild<QLabel*>(u"sum_amount"_s)->text(), u"11,800"_s);
    screen->show_half(false);
    EXPECT_EQ(screen->grid(1)->source().value_at(0, u"month2_1"_s).toString(), u"0"_s);  // August
    const QString path = screen->chart_workbook();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    QFile::remove(path);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// The item comparison: its two returns boxes clear each other, a run leaves the columns where the
// user moved them, and the print shows the code pattern as typed beside the class and group
// captions of its header.
TEST_P(month_comparison_test, item_month_comparison_keeps_moved_columns_and_prints_the_pattern_as_typed) {
    masterdata_test::create_tables(conn(), {u"tittle_report"_s});
    auto* screen = new reports::scale_month_screen(s, reports::scale_month_kind::sale_item);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    auto* with_returns = screen->findChild<QCheckBox*>(u"mby_pass"_s);
    auto* only_returns = screen->findChild<QCheckBox*>(u"mby_pass_only"_s);
    ASSERT_TRUE(with_returns && only_returns);
    with_returns->setChecked(true);
    only_returns->setChecked(true);
    EXPECT_FALSE(with_returns->isChecked());
    with_returns->setChecked(true);
    EXPECT_FALSE(only_returns->isChecked());
    with_returns->setChecked(false);

    ASSERT_TRUE(QFile::exists(QDir(s.layout_report_folder).filePath(u"sale_scale_month.grd"_s)));
    screen->grid(1)->move_column(u"name"_s, 0);
    screen->findChild<QLineEdit*>(u"mnum_part"_s)->setText(u" P% "_s);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 3);
    EXPECT_EQ(screen->grid(1)->visual_order().value(0), u"name"_s);

    const reports::grid_layout* layout = nullptr;
    for (const reports::grid_layout& l : reports::report_grid_layouts())
        if (l.layout == u"SALE_scale_month_REP"_s) layout = &l;
    ASSERT_NE(layout, nullptr);
    const report::report_document doc = reports::render_grid_layout(screen, *layout);
    EXPECT_EQ(texts_of(doc, u"mnum_part"_s), QStringList{u" P% "_s});
    EXPECT_EQ(texts_of(doc, u"Label22"_s), QStringList{u":گروه كالا"_s});
    EXPECT_EQ(texts_of(doc, u"Label21"_s), QStringList{u":طبقه كالا "_s});
    screen->close();
}

// The buyers' monthly comparison prints an amount of the first six months with its fraction, and a
// whole one without a point, and sums those months with their fractions: buyer 1001 has 7,000 in
// month 1, buyer 1002 4,800.5 in month 2.
TEST_P(month_comparison_test, buyer_month_comparison_prints_a_fraction_only_where_there_is_one) {
    masterdata_test::create_tables(conn(), {u"tittle_report"_s});
    conn().exec(u"UPDATE sale_book_radif SET amount = ? WHERE serial = 2 AND no_sanad = 1 AND radif = 2"_s, {u"1500.5"_s});
    auto* screen = new reports::scale_month_screen(s, reports::scale_month_kind::person);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 2);
    const reports::grid_layout* layout = nullptr;
    for (const reports::grid_layout& l : reports::report_grid_layouts())
        if (l.layout == u"SALE_scale_month_person_REP"_s) layout = &l;
    ASSERT_NE(layout, nullptr);
    const report::report_document doc = reports::render_grid_layout(screen, *layout);
    EXPECT_TRUE(texts_of(doc, u"month1"_s).contains(u"7,000"_s)) << texts_of(doc, u"month1"_s).join(u'|').toStdString();
    EXPECT_TRUE(texts_of(doc, u"month2"_s).contains(u"4,800.5"_s)) << texts_of(doc, u"month2"_s).join(u'|').toStdString();
    // The sums of those six places keep their fractions too.
    EXPECT_EQ(texts_of(doc, u"GrandSum3"_s), QStringList{u"4,800.5"_s});
    screen->close();
}

ZAVLIN_BOTH_BACKENDS(month_comparison_test);

}  // namespace
