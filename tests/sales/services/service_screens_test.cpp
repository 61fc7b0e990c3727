// The service screens driven offscreen on both back-ends: a request typed, saved and deleted with
// renumbering; a sheet that keeps a request number as typed, saved, finalised in batch and
// then refused; a periodic plan saved and its dates listed as due by the periodic book; the
// service book's summaries; and the printed picture keeping its shape.

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QTabWidget>
#include <QDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QEventLoop>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <functional>
#include <memory>

#include "../../masterdata/masterdata_fixture.h"
#include "library/cartable_link.h"
#include "library/lookup_stamp_queries.h"
#include "library/screen_registry.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "keyed_stub.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "sales/services/sale_pas_barg.h"
#include "sales/services/sale_pas_doreh.h"
#include "sales/services/sale_pas_person.h"
#include "sales/services/sale_pas_request.h"
#include "sales/services/service_book_screens.h"
#include "documents/document_picture_tab.h"
#include "test_db.h"

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

class service_screens_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_item_tables(conn());
        masterdata_test::create_tables(
            conn(), {s("sale_pas_request"), s("sale_pas_request_radif"), s("sale_pas_barg"), s("sale_pas_barg_radif1"),
                     s("sale_pas_barg_radif2"), s("sale_pas_doreh"), s("sale_pas_person"), s("pas_sanad_save"),
                     s("dabir_auto_arja"), s("dabir_inbox"), s("sale_carbar_control"), s("file_person"),
                     s("person_person"), s("projeh"), s("gharar_sanad"), s("sale_setup"), s("dabir_adari")});
        for (const char* p : {"P1", "P2"}) masterdata_test::add_item(conn(), s(p), s("كالا ") + s(p));
        conn().exec(s("UPDATE stock_part SET active = 1, active_sale = 1"));
        conn().exec(s("INSERT INTO file_person (serial, name, family, laghab, no_person, company) "
                      "VALUES ('15', 'علي', 'رضايي', '', 1, 1)"));
        masterdata_test::add_list_entry(conn(), 80, s("1"), s("تعمير"));
        masterdata_test::add_list_entry(conn(), 81, s("1"), s("ماهانه"));
        session.conn = &conn();
        session.company = 1;
        session.user_serial = 1;
        session.user_name = s("كاربر");
        session.today = s("1403/05/20");
        session.rights = {s("MENU_SALE_UPDATEABLE"), s("MENU_SALE_DELETEABLE"), s("MENU_KHARID_UPDATEABLE")};
    }
    static QLineEdit* box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    static widgets::data_grid* grid(QWidget& w, const char* name) {
        return w.findChild<widgets::data_grid*>(QString::fromLatin1(name));
    }
    static void choose(QWidget& w, const char* list, const QString& text) {
        auto* p = w.findChild<widgets::lookup_combo*>(QString::fromLatin1(list));
        ASSERT_NE(p, nullptr);
        const int at = p->search(text);
        ASSERT_GE(at, 0) << text.toStdString();
        p->set_position(at);
        emit p->chosen(at);
    }
    static void pick_text(QWidget& w, const char* name, const QString& text) {
        auto* c = w.findChild<QComboBox*>(QString::fromLatin1(name));
        ASSERT_NE(c, nullptr);
        c->setCurrentIndex(c->findText(text));
        ASSERT_GE(c->currentIndex(), 0) << text.toStdString();
    }
    void new_request(services::sale_pas_request& screen, const QString& date, const QString& part) {
        screen.button("m_append")->click();
        screen.findChild<widgets::jalali_date_edit*>(s("MDATE"))->set_date_text(date);
        choose(screen, "person_list", s("رضايي علي"));
        grid(screen, "SSDBGrid1")->add_row({part, s("نام"), s("SN-") + part, s("تعمير"), s("دارد"), QString()});
        screen.button("m_update")->click();
    }
    // Starts the book's calculation and waits for it; its result, or nullopt after a time-out.
    static std::optional<bool> run(reports::report_frame& book) {
        if (!book.calculate()) return std::nullopt;
        QEventLoop loop;
        std::optional<bool> ok;
        QObject::connect(&book, &reports::report_frame::calculated, &loop, [&](bool r) {
            ok = r;
            loop.quit();
        });
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        return ok;
    }
    session_state session;
    scripted_prompts said;
};

TEST_P(service_screens_test, request_saved_and_deleted_with_renumbering) {
    services::sale_pas_request screen(session);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    EXPECT_EQ(box(screen, "mserial")->text(), s("0"));
    new_request(screen, s("1403/02/01"), s("P1"));
    ASSERT_TRUE(said.messages.isEmpty()) << said.messages.join(u'|').toStdString();
    EXPECT_EQ(said.notices.back(), s(" ذخيره شد "));
    EXPECT_EQ(box(screen, "mserial")->text(), s("1"));
    // A new request keeps the requester and starts at the latest date.
    screen.button("m_append")->click();
    EXPECT_EQ(screen.findChild<widgets::jalali_date_edit*>(s("MDATE"))->date_text(), s("1403/02/01"));
    EXPECT_EQ(box(screen, "mperson_code")->text(), s("15"));
    // No line: refused with the text, nothing written.
    screen.button("m_update")->click();
    EXPECT_EQ(said.messages.back(), s(" كالايي وارد نشده است .... ثبت امكان پذير نيست  "));
    screen.button("m_cancel")->click();
    new_request(screen, s("1403/02/02"), s("P2"));
    EXPECT_EQ(box(screen, "mserial")->text(), s("2"));

    // Deleting request 1: the former 2 is shown as 1.
    screen.button("m_first")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), s("1"));
    screen.button("m_delete")->click();
    EXPECT_EQ(said.notices.back(), s(" حذف شد "));
    EXPECT_EQ(box(screen, "mserial")->text(), s("1"));
    EXPECT_EQ(grid(screen, "SSDBGrid1")->text(0, s("number")), s("P2"));
    EXPECT_EQ(masterdata_test::count(conn(), s("sale_pas_request")), 1);
    // Go to a number that does not exist: the notice, the request stays.
    screen.go_to_number(s("9"));
    EXPECT_EQ(said.notices.back(), s(" اين شماره درخواست وجود ندارد "));
    EXPECT_EQ(box(screen, "mserial")->text(), s("1"));

    // The search lists requests by their lines; the navigation walks the list while it has rows.
    new_request(screen, s("1403/02/03"), s("P1"));
    new_request(screen, s("1403/02/04"), s("P2"));
    choose(screen, "part_list1", s("كالا P2"));
    screen.run_search();
    ASSERT_EQ(screen.search_list()->row_count(), 2);
    EXPECT_EQ(screen.search_list()->text(1, s("serial")), s("3"));
    screen.button("m_first")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), s("1"));
    screen.button("m_next")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), s("3"));
    screen.clear_search();
    EXPECT_EQ(screen.search_list()->row_count(), 0);
    screen.button("m_pre")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), s("2"));
    // A listed request deleted meanwhile by another user: the step shows the empty screen.
    screen.run_search();
    ASSERT_EQ(screen.search_list()->row_count(), 3);
    screen.button("m_first")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), s("1"));
    conn().exec(s("DELETE FROM sale_pas_request WHERE serial = 2"));
    screen.button("m_next")->click();
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    EXPECT_EQ(box(screen, "mserial")->text(), s("0"));
}

// A requester shown again by the program, as when its list is filled again after a change of
// column widths, stays chosen: a stored request opened and saved is not refused for want of it.
TEST_P(service_screens_test, a_requester_shown_again_after_its_list_was_filled_stays_chosen) {
    {
        services::sale_pas_request screen(session);
        new_request(screen, s("1403/02/01"), s("P1"));
        ASSERT_TRUE(said.messages.isEmpty()) << said.messages.join(u'|').toStdString();
    }
    services::sale_pas_request screen(session);
    ASSERT_EQ(box(screen, "mserial")->text(), s("1"));
    auto* p = screen.findChild<widgets::lookup_combo*>(s("person_list"));
    ASSERT_NE(p, nullptr);
    const QString name = p->currentText();
    p->setEditText(QString());
    p->setEditText(name);
    EXPECT_EQ(box(screen, "mperson_code")->text(), s("15"));
    screen.button("m_update")->click();
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(u'|').toStdString();
    EXPECT_EQ(said.notices.back(), s(" ذخيره شد "));
}

// The request search's mark pairs exclude each other; its "تا" buttons copy each from box into its
// to box.
TEST_P(service_screens_test, the_request_search_pairs_its_marks_and_copies_its_bounds) {
    services::sale_pas_request screen(session);
    for (const char* part : {"P1", "P2", "P1"}) new_request(screen, s("1403/02/01"), s(part));
    ASSERT_EQ(box(screen, "mserial")->text(), s("3")) << said.messages.join(u'|').toStdString();
    auto tick = [&](const char* name) { return screen.findChild<QCheckBox*>(s(name)); };
    const std::pair<const char*, const char*> pairs[] = {{"mbatel1", "mbatel2"}, {"ok_auto", "not_ok_auto"}};
    for (const auto& [a, b] : pairs) {
        ASSERT_NE(tick(a), nullptr) << a;
        ASSERT_NE(tick(b), nullptr) << b;
        tick(a)->click();
        tick(b)->click();
        EXPECT_FALSE(tick(a)->isChecked()) << a;
        EXPECT_TRUE(tick(b)->isChecked()) << b;
        tick(b)->click();
    }
    ASSERT_NE(tick("Check1"), nullptr);
    ASSERT_NE(tick("Check2"), nullptr);
    const std::tuple<const char*, const char*, const char*> copies[] = {
        {"SSCommand11", "mserial1", "mserial2"},
        {"SSCommand12", "mserial_number1", "mserial_number2"},
        {"SSCommand3", "mgaranti_number1", "mgaranti_number2"}};
    for (const auto& [button, from, to] : copies) {
        auto* copy = screen.findChild<QPushButton*>(s(button));
        ASSERT_NE(copy, nullptr) << button;
        box(screen, from)->setText(s("12"));
        copy->click();
        EXPECT_EQ(box(screen, to)->text(), s("12")) << button;
    }
    EXPECT_NE(screen.findChild<QPushButton*>(s("SSCommand10")), nullptr);

    // A request shown that the list does not hold, above the current row's: the list ends on its
    // last row.
    for (const auto& [button, from, to] : copies) {
        box(screen, from)->clear();
        box(screen, to)->clear();
    }
    box(screen, "mserial2")->setText(s("2"));
    screen.findChild<QPushButton*>(s("m_calc"))->click();
    auto* list = grid(screen, "SSDBGrid5");
    ASSERT_EQ(list->row_count(), 2);
    list->set_current(0, s("serial"));
    auto* tabs = screen.findChild<QTabWidget*>(s("SSTab1"));
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(tabs->indexOf(list->parentWidget()));
    EXPECT_EQ(list->current_row(), 1);
}

// On the three document screens the empty screen takes no typing in its header; the sheet's and
// the plan's number and go-to box stay usable there, the request's number does not; the empty
// request shows number and requester code "0", the empty plan no number. New opens the header,
// and the number's double-click does not open the go-to box while a new document is typed.
TEST_P(service_screens_test, the_empty_screen_locks_its_header_and_new_has_no_go_to_box) {
    const std::function<std::unique_ptr<services::service_screen>()> screens[] = {
        [this] { return std::make_unique<services::sale_pas_request>(session); },
        [this] { return std::make_unique<services::sale_pas_barg>(session); },
        [this] { return std::make_unique<services::sale_pas_doreh>(session); }};
    for (const auto& make : screens) {
        std::unique_ptr<services::service_screen> screen = make();
        SCOPED_TRACE(screen->objectName().toStdString());
        screen->show();
        QLineEdit* serial = box(*screen, "mserial");
        QLineEdit* find = box(*screen, screen->objectName() == s("sale_pas_barg") ? "mfind_serial" : "mfind_sanad");
        ASSERT_NE(find, nullptr);
        auto header_open = [&] {
            return std::pair{screen->findChild<QWidget*>(s("Mattach"))->isEnabled(),
                             screen->findChild<QWidget*>(s("person_list"))->isEnabled()};
        };
        auto double_click = [&] {
            find->hide();
            QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), serial->mapToGlobal(QPointF(2, 2)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(serial, &e);
            const bool opened = find->isVisible();
            find->hide();
            return opened;
        };
        ASSERT_EQ(screen->mode(), record_screen::screen_mode::empty);
        EXPECT_EQ(header_open(), std::pair(false, false));
        const bool request = screen->objectName() == s("sale_pas_request");
        const bool plan = screen->objectName() == s("sale_pas_doreh");
        EXPECT_EQ(serial->text(), plan ? QString() : s("0"));
        if (request) {
            EXPECT_EQ(box(*screen, "mperson_code")->text(), s("0"));
        }
        EXPECT_EQ(serial->isEnabled(), !request);
        if (!request) {
            EXPECT_TRUE(find->isEnabled());
            EXPECT_TRUE(double_click()) << "the empty screen goes to a number";
        }
        screen->button("m_append")->click();
        EXPECT_EQ(header_open(), std::pair(true, true));
        if (screen->objectName() == s("sale_pas_barg")) {
            EXPECT_EQ(serial->text(), s("0")) << "a new sheet shows the number 0";
        }
        EXPECT_FALSE(double_click()) << "no go-to box while a new document is typed";
        screen->button("m_cancel")->click();
        EXPECT_EQ(header_open(), std::pair(false, false));
    }
}

// The search's recipient list holds the company's active automation users and keeps the requests
// referred to the chosen one.
// The request's item cells take an item by its code or its name (F9 narrows the names), and the
// line buttons insert an empty line before the current one and delete the chosen lines once asked.
TEST_P(service_screens_test, request_lines_take_items_by_name_and_the_line_buttons_work) {
    services::sale_pas_request screen(session);
    new_request(screen, s("1403/02/01"), s("P1"));
    widgets::data_grid* lines = grid(screen, "SSDBGrid1");
    auto* by_name = screen.findChild<widgets::grid_drop_down*>(s("SSDBDropDown2"));
    ASSERT_NE(by_name, nullptr);
    ASSERT_NE(screen.findChild<widgets::grid_drop_down*>(s("SSDBDropDown1")), nullptr);
    const int items = by_name->rows().record_count();
    ASSERT_GE(items, 2);

    screen.findChild<QPushButton*>(s("insert_row"))->click();
    ASSERT_EQ(lines->row_count(), 2);
    EXPECT_TRUE(lines->text(0, s("number")).isEmpty());
    EXPECT_EQ(lines->text(1, s("number")), s("P1"));
    lines->set_current(0, s("name"));
    EXPECT_TRUE(by_name->validate(s("كالا P2")));
    EXPECT_EQ(lines->text(0, s("number")), s("P2"));
    EXPECT_FALSE(by_name->validate(s("كالاي ناشناخته")));

    // The search's item box stands on the same list: a narrowing in either shows in both, and the
    // closing of either list shows every item in both again.
    auto* searched = screen.findChild<widgets::lookup_combo*>(s("part_list1"));
    ASSERT_TRUE(searched && searched->lineEdit());
    const int searchable = searched->rows().record_count();
    lines->set_text(0, s("name"), s("P2"));
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QCoreApplication::sendEvent(lines, &f9);
    EXPECT_EQ(by_name->rows().record_count(), 1);
    EXPECT_EQ(searched->rows().record_count(), 1);
    emit by_name->closed();
    EXPECT_EQ(by_name->rows().record_count(), items);
    EXPECT_EQ(searched->rows().record_count(), searchable);
    searched->setEditText(s("P2"));
    QCoreApplication::sendEvent(searched->lineEdit(), &f9);
    EXPECT_EQ(searched->rows().record_count(), 1);
    EXPECT_EQ(by_name->rows().record_count(), 1);
    emit searched->closed();
    EXPECT_EQ(searched->rows().record_count(), searchable);
    EXPECT_EQ(by_name->rows().record_count(), items);

    said.answers = {false};
    lines->selectionModel()->select(lines->model()->index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    screen.findChild<QPushButton*>(s("del_row"))->click();
    EXPECT_EQ(lines->row_count(), 2);
    said.answers = {true};
    screen.findChild<QPushButton*>(s("del_row"))->click();
    ASSERT_EQ(lines->row_count(), 1);
    EXPECT_EQ(lines->text(0, s("number")), s("P1"));
    EXPECT_EQ(said.questions.back(), s(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد "));
}

// A delete that the document refuses (an approved request, a final sheet) says so before its
// question is asked, and nothing is deleted.
TEST_P(service_screens_test, a_refused_delete_is_said_before_the_question) {
    {
        services::sale_pas_request requests(session);
        new_request(requests, s("1403/02/01"), s("P1"));
    }
    services::sale_pas_barg sheets(session);
    sheets.button("m_append")->click();
    box(sheets, "mdarkhast")->setText(s("1"));
    choose(sheets, "person_list", s("رضايي علي"));
    grid(sheets, "SSDBGrid1")->add_row({s("P1"), s("كالا P1"), s("SN-P1"), s("تعمير"), s("ندارد"), QString()});
    sheets.findChild<widgets::jalali_date_edit*>(s("MDATE"))->set_date_text(s("1403/02/05"));
    pick_text(sheets, "mkhadamat", s("تعمير"));
    grid(sheets, "SSDBGRID2")->add_row({s("P2"), s("نام"), s("1,200"), s("واشر")});
    sheets.button("m_update")->click();
    ASSERT_EQ(masterdata_test::count(conn(), s("sale_pas_barg")), 1);
    conn().exec(s("UPDATE sale_pas_request SET tayid = 1"));
    conn().exec(s("UPDATE sale_pas_barg SET final = 1"));
    struct row {
        const char* table;
        QString refusal;
    };
    services::sale_pas_request requests(session);
    const std::pair<documents::document_screen*, row> rows[] = {
        {&requests, {"sale_pas_request", s(" سند تاييد شده ميباشد .... حذف امكان پذير نيست  ")}},
        {&sheets, {"sale_pas_barg", s(" سند قطعي شده ميباشد ..... حذف امكان پذير نيست ")}},
    };
    for (const auto& [screen, r] : rows) {
        SCOPED_TRACE(r.table);
        screen->button("m_first")->click();
        ASSERT_EQ(screen->shown_serial(), 1);
        said.questions.clear();
        said.messages.clear();
        said.answers = {true};
        screen->button("m_delete")->click();
        EXPECT_EQ(said.messages, QStringList{r.refusal});
        EXPECT_TRUE(said.questions.isEmpty()) << said.questions.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(masterdata_test::count(conn(), s(r.table)), 1);
    }
    // Free to go, the only document is deleted with the notice, though the screen ends empty.
    conn().exec(s("UPDATE sale_pas_request SET tayid = 0"));
    conn().exec(s("UPDATE sale_pas_barg SET final = 0"));
    for (const auto& [screen, r] : rows) {
        SCOPED_TRACE(r.table);
        screen->show_serial(1);
        said.notices.clear();
        said.answers = {true};
        screen->button("m_delete")->click();
        EXPECT_EQ(masterdata_test::count(conn(), s(r.table)), 0);
        EXPECT_EQ(said.notices, QStringList{s(" حذف شد ")});
    }
}

// Delete of lines: the question is asked, and only the chosen rows go; the current row alone is
// not chosen.
TEST_P(service_screens_test, a_line_delete_with_no_row_chosen_deletes_nothing) {
    services::sale_pas_request screen(session);
    new_request(screen, s("1403/02/01"), s("P1"));
    widgets::data_grid* lines = grid(screen, "SSDBGrid1");
    lines->add_row({s("P2"), s("نام"), s("SN-P2"), s("تعمير"), s("دارد"), QString()});
    ASSERT_EQ(lines->row_count(), 2);
    lines->clearSelection();
    lines->set_current(1, s("name"));
    lines->selectionModel()->clearSelection();
    said.answers = {true};
    screen.findChild<QPushButton*>(s("del_row"))->click();
    EXPECT_EQ(said.questions.back(), s(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد "));
    EXPECT_EQ(lines->row_count(), 2);
    lines->selectionModel()->select(lines->model()->index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    said.answers = {true};
    screen.findChild<QPushButton*>(s("del_row"))->click();
    ASSERT_EQ(lines->row_count(), 1);
    EXPECT_EQ(lines->text(0, s("number")), s("P1"));
}

TEST_P(service_screens_test, the_request_search_narrows_to_the_chosen_recipient) {
    conn().exec(s("INSERT INTO dabir_adari (company, serial, name, active) VALUES (1, 1, 'مدير', 0), (1, 2, 'منشي', 0), "
                  "(1, 3, 'رفته', 1)"));
    services::sale_pas_request screen(session);
    auto* users = screen.findChild<QComboBox*>(s("list_carbar_auto"));
    ASSERT_NE(users, nullptr);
    QStringList listed;
    for (int i = 0; i < users->count(); ++i) listed << users->itemText(i);
    EXPECT_EQ(listed, (QStringList{QString(), s("مدير"), s("منشي")}));
    new_request(screen, s("1403/02/01"), s("P1"));
    new_request(screen, s("1403/02/02"), s("P2"));
    conn().exec(s("INSERT INTO dabir_auto_arja (daftar_num, company, no, ok, mahal) VALUES (2, 1, 28, 0, 'مدير')"));
    users->setCurrentText(s("مدير"));
    screen.run_search();
    ASSERT_EQ(screen.search_list()->row_count(), 1) << said.messages.join(u'|').toStdString();
    EXPECT_EQ(screen.search_list()->text(0, s("serial")), s("2"));
}

// The automation tab lists the request's own referrals with their answers; the send button refers
// the saved request under the sales right.
TEST_P(service_screens_test, the_request_lists_its_referrals_and_refers_under_the_right) {
    services::sale_pas_request screen(session);
    new_request(screen, s("1403/02/01"), s("P1"));
    conn().exec(s("INSERT INTO dabir_auto_arja (no, daftar_num, inbox, company, faras, mahal, zaman_arja, pasokh, ok) "
                  "VALUES (28, 1, 1, 1, 'الف', 'ب', '1403/05/01', 'بله', 1), "
                  "(29, 1, 2, 1, 'الف', 'ت', '1403/05/02', '', 0), (28, 2, 3, 1, 'الف', 'پ', '1403/05/03', '', 0)"));
    screen.button("m_first")->click();
    widgets::data_grid* referrals = grid(screen, "SSDBGrid_auto");
    ASSERT_NE(referrals, nullptr);
    ASSERT_EQ(referrals->row_count(), 1) << "the request's own referrals only";
    EXPECT_EQ(referrals->text(0, s("arja")), s("ب"));
    EXPECT_EQ(referrals->text(0, s("pasokh")), s("بله"));
    EXPECT_FALSE(referrals->text(0, s("ok")).isEmpty());

    std::optional<cartable_link::document_referral> referred;
    screen_registry::add(s("dabir_auto_sanad"), [&referred](QWidget*) {
        referred = cartable_link::pending_document();
        auto* d = new QDialog;
        QTimer::singleShot(0, d, &QDialog::reject);
        return d;
    });
    QPushButton* refer = screen.findChild<QPushButton*>(s("m_auto"));
    ASSERT_NE(refer, nullptr);
    said.messages.clear();
    refer->click();
    EXPECT_EQ(said.messages.value(0),
              s(" امکان ارسال سند به اتوماسيون وجود ندارد \r\rبراي انجام اين عمل دسترسي لازم را نداريد"));
    EXPECT_FALSE(referred);
    session.rights.insert(s("MENU_SALE_SEND2AUTO"));
    refer->click();
    screen_registry::remove(s("dabir_auto_sanad"));
    ASSERT_TRUE(referred);
    EXPECT_EQ(referred->kind, 28);
    EXPECT_EQ(referred->serial, 1);
    // An empty screen lists none.
    screen.button("m_append")->click();
    EXPECT_EQ(referrals->row_count(), 0);
}

// The picture tab keeps a shown picture between visits, but looks again for a request that had none.
TEST_P(service_screens_test, the_request_picture_tab_looks_again_while_there_is_none) {
    services::sale_pas_request screen(session);
    new_request(screen, s("1403/02/01"), s("P1"));
    screen.button("m_first")->click();
    auto* view = screen.findChild<widgets::picture_panel*>(s("ImgEdit1"));
    ASSERT_NE(view, nullptr);
    QTabWidget* tabs = nullptr;
    for (QTabWidget* t : screen.findChildren<QTabWidget*>())
        if (t->indexOf(view->parentWidget()) >= 0) tabs = t;
    ASSERT_NE(tabs, nullptr);
    const int picture_tab = tabs->indexOf(view->parentWidget());
    tabs->setCurrentIndex(picture_tab);
    EXPECT_FALSE(view->is_displayed());

    // Another user stores a picture meanwhile: the next visit shows it.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    conn().exec(s("INSERT INTO pictures (no_sanad, sanad, radif, company, picture) VALUES (78, 1, 1, 1, ?)"), {bytes});
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(picture_tab);
    EXPECT_TRUE(view->is_displayed());

    // Once shown, a cleared view stays clear on the same request.
    view->clear();
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(picture_tab);
    EXPECT_FALSE(view->is_displayed());
}

// The by-name lists open with their name column as wide as their grid's name column.
TEST_P(service_screens_test, the_by_name_lists_take_the_width_of_the_name_column) {
    services::sale_pas_request request(session);
    services::sale_pas_barg sheet(session);
    const std::tuple<QWidget*, const char*, const char*> cases[] = {
        {&request, "SSDBGrid1", "SSDBDropDown2"}, {&sheet, "SSDBGrid1", "SSDBDropDown2"},
        {&sheet, "SSDBGRID2", "SSDBDropDown20"}};
    for (const auto& [screen, grid_name, list_name] : cases) {
        auto* grid = screen->findChild<widgets::data_grid*>(s(grid_name));
        auto* list = screen->findChild<widgets::grid_drop_down*>(s(list_name));
        ASSERT_NE(grid, nullptr) << grid_name;
        ASSERT_NE(list, nullptr) << list_name;
        grid->set_column_width(s("name"), 333);
        emit list->opened();
        const widgets::grid_column* name = list->list().column(s("name"));
        ASSERT_NE(name, nullptr) << list_name;
        EXPECT_EQ(name->width, 333) << list_name;
    }
}

// The item lists of the service lines: the code list in the order of the codes, the name list in
// the order of the names, also after an opening reads the items again.
TEST_P(service_screens_test, the_service_item_lists_stand_in_code_and_name_order) {
    masterdata_test::add_item(conn(), s("P0"), s("ياقوت"));
    masterdata_test::add_item(conn(), s("P9"), s("الف"));
    conn().exec(s("UPDATE stock_part SET active = 1, active_sale = 1"));
    services::sale_pas_request request(session);
    services::sale_pas_barg sheet(session);
    for (QWidget* screen : {static_cast<QWidget*>(&request), static_cast<QWidget*>(&sheet)}) {
        auto* codes = screen->findChild<widgets::grid_drop_down*>(s("SSDBDropDown1"));
        auto* names = screen->findChild<widgets::grid_drop_down*>(s("SSDBDropDown2"));
        ASSERT_NE(codes, nullptr);
        ASSERT_NE(names, nullptr);
        emit names->opened();
        QStringList by_code, by_name;
        for (int i = 0; i < codes->rows().record_count(); ++i) by_code << codes->rows().value_at(i, s("number")).toString();
        for (int i = 0; i < names->rows().record_count(); ++i) by_name << names->rows().value_at(i, s("name")).toString();
        EXPECT_EQ(by_code, (QStringList{s("P0"), s("P1"), s("P2"), s("P9")})) << screen->objectName().toStdString();
        EXPECT_EQ(by_name, (QStringList{s("الف"), s("كالا P1"), s("كالا P2"), s("ياقوت")}))
            << screen->objectName().toStdString();
    }
}

// The picture's print asks first; a print dialog closed without printing prints nothing. The
// request says nothing then; the sheet counts the cancel as a failed print, on both its tabs.
TEST_P(service_screens_test, a_picture_print_closed_without_printing_is_said_only_on_the_sheet) {
    const auto cancel_print = [this](QWidget& screen, const char* viewer, const char* button) {
        auto* view = screen.findChild<widgets::picture_panel*>(s(viewer));
        EXPECT_NE(view, nullptr) << viewer;
        if (!view) return QStringList{s("no viewer")};
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        view->set_image(image);
        // The tab as a shown document opens it (an empty screen keeps it closed).
        view->parentWidget()->setEnabled(true);
        bool dialog_shown = false;
        QTimer::singleShot(0, [&dialog_shown] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog_shown = true;
                dialog->reject();
            }
        });
        said.notices.clear();
        said.answers = {true};
        screen.findChild<QPushButton*>(s(button))->click();
        EXPECT_TRUE(dialog_shown) << button;
        return said.notices;
    };
    services::sale_pas_request request(session);
    EXPECT_EQ(cancel_print(request, "ImgEdit1", "mprint"), QStringList{});
    services::sale_pas_barg sheet(session);
    for (const auto& [viewer, button] : {std::pair{"ImgEdit1", "mprint"}, std::pair{"ImgEdit2", "mprint1"}})
        EXPECT_EQ(cancel_print(sheet, viewer, button), QStringList{s(" امکان پرينت تصوير وجود ندارد ")}) << button;
}

// The sheet's requester, project and contract boxes pass only the entry last chosen, so the stored code is
// the one shown; emptying a box clears what it held.
TEST_P(service_screens_test, the_sheet_header_boxes_pass_only_the_chosen_entry) {
    conn().exec(s("INSERT INTO file_person (serial, name, family, laghab, no_person, company) "
                  "VALUES ('16', 'حسن', 'كريمي', '', 1, 1)"));
    conn().exec(s("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('1', 'پروژه الف', 1), "
                  "('2', 'پروژه ب', 1)"));
    conn().exec(s("INSERT INTO gharar_sanad (number, final, person, company) VALUES ('5', 1, '15', 1), "
                  "('6', 1, '15', 1)"));
    conn().exec(s("INSERT INTO sale_pas_person (person_name, company) VALUES ('تكنسين الف', 1), ('تكنسين ب', 1)"));
    services::sale_pas_barg screen(session);
    screen.button("m_append")->click();
    choose(screen, "person_list", s("رضايي علي"));
    choose(screen, "projeh_list", s("پروژه الف"));
    choose(screen, "gharar_list", s("5"));
    choose(screen, "service_list", s("تكنسين الف"));
    struct leave_case {
        const char *list, *typed;
        bool passes;
        const char *code_box, *code;
    };
    const leave_case cases[] = {
        {"person_list", "كريمي حسن", false, "mperson_code", "15"},
        {"person_list", " رضايي علي ", true, "mperson_code", "15"},
        {"person_list", "", true, "mperson_code", ""},
        {"projeh_list", "پروژه ب", false, "mprojeh_code", "1"},
        {"projeh_list", "پروژه الف", true, "mprojeh_code", "1"},
        {"projeh_list", "", true, "mprojeh_code", ""},
        {"gharar_list", "6", false, "mgharar", "5"},
        {"gharar_list", "", true, "mgharar", ""},
        // A listed technician typed by hand is no choice.
        {"service_list", "تكنسين ب", false, "mservice", "تكنسين الف"},
        {"service_list", "تكنسين الف", true, "mservice", "تكنسين الف"},
        {"service_list", "", true, "mservice", ""},
    };
    for (const leave_case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + ": " + c.typed);
        auto* list = screen.findChild<widgets::lookup_combo*>(QString::fromLatin1(c.list));
        ASSERT_NE(list, nullptr);
        said.messages.clear();
        list->setEditText(s(c.typed));
        EXPECT_EQ(list->leave(), c.passes);
        EXPECT_EQ(said.messages.size(), c.passes ? 0 : 1);
        EXPECT_EQ(box(screen, c.code_box)->text(), s(c.code));
    }
    EXPECT_EQ(box(screen, "mno_person")->text(), s("0"));
}

TEST_P(service_screens_test, a_sheet_with_a_request_number_finalised_in_batch_then_locked) {
    {
        services::sale_pas_request requests(session);
        new_request(requests, s("1403/02/01"), s("P1"));
    }
    services::sale_pas_barg screen(session);
    screen.button("m_append")->click();
    // The request number is kept as typed; it brings nothing of the request in.
    box(screen, "mdarkhast")->setText(s("1"));
    emit box(screen, "mdarkhast")->editingFinished();
    EXPECT_EQ(box(screen, "mperson_code")->text(), QString());
    EXPECT_EQ(grid(screen, "SSDBGrid1")->row_count(), 0);
    choose(screen, "person_list", s("رضايي علي"));
    grid(screen, "SSDBGrid1")->add_row({s("P1"), s("كالا P1"), s("SN-P1"), s("تعمير"), s("ندارد"), QString()});
    // The requester's record opens only for a user with the right to the persons screen.
    {
        keyed_stub persons(s("FILE_real"));
        screen.findChild<QPushButton*>(s("SSCommand5"))->click();
        EXPECT_TRUE(persons.keys.isEmpty());
        session.rights.insert(s("MENU_FILE_REAL"));
        screen.findChild<QPushButton*>(s("SSCommand5"))->click();
        EXPECT_EQ(persons.keys, QList<QVariant>{s("15")});
    }
    ASSERT_EQ(grid(screen, "SSDBGrid1")->row_count(), 1);
    EXPECT_EQ(grid(screen, "SSDBGrid1")->text(0, s("serial_number")), s("SN-P1"));
    screen.findChild<widgets::jalali_date_edit*>(s("MDATE"))->set_date_text(s("1403/02/05"));
    // Without a kind of service it is refused.
    screen.button("m_update")->click();
    EXPECT_EQ(said.messages.back(), s(" نوع خدمات مشخص نشده است ..... ثبت امكان پذير نيست "));
    pick_text(screen, "mkhadamat", s("تعمير"));
    grid(screen, "SSDBGRID2")->add_row({s("P2"), s("نام"), s("1,200"), s("واشر")});
    screen.button("m_update")->click();
    EXPECT_EQ(said.notices.back(), s(" ذخيره شد "));
    EXPECT_EQ(box(screen, "mserial")->text(), s("1"));
    EXPECT_EQ(conn().scalar(s("SELECT darkhast FROM sale_pas_barg WHERE serial = 1")).toInt(), 1);
    // The sheet's automation tab lists its own referrals, not the request's of the same number.
    conn().exec(s("INSERT INTO dabir_auto_arja (no, daftar_num, inbox, company, faras, mahal, zaman_arja, pasokh, ok) "
                  "VALUES (29, 1, 1, 1, 'الف', 'ب', '1403/05/01', '', 0), (28, 1, 2, 1, 'الف', 'ت', '1403/05/02', '', 0)"));
    screen.button("m_first")->click();
    ASSERT_EQ(grid(screen, "SSDBGrid_auto")->row_count(), 1);
    EXPECT_EQ(grid(screen, "SSDBGrid_auto")->text(0, s("arja")), s("ب"));
    EXPECT_NE(screen.findChild<QPushButton*>(s("m_auto")), nullptr);
    EXPECT_EQ(conn().scalar(s("SELECT quantity FROM sale_pas_barg_radif2 WHERE serial = 1")).toInt(), 1200);

    // The batch dialog proposes the open sheets' dates and finalises them.
    services::sale_pas_barg_final dialog(session);
    EXPECT_EQ(box(dialog, "text3")->text(), s("1403/02/05"));
    EXPECT_EQ(box(dialog, "Text1")->text(), s("0"));
    dialog.finalise();
    EXPECT_EQ(said.notices.back(), s(" قطعي نمودن انجام گرديد "));
    EXPECT_EQ(conn().scalar(s("SELECT final FROM sale_pas_barg WHERE serial = 1")).toInt(), 1);
    // The finalise button shows picture 3 while the sheet shown is open, 2 once it is final.
    EXPECT_EQ(widgets::shown_list_picture(screen.button("final")).number, 3);
    screen.show_serial(1);
    EXPECT_EQ(widgets::shown_list_picture(screen.button("final")).number, 2);
    screen.button("m_update")->click();
    EXPECT_EQ(said.messages.back(), s(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست "));
    screen.button("m_delete")->click();
    EXPECT_EQ(said.messages.back(), s(" سند قطعي شده ميباشد ..... حذف امكان پذير نيست "));
    EXPECT_EQ(masterdata_test::count(conn(), s("sale_pas_barg")), 1);
    // Its picture buttons refuse first, even with nothing shown to delete.
    for (const char* b : {"picture_save", "picture_delete", "picture_save1", "picture_delete1"}) {
        SCOPED_TRACE(b);
        said.messages.clear();
        screen.findChild<QPushButton*>(s(b))->click();
        EXPECT_EQ(said.messages.value(0), s(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست "));
    }

    // The service book lists it with its summaries.
    services::sale_book_pas book(session);
    EXPECT_EQ(run(book), std::optional<bool>(true));
    EXPECT_EQ(book.grid(1)->row_count(), 1);
    ASSERT_EQ(book.grid(2)->row_count(), 1);
    EXPECT_EQ(book.grid(2)->text(0, s("part")), s("P1"));
    ASSERT_EQ(book.grid(3)->row_count(), 1);
    EXPECT_EQ(book.grid(3)->number(0, s("quantity")), 1200);
}

// On the sheet screen a go-to number that names no sheet keeps the sheet shown without a word,
// each picture tab looks again for a sheet that had no picture, and its item boxes narrow on F9.
TEST_P(service_screens_test, the_sheet_goes_to_numbers_quietly_looks_again_for_pictures_and_narrows_its_items) {
    {
        services::sale_pas_request requests(session);
        new_request(requests, s("1403/02/01"), s("P1"));
    }
    services::sale_pas_barg screen(session);
    screen.button("m_append")->click();
    box(screen, "mdarkhast")->setText(s("1"));
    choose(screen, "person_list", s("رضايي علي"));
    grid(screen, "SSDBGrid1")->add_row({s("P1"), s("كالا P1"), s("SN-P1"), s("تعمير"), s("ندارد"), QString()});
    screen.findChild<widgets::jalali_date_edit*>(s("MDATE"))->set_date_text(s("1403/02/05"));
    pick_text(screen, "mkhadamat", s("تعمير"));
    said.notices.clear();
    screen.button("m_update")->click();
    ASSERT_EQ(said.notices, QStringList{s(" ذخيره شد ")}) << said.messages.join(' ').toStdString();
    ASSERT_EQ(box(screen, "mserial")->text(), s("1"));
    said.notices.clear();
    screen.go_to_number(s("9"));
    EXPECT_TRUE(said.notices.isEmpty()) << said.notices.join(' ').toStdString();
    EXPECT_EQ(box(screen, "mserial")->text(), s("1"));

    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    auto* tabs = screen.findChild<QTabWidget*>(s("SSTab1"));
    ASSERT_NE(tabs, nullptr);
    for (const auto& [viewer, kind] : {std::pair{"ImgEdit1", 79}, std::pair{"ImgEdit2", 80}}) {
        SCOPED_TRACE(viewer);
        auto* view = screen.findChild<widgets::picture_panel*>(s(viewer));
        ASSERT_NE(view, nullptr);
        int picture_tab = -1;
        for (QWidget* w = view; w && picture_tab < 0; w = w->parentWidget()) picture_tab = tabs->indexOf(w);
        ASSERT_GE(picture_tab, 0);
        tabs->setCurrentIndex(picture_tab);
        EXPECT_FALSE(view->is_displayed());
        // Another user stores the picture meanwhile: the next visit shows it.
        conn().exec(s("INSERT INTO pictures (no_sanad, sanad, radif, company, picture) VALUES (?, 1, 1, 1, ?)"),
                    {kind, bytes});
        tabs->setCurrentIndex(0);
        tabs->setCurrentIndex(picture_tab);
        EXPECT_TRUE(view->is_displayed());
    }
    // The request picture: "as new" with nothing shown stores nothing but moves on to the page
    // after the last, so that the picture stored next, not as new, is that new page.
    auto* request_view = screen.findChild<widgets::picture_panel*>(s("ImgEdit2"));
    request_view->clear();
    said.answers = {true};
    screen.findChild<QPushButton*>(s("picture_save1"))->click();
    EXPECT_EQ(conn().scalar(s("SELECT COUNT(*) FROM pictures WHERE no_sanad = 80")).toInt(), 1);
    ASSERT_TRUE(request_view->set_bytes(bytes));
    said.answers = {false};
    screen.findChild<QPushButton*>(s("picture_save1"))->click();
    EXPECT_EQ(conn().scalar(s("SELECT COUNT(*) FROM pictures WHERE no_sanad = 80")).toInt(), 2);
    EXPECT_EQ(conn().scalar(s("SELECT MAX(radif) FROM pictures WHERE no_sanad = 80")).toInt(), 2);

    // F9 in the consumed-item box narrows by the text as one piece, the service-item box by its words.
    for (const auto& [name, found] : {std::pair{"part_list1", 1}, std::pair{"part_list2", 0}}) {
        SCOPED_TRACE(name);
        auto* items = screen.findChild<widgets::lookup_combo*>(s(name));
        ASSERT_NE(items, nullptr);
        items->setEditText(s("P2 كالا"));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QCoreApplication::sendEvent(items->lineEdit(), &press);
        EXPECT_EQ(items->rows().record_count(), found);
        items->hidePopup();
    }
}

// The sheet's search item boxes share one list of the active sale items: F9 in one narrows the
// other too, closing either shows every item again, and an item added after the screen opened is
// listed once the items' stamp moved. The requester and item boxes take only the row last picked:
// a listed name typed by hand is refused, and the search runs on the picked row's code.
TEST_P(service_screens_test, the_sheet_search_item_boxes_share_their_list_and_take_only_the_pick) {
    services::sale_pas_barg screen(session);
    auto* served = screen.findChild<widgets::lookup_combo*>(s("part_list1"));
    auto* used = screen.findChild<widgets::lookup_combo*>(s("part_list2"));
    auto* person = screen.findChild<widgets::lookup_combo*>(s("person_list1"));
    ASSERT_NE(served, nullptr);
    ASSERT_NE(used, nullptr);
    ASSERT_NE(person, nullptr);
    ASSERT_EQ(used->rows().record_count(), 2);

    served->setEditText(s("P2"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QCoreApplication::sendEvent(served->lineEdit(), &press);
    EXPECT_EQ(served->rows().record_count(), 1);
    EXPECT_EQ(used->rows().record_count(), 1);
    EXPECT_EQ(used->currentText(), QString());
    used->showPopup();
    used->hidePopup();
    EXPECT_EQ(served->rows().record_count(), 2);
    EXPECT_EQ(used->rows().record_count(), 2);
    EXPECT_EQ(served->currentText(), s("P2"));

    masterdata_test::add_item(conn(), s("P3"), s("  كالا P3 "));
    conn().exec(s("UPDATE stock_part SET active = 1, active_sale = 1"));
    update_tables_status(conn(), s("stock_part"), 1);
    emit served->opened();
    ASSERT_EQ(used->rows().record_count(), 3);
    EXPECT_EQ(used->rows().value_at(0, s("name")).toString(), s("كالا P3"));  // by name, as stored

    // Typed by hand, even a listed name is refused; picked, it passes and searches by its code.
    for (auto* b : {served, person}) {
        b->setEditText(QString());
        b->lineEdit()->setText(b == served ? s("كالا P1") : s("رضايي علي"));
        b->lineEdit()->setModified(true);
        b->search(b->currentText());
        said.messages.clear();
        EXPECT_FALSE(b->leave()) << b->objectName().toStdString();
        EXPECT_EQ(said.messages.size(), 1);
    }
    choose(screen, "part_list1", s("كالا P1"));
    choose(screen, "person_list1", s("رضايي علي"));
    EXPECT_TRUE(served->leave());
    EXPECT_TRUE(person->leave());
    served->setEditText(s("كالا P1 "));
    EXPECT_TRUE(served->leave());
    served->setEditText(QString());
    EXPECT_TRUE(served->leave());
}

TEST_P(service_screens_test, periodic_plan_saved_and_listed_as_due) {
    services::sale_pas_doreh screen(session);
    screen.button("m_append")->click();
    choose(screen, "person_list", s("رضايي علي"));
    choose(screen, "part_list", s("كالا P1"));
    pick_text(screen, "mkhadamat", s("تعمير"));
    pick_text(screen, "mdoreh", s("ماهانه"));
    auto* dates = grid(screen, "SSDBGrid1");
    dates->add_row({s("1403/06/01")});
    dates->add_row({QString()});
    dates->add_row({s("1403/07/01")});
    // The remark takes several lines.
    auto* remark = screen.findChild<QPlainTextEdit*>(s("Mattach"));
    ASSERT_NE(remark, nullptr);
    remark->setPlainText(s("سطر اول\nسطر دوم"));
    screen.button("m_update")->click();
    ASSERT_TRUE(said.messages.isEmpty()) << said.messages.join(u'|').toStdString();
    EXPECT_EQ(box(screen, "mserial")->text(), s("1"));
    EXPECT_EQ(masterdata_test::count(conn(), s("sale_pas_doreh")), 2);
    EXPECT_EQ(conn().scalar(s("SELECT MAX(attach) FROM sale_pas_doreh")).toString(), s("سطر اول\nسطر دوم"));

    services::sale_book_pas_doreh book(session);
    book.findChild<widgets::jalali_date_edit*>(s("mdate1"))->set_date_text(s("1403/07/01"));
    book.findChild<widgets::jalali_date_edit*>(s("mdate2"))->set_date_text(s("1403/07/01"));
    EXPECT_EQ(run(book), std::optional<bool>(true));
    ASSERT_EQ(book.grid(1)->row_count(), 1);
    EXPECT_EQ(book.grid(1)->text(0, s("part_name")), s("كالا P1"));
    EXPECT_EQ(book.grid(1)->text(0, s("doreh")), s("ماهانه"));
}

// A plan is listed once per date. Back on the list from the plan chosen on its second row, the
// list stays on that row; a later plan is found forward from the current row.
TEST_P(service_screens_test, the_plan_list_walks_from_its_current_row_to_the_plan_shown) {
    services::sale_pas_doreh screen(session);
    const std::vector<std::vector<const char*>> plans = {{"1403/06/01", "1403/07/01"}, {"1403/06/05", "1403/07/05"}};
    for (const auto& dates : plans) {
        screen.button("m_append")->click();
        choose(screen, "person_list", s("رضايي علي"));
        choose(screen, "part_list", s("كالا P1"));
        for (const char* date : dates) grid(screen, "SSDBGrid1")->add_row({s(date)});
        screen.button("m_update")->click();
    }
    ASSERT_TRUE(said.messages.isEmpty()) << said.messages.join(u'|').toStdString();
    screen.run_search();
    auto* list = screen.search_list();
    ASSERT_EQ(list->row_count(), 4) << said.messages.join(u'|').toStdString();
    auto* tabs = screen.findChild<QTabWidget*>(s("SSTab1"));
    ASSERT_NE(tabs, nullptr);
    const int list_tab = tabs->indexOf(list->parentWidget());
    ASSERT_GT(list_tab, 0);
    struct walk_case {
        int chosen, shown_from;  // the row opened, then the row the list stands on when it comes back
        const char* serial;
        int back_on;
    };
    // Plan 1 opened from its second row; then plan 2 opened from its second row while the list
    // stood on plan 1's first row: forward, the walk meets plan 2's first row.
    const walk_case cases[] = {{1, 1, "1", 1}, {3, 0, "2", 2}};
    for (const walk_case& c : cases) {
        SCOPED_TRACE(c.chosen);
        tabs->setCurrentIndex(list_tab);
        list->set_current(c.chosen, s("serial"));
        tabs->setCurrentIndex(0);
        EXPECT_EQ(box(screen, "mserial")->text(), s(c.serial));
        list->set_current(c.shown_from, s("serial"));
        tabs->setCurrentIndex(list_tab);
        EXPECT_EQ(list->current_row(), c.back_on);
    }
}

// The plan search takes the requester and the item last chosen from their lists: a listed name
// typed by hand is refused. Its item list follows a change made elsewhere, in name order.
TEST_P(service_screens_test, the_plan_search_takes_only_chosen_entries_and_follows_new_items) {
    conn().exec(s("INSERT INTO file_person (serial, name, family, laghab, no_person, company) "
                  "VALUES ('16', 'حسن', 'كريمي', '', 1, 1)"));
    services::sale_pas_doreh screen(session);
    screen.button("m_append")->click();
    choose(screen, "person_list", s("رضايي علي"));
    choose(screen, "part_list", s("كالا P1"));
    pick_text(screen, "mkhadamat", s("تعمير"));
    grid(screen, "SSDBGrid1")->add_row({s("1403/06/01")});
    screen.button("m_update")->click();
    ASSERT_TRUE(said.messages.isEmpty()) << said.messages.join(u'|').toStdString();

    auto* items = screen.findChild<widgets::lookup_combo*>(s("part_list1"));
    ASSERT_NE(items, nullptr);
    masterdata_test::add_item(conn(), s("P0"), s("ياقوت"));
    masterdata_test::add_item(conn(), s("P9"), s("الف"));
    conn().exec(s("UPDATE stock_part SET active = 1, active_sale = 1"));
    update_tables_status(conn(), s("stock_part"), 1);
    emit items->opened();
    QStringList names;
    for (int i = 0; i < items->rows().record_count(); ++i) names << items->rows().value_at(i, s("name")).toString();
    EXPECT_EQ(names, (QStringList{s("الف"), s("كالا P1"), s("كالا P2"), s("ياقوت")}));

    struct leave_case {
        const char *list, *typed;
        bool passes;
    };
    const leave_case cases[] = {
        {"person_list1", "رضايي علي", false}, {"part_list1", "كالا P1", false}, {"person_list1", "", true}};
    for (const leave_case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + ": " + c.typed);
        auto* list = screen.findChild<widgets::lookup_combo*>(QString::fromLatin1(c.list));
        ASSERT_NE(list, nullptr);
        said.messages.clear();
        list->setEditText(s(c.typed));
        EXPECT_EQ(list->leave(), c.passes);
        EXPECT_EQ(said.messages.size(), c.passes ? 0 : 1);
    }
    // Chosen, the other requester finds nothing; the item typed again over its choice passes.
    choose(screen, "person_list1", s("كريمي حسن"));
    choose(screen, "part_list1", s("كالا P1"));
    items->setEditText(s("كالا P1"));
    EXPECT_TRUE(items->leave());
    screen.run_search();
    EXPECT_EQ(screen.search_list()->row_count(), 0) << said.messages.join(u'|').toStdString();
    choose(screen, "person_list1", s("رضايي علي"));
    screen.run_search();
    ASSERT_EQ(screen.search_list()->row_count(), 1) << said.messages.join(u'|').toStdString();
    EXPECT_EQ(box(screen, "mserial1")->maxLength(), 5);
}

// A book keeps the company's period setting read at its opening: Clear sets that period again.
TEST_P(service_screens_test, a_book_clears_to_the_period_of_the_setting_read_at_opening) {
    services::sale_pas_doreh screen(session);
    for (const char* date : {"1403/06/01", "1403/08/01"}) {
        screen.button("m_append")->click();
        choose(screen, "person_list", s("رضايي علي"));
        choose(screen, "part_list", s("كالا P1"));
        grid(screen, "SSDBGrid1")->add_row({s(date)});
        screen.button("m_update")->click();
    }
    ASSERT_TRUE(said.messages.isEmpty()) << said.messages.join(u'|').toStdString();
    conn().exec(s("INSERT INTO sale_setup (company, date_report) VALUES (1, 2)"));
    services::sale_book_pas_doreh book(session);
    auto* from = book.findChild<widgets::jalali_date_edit*>(s("mdate1"));
    EXPECT_EQ(from->date_text(), s("1403/08/01"));
    conn().exec(s("UPDATE sale_setup SET date_report = 1"));
    from->set_date_text(s("1403/07/07"));
    book.findChild<QPushButton*>(s("m_undo"))->click();
    EXPECT_EQ(from->date_text(), s("1403/08/01"));
}

TEST_P(service_screens_test, technicians_saved_whole_and_picture_printed_in_shape) {
    services::sale_pas_person list(session);
    auto* g = grid(list, "SSDBGrid1");
    g->add_row({s("رضا")});
    g->add_row({s("رضا")});
    list.save();
    EXPECT_EQ(said.messages.back(), s(" نام تکراري وارد شده است ..... ذخيره امكان پذير نيست "));
    g->set_text(1, s("person_name"), s(" حسن "));
    g->add_row({QString()});
    g->add_row({s("احمد")});
    list.save();
    EXPECT_EQ(said.notices.back(), s(" ذخيره شد "));
    EXPECT_EQ(masterdata_test::count(conn(), s("sale_pas_person")), 3);
    // The list stays as typed, unsorted, its blanks and its empty row kept; stored trimmed.
    ASSERT_EQ(g->row_count(), 4);
    const QStringList typed{s("رضا"), s(" حسن "), QString(), s("احمد")};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(g->text(r, s("person_name")), typed[r]) << r;
    EXPECT_EQ(masterdata_test::count(conn(), s("sale_pas_person"), s("person_name = 'حسن'")), 1);
    // A second save of the same screen is not taken for someone else's change.
    said.messages.clear();
    said.questions.clear();
    g->set_text(3, s("person_name"), s("محمد"));
    list.save();
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(u'|').toStdString();
    EXPECT_TRUE(said.questions.isEmpty()) << said.questions.join(u'|').toStdString();
    EXPECT_EQ(said.notices.back(), s(" ذخيره شد "));
    EXPECT_EQ(masterdata_test::count(conn(), s("sale_pas_person"), s("person_name = 'محمد'")), 1);

    // A wide picture prints in a box of its own shape, centred in the layout's picture box.
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const report::report_document doc = documents::render_picture(wide, session);
    ASSERT_EQ(doc.pages.size(), 1u);
    bool found = false;
    for (const report::page_item& it : doc.pages[0].items) {
        if (it.kind != report::item_kind::picture) continue;
        found = true;
        EXPECT_NEAR(double(it.box.width()) / it.box.height(), 4.0, 0.05);
    }
    EXPECT_TRUE(found);
}

ZAVLIN_BOTH_BACKENDS(service_screens_test);

}  // namespace
