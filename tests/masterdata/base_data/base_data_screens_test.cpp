#include "masterdata/base_data/base_data_screens.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QWheelEvent>
#include <memory>
#include <tuple>

#include "../masterdata_fixture.h"
#include "../scripted_prompts.h"
#include "library/session_state.h"
#include "masterdata/base_data/activity_log_report.h"
#include "masterdata/base_data/activity_log_screen.h"
#include "masterdata/base_data/archive_screen.h"
#include "masterdata/base_data/archive_store.h"
#include "masterdata/base_data/base_launcher_rules.h"
#include "masterdata/base_data/cost_group_screen.h"
#include "masterdata/base_data/cost_master.h"
#include "masterdata/base_data/cost_setup.h"
#include "masterdata/base_data/item_accounts_screen.h"
#include "masterdata/base_data/kharid_setup_screen.h"
#include "library/lookup_stamp_queries.h"
#include "masterdata/base_data/person_list_screen.h"
#include "masterdata/base_data/sale_setup_screen.h"
#include "keyed_stub.h"
#include "masterdata/base_data/sale_visitor_report.h"
#include "masterdata/base_data/seller_control_screen.h"
#include "masterdata/lists/list_editor_config.h"
#include "masterdata/lists/list_screens.h"
#include "masterdata/stock_part.h"
#include "platform/io/secret_box.h"
#include "platform/report/recording_target.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/picture_panel.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/lookup_combo.h"
#include "shell/screen_registry.h"
#include "test_db.h"

using namespace masterdata::base_data;
using masterdata_test::count;

namespace {

class base_screens_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("center"),
                                                QStringLiteral("center_setup"),
                                                QStringLiteral("list_group"),
                                                QStringLiteral("carbar_control"),
                                                QStringLiteral("tables_status"),
                                                QStringLiteral("sale_request_radif"),
                                                QStringLiteral("sale_book"),
                                                QStringLiteral("sale_book_radif"),
                                                QStringLiteral("sale_visitor"),
                                                QStringLiteral("sale_agent"),
                                                QStringLiteral("file_person"),
                                                QStringLiteral("sale_carbar_control"),
                                                QStringLiteral("carbar"),
                                                QStringLiteral("hasab_nameh"),
                                                QStringLiteral("pictures"),
                                                QStringLiteral("sale_setup"),
                                                QStringLiteral("kharid_setup"),
                                                QStringLiteral("kharid_carbar_control"),
                                                QStringLiteral("hasab_hasab"),
                                                QStringLiteral("center_collection"),
                                                QStringLiteral("sale_add_menus"),
                                                QStringLiteral("stock_in_out"),
                                                QStringLiteral("sale_control_center")});
        if (!conn().column_exists(QStringLiteral("center"), QStringLiteral("active")))
            conn().exec(QStringLiteral("ALTER TABLE center ADD COLUMN active int DEFAULT 1"));
        s_.conn = &conn();
        s_.company = 1;
        s_.user_serial = 3;
        s_.user_name = QStringLiteral("آزمون");
        s_.today = QStringLiteral("1403/05/20");
        s_.rights = {QStringLiteral("MENU_AMKAN_UPDATEABLE"), QStringLiteral("MENU_SALE_UPDATEABLE"),
                     QStringLiteral("MENU_SALE_DELETEABLE"), QStringLiteral("MENU_KHARID_SETUP"),
                     QStringLiteral("MENU_SALE_SETUP")};
    }
    template <class T>
    T* field(QWidget& w, const char* name) {
        T* f = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    void click(QWidget& w, const char* name) { field<QPushButton>(w, name)->click(); }
    // An arrow, End, a typed letter and the wheel leave each box of `names` on its first entry.
    void expect_changed_only_by_a_pick(QWidget& screen, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            auto* box = field<QComboBox>(screen, name);
            box->setCurrentIndex(0);
            for (int key : {int(Qt::Key_Down), int(Qt::Key_End)}) {
                QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier);
                QCoreApplication::sendEvent(box, &k);
            }
            QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ش"));
            QCoreApplication::sendEvent(box, &typed);
            QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(box, &wheel);
            EXPECT_EQ(box->currentIndex(), 0) << name;
        }
    }
    void add_accounts() {
        conn().exec(
            QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, taf_ok, company, active) VALUES "
                           "('4101', ?, 4, 1, 1, 1), ('4102', ?, 4, 0, 1, 1), ('50001', ?, 5, 0, 1, 1)"),
            {QStringLiteral("فروش كالا"), QStringLiteral("تخفيفات"), QStringLiteral("شعبه مركزي")});
    }
    // Picks the row of that code in an account drop-down as a click on the list does.
    void pick(widgets::lookup_combo* box, const QString& code) {
        ASSERT_TRUE(box->select_value(code));
        emit box->chosen(box->position());
    }
    session_state s_;
    masterdata_test::scripted_prompts prompts_;
};

}  // namespace

TEST_P(base_screens_test, centre_screen_adds_edits_and_refuses_to_delete_a_used_centre) {
    cost_master screen(s_, center_side());
    EXPECT_EQ(screen.objectName(), QStringLiteral("center"));
    click(screen, "m_append");
    click(screen, "m_update");  // nothing typed
    ASSERT_FALSE(prompts_.messages.isEmpty());
    EXPECT_EQ(prompts_.messages.back(), QStringLiteral(" كد مركز وارد نشده است . "));
    field<QLineEdit>(screen, "Mcenter_code")->setText(QStringLiteral("7"));
    // Leaving the code box pads the code to the width.
    emit field<QLineEdit>(screen, "Mcenter_code")->editingFinished();
    EXPECT_EQ(field<QLineEdit>(screen, "Mcenter_code")->text(), QStringLiteral("007"));
    field<QLineEdit>(screen, "Mcenter_name")->setText(QStringLiteral("فروشگاه"));
    click(screen, "m_update");
    EXPECT_EQ(count(conn(), "center", "center_code = '007'"), 1);
    // A screen opened on the company's centres holds its code box to their width.
    {
        cost_master again(s_, center_side());
        EXPECT_EQ(field<QLineEdit>(again, "Mcenter_code")->maxLength(), 3);
    }
    EXPECT_EQ(screen.stored_code(), QStringLiteral("007"));

    conn().exec(QStringLiteral("INSERT INTO sale_request_radif (center, company, serial) VALUES ('007', 1, 31)"));
    prompts_.answers = {true};
    click(screen, "m_delete");
    EXPECT_TRUE(prompts_.messages.back().endsWith(QStringLiteral("سند شماره31")));
    EXPECT_EQ(count(conn(), "center", "center_code = '007'"), 1);

    // Editing a centre in use keeps its code and name after the question: in the boxes too, also
    // when the save then fails.
    field<QLineEdit>(screen, "Mcenter_name")->setText(QStringLiteral("نام ديگر"));
    prompts_.answers = {true};
    click(screen, "m_update");
    EXPECT_EQ(count(conn(), "center", "center_name = ?", {QStringLiteral("فروشگاه")}), 1);
    field<QLineEdit>(screen, "Mcenter_name")->setText(QStringLiteral("نام سوم"));
    conn().exec(QStringLiteral("ALTER TABLE carbar_control RENAME TO carbar_control_kept"));
    prompts_.answers = {true};
    click(screen, "m_update");
    conn().exec(QStringLiteral("ALTER TABLE carbar_control_kept RENAME TO carbar_control"));
    EXPECT_EQ(field<QLineEdit>(screen, "Mcenter_name")->text(), QStringLiteral("فروشگاه"));

    // Once unused, the centre is deleted after the question, and no notice follows.
    conn().exec(QStringLiteral("DELETE FROM sale_request_radif"));
    prompts_.answers = {true};
    prompts_.notices.clear();
    click(screen, "m_delete");
    EXPECT_EQ(count(conn(), "center", "center_code = '007'"), 0);
    EXPECT_TRUE(prompts_.notices.isEmpty()) << prompts_.notices.join(u'|').toStdString();
}

// The list tab, read before, shows a centre as it was saved: the save reads it again.
TEST_P(base_screens_test, the_centre_list_shows_a_save_made_after_it_was_read) {
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('001', 'a', 1)"));
    cost_master screen(s_, center_side());
    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    auto* list = field<widgets::data_grid>(screen, "SSDBGrid1");
    tabs->setCurrentIndex(1);
    ASSERT_EQ(list->row_count(), 1);
    tabs->setCurrentIndex(0);
    field<QLineEdit>(screen, "Mcenter_name")->setText(QStringLiteral("تازه"));
    click(screen, "m_update");
    ASSERT_EQ(count(conn(), "center", "center_name = ?", {QStringLiteral("تازه")}), 1);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(list->text(0, QStringLiteral("name")).trimmed(), QStringLiteral("تازه"));
}

// Cancel after New shows the centre shown before as it was loaded, not as another user has
// changed it since.
TEST_P(base_screens_test, cancel_shows_the_centre_as_it_was_loaded) {
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('001', ?, 1)"),
                {QStringLiteral("الف")});
    cost_master screen(s_, center_side());
    ASSERT_EQ(screen.stored_code(), QStringLiteral("001"));
    conn().exec(QStringLiteral("UPDATE center SET center_name = ? WHERE center_code = '001'"), {QStringLiteral("ب")});
    click(screen, "m_append");
    field<QLineEdit>(screen, "Mcenter_name")->setText(QStringLiteral("تازه"));
    click(screen, "m_cancel");
    EXPECT_EQ(screen.mode(), masterdata::master_data_screen::screen_mode::shown);
    EXPECT_EQ(screen.stored_code(), QStringLiteral("001"));
    EXPECT_EQ(field<QLineEdit>(screen, "Mcenter_code")->text(), QStringLiteral("001"));
    EXPECT_EQ(field<QLineEdit>(screen, "Mcenter_name")->text(), QStringLiteral("الف"));
    EXPECT_TRUE(field<QLineEdit>(screen, "Mcenter_name")->isEnabled());
    EXPECT_FALSE(screen.has_unsaved_edits());
}

// A change of tab does nothing while the list's current row is the centre of the code box; with
// another row current, the record tab shows that centre and the list tab reads the list again.
TEST_P(base_screens_test, centre_tabs_act_only_when_the_list_row_and_the_code_box_differ) {
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('001', 'a', 1), ('002', 'b', 1)"));
    cost_master screen(s_, center_side());
    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    auto* list = field<widgets::data_grid>(screen, "SSDBGrid1");
    auto* code = field<QLineEdit>(screen, "Mcenter_code");
    ASSERT_EQ(code->text(), QStringLiteral("002"));
    tabs->setCurrentIndex(1);
    ASSERT_EQ(list->row_count(), 2);
    EXPECT_EQ(list->text(list->current_row(), QStringLiteral("code")), QStringLiteral("002"));
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('003', 'c', 1)"));
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(list->row_count(), 2) << "the list stands on the centre shown: not read again";
    list->set_current(0, QStringLiteral("code"));
    tabs->setCurrentIndex(0);
    EXPECT_EQ(code->text(), QStringLiteral("001"));
    list->set_current(1, QStringLiteral("code"));
    tabs->setCurrentIndex(1);
    EXPECT_EQ(list->row_count(), 3);
    EXPECT_EQ(list->text(list->current_row(), QStringLiteral("code")), QStringLiteral("001"));
}

// Leaving an empty code box fills it with zeros to the width (still refused as no code); the list
// tab stands on the code in the code box, also one typed over the shown centre's.
TEST_P(base_screens_test, the_code_box_pads_an_empty_code_and_the_list_stands_on_its_code) {
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('001', 'a', 1), ('002', 'b', 1)"));
    cost_master screen(s_, center_side());
    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    auto* list = field<widgets::data_grid>(screen, "SSDBGrid1");
    auto* code = field<QLineEdit>(screen, "Mcenter_code");
    ASSERT_EQ(code->text(), QStringLiteral("002"));
    code->setText(QStringLiteral("1"));
    emit code->editingFinished();
    ASSERT_EQ(code->text(), QStringLiteral("001"));
    tabs->setCurrentIndex(1);
    ASSERT_EQ(list->row_count(), 2);
    EXPECT_EQ(list->text(list->current_row(), QStringLiteral("code")), QStringLiteral("001"));
    tabs->setCurrentIndex(0);

    click(screen, "m_append");
    ASSERT_TRUE(code->text().isEmpty());
    emit code->editingFinished();
    EXPECT_EQ(code->text(), QStringLiteral("000"));
    field<QLineEdit>(screen, "Mcenter_name")->setText(QStringLiteral("تازه"));
    prompts_.messages.clear();
    click(screen, "m_update");
    ASSERT_FALSE(prompts_.messages.isEmpty());
    EXPECT_EQ(prompts_.messages.back(), QStringLiteral(" كد مركز وارد نشده است . "));
    EXPECT_EQ(count(conn(), "center", "company = 1"), 2);
    // A code of zeros alone at the wider width is no code either, refused before the name.
    cost_record untyped;
    untyped.code = QStringLiteral("00000");
    try {
        check_cost(center_side(), untyped);
        ADD_FAILURE() << "a code of zeros accepted";
    } catch (const refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral(" كد مركز وارد نشده است . "));
    }
}

TEST_P(base_screens_test, centre_account_lists_show_detail_capability_and_account_names) {
    add_accounts();
    cost_master screen(s_, center_side());
    click(screen, "m_append");
    auto* ledger = field<widgets::lookup_combo>(screen, "moein_list1");
    // Each pair of accounts stands in its titled frame, the boxes without captions of their own.
    struct framed {
        const char* box;
        const char* title;
    };
    for (const framed f : {framed{"moein_list1", " حساب فروش مركز"}, framed{"taf_list1", " حساب فروش مركز"},
                           framed{"moein_list2", " حساب مرجوعي از فروش مركز"},
                           framed{"taf_list2", " حساب مرجوعي از فروش مركز"}}) {
        QWidget* box = field<widgets::lookup_combo>(screen, f.box);
        auto* frame = qobject_cast<QGroupBox*>(box->parentWidget());
        ASSERT_NE(frame, nullptr) << f.box;
        EXPECT_EQ(frame->title(), QString::fromUtf8(f.title)) << f.box;
    }
    for (QLabel* l : screen.findChildren<QLabel*>())
        EXPECT_TRUE(l->text() != QStringLiteral("معين") && l->text() != QStringLiteral("تفصيلي")) << l->objectName().toStdString();
    const db::row_set& rows = ledger->rows();
    ASSERT_EQ(rows.record_count(), 2);
    EXPECT_EQ(rows.value_at(0, rows.column_index(QStringLiteral("taf_ok"))).toString(), QStringLiteral("بله"));
    EXPECT_EQ(rows.value_at(1, rows.column_index(QStringLiteral("taf_ok"))).toString(), QStringLiteral("خير"));
    pick(ledger, QStringLiteral("4101"));
    pick(field<widgets::lookup_combo>(screen, "taf_list1"), QStringLiteral("50001"));
    EXPECT_EQ(field<QLabel>(screen, "moein_name1")->text(), QStringLiteral("فروش كالا"));
    EXPECT_EQ(field<QLabel>(screen, "taf_name1")->text(), QStringLiteral("شعبه مركزي"));
    // Only the account last chosen stands: a code that names no listed account and a listed code
    // typed rather than chosen are both refused when the drop-down is left.
    auto* returns = field<widgets::lookup_combo>(screen, "moein_list2");
    for (const char* typed : {"4199", "4102"}) {
        SCOPED_TRACE(typed);
        returns->setEditText(QString::fromLatin1(typed));
        prompts_.messages.clear();
        EXPECT_FALSE(returns->leave());
        ASSERT_EQ(prompts_.messages.size(), 1);
        EXPECT_EQ(prompts_.messages.back(),
                  QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
        EXPECT_TRUE(field<QLineEdit>(screen, "mmoein2")->text().isEmpty());
    }
    pick(returns, QStringLiteral("4102"));
    EXPECT_TRUE(returns->leave());
    EXPECT_EQ(field<QLabel>(screen, "moein_name2")->text(), QStringLiteral("تخفيفات"));
    EXPECT_EQ(field<QLineEdit>(screen, "mmoein2")->text(), QStringLiteral("4102"));
    returns->setEditText(QString());
    EXPECT_TRUE(returns->leave());
    EXPECT_TRUE(field<QLineEdit>(screen, "mmoein2")->text().isEmpty());
    field<QLineEdit>(screen, "Mcenter_code")->setText(QStringLiteral("7"));
    field<QLineEdit>(screen, "Mcenter_name")->setText(QStringLiteral("فروشگاه"));
    click(screen, "m_update");
    EXPECT_EQ(count(conn(), "center", "center_code = '007' AND moein1 = '4101' AND taf1 = '50001'"), 1);
    // Shown again, a stored account brings its name.
    click(screen, "m_first");
    EXPECT_EQ(field<QLabel>(screen, "moein_name1")->text(), QStringLiteral("فروش كالا"));
    // A detail account another user adds while the screen is open shows its name with the next
    // centre shown, and may be chosen.
    conn().exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, taf_ok, company, active) VALUES "
                               "('50002', ?, 5, 0, 1, 1)"),
                {QStringLiteral("شعبه شمال")});
    update_tables_status(conn(), QStringLiteral("hasab_TAF"), 1);
    conn().exec(QStringLiteral("UPDATE center SET taf2 = '50002' WHERE center_code = '007'"));
    click(screen, "m_first");
    EXPECT_EQ(field<QLabel>(screen, "taf_name2")->text(), QStringLiteral("شعبه شمال"));
    EXPECT_EQ(field<widgets::lookup_combo>(screen, "taf_list1")->rows().record_count(), 2);

    // The pairs are checked before anything else: a centre in use with a ledger that takes no
    // detail accounts is refused at once, without the question of a centre in use.
    conn().exec(QStringLiteral("INSERT INTO sale_request_radif (center, company, serial) VALUES ('007', 1, 31)"));
    pick(ledger, QStringLiteral("4102"));
    prompts_.messages.clear();
    prompts_.questions.clear();
    click(screen, "m_update");
    ASSERT_EQ(prompts_.messages.size(), 1);
    EXPECT_EQ(prompts_.messages.back(),
              QStringLiteral(" کد حساب معين بايد تفصيلي پذير باشد .... ثبت امکان پذير نميباشد "));
    EXPECT_TRUE(prompts_.questions.isEmpty()) << prompts_.questions.join(u'|').toStdString();
    EXPECT_EQ(count(conn(), "center", "moein1 = '4101'"), 1);
}

// A class or group stands only as shown with the record or last chosen from its list; the steps
// go from the code in the code box.
TEST_P(base_screens_test, centre_class_stands_only_as_chosen_and_steps_go_from_the_typed_code) {
    conn().exec(QStringLiteral("INSERT INTO list_group (explain, code, radif, company) VALUES (?, 1, 1, 1), "
                               "(?, 1, 2, 1)"),
                {QStringLiteral("توليدي"), QStringLiteral("خدماتي")});
    for (const char* code : {"001", "005", "009"})
        conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, center_tabag, company, active) "
                                   "VALUES (?, ?, ?, 1, 1)"),
                    {QString::fromLatin1(code), QStringLiteral("مركز ") + QString::fromLatin1(code),
                     QStringLiteral("توليدي")});
    cost_master screen(s_, center_side());
    auto* tabag = field<QComboBox>(screen, "mcenter_tabag");
    const auto leave_refused = [&](const QString& text) {
        tabag->setEditText(text);
        const qsizetype before = prompts_.messages.size();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(tabag->lineEdit(), &out);
        return prompts_.messages.size() > before;
    };
    click(screen, "m_first");
    EXPECT_FALSE(leave_refused(QStringLiteral("توليدي "))) << "the class shown with the record";
    EXPECT_TRUE(leave_refused(QStringLiteral("خدماتي"))) << "a listed entry typed, not chosen";
    EXPECT_EQ(prompts_.messages.back(), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    const int at = tabag->findText(QStringLiteral("خدماتي"));
    ASSERT_GE(at, 0);
    tabag->setCurrentIndex(at);
    emit tabag->activated(at);
    EXPECT_FALSE(leave_refused(QStringLiteral("خدماتي"))) << "chosen from the list";
    EXPECT_TRUE(leave_refused(QStringLiteral("توليدي"))) << "the class shown before the choice";
    EXPECT_FALSE(leave_refused(QString()));
    click(screen, "m_append");
    EXPECT_TRUE(leave_refused(QStringLiteral("خدماتي"))) << "a new centre has chosen nothing yet";
    tabag->setEditText(QString());
    click(screen, "m_cancel");

    // From a code typed into the code box, a step goes to the centre after or before that code.
    auto* code = field<QLineEdit>(screen, "Mcenter_code");
    click(screen, "m_first");
    ASSERT_EQ(code->text(), QStringLiteral("001"));
    const struct {
        const char* typed;
        const char* button;
        const char* shown;
    } steps[] = {{"005", "m_next", "009"}, {"003", "m_pre", "001"}, {"009", "m_next", "009"}};
    for (const auto& st : steps) {
        SCOPED_TRACE(st.typed);
        code->setText(QString::fromLatin1(st.typed));
        prompts_.answers = {true};  // the typed code is given up
        click(screen, st.button);
        EXPECT_EQ(code->text(), QString::fromLatin1(st.shown));
    }
}

TEST_P(base_screens_test, centre_class_and_group_lists_are_read_again_when_they_drop_down) {
    auto add_entry = [&](int kind, const QString& radif, const QString& text) {
        conn().exec(QStringLiteral("INSERT INTO list_group (explain, code, radif, company) VALUES (?, ?, ?, 1)"),
                    {text, kind, radif});
    };
    add_entry(1, QStringLiteral("1"), QStringLiteral("توليدي "));
    cost_master screen(s_, center_side());
    auto* tabag = field<QComboBox>(screen, "mcenter_tabag");
    auto* group = field<QComboBox>(screen, "mcenter_group");
    EXPECT_EQ(tabag->count(), 1);
    EXPECT_EQ(group->count(), 0);
    // Entries another user adds after the opening show at the next drop-down, trimmed, and the
    // typed text stays.
    add_entry(1, QStringLiteral("2"), QStringLiteral(" خدماتي"));
    add_entry(2, QStringLiteral("1"), QStringLiteral("شمال"));
    click(screen, "m_append");
    tabag->setEditText(QStringLiteral("خد"));
    for (QComboBox* b : {tabag, group}) {
        b->showPopup();
        b->hidePopup();
    }
    EXPECT_EQ(tabag->count(), 2);
    EXPECT_EQ(tabag->itemText(1), QStringLiteral("خدماتي"));
    EXPECT_EQ(tabag->currentText(), QStringLiteral("خد"));
    ASSERT_EQ(group->count(), 1);
    EXPECT_EQ(group->itemText(0), QStringLiteral("شمال"));
    // A list emptied meanwhile leaves the entries shown.
    conn().exec(QStringLiteral("DELETE FROM list_group WHERE code = 2"));
    group->showPopup();
    group->hidePopup();
    EXPECT_EQ(group->count(), 1);
}

// The accounts under the side's caption; the mix list shows number and name, and the mix picked
// narrows the items read.
TEST_P(base_screens_test, item_accounts_stand_under_their_side_and_a_picked_mix_narrows_the_items) {
    masterdata_test::create_tables(conn(), {QStringLiteral("stock_part"), QStringLiteral("stock_part_mix")});
    masterdata_test::add_item(conn(), QStringLiteral("A-1"), QStringLiteral("الف"));
    masterdata_test::add_item(conn(), QStringLiteral("B-1"), QStringLiteral("ج"));
    conn().exec(QStringLiteral("INSERT INTO stock_part_mix (serial, part, name, company) VALUES (5, 'B-1', ?, 1)"),
                {QStringLiteral("بسته")});
    conn().exec(QStringLiteral("UPDATE stock_part SET moein3 = ' 6101 ' WHERE number = 'A-1'"));
    for (const auto& [side, caption] : {std::pair{item_account_side::sale, QStringLiteral("حساب فروش")},
                                        std::pair{item_account_side::kharid, QStringLiteral("حساب خريد")}}) {
        item_accounts_screen screen(s_, side);
        widgets::data_grid* grid = screen.grid();
        for (const char* column : {"moein1", "taf1"})
            EXPECT_EQ(grid->column_group_of(QString::fromLatin1(column)), caption) << column;
        EXPECT_EQ(grid->column(QStringLiteral("moein1")).caption, QStringLiteral("معين"));
        auto* mix = field<widgets::lookup_combo>(screen, "part_mix_list");
        ASSERT_EQ(mix->rows().record_count(), 1);
        // The class and group lists hold the coded lists' entries alone, and start empty.
        for (const char* name : {"mtabag", "mgroup"}) {
            EXPECT_EQ(field<QComboBox>(screen, name)->findText(QString()), -1) << name;
            EXPECT_TRUE(field<QComboBox>(screen, name)->currentText().isEmpty()) << name;
        }
        // The copy to every row asks first, an empty grid too.
        prompts_.questions.clear();
        prompts_.answers = {true};
        screen.copy_to_all();
        EXPECT_EQ(prompts_.questions.size(), 1);
        click(screen, "m_calc");
        EXPECT_EQ(grid->row_count(), 2);
        // The grid stands on its first row: the copy to every row asks and takes its accounts.
        EXPECT_EQ(grid->current_row(), 0);
        prompts_.answers = {false};
        prompts_.questions.clear();
        screen.copy_to_all();
        EXPECT_EQ(prompts_.questions.size(), 1);
        // The codes stand as stored, the name and item code trimmed.
        EXPECT_EQ(grid->text(0, QStringLiteral("moein1")),
                  side == item_account_side::sale ? QStringLiteral(" 6101 ") : QString());
        // A mix's name typed in full is no pick; a class that is not listed is refused too.
        prompts_.messages.clear();
        mix->setEditText(QStringLiteral("بسته"));
        EXPECT_FALSE(mix->leave());
        mix->setEditText(QString());
        EXPECT_TRUE(mix->leave());
        auto* tabag = field<QComboBox>(screen, "mtabag");
        ASSERT_TRUE(tabag->isEditable());
        tabag->setEditText(QStringLiteral("ناشناس"));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(tabag->lineEdit(), &out);
        const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
        EXPECT_EQ(prompts_.messages, (QStringList{invalid, invalid}));
        tabag->setEditText(QString());
        pick(mix, QStringLiteral("5"));
        EXPECT_EQ(mix->currentText(), QStringLiteral("بسته"));
        click(screen, "m_calc");
        ASSERT_EQ(grid->row_count(), 1);
        EXPECT_EQ(grid->text(0, QStringLiteral("part")), QStringLiteral("B-1"));
    }
}

TEST_P(base_screens_test, item_account_cells_drop_down_the_accounts_and_refuse_unknown_or_blocked_ones) {
    add_accounts();
    masterdata_test::create_tables(conn(), {QStringLiteral("hasab_setup")});
    conn().exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, taf_ok, company, active) VALUES "
                               "('4103', ?, 4, 0, 1, 0), ('41', ?, 3, 0, 1, 1)"),
                {QStringLiteral("حساب بسته"), QStringLiteral("درآمدها")});
    conn().exec(QStringLiteral("INSERT INTO hasab_setup (company, col_width) VALUES (1, 2)"));
    item_accounts_screen screen(s_, item_account_side::sale);
    widgets::data_grid* grid = screen.grid();
    grid->add_row({QString(), QStringLiteral("50001"), QStringLiteral("پيچ"), QStringLiteral("001")});
    widgets::grid_drop_down* ledger = grid->drop_down(grid->column_index(QStringLiteral("moein1")));
    widgets::grid_drop_down* detail = grid->drop_down(grid->column_index(QStringLiteral("taf1")));
    ASSERT_NE(ledger, nullptr);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(ledger->objectName(), QStringLiteral("moein_DropDown1"));
    EXPECT_EQ(detail->objectName(), QStringLiteral("taf_DropDown1"));
    for (widgets::grid_drop_down* list : {ledger, detail})
        EXPECT_EQ(list->search_mode(), widgets::lookup_combo::search_mode::first_beginning);
    ASSERT_EQ(ledger->rows().record_count(), 3);
    EXPECT_EQ(detail->rows().record_count(), 1);
    // Whether a ledger account takes detail accounts shows as yes or no.
    const int taf_ok = ledger->rows().column_index(QStringLiteral("taf_ok"));
    EXPECT_EQ(ledger->list().shown_text(0, taf_ok), QStringLiteral("بله"));
    EXPECT_EQ(ledger->list().shown_text(1, taf_ok), QStringLiteral("خير"));
    // The lists stay as they were taken: a drop-down compares no stamps.
    conn().exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, taf_ok, company, active) VALUES "
                               "('4104', ?, 4, 0, 1, 1)"),
                {QStringLiteral("جديد")});
    update_tables_status(conn(), QStringLiteral("hasab_moein"), 1);
    emit ledger->opened();
    EXPECT_EQ(ledger->rows().record_count(), 3);

    grid->set_current(0, QStringLiteral("moein1"));
    const QString not_listed = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    EXPECT_FALSE(ledger->validate(QStringLiteral("4199")));
    EXPECT_EQ(prompts_.messages.back(), not_listed);
    EXPECT_FALSE(ledger->validate(QStringLiteral("4103")));
    EXPECT_EQ(prompts_.messages.back(), QStringLiteral(" حساب مسدود ميباشد .. امكان ثبت وجود ندارد "));
    EXPECT_FALSE(detail->validate(QStringLiteral("4101")));  // a ledger code is no detail account
    EXPECT_TRUE(detail->validate(QStringLiteral("50001")));
    EXPECT_TRUE(ledger->validate(QStringLiteral("4101")));
    EXPECT_EQ(ledger->position(), 0);
    // An accepted ledger code is taken trimmed, as the account's code; a detail code as typed.
    EXPECT_TRUE(ledger->validate(QStringLiteral(" 4101 ")));
    EXPECT_EQ(ledger->take_accepted_text(), std::optional<QString>(QStringLiteral("4101")));
    EXPECT_TRUE(detail->validate(QStringLiteral("50001 ")));
    EXPECT_EQ(detail->take_accepted_text(), std::nullopt);
    // An emptied ledger cell empties its detail cell.
    EXPECT_TRUE(ledger->validate(QString()));
    EXPECT_EQ(grid->text(0, QStringLiteral("taf1")), QString());

    // The current row's account names, its general account's by the general code width.
    grid->set_text(0, QStringLiteral("moein1"), QStringLiteral("4101"));
    grid->set_text(0, QStringLiteral("taf1"), QStringLiteral("50001"));
    grid->set_current(0, QStringLiteral("taf1"));
    EXPECT_EQ(field<QLabel>(screen, "col_name")->text(), QStringLiteral("درآمدها"));
    EXPECT_EQ(field<QLabel>(screen, "moein_name")->text(), QStringLiteral("فروش كالا"));
    EXPECT_EQ(field<QLabel>(screen, "taf_name")->text(), QStringLiteral("شعبه مركزي"));
}

TEST_P(base_screens_test, widening_asks_twice_and_needs_the_right) {
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('101', 'x', 1)"));
    {
        cost_master screen(s_, center_side());
        prompts_.answers = {true, false};
        screen.widen();
        EXPECT_EQ(prompts_.questions.size(), 2);
        EXPECT_EQ(count(conn(), "center", "center_code = '101'"), 1);
        prompts_.answers = {true, true};
        screen.widen();
        EXPECT_EQ(count(conn(), "center", "center_code = '00101'"), 1);
    }
    s_.rights.clear();
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('102', 'y', 1)"));
    cost_master screen(s_, center_side());
    EXPECT_FALSE(field<QPushButton>(screen, "SSCommand3")->isEnabled());
    prompts_.answers = {true, true};
    screen.widen();
    EXPECT_EQ(count(conn(), "center", "center_code = '102'"), 1);
}

TEST_P(base_screens_test, centre_settings_screen_saves_its_box) {
    s_.rights << QStringLiteral("MENU_AMKAN_CENTER_SETUP");
    cost_setup screen(s_, center_side());
    EXPECT_FALSE(field<QCheckBox>(screen, "mactive")->isChecked());
    field<QCheckBox>(screen, "mactive")->setChecked(true);
    EXPECT_TRUE(screen.save());
    EXPECT_EQ(count(conn(), "center_setup", "company = 1 AND active = 1"), 1);
    EXPECT_EQ(prompts_.notices.back(), QStringLiteral(" ذخيره شد "));
}

// A list that could not be read is never saved over: the save is off and refuses, and the stored
// rows stay.
TEST_P(base_screens_test, seller_control_never_saves_over_a_list_it_could_not_read) {
    s_.rights << QStringLiteral("MENU_SALE_UPDATEABLE");
    conn().exec(QStringLiteral("INSERT INTO sale_control_center (carbar, center, company, active, sale, pish, bazar, "
                               "request) VALUES (?, '1', 1, 0, ?, '', '', '')"),
                {QStringLiteral("الف"), QStringLiteral("دارد")});
    conn().exec(QStringLiteral("ALTER TABLE sale_control_center RENAME TO sale_control_center_away"));
    seller_control_screen* screen = new seller_control_screen(s_);
    std::unique_ptr<QWidget> owner(screen);
    conn().exec(QStringLiteral("ALTER TABLE sale_control_center_away RENAME TO sale_control_center"));
    EXPECT_FALSE(field<QPushButton>(*screen, "Command1")->isEnabled());
    EXPECT_FALSE(screen->save());
    EXPECT_EQ(count(conn(), "sale_control_center", "company = 1"), 1);
}

TEST_P(base_screens_test, seller_control_deletes_every_selected_row_after_asking) {
    seller_control_screen* screen = new seller_control_screen(s_);
    std::unique_ptr<QWidget> owner(screen);
    auto* g = field<widgets::data_grid>(*screen, "SSDBGrid1");
    g->clear_rows();
    for (const char* user : {"الف", "ب", "ج", "د"})
        g->add_row({QString::fromUtf8(user), QStringLiteral("مرکز"), QStringLiteral("1"), QString(), QString(),
                    QString(), QString()});
    auto users = [g] {
        QStringList out;
        for (int r = 0; r < g->row_count(); ++r) out << g->text(r, QStringLiteral("carbar"));
        return out;
    };
    // Rows 1 and 3 selected (Ctrl with the mouse): a no keeps both, a yes removes both.
    auto select = [g](std::initializer_list<int> rows) {
        g->selectionModel()->clearSelection();
        for (int r : rows)
            g->selectionModel()->select(g->model()->index(r, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    struct del_case {
        bool yes;
        QStringList left;
    };
    const QString a = QStringLiteral("الف"), b = QStringLiteral("ب"), c3 = QStringLiteral("ج"), d = QStringLiteral("د");
    for (const del_case& c : {del_case{false, {a, b, c3, d}}, del_case{true, {a, c3}}}) {
        select({1, 3});
        prompts_.questions.clear();
        prompts_.answers = {c.yes};
        click(*screen, "del_row");
        EXPECT_EQ(prompts_.questions,
                  QStringList{QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد ")});
        EXPECT_EQ(users(), c.left);
    }
    // No row chosen (the current cell is not a chosen row): a yes removes nothing.
    g->selectionModel()->clearSelection();
    g->set_current(0, QStringLiteral("carbar"));
    prompts_.answers = {true};
    click(*screen, "del_row");
    EXPECT_EQ(users(), (QStringList{a, c3}));
    // Every row gone, an empty line stays to type into.
    select({0, 1});
    prompts_.answers = {true};
    click(*screen, "del_row");
    EXPECT_EQ(users(), QStringList{QString()});
}

// The item accounts and the agent and visitor lists keep their grids' layouts in the user's
// report-layout folder, one file per screen.
TEST_P(base_screens_test, item_account_and_agent_grids_keep_their_layout_files) {
    QTemporaryDir layouts;
    s_.layout_report_folder = layouts.path();
    { item_accounts_screen sale(s_, item_account_side::sale); }
    { item_accounts_screen purchase(s_, item_account_side::kharid); }
    for (const person_list_kind* k : {&sale_visitor_kind(), &kharid_agent_kind(), &sale_agent_kind()})
        person_list_screen screen(s_, *k);
    for (const char* file : {"sale_part_factor.grd", "kharid_part_factor.grd", "sale_visitor.grd", "kharid_agent.grd",
                             "sale_agent.grd"})
        EXPECT_TRUE(QFileInfo::exists(QDir(layouts.path()).filePath(QString::fromLatin1(file)))) << file;
}

TEST_P(base_screens_test, visitors_screen_checks_and_saves_the_grid) {
    conn().exec(QStringLiteral(
                    "INSERT INTO file_person (serial, family, name, no_person, company) VALUES ('00001', ?, ?, 1, 1)"),
                {QStringLiteral("احمدي"), QStringLiteral("علي")});
    person_list_screen screen(s_, sale_visitor_kind());
    widgets::data_grid* g = screen.grid();
    ASSERT_EQ(g->row_count(), 1);  // the empty line for new entries
    widgets::grid_drop_down* list = g->drop_down(g->column_index(QStringLiteral("person_name")));
    ASSERT_NE(list, nullptr);
    g->set_current(0, QStringLiteral("person_name"));
    g->set_text(0, QStringLiteral("person_name"), QStringLiteral("احمدي علي"));
    EXPECT_TRUE(list->validate(QStringLiteral("احمدي علي")));
    EXPECT_EQ(g->text(0, QStringLiteral("person")), QStringLiteral("00001"));
    EXPECT_TRUE(screen.save());
    EXPECT_EQ(count(conn(), "sale_visitor", "person = '00001' AND no_sanad = 1"), 1);
    // A name that is no person empties the row and is refused without a message.
    g->add_row({QStringLiteral("ناشناس"), QStringLiteral("00009"), QStringLiteral("1")});
    g->set_current(1, QStringLiteral("person_name"));
    prompts_.messages.clear();
    EXPECT_FALSE(list->validate(QStringLiteral("ناشناس")));
    for (const char* c : {"person_name", "person", "no_person"}) EXPECT_TRUE(g->text(1, QString::fromLatin1(c)).isEmpty()) << c;
    EXPECT_TRUE(prompts_.messages.isEmpty());
}

// The person list is the shared one: the three parts of the name trimmed and joined by single
// blanks (a blank run inside a part stays), by name; save and close are the pictures of `ok`.
TEST_P(base_screens_test, visitors_screen_lists_the_shared_person_names) {
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, no_person, company) VALUES "
                               "('00002', ?, ?, '', 1, 1), ('00001', ?, '', ?, 2, 1)"),
                {QStringLiteral(" احمدي  نژاد "), QStringLiteral("علي"), QStringLiteral("بانک"), QStringLiteral("ملي")});
    person_list_screen screen(s_, sale_visitor_kind());
    widgets::data_grid* g = screen.grid();
    widgets::grid_drop_down* list = g->drop_down(g->column_index(QStringLiteral("person_name")));
    ASSERT_NE(list, nullptr);
    const db::row_set& rows = list->rows();
    ASSERT_EQ(rows.record_count(), 2);
    EXPECT_EQ(rows.value_at(0, 0).toString(), QStringLiteral("احمدي  نژاد علي"));
    EXPECT_EQ(rows.value_at(0, 1).toString(), QStringLiteral("00002"));
    EXPECT_EQ(rows.value_at(1, 0).toString(), QStringLiteral("بانک  ملي"));
    // Listed, the two stand in the grid under the same names, and leaving their cells keeps them.
    conn().exec(QStringLiteral("INSERT INTO sale_visitor (person, no_sanad, company) VALUES ('00002', 1, 1), "
                               "('00001', 1, 1)"));
    person_list_screen listed(s_, sale_visitor_kind());
    widgets::data_grid* lg = listed.grid();
    widgets::grid_drop_down* ll = lg->drop_down(lg->column_index(QStringLiteral("person_name")));
    ASSERT_NE(ll, nullptr);
    QStringList names;
    for (int r = 0; r < lg->row_count(); ++r) {
        const QString code = lg->text(r, QStringLiteral("person"));
        if (code.isEmpty()) continue;
        const QString name = lg->text(r, QStringLiteral("person_name"));
        names << name;
        lg->set_current(r, QStringLiteral("person_name"));
        EXPECT_TRUE(ll->validate(name)) << code.toStdString();
        EXPECT_EQ(lg->text(r, QStringLiteral("person")), code);
        EXPECT_EQ(lg->text(r, QStringLiteral("person_name")), name);
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("احمدي  نژاد علي"), QStringLiteral("بانک  ملي")}));
    for (const auto& [name, number] : {std::pair{"ok", 1}, std::pair{"anseraf", 2}}) {
        auto* b = field<QPushButton>(screen, name);
        EXPECT_TRUE(b->text().isEmpty()) << name;
        EXPECT_EQ(widgets::shown_list_picture(b).list, QStringLiteral("ok")) << name;
        EXPECT_EQ(widgets::shown_list_picture(b).number, number) << name;
    }
}

// The agent lists refuse a name that is no person with the invalid-entry message and keep the
// typed text, so that no row without a person reaches the save; a person another user added
// after the screen opened is found.
TEST_P(base_screens_test, agent_screens_refuse_a_name_that_is_no_person) {
    s_.rights << QStringLiteral("MENU_KHARID_UPDATEABLE");
    for (const person_list_kind* kind : {&kharid_agent_kind(), &sale_agent_kind()}) {
        SCOPED_TRACE(kind->form.toStdString());
        conn().exec(QStringLiteral("DELETE FROM file_person"));
        update_tables_status(conn(), QStringLiteral("file_person"), 1);
        person_list_screen screen(s_, *kind);
        widgets::data_grid* g = screen.grid();
        widgets::grid_drop_down* list = g->drop_down(g->column_index(QStringLiteral("person_name")));
        ASSERT_NE(list, nullptr);
        g->set_current(0, QStringLiteral("person_name"));
        // No person at all: refused with the message.
        g->set_text(0, QStringLiteral("person_name"), QStringLiteral("رضايي حسن"));
        prompts_.messages.clear();
        EXPECT_FALSE(list->validate(QStringLiteral("رضايي حسن")));
        ASSERT_EQ(prompts_.messages.size(), 1);
        EXPECT_EQ(prompts_.messages.back(), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
        EXPECT_EQ(g->text(0, QStringLiteral("person_name")), QStringLiteral("رضايي حسن"));
        EXPECT_TRUE(g->text(0, QStringLiteral("person")).isEmpty());
        // Another user adds him: the list reads him when it opens again.
        conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, no_person, company) VALUES "
                                   "('00007', ?, ?, 2, 1)"),
                    {QStringLiteral("رضايي"), QStringLiteral("حسن")});
        update_tables_status(conn(), QStringLiteral("file_person"), 1);
        EXPECT_TRUE(list->validate(QStringLiteral("رضايي حسن")));
        EXPECT_EQ(g->text(0, QStringLiteral("person")), QStringLiteral("00007"));
        EXPECT_EQ(g->text(0, QStringLiteral("no_person")), QStringLiteral("2"));
        // A name not among the persons stays as typed, refused.
        g->add_row({QStringLiteral("ناشناس"), QString(), QString()});
        g->set_current(1, QStringLiteral("person_name"));
        prompts_.messages.clear();
        EXPECT_FALSE(list->validate(QStringLiteral("ناشناس")));
        EXPECT_EQ(prompts_.messages.size(), 1);
        EXPECT_EQ(g->text(1, QStringLiteral("person_name")), QStringLiteral("ناشناس"));
        // The store refuses it too, should such a row come through: nothing is written.
        EXPECT_FALSE(screen.save());
        EXPECT_EQ(count(conn(), "sale_agent", "person = ''"), 0);
        EXPECT_EQ(count(conn(), "sale_agent"), 0);
    }
}

// The centre to change is the row picked from the list: a text typed over it that names no centre
// is refused on leaving and by the run, and a change of name records the picked centre's name.
TEST_P(base_screens_test, centre_rename_takes_the_centre_picked_and_refuses_a_text_typed_over_it) {
    s_.rights << QStringLiteral("MENU_AMKAN_CENTER_SETUP");
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('001', ?, 1), "
                               "('002', ?, 1)"),
                {QStringLiteral("انبار"), QStringLiteral("فروشگاه")});
    cost_rename_code screen(s_, center_side());
    widgets::lookup_combo* list = screen.record_list();
    ASSERT_EQ(list->rows().record_count(), 2);
    // The new code box entered and left untouched shows zeros; a code is padded at each leave.
    auto* code = field<QLineEdit>(screen, "mcenter");
    const auto enter_and_leave = [code] {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(code, &in);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(code, &out);
    };
    enter_and_leave();
    EXPECT_EQ(code->text(), QStringLiteral("000"));
    code->setText(QStringLiteral(" 7"));
    enter_and_leave();
    EXPECT_EQ(code->text(), QStringLiteral("007"));
    code->clear();
    // Each opening reads the centres again.
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('003', ?, 1)"),
                {QStringLiteral("دفتر")});
    emit list->opened();
    EXPECT_EQ(list->rows().record_count(), 3);
    ASSERT_TRUE(list->select_value(QStringLiteral("انبار")));
    emit list->chosen(list->position());
    EXPECT_EQ(field<QLineEdit>(screen, "center_old")->text(), QStringLiteral("001"));
    // Picking the same centre again empties the new name and code; leaving the list does not.
    field<QLineEdit>(screen, "mname")->setText(QStringLiteral("قديم"));
    field<QLineEdit>(screen, "mcenter")->setText(QStringLiteral("009"));
    emit list->chosen(list->position());
    EXPECT_TRUE(field<QLineEdit>(screen, "mname")->text().isEmpty());
    EXPECT_TRUE(field<QLineEdit>(screen, "mcenter")->text().isEmpty());
    field<QCheckBox>(screen, "name_center")->setChecked(true);
    field<QLineEdit>(screen, "mname")->setText(QStringLiteral("انبار مرکزي"));
    EXPECT_TRUE(list->leave());
    EXPECT_EQ(field<QLineEdit>(screen, "mname")->text(), QStringLiteral("انبار مرکزي"));
    field<QCheckBox>(screen, "with_final")->setChecked(true);
    // Another text over the pick: refused on leaving, and the run changes nothing.
    list->setEditText(QStringLiteral("ناشناس"));
    prompts_.messages.clear();
    EXPECT_FALSE(list->leave());
    ASSERT_EQ(prompts_.messages.size(), 1);
    EXPECT_EQ(prompts_.messages.back(), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    prompts_.answers = {true};
    EXPECT_FALSE(screen.run());
    EXPECT_EQ(prompts_.messages.back(), QStringLiteral("مركز مشخص نشده است"));
    EXPECT_EQ(count(conn(), "center", "center_name = ?", {QStringLiteral("انبار")}), 1);
    // The picked name again: the change is made and its audit row names the picked centre.
    list->setEditText(QStringLiteral("انبار"));
    EXPECT_TRUE(list->leave());
    prompts_.answers = {true};
    EXPECT_TRUE(screen.run());
    EXPECT_EQ(count(conn(), "center", "center_code = '001' AND center_name = ?", {QStringLiteral("انبار مرکزي")}), 1);
    EXPECT_EQ(count(conn(), "carbar_control", "attach = ?",
                    {QStringLiteral("تغيير نام مركز از انبار به انبار مرکزي")}),
              1);
}

TEST_P(base_screens_test, archive_screen_numbers_documents_and_keeps_their_pictures) {
    archive_screen screen(s_, archive_side::sale);
    EXPECT_EQ(field<QLineEdit>(screen, "mserial")->text(), QStringLiteral("0"));
    // Each activation turns the delete button on for a holder of the delete right, also on the
    // empty screen and during New; New itself turns it off.
    screen.show();
    const auto activate = [&screen] {
        QApplication::setActiveWindow(&screen);
        QEvent e(QEvent::ActivationChange);
        QApplication::sendEvent(&screen, &e);
    };
    activate();
    EXPECT_TRUE(field<QPushButton>(screen, "m_delete")->isEnabled());
    click(screen, "m_append");
    EXPECT_FALSE(field<QPushButton>(screen, "m_delete")->isEnabled());
    activate();
    EXPECT_TRUE(field<QPushButton>(screen, "m_delete")->isEnabled());
    field<QLineEdit>(screen, "mmozoh")->setText(QStringLiteral("نامه"));
    click(screen, "m_update");
    EXPECT_EQ(field<QLineEdit>(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_EQ(count(conn(), "hasab_nameh", "no_sanad = 4 AND serial = 1"), 1);

    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    screen.set_view(image);
    prompts_.answers = {true};  // as a new picture
    screen.store_picture();
    EXPECT_EQ(screen.picture_radif(), 1);
    const QByteArray stored =
        conn()
            .scalar(QStringLiteral("SELECT picture FROM pictures WHERE no_sanad = 74 AND sanad = 1 AND radif = 1"))
            .toByteArray();
    ASSERT_TRUE(stored.startsWith("BM"));
    EXPECT_EQ(QImage::fromData(stored).format(), QImage::Format_Indexed8);

    prompts_.answers = {true};
    screen.delete_picture();
    EXPECT_EQ(count(conn(), "pictures"), 0);

    // An empty view stored in place removes the picture shown; the one that took its number shows.
    for (const QColor c : {QColor(Qt::red), QColor(Qt::green)}) {
        image.fill(c);
        screen.set_view(image);
        prompts_.answers = {true};
        screen.store_picture();
    }
    click(screen, "picture_pre");
    ASSERT_EQ(screen.picture_radif(), 1);
    // An empty view stored as new stores nothing; its number is the one after the last picture,
    // so the previous picture is the last one.
    click(screen, "mclear");
    prompts_.answers = {true};
    screen.store_picture();
    EXPECT_EQ(count(conn(), "pictures", "no_sanad = 74 AND sanad = 1"), 2);
    EXPECT_EQ(screen.picture_radif(), 3);
    click(screen, "picture_pre");
    ASSERT_EQ(screen.picture_radif(), 2);
    click(screen, "picture_pre");
    ASSERT_EQ(screen.picture_radif(), 1);
    click(screen, "mclear");
    prompts_.answers = {false};  // in place
    screen.store_picture();
    EXPECT_EQ(count(conn(), "pictures", "no_sanad = 74 AND sanad = 1"), 1);
    EXPECT_EQ(screen.picture_radif(), 1);
    auto* view = field<widgets::picture_panel>(screen, "ImgEdit1");
    ASSERT_TRUE(view->is_displayed());
    EXPECT_EQ(QColor(view->image().pixel(1, 1)).green(), 255);
    EXPECT_FALSE(view->fit()) << "a stored picture shows at its own size";
    click(screen, "mzoom");
    EXPECT_TRUE(view->fit());
    prompts_.answers = {true};
    screen.delete_picture();
    EXPECT_EQ(count(conn(), "pictures"), 0);

    // Another user deletes document 1 while document 2 is shown: its picture goes with it, to
    // number 1, and the document that took number 2 gets none.
    click(screen, "m_append");
    field<QLineEdit>(screen, "mmozoh")->setText(QStringLiteral("قرارداد"));
    click(screen, "m_update");
    const masterdata::master_context other_user = masterdata::master_context::from(s_);
    archive_store others(other_user, archive_side::sale);
    others.save(archive_record{}, true);  // number 3
    ASSERT_EQ(field<QLineEdit>(screen, "mserial")->text(), QStringLiteral("2"));
    others.remove(1);
    screen.set_view(image);
    prompts_.answers = {true};
    screen.store_picture();
    EXPECT_EQ(count(conn(), "pictures", "no_sanad = 74 AND sanad = 1"), 1);
    EXPECT_EQ(count(conn(), "pictures", "no_sanad = 74 AND sanad = 2"), 0);
    prompts_.answers = {true};
    prompts_.notices.clear();
    click(screen, "m_delete");
    EXPECT_EQ(count(conn(), "hasab_nameh", "mozoh = ?", {QStringLiteral("قرارداد")}), 0);
    EXPECT_EQ(count(conn(), "hasab_nameh"), 1);
    EXPECT_TRUE(prompts_.notices.isEmpty());  // a delete ends with no notice
}

// The search list shows the documents as stored and stays as found until it is cleared: a save
// adds nothing to it, a delete (which renumbers the later documents) runs the search again. Empty
// serial limits read as 0; the clearing button is a picture of the main window's list, and the
// remarks are captioned by a picture button.
TEST_P(base_screens_test, archive_search_list_stays_as_found_until_a_delete) {
    archive_screen screen(s_, archive_side::sale);
    for (const char* mozoh : {"نامه", "قرارداد"}) {
        click(screen, "m_append");
        field<QLineEdit>(screen, "mmozoh")->setText(QString::fromUtf8(mozoh));
        click(screen, "m_update");
    }
    conn().exec(QStringLiteral("UPDATE hasab_nameh SET mozoh = ? WHERE serial = 1"), {QStringLiteral(" نامه ")});
    click(screen, "m_calc");
    EXPECT_EQ(field<QLineEdit>(screen, "mserial1")->text(), QStringLiteral("0"));
    EXPECT_EQ(field<QLineEdit>(screen, "mserial2")->text(), QStringLiteral("0"));
    widgets::data_grid* list = field<widgets::data_grid>(screen, "SSDBGrid2");
    ASSERT_EQ(list->row_count(), 2);
    QStringList subjects;
    for (int r = 0; r < list->row_count(); ++r) subjects << list->text(r, QStringLiteral("mozoh"));
    subjects.sort();
    EXPECT_EQ(subjects, (QStringList{QStringLiteral(" نامه "), QStringLiteral("قرارداد")}));
    click(screen, "m_append");
    field<QLineEdit>(screen, "mmozoh")->setText(QStringLiteral("فاکتور"));
    click(screen, "m_update");
    EXPECT_EQ(list->row_count(), 2);
    click(screen, "m_first");  // a listed document
    const QString gone = field<QLineEdit>(screen, "mmozoh")->text().trimmed();
    QStringList left{gone == QStringLiteral("نامه") ? QStringLiteral("قرارداد") : QStringLiteral(" نامه "),
                     QStringLiteral("فاکتور")};
    left.sort();
    prompts_.answers = {true};
    click(screen, "m_delete");
    EXPECT_EQ(count(conn(), "hasab_nameh"), 2);
    subjects.clear();
    for (int r = 0; r < list->row_count(); ++r) subjects << list->text(r, QStringLiteral("mozoh"));
    subjects.sort();
    EXPECT_EQ(subjects, left);
    EXPECT_EQ(widgets::shown_list_picture(field<QPushButton>(screen, "m_undo")).list, QStringLiteral("ImageList1"));
    EXPECT_EQ(widgets::shown_list_picture(field<QPushButton>(screen, "m_undo")).number, 7);
    EXPECT_FALSE(field<QPushButton>(screen, "attach")->icon().isNull());
    // A delete made while no search is listed leaves a later search as found: the save after it
    // does not run the search again.
    click(screen, "m_undo");
    ASSERT_EQ(list->row_count(), 0);
    prompts_.answers = {true};
    click(screen, "m_delete");
    click(screen, "m_calc");
    const int found = list->row_count();
    click(screen, "m_append");
    field<QLineEdit>(screen, "mmozoh")->setText(QStringLiteral("تازه"));
    click(screen, "m_update");
    EXPECT_EQ(list->row_count(), found);
}

// The searched remarks are typed on several lines, as stored, and found whole; the search fields
// stand uncaptioned; the search and copy buttons show the main window's pictures beside their words.
TEST_P(base_screens_test, archive_search_finds_a_remark_of_several_lines) {
    archive_screen screen(s_, archive_side::sale);
    for (const QString& remark : {QStringLiteral("سطر اول\nسطر دوم"), QStringLiteral("سطر اول")}) {
        click(screen, "m_append");
        field<QPlainTextEdit>(screen, "mattach")->setPlainText(remark);
        click(screen, "m_update");
    }
    auto* remarks = field<QPlainTextEdit>(screen, "mattach1");
    ASSERT_NE(remarks, nullptr);
    remarks->setPlainText(QStringLiteral("سطر اول\nسطر دوم"));
    click(screen, "m_calc");
    widgets::data_grid* list = field<widgets::data_grid>(screen, "SSDBGrid2");
    ASSERT_EQ(list->row_count(), 1);
    EXPECT_EQ(list->text(0, QStringLiteral("daftar_num")), QStringLiteral("1"));
    click(screen, "m_undo");
    EXPECT_TRUE(remarks->toPlainText().isEmpty());

    auto* form = qobject_cast<QFormLayout*>(remarks->parentWidget()->layout());
    ASSERT_NE(form, nullptr);
    for (int r = 0; r < form->rowCount(); ++r) {
        QLayoutItem* label = form->itemAt(r, QFormLayout::LabelRole);
        auto* l = label ? qobject_cast<QLabel*>(label->widget()) : nullptr;
        EXPECT_TRUE(!l || l->text().isEmpty()) << r;
    }
    const std::tuple<const char*, int, QString> buttons[] = {{"m_calc", 6, QStringLiteral("محاسبه")},
                                                             {"SSCommand15", 34, QStringLiteral("تا")},
                                                             {"SSCommand2", 34, QStringLiteral("تا")},
                                                             {"SSCommand1", 34, QStringLiteral("تا")}};
    for (const auto& [name, number, caption] : buttons) {
        auto* b = field<QPushButton>(screen, name);
        EXPECT_EQ(b->text(), caption) << name;
        EXPECT_EQ(widgets::shown_list_picture(b).list, QStringLiteral("ImageList1")) << name;
        EXPECT_EQ(widgets::shown_list_picture(b).number, number) << name;
    }
}

// Pictures belong to the document on screen: after the shown document is deleted and the next one
// takes its number, the picture tab shows that one's pictures and a store in place touches only
// them. Whatever the view was shown from, a picture is stored as an 8-bit palette bitmap.
TEST_P(base_screens_test, archive_pictures_follow_the_document_on_screen_and_are_stored_as_palette_bitmaps) {
    const masterdata::master_context ctx = masterdata::master_context::from(s_);
    archive_store archive(ctx, archive_side::sale);
    for (const char* name : {"a", "b"}) {
        archive_record r;
        r.mozoh = QString::fromLatin1(name);
        archive.save(r, true);
    }
    // Each document has one picture, kept as another program stores them: 24-bit colour.
    const auto colour_bitmap = [](QColor c) {
        QImage image(8, 6, QImage::Format_RGB888);
        image.fill(c);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return bytes;
    };
    for (const auto& [sanad, c] : {std::pair{1, QColor(Qt::red)}, std::pair{2, QColor(Qt::blue)}})
        conn().exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, picture) "
                                   "VALUES (1, 74, ?, 1, ?)"),
                    {sanad, colour_bitmap(c)});
    ASSERT_NE(QImage::fromData(colour_bitmap(Qt::red)).format(), QImage::Format_Indexed8);

    archive_screen screen(s_, archive_side::sale);
    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    auto* view = field<widgets::picture_panel>(screen, "ImgEdit1");
    const auto shown_blue = [&] { return QColor(view->image().pixel(1, 1)).blue(); };
    click(screen, "m_first");
    tabs->setCurrentIndex(3);
    ASSERT_TRUE(view->is_displayed());
    ASSERT_EQ(shown_blue(), 0);
    tabs->setCurrentIndex(0);
    prompts_.answers = {true};
    click(screen, "m_delete");
    ASSERT_EQ(field<QLineEdit>(screen, "mmozoh")->text(), QStringLiteral("b"));
    ASSERT_EQ(field<QLineEdit>(screen, "mserial")->text(), QStringLiteral("1"));
    tabs->setCurrentIndex(3);
    ASSERT_TRUE(view->is_displayed());
    EXPECT_EQ(shown_blue(), 255) << "the picture of the document now shown";
    EXPECT_EQ(screen.picture_radif(), 1);

    // Stored again in place and as new: both are palette bitmaps of the picture shown.
    for (const bool as_new : {false, true}) {
        prompts_.answers = {as_new};
        screen.store_picture();
    }
    const db::row_set rows = conn().query(
        QStringLiteral("SELECT radif, picture FROM pictures WHERE no_sanad = 74 AND sanad = 1 ORDER BY radif"));
    ASSERT_EQ(rows.record_count(), 2);
    for (int i = 0; i < rows.record_count(); ++i) {
        SCOPED_TRACE(i);
        const QByteArray bytes = rows.value_at(i, QStringLiteral("picture")).toByteArray();
        ASSERT_GE(bytes.size(), 34);
        ASSERT_TRUE(bytes.startsWith("BM"));
        // The header: 8 bits a pixel, no compression.
        EXPECT_EQ(quint8(bytes.at(28)) | quint8(bytes.at(29)) << 8, 8);
        EXPECT_EQ(QByteArray(bytes.mid(30, 4)), QByteArray(4, '\0'));
        const QImage stored = QImage::fromData(bytes);
        EXPECT_EQ(stored.format(), QImage::Format_Indexed8);
        EXPECT_EQ(QColor(stored.pixel(1, 1)).blue(), 255);
    }
    EXPECT_EQ(count(conn(), "pictures"), 2);

    // Storing an empty view in place removes the picture shown and ends without a notice.
    click(screen, "mclear");
    prompts_.notices.clear();
    prompts_.answers = {false};
    screen.store_picture();
    EXPECT_EQ(count(conn(), "pictures", "no_sanad = 74 AND sanad = 1"), 1);
    EXPECT_TRUE(prompts_.notices.isEmpty()) << prompts_.notices.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join(QLatin1Char('|')).toStdString();
}

// The archive and the centre groups number their records without gaps: a delete shows the
// record that took the deleted number, else the new last one, else nothing.
TEST_P(base_screens_test, a_delete_shows_the_record_that_took_the_deleted_number) {
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('001', 'x', 1)"));
    const masterdata::master_context ctx = masterdata::master_context::from(s_);
    archive_store archive(ctx, archive_side::sale);
    cost_group_store groups(ctx, center_side());
    for (const char* name : {"a", "b", "c", "d"}) {
        archive_record r;
        r.mozoh = QString::fromLatin1(name);
        archive.save(r, true);
        cost_group g;
        g.name = QString::fromLatin1(name);
        g.members = {{QStringLiteral("001"), QStringLiteral("x")}};
        groups.save(g, true);
    }
    archive_screen archive_view(s_, archive_side::sale);
    cost_group_screen groups_view(s_, center_side());
    const std::pair<QWidget*, const char*> screens[] = {{&archive_view, "mmozoh"}, {&groups_view, "mname"}};
    for (const auto& [screen, name_box] : screens) {
        SCOPED_TRACE(name_box);
        const auto shown = [&] {
            return field<QLineEdit>(*screen, "mserial")->text() + QLatin1Char(' ') +
                   field<QLineEdit>(*screen, name_box)->text();
        };
        const auto remove = [&] {
            prompts_.answers = {true};
            click(*screen, "m_delete");
            return shown();
        };
        click(*screen, "m_first");
        click(*screen, "m_next");
        ASSERT_EQ(shown(), QStringLiteral("2 b"));
        EXPECT_EQ(remove(), QStringLiteral("2 c"));  // the one that followed, now number 2
        click(*screen, "m_last");
        ASSERT_EQ(shown(), QStringLiteral("3 d"));
        EXPECT_EQ(remove(), QStringLiteral("2 c"));  // the last one left
        click(*screen, "m_first");
        EXPECT_EQ(remove(), QStringLiteral("1 c"));
        EXPECT_EQ(remove(), QStringLiteral("0 "));  // none left
    }
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join(QLatin1Char('|')).toStdString();
}

TEST_P(base_screens_test, sales_settings_screen_saves_its_pages_with_the_option_rules) {
    sale_setup_screen screen(s_);
    EXPECT_EQ(count(conn(), "sale_setup", "company = 1"), 1);  // made with its defaults
    EXPECT_TRUE(field<QCheckBox>(screen, "control_inventory1")->isChecked());
    field<QCheckBox>(screen, "auto_rasead")->setChecked(true);  // undone without automatic finalising
    EXPECT_FALSE(field<QCheckBox>(screen, "auto_rasead")->isChecked());
    field<QCheckBox>(screen, "auto_final")->setChecked(true);
    field<QCheckBox>(screen, "auto_rasead")->setChecked(true);
    field<QCheckBox>(screen, "control_inventory3")->setChecked(true);
    EXPECT_FALSE(field<QCheckBox>(screen, "control_inventory1")->isChecked());
    field<QCheckBox>(screen, "date_report1")->click();  // the pair keeps exactly one ticked
    EXPECT_NE(field<QCheckBox>(screen, "date_report1")->isChecked(),
              field<QCheckBox>(screen, "date_report2")->isChecked());
    auto* layout = field<QComboBox>(screen, "mform_factor");
    layout->setCurrentText(QStringLiteral("شماره 58"));
    EXPECT_EQ(field<QLineEdit>(screen, "form_factor")->text(), QStringLiteral("58"));
    field<QLineEdit>(screen, "mtakmil1")->setText(QStringLiteral(" بارنامه "));
    EXPECT_TRUE(screen.save());
    const sale_settings st = sale_settings_store::load(conn(), 1);
    EXPECT_EQ(st.auto_rasead, 1);
    EXPECT_EQ(st.control_inventory, 3);
    EXPECT_EQ(st.form_factor, 58);
    EXPECT_EQ(st.takmil1, QStringLiteral("بارنامه"));
    EXPECT_EQ(st.factor_repead, 1);
    EXPECT_EQ(count(conn(), "sale_carbar_control", "attach = ?", {QStringLiteral(" تنظيمات سيستم فروش ")}), 1);

    field<QCheckBox>(screen, "auto_final")->setChecked(false);
    EXPECT_FALSE(field<QCheckBox>(screen, "auto_rasead")->isChecked());
}

// A settings screen never drops a change unasked: its exit asks while a change typed, ticked or
// chosen since the load or the last save is unsaved, and stays open on No.
TEST_P(base_screens_test, settings_screens_ask_before_dropping_unsaved_changes) {
    const QString question = QStringLiteral(" تغييرات ذخيره نشده است ..... آيا مايليد فرم بسته شود ");
    enum class change { none, tick, type, tick_and_save };
    const struct {
        bool sales;
        change what;
        bool answer;
        bool asked, closed;
    } cases[] = {
        {true, change::none, true, false, true},          {true, change::tick, false, true, false},
        {true, change::tick, true, true, true},           {true, change::type, false, true, false},
        {true, change::tick_and_save, true, false, true}, {false, change::tick, false, true, false},
        {false, change::none, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.what) * 10 + (c.sales ? 1 : 0) + (c.answer ? 100 : 0));
        std::unique_ptr<QWidget> screen;
        if (c.sales)
            screen = std::make_unique<sale_setup_screen>(s_);
        else
            screen = std::make_unique<kharid_setup_screen>(s_);
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->show();
        if (c.what == change::tick || c.what == change::tick_and_save) field<QCheckBox>(*screen, "f2f5")->click();
        if (c.what == change::type) {
            QLineEdit* box = field<QLineEdit>(*screen, "mtakmil1");
            box->setFocus();
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ب"));
            QCoreApplication::sendEvent(box, &k);
        }
        if (c.what == change::tick_and_save) click(*screen, "Command1");
        prompts_.questions.clear();
        prompts_.answers = {c.answer};
        click(*screen, "Command2");
        EXPECT_EQ(prompts_.questions, c.asked ? QStringList{question} : QStringList{});
        EXPECT_EQ(screen->isVisible(), !c.closed);
        prompts_.answers.clear();
    }
}

// The taxpayer signing key is pasted in, stored sealed under the installation's key, never shown
// back nor written into an audit row; a save that leaves the box alone keeps it, clearing the box
// clears it.
TEST_P(base_screens_test, sales_settings_screen_keeps_the_signing_key_sealed_and_write_only) {
    QTemporaryDir folder;
    s_.program_folder = folder.path();
    const QString key_text = QStringLiteral("MIIEvQIBADANBgkqhkiG9w0BAQEFAASC");
    auto stored = [&] {
        return conn().scalar(QStringLiteral("SELECT private_key FROM sale_setup WHERE company = 1")).toString();
    };
    auto key_rows = [&] {
        return count(conn(), "sale_carbar_control", "amal = ? AND attach = ?",
                     {QStringLiteral("سامانه"), QStringLiteral("تغيير کليد خصوصي")});
    };
    {
        sale_setup_screen screen(s_);
        auto* box = field<QLineEdit>(screen, "mprivate_key");
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        box->setText(key_text);
        field<QLineEdit>(screen, "mhafez_maliat")->setText(QStringLiteral("A1B2C3"));
        EXPECT_TRUE(screen.save());
        EXPECT_NE(box->text(), key_text);
    }
    // The update row, then the key row, then the identifier row.
    const db::row_set audit = conn().query(QStringLiteral("SELECT amal, attach FROM sale_carbar_control"));
    QStringList written;
    for (int r = 0; r < audit.record_count(); ++r)
        written << audit.value_at(r, 0).toString() + u'/' + audit.value_at(r, 1).toString();
    EXPECT_EQ(written, (QStringList{QStringLiteral("بروزآوري/ تنظيمات سيستم فروش "),
                                    QStringLiteral("سامانه/تغيير کليد خصوصي"),
                                    QStringLiteral("سامانه/تغيير شناسه يکتاي مالياتي")}));
    const QString sealed = stored();
    EXPECT_TRUE(io::is_sealed(sealed));
    EXPECT_FALSE(sealed.contains(QStringLiteral("MIIE")));
    EXPECT_EQ(io::open_secret(sealed, io::installation_secret_key(folder.path())), key_text);
    EXPECT_EQ(key_rows(), 1);
    EXPECT_EQ(count(conn(), "sale_carbar_control", "attach LIKE ?", {QStringLiteral("%MIIE%")}), 0);
    {
        // Opened again: the box shows that a key is stored, not the key; a save keeps it.
        sale_setup_screen screen(s_);
        auto* box = field<QLineEdit>(screen, "mprivate_key");
        EXPECT_FALSE(box->text().isEmpty());
        EXPECT_NE(box->text(), key_text);
        EXPECT_TRUE(screen.save());
        EXPECT_EQ(stored(), sealed);
        EXPECT_EQ(key_rows(), 1);
        // The clear button asks with the stored key's length; a no keeps it, a yes empties the box.
        for (bool yes : {false, true}) {
            prompts_.questions.clear();
            prompts_.answers = {yes};
            click(screen, "SSCommand16");
            EXPECT_EQ(prompts_.questions,
                      QStringList{QStringLiteral(" طول کليد خصوصي 32 کارکتر ميباشد \n\n کليد خصوصي پاک ميگردد ")});
            EXPECT_EQ(box->text().isEmpty(), yes);
        }
        EXPECT_TRUE(screen.save());
    }
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(key_rows(), 2);

    // A key that cannot be sealed (no valid installation key) is refused and nothing is written.
    sale_settings st = sale_settings_store::load(conn(), 1);
    st.new_private_key = key_text;
    EXPECT_THROW(
        sale_settings_store::save(masterdata::master_context::from(s_), st, st.hafez_maliat, QByteArray("short")),
        refusal);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(key_rows(), 2);
}

TEST_P(base_screens_test, sales_settings_screen_refuses_what_its_save_must_not_store) {
    add_accounts();
    // An account stored before it left the chart is saved back as stored: only the four rules of
    // the save refuse.
    sale_settings_store::load(conn(), 1);
    conn().exec(QStringLiteral("UPDATE sale_setup SET moein_kosor1 = '4999' WHERE company = 1"));
    sale_setup_screen screen(s_);
    // No negative-stock choice.
    field<QCheckBox>(screen, "control_inventory1")->setChecked(false);
    EXPECT_FALSE(screen.save());
    EXPECT_EQ(prompts_.messages.back(),
              QStringLiteral(" بايد يکي از انتخابهاي کنترل موجودي صورت گيرد ..... ثبت امكان پذير نيست "));
    field<QCheckBox>(screen, "control_inventory2")->setChecked(true);
    field<QCheckBox>(screen, "control_no_inventory1")->setChecked(false);
    field<QCheckBox>(screen, "control_no_inventory2")->setChecked(false);
    EXPECT_FALSE(screen.save());
    EXPECT_EQ(prompts_.messages.back(),
              QStringLiteral(" بايد يکي از انتخابهاي نوع کنترل موجودي صورت گيرد ..... ثبت امكان پذير نيست "));
    field<QCheckBox>(screen, "control_no_inventory2")->setChecked(true);
    // A typed account code that is not in the list is refused where it is typed.
    auto* ledger = field<widgets::lookup_combo>(screen, "moein_list1");
    ledger->setEditText(QStringLiteral("9999"));
    EXPECT_FALSE(ledger->leave());
    EXPECT_EQ(prompts_.messages.back(), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    // The ledger list shows whether each account takes detail accounts.
    EXPECT_EQ(ledger->rows().value_at(0, ledger->rows().column_index(QStringLiteral("taf_ok"))).toString(),
              QStringLiteral("بله"));
    pick(ledger, QStringLiteral("4101"));
    EXPECT_EQ(field<QLineEdit>(screen, "mmoein1")->text(), QStringLiteral("4101"));
    // A number box with letters in it.
    field<QLineEdit>(screen, "PISH_NUMBER")->setText(QStringLiteral("abc12"));
    EXPECT_FALSE(screen.save());
    EXPECT_EQ(prompts_.messages.back(), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    EXPECT_EQ(count(conn(), "sale_carbar_control"), 0);  // nothing written by a refused save
    EXPECT_EQ(sale_settings_store::load(conn(), 1).pish_number, 1);
    field<QLineEdit>(screen, "PISH_NUMBER")->setText(QStringLiteral("1,200"));
    EXPECT_TRUE(screen.save());
    const sale_settings st = sale_settings_store::load(conn(), 1);
    EXPECT_EQ(st.pish_number, 1200);
    EXPECT_EQ(st.moein1, QStringLiteral("4101"));
    EXPECT_EQ(st.moein_kosor1, QStringLiteral("4999"));
    EXPECT_EQ(st.control_no_inventory, 2);
}

TEST_P(base_screens_test, sales_settings_screen_binds_tax_kinds_layouts_and_the_centre) {
    conn().exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, arzesh, company) VALUES ('01', ?, 1, 1), "
                               "('02', ?, 0, 1)"),
                {QStringLiteral("ماليات ارزش افزوده"), QStringLiteral("حمل")});
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('005', ?, 1)"),
                {QStringLiteral("فروشگاه مركزي")});
    sale_settings_store::load(conn(), 1);
    conn().exec(
        QStringLiteral("UPDATE sale_setup SET form_factor = 21, auto_center = '005', auto_hasab = 1, "
                       "auto_final = 0 WHERE company = 1"));
    sale_setup_screen screen(s_);
    EXPECT_EQ(field<QLineEdit>(screen, "mcenter")->text(), QStringLiteral("فروشگاه مركزي"));
    EXPECT_EQ(field<QComboBox>(screen, "mform_factor")->currentText(), QStringLiteral("شماره 21"));
    EXPECT_EQ(field<QLineEdit>(screen, "form_factor")->text(), QStringLiteral("21"));
    EXPECT_EQ(field<QLineEdit>(screen, "form_pish")->text(), QStringLiteral("1"));  // its list stood on it already
    EXPECT_FALSE(field<QCheckBox>(screen, "auto_hasab")->isChecked());              // the rules apply while loading
    // The tax kinds alone: a row storing none shows none and keeps none, and a picked kind cannot
    // be picked away again.
    auto* tax = field<QComboBox>(screen, "marzesh");
    ASSERT_EQ(tax->count(), 1);
    EXPECT_EQ(tax->currentIndex(), -1);
    EXPECT_TRUE(screen.save());
    EXPECT_EQ(sale_settings_store::load(conn(), 1).arzesh, QString());
    tax->setCurrentIndex(tax->findText(QStringLiteral("ماليات ارزش افزوده")));
    EXPECT_TRUE(screen.save());
    const sale_settings st = sale_settings_store::load(conn(), 1);
    EXPECT_EQ(st.arzesh, QStringLiteral("01"));
    EXPECT_EQ(st.form_factor, 21);
    EXPECT_EQ(st.auto_hasab, 0);
}

TEST_P(base_screens_test, sales_settings_screen_offers_every_opener_and_fits_its_window) {
    sale_setup_screen screen(s_);
    const std::vector<std::pair<const char*, QString>> openers{
        {"SSCommand20", QStringLiteral("عامل گذاري کالا")},
        {"SSCommand3", QStringLiteral("عامل گذاري كالا")},
        {"SSCommand21", QStringLiteral("اسناد متفرقه")},
        {"SSCommand13", QStringLiteral("كنترل مراكز فروش")},
        {"SSCommand1", QStringLiteral("انواع ارز خارجي")},
        {"SSCommand9", QStringLiteral("نرخ تبديل ارز")},
        {"SSCommand6", QStringLiteral("قطعي نهايي")},
        {"SSCommand8", QStringLiteral("كنترل بازارياب")},
        {"SSCommand14", QStringLiteral("كنترل اعتبارات")},
        {"SSCommand11", QStringLiteral("انتقال اسناد پيش فاکتور فروش")},
        {"SSCommand2", QStringLiteral("دريافت اسناد پيش فاکتور فروش")},
        {"SSCommand4", QStringLiteral("انتقال اسناد فروش")},
        {"SSCommand5", QStringLiteral("دريافت اسناد فروش")},
        {"SSCommand19", QStringLiteral("دريافت اسناد فروش از طريق فايل اکسل")},
        {"SSCommand18", QStringLiteral("تغيير کد و نام کالا")},
    };
    for (const auto& [name, caption] : openers) EXPECT_EQ(field<QPushButton>(screen, name)->text(), caption);
    // The credit control per user is reached from here alone.
    {
        keyed_stub credit_control(QStringLiteral("sale_atabar_control"));
        click(screen, "SSCommand14");
        EXPECT_EQ(credit_control.keys.size(), 1);
    }
    // A screen that is not built yet says so.
    click(screen, "SSCommand4");
    ASSERT_FALSE(prompts_.notices.isEmpty());
    EXPECT_EQ(prompts_.notices.back(), QStringLiteral("صفحه «انتقال اسناد فروش» هنوز در دسترس نيست"));

    // Save and exit stay inside the window at the size it opens with and at a small one.
    for (const QSize size : {QSize(960, 600), QSize(800, 520)}) {
        screen.resize(size);
        screen.show();
        QCoreApplication::processEvents();
        for (const char* b : {"Command1", "Command2"}) {
            QPushButton* button = field<QPushButton>(screen, b);
            const QRect r(button->mapTo(&screen, QPoint(0, 0)), button->size());
            EXPECT_TRUE(screen.rect().contains(r)) << b << " " << size.height();
        }
    }
    EXPECT_LE(screen.minimumSizeHint().height(), 520);
}

// The settings open their currency lists for whoever may open the settings; the lists' saves
// check the settings' right themselves.
TEST_P(base_screens_test, the_settings_open_the_currency_lists_under_the_settings_right) {
    for (const bool sale : {true, false}) {
        SCOPED_TRACE(sale ? "sale" : "purchase");
        s_.rights = {sale ? QStringLiteral("MENU_SALE_SETUP") : QStringLiteral("MENU_KHARID_SETUP")};
        // The buttons open through the program's session.
        const QSet<QString> rights_before = current_session().rights;
        current_session().rights = s_.rights;
        current_session().conn = &conn();
        current_session().company = 1;
        std::unique_ptr<QWidget> screen(sale ? static_cast<QWidget*>(new sale_setup_screen(s_))
                                             : new kharid_setup_screen(s_));
        for (const char* b : {"SSCommand1", "SSCommand9"}) {
            prompts_.messages.clear();
            field<QPushButton>(*screen, b)->click();
            EXPECT_FALSE(prompts_.messages.contains(QStringLiteral("دسترسي نداريد"))) << b;
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith(QStringLiteral("list_dollar"))) w->close();
        current_session().rights = rights_before;
        current_session().conn = nullptr;
    }
}

TEST_P(base_screens_test, purchase_settings_screen_checks_accounts_and_saves) {
    kharid_setup_screen screen(s_);
    // The buttons stand on their pages.
    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    const std::pair<int, const char*> placed[] = {
        {0, "SSCommand21"}, {0, "SSCommand1"}, {0, "SSCommand6"}, {0, "SSCommand9"},
        {0, "update_part"}, {1, "pish_def"},   {1, "SSCommand3"}, {1, "SSCommand16"},
        {1, "SSCommand7"},  {1, "SSCommand5"}, {1, "SSCommand4"},
    };
    for (const auto& [page, b] : placed)
        EXPECT_TRUE(tabs->widget(page)->isAncestorOf(field<QPushButton>(screen, b))) << b;
    // Save and close are pictures alone: no caption, no tip.
    for (const char* b : {"Command1", "Command2"}) {
        EXPECT_TRUE(field<QPushButton>(screen, b)->text().isEmpty()) << b;
        EXPECT_TRUE(field<QPushButton>(screen, b)->toolTip().isEmpty()) << b;
    }
    EXPECT_TRUE(field<QCheckBox>(screen, "control_kharid")->isChecked());
    EXPECT_TRUE(field<QCheckBox>(screen, "add_new_date1")->isChecked());
    // The purge is offered to the screen's every user (this one has no right of the purchase
    // book): its action asks for the administration right.
    EXPECT_TRUE(field<QPushButton>(screen, "SSCommand7")->isEnabled());
    // A typed letter, an arrow or the wheel leaves the return and request layouts as they stand.
    expect_changed_only_by_a_pick(screen, {"mform_factor_return", "mform_factor_request"});
    // The detail accounts stand in their ledger's frame and the caption boxes under their frame's
    // heading, with no caption of their own.
    for (const char* name : {"TAF_LIST", "TAF_LIST1", "mtakmil1", "mtakmil2", "mtakmil3", "mtakmil4", "mtakmil5",
                             "mtakmil6"}) {
        QWidget* w = field<QWidget>(screen, name);
        auto* form = qobject_cast<QFormLayout*>(w->parentWidget()->layout());
        ASSERT_NE(form, nullptr) << name;
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(w, &row, &role);
        ASSERT_GE(row, 0) << name;
        QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
        auto* l = label ? qobject_cast<QLabel*>(label->widget()) : nullptr;
        EXPECT_TRUE(!l || l->text().isEmpty()) << name;
    }
    field<widgets::lookup_combo>(screen, "moein_list")->setEditText(QStringLiteral("9999"));
    EXPECT_FALSE(screen.save());
    EXPECT_EQ(prompts_.messages.back(), QStringLiteral(" کد حساب معين در تشخيص حساب ثبت نشده ميباشد "));
    field<widgets::lookup_combo>(screen, "moein_list")->setEditText(QString());
    screen.default_captions();
    // A click on the ticked box of a pair ticks the other one.
    field<QCheckBox>(screen, "add_new_date1")->click();
    EXPECT_TRUE(field<QCheckBox>(screen, "add_new_date2")->isChecked());
    EXPECT_FALSE(field<QCheckBox>(screen, "add_new_date1")->isChecked());
    const bool report_first = field<QCheckBox>(screen, "date_report1")->isChecked();
    field<QCheckBox>(screen, report_first ? "date_report1" : "date_report2")->click();
    EXPECT_NE(field<QCheckBox>(screen, "date_report1")->isChecked(), report_first);
    EXPECT_NE(field<QCheckBox>(screen, "date_report2")->isChecked(), !report_first);
    field<QCheckBox>(screen, "auto_rasead")->click();  // refused without automatic finalising
    EXPECT_FALSE(field<QCheckBox>(screen, "auto_rasead")->isChecked());
    EXPECT_TRUE(screen.save());
    const kharid_settings k = kharid_settings_store::load(conn(), 1);
    EXPECT_EQ(k.no_sanad, QString());  // a new company's empty choice is kept, not the first item
    EXPECT_EQ(k.takmil1, QStringLiteral("شماره بارنامه"));
    EXPECT_EQ(k.add_new_date, 2);
    EXPECT_EQ(k.date_report, report_first ? 0 : 1);
    EXPECT_EQ(k.auto_in_out, QStringLiteral("خريدهاي داخلي"));
    EXPECT_EQ(count(conn(), "kharid_carbar_control"), 1);
}

// The printed-layout lists offer the purchase layouts there are; a row still holding the columns'
// default 0 shows it and keeps it until a layout is picked.
TEST_P(base_screens_test, purchase_layout_lists_offer_the_layouts_there_are) {
    kharid_settings_store::load(conn(), 1);
    conn().exec(QStringLiteral(
        "UPDATE kharid_setup SET form_factor = 2, form_factor_return = 1, form_factor_request = 0 WHERE company = 1"));
    kharid_setup_screen screen(s_);
    auto items = [&](const char* name) {
        QStringList l;
        auto* b = field<QComboBox>(screen, name);
        for (int i = 0; i < b->count(); ++i) l << b->itemText(i);
        return l;
    };
    auto n = [](int k) { return QStringLiteral("شماره ") + QString::number(k); };
    EXPECT_EQ(items("mform_factor"), (QStringList{n(1), n(2), n(3), n(4)}));
    EXPECT_EQ(items("mform_factor_return"), (QStringList{n(1)}));
    EXPECT_EQ(items("mform_factor_request"), (QStringList{n(1), n(2), n(0)}));
    EXPECT_EQ(field<QComboBox>(screen, "mform_factor_request")->currentText(), n(0));
    EXPECT_TRUE(screen.save());
    const kharid_settings k = kharid_settings_store::load(conn(), 1);
    EXPECT_EQ(k.form_factor, 2);
    EXPECT_EQ(k.form_factor_request, 0);
}

// An account list that drops down after the accounts changed reads them again; the other kind of
// list, whose table's stamp did not move, keeps its rows.
TEST_P(base_screens_test, settings_account_lists_read_accounts_added_while_the_screen_is_open) {
    kharid_setup_screen screen(s_);
    auto* moein = field<widgets::lookup_combo>(screen, "moein_list");
    auto* taf = field<widgets::lookup_combo>(screen, "TAF_LIST");
    ASSERT_EQ(moein->rows().record_count(), 0);
    add_accounts();
    update_tables_status(conn(), QStringLiteral("hasab_moein"), 1);
    emit taf->opened();
    EXPECT_EQ(taf->rows().record_count(), 0);
    emit moein->opened();
    EXPECT_EQ(moein->rows().record_count(), 2);
    EXPECT_EQ(field<widgets::lookup_combo>(screen, "moein_list2")->rows().record_count(), 2);
    update_tables_status(conn(), QStringLiteral("hasab_TAF"), 1);
    emit taf->opened();
    EXPECT_EQ(taf->rows().record_count(), 1);
}

// The sales settings' account fields show the shared account lists (the detail accounts by name);
// only the first three ledger fields read the ledger list again when it drops down after the
// ledgers' stamp moved, and then every ledger field shows the new reading. The layouts, the voucher
// kind and the tax kind change only by a pick; fields and boxes carry only the captions given.
TEST_P(base_screens_test, sales_settings_account_fields_follow_the_shared_lists) {
    conn().exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, taf_ok, company, active) VALUES "
                               "('4102', ?, 4, 0, 1, 1), ('4101', ?, 4, 1, 1, 1), ('50001', ?, 5, 0, 1, 1), "
                               "('50002', ?, 5, 0, 1, 1)"),
                {QStringLiteral("تخفيفات"), QStringLiteral("فروش كالا"), QStringLiteral("شعبه مركزي"),
                 QStringLiteral("انبار")});
    sale_setup_screen screen(s_);
    auto codes = [&](const char* name) {
        const db::row_set& rows = field<widgets::lookup_combo>(screen, name)->rows();
        QStringList l;
        for (int r = 0; r < rows.record_count(); ++r)
            l << rows.value_at(r, rows.column_index(QStringLiteral("number"))).toString() +
                     (rows.column_index(QStringLiteral("taf_ok")) >= 0
                          ? u'/' + rows.value_at(r, rows.column_index(QStringLiteral("taf_ok"))).toString()
                          : QString());
        return l;
    };
    EXPECT_EQ(codes("moein_takhfif"), (QStringList{QStringLiteral("4101/بله"), QStringLiteral("4102/خير")}));
    EXPECT_EQ(codes("taf_takhfif"), (QStringList{QStringLiteral("50002"), QStringLiteral("50001")}));  // by name

    conn().exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, taf_ok, company, active) VALUES "
                               "('4103', ?, 4, 0, 1, 1), ('50003', ?, 5, 0, 1, 1)"),
                {QStringLiteral("برگشت"), QStringLiteral("شعبه شرق")});
    update_tables_status(conn(), QStringLiteral("hasab_moein"), 1);
    update_tables_status(conn(), QStringLiteral("hasab_TAF"), 1);
    for (const char* name : {"moein_takhfif", "moein_kosor1", "taf_takhfif", "taf_kosor1"})
        emit field<widgets::lookup_combo>(screen, name)->opened();
    EXPECT_EQ(codes("moein_takhfif").size(), 2);
    EXPECT_EQ(codes("taf_kosor1").size(), 2);
    emit field<widgets::lookup_combo>(screen, "moein_list2")->opened();
    for (const char* name : {"moein_list1", "moein_takhfif", "moein_kosor5"}) EXPECT_EQ(codes(name).size(), 3) << name;
    EXPECT_EQ(codes("taf_takhfif").size(), 2);

    // A typed letter, an arrow or the wheel leaves a layout or the voucher kind as it stands.
    expect_changed_only_by_a_pick(screen, {"mform_factor", "no_sanad"});

    // The fields and boxes the screen gives no caption carry none; the key button and its hint
    // stand in the taxpayer-system frame, before the attribute boxes.
    for (const char* name : {"auto_in_out", "mcenter", "moein_takhfif", "taf_takhfif", "taf_kosor1", "mtakmil1",
                             "mtakmil11"}) {
        QWidget* w = field<QWidget>(screen, name);
        auto* form = qobject_cast<QFormLayout*>(w->parentWidget()->layout());
        ASSERT_NE(form, nullptr) << name;
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(w, &row, &role);
        QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
        auto* l = label ? qobject_cast<QLabel*>(label->widget()) : nullptr;
        EXPECT_TRUE(!l || l->text().isEmpty()) << name;
    }
    auto row_of = [&](const char* name) {
        QWidget* w = field<QWidget>(screen, name);
        int row = -1;
        QFormLayout::ItemRole role;
        qobject_cast<QFormLayout*>(w->parentWidget()->layout())->getWidgetPosition(w, &row, &role);
        return row;
    };
    EXPECT_EQ(row_of("SSCommand16"), row_of("mprivate_key") + 1);
    EXPECT_EQ(row_of("Label27"), row_of("mprivate_key") + 2);
    EXPECT_LT(row_of("Label27"), row_of("alzam_factor_sale"));
}

// The receipt nature lists the company's receipt natures and stands disabled on the one the
// automatic receipt takes; save and close are pictures without words on both settings screens and
// on the seller control.
TEST_P(base_screens_test, purchase_settings_list_the_receipt_natures_and_show_picture_buttons) {
    conn().exec(QStringLiteral("INSERT INTO stock_in_out (code, name, company) VALUES (1, ?, 1), (1, ?, 1), "
                               "(2, ?, 1), (1, ?, 2)"),
                {QStringLiteral("خريد وارداتي"), QStringLiteral("خريدهاي داخلي"), QStringLiteral("فروش"),
                 QStringLiteral("خريد شعبه")});
    kharid_setup_screen screen(s_);
    auto* nature = field<QComboBox>(screen, "auto_in_out");
    QStringList items;
    for (int i = 0; i < nature->count(); ++i) items << nature->itemText(i);
    items.sort();
    QStringList expected{QStringLiteral("خريد وارداتي"), QStringLiteral("خريدهاي داخلي")};
    expected.sort();
    EXPECT_EQ(items, expected);
    EXPECT_EQ(nature->currentText(), QStringLiteral("خريدهاي داخلي"));
    EXPECT_FALSE(nature->isEnabled());
    sale_setup_screen sales(s_);
    seller_control_screen* control = new seller_control_screen(s_);
    std::unique_ptr<QWidget> owner(control);
    for (QWidget* w : std::initializer_list<QWidget*>{&screen, &sales, control}) {
        for (const auto& [name, number] : {std::pair{"Command1", 1}, std::pair{"Command2", 2}}) {
            SCOPED_TRACE(w->objectName().toStdString() + " " + name);
            auto* b = field<QPushButton>(*w, name);
            EXPECT_TRUE(b->text().isEmpty());
            EXPECT_EQ(widgets::shown_list_picture(b).list, QStringLiteral("ok"));
            EXPECT_EQ(widgets::shown_list_picture(b).number, number);
        }
    }
}

// An account list is left only with the code shown with the settings or last picked from it: a
// listed code typed over it is refused as a code that names no account is.
TEST_P(base_screens_test, settings_account_lists_refuse_a_code_typed_and_not_picked) {
    add_accounts();
    kharid_setup_screen screen(s_);
    sale_setup_screen sales(s_);
    const std::tuple<QWidget*, const char*, const char*> lists[] = {{&screen, "moein_list", "mmoein"},
                                                                    {&sales, "moein_list1", "mmoein1"}};
    for (const auto& [w, list, hidden] : lists) {
        SCOPED_TRACE(w->objectName().toStdString());
        auto* moein = field<widgets::lookup_combo>(*w, list);
        auto* companion = field<QLineEdit>(*w, hidden);
        for (const char* typed : {"4199", "4102"}) {
            SCOPED_TRACE(typed);
            moein->setEditText(QString::fromLatin1(typed));
            prompts_.messages.clear();
            EXPECT_FALSE(moein->leave());
            ASSERT_EQ(prompts_.messages.size(), 1);
            EXPECT_EQ(prompts_.messages.back(),
                      QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
        }
        pick(moein, QStringLiteral("4102"));
        EXPECT_EQ(companion->text(), QStringLiteral("4102"));
        prompts_.messages.clear();
        EXPECT_TRUE(moein->leave());
        EXPECT_TRUE(prompts_.messages.isEmpty());
        moein->setEditText(QString());
        EXPECT_TRUE(moein->leave());
    }
}

// A text box holds as much as its column: the server name's column takes 100 characters and the
// approval-mark titles 20, and nothing typed within that is cut on the way to the row.
TEST_P(base_screens_test, purchase_settings_text_boxes_hold_their_columns_lengths) {
    kharid_setup_screen screen(s_);
    const QString server = QStringLiteral("srv-") + QString(60, QLatin1Char('x'));
    field<QLineEdit>(screen, "mserver_name")->setText(server);
    EXPECT_EQ(field<QLineEdit>(screen, "mserver_name")->maxLength(), 100);
    EXPECT_EQ(field<QLineEdit>(screen, "mtitle_red")->maxLength(), 20);
    EXPECT_EQ(field<QLineEdit>(screen, "mserver_name")->text(), server);
    EXPECT_TRUE(screen.save());
    EXPECT_EQ(kharid_settings_store::load(conn(), 1).server_name, server);
}

TEST_P(base_screens_test, every_base_data_leaf_opens_its_built_screen_or_says_it_is_not_built) {
    register_base_data_screens();
    masterdata::lists::register_list_screens();
    masterdata::register_item_screens();
    // The leaves whose screens are built must be reachable.
    const QStringList built{
        QStringLiteral("sale_visitor"),       QStringLiteral("kharid_agent"),    QStringLiteral("stock_dish"),
        QStringLiteral("stock_stock"),        QStringLiteral("list_in_out"),     QStringLiteral("list_result"),
        QStringLiteral("list_stock_request"), QStringLiteral("list_sale_price"), QStringLiteral("list_sale_tasviyeh")};
    for (launcher_side side : {launcher_side::sale, launcher_side::kharid})
        for (const launcher_node& n : launcher_tree(side)) {
            if (n.screen.isEmpty()) continue;
            const bool reachable =
                screen_registry::has(n.screen) || masterdata::lists::find_list_editor(n.screen) != nullptr;
            if (built.contains(n.screen)) {
                EXPECT_TRUE(reachable) << n.screen.toStdString();
            }
            if (reachable) continue;
            // A leaf whose screen is not built yet says so, naming the leaf.
            QWidget owner;
            prompts_.notices.clear();
            open_registered_screen(&owner, n.screen, {}, n.text);
            ASSERT_EQ(prompts_.notices.size(), 1) << n.screen.toStdString();
            EXPECT_EQ(prompts_.notices.back(),
                      QStringLiteral("صفحه «") + n.text + QStringLiteral("» هنوز در دسترس نيست"));
        }
}

TEST_P(base_screens_test, group_screen_takes_every_centre_and_saves_a_numbered_group) {
    conn().exec(QStringLiteral(
        "INSERT INTO center (center_code, center_name, company) VALUES ('001', 'x', 1), ('002', 'y', 1)"));
    cost_group_screen screen(s_, center_side());
    EXPECT_EQ(field<QLineEdit>(screen, "mserial")->text(), QStringLiteral("0"));
    click(screen, "m_append");
    click(screen, "m_update");
    EXPECT_EQ(prompts_.messages.back(), QStringLiteral(" نام وارد نشده است .... ثبت امكان پذير نيست "));
    field<QLineEdit>(screen, "mname")->setText(QStringLiteral("همه"));
    screen.all_members();
    EXPECT_EQ(screen.members()->row_count(), 2);
    click(screen, "m_update");
    EXPECT_EQ(count(conn(), "center_collection", "serial = 1 AND company = 1"), 2);
    EXPECT_EQ(screen.stored_code(), QStringLiteral("1"));
    // The remark and a member's code take as much as their columns hold, so what is typed is saved.
    auto* remark = field<QPlainTextEdit>(screen, "mattach");
    remark->setPlainText(QString(1200, QLatin1Char('x')));
    EXPECT_EQ(remark->toPlainText().size(), 1000);
    EXPECT_EQ(screen.members()->column(QStringLiteral("code")).max_length, 5);
    click(screen, "m_update");
    EXPECT_EQ(count(conn(), "center_collection", "serial = 1 AND LENGTH(attach) = 1000"), 2);

    // The list tab lists the groups, name first, standing on the group shown; back on the entry
    // tab the group of the list's current row shows.
    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    auto* groups = field<widgets::data_grid>(screen, "SSDBGrid2");
    ASSERT_EQ(tabs->count(), 2);
    tabs->setCurrentIndex(1);
    ASSERT_EQ(groups->row_count(), 1);
    EXPECT_EQ(groups->column(QStringLiteral("name")).caption, QStringLiteral("نام مجموعه"));
    EXPECT_EQ(groups->text(0, QStringLiteral("name")), QStringLiteral("همه"));
    EXPECT_EQ(groups->current_row(), 0);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(screen.stored_code(), QStringLiteral("1"));

    // A typed member code must be a listed centre: it takes the centre's name; another is refused
    // with the invalid-entry message (the cell stays in edit).
    auto* centres = screen.findChild<widgets::grid_drop_down*>();
    ASSERT_NE(centres, nullptr);
    screen.members()->set_current(0, QStringLiteral("code"));
    prompts_.messages.clear();
    EXPECT_FALSE(centres->validate(QStringLiteral("009")));
    EXPECT_EQ(prompts_.messages,
              QStringList{QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ")});
    EXPECT_TRUE(centres->validate(QStringLiteral(" 002 ")));
    EXPECT_EQ(screen.members()->text(0, QStringLiteral("name")), QStringLiteral("y"));

    // "حذف رديف" removes every line chosen whole, after its question; the current cell chooses none.
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('003', 'z', 1)"));
    cost_group_screen again(s_, center_side());
    widgets::data_grid* g = again.members();
    again.all_members();
    ASSERT_EQ(g->row_count(), 3);
    g->set_current(1, QStringLiteral("code"));
    prompts_.answers = {true};
    click(again, "del_row");
    EXPECT_EQ(g->row_count(), 3);
    for (int r : {0, 2})
        g->selectionModel()->select(g->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    prompts_.answers = {true};
    click(again, "del_row");
    ASSERT_EQ(g->row_count(), 1);
    EXPECT_EQ(g->text(0, QStringLiteral("code")), QStringLiteral("002"));
}

// A saved group stays as typed (a line the save skipped stays visible); a group an account uses is
// refused with the focus on its number, and a delete ends without a notice.
TEST_P(base_screens_test, a_saved_group_stays_as_typed_and_a_used_one_keeps_the_focus_on_its_number) {
    conn().exec(QStringLiteral(
        "INSERT INTO center (center_code, center_name, company) VALUES ('001', 'x', 1), ('002', 'y', 1)"));
    cost_group_screen screen(s_, center_side());
    EXPECT_NE(screen.findChild<widgets::grid_drop_down*>(QStringLiteral("center_DropDown")), nullptr);
    click(screen, "m_append");
    field<QLineEdit>(screen, "mname")->setText(QStringLiteral("همه"));
    screen.all_members();
    widgets::data_grid* g = screen.members();
    g->add_row({QStringLiteral("003"), QString()});  // a code without a name: not stored
    ASSERT_EQ(g->row_count(), 3);
    prompts_.notices.clear();
    click(screen, "m_update");
    EXPECT_EQ(prompts_.notices, QStringList{QStringLiteral(" ذخيره شد ")});
    EXPECT_EQ(count(conn(), "center_collection", "serial = 1"), 2);
    EXPECT_EQ(g->row_count(), 3);
    EXPECT_EQ(field<QLineEdit>(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_EQ(screen.stored_code(), QStringLiteral("1"));
    // Saved again as an edit of the group it now is.
    field<QLineEdit>(screen, "mname")->setText(QStringLiteral("همه مراكز"));
    click(screen, "m_update");
    EXPECT_EQ(count(conn(), "center_collection", "serial = 1 AND name = ?", {QStringLiteral("همه مراكز")}), 2);
    EXPECT_EQ(count(conn(), "center_collection"), 2);

    conn().exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, taf_ok, company, active, "
                               "center_collection) VALUES ('4101', 'a', 4, 1, 1, 1, 1)"));
    field<QLineEdit>(screen, "mname")->setFocus();
    prompts_.messages.clear();
    prompts_.answers = {true};
    click(screen, "m_delete");
    ASSERT_EQ(prompts_.messages.size(), 1);
    EXPECT_EQ(prompts_.messages.back(),
              QStringLiteral(" مجموع مراکز در حسابهاي معين با کد 4101 داراي گردش ميباشد \r\r حذف امكان پذير نيست "));
    EXPECT_EQ(screen.focusWidget(), field<QLineEdit>(screen, "mserial"));
    EXPECT_EQ(count(conn(), "center_collection"), 2);

    conn().exec(QStringLiteral("DELETE FROM hasab_hasab"));
    prompts_.notices.clear();
    prompts_.answers = {true};
    click(screen, "m_delete");
    EXPECT_EQ(count(conn(), "center_collection"), 0);
    EXPECT_TRUE(prompts_.notices.isEmpty()) << prompts_.notices.join(u'|').toStdString();
}

// Typing in a member's code cell moves the centre list to the first centre whose code holds the
// typed text, wherever it stands in the code.
// Back on the entry tab the list's group is read again even when it is the one shown: another
// user's change shows; what the user typed is dropped only after the question.
TEST_P(base_screens_test, the_entry_tab_reads_the_listed_group_again) {
    conn().exec(QStringLiteral(
        "INSERT INTO center (center_code, center_name, company) VALUES ('001', 'x', 1), ('002', 'y', 1)"));
    cost_group_screen screen(s_, center_side());
    click(screen, "m_append");
    auto* name = field<QLineEdit>(screen, "mname");
    name->setText(QStringLiteral("همه"));
    screen.all_members();
    click(screen, "m_update");
    ASSERT_EQ(screen.stored_code(), QStringLiteral("1"));
    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    conn().exec(QStringLiteral("UPDATE center_collection SET name = ? WHERE serial = 1"), {QStringLiteral("ديگر")});
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(name->text().trimmed(), QStringLiteral("ديگر"));

    name->setText(QStringLiteral("تايپ شده"));
    emit name->textEdited(name->text());
    tabs->setCurrentIndex(1);
    prompts_.questions.clear();
    prompts_.answers = {false};
    tabs->setCurrentIndex(0);
    EXPECT_EQ(prompts_.questions.size(), 1);
    EXPECT_EQ(name->text(), QStringLiteral("تايپ شده"));

    // Lines removed by the row button, or refilled by the all-members button, are edits too: the
    // round through the list tab asks before it reads the group again.
    // (the typed name is dropped by a yes on the way back)
    tabs->setCurrentIndex(1);
    prompts_.answers = {true};
    tabs->setCurrentIndex(0);
    ASSERT_FALSE(screen.dirty());
    widgets::data_grid* g = screen.members();
    ASSERT_EQ(g->row_count(), 2);
    for (const char* button : {"del_row", "calc_amount"}) {
        SCOPED_TRACE(button);
        if (QLatin1String(button) == QLatin1String("del_row")) {
            g->selectionModel()->select(g->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            prompts_.answers = {true};
        }
        click(screen, button);
        EXPECT_TRUE(screen.dirty());
        tabs->setCurrentIndex(1);
        prompts_.questions.clear();
        prompts_.answers = {false};
        tabs->setCurrentIndex(0);
        EXPECT_EQ(prompts_.questions.size(), 1);
        tabs->setCurrentIndex(1);
        prompts_.answers = {true};
        tabs->setCurrentIndex(0);
        EXPECT_FALSE(screen.dirty());
    }
}

TEST_P(base_screens_test, typing_a_member_code_finds_the_first_centre_whose_code_holds_it) {
    conn().exec(QStringLiteral(
        "INSERT INTO center (center_code, center_name, company) VALUES ('001', 'x', 1), ('012', 'y', 1)"));
    cost_group_screen screen(s_, center_side());
    click(screen, "m_append");
    widgets::data_grid* g = screen.members();
    auto* centres = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("center_DropDown"));
    ASSERT_NE(centres, nullptr);
    EXPECT_EQ(g->row_count(), 0);  // a new group begins without lines
    g->add_row({QString(), QString()});
    g->set_current(0, QStringLiteral("code"));
    g->edit(g->currentIndex());
    auto* combo = qobject_cast<widgets::lookup_combo*>(g->indexWidget(g->currentIndex()));
    ASSERT_NE(combo, nullptr);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    QApplication::sendEvent(combo->lineEdit(), &key);
    ASSERT_EQ(centres->position(), 1);
    EXPECT_EQ(centres->rows().value_at(centres->position(), QStringLiteral("center_code")).toString(),
              QStringLiteral("012"));
}

// Typing stands on the first centre in list order whose code holds the text, even when a later
// one equals it; "کليه مراکز" returns the list to its first entry.
TEST_P(base_screens_test, the_centre_list_stands_on_the_first_code_holding_the_typed_text) {
    // The list goes by name: '0012' comes before '001'.
    conn().exec(QStringLiteral(
        "INSERT INTO center (center_code, center_name, company) VALUES ('001', 'b', 1), ('0012', 'a', 1)"));
    cost_group_screen screen(s_, center_side());
    click(screen, "m_append");
    widgets::data_grid* g = screen.members();
    auto* centres = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("center_DropDown"));
    ASSERT_NE(centres, nullptr);
    ASSERT_EQ(centres->rows().value_at(0, QStringLiteral("center_code")).toString(), QStringLiteral("0012"));
    g->add_row({QString(), QString()});
    g->set_current(0, QStringLiteral("code"));
    g->edit(g->currentIndex());
    auto* combo = qobject_cast<widgets::lookup_combo*>(g->indexWidget(g->currentIndex()));
    ASSERT_NE(combo, nullptr);
    for (const QChar c : QStringLiteral("001")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(combo->lineEdit(), &key);
    }
    EXPECT_EQ(centres->position(), 0);
    centres->set_position(1);
    screen.all_members();
    EXPECT_EQ(g->row_count(), 2);
    EXPECT_EQ(centres->position(), 0);
}

// The save of a group through the screen: a blank line keeps its position unused; the checks of
// what is typed come before the question about a group deleted meanwhile, and only the name's
// refusals move the focus; a new group whose write failed shows the number it had taken.
TEST_P(base_screens_test, the_group_save_keeps_line_positions_and_checks_in_order) {
    conn().exec(QStringLiteral(
        "INSERT INTO center (center_code, center_name, company) VALUES ('001', 'x', 1), ('002', 'y', 1)"));
    cost_group_screen screen(s_, center_side());
    click(screen, "m_append");
    widgets::data_grid* g = screen.members();
    ASSERT_EQ(g->row_count(), 0);
    auto* name = field<QLineEdit>(screen, "mname");
    auto* remark = field<QPlainTextEdit>(screen, "mattach");
    name->setText(QStringLiteral("شمال"));
    remark->setFocus();
    prompts_.messages.clear();
    click(screen, "m_update");
    EXPECT_EQ(prompts_.messages, QStringList{QStringLiteral(" مراكز هزينه وارد نشده است .... ثبت امكان پذير نيست ")});
    EXPECT_EQ(screen.focusWidget(), remark);
    g->add_row({QStringLiteral("001"), QStringLiteral("x")});
    g->add_row({QString(), QString()});
    g->add_row({QStringLiteral("002"), QStringLiteral("y")});
    click(screen, "m_update");
    EXPECT_EQ(count(conn(), "center_collection", "serial = 1 AND radif = 0 AND center = '001'"), 1);
    EXPECT_EQ(count(conn(), "center_collection", "serial = 1 AND radif = 2 AND center = '002'"), 1);
    EXPECT_EQ(count(conn(), "center_collection"), 2);

    // Another user deletes the group shown: an emptied name is refused before any question.
    const masterdata::master_context ctx = masterdata::master_context::from(s_);
    cost_group_store other(ctx, center_side());
    other.remove(QStringLiteral("شمال"), 1);
    name->clear();
    prompts_.messages.clear();
    prompts_.questions.clear();
    click(screen, "m_update");
    EXPECT_EQ(prompts_.messages, QStringList{QStringLiteral(" نام وارد نشده است .... ثبت امكان پذير نيست ")});
    EXPECT_TRUE(prompts_.questions.isEmpty());
    EXPECT_EQ(screen.focusWidget(), name);

    // With its name back, the question: from the yes on the screen holds a new group, also when
    // the write then fails.
    name->setText(QStringLiteral("شمال"));
    conn().exec(QStringLiteral("ALTER TABLE carbar_control RENAME TO carbar_control_kept"));
    prompts_.answers = {true};
    click(screen, "m_update");
    EXPECT_EQ(prompts_.questions.size(), 1);
    EXPECT_EQ(count(conn(), "center_collection"), 0);
    EXPECT_TRUE(screen.adding());
    conn().exec(QStringLiteral("ALTER TABLE carbar_control_kept RENAME TO carbar_control"));

    // A new group whose write fails keeps the number its transaction had taken.
    click(screen, "m_cancel");
    click(screen, "m_append");
    name->setText(QStringLiteral("جنوب"));
    g->add_row({QStringLiteral("001"), QStringLiteral("x")});
    conn().exec(QStringLiteral("DROP TABLE carbar_control"));
    click(screen, "m_update");
    EXPECT_EQ(count(conn(), "center_collection"), 0);
    EXPECT_EQ(field<QLineEdit>(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_TRUE(screen.adding());
}

// A centre saved while the group screen is open is offered when the centre list next drops
// down; with nothing saved the list is not read again.
TEST_P(base_screens_test, the_group_screen_offers_a_centre_saved_while_it_is_open) {
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company, active) VALUES ('001', 'x', 1, 1)"));
    cost_group_screen screen(s_, center_side());
    auto* centres = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("center_DropDown"));
    ASSERT_NE(centres, nullptr);
    ASSERT_EQ(centres->rows().record_count(), 1);
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company, active) VALUES ('002', 'y', 1, 1)"));
    emit centres->opened();
    EXPECT_EQ(centres->rows().record_count(), 1);  // no save moved the centres' stamp
    update_tables_status(conn(), QStringLiteral("center"), 1);
    emit centres->opened();
    EXPECT_EQ(centres->rows().record_count(), 2);
}

TEST_P(base_screens_test, printed_visitor_list_numbers_the_stored_list) {
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, no_person, company) VALUES ('00001', ?, "
                               "?, 1, 1), ('00002', ?, ?, 1, 1)"),
                {QStringLiteral("احمدي"), QStringLiteral("علي"), QStringLiteral("رضايي"), QStringLiteral("حسن")});
    conn().exec(
        QStringLiteral("INSERT INTO sale_visitor (person, company, no_sanad) VALUES ('00001', 1, 1), ('00002', 1, 1)"));
    QTemporaryDir folder;
    s_.layout_print_folder = folder.path();
    s_.fiscal_year = 1403;
    person_list_screen screen(s_, sale_visitor_kind());
    // Rows typed but not saved are not printed.
    screen.grid()->add_row({QStringLiteral("ناشناس"), QStringLiteral("00009"), QStringLiteral("1")});
    const printed_visitors p = print_sale_visitor_list(screen.stored_list(), s_);
    QStringList numbers, codes;
    bool title = false;
    for (const auto& it : report::record(p.document)) {
        if (it.kind != report::item_kind::text) continue;  // the cells' borders are drawn apart
        if (it.name == QLatin1String("radif")) numbers << it.text;
        if (it.name == QLatin1String("person")) codes << it.text;
        title = title || it.text == QStringLiteral("ليست نماينده فروش / ويزيتورها");
    }
    EXPECT_TRUE(title);
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(codes.size(), 2);
    EXPECT_FALSE(codes.contains(QStringLiteral("00009")));
}

TEST_P(base_screens_test, the_printed_activity_log_lists_the_rows_shown_under_the_screens_dates) {
    for (const char* when : {"1403/02/01 08:00:00", "1403/02/01 09:00:00", "1403/03/01 09:00:00"})
        conn().exec(
            QStringLiteral("INSERT INTO kharid_carbar_control (datetime, serial, name, amal, attach, company) "
                           "VALUES (?, 1, ?, ?, ?, 1)"),
            {QString::fromLatin1(when), QStringLiteral("کاربر"), QStringLiteral("درج"), QStringLiteral("فاکتور")});
    masterdata_test::create_tables(conn(), {QStringLiteral("printer_driver")});
    QTemporaryDir folder, grids;
    s_.layout_print_folder = folder.path();
    s_.layout_report_folder = grids.path();
    current_session().conn = &conn();
    current_session().company = 1;
    activity_log_screen screen(s_, log_side::kharid);
    // The grid keeps its layout in the user's report-layout folder.
    const QString layout = QDir(grids.path()).filePath(QStringLiteral("kharid_carbar_control.grd"));
    EXPECT_TRUE(QFileInfo::exists(layout));
    // The calculation applies a layout that exists and writes none that was taken away.
    QFile::remove(layout);
    screen.set_dates(QStringLiteral("1403/02/01"), QStringLiteral("1403/02/01"));
    screen.calc();
    ASSERT_EQ(screen.grid()->row_count(), 2);
    EXPECT_FALSE(QFileInfo::exists(layout));
    // "حذف اطلاعات" deletes nothing.
    auto* erase = screen.findChild<QPushButton*>(QStringLiteral("mm_delete"));
    ASSERT_TRUE(erase);
    erase->click();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM kharid_carbar_control")).toInt(), 3);
    const printed_activity_log p = print_activity_log(
        log_side::kharid, {screen.shown_rows(), QStringLiteral("1403/02/01"), QStringLiteral("1403/02/01"), {}}, s_);
    current_session().conn = nullptr;
    QStringList numbers, times;
    QString from;
    bool title = false;
    for (const auto& it : report::record(p.document)) {
        if (it.kind != report::item_kind::text) continue;
        if (it.name == QLatin1String("radif")) numbers << it.text;
        if (it.name.compare(QLatin1String("datetime"), Qt::CaseInsensitive) == 0) times << it.text;
        if (it.name == QLatin1String("mdate1")) from = it.text;
        title = title || it.text == QStringLiteral(" كنترل كاربران سيستم خريد");
    }
    EXPECT_TRUE(title);
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(times, (QStringList{QStringLiteral("1403/02/01 08:00:00"), QStringLiteral("1403/02/01 09:00:00")}));
    EXPECT_EQ(from, QStringLiteral("1403/02/01"));
    // The built-in design is written into the print-layout folder for the user to edit.
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.rpx")}, QDir::Files).size() == 1);
}

// Two users of one name are both listed and each is chosen with his own serial; the rows show
// their description, action word and user serial without surrounding blanks.
TEST_P(base_screens_test, the_activity_log_lists_users_of_one_name_apart_and_shows_rows_trimmed) {
    for (const auto& [serial, right] : {std::pair{1, "A"}, {1, "B"}, {2, "A"}})
        conn().exec(QStringLiteral("INSERT INTO carbar (serial, name, company, menu_ability, attach) VALUES (?, ?, 1, ?, '')"),
                    {serial, QStringLiteral("کاربر"), QString::fromLatin1(right)});
    for (const int serial : {1, 2})
        conn().exec(QStringLiteral("INSERT INTO sale_carbar_control (datetime, serial, name, amal, attach, company) "
                                   "VALUES ('1403/02/01 08:00:00', ?, ?, ' درج ', ' فاکتور ', 1)"),
                    {serial, QStringLiteral("کاربر")});
    activity_log_screen screen(s_, log_side::sale);
    auto* users = screen.findChild<QComboBox*>(QStringLiteral("list_carbar"));
    ASSERT_TRUE(users);
    ASSERT_EQ(users->count(), 2);
    // A name that is not listed, typed and ended with Enter, is refused and never joins the list;
    // a listed name typed while the list stands on no row is refused on leaving too.
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    users->setEditText(QStringLiteral("zzz"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(users->lineEdit(), &enter);
    EXPECT_EQ(users->count(), 2);
    EXPECT_EQ(prompts_.messages, QStringList{invalid});
    users->setCurrentIndex(-1);
    users->setEditText(QStringLiteral("کاربر"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(users->lineEdit(), &out);
    EXPECT_EQ(prompts_.messages, (QStringList{invalid, invalid}));
    // The buttons carry the calculate and erase pictures; the date column keeps its own name.
    EXPECT_EQ(widgets::shown_list_picture(field<QPushButton>(screen, "m_calc")).number, 6);
    EXPECT_EQ(widgets::shown_list_picture(field<QPushButton>(screen, "mm_delete")).number, 15);
    EXPECT_GE(screen.grid()->column_index(QStringLiteral("date")), 0);
    screen.set_dates(QStringLiteral("1403/02/01"), QStringLiteral("1403/02/01"));
    for (const int at : {0, 1}) {
        users->setCurrentIndex(at);
        screen.calc();
        ASSERT_EQ(screen.grid()->row_count(), 1) << at;
        const QAbstractItemModel* m = screen.grid()->model();
        EXPECT_EQ(screen.grid()->text(0, QStringLiteral("serial")).trimmed(), users->itemData(at).toString());
        for (const char* column : {"attach", "amal"}) {
            const QString shown =
                m->index(0, screen.grid()->column_index(QString::fromLatin1(column))).data(Qt::DisplayRole).toString();
            EXPECT_EQ(shown, shown.trimmed()) << column;
            EXPECT_FALSE(shown.isEmpty()) << column;
        }
    }
}

ZAVLIN_BOTH_BACKENDS(base_screens_test);
