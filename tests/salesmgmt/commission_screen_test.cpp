// The commission report screens driven offscreen on both back-ends: the per-invoice report
// calculates on opening and shows its totals, the letter list keeps one buyer letter, the agent
// screen lists one row per slot and counts an invoice's amount once, and the printed layouts
// number and total what the grid shows.

#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

#include "../masterdata/masterdata_fixture.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "salesmgmt/commission_report_screen.h"
#include "test_db.h"

namespace {

using kind = salesmgmt::commission_report_screen::kind;

class commission_screen_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("sale_book"), QStringLiteral("sale_book_radif"),
                                                QStringLiteral("file_person"), QStringLiteral("stock_stock"),
                                                QStringLiteral("center"), QStringLiteral("sale_visitor"),
                                                QStringLiteral("sale_setup"), QStringLiteral("carbar_report"),
                                                QStringLiteral("tittle_report")});
        conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, char_name, no_person)"
                                   " VALUES (1, '10', 'كريمي', '', '', 'ك', 1), (1, '11', 'احمدي', '', '', 'ا', 1),"
                                   " (1, '101', 'ويزيتور', '', '', 'و', 1)"));
        conn().exec(QStringLiteral("INSERT INTO sale_visitor (company, person, no_sanad) VALUES (1, '101', 1)"));
        invoice(1, QStringLiteral("10"), 1000000, 20000, 0);
        invoice(2, QStringLiteral("11"), 800000, 14000, 5000);
        s.conn = &conn();
        s.company = 1;
        s.user_serial = 7;
        s.layout_report_folder = QDir(database().folder()).filePath(QStringLiteral("grd"));
    }
    void TearDown() override {
        s.conn = nullptr;
        backend_test::TearDown();
    }
    // Invoice with agent 101 in slot 1 and, when `slot3` is not 0, in slot 3 as well.
    void invoice(int serial, const QString& buyer, qint64 amount, qint64 slot1, qint64 slot3) {
        conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, factor, date, final, batel, person,"
                                   " stock, center, sum_amount, person_sale, person_sale3, porsant1, porsant3) VALUES"
                                   " (1, ?, 1, ?, '1403/02/01', 1, 0, ?, '1', '1', ?, '101', ?, ?, ?)"),
                    {serial, QString::number(serial), buyer, amount,
                     slot3 ? QStringLiteral("101") : QStringLiteral(""), slot1, slot3});
    }
    static std::optional<bool> wait_run(reports::report_frame* screen) {
        if (!screen->running()) return std::nullopt;
        QEventLoop loop;
        std::optional<bool> ok;
        QObject::connect(screen, &reports::report_frame::calculated, &loop, [&](bool r) {
            ok = r;
            loop.quit();
        });
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        return ok;
    }
    static QStringList texts_of(const report::report_document& doc, const QString& control) {
        QStringList out;
        for (const report::report_page& p : doc.pages)
            for (const report::page_item& i : p.items)
                if (i.name == control && i.kind == report::item_kind::text) out << i.text;
        return out;
    }
    session_state& s = current_session();
    scripted_prompts prompts;
};

TEST_P(commission_screen_test, per_invoice_totals_letters_and_print) {
    auto* screen = new salesmgmt::commission_report_screen(s, kind::factor);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"))->date_text(),
              QStringLiteral("1403/02/01"));
    EXPECT_EQ(screen->grid(1)->row_count(), 2);
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_porsant"))->text(), QStringLiteral("39,000"));
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("1,800,000"));

    screen->filter_letter(QStringLiteral("ا"));
    ASSERT_EQ(screen->grid(1)->row_count(), 1);
    // The print numbers and totals the rows the grid shows.
    const report::report_document doc = salesmgmt::commission_report_document(*screen, QStringLiteral("SALE_porsant_factor_REP"));
    EXPECT_EQ(texts_of(doc, QStringLiteral("radif")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(texts_of(doc, QStringLiteral("Field325")), QStringList{QStringLiteral("احمدي")});
    EXPECT_EQ(texts_of(doc, QStringLiteral("Field316")), QStringList{QStringLiteral("19,000")});
    screen->filter_letter(QStringLiteral("همه"));
    EXPECT_EQ(screen->grid(1)->row_count(), 2);
    screen->close();
}

TEST_P(commission_screen_test, agent_detail_per_slot_with_the_invoice_amount_once) {
    auto* screen = new salesmgmt::commission_report_screen(s, kind::person);
    screen->show();
    ASSERT_EQ(screen->grid(1)->row_count(), 1);
    screen->grid(1)->set_current(0, QStringLiteral("person_sale_name"));
    screen->show_detail();
    EXPECT_EQ(screen->report_grid()->row_count(), 3);  // invoice 2 once per slot
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_porsant"))->text(), QStringLiteral("39,000"));
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_amount"))->text(), QStringLiteral("1,800,000"));
    const report::report_document doc = salesmgmt::commission_report_document(*screen, QStringLiteral("SALE_porsant_person_REP"));
    EXPECT_EQ(texts_of(doc, QStringLiteral("agent_name")), QStringList{QStringLiteral("ويزيتور")});
    EXPECT_EQ(texts_of(doc, QStringLiteral("radif")).size(), 3);
    screen->close();
}

ZAVLIN_BOTH_BACKENDS(commission_screen_test);

}  // namespace
