// The pro-forma screen driven offscreen on both back-ends: one pro-forma typed, an unknown buyer
// code refused, the save refused without a buyer, then saved, shown again and deleted.

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QDialog>
#include <QImage>
#include <QBuffer>
#include <QFile>
#include <QTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "../documents/sale_proforma_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "every_member_line.h"
#include "grid_typing.h"
#include "library/line_description.h"
#include "library/lookup_stamp_queries.h"
#include "library/refusal.h"
#include "library/scripted_prompts.h"
#include "header_click.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/grid_layout_file.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/picture_panel.h"
#include "sales/sale_pish_exchange_screens.h"
#include "sales/sale_pish_final.h"
#include "sales/sale_proforma_grids.h"
#include "sales/sale_sanad_pish.h"
#include "sales/sale_sanad_pish_view.h"
#include "platform/widgets/lookup_combo.h"
#include <QLabel>
#include "test_db.h"

using masterdata_test::count;
using test_db::edit_cell;

namespace {

const QString invalid_code = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
const QString no_buyer = QStringLiteral("نام خريدار وارد نشده است ....  ثبت امكان پذير نيست");

class sale_sanad_pish_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        proforma_test::prepare_company(conn());
        conn().exec(QStringLiteral("UPDATE sale_add_menus SET no_add = 1"));  // the tax is an addition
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
    session_state session;
    scripted_prompts said;
};

// The pro-forma's lines grid comes from its lines description: every member a row shows, the
// tax shares the totals write included, is read back as shown; a number cell that holds no number
// is refused; a currency kind and rate count only on a line with a currency amount.
TEST(proforma_lines, every_shown_member_is_read_back_and_a_cell_that_is_no_number_is_refused) {
    sales::sale_invoice_line l = sales_test::every_member_line();
    l.dabir = 0;  // the pro-forma has no correspondence or score cells
    l.no_dabir.clear();
    l.amtiyaz = 0;
    l.takhfif_s = core::money::from_rials(40);
    l.sum_arzesh = core::money::from_rials(90);
    l.sum_arzesh1 = core::money::from_rials(30);
    l.sum_arzesh2 = core::money::from_rials(60);
    const line_description<sales::sale_invoice_line>& described = sales::proforma_lines();
    widgets::data_grid grid;
    grid.set_columns(sales::proforma_line_columns(QStringLiteral("ظرف"), QStringLiteral("سريال")));
    ASSERT_EQ(grid.column_count(), 25);
    EXPECT_EQ(grid.column(QStringLiteral("dish")).caption, QStringLiteral("ظرف"));
    grid.add_row(described.row(l));
    grid.set_text(0, QStringLiteral("sample1"), QStringLiteral("30"));  // the totals write the two
    grid.set_text(0, QStringLiteral("sample2"), QStringLiteral("9"));
    sales::sale_invoice_line back;
    EXPECT_FALSE(described.read_row(&grid, 0, back));
    EXPECT_EQ(sales_test::shown_members(back), sales_test::shown_members(l));
    EXPECT_EQ(back.takhfif_s.rials(), 40);
    EXPECT_EQ(back.sum_arzesh.rials(), 90);
    EXPECT_EQ(back.sum_arzesh1.rials(), 30);
    EXPECT_EQ(back.sum_arzesh2.rials(), 60);
    EXPECT_EQ(back.sample1.rials(), 30);
    EXPECT_EQ(back.sample2, *core::rate::from_percent(9));

    for (const char* column : {"quantity", "carton", "fee", "amount", "takhfif_s", "takhfif", "dollar",
                               "dollar_convert"}) {
        SCOPED_TRACE(column);
        grid.set_text(0, QString::fromLatin1(column), QStringLiteral("12x"));
        sales::sale_invoice_line typed;
        EXPECT_THROW(described.read_row(&grid, 0, typed), refusal);
        grid.clear_rows();
        grid.add_row(described.row(l));
    }

    // With no currency amount the typed currency kind and rate stay as typed.
    grid.set_text(0, QStringLiteral("dollar"), QString());
    sales::sale_invoice_line no_currency;
    described.read_row(&grid, 0, no_currency);
    EXPECT_EQ(no_currency.no_dollar, l.no_dollar);
    EXPECT_EQ(no_currency.dollar_convert, l.dollar_convert);
}

TEST_P(sale_sanad_pish_test, the_finalising_form_by_serials) {
    for (int seed = 1; seed <= 3; ++seed) proforma_test::save_new(conn(), proforma_test::sample(seed));
    sales::sale_pish_final form(session, true);
    EXPECT_EQ(form.objectName(), QStringLiteral("sale_pish_final_number"));
    auto* from = form.findChild<QLineEdit*>(QStringLiteral("text3"));
    auto* to = form.findChild<QLineEdit*>(QStringLiteral("text4"));
    ASSERT_TRUE(from && to);
    EXPECT_EQ(from->text(), QStringLiteral("1"));
    EXPECT_EQ(to->text(), QStringLiteral("3"));
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("0"));
    to->setText(QStringLiteral("2"));
    form.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    ASSERT_EQ(said.notices.size(), 1);
    EXPECT_EQ(said.notices.back(), QStringLiteral(" قطعي نمودن انجام گرديد "));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 3 AND final = 1")), 2);
}

TEST_P(sale_sanad_pish_test, the_listed_final_proformas_become_goods_requests_and_invoices) {
    for (int seed = 1; seed <= 3; ++seed) proforma_test::save_new(conn(), proforma_test::sample(seed));
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad = 3 AND serial <> 2"));
    session.rights << QStringLiteral("MENU_SALE_SANAD");
    sales::sale_sanad_pish screen(session);
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
    ASSERT_NE(results, nullptr);
    screen.findChild<QCheckBox*>(QStringLiteral("check_final"))->click();
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    ASSERT_TRUE(said.messages.empty()) << said.messages.join(' ').toStdString();
    ASSERT_EQ(results->row_count(), 2);
    EXPECT_EQ(results->text(1, QStringLiteral("serial")), QStringLiteral("3"));
    EXPECT_EQ(results->text(0, QStringLiteral("person_name")), QStringLiteral("نمونه خريدار"));
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid5"));
    EXPECT_EQ(lines->row_count(), 2);

    // The pair's other box unticks it; the list then holds the one non-final pro-forma.
    screen.findChild<QCheckBox*>(QStringLiteral("check_unfinal"))->click();
    EXPECT_FALSE(screen.findChild<QCheckBox*>(QStringLiteral("check_final"))->isChecked());
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    ASSERT_EQ(results->row_count(), 1);
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand18"))->click();
    ASSERT_FALSE(said.messages.empty());
    EXPECT_EQ(said.messages.back(), QStringLiteral(" پيش فاكتور فروش غير قطعي ميباشد \r\r صدور درخواست کالا امكان پذير نميباشد شماره سريال 2"));

    screen.findChild<QCheckBox*>(QStringLiteral("check_final"))->click();
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    said.messages.clear();
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand18"))->click();
    ASSERT_FALSE(said.notices.empty()) << said.messages.join(' ').toStdString() << said.errors.join(' ').toStdString();
    EXPECT_EQ(said.notices.back(), QStringLiteral(" درخواست کالا در انبارداري صادر گرديد "));
    EXPECT_EQ(count(conn(), QStringLiteral("stock_request")), 2);
    // The invoices take the item from a final receipt of the pro-formas' warehouse.
    conn().exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, stock, final, batel, company) VALUES "
                               "(1, 1, '1', 1, 0, 1)"));
    conn().exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, part, i_quantity, o_quantity, "
                               "quantity, company) VALUES (1, 1, 'P', 100, 0, 100, 1)"));
    results->set_current(1, QStringLiteral("serial"));
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand1"))->click();
    ASSERT_EQ(said.notices.size(), 2) << said.messages.join(' ').toStdString() << said.errors.join(' ').toStdString();
    EXPECT_EQ(said.notices.back(), QStringLiteral(" فاكتور فروش صادر گرديد "));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 1")), 2);
    // The list is back on its first row, the screen on the last pro-forma converted.
    EXPECT_EQ(results->current_row(), 0);
    EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("mserial"))->text(), QStringLiteral("3"));
}

// The term and agent captions follow the company's settings on the entry screen, its search tab
// and the review; the clear button empties the filters but keeps the build-serial range.
TEST_P(sale_sanad_pish_test, captions_follow_the_settings_and_clearing_keeps_the_build_serials) {
    proforma_test::save_new(conn(), proforma_test::sample(1));
    conn().exec(
        QStringLiteral("UPDATE sale_setup SET takmil11 = 'شرايط پرداخت', takmil71 = 'بازارياب', "
                       "takmil101 = 'ويزيتور'"));
    sales::sale_sanad_pish screen(session);
    auto caption = [](QWidget& w, const char* name) {
        auto* l = w.findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    };
    EXPECT_EQ(caption(screen, "mtakmil1"), QStringLiteral("شرايط پرداخت"));
    EXPECT_EQ(caption(screen, "mtakmil7"), QStringLiteral("بازارياب"));
    EXPECT_EQ(caption(screen, "mtakmil71"), QStringLiteral("بازارياب"));
    EXPECT_EQ(caption(screen, "mtakmil101"), QStringLiteral("ويزيتور"));
    EXPECT_EQ(caption(screen, "mtakmil2"), QString());  // a blank setting leaves the label empty
    EXPECT_EQ(caption(screen, "mtakmil8"), QString());
    sales::sale_sanad_pish_view review(session, 1);
    EXPECT_EQ(caption(review, "mtakmil7"), QStringLiteral("بازارياب"));
    EXPECT_EQ(caption(review, "mtakmil10"), QStringLiteral("ويزيتور"));

    box(screen, "mlot1")->setText(QStringLiteral("5"));
    box(screen, "mattach1")->setText(QStringLiteral("چيزي"));
    screen.findChild<QCheckBox*>(QStringLiteral("without_money"))->setChecked(true);
    screen.findChild<QPushButton*>(QStringLiteral("m_undo"))->click();
    EXPECT_EQ(box(screen, "mlot1")->text(), QStringLiteral("5"));
    EXPECT_TRUE(box(screen, "mattach1")->text().isEmpty());
    EXPECT_FALSE(screen.findChild<QCheckBox*>(QStringLiteral("without_money"))->isChecked());
    EXPECT_TRUE(said.messages.empty()) << said.messages.join(' ').toStdString();
}

// The search's lines grid shows the line's two properties under the stock settings' captions,
// its production date and build serial; a wrong date in the search is said once.
TEST_P(sale_sanad_pish_test, the_search_lists_the_lines_properties_and_says_a_wrong_date_once) {
    proforma_test::save_new(conn(), proforma_test::sample(1));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET dish = 'جعبه', dish_serial = 'ک12', tolid_date = '1403/01/05', "
                               "lot_number = 'L7' WHERE no_sanad = 3 AND radif = 1"));
    conn().exec(QStringLiteral("DELETE FROM stock_setup WHERE company = 1"));
    conn().exec(QStringLiteral("INSERT INTO stock_setup (company, dish_name, dish_name2) VALUES (1, 'بسته', 'رنگ')"));
    sales::sale_sanad_pish screen(session);
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid5"));
    ASSERT_GE(lines->row_count(), 1) << said.messages.join(' ').toStdString() << said.errors.join(' ').toStdString();
    const std::pair<const char*, QString> shown[] = {{"dish", QStringLiteral("جعبه")},
                                                     {"dish_serial", QStringLiteral("ک12")},
                                                     {"tolid_date", QStringLiteral("1403/01/05")},
                                                     {"lot_number", QStringLiteral("L7")}};
    for (const auto& [column, value] : shown) EXPECT_EQ(lines->text(0, QString::fromLatin1(column)).trimmed(), value) << column;
    EXPECT_EQ(lines->column(QStringLiteral("dish")).caption, QStringLiteral("بسته"));
    EXPECT_EQ(lines->column(QStringLiteral("dish_serial")).caption, QStringLiteral("رنگ"));

    // The date check's message is a dialog of its own: each one shown is counted and closed.
    int shown_dialogs = 0;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++shown_dialogs;
            d->reject();
        }
    });
    closer.start();
    auto* from = screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"));
    const qsizetype said_before = said.messages.size();
    from->clear_date();
    from->setCursorPosition(0);
    for (QChar ch : QStringLiteral("14031340")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(from, &key);
    }
    ASSERT_EQ(from->date_text(), QStringLiteral("1403/13/40"));
    from->leave();
    closer.stop();
    // Said once, in the message dialog or through the screen's prompts.
    EXPECT_EQ(shown_dialogs + (said.messages.size() - said_before), 1) << said.messages.join(' ').toStdString();
}

// The sellers list beside the lines holds, when it opens, the persons with a price recorded for the
// current line's item; with no line it holds nothing.
TEST_P(sale_sanad_pish_test, the_sellers_list_follows_the_current_lines_item) {
    proforma_test::save_new(conn(), proforma_test::sample(1));
    conn().exec(
        QStringLiteral("INSERT INTO file_person_part (serial, part, attach, fee, company) VALUES "
                       "('1001', 'P', 'تحويل فوري', 950, 1), ('1001', 'Q', '', 10, 1)"));
    sales::sale_sanad_pish screen(session);
    auto* sellers = screen.findChild<widgets::lookup_combo*>(QStringLiteral("part_list_person"));
    ASSERT_NE(sellers, nullptr);
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_GT(lines->row_count(), 0);
    lines->set_current(0, QStringLiteral("part"));
    emit sellers->opened();
    ASSERT_EQ(sellers->rows().record_count(), 1);
    EXPECT_EQ(sellers->rows().value_at(0, QStringLiteral("person")).toString().trimmed(), QStringLiteral("1001"));
    EXPECT_EQ(sellers->rows().value_at(0, QStringLiteral("person_name")).toString(), QStringLiteral("نمونه خريدار"));
    EXPECT_EQ(sellers->rows().value_at(0, QStringLiteral("fee")).toLongLong(), 950);
}

TEST_P(sale_sanad_pish_test, a_proforma_typed_saved_shown_and_deleted) {
    sales::sale_sanad_pish screen(session);
    screen.button("m_append")->click();
    // The company's first pro-forma starts undated (there is no latest one to take the date of).
    auto* date = screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"));
    EXPECT_EQ(date->date_text(), QStringLiteral("    /  /  "));
    date->set_date_text(QStringLiteral("1403/05/20"));
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(lines, nullptr);
    edit_cell(lines, 0, "part", QStringLiteral("P"));
    edit_cell(lines, 0, "quantity", QStringLiteral("3"));
    edit_cell(lines, 0, "fee", QStringLiteral("1000"));
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")), QStringLiteral("3000"));
    emit lines->left();  // the user moves on to the boxes: the totals follow the lines
    box(screen, "mplace_pish")->setText(QStringLiteral("انبار"));

    // A buyer code that names nobody is refused as the box is left.
    box(screen, "mperson_code")->setText(QStringLiteral("9999"));
    emit box(screen, "mperson_code")->editingFinished();
    ASSERT_FALSE(said.messages.empty());
    EXPECT_EQ(said.messages.back(), invalid_code);
    EXPECT_EQ(box(screen, "Mperson")->text(), QString());
    box(screen, "mperson_code")->clear();

    // No buyer yet: refused, nothing stored.
    screen.button("m_update")->click();
    ASSERT_FALSE(said.messages.empty());
    EXPECT_EQ(said.messages.back(), no_buyer);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 0);

    // A buyer named by his code shows in the buyer box; emptying the box names nobody again.
    box(screen, "mperson_code")->setText(QStringLiteral("1001"));
    emit box(screen, "mperson_code")->editingFinished();
    auto* buyer = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"));
    ASSERT_NE(buyer, nullptr);
    EXPECT_FALSE(buyer->currentText().trimmed().isEmpty());
    const QString named = buyer->currentText();
    buyer->setEditText(QString());
    said.messages.clear();
    screen.button("m_update")->click();
    EXPECT_EQ(said.messages.value(0), no_buyer);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 0);
    buyer->setEditText(named);
    screen.button("m_update")->click();
    ASSERT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 3")), 1);
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_EQ(box(screen, "Mperson")->text(), QStringLiteral("نمونه خريدار"));
    EXPECT_EQ(box(screen, "mplace_pish")->text(), QStringLiteral("انبار"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT sum_amount FROM sale_book WHERE serial = 1")).toLongLong(), 3000);

    // The lines of pro-forma 1 copied into a new one: appended, marking it as edited.
    screen.button("m_append")->click();
    screen.findChild<QPushButton*>(QStringLiteral("m_copy_sanad"))->click();
    auto* copy = box(screen, "copy_sanad");
    copy->setText(QStringLiteral("7"));
    emit copy->editingFinished();
    EXPECT_EQ(said.notices.back(), QStringLiteral(" اين شماره سريال فاكتور وجود ندارد "));
    screen.findChild<QPushButton*>(QStringLiteral("m_copy_sanad"))->click();
    copy->setText(QStringLiteral("1"));
    emit copy->editingFinished();
    ASSERT_EQ(lines->row_count(), 1);
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")), QStringLiteral("3000"));
    EXPECT_TRUE(screen.has_unsaved_edits());
    said.answers = {true};
    screen.button("m_cancel")->click();

    // A mark ticked on the stored pro-forma is recorded at once.
    session.rights << QStringLiteral("MENU_SALE_CONTROL_RED");
    screen.show_serial(1);
    auto* red = screen.findChild<QCheckBox*>(QStringLiteral("mcontrol_red"));
    ASSERT_NE(red, nullptr);
    ASSERT_TRUE(red->isEnabled());
    red->click();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT control_red FROM sale_book WHERE serial = 1")).toLongLong(), 1);
    red->click();

    said.answers = {true};
    screen.button("m_delete")->click();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_pish_add")), 0);
}

// Under the linked-documents restriction a link typed on the screen refuses the delete as a
// stored one does; a delete re-queries the search list while it holds rows.
TEST_P(sale_sanad_pish_test, a_delete_reads_the_links_on_the_screen_and_queries_the_search_list_again) {
    for (int seed = 1; seed <= 3; ++seed) proforma_test::save_new(conn(), proforma_test::sample(seed));
    session.rights << QStringLiteral("MENU_SALE_ADAM_UPDATEABLE");
    sales::sale_sanad_pish screen(session);
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    ASSERT_EQ(results->row_count(), 3);
    screen.show_serial(1);
    box(screen, "mrequest")->setText(QStringLiteral("5"));
    said.answers = {true};
    said.messages.clear();
    screen.button("m_delete")->click();
    ASSERT_FALSE(said.messages.empty());
    EXPECT_TRUE(said.messages.back().startsWith(
        QStringLiteral("درخواست خريد مرتبط با اين سند صادر شده است .... حذف امكان پذير نيست")))
        << said.messages.back().toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 3")), 3);

    box(screen, "mrequest")->clear();
    said.answers = {true};
    screen.button("m_delete")->click();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 3")), 2);
    EXPECT_EQ(results->row_count(), 2);
    EXPECT_EQ(said.notices.back(), QStringLiteral(" حذف شد "));
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(' ').toStdString();
}

// An invoice number typed into the link box by a user who may change links is saved with the
// pro-forma.
TEST_P(sale_sanad_pish_test, a_typed_invoice_link_is_saved_with_the_links_right) {
    proforma_test::save_new(conn(), proforma_test::sample(1));
    session.rights << QStringLiteral("MENU_SALE_ARTABAT_UPDATEABLE");
    sales::sale_sanad_pish screen(session);
    screen.show_serial(1);
    box(screen, "mfactor")->setText(QStringLiteral("77"));
    screen.button("m_update")->click();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT factor FROM sale_book WHERE no_sanad = 3 AND serial = 1"))
                  .toString()
                  .trimmed(),
              QStringLiteral("77"));
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(' ').toStdString();
}

// Copying another pro-forma's lines brings their item, amounts and the like, not their production
// date or build serial, and the two total labels show the copied lines alone.
TEST_P(sale_sanad_pish_test, copied_lines_bring_their_listed_cells_and_their_own_totals) {
    sales::sale_proforma source = proforma_test::sample(1);  // lines of 1 and 2, amounts 1,000 and 2,000
    for (auto& l : source.document.lines) {
        l.lot_number = QStringLiteral("L7");
        l.tolid_date = QStringLiteral("1403/01/01");
        l.description = QStringLiteral("شرح");
    }
    proforma_test::save_new(conn(), source);
    sales::sale_sanad_pish screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    edit_cell(lines, 0, "part", QStringLiteral("P"));
    edit_cell(lines, 0, "quantity", QStringLiteral("3"));
    edit_cell(lines, 0, "fee", QStringLiteral("1000"));
    screen.findChild<QPushButton*>(QStringLiteral("m_copy_sanad"))->click();
    auto* copy = box(screen, "copy_sanad");
    copy->setText(QStringLiteral("1"));
    emit copy->editingFinished();
    ASSERT_EQ(lines->row_count(), 3);
    for (int row : {1, 2}) {
        EXPECT_EQ(lines->text(row, QStringLiteral("description")), QStringLiteral("شرح"));
        EXPECT_EQ(lines->text(row, QStringLiteral("lot_number")), QString()) << row;
        EXPECT_EQ(lines->text(row, QStringLiteral("tolid_date")), QString()) << row;
        EXPECT_EQ(lines->text(row, QStringLiteral("carton")), QString()) << row;
    }
    EXPECT_EQ(lines->text(2, QStringLiteral("amount")), QStringLiteral("2000"));
    auto label = [&screen](const char* name) { return screen.findChild<QLabel*>(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(label("sum_quantity"), QStringLiteral("3.0"));
    EXPECT_EQ(label("sum_amount"), QStringLiteral("3,000"));
}

// A kind with both a percentage and a fixed amount shows its fixed amount when chosen; the
// totals, worked out once the additions grid is left, put the percentage amount in.
TEST_P(sale_sanad_pish_test, a_chosen_addition_shows_its_fixed_amount_until_the_grid_is_left) {
    conn().exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, no_add, percent_add, num_add, arzesh, company) "
                               "VALUES ('2', 'حمل', 1, 10, 700, 0, 1)"));
    sales::sale_sanad_pish screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    edit_cell(lines, 0, "part", QStringLiteral("P"));
    edit_cell(lines, 0, "quantity", QStringLiteral("2"));
    edit_cell(lines, 0, "fee", QStringLiteral("1000"));
    emit lines->left();
    ASSERT_EQ(screen.totals().sum_amount.rials(), 2000);
    auto* additions = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
    edit_cell(additions, 0, "name", QStringLiteral("حمل"));
    EXPECT_EQ(additions->text(0, QStringLiteral("amount")).remove(u','), QStringLiteral("700"));
    EXPECT_EQ(screen.totals().sum_sayer.rials(), 0);
    emit additions->left();
    EXPECT_EQ(additions->text(0, QStringLiteral("amount")).remove(u','), QStringLiteral("200"));
    EXPECT_EQ(screen.totals().sum_sayer.rials(), 200);
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(' ').toStdString();
}

TEST_P(sale_sanad_pish_test, the_tax_row_and_a_lump_discount_reach_the_totals_the_review_shows) {
    sales::sale_sanad_pish screen(session);
    screen.button("m_append")->click();
    // The company's first pro-forma starts undated (there is no latest one to take the date of).
    auto* date = screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"));
    EXPECT_EQ(date->date_text(), QStringLiteral("    /  /  "));
    date->set_date_text(QStringLiteral("1403/05/20"));
    choose(screen, "person_list", QStringLiteral("نمونه خريدار"));
    EXPECT_EQ(box(screen, "mperson_code")->text(), QStringLiteral("1001"));
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    edit_cell(lines, 0, "part", QStringLiteral("P"));
    edit_cell(lines, 0, "quantity", QStringLiteral("2"));
    edit_cell(lines, 0, "fee", QStringLiteral("1000"));
    edit_cell(lines, 1, "part", QStringLiteral("P"));
    edit_cell(lines, 1, "quantity", QStringLiteral("1"));
    edit_cell(lines, 1, "fee", QStringLiteral("3000"));
    // The value-added tax chosen in the additions grid is worked out on the taxed lines.
    auto* additions = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
    ASSERT_NE(additions, nullptr);
    edit_cell(additions, 0, "name", QStringLiteral("ارزش افزوده"));
    EXPECT_EQ(additions->text(0, QStringLiteral("arzesh")), QStringLiteral("1"))
        << said.errors.join(' ').toStdString();
    screen.compute_totals();
    EXPECT_EQ(screen.totals().sum_amount.rials(), 5000);
    EXPECT_EQ(screen.totals().sum_sayer.rials(), 450);
    EXPECT_EQ(screen.totals().sum_final.rials(), 5450);

    // A lump discount of 10% spread over the lines by their amounts.
    box(screen, "takhfif_percent")->setText(QStringLiteral("10"));
    box(screen, "takhfif_money")->clear();
    said.answers = {true};
    test_db::click_header(lines, QStringLiteral("takhfif"));
    emit box(screen, "takhfif_money")->editingFinished();
    EXPECT_EQ(lines->text(0, QStringLiteral("takhfif")), QStringLiteral("200"));
    EXPECT_EQ(lines->text(1, QStringLiteral("takhfif")), QStringLiteral("300"));
    EXPECT_EQ(screen.totals().sum_takhfif.rials(), 500);

    said.messages.clear();
    screen.button("m_update")->click();
    ASSERT_TRUE(said.messages.empty()) << said.messages.join(' ').toStdString() << said.errors.join(' ').toStdString();
    const qint64 final_total = screen.totals().sum_final.rials();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT sum_amount_f FROM sale_book WHERE no_sanad = 3 AND serial = 1")).toLongLong(),
              final_total);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_sanad_add_menus"), QStringLiteral("no_sanad = 3 AND factor = 1")), 1);

    // Shown again, and on the review, with the same totals.
    screen.show_serial(1);
    EXPECT_EQ(screen.totals().sum_final.rials(), final_total);
    EXPECT_EQ(box(screen, "Mperson")->text(), QStringLiteral("نمونه خريدار"));
    sales::sale_sanad_pish_view view(session, 1);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(view.totals().sum_final.rials(), final_total);
    for (const char* total : {"sum_amount", "sum_takhfif", "sum_sayer", "sum_final"}) {
        SCOPED_TRACE(total);
        EXPECT_EQ(view.findChild<QLabel*>(QString::fromLatin1(total))->text(),
                  screen.findChild<QLabel*>(QString::fromLatin1(total))->text());
    }
}

// The review sums every row it shows, one typed there with an amount and no item too; an
// addition's name typed there is no choice of a kind and fills nothing.
TEST_P(sale_sanad_pish_test, the_review_sums_every_row_and_a_typed_addition_name_fills_nothing) {
    sales::sale_sanad_pish screen(session);
    screen.button("m_append")->click();
    screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->set_date_text(QStringLiteral("1403/05/20"));
    choose(screen, "person_list", QStringLiteral("نمونه خريدار"));
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    edit_cell(lines, 0, "part", QStringLiteral("P"));
    edit_cell(lines, 0, "quantity", QStringLiteral("2"));
    edit_cell(lines, 0, "fee", QStringLiteral("1000"));
    screen.button("m_update")->click();
    ASSERT_TRUE(said.messages.empty()) << said.messages.join(' ').toStdString();

    sales::sale_sanad_pish_view view(session, 1);
    ASSERT_TRUE(view.shown());
    auto* shown = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(shown, nullptr);
    view.compute_totals();
    EXPECT_EQ(view.totals().sum_amount.rials(), 2000);
    int free_row = -1;
    for (int r = 0; r < shown->row_count(); ++r)
        if (shown->text(r, QStringLiteral("part")).trimmed().isEmpty()) free_row = r;
    if (free_row < 0) {
        shown->add_row({});
        free_row = shown->row_count() - 1;
    }
    shown->set_text(free_row, QStringLiteral("amount"), QStringLiteral("700"));
    shown->set_text(free_row, QStringLiteral("quantity"), QStringLiteral("1"));
    view.compute_totals();
    EXPECT_EQ(view.totals().sum_amount.rials(), 2700);

    auto* additions = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
    ASSERT_NE(additions, nullptr);
    edit_cell(additions, 0, "name", QStringLiteral("ارزش افزوده"));
    EXPECT_NE(additions->text(0, QStringLiteral("arzesh")), QStringLiteral("1"));
}

// A user bound to a sales agent browses only that agent's pro-formas and is told when another
// is asked for; a new pro-forma keeps the parties of the one shown and the latest date, or today's
// under the setting; F5 and F2 work only under theirs; the link boxes follow the links right.
// An emptied header combo names nobody: its hidden code goes (agents 2 and 3 keep "0", as their
// emptied boxes hold), the warehouse and centre lose their name too (stored as "0"), and the save
// stores none of the old choices, whether the combo was left before the save or not.
TEST_P(sale_sanad_pish_test, an_emptied_header_combo_stores_none_of_its_old_choice) {
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, no_person, company) VALUES "
                               "('2001', 'احمدي', 'مريم', 1, 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_visitor (person, company, no_sanad) VALUES ('2001', 1, 1)"));
    struct emptied {
        const char *list, *code_box, *name_box, *column, *code;
        bool name_kept;
        const char* stored;
    } const cases[] = {
        {"person_sale_list", "mperson_code_sale", "mperson_sale", "person_sale", "", true, ""},
        {"person_sale_list2", "mperson_code_sale2", "mperson_sale2", "person_sale2", "0", true, "0"},
        {"person_sale_list3", "mperson_code_sale3", "mperson_sale3", "person_sale3", "0", true, "0"},
        {"person_sale_list4", "mperson_code_sale4", "mperson_sale4", "person_sale4", "", true, ""},
        {"stock_list", "mstock_code", "mstock", "stock", "", false, "0"},
        {"center_list", "mcenter_code", "mcenter", "center", "", false, "0"},
    };
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "not left");
        conn().exec(QStringLiteral("DELETE FROM sale_book"));
        conn().exec(QStringLiteral("DELETE FROM sale_book_radif"));
        conn().exec(QStringLiteral("DELETE FROM sale_pish_add"));
        ASSERT_EQ(proforma_test::save_new(conn(), proforma_test::sample(1)), 1);
        conn().exec(QStringLiteral("UPDATE sale_book SET person_sale = '2001', person_sale2 = '2001', "
                                   "person_sale3 = '2001', person_sale4 = '2001' WHERE no_sanad = 3 AND serial = 1"));
        sales::sale_sanad_pish screen(session, 1);
        for (const emptied& e : cases) {
            SCOPED_TRACE(e.list);
            auto* p = screen.findChild<widgets::lookup_combo*>(QString::fromLatin1(e.list));
            ASSERT_NE(p, nullptr);
            ASSERT_FALSE(p->currentText().trimmed().isEmpty());
            const QString name = box(screen, e.name_box)->text();
            p->setEditText(QString());
            if (!left) continue;
            EXPECT_TRUE(p->leave());
            EXPECT_EQ(box(screen, e.code_box)->text(), QString::fromLatin1(e.code));
            EXPECT_EQ(box(screen, e.name_box)->text(), e.name_kept ? name : QString());
        }
        said.messages.clear();
        screen.button("m_update")->click();
        EXPECT_TRUE(said.messages.empty()) << said.messages.value(0).toStdString();
        for (const emptied& e : cases)
            EXPECT_EQ(conn()
                          .scalar(QStringLiteral("SELECT %1 FROM sale_book WHERE no_sanad = 3 AND serial = 1")
                                      .arg(QString::fromLatin1(e.column)))
                          .toString()
                          .trimmed(),
                      QString::fromLatin1(e.stored))
                << e.column;
    }
    // Agents 2 and 3 never chosen (their name boxes empty too) are stored empty, not "0".
    {
        sales::sale_sanad_pish screen(session, 1);
        for (const char* list : {"person_sale_list2", "person_sale_list3"})
            screen.findChild<widgets::lookup_combo*>(QString::fromLatin1(list))->setEditText(QString());
        for (const char* name : {"mperson_sale2", "mperson_sale3"}) box(screen, name)->clear();
        said.messages.clear();
        screen.button("m_update")->click();
        EXPECT_TRUE(said.messages.empty()) << said.messages.value(0).toStdString();
        EXPECT_EQ(conn()
                      .scalar(QStringLiteral("SELECT COALESCE(person_sale2, 'null') || '|' || COALESCE(person_sale3, 'null') "
                                             "FROM sale_book WHERE no_sanad = 3 AND serial = 1"))
                      .toString(),
                  QStringLiteral("|"));
    }
}

// Without the viewing right, the customer-request button of a pro-forma without a request does
// nothing, and the invoice button refuses even with no invoice linked.
TEST_P(sale_sanad_pish_test, the_link_buttons_without_the_viewing_right) {
    ASSERT_EQ(proforma_test::save_new(conn(), proforma_test::sample(1)), 1);
    sales::sale_sanad_pish screen(session, 1);
    box(screen, "mrequest")->clear();
    box(screen, "mfactor")->clear();
    said.messages.clear();
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand19"))->click();
    EXPECT_TRUE(said.messages.empty()) << said.messages.value(0).toStdString();
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand20"))->click();
    ASSERT_EQ(said.messages.size(), 1u);
    EXPECT_TRUE(said.messages.front().startsWith(QStringLiteral(" رويت سند امكان پذير نيست ")));
}

// A request-picture save ends with its notice also when it stores nothing: "yes" over an empty
// viewer, "no" with a picture in the viewer but no current picture number.
TEST_P(sale_sanad_pish_test, a_request_picture_save_always_ends_with_its_notice) {
    ASSERT_EQ(proforma_test::save_new(conn(), proforma_test::sample(1)), 1);
    sales::sale_sanad_pish screen(session, 1);
    auto* view = screen.findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit2"));
    ASSERT_NE(view, nullptr);
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        if (!yes) {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::red);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            ASSERT_TRUE(view->set_bytes(bytes));
        }
        said.notices.clear();
        said.answers = {yes};
        screen.findChild<QPushButton*>(QStringLiteral("picture_save1"))->click();
        EXPECT_EQ(said.notices, QStringList{QStringLiteral(" ذخيره شد ")});
        EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("no_sanad = 27")), 0);
    }
}

// The save stores the totals the screen shows: they follow the lines when a grid is left, and a
// line changed since is stored with the totals as they stood.
TEST_P(sale_sanad_pish_test, the_save_stores_the_totals_shown) {
    ASSERT_EQ(proforma_test::save_new(conn(), proforma_test::sample(1)), 1);
    sales::sale_sanad_pish screen(session, 1);
    const qint64 shown = screen.totals().sum_amount.rials();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(lines, nullptr);
    edit_cell(lines, 0, "amount", QString::number(shown + 7000));
    ASSERT_NE(lines->text(0, QStringLiteral("amount")), QString());
    said.messages.clear();
    screen.button("m_update")->click();
    EXPECT_TRUE(said.messages.empty()) << said.messages.value(0).toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT sum_amount FROM sale_book WHERE no_sanad = 3 AND serial = 1"))
                  .toLongLong(),
              shown);
    emit lines->left();
    const qint64 worked_out = screen.totals().sum_amount.rials();
    EXPECT_GT(worked_out, shown);
    screen.button("m_update")->click();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT sum_amount FROM sale_book WHERE no_sanad = 3 AND serial = 1"))
                  .toLongLong(),
              worked_out);
}

// A fee typed before the quantity stays and gives the amount once the quantity comes; an amount
// beyond 999,999,999,999 rials leaves the cell empty.
TEST_P(sale_sanad_pish_test, a_fee_typed_before_the_quantity_stays) {
    sales::sale_sanad_pish screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(lines, nullptr);
    edit_cell(lines, 0, "part", QStringLiteral("P"));
    edit_cell(lines, 0, "fee", QStringLiteral("1000"));
    EXPECT_EQ(lines->text(0, QStringLiteral("fee")), QStringLiteral("1000"));
    edit_cell(lines, 0, "quantity", QStringLiteral("3"));
    EXPECT_EQ(lines->text(0, QStringLiteral("fee")), QStringLiteral("1000"));
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")), QStringLiteral("3000"));
    edit_cell(lines, 0, "fee", QStringLiteral("333333333334"));
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")), QString());
    edit_cell(lines, 0, "fee", QStringLiteral("333333333333"));
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")), QStringLiteral("999999999999"));
}

TEST_P(sale_sanad_pish_test, restricted_browsing_new_proformas_and_keys) {
    for (int seed = 1; seed <= 3; ++seed) ASSERT_EQ(proforma_test::save_new(conn(), proforma_test::sample(seed)), seed);
    conn().exec(QStringLiteral("UPDATE sale_book SET person_sale = '2001' WHERE no_sanad = 3 AND serial IN (1, 3)"));
    conn().exec(QStringLiteral("UPDATE sale_book SET person_sale = '' WHERE no_sanad = 3 AND serial = 2"));
    conn().exec(QStringLiteral("UPDATE sale_book SET date = '1403/05/25' WHERE no_sanad = 3 AND serial = 2"));
    conn().exec(QStringLiteral("INSERT INTO sale_control_bazar (carbar, person, company, active, sale, pish) "
                               "VALUES ('كاربر', '2001', 1, 0, '', 'دارد')"));
    {
        sales::sale_sanad_pish screen(session, 2);
        ASSERT_FALSE(said.messages.empty());
        EXPECT_EQ(said.messages.back(), QStringLiteral(" شماره سند 2 وجود ندارد "));
        EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("3"));
        screen.button("m_pre")->click();
        EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
        screen.button("m_next")->click();
        EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("3"));
    }
    conn().exec(QStringLiteral("DELETE FROM sale_control_bazar"));

    struct new_case {
        int tik_refresh, add_new_date;
        QString date, buyer;
    } cases[] = {{0, 1, QStringLiteral("1403/05/25"), QStringLiteral("1001")},
                 {1, 2, QStringLiteral("1403/06/02"), QString()}};
    session.today = QStringLiteral("1403/06/02");
    for (const auto& c : cases) {
        conn().exec(QStringLiteral("UPDATE sale_setup SET tik_refresh = ?, add_new_date = ? WHERE company = 1"),
                    {c.tik_refresh, c.add_new_date});
        sales::sale_sanad_pish screen(session, 1);
        EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
        screen.button("m_append")->click();
        EXPECT_EQ(screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->date_text(), c.date);
        EXPECT_EQ(box(screen, "mperson_code")->text(), c.buyer) << c.tik_refresh;
        EXPECT_EQ(box(screen, "mstock_code")->text().isEmpty(), c.buyer.isEmpty()) << c.tik_refresh;
        said.answers = {true};
        screen.button("m_cancel")->click();
        EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    }
    {
        // Cancel after deleting, under the screen, the pro-forma shown before: the first one.
        sales::sale_sanad_pish screen(session, 3);
        screen.button("m_append")->click();
        conn().exec(QStringLiteral("UPDATE sale_book_radif SET quantity = 0 WHERE no_sanad = 3 AND serial = 3"));
        said.answers = {true};
        screen.button("m_cancel")->click();
        EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
        conn().exec(QStringLiteral("UPDATE sale_book_radif SET quantity = 1 WHERE no_sanad = 3 AND serial = 3"));
    }

    // F5 starts a new pro-forma only under the setting.
    for (int f2f5 : {0, 1}) {
        conn().exec(QStringLiteral("UPDATE sale_setup SET f2f5 = ? WHERE company = 1"), {f2f5});
        sales::sale_sanad_pish screen(session);
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(&screen, &f5);
        EXPECT_EQ(screen.adding(), f2f5 == 1) << f2f5;
        EXPECT_EQ(box(screen, "mfactor")->isReadOnly(), true);
        EXPECT_EQ(box(screen, "mrequest")->isReadOnly(), true);
    }
    session.rights << QStringLiteral("MENU_SALE_ARTABAT_UPDATEABLE");
    sales::sale_sanad_pish screen(session);
    EXPECT_FALSE(box(screen, "mrequest")->isReadOnly());
    EXPECT_FALSE(box(screen, "mfactor")->isReadOnly());

    // The find box over the serial, opened by a double-click.
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("3"));
    for (const auto& [typed, shown, notice] :
         {std::tuple{"1", "1", false}, std::tuple{"9", "1", true}, std::tuple{"2.5", "1", true}}) {
        said.notices.clear();
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(box(screen, "mserial"), &click);
        QLineEdit* find = box(screen, "mfind_serial");
        ASSERT_FALSE(find->isHidden()) << typed;
        find->setText(QString::fromLatin1(typed));
        emit find->editingFinished();
        EXPECT_TRUE(find->isHidden()) << typed;
        EXPECT_EQ(box(screen, "mserial")->text(), QString::fromLatin1(shown)) << typed;
        EXPECT_EQ(!said.notices.empty(), notice) << typed;
        if (notice) {
            EXPECT_EQ(said.notices.back(), QStringLiteral(" اين شماره سريال فاكتور وجود ندارد ")) << typed;
        }
    }
    // A blank line is inserted above the current one.
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    const int before = lines->row_count();
    screen.findChild<QPushButton*>(QStringLiteral("insert_row"))->click();
    EXPECT_EQ(lines->row_count(), before + 1);
    EXPECT_EQ(lines->text(0, QStringLiteral("part")), QString());
}

// A pro-forma read from the result list (browsing it, or choosing its row and coming back to the
// entry tab) is read by its kind alone, its lines of no quantity shown too; one gone meanwhile
// leaves the screen empty. The list tab stands the list on the pro-forma shown. Outside the list
// only lines with a quantity show, except for the first under both an agent and a centre
// restriction.
TEST_P(sale_sanad_pish_test, listed_proformas_are_read_by_their_kind_alone) {
    for (int seed = 1; seed <= 3; ++seed) ASSERT_EQ(proforma_test::save_new(conn(), proforma_test::sample(seed)), seed);
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET quantity = 0 WHERE no_sanad = 3 AND serial = 1 AND radif = 1"));
    auto shown_lines = [](sales::sale_sanad_pish& screen) {
        auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        int n = 0;
        for (int r = 0; r < lines->row_count(); ++r) n += lines->text(r, QStringLiteral("part")).trimmed().isEmpty() ? 0 : 1;
        return n;
    };
    {
        sales::sale_sanad_pish screen(session, 1);
        EXPECT_EQ(shown_lines(screen), 1) << "outside the list the line of no quantity is not shown";
        auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
        auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        tabs->setCurrentIndex(1);
        screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
        ASSERT_EQ(results->row_count(), 3);
        auto row_of = [&](int serial) {
            for (int r = 0; r < results->row_count(); ++r)
                if (results->text(r, QStringLiteral("serial")).toInt() == serial) return r;
            return -1;
        };
        // Chosen on the list tab, shown back on the entry tab.
        screen.show_serial(3);
        tabs->setCurrentIndex(2);
        ASSERT_GE(results->current_row(), 0);
        EXPECT_EQ(results->text(results->current_row(), QStringLiteral("serial")), QStringLiteral("3"));
        results->set_current(row_of(1), QStringLiteral("serial"));
        tabs->setCurrentIndex(0);
        EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
        EXPECT_EQ(shown_lines(screen), 2);
        // Browsing the list.
        screen.button("m_next")->click();
        EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("2"));
        screen.button("m_pre")->click();
        EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
        EXPECT_EQ(shown_lines(screen), 2);
        // Pro-forma 2 gone under the screen: the step to it leaves the screen empty.
        conn().exec(QStringLiteral("DELETE FROM sale_book_radif WHERE no_sanad = 3 AND serial = 2"));
        screen.button("m_next")->click();
        EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
        EXPECT_EQ(shown_lines(screen), 0);
    }
    conn().exec(QStringLiteral("UPDATE sale_book SET person_sale = '2001' WHERE no_sanad = 3"));
    conn().exec(QStringLiteral("INSERT INTO sale_control_bazar (carbar, person, company, active, sale, pish) "
                               "VALUES ('كاربر', '2001', 1, 0, '', 'دارد')"));
    const QString centre = conn().scalar(QStringLiteral("SELECT center FROM sale_book WHERE no_sanad = 3 AND serial = 1")).toString();
    struct first_case {
        bool centre_too;
        int lines;
    } cases[] = {{false, 1}, {true, 2}};
    for (const first_case& c : cases) {
        if (c.centre_too)
            conn().exec(QStringLiteral("INSERT INTO sale_control_center (carbar, center, company, active, sale) "
                                       "VALUES ('كاربر', ?, 1, 0, 'دارد')"),
                        {centre});
        sales::sale_sanad_pish screen(session, 3);
        screen.button("m_first")->click();
        EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1")) << c.centre_too;
        EXPECT_EQ(shown_lines(screen), c.lines) << c.centre_too;
    }
}

// The credit holders show their names and person kinds, or nothing for a code of no person; a
// warehouse code with no warehouse keeps its code and shows no name; a stored cash amount of 0
// shows as it is.
TEST_P(sale_sanad_pish_test, loaded_boxes_show_what_is_stored_or_nothing) {
    ASSERT_EQ(proforma_test::save_new(conn(), proforma_test::sample(1)), 1);
    conn().exec(QStringLiteral("UPDATE file_person SET no_person = '2' WHERE serial = '1001'"));
    conn().exec(QStringLiteral("UPDATE sale_book SET person_atabar = '1001', person_sale_atabar = '999', stock = '77' "
                               "WHERE no_sanad = 3 AND serial = 1"));
    conn().exec(QStringLiteral("UPDATE sale_pish_add SET money_pish = 0 WHERE serial = 1"));
    ASSERT_EQ(count(conn(), QStringLiteral("sale_pish_add"), QStringLiteral("serial = 1")), 1);
    const QString buyer = conn().scalar(QStringLiteral("SELECT TRIM(family || ' ' || name || ' ' || laghab) FROM "
                                                       "file_person WHERE serial = '1001'")).toString().trimmed();
    sales::sale_sanad_pish screen(session, 1);
    const std::pair<const char*, QString> expected[] = {
        {"person_list_atabar", buyer},       {"mperson_code_atabar", QStringLiteral("1001")},
        {"mno_person_atabar", QStringLiteral("2")}, {"person_sale_list_atabar", QString()},
        {"mperson_sale_atabar", QString()},  {"mno_person_sale_atabar", QString()},
        {"mstock", QString()},               {"mstock_code", QStringLiteral("77")},
        {"mmoney_pish", QStringLiteral("0")},
    };
    for (const auto& [name, text] : expected) EXPECT_EQ(box(screen, name)->text(), text) << name;
    // The finality button: picture 2 of the shared list when final, 3 otherwise and on a new one.
    auto picture = [&] { return screen.findChild<QPushButton*>(QStringLiteral("final"))->property("image_number").toInt(); };
    EXPECT_EQ(picture(), 3);
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad = 3 AND serial = 1"));
    screen.show_serial(1);
    EXPECT_EQ(picture(), 2);
    screen.button("m_append")->click();
    EXPECT_EQ(picture(), 3);
}

// A saved lines layout from before the grid had the characteristic and production-date columns
// is replaced by the designed one; a current one is kept.
TEST_P(sale_sanad_pish_test, an_out_of_date_lines_layout_is_replaced) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session.layout_report_folder = folder.path();
    const QString path = folder.filePath(QStringLiteral("sale_sanad_pish.grd"));
    for (const bool current : {false, true}) {
        widgets::grid_layout saved;
        saved.columns.push_back({QStringLiteral("part"), QStringLiteral("كد كالا"), 321});
        saved.columns.push_back({QStringLiteral("tolid_date"), QStringLiteral("تاريخ توليد"), 80});
        if (current) saved.columns.push_back({QStringLiteral("dish"), QStringLiteral("مشخصه"), 80});
        ASSERT_TRUE(widgets::grid_layout_file::write(path, saved));
        { sales::sale_sanad_pish screen(session); }
        widgets::grid_layout now;
        ASSERT_TRUE(widgets::grid_layout_file::read(path, now));
        const bool has_dish = std::any_of(now.columns.begin(), now.columns.end(),
                                          [](const auto& c) { return c.name == QStringLiteral("dish"); });
        EXPECT_TRUE(has_dish) << current;
        EXPECT_EQ(now.columns.size() > 3, !current) << current;
    }
}

// The search tab's buyer and item lists are read again on opening once their table's stamp moved.
TEST_P(sale_sanad_pish_test, the_search_lists_follow_their_tables) {
    sales::sale_sanad_pish screen(session);
    auto* buyers = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list1"));
    auto* items = screen.findChild<widgets::lookup_combo*>(QStringLiteral("part_list1"));
    ASSERT_NE(buyers, nullptr);
    ASSERT_NE(items, nullptr);
    const int item_rows = items->rows().record_count();
    const int buyer_rows = buyers->rows().record_count();
    masterdata_test::add_item(conn(), QStringLiteral("P9"), QStringLiteral("تازه"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 1 WHERE number = 'P9'"));
    update_tables_status(conn(), QStringLiteral("stock_part"), 1);
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, no_person, company) VALUES "
                               "('2009', 'تازه', 'خريدار', 1, 1)"));
    update_tables_status(conn(), QStringLiteral("file_person"), 1);
    emit items->opened();
    emit buyers->opened();
    EXPECT_EQ(items->rows().record_count(), item_rows + 1);
    EXPECT_EQ(buyers->rows().record_count(), buyer_rows + 1);
}

// The export screen takes its grid's saved layout at its opening, over the headers' columns,
// and writes the built-in one when there is none; the listed headers show it.
TEST_P(sale_sanad_pish_test, the_export_list_takes_its_layout_at_the_opening) {
    ASSERT_EQ(proforma_test::save_new(conn(), proforma_test::sample(1)), 1);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session.layout_report_folder = folder.path();
    const QString path = folder.filePath(QStringLiteral("sale_pish_export.grd"));
    {
        sales::sale_pish_export screen(session);
        EXPECT_TRUE(QFile::exists(path));
    }
    widgets::grid_layout saved;
    ASSERT_TRUE(widgets::grid_layout_file::read(path, saved));
    for (auto& c : saved.columns)
        if (c.name == QStringLiteral("attach")) c.width = 321;
    ASSERT_TRUE(widgets::grid_layout_file::write(path, saved));
    sales::sale_pish_export screen(session);
    auto* grid = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->column(QStringLiteral("attach")).width, 321);
    screen.compute();
    EXPECT_EQ(grid->row_count(), 1);
    EXPECT_EQ(grid->column(QStringLiteral("attach")).width, 321);
}

// The import screen, too, takes its grid's saved layout at its opening and writes the built-in
// one when there is none.
TEST_P(sale_sanad_pish_test, the_import_list_takes_its_layout_at_the_opening) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session.layout_report_folder = folder.path();
    const QString path = folder.filePath(QStringLiteral("sale_pish_import.grd"));
    {
        sales::sale_pish_import screen(session);
        EXPECT_TRUE(QFile::exists(path));
    }
    widgets::grid_layout saved;
    ASSERT_TRUE(widgets::grid_layout_file::read(path, saved));
    for (auto& c : saved.columns)
        if (c.name == QStringLiteral("attach")) c.width = 321;
    ASSERT_TRUE(widgets::grid_layout_file::write(path, saved));
    sales::sale_pish_import screen(session);
    auto* grid = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->column(QStringLiteral("attach")).width, 321);
}

// The lines grid refuses an unlisted item code or name without a word and empties the other
// cell; its expiry list shows the item's final stock per expiry date, of every warehouse, and
// the currency cell lists the company's currency kinds.
TEST_P(sale_sanad_pish_test, the_lines_lists_refuse_quietly_and_offer_expiry_dates_and_currencies) {
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 1 WHERE number = 'P'"));
    conn().exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                               "('1', 'يورو', 20, 1, '1')"));
    conn().exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, stock, final, batel, company) VALUES "
                               "(1, 1, '1', 1, 0, 1), (2, 1, '2', 1, 0, 1), (3, 1, '1', 0, 0, 1)"));
    conn().exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, part, i_quantity, o_quantity, quantity, "
                               "expire_date, company) VALUES (1, 1, 'P', 5, 0, 5, '1404/01/01', 1), "
                               "(2, 1, 'P', 2, 0, 2, '1404/01/01', 1), (3, 1, 'P', 9, 0, 9, '1405/01/01', 1)"));
    sales::sale_sanad_pish screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(lines, nullptr);
    struct typed_case {
        const char* list;
        const char* text;
        bool accepted;
        const char* part;
        const char* part_name;
    } const cases[] = {
        {"SSDBDropDown1", "P", true, "P", "كالا"},
        {"SSDBDropDown1", "P9", false, "Q", ""},
        {"SSDBDropDown2", "ميخ", false, "", "پيچ"},
    };
    for (const typed_case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.text);
        edit_cell(lines, 0, "part", QStringLiteral("Q"));
        edit_cell(lines, 0, "part_name", QStringLiteral("پيچ"));
        lines->set_current(0, QStringLiteral("quantity"));
        said.messages.clear();
        auto* list = screen.findChild<widgets::grid_drop_down*>(QString::fromLatin1(c.list));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->validate(QString::fromUtf8(c.text)), c.accepted);
        EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(u'|').toStdString();
        EXPECT_EQ(lines->text(0, QStringLiteral("part")), QString::fromUtf8(c.part));
        EXPECT_EQ(lines->text(0, QStringLiteral("part_name")), QString::fromUtf8(c.part_name));
    }

    edit_cell(lines, 0, "part", QStringLiteral("P"));
    lines->set_current(0, QStringLiteral("expire_date"));
    auto* expiry = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("expire_List"));
    ASSERT_NE(expiry, nullptr);
    emit expiry->opened();
    ASSERT_EQ(expiry->rows().record_count(), 1);
    EXPECT_EQ(expiry->rows().value_at(0, QStringLiteral("expire_date")).toString().trimmed(),
              QStringLiteral("1404/01/01"));
    EXPECT_EQ(expiry->rows().value_at(0, QStringLiteral("f_quantity")).toDouble(), 7.0);

    auto* currencies = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("no_dollar_list"));
    ASSERT_NE(currencies, nullptr);
    ASSERT_EQ(currencies->rows().record_count(), 1);
    EXPECT_EQ(currencies->rows().value_at(0, QStringLiteral("explain")).toString(), QStringLiteral("يورو"));
}

// The lines' characteristic lists: the first characteristic must be one of its list, the second
// is not checked; an entry added meanwhile is offered when the list opens again.
TEST_P(sale_sanad_pish_test, the_first_characteristic_is_checked_against_its_list) {
    conn().exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                               "('1', 'قرمز', 94, 1, '1'), ('1', 'كوچك', 93, 1, '1')"));
    sales::sale_sanad_pish screen(session);
    auto* dish = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("dish_list"));
    auto* dish_serial = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("dish_serial_list"));
    ASSERT_NE(dish, nullptr);
    ASSERT_NE(dish_serial, nullptr);
    EXPECT_TRUE(dish->validate(QStringLiteral(" قرمز ")));
    EXPECT_TRUE(dish->validate(QString()));
    said.messages.clear();
    EXPECT_FALSE(dish->validate(QStringLiteral("آبي")));
    ASSERT_FALSE(said.messages.empty());
    EXPECT_EQ(said.messages.back(), invalid_code);
    EXPECT_TRUE(dish_serial->validate(QStringLiteral("هر چه")));
    conn().exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                               "('2', 'آبي', 94, 1, '2')"));
    emit dish->opened();
    EXPECT_TRUE(dish->validate(QStringLiteral("آبي")));

    // F9 in a characteristic cell leaves its list whole.
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    edit_cell(lines, 0, "dish", QStringLiteral("آب"));
    lines->set_current(0, QStringLiteral("dish"));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QCoreApplication::sendEvent(lines, &key);
    EXPECT_EQ(dish->rows().record_count(), 2);
}

// The announcement buttons ask first, price only the lines without a fee (quantity times fee as
// it comes) and re-read every line's company discount; entering the fee or company-discount cell
// looks them up too.
TEST_P(sale_sanad_pish_test, announced_fees_and_discounts_reach_the_lines_when_asked_or_entered) {
    conn().exec(QStringLiteral("UPDATE sale_setup SET takhfif_s = 1"));
    conn().exec(QStringLiteral("INSERT INTO sale_price (company, part, person, person_sale, quantity1, quantity2, date1, "
                               "date2, fee, batel, date, serial) VALUES (1, 'P', '', '', 0, 100, '1403/01/01', "
                               "'1403/12/29', 333, 0, '1403/01/01', 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_takhfif (company, part, person, person_sale, quantity1, quantity2, "
                               "money1, money2, date1, date2, fee, darsad, batel, date, serial) VALUES (1, 'P', '', '', "
                               "0, 0, 0, 0, '1403/01/01', '1403/12/29', 50, 0, 0, '1403/01/01', 1)"));
    sales::sale_sanad_pish screen(session);
    screen.button("m_append")->click();
    screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->set_date_text(QStringLiteral("1403/05/20"));
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    edit_cell(lines, 0, "part", QStringLiteral("P"));
    edit_cell(lines, 0, "quantity", QStringLiteral("1.5"));
    lines->set_text(0, QStringLiteral("fee"), QString());
    edit_cell(lines, 1, "part", QStringLiteral("P"));
    edit_cell(lines, 1, "quantity", QStringLiteral("2"));
    edit_cell(lines, 1, "fee", QStringLiteral("1000"));
    lines->set_current(0, QStringLiteral("part"));

    const QString fees_question =
        QStringLiteral(" فقط براي رديفهايي که في ندارند في دوباره محاسبه شده و درج ميگردد \r\r ايا شما مطمئن هستيد ..... ادامه ");
    said.answers = {false};
    screen.findChild<QPushButton*>(QStringLiteral("sale_price1"))->click();
    ASSERT_EQ(said.questions.value(0), fees_question);
    EXPECT_EQ(lines->text(0, QStringLiteral("fee")), QString());
    said.answers = {true};
    screen.findChild<QPushButton*>(QStringLiteral("sale_price1"))->click();
    EXPECT_EQ(lines->text(0, QStringLiteral("fee")), QStringLiteral("333"));
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")), QStringLiteral("499.5"));
    EXPECT_EQ(lines->text(1, QStringLiteral("fee")), QStringLiteral("1000"));  // typed: kept
    EXPECT_EQ(lines->text(1, QStringLiteral("amount")), QStringLiteral("2000"));

    lines->set_text(1, QStringLiteral("takhfif_s"), QStringLiteral("7"));
    said.answers = {true};
    screen.findChild<QPushButton*>(QStringLiteral("calc_takhfif"))->click();
    EXPECT_EQ(said.questions.value(2), QStringLiteral(" ستون تخفيفات شرکتي دوباره محاسبه شده و اطلاعات جديد درج ميگردد "
                                                      "\r\r ايا شما مطمئن هستيد ..... ادامه "));
    EXPECT_EQ(lines->text(0, QStringLiteral("takhfif_s")), QStringLiteral("75"));
    EXPECT_EQ(lines->text(1, QStringLiteral("takhfif_s")), QStringLiteral("100"));

    // Entering the cells: a line without a fee is priced and its amount follows; the company
    // discount is read again whatever the cell held.
    lines->set_text(1, QStringLiteral("fee"), QString());
    lines->set_text(1, QStringLiteral("takhfif_s"), QStringLiteral("1"));
    lines->set_current(1, QStringLiteral("fee"));
    EXPECT_EQ(lines->text(1, QStringLiteral("fee")), QStringLiteral("333"));
    EXPECT_EQ(lines->text(1, QStringLiteral("amount")), QStringLiteral("666"));
    lines->set_current(1, QStringLiteral("takhfif_s"));
    EXPECT_EQ(lines->text(1, QStringLiteral("takhfif_s")), QStringLiteral("100"));
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(' ').toStdString();
}

ZAVLIN_BOTH_BACKENDS(sale_sanad_pish_test);

}  // namespace
