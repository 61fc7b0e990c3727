// The targets, target control and marketing diary screens driven offscreen on both back-ends:
// a tab saved and loaded again with its totals, the duplicate and scope refusals, the line
// arithmetic as cells are typed, the control of a tab, and the diary refusing to save an emptied
// grid after a change of month.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "../library/work_area.h"
#include "../masterdata/masterdata_fixture.h"
#include "library/jalali_calendar.h"
#include "library/lookup_catalogue.h"
#include "library/lookup_stamp_queries.h"
#include "library/lookup_stamp_queries.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/report/report_page.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "salesmgmt/marketing_dialogs.h"
#include "salesmgmt/marketing_lists.h"
#include "salesmgmt/marketing_screen.h"
#include "salesmgmt/announcement_store.h"
#include "salesmgmt/marketing_store.h"
#include "salesmgmt/route_screen.h"
#include "platform/widgets/lookup_combo.h"
#include <QLineEdit>
#include "salesmgmt/target_screens.h"
#include "report_screen_test.h"
#include "test_db.h"

namespace {

class target_screen_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(
            conn(), {QStringLiteral("bojeh_stock"), QStringLiteral("bojeh_carbar_control"), QStringLiteral("stock_part"),
                     QStringLiteral("sale_book"), QStringLiteral("sale_book_radif"), QStringLiteral("file_collection"),
                     QStringLiteral("center"), QStringLiteral("sale_visitor"), QStringLiteral("file_person"),
                     QStringLiteral("monshi_rozaneh"), QStringLiteral("sale_control_bazar"), QStringLiteral("tittle_report"),
                     QStringLiteral("file_person_tel"), QStringLiteral("sale_carbar_control"),
                     QStringLiteral("main_setup"), QStringLiteral("tables_status"), QStringLiteral("projeh"),
                     QStringLiteral("list_group")});
        masterdata_test::add_item(conn(), QStringLiteral("A1"), QStringLiteral("پيچ"));
        conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 1"));
        conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, date, final, batel, person_sale,"
                                   " center) VALUES (1, 1, 1, '1403/02/10', 1, 0, '101', '1')"));
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, serial, no_sanad, radif, date, part, quantity,"
                                   " fee, amount) VALUES (1, 1, 1, 1, '1403/02/10', 'A1', 4, 10000, 40000)"));
        s.conn = &conn();
        s.company = 1;
        s.fiscal_year = 1403;
        s.user_serial = 3;
        s.user_name = QStringLiteral("مريم");
        s.rights = {QStringLiteral("MENU_SALE_UPDATEABLE")};
    }
    void TearDown() override {
        s.conn = nullptr;
        s.today.clear();
        backend_test::TearDown();
    }
    session_state& s = current_session();
    scripted_prompts prompts;
};

QStringList texts_of(const report::report_document& doc, const QString& control) {
    QStringList out;
    for (const report::report_page& p : doc.pages)
        for (const report::page_item& i : p.items)
            if (i.name == control && i.kind == report::item_kind::text) out << i.text;
    return out;
}

TEST_P(target_screen_test, targets_tab_saves_loads_and_refuses) {
    salesmgmt::sales_target_screen screen(s);
    widgets::data_grid* g = screen.tab(2).grid;
    screen.tab(2).period->setCurrentIndex(1);  // ارديبهشت
    g->add_row({QStringLiteral("A1"), QStringLiteral("پيچ"), QStringLiteral("3"), QStringLiteral("2500"), QString()});
    emit g->after_column_update(0, QStringLiteral("fee"));
    EXPECT_EQ(g->text(0, QStringLiteral("amount")), QStringLiteral("7500"));
    g->set_text(0, QStringLiteral("amount"), QStringLiteral("9000"));
    emit g->after_column_update(0, QStringLiteral("amount"));
    EXPECT_EQ(g->text(0, QStringLiteral("fee")), QStringLiteral("3000"));
    // A negative target can be typed and gives a negative amount.
    const auto* keys = g->key_filter(g->column_index(QStringLiteral("quantity")));
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE((*keys)(u'-'));
    EXPECT_FALSE((*keys)(u'x'));
    g->add_row({QStringLiteral("B1"), QStringLiteral("مهره"), QStringLiteral("-3"), QStringLiteral("2500"), QString()});
    emit g->after_column_update(1, QStringLiteral("quantity"));
    EXPECT_EQ(g->text(1, QStringLiteral("amount")), QStringLiteral("-7500"));
    g->remove_row(1);
    g->add_row({QStringLiteral("a1"), QStringLiteral("پيچ"), QStringLiteral("1"), QString(), QString()});
    EXPECT_FALSE(screen.save(2));
    EXPECT_EQ(prompts.messages.last(),
              QStringLiteral(" کالا تکراري وارد شده است کد کالا شماره a1\r\r لطفا تصحيح کنيد "));
    g->remove_row(1);
    ASSERT_TRUE(screen.save(2));
    EXPECT_EQ(prompts.questions.last(), QStringLiteral("آيا شما مطمئن هستيد ؟ "));
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("bojeh_stock"), QStringLiteral("month = ? AND amount = 9000"),
                                     {QStringLiteral("ارديبهشت")}),
              1);
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_amount2"))->text(), QStringLiteral("9,000"));
    {
        // The totals follow their columns when these are widened: 10 twips (a pixel) under the
        // grid at the column's left edge, 10 twips wider than the column.
        salesmgmt::sales_target_screen shown(s);
        shown.resize(1700, 700);
        shown.show();
        widgets::data_grid* g1 = shown.tab(1).grid;
        const int amount = g1->column_index(QStringLiteral("amount"));
        g1->horizontalHeader()->resizeSection(amount, 200);
        QApplication::processEvents();
        auto* total = shown.findChild<QLabel*>(QStringLiteral("sum_amount1"));
        EXPECT_EQ(total->width(), 201);
        EXPECT_EQ(total->mapTo(&shown, QPoint(0, 0)).x(),
                  g1->viewport()->mapTo(&shown, QPoint(g1->horizontalHeader()->sectionViewportPosition(amount), 0)).x());
        EXPECT_EQ(total->mapTo(&shown, QPoint(0, 0)).y(), g1->mapTo(&shown, QPoint(0, g1->height())).y() + 1);
        EXPECT_TRUE(shown.findChild<QLabel*>(QStringLiteral("sum_quantity1"))->isVisible());
    }
    // The print shows the saved lines the save loaded again.
    const report::report_document doc = salesmgmt::sales_target_document(screen);
    EXPECT_EQ(texts_of(doc, QStringLiteral("radif")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(texts_of(doc, QStringLiteral("GrandSum2")), QStringList{QStringLiteral("9,000")});
    // A centre tab without its centre is refused.
    screen.tab(4).grid->add_row({QStringLiteral("A1"), QStringLiteral("پيچ"), QStringLiteral("1"), QString(), QString()});
    EXPECT_FALSE(screen.save(4));
    EXPECT_EQ(prompts.messages.last(), QStringLiteral(" مرکز مشخص نشده است ....  ثبت امكان پذير نيست "));
    // The copy buttons carry a grid to another tab after asking; the tab's own rows stay.
    prompts.answers = {false};
    screen.copy_to_clip(2);
    screen.copy_from_clip(1);
    EXPECT_EQ(screen.tab(1).grid->row_count(), 0);  // nothing was kept
    screen.copy_to_clip(2);
    screen.copy_from_clip(1);
    EXPECT_EQ(screen.tab(1).grid->row_count(), 1);
    EXPECT_EQ(prompts.questions.last(), QStringLiteral(" اطلاعات حافظه موقت به اطلاعات جاري کپي ميگردد \r\r آيا شما مطمئن هستيد ؟ "));
    prompts.answers = {false};
    screen.copy_from_clip(1);
    EXPECT_EQ(screen.tab(1).grid->row_count(), 1);
    screen.copy_from_clip(1);
    EXPECT_EQ(screen.tab(1).grid->row_count(), 2);
    // The memory keeps the cells as they stood, and the copy leaves the source's first row current.
    widgets::data_grid* source = screen.tab(3).grid;
    source->add_row({QStringLiteral("A1"), QStringLiteral("پيچ"), QStringLiteral("1,500"), QStringLiteral("2.345"), QString()});
    source->add_row({QStringLiteral("A2"), QStringLiteral("مهره"), QStringLiteral("1"), QString(), QString()});
    source->set_current(1, QStringLiteral("part"));
    screen.copy_to_clip(3);
    EXPECT_EQ(source->current_row(), 0);
    screen.copy_from_clip(6);
    widgets::data_grid* target = screen.tab(6).grid;
    ASSERT_EQ(target->row_count(), 2);
    EXPECT_EQ(target->text(0, QStringLiteral("quantity")), QStringLiteral("1,500"));
    EXPECT_EQ(target->text(0, QStringLiteral("fee")), QStringLiteral("2.345"));
    EXPECT_EQ(target->text(1, QStringLiteral("part_name")), QStringLiteral("مهره"));
}

// A cell counts with the number at the start of its text: a quantity "5-" is 5 and its row is
// saved; the arithmetic multiplies the cells as typed, and the save keeps two decimals, halves
// away from zero.
TEST_P(target_screen_test, cells_count_their_leading_number_as_typed_and_store_two_decimals) {
    masterdata_test::add_item(conn(), QStringLiteral("B7"), QStringLiteral("مهره"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 1"));
    salesmgmt::sales_target_screen screen(s);
    widgets::data_grid* g = screen.tab(1).grid;
    g->add_row({QStringLiteral("A1"), QStringLiteral("پيچ"), QStringLiteral("1,000"), QStringLiteral("0.125"), QString()});
    emit g->after_column_update(0, QStringLiteral("fee"));
    EXPECT_EQ(g->text(0, QStringLiteral("amount")), QStringLiteral("125"));
    g->add_row({QStringLiteral("B7"), QStringLiteral("مهره"), QStringLiteral("5-"), QStringLiteral("1.005"), QString()});
    emit g->after_column_update(1, QStringLiteral("quantity"));
    EXPECT_EQ(g->text(1, QStringLiteral("amount")), QStringLiteral("5"));  // 5.025
    ASSERT_TRUE(screen.save(1));
    const db::row_set r = conn().query(QStringLiteral("SELECT part, quantity, fee, amount FROM bojeh_stock ORDER BY part"));
    ASSERT_EQ(r.record_count(), 2);
    struct stored {
        const char* part;
        double quantity, fee, amount;
    };
    const stored expected[] = {{"A1", 1000, 0.13, 125}, {"B7", 5, 1.01, 5}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(r.value_at(i, QStringLiteral("part")).toString().trimmed(), QString::fromLatin1(expected[i].part));
        EXPECT_DOUBLE_EQ(r.value_at(i, QStringLiteral("quantity")).toDouble(), expected[i].quantity) << i;
        EXPECT_DOUBLE_EQ(r.value_at(i, QStringLiteral("fee")).toDouble(), expected[i].fee) << i;
        EXPECT_DOUBLE_EQ(r.value_at(i, QStringLiteral("amount")).toDouble(), expected[i].amount) << i;
    }
}

// A centre picker whose text names no centre: leaving it is refused, and neither the save nor
// the control takes the targets of the centre the list happens to stand on.
TEST_P(target_screen_test, mistyped_centre_is_refused_and_no_centre_loses_its_targets) {
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    conn().exec(QStringLiteral("INSERT INTO center (company, center_code, center_name) VALUES (1, '1', 'تهران'),"
                               " (1, '2', 'شيراز')"));
    conn().exec(QStringLiteral("INSERT INTO bojeh_stock (no_sanad, company, center, part, quantity, fee, amount) VALUES"
                               " (3, 1, '1', 'A1', 5, 10, 50)"));
    salesmgmt::sales_target_screen screen(s);
    widgets::lookup_combo* picker = screen.tab(4).picker;
    ASSERT_NE(picker, nullptr);
    for (const QString& typed : {QStringLiteral("اصفهان"), QStringLiteral("شير")}) {
        SCOPED_TRACE(typed.toStdString());
        picker->lineEdit()->setText(typed);
        emit picker->lineEdit()->textEdited(typed);
        ASSERT_GE(picker->position(), 0);  // the list stands on some centre
        prompts.messages.clear();
        EXPECT_FALSE(picker->leave());
        EXPECT_EQ(prompts.messages, QStringList{invalid});
        screen.tab(4).grid->clear_rows();
        screen.tab(4).grid->add_row({QStringLiteral("A1"), QStringLiteral("پيچ"), QStringLiteral("9"), QString(), QString()});
        prompts.messages.clear();
        EXPECT_FALSE(screen.save(4));
        EXPECT_EQ(prompts.messages, QStringList{invalid});
        EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("bojeh_stock"), QStringLiteral("center = '1' AND quantity = 5")), 1);
        EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("bojeh_stock"), QStringLiteral("quantity = 9")), 0);
    }
    salesmgmt::target_control_screen control(s);
    control.tab(4).picker->lineEdit()->setText(QStringLiteral("اصفهان"));
    prompts.messages.clear();
    EXPECT_FALSE(control.calculate(4));
    EXPECT_EQ(prompts.messages, QStringList{invalid});
    // A name with blanks around it passes when it is the current centre's; an emptied picker too.
    picker->lineEdit()->setText(QStringLiteral(" تهران "));
    emit picker->lineEdit()->textEdited(QStringLiteral(" تهران "));
    EXPECT_TRUE(picker->leave());
    ASSERT_TRUE(screen.save(4));
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("bojeh_stock"), QStringLiteral("center = '1' AND quantity = 9")), 1);
    picker->lineEdit()->setText(QString());
    EXPECT_TRUE(picker->leave());
}

// The drop-down lists of the nine scope pickers show their columns, name first, at the designed
// widths (twips / 15).
TEST_P(target_screen_test, scope_pickers_drop_down_columns_at_their_designed_widths) {
    conn().exec(QStringLiteral("INSERT INTO center (company, center_code, center_name) VALUES (1, '1', 'تهران')"));
    salesmgmt::target_control_screen control(s);
    const std::vector<int> centre = {4683 / 15, 1058 / 15}, agent = {4683 / 15, 1773 / 15}, manager = {4048 / 15};
    for (int tab = 4; tab <= 12; ++tab) {
        SCOPED_TRACE(tab);
        widgets::lookup_combo* picker = control.tab(tab).picker;
        ASSERT_NE(picker, nullptr);
        auto* view = qobject_cast<QTableView*>(picker->view());
        ASSERT_NE(view, nullptr);
        QHeaderView* h = view->horizontalHeader();
        std::vector<int> shown;
        for (int v = 0; v < h->count(); ++v)
            if (!h->isSectionHidden(h->logicalIndex(v))) shown.push_back(h->sectionSize(h->logicalIndex(v)));
        EXPECT_EQ(shown, tab <= 6 ? centre : tab <= 9 ? agent : manager);
        // The centre's code and the agent's serial stand centred in their columns.
        if (tab <= 9) {
            const widgets::grid_column* code = picker->list().column(tab <= 6 ? QStringLiteral("center_code") : QStringLiteral("person"));
            ASSERT_NE(code, nullptr);
            EXPECT_EQ(code->alignment, widgets::cell_alignment::centre);
        }
    }
}

// The targets screen opens the company on its year, the centres and agents on their quarters
// and the managers on a month.
TEST_P(target_screen_test, targets_open_each_scope_on_its_own_period_tab) {
    salesmgmt::sales_target_screen targets(s);
    const int front[] = {0, 2, 2, 1};
    for (int sc = 0; sc < 4; ++sc) {
        auto* periods = targets.findChild<QTabWidget*>(QStringLiteral("SSTab%1").arg(sc + 2));
        ASSERT_NE(periods, nullptr) << sc;
        EXPECT_EQ(periods->currentIndex(), front[sc]) << sc;
    }
}

// The target grids' item lists show the code and the name alone; the name list is in name order.
TEST_P(target_screen_test, target_item_lists_show_code_and_name_the_names_in_their_order) {
    masterdata_test::add_item(conn(), QStringLiteral("A2"), QStringLiteral("آچار"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 1"));
    salesmgmt::sales_target_screen targets(s);
    for (const char* name : {"SSDBDropDown1", "SSDBDropDown2"}) {
        auto* list = targets.findChild<widgets::grid_drop_down*>(QString::fromLatin1(name));
        ASSERT_NE(list, nullptr) << name;
        emit list->opened();
        const widgets::grid_column* code = list->list().column(QStringLiteral("number"));
        const widgets::grid_column* item = list->list().column(QStringLiteral("name"));
        ASSERT_TRUE(code && item) << name;
        EXPECT_EQ(code->caption, QStringLiteral("كد كالا"));
        EXPECT_EQ(item->caption, QStringLiteral("نام كالا"));
        EXPECT_EQ(code->width, 2646 / 15);
        EXPECT_EQ(item->width, 5292 / 15);
        for (const char* other : {"tabag", "band", "unit"})
            EXPECT_EQ(list->list().column(QString::fromLatin1(other)), nullptr) << name << other;
        QStringList codes;
        for (list->rows().move_first(); !list->rows().eof(); list->rows().move_next())
            codes << list->rows().text(QStringLiteral("number")).trimmed();
        EXPECT_EQ(codes, std::string(name) == "SSDBDropDown1" ? (QStringList{QStringLiteral("A1"), QStringLiteral("A2")})
                                                             : (QStringList{QStringLiteral("A2"), QStringLiteral("A1")}))
            << name;
    }
    // F9 on a row narrows neither list.
    widgets::data_grid* grid = targets.tab(1).grid;
    grid->add_row({QStringLiteral("A1"), QStringLiteral("پيچ"), {}, {}, {}});
    grid->set_current(0, QStringLiteral("part_name"));
    emit grid->key_down(Qt::Key_F9, Qt::NoModifier);
    for (widgets::grid_drop_down* list : targets.findChildren<widgets::grid_drop_down*>())
        EXPECT_EQ(list->rows().record_count(), 2) << list->objectName().toStdString();
}

// A code or a name typed into a target row's cell and left is matched with the items' codes and
// names: it fills both cells of that row; a text no item has is refused with the invalid-code
// message, and an emptied cell empties the other one.
TEST_P(target_screen_test, a_typed_item_code_or_name_fills_the_row_and_an_unknown_one_is_refused) {
    masterdata_test::add_item(conn(), QStringLiteral("B7"), QStringLiteral("مهره"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 1"));
    salesmgmt::sales_target_screen targets(s);
    widgets::data_grid* grid = targets.tab(5).grid;
    widgets::grid_drop_down* by_code = grid->drop_down(grid->column_index(QStringLiteral("part")));
    widgets::grid_drop_down* by_name = grid->drop_down(grid->column_index(QStringLiteral("part_name")));
    ASSERT_NE(by_code, nullptr);
    ASSERT_NE(by_name, nullptr);
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    struct typed_case {
        widgets::grid_drop_down* list;
        QString text;
        bool accepted;
        QString part, part_name;  // the row afterwards
    };
    const typed_case cases[] = {
        {by_code, QStringLiteral("B7"), true, QStringLiteral("B7"), QStringLiteral("مهره")},
        {by_code, QStringLiteral("  A1 "), true, QStringLiteral("A1"), QStringLiteral("پيچ")},
        {by_name, QStringLiteral("مهره"), true, QStringLiteral("B7"), QStringLiteral("مهره")},
        {by_name, QStringLiteral(" پيچ "), true, QStringLiteral("A1"), QStringLiteral("پيچ")},
        {by_code, QStringLiteral("Z9"), false, QStringLiteral("A1"), QStringLiteral("پيچ")},
        {by_name, QStringLiteral("سنجاق"), false, QStringLiteral("A1"), QStringLiteral("پيچ")},
        {by_code, QStringLiteral(" "), true, QStringLiteral("A1"), QString()},
    };
    grid->add_row({QString(), QString(), QStringLiteral("2"), QString(), QString()});
    for (const typed_case& c : cases) {
        grid->set_current(0, c.list == by_code ? QStringLiteral("part") : QStringLiteral("part_name"));
        const int messages = int(prompts.messages.size());
        EXPECT_EQ(c.list->validate(c.text), c.accepted) << c.text.toStdString();
        EXPECT_EQ(prompts.messages.size(), messages + (c.accepted ? 0 : 1)) << c.text.toStdString();
        if (!c.accepted) {
            EXPECT_EQ(prompts.messages.last(), invalid);
        }
        EXPECT_EQ(grid->text(0, QStringLiteral("part")), c.part) << c.text.toStdString();
        EXPECT_EQ(grid->text(0, QStringLiteral("part_name")), c.part_name) << c.text.toStdString();
    }
    // The quantity stays as typed whatever item the row takes.
    EXPECT_EQ(grid->text(0, QStringLiteral("quantity")), QStringLiteral("2"));
}

// An item saved while the screen is open is read again by the first item list that opens, and
// then every list of the twelve grids, by code and by name, takes it: none of them refuses it.
TEST_P(target_screen_test, an_item_saved_meanwhile_reaches_every_item_list_once_one_opened) {
    salesmgmt::sales_target_screen targets(s);
    masterdata_test::add_item(conn(), QStringLiteral("A7"), QStringLiteral("سنجاق"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 1"));
    update_tables_status(conn(), QStringLiteral("stock_part"), 1);
    const auto codes = targets.findChildren<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown1"));
    const auto names = targets.findChildren<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown2"));
    ASSERT_EQ(codes.size(), 12);
    ASSERT_EQ(names.size(), 12);
    auto holds = [](widgets::grid_drop_down* list, const QString& column, const QString& value) {
        return value_in_list(list->rows(), column, value, false);
    };
    EXPECT_FALSE(holds(codes.back(), QStringLiteral("number"), QStringLiteral("A7")));
    emit codes.front()->opened();
    EXPECT_TRUE(holds(codes.front(), QStringLiteral("number"), QStringLiteral("A7")));
    // The other lists take the rows read when they open, or when a typed entry is checked.
    for (widgets::grid_drop_down* list : codes) {
        emit list->opened();
        EXPECT_TRUE(holds(list, QStringLiteral("number"), QStringLiteral("A7")));
    }
    for (widgets::grid_drop_down* list : names) {
        list->validate(QStringLiteral("سنجاق"));
        EXPECT_TRUE(holds(list, QStringLiteral("name"), QStringLiteral("سنجاق")));
    }
}

// The item lists open on every item in use, sellable or not; once the item table changed and a
// list is read again, the lists hold the sellable items alone.
TEST_P(target_screen_test, item_lists_open_on_the_items_in_use_and_hold_the_sellable_once_read_again) {
    masterdata_test::add_item(conn(), QStringLiteral("C1"), QStringLiteral("واشر"));
    masterdata_test::add_item(conn(), QStringLiteral("D1"), QStringLiteral("بست"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 0 WHERE number = 'C1'"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 0, active_sale = 1 WHERE number = 'D1'"));
    salesmgmt::sales_target_screen targets(s);
    const auto lists = targets.findChildren<widgets::grid_drop_down*>();
    ASSERT_EQ(lists.size(), 24);
    auto listed = [](widgets::grid_drop_down* list) {
        QStringList codes;
        for (int i = 0; i < list->rows().record_count(); ++i)
            codes << list->rows().value_at(i, QStringLiteral("number")).toString().trimmed();
        return codes;
    };
    for (widgets::grid_drop_down* list : lists) {
        emit list->opened();  // the item table is as it was read: nothing is read again
        EXPECT_EQ(listed(list), (QStringList{QStringLiteral("A1"), QStringLiteral("C1")})) << list->objectName().toStdString();
    }
    update_tables_status(conn(), QStringLiteral("stock_part"), 1);
    for (widgets::grid_drop_down* list : lists) {
        emit list->opened();
        EXPECT_EQ(listed(list), QStringList{QStringLiteral("A1")}) << list->objectName().toStdString();
    }
}

// The centre pickers list the shared centres by name; the dates up to which the scopes are
// controlled start on the session's today.
TEST_P(target_screen_test, control_lists_centres_by_name_and_starts_on_the_sessions_today) {
    conn().exec(QStringLiteral("INSERT INTO center (company, center_code, center_name) VALUES (1, '1', 'شيراز'),"
                               " (1, '2', 'اصفهان')"));
    s.today = QStringLiteral("1390/05/05");
    salesmgmt::target_control_screen control(s);
    widgets::lookup_combo* picker = control.tab(4).picker;
    db::row_set& rows = picker->rows();
    QStringList codes;
    for (rows.move_first(); !rows.eof(); rows.move_next()) codes << rows.text(QStringLiteral("center_code")).trimmed();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    for (const char* name : {"mdate1", "mdate2", "mdate3", "mdate4"}) {
        auto* d = control.findChild<widgets::jalali_date_edit*>(QString::fromLatin1(name));
        ASSERT_NE(d, nullptr) << name;
        EXPECT_EQ(d->date_text(), QStringLiteral("1390/05/05")) << name;
    }
    // A month or a quarter is only chosen from its list: a typed letter or digit picks nothing.
    for (const int tab : {2, 3}) {
        QComboBox* period = control.tab(tab).period;
        ASSERT_NE(period, nullptr) << tab;
        period->setCurrentIndex(0);
        for (const QString& typed : {period->itemText(1).left(1), QStringLiteral("3")}) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
            QCoreApplication::sendEvent(period, &key);
            EXPECT_EQ(period->currentIndex(), 0) << tab << typed.toStdString();
        }
    }
    // Each tab's calculate button shows the calculate picture of the shared list.
    for (int n = 1; n <= 12; ++n) {
        auto* calc = control.findChild<QPushButton*>(QStringLiteral("m_calc%1").arg(n));
        ASSERT_NE(calc, nullptr) << n;
        const widgets::shown_picture shown = widgets::shown_list_picture(calc);
        EXPECT_EQ(shown.list, QStringLiteral("ImageList1")) << n;
        EXPECT_EQ(shown.number, 6) << n;
    }
}

TEST_P(target_screen_test, control_tab_compares_with_sales) {
    {
        salesmgmt::sales_target_screen targets(s);
        targets.tab(2).period->setCurrentIndex(1);
        targets.tab(2).grid->add_row(
            {QStringLiteral("A1"), QStringLiteral("پيچ"), QStringLiteral("8"), QStringLiteral("10000"), QStringLiteral("80000")});
        ASSERT_TRUE(targets.save(2));
    }
    salesmgmt::target_control_screen screen(s);
    screen.tab(2).period->setCurrentIndex(1);
    ASSERT_TRUE(screen.calculate(2));
    EXPECT_EQ(screen.tab(2).grid->row_count(), 1);
    EXPECT_EQ(screen.total(QStringLiteral("quantity_sale2"))->text(), QStringLiteral("4"));
    EXPECT_EQ(screen.total(QStringLiteral("amount_percent2"))->text(), QStringLiteral("50.00"));
    // The print takes the tab in front with its month line and an empty scope line.
    screen.findChild<QTabWidget*>(QStringLiteral("SSTab2"))->setCurrentIndex(1);
    ASSERT_EQ(screen.active_tab(), 2);
    const report::report_document doc = salesmgmt::target_control_document(screen);
    EXPECT_EQ(texts_of(doc, QStringLiteral("text1")), QStringList{QStringLiteral(" ماه : ارديبهشت")});
    EXPECT_TRUE(texts_of(doc, QStringLiteral("text2")).join(QString()).isEmpty());
    EXPECT_EQ(texts_of(doc, QStringLiteral("part_name")), QStringList{QStringLiteral("پيچ")});

    // Choosing another month from the list computes the tab again: the print heads the new
    // month's rows with its name.
    screen.tab(2).period->setCurrentIndex(2);
    emit screen.tab(2).period->activated(2);
    EXPECT_EQ(screen.tab(2).grid->row_count(), 0);
    EXPECT_NE(screen.total(QStringLiteral("quantity_sale2"))->text(), QStringLiteral("4"));
    const report::report_document other = salesmgmt::target_control_document(screen);
    EXPECT_EQ(texts_of(other, QStringLiteral("text1")), QStringList{QStringLiteral(" ماه : خرداد")});
    EXPECT_TRUE(texts_of(other, QStringLiteral("part_name")).isEmpty());
    // The print heads the rows of the last computation with the month shown at the moment of
    // printing.
    screen.tab(2).period->setCurrentIndex(1);
    const report::report_document later = salesmgmt::target_control_document(screen);
    EXPECT_EQ(texts_of(later, QStringLiteral("text1")), QStringList{QStringLiteral(" ماه : ارديبهشت")});
    EXPECT_TRUE(texts_of(later, QStringLiteral("part_name")).isEmpty());

    EXPECT_FALSE(screen.calculate(7));  // no agent chosen
    EXPECT_EQ(prompts.messages.last(), QStringLiteral("نماينده فروش مشخص نشده است ....  ثبت امكان پذير نيست"));
}

TEST_P(target_screen_test, diary_never_saves_an_emptied_grid_over_the_day_of_another_month) {
    conn().exec(QStringLiteral("INSERT INTO sale_control_bazar (carbar, person, company, active, bazar) VALUES"
                               " ('مريم', '101', 1, 0, 'دارد')"));
    conn().exec(QStringLiteral("INSERT INTO monshi_rozaneh (no_sanad, date, time, company, person, person_name) VALUES"
                               " (5, '1403/01/05', '09:00', 1, '101', 'مشتري اول')"));
    salesmgmt::marketing_screen screen(s);
    while (screen.day().month() > 1) screen.step_month(-1);
    // Find the cell of day 5 and choose it.
    widgets::data_grid* cal = screen.calendar();
    int row = -1, column = -1;
    for (int r = 0; r < cal->row_count(); ++r)
        for (int c = 0; c < 6; ++c)
            if (cal->text(r, QStringLiteral("w%1").arg(6 - c)).toInt() == 5) row = r, column = c;
    ASSERT_GE(row, 0);
    screen.choose_cell(row, column);
    EXPECT_EQ(screen.month_label(), QStringLiteral("5 فروردين"));
    ASSERT_EQ(screen.contacts()->row_count(), 1);
    screen.step_month(+1);
    EXPECT_EQ(screen.contacts()->row_count(), 0);
    EXPECT_EQ(screen.selected_day(), QStringLiteral("1403/01/05")) << "the follow-up lists still open on the day chosen";
    EXPECT_FALSE(screen.save());
    EXPECT_EQ(prompts.messages.last(), QStringLiteral(" لطفا تاريخ را انتخاب نماييد .... ثبت امكان پذير نيست "));
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("monshi_rozaneh"), QStringLiteral("date = '1403/01/05'")), 1);
    // A weekday name is no day.
    screen.choose_cell(0, 6);
    EXPECT_FALSE(screen.save());
    EXPECT_EQ(prompts.messages.last(), QStringLiteral(" لطفا يك تاريخ معتبر انتخاب نماييد .... ثبت امكان پذير نيست "));
    // A day without contacts offers one empty line, and the contact typed into it is saved.
    for (int r = 0; r < cal->row_count(); ++r)
        for (int c = 0; c < 6; ++c)
            if (cal->text(r, QStringLiteral("w%1").arg(6 - c)).toInt() == 6) row = r, column = c;
    screen.choose_cell(row, column);
    ASSERT_EQ(screen.contacts()->row_count(), 1);
    EXPECT_EQ(screen.contacts()->held_row_count(), 0);
    // Customers carried back from the follow-ups take the empty line's place.
    screen.add_customers({QStringLiteral("مشتري سوم")});
    ASSERT_EQ(screen.contacts()->row_count(), 1);
    EXPECT_EQ(screen.contacts()->text(0, QStringLiteral("person_name")), QStringLiteral("مشتري سوم"));
    screen.contacts()->set_text(0, QStringLiteral("person_name"), QStringLiteral("مشتري دوم"));
    ASSERT_TRUE(screen.save());
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("monshi_rozaneh"),
                                     QStringLiteral("date = '1403/02/06' AND person_name = ?"), {QStringLiteral("مشتري دوم")}),
              1);
}

// The marketer 101 of the user, two of its customers and another marketer's, a project and the
// marketing results.
void diary_data(db::connection& c) {
    c.exec(QStringLiteral("INSERT INTO sale_control_bazar (carbar, person, company, active, bazar) VALUES"
                          " ('مريم', '101', 1, 0, 'دارد')"));
    c.exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, person_sale) VALUES"
                          " (1, '7', 'شركت', 'الف', '', 2, '101'), (1, '8', 'شركت', 'ب', '', 2, '101'),"
                          " (1, '9', 'غريبه', '', '', 2, '102')"));
    c.exec(QStringLiteral("INSERT INTO projeh (company, projeh_code, projeh_name) VALUES (1, 'P1', 'پروژه يك')"));
    c.exec(QStringLiteral("INSERT INTO list_group (code, radif, number, explain, company) VALUES"
                          " (70, '1', '1', 'موفق', 1), (70, '2', '2', 'ناموفق', 1)"));
}

TEST_P(target_screen_test, diary_lines_take_only_the_marketers_customers_and_the_companys_projects) {
    diary_data(conn());
    const QString not_listed = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    salesmgmt::marketing_screen screen(s);
    widgets::data_grid* lines = screen.contacts();
    widgets::grid_drop_down* customers = lines->drop_down(lines->column_index(QStringLiteral("person_name")));
    ASSERT_NE(customers, nullptr) << "the customer cell has its picker";
    EXPECT_EQ(customers->rows().record_count(), 2);
    struct {
        QString typed;
        bool taken;
    } const names[] = {{QStringLiteral("شركت الف"), true}, {QString(), true}, {QStringLiteral("غريبه"), false},
                       {QStringLiteral("شركت"), false}};
    for (const auto& n : names) {
        prompts.messages.clear();
        EXPECT_EQ(customers->validate(n.typed), n.taken) << n.typed.toStdString();
        EXPECT_EQ(prompts.messages.value(0), n.taken ? QString() : not_listed) << n.typed.toStdString();
    }
    // F9 narrows the list to the names holding the line's customer text; once the cell's entry
    // closes, or F9 on an empty cell, every customer shows again.
    lines->add_row({QStringLiteral("ب")});
    lines->set_current(0, QStringLiteral("person_name"));
    screen.narrow_customers();
    EXPECT_EQ(customers->rows().record_count(), 1);
    lines->set_text(0, QStringLiteral("person_name"), QString());
    screen.narrow_customers();
    EXPECT_EQ(customers->rows().record_count(), 2);
    lines->set_text(0, QStringLiteral("person_name"), QStringLiteral("الف"));
    screen.narrow_customers();
    EXPECT_EQ(customers->rows().record_count(), 1);
    emit lines->itemDelegate()->closeEditor(nullptr);
    QApplication::processEvents();
    EXPECT_EQ(customers->rows().record_count(), 2);

    widgets::grid_drop_down* projects = lines->drop_down(lines->column_index(QStringLiteral("projeh")));
    ASSERT_NE(projects, nullptr) << "the project cell has its picker";
    struct {
        QString typed;
        bool taken;
    } const codes[] = {{QStringLiteral("P1"), true}, {QStringLiteral("0"), true}, {QString(), true},
                       {QStringLiteral("P9"), false}};
    for (const auto& c : codes) {
        prompts.messages.clear();
        EXPECT_EQ(projects->validate(c.typed), c.taken) << c.typed.toStdString();
        EXPECT_EQ(prompts.messages.value(0), c.taken ? QString() : not_listed) << c.typed.toStdString();
    }
    // A project defined while the diary is open is taken once its stamp moved; the search's
    // project filter keeps its choice meanwhile.
    auto* filter = screen.findChild<widgets::lookup_combo*>(QStringLiteral("projeh_list"));
    ASSERT_TRUE(filter->set_position(0));
    conn().exec(QStringLiteral("INSERT INTO projeh (company, projeh_code, projeh_name) VALUES (1, 'P9', 'پروژه نه')"));
    update_tables_status(conn(), QStringLiteral("projeh"), 1);
    EXPECT_TRUE(projects->validate(QStringLiteral("P9")));
    EXPECT_EQ(filter->currentText(), QStringLiteral("پروژه يك"));

    // The result cell offers the marketing results; the next follow-up is typed into a date mask.
    widgets::grid_drop_down* results = lines->drop_down(lines->column_index(QStringLiteral("result")));
    ASSERT_NE(results, nullptr);
    QStringList offered;
    for (int i = 0; i < results->rows().record_count(); ++i)
        offered << results->rows().value_at(i, QStringLiteral("explain")).toString();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("موفق"), QStringLiteral("ناموفق")}));
    EXPECT_EQ(lines->column(QStringLiteral("date_next")).format, QStringLiteral("####/##/##"));

    // The customers tab names a customer by the family name, beside the telephones.
    widgets::data_grid* list = screen.customers();
    ASSERT_EQ(list->row_count(), 2);
    EXPECT_EQ(list->column(QStringLiteral("family")).caption, QStringLiteral("نام"));
    EXPECT_EQ(list->text(1, QStringLiteral("family")), QStringLiteral("شركت"));
    EXPECT_EQ(list->text(1, QStringLiteral("serial")), QStringLiteral("8"));
}

TEST_P(target_screen_test, diary_search_lists_the_marketers_own_contacts_under_its_filters) {
    diary_data(conn());
    conn().exec(QStringLiteral(
        "INSERT INTO monshi_rozaneh (no_sanad, date, time, company, person, person_name, result, date_next, projeh,"
        " attach) VALUES (5, '1403/01/02', '09:00', 1, '101', 'شركت الف', 'موفق', '1403/01/10', 'P1', 'قيمت'),"
        " (5, '1403/01/05', '10:00', 1, '101', 'شركت ب', 'ناموفق', '    /  /  ', '', 'تماس دوباره'),"
        " (5, '1403/01/01', '11:00', 1, '102', 'شركت الف', 'موفق', '1403/01/10', 'P1', 'قيمت'),"
        " (5, '1403/01/06', '12:00', 1, '', 'بي نام', '', '    /  /  ', '', ''),"
        " (1, '1403/01/03', '08:00', 1, '101', 'شركت الف', '', '    /  /  ', '', '')"));
    auto search = [](salesmgmt::marketing_screen& screen, const std::function<void(QWidget&)>& set) {
        QWidget& w = screen;
        set(w);
        QStringList found;
        if (!screen.search()) return QStringList{QStringLiteral("refused")};
        for (int r = 0; r < screen.found()->row_count(); ++r)
            found << screen.found()->text(r, QStringLiteral("date")) + QLatin1Char(' ') +
                         screen.found()->text(r, QStringLiteral("person_name"));
        return found;
    };
    auto box = [](QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); };
    auto date = [](QWidget& w, const char* name) {
        return w.findChild<widgets::jalali_date_edit*>(QString::fromLatin1(name));
    };
    const QString first = QStringLiteral("1403/01/02 شركت الف"), second = QStringLiteral("1403/01/05 شركت ب");
    struct search_case {
        const char* what;
        std::function<void(QWidget&)> set;
        QStringList found;
    };
    const std::vector<search_case> cases = {
        {"the whole range, every marketer's dates", [](QWidget&) {}, {first, second}},
        {"a part of the customer's name", [&](QWidget& w) { box(w, "mperson_name1")->setText(QStringLiteral(" الف ")); }, {first}},
        {"a part of the description", [&](QWidget& w) { box(w, "mattach")->setText(QStringLiteral("دوباره")); }, {second}},
        {"the result", [](QWidget& w) { w.findChild<QComboBox*>(QStringLiteral("result_list"))->setEditText(QStringLiteral("موفق")); }, {first}},
        {"a next contact from a day", [&](QWidget& w) { date(w, "mdate3")->set_date_text(QStringLiteral("1403/01/09")); }, {first}},
        {"a next contact up to a day", [&](QWidget& w) { date(w, "mdate4")->set_date_text(QStringLiteral("1403/01/09")); }, {second}},
        {"the project", [](QWidget& w) { w.findChild<widgets::lookup_combo*>(QStringLiteral("projeh_list"))->set_position(0); }, {first}},
        {"an empty to-date finds nothing", [&](QWidget& w) { date(w, "mdate2")->set_date_text(empty_jalali_date); }, {}},
        {"a project text that names none",
         [](QWidget& w) { w.findChild<widgets::lookup_combo*>(QStringLiteral("projeh_list"))->setEditText(QStringLiteral("ساختمان")); },
         {QStringLiteral("refused")}},
    };
    for (const search_case& c : cases) {
        salesmgmt::marketing_screen screen(s);
        // The contact dates open on the first and last contact of every marketer.
        EXPECT_EQ(date(screen, "mdate1")->date_text(), QStringLiteral("1403/01/01"));
        EXPECT_EQ(date(screen, "mdate2")->date_text(), QStringLiteral("1403/01/06"));
        EXPECT_EQ(search(screen, c.set), c.found) << c.what;
    }
    {
        // The marketer's name: the parts as stored, joined by single blanks.
        conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person) VALUES"
                                   " (1, '101', 'بازارياب', 'علي', '', 1)"));
        salesmgmt::marketing_screen screen(s);
        ASSERT_TRUE(screen.search());
        EXPECT_EQ(screen.found()->text(0, QStringLiteral("f_person")), QStringLiteral("بازارياب علي "));
    }
    // A user with no marketer finds only the contacts stored without one.
    s.user_name = QStringLiteral("ديگري");
    salesmgmt::marketing_screen nobody(s);
    EXPECT_EQ(search(nobody, [](QWidget&) {}), QStringList{QStringLiteral("1403/01/06 بي نام")});
}

TEST_P(target_screen_test, marketing_book_offers_every_project_of_the_company) {
    diary_data(conn());
    // Projects are restricted to the active ones elsewhere; the book lists contacts of any.
    masterdata_test::create_tables(conn(), {QStringLiteral("projeh_setup")});
    conn().exec(QStringLiteral("INSERT INTO projeh_setup (company, active) VALUES (1, 1)"));
    conn().exec(QStringLiteral("UPDATE projeh SET active = 0"));
    salesmgmt::marketing_list_screen book(s, salesmgmt::marketing_list::book);
    auto* projects = book.findChild<widgets::lookup_combo*>(QStringLiteral("projeh_list"));
    ASSERT_NE(projects, nullptr);
    ASSERT_EQ(projects->rows().record_count(), 1);
    EXPECT_EQ(projects->rows().value_at(0, QStringLiteral("projeh_code")).toString(), QStringLiteral("P1"));
    EXPECT_EQ(projects->display_column(), QStringLiteral("projeh_name"));
}

TEST_P(target_screen_test, diary_shows_the_lines_customers_earlier_contacts_with_this_marketer) {
    diary_data(conn());
    conn().exec(QStringLiteral(
        "INSERT INTO monshi_rozaneh (no_sanad, date, time, company, person, person_name, result, date_next, attach)"
        " VALUES (5, '1403/01/02', '09:00', 1, '101', 'شركت الف', 'موفق', '1403/01/10', 'اول'),"
        " (5, '1403/01/01', '11:00', 1, '102', 'شركت الف', 'موفق', '1403/01/10', 'ديگري'),"
        " (5, '1403/01/03', '09:00', 1, '101', 'شركت الف بزرگ', '', '    /  /  ', 'نام ديگر')"));
    salesmgmt::marketing_screen screen(s);
    screen.contacts()->add_row({QStringLiteral("شركت الف")});
    screen.contacts()->set_current(0, QStringLiteral("time"));
    emit screen.person_info()->opened();
    db::row_set& earlier = screen.person_info()->rows();
    ASSERT_EQ(earlier.record_count(), 1);
    EXPECT_EQ(earlier.value_at(0, QStringLiteral("attach")).toString(), QStringLiteral("اول"));
    EXPECT_EQ(earlier.value_at(0, QStringLiteral("date")).toString(), QStringLiteral("1403/01/02"));
}

TEST_P(target_screen_test, follow_ups_history_and_marketer_control) {
    masterdata_test::create_tables(conn(), {QStringLiteral("carbar")});
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person) VALUES"
                               " (1, '101', 'بازارياب', '', '', 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_visitor (company, person, no_sanad) VALUES (1, '101', 1)"));
    conn().exec(QStringLiteral("INSERT INTO monshi_rozaneh (no_sanad, date, time, company, person, person_name, date_next,"
                               " attach) VALUES (5, '1403/01/02', '09:00', 1, '101', 'شركت الف', '1403/01/10', 'اول'),"
                               " (5, '1403/01/03', '10:00', 1, '102', 'شركت الف بزرگ', '1403/01/10', 'دوم'),"
                               " (5, '1403/01/04', '11:00', 1, '101', 'شركت ب', '    /  /  ', 'سوم')"));
    // Due on a day: the marketer's only, never the empty date.
    EXPECT_EQ(salesmgmt::follow_ups_due(conn(), 1, QStringLiteral("1403/01/10"), QStringLiteral("101")).record_count(), 1);
    EXPECT_EQ(salesmgmt::follow_ups_due(conn(), 1, QStringLiteral("1403/01/10"), QString()).record_count(), 2);
    EXPECT_EQ(salesmgmt::follow_ups_due(conn(), 1, QStringLiteral("    /  /  "), QString()).record_count(), 0);
    // History: any marketer, a part of the name matches; an empty name lists nothing.
    EXPECT_EQ(salesmgmt::customer_history(conn(), 1, QStringLiteral("شركت الف")).record_count(), 2);
    EXPECT_EQ(salesmgmt::customer_history(conn(), 1, QString()).record_count(), 0);

    salesmgmt::follow_up_dialog today(s, QStringLiteral("1403/01/10"), QString());
    ASSERT_EQ(today.list()->row_count(), 2);
    // `mark` is the list's one check column: ticked in the cell, every other column only read.
    EXPECT_EQ(widgets::check_box_columns(today.list()), QStringList{QStringLiteral("mark")});
    const QModelIndex mark = today.list()->model()->index(1, today.list()->column_index(QStringLiteral("mark")));
    EXPECT_TRUE(today.list()->model()->flags(mark) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(today.list()->model()->setData(mark, Qt::Checked, Qt::CheckStateRole));
    for (const QString& c : {QStringLiteral("person_name"), QStringLiteral("date")})
        EXPECT_TRUE(today.list()->column(c).locked) << c.toStdString();
    today.toggle(0);
    today.toggle(0);
    EXPECT_EQ(today.chosen(), QStringList{QStringLiteral("شركت الف بزرگ")});
    // Shown through show_form, each list writes its line's number into the main window's boxes.
    for (QDialog* list : std::initializer_list<QDialog*>{
             new salesmgmt::follow_up_dialog(s, QStringLiteral("1403/01/10"), QString()),
             new salesmgmt::customer_history_dialog(s, QStringLiteral("شركت الف"))}) {
        std::vector<std::pair<int, int>> boxes;
        set_record_position_writer([&boxes](int count, int row) { boxes.emplace_back(count, row); });
        auto* grid = list->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        QTimer::singleShot(0, list, [list, grid] {
            grid->set_current(1, grid->column_name(1));
            list->reject();
        });
        show_form(list, 0);
        set_record_position_writer({});
        EXPECT_EQ(boxes, (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}})) << list->objectName().toStdString();
        EXPECT_EQ(placement_of(list, true), (screen_placement{2, true})) << "centred both ways once enlarged";
        delete list;
    }

    salesmgmt::marketer_control_screen control(s);
    EXPECT_EQ(placement_of(&control, true), (screen_placement{0, false})) << "centred across at the top edge";
    // Picture buttons: save, close; and the diary's month steps.
    salesmgmt::marketing_screen diary(s);
    for (QWidget* screen : std::initializer_list<QWidget*>{&control, &diary})
        for (const char* name : {"Command1", "Command2"}) {
            auto* b = screen->findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_NE(b, nullptr) << name;
            EXPECT_TRUE(b->text().isEmpty()) << name;
            EXPECT_FALSE(b->icon().isNull()) << name;
            EXPECT_FALSE(b->toolTip().isEmpty()) << name;
        }
    widgets::data_grid* g = control.grid();
    g->add_row({QStringLiteral("مريم"), QString(), QString(), QStringLiteral("دارد"), QStringLiteral("ندارد"),
                QStringLiteral("ندارد"), QStringLiteral("دارد")});
    EXPECT_FALSE(control.save());
    EXPECT_EQ(prompts.messages.last(), QStringLiteral(" نام بازارياب وارد نشده است . "));
    g->set_text(0, QStringLiteral("person_name"), QStringLiteral("بازارياب"));
    g->set_text(0, QStringLiteral("person"), QStringLiteral("101"));
    ASSERT_TRUE(control.save());
    EXPECT_EQ(salesmgmt::marketer_of(conn(), 1, QStringLiteral("مريم")).code, QStringLiteral("101"));
    // A user who may not change sales data cannot lift a tie.
    const QSet<QString> granted = s.rights;
    s.rights.clear();
    control.findChild<QCheckBox*>(QStringLiteral("mactive"))->setChecked(true);
    EXPECT_FALSE(control.save());
    EXPECT_EQ(prompts.messages.last(), rights_guard::no_right_message());
    EXPECT_EQ(salesmgmt::marketer_of(conn(), 1, QStringLiteral("مريم")).code, QStringLiteral("101"));
    s.rights = granted;
    // Switched off, the tie holds for nobody.
    control.findChild<QCheckBox*>(QStringLiteral("mactive"))->setChecked(true);
    ASSERT_TRUE(control.save());
    EXPECT_EQ(salesmgmt::marketer_of(conn(), 1, QStringLiteral("مريم")).code, QString());
    const salesmgmt::marketer_controls stored = salesmgmt::load_marketer_controls(conn(), 1);
    ASSERT_EQ(stored.rows.size(), 1u);
    EXPECT_TRUE(stored.inactive);
    EXPECT_EQ(stored.rows[0].person_name, QStringLiteral("بازارياب"));
}

TEST_P(target_screen_test, marketing_lists_follow_ups_programme_and_book) {
    conn().exec(QStringLiteral("INSERT INTO monshi_rozaneh (no_sanad, date, time, company, person, person_name, date_next,"
                               " attach, result) VALUES"
                               " (5, '1403/01/02', '09:00', 1, '101', 'الف', '1403/01/05', 'r1', 'خوب'),"
                               " (5, '1403/01/06', '09:00', 1, '101', 'الف', '    /  /  ', 'r2', ''),"
                               " (5, '1403/01/03', '09:00', 1, '101', 'ب', '1403/01/03', 'r3', ''),"
                               " (5, '1403/01/04', '09:00', 1, '102', 'ج', '1403/01/08', 'r4', '')"));
    using salesmgmt::marketing_list;
    const QString none = QStringLiteral("    /  /  ");
    struct case_ {
        const char* what;
        salesmgmt::marketing_list_filters f;
        QStringList rows;
    };
    auto f = [&](marketing_list k, QString d1, QString d2, QString d3, QString d4, bool late = false,
                 QString customer = {}) {
        salesmgmt::marketing_list_filters x;
        x.kind = k;
        x.date1 = d1;
        x.date2 = d2;
        x.date3 = d3;
        x.date4 = d4;
        x.late = late;
        x.customer = customer;
        return x;
    };
    const std::vector<case_> cases = {
        {"not done on the planned day", f(marketing_list::paygir, {}, {}, none, none),
         {QStringLiteral("r1"), QStringLiteral("r4")}},
        {"a later contact clears it with delay", f(marketing_list::paygir, {}, {}, none, none, true),
         {QStringLiteral("r4")}},
        {"programme up to a day lists the unplanned too", f(marketing_list::daily, {}, {}, none, QStringLiteral("1403/01/06")),
         {QStringLiteral("r1"), QStringLiteral("r3"), QStringLiteral("r2")}},
        {"programme from a day", f(marketing_list::daily, {}, {}, QStringLiteral("1403/01/04"), QStringLiteral("1403/01/06")),
         {QStringLiteral("r1")}},
        {"book by date and a part of the name",
         f(marketing_list::book, none, QStringLiteral("1403/01/03"), none, none, false, QStringLiteral("ال")),
         {QStringLiteral("r1")}},
        {"book with an empty to-date", f(marketing_list::book, none, none, none, none), {}},
    };
    for (const case_& c : cases) {
        const db::row_set r = salesmgmt::marketing_list_rows(conn(), 1, c.f);
        QStringList got;
        for (int i = 0; i < r.record_count(); ++i) got << r.value_at(i, QStringLiteral("attach")).toString().trimmed();
        EXPECT_EQ(got, c.rows) << c.what;
    }
}

// The follow-ups not done of a few days' contacts: a contact planned for a day before its own is
// cleared by a row of that day, and one planned later by a row on or after its day when late.
TEST_P(target_screen_test, follow_ups_not_done_of_a_few_days) {
    const QString none = QStringLiteral("    /  /  ");
    conn().exec(
        QStringLiteral("INSERT INTO monshi_rozaneh (no_sanad, date, time, company, person, person_name, date_next,"
                       " attach, result) VALUES"
                       " (5, '1403/01/10', '09:00', 2, '102', 'ج', '1403/01/08', 's1', ''),"
                       " (5, '1403/01/08', '10:00', 2, '102', 'ج', ?, 's2', ''),"
                       " (5, '1403/01/10', '11:00', 2, '103', 'د', '1403/01/12', 's3', ''),"
                       " (5, '1403/01/15', '09:00', 2, '103', 'د', ?, 's4', ''),"
                       " (5, '1403/01/10', '12:00', 2, '104', 'د', '1403/01/09', 's5', ''),"
                       " (5, '1403/01/11', '09:00', 2, '104', 'ه', '1403/01/11', 's6', ''),"
                       " (5, '1403/01/09', '09:00', 2, '103', 'و', '1403/01/12', 's7', '')"),
        {none, none});
    struct case_ {
        const char* what;
        const char *from, *to;
        bool late;
        const char* agent;
        QStringList rows;
    };
    const std::vector<case_> cases = {
        {"a day", "1403/01/10", "1403/01/10", false, "", {QStringLiteral("s3"), QStringLiteral("s5")}},
        {"a day, late", "1403/01/10", "1403/01/10", true, "", {}},
        {"a day of one marketer", "1403/01/10", "1403/01/10", false, "104", {QStringLiteral("s5")}},
        {"three days",
         "1403/01/08",
         "1403/01/11",
         false,
         "",
         {QStringLiteral("s7"), QStringLiteral("s3"), QStringLiteral("s5")}},
        {"three days, late", "1403/01/08", "1403/01/11", true, "", {QStringLiteral("s7")}},
        {"a year",
         "1403/01/01",
         "1403/12/29",
         false,
         "",
         {QStringLiteral("s7"), QStringLiteral("s3"), QStringLiteral("s5")}},
    };
    for (const case_& c : cases) {
        salesmgmt::marketing_list_filters f;
        f.kind = salesmgmt::marketing_list::paygir;
        f.date3 = QString::fromLatin1(c.from);
        f.date4 = QString::fromLatin1(c.to);
        f.late = c.late;
        f.agent = QString::fromLatin1(c.agent);
        const db::row_set r = salesmgmt::marketing_list_rows(conn(), 2, f);
        QStringList got;
        for (int i = 0; i < r.record_count(); ++i) got << r.value_at(i, QStringLiteral("attach")).toString().trimmed();
        EXPECT_EQ(got, c.rows) << c.what;
    }
}

TEST_P(target_screen_test, marketing_analyses_per_marketer_and_per_month) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_request")});
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person) VALUES"
                               " (1, '101', 'بازارياب', '', '', 1)"));
    conn().exec(QStringLiteral("INSERT INTO monshi_rozaneh (no_sanad, date, time, company, person, person_name, result)"
                               " VALUES (5, '1403/02/01', '09:00', 1, '101', 'الف', 'خريد'),"
                               " (5, '1403/02/31', '10:00', 1, '101', 'ب', 'خريد'),"
                               " (5, '1403/12/30', '10:00', 1, '101', 'ج', ''),"
                               " (5, '1403/02/05', '10:00', 1, '999', 'د', 'خريد')"));
    conn().exec(QStringLiteral("INSERT INTO sale_request (company, serial, date, person_sale) VALUES (1, 1, '1403/02/03', '101')"));
    const QStringList results = {QStringLiteral("خريد"), QStringLiteral("پيگيري"), QString(), QString(), QString()};
    // The fixture's invoice of agent 101 is dated 1403/02/10.
    const db::row_set per = salesmgmt::marketer_performance(conn(), 1, QStringLiteral("1403/02/01"),
                                                             QStringLiteral("1403/02/31"), results);
    ASSERT_EQ(per.record_count(), 1);  // 999 has no person row
    EXPECT_EQ(per.value_at(0, QStringLiteral("col_tel")).toLongLong(), 2);
    EXPECT_EQ(per.value_at(0, QStringLiteral("col1")).toLongLong(), 2);
    EXPECT_EQ(per.value_at(0, QStringLiteral("col2")).toLongLong(), 0);
    EXPECT_EQ(per.value_at(0, QStringLiteral("sale")).toLongLong(), 1);
    EXPECT_EQ(per.value_at(0, QStringLiteral("request")).toLongLong(), 1);
    EXPECT_EQ(salesmgmt::marketer_performance(conn(), 1, QStringLiteral("1403/02/01"), QStringLiteral("    /  /  "), results)
                  .record_count(),
              0);

    const db::row_set months = salesmgmt::monthly_marketing(conn(), 1, QStringLiteral("101"), results);
    ASSERT_EQ(months.record_count(), 12);
    EXPECT_EQ(months.value_at(1, QStringLiteral("month")).toString(), QStringLiteral("ارديبهشت"));
    EXPECT_EQ(months.value_at(1, QStringLiteral("col_tel")).toLongLong(), 2);  // the 31st counts
    EXPECT_EQ(months.value_at(1, QStringLiteral("sale")).toLongLong(), 1);
    EXPECT_EQ(months.value_at(11, QStringLiteral("col_tel")).toLongLong(), 1);
    EXPECT_EQ(months.value_at(11, QStringLiteral("col3")).toLongLong(), 1);  // an empty result column counts empty results
    EXPECT_EQ(salesmgmt::monthly_marketing(conn(), 1, QString(), results).value_at(1, QStringLiteral("col_tel")).toLongLong(),
              3);
}

// A result column counts the text its caption shows: once the results list has changed since the
// grid's layout was saved, the saved captions stand on the columns and are the texts counted.
TEST_P(target_screen_test, marketing_analysis_counts_the_result_each_column_shows) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    s.layout_report_folder = folder.path();
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_request")});
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person) VALUES"
                               " (1, '101', 'بازارياب', '', '', 1)"));
    conn().exec(QStringLiteral("INSERT INTO monshi_rozaneh (no_sanad, date, time, company, person, person_name, result)"
                               " VALUES (5, '1403/02/01', '09:00', 1, '101', 'الف', 'خريد'),"
                               " (5, '1403/02/02', '09:00', 1, '101', 'ب', 'خريد'),"
                               " (5, '1403/02/03', '09:00', 1, '101', 'ج', 'پيگيري')"));
    const auto set_results = [this](const QString& first, const QString& second) {
        conn().exec(QStringLiteral("DELETE FROM list_group WHERE code = 70"));
        conn().exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company) VALUES ('1', ?, 70, 1),"
                                   " ('2', ?, 70, 1)"),
                    {first, second});
    };
    set_results(QStringLiteral("خريد"), QStringLiteral("پيگيري"));
    delete new salesmgmt::marketing_analysis_screen(s, false);  // its first opening saves the layout
    set_results(QStringLiteral("پيگيري"), QStringLiteral("خريد"));
    auto* w = new salesmgmt::marketing_analysis_screen(s, false);
    w->show();
    // The from-date is copied into the to-date by `SSCommand1`; the totals stand beside "جمع".
    auto* copy = w->findChild<QPushButton*>(QStringLiteral("SSCommand1"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), QStringLiteral("تا"));
    auto* sum = w->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->text(), QStringLiteral("جمع"));
    ASSERT_TRUE(w->calculate());
    ASSERT_EQ(test_db::wait_run(w), std::optional<bool>(true)) << prompts.errors.join(u'|').toStdString();
    ASSERT_EQ(w->grid(1)->row_count(), 1);
    for (const auto& [column, count] : {std::pair{"col1", 2}, std::pair{"col2", 1}}) {
        const QString caption = w->grid(1)->column(QString::fromLatin1(column)).caption;
        const QString want = count == 2 ? QStringLiteral("خريد") : QStringLiteral("پيگيري");
        EXPECT_EQ(caption, want) << column;
        EXPECT_EQ(w->grid(1)->source().value_at(0, QString::fromLatin1(column)).toLongLong(), count) << column;
    }
    delete w;
}

// Each marketer counts only the documents of his own agent code in the window, each kind in its
// own column; a marketer with no document counts 0 of each.
TEST_P(target_screen_test, marketing_analysis_counts_each_marketers_own_documents) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_request")});
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person) VALUES"
                               " (1, '101', 'اول', '', '', 1), (1, '102', 'دوم', '', '', 2), (1, '103', 'سوم', '', '', 3)"));
    conn().exec(QStringLiteral("INSERT INTO monshi_rozaneh (no_sanad, date, time, company, person, person_name, result)"
                               " VALUES (5, '1403/02/01', '09:00', 1, '101', 'الف', ''),"
                               " (5, '1403/02/02', '09:00', 1, '102', 'ب', ''), (5, '1403/02/03', '09:00', 1, '102', 'ج', '')"));
    // Beside the fixture's invoice of 101: a pro-forma of 101, two invoices of 102 and one outside
    // the window, another company's and another agent's invoices, and a request of 102.
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, date, final, batel, person_sale) VALUES"
                               " (1, 1, 3, '1403/02/11', 0, 0, '101'), (1, 2, 1, '1403/02/12', 1, 0, '102'),"
                               " (1, 3, 1, '1403/02/13', 0, 0, '102'), (1, 4, 1, '1403/03/01', 1, 0, '102'),"
                               " (2, 1, 1, '1403/02/12', 1, 0, '101'), (1, 5, 1, '1403/02/12', 1, 0, '103')"));
    conn().exec(QStringLiteral("INSERT INTO sale_request (company, serial, date, person_sale) VALUES"
                               " (1, 1, '1403/02/03', '102'), (1, 2, '1403/01/03', '101')"));
    const db::row_set per = salesmgmt::marketer_performance(conn(), 1, QStringLiteral("1403/02/01"),
                                                             QStringLiteral("1403/02/31"), QStringList(5, QString()));
    struct want {
        const char* person;
        qint64 sale, pish, request, col_tel;
    };
    const std::vector<want> rows = {{"101", 1, 1, 0, 1}, {"102", 2, 0, 1, 2}};
    ASSERT_EQ(per.record_count(), int(rows.size()));  // 103 made no contact
    for (int i = 0; i < per.record_count(); ++i) {
        const want& w = rows[size_t(i)];
        EXPECT_EQ(per.value_at(i, QStringLiteral("person")).toString().trimmed(), QString::fromLatin1(w.person));
        for (const auto& [column, value] : {std::pair{"sale", w.sale}, std::pair{"pish", w.pish},
                                            std::pair{"request", w.request}, std::pair{"col_tel", w.col_tel}}) {
            const QVariant v = per.value_at(i, QString::fromLatin1(column));
            EXPECT_FALSE(v.isNull()) << w.person << ' ' << column;
            EXPECT_EQ(v.toLongLong(), value) << w.person << ' ' << column;
        }
    }
}

TEST_P(target_screen_test, routes_save_their_regions_renumber_on_delete_and_list_persons) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_masir"), QStringLiteral("list_group")});
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, ostan, city,"
                               " mantageh, nahiyeh, mobile, address) VALUES (1, '101', 'بازارياب', '', '', 1, 'تهران',"
                               " 'تهران', '', '', '0912', 'خيابان'), (1, '102', 'شركت', '', '', 2, 'فارس', 'شيراز', '1', '',"
                               " '', '')"));
    conn().exec(QStringLiteral("INSERT INTO sale_visitor (company, person, no_sanad) VALUES (1, '101', 1)"));
    s.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")};
    salesmgmt::route_screen screen(s);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    auto add_route = [&](const QString& name, const std::vector<QStringList>& regions) {
        screen.button("m_append")->click();
        screen.findChild<QLineEdit*>(QStringLiteral("mname"))->setText(name);
        screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate"))->set_date_text(QStringLiteral("1403/01/01"));
        if (!regions.empty()) {
            EXPECT_TRUE(screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_sale_list"))->set_position(0));
        }
        for (const QStringList& r : regions) screen.regions_grid()->add_row(r);
        screen.button("m_update")->click();
    };
    add_route(QStringLiteral("شمال"), {});
    EXPECT_EQ(prompts.messages.last(), QStringLiteral(" نام نماينده فروش وارد نشده است .... ثبت امكان پذير نيست "));
    screen.button("m_cancel")->click();
    add_route(QStringLiteral("يك"), {{QStringLiteral("تهران"), QStringLiteral("تهران"), QString(), QString()},
                                     {QStringLiteral("فارس"), QStringLiteral("شيراز"), QString(), QString()},
                                     {QStringLiteral("تهران"), QStringLiteral("كرج"), QString(), QString()}});
    add_route(QStringLiteral("دو"), {{QStringLiteral("فارس"), QStringLiteral("شيراز"), QStringLiteral("1"), QString()}});
    add_route(QStringLiteral("سه"), {{QStringLiteral("گيلان"), QStringLiteral("رشت"), QString(), QString()}});
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_masir"), QStringLiteral("serial = 1")), 3);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_masir"),
                                     QStringLiteral("serial = 1 AND radif = 3 AND name = 'يك' AND person_sale = '101'")),
              1);
    // A region with empty area and district matches only persons whose area and district are empty.
    const db::row_set one = salesmgmt::route_persons(conn(), 1, 1);
    ASSERT_EQ(one.record_count(), 1);
    EXPECT_EQ(one.value_at(0, QStringLiteral("serial")).toString().trimmed(), QStringLiteral("101"));
    EXPECT_EQ(salesmgmt::route_persons(conn(), 1, 2).record_count(), 1);

    // Deleting route 2 moves route 3 down and shows it.
    const auto r2 = salesmgmt::load_route(conn(), 1, 2);
    ASSERT_TRUE(r2);
    // The store refuses a user without the delete right, whatever the screen allowed.
    EXPECT_THROW(salesmgmt::delete_route(conn(), 1, 2, salesmgmt::activity_user{3, QStringLiteral("مريم")},
                                         rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")})),
                 refusal);
    EXPECT_EQ(salesmgmt::last_route_serial(conn(), 1), 3);
    salesmgmt::delete_route(conn(), 1, 2, salesmgmt::activity_user{3, QStringLiteral("مريم")},
                            rights_guard({QStringLiteral("MENU_SALE_DELETEABLE")}));
    const auto moved = salesmgmt::load_route(conn(), 1, 2);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->name, QStringLiteral("سه"));
    EXPECT_EQ(salesmgmt::last_route_serial(conn(), 1), 2);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_carbar_control"),
                                     QStringLiteral("amal = 'حذف' AND attach = ?"),
                                     {QStringLiteral(" تعريف مسير بازاريابي به شماره 2")}),
              1);
    // Deleted on the screen, the last route goes without a notice: the route before it shows.
    prompts.notices.clear();
    screen.button("m_last")->click();
    screen.button("m_delete")->click();
    EXPECT_EQ(salesmgmt::last_route_serial(conn(), 1), 1);
    EXPECT_TRUE(prompts.notices.isEmpty()) << prompts.notices.join(u'|').toStdString();
}

// The agent box takes only the agent last chosen or shown: the name of another listed agent typed
// over it is refused as well as a name the list lacks; an emptied box passes.
TEST_P(target_screen_test, a_route_takes_only_the_agent_chosen) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_masir"), QStringLiteral("list_group")});
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person) VALUES "
                               "(1, '101', 'احمدي', '', '', 1), (1, '102', 'بهرامي', '', '', 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_visitor (company, person, no_sanad) VALUES (1, '101', 1), (1, '102', 1)"));
    s.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")};
    salesmgmt::route_screen screen(s);
    screen.button("m_append")->click();
    auto* agent = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_sale_list"));
    ASSERT_NE(agent, nullptr);
    ASSERT_EQ(agent->rows().record_count(), 2);
    int first = -1;
    for (int i = 0; i < 2; ++i)
        if (agent->rows().value_at(i, QStringLiteral("serial")).toString().trimmed() == u"101") first = i;
    ASSERT_GE(first, 0);
    ASSERT_TRUE(agent->set_position(first));
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    for (const auto& [typed, taken] : {std::pair{QStringLiteral("بهرامي"), false}, std::pair{QStringLiteral("كسي"), false},
                                       std::pair{QStringLiteral(" احمدي "), true}, std::pair{QString(), true}}) {
        prompts.messages.clear();
        agent->setEditText(typed);
        agent->lineEdit()->setModified(true);
        agent->search(typed.trimmed());  // the list moves as the user types
        EXPECT_EQ(agent->leave(), taken) << typed.toStdString();
        EXPECT_EQ(prompts.messages, taken ? QStringList{} : QStringList{invalid}) << typed.toStdString();
    }
    // An agent stored with blanks around the parts of the name is listed by the trimmed parts.
    conn().exec(QStringLiteral("UPDATE file_person SET family = ' احمدي ', name = ' علي ' WHERE serial = '101'"));
    salesmgmt::route_screen later(s);
    const db::row_set& agents = later.findChild<widgets::lookup_combo*>(QStringLiteral("person_sale_list"))->rows();
    ASSERT_EQ(agents.record_count(), 2);
    EXPECT_EQ(agents.value_at(0, QStringLiteral("name")).toString(), QStringLiteral("احمدي علي"));
}

// A route whose agent is on file but no longer among the agents shows his name from his card and
// saves again with him; choosing a listed agent replaces him.
TEST_P(target_screen_test, a_route_shows_and_keeps_an_agent_no_longer_listed) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_masir"), QStringLiteral("list_group")});
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person) VALUES "
                               "(1, '101', 'احمدي', 'علي', '', 1), (1, '105', 'كريمي', 'رضا', 'دكتر', 2)"));
    conn().exec(QStringLiteral("INSERT INTO sale_visitor (company, person, no_sanad) VALUES (1, '101', 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_masir (company, serial, radif, date, name, attach, person_sale, ostan,"
                               " city, mantageh, nahiyeh) VALUES (1, 1, 1, '1403/01/01', 'شمال', '', '105', 'تهران',"
                               " 'تهران', '', '')"));
    s.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")};
    salesmgmt::route_screen screen(s);
    auto* agent = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_sale_list"));
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->currentText(), QStringLiteral("كريمي رضا دكتر"));
    EXPECT_TRUE(agent->leave());
    screen.findChild<QLineEdit*>(QStringLiteral("mname"))->setText(QStringLiteral("شمال غربي"));
    screen.button("m_update")->click();
    EXPECT_EQ(prompts.messages, QStringList{}) << prompts.messages.join(u'|').toStdString();
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_masir"),
                                     QStringLiteral("serial = 1 AND name = ? AND person_sale = '105'"),
                                     {QStringLiteral("شمال غربي")}),
              1);
    ASSERT_TRUE(agent->set_position(0));
    screen.button("m_update")->click();
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_masir"), QStringLiteral("serial = 1 AND person_sale = '101'")),
              1);
    // A new route starts without him: his name typed is no agent of the list.
    conn().exec(QStringLiteral("UPDATE sale_masir SET person_sale = '105'"));
    screen.button("m_first")->click();
    EXPECT_EQ(agent->currentText(), QStringLiteral("كريمي رضا دكتر"));
    screen.button("m_append")->click();
    EXPECT_EQ(agent->currentText(), QString());
    agent->setEditText(QStringLiteral("كريمي رضا دكتر"));
    agent->lineEdit()->setModified(true);
    EXPECT_FALSE(agent->leave());
}

TEST_P(target_screen_test, scores_per_invoice_buyer_and_agent) {
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, char_name)"
                               " VALUES (1, '101', 'نماينده', '', '', 1, 'ن'), (1, '10', 'خريدار', '', '', 1, 'خ')"));
    conn().exec(QStringLiteral("INSERT INTO sale_visitor (company, person, no_sanad) VALUES (1, '101', 1)"));
    // The fixture's invoice 1 (agent 101) gets a buyer; invoice 2 has no agent; 3 is cancelled.
    conn().exec(QStringLiteral("UPDATE sale_book SET person = '10', by_pass = 0 WHERE serial = 1"));
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, date, final, batel, by_pass, person,"
                               " person_sale, center) VALUES (1, 2, 1, '1403/02/11', 1, 0, 0, '10', '', ''),"
                               " (1, 3, 1, '1403/02/12', 1, 1, 0, '10', '101', '')"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET amtiyaz = 3 WHERE serial = 1"));  // 3 x 4 units
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, serial, no_sanad, radif, part, quantity, amtiyaz)"
                               " VALUES (1, 2, 1, 1, 'A1', 2, 5), (1, 3, 1, 1, 'A1', 9, 9)"));
    const QString from = QStringLiteral("1403/01/01"), to = QStringLiteral("1403/12/29");
    const db::row_set invoices = salesmgmt::invoice_scores(conn(), 1, from, to);
    ASSERT_EQ(invoices.record_count(), 1);  // invoice 2 has no agent, 3 is cancelled
    EXPECT_EQ(invoices.value_at(0, QStringLiteral("amtiyaz")).toDouble(), 12.0);
    const db::row_set buyers = salesmgmt::person_scores(conn(), 1, from, to, false);
    ASSERT_EQ(buyers.record_count(), 1);
    EXPECT_EQ(buyers.value_at(0, QStringLiteral("amtiyaz")).toLongLong(), 22);
    const db::row_set agents = salesmgmt::person_scores(conn(), 1, from, to, true);
    ASSERT_EQ(agents.record_count(), 1);
    EXPECT_EQ(agents.value_at(0, QStringLiteral("amtiyaz")).toLongLong(), 12);
    EXPECT_EQ(salesmgmt::person_scores(conn(), 1, from, QStringLiteral("    /  /  "), false).record_count(), 0);

    // Two more buyers, listed by name: a fractional score is rounded half to even, and a buyer
    // whose lines carry no points is not listed.
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, char_name)"
                               " VALUES (1, '11', 'الف', '', '', 1, 'ا'), (1, '12', 'ب', '', '', 1, 'ب')"));
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, date, final, batel, by_pass, person,"
                               " person_sale, center) VALUES (1, 4, 1, '1403/03/01', 1, 0, 0, '11', '', ''),"
                               " (1, 5, 1, '1403/03/02', 1, 0, 0, '12', '', '')"));
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, serial, no_sanad, radif, part, quantity, amtiyaz)"
                               " VALUES (1, 4, 1, 1, 'A1', 2.5, 1), (1, 4, 1, 2, 'A1', 1, 0), (1, 5, 1, 1, 'A1', 7, 0)"));
    const db::row_set all = salesmgmt::person_scores(conn(), 1, from, to, false);
    ASSERT_EQ(all.record_count(), 2);
    EXPECT_EQ(all.value_at(0, QStringLiteral("person_name")).toString(), QStringLiteral("الف"));
    EXPECT_EQ(all.value_at(0, QStringLiteral("amtiyaz")).toLongLong(), 2);
    EXPECT_EQ(all.value_at(1, QStringLiteral("person_name")).toString(), QStringLiteral("خريدار"));
    EXPECT_EQ(all.value_at(1, QStringLiteral("amtiyaz")).toLongLong(), 22);
}

// The per-invoice total adds the invoices' scores as they are and rounds only the sum for show:
// two invoices of 2.5 points total 5, not two rounded 2s.
TEST_P(target_screen_test, the_per_invoice_score_total_rounds_only_the_sum) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    s.layout_report_folder = folder.path();
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, char_name)"
                               " VALUES (1, '101', 'نماينده', '', '', 1, 'ن'), (1, '10', 'خريدار', '', '', 1, 'خ')"));
    conn().exec(QStringLiteral("INSERT INTO sale_visitor (company, person, no_sanad) VALUES (1, '101', 1)"));
    conn().exec(QStringLiteral("UPDATE sale_book SET person = '10', by_pass = 0 WHERE serial = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET amtiyaz = 0 WHERE serial = 1"));
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, date, final, batel, by_pass, person,"
                               " person_sale, center) VALUES (1, 2, 1, '1403/02/11', 1, 0, 0, '10', '101', ''),"
                               " (1, 3, 1, '1403/02/12', 1, 0, 0, '10', '101', '')"));
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, serial, no_sanad, radif, part, quantity, amtiyaz)"
                               " VALUES (1, 2, 1, 1, 'A1', 2.5, 1), (1, 3, 1, 1, 'A1', 2.5, 1)"));
    salesmgmt::score_report_screen w(s, salesmgmt::score_report_screen::kind::factor);
    ASSERT_EQ(test_db::wait_run(&w), std::optional<bool>(true)) << prompts.errors.join(u'|').toStdString();
    w.findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"))->set_date_text(QStringLiteral("1403/01/01"));
    w.findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/12/29"));
    ASSERT_TRUE(w.calculate());
    ASSERT_EQ(test_db::wait_run(&w), std::optional<bool>(true)) << prompts.errors.join(u'|').toStdString();
    ASSERT_EQ(w.grid(1)->row_count(), 3);
    auto* total = w.findChild<QLabel*>(QStringLiteral("sum_amtiyaz"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text(), QStringLiteral("5"));
}

// A buyer's score is the year's points summed before the whole score is rounded, however far
// apart his invoices' serials lie (two halves of a point make one); a code stored with a blank at
// its end is the person's code; two rows of one person alike show once with the score of each,
// and rows that differ show apart, by name.
TEST_P(target_screen_test, scores_summed_over_the_year_per_person_row) {
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, char_name)"
                               " VALUES (1, '11', 'الف', '', '', 1, 'ا'), (1, '13', 'ج', '', '', 1, 'ج'),"
                               " (1, '13', 'ج', '', '', 1, 'ج'), (1, '14', 'د', '', 'y', 1, 'د'),"
                               " (1, '14', 'د', '', 'x', 1, 'د')"));
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, date, final, batel, by_pass, person,"
                               " person_sale, center) VALUES (1, 20, 1, '1403/02/01', 1, 0, 0, '11', '', ''),"
                               " (1, 60, 1, '1403/09/01', 1, 0, 0, '11', '', ''),"
                               " (1, 21, 1, '1403/02/02', 1, 0, 0, '13 ', '', ''),"
                               " (1, 59, 1, '1403/08/30', 1, 0, 0, '14', '', '')"));
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, serial, no_sanad, radif, part, quantity, amtiyaz)"
                               " VALUES (1, 20, 1, 1, 'A1', 0.5, 1), (1, 60, 1, 1, 'A1', 0.5, 1),"
                               " (1, 21, 1, 1, 'A1', 1, 3), (1, 59, 1, 1, 'A1', 2, 1)"));
    const db::row_set r = salesmgmt::person_scores(conn(), 1, QStringLiteral("1403/01/01"),
                                                   QStringLiteral("1403/12/29"), false);
    QStringList shown;
    for (int i = 0; i < r.record_count(); ++i)
        shown << r.value_at(i, QStringLiteral("person_name")).toString() + QStringLiteral(": ") +
                     QString::number(r.value_at(i, QStringLiteral("amtiyaz")).toLongLong());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("الف: 1"), QStringLiteral("ج: 6"), QStringLiteral("د  x: 2"),
                                  QStringLiteral("د  y: 2")}));
}

ZAVLIN_BOTH_BACKENDS(target_screen_test);

}  // namespace

TEST_P(target_screen_test, opened_in_the_work_area_the_diary_starts_on_today_and_a_target_month_loads) {
    {
        salesmgmt::sales_target_screen targets(s);
        targets.tab(2).period->setCurrentIndex(1);
        targets.tab(2).grid->add_row(
            {QStringLiteral("A1"), QStringLiteral("پيچ"), QStringLiteral("8"), QStringLiteral("10000"), QStringLiteral("80000")});
        ASSERT_TRUE(targets.save(2));
    }
    work_area main;
    ASSERT_TRUE(main.active());

    // Today is the session's, read from the server's clock, whatever the client's clock says.
    s.today = QStringLiteral("1399/03/17");
    auto* diary = new salesmgmt::marketing_screen(s);
    show_form(diary);
    QApplication::processEvents();
    widgets::data_grid* cal = diary->calendar();
    const int today = 17;
    ASSERT_GE(cal->current_row(), 0);
    EXPECT_EQ(cal->text(cal->current_row(), cal->current_column()).toInt(), today);
    EXPECT_EQ(diary->month_label(), QStringLiteral("خرداد"));
    EXPECT_EQ(diary->selected_day(), QStringLiteral("1403/03/17")) << "today's month and day in the fiscal year";
    EXPECT_EQ(diary->contacts()->row_count(), 0) << "the first selection reads no day";
    // A click on today's cell reads the day.
    conn().exec(QStringLiteral("INSERT INTO monshi_rozaneh (no_sanad, date, time, company, person, person_name) VALUES"
                               " (5, '1403/03/17', '09:00', 1, '', 'مشتري امروز')"));
    emit cal->clicked(cal->currentIndex());
    ASSERT_EQ(diary->contacts()->row_count(), 1);
    EXPECT_EQ(diary->contacts()->text(0, QStringLiteral("person_name")), QStringLiteral("مشتري امروز"));
    // A day clicked in the calendar is read.
    const int other = today == 5 ? 6 : 5;
    for (int r = 0; r < cal->row_count(); ++r)
        for (int c = 1; c <= 6; ++c)
            if (cal->text(r, QStringLiteral("w%1").arg(c)).toInt() == other) cal->set_current(r, QStringLiteral("w%1").arg(c));
    EXPECT_TRUE(diary->month_label().startsWith(QString::number(other) + QLatin1Char(' '))) << diary->month_label().toStdString();

    auto* targets = new salesmgmt::sales_target_screen(s);
    show_form(targets);
    QApplication::processEvents();
    targets->tab(2).period->setCurrentIndex(1);
    emit targets->tab(2).period->activated(1);
    EXPECT_EQ(targets->tab(2).grid->row_count(), 1) << "the month chosen loads its saved lines";
    // A letter typed into a month or quarter box chooses nothing, so the lines not yet saved stay.
    for (const int n : {2, 3, 5, 12}) {
        const salesmgmt::target_tab_controls& tab = targets->tab(n);
        tab.grid->add_row({QStringLiteral("B1"), QStringLiteral("مهره"), QStringLiteral("2"), QString(), QString()});
        const int rows = tab.grid->row_count();
        const int chosen = tab.period->currentIndex();
        for (const QString& typed : {QStringLiteral("خ"), QStringLiteral("س"), QStringLiteral("ت")}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
            QApplication::sendEvent(tab.period, &press);
        }
        EXPECT_EQ(tab.period->currentIndex(), chosen) << n;
        EXPECT_EQ(tab.grid->row_count(), rows) << n;
    }
}
