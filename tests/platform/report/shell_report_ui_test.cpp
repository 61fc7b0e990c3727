/*
 * Tests the report windows by driving their real widgets: the printer settings screen, the save
 * and load dialogs, the viewer and the designer, together with the entries that save, export and
 * send a shown report. Questions and messages go to a recorder instead of message boxes, so no
 * test waits for a user and the texts can be compared. The settings tests need a database with a
 * general row for company 1; the others work on a rendered sample report in a temporary folder.
 * Widgets are found by object name, so renaming one breaks these tests.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/report/report_designer.h"
#include "platform/report/report_exports.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"
#include "sample_layouts.h"
#include "shell/report/designer_report.h"
#include "shell/report/load_report.h"
#include "shell/report/save_report.h"
#include "platform/widgets/button_pictures.h"
#include "shell/report/printer_driver.h"
#include "shell/report/printer_driver_rules.h"
#include "shell/report/printer_driver_store.h"
#include "shell/report/report_side.h"
#include "shell/report/viewer.h"
#include "test_db.h"

namespace {

// Stands in for the user. The callbacks hold a pointer to this object, so it must outlive each
// screen that got them and must not be moved. The answer is read when a question is asked, which
// lets a test change it between two saves of one screen.
struct answers {
    bool yes = true;
    QStringList asked, notices, errors;
    report_prompts prompts() {
        report_prompts p;
        p.ask = [this](const QString& q) {
            asked << q;
            return yes;
        };
        p.notice = [this](const QString& t) { notices << t; };
        p.error = [this](const QString& t) { errors << t; };
        return p;
    }
};

// Each test starts with a general row for its company and none for a single layout.
class printer_driver_screen : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        // A skip in the base set-up returns here like a normal end, so without this check the code
        // below would go on to use a connection that may not be there.
        if (IsSkipped()) return;
        conn().exec_script(
            QStringLiteral("CREATE TABLE \"printer_driver\" (\"printer_no_form\" int, \"printer_no_paper\" int, "
                           "\"printer_topmargin\" int, "
                           "\"printer_bottommargin\" int, \"printer_leftmargin\" int, \"printer_rightmargin\" int, "
                           "\"printer_height\" int, "
                           "\"printer_width\" int, \"report_name\" varchar(50) not null default '', \"carbar_name\" "
                           "varchar(50) not null "
                           "default '', \"print_date_time\" int, \"company\" smallint);\n"));
        print_settings general;
        // Only the orientation and the top margin are set; the other fields keep their defaults,
        // such as the left margin of 150 that a later test reads back. A top margin of 200 tells
        // this row from the defaults.
        general.no_form = 1;
        general.top_margin = 200;
        printer_driver_store::save_row(conn(), 1, QStringLiteral("main"), general);
        session.company = 1;
        session.layout_print_folder = dir.path();
    }
    // Gives null when no child has that name and type, so a renamed widget shows up as a crash
    // wherever the result is used unchecked.
    template <class T>
    T* child(QWidget& w, const char* name) {
        return w.findChild<T*>(QString::fromLatin1(name));
    }
    // A session of its own, not the shared one, so nothing has to be put back afterwards.
    session_state session;
    QTemporaryDir dir;
    answers a;
};

TEST_P(printer_driver_screen, layout_without_row_shows_the_general_row_and_saves_its_own) {
    // The screen takes its values when it is built: there is no row for this layout, so the
    // general one is shown along with a message saying so.
    printer_driver screen(conn(), session, QStringLiteral("sale_book_bazar_rep"), a.prompts());
    EXPECT_EQ(child<QLabel>(screen, "form_name")->text(), QStringLiteral("sale_book_bazar_rep"));
    EXPECT_EQ(child<QLabel>(screen, "Label9")->text(), printer_driver_rules::layout_without_row_message());
    // The layout's name stands under its caption.
    screen.show();
    // Positions are final only after the show and layout events have run, so they are handled
    // before the geometry is read.
    QCoreApplication::processEvents();
    const QRect caption = child<QLabel>(screen, "Label8")->geometry(), name = child<QLabel>(screen, "form_name")->geometry();
    EXPECT_GE(name.top(), caption.bottom());
    for (const char* name : {"ok", "anseraf"}) EXPECT_TRUE(child<QPushButton>(screen, name)->toolTip().isEmpty()) << name;
    EXPECT_EQ(child<QLineEdit>(screen, "m_top_margin")->text(), QStringLiteral("200"));
    // The first option stands for form 1, the second for form 2.
    EXPECT_TRUE(child<QRadioButton>(screen, "ssOption1")->isChecked());
    EXPECT_EQ(child<QComboBox>(screen, "list_paper_size")->currentText(), QStringLiteral("A4, 210 x 297 mm"));

    child<QLineEdit>(screen, "m_top_margin")->setText(QStringLiteral("12.5"));
    child<QRadioButton>(screen, "ssOption2")->setChecked(true);
    // Ticking this box stores hide_date_time = 1, so a tick means that date and time are left out.
    child<QCheckBox>(screen, "m_print_date_time")->setChecked(true);
    a.yes = false;
    EXPECT_FALSE(screen.save());  // the question answered no: nothing written
    EXPECT_FALSE(printer_driver_store::read_row(conn(), 1, QStringLiteral("sale_book_bazar_rep")).has_value());
    a.yes = true;
    EXPECT_TRUE(screen.save());
    // The question asked for a layout is the one built with false.
    EXPECT_EQ(a.asked.last(), printer_driver_rules::save_question(false));
    auto row = printer_driver_store::read_row(conn(), 1, QStringLiteral("sale_book_bazar_rep"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->top_margin, 12);  // halves to even
    EXPECT_EQ(row->no_form, 2);
    EXPECT_EQ(row->hide_date_time, 1);
    // A save updates the session along with the table, so the next print sees the new margin
    // without reading the row again.
    EXPECT_EQ(session.print_topmargin, 12);
    // The general row was the source of the shown values but must not be the target of the save.
    EXPECT_EQ(printer_driver_store::read_row(conn(), 1, QStringLiteral("main"))->top_margin, 200);
}

TEST_P(printer_driver_screen, general_row_when_no_layout_is_active_and_the_layout_file_button) {
    QFile f(QDir(dir.path()).filePath(QStringLiteral("sale_list_REP.rpx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An empty file will do, as it is never read as a layout here; f keeps its name after closing,
    // so the check at the end can ask whether the file still exists.
    f.close();
    {
        // The name lacks the "_rep" ending, so no layout is active and the screen edits the
        // general row.
        printer_driver screen(conn(), session, QStringLiteral("sale_sanad"), a.prompts());
        EXPECT_EQ(child<QLabel>(screen, "Label9")->text(), printer_driver_rules::general_row_message());
        screen.delete_layout();  // no layout active: nothing
        EXPECT_TRUE(a.notices.isEmpty());
        child<QLineEdit>(screen, "m_left_margin")->setText(QStringLiteral("333"));
        screen.cancel();  // closing copies into the session fields without writing
        EXPECT_EQ(session.print_leftmargin, 333);
        // Still the default of 150: the 333 reached the session but not the table.
        EXPECT_EQ(printer_driver_store::read_row(conn(), 1, QStringLiteral("main"))->left_margin, 150);
    }
    printer_driver screen(conn(), session, QStringLiteral("sale_list_REP"), a.prompts());
    screen.delete_layout();
    EXPECT_EQ(a.notices, QStringList({QStringLiteral(" حذف شد ")}));
    EXPECT_FALSE(f.exists());
}

// Failures of the database take another way than the screen's own messages, and the user must not
// lose what was typed.
TEST_P(printer_driver_screen, a_failed_save_goes_to_the_standard_handler_and_the_screen_stays) {
    // Declared before the screen so that it is there to record the error when the save fails.
    scripted_prompts standard;
    printer_driver screen(conn(), session, QStringLiteral("sale_book_bazar_rep"), a.prompts());
    screen.show();
    // Dropped after the screen is built, because building it reads the table. The answer is yes by
    // default, so the save gets past the question and fails on the write.
    conn().exec_script(QStringLiteral("DROP TABLE \"printer_driver\";\n"));
    EXPECT_FALSE(screen.save());
    EXPECT_EQ(standard.errors, QStringList{QStringLiteral("printer_driver.ok")});
    EXPECT_TRUE(a.errors.isEmpty());
    EXPECT_TRUE(screen.isVisible());
}

// A QComboBox normally moves its selection on keys and the wheel, so a user could change the paper
// without noticing; here none of them may have an effect.
TEST_P(printer_driver_screen, the_paper_list_changes_only_by_a_pick_and_the_buttons_are_pictures) {
    printer_driver screen(conn(), session, QStringLiteral("sale_book_bazar_rep"), a.prompts());
    screen.show();
    auto* paper = child<QComboBox>(screen, "list_paper_size");
    paper->setFocus();
    const int shown = paper->currentIndex();
    ASSERT_EQ(paper->currentText(), QStringLiteral("A4, 210 x 297 mm"));
    // A typed letter, the arrows and a wheel turn leave the paper as it stands.
    const std::pair<int, const char*> keys[] = {{Qt::Key_L, "L"}, {Qt::Key_Down, ""}, {Qt::Key_Up, ""}, {Qt::Key_End, ""}};
    for (const auto& [key, text] : keys) {
        // Events are sent straight to the list, so the result doesn't depend on the test window
        // really having the keyboard.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QCoreApplication::sendEvent(paper, &press);
    }
    // An angle of -120 is one notch of the wheel, turned down.
    QWheelEvent wheel(QPointF(5, 5), paper->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(paper, &wheel);
    EXPECT_EQ(paper->currentIndex(), shown);
    // A second proof by way of the session: paper 9 is the A4 entry shown at the start.
    screen.cancel();  // the close copies the paper into the session fields
    EXPECT_EQ(session.print_no_paper, 9);

    printer_driver again(conn(), session, QStringLiteral("sale_book_bazar_rep"), a.prompts());
    // Both buttons take their picture from the same list, called "ok", and differ by number alone.
    const std::pair<const char*, int> buttons[] = {{"ok", 1}, {"anseraf", 2}};
    for (const auto& [name, number] : buttons) {
        auto* b = child<QPushButton>(again, name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->text().isEmpty()) << name << " shows " << b->text().toStdString();
        EXPECT_FALSE(b->icon().isNull()) << name;
        EXPECT_EQ(widgets::shown_list_picture(b).list, QStringLiteral("ok")) << name;
        EXPECT_EQ(widgets::shown_list_picture(b).number, number) << name;
    }
}

// Without an instantiation the TEST_P cases of this fixture would not run.
ZAVLIN_BOTH_BACKENDS(printer_driver_screen);

// Holds what a shown report offers its side buttons: a preview, the folders and the recording
// prompts, all in one context that a test may adjust before a call.
class report_side_test : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("export"));
        report::report_run run(list_layout());
        // 60 rows of 345 twips take 20700, more than one A4 page can hold, so page counts compared
        // later are greater than 1.
        run.set_data(list_rows(60));
        preview = std::make_unique<report::report_preview>(run.render());
        c.export_folder = QDir(dir.path()).filePath(QStringLiteral("export"));
        c.program_folder = dir.path();
        c.prompts = a.prompts();
    }
    QTemporaryDir dir;
    std::unique_ptr<report::report_preview> preview;
    report_side::context c;
    answers a;
};

// Goes the whole way from preview to file to viewer. The viewer is given a file name and nothing
// else, so its pages can't come from running the report again.
TEST_F(report_side_test, saved_report_opens_in_the_viewer_without_running_the_report) {
    // Takes the place of the name dialog: it receives the layout's name as a proposal, and what it
    // returns becomes the file name.
    c.confirm_name = [](const QString& proposed) {
        EXPECT_EQ(proposed, QStringLiteral("sample_list_REP"));
        return QStringLiteral("فروش آذر");
    };
    ASSERT_TRUE(report_side::save_entry(preview.get(), c));
    ASSERT_EQ(a.notices.size(), 1) << a.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(a.notices[0].endsWith(QStringLiteral("فروش آذر.RDF  ايجاد گرديد ")));

    load_report list(c.export_folder);
    viewer v(a.prompts());
    // The list doesn't know the viewer; this signal, which carries the chosen file, is their one
    // link. It must be connected before anything is opened.
    QObject::connect(&list, &load_report::open_requested, &v, &viewer::set_document_file);
    list.open_chosen();  // nothing chosen: nothing happens
    EXPECT_EQ(v.pages()->page_count(), 0);
    // Shown, the list takes the focus and makes its first entry current, unchosen: still nothing.
    auto* files = list.findChild<QListWidget*>(QStringLiteral("list_File"));
    ASSERT_NE(files, nullptr);
    list.show();
    list.activateWindow();
    files->setFocus(Qt::TabFocusReason);
    // Sent by hand because a test window may never be given the focus by the system, and it is
    // this event that makes the first entry current.
    QFocusEvent focus_in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(files, &focus_in);
    // An entry is current now, yet opening still does nothing: the list must go by what was chosen
    // and not by the current item.
    ASSERT_NE(files->currentItem(), nullptr);
    list.open_chosen();
    EXPECT_EQ(v.pages()->page_count(), 0);
    list.hide();
    list.choose(QStringLiteral("فروش آذر.RDF"));
    list.open_chosen();
    EXPECT_EQ(v.pages()->page_count(), preview->page_count());
    EXPECT_EQ(v.pages()->objectName(), QStringLiteral("ARViewer21"));

    // A screen that is not a printed report is left alone.
    QWidget screen;
    // A name without the "_rep" ending; both entries must return false for it.
    screen.setObjectName(QStringLiteral("sale_sanad"));
    EXPECT_FALSE(report_side::save_entry(&screen, c));
    EXPECT_FALSE(report_side::export_entry(QStringLiteral("HTML"), &screen, dir.path(), c));
}

TEST_F(report_side_test, save_and_load_dialogs_show_their_buttons_as_pictures_alone) {
    save_report save(QStringLiteral("sample_list_REP"));
    load_report load(c.export_folder);
    // Both dialogs are cast to QWidget so that one loop can check them; the object name in the
    // messages tells which of the two failed.
    for (QWidget* dialog : {static_cast<QWidget*>(&save), static_cast<QWidget*>(&load)}) {
        const std::pair<const char*, int> buttons[] = {{"ok", 1}, {"anseraf", 2}};
        for (const auto& [name, number] : buttons) {
            const std::string at = dialog->objectName().toStdString() + " " + name;
            auto* b = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_NE(b, nullptr) << at;
            EXPECT_TRUE(b->text().isEmpty()) << at << " shows " << b->text().toStdString();
            EXPECT_TRUE(b->toolTip().isEmpty()) << at;
            EXPECT_EQ(widgets::shown_list_picture(b).list, QStringLiteral("ok")) << at;
            EXPECT_EQ(widgets::shown_list_picture(b).number, number) << at;
        }
    }
}

// No confirm_name is set here: an export takes the layout's name for its file without asking.
TEST_F(report_side_test, exports_and_the_automation_refusal) {
    const QString dest = QDir(dir.path()).filePath(QStringLiteral("picked"));
    QDir().mkpath(dest);
    ASSERT_TRUE(report_side::export_entry(QStringLiteral("Text"), preview.get(), dest, c));
    EXPECT_TRUE(QFile::exists(QDir(dest).filePath(QStringLiteral("sample_list_REP.txt"))));
    c.user_name = QStringLiteral("مريم");
    // The return value is true even though the hand-over is refused; the refusal shows in the
    // error text, which names the user.
    EXPECT_TRUE(report_side::send_entry(preview.get(), c));  // no connection: not a member
    EXPECT_EQ(a.errors.last(), QStringLiteral(" امکان انتقال وجود ندارد ... کاربر مريم عضو اتوماسيون اداري نميباشد "));
}

TEST_F(report_side_test, designer_screen_opens_the_file_with_its_name_as_caption) {
    QString file = QDir(dir.path()).filePath(QStringLiteral("sale_sanad_num25_REP.rpx"));
    report::layout l = list_layout();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The smallest design needed here: one empty detail section. Its inner name, "x", differs from
    // the file name, so the caption check shows which of the two is used. The file is closed
    // before the designer opens it so that the text is on disk.
    f.write("<layout name=\"x\"><section kind=\"detail\" height=\"300\"/></layout>");
    f.close();
    designer_report d(file, a.prompts());
    EXPECT_TRUE(d.loaded());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("sale_sanad_num25_REP.rpx"));
    // Makes a real change, so that the save has something to write.
    d.designer()->add_control(report::control_kind::label);
    EXPECT_TRUE(d.designer()->save());
    // Adding a control says nothing and the save says so once.
    EXPECT_EQ(a.notices.size(), 1);
}

}  // namespace
