// The buyers' statement, the persons' accounts and the debtors list driven offscreen on both
// back-ends, with their printed layouts rendered from the open screens: the rows and totals
// shown, the hand-over of the buyer, the missing next fiscal year, and the layouts' sums.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "accounting/buyer_statement_screen.h"
#include "accounting/currency_debtors_screen.h"
#include "accounting/person_accounts_screen.h"
#include "accounting/receivables_printing.h"
#include "accounting/sale_hasab_debit.h"
#include "keyed_stub.h"
#include "library/print_layouts.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/report/layout_store.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "sales_voucher_fixture.h"
#include "report_screen_test.h"
#include "test_db.h"

using namespace Qt::StringLiterals;
using namespace vouchers_test;

namespace {

using test_db::texts_of;
using test_db::wait_run;

class receivables_screens_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        db::connection& c = conn();
        create_company(c);
        masterdata_test::create_tables(c, {u"nagad_sanad"_s, u"nagad_sanad_factor"_s, u"nagad_bank"_s, u"hasab_finding"_s, u"tittle_report"_s, u"projeh_setup"_s});
        static const bool declared = [] {
            accounting::declare_receivables_layouts();
            return true;
        }();
        (void)declared;
        c.exec(u"UPDATE file_person SET no_person = 1, char_name = ? WHERE serial = '10'"_s, {u"ا"_s});
        c.exec(u"UPDATE file_person SET no_person = 2, char_name = ? WHERE serial = '20'"_s, {u"ر"_s});
        insert(c, u"nagad_bank"_s, {{u"company"_s, 1}, {u"serial"_s, 1}, {u"bank"_s, u"ملت"_s}});
        // Buyer 10: F1 of 10,000 settled by 2,500 in cash; buyer 20: F5 of 2,000.
        add_document(c, 1, 1, 10000, 10000, {{u"factor"_s, u"F1"_s}, {u"date"_s, u"1402/05/01"_s}});
        add_line(c, 1, 1, 1, 10000, {{u"fee"_s, 5000}});
        add_document(c, 2, 1, 2000, 2000, {{u"factor"_s, u"F5"_s}, {u"person"_s, u"20"_s}, {u"date"_s, u"1402/05/02"_s}});
        add_line(c, 2, 1, 1, 2000);
        insert(c, u"nagad_sanad"_s,
               {{u"company"_s, 1}, {u"serial"_s, 100}, {u"no_sanad"_s, 1}, {u"final"_s, u"1"_s}, {u"batel"_s, 0},
                {u"date"_s, u"1402/05/03"_s}, {u"person"_s, u"10"_s}, {u"bank"_s, 1}, {u"money_res"_s, 2500},
                {u"no"_s, u"نقد"_s}});
        insert(c, u"nagad_sanad_factor"_s, {{u"company"_s, 1}, {u"serial"_s, 100}, {u"no_sanad"_s, 1}, {u"zavlin"_s, u"F1"_s},
                                           {u"amount"_s, 2500}});
        s.conn = &conn();
        s.company = 1;
        s.fiscal_year = 1390;  // no database of 1391 on the test server
        s.today = u"1402/12/29"_s;
    }

    QString total(reports::report_frame* w, const QString& label) { return w->total_label(label)->text(); }

    session_state& s = current_session();
    scripted_prompts prompts;
};

}  // namespace

TEST_P(receivables_screens_test, buyers_statement_screen_and_its_layouts) {
    auto* w = new accounting::buyer_statement_screen(s);
    w->resize(1600, 1000);
    w->show();
    ASSERT_EQ(wait_run(w), std::optional<bool>(true));
    ASSERT_EQ(w->grid(1)->row_count(), 2);
    // The persons, the date and the options stand above the three tabs of the statement.
    EXPECT_FALSE(w->tabs()->isAncestorOf(w->grid(1)));
    EXPECT_FALSE(w->tabs()->isAncestorOf(w->findChild<QCheckBox*>(u"mnew_year"_s)));
    ASSERT_EQ(w->tabs()->count(), 3);
    EXPECT_EQ(w->tabs()->tabText(0), u"مالي و کالايي"_s);
    EXPECT_TRUE(w->tabs()->widget(0)->isAncestorOf(w->grid(4)));
    // The first person's statement: the invoice (header and line) and the receipt.
    ASSERT_EQ(w->grid(4)->row_count(), 3);
    EXPECT_EQ(total(w, u"sum_debit"_s), u"10,000"_s);
    EXPECT_EQ(total(w, u"sum_credit"_s), u"2,500"_s);
    EXPECT_EQ(total(w, u"sum_mandeh"_s), u"7,500"_s);
    EXPECT_TRUE(w->total_label(u"sum_mandeh"_s)->styleSheet().contains(u"0, 0, 255"_s));
    EXPECT_EQ(w->grid(2)->row_count(), 1);
    EXPECT_EQ(total(w, u"sum_sum_res"_s), u"2,500"_s);
    EXPECT_EQ(total(w, u"sum_sum_pay"_s), u"0"_s);  // an empty side shows 0
    EXPECT_EQ(w->grid(5)->row_count(), 2);
    EXPECT_EQ(total(w, u"sum_credit1"_s), QString());

    // The second person: the letter filter keeps him alone, and his statement follows.
    w->grid(1)->set_current(1, u"person_name"_s);
    EXPECT_EQ(total(w, u"sum_debit"_s), u"2,000"_s);
    EXPECT_EQ(w->grid(2)->row_count(), 0);

    // Each tab's layout prints its grid with the buyer and the totals.
    w->grid(1)->set_current(0, u"person_name"_s);
    for (const char* l : {"sale_hasab_sorat_rep", "sale_hasab_sorat1_rep", "sale_hasab_sorat2_rep"}) {
        EXPECT_TRUE(print_layouts::has(QString::fromLatin1(l))) << l;
        EXPECT_TRUE(report::has_builtin_layout(QString::fromLatin1(l))) << l;
    }
    report::report_document doc = accounting::render_receivables_layout(w, u"sale_hasab_sorat1_rep"_s);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(texts_of(doc, u"grand_sum_debit"_s), QStringList{u"10,000"_s});
    EXPECT_EQ(texts_of(doc, u"grand_sum_credit"_s), QStringList{u"2,500"_s});
    EXPECT_EQ(texts_of(doc, u"person_code"_s), QStringList{u"10"_s});
    EXPECT_EQ(texts_of(doc, u"MDATE1"_s), QStringList{u"1402/12/29"_s});
    EXPECT_TRUE(texts_of(doc, u"WITH_SANAD"_s).isEmpty());
    // The balance keeps its sign in print; document numbers print, item lines do not.
    EXPECT_EQ(texts_of(doc, u"mandeh"_s), (QStringList{u"10,000"_s, u"7,500"_s}));
    EXPECT_EQ(texts_of(doc, u"radif"_s), (QStringList{u"1"_s, u"2"_s}));
    doc = accounting::render_receivables_layout(w, u"sale_hasab_sorat_rep"_s);
    EXPECT_EQ(texts_of(doc, u"radif"_s), QStringList{u"1"_s});
    EXPECT_EQ(texts_of(doc, u"grand_sum_sum_res"_s), QStringList{u"2,500"_s});

    // The letter filter: the list stays on the person whose statement is shown, or, when he is
    // filtered out, builds the first listed person's; the printed header names the person of the
    // rows under it.
    auto* letters = w->findChild<widgets::data_grid*>(u"SSDBGrid3"_s);
    ASSERT_TRUE(letters);
    auto letter_row = [&](const QString& letter) {
        for (int r = 0; r < letters->row_count(); ++r)
            if (letters->source().text_at(r, u"letter"_s) == letter) return r;
        return -1;
    };
    auto printed_person = [&] {
        return texts_of(accounting::render_receivables_layout(w, u"sale_hasab_sorat1_rep"_s), u"person_code"_s);
    };
    const struct {
        int person_row;  // the person chosen before the letter
        const char* letter;
        const char* printed;
        const char* debit;
    } cases[] = {{1, "همه", "20", "2,000"}, {1, "ا", "10", "10,000"}, {0, "ر", "20", "2,000"}, {1, "ر", "20", "2,000"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.letter);
        letters->set_current(letter_row(u"همه"_s), u"letter"_s);
        w->grid(1)->set_current(k.person_row, u"person_name"_s);
        letters->set_current(letter_row(QString::fromUtf8(k.letter)), u"letter"_s);
        QApplication::processEvents();
        EXPECT_EQ(printed_person(), QStringList{QString::fromUtf8(k.printed)});
        EXPECT_EQ(total(w, u"sum_debit"_s), QString::fromUtf8(k.debit));
    }
    letters->set_current(letter_row(u"همه"_s), u"letter"_s);
    w->grid(1)->set_current(0, u"person_name"_s);

    // The next fiscal year is asked for and missing: said, and the statement stays.
    auto* next = w->findChild<QCheckBox*>(u"mnew_year"_s);
    next->click();
    ASSERT_EQ(prompts.messages.size(), 1) << prompts.errors.join(u'|').toStdString() << prompts.notices.join(u'|').toStdString();
    EXPECT_EQ(prompts.messages.first(), u" سال مالي 1391 وجود ندارد "_s);
    EXPECT_EQ(w->grid(4)->row_count(), 3);
    EXPECT_TRUE(prompts.errors.isEmpty());
    w->close();
}

TEST_P(receivables_screens_test, persons_accounts_screen_and_its_layout) {
    // The cash screen handed buyer 20 over.
    auto* w = new accounting::person_accounts_screen(s, nullptr, u"20"_s);
    w->resize(1600, 1000);
    w->show();
    ASSERT_EQ(wait_run(w), std::optional<bool>(true));
    if (prompts.last_error) try {
            std::rethrow_exception(prompts.last_error);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    ASSERT_EQ(w->grid(1)->row_count(), 2);
    EXPECT_EQ(total(w, u"sum_factor"_s), u"12,000"_s);
    EXPECT_EQ(total(w, u"sum_res"_s), u"2,500"_s);
    EXPECT_EQ(total(w, u"sum_mandeh"_s), u"9,500"_s);
    EXPECT_EQ(w->grid(1)->current_row(), 1);
    ASSERT_EQ(w->grid(2)->row_count(), 1);
    EXPECT_EQ(w->grid(2)->source().value_at(0, u"factor"_s).toString(), u"F5"_s);
    EXPECT_EQ(w->grid(5)->row_count(), 0);

    // Buyer 10: F1 and its receipt.
    w->grid(1)->set_current(0, u"person_name"_s);
    ASSERT_EQ(w->grid(2)->row_count(), 1);
    EXPECT_EQ(w->grid(2)->source().value_at(0, u"sum_mandeh"_s).toLongLong(), 7500);
    ASSERT_EQ(w->grid(5)->row_count(), 1);
    EXPECT_EQ(w->grid(5)->source().value_at(0, u"sum_res"_s).toLongLong(), 2500);
    // Without the rights nothing opens.
    EXPECT_EQ(w->open_treasury(), QString());
    EXPECT_EQ(w->open_person(), QString());

    EXPECT_TRUE(print_layouts::rule_for_screen(u"SALE_HASAB_PERSON"_s).has_value());
    const report::report_document doc = accounting::render_receivables_layout(w, u"sale_hasab_PERSON_rep"_s);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(texts_of(doc, u"radif"_s), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(texts_of(doc, u"grand_sum_sum_mandeh"_s), QStringList{u"9,500"_s});
    EXPECT_EQ(texts_of(doc, u"grand_sum_sum_res"_s), QStringList{u"2,500"_s});

    // The next fiscal year is missing: said, nothing recomputed.
    w->findChild<QCheckBox*>(u"mnew_year"_s)->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(w->grid(1)->row_count(), 2);
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'|').toStdString();
    w->close();
}

// The buyers stand above the three tabs of the chosen buyer's documents; the contract box lists
// the final contracts with their party, and names an unknown number; an unknown project keeps
// the focus without a word.
TEST_P(receivables_screens_test, persons_accounts_buyers_above_the_tabs_and_its_filter_boxes) {
    db::connection& c = conn();
    masterdata_test::create_tables(c, {u"gharar_sanad"_s});
    for (const auto& [number, final] : {std::pair{u"G-1"_s, u"1"_s}, {u"G-2"_s, u"0"_s}})
        insert(c, u"gharar_sanad"_s, {{u"company"_s, 1}, {u"number"_s, number}, {u"final"_s, final}, {u"person"_s, u"10"_s},
                                      {u"mozoh"_s, u"موضوع"_s}, {u"date"_s, u"1402/01/01"_s}});
    auto* w = new accounting::person_accounts_screen(s);
    w->show();
    ASSERT_EQ(wait_run(w), std::optional<bool>(true));
    QStringList tabs;
    for (int i = 0; i < w->tabs()->count(); ++i) tabs << w->tabs()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{u"فاکتورهاي فروش"_s, u" فاکتورهاي مرجوعي"_s, u"دريافت و پرداخت"_s}));
    EXPECT_FALSE(w->tabs()->isAncestorOf(w->grid(1)));

    auto* contract = w->findChild<widgets::lookup_combo*>(u"gharar_list1"_s);
    ASSERT_NE(contract, nullptr);
    ASSERT_EQ(contract->rows().record_count(), 1);
    EXPECT_EQ(contract->rows().value_at(0, u"number"_s).toString(), u"G-1"_s);
    EXPECT_EQ(contract->rows().value_at(0, u"person_name"_s).toString().simplified(), u"احمدي علي"_s);
    auto* project = w->findChild<widgets::lookup_combo*>(u"projeh_list"_s);
    ASSERT_NE(project, nullptr);
    for (const auto& [box, named] : {std::pair{contract, true}, {project, false}}) {
        SCOPED_TRACE(box->objectName().toStdString());
        prompts.messages.clear();
        box->setEditText(u"نيست"_s);
        EXPECT_FALSE(box->leave());
        EXPECT_EQ(prompts.messages.size(), named ? 1 : 0);
        box->setEditText(QString());
        EXPECT_TRUE(box->leave());
    }
    w->close();
}

// A return and a receipt of buyer 10 not yet final count nowhere, with or without the cheques not
// yet cashed; once final they count. The screen says which documents it counts.
TEST_P(receivables_screens_test, debtors_count_returns_and_receipts_once_final_and_say_so) {
    db::connection& c = conn();
    add_document(c, 3, 7, 1000, 1000, {{u"factor"_s, u"F1"_s}, {u"final"_s, 0}});
    insert(c, u"nagad_sanad"_s,
           {{u"company"_s, 1}, {u"serial"_s, 101}, {u"no_sanad"_s, 1}, {u"final"_s, u"0"_s}, {u"batel"_s, 0},
            {u"date"_s, u"1402/05/04"_s}, {u"person"_s, u"10"_s}, {u"bank"_s, 1}, {u"money_res"_s, 500},
            {u"no"_s, u"نقد"_s}});
    insert(c, u"nagad_sanad_factor"_s,
           {{u"company"_s, 1}, {u"serial"_s, 101}, {u"no_sanad"_s, 1}, {u"zavlin"_s, u"F1"_s}, {u"amount"_s, 500}});
    auto* w = new accounting::sale_hasab_debit(s);
    w->show();
    ASSERT_EQ(wait_run(w), std::optional<bool>(true));
    EXPECT_EQ(w->findChild<QLabel*>(u"only_final_note"_s), nullptr);
    for (const bool with_sanad : {false, true}) {
        w->findChild<QCheckBox*>(u"with_sanad"_s)->setChecked(with_sanad);
        w->findChild<QPushButton*>(u"m_calc"_s)->click();
        ASSERT_EQ(wait_run(w), std::optional<bool>(true));
        EXPECT_EQ(total(w, u"sum_res"_s), u"2,500"_s) << with_sanad;
        EXPECT_EQ(total(w, u"sum_return"_s), QString()) << with_sanad;
    }
    c.exec(u"UPDATE sale_book SET final = 1 WHERE no_sanad = 7"_s);
    c.exec(u"UPDATE nagad_sanad SET final = '1' WHERE serial = 101"_s);
    w->findChild<QPushButton*>(u"m_calc"_s)->click();
    ASSERT_EQ(wait_run(w), std::optional<bool>(true));
    EXPECT_EQ(total(w, u"sum_res"_s), u"3,000"_s);
    EXPECT_EQ(total(w, u"sum_return"_s), u"1,000"_s);
    w->close();
}

TEST_P(receivables_screens_test, debtors_list_layouts_print_each_tab) {
    // The ledger of buyer 10's detail account: 10,000 owed, 3,000 paid.
    db::connection& c = conn();
    insert(c, u"hasab_sanad"_s, {{u"company"_s, 1}, {u"serial"_s, 1}, {u"date"_s, u"1402/05/01"_s}, {u"final"_s, u"1"_s}});
    int radif = 0;
    for (const auto& [debit, credit] : {std::pair{10000, 0}, {0, 3000}})
        insert(c, u"hasab_sanad_radif"_s,
               {{u"company"_s, 1}, {u"serial"_s, 1}, {u"radif"_s, ++radif}, {u"number3"_s, u"101"_s}, {u"number4"_s, u"01"_s},
                {u"number5"_s, u"5001"_s}, {u"number"_s, u"101-01/5001"_s}, {u"debit"_s, debit}, {u"credit"_s, credit},
                {u"explain"_s, u"شرح"_s}});
    auto* w = new accounting::sale_hasab_debit(s);
    w->resize(1600, 1000);
    w->show();
    ASSERT_EQ(wait_run(w), std::optional<bool>(true));
    ASSERT_EQ(w->grid(1)->row_count(), 2);
    for (const char* l : {"sale_HASAB_debit_REP", "sale_HASAB_debit1_REP", "sale_taraz_tafkik_rep"})
        EXPECT_TRUE(report::has_builtin_layout(QString::fromLatin1(l))) << l;
    w->findChild<QCheckBox*>(u"with_sanad"_s)->setChecked(true);
    report::report_document doc = accounting::render_receivables_layout(w, u"sale_HASAB_debit_REP"_s);
    EXPECT_EQ(texts_of(doc, u"grand_sum_SUM_MANDEH"_s), QStringList{u"9,500"_s});
    EXPECT_EQ(texts_of(doc, u"grand_sum_sum_amount_f"_s), QStringList{u"12,000"_s});
    EXPECT_EQ(texts_of(doc, u"WITH_SANAD"_s), QStringList{u"با اسناد دريافتني و پرداختني"_s});

    w->calculate_ledger_debtors();
    ASSERT_EQ(w->grid(2)->row_count(), 1);
    doc = accounting::render_receivables_layout(w, u"sale_HASAB_debit1_REP"_s);
    EXPECT_EQ(texts_of(doc, u"grand_sum_SUM_MANDEH"_s), QStringList{u"7,000"_s});
    w->build_ledger();
    ASSERT_EQ(w->grid(5)->row_count(), 2);
    doc = accounting::render_receivables_layout(w, u"sale_taraz_tafkik_rep"_s);
    EXPECT_EQ(texts_of(doc, u"mtaf1"_s).value(0).simplified(), u"احمدي علي"_s);
    EXPECT_EQ(texts_of(doc, u"grand_sum_Debit"_s), QStringList{u"10,000"_s});
    EXPECT_EQ(texts_of(doc, u"Field349"_s), QStringList{u"بد"_s});
    EXPECT_EQ(texts_of(doc, u"Field350"_s), QStringList{u"بد"_s});
    // The next fiscal year asked for and missing: said, the list stays.
    w->findChild<QCheckBox*>(u"mnew_year"_s)->click();
    EXPECT_EQ(prompts.messages, QStringList{u" سال مالي 1391 وجود ندارد "_s});
    EXPECT_EQ(w->grid(1)->row_count(), 2);
    EXPECT_TRUE(prompts.errors.isEmpty());
    w->close();
}

// Each list built on the debtors list and the buyers' statement shows in its saved layout again:
// a column widened on screen and not saved goes back to its saved width.
TEST_P(receivables_screens_test, lists_built_after_opening_take_their_saved_layouts_again) {
    db::connection& c = conn();
    insert(c, u"hasab_sanad"_s, {{u"company"_s, 1}, {u"serial"_s, 1}, {u"date"_s, u"1402/05/01"_s}, {u"final"_s, u"1"_s}});
    insert(c, u"hasab_sanad_radif"_s,
           {{u"company"_s, 1}, {u"serial"_s, 1}, {u"radif"_s, 1}, {u"number3"_s, u"101"_s}, {u"number4"_s, u"01"_s},
            {u"number5"_s, u"5001"_s}, {u"number"_s, u"101-01/5001"_s}, {u"debit"_s, 10000}, {u"credit"_s, 0}});
    s.layout_report_folder = QDir(database().folder()).filePath(u"grd_again"_s);
    auto* debtors = new accounting::sale_hasab_debit(s);
    debtors->show();
    ASSERT_EQ(wait_run(debtors), std::optional<bool>(true));
    auto* statement = new accounting::buyer_statement_screen(s);
    statement->show();
    ASSERT_EQ(wait_run(statement), std::optional<bool>(true));
    struct row {
        const char* what;
        reports::report_frame* screen;
        int grid;
        std::function<void()> act;
    };
    const row rows[] = {
        {"m_calc1", debtors, 2, [&] { debtors->calculate_ledger_debtors(); }},
        {"tab 2", debtors, 5, [&] { debtors->build_ledger(); }},
        {"calc_mandeh", debtors, 5, [&] { debtors->recompute_balance(); }},
        {"statement", statement, 4, [&] { statement->build_statement(); }},
        {"statement treasury", statement, 2, [&] { statement->build_statement(); }},
    };
    debtors->calculate_ledger_debtors();
    debtors->build_ledger();
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        widgets::data_grid* g = r.screen->grid(r.grid);
        ASSERT_GT(g->row_count(), 0);
        ASSERT_TRUE(QFile::exists(reports::report_frame::layout_file(s.layout_report_folder, r.screen->objectName(), r.grid)));
        const QString column = g->column_name(0);
        const int saved = g->column(column).width;
        g->set_column_width(column, saved + 37);
        r.act();
        EXPECT_EQ(g->column(column).width, saved);
    }
    EXPECT_TRUE(prompts.errors.isEmpty());
    debtors->close();
    statement->close();
}

TEST_P(receivables_screens_test, currency_debtors_screen_and_its_layout) {
    conn().exec(u"UPDATE sale_book_radif SET dollar = 25.5, no_dollar = 'USD' WHERE serial = 1"_s);
    conn().exec(u"UPDATE sale_book_radif SET dollar = 4, no_dollar = 'EUR' WHERE serial = 2"_s);
    auto* w = new accounting::currency_debtors_screen(s);
    w->resize(1600, 1000);
    w->show();
    ASSERT_EQ(wait_run(w), std::optional<bool>(true));
    // The period opens on the company's invoices: the first to the last.
    EXPECT_EQ(w->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->date_text(), u"1402/05/01"_s);
    EXPECT_EQ(w->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)->date_text(), u"1402/05/02"_s);
    ASSERT_EQ(w->grid(1)->row_count(), 2);
    // Both currencies added together under the grid.
    EXPECT_EQ(total(w, u"sum_factor"_s), u"29.5"_s);
    w->findChild<widgets::data_grid*>(u"SSDBGrid3"_s)->set_current(13, u"letter"_s);  // "ر"
    ASSERT_EQ(w->grid(1)->row_count(), 1);
    EXPECT_EQ(w->grid(1)->source().value_at(0, u"person"_s).toString().trimmed(), u"20"_s);
    const report::report_document doc = accounting::render_receivables_layout(w, u"sale_HASAB_debit_dollar_REP"_s);
    EXPECT_EQ(texts_of(doc, u"grand_sum_sum_amount_f"_s), QStringList{u"4"_s});
    EXPECT_EQ(texts_of(doc, u"MDATE2"_s), QStringList{u"1402/05/02"_s});
    // A new calculation shows every buyer again; the chosen letter acts only when chosen again.
    w->calculate();
    ASSERT_EQ(wait_run(w), std::optional<bool>(true));
    EXPECT_EQ(w->grid(1)->row_count(), 2);
    EXPECT_EQ(w->grid(1)->column_names().mid(0, 4),
              (QStringList{u"sum_mandeh"_s, u"sum_res"_s, u"sum_pay"_s, u"sum_amount_f"_s}));
    EXPECT_TRUE(prompts.errors.isEmpty());
    w->close();
}

// The suppliers' twin reads purchase invoices only: the sales fixture alone lists nothing; a
// purchase invoice in dollars gives its row, its totals and its printed layout.
TEST_P(receivables_screens_test, currency_creditors_screen_and_its_layout) {
    conn().exec(u"UPDATE sale_book_radif SET dollar = 25.5, no_dollar = 'USD' WHERE serial = 1"_s);
    auto* w = new accounting::currency_debtors_screen(s, true);
    w->resize(1600, 1000);
    w->show();
    ASSERT_EQ(wait_run(w), std::optional<bool>(true));
    EXPECT_EQ(w->windowTitle().contains(u"بستانکاران"_s), true);
    // The suppliers' list shows what was paid to them before what was received from them.
    EXPECT_EQ(w->grid(1)->column_names().mid(0, 4),
              (QStringList{u"sum_mandeh"_s, u"sum_pay"_s, u"sum_res"_s, u"sum_amount_f"_s}));
    EXPECT_EQ(w->grid(1)->row_count(), 0);
    EXPECT_EQ(total(w, u"sum_factor"_s), u"0.0"_s);
    conn().exec(u"UPDATE sale_book SET no_sanad = 2 WHERE serial = 1"_s);
    conn().exec(u"UPDATE sale_book_radif SET no_sanad = 2 WHERE serial = 1"_s);
    // No purchase invoice at opening: the period opened empty.
    EXPECT_EQ(w->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->date_text(), u"    /  /  "_s);
    w->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->set_date_text(u"1402/05/01"_s);
    w->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)->set_date_text(u"1402/05/02"_s);
    w->calculate();
    ASSERT_EQ(wait_run(w), std::optional<bool>(true));
    ASSERT_EQ(w->grid(1)->row_count(), 1);
    EXPECT_EQ(total(w, u"sum_factor"_s), u"25.5"_s);
    EXPECT_EQ(total(w, u"sum_mandeh"_s), u"25.5"_s);
    const report::report_document doc = accounting::render_receivables_layout(w, u"kharid_HASAB_CREDIT_dollar_REP"_s);
    EXPECT_EQ(texts_of(doc, u"grand_sum_sum_amount_f"_s), QStringList{u"26"_s});
    EXPECT_TRUE(prompts.errors.isEmpty());
    w->close();
}

ZAVLIN_BOTH_BACKENDS(receivables_screens_test);

// The buttons that open a row's person or document are in sight on the tab whose row they open,
// and take the first row of a list just calculated when none was chosen.
TEST_P(receivables_screens_test, open_buttons_act_on_the_tab_they_open_and_right_after_a_calculation) {
    const QSet<QString> rights_before = s.rights;
    s.rights.unite({u"MENU_FILE_REAL"_s, u"MENU_FILE_UNREAL"_s, u"MENU_NAGAD_SANAD_RES_NAGAD"_s, u"MENU_SALE_SANAD"_s});
    // Each screen opened by a stand-in that records its key, one stand-in per screen below.
    struct opened {
        keyed_stub real{u"FILE_real"_s}, legal{u"FILE_unreal"_s}, receipt{u"nagad_sanad_res_nagad"_s},
            invoice{u"sale_sanad_view"_s};
        QList<QVariant> persons() const { return real.keys + legal.keys; }
    };
    auto press = [](QWidget* w, const char* name) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->isVisible()) << name;
        b->click();
    };
    auto first_person = [](reports::report_frame* w) { return QVariant(w->grid(1)->source().text_at(0, u"person"_s).trimmed()); };
    {
        // The buyers' statement: the person of the first row, the receipt of the treasury tab.
        opened o;
        auto* w = new accounting::buyer_statement_screen(s);
        w->resize(1600, 1000);
        w->show();
        ASSERT_EQ(wait_run(w), std::optional<bool>(true));
        press(w, "m_person");
        EXPECT_EQ(o.persons(), QList<QVariant>{first_person(w)});
        w->tabs()->setCurrentWidget(w->grid(2)->parentWidget());
        press(w, "m_sanad");
        EXPECT_EQ(o.receipt.keys, QList<QVariant>{qint64(100)});
        w->close();
    }
    {
        // The persons' accounts: the invoice of the invoices tab.
        opened o;
        auto* w = new accounting::person_accounts_screen(s, nullptr, u"20"_s);
        w->resize(1600, 1000);
        w->show();
        ASSERT_EQ(wait_run(w), std::optional<bool>(true));
        w->tabs()->setCurrentWidget(w->grid(2)->parentWidget());
        press(w, "m_sanad");
        EXPECT_EQ(o.invoice.keys, QList<QVariant>{qint64(2)});
        w->close();
    }
    {
        // The debtors list: the first debtor right after the calculation.
        opened o;
        auto* w = new accounting::sale_hasab_debit(s);
        w->resize(1600, 1000);
        w->show();
        ASSERT_EQ(wait_run(w), std::optional<bool>(true));
        ASSERT_GT(w->grid(1)->row_count(), 0);
        press(w, "m_person");
        EXPECT_EQ(o.persons(), QList<QVariant>{first_person(w)});
        w->close();
    }
    s.rights = rights_before;
}
