// The return screen driven offscreen on both back-ends: a return typed with a copied invoice's
// lines and a lump discount (read strictly: "1,500" is 1500, text that is no number refused),
// saved, found, and deleted with renumbering.

#include "sales/sale_return_old.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <memory>
#include <optional>

#include "../documents/sale_return_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "grid_typing.h"
#include "library/line_description.h"
#include "library/lookup_stamp_queries.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "every_member_line.h"
#include "sales/sale_invoice_record.h"
#include "sales/sale_return_view.h"
#include "sales/sale_sanad_serial.h"
#include "review_checks.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

const QString not_found = QStringLiteral(" اين شماره سريال فاكتور وجود ندارد ");
const QString not_a_number = QStringLiteral("«1.5.0» عدد معتبري نيست ..... لطفا مجدد وارد نماييد");
const QString invoice_missing =
    QStringLiteral(" فاکتور فروش اين مرجوعي بايد قبلا ثبت شده باشد ....  ثبت امكان پذير نيست ");

class sale_return_old_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        return_test::prepare_company(conn());
        session.conn = &conn();
        session.company = 1;
        session.user_serial = 1;
        session.user_name = QStringLiteral("كاربر");
        session.today = QStringLiteral("1403/05/20");
        session.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")};
    }
    QLineEdit* box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    void choose(QWidget& w, const char* list, const QString& text) {
        auto* p = w.findChild<widgets::lookup_combo*>(QString::fromLatin1(list));
        ASSERT_NE(p, nullptr);
        const int at = p->search(text);
        ASSERT_GE(at, 0) << text.toStdString();
        p->set_position(at);
        emit p->chosen(at);
    }
    void lump(sales::sale_return_old& screen, const QString& percent, const QString& money) {
        box(screen, "takhfif_percent")->setText(percent);
        box(screen, "takhfif_money")->setText(money);
        screen.findChild<QWidget*>(QStringLiteral("takhfif_Frame"))->show();
        emit box(screen, "takhfif_money")->editingFinished();
    }
    session_state session;
    scripted_prompts said;
};

TEST_P(sale_return_old_test, a_return_copied_discounted_saved_found_and_deleted) {
    sales::sale_return_old screen(session);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(lines, nullptr);

    // Copying: a serial that is no invoice says so; invoice 1 gives its one line, and its centre
    // and project stored as "0" give empty cells.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET center = '0', projeh = '0' WHERE no_sanad = 1 AND serial = 1"));
    box(screen, "copy_sanad1")->show();
    box(screen, "copy_sanad1")->setText(QStringLiteral("7"));
    emit box(screen, "copy_sanad1")->editingFinished();
    ASSERT_EQ(said.notices.size(), 1);
    EXPECT_EQ(said.notices.back(), not_found);
    box(screen, "copy_sanad1")->show();
    box(screen, "copy_sanad1")->setText(QStringLiteral("1"));
    emit box(screen, "copy_sanad1")->editingFinished();
    // The copy follows the empty line the new return started with.
    ASSERT_EQ(lines->row_count(), 2);
    EXPECT_EQ(lines->text(0, QStringLiteral("part")), QString());
    EXPECT_EQ(lines->text(1, QStringLiteral("part")), QStringLiteral("P"));
    EXPECT_EQ(lines->text(1, QStringLiteral("amount")), QStringLiteral("4000"));
    EXPECT_EQ(lines->text(1, QStringLiteral("center")), QString());
    EXPECT_EQ(lines->text(1, QStringLiteral("projeh")), QString());
    EXPECT_EQ(screen.calc_return_totals().sum_final.rials(), 3900);
    // A number the box refuses still takes the box away.
    box(screen, "copy_sanad1")->show();
    box(screen, "copy_sanad1")->setText(QStringLiteral("1.5"));
    emit box(screen, "copy_sanad1")->editingFinished();
    EXPECT_TRUE(box(screen, "copy_sanad1")->isHidden());
    EXPECT_EQ(lines->row_count(), 2);

    // The lump discount: thousands separators are read, text that is no number refused.
    lump(screen, QString(), QStringLiteral("1,500"));
    EXPECT_EQ(lines->text(1, QStringLiteral("takhfif")), QStringLiteral("1500"));
    EXPECT_EQ(screen.calc_return_totals().sum_final.rials(), 2500);
    said.messages.clear();
    lump(screen, QString(), QStringLiteral("1.5.0"));
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_EQ(said.messages.back(), not_a_number);
    EXPECT_EQ(lines->text(1, QStringLiteral("takhfif")), QStringLiteral("1500"));

    // Refused without a buyer (no invoice 1 of nobody); saved with one.
    box(screen, "mfactor")->setText(QStringLiteral("1"));
    choose(screen, "stock_list", QStringLiteral("انبار"));
    choose(screen, "center_list", QStringLiteral("مرکز"));
    said.messages.clear();
    screen.button("m_update")->click();
    ASSERT_FALSE(said.messages.empty());
    EXPECT_EQ(said.messages.back(), invoice_missing);
    choose(screen, "person_list", QStringLiteral("نمونه خريدار"));
    said.messages.clear();
    screen.button("m_update")->click();
    ASSERT_TRUE(said.messages.empty()) << said.messages.join(' ').toStdString() << said.errors.join(' ').toStdString();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("no_sanad = 7 AND takhfif = 1500")), 1);

    // A second return of an earlier year; the search finds both, then only the earlier year's.
    screen.button("m_append")->click();
    box(screen, "copy_sanad1")->show();
    box(screen, "copy_sanad1")->setText(QStringLiteral("1"));
    emit box(screen, "copy_sanad1")->editingFinished();
    screen.findChild<QCheckBox*>(QStringLiteral("old_year"))->setChecked(true);
    box(screen, "mfactor")->setText(QStringLiteral("55"));
    for (const auto& [list, text] :
         {std::pair{"stock_list", QStringLiteral("انبار")}, std::pair{"center_list", QStringLiteral("مرکز")},
          std::pair{"person_list", QStringLiteral("نمونه خريدار")}})
        choose(screen, list, text);
    screen.button("m_update")->click();
    ASSERT_TRUE(said.messages.empty()) << said.messages.join(' ').toStdString() << said.errors.join(' ').toStdString();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("2"));
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
    auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    tabs->setCurrentIndex(1);
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    EXPECT_EQ(results->row_count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 1) << "the search leaves the tab where it is";
    // The totals read positive: 4 units and 4000 rials twice over, less the lump discount's nothing.
    auto label = [&](const char* name) { return screen.findChild<QLabel*>(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(label("sum_quantity11"), QStringLiteral("8.0"));
    EXPECT_EQ(label("sum_amount11"), QStringLiteral("8,000"));
    EXPECT_EQ(label("sum_fee11"), QStringLiteral("1,000"));
    // The list tab stands its list on the return shown.
    for (const qint64 shown : {1, 2}) {
        tabs->setCurrentIndex(0);
        screen.show_serial(shown);
        tabs->setCurrentIndex(2);
        ASSERT_GE(results->current_row(), 0);
        EXPECT_EQ(results->text(results->current_row(), QStringLiteral("serial")), QString::number(shown));
    }
    tabs->setCurrentIndex(0);
    screen.findChild<QCheckBox*>(QStringLiteral("mby_pass_old"))->click();
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    ASSERT_EQ(results->row_count(), 1);
    EXPECT_EQ(results->text(0, QStringLiteral("serial")), QStringLiteral("2"));
    EXPECT_EQ(results->text(0, QStringLiteral("quantity")).toDouble(), -4) << "the line as stored";
    // The list's ticks show and hide their columns: the warehouse shows at first, the buyer's code
    // only once ticked.
    auto hidden = [&](const char* column) { return results->isColumnHidden(results->column_index(QString::fromLatin1(column))); };
    EXPECT_FALSE(hidden("stock"));
    EXPECT_TRUE(hidden("person_code"));
    screen.findChild<QCheckBox*>(QStringLiteral("code_person"))->click();
    EXPECT_FALSE(hidden("person_code"));
    screen.findChild<QCheckBox*>(QStringLiteral("stock"))->click();
    EXPECT_TRUE(hidden("stock"));
    EXPECT_EQ(results->text(0, QStringLiteral("person")), QStringLiteral("نمونه خريدار"));
    // Referral answers: return 2 approved in the office automation.
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (no, daftar_num, pasokh, ok, company) VALUES (25, 2, 'ok', 1, 1)"));
    screen.findChild<QCheckBox*>(QStringLiteral("mby_pass_old"))->click();
    screen.findChild<QCheckBox*>(QStringLiteral("not_pasokh_auto"))->click();
    screen.findChild<QCheckBox*>(QStringLiteral("ok_auto"))->click();
    EXPECT_FALSE(screen.findChild<QCheckBox*>(QStringLiteral("not_pasokh_auto"))->isChecked());
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    ASSERT_EQ(results->row_count(), 1);
    EXPECT_EQ(results->text(0, QStringLiteral("serial")), QStringLiteral("2"));
    screen.findChild<QCheckBox*>(QStringLiteral("not_ok_auto"))->click();
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    EXPECT_EQ(results->row_count(), 0);
    screen.findChild<QCheckBox*>(QStringLiteral("not_ok_auto"))->click();
    box(screen, "mserial1")->setText(QStringLiteral("x"));
    said.messages.clear();
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    EXPECT_EQ(said.messages.size(), 1) << "a serial that is no number is refused";
    screen.findChild<QPushButton*>(QStringLiteral("m_undo"))->click();

    // The serial print of the listed returns: none listed is said; a return gone meanwhile is
    // named and the walk goes on; the screen stays on the last return shown.
    auto* serial_print = screen.findChild<QPushButton*>(QStringLiteral("SSCommand4"));
    said.messages.clear();
    serial_print->click();
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" سندي براي چاپ انتخاب نشده است "));
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    ASSERT_EQ(results->row_count(), 2);
    said.answers = {false};
    said.questions.clear();
    serial_print->click();
    EXPECT_EQ(said.questions.value(0), QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "));
    results->set_text(0, QStringLiteral("serial"), QStringLiteral("9"));
    said.answers = {true};
    said.notices.clear();
    said.messages.clear();
    serial_print->click();
    EXPECT_EQ(said.notices.value(0), QStringLiteral(" شماره سند 9 وجود ندارد "));
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("2"));  // shown and sent to the printer (none here)
    screen.findChild<QPushButton*>(QStringLiteral("m_undo"))->click();

    // Deleting the first moves the second into its serial.
    screen.button("m_first")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    screen.button("m_delete")->click();
    ASSERT_FALSE(said.notices.empty());
    EXPECT_EQ(said.notices.back(), QStringLiteral(" حذف شد "));
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_TRUE(screen.findChild<QCheckBox*>(QStringLiteral("old_year"))->isChecked());
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 5 AND serial = 1")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad IN (5, 7)")), 1);
}

// A buyer box emptied by the clerk names nobody: a return of an earlier year (whose invoice is not
// looked up) is refused for want of a buyer instead of being stored under the buyer chosen before.
TEST_P(sale_return_old_test, an_emptied_buyer_box_refuses_the_save) {
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, hasab, company) VALUES ('1002', 'ديگر', "
                               "'فروشنده', '5002', 1)"));
    sales::sale_return_old screen(session);
    screen.button("m_append")->click();
    box(screen, "copy_sanad1")->show();
    box(screen, "copy_sanad1")->setText(QStringLiteral("1"));
    emit box(screen, "copy_sanad1")->editingFinished();
    screen.findChild<QCheckBox*>(QStringLiteral("old_year"))->setChecked(true);
    box(screen, "mfactor")->setText(QStringLiteral("55"));
    for (const auto& [list, text] :
         {std::pair{"stock_list", QStringLiteral("انبار")}, std::pair{"center_list", QStringLiteral("مرکز")},
          std::pair{"person_list", QStringLiteral("نمونه خريدار")}})
        choose(screen, list, text);
    auto* buyer = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"));
    // F9 narrows the buyers to the names holding the words typed; a blank box shows them all.
    const int buyers = buyer->rows().record_count();
    ASSERT_GT(buyers, 1);
    auto f9 = [buyer](const QString& typed) {
        buyer->setEditText(typed);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QCoreApplication::sendEvent(buyer->lineEdit(), &press);
    };
    f9(QStringLiteral("نمونه خريدار"));
    EXPECT_EQ(buyer->rows().record_count(), 1);
    f9(QString());
    EXPECT_EQ(buyer->rows().record_count(), buyers);
    // Emptied, the buyer's code and kind read "0"; an emptied warehouse empties its code.
    buyer->setEditText(QString());
    EXPECT_TRUE(buyer->leave());
    EXPECT_EQ(box(screen, "mperson_code")->text(), QStringLiteral("0"));
    EXPECT_EQ(box(screen, "mno_person")->text(), QStringLiteral("0"));
    auto* stock = screen.findChild<widgets::lookup_combo*>(QStringLiteral("stock_list"));
    stock->setEditText(QString());
    EXPECT_TRUE(stock->leave());
    EXPECT_TRUE(box(screen, "mstock_code")->text().isEmpty());
    EXPECT_TRUE(box(screen, "mstock")->text().isEmpty());
    choose(screen, "stock_list", QStringLiteral("انبار"));
    said.messages.clear();
    screen.button("m_update")->click();
    EXPECT_EQ(said.messages, QStringList{QStringLiteral(" نام خريدار وارد نشده است ....  ثبت امكان پذير نيست ")});
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 5")), 0);
}

// The sales agent and the supplementary fields are stored with the return and shown again with its
// history and referrals; the agent's person file opens on him for a user who may open natural
// persons' files.
// The finality button and the buttons of the receipt, the voucher and the buyer stand on the
// entry tab beside the return; the copy from an invoice, the serials and the treasury list on
// the tools tab.
// The search's buyer box passes only the buyer last picked from its list: a listed name typed in
// is refused, as another buyer's is once one was picked; the picked one and an emptied box pass.
TEST_P(sale_return_old_test, the_search_buyer_passes_only_the_buyer_last_picked) {
    scripted_prompts said;
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, hasab, company) VALUES ('1002', 'ديگر', "
                               "'خريدار', '1002', 1)"));
    sales::sale_return_old screen(session);
    auto* buyers = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list1"));
    ASSERT_NE(buyers, nullptr);
    auto name_of = [&](const char* serial) {
        for (int i = 0; i < buyers->rows().record_count(); ++i)
            if (buyers->rows().text_at(i, QStringLiteral("serial")).trimmed() == QLatin1String(serial))
                return buyers->rows().text_at(i, QStringLiteral("name")).trimmed();
        return QString();
    };
    const QString refused = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    auto typed = [&](const QString& text) {
        buyers->setEditText(text);
        said.messages.clear();
        return buyers->leave();
    };
    ASSERT_FALSE(name_of("1002").isEmpty());
    EXPECT_FALSE(typed(name_of("1002")));
    EXPECT_EQ(said.messages, QStringList{refused});
    ASSERT_TRUE(buyers->select_value(QStringLiteral("1002")));
    emit buyers->activated(buyers->position());
    EXPECT_TRUE(buyers->leave());
    EXPECT_FALSE(typed(name_of("1001")));
    EXPECT_TRUE(typed(name_of("1002")));
    EXPECT_TRUE(typed(QString()));
    EXPECT_TRUE(said.messages.isEmpty());
}

TEST_P(sale_return_old_test, the_buttons_sit_on_the_tabs_that_hold_them) {
    sales::sale_return_old screen(session);
    auto* inner = screen.findChild<QTabWidget*>(QStringLiteral("SSTab2"));
    ASSERT_NE(inner, nullptr);
    QWidget* tools = nullptr;
    for (int i = 0; i < inner->count(); ++i)
        if (inner->tabText(i) == QStringLiteral("ابزار")) tools = inner->widget(i);
    ASSERT_NE(tools, nullptr);
    for (const char* name : {"final", "SSCommand17", "SSCommand15", "SSCommand5"}) {
        QWidget* b = screen.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(tools->isAncestorOf(b)) << name << " hidden on the tools tab";
        EXPECT_FALSE(inner->isAncestorOf(b)) << name << " behind a lower tab";
    }
    for (const char* name : {"m_copy", "copy_sanad1", "serial_number", "mm_pos", "SSCommand3"})
        EXPECT_TRUE(tools->isAncestorOf(screen.findChild<QWidget*>(QString::fromLatin1(name)))) << name;
    // The batch buttons for the listed returns stand on the search tab.
    QWidget* search = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->widget(1);
    for (const char* name : {"m_hasab1", "m_resead", "SSCommand4"})
        EXPECT_TRUE(search->isAncestorOf(screen.findChild<QPushButton*>(QString::fromLatin1(name)))) << name;
}

TEST_P(sale_return_old_test, the_agent_and_supplementary_fields_are_stored_and_shown_and_his_file_opens) {
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, no_person, company) VALUES "
                               "('2001', 'احمدي', 'مريم', 1, 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_visitor (person, company, no_sanad) VALUES ('2001', 1, 1)"));
    conn().exec(QStringLiteral("UPDATE sale_setup SET takmil2 = 'شماره حواله' WHERE company = 1"));
    sales::sale_return_old screen(session);
    // A caption the company names replaces the built-in one; where it names none, that stays.
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("mtakmil2"))->text(), QStringLiteral("شماره حواله"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("mtakmil1"))->text(), QStringLiteral("شماره بارنامه"));
    screen.button("m_append")->click();
    box(screen, "copy_sanad1")->show();
    box(screen, "copy_sanad1")->setText(QStringLiteral("1"));
    emit box(screen, "copy_sanad1")->editingFinished();
    box(screen, "mfactor")->setText(QStringLiteral("1"));
    for (const auto& [list, text] :
         {std::pair{"stock_list", QStringLiteral("انبار")}, std::pair{"center_list", QStringLiteral("مرکز")},
          std::pair{"person_list", QStringLiteral("نمونه خريدار")}, std::pair{"person_sale_list", QStringLiteral("احمدي")}})
        choose(screen, list, text);
    box(screen, "mnum_barnameh")->setText(QStringLiteral("ب-12"));
    box(screen, "MPISH_PAR")->setText(QStringLiteral("1,500"));
    screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate_pool"))->set_date_text(QStringLiteral("1403/06/01"));
    screen.button("m_update")->click();
    ASSERT_TRUE(said.messages.empty()) << said.messages.join(' ').toStdString() << said.errors.join(' ').toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT person_sale FROM sale_book WHERE no_sanad = 7")).toString().trimmed(),
              QStringLiteral("2001"));

    // New keeps the agent of the return shown before as its default, and the prepayment shows 0.
    screen.button("m_append")->click();
    EXPECT_FALSE(screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_sale_list"))->currentText().isEmpty());
    EXPECT_EQ(box(screen, "mperson_code_sale")->text(), QStringLiteral("2001"));
    EXPECT_EQ(box(screen, "MPISH_PAR")->text(), QStringLiteral("0"));
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (no, daftar_num, inbox, company, faras, mahal, zaman_arja, "
                               "pasokh, ok) VALUES (25, 1, 1, 1, 'الف', 'ب', '1403/05/01', 'بله', 1), "
                               "(24, 1, 2, 1, 'الف', 'ت', '1403/05/02', '', 0)"));
    conn().exec(QStringLiteral("UPDATE sale_book SET moein = '4101' WHERE no_sanad = 7"));
    sales::sale_return_old again(session);
    again.button("m_first")->click();
    // The supplementary fields come back as saved; the history and the return's own referrals
    // are listed.
    EXPECT_EQ(box(again, "mnum_barnameh")->text(), QStringLiteral("ب-12"));
    EXPECT_EQ(box(again, "mmoein")->text(), QStringLiteral("4101"));
    EXPECT_EQ(again.findChild<widgets::lookup_combo*>(QStringLiteral("moein_list"))->currentText(), QStringLiteral("4101"));
    EXPECT_EQ(box(again, "MPISH_PAR")->text(), QStringLiteral("1,500"));
    EXPECT_EQ(again.findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate_pool"))->date_text(),
              QStringLiteral("1403/06/01"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pish_par FROM sale_book WHERE no_sanad = 7")).toLongLong(), 1500);
    EXPECT_EQ(again.findChild<widgets::data_grid*>(QStringLiteral("history"))->text(0, QStringLiteral("amal")),
              QStringLiteral("درج"));
    ASSERT_EQ(again.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid_auto"))->row_count(), 1);
    EXPECT_EQ(again.findChild<widgets::lookup_combo*>(QStringLiteral("person_sale_list"))->currentText(),
              QStringLiteral("احمدي مريم"));
    EXPECT_EQ(box(again, "mperson_code_sale")->text(), QStringLiteral("2001"));

    QList<QVariant> opened;
    screen_registry::add_keyed(QStringLiteral("FILE_real"), [&opened](QWidget*, const QVariant& key) {
        opened << key;
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("FILE_real_stub"));
        return w;
    });
    auto* agent_file = again.findChild<QPushButton*>(QStringLiteral("SSCommand7"));
    ASSERT_NE(agent_file, nullptr);
    agent_file->click();
    EXPECT_TRUE(opened.isEmpty()) << "no right to natural persons' files";
    session.rights << QStringLiteral("MENU_FILE_REAL");
    agent_file->click();
    EXPECT_EQ(opened, QList<QVariant>{QStringLiteral("2001")});
    screen_registry::remove(QStringLiteral("FILE_real"));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"FILE_real_stub") w->deleteLater();
}

// The review shows a stored return read-only, lines positive, with the totals the return screen
// works out; a serial that names no return shows nothing.
// Lines typed by hand: a new return starts with an empty line, "درج رديف" puts one at the current
// line's place (which moves down) with the cursor in it, and a copied invoice follows every line.
TEST_P(sale_return_old_test, lines_are_typed_by_hand_and_inserted_at_the_current_one) {
    sales::sale_return_old screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(lines->row_count(), 1);
    test_db::edit_cell(lines, 0, "part", QStringLiteral("P"));
    test_db::edit_cell(lines, 0, "quantity", QStringLiteral("2"));
    lines->set_current(0, QStringLiteral("quantity"));
    screen.findChild<QPushButton*>(QStringLiteral("insert_row"))->click();
    ASSERT_EQ(lines->row_count(), 2);
    EXPECT_EQ(lines->current_row(), 0);
    EXPECT_EQ(lines->text(0, QStringLiteral("part")), QString());
    EXPECT_EQ(lines->text(1, QStringLiteral("part")), QStringLiteral("P")) << "the current line moved down";
    box(screen, "copy_sanad1")->show();
    box(screen, "copy_sanad1")->setText(QStringLiteral("1"));
    emit box(screen, "copy_sanad1")->editingFinished();
    ASSERT_EQ(lines->row_count(), 3);  // the inserted and the typed line, then the invoice's one
    EXPECT_EQ(lines->text(1, QStringLiteral("part")), QStringLiteral("P"));
    EXPECT_EQ(lines->text(2, QStringLiteral("part")), QStringLiteral("P"));
}

// The review's lines take the layout saved for the review, and write their own when none is.
TEST_P(sale_return_old_test, the_review_takes_its_saved_lines_layout) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session.layout_report_folder = folder.path();
    const QString file = QDir(folder.path()).filePath(QStringLiteral("sale_return_view.grd"));
    auto fee_width = [](sales::sale_return_old& screen) {
        auto* g = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        return g->columnWidth(g->column_index(QStringLiteral("fee")));
    };
    {
        sales::sale_return_view first(session, 1);
        EXPECT_TRUE(QFile::exists(file));
        auto* g = first.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        g->setColumnWidth(g->column_index(QStringLiteral("fee")), 233);
        g->set_column_visible(QStringLiteral("dollar"), true);
        g->save_layout(file);
    }
    sales::sale_return_view again(session, 1);
    EXPECT_EQ(fee_width(again), 233);
    // The currency columns follow the sales settings (no currency here), not the saved layout.
    auto* g = again.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    EXPECT_TRUE(g->isColumnHidden(g->column_index(QStringLiteral("dollar"))));
}

// The totals add every line of the grid, one not yet given its item included.
TEST_P(sale_return_old_test, a_line_without_its_item_is_added_to_the_totals) {
    sales::sale_return_old screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(lines->row_count(), 1);
    test_db::edit_cell(lines, 0, "quantity", QStringLiteral("3"));
    test_db::edit_cell(lines, 0, "amount", QStringLiteral("700"));
    test_db::edit_cell(lines, 0, "takhfif", QStringLiteral("100"));
    ASSERT_EQ(lines->text(0, QStringLiteral("part")), QString());
    emit lines->left();
    EXPECT_EQ(screen.totals().sum_amount.rials(), 700);
    EXPECT_EQ(screen.totals().sum_takhfif.rials(), 100);
    EXPECT_EQ(screen.totals().sum_quantity.format(2, false), QStringLiteral("3.00"));
    // A save writes only the lines that have their item, and the sums it stores are theirs.
    const sales::sale_return stored = screen.read_return();
    EXPECT_TRUE(stored.document.lines.empty());
    EXPECT_EQ(stored.document.sum_amount.rials(), 0);

    // An additions row without its name is in no total, yet its amount is rounded, halves to even.
    auto* additions = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
    ASSERT_GE(additions->row_count(), 1);
    ASSERT_EQ(additions->text(0, QStringLiteral("name")).trimmed(), QString());
    additions->set_text(0, QStringLiteral("amount"), QStringLiteral("12.5"));
    screen.calc_return_totals();
    EXPECT_EQ(additions->text(0, QStringLiteral("amount")), QStringLiteral("12"));
    EXPECT_EQ(screen.totals().sum_sayer.rials(), 0);
}

// With no return to show, the quantity and amount totals read "0". The buyer's kind is held
// beside him, from the return shown or the buyer picked, and decides whether his button opens the
// natural or the legal persons' files.
TEST_P(sale_return_old_test, an_empty_screen_shows_zero_totals_and_the_buyers_kind_opens_his_file) {
    const auto totals = [](sales::sale_return_old& s) {
        QStringList t;
        for (const char* name : {"sum_quantity", "sum_amount"})
            t << s.findChild<QLabel*>(QString::fromLatin1(name))->text();
        return t;
    };
    const QStringList none{QStringLiteral("0"), QStringLiteral("0")};
    {
        sales::sale_return_old empty(session);
        EXPECT_EQ(empty.mode(), record_screen::screen_mode::empty);
        EXPECT_EQ(totals(empty), none);
        // The header takes no input until New.
        for (const char* name : {"MDATE", "mserial", "mfactor", "person_list", "stock_list", "Mattach", "MIN_OUT",
                                 "MPISH_PAR", "mrasmi", "mcontrol_red"})
            EXPECT_FALSE(empty.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled()) << name;
        empty.button("m_append")->click();
        for (const char* name : {"MDATE", "mfactor", "person_list", "stock_list", "Mattach", "MIN_OUT", "mrasmi"})
            EXPECT_TRUE(empty.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled()) << name;
    }

    ASSERT_EQ(return_test::save_new(conn(), return_test::sample(1)), 1);
    conn().exec(QStringLiteral("UPDATE file_person SET no_person = 2 WHERE serial = '1001'"));
    update_tables_status(conn(), QStringLiteral("file_person"), 1);  // as the person's save does
    sales::sale_return_old screen(session);
    ASSERT_NE(box(screen, "mno_person"), nullptr);
    EXPECT_TRUE(box(screen, "mno_person")->isHidden());
    EXPECT_EQ(box(screen, "mno_person")->text(), QStringLiteral("2"));
    QStringList opened;
    for (const QString& file : {QStringLiteral("FILE_real"), QStringLiteral("FILE_unreal")})
        screen_registry::add_keyed(file, [&opened, file](QWidget*, const QVariant& key) {
            opened << file + u' ' + key.toString();
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("person_file_stub"));
            return w;
        });
    session.rights << QStringLiteral("MENU_FILE_REAL") << QStringLiteral("MENU_FILE_UNREAL");
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand5"))->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("FILE_unreal 1001")});

    screen.button("m_append")->click();
    EXPECT_EQ(totals(screen), none);
    EXPECT_EQ(box(screen, "mno_person")->text(), QStringLiteral("2"));  // the buyer shown before stays
    choose(screen, "person_list", QStringLiteral("نمونه خريدار"));
    EXPECT_EQ(box(screen, "mno_person")->text(), QStringLiteral("2"));
    // A buyer of the natural kind opens the natural persons' file.
    box(screen, "mno_person")->setText(QStringLiteral("1"));
    opened.clear();
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand5"))->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("FILE_real 1001")});
    // With no buyer the file opens all the same, on no person of its own.
    box(screen, "mperson_code")->setText(QStringLiteral("0"));
    box(screen, "mno_person")->setText(QStringLiteral("0"));
    opened.clear();
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand5"))->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("FILE_unreal 0")});
    for (const char* file : {"FILE_real", "FILE_unreal"}) screen_registry::remove(QString::fromLatin1(file));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"person_file_stub") w->deleteLater();
}

// The serial sheet of a stored return's line is the return's own, and says so when it hands its
// rows back.
TEST_P(sale_return_old_test, the_serial_sheet_of_a_line_is_the_returns_own) {
    ASSERT_EQ(return_test::save_new(conn(), return_test::sample(1)), 1);
    sales::sale_return_old screen(session);
    screen.show_serial(1);
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_GT(lines->row_count(), 0);
    lines->set_current(0, QStringLiteral("part"));
    QString sheet;
    QTimer::singleShot(0, [&sheet] {
        if (auto* d = qobject_cast<sales::sale_sanad_serial*>(QApplication::activeModalWidget())) {
            sheet = d->objectName();
            d->confirm();
        }
    });
    said.notices.clear();
    screen.findChild<QPushButton*>(QStringLiteral("serial_number"))->click();
    EXPECT_EQ(sheet, QStringLiteral("sale_return_old_serial"));
    EXPECT_EQ(said.notices.value(0), QStringLiteral(" در اطلاعات فاكتور مرجوعي فروش ذخيره شد "));

    // The return's sheet: range boxes of 10 characters, a fill that leaves the row below the last
    // number current, a quantity list held to 3000 characters.
    const QString too_long =
        QStringLiteral(" امكان انتقال به اطلاعات فاكتور مرجوعي فروش وجود ندارد ... لطفا تعداد رديفها را كاهش دهيد ");
    lines->set_text(0, QStringLiteral("serial_in"), QStringLiteral("1;2;3"));
    lines->set_text(0, QStringLiteral("quantity_serial"), QStringLiteral("1;1;1"));
    int lengths = 0, current = -1;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<sales::sale_sanad_serial*>(QApplication::activeModalWidget());
        if (!d) return;
        lengths = d->findChild<QLineEdit*>(QStringLiteral("mserial_in1"))->maxLength();
        auto* grid = d->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        grid->set_current(0, QStringLiteral("in"));
        d->findChild<QLineEdit*>(QStringLiteral("mserial_in1"))->setText(QStringLiteral("7"));
        d->findChild<QLineEdit*>(QStringLiteral("mserial_in2"))->setText(QStringLiteral("8"));
        d->findChild<QPushButton*>(QStringLiteral("SSCommand3"))->click();
        current = grid->current_row();
        grid->set_text(2, QStringLiteral("quantity"), QString(3000, QChar(u'9')));
        d->confirm();
    });
    said.notices.clear();
    screen.findChild<QPushButton*>(QStringLiteral("serial_number"))->click();
    EXPECT_EQ(lengths, 10);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(said.notices.value(0), too_long);
    EXPECT_EQ(lines->text(0, QStringLiteral("serial_in")), QStringLiteral("1;2;3")) << "nothing written";

    // A line without its item opens the sheet blank; its confirmation is refused.
    lines->set_text(0, QStringLiteral("part"), QString());
    QString blank_part = QStringLiteral("?");
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<sales::sale_sanad_serial*>(QApplication::activeModalWidget());
        if (!d) return;
        blank_part = d->findChild<QLabel*>(QStringLiteral("part"))->text();
        d->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        d->reject();
    });
    said.messages.clear();
    said.answers = {true};
    screen.findChild<QPushButton*>(QStringLiteral("serial_number"))->click();
    EXPECT_EQ(blank_part, QString());
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" نوع كالا مشخص نشده است .... ثبت امكان پذير نيست "));
    EXPECT_EQ(lines->text(0, QStringLiteral("serial_in")), QStringLiteral("1;2;3"));
}

// Lines stored with gaps in their numbers come back one grid row each, on the entry screen and
// the review, with their unit serials; the next save numbers them from 1 and moves the serials with
// them.
TEST_P(sale_return_old_test, lines_stored_with_gaps_show_without_blank_rows) {
    ASSERT_EQ(return_test::save_new(conn(), return_test::sample(1)), 1);
    const QString kind = conn().scalar(QStringLiteral("SELECT MAX(no_sanad) FROM sale_book_radif WHERE serial = 1 "
                                                      "AND no_sanad IN (5, 7)")).toString();
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET radif = 4 WHERE serial = 1 AND radif = 2 AND no_sanad = ?"),
                {kind});
    conn().exec(QStringLiteral("INSERT INTO sale_book_serial (company, no_sanad, serial, radif, radif_sale, serial_in, "
                               "part) VALUES (1, ?, 1, 1, 3, 'U-4', 'P')"),
                {kind});
    auto check = [&](QWidget& w) {
        auto* lines = w.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->text(0, QStringLiteral("part")), QStringLiteral("P"));
        EXPECT_EQ(lines->text(1, QStringLiteral("part")), QStringLiteral("P")) << "no blank rows for the gap";
        EXPECT_EQ(lines->text(1, QStringLiteral("serial_in")), QStringLiteral("U-4"));
    };
    {
        SCOPED_TRACE("review");
        sales::sale_return_view view(session, 1);
        ASSERT_TRUE(view.shown());
        check(view);
    }
    sales::sale_return_old screen(session);
    screen.show_serial(1);
    check(screen);
    said.messages.clear();
    screen.button("m_update")->click();
    ASSERT_TRUE(said.messages.empty()) << said.messages.join(' ').toStdString() << said.errors.join(' ').toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("serial = 1 AND radif = 2 AND no_sanad = %1").arg(kind)),
              1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_serial"),
                    QStringLiteral("serial = 1 AND radif_sale = 1 AND serial_in = 'U-4' AND no_sanad = %1").arg(kind)),
              1);
}

TEST_P(sale_return_old_test, the_review_shows_a_stored_return) {
    ASSERT_EQ(return_test::save_new(conn(), return_test::sample(2, true)), 1);
    conn().exec(QStringLiteral("UPDATE sale_book SET pish_par = 1234567, name_driver = 'راننده' WHERE serial = 1"));
    session.rights << QStringLiteral("MENU_SALE_ARTABAT_UPDATEABLE");
    sales::sale_return_view view(session, 1);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(box(view, "mname_driver")->text(), QStringLiteral("راننده"));
    // The prepayment reads grouped, plain while it has the focus; it is never editable.
    QLineEdit* prepayment = box(view, "MPISH_PAR");
    EXPECT_TRUE(prepayment->isReadOnly());
    EXPECT_EQ(prepayment->text(), QStringLiteral("1,234,567"));
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QCoreApplication::sendEvent(prepayment, &in);
    EXPECT_EQ(prepayment->text(), QStringLiteral("1234567"));
    EXPECT_EQ(prepayment->maxLength(), 12);
    QCoreApplication::sendEvent(prepayment, &out);
    EXPECT_EQ(prepayment->text(), QStringLiteral("1,234,567"));
    EXPECT_EQ(prepayment->maxLength(), 15);
    // The voucher and receipt numbers take typing for a user who may change them; a return that
    // is not final writes nothing when they are left.
    for (const char* linked : {"MHASAB", "msanad_stock"}) {
        EXPECT_FALSE(box(view, linked)->isReadOnly()) << linked;
        box(view, linked)->setText(QStringLiteral("77"));
        emit box(view, linked)->editingFinished();
        EXPECT_FALSE(box(view, linked)->isReadOnly()) << linked;
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT hasab FROM sale_book WHERE serial = 1 AND no_sanad = 5")).toLongLong(), 0);
    session.rights.remove(QStringLiteral("MENU_SALE_ARTABAT_UPDATEABLE"));
    {
        sales::sale_return_view without(session, 1);
        for (const char* linked : {"MHASAB", "msanad_stock"}) EXPECT_TRUE(box(without, linked)->isReadOnly()) << linked;
    }
    session.rights << QStringLiteral("MENU_SALE_ARTABAT_UPDATEABLE");
    EXPECT_EQ(box(view, "mserial")->text(), QStringLiteral("1"));
    EXPECT_TRUE(view.findChild<QCheckBox*>(QStringLiteral("old_year"))->isChecked());
    auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(lines->row_count(), 2);
    EXPECT_EQ(lines->text(1, QStringLiteral("amount")), QStringLiteral("3000"));
    EXPECT_TRUE(lines->isColumnHidden(lines->column_index(QStringLiteral("takhfif"))));
    // The hidden loaded quantity keeps the stored sign; the shown one is turned.
    EXPECT_EQ(lines->text(1, QStringLiteral("quantity_first")), u'-' + lines->text(1, QStringLiteral("quantity")));
    auto* outer = view.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    EXPECT_EQ(outer->tabText(outer->count() - 1), QStringLiteral(" تصوير  "));
    EXPECT_EQ(view.totals().sum_amount.rials(), 5000);
    EXPECT_EQ(view.totals().sum_final.rials(), 5000 + 450);
    // A line's figures can be typed over and are worked out with the totals; the item is not, and
    // nothing typed is stored.
    const QStringList before = test_db::snapshot(conn());
    const qint64 fee = lines->text(1, QStringLiteral("fee")).remove(u',').toLongLong();
    ASSERT_GT(fee, 0);
    test_db::edit_cell(lines, 1, "quantity", QStringLiteral("5"));
    EXPECT_EQ(lines->text(1, QStringLiteral("amount")), QString::number(5 * fee));
    emit lines->left();
    EXPECT_EQ(view.totals().sum_amount.rials(), 2000 + 5 * fee);
    const QModelIndex part = lines->model()->index(1, lines->column_index(QStringLiteral("part")));
    EXPECT_FALSE(lines->model()->flags(part) & Qt::ItemIsEditable);
    EXPECT_FALSE(view.has_unsaved_edits());
    EXPECT_EQ(test_db::snapshot(conn()), before);
    EXPECT_FALSE(sales::sale_return_view(session, 9).shown());
}

// The review spreads a document-level discount row over the lines' hidden `sample1` by their
// amounts, and shows its totals with their colours; the return screen leaves `sample1` alone.
TEST_P(sale_return_old_test, the_review_spreads_the_document_discounts_over_the_lines) {
    conn().exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, arzesh, no_add, takhfif, company) "
                               "VALUES ('2', 'تخفيف نقدي', 0, 2, 1, 1)"));
    sales::sale_return r = return_test::sample(2, true);
    sales::sale_invoice_addition discount;
    discount.serial = QStringLiteral("2");
    discount.name = QStringLiteral("تخفيف نقدي");
    discount.no_add = 2;
    discount.takhfif = 1;
    discount.amount = core::money::from_rials(-500);
    r.document.additions.push_back(discount);
    ASSERT_EQ(return_test::save_new(conn(), r), 1);
    sales::sale_return_view view(session, 1);
    ASSERT_TRUE(view.shown());
    auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(lines->row_count(), 2);
    // Lines of 2,000 and 3,000 share the 500 rials.
    EXPECT_EQ(lines->text(0, QStringLiteral("sample1")), QStringLiteral("200"));
    EXPECT_EQ(lines->text(1, QStringLiteral("sample1")), QStringLiteral("300"));
    EXPECT_EQ(lines->text(0, QStringLiteral("sample2")), QStringLiteral("1"));
    auto* final_sum = view.findChild<QLabel*>(QStringLiteral("sum_final"));
    ASSERT_NE(final_sum, nullptr);
    EXPECT_EQ(final_sum->text(), QStringLiteral("4,950"));
    EXPECT_TRUE(final_sum->styleSheet().contains(QStringLiteral("blue")));
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("sum_quantity"))->text(), QStringLiteral("5.0"));

    sales::sale_return_old screen(session, 1);
    auto* screen_lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(screen_lines->row_count(), 2);
    EXPECT_EQ(screen_lines->text(0, QStringLiteral("sample1")), QString());
}

// A return of no amount shows its amount totals empty on the review (red where coloured); the
// return screen shows "0". The review shows a centre or project "0"
// as empty and any other code as stored.
// The POS and threshold marks are set on the review; a save of the return on the return screen
// keeps what is stored.
TEST_P(sale_return_old_test, a_save_on_the_return_screen_keeps_the_reviews_marks) {
    scripted_prompts said;
    ASSERT_EQ(return_test::save_new(conn(), return_test::sample(2, true)), 1);
    conn().exec(QStringLiteral("UPDATE sale_book SET pos = 1, nasab = 1 WHERE company = 1 AND serial = 1 AND no_sanad <> 1"));
    sales::sale_return_old screen(session, 1);
    said.errors.clear();  // the automation users' list this fixture has no table for
    box(screen, "Mattach")->setText(QStringLiteral("ويرايش"));
    screen.button("m_update")->click();
    ASSERT_TRUE(said.errors.isEmpty()) << said.errors.join(' ').toStdString();
    ASSERT_EQ(conn().scalar(QStringLiteral("SELECT attach FROM sale_book WHERE company = 1 AND serial = 1 AND no_sanad <> 1")).toString().trimmed(),
              QStringLiteral("ويرايش"))
        << said.messages.join(' ').toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pos + nasab FROM sale_book WHERE company = 1 AND serial = 1 AND no_sanad <> 1")).toInt(), 2);
}

TEST_P(sale_return_old_test, the_review_shows_zero_totals_and_no_centre_or_project_as_empty) {
    sales::sale_return r = return_test::sample(2, true);
    for (sales::sale_invoice_line& l : r.document.lines) {
        l.fee = {};
        l.amount = {};
        l.takhfif = {};
    }
    r.document.additions.clear();
    r.document.lines[0].center = QStringLiteral("0");
    r.document.lines[0].projeh = QStringLiteral("0");
    r.document.lines[1].center = QStringLiteral("12");
    r.document.lines[1].projeh = QStringLiteral("07");
    ASSERT_EQ(return_test::save_new(conn(), r), 1);
    sales::sale_return_view view(session, 1);
    ASSERT_TRUE(view.shown());
    auto label = [&](QWidget& w, const char* name) { return w.findChild<QLabel*>(QString::fromLatin1(name)); };
    for (const char* name : {"sum_amount", "sum_takhfif", "sum_sayer", "sum_final"})
        EXPECT_EQ(label(view, name)->text(), QString()) << name;
    for (const char* name : {"sum_sayer", "sum_final"})
        EXPECT_TRUE(label(view, name)->styleSheet().contains(QStringLiteral("red"))) << name;
    auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(lines->row_count(), 2);
    const struct {
        int row;
        const char* column;
        QString shown;
    } cells[] = {{0, "center", {}}, {0, "projeh", {}}, {1, "center", QStringLiteral("12")},
                 {1, "projeh", QStringLiteral("07")}};
    for (const auto& c : cells)
        EXPECT_EQ(lines->text(c.row, QString::fromLatin1(c.column)), c.shown) << c.row << ' ' << c.column;

    // The return screen shows them so too.
    sales::sale_return_old screen(session, 1);
    EXPECT_EQ(label(screen, "sum_amount")->text(), QStringLiteral("0"));
    EXPECT_EQ(screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"))->text(0, QStringLiteral("center")),
              QString());
}

// A double click on the serial or the invoice number shows its find box; leaving it shows the
// return it names, or its notice and the return shown stays.
TEST_P(sale_return_old_test, the_find_boxes_show_the_return_by_serial_or_invoice_number) {
    sales::sale_return first = return_test::sample(2, true);
    ASSERT_EQ(return_test::save_new(conn(), first), 1);
    sales::sale_return second = return_test::sample(3, true);
    second.document.factor = QStringLiteral("77");
    ASSERT_EQ(return_test::save_new(conn(), second), 2);
    sales::sale_return_old screen(session, 1);
    ASSERT_EQ(screen.shown_serial(), 1);
    const auto find = [&](const char* field, const char* finder, const QString& text) {
        QLineEdit* shown = box(screen, field);
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(shown, &click);
        QLineEdit* f = box(screen, finder);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->isHidden()) << finder;
        EXPECT_EQ(f->maxLength(), 10);
        f->setText(text);
        emit f->editingFinished();
        EXPECT_TRUE(f->isHidden()) << finder;
    };
    find("mfactor", "mfind_factor", QStringLiteral("77"));
    EXPECT_EQ(screen.shown_serial(), 2);
    find("mserial", "mfind_serial", QStringLiteral("1"));
    EXPECT_EQ(screen.shown_serial(), 1);
    said.notices.clear();
    find("mserial", "mfind_serial", QStringLiteral("9"));
    find("mfactor", "mfind_factor", QStringLiteral("404"));
    EXPECT_EQ(said.notices, (QStringList{QStringLiteral(" اين شماره سريال فاكتور وجود ندارد "),
                                         QStringLiteral(" اين شماره فاكتور وجود ندارد ")}));
    EXPECT_EQ(screen.shown_serial(), 1);
}

// Over all returns Next and Previous step by one serial, and where that serial holds no return
// they go to the last or the first; a listed return deleted meanwhile leaves the screen empty.
TEST_P(sale_return_old_test, the_steps_go_one_serial_on_else_to_the_end_and_a_listed_return_gone_empties_the_screen) {
    for (int seed = 2; seed <= 5; ++seed) ASSERT_EQ(return_test::save_new(conn(), return_test::sample(seed, true)), seed - 1);
    for (const char* table : {"sale_book", "sale_book_radif"})
        conn().exec(QStringLiteral("UPDATE %1 SET serial = 5 WHERE serial = 3 AND no_sanad IN (5, 7)").arg(QString::fromLatin1(table)));
    sales::sale_return_old screen(session, 2);
    ASSERT_EQ(screen.shown_serial(), 2);
    const struct {
        const char* button;
        qint64 shown;
    } steps[] = {{"m_next", 5}, {"m_next", 5}, {"m_pre", 4}, {"m_pre", 1}, {"m_pre", 1}, {"m_next", 2}};
    for (const auto& s : steps) {
        screen.button(s.button)->click();
        EXPECT_EQ(screen.shown_serial(), s.shown) << s.button;
    }
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
    ASSERT_GE(results->row_count(), 4);
    for (const char* table : {"sale_book", "sale_book_radif"})
        conn().exec(QStringLiteral("DELETE FROM %1 WHERE serial = 5 AND no_sanad IN (5, 7)").arg(QString::fromLatin1(table)));
    screen.button("m_last")->click();
    EXPECT_EQ(screen.shown_serial(), 0);
}

// The containers' list is read again on opening only when the containers' stamp moved.
TEST_P(sale_return_old_test, the_containers_list_follows_its_stamp) {
    conn().exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                               "('1', 'قرمز', 94, 1, '1')"));
    sales::sale_return_old screen(session);
    auto* dish = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("dish_list"));
    ASSERT_NE(dish, nullptr);
    const auto entries = [&] {
        emit dish->opened();
        return dish->rows().record_count();
    };
    EXPECT_EQ(entries(), 1);
    conn().exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                               "('2', 'آبي', 94, 1, '2')"));
    EXPECT_EQ(entries(), 1) << "the stamp did not move";
    update_tables_status(conn(), QStringLiteral("stock_dish"), 1);
    EXPECT_EQ(entries(), 2);
}

// The search tab's number ranges read plain while typed and grouped once left, a zero empty; the
// invoice and container ranges take any text.
TEST_P(sale_return_old_test, the_search_ranges_take_their_keys_and_show_their_numbers_grouped) {
    ASSERT_EQ(return_test::save_new(conn(), return_test::sample(2, true)), 1);
    sales::sale_return_old screen(session, 1);
    screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    const struct {
        const char* name;
        int typing, shown;
    } numbers[] = {{"mquantity1", 9, 15}, {"mfee2", 9, 11}, {"mamount1", 15, 19}, {"mdollar2", 9, 11}};
    for (const auto& c : numbers) {
        QLineEdit* b = box(screen, c.name);
        ASSERT_NE(b, nullptr) << c.name;
        QCoreApplication::sendEvent(b, &in);
        EXPECT_EQ(b->maxLength(), c.typing) << c.name;
        b->setText(QStringLiteral("2500000"));
        QCoreApplication::sendEvent(b, &out);
        EXPECT_EQ(b->text(), QStringLiteral("2,500,000")) << c.name;
        EXPECT_EQ(b->maxLength(), c.shown) << c.name;
        QCoreApplication::sendEvent(b, &in);
        EXPECT_EQ(b->text(), QStringLiteral("2500000")) << c.name;
        b->setText(QStringLiteral("0"));
        QCoreApplication::sendEvent(b, &out);
        EXPECT_EQ(b->text(), QString()) << c.name;
    }
    for (const auto& [name, kept] : {std::pair{"mquantity1", false}, std::pair{"mserial1", false},
                                     std::pair{"mfactor1", true}, std::pair{"mdish1", true}}) {
        QLineEdit* b = box(screen, name);
        b->clear();
        ASSERT_TRUE(b->isEnabled()) << name;
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(b, &letter);
        EXPECT_EQ(b->text(), kept ? QStringLiteral("a") : QString()) << name;
    }
    // The clear empties the filters it names; the other ticks keep their state.
    for (const char* tick : {"rasmi", "batel", "un_batel", "mby_pass_old"})
        screen.findChild<QCheckBox*>(QString::fromLatin1(tick))->setChecked(true);
    box(screen, "mpart1")->setText(QStringLiteral("P"));
    screen.findChild<QPushButton*>(QStringLiteral("m_undo"))->click();
    for (const auto& [tick, on] : {std::pair{"rasmi", false}, std::pair{"batel", false}, std::pair{"un_batel", true},
                                   std::pair{"mby_pass_old", true}})
        EXPECT_EQ(screen.findChild<QCheckBox*>(QString::fromLatin1(tick))->isChecked(), on) << tick;
    EXPECT_EQ(box(screen, "mfactor1")->text(), QString());
    EXPECT_EQ(box(screen, "mpart1")->text(), QStringLiteral("%"));
}

// Every list column of the lines has its list, and the item lists hold the active sale items
// only.
TEST_P(sale_return_old_test, every_list_column_of_the_lines_has_its_list) {
    conn().exec(QStringLiteral("INSERT INTO stock_part (number, name, unit, active, active_sale, company) VALUES "
                               "('A1', 'فعال', 'عدد', 1, 1, 1), ('A2', 'بايگاني', 'عدد', 0, 1, 1), "
                               "('A3', 'خريدني', 'عدد', 1, 0, 1), ('A4', 'الف', 'عدد', 1, 1, 1)"));
    sales::sale_return_old screen(session);
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(lines, nullptr);
    const std::pair<const char*, const char*> attached[] = {
        {"part", "SSDBDropDown1"},   {"part_name", "SSDBDropDown2"},      {"center", "center_DropDown"},
        {"projeh", "projeh_DropDown"}, {"dish", "dish_list"},             {"dish_serial", "dish_serial_list"},
        {"gharar", "gharar_DropDown"}, {"no_dollar", "no_dollar_list"}, {"no_dabir", "no_dabir_list"}};
    for (const auto& [column, list] : attached) {
        widgets::grid_drop_down* d = lines->drop_down(lines->column_index(QString::fromLatin1(column)));
        ASSERT_NE(d, nullptr) << column;
        EXPECT_EQ(d->objectName(), QString::fromLatin1(list)) << column;
    }
    // The items that may be sold: the code list by code, the name list and the search's item
    // picker by name.
    const auto numbers_of = [](const db::row_set& rows) {
        QStringList numbers;
        for (int i = 0; i < rows.record_count(); ++i)
            numbers << rows.value_at(i, QStringLiteral("number")).toString().trimmed();
        return numbers;
    };
    for (const auto& [column, order] : {std::pair{"part", QStringList{QStringLiteral("A1"), QStringLiteral("A4")}},
                                        std::pair{"part_name", QStringList{QStringLiteral("A4"), QStringLiteral("A1")}}}) {
        widgets::grid_drop_down* items = lines->drop_down(lines->column_index(QString::fromLatin1(column)));
        emit items->opened();
        EXPECT_EQ(numbers_of(items->rows()), order) << column;
    }
    auto* part_list1 = screen.findChild<widgets::lookup_combo*>(QStringLiteral("part_list1"));
    ASSERT_NE(part_list1, nullptr);
    EXPECT_EQ(numbers_of(part_list1->rows()), (QStringList{QStringLiteral("A4"), QStringLiteral("A1")}));
    // A listed name typed into the search picker is taken, with its code kept for the search.
    said.messages.clear();
    part_list1->setEditText(QStringLiteral("فعال"));
    part_list1->lineEdit()->setModified(true);
    EXPECT_TRUE(part_list1->leave());
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(u'|').toStdString();
    choose(screen, "part_list1", QStringLiteral("فعال"));
    EXPECT_EQ(box(screen, "mpart_code")->text(), QStringLiteral("A1"));
}

// The receipt nature is one of the listed receipt natures of a sale, never typed text; a stored
// nature no longer listed is shown and kept.
TEST_P(sale_return_old_test, the_nature_is_taken_from_the_listed_receipt_natures) {
    for (const char* row : {"(1, 'برگشت از فروش', 1)", "(1, 'رسيد خريد', 1)", "(2, 'فروش', 1)",
                            "(1, 'مرجوعي فروش نقدي', 1)"})
        conn().exec(QStringLiteral("INSERT INTO stock_in_out (code, name, company) VALUES %1").arg(QString::fromUtf8(row)));
    sales::sale_return r = return_test::sample(2, true);
    r.document.in_out = QStringLiteral("قديمي");
    ASSERT_EQ(return_test::save_new(conn(), r), 1);
    sales::sale_return_old screen(session, 1);
    auto* nature = screen.findChild<QComboBox*>(QStringLiteral("MIN_OUT"));
    ASSERT_NE(nature, nullptr);
    EXPECT_FALSE(nature->isEditable());
    QStringList listed;
    for (int i = 0; i < nature->count(); ++i) listed << nature->itemText(i);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("برگشت از فروش"), QStringLiteral("مرجوعي فروش نقدي"),
                                   QStringLiteral("قديمي")}));
    EXPECT_EQ(nature->currentText(), QStringLiteral("قديمي"));
}

// The review is the return screen read-only: every control its design lists is there, and of its
// buttons only the linked documents', the two marks and the reply's are open. Pressing, forcing
// open or typing anything else writes nothing; a mark is stored at once and the return screen
// shows it.
TEST_P(sale_return_old_test, the_review_shows_every_listed_control_and_only_its_marks_write) {
    ASSERT_EQ(return_test::save_new(conn(), return_test::sample(2, true)), 1);
    session.rights << QStringLiteral("MENU_SALE_ARTABAT_UPDATEABLE") << QStringLiteral("MENU_SALE_CONTROL_RED")
                   << QStringLiteral("MENU_SALE_CONTROL_GREEN") << QStringLiteral("MENU_AMKAN_ROYAT")
                   << QStringLiteral("MENU_SALE_SEND2AUTO");
    const QStringList before = test_db::snapshot(conn());
    {
        sales::sale_return_view view(session, 1);
        ASSERT_TRUE(view.shown());
        EXPECT_EQ(view.windowTitle(), QStringLiteral("مرجوع فاكتور فروش & فروش "));
        const QStringList names = test_db::names_in_lower_case(view);
        for (const char* name :
             {"SSTab1", "SSTab2", "mserial", "mbatel", "old_year", "mfactor", "MDATE", "person_list", "person_sale_list",
              "stock_list", "center_list", "final", "Mattach", "SSDBGrid1", "SSDBGrid3", "history", "mtakmil1",
              "mtakmil2", "mtakmil3", "mtakmil4", "mtakmil5", "mtakmil6", "mtakmil7", "mtakmil8", "mnum_barnameh",
              "mnum_distribute", "mname_driver", "mnum_gomrok", "mdate_distribute", "mcar_driver", "MPISH_PAR",
              "mdate_pool", "Label45", "MIN_OUT", "mpos", "mnasab", "SSDBGrid_auto", "label_auto", "m_save", "mpasokh",
              "ok", "not_ok", "SSCommand1", "SSCommand4", "msanad_stock", "MHASAB", "sum_amount", "sum_final",
              "sum_sum_debit", "sum_sum_credit"})
            EXPECT_EQ(names.count(QString::fromLatin1(name).toLower()), 1) << name;
        EXPECT_EQ(test_db::open_buttons(view), QStringLiteral("SSCommand1,SSCommand4,final,mnasab,mpos,not_ok,ok"));
        for (const char* mark : {"mrasmi", "mcontrol_red", "mcontrol_green"})
            EXPECT_TRUE(view.findChild<QCheckBox*>(QString::fromLatin1(mark))->isHidden()) << mark;
        // The codes stand beside their picks as locked fields; the voucher's number has no caption
        // of its own; the agent's file button and the picture's buttons are not the review's.
        for (const char* code : {"Mperson", "mperson_code", "mno_person", "mstock", "mstock_code", "mcenter",
                                 "mcenter_code", "mperson_sale", "mperson_code_sale", "mno_person_sale", "mmoein"}) {
            QLineEdit* b = view.findChild<QLineEdit*>(QString::fromLatin1(code));
            ASSERT_NE(b, nullptr) << code;
            EXPECT_FALSE(b->isHidden()) << code;
            EXPECT_TRUE(b->isReadOnly()) << code;
        }
        EXPECT_EQ(view.findChild<QPushButton*>(QStringLiteral("SSCommand7")), nullptr);
        for (QLabel* l : view.findChildren<QLabel*>()) EXPECT_NE(l->text(), QStringLiteral("سند حسابداري"));
        for (const char* b : {"mfind", "mscanner", "picture_save", "picture_delete", "mprint", "mzoom", "mclear"}) {
            auto* w = view.findChild<QPushButton*>(QString::fromLatin1(b));
            EXPECT_TRUE(w == nullptr || w->isHidden()) << b;
        }
        // The remarks read on several lines, in their frame beside the remark's picture button.
        auto* remarks = view.findChild<QPlainTextEdit*>(QStringLiteral("Mattach"));
        ASSERT_NE(remarks, nullptr);
        EXPECT_EQ(remarks->toPlainText(), QStringLiteral("مرجوعي 2"));
        EXPECT_EQ(remarks->parentWidget()->objectName(), QStringLiteral("Picture1"));
        EXPECT_NE(remarks->parentWidget()->findChild<QPushButton*>(QStringLiteral("image_nameh")), nullptr);
        view.findChild<QPushButton*>(QStringLiteral("final"))->click();  // shows the state only
        test_db::click_forced(view, {"m_update", "m_delete", "m_append", "m_cancel", "picture_save", "picture_delete",
                                     "mcontrol_red", "mcontrol_green", "mbatel"});
        EXPECT_FALSE(view.has_unsaved_edits());
        EXPECT_EQ(test_db::snapshot(conn()), before);
        view.findChild<QCheckBox*>(QStringLiteral("mpos"))->click();
        EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(u'|').toStdString();
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pos FROM sale_book WHERE serial = 1 AND no_sanad = 5")).toLongLong(), 1);
    // The marks are the review's: the return screen holds neither.
    sales::sale_return_old screen(session, 1);
    EXPECT_EQ(screen.findChild<QCheckBox*>(QStringLiteral("mpos")), nullptr);
    EXPECT_EQ(screen.findChild<QCheckBox*>(QStringLiteral("mnasab")), nullptr);
}

// The return's lines grid comes from its lines description: every member a row shows is read
// back as shown (what the screen shows it saves), and a cell of a number column that holds no
// number is refused.
TEST(sale_return_lines, every_shown_member_is_read_back_and_a_cell_that_is_no_number_is_refused) {
    sales::sale_invoice_line l = sales_test::every_member_line();
    const line_description<sales::sale_invoice_line>& described = sales::sale_return_lines();
    widgets::data_grid grid;
    grid.set_columns(described.columns());
    grid.add_row(described.row(l));
    EXPECT_EQ(grid.text(0, QStringLiteral("takhfif")), QStringLiteral("100"));
    EXPECT_EQ(grid.text(0, QStringLiteral("part_first")), QStringLiteral("P1")) << "the work cells are shown too";
    grid.set_text(0, QStringLiteral("sample2"), QStringLiteral("1"));  // the totals mark a taxed line
    sales::sale_invoice_line back;
    EXPECT_FALSE(described.read_row(&grid, 0, back));
    EXPECT_EQ(sales_test::shown_members(back), sales_test::shown_members(l));
    EXPECT_EQ(back.sample2, *core::rate::from_percent(1));

    for (const char* column : {"quantity", "carton", "fee", "amount", "takhfif", "dollar", "dollar_convert", "dabir",
                               "amtiyaz"}) {
        SCOPED_TRACE(column);
        grid.set_text(0, QString::fromLatin1(column), QStringLiteral("12x"));
        sales::sale_invoice_line typed;
        EXPECT_THROW(described.read_row(&grid, 0, typed), refusal);
        grid.clear_rows();
        grid.add_row(described.row(l));
    }
}

// The characters a typed cell of the return's lines takes at most.
TEST(sale_return_lines, typed_cells_take_their_designed_lengths) {
    const std::pair<const char*, int> limits[] = {{"part_name", 40}, {"quantity", 12}, {"carton", 4},
                                                  {"fee", 12},       {"takhfif", 12},  {"dollar", 10},
                                                  {"dollar_convert", 9}, {"dabir", 4}};
    const std::vector<widgets::grid_column> columns = sales::sale_return_lines().columns();
    for (const auto& [name, length] : limits) {
        const auto c = std::find_if(columns.begin(), columns.end(),
                                    [&](const widgets::grid_column& g) { return g.name == QString::fromLatin1(name); });
        ASSERT_NE(c, columns.end()) << name;
        EXPECT_EQ(c->max_length, length) << name;
    }
}

// A buyer whose person row is gone: the review shows the stored code with no name.
TEST_P(sale_return_old_test, the_review_shows_the_stored_code_of_a_missing_buyer) {
    ASSERT_EQ(return_test::save_new(conn(), return_test::sample(2, true)), 1);
    conn().exec(QStringLiteral("DELETE FROM file_person WHERE serial = '1001'"));
    sales::sale_return_view view(session, 1);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(view.findChild<QLineEdit*>(QStringLiteral("mperson_code"))->text(), QStringLiteral("1001"));
}

ZAVLIN_BOTH_BACKENDS(sale_return_old_test);

}  // namespace

// A print takes the stored lines of the return shown, not the grid as edited: fifteen stored
// lines warn that the sheet cannot hold them though the grid was cut down to one. The serial
// print of the listed returns warns the same way before printing, and declining stops the run.
TEST_P(sale_return_old_test, a_print_takes_the_stored_lines_and_the_serial_print_warns_first) {
    masterdata_test::create_tables(conn(), {QStringLiteral("company"), QStringLiteral("file_person_tel")});
    sales::sale_return big = return_test::sample(1);
    while (big.document.lines.size() < 15) {
        sales::sale_invoice_line l = big.document.lines.front();
        l.radif = qint64(big.document.lines.size()) + 1;
        big.document.lines.push_back(l);
    }
    ASSERT_EQ(return_test::save_new(conn(), big), 1);
    sales::sale_return_old screen(session, 1);
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->row_count(), 15);
    while (lines->row_count() > 1) lines->remove_row(1);
    said.questions.clear();
    said.answers = {false};
    screen.print_return();
    EXPECT_EQ(said.questions.size(), 1u) << "the sheet's warning " << said.messages.join(' ').toStdString()
                                         << said.errors.join(' ').toStdString();

    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
    ASSERT_NE(results, nullptr);
    ASSERT_GE(results->row_count(), 1);
    said.questions.clear();
    said.messages.clear();
    said.answers = {true, false};
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand4"))->click();
    ASSERT_EQ(said.questions.size(), 2u);
    EXPECT_TRUE(said.questions[1].startsWith(QStringLiteral(" شماره سند 1\n"))) << said.questions[1].toStdString();
    EXPECT_TRUE(said.messages.empty()) << "declined: nothing sent to the printer";
}

// On a final return, leaving the voucher or the receipt number writes the number typed at once,
// whether or not such a voucher or receipt exists yet; on a return not final nothing is written
// until a save.
TEST_P(sale_return_old_test, a_final_returns_voucher_and_receipt_numbers_are_written_on_leaving) {
    session.rights << QStringLiteral("MENU_SALE_ARTABAT_UPDATEABLE");
    ASSERT_EQ(return_test::save_new(conn(), return_test::sample(1)), 1);
    conn().exec(QStringLiteral("INSERT INTO hasab_sanad (company, paygir) VALUES (1, 12)"));
    auto stored = [&](const char* column) {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM sale_book WHERE no_sanad IN (5, 7) AND serial = 1")
                        .arg(QString::fromLatin1(column)))
            .toString();
    };
    for (const bool final : {false, true}) {
        SCOPED_TRACE(final ? "final" : "not final");
        conn().exec(QStringLiteral("UPDATE sale_book SET final = ?, hasab = 0, sanad_stock = 0 WHERE no_sanad IN "
                                   "(5, 7) AND serial = 1"),
                    {final ? 1 : 0});
        sales::sale_return_old screen(session, 1);
        // The finality button shows the return's state: picture 2 when final, 3 otherwise.
        EXPECT_EQ(screen.findChild<QPushButton*>(QStringLiteral("final"))->property("image_number").toInt(),
                  final ? 2 : 3);
        for (const auto& [name, typed, column] :
             {std::tuple{"MHASAB", "12", "hasab"}, std::tuple{"msanad_stock", "34", "sanad_stock"}}) {
            box(screen, name)->setText(QString::fromLatin1(typed));
            emit box(screen, name)->editingFinished();
            EXPECT_EQ(stored(column), final ? QString::fromLatin1(typed) : QStringLiteral("0")) << name;
        }
        said.messages.clear();
        box(screen, "MHASAB")->setText(QStringLiteral("99"));
        emit box(screen, "MHASAB")->editingFinished();
        EXPECT_EQ(stored("hasab"), final ? QStringLiteral("99") : QStringLiteral("0"));
        EXPECT_TRUE(said.messages.empty()) << said.messages.join(u'|').toStdString();
        // The review writes them back the same way.
        sales::sale_return_view view(session, 1);
        box(view, "msanad_stock")->setText(QStringLiteral("56"));
        emit box(view, "msanad_stock")->editingFinished();
        EXPECT_EQ(stored("sanad_stock"), final ? QStringLiteral("56") : QStringLiteral("0"));
    }
}

// Opened from the cartable on its referral, the review records the viewing and sends the answer
// with the return's serial right after the words that name it.
// On the review the rows of the lines and of the additions are deleted at once, without a
// question, and the totals follow; the additions take typing; the dates take no focus. Opened by
// another screen while the cartable stands on a row about the same return, the review answers it.
TEST_P(sale_return_old_test, the_review_deletes_rows_at_once_and_answers_the_cartables_row_about_it) {
    for (const char* t : {"dabir_carbar_control", "dabir_inbox", "dabir_auto_arja", "dabir_adari"})
        if (!conn().table_exists(QString::fromLatin1(t))) masterdata_test::create_tables(conn(), {QString::fromLatin1(t)});
    ASSERT_EQ(return_test::save_new(conn(), return_test::sample(2, true)), 1);
    const QStringList before = test_db::snapshot(conn());
    {
        sales::sale_return_view view(session, 1);
        view.show();
        ASSERT_TRUE(view.shown());
        // The stored additions alone: no blank row to choose another in.
        EXPECT_EQ(view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"))->row_count(),
                  int(return_test::sample(2, true).document.additions.size()));
        for (const auto& [grid, typed] : {std::pair{"SSDBGrid1", "quantity"}, std::pair{"SSDBGrid3", "amount"}}) {
            SCOPED_TRACE(grid);
            auto* g = view.findChild<widgets::data_grid*>(QString::fromLatin1(grid));
            const int rows = g->row_count();
            ASSERT_GT(rows, 0);
            const QModelIndex cell = g->model()->index(0, g->column_index(QString::fromLatin1(typed)));
            EXPECT_TRUE(g->model()->flags(cell) & Qt::ItemIsEditable);
            g->selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QCoreApplication::sendEvent(g, &del);
            EXPECT_EQ(g->row_count(), rows - 1);
        }
        EXPECT_TRUE(said.questions.isEmpty());
        for (const char* date : {"MDATE", "mdate_distribute", "mdate_pool"})
            EXPECT_EQ(view.findChild<QWidget*>(QString::fromLatin1(date))->focusPolicy(), Qt::NoFocus) << date;
    }
    EXPECT_EQ(test_db::snapshot(conn()), before);

    sales::register_return_screens();
    current_session() = session;
    conn().exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, company, no, pasokh, girandeh, faras, mozoh) "
                               "VALUES (5, 1, 1, '25', '', 'كاربر', 'فرستنده', 'بررسي')"));
    for (const qint64 about : {qint64(1), qint64(2)}) {
        const cartable_link::item row = test_db::referral_to_answer(25, 5, about, QStringLiteral("مرجوع فروش"));
        cartable_link::set_selection_source([row] { return std::optional<cartable_link::item>(row); });
        std::unique_ptr<QWidget> view(screen_registry::create_on(QStringLiteral("sale_return_view"), 1));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("m_save"))->isEnabled(), about == 1) << about;
    }
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = 'رويت'")), 1);
    cartable_link::set_selection_source({});
    current_session() = session_state{};
}

TEST_P(sale_return_old_test, the_review_logs_its_viewing_and_answer_with_the_serial_after_the_words) {
    for (const char* t : {"dabir_carbar_control", "dabir_inbox", "dabir_auto_arja", "dabir_adari"})
        if (!conn().table_exists(QString::fromLatin1(t))) masterdata_test::create_tables(conn(), {QString::fromLatin1(t)});
    ASSERT_EQ(return_test::save_new(conn(), return_test::sample(2, true)), 1);
    conn().exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, company, no, pasokh, girandeh, faras, mozoh) "
                               "VALUES (5, 1, 1, '25', '', 'كاربر', 'فرستنده', 'بررسي')"));
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (no, daftar_num, inbox, company, mahal, faras, pasokh, ok) "
                               "VALUES (25, 1, 5, 1, 'كاربر', 'فرستنده', '', 0)"));
    const cartable_link::item referral = test_db::referral_to_answer(25, 5, 1, QStringLiteral("مرجوع فروش"));
    // The cartable is open to take the answer.
    std::pair<qint64, QString> marked;
    cartable_link::set_answer_listener([&](qint64 inbox, const QString& answer) { marked = {inbox, answer}; });
    sales::sale_return_view view(session, 1, referral);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = ? AND attach = ?"),
                    {QStringLiteral("رويت"), QStringLiteral(" مرجوع فروش به شماره سريال 1 ارجاع شده از فرستنده")}),
              1);
    view.findChild<QCheckBox*>(QStringLiteral("ok"))->click();
    view.findChild<QPushButton*>(QStringLiteral("m_save"))->click();
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = ? AND attach = ?"),
                    {QStringLiteral("پاسخ"),
                     QStringLiteral(" فاکتور مرجوعي فروش به شماره سريال 1 ارسال شده از فرستنده")}),
              1)
        << (said.errors + said.messages).join(u'|').toStdString();
    EXPECT_EQ(marked.first, 5);
    cartable_link::set_answer_listener({});
}
