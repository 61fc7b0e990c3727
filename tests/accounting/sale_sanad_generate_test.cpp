// The voucher generator window driven offscreen on both back-ends: build, edit, summary,
// a refused post and a post that closes the window and stores the layout.

#include "accounting/sale_sanad_generate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QPushButton>

#include "accounting/legal_deductions.h"
#include "accounting/sale_hasab_debit.h"
#include "accounting/sale_hasab_menus.h"
#include "accounting/sale_sanad_hasab.h"
#include "library/print_layouts.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "report_screen_test.h"
#include "reports/layout_printing.h"
#include "reports/profit_printing.h"
#include "sales_voucher_fixture.h"
#include "stop_press.h"
#include "test_db.h"
#include "platform/db/numbering.h"
#include "platform/db/transaction.h"
#include "purchase/kharid_invoice_store.h"
#include "runs_beside.h"

#include <atomic>
#include <chrono>
#include <thread>
#include "treasury/statements/treasury_voucher.h"
#include "treasury/statements/treasury_voucher_screen.h"

using masterdata_test::count;
using namespace vouchers_test;

namespace {

class sale_sanad_generate_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        create_company(conn());
        add_addition_item(conn(), QStringLiteral("1"),
                          {{QStringLiteral("arzesh"), 1}, {QStringLiteral("percent_add"), 9}, {QStringLiteral("zarib24"), 6},
                           {QStringLiteral("moein"), QStringLiteral("201-01")}, {QStringLiteral("moein1"), QStringLiteral("202-01")}});
        for (qint64 serial : {1, 2}) {
            add_document(conn(), serial, 1, 1000, 1090);
            add_line(conn(), serial, 1, 1, 600);
            add_line(conn(), serial, 1, 2, 400);
            apply_addition(conn(), serial, 1, QStringLiteral("1"), 90);
        }
        conn().exec(QStringLiteral("UPDATE sale_setup SET no_sanad = ?"), {QStringLiteral("نوع اول")});
        s.conn = &conn();
        s.company = 1;
        s.user_name = QStringLiteral("آزمون");
        s.user_serial = 7;
        s.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_KHARID_UPDATEABLE")};
    }

    // What the sales book lists: one row per invoice line.
    accounting::generator_source book() {
        accounting::generator_source src;
        src.listed = [] {
            std::vector<QVector<QVariant>> rows;
            for (qint64 serial : {1, 2})
                for (int line = 0; line < 2; ++line) rows.push_back({serial, QStringLiteral("")});
            return db::row_set({QStringLiteral("serial"), QStringLiteral("dish_serial")}, rows);
        };
        src.period = [] { return std::pair<QString, QString>(QStringLiteral("1402/01/01"), QStringLiteral("1402/12/29")); };
        return src;
    }

    static void click(QWidget* w, const char* name) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    // The treasury generator over the fixture's documents of the fifth month, its draft built with
    // the first layout.
    QPointer<accounting::sale_sanad_generate> treasury_draft() {
        db::connection& c = conn();
        accounting::generator_source src =
            treasury::voucher_generator_source([&c] { return treasury::list_voucher_sources(c, 1, {}); });
        src.period = [] { return std::pair<QString, QString>(QStringLiteral("1402/05/01"), QStringLiteral("1402/05/31")); };
        QPointer<accounting::sale_sanad_generate> w =
            new accounting::sale_sanad_generate(s, accounting::generator_kind::treasury, src);
        w->resize(1200, 700);
        w->show();
        auto* pattern = w->findChild<QComboBox*>(QStringLiteral("no_sanad"));
        pattern->setCurrentIndex(pattern->findText(QStringLiteral("نوع اول")));
        click(w, "Command1");
        return w;
    }

    session_state s;
};

TEST_P(sale_sanad_generate_test, build_edit_summarise_and_post) {
    scripted_prompts p;
    s.rights.insert(QStringLiteral("MENU_SALE_SODOR_SANAD"));
    QPointer<accounting::sale_sanad_generate> w = new accounting::sale_sanad_generate(s, accounting::generator_kind::sales, book());
    w->resize(1200, 700);
    w->show();
    EXPECT_EQ(w->objectName(), QStringLiteral("sale_sanad_generate"));
    EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("no_sanad"))->currentText(), QStringLiteral("نوع اول"));
    EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("no_sanad"))->count(), 8);
    EXPECT_FALSE(w->findChild<QCheckBox*>(QStringLiteral("mquvan"))->isVisible());
    auto* grid = w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));

    click(w, "Command1");
    ASSERT_EQ(grid->row_count(), 8);  // each invoice once: debtor, sales, levy, tax
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("sum_debit1"))->text(), QStringLiteral("2,180"));
    grid->set_current(1, QStringLiteral("num_hasab"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("moein_name"))->text(), QStringLiteral("حساب 401-01"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("col_name"))->text(), QStringLiteral("حساب 401"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("taf_name"))->text(), QStringLiteral("حساب 6001"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("center_name"))->text(), QStringLiteral("مرکز"));

    // An edit that unbalances the draft: the post refuses and writes nothing.
    grid->set_text(1, QStringLiteral("credit"), QStringLiteral("999"));
    w->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate"))->set_date_text(QStringLiteral("1402/05/31"));
    click(w, "Command2");
    ASSERT_FALSE(p.messages.isEmpty());
    EXPECT_EQ(p.messages.back(), QStringLiteral(" سند تراز نميباشد .... انتقال اسناد امكان پذير نيست "));
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad")), 0);
    grid->set_text(1, QStringLiteral("credit"), QStringLiteral("1000"));

    // The summary merges the two invoices' lines per account.
    click(w, "SSCommand1");
    ASSERT_EQ(grid->row_count(), 4);
    EXPECT_EQ(grid->text(0, QStringLiteral("debit")), QStringLiteral("2180"));
    EXPECT_EQ(grid->text(0, QStringLiteral("desc")), QStringLiteral(" اسناد فروش از تاريخ 1402/01/01 تا 1402/12/29"));

    click(w, "Command2");
    EXPECT_TRUE(p.errors.isEmpty());
    ASSERT_EQ(p.notices.size(), 1);
    EXPECT_EQ(p.notices.back(), QStringLiteral(" سند شماره  50 با شماره پيگيري  1 ايجاد گرديد "));
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad_radif")), 4);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("hasab = 1")), 2);
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull());  // a successful post closes the window
}

TEST_P(sale_sanad_generate_test, a_stopped_build_says_so_and_keeps_the_draft_shown) {
    scripted_prompts p;
    auto w = std::make_unique<accounting::sale_sanad_generate>(s, accounting::generator_kind::sales, book());
    w->show();
    auto* grid = w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    click(w.get(), "Command1");
    ASSERT_EQ(grid->row_count(), 8);
    grid->set_text(1, QStringLiteral("credit"), QStringLiteral("999"));
    press_stop_when_shown();
    click(w.get(), "Command1");
    EXPECT_EQ(p.messages, QStringList{QStringLiteral(" توليد سند حسابداري متوقف گرديد و سندي ساخته نشد ")});
    EXPECT_EQ(grid->row_count(), 8);
    EXPECT_EQ(grid->text(1, QStringLiteral("credit")), QStringLiteral("999"));
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad")), 0);
}

TEST_P(sale_sanad_generate_test, closing_stores_the_layout_and_the_summary_option) {
    scripted_prompts p;
    auto* w = new accounting::sale_sanad_generate(s, accounting::generator_kind::sales, book());
    w->show();
    w->findChild<QComboBox*>(QStringLiteral("no_sanad"))->setCurrentIndex(4);
    w->findChild<QCheckBox*>(QStringLiteral("msummery"))->setChecked(true);
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT no_sanad FROM sale_setup")).toString().trimmed(), QStringLiteral("نوع پنجم"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT summery FROM sale_setup")).toInt(), 1);
    // The return generator opens with the shared layout, which its own list does not hold.
    auto* r = new accounting::sale_sanad_generate(s, accounting::generator_kind::returns, book());
    auto* box = r->findChild<QComboBox*>(QStringLiteral("no_sanad"));
    EXPECT_EQ(box->currentText(), QStringLiteral("نوع پنجم"));
    // It stands as the box's text only: the list keeps its two entries.
    EXPECT_EQ(box->count(), 2);
    box->setCurrentIndex(1);
    EXPECT_EQ(box->currentText(), QStringLiteral("نوع دوم"));
    delete r;
    EXPECT_TRUE(p.errors.isEmpty());
}

// Each voucher generator's draft grid and lists as its own description has them: the sales
// generator shows the account and detail names and offers the second detail accounts in `check`;
// the return generator shows codes only and takes `check` as plain text under that caption.
TEST_P(sale_sanad_generate_test, each_generator_shows_its_own_draft_columns_and_lists) {
    for (const char* t : {"kharid_setup"})
        if (!conn().table_exists(QString::fromLatin1(t))) masterdata_test::create_tables(conn(), {QString::fromLatin1(t)});
    scripted_prompts p;
    const struct {
        accounting::generator_kind kind;
        bool names_shown;
        const char* check_caption;
        bool second_details;
        bool code_first;      // the centre and project lists show the code first
        bool invoice_button;  // `m_sanad` opens the line's sales invoice
    } cases[] = {
        {accounting::generator_kind::sales, false, "تفصيلي 2", true, true, true},
        {accounting::generator_kind::returns, false, "check", false, true, false},
        {accounting::generator_kind::deductions, false, "check", false, true, true},
        {accounting::generator_kind::purchases, false, "تفصيلي 2", true, false, false},
        {accounting::generator_kind::purchase_returns, false, "check", false, false, false},
    };
    for (const auto& c : cases) {
        accounting::sale_sanad_generate w(s, c.kind, book());
        auto* g = w.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        ASSERT_NE(g, nullptr);
        const std::string kind = w.objectName().toStdString();
        for (const char* name : {"hasab_name", "taf_name"})
            EXPECT_EQ(!g->isColumnHidden(g->column_index(QString::fromLatin1(name))), c.names_shown) << kind << name;
        for (const char* name : {"date", "radif", "nagad", "no_nagad"})
            EXPECT_TRUE(g->isColumnHidden(g->column_index(QString::fromLatin1(name)))) << kind << name;
        EXPECT_EQ(g->column(QStringLiteral("check")).caption, QString::fromUtf8(c.check_caption)) << kind;
        // The purchase drafts keep the invoice serial in `kharid` unseen and show the code's parts.
        const bool purchase = c.kind == accounting::generator_kind::purchases ||
                              c.kind == accounting::generator_kind::purchase_returns;
        if (purchase) {
            EXPECT_TRUE(g->isColumnHidden(g->column_index(QStringLiteral("kharid")))) << kind;
            for (const char* name : {"number1", "number2", "number3", "number4"})
                EXPECT_FALSE(g->isColumnHidden(g->column_index(QString::fromLatin1(name)))) << kind << name;
        }
        EXPECT_EQ(g->drop_down(g->column_index(QStringLiteral("check"))) != nullptr, c.second_details) << kind;
        for (const char* list : {"center", "projeh"}) {
            widgets::grid_drop_down* d = g->drop_down(g->column_index(QString::fromLatin1(list)));
            ASSERT_NE(d, nullptr) << kind << list;
            EXPECT_EQ(d->list().columns().front().caption == QStringLiteral("كد"), c.code_first) << kind << list;
        }
        auto* invoice = w.findChild<QPushButton*>(QStringLiteral("m_sanad"));
        EXPECT_EQ(invoice && invoice->text() == QStringLiteral("سند فروش"), c.invoice_button) << kind;
    }
    EXPECT_TRUE(p.errors.isEmpty()) << p.errors.join(u'|').toStdString();
}

TEST_P(sale_sanad_generate_test, register_writes_back_refuses_a_concurrent_change_and_opens_its_generator) {
    scripted_prompts p;
    conn().exec(QStringLiteral("UPDATE sale_book SET moein = ?, taf = ?"), {QStringLiteral("101-01"), QStringLiteral("5001")});
    insert(conn(), QStringLiteral("gharar_sanad"),
           {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("G7")},
            {QStringLiteral("mozoh"), QStringLiteral("نصب")}, {QStringLiteral("final"), QStringLiteral("1")},
            {QStringLiteral("date"), QStringLiteral("1402/02/02")}});
    auto* r = new accounting::sale_hasab_menus(s);
    r->show();
    {
        // The contract list shows subject, party, date and number and matches on the number; a
        // typed agent or contract that is not the list's current row is refused on leaving.
        auto* contracts = r->findChild<widgets::lookup_combo*>(QStringLiteral("gharar_list1"));
        ASSERT_NE(contracts, nullptr);
        QStringList captions;
        for (const widgets::grid_column& c : contracts->list().columns()) captions << c.caption;
        EXPECT_EQ(captions, (QStringList{QStringLiteral("موضوع"), QStringLiteral("نام طرف قرارداد"),
                                         QStringLiteral("تاريخ"), QStringLiteral("شماره قرارداد")}));
        auto* agents = r->findChild<widgets::lookup_combo*>(QStringLiteral("person_sale_list"));
        const struct {
            widgets::lookup_combo* box;
            const char* typed;
            bool passes;
        } cases[] = {{contracts, "G7", true}, {contracts, "G8", false}, {agents, "ناشناس", false}, {agents, "", true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            p.messages.clear();
            c.box->setEditText(QString::fromUtf8(c.typed));
            EXPECT_EQ(c.box->leave(), c.passes);
            EXPECT_EQ(p.messages.isEmpty(), c.passes);
            if (!c.passes) {
                EXPECT_EQ(p.messages.value(0), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
            }
        }
        contracts->setEditText(QString());
        p.messages.clear();
    }
    if (p.last_error) {
        try {
            std::rethrow_exception(p.last_error);
        } catch (const std::exception& e) {
            FAIL() << p.errors.join(QStringLiteral(", ")).toStdString() << ": " << e.what();
        }
    }
    EXPECT_EQ(r->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->date_text(), QStringLiteral("1402/05/10"));
    click(r, "m_calc");
    auto* grid = r->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(grid->row_count(), 2);
    const QString calculated = r->listed().value_at(0, QStringLiteral("car")).toString();
    grid->set_text(0, QStringLiteral("car"), QStringLiteral("1,000"));
    click(r, "m_update");
    EXPECT_EQ(p.notices.back(), QStringLiteral(" ذخيره شد "));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT car FROM sale_book WHERE serial = 1")).toLongLong(), 1000);
    // The printed list keeps the last calculation's values until the next calculation.
    EXPECT_NE(calculated.toLongLong(), 1000);
    EXPECT_EQ(r->listed().value_at(0, QStringLiteral("car")).toString(), calculated);

    // Another user changes invoice 2 after the listing: the next write-back is refused whole.
    conn().exec(QStringLiteral("UPDATE sale_book SET menus = 5 WHERE serial = 2"));
    grid->set_text(0, QStringLiteral("bimeh"), QStringLiteral("20"));
    click(r, "m_update");
    ASSERT_FALSE(p.messages.isEmpty());
    EXPECT_TRUE(p.messages.back().contains(QStringLiteral("102"))) << p.messages.back().toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bimeh FROM sale_book WHERE serial = 1")).toLongLong(), 0);

    // The invoice button opens the sales invoice only for a user who may open that screen.
    EXPECT_EQ(r->findChild<QPushButton*>(QStringLiteral("m_sanad"))->text(), QStringLiteral("فاکتور فروش"));
    EXPECT_FALSE(r->open_invoice());

    // Without the voucher right the generator does not open; with it, it builds from the register.
    click(r, "m_hasab");
    EXPECT_TRUE(p.messages.back().contains(QStringLiteral("دسترسي لازم را نداريد")));
    s.rights.insert(QStringLiteral("MENU_SALE_SODOR_SANAD"));
    click(r, "m_hasab");
    auto* g = dynamic_cast<accounting::sale_sanad_generate*>(find_open_screen(QStringLiteral("sale_sanad_generate_menus")));
    ASSERT_NE(g, nullptr);
    // Listed again, then a deduction typed and not written: the build takes it as typed, while
    // the total is the one listed (the draft then does not balance).
    click(r, "m_calc");
    EXPECT_EQ(r->listed().value_at(0, QStringLiteral("car")).toLongLong(), 1000);
    grid->set_text(0, QStringLiteral("bimeh"), QStringLiteral("20"));
    grid->set_current(1, QStringLiteral("car"));
    click(g, "Command1");
    EXPECT_EQ(grid->current_row(), 0);  // the build leaves the register on its first row
    const std::vector<accounting::draft_row> rows = g->draft_rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].debit.rials(), 20);
    EXPECT_EQ(rows[1].debit.rials(), 1000);
    EXPECT_EQ(rows[2].credit.rials(), 1000);
    EXPECT_EQ(rows[3].debit.rials(), 5);
    EXPECT_EQ(rows[4].credit.rials(), 5);
    // The generator opened from the register opens the sales invoice of the current line, under
    // the invoice screen's right.
    QList<QVariant> opened;
    screen_registry::add_keyed(QStringLiteral("sale_sanad"), [&opened](QWidget*, const QVariant& key) {
        opened << key;
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("sale_sanad_stub"));
        return w;
    });
    auto* draft = g->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    int line = -1;
    for (int i = 0; i < draft->row_count() && line < 0; ++i)
        if (draft->text(i, QStringLiteral("zavlin")).trimmed().toLongLong() != 0) line = i;
    ASSERT_GE(line, 0);
    draft->set_current(line, QStringLiteral("num_hasab"));
    click(g, "m_sanad");
    EXPECT_TRUE(opened.isEmpty()) << "no right to the sales invoice screen";
    s.rights.insert(QStringLiteral("MENU_SALE_SANAD"));
    click(g, "m_sanad");
    EXPECT_EQ(opened, QList<QVariant>{draft->text(line, QStringLiteral("zavlin")).trimmed().toLongLong()});
    screen_registry::remove(QStringLiteral("sale_sanad"));
    s.rights.remove(QStringLiteral("MENU_SALE_SANAD"));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("sale_sanad_stub")) delete w;
    delete g;
    // The post reads the register's list for its usage-log text: once the register is closed
    // that fails (and the post with it), where an empty list would post naming " 0 تا  0".
    const accounting::generator_source source = accounting::register_source(r);
    EXPECT_FALSE(source.listed_serials().empty());
    delete r;
    EXPECT_THROW(source.listed_serials(), std::runtime_error);
    EXPECT_TRUE(p.errors.isEmpty());
}

// The sales registers print the invoices as last listed: the deductions in the register's
// layout, the received values in the receipt record's, each under its own title and captions.
TEST_P(sale_sanad_generate_test, sales_registers_print_what_was_listed_in_their_own_layouts) {
    scripted_prompts p;
    struct printed_case {
        bool receipts;
        const char* layout;
        const char* title;
        const char* sum;  // the grand total of the column typed into, or its cells where none is printed
        QStringList printed;
    };
    const printed_case cases[] = {
        {false, "sale_HASAB_menus_REP", " گزارش کسورات قانوني ", "grand_sum_pish", {QStringLiteral("42")}},
        {true, "sale_HASAB_menus_PAY_REP", " گزارش دريافت کسورات قانوني ", "pish_sign",
         {QStringLiteral("30"), QStringLiteral("12")}},
    };
    accounting::register_kharid_hasab_menus();
    for (const printed_case& k : cases) {
        SCOPED_TRACE(k.layout);
        auto* r = new accounting::sale_hasab_menus(s, k.receipts);
        r->show();
        const auto rule = print_layouts::rule_for_screen(r->objectName());
        ASSERT_TRUE(rule);
        EXPECT_EQ(rule->layout, QString::fromLatin1(k.layout));
        click(r, "m_calc");
        auto* grid = r->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        ASSERT_EQ(grid->row_count(), 2);
        grid->set_text(0, QStringLiteral("pish"), QStringLiteral("30"));
        grid->set_text(1, QStringLiteral("pish"), QStringLiteral("12"));
        click(r, "m_update");
        click(r, "m_calc");  // the print shows what is stored once listed again
        grid->set_text(1, QStringLiteral("pish"), QStringLiteral("900"));  // typed, not written
        reports::profit_print_texts t;
        t.from = r->period().first;
        const reports::printed_profit printed =
            reports::print_profit(QString::fromLatin1(k.layout), r->listed(), t, s);
        QStringList sum, title, buyer, totals;
        for (const report::report_page& pg : printed.document.pages)
            for (const report::page_item& i : pg.items) {
                if (i.kind != report::item_kind::text) continue;
                if (i.name == QString::fromLatin1(k.sum)) sum << i.text;
                if (i.name == QStringLiteral("Label11")) title << i.text;
                if (i.name == QStringLiteral("Head5")) buyer << i.text;
                if (i.name.startsWith(QStringLiteral("grand_sum")) || i.name.startsWith(QStringLiteral("page_sum")))
                    totals << i.name;
            }
        EXPECT_EQ(sum, k.printed);
        // The receipt record prints no totals, only the page number.
        EXPECT_EQ(totals.isEmpty(), k.receipts);
        EXPECT_EQ(title, QStringList{QString::fromUtf8(k.title)});
        EXPECT_EQ(buyer, QStringList{QStringLiteral("خريدار")});
        delete r;
    }
    EXPECT_TRUE(p.errors.isEmpty()) << p.errors.join(QStringLiteral(", ")).toStdString();
}

// The suppliers' register: only final purchase invoices, their own period, the write-back of
// the typed deductions with the purchase usage-log text, the refusal when another user changed a
// listed invoice, the printed list of what was listed, and the invoice button's right.
TEST_P(sale_sanad_generate_test, purchase_register_lists_writes_back_refuses_a_change_and_prints) {
    scripted_prompts p;
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_agent")});
    add_document(conn(), 3, 2, 500, 500, {{QStringLiteral("factor"), QStringLiteral("P3")}, {QStringLiteral("date"), QStringLiteral("1402/06/01")}});
    add_document(conn(), 4, 2, 800, 800,
                 {{QStringLiteral("factor"), QStringLiteral("P4")}, {QStringLiteral("date"), QStringLiteral("1402/06/02")}, {QStringLiteral("car"), 70}});
    add_document(conn(), 5, 2, 900, 900, {{QStringLiteral("factor"), QStringLiteral("P5")}, {QStringLiteral("date"), QStringLiteral("1402/06/02")}, {QStringLiteral("final"), 0}});
    auto* r = new accounting::sale_hasab_menus(s, false, nullptr, true);
    r->show();
    EXPECT_EQ(r->objectName(), QStringLiteral("kharid_hasab_menus"));
    // It opens on the empty period, whatever invoices the company has; a calculation then lists
    // nothing.
    for (const char* box : {"mdate1", "mdate2"})
        EXPECT_EQ(r->findChild<widgets::jalali_date_edit*>(QString::fromLatin1(box))->date_text(), QStringLiteral("    /  /  "));
    click(r, "m_calc");
    EXPECT_EQ(r->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"))->row_count(), 0);
    r->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"))->set_date_text(QStringLiteral("1402/01/01"));
    r->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1402/06/02"));
    click(r, "m_calc");
    auto* grid = r->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    // The sales invoices 1 and 2 and the draft purchase 5 are not listed; the twelve columns carry
    // no accounts (no voucher is made here).
    ASSERT_EQ(grid->row_count(), 2);
    EXPECT_EQ(grid->column_count(), 12);
    EXPECT_EQ(grid->column_index(QStringLiteral("moein")), -1);
    EXPECT_EQ(grid->text(0, QStringLiteral("serial")), QStringLiteral("3"));
    EXPECT_EQ(grid->text(1, QStringLiteral("car")), QStringLiteral("70"));
    EXPECT_EQ(r->findChild<QLabel*>(QStringLiteral("sum_amount"))->text(), QStringLiteral("1,300"));
    EXPECT_EQ(r->findChild<QLabel*>(QStringLiteral("sum_menus_menus"))->text(), QStringLiteral("70"));

    grid->set_text(0, QStringLiteral("pish"), QStringLiteral("30"));
    grid->set_text(1, QStringLiteral("car"), QStringLiteral(""));
    click(r, "m_update");
    EXPECT_EQ(p.notices.back(), QStringLiteral(" ذخيره شد "));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pish FROM sale_book WHERE serial = 3 AND no_sanad = 2")).toLongLong(), 30);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT car FROM sale_book WHERE serial = 4 AND no_sanad = 2")).toLongLong(), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("attach = ?"),
                    {QStringLiteral("ثبت کسورات قانوني فاکتورهاي خريد")}),
              1);

    // The printed list reads the invoices as stored by the save, not the cells typed since.
    grid->set_text(0, QStringLiteral("menus"), QStringLiteral("5"));
    const db::row_set listed = r->listed();
    ASSERT_EQ(listed.record_count(), 2);
    reports::profit_print_texts t;
    t.from = r->period().first;
    const reports::printed_profit printed = reports::print_profit(QStringLiteral("KHARID_HASAB_menus_REP"), listed, t, s);
    QStringList pish, date;
    for (const report::report_page& pg : printed.document.pages)
        for (const report::page_item& i : pg.items) {
            if (i.kind != report::item_kind::text) continue;
            if (i.name == QStringLiteral("grand_sum_pish")) pish << i.text;
            if (i.name == QStringLiteral("MDATE1")) date << i.text;
        }
    EXPECT_EQ(pish, QStringList{QStringLiteral("30")});
    EXPECT_EQ(date, QStringList{QStringLiteral("1402/01/01")});

    // Another user changes invoice P4 after the listing: nothing is written.
    conn().exec(QStringLiteral("UPDATE sale_book SET bimeh = 9 WHERE serial = 4 AND no_sanad = 2"));
    click(r, "m_update");
    ASSERT_FALSE(p.messages.isEmpty());
    EXPECT_TRUE(p.messages.back().contains(QStringLiteral("P4"))) << p.messages.back().toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT menus FROM sale_book WHERE serial = 3 AND no_sanad = 2")).toLongLong(), 0);

    // The invoice button needs the purchase invoice right.
    EXPECT_FALSE(r->open_invoice());
    delete r;
    EXPECT_TRUE(p.errors.isEmpty());
}

// The agent lists join the surname, first name and title each trimmed by single blanks. The
// purchase agents' name is left so (a person without a title keeps the blank before it), the
// sales agents' name is trimmed as a whole too. Both are ordered by surname, first name, title.
TEST_P(sale_sanad_generate_test, agent_lists_join_the_trimmed_name_parts) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_agent")});
    const struct {
        const char* serial;
        QString family, name, laghab;
    } persons[] = {{"40", QStringLiteral("رضايي   "), QStringLiteral("  علي"), QString()},
                   {"41", QStringLiteral("احمدي"), QStringLiteral("رضا "), QStringLiteral(" مهندس")}};
    for (const auto& p : persons) {
        insert(conn(), QStringLiteral("file_person"),
               {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), QString::fromLatin1(p.serial)},
                {QStringLiteral("family"), p.family}, {QStringLiteral("name"), p.name},
                {QStringLiteral("laghab"), p.laghab}, {QStringLiteral("no_person"), 1}});
        insert(conn(), QStringLiteral("sale_agent"),
               {{QStringLiteral("company"), 1}, {QStringLiteral("person"), QString::fromLatin1(p.serial)},
                {QStringLiteral("no_sanad"), 2}});
        insert(conn(), QStringLiteral("sale_visitor"),
               {{QStringLiteral("company"), 1}, {QStringLiteral("person"), QString::fromLatin1(p.serial)},
                {QStringLiteral("no_sanad"), 1}});
    }
    // The register trims the sales agents' names whole; the receipts report and the purchase
    // register keep the blank beside an empty part.
    const struct {
        int kind;
        bool trim_whole;
        QStringList names;
    } cases[] = {{2, false, {QStringLiteral("احمدي رضا مهندس"), QStringLiteral("رضايي علي ")}},
                 {1, true, {QStringLiteral("احمدي رضا مهندس"), QStringLiteral("رضايي علي")}},
                 {1, false, {QStringLiteral("احمدي رضا مهندس"), QStringLiteral("رضايي علي ")}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.trim_whole);
        const db::row_set agents = accounting::deduction_agents(conn(), 1, c.kind, c.trim_whole);
        QStringList names;
        for (int i = 0; i < agents.record_count(); ++i) names << agents.text_at(i, QStringLiteral("name"));
        EXPECT_EQ(names, c.names);
    }
}

// The suppliers' register picks the supplier from the persons list: of two suppliers of one name
// the one chosen is the one filtered on, a name typed and not chosen is refused, and an emptied box
// lists every supplier again. The totals stand under their columns and follow a widened one; the
// "تا" buttons copy the from-values.
TEST_P(sale_sanad_generate_test, purchase_register_filters_on_the_supplier_chosen_and_keeps_totals_under_columns) {
    scripted_prompts p;
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_agent")});
    for (const char* serial : {"30", "31"})
        insert(conn(), QStringLiteral("file_person"),
               {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), QString::fromLatin1(serial)},
                {QStringLiteral("family"), QStringLiteral("همنام")}, {QStringLiteral("no_person"), 2}});
    add_document(conn(), 6, 2, 500, 500,
                 {{QStringLiteral("factor"), QStringLiteral("P6")}, {QStringLiteral("date"), QStringLiteral("1402/06/01")},
                  {QStringLiteral("person"), QStringLiteral("30")}});
    add_document(conn(), 7, 2, 700, 700,
                 {{QStringLiteral("factor"), QStringLiteral("P7")}, {QStringLiteral("date"), QStringLiteral("1402/06/01")},
                  {QStringLiteral("person"), QStringLiteral("31")}, {QStringLiteral("car"), 70}});
    // The purchase agents' names join the parts each trimmed.
    insert(conn(), QStringLiteral("file_person"),
           {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), QStringLiteral("40")},
            {QStringLiteral("family"), QStringLiteral("رضايي   ")}, {QStringLiteral("name"), QStringLiteral("  علي")},
            {QStringLiteral("laghab"), QStringLiteral(" مهندس ")}, {QStringLiteral("no_person"), 1}});
    insert(conn(), QStringLiteral("sale_agent"),
           {{QStringLiteral("company"), 1}, {QStringLiteral("person"), QStringLiteral("40")}, {QStringLiteral("no_sanad"), 2}});
    const db::row_set agents = accounting::deduction_agents(conn(), 1, 2);
    ASSERT_EQ(agents.record_count(), 1);
    EXPECT_EQ(agents.text_at(0, QStringLiteral("name")), QStringLiteral("رضايي علي مهندس"));
    auto* r = new accounting::sale_hasab_menus(s, false, nullptr, true);
    r->resize(1400, 700);
    r->show();
    // The purchase agents are listed in the three columns of the persons list, shown by name.
    auto* agent = r->findChild<widgets::lookup_combo*>(QStringLiteral("person_sale_list"));
    ASSERT_NE(agent, nullptr);
    QStringList headings;
    for (const widgets::grid_column& column : agent->list().columns()) headings << column.caption;
    EXPECT_EQ(headings, (QStringList{QStringLiteral("سريال"), QStringLiteral("no_person"), QStringLiteral("نام")}));
    ASSERT_EQ(agent->rows().record_count(), 1);
    EXPECT_EQ(agent->rows().text_at(0, QStringLiteral("serial")).trimmed(), QStringLiteral("40"));
    EXPECT_EQ(agent->rows().text_at(0, QStringLiteral("no_person")).trimmed(), QStringLiteral("1"));
    ASSERT_TRUE(agent->set_position(0));
    EXPECT_EQ(agent->currentText(), QStringLiteral("رضايي علي مهندس"));
    agent->setCurrentIndex(-1);
    r->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"))->set_date_text(QStringLiteral("1402/01/01"));
    r->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1402/12/29"));
    auto* grid = r->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto* box = r->findChild<widgets::lookup_combo*>(QStringLiteral("person_list"));
    ASSERT_NE(box, nullptr);
    int second = -1;
    for (int i = 0; i < box->rows().record_count(); ++i)
        if (box->rows().text_at(i, QStringLiteral("serial")).trimmed() == QStringLiteral("31")) second = i;
    ASSERT_GE(second, 0);
    box->set_position(second);
    emit box->activated(second);
    EXPECT_EQ(r->findChild<QLineEdit*>(QStringLiteral("mperson_code"))->text(), QStringLiteral("31"));
    EXPECT_EQ(r->findChild<QLineEdit*>(QStringLiteral("mno_person"))->text(), QStringLiteral("2"));
    click(r, "m_calc");
    ASSERT_EQ(grid->row_count(), 1);
    EXPECT_EQ(grid->text(0, QStringLiteral("serial")), QStringLiteral("7"));
    // A name typed over the choice is refused and the list stays as it was.
    box->setEditText(QStringLiteral("همنام ديگر"));
    click(r, "m_calc");
    ASSERT_FALSE(p.messages.isEmpty());
    EXPECT_EQ(p.messages.back(), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    EXPECT_EQ(grid->row_count(), 1);
    box->setEditText(QString());
    EXPECT_TRUE(box->leave());
    EXPECT_EQ(r->findChild<QLineEdit*>(QStringLiteral("mno_person"))->text(), QStringLiteral("0"));
    r->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"))->set_date_text(QStringLiteral("1402/06/01"));
    click(r, "SSCommand1");
    EXPECT_EQ(r->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->date_text(), QStringLiteral("1402/06/01"));
    r->findChild<QLineEdit*>(QStringLiteral("mserial1"))->setText(QStringLiteral("6"));
    click(r, "SSCommand3");
    EXPECT_EQ(r->findChild<QLineEdit*>(QStringLiteral("mserial2"))->text(), QStringLiteral("6"));
    r->findChild<QLineEdit*>(QStringLiteral("mserial2"))->setText(QStringLiteral("7"));
    r->findChild<QLineEdit*>(QStringLiteral("mfactor1"))->setText(QStringLiteral("P6"));
    click(r, "SSCommand13");
    EXPECT_EQ(r->findChild<QLineEdit*>(QStringLiteral("mfactor2"))->text(), QStringLiteral("P6"));
    r->findChild<QLineEdit*>(QStringLiteral("mfactor2"))->setText(QStringLiteral("P7"));
    click(r, "m_calc");
    ASSERT_EQ(grid->row_count(), 2);
    auto* car = r->findChild<QLabel*>(QStringLiteral("sum_car"));
    EXPECT_EQ(car->text(), QStringLiteral("70"));
    const int column = grid->column_index(QStringLiteral("car"));
    const int before = car->width();
    grid->setColumnWidth(column, grid->columnWidth(column) + 50);
    EXPECT_EQ(car->width(), before + 50);
    delete r;
    EXPECT_TRUE(p.errors.isEmpty()) << p.errors.join(QStringLiteral(", ")).toStdString();
}

// The treasury tables with a cash receipt of 700 from buyer 10 into account 2 of 1402/05/10, not
// yet posted; `more` adds or replaces columns of the receipt.
void add_cash_receipt(db::connection& c, const QVariantMap& more = {}) {
    masterdata_test::create_tables(c, {QStringLiteral("nagad_sanad"), QStringLiteral("nagad_sanad_situation"),
                                       QStringLiteral("nagad_sanad_radif"), QStringLiteral("nagad_bank"),
                                       QStringLiteral("nagad_setup"), QStringLiteral("nagad_carbar_control")});
    insert(c, QStringLiteral("nagad_setup"), {{QStringLiteral("company"), 1}});
    insert(c, QStringLiteral("nagad_bank"), {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 2},
                                             {QStringLiteral("moein_bank"), QStringLiteral("103-01")},
                                             {QStringLiteral("taf_bank"), QStringLiteral("5002")}});
    QVariantMap receipt{{QStringLiteral("company"), 1},       {QStringLiteral("serial"), 4},
                        {QStringLiteral("no_sanad"), 1},      {QStringLiteral("no"), QStringLiteral("نقد")},
                        {QStringLiteral("money_res"), 700},   {QStringLiteral("person"), QStringLiteral("10")},
                        {QStringLiteral("hasab_finding"), QStringLiteral("101-01")}, {QStringLiteral("bank"), 2},
                        {QStringLiteral("babat"), QStringLiteral("بابت")}, {QStringLiteral("date"), QStringLiteral("1402/05/10")},
                        {QStringLiteral("batel"), 0},         {QStringLiteral("hasab"), 0}};
    for (auto i = more.cbegin(); i != more.cend(); ++i) receipt.insert(i.key(), i.value());
    insert(c, QStringLiteral("nagad_sanad"), receipt);
}

}  // namespace

TEST_P(sale_sanad_generate_test, treasury_generator_builds_posts_marks_and_keeps_its_pattern) {
    scripted_prompts p;
    db::connection& c = conn();
    add_cash_receipt(c, {{QStringLiteral("zavlin"), QStringLiteral("F7")}, {QStringLiteral("kharid"), QStringLiteral("12")},
                         {QStringLiteral("dabir"), 5}, {QStringLiteral("no_dabir"), QStringLiteral("وارده")}});
    accounting::generator_source src =
        treasury::voucher_generator_source([&c] { return treasury::list_voucher_sources(c, 1, {}); });
    src.period = [] { return std::pair<QString, QString>(QStringLiteral("1402/05/01"), QStringLiteral("1402/05/31")); };
    QPointer<accounting::sale_sanad_generate> w = new accounting::sale_sanad_generate(s, accounting::generator_kind::treasury, src);
    w->resize(1200, 700);
    w->show();
    EXPECT_EQ(w->objectName(), QStringLiteral("nagad_sanad_generate"));
    auto* pattern = w->findChild<QComboBox*>(QStringLiteral("no_sanad"));
    // The stored pattern is empty: the box shows it so, and the build asks for one.
    EXPECT_EQ(pattern->currentText(), QString());
    click(w, "Command1");
    ASSERT_FALSE(p.messages.isEmpty());
    EXPECT_EQ(p.messages.back(), QStringLiteral(" نوع سند مشخص نشده است "));
    pattern->setCurrentIndex(pattern->findText(QStringLiteral("نوع دوم")));
    click(w, "Command1");
    auto* grid = w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(grid->row_count(), 2);
    // The treasury draft's 28 columns, in their order; a cash line carries its row's references.
    EXPECT_EQ(grid->column_names(),
              QString::fromLatin1("num_hasab hasab_name number5 taf_name center projeh desc debit credit dollar no_dollar "
                                  "dollar_change nagad no_nagad kharid zavlin gharar check number1 number2 number3 "
                                  "number4 DABIR NO_DABIR situation radif hasab date")
                  .split(QLatin1Char(' ')));
    const std::pair<const char*, QString> cells[] = {
        {"nagad", QStringLiteral("4")},    {"no_nagad", QStringLiteral("1")},  {"kharid", QStringLiteral("12")},
        {"zavlin", QStringLiteral("F7")},  {"DABIR", QStringLiteral("5")},     {"NO_DABIR", QStringLiteral("وارده")},
        {"situation", QString()},          {"hasab", QStringLiteral("0")}};
    for (const auto& [column, text] : cells) EXPECT_EQ(grid->text(0, QLatin1String(column)), text) << column;
    EXPECT_EQ(grid->text(0, QStringLiteral("num_hasab")), QStringLiteral("103-01"));
    EXPECT_EQ(grid->text(1, QStringLiteral("number5")), QStringLiteral("5001"));
    EXPECT_EQ(w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid2"))->row_count(), 1);
    // The detail lists show code, name and balance, in the order of the codes; the centre and
    // project lists the code first.
    for (const char* column : {"number5", "taf_name"}) {
        widgets::grid_drop_down* detail = grid->drop_down(grid->column_index(QString::fromLatin1(column)));
        QStringList captions;
        for (const widgets::grid_column& col : detail->list().columns()) captions << col.caption;
        EXPECT_EQ(captions, (QStringList{QStringLiteral("كد حساب"), QStringLiteral("نام حساب"), QStringLiteral("مانده")}));
        const db::row_set& rows = detail->rows();
        for (int r = 1; r < rows.record_count(); ++r)
            EXPECT_LE(rows.text_at(r - 1, QStringLiteral("number")), rows.text_at(r, QStringLiteral("number")));
    }
    EXPECT_EQ(grid->drop_down(grid->column_index(QStringLiteral("center")))->list().columns().front().caption, QStringLiteral("كد"));
    // The hidden cheque or slip number takes no pick list; the keys grid shows under its caption;
    // the line tools carry their pictures.
    EXPECT_EQ(grid->drop_down(grid->column_index(QStringLiteral("check"))), nullptr);
    EXPECT_FALSE(w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid2"))->isHidden());
    bool key_caption = false;
    for (QLabel* l : w->findChildren<QLabel*>()) key_caption = key_caption || l->text() == QStringLiteral("توليد سند حسابداري");
    EXPECT_TRUE(key_caption);
    for (const auto& [button, picture] : {std::pair{"m_sanad", 19}, std::pair{"insert_row", 5}, std::pair{"del_row", 4}})
        EXPECT_EQ(widgets::shown_list_picture(w->findChild<QPushButton*>(QLatin1String(button))).number, picture) << button;
    EXPECT_TRUE(w->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText().contains(QStringLiteral("دريافت نقدي")));
    w->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate"))->set_date_text(QStringLiteral("1402/05/31"));
    click(w, "SSCommand1");
    ASSERT_EQ(grid->row_count(), 2);
    EXPECT_EQ(grid->text(0, QStringLiteral("desc")), QStringLiteral("اسناد نقدينگي از تاريخ 1402/05/01 تا 1402/05/31"));
    // Without the right to issue treasury vouchers the post writes nothing and the screen stays.
    click(w, "Command2");
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(p.messages.back(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    EXPECT_EQ(count(c, QStringLiteral("hasab_sanad")), 0);
    EXPECT_EQ(count(c, QStringLiteral("nagad_sanad"), QStringLiteral("hasab <> 0")), 0);
    s.rights.insert(QStringLiteral("MENU_NAGAD_SODOR_SANAD"));
    click(w, "Command2");
    EXPECT_TRUE(p.errors.isEmpty());
    EXPECT_EQ(p.questions.back(), QStringLiteral("اشکال تايپي وجود ندارد\r\rآيا مايليد سند صادر گردد"));
    ASSERT_EQ(p.notices.size(), 1);
    EXPECT_EQ(p.notices.back(), QStringLiteral("سند شماره 50 با شماره پيگيري 1 ايجاد گرديد"));
    EXPECT_EQ(count(c, QStringLiteral("nagad_sanad"), QStringLiteral("hasab = 1")), 1);
    EXPECT_EQ(count(c, QStringLiteral("hasab_sanad"), QStringLiteral("station = ?"), {QStringLiteral("سند نقدينگي")}), 1);
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT no_sanad FROM nagad_setup")).toString().trimmed(), QStringLiteral("نوع دوم"));
}

// The treasury draft takes its grid layout from the user's file when there is one and otherwise
// keeps its designed layout without writing a file; the sales draft writes its built-in one.
TEST_P(sale_sanad_generate_test, the_treasury_draft_reads_a_saved_layout_and_writes_none) {
    scripted_prompts p;
    QTemporaryDir folder;
    const QString kept = s.layout_report_folder;
    s.layout_report_folder = folder.path();
    db::connection& c = conn();
    accounting::generator_source src =
        treasury::voucher_generator_source([&c] { return treasury::list_voucher_sources(c, 1, {}); });
    {
        accounting::sale_sanad_generate w(s, accounting::generator_kind::treasury, src);
    }
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.grd")}, QDir::Files).isEmpty());
    {
        accounting::sale_sanad_generate w(s, accounting::generator_kind::sales, book());
    }
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.grd")}, QDir::Files),
              QStringList{QStringLiteral("sale_sanad_generate.grd")});
    s.layout_report_folder = kept;
}

// The treasury generator words its questions and notices without surrounding blanks.
TEST_P(sale_sanad_generate_test, the_treasury_generator_words_its_messages_without_surrounding_blanks) {
    scripted_prompts p;
    db::connection& c = conn();
    add_cash_receipt(c, {});
    c.exec(QStringLiteral("UPDATE hasab_hasab SET active = 0 WHERE \"number\" = '402-01'"));
    QPointer<accounting::sale_sanad_generate> w = treasury_draft();
    auto* grid = w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(grid->row_count(), 2);
    grid->set_current(1, QStringLiteral("num_hasab"));
    p.messages.clear();
    EXPECT_FALSE(grid->drop_down(grid->column_index(QStringLiteral("num_hasab")))->validate(QStringLiteral("402-01")));
    EXPECT_EQ(p.messages.value(0), QStringLiteral("حساب مسدود ميباشد .. امكان ثبت وجود ندارد"));
    p.questions.clear();
    click(w, "SSoleDBCommand1");
    ASSERT_FALSE(p.questions.isEmpty());
    EXPECT_EQ(p.questions.front(), QStringLiteral("آيا شما مطمئن هستيد ..... ادامه"));
    w->close();
}

// A refused line leaves the focus with the draft, even when its description names the date.
TEST_P(sale_sanad_generate_test, a_refused_line_whose_description_names_the_date_keeps_the_focus_off_the_date) {
    scripted_prompts p;
    db::connection& c = conn();
    add_cash_receipt(c, {});
    s.rights.insert(QStringLiteral("MENU_NAGAD_SODOR_SANAD"));
    QPointer<accounting::sale_sanad_generate> w = treasury_draft();
    auto* grid = w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(grid->row_count(), 2);
    auto* date = w->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate"));
    date->set_date_text(QStringLiteral("1402/05/31"));
    grid->set_text(1, QStringLiteral("desc"), QStringLiteral("اصلاح تاريخ سند"));
    grid->set_text(1, QStringLiteral("num_hasab"), QString());
    grid->setFocus();
    click(w, "Command2");
    ASSERT_FALSE(p.messages.isEmpty());
    EXPECT_TRUE(p.messages.back().startsWith(QStringLiteral("حساب مشخص نشده است"))) << p.messages.back().toStdString();
    EXPECT_NE(w->focusWidget(), date);
    EXPECT_FALSE(date->isAncestorOf(w->focusWidget()));
    EXPECT_EQ(grid->current_row(), 1);
    // Read through to the last line, the draft stands on its first line again when the question is
    // answered no, and nothing is written.
    grid->set_text(1, QStringLiteral("num_hasab"), QStringLiteral("402-01"));
    grid->set_current(1, QStringLiteral("num_hasab"));
    p.messages.clear();
    p.answers = {false};
    click(w, "Command2");
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join(u'|').toStdString();
    EXPECT_EQ(grid->current_row(), 0);
    EXPECT_EQ(count(c, QStringLiteral("hasab_sanad_radif"), QStringLiteral("1 = 1")), 0);
    w->close();
}

// The draft grid shows and posts a foreign-currency amount with its decimals.
TEST_P(sale_sanad_generate_test, the_treasury_draft_shows_and_posts_a_foreign_amount_with_its_decimals) {
    scripted_prompts p;
    db::connection& c = conn();
    add_cash_receipt(c, {{QStringLiteral("dollar_res"), QStringLiteral("1250.75")}, {QStringLiteral("no_dollar"), QStringLiteral("USD")}});
    s.rights.insert(QStringLiteral("MENU_NAGAD_SODOR_SANAD"));
    QPointer<accounting::sale_sanad_generate> w = treasury_draft();
    auto* grid = w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(grid->row_count(), 2);
    const int dollar = grid->column_index(QStringLiteral("dollar"));
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(grid->model()->data(grid->model()->index(r, dollar), Qt::DisplayRole).toString(),
                  QStringLiteral("1,250.75"));
    w->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate"))->set_date_text(QStringLiteral("1402/05/31"));
    click(w, "Command2");
    EXPECT_TRUE(p.errors.isEmpty()) << p.errors.join(u'|').toStdString();
    EXPECT_EQ(count(c, QStringLiteral("hasab_sanad_radif"), QStringLiteral("dollar = 1250.75 AND no_dollar = 'USD'")), 2);
}

TEST_P(sale_sanad_generate_test, debtors_screen_calculates_filters_by_letter_and_builds_a_ledger) {
    scripted_prompts p;
    db::connection& c = conn();
    masterdata_test::create_tables(c, {QStringLiteral("nagad_sanad"), QStringLiteral("nagad_sanad_factor"),
                                       QStringLiteral("hasab_finding")});
    c.exec(QStringLiteral("UPDATE file_person SET no_person = 1, char_name = ? WHERE serial = '10'"), {QStringLiteral("ا")});
    insert(c, QStringLiteral("hasab_sanad"), {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 1},
                                              {QStringLiteral("date"), QStringLiteral("1402/05/01")},
                                              {QStringLiteral("final"), QStringLiteral("1")}});
    insert(c, QStringLiteral("hasab_sanad_radif"),
           {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 1}, {QStringLiteral("radif"), 1},
            {QStringLiteral("number3"), QStringLiteral("101")}, {QStringLiteral("number4"), QStringLiteral("01")},
            {QStringLiteral("number5"), QStringLiteral("5001")}, {QStringLiteral("number"), QStringLiteral("101-01/5001")},
            {QStringLiteral("debit"), 2180}, {QStringLiteral("credit"), 0}});
    s.today = QStringLiteral("1402/12/29");
    auto* w = new accounting::sale_hasab_debit(s);
    w->resize(1600, 1000);
    w->show();
    auto* g1 = w->grid(1);
    for (int i = 0; i < 200 && w->running(); ++i) QApplication::processEvents();
    while (w->running()) QApplication::processEvents();
    // Two invoices of 1,090 to buyer 10.
    ASSERT_EQ(g1->row_count(), 1);
    EXPECT_EQ(g1->source().value_at(0, QStringLiteral("sum_mandeh")).toLongLong(), 2180);
    EXPECT_EQ(w->total_label(QStringLiteral("sum_factor"))->text(), QStringLiteral("2,180"));
    // The letter "ب" hides him; "همه" shows him again.
    auto* letters = w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
    letters->set_current(3, QStringLiteral("letter"));
    EXPECT_EQ(g1->row_count(), 0);
    letters->set_current(0, QStringLiteral("letter"));
    EXPECT_EQ(g1->row_count(), 1);

    click(w, "m_calc1");
    ASSERT_EQ(w->grid(2)->row_count(), 1);
    EXPECT_EQ(w->total_label(QStringLiteral("sum_sum"))->text(), QStringLiteral("2,180"));
    w->tabs()->setCurrentIndex(2);
    ASSERT_EQ(w->grid(5)->row_count(), 1);
    EXPECT_EQ(w->grid(5)->source().value_at(0, QStringLiteral("status")).toString(), QStringLiteral("بد"));
    EXPECT_TRUE(p.errors.isEmpty());
    EXPECT_TRUE(p.messages.isEmpty());
    w->close();
}

TEST_P(sale_sanad_generate_test, posting_control_list_opens_on_the_invoice_period_and_lists_unposted_invoices) {
    scripted_prompts p;
    masterdata_test::create_tables(conn(), {QStringLiteral("stock_stock")});
    insert(conn(), QStringLiteral("stock_stock"), {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), QString()},
                                                   {QStringLiteral("name"), QStringLiteral("انبار")}});
    conn().exec(QStringLiteral("UPDATE sale_book SET hasab = 3 WHERE serial = 2"));
    auto* w = new accounting::sale_sanad_hasab(s);
    w->resize(1600, 1000);
    w->show();
    EXPECT_EQ(w->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->date_text(), QStringLiteral("1402/05/10"));
    auto* unposted = w->findChild<QCheckBox*>(QStringLiteral("sanad_ok"));
    auto* posted = w->findChild<QCheckBox*>(QStringLiteral("sanad_not_ok"));
    // The filters stand above the list, never on a tab of their own.
    EXPECT_FALSE(w->tabs()->isAncestorOf(unposted));
    EXPECT_TRUE(unposted->isVisible());
    posted->click();
    unposted->click();
    EXPECT_FALSE(posted->isChecked());
    ASSERT_TRUE(w->calculate());
    while (w->running()) QApplication::processEvents();
    ASSERT_EQ(w->grid(1)->row_count(), 1);
    EXPECT_EQ(w->grid(1)->source().value_at(0, QStringLiteral("serial")).toLongLong(), 1);
    // The warehouse column is named as the saved layouts name it, and shows the warehouse's name.
    EXPECT_EQ(w->grid(1)->text(0, QStringLiteral("sock_name")), QStringLiteral("انبار"));
    // The print command prints the listed invoices in the list's own layout.
    const reports::grid_layout* layout = nullptr;
    for (const reports::grid_layout& l : reports::report_grid_layouts())
        if (l.screen == QStringLiteral("SALE_SANAD_HASAB")) layout = &l;
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->layout, QStringLiteral("sale_sanad_hasab_REP"));
    const report::report_document doc = reports::render_grid_layout(w, *layout);
    EXPECT_EQ(test_db::texts_of(doc, QStringLiteral("Field1")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(test_db::texts_of(doc, QStringLiteral("Field2")), QStringList{QStringLiteral("101")});
    EXPECT_EQ(test_db::texts_of(doc, QStringLiteral("Field6")), QStringList{QStringLiteral("1,090")});
    EXPECT_EQ(test_db::texts_of(doc, QStringLiteral("Head5")), QStringList{QStringLiteral("نام خريدار")});
    EXPECT_TRUE(p.errors.isEmpty());
    w->close();
}

TEST_P(sale_sanad_generate_test, line_pickers_check_typed_codes_refuse_blocked_accounts_and_fill_names) {
    conn().exec(QStringLiteral("UPDATE hasab_hasab SET active = 0 WHERE \"number\" = '402-01'"));
    scripted_prompts p;
    QPointer<accounting::sale_sanad_generate> w = new accounting::sale_sanad_generate(s, accounting::generator_kind::sales, book());
    w->resize(1200, 700);
    w->show();
    auto* grid = w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    click(w, "Command1");
    ASSERT_GT(grid->row_count(), 2);
    // The built lines show their accounts' names.
    EXPECT_EQ(grid->text(1, QStringLiteral("hasab_name")), QStringLiteral("حساب 401-01"));
    auto list = [&](const char* column) { return grid->drop_down(grid->column_index(QString::fromLatin1(column))); };
    grid->set_current(2, QStringLiteral("num_hasab"));
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    struct typed_case {
        const char* column;
        const char* text;
        bool accepted;
        QString message;
    } const cases[] = {
        {"num_hasab", "999-99", false, invalid},
        {"num_hasab", "402-01", false, QStringLiteral(" حساب مسدود ميباشد .. امكان ثبت وجود ندارد ")},
        {"number5", "8888", false, invalid},
        {"center", "0", false, invalid},
        {"center", "01", true, {}},
        {"projeh", "0", true, {}},
        {"projeh", "P9", false, invalid},
        {"gharar", "0", true, {}},
        {"gharar", "Q9", false, invalid},
    };
    for (const auto& c : cases) {
        p.messages.clear();
        EXPECT_EQ(list(c.column)->validate(QString::fromUtf8(c.text)), c.accepted) << c.column << " " << c.text;
        EXPECT_EQ(p.messages.value(0), c.message) << c.column << " " << c.text;
    }
    // An accepted account fills its code, name and level parts; by name fills the code.
    EXPECT_TRUE(list("num_hasab")->validate(QStringLiteral(" 103-01")));
    QApplication::processEvents();
    EXPECT_EQ(grid->text(2, QStringLiteral("num_hasab")), QStringLiteral("103-01"));
    EXPECT_EQ(grid->text(2, QStringLiteral("hasab_name")), QStringLiteral("حساب 103-01"));
    EXPECT_EQ(grid->text(2, QStringLiteral("number1")), QStringLiteral("1"));
    EXPECT_TRUE(list("taf_name")->validate(QStringLiteral("حساب 7001")));
    QApplication::processEvents();
    EXPECT_EQ(grid->text(2, QStringLiteral("number5")), QStringLiteral("7001"));
    // The account list says in words whether an account takes detail accounts.
    widgets::row_set_model& accounts = list("num_hasab")->list();
    QStringList shown;
    for (int r = 0; r < accounts.rowCount(); ++r)
        shown << accounts
                     .data(accounts.index(r, accounts.rows().column_index(QStringLiteral("taf_ok"))), Qt::DisplayRole)
                     .toString();
    ASSERT_FALSE(shown.isEmpty());
    for (const QString& t : shown)
        EXPECT_TRUE(t == QStringLiteral("بله") || t == QStringLiteral("خير")) << t.toStdString();
    // F9 on a name cell not being edited narrows the name list by the cell's text.
    grid->set_current(1, QStringLiteral("hasab_name"));
    emit grid->key_down(Qt::Key_F9, Qt::NoModifier);
    widgets::row_set_model& names = list("hasab_name")->list();
    ASSERT_GT(names.rowCount(), 0);
    for (int r = 0; r < names.rowCount(); ++r)
        EXPECT_TRUE(names.data(names.index(r, names.rows().column_index(QStringLiteral("name"))), Qt::DisplayRole)
                        .toString()
                        .contains(QStringLiteral("401-01")));
    grid->set_current(2, QStringLiteral("num_hasab"));
    // Emptying the code empties the name.
    EXPECT_TRUE(list("num_hasab")->validate(QString()));
    EXPECT_EQ(grid->text(2, QStringLiteral("hasab_name")), QString());
    w->close();
}

// The layout is only picked from the list: a typed letter changes nothing. The sales invoice
// button opens the invoice of the current line, and nothing on an empty draft or a summary line.
TEST_P(sale_sanad_generate_test, sales_layout_ignores_typed_keys_and_the_invoice_button_opens_the_lines_invoice) {
    scripted_prompts p;
    QList<qint64> opened;
    accounting::generator_source src = book();
    src.open_source = [&opened](qint64 serial) { opened << serial; };
    QPointer<accounting::sale_sanad_generate> w = new accounting::sale_sanad_generate(s, accounting::generator_kind::sales, src);
    w->show();
    auto* layout = w->findChild<QComboBox*>(QStringLiteral("no_sanad"));
    const int before = layout->currentIndex();
    // The sixth entry's name, typed.
    for (const QChar ch : layout->itemText(5)) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(layout, &press);
    }
    EXPECT_EQ(layout->currentIndex(), before);

    click(w, "m_sanad");
    EXPECT_TRUE(opened.isEmpty());
    click(w, "Command1");
    auto* grid = w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(grid->row_count(), 8);
    grid->set_current(5, QStringLiteral("num_hasab"));
    click(w, "m_sanad");
    EXPECT_EQ(opened, QList<qint64>{grid->text(5, QStringLiteral("zavlin")).trimmed().toLongLong()});
    EXPECT_NE(opened.value(0), 0);
    click(w, "SSCommand1");
    opened.clear();
    grid->set_current(0, QStringLiteral("num_hasab"));
    click(w, "m_sanad");
    EXPECT_TRUE(opened.isEmpty());
    w->close();
}

TEST_P(sale_sanad_generate_test, line_lists_and_the_purchase_sides_own_rules) {
    db::connection& c = conn();
    masterdata_test::create_tables(c, {QStringLiteral("kharid_setup")});
    insert(c, QStringLiteral("list_desc"), {{QStringLiteral("code"), 1}, {QStringLiteral("explain"), QStringLiteral(" خريد نقدي ")},
                                            {QStringLiteral("company"), 1}, {QStringLiteral("radif"), 1}});
    insert(c, QStringLiteral("list_desc"), {{QStringLiteral("code"), 2}, {QStringLiteral("explain"), QStringLiteral("ديگر")},
                                            {QStringLiteral("company"), 1}, {QStringLiteral("radif"), 1}});
    insert(c, QStringLiteral("list_group"), {{QStringLiteral("code"), 20}, {QStringLiteral("explain"), QStringLiteral("دلار")},
                                             {QStringLiteral("company"), 1}, {QStringLiteral("radif"), QStringLiteral("1")}});
    insert(c, QStringLiteral("hasab_hasab"), {{QStringLiteral("company"), 1}, {QStringLiteral("level_hasab"), 7},
                                              {QStringLiteral("number"), QStringLiteral("90001")},
                                              {QStringLiteral("name"), QStringLiteral("پروژه الف")}});
    insert(c, QStringLiteral("kharid_setup"), {{QStringLiteral("company"), 1}, {QStringLiteral("no_sanad"), QString()}});
    scripted_prompts p;
    for (const auto kind : {accounting::generator_kind::sales, accounting::generator_kind::purchases}) {
        QPointer<accounting::sale_sanad_generate> w = new accounting::sale_sanad_generate(s, kind, book());
        auto* grid = w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        auto entries = [&](const char* column) {
            QStringList out;
            const db::row_set& rows = grid->drop_down(grid->column_index(QString::fromLatin1(column)))->rows();
            for (int r = 0; r < rows.record_count(); ++r) out << rows.value_at(r, 0).toString();
            return out;
        };
        EXPECT_EQ(entries("desc"), QStringList{QStringLiteral("خريد نقدي")});
        EXPECT_EQ(entries("no_dollar"), (QStringList{QStringLiteral("دلار"), QString(20, u' ')}));
        EXPECT_EQ(entries("check"), QStringList{QStringLiteral("90001")});
        // An emptied account empties the line's detail account on the purchase side only.
        grid->add_row(QStringList(grid->column_count(), QString()));
        grid->set_current(0, QStringLiteral("num_hasab"));
        grid->set_text(0, QStringLiteral("number5"), QStringLiteral("7001"));
        EXPECT_TRUE(grid->drop_down(grid->column_index(QStringLiteral("num_hasab")))->validate(QString()));
        EXPECT_EQ(grid->text(0, QStringLiteral("number5")),
                  kind == accounting::generator_kind::purchases ? QString() : QStringLiteral("7001"));
        w->close();
    }
    // The purchase build without a method asks for one in the purchase screen's words.
    QPointer<accounting::sale_sanad_generate> w =
        new accounting::sale_sanad_generate(s, accounting::generator_kind::purchases, book());
    p.messages.clear();
    click(w, "Command1");
    EXPECT_EQ(p.messages.value(0), QStringLiteral("لطفا نوع سند توليد شده را مشخص نماييد"));
    // So does the strip of codes the accounts refuse.
    auto* grid = w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    grid->add_row(QStringList(grid->column_count(), QString()));
    grid->set_text(0, QStringLiteral("num_hasab"), QStringLiteral("999-99"));
    p.messages.clear();
    p.questions.clear();
    click(w, "SSoleDBCommand1");
    EXPECT_EQ(p.questions.value(0), QStringLiteral("آيا شما مطمئن هستيد ..... ادامه"));
    EXPECT_EQ(p.messages.value(0), QStringLiteral("حساب معين تعريف نشده است .... ادامه حذف امكان پذير نيست"));
    // The summary nets the two lines of one account and leaves the totals shown as they were.
    grid->clear_rows();
    for (const char* side : {"debit", "credit"}) {
        QStringList cells(grid->column_count(), QString());
        cells[grid->column_index(QStringLiteral("num_hasab"))] = QStringLiteral("101-01");
        cells[grid->column_index(QString::fromLatin1(side))] = QString::fromLatin1(side) == u"debit" ? QStringLiteral("500")
                                                                                                    : QStringLiteral("300");
        grid->add_row(cells);
    }
    auto* debit = w->findChild<QLabel*>(QStringLiteral("sum_debit1"));
    const QString shown = debit->text();
    click(w, "SSCommand1");
    ASSERT_EQ(grid->row_count(), 1);
    EXPECT_EQ(grid->text(0, QStringLiteral("debit")), QStringLiteral("200"));
    EXPECT_EQ(debit->text(), shown);
    w->close();
}

// The purchase voucher is built from the lines the book listed: when an invoice among them was
// changed since, the build is refused naming it and nothing is drafted.
TEST_P(sale_sanad_generate_test, a_purchase_voucher_over_an_invoice_changed_since_listed_is_refused) {
    db::connection& c = conn();
    masterdata_test::create_tables(c, {QStringLiteral("kharid_setup")});
    insert(c, QStringLiteral("kharid_setup"), {{QStringLiteral("company"), 1}, {QStringLiteral("no_sanad"), QStringLiteral("نوع اول")}});
    add_document(c, 5, 2, 600, 600);
    add_line(c, 5, 2, 1, 600);
    accounting::generator_source src;
    src.listed = [] {
        return db::row_set({QStringLiteral("serial"), QStringLiteral("radif"), QStringLiteral("amount")},
                           {{qint64(5), qint64(1), QStringLiteral("600")}});
    };
    scripted_prompts p;
    QPointer<accounting::sale_sanad_generate> w = new accounting::sale_sanad_generate(s, accounting::generator_kind::purchases, src);
    c.exec(QStringLiteral("UPDATE sale_book_radif SET amount = 700 WHERE no_sanad = 2 AND serial = 5"));
    click(w, "Command1");
    EXPECT_EQ(p.messages.value(0), QStringLiteral(" فاكتورهاي خريد زير پس از محاسبه دفتر خريد تغيير كرده اند ..... لطفا "
                                                  "دفتر خريد را مجددا محاسبه نماييد \r\r5"));
    EXPECT_EQ(w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"))->row_count(), 0);
    w->close();
}

// The post checks the listed invoices again inside its own transaction: an edit of a listed
// invoice that another user is saving while the post starts is waited for and then seen.
TEST_P(sale_sanad_generate_test, a_purchase_post_waits_for_an_edit_of_a_listed_invoice_and_refuses_it) {
    // One writer at a time on SQLite: the race is the server's.
    if (kind() != db::backend::postgres) return;
    db::connection& c = conn();
    masterdata_test::create_tables(c, {QStringLiteral("kharid_setup"), QStringLiteral("kharid_carbar_control")});
    insert(c, QStringLiteral("kharid_setup"), {{QStringLiteral("company"), 1}, {QStringLiteral("no_sanad"), QStringLiteral("نوع اول")}});
    add_document(c, 5, 2, 600, 600);
    add_line(c, 5, 2, 1, 600);
    accounting::generator_source src;
    src.listed = [] {
        return db::row_set({QStringLiteral("serial"), QStringLiteral("radif"), QStringLiteral("amount")},
                           {{qint64(5), qint64(1), QStringLiteral("600")}});
    };
    s.rights.insert(QStringLiteral("MENU_KHARID_SODOR_SANAD"));
    scripted_prompts p;
    QPointer<accounting::sale_sanad_generate> w = new accounting::sale_sanad_generate(s, accounting::generator_kind::purchases, src);
    click(w, "Command1");
    auto* grid = w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_GT(grid->row_count(), 0) << p.messages.join(u'|').toStdString();
    // A balanced draft on accounts that need nothing more, so that only the listing can refuse it.
    grid->clear_rows();
    for (const char* side : {"debit", "credit"}) {
        QStringList cells(grid->column_count(), QString());
        cells[grid->column_index(QStringLiteral("num_hasab"))] =
            QString::fromLatin1(side) == u"debit" ? QStringLiteral("201-01") : QStringLiteral("202-01");
        cells[grid->column_index(QString::fromLatin1(side))] = QStringLiteral("600");
        cells[grid->column_index(QStringLiteral("desc"))] = QStringLiteral("خريد");
        grid->add_row(cells);
    }
    w->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate"))->set_date_text(QStringLiteral("1402/05/31"));
    // Another user's save of invoice 5, holding the lock every edit of a stored invoice takes
    // and committing a little after the post has begun.
    std::atomic<bool> holding{false};
    runs_beside other(1, [&] {
        auto mine = database().open();
        db::transaction tx(*mine);
        db::lock_renumbering(*mine, purchase::kharid_invoice_document_kind().serial_key(1));
        mine->exec(QStringLiteral("UPDATE sale_book_radif SET amount = 700 WHERE no_sanad = 2 AND serial = 5"));
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        tx.commit();
    });
    while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    p.messages.clear();
    click(w, "Command2");
    for (const QString& e : other.join()) EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    EXPECT_EQ(p.messages.value(0), QStringLiteral(" فاكتورهاي خريد زير پس از محاسبه دفتر خريد تغيير كرده اند ..... لطفا "
                                                  "دفتر خريد را مجددا محاسبه نماييد \r\r5"))
        << p.messages.value(0).toStdString();
    EXPECT_EQ(count(c, QStringLiteral("hasab_sanad")), 0);
    if (w) w->close();
}

ZAVLIN_BOTH_BACKENDS(sale_sanad_generate_test);

TEST(treasury_generator, a_line_opens_its_document_only_for_a_user_with_that_screens_right) {
    session_state s;
    s.rights = {QStringLiteral("MENU_NAGAD_SANAD_RES_CHECK"), QStringLiteral("MENU_NAGAD_SANAD_PAY_NAGAD")};
    struct opening {
        int kind;
        const char* screen;
    };
    // Kind 0 is a summary or hand-added line: it has no document.
    for (const opening& o : {opening{0, ""}, opening{1, ""}, opening{2, "nagad_sanad_pay_nagad"},
                             opening{3, "nagad_sanad_res_check"}, opening{4, ""}, opening{5, ""}}) {
        SCOPED_TRACE(o.kind);
        EXPECT_EQ(treasury::treasury_document_screen(o.kind, s), QString::fromLatin1(o.screen));
    }
}
