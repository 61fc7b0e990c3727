// The customer request screen driven offscreen on both back-ends: a request typed line by line
// (amounts following quantity and fee, a discount typed as a percentage), saved, finalised,
// searched, issued as a pro-forma from the search, reviewed, and deleted with renumbering.

#include "sales/sale_request.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QHeaderView>
#include <functional>
#include <memory>
#include <optional>

#include "../documents/sale_request_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "grid_typing.h"
#include "library/cartable_link.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/scripted_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "sales/sale_request_view.h"
#include "sales/sale_sanad_pish.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

using test_db::type_cell;

const QString no_person = QStringLiteral(
    " نام درخواست كننده و يا واحد درخواست كننده بايد حتما وارد شود .... ثبت امكان پذير نيست  ");

class sale_request_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        request_test::prepare_company(conn());
        session.conn = &conn();
        session.company = 1;
        session.user_serial = 1;
        session.user_name = QStringLiteral("كاربر");
        session.today = QStringLiteral("1403/05/21");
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

TEST_P(sale_request_test, a_request_typed_saved_issued_reviewed_and_deleted) {
    sales::sale_request_screen screen(session);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(lines, nullptr);
    type_cell(lines, 0, "part", QStringLiteral("P"));
    type_cell(lines, 0, "fee", QStringLiteral("1,250"));
    type_cell(lines, 0, "quantity", QStringLiteral("2.346"));
    EXPECT_EQ(lines->text(0, QStringLiteral("quantity")), QStringLiteral("2.35"));
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")), QStringLiteral("2938")) << "2937.5 to the even";
    type_cell(lines, 0, "takhfif", QStringLiteral("%10"));
    EXPECT_EQ(lines->text(0, QStringLiteral("takhfif")), QStringLiteral("294"));
    type_cell(lines, 2, "part", QStringLiteral("P"));
    type_cell(lines, 2, "amount", QStringLiteral("1000"));
    type_cell(lines, 2, "quantity", QStringLiteral("4"));
    type_cell(lines, 2, "amount", QStringLiteral("1000"));
    EXPECT_EQ(lines->text(2, QStringLiteral("fee")), QStringLiteral("250"));
    // A quantity on a line without a fee takes the item's price.
    conn().exec(QStringLiteral("UPDATE stock_part SET price = 700 WHERE number = 'P'"));
    type_cell(lines, 3, "part", QStringLiteral("P"));
    type_cell(lines, 3, "quantity", QStringLiteral("2"));
    EXPECT_EQ(lines->text(3, QStringLiteral("fee")), QStringLiteral("700"));
    EXPECT_EQ(lines->text(3, QStringLiteral("amount")), QStringLiteral("1400"));
    // Cartons of an item with a factor give the quantity, the amount following; without one nothing changes.
    conn().exec(QStringLiteral("UPDATE stock_part SET zarib1 = 12 WHERE number = 'P'"));
    type_cell(lines, 3, "carton", QStringLiteral("2"));
    EXPECT_EQ(lines->text(3, QStringLiteral("quantity")), QStringLiteral("24"));
    EXPECT_EQ(lines->text(3, QStringLiteral("amount")), QStringLiteral("16800"));
    conn().exec(QStringLiteral("UPDATE stock_part SET zarib1 = 0 WHERE number = 'P'"));
    type_cell(lines, 3, "carton", QStringLiteral("3"));
    EXPECT_EQ(lines->text(3, QStringLiteral("quantity")), QStringLiteral("24"));
    for (const char* c : {"part", "quantity", "carton", "fee", "amount"})
        lines->set_text(3, QString::fromLatin1(c), QString());  // the line emptied again
    EXPECT_EQ(screen.calc_totals().sum_final.rials(), 2938 - 294 + 1000);

    // Refused without a requester; saved with one, lines keeping their grid positions.
    screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->set_date_text(QStringLiteral("1403/05/20"));
    said.messages.clear();
    screen.button("m_update")->click();
    ASSERT_FALSE(said.messages.empty());
    EXPECT_EQ(said.messages.back(), no_person);
    choose(screen, "person_list", QStringLiteral("نمونه خريدار"));
    box(screen, "mtasvihe1")->setText(QStringLiteral("نقد"));
    said.messages.clear();
    screen.button("m_update")->click();
    ASSERT_TRUE(said.messages.empty()) << said.messages.join(' ').toStdString() << said.errors.join(' ').toStdString();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_request_radif"), QStringLiteral("serial = 1 AND radif = 3")), 1);

    // A second request; the first is finalised and issued as a pro-forma from the search.
    ASSERT_EQ(request_test::save_new(conn(), request_test::sample(2)), 2);
    conn().exec(QStringLiteral("UPDATE sale_request SET final = 1 WHERE serial = 1"));
    screen.findChild<QCheckBox*>(QStringLiteral("mfinal1"))->click();
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid5"));
    ASSERT_EQ(results->row_count(), 2) << "the two lines of request 1";
    said.notices.clear();
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand1"))->click();
    ASSERT_FALSE(said.notices.empty()) << said.messages.join(' ').toStdString() << said.errors.join(' ').toStdString();
    EXPECT_EQ(said.notices.back(), QStringLiteral(" پيش فاكتور فروش صادر گرديد "));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 3 AND request = 1")), 1);
    EXPECT_EQ(box(screen, "mfactor")->text(), QStringLiteral("1"));

    // The review shows it read-only, with the totals the entry screen works out.
    sales::sale_request_view view(session, 1);
    EXPECT_TRUE(view.shown());
    EXPECT_EQ(view.totals().sum_final.rials(), 2938 - 294 + 1000);
    EXPECT_EQ(view.findChild<QLineEdit*>(QStringLiteral("mfactor"))->text(), QStringLiteral("1"));
    EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("m_save"))->isEnabled()) << "not opened from the cartable";
    EXPECT_FALSE(sales::sale_request_view(session, 9).shown());

    // Opened from the cartable's row about request 1: the viewing is recorded and the answer goes
    // back to the sender.
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (no, daftar_num, inbox, company) VALUES (26, 1, 40, 1)"));
    conn().exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, no, company, girandeh) VALUES (40, 1, '26', 1, 'كاربر')"));
    cartable_link::item item{40, 1, 0, 26, QStringLiteral("درخواست خريد مشتري"), QStringLiteral("موضوع"),
                             QStringLiteral("فرستنده"), true};
    qint64 marked = 0;
    cartable_link::set_answer_listener([&](qint64 inbox, const QString&) { marked = inbox; });
    {
        sales::sale_request_view referred(session, 1, item);
        EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = 'رويت'")), 1);
        auto* send = referred.findChild<QPushButton*>(QStringLiteral("m_save"));
        ASSERT_TRUE(send->isEnabled());
        said.messages.clear();
        send->click();
        EXPECT_FALSE(said.messages.empty()) << "neither mark ticked";
        referred.findChild<QCheckBox*>(QStringLiteral("ok"))->click();
        send->click();
    }
    cartable_link::set_answer_listener({});
    EXPECT_EQ(marked, 40);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_auto_arja"), QStringLiteral("inbox = 40 AND ok = 1")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox"), QStringLiteral("girandeh = 'فرستنده'")), 1);
    // The usage-log rows name the request with one blank before its number.
    const std::pair<const char*, const char*> logged[] = {
        {"رويت", " درخواست خريد مشتري به شماره سريال 1 ارجاع شده از فرستنده"},
        {"پاسخ", " درخواست خريد مشتري به شماره سريال 1 ارسال شده از فرستنده"}};
    for (const auto& [amal, attach] : logged)
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT attach FROM dabir_carbar_control WHERE amal = ?"),
                                {QString::fromUtf8(amal)})
                      .toString(),
                  QString::fromUtf8(attach));

    // Found by its number from the box a double-click on the serial opens.
    QLineEdit* find = box(screen, "mfind_sanad");
    find->show();
    find->setText(QStringLiteral("2"));
    emit find->editingFinished();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("2"));
    find->show();
    find->setText(QStringLiteral("7"));
    said.notices.clear();
    emit find->editingFinished();
    ASSERT_FALSE(said.notices.empty());
    EXPECT_EQ(said.notices.back(), QStringLiteral(" اين شماره درخواست وجود ندارد "));
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("2"));

    // Deleting request 1 (final: refused), then after un-finalising it moves request 2 down.
    screen.button("m_first")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    said.messages.clear();
    screen.button("m_delete")->click();
    ASSERT_FALSE(said.messages.empty());
    conn().exec(QStringLiteral("UPDATE sale_request SET final = 0"));
    screen.button("m_first")->click();
    screen.button("m_delete")->click();
    ASSERT_FALSE(said.notices.empty());
    EXPECT_EQ(said.notices.back(), QStringLiteral(" حذف شد "));
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_EQ(box(screen, "Mattach")->text(), QStringLiteral("درخواست 2"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 3 AND request = 0")), 1)
        << "the pro-forma no longer names the deleted request";
    // The last request deleted: the empty screen shows none of its lines.
    ASSERT_GT(lines->row_count(), 0);
    ASSERT_GT(lines->text(0, QStringLiteral("part")).trimmed().size(), 0);
    screen.button("m_delete")->click();
    EXPECT_EQ(said.notices.back(), QStringLiteral(" حذف شد "));
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("0"));
    EXPECT_TRUE(lines->row_count() == 0 || lines->text(0, QStringLiteral("part")).trimmed().isEmpty());
}

TEST_P(sale_request_test, line_buttons_propose_fees_insert_and_delete) {
    sales::sale_request_screen screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(lines, nullptr);
    type_cell(lines, 0, "part", QStringLiteral("P"));
    type_cell(lines, 0, "quantity", QStringLiteral("1.5"));
    type_cell(lines, 1, "part", QStringLiteral("P"));
    type_cell(lines, 1, "fee", QStringLiteral("900"));
    type_cell(lines, 1, "quantity", QStringLiteral("2"));
    conn().exec(QStringLiteral("UPDATE stock_part SET price = 701 WHERE number = 'P'"));
    lines->set_text(0, QStringLiteral("fee"), QString());
    // Answered no: nothing changes; yes: only the line without a fee takes the price, its
    // amount unrounded.
    said.answers = {false};
    screen.findChild<QPushButton*>(QStringLiteral("sale_price1"))->click();
    EXPECT_EQ(lines->text(0, QStringLiteral("fee")), QString());
    said.answers = {true};
    screen.findChild<QPushButton*>(QStringLiteral("sale_price1"))->click();
    EXPECT_EQ(lines->text(0, QStringLiteral("fee")), QStringLiteral("701"));
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")), QStringLiteral("1051.5"));
    EXPECT_EQ(lines->text(1, QStringLiteral("fee")), QStringLiteral("900"));
    // An empty line at the current one; the selected line removed after the question.
    lines->set_current(1, QStringLiteral("part"));
    screen.findChild<QPushButton*>(QStringLiteral("insert_row"))->click();
    ASSERT_EQ(lines->row_count(), 3);
    EXPECT_EQ(lines->text(1, QStringLiteral("part")), QString());
    EXPECT_EQ(lines->text(2, QStringLiteral("fee")), QStringLiteral("900"));
    lines->set_current(1, QStringLiteral("part"));
    lines->clearSelection();
    said.answers = {true};
    screen.findChild<QPushButton*>(QStringLiteral("del_row"))->click();
    EXPECT_EQ(lines->row_count(), 3) << "the current row alone is not chosen";
    lines->selectionModel()->select(lines->model()->index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    said.answers = {true};
    screen.findChild<QPushButton*>(QStringLiteral("del_row"))->click();
    EXPECT_EQ(lines->row_count(), 2);
    EXPECT_EQ(said.questions.last(), QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد "));
}

// With the fee locked the announced fee is proposed again whenever the quantity changes or the
// fee cell is entered, whatever fee the line held; the amount follows it.
TEST_P(sale_request_test, a_locked_fee_is_proposed_again_on_a_new_quantity_and_on_entering_it) {
    conn().exec(QStringLiteral("UPDATE sale_setup SET fee_edit_request = 1 WHERE company = 1"));
    conn().exec(QStringLiteral("UPDATE stock_part SET price = 701 WHERE number = 'P'"));
    sales::sale_request_screen screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(lines, nullptr);
    type_cell(lines, 0, "part", QStringLiteral("P"));
    const struct {
        const char* what;
        std::function<void()> act;
        const char* amount;
    } cases[] = {
        {"a new quantity", [&] { type_cell(lines, 0, "quantity", QStringLiteral("2")); }, "1402"},
        {"the fee cell entered", [&] { lines->set_current(0, QStringLiteral("fee")); }, "1402"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lines->set_current(0, QStringLiteral("part"));
        lines->set_text(0, QStringLiteral("fee"), QStringLiteral("5000"));
        c.act();
        EXPECT_EQ(lines->text(0, QStringLiteral("fee")), QStringLiteral("701"));
        EXPECT_EQ(lines->text(0, QStringLiteral("amount")), QString::fromLatin1(c.amount));
    }
}

TEST_P(sale_request_test, the_search_tab_combines_its_filters) {
    // Request 1 for the sample customer; request 2 for another, controlled, with a line without amount.
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, company) VALUES ('1002', 'ديگر', "
                               "'خريدار', 1)"));
    ASSERT_EQ(request_test::save_new(conn(), request_test::sample(1)), 1);
    sales::sale_request other = request_test::sample(2);
    other.person = QStringLiteral("1002");
    other.person_name = QStringLiteral("ديگر خريدار");
    other.lines[1].fee = {};
    other.lines[1].amount = {};
    ASSERT_EQ(request_test::save_new(conn(), other), 2);
    conn().exec(QStringLiteral("UPDATE sale_request SET control_red = 1, factor = 7 WHERE serial = 2"));

    sales::sale_request_screen screen(session);
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid5"));
    auto* calc = screen.findChild<QPushButton*>(QStringLiteral("m_calc"));
    auto serials = [&] {
        QStringList out;
        for (int r = 0; r < results->row_count(); ++r) out << results->text(r, QStringLiteral("serial")).trimmed();
        return out.join(u',');
    };
    calc->click();
    EXPECT_EQ(serials(), QStringLiteral("1,1,2,2"));

    choose(screen, "person_list1", QStringLiteral("ديگر خريدار"));
    calc->click();
    EXPECT_EQ(serials(), QStringLiteral("2,2")) << "the customer filter";
    screen.findChild<QCheckBox*>(QStringLiteral("without_money"))->click();
    calc->click();
    EXPECT_EQ(serials(), QStringLiteral("2")) << "and the lines without amount";

    // Cleared, then the control mark, the pro-forma range and the payment term.
    screen.findChild<QPushButton*>(QStringLiteral("m_undo"))->click();
    EXPECT_EQ(results->row_count(), 0);
    EXPECT_TRUE(screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list1"))->currentText().isEmpty());
    auto* red = screen.findChild<QCheckBox*>(QStringLiteral("check_control_red"));
    auto* unred = screen.findChild<QCheckBox*>(QStringLiteral("check_uncontrol_red"));
    red->click();
    unred->click();
    EXPECT_FALSE(red->isChecked()) << "the pair's boxes exclude one another";
    calc->click();
    EXPECT_EQ(serials(), QStringLiteral("1,1"));
    unred->click();
    box(screen, "mfactor3")->setText(QStringLiteral("5"));
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand3"))->click();
    EXPECT_EQ(box(screen, "mfactor4")->text(), QStringLiteral("5"));
    box(screen, "mfactor4")->setText(QStringLiteral("9"));
    calc->click();
    EXPECT_EQ(serials(), QStringLiteral("2,2"));
    box(screen, "mtasvihe21")->setText(QStringLiteral("1 روز"));
    calc->click();
    EXPECT_EQ(results->row_count(), 0) << "request 2 has another delivery time";

    // The build-serial range reads each line's lot as a number; text that is no number is refused.
    conn().exec(QStringLiteral("UPDATE sale_request_radif SET lot_number = '150-A' WHERE serial = 2 AND radif = 1"));
    conn().exec(QStringLiteral("UPDATE sale_request_radif SET lot_number = 'X9' WHERE serial = 1"));
    screen.findChild<QPushButton*>(QStringLiteral("m_undo"))->click();
    box(screen, "mfactor4")->clear();
    box(screen, "mlot1")->setText(QStringLiteral("100"));
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand6"))->click();
    EXPECT_EQ(box(screen, "mlot2")->text(), QStringLiteral("100"));
    box(screen, "mlot2")->setText(QStringLiteral("200"));
    calc->click();
    EXPECT_EQ(serials(), QStringLiteral("2"));
    said.messages.clear();
    box(screen, "mlot2")->setText(QStringLiteral("2x"));
    calc->click();
    ASSERT_FALSE(said.messages.empty());
    EXPECT_EQ(said.messages.back(), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));

    // The quantity bounds read plain while typed and grouped once left, and filter as grouped.
    screen.findChild<QPushButton*>(QStringLiteral("m_undo"))->click();
    for (const char* kept : {"mlot1", "mlot2"}) box(screen, kept)->clear();
    QLineEdit* upper = box(screen, "mquantity2");
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QCoreApplication::sendEvent(upper, &in);
    EXPECT_EQ(upper->maxLength(), 9);
    upper->setText(QStringLiteral("1000000"));
    QCoreApplication::sendEvent(upper, &out);
    EXPECT_EQ(upper->text(), QStringLiteral("1,000,000"));
    EXPECT_EQ(upper->maxLength(), 11);
    said.messages.clear();
    calc->click();
    EXPECT_TRUE(said.messages.empty()) << said.messages.join(u'|').toStdString();
    EXPECT_EQ(serials(), QStringLiteral("1,1,2,2"));
    QCoreApplication::sendEvent(upper, &in);
    EXPECT_EQ(upper->text(), QStringLiteral("1000000"));
}

// The request's referrals are listed in the order they were sent, each marked by its answer;
// referring needs the right and a saved request.
TEST_P(sale_request_test, the_entry_screen_lists_the_referrals_and_their_answers) {
    ASSERT_EQ(request_test::save_new(conn(), request_test::sample(1)), 1);
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (no, daftar_num, inbox, company, faras, mahal, zaman_arja, "
                               "pasokh, ok) VALUES (26, 1, 3, 1, 'الف', 'پ', '1403/05/03', '', 0), "
                               "(26, 1, 1, 1, 'الف', 'ب', '1403/05/01', 'بله', 1), "
                               "(26, 1, 2, 1, 'الف', 'ت', '1403/05/02', 'خير', 0), "
                               "(24, 1, 4, 1, 'الف', 'ث', '1403/05/04', '', 0)"));
    sales::sale_request_screen screen(session);
    screen.show_serial(1);
    auto* referrals = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid_auto"));
    ASSERT_EQ(referrals->row_count(), 3) << "the request's own referrals only";
    struct row_case {
        const char *to, *answer;
        bool ok, not_ok;
    };
    const row_case rows[] = {{"ب", "بله", true, false}, {"ت", "خير", false, true}, {"پ", "", false, false}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(referrals->text(r, QStringLiteral("arja")), QString::fromUtf8(rows[r].to));
        EXPECT_EQ(referrals->text(r, QStringLiteral("pasokh")), QString::fromUtf8(rows[r].answer));
        EXPECT_EQ(referrals->text(r, QStringLiteral("ok")), rows[r].ok ? QStringLiteral("-1") : QStringLiteral("0"));
        EXPECT_EQ(referrals->text(r, QStringLiteral("not_ok")), rows[r].not_ok ? QStringLiteral("-1") : QStringLiteral("0"));
    }
    said.messages.clear();
    screen.findChild<QPushButton*>(QStringLiteral("m_auto"))->click();
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" امکان ارسال سند به اتوماسيون وجود ندارد \r\rبراي انجام اين عمل دسترسي لازم را نداريد"));
}

// Deleting the picture of a closed request is refused first, even with nothing shown to delete.
TEST_P(sale_request_test, a_closed_request_refuses_its_picture_delete_first) {
    ASSERT_EQ(request_test::save_new(conn(), request_test::sample(1)), 1);
    conn().exec(QStringLiteral("INSERT INTO pictures (no_sanad, sanad, radif, company) VALUES (75, 1, 1, 1)"));
    conn().exec(QStringLiteral("UPDATE sale_setup SET control_green = 1 WHERE company = 1"));
    struct closed_case {
        const char* set;
        const char* message;
    };
    const closed_case cases[] = {
        {"tayid = 1", " سند تاييد شده ميباشد .... ثبت امكان پذير نيست  "},
        {"final = 1", " سند قطعي شده ميباشد .... ثبت امكان پذير نيست  "},
        {"control_red = 1", " سند تاييد كنترل شده است .... ثبت تغييرات امكان پذير نيست "},
    };
    for (const closed_case& c : cases) {
        SCOPED_TRACE(c.set);
        conn().exec(QStringLiteral("UPDATE sale_request SET tayid = 0, final = 0, control_red = 0, control_green = 0"));
        conn().exec(QStringLiteral("UPDATE sale_request SET %1").arg(QString::fromLatin1(c.set)));
        sales::sale_request_screen screen(session);
        screen.show_serial(1);
        said.messages.clear();
        screen.findChild<QPushButton*>(QStringLiteral("picture_delete"))->click();
        EXPECT_EQ(said.messages.value(0), QString::fromUtf8(c.message));
        EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("no_sanad = 75")), 1);
    }
}

// On the request and the pro-forma a typed contract is refused while the company has no final
// contract; an empty cell or "0" passes, and once a contract is final only its number does.
TEST_P(sale_request_test, a_typed_contract_needs_a_final_contract) {
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    struct typed_case {
        bool contracts;
        const char* text;
        bool accepted;
    };
    // Contract 7's party is no person (gone from the persons): it is listed all the same.
    const typed_case cases[] = {{false, "", true}, {false, "0", true},  {false, "5", false},
                                {true, "5", true},  {true, " 5 ", true}, {true, "6", false}, {true, "7", true}};
    for (const typed_case& c : cases) {
        SCOPED_TRACE(std::string(c.contracts ? "with contracts: " : "none: ") + c.text);
        conn().exec(QStringLiteral("DELETE FROM gharar_sanad"));
        if (c.contracts) {
            conn().exec(QStringLiteral("INSERT INTO gharar_sanad (number, final, person, company) VALUES ('5', 1, '1001', 1), "
                                       "('6', 0, '1001', 1), ('7', 1, '9999', 1)"));
        }
        sales::sale_request_screen request(session);
        sales::sale_sanad_pish proforma(session);
        for (QWidget* screen : {static_cast<QWidget*>(&request), static_cast<QWidget*>(&proforma)}) {
            auto* list = screen->findChild<widgets::grid_drop_down*>(QStringLiteral("gharar_DropDown"));
            ASSERT_NE(list, nullptr);
            said.messages.clear();
            EXPECT_EQ(list->validate(QString::fromUtf8(c.text)), c.accepted);
            EXPECT_EQ(said.messages, c.accepted ? QStringList() : QStringList{invalid});
        }
    }
}

// On the request and the pro-forma F9 in any cell of a line narrows the item-by-name list to the
// words of the line's item name; closing the list shows every item again.
TEST_P(sale_request_test, f9_in_any_cell_narrows_the_item_names) {
    masterdata_test::add_item(conn(), QStringLiteral("T"), QStringLiteral("ميز تحرير"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 1"));
    sales::sale_request_screen request(session);
    sales::sale_sanad_pish proforma(session);
    for (QWidget* screen : {static_cast<QWidget*>(&request), static_cast<QWidget*>(&proforma)}) {
        SCOPED_TRACE(screen->objectName().toStdString());
        screen->findChild<QPushButton*>(QStringLiteral("m_append"))->click();
        auto* lines = screen->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        auto* names = screen->findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown2"));
        ASSERT_NE(names, nullptr);
        const int all = names->rows().record_count();
        ASSERT_GE(all, 2);
        test_db::edit_cell(lines, 0, "part_name", QStringLiteral("تحرير"));
        lines->set_current(0, QStringLiteral("quantity"));
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QCoreApplication::sendEvent(lines, &key);
        ASSERT_EQ(names->rows().record_count(), 1);
        EXPECT_EQ(names->rows().value_at(0, QStringLiteral("number")).toString().trimmed(), QStringLiteral("T"));
        emit names->closed();
        EXPECT_EQ(names->rows().record_count(), all);
    }
}

// F9 in the list tab's item box narrows the lines' item-name list by the box's text; the closing
// of the box's list, or of the lines' list, shows every item again.
TEST_P(sale_request_test, f9_in_the_list_tabs_item_box_narrows_the_lines_item_names) {
    masterdata_test::add_item(conn(), QStringLiteral("T"), QStringLiteral("ميز تحرير"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 1"));
    sales::sale_request_screen screen(session);
    auto* names = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown2"));
    auto* box = screen.findChild<widgets::lookup_combo*>(QStringLiteral("part_list1"));
    ASSERT_TRUE(names && box && box->lineEdit());
    const int all = names->rows().record_count();
    const int box_all = box->rows().record_count();
    ASSERT_GE(all, 2);
    for (const bool close_the_box : {true, false}) {
        box->setEditText(QStringLiteral("تحرير"));
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QCoreApplication::sendEvent(box->lineEdit(), &key);
        ASSERT_EQ(names->rows().record_count(), 1) << close_the_box;
        EXPECT_EQ(names->rows().value_at(0, QStringLiteral("number")).toString().trimmed(), QStringLiteral("T"));
        if (close_the_box)
            emit box->closed();
        else
            emit names->closed();
        EXPECT_EQ(names->rows().record_count(), all) << close_the_box;
        EXPECT_EQ(box->rows().record_count(), box_all) << close_the_box;
    }
}

// An item code or name typed into a request line that no listed item has is refused without a
// message and empties its partner cell; a listed one fills both, trimmed.
TEST_P(sale_request_test, an_unlisted_item_is_refused_quietly_and_empties_its_partner) {
    struct typed_case {
        const char* list;
        const char* text;
        bool accepted;
        const char* part;
        const char* part_name;
    };
    const typed_case cases[] = {
        {"SSDBDropDown1", " P2 ", true, "P2", "مهره"}, {"SSDBDropDown1", "P9", false, "P1", ""},
        {"SSDBDropDown1", "", true, "P1", ""},         {"SSDBDropDown2", "مهره", true, "P2", "مهره"},
        {"SSDBDropDown2", "ميخ", false, "", "پيچ"},
    };
    masterdata_test::add_item(conn(), QStringLiteral("P1"), QStringLiteral("پيچ"));
    masterdata_test::add_item(conn(), QStringLiteral("P2"), QStringLiteral("مهره"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 1"));
    sales::sale_request_screen screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(lines, nullptr);
    for (const typed_case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " '" + c.text + "'");
        test_db::edit_cell(lines, 0, "part", QStringLiteral("P1"));
        test_db::edit_cell(lines, 0, "part_name", QStringLiteral("پيچ"));
        lines->set_current(0, QStringLiteral("quantity"));
        said.messages.clear();
        auto* list = screen.findChild<widgets::grid_drop_down*>(QString::fromLatin1(c.list));
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->rows().record_count(), 0);
        EXPECT_EQ(list->validate(QString::fromUtf8(c.text)), c.accepted);
        EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(u'|').toStdString();
        EXPECT_EQ(lines->text(0, QStringLiteral("part")), QString::fromUtf8(c.part));
        EXPECT_EQ(lines->text(0, QStringLiteral("part_name")), QString::fromUtf8(c.part_name));
    }
}

// The grand total of a shown request reads red below zero and blue otherwise.
TEST_P(sale_request_test, a_negative_grand_total_reads_red) {
    ASSERT_EQ(request_test::save_new(conn(), request_test::sample(1)), 1);
    ASSERT_EQ(request_test::save_new(conn(), request_test::sample(2)), 2);
    conn().exec(QStringLiteral("UPDATE sale_request_radif SET takhfif = amount + 1000 WHERE serial = 2"));
    sales::sale_request_screen screen(session);
    auto* total = screen.findChild<QLabel*>(QStringLiteral("sum_final"));
    ASSERT_NE(total, nullptr);
    const std::pair<qint64, const char*> cases[] = {{2, "red"}, {1, "blue"}};
    for (const auto& [serial, colour] : cases) {
        screen.show_serial(serial);
        EXPECT_TRUE(total->styleSheet().contains(QString::fromLatin1(colour))) << serial;
    }
}

// Only the quantity, fee and amount cells refuse letters; the carton count and the texts take any key.
TEST_P(sale_request_test, only_the_figures_refuse_letters) {
    sales::sale_request_screen screen(session);
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(lines, nullptr);
    const std::pair<const char*, bool> cases[] = {
        {"quantity", true}, {"fee", true}, {"amount", true}, {"carton", false}, {"part_name", false}};
    for (const auto& [column, refuses] : cases) {
        const auto* accept = lines->key_filter(lines->column_index(QString::fromLatin1(column)));
        EXPECT_EQ(accept != nullptr && !(*accept)(QLatin1Char('a')), refuses) << column;
    }
}

// The header's warehouse list and the list tab's item filter show the code first, then the name.
TEST_P(sale_request_test, the_warehouse_and_item_filter_lists_show_code_then_name) {
    sales::sale_request_screen screen(session);
    const auto shown_captions = [&](const char* name) {
        auto* box = screen.findChild<widgets::lookup_combo*>(QString::fromLatin1(name));
        auto* view = box ? qobject_cast<QTableView*>(box->view()) : nullptr;
        QStringList out;
        if (!view) return out;
        for (int visual = 0; visual < view->horizontalHeader()->count(); ++visual) {
            const int logical = view->horizontalHeader()->logicalIndex(visual);
            if (!view->isColumnHidden(logical))
                out << box->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        }
        return out;
    };
    const std::pair<const char*, QStringList> lists[] = {
        {"stock_list", {QStringLiteral("كد انبار"), QStringLiteral("نام انبار")}},
        {"part_list1", {QStringLiteral("كد كالا"), QStringLiteral("نام")}}};
    for (const auto& [name, captions] : lists) EXPECT_EQ(shown_captions(name), captions) << name;
}

// The item-name list opens with its name column as wide as the lines' item-name column.
TEST_P(sale_request_test, the_item_name_list_takes_the_width_of_the_name_column) {
    sales::sale_request_screen screen(session);
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto* names = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown2"));
    ASSERT_NE(lines, nullptr);
    ASSERT_NE(names, nullptr);
    for (const int width : {310, 150}) {
        lines->set_column_width(QStringLiteral("part_name"), width);
        emit names->opened();
        const widgets::grid_column* name = names->list().column(QStringLiteral("name"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->width, width);
    }
}

// The quantity total reads with one decimal at least and two at most, grouped.
TEST_P(sale_request_test, the_quantity_total_reads_in_its_pattern) {
    ASSERT_EQ(request_test::save_new(conn(), request_test::sample(1)), 1);
    sales::sale_request_screen screen(session);
    auto* total = screen.findChild<QLabel*>(QStringLiteral("sum_quantity"));
    ASSERT_NE(total, nullptr);
    const std::pair<const char*, const char*> cases[] = {
        {"1", "3.0"}, {"1.25", "3.25"}, {"1234.5", "1,236.5"}};
    for (const auto& [first, shown] : cases) {
        conn().exec(QStringLiteral("UPDATE sale_request_radif SET quantity = %1 WHERE serial = 1 AND radif = 1")
                        .arg(QString::fromLatin1(first)));
        screen.show_serial(1);
        EXPECT_EQ(total->text(), QString::fromUtf8(shown)) << first;
    }
}

// The header's warehouse box passes only the warehouse chosen from it; emptying it clears the
// warehouse the request held.
TEST_P(sale_request_test, the_warehouse_box_passes_only_the_chosen_warehouse) {
    conn().exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('2', 'انبار دوم', 1)"));
    sales::sale_request_screen screen(session);
    screen.findChild<QPushButton*>(QStringLiteral("m_append"))->click();
    auto* stock = screen.findChild<widgets::lookup_combo*>(QStringLiteral("stock_list"));
    ASSERT_NE(stock, nullptr);
    choose(screen, "stock_list", QStringLiteral("انبار"));
    EXPECT_EQ(box(screen, "mstock_code")->text(), QStringLiteral("1"));

    struct leave_case {
        const char* typed;
        bool passes;
        const char *code, *name;
    };
    const leave_case cases[] = {
        {"انبار دوم", false, "1", "انبار"},  // typed, not chosen
        {" انبار ", true, "1", "انبار"},
        {"", true, "", ""},
    };
    for (const leave_case& c : cases) {
        SCOPED_TRACE(c.typed);
        said.messages.clear();
        stock->setEditText(QString::fromUtf8(c.typed));
        EXPECT_EQ(stock->leave(), c.passes);
        EXPECT_EQ(said.messages.size(), c.passes ? 0 : 1);
        EXPECT_EQ(box(screen, "mstock_code")->text(), QString::fromUtf8(c.code));
        EXPECT_EQ(box(screen, "mstock")->text(), QString::fromUtf8(c.name));
    }
}

// A request whose warehouse, centre or agent row is gone shows those names empty and keeps the
// codes through the next save; its lines come back one grid row each, whatever gaps their numbers
// had, and the next save numbers them from 1 without gaps.
TEST_P(sale_request_test, codes_of_gone_rows_survive_a_save_and_lines_close_their_gaps) {
    ASSERT_EQ(request_test::save_new(conn(), request_test::sample(1)), 1);
    conn().exec(QStringLiteral("UPDATE sale_request SET person_sale = '999' WHERE serial = 1"));
    conn().exec(QStringLiteral("UPDATE sale_request_radif SET radif = 4 WHERE serial = 1 AND radif = 2"));
    conn().exec(QStringLiteral("DELETE FROM stock_stock"));
    conn().exec(QStringLiteral("DELETE FROM center"));
    sales::sale_request_screen screen(session);
    screen.show_serial(1);
    const std::pair<const char*, const char*> shown[] = {
        {"mstock", ""}, {"mstock_code", "1"}, {"mcenter", ""}, {"mcenter_code", "01"},
        {"mperson_sale", ""}, {"mperson_sale_code", "999"}, {"mno_person_sale", "0"}};
    for (const auto& [name, value] : shown) EXPECT_EQ(box(screen, name)->text(), QString::fromUtf8(value)) << name;
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->text(0, QStringLiteral("part")), QStringLiteral("P"));
    EXPECT_EQ(lines->text(1, QStringLiteral("part")), QStringLiteral("P")) << "no blank rows for the gap";

    said.messages.clear();
    screen.button("m_update")->click();
    ASSERT_TRUE(said.messages.empty()) << said.messages.join(' ').toStdString() << said.errors.join(' ').toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_request"),
                    QStringLiteral("serial = 1 AND stock = '1' AND center_sale = '01' AND person_sale = '999'")),
              1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_request_radif"), QStringLiteral("serial = 1 AND radif IN (1, 2)")), 2);

    // Emptying the warehouse box still takes the warehouse off the request.
    auto* stock = screen.findChild<widgets::lookup_combo*>(QStringLiteral("stock_list"));
    stock->setEditText(QString());
    EXPECT_TRUE(stock->leave());
    screen.button("m_update")->click();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_request"), QStringLiteral("serial = 1 AND stock = ''")), 1);
}

// A new request keeps the requester, agent, warehouse and centre shown before unless the setting
// asks for an empty header.
TEST_P(sale_request_test, a_new_request_keeps_the_header_picks_unless_the_setting_empties_them) {
    ASSERT_EQ(request_test::save_new(conn(), request_test::sample(1)), 1);
    for (const int tik_refresh : {0, 1}) {
        conn().exec(QStringLiteral("UPDATE sale_setup SET tik_refresh = ? WHERE company = 1"), {tik_refresh});
        sales::sale_request_screen screen(session);
        screen.show_serial(1);
        std::vector<std::pair<const char*, QString>> shown;
        for (const char* name : {"Mperson", "mperson_code", "mno_person", "mstock", "mstock_code", "mcenter",
                                 "mcenter_code"})
            shown.emplace_back(name, box(screen, name)->text());
        ASSERT_FALSE(box(screen, "mperson_code")->text().isEmpty());
        const QString requester =
            screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"))->currentText();
        screen.button("m_append")->click();
        for (const auto& [name, value] : shown)
            EXPECT_EQ(box(screen, name)->text(), tik_refresh == 0 ? value : QString()) << name << tik_refresh;
        EXPECT_EQ(screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"))->currentText(),
                  tik_refresh == 0 ? requester : QString())
            << tik_refresh;
        EXPECT_TRUE(box(screen, "mserial")->text().isEmpty());
    }
}

// The agent boxes of the header and of the search show the agents' names, not their person kind.
TEST_P(sale_request_test, the_agent_boxes_show_the_agents_names) {
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, no_person, company) "
                               "VALUES ('3001', 'نماينده', 'فروش', '', 1, 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_visitor (person, company, no_sanad) VALUES ('3001', 1, 1)"));
    sales::sale_request_screen screen(session);
    for (const char* name : {"person_sale_list", "person_sale_list1"}) {
        auto* agent = screen.findChild<widgets::lookup_combo*>(QString::fromLatin1(name));
        ASSERT_NE(agent, nullptr) << name;
        ASSERT_TRUE(agent->select_value(QStringLiteral("3001"))) << name;
        EXPECT_EQ(agent->currentText().trimmed(), QStringLiteral("نماينده فروش")) << name;
    }
}

// F9 in the header's and the search's customer boxes narrows the persons by the words typed; F9
// on a blank box and closing the list show every person again.
TEST_P(sale_request_test, f9_in_the_customer_boxes_narrows_the_persons_by_name) {
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, no_person, company) "
                               "VALUES ('3002', 'يكتا', 'خريدار', '', 1, 1)"));
    sales::sale_request_screen screen(session);
    for (const char* name : {"person_list", "person_list1"}) {
        SCOPED_TRACE(name);
        auto* people = screen.findChild<widgets::lookup_combo*>(QString::fromLatin1(name));
        ASSERT_NE(people, nullptr);
        const int all = people->rows().record_count();
        ASSERT_GT(all, 1);
        auto f9 = [&](const QString& typed) {
            people->setEditText(typed);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
            QCoreApplication::sendEvent(people->lineEdit(), &press);
            return people->rows().record_count();
        };
        EXPECT_EQ(f9(QStringLiteral("خريدار يكتا")), 1);
        people->hidePopup();
        EXPECT_EQ(people->rows().record_count(), all);
        EXPECT_EQ(f9(QStringLiteral("يكتا")), 1);
        EXPECT_EQ(f9(QString()), all);
        people->hidePopup();
    }
}

// The marketer control of the requests is the user's row that allows requests, not invoices.
TEST_P(sale_request_test, the_marketer_control_is_the_row_that_allows_requests) {
    conn().exec(QStringLiteral("INSERT INTO sale_control_bazar (carbar, person, company, active, sale, pish, request) "
                               "VALUES ('كاربر', '2001', 1, 0, 'دارد', 'دارد', '')"));
    {
        sales::sale_request_screen screen(session);
        EXPECT_TRUE(screen.findChild<QLabel*>(QStringLiteral("msale_control_person"))->isHidden());
    }
    conn().exec(QStringLiteral("UPDATE sale_control_bazar SET sale = '', request = 'دارد'"));
    sales::sale_request_screen screen(session);
    EXPECT_FALSE(screen.findChild<QLabel*>(QStringLiteral("msale_control_person"))->isHidden());
}

// A user bound to one selling centre finds only that centre in the header's and the search's
// centre lists; without the control every centre is listed.
TEST_P(sale_request_test, seller_control_lists_only_the_users_centre) {
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('02', 'مرکز دو', 1)"));
    auto listed = [this](bool bound) {
        sales::sale_request_screen screen(session);
        EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("msale_control_center"))->isHidden(), !bound);
        QList<QStringList> out;
        for (const char* name : {"center_list", "center_list1"}) {
            widgets::lookup_combo* list = screen.findChild<widgets::lookup_combo*>(QLatin1String(name));
            QStringList codes;
            for (int i = 0; i < list->rows().record_count(); ++i)
                codes << list->rows().value_at(i, QStringLiteral("center_code")).toString().trimmed();
            codes.sort();
            out << codes;
        }
        return out;
    };
    EXPECT_EQ(listed(false), (QList<QStringList>{{QStringLiteral("01"), QStringLiteral("02")},
                                                 {QStringLiteral("01"), QStringLiteral("02")}}));
    conn().exec(QStringLiteral("INSERT INTO sale_control_center (carbar, center, company, active, sale) "
                               "VALUES (?, '02', 1, 0, 'دارد')"),
                {session.user_name});
    EXPECT_EQ(listed(true), (QList<QStringList>{{QStringLiteral("02")}, {QStringLiteral("02")}}));
}

// The review is the request screen read-only: it shows every field, list and tab of the request,
// and whatever is pressed or typed on it, nothing is written and closing it asks nothing.
TEST_P(sale_request_test, the_review_shows_the_whole_request_and_writes_nothing) {
    ASSERT_EQ(request_test::save_new(conn(), request_test::sample(1)), 1);
    session.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE"),
                      QStringLiteral("MENU_SALE_CONTROL_RED"), QStringLiteral("MENU_SALE_CONTROL_GREEN"),
                      QStringLiteral("MENU_SALE_ARTABAT_UPDATEABLE"), QStringLiteral("MENU_AMKAN_ROYAT")};
    const QStringList before = test_db::snapshot(conn());
    sales::sale_request_view view(session, 1);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(view.objectName(), QStringLiteral("sale_request_view"));
    for (const char* name :
         {"SSTab1", "SSTab2", "mserial", "MDATE", "Mperson", "mperson_code", "mno_person", "person_list", "mperson_sale",
          "mperson_sale_code", "mno_person_sale", "person_sale_list", "Mattach", "mtayid", "mbatel", "mcontrol_red",
          "mcontrol_green", "mfactor", "SSCommand20", "mtasvihe1", "mtasvihe2", "mtasvihe3", "final", "SSDBGrid1",
          "sum_quantity", "sum_amount", "sum_takhfif_s", "sum_takhfif", "sum_final", "SSDBGrid_auto", "history", "ok",
          "not_ok", "mpasokh", "m_save", "ImgEdit1"})
        EXPECT_NE(view.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(box(view, "mtasvihe2")->text(), QStringLiteral("1 روز"));
    EXPECT_EQ(box(view, "Mattach")->text(), QStringLiteral("درخواست 1"));
    EXPECT_EQ(view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"))->row_count(), 2);
    auto* tabs = view.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral(" تصوير "));

    // No box but the remark takes typing (up to 500 characters), no grid an edit; of the buttons
    // only the pro-forma's and the reply's marks are open (not the reply's m_save: no cartable
    // row opened the review).
    for (QLineEdit* e : view.findChildren<QLineEdit*>()) {
        if (!qobject_cast<QComboBox*>(e->parentWidget())) {
            EXPECT_EQ(e->isReadOnly(), e->objectName() != QLatin1String("Mattach")) << e->objectName().toStdString();
        }
    }
    EXPECT_TRUE(box(view, "Mattach")->isEnabled());
    EXPECT_EQ(box(view, "Mattach")->maxLength(), 500);
    auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    EXPECT_FALSE(lines->model()->flags(lines->model()->index(0, 0)) & Qt::ItemIsEditable);
    // A line's figures can be typed over and are worked out with the totals, never stored.
    const qint64 fee = lines->text(0, QStringLiteral("fee")).remove(u',').toLongLong();
    ASSERT_GT(fee, 0);
    const qint64 other = view.totals().sum_amount.rials() - lines->text(0, QStringLiteral("amount")).remove(u',').toLongLong();
    test_db::edit_cell(lines, 0, "quantity", QStringLiteral("7"));
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")).remove(u','), QString::number(7 * fee));
    emit lines->left();
    EXPECT_EQ(view.totals().sum_amount.rials(), other + 7 * fee);
    QStringList open;
    for (QAbstractButton* b : view.findChildren<QAbstractButton*>())
        if (b->isEnabled() && !b->objectName().isEmpty() && b->objectName() != QLatin1String("m_exit") &&
            !qobject_cast<QTabBar*>(b->parentWidget()))
            open << b->objectName();
    EXPECT_EQ(open.join(QLatin1Char(',')), QStringLiteral("SSCommand20,ok,not_ok"));
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("ت"));
    QCoreApplication::sendEvent(box(view, "Mattach"), &typed);
    EXPECT_TRUE(box(view, "Mattach")->text().endsWith(QStringLiteral("ت")));
    said.answers = {true, true, true};
    for (const char* name : {"m_update", "m_delete", "m_append"}) {
        QPushButton* b = view.button(name);
        EXPECT_FALSE(b->isVisible());
        b->setEnabled(true);
        b->click();
    }
    EXPECT_FALSE(view.has_unsaved_edits());
    view.close();
    EXPECT_TRUE(said.questions.isEmpty()) << said.questions.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(test_db::snapshot(conn()), before);
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
}

// The review's settings: a locked fee locks the fee alone (the amount may still be typed to work
// the fee out, never stored), the production columns are not among its lines, a request with no
// pro-forma shows the number 0.
TEST_P(sale_request_test, the_review_locks_the_fee_alone_and_lists_the_request_figures) {
    conn().exec(QStringLiteral("UPDATE sale_setup SET fee_edit_request = 1, expire_date = 1 WHERE company = 1"));
    ASSERT_EQ(request_test::save_new(conn(), request_test::sample(1)), 1);
    sales::sale_request_view view(session, 1);
    ASSERT_TRUE(view.shown());
    auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    EXPECT_TRUE(lines->column(QStringLiteral("fee")).locked);
    EXPECT_FALSE(lines->column(QStringLiteral("amount")).locked);
    for (const char* c : {"expire_date", "tolid_date", "lot_number"})
        EXPECT_FALSE(lines->column(QLatin1String(c)).visible) << c;
    EXPECT_EQ(box(view, "mfactor")->text(), QStringLiteral("0"));
    // A chosen line goes at the Delete key, without a question.
    const int held = lines->row_count();
    lines->selectionModel()->select(lines->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(lines, &del);
    EXPECT_EQ(lines->row_count(), held - 1);
    EXPECT_TRUE(said.questions.isEmpty());
    for (const char* hidden : {"stock_list", "center_list", "mfind", "picture_save", "picture_delete"})
        EXPECT_TRUE(view.findChild<QWidget*>(QLatin1String(hidden))->isHidden()) << hidden;
    auto* inner = view.findChild<QTabWidget*>(QStringLiteral("SSTab2"));
    for (int i = 0; i < inner->count(); ++i) EXPECT_NE(inner->tabText(i), QStringLiteral("ابزار"));
    sales::sale_request_screen screen(session, 1);
    auto* entry = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    EXPECT_TRUE(entry->column(QStringLiteral("amount")).locked);
    EXPECT_TRUE(entry->column(QStringLiteral("tolid_date")).visible);
    EXPECT_FALSE(screen.findChild<QWidget*>(QStringLiteral("stock_list"))->isHidden());
    EXPECT_EQ(box(screen, "mfactor")->text(), QStringLiteral("0"));
}

// Opened by another screen while the cartable stands on a row about the same request, the review
// takes that row as its referral: the viewing is recorded and the reply may be sent. A row about
// another request, or of another kind, leaves the review without a referral.
TEST_P(sale_request_test, opened_elsewhere_the_review_takes_the_cartables_row_about_it) {
    ASSERT_EQ(request_test::save_new(conn(), request_test::sample(1)), 1);
    sales::register_request_screens();
    current_session() = session;
    conn().exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, no, company, girandeh) VALUES (40, 1, '26', 1, 'كاربر')"));
    const QString kind = QStringLiteral("درخواست خريد مشتري");
    const struct {
        const char* what;
        std::optional<cartable_link::item> selected;
        bool referred;
    } cases[] = {
        {"about it", cartable_link::item{40, 1, 0, 26, kind, {}, QStringLiteral("فرستنده"), true}, true},
        {"another request", cartable_link::item{40, 2, 0, 26, kind, {}, {}, true}, false},
        {"a pro-forma", cartable_link::item{40, 1, 0, 27, QStringLiteral("پيش فاکتور"), {}, {}, true}, false},
        {"no row", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        conn().exec(QStringLiteral("DELETE FROM dabir_carbar_control"));
        cartable_link::set_selection_source([&c] { return c.selected; });
        std::unique_ptr<QWidget> view(screen_registry::create_on(QStringLiteral("sale_request_view"), 1));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("m_save"))->isEnabled(), c.referred);
        EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = 'رويت'")),
                  c.referred ? 1 : 0);
    }
    cartable_link::set_selection_source({});
    current_session() = session_state{};
}

// Free of scope, next and previous take the serial one up or down; when that request is missing
// they fall back to the last (next) or the first (previous) request, not to the nearest one.
TEST_P(sale_request_test, next_and_previous_step_by_one_serial_and_fall_back_to_the_ends) {
    for (int i = 1; i <= 4; ++i) ASSERT_EQ(request_test::save_new(conn(), request_test::sample(i)), i);
    for (const char* table : {"sale_request", "sale_request_radif"})
        conn().exec(QStringLiteral("DELETE FROM %1 WHERE serial = 3").arg(QLatin1String(table)));
    const struct {
        int from;
        const char* button;
        const char* shown;
    } cases[] = {{1, "m_next", "2"}, {2, "m_next", "4"}, {4, "m_pre", "1"}, {2, "m_pre", "1"}, {4, "m_next", "4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.from));
        sales::sale_request_screen screen(session, c.from);
        ASSERT_EQ(box(screen, "mserial")->text(), QString::number(c.from));
        screen.button(c.button)->click();
        EXPECT_EQ(box(screen, "mserial")->text(), QLatin1String(c.shown));
    }
}

// A move that finds no request empties the date, serial, remark, buyer and pro-forma number; the
// terms, the lines and the totals keep what they showed.
TEST_P(sale_request_test, a_move_that_finds_nothing_keeps_all_but_the_request_s_own_boxes) {
    ASSERT_EQ(request_test::save_new(conn(), request_test::sample(1)), 1);
    conn().exec(QStringLiteral("UPDATE sale_request SET factor = 7 WHERE serial = 1"));
    sales::sale_request_screen screen(session, 1);
    ASSERT_EQ(box(screen, "mfactor")->text(), QStringLiteral("7"));
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    const int shown_lines = lines->row_count();
    ASSERT_GT(shown_lines, 0);
    const QString total = screen.findChild<QLabel*>(QStringLiteral("sum_amount"))->text();
    for (const char* table : {"sale_request", "sale_request_radif"}) conn().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    screen.button("m_last")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("0"));
    EXPECT_EQ(box(screen, "mperson_code")->text(), QStringLiteral("0"));
    EXPECT_EQ(box(screen, "Mattach")->text(), QString());
    EXPECT_EQ(box(screen, "mfactor")->text(), QString());
    EXPECT_EQ(screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"))->currentText(), QString());
    EXPECT_EQ(box(screen, "mtasvihe1")->text(), QStringLiteral("نقد"));
    EXPECT_EQ(lines->row_count(), shown_lines);
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_amount"))->text(), total);
}

// Going to the list tab puts the list's current row on the first line of the shown request.
TEST_P(sale_request_test, the_list_tab_stands_on_the_shown_request) {
    for (int i = 1; i <= 2; ++i) ASSERT_EQ(request_test::save_new(conn(), request_test::sample(i)), i);
    sales::sale_request_screen screen(session, 2);
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid5"));
    ASSERT_GT(results->row_count(), 2);
    int first_of_2 = -1;
    for (int r = results->row_count() - 1; r >= 0; --r)
        if (results->text(r, QStringLiteral("serial")).trimmed() == QLatin1String("2")) first_of_2 = r;
    ASSERT_GT(first_of_2, 0);
    results->set_current(0, results->column_name(0));
    auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(2);
    EXPECT_EQ(results->current_row(), first_of_2);
}

ZAVLIN_BOTH_BACKENDS(sale_request_test);

}  // namespace
