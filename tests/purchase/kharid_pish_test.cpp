// The received pro-forma on SQLite and PostgreSQL: a quotation saved with its terms of offer and
// read back; an edit that updates the stored header in place, so the columns other programs keep
// on it stay; the checks before saving; a failing save leaving nothing; a control mark written
// with its audit row; the delete renumbering the later quotations with their terms, additions
// and pictures; and the screen driven through one quotation.

#include "purchase/kharid_pish_store.h"

#include <QLabel>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTabWidget>

#include "../masterdata/masterdata_fixture.h"
#include "kharid_fixture.h"
#include "library/scripted_prompts.h"
#include "library/show_form.h"
#include "platform/db/row_set.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "purchase/kharid_sanad_pish.h"
#include "sales/sale_line_lists.h"
#include "grid_typing.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

using core::money;
using core::quantity;

class kharid_pish_test : public test_db::backend_test {
protected:
    void SetUp() override {
        sales::install_line_lookups();  // as the program installs it at start
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        kharid_test::prepare_company(conn());
        masterdata_test::create_tables(conn(), {QStringLiteral("kharid_pish_add")});
    }
    purchase::kharid_pish_store store() { return purchase::kharid_pish_store(kharid_test::context(conn(), nullptr)); }
    // Quotation "Q-<seed>" of the sample vendor: two lines of item A and the 12 percent tax row.
    purchase::kharid_pish_save_request sample(int seed) {
        purchase::kharid_pish_save_request r;
        r.doc = kharid_test::sample_invoice(seed);
        r.doc.header.factor = QStringLiteral("Q-%1").arg(seed);
        r.doc.header.station = QStringLiteral("12");
        r.terms = {QStringLiteral("نقدي"), QStringLiteral("يک هفته"), QStringLiteral("انبار"),
                   QStringLiteral("يک ماه"), 0};
        return r;
    }
    purchase::kharid_save_outcome save(purchase::kharid_pish_save_request r) {
        return store().save(r, [](const QString&) { return true; });
    }
    qint64 save_ok(const purchase::kharid_pish_save_request& r) {
        const auto out = save(r);
        EXPECT_FALSE(out.refused) << (out.refused ? out.refused->message().toStdString() : std::string());
        return out.serial;
    }
    QVariant value(const QString& sql) { return conn().scalar(sql); }
};

TEST_P(kharid_pish_test, a_quotation_is_saved_with_its_terms_and_edited_in_place) {
    EXPECT_EQ(save_ok(sample(1)), 1);
    EXPECT_EQ(save_ok(sample(2)), 2);
    auto loaded = store().load(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->doc.invoice.header.station, QStringLiteral("12"));
    EXPECT_EQ(loaded->terms.atabar_pish, QStringLiteral("يک ماه") + QString(44, QLatin1Char(' ')))
        << "the fixed-width text comes back padded to 50 characters";
    EXPECT_EQ(loaded->doc.invoice.lines.size(), 2u);
    EXPECT_EQ(loaded->doc.invoice.header.additions.size(), 1u);
    EXPECT_EQ(count(conn(), QStringLiteral("kharid_carbar_control"),
                    QStringLiteral("amal = 'درج' AND attach = 'پيش فاكتور خريد به سريال   1'")),
              1);

    // A column of the header this screen does not own keeps its value through an edit.
    conn().exec(QStringLiteral("UPDATE sale_book SET taxid = 'T-9' WHERE no_sanad = 4 AND serial = 1"));
    loaded = store().load(1);
    purchase::kharid_pish_save_request edit = sample(1);
    edit.doc = loaded->doc.invoice;
    edit.doc.header.factor = QStringLiteral("Q-1b");
    edit.doc.lines.pop_back();
    edit.terms = loaded->terms;
    edit.terms.no_pish = QStringLiteral("چک");
    edit.new_pish = false;
    edit.loaded = loaded->doc.identity;
    const auto out = save(edit);
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    EXPECT_EQ(out.serial, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT taxid FROM sale_book WHERE no_sanad = 4 AND serial = 1")).toString(),
              QStringLiteral("T-9"));
    EXPECT_EQ(value(QStringLiteral("SELECT factor FROM sale_book WHERE no_sanad = 4 AND serial = 1")).toString(),
              QStringLiteral("Q-1b"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("no_sanad = 4 AND serial = 1")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("kharid_pish_add"), QStringLiteral("serial = 1")), 1);
    EXPECT_EQ(store().load(1)->terms.no_pish, QStringLiteral("چک"));

    // A mark is written at once with its audit row.
    const auto after = store().write_mark(store().identity(1), false, true);
    EXPECT_EQ(value(QStringLiteral("SELECT control_green FROM sale_book WHERE no_sanad = 4 AND serial = 1")).toLongLong(),
              1);
    EXPECT_EQ(count(conn(), QStringLiteral("kharid_carbar_control"),
                    QStringLiteral("amal = 'تاييد' AND attach = 'پيش فاكتور خريد به  شماره  1 كنترل سبز '")),
              1);
    EXPECT_EQ(after, store().identity(1));
}

TEST_P(kharid_pish_test, a_mark_without_its_right_is_refused_and_nothing_changes) {
    save_ok(sample(1));
    struct mark_case {
        bool red;
        const char* held;  // the one control right the user holds
    };
    const mark_case cases[] = {{true, "MENU_KHARID_CONTROL_GREEN"}, {false, "MENU_KHARID_CONTROL_RED"}};
    for (const mark_case& m : cases) {
        purchase::kharid_invoice_context ctx = kharid_test::context(conn(), nullptr);
        ctx.rights = rights_guard({QString::fromLatin1(m.held)});
        purchase::kharid_pish_store clerk(ctx);
        const QStringList before = test_db::snapshot(conn());
        try {
            clerk.write_mark(clerk.identity(1), m.red, true);
            ADD_FAILURE() << "the mark was written with only " << m.held;
        } catch (const refusal& r) {
            EXPECT_EQ(r.message(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد")) << m.held;
        }
        EXPECT_EQ(test_db::snapshot(conn()), before) << m.held;
    }
    // With the right the same mark goes through.
    store().write_mark(store().identity(1), true, true);
    EXPECT_EQ(value(QStringLiteral("SELECT control_red FROM sale_book WHERE no_sanad = 4 AND serial = 1")).toLongLong(), 1);
}

TEST_P(kharid_pish_test, the_checks_refuse_and_a_failing_save_leaves_nothing) {
    struct refused_case {
        const char* what;
        std::function<void(purchase::kharid_pish_save_request&)> change;
        QString message;
    };
    const refused_case cases[] = {
        {"no supplier's number", [](auto& r) { r.doc.header.factor.clear(); },
         QStringLiteral(" شماره فاكتور وارد نشده است ....  ثبت امكان پذير نيست ")},
        {"no supplier", [](auto& r) { r.doc.header.person_name.clear(); },
         QStringLiteral(" نام فروشنده وارد نشده است ....  ثبت امكان پذير نيست ")},
        {"a line without fee", [](auto& r) { r.doc.lines[1].fee = {}; },
         QStringLiteral("خطا در خط 2\r في كالا وارد نشده است . ")},
        {"an unknown item", [](auto& r) { r.doc.lines[0].part = QStringLiteral("ZZ"); },
         QStringLiteral("خطا در خط 1\r كالا بطور صحيح وارد نشده است . ")},
    };
    for (const refused_case& c : cases) {
        purchase::kharid_pish_save_request r = sample(1);
        c.change(r);
        const auto out = save(r);
        ASSERT_TRUE(out.refused) << c.what;
        EXPECT_EQ(out.refused->message(), c.message) << c.what;
    }
    kharid_test::refuse_invoice_audit_row(conn());
    EXPECT_ANY_THROW(save(sample(1)));
    for (const char* t : {"sale_book", "sale_book_radif", "sale_sanad_add_menus", "kharid_pish_add"})
        EXPECT_EQ(count(conn(), QString::fromLatin1(t), QStringLiteral("1 = 1")), 0) << t;
}

TEST_P(kharid_pish_test, the_delete_renumbers_the_later_quotations_with_their_terms_and_pictures) {
    for (int i = 1; i <= 3; ++i) save_ok(sample(i));
    conn().exec(QStringLiteral("INSERT INTO pictures (no_sanad, sanad, radif, company) VALUES (76, 3, 1, 1)"));
    conn().exec(QStringLiteral("INSERT INTO pictures (no_sanad, sanad, radif, company) VALUES (77, 2, 1, 1)"));
    purchase::kharid_delete_request q;
    q.loaded = store().identity(2);
    const auto out = store().remove(q, [](const QString&) { return true; });
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    EXPECT_EQ(out.show_serial, 2);
    EXPECT_EQ(value(QStringLiteral("SELECT factor FROM sale_book WHERE no_sanad = 4 AND serial = 2")).toString(),
              QStringLiteral("Q-3"));
    EXPECT_EQ(count(conn(), QStringLiteral("kharid_pish_add"), QStringLiteral("1 = 1")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("kharid_pish_add"), QStringLiteral("serial = 3")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("no_sanad = 76 AND sanad = 2")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("no_sanad = 77")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_sanad_add_menus"), QStringLiteral("no_sanad = 4 AND factor = 2")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("kharid_carbar_control"),
                    QStringLiteral("amal = 'حذف' AND attach = ' پيش فاكتور خريد به سريال  2'")),
              1);
}

class kharid_pish_screen_test : public kharid_pish_test {
protected:
    void SetUp() override {
        kharid_pish_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("stock_in_out"), QStringLiteral("sale_setup")});
        session.conn = &conn();
        session.company = 1;
        session.user_serial = 1;
        session.user_name = QStringLiteral("كاربر");
        session.today = QStringLiteral("1403/05/25");
        session.rights = {QStringLiteral("MENU_KHARID_UPDATEABLE"), QStringLiteral("MENU_KHARID_DELETEABLE")};
    }
    QLineEdit* box(QWidget& s, const char* name) { return s.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // The search page's clear (the record frame holds a hidden one of the same name).
    QPushButton* search_clear(QWidget& s) {
        return s.findChild<QWidget*>(QStringLiteral("SSPanel1"))->findChild<QPushButton*>(QStringLiteral("m_undo"));
    }
    session_state session;
    scripted_prompts said;
};

TEST_P(kharid_pish_screen_test, a_quotation_typed_saved_and_shown_again) {
    purchase::kharid_sanad_pish screen(session);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("پيش فاكتورهاي دريافتي & خريد "));
    // None yet: the serial stays empty, the party codes read 0.
    EXPECT_EQ(box(screen, "mserial")->text(), QString());
    for (const char* code : {"mperson_code", "mno_person", "mperson_code_sale", "mno_person_sale"})
        EXPECT_EQ(box(screen, code)->text(), QStringLiteral("0")) << code;
    screen.button("m_append")->click();
    // The first quotation of the company proposes no date.
    auto* date = screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"));
    EXPECT_EQ(date->date_text(), widgets::jalali_date_edit::empty_date);
    date->set_date_text(QStringLiteral("1403/05/21"));
    box(screen, "mfactor")->setText(QStringLiteral("Q-7"));
    box(screen, "mstation")->setText(QStringLiteral("5"));
    box(screen, "mplace_pish")->setText(QStringLiteral("کارخانه"));
    auto* persons = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"));
    const int at = persons->search(QStringLiteral("نمونه"));
    ASSERT_GE(at, 0);
    persons->set_position(at);
    emit persons->chosen(at);
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    // An offer stores no request number and no line discount: the grid shows neither; Esc leaves
    // the screen open.
    for (const char* column : {"request", "takhfif"})
        EXPECT_TRUE(lines->isColumnHidden(lines->column_index(QString::fromLatin1(column)))) << column;
    EXPECT_FALSE(closes_on_escape(&screen));
    lines->add_row({});
    lines->set_text(0, QStringLiteral("part"), QStringLiteral("A"));
    lines->set_text(0, QStringLiteral("quantity"), QStringLiteral("2"));
    lines->set_text(0, QStringLiteral("fee"), QStringLiteral("1500"));
    emit lines->after_column_update(0, QStringLiteral("fee"));
    said.messages.clear();
    screen.button("m_update")->click();
    ASSERT_TRUE(said.errors.isEmpty()) << said.errors.join(' ').toStdString();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1")) << said.messages.join(' ').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT place_pish FROM kharid_pish_add WHERE serial = 1")).toString(),
              QStringLiteral("کارخانه"));
    EXPECT_EQ(value(QStringLiteral("SELECT station FROM sale_book WHERE no_sanad = 4")).toString(), QStringLiteral("5"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("no_sanad = 4 AND amount = 3000")), 1);

    // The final total is `sum_final`, blue above zero; no tax total stands on the quotation.
    auto* final_total = screen.findChild<QLabel*>(QStringLiteral("sum_final"));
    ASSERT_NE(final_total, nullptr);
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_arzesh")), nullptr);
    EXPECT_EQ(final_total->text(), QStringLiteral("3,000"));
    EXPECT_TRUE(final_total->styleSheet().contains(QStringLiteral("blue")));
    // A total below zero keeps its minus sign as well as its red colour.
    lines->set_text(0, QStringLiteral("quantity"), QStringLiteral("-2"));
    emit lines->after_column_update(0, QStringLiteral("quantity"));
    screen.calc_totals();
    EXPECT_EQ(final_total->text(), QStringLiteral("-3,000"));
    EXPECT_TRUE(final_total->styleSheet().contains(QStringLiteral("red")));
    screen.button("m_cancel")->click();
    // A new quotation keeps the supplier and takes the latest quotation's date; the rest is empty.
    screen.button("m_append")->click();
    EXPECT_EQ(date->date_text(), QStringLiteral("1403/05/21"));
    EXPECT_EQ(box(screen, "mperson_code")->text(), QStringLiteral("2001"));
    EXPECT_TRUE(persons->currentText().contains(QStringLiteral("نمونه")));
    EXPECT_TRUE(box(screen, "mfactor")->text().isEmpty());
    EXPECT_TRUE(box(screen, "mstation")->text().isEmpty());
    EXPECT_TRUE(box(screen, "mplace_pish")->text().isEmpty());
    screen.button("m_cancel")->click();

    purchase::kharid_sanad_pish again(session);
    EXPECT_EQ(box(again, "mserial")->text(), QStringLiteral("1")) << "opens on the last quotation";
    EXPECT_EQ(box(again, "mplace_pish")->text(), QStringLiteral("کارخانه"));
    EXPECT_FALSE(box(again, "mmoney_pish")->isVisible());
    // No posting link of an invoice shows on a quotation: neither its boxes nor their buttons
    // and captions.
    for (const char* button : {"SSCommand2", "SSCommand4"}) {
        auto* b = again.findChild<QWidget*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        EXPECT_FALSE(b->isVisibleTo(&again)) << button;
    }
    for (QLabel* l : again.findChildren<QLabel*>())
        EXPECT_FALSE(l->isVisibleTo(&again) && l->text() == QStringLiteral("سند حسابداري")) << "voucher caption";
}

// Coming back to the window while a new quotation is typed gives delete to a user with the
// right (and to no other); pressing it then deletes nothing.
TEST_P(kharid_pish_screen_test, coming_back_during_a_new_quotation_offers_delete_by_the_right_alone) {
    save_ok(sample(1));
    const QSet<QString> with_delete = session.rights;
    for (const bool may_delete : {true, false}) {
        session.rights = may_delete ? with_delete : QSet<QString>{QStringLiteral("MENU_KHARID_UPDATEABLE")};
        purchase::kharid_sanad_pish screen(session);
        screen.button("m_append")->click();
        EXPECT_FALSE(screen.button("m_delete")->isEnabled()) << may_delete;
        screen.show();
        screen.activateWindow();
        QApplication::setActiveWindow(&screen);
        QCoreApplication::processEvents();
        QEvent activation(QEvent::ActivationChange);
        QCoreApplication::sendEvent(&screen, &activation);
        EXPECT_EQ(screen.button("m_delete")->isEnabled(), may_delete);
        screen.button("m_delete")->click();
        EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 4")), 1) << may_delete;
        EXPECT_TRUE(screen.adding()) << may_delete;
    }
}

// The carton cell takes four whole digits and one decimal through its mask; a stored 2.5 opens as
// 2.5 and is left as 2.5.
TEST_P(kharid_pish_screen_test, the_carton_cell_takes_its_mask_and_keeps_a_stored_decimal) {
    purchase::kharid_sanad_pish screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    screen.show();
    lines->add_row({});
    lines->set_text(0, QStringLiteral("carton"), QStringLiteral("2.5"));
    lines->set_current(0, QStringLiteral("carton"));
    lines->edit(lines->currentIndex());
    auto* entry = qobject_cast<QLineEdit*>(lines->indexWidget(lines->currentIndex()));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->inputMask(), QStringLiteral("0000.0"));
    EXPECT_EQ(entry->text(), QStringLiteral("2.5"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(entry, &enter);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(lines->text(0, QStringLiteral("carton")), QStringLiteral("2.5"));
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"2.5", "2.5"}, {"12", "12"}, {"1234.5", "1234.5"}, {"123456", "1234.5"}, {"3a.7", "3.7"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(test_db::key_in_cell(lines, 0, "carton", QString::fromLatin1(c.typed)), QString::fromLatin1(c.stored))
            << c.typed;
}

// A screen emptied by the delete of its quotation leaves the control marks as they were: open
// with the mark's right, closed without it.
TEST_P(kharid_pish_screen_test, the_emptied_screen_leaves_the_control_marks_as_they_were) {
    const QSet<QString> plain = session.rights;
    for (const bool with_rights : {true, false}) {
        save_ok(sample(1));
        session.rights = plain;
        if (with_rights)
            session.rights += {QStringLiteral("MENU_KHARID_CONTROL_RED"), QStringLiteral("MENU_KHARID_CONTROL_GREEN")};
        purchase::kharid_sanad_pish screen(session);
        ASSERT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
        for (const char* mark : {"mcontrol_red", "mcontrol_green"})
            ASSERT_EQ(screen.findChild<QCheckBox*>(QString::fromLatin1(mark))->isEnabled(), with_rights) << mark;
        // Deleting the only quotation leaves the screen empty.
        screen.button("m_delete")->click();
        ASSERT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 4")), 0) << with_rights;
        for (const char* mark : {"mcontrol_red", "mcontrol_green"})
            EXPECT_EQ(screen.findChild<QCheckBox*>(QString::fromLatin1(mark))->isEnabled(), with_rights)
                << mark << with_rights;
    }
}

// The search page of the received pro-forma: the result shows remarks, agent, supplier, date and
// serial and stays on the search page; the lines show their description; each approval box is
// ticked on its own (both of one colour find nothing); entering the list on a document the result
// lacks moves to the end the search went to; the clear keeps the factor and request bounds and
// the boxes.
TEST_P(kharid_pish_screen_test, the_search_page_finds_lists_and_clears_as_the_quotation_asks) {
    for (int i = 1; i <= 3; ++i) save_ok(sample(i));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET description = 'شرح' WHERE no_sanad = 4 AND serial = 1"));
    purchase::kharid_sanad_pish screen(session);
    auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    ASSERT_NE(tabs, nullptr);
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid5"));
    auto* green = screen.findChild<QCheckBox*>(QStringLiteral("check_control_green"));
    auto* not_green = screen.findChild<QCheckBox*>(QStringLiteral("check_uncontrol_green"));
    auto* calc = screen.findChild<QPushButton*>(QStringLiteral("m_calc"));
    green->click();
    not_green->click();
    EXPECT_TRUE(green->isChecked() && not_green->isChecked());
    calc->click();
    EXPECT_EQ(results->row_count(), 0);
    green->click();
    not_green->click();
    tabs->setCurrentIndex(1);
    box(screen, "mserial1")->setText(QStringLiteral("1"));
    box(screen, "mserial2")->setText(QStringLiteral("2"));
    calc->click();
    ASSERT_EQ(results->row_count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 1) << "the search page stays";
    for (const char* column : {"attach", "person_sale_name", "person_name", "date", "serial"})
        EXPECT_FALSE(results->isColumnHidden(results->column_index(QString::fromLatin1(column)))) << column;
    EXPECT_EQ(results->text(0, QStringLiteral("person_name")).trimmed(), QStringLiteral("نمونه فروشنده"));
    EXPECT_EQ(lines->text(0, QStringLiteral("description")).trimmed(), QStringLiteral("شرح"));

    // The shown quotation (3, the highest) is not listed: from a row below it the list goes to
    // the first row; shown 1 from row 0 of 2..3 it goes to the last.
    struct entering_case {
        qint64 from_serial, to_serial;
        int current, expected;
        bool show_first;
    };
    for (const entering_case& k : {entering_case{1, 2, 1, 0, false}, entering_case{2, 3, 0, 1, true}}) {
        // Without a result the record buttons walk the whole book.
        search_clear(screen)->click();
        tabs->setCurrentIndex(0);
        screen.button(k.show_first ? "m_first" : "m_last")->click();
        ASSERT_EQ(box(screen, "mserial")->text(), k.show_first ? QStringLiteral("1") : QStringLiteral("3"));
        tabs->setCurrentIndex(1);
        box(screen, "mserial1")->setText(QString::number(k.from_serial));
        box(screen, "mserial2")->setText(QString::number(k.to_serial));
        calc->click();
        ASSERT_EQ(results->row_count(), 2) << k.from_serial;
        results->set_current(k.current, QStringLiteral("serial"));
        tabs->setCurrentIndex(2);
        EXPECT_EQ(results->current_row(), k.expected) << k.from_serial;
        tabs->setCurrentIndex(1);
    }

    for (const char* kept : {"mfactor1", "mfactor2", "mstation1", "mstation2"})
        box(screen, kept)->setText(QStringLiteral("7"));
    screen.findChild<QCheckBox*>(QStringLiteral("only_input"))->setChecked(true);
    green->setChecked(true);
    search_clear(screen)->click();
    for (const char* kept : {"mfactor1", "mfactor2", "mstation1", "mstation2"})
        EXPECT_EQ(box(screen, kept)->text(), QStringLiteral("7")) << kept;
    EXPECT_TRUE(screen.findChild<QCheckBox*>(QStringLiteral("only_input"))->isChecked());
    EXPECT_TRUE(green->isChecked());
    EXPECT_TRUE(box(screen, "mserial1")->text().isEmpty());
    EXPECT_EQ(results->row_count(), 0);
}

// Saved layouts: opening writes the missing ones and reads none; the clear takes the result
// grids' saved layouts.
TEST_P(kharid_pish_screen_test, saved_layouts_are_written_at_opening_and_read_at_the_clear) {
    save_ok(sample(1));  // the search page takes clicks while a quotation is shown
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session.layout_report_folder = folder.path();
    const QString lines_file = folder.filePath(QStringLiteral("kharid_sanad_pish.grd"));
    const QString results_file = folder.filePath(QStringLiteral("kharid_sanad_pish3.grd"));
    {
        purchase::kharid_sanad_pish screen(session);
        for (const char* file : {"kharid_sanad_pish.grd", "kharid_sanad_pish3.grd", "kharid_sanad_pish4.grd"})
            EXPECT_TRUE(QFileInfo::exists(folder.filePath(QString::fromLatin1(file)))) << file;
        // The user hides a column of each grid and saves the layouts.
        auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
        lines->set_column_visible(QStringLiteral("part_name"), false);
        results->set_column_visible(QStringLiteral("attach"), false);
        lines->save_layout(lines_file);
        results->save_layout(results_file);
    }
    purchase::kharid_sanad_pish screen(session);
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
    EXPECT_FALSE(lines->isColumnHidden(lines->column_index(QStringLiteral("part_name"))));
    EXPECT_FALSE(results->isColumnHidden(results->column_index(QStringLiteral("attach"))));
    search_clear(screen)->click();
    EXPECT_TRUE(results->isColumnHidden(results->column_index(QStringLiteral("attach"))));
    EXPECT_FALSE(lines->isColumnHidden(lines->column_index(QStringLiteral("part_name"))));
}

// An item chosen for a line of a received pro-forma brings its sale price as the fee and the
// amount as quantity × fee, halves to even; an item without a price empties both.
TEST_P(kharid_pish_screen_test, a_chosen_item_brings_its_price_into_the_line) {
    conn().exec(QStringLiteral("UPDATE stock_part SET price = 1001, active = 1, active_kharid = 1 WHERE number = 'A'"));
    conn().exec(QStringLiteral("UPDATE stock_part SET price = 0, active = 1, active_kharid = 1 WHERE number = 'B'"));
    purchase::kharid_sanad_pish screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    lines->add_row({});
    lines->set_current(0, QStringLiteral("part"));
    struct pick_case {
        const char* list;
        const char* column;
        QString item, fee, amount;
    } const cases[] = {
        {"SSDBDropDown1", "number", QStringLiteral("A"), QStringLiteral("1001"), QStringLiteral("2502")},
        {"SSDBDropDown2", "name", QStringLiteral("كالا ب"), QString(), QString()},
        {"SSDBDropDown2", "name", QStringLiteral("كالا الف"), QStringLiteral("1001"), QStringLiteral("2502")},
    };
    for (const pick_case& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        lines->set_text(0, QStringLiteral("quantity"), QStringLiteral("2.5"));
        lines->set_text(0, QStringLiteral("fee"), QStringLiteral("7"));
        auto* list = screen.findChild<widgets::grid_drop_down*>(QString::fromLatin1(c.list));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->find_equal(QString::fromLatin1(c.column), c.item));
        emit list->chosen(list->position());
        EXPECT_EQ(lines->text(0, QStringLiteral("fee")).remove(u','), c.fee);
        EXPECT_EQ(lines->text(0, QStringLiteral("amount")).remove(u','), c.amount);
    }
    // The totals stay as they were until the lines grid is left.
    auto* sum_amount = screen.findChild<QLabel*>(QStringLiteral("sum_amount"));
    EXPECT_EQ(sum_amount->text(), QStringLiteral("0"));
    emit lines->left();
    EXPECT_EQ(sum_amount->text(), QStringLiteral("2,502"));
    // The list shows the sale price under its caption.
    auto* by_code = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown1"));
    bool priced = false;
    for (int i = 0; i < by_code->list().columnCount(); ++i)
        priced = priced || by_code->list().headerData(i, Qt::Horizontal, Qt::DisplayRole).toString() == QStringLiteral("قيمت فروش");
    EXPECT_TRUE(priced);
}

// F9 in any cell of a quotation's line narrows the item-by-name list to the line's item name; F9
// on a line without a name shows every item again.
TEST_P(kharid_pish_screen_test, f9_in_any_cell_of_a_line_narrows_the_names) {
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_kharid = 1"));
    purchase::kharid_sanad_pish screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto* names = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown2"));
    ASSERT_NE(names, nullptr);
    const int all = names->rows().record_count();
    ASSERT_GE(all, 2);
    lines->add_row({});
    lines->set_text(0, QStringLiteral("part_name"), QStringLiteral("كالا الف"));
    lines->set_current(0, QStringLiteral("quantity"));
    auto f9 = [lines] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QCoreApplication::sendEvent(lines, &key);
    };
    f9();
    ASSERT_EQ(names->rows().record_count(), 1);
    EXPECT_EQ(names->rows().value_at(0, QStringLiteral("name")).toString().trimmed(), QStringLiteral("كالا الف"));
    lines->set_text(0, QStringLiteral("part_name"), QString());
    f9();
    EXPECT_EQ(names->rows().record_count(), all);
}

ZAVLIN_BOTH_BACKENDS(kharid_pish_test);
// The quotation's totals count every additions row: the tax kind and a name typed without a kind
// (a deduction) included; a row whose amount is 0 is left at 0; a picked kind proposes its
// fixed amount or its share of the items total.
TEST_P(kharid_pish_screen_test, the_totals_count_every_row_and_leave_a_zero_row_alone) {
    conn().exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, no_add, arzesh, num_add, percent_add, moein, "
                               "taf, company) VALUES ('5', 'بيمه', 2, 0, 500, 0, '502', '', 1), "
                               "('6', 'کارمزد', 2, 0, 0, 10, '502', '', 1)"));
    purchase::kharid_sanad_pish screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto* additions = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
    lines->add_row({});
    lines->set_text(0, QStringLiteral("part"), QStringLiteral("A"));
    lines->set_text(0, QStringLiteral("quantity"), QStringLiteral("2"));
    lines->set_text(0, QStringLiteral("fee"), QStringLiteral("1500"));
    emit lines->after_column_update(0, QStringLiteral("fee"));
    emit lines->left();
    auto pick = [&](int row, const QString& name) {
        while (additions->row_count() <= row) additions->add_row({});
        additions->set_text(row, QStringLiteral("name"), name);
        emit additions->after_column_update(row, QStringLiteral("name"));
        return additions->text(row, QStringLiteral("amount")).remove(u',');
    };
    EXPECT_EQ(pick(0, QStringLiteral("ارزش افزوده")), QStringLiteral("360"));  // 12% of 3,000
    EXPECT_EQ(pick(1, QStringLiteral("بيمه")), QStringLiteral("-500"));
    EXPECT_EQ(pick(2, QStringLiteral("کارمزد")), QStringLiteral("-300"));
    additions->set_text(2, QStringLiteral("amount"), QStringLiteral("0"));
    additions->add_row({});
    additions->set_text(3, QStringLiteral("name"), QStringLiteral("متفرقه"));  // typed: no kind
    additions->set_text(3, QStringLiteral("amount"), QStringLiteral("200"));
    const purchase::kharid_totals t = screen.calc_totals();
    EXPECT_EQ(additions->text(2, QStringLiteral("amount")).remove(u',').toLongLong(), 0) << "a zero row stays 0";
    EXPECT_EQ(additions->text(3, QStringLiteral("amount")).remove(u','), QStringLiteral("-200"));
    EXPECT_EQ(t.sum_sayer.rials(), 360 - 500 - 200);
    EXPECT_EQ(t.sum_amount_f.rials(), 3000 - 340);
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_final"))->text().remove(u','), QStringLiteral("2660"));
}

// A stored quotation shows every stored line, one grid row each (a line of quantity 0 and a gap
// in the positions included), and its totals from the amounts as stored: a percentage row keeps
// its stored amount until something changes.
TEST_P(kharid_pish_screen_test, a_stored_quotation_shows_every_line_and_its_stored_amounts) {
    conn().exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, no_add, arzesh, num_add, percent_add, moein, "
                               "taf, company) VALUES ('6', 'کارمزد', 2, 0, 0, 10, '502', '', 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, %1, factor, person, final) "
                               "VALUES (1, 4, 1, '1403/05/20', 'Q-1', '2001', 0)")
                    .arg(conn().sql().quote(QStringLiteral("date"))));
    for (const auto& [radif, part, qty, amount] :
         {std::tuple{1, "A", 2, 3000}, std::tuple{3, "B", 0, 0}})
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, no_sanad, serial, radif, part, quantity, fee, "
                                   "amount, %1) VALUES (1, 4, 1, ?, ?, ?, 1500, ?, '1403/05/20')")
                        .arg(conn().sql().quote(QStringLiteral("date"))),
                    {radif, QString::fromLatin1(part), qty, amount});
    conn().exec(QStringLiteral("INSERT INTO sale_sanad_add_menus (factor, serial, no_sanad, amount, company, tik) "
                               "VALUES (1, '6', 4, -123, 1, 0)"));
    purchase::kharid_sanad_pish screen(session);
    ASSERT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto* additions = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
    ASSERT_GE(lines->row_count(), 2);
    EXPECT_EQ(lines->text(0, QStringLiteral("part")).trimmed(), QStringLiteral("A"));
    EXPECT_EQ(lines->text(1, QStringLiteral("part")).trimmed(), QStringLiteral("B"));
    EXPECT_EQ(additions->text(0, QStringLiteral("amount")).remove(u','), QStringLiteral("-123"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_sayer"))->text(), QStringLiteral("-123"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_final"))->text(), QStringLiteral("2,877"));
    // The next worked-out totals bring the percentage row up to date.
    screen.calc_totals();
    EXPECT_EQ(additions->text(0, QStringLiteral("amount")).remove(u','), QStringLiteral("-300"));
}

// An entry with both a share and a fixed amount shows its fixed amount when chosen and its share
// of the items total once the totals run; an amount typed without a name counts as a deduction in
// the totals and the final total stored, but is not stored as a row of its own.
TEST_P(kharid_pish_screen_test, a_chosen_fixed_amount_stands_and_an_unnamed_amount_counts) {
    conn().exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, no_add, arzesh, num_add, percent_add, moein, "
                               "taf, company) VALUES ('7', 'بسته بندي', 1, 0, 400, 5, '502', '', 1)"));
    purchase::kharid_sanad_pish screen(session);
    screen.button("m_append")->click();
    screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->set_date_text(QStringLiteral("1403/05/21"));
    box(screen, "mfactor")->setText(QStringLiteral("Q-9"));
    auto* persons = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"));
    const int at = persons->search(QStringLiteral("نمونه"));
    ASSERT_GE(at, 0);
    persons->set_position(at);
    emit persons->chosen(at);
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto* additions = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
    lines->add_row({});
    lines->set_text(0, QStringLiteral("part"), QStringLiteral("A"));
    lines->set_text(0, QStringLiteral("quantity"), QStringLiteral("2"));
    lines->set_text(0, QStringLiteral("fee"), QStringLiteral("1500"));
    emit lines->after_column_update(0, QStringLiteral("fee"));
    emit lines->left();
    while (additions->row_count() < 2) additions->add_row({});
    additions->set_text(0, QStringLiteral("name"), QStringLiteral("بسته بندي"));
    emit additions->after_column_update(0, QStringLiteral("name"));
    EXPECT_EQ(additions->text(0, QStringLiteral("amount")).remove(u','), QStringLiteral("400")) << "the fixed amount";
    screen.calc_totals();
    EXPECT_EQ(additions->text(0, QStringLiteral("amount")).remove(u','), QStringLiteral("150")) << "5% of 3,000";

    additions->set_text(1, QStringLiteral("amount"), QStringLiteral("200"));  // no name
    const purchase::kharid_totals t = screen.calc_totals();
    EXPECT_EQ(t.sum_sayer.rials(), 150 - 200);
    EXPECT_EQ(t.sum_amount_f.rials(), 3000 - 50);
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_final"))->text().remove(u','), QStringLiteral("2950"));
    screen.button("m_update")->click();
    ASSERT_TRUE(said.errors.isEmpty()) << said.errors.join(' ').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT sum_amount_f FROM sale_book WHERE no_sanad = 4")).toLongLong(), 2950);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_sanad_add_menus"), QStringLiteral("no_sanad = 4")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_sanad_add_menus"), QStringLiteral("no_sanad = 4 AND amount = 150")), 1);
}

// Percentage shares of a small items total stay unrounded in the grid and in the totals: two 10%
// deductions of 5 show -0.5 each and take one rial off the final total that is stored.
TEST_P(kharid_pish_screen_test, percentage_shares_stay_unrounded_until_the_totals) {
    conn().exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, no_add, arzesh, num_add, percent_add, moein, "
                               "taf, company) VALUES ('6', 'کارمزد', 2, 0, 0, 10, '502', '', 1), "
                               "('8', 'ضايعات', 2, 0, 0, 10, '502', '', 1)"));
    purchase::kharid_sanad_pish screen(session);
    screen.button("m_append")->click();
    screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->set_date_text(QStringLiteral("1403/05/21"));
    box(screen, "mfactor")->setText(QStringLiteral("Q-5"));
    auto* persons = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"));
    const int at = persons->search(QStringLiteral("نمونه"));
    ASSERT_GE(at, 0);
    persons->set_position(at);
    emit persons->chosen(at);
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto* additions = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
    lines->add_row({});
    lines->set_text(0, QStringLiteral("part"), QStringLiteral("A"));
    lines->set_text(0, QStringLiteral("quantity"), QStringLiteral("1"));
    lines->set_text(0, QStringLiteral("fee"), QStringLiteral("5"));
    emit lines->after_column_update(0, QStringLiteral("fee"));
    emit lines->left();
    const char* names[] = {"کارمزد", "ضايعات"};
    for (int row = 0; row < 2; ++row) {
        while (additions->row_count() <= row) additions->add_row({});
        additions->set_text(row, QStringLiteral("name"), QString::fromUtf8(names[row]));
        emit additions->after_column_update(row, QStringLiteral("name"));
        EXPECT_EQ(additions->text(row, QStringLiteral("amount")), QStringLiteral("-0.5")) << row;
    }
    const purchase::kharid_totals t = screen.calc_totals();
    EXPECT_EQ(additions->text(1, QStringLiteral("amount")), QStringLiteral("-0.5"));
    EXPECT_EQ(t.sum_sayer.rials(), -1);
    EXPECT_EQ(t.sum_amount_f.rials(), 4);
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_final"))->text(), QStringLiteral("4"));
    screen.button("m_update")->click();
    ASSERT_TRUE(said.errors.isEmpty()) << said.errors.join(' ').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT sum_amount_f FROM sale_book WHERE no_sanad = 4")).toLongLong(), 4);
    // The saved quotation stays as entered under its serial, and a second save updates it.
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_EQ(additions->text(0, QStringLiteral("amount")), QStringLiteral("-0.5"));
    EXPECT_TRUE(screen.button("m_update")->isEnabled());
    box(screen, "mfactor")->setText(QStringLiteral("Q-6"));
    screen.button("m_update")->click();
    ASSERT_TRUE(said.errors.isEmpty()) << said.errors.join(' ').toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 4")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT factor FROM sale_book WHERE no_sanad = 4")).toString().trimmed(),
              QStringLiteral("Q-6"));
}

// The stored quotation's request pictures: next goes to the number after the one shown or else to
// the last, previous stops at a missing number; a confirmed save with nothing displayed stores
// nothing, says so and stands above the last picture, so that previous shows the last. The page's
// buttons are pictures whose words are their tool tips.
TEST_P(kharid_pish_screen_test, the_request_pictures_step_by_number) {
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, %1, factor, person, final) "
                               "VALUES (1, 4, 1, '1403/05/20', 'Q-1', '2001', 0)")
                    .arg(conn().sql().quote(QStringLiteral("date"))));
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, no_sanad, serial, radif, part, quantity, fee, "
                               "amount, %1) VALUES (1, 4, 1, 1, 'A', 2, 1500, 3000, '1403/05/20')")
                    .arg(conn().sql().quote(QStringLiteral("date"))));
    for (int radif : {2, 5}) {
        QImage image(radif, 1, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        conn().exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, picture) VALUES (1, 77, 1, ?, ?)"),
                    {radif, bytes});
    }
    purchase::kharid_sanad_pish screen(session);
    ASSERT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    auto* panel = screen.findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit2"));
    ASSERT_TRUE(tabs && panel);
    tabs->setCurrentWidget(panel->parentWidget());
    ASSERT_EQ(tabs->currentWidget(), panel->parentWidget());
    EXPECT_FALSE(panel->is_displayed()) << "no picture numbered 1";
    auto press = [&](const char* name) {
        screen.findChild<QPushButton*>(QString::fromLatin1(name))->click();
        return panel->is_displayed() ? panel->image().width() : 0;
    };
    EXPECT_EQ(press("picture_next"), 5) << "1 is missing: the last";
    EXPECT_EQ(press("picture_pre"), 5) << "4 is missing: nothing changes";
    EXPECT_EQ(press("picture_next"), 5);
    panel->clear();
    said.answers = {true};
    press("picture_save1");
    EXPECT_EQ(said.notices, QStringList{QStringLiteral(" ذخيره شد ")});
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("no_sanad = 77")), 2) << "nothing stored";
    EXPECT_EQ(press("picture_pre"), 5) << "one above the last: previous shows the last";

    const struct {
        const char* name;
        const char* tip;
    } buttons[] = {{"mfind1", "انتخاب"},        {"mscanner1", "اسكنر"},        {"mclear1", "پاك كن"},
                   {"mzoom1", "بزرگ نمايي"},    {"mprint1", ""},              {"picture_save1", "ذخيره تصوير"},
                   {"picture_delete1", "حذف تصوير"}, {"picture_next", "تصوير بعدي"}, {"picture_pre", "تصوير قبلي"},
                   {"SSCommand3", "تعريف كالا"}};
    for (const auto& b : buttons) {
        auto* w = screen.findChild<QPushButton*>(QString::fromLatin1(b.name));
        ASSERT_TRUE(w) << b.name;
        EXPECT_TRUE(w->text().isEmpty()) << b.name;
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(b.tip)) << b.name;
    }
}

// A refused line puts the lines grid on it: a zero quantity on the third row (a blank second row
// does not shift the number).
TEST_P(kharid_pish_screen_test, a_refused_line_is_the_grids_current_row) {
    purchase::kharid_sanad_pish screen(session);
    screen.button("m_append")->click();
    screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->set_date_text(QStringLiteral("1403/05/21"));
    box(screen, "mfactor")->setText(QStringLiteral("Q-7"));
    auto* persons = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"));
    const int at = persons->search(QStringLiteral("نمونه"));
    ASSERT_GE(at, 0);
    persons->set_position(at);
    emit persons->chosen(at);
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    while (lines->row_count() < 3) lines->add_row({});
    for (int row : {0, 2}) {
        lines->set_text(row, QStringLiteral("part"), QStringLiteral("A"));
        lines->set_text(row, QStringLiteral("fee"), QStringLiteral("1500"));
        lines->set_text(row, QStringLiteral("amount"), QStringLiteral("1500"));
    }
    lines->set_text(0, QStringLiteral("quantity"), QStringLiteral("1"));
    emit lines->left();
    lines->set_current(0, QStringLiteral("part"));
    screen.button("m_update")->click();
    EXPECT_TRUE(said.messages.contains(QStringLiteral("خطا در خط 3\r تعداد وارد نشده است . "))) << said.messages.join('|').toStdString();
    EXPECT_EQ(lines->current_row(), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 4")), 0);
}

ZAVLIN_BOTH_BACKENDS(kharid_pish_screen_test);

}  // namespace
