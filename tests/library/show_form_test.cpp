#include "library/show_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QDialog>
#include <QVBoxLayout>
#include <QTabWidget>
#include <QScrollArea>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

#include "library/msg_box.h"
#include "library/record_screen.h"
#include "library/notices.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form_zoom.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/lookup_combo.h"
#include <QTableView>
#include <QToolBar>
#include "platform/widgets/widgets_style.h"
#include <QHeaderView>
#include "ui_test_support.h"

namespace {

class show_form_test : public testing::Test {
protected:
    void SetUp() override {
        window_ = new QMainWindow;
        area_ = new QMdiArea(window_);
        window_->setCentralWidget(area_);
        window_->resize(1600, 1200);
        window_->show();
        set_mdi_area(area_);
        current_session().zoom = 0;
        current_session().layout_report_folder = dir_.path();
    }
    void TearDown() override {
        set_mdi_area(nullptr);
        delete window_;
        current_session().zoom = 0;
    }
    QWidget* make_screen(const QString& name) {
        auto* w = new QWidget;
        w->setObjectName(name);
        w->resize(900, 600);
        auto* label = new QLabel(QStringLiteral("x"), w);
        label->setObjectName(QStringLiteral("label1"));
        label->setGeometry(100, 10, 200, 30);
        return w;
    }
    QTemporaryDir dir_;
    QMainWindow* window_ = nullptr;
    QMdiArea* area_ = nullptr;
};

TEST_F(show_form_test, child_screens_are_shown_once_then_brought_forward) {
    QPointer<QWidget> a = make_screen(QStringLiteral("sale_book"));
    show_form(a);
    EXPECT_EQ(area_->subWindowList().size(), 1);
    EXPECT_EQ(a->size(), QSize(900, 600));  // zoom 0: as designed
    QPointer<QWidget> b = make_screen(QStringLiteral("other"));
    show_form(b);
    EXPECT_EQ(area_->activeSubWindow()->widget(), b.data());
    show_form(a);
    EXPECT_EQ(area_->subWindowList().size(), 2);
    EXPECT_EQ(area_->activeSubWindow()->widget(), a.data());
    EXPECT_EQ(find_open_screen(QStringLiteral("sale_book")), a.data());

    // Esc closes the active screen and unloads it, never the main window
    close_active_form_on_escape(65);
    EXPECT_FALSE(a.isNull());
    close_active_form_on_escape(27);
    QApplication::processEvents();
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(window_->isVisible());
    int created = 0;
    QWidget* again = open_screen(QStringLiteral("other"), [&] {
        ++created;
        return make_screen(QStringLiteral("other"));
    });
    EXPECT_EQ(again, b.data());
    EXPECT_EQ(created, 0);
}

// A screen's help button shows the help picture of the main window's toolbar list beside its
// caption; a help button that has a picture of its own keeps it.
TEST_F(show_form_test, the_help_button_shows_the_help_picture) {
    QPointer<QWidget> s = make_screen(QStringLiteral("with_help"));
    auto* help = new QPushButton(QStringLiteral("راهنماي نرم افزار"), s);
    help->setObjectName(QStringLiteral("help"));
    auto* other = new QPushButton(QStringLiteral("ذخيره"), s);
    other->setObjectName(QStringLiteral("m_update"));
    show_form(s);
    EXPECT_EQ(help->icon().pixmap(24, 24).toImage(), widgets::list_icon({"main_icon", 15}).pixmap(24, 24).toImage());
    EXPECT_EQ(help->text(), QStringLiteral("راهنماي نرم افزار"));
    EXPECT_TRUE(other->icon().isNull());

    QPointer<QWidget> t = make_screen(QStringLiteral("own_help"));
    auto* own = new QPushButton(t);
    own->setObjectName(QStringLiteral("help"));
    widgets::show_list_picture(own, {"ok", 1});
    show_form(t);
    EXPECT_EQ(widgets::shown_list_picture(own).list, QStringLiteral("ok"));

    // A screen that keeps its help and close captions alone gets no picture on them.
    QPointer<QWidget> u = make_screen(QStringLiteral("caption_alone"));
    for (const char* name : {"help", "ansaraf", "ok"}) {
        auto* b = new QPushButton(QStringLiteral("راهنما"), u);
        b->setObjectName(QLatin1String(name));
        widgets::keep_caption_alone(b);
    }
    show_form(u);
    for (QPushButton* b : u->findChildren<QPushButton*>()) {
        EXPECT_TRUE(b->icon().isNull()) << b->objectName().toStdString();
        EXPECT_EQ(b->text(), QStringLiteral("راهنما"));
    }
}

// The confirm and cancel buttons of every screen show the first and second pictures of the list
// `ok`, beside their captions; buttons with pictures of their own keep them.
TEST_F(show_form_test, confirm_and_cancel_buttons_show_the_ok_lists_pictures) {
    QPointer<QWidget> s = make_screen(QStringLiteral("with_buttons"));
    const struct {
        const char* name;
        int number;  // 0: no picture given
    } buttons[] = {{"ok", 1}, {"OK", 1}, {"anseraf", 2}, {"ansaraf", 2}, {"ANSERAF", 2}, {"m_update", 0}};
    std::vector<QPushButton*> made;
    for (const auto& b : buttons) {
        made.push_back(new QPushButton(QStringLiteral("تاييد"), s));
        made.back()->setObjectName(QString::fromLatin1(b.name));
    }
    auto* own = new QPushButton(s);
    own->setObjectName(QStringLiteral("anseraf1"));
    widgets::show_list_picture(own, {"MAIN_IMAGELIST", 3});
    show_form(s);
    for (size_t i = 0; i < made.size(); ++i) {
        const widgets::shown_picture shown = widgets::shown_list_picture(made[i]);
        EXPECT_EQ(shown.number, buttons[i].number) << buttons[i].name;
        if (buttons[i].number) {
            EXPECT_EQ(shown.list, QStringLiteral("ok")) << buttons[i].name;
        }
        EXPECT_EQ(made[i]->text(), QStringLiteral("تاييد")) << buttons[i].name;
    }
    EXPECT_EQ(widgets::shown_list_picture(own).list, QStringLiteral("MAIN_IMAGELIST"));
}

// Closing a screen brings back the one that was in front before it, as when a screen opened from
// another is done; not the first one opened.
TEST_F(show_form_test, closing_a_screen_brings_back_the_one_in_front_before_it) {
    QPointer<QWidget> request = make_screen(QStringLiteral("request"));
    show_form(request);
    QPointer<QWidget> proforma = make_screen(QStringLiteral("proforma"));
    show_form(proforma);
    show_form(request);
    show_form(proforma);
    QPointer<QWidget> person = make_screen(QStringLiteral("person"));
    show_form(person);
    ASSERT_EQ(area_->activeSubWindow()->widget(), person.data());
    close_screen(person->findChild<QLabel*>(QStringLiteral("label1")));
    QApplication::processEvents();
    EXPECT_TRUE(person.isNull());
    ASSERT_TRUE(area_->activeSubWindow());
    EXPECT_EQ(area_->activeSubWindow()->widget(), proforma.data());
}

// A screen already open, named again while the keyboard is outside it (in the main window's
// toolbar), takes the keyboard back where it was in it.
TEST_F(show_form_test, a_screen_brought_forward_takes_the_keyboard_back) {
    auto* outside = new QLineEdit(window_);
    outside->setObjectName(QStringLiteral("active_year"));
    window_->addToolBar(QStringLiteral("bar"))->addWidget(outside);
    QPointer<QWidget> screen = make_screen(QStringLiteral("proforma"));
    auto* box = new QLineEdit(screen);
    box->setObjectName(QStringLiteral("mserial"));
    auto* second = new QLineEdit(screen);
    second->setObjectName(QStringLiteral("mdate"));
    show_form(screen);
    window_->activateWindow();
    for (int i = 0; i < 50 && !window_->isActiveWindow(); ++i) QApplication::processEvents();
    ASSERT_TRUE(window_->isActiveWindow());
    second->setFocus();
    QApplication::processEvents();
    outside->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), outside);
    show_form(screen);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), second);
}

// A screen closed from one of its controls closes its child window, never the main window; a
// screen shown on its own closes its own window.
TEST_F(show_form_test, a_screen_closed_from_inside_closes_its_child_window_only) {
    QPointer<QWidget> a = make_screen(QStringLiteral("review"));
    show_form(a);
    ASSERT_EQ(area_->subWindowList().size(), 1);
    close_screen(a->findChild<QLabel*>(QStringLiteral("label1")));
    QApplication::processEvents();
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(area_->subWindowList().isEmpty());
    EXPECT_TRUE(window_->isVisible());
    QPointer<QWidget> alone = make_screen(QStringLiteral("alone"));
    alone->setAttribute(Qt::WA_DeleteOnClose);
    alone->show();
    close_screen(alone->findChild<QLabel*>(QStringLiteral("label1")));
    QApplication::processEvents();
    EXPECT_TRUE(alone.isNull());
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(show_form_test, child_windows_open_inside_a_right_to_left_area) {
    window_->setLayoutDirection(Qt::RightToLeft);
    window_->resize(1100, 700);
    QCoreApplication::processEvents();
    const QRect view = area_->viewport()->rect();
    for (const QSize size : {QSize(420, 160), QSize(900, 500), QSize(700, 300)}) {
        QWidget* w = make_screen(QStringLiteral("screen_%1").arg(size.width()));
        w->resize(size);
        show_form(w);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(view.contains(sub->geometry())) << size.width();
    }
    // A child wider or taller than the area keeps its right edge, where reading starts, and is
    // shrunk to the area instead of reaching past its left or bottom edge.
    QWidget* wide = make_screen(QStringLiteral("wide"));
    wide->resize(1500, 900);
    show_form(wide);
    EXPECT_EQ(wide->parentWidget()->geometry().right(), view.right());
    EXPECT_TRUE(view.contains(wide->parentWidget()->geometry())) << wide->parentWidget()->geometry().x();
}

// Child windows open centred across the area for their enlarged width, at its top unless set
// otherwise; a screen centred down counts its designed height, or its enlarged one when so set.
TEST_F(show_form_test, child_windows_open_centred_at_the_top_or_down_by_their_placement) {
    window_->setLayoutDirection(Qt::RightToLeft);
    QCoreApplication::processEvents();
    const QRect view = area_->viewport()->rect();
    struct placed_case {
        int zoom;
        std::optional<screen_placement> set;
    };
    const placed_case cases[] = {{0, std::nullopt}, {25, std::nullopt}, {0, screen_placement{3}},
                                 {25, screen_placement{3}}, {25, screen_placement{2, true}},
                                 {25, screen_placement{.top_twips = 250}}};
    int n = 0;
    for (const placed_case& c : cases) {
        current_session().zoom = c.zoom;
        QWidget* w = make_screen(QStringLiteral("placed_%1").arg(++n));
        w->resize(600, 300);
        if (c.set) set_placement(w, *c.set);
        show_form(w);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_LE(std::abs(sub->x() + sub->width() / 2 - view.width() / 2), 1) << n;
        const screen_placement p = c.set.value_or(screen_placement{});
        const int counted = p.zoomed_height ? sub->height() : sub->height() * 100 / (100 + c.zoom);
        const int top = p.top_twips > 0 ? widgets::widgets_style::twips_to_pixels(p.top_twips)
                        : p.top_divisor == 0 ? 0 : (view.height() - counted) / p.top_divisor;
        EXPECT_EQ(sub->y(), top) << n;
        sub->close();
    }
}

// A modal screen stands centred across its screen, a quarter down the free height unless set
// otherwise, each time it is shown; one set to a window colour of its own shows it.
TEST_F(show_form_test, modal_screens_open_centred_a_quarter_down_unless_set_otherwise) {
    struct placed_case {
        int zoom;
        std::optional<screen_placement> set;
        int divisor;
    };
    const placed_case cases[] = {{0, std::nullopt, 4}, {0, screen_placement{2}, 2}, {12, screen_placement{2, true}, 2}};
    for (const placed_case& c : cases) {
        current_session().zoom = c.zoom;
        QDialog d;
        d.resize(300, 200);
        if (c.set) set_placement(&d, *c.set);
        set_window_colour(&d, QColor(228, 238, 211));
        for (int shown = 0; shown < 2; ++shown) {
            QRect at, free;  // the window's place (its frame's corner) and size
            QColor colour;
            QTimer::singleShot(0, &d, [&] {
                at = QRect(d.frameGeometry().topLeft(), d.size());
                free = d.screen()->availableGeometry();
                colour = d.palette().color(QPalette::Window);
                d.reject();
            });
            d.move(0, 0);
            show_form(&d);
            EXPECT_EQ(at.x() - free.x(), (free.width() - at.width()) / 2) << c.zoom;
            const bool zoomed = c.set && c.set->zoomed_height;
            const int counted = zoomed ? at.height() : at.height() * 100 / (100 + c.zoom);
            EXPECT_EQ(at.y() - free.y(), (free.height() - counted) / c.divisor) << c.zoom;
            EXPECT_EQ(colour, QColor(228, 238, 211));
        }
    }
}

// A print preview opens at the top-left corner of the area, 11,700 by 7,860 twips enlarged by the
// zoom factor, whatever size it was made with; outside an area it stands at the screen's corner.
TEST_F(show_form_test, a_print_preview_opens_at_the_top_left_at_its_zoomed_size) {
    window_->setLayoutDirection(Qt::RightToLeft);
    QCoreApplication::processEvents();
    for (const int zoom : {0, 25}) {
        current_session().zoom = zoom;
        auto* preview = new report::report_preview(report::report_document{});
        preview->setObjectName(QStringLiteral("preview_%1").arg(zoom));
        preview->resize(300, 200);
        show_form(preview);
        auto* sub = qobject_cast<QMdiSubWindow*>(preview->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->pos(), QPoint(0, 0)) << zoom;
        // 11,700 × 7,860 twips at 15 twips a pixel; at 25 per cent 14,625 × 9,825.
        EXPECT_EQ(preview->size(), QSize(qRound(11700 * (1 + zoom / 100.0) / 15), qRound(7860 * (1 + zoom / 100.0) / 15)))
            << zoom;
        sub->close();
    }
    set_mdi_area(nullptr);
    current_session().zoom = 25;
    auto* alone = new report::report_preview(report::report_document{});
    alone->setObjectName(QStringLiteral("preview_alone"));
    show_form(alone);
    EXPECT_EQ(alone->pos(), QPoint(0, 0));
    EXPECT_EQ(alone->size(), QSize(975, 655));
    alone->close();
    delete alone;
}

TEST_F(show_form_test, zoom_scales_once_and_writes_the_default_grid_layout_once) {
    current_session().zoom = 12;
    QPointer<QWidget> s = make_screen(QStringLiteral("sale_book"));
    auto* grid = new widgets::data_grid(s);
    grid->setObjectName(QStringLiteral("SSDBGrid2"));
    grid->setGeometry(0, 100, 500, 300);
    std::vector<widgets::grid_column> cols(3);
    cols[0].name = QStringLiteral("a");
    cols[1].name = QStringLiteral("b");
    cols[2].name = QStringLiteral("c");
    grid->set_columns(cols);
    grid->set_column_width(QStringLiteral("a"), 100);
    show_form(s);
    EXPECT_EQ(s->width(), 1008);
    EXPECT_EQ(s->height(), 666);
    EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("label1"))->geometry().left(), 112);
    // Columns grow by the factor, the last one a little more, and the first one takes what the
    // grid's width leaves (less the room of the record selectors, or of none).
    EXPECT_EQ(grid->column(QStringLiteral("b")).width, 112);
    EXPECT_EQ(grid->column(QStringLiteral("c")).width, 112 + widgets::widgets_style::twips_to_pixels(50, grid));
    const int total = grid->column(QStringLiteral("a")).width + grid->column(QStringLiteral("b")).width +
                      grid->column(QStringLiteral("c")).width;
    const auto tw = [&](int t) { return widgets::widgets_style::twips_to_pixels(t, grid); };
    if (!grid->verticalHeader()->isHidden())
        EXPECT_EQ(total, grid->width() - tw(600));
    else
        EXPECT_EQ(total, grid->width() - tw(300) + tw(10));
    const QString file = QDir(dir_.path()).filePath(QStringLiteral("sale_book1.grd"));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(grid->layout_marker());
    QFile::remove(file);

    show_form(s);  // brought forward, not scaled again
    EXPECT_EQ(s->width(), 1008);
    EXPECT_FALSE(QFileInfo::exists(file));
}

// A grid that keeps no saved layout gets no layout file at the zoomed opening either.
TEST_F(show_form_test, a_grid_keeping_no_saved_layout_gets_no_file_when_zoomed) {
    current_session().zoom = 12;
    QPointer<QWidget> s = make_screen(QStringLiteral("monshi_rozaneh"));
    auto* grid = new widgets::data_grid(s);
    grid->setObjectName(QStringLiteral("SSDBGrid1"));
    std::vector<widgets::grid_column> cols(3);
    cols[0].name = QStringLiteral("a");
    cols[1].name = QStringLiteral("b");
    cols[2].name = QStringLiteral("c");
    grid->set_columns(cols);
    keep_no_saved_layout(grid);
    show_form(s);
    EXPECT_FALSE(QFileInfo::exists(QDir(dir_.path()).filePath(QStringLiteral("monshi_rozaneh.grd"))));
    if (s) s->close();
}

// Enter in a box of a dialog presses no button unless the screen made one its default; a button
// with the focus takes Enter itself.
TEST_F(show_form_test, enter_in_a_dialog_box_presses_only_the_button_named_default) {
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named);
        QDialog d;
        auto* box = new QLineEdit(&d);
        auto* first = new QPushButton(QStringLiteral("a"), &d);
        auto* second = new QPushButton(QStringLiteral("b"), &d);
        auto* layout = new QVBoxLayout(&d);
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(first), static_cast<QWidget*>(second)})
            layout->addWidget(w);
        if (named) second->setDefault(true);
        int firsts = 0, seconds = 0;
        QObject::connect(first, &QPushButton::clicked, [&] { ++firsts; });
        QObject::connect(second, &QPushButton::clicked, [&] { ++seconds; });
        const auto enter = [](QWidget* w) {
            w->setFocus();
            QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        };
        on_next_modal([&](QWidget*) {
            enter(box);
            EXPECT_EQ(firsts, 0);
            EXPECT_EQ(seconds, named ? 1 : 0);
            enter(first);
            EXPECT_EQ(firsts, 1);
            d.reject();
        });
        show_form(&d);
        EXPECT_EQ(seconds, named ? 1 : 0);
    }
}

// Esc closes whatever Shift, Ctrl and Alt stand at.
TEST_F(show_form_test, dialogs_are_modal_and_close_on_escape) {
    current_session().zoom = 50;
    for (const Qt::KeyboardModifiers held : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                             Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier),
                                             Qt::ShiftModifier | Qt::ControlModifier}) {
        SCOPED_TRACE(int(held));
        QDialog d;
        d.setObjectName(QStringLiteral("dlg"));
        d.resize(400, 200);
        bool was_modal = false, closed = false;
        on_next_modal([&](QWidget* w) {
            was_modal = w == &d;
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, held);
            QApplication::sendEvent(w, &esc);
            closed = !d.isVisible();
            if (!closed) d.reject();  // the test goes on
        });
        show_form(&d);
        EXPECT_TRUE(was_modal);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.width(), 600);
        EXPECT_EQ(d.height(), 296);
    }
}

TEST_F(show_form_test, messages_notices_and_questions_of_a_modal_screen_show_over_that_screen) {
    // A message parented to the main window comes up behind the modal screen that raised it, or
    // hands the activation back to the main window when it closes: the screen then drops behind.
    QDialog d;
    d.setObjectName(QStringLiteral("dlg"));
    d.resize(400, 200);
    std::vector<QWidget*> parents;
    // Closes the next modal window over `d`, noting whose child it is.
    std::function<void(int)> answer = [&](int tries) {
        QTimer::singleShot(10, [&, tries] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m != &d) {
                parents.push_back(m->parentWidget());
                m->close();
            } else if (tries > 0) {
                answer(tries - 1);
            }
        });
    };
    on_next_modal([&](QWidget* w) {
        if (w != &d) return;
        answer(200);
        show_msg(QStringLiteral("پيام"));
        answer(200);
        show_message(QStringLiteral("پيغام"));
        answer(200);
        ask_yesno(QStringLiteral("سوال"));
        d.reject();
    });
    show_form(&d);
    EXPECT_EQ(parents, (std::vector<QWidget*>{&d, &d, &d}));
    // Without a modal screen the main window holds them.
    EXPECT_EQ(dialog_parent(), window_);
}

TEST_F(show_form_test, a_screen_opened_beside_a_maximised_one_keeps_its_frame_and_size) {
    QWidget* first = make_screen(QStringLiteral("first"));
    show_form(first);
    auto* first_sub = qobject_cast<QMdiSubWindow*>(first->parentWidget());
    ASSERT_NE(first_sub, nullptr);
    first_sub->showMaximized();
    QApplication::processEvents();
    QWidget* second = make_screen(QStringLiteral("second"));
    second->resize(700, 400);
    show_form(second);
    QApplication::processEvents();
    auto* sub = qobject_cast<QMdiSubWindow*>(second->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(second->size(), QSize(700, 400));  // drawn whole, as designed
    EXPECT_TRUE(area_->viewport()->rect().contains(sub->geometry()));
}

TEST_F(show_form_test, escape_closes_a_drop_down_first_and_spares_screens_that_keep_open) {
    QPointer<QWidget> s = make_screen(QStringLiteral("FILE_real"));
    auto* combo = new QComboBox(s);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    combo->setGeometry(10, 60, 150, 24);
    show_form(s);
    QApplication::processEvents();
    combo->showPopup();
    QApplication::processEvents();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    close_active_form_on_escape(27);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(s.isNull());  // only the list closed

    // A screen that Esc must not close stays; once it allows it, Esc closes it.
    set_closes_on_escape(s, false);
    EXPECT_FALSE(closes_on_escape(s));
    close_active_form_on_escape(27);
    QApplication::processEvents();
    EXPECT_FALSE(s.isNull());
    set_closes_on_escape(s, true);
    close_active_form_on_escape(27);
    QApplication::processEvents();
    EXPECT_TRUE(s.isNull());
}

TEST_F(show_form_test, the_opener_decides_dialog_or_child_window) {
    // A plain screen shown as a dialog runs modally and returns when it has closed.
    QWidget plain;
    plain.setObjectName(QStringLiteral("plain"));
    plain.resize(300, 200);
    bool was_modal = false;
    on_next_modal([&](QWidget* w) {
        was_modal = w == &plain;
        w->close();
    });
    show_form(&plain, form_kind::dialog);
    EXPECT_TRUE(was_modal);
    EXPECT_TRUE(area_->subWindowList().isEmpty());
    // A window without a caption of its own gets a Persian one, never the program's name.
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("نرم افزار خريد و فروش"));

    // A dialog shown as a child window lives in the work area until it is finished.
    QPointer<QDialog> d = new QDialog;
    d->setObjectName(QStringLiteral("dlg"));
    d->resize(300, 200);
    show_form(d, form_kind::child);
    ASSERT_EQ(area_->subWindowList().size(), 1);
    EXPECT_EQ(area_->subWindowList().first()->widget(), d.data());
    d->accept();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(area_->subWindowList().isEmpty());
}

// A small screen placed by hand, as the designed screens are.
QWidget* make_designed_screen() {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("designed"));
    w->resize(600, 400);
    auto* label = new QLabel(QStringLiteral("نام شخص"), w);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(480, 20, 100, 22);
    auto* box = new QLineEdit(w);
    box->setObjectName(QStringLiteral("mname"));
    box->setGeometry(200, 20, 270, 22);
    auto* save = new QPushButton(QStringLiteral("ذخيره"), w);
    save->setObjectName(QStringLiteral("m_update"));
    save->setGeometry(20, 340, 90, 40);
    auto* tick = new QCheckBox(QStringLiteral("فعال"), w);
    tick->setObjectName(QStringLiteral("mactive"));
    tick->setGeometry(480, 60, 100, 22);
    auto* grid = new widgets::data_grid(w);
    grid->setObjectName(QStringLiteral("SSDBGrid1"));
    grid->setGeometry(20, 100, 560, 220);
    std::vector<widgets::grid_column> cols(3);
    cols[0].name = QStringLiteral("person");
    cols[1].name = QStringLiteral("date");
    cols[1].width = 30;
    cols[2].name = QStringLiteral("name");
    grid->set_columns(cols);
    return w;
}

TEST_F(show_form_test, every_zoom_step_keeps_controls_inside_and_texts_within_their_controls) {
    for (const int zoom : {0, 12, 25, 50, 75}) {
        current_session().zoom = zoom;
        QPointer<QWidget> s = make_designed_screen();
        show_form(s);
        QApplication::processEvents();
        const QRect inside = s->rect();
        for (QWidget* c : s->findChildren<QWidget*>()) {
            if (c->parentWidget() != s.data()) continue;
            EXPECT_TRUE(inside.contains(c->geometry())) << zoom << " " << c->objectName().toStdString();
        }
        for (QLabel* l : s->findChildren<QLabel*>())
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << zoom;
        for (QAbstractButton* b : s->findChildren<QAbstractButton*>()) {
            EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width()) << zoom;
            EXPECT_GE(b->height(), b->fontMetrics().height()) << zoom;
        }
        auto* grid = s->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        if (zoom != 0) {
            // Key columns centred, a date column at least 800 twips wide.
            EXPECT_EQ(grid->column(QStringLiteral("person")).alignment, widgets::cell_alignment::centre);
            EXPECT_GE(grid->column(QStringLiteral("date")).width, widgets::widgets_style::twips_to_pixels(800, grid));
            // The save button grows in height by its own factor: 40 high is 44.8 at 12, 59.2 at 50.
            const double factor = (zoom == 12 ? 112 : zoom + 98) / 100.0;
            EXPECT_EQ(s->findChild<QPushButton*>(QStringLiteral("m_update"))->height(), qRound(40 * factor)) << zoom;
        }
        if (zoom == 25) {
            EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("Label1"))->font().pointSize(), 9);
        }
        s->close();
        QApplication::processEvents();
    }
}

// The header texts of a list in the order it shows them, hidden columns left out.
QStringList shown_headers(QTableView* view) {
    QStringList out;
    QHeaderView* h = view->horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        if (view->isColumnHidden(logical)) continue;
        out << view->model()->headerData(logical, Qt::Horizontal).toString();
    }
    return out;
}

TEST_F(show_form_test, zoom_names_the_class_and_group_lists_and_inserts_the_unit_and_contract_columns) {
    current_session().zoom = 25;
    const db::row_set items({QStringLiteral("name"), QStringLiteral("number"), QStringLiteral("tabag"), QStringLiteral("unit")},
                            {{QStringLiteral("پيچ"), QStringLiteral("001"), QStringLiteral("ابزار"), QStringLiteral("عدد")}});
    const db::row_set contracts({QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("date"),
                                 QStringLiteral("kind"), QStringLiteral("payman")},
                                {{QStringLiteral("12"), QStringLiteral("ساخت"), QStringLiteral("1403/01/01"),
                                  QStringLiteral("1"), QStringLiteral("پ-7")}});
    auto describe = [](std::initializer_list<std::pair<const char*, const char*>> cols) {
        std::vector<widgets::grid_column> out;
        for (const auto& [name, caption] : cols) {
            widgets::grid_column c;
            c.name = QString::fromLatin1(name);
            c.caption = QString::fromUtf8(caption);
            out.push_back(c);
        }
        return out;
    };
    const auto item_cols = describe({{"number", "كد كالا"}, {"name", "نام كالا"}, {"tabag", "طبقه"}});
    const auto contract_cols = describe({{"number", "شماره"}, {"name", "نام"}, {"date", "تاريخ"}, {"kind", "نوع"}});
    const QString unit = QStringLiteral("واحد کالا"), payman = QStringLiteral("پيمان");
    const struct {
        const char* name;
        const db::row_set& rows;
        const std::vector<widgets::grid_column>& cols;
        QStringList shown;
    } cases[] = {
        {"part_list", items, item_cols, {QStringLiteral("كد كالا"), QStringLiteral(" ( f9 key for Filtering ) نام كالا"), unit, QStringLiteral("طبقه")}},
        {"part_mavad_list", items, item_cols, {QStringLiteral("كد كالا"), QStringLiteral(" ( f9 key for Filtering ) نام كالا"), unit, QStringLiteral("طبقه")}},
        {"Part_List", items, item_cols, {QStringLiteral("كد كالا"), QStringLiteral("نام كالا"), QStringLiteral("طبقه")}},
        {"gharar_list1", contracts, contract_cols,
         {payman, QStringLiteral("شماره"), QStringLiteral("نام"), QStringLiteral("تاريخ"), QStringLiteral("نوع")}},
        {"MGHARAR", contracts, contract_cols,
         {payman, QStringLiteral("شماره"), QStringLiteral("نام"), QStringLiteral("تاريخ"), QStringLiteral("نوع")}},
        {"mtabag", items, describe({{"tabag", "طبقه"}}), {QStringLiteral("طبقه کالا")}},
        // A list whose rows lack the field is left as it is.
        {"GHARAR_LIST", items, item_cols, {QStringLiteral("كد كالا"), QStringLiteral("نام كالا"), QStringLiteral("طبقه")}},
    };
    for (const auto& c : cases) {
        QPointer<QWidget> s = make_screen(QStringLiteral("lists"));
        auto* box = new widgets::lookup_combo(s);
        box->setObjectName(QString::fromLatin1(c.name));
        box->set_rows(c.rows);
        box->set_columns(c.cols);
        show_form(s);
        auto* view = qobject_cast<QTableView*>(box->view());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(shown_headers(view), c.shown) << c.name;
        // A single column takes the width of the enlarged box.
        if (c.cols.size() == 1) {
            EXPECT_EQ(box->list().columns().front().width, box->width()) << c.name;
        }
        const int at = c.shown.indexOf(unit) >= 0 ? c.shown.indexOf(unit) : c.shown.indexOf(payman);
        if (at >= 0) {
            const widgets::grid_column* inserted = box->list().column(at == 2 ? QStringLiteral("unit") : QStringLiteral("payman"));
            ASSERT_NE(inserted, nullptr) << c.name;
            EXPECT_EQ(inserted->alignment, widgets::cell_alignment::centre) << c.name;
            EXPECT_EQ(inserted->width, widgets::widgets_style::twips_to_pixels(at == 2 ? 1500 : 2000, box)) << c.name;
        }
        s->close();
        delete s;
    }

    // Grid drop-downs: a hidden unit column in fifth place shows; the contract list takes the
    // contract column first.
    QPointer<QWidget> s = make_screen(QStringLiteral("drop_downs"));
    const db::row_set parts({QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("quantity"),
                             QStringLiteral("price"), QStringLiteral("UNIT")},
                            {{QStringLiteral("001"), QStringLiteral("پيچ"), 1, 2, QStringLiteral("عدد")}});
    auto* part_drop = new widgets::grid_drop_down(s);
    part_drop->setObjectName(QStringLiteral("part_dropdown"));
    part_drop->set_rows(parts);
    part_drop->set_columns(describe({{"number", "كد"}, {"name", "نام"}, {"quantity", "مقدار"}, {"price", "فی"}}));
    auto* contract_drop = new widgets::grid_drop_down(s);
    contract_drop->setObjectName(QStringLiteral("gharar_dropdown"));
    contract_drop->set_rows(contracts);
    contract_drop->set_columns(contract_cols);
    show_form(s);
    // The described columns grow with the screen (100 pixels at 25).
    EXPECT_EQ(part_drop->list().column(QStringLiteral("quantity"))->width, 125);
    EXPECT_EQ(part_drop->list().column(QStringLiteral("quantity"))->alignment, widgets::cell_alignment::centre);
    const widgets::grid_column* u = part_drop->list().column(QStringLiteral("unit"));
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->visible);
    EXPECT_EQ(u->caption, unit);
    EXPECT_EQ(u->alignment, widgets::cell_alignment::centre);
    ASSERT_FALSE(contract_drop->list().columns().empty());
    EXPECT_EQ(contract_drop->list().columns().front().caption, payman);
    delete s;
    current_session().zoom = 0;
}

// A list that takes its box's width takes it as the box stands when the list opens, also on a tab
// page that was hidden when its screen opened (its box was not laid out then).
TEST_F(show_form_test, a_box_on_a_hidden_tab_page_opens_its_list_as_wide_as_the_box) {
    current_session().zoom = 25;
    QPointer<QWidget> s = make_screen(QStringLiteral("tabbed_lists"));
    auto* tabs = new QTabWidget(s);
    tabs->setGeometry(10, 50, 850, 500);
    tabs->addTab(new QWidget, QStringLiteral("1"));
    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    auto* box = new widgets::lookup_combo(page);
    box->setObjectName(QStringLiteral("mbank_name"));
    box->set_rows(db::row_set({QStringLiteral("name")}, {{QStringLiteral("توسعه صادرات")}, {QStringLiteral("ملي")}}));
    box->set_columns({widgets::make_column("name", QStringLiteral("نام بانك"), 100)});
    box->set_display_column(QStringLiteral("name"));
    rows->addWidget(box);
    rows->addStretch();
    tabs->addTab(page, QStringLiteral("2"));
    show_form(s);
    QApplication::processEvents();
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_GT(box->width(), 400);
    box->showPopup();
    QApplication::processEvents();
    auto* view = qobject_cast<QTableView*>(box->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->columnWidth(0), box->width());
    box->hidePopup();
    delete s;
    current_session().zoom = 0;
}

// The list rules by name: which column takes the list's width, which is centred, which caption
// gets the filtering hint, and the columns of the drop-down lists.
namespace {
QString columns_text(const std::vector<widgets::grid_column>& cols) {
    QStringList out;
    for (const widgets::grid_column& c : cols)
        out << QStringLiteral("%1%2%3:%4")
                   .arg(c.visible ? QString() : QStringLiteral("-"))
                   .arg(c.width)
                   .arg(c.alignment == widgets::cell_alignment::centre ? QStringLiteral("c") : QString())
                   .arg(c.caption);
    return out.join(QLatin1Char('|'));
}
}  // namespace

TEST(show_form_rules, combo_and_drop_down_lists_take_widths_alignments_and_captions_by_their_name) {
    const auto to_pixels = [](int t) { return t / 10; };
    auto cols = [](std::initializer_list<const char*> names, const char* hidden = "") {
        std::vector<widgets::grid_column> out;
        for (const char* n : names) {
            out.push_back(widgets::make_column(QString::fromLatin1(n), QString::fromLatin1(n), 50,
                                               QLatin1String(n) != QLatin1String(hidden)));
        }
        return out;
    };
    const QString hint = QStringLiteral(" ( f9 key for Filtering ) ");
    const struct {
        const char* list;
        std::vector<widgets::grid_column> columns;
        QString expected;
    } cases[] = {
        {"mtabag", cols({"tabag"}), QStringLiteral("300:طبقه کالا")},  // the caption alone centred
        {"mgroup", cols({"group", "code"}), QStringLiteral("50:گروه کالا|50:code")},
        {"MIN_OUT", cols({"a"}), QStringLiteral("300:a")},
        {"mmah", cols({"a", "b"}), QStringLiteral("300c:a|50:b")},
        {"list_carbar", cols({"a", "b", "c"}), QStringLiteral("50:a|300:b|50:c")},
        {"mNO_DOLLAR", cols({"a", "b", "c"}), QStringLiteral("300c:a|50:b|50:c")},
        {"part_mix_list1", cols({"a", "b", "c"}), QStringLiteral("60c:a|300:b|50:c")},
        {"bank_list2", cols({"a", "b"}), QStringLiteral("50c:a|300:b")},
        {"stock_list", cols({"a", "b", "c"}), QStringLiteral("50c:a|50:b|50:c")},
        {"Stock_list", cols({"a", "b", "c"}), QStringLiteral("50:a|50:b|50:c")},  // exact names
        {"center_list1", cols({"a", "b", "c"}), QStringLiteral("50c:a|300:b|50:c")},
        {"projeh_list1", cols({"a", "b", "c"}), QStringLiteral("50c:a|300:b|50:c")},
        {"PROJEH_LIST", cols({"a", "b", "c"}), QStringLiteral("50:a|50:b|50:c")},
        {"person_list", cols({"code", "no_person", "name"}), QStringLiteral("50c:code|50:no_person|300:") + hint + QStringLiteral("name")},
        {"person_list3", cols({"code", "name"}), QStringLiteral("50c:code|50:") + hint + QStringLiteral("name")},
        {"person_list1", cols({"code", "f9 name", "x", "y"}), QStringLiteral("50c:code|50:f9 name|50:x|50:y")},
        {"any_list", cols({"a"}), QStringLiteral("300:a")},
        {"any_list", cols({"a", "b"}, "a"), QStringLiteral("-50:a|300:b")},
        {"any_list", cols({"a", "b"}, "b"), QStringLiteral("300:a|-50:b")},
        {"any_list", cols({"a", "b"}), QStringLiteral("50:a|50:b")},
        {"person_sale_list21", cols({"a", "b", "c"}), QStringLiteral("50c:a|50:b|300:c")},
        {"person_list_sale", cols({"a", "b", "c", "d"}), QStringLiteral("50c:a|50:b|50:c|50:d")},
        {"taf_list3", cols({"a", "b", "c"}), QStringLiteral("50c:a|50:b|50:c")},
        {"moein_list", cols({"a", "b", "c"}), QStringLiteral("50c:a|50:b|50:c")},
        {"part_list1", cols({"number", "name", "tabag"}),
         QStringLiteral("50:number|50:") + hint + QStringLiteral("name|150c:واحد کالا|50:tabag")},
    };
    const QStringList fields = {QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("unit")};
    for (const auto& c : cases)
        EXPECT_EQ(columns_text(zoom_rules::combo_list_columns(QString::fromLatin1(c.list), c.columns, fields, 300, to_pixels)),
                  c.expected)
            << c.list;

    auto bound = [](const char* name, const char* field) {
        return widgets::make_column(QString::fromLatin1(name), QString::fromLatin1(name), 80)
            .with_field(QString::fromLatin1(field));
    };
    const struct {
        const char* list;
        std::vector<widgets::grid_column> columns;
        QString expected;
    } drops[] = {
        {"moein_dropdown2", {bound("code", "code"), bound("name", "name")}, QStringLiteral("120c:code|100:name")},
        {"TAF_NAME", {bound("code", "code"), bound("name", "name")}, QStringLiteral("120c:code|100:name")},
        {"center_dropdown", {bound("code", "center_code"), bound("name", "name")}, QStringLiteral("100c:code|100:name")},
        {"projeh_dropdown", {bound("code", "code"), bound("name", "name")}, QStringLiteral("100:code|100:name")},
        {"part_dropdown", {bound("Quantity", "quantity"), bound("last_sale", "x"), bound("fee", "fee")},
         QStringLiteral("100c:Quantity|100c:last_sale|100:fee")},
    };
    for (const auto& d : drops)
        EXPECT_EQ(columns_text(zoom_rules::drop_down_list_columns(QString::fromLatin1(d.list), d.columns, {}, 1.25, to_pixels)),
                  d.expected)
            << d.list;

    // The fonts and row heights of the lists.
    EXPECT_EQ(zoom_rules::list_fonts_at(12).row_height_twips, 330);
    EXPECT_EQ(zoom_rules::list_fonts_at(12).points, 0);
    const auto at25 = zoom_rules::list_fonts_at(25), at75 = zoom_rules::list_fonts_at(75);
    EXPECT_EQ(std::tuple(at25.row_height_twips, at25.heading_points, at25.heading_bold, at25.points), std::tuple(330, 8.0, true, 8.0));
    EXPECT_EQ(std::tuple(at75.row_height_twips, at75.heading_points, at75.heading_bold, at75.points), std::tuple(450, 9.0, true, 9.0));
}

// Grid columns are centred and widened by the field they show, whatever their name; a grid with
// column groups grows its first group instead of its last column.
TEST(show_form_rules, grid_columns_go_by_their_field_and_a_grouped_grid_grows_its_first_group) {
    QWidget screen;
    auto* plain = new widgets::data_grid(&screen);
    plain->set_columns({widgets::make_column(QStringLiteral("col1"), QStringLiteral("تاريخ"), 40).with_field(QStringLiteral("date")),
                        widgets::make_column(QStringLiteral("date"), QStringLiteral("شرح"), 40).with_field(QStringLiteral("explain")),
                        widgets::make_column(QStringLiteral("col3"), QStringLiteral("مبلغ"), 60)});
    auto* grouped = new widgets::data_grid(&screen);
    grouped->set_columns({widgets::make_column(QStringLiteral("a"), QStringLiteral("الف"), 60),
                          widgets::make_column(QStringLiteral("b"), QStringLiteral("ب"), 60),
                          widgets::make_column(QStringLiteral("c"), QStringLiteral("ج"), 60),
                          widgets::make_column(QStringLiteral("d"), QStringLiteral("د"), 60)});
    grouped->set_column_groups({{QStringLiteral("اول"), QStringLiteral("b"), QStringLiteral("c")},
                                {QStringLiteral("دوم"), QStringLiteral("d"), QStringLiteral("d")}});
    for (auto* g : {plain, grouped}) g->resize(10000, 300);  // wide: the first column takes the rest
    zoom_rules::apply(&screen, 25, {plain, grouped}, {});
    EXPECT_EQ(plain->column(QStringLiteral("col1")).alignment, widgets::cell_alignment::centre);
    EXPECT_NE(plain->column(QStringLiteral("date")).alignment, widgets::cell_alignment::centre);
    EXPECT_GE(plain->column(QStringLiteral("col1")).width, widgets::widgets_style::twips_to_pixels(800, plain));
    EXPECT_EQ(plain->column(QStringLiteral("col3")).width, 60 + widgets::widgets_style::twips_to_pixels(100, plain));
    EXPECT_EQ(grouped->column(QStringLiteral("c")).width, 60 + widgets::widgets_style::twips_to_pixels(100, grouped));
    EXPECT_EQ(grouped->column(QStringLiteral("b")).width, 60);
    EXPECT_EQ(grouped->column(QStringLiteral("d")).width, 60) << "the last column does not grow";
}

TEST(show_form_rules, busy_pointer_and_placement) {
    begin_busy();
    begin_busy();
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    end_busy();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(centred_left(24000, 6000, 25), 24000 / 2 - 3000 - 750);
    wait_seconds(5000);  // one pass of the event loop, no waiting
}

}  // namespace

#include "library/notices.h"

namespace {

TEST_F(show_form_test, the_automation_notice_stays_beside_the_work_and_a_click_closes_it) {
    int opened = 0;
    set_cartable_opener([&] { ++opened; });
    show_automation_notice(QStringLiteral("\r پيغامي از نرم افزار اتوماسيون اداري براي شما ارسال شده است "));
    QApplication::processEvents();
    QPointer<QWidget> notice = find_open_screen(QStringLiteral("wait_auto"));
    ASSERT_FALSE(notice.isNull());
    show_automation_notice(QStringLiteral("second"));  // replaces the text, no second window
    QApplication::processEvents();
    EXPECT_EQ(area_->subWindowList().size(), 1);
    auto* text = notice->findChild<QLabel*>(QStringLiteral("label1"));
    EXPECT_EQ(text->text(), QStringLiteral("second"));
    // Shown, it keeps the scaling's colours; activated again by the user, it is painted white on
    // pale green.
    const QColor pale_green(228, 238, 211);
    EXPECT_NE(notice->palette().color(QPalette::Window), pale_green);
    QPointer<QWidget> other = make_screen(QStringLiteral("other"));
    show_form(other);
    QApplication::processEvents();
    ASSERT_EQ(area_->subWindowList().size(), 2);
    EXPECT_NE(notice->palette().color(QPalette::Window), pale_green);
    area_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(notice->parentWidget()));
    QApplication::processEvents();
    EXPECT_EQ(notice->palette().color(QPalette::Window), pale_green);
    EXPECT_EQ(text->palette().color(QPalette::Window), QColor(Qt::white));
    delete other->parentWidget();
    // Its picture is picture 4 of the list `disk`.
    EXPECT_EQ(notice->findChild<QLabel*>(QStringLiteral("image_nameh"))->pixmap().toImage(),
              widgets::list_icon({"disk", 4}).pixmap(32, 32).toImage());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), notice->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(notice, &press);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(notice.isNull());
    EXPECT_TRUE(area_->subWindowList().isEmpty());
    EXPECT_EQ(opened, 0);  // no session connection, so no profile: the notice only closes
    set_cartable_opener({});
}

}  // namespace

// Esc closes a child screen from whichever of its controls has the focus: a text box, a
// drop-down, a grid and a grid cell being typed into (at once, the typing no matter).
TEST_F(show_form_test, escape_closes_a_child_screen_from_any_of_its_controls) {
    for (const char* where : {"box", "combo", "grid", "cell"}) {
        QPointer<QWidget> s = make_screen(QStringLiteral("kharid_sanad"));
        auto* box = new QLineEdit(s);
        box->setGeometry(10, 50, 100, 24);
        auto* combo = new QComboBox(s);
        combo->setEditable(true);
        combo->setGeometry(10, 80, 100, 24);
        auto* grid = new widgets::data_grid(s);
        grid->setGeometry(10, 120, 400, 200);
        grid->set_columns({widgets::grid_column{QStringLiteral("part"), QStringLiteral("كد"), {}, 80}});
        grid->add_row({});
        show_form(s);
        QApplication::processEvents();
        QWidget* target = box;
        if (QLatin1String(where) == QLatin1String("combo")) target = combo->lineEdit();
        if (QLatin1String(where) == QLatin1String("grid") || QLatin1String(where) == QLatin1String("cell")) {
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, 0));
            target = grid;
        }
        if (QLatin1String(where) == QLatin1String("cell")) {
            grid->edit(grid->currentIndex());
            target = grid->indexWidget(grid->currentIndex());
            ASSERT_NE(target, nullptr);
            qobject_cast<QLineEdit*>(target)->setText(QStringLiteral("12"));
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(target, &esc);
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(s.isNull() || !s->isVisible()) << where;
            if (s) delete s->parentWidget();
            continue;
        }
        target->setFocus();
        QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &over);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        if (!over.isAccepted()) QApplication::sendEvent(target, &esc);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(s.isNull() || !s->isVisible()) << where;
        if (s) delete s->parentWidget();
    }
}

// On a screen that Esc leaves open, Esc in a cell being typed gives the entry up, as the grid's own
// cells do, and the screen stays.
TEST_F(show_form_test, escape_in_a_cell_of_a_screen_kept_open_gives_the_entry_up) {
    QPointer<QWidget> s = make_screen(QStringLiteral("file_real"));
    auto* grid = new widgets::data_grid(s);
    grid->setGeometry(10, 120, 400, 200);
    grid->set_columns({widgets::grid_column{QStringLiteral("part"), QStringLiteral("كد"), {}, 80}});
    grid->add_row({QStringLiteral("7")});
    set_closes_on_escape(s, false);
    show_form(s);
    QApplication::processEvents();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    grid->edit(grid->currentIndex());
    auto* cell = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(cell, nullptr);
    cell->setText(QStringLiteral("12"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(cell, &esc);
    QApplication::processEvents();
    ASSERT_FALSE(s.isNull());
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr);  // the cell is no longer being typed
    EXPECT_EQ(grid->text(0, QStringLiteral("part")), QStringLiteral("7"));

    // A dialog opened from that screen is a window of its own: Esc in its typed cell goes to the
    // dialog, which closes, and the screen behind it stays.
    QPointer<QDialog> dialog = new QDialog(s);
    auto* dialog_grid = new widgets::data_grid(dialog);
    dialog_grid->setGeometry(10, 10, 300, 150);
    dialog_grid->set_columns({widgets::grid_column{QStringLiteral("part"), QStringLiteral("كد"), {}, 80}});
    dialog_grid->add_row({QStringLiteral("7")});
    dialog->show();
    QApplication::processEvents();
    dialog_grid->setFocus();
    dialog_grid->setCurrentIndex(dialog_grid->model()->index(0, 0));
    dialog_grid->edit(dialog_grid->currentIndex());
    auto* dialog_cell = qobject_cast<QLineEdit*>(dialog_grid->indexWidget(dialog_grid->currentIndex()));
    ASSERT_NE(dialog_cell, nullptr);
    dialog_cell->setText(QStringLiteral("12"));
    QKeyEvent dialog_esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog_cell, &dialog_esc);
    QApplication::processEvents();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(s->isVisible());
    delete dialog;
    delete s->parentWidget();
}

// A child screen with nothing to type into still comes in front of the one that holds the
// focus, and keeps its place there.
TEST_F(show_form_test, a_screen_without_fields_opens_in_front_and_stays_there) {
    QWidget* typing = make_screen(QStringLiteral("sale_sanad"));
    auto* box = new QLineEdit(typing);
    box->setGeometry(10, 50, 100, 24);
    show_form(typing);
    QApplication::processEvents();
    QWidget* plain = make_screen(QStringLiteral("sale_book"));
    show_form(plain);
    QApplication::processEvents();
    ASSERT_NE(area_->activeSubWindow(), nullptr);
    EXPECT_EQ(area_->activeSubWindow()->widget(), plain);
    EXPECT_FALSE(typing->isAncestorOf(QApplication::focusWidget()));
    area_->closeAllSubWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A screen that opens with nothing to save yet has the focus on its New button, not on its page
// strip or the scrolling frame of its page (neither takes Enter nor typing); a screen with
// something to save starts in its first field; a dialog too.
TEST_F(show_form_test, a_screen_opens_with_the_focus_where_a_key_acts) {
    auto make = [](bool saving, QWidget* screen) {
        auto* layout = new QVBoxLayout(screen);
        auto* tabs = new QTabWidget(screen);
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("page_scroll"));
        auto* page = new QWidget;
        auto* box = new QLineEdit(page);
        box->setObjectName(QStringLiteral("first"));
        scroll->setWidget(page);
        tabs->addTab(scroll, QStringLiteral("ورود اطلاعات"));
        layout->addWidget(tabs);
        for (const char* name : {"m_append", "m_update"}) {
            auto* b = new QPushButton(QString::fromLatin1(name), screen);
            b->setObjectName(QString::fromLatin1(name));
            layout->addWidget(b);
        }
        screen->findChild<QPushButton*>(QStringLiteral("m_update"))->setEnabled(saving);
        return screen;
    };
    for (const bool saving : {false, true}) {
        QWidget* screen = make(saving, make_screen(QStringLiteral("typed_screen")));
        show_form(screen);
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), saving ? QStringLiteral("first") : QStringLiteral("m_append"))
            << saving;
        area_->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    auto* dialog = new QDialog(window_);
    make(false, dialog);
    QString focused;
    QTimer::singleShot(50, dialog, [dialog, &focused] {
        if (QWidget* f = QApplication::focusWidget()) focused = f->objectName();
        dialog->reject();
    });
    show_form(dialog);
    EXPECT_EQ(focused, QStringLiteral("m_append"));
    delete dialog;
}

// A dialog or message that closes hands the keyboard back to the window under it: the main
// window, or the modal screen it was shown over, even when no window manager does so.
TEST_F(show_form_test, the_window_under_a_closed_dialog_takes_the_keyboard_again) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();  // what the windows of the tests before left
    auto* modal_screen = new QDialog(window_);
    modal_screen->setWindowModality(Qt::ApplicationModal);
    modal_screen->show();
    modal_screen->activateWindow();
    auto* message = new QDialog(modal_screen);
    message->show();
    message->activateWindow();
    const auto settle = [](QWidget* w) {
        for (int i = 0; i < 50 && !w->isActiveWindow(); ++i) QApplication::processEvents();
        return w->isActiveWindow();
    };
    ASSERT_TRUE(settle(message));
    message->hide();
    EXPECT_TRUE(settle(modal_screen)) << "the modal screen the message was over";
    modal_screen->hide();
    EXPECT_TRUE(settle(window_)) << "the main window";
    delete modal_screen;
}

namespace {

// A read-only screen that shows the key it was opened on and cannot move to another one.
QWidget* keyed_label(const QString& name, const QVariant& key) {
    auto* w = new QWidget;
    w->setObjectName(name);
    w->resize(400, 300);
    auto* label = new QLabel(key.toString(), w);
    label->setObjectName(QStringLiteral("shown"));
    return w;
}

// A screen that moves to the named record itself, unless it holds edits the user keeps.
class movable_screen : public QWidget, public keyed_screen {
public:
    explicit movable_screen(const QVariant& key) : shown(key.toString()) {}
    void show_key(const QVariant& key) override {
        if (!keeps_edits) shown = key.toString();
    }
    void closeEvent(QCloseEvent* e) override { keeps_edits ? e->ignore() : e->accept(); }
    QString shown;
    bool keeps_edits = false;
};

QString shown_on(const QString& name) {
    QWidget* w = find_open_screen(name);
    if (!w) return QStringLiteral("<none>");
    if (auto* m = dynamic_cast<movable_screen*>(w)) return m->shown;
    return w->findChild<QLabel*>(QStringLiteral("shown"))->text();
}

}  // namespace

// A screen already open is only brought to the front and keeps its record, whatever record its
// opener names; a screen that says so is moved to the record named instead (a keyed one moves
// itself, any other is opened again on it).
TEST_F(show_form_test, a_screen_already_open_keeps_its_record_unless_it_moves_to_the_one_named) {
    const QString view = QStringLiteral("keyed_view"), entry = QStringLiteral("keyed_entry");
    bool moves = false;
    screen_registry::add_keyed(view, [view, &moves](QWidget*, const QVariant& key) {
        QWidget* w = keyed_label(view, key);
        set_moves_to_named_record(w, moves);
        return w;
    });
    movable_screen* made = nullptr;
    screen_registry::add_keyed(entry, [&made, &moves](QWidget*, const QVariant& key) {
        made = new movable_screen(key);
        set_moves_to_named_record(made, moves);
        return made;
    });

    struct row {
        bool moves;
        const char* shown_after_second;
    };
    for (const row& r : {row{false, "11"}, row{true, "12"}}) {
        moves = r.moves;
        for (const QString& name : {view, entry}) {
            ASSERT_TRUE(open_named_screen_on(nullptr, name, name, 11));
            EXPECT_EQ(shown_on(name), QStringLiteral("11")) << name.toStdString();
            ASSERT_TRUE(open_named_screen_on(nullptr, name, name, 12));
            QApplication::processEvents();
            EXPECT_EQ(shown_on(name), QString::fromLatin1(r.shown_after_second)) << name.toStdString() << r.moves;
            // Opened as from the menu, the open screen keeps its record.
            ASSERT_TRUE(open_named_screen_on(nullptr, name, name));
            EXPECT_EQ(shown_on(name), QString::fromLatin1(r.shown_after_second)) << name.toStdString();
        }
        EXPECT_EQ(area_->subWindowList().size(), 2);
        if (r.moves) break;  // the moving screens stay open for the case below
        for (QMdiSubWindow* sub : area_->subWindowList()) delete sub;
    }
    // A screen whose user keeps the edits stays as it was.
    made->keeps_edits = true;
    ASSERT_TRUE(open_named_screen_on(nullptr, entry, entry, 13));
    EXPECT_EQ(shown_on(entry), QStringLiteral("12"));
    made->keeps_edits = false;
    screen_registry::remove(view);
    screen_registry::remove(entry);
}

namespace {

// A screen that counts the activations it sees while its window is the active one, as the
// screens that set themselves up on activation do.
class activated_screen : public QWidget {
public:
    explicit activated_screen(const QString& name) {
        setObjectName(name);
        resize(400, 300);
        new QLineEdit(this);
    }
    int activations = 0;

protected:
    void changeEvent(QEvent* e) override {
        if (screen_activated(this, e)) ++activations;
        QWidget::changeEvent(e);
    }
};

}  // namespace

TEST_F(show_form_test, a_screen_in_the_work_area_is_told_each_time_its_window_becomes_active) {
    window_->activateWindow();
    for (int i = 0; i < 100 && QApplication::activeWindow() != window_; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(QApplication::activeWindow(), window_);
    auto* first = new activated_screen(QStringLiteral("monshi_rozaneh_in"));
    show_form(first);
    QApplication::processEvents();
    EXPECT_EQ(first->activations, 1) << "opened in an active main window";

    auto* second = new activated_screen(QStringLiteral("marketing"));
    show_form(second);
    QApplication::processEvents();
    EXPECT_EQ(second->activations, 1);
    EXPECT_EQ(first->activations, 1) << "a screen behind is not told";

    // Opened again from the menu, the first one comes forward and is told again.
    show_form(first);
    QApplication::processEvents();
    EXPECT_EQ(first->activations, 2);
    EXPECT_EQ(second->activations, 1);

    // Its child window made active by a click on it as well.
    area_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(second->parentWidget()));
    QApplication::processEvents();
    EXPECT_EQ(second->activations, 2);

    // Opened while another window is the active one (a dialog, or no window manager to hand out
    // the activation), a screen is told all the same.
    QWidget other;
    other.show();
    other.activateWindow();
    for (int i = 0; i < 100 && QApplication::activeWindow() != &other; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(QApplication::activeWindow(), &other);
    auto* third = new activated_screen(QStringLiteral("sale_bojeh"));
    show_form(third);
    QApplication::processEvents();
    EXPECT_EQ(third->activations, 1);
    area_->closeAllSubWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
