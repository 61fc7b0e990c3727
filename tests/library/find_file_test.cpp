#include "library/find_file.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFocusEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "library/path_rules.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "ui_test_support.h"

namespace {

void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

void click(QWidget* w, const char* name) {
    w->findChild<QPushButton*>(QLatin1String(name))->click();
}

class find_file_test : public testing::Test {
protected:
    void SetUp() override {
        session_state& s = current_session();
        s.find_file_drive.clear();
        s.find_file_folder = dir_.path();
        s.find_file_pattern.clear();
        s.chosen_file_path = QStringLiteral("old");
        touch(dir_.path() + QStringLiteral("/photo.jpg"));
        touch(dir_.path() + QStringLiteral("/scan.BMP"));
        touch(dir_.path() + QStringLiteral("/list.xml"));
        QDir(dir_.path()).mkdir(QStringLiteral("sub"));
    }
    QTemporaryDir dir_;
};

TEST_F(find_file_test, chosen_file_and_remembered_pattern) {
    on_next_modal([this](QWidget* w) {
        auto* d = static_cast<find_file*>(w);
        EXPECT_EQ(d->pattern(), QStringLiteral("*.BMP"));
        EXPECT_EQ(d->listed_files(), QStringList{QStringLiteral("scan.BMP")});
        // "*.*" is every file, one without an extension too.
        touch(dir_.path() + QStringLiteral("/README"));
        d->set_pattern(QStringLiteral("*.*"));
        EXPECT_TRUE(d->listed_files().contains(QStringLiteral("README")));
        EXPECT_TRUE(d->listed_files().contains(QStringLiteral("photo.jpg")));
        d->set_pattern(QStringLiteral("*.JPG"));  // matches without regard to case
        EXPECT_TRUE(d->select_file(QStringLiteral("photo.jpg")));
        click(w, "ok");
    });
    find_file d;
    show_form(&d);
    const session_state& s = current_session();
    EXPECT_EQ(s.chosen_file_path, dir_.path() + QStringLiteral("/photo.jpg"));
    EXPECT_EQ(s.find_file_pattern, QStringLiteral("*.JPG"));
    EXPECT_EQ(QDir(s.find_file_folder), QDir(dir_.path()));

    // a remembered pattern wins over the text dialog's own default; the XML dialog always shows *.XML
    QString txt_pattern, xml_pattern;
    on_next_modal([&](QWidget* w) {
        txt_pattern = static_cast<find_file*>(w)->pattern();
        // The file list takes the keyboard by Tab: its first entry becomes current, not selected.
        auto* files = w->findChild<QListWidget*>(QStringLiteral("File1"));
        QFocusEvent tab_in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(files, &tab_in);
        EXPECT_NE(files->currentItem(), nullptr);
        click(w, "ok");  // nothing selected
    });
    find_file_txt t;
    show_form(&t);
    EXPECT_EQ(txt_pattern, QStringLiteral("*.JPG"));
    EXPECT_TRUE(s.chosen_file_path.isEmpty());

    on_next_modal([&](QWidget* w) {
        xml_pattern = static_cast<find_file*>(w)->pattern();
        static_cast<find_file*>(w)->select_file(QStringLiteral("list.xml"));
        close_active_form_on_escape(27);
    });
    find_file_xml x;
    show_form(&x);
    EXPECT_EQ(xml_pattern, QStringLiteral("*.XML"));
    EXPECT_TRUE(s.chosen_file_path.isEmpty());  // Esc chooses nothing
    EXPECT_EQ(s.find_file_pattern, QStringLiteral("*.XML"));
}

TEST_F(find_file_test, folder_dialog_keeps_the_folder_on_cancel) {
    const QString sub = QDir(dir_.path()).filePath(QStringLiteral("sub"));
    on_next_modal([&](QWidget* w) {
        static_cast<find_dir*>(w)->set_folder(sub);
        click(w, "ansaraf");
    });
    find_dir a;
    show_form(&a);
    EXPECT_EQ(current_session().find_file_folder, dir_.path());
    on_next_modal([&](QWidget* w) {
        static_cast<find_dir*>(w)->set_folder(sub);
        click(w, "ok");
    });
    find_dir b;
    show_form(&b);
    EXPECT_EQ(QDir(current_session().find_file_folder), QDir(sub));

    // a remembered folder that is gone is ignored
    current_session().find_file_folder = dir_.path() + QStringLiteral("/gone");
    QString shown;
    on_next_modal([&](QWidget* w) {
        shown = static_cast<find_dir*>(w)->folder();
        click(w, "ansaraf");
    });
    find_dir c;
    show_form(&c);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_NE(shown, dir_.path() + QStringLiteral("/gone"));
}

// With no folder remembered, both dialogs open on the drive the last one was on.
TEST_F(find_file_test, without_a_folder_the_dialogs_open_on_the_remembered_drive) {
    session_state& s = current_session();
    s.find_file_folder.clear();
    s.find_file_drive = QDir::rootPath();
    QString files_at, folders_at;
    on_next_modal([&](QWidget* w) {
        files_at = static_cast<find_file*>(w)->folder();
        click(w, "ansaraf");
    });
    find_file f;
    show_form(&f);
    s.find_file_folder.clear();
    on_next_modal([&](QWidget* w) {
        folders_at = static_cast<find_dir*>(w)->folder();
        click(w, "ansaraf");
    });
    find_dir d;
    show_form(&d);
    EXPECT_EQ(QDir(files_at), QDir(QDir::rootPath()));
    EXPECT_EQ(QDir(folders_at), QDir(QDir::rootPath()));
}

// Every screen's folder choice starts where the last one ended and remembers where this one
// ends; a file choice starts in the last file's folder; a cancelled dialog remembers nothing.
TEST_F(find_file_test, file_and_folder_choices_start_where_the_last_ended_and_remember_theirs) {
    session_state s;
    const QString sub = QDir(dir_.path()).filePath(QStringLiteral("sub"));
    touch(sub + QStringLiteral("/book.txt"));
    const QString filter = make_filter_entry({}, QStringLiteral("All files (*.*)"));
    const struct {
        bool folder;
        QString last;      // what the session remembers before
        QString choose;    // what the user takes (empty: cancel)
        QString started;   // where the dialog opened
        QString remembered;
    } cases[] = {
        {true, sub, dir_.path(), sub, dir_.path()},
        {true, QString(), QString(), QStringLiteral("anywhere"), QString()},
        {false, dir_.path() + u'/', QString(), dir_.path(), dir_.path() + u'/'},
    };
    for (const auto& c : cases) {
        (c.folder ? s.last_browse_folder : s.last_file_folder) = c.last;
        QString started;
        on_next_modal([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            if (!d) return;
            started = d->directory().absolutePath();
            if (c.choose.isEmpty()) {
                QMetaObject::invokeMethod(d, "reject", Qt::DirectConnection);
                return;
            }
            // A folder is chosen by opening it: selecting it by name from its parent goes through
            // the name box, which the dialog leaves alone while that box holds the keyboard, and
            // whether it does depends on the windows earlier tests of the process left active.
            if (c.folder) {
                d->setDirectory(c.choose);
            } else {
                d->selectFile(c.choose);
            }
            QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
        }, 3000);  // a loaded machine may take a while to show the system dialog
        const QString got = c.folder ? choose_folder(nullptr, s) : choose_file(nullptr, s, filter);
        if (c.started != QStringLiteral("anywhere")) {
            EXPECT_EQ(started, QDir(c.started).absolutePath()) << c.choose.toStdString();
        }
        EXPECT_EQ(got.isEmpty(), c.choose.isEmpty()) << c.choose.toStdString();
        EXPECT_EQ(c.folder ? s.last_browse_folder : s.last_file_folder, c.remembered) << c.choose.toStdString();
    }
}

}  // namespace
