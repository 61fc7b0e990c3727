// The purchase invoices' settlement offscreen, on both back-ends, against the suppliers of the
// profit fixture (profit_fixture.h): the marks saved and printed, the supplier filter and the search.
#include <array>
#include <tuple>
#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>

#include "library/print_layouts.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "keyed_stub.h"
#include "library/show_form.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "library/record_screen.h"
#include "platform/report/report_page.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "profit_fixture.h"
#include "reports/profit_printing.h"
#include "reports/report_screens.h"
#include "reports/described/creditors/kharid_hasab_credit_screen.h"
#include "reports/described/purchase_settlement/kharid_hasab_money_ok_screen.h"
#include "reports/settlement_marks.h"
#include "reports/described/supplier_accounts/kharid_hasab_person_screen.h"
#include "reports/described/due_dates/ras_factor_screen.h"
#include "reports/described/profit/sale_sood_screen.h"
#include <QLineEdit>
#include "profit_screen_test.h"
#include "supplier_screen_test.h"

using namespace Qt::StringLiterals;

namespace {

using supplier_screens_test = test_db::supplier_screen_test;

TEST_P(supplier_screens_test, settlement_marks_are_saved_and_printed) {
    auto* screen = new reports::kharid_hasab_money_ok_screen(s);
    screen->show();
    EXPECT_EQ(screen->grid(1)->row_count(), 0);  // nothing until the first calculation
    EXPECT_FALSE(screen->save());
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 3);
    EXPECT_TRUE(screen->mark(1));  // invoice 11 is settled
    // Every row takes the current row's mark after the question.
    screen->grid(1)->set_current(1, u"money"_s);
    screen->copy_mark();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(screen->mark(i)) << i;
    screen->set_mark(2, false);
    EXPECT_TRUE(screen->has_unsaved_edits());  // closing would ask before dropping the marks
    // The marks change purchase invoices: a user who may not change purchases is refused.
    screen->findChild<QPushButton*>(u"m_update"_s)->click();
    EXPECT_EQ(prompts.messages.last(), rights_guard::no_right_message());
    EXPECT_EQ(conn().scalar(u"SELECT money_ok FROM sale_book WHERE no_sanad = 2 AND serial = 10"_s).toInt(), 0);
    EXPECT_TRUE(screen->has_unsaved_edits());
    s.rights.insert(u"MENU_KHARID_UPDATEABLE"_s);
    ASSERT_TRUE(screen->save());
    EXPECT_FALSE(screen->has_unsaved_edits());
    EXPECT_EQ(prompts.notices.last(), u" ذخيره شد "_s);
    const db::row_set r = conn().query(u"SELECT serial, money_ok, money_check FROM sale_book WHERE no_sanad = 2 AND "
                                       "serial IN (10, 12) ORDER BY serial"_s);
    EXPECT_EQ(r.value_at(0, 1).toInt(), 1);
    EXPECT_EQ(r.value_at(0, 2).toString().trimmed(), u"6600"_s);
    EXPECT_EQ(r.value_at(1, 1).toInt(), 0);
    // The same marks saved again after the invoices changed are refused.
    ASSERT_FALSE(screen->save());
    EXPECT_TRUE(prompts.messages.last().contains(u"10"_s));
    // The printed list shows the marks as calculated.
    reports::profit_print_texts t;
    const QStringList drawn =
        texts(reports::print_profit(u"kharid_hasab_money_ok_REP"_s, screen->work_rows(), t, s).document);
    EXPECT_EQ(drawn.count(u"بله"_s), 1);
    EXPECT_TRUE(drawn.contains(u"12,600"_s));  // remaining amounts 6600 + 4000 + 2000
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// A settlement list longer than a page shows its first page and reads the others as the grid is
// scrolled, each as the whole list gives it; a copy of the mark and a save act on every invoice,
// each read first.
TEST_P(supplier_screens_test, a_long_settlement_list_shows_its_first_page_and_saves_every_invoice) {
    s.rights.insert(u"MENU_KHARID_UPDATEABLE"_s);
    {
        db::transaction tx(conn());
        for (int serial = 1000; serial < 1620; ++serial)
            conn().exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, final, batel, money_ok, "
                        "sum_amount_f, company) VALUES (?, 2, ?, '1402/04/01', '2001', 1, 0, 0, 10, 1)"_s.arg(
                            conn().sql().quote(u"date"_s)),
                        {serial, u"L%1"_s.arg(serial)});
        tx.commit();
    }
    test_db::idle_reads_held held;
    auto* screen = new reports::kharid_hasab_money_ok_screen(s);
    screen->show();
    widgets::data_grid* g = screen->grid(1);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(g->row_count(), reports::unsettled_page_rows);
    EXPECT_TRUE(g->has_rest());
    g->fetch_rest_rows(1);
    EXPECT_GT(g->row_count(), reports::unsettled_page_rows);
    EXPECT_EQ(screen->work_rows().record_count(), 623);
    EXPECT_EQ(g->row_count(), 623);
    EXPECT_FALSE(g->has_rest());
    const db::row_set whole = reports::run_settlement(conn(), 1, screen->filters());
    ASSERT_EQ(whole.record_count(), 623);
    for (int i = 0; i < whole.record_count(); ++i) {
        ASSERT_EQ(g->text(i, u"serial"_s), whole.value_at(i, u"serial"_s).toString()) << i;
        ASSERT_EQ(g->text(i, u"money_check"_s), whole.value_at(i, u"sum_mandeh"_s).toString()) << i;
        ASSERT_EQ(screen->work_rows().text_at(i, u"check_number"_s), whole.text_at(i, u"sum_mandeh"_s)) << i;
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
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sale_book WHERE no_sanad = 2 AND serial >= 1000 AND money_ok = 1"_s)
                  .toInt(),
              620);
    // A save from the first page alone reads the others first and writes their marks as read.
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_TRUE(g->has_rest());
    screen->set_mark(g->row_count() - 1, false);
    ASSERT_TRUE(screen->save());
    EXPECT_EQ(g->row_count(), 623);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM sale_book WHERE no_sanad = 2 AND serial >= 1000 AND money_ok = 1"_s)
                  .toInt(),
              619);
    EXPECT_TRUE(prompts.errors.isEmpty());
    delete screen;
}

// The supplier box passes only the name last chosen from its list: a name typed, even another
// supplier's, would list the invoices of the code chosen before (or of every supplier) under it,
// and their marks would be saved for those invoices.
TEST_P(supplier_screens_test, the_settlement_lists_only_the_supplier_last_chosen) {
    auto* screen = new reports::kharid_hasab_money_ok_screen(s);
    screen->show();
    auto* persons = screen->findChild<widgets::lookup_combo*>(u"person_list"_s);
    ASSERT_NE(persons, nullptr);
    std::vector<std::pair<QString, QString>> shown;
    for (const widgets::grid_column& c : persons->list().columns())
        if (c.visible) shown.emplace_back(c.name, c.caption);
    EXPECT_EQ(shown, (std::vector<std::pair<QString, QString>>{
                         {u"serial"_s, u"سريال"_s}, {u"no_person"_s, QString()}, {u"name"_s, u"نام"_s}}));
    QString kaveh;
    for (int i = 0; i < persons->rows().record_count(); ++i)
        if (persons->rows().text_at(i, u"serial"_s).trimmed() == u"2002"_s)
            kaveh = persons->rows().text_at(i, u"name"_s).trimmed();
    ASSERT_FALSE(kaveh.isEmpty());
    const QString invalid = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
    auto type = [&](const QString& text) {
        persons->setEditText(QString());
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(persons->lineEdit(), &press);
        }
    };
    auto serials = [&] {
        QStringList out;
        for (int i = 0; i < screen->grid(1)->row_count(); ++i) out << screen->grid(1)->text(i, u"serial"_s).trimmed();
        return out.join(u',');
    };
    // Typed with no choice made, then after another supplier was chosen: refused on leaving, and
    // a calculation over it is refused too.
    for (const char* before : {"", "2001"}) {
        SCOPED_TRACE(before);
        if (*before) {
            ASSERT_TRUE(persons->select_value(QString::fromLatin1(before)));
            emit persons->activated(persons->position());
            EXPECT_TRUE(persons->leave());
            ASSERT_TRUE(screen->calculate());
            ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
            EXPECT_EQ(serials(), u"10,11"_s);
        }
        type(kaveh);
        prompts.messages.clear();
        EXPECT_FALSE(persons->leave());
        EXPECT_EQ(prompts.messages, QStringList{invalid});
        EXPECT_FALSE(screen->calculate());
        EXPECT_EQ(prompts.messages.size(), 2);
    }
    // Emptied, the box means every supplier.
    persons->setEditText(QString());
    EXPECT_TRUE(persons->leave());
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(serials(), u"10,11,12"_s);
    // The settlement and order lists take no typed letter: only a listed entry is chosen.
    for (const char* name : {"mmoney_ok", "msort"}) {
        auto* box = screen->findChild<QComboBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr);
        const int before = box->currentIndex();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, u"ف"_s);
        QCoreApplication::sendEvent(box, &press);
        EXPECT_EQ(box->currentIndex(), before) << name;
    }
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_P(supplier_screens_test, the_purchase_settlement_search_walks_the_chosen_column_until_cancelled) {
    auto* screen = new reports::kharid_hasab_money_ok_screen(s);
    screen->show();
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    widgets::data_grid* g = screen->grid(1);
    ASSERT_EQ(g->row_count(), 3);
    QStringList phrases;
    reports::set_search_phrase_source([&](QWidget*) -> std::optional<QString> {
        if (phrases.isEmpty()) return std::nullopt;
        return phrases.takeFirst();
    });
    auto* search = screen->findChild<QPushButton*>(u"m_select"_s);
    ASSERT_TRUE(search);
    // No column chosen: the search asks for one.
    phrases = {u"11"_s};
    search->click();
    EXPECT_EQ(prompts.messages.last(), u" لطفا يك ستون را انتخاب نماييد ... "_s);
    // In the serial column: "11" is found on the second row; a missing phrase says so and goes
    // back to the first row.
    g->set_column_selected(u"serial"_s, true);
    phrases = {u" 11 "_s};
    search->click();
    EXPECT_EQ(g->current_row(), 1);
    phrases = {u"99"_s};
    search->click();
    EXPECT_EQ(prompts.notices.last(), u" مورد پيدا نشد ... "_s);
    EXPECT_EQ(g->current_row(), 0);
    reports::set_search_phrase_source({});
}

ZAVLIN_BOTH_BACKENDS(supplier_screens_test);

}  // namespace
