// The additions and deductions list on SQLite and PostgreSQL: the checks of an item's fields,
// the first item under "001", tax shares that must add up, duplicate names, accounts that must
// take detail accounts, an item a document uses (named in the message, its name, kind,
// percentage and amount kept), and the delete with its activity rows on both sides.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "library/scripted_prompts.h"
#include "platform/widgets/lookup_combo.h"
#include "library/lookup_stamp_queries.h"
#include "salesmgmt/add_menu_screen.h"
#include "salesmgmt/add_menu_store.h"
#include "test_db.h"

namespace {

using salesmgmt::add_menu;

TEST(add_menu_check, fields_are_refused_in_order_with_their_control) {
    struct field_case {
        const char* percent;
        qint64 amount;
        int no_add;
        bool arzesh;
        const char *z24, *z36;
        QString message, focus;
    };
    const QString sum = QStringLiteral(" جمع ضريب ماليات و عوارض بايد با ضريب درصد برابر باشد ");
    for (const field_case& c : std::vector<field_case>{
             {"6", 0, 0, false, "0", "0", QStringLiteral(" نوع ( كاهنده / افزاينده ) مشخص نشده است . "), QStringLiteral("mno1")},
             {"6", 100, 1, false, "0", "0", QStringLiteral(" درصد و مبلغ هر دو  وارد شده است . "), QStringLiteral("mpercent_add")},
             {"0", 0, 1, true, "0", "0", QStringLiteral(" بايد ضريب درصد مشخص گردد "), QStringLiteral("mpercent_add")},
             {"6", 0, 1, true, "2.4", "3", sum, QStringLiteral("mzarib24")},
             {"6", 0, 1, true, "2.4", "3.6", QString(), QString()},
             {"0", 0, 2, false, "0", "0", QString(), QString()}}) {  // neither percentage nor amount
        add_menu m;
        m.name = QStringLiteral("عوارض");
        m.no_add = c.no_add;
        m.percent_add = *core::rate::parse(QString::fromLatin1(c.percent));
        m.num_add = core::money::from_rials(c.amount);
        m.arzesh = c.arzesh;
        m.zarib24 = *core::rate::parse(QString::fromLatin1(c.z24));
        m.zarib36 = *core::rate::parse(QString::fromLatin1(c.z36));
        try {
            salesmgmt::check_add_menu(m);
            EXPECT_TRUE(c.message.isEmpty()) << c.message.toStdString();
        } catch (const refusal& r) {
            EXPECT_EQ(r.message(), c.message);
            EXPECT_EQ(r.focus(), c.focus);
        }
    }
}

class add_menu_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        db::connection& c = conn();
        masterdata_test::create_tables(
            c, {QStringLiteral("sale_add_menus"), QStringLiteral("sale_sanad_add_menus"), QStringLiteral("sale_book"),
                QStringLiteral("hasab_hasab"), QStringLiteral("file_person"), QStringLiteral("sale_carbar_control"),
                QStringLiteral("kharid_carbar_control"), QStringLiteral("tables_status")});
        c.exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, taf_ok, active, company) VALUES"
                              " ('6101', 'عوارض', 4, 1, 1, 1), ('6102', 'ماليات', 4, 0, 1, 1), ('90001', 'شهرداري', 5, 0, 1, 1)"));
        session.conn = &c;
        session.company = 1;
        session.user_serial = 1;
        session.user_name = QStringLiteral("كاربر");
        session.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")};
    }
    template <class W>
    W* field(QWidget& w, const char* name) {
        return w.findChild<W*>(QString::fromLatin1(name));
    }
    session_state session;
    scripted_prompts said;
};

TEST_P(add_menu_test, items_are_numbered_checked_and_kept_when_documents_use_them) {
    db::connection& c = conn();
    salesmgmt::add_menu_screen screen(session);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);

    // The first item gets "001"; an amount typed with separators is stored as the number.
    screen.button("m_append")->click();
    field<QLineEdit>(screen, "mname")->setText(QStringLiteral("حمل"));
    field<QRadioButton>(screen, "mno2")->setChecked(true);
    field<QLineEdit>(screen, "mnum_add")->setText(QStringLiteral("15,000"));
    screen.button("m_update")->click();
    EXPECT_EQ(screen.stored_code(), QStringLiteral("001"));
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_add_menus"),
                                     QStringLiteral("serial = '001' AND num_add = 15000 AND mabna = 1 AND mabna_takhfif = 2")),
              1);
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("kharid_carbar_control"), QStringLiteral("attach = ?"),
                                     {QStringLiteral(" كسور و اضافات به شماره 001 و نام حمل")}),
              1);

    // A second item under a taken name is refused; a tax item with a ledger account that takes
    // no detail account is refused on its row.
    screen.button("m_append")->click();
    field<QLineEdit>(screen, "mname")->setText(QStringLiteral("حمل"));
    field<QRadioButton>(screen, "mno2")->setChecked(true);
    screen.button("m_update")->click();
    ASSERT_FALSE(said.messages.empty());
    EXPECT_EQ(said.messages.back(), QStringLiteral(" نام عوارض قبلا ثبت شده است \r\rامکان ثبت عوارض با نامهاي تکراري وجود ندارد"));
    field<QLineEdit>(screen, "mname")->setText(QStringLiteral("ارزش افزوده"));
    field<QCheckBox>(screen, "marzesh")->setChecked(true);
    field<QLineEdit>(screen, "mpercent_add")->setText(QStringLiteral("9"));
    field<QLineEdit>(screen, "mzarib24")->setText(QStringLiteral("3"));
    field<QLineEdit>(screen, "mzarib36")->setText(QStringLiteral("6"));
    field<widgets::lookup_combo>(screen, "moein_list1")->setEditText(QStringLiteral("6102"));
    field<widgets::lookup_combo>(screen, "taf_list1")->setEditText(QStringLiteral("90001"));
    screen.button("m_update")->click();
    EXPECT_EQ(said.messages.back(), QStringLiteral(" کد حساب معين بايد تفصيلي پذير باشد \r\r ثبت امکان پذير نميباشد "));
    field<widgets::lookup_combo>(screen, "moein_list1")->setEditText(QStringLiteral("6101"));
    screen.button("m_update")->click();
    EXPECT_EQ(screen.stored_code(), QStringLiteral("002"));
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_add_menus"),
                                     QStringLiteral("serial = '002' AND arzesh = 1 AND moein1 = '6101' AND taf1 = '90001'")),
              1);

    // An invoice applies item 001: the delete is refused naming it, and a save keeps its name and
    // amount while the remark changes.
    c.exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, factor, date) VALUES (1, 7, 1, 7, '1403/02/01')"));
    c.exec(QStringLiteral("INSERT INTO sale_sanad_add_menus (factor, serial, no_sanad, amount, company) VALUES (7, '001', 1, 15000, 1)"));
    screen.button("m_first")->click();
    ASSERT_EQ(screen.stored_code(), QStringLiteral("001"));
    screen.button("m_delete")->click();
    EXPECT_EQ(said.messages.back(), QStringLiteral(" كد كسور و اضافات در اسناد فروش داراي گردش ميباشد \r\r فاكتور فروش شماره 7"));
    field<QLineEdit>(screen, "mname")->setText(QStringLiteral("كرايه"));
    field<QLineEdit>(screen, "mnum_add")->setText(QStringLiteral("20000"));
    field<QLineEdit>(screen, "mattach")->setText(QStringLiteral("با بارنامه"));
    said.answers = {true};
    screen.button("m_update")->click();
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_add_menus"),
                                     QStringLiteral("serial = '001' AND name = ? AND num_add = 15000 AND attach = ?"),
                                     {QStringLiteral("حمل"), QStringLiteral("با بارنامه")}),
              1);

    // Once no document uses it, item 002 (the highest) is deleted and item 001 shows.
    screen.button("m_last")->click();
    said.answers = {true};
    screen.button("m_delete")->click();
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_add_menus")), 1);
    EXPECT_EQ(screen.stored_code(), QStringLiteral("001"));
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ?"),
                                     {QStringLiteral("حذف")}),
              1);
    // The saves and the delete leave the table stamps alone.
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("tables_status")), 0);
}

TEST_P(add_menu_test, a_new_item_takes_the_code_after_the_highest_stored_one) {
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, no_add, company) VALUES ('009', 'الف', 1, 1),"
                          " ('010', 'ب', 2, 1), ('001', 'ديگر', 1, 2)"));
    // The store writes, deletes included, only for a user with an edit right, whatever the screen
    // allowed: the delete rights alone let a user neither save nor delete.
    add_menu m;
    m.name = QStringLiteral("ج");
    m.no_add = 1;
    salesmgmt::add_menu_store reader(
        c, 1, rights_guard({QStringLiteral("MENU_SALE_DELETEABLE"), QStringLiteral("MENU_KHARID_DELETEABLE")}));
    EXPECT_THROW(reader.save_new(m, {1, QStringLiteral("كاربر")}), refusal);
    EXPECT_THROW(reader.remove(QStringLiteral("009"), QStringLiteral("الف"), {1, QStringLiteral("كاربر")}), refusal);
    EXPECT_EQ(reader.last_code(), QStringLiteral("010"));
    EXPECT_EQ(reader.first_code(), QStringLiteral("009"));
    salesmgmt::add_menu_store store(c, 1, rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")}));
    EXPECT_EQ(store.save_new(m, {1, QStringLiteral("كاربر")}), QStringLiteral("011"));
    EXPECT_EQ(store.last_code(), QStringLiteral("011"));
    EXPECT_EQ(store.previous_code(QStringLiteral("011")), QStringLiteral("010"));
    // The purchase edit right serves as well as the sales one, in the store and on the screen.
    salesmgmt::add_menu_store buyer(c, 1, rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE")}));
    EXPECT_EQ(buyer.save_new(m, {1, QStringLiteral("كاربر")}), QStringLiteral("012"));
    EXPECT_NO_THROW(buyer.remove(QStringLiteral("012"), QStringLiteral("ج"), {1, QStringLiteral("كاربر")}));
    EXPECT_EQ(buyer.last_code(), QStringLiteral("011"));
    {
        // Without either edit right the screen is read-only, whatever delete right the user holds.
        session.rights = {QStringLiteral("MENU_SALE_DELETEABLE"), QStringLiteral("MENU_KHARID_DELETEABLE")};
        salesmgmt::add_menu_screen reading(session);
        ASSERT_EQ(reading.mode(), record_screen::screen_mode::shown);
        for (const char* name : {"m_append", "m_update", "m_cancel", "m_delete"})
            EXPECT_FALSE(reading.button(name)->isEnabled()) << name;
        EXPECT_TRUE(reading.button("m_first")->isEnabled());
    }
    session.rights = {QStringLiteral("MENU_KHARID_UPDATEABLE")};
    salesmgmt::add_menu_screen screen(session);
    EXPECT_TRUE(screen.button("m_append")->isEnabled());
    EXPECT_TRUE(screen.button("m_delete")->isEnabled());
    // While a new item is entered the list tab cannot be opened; afterwards it can.
    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    screen.button("m_append")->click();
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    screen.button("m_cancel")->click();
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentIndex(), 1);
    tabs->setCurrentIndex(0);
    // A stored item that another user deleted is not written again in place.
    m.serial = QStringLiteral("005");
    EXPECT_FALSE(store.save_existing(m, {1, QStringLiteral("كاربر")}));

    // The fixed amount is typed plain in up to 9 characters and shown grouped in up to 11.
    auto* amount = field<QLineEdit>(screen, "mnum_add");
    amount->setText(QStringLiteral("1,234,567"));
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(amount, &in);
    EXPECT_EQ(amount->text(), QStringLiteral("1234567"));
    EXPECT_EQ(amount->maxLength(), 9);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(amount, &out);
    EXPECT_EQ(amount->text(), QStringLiteral("1,234,567"));
    EXPECT_EQ(amount->maxLength(), 11);
    // The captions of the percentage and the amount; the remarks box is on the item tab, where a
    // remark is typed, and the four fixed basis boxes are out of sight.
    QStringList captions;
    for (const QLabel* l : screen.findChildren<QLabel*>()) captions << l->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("در صد")));
    EXPECT_TRUE(captions.contains(QStringLiteral("مبلغ ثابت")));
    EXPECT_TRUE(field<QWidget>(screen, "mattach")->isVisibleTo(&screen));
    for (const char* name : {"mabna1", "mabna2", "mabna_takhfif1", "mabna_takhfif2"})
        EXPECT_FALSE(field<QWidget>(screen, name)->isVisibleTo(&screen)) << name;

    // The ledger list says whether an account takes a detail account; the detail list is by name.
    c.exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, taf_ok, active, company) VALUES"
                          " ('90000', 'ي آخر', 5, 0, 1, 1)"));
    update_tables_status(c, QStringLiteral("hasab_taf"), 1);  // as the account's save does
    salesmgmt::add_menu_screen fresh(session);
    auto* ledger = field<widgets::lookup_combo>(fresh, "moein_list");
    auto* detail = field<widgets::lookup_combo>(fresh, "taf_list");
    ASSERT_TRUE(ledger && detail);
    EXPECT_EQ(ledger->list().column(QStringLiteral("number"))->caption, QStringLiteral("معين"));
    EXPECT_EQ(detail->list().column(QStringLiteral("number"))->caption, QStringLiteral("تفصيلي"));
    QStringList yes_no;
    for (int i = 0; i < ledger->list().rowCount(); ++i)
        yes_no << ledger->list().shown_text(i, ledger->rows().column_index(QStringLiteral("taf_ok")));
    EXPECT_EQ(yes_no, (QStringList{QStringLiteral("بله"), QStringLiteral("خير")}));
    QStringList details;
    for (int i = 0; i < detail->list().rowCount(); ++i) details << detail->rows().text_at(i, detail->rows().column_index(QStringLiteral("number"))).trimmed();
    EXPECT_EQ(details, (QStringList{QStringLiteral("90001"), QStringLiteral("90000")}));
}

// An account code typed by hand passes only as the code last taken from the list or loaded with
// the item, even when the list holds it; with no item the tax and return accounts and the basis
// boxes keep what they showed.
TEST_P(add_menu_test, account_codes_pass_as_taken_from_the_list_or_loaded) {
    db::connection& c = conn();
    c.exec(
        QStringLiteral("INSERT INTO sale_add_menus (serial, name, no_add, moein, moein2, company) VALUES"
                       " ('001', 'عوارض', 1, '6101', '6102', 1)"));
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    salesmgmt::add_menu_screen screen(session);
    ASSERT_EQ(screen.stored_code(), QStringLiteral("001"));
    const auto type = [](widgets::lookup_combo* box, const QString& text) {
        box->lineEdit()->setText(text);
        box->lineEdit()->setModified(true);
        emit box->lineEdit()->textEdited(text);
    };
    struct typed_case {
        const char* box;
        QString text;
        bool passes;
    };
    auto* ledger = field<widgets::lookup_combo>(screen, "moein_list");
    auto* returns = field<widgets::lookup_combo>(screen, "moein_list2");
    for (const typed_case& t :
         {typed_case{"moein_list", QStringLiteral("6101"), true},   // loaded with the item
          typed_case{"moein_list", QStringLiteral("6102"), false},  // listed, never taken
          typed_case{"moein_list2", QStringLiteral("6102"), true},
          typed_case{"moein_list2", QStringLiteral("6101"), false},
          typed_case{"taf_list", QStringLiteral("90001"), false}, typed_case{"taf_list", QString(), true}}) {
        SCOPED_TRACE(std::string(t.box) + " " + t.text.toStdString());
        auto* box = field<widgets::lookup_combo>(screen, t.box);
        said.messages.clear();
        type(box, t.text);
        EXPECT_EQ(box->leave(), t.passes);
        EXPECT_EQ(said.messages, t.passes ? QStringList() : QStringList{invalid});
    }
    // Taken from the list, the code passes and stays the one to type.
    int row = -1;
    for (int i = 0; i < ledger->rows().record_count(); ++i)
        if (ledger->rows().value_at(i, QStringLiteral("number")).toString().trimmed() == u"6102") row = i;
    ASSERT_GE(row, 0);
    ledger->setCurrentIndex(row);
    emit ledger->activated(row);
    EXPECT_TRUE(ledger->leave());
    type(ledger, QStringLiteral("6101"));
    EXPECT_FALSE(ledger->leave());
    type(ledger, QStringLiteral("6102"));
    EXPECT_TRUE(ledger->leave());

    type(returns, QStringLiteral("6102"));
    ASSERT_TRUE(returns->leave());
    field<QCheckBox>(screen, "mabna_takhfif1")->setChecked(true);
    screen.empty_file();
    EXPECT_EQ(ledger->currentText(), QString());
    EXPECT_EQ(returns->currentText(), QStringLiteral("6102"));
    EXPECT_TRUE(field<QCheckBox>(screen, "mabna_takhfif1")->isChecked());
    EXPECT_EQ(field<QLineEdit>(screen, "mname")->text(), QString());
}

ZAVLIN_BOTH_BACKENDS(add_menu_test);

}  // namespace
