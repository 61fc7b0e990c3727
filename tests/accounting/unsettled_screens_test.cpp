// The unsettled-invoice, returns, currency and settlement screens driven offscreen on both
// back-ends: a year listed twice counts once, the views and the letter, the totals, and the
// settlement save refused when another user changed an invoice since the calculation.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <deque>
#include <functional>
#include <optional>

#include "accounting/sale_hasab_factor.h"
#include "accounting/sale_hasab_settlement.h"
#include "accounting/unsettled_printing.h"
#include "platform/report/report_page.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/db/transaction.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/settlement_marks.h"
#include "sales_voucher_fixture.h"
#include "report_screen_test.h"
#include "test_db.h"

using namespace Qt::StringLiterals;
using namespace vouchers_test;

namespace {

using test_db::wait_run;

class unsettled_screens_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        db::connection& c = conn();
        create_company(c);
        masterdata_test::create_tables(c, {u"nagad_sanad"_s, u"nagad_sanad_factor"_s});
        c.exec(u"UPDATE file_person SET no_person = 1, char_name = 'ا' WHERE serial = '10'"_s);
        c.exec(u"UPDATE file_person SET no_person = 2, char_name = 'ک' WHERE serial = '20'"_s);
        // F1 of buyer 10: 10,000, 2,500 received; F5 of buyer 20: 2,000, nothing; F6: paid in full;
        // a return of F1 of 1,000, 300 of it paid back.
        doc(1, 1, u"10"_s, u"F1"_s, 10000);
        doc(5, 1, u"20"_s, u"F5"_s, 2000);
        doc(6, 1, u"20"_s, u"F6"_s, 1000);
        doc(7, 7, u"10"_s, u"F1"_s, -1000);
        receipt(100, 1, u"F1"_s, 2500, 0);
        receipt(101, 1, u"F6"_s, 1000, 0);
        receipt(102, 2, u"F1"_s, 300, -1);
        s.conn = &c;
        s.company = 1;
        s.fiscal_year = 1402;
        s.today = u"1402/06/30"_s;
        s.layout_report_folder = QDir(database().folder()).filePath(u"grd"_s);
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        s.conn = nullptr;
        backend_test::TearDown();
    }
    void doc(qint64 serial, int kind, const QString& person, const QString& factor, qint64 amount) {
        add_document(conn(), serial, kind, amount, amount,
                     {{u"person"_s, person}, {u"factor"_s, factor}, {u"money_ok"_s, 0}, {u"batel"_s, 0},
                      {u"date"_s, u"1402/05/%1"_s.arg(serial, 2, 10, QChar(u'0'))}});
    }
    void receipt(qint64 serial, int kind, const QString& factor, qint64 amount, int to_return) {
        insert(conn(), u"nagad_sanad"_s,
               {{u"company"_s, 1}, {u"serial"_s, serial}, {u"no_sanad"_s, kind}, {u"check_hasab"_s, u""_s},
                {u"situation"_s, 0}, {u"final"_s, u"1"_s}, {u"batel"_s, 0}, {u"date"_s, u"1402/05/15"_s}});
        insert(conn(), u"nagad_sanad_factor"_s,
               {{u"company"_s, 1}, {u"serial"_s, serial}, {u"no_sanad"_s, kind}, {u"number_check"_s, u""_s},
                {u"zavlin"_s, factor}, {u"amount"_s, amount}, {u"no_kharid_zavlin"_s, to_return}});
    }

    static QStringList texts(const report::report_document& d) { return test_db::drawn_texts(d); }

    session_state s;
    scripted_prompts prompts;
};

}  // namespace

TEST_P(unsettled_screens_test, unsettled_invoices_over_listed_years_views_and_letters) {
    auto* screen = new accounting::sale_hasab_factor(s);
    screen->resize(1600, 1000);
    screen->show();
    EXPECT_FALSE(screen->running());  // the load does not calculate
    // No year listed: refused with its message.
    EXPECT_FALSE(screen->calculate());
    EXPECT_EQ(prompts.messages.last(), u" سال مالي انتخاب نشده است "_s);
    // The session's year listed twice counts once: F1 (10,000 − 2,500 + 300 − 1,000) and F5.
    screen->set_years({u"1402"_s, u"1402"_s});
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 2);
    EXPECT_EQ(screen->total_label(u"sum_mandeh"_s)->text(), u"8,800"_s);
    EXPECT_EQ(screen->total_label(u"sum_factor"_s)->text(), u"12,000"_s);
    // Every invoice: F6 (paid in full) too; the letter kaf keeps buyer 20's two.
    screen->findChild<QCheckBox*>(u"only_all"_s)->setChecked(true);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 3);
    screen->filter_letter(u"ك"_s);
    EXPECT_EQ(screen->grid(1)->row_count(), 2);
    screen->filter_letter(u"همه"_s);
    EXPECT_EQ(screen->grid(1)->row_count(), 3);
    // Printed: a settled invoice reads "تسويه شده" and adds no received, paid or remaining amount;
    // an unsettled one of total 0 reads "مرجوعي".
    conn().exec(u"UPDATE sale_book SET money_ok = 1 WHERE serial = 5 AND no_sanad = 1"_s);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    db::row_set shown = screen->grid(1)->source().clone();
    const db::row_set printed = accounting::printed_invoice_rows(shown);
    QStringList situation;
    for (int i = 0; i < printed.record_count(); ++i)
        situation << printed.value_at(i, u"factor"_s).toString() + u':' + printed.value_at(i, u"situation"_s).toString() +
                         u':' + printed.value_at(i, u"sum_mandeh"_s).toString();
    EXPECT_EQ(situation, (QStringList{u"F1::6800"_s, u"F5:تسويه شده:0"_s, u"F6::0"_s}));
    accounting::unsettled_print_texts t;
    t.date = u"1402/06/30"_s;
    const QStringList drawn = texts(accounting::print_unsettled(u"sale_HASAB_FACTOR_REP"_s, printed, t, s).document);
    EXPECT_TRUE(drawn.contains(u"تسويه شده"_s));
    EXPECT_TRUE(drawn.contains(u"كليه خريداران"_s));
    EXPECT_TRUE(drawn.contains(u"6,800"_s));
    EXPECT_FALSE(drawn.contains(u"8,800"_s));  // the balance total leaves F5's 2,000 out
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// A list longer than a page shows its first page with the totals of every invoice of the view;
// the others come in as the grid is scrolled to its end, read by a tool, or while idle, in the
// order of the whole list. The letters choose among every invoice of the calculation, and "همه"
// goes back to the first page.
TEST_P(unsettled_screens_test, a_long_list_shows_its_first_page_with_the_totals_of_all_and_reads_the_rest_when_needed) {
    {
        db::transaction tx(conn());
        for (int serial = 1000; serial < 1620; ++serial)
            conn().exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, final, batel, money_ok, "
                        "sum_amount_f, company) VALUES (?, 1, ?, ?, ?, 1, 0, 0, 10, 1)"_s.arg(conn().sql().quote(u"date"_s)),
                        {serial, u"L%1"_s.arg(serial), u"1402/04/%1"_s.arg(serial % 28 + 1, 2, 10, QChar(u'0')),
                         serial % 3 == 0 ? u"20"_s : u"10"_s});
        tx.commit();
    }
    accounting::unsettled_filter f;
    f.date = u"1402/06/30"_s;
    const db::row_set whole =
        accounting::shown_invoices(accounting::invoice_balances(conn(), 1, f, 1402), accounting::settled_view::open, {});
    ASSERT_EQ(whole.record_count(), 622);
    auto* screen = new accounting::sale_hasab_factor(s);
    screen->resize(1600, 1000);
    screen->show();
    screen->set_years({u"1402"_s});
    using test_db::rest_read;
    for (const rest_read how : {rest_read::by_scrolling, rest_read::by_tool, rest_read::while_idle}) {
        SCOPED_TRACE(int(how));
        test_db::idle_reads_held held;
        ASSERT_TRUE(screen->calculate());
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        widgets::data_grid* g = screen->grid(1);
        EXPECT_EQ(g->row_count(), accounting::invoice_page_rows);
        EXPECT_TRUE(g->has_rest());
        EXPECT_EQ(screen->total_label(u"sum_mandeh"_s)->text(), u"15,000"_s);
        EXPECT_EQ(screen->total_label(u"sum_factor"_s)->text(), u"18,200"_s);
        test_db::read_rest(g, how, held);
        ASSERT_EQ(g->row_count(), 622);
        EXPECT_FALSE(g->has_rest());
        EXPECT_EQ(test_db::row_texts(g->source()), test_db::row_texts(whole));
    }
    // Kaf: buyer 20's F5 and his 206 invoices of the 620, read whole at once.
    screen->filter_letter(u"ك"_s);
    EXPECT_EQ(screen->grid(1)->row_count(), 207);
    EXPECT_FALSE(screen->grid(1)->has_rest());
    EXPECT_EQ(test_db::row_texts(screen->grid(1)->source()),
              test_db::row_texts(accounting::shown_invoices(whole, accounting::settled_view::open, u"ك"_s)));
    screen->filter_letter(u"همه"_s);
    EXPECT_EQ(screen->grid(1)->row_count(), accounting::invoice_page_rows);
    EXPECT_TRUE(screen->grid(1)->has_rest());
    EXPECT_EQ(screen->total_label(u"sum_factor"_s)->text(), u"18,200"_s);
    EXPECT_TRUE(prompts.errors.isEmpty());
    delete screen;
}

// The buyer box of the unsettled lists passes only the buyer last chosen from its list: a typed
// name, even another buyer's, would list the invoices of the code chosen before, or of every
// buyer, under it. An emptied box means every buyer again.
TEST_P(unsettled_screens_test, the_buyer_box_passes_only_the_buyer_last_chosen) {
    struct screen_case {
        const char* name;
        std::function<reports::report_frame*()> make;
    };
    const screen_case cases[] = {{"invoices", [&] { return new accounting::sale_hasab_factor(s); }},
                                 {"currency", [&] { return new accounting::sale_hasab_factor_dollar(s); }},
                                 {"returns", [&] { return new accounting::sale_hasab_return(s); }}};
    const QString invalid = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
    for (const screen_case& c : cases) {
        SCOPED_TRACE(c.name);
        reports::report_frame* screen = c.make();
        screen->show();
        if (screen->running()) wait_run(screen);
        auto* persons = screen->findChild<widgets::lookup_combo*>(u"person_list"_s);
        auto* code = screen->findChild<QLineEdit*>(u"mperson_code"_s);
        ASSERT_TRUE(persons && code);
        QString other;
        for (int i = 0; i < persons->rows().record_count(); ++i)
            if (persons->rows().text_at(i, u"serial"_s).trimmed() == u"20"_s)
                other = persons->rows().text_at(i, u"name"_s).trimmed();
        ASSERT_FALSE(other.isEmpty());
        auto type = [&](const QString& text) {
            persons->setEditText(QString());
            for (QChar ch : text) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QCoreApplication::sendEvent(persons->lineEdit(), &press);
            }
        };
        for (bool chosen_before : {false, true}) {
            if (chosen_before) {
                ASSERT_TRUE(persons->select_value(u"10"_s));
                emit persons->activated(persons->position());
                EXPECT_TRUE(persons->leave());
                EXPECT_EQ(code->text(), u"10"_s);
            }
            type(other);
            prompts.messages.clear();
            EXPECT_FALSE(persons->leave()) << chosen_before;
            EXPECT_EQ(prompts.messages, QStringList{invalid}) << chosen_before;
        }
        persons->setEditText(QString());
        EXPECT_TRUE(persons->leave());
        EXPECT_TRUE(code->text().isEmpty());
        screen->close();
    }
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_P(unsettled_screens_test, returns_and_currency_lists_calculate_at_opening) {
    auto* returns = new accounting::sale_hasab_return(s);
    returns->show();
    ASSERT_EQ(wait_run(returns), std::optional<bool>(true));
    ASSERT_EQ(returns->grid(1)->row_count(), 1);
    EXPECT_EQ(returns->total_label(u"sum_mandeh"_s)->text(), u"700"_s);
    EXPECT_EQ(returns->total_label(u"sum_pay"_s)->text(), u"300"_s);
    const QStringList drawn = texts(accounting::print_unsettled(
        u"sale_hasab_return_REP"_s, accounting::printed_return_rows(returns->grid(1)->source()), {}, s).document);
    EXPECT_TRUE(drawn.contains(u"700"_s));
    auto* currency = new accounting::sale_hasab_factor_dollar(s);
    currency->show();
    ASSERT_EQ(wait_run(currency), std::optional<bool>(true));
    EXPECT_EQ(currency->grid(1)->row_count(), 0);  // no line in a foreign currency
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_P(unsettled_screens_test, settlement_marks_saved_unless_another_user_changed_the_invoices) {
    s.rights.insert(u"MENU_SALE_UPDATEABLE"_s);
    auto* screen = new accounting::sale_hasab_money_ok(s);
    screen->show();
    EXPECT_EQ(screen->grid(1)->row_count(), 0);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 3);
    {
        // The mark is a check box: a click ticks it, Space clears it.
        widgets::data_grid* g = screen->grid(1);
        const QModelIndex cell = g->model()->index(1, g->column_index(u"money"_s));
        EXPECT_EQ(g->model()->data(cell, Qt::CheckStateRole), QVariant(Qt::Unchecked));
        emit g->clicked(cell);
        EXPECT_TRUE(screen->mark(1));
        EXPECT_EQ(g->model()->data(cell, Qt::CheckStateRole), QVariant(Qt::Checked));
        g->set_current(1, u"money"_s);
        emit g->key_down(Qt::Key_Space, Qt::NoModifier);
        EXPECT_FALSE(screen->mark(1));
    }
    screen->set_mark(0, true);
    EXPECT_TRUE(screen->has_unsaved_edits());
    // Another user marks F5 in the meantime: the save is refused and names it.
    auto other = database().open();
    other->exec(u"UPDATE sale_book SET money_ok = 1 WHERE serial = 5 AND no_sanad = 1"_s);
    EXPECT_FALSE(screen->save());
    EXPECT_TRUE(prompts.messages.last().contains(u"5"_s));
    EXPECT_EQ(conn().scalar(u"SELECT money_ok FROM sale_book WHERE serial = 1 AND no_sanad = 1"_s).toInt(), 0);
    // Calculated again, the mark is saved with the remaining amount.
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    screen->set_mark(0, true);
    ASSERT_TRUE(screen->save());
    EXPECT_FALSE(screen->has_unsaved_edits());
    const db::row_set r = conn().query(u"SELECT money_ok, money_check FROM sale_book WHERE serial = 1 AND no_sanad = 1"_s);
    EXPECT_EQ(r.value_at(0, 0).toInt(), 1);
    EXPECT_EQ(r.value_at(0, 1).toString().trimmed(), u"6800"_s);
    EXPECT_EQ(screen->work_rows().record_count(), 3);
    const QStringList drawn =
        texts(accounting::print_unsettled(u"sale_hasab_money_ok_REP"_s, screen->work_rows(), {}, s).document);
    EXPECT_EQ(drawn.count(u"بله"_s), 1);  // F5, marked by the other user before the second calculation
    EXPECT_TRUE(drawn.contains(u"8,800"_s));  // remaining amounts 6,800 + 2,000 + 0
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// A settlement list longer than a page shows its first page and reads the others as the grid is
// scrolled; a copy of the mark, a save and the printed list act on every invoice, each read first.
TEST_P(unsettled_screens_test, a_long_settlement_list_shows_its_first_page_and_saves_every_invoice) {
    s.rights.insert(u"MENU_SALE_UPDATEABLE"_s);
    {
        db::transaction tx(conn());
        for (int serial = 1000; serial < 1620; ++serial)
            conn().exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, final, batel, money_ok, "
                        "sum_amount_f, company) VALUES (?, 1, ?, '1402/04/01', '10', 1, 0, 0, 10, 1)"_s.arg(
                            conn().sql().quote(u"date"_s)),
                        {serial, u"L%1"_s.arg(serial)});
        tx.commit();
    }
    test_db::idle_reads_held held;
    auto* screen = new accounting::sale_hasab_money_ok(s);
    screen->show();
    widgets::data_grid* g = screen->grid(1);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(g->row_count(), accounting::invoice_page_rows);
    EXPECT_TRUE(g->has_rest());
    // The rows in serial order, as the whole list gives them, whether scrolled to or read at once.
    g->fetch_rest_rows(1);
    EXPECT_GT(g->row_count(), accounting::invoice_page_rows);
    EXPECT_EQ(screen->work_rows().record_count(), 623);
    EXPECT_EQ(g->row_count(), 623);
    EXPECT_FALSE(g->has_rest());
    accounting::unsettled_filter f = screen->filters();
    const db::row_set whole = accounting::settlement_list(conn(), 1, f, u"serial"_s);
    ASSERT_EQ(whole.record_count(), 623);
    for (const int i : {0, 499, 500, 622}) {
        EXPECT_EQ(g->text(i, u"serial"_s), whole.value_at(i, u"serial"_s).toString()) << i;
        EXPECT_EQ(screen->work_rows().value_at(i, u"mandeh"_s).toLongLong(), whole.value_at(i, u"sum_mandeh"_s).toLongLong());
    }
    // Calculated again: the copy of the first row's tick reaches the invoices not yet shown, and
    // the save writes them all.
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_TRUE(g->has_rest());
    screen->set_mark(0, true);
    g->set_current(0, u"money"_s);
    prompts.answers = {true};
    screen->copy_mark();
    EXPECT_EQ(g->row_count(), 623);
    EXPECT_TRUE(screen->mark(622));
    ASSERT_TRUE(screen->save());
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sale_book WHERE no_sanad = 1 AND money_ok = 1"_s).toInt(), 623);
    // A save from the first page alone reads the others first and writes their marks as read.
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_TRUE(g->has_rest());
    screen->set_mark(0, false);
    ASSERT_TRUE(screen->save());
    EXPECT_EQ(g->row_count(), 623);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sale_book WHERE no_sanad = 1 AND money_ok = 1"_s).toInt(), 622);
    EXPECT_TRUE(prompts.errors.isEmpty());
    delete screen;
}

// The search button asks for phrases until the user cancels: an empty phrase asks again, a phrase
// goes from the first row to the first cell of the chosen column holding it (letter case counts),
// one found nowhere is said and leaves the list on its first row. No chosen column: it says so.
TEST_P(unsettled_screens_test, settlement_search_finds_a_phrase_in_the_chosen_column) {
    auto* screen = new accounting::sale_hasab_money_ok(s);
    screen->show();
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    widgets::data_grid* g = screen->grid(1);
    ASSERT_EQ(g->row_count(), 3);
    std::deque<std::optional<QString>> typed;
    int asked = 0;
    reports::set_search_phrase_source([&](QWidget*) {
        ++asked;
        std::optional<QString> t = typed.front();
        typed.pop_front();
        return t;
    });
    auto* search = screen->findChild<QPushButton*>(u"m_select"_s);
    ASSERT_TRUE(search);
    search->click();
    EXPECT_EQ(prompts.messages.value(0), u" لطفا يك ستون را انتخاب نماييد ... "_s);
    EXPECT_EQ(asked, 0);

    g->set_column_selected(u"factor"_s, true);
    typed = {u"  "_s, u" F6 "_s, std::nullopt};
    search->click();
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(g->current_row(), 2);
    EXPECT_EQ(g->text(g->current_row(), u"factor"_s).trimmed(), u"F6"_s);
    EXPECT_TRUE(g->highlighted_rows().contains(2));
    EXPECT_TRUE(prompts.notices.isEmpty());

    typed = {u"f6"_s, std::nullopt};
    search->click();
    EXPECT_EQ(prompts.notices.value(0), u" مورد پيدا نشد ... "_s);
    EXPECT_EQ(g->current_row(), 0);
    reports::set_search_phrase_source({});
    EXPECT_TRUE(prompts.errors.isEmpty());
}

ZAVLIN_BOTH_BACKENDS(unsettled_screens_test);
