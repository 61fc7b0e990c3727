// The unsettled purchase invoices and returns, offscreen on both back-ends, against the suppliers
// of the profit fixture (profit_fixture.h): the run, the supplier picker with its code box, the
// letter bar, the settled tick and a failed run.
#include "reports/described/unsettled_purchase/kharid_hasab_factor_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "library/print_layouts.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "supplier_screen_test.h"
#include "reports/report_trees.h"
#include "reports/supplier_account_query.h"

using namespace Qt::StringLiterals;

namespace {

class unsettled_purchase_test : public test_db::supplier_screen_test {
protected:
    // Picks the supplier of that code in the screen's picker, as a click in its list does.
    static void pick(QWidget* screen, const QString& code) {
        auto* box = screen->findChild<widgets::lookup_combo*>(u"person_list"_s);
        ASSERT_NE(box, nullptr);
        for (int i = 0; i < box->rows().record_count(); ++i)
            if (box->rows().text_at(i, u"serial"_s).trimmed() == code) {
                box->set_position(i);
                emit box->chosen(i);
                return;
            }
        FAIL() << code.toStdString();
    }
};

TEST_P(unsettled_purchase_test, unsettled_invoices_list_and_a_failed_run_leaves_the_screen_open) {
    auto* screen = new reports::kharid_hasab_factor_screen(s);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 2);
    EXPECT_EQ(screen->total_label(u"sum_mandeh"_s)->text(), u"8,600"_s);
    screen->findChild<QCheckBox*>(u"only_ok"_s)->click();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 1);
    // A database failure is reported and the screen stays usable.
    conn().exec(u"DROP TABLE nagad_sanad_factor"_s);
    ASSERT_TRUE(screen->calculate());
    EXPECT_EQ(wait_run(screen), std::optional<bool>(false));
    EXPECT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->grid(1)->row_count(), 1);
}

TEST_P(unsettled_purchase_test, the_supplier_picker_and_the_letter_bar_narrow_the_invoices) {
    auto* screen = new reports::kharid_hasab_factor_screen(s);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 2);  // F10 of 2001 and F12 of 2002
    EXPECT_EQ(screen->findChild<QCheckBox*>(u"mnew_year"_s)->text(), u"با اسناد سال مالي 1403"_s);
    EXPECT_EQ(screen->findChild<QCheckBox*>(u"only_old_year"_s), nullptr);
    // The letter keeps the run's rows of the suppliers indexed under it, either kaf for the kaf;
    // the totals stay those of the run.
    auto* letters = screen->findChild<widgets::data_grid*>(u"SSDBGrid3"_s);
    ASSERT_NE(letters, nullptr);
    for (const auto& [letter, rows] : {std::pair{u"ك"_s, 1}, {u"ب"_s, 1}, {u"ا"_s, 0}, {u"همه"_s, 2}}) {
        int at = -1;
        for (int i = 0; i < letters->source().record_count(); ++i)
            if (letters->source().text_at(i, u"letter"_s) == letter) at = i;
        ASSERT_GE(at, 0) << letter.toStdString();
        letters->set_current(at == 0 ? 1 : 0, u"letter"_s);
        letters->set_current(at, u"letter"_s);
        EXPECT_EQ(screen->grid(1)->row_count(), rows) << letter.toStdString();
    }
    EXPECT_EQ(screen->total_label(u"sum_mandeh"_s)->text(), u"8,600"_s);
    // The chosen supplier's code stands in its box and the run keeps its invoices only.
    pick(screen, u"2002"_s);
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"mperson_code"_s)->text(), u"2002"_s);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 1);
    EXPECT_EQ(screen->grid(1)->source().text_at(0, u"factor"_s), u"F12"_s);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_P(unsettled_purchase_test, the_returns_list_their_remainders_under_their_own_leaf_and_layout) {
    auto* screen = new reports::kharid_hasab_factor_screen(s, true);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->objectName(), u"kharid_hasab_return"_s);
    EXPECT_GT(screen->grid(1)->row_count(), 0);
    EXPECT_EQ(screen->total_label(u"sum_menus"_s), nullptr);
    EXPECT_NE(screen->findChild<QCheckBox*>(u"only_old_year"_s), nullptr);
    EXPECT_EQ(screen->findChild<QCheckBox*>(u"mnew_year"_s), nullptr);
    EXPECT_TRUE(print_layouts::has(u"kharid_hasab_return_REP"_s));
    EXPECT_TRUE(print_layouts::has(u"kharid_HASAB_FACTOR_REP"_s));
    // The two leaves stand where they stood: after the persons' accounts, before the creditors.
    QStringList names;
    for (const reports::report_group& g : reports::report_tree(reports::report_side::kharid))
        for (const reports::report_entry& e : g.reports) names << e.screen;
    const qsizetype at = names.indexOf(u"kharid_hasab_person"_s);
    ASSERT_GE(at, 0);
    EXPECT_EQ(names.mid(at, 4), (QStringList{u"kharid_hasab_person"_s, u"kharid_hasab_factor"_s,
                                             u"kharid_hasab_return"_s, u"kharid_hasab_credit"_s}));
    // The return of the row opens under the purchase invoice's right, not the return menu's.
    QList<QVariant> keys;
    screen_registry::add_keyed(u"kharid_return_old"_s, [&keys](QWidget*, const QVariant& key) {
        keys << key;
        return new QWidget;
    });
    auto* open = screen->findChild<QPushButton*>(u"m_sanad"_s);
    ASSERT_NE(open, nullptr);
    s.rights = {u"MENU_KHARID_RETURN"_s};
    open->click();
    EXPECT_TRUE(keys.isEmpty());
    s.rights = {u"MENU_KHARID_SANAD"_s};
    open->click();
    EXPECT_EQ(keys, QList<QVariant>{screen->grid(1)->source().value_at(0, u"serial"_s).toLongLong()});
    delete find_open_screen(u"kharid_return_old"_s);
    screen_registry::remove(u"kharid_return_old"_s);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// A list longer than a page shows its first page with the totals and the count of every invoice
// listed; the others come in as the grid is scrolled to its end, read by a tool, or while idle,
// in the order of the whole list, and the index letters choose among them all.
TEST_P(unsettled_purchase_test, a_long_list_shows_its_first_page_with_the_totals_of_all_and_reads_the_rest_when_needed) {
    {
        db::transaction tx(conn());
        for (int serial = 1000; serial < 1620; ++serial)
            conn().exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, final, batel, money_ok, "
                        "sum_amount_f, company) VALUES (?, 2, ?, '1402/06/01', '2001', 1, 0, 0, 10, 1)"_s.arg(
                            conn().sql().quote(u"date"_s)),
                        {serial, u"L%1"_s.arg(serial)});
        tx.commit();
    }
    reports::settlement_filters f;
    f.options.date_to = u"1402/10/01"_s;
    const db::row_set whole = reports::run_unsettled(conn(), 1, f, false).rows;
    ASSERT_EQ(whole.record_count(), 622);
    auto* screen = new reports::kharid_hasab_factor_screen(s);
    screen->resize(1200, 800);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    enum class rest_read { by_scrolling, by_tool, while_idle, by_letter };
    for (const rest_read how : {rest_read::by_scrolling, rest_read::by_tool, rest_read::while_idle, rest_read::by_letter}) {
        SCOPED_TRACE(int(how));
        test_db::idle_reads_held held;
        ASSERT_TRUE(screen->calculate());
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        widgets::data_grid* g = screen->grid(1);
        EXPECT_EQ(g->row_count(), reports::unsettled_page_rows);
        EXPECT_TRUE(g->has_rest());
        EXPECT_EQ(screen->total_label(u"sum_mandeh"_s)->text(), u"14,800"_s);
        EXPECT_EQ(screen->total_label(u"sum_factor"_s)->text(), u"19,200"_s);
        if (how == rest_read::by_scrolling) {
            QApplication::processEvents();
            g->scrollToBottom();
            QApplication::processEvents();
            g->scrollToBottom();
        } else if (how == rest_read::by_tool) {
            g->fetch_rest();
        } else if (how == rest_read::while_idle) {
            held.let_go();
            EXPECT_TRUE(test_db::read_while_idle(g));
        } else {
            auto* letters = screen->findChild<widgets::data_grid*>(u"SSDBGrid3"_s);
            ASSERT_NE(letters, nullptr);
            int all = -1;
            for (int i = 0; i < letters->source().record_count(); ++i)
                if (letters->source().text_at(i, u"letter"_s) == u"همه"_s) all = i;
            ASSERT_GE(all, 0);
            letters->set_current(all == 0 ? 1 : 0, u"letter"_s);
            letters->set_current(all, u"letter"_s);
        }
        ASSERT_EQ(g->row_count(), 622);
        EXPECT_FALSE(g->has_rest());
        for (int i = 0; i < whole.record_count(); ++i)
            for (const QString& column : whole.columns())
                ASSERT_EQ(g->source().text_at(i, column), whole.text_at(i, column)) << i << column.toStdString();
    }
    EXPECT_TRUE(prompts.errors.isEmpty());
    delete screen;
}

// The printed lists: a settled invoice reads "تسويه شده" and its received, paid and remaining
// amounts print empty and stay out of the totals; a return of an earlier year's invoice reads
// "بله" under "سال گذشته"; each preview is captioned as a purchase printout.
TEST_P(unsettled_purchase_test, the_printed_lists_show_each_rows_status_and_earlier_year) {
    masterdata_test::create_tables(conn(), {u"tittle_report"_s});
    auto* screen = new reports::kharid_hasab_factor_screen(s);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    screen->findChild<QCheckBox*>(u"only_ok"_s)->click();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 1);  // F11, marked settled with 4,000 remaining
    ASSERT_TRUE(print_layouts::show(u"kharid_HASAB_FACTOR_REP"_s, screen));
    report::report_preview* preview = test_db::open_preview(u"kharid_HASAB_FACTOR_REP"_s);
    ASSERT_NE(preview, nullptr);
    QStringList drawn = test_db::drawn_texts(preview->document());
    EXPECT_TRUE(drawn.contains(u"تسويه شده"_s));
    EXPECT_EQ(drawn.count(u"5,000"_s), 3);  // the invoice's total: the line, page and report sums
    EXPECT_FALSE(drawn.contains(u"4,000"_s));
    EXPECT_TRUE(preview->document().title.startsWith(u" گزارش چاپي "_s));
    EXPECT_TRUE(preview->document().title.endsWith(u" & خريد "_s));
    preview->close();

    conn().exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, final, batel, money_ok, sum_amount_f, "
                "company) VALUES (30, 6, 'F9', '1402/01/20', '2001', 1, 0, 0, -700, 1)"_s.arg(conn().sql().quote(u"date"_s)));
    auto* returns = new reports::kharid_hasab_factor_screen(s, true);
    returns->show();
    ASSERT_EQ(wait_run(returns), std::optional<bool>(true));
    ASSERT_TRUE(print_layouts::show(u"kharid_hasab_return_REP"_s, returns));
    preview = test_db::open_preview(u"kharid_hasab_return_REP"_s);
    ASSERT_NE(preview, nullptr);
    drawn = test_db::drawn_texts(preview->document());
    EXPECT_EQ(drawn.count(u"بله"_s), 1);
    EXPECT_TRUE(drawn.contains(u"سال گذشته"_s));
    preview->close();
    EXPECT_TRUE(prompts.errors.isEmpty());
}

ZAVLIN_BOTH_BACKENDS(unsettled_purchase_test);

}  // namespace
