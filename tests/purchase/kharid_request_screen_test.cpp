// The purchase request entry screen and the stock-level report screens driven offscreen on both
// back-ends: a request typed with a blank grid row, refused without a unit, saved, changed and
// deleted; the search tab walked by the browsing buttons, the picture tab and the referral right; the reorder-point report calculated, its totals shown, and a purchase request raised
// from its rows after the question.

#include <algorithm>

#include <set>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include "../masterdata/masterdata_fixture.h"
#include "grid_typing.h"
#include "test_db.h"
#include "library/screen_registry.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "library/lookup_stamp_queries.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "purchase/kharid_request.h"
#include "purchase/kharid_request_ok.h"
#include "purchase/kharid_request_person.h"
#include "purchase/kharid_request_print.h"
#include "purchase/kharid_request_view.h"
#include "purchase/stock_level_queries.h"
#include "purchase/stock_level_screen.h"
#include "purchase/kharid_request_store.h"
#include "library/refusal.h"
#include "reports/layout_printing.h"
#include "report_screen_test.h"
#include "review_checks.h"
#include "sales/sale_line_lists.h"
#include "test_db.h"

namespace {

using test_db::type_cell;

using test_db::wait_run;

class kharid_request_screen_test : public test_db::backend_test {
protected:
    void SetUp() override {
        sales::install_line_lookups();  // as the program installs it at start
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        db::connection& c = conn();
        masterdata_test::create_tables(
            c, {QStringLiteral("kharid_request"), QStringLiteral("kharid_request_radif"), QStringLiteral("stock_part"),
                QStringLiteral("kharid_setup"), QStringLiteral("stock_setup"), QStringLiteral("gharar_sanad"),
                QStringLiteral("kharid_sanad_save"), QStringLiteral("kharid_carbar_control"),
                QStringLiteral("stock_carbar_control"), QStringLiteral("pictures"), QStringLiteral("sale_book"),
                QStringLiteral("sale_book_radif"), QStringLiteral("dabir_auto_arja"), QStringLiteral("dabir_inbox"),
                QStringLiteral("kharid_control_request"), QStringLiteral("kharid_request_person"),
                QStringLiteral("list_group"), QStringLiteral("stock_book"), QStringLiteral("stock_book_radif"),
                QStringLiteral("stock_stock"), QStringLiteral("tables_status"), QStringLiteral("carbar"),
                QStringLiteral("dabir_carbar_control"), QStringLiteral("center"), QStringLiteral("projeh"),
                QStringLiteral("control_request"), QStringLiteral("file_person"),
                QStringLiteral("tittle_report"), QStringLiteral("printer_driver"), QStringLiteral("person_person")});
        masterdata_test::add_item(c, QStringLiteral("P1"), QStringLiteral("پيچ"));
        masterdata_test::add_item(c, QStringLiteral("P2"), QStringLiteral("مهره"));
        c.exec(QStringLiteral("UPDATE stock_part SET active = 1, active_kharid = 1"));
        c.exec(QStringLiteral("INSERT INTO kharid_request_person (person, person_name, company) VALUES "
                              "('', 'رضايي', 1), ('', 'احمدي', 1)"));
        c.exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                              "('1', 'توليد', 22, 1, ''), ('2', 'اداري', 22, 1, '')"));
        session.conn = &c;
        session.company = 1;
        session.user_serial = 3;
        session.user_name = QStringLiteral("خريدار");
        session.today = QStringLiteral("1403/05/02");
        session.layout_report_folder = QDir(database().folder()).filePath(QStringLiteral("grd"));
        session.rights = {QStringLiteral("MENU_KHARID_UPDATEABLE"), QStringLiteral("MENU_KHARID_DELETEABLE")};
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        session.conn = nullptr;
        session.rights.clear();
        session.open_kharid_request_serial = 0;
        backend_test::TearDown();
    }
    static QComboBox* combo(QWidget& w, const char* name) { return w.findChild<QComboBox*>(QString::fromLatin1(name)); }
    static QStringList texts_of(const report::report_document& d, const char* control) {
        QStringList out;
        for (const report::report_page& p : d.pages)
            for (const report::page_item& i : p.items)
                if (i.name.compare(QString::fromLatin1(control), Qt::CaseInsensitive) == 0 &&
                    i.kind == report::item_kind::text)
                    out << i.text;
        return out;
    }
    // A request of unit "توليد" by "رضايي" of 7 of item P1, saved as the entry screen saves it.
    void save_request() {
        purchase::kharid_request r;
        r.date = QStringLiteral("1403/05/01");
        r.vahead = QStringLiteral("توليد");
        r.name_person = QStringLiteral("رضايي");
        purchase::kharid_request_line l;
        l.radif = 1;
        l.part = QStringLiteral("P1");
        l.quantity = *core::quantity::parse(u"7");
        r.lines = {l};
        purchase::kharid_request_store store(purchase::kharid_request_context::from(session));
        ASSERT_TRUE(store.save({r, true, {}}, nullptr).done());
    }
    qint64 count(const char* table, const QString& where) {
        return masterdata_test::count(conn(), QString::fromLatin1(table), where);
    }
    session_state& session = current_session();
    scripted_prompts said;
};

TEST_P(kharid_request_screen_test, a_request_typed_saved_changed_and_deleted) {
    // An item closed to purchase is not offered.
    masterdata_test::add_item(conn(), QStringLiteral("P3"), QStringLiteral("واشر"));
    purchase::kharid_request_screen screen(session);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    auto* items = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown1"));
    ASSERT_NE(items, nullptr);
    QStringList offered;
    for (int r = 0; r < items->rows().record_count(); ++r)
        offered << items->rows().value_at(r, QStringLiteral("number")).toString().trimmed();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
    ASSERT_EQ(combo(screen, "person_list_vahead")->count(), 2);
    ASSERT_EQ(combo(screen, "mvahead")->count(), 2);
    screen.button("m_append")->click();
    // The company's first request offers no date; a later one the latest request's date.
    auto* date = screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"));
    EXPECT_EQ(date->date_text(), QStringLiteral("    /  /  "));
    date->set_date_text(QStringLiteral("1403/04/10"));
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
    ASSERT_NE(lines, nullptr);
    type_cell(lines, 0, "part", QStringLiteral("P1"));
    type_cell(lines, 0, "quantity", QStringLiteral("2.346"));
    EXPECT_EQ(lines->text(0, QStringLiteral("quantity")), QStringLiteral("2.35"));
    type_cell(lines, 2, "part", QStringLiteral("P2"));
    type_cell(lines, 2, "quantity", QStringLiteral("10"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_quantity"))->text(), QStringLiteral("12.35"));
    combo(screen, "person_list_vahead")->setCurrentText(QStringLiteral("رضايي"));

    screen.button("m_update")->click();
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_EQ(said.messages[0], QStringLiteral(" نام واحد درخواست كننده بايد حتما وارد شود .... ثبت امكان پذير نيست  "));
    EXPECT_EQ(count("kharid_request", QStringLiteral("1 = 1")), 0);

    combo(screen, "mvahead")->setCurrentText(QStringLiteral("توليد"));
    screen.button("m_update")->click();
    ASSERT_EQ(said.messages.size(), 1) << said.errors.join(u' ').toStdString();
    EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("mserial"))->text(), QStringLiteral("1"));
    EXPECT_EQ(count("kharid_request", QStringLiteral("serial = 1 AND vahead = 'توليد' AND name_person = 'رضايي'")), 1);
    EXPECT_EQ(count("kharid_request_radif", QStringLiteral("serial = 1 AND radif = 3 AND quantity = 10")), 1);
    EXPECT_EQ(lines->row_count(), 2);  // shown again one row per stored line, no blank row
    EXPECT_EQ(screen.findChild<widgets::data_grid*>(QStringLiteral("history"))->row_count(), 1);
    screen.button("m_append")->click();
    EXPECT_EQ(date->date_text(), QStringLiteral("1403/04/10")) << "not today";
    screen.button("m_cancel")->click();
    EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("mserial"))->text(), QStringLiteral("1"));

    type_cell(lines, 2, "part", QStringLiteral("P2"));
    type_cell(lines, 2, "quantity", QStringLiteral("4"));
    screen.button("m_update")->click();
    EXPECT_EQ(count("kharid_request_radif", QStringLiteral("serial = 1")), 3);
    EXPECT_EQ(count("kharid_carbar_control", QStringLiteral("amal = 'بروزآوري' AND attach = ' درخواست خريد شماره 1'")),
              1);

    screen.button("m_delete")->click();
    EXPECT_EQ(said.notices.back(), QStringLiteral(" حذف شد "));
    EXPECT_EQ(count("kharid_request", QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
}

// A deleted request leaves the screen empty: its header fields closed, the unit and the remark
// emptied, the requester kept, its lines gone; only a new request opens the fields again.
TEST_P(kharid_request_screen_test, the_empty_screen_closes_the_request_fields_until_a_new_request) {
    ASSERT_NO_FATAL_FAILURE(save_request());
    purchase::kharid_request_screen screen(session);
    ASSERT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("mserial"))->text(), QStringLiteral("1"));
    const char* fields[] = {"MDATE", "mserial", "mvahead", "person_list_vahead", "mattach", "mbatel"};
    for (const char* f : fields) EXPECT_TRUE(screen.findChild<QWidget*>(QString::fromLatin1(f))->isEnabled()) << f;
    screen.findChild<QPlainTextEdit*>(QStringLiteral("mattach"))->setPlainText(QStringLiteral("فوري"));
    screen.button("m_delete")->click();
    ASSERT_EQ(screen.mode(), record_screen::screen_mode::empty);
    EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("mserial"))->text(), QStringLiteral("0"));
    EXPECT_EQ(combo(screen, "mvahead")->currentText(), QString());
    EXPECT_EQ(combo(screen, "person_list_vahead")->currentText(), QStringLiteral("رضايي"));
    EXPECT_EQ(screen.findChild<QPlainTextEdit*>(QStringLiteral("mattach"))->toPlainText(), QString());
    EXPECT_EQ(screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"))->row_count(), 0);
    for (const char* f : fields) EXPECT_FALSE(screen.findChild<QWidget*>(QString::fromLatin1(f))->isEnabled()) << f;
    for (const char* b : {"m_first", "m_pre", "m_next", "m_last", "m_delete", "m_cancel", "m_update"})
        EXPECT_FALSE(screen.button(b)->isEnabled()) << b;
    ASSERT_TRUE(screen.button("m_append")->isEnabled());
    screen.button("m_append")->click();
    for (const char* f : {"MDATE", "mvahead", "person_list_vahead", "mattach", "mbatel"})
        EXPECT_TRUE(screen.findChild<QWidget*>(QString::fromLatin1(f))->isEnabled()) << f;
}

// With no request the approval closes the date, the number and the requester; the approval mark
// and the approver's remark stay as they are.
TEST_P(kharid_request_screen_test, the_empty_approval_closes_only_the_request_fields) {
    purchase::kharid_request_ok screen(session, 0);
    ASSERT_EQ(screen.shown_serial(), 0);
    EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("mserial"))->text(), QStringLiteral("0"));
    for (const char* f : {"MDATE", "mserial", "person_list"})
        EXPECT_FALSE(screen.findChild<QWidget*>(QString::fromLatin1(f))->isEnabled()) << f;
    for (const char* f : {"mtayid", "mattach_ok", "SSDBGRID1"})
        EXPECT_TRUE(screen.findChild<QWidget*>(QString::fromLatin1(f))->isEnabled()) << f;
    for (const char* b : {"m_first", "m_pre", "m_next", "m_last", "m_update"})
        EXPECT_FALSE(screen.findChild<QPushButton*>(QString::fromLatin1(b))->isEnabled()) << b;
}

// A request gone when the approver moves on empties the date, the number, the requester's remark
// and the lines; the unit, the approver's name, date and remark and the marks are left as shown.
TEST_P(kharid_request_screen_test, the_emptied_approval_empties_only_the_date_number_and_remark) {
    db::connection& c = conn();
    c.exec(QStringLiteral(
        "INSERT INTO kharid_request (serial, \"date\", person, name_person, vahead, tayid, tayid_date, batel, attach, "
        "attach_ok, name_person_ok, company) VALUES "
        "(1, '1403/01/01', '', 'رضايي', 'توليد', 1, '1403/01/05', 1, 'فوري', 'بسيار خوب', 'مدير', 1)"));
    c.exec(QStringLiteral("INSERT INTO kharid_request_radif (serial, radif, part, quantity, quantity_ok, center, projeh, "
                          "gharar, description, company) VALUES (1, 1, 'P1', 8, 5, '', '', '', '', 1)"));
    purchase::kharid_request_ok screen(session, 1);
    ASSERT_EQ(screen.shown_serial(), 1);
    c.exec(QStringLiteral("DELETE FROM kharid_request_radif"));
    c.exec(QStringLiteral("DELETE FROM kharid_request"));
    screen.findChild<QPushButton*>(QStringLiteral("m_next"))->click();
    ASSERT_EQ(screen.shown_serial(), 0);
    auto text = [&screen](const char* name) {
        if (auto* e = screen.findChild<QLineEdit*>(QString::fromLatin1(name))) return e->text();
        return screen.findChild<QPlainTextEdit*>(QString::fromLatin1(name))->toPlainText();
    };
    EXPECT_EQ(text("mserial"), QStringLiteral("0"));
    EXPECT_EQ(text("MDATE"), QStringLiteral("    /  /  "));
    EXPECT_EQ(text("mattach"), QString());
    EXPECT_EQ(screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"))->row_count(), 0);
    EXPECT_EQ(text("person_list"), QStringLiteral("رضايي"));
    EXPECT_EQ(text("mvahead"), QStringLiteral("توليد"));
    EXPECT_EQ(text("mname_person_ok"), QStringLiteral("مدير"));
    EXPECT_EQ(text("mtayid_date"), QStringLiteral("1403/01/05"));
    EXPECT_EQ(text("mattach_ok"), QStringLiteral("بسيار خوب"));
    for (const char* mark : {"mtayid", "mbatel"})
        EXPECT_TRUE(screen.findChild<QCheckBox*>(QString::fromLatin1(mark))->isChecked()) << mark;
}

// The search page's quantity bounds show the plain number, left-aligned and at most 9 characters,
// while typed in, and the grouped number, right-aligned and at most 11, once left: an empty box
// as well, and one left without a change.
TEST_P(kharid_request_screen_test, the_search_quantity_bounds_change_their_form_with_the_focus) {
    purchase::kharid_request_screen screen(session);
    for (const char* name : {"mquantity1", "mquantity2"}) {
        auto* box = screen.findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->maxLength(), 11) << name;
        QFocusEvent enter_empty(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &enter_empty);
        EXPECT_EQ(box->maxLength(), 9) << name;
        QFocusEvent leave_empty(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &leave_empty);
        EXPECT_EQ(box->maxLength(), 11) << name;
        EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight) << name;
        box->setText(QStringLiteral("12345"));
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &leave);
        EXPECT_EQ(box->text(), QStringLiteral("12,345")) << name;
        EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight) << name;
        EXPECT_EQ(box->maxLength(), 11) << name;
        QFocusEvent enter(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &enter);
        EXPECT_EQ(box->text(), QStringLiteral("12345")) << name;
        EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft) << name;
        EXPECT_EQ(box->maxLength(), 9) << name;
    }
}

// A line saved with a quantity of 0 (the checks let it pass) shows empty, as every 0 of the column
// does, and the request is saved again as it stands, typed 0 or reopened.
// A saved line layout of an older form, without the attribute column `dish`, is replaced by the
// screen's own at opening; one that has it is kept.
TEST_P(kharid_request_screen_test, an_older_saved_line_layout_is_replaced) {
    QDir().mkpath(session.layout_report_folder);
    const QString path = QDir(session.layout_report_folder).filePath(QStringLiteral("kharid_request.grd"));
    auto has = [&path](const char* column) {
        widgets::grid_layout read;
        if (!widgets::grid_layout_file::read(path, read).ok) return false;
        return std::any_of(read.columns.begin(), read.columns.end(),
                           [column](const widgets::grid_layout::column& c) { return c.name == QLatin1String(column); });
    };
    for (const bool with_dish : {false, true}) {
        SCOPED_TRACE(with_dish);
        widgets::grid_layout old;
        old.columns = {{QStringLiteral("part"), QStringLiteral("كد كالا"), 77}};
        if (with_dish) old.columns.push_back({QStringLiteral("dish"), QStringLiteral("ظرف"), 55});
        ASSERT_TRUE(widgets::grid_layout_file::write(path, old).ok);
        purchase::kharid_request_screen screen(session);
        EXPECT_TRUE(has("dish"));
        EXPECT_EQ(has("quantity"), !with_dish);
    }
}

TEST_P(kharid_request_screen_test, a_line_of_no_quantity_is_saved_again_as_it_stands) {
    purchase::kharid_request_screen screen(session);
    screen.button("m_append")->click();
    screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->set_date_text(QStringLiteral("1403/05/02"));
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
    ASSERT_NE(lines, nullptr);
    type_cell(lines, 0, "part", QStringLiteral("P1"));
    type_cell(lines, 0, "quantity", QStringLiteral("0"));
    type_cell(lines, 1, "part", QStringLiteral("P2"));
    type_cell(lines, 1, "quantity", QStringLiteral("3"));
    combo(screen, "person_list_vahead")->setCurrentText(QStringLiteral("رضايي"));
    combo(screen, "mvahead")->setCurrentText(QStringLiteral("توليد"));
    screen.button("m_update")->click();
    ASSERT_TRUE(said.messages.isEmpty()) << said.messages.join(u' ').toStdString();
    EXPECT_EQ(count("kharid_request_radif", QStringLiteral("serial = 1 AND part = 'P1' AND quantity = 0")), 1);

    for (const char* step : {"saved as typed", "reopened"}) {
        SCOPED_TRACE(step);
        if (std::string(step) == "reopened") {
            screen.button("m_first")->click();
            lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
            EXPECT_EQ(lines->model()
                          ->index(0, lines->column_index(QStringLiteral("quantity")))
                          .data(Qt::DisplayRole)
                          .toString(),
                      QString());
        }
        type_cell(lines, 1, "quantity", QStringLiteral("5"));
        screen.button("m_update")->click();
        EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(u' ').toStdString();
        EXPECT_EQ(count("kharid_request_radif", QStringLiteral("serial = 1 AND part = 'P1' AND quantity = 0")), 1);
        EXPECT_EQ(count("kharid_request_radif", QStringLiteral("serial = 1 AND part = 'P2' AND quantity = 5")), 1);
    }
}

// A refused line leaves the grid on that line's row (counted over every grid row), with nothing
// written.
TEST_P(kharid_request_screen_test, a_refused_line_leaves_the_grid_on_its_row) {
    struct refused_case {
        int row;
        const char* gharar;
        const char* quantity;
        const char* text;
    };
    const refused_case cases[] = {
        {2, "", "", "خطا در خط 3\r تعداد درخواست وارد نشده است . "},
        {1, "G-404", "4", "خطا در خط 2\r شماره قرارداد ثبت نشده ميباشد . "},
    };
    for (const refused_case& c : cases) {
        SCOPED_TRACE(c.text);
        purchase::kharid_request_screen screen(session);
        screen.button("m_append")->click();
        screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))
            ->set_date_text(QStringLiteral("1403/05/02"));
        auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
        type_cell(lines, 0, "part", QStringLiteral("P1"));
        type_cell(lines, 0, "quantity", QStringLiteral("1"));
        type_cell(lines, c.row, "part", QStringLiteral("P2"));
        if (*c.quantity) type_cell(lines, c.row, "quantity", QString::fromLatin1(c.quantity));
        if (*c.gharar) lines->set_text(c.row, QStringLiteral("gharar"), QString::fromLatin1(c.gharar));
        combo(screen, "mvahead")->setCurrentText(QStringLiteral("توليد"));
        lines->set_current(0, QStringLiteral("part"));
        screen.button("m_update")->click();
        ASSERT_EQ(said.messages.size(), 1);
        EXPECT_EQ(said.messages.takeFirst(), QString::fromUtf8(c.text));
        EXPECT_EQ(lines->current_row(), c.row);
        EXPECT_EQ(count("kharid_request", QStringLiteral("1 = 1")), 0);
    }
}

// The entry grid and the review's grid of a purchase request take no more in a typed text cell
// than the stored line's column holds.
TEST_P(kharid_request_screen_test, a_typed_line_cell_takes_no_more_than_its_stored_column) {
    purchase::kharid_request_screen entry(session);
    purchase::kharid_request_view review(session, 1);
    const std::pair<const char*, int> lengths[] = {
        {"part", 20}, {"center", 5}, {"projeh", 5}, {"gharar", 20}, {"description", 100}, {"dish_serial", 50}};
    for (QWidget* screen : {static_cast<QWidget*>(&entry), static_cast<QWidget*>(&review)}) {
        SCOPED_TRACE(screen->objectName().toStdString());
        auto* lines = screen->findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
        ASSERT_NE(lines, nullptr);
        for (const auto& [column, length] : lengths)
            EXPECT_EQ(lines->column(QString::fromLatin1(column)).max_length, length) << column;
    }
}

TEST_P(kharid_request_screen_test, the_search_picture_and_referral_tabs) {
    db::connection& c = conn();
    c.exec(QStringLiteral(
        "INSERT INTO kharid_request (serial, \"date\", person, name_person, vahead, tayid, tayid_date, batel, attach, "
        "company) VALUES (1, '1403/01/01', '', 'رضايي', 'توليد', 0, '    /  /  ', 0, '', 1), "
        "(2, '1403/01/02', '', 'احمدي', 'اداري', 0, '    /  /  ', 0, '', 1), "
        "(3, '1403/01/03', '', 'رضايي', 'توليد', 0, '    /  /  ', 0, '', 1)"));
    c.exec(QStringLiteral("INSERT INTO kharid_request_radif (serial, radif, part, quantity, quantity_ok, company) VALUES "
                          "(1, 1, 'P1', 1, 0, 1), (2, 1, 'P1', 1, 0, 1), (3, 1, 'P2', 1, 0, 1)"));
    // Request 3's referrals: answered with the codes -1 and 0, and one not answered.
    c.exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, no, company, inbox, faras, mahal, pasokh, ok, "
                          "zaman_arja) VALUES (3, 23, 1, 41, 'مدير', 'خريدار', 'بله', -1, '1403/01/04'), "
                          "(3, 23, 1, 42, 'مدير', 'خريدار', 'خير', 0, '1403/01/05'), "
                          "(3, 23, 1, 43, 'مدير', 'خريدار', '', 1, '1403/01/06')"));
    purchase::kharid_request_screen screen(session);
    ASSERT_EQ(screen.shown_serial(), 3);
    {
        auto* referrals = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid_auto"));
        ASSERT_EQ(referrals->row_count(), 3);
        const QStringList ok{QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("0")};
        const QStringList not_ok{QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("0")};
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(referrals->text(r, QStringLiteral("ok")), ok[r]) << r;
            EXPECT_EQ(referrals->text(r, QStringLiteral("not_ok")), not_ok[r]) << r;
        }
    }
    auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("  جستجو  "));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral(" تصوير "));

    // The search lists requests 1 and 3 of the requester; the buttons walk only those.
    combo(screen, "person_list_vahead1")->setCurrentText(QStringLiteral("رضايي"));
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid5"));
    ASSERT_EQ(results->row_count(), 2);
    screen.button("m_first")->click();
    EXPECT_EQ(screen.shown_serial(), 1);
    screen.button("m_next")->click();
    EXPECT_EQ(screen.shown_serial(), 3);
    // The list's row follows the request shown when its tab is opened: request 1, found by its
    // number, then request 2, which the list lacks (from a row below it: the first row).
    for (const auto& [typed, row] : {std::pair{"1", 0}, std::pair{"3", 1}, std::pair{"2", 0}}) {
        auto* go = screen.findChild<QLineEdit*>(QStringLiteral("mfind_sanad"));
        go->show();
        go->setText(QString::fromLatin1(typed));
        emit go->editingFinished();
        tabs->setCurrentIndex(2);
        EXPECT_EQ(results->current_row(), row) << typed;
        results->set_current(1, QStringLiteral("serial"));
        tabs->setCurrentIndex(0);
    }
    // Cleared, the buttons walk every request again; every filter is emptied, the attribute
    // ones too.
    combo(screen, "dish_list1")->setEditText(QStringLiteral("B-7"));
    for (const char* attribute : {"mdish1", "mdish2"})
        screen.findChild<QLineEdit*>(QString::fromLatin1(attribute))->setText(QStringLiteral("B-7"));
    screen.findChild<QPushButton*>(QStringLiteral("m_undo"))->click();
    EXPECT_EQ(results->row_count(), 0);
    EXPECT_TRUE(combo(screen, "person_list_vahead1")->currentText().isEmpty());
    EXPECT_TRUE(combo(screen, "dish_list1")->currentText().isEmpty());
    for (const char* attribute : {"mdish1", "mdish2"})
        EXPECT_TRUE(screen.findChild<QLineEdit*>(QString::fromLatin1(attribute))->text().isEmpty()) << attribute;
    screen.button("m_pre")->click();
    EXPECT_EQ(screen.shown_serial(), 2);

    // Going to a number: a missing one is refused and the shown request stays.
    auto* find = screen.findChild<QLineEdit*>(QStringLiteral("mfind_sanad"));
    ASSERT_NE(find, nullptr);
    for (const char* typed : {"9", "1x"}) {
        find->show();
        find->setText(QString::fromLatin1(typed));
        emit find->editingFinished();
        EXPECT_EQ(said.notices.back(), QStringLiteral(" اين شماره درخواست وجود ندارد ")) << typed;
        EXPECT_EQ(screen.shown_serial(), 2) << typed;
    }
    find->show();
    find->setText(QStringLiteral("3"));
    emit find->editingFinished();
    EXPECT_EQ(screen.shown_serial(), 3);
    EXPECT_TRUE(find->isHidden());
    screen.button("m_pre")->click();
    ASSERT_EQ(screen.shown_serial(), 2);

    // The picture of request 2: stored, shown again when the tab is opened, removed after the question.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    auto* view = screen.findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit1"));
    ASSERT_NE(view, nullptr);
    view->set_image(image);
    screen.findChild<QPushButton*>(QStringLiteral("picture_save"))->click();
    EXPECT_EQ(said.notices.back(), QStringLiteral(" ذخيره شد "));
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 15 AND sanad = 2 AND radif = 1")), 1);
    view->clear();
    screen.button("m_next")->click();
    tabs->setCurrentIndex(3);
    EXPECT_FALSE(view->is_displayed());
    // Request 3 had no picture: one stored since is read at the next visit.
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        c.exec(QStringLiteral("INSERT INTO pictures (no_sanad, sanad, radif, company, picture) VALUES (15, 3, 1, 1, ?)"),
               {bytes});
    }
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(3);
    EXPECT_TRUE(view->is_displayed());
    c.exec(QStringLiteral("DELETE FROM pictures WHERE sanad = 3"));
    tabs->setCurrentIndex(0);
    screen.button("m_pre")->click();
    tabs->setCurrentIndex(3);
    EXPECT_TRUE(view->is_displayed());
    said.answers = {false};
    screen.findChild<QPushButton*>(QStringLiteral("picture_delete"))->click();
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 15")), 1);
    said.answers = {true};
    screen.findChild<QPushButton*>(QStringLiteral("picture_delete"))->click();
    EXPECT_EQ(said.notices.back(), QStringLiteral(" حذف شد "));
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 15")), 0);
    EXPECT_FALSE(view->is_displayed());
    tabs->setCurrentIndex(0);

    // Referral without the right: refused with its message.
    said.messages.clear();
    screen.findChild<QPushButton*>(QStringLiteral("m_auto"))->click();
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_EQ(said.messages[0], QStringLiteral(" امکان ارسال سند به اتوماسيون وجود ندارد \r\rبراي انجام اين عمل "
                                               "دسترسي لازم را نداريد"));

    // Without the right to change purchase documents the picture cannot be saved.
    session.rights.remove(QStringLiteral("MENU_KHARID_UPDATEABLE"));
    purchase::kharid_request_screen locked(session);
    EXPECT_FALSE(locked.findChild<QPushButton*>(QStringLiteral("picture_save"))->isEnabled());
}

// The search's item, centre, project, contract and first-attribute boxes are lists: each filters
// by the entry chosen (the item, centre and project by their codes), and a typed text that is not
// the entry chosen is refused without searching.
TEST_P(kharid_request_screen_test, the_search_filters_by_the_entries_chosen_in_its_lists) {
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('10', 'تهران', 1), "
                          "('20', 'اصفهان', 1)"));
    c.exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('7', 'پل', 1), "
                          "('8', 'سد', 1)"));
    c.exec(QStringLiteral("INSERT INTO gharar_sanad (\"number\", mozoh, \"final\", company) VALUES ('G5', 'ساخت', '1', 1), "
                          "('G6', 'نصب', '1', 1)"));
    c.exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                          "('1', 'بشکه', 94, 1, ''), ('2', 'کيسه', 94, 1, '')"));
    c.exec(QStringLiteral(
        "INSERT INTO kharid_request (serial, \"date\", person, name_person, vahead, tayid, tayid_date, batel, attach, "
        "company) VALUES (15, '1403/01/01', '', 'رضايي', 'توليد', 0, '    /  /  ', 0, '', 1), "
        "(16, '1403/01/02', '', 'رضايي', 'توليد', 0, '    /  /  ', 0, '', 1), "
        "(17, '1403/01/03', '', 'رضايي', 'توليد', 0, '    /  /  ', 0, '', 1)"));
    c.exec(QStringLiteral(
        "INSERT INTO kharid_request_radif (serial, radif, part, quantity, quantity_ok, center, projeh, gharar, dish, "
        "company) VALUES (15, 1, 'P1', 1, 0, '10', '7', 'G5', 'بشکه', 1), (16, 1, 'P1', 3, 0, '20', '7', 'G5', "
        "'بشکه', 1), (17, 1, 'P2', 4, 0, '10', '', '', '', 1)"));
    purchase::kharid_request_screen screen(session);
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid5"));
    ASSERT_NE(results, nullptr);
    auto search = [&] {
        screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
        QStringList found;
        for (int r = 0; r < results->row_count(); ++r) found << results->text(r, QStringLiteral("serial")).trimmed();
        found.sort();
        return found.join(u',');
    };
    auto list = [&](const char* name) { return screen.findChild<widgets::lookup_combo*>(QString::fromLatin1(name)); };
    auto choose = [&](const char* name, const QString& shown) {
        widgets::lookup_combo* box = list(name);
        const int at = box->search(shown);
        ASSERT_GE(at, 0) << name;
        box->set_position(at);
        emit box->chosen(at);
    };
    auto empty = [&](const char* name) {
        list(name)->setCurrentIndex(-1);
        list(name)->setEditText(QString());
    };
    const struct {
        const char* box;
        QString chosen;
        QString found;
    } chosen[] = {{"part_list1", QStringLiteral("مهره"), QStringLiteral("17")},
                  {"center_list1", QStringLiteral("تهران"), QStringLiteral("15,17")},
                  {"projeh_list1", QStringLiteral("پل"), QStringLiteral("15,16")},
                  {"mgharar", QStringLiteral("G5"), QStringLiteral("15,16")},
                  {"dish_list1", QStringLiteral("بشکه"), QStringLiteral("15,16")}};
    for (const auto& one : chosen) {
        ASSERT_NE(list(one.box), nullptr) << one.box;
        choose(one.box, one.chosen);
        EXPECT_EQ(list(one.box)->currentText(), one.chosen) << one.box;
        EXPECT_EQ(search(), one.found) << one.box;
        empty(one.box);
    }
    // The item list holds the purchasable items only, by name.
    c.exec(QStringLiteral("UPDATE stock_part SET active_kharid = 0 WHERE number = 'P2'"));
    update_tables_status(c, QStringLiteral("stock_part"), 1);  // as the item's save does
    purchase::kharid_request_screen later(session);
    auto* items = later.findChild<widgets::lookup_combo*>(QStringLiteral("part_list1"));
    ASSERT_EQ(items->rows().record_count(), 1);
    EXPECT_EQ(items->rows().value_at(0, QStringLiteral("name")).toString(), QStringLiteral("پيچ"));
    later.close();

    // Two lists together; then a text that is not the entry chosen (another item's name too) is
    // refused, and the list found before stays.
    choose("center_list1", QStringLiteral("تهران"));
    choose("projeh_list1", QStringLiteral("پل"));
    ASSERT_EQ(search(), QStringLiteral("15"));
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    choose("part_list1", QStringLiteral("مهره"));
    const std::pair<const char*, QString> typed[] = {{"part_list1", QStringLiteral("پيچ")},
                                                     {"center_list1", QStringLiteral("شيراز")},
                                                     {"projeh_list1", QStringLiteral("پ")},
                                                     {"mgharar", QStringLiteral("G9")},
                                                     {"dish_list1", QStringLiteral("جعبه")}};
    for (const auto& [box, text] : typed) {
        empty("part_list1");
        choose("center_list1", QStringLiteral("تهران"));
        choose("projeh_list1", QStringLiteral("پل"));
        ASSERT_EQ(search(), QStringLiteral("15")) << box;
        if (QByteArray(box) == "part_list1") choose("part_list1", QStringLiteral("مهره"));
        said.messages.clear();
        list(box)->setEditText(text);
        EXPECT_EQ(search(), QStringLiteral("15")) << box;
        ASSERT_FALSE(said.messages.empty()) << box;
        EXPECT_EQ(said.messages.back(), invalid) << box;
        empty(box);
    }
}

// A line's item is typed by code or by name: one of the list fills both cells, a blank one empties
// the other cell, another one is refused without a message; F9 narrows the name list.
TEST_P(kharid_request_screen_test, a_line_item_is_typed_by_code_or_by_name) {
    purchase::kharid_request_screen screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
    auto* codes = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown1"));
    auto* names = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown2"));
    ASSERT_TRUE(lines && codes && names);
    if (lines->row_count() == 0) lines->add_row({});
    lines->set_current(0, QStringLiteral("part_name"));
    ASSERT_EQ(lines->current_row(), 0);
    const struct {
        widgets::grid_drop_down* list;
        const char* typed;
        bool passes;
        const char* part;  // the two cells afterwards
        const char* name;
    } cases[] = {{names, "مهره", true, "P2", "مهره"}, {codes, "P9", false, "P2", ""},   {codes, " P1 ", true, "P1", "پيچ"},
                 {names, "مهر", false, "", "پيچ"},  {codes, "P1", true, "P1", "پيچ"}, {names, "", true, "", "پيچ"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.list->validate(QString::fromUtf8(c.typed)), c.passes) << c.typed;
        EXPECT_EQ(lines->text(0, QStringLiteral("part")), QString::fromUtf8(c.part)) << c.typed;
        EXPECT_EQ(lines->text(0, QStringLiteral("part_name")), QString::fromUtf8(c.name)) << c.typed;
    }
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(u' ').toStdString();
    // F9 in another cell of the line narrows the name list by the line's name; closing shows all.
    lines->set_text(0, QStringLiteral("part_name"), QStringLiteral("مه"));
    lines->set_current(0, QStringLiteral("quantity"));
    emit lines->key_down(Qt::Key_F9, Qt::NoModifier);
    ASSERT_EQ(names->rows().record_count(), 1);
    EXPECT_EQ(names->rows().value_at(0, QStringLiteral("number")).toString().trimmed(), QStringLiteral("P2"));
    emit names->closed();
    EXPECT_EQ(names->rows().record_count(), 2);
}

// The items-by-name list stands in name order under its F9 caption, and F9 narrows it to the
// names that hold the name cell's whole text, not each of its words.
TEST_P(kharid_request_screen_test, the_name_list_is_by_name_and_f9_takes_the_whole_text) {
    masterdata_test::add_item(conn(), QStringLiteral("P3"), QStringLiteral("آجر مهره بزرگ"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_kharid = 1"));
    purchase::kharid_request_screen screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
    auto* codes = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown1"));
    auto* names = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown2"));
    ASSERT_TRUE(lines && codes && names);
    ASSERT_EQ(names->rows().record_count(), 3);
    EXPECT_EQ(codes->rows().value_at(0, QStringLiteral("number")).toString().trimmed(), QStringLiteral("P1"));
    EXPECT_EQ(names->rows().value_at(0, QStringLiteral("number")).toString().trimmed(), QStringLiteral("P3"));
    bool captioned = false;
    for (const widgets::grid_column& c : names->list().columns())
        if (c.name == u"name") captioned = c.caption == QStringLiteral("!( f9 key for Filtering ) نام");
    EXPECT_TRUE(captioned);
    if (lines->row_count() == 0) lines->add_row({});
    const struct {
        const char* typed;
        int listed;
    } cases[] = {{"مهره", 2}, {"بزرگ مهره", 0}, {"مهره بزرگ", 1}, {"", 3}};
    for (const auto& c : cases) {
        lines->set_text(0, QStringLiteral("part_name"), QString::fromUtf8(c.typed));
        lines->set_current(0, QStringLiteral("quantity"));
        emit lines->key_down(Qt::Key_F9, Qt::NoModifier);
        EXPECT_EQ(names->rows().record_count(), c.listed) << c.typed;
    }
    // Opened, both lists give their name column the width of the grid's name column.
    lines->setColumnWidth(lines->column_index(QStringLiteral("part_name")), 333);
    for (widgets::grid_drop_down* list : {codes, names}) {
        emit list->opened();
        int width = 0;
        for (const widgets::grid_column& c : list->list().columns())
            if (c.name == u"name") width = c.width;
        EXPECT_EQ(width, 333) << list->objectName().toStdString();
    }
}

TEST_P(kharid_request_screen_test, the_requesters_are_picked_from_the_personnel_and_saved_only_with_the_right) {
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO person_person (name, family, final, company) VALUES ('مريم', 'نادري', 1, 1), "
                          "('بهرام', 'نادري', 1, 1), ('رضا', 'موقت', 0, 1)"));
    purchase::kharid_request_person screen(session);
    widgets::grid_drop_down* staff = screen.personnel();
    ASSERT_EQ(staff, screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown1")));
    EXPECT_EQ(staff->rows().record_count(), 2);
    // F9 narrows the personnel to the names holding the row's text; closing the list shows all.
    screen.grid()->set_current(0, QStringLiteral("person_name"));
    screen.grid()->set_text(0, QStringLiteral("person_name"), QStringLiteral("مريم"));
    emit screen.grid()->key_down(Qt::Key_F9, {});
    EXPECT_EQ(staff->rows().record_count(), 1);
    emit staff->closed();
    EXPECT_EQ(staff->rows().record_count(), 2);
    // The text is one piece: its words in another order match no name.
    const QString whole = staff->rows().text_at(0, QStringLiteral("name")).trimmed();
    const QStringList words = whole.split(u' ', Qt::SkipEmptyParts);
    ASSERT_EQ(words.size(), 2) << whole.toStdString();
    screen.grid()->set_text(0, QStringLiteral("person_name"), words[1] + u' ' + words[0]);
    emit screen.grid()->key_down(Qt::Key_F9, {});
    EXPECT_EQ(staff->rows().record_count(), 0);
    screen.grid()->set_text(0, QStringLiteral("person_name"), QStringLiteral("  ") + words[1] + QStringLiteral("  "));
    emit screen.grid()->key_down(Qt::Key_F9, {});
    EXPECT_EQ(staff->rows().record_count(), 2);
    emit staff->closed();
    screen.grid()->set_text(0, QStringLiteral("person_name"), QStringLiteral("مريم"));
    // Without the purchase edit right the list is not written, whatever calls the save; the
    // save button is disabled again at the next activation.
    session.rights.clear();
    auto* ok = screen.findChild<QPushButton*>(QStringLiteral("ok"));
    ASSERT_NE(ok, nullptr);
    ok->setEnabled(true);
    screen.show();
    QApplication::setActiveWindow(&screen);
    QEvent activated(QEvent::ActivationChange);
    QApplication::sendEvent(&screen, &activated);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(screen.save());
    EXPECT_EQ(count("kharid_request_person", QStringLiteral("person_name = 'مريم'")), 0);
    EXPECT_EQ(said.messages.size(), 1);
    session.rights = {QStringLiteral("MENU_KHARID_UPDATEABLE")};
    EXPECT_TRUE(screen.save());
    EXPECT_EQ(count("kharid_request_person", QStringLiteral("person_name = 'مريم'")), 1);
    // The grid stays as typed after the save, and a second save is no other user's change.
    EXPECT_EQ(screen.grid()->text(0, QStringLiteral("person_name")), QStringLiteral("مريم"));
    screen.grid()->set_text(1, QStringLiteral("person_name"), QStringLiteral("کاوه"));
    said.messages.clear();
    said.questions.clear();
    EXPECT_TRUE(screen.save());
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(u' ').toStdString();
    EXPECT_TRUE(said.questions.isEmpty()) << said.questions.join(u' ').toStdString();
    EXPECT_EQ(count("kharid_request_person", QStringLiteral("person_name = 'کاوه'")), 1);
    // The grid's column layout is kept in the user's layout folder.
    EXPECT_TRUE(QFileInfo::exists(QDir(session.layout_report_folder).filePath(QStringLiteral("kharid_request_person.grd"))));
}

TEST_P(kharid_request_screen_test, a_controlled_user_picks_only_the_allowed_centres_and_contracts) {
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('C1', 'مرکز يک', 1), "
                          "('C2', 'مرکز دو', 1)"));
    c.exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, final, company) VALUES (1, 'G-1', 1, 1), "
                          "(2, 'G-2', 1, 1)"));
    {
        // Without a control every centre and final contract is offered.
        purchase::kharid_request_screen screen(session);
        EXPECT_EQ(screen.findChild<widgets::grid_drop_down*>(QStringLiteral("center_DropDown"))->rows().record_count(), 2);
        EXPECT_EQ(screen.findChild<widgets::grid_drop_down*>(QStringLiteral("gharar_DropDown"))->rows().record_count(), 2);
    }
    c.exec(QStringLiteral("INSERT INTO kharid_control_request (carbar, vahead, person, company, active) VALUES "
                          "('خريدار', 'توليد', 'رضايي', 1, 0)"));
    c.exec(QStringLiteral("INSERT INTO control_request (carbar, center, projeh, gharar, no_sanad, radif, company) VALUES "
                          "('خريدار', 'C2', '', 'G-2', 2, 1, 1), ('خريدار', 'C1', '', 'G-1', 1, 1, 1)"));
    purchase::kharid_request_screen screen(session);
    // Only the purchase restriction rows (kind 2) count; goods request rows (kind 1) do not.
    auto* centres = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("center_DropDown"));
    ASSERT_EQ(centres->rows().record_count(), 1);
    EXPECT_EQ(centres->rows().value_at(0, QStringLiteral("center_code")).toString(), QStringLiteral("C2"));
    auto* contracts = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("gharar_DropDown"));
    ASSERT_EQ(contracts->rows().record_count(), 1);
    EXPECT_EQ(contracts->rows().value_at(0, QStringLiteral("number")).toString().trimmed(), QStringLiteral("G-2"));
    // A typed cell: empty and "0" stand for none; only a code of the allowed list passes.
    auto* projects = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("projeh_DropDown"));
    const struct {
        widgets::grid_drop_down* list;
        const char* typed;
        bool passes;
    } cells[] = {{centres, "", true},   {centres, "0", true},    {centres, " 0 ", true}, {centres, "C2", true},
                 {centres, "C1", false}, {centres, "00", false},  {projects, "0", true},  {projects, "P9", false},
                 {contracts, "0", true}, {contracts, "G-2", true}, {contracts, "G-1", false}};
    for (const auto& cell : cells) {
        said.messages.clear();
        EXPECT_EQ(cell.list->validate(QString::fromUtf8(cell.typed)), cell.passes)
            << cell.list->objectName().toStdString() << " " << cell.typed;
        EXPECT_EQ(said.messages.size(), cell.passes ? 0 : 1) << cell.typed;
    }
}

// The attribute cells have their lists, by text: the first takes only a listed text (or none),
// the second any text. The centre list of an uncontrolled user shows code, then name.
TEST_P(kharid_request_screen_test, the_attribute_cells_pick_from_their_lists) {
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                          "('1', 'قرمز', 94, 1, ''), ('2', 'آبي', 94, 1, ''), ('1', 'بزرگ', 93, 1, '')"));
    purchase::kharid_request_screen screen(session);
    auto* first = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("dish_list"));
    auto* second = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("dish_serial_list"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->rows().record_count(), 2);
    EXPECT_EQ(first->rows().value_at(0, QStringLiteral("explain")).toString().trimmed(), QStringLiteral("آبي"));
    EXPECT_EQ(second->rows().record_count(), 1);
    const struct {
        widgets::grid_drop_down* list;
        const char* typed;
        bool passes;
    } cells[] = {{first, "", true}, {first, "قرمز", true}, {first, "سبز", false}, {second, "سبز", true}};
    for (const auto& cell : cells) {
        said.messages.clear();
        EXPECT_EQ(cell.list->validate(QString::fromUtf8(cell.typed)), cell.passes) << cell.typed;
        EXPECT_EQ(said.messages.size(), cell.passes ? 0 : 1) << cell.typed;
    }
    // An attribute added elsewhere is offered when the first list drops down after the
    // attributes' stamp moved, not before.
    c.exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES ('3', 'سبز', 94, 1, '')"));
    emit first->opened();
    EXPECT_EQ(first->rows().record_count(), 2) << "no stamp moved";
    update_tables_status(c, QStringLiteral("stock_dish"), 1);
    emit first->opened();
    EXPECT_EQ(first->rows().record_count(), 3);
    EXPECT_TRUE(first->validate(QStringLiteral("سبز")));
    auto* centres = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("center_DropDown"));
    ASSERT_GE(centres->list().columns().size(), 2u);
    EXPECT_EQ(centres->list().columns()[0].name, QStringLiteral("center_code"));
    EXPECT_EQ(centres->list().columns()[1].caption, QStringLiteral("نام مركز"));
}

TEST_P(kharid_request_screen_test, the_reorder_report_lists_totals_and_raises_a_request) {
    db::connection& c = conn();
    c.exec(QStringLiteral("UPDATE stock_part SET limit_inv = 15, order_inv = 40 WHERE number = 'P1'"));
    c.exec(QStringLiteral("UPDATE stock_part SET limit_inv = 3, order_inv = 6 WHERE number = 'P2'"));
    c.exec(QStringLiteral("INSERT INTO tittle_report (company, name1, name2, name3) VALUES "
                          "(1, 'STOCK_LIMIT_STK', 'نقطه سفارش انبار', '')"));
    c.exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, \"date\", stock, final, batel, company) VALUES "
                          "(1, 1, '1403/02/01', '1', 1, 0, 1)"));
    c.exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, radif, part, i_quantity, o_quantity, company) "
                          "VALUES (1, 1, 0, 'P1', 8.5, 0, 1)"));
    c.exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, \"date\", stock, final, batel, company) VALUES "
                          "(2, 1, '1403/03/01', '1', 1, 0, 1)"));
    // The period ends at the last warehouse document; it starts at the first one when the stock
    // setting says 1, else (another value, or no setting) at the last one too. The totals start
    // empty.
    const struct {
        const char* setting;
        const char* from;
    } periods[] = {{nullptr, "1403/03/01"}, {"1", "1403/02/01"}, {"2", "1403/03/01"}};
    for (const auto& p : periods) {
        SCOPED_TRACE(p.setting ? p.setting : "none");
        c.exec(QStringLiteral("DELETE FROM stock_setup"));
        if (p.setting)
            c.exec(QStringLiteral("INSERT INTO stock_setup (company, date_report) VALUES (1, ?)"),
                   {QString::fromLatin1(p.setting).toInt()});
        purchase::stock_level_screen level(session, purchase::stock_level_kind::minimum);
        EXPECT_EQ(level.findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"))->date_text(),
                  QString::fromLatin1(p.from));
        EXPECT_EQ(level.findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->date_text(),
                  QStringLiteral("1403/03/01"));
        EXPECT_EQ(level.total_label(QStringLiteral("sum_quantity"))->text(), QString());
    }
    c.exec(QStringLiteral("UPDATE stock_setup SET date_report = 1"));
    auto* screen = new purchase::stock_level_screen(session, purchase::stock_level_kind::reorder);
    screen->show();
    EXPECT_EQ(screen->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"))->date_text(),
              QStringLiteral("1403/02/01"));
    // Nothing listed yet: nothing to transfer.
    screen->findChild<QPushButton*>(QStringLiteral("m_request"))->click();
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_EQ(said.messages[0], QStringLiteral(" اطلاعاتي جهت انتقال وجود ندارد. "));

    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 2);
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_order"))->text(), QStringLiteral("46.0"));
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_quantity"))->text(), QStringLiteral("8.5"));

    // The printout: the rows as the grid shows them, numbered, the empty filters named, a whole
    // level without decimals and a fractional one with them, the report totals on the last page.
    const reports::grid_layout* layout = nullptr;
    for (const reports::grid_layout& l : reports::report_grid_layouts())
        if (l.layout == QStringLiteral("STOCK_LIMIT_REP")) layout = &l;
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->screen.compare(screen->objectName(), Qt::CaseInsensitive), 0);
    const report::report_document doc = reports::render_grid_layout(screen, *layout);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(texts_of(doc, "Label11"), QStringList{QStringLiteral(" گزارش نقطه سفارش انبار")});
    EXPECT_EQ(texts_of(doc, "MSTOCK"), QStringList{QStringLiteral("كليه انبارها")});
    EXPECT_EQ(texts_of(doc, "MTABAG"), QStringList{QStringLiteral("بدون طبقه بندي")});
    EXPECT_EQ(texts_of(doc, "MGROUP"), QStringList{QStringLiteral("بدون گروه بندي")});
    EXPECT_EQ(texts_of(doc, "MDATE1"), QStringList{QStringLiteral("1403/02/01")});
    EXPECT_EQ(texts_of(doc, "radif"), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    QStringList names;
    for (int r = 0; r < screen->grid(1)->row_count(); ++r)
        names << screen->grid(1)->source().value_at(r, QStringLiteral("part_name")).toString().trimmed();
    EXPECT_EQ(texts_of(doc, "name_text"), names);
    // P1: level 15, stock 8.5, difference 6.5; P2: level 3, no stock, difference 3.
    const QStringList differences = texts_of(doc, "DIFFERENT");
    EXPECT_TRUE(differences.contains(QStringLiteral("6.5")) && differences.contains(QStringLiteral("3")))
        << differences.join(u'|').toStdString();
    EXPECT_TRUE(texts_of(doc, "LIMIT_INV").contains(QStringLiteral("15")));
    EXPECT_EQ(texts_of(doc, "Field331"), QStringList{QStringLiteral("46")});  // order quantities, whole report
    EXPECT_EQ(texts_of(doc, "Field316"), QStringList{QStringLiteral("9.5")});  // differences, whole report

    said.answers = {false};
    screen->findChild<QPushButton*>(QStringLiteral("m_request"))->click();
    EXPECT_EQ(count("kharid_request", QStringLiteral("1 = 1")), 0);
    // Without the right to change purchase documents no request is written, here or by the store.
    session.rights.remove(QStringLiteral("MENU_KHARID_UPDATEABLE"));
    said.answers = {true};
    const auto asked = said.questions.size();
    screen->findChild<QPushButton*>(QStringLiteral("m_request"))->click();
    EXPECT_EQ(said.messages.back(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    EXPECT_EQ(said.questions.size(), asked);
    purchase::kharid_request_store bare(purchase::kharid_request_context::from(session));
    EXPECT_THROW(bare.write_direct(purchase::stock_level_request(purchase::stock_level_kind::reorder,
                                                                 screen->grid(1)->source())),
                 refusal);
    EXPECT_EQ(count("kharid_request", QStringLiteral("1 = 1")), 0);
    session.rights.insert(QStringLiteral("MENU_KHARID_UPDATEABLE"));
    said.answers = {true};
    screen->findChild<QPushButton*>(QStringLiteral("m_request"))->click();
    EXPECT_EQ(said.notices.back(), QStringLiteral(" درخواست خريد به شماره  1 صادر  گرديد "));
    EXPECT_EQ(count("kharid_request_radif", QStringLiteral("serial = 1 AND part = 'P1' AND quantity = 40")), 1);
    EXPECT_EQ(count("kharid_request_radif", QStringLiteral("serial = 1 AND radif = 2 AND quantity = 6")), 1);

    // The maximum-stock screen raises no request.
    purchase::stock_level_screen max(session, purchase::stock_level_kind::maximum);
    EXPECT_EQ(max.findChild<QPushButton*>(QStringLiteral("m_request")), nullptr);

    // The class and group boxes take only the entry the list stands on: another entry's text
    // typed over it is refused as well as a text the list lacks; blank passes.
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    for (const char* name : {"mtabag", "mgroup"}) {
        auto* box = max.findChild<QComboBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        box->clear();
        box->addItems({QStringLiteral("الف"), QStringLiteral("ب")});
        box->setCurrentIndex(0);
        for (const auto& [typed, refused] : {std::pair{QStringLiteral("ب"), true}, std::pair{QStringLiteral("ج"), true},
                                             std::pair{QStringLiteral(" الف "), false}, std::pair{QString(), false}}) {
            said.messages.clear();
            box->setEditText(typed);
            QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(box->lineEdit(), &leave);
            EXPECT_EQ(said.messages, refused ? QStringList{invalid} : QStringList{}) << name << " " << typed.toStdString();
            EXPECT_EQ(box->currentIndex(), 0) << name;
        }
    }
}

// The request screens opened from the menu show the request a report or the cartable last
// opened on its approval or review, not the last one.
TEST_P(kharid_request_screen_test, the_menu_reopens_the_request_last_opened_from_a_report) {
    purchase::register_kharid_request_screens();
    for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(save_request());
    auto entry = [](QWidget* w) {
        std::unique_ptr<QWidget> owned(w);
        return w->findChild<QLineEdit*>(QStringLiteral("mserial"))->text();
    };
    auto approval = [](QWidget* w) {
        std::unique_ptr<QWidget> owned(w);
        return qobject_cast<purchase::kharid_request_ok*>(w)->shown_serial();
    };
    EXPECT_EQ(entry(screen_registry::create(QStringLiteral("kharid_request"))), QStringLiteral("2"));
    EXPECT_EQ(approval(screen_registry::create_on(QStringLiteral("kharid_request_ok"), 1)), 1);
    EXPECT_EQ(entry(screen_registry::create(QStringLiteral("kharid_request"))), QStringLiteral("1"));
    EXPECT_EQ(approval(screen_registry::create(QStringLiteral("kharid_request_ok"))), 1);
}

// The approver withdrawing his approval empties every approved cell at once: a withdrawal then
// refused by a later check leaves them empty on screen, and nothing is written.
TEST_P(kharid_request_screen_test, a_refused_withdrawal_leaves_the_approved_cells_empty) {
    ASSERT_NO_FATAL_FAILURE(save_request());
    db::connection& c = conn();
    c.exec(QStringLiteral("UPDATE kharid_request SET tayid = 1, tayid_date = '1403/05/01', name_person_ok = 'خريدار'"));
    c.exec(QStringLiteral("UPDATE kharid_request_radif SET quantity_ok = 5"));
    // A purchase invoice already draws on the request.
    c.exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, company) VALUES (40, 2, 'F-9', 1)"));
    c.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, request_number, company) VALUES "
                          "(40, 2, 1, 1, 1)"));
    purchase::kharid_request_ok screen(session, 1);
    ASSERT_EQ(screen.shown_serial(), 1);
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
    ASSERT_EQ(lines->row_count(), 1);
    EXPECT_EQ(lines->text(0, QStringLiteral("quantity_ok")), QStringLiteral("5"));
    screen.findChild<QCheckBox*>(QStringLiteral("mtayid"))->setChecked(false);
    EXPECT_FALSE(screen.save());
    ASSERT_FALSE(said.messages.isEmpty());
    EXPECT_TRUE(said.messages.back().endsWith(QStringLiteral("F-9"))) << said.messages.back().toStdString();
    EXPECT_EQ(lines->text(0, QStringLiteral("quantity_ok")), QString());
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_quantity_ok"))->text(), QStringLiteral("0.0"));
    EXPECT_EQ(count("kharid_request_radif", QStringLiteral("serial = 1 AND quantity_ok = 5")), 1);
    EXPECT_EQ(count("kharid_request", QStringLiteral("serial = 1 AND tayid = 1")), 1);
}

// An older request that names its requester by a person code shows that person's name on the
// approval screen; the approval stores the name shown and empties the codes.
TEST_P(kharid_request_screen_test, the_approval_shows_and_stores_the_requester_of_an_older_code) {
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, company) VALUES ('2001', 'كريمي', "
                          "'علي', 'مهندس', 1)"));
    c.exec(QStringLiteral("INSERT INTO kharid_request (serial, \"date\", person, person_ok, name_person, vahead, tayid, "
                          "tayid_date, batel, attach, company) VALUES (1, '1403/01/01', '2001', '7', '', '', 0, "
                          "'    /  /  ', 0, '', 1), (2, '1403/01/02', '', '', 'رضايي', 'توليد', 0, '    /  /  ', 0, "
                          "'', 1)"));
    c.exec(QStringLiteral("INSERT INTO kharid_request_radif (serial, radif, part, quantity, quantity_ok, company) VALUES "
                          "(1, 1, 'P1', 3, 0, 1), (2, 1, 'P1', 1, 0, 1), (2, 2, '', 0, 0, 1)"));
    const struct {
        qint64 serial;
        const char* shown;
    } cases[] = {{1, "كريمي علي مهندس"}, {2, "رضايي"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.serial);
        purchase::kharid_request_ok screen(session, k.serial);
        ASSERT_EQ(screen.shown_serial(), k.serial);
        EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("person_list"))->text(), QString::fromUtf8(k.shown));
        screen.findChild<QCheckBox*>(QStringLiteral("mtayid"))->setChecked(true);
        ASSERT_TRUE(screen.save()) << said.messages.join(u' ').toStdString();
        EXPECT_EQ(count("kharid_request", QStringLiteral("serial = %1 AND tayid = 1 AND person = '' AND person_ok = '' "
                                                         "AND name_person = '%2'")
                                              .arg(k.serial)
                                              .arg(QString::fromUtf8(k.shown))),
                  1);
    }
    // A stored line without an item is not kept by the approval.
    EXPECT_EQ(count("kharid_request_radif", QStringLiteral("serial = 2")), 1);
}

TEST_P(kharid_request_screen_test, the_approver_copies_the_quantities_and_approves) {
    ASSERT_NO_FATAL_FAILURE(save_request());

    purchase::kharid_request_ok screen(session, 0);
    EXPECT_EQ(screen.shown_serial(), 1);
    // Without the right to change purchase documents the save button stays off.
    const QSet<QString> rights = session.rights;
    session.rights.clear();
    purchase::kharid_request_ok locked(session, 1);
    EXPECT_FALSE(locked.findChild<QPushButton*>(QStringLiteral("m_update"))->isEnabled());
    EXPECT_FALSE(locked.save());
    EXPECT_EQ(said.messages.back(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    said.messages.clear();
    session.rights = rights;

    screen.findChild<QPushButton*>(QStringLiteral("m_update"))->click();
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_EQ(said.messages[0], QStringLiteral(" درخواست بايد تاييد گردد \r\r ثبت امكان پذير نيست "));
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand1"))->click();
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_quantity_ok"))->text(), QStringLiteral("7.0"));
    // The approval's picture is its own kind: stored, shown again, removed after the question.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    ASSERT_EQ(tabs->count(), 4);
    auto* view = screen.findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit1"));
    view->set_image(image);
    screen.findChild<QPushButton*>(QStringLiteral("picture_save"))->click();
    EXPECT_EQ(said.notices.back(), QStringLiteral(" ذخيره شد "));
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 16 AND sanad = 1 AND radif = 1")), 1);
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 15")), 0);
    EXPECT_FALSE(locked.findChild<QPushButton*>(QStringLiteral("picture_save"))->isEnabled());
    purchase::kharid_request_ok again(session, 1);
    auto* again_tabs = again.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    again_tabs->setCurrentIndex(3);
    auto* again_view = again.findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit1"));
    EXPECT_TRUE(again_view->is_displayed());
    said.answers = {true};
    again.findChild<QPushButton*>(QStringLiteral("picture_delete"))->click();
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 16")), 0);
    EXPECT_FALSE(again_view->is_displayed());

    screen.findChild<QCheckBox*>(QStringLiteral("mtayid"))->setChecked(true);
    ASSERT_TRUE(screen.save());
    EXPECT_EQ(count("kharid_request", QStringLiteral("serial = 1 AND tayid = 1 AND name_person_ok = 'خريدار'")), 1);
    EXPECT_EQ(count("kharid_request_radif", QStringLiteral("serial = 1 AND quantity_ok = 7")), 1);
    EXPECT_EQ(screen.findChild<widgets::data_grid*>(QStringLiteral("history"))->row_count(), 1);
    EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("mtayid_date"))->text(), QStringLiteral("1403/05/02"));
}

// Each activation of the approval sets the history's row height by the zoom: 250 twips at 25, 300
// at 50 and 75; other zooms leave it.
TEST_P(kharid_request_screen_test, the_approval_sets_the_history_row_height_at_each_activation) {
    ASSERT_NO_FATAL_FAILURE(save_request());
    const std::pair<int, int> cases[] = {{25, 250}, {50, 300}, {75, 300}, {0, 0}};
    for (const auto& [zoom, twips] : cases) {
        SCOPED_TRACE(zoom);
        session.zoom = zoom;
        purchase::kharid_request_ok screen(session, 1);
        auto* history = screen.findChild<widgets::data_grid*>(QStringLiteral("history"));
        ASSERT_NE(history, nullptr);
        const int before = history->verticalHeader()->defaultSectionSize();
        screen.show();
        QApplication::setActiveWindow(&screen);
        QEvent activated(QEvent::ActivationChange);
        QApplication::sendEvent(&screen, &activated);
        EXPECT_EQ(history->verticalHeader()->defaultSectionSize(), twips ? twips * history->logicalDpiY() / 1440 : before);
    }
    session.zoom = 0;
}

// The approval's search lists: the items open to purchase and the requesting units are read again
// on opening once they changed, their texts trimmed; the item passes only as the row picked last.
TEST_P(kharid_request_screen_test, the_approval_search_lists_are_read_again_and_the_item_is_the_last_picked) {
    purchase::kharid_request_ok screen(session, 0);
    auto* items = screen.findChild<widgets::lookup_combo*>(QStringLiteral("part_list1"));
    ASSERT_NE(items, nullptr);
    auto listed = [&] {
        QStringList out;
        for (int r = 0; r < items->rows().record_count(); ++r)
            out << items->rows().value_at(r, QStringLiteral("name")).toString();
        out.sort();
        return out;
    };
    ASSERT_EQ(listed(), (QStringList{QStringLiteral("مهره"), QStringLiteral("پيچ")}));
    masterdata_test::add_item(conn(), QStringLiteral("P4"), QStringLiteral("  واشر  "));
    masterdata_test::add_item(conn(), QStringLiteral("P5"), QStringLiteral("بست"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_kharid = 1 WHERE number = 'P4'"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_kharid = 0 WHERE number = 'P5'"));
    items->showPopup();
    items->hidePopup();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("مهره"), QStringLiteral("پيچ")})) << "no stamp moved";
    update_tables_status(conn(), QStringLiteral("stock_part"), 1);
    items->showPopup();
    items->hidePopup();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("مهره"), QStringLiteral("واشر"), QStringLiteral("پيچ")}));

    // Picked, the item passes; a name typed over it afterwards is refused by the search.
    auto* calc = screen.findChild<QPushButton*>(QStringLiteral("m_calc"));
    ASSERT_TRUE(items->select_value(QStringLiteral("P4")));
    emit items->chosen(items->position());
    EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("mpart_code"))->text(), QStringLiteral("P4"));
    EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("mpart_name"))->text(), QStringLiteral("واشر"));
    said.messages.clear();
    calc->click();
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(u' ').toStdString();
    items->setEditText(QStringLiteral("مهره"));
    calc->click();
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_EQ(said.messages[0], QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));

    // The units: a unit added to the list is offered at the next opening, trimmed, the typed text kept.
    QComboBox* units = combo(screen, "mvahead1");
    ASSERT_EQ(units->count(), 2);
    units->setEditText(QStringLiteral("تول"));
    conn().exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                               "('3', ' انبار ', 22, 1, '')"));
    update_tables_status(conn(), QStringLiteral("list_group"), 1);
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(units, &f4);
    ASSERT_EQ(units->count(), 3);
    EXPECT_GE(units->findText(QStringLiteral("انبار")), 0);
    EXPECT_EQ(units->currentText(), QStringLiteral("تول"));
}

// The approval screen's search: the browsing buttons walk the requests found, the list follows
// the request shown and the clear button gives the whole set back; a number is found by the
// go-to box; the approval sheet prints the lines in line order with what was saved.
TEST_P(kharid_request_screen_test, the_approval_searches_goes_to_a_number_and_prints_its_sheet) {
    db::connection& c = conn();
    c.exec(QStringLiteral(
        "INSERT INTO kharid_request (serial, \"date\", person, name_person, vahead, tayid, tayid_date, batel, attach, "
        "attach_ok, name_person_ok, company) VALUES "
        "(1, '1403/01/01', '', 'رضايي', 'توليد', 1, '1403/01/05', 0, 'فوري', '', 'مدير', 1), "
        "(2, '1403/01/02', '', 'احمدي', 'اداري', 0, '    /  /  ', 0, '', '', '', 1), "
        "(3, '1403/01/03', '', 'رضايي', 'توليد', 0, '    /  /  ', 0, '', '', '', 1)"));
    c.exec(QStringLiteral("INSERT INTO kharid_request_radif (serial, radif, part, quantity, quantity_ok, center, projeh, "
                          "gharar, description, company) VALUES (1, 2, 'P2', 1500, 0, '', '', 'G-2', '', 1), "
                          "(1, 1, 'P1', 8, 5, 'C1', 'J1', 'G-1', '', 1), (2, 1, 'P1', 1, 0, '', '', '', '', 1), "
                          "(3, 1, 'P2', 4, 0, '', '', '', '', 1)"));
    c.exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, no, company, inbox, faras, mahal, pasokh, ok) VALUES "
                          "(1, 23, 1, 41, 'مدير', 'خريدار', 'تاييد', 1)"));
    c.exec(QStringLiteral("UPDATE stock_part SET active_kharid = 0 WHERE number = 'P1'"));
    purchase::kharid_request_ok screen(session, 0);
    ASSERT_EQ(screen.shown_serial(), 3);
    auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("جستجو"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("ليست اطلاعات"));
    auto* first = screen.findChild<QPushButton*>(QStringLiteral("m_first"));
    auto* next = screen.findChild<QPushButton*>(QStringLiteral("m_next"));
    auto* pre = screen.findChild<QPushButton*>(QStringLiteral("m_pre"));

    // Requests of the requester that hold item P2: 1 and 3.
    combo(screen, "person_list_ok2")->setCurrentText(QStringLiteral("رضايي"));
    auto* items = screen.findChild<widgets::lookup_combo*>(QStringLiteral("part_list1"));
    ASSERT_NE(items, nullptr);
    EXPECT_FALSE(items->select_value(QStringLiteral("P1")));  // not open to purchase
    ASSERT_TRUE(items->select_value(QStringLiteral("P2")));
    emit items->chosen(items->position());
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid2"));
    ASSERT_EQ(results->row_count(), 2);
    first->click();
    EXPECT_EQ(screen.shown_serial(), 1);
    next->click();
    EXPECT_EQ(screen.shown_serial(), 3);
    next->click();
    EXPECT_EQ(screen.shown_serial(), 3);
    // The list's row follows the request shown; a row chosen there is shown on the first tab.
    tabs->setCurrentIndex(2);
    EXPECT_EQ(results->current_row(), 1);
    results->set_current(0, QStringLiteral("serial"));
    tabs->setCurrentIndex(0);
    EXPECT_EQ(screen.shown_serial(), 1);
    // The referral made for request 1, answered with approval.
    auto* referrals = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid_auto"));
    ASSERT_EQ(referrals->row_count(), 1);
    EXPECT_EQ(referrals->text(0, QStringLiteral("ok")), QStringLiteral("-1"));  // a ticked box
    // Cleared, the buttons walk every request again.
    screen.findChild<QPushButton*>(QStringLiteral("m_undo"))->click();
    EXPECT_EQ(results->row_count(), 0);
    EXPECT_TRUE(items->currentText().isEmpty());
    next->click();
    EXPECT_EQ(screen.shown_serial(), 2);
    pre->click();
    EXPECT_EQ(screen.shown_serial(), 1);

    // The approver is found by part of his name; a quantity bound is taken as a whole number.
    const struct {
        const char* box;
        const char* typed;
        QStringList found;
    } searches[] = {{"person_list_ok1", "دي", {QStringLiteral("1")}},
                    {"mquantity2", "7.6", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
                    {"mquantity_ok1", "4.5", {QStringLiteral("1")}}};
    for (const auto& search : searches) {
        auto* box = screen.findChild<QLineEdit*>(QString::fromLatin1(search.box));
        ASSERT_NE(box, nullptr) << search.box;
        box->setText(QString::fromUtf8(search.typed));
        screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
        QStringList found;
        for (int r = 0; r < results->row_count(); ++r) found << results->text(r, QStringLiteral("serial")).trimmed();
        found.sort();
        EXPECT_EQ(found, search.found) << search.box;
        screen.findChild<QPushButton*>(QStringLiteral("m_undo"))->click();
    }

    // Going to a number: a missing one is refused and the request shown stays.
    auto* find = screen.findChild<QLineEdit*>(QStringLiteral("mfind_sanad"));
    ASSERT_NE(find, nullptr);
    find->show();
    find->setText(QStringLiteral("9"));
    emit find->editingFinished();
    EXPECT_EQ(said.notices.back(), QStringLiteral(" اين شماره درخواست وجود ندارد "));
    EXPECT_EQ(screen.shown_serial(), 1);
    EXPECT_TRUE(find->isHidden());

    // The sheet of request 1: lines by line number, an approved 0 as an empty cell that adds
    // nothing, the requester's remark shown, the approver's (blank) left out.
    const report::report_document doc =
        purchase::render_kharid_request(purchase::kharid_request_ok_layout, screen.print_data(), session).document;
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(texts_of(doc, "Label11"), QStringList{QStringLiteral("برگه تاييد درخواست خريد كالا ")});
    EXPECT_EQ(texts_of(doc, "mserial"), QStringList{QStringLiteral("1")});
    EXPECT_EQ(texts_of(doc, "Mperson_ok"), QStringList{QStringLiteral("مدير")});
    EXPECT_EQ(texts_of(doc, "mtayid_date"), QStringList{QStringLiteral("1403/01/05")});
    EXPECT_EQ(texts_of(doc, "part"), (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
    EXPECT_EQ(texts_of(doc, "radif"), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(texts_of(doc, "quantity_ok"), QStringList{QStringLiteral("5")});  // nothing printed for P2
    EXPECT_EQ(texts_of(doc, "sum_quantity"), QStringList{QStringLiteral("1,508")});
    EXPECT_EQ(texts_of(doc, "sum_quantity_ok"), QStringList{QStringLiteral("5")});
    EXPECT_EQ(texts_of(doc, "Mattach"), QStringList{QStringLiteral("فوري")});
    EXPECT_TRUE(texts_of(doc, "Mattach_ok").isEmpty());
    EXPECT_EQ(texts_of(doc, "name_text"), (QStringList{QStringLiteral("پيچ"), QStringLiteral("مهره")}));
}

// The printed request: the setting's layout shows the lines' contracts or their descriptions; a
// line whose item is gone prints no unit; a request without a remark prints none.
TEST_P(kharid_request_screen_test, the_printed_request_shows_the_column_of_its_layout) {
    purchase::kharid_request_print_data d;
    d.serial = QStringLiteral("4");
    d.date = QStringLiteral("1403/05/01");
    d.person = QStringLiteral("رضايي ");
    d.vahead = QStringLiteral("توليد");
    purchase::kharid_request_line a;
    a.radif = 1;
    a.part = QStringLiteral("P1");
    a.part_name = QStringLiteral("پيچ");
    a.quantity = *core::quantity::parse(u"1200");
    a.gharar = QStringLiteral("G-9");
    a.description = QStringLiteral("فوري");
    purchase::kharid_request_line gone = a;
    gone.radif = 2;
    gone.part = QStringLiteral("X9");
    gone.quantity = *core::quantity::parse(u"3");
    d.lines = {a, gone};
    d.units = {{QStringLiteral("P1"), QStringLiteral("عدد")}};
    struct expected_column {
        QString layout, heading, cell;
    };
    for (const expected_column& e :
         {expected_column{QStringLiteral("kharid_request_rep"), QStringLiteral("قرارداد"), QStringLiteral("G-9")},
          expected_column{QStringLiteral("kharid_request2_rep"), QStringLiteral("توضيحات"), QStringLiteral("فوري")}}) {
        const report::report_document doc = purchase::render_kharid_request(e.layout, d, session).document;
        ASSERT_EQ(doc.pages.size(), 1u) << e.layout.toStdString();
        EXPECT_EQ(texts_of(doc, "Head7"), QStringList{e.heading}) << e.layout.toStdString();
        EXPECT_EQ(texts_of(doc, e.layout == QStringLiteral("kharid_request_rep") ? "gharar" : "description"),
                  (QStringList{e.cell, e.cell}))
            << e.layout.toStdString();
        EXPECT_EQ(texts_of(doc, "unit"), QStringList{QStringLiteral("عدد")});  // nothing printed for X9
        EXPECT_EQ(texts_of(doc, "sum_quantity"), QStringList{QStringLiteral("1,203")});
        EXPECT_EQ(texts_of(doc, "Mperson"), QStringList{QStringLiteral("رضايي")});
        EXPECT_TRUE(texts_of(doc, "Mattach").isEmpty());
        EXPECT_EQ(texts_of(doc, "PageNum1"), QStringList{QStringLiteral("1")});
    }
}

// Both prints read the screen's grid: a quantity typed and not yet saved is printed, and a line
// added and not yet saved too.
TEST_P(kharid_request_screen_test, the_prints_show_the_lines_as_the_grid_holds_them) {
    save_request();  // request 1: 7 of P1
    {
        purchase::kharid_request_screen screen(session);
        auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
        ASSERT_NE(lines, nullptr);
        ASSERT_EQ(lines->row_count(), 1);
        type_cell(lines, 0, "quantity", QStringLiteral("9"));
        type_cell(lines, 1, "part", QStringLiteral("P2"));
        type_cell(lines, 1, "quantity", QStringLiteral("3"));
        const report::report_document doc =
            purchase::render_kharid_request(purchase::kharid_request_contract_layout, screen.print_data(), session)
                .document;
        EXPECT_EQ(texts_of(doc, "part"), (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
        EXPECT_EQ(texts_of(doc, "sum_quantity"), QStringList{QStringLiteral("12")});
        EXPECT_EQ(count("kharid_request_radif", QStringLiteral("serial = 1")), 1);  // nothing saved
    }
    purchase::kharid_request_ok approval(session, 1);
    ASSERT_EQ(approval.shown_serial(), 1);
    auto* lines = approval.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
    ASSERT_NE(lines, nullptr);
    lines->set_text(0, QStringLiteral("quantity_ok"), QStringLiteral("4"));
    const report::report_document doc =
        purchase::render_kharid_request(purchase::kharid_request_ok_layout, approval.print_data(), session).document;
    EXPECT_EQ(texts_of(doc, "quantity_ok"), QStringList{QStringLiteral("4")});
    EXPECT_EQ(texts_of(doc, "sum_quantity_ok"), QStringList{QStringLiteral("4")});
    EXPECT_EQ(count("kharid_request_radif", QStringLiteral("serial = 1 AND quantity_ok = 0")), 1);
}

TEST_P(kharid_request_screen_test, a_referred_request_is_approved_from_the_cartable_with_its_quantities) {
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO kharid_request (serial, \"date\", person, name_person, vahead, tayid, tayid_date, "
                          "batel, attach, company) VALUES (5, '1403/04/10', '', 'رضايي', 'توليد', 0, '    /  /  ', 0, "
                          "'لازم', 1)"));
    c.exec(QStringLiteral("INSERT INTO kharid_request_radif (serial, radif, part, quantity, quantity_ok, center, projeh, "
                          "gharar, description, dish, dish_serial, company) VALUES (5, 1, 'P1', 5, 0, '', '', '', '', "
                          "'بشکه', 'B-7', 1), (5, 2, 'P2', 2, 0, '', '', '', '', '', '', 1)"));
    c.exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, no, company, inbox, faras, mahal, pasokh) VALUES "
                          "(5, 23, 1, 40, 'مدير', 'خريدار', '')"));
    c.exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, no, company, girandeh, faras) VALUES "
                          "(40, 5, '23', 1, 'خريدار', 'مدير')"));
    const cartable_link::item item = test_db::referral_to_answer(23, 40, 5, QStringLiteral("درخواست خريد"), QStringLiteral("مدير"));
    // Without the cartable item the reply, confirmed, only closes the review: nothing is written.
    {
        purchase::kharid_request_view plain(session, 5);
        auto* send = plain.findChild<QPushButton*>(QStringLiteral("m_save"));
        ASSERT_TRUE(send->isEnabled());
        plain.findChild<QCheckBox*>(QStringLiteral("ok"))->click();
        plain.show();
        said.answers = {true};
        send->click();
        EXPECT_FALSE(plain.isVisible());
        EXPECT_EQ(count("dabir_auto_arja", QStringLiteral("daftar_num = 5 AND pasokh = ''")), 1);
        EXPECT_EQ(count("kharid_request", QStringLiteral("serial = 5 AND tayid = 0")), 1);
    }
    // A request not stored: the empty review, whose reply likewise only closes it.
    {
        purchase::kharid_request_view missing(session, 99, item);
        EXPECT_EQ(missing.findChild<QLineEdit*>(QStringLiteral("mserial"))->text(), QStringLiteral("0"));
        missing.show();
        said.answers = {true};
        missing.findChild<QPushButton*>(QStringLiteral("m_save"))->click();
        EXPECT_FALSE(missing.isVisible());
        EXPECT_EQ(count("dabir_auto_arja", QStringLiteral("daftar_num = 5 AND pasokh = ''")), 1);
    }

    // An approved quantity shows whatever was requested; only an approved 0 shows empty.
    c.exec(QStringLiteral("INSERT INTO kharid_request (serial, \"date\", person, name_person, vahead, tayid, tayid_date, "
                          "batel, attach, company) VALUES (6, '1403/04/11', '', 'رضايي', 'توليد', 1, '1403/04/12', 0, "
                          "'', 1)"));
    c.exec(QStringLiteral("INSERT INTO kharid_request_radif (serial, radif, part, quantity, quantity_ok, company) VALUES "
                          "(6, 1, 'P1', 0, 3, 1), (6, 2, 'P2', 2, 0, 1)"));
    {
        purchase::kharid_request_view approved(session, 6);
        auto* shown = approved.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
        ASSERT_EQ(shown->row_count(), 2);
        EXPECT_EQ(shown->text(0, QStringLiteral("quantity_ok")), QStringLiteral("3")) << "nothing requested, 3 approved";
        EXPECT_EQ(shown->text(1, QStringLiteral("quantity_ok")), QString());
        EXPECT_EQ(shown->text(1, QStringLiteral("quantity")), QStringLiteral("2"));
    }

    // The requester changes the request while the review is open: the approval, which writes the
    // lines again from the review's grid, is refused and nothing of it is written.
    {
        purchase::kharid_request_view stale(session, 5, item);
        stale.show();
        c.exec(QStringLiteral("UPDATE kharid_request_radif SET quantity = 3 WHERE serial = 5 AND radif = 2"));
        stale.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"))
            ->set_text(0, QStringLiteral("quantity_ok"), QStringLiteral("4"));
        stale.findChild<QCheckBox*>(QStringLiteral("ok"))->click();
        const QStringList before = test_db::snapshot(c);
        cartable_link::set_answer_listener([](qint64, const QString&) {});  // the cartable is open
        stale.findChild<QPushButton*>(QStringLiteral("m_save"))->click();
        cartable_link::set_answer_listener({});
        ASSERT_FALSE(said.messages.isEmpty()) << said.errors.join(u' ').toStdString();
        EXPECT_EQ(said.messages.back(),
                  QStringLiteral(" سند فوق پس از فراخواني توسط كاربران ديگر تغيير كرده است . لطفا سند را مجددا "
                                 "فراخواني نماييد "));
        EXPECT_EQ(test_db::snapshot(c), before);
    }

    auto* view = new purchase::kharid_request_view(session, 5, item);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
    auto* lines = view->findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
    ASSERT_EQ(lines->row_count(), 2);
    lines->set_text(0, QStringLiteral("quantity_ok"), QStringLiteral("4"));
    lines->set_text(1, QStringLiteral("quantity_ok"), QStringLiteral("2"));
    view->findChild<QCheckBox*>(QStringLiteral("ok"))->click();
    EXPECT_EQ(view->findChild<QPlainTextEdit*>(QStringLiteral("mpasokh"))->toPlainText(), QStringLiteral("سند تاييد شد"));
    QPointer<QWidget> guard(view);
    cartable_link::set_answer_listener([](qint64, const QString&) {});  // the cartable is open
    view->findChild<QPushButton*>(QStringLiteral("m_save"))->click();
    cartable_link::set_answer_listener({});
    EXPECT_TRUE(!guard || !guard->isVisible());
    EXPECT_EQ(count("kharid_request", QStringLiteral("serial = 5 AND tayid = 1 AND tayid_date = '1403/05/02' AND "
                                                     "name_person_ok = 'خريدار' AND attach_ok = 'سند تاييد شد'")),
              1);
    // The approved quantities are stored and the first line keeps its attributes.
    EXPECT_EQ(count("kharid_request_radif",
                    QStringLiteral("serial = 5 AND radif = 1 AND quantity_ok = 4 AND dish = 'بشکه' AND dish_serial = 'B-7'")),
              1);
    EXPECT_EQ(count("dabir_auto_arja", QStringLiteral("no = 23 AND daftar_num = 5 AND ok = 1")), 1);
    EXPECT_EQ(count("dabir_inbox", QStringLiteral("sanad = 5 AND girandeh = 'مدير' AND no = '0'")), 1);
    EXPECT_EQ(count("kharid_carbar_control",
                    QStringLiteral("amal = 'پاسخ' AND attach = ' درخواست خريد به شماره سريال 5 ارسال شده از مدير پاسخ داده شد '")),
              1);
}

// The review is the entry screen in the review mode: every control of its design, the entry and
// picture pages only, the approved quantity the one cell that takes typing, and nothing written by
// any writer of the entry screen forced open, nor by an answer once the cartable has closed.
TEST_P(kharid_request_screen_test, the_review_shows_every_listed_control_and_writes_nothing_else) {
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO kharid_request (serial, \"date\", person, name_person, vahead, tayid, tayid_date, "
                          "batel, attach, company) VALUES (5, '1403/04/10', '1001', 'رضايي', 'توليد', 0, '    /  /  ', 0, "
                          "'لازم', 1)"));
    c.exec(QStringLiteral("INSERT INTO kharid_request_radif (serial, radif, part, quantity, quantity_ok, company) VALUES "
                          "(5, 1, 'P1', 5, 0, 1), (5, 2, 'P2', 2, 0, 1)"));
    c.exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, no, company, girandeh, faras) VALUES "
                          "(40, 5, '23', 1, 'خريدار', 'مدير')"));
    c.exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, picture) VALUES (?, ?, ?, ?, ?)"),
           {1, 15, 5, 1, QByteArray("png")});
    session.rights << QStringLiteral("MENU_KHARID_SEND2AUTO");
    cartable_link::item item;
    item.inbox = 40;
    item.document = 5;
    item.kind = 23;
    item.kind_text = QStringLiteral("درخواست خريد");
    item.sender = QStringLiteral("مدير");
    item.answerable = true;
    const QStringList before = test_db::snapshot(c);
    purchase::kharid_request_view view(session, 5, item);
    ASSERT_EQ(view.shown_serial(), 5);
    const QStringList names = test_db::names_in_lower_case(view);
    for (const char* name : {"SSTab1", "SSTab2", "mserial", "MDATE", "mperson", "mname_person", "Mvahead", "mbatel",
                             "mtayid", "mname_person_ok", "mtayid_date", "mattach", "sum_quantity", "sum_quantity_ok",
                             "SSDBGRID1", "SSDBGrid_auto", "ok", "not_ok", "mpasokh", "m_save", "ImgEdit1",
                             "image_nameh"})
        EXPECT_EQ(names.count(QString::fromLatin1(name).toLower()), 1) << name;
    EXPECT_EQ(view.findChild<QLineEdit*>(QStringLiteral("mperson"))->text(), QStringLiteral("1001"));
    auto* tabs = view.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("تصوير"));
    // Within the request: the requester's remarks, the referrals and the answer only.
    auto* inner = view.findChild<QTabWidget*>(QStringLiteral("SSTab2"));
    QStringList inner_tabs;
    for (int i = 0; i < inner->count(); ++i)
        if (inner->isTabVisible(i)) inner_tabs << inner->tabText(i);
    EXPECT_EQ(inner_tabs,
              (QStringList{QStringLiteral("درخواست كننده"), QStringLiteral("اتوماسيون"), QStringLiteral("تاييد سند")}));
    EXPECT_EQ(test_db::open_buttons(view), QStringLiteral("m_save,not_ok,ok"));

    auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
    QStringList typed;
    for (const QString& col : lines->column_names())
        if (lines->grid_model().flags(lines->grid_model().index(0, lines->column_index(col))) & Qt::ItemIsEditable)
            typed << col;
    EXPECT_EQ(typed, QStringList{QStringLiteral("quantity_ok")});
    lines->set_text(1, QStringLiteral("quantity_ok"), QStringLiteral("1.5"));
    emit lines->after_column_update(1, QStringLiteral("quantity_ok"));
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("sum_quantity_ok"))->text(), QStringLiteral("1.5"));

    test_db::click_forced(view, {"m_update", "m_delete", "m_append", "m_cancel", "picture_save", "picture_delete",
                                 "insert_row", "del_row", "mbatel"});
    EXPECT_EQ(lines->row_count(), 2);
    EXPECT_FALSE(view.has_unsaved_edits());
    // The cartable is not open: the answer writes nothing.
    view.findChild<QCheckBox*>(QStringLiteral("ok"))->click();
    view.findChild<QPushButton*>(QStringLiteral("m_save"))->click();
    EXPECT_EQ(test_db::snapshot(c), before);
}

}  // namespace

ZAVLIN_BOTH_BACKENDS(kharid_request_screen_test);

// Without a request on show every other tab turns the screen back to the entry tab; with one each
// tab is entered and stays. Entering the tabs, twice over, makes and removes no control.
TEST_P(kharid_request_screen_test, the_approval_tabs_are_entered_without_building_anything_again) {
    for (const bool with_request : {false, true}) {
        SCOPED_TRACE(with_request ? "a request shown" : "no request");
        if (with_request) save_request();
        purchase::kharid_request_ok screen(session, 0);
        ASSERT_EQ(screen.shown_serial(), with_request ? 1 : 0);
        screen.show();
        QApplication::processEvents();
        auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        ASSERT_EQ(tabs->count(), 4);
        // The objects, whatever their order: a page shown is raised to the end of its siblings.
        auto objects = [&screen] {
            const QList<QObject*> all = screen.findChildren<QObject*>();
            return std::set<QObject*>(all.begin(), all.end());
        };
        const std::set<QObject*> built = objects();
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < tabs->count(); ++i) {
                EXPECT_TRUE(tabs->isTabEnabled(i)) << i;
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                EXPECT_EQ(tabs->currentIndex(), with_request ? i : 0) << i;
                EXPECT_TRUE(objects() == built) << i;
            }
    }
}
