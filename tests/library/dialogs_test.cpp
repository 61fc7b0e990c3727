#include <QDir>
#include <memory>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QTemporaryDir>

#include "library/error_handler.h"
#include "library/input_checks.h"
#include "library/msg_box.h"
#include "library/notices.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/widget_messages.h"
#include "ui_test_support.h"

namespace {

QString label_text(QWidget* w, const char* name = "label") {
    return w->findChild<QLabel*>(QLatin1String(name))->text();
}

void click(QWidget* w, const char* button) {
    w->findChild<QPushButton*>(QLatin1String(button))->click();
}

TEST(dialogs, confirmation_answers) {
    current_session().dialog_result = 1;
    QString shown;
    on_next_modal([&](QWidget* w) {
        shown = label_text(w);
        click(w, "ok");
    });
    EXPECT_TRUE(ask_yesno(QStringLiteral("حذف شود؟") + confirm_question_tail()));
    EXPECT_EQ(current_session().dialog_result, 1);
    EXPECT_EQ(shown, QStringLiteral("\nحذف شود؟ آيا شما مطمئن هستيد ..... ادامه "));

    on_next_modal([](QWidget* w) { click(w, "anseraf"); });
    EXPECT_FALSE(ask_yesno(QStringLiteral("?")));
    EXPECT_EQ(current_session().dialog_result, 0);

    // closed by Esc or the close box: a refusal
    on_next_modal([](QWidget* w) { close_active_form_on_escape(27); });
    EXPECT_FALSE(ask_yesno_big(QStringLiteral("?")));
    on_next_modal([](QWidget* w) { w->close(); });
    EXPECT_FALSE(ask_yesno(QStringLiteral("?")));
}

TEST(dialogs, message_dialog_lines_start_on_the_second_line) {
    QString shown, name;
    Qt::Alignment drawn;
    on_next_modal([&](QWidget* w) {
        shown = label_text(w);
        name = w->objectName();
        auto* label = w->findChild<QLabel*>(QStringLiteral("label"));
        drawn = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        click(w, "ansaraf");
    });
    show_msg(QStringLiteral("a\rb"));
    EXPECT_EQ(shown, QStringLiteral("\na\nb"));
    EXPECT_EQ(name, QStringLiteral("msg_box"));
    EXPECT_TRUE(drawn & Qt::AlignRight);  // Persian text starts at the right edge
}

// The label is set to bold 8 points after the scaling, whatever the zoom enlarged it to.
TEST(dialogs, the_dialog_label_is_bold_eight_points_at_every_zoom) {
    const int kept = current_session().zoom;
    for (const int zoom : {0, 12, 25, 50, 75}) {
        current_session().zoom = zoom;
        for (const bool question : {false, true}) {
            QFont font;
            on_next_modal([&](QWidget* w) {
                font = w->findChild<QLabel*>(QStringLiteral("label"))->font();
                click(w, question ? "anseraf" : "ansaraf");
            });
            if (question) ask_yesno_big(QStringLiteral("?"));
            else show_msg(QStringLiteral("?"));
            EXPECT_EQ(font.pointSize(), 8) << "zoom " << zoom << (question ? " question" : " message");
            EXPECT_TRUE(font.bold()) << "zoom " << zoom;
        }
    }
    current_session().zoom = kept;
}

TEST(dialogs, a_second_notice_while_one_is_open_only_beeps) {
    bool second_returned = false;
    QString text;
    on_next_modal([&](QWidget* w) {
        text = label_text(w, "label1");
        show_message(QStringLiteral("second"));  // returns at once
        second_returned = true;
        // a move over the panel keeps it open, a move over the window's surface closes it
        QWidget* panel = w->findChild<QWidget*>(QStringLiteral("Picture1"));
        QMouseEvent over_panel(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), panel->mapToGlobal(QPointF(5, 5)),
                               Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &over_panel);
        EXPECT_TRUE(w->isVisible());
        QMouseEvent over_surface(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)),
                                 Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &over_surface);
    });
    show_message(QStringLiteral("first"));
    EXPECT_TRUE(second_returned);
    EXPECT_EQ(text, QStringLiteral("\nfirst"));
}

// The saved notice closes by Esc (and a mouse move), never by Return or Enter; the message's exit
// button shows its caption alone.
TEST(dialogs, the_notice_closes_by_esc_only_and_the_message_button_has_no_picture) {
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        bool open = false, closed = false;
        on_next_modal([&](QWidget* w) {
            open = w->isVisible();
            QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(w, &k);
            closed = !w->isVisible();
            if (!closed) w->close();
        });
        show_message(QStringLiteral(" ذخيره شد "));
        EXPECT_TRUE(open);
        EXPECT_EQ(closed, key == Qt::Key_Escape) << key;
    }
    for (const bool big : {false, true}) {
        bool pictured = true;
        QString caption;
        on_next_modal([&](QWidget* w) {
            auto* exit = w->findChild<QPushButton*>(QStringLiteral("ansaraf"));
            pictured = !exit->icon().isNull();
            caption = exit->text();
            exit->click();
        });
        if (big) show_msg_big(QStringLiteral("?"));
        else show_msg(QStringLiteral("?"));
        EXPECT_FALSE(pictured) << big;
        EXPECT_EQ(caption, QStringLiteral("خروج / انصراف"));
    }
}

// The message and question dialogs have no caption: their title bar stays blank.
TEST(dialogs, messages_and_questions_show_no_caption) {
    for (int kind = 0; kind < 4; ++kind) {
        QString title = QStringLiteral("unset");
        on_next_modal([&](QWidget* w) {
            title = w->windowTitle();
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        });
        switch (kind) {
            case 0: show_msg(QStringLiteral("?")); break;
            case 1: show_msg_big(QStringLiteral("?")); break;
            case 2: ask_yesno(QStringLiteral("?")); break;
            default: ask_yesno_big(QStringLiteral("?")); break;
        }
        EXPECT_TRUE(title.trimmed().isEmpty()) << kind << " " << title.toStdString();
    }
}

TEST(dialogs, column_sum_window) {
    const auto text_of = [](const char16_t* sum) {
        core::exact_total t;
        t.add_text(QStringView(sum));
        return column_sum_text(t);
    };
    EXPECT_EQ(text_of(u"1234567.5"), QStringLiteral("1,234,567.5"));
    EXPECT_EQ(text_of(u"12"), QStringLiteral("12.0"));
    EXPECT_EQ(text_of(u"0.25"), QStringLiteral("0.25"));
    QString shown;
    on_next_modal([&](QWidget* w) {
        shown = label_text(w, "Label1");
        click(w, "SSCommand1");
    });
    show_column_sum(QStringLiteral("12.0"));
    EXPECT_EQ(shown, QStringLiteral("12.0"));
}

TEST(dialogs, errors_are_filed_and_shown_and_never_escape) {
    QTemporaryDir dir;
    current_session().program_folder = dir.path();
    QString shown;
    on_next_modal([&](QWidget* w) {
        shown = label_text(w);
        click(w, "ansaraf");
    });
    begin_busy();
    const bool ran = run_guarded(QStringLiteral("sale_sanad"), [] { throw std::runtime_error("disk full"); });
    EXPECT_FALSE(ran);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(shown.contains(QStringLiteral("شماره خطا -1\nsale_sanad\ndisk full")));
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/Error.txt")));

    // a program folder that cannot be written: the error goes to the user's data folder and
    // the message is still shown
    QTemporaryDir data;
    const QByteArray old_data_home = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    current_session().program_folder = QStringLiteral("/proc/none");
    shown.clear();
    on_next_modal([&](QWidget* w) {
        shown = label_text(w);
        click(w, "ansaraf");
    });
    report_error({3, QStringLiteral("s"), QStringLiteral("d")});
    EXPECT_FALSE(shown.isEmpty());
    QDirIterator found(data.path(), {QStringLiteral("Error.txt")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_TRUE(found.hasNext());
    qputenv("XDG_DATA_HOME", old_data_home);
    current_session().program_folder.clear();
    EXPECT_TRUE(run_guarded(QStringLiteral("ok"), [] {}));
}

TEST(dialogs, date_and_text_checks_tell_the_user) {
    EXPECT_TRUE(validate_jalali_date(QStringLiteral("1403/01/15")));
    QString shown;
    on_next_modal([&](QWidget* w) {
        shown = label_text(w);
        click(w, "ansaraf");
    });
    EXPECT_FALSE(validate_jalali_date(QStringLiteral("1403/13/01")));
    EXPECT_EQ(shown, QStringLiteral("\n خطا ماه صحيح وارد نشده است "));

    EXPECT_TRUE(is_safe_text(QStringLiteral("علي")));
    on_next_modal([&](QWidget* w) { w->close(); });
    EXPECT_FALSE(is_safe_text(QStringLiteral("a'--")));
    EXPECT_TRUE(keypress_number_chars('5'));
    EXPECT_FALSE(keypress_number_chars('a'));
}

// Both checks of a checked date box hold a typed date the calendar refuses, with its message, and
// a date typed in part; a good date, and a box disabled before it is left, let the user go.
TEST(dialogs, checked_date_box_holds_a_refused_date) {
    struct row {
        date_check when;
        const char* typed;
        bool disable;
        bool refused;
    };
    for (const row& r : {row{date_check::on_finish, "14031301", false, true},
                         row{date_check::on_leave, "14031301", false, true},
                         row{date_check::on_finish, "14030115", false, false},
                         row{date_check::on_leave, "14030115", false, false},
                         row{date_check::on_finish, "14031301", true, false},
                         row{date_check::on_leave, "14031301", true, false},
                         row{date_check::on_finish, "14031", false, true},
                         row{date_check::on_leave, "14031", false, true}}) {
        SCOPED_TRACE(std::string(r.typed) + (r.when == date_check::on_leave ? " on leave" : " on finish") +
                     (r.disable ? " disabled" : ""));
        QWidget window;
        auto* v = new QVBoxLayout(&window);
        widgets::jalali_date_edit* date = checked_date_box(&window, "mdate", r.when);
        auto* other = new QLineEdit(&window);
        v->addWidget(date);
        v->addWidget(other);
        window.show();
        window.activateWindow();
        for (int i = 0; i < 100 && QApplication::activeWindow() != &window; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(date->objectName(), QStringLiteral("mdate"));
        date->setFocus();
        date->setCursorPosition(0);
        for (const char* c = r.typed; *c; ++c) {
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(QLatin1Char(*c)));
            QApplication::sendEvent(date, &k);
        }
        if (r.disable) date->setEnabled(false);
        // Armed only where a message must come: an answer left waiting would outlive the row.
        auto shown = std::make_shared<QString>();
        if (r.refused)
            on_next_modal([shown](QWidget* w) {
                *shown = label_text(w);
                click(w, "ansaraf");
            });
        other->setFocus();
        for (int i = 0; i < 100 && r.refused && shown->isEmpty(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::processEvents();
        EXPECT_EQ(!shown->isEmpty(), r.refused) << shown->toStdString();
        EXPECT_EQ(window.focusWidget() == date, r.refused);
    }
}

// The number boxes' filters, as a clerk types on either keyboard layout: Persian and
// Arabic-Indic digits are the digits they are, a refused key is dropped with one beep and
// nothing typed before or after it is lost.
TEST(dialogs, number_boxes_refuse_other_keys) {
    struct row {
        key_filter_kind kind;
        QString typed;
        QString text;
        int beeps;
    };
    const row rows[] = {
        {key_filter_kind::number, QStringLiteral("1,5a-%.0"), QStringLiteral("1,5.0"), 3},
        {key_filter_kind::percent, QStringLiteral("1,5a-%.0"), QStringLiteral("1,5%.0"), 2},
        {key_filter_kind::digits, QStringLiteral("1,5a.0"), QStringLiteral("150"), 3},
        {key_filter_kind::number, QStringLiteral("۵۰۰۰"), QStringLiteral("5000"), 0},
        {key_filter_kind::number, QStringLiteral("12abc۳۴"), QStringLiteral("1234"), 3},
        {key_filter_kind::number, QStringLiteral("٧٨٬٩"), QStringLiteral("78,9"), 0},
        {key_filter_kind::digits, QStringLiteral("۱۴۰۵"), QStringLiteral("1405"), 0},
    };
    int beeps = 0;
    widgets::set_beep_hook([&] { ++beeps; });
    for (const row& r : rows) {
        SCOPED_TRACE(r.typed.toStdString());
        QLineEdit box;
        filter_number_keys(&box, r.kind);
        beeps = 0;
        for (QChar c : r.typed) {
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&box, &k);
        }
        EXPECT_EQ(box.text(), r.text);
        EXPECT_EQ(beeps, r.beeps);
    }
    widgets::set_beep_hook({});
}

// Every date box checks its date when it is left, however the screen made it; a screen that
// leaves its dates to the mask says so. The save's check finds a wrong date on the screen.
TEST(dialogs, every_date_box_checks_its_date) {
    struct row {
        const char* how;
        const char* typed;
        bool refused;
    };
    for (const row& r : {row{"named", "14051301", true}, row{"named", "14050230", false},
                         row{"plain", "14051301", true}, row{"plain", "14051231", true},
                         row{"unchecked", "14051301", false}}) {
        SCOPED_TRACE(std::string(r.how) + " " + r.typed);
        QWidget window;
        auto* v = new QVBoxLayout(&window);
        widgets::jalali_date_edit* date = std::string(r.how) == "plain" ? new widgets::jalali_date_edit(&window)
                                                                        : widgets::date_box(&window, "mdate");
        if (std::string(r.how) == "unchecked") date->set_check(widgets::jalali_date_edit::check::none);
        auto* other = new QLineEdit(&window);
        v->addWidget(date);
        v->addWidget(other);
        window.show();
        window.activateWindow();
        for (int i = 0; i < 100 && QApplication::activeWindow() != &window; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        date->setFocus();
        date->setCursorPosition(0);
        for (const char* c = r.typed; *c; ++c) {
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(QLatin1Char(*c)));
            QApplication::sendEvent(date, &k);
        }
        // The answer is armed only where a message must come, so that none outlives its row.
        auto shown = std::make_shared<QStringList>();
        auto answer = [shown](QWidget* w) {
            *shown << label_text(w);
            click(w, "ansaraf");
        };
        if (r.refused) on_next_modal(answer);
        other->setFocus();
        for (int i = 0; i < 100 && r.refused && shown->isEmpty(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::processEvents();
        EXPECT_EQ(shown->size(), r.refused ? 1 : 0) << shown->join(u'|').toStdString();
        EXPECT_EQ(window.focusWidget() == date, r.refused);
        // The save looks again.
        shown->clear();
        if (r.refused) on_next_modal(answer);
        EXPECT_EQ(dates_pass(&window), !r.refused);
        EXPECT_EQ(shown->size(), r.refused ? 1 : 0);
        if (r.refused) {
            EXPECT_EQ(window.focusWidget(), date);
        }
    }
}

// A wrong date typed on a tab the user has left is still found by the save, its tab put in
// front; a box the screen hides is not the save's to check.
TEST(dialogs, the_save_finds_a_wrong_date_on_a_tab_left_behind) {
    QWidget window;
    auto* v = new QVBoxLayout(&window);
    auto* tabs = new QTabWidget(&window);
    auto* first = new QWidget;
    auto* second = new QWidget;
    tabs->addTab(first, QStringLiteral("1"));
    tabs->addTab(second, QStringLiteral("2"));
    auto* hidden = widgets::date_box(first, "mhidden");
    hidden->set_date_text(QStringLiteral("1403/13/40"));
    hidden->hide();
    auto* date = widgets::date_box(second, "mdate_pool");
    (new QVBoxLayout(second))->addWidget(date);
    // A page the screen takes out of its tabs keeps its boxes unchecked.
    auto* removed = new QWidget;
    tabs->addTab(removed, QStringLiteral("3"));
    auto* unused = widgets::date_box(removed, "mdate_removed");
    (new QVBoxLayout(removed))->addWidget(unused);
    tabs->removeTab(2);
    unused->set_date_text(QStringLiteral("1403/13/40"));
    v->addWidget(tabs);
    window.show();
    tabs->setCurrentIndex(1);
    date->set_date_text(QStringLiteral("1403/13/40"));
    tabs->setCurrentIndex(0);
    auto shown = std::make_shared<QStringList>();
    on_next_modal([shown](QWidget* w) {
        *shown << label_text(w);
        click(w, "ansaraf");
    });
    EXPECT_FALSE(dates_pass(&window));
    EXPECT_EQ(shown->size(), 1);
    EXPECT_EQ(tabs->currentIndex(), 1);
    date->set_date_text(QStringLiteral("1403/12/20"));
    EXPECT_TRUE(dates_pass(&window)) << "the hidden box is left alone";
}

// The save's check finds a wrong date in a date cell of a grid the screen shows; a read-only
// grid's dates are not the screen's to save.
TEST(dialogs, the_save_finds_a_wrong_date_in_a_shown_grid) {
    for (const bool read_only : {false, true}) {
        QWidget window;
        auto* v = new QVBoxLayout(&window);
        auto* grid = new widgets::data_grid(&window);
        widgets::grid_column due;
        due.name = QStringLiteral("due");
        due.format = QStringLiteral("####/##/##");
        grid->set_columns({due});
        grid->add_row({QStringLiteral("1405/13/01")});
        grid->set_read_only(read_only);
        v->addWidget(grid);
        window.show();
        auto shown = std::make_shared<QString>();
        if (!read_only)
            on_next_modal([shown](QWidget* w) {
                *shown = label_text(w);
                click(w, "ansaraf");
            });
        EXPECT_EQ(dates_pass(&window), read_only);
        EXPECT_EQ(shown->contains(QStringLiteral("خطا ماه صحيح وارد نشده است")), !read_only);
    }
}

}  // namespace
