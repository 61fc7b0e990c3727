// The turnovers by warehouse, person and centre offscreen, on both back-ends, against the book
// fixture (book_fixture.h), and their layouts.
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

class place_turnover_test : public test_db::book_screen_test {};

using test_db::texts_of;

// Sales by buyer over the year: 1001 (invoice 1: 3 / 7000) and 1002 (invoice 2: 3.5 / 4800);
// the letter list shows the buyers filed under a letter, the totals stay those of the run, and
// the printout prints the rows shown.
TEST_P(place_turnover_test, buyer_turnover_filters_by_letter_and_prints_the_rows_shown) {
    masterdata_test::create_tables(conn(), {u"tittle_report"_s});
    conn().exec(u"UPDATE file_person SET char_name = 'ا', no_person = 1 WHERE serial = '1001'"_s);
    conn().exec(u"UPDATE file_person SET char_name = 'ر', no_person = 1 WHERE serial = '1002'"_s);
    auto* screen = new reports::turn_place_screen(s, report_side::sale, reports::turn_key::person);
    screen->show();
    set_year(screen);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 2);
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"11,800"_s);
    EXPECT_EQ(screen->total_label(u"sum_quantity"_s)->text(), u"6.5"_s);
    screen->filter_letter(u"ر"_s);
    ASSERT_EQ(screen->grid(1)->row_count(), 1);
    EXPECT_EQ(screen->grid(1)->source().value_at(0, u"person"_s).toString(), u"1002"_s);
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"11,800"_s);

    const reports::grid_layout* layout = nullptr;
    for (const reports::grid_layout& l : reports::report_grid_layouts()) {
        // Every layout is declared to the print command and has its design.
        EXPECT_TRUE(print_layouts::has(l.layout)) << l.layout.toStdString();
        EXPECT_TRUE(report::has_builtin_layout(l.layout)) << l.layout.toStdString();
        // The design reads, and its fill finds the title, the row number and the footer sums.
        const report::loaded_layout loaded = report::load_layout(l.layout, QString(), false);
        EXPECT_TRUE(loaded.design.find_control(u"Label11"_s) && loaded.design.find_control(u"radif"_s) &&
                    loaded.design.find_control(u"PageNum1"_s))
            << l.layout.toStdString();
        for (const QString& f : l.whole_or_fraction)
            EXPECT_NE(loaded.design.find_control(f), nullptr) << l.layout.toStdString() << " " << f.toStdString();
        if (l.layout == u"SALE_turn_person_REP"_s) layout = &l;
    }
    ASSERT_NE(layout, nullptr);
    const report::report_document doc = reports::render_grid_layout(screen, *layout);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(texts_of(doc, u"name_text"_s), QStringList{u"رضايي مينا"_s});
    EXPECT_EQ(texts_of(doc, u"GrandSum3"_s), QStringList{u"3.5"_s});  // the quantity within the period
    EXPECT_EQ(texts_of(doc, u"GrandSum4"_s), QStringList{u"4,800"_s});
    EXPECT_EQ(texts_of(doc, u"MDATE1"_s), QStringList{u"1403/01/01"_s});
    EXPECT_EQ(texts_of(doc, u"MSTOCK"_s), QStringList{u"كليه انبارها"_s});
    // A new run shows every buyer again; the letter list stays on the letter chosen.
    widgets::data_grid* letters = screen->grid(3);
    ASSERT_NE(letters, nullptr);
    letters->set_current(2, u"letter"_s);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 2);
    EXPECT_EQ(letters->current_row(), 2);
    screen->close();
}

// The per-warehouse and per-centre layouts print the class and the group filters of their screens
// and no other filter field.
TEST(turnover_place_layouts, print_only_the_class_and_group_filters) {
    for (const char* name : {"SALE_TURN_stock_REP", "kharid_TURN_stock_REP", "SALE_TURN_CENTER_REP"}) {
        SCOPED_TRACE(name);
        const report::loaded_layout loaded = report::load_layout(QString::fromLatin1(name), QString(), false);
        for (const char* control : {"MDATE1", "MDATE2", "MTABAG", "MGROUP"})
            EXPECT_NE(loaded.design.find_control(QString::fromLatin1(control)), nullptr) << control;
        for (const char* control : {"MSTOCK", "mnum_part", "mpart_mix", "Label25"})
            EXPECT_EQ(loaded.design.find_control(QString::fromLatin1(control)), nullptr) << control;
    }
}

ZAVLIN_BOTH_BACKENDS(place_turnover_test);

}  // namespace
