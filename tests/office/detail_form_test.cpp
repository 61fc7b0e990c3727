// The detail forms driven offscreen on SQLite and PostgreSQL: each opens from a cartable row
// through the screen registry and fits the screen; an internal letter shows its pages, history
// marks and the seen and stated boxes' rule, takes a drawn signature note and is answered; an
// item opened from the sent items is only shown; a payslip from the substitute's items is
// marked seen and cannot be saved; the record button opens the recorder.

#include <cstdlib>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "../masterdata/masterdata_fixture.h"
#include "../library/ui_test_support.h"
#include "library/cartable_link.h"
#include "library/screen_registry.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "office/details/detail_form.h"
#include "office/details/note_dialogs.h"
#include "office/office_screens.h"
#include "office/payam.h"
#include "office/referral_grid.h"
#include "office_fixture.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/picture_panel.h"
#include "test_db.h"

using masterdata_test::count;
using office_test::receiver;
using office_test::sender;

namespace {

// Persian literals in this source are UTF-8 bytes, so fromUtf8 is needed for them; fromLatin1
// would turn each byte into its own character.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Makes a plain grey page in memory. Callers vary the width, so a test can tell from the shown
// image's width which page is on view.
QByteArray png(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "PNG");
    return bytes;
}

// Gives each test a database with the office tables, a session for the receiving user and prompts
// that are recorded instead of shown. The session is global state that points at this fixture's
// connection, so it has to be set before a form opens and cleared before the connection goes.
class detail_form_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A return inside the base SetUp does not stop this one, so a skipped or failed backend
        // has to be checked here, before conn() is used.
        if (IsSkipped() || HasFatalFailure()) return;
        office_test::prepare(conn());
        QStringList more{QStringLiteral("dabir_sanad"), QStringLiteral("data_wav"),        QStringLiteral("data_sign"),
                         QStringLiteral("pictures"),    QStringLiteral("dabir_auto_email"), QStringLiteral("dabir_auto_fax"),
                         QStringLiteral("file_person")};
        // Leaves only the tables that do not exist yet, so that create_tables is not asked to make
        // one twice.
        more.removeIf([this](const QString& t) { return conn().table_exists(t); });
        masterdata_test::create_tables(conn(), more);
        session_state& s = current_session();
        // A plain pointer without ownership; TearDown sets it back to null while the connection
        // still exists.
        s.conn = &conn();
        s.company = 1;
        s.today = QStringLiteral("1403/05/20");
        // The tests address their inbox rows to this same receiver, which makes them the current
        // user's own items.
        s.user_name = receiver;
        s.user_serial = 2;
        // Program files and grid layouts both go to the test database's folder; the first test
        // looks for a written layout there.
        s.program_folder = database().folder();
        s.layout_report_folder = database().folder();
        // Must come before open(), which creates the forms by name through the screen registry.
        office::register_office_screens();
    }
    // A recorded error fails the test even when its own checks passed. A test that provokes an
    // error on purpose has to clear said.errors before it ends.
    void TearDown() override {
        EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QStringLiteral(" | ")).toStdString();
        // Windows are closed while the session still has its connection, since closing a form may
        // still run code that uses it.
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        current_session().conn = nullptr;
        test_db::backend_test::TearDown();
    }
    // The form of `screen` as the cartable opens it for a row.
    std::unique_ptr<office::detail_form> open(const char* screen, int kind, qint64 sanad, qint64 inbox, int radif,
                                              bool answerable = true, bool substitute = false) {
        // The order here is inbox, then item number, the reverse of this method's own parameters;
        // both are qint64, so a swap would compile. The subject and the sender carry surrounding
        // blanks, as padded database text would.
        cartable_link::item item{inbox, sanad, radif, kind, {}, u(" موضوع "), sender + QStringLiteral(" "), answerable,
                                 substitute};
        // create() takes only the screen name, so the row has to be handed over first for the new
        // form to find it.
        cartable_link::hand_over(item);
        auto* w = screen_registry::create(QString::fromLatin1(screen));
        auto* f = qobject_cast<office::detail_form*>(w);
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros cannot be used in a
        // function that returns a value. On a wrong screen the caller gets a null pointer and must
        // check it.
        EXPECT_NE(f, nullptr) << screen;
        return std::unique_ptr<office::detail_form>(f);
    }
    // Stores letter 125 with three pages, an answered referral (radif 0, inbox 400) and an open
    // one to the current user (radif 1, inbox 500). Tests that use it open the form with 125, 500
    // and radif 1 to land on the open referral.
    void letter_with_pages() {
        conn().exec(QStringLiteral("INSERT INTO dabir_sanad (daftar_num, no_sanad, company, mozoh) VALUES (125, 3, 1, 'قرارداد')"));
        // The pages come out 41, 42 and 43 pixels wide, so a width of 43 means page 3.
        for (int p = 1; p <= 3; ++p)
            conn().exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif, picture) VALUES (1, 125, 24, ?, ?)"),
                        {p, png(40 + p, 30)});
        conn().exec(QStringLiteral("INSERT INTO dabir_arja_int (daftar_num, radif, company, mahal, faras, pasokh, inbox) VALUES "
                                   "(125, 0, 1, 'x', ?, 'ok', 400), (125, 1, 1, ?, ?, '', 500)"),
                    {sender, receiver, sender});
        // The recording belongs to radif 0 only, so just the first of the two history rows may
        // show a sound mark.
        conn().exec(QStringLiteral("INSERT INTO data_wav (company, sanad, no_sanad, \"no\", radif, data) VALUES (1, 125, 3, 2, 0, ?)"),
                    {QByteArray("RIFF")});
        office_test::add_inbox(conn(), 500, QStringLiteral("1403/05/20"), receiver, sender, QStringLiteral("3"), {}, 125);
    }
    // Collects the notices and errors raised while a test runs. The lists keep growing, so tests
    // clear them between steps that are checked separately.
    scripted_prompts said;
};

TEST_P(detail_form_test, every_detail_form_opens_from_its_row_and_fits_the_screen) {
    struct row {
        const char* screen;
        int kind;
        // Compared letter for letter and in tab order, so renaming or moving a tab in a form means
        // changing this table as well.
        QStringList tabs;
    };
    const std::vector<row> rows{
        {"dabir_auto_sanad_nameh_int_arja", 3, {"Basic Information", "Pictures", "Attachment", "Other References", "Other Copys"}},
        {"dabir_auto_sanad_nameh_int_copy", 3, {"Basic Information", "Pictures", "Attachment", "Other References", "Other Copys"}},
        {"dabir_auto_sanad_nameh_in", 1, {"Basic Information", "Pictures", "Attachment", "Other Refrences"}},
        {"dabir_auto_sanad_nameh_out", 2, {"Basic Information", "Pictures", "Attachment"}},
        {"dabir_auto_sanad_nameh", 12, {"Basic Information", "The Letter", "Other References"}},
        {"dabir_auto_sanad_car", 5, {"Request", "Attachment", "Pictures", "Other References"}},
        {"dabir_auto_sanad_baygan", 4, {"Basic Information", "Attachment", "Pictures", "Other References"}},
        {"dabir_auto_sanad_email", 10, {"Basic Information", "Emails", "Other References"}},
        {"dabir_auto_sanad_fax", 6, {"Basic Information", "Faxs", "Other References"}},
        {"dabir_auto_sanad_fish", 11, {u("تصوير فيش حقوق")}},
    };
    for (const row& r : rows) {
        auto f = open(r.screen, r.kind, 1, 1, 0);
        ASSERT_TRUE(f);
        auto* tabs = f->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        ASSERT_NE(tabs, nullptr);
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i) captions << tabs->tabText(i);
        EXPECT_EQ(captions, r.tabs) << r.screen;
        // Takes the larger of the two hints in each direction, because a layout can demand more
        // than the preferred size.
        const QSize hint = f->sizeHint().expandedTo(f->minimumSizeHint());
        EXPECT_LE(hint.width(), 1600) << r.screen;
        EXPECT_LE(hint.height(), 1000) << r.screen;
        EXPECT_TRUE(f->windowTitle().contains(u("اتوماسيون اداري"))) << r.screen;
    }
    // Opening wrote one seen row for each form but the payslip.
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = ?"), {u("رويت")}), 9);
    // The grid layouts were written for the next opening.
    EXPECT_TRUE(QFile::exists(database().folder() + QStringLiteral("/dabir_auto_sanad_nameh_int_arja2.grd")));
}

// Without its letter row the internal copy form looks up the marks of the referral rows under
// the empty letter number, and those of the copy rows under the item number.
TEST_P(detail_form_test, the_copy_form_without_its_letter_marks_its_copy_rows_under_the_item) {
    // No dabir_sanad row is stored for 126, and that is what leaves the letter number empty. The
    // referral and the copy both have radif 0, so only the way the mark is looked up can make the
    // two rows differ.
    conn().exec(QStringLiteral("INSERT INTO dabir_arja_int (daftar_num, radif, company, mahal, faras, pasokh, inbox) VALUES "
                               "(126, 0, 1, 'x', ?, 'ok', 400)"),
                {sender});
    conn().exec(QStringLiteral("INSERT INTO dabir_copy_int (daftar_num, radif, company, mahal, faras, pasokh, inbox) VALUES "
                               "(126, 0, 1, ?, ?, '', 500)"),
                {receiver, sender});
    // Recordings are stored under both numbers. In the letter test number 2 marks a referral row,
    // so the blank referral mark below comes from the empty letter number and not from a recording
    // that was never stored.
    for (const int no : {2, 3})
        conn().exec(QStringLiteral("INSERT INTO data_wav (company, sanad, no_sanad, \"no\", radif, data) VALUES (1, 126, 3, ?, 0, ?)"),
                    {no, QByteArray("RIFF")});
    auto f = open("dabir_auto_sanad_nameh_int_copy", 3, 126, 500, 0);
    auto* referrals = f->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid2"));
    auto* copies = f->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
    ASSERT_EQ(referrals->row_count(), 1);
    ASSERT_EQ(copies->row_count(), 1);
    EXPECT_EQ(referrals->text(0, QStringLiteral("sound")), QString());
    EXPECT_EQ(copies->text(0, QStringLiteral("sound")), u("دارد"));
}

TEST_P(detail_form_test, a_letter_shows_its_pages_and_marks_takes_a_drawn_note_and_is_answered) {
    letter_with_pages();
    qint64 told = 0;
    // The listener is global and holds a reference to the local variable told, so it has to be
    // removed before this test returns.
    cartable_link::set_answer_listener([&told](qint64 inbox, const QString&) { told = inbox; });
    auto f = open("dabir_auto_sanad_nameh_int_arja", 3, 125, 500, 1);
    auto* counter = f->findChild<QLineEdit*>(QStringLiteral("picture_situation"));
    auto* viewer = f->findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit1"));
    // The form opens on the first page by itself, without a call to next_page.
    EXPECT_EQ(counter->text(), u("1 از 3"));
    EXPECT_EQ(viewer->image().width(), 41);
    // Stepping back from the first page changes nothing; it neither wraps round to page 3 nor goes
    // to 0.
    f->previous_page();
    EXPECT_EQ(f->shown_page(), 1);
    f->next_page();
    f->next_page();
    EXPECT_EQ(f->shown_page(), 3);
    EXPECT_EQ(viewer->image().width(), 43);
    // The same holds at the other end: a step past page 3 leaves the page and the counter as they
    // were.
    f->next_page();
    EXPECT_EQ(counter->text(), u("3 از 3"));
    f->previous_page();
    EXPECT_EQ(counter->text(), u("2 از 3"));

    auto* history = f->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid2"));
    ASSERT_EQ(history->row_count(), 2);
    EXPECT_EQ(history->text(0, QStringLiteral("sound")), u("دارد"));
    EXPECT_EQ(history->text(1, QStringLiteral("sound")), QString());

    // The seen and stated boxes: a typed answer is never overwritten.
    auto* answer = f->findChild<QPlainTextEdit*>(QStringLiteral("mpasokh"));
    auto* roat = f->findChild<QCheckBox*>(QStringLiteral("roat"));
    auto* bayan = f->findChild<QCheckBox*>(QStringLiteral("bayan"));
    // Ticking a box on an empty answer writes that box's standard sentence.
    roat->click();
    EXPECT_EQ(answer->toPlainText(), u("رويت شد"));
    // The text now in the field is the other box's standard sentence, not a typed one, so it may
    // be replaced. The two boxes also exclude each other, so roat loses its tick.
    bayan->click();
    EXPECT_EQ(answer->toPlainText(), u("بيان شد"));
    EXPECT_FALSE(roat->isChecked());
    // The second click takes the tick away and with it the sentence the box had written.
    bayan->click();
    EXPECT_EQ(answer->toPlainText(), QString());
    answer->setPlainText(u("بررسي شود"));
    roat->click();
    EXPECT_EQ(answer->toPlainText(), u("بررسي شود"));

    // A note drawn on the pad is saved as a bitmap in the automation folder and goes with the answer.
    office::signature_pad pad;
    auto* area = pad.area();
    // One stroke from (10, 10) to (60, 40), sent straight to the drawing area as press, move and
    // release.
    for (auto [type, at] : {std::pair{QEvent::MouseButtonPress, QPointF(10, 10)}, std::pair{QEvent::MouseMove, QPointF(60, 40)},
                            std::pair{QEvent::MouseButtonRelease, QPointF(60, 40)}}) {
        // The last but one argument tells which buttons are held after the event, so the release
        // reports none while the press and the move still report the left one.
        QMouseEvent e(type, at, area->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &e);
    }
    // The middle of the stroke is ((10+60)/2, (10+40)/2) = (35, 25). A coloured pixel there shows
    // that the points were joined by a line and not just dotted at the ends.
    EXPECT_NE(area->image().pixel(35, 25), QColor(Qt::white).rgb());
    // The file must be written before result() is asked for its path.
    ASSERT_TRUE(pad.save());
    const QString drawn = pad.result();
    EXPECT_TRUE(drawn.endsWith(QStringLiteral(".bmp")));
    EXPECT_TRUE(QFile::exists(drawn));
    // Only the second path is given, the drawing's; the first stays empty, so this answer carries
    // one note.
    f->set_note_paths({}, drawn);
    EXPECT_TRUE(f->save());
    // The listener receives the inbox serial, not the letter number 125, so the cartable can find
    // the row that was answered.
    EXPECT_EQ(told, 500);
    EXPECT_FALSE(QFile::exists(drawn));  // deleted once stored
    // The drawing is filed under letter 125 and radif 1, the referral being answered, with the
    // same 3 and 2 that key the recording in letter_with_pages.
    const QByteArray stored =
        conn().scalar(QStringLiteral("SELECT data FROM data_sign WHERE sanad = 125 AND no_sanad = 3 AND \"no\" = 2 AND radif = 1"))
            .toByteArray();
    QImage back;
    ASSERT_TRUE(back.loadFromData(stored));
    EXPECT_EQ(back.size(), office::signature_area::pad_size());
    // The typed sentence was stored, which shows again that the tick on roat did not replace it.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pasokh FROM dabir_inbox WHERE serial = 500")).toString(), u("بررسي شود"));
    cartable_link::set_answer_listener({});
}

// A letter draft's document is stored again with the answer even when the user never opened it:
// its row is replaced by a fresh copy of the same document.
// Stepping back onto a page that is gone keeps the page shown; a file copy asks for its folder
// before it finds the file not stored, and a cancelled folder says nothing.
TEST_P(detail_form_test, a_missing_page_keeps_the_shown_one_and_a_copy_asks_its_folder_first) {
    letter_with_pages();
    // The file has a row and a name but no content: the grid can list it, while a copy finds
    // nothing to write.
    conn().exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data, path) VALUES (1, 125, 3, 0, ?, 'a.txt')"),
                {QByteArray()});
    auto f = open("dabir_auto_sanad_nameh_int_arja", 3, 125, 500, 1);
    auto* viewer = f->findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit1"));
    f->next_page();
    ASSERT_EQ(f->shown_page(), 2);
    // The page is removed while the form is open. That the step back then fails shows that pages
    // are read from the database when they are turned to, not all at opening.
    conn().exec(QStringLiteral("DELETE FROM pictures WHERE radif = 1"));
    f->previous_page();
    EXPECT_EQ(f->shown_page(), 2);
    // 42 is the width of page 2, so the picture stayed along with the page number.
    EXPECT_EQ(viewer->image().width(), 42);

    auto* files = f->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid10"));
    ASSERT_TRUE(files && files->row_count() == 1);
    const QModelIndex copy = files->model()->index(0, files->column_index(QStringLiteral("antaghal")));
    QTemporaryDir out;
    // The cancelled run comes first and must leave no notice; the accepted run then reaches the
    // missing content and reports it.
    for (const bool cancel : {true, false}) {
        said.notices.clear();
        // Has to be set before the click is sent, because the click does not return until the
        // folder dialog has closed.
        on_next_modal([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            if (!d) return;
            if (!cancel) {
                d->setDirectory(out.path());
                d->selectFile(out.path());
            }
            // Called by name because QFileDialog declares accept() protected.
            QMetaObject::invokeMethod(d, cancel ? "reject" : "accept", Qt::DirectConnection);
        }, 300);
        // Sends the grid's own signal in place of a mouse click on the copy cell.
        emit files->clicked(copy);
        if (cancel)
            EXPECT_TRUE(said.notices.isEmpty());
        else
            EXPECT_EQ(said.notices, QStringList{u(" اطلاعاتي در بانك اطلاعاتي ذخيره نگرديده است ")});
    }
}

// The workflow form's reply files are picked by the button of their path cell, never typed.
TEST_P(detail_form_test, a_reply_file_is_picked_by_its_path_cells_button) {
    auto f = open("dabir_auto_sanad_car", 5, 1, 1, 0);
    auto* files = f->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid10"));
    ASSERT_NE(files, nullptr);
    // There must be no separate button for choosing the file; the cell's own button is the only
    // way offered here.
    EXPECT_EQ(f->findChild<QPushButton*>(QStringLiteral("seek")), nullptr);
    // The cell needs a row to stand in, and the form may open with an empty grid.
    if (files->row_count() == 0) files->add_row({});
    QTemporaryDir dir;
    const QString picked = dir.filePath(QStringLiteral("reply.txt"));
    QFile out(picked);
    // The file must exist to be chosen, but it can stay empty, as only its path is compared.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.close();
    files->show();
    files->set_current(0, QStringLiteral("path"));
    files->edit(files->currentIndex());
    // indexWidget also returns an open cell editor, which is how the entry made by edit() is
    // reached.
    auto* entry = qobject_cast<QLineEdit*>(files->indexWidget(files->currentIndex()));
    ASSERT_NE(entry, nullptr);
    auto* button = entry->findChild<QAction*>(QStringLiteral("cell_button"));
    ASSERT_NE(button, nullptr);
    // A Latin letter, a Persian letter and a backslash, so the block on typing does not depend on
    // the kind of character.
    for (const QString& typed : {QStringLiteral("a"), u("ف"), QStringLiteral("\\")}) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(entry, &key);
    }
    EXPECT_EQ(entry->text(), QString());
    on_next_modal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        if (!d) return;
        accept_file_dialog(d, picked);
    }, 300);
    button->trigger();
    // The cell may hold the platform's own separators while QTemporaryDir gives forward slashes,
    // so they are made alike before comparing.
    EXPECT_EQ(QDir::fromNativeSeparators(files->text(0, QStringLiteral("path"))), picked);
}

// A file of the workflow item that cannot be read leaves the form open: opening it gives the
// standard error notice, copying it the copy's own message once the folder is chosen.
TEST_P(detail_form_test, an_item_file_that_cannot_be_read_is_told_and_the_workflow_form_stays_open) {
    // The 5 in no_sanad matches the kind the form is opened with, which ties the file to this
    // workflow item.
    conn().exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data, path) VALUES (1, 1, 5, 0, ?, 'a.txt')"),
                {QByteArray("text")});
    auto f = open("dabir_auto_sanad_car", 5, 1, 1, 0);
    f->show();
    auto* files = f->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid11"));
    ASSERT_TRUE(files && files->row_count() == 1);
    // Dropped only after the form has listed the file, so the row can still be clicked but reading
    // its content fails.
    conn().exec(QStringLiteral("DROP TABLE data_public"));
    QTemporaryDir out;
    // What each clicked column should lead to: the number of standard errors and the exact
    // notices.
    struct cell {
        const char* column;
        int errors;
        QStringList notices;
    };
    for (const cell& c : {cell{"run", 1, {}}, cell{"antaghal", 0, {u(" اشکالي در انتخاب محل کپي وجود دارد ")}}}) {
        said.errors.clear();
        said.notices.clear();
        // Only copying asks for a folder, so only that case prepares an answer. A handler left
        // over from the open case would wait for a dialog that does not come.
        if (c.notices.size() == 1)
            on_next_modal([&](QWidget* w) {
                if (auto* d = qobject_cast<QFileDialog*>(w)) accept_file_dialog(d, out.path());
            }, 300);
        emit files->clicked(files->model()->index(0, files->column_index(QString::fromLatin1(c.column))));
        EXPECT_EQ(said.errors.size(), c.errors) << c.column;
        EXPECT_EQ(said.notices, c.notices) << c.column;
        EXPECT_TRUE(f->isVisible()) << c.column;
    }
    // The errors were expected here; left in place they would fail the check in TearDown.
    said.errors.clear();
}

TEST_P(detail_form_test, a_letter_drafts_document_is_stored_again_with_an_answer_that_left_it_untouched) {
    // The referral and its document are stored under number 11, while the inbox row and the form
    // use kind 12. Both numbers are needed for the form to find the draft.
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, company, radif, \"no\", mahal, inbox) VALUES "
                               "(30, 1, 0, 11, ?, 900)"),
                {receiver});
    conn().exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data, path) VALUES "
                               "(1, 30, 11, 0, 'old body', 'x.ole')"));
    office_test::add_inbox(conn(), 900, QStringLiteral("1403/05/20"), receiver, sender, QStringLiteral("12"), {}, 30);
    auto f = open("dabir_auto_sanad_nameh", 12, 30, 900, 0);
    ASSERT_TRUE(f);
    // Only the answer is filled in; the document itself is not touched, which is the case under
    // test.
    f->findChild<QPlainTextEdit*>(QStringLiteral("mpasokh"))->setPlainText(u("تاييد"));
    EXPECT_TRUE(f->save());
    const db::row_set stored =
        conn().query(QStringLiteral("SELECT data, path FROM data_public WHERE company = 1 AND sanad = 30 AND no_sanad = 11"));
    // One row means the old one was replaced and not joined by a second.
    ASSERT_EQ(stored.record_count(), 1);
    EXPECT_EQ(stored.value_at(0, 0).toByteArray(), QByteArray("old body"));
    // The body is the same before and after, so the changed path is the proof that the row was
    // written anew. Trimming matters: padding alone would otherwise make the two names differ.
    EXPECT_NE(stored.value_at(0, 1).toString().trimmed(), QStringLiteral("x.ole"));
}

TEST_P(detail_form_test, an_item_from_the_sent_items_is_only_shown_and_a_payslip_from_the_substitute_is_marked_seen) {
    letter_with_pages();
    // An answer stored earlier, so the form has something to show although it cannot be changed.
    conn().exec(QStringLiteral("UPDATE dabir_inbox SET pasokh = 'قبلا' WHERE serial = 500"));
    auto f = open("dabir_auto_sanad_nameh_int_arja", 3, 125, 500, 1, false);
    EXPECT_FALSE(f->findChild<QPushButton*>(QStringLiteral("m_update"))->isEnabled());
    EXPECT_FALSE(f->findChild<QPushButton*>(QStringLiteral("record"))->isEnabled());
    // The signature button stays usable when saving and recording are not.
    EXPECT_TRUE(f->findChild<QPushButton*>(QStringLiteral("signature"))->isEnabled());
    EXPECT_EQ(f->findChild<QPlainTextEdit*>(QStringLiteral("mpasokh"))->toPlainText(), u("قبلا"));
    // The refusal sits in save() itself as well as in the disabled button, so a direct call is
    // turned down too.
    EXPECT_FALSE(f->save());

    // A payslip's image is filed under 14 although its form opens with kind 11; radif 2 has to
    // match the row opened below.
    conn().exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data, path) VALUES (1, 8, 14, 2, ?, 'f.tif')"),
                {png(20, 20)});
    auto slip = open("dabir_auto_sanad_fish", 11, 8, 700, 2, true, true);
    // On the payslip the bayan box goes with the seen sentence, whereas on the letter form roat
    // writes that sentence and bayan another.
    EXPECT_TRUE(slip->findChild<QCheckBox*>(QStringLiteral("bayan"))->isChecked());
    EXPECT_EQ(slip->findChild<QPlainTextEdit*>(QStringLiteral("mpasokh"))->toPlainText(), u("رويت شد"));
    EXPECT_FALSE(slip->findChild<QPushButton*>(QStringLiteral("m_update"))->isEnabled());
    EXPECT_TRUE(slip->findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit1"))->is_displayed());
    EXPECT_TRUE(said.notices.isEmpty());
    // Item 9 has no image row at all, which is told differently from an image that cannot be read.
    auto missing = open("dabir_auto_sanad_fish", 11, 9, 701, 0);
    // value(0) gives an empty string when there is no notice, so the check fails cleanly instead
    // of reading past the list.
    EXPECT_EQ(said.notices.value(0), u(" اطلاعاتي در بانك اطلاعاتي ذخيره نگرديده است "));
    // An image that cannot even be read says what one that cannot be shown says, and the
    // payslip can still be answered.
    said.notices.clear();
    // With the table renamed the query for the image fails outright, which an absent row would not
    // bring about.
    conn().exec(QStringLiteral("ALTER TABLE data_public RENAME TO data_public_away"));
    auto unreadable = open("dabir_auto_sanad_fish", 11, 8, 702, 2);
    // Put back right after opening, so later statements find the table again.
    conn().exec(QStringLiteral("ALTER TABLE data_public_away RENAME TO data_public"));
    EXPECT_EQ(said.notices, QStringList{u(" امكان نمايش تصوير وجود ندارد ")});
    // This payslip was opened as the user's own and not from the substitute's items, so it keeps
    // its save button.
    EXPECT_TRUE(unreadable->findChild<QPushButton*>(QStringLiteral("m_update"))->isEnabled());
}

// A form shows centred across, 1200 twips from the top; one enlarged past the screen (a high
// zoom factor) is fitted to the screen, so that its save button stays in reach.
TEST_P(detail_form_test, a_form_is_placed_below_the_top_and_fitted_to_the_screen_when_shown) {
    auto f = open("dabir_auto_sanad_car", 5, 1, 1, 0);
    ASSERT_TRUE(f);
    // The available area leaves out taskbars and the like, so a form inside it is not covered by
    // them.
    const QRect area = f->screen()->availableGeometry();
    // Without this the form's own minimum size could keep it from being shrunk to a small test
    // screen.
    f->setMinimumSize(0, 0);
    f->resize(area.width() * 2, area.height() * 2);
    f->show();
    QApplication::processEvents();
    // The frame geometry includes the title bar and borders, so the whole window has to fit and
    // not just its contents.
    EXPECT_TRUE(area.contains(f->frameGeometry())) << f->frameGeometry().width() << "x" << f->frameGeometry().height();
    f.reset();
    // A form that fits stands centred across, 1200 twips below the top of the free area.
    auto small = open("dabir_auto_sanad_car", 5, 1, 1, 0);
    ASSERT_TRUE(small);
    // Half the area each way leaves nothing to shrink, so only the placing is tested here.
    small->resize(area.width() / 2, area.height() / 2);
    small->show();
    QApplication::processEvents();
    const QRect placed = small->frameGeometry();
    // There are 1440 twips to an inch, so at 96 dots per inch the offset is 1200 * 96 / 1440 = 80
    // pixels. The screen's top is added because the free area need not begin at 0.
    EXPECT_EQ(placed.top(), area.top() + 1200 * small->logicalDpiY() / 1440);
    // One pixel of difference is allowed for rounding when a width is odd.
    EXPECT_LE(std::abs(placed.center().x() - area.center().x()), 1);
    small->close();
}

// The pictures come from the main window's image lists: the form's kind picture and its
// buttons'; on the note pad the save, close and clear buttons carry only theirs, and the pointer
// over the pad is a pencil whose tip is its hot spot.
TEST_P(detail_form_test, the_form_and_the_note_pad_show_the_pictures_of_the_image_lists) {
    auto f = open("dabir_auto_sanad_car", 5, 1, 1, 0);
    ASSERT_TRUE(f);
    auto* kind = f->findChild<QLabel*>(QStringLiteral("image_nameh"));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->property("image_list").toString(), QStringLiteral("automation"));
    EXPECT_EQ(kind->property("image_number").toInt(), 7) << "a work request";
    const struct {
        const char* button;
        const char* list;
        int number;
    } buttons[] = {{"m_update", "ImageList1", 21}, {"record", "record", 1}, {"signature", "record", 5},
                   {"play", "record", 4},          {"signature_view", "record", 6}};
    for (const auto& b : buttons) {
        auto* button = f->findChild<QPushButton*>(QString::fromLatin1(b.button));
        ASSERT_NE(button, nullptr) << b.button;
        const widgets::shown_picture shown = widgets::shown_list_picture(button);
        EXPECT_EQ(shown.list, QString::fromLatin1(b.list)) << b.button;
        EXPECT_EQ(shown.number, b.number) << b.button;
        // The list and number only say which picture is meant; the icon check shows that one was
        // really set.
        EXPECT_FALSE(button->icon().isNull()) << b.button;
    }

    office::signature_pad pad;
    const QCursor pointer = pad.area()->cursor();
    EXPECT_EQ(pointer.hotSpot(), QPoint(11, 20));
    EXPECT_EQ(pointer.pixmap().size(), QSize(32, 32));
    const struct {
        const char* button;
        const char* list;
        int number;
        const char* hint;
    } pad_buttons[] = {{"Command1", "ok", 1, "ذخيره"}, {"Command2", "ok", 2, "خروج"},
                       {"SSCommand7", "ImageList1", 7, "پاک نمودن يادداشت"}};
    for (const auto& b : pad_buttons) {
        auto* button = pad.findChild<QPushButton*>(QString::fromLatin1(b.button));
        ASSERT_NE(button, nullptr) << b.button;
        // With no caption, the tooltip checked next is the only wording the user gets for the
        // button.
        EXPECT_TRUE(button->text().isEmpty()) << b.button << " carries only its picture";
        EXPECT_EQ(button->toolTip(), u(b.hint)) << b.button;
        EXPECT_EQ(widgets::shown_list_picture(button).list, QString::fromLatin1(b.list)) << b.button;
        EXPECT_EQ(widgets::shown_list_picture(button).number, b.number) << b.button;
    }
    EXPECT_EQ(pad.findChild<QPushButton*>(QStringLiteral("SSCommand7"))->parentWidget()->objectName(),
              QStringLiteral("SSFrame3"));
}

// The record button opens the recorder whatever sound devices the computer has; a recording that
// cannot be made says so inside the recorder.
TEST_P(detail_form_test, the_record_button_opens_the_recorder_without_a_notice_of_its_own) {
    letter_with_pages();
    auto f = open("dabir_auto_sanad_nameh_int_arja", 3, 125, 500, 1);
    auto* record = f->findChild<QPushButton*>(QStringLiteral("record"));
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isEnabled());
    QString opened;
    // Notes which window opened and closes it at once; without the reject the click below would
    // not return.
    on_next_modal([&](QWidget* w) {
        opened = w->objectName();
        QMetaObject::invokeMethod(w, "reject", Qt::DirectConnection);
    }, 300);
    record->click();
    // The recorder is recognised by its object name, so a message box opening in its place would
    // fail here.
    EXPECT_EQ(opened, QStringLiteral("wav"));
    EXPECT_TRUE(said.notices.isEmpty());
}

TEST_P(detail_form_test, the_cartable_opens_an_email_in_its_form_and_the_answer_marks_the_row) {
    // The email has serial 40. The referral and the inbox row both refer to it by that number and
    // to each other by inbox 600.
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_email (serial, company, mozoh) VALUES (40, 1, 'پيشنهاد')"));
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, company, radif, \"no\", mahal, inbox) VALUES "
                               "(40, 1, 0, 10, ?, 600)"),
                {receiver});
    office_test::add_inbox(conn(), 600, QStringLiteral("1403/05/20"), receiver, sender, QStringLiteral("10"), {}, 40);
    // Created after the rows are stored, as the check that follows expects its received list to be
    // filled already.
    office::payam cartable;
    ASSERT_EQ(cartable.received()->row_count(), 1);
    // A single shot at 0 is queued now but runs only once an event loop turns, which is the one
    // the modal form starts inside open_row.
    QString opened;
    // The form runs modally: answer it as a person would once it shows.
    QTimer::singleShot(0, [&opened] {
        auto* f = qobject_cast<office::detail_form*>(QApplication::activeModalWidget());
        if (!f) return;
        opened = f->objectName();
        f->findChild<QPlainTextEdit*>(QStringLiteral("mpasokh"))->setPlainText(u("ارسال شد"));
        // Nothing else here closes the form, so open_row gets to return because a successful save
        // ends it.
        f->save();
    });
    cartable.open_row(false, 0);
    EXPECT_EQ(opened, QStringLiteral("dabir_auto_sanad_email"));
    EXPECT_TRUE(said.notices.isEmpty()) << said.notices.join(QStringLiteral(" | ")).toStdString();
    // The cartable's own row shows the answer after the form has closed, with no reload asked for
    // by the test.
    EXPECT_EQ(cartable.received()->text(0, QStringLiteral("pasokh")), u("ارسال شد"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pasokh FROM dabir_auto_arja WHERE daftar_num = 40 AND inbox = 600")).toString(),
              u("ارسال شد"));
}

// GoogleTest pairs tests with their parameters at start-up, so the test defined after this line
// runs on both databases too.
ZAVLIN_BOTH_BACKENDS(detail_form_test);

// The drop-downs of the new-referral rows open as wide as their columns; the workflow form's
// recipient list keeps its designed widths, and its description list takes the description
// column's width.
TEST_P(detail_form_test, the_referral_lists_open_as_wide_as_their_columns_but_the_workflows_recipients) {
    // Reads the widths from the list's column descriptions, in column order.
    auto widths = [](widgets::grid_drop_down* list) {
        std::vector<int> out;
        for (const auto& c : list->list().columns()) out.push_back(c.width);
        return out;
    };
    struct row {
        const char* screen;
        int kind;
        // Expected width of each column of the recipient list once the grid column has been set to
        // 210.
        std::vector<int> recipients;
    };
    for (const row& r : {row{"dabir_auto_sanad_nameh_int_arja", 3, {210, 210}}, row{"dabir_auto_sanad_nameh", 12, {210, 210}},
                         row{"dabir_auto_sanad_car", 5, {160, 160}}}) {
        auto f = open(r.screen, r.kind, 1, 1, 0);
        auto* grid = f->findChild<office::referral_grid*>(QStringLiteral("SSDBGrid1"));
        ASSERT_NE(grid, nullptr) << r.screen;
        // The two widths differ from each other, so a list that took its width from the wrong
        // column would be noticed.
        grid->set_column_width(QStringLiteral("arja"), 210);
        grid->set_column_width(QStringLiteral("aghdam"), 330);
        // The lists take their widths as they open, so sending the signal is enough and no popup
        // has to be shown.
        emit grid->recipient_list()->opened();
        emit grid->action_list()->opened();
        // The letter forms follow the grid to 210 in both columns, while the workflow form stays
        // at 160 and 160 although its grid column was widened just the same.
        EXPECT_EQ(widths(grid->recipient_list()), r.recipients) << r.screen;
        EXPECT_EQ(widths(grid->action_list()), std::vector<int>{330}) << r.screen;
    }
    auto f = open("dabir_auto_sanad_car", 5, 1, 1, 0);
    auto* files = f->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid10"));
    auto* descriptions = files->findChild<widgets::grid_drop_down*>(QStringLiteral("desc_DropDown"));
    ASSERT_NE(descriptions, nullptr);
    // Widened after the form is open, so a width of 250 can only have been read when the list
    // opened.
    files->set_column_width(QStringLiteral("desc"), 250);
    emit descriptions->opened();
    EXPECT_EQ(widths(descriptions), std::vector<int>{250});
}

}  // namespace
