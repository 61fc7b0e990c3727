// The purchase forecast screen offscreen, on both back-ends, over its own tables: the lines typed
// working out their amount or fee, the save and the print, and the figure cells' typing.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QDir>

#include "library/print_layouts.h"
#include "library/rights_guard.h"
#include "library/screen_registry.h"
#include "purchase/kharid_invoice_queries.h"
#include "library/session_state.h"
#include "grid_typing.h"
#include "keyed_stub.h"
#include "library/show_form.h"
#include "person_report_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/grid_drop_down.h"
#include "reports/described/purchase_forecast/kharid_bojeh_screen.h"
#include "reports/described/person_reports/person_report_screen.h"
#include "reports/purchase_forecast.h"
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include "reports/report_screens.h"
#include "sales/sale_sanad.h"
#include "person_report_screen_test.h"

using namespace Qt::StringLiterals;

namespace {

using reports::report_side;

using test_db::column;
using test_db::fore;
using test_db::shown;

using forecast_screen_test = test_db::forecast_screen_test;

TEST_P(forecast_screen_test, lines_typed_work_out_their_amount_or_fee_and_are_saved_and_printed) {
    s.rights.insert(u"MENU_KHARID_UPDATEABLE"_s);
    auto* screen = new reports::kharid_bojeh_screen(s);
    screen->show();
    widgets::data_grid* g = screen->lines();
    EXPECT_EQ(g->row_count(), 0);
    // The forecast lines pick items, centres and projects; they carry no contract column, so no
    // contract list is attached to them.
    for (const QString& list : {u"SSDBDropDown1"_s, u"SSDBDropDown2"_s, u"center_DropDown"_s, u"projeh_DropDown"_s})
        EXPECT_NE(screen->findChild<widgets::grid_drop_down*>(list), nullptr) << list.toStdString();
    EXPECT_EQ(screen->findChild<widgets::grid_drop_down*>(u"gharar_DropDown"_s), nullptr);
    // Each list shows the code and then the name.
    const std::pair<QString, QStringList> shown[] = {{u"SSDBDropDown1"_s, {u"كد كالا"_s, u"نام كالا"_s}},
                                                     {u"SSDBDropDown2"_s, {u"كد كالا"_s, u"نام كالا"_s}},
                                                     {u"center_DropDown"_s, {u"كد"_s, u"نام مركز"_s}},
                                                     {u"projeh_DropDown"_s, {u"كد"_s, u"نام پروژه"_s}}};
    for (const auto& [list, captions] : shown) {
        QStringList listed;
        for (const widgets::grid_column& c : screen->findChild<widgets::grid_drop_down*>(list)->list().columns())
            if (c.visible) listed << c.caption;
        EXPECT_EQ(listed, captions) << list.toStdString();
    }
    g->add_row({QString(), QString(), u"P1"_s, u"كالا P1"_s, QString(), QString(), QString()});
    g->add_row({QString(), QString(), u"P2"_s, u"كالا P2"_s, QString(), QString(), QString()});
    auto type = [&](int row, const QString& column, const QString& text) {
        g->set_text(row, column, text);
        emit g->after_column_update(row, column);
    };
    type(0, u"quantity"_s, u"3"_s);
    type(0, u"fee"_s, u"1250.5"_s);
    EXPECT_EQ(g->text(0, u"amount"_s), u"3752"_s);
    type(1, u"quantity"_s, u"3"_s);
    type(1, u"amount"_s, u"1000"_s);
    EXPECT_EQ(g->text(1, u"fee"_s), u"333.33"_s);
    EXPECT_TRUE(screen->has_unsaved_edits());
    const bool saved = screen->save();
    std::string why;
    if (prompts.last_error) try { std::rethrow_exception(prompts.last_error); } catch (const std::exception& e) { why = e.what(); }
    ASSERT_TRUE(saved) << why;
    EXPECT_FALSE(screen->has_unsaved_edits());
    EXPECT_EQ(screen->stored().record_count(), 2);
    screen->update_totals();
    EXPECT_EQ(screen->findChild<QLabel*>(u"sum_quantity"_s)->text(), u"6.0"_s);
    EXPECT_EQ(screen->findChild<QLabel*>(u"sum_amount"_s)->text(), u"4,752.0"_s);
    // The printed list holds the saved lines and their sums.
    ASSERT_TRUE(print_layouts::show(u"kharid_bojeh_rep"_s, screen));
    report::report_preview* preview = test_db::open_preview(u"kharid_bojeh_rep"_s);
    ASSERT_NE(preview, nullptr);
    const QStringList drawn = test_db::drawn_texts(preview->document());
    EXPECT_EQ(drawn.count(u"4,752"_s), 2);
    EXPECT_EQ(drawn.count(u"6"_s), 2);
    // The two cells under the fee column in the footer print framed and empty; the hidden name
    // field prints nothing.
    int empty_cells = 0;
    for (const report::report_page& page : preview->document().pages)
        for (const report::page_item& i : page.items) {
            EXPECT_NE(i.name, u"TMP_TMP_TMP"_s);
            if (i.name == u"Field347"_s || i.name == u"Field348"_s) {
                EXPECT_EQ(i.kind, report::item_kind::rectangle);
                ++empty_cells;
            }
        }
    EXPECT_EQ(empty_cells, 2 * int(preview->document().pages.size()));
    preview->close();
    screen->close();
    // Opened again, the screen shows the stored lines; without the edit right it cannot save.
    s.rights.clear();
    auto* again = new reports::kharid_bojeh_screen(s);
    EXPECT_EQ(again->lines()->row_count(), 2);
    EXPECT_FALSE(again->findChild<QPushButton*>(u"ok"_s)->isEnabled());
    // Typed work is not dropped silently: closing asks.
    again->lines()->set_text(0, u"quantity"_s, u"9"_s);
    emit again->lines()->after_column_update(0, u"quantity"_s);
    prompts.answers.push_back(false);
    EXPECT_FALSE(again->may_close_at_exit());
    EXPECT_EQ(prompts.questions.size(), 1);
    // Another user saves while the screen is open: its save asks before replacing that forecast.
    s.rights.insert(u"MENU_KHARID_UPDATEABLE"_s);
    auto* third = new reports::kharid_bojeh_screen(s);
    reports::save_forecast(conn(), 1, rights_guard::of(s), {{u""_s, u""_s, u"P1"_s, u"كالا P1"_s, u"1"_s, u"1"_s, u"1"_s}}, 8, u"ديگري"_s);
    prompts.answers.push_back(false);
    EXPECT_FALSE(third->save());
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(reports::load_forecast(conn(), 1).record_count(), 1);
    prompts.answers.push_back(true);
    EXPECT_TRUE(third->save());
    EXPECT_EQ(reports::load_forecast(conn(), 1).record_count(), 2);
}

TEST_P(forecast_screen_test, figure_cells_take_digits_up_to_their_length_and_a_letter_is_never_saved) {
    s.rights.insert(u"MENU_KHARID_UPDATEABLE"_s);
    auto* screen = new reports::kharid_bojeh_screen(s);
    screen->show();
    widgets::data_grid* g = screen->lines();
    g->add_row({QString(), QString(), u"P1"_s, u"كالا P1"_s, QString(), QString(), QString()});
    // typed keys, the cell's text after
    const std::tuple<const char*, QString, QString> keyed[] = {
        {"quantity", u"2x"_s, u"2"_s},
        {"fee", u"1a2.5"_s, u"12.5"_s},
        {"amount", u"3b0.5"_s, u"305"_s},
        {"fee", u"1234567890123"_s, u"123456789012"_s},
    };
    for (const auto& [column, keys, text] : keyed)
        EXPECT_EQ(test_db::key_in_cell(g, 0, column, keys), text) << column << " " << keys.toStdString();
    // A letter that reached a cell all the same is refused at the save with the cell current.
    g->set_text(0, u"fee"_s, u"12a"_s);
    EXPECT_FALSE(screen->save());
    EXPECT_EQ(prompts.messages.back(), u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s);
    EXPECT_EQ(g->current_row(), 0);
    EXPECT_EQ(g->column_name(g->currentIndex().column()), u"fee"_s);
    EXPECT_EQ(reports::load_forecast(conn(), 1).record_count(), 0);
}

ZAVLIN_BOTH_BACKENDS(forecast_screen_test);

}  // namespace
