// The commission report screens driven offscreen on both back-ends: the per-invoice report
// calculates on opening and shows its totals, the letter list keeps one buyer letter, the agent
// screen lists one row per slot and counts an invoice's amount once, and the printed layouts
// number and total what the grid shows.

#include <QDir>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <optional>

#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include "salesmgmt/commission_report_screen.h"
#include "salesmgmt/commission_scale_screen.h"
#include "salesmgmt/commission_rules.h"
#include "salesmgmt/commission_screens.h"
#include "keyed_stub.h"
#include "report_screen_test.h"
#include "test_db.h"

namespace {

using test_db::texts_of;
using test_db::wait_run;

using kind = salesmgmt::commission_report_screen::kind;

class commission_screen_test : public test_db::backend_test {
protected:
    void SetUp() override {
        // The program's one session: what an earlier test of the run gave it (its rights) is gone.
        s = session_state{};
        backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("sale_book"), QStringLiteral("sale_book_radif"),
                                                QStringLiteral("file_person"), QStringLiteral("stock_stock"),
                                                QStringLiteral("center"), QStringLiteral("sale_visitor"),
                                                QStringLiteral("sale_setup"), QStringLiteral("carbar_report"),
                                                QStringLiteral("tittle_report")});
        conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, char_name, no_person)"
                                   " VALUES (1, '10', 'كريمي', '', '', 'ك', 1), (1, '11', 'احمدي', '', '', 'ا', 1),"
                                   " (1, '101', 'ويزيتور', '', '', 'و', 1)"));
        conn().exec(QStringLiteral("INSERT INTO sale_visitor (company, person, no_sanad) VALUES (1, '101', 1)"));
        invoice(1, QStringLiteral("10"), 1000000, 20000, 0);
        invoice(2, QStringLiteral("11"), 800000, 14000, 5000);
        s.conn = &conn();
        s.company = 1;
        s.user_serial = 7;
        s.layout_report_folder = QDir(database().folder()).filePath(QStringLiteral("grd"));
    }
    void TearDown() override {
        s = session_state{};
        backend_test::TearDown();
    }
    // Invoice with agent 101 in slot 1 and, when `slot3` is not 0, in slot 3 as well.
    void invoice(int serial, const QString& buyer, qint64 amount, qint64 slot1, qint64 slot3) {
        conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, factor, date, final, batel, person,"
                                   " stock, center, sum_amount, person_sale, person_sale3, porsant1, porsant3) VALUES"
                                   " (1, ?, 1, ?, '1403/02/01', 1, 0, ?, '1', '1', ?, '101', ?, ?, ?)"),
                    {serial, QString::number(serial), buyer, amount,
                     slot3 ? QStringLiteral("101") : QStringLiteral(""), slot1, slot3});
    }
    session_state& s = current_session();
    scripted_prompts prompts;
};

// On both screens the letter list opens on "همه", its kaf keeps the buyers filed under either
// kaf, and the serial column shows.
TEST_P(commission_screen_test, the_kaf_keeps_both_kafs_and_the_serial_shows) {
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, char_name, no_person)"
                               " VALUES (1, '12', 'کاظمي', '', '', 'ک', 1)"));
    invoice(3, QStringLiteral("12"), 500000, 1000, 0);
    conn().exec(QStringLiteral("UPDATE sale_book SET by_pass_amount = 100"));
    for (const auto k : {::kind::factor, ::kind::returns}) {
        auto* screen = new salesmgmt::commission_report_screen(s, k);
        screen->show();
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        // The letter list opens on "همه", and the screen has no clear button.
        EXPECT_EQ(screen->grid(3)->current_row(), 0);
        EXPECT_EQ(screen->grid(1)->row_count(), 3);
        EXPECT_TRUE(screen->findChild<QPushButton*>(QStringLiteral("m_undo"))->isHidden());
        EXPECT_FALSE(screen->grid(1)->isColumnHidden(screen->grid(1)->column_index(QStringLiteral("serial"))));
        screen->filter_letter(QStringLiteral("ك"));
        EXPECT_EQ(screen->grid(1)->row_count(), 2);
        screen->close();
    }
}

TEST_P(commission_screen_test, the_return_print_shows_no_commission_taken_back_of_an_invoice_without_amount) {
    invoice(3, QStringLiteral("10"), 0, 1000, 0);
    conn().exec(QStringLiteral("UPDATE sale_book SET by_pass_amount = 100000"));
    auto* screen = new salesmgmt::commission_report_screen(s, ::kind::returns);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 3);
    const report::report_document doc =
        salesmgmt::commission_report_document(*screen, QStringLiteral("SALE_porsant_return_REP"));
    // 100,000 of 1,000,000 takes back 2,000; of 800,000, 19,000 × 1/8 = 2,375; of nothing, "0".
    EXPECT_EQ(texts_of(doc, QStringLiteral("by_pass_return")),
              (QStringList{QStringLiteral("2,000"), QStringLiteral("2,375"), QStringLiteral("0")}));
    screen->close();
}

TEST_P(commission_screen_test, per_invoice_totals_letters_and_print) {
    auto* screen = new salesmgmt::commission_report_screen(s, kind::factor);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"))->date_text(),
              QStringLiteral("1403/02/01"));
    EXPECT_EQ(screen->grid(1)->row_count(), 2);
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_porsant"))->text(), QStringLiteral("39,000"));
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("1,800,000"));

    screen->filter_letter(QStringLiteral("ا"));
    ASSERT_EQ(screen->grid(1)->row_count(), 1);
    EXPECT_EQ(screen->grid(1)->current_row(), 0);  // the rows left stand on their first
    // The print numbers and totals the rows the grid shows.
    const report::report_document doc = salesmgmt::commission_report_document(*screen, QStringLiteral("SALE_porsant_factor_REP"));
    EXPECT_EQ(texts_of(doc, QStringLiteral("radif")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(texts_of(doc, QStringLiteral("Field325")), QStringList{QStringLiteral("احمدي")});
    EXPECT_EQ(texts_of(doc, QStringLiteral("Field316")), QStringList{QStringLiteral("19,000")});
    screen->filter_letter(QStringLiteral("همه"));
    EXPECT_EQ(screen->grid(1)->row_count(), 2);
    // A period without invoices: no rows, and the totals read "0".
    for (const char* d : {"mdate1", "mdate2"})
        screen->findChild<widgets::jalali_date_edit*>(QString::fromLatin1(d))->set_date_text(QStringLiteral("1399/01/01"));
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 0);
    for (const char* l : {"sum_porsant", "sum_amount"})
        EXPECT_EQ(screen->total_label(QString::fromLatin1(l))->text(), QStringLiteral("0")) << l;
    screen->close();
}

TEST_P(commission_screen_test, agent_detail_per_slot_with_the_invoice_amount_once) {
    auto* screen = new salesmgmt::commission_report_screen(s, kind::person);
    screen->show();
    ASSERT_EQ(screen->grid(1)->row_count(), 1);
    screen->grid(1)->set_current(0, QStringLiteral("person_sale_name"));
    screen->show_detail();
    EXPECT_EQ(screen->report_grid()->row_count(), 3);  // invoice 2 once per slot
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_porsant"))->text(), QStringLiteral("39,000"));
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("1,800,000"));
    const report::report_document doc = salesmgmt::commission_report_document(*screen, QStringLiteral("SALE_porsant_person_REP"));
    EXPECT_EQ(texts_of(doc, QStringLiteral("agent_name")), QStringList{QStringLiteral("ويزيتور")});
    EXPECT_EQ(texts_of(doc, QStringLiteral("radif")).size(), 3);
    // The printed page and report totals count invoice 2's amount once too.
    EXPECT_EQ(texts_of(doc, QStringLiteral("Field312")), QStringList{QStringLiteral("1,800,000")});
    EXPECT_EQ(texts_of(doc, QStringLiteral("Field315")), QStringList{QStringLiteral("1,800,000")});
    screen->close();
}

// The centre and agent screens: a click on a list of one row, whose current row no choice can
// change, fetches the detail again for the period and check box now set; the agent screen keeps
// the layout file of its list only; neither screen has a clear button.
TEST_P(commission_screen_test, a_click_on_the_only_centre_or_agent_fetches_its_invoices_again) {
    conn().exec(QStringLiteral("INSERT INTO center (company, center_code, center_name) VALUES (1, '1', 'مركز يك')"));
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, serial, no_sanad, radif, part) VALUES"
                               " (1, 1, 1, 1, 'A1'), (1, 2, 1, 1, 'A1')"));
    invoice(3, QStringLiteral("10"), 300000, 0, 0);  // no commission
    for (const auto k : {::kind::center, ::kind::person}) {
        auto* screen = new salesmgmt::commission_report_screen(s, k);
        screen->show();
        if (k == ::kind::center) {
            ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        }
        widgets::data_grid* list = screen->grid(1);
        ASSERT_EQ(list->row_count(), 1);
        list->set_current(0, list->column_name(0));
        const int shown = screen->report_grid()->row_count();
        EXPECT_EQ(shown, k == ::kind::center ? 2 : 3);
        screen->findChild<QCheckBox*>(QStringLiteral("without"))->setChecked(true);
        emit list->clicked(list->currentIndex());
        EXPECT_EQ(screen->report_grid()->row_count(), shown + 1) << "the invoice without commission joins";
        for (const char* d : {"mdate1", "mdate2"})
            screen->findChild<widgets::jalali_date_edit*>(QString::fromLatin1(d))->set_date_text(QStringLiteral("1399/01/01"));
        emit list->clicked(list->currentIndex());
        EXPECT_EQ(screen->report_grid()->row_count(), 0);
        EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("0"));
        EXPECT_TRUE(screen->findChild<QPushButton*>(QStringLiteral("m_undo"))->isHidden());
        const QDir layouts(s.layout_report_folder);
        const QString name = screen->objectName();
        EXPECT_TRUE(layouts.exists(name + QStringLiteral(".grd")));
        EXPECT_EQ(layouts.exists(name + QStringLiteral("1.grd")), k == ::kind::center) << name.toStdString();
        screen->close();
    }
}

TEST_P(commission_screen_test, band_table_editor_refuses_bad_bands_and_saves_the_next_code) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_porsant_matrix"), QStringLiteral("sale_porsant"),
                                            QStringLiteral("sale_carbar_control")});
    s.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")};
    salesmgmt::band_table_screen screen(s);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    screen.button("m_append")->click();
    screen.findChild<QLineEdit*>(QStringLiteral("mname"))->setText(QStringLiteral("پلکاني"));
    screen.findChild<QCheckBox*>(QStringLiteral("mno2"))->setChecked(true);
    widgets::data_grid* bands = screen.bands_grid();
    EXPECT_EQ(bands->column(QStringLiteral("money1")).caption, QStringLiteral("از تعداد"));
    screen.findChild<QCheckBox*>(QStringLiteral("mno1"))->setChecked(true);
    EXPECT_FALSE(screen.findChild<QCheckBox*>(QStringLiteral("mno2"))->isChecked());
    bands->add_row({QStringLiteral("0"), QStringLiteral("10,000,000"), QStringLiteral("100")});
    // A band's refusal leaves the focus where it is.
    screen.show();
    auto* name = screen.findChild<QLineEdit*>(QStringLiteral("mname"));
    name->setFocus();
    screen.button("m_update")->click();
    ASSERT_FALSE(prompts.messages.isEmpty());
    EXPECT_EQ(prompts.messages.last(), QStringLiteral(" درصد نبايد از 99.99 بزرگتر باشد "));
    EXPECT_EQ(screen.focusWidget(), name);
    bands->set_text(0, QStringLiteral("darsad"), QStringLiteral("1.5"));
    // A bound with a fraction is kept rounded to the whole number the column holds.
    bands->add_row({QStringLiteral("10,000,000"), QStringLiteral("50,000,000.6"), QStringLiteral("2")});
    screen.button("m_update")->click();
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::shown);
    EXPECT_EQ(screen.stored_code(), QStringLiteral("1"));
    const auto t = salesmgmt::load_band_table(conn(), 1, 1);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->bands.size(), 2u);
    EXPECT_EQ(t->bands[0].darsad, 150);
    EXPECT_EQ(t->bands[1].money2, 50000001);
    EXPECT_EQ(t->no, 1);
}

// With no table shown the code, name and remark take nothing until New; a new table is entered
// on the entry tab (the list tab does not open meanwhile); the bands take any typed text and the
// save refuses one that holds no number.
TEST_P(commission_screen_test, band_table_editor_locks_its_fields_when_empty_and_keeps_the_entry_tab_while_new) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_porsant_matrix"), QStringLiteral("sale_porsant"),
                                            QStringLiteral("sale_carbar_control")});
    s.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")};
    salesmgmt::band_table_screen screen(s);
    ASSERT_EQ(screen.mode(), record_screen::screen_mode::empty);
    auto enabled = [&](const char* name) { return screen.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled(); };
    for (const char* name : {"mserial", "mname", "MATTACH"}) EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(screen.bands_grid()->isEnabled());
    EXPECT_EQ(screen.button("m_cancel")->text(), QStringLiteral("انصراف"));
    // Delete goes with the delete right in every state; with no stored table it does nothing.
    EXPECT_TRUE(screen.button("m_delete")->isEnabled());
    screen.button("m_append")->click();
    EXPECT_TRUE(screen.button("m_delete")->isEnabled());
    screen.button("m_delete")->click();
    EXPECT_TRUE(screen.adding());
    EXPECT_TRUE(prompts.questions.isEmpty());
    for (const char* name : {"mserial", "mname", "MATTACH"}) EXPECT_TRUE(enabled(name)) << name;
    auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(screen.adding());

    screen.findChild<QLineEdit*>(QStringLiteral("mname"))->setText(QStringLiteral("پلکاني"));
    screen.findChild<QCheckBox*>(QStringLiteral("mno1"))->setChecked(true);
    widgets::data_grid* bands = screen.bands_grid();
    const auto* typed = bands->key_filter(bands->column_index(QStringLiteral("money1")));
    EXPECT_TRUE(typed == nullptr || (*typed)(QLatin1Char('x')));
    bands->add_row({QStringLiteral("0"), QStringLiteral("10x"), QStringLiteral("1")});
    screen.button("m_update")->click();
    EXPECT_EQ(prompts.messages.last(), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    EXPECT_TRUE(screen.adding());
    bands->set_text(0, QStringLiteral("money2"), QStringLiteral("100"));
    screen.button("m_update")->click();
    ASSERT_EQ(screen.mode(), record_screen::screen_mode::shown);
    // A table shown: the list tab opens as usual.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentIndex(), 1);
    // Without the delete right the button stays off.
    s.rights = {QStringLiteral("MENU_SALE_UPDATEABLE")};
    salesmgmt::band_table_screen plain(s);
    EXPECT_FALSE(plain.button("m_delete")->isEnabled());
}

TEST_P(commission_screen_test, rule_editor_refuses_and_saves_a_new_rule) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_porsant_matrix"), QStringLiteral("sale_porsant"),
                                            QStringLiteral("sale_porsant_radif"), QStringLiteral("sale_carbar_control"),
                                            QStringLiteral("stock_part"), QStringLiteral("list_group"),
                                            QStringLiteral("tables_status")});
    s.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")};
    salesmgmt::commission_rule_screen screen(s);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    // With no rule shown the agent, the level and the terms take nothing until New; the date does.
    const char* header[] = {"person_sale_list", "mNO", "mravesh", "mmoney1", "mmatrix", "mtasviyeh", "Mattach", "SSCommand7"};
    auto header_open = [&](bool open) {
        for (const char* name : header)
            EXPECT_EQ(screen.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled(), open) << name;
        EXPECT_TRUE(screen.findChild<QWidget*>(QStringLiteral("MDATE"))->isEnabled());
    };
    header_open(false);
    // The empty screen shows no serial; delete goes with the delete right alone.
    EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("mserial"))->text(), QString());
    EXPECT_TRUE(screen.button("m_delete")->isEnabled());
    screen.button("m_append")->click();
    header_open(true);
    screen.findChild<QComboBox*>(QStringLiteral("mNO"))->setCurrentIndex(4);
    screen.findChild<QComboBox*>(QStringLiteral("mravesh"))->setCurrentIndex(0);
    screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->set_date_text(QStringLiteral("1403/01/01"));
    auto* money = screen.findChild<QLineEdit*>(QStringLiteral("mmoney1"));
    // Grouped with one or two decimals when left, plain while typed into.
    for (const auto& [typed, in, out] : {std::tuple{"1234567", "1234567.0", "1,234,567.0"},
                                         std::tuple{"1,500.25", "1500.25", "1,500.25"}, std::tuple{"0.5", ".5", ".5"}}) {
        money->setText(QString::fromLatin1(typed));
        QFocusEvent focus_in(QEvent::FocusIn), focus_out(QEvent::FocusOut);
        QCoreApplication::sendEvent(money, &focus_in);
        EXPECT_EQ(money->text(), QString::fromLatin1(in)) << typed;
        QCoreApplication::sendEvent(money, &focus_out);
        EXPECT_EQ(money->text(), QString::fromLatin1(out)) << typed;
    }
    money->setText(QStringLiteral("2.5"));
    screen.button("m_update")->click();
    EXPECT_EQ(prompts.messages.last(), QStringLiteral(" نام نماينده / ويزيتور فروش وارد نشده است "));
    auto* agent = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_sale_list"));
    ASSERT_TRUE(agent->set_position(0));
    screen.button("m_update")->click();
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::shown);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_porsant"),
                                     QStringLiteral("serial = 1 AND person = '101' AND choice = 0 AND money1 = 2.5")),
              1);

    // Choosing a method over all items removes the item lines; the other methods keep them.
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto* method = screen.findChild<QComboBox*>(QStringLiteral("mravesh"));
    for (const auto& [index, kept] : {std::pair{4, 1}, std::pair{1, 0}}) {
        lines->clear_rows();
        lines->add_row(QStringList(lines->column_count(), QString()));
        method->setCurrentIndex(index);
        emit method->activated(index);
        EXPECT_EQ(lines->row_count(), kept) << index;
    }

    // The agent's button opens his person record under the right to that screen.
    keyed_stub person(QStringLiteral("FILE_real"));
    EXPECT_TRUE(screen.open_agent_record().isEmpty());
    s.rights << QStringLiteral("MENU_FILE_REAL");
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand7"))->click();
    ASSERT_EQ(person.keys.size(), 1);
    EXPECT_EQ(person.keys[0].toString(), QStringLiteral("101"));

    // "تا" copies a range's start into its end.
    screen.findChild<QLineEdit*>(QStringLiteral("mserial1"))->setText(QStringLiteral("3"));
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand4"))->click();
    EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("mserial2"))->text(), QStringLiteral("3"));
    screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"))->set_date_text(QStringLiteral("1403/02/05"));
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand1"))->click();
    EXPECT_EQ(screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->date_text(), QStringLiteral("1403/02/05"));

    // A wrong date left in the search range is no part of the rule: the save goes on.
    screen.show();
    screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"))->set_date_text(QStringLiteral("1403/13/40"));
    screen.findChild<QLineEdit*>(QStringLiteral("mmoney1"))->setText(QStringLiteral("3"));
    prompts.messages.clear();
    screen.button("m_update")->click();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'|').toStdString();
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_porsant"), QStringLiteral("serial = 1 AND money1 = 3")), 1);

    // After a save the screen keeps what was typed: a line without an item, which is not stored,
    // stays in the grid, and the rule saves again as the one on show.
    lines->clear_rows();
    lines->add_row(QStringList(lines->column_count(), QString()));
    money->setText(QStringLiteral("4"));
    screen.button("m_update")->click();
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::shown);
    EXPECT_EQ(lines->row_count(), 1);
    EXPECT_EQ(prompts.notices.last(), QStringLiteral(" ذخيره شد "));
    money->setText(QStringLiteral("5"));
    prompts.questions.clear();
    screen.button("m_update")->click();
    EXPECT_TRUE(prompts.questions.isEmpty()) << prompts.questions.join(u'|').toStdString();
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_porsant"), {}), 1);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_porsant"), QStringLiteral("serial = 1 AND money1 = 5")), 1);

    // Deleting the only rule leaves the screen empty, and says so; the empty screen reads the
    // empty date in the rule's date and the search range.
    prompts.notices.clear();
    screen.button("m_delete")->click();
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_porsant"), {}), 0);
    EXPECT_EQ(prompts.notices, QStringList{QStringLiteral(" حذف شد ")});
    for (const char* name : {"MDATE", "mdate1", "mdate2"})
        EXPECT_EQ(screen.findChild<widgets::jalali_date_edit*>(QString::fromLatin1(name))->date_text(),
                  QStringLiteral("    /  /  "))
            << name;
    header_open(false);
}

// The band table boxes list each code with each name its rows carry, take no typed key, show a
// stored rule's table and hand the chosen code to the save and the search.
TEST_P(commission_screen_test, band_table_boxes_list_code_and_name_and_hold_the_code) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_porsant_matrix"), QStringLiteral("sale_porsant"),
                                            QStringLiteral("sale_porsant_radif"), QStringLiteral("sale_carbar_control"),
                                            QStringLiteral("stock_part"), QStringLiteral("list_group"),
                                            QStringLiteral("tables_status")});
    conn().exec(QStringLiteral("INSERT INTO sale_porsant_matrix (company, serial, radif, name, money1, money2, darsad) VALUES"
                               " (1, 3, 1, 'جدول الف', 0, 100, 1), (1, 3, 2, 'جدول ب ', 100, 200, 2),"
                               " (1, 5, 1, 'ويژه', 0, 100, 3), (2, 9, 1, 'ديگر', 0, 100, 1)"));
    conn().exec(QStringLiteral("INSERT INTO list_group (code, radif, number, explain, company) VALUES (110, 1, '1', 'نقد', 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_porsant (company, serial, person, no, date, choice, ravesh, money1, matrix,"
                               " only_amount_f, only_factor_ok, batel) VALUES (1, 1, '101', 'همه موارد', '1403/01/01',"
                               " 5, ?, 0, 5, 0, 0, 0)"),
                {salesmgmt::commission_method_texts().value(5)});
    s.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")};
    salesmgmt::commission_rule_screen screen(s);
    for (const char* name : {"mmatrix", "mmatrix1"}) {
        SCOPED_TRACE(name);
        auto* box = screen.findChild<widgets::lookup_combo*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->rows().record_count(), 3);
        const std::pair<const char*, const char*> listed[] = {{"3", "جدول الف"}, {"3", "جدول ب"}, {"5", "ويژه"}};
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(box->rows().value_at(r, QStringLiteral("serial")).toString(), QString::fromLatin1(listed[r].first));
            EXPECT_EQ(box->rows().value_at(r, QStringLiteral("name")).toString(), QString::fromUtf8(listed[r].second));
        }
        EXPECT_EQ(box->list().column(QStringLiteral("name"))->caption, QStringLiteral("نام"));
    }
    auto* matrix = screen.findChild<widgets::lookup_combo*>(QStringLiteral("mmatrix"));
    EXPECT_EQ(matrix->currentText(), QStringLiteral("5"));
    // The lists take no typed key: a character that begins another entry leaves the choice.
    for (const auto& [name, typed] : {std::pair{"mmatrix", "3"}, std::pair{"mNO", "ن"}, std::pair{"mravesh", "ك"},
                                      std::pair{"mravesh1", "ك"}, std::pair{"mtasviyeh", "ن"}}) {
        SCOPED_TRACE(name);
        auto* box = screen.findChild<QComboBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr);
        const int before = box->currentIndex();
        const QString text = box->currentText();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(typed));
        QCoreApplication::sendEvent(box, &key);
        EXPECT_EQ(box->currentIndex(), before);
        EXPECT_EQ(box->currentText(), text);
    }
    ASSERT_TRUE(matrix->set_position(1));
    screen.button("m_update")->click();
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_porsant"), QStringLiteral("serial = 1 AND matrix = 3")), 1);
    // The search by table: the rule is found under 3 and not under 5; clearing empties the box.
    auto* search_matrix = screen.findChild<widgets::lookup_combo*>(QStringLiteral("mmatrix1"));
    for (const auto& [position, found] : {std::pair{0, 1}, std::pair{2, 0}}) {
        ASSERT_TRUE(search_matrix->set_position(position));
        screen.search();
        EXPECT_EQ(screen.rules_grid()->row_count(), found) << position;
    }
    screen.clear_search();
    EXPECT_TRUE(search_matrix->currentText().isEmpty());
    screen.search();
    EXPECT_EQ(screen.rules_grid()->row_count(), 1);
}

TEST_P(commission_screen_test, run_dialog_checks_dates_asks_and_writes) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_porsant_matrix"), QStringLiteral("sale_porsant"),
                                            QStringLiteral("sale_porsant_radif"), QStringLiteral("sale_porsant2"),
                                            QStringLiteral("sale_porsant2_radif"), QStringLiteral("sale_carbar_control")});
    conn().exec(QStringLiteral("UPDATE sale_book SET porsant1 = 0, porsant3 = 0"));
    conn().exec(QStringLiteral("INSERT INTO sale_porsant (company, serial, person, no, date, choice, money1, matrix,"
                               " only_amount_f, only_factor_ok, batel) VALUES (1, 1, '101', 'همه موارد', '1403/01/01',"
                               " 0, 1, 0, 0, 0, 0)"));
    salesmgmt::commission_run_screen screen(s);
    auto* from = screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("text3"));
    auto* to = screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("text4"));
    EXPECT_EQ(from->date_text(), QStringLiteral("    /  /  "));
    EXPECT_EQ(to->date_text(), QStringLiteral("1403/02/01"));
    // The from-date is checked on leaving; the to-date is left to the run's comparison.
    EXPECT_EQ(from->date_check(), widgets::jalali_date_edit::check::on_leave);
    EXPECT_EQ(to->date_check(), widgets::jalali_date_edit::check::none);
    // The method takes no typed key: only a choice from the list changes it.
    auto* method = screen.findChild<QComboBox*>(QStringLiteral("mno"));
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ن"));
    method->setCurrentIndex(1);
    QCoreApplication::sendEvent(method, &typed);
    EXPECT_EQ(method->currentIndex(), 1);
    method->setCurrentIndex(0);
    from->set_date_text(QStringLiteral("1403/03/01"));
    EXPECT_FALSE(screen.run());
    EXPECT_EQ(prompts.messages.last(),
              QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است \n\n لطفا تصحيح نماييد "));
    from->set_date_text(QStringLiteral("1403/01/01"));
    prompts.answers = {false};
    EXPECT_FALSE(screen.run());
    // A user who may not change sales data is refused after the question; nothing is written.
    prompts.answers = {true};
    EXPECT_FALSE(screen.run());
    EXPECT_EQ(prompts.messages.last(), rights_guard::no_right_message());
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"), QStringLiteral("porsant1 <> 0")), 0);
    s.rights = {QStringLiteral("MENU_SALE_UPDATEABLE")};
    prompts.answers = {true};
    EXPECT_TRUE(screen.run());
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"), QStringLiteral("porsant1 = 10000 AND serial = 1")), 1);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"), QStringLiteral("porsant3 = 8000 AND serial = 2")), 1);
}

TEST_P(commission_screen_test, agent_comparison_totals_and_print) {
    auto* screen = new salesmgmt::commission_scale_screen(s, salesmgmt::commission_scale_screen::kind::agent);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 1);
    // Invoice 2's agent holds slots 1 and 3: its amount counts once per slot.
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_porsant_col"))->text(), QStringLiteral("39,000"));
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount_col"))->text(), QStringLiteral("2,600,000"));
    const report::report_document doc = salesmgmt::commission_scale_document(*screen);
    EXPECT_EQ(texts_of(doc, QStringLiteral("Field325")), QStringList{QStringLiteral("ويزيتور")});
    EXPECT_EQ(texts_of(doc, QStringLiteral("Field316")), QStringList{QStringLiteral("39,000")});
    screen->close();
}

// The centres' sales total adds the stored amounts with their cents and rounds only the
// sum: two centres at 500.50 make 1,001 more, not 1,000.
TEST_P(commission_screen_test, centre_comparison_totals_add_the_cents_before_rounding) {
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, factor, date, final, batel, person,"
                               " stock, center, sum_amount, person_sale, porsant1) VALUES"
                               " (1, 3, 1, '3', '1403/02/01', 1, 0, '10', '1', '2', 500.50, '101', 100),"
                               " (1, 4, 1, '4', '1403/02/01', 1, 0, '10', '1', '3', 500.50, '101', 100)"));
    auto* screen = new salesmgmt::commission_scale_screen(s, salesmgmt::commission_scale_screen::kind::center);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 3);
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount_col"))->text(), QStringLiteral("1,801,001"));
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_porsant_col"))->text(), QStringLiteral("39,200"));
    screen->close();
}

TEST_P(commission_screen_test, second_method_rules_check_and_save_their_item_lines) {
    using salesmgmt::rule_entry;
    using salesmgmt::rule_line_entry;
    const QString empty_date = QStringLiteral("    /  /  ");
    auto rule = [&](std::vector<rule_line_entry> lines) {
        rule_entry r;
        r.no = QStringLiteral("همه موارد");
        r.person = QStringLiteral("101");
        r.date = QStringLiteral("1403/01/01");
        r.lines = std::move(lines);
        return r;
    };
    auto line = [&](const QString& darsad, const QString& base, const QString& from = QStringLiteral("    /  /  "),
                    const QString& to = QStringLiteral("    /  /  ")) {
        rule_line_entry l;
        l.part = QStringLiteral("A");
        l.darsad = darsad;
        l.money1 = base;
        l.date1 = from;
        l.date2 = to;
        return l;
    };
    struct case_ {
        rule_entry r;
        QString message;  // empty: accepted
        QString focus = {};  // the control the refusal moves to, empty: the focus stays
    };
    const QString grid = QStringLiteral("SSDBGrid1");
    const std::vector<case_> cases = {
        {rule({}), QStringLiteral(" کالا انتخاب نشده است "), grid},
        {rule({rule_line_entry{}}), QString()},  // only a line without an item
        {rule({line(QStringLiteral("0"), QStringLiteral("1000"))}), QStringLiteral(" مقدار درصد  وارد نشده است . ")},
        {rule({line(QStringLiteral("99.99"), QStringLiteral("1000"))}), QString()},
        {rule({line(QStringLiteral("100"), QStringLiteral("1000"))}), QStringLiteral(" مبلغ درصد نبايد از 99.99 بيشتر باشد ")},
        {rule({line(QStringLiteral("5"), QStringLiteral("0"))}), QStringLiteral(" قيمت پايه بايد وارد گردد . ")},
        {rule({line(QStringLiteral("5"), QStringLiteral("1000"), QStringLiteral("1403/01/01"), QString())}),
         QStringLiteral(" تاريخ ابتدا از تاريخ انتها نبايد بزرگتر باشد . ")},
        {rule({line(QStringLiteral("5x"), QStringLiteral("1000"))}),
         QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ")},
    };
    for (const case_& c : cases) {
        const auto fault = salesmgmt::check_rule_two(c.r);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(fault) << (fault ? fault->message.toStdString() : std::string());
        } else {
            ASSERT_TRUE(fault) << c.message.toStdString();
            EXPECT_TRUE(fault->message.endsWith(c.message)) << fault->message.toStdString();
            EXPECT_EQ(fault->focus, c.focus) << c.message.toStdString();
        }
    }

    masterdata_test::create_tables(conn(), {QStringLiteral("sale_porsant2"), QStringLiteral("sale_porsant2_radif"),
                                            QStringLiteral("sale_carbar_control"), QStringLiteral("stock_part"),
                                            QStringLiteral("list_group"), QStringLiteral("tables_status")});
    conn().exec(QStringLiteral("INSERT INTO stock_part (company, number, name) VALUES (1, 'A', 'پيچ')"));
    s.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")};
    salesmgmt::commission_rule_screen screen(s, nullptr, salesmgmt::rule_method::second);
    EXPECT_EQ(screen.objectName(), QStringLiteral("sale_porsant_two"));
    screen.button("m_append")->click();
    screen.findChild<QComboBox*>(QStringLiteral("mNO"))->setCurrentIndex(4);
    screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->set_date_text(QStringLiteral("1403/01/01"));
    ASSERT_TRUE(screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_sale_list"))->set_position(0));
    screen.lines_grid()->add_row({QStringLiteral("A"), QStringLiteral("پيچ"), QStringLiteral("2.5"), empty_date, empty_date,
                                  QStringLiteral("150000"), QString()});
    // The settlement kind takes no letter typed: it is chosen from its list.
    screen.show();
    {
        widgets::data_grid* g = screen.lines_grid();
        g->set_current(0, QStringLiteral("tasviyeh"));
        g->edit(g->currentIndex());
        auto* entry = qobject_cast<widgets::lookup_combo*>(g->indexWidget(g->currentIndex()));
        ASSERT_NE(entry, nullptr);
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ن"));
        QCoreApplication::sendEvent(entry, &letter);
        EXPECT_TRUE(entry->currentText().isEmpty()) << entry->currentText().toStdString();
        g->setFocus();
    }
    screen.button("m_update")->click();
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::shown);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_porsant2"),
                                     QStringLiteral("serial = 1 AND person = '101' AND choice = 0 AND matrix = 0 AND"
                                                    " sale_base = 0 AND ravesh = '' AND tasviyeh = ''")),
              1);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_porsant2_radif"),
                                     QStringLiteral("serial = 1 AND radif = 1 AND darsad = 2.5 AND money1 = 150000 AND"
                                                    " money = 0")),
              1);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_carbar_control"),
                                     QStringLiteral("attach LIKE ?"), {QStringLiteral("% نحوه محاسبه پورسانت فروش 2 براي ويزيتور %")}),
              1);
    // An agent who is no longer a sales agent but still on file is shown with his rule, which
    // saves again with him; one gone from file leaves the box empty and the save is refused.
    conn().exec(QStringLiteral("DELETE FROM sale_visitor"));
    for (const bool on_file : {true, false}) {
        SCOPED_TRACE(on_file ? "on file" : "gone");
        if (!on_file) conn().exec(QStringLiteral("DELETE FROM file_person WHERE serial = '101'"));
        salesmgmt::commission_rule_screen again(s, nullptr, salesmgmt::rule_method::second);
        ASSERT_EQ(again.mode(), record_screen::screen_mode::shown);
        auto* agent = again.findChild<widgets::lookup_combo*>(QStringLiteral("person_sale_list"));
        EXPECT_EQ(agent->currentText().trimmed(), on_file ? QStringLiteral("ويزيتور") : QString());
        prompts.messages.clear();
        again.button("m_update")->click();
        if (on_file) {
            EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'|').toStdString();
            EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_porsant2"), QStringLiteral("person = '101'")), 1);
        } else {
            ASSERT_FALSE(prompts.messages.isEmpty());
            EXPECT_EQ(prompts.messages.last(), QStringLiteral(" نام نماينده / ويزيتور فروش وارد نشده است "));
        }
    }
}

// Both rule screens fill their lines from the item filters and search the stored rules by their
// filters, showing the chosen rule's lines; the entry tab then shows the rule chosen.
TEST_P(commission_screen_test, rule_screens_fill_lines_from_the_item_filters_and_search_the_rules) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_porsant_matrix"), QStringLiteral("sale_porsant"),
                                            QStringLiteral("sale_porsant_radif"), QStringLiteral("sale_porsant2"),
                                            QStringLiteral("sale_porsant2_radif"), QStringLiteral("sale_carbar_control"),
                                            QStringLiteral("stock_part"), QStringLiteral("list_group"),
                                            QStringLiteral("tables_status"), QStringLiteral("stock_part_mix")});
    conn().exec(QStringLiteral("INSERT INTO stock_part (company, number, name, tabag, active, active_sale) VALUES"
                               " (1, 'A', 'پيچ', 'قطعات', 1, 1), (1, 'B', 'مهره', 'ابزار', 1, 1),"
                               " (1, 'C', 'واشر', 'قطعات', 1, 0)"));
    // Two sets whose names share a beginning; the second holds B and the unsellable C.
    conn().exec(QStringLiteral("INSERT INTO stock_part_mix (company, serial, part, name) VALUES"
                               " (1, 4, 'A', 'بسته'), (1, 7, 'B', 'بسته دوم'), (1, 7, 'C', 'بسته دوم')"));
    conn().exec(QStringLiteral("INSERT INTO list_group (code, radif, number, explain, company) VALUES"
                               " (15, 1, '1', 'قطعات', 1), (15, 2, '2', 'ابزار', 1)"));
    s.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")};
    for (const auto method : {salesmgmt::rule_method::first, salesmgmt::rule_method::second}) {
        const bool second = method == salesmgmt::rule_method::second;
        SCOPED_TRACE(second ? "second" : "first");
        const QString table = second ? QStringLiteral("sale_porsant2") : QStringLiteral("sale_porsant");
        conn().exec(QStringLiteral("INSERT INTO %1 (company, serial, person, no, date, batel) VALUES"
                                   " (1, 1, '101', 'همه موارد', '1403/01/01', 0), (1, 2, '101', ?, '1403/02/01', 1)")
                        .arg(table),
                    {salesmgmt::slot_text(1)});
        conn().exec(QStringLiteral("INSERT INTO %1_radif (company, serial, radif, part, darsad, money, money1, money2,"
                                   " quantity1, quantity2) VALUES (1, 2, 1, 'A', 5, 0, 1000, 0, 0, 0)")
                        .arg(table));
        salesmgmt::commission_rule_screen screen(s, nullptr, method);
        ASSERT_EQ(screen.stored_code(), QStringLiteral("2"));

        // The lines become the active sellable items of the class.
        screen.findChild<QComboBox*>(QStringLiteral("mtabag"))->setEditText(QStringLiteral("قطعات"));
        screen.fill_lines();
        ASSERT_EQ(screen.lines_grid()->row_count(), 1);
        EXPECT_EQ(screen.lines_grid()->text(0, QStringLiteral("number")), QStringLiteral("A"));
        EXPECT_EQ(screen.lines_grid()->text(0, QStringLiteral("name")), QStringLiteral("پيچ"));

        // The item set narrows them to its sellable items; its name is matched whole, and a
        // name that is not listed is refused with the lines left as they are.
        auto* mix = screen.findChild<widgets::lookup_combo*>(QStringLiteral("part_mix_list"));
        ASSERT_NE(mix, nullptr);
        screen.findChild<QComboBox*>(QStringLiteral("mtabag"))->setEditText(QString());
        for (const auto& [typed, part] : {std::pair{"بسته دوم", "B"}, std::pair{"بسته", "A"}}) {
            SCOPED_TRACE(typed);
            mix->set_position(0);
            mix->setEditText(QString::fromUtf8(typed));
            screen.fill_lines();
            ASSERT_EQ(screen.lines_grid()->row_count(), 1);
            EXPECT_EQ(screen.lines_grid()->text(0, QStringLiteral("number")), QString::fromUtf8(part));
        }
        mix->setEditText(QStringLiteral("بست"));
        EXPECT_THROW(screen.fill_lines(), refusal);
        ASSERT_EQ(screen.lines_grid()->row_count(), 1);
        EXPECT_EQ(screen.lines_grid()->text(0, QStringLiteral("number")), QStringLiteral("A"));
        // Leaving a filter box with a text its list does not hold keeps the box and says so;
        // an empty box or a listed text passes.
        for (const auto& [box, typed, refused] :
             {std::tuple{"part_mix_list", "بست", true}, std::tuple{"part_mix_list", "بسته دوم", false},
              std::tuple{"person_sale_list1", "نيست", true}, std::tuple{"person_sale_list1", "", false}}) {
            SCOPED_TRACE(box);
            auto* b = screen.findChild<widgets::lookup_combo*>(QString::fromLatin1(box));
            b->setEditText(QString::fromUtf8(typed));
            prompts.messages.clear();
            EXPECT_EQ(b->leave(), !refused);
            EXPECT_EQ(prompts.messages.size(), refused ? 1 : 0);
        }
        for (const auto& [box, typed, refused] :
             {std::tuple{"mtabag", "نيست", true}, std::tuple{"mgroup", "نيست", true}, std::tuple{"mtabag", "قطعات", false}}) {
            SCOPED_TRACE(box);
            auto* b = screen.findChild<QComboBox*>(QString::fromLatin1(box));
            b->setEditText(QString::fromUtf8(typed));
            prompts.messages.clear();
            emit b->lineEdit()->editingFinished();
            EXPECT_EQ(prompts.messages.size(), refused ? 1 : 0);
        }
        screen.button("m_undo")->click();
        EXPECT_TRUE(mix->currentText().isEmpty());
        EXPECT_EQ(screen.lines_grid()->row_count(), 0);

        // No filter lists every rule; the cancelled box and the date narrow the list.
        screen.search();
        EXPECT_EQ(screen.rules_grid()->row_count(), 2);
        screen.findChild<QCheckBox*>(QStringLiteral("mbatel1"))->setChecked(true);
        screen.search();
        ASSERT_EQ(screen.rules_grid()->row_count(), 1);
        EXPECT_EQ(screen.rules_grid()->text(0, QStringLiteral("serial")), QStringLiteral("2"));
        ASSERT_EQ(screen.rule_lines_grid()->row_count(), 1);
        EXPECT_EQ(screen.rule_lines_grid()->text(0, QStringLiteral("name")), QStringLiteral("پيچ"));
        EXPECT_EQ(screen.rule_lines_grid()->text(0, QStringLiteral("money1")).toDouble(), 1000);
        if (second) {
            // A second-method line shows its base price and 0 under its amount, counts and upper
            // bound; the rule list ends with an empty column.
            widgets::data_grid* lines = screen.rule_lines_grid();
            auto shown = [&](const char* column) {
                return lines->model()->index(0, lines->column_index(QString::fromLatin1(column))).data().toString();
            };
            for (const char* c : {"fee", "quantity1", "quantity2", "money2"}) EXPECT_EQ(shown(c), QStringLiteral("0")) << c;
            EXPECT_EQ(shown("money1"), QStringLiteral("1,000"));
            widgets::data_grid* rules = screen.rules_grid();
            ASSERT_EQ(rules->column_count(), 6);
            EXPECT_TRUE(rules->column(rules->column_name(5)).caption.isEmpty());
            EXPECT_TRUE(rules->text(0, rules->column_name(5)).isEmpty());
        }
        screen.clear_search();
        screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/01/15"));
        screen.search();
        ASSERT_EQ(screen.rules_grid()->row_count(), 1);
        EXPECT_EQ(screen.rules_grid()->text(0, QStringLiteral("serial")), QStringLiteral("1"));
        if (second) {
            // Clearing the search keeps the date range and the level; the serials read "0".
            screen.clear_search();
            auto* to = screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"));
            EXPECT_EQ(to->date_text(), QStringLiteral("1403/01/15"));
            EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("mserial1"))->text(), QStringLiteral("0"));
            to->clear_date();
            // The level lists the five slot texts; one chosen or typed narrows the list.
            auto* level = screen.findChild<QComboBox*>(QStringLiteral("mno1"));
            ASSERT_EQ(level->count(), 5);
            EXPECT_TRUE(level->currentText().isEmpty());
            level->setCurrentIndex(0);
            screen.search();
            ASSERT_EQ(screen.rules_grid()->row_count(), 1);
            EXPECT_EQ(screen.rules_grid()->text(0, QStringLiteral("serial")), QStringLiteral("2"));
            screen.clear_search();
            EXPECT_EQ(level->currentIndex(), 0);
            level->setEditText(QStringLiteral("همه موارد"));
            screen.search();
            ASSERT_EQ(screen.rules_grid()->row_count(), 1);
            EXPECT_EQ(screen.rules_grid()->text(0, QStringLiteral("serial")), QStringLiteral("1"));
            level->setEditText(QString());
            to->set_date_text(QStringLiteral("1403/01/15"));
            screen.search();
        }

        // Back on the entry tab the rule chosen in the list is shown, once the edits may go.
        auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        tabs->setCurrentIndex(1);
        prompts.answers = {true};
        tabs->setCurrentIndex(0);
        EXPECT_EQ(screen.stored_code(), QStringLiteral("1"));
        // A rule being added keeps the entry tab.
        screen.button("m_append")->click();
        tabs->setCurrentIndex(1);
        EXPECT_EQ(tabs->currentIndex(), 0);
    }
}

// Lines typed on the empty screen outlast a step that finds no rule, and reading a rule replaces
// them; the search tab puts the list on the rule shown, or at the end it walked toward; the
// column copy fills every chosen column, the item code too.
TEST_P(commission_screen_test, rule_screens_keep_typed_lines_place_the_list_and_copy_every_chosen_column) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_porsant_matrix"), QStringLiteral("sale_porsant"),
                                            QStringLiteral("sale_porsant_radif"), QStringLiteral("sale_porsant2"),
                                            QStringLiteral("sale_porsant2_radif"), QStringLiteral("sale_carbar_control"),
                                            QStringLiteral("stock_part"), QStringLiteral("list_group"),
                                            QStringLiteral("tables_status")});
    conn().exec(QStringLiteral("INSERT INTO stock_part (company, number, name, tabag, active, active_sale) VALUES"
                               " (1, 'A', 'پيچ', 'قطعات', 1, 1), (1, 'B', 'مهره', 'ابزار', 1, 1)"));
    s.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")};
    for (const auto method : {salesmgmt::rule_method::first, salesmgmt::rule_method::second}) {
        const bool second = method == salesmgmt::rule_method::second;
        SCOPED_TRACE(second ? "second" : "first");
        const QString table = second ? QStringLiteral("sale_porsant2") : QStringLiteral("sale_porsant");
        auto rules = [&] {
            conn().exec(QStringLiteral("DELETE FROM %1").arg(table));
            conn().exec(QStringLiteral("DELETE FROM %1_radif").arg(table));
            conn().exec(QStringLiteral("INSERT INTO %1 (company, serial, person, no, date, batel) VALUES"
                                       " (1, 1, '101', 'همه موارد', '1403/01/01', 1), (1, 2, '101', 'همه موارد', '1403/01/02', 0),"
                                       " (1, 3, '101', 'همه موارد', '1403/01/03', 1), (1, 4, '101', 'همه موارد', '1403/01/04', 1)")
                            .arg(table));
            conn().exec(QStringLiteral("INSERT INTO %1_radif (company, serial, radif, part, darsad, money, money1, money2,"
                                       " quantity1, quantity2) VALUES (1, 3, 1, 'B', 7, 0, 0, 0, 0, 0)")
                            .arg(table));
        };
        auto line = [](widgets::data_grid* lines, const char* part, const char* darsad) {
            QStringList row(lines->column_count(), QString());
            row[0] = QString::fromLatin1(part);
            row[2] = QString::fromLatin1(darsad);
            lines->add_row(row);
        };
        // Rule 3 is on screen with a line typed under its own; the rules are then removed
        // elsewhere, and each step finds none.
        for (const char* step : {"m_next", "m_first", "m_last", "m_pre"}) {
            SCOPED_TRACE(step);
            rules();
            salesmgmt::commission_rule_screen screen(s, nullptr, method);
            screen.button("m_pre")->click();
            ASSERT_EQ(screen.stored_code(), QStringLiteral("3"));
            ASSERT_EQ(screen.lines_grid()->row_count(), 1);
            EXPECT_EQ(screen.lines_grid()->text(0, QStringLiteral("number")), QStringLiteral("B"));
            line(screen.lines_grid(), "A", "5");
            conn().exec(QStringLiteral("DELETE FROM %1").arg(table));
            screen.button(step)->click();
            EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
            EXPECT_EQ(screen.lines_grid()->row_count(), 2);
        }

        rules();
        salesmgmt::commission_rule_screen screen(s, nullptr, method);
        widgets::data_grid* lines = screen.lines_grid();
        // Reading a rule replaces the lines.
        line(lines, "A", "5");
        screen.button("m_first")->click();
        EXPECT_EQ(lines->row_count(), 0);

        // The cancelled rules 1, 3 and 4 are listed.
        screen.findChild<QCheckBox*>(QStringLiteral("mbatel1"))->setChecked(true);
        screen.search();
        ASSERT_EQ(screen.rules_grid()->row_count(), 3);
        auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        for (const auto& [shown, from, at] : {std::tuple{"3", 0, 1}, std::tuple{"3", 2, 1}, std::tuple{"2", 0, 2},
                                              std::tuple{"2", 2, 0}}) {
            SCOPED_TRACE(std::string(shown) + " from " + std::to_string(from));
            screen.button("m_first")->click();
            for (int i = 0; i < 4 && screen.stored_code() != QString::fromLatin1(shown); ++i) screen.button("m_next")->click();
            ASSERT_EQ(screen.stored_code(), QString::fromLatin1(shown));
            screen.rules_grid()->set_current(from, QStringLiteral("serial"));
            tabs->setCurrentIndex(1);
            EXPECT_EQ(screen.rules_grid()->current_row(), at);
            tabs->setCurrentIndex(0);
        }

        // Two chosen columns: the first takes the current row's value, the second the first row's.
        screen.button("m_append")->click();
        lines->clear_rows();
        line(lines, "A", "5");
        line(lines, "B", "7");
        lines->set_column_selected(QStringLiteral("number"), true);
        lines->set_column_selected(QStringLiteral("darsad"), true);
        lines->set_current(1, QStringLiteral("darsad"));
        prompts.answers = {true};
        screen.findChild<QPushButton*>(QStringLiteral("SSCommand2"))->click();
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(lines->text(r, QStringLiteral("number")), QStringLiteral("B")) << r;
            EXPECT_EQ(lines->text(r, QStringLiteral("darsad")).toDouble(), 5) << r;
        }
        // Leaving the new rule drops its lines.
        screen.button("m_cancel")->click();
        EXPECT_EQ(lines->row_count(), 0);
        // With no lines the tool still names the missing column, or asks.
        lines->set_column_selected(QStringLiteral("number"), false);
        lines->set_column_selected(QStringLiteral("darsad"), false);
        prompts.notices.clear();
        screen.findChild<QPushButton*>(QStringLiteral("SSCommand2"))->click();
        EXPECT_EQ(prompts.notices.value(0), QStringLiteral(" لطفا يک ستون را انتخاب نماييد "));
        lines->set_column_selected(QStringLiteral("darsad"), true);
        prompts.questions.clear();
        prompts.answers = {false};
        screen.findChild<QPushButton*>(QStringLiteral("SSCommand2"))->click();
        EXPECT_EQ(prompts.questions.value(0),
                  QStringLiteral(" مقدار  بر روي ستون انتخاب شده کپي ميگردد \r\r اطلاعات قبلي پاك ميگردد ..... ادامه "));
        EXPECT_EQ(lines->row_count(), 0);
    }
}

ZAVLIN_BOTH_BACKENDS(commission_screen_test);

}  // namespace
