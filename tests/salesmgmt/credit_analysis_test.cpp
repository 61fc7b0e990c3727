// The credit analyses of buyers and of sales agents on SQLite and PostgreSQL: which documents and
// settlements count up to the analysis date, with and without the non-final ones, the tabs of a
// buyer's documents with their totals, the agent's used and remaining credit, and the printed
// list.

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <optional>

#include "../masterdata/masterdata_fixture.h"
#include "library/credit_queries.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/report/report_page.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "salesmgmt/credit_analysis_screens.h"
#include "salesmgmt/credit_report_queries.h"
#include "report_screen_test.h"
#include "test_db.h"

namespace {

using test_db::texts_of;
using test_db::wait_run;

class credit_analysis_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(
            conn(), {QStringLiteral("file_person"), QStringLiteral("sale_visitor"), QStringLiteral("sale_book"),
                     QStringLiteral("nagad_sanad"), QStringLiteral("nagad_sanad_factor"), QStringLiteral("center"),
                     QStringLiteral("stock_stock"), QStringLiteral("sale_setup"), QStringLiteral("carbar_report"),
                     QStringLiteral("tittle_report")});
        person(QStringLiteral("B1"), QStringLiteral("كريمي"), 100000);
        person(QStringLiteral("B2"), QStringLiteral("ويزيتور"), 50000);  // a sales agent: never a buyer here
        person(QStringLiteral("B3"), QStringLiteral("بي اعتبار"), 0);
        person(QStringLiteral("A1"), QStringLiteral("نماينده"), 500000);
        conn().exec(QStringLiteral("INSERT INTO sale_visitor (company, person, no_sanad) VALUES (1, 'B2', 1), (1, 'A1', 1)"));
        // Approved documents of B1 (F1 also charged to agent A1).
        document(1, QStringLiteral("F1"), QStringLiteral("1403/01/10"), 30000, 1, 0, QStringLiteral("A1"));
        document(2, QStringLiteral("F2"), QStringLiteral("1403/02/10"), 20000, 0);
        document(3, QStringLiteral(""), QStringLiteral("1403/01/15"), 5000, 1, 0, QStringLiteral(""), 3);  // open pro-forma
        document(4, QStringLiteral("F3"), QStringLiteral("1403/01/20"), 7000, 1, 1);       // settled
        document(5, QStringLiteral("F4"), QStringLiteral("1402/12/01"), 9000);              // before the credit date
        document(6, QStringLiteral("F5"), QStringLiteral("1403/03/10"), 8000);              // after the analysis date
        line(1, 1, 0, QStringLiteral("F1"), 4000, 0, true);  // cash receipt
        line(2, 3, 1, QStringLiteral("F1"), 1500, 0, true);  // cheque at the cash desk
        line(3, 3, 7, QStringLiteral("F2"), 600, 1, true);   // cheque passed on, counted as paid
        line(4, 2, 0, QStringLiteral("F1"), 300, 0, false);  // non-final cash payment
    }
    void person(const QString& serial, const QString& family, qint64 atabar) {
        conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, char_name,"
                                   " atabar, atabar2, atabar_date) VALUES (1, ?, ?, '', '', 1, 'ك', ?, 0, '1403/01/01')"),
                    {serial, family, atabar});
    }
    void document(int serial, const QString& factor, const QString& date, qint64 amount, int final = 1,
                  int money_ok = 0, const QString& agent = QStringLiteral(""), int kind = 1) {
        conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, factor, date, final, batel, by_pass,"
                                   " tayid, money_ok, person, person_atabar, person_sale, person_sale_atabar, sum_amount,"
                                   " sum_amount_f, stock, center) VALUES (1, ?, ?, ?, ?, ?, 0, 0, 1, ?, 'B1', 'B1', ?,"
                                   " ?, ?, ?, '', '')"),
                    {serial, kind, factor, date, final, money_ok, agent, agent, amount, amount});
    }
    void line(int serial, int kind, int situation, const QString& invoice, qint64 amount, int vagozar, bool final) {
        const QString cheque = kind >= 3 ? QStringLiteral("C%1").arg(serial) : QStringLiteral("");
        conn().exec(QStringLiteral("INSERT INTO nagad_sanad (company, serial, no_sanad, date, situation, check_hasab, batel,"
                                   " final, babat) VALUES (1, ?, ?, '1403/02/01', ?, ?, 0, ?, 'بابت')"),
                    {serial, kind, situation, cheque, final ? QStringLiteral("1") : QStringLiteral("0")});
        conn().exec(QStringLiteral("INSERT INTO nagad_sanad_factor (company, serial, no_sanad, zavlin, amount, number_check,"
                                   " vagozar) VALUES (1, ?, ?, ?, ?, ?, ?)"),
                    {serial, kind, invoice, amount, cheque, vagozar});
    }
};

TEST_P(credit_analysis_test, buyer_sums_by_date_and_finality) {
    struct case_ {
        const char* what;
        buyer_credit_scope scope;
        qint64 factor, res, res_check, pay, remaining;
    };
    const std::vector<case_> cases = {
        {"with non-final documents", {QStringLiteral("1403/02/31"), false, {}, true}, 55000, 4000, 1500, 900, 48100},
        {"final ones only", {QStringLiteral("1403/02/31"), true, {}, true}, 35000, 4000, 1500, 600, 68400},
        {"the empty date counts nothing", {QStringLiteral("    /  /  "), false, {}, true}, 0, 0, 0, 0, 100000},
    };
    for (const case_& c : cases) {
        const std::vector<agent_customer_credit> rows = buyer_credits(conn(), 1, c.scope);
        ASSERT_EQ(rows.size(), 1u) << c.what;  // B2 is an agent, B3 has no ceiling
        EXPECT_EQ(rows[0].person, QStringLiteral("B1"));
        EXPECT_EQ(rows[0].sum_factor.rials(), c.factor) << c.what;
        EXPECT_EQ(rows[0].sum_res.rials(), c.res) << c.what;
        EXPECT_EQ(rows[0].sum_res_check.rials(), c.res_check) << c.what;
        EXPECT_EQ(rows[0].sum_pay.rials(), c.pay) << c.what;
        EXPECT_EQ(rows[0].remaining().rials(), c.remaining) << c.what;
    }
    // The cheques in hand raise the credit of a buyer whose switch is on.
    conn().exec(QStringLiteral("UPDATE file_person SET atabar2 = -1 WHERE serial = 'B1'"));
    EXPECT_EQ(buyer_credits(conn(), 1, {QStringLiteral("1403/02/31"), false, {}, true})[0].remaining().rials(), 49600);
}

// The payments tab lists each settlement row of a payment once, with its line, whatever cheque
// the row names; its total is the buyer's payments.
TEST_P(credit_analysis_test, payments_tab_lists_every_settlement_row_once) {
    for (const char* cheque : {"P1", "P2"})
        conn().exec(QStringLiteral("INSERT INTO nagad_sanad (company, serial, no_sanad, date, situation, check_hasab, batel,"
                                   " final, babat) VALUES (1, 9, 4, '1403/02/05', 0, ?, 0, '1', 'پرداخت')"),
                    {QString::fromLatin1(cheque)});
    conn().exec(QStringLiteral("INSERT INTO nagad_sanad_factor (company, serial, no_sanad, zavlin, amount, number_check,"
                               " vagozar) VALUES (1, 9, 4, 'F1', 700, 'P2', 0), (1, 9, 4, 'F1', 200, '', 0)"));
    const buyer_credit_scope scope{QStringLiteral("1403/02/31"), false, QStringLiteral("B1"), true};
    const db::row_set tab = buyer_credit_links(conn(), 1, scope, QStringLiteral("1403/01/01"), credit_link::paid);
    QList<qint64> paid;
    for (int r = 0; r < tab.record_count(); ++r) paid << tab.value_at(r, QStringLiteral("money_pay")).toLongLong();
    std::sort(paid.begin(), paid.end());
    EXPECT_EQ(paid, (QList<qint64>{200, 300, 600, 700}));
    EXPECT_EQ(buyer_credits(conn(), 1, scope)[0].sum_pay.rials(), 900 + 900);
}

// An invoice whose settled, passed-back or cancelled mark the database left empty counts as one
// without the mark, alike in the analysis' lists of invoices and receipts, in the buyer's sums
// and in the check a save makes of the buyer's and the agent's credit left; a mark of 1 leaves
// it out of all of them.
TEST_P(credit_analysis_test, an_empty_mark_counts_as_none_in_the_lists_the_sums_and_the_check) {
    const buyer_credit_scope scope{QString(), false, QStringLiteral("B1"), false};
    const QString credit_date = QStringLiteral("1403/01/01");
    auto sum_of = [](const db::row_set& rows, const char* column) {
        qint64 sum = 0;
        for (int r = 0; r < rows.record_count(); ++r) sum += rows.value_at(r, QLatin1String(column)).toLongLong();
        return sum;
    };
    auto listed = [&](const db::row_set& rows, const QString& column, const QString& value) {
        for (int r = 0; r < rows.record_count(); ++r)
            if (rows.value_at(r, column).toString().trimmed() == value) return true;
        return false;
    };
    const qint64 buyer_left = customer_credit_remaining(conn(), 1, QStringLiteral("B1")).rials();
    const qint64 agent_left = customer_credit_remaining_by_seller(conn(), 1, QStringLiteral("A1")).rials();

    struct case_ {
        const char* mark;
        QVariant value;
        bool counted;        // by the buyer's lists, sums and check
        bool agent_counted;  // by the agent's check, which does not look at the settled mark
    };
    const QVariant empty;
    const case_ cases[] = {
        {"batel", empty, true, true},     {"batel", 0, true, true},     {"batel", 1, false, false},
        {"by_pass", empty, true, true},   {"by_pass", 0, true, true},   {"by_pass", 1, false, false},
        {"money_ok", empty, true, true},  {"money_ok", 0, true, true},  {"money_ok", 1, false, true},
    };
    for (const case_& c : cases) {
        const std::string what = std::string(c.mark) + " " + (c.value.isNull() ? "empty" : c.value.toString().toStdString());
        // Invoice F9 of 10,000 charged to B1 and A1, 2,000 of it received in cash.
        document(10, QStringLiteral("F9"), QStringLiteral("1403/02/15"), 10000, 1, 0, QStringLiteral("A1"));
        conn().exec(QStringLiteral("UPDATE sale_book SET %1 = ? WHERE company = 1 AND serial = 10").arg(QLatin1String(c.mark)),
                    {c.value});
        line(10, 1, 0, QStringLiteral("F9"), 2000, 0, true);

        const db::row_set invoices = salesmgmt::credit_documents(conn(), 1, scope, credit_date, 1);
        const db::row_set proformas = salesmgmt::credit_documents(conn(), 1, scope, credit_date, 3);
        const db::row_set received = salesmgmt::credit_treasury_rows(conn(), 1, scope, credit_date, credit_link::received);
        EXPECT_EQ(listed(invoices, QStringLiteral("serial"), QStringLiteral("10")), c.counted) << what;
        EXPECT_EQ(listed(received, QStringLiteral("serial"), QStringLiteral("10")), c.counted) << what;
        // The lists add up to the sums the check uses.
        const std::vector<agent_customer_credit> sums = buyer_credits(conn(), 1, scope);
        ASSERT_EQ(sums.size(), 1u) << what;
        EXPECT_EQ(sum_of(invoices, "sum_amount_f") + sum_of(proformas, "sum_amount_f"), sums[0].sum_factor.rials()) << what;
        EXPECT_EQ(sum_of(received, "money_res"), sums[0].sum_res.rials()) << what;
        EXPECT_EQ(customer_credit_remaining(conn(), 1, QStringLiteral("B1")).rials(), buyer_left - (c.counted ? 8000 : 0))
            << what;
        EXPECT_EQ(customer_credit_remaining_by_seller(conn(), 1, QStringLiteral("A1")).rials(),
                  agent_left - (c.agent_counted ? 8000 : 0))
            << what;

        conn().exec(QStringLiteral("DELETE FROM sale_book WHERE company = 1 AND serial = 10"));
        conn().exec(QStringLiteral("DELETE FROM nagad_sanad WHERE company = 1 AND serial = 10"));
        conn().exec(QStringLiteral("DELETE FROM nagad_sanad_factor WHERE company = 1 AND serial = 10"));
    }
}

TEST_P(credit_analysis_test, buyer_screen_tabs_totals_and_print) {
    session_state& s = current_session();
    scripted_prompts prompts;
    s.conn = &conn();
    s.company = 1;
    s.layout_report_folder = QDir(database().folder()).filePath(QStringLiteral("grd"));
    // Two invoices with half a rial each: the tab total adds them exactly (58,001), where
    // rounding each row first would show 58,000.
    conn().exec(QStringLiteral("UPDATE sale_book SET sum_amount_f = sum_amount_f + 0.5 WHERE company = 1 AND serial IN (1, 2)"));
    auto* screen = new salesmgmt::buyer_credit_analysis_screen(s, nullptr, QStringLiteral("B1"));
    screen->show();
    // The latest sales date of invoices and pro-formas.
    EXPECT_EQ(screen->date_to(), QStringLiteral("1403/03/10"));
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 1);
    EXPECT_EQ(screen->grid(2)->row_count(), 3);  // F1, F2 and F5
    // The invoices end with the settlement date, bound to no field.
    widgets::data_grid* invoices = screen->grid(2);
    const int pool = invoices->column_index(QStringLiteral("date_pool"));
    ASSERT_EQ(pool, invoices->column_count() - 1);
    EXPECT_EQ(invoices->model()->headerData(pool, Qt::Horizontal).toString(), QStringLiteral("تاريخ تسويه"));
    EXPECT_EQ(invoices->text(0, QStringLiteral("date_pool")), QString());
    // The finality box passes the focus on.
    QApplication::setActiveWindow(screen);
    auto* final_box = screen->findChild<QCheckBox*>(QStringLiteral("mfinal"));
    final_box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(final_box->hasFocus());
    EXPECT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(screen->grid(4)->row_count(), 1);
    EXPECT_EQ(screen->grid(5)->row_count(), 1);
    EXPECT_EQ(screen->grid(6)->row_count(), 1);
    EXPECT_EQ(screen->grid(7)->row_count(), 2);
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount1"))->text(), QStringLiteral("58,001"));
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount7"))->text(), QStringLiteral("900"));
    EXPECT_EQ(screen->grid(5)->source().value_at(0, QStringLiteral("situation_name")).toString(), QStringLiteral("وصول شده"));
    EXPECT_EQ(screen->grid(6)->source().value_at(0, QStringLiteral("situation_name")).toString(), QStringLiteral("نزد صندوق"));

    const report::report_document list = salesmgmt::buyer_credit_analysis_document(*screen, 1);
    EXPECT_EQ(texts_of(list, QStringLiteral("WITH_SANAD")), QStringList{QStringLiteral("با اسناد غير قطعي")});
    EXPECT_EQ(texts_of(list, QStringLiteral("radif")), QStringList{QStringLiteral("1")});
    const report::report_document paid = salesmgmt::buyer_credit_analysis_document(*screen, 7);
    EXPECT_EQ(texts_of(paid, QStringLiteral("PERSON_NAME")), QStringList{QStringLiteral("كريمي")});
    EXPECT_EQ(texts_of(paid, QStringLiteral("GrandSum1")), QStringList{QStringLiteral("900")});

    // A change of buyer shows each document grid in its saved layout: a column widened on
    // screen and not saved goes back (the letter "ا" empties the list, "همه" brings the buyer back).
    const int saved_width = invoices->column(QStringLiteral("sum_amount_f")).width;
    invoices->set_column_width(QStringLiteral("sum_amount_f"), saved_width + 37);
    screen->grid(3)->set_current(1, QStringLiteral("letter"));
    EXPECT_EQ(screen->grid(1)->row_count(), 0);
    EXPECT_EQ(invoices->column(QStringLiteral("sum_amount_f")).width, saved_width);
    invoices->set_column_width(QStringLiteral("sum_amount_f"), saved_width + 37);
    screen->grid(3)->set_current(0, QStringLiteral("letter"));
    ASSERT_EQ(screen->grid(1)->row_count(), 1);
    EXPECT_EQ(invoices->column(QStringLiteral("sum_amount_f")).width, saved_width);
    // The filtered list stands on its first buyer, whose documents the tabs show.
    EXPECT_EQ(screen->grid(1)->current_row(), 0);
    EXPECT_EQ(invoices->row_count(), 3);

    // Without the right to the invoice screen the invoice button opens nothing.
    s.rights.clear();
    screen->tabs()->setCurrentIndex(0);
    // The invoice button, which acts on the invoice tab, stands in sight there.
    EXPECT_TRUE(screen->findChild<QPushButton*>(QStringLiteral("m_sanad"))->isVisible());
    screen->grid(2)->set_current(0, QStringLiteral("serial"));
    EXPECT_EQ(screen->open_sales_document(), QString());
    screen->close();
    s.conn = nullptr;
}

TEST_P(credit_analysis_test, agent_screen_used_and_remaining_credit) {
    session_state& s = current_session();
    scripted_prompts prompts;
    s.conn = &conn();
    s.company = 1;
    s.layout_report_folder = QDir(database().folder()).filePath(QStringLiteral("grd"));
    auto* screen = new salesmgmt::agent_credit_analysis_screen(s);
    screen->show();
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    widgets::data_grid* agents = screen->grid(6);
    ASSERT_EQ(agents->row_count(), 2);  // A1 and B2, by code; the list stands on A1
    // Buyer B1 through A1's invoice F1: 100,000 - 30,000 + 4,000 - 300 left, so A1 used 26,300.
    ASSERT_EQ(screen->grid(1)->row_count(), 1);
    EXPECT_EQ(screen->grid(1)->source().value_at(0, QStringLiteral("sum_mandeh")).toLongLong(), 73700);
    EXPECT_EQ(agents->text(0, QStringLiteral("sum_factor")), QStringLiteral("26300"));
    EXPECT_EQ(agents->text(0, QStringLiteral("sum_mandeh")), QStringLiteral("473700"));
    // A click on the current cell of a list of one row, which no move can reach, runs the agent's
    // statement again.
    QVector<QVariant> first;
    QStringList names;
    for (const char* c : {"sum_mandeh", "sum_factor", "atabar", "person_name", "person", "no_person"}) {
        names << QString::fromLatin1(c);
        first << agents->source().value_at(0, names.back());
    }
    agents->bind(db::row_set(names, {first}));
    agents->set_current(0, QStringLiteral("person"));
    screen->grid(1)->bind(db::row_set());
    // The buyers show in their saved layout again: a column widened on screen goes back.
    widgets::data_grid* buyers = screen->grid(1);
    const int saved_width = buyers->column(QStringLiteral("sum_mandeh")).width;
    buyers->set_column_width(QStringLiteral("sum_mandeh"), saved_width + 37);
    emit agents->clicked(agents->currentIndex());
    EXPECT_EQ(screen->grid(1)->row_count(), 1);
    EXPECT_EQ(buyers->column(QStringLiteral("sum_mandeh")).width, saved_width);
    screen->close();
    s.conn = nullptr;
}

ZAVLIN_BOTH_BACKENDS(credit_analysis_test);

}  // namespace
