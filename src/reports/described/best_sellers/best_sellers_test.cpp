// The rankings and the stock values offscreen, on both back-ends, against the fixture of
// profit_fixture.h.
#include "reports/described/best_sellers/sale_best_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

#include "library/print_layouts.h"
#include "masterdata/masterdata_fixture.h"
#include "platform/report/layout_store.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "reports/profit_printing.h"
#include "reports/profit_screen_test.h"

using namespace Qt::StringLiterals;

namespace {

using sale_best_test = test_db::profit_screen_test;

TEST_P(sale_best_test, rankings_keep_the_typed_number_of_rows_and_print) {
    auto* screen = open_for_year<reports::sale_best_screen>(reports::sale_best_screen::kind::parts);
    EXPECT_EQ(screen->grid(1)->row_count(), 3);
    auto* number = screen->findChild<QLineEdit*>(u"number"_s);
    number->setText(u"1.6"_s);
    emit number->editingFinished();
    EXPECT_EQ(number->text(), u"2"_s);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 2);
    reports::profit_print_texts t;
    const QStringList drawn = texts(reports::print_profit(u"SALE_best_part_REP"_s, screen->grid(1)->source(), t, s).document);
    EXPECT_EQ(drawn.count(u"4"_s), 2);  // page and running sums of the quantities
    EXPECT_TRUE(print_layouts::has(u"sale_inv_stock_price_REP"_s));
}

// The items' ranking keeps its grid layout in "sale_best_part.grd", and reads one saved as
// "sale_best_Part.grd"; the buyers' in "sale_best_person.grd". An item named "0" shows an empty
// name; the count box is left-aligned while it has the focus.
TEST_P(sale_best_test, rankings_keep_their_layout_files_and_blank_a_zero_name) {
    using kind = reports::sale_best_screen::kind;
    conn().exec(u"UPDATE stock_part SET name = ' 0 ' WHERE number = 'P2'"_s);
    s.layout_report_folder = QDir(database().folder()).filePath(u"grd_best"_s);
    auto* screen = open_for_year<reports::sale_best_screen>(kind::parts);
    const QDir folder(s.layout_report_folder);
    EXPECT_EQ(folder.entryList({u"sale_best_*"_s}, QDir::Files), QStringList{u"sale_best_part.grd"_s});
    widgets::data_grid* g = screen->grid(1);
    int named = 0;
    for (int row = 0; row < g->row_count(); ++row) {
        const QString shown =
            g->model()->index(row, g->column_names().indexOf(u"part_name"_s)).data(Qt::DisplayRole).toString();
        const QString part = g->source().text_at(row, u"part"_s).trimmed();
        EXPECT_EQ(shown.trimmed().isEmpty(), part == u"P2"_s) << part.toStdString();
        named += part == u"P2"_s;
    }
    EXPECT_EQ(named, 1);
    // The row-count caption and its box stand as designed, never filled.
    ASSERT_TRUE(screen->findChild<QLabel*>(u"Label2"_s) && screen->findChild<QLabel*>(u"rec_count"_s));
    EXPECT_EQ(screen->findChild<QLabel*>(u"Label2"_s)->text(), u"تعداد رديف"_s);
    EXPECT_EQ(screen->findChild<QLabel*>(u"rec_count"_s)->text(), u"radif"_s);
    auto* number = screen->findChild<QLineEdit*>(u"number"_s);
    // Entered, the count shows as a whole number.
    number->setText(u"2.6"_s);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(number, &in);
    EXPECT_EQ(number->text(), u"3"_s);
    EXPECT_TRUE(number->alignment() & Qt::AlignLeft);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(number, &out);
    EXPECT_TRUE(number->alignment() & Qt::AlignRight);
    // A layout saved under the screen's name is the items' layout.
    const QString other = QDir(database().folder()).filePath(u"grd_old"_s);
    ASSERT_TRUE(QDir().mkpath(other));
    const int width = g->column(u"part_name"_s).width + 41;
    g->set_column_width(u"part_name"_s, width);
    ASSERT_TRUE(g->save_layout(QDir(other).filePath(u"sale_best_Part.grd"_s)).ok);
    screen->close();
    s.layout_report_folder = other;
    auto* again = open_for_year<reports::sale_best_screen>(kind::parts);
    EXPECT_EQ(again->grid(1)->column(u"part_name"_s).width, width);
    EXPECT_EQ(QDir(other).entryList({u"sale_best_*"_s}, QDir::Files), QStringList{u"sale_best_Part.grd"_s});
    again->close();
    s.layout_report_folder = QDir(database().folder()).filePath(u"grd_best"_s);
    open_for_year<reports::sale_best_screen>(kind::persons)->close();
    EXPECT_EQ(folder.entryList({u"sale_best_*"_s}, QDir::Files),
              (QStringList{u"sale_best_part.grd"_s, u"sale_best_person.grd"_s}));
}

// The printed ranking keeps the run's order and rows, also after the grid has been sorted and
// filtered: its row numbers are the ranks.
TEST_P(sale_best_test, the_printed_ranking_keeps_its_order_whatever_the_grid_shows) {
    masterdata_test::create_tables(conn(), {u"tittle_report"_s});
    auto* screen = open_for_year<reports::sale_best_screen>(reports::sale_best_screen::kind::parts);
    widgets::data_grid* g = screen->grid(1);
    ASSERT_EQ(g->row_count(), 3);
    QStringList ranked;
    for (int i = 0; i < 3; ++i) ranked << g->source().text_at(i, u"part"_s);
    EXPECT_EQ(ranked.first(), u"P1"_s);
    g->source().sort(u"part"_s, false);
    g->refresh_bound();
    QStringList shown;
    for (int i = 0; i < g->row_count(); ++i) shown << g->source().text_at(i, u"part"_s);
    ASSERT_NE(shown, ranked);
    ASSERT_TRUE(print_layouts::show(u"SALE_best_part_REP"_s, screen));
    report::report_preview* preview = test_db::open_preview(u"SALE_best_part_REP"_s);
    ASSERT_NE(preview, nullptr) << prompts.messages.join(u'|').toStdString();
    EXPECT_EQ(test_db::texts_of(preview->document(), u"part"_s), ranked);
    EXPECT_EQ(test_db::texts_of(preview->document(), u"radif"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    preview->close();
}

// The stock values at sale prices: the date and the code on the filter panel, the class and the
// group on a panel of their own; the last-price screen has its extra caption "تا تاريخ"; the
// printout's footer carries the page total of the values alone.
TEST_P(sale_best_test, the_stock_value_screens_keep_their_panels_captions_and_footer) {
    for (const bool last_price : {false, true}) {
        SCOPED_TRACE(last_price);
        auto* screen = new reports::described_report(s, reports::sale_inv_stock_report(last_price));
        screen->show();
        wait_run(screen);
        auto* second = screen->findChild<QWidget*>(u"SSPanel2"_s);
        ASSERT_NE(second, nullptr);
        for (const char* name : {"mtabag", "mgroup", "mtabag_caption", "mgroup_caption"})
            EXPECT_TRUE(second->isAncestorOf(screen->findChild<QWidget*>(QString::fromLatin1(name)))) << name;
        auto* first = screen->findChild<QWidget*>(u"SSPanel1"_s);
        ASSERT_NE(first, nullptr);
        for (const char* name : {"mdate1", "mnum_part", "mdate1_caption", "mnum_part_caption"}) {
            EXPECT_TRUE(first->isAncestorOf(screen->findChild<QWidget*>(QString::fromLatin1(name)))) << name;
            EXPECT_FALSE(second->isAncestorOf(screen->findChild<QWidget*>(QString::fromLatin1(name)))) << name;
        }
        // The value by recorded prices compares the class and the group as they stand, the value
        // by last prices trimmed.
        for (const char* name : {"mtabag", "mgroup"}) {
            auto* box = screen->findChild<QComboBox*>(QString::fromLatin1(name));
            ASSERT_NE(box, nullptr) << name;
            box->setEditText(u"پيچ "_s);
            EXPECT_EQ(screen->values().text(QString::fromLatin1(name)), last_price ? u"پيچ"_s : u"پيچ "_s) << name;
            box->setEditText(QString());
        }
        auto* extra = screen->findChild<QLabel*>(u"Label13"_s);
        EXPECT_EQ(extra != nullptr, last_price);
        if (extra) {
            EXPECT_EQ(extra->text(), u"تا تاريخ"_s);
        }
        const report::layout l =
            report::builtin_layout(last_price ? u"sale_inv_stock_LAST_price_rep"_s : u"sale_inv_stock_price_rep"_s);
        const report::section* footer = l.first_section(report::section_kind::page_footer);
        ASSERT_NE(footer, nullptr);
        ASSERT_EQ(footer->controls.size(), 1u);
        EXPECT_EQ(footer->controls.front().data_field, u"amount"_s);
        EXPECT_EQ(footer->controls.front().summary, report::summary_kind::page);
        screen->close();
    }
}

ZAVLIN_BOTH_BACKENDS(sale_best_test);

}  // namespace
